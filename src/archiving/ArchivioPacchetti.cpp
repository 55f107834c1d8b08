/*
 * Loads, saves and deletes archiving packages with their responsible persons over one shared
 * connection. Leggi and Responsabili supply the values a caller edits; Salva takes them back
 * together with the package as first read, and uses that earlier copy to detect changes made by
 * others in between. Salva handles the package row first, because the persons need its ID, then
 * replaces the set of persons by marking, rewriting and sweeping. Refusals leave by exception
 * before the commit is reached.
 */
#include "archiving/ArchivioPacchetti.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"

namespace tg = tqGestioneTabelle;

// The position in the list is the code stored in Ruolo, and the last entry, at 3, matches
// RuoloAltro. Inserting or reordering entries would change the meaning of rows already saved.
const QStringList ArchivioPacchetti::Ruoli = {QStringLiteral("Responsabile conservazione"), QStringLiteral("Delegato"),
                                              QStringLiteral("Pubblico Ufficiale"), QStringLiteral("Altro Ruolo")};
const QString ArchivioPacchetti::MessaggioPacchettoEliminato =
    QStringLiteral("Il pacchetto non esiste più: potrebbe essere stato eliminato da un altro utente.");
const QString ArchivioPacchetti::MessaggioModificatoDaAltri =
    QStringLiteral("Il pacchetto è stato modificato da un altro utente dopo la lettura. Riaprire il pacchetto e "
                   "ripetere l'operazione.");
const QString ArchivioPacchetti::MessaggioResponsabileEliminato =
    QStringLiteral("Un responsabile del pacchetto è stato eliminato da un altro utente dopo la lettura. Riaprire il "
                   "pacchetto e ripetere l'operazione.");

namespace {

const QString Origine = QStringLiteral("ArchivioPacchetti");

// Being noreturn, it lets callers go on after a check without an else or a return.
[[noreturn]] void rifiuta(const QString &messaggio)
{
    throw Errore(ArchivioPacchetti::Rifiutata, messaggio, Origine);
}

// Turns an invalid date into a null value. Salva passes new, earlier and current dates through it,
// so two absent dates compare equal.
QVariant DataOppureNull(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

ArchivioPacchetti::ArchivioPacchetti(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<Pacchetto> ArchivioPacchetti::Leggi(qint32 id)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT ID, PeriodoDal, PeriodoAl, Descrizione FROM PacchettiArchiviazione "
                                    "WHERE ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return Pacchetto{qint32(rs[QStringLiteral("ID")].Intero()), rs[QStringLiteral("PeriodoDal")].Data(),
                     rs[QStringLiteral("PeriodoAl")].Data(), rs[QStringLiteral("Descrizione")].Testo()};
}

QList<Responsabile> ArchivioPacchetti::Responsabili(qint32 idPacchetto)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT * FROM PacchettiResponsabili WHERE IDPacchetto = ? "
                                    "ORDER BY Cognome, Nome, ID"),
                     {idPacchetto}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<Responsabile> r;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Captures the recordset by reference, so each call reads the row the cursor is on at that
        // moment.
        const auto testo = [&rs](const char *campo) { return rs[QString::fromLatin1(campo)].Testo(); };
        // The values fill Responsabile by position. Most are strings, so a swapped pair would
        // still compile; the order must follow the struct.
        r.append({qint32(rs[QStringLiteral("ID")].Intero()), testo("Cognome"), testo("Nome"), testo("CNS"),
                  testo("CodiceFiscale"), testo("PartitaIva"), int(rs[QStringLiteral("Ruolo")].Intero()),
                  testo("AltroRuolo")});
    }
    return r;
}

// The default letto suits a new package only. For a saved one it stands for empty values, so
// changing a description stored as "A" to "B" would be refused, "A" not being the empty text
// expected.
qint32 ArchivioPacchetti::Salva(const Pacchetto &pacchetto, QList<Responsabile> &responsabili, const Pacchetto &letto)
{
    tg::Transazione t(m_connessione);
    // With id 0 the query is there to provide a recordset for AddNew; otherwise it fetches the row
    // to compare and change.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT ID, PeriodoDal, PeriodoAl, Descrizione FROM PacchettiArchiviazione "
                                    "WHERE ID = ?"),
                     {pacchetto.id}, tg::adOpenDynamic, tg::adLockOptimistic);
    qint32 id = pacchetto.id;
    if (id == 0) {
        rs.AddNew();
        rs[QStringLiteral("PeriodoDal")] = DataOppureNull(pacchetto.dal);
        rs[QStringLiteral("PeriodoAl")] = DataOppureNull(pacchetto.al);
        rs[QStringLiteral("Descrizione")] = pacchetto.descrizione;
        rs.Update();
        // The database assigns the ID, so it is read after Update; the persons' rows below need
        // it.
        id = qint32(rs[QStringLiteral("ID")].Intero());
    } else {
        if (rs.Eof())
            rifiuta(MessaggioPacchettoEliminato);
        // Only the fields changed are written, each over the value it had when read.
        const struct
        {
            const char *campo;
            QVariant nuovo;
            QVariant vecchio;
            // The value in the database now, as against vecchio, which the user saw when loading.
            QVariant attuale;
        } campi[] = {
            {"PeriodoDal", DataOppureNull(pacchetto.dal), DataOppureNull(letto.dal),
             DataOppureNull(rs[QStringLiteral("PeriodoDal")].Data())},
            {"PeriodoAl", DataOppureNull(pacchetto.al), DataOppureNull(letto.al),
             DataOppureNull(rs[QStringLiteral("PeriodoAl")].Data())},
            {"Descrizione", pacchetto.descrizione, letto.descrizione, rs[QStringLiteral("Descrizione")].Testo()},
        };
        for (const auto &c : campi) {
            // Suppose the description was "A" when read and another user has made it "C". Saving
            // "B" is refused, while saving with "A" untouched skips the field and leaves "C" in
            // place.
            if (c.nuovo == c.vecchio)
                continue;
            if (c.attuale != c.vecchio)
                rifiuta(MessaggioModificatoDaAltri);
            rs[QString::fromLatin1(c.campo)] = c.nuovo;
        }
        // When no field differed nothing was assigned and no edit is pending, so there is nothing
        // to update.
        if (rs.EditMode() != tg::adEditNone)
            rs.Update();
    }

    // Mark every person of the package, write those of the list, sweep the rest.
    m_connessione->Esegui(QStringLiteral("UPDATE PacchettiResponsabili SET FlagElimina = 1 WHERE IDPacchetto = ?"),
                          {id});
    // Work goes on a copy: if a later person is refused, the caller's new persons keep id 0 and
    // can be saved again as new, instead of carrying IDs of rows never committed.
    QList<Responsabile> scritti = responsabili;
    for (Responsabile &r : scritti) {
        // Matching the package as well as the ID means a person of another package is not found,
        // and so is refused rather than moved here.
        tg::Recordset rr(m_connessione,
                         QStringLiteral("SELECT * FROM PacchettiResponsabili WHERE ID = ? AND IDPacchetto = ?"),
                         {r.id, id}, tg::adOpenDynamic, tg::adLockOptimistic);
        if (r.id == 0)
            rr.AddNew();
        else if (rr.Eof())
            rifiuta(MessaggioResponsabileEliminato);
        rr[QStringLiteral("IDPacchetto")] = QVariant(id);
        rr[QStringLiteral("Cognome")] = r.cognome;
        rr[QStringLiteral("Nome")] = r.nome;
        rr[QStringLiteral("CNS")] = r.cns;
        rr[QStringLiteral("CodiceFiscale")] = r.codiceFiscale;
        rr[QStringLiteral("PartitaIva")] = r.partitaIva;
        rr[QStringLiteral("Ruolo")] = QVariant(r.ruolo);
        rr[QStringLiteral("AltroRuolo")] = r.ruolo == RuoloAltro ? r.altroRuolo : QString();
        // Clearing the mark is what keeps this row from the DELETE after the loop.
        rr[QStringLiteral("FlagElimina")] = QVariant(false);
        rr.Update();
        r.id = qint32(rr[QStringLiteral("ID")].Intero());
    }
    // Rows still marked are those absent from the list; an empty list therefore removes all the
    // package's persons.
    m_connessione->Esegui(QStringLiteral("DELETE FROM PacchettiResponsabili WHERE FlagElimina = 1 AND IDPacchetto = ?"),
                          {id});
    t.commit();
    // The new persons' Ids reach the caller only with the save done.
    responsabili = scritti;
    return id;
}

// An ID with no row deletes nothing and raises no refusal, unlike Salva.
void ArchivioPacchetti::Elimina(qint32 id)
{
    tg::Transazione t(m_connessione);
    m_connessione->Esegui(QStringLiteral("DELETE FROM PacchettiArchiviazione WHERE ID = ?"), {id});
    t.commit();
}
