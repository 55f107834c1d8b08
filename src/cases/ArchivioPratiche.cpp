/*
 * Keeps customer cases and their activities, and turns the chargeable activities of a closed case
 * into rows of the charge queue. A card reads with Leggi and LeggiAttivita and hands what it read
 * back to Salva, which compares it with the stored state inside the transaction before it writes.
 * IDImportoDaFatturare ties an activity to its charge row: TrasferisciAddebiti sets it,
 * RiparaCollegamenti clears it once that row is gone, and Salva leaves it as it is on the
 * activities it updates. The methods that write open their own Transazione on the shared
 * connection.
 */
#include "cases/ArchivioPratiche.h"

#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "customers/ArchivioAllegati.h"
#include "customers/ScritturaAddebiti.h"

#include <algorithm>

namespace tg = tqGestioneTabelle;

const QString ArchivioPratiche::MessaggioModificataDaAltri =
    QStringLiteral("La pratica è stata modificata da un altro utente dopo la lettura. Riaprire la pratica e ripetere "
                   "l'operazione.");
const QString ArchivioPratiche::MessaggioPraticaEliminata =
    QStringLiteral("La pratica non esiste più: potrebbe essere stata eliminata da un altro utente.");

namespace {

const QString Origine = QStringLiteral("ArchivioPratiche");

// The activities of a case that a transfer takes: a closed case, a non-zero
// amount, the charge box ticked, no charge row yet.
const QString DaTrasferire = QStringLiteral(
    " FROM Interventi JOIN Pratiche ON Pratiche.ID = Interventi.IDPratica "
    "WHERE Interventi.ImportoAddebito <> 0 AND Interventi.IDImportoDaFatturare = 0 AND Interventi.FlagAddebito <> 0 "
    "AND ifnull(Pratiche.DataChiusura, '') <> '' AND Interventi.IDPratica = ?");

// An invalid date becomes a null variant, so the column is stored as NULL. For DataChiusura that
// is the mark of an open case, which the ifnull test in DaTrasferire leaves out.
QVariant dataONull(const QDate &data)
{
    return data.isValid() ? QVariant(data) : QVariant();
}

// SQLite keeps this value per connection, so inserts made by another PC do not disturb it. Call it
// straight after the INSERT concerned, because the next insert on the same connection replaces it.
qint32 ultimoId(tg::Connessione &c)
{
    return qint32(c.Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong());
}

} // namespace

ArchivioPratiche::ArchivioPratiche(std::shared_ptr<tg::Connessione> connessione) : m_connessione(std::move(connessione))
{
}

int ArchivioPratiche::RiparaCollegamenti()
{
    tg::Transazione t(m_connessione);
    // An activity linked to charge row 40 goes back to 0 when the queue has no row 40;
    // DaTrasferire asks for a link of 0, so the activity can then be transferred again. Links to
    // rows that still exist are untouched.
    const int riparati = m_connessione->Esegui(QStringLiteral(
        "UPDATE Interventi SET IDImportoDaFatturare = 0 WHERE IDImportoDaFatturare <> 0 AND NOT EXISTS "
        "(SELECT 1 FROM ImportiDaFatturare WHERE ImportiDaFatturare.ID = Interventi.IDImportoDaFatturare)"));
    t.commit();
    return riparati;
}

// An unknown Id gives an empty optional, which verificaLetta reads as a case deleted meanwhile.
std::optional<Pratica> ArchivioPratiche::Leggi(qint32 id)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT ID, codRubrica, DataApertura, Oggetto, Note, DataChiusura, Priorita "
                                    "FROM Pratiche WHERE ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    Pratica p;
    p.id = qint32(rs[QStringLiteral("ID")].Intero());
    p.codRubrica = rs[QStringLiteral("codRubrica")].Intero();
    p.dataApertura = rs[QStringLiteral("DataApertura")].DataOra();
    p.oggetto = rs[QStringLiteral("Oggetto")].Testo();
    p.note = rs[QStringLiteral("Note")].Testo();
    p.dataChiusura = rs[QStringLiteral("DataChiusura")].Data();
    p.priorita = int(rs[QStringLiteral("Priorita")].Intero());
    return p;
}

std::vector<Attivita> ArchivioPratiche::LeggiAttivita(qint32 idPratica)
{
    // The LEFT JOIN keeps activities that have no charge row, and ifnull gives them invoice 0. The
    // Id as second sort key fixes the order of activities on the same date.
    tg::Recordset rs(
        m_connessione,
        QStringLiteral("SELECT Interventi.ID AS ID, DataIntervento, InizioOre, FineOre, Descrizione, Tecnico, "
                       "ImportoAddebito, SiglaIva, FlagAddebito, IDImportoDaFatturare, "
                       "ifnull(ImportiDaFatturare.IDFatturaEmessa, 0) AS IDFattura "
                       "FROM Interventi LEFT JOIN ImportiDaFatturare "
                       "ON Interventi.IDImportoDaFatturare = ImportiDaFatturare.ID "
                       "WHERE IDPratica = ? ORDER BY DataIntervento, Interventi.ID"),
        {idPratica}, tg::adOpenStatic, tg::adLockReadOnly);
    std::vector<Attivita> attivita;
    for (; !rs.Eof(); rs.MoveNext()) {
        Attivita a;
        a.id = qint32(rs[QStringLiteral("ID")].Intero());
        a.data = rs[QStringLiteral("DataIntervento")].Data();
        a.inizio = ControlliPratiche::OraDaArchivio(rs[QStringLiteral("InizioOre")].Value());
        a.fine = ControlliPratiche::OraDaArchivio(rs[QStringLiteral("FineOre")].Value());
        a.descrizione = rs[QStringLiteral("Descrizione")].Testo();
        a.tecnico = rs[QStringLiteral("Tecnico")].Testo();
        a.importo = rs[QStringLiteral("ImportoAddebito")].Importo();
        // Blanks stored around the VAT code are dropped here, so they play no part in the
        // comparison made by verificaLetta.
        a.siglaIva = rs[QStringLiteral("SiglaIva")].Testo().trimmed();
        a.daAddebitare = rs[QStringLiteral("FlagAddebito")].Booleano();
        a.idImportoDaFatturare = qint32(rs[QStringLiteral("IDImportoDaFatturare")].Intero());
        a.idFatturaEmessa = qint32(rs[QStringLiteral("IDFattura")].Intero());
        attivita.push_back(a);
    }
    return attivita;
}

QString ArchivioPratiche::Oggetto(qint32 id)
{
    return m_connessione->Valore(QStringLiteral("SELECT Oggetto FROM Pratiche WHERE ID = ?"), {id}).toString();
}

QString ArchivioPratiche::Telefono(qint64 codiceCliente)
{
    return m_connessione
        ->Valore(QStringLiteral("SELECT RubricaSedi.Telefono FROM RubricaSedi JOIN Rubrica ON Rubrica.ID = "
                                "RubricaSedi.IDRubrica WHERE Rubrica.Codice = ? ORDER BY RubricaSedi.TipoSede LIMIT 1"),
                 {codiceCliente})
        .toString();
}

QList<ArchivioPratiche::AllegatoPratica> ArchivioPratiche::Allegati(qint32 idPratica, qint64 codiceCliente)
{
    // Case and customer must both match, so a document that carries the case number but is filed
    // under another customer is not listed.
    tg::Recordset rs(
        m_connessione,
        QStringLiteral("SELECT ID, NomeFile, EstensioneFile, Note FROM CatalogoAllegati WHERE IDPratica = ? "
                       "AND IDFatturaElettronica = 0 AND codRubrica = ? ORDER BY NomeFile, ID"),
        {idPratica, codiceCliente}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<AllegatoPratica> allegati;
    // The last member, origine, stays empty: these documents are already stored and have no chosen
    // file waiting to be copied.
    for (; !rs.Eof(); rs.MoveNext())
        allegati.append({qint32(rs[QStringLiteral("ID")].Intero()), rs[QStringLiteral("NomeFile")].Testo(),
                         rs[QStringLiteral("EstensioneFile")].Testo(), rs[QStringLiteral("Note")].Testo(), QString()});
    return allegati;
}

ArchivioPratiche::Salvata ArchivioPratiche::Salva(const Pratica &pratica, const std::vector<Attivita> &attivita,
                                                  const std::vector<AllegatoPratica> &allegati,
                                                  const QString &cartellaAllegati,
                                                  const std::optional<PraticaLetta> &letta)
{
    // The list lives outside the inner call so that it survives an exception. A rollback undoes
    // rows but not files, so the copies made so far are removed here, after salva and its
    // transaction have unwound, and the same error goes on to the caller.
    QStringList copiati;
    try {
        return salva(pratica, attivita, allegati, cartellaAllegati, letta, copiati);
    } catch (...) {
        for (const QString &file : copiati)
            FileAllegati::RimuoviFile(file);
        throw;
    }
}

// Writes in a fixed order within one transaction: check against what was read, case row,
// activities, waiting documents. The case comes first because activities and documents need its
// Id. Ids are filled in on the copy in esito, so the caller's pratica and attivita are unchanged
// if the save fails.
ArchivioPratiche::Salvata ArchivioPratiche::salva(const Pratica &pratica, const std::vector<Attivita> &attivita,
                                                  const std::vector<AllegatoPratica> &allegati,
                                                  const QString &cartellaAllegati,
                                                  const std::optional<PraticaLetta> &letta, QStringList &copiati)
{
    Salvata esito{pratica.id, attivita};
    tg::Transazione t(m_connessione);
    // The check runs inside the transaction that does the writing. It is skipped for a new case,
    // when letta is not given, and when letta belongs to a different case.
    if (esito.id != 0 && letta && letta->pratica.id == esito.id)
        verificaLetta(*letta);
    // INSERT and UPDATE share these five values, so both statements must list their columns in
    // this order, with the extra value last. The opening date is added for the INSERT alone: an
    // update does not change it.
    const QVariantList campi{pratica.codRubrica, pratica.oggetto, pratica.note, dataONull(pratica.dataChiusura),
                             pratica.priorita};
    if (esito.id == 0) {
        m_connessione->Esegui(QStringLiteral("INSERT INTO Pratiche (codRubrica, Oggetto, Note, DataChiusura, Priorita, "
                                             "DataApertura) VALUES (?, ?, ?, ?, ?, ?)"),
                              campi + QVariantList{pratica.dataApertura});
        // Taken before the activities are inserted, since their inserts would replace the last row
        // Id.
        esito.id = ultimoId(*m_connessione);
    } else if (m_connessione->Esegui(QStringLiteral("UPDATE Pratiche SET codRubrica = ?, Oggetto = ?, Note = ?, "
                                                    "DataChiusura = ?, Priorita = ? WHERE ID = ?"),
                                     campi + QVariantList{esito.id}) == 0) {
        // SQLite counts the rows an UPDATE matches even when their values stay the same, so a
        // count of 0 means that no case with this Id is left.
        throw Errore(Rifiutata, MessaggioPraticaEliminata, Origine);
    }

    // Mark every stored activity, write back those of the card, sweep the rest.
    m_connessione->Esegui(QStringLiteral("UPDATE Interventi SET FlagElimina = 1 WHERE IDPratica = ?"), {esito.id});
    // With activities 1, 2 and 3 stored and a card holding 1, 3 and a new one, all three are
    // marked, 1 and 3 are written back and unmarked, the new one is inserted unmarked, and the
    // sweep deletes 2. Updating rows in place, rather than deleting and inserting them again, is
    // what keeps their Ids and their links to the charge queue.
    for (Attivita &a : esito.attivita) {
        // A local copy is passed to AllineaCodice, so the activity returned to the caller keeps
        // its code as it was given.
        QString sigla = a.siglaIva;
        const QVariantList valori{esito.id,
                                  dataONull(a.data),
                                  ControlliPratiche::OraPerArchivio(a.inizio),
                                  ControlliPratiche::OraPerArchivio(a.fine),
                                  a.descrizione,
                                  a.tecnico,
                                  QVariant::fromValue(a.importo),
                                  tqGestioneStringhe::AllineaCodice(sigla, 5),
                                  a.daAddebitare};
        // An activity another PC deleted meanwhile is stored again as a new one.
        const bool scritta =
            a.id != 0 &&
            m_connessione->Esegui(QStringLiteral("UPDATE Interventi SET IDPratica = ?, DataIntervento = ?, "
                                                 "InizioOre = ?, FineOre = ?, Descrizione = ?, Tecnico = ?, "
                                                 "ImportoAddebito = ?, SiglaIva = ?, FlagAddebito = ?, "
                                                 "FlagElimina = 0 WHERE ID = ? AND IDPratica = ?"),
                                  valori + QVariantList{a.id, esito.id}) > 0;
        // True for a new activity, and for one whose Id no longer exists or belongs to another
        // case, since the UPDATE asks for both Ids.
        if (!scritta) {
            m_connessione->Esegui(QStringLiteral("INSERT INTO Interventi (IDPratica, DataIntervento, InizioOre, "
                                                 "FineOre, Descrizione, Tecnico, ImportoAddebito, SiglaIva, "
                                                 "FlagAddebito, FlagElimina, IDImportoDaFatturare) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                                  valori);
            // The new Id goes into the result, so that the next save updates this row instead of
            // adding it again. Both links are reset to match the 0 just stored: a row inserted
            // here has no charge row, whatever the activity carried before.
            a.id = ultimoId(*m_connessione);
            a.idImportoDaFatturare = 0;
            a.idFatturaEmessa = 0;
        }
    }
    // This has to follow the loop: run earlier, it would delete every activity of the case while
    // all are still marked.
    m_connessione->Esegui(QStringLiteral("DELETE FROM Interventi WHERE FlagElimina <> 0 AND IDPratica = ?"),
                          {esito.id});

    // The documents that waited for the new case, each with its copy.
    const QDateTime adesso = Orologio::Adesso();
    const qint32 idPratica = esito.id;
    for (const AllegatoPratica &a : allegati) {
        // Documents that have an Id are already in the catalogue and need no second copy.
        if (a.id != 0)
            continue;
        ArchivioAllegati::Allegato allegato;
        allegato.codRubrica = pratica.codRubrica;
        allegato.nomeFile = a.nomeFile;
        allegato.estensione = a.estensione;
        allegato.note = a.note;
        allegato.origine = a.origine;
        (void)ArchivioAllegati(m_connessione)
            .Salva(allegato, cartellaAllegati, adesso, FileAllegati::LimiteDocumento,
                   [idPratica](tg::Recordset &riga) { riga[QStringLiteral("IDPratica")] = idPratica; });
        // Listed only once Salva has returned. If the name is refused because it is taken, the
        // file already in the folder is not in the list, and the cleanup does not delete it.
        copiati << FileAllegati::PercorsoAllegato(cartellaAllegati, a.nomeFile, a.estensione);
    }
    t.commit();
    return esito;
}

// Reads the case again through the same connection, hence within the transaction opened by salva,
// and throws on a difference. Returning normally means the save may go on.
void ArchivioPratiche::verificaLetta(const PraticaLetta &letta)
{
    const std::optional<Pratica> ora = Leggi(letta.pratica.id);
    if (!ora)
        throw Errore(Rifiutata, MessaggioPraticaEliminata, Origine);
    // What the save writes; the links are the transfer's and stay as they are.
    const auto senzaCollegamenti = [](std::vector<Attivita> righe) {
        // Cleared on both sides, so a transfer made since the card was read does not count as a
        // change by another user.
        for (Attivita &a : righe)
            a.idImportoDaFatturare = a.idFatturaEmessa = 0;
        // Sorted by Id because the two lists may be ordered differently: LeggiAttivita goes by
        // date, while the list of a card that has just saved keeps the card's order.
        std::sort(righe.begin(), righe.end(), [](const Attivita &x, const Attivita &y) { return x.id < y.id; });
        return righe;
    };
    // Every field of the case counts, the opening date included, and so does an activity added or
    // missing.
    if (*ora != letta.pratica ||
        senzaCollegamenti(LeggiAttivita(letta.pratica.id)) != senzaCollegamenti(letta.attivita))
        throw Errore(Rifiutata, MessaggioModificataDaAltri, Origine);
}

// Only the case row is named; its activities go through the relation between the tables, so this
// relies on that relation being enforced.
void ArchivioPratiche::Elimina(qint32 id)
{
    tg::Transazione t(m_connessione);
    m_connessione->Esegui(QStringLiteral("DELETE FROM Pratiche WHERE ID = ?"), {id});
    t.commit();
}

int ArchivioPratiche::ContaDaTrasferire(qint32 idPratica)
{
    // Uses the same condition as the transfer, so the number shown and the rows taken agree unless
    // the data changes in between.
    return m_connessione->Valore(QStringLiteral("SELECT count(*)") + DaTrasferire, {idPratica}).toInt();
}

// Works in two passes: it collects the activities to charge, then writes each one in a transaction
// of its own. If one fails, the pairs committed before it stay, and a new call picks up the rest
// because the linked ones no longer match DaTrasferire.
int ArchivioPratiche::TrasferisciAddebiti(qint32 idPratica)
{
    struct DaAddebitare
    {
        qint32 id;
        qint64 codRubrica;
        QString descrizione;
        Currency importo;
        QString siglaIva;
        int natura;
    };
    std::vector<DaAddebitare> righe;
    {
        // The VAT code is matched without outer blanks and regardless of letter case, so "n4 "
        // finds "N4". A code missing from SigleIva gives a NULL Natura but does not drop the
        // activity, as a plain join would. The inner block closes the recordset before the writes
        // begin.
        tg::Recordset rs(m_connessione,
                         QStringLiteral("SELECT Interventi.ID AS ID, Pratiche.codRubrica AS codRubrica, "
                                        "Interventi.Descrizione AS Descrizione, Interventi.ImportoAddebito AS Importo, "
                                        "Interventi.SiglaIva AS SiglaIva, (SELECT Natura FROM SigleIva WHERE "
                                        "trim(SigleIva.Codice) = trim(ifnull(Interventi.SiglaIva, '')) "
                                        "COLLATE NOCASE LIMIT 1) AS Natura") +
                             DaTrasferire + QStringLiteral(" ORDER BY Interventi.ID"),
                         {idPratica}, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            righe.push_back({qint32(rs[QStringLiteral("ID")].Intero()), rs[QStringLiteral("codRubrica")].Intero(),
                             rs[QStringLiteral("Descrizione")].Testo(), rs[QStringLiteral("Importo")].Importo(),
                             rs[QStringLiteral("SiglaIva")].Testo(), int(rs[QStringLiteral("Natura")].Intero())});
    }
    int scritte = 0;
    for (const DaAddebitare &r : righe) {
        tg::Transazione t(m_connessione);
        // A manual charge of no service and no account: an "other charge"
        // when its VAT code has an exemption nature.
        ImportoDaFatturare importo{.codRubrica = r.codRubrica};
        // A Natura of 3, for instance, gives type 1, and 0 gives type 0.
        importo.riga.tipoAddebito = r.natura > 0 ? 1 : 0;
        importo.riga.rigaInFattura = r.descrizione;
        importo.riga.importo = r.importo;
        importo.riga.codSiglaIva = r.siglaIva;
        const qint32 idImporto = ScritturaAddebiti(m_connessione, Orologio::Adesso()).Registra(importo, {});
        // Linked only while still unlinked: a transfer of the same case by
        // another PC has taken it already, and this charge row goes.
        if (m_connessione->Esegui(QStringLiteral("UPDATE Interventi SET IDImportoDaFatturare = ? "
                                                 "WHERE ID = ? AND IDImportoDaFatturare = 0"),
                                  {idImporto, r.id}) == 0) {
            // Takes back the charge row that Registra has just written, so the activity is not
            // charged twice; it is not counted either.
            t.rollback();
            continue;
        }
        t.commit();
        ++scritte;
    }
    return scritte;
}
