/*
 * Reads and changes the customer groups in Gruppi and the membership of customers, which is stored
 * as the group's code in Rubrica.CodGruppo and not as an ID. The reading methods open read-only
 * recordsets and copy the rows out. Each changing method opens a Transazione, checks its rules and
 * commits as its last step, so a refusal, thrown through rifiuta, leaves before the commit.
 * Elimina relies on HaNominativi to keep a group that customers still refer to.
 */
#include "customers/ArchivioGruppi.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"

namespace tg = tqGestioneTabelle;

const QString ArchivioGruppi::MessaggioNominativiAssociati =
    QStringLiteral("Operazione non consentita. Sono presenti nominativi associati a questo gruppo. Ripetere "
                   "l'operazione dopo aver eliminato le associazioni.");
// Customers refer to their group by its code, so changing the code of a saved group would leave
// them pointing at the old one.
const QString ArchivioGruppi::MessaggioCodiceModificato =
    QStringLiteral("Il codice di un gruppo già registrato non può essere modificato.");
const QString ArchivioGruppi::MessaggioModificatoDaAltri =
    QStringLiteral("Il gruppo è stato modificato da un altro utente dopo la lettura. Riaprire il gruppo e ripetere "
                   "l'operazione.");
const QString ArchivioGruppi::MessaggioGruppoEliminato =
    QStringLiteral("Il gruppo non esiste più: potrebbe essere stato eliminato da un altro utente.");
const QString ArchivioGruppi::QueryCodiceEsistente =
    QStringLiteral("SELECT ID FROM Gruppi WHERE Trim(Sigla)='@VALORE'");
// %1 is the code as typed, without its surrounding spaces.
const QString ArchivioGruppi::MessaggioCodiceEsistente =
    QStringLiteral("Il codice %1 è già assegnato a un altro gruppo: potrebbe essere stato registrato da un altro "
                   "utente.");
const QString ArchivioGruppi::MessaggioNominativoInesistente = QStringLiteral("Nominativo inesistente!");
const QString ArchivioGruppi::MessaggioNominativoSpostato =
    QStringLiteral("Il nominativo non è più associato a questo gruppo: potrebbe essere stato modificato da un altro "
                   "utente.");

namespace {

const QString Origine = QStringLiteral("ArchivioGruppi");

// Being noreturn, it lets callers treat the code after a check as reached only when the rule
// holds. The number lets the caller tell a duplicate code or an unknown customer from the other
// refusals, which share the default.
[[noreturn]] void rifiuta(const QString &messaggio, int numero = ArchivioGruppi::Rifiutata)
{
    throw Errore(numero, messaggio, Origine);
}

// A customer's group code as the rules compare it: trimmed, a missing one as "".
const QString CodiceGruppoRubrica = QStringLiteral("trim(ifnull(Rubrica.CodGruppo, ''))");

} // namespace

ArchivioGruppi::ArchivioGruppi(std::shared_ptr<tg::Connessione> connessione) : m_connessione(std::move(connessione)) {}

// Returns nothing when no group has that ID, which a caller must tell from a group with empty
// fields.
std::optional<Gruppo> ArchivioGruppi::Leggi(qint32 id)
{
    tg::Recordset rs(m_connessione, QStringLiteral("SELECT ID, Sigla, Descrizione, Note FROM Gruppi WHERE ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return Gruppo{qint32(rs[QStringLiteral("ID")].Intero()), rs[QStringLiteral("Sigla")].Testo(),
                  rs[QStringLiteral("Descrizione")].Testo(), rs[QStringLiteral("Note")].Testo()};
}

// Adds the group when its id is 0, otherwise updates the saved one, and returns the ID in both
// cases. For an update, letto must hold the values the user started from, since they decide which
// fields are written and whether someone else has changed them.
qint32 ArchivioGruppi::Salva(const Gruppo &gruppo, const Gruppo &letto)
{
    tg::Transazione t(m_connessione);
    tg::Recordset rs(m_connessione, QStringLiteral("SELECT ID, Sigla, Descrizione, Note FROM Gruppi WHERE ID = ?"),
                     {gruppo.id}, tg::adOpenDynamic, tg::adLockOptimistic);
    qint32 id = gruppo.id;
    if (id == 0) {
        // Looks for the code again inside the transaction, ignoring surrounding spaces and letter
        // case, so "ab " collides with "AB". SQLite's NOCASE folds only the ASCII letters:
        // accented ones still count as different.
        if (!m_connessione
                 ->Valore(QStringLiteral("SELECT ID FROM Gruppi WHERE trim(Sigla) = trim(?) COLLATE NOCASE LIMIT 1"),
                          {gruppo.sigla})
                 .isNull())
            rifiuta(MessaggioCodiceEsistente.arg(gruppo.sigla.trimmed()), CodiciErrore::CodiceDuplicato);
        rs.AddNew();
        rs[QStringLiteral("Sigla")] = gruppo.sigla;
        rs[QStringLiteral("Descrizione")] = gruppo.descrizione;
        rs[QStringLiteral("Note")] = gruppo.note;
        rs.Update();
        // The ID exists only once Update has stored the row, so it is read from the recordset
        // afterwards.
        id = qint32(rs[QStringLiteral("ID")].Intero());
    } else {
        if (rs.Eof())
            rifiuta(MessaggioGruppoEliminato);
        // An exact comparison, stricter than the duplicate check above: even a change of letter
        // case or an added space in the code is refused.
        if (rs[QStringLiteral("Sigla")].Testo() != gruppo.sigla)
            rifiuta(MessaggioCodiceModificato);
        // Only the fields the user changed are written, each over the value it
        // had when the group was read.
        const struct
        {
            // The entries refer to the strings of gruppo and letto without copying them; both
            // outlive the array. Another editable field needs an entry here as well as a column in
            // the SELECT above.
            const char *campo;
            const QString &nuovo;
            const QString &vecchio;
        } campi[] = {{"Descrizione", gruppo.descrizione, letto.descrizione}, {"Note", gruppo.note, letto.note}};
        for (const auto &c : campi) {
            const QString nome = QString::fromLatin1(c.campo);
            // An untouched field is skipped before the conflict check, so another user's change to
            // it neither blocks the save nor gets overwritten.
            if (c.nuovo == c.vecchio)
                continue;
            // With "A" read and "B" typed, the save goes through if the row still holds "A" and is
            // refused if it now holds "C". The exception also drops a field already assigned in an
            // earlier turn, because Update has not run yet.
            if (rs[nome].Testo() != c.vecchio)
                rifiuta(MessaggioModificatoDaAltri);
            rs[nome] = c.nuovo;
        }
        // When nothing was changed no edit is pending, and Update is not called.
        if (rs.EditMode() != tg::adEditNone)
            rs.Update();
    }
    t.commit();
    return id;
}

// Both sides are trimmed and a missing code counts as empty, so a blank sigla matches the
// customers that have no group. Letter case does matter. The query selects the constant 1, so a
// Null result can only mean that no row was found.
bool ArchivioGruppi::HaNominativi(const QString &sigla)
{
    return !m_connessione
                ->Valore(QStringLiteral("SELECT 1 FROM Rubrica WHERE ") + CodiceGruppoRubrica +
                             QStringLiteral(" = trim(ifnull(?, '')) LIMIT 1"),
                         {sigla})
                .isNull();
}

void ArchivioGruppi::Elimina(qint32 id)
{
    tg::Transazione t(m_connessione);
    // The code is read from the row being deleted and not taken from the caller, so the membership
    // check uses what is stored now.
    const QVariant sigla = m_connessione->Valore(QStringLiteral("SELECT Sigla FROM Gruppi WHERE ID = ?"), {id});
    if (sigla.isNull())
        return; // gone already
    if (HaNominativi(sigla.toString()))
        rifiuta(MessaggioNominativiAssociati);
    m_connessione->Esegui(QStringLiteral("DELETE FROM Gruppi WHERE ID = ?"), {id});
    t.commit();
}

// Matches members by the same rule as HaNominativi, so the list is empty exactly when that check
// finds nobody. ChiaveRicerca only sorts the rows and is not part of the result.
QList<NominativoGruppo> ArchivioGruppi::Nominativi(const QString &sigla)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT Codice, RagioneSociale, PartitaIva, ChiaveRicerca FROM Rubrica WHERE ") +
                         CodiceGruppoRubrica + QStringLiteral(" = trim(ifnull(?, '')) ORDER BY ChiaveRicerca"),
                     {sigla}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<NominativoGruppo> nominativi;
    for (; !rs.Eof(); rs.MoveNext())
        nominativi.append({rs[QStringLiteral("Codice")].Intero(), rs[QStringLiteral("RagioneSociale")].Testo(),
                           rs[QStringLiteral("PartitaIva")].Testo()});
    return nominativi;
}

// Nothing is returned only when the customer does not exist. The LEFT JOIN still gives a row for a
// customer without a group, or with a code that no group has.
std::optional<GruppoDelNominativo> ArchivioGruppi::GruppoNominativo(qint64 codice)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT Rubrica.CodGruppo AS CodGruppo, Gruppi.Descrizione AS Descrizione "
                                    "FROM Rubrica LEFT JOIN Gruppi ON ifnull(Rubrica.CodGruppo, '') = Gruppi.Sigla "
                                    "WHERE Rubrica.Codice = ?"),
                     {codice}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return GruppoDelNominativo{rs[QStringLiteral("CodGruppo")].Testo().trimmed(),
                               rs[QStringLiteral("Descrizione")].Testo()};
}

// A customer has a single CodGruppo, so adding it to a group takes it out of the one it was in.
void ArchivioGruppi::AggiungiNominativo(const QString &sigla, qint64 codice)
{
    tg::Transazione t(m_connessione);
    // SQLite counts the rows matched even if their value stays the same, so adding a customer
    // already in the group succeeds and 0 means that no customer has that code.
    if (m_connessione->Esegui(QStringLiteral("UPDATE Rubrica SET CodGruppo = ? WHERE Codice = ?"), {sigla, codice}) ==
        0)
        rifiuta(MessaggioNominativoInesistente, NominativoInesistente);
    t.commit();
}

// Clears the customer's group only if it is still the one given, so a customer that another user
// has moved elsewhere keeps its new group.
void ArchivioGruppi::TogliNominativo(const QString &sigla, qint64 codice)
{
    tg::Transazione t(m_connessione);
    // The values follow the question marks, customer first and group second, the reverse of the
    // method's own parameters.
    const int tolti = m_connessione->Esegui(QStringLiteral("UPDATE Rubrica SET CodGruppo = '' WHERE Codice = ? AND ") +
                                                CodiceGruppoRubrica + QStringLiteral(" = trim(ifnull(?, ''))"),
                                            {codice, sigla});
    if (tolti == 0) {
        // No row changed has two possible causes, told apart here. If the customer exists, it is
        // in another group or in none: removing from A a customer since moved to B ends in the
        // second refusal.
        if (m_connessione->Valore(QStringLiteral("SELECT 1 FROM Rubrica WHERE Codice = ?"), {codice}).isNull())
            rifiuta(MessaggioNominativoInesistente, NominativoInesistente);
        rifiuta(MessaggioNominativoSpostato);
    }
    t.commit();
}

// Gives one row for each branch of each customer of each group. A customer with two branches takes
// two rows, one without branches takes one, and a group without customers still has a row with the
// customer's fields empty.
QList<RigaElencoGruppi> ArchivioGruppi::RigheStampa(const QString &sigla)
{
    // Citta joins only the parts that are present: 00100, Roma and RM give "00100 - Roma (RM)",
    // without the CAP "Roma (RM)", and the CAP alone stays "00100" with no dash.
    QString sql = QStringLiteral(
        "SELECT Gruppi.Sigla AS Sigla, Gruppi.Descrizione AS Descrizione, Rubrica.Codice AS Codice, "
        "Rubrica.RagioneSociale AS RagioneSociale, Rubrica.CodiceFiscale AS CodiceFiscale, "
        "Rubrica.PartitaIva AS PartitaIva, RubricaSedi.Telefono AS Telefono, RubricaSedi.Indirizzo AS Indirizzo, "
        "RubricaSedi.CAP AS CAP, RubricaSedi.Comune AS Comune, RubricaSedi.Provincia AS Provincia, "
        "CASE WHEN ifnull(RubricaSedi.CAP, '') <> '' "
        "AND ifnull(RubricaSedi.Comune, '') || ifnull(RubricaSedi.Provincia, '') <> '' "
        "THEN RubricaSedi.CAP || ' - ' ELSE ifnull(RubricaSedi.CAP, '') END "
        "|| ifnull(RubricaSedi.Comune, '') "
        "|| CASE WHEN ifnull(RubricaSedi.Provincia, '') <> '' THEN ' (' || RubricaSedi.Provincia || ')' ELSE '' END "
        "AS Citta, RubricaSedi.Fax AS Fax "
        "FROM (Gruppi LEFT JOIN Rubrica ON Gruppi.Sigla = Rubrica.CodGruppo) "
        "LEFT JOIN RubricaSedi ON RubricaSedi.IDRubrica = Rubrica.ID ");
    QVariantList parametri;
    // A blank code means every group: no condition is added and no value bound. Otherwise the
    // condition and its value are added together, to keep the question marks and the parameters
    // equal in number.
    if (!sigla.trimmed().isEmpty()) {
        sql += QStringLiteral("WHERE trim(Gruppi.Sigla) = ? ");
        parametri << sigla.trimmed();
    }
    // Keeps the rows of a group together, and within it those of a customer, so a reader can
    // detect a new group or customer by comparing with the previous row. The ID separates groups
    // that share a code.
    sql += QStringLiteral("ORDER BY Gruppi.Sigla, Gruppi.ID, Rubrica.Codice, Rubrica.RagioneSociale, "
                          "Rubrica.CodiceFiscale, RubricaSedi.TipoSede");
    tg::Recordset rs(m_connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    QList<RigaElencoGruppi> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaElencoGruppi r;
        // Captures the recordset by reference and so reads the row the loop is on.
        const auto testo = [&rs](const char *campo) { return rs[QString::fromLatin1(campo)].Testo(); };
        r.sigla = testo("Sigla");
        r.descrizione = testo("Descrizione");
        // Taken as a raw value and not as a number, so the Null of a group without customers is
        // not turned into a code of 0.
        r.codice = rs[QStringLiteral("Codice")].Value();
        r.ragioneSociale = testo("RagioneSociale");
        r.codiceFiscale = testo("CodiceFiscale");
        r.partitaIva = testo("PartitaIva");
        r.indirizzo = testo("Indirizzo");
        r.cap = testo("CAP");
        r.comune = testo("Comune");
        r.provincia = testo("Provincia");
        r.citta = testo("Citta");
        r.telefono = testo("Telefono");
        r.fax = testo("Fax");
        righe.append(r);
    }
    return righe;
}
