/*
 * Prints the customer ledger through cMotoreStampa. Header and footer are laid down once, before
 * the job starts, with placeholders for what changes from customer to customer; Stampa then
 * replaces them while it writes the rows. The helpers share the state of the job: the current
 * font, column 1 and the placeholders, whose texts must be spelled the same where they are written
 * and where they are replaced.
 */
#include "collections/StampaPartitario.h"

#include "platform/cMotoreStampa.h"

namespace StampaPartitario {

namespace {

const QString FormatoImporto = QStringLiteral("#,##0.00");

// Alignment codes of the print job.
enum : int { Spazi = 0, Sinistra = 1, Destra = 2, MargineSinistro = 4, MargineDestro = 5, CentroPagina = 6 };

// The right edges of the three amounts, in mm.
constexpr double XImporto = 140;
constexpr double XIncassato = 170;
constexpr double XResiduo = 195;

void Carattere(cMotoreStampa &job, double dimensione, bool grassetto)
{
    job.Carattere().Name = QStringLiteral("Arial");
    job.Carattere().Size = dimensione;
    job.Carattere().Bold = grassetto;
}

// Recorded once for the whole run, so the date is fixed text, while name, address and tax data are
// placeholders that InizioCliente replaces. [.PAGINA.] is not replaced here and is left to the
// print engine.
void Intestazione(cMotoreStampa &job, const QDate &oggi)
{
    job.IniziaIntestazione();
    Carattere(job, 8, false);
    job.ScriviTesto(oggi.toString(QStringLiteral("dd/MM/yyyy")), MargineSinistro, 0, 0, false);
    job.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), MargineDestro, 0, 0, true);
    Carattere(job, 16, false);
    job.ScriviTesto(QStringLiteral("Partitario"), CentroPagina, 0, 0, false);
    job.ScriviTesto(QStringLiteral(" "), Spazi, 0, 0, true);
    Carattere(job, 14, true);
    job.ScriviTesto(QStringLiteral("(.RAGIONESOCIALE.)"), CentroPagina, 0, 0, true);
    Carattere(job, 10, false);
    job.ScriviTesto(QStringLiteral("(.INDIRIZZO.)"), CentroPagina, 0, 0, true);
    job.ScriviTesto(QStringLiteral("(.CODICEFISCALE.)"), CentroPagina, 0, 0, true);
    job.ScriviTesto(QStringLiteral(" "), Spazi, 0, 0, false);
    job.RigaSuccessiva();
    Carattere(job, 12, true);
    job.ScriviTesto(QStringLiteral("Descrizione"), Sinistra, 0, 1, false);
    job.ScriviTesto(QStringLiteral("Importo"), Destra, 0, XImporto, false);
    job.ScriviTesto(QStringLiteral("Incassato"), Destra, 0, XIncassato, false);
    job.ScriviTesto(QStringLiteral("Residuo"), Destra, 0, XResiduo, true);
    Carattere(job, 8, false);
    job.ScriviTesto(QStringLiteral(" "), Spazi, 0, 0, false);
    job.RigaSuccessiva();
    job.FineIntestazione();
}

// Placeholders, because the footer is laid down before the first amount is read. (.DARE.) stands
// under the collected amounts and (.AVERE.) under the residuals: the pairing with the sums in
// Stampa goes by column, not by the words.
void Piede(cMotoreStampa &job)
{
    job.IniziaPiede();
    Carattere(job, 10, true);
    job.ScriviTesto(QStringLiteral("TOTALE"), Destra, 5, 110, false);
    job.ScriviTesto(QStringLiteral("(.IMPORTO.)"), Destra, 0, XImporto, false);
    job.ScriviTesto(QStringLiteral("(.DARE.)"), Destra, 0, XIncassato, false);
    job.ScriviTesto(QStringLiteral("(.AVERE.)"), Destra, 0, XResiduo, true);
    job.Carattere().Bold = false;
    job.FinePiede();
    job.Carattere().Size = 10;
}

// The header of the customer's pages, and its totals starting from 0.
void InizioCliente(cMotoreStampa &job, const ClientePartitario &c)
{
    job.FineDocumento();
    job.SostituisciSegnaposto(QStringLiteral("(.RAGIONESOCIALE.)"), c.Intestazione());
    job.SostituisciSegnaposto(QStringLiteral("(.INDIRIZZO.)"), c.Indirizzo());
    job.SostituisciSegnaposto(QStringLiteral("(.CODICEFISCALE.)"), c.DatiFiscali());
}

// The description is a cell of column 1, which Stampa must have defined; the amounts are placed by
// their right edge. The font is set for each row, so a row does not depend on what the layout
// before it left behind.
void Documento(cMotoreStampa &job, const DocumentoPartitario &d)
{
    Carattere(job, 10, false);
    job.ScriviCella(1, d.Descrizione(), false);
    job.ScriviTesto(d.importo.formatta(FormatoImporto), Destra, 0, XImporto, false);
    job.ScriviTesto(d.incassato.formatta(FormatoImporto), Destra, 0, XIncassato, false);
    job.ScriviTesto(d.Residuo().formatta(FormatoImporto), Destra, 0, XResiduo, false);
    job.RigaSuccessiva();
}

// Customers with 3 and 2 documents give 5, which matches the steps of one that Stampa makes in the
// progress for each document.
int Conteggio(const QList<ClientePartitario> &clienti)
{
    int n = 0;
    for (const ClientePartitario &c : clienti)
        n += int(c.documenti.size());
    return n;
}

} // namespace

QString Euro(const Currency &importo)
{
    return QStringLiteral("€ ") + importo.formatta(FormatoImporto);
}

Esito Stampa(QWidget *proprietario, const QList<ClientePartitario> &clienti, const QDate &oggi)
{
    cMotoreStampa job;
    job.FormProprietario(proprietario);
    job.TipoStampa(1);
    job.DefinisciColonna(1, 1, 120, Sinistra);
    job.IniziaDocumento();
    Intestazione(job, oggi);
    Piede(job);
    if (!job.IniziaStampa(QStringLiteral("Partitario"), 10, 10, 10, 5, Conteggio(clienti)))
        return Esito::NonAvviata;
    job.OpzioneAvvio(false);

    bool interrotta = false;
    for (const ClientePartitario &c : clienti) {
        InizioCliente(job, c);
        Currency importo, incassato, residuo;
        for (const DocumentoPartitario &d : c.documenti) {
            job.ImpostaAvanzamento(job.LeggiAvanzamento() + 1);
            Documento(job, d);
            importo += d.importo;
            incassato += d.incassato;
            residuo += d.Residuo();
            // Replaced after each row, so the footer holds the sums up to the row just written:
            // amounts of 100 and 50 leave "€ 150,00" after the second.
            job.SostituisciSegnaposto(QStringLiteral("(.IMPORTO.)"), Euro(importo));
            job.SostituisciSegnaposto(QStringLiteral("(.DARE.)"), Euro(incassato));
            job.SostituisciSegnaposto(QStringLiteral("(.AVERE.)"), Euro(residuo));
            // Tested after the row is written and summed. The flag leaves both loops, but the
            // customer's document and the job are still closed on the way out.
            if (job.Interrotta()) {
                interrotta = true;
                break;
            }
        }
        job.FineDocumento();
        if (interrotta)
            break;
    }
    job.ChiudiStampa();
    return Esito::Stampata;
}

} // namespace StampaPartitario
