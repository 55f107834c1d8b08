/*
 * Reads the services into plain rows, then lays them out on a print job that also fills a tabular
 * export. StampaElencoPrestazioni joins the two steps and turns exceptions into a message. The
 * layout follows a fixed order: heading, footer and columns are described first, then the job is
 * started, and the rows are written after that. Printed rows and export rows are separate: each
 * has its own cells and its own call that ends the row.
 */
#include "services/StampaElencoPrestazioni.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "platform/cMotoreStampa.h"
#include "shell/Edizione.h"

#include <QWidget>

namespace tg = tqGestioneTabelle;

namespace {

const QString Titolo = QStringLiteral("Elenco Prestazioni");

// A kind other than 0 and 1 gives an empty text, which the export tests to leave the cell out.
QString TipoAddebito(int tipo)
{
    switch (tipo) {
    case 0:
        return QStringLiteral("Prestazione");
    case 1:
        return QStringLiteral("Altri Addebiti");
    default:
        return QString();
    }
}

// The amount as a plain number for the export: decimal comma, no thousands
// separator, only the decimals it has ("1234,5").
QString ImportoEsportato(const Currency &importo)
{
    return importo.testoXml(0).replace(QLatin1Char('.'), QLatin1Char(','));
}

void Intestazione(cMotoreStampa &stampa)
{
    stampa.IniziaIntestazione();
    stampa.Carattere().Size = 7;
    stampa.ScriviTesto(Orologio::Oggi().toString(QStringLiteral("dd/MM/yyyy")), 1, 0, 5);
    stampa.Carattere().Size = 10;
    stampa.ScriviTesto(Edizione::NomeProgramma + QLatin1Char(' ') + Edizione::NomeEdizione + QStringLiteral(" - ") +
                           mDittaInLinea::CodiceAziendaInLinea() + QLatin1Char(' ') +
                           mDittaInLinea::NomeAziendaInLinea(),
                       6, 0, 0);
    stampa.RigaSuccessiva();
    stampa.ScriviTesto(QStringLiteral(" "), 0, 0, 0);
    stampa.Carattere().Size = 12;
    stampa.Carattere().Bold = true;
    stampa.Riquadro(0, 15, 285, 15, 0, 0, 1, 0, 1, 0);
    stampa.ScriviTesto(Titolo, 6, 0, 0);
    stampa.Carattere().Size = 8;
    // The page number is a mark in the text, since the heading is described once, before the job
    // starts.
    stampa.ScriviTesto(QStringLiteral("Pag. [.PAGINA.]"), 2, 0, 285, true);
    stampa.Carattere().Size = 10;
    // Headings with alignment 2 stand at the right edge of their column: the amount's column
    // starts at 155 and is 15 wide, so Importo is at 170; likewise 175 + 10 puts Iva at 185. There
    // are eight headings for nine columns because the two descriptions share one place.
    const struct
    {
        const char *testo;
        int allineamento;
        double x;
    } titoli[] = {{"Sigla", 1, 1},           {"Descrizione", 1, 20},     {"Importo", 2, 170},    {"Iva", 2, 185},
                  {"Tipo Addebito", 1, 190}, {"Raggruppamento", 1, 220}, {"Cod. Conto", 1, 255}, {"Qtà", 1, 278}};
    for (const auto &t : titoli)
        stampa.ScriviTesto(QString::fromUtf8(t.testo), t.allineamento, 10, t.x);
    stampa.Carattere().Size = 8;
    stampa.RigaSuccessiva();
    stampa.ScriviTesto(QStringLiteral(" "), 0, 0, 0);
    stampa.FineIntestazione();
}

} // namespace

QList<RigaElencoPrestazioni> RigheElencoPrestazioni(const std::shared_ptr<tg::Connessione> &connessione,
                                                    const IntervalloPrestazioni &intervallo)
{
    // An inactive range is read as two blank bounds, so the tests below need not look at Attivo
    // again.
    const QString da = intervallo.Attivo ? intervallo.Da.trimmed() : QString();
    const QString a = intervallo.Attivo ? intervallo.A.trimmed() : QString();
    // The grouping's description is that of the first grouping with the
    // service's code, so that a code kept twice does not list a service twice.
    QString sql =
        QStringLiteral("SELECT SiglaProgramma, Descrizione, RigaInFattura, Importo00, CodSiglaIva, TipoAddebito, "
                       "(SELECT Raggruppamenti.Descrizione FROM Raggruppamenti "
                       "WHERE Raggruppamenti.Codice = Programmi.CodRaggruppamento ORDER BY Raggruppamenti.ID LIMIT 1) "
                       "AS DescrizioneRaggruppamento, CodPianoDeiConti, RichiestaQuantita FROM Programmi");
    QVariantList parametri;
    // Both bounds are included and compare as texts: from "A" to "C" takes "ABC" and "C" but not
    // "C1", which sorts after "C".
    if (!da.isEmpty() && !a.isEmpty()) {
        sql += QStringLiteral(" WHERE SiglaProgramma BETWEEN ? AND ?");
        parametri << da << a;
    } else if (!da.isEmpty()) {
        sql += QStringLiteral(" WHERE SiglaProgramma >= ?");
        parametri << da;
    } else if (!a.isEmpty()) {
        sql += QStringLiteral(" WHERE SiglaProgramma <= ?");
        parametri << a;
    }
    // Equal codes must come out next to each other, because the print compares each row with the
    // one before; ID fixes which of them is first.
    sql += QStringLiteral(" ORDER BY SiglaProgramma, ID");

    tg::Recordset rs(connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    QList<RigaElencoPrestazioni> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaElencoPrestazioni r;
        r.sigla = rs[QStringLiteral("SiglaProgramma")].Testo();
        r.descrizione = rs[QStringLiteral("Descrizione")].Testo();
        r.rigaInFattura = rs[QStringLiteral("RigaInFattura")].Testo();
        r.importo = rs[QStringLiteral("Importo00")].Importo();
        r.siglaIva = rs[QStringLiteral("CodSiglaIva")].Testo();
        r.tipoAddebito = int(rs[QStringLiteral("TipoAddebito")].Intero());
        r.raggruppamento = rs[QStringLiteral("DescrizioneRaggruppamento")].Testo();
        r.conto = rs[QStringLiteral("CodPianoDeiConti")].Testo();
        r.richiestaQuantita = rs[QStringLiteral("RichiestaQuantita")].Booleano();
        righe.append(r);
    }
    return righe;
}

bool StampaRigheElencoPrestazioni(QWidget *finestra, const QString &titoloFinestra,
                                  const QList<RigaElencoPrestazioni> &righe)
{
    cMotoreStampa stampa;
    stampa.FormProprietario(finestra);
    stampa.TipoStampa(2);
    stampa.AbilitaEsportazione(true);
    // Caption and company code are joined and normalised first, then cut, so the name keeps at
    // most 52 characters.
    stampa.TitoloDocumento(
        tqGestioneStringhe::NormalizzaTesto(titoloFinestra + mDittaInLinea::CodiceAziendaInLinea(), true).left(52));
    stampa.IniziaDocumento();
    Intestazione(stampa);

    stampa.IniziaPiede();
    // Intestazione ends with bold on, so it is turned off here; the size for the rows is set after
    // the footer is closed.
    stampa.Carattere().Bold = false;
    stampa.Carattere().Size = 9.5;
    stampa.ScriviTesto(QStringLiteral(" "), 0, 0, 0, true);
    stampa.FinePiede();

    stampa.Carattere().Size = 9;
    // Columns 2 and 3 have the same place on paper: both descriptions print in column 2, one under
    // the other. Column 3 still exists so that print and export number their columns alike.
    const struct
    {
        double x, larghezza;
        int allineamento;
    } colonne[] = {{1, 20, 1},   {20, 140, 1}, {20, 140, 1}, {155, 15, 2}, {175, 10, 2},
                   {190, 30, 1}, {220, 40, 1}, {245, 30, 2}, {280, 10, 1}};
    for (int c = 0; c < 9; ++c)
        stampa.DefinisciColonna(c + 1, colonne[c].x, colonne[c].larghezza, colonne[c].allineamento);
    for (int c = 1; c <= 9; ++c)
        stampa.DefinisciColonnaEsportazione(c, 0, 0, c == 4 ? 3 : 0);

    // The number of rows given here is what ImpostaAvanzamento counts up to, from 1. On failure
    // the function leaves before any row is written.
    if (!stampa.IniziaStampa(Titolo, 10, 10, 7, 6, int(righe.size())))
        return false;
    stampa.OpzioneAvvio(true);

    QString siglaPrecedente;
    int numero = 0;
    for (const RigaElencoPrestazioni &r : righe) {
        stampa.ImpostaAvanzamento(++numero);
        // A row with the code of the row before it (the first row: an empty
        // code) prints an empty line; its export row is written in full.
        if (r.sigla != siglaPrecedente) {
            stampa.ScriviTesto(r.sigla, 1, 0, 1);
            // The line break puts the invoice description on a second line of the same cell, which
            // is why column 3 gets no text of its own.
            stampa.ScriviCella(2, r.descrizione + QStringLiteral("\r\n") + r.rigaInFattura);
            stampa.ScriviCella(4, r.importo.formatta(QStringLiteral("#,##0.00")));
            stampa.ScriviCella(5, r.siglaIva);
            stampa.ScriviCella(6, TipoAddebito(r.tipoAddebito));
            stampa.ScriviCella(7, r.raggruppamento);
            stampa.ScriviCella(8, r.conto);
            stampa.ScriviCella(9, r.richiestaQuantita ? QStringLiteral("SI") : QString());
        } else {
            for (int c = 1; c <= 9; ++c)
                stampa.ScriviCella(c, QString());
        }
        // Updated for repeated rows too, so with codes A, A, A, B the print shows A, two empty
        // lines and B, while the export has four full rows.
        siglaPrecedente = r.sigla;
        stampa.RigaSuccessiva();

        // The export's headings go out just before its first row, so an empty list exports no
        // headings.
        if (numero == 1) {
            const char *const titoli[] = {
                "SIGLA",         "Descrizione Operatore", "Descrizione in Fattura", "Importo",           "IVA",
                "Tipo Addebito", "Cod. Raggruppamento",   "Cod. Contabilità",       "Richiesta Quantità"};
            for (int c = 0; c < 9; ++c)
                stampa.ScriviCellaEsportazione(c + 1, QString::fromUtf8(titoli[c]));
            stampa.FineRigaEsportazione();
        }
        stampa.ScriviCellaEsportazione(1, r.sigla);
        stampa.ScriviCellaEsportazione(2, r.descrizione);
        stampa.ScriviCellaEsportazione(3, r.rigaInFattura);
        stampa.ScriviCellaEsportazione(4, ImportoEsportato(r.importo));
        stampa.ScriviCellaEsportazione(5, r.siglaIva);
        // A charge kind other than the two has no cell.
        if (const QString tipo = TipoAddebito(r.tipoAddebito); !tipo.isEmpty())
            stampa.ScriviCellaEsportazione(6, tipo);
        stampa.ScriviCellaEsportazione(7, r.raggruppamento);
        stampa.ScriviCellaEsportazione(8, r.conto);
        stampa.ScriviCellaEsportazione(9, r.richiestaQuantita ? QStringLiteral("SI") : QString());
        stampa.FineRigaEsportazione();
        // Tested after the export row is closed, so an interruption does not leave half a row; the
        // rows already written stay in the job.
        if (stampa.Interrotta())
            break;
    }
    // Also reached after an interruption: true means that the job started, not that every row was
    // laid out.
    stampa.ChiudiStampa();
    return true;
}

void StampaElencoPrestazioni(QWidget *finestra, const IntervalloPrestazioni &intervallo)
{
    // A null window is accepted and gives an empty caption, used for both the document's name and
    // the message.
    const QString titolo = finestra ? finestra->windowTitle() : QString();
    try {
        // The rows are all read before the print job is created, so a failing query goes to the
        // message with no job begun.
        const QList<RigaElencoPrestazioni> righe =
            RigheElencoPrestazioni(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), intervallo);
        (void)StampaRigheElencoPrestazioni(finestra, titolo, righe);
    } catch (const std::exception &e) {
        tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbExclamation, titolo);
    }
}
