/*
 * Reads, saves and deletes single rows of the charge queue for a window, and builds the Italian
 * texts and HTML that window shows. Writing goes through ScritturaAddebiti: Salva and Elimina open
 * a transaction, let the writer apply its rules and commit only at the end, so a refusal thrown on
 * the way skips the commit. The other queries are plain read-only lookups that answer with an
 * empty string or nothing when the row is missing. The connection is the only state kept between
 * calls, so values read earlier must come back in as letto for Salva to notice changes made
 * meanwhile.
 */
#include "subscriptions/ArchivioImportiDaFatturare.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "database/mDittaInLinea.h"

namespace tg = tqGestioneTabelle;

const QString ArchivioImportiDaFatturare::MessaggioFatturato =
    QStringLiteral("L'addebito è stato fatturato da un altro utente dopo la lettura: non può più essere modificato.");
const QString ArchivioImportiDaFatturare::MessaggioEliminato =
    QStringLiteral("L'addebito non esiste più: potrebbe essere stato eliminato da un altro utente.");
// The charge's name is passed as a literal %1, which leaves a placeholder in the finished text for
// Salva to fill with arg.
const QString ArchivioImportiDaFatturare::MessaggioModificatoDaAltri =
    ScritturaAddebiti::MessaggioModificatoDaAltri(QStringLiteral("%1"), QStringLiteral("l'addebito"));
// Bound as a reference, so the other class's string is not read during static initialisation,
// whose order across source files is not fixed.
const QString &ArchivioImportiDaFatturare::MessaggioEliminazioneFatturato =
    ScritturaAddebiti::MessaggioEliminazioneFatturata;

namespace {

const QString Origine = QStringLiteral("ArchivioImportiDaFatturare");
const QString FormatoImporto = QStringLiteral("#,##0.00");

// Being noreturn, it lets the refusing cases of the switch in Salva end without a break.
[[noreturn]] void rifiuta(const QString &messaggio)
{
    throw Errore(ArchivioImportiDaFatturare::Rifiutata, messaggio, Origine);
}

// A Null date becomes an invalid QDate, which HtmlDettaglio tests with isValid to leave the line
// out.
QDate dataCampo(const tg::Campo &c)
{
    return c.IsNull() ? QDate() : c.Data();
}

qint32 intero(const tg::Campo &c)
{
    return c.IsNull() ? 0 : qint32(c.Intero());
}

} // namespace

ArchivioImportiDaFatturare::ArchivioImportiDaFatturare(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<ImportoDaFatturare> ArchivioImportiDaFatturare::Leggi(qint32 id)
{
    // Nothing is written here, so the writer gets an invalid time instead of a creation time.
    return ScritturaAddebiti(m_connessione, QDateTime()).Leggi(id);
}

qint32 ArchivioImportiDaFatturare::Salva(const ImportoDaFatturare &importo, const ImportoDaFatturare &letto,
                                         const QDateTime &adesso)
{
    // The changes are made on a copy, so the caller's charge stays as it was. The invoice link and
    // line order are cleared whatever the caller passed: this path never marks a charge as
    // invoiced.
    ImportoDaFatturare i = importo;
    i.idFatturaEmessa = 0;
    i.ordineRighe = 0;
    RigheRubrica::Addebito &a = i.riga;
    // The card's columns: its line and its period; a save never takes a
    // charge out of its invoice.
    const ScritturaAddebiti::Regole regole{.campi = ScritturaAddebiti::Periodo,
                                           .condizione = ScritturaAddebiti::Condizione::NonFatturata};
    tg::Transazione t(m_connessione);
    ScritturaAddebiti scrittura(m_connessione, adesso);
    // Id 0 means a new charge. Links to a subscription or a pro-forma left over in the card's data
    // are dropped, so the row starts as a manual one.
    if (a.id == 0) {
        a.idAbbonamento = 0;
        a.idProForma = 0;
        a.dataSistema = QDateTime();
        a.id = scrittura.Registra(i, regole);
    } else {
        // The writer compares with letto and reports the outcome. Each outcome other than Scritta
        // throws, which leaves the function before the commit.
        switch (scrittura.Registra(i, letto, regole)) {
        case ScritturaAddebiti::Riscrittura::Scritta:
            break;
        case ScritturaAddebiti::Riscrittura::Eliminata:
            rifiuta(MessaggioEliminato);
        case ScritturaAddebiti::Riscrittura::FuoriCondizione:
            rifiuta(MessaggioFatturato);
        case ScritturaAddebiti::Riscrittura::ModificataDaAltri:
            // The charge is named from letto, the text the user first saw, not from the edited
            // copy.
            rifiuta(MessaggioModificatoDaAltri.arg(ScritturaAddebiti::Nome(letto.riga)));
        }
    }
    t.commit();
    return a.id;
}

QString ArchivioImportiDaFatturare::RifiutoEliminazione(qint32 id)
{
    return ScritturaAddebiti(m_connessione, QDateTime()).RifiutoEliminazione(id);
}

void ArchivioImportiDaFatturare::Elimina(qint32 id)
{
    tg::Transazione t(m_connessione);
    // A refusal by the writer throws from here, so the commit below is not reached.
    ScritturaAddebiti(m_connessione, QDateTime()).Elimina(id);
    t.commit();
}

QString ArchivioImportiDaFatturare::NotaProForma(qint32 idProForma, qint32 idFatturaEmessa)
{
    // The invoice link wins: pro-forma 12 with invoice 30 gives no note, while pro-forma 12 with
    // invoice 0 goes on to the lookup.
    if (idFatturaEmessa != 0 || idProForma <= 0)
        return QString();
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT NumeroDocumento, DataDocumento FROM FattureProForma WHERE ID = ?"),
                     {idProForma}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return QString();
    return QStringLiteral("Importo inserito nella fattura pro-forma n. ") +
           rs[QStringLiteral("NumeroDocumento")].Testo() + QStringLiteral(" del ") +
           DateItaliane::FormatoData(dataCampo(rs[QStringLiteral("DataDocumento")]));
}

QString ArchivioImportiDaFatturare::SiglaEsenzione(qint64 codRubrica, int annoCorrente)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT CodSiglaIvaEsenzione, AnnoEsenzione FROM Rubrica WHERE Codice = ?"),
                     {codRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    // Eof is tested first because without a row there is no field to read. The year column is read
    // as text, so it is compared through the number CifreIniziali takes from it.
    if (rs.Eof() || tqGestioneStringhe::CifreIniziali(rs[QStringLiteral("AnnoEsenzione")].Testo()) != annoCorrente)
        return QString();
    return rs[QStringLiteral("CodSiglaIvaEsenzione")].Testo().trimmed();
}

std::optional<DettaglioAddebito> ArchivioImportiDaFatturare::Dettaglio(qint32 id)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT codRubrica, InizioPeriodo, FinePeriodo, TipoServizio "
                                    "FROM ImportiDaFatturare WHERE ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    DettaglioAddebito d;
    d.inizioPeriodo = dataCampo(rs[QStringLiteral("InizioPeriodo")]);
    d.finePeriodo = dataCampo(rs[QStringLiteral("FinePeriodo")]);
    d.tipoServizio = intero(rs[QStringLiteral("TipoServizio")]);
    // The existence of a RubricaVarie row for the customer's code is the whole test; its contents
    // are not looked at. A Null codRubrica equals nothing in SQL, so it finds no row and the
    // customer counts as not suspended.
    d.clienteSospeso = !m_connessione
                            ->Valore(QStringLiteral("SELECT RubricaVarie.ID FROM RubricaVarie LEFT JOIN Rubrica "
                                                    "ON RubricaVarie.IDRubrica = Rubrica.ID WHERE Rubrica.Codice = ? "
                                                    "LIMIT 1"),
                                     {rs[QStringLiteral("codRubrica")].Value()})
                            .isNull();
    return d;
}

QString ArchivioImportiDaFatturare::HtmlDettaglio(qint32 id)
{
    const std::optional<DettaglioAddebito> d = Dettaglio(id);
    return d ? HtmlDettaglio(*d) : QString();
}

QString ArchivioImportiDaFatturare::HtmlDettaglio(const DettaglioAddebito &d)
{
    // Labels and values fill two cells of the same table row and line up only through their line
    // breaks. A line added to one needs its counterpart in the other; a missing date drops both.
    QString etichette, valori, avviso;
    if (d.inizioPeriodo.isValid()) {
        etichette += QStringLiteral("Inizio periodo:<BR>");
        valori += DateItaliane::FormatoData(d.inizioPeriodo).toHtmlEscaped() + QStringLiteral("<BR>");
    }
    if (d.finePeriodo.isValid()) {
        etichette += QStringLiteral("FinePeriodo:<BR>");
        valori += DateItaliane::FormatoData(d.finePeriodo).toHtmlEscaped() + QStringLiteral("<BR>");
    }
    // The last line of both cells, hence without a break.
    etichette += QStringLiteral("Tipo servizio:");
    valori += ScritturaAddebiti::DescrizioneTipoServizio(d.tipoServizio).toHtmlEscaped();
    if (d.clienteSospeso)
        avviso = QStringLiteral("<font color=\"#FF0000\"><B>ATTENZIONE!!!<BR>Cliente bloccato</B></font>");
    return QStringLiteral("<div align=\"center\">"
                          "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
                          "<tr>"
                          "<td width=\"5%\" class=\"TestoTitolo\"></td>"
                          "<td width=\"50%\" class=\"TestoNormale\"><p>") +
           etichette +
           QStringLiteral("</p></td>"
                          "<td width=\"40%\" class=\"TestoNormale\"><p align=\"left\">") +
           valori +
           QStringLiteral("</p></td>"
                          "<td width=\"5%\" class=\"TestoTitolo\"></td>"
                          "</tr>"
                          "<tr>"
                          "<td width=\"90%\" class=\"TestoNormale\" colspan=\"4\"><p align=\"center\">") +
           avviso + QStringLiteral("</p></td></tr></table></div>");
}

QString ArchivioImportiDaFatturare::TestoContributi(Currency importo, int tipoAddebito, const CasseContributi &c)
{
    // Rounding comes before the zero test, so a contribution of 0,004 becomes 0,00 and is left out
    // instead of being shown as "(0,00)".
    const RigheRubrica::Contributi contributi = RigheRubrica::ContributiCasse(importo, tipoAddebito, c.casse);
    const Currency c1 = contributi.cassa1.arrotondato(2);
    const Currency c2 = contributi.cassa2.arrotondato(2);
    QString testo;
    if (!c1.isZero())
        testo += QStringLiteral("+ ") + c.descrizione1 + QStringLiteral(" (") + c1.formatta(FormatoImporto) +
                 QStringLiteral(") ");
    if (!c2.isZero())
        testo += QStringLiteral("+ ") + c.descrizione2 + QStringLiteral(" (") + c2.formatta(FormatoImporto) +
                 QStringLiteral(") ");
    return testo;
}

CasseContributi ArchivioImportiDaFatturare::CasseAziendaInLinea()
{
    const mDittaInLinea::DatiAziendaInLinea &d = mDittaInLinea::DatiAzienda();
    return {RigheRubrica::CasseAziendaInLinea(), d.DescrizioneCassa1, d.DescrizioneCassa2};
}

QString ArchivioImportiDaFatturare::DomandaEliminazione(const QString &cliente, const QString &importo)
{
    // Only the customer and amount are trimmed, before the question mark is added: customer "Alfa"
    // with an empty amount gives "Alfa di Euro?", with no blank before the mark.
    return QStringLiteral("Confermi l'eliminazione dell'addebito al cliente\r\n") +
           (cliente + QStringLiteral(" di Euro ") + importo).trimmed() + QLatin1Char('?');
}
