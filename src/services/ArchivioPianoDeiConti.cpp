/*
 * Reads, saves and deletes single rows of PianoDeiConti by Id. A card calls Leggi, keeps the
 * result, and passes it back to Salva as letto beside the edited values, so that a save can tell
 * the user's changes from those of others. Salva and Elimina each open their own Transazione and
 * commit as the last step, so an exception on the way leaves the table unchanged.
 */
#include "services/ArchivioPianoDeiConti.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "services/ScritturaRiga.h"

namespace tg = tqGestioneTabelle;

const QString ArchivioPianoDeiConti::MessaggioModificatoDaAltri =
    QStringLiteral("Il conto è stato modificato da un altro utente dopo la lettura. Riaprire il conto e ripetere "
                   "l'operazione.");
const QString ArchivioPianoDeiConti::MessaggioContoEliminato =
    QStringLiteral("Il conto non esiste più: potrebbe essere stato eliminato da un altro utente.");
const QString ArchivioPianoDeiConti::MessaggioCodiceModificato =
    QStringLiteral("Il codice di un conto già registrato non può essere modificato.");

const QString ArchivioPianoDeiConti::QueryCodiceEsistente =
    QStringLiteral("SELECT ID FROM PianoDeiConti WHERE Sigla='@VALORE'");
const QString ArchivioPianoDeiConti::MessaggioCodiceEsistente =
    QStringLiteral("Il codice %1 è già assegnato a un altro conto: potrebbe essere stato registrato da un altro "
                   "utente.");

namespace {

const QString Origine = QStringLiteral("ArchivioPianoDeiConti");
// Shared by Leggi and Salva, so a column added to Conto has to be added here before either can use
// it.
const QString Riga = QStringLiteral("SELECT ID, Sigla, Descrizione, ContoContabilita FROM PianoDeiConti WHERE ID = ?");

} // namespace

ArchivioPianoDeiConti::ArchivioPianoDeiConti(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<Conto> ArchivioPianoDeiConti::Leggi(qint32 id)
{
    tg::Recordset rs(m_connessione, Riga, {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return Conto{qint32(rs[QStringLiteral("ID")].Intero()), rs[QStringLiteral("Sigla")].Testo(),
                 rs[QStringLiteral("Descrizione")].Testo(), rs[QStringLiteral("ContoContabilita")].Testo()};
}

// letto counts only for a stored account. There it must hold the values from Leggi: with the empty
// default, fields would be compared with empty text instead of what the user saw.
qint32 ArchivioPianoDeiConti::Salva(const Conto &conto, const Conto &letto)
{
    // Opened before the row and the code are read, so that the checks and the write belong to one
    // transaction.
    tg::Transazione t(m_connessione);
    tg::Recordset rs(m_connessione, Riga, {conto.id}, tg::adOpenDynamic, tg::adLockOptimistic);
    qint32 id = conto.id;
    if (id == 0) {
        if (!m_connessione
                 ->Valore(QStringLiteral("SELECT ID FROM PianoDeiConti WHERE Sigla = ? LIMIT 1"), {conto.sigla})
                 .isNull())
            throw Errore(CodiciErrore::CodiceDuplicato, MessaggioCodiceEsistente.arg(conto.sigla.trimmed()), Origine);
        rs.AddNew();
        rs[QStringLiteral("Sigla")] = conto.sigla;
        rs[QStringLiteral("Descrizione")] = conto.descrizione;
        rs[QStringLiteral("ContoContabilita")] = conto.contoContabilita;
        rs.Update();
        // The new Id is read back from the recordset, so this has to come after Update.
        id = qint32(rs[QStringLiteral("ID")].Intero());
    } else {
        if (rs.Eof())
            throw Errore(Rifiutata, MessaggioContoEliminato, Origine);
        if (rs[QStringLiteral("Sigla")].Testo() != conto.sigla)
            throw Errore(Rifiutata, MessaggioCodiceModificato, Origine);
        // Each entry gives column, new value and value read. With "Cassa" read and "Cassa
        // contanti" typed, the description is written only if the row still holds "Cassa"; a false
        // result means another user changed it.
        if (!ScritturaRiga::ScriviCambiati(rs, {{"Descrizione", conto.descrizione, letto.descrizione},
                                                {"ContoContabilita", conto.contoContabilita, letto.contoContabilita}}))
            throw Errore(Rifiutata, MessaggioModificatoDaAltri, Origine);
        // When no field differs from letto the recordset is not in edit mode, and there is nothing
        // to update.
        if (rs.EditMode() != tg::adEditNone)
            rs.Update();
    }
    t.commit();
    return id;
}

void ArchivioPianoDeiConti::Elimina(qint32 id)
{
    tg::Transazione t(m_connessione);
    m_connessione->Esegui(QStringLiteral("DELETE FROM PianoDeiConti WHERE ID = ?"), {id});
    t.commit();
}
