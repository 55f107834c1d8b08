/*
 * Turns invoices into the header and the cells of a Postel data file, in a Standard layout of
 * fixed columns or a ZOV layout whose line-text columns vary in number. For ZOV the line texts of
 * all the invoices are cut first and ColonneRigheZov takes the longest list. That one number must
 * then go to Intestazioni, ColonneNumeriche and Celle alike, or headers, flags and cells no longer
 * line up. Headers and cells are matched by position only, so a column added to one list needs its
 * cell at the same place in Celle.
 */
#include "postel/FileDatiPostel.h"

#include "postel/FilePostel.h"

#include <algorithm>

namespace FileDatiPostel {

namespace {

// "dd/MM/yyyy", composed digit by digit: a file of ten thousand invoices
// writes four dates a row.
QString data(const QDate &d)
{
    // A missing date becomes an empty cell.
    if (!d.isValid())
        return QString();
    const int anno = d.year();
    // Other years take the slower way, because the buffer below has room for exactly four digits
    // of year.
    if (anno < 1000 || anno > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    // Left uninitialised because all ten places are written: 2 + 1 + 2 + 1 + 4.
    QString testo(10, Qt::Uninitialized);
    QChar *c = testo.data();
    // Fills its places from the right, with leading zeros, then moves c past them: 5 on two places
    // gives "05".
    const auto cifre = [&c](int valore, int quante) {
        for (int k = quante - 1; k >= 0; --k, valore /= 10)
            c[k] = QLatin1Char(char('0' + valore % 10));
        c += quante;
    };
    cifre(d.day(), 2);
    *c++ = QLatin1Char('/');
    cifre(d.month(), 2);
    *c++ = QLatin1Char('/');
    cifre(anno, 4);
    return testo;
}

// "<inizio><number> del <date>", the date given as data() writes it.
QString riferimento(const QString &inizio, const FatturaDati &f, const QString &dataFattura)
{
    return inizio + QString::number(f.numero) + QStringLiteral(" del ") + dataFattura;
}

// A plain number: digits, and a decimal comma only when it has decimals.
QString quantita(Currency q)
{
    const qint64 g = q.grezzo();
    // The sign is set apart because the whole part of -0,5 is 0 and would lose it.
    const qint64 assoluto = g < 0 ? -g : g;
    QString testo = (g < 0 ? QStringLiteral("-") : QString()) + QString::number(assoluto / Currency::Scala);
    // The four padded places go with a Scala of 10000. A raw 10500 leaves 500, padded to "0500"
    // and stripped to "05", hence "1,05"; without the padding it would read "1,5". A raw 30000
    // leaves only zeros and gives "3".
    QString decimali = QStringLiteral("%1").arg(assoluto % Currency::Scala, 4, 10, QLatin1Char('0'));
    while (decimali.endsWith(QLatin1Char('0')))
        decimali.chop(1);
    if (!decimali.isEmpty())
        testo += QLatin1Char(',') + decimali;
    return testo;
}

// In the order in which Celle writes the Standard cells. The RIGA_FAT columns at the end must
// number PezziPerFattura, as Celle adds that many.
const QStringList IntestazioniStandard = {QStringLiteral("DESTINATARIORIGA1"),
                                          QStringLiteral("DESTINATARIORIGA2"),
                                          QStringLiteral("INDIRIZZO"),
                                          QStringLiteral("CAP"),
                                          QStringLiteral("CITTA"),
                                          QStringLiteral("PROVINCIA"),
                                          QStringLiteral("NAZIONE"),
                                          QStringLiteral("XRATAT"),
                                          QStringLiteral("VCAMPOT"),
                                          QStringLiteral("ESEGUITODARIGA1_T"),
                                          QStringLiteral("ESEGUITODARIGA2_T"),
                                          QStringLiteral("ESEGUITODARIGA3_T"),
                                          QStringLiteral("XSCADET"),
                                          QStringLiteral("RIGA5_T"),
                                          QStringLiteral("RIGA6_T"),
                                          QStringLiteral("NUM_FATT"),
                                          QStringLiteral("DATA_FATT"),
                                          QStringLiteral("NUM_CLI"),
                                          QStringLiteral("CF_CLI"),
                                          QStringLiteral("IMPO"),
                                          QStringLiteral("IVA"),
                                          QStringLiteral("RIGA_FAT1"),
                                          QStringLiteral("RIGA_FAT2"),
                                          QStringLiteral("RIGA_FAT3"),
                                          QStringLiteral("RIGA_FAT4"),
                                          QStringLiteral("RIGA_FAT5"),
                                          QStringLiteral("RIGA_FAT6")};

// The ZOV columns before the line texts, and after them.
const QStringList ZovPrima = {QStringLiteral("RIGADESTINATARIO1"),
                              QStringLiteral("RIGADESTINATARIO2"),
                              QStringLiteral("RIGADESTINATARIO3"),
                              QStringLiteral("NOME1"),
                              QStringLiteral("INDIRIZZO"),
                              QStringLiteral("CAP"),
                              QStringLiteral("DEST"),
                              QStringLiteral("PROV"),
                              QStringLiteral("IBAN"),
                              QStringLiteral("VAR01D"),
                              QStringLiteral("VAR01S")};
// The names go on from VAR07A, so more than six line-text columns before them would repeat a name.
const QStringList ZovDopo = {QStringLiteral("VAR07A"),  QStringLiteral("VAR08A"), QStringLiteral("VAR09A"),
                             QStringLiteral("VAR10A"),  QStringLiteral("VAR11A"), QStringLiteral("VAR12A"),
                             QStringLiteral("VCAMPOT"), QStringLiteral("XRATAT"), QStringLiteral("SCADET")};

// The invoice with every stored text on one line: a line break or a tab of a
// name or an address is a blank, so that it neither splits a cell's line nor
// lengthens a cut field.
FatturaDati SuUnaRiga(const FatturaDati &f)
{
    using FilePostel::UnaRiga;
    // Works on a copy; the caller's invoice keeps its line breaks.
    FatturaDati r = f;
    for (QString *t : {&r.titoloCortesia, &r.ragioneSociale, &r.codiceFiscale, &r.indirizzo, &r.cap, &r.comune,
                       &r.provincia, &r.codiceIncasso})
        *t = UnaRiga(*t);
    return r;
}

int righeValide(int righeZov)
{
    // Used for both headers and cells, so an out-of-range count changes them in the same way.
    return std::clamp(righeZov, 0, PezziPerFattura);
}

} // namespace

int LimiteRiga(Tracciato t)
{
    return t == Tracciato::Standard ? 100 : 91;
}

// Cuts only after a blank, never inside a word, and the blank stays at the end of its piece, so
// the pieces joined give the text again. With a limit of 10, "uno due tre quattro" gives "uno due
// ", "tre " and "quattro". An empty text gives no piece.
QStringList SpezzaRigaFattura(const QString &testo, int limite)
{
    QStringList pezzi;
    qsizetype inizio = 0;
    while (inizio < testo.size()) {
        const qsizetype resto = testo.size() - inizio;
        qsizetype lunghezza = resto;
        if (resto > limite) {
            // The search covers the next limite characters only. Taking the blank along makes each
            // cut at least one character long, so the loop advances even when the rest begins with
            // a blank.
            const qsizetype spazio = QStringView(testo).mid(inizio, limite).lastIndexOf(QLatin1Char(' '));
            if (spazio >= 0)
                lunghezza = spazio + 1;
        }
        pezzi << testo.mid(inizio, lunghezza);
        inizio += lunghezza;
    }
    return pezzi;
}

QStringList PezziFattura(const QList<RigaFattura> &righe, int limite)
{
    QStringList pezzi;
    for (const RigaFattura &r : righe) {
        // Line breaks are turned into blanks before the cut, so that they count as places to cut
        // at. A line without text takes up no piece.
        pezzi << SpezzaRigaFattura(FilePostel::UnaRiga(r.testo), limite);
        // Quantity and unit price form a piece of their own after the text, not measured against
        // the limit.
        if (r.richiestaQuantita)
            pezzi << QStringLiteral("(n. ") + quantita(r.quantita) + QStringLiteral(" x Euro ") +
                         r.importoUnitario.arrotondato(2).formatta(QStringLiteral("#,##0.00")) + QLatin1Char(')');
    }
    // Pieces in excess are dropped from the end, so the last lines of a long invoice do not reach
    // the file.
    if (pezzi.size() > PezziPerFattura)
        pezzi.resize(PezziPerFattura);
    return pezzi;
}

QString Importo(Currency c)
{
    // No thousands separator here, unlike the unit price inside the line texts.
    return c.arrotondato(2).formatta(QStringLiteral("0.00"));
}

int ColonneRigheZov(const QList<FatturaDati> &fatture)
{
    qsizetype p = 0;
    // Cuts the lines of every invoice again. A caller that keeps the pieces for Celle can use the
    // overload on them and cut once.
    for (const FatturaDati &f : fatture)
        p = std::max(p, PezziFattura(f.righe, LimiteRiga(Tracciato::Zov)).size());
    return int(p);
}

int ColonneRigheZov(const QList<QStringList> &pezzi)
{
    // Starts from 0: without invoices or lines there are no line-text columns.
    qsizetype p = 0;
    for (const QStringList &l : pezzi)
        p = std::max(p, l.size());
    return int(p);
}

QStringList Intestazioni(Tracciato t, int righeZov)
{
    if (t == Tracciato::Standard)
        return IntestazioniStandard;
    QStringList c = ZovPrima;
    // Numbered from 1 on two digits. A count of 3 gives VAR01A to VAR03A, hence 11 + 3 + 9 = 23
    // columns.
    for (int k = 1; k <= righeValide(righeZov); ++k)
        c << QStringLiteral("VAR%1A").arg(k, 2, 10, QLatin1Char('0'));
    return c + ZovDopo;
}

QList<bool> ColonneNumeriche(Tracciato t, int righeZov)
{
    const QStringList intestazioni = Intestazioni(t, righeZov);
    // Chosen by name because the amounts of the ZOV layout shift with the number of line texts.
    // VAR07A and VAR08A are the taxable amount and the tax there. Invoice number, customer number
    // and postcode are not flagged.
    static const QStringList Numeriche = {QStringLiteral("XRATAT"), QStringLiteral("IMPO"), QStringLiteral("IVA"),
                                          QStringLiteral("VAR07A"), QStringLiteral("VAR08A")};
    QList<bool> numeriche;
    for (const QString &i : intestazioni)
        numeriche << Numeriche.contains(i);
    return numeriche;
}

QStringList Celle(Tracciato t, const FatturaDati &dati, const QString &scadenzaTestuale, const QDate &scadenza,
                  int righeZov)
{
    return Celle(t, dati, PezziFattura(dati.righe, LimiteRiga(t)), scadenzaTestuale, scadenza, righeZov);
}

// The pieces must come from PezziFattura with the limit of the same layout, as they are not cut
// again here. The due date goes in as the text given for Standard and as the date for ZOV; the
// other one is ignored.
QStringList Celle(Tracciato t, const FatturaDati &dati, const QStringList &pezzi, const QString &scadenzaTestuale,
                  const QDate &scadenza, int righeZov)
{
    const FatturaDati f = SuUnaRiga(dati);
    const QString dataFattura = data(f.data);
    // A missing piece gives an empty cell, so that each row has as many cells as the header has
    // columns.
    const auto pezzo = [&pezzi](int k) { return k < pezzi.size() ? pezzi[k] : QString(); };
    if (t == Tracciato::Standard) {
        QStringList c = {f.titoloCortesia,
                         f.ragioneSociale,
                         f.indirizzo,
                         f.cap,
                         f.comune,
                         f.provincia,
                         QStringLiteral("IT"),
                         Importo(f.importo),
                         f.codiceIncasso,
                         f.ragioneSociale,
                         f.indirizzo,
                         f.cap + QLatin1Char(' ') + f.comune + QStringLiteral(" (") + f.provincia + QLatin1Char(')'),
                         FilePostel::UnaRiga(scadenzaTestuale),
                         riferimento(QStringLiteral("Fattura nr. "), f, dataFattura),
                         QString(),
                         QString::number(f.numero),
                         dataFattura,
                         QString::number(f.codRubrica),
                         f.codiceFiscale,
                         Importo(f.imponibile),
                         Importo(f.iva)};
        for (int k = 0; k < PezziPerFattura; ++k)
            c << pezzo(k);
        return c;
    }
    // Each field is cut to its own width, so the same name appears with up to 44 characters in the
    // first cell and 37 in NOME1. The third cell is cut after joining postcode, town and province,
    // so a long town can push the province out.
    QStringList c = {f.ragioneSociale.left(44),
                     f.indirizzo.left(44),
                     (f.cap + QLatin1Char(' ') + f.comune + QLatin1Char(' ') + f.provincia).left(44),
                     f.ragioneSociale.left(37),
                     f.indirizzo.left(44),
                     f.cap,
                     f.comune.left(30),
                     f.provincia,
                     QStringLiteral("S"),
                     riferimento(QStringLiteral("Fattura nr. "), f, dataFattura).left(44),
                     riferimento(QStringLiteral("Fatt. nr. "), f, dataFattura).left(32)};
    // Pieces beyond righeZov are left out, so the count has to be the largest of the whole file
    // and not that of this invoice.
    for (int k = 0; k < righeValide(righeZov); ++k)
        c << pezzo(k);
    // In the order of ZovDopo. The payment code is cut to 16 characters, the same length by which
    // ArchivioIncassoPostel finds the invoice again when the payment comes back.
    c << Importo(f.imponibile) << Importo(f.iva) << QString::number(f.numero) << dataFattura
      << QString::number(f.codRubrica) << f.codiceFiscale << f.codiceIncasso.left(16) << Importo(f.importo)
      << data(scadenza);
    return c;
}

} // namespace FileDatiPostel
