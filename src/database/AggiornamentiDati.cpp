#include "database/mDatabase.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/TipiCampo.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/mStruttureMDB.h"

#include <sqlite3.h>

#include <QRegularExpression>

namespace mDatabase {

namespace {

using tqGestioneTabelle::Connessione;

QString &versioneDati()
{
    static QString v;
    return v;
}

const QString Azienda = QStringLiteral("dbDolvenstra");
const QString TrafficoFE = QStringLiteral("dbFE");

bool esisteCampo(Connessione &c, const QString &tabella, const QString &campo)
{
    return c.Valore(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                    {tabella, campo})
               .toLongLong() > 0;
}

// Widens a Text field to the given size. SQLite keeps the size only in the
// declared type, so the table's stored definition is rewritten (the rows are
// not touched: the storage class stays text). A field that is as wide or
// wider, or a Memo, has nothing to change.
void allargaTesto(Connessione &c, const QString &tabella, const QString &campo, int dimensione)
{
    const QVariant dichiarato = c.Valore(
        QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), {tabella, campo});
    if (dichiarato.isNull())
        throw Errore(CodiciErrore::ElementoNonTrovato,
                     QStringLiteral("Il campo %1.%2 non esiste.").arg(tabella, campo));
    int attuale = 0;
    const TipiCampo::Tipo tipo = TipiCampo::TipoDaDichiarazione(dichiarato.toString(), &attuale);
    if (tipo != TipiCampo::Text || attuale >= dimensione)
        return;

    const QVariant nome = c.Valore(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {tabella});
    const QString definizione =
        c.Valore(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {nome}).toString();
    const QString nomeCampo = QRegularExpression::escape(campo);
    const QRegularExpression colonna(
        QStringLiteral("((?:\"%1\"|\\[%1\\]|`%1`|(?<![\\w\"])%1(?![\\w\"]))\\s+TEXT\\s*\\()\\s*\\d+\\s*(\\))")
            .arg(nomeCampo),
        QRegularExpression::CaseInsensitiveOption);
    int trovati = 0;
    for (auto it = colonna.globalMatch(definizione); it.hasNext(); it.next())
        ++trovati;
    if (trovati != 1)
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Impossibile modificare la dimensione del campo %1.%2.").arg(tabella, campo));
    QString nuova = definizione;
    nuova.replace(colonna, QStringLiteral("\\1%1\\2").arg(dimensione));

    sqlite3 *h = c.Handle();
    int difensivo = 0;
    sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, -1, &difensivo);
    if (difensivo)
        sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    try {
        const qint64 versioneSchema = c.Valore(QStringLiteral("PRAGMA schema_version")).toLongLong();
        c.Esegui(QStringLiteral("PRAGMA writable_schema = ON"));
        c.Esegui(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ?"), {nuova, nome});
        c.Esegui(QStringLiteral("PRAGMA schema_version = %1").arg(versioneSchema + 1));
        c.Esegui(QStringLiteral("PRAGMA writable_schema = OFF"));
    } catch (...) {
        try {
            c.Esegui(QStringLiteral("PRAGMA writable_schema = OFF"));
        } catch (...) {
        }
        if (difensivo)
            sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        throw;
    }
    if (difensivo)
        sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// Removes a relation made by the schema engine; nothing when there is none.
void eliminaRelazione(Connessione &c, const QString &nome)
{
    for (const QString &trigger : mStruttureMDB::TriggerRelazione(nome))
        c.Esegui(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(trigger));
    if (c.EsisteTabella(QLatin1String(mStruttureMDB::TabellaMetadatiRelazioni)))
        c.Esegui(
            QStringLiteral("DELETE FROM %1 WHERE Nome = ?").arg(QLatin1String(mStruttureMDB::TabellaMetadatiRelazioni)),
            {nome});
}

// --- The steps ----------------------------------------------------------------

void passo_1_0_98(Connessione &c)
{
    c.Esegui(QStringLiteral("UPDATE DatiFatturaElettronica SET FlagSezionale = 0 WHERE FlagSezionale IS NULL"));
    c.Esegui(QStringLiteral("UPDATE FattureEmesse SET Sezionale = 0 WHERE Sezionale IS NULL"));
    c.Esegui(QStringLiteral("UPDATE FattureProForma SET Sezionale = 0 WHERE Sezionale IS NULL"));
}

void passo_1_0_102(Connessione &c)
{
    c.Esegui(
        QStringLiteral("UPDATE FattureElettroniche SET BolloImporto = 0, AcquistoNumero = '', AcquistoCommessa = '', "
                       "AcquistoCUP = '', AcquistoCIG = '', SAL = 0, PagamentoCondizioni = '', "
                       "PagamentoModalita = '', PagamentoUfficioPostale = '', PagamentoIstituto = '', "
                       "PagamentoIBAN = '', PagamentoBIC = ''"));
}

void passo_1_0_107(Connessione &c)
{
    c.Esegui(QStringLiteral("UPDATE CatalogoAllegati SET IDFatturaElettronica = 0, Compressione = '', Formato = '', "
                            "Descrizione = ''"));
    c.Esegui(QStringLiteral("UPDATE FattureElettroniche SET ContrattoNumero = '', ContrattoCommessa = '', "
                            "ContrattoCUP = '', ContrattoCIG = ''"));
    eliminaRelazione(c, QStringLiteral("relFattureElettroniche"));
}

void passo_1_0_180(Connessione &c)
{
    // Every e-invoice record becomes split payment, except those of documents with a withholding.
    c.Esegui(QStringLiteral("UPDATE FattureElettroniche SET EsigibilitaIva = 2"));
    c.Esegui(QStringLiteral("UPDATE FattureElettroniche SET EsigibilitaIva = 0 WHERE EXISTS (SELECT 1 FROM "
                            "FattureEmesse AS f WHERE f.ID = FattureElettroniche.IDFatturaEmessa AND "
                            "f.RitenutaAcconto <> 0)"));
}

void passo_1_0_206(Connessione &c)
{
    c.Esegui(QStringLiteral("UPDATE Rubrica SET FEModalita = 0, FEDestinatario = '', FEPec = '', "
                            "FERiferimentoAmministrazione = ''"));
    c.Esegui(QStringLiteral("UPDATE Rubrica SET FEModalita = 2 WHERE IFNULL(IPA, '') <> ''"));
}

void passo_1_1_1(Connessione &c)
{
    // Only a database that still has the transmission number of the earlier structure has something to copy.
    if (!esisteCampo(c, QStringLiteral("FattureElettroniche"), QStringLiteral("NumeroInvio")))
        return;
    c.Esegui(QStringLiteral("UPDATE FattureElettroniche SET ProgressivoInvio = NumeroInvio WHERE NumeroInvio > 0"));
}

void passo_1_1_43(Connessione &c)
{
    const QVariant flag =
        c.Valore(QStringLiteral("SELECT FlagSezionale FROM DatiFatturaElettronica ORDER BY rowid LIMIT 1"));
    if (flag.isNull() || flag.toLongLong() != 1)
        return;
    c.Esegui(QStringLiteral("UPDATE DatiStudio SET Coda2 = ? WHERE rowid = (SELECT MIN(rowid) FROM DatiStudio)"),
             {QStringLiteral("/E")});
}

void passo_1_1_82(Connessione &c)
{
    allargaTesto(c, QStringLiteral("MultiDiarioFlussiSDI"), QStringLiteral("NomeFileZip"), 80);
}

void passo_1_1_200(Connessione &c)
{
    allargaTesto(c, QStringLiteral("DiarioFlussiSDI"), QStringLiteral("NomeFileZip"), 80);
}

void passo_1_1_223(Connessione &c)
{
    c.Esegui(QStringLiteral("UPDATE DatiFatturaElettronica SET TXIdPaese = '', TXIdCodice = '', TXTelefono = '', "
                            "TXEmail = ''"));
}

void passo_1_1_335(Connessione &c)
{
    c.Esegui(QStringLiteral("UPDATE FattureEmesse SET ImportoScontoCassa = 0 WHERE ImportoScontoCassa IS NULL"));
    c.Esegui(QStringLiteral("UPDATE FattureProForma SET ImportoScontoCassa = 0 WHERE ImportoScontoCassa IS NULL"));
}

void passo_1_1_415(Connessione &c)
{
    // Self-invoices (series 6 and above) count as settled.
    c.Esegui(QStringLiteral("UPDATE FattureEmesse SET PartitaChiusa = 1 WHERE IFNULL(Sezionale, 0) >= 6"));
}

// The related-document references move from the e-invoice record to
// DatiSupplementari: for each issued document without supplementary rows,
// its newest e-invoice record with references supplies them.
void passo_1_2_1(Connessione &c)
{
    tqGestioneTabelle::Recordset origini(
        tqGestioneTabelle::ConnessioneCondivisa(c.Nome()),
        QStringLiteral("SELECT ID, ABS(IDFatturaEmessa) AS Documento, IFNULL(AcquistoNumero, '') <> '' AS Acquisto, "
                       "IFNULL(ContrattoNumero, '') <> '' AS Contratto, IFNULL(CollegataNumero, '') <> '' AS Collegata "
                       "FROM FattureElettroniche WHERE IFNULL(AcquistoNumero, '') <> '' OR "
                       "IFNULL(ContrattoNumero, '') <> '' OR IFNULL(CollegataNumero, '') <> '' "
                       "ORDER BY ABS(IDFatturaEmessa), ID DESC"));
    const QString copia = QStringLiteral(
        "INSERT INTO DatiSupplementari (IDFatturaEmessa, Tipo, RiferimentoNumeroLinea, NumeroDocumento, Data, NumItem, "
        "CodiceCommessaConvenzione, CodiceCUP, CodiceCIG) SELECT ABS(IDFatturaEmessa), ?, 0, IFNULL(%1Numero, ''), "
        "%1Data, '', %2, %3, %4 FROM FattureElettroniche WHERE ID = ?");
    for (origini.MoveFirst(); !origini.Eof(); origini.MoveNext()) {
        const qint64 id = origini[QStringLiteral("ID")].Intero();
        const qint64 documento = origini[QStringLiteral("Documento")].Intero();
        if (c.Valore(QStringLiteral("SELECT COUNT(*) FROM DatiSupplementari WHERE IDFatturaEmessa = ?"), {documento})
                .toLongLong() > 0)
            continue;
        // A record whose issued document is gone has nothing to attach its references to.
        if (c.Valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesse WHERE ID = ?"), {documento}).toLongLong() == 0)
            continue;
        if (origini[QStringLiteral("Acquisto")].Booleano())
            c.Esegui(copia.arg(QStringLiteral("Acquisto"), QStringLiteral("IFNULL(AcquistoCommessa, '')"),
                               QStringLiteral("IFNULL(AcquistoCUP, '')"), QStringLiteral("IFNULL(AcquistoCIG, '')")),
                     {0, id});
        if (origini[QStringLiteral("Contratto")].Booleano())
            c.Esegui(copia.arg(QStringLiteral("Contratto"), QStringLiteral("IFNULL(ContrattoCommessa, '')"),
                               QStringLiteral("IFNULL(ContrattoCUP, '')"), QStringLiteral("IFNULL(ContrattoCIG, '')")),
                     {1, id});
        if (origini[QStringLiteral("Collegata")].Booleano())
            c.Esegui(copia.arg(QStringLiteral("Collegata"), QStringLiteral("''"), QStringLiteral("''"),
                               QStringLiteral("''")),
                     {4, id});
    }
}

// The VAT codes made from an exemption reference whose stamp-duty flag the
// code tables gave wrong: intra-EU supplies of goods (art. 41 DL 331/93) and
// supplies to San Marino and the Vatican (art. 71 DPR 633/72) need no stamp
// duty, like exports. Only the code made from the reference, still pointing
// at it and still holding the old flag, is set right: a company's own code
// for the same reference, or one moved to another reference, keeps what the
// user chose.
void passo_1_2_35(Connessione &c)
{
    const struct
    {
        const char *codice;
        const char *riferimento;
    } sigle[] = {{"N3201", "N-3-201"}, {"N3301", "N-3-301"}};
    for (const auto &s : sigle)
        c.Esegui(QStringLiteral("UPDATE SigleIva SET EsenzioneBollo = 1 WHERE trim(Codice) = ? COLLATE NOCASE AND "
                                "trim(AswTipoEsenzione) = ? COLLATE NOCASE AND EsenzioneBollo = 0"),
                 {QString::fromLatin1(s.codice), QString::fromLatin1(s.riferimento)});
}

struct Passo
{
    const char *soglia;
    const QString *connessione;
    void (*esegui)(Connessione &);
};

const Passo passi[] = {
    {"1.0.98", &Azienda, passo_1_0_98},   {"1.0.102", &Azienda, passo_1_0_102},  {"1.0.107", &Azienda, passo_1_0_107},
    {"1.0.180", &Azienda, passo_1_0_180}, {"1.0.206", &Azienda, passo_1_0_206},  {"1.1.1", &Azienda, passo_1_1_1},
    {"1.1.43", &Azienda, passo_1_1_43},   {"1.1.82", &TrafficoFE, passo_1_1_82}, {"1.1.200", &Azienda, passo_1_1_200},
    {"1.1.223", &Azienda, passo_1_1_223}, {"1.1.335", &Azienda, passo_1_1_335},  {"1.1.415", &Azienda, passo_1_1_415},
    {"1.2.1", &Azienda, passo_1_2_1},     {"1.2.35", &Azienda, passo_1_2_35},
};

} // namespace

QString VersioneDati()
{
    return versioneDati();
}

void AggiornaDatiVersione(const QString &nomeConnessione, QString &versioneMemorizzata, const QString &fileDatabase,
                          const QString &versioneProgramma)
{
    const QString programma = versioneProgramma.isEmpty() ? tqVersioni::VersioneProgramma() : versioneProgramma;
    // An empty stored version is taken as the running one: nothing runs.
    if (versioneMemorizzata.isEmpty())
        versioneMemorizzata = programma;
    const QString chiaveMemorizzata = tqVersioni::ChiaveVersione(versioneMemorizzata);
    const QString chiaveProgramma = tqVersioni::ChiaveVersione(programma);

    auto passiDopo = [&](const QString &chiaveDa) {
        QList<const Passo *> elenco;
        for (const Passo &p : passi) {
            const QString chiave = tqVersioni::ChiaveVersione(QString::fromLatin1(p.soglia));
            if (nomeConnessione == *p.connessione && chiaveDa < chiave && chiave <= chiaveProgramma)
                elenco.append(&p);
        }
        return elenco;
    };
    QList<const Passo *> daEseguire = passiDopo(chiaveMemorizzata);

    if (!daEseguire.isEmpty()) {
        Connessione &c = tqGestioneTabelle::ConnessioniAperte(nomeConnessione);
        QString soglia;
        c.IniziaTransazione();
        try {
            // The write lock is ours from here: another user who opened the
            // database meanwhile may have run the fix-ups already, so the
            // stamp is read again and only what is still missing runs.
            const QString timbro =
                c.Valore(QStringLiteral("SELECT Versione FROM TQVersione LIMIT 1")).toString().trimmed();
            if (!timbro.isEmpty() && tqVersioni::ChiaveVersione(timbro) > chiaveMemorizzata) {
                versioneMemorizzata = timbro;
                daEseguire = passiDopo(tqVersioni::ChiaveVersione(timbro));
            }
            for (const Passo *p : std::as_const(daEseguire)) {
                soglia = QString::fromLatin1(p->soglia);
                p->esegui(c);
            }
            // Stamped with the fix-ups, in the same transaction, so that
            // nobody sees the fixed data under the old stamp.
            if (!daEseguire.isEmpty() && tqVersioni::ChiaveVersione(versioneMemorizzata) < chiaveProgramma)
                c.Esegui(QStringLiteral("UPDATE TQVersione SET Versione = ?"), {programma});
            c.ConfermaTransazione();
        } catch (const Errore &e) {
            try {
                c.AnnullaTransazione();
            } catch (...) {
            }
            throw Errore(e.Numero(),
                         QStringLiteral("Aggiornamento dei dati alla versione %1 non riuscito.\n%2\n\n%3")
                             .arg(soglia, fileDatabase, e.Descrizione()),
                         QStringLiteral("AggiornaDatiVersione"));
        } catch (...) {
            try {
                c.AnnullaTransazione();
            } catch (...) {
            }
            throw;
        }
    }
    versioneDati() = QString::fromLatin1(VersioneDatiCorrente);
}

void RegistraAggiornamentiDati(const QString &versioneProgramma)
{
    tqGestioneTabelle::ImpostaAggiornamentoDati(
        [versioneProgramma](const QString &nome, const QString &memorizzata, const QString &file) {
            QString versione = memorizzata;
            AggiornaDatiVersione(nome, versione, file, versioneProgramma);
        });
}

} // namespace mDatabase

namespace mStruttureMDB {

void RegistraAggiornamentiDati()
{
    mDatabase::RegistraAggiornamentiDati();
}

} // namespace mStruttureMDB
