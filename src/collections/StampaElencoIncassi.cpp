/*
 * Prints collections as a five-column list and exports them as six columns. Two tables describe
 * the page columns and the export columns; Stampa defines the job from them, writes the header and
 * the footer, starts the job and hands the rows to Corpo. Corpo walks the rows once, opens a group
 * when the day or the customer changes, and sends each row to both the page and the export. The
 * footer's total is a placeholder, replaced after each row.
 */
#include "collections/StampaElencoIncassi.h"

#include "collections/ArchivioIncassi.h"
#include "platform/cMotoreStampa.h"

namespace StampaElencoIncassi {

namespace {

using namespace ElencoPeriodo;

// Alignment codes of the print job.
enum : int { Spazi = 0, Sinistra = 1, Destra = 2, Centrata = 3, CentroPagina = 6 };
// Export kinds of the job.
enum : int { EsportaTesto = 0, EsportaImporto = 3, EsportaData = 4, EsportaNumero = 5 };

// Stampa defines the columns from this table and Intestazione writes the headings from it. Corpo
// addresses the columns by the numbers in colonna, so a number changed here must be changed there
// too.
const struct
{
    int colonna;
    double x, larghezza;
    int allineamento;
    const char *intestazione;
} Colonne[] = {
    {1, 15, 17, Centrata, "DATA"},
    {2, 35, 78, Sinistra, "CLIENTE"},
    {3, 114, 35, Sinistra, "Nr. e data Documento"},
    {4, 149, 43, Sinistra, "Tipo incasso"},
    {5, 182, 23, Destra, "IMPORTO"},
};

// The position in this table gives the export column its number, and Corpo must fill the cells in
// the same order.
const struct
{
    int tipo;
    const char *intestazione;
} ColonneEsportazione[] = {
    {EsportaData, "Data"},           {EsportaTesto, "Cliente"},      {EsportaNumero, "Numero Documento"},
    {EsportaData, "Data Documento"}, {EsportaTesto, "Tipo incasso"}, {EsportaImporto, "Importo"},
};

const QString Totale = QStringLiteral("(.TOTALE1.)");

void Carattere(cMotoreStampa &stampa, double dimensione, bool grassetto)
{
    stampa.Carattere().Size = dimensione;
    stampa.Carattere().Bold = grassetto;
}

void Intestazione(cMotoreStampa &stampa, const IntestazioneElencoIncassi &i)
{
    stampa.IniziaIntestazione();
    stampa.Riquadro(15, 25, 206, 25, 0, 0, 1, 0, 1, 0);
    Carattere(stampa, 7, false);
    stampa.ScriviTesto(Data(i.oggi), Sinistra, 5, 15);
    stampa.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), Destra, 5, 203, true);
    Carattere(stampa, 15, true);
    stampa.ScriviTesto(Titolo(Didascalia(), i.dal, i.al), CentroPagina, 10, 0);
    stampa.RigaSuccessiva();
    Carattere(stampa, 10, false);
    if (!i.tipo.isEmpty()) {
        stampa.ScriviTesto(QStringLiteral(" - Modalità di pagamento: ") + i.tipo + QStringLiteral(" - "), CentroPagina,
                           0, 0);
        stampa.RigaSuccessiva();
    }
    stampa.Carattere().Size = 8;
    stampa.ScriviTesto(QStringLiteral(" "), Destra, 22, 203);
    for (const auto &c : Colonne)
        stampa.ScriviCella(c.colonna, QString::fromUtf8(c.intestazione));
    stampa.ScriviTesto(QStringLiteral(" "), Spazi, 0, 0);
    stampa.RigaSuccessiva();
    stampa.FineIntestazione();
}

void Piede(cMotoreStampa &stampa)
{
    stampa.IniziaPiede();
    Carattere(stampa, 9, true);
    stampa.ScriviTesto(QStringLiteral("Totale incassi"), Sinistra, 0, 155);
    stampa.ScriviTesto(Totale, Destra, 0, 205);
    stampa.FinePiede();
    stampa.Carattere().Size = 9;
}

// Expects the rows sorted by day and customer: each row is compared only with the first row of the
// current group, so a customer returning later in the same day would open a second group.
void Corpo(cMotoreStampa &stampa, const QList<IncassoElenco> &righe)
{
    QStringList intestazioni;
    for (const auto &c : ColonneEsportazione)
        intestazioni << QString::fromUtf8(c.intestazione);
    Esportazione esportazione(stampa, intestazioni);
    Currency totale;
    int fatte = 0;
    // The rows start where the engine puts the body, under the page header.
    stampa.Carattere().Bold = false;
    // Points into righe, which does not change during the loop; null until the first row, which
    // therefore opens a group.
    const IncassoElenco *capo = nullptr;
    for (const IncassoElenco &r : righe) {
        // A group is a day and a customer; the user may stop between groups.
        const bool nuovoGruppo = !capo || capo->dataIncasso != r.dataIncasso || capo->codRubrica != r.codRubrica;
        if (nuovoGruppo) {
            if (stampa.Interrotta())
                break;
            capo = &r;
        }
        // Two rows of one customer on 15 March 2024 print 15/03/24 and the name on the first, and
        // empty cells on the second.
        stampa.ScriviCella(1, nuovoGruppo ? r.dataIncasso.toString(QStringLiteral("dd/MM/yy")) : QString());
        stampa.ScriviCella(2, nuovoGruppo ? r.ragioneSociale : QString());
        stampa.ScriviCella(3, Documento(r));
        stampa.ScriviCella(4, Tipo(r));
        stampa.ScriviCella(5, Importo(r.importo));
        totale += r.importo;
        stampa.RigaSuccessiva();
        stampa.SostituisciSegnaposto(Totale, Importo(totale));
        // The export repeats the date and the customer and keeps the number and the document date
        // apart, so each row can be read or sorted alone.
        esportazione.Riga({Data(r.dataIncasso), r.ragioneSociale, r.numero, Data(r.dataDocumento), Tipo(r),
                           ImportoEsportazione(r.importo)});
        stampa.ImpostaAvanzamento(++fatte);
    }
}

} // namespace

QString Didascalia()
{
    return QStringLiteral("Elenco Incassi");
}

// A collection without its document leaves the column empty, instead of a bare " del ".
QString Documento(const IncassoElenco &r)
{
    if (!r.documento)
        return QString();
    return r.numero + QStringLiteral(" del ") + Data(r.dataDocumento);
}

// The blank is added even when the account is empty.
QString Tipo(const IncassoElenco &r)
{
    return ArchivioIncassi::TestoTipo(r.tipo) + QLatin1Char(' ') + r.conto;
}

bool Stampa(QWidget *proprietario, const IntestazioneElencoIncassi &intestazione, const QList<IncassoElenco> &righe)
{
    cMotoreStampa stampa;
    stampa.FormProprietario(proprietario);
    stampa.TipoStampa(1);
    stampa.EsportazioneAttiva(true);
    stampa.TitoloDocumento(TitoloDocumento(Didascalia(), intestazione.codiceAzienda));
    for (const auto &c : Colonne)
        stampa.DefinisciColonna(c.colonna, c.x, c.larghezza, c.allineamento);
    stampa.IniziaDocumento();
    Intestazione(stampa, intestazione);
    Piede(stampa);
    // Raised before use, so the export columns are numbered from 1.
    int n = 0;
    for (const auto &c : ColonneEsportazione)
        stampa.DefinisciColonnaEsportazione(++n, 0, 0, c.tipo);
    if (!stampa.IniziaStampa(Didascalia(), -999, 15, 0, 0, int(righe.size()) - 1))
        return false;
    Corpo(stampa, righe);
    stampa.ChiudiStampa();
    return true;
}

} // namespace StampaElencoIncassi
