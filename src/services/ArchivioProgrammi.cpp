/*
 * Reads, saves and deletes programmes, which are rows of the same Programmi table that
 * ArchivioPrestazioni uses, seen through fewer columns. Leggi gives the values a caller keeps;
 * Salva compares the edited programme with them and writes only the differences, or adds a row
 * when the Id is 0. Elimina refuses while HaAbbonamenti finds subscriptions. Salva and Elimina
 * each run in a transaction of their own and commit at the end, so a refusal stores nothing.
 */
#include "services/ArchivioProgrammi.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "services/AbbonatiProgramma.h"
#include "services/ScritturaRiga.h"

namespace tg = tqGestioneTabelle;

const QString ArchivioProgrammi::MessaggioAbbonamentiCollegati =
    QStringLiteral("Operazione non consentita. Sono presenti abbonamenti collegati al programma selezionato!\r\n"
                   "Ripetere l'operazione dopo aver eliminato gli abbonamenti associati.");
const QString ArchivioProgrammi::MessaggioModificatoDaAltri =
    QStringLiteral("Il programma è stato modificato da un altro utente dopo la lettura. Riaprire il programma e "
                   "ripetere l'operazione.");
const QString ArchivioProgrammi::MessaggioProgrammaEliminato =
    QStringLiteral("Il programma non esiste più: potrebbe essere stato eliminato da un altro utente.");
const QString ArchivioProgrammi::MessaggioCodiceModificato =
    QStringLiteral("La sigla di un programma già registrato non può essere modificata.");

const QString ArchivioProgrammi::MessaggioCodiceEsistente =
    QStringLiteral("La sigla %1 è già assegnata a un altro programma: potrebbe essere stata registrata da un altro "
                   "utente.");

namespace {

const QString Origine = QStringLiteral("ArchivioProgrammi");
// Lists only the columns of Programma, so a save from here cannot touch the other billing columns.
// Descrizione, RigaInFattura and Importo00 are also written by ArchivioPrestazioni: a change made
// there after the read can refuse a save here.
const QString Riga = QStringLiteral("SELECT ID, SiglaProgramma, Descrizione, RigaInFattura, Importo00, "
                                    "ContrattoAgente, CodiceProgramma FROM Programmi WHERE ID = ?");

} // namespace

ArchivioProgrammi::ArchivioProgrammi(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<Programma> ArchivioProgrammi::Leggi(qint32 id)
{
    // No row for the Id gives an empty result and no exception; callers have to test it before
    // use.
    tg::Recordset rs(m_connessione, Riga, {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    Programma p;
    p.id = qint32(rs[QStringLiteral("ID")].Intero());
    p.sigla = rs[QStringLiteral("SiglaProgramma")].Testo();
    p.descrizione = rs[QStringLiteral("Descrizione")].Testo();
    p.rigaInFattura = rs[QStringLiteral("RigaInFattura")].Testo();
    p.importo = rs[QStringLiteral("Importo00")].Importo();
    p.contrattoAgente = rs[QStringLiteral("ContrattoAgente")].Booleano();
    p.codiceProgramma = rs[QStringLiteral("CodiceProgramma")].Testo();
    return p;
}

// letto has a default only for the sake of new programmes. For a stored one, pass the values Leggi
// gave, unedited, or the comparison loses its meaning.
qint32 ArchivioProgrammi::Salva(const Programma &programma, const Programma &letto)
{
    // Opened first, so the duplicate check, the comparison with the stored row and the write form
    // one unit.
    tg::Transazione t(m_connessione);
    tg::Recordset rs(m_connessione, Riga, {programma.id}, tg::adOpenDynamic, tg::adLockOptimistic);
    qint32 id = programma.id;
    // The table is shared with the services, so a new programme is also refused when a service
    // already has its code.
    if (id == 0) {
        // Another PC may have stored the code since the card checked it.
        if (!m_connessione
                 ->Valore(QStringLiteral("SELECT ID FROM Programmi WHERE SiglaProgramma = ? LIMIT 1"),
                          {programma.sigla})
                 .isNull())
            throw Errore(CodiciErrore::CodiceDuplicato, MessaggioCodiceEsistente.arg(programma.sigla.trimmed()),
                         Origine);
        // Columns not set below, such as TipoAddebito or CodSiglaIva, are left to the table's
        // defaults.
        rs.AddNew();
        rs[QStringLiteral("SiglaProgramma")] = programma.sigla;
        rs[QStringLiteral("Descrizione")] = programma.descrizione;
        rs[QStringLiteral("RigaInFattura")] = programma.rigaInFattura;
        rs[QStringLiteral("CodiceProgramma")] = programma.codiceProgramma;
        rs[QStringLiteral("Importo00")] = programma.importo;
        rs[QStringLiteral("ContrattoAgente")] = programma.contrattoAgente;
        rs.Update();
        // Has to follow Update, which stores the row whose Id is returned.
        id = qint32(rs[QStringLiteral("ID")].Intero());
    } else {
        // The row was there when the card loaded it; finding none now means it was deleted since.
        // This test has to precede the reading of SiglaProgramma, which needs a current row.
        if (rs.Eof())
            throw Errore(Rifiutata, MessaggioProgrammaEliminato, Origine);
        // The code compares as the table does, without regard to case.
        if (rs[QStringLiteral("SiglaProgramma")].Testo().compare(programma.sigla, Qt::CaseInsensitive) != 0)
            throw Errore(Rifiutata, MessaggioCodiceModificato, Origine);
        // Each entry gives column, new value and value read. If the user turns ContrattoAgente on
        // and leaves the rest, only that column is written, and a description changed meanwhile by
        // someone else survives. A false result means that a field changed here was also changed
        // in the table.
        if (!ScritturaRiga::ScriviCambiati(
                rs, {{"Descrizione", programma.descrizione, letto.descrizione},
                     {"RigaInFattura", programma.rigaInFattura, letto.rigaInFattura},
                     {"CodiceProgramma", programma.codiceProgramma, letto.codiceProgramma},
                     {"Importo00", QVariant::fromValue(programma.importo), QVariant::fromValue(letto.importo)},
                     {"ContrattoAgente", programma.contrattoAgente, letto.contrattoAgente}}))
            throw Errore(Rifiutata, MessaggioModificatoDaAltri, Origine);
        // Without any changed field no edit was begun, so there is nothing to store.
        if (rs.EditMode() != tg::adEditNone)
            rs.Update();
    }
    t.commit();
    return id;
}

bool ArchivioProgrammi::HaAbbonamenti(qint32 id)
{
    return AbbonatiProgramma::HaAbbonamenti(m_connessione, id);
}

void ArchivioProgrammi::Elimina(qint32 id)
{
    tg::Transazione t(m_connessione);
    // Asked inside the transaction, so a subscription added after the user confirmed the deletion
    // still prevents it. The exception leaves before the DELETE and the commit.
    if (HaAbbonamenti(id))
        throw Errore(Rifiutata, MessaggioAbbonamentiCollegati, Origine);
    m_connessione->Esegui(QStringLiteral("DELETE FROM Programmi WHERE ID = ?"), {id});
    t.commit();
}
