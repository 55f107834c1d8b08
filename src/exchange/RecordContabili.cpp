#include "exchange/RecordContabili.h"

#include "common/Codifiche.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace RecordContabili {

namespace {

// The byte of the value's character at i: printable ASCII and Latin-1 as
// they are, the other characters of Windows-1252 by their number, a control
// character (a line break typed into a name) a blank, anything else "?" (one
// for a pair of surrogates: i then moves past the pair), so that no record
// changes length or splits when it is written.
inline char ByteDi(const char16_t *p, qsizetype n, qsizetype &i)
{
    const char16_t c = p[i];
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    if (c < 0x20 || c == 0x7F)
        return ' ';
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
        ++i;
        return '?';
    }
    const int w = Codifiche::numeroWindows1252(c);
    return w < 0 ? '?' : char(w);
}

// A short text made here (digits, an amount, a date), without allocation.
struct Breve
{
    char b[32];
    int n = 0;
    std::string_view vista() const { return {b, size_t(n)}; }
};

Breve Cifre(std::optional<qint64> numero)
{
    Breve t;
    if (numero)
        t.n = int(std::to_chars(t.b, t.b + sizeof t.b, *numero).ptr - t.b);
    return t;
}

// Two decimals, a point, no thousands separator, a leading "-" when negative.
Breve ImportoBreve(Currency valore)
{
    // Stored amounts carry at most four decimals: the third and fourth round
    // half away from zero.
    const qint64 centesimi = valore.arrotondato(2).grezzo() / (Currency::Scala / 100);
    const qint64 assoluto = centesimi < 0 ? -centesimi : centesimi;
    Breve t;
    char *p = t.b;
    if (centesimi < 0)
        *p++ = '-';
    p = std::to_chars(p, t.b + sizeof t.b - 3, assoluto / 100).ptr;
    *p++ = '.';
    *p++ = char('0' + assoluto % 100 / 10);
    *p++ = char('0' + assoluto % 10);
    t.n = int(p - t.b);
    return t;
}

// "dd/mm/yy"; empty for no date (written by hand: the calendar's formatter
// costs more than the rest of a record).
Breve Data(const QDate &d)
{
    Breve t;
    if (!d.isValid())
        return t;
    int anno = 0, mese = 0, giorno = 0;
    d.getDate(&anno, &mese, &giorno);
    anno %= 100;
    const char v[8] = {char('0' + giorno / 10), char('0' + giorno % 10), '/',
                       char('0' + mese / 10),   char('0' + mese % 10),   '/',
                       char('0' + anno / 10),   char('0' + anno % 10)};
    std::copy(v, v + 8, t.b);
    t.n = 8;
    return t;
}

// A record built field by field into a buffer of bytes: each value
// converted as ByteDi does, then cut or filled to its width. What would go
// past the longest record is dropped (the records' fields add up to their
// lengths, so nothing is).
class Scrittore
{
public:
    // Left-aligned, filled with blanks, cut to the width.
    Scrittore &sx(const QString &testo, int larghezza)
    {
        const char16_t *p = reinterpret_cast<const char16_t *>(testo.utf16());
        const qsizetype n = testo.size();
        larghezza = spazio(larghezza);
        int scritti = 0;
        for (qsizetype i = 0; i < n && scritti < larghezza; ++i, ++scritti)
            m_b[m_n++] = ByteDi(p, n, i);
        return spazi(larghezza - scritti);
    }
    // Bytes made here (plain ASCII), left-aligned.
    Scrittore &sx(std::string_view testo, int larghezza)
    {
        larghezza = spazio(larghezza);
        const int n = std::min(int(testo.size()), larghezza);
        copia(testo.data(), n);
        return spazi(larghezza - n);
    }
    // A prefix made here and a value after it, sharing one width.
    Scrittore &sx(std::string_view prefisso, const QString &testo, int larghezza)
    {
        larghezza = spazio(larghezza);
        const int n = std::min(int(prefisso.size()), larghezza);
        copia(prefisso.data(), n);
        return sx(testo, larghezza - n);
    }
    // Bytes made here, right-aligned, filled with riempimento, keeping the
    // last characters.
    Scrittore &dx(std::string_view t, int larghezza, char riempimento = ' ')
    {
        larghezza = spazio(larghezza);
        const int n = int(t.size());
        if (n >= larghezza) {
            copia(t.data() + n - larghezza, larghezza);
        } else {
            std::memset(m_b + m_n, riempimento, size_t(larghezza - n));
            m_n += larghezza - n;
            copia(t.data(), n);
        }
        return *this;
    }
    Scrittore &spazi(int n)
    {
        n = spazio(n);
        if (n > 0) {
            std::memset(m_b + m_n, ' ', size_t(n));
            m_n += n;
        }
        return *this;
    }
    Scrittore &carattere(char c)
    {
        if (spazio(1) == 1)
            m_b[m_n++] = c;
        return *this;
    }
    // Cut or filled to the length.
    Scrittore &adatta(int lunghezza)
    {
        if (m_n > lunghezza)
            m_n = lunghezza;
        else
            spazi(lunghezza - m_n);
        return *this;
    }
    // The record fitted to its length, CR LF last.
    QByteArray fine(int lunghezza)
    {
        adatta(lunghezza);
        m_b[m_n++] = '\r';
        m_b[m_n++] = '\n';
        return QByteArray(m_b, m_n);
    }

private:
    // Of n bytes, those that still fit (two kept for the line end).
    int spazio(int n) const { return std::clamp(n, 0, Capienza - 2 - m_n); }
    void copia(const char *da, int n)
    {
        std::memcpy(m_b + m_n, da, size_t(n));
        m_n += n;
    }

    static constexpr int Capienza = LunghezzaCliente;
    char m_b[Capienza];
    int m_n = 0;
};

// The activity: the first character of the setting, "1" when it is blank.
char Attivita(const Impostazioni &imp)
{
    for (const QChar c : imp.attivita)
        if (!c.isSpace()) {
            qsizetype i = 0;
            const char16_t u = c.unicode();
            return ByteDi(&u, 1, i);
        }
    return '1';
}

// Positions 1 to 94, common to every movement.
void Testata(Scrittore &r, char tipo, const QString &causale, const Impostazioni &imp, const QDate &registrazione,
             const QDate &documento, std::optional<qint64> numero, std::string_view prefisso,
             const QString &ragioneSociale, Currency importo)
{
    r.carattere(tipo).sx(causale, 3).carattere(Attivita(imp));
    r.sx(Data(registrazione).vista(), 8).sx(Data(documento).vista(), 8);
    r.dx(Cifre(numero).vista(), 6).spazi(4);
    r.sx(prefisso, ragioneSociale, 40).dx(ImportoBreve(importo).vista(), LarghezzaImporto).spazi(11);
}

QString Numero(std::optional<qint64> numero)
{
    return numero ? QString::number(*numero) : QString();
}

QString Riferimento(const QDate &data, std::optional<qint64> numero)
{
    return QStringLiteral(" - Nr. ") + Numero(numero) + QStringLiteral(" del ") +
           (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

} // namespace

QString Importo(Currency valore)
{
    const Breve t = ImportoBreve(valore);
    return QString::fromLatin1(t.b, t.n);
}

bool PartitaIvaUtilizzabile(const QString &partitaIva)
{
    const QString p = partitaIva.trimmed();
    return !p.isEmpty() && p != QLatin1String("00000000000");
}

QString ContoIncasso(const Incasso &incasso, const QString &contoImpostato)
{
    const QString codice = incasso.contoIncasso.trimmed();
    if (codice.isEmpty())
        return contoImpostato.trimmed();
    if (incasso.contoPdc && !incasso.contoPdc->trimmed().isEmpty())
        return incasso.contoPdc->trimmed();
    return codice;
}

QByteArray ByteDocumento(const Documento &d, const Impostazioni &imp)
{
    Scrittore r;
    Testata(r, '1', d.notaCredito ? imp.causaleNoteCredito : imp.causaleFatture, imp, d.data, d.data, d.numero,
            d.notaCredito ? "EM.NC." : "EM.FT.", d.ragioneSociale, d.importo);
    const bool partitaIva = PartitaIvaUtilizzabile(d.partitaIva);
    const bool codice = !partitaIva && d.codiceFiscale.trimmed().isEmpty();
    r.carattere('C');
    if (codice)
        r.dx(Cifre(d.codiceCliente).vista(), 5, '0');
    else
        r.sx(std::string_view("00000"), 5);

    if (!d.righe.isEmpty()) {
        const QString &contoImpostato = d.notaCredito ? imp.contoNoteCredito : imp.contoFatture;
        const auto conto = [&](int n) -> const QString & {
            const RigaIva &riga = d.righe.at(n);
            return riga.contoContabilita.trimmed().isEmpty() ? contoImpostato : riga.contoContabilita;
        };
        r.sx(conto(0), 6);
        for (int n = 0; n < RigheIvaMassime; ++n) {
            if (n >= d.righe.size()) {
                r.spazi(27);
                continue;
            }
            const RigaIva &riga = d.righe.at(n);
            r.sx(riga.siglaContabilita, 3).dx(ImportoBreve(riga.imponibile).vista(), LarghezzaImporto);
            r.dx(ImportoBreve(riga.iva).vista(), LarghezzaImporto);
        }
        r.spazi(16);
        for (int n = 1; n < RigheIvaMassime; ++n) {
            if (n < d.righe.size())
                r.sx(conto(n), 6);
            else
                r.spazi(6);
        }
    }
    r.adatta(281);
    r.sx(partitaIva ? d.partitaIva : d.codiceFiscale, 16);
    return r.fine(297);
}

QByteArray ByteIncasso(const Incasso &i, const Impostazioni &imp)
{
    Scrittore r;
    Testata(r, '2', imp.causaleIncassi, imp, i.data, i.dataDocumento, i.numeroDocumento, "INC. FT. ", i.ragioneSociale,
            i.importo);
    r.sx(ContoIncasso(i, imp.contoIncassi), 6);
    r.carattere('C').dx(Cifre(i.codRubrica).vista(), 5, '0');
    return r.fine(297);
}

QByteArray ByteCliente(const Cliente &c)
{
    Scrittore r;
    r.dx(Cifre(c.codice).vista(), 5, '0').spazi(1);
    r.sx(c.codiceFiscale, 16).sx(c.partitaIva.trimmed().isEmpty() ? c.codiceFiscale : c.partitaIva, 16);
    r.carattere(c.escludiComunicazione ? 'N' : 'S');
    r.sx(c.ragioneSociale, 40).sx(c.cognome, 30).sx(c.nome, 20);
    r.sx(c.indirizzo, 30).sx(c.cap, 5).sx(c.comune, 30);
    r.sx(c.statoEstero.trimmed().isEmpty() ? c.provincia : c.statoEstero, 3);
    r.carattere('0').spazi(68);
    r.carattere(c.sesso == QLatin1String("F") ? '1' : '0');
    r.sx(Data(c.dataNascita).vista(), 8);
    r.spazi(5).sx(c.comuneNascita, 30).sx(c.provinciaNascita, 3).spazi(5);
    r.sx(c.telefono, 15).sx(c.fax, 15).sx(c.email, 100).sx(c.emailPersona, 100).sx(c.telefonoPersona, 15);
    return r.fine(563);
}

QString RecordDocumento(const Documento &d, const Impostazioni &imp)
{
    return Codifiche::daWindows1252(ByteDocumento(d, imp));
}

QString RecordIncasso(const Incasso &i, const Impostazioni &imp)
{
    return Codifiche::daWindows1252(ByteIncasso(i, imp));
}

QString RecordCliente(const Cliente &c)
{
    return Codifiche::daWindows1252(ByteCliente(c));
}

QByteArray Byte(const QString &record)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(record.utf16());
    const qsizetype n = record.size();
    QByteArray b(n, Qt::Uninitialized);
    char *d = b.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            d[i] = char(c);
        } else if (QChar::isSurrogate(c)) {
            // Not from a record built here: the code page's own conversion.
            return Codifiche::aWindows1252(record);
        } else {
            const int w = Codifiche::numeroWindows1252(c);
            d[i] = w < 0 ? '?' : char(w);
        }
    }
    return b;
}

QStringList Eccedenze(const Documento &d)
{
    QStringList e;
    const QString doc = Riferimento(d.data, d.numero) + QStringLiteral(": ");
    if (d.numero < 0 || d.numero > NumeroMassimo)
        e << doc + QStringLiteral("numero documento di oltre 6 cifre");
    if (d.codiceCliente && (*d.codiceCliente < 0 || *d.codiceCliente > CodiceMassimo))
        e << doc + QStringLiteral("codice cliente %1 di oltre 5 cifre").arg(*d.codiceCliente);
    if (d.righe.size() > RigheIvaMassime)
        e << doc + QStringLiteral("%1 righe Iva (al massimo %2)").arg(d.righe.size()).arg(RigheIvaMassime);
    bool importoLungo = Importo(d.importo).size() > LarghezzaImporto;
    for (const RigaIva &riga : d.righe)
        importoLungo = importoLungo || Importo(riga.imponibile).size() > LarghezzaImporto ||
                       Importo(riga.iva).size() > LarghezzaImporto;
    if (importoLungo)
        e << doc + QStringLiteral("importo di oltre %1 caratteri").arg(LarghezzaImporto);
    return e;
}

QStringList Eccedenze(const Incasso &i)
{
    QStringList e;
    const QString inc = QStringLiteral(" - Incasso del ") + i.data.toString(QStringLiteral("dd/MM/yyyy")) +
                        QStringLiteral(" (fattura nr. ") + Numero(i.numeroDocumento) + QStringLiteral("): ");
    if (i.numeroDocumento && (*i.numeroDocumento < 0 || *i.numeroDocumento > NumeroMassimo))
        e << inc + QStringLiteral("numero documento di oltre 6 cifre");
    if (i.codRubrica < 0 || i.codRubrica > CodiceMassimo)
        e << inc + QStringLiteral("codice cliente %1 di oltre 5 cifre").arg(i.codRubrica);
    if (Importo(i.importo).size() > LarghezzaImporto)
        e << inc + QStringLiteral("importo di oltre %1 caratteri").arg(LarghezzaImporto);
    return e;
}

QStringList Eccedenze(const Cliente &c)
{
    if (c.codice < 0 || c.codice > CodiceMassimo)
        return {QStringLiteral(" - Cliente ") + QString::number(c.codice) + QStringLiteral(" - ") + c.ragioneSociale +
                QStringLiteral(": codice di oltre 5 cifre")};
    return {};
}

} // namespace RecordContabili
