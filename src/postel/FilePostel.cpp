#include "postel/FilePostel.h"

#include "common/CauseErrori.h"
#include "common/Codifiche.h"
#include "common/Errore.h"

#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>

namespace FilePostel {

namespace {

// The total lines stand at column 59, after 58 blanks; their labels are 12 characters.
constexpr qsizetype Rientro = 58;
constexpr QLatin1String QuattroSpazi("    ");
constexpr QLatin1String Asterischi("* * * * * * * * * * * * * * * * * * * * * * * * * * *");

// The text of the invoice lines is cut at this width; a service's amount ends
// at column 80, another charge's at column 70.
constexpr int LarghezzaRighe = 60;
constexpr int ColonnaPrestazione = 70;
constexpr int ColonnaAltriAddebiti = 60;
constexpr int LarghezzaNote = 100;
// The holder's name of company "04" goes on two lines, cut after this many characters.
constexpr int PrimaParteTitolare = 19;
// The runtime's "path/file access error".
constexpr int ErroreAccessoFile = 75;

// A short text of ASCII characters built in place: a number, an amount or a
// date of the layout, written without a string of its own.
class Corto
{
public:
    void metti(char c) { m_b[m_n++] = c; }
    // The decimal digits of v, at least almeno of them (leading zeros).
    void cifre(quint64 v, int almeno = 1)
    {
        char t[24];
        int i = int(sizeof t);
        do {
            t[--i] = char('0' + v % 10);
            v /= 10;
        } while (v > 0 || int(sizeof t) - i < almeno);
        std::memcpy(m_b.data() + m_n, t + i, sizeof t - size_t(i));
        m_n += qsizetype(sizeof t) - i;
    }
    // As QString::number writes it.
    void numero(qint64 n)
    {
        if (n < 0)
            metti('-');
        cifre(n < 0 ? quint64(0) - quint64(n) : quint64(n));
    }
    void riempi(char c, qsizetype fino)
    {
        while (m_n < fino)
            m_b[m_n++] = c;
    }
    void tronca(qsizetype n) { m_n = std::min(m_n, n); }
    qsizetype size() const { return m_n; }
    QLatin1String vista() const { return QLatin1String(m_b.data(), m_n); }
    QString testo() const { return QString::fromLatin1(m_b.data(), m_n); }

private:
    std::array<char, 64> m_b{};
    qsizetype m_n = 0;
};

// Rounded half away from zero to the cent, as whole cents.
qint64 centesimi(Currency importo)
{
    const qint64 g = importo.grezzo();
    return g < 0 ? -((-g + 50) / 100) : (g + 50) / 100;
}

// Eight integer digits, separator, two decimals (a negative amount keeps its sign in front).
Corto cifreBollettino(Currency importo, char separatore)
{
    const qint64 c = centesimi(importo);
    const quint64 assoluto = quint64(c < 0 ? -c : c);
    Corto t;
    if (c < 0)
        t.metti('-');
    t.cifre(assoluto / 100, 8);
    if (separatore)
        t.metti(separatore);
    t.cifre(assoluto % 100, 2);
    return t;
}

// "dd/mm/yyyy" and "dd/mm/yy" (nothing for a date that is not valid).
Corto data(const QDate &d, bool breve)
{
    Corto t;
    if (!d.isValid())
        return t;
    int anno = 0, mese = 0, giorno = 0;
    d.getDate(&anno, &mese, &giorno);
    if (breve)
        anno %= 100;
    t.metti(char('0' + giorno / 10));
    t.metti(char('0' + giorno % 10));
    t.metti('/');
    t.metti(char('0' + mese / 10));
    t.metti(char('0' + mese % 10));
    t.metti('/');
    if (!breve) {
        t.metti(char('0' + anno / 1000 % 10));
        t.metti(char('0' + anno / 100 % 10));
    }
    t.metti(char('0' + anno / 10 % 10));
    t.metti(char('0' + anno % 10));
    return t;
}

// "#,##0.00" of whole cents: thousands points, decimal comma.
Corto formatoTotale(qint64 centesimi)
{
    const bool negativo = centesimi < 0;
    quint64 resto = negativo ? quint64(-centesimi) : quint64(centesimi);
    char cifre[40];
    int i = int(sizeof cifre);
    cifre[--i] = char('0' + resto % 10);
    resto /= 10;
    cifre[--i] = char('0' + resto % 10);
    resto /= 10;
    cifre[--i] = ',';
    int gruppo = 0;
    do {
        if (gruppo == 3) {
            cifre[--i] = '.';
            gruppo = 0;
        }
        cifre[--i] = char('0' + resto % 10);
        resto /= 10;
        ++gruppo;
    } while (resto > 0);
    if (negativo)
        cifre[--i] = '-';
    Corto t;
    for (; i < int(sizeof cifre); ++i)
        t.metti(cifre[i]);
    return t;
}

// "#,##0.00" right-aligned in 10 characters; a longer amount whole.
Corto totale(Currency importo)
{
    const Corto cifre = formatoTotale(centesimi(importo));
    Corto t;
    t.riempi(' ', 10 - cifre.size());
    for (const char c : cifre.vista())
        t.metti(c);
    return t;
}

// "#######0.00" left-aligned in 11 characters (cut to 11).
Corto bollettino(Currency importo)
{
    const qint64 c = centesimi(importo);
    const qint64 assoluto = c < 0 ? -c : c;
    Corto t;
    if (c < 0)
        t.metti('-');
    t.numero(assoluto / 100);
    t.metti(',');
    t.metti(char('0' + assoluto % 100 / 10));
    t.metti(char('0' + assoluto % 10));
    t.riempi(' ', 11);
    t.tronca(11);
    return t;
}

// A quantity as a plain number: "2", "2,5".
Corto quantita(Currency q)
{
    const qint64 g = q.grezzo();
    const qint64 assoluto = g < 0 ? -g : g;
    Corto t;
    if (g < 0)
        t.metti('-');
    t.numero(assoluto / Currency::Scala);
    qint64 decimali = assoluto % Currency::Scala;
    int quante = 4;
    for (; quante > 0 && decimali % 10 == 0; --quante)
        decimali /= 10;
    if (quante > 0) {
        t.metti(',');
        t.cifre(quint64(decimali), quante);
    }
    return t;
}

// A character that would break a line or move a column: a control
// character, or a Unicode line or paragraph separator.
bool spezzaRiga(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString valore(const std::optional<QString> &v)
{
    return v ? UnaRiga(*v) : QString();
}

// The pieces of a text cut into lines (see DividiTesto), handed to pezzo in turn.
template <class Pezzo> void dividi(const QString &testo, int larghezza, Pezzo &&pezzo)
{
    const auto taglia = [larghezza, &pezzo](QStringView paragrafo) {
        qsizetype inizio = 0;
        while (inizio < paragrafo.size()) {
            const qsizetype resto = paragrafo.size() - inizio;
            qsizetype lunghezza = resto;
            if (resto > larghezza) {
                // After the last blank of the first larghezza characters, when there is one.
                for (qsizetype i = inizio + larghezza - 1; i >= inizio; --i)
                    if (paragrafo[i] == QLatin1Char(' ')) {
                        lunghezza = i - inizio + 1;
                        break;
                    }
            }
            pezzo(paragrafo.mid(inizio, lunghezza));
            inizio += lunghezza;
        }
    };
    // The paragraphs end at CR LF, CR or LF; a tab or another control
    // character would move the columns: a blank. A text that is no valid
    // UTF-16 (a lone surrogate) is one paragraph, its line breaks blanks.
    if (std::none_of(testo.cbegin(), testo.cend(), spezzaRiga)) {
        taglia(testo);
        return;
    }
    const bool aCapo = testo.contains(QLatin1Char('\n')) || testo.contains(QLatin1Char('\r'));
    if (aCapo && !QStringView(testo).isValidUtf16()) {
        taglia(UnaRiga(testo));
        return;
    }
    qsizetype inizio = 0;
    for (qsizetype i = 0;; ++i) {
        const bool fine = i == testo.size();
        if (!fine && testo.at(i) != QLatin1Char('\r') && testo.at(i) != QLatin1Char('\n'))
            continue;
        const QStringView grezzo = QStringView(testo).mid(inizio, i - inizio);
        if (std::none_of(grezzo.cbegin(), grezzo.cend(), spezzaRiga))
            taglia(grezzo);
        else
            taglia(UnaRiga(grezzo.toString()));
        if (fine)
            break;
        if (testo.at(i) == QLatin1Char('\r') && i + 1 < testo.size() && testo.at(i + 1) == QLatin1Char('\n'))
            ++i;
        inizio = i + 1;
    }
}

// Where the layout is written: the text itself (SuTesto: the blocks and
// Componi) or the file's Windows-1252 bytes (SuByte), so that one description
// of the layout serves both. Each takes a value (any text), the layout's own
// ASCII words and numbers, blanks and line ends.
class SuTesto
{
public:
    explicit SuTesto(QString &testo) : m_t(testo) {}
    void operator()(QStringView v) { m_t.append(v); }
    void operator()(QLatin1String v) { m_t.append(v); }
    template <qsizetype N> void operator()(const char (&v)[N]) { m_t.append(QLatin1String(v, N - 1)); }
    void operator()(const Corto &c) { m_t.append(c.vista()); }
    void operator()(QChar c) { m_t.append(c); }
    void spazi(qsizetype n) { m_t.resize(m_t.size() + n, QLatin1Char(' ')); }
    void acapo() { m_t.append(QLatin1String("\r\n", 2)); }

private:
    QString &m_t;
};

// The bytes grow by doubling; a character the code page has not becomes "?"
// (Codifiche's table), a pair of surrogates being one character, also when
// its halves come in two values one after the other.
class SuByte
{
public:
    explicit SuByte(qsizetype stima) { m_dati.resize(stima); }

    void operator()(QLatin1String v)
    {
        std::memcpy(spazio(v.size()), v.data(), size_t(v.size()));
        m_usati += v.size();
        m_alto = false;
    }
    // The layout's own words: a copy of a size known here.
    template <qsizetype N> void operator()(const char (&v)[N])
    {
        std::memcpy(spazio(N - 1), v, size_t(N - 1));
        m_usati += N - 1;
        m_alto = false;
    }
    void operator()(const Corto &c) { (*this)(c.vista()); }
    void operator()(QChar c) { (*this)(QStringView(&c, 1)); }
    void operator()(QStringView v)
    {
        const qsizetype n = v.size();
        if (n == 0)
            return;
        char *__restrict p = spazio(n);
        const char16_t *__restrict c = v.utf16();
        // Most text is ASCII: copied in one plain pass; anything else is
        // written again one character at a time.
        char16_t alti = 0;
        for (qsizetype i = 0; i < n; ++i) {
            p[i] = char(c[i]);
            alti |= c[i];
        }
        if (alti < 0x80) {
            m_usati += n;
            m_alto = false;
            return;
        }
        qsizetype i = 0, j = 0;
        // The second half of a pair whose first half ended the value before: written with it.
        if (m_alto && QChar::isLowSurrogate(c[0]))
            i = 1;
        m_alto = false;
        for (; i < n; ++i) {
            const char16_t u = c[i];
            if (u < 0x80) {
                p[j++] = char(u);
                continue;
            }
            if (QChar::isHighSurrogate(u)) {
                // Beyond the code page, paired or not.
                p[j++] = '?';
                if (i + 1 < n && QChar::isLowSurrogate(c[i + 1]))
                    ++i;
                else if (i + 1 == n)
                    m_alto = true;
                continue;
            }
            const int numero = Codifiche::numeroWindows1252(u);
            p[j++] = numero < 0 ? '?' : char(numero);
        }
        m_usati += j;
    }
    void spazi(qsizetype n)
    {
        std::memset(spazio(n), ' ', size_t(n));
        m_usati += n;
        m_alto = false;
    }
    void acapo() { (*this)("\r\n"); }

    // The bytes converted so far, handed on and forgotten (the room stays).
    QByteArrayView scarica()
    {
        const QByteArrayView pronti(m_dati.constData(), m_usati);
        m_usati = 0;
        return pronti;
    }
    qsizetype usati() const { return m_usati; }

private:
    char *spazio(qsizetype n)
    {
        if (m_usati + n > m_dati.size())
            m_dati.resize(std::max(m_dati.size() * 2, m_usati + n));
        return m_dati.data() + m_usati;
    }

    QByteArray m_dati;
    qsizetype m_usati = 0;
    bool m_alto = false; // the last character written was a high surrogate at the end of its value
};

// The parts in turn, then a line end.
template <class U, class... Parti> void riga(U &u, const Parti &...parti)
{
    (u(parti), ...);
    u.acapo();
}

template <class U> void righeVuote(U &u, int n)
{
    for (int i = 0; i < n; ++i)
        u.acapo();
}

} // namespace

QChar CarattereLotto(int progressivo)
{
    static const QString Caratteri = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (progressivo < 1 || progressivo > Caratteri.size())
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("Progressivo lotto non valido: %1").arg(progressivo));
    return Caratteri.at(progressivo - 1);
}

QString NomeFile(const QString &codicePostel, QChar carattereLotto)
{
    return QStringLiteral("SI") + codicePostel + carattereLotto + QStringLiteral(".asc");
}

QString UnaRiga(const QString &testo)
{
    if (std::none_of(testo.cbegin(), testo.cend(), spezzaRiga))
        return testo;
    QString r;
    r.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (!spezzaRiga(c)) {
            r += c;
            continue;
        }
        // CR LF is one line break: one blank.
        if (c == QLatin1Char('\r') && i + 1 < testo.size() && testo.at(i + 1) == QLatin1Char('\n'))
            ++i;
        r += QLatin1Char(' ');
    }
    return r;
}

QString FormaTotale(Currency importo)
{
    return totale(importo).testo();
}

QString FormaBollettino(Currency importo)
{
    return bollettino(importo).testo();
}

QString FormaCampoBollettino(Currency importo)
{
    return cifreBollettino(importo, '+').testo();
}

QString FormaRigaCodice(Currency importo)
{
    return cifreBollettino(importo, 0).testo();
}

QString ContoSinistra(const QString &conto)
{
    return (UnaRiga(conto) + QString(12, QLatin1Char(' '))).left(12);
}

QString ContoDestra(const QString &conto)
{
    return (QString(12, QLatin1Char('0')) + UnaRiga(conto)).right(12);
}

QString Quantita(Currency q)
{
    return quantita(q).testo();
}

QStringList DividiTesto(const QString &testo, int larghezza)
{
    QStringList righe;
    dividi(testo, larghezza, [&righe](QStringView pezzo) { righe << pezzo.toString(); });
    return righe;
}

QString RigheVuote(int n)
{
    QString testo;
    SuTesto u(testo);
    righeVuote(u, n);
    return testo;
}

namespace {

// The values of an invoice as the layout writes them, each on one line.
struct ValoriFattura
{
    QString ragioneSociale, indirizzo, cap, comune, provincia, codiceIncasso;

    explicit ValoriFattura(const FatturaPostel &f)
        : ragioneSociale(valore(f.ragioneSociale)), indirizzo(valore(f.indirizzo)), cap(valore(f.cap)),
          comune(valore(f.comune)), provincia(valore(f.provincia)), codiceIncasso(UnaRiga(f.codiceIncasso))
    {
    }
};

// The company's footer lines: the first three only when stored; the last always has its line.
QStringList righePiede(const StudioPostel &studio)
{
    QStringList righe;
    for (size_t i = 0; i < 3; ++i)
        if (studio.piede[i])
            righe << UnaRiga(*studio.piede[i]);
    righe << valore(studio.piede[3]);
    return righe;
}

template <class U> void bloccoIndirizzo(U &u, const ValoriFattura &v)
{
    riga(u, "@A", v.ragioneSociale);
    riga(u, v.indirizzo);
    // CAP, municipality and province.
    riga(u, v.cap, QuattroSpazi, v.comune, QuattroSpazi, v.provincia);
}

template <class U> void righeFattura(U &u, const FatturaPostel &f)
{
    for (const RigaAddebito &r : f.righe) {
        const int colonna = r.tipoAddebito == 0 ? ColonnaPrestazione : ColonnaAltriAddebiti;
        // The first piece, filled with blanks up to the amount's column, and the amount.
        const auto primo = [&u, &r, colonna](QStringView pezzo) {
            u(pezzo);
            if (pezzo.size() < colonna)
                u.spazi(colonna - pezzo.size());
            riga(u, totale(r.importo));
        };
        if (r.testo.size() <= LarghezzaRighe && std::none_of(r.testo.cbegin(), r.testo.cend(), spezzaRiga)) {
            if (!r.testo.isEmpty())
                primo(r.testo);
        } else {
            bool inizio = true;
            dividi(r.testo, LarghezzaRighe, [&](QStringView pezzo) {
                if (inizio)
                    primo(pezzo);
                else
                    riga(u, pezzo);
                inizio = false;
            });
        }
        if (r.richiestaQuantita)
            riga(u, "(n. ", quantita(r.quantita), " x Euro ", formatoTotale(centesimi(r.importoUnitario)),
                 QLatin1Char(')'));
    }
}

template <class U> void lineaTotale(U &u, QLatin1String etichetta, Currency importo)
{
    u.spazi(Rientro);
    riga(u, etichetta, totale(importo));
}

template <class U> void bloccoTesto(U &u, const FatturaPostel &f, const QStringList &piede)
{
    riga(u, "@T");
    Corto numero;
    numero.numero(f.numero);
    riga(u, "Fattura nr. ", numero, " del ", data(f.data, false));
    righeVuote(u, 3);
    righeFattura(u, f);
    righeVuote(u, 3);
    if (!f.totaleAltriAddebiti.isZero())
        lineaTotale(u, QLatin1String("     Spese: "), f.totaleAltriAddebiti);
    lineaTotale(u, QLatin1String("Imponibile: "), f.imponibile);
    lineaTotale(u, QLatin1String("    I.V.A.: "), f.iva);
    lineaTotale(u, QLatin1String("    Totale: "), f.importo);
    righeVuote(u, 10);
    for (const QString &r : piede)
        riga(u, r);
}

// What every invoice of a batch shares: the footer lines, and on the slips
// the account in its two forms, the holder's lines and the note lines.
struct ParteComune
{
    QStringList piede;
    QString contoSx, contoDx;
    QString riga9, riga10, riga12, riga13;
    QStringList note;

    explicit ParteComune(const LottoPostel &lotto)
        : piede(righePiede(lotto.studio)), contoSx(ContoSinistra(lotto.contoCorrente)),
          contoDx(ContoDestra(lotto.contoCorrente)), note(DividiTesto(lotto.noteBollettino, LarghezzaNote))
    {
        const QString titolare = UnaRiga(lotto.studio.denominazione).toUpper();
        // The holder on one line, or on two for company "04".
        riga9 = QStringLiteral("@>") + titolare;
        riga12 = QStringLiteral("@?52") + titolare;
        riga13 = QStringLiteral("@?52 @<");
        if (lotto.studio.codiceDitta.trimmed() == QLatin1String("04")) {
            const QString prima = titolare.left(PrimaParteTitolare).trimmed();
            const QString resto = titolare.mid(PrimaParteTitolare).trimmed();
            riga9 = QStringLiteral("@>") + prima;
            riga10 = resto;
            riga12 = QStringLiteral("@?52") + prima;
            riga13 = QStringLiteral("@?52") + resto + QStringLiteral("@<");
        }
    }
};

template <class U>
void bollettinoFattura(U &u, const FatturaPostel &f, const ValoriFattura &v, const ParteComune &comune)
{
    const QString &contoSx = comune.contoSx;
    const QString &contoDx = comune.contoDx;
    Corto numero;
    numero.numero(f.numero);
    const Corto dataDocumento = data(f.data, false);
    const Corto dataBreve = data(f.data, true);
    const Corto importo = bollettino(f.importo);
    const Corto cifre = cifreBollettino(f.importo, 0);
    const QString &codiceIncasso = v.codiceIncasso;
    const QString &ragioneSociale = v.ragioneSociale;
    const QString &indirizzo = v.indirizzo;
    const QString &cap = v.cap;
    const QString &comuneFattura = v.comune;
    const QString &provincia = v.provincia;
    const auto riferimento = [&] { riga(u, "Rif.fatt.n. ", numero, " del ", dataBreve); };
    const auto rigaCodice = [&] { u(codiceIncasso), u(contoDx), u(cifre), u("896"); };

    riga(u, "!NEW 2;INL 0;TEX 2;INL 5");
    riga(u, "Rif. fatt. nr. ", numero, " del ", dataDocumento);
    for (const QString &nota : comune.note)
        riga(u, nota);
    u.acapo();
    riga(u, "!INL 0;TOP");
    riga(u, "@G01");
    riga(u, "!INL 5;TOP;TEX 5;SPA 29");
    riga(u, "@-@?16", contoSx, "@?34", contoSx, "@+");
    riga(u, "!TOP;SPA 33");
    riga(u, comune.riga9);
    riga(u, comune.riga10);
    riga(u, "!SPA -2");
    riga(u, comune.riga12);
    riga(u, comune.riga13);
    riga(u, "!TOP;SPA 29");
    riga(u, "@-@?34", importo, "@?50", importo, "@+");
    riga(u, "!TOP;SPA 38");
    riga(u, "@>@+@?52", codiceIncasso, "@<@-");
    riga(u, "!TEX 4;TOP;SPA 46");
    riga(u, "@?34", Asterischi, "@?49", Asterischi);
    riga(u, "!TEX 2;TOP;SPA 32");
    // Lines 21 to 23: a value never stored drops the separator after it. The
    // province's line end always stays: the directive that follows needs a line
    // of its own.
    u("@?08");
    if (f.ragioneSociale)
        riga(u, ragioneSociale);
    if (f.indirizzo)
        riga(u, indirizzo);
    if (f.cap)
        u(cap), u(QuattroSpazi);
    if (f.comune)
        u(comuneFattura), u(QuattroSpazi);
    riga(u, provincia);
    riga(u, "!SPA -3");
    riga(u, "@?94", ragioneSociale);
    riga(u, "@?87", indirizzo);
    u("@?87"), u(cap), u(QuattroSpazi);
    if (f.comune)
        u(comuneFattura), u(QuattroSpazi);
    riga(u, provincia);
    u("@?87");
    riferimento();
    riga(u, "@?87");
    riga(u, "@?87");
    riga(u, "!SPA -3");
    riferimento();
    riga(u, "!TEX 5;BOT");
    riga(u, "@+@?51<", codiceIncasso, ">@?07", cifreBollettino(f.importo, '+'), ">@?02", contoDx, "<@?02896>@-");
    riga(u, "!TEX 4;TOP;INL 144;SPA 64");
    riga(u, "!TEX 98");
    rigaCodice();
    u.acapo();
    riga(u, "!INL 0;TEX 2;INL 5;TEX 4;TOP;INL 59;SPA 70");
    u("@<@-@Z99");
    rigaCodice();
    riga(u, "@>@+");
    riga(u, "!INL 0");
}

template <class U> void fattura(U &u, const FatturaPostel &f, const ParteComune &comune)
{
    const ValoriFattura v(f);
    bloccoIndirizzo(u, v);
    bloccoTesto(u, f, comune.piede);
    bollettinoFattura(u, f, v, comune);
}

} // namespace

void AggiungiBloccoIndirizzo(QString &testo, const FatturaPostel &f)
{
    SuTesto u(testo);
    bloccoIndirizzo(u, ValoriFattura(f));
}

QString BloccoIndirizzo(const FatturaPostel &f)
{
    QString testo;
    AggiungiBloccoIndirizzo(testo, f);
    return testo;
}

void AggiungiRigheFattura(QString &testo, const FatturaPostel &f)
{
    SuTesto u(testo);
    righeFattura(u, f);
}

QString RigheFattura(const FatturaPostel &f)
{
    QString testo;
    AggiungiRigheFattura(testo, f);
    return testo;
}

void AggiungiBloccoTesto(QString &testo, const FatturaPostel &f, const StudioPostel &studio)
{
    SuTesto u(testo);
    bloccoTesto(u, f, righePiede(studio));
}

QString BloccoTesto(const FatturaPostel &f, const StudioPostel &studio)
{
    QString testo;
    AggiungiBloccoTesto(testo, f, studio);
    return testo;
}

void AggiungiBloccoBollettino(QString &testo, const FatturaPostel &f, const LottoPostel &lotto)
{
    SuTesto u(testo);
    bollettinoFattura(u, f, ValoriFattura(f), ParteComune(lotto));
}

QString BloccoBollettino(const FatturaPostel &f, const LottoPostel &lotto)
{
    QString testo;
    AggiungiBloccoBollettino(testo, f, lotto);
    return testo;
}

void AggiungiBloccoFattura(QString &testo, const FatturaPostel &f, const LottoPostel &lotto)
{
    SuTesto u(testo);
    fattura(u, f, ParteComune(lotto));
}

QString BloccoFattura(const FatturaPostel &f, const LottoPostel &lotto)
{
    QString testo;
    AggiungiBloccoFattura(testo, f, lotto);
    return testo;
}

QString Intestazione(const LottoPostel &lotto)
{
    const CostantiPostel &c = lotto.costanti;
    QString testo;
    SuTesto u(testo);
    riga(u, ":R: ", UnaRiga(lotto.responsabile), QLatin1Char(' '), UnaRiga(lotto.telefono), QLatin1Char(' '),
         UnaRiga(lotto.fax));
    riga(u, ":I:");
    riga(u, ":H: TIPOINVIO (P4P)");
    const QString codicePostel = UnaRiga(lotto.codicePostel);
    riga(u, "//C ", UnaRiga(c.codiceLavoro), "SI", codicePostel, lotto.carattereLotto, "UN  ",
         ContoSinistra(lotto.contoCorrente), QLatin1Char(' '), UnaRiga(c.tipoBollettino));
    riga(u, "//G L 01LET", codicePostel, UnaRiga(c.codiceLettera));
    riga(u, "//G L 02", UnaRiga(c.moduloBollettino));
    riga(u, "//G F 01", UnaRiga(c.moduloCarta));
    riga(u, "@T");
    return testo;
}

namespace {

// The whole layout, on either kind of output: the header, every invoice, the
// trailer with their number. dopoFattura is called after each invoice.
template <class U, class Dopo> void componi(U &u, const LottoPostel &lotto, Dopo &&dopoFattura)
{
    u(Intestazione(lotto));
    const ParteComune comune(lotto);
    for (const FatturaPostel &f : lotto.fatture) {
        fattura(u, f, comune);
        dopoFattura();
    }
    Corto numero;
    numero.numero(lotto.fatture.size());
    riga(u, "@E", numero);
}

// The file's bytes, handed to consegna whenever some are ready (and at the end).
void Converti(const LottoPostel &lotto, qsizetype soglia, const std::function<void(QByteArrayView)> &consegna)
{
    SuByte u(soglia + 8192);
    componi(u, lotto, [&] {
        if (u.usati() >= soglia)
            consegna(u.scarica());
    });
    consegna(u.scarica());
}

// The bytes that pass to the file at a time: a large batch is never held whole in memory.
constexpr qsizetype PassoScrittura = 1 << 20;

} // namespace

QString Componi(const LottoPostel &lotto)
{
    QString testo;
    SuTesto u(testo);
    componi(u, lotto, [] {});
    return testo;
}

QByteArray ComponiFile(const LottoPostel &lotto)
{
    QByteArray dati;
    dati.reserve(1024 + qsizetype(lotto.fatture.size()) * 2048);
    Converti(lotto, PassoScrittura, [&dati](QByteArrayView pronti) { dati.append(pronti); });
    return dati;
}

void Scrivi(const QString &percorso, const LottoPostel &lotto)
{
    QSaveFile file(percorso);
    // A file that was a link is replaced by the new file, never written through.
    file.setDirectWriteFallback(false);
    // The new file takes the old one's place only once it is complete: never half written.
    errno = 0;
    bool scritto = file.open(QIODevice::WriteOnly);
    if (scritto)
        Converti(lotto, PassoScrittura, [&file, &scritto](QByteArrayView pronti) {
            scritto = scritto && file.write(pronti.data(), pronti.size()) == pronti.size();
        });
    if (!scritto || !file.commit()) {
        // The system's cause of the call that failed; a folder bearing the
        // name is refused before any call.
        const QString causa = CauseErrori::File(file, errno);
        throw Errore(ErroreAccessoFile,
                     QStringLiteral("Impossibile scrivere il file ") + percorso + QStringLiteral(": ") + causa);
    }
}

} // namespace FilePostel
