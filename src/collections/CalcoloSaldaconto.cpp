/*
 * Works out how much each row of the customer statement collects, in memory and without touching
 * the database. A tick goes through Ricalcola, which derives the total from the rows; a typed
 * total goes through Distribuisci, which derives the rows from the total. Both leave daIncassare
 * and spuntata in step for ArchivioSaldaconto::Salva. The remaining functions give the amount's
 * limits, one document's balance and the note's text.
 */
#include "collections/CalcoloSaldaconto.h"

#include "collections/ArchivioIncassi.h"
#include "common/DateItaliane.h"

namespace CalcoloSaldaconto {

namespace {

// Places more money (da > 0) on the rows that have room, in their order.
void riempi(std::vector<RigaSaldaconto> &righe, Currency &da, bool soloSpuntate)
{
    for (RigaSaldaconto &r : righe) {
        if (soloSpuntate && !r.spuntata)
            continue;
        const Currency spazio = r.Spazio();
        // A credit note still to settle has room below 0, so this test passes over it as it does
        // over a full row.
        if (da == Currency() || spazio <= Currency())
            continue;
        // With 120.00 to place on rows with room for 100.00 and 50.00, the first takes 100.00 and
        // the second the remaining 20.00. What finds no room stays in da for the caller.
        if (spazio >= da) {
            r.daIncassare += da;
            da = Currency();
        } else {
            r.daIncassare += spazio;
            da -= spazio;
        }
    }
}

// Takes money back (da <= 0) from the rows the test picks, the last first.
template <class Scelta> void togli(std::vector<RigaSaldaconto> &righe, Currency &da, Scelta scelta)
{
    for (auto r = righe.rbegin(); r != righe.rend(); ++r) {
        if (!scelta(*r))
            continue;
        // With da at -50.00 and rows holding 100.00 and 20.00, the last row is emptied and da
        // becomes -30.00; the first then drops to 70.00 and da reaches 0.
        if (r->daIncassare + da <= Currency()) {
            da += r->daIncassare;
            r->daIncassare = Currency();
        } else {
            r->daIncassare += da;
            da = Currency();
        }
    }
}

} // namespace

// Counts all rows, ticked or not: an invoice of 100.00 with 40.00 collected and an open credit
// note of -30.00 give a range from -30.00 to 60.00.
Limiti LimitiImporto(const std::vector<RigaSaldaconto> &righe)
{
    Limiti l;
    for (const RigaSaldaconto &r : righe) {
        if (r.NotaDiCredito())
            l.minimo += r.Residuo();
        else
            l.massimo += r.Residuo();
    }
    return l;
}

Limiti LimitiIncasso(Currency importoDocumento, std::optional<Currency> ampiezza)
{
    const bool notaDiCredito = importoDocumento < Currency();
    // The width is a magnitude, so a credit note's amount is negated: -50.00 without ampiezza
    // gives -50.00 to 0.
    const Currency a = ampiezza.value_or(notaDiCredito ? -importoDocumento : importoDocumento);
    return notaDiCredito ? Limiti{.minimo = -a, .massimo = Currency()} : Limiti{.minimo = Currency(), .massimo = a};
}

Currency Ricalcola(std::vector<RigaSaldaconto> &righe)
{
    Currency somma;
    for (RigaSaldaconto &r : righe) {
        // A partial amount left by Distribuisci is not kept: a ticked row holding 20.00 of 50.00
        // goes back to 50.00.
        r.daIncassare = r.spuntata ? r.Residuo() : Currency();
        somma += r.daIncassare;
    }
    return somma;
}

void Distribuisci(std::vector<RigaSaldaconto> &righe, Currency importo)
{
    // Unticked rows are cleared first, or their old amounts would count in the total subtracted
    // below.
    for (RigaSaldaconto &r : righe)
        if (!r.spuntata)
            r.daIncassare = Currency();
    Currency da = importo - TotaleDaIncassare(righe);
    if (da > Currency()) {
        riempi(righe, da, true);
        riempi(righe, da, false);
    } else {
        // The rows not wholly taken first (the partly taken one and the unticked), then any row with money.
        togli(righe, da, [](const RigaSaldaconto &r) { return r.daIncassare + r.incassato != r.importo; });
        // Takes from fully collected invoices once the partial rows are empty; ticked credit notes
        // hold amounts below 0 and are not picked. Example: rows of 100.00 (full) and 20.00 out of
        // 50.00, new amount 90.00: the first pass empties the second row, this one lowers the
        // first to 90.00.
        togli(righe, da, [](const RigaSaldaconto &r) { return r.daIncassare > Currency(); });
    }
    // A row of amount 0 has nothing to collect, so deriving its tick from daIncassare would always
    // remove it and the document could not be closed by ticking.
    for (RigaSaldaconto &r : righe)
        if (r.importo != Currency())
            r.spuntata = r.daIncassare != Currency();
}

bool QualcunaSpuntata(const std::vector<RigaSaldaconto> &righe)
{
    for (const RigaSaldaconto &r : righe)
        if (r.spuntata)
            return true;
    return false;
}

Currency TotaleDaIncassare(const std::vector<RigaSaldaconto> &righe)
{
    Currency somma;
    for (const RigaSaldaconto &r : righe)
        somma += r.daIncassare;
    return somma;
}

SaldoDocumento Saldo(Currency importoDocumento, const QList<Incasso> &incassi, qint32 idEscluso, Currency importo)
{
    SaldoDocumento s;
    for (const Incasso &i : incassi)
        if (idEscluso == 0 || i.id != idEscluso)
            s.incassato += i.importo;
    s.saldo = importoDocumento - s.incassato;
    s.eccedente =
        (importoDocumento > Currency() && importo > s.saldo) || (importoDocumento < Currency() && importo < s.saldo);
    return s;
}

QString Nota(const RigaSaldaconto &riga, int tipoIncasso)
{
    const QString prefisso =
        riga.NotaDiCredito() ? QStringLiteral("Saldo nota di credito n. ") : QStringLiteral("Incasso fatt. n. ");
    return prefisso + QString::number(riga.numeroDocumento) + QStringLiteral(" del ") +
           DateItaliane::FormatoData(riga.dataDocumento) + ArchivioIncassi::FraseNota(tipoIncasso);
}

} // namespace CalcoloSaldaconto
