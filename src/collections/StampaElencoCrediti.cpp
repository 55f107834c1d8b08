/*
 * Prints the customers' balances and feeds an export of the same data. Stampa sets up the job, its
 * columns, the page header and the footer, starts it, and only then lets Corpo write the customers
 * one by one. The footer is written before a total exists, so it holds a placeholder that Corpo
 * replaces as the balances add up. RigaCliente and Dettaglio only build texts and touch no print
 * job; Corpo uses Dettaglio's result both for the page and for the export.
 */
#include "collections/StampaElencoCrediti.h"

#include "platform/cMotoreStampa.h"

namespace StampaElencoCrediti {

namespace {

using namespace ElencoPeriodo;

// Alignment codes of the print job.
enum : int { Sinistra = 1, Destra = 2, CentroPagina = 6 };
// Export kinds of the job.
enum : int { EsportaTesto = 0, EsportaImporto = 3, EsportaNumero = 5 };

// Piede writes this mark and Corpo replaces it, so both must use the same text.
const QString Totale = QStringLiteral("(.TOTALE1.)");
// Dettaglio ends its lines with this, and Corpo cuts it off the end or replaces it.
const QString FineRiga = QStringLiteral("\r\n");

// A whole number as the system writes it with its sign's place: " 7", "-7".
QString ConSegno(qint64 n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

void Carattere(cMotoreStampa &stampa, double dimensione, bool grassetto)
{
    stampa.Carattere().Size = dimensione;
    stampa.Carattere().Bold = grassetto;
}

void Intestazione(cMotoreStampa &stampa, const IntestazioneElencoCrediti &i)
{
    stampa.IniziaIntestazione();
    Carattere(stampa, 7, false);
    stampa.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), Destra, 5, 190, true);
    stampa.Carattere().Size = 15;
    stampa.ScriviTesto(QStringLiteral("Elenco Crediti al ") + Data(i.oggi), CentroPagina, 10, 0, true);
    Carattere(stampa, 10, false);
    stampa.ScriviTesto(QStringLiteral("(dal ") + i.dal + QStringLiteral(" al ") + i.al + QLatin1Char(')'), CentroPagina,
                       0, 0, true);
    stampa.ScriviTesto(QStringLiteral(" "), Sinistra, 30, 5);
    stampa.ScriviCella(1, QStringLiteral("Cliente"));
    stampa.ScriviCella(3, QStringLiteral("Saldo"));
    stampa.RigaSuccessiva();
    stampa.Riquadro(4, 34, 190, 34, 0, 0, 1, 0, 1, 0);
    stampa.FineIntestazione();
}

void Piede(cMotoreStampa &stampa)
{
    stampa.IniziaPiede();
    Carattere(stampa, 8, true);
    stampa.ScriviTesto(QStringLiteral("Totale Euro"), Sinistra, 0, 140);
    stampa.ScriviTesto(Totale, Destra, 0, 180);
    stampa.FinePiede();
    stampa.Carattere().Bold = false;
}

// Writes each customer to the page and to the export in the same pass. A stop takes effect only
// between customers, so the total covers just the customers written.
void Corpo(cMotoreStampa &stampa, const IntestazioneElencoCrediti &i, const QList<ClienteCrediti> &clienti)
{
    QStringList intestazioni{QStringLiteral("Ragione Sociale"), QStringLiteral("Codice"), QStringLiteral("Comune"),
                             QStringLiteral("Telefono"), QStringLiteral("Saldo")};
    // This heading and the last cell of each export row depend on the same flag, so headings and
    // cells stay equal in number.
    if (i.dettaglio)
        intestazioni << QStringLiteral("Dettagli documenti");
    Esportazione esportazione(stampa, intestazioni);
    Currency totale;
    int fatte = 0;
    for (const ClienteCrediti &c : clienti) {
        if (stampa.Interrotta())
            break;
        const Currency saldo = c.Saldo();
        Carattere(stampa, 8, true);
        stampa.ScriviCella(1, RigaCliente(c));
        stampa.ScriviCella(2, QStringLiteral(" "));
        stampa.ScriviTesto(QStringLiteral("Euro "), Sinistra, 0, 150);
        stampa.ScriviCella(3, Importo(saldo));
        stampa.RigaSuccessiva();
        totale += saldo;
        // Balances of 100 and then 50 put first 100 and then 150 in the footer's place.
        stampa.SostituisciSegnaposto(Totale, Importo(totale));
        const QString dettaglio = Dettaglio(c);
        // Documents all collected leave no detail: no empty line for them.
        if (i.dettaglio && !dettaglio.isEmpty()) {
            Carattere(stampa, 8, false);
            stampa.ScriviCella(1, QStringLiteral(" "));
            stampa.ScriviCella(3, QStringLiteral(" "));
            // The text is not empty here, so it ends with a line end; cutting that avoids a blank
            // last line in the cell.
            stampa.ScriviCella(2, dettaglio.chopped(FineRiga.size()));
            stampa.RigaSuccessiva();
        }
        QStringList celle{c.ragioneSociale, QString::number(c.codice), c.comune, c.telefono,
                          ImportoEsportazione(saldo)};
        // An export cell stays on one line, so the line ends become dashes, in a copy because
        // dettaglio is const.
        if (i.dettaglio)
            celle << QString(dettaglio).replace(FineRiga, QStringLiteral(" - "));
        esportazione.Riga(celle);
        // Progress counts documents, matching the total that Stampa passes to IniziaStampa: a
        // customer with 3 documents moves it by 3.
        fatte += int(c.documenti.size());
        stampa.ImpostaAvanzamento(fatte);
    }
}

} // namespace

QString Didascalia()
{
    return QStringLiteral("Elenco Crediti");
}

QString RigaCliente(const ClienteCrediti &c)
{
    QString riga = c.ragioneSociale + QStringLiteral(" (Cod. ") + ConSegno(c.codice) + QStringLiteral(") ");
    if (!c.comune.isEmpty())
        riga += QStringLiteral(" - ") + c.comune;
    if (!c.telefono.isEmpty())
        riga += QStringLiteral(" - Tel. ") + c.telefono;
    if (c.bloccato)
        riga += QStringLiteral(" (*)");
    return riga;
}

// The test is an inequality, so a document collected beyond its amount is listed too: 120
// collected on 100 counts, 100 on 100 does not. The result is empty when no document differs.
QString Dettaglio(const ClienteCrediti &c)
{
    QString testo;
    for (const DocumentoCredito &d : c.documenti)
        if (d.incassato != d.importo)
            testo += QStringLiteral("Documento n° ") + ConSegno(d.numero) + d.coda + QStringLiteral(" del ") +
                     Data(d.data) + QStringLiteral(" di Euro ") + Importo(d.Residuo()) + FineRiga;
    return testo;
}

bool Stampa(QWidget *proprietario, const IntestazioneElencoCrediti &intestazione, const QList<ClienteCrediti> &clienti)
{
    int documenti = 0;
    for (const ClienteCrediti &c : clienti)
        documenti += int(c.documenti.size());
    cMotoreStampa stampa;
    stampa.FormProprietario(proprietario);
    stampa.TipoStampa(1);
    stampa.EsportazioneAttiva(true);
    stampa.TitoloDocumento(TitoloDocumento(Didascalia(), intestazione.codiceAzienda));
    stampa.DefinisciColonna(1, 5, 139, Sinistra);
    stampa.DefinisciColonna(2, 50, 130, Sinistra);
    stampa.DefinisciColonna(3, 130, 50, Destra);
    stampa.IniziaDocumento();
    stampa.Carattere().Name = QStringLiteral("Arial");
    Intestazione(stampa, intestazione);
    Piede(stampa);
    // The types follow the order of the headings in Corpo; export columns are numbered from 1,
    // hence c + 1.
    const int tipi[] = {EsportaTesto, EsportaNumero, EsportaTesto, EsportaNumero, EsportaImporto, EsportaTesto};
    for (int c = 0; c < 6; ++c)
        stampa.DefinisciColonnaEsportazione(c + 1, 0, 0, tipi[c]);
    if (!stampa.IniziaStampa(Didascalia(), 5, 10, 5, 1, documenti))
        return false;
    stampa.Carattere().Size = 8;
    stampa.OpzioneAvvio(false);
    Corpo(stampa, intestazione, clienti);
    stampa.ChiudiStampa();
    return true;
}

} // namespace StampaElencoCrediti
