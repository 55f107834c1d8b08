/*
 * Prints a statistic that the caller has already worked out; the only sum made here is the running
 * total of the rows printed. StampaStatistiche sets up the engine and its two columns, lets
 * Intestazione write header and footer, starts the print and then writes row after row down to the
 * closing totals. Which details appear depends on the lists filled in each row, while the
 * requested detail level picks the subtitle and the spacing. Carattere() hands out a reference, so
 * a size or weight set through it stays in force for the texts that follow until it is set again.
 */
#include "services/StampaStatistiche.h"

#include "common/Orologio.h"
#include "platform/cMotoreStampa.h"

namespace {

const QString Data = QStringLiteral("dd/MM/yyyy");
const QString FormatoImporto = QStringLiteral("#,##0.00");
// A code or a customer that the tables do not have.
const QString DescrizioneIgnota = QString(16, QLatin1Char('?'));
const QString NominativoIgnoto = QString(17, QLatin1Char('?'));

// Alignment codes of ScriviTesto.
enum : int { Segue = 0, Sinistra = 1, Destra = 2, MargineSinistro = 4, MargineDestro = 5, Centro = 6 };

// Code 12 without a name gives "12 - " and seventeen question marks. A name that is present but
// empty stays empty, because only a missing one is replaced.
QString Nominativo(qint64 codice, const std::optional<QString> &ragioneSociale)
{
    return QString::number(codice) + QStringLiteral(" - ") + ragioneSociale.value_or(NominativoIgnoto);
}

// The tail is joined to the number with nothing between, so any separator has to be part of it:
// number 15 with tail "/A" gives "Nr. 15/A".
QString Numero(const MovimentoStatistica &m)
{
    return QStringLiteral("Nr. ") + QString::number(m.numero) + m.coda;
}

QString Del(const MovimentoStatistica &m)
{
    return QStringLiteral("del  ") + m.data.toString(Data);
}

// Called before IniziaStampa. Header texts belong between IniziaIntestazione and FineIntestazione,
// footer ones between IniziaPiede and FinePiede. Each size or weight is set just before the text
// meant to have it.
void Intestazione(cMotoreStampa &stampa, const ParametriStatistiche &parametri, DettaglioStatistiche dettaglio)
{
    CarattereStampa &c = stampa.Carattere();
    stampa.IniziaIntestazione();
    c.Name = QStringLiteral("Arial");
    c.Size = 8;
    c.Bold = false;
    stampa.ScriviTesto(Orologio::Oggi().toString(Data), MargineSinistro, 0, 0, false);
    stampa.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), MargineDestro, 0, 0, true);
    c.Size = 16;
    stampa.ScriviTesto(TitoloStatistiche(parametri), Centro, 0, 0, false);
    stampa.ScriviTesto(QStringLiteral(" "), Segue, 0, 0, true);
    c.Size = 14;
    c.Bold = true;
    stampa.ScriviTesto(SottotitoloStatistiche(parametri.perRaggruppamento, dettaglio), Centro, 0, 0, true);
    c.Bold = false;
    c.Size = 8;
    stampa.ScriviTesto(QStringLiteral(" "), Segue, 0, 0, false);
    stampa.RigaSuccessiva();
    c.Bold = true;
    c.Size = 8;
    c.Bold = false;
    stampa.ScriviTesto(QStringLiteral(" "), Segue, 0, 0, false);
    stampa.RigaSuccessiva();
    stampa.FineIntestazione();
    stampa.IniziaPiede();
    c.Size = 10;
    c.Bold = true;
    c.Bold = false;
    stampa.FinePiede();
    c.Size = 10;
}

} // namespace

QString TitoloStatistiche(const ParametriStatistiche &parametri)
{
    QString titolo = QStringLiteral("Elenco prestazioni erogate dal ") + parametri.dataInizio.toString(Data);
    // An invalid end date stands for a period without an end: the title then stops after the start
    // date.
    if (parametri.dataFine.isValid())
        titolo += QStringLiteral(" al ") + parametri.dataFine.toString(Data);
    return titolo;
}

QString SottotitoloStatistiche(bool perRaggruppamento, DettaglioStatistiche dettaglio)
{
    if (!perRaggruppamento) {
        switch (dettaglio) {
        case DettaglioStatistiche::Movimenti:
            return QStringLiteral("Dettaglio prestazioni");
        case DettaglioStatistiche::Clienti:
            return QStringLiteral("Dettaglio prestazioni per cliente");
        case DettaglioStatistiche::Nessuno:
            break;
        }
        // Reached without grouping and without detail: the subtitle is empty. With grouping the
        // same detail level still gives "Raggruppamenti".
        return QString();
    }
    const QString titolo = QStringLiteral("Raggruppamenti");
    switch (dettaglio) {
    case DettaglioStatistiche::Movimenti:
        return titolo + QStringLiteral(" con dettaglio prestazioni");
    case DettaglioStatistiche::Clienti:
        return titolo + QStringLiteral(" con dettaglio prestazioni per cliente");
    case DettaglioStatistiche::Nessuno:
        break;
    }
    return titolo;
}

bool StampaStatistiche(QWidget *proprietario, const ParametriStatistiche &parametri, DettaglioStatistiche dettaglio,
                       const Statistica &statistica)
{
    cMotoreStampa stampa;
    stampa.FormProprietario(proprietario);
    stampa.TipoStampa(1);
    stampa.DefinisciColonna(1, 70, 90, 1);
    stampa.DefinisciColonna(2, 10, 160, 1);
    stampa.IniziaDocumento();
    Intestazione(stampa, parametri, dettaglio);

    // The header must be complete by now. The number of rows is handed over here, and the loop
    // below advances the progress by one for each of them.
    if (!stampa.IniziaStampa(QStringLiteral("Elenco prestazioni"), 10, 10, 5, 5, int(statistica.righe.size())))
        return false;
    stampa.OpzioneAvvio(false);

    CarattereStampa &c = stampa.Carattere();
    const Currency totalePeriodo = statistica.totalePeriodo;
    // Adds up only the rows reached. With rows of 60 and 40 in a period of 100, a cancel after the
    // first prints a total of 60 and its share of 100.
    Currency somma;
    c.Size = 10;
    for (const RigaStatistica &riga : statistica.righe) {
        stampa.ImpostaAvanzamento(stampa.LeggiAvanzamento() + 1);
        somma += riga.totale;

        c.Bold = true;
        // The progress has just been raised, so a value above 1 means that this is not the first
        // row. The blank line thus separates rows and does not open the list.
        if (dettaglio == DettaglioStatistiche::Movimenti && stampa.LeggiAvanzamento() > 1)
            stampa.ScriviTesto(QStringLiteral(" "), Segue, 0, 0, true);
        // Column 2 carries the heading of a row, column 1 the customer of a detail line. Each line
        // writes both and gives an empty text to the one it does not use.
        stampa.ScriviCella(1, QString());
        stampa.ScriviCella(2, riga.codice + QStringLiteral(" - ") + riga.descrizione.value_or(DescrizioneIgnota));
        stampa.ScriviTesto(riga.totale.formatta(FormatoImporto), Destra, 0, 175, false);
        // No share can be taken of a zero total, which can occur even with rows when their amounts
        // cancel out, as 50 and -50 do.
        if (!totalePeriodo.isZero())
            stampa.ScriviTesto(ArchivioStatistiche::Quota(riga.totale, totalePeriodo), Destra, 0, 195, false);
        c.Bold = false;

        for (const MovimentoStatistica &m : riga.movimenti) {
            stampa.RigaSuccessiva();
            c.Bold = false;
            c.Size = 9;
            stampa.ScriviTesto(Numero(m), Sinistra, 0, 25, false);
            stampa.ScriviTesto(Del(m), Sinistra, 0, 40, false);
            stampa.ScriviCella(1, Nominativo(m.codRubrica, m.ragioneSociale));
            stampa.ScriviCella(2, QString());
            stampa.ScriviTesto(m.importo.formatta(FormatoImporto), Destra, 0, 175, false);
            stampa.RigaSuccessiva();
        }
        // A customer line has its total at 175, like the row above it; the movements under it have
        // their amounts at 157, so they do not mix with the column of totals.
        for (const ClienteStatistica &cliente : riga.clienti) {
            stampa.RigaSuccessiva();
            c.Bold = false;
            c.Size = 9;
            stampa.ScriviCella(1, Nominativo(cliente.codice, cliente.ragioneSociale));
            stampa.ScriviCella(2, QString());
            stampa.ScriviTesto(cliente.totale.formatta(FormatoImporto), Destra, 0, 175, false);
            stampa.RigaSuccessiva();
            for (const MovimentoStatistica &m : cliente.movimenti) {
                c.Italic = true;
                stampa.ScriviTesto(Numero(m), Sinistra, 0, 85, false);
                stampa.ScriviTesto(Del(m), Sinistra, 0, 100, false);
                stampa.ScriviTesto(m.importo.formatta(FormatoImporto), Destra, 0, 157, false);
                // Taken back after each movement, or the next customer and the next row would be
                // in italics too.
                c.Italic = false;
                stampa.RigaSuccessiva();
            }
        }
        stampa.RigaSuccessiva();
        // Tested once the row is finished, so a cancel does not cut a row in half; the break leads
        // on to the totals.
        if (stampa.Interrotta())
            break;
    }

    // Totals, also after a cancel.
    c.Bold = true;
    // The rule and the share at 195 are written only where the rows had a share column as well.
    if (!totalePeriodo.isZero()) {
        stampa.ScriviTesto(QString(12, QLatin1Char('_')), Destra, 0, 175, false);
        stampa.ScriviTesto(QString(8, QLatin1Char('_')), Destra, 0, 195, true);
        stampa.ScriviTesto(ArchivioStatistiche::Quota(somma, totalePeriodo), Destra, 0, 195, false);
    } else {
        stampa.ScriviTesto(QString(12, QLatin1Char('_')), Destra, 0, 175, true);
    }
    stampa.ScriviTesto(QStringLiteral("TOTALE"), Sinistra, 0, 125, false);
    stampa.ScriviTesto(somma.formatta(FormatoImporto), Destra, 0, 175, false);
    stampa.ChiudiStampa();
    // Also true after a cancel, since the print had been started.
    return true;
}
