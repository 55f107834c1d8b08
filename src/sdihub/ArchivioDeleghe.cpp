/*
 * Keeps the register of delegations and their flows through one database connection,
 * m_connessione. Rows become structs through delegaDa and flussoDa, and go back through
 * campiDelega and campiFlusso, whose field lists scrivi compares one by one with the values read
 * earlier. A save opens its transaction, repeats its checks, writes the changed fields and commits
 * last, so a refusal thrown by rifiuta leaves before the commit. The readers for the hub's runs
 * join flows to their delegation and share the date test of CondizioneDelegaValida, whose bound
 * values must follow the order of the question marks in the text.
 */
#include "sdihub/ArchivioDeleghe.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"

namespace tg = tqGestioneTabelle;

const QString ArchivioDeleghe::MessaggioCodiceFiscaleEsistente =
    QStringLiteral("Codice Fiscale Cliente Finale già esistente!");
const QString ArchivioDeleghe::MessaggioPartitaIvaEsistente =
    QStringLiteral("Partita Iva Cliente Finale già esistente!");
const QString ArchivioDeleghe::MessaggioModificataDaAltri =
    QStringLiteral("I dati sono stati modificati da un altro utente dopo la lettura. Riaprire la delega e ripetere "
                   "l'operazione.");
const QString ArchivioDeleghe::MessaggioDelegaEliminata =
    QStringLiteral("La delega non esiste più: potrebbe essere stata eliminata da un altro utente.");
const QString ArchivioDeleghe::MessaggioFlussoEliminato =
    QStringLiteral("L'invio non esiste più: potrebbe essere stato eliminato da un altro utente.");
const QString ArchivioDeleghe::QueryNumeroRegistrazione =
    QStringLiteral("SELECT NominativoInvio FROM DelegheDettagli WHERE PathCartella='@VALORE' ORDER BY ID");

namespace {

const QString Origine = QStringLiteral("ArchivioDeleghe");

// Being noreturn, it can stand as the last branch of a check with no return after it. The number
// tells a duplicate (Duplicata) from the other refusals (Rifiutata, the default); the message is
// the text for the user.
[[noreturn]] void rifiuta(const QString &messaggio, int numero = ArchivioDeleghe::Rifiutata)
{
    throw Errore(numero, messaggio, Origine);
}

// An invalid date becomes a null value, so the column is stored Null; flussoDa turns that Null
// back into an invalid date.
QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// A stored value as the checks against what was read compare it: a null and
// an empty text alike, a date by its day.
QString confronto(const QVariant &v)
{
    // Null gives the same result as an empty text, so a field that was Null when read and is still
    // empty on saving counts as unchanged.
    if (v.isNull())
        return QString();
    // Each kind of value needs one common spelling: QVariant spells a true bool "true", while a
    // column holding the number 1 would give "1". In the same way a date with a time of 2024-03-05
    // 00:00 and the plain date 2024-03-05 both become "2024-03-05".
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

// One field of a save: its column, the value to write and the value read.
struct CampoScritto
{
    const char *nome;
    QVariant nuovo;
    QVariant letto;
};

// Writes the fields into the current row of rs: a new row takes them all; a
// row read before takes only those changed, each over the value it had when
// read (another user's change since is refused).
void scrivi(tg::Recordset &rs, const std::vector<CampoScritto> &campi, bool nuovo)
{
    for (const CampoScritto &c : campi) {
        const QString nome = QString::fromLatin1(c.nome);
        if (!nuovo) {
            // A field this user left alone is not written, so another user's change to it
            // survives. If one user edits Note while another edits PathCartella, both edits are
            // kept.
            if (confronto(c.nuovo) == confronto(c.letto))
                continue;
            // The row must still hold the value read. With "A" read and "B" to write, a row
            // holding "A" is written and a row holding "C" is refused; a row already holding "B"
            // is refused too, since the test is against the value read. The refusal leaves before
            // Update, so fields assigned earlier in the loop are not sent either.
            if (confronto(rs[nome].Value()) != confronto(c.letto))
                rifiuta(ArchivioDeleghe::MessaggioModificataDaAltri);
        }
        // The value itself is assigned, not its comparison text, so a null date arrives as Null
        // and not as an empty text.
        rs[nome] = c.nuovo;
    }
    // When no field of a saved row differs, nothing has been assigned and there is no edit to
    // send.
    if (rs.EditMode() != tg::adEditNone)
        rs.Update();
}

// Pairs each column with the value to write (d) and the value read (l). A column added to the
// table has to be added here and in delegaDa, or it is read without being saved or the reverse.
// The ID is left out because it is the key and not an editable field.
std::vector<CampoScritto> campiDelega(const Delega &d, const Delega &l)
{
    return {{"IdentificativoFiscaleCliente", d.identificativoFiscale, l.identificativoFiscale},
            {"PartitaIvaCliente", d.partitaIva, l.partitaIva},
            {"NominativoCliente", d.nominativo, l.nominativo},
            {"NominativoCliente2", d.nominativo2, l.nominativo2},
            {"Annotazioni", d.annotazioni, l.annotazioni}};
}

// The dates pass through data() on both sides, so two empty dates compare equal and an emptied one
// is stored Null. IDDelega is among the fields, so a saved flow can be given to another
// delegation; SalvaFlusso checks first that this one exists.
std::vector<CampoScritto> campiFlusso(const FlussoDelega &f, const FlussoDelega &l)
{
    return {{"IDDelega", f.idDelega, l.idDelega},
            {"NominativoInvio", f.nominativoInvio, l.nominativoInvio},
            {"DataDelega", data(f.dataDelega), data(l.dataDelega)},
            {"ScadenzaDelega", data(f.scadenzaDelega), data(l.scadenzaDelega)},
            {"PathCartella", f.pathCartella, l.pathCartella},
            {"SiglaProgramma", f.siglaProgramma, l.siglaProgramma},
            {"Sospensione", f.sospensione, l.sospensione},
            {"TipoFlussoMittente", f.mittente, l.mittente},
            {"TipoFlussoDestinatario", f.destinatario, l.destinatario},
            {"Note", f.note, l.note}};
}

// The prefix lets a joined row carry a flow and its company together: with "D_" the company's key
// is read from D_ID, while flussoDa takes the flow's own key from ID in the same row.
Delega delegaDa(tg::Recordset &rs, const QString &prefisso = QString())
{
    const auto testo = [&](const char *campo) { return rs[prefisso + QString::fromLatin1(campo)].Testo(); };
    return {.id = qint32(rs[prefisso + QStringLiteral("ID")].Intero()),
            .identificativoFiscale = testo("IdentificativoFiscaleCliente"),
            .partitaIva = testo("PartitaIvaCliente"),
            .nominativo = testo("NominativoCliente"),
            .nominativo2 = testo("NominativoCliente2"),
            .annotazioni = testo("Annotazioni")};
}

// Looks the columns up by name, so a query feeding it must supply all of them under these names,
// through SELECT * on DelegheDettagli or through ColonneFlusso.
FlussoDelega flussoDa(tg::Recordset &rs)
{
    const auto testo = [&](const char *campo) { return rs[QString::fromLatin1(campo)].Testo(); };
    const auto giorno = [&](const char *campo) {
        const tg::Campo c = rs[QString::fromLatin1(campo)];
        // Null is tested before the date is taken, so an empty column gives an invalid QDate, the
        // form in which FlussoDelega marks an empty date.
        return c.IsNull() ? QDate() : c.Data();
    };
    return {.id = qint32(rs[QStringLiteral("ID")].Intero()),
            .idDelega = qint32(rs[QStringLiteral("IDDelega")].Intero()),
            .dataDelega = giorno("DataDelega"),
            .scadenzaDelega = giorno("ScadenzaDelega"),
            .nominativoInvio = testo("NominativoInvio"),
            .pathCartella = testo("PathCartella"),
            .siglaProgramma = testo("SiglaProgramma"),
            .sospensione = rs[QStringLiteral("Sospensione")].Booleano(),
            .mittente = int(rs[QStringLiteral("TipoFlussoMittente")].Intero()),
            .destinatario = int(rs[QStringLiteral("TipoFlussoDestinatario")].Intero()),
            .note = testo("Note")};
}

// Both joined tables have an ID, so it is qualified and then renamed to the plain ID that flussoDa
// reads. The other names stand unqualified, which works only while Deleghe has no column of the
// same name; a shared name would make the query ambiguous.
const QString ColonneFlusso =
    QStringLiteral("DelegheDettagli.ID AS ID, IDDelega, DataDelega, ScadenzaDelega, NominativoInvio, PathCartella, "
                   "SiglaProgramma, Sospensione, TipoFlussoMittente, TipoFlussoDestinatario, Note");

} // namespace

ArchivioDeleghe::ArchivioDeleghe() : m_connessione(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub)) {}

ArchivioDeleghe::ArchivioDeleghe(std::shared_ptr<tg::Connessione> connessione) : m_connessione(std::move(connessione))
{
}

// ---- Delegations -----------------------------------------------------------------------------

std::optional<Delega> ArchivioDeleghe::Leggi(qint32 id)
{
    // The result also serves as the letto argument of a later Salva, which measures other users'
    // changes against it.
    tg::Recordset rs(m_connessione, QStringLiteral("SELECT * FROM Deleghe WHERE ID = ?"), {id}, tg::adOpenStatic,
                     tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return delegaDa(rs);
}

// The tax code is tested first, so a delegation that collides on both is reported for its tax
// code. The two flags let a caller test one field alone; Salva leaves both on.
ArchivioDeleghe::Doppione ArchivioDeleghe::CercaDoppione(const Delega &delega, bool codiceFiscale, bool partitaIva)
{
    // Only the column name is put into the text, and it comes from the two literals below; the
    // value and the ID are bound. A delegation not yet saved has ID 0, so the ID test excludes no
    // stored row. One matching row is enough, and a null result means there is none.
    const auto esiste = [&](const char *campo, const QString &valore) {
        const QString colonna = QString::fromLatin1(campo);
        return !m_connessione
                    ->Valore(QStringLiteral("SELECT ID FROM Deleghe WHERE lower(trim(ifnull(%1, ''))) = lower(trim(?)) "
                                            "AND ID <> ? LIMIT 1")
                                 .arg(colonna),
                             {valore, delega.id})
                    .isNull();
    };
    if (codiceFiscale && esiste("IdentificativoFiscaleCliente", delega.identificativoFiscale))
        return Doppione::CodiceFiscale;
    // A company without a VAT number is no duplicate of another one.
    if (partitaIva && !delega.partitaIva.trimmed().isEmpty() && esiste("PartitaIvaCliente", delega.partitaIva))
        return Doppione::PartitaIva;
    return Doppione::Nessuno;
}

QString ArchivioDeleghe::MessaggioDoppione(Doppione doppione)
{
    // There is no default branch, so the compiler can warn when an enumerator is added without a
    // message. Nessuno falls through to the empty text.
    switch (doppione) {
    case Doppione::CodiceFiscale:
        return MessaggioCodiceFiscaleEsistente;
    case Doppione::PartitaIva:
        return MessaggioPartitaIvaEsistente;
    case Doppione::Nessuno:
        break;
    }
    return QString();
}

qint32 ArchivioDeleghe::Salva(const Delega &delega, const Delega &letto)
{
    // Opened before the duplicate check, so that the check, the comparison with the values read
    // and the write belong to one transaction.
    tg::Transazione t(m_connessione);
    // Checked again under the write lock: another PC may have stored the
    // same company since the card checked it.
    if (const Doppione d = CercaDoppione(delega); d != Doppione::Nessuno)
        rifiuta(MessaggioDoppione(d), Duplicata);
    // For a new delegation the ID is 0 and the query finds nothing; the recordset is then only the
    // place where AddNew puts the row. Unlike the readers, it is opened with a lock type that
    // allows writing.
    tg::Recordset rs(m_connessione, QStringLiteral("SELECT * FROM Deleghe WHERE ID = ?"), {delega.id},
                     tg::adOpenDynamic, tg::adLockOptimistic);
    // For a saved row the caller has to pass the values it read: with letto left at its default,
    // stored fields that are not empty would look changed by someone else and the save would be
    // refused.
    const bool nuova = delega.id == 0;
    if (nuova)
        rs.AddNew();
    else if (rs.Eof())
        rifiuta(MessaggioDelegaEliminata);
    scrivi(rs, campiDelega(delega, letto), nuova);
    // A new row's ID is assigned by the database, so it can be read only after scrivi has sent the
    // row.
    const qint32 id = nuova ? qint32(rs[QStringLiteral("ID")].Intero()) : delega.id;
    t.commit();
    return id;
}

void ArchivioDeleghe::Elimina(qint32 id)
{
    tg::Transazione t(m_connessione);
    // The flows go with it (the relation's cascading delete).
    m_connessione->Esegui(QStringLiteral("DELETE FROM Deleghe WHERE ID = ?"), {id});
    t.commit();
}

// ---- Flows ---------------------------------------------------------------------------------------

QList<FlussoDelega> ArchivioDeleghe::Flussi(qint32 idDelega)
{
    // SQLite sorts Null before other values, so flows without a start date come first, and ID
    // settles the order of flows with the same date.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT * FROM DelegheDettagli WHERE IDDelega = ? ORDER BY DataDelega, ID"),
                     {idDelega}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<FlussoDelega> flussi;
    for (; !rs.Eof(); rs.MoveNext())
        flussi.append(flussoDa(rs));
    return flussi;
}

std::optional<FlussoDelega> ArchivioDeleghe::LeggiFlusso(qint32 id)
{
    tg::Recordset rs(m_connessione, QStringLiteral("SELECT * FROM DelegheDettagli WHERE ID = ?"), {id},
                     tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return flussoDa(rs);
}

qint32 ArchivioDeleghe::SalvaFlusso(const FlussoDelega &flusso, const FlussoDelega &letto)
{
    tg::Transazione t(m_connessione);
    // Tested for new and saved flows alike, inside the transaction, so a flow is not stored under
    // a delegation that another user has deleted since the card was opened.
    if (m_connessione->Valore(QStringLiteral("SELECT ID FROM Deleghe WHERE ID = ?"), {flusso.idDelega}).isNull())
        rifiuta(MessaggioDelegaEliminata);
    tg::Recordset rs(m_connessione, QStringLiteral("SELECT * FROM DelegheDettagli WHERE ID = ?"), {flusso.id},
                     tg::adOpenDynamic, tg::adLockOptimistic);
    const bool nuovo = flusso.id == 0;
    if (nuovo)
        rs.AddNew();
    else if (rs.Eof())
        rifiuta(MessaggioFlussoEliminato);
    // The same field-by-field comparison as for a delegation: with a saved flow only the changed
    // columns are written, and a conflict on one of them refuses the whole save.
    scrivi(rs, campiFlusso(flusso, letto), nuovo);
    const qint32 id = nuovo ? qint32(rs[QStringLiteral("ID")].Intero()) : flusso.id;
    t.commit();
    return id;
}

void ArchivioDeleghe::EliminaFlusso(qint32 id)
{
    tg::Transazione t(m_connessione);
    m_connessione->Esegui(QStringLiteral("DELETE FROM DelegheDettagli WHERE ID = ?"), {id});
    t.commit();
}

std::optional<ArchivioDeleghe::Titolare> ArchivioDeleghe::TitolareNumero(const QString &pathCartella)
{
    // The number is compared exactly as stored, without the trimming that FlussiNumero applies,
    // and neither suspension nor dates are looked at. The lowest ID decides when several flows
    // share the number.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT NominativoInvio, SiglaProgramma FROM DelegheDettagli "
                                    "WHERE PathCartella = ? ORDER BY ID LIMIT 1"),
                     {pathCartella}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return Titolare{rs[QStringLiteral("NominativoInvio")].Testo(), rs[QStringLiteral("SiglaProgramma")].Testo()};
}

// ---- Readers -------------------------------------------------------------------------------------

CondizioneSql ArchivioDeleghe::CondizioneDelegaValida(const QDate &oggi, const QString &alias)
{
    // The alias gets its dot here, so "DelegheDettagli" yields DelegheDettagli.DataDelega and an
    // empty alias yields the bare column name.
    const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // Year-month-day texts sort in date order, so text comparison is enough. Cutting to ten
    // characters matters on the boundary day: a stored "2024-03-31 00:00:00" compared whole would
    // be greater than "2024-03-31" and a flow would not yet be in force on its first day. Both
    // ends are inclusive, and the day is bound twice, once for each question mark.
    const QString giorno = oggi.toString(Qt::ISODate);
    // A date left empty (Null, or an empty text) sets no bound; a stored
    // date and time counts by its day.
    return {QStringLiteral("(ifnull(%1DataDelega, '') = '' OR substr(%1DataDelega, 1, 10) <= ?) AND "
                           "(ifnull(%1ScadenzaDelega, '') = '' OR substr(%1ScadenzaDelega, 1, 10) >= ?)")
                .arg(p),
            {giorno, giorno}};
}

namespace {

// The flows of the sender's delegation in force and not suspended, with a further test.
QString selezioneFlussi(const CondizioneSql &valida, const QString &altro)
{
    // The question marks come in the order start day, end day, tax identifier, and callers must
    // bind them so. A Null suspension counts as not suspended. The further test is joined with AND
    // and gets no brackets, so one containing OR has to bring its own.
    return QStringLiteral("SELECT ") + ColonneFlusso +
           QStringLiteral(" FROM DelegheDettagli INNER JOIN Deleghe ON Deleghe.ID = DelegheDettagli.IDDelega "
                          "WHERE ") +
           valida.sql +
           QStringLiteral(" AND trim(Deleghe.IdentificativoFiscaleCliente) = trim(?) "
                          "AND NOT ifnull(DelegheDettagli.Sospensione, 0) AND ") +
           altro + QStringLiteral(" ORDER BY DelegheDettagli.ID");
}

} // namespace

QList<FlussoDelega> ArchivioDeleghe::FlussiVersoSdI(const QString &identificativo, const QDate &oggi)
{
    const CondizioneSql valida = CondizioneDelegaValida(oggi, QStringLiteral("DelegheDettagli"));
    // The 2 is the stored code TipoFlusso::SdI. The tax identifier is bound after the two days
    // because its question mark comes after theirs.
    tg::Recordset rs(m_connessione, selezioneFlussi(valida, QStringLiteral("TipoFlussoDestinatario = 2")),
                     valida.parametri + QVariantList{identificativo}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<FlussoDelega> flussi;
    for (; !rs.Eof(); rs.MoveNext())
        flussi.append(flussoDa(rs));
    return flussi;
}

QList<FlussoDelega> ArchivioDeleghe::FlussiCopiaFatture(const QString &identificativo, const QDate &oggi)
{
    const CondizioneSql valida = CondizioneDelegaValida(oggi, QStringLiteral("DelegheDettagli"));
    // Code 1 on both sides is TipoFlusso::Cliente, so only flows from client to client are taken.
    tg::Recordset rs(m_connessione,
                     selezioneFlussi(valida, QStringLiteral("TipoFlussoMittente = 1 AND TipoFlussoDestinatario = 1")),
                     valida.parametri + QVariantList{identificativo}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<FlussoDelega> flussi;
    for (; !rs.Eof(); rs.MoveNext())
        flussi.append(flussoDa(rs));
    return flussi;
}

QString ArchivioDeleghe::IdentificativoDaPartitaIva(const QString &partitaIva)
{
    // Without this exit an empty number would match the first delegation stored with an empty VAT
    // number and return that company's identifier.
    if (partitaIva.trimmed().isEmpty())
        return QString();
    return m_connessione
        ->Valore(QStringLiteral("SELECT IdentificativoFiscaleCliente FROM Deleghe "
                                "WHERE trim(PartitaIvaCliente) = trim(?) ORDER BY ID LIMIT 1"),
                 {partitaIva})
        .toString();
}

QList<CanaleCliente> ArchivioDeleghe::CanaliDaSdI(const QString &identificativo, const QDate &oggi)
{
    // DISTINCT works on destination, program and client number together, so two flows that differ
    // only in dates or sender name give one channel. A flow of program Quintar passes with origin
    // 1 and destination 1; one of Velmorasti with the same codes does not, as it needs destination
    // 2.
    const CondizioneSql valida = CondizioneDelegaValida(oggi, QStringLiteral("DelegheDettagli"));
    // AND binds before OR: origin SdI, or Quintar, or Velmorasti towards SdI.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT DISTINCT TipoFlussoDestinatario, SiglaProgramma, PathCartella "
                                    "FROM DelegheDettagli INNER JOIN Deleghe ON Deleghe.ID = DelegheDettagli.IDDelega "
                                    "WHERE ") +
                         valida.sql +
                         QStringLiteral(" AND trim(Deleghe.IdentificativoFiscaleCliente) = trim(?) "
                                        "AND NOT ifnull(Sospensione, 0) AND (TipoFlussoMittente = 2 "
                                        "OR (SiglaProgramma = 'Quintar' OR SiglaProgramma = 'Velmorasti' "
                                        "AND TipoFlussoDestinatario = 2)) ORDER BY SiglaProgramma"),
                     valida.parametri + QVariantList{identificativo}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<CanaleCliente> canali;
    for (; !rs.Eof(); rs.MoveNext())
        canali.append({int(rs[QStringLiteral("TipoFlussoDestinatario")].Intero()),
                       rs[QStringLiteral("SiglaProgramma")].Testo(), rs[QStringLiteral("PathCartella")].Testo()});
    return canali;
}

QList<FlussoConDelega> ArchivioDeleghe::FlussiNumero(const QString &pathCartella, const QDate &oggi)
{
    // The company's columns get the prefix D_ so that they do not clash with the flow's ID;
    // delegaDa is called below with the same prefix.
    QString sql = QStringLiteral("SELECT ") + ColonneFlusso +
                  QStringLiteral(", Deleghe.ID AS D_ID, Deleghe.IdentificativoFiscaleCliente AS "
                                 "D_IdentificativoFiscaleCliente, Deleghe.PartitaIvaCliente AS D_PartitaIvaCliente, "
                                 "Deleghe.NominativoCliente AS D_NominativoCliente, Deleghe.NominativoCliente2 AS "
                                 "D_NominativoCliente2, Deleghe.Annotazioni AS D_Annotazioni "
                                 "FROM DelegheDettagli INNER JOIN Deleghe ON Deleghe.ID = DelegheDettagli.IDDelega "
                                 "WHERE trim(PathCartella) = trim(?) AND NOT ifnull(Sospensione, 0)");
    // The client number comes first because its question mark precedes those of the date test,
    // which is appended only when a day is given.
    QVariantList parametri{pathCartella};
    // An invalid day means all dates. The test has to be left out then, since an invalid QDate
    // gives an empty text and each flow with a start date would fail the comparison.
    if (oggi.isValid()) {
        const CondizioneSql valida = CondizioneDelegaValida(oggi, QStringLiteral("DelegheDettagli"));
        sql += QStringLiteral(" AND ") + valida.sql;
        parametri += valida.parametri;
    }
    sql += QStringLiteral(" ORDER BY Deleghe.ID, DelegheDettagli.ID");
    tg::Recordset rs(m_connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    QList<FlussoConDelega> flussi;
    for (; !rs.Eof(); rs.MoveNext())
        flussi.append({flussoDa(rs), delegaDa(rs, QStringLiteral("D_"))});
    return flussi;
}
