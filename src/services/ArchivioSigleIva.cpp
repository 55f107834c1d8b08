/*
 * Reads, saves, deletes and replaces the VAT codes of a company database, and looks up exemption
 * references in a second database. Other tables refer to a VAT code by its text, so confronto
 * supplies the one comparison used to find codes and their uses. Salva first resolves the
 * reference's nature, then checks and writes the row in a transaction. Elimina asks Utilizzo
 * whether the code is still referred to before it deletes, and SostituisciInPrestazioni moves
 * services from one code to another. Refusals are thrown before the commit.
 */
#include "services/ArchivioSigleIva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"

namespace tg = tqGestioneTabelle;

const QString ArchivioSigleIva::MessaggioSiglaEliminata =
    QStringLiteral("La sigla iva non esiste più: potrebbe essere stata eliminata da un altro utente.");
const QString ArchivioSigleIva::MessaggioSiglaInesistente = QStringLiteral("** Sigla Iva inesistente **");
const QString ArchivioSigleIva::MessaggioCodiceEsistente =
    QStringLiteral("Il codice %1 è già assegnato a un'altra sigla iva: potrebbe essere stato registrato da un altro "
                   "utente.");

namespace {

const QString Origine = QStringLiteral("ArchivioSigleIva");

[[noreturn]] void rifiuta(const QString &messaggio)
{
    throw Errore(ArchivioSigleIva::Rifiutata, messaggio, Origine);
}

// letta reads these columns by name and Salva assigns through a recordset opened on them, so a
// column added to either must be listed here too.
const QString CampiSigla =
    QStringLiteral("ID, Codice, Descrizione, Aliquota, Natura, SiglaContabilita, AswTipoEsenzione, EsenzioneBollo, "
                   "NuovaNatura, Nuovo");

// The recordset must stand on a row: Leggi and Cerca test Eof before they call this.
SiglaIva letta(tg::Recordset &rs)
{
    SiglaIva s;
    s.id = qint32(rs[QStringLiteral("ID")].Intero());
    s.codice = rs[QStringLiteral("Codice")].Testo();
    s.descrizione = rs[QStringLiteral("Descrizione")].Testo();
    s.aliquota = rs[QStringLiteral("Aliquota")].Importo();
    s.natura = int(rs[QStringLiteral("Natura")].Intero());
    s.siglaContabilita = rs[QStringLiteral("SiglaContabilita")].Testo();
    s.aswTipoEsenzione = rs[QStringLiteral("AswTipoEsenzione")].Testo();
    s.esenzioneBollo = rs[QStringLiteral("EsenzioneBollo")].Booleano();
    s.nuovaNatura = rs[QStringLiteral("NuovaNatura")].Testo();
    s.nuovo = rs[QStringLiteral("Nuovo")].Booleano();
    return s;
}

// A stored code against a typed one: both trimmed, without regard to case,
// a missing value as "".
QString confronto(const QString &campo)
{
    // The text holds exactly one placeholder, so each use needs one more bound value, in the same
    // order. campo becomes part of the SQL and must be a column name fixed in the code, not user
    // input.
    return QStringLiteral("trim(ifnull(") + campo + QStringLiteral(", '')) = trim(?) COLLATE NOCASE");
}

} // namespace

QString ArchivioSigleIva::MessaggioUso(Uso uso)
{
    QString dove;
    // There is no default branch: a value added to Uso needs its own case, or the sentence below
    // is built without saying what is associated.
    switch (uso) {
    case Uso::Nessuno:
        return QString();
    case Uso::Prestazioni:
        dove = QStringLiteral("prestazioni associate");
        break;
    case Uso::Addebiti:
        dove = QStringLiteral("addebiti da fatturare associati");
        break;
    case Uso::Rubrica:
        dove = QStringLiteral("nominativi con esenzione iva associati");
        break;
    case Uso::DatiAzienda:
        dove = QStringLiteral("dati generali dell'azienda (casse previdenziali) associati");
        break;
    case Uso::InterventiPratiche:
        dove = QStringLiteral("interventi di pratiche associati");
        break;
    }
    return QStringLiteral("Operazione non consentita. Sono presenti ") + dove +
           QStringLiteral(" a questa sigla iva. Ripetere l'operazione dopo aver eliminato le associazioni.");
}

ArchivioSigleIva::ArchivioSigleIva(std::shared_ptr<tg::Connessione> azienda, std::shared_ptr<tg::Connessione> tabelle)
    : m_azienda(std::move(azienda)), m_tabelle(std::move(tabelle))
{
}

std::optional<SiglaIva> ArchivioSigleIva::Leggi(qint32 id)
{
    tg::Recordset rs(m_azienda, QStringLiteral("SELECT ") + CampiSigla + QStringLiteral(" FROM SigleIva WHERE ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return letta(rs);
}

std::optional<SiglaIva> ArchivioSigleIva::Cerca(const QString &codice)
{
    // Where several rows hold the same code, the lowest Id is returned, so repeated lookups agree.
    // A typed "22" finds a stored "   22".
    tg::Recordset rs(m_azienda,
                     QStringLiteral("SELECT ") + CampiSigla + QStringLiteral(" FROM SigleIva WHERE ") +
                         confronto(QStringLiteral("Codice")) + QStringLiteral(" ORDER BY ID LIMIT 1"),
                     {codice}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return letta(rs);
}

// The code tables are needed only when the rate is zero and a reference is given. In that case a
// missing tabelle connection makes Riferimento throw before the transaction has begun.
qint32 ArchivioSigleIva::Salva(const SchedaSiglaIva &scheda)
{
    // The reference's nature is read before the transaction: the code tables
    // are another database.
    const QString nuovaNatura = scheda.aliquota.isZero() ? NaturaRiferimento(scheda.aswTipoEsenzione) : QString();
    QString digitato = scheda.codice;
    // The width of 5 must match the one in SostituisciInPrestazioni, which writes the same code
    // into the services.
    const QString codice = tqGestioneStringhe::AllineaCodice(digitato, 5);

    tg::Transazione t(m_azienda);
    tg::Recordset rs(m_azienda, QStringLiteral("SELECT ") + CampiSigla + QStringLiteral(" FROM SigleIva WHERE ID = ?"),
                     {scheda.id}, tg::adOpenDynamic, tg::adLockOptimistic);
    // An empty recordset is expected for Id 0 but means a deleted row for any other Id. This test
    // must come first, because the duplicate check below reads the row's stored code.
    if (scheda.id != 0 && rs.Eof())
        rifiuta(MessaggioSiglaEliminata);
    // A code another row holds is refused, checked under the save's write
    // lock (another PC may have stored it since the card checked it). A
    // saved row that keeps its code is not checked: codes stored twice
    // before the code was unique can still be edited.
    if (scheda.id == 0 || rs[QStringLiteral("Codice")].Testo().trimmed().compare(codice.trimmed(), Qt::CaseInsensitive))
        if (!m_azienda
                 ->Valore(QStringLiteral("SELECT ID FROM SigleIva WHERE ID <> ? AND ") +
                              confronto(QStringLiteral("Codice")) + QStringLiteral(" LIMIT 1"),
                          {scheda.id, codice})
                 .isNull())
            throw Errore(CodiciErrore::CodiceDuplicato, MessaggioCodiceEsistente.arg(codice.trimmed()), Origine);
    // From here a new and a saved row share the same path: the assignments fill either the added
    // row or the one just read.
    if (scheda.id == 0)
        rs.AddNew();
    rs[QStringLiteral("Codice")] = codice;
    rs[QStringLiteral("Descrizione")] = scheda.descrizione;
    rs[QStringLiteral("Aliquota")] = scheda.aliquota;
    rs[QStringLiteral("SiglaContabilita")] = scheda.siglaContabilita;
    rs[QStringLiteral("AswTipoEsenzione")] = scheda.aswTipoEsenzione;
    rs[QStringLiteral("Natura")] = scheda.natura;
    // Nature 4 with the box clear stores true; nature 0 with the box clear stores false, as does
    // any nature with the box ticked.
    rs[QStringLiteral("EsenzioneBollo")] = scheda.natura > 0 && !scheda.marcaBollo;
    rs[QStringLiteral("NuovaNatura")] = nuovaNatura;
    rs[QStringLiteral("Nuovo")] = true;
    rs.Update();
    const qint32 id = qint32(rs[QStringLiteral("ID")].Intero());
    t.commit();
    return id;
}

ArchivioSigleIva::Uso ArchivioSigleIva::Utilizzo(const QString &codice)
{
    // The array order decides which use is reported when there are several: a code found in both
    // Programmi and Rubrica returns Prestazioni. %1 and %2 are filled in with the comparisons in
    // the loop below.
    const struct
    {
        Uso uso;
        const char *sql;
    } ricerche[] = {
        {Uso::Prestazioni, "SELECT 1 FROM Programmi WHERE %1 LIMIT 1"},
        // The charges not invoiced yet (0, or no Id at all) through the index on the Id.
        {Uso::Addebiti,
         "SELECT 1 FROM ImportiDaFatturare WHERE (IDFatturaEmessa = 0 OR IDFatturaEmessa IS NULL) AND %1 LIMIT 1"},
        {Uso::Rubrica, "SELECT 1 FROM Rubrica WHERE %1 LIMIT 1"},
        {Uso::DatiAzienda, "SELECT 1 FROM DatiStudio WHERE %1 OR %2 LIMIT 1"},
        {Uso::InterventiPratiche, "SELECT 1 FROM Interventi WHERE %1 LIMIT 1"},
    };
    // A code that is empty once trimmed is no code: nothing uses it.
    if (codice.trimmed().isEmpty())
        return Uso::Nessuno;
    for (const auto &r : ricerche) {
        QString sql = QString::fromLatin1(r.sql);
        QVariantList parametri{codice};
        switch (r.uso) {
        case Uso::Prestazioni:
        case Uso::Addebiti:
            sql = sql.arg(confronto(QStringLiteral("CodSiglaIva")));
            break;
        case Uso::Rubrica:
            sql = sql.arg(confronto(QStringLiteral("CodSiglaIvaEsenzione")));
            break;
        case Uso::DatiAzienda:
            sql =
                sql.arg(confronto(QStringLiteral("CodSiglaIvaCassa1")), confronto(QStringLiteral("CodSiglaIvaCassa2")));
            // Two columns are compared, each with its own placeholder, so the code is bound twice.
            parametri << codice;
            break;
        case Uso::InterventiPratiche:
            sql = sql.arg(confronto(QStringLiteral("SiglaIva")));
            break;
        case Uso::Nessuno:
            break;
        }
        // SELECT 1 gives a value as soon as one row matches; a null result means the code is not
        // used there.
        if (!m_azienda->Valore(sql, parametri).isNull())
            return r.uso;
    }
    return Uso::Nessuno;
}

void ArchivioSigleIva::Elimina(qint32 id)
{
    tg::Transazione t(m_azienda);
    const QVariant codice = m_azienda->Valore(QStringLiteral("SELECT Codice FROM SigleIva WHERE ID = ?"), {id});
    if (codice.isNull())
        return; // gone already
    // The check runs on the same connection and inside the transaction that deletes, so both
    // belong to one unit of work.
    if (const Uso uso = Utilizzo(codice.toString()); uso != Uso::Nessuno)
        rifiuta(MessaggioUso(uso));
    m_azienda->Esegui(QStringLiteral("DELETE FROM SigleIva WHERE ID = ?"), {id});
    t.commit();
}

int ArchivioSigleIva::SostituisciInPrestazioni(const QString &vecchio, const QString &nuovo)
{
    QString digitato = nuovo;
    const QString codice = tqGestioneStringhe::AllineaCodice(digitato, 5);
    tg::Transazione t(m_azienda);
    // The new code is verified before vecchio is looked at, so an unknown one is refused even when
    // there would be nothing to replace.
    if (!Cerca(nuovo))
        rifiuta(MessaggioSiglaInesistente);
    // A blank vecchio must not reach the UPDATE: confronto reads a missing code as "", so it would
    // match the services without a code and give them the new one.
    const int cambiate = vecchio.trimmed().isEmpty()
                             ? 0
                             : m_azienda->Esegui(QStringLiteral("UPDATE Programmi SET CodSiglaIva = ? WHERE ") +
                                                     confronto(QStringLiteral("CodSiglaIva")),
                                                 {codice, vecchio});
    t.commit();
    return cambiate;
}

std::optional<RiferimentoNormativo> ArchivioSigleIva::Riferimento(const QString &aswCod)
{
    // The connection is optional in the constructor, so its absence is reported here, at first
    // need.
    if (!m_tabelle)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Archivio delle tabelle non aperto."), Origine);
    // The reference is compared as typed, without trimming.
    tg::Recordset rs(m_tabelle,
                     QStringLiteral("SELECT AswNatura, AswDescrizione, EsenteBollo FROM ASWSigleIva "
                                    "WHERE AswCod = ? LIMIT 1"),
                     {aswCod}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return RiferimentoNormativo{rs[QStringLiteral("AswNatura")].Testo(), rs[QStringLiteral("AswDescrizione")].Testo(),
                                rs[QStringLiteral("EsenteBollo")].Booleano()};
}

QString ArchivioSigleIva::NaturaRiferimento(const QString &aswCod)
{
    // Returning before Riferimento lets a zero-rate code without a reference be saved even when
    // the code tables are not open.
    if (aswCod.isEmpty())
        return QString();
    const auto r = Riferimento(aswCod);
    // An unknown reference is not an error here; it yields an empty nature, which Salva then
    // stores.
    return r ? r->natura : QString();
}

QString ArchivioSigleIva::QueryCodiceEsistente()
{
    return QStringLiteral("SELECT ID FROM SigleIva WHERE Trim(Codice)='@VALORE'");
}

QString ArchivioSigleIva::QueryTipoEsenzione()
{
    // The two columns are joined as "N4 - text". In SQL, || gives NULL when either side is NULL,
    // so Des is filled only if both are present.
    return QStringLiteral("SELECT (AswNatura || ' - ' || AswDescrizione) AS Des FROM ASWSigleIva "
                          "WHERE Trim(AswCod)='@VALORE'");
}
