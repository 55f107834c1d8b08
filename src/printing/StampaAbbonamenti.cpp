/*
 * Prints the subscriptions as a table in which the customer is written only on the row where it
 * changes. Stampa describes columns, heading and footer to the print engine first, then starts the
 * job, writes the rows and closes with the number of customers. A group is recognised only by
 * comparing a row's code with the last one printed, so the list must arrive with each customer's
 * rows together; otherwise the same customer is printed and counted again.
 */
#include "printing/StampaAbbonamenti.h"

#include "platform/cMotoreStampa.h"
#include "printing/TestiStampa.h"

namespace StampaAbbonamenti {

namespace {

enum Colonna : int { ColCliente = 1, ColProgramma = 3, ColAvviamento = 4, ColInizio = 5, ColFine = 6 };
// A column added to the enum must be added here too, or RigaVuota will not blank it.
constexpr int Colonne[] = {ColCliente, ColProgramma, ColAvviamento, ColInizio, ColFine};

void RigaVuota(cMotoreStampa &stampa)
{
    // Every cell gets an empty text first, so the row loop can write just the fields that have a
    // value.
    for (int c : Colonne)
        stampa.ScriviCella(c, QString());
}

} // namespace

QString TestoCliente(const AbbonamentoElenco &a)
{
    QString t;
    // Both name and code are needed for this part. The name is cut to 35 characters, and ConSegno
    // leaves a place for the sign, so "Alfa" with code 12 gives "Alfa ( 12) ".
    if (a.ragioneSociale && a.codice)
        t = a.ragioneSociale->left(35) + QStringLiteral(" (") + TestiStampa::ConSegno(*a.codice) + QStringLiteral(") ");
    // Town and telephone are looked at only when there is an address, and each is added on its own
    // if present.
    if (a.sede) {
        if (a.comune)
            t += QStringLiteral(" - ") + *a.comune;
        if (a.telefono)
            t += QStringLiteral(" - Tel. ") + *a.telefono;
    }
    return t;
}

QString DataBreve(const QDate &data)
{
    // The year has two digits: 5 March 2024 becomes "05/03/24".
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString TitoloProgramma(const FiltroAbbonamenti &filtro)
{
    // Without a service code the grouping flag has no effect on the title.
    if (filtro.sigla.isEmpty())
        return QStringLiteral("Elenco completo programmi");
    QString t = QStringLiteral("Programma: ") + filtro.sigla;
    if (filtro.raggruppamento)
        t += QStringLiteral(" (+ tutti i programmi del Raggruppamento di appartenenza)");
    return t;
}

bool Stampa(QWidget *proprietario, const FiltroAbbonamenti &filtro, const QList<AbbonamentoElenco> &elenco)
{
    cMotoreStampa stampa;
    stampa.FormProprietario(proprietario);
    stampa.TipoStampa(2);
    stampa.DefinisciColonna(ColCliente, 5, 118, 1);
    // From this column on, the second and third numbers add up to the next column's second number:
    // 120 + 20 = 140, 140 + 15 = 155. Changing one means adjusting those after it.
    stampa.DefinisciColonna(ColProgramma, 120, 20, 1);
    stampa.DefinisciColonna(ColAvviamento, 140, 15, 1);
    stampa.DefinisciColonna(ColInizio, 155, 15, 1);
    stampa.DefinisciColonna(ColFine, 170, 15, 1);
    stampa.IniziaDocumento();
    stampa.Carattere().Name = QStringLiteral("Arial");

    stampa.IniziaIntestazione();
    stampa.Carattere().Size = 15;
    stampa.ScriviTesto(QStringLiteral("Elenco Abbonamenti al ") + filtro.oggi.toString(QStringLiteral("dd/MM/yyyy")), 6,
                       10, 0, true);
    stampa.Carattere().Bold = false;
    stampa.Carattere().Size = 10;
    if (filtro.soloAttivi)
        stampa.ScriviTesto(QStringLiteral(" - Solo Abbonamenti Attivi - "), 6, 0, 0, true);
    if (filtro.soloFuoriAssistenza)
        stampa.ScriviTesto(QStringLiteral(" - Solo Abbonamenti Fuori Assistenza - "), 6, 0, 0, true);
    stampa.Carattere().Bold = true;
    stampa.ScriviTesto(TitoloProgramma(filtro), 6, 0, 5, true);
    stampa.Carattere().Bold = false;
    stampa.Carattere().Size = 8;
    stampa.ScriviTesto(QStringLiteral(" "), 1, 30, 5, false);
    stampa.ScriviCella(ColCliente, QStringLiteral("Cliente"));
    stampa.ScriviCella(ColProgramma, QStringLiteral("Programma"));
    stampa.ScriviCella(ColAvviamento, QStringLiteral("Avviam"));
    stampa.ScriviCella(ColInizio, QStringLiteral("Inizio"));
    stampa.ScriviCella(ColFine, QStringLiteral("Fine"));
    stampa.RigaSuccessiva();
    stampa.Riquadro(4, 33, 290, 33, 0, 0, 1, 0, 1, 0);
    stampa.RigaSuccessiva();
    stampa.FineIntestazione();

    stampa.IniziaPiede();
    stampa.Carattere().Bold = false;
    stampa.Carattere().Size = 7;
    stampa.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), 2, 0, 290, true);
    stampa.FinePiede();
    stampa.Carattere().Bold = false;

    // The last argument is the number of rows, the total that the progress calls in the loop count
    // up to. If the job does not start, no row is written and ChiudiStampa is not called.
    if (!stampa.IniziaStampa(QStringLiteral("Elenco Abbonamenti"), 5, 5, 1, 1, int(elenco.size())))
        return false;
    stampa.Carattere().Size = 8;
    stampa.OpzioneAvvio(true);

    // clienti counts the changes of customer and gruppo holds the last code printed. Codes 7, 7,
    // none, 7, 9 give two customers, because the row without a code leaves gruppo at 7.
    qint64 clienti = 0;
    qint64 gruppo = 0;
    int righe = 0;
    for (const AbbonamentoElenco &a : elenco) {
        // A stop noticed here leaves only the loop, so the closing lines are still written; the
        // check at the end of the row returns at once.
        if (stampa.Interrotta())
            break;
        RigaVuota(stampa);
        // A new customer group: an empty line, then the customer once. A
        // subscription without a customer stays in the group before it.
        if (a.codice && *a.codice != gruppo) {
            stampa.RigaSuccessiva();
            ++clienti;
            gruppo = *a.codice;
            stampa.ScriviCella(ColCliente, TestoCliente(a));
        }
        if (a.sigla)
            stampa.ScriviCella(ColProgramma, *a.sigla);
        if (a.avviamento.isValid())
            stampa.ScriviCella(ColAvviamento, DataBreve(a.avviamento));
        if (a.inizio.isValid())
            stampa.ScriviCella(ColInizio, DataBreve(a.inizio));
        if (a.fine.isValid())
            stampa.ScriviCella(ColFine, DataBreve(a.fine));
        stampa.RigaSuccessiva();
        // Incremented before the call, so the first row reports 1 and the last reports the size of
        // the list.
        stampa.ImpostaAvanzamento(++righe);
        // Cancelled after a line: the job ends here, without the count.
        if (stampa.Interrotta())
            return stampa.ChiudiStampa();
    }

    stampa.RigaSuccessiva();
    stampa.RigaSuccessiva();
    RigaVuota(stampa);
    stampa.ScriviCella(ColCliente, QStringLiteral(" "), true);
    stampa.ScriviCella(ColCliente, QString(55, QLatin1Char('-')), true);
    // With an empty list the loop is skipped and this line still prints, with a count of 0.
    stampa.ScriviCella(ColCliente, QStringLiteral("Numero Clienti: ") + TestiStampa::ConSegno(clienti), true);
    return stampa.ChiudiStampa();
}

} // namespace StampaAbbonamenti
