#include "postel/FilePostel.h"

#include "common/Codifiche.h"
#include "common/Errore.h"

#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <functional>

namespace FilePostel {

namespace {

const QString Acapo = QStringLiteral("\r\n");
// The total lines stand at column 59; their labels are 12 characters.
const QString Rientro(58, QLatin1Char(' '));
const QString QuattroSpazi = QStringLiteral("    ");
const QString Asterischi = QStringLiteral("* * * * * * * * * * * * * * * * * * * * * * * * * * *");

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

// Appends the parts and a line end, without building the line apart.
template <class... Parti> void riga(QString &testo, const Parti &...parti)
{
    ((testo += parti), ...);
    testo += Acapo;
}

// Rounded half away from zero to the cent, as whole cents.
qint64 centesimi(Currency importo)
{
    const qint64 g = importo.grezzo();
    return g < 0 ? -((-g + 50) / 100) : (g + 50) / 100;
}

// Eight integer digits, separator, two decimals (a negative amount keeps its sign in front).
QString cifreBollettino(Currency importo, char separatore)
{
    const qint64 c = centesimi(importo);
    quint64 resto = quint64(c < 0 ? -c : c);
    char cifre[32];
    int i = int(sizeof cifre);
    cifre[--i] = char('0' + resto % 10);
    resto /= 10;
    cifre[--i] = char('0' + resto % 10);
    resto /= 10;
    if (separatore)
        cifre[--i] = separatore;
    // At least eight integer digits, with leading zeros.
    for (int n = 0; n < 8 || resto > 0; ++n) {
        cifre[--i] = char('0' + resto % 10);
        resto /= 10;
    }
    if (c < 0)
        cifre[--i] = '-';
    return QString::fromLatin1(cifre + i, qsizetype(sizeof cifre) - i);
}

// "dd/mm/yyyy" and "dd/mm/yy", built directly (a date of the file is
// formatted three times per invoice).
QString data(const QDate &d, bool breve)
{
    if (!d.isValid())
        return QString();
    int anno = d.year();
    if (breve)
        anno %= 100;
    char testo[11] = {char('0' + d.day() / 10),   char('0' + d.day() % 10),   '/',
                      char('0' + d.month() / 10), char('0' + d.month() % 10), '/'};
    int n = 6;
    if (!breve) {
        testo[n++] = char('0' + anno / 1000 % 10);
        testo[n++] = char('0' + anno / 100 % 10);
    }
    testo[n++] = char('0' + anno / 10 % 10);
    testo[n++] = char('0' + anno % 10);
    return QString::fromLatin1(testo, n);
}

QString dataLunga(const QDate &d)
{
    return data(d, false);
}

QString dataBreve(const QDate &d)
{
    return data(d, true);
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

// CAP, municipality and province as the address block writes them.
QString localita(const FatturaPostel &f)
{
    return valore(f.cap) + QuattroSpazi + valore(f.comune) + QuattroSpazi + valore(f.provincia);
}

// A buffer of Windows-1252 bytes that grows by doubling: the text of every
// invoice is converted straight into it.
class Uscita
{
public:
    explicit Uscita(qsizetype stima) { m_dati.resize(stima); }

    // The bytes converted so far, handed on and forgotten (the room stays).
    QByteArrayView scarica()
    {
        const QByteArrayView pronti(m_dati.constData(), m_usati);
        m_usati = 0;
        return pronti;
    }
    qsizetype usati() const { return m_usati; }

    // Appends the text (Codifiche's table; a character the code page has not
    // becomes "?"): plain ASCII is copied as it is.
    void aggiungi(const QString &testo)
    {
        const qsizetype n = testo.size();
        if (m_usati + n > m_dati.size())
            m_dati.resize(std::max(m_dati.size() * 2, m_usati + n));
        char *__restrict p = m_dati.data() + m_usati;
        const char16_t *__restrict c = reinterpret_cast<const char16_t *>(testo.constData());
        // Most text is ASCII: copied in one plain pass, then the rest mended.
        char16_t alti = 0;
        for (qsizetype i = 0; i < n; ++i) {
            p[i] = char(c[i]);
            alti |= c[i];
        }
        qsizetype j = n;
        for (qsizetype i = 0; alti >= 0x80 && i < n; ++i) {
            if (c[i] < 0x80)
                continue;
            if (QChar::isSurrogate(c[i])) {
                j = convertiDa(p, c, n, i);
                break;
            }
            const int numero = Codifiche::numeroWindows1252(c[i]);
            p[i] = numero < 0 ? '?' : char(numero);
        }
        m_usati += j;
    }

    // From position i on, one character a byte (a pair of surrogates is one
    // character); the length written.
    static qsizetype convertiDa(char *p, const char16_t *c, qsizetype n, qsizetype i)
    {
        qsizetype j = i;
        for (; i < n; ++i) {
            const char16_t u = c[i];
            if (u < 0x80) {
                p[j++] = char(u);
                continue;
            }
            char32_t carattere = u;
            if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(c[i + 1]))
                carattere = QChar::surrogateToUcs4(u, c[++i]);
            const int numero = Codifiche::numeroWindows1252(carattere);
            p[j++] = numero < 0 ? '?' : char(numero);
        }
        return j;
    }

private:
    QByteArray m_dati;
    qsizetype m_usati = 0;
};

// "#,##0.00" of whole cents: thousands points, decimal comma.
QString formatoTotale(qint64 centesimi)
{
    const bool negativo = centesimi < 0;
    const quint64 assoluto = negativo ? quint64(-centesimi) : quint64(centesimi);
    char cifre[40];
    int i = int(sizeof cifre);
    quint64 resto = assoluto;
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
    return QString::fromLatin1(cifre + i, qsizetype(sizeof cifre) - i);
}

QString lineaTotale(const QString &etichetta, Currency importo)
{
    return Rientro + etichetta + FormaTotale(importo);
}

} // namespace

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

QString FormaTotale(Currency importo)
{
    return formatoTotale(centesimi(importo)).rightJustified(10, QLatin1Char(' '));
}

QString FormaBollettino(Currency importo)
{
    const qint64 c = centesimi(importo);
    const qint64 assoluto = c < 0 ? -c : c;
    const char decimali[3] = {',', char('0' + assoluto % 100 / 10), char('0' + assoluto % 10)};
    QString testo =
        (c < 0 ? QStringLiteral("-") : QString()) + QString::number(assoluto / 100) + QLatin1String(decimali, 3);
    return testo.leftJustified(11, QLatin1Char(' '), true);
}

QString FormaCampoBollettino(Currency importo)
{
    return cifreBollettino(importo, '+');
}

QString FormaRigaCodice(Currency importo)
{
    return cifreBollettino(importo, 0);
}

QString ContoSinistra(const QString &conto)
{
    return (UnaRiga(conto) + QString(12, QLatin1Char(' '))).left(12);
}

QString ContoDestra(const QString &conto)
{
    return (QString(12, QLatin1Char('0')) + UnaRiga(conto)).right(12);
}

QString Quantita(Currency quantita)
{
    const qint64 g = quantita.grezzo();
    const qint64 assoluto = g < 0 ? -g : g;
    QString testo = (g < 0 ? QStringLiteral("-") : QString()) + QString::number(assoluto / Currency::Scala);
    QString decimali = QStringLiteral("%1").arg(assoluto % Currency::Scala, 4, 10, QLatin1Char('0'));
    while (decimali.endsWith(QLatin1Char('0')))
        decimali.chop(1);
    if (!decimali.isEmpty())
        testo += QLatin1Char(',') + decimali;
    return testo;
}

QStringList DividiTesto(const QString &testo, int larghezza)
{
    QStringList righe;
    static const QRegularExpression FineRiga(QStringLiteral("\r\n|\r|\n"));
    const bool aCapo = testo.contains(QLatin1Char('\n')) || testo.contains(QLatin1Char('\r'));
    const QStringList paragrafi = aCapo ? testo.split(FineRiga) : QStringList{testo};
    for (const QString &grezzo : paragrafi) {
        // A tab or another control character would move the columns: a blank.
        const QString paragrafo = UnaRiga(grezzo);
        qsizetype inizio = 0;
        while (inizio < paragrafo.size()) {
            const qsizetype resto = paragrafo.size() - inizio;
            qsizetype lunghezza = resto;
            if (resto > larghezza) {
                const qsizetype spazio = paragrafo.mid(inizio, larghezza).lastIndexOf(QLatin1Char(' '));
                if (spazio >= 0)
                    lunghezza = spazio + 1;
            }
            righe << paragrafo.mid(inizio, lunghezza);
            inizio += lunghezza;
        }
    }
    return righe;
}

QString RigheVuote(int n)
{
    QString testo;
    for (int i = 0; i < n; ++i)
        testo += Acapo;
    return testo;
}

void AggiungiBloccoIndirizzo(QString &testo, const FatturaPostel &f)
{
    riga(testo, QStringLiteral("@A"), valore(f.ragioneSociale));
    riga(testo, valore(f.indirizzo));
    riga(testo, localita(f));
}

QString BloccoIndirizzo(const FatturaPostel &f)
{
    QString testo;
    AggiungiBloccoIndirizzo(testo, f);
    return testo;
}

void AggiungiRigheFattura(QString &testo, const FatturaPostel &f)
{
    for (const RigaAddebito &r : f.righe) {
        const int colonna = r.tipoAddebito == 0 ? ColonnaPrestazione : ColonnaAltriAddebiti;
        // The first piece, filled with blanks up to the amount's column, and the amount.
        const auto primo = [&testo, &r, colonna](QStringView pezzo) {
            testo += pezzo;
            if (pezzo.size() < colonna)
                testo.resize(testo.size() + colonna - pezzo.size(), QLatin1Char(' '));
            riga(testo, FormaTotale(r.importo));
        };
        if (r.testo.size() <= LarghezzaRighe && std::none_of(r.testo.cbegin(), r.testo.cend(), spezzaRiga)) {
            if (!r.testo.isEmpty())
                primo(r.testo);
        } else {
            const QStringList pezzi = DividiTesto(r.testo, LarghezzaRighe);
            for (qsizetype i = 0; i < pezzi.size(); ++i) {
                if (i == 0)
                    primo(pezzi[i]);
                else
                    riga(testo, pezzi[i]);
            }
        }
        if (r.richiestaQuantita)
            riga(testo, QStringLiteral("(n. "), Quantita(r.quantita), QStringLiteral(" x Euro "),
                 formatoTotale(centesimi(r.importoUnitario)), QLatin1Char(')'));
    }
}

QString RigheFattura(const FatturaPostel &f)
{
    QString testo;
    AggiungiRigheFattura(testo, f);
    return testo;
}

void AggiungiBloccoTesto(QString &testo, const FatturaPostel &f, const StudioPostel &studio)
{
    riga(testo, QStringLiteral("@T"));
    riga(testo,
         QStringLiteral("Fattura nr. ") + QString::number(f.numero) + QStringLiteral(" del ") + dataLunga(f.data));
    testo += RigheVuote(3);
    AggiungiRigheFattura(testo, f);
    testo += RigheVuote(3);
    if (!f.totaleAltriAddebiti.isZero())
        riga(testo, lineaTotale(QStringLiteral("     Spese: "), f.totaleAltriAddebiti));
    riga(testo, lineaTotale(QStringLiteral("Imponibile: "), f.imponibile));
    riga(testo, lineaTotale(QStringLiteral("    I.V.A.: "), f.iva));
    riga(testo, lineaTotale(QStringLiteral("    Totale: "), f.importo));
    testo += RigheVuote(10);
    // The first three footer lines only when stored; the last always has its line.
    for (size_t i = 0; i < 3; ++i)
        if (studio.piede[i])
            riga(testo, UnaRiga(*studio.piede[i]));
    riga(testo, valore(studio.piede[3]));
}

QString BloccoTesto(const FatturaPostel &f, const StudioPostel &studio)
{
    QString testo;
    AggiungiBloccoTesto(testo, f, studio);
    return testo;
}

namespace {

// What every slip of a batch shares: the account in its two forms, the
// holder's lines and the note lines.
struct ParteComune
{
    QString contoSx, contoDx;
    QString riga9, riga10, riga12, riga13;
    QStringList note;

    explicit ParteComune(const LottoPostel &lotto)
        : contoSx(ContoSinistra(lotto.contoCorrente)), contoDx(ContoDestra(lotto.contoCorrente)),
          note(DividiTesto(lotto.noteBollettino, LarghezzaNote))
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

void aggiungiBollettino(QString &testo, const FatturaPostel &f, const ParteComune &comune)
{
    const QString &contoSx = comune.contoSx;
    const QString &contoDx = comune.contoDx;
    const QString numero = QString::number(f.numero);
    const QString riferimento = QStringLiteral("Rif.fatt.n. ") + numero + QStringLiteral(" del ") + dataBreve(f.data);
    const QString dataDocumento = dataLunga(f.data);
    const QString bollettino = FormaBollettino(f.importo);
    const QString codiceIncasso = UnaRiga(f.codiceIncasso);
    const QString rigaCodice = codiceIncasso + contoDx + FormaRigaCodice(f.importo) + QStringLiteral("896");

    riga(testo, QStringLiteral("!NEW 2;INL 0;TEX 2;INL 5"));
    riga(testo, QStringLiteral("Rif. fatt. nr. "), numero, QStringLiteral(" del "), dataDocumento);
    for (const QString &nota : comune.note)
        riga(testo, nota);
    riga(testo, QString());
    riga(testo, QStringLiteral("!INL 0;TOP"));
    riga(testo, QStringLiteral("@G01"));
    riga(testo, QStringLiteral("!INL 5;TOP;TEX 5;SPA 29"));
    riga(testo, QStringLiteral("@-@?16"), contoSx, QStringLiteral("@?34"), contoSx, QStringLiteral("@+"));
    riga(testo, QStringLiteral("!TOP;SPA 33"));
    riga(testo, comune.riga9);
    riga(testo, comune.riga10);
    riga(testo, QStringLiteral("!SPA -2"));
    riga(testo, comune.riga12);
    riga(testo, comune.riga13);
    riga(testo, QStringLiteral("!TOP;SPA 29"));
    riga(testo, QStringLiteral("@-@?34"), bollettino, QStringLiteral("@?50"), bollettino, QStringLiteral("@+"));
    riga(testo, QStringLiteral("!TOP;SPA 38"));
    riga(testo, QStringLiteral("@>@+@?52"), codiceIncasso, QStringLiteral("@<@-"));
    riga(testo, QStringLiteral("!TEX 4;TOP;SPA 46"));
    riga(testo, QStringLiteral("@?34"), Asterischi, QStringLiteral("@?49"), Asterischi);
    riga(testo, QStringLiteral("!TEX 2;TOP;SPA 32"));
    // Lines 21 to 23: a value never stored drops the separator after it. The
    // province's line end always stays: the directive that follows needs a line
    // of its own.
    testo += QStringLiteral("@?08");
    if (f.ragioneSociale)
        testo += valore(f.ragioneSociale) + Acapo;
    if (f.indirizzo)
        testo += valore(f.indirizzo) + Acapo;
    if (f.cap)
        testo += valore(f.cap) + QuattroSpazi;
    if (f.comune)
        testo += valore(f.comune) + QuattroSpazi;
    riga(testo, valore(f.provincia));
    riga(testo, QStringLiteral("!SPA -3"));
    riga(testo, QStringLiteral("@?94"), valore(f.ragioneSociale));
    riga(testo, QStringLiteral("@?87"), valore(f.indirizzo));
    riga(testo, QStringLiteral("@?87"), valore(f.cap), QuattroSpazi,
         (f.comune ? valore(f.comune) + QuattroSpazi : QString()), valore(f.provincia));
    riga(testo, QStringLiteral("@?87"), riferimento);
    riga(testo, QStringLiteral("@?87"));
    riga(testo, QStringLiteral("@?87"));
    riga(testo, QStringLiteral("!SPA -3"));
    riga(testo, riferimento);
    riga(testo, QStringLiteral("!TEX 5;BOT"));
    riga(testo, QStringLiteral("@+@?51<"), codiceIncasso, QStringLiteral(">@?07"), FormaCampoBollettino(f.importo),
         QStringLiteral(">@?02"), contoDx, QStringLiteral("<@?02896>@-"));
    riga(testo, QStringLiteral("!TEX 4;TOP;INL 144;SPA 64"));
    riga(testo, QStringLiteral("!TEX 98"));
    riga(testo, rigaCodice);
    riga(testo, QStringLiteral("!INL 0;TEX 2;INL 5;TEX 4;TOP;INL 59;SPA 70"));
    riga(testo, QStringLiteral("@<@-@Z99"), rigaCodice, QStringLiteral("@>@+"));
    riga(testo, QStringLiteral("!INL 0"));
}

void aggiungiFattura(QString &testo, const FatturaPostel &f, const LottoPostel &lotto, const ParteComune &comune)
{
    AggiungiBloccoIndirizzo(testo, f);
    AggiungiBloccoTesto(testo, f, lotto.studio);
    aggiungiBollettino(testo, f, comune);
}

} // namespace

void AggiungiBloccoBollettino(QString &testo, const FatturaPostel &f, const LottoPostel &lotto)
{
    aggiungiBollettino(testo, f, ParteComune(lotto));
}

QString BloccoBollettino(const FatturaPostel &f, const LottoPostel &lotto)
{
    QString testo;
    AggiungiBloccoBollettino(testo, f, lotto);
    return testo;
}

void AggiungiBloccoFattura(QString &testo, const FatturaPostel &f, const LottoPostel &lotto)
{
    aggiungiFattura(testo, f, lotto, ParteComune(lotto));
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
    riga(testo, QStringLiteral(":R: "), UnaRiga(lotto.responsabile), QLatin1Char(' '), UnaRiga(lotto.telefono),
         QLatin1Char(' '), UnaRiga(lotto.fax));
    riga(testo, QStringLiteral(":I:"));
    riga(testo, QStringLiteral(":H: TIPOINVIO (P4P)"));
    const QString codicePostel = UnaRiga(lotto.codicePostel);
    riga(testo, QStringLiteral("//C "), UnaRiga(c.codiceLavoro), QStringLiteral("SI"), codicePostel,
         lotto.carattereLotto, QStringLiteral("UN  "), ContoSinistra(lotto.contoCorrente), QLatin1Char(' '),
         UnaRiga(c.tipoBollettino));
    riga(testo, QStringLiteral("//G L 01LET"), codicePostel, UnaRiga(c.codiceLettera));
    riga(testo, QStringLiteral("//G L 02"), UnaRiga(c.moduloBollettino));
    riga(testo, QStringLiteral("//G F 01"), UnaRiga(c.moduloCarta));
    riga(testo, QStringLiteral("@T"));
    return testo;
}

QString Componi(const LottoPostel &lotto)
{
    QString testo = Intestazione(lotto);
    const ParteComune comune(lotto);
    for (const FatturaPostel &f : lotto.fatture)
        aggiungiFattura(testo, f, lotto, comune);
    riga(testo, QStringLiteral("@E"), QString::number(lotto.fatture.size()));
    return testo;
}

namespace {

// The file's bytes, handed to consegna whenever some are ready (and at the end).
void Converti(const LottoPostel &lotto, qsizetype soglia, const std::function<void(QByteArrayView)> &consegna)
{
    Uscita uscita(soglia + 8192);
    uscita.aggiungi(Intestazione(lotto));
    // One text for every invoice in turn: its room is kept from one to the next.
    QString blocco;
    blocco.reserve(4096);
    const ParteComune comune(lotto);
    for (const FatturaPostel &f : lotto.fatture) {
        blocco.truncate(0);
        aggiungiFattura(blocco, f, lotto, comune);
        uscita.aggiungi(blocco);
        if (uscita.usati() >= soglia)
            consegna(uscita.scarica());
    }
    uscita.aggiungi(QStringLiteral("@E") + QString::number(lotto.fatture.size()) + Acapo);
    consegna(uscita.scarica());
}

// The bytes that pass to the file at a time: a large batch is never held whole in memory.
constexpr qsizetype PassoScrittura = 1 << 20;

} // namespace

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
    bool scritto = file.open(QIODevice::WriteOnly);
    if (scritto)
        Converti(lotto, PassoScrittura, [&file, &scritto](QByteArrayView pronti) {
            scritto = scritto && file.write(pronti.data(), pronti.size()) == pronti.size();
        });
    if (!scritto || !file.commit())
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile scrivere il file ") + percorso +
                                            QStringLiteral(": ") + file.errorString());
}

} // namespace FilePostel
