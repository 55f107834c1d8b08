#include "exchange/RecordContabili.h"

#include "common/Codifiche.h"

namespace RecordContabili {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A character the file holds as it is: printable ASCII and Latin-1.
inline bool Semplice(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF);
}

// A value as one character per byte of the file: a character the code page
// has not becomes "?" (one, also for a pair of surrogates), a control
// character (a line break typed into a name) a blank, so that no record
// changes length or splits when it is written.
QString Pulito(const QString &testo)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(testo.utf16());
    const qsizetype n = testo.size();
    qsizetype i = 0;
    while (i < n && Semplice(p[i]))
        ++i;
    if (i == n)
        return testo;
    QString r;
    r.reserve(n);
    r.append(testo.constData(), i);
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (Semplice(c)) {
            r += QChar(c);
        } else if (c < 0x20 || c == 0x7F) {
            r += QLatin1Char(' ');
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            r += QLatin1Char('?');
            ++i;
        } else {
            r += Codifiche::numeroWindows1252(c) < 0 ? QLatin1Char('?') : QChar(c);
        }
    }
    return r;
}

// A record built field by field into one buffer: each value cleaned as
// Pulito does, then cut or filled to its width.
class Scrittore
{
public:
    explicit Scrittore(int lunghezza) { m_r.reserve(lunghezza + 2); }
    // Left-aligned, filled with blanks, cut to the width.
    Scrittore &sx(const QString &testo, int larghezza)
    {
        const char16_t *p = reinterpret_cast<const char16_t *>(testo.utf16());
        const qsizetype n = testo.size();
        int scritti = 0;
        for (qsizetype i = 0; i < n && scritti < larghezza; ++i, ++scritti) {
            const char16_t c = p[i];
            if (Semplice(c)) {
                m_r += QChar(c);
            } else if (c < 0x20 || c == 0x7F) {
                m_r += QLatin1Char(' ');
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
                m_r += QLatin1Char('?');
                ++i;
            } else {
                m_r += Codifiche::numeroWindows1252(c) < 0 ? QLatin1Char('?') : QChar(c);
            }
        }
        return spazi(larghezza - scritti);
    }
    // Right-aligned, filled with riempimento, keeping the last characters.
    Scrittore &dx(const QString &testo, int larghezza, QChar riempimento = QLatin1Char(' '))
    {
        const QString t = Pulito(testo);
        if (t.size() >= larghezza) {
            m_r += QStringView(t).right(larghezza);
        } else {
            m_r.resize(m_r.size() + larghezza - t.size(), riempimento);
            m_r += t;
        }
        return *this;
    }
    Scrittore &spazi(int n)
    {
        if (n > 0)
            m_r.resize(m_r.size() + n, QLatin1Char(' '));
        return *this;
    }
    Scrittore &carattere(QChar c)
    {
        m_r += c;
        return *this;
    }
    qsizetype lunghezza() const { return m_r.size(); }
    // Cut or filled to the length.
    Scrittore &adatta(int lunghezza)
    {
        m_r.resize(lunghezza, QLatin1Char(' '));
        return *this;
    }
    // The record fitted to its length, CR LF last.
    QString fine(int lunghezza)
    {
        adatta(lunghezza);
        m_r += CrLf;
        return std::move(m_r);
    }

private:
    QString m_r;
};

// "dd/mm/yy" (written by hand: the calendar's formatter costs more than the rest of a record).
QString Data(const QDate &d)
{
    if (!d.isValid())
        return QString();
    const int anno = d.year() % 100;
    const char t[8] = {char('0' + d.day() / 10),   char('0' + d.day() % 10),   '/',
                       char('0' + d.month() / 10), char('0' + d.month() % 10), '/',
                       char('0' + anno / 10),      char('0' + anno % 10)};
    return QString::fromLatin1(t, 8);
}

QString Cifre(std::optional<qint64> n)
{
    return n ? QString::number(*n) : QString();
}

QString Attivita(const Impostazioni &imp)
{
    return imp.attivita.trimmed().isEmpty() ? QStringLiteral("1") : imp.attivita.trimmed();
}

// Positions 1 to 94, common to every movement.
void Testata(Scrittore &r, QChar tipo, const QString &causale, const Impostazioni &imp, const QDate &registrazione,
             const QDate &documento, std::optional<qint64> numero, const QString &prefisso,
             const QString &ragioneSociale, Currency importo)
{
    r.carattere(tipo).sx(causale, 3).sx(Attivita(imp), 1).sx(Data(registrazione), 8).sx(Data(documento), 8);
    r.dx(Cifre(numero), 6).spazi(4);
    r.sx(prefisso + ragioneSociale, 40).dx(Importo(importo), LarghezzaImporto).spazi(11);
}

QString Riferimento(const QDate &data, std::optional<qint64> numero)
{
    return QStringLiteral(" - Nr. ") + Cifre(numero) + QStringLiteral(" del ") +
           (data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

} // namespace

QString Importo(Currency valore)
{
    // Stored amounts carry at most four decimals: the third and fourth round
    // half away from zero.
    const qint64 centesimi = valore.arrotondato(2).grezzo() / (Currency::Scala / 100);
    const qint64 assoluto = centesimi < 0 ? -centesimi : centesimi;
    QString r = QString::number(assoluto / 100);
    if (centesimi < 0)
        r.prepend(QLatin1Char('-'));
    r += QLatin1Char('.');
    r += QLatin1Char(char('0' + assoluto % 100 / 10));
    r += QLatin1Char(char('0' + assoluto % 10));
    return r;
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

QString RecordDocumento(const Documento &d, const Impostazioni &imp)
{
    Scrittore r(LunghezzaMovimento);
    Testata(r, QLatin1Char('1'), d.notaCredito ? imp.causaleNoteCredito : imp.causaleFatture, imp, d.data, d.data,
            d.numero, d.notaCredito ? QStringLiteral("EM.NC.") : QStringLiteral("EM.FT."), d.ragioneSociale, d.importo);
    const bool partitaIva = PartitaIvaUtilizzabile(d.partitaIva);
    const bool codice = !partitaIva && d.codiceFiscale.trimmed().isEmpty();
    r.carattere(QLatin1Char('C'));
    if (codice)
        r.dx(Cifre(d.codiceCliente), 5, QLatin1Char('0'));
    else
        r.sx(QStringLiteral("00000"), 5);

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
            r.sx(riga.siglaContabilita, 3).dx(Importo(riga.imponibile), LarghezzaImporto);
            r.dx(Importo(riga.iva), LarghezzaImporto);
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

QString RecordIncasso(const Incasso &i, const Impostazioni &imp)
{
    Scrittore r(LunghezzaMovimento);
    Testata(r, QLatin1Char('2'), imp.causaleIncassi, imp, i.data, i.dataDocumento, i.numeroDocumento,
            QStringLiteral("INC. FT. "), i.ragioneSociale, i.importo);
    r.sx(ContoIncasso(i, imp.contoIncassi), 6);
    r.carattere(QLatin1Char('C')).dx(QString::number(i.codRubrica), 5, QLatin1Char('0'));
    return r.fine(297);
}

QString RecordCliente(const Cliente &c)
{
    Scrittore r(LunghezzaCliente);
    r.dx(QString::number(c.codice), 5, QLatin1Char('0')).spazi(1);
    r.sx(c.codiceFiscale, 16).sx(c.partitaIva.trimmed().isEmpty() ? c.codiceFiscale : c.partitaIva, 16);
    r.carattere(c.escludiComunicazione ? QLatin1Char('N') : QLatin1Char('S'));
    r.sx(c.ragioneSociale, 40).sx(c.cognome, 30).sx(c.nome, 20);
    r.sx(c.indirizzo, 30).sx(c.cap, 5).sx(c.comune, 30);
    r.sx(c.statoEstero.trimmed().isEmpty() ? c.provincia : c.statoEstero, 3);
    r.carattere(QLatin1Char('0')).spazi(68);
    r.carattere(c.sesso == QLatin1String("F") ? QLatin1Char('1') : QLatin1Char('0'));
    if (c.dataNascita.isValid())
        r.sx(Data(c.dataNascita), 8);
    else
        r.spazi(8);
    r.spazi(5).sx(c.comuneNascita, 30).sx(c.provinciaNascita, 3).spazi(5);
    r.sx(c.telefono, 15).sx(c.fax, 15).sx(c.email, 100).sx(c.emailPersona, 100).sx(c.telefonoPersona, 15);
    return r.fine(563);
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
                        QStringLiteral(" (fattura nr. ") + Cifre(i.numeroDocumento) + QStringLiteral("): ");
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
