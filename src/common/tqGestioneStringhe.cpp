/*
 * Turns values into text and text into comparable, aligned or checked forms. The small character
 * tests at the top work on ASCII only and are shared by the search key, the code alignment and the
 * VAT check, so a change there reaches all three. File look-up runs in an inner function wrapped
 * by one that swallows exceptions. The VAT check compares a number with masks from a constant
 * table, character by character. Some alignment procedures also write to the caller's variable.
 */
#include "common/tqGestioneStringhe.h"

#include "common/DateItaliane.h"
#include "common/Orologio.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace tqGestioneStringhe {

QString Minuscolo(const QString &testo)
{
    // One character outside ASCII sends the whole text to toLower, because the loop below can only
    // shift "A" to "Z".
    for (const QChar c : testo)
        if (c.unicode() >= 0x80)
            return testo.toLower();
    QString r = testo;
    for (QChar &c : r)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return r;
}

namespace {

// Blanks only, as the program's trimming does (tabs and line breaks stay).
QString TogliSpaziEsterni(const QString &t)
{
    qsizetype inizio = 0;
    qsizetype fine = t.size();
    while (inizio < fine && t.at(inizio) == QLatin1Char(' '))
        ++inizio;
    while (fine > inizio && t.at(fine - 1) == QLatin1Char(' '))
        --fine;
    return t.mid(inizio, fine - inizio);
}

QChar PrimoCarattere(const QString &cRiempimento)
{
    return cRiempimento.isEmpty() ? QLatin1Char(' ') : cRiempimento.at(0);
}

bool Cifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool LetteraMaiuscola(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// A Windows-style wildcard ("*", "?") as a regular expression matched without regard to case.
QRegularExpression EspressioneJolly(const QString &modello)
{
    QString re;
    re.reserve(modello.size() * 2 + 4);
    // The anchors make the pattern cover the whole name, so "a*" does not match "ba".
    re += QLatin1Char('^');
    for (QChar c : modello) {
        if (c == QLatin1Char('*'))
            re += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    re += QLatin1Char('$');
    return QRegularExpression(re, QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption);
}

// Splits the path at the last "/", then either tests one exact name or walks the sorted folder and
// returns the first match. Only the last component can hold wildcards; the folder part is taken
// literally.
QString CercaFileInterno(const QString &cPercorso, int nAttributi)
{
    if (cPercorso.isEmpty())
        return QString();
    const bool cartelle = (nAttributi & AttributoCartella) != 0;
    const bool nascosti = (nAttributi & AttributoNascosto) != 0;

    const qsizetype barra = cPercorso.lastIndexOf(QLatin1Char('/'));
    // The slash stays in the folder part, so "/x" searches "/" and not an empty path; without a
    // slash the current folder is searched.
    QString cartella = barra < 0 ? QStringLiteral(".") : cPercorso.left(barra + 1);
    if (cartella.isEmpty())
        cartella = QStringLiteral("/");
    QString nome = cPercorso.mid(barra + 1);

    const QFileInfo infoCartella(cartella);
    if (!infoCartella.exists() || !infoCartella.isDir())
        return QString();

    const bool jolly = nome.isEmpty() || nome.contains(QLatin1Char('*')) || nome.contains(QLatin1Char('?'));
    // An exact name needs no listing. It comes back as the caller wrote it, and the test for a
    // leading "." further down does not apply to it.
    if (!jolly) {
        const QFileInfo info(QDir(cartella).filePath(nome));
        if (!info.exists())
            return QString();
        if (info.isDir() && !cartelle)
            return QString();
        if (!info.isDir() && !info.isFile())
            return QString();
        return nome;
    }

    // A folder alone, or "*.*", lists everything.
    if (nome.isEmpty() || nome == QLatin1String("*.*"))
        nome = QStringLiteral("*");
    const QRegularExpression re = EspressioneJolly(nome);

    if (cartelle) {
        for (const auto &punto : {QStringLiteral("."), QStringLiteral("..")})
            if (re.match(punto).hasMatch())
                return punto;
    }

    // Hidden and system entries are requested here and filtered in the loop. Sorting by name
    // without regard to case decides which of several matches is the first.
    QDir dir(cartella);
    const QFileInfoList voci = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &voce : voci) {
        const QString n = voce.fileName();
        if (!nascosti && n.startsWith(QLatin1Char('.')))
            continue;
        // Folders need AttributoCartella; whatever is neither folder nor regular file, such as a
        // broken link, is passed over.
        if (voce.isDir()) {
            if (!cartelle)
                continue;
        } else if (!voce.isFile()) {
            continue;
        }
        if (re.match(n).hasMatch())
            return n;
    }
    return QString();
}

// Text of a Currency without thousands separator and without trailing zeros: "1234,5".
QString TestoImporto(Currency c)
{
    const qint64 v = c.grezzo();
    const bool negativo = v < 0;
    // Adding 1 before the sign change and again after it keeps the smallest qint64 in range;
    // negating it directly would overflow.
    const quint64 a = negativo ? quint64(-(v + 1)) + 1 : quint64(v);
    QString t = QString::number(a / quint64(Currency::Scala));
    // Padding to four digits keeps the leading zeros of the fraction: 50 becomes "0050", then
    // "005" once the trailing zero goes. A fraction of zero ends up empty and gets no comma.
    QString dec = QStringLiteral("%1").arg(a % quint64(Currency::Scala), 4, 10, QLatin1Char('0'));
    while (dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    if (!dec.isEmpty())
        t += QLatin1Char(',') + dec;
    return negativo ? QLatin1Char('-') + t : t;
}

// In a mask "9" stands for a digit, "A" for a capital letter and "X" for either. Any other
// character stands for itself, like the "U" of AT or the "B" of NL.
struct MaschereStato
{
    const char *stato;
    const char *maschere[3];
};

// Shapes of the VAT numbers of the EU countries (and San Marino); missing
// alternatives repeat the first one.
const MaschereStato TabellaMaschere[] = {
    {"AT", {"U99999999", nullptr, nullptr}},
    {"BE", {"0999999999", nullptr, nullptr}},
    {"BG", {"999999999", "9999999999", nullptr}},
    {"CY", {"99999999A", nullptr, nullptr}},
    {"HR", {"99999999999", nullptr, nullptr}},
    {"DK", {"99999999", nullptr, nullptr}},
    {"EE", {"999999999", nullptr, nullptr}},
    {"FI", {"99999999", nullptr, nullptr}},
    {"FR", {"XX999999999", nullptr, nullptr}},
    {"DE", {"999999999", nullptr, nullptr}},
    {"GB", {"999999999", "999999999999", "GD999"}},
    {"EL", {"999999999", nullptr, nullptr}},
    {"IE", {"9X99999A", nullptr, nullptr}},
    {"IT", {"99999999999", nullptr, nullptr}},
    {"LV", {"99999999999", nullptr, nullptr}},
    {"LT", {"999999999", "999999999999", nullptr}},
    {"LU", {"99999999", nullptr, nullptr}},
    {"MT", {"99999999", nullptr, nullptr}},
    {"NL", {"999999999B99", nullptr, nullptr}},
    {"PL", {"9999999999", nullptr, nullptr}},
    {"PT", {"999999999", nullptr, nullptr}},
    {"CZ", {"99999999", "999999999", "9999999999"}},
    {"RO", {"9999999999", nullptr, nullptr}},
    {"SK", {"9999999999", nullptr, nullptr}},
    {"SI", {"99999999", nullptr, nullptr}},
    {"ES", {"X9999999X", nullptr, nullptr}},
    {"SE", {"999999999999", nullptr, nullptr}},
    {"HU", {"99999999", nullptr, nullptr}},
    {"SM", {"99999", nullptr, nullptr}},
};

// The position arrives counted from 1 and already shifted for the prefix. Each text ends with a
// semicolon because the caller strings several together.
QString ErrorePosizione(int posizione, QChar carattereMaschera)
{
    QString t = QStringLiteral("Posizione ") + QString::number(posizione);
    if (carattereMaschera == QLatin1Char('9'))
        t += QStringLiteral(": previsto numero;");
    else if (carattereMaschera == QLatin1Char('A'))
        t += QStringLiteral(": previsto carattere alfabetico; ");
    else if (carattereMaschera == QLatin1Char('X'))
        t += QStringLiteral(": previsti numeri o lettere; ");
    else
        t += QStringLiteral(": carattere previsto: '") + carattereMaschera + QStringLiteral("';");
    return t;
}

bool CarattereConforme(QChar c, QChar carattereMaschera)
{
    if (carattereMaschera == QLatin1Char('9'))
        return Cifra(c);
    if (carattereMaschera == QLatin1Char('A'))
        return LetteraMaiuscola(c);
    if (carattereMaschera == QLatin1Char('X'))
        return Cifra(c) || LetteraMaiuscola(c);
    return c == carattereMaschera;
}

} // namespace

// With blanks kept, " d'Este 2 " gives "DESTE 2"; with lTogliSpazi it gives "DESTE2".
QString NormalizzaTesto(const QString &cTesto, bool lTogliSpazi)
{
    const QString t = TogliSpaziEsterni(cTesto);
    QString r;
    r.reserve(t.size());
    for (QChar c : t) {
        // Letters are upper-cased in the ASCII range only: every other letter is dropped anyway.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
        if (LetteraMaiuscola(c) || Cifra(c) || (!lTogliSpazi && c == QLatin1Char(' ')))
            r += c;
    }
    return r;
}

QString AllineaADestra(const QString &cTesto, int nLunghezza, const QString &cRiempimento)
{
    if (nLunghezza <= 0)
        return QString();
    // With length 3 and fill "0", "5" becomes "0005" and then "005", while "12345" is cut to
    // "345".
    const QString t = QString(nLunghezza, PrimoCarattere(cRiempimento)) + cTesto;
    return t.right(nLunghezza);
}

QString AllineaASinistra(QVariant &vValore, int nLunghezza, const QString &cRiempimento)
{
    const QString testo = TestoDaValore(vValore);
    // The caller receives the full text, neither padded nor cut, even when the length is 0 or
    // less: 12 with length 4 and fill "0" returns "1200" and leaves "12" in the variable.
    vValore = testo;
    if (nLunghezza <= 0)
        return QString();
    return (testo + QString(nLunghezza, PrimoCarattere(cRiempimento))).left(nLunghezza);
}

QString AllineaCodice(QString &cCodice, int nLunghezza)
{
    cCodice = TogliSpaziEsterni(cCodice.toUpper());
    // Needed before the digit test: SoloCifre is true for an empty text, which would otherwise
    // come back as a run of blanks.
    if (cCodice.isEmpty())
        return QString();
    // "12" with length 5 returns three blanks and "12", while cCodice keeps the bare "12". A code
    // with any other character is neither padded nor cut.
    if (SoloCifre(cCodice))
        return AllineaADestra(cCodice, nLunghezza, QStringLiteral(" "));
    return cCodice;
}

bool SoloCifre(const QString &cTesto)
{
    for (QChar c : cTesto)
        if (!Cifra(c))
            return false;
    return true;
}

// Reads without a bounds check, so da + quante must not pass the end. Keep quante at nine or less,
// the digits an int holds for certain.
int Cifre(QStringView testo, qsizetype da, qsizetype quante)
{
    int n = 0;
    for (qsizetype i = da; i < da + quante; ++i) {
        const char16_t c = testo[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

int CifreIniziali(const QString &cTesto)
{
    int n = 0;
    for (QChar c : cTesto.trimmed()) {
        if (!Cifra(c))
            break;
        n = n * 10 + (c.unicode() - '0');
        // Stops long before an int could overflow: "1234567" gives 123456.
        if (n > 100000)
            break;
    }
    return n;
}

Currency ConvertiImporto(const QString &cTesto)
{
    // An unreadable text and a written zero give the same result; a caller that must tell them
    // apart has to ask Currency::daTesto itself.
    if (const auto c = Currency::daTesto(cTesto))
        return *c;
    return Currency();
}

QString CercaFile(const QString &cPercorso, int nAttributi)
{
    // A failure inside the search gives the same answer as no match.
    try {
        return CercaFileInterno(cPercorso, nAttributi);
    } catch (...) {
        return QString();
    }
}

// Finds the country's masks, picks the one with the length of the number and collects a message
// for every character that does not fit. An empty result means the number is accepted, so the
// prefix of the final message is added only at the end. The country code is compared exactly, in
// capitals.
QString VerificaPartitaIvaUE(const QString &cCodiceStato, const QString &cPartitaIva, bool lContaPrefisso)
{
    const MaschereStato *stato = nullptr;
    for (const auto &m : TabellaMaschere)
        if (cCodiceStato == QLatin1String(m.stato)) {
            stato = &m;
            break;
        }
    if (!stato)
        return QStringLiteral("Codice Stato non valido!");

    // Filling the gaps with the first mask lets the loops below run over three entries without
    // testing for null.
    QString maschere[3];
    for (int i = 0; i < 3; ++i)
        maschere[i] = QLatin1String(stato->maschere[i] ? stato->maschere[i] : stato->maschere[0]);
    const qsizetype lunghezza = cPartitaIva.size();
    // Romania: any number of 2 to 10 digits.
    if (cCodiceStato == QLatin1String("RO") && lunghezza >= 2 && lunghezza <= 10)
        for (auto &m : maschere)
            m = m.left(lunghezza);
    const int spostamento = lContaPrefisso ? 2 : 0;

    QString risultato;
    const QString *maschera = nullptr;
    // Only the first mask of the right length is tried, so the alternatives of one country must
    // differ in length.
    for (const auto &m : maschere)
        if (m.size() == lunghezza) {
            maschera = &m;
            break;
        }
    if (!maschera) {
        risultato = QStringLiteral("Lunghezza errata. (Lunghezza prevista: ");
        if (lContaPrefisso)
            risultato += QStringLiteral("2 + ");
        // The length named is that of the third entry: 10 for CZ, but 9 for BG, where it repeats
        // the first.
        risultato += QString::number(maschere[2].size()) + QStringLiteral(") ");
    } else {
        for (qsizetype i = 0; i < lunghezza; ++i)
            if (!CarattereConforme(cPartitaIva.at(i), maschera->at(i)))
                risultato += ErrorePosizione(int(i) + 1 + spostamento, maschera->at(i));
    }

    // United Kingdom: five-character numbers of government departments and health authorities.
    if (cCodiceStato == QLatin1String("GB") && !risultato.isEmpty() && lunghezza == 5) {
        const QString inizio = cPartitaIva.left(2);
        if (inizio != QLatin1String("HA") && inizio != QLatin1String("GD")) {
            risultato = QStringLiteral("Il codice deve iniziare con 'HA' o 'GD'");
        } else {
            risultato.clear();
            for (qsizetype i = 2; i < 5; ++i)
                if (!Cifra(cPartitaIva.at(i)))
                    risultato += ErrorePosizione(int(i) + 1 + spostamento, QLatin1Char('9'));
        }
    }

    if (risultato.isEmpty())
        return QString();
    return QStringLiteral("Partita iva errata: ") + risultato;
}

QString CondizioneDelegaValida()
{
    // Dates written as yyyy-mm-dd sort as text in date order, so plain comparisons are enough. The
    // single arg call fills both "%1" markers with the same day.
    const QString oggi = DateItaliane::DataIso(Orologio::Oggi());
    return QStringLiteral("((DataDelega IS NOT NULL AND DataDelega<='%1') AND "
                          "(ScadenzaDelega IS NOT NULL AND ScadenzaDelega>='%1'))")
        .arg(oggi);
}

QString TestoDaValore(const QVariant &vValore)
{
    if (!vValore.isValid() || vValore.isNull())
        return QString();
    // Tested before the switch because the id of a custom type is not a constant and cannot be a
    // case label.
    if (vValore.metaType() == QMetaType::fromType<Currency>())
        return TestoImporto(vValore.value<Currency>());
    switch (vValore.metaType().id()) {
    case QMetaType::Bool:
        return vValore.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale italiano(QLocale::Italian);
        italiano.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written "0,3".
        return italiano.toString(vValore.toDouble(), 'g', 15);
    }
    case QMetaType::QDate:
        return DateItaliane::FormatoData(vValore.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = vValore.toDateTime();
        if (dt.time() == QTime(0, 0))
            return DateItaliane::FormatoData(dt.date());
        return DateItaliane::FormatoDataOra(dt);
    }
    case QMetaType::QTime:
        return DateItaliane::FormatoOra(vValore.toTime());
    default:
        return vValore.toString();
    }
}

} // namespace tqGestioneStringhe
