/*
 * Prints the charges as a table with a total per customer and a grand total. Stampa reads the rows
 * and stops if there are none; StampaListaAddebiti defines the columns, composes header and
 * footer, starts the job and lets Corpo write the rows. The footer is composed before the amounts
 * are summed, so it holds a placeholder that Corpo replaces as it goes. The helpers share the
 * print object's font, so a weight or size set by one carries over to what is written next.
 */
#include "subscriptions/StampaImportiDaFatturare.h"

#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "platform/cMotoreStampa.h"

#include <QWidget>

namespace tg = tqGestioneTabelle;

namespace StampaImportiDaFatturare {

namespace {

const QString Titolo = QStringLiteral("Lista Addebiti a Clienti");
const QString SegnapostoTotale = QStringLiteral("(.TOTALE1.)");
const QString FormatoImporto = QStringLiteral("#,##0.00");

// Alignment codes of the print job.
enum : int { Spazi = 0, Sinistra = 1, Destra = 2, Centrata = 3, CentroPagina = 6 };

enum : int { ColCliente = 1, ColPrestazione = 2, ColImporto = 3, ColTipo = 4, ColNote = 5 };

// Drives both the column definitions and the headings, so the two stay matched by number. IMPORTO
// spans 240 to 258, TIPO runs from 260 to 270, and NOTE begins there. Piede passes 258 for the
// grand total, the right edge of IMPORTO, so a change to that column has to be repeated there.
const struct
{
    int colonna;
    const char *intestazione;
    double x, larghezza;
    int allineamento;
} Colonne[] = {
    {ColCliente, "CLIENTE", 15, 65, Sinistra}, {ColPrestazione, "PRESTAZIONE", 95, 122, Sinistra},
    {ColImporto, "IMPORTO", 240, 18, Destra},  {ColTipo, "TIPO", 260, 10, Centrata},
    {ColNote, "NOTE", 270, 20, Sinistra},
};

void Regolare(cMotoreStampa &stampa, double dimensione)
{
    stampa.Carattere().Bold = false;
    stampa.Carattere().Size = dimensione;
}

void Grassetto(cMotoreStampa &stampa, double dimensione)
{
    stampa.Carattere().Bold = true;
    stampa.Carattere().Size = dimensione;
}

void Intestazione(cMotoreStampa &stampa, SceltaImportiDaFatturare scelta, const QDate &oggi)
{
    stampa.IniziaIntestazione();
    stampa.RigaSuccessiva();
    Regolare(stampa, 7);
    stampa.ScriviTesto(oggi.toString(QStringLiteral("dd/MM/yyyy")), Sinistra, 0, 15);
    stampa.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), Destra, 0, 285, true);
    stampa.RigaSuccessiva();
    Grassetto(stampa, 15);
    stampa.RigaSuccessiva();
    stampa.ScriviTesto(Titolo, CentroPagina, 10, 0);
    stampa.RigaSuccessiva();
    Regolare(stampa, 10);
    stampa.ScriviTesto(QStringLiteral("(al netto di Iva, Cassa Previdenza, etc.)"), CentroPagina, 0, 0);
    stampa.RigaSuccessiva();
    stampa.ScriviTesto(TestoScelta(scelta), CentroPagina, 0, 0);
    stampa.Carattere().Size = 8;
    stampa.ScriviTesto(QStringLiteral(" "), Sinistra, 25, 15);
    for (const auto &c : Colonne)
        stampa.ScriviCella(c.colonna, QString::fromUtf8(c.intestazione));
    // The rule under the headings.
    stampa.Riquadro(15, 29, 295, 29, 0, 0, 1, 0, 1, 0);
    stampa.RigaSuccessiva();
    stampa.ScriviTesto(QStringLiteral(" "), Spazi, 0, 0);
    stampa.FineIntestazione();
}

void Piede(cMotoreStampa &stampa)
{
    stampa.IniziaPiede();
    Grassetto(stampa, 9);
    stampa.ScriviTesto(QStringLiteral("Totale importi da fatturare"), Sinistra, 0, 180);
    stampa.ScriviTesto(SegnapostoTotale, Destra, 0, 258);
    stampa.FinePiede();
}

// "Totale cliente" with the customer's total, on a line of its own.
void TotaleCliente(cMotoreStampa &stampa, const Currency &totale)
{
    stampa.Carattere().Bold = true;
    stampa.ScriviTesto(QStringLiteral("Totale cliente"), Sinistra, 0, 190);
    stampa.ScriviTesto(totale.formatta(FormatoImporto), Destra, 0, 240, true);
    stampa.Carattere().Bold = false;
}

// Gives an empty text for a customer who is not suspended, so Corpo can write the cell on every
// row.
QString Note(const RigaImportoDaFatturare &r)
{
    if (!r.sospeso)
        return QString();
    return QStringLiteral(" Fatturazione sospesa al ") + r.dataBlocco.toString(QStringLiteral("dd/MM/yyyy"));
}

// The rows, the first on the body's first line under the page header, each
// further one on the line after the previous row (after the lines a wrapped
// cell took): the job's current line is already the next one once a row is
// written, so no line is left empty between rows. A cell's text wraps within
// its column (the note of a suspended customer takes three lines of its
// narrow column) and never runs off the sheet.
void Corpo(cMotoreStampa &stampa, const QList<RigaImportoDaFatturare> &righe)
{
    Currency totaleCliente;
    Currency totaleGenerale;
    int stampate = 0;
    bool clientePrecedente = false;
    qint64 codicePrecedente = 0;
    stampa.Carattere().Bold = false;
    for (const RigaImportoDaFatturare &r : righe) {
        // Checked before the row is written or added, so after a cancel the totals cover exactly
        // the rows printed.
        if (stampa.Interrotta())
            break;
        // The flag, not the code, marks the first row, so a first customer with code 0 still
        // counts as new and no total is printed ahead of it.
        const bool nuovoCliente = !clientePrecedente || r.codRubrica != codicePrecedente;
        if (clientePrecedente && nuovoCliente) {
            // With rows of 100 and 50 for code 12, then 30 for code 40, 150 is printed here on
            // reaching 40 and the sum restarts; 30 is printed after the loop, and the grand total
            // is 180.
            TotaleCliente(stampa, totaleCliente);
            totaleCliente = Currency();
        }
        if (nuovoCliente) {
            clientePrecedente = true;
            codicePrecedente = r.codRubrica;
            stampa.ScriviCella(ColCliente, QString::number(r.codRubrica) + QLatin1Char(' ') + r.ragioneSociale);
        } else {
            stampa.ScriviCella(ColCliente, QString());
        }
        stampa.ScriviCella(ColPrestazione, r.rigaInFattura);
        stampa.ScriviCella(ColImporto, r.importo.formatta(FormatoImporto));
        stampa.ScriviCella(ColTipo, QString::number(r.tipoServizio));
        stampa.ScriviCella(ColNote, Note(r));
        totaleCliente += r.importo;
        totaleGenerale += r.importo;
        stampa.RigaSuccessiva();
        stampa.ImpostaAvanzamento(++stampate);
        // Given again after every row, so wherever the loop stops the last value equals the sum of
        // the rows written.
        stampa.SostituisciSegnaposto(SegnapostoTotale, totaleGenerale.formatta(FormatoImporto));
    }
    // Also after a cancel: the customer in hand gets its total.
    if (clientePrecedente)
        TotaleCliente(stampa, totaleCliente);
}

} // namespace

QString TestoScelta(SceltaImportiDaFatturare scelta)
{
    switch (scelta) {
    case SceltaImportiDaFatturare::ClientiNonSospesi:
        return QStringLiteral("- Solo importi relativi a clienti NON sospesi - ");
    case SceltaImportiDaFatturare::ClientiSospesi:
        return QStringLiteral("- Solo importi relativi a clienti sospesi - ");
    case SceltaImportiDaFatturare::ListaCompleta:
        break;
    }
    return QStringLiteral("- Lista completa - ");
}

// The columns come first because the header already writes its headings into them. Stampata is
// also returned when Corpo stopped early on a cancel.
Esito StampaListaAddebiti(QWidget *proprietario, SceltaImportiDaFatturare scelta,
                          const QList<RigaImportoDaFatturare> &righe, const QDate &oggi)
{
    cMotoreStampa stampa;
    stampa.FormProprietario(proprietario);
    stampa.TipoStampa(2);
    for (const auto &c : Colonne)
        stampa.DefinisciColonna(c.colonna, c.x, c.larghezza, c.allineamento);
    stampa.IniziaDocumento();
    Intestazione(stampa, scelta, oggi);
    Piede(stampa);
    // Piede leaves the font bold. Corpo and TotaleCliente change only the weight, so the size set
    // here holds for the whole body.
    Regolare(stampa, 9);
    // The row count passed here is the total that Corpo's ImpostaAvanzamento counts up to, one
    // step per row. On false the body and ChiudiStampa are both skipped.
    if (!stampa.IniziaStampa(Titolo, -999, 15, 0, 0, int(righe.size())))
        return Esito::NonAvviata;
    Corpo(stampa, righe);
    stampa.ChiudiStampa();
    return Esito::Stampata;
}

// The rows are read before any print object exists, so an empty list or a failed query starts no
// job. The clock is read only here; the printing function takes the date as an argument.
Esito Stampa(QWidget *finestra, SceltaImportiDaFatturare scelta)
{
    const QList<RigaImportoDaFatturare> righe =
        LeggiImportiDaFatturare(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), scelta);
    if (righe.isEmpty())
        return Esito::NessunImporto;
    return StampaListaAddebiti(finestra, scelta, righe, Orologio::Oggi());
}

} // namespace StampaImportiDaFatturare
