/*
 * Reads, saves and deletes the services of the Programmi table with their billing fields. Leggi
 * fills a Prestazione that the caller keeps and hands back to Salva as letta; Salva adds a row for
 * Id 0 and otherwise writes only the fields that differ from letta. Elimina first asks
 * HaAbbonamenti, which goes to AbbonatiProgramma, and refuses while subscriptions exist. Both
 * changes commit as their last step, so any exception before that leaves the table as it was.
 */
#include "services/ArchivioPrestazioni.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "services/AbbonatiProgramma.h"
#include "services/ScritturaRiga.h"

namespace tg = tqGestioneTabelle;

const QString ArchivioPrestazioni::MessaggioAbbonamentiCollegati =
    QStringLiteral("Operazione non consentita. Sono presenti fatturazioni automatiche collegate alla prestazione "
                   "selezionata!\r\nRipetere l'operazione dopo aver eliminato le fatturazioni automatiche associate.");
const QString ArchivioPrestazioni::MessaggioModificataDaAltri =
    QStringLiteral("La prestazione è stata modificata da un altro utente dopo la lettura. Riaprire la prestazione e "
                   "ripetere l'operazione.");
const QString ArchivioPrestazioni::MessaggioPrestazioneEliminata =
    QStringLiteral("La prestazione non esiste più: potrebbe essere stata eliminata da un altro utente.");
const QString ArchivioPrestazioni::MessaggioCodiceModificato =
    QStringLiteral("La sigla di una prestazione già registrata non può essere modificata.");

const QString ArchivioPrestazioni::MessaggioCodiceEsistente =
    QStringLiteral("La sigla %1 è già assegnata a un'altra prestazione: potrebbe essere stata registrata da un altro "
                   "utente.");

namespace {

const QString Origine = QStringLiteral("ArchivioPrestazioni");
// One query serves both the read and the save. A new billing field needs its column here, then a
// line in Leggi and in both branches of Salva, or it is lost on one of these paths.
const QString Riga = QStringLiteral(
    "SELECT ID, SiglaProgramma, Descrizione, RigaInFattura, Importo00, RichiestaQuantita, CodRaggruppamento, "
    "CodSiglaIva, CodPianoDeiConti, TipoAddebito, ImportoAvviamento FROM Programmi WHERE ID = ?");

// Takes the code by value, so the caller's Prestazione keeps its code as given.
QString allinea(QString codice, int lunghezza)
{
    return tqGestioneStringhe::AllineaCodice(codice, lunghezza);
}

} // namespace

ArchivioPrestazioni::ArchivioPrestazioni(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<Prestazione> ArchivioPrestazioni::Leggi(qint32 id)
{
    // For reading only: a static, read-only recordset, while Salva opens the same query for
    // writing.
    tg::Recordset rs(m_connessione, Riga, {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    Prestazione p;
    p.id = qint32(rs[QStringLiteral("ID")].Intero());
    p.sigla = rs[QStringLiteral("SiglaProgramma")].Testo();
    p.descrizione = rs[QStringLiteral("Descrizione")].Testo();
    p.rigaInFattura = rs[QStringLiteral("RigaInFattura")].Testo();
    p.importo = rs[QStringLiteral("Importo00")].Importo();
    p.richiestaQuantita = rs[QStringLiteral("RichiestaQuantita")].Booleano();
    p.codRaggruppamento = rs[QStringLiteral("CodRaggruppamento")].Testo();
    p.codSiglaIva = rs[QStringLiteral("CodSiglaIva")].Testo();
    p.codPianoDeiConti = rs[QStringLiteral("CodPianoDeiConti")].Testo();
    p.tipoAddebito = int(rs[QStringLiteral("TipoAddebito")].Intero());
    p.importoAvviamento = rs[QStringLiteral("ImportoAvviamento")].Importo();
    return p;
}

// letta may be left out only for a new service. For a stored one it has to be what Leggi returned,
// since it decides which fields count as changed.
qint32 ArchivioPrestazioni::Salva(const Prestazione &prestazione, const Prestazione &letta)
{
    // Aligned before anything is compared, because letta holds the codes as stored. A
    // two-character VAT code trimmed by the card would otherwise differ from its stored
    // five-character form and count as a change the user never made. The account code is left
    // alone, as PianoDeiConti stores its codes without alignment.
    const QString raggruppamento = allinea(prestazione.codRaggruppamento, 6);
    const QString siglaIva = allinea(prestazione.codSiglaIva, 5);
    // The list of changes takes QVariant values, and a Currency has to be wrapped explicitly to
    // become one.
    const auto importo = [](const Currency &c) { return QVariant::fromValue(c); };

    // Comes before the recordset and the duplicate check, so that what they find still holds when
    // the row is written. rs is declared later and so is destroyed before the transaction.
    tg::Transazione t(m_connessione);
    tg::Recordset rs(m_connessione, Riga, {prestazione.id}, tg::adOpenDynamic, tg::adLockOptimistic);
    qint32 id = prestazione.id;
    // Id 0 marks a service not saved yet. The duplicate check is made only here, since the other
    // branch does not let the code change.
    if (id == 0) {
        if (!m_connessione
                 ->Valore(QStringLiteral("SELECT ID FROM Programmi WHERE SiglaProgramma = ? LIMIT 1"),
                          {prestazione.sigla})
                 .isNull())
            throw Errore(CodiciErrore::CodiceDuplicato, MessaggioCodiceEsistente.arg(prestazione.sigla.trimmed()),
                         Origine);
        rs.AddNew();
        rs[QStringLiteral("SiglaProgramma")] = prestazione.sigla;
        rs[QStringLiteral("Descrizione")] = prestazione.descrizione;
        rs[QStringLiteral("RigaInFattura")] = prestazione.rigaInFattura;
        rs[QStringLiteral("Importo00")] = prestazione.importo;
        rs[QStringLiteral("RichiestaQuantita")] = prestazione.richiestaQuantita;
        rs[QStringLiteral("CodRaggruppamento")] = raggruppamento;
        rs[QStringLiteral("CodSiglaIva")] = siglaIva;
        rs[QStringLiteral("CodPianoDeiConti")] = prestazione.codPianoDeiConti;
        rs[QStringLiteral("TipoAddebito")] = prestazione.tipoAddebito;
        rs[QStringLiteral("ImportoAvviamento")] = prestazione.importoAvviamento;
        rs.Update();
        // Read after Update, when the row has been stored and has its Id.
        id = qint32(rs[QStringLiteral("ID")].Intero());
    } else {
        if (rs.Eof())
            throw Errore(Rifiutata, MessaggioPrestazioneEliminata, Origine);
        // The code compares as the table does, without regard to case.
        if (rs[QStringLiteral("SiglaProgramma")].Testo().compare(prestazione.sigla, Qt::CaseInsensitive) != 0)
            throw Errore(Rifiutata, MessaggioCodiceModificato, Origine);
        // Each entry gives column, new value and value read. If the user raised the amount from
        // 100 to 120, it is written only while the row still holds 100; if another user has stored
        // 110, the result is false and the whole save is refused. A change by others to a field
        // this user left alone does not stop the save, and is not overwritten.
        if (!ScritturaRiga::ScriviCambiati(
                rs, {{"Descrizione", prestazione.descrizione, letta.descrizione},
                     {"RigaInFattura", prestazione.rigaInFattura, letta.rigaInFattura},
                     {"Importo00", importo(prestazione.importo), importo(letta.importo)},
                     {"RichiestaQuantita", prestazione.richiestaQuantita, letta.richiestaQuantita},
                     {"CodRaggruppamento", raggruppamento, letta.codRaggruppamento},
                     {"CodSiglaIva", siglaIva, letta.codSiglaIva},
                     {"CodPianoDeiConti", prestazione.codPianoDeiConti, letta.codPianoDeiConti},
                     {"TipoAddebito", prestazione.tipoAddebito, letta.tipoAddebito},
                     {"ImportoAvviamento", importo(prestazione.importoAvviamento), importo(letta.importoAvviamento)}}))
            throw Errore(Rifiutata, MessaggioModificataDaAltri, Origine);
        // Saving a card without changes leaves the recordset out of edit mode, so Update is
        // skipped and the Id is returned as usual.
        if (rs.EditMode() != tg::adEditNone)
            rs.Update();
    }
    t.commit();
    return id;
}

bool ArchivioPrestazioni::HaAbbonamenti(qint32 id)
{
    return AbbonatiProgramma::HaAbbonamenti(m_connessione, id);
}

void ArchivioPrestazioni::Elimina(qint32 id)
{
    // The question about subscriptions and the deletion share one transaction; an answer the card
    // got earlier is not relied on.
    tg::Transazione t(m_connessione);
    // Another user may have subscribed a customer since the question.
    if (HaAbbonamenti(id))
        throw Errore(Rifiutata, MessaggioAbbonamentiCollegati, Origine);
    // For an Id that is gone, HaAbbonamenti finds no service to join and this deletes no row, so
    // the call ends normally.
    m_connessione->Esegui(QStringLiteral("DELETE FROM Programmi WHERE ID = ?"), {id});
    t.commit();
}
