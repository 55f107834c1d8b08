/*
 * Moves one month's exchange files from the working folders into that month's archive folder, and
 * their journal rows from the working database into the month's own database. CopiaMese drives it:
 * it checks the chosen month, takes the flow lock, refuses a month with unfinished flows,
 * completes the archive's structure and then runs two steps, one for each journal. Each step moves
 * files first and then transfers the rows whose files went, in one transaction held by
 * PassoArchivio. Rows belong to a month by the seven characters of year and day of the year inside
 * their file name. A stopped run can be repeated, because missing files are passed over and rows
 * already archived are recognised.
 */
#include "sdihub/ArchivioMensileHub.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/IstruzioniPreparate.h"
#include "common/Recordset.h"
#include "common/tqSistema.h"
#include "database/TabelleArchiviMinori.h"
#include "database/mStruttureMDB.h"
#include "sdihub/HubSdi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <exception>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tg = tqGestioneTabelle;
using namespace mStruttureMDB;

namespace ArchivioMensileHub {

namespace {

constexpr int PrimoAnno = 2019;
constexpr int MassimoNomiIncompleti = 5;
const QString NomeDatabase = QStringLiteral("GestioneSDI");
const QString EtichettaBlocco = QStringLiteral("Copia Archivio SdI Mese");

// The names come from journal rows and from zip listings and are joined straight to a folder path.
// A name that is empty, is "." or "..", or holds a separator would lead to something other than an
// entry of that folder.
bool nomeSemplice(const QString &nome)
{
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
           !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\'));
}

// Empty means the file could not be read: a SHA-256 digest has 32 bytes even for an empty file, so
// the two cases cannot be confused.
QByteArray impronta(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return h.result();
}

// The text says that the file is still in its place, so this may be called only while the source
// has not been removed.
[[noreturn]] void copiaNonRiuscita(const QString &origine, const QString &destinazione, const QString &causa)
{
    throw Errore(0, QStringLiteral("Copia del file ") + origine + QStringLiteral(" in ") + destinazione +
                        QStringLiteral(" non riuscita: ") + causa +
                        QStringLiteral("\r\nL'archiviazione è stata interrotta; il file è rimasto al suo posto."));
}

// A file that cannot be renamed into the archive (another file system, or a
// file of that name that a rename cannot replace): copied under ".name.part",
// checked against the source, put in place, and only then deleted from the share.
void copiaVerificata(const QString &nome, const QString &sorgente, const QString &destinazione, qint64 dimensione)
{
    // The order matters: until the copy has been compared with the source, neither a file already
    // in the archive nor the source itself is touched.
    const QString bersaglio = destinazione + nome;
    const QString parziale = destinazione + QLatin1Char('.') + nome + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a partial file left by a stopped run would make the copy
    // fail.
    QFile::remove(parziale);
    if (!QFile::copy(sorgente, parziale))
        copiaNonRiuscita(sorgente, destinazione, QStringLiteral("scrittura non riuscita"));
    // The empty digest has to be tested by itself, because two files that both cannot be read
    // would give equal empty digests. The size is the one found at look-up, so a source that grew
    // between look-up and copy is refused too.
    const QByteArray attesa = impronta(sorgente);
    if (attesa.isEmpty() || QFileInfo(parziale).size() != dimensione || impronta(parziale) != attesa) {
        QFile::remove(parziale);
        copiaNonRiuscita(sorgente, destinazione, QStringLiteral("la copia non corrisponde all'originale"));
    }
    // QFile::rename does not replace an existing file, so the old one is removed first, at a point
    // where the verified copy already lies beside it.
    if (QFileInfo::exists(bersaglio) && !QFile::remove(bersaglio)) {
        QFile::remove(parziale);
        copiaNonRiuscita(sorgente, destinazione, QStringLiteral("il file esistente non si può sostituire"));
    }
    if (!QFile::rename(parziale, bersaglio)) {
        QFile::remove(parziale);
        copiaNonRiuscita(sorgente, destinazione, QStringLiteral("scrittura non riuscita"));
    }
    // Removed last. If this fails the archive keeps its copy, but the exception leaves the row
    // uncounted, so it stays in the working journal and the next run handles the file again.
    if (!QFile::remove(sorgente))
        throw Errore(0, QStringLiteral("Il file ") + sorgente +
                            QStringLiteral(" è stato archiviato ma non si può eliminare dalla cartella di lavoro."));
}

// The file moves of one run. Each folder is opened once and the files are
// looked up and renamed by their names inside it, so that a month of
// thousands of files costs one short look-up and one rename each.
class Spostamenti
{
public:
    Spostamenti() = default;
    // Folders that could not be opened are kept as -1 and have nothing to close.
    ~Spostamenti()
    {
        for (const int fd : std::as_const(m_cartelle))
            if (fd >= 0)
                ::close(fd);
    }
    // A copy would hold the same descriptors, and both destructors would close them.
    Spostamenti(const Spostamenti &) = delete;
    Spostamenti &operator=(const Spostamenti &) = delete;

    // As SpostaFile.
    bool Sposta(const QString &nome, const QString &origine, const QString &destinazione)
    {
        // The result false means that nothing was moved and is not an error; a step goes on with
        // the row. Failures to move a file that is there are thrown.
        if (!nomeSemplice(nome) || origine.isEmpty())
            return false;
        const QByteArray nomeFile = QFile::encodeName(nome);
        const int da = cartella(origine, false);
        struct stat info = {};
        // The entry itself is examined, not what a link points to, so a symbolic link is refused
        // below as not being a regular file.
        if (da < 0 || ::fstatat(da, nomeFile.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // A missing file is an ordinary case, for instance one moved by an earlier run that
            // stopped. errno still belongs to fstatat here, since no other call comes between.
            if (da >= 0 && errno == ENOENT)
                return false;
            const QString sorgente = origine + nome;
            // The folder or the entry cannot be looked up so: by its path.
            const QFileInfo fi(sorgente);
            // exists() follows links and says no for a broken one, so the link is asked for
            // separately; it is then refused rather than taken for a missing file.
            if (!fi.exists() && !fi.isSymLink())
                return false;
            if (fi.isSymLink() || !fi.isFile())
                copiaNonRiuscita(sorgente, destinazione, QStringLiteral("non è un file regolare"));
            // Fills in the two fields the rest of the method uses, so that both ways of looking up
            // continue alike.
            info.st_size = fi.size();
            info.st_mode = S_IFREG;
        }
        const QString sorgente = origine + nome;
        if (!S_ISREG(info.st_mode))
            copiaNonRiuscita(sorgente, destinazione, QStringLiteral("non è un file regolare"));
        // Asked for only after the file has been found, so a missing file does not create a
        // destination folder.
        const int a = cartella(destinazione, true);
        if (a < 0)
            copiaNonRiuscita(sorgente, destinazione, QStringLiteral("cartella di destinazione non disponibile"));
        // Within one file system the file is renamed, whole or not at all.
        const int rinominato = da >= 0 ? ::renameat(da, nomeFile.constData(), a, nomeFile.constData())
                                       : ::rename(QFile::encodeName(sorgente).constData(),
                                                  QFile::encodeName(destinazione + nome).constData());
        if (rinominato == 0)
            return true;
        // Reached on any failure of the rename, not only between file systems; if the cause also
        // prevents copying, the copy reports it.
        copiaVerificata(nome, sorgente, destinazione, qint64(info.st_size));
        return true;
    }

    // As Sposta, for a file that many rows name (a supply from SdI and each
    // of its client zips): once moved or found missing, not looked up again.
    bool SpostaUnaVolta(const QString &nome, const QString &origine, const QString &destinazione)
    {
        // The folder is part of the key, so the same name in two folders is handled twice. A
        // repeated file returns false and is not counted again, while the row naming it still
        // counts as handled by the caller.
        const QString chiave = origine + nome;
        if (m_trattati.contains(chiave))
            return false;
        m_trattati.insert(chiave);
        return Sposta(nome, origine, destinazione);
    }

    // As SpostaFileElencoZip.
    int SpostaElencoZip(const QString &fileZip, const QString &origine, const QString &destinazione)
    {
        // Moves from the origin folder the files that the package lists; the package itself is
        // only read. Entries lying in a sub-folder of the zip are passed over by nomeSemplice, and
        // listed files that are not in the folder add nothing to the count.
        QStringList voci;
        try {
            voci = tqSistema::VociZip(fileZip);
        } catch (const Errore &) {
            return 0; // a damaged package lists nothing
        }
        int spostati = 0;
        for (const QString &voce : std::as_const(voci))
            if (nomeSemplice(voce))
                spostati += Sposta(voce, origine, destinazione) ? 1 : 0;
        return spostati;
    }

private:
    // The folder opened for look-ups (made first when it is a destination);
    // -1 when it cannot be opened.
    int cartella(const QString &percorso, bool crea)
    {
        // A source folder that failed to open is remembered and not tried again. A destination is
        // tried again, because mkpath may create it now.
        const auto trovata = m_cartelle.constFind(percorso);
        if (trovata != m_cartelle.cend() && (*trovata >= 0 || !crea))
            return *trovata;
        if (crea && !QDir().mkpath(percorso))
            return -1;
        // O_DIRECTORY makes the call fail on anything that is not a folder, and O_CLOEXEC keeps
        // the descriptor out of programs started meanwhile.
        const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The old -1 goes first, as the same folder may have been asked for earlier as a source.
        if (trovata != m_cartelle.cend() && *trovata < 0)
            m_cartelle.remove(percorso);
        // A failed destination is not stored, so a later request starts again from mkpath.
        if (fd >= 0 || !crea)
            m_cartelle.insert(percorso, fd);
        return fd;
    }
    // Open descriptors by folder path, owned by this object until its destructor. The path text is
    // the key, so the same folder spelled in two ways would be opened twice.
    QHash<QString, int> m_cartelle;
    // Folder and name of the files already given to SpostaUnaVolta, whatever the outcome was.
    QSet<QString> m_trattati;
};

// The folders of the working share, read once for the whole move.
struct CartelleLavoro
{
    // File names are appended directly to these paths, so each has to end with its separator.
    QString storicoDatiVersoSdI = HubSdi::StoricoDatiVersoSdI();
    QString storicoDatiDaClienti = HubSdi::StoricoDatiDaClienti();
    QString xmlDaClienti = HubSdi::XMLDaClienti();
    QString esitiFlussi = HubSdi::EsitiFlussi();
    QString storicoDatiDaSdIZip = HubSdi::StoricoDatiDaSdIZip();
    QString storicoDatiVersoClienti = HubSdi::StoricoDatiVersoClienti();
    QString fileFOXml = HubSdi::FileFOXml();
};

// The columns carried across, used for the insert, for the select and for recognising rows already
// archived. The working row is deleted afterwards, so a column missing here is lost with it. ID is
// absent because the archive numbers its own rows, and FlagElimina because it belongs to the
// working journal.
const QStringList CampiWeb = {
    QStringLiteral("DataOraWeb"),
    QStringLiteral("TipoFlussoCliente"),
    QStringLiteral("NomeFileClienteWeb"),
    QStringLiteral("NomeFileSDIWeb"),
    QStringLiteral("FENomeFileClienteWeb"),
    QStringLiteral("IdentificativoFiscaleClienteWeb"),
    QStringLiteral("NumeroEmesseWeb"),
    QStringLiteral("NumeroRicevuteWeb"),
    QStringLiteral("NumeroNotificheWeb"),
    QStringLiteral("TrattatoVersoSDI"),
    QStringLiteral("FEVersoCliente"),
    QStringLiteral("FEInviatoCliente"),
    QStringLiteral("FirmatoCifrato"),
    QStringLiteral("InviatoACliente"),
    QStringLiteral("Notifica"),
};
const QStringList CampiGestione = {
    QStringLiteral("DataOraSDI"),           QStringLiteral("TipoFlussoSDI"),  QStringLiteral("NomeFileSDI"),
    QStringLiteral("NumeroEmesse"),         QStringLiteral("NumeroRicevute"), QStringLiteral("NumeroNotifiche"),
    QStringLiteral("TrattatoVersoCliente"), QStringLiteral("EsitoFlusso"),
};
// The link to the header, IDDiarioFlussiGestioneSDI, is left out because archiviaRigheGestione
// supplies the header's new archive ID in its place.
const QStringList CampiDettaglio = {
    QStringLiteral("NomeFileCliente"),
    QStringLiteral("NomeFileOriginaleSDI"),
    QStringLiteral("IdentificativoFiscaleCliente"),
    QStringLiteral("SiglaNotifica"),
    QStringLiteral("IdentificativoSdI"),
};

// The working database, attached to the archive's connection of the move, so
// that rows go across in set statements and the archive's new rows and the
// working rows' removal are committed together.
const QString Lavoro = QStringLiteral("lavoro");

// "x.A, x.B, ..." of the fields.
QString elenco(const QString &alias, const QStringList &campi)
{
    QStringList c;
    c.reserve(campi.size());
    for (const QString &campo : campi)
        c << alias + QLatin1Char('.') + campo;
    return c.join(QStringLiteral(", "));
}

// "a.ID<=? AND a.A IS h.A AND ...": the row that was already in the archive
// before this step (a move stopped midway and run again), matched on the
// fields carried. Rows the step itself writes are not looked at: two equal
// working rows are two archive rows.
QString stessiCampi(const QStringList &campi)
{
    // The question mark for the highest earlier archive ID comes first in this text, so callers
    // must place its value where the text is inserted in their query.
    QStringList c;
    c.reserve(campi.size() + 1);
    c << QStringLiteral("a.ID<=?");
    // IS and not =, because = between two Null values is not true in SQL and a row with an empty
    // column would never be recognised as archived.
    for (const QString &campo : campi)
        c << QStringLiteral("a.") + campo + QStringLiteral(" IS h.") + campo;
    return c.join(QStringLiteral(" AND "));
}

// Characters 16 to 22 of the file name hold the year and the day of the year. With four plus three
// digits, text order is date order, so January 2024 is the range "2024001" to "2024031".
// CondizioneMeseWeb and CondizioneMeseGestione make the same test without the alias, and they must
// change together: the rows read there are the rows counted here.
QString condizioneMese(const QString &campo)
{
    return QStringLiteral("substr(h.") + campo + QStringLiteral(",16,7)>=? AND substr(h.") + campo +
           QStringLiteral(",16,7)<=?");
}

// The step's rows whose files are in the archive (those of the month up to
// ultimoId, in the order of their IDs) go into the archive and leave the
// working journal, in one transaction. A row already archived is not written
// twice. The count of working rows removed, which must be the count of rows
// whose files were moved: otherwise the journal changed under the move and
// nothing is committed.
class PassoArchivio
{
public:
    explicit PassoArchivio(tg::Connessione &archivio) : m_archivio(archivio) { m_archivio.IniziaTransazione(); }
    // Rolls back unless Conferma has reached the commit. Errors are swallowed because this often
    // runs while another exception is passing, and a second one leaving a destructor would end the
    // program.
    ~PassoArchivio()
    {
        if (m_aperta) {
            try {
                m_archivio.AnnullaTransazione();
            } catch (...) {
            }
        }
    }
    PassoArchivio(const PassoArchivio &) = delete;
    PassoArchivio &operator=(const PassoArchivio &) = delete;
    void Conferma(int rimosse, int attese)
    {
        // The exception leaves m_aperta true, so the destructor undoes inserts and deletions
        // together.
        if (rimosse != attese)
            throw Errore(0, QStringLiteral("Le registrazioni del mese sono cambiate durante l'archiviazione: "
                                           "nessuna riga è stata spostata in questo passo. Ripetere l'archiviazione."));
        // Cleared before the commit, so that the destructor does not attempt a rollback once the
        // commit has been called.
        m_aperta = false;
        m_archivio.ConfermaTransazione();
    }

private:
    tg::Connessione &m_archivio;
    bool m_aperta = true;
};

// Takes the last ID whose files were moved and the number of such rows, and returns how many left
// the working journal. The month test is applied afresh in the database, so the count shows
// whether the journal still matches what was read before the files moved.
int archiviaRigheWeb(tg::Connessione &archivio, const VoceMese &mese, qint64 ultimoId, int attese)
{
    PassoArchivio passo(archivio);
    // The mark of the move is cleared on every row when the step starts.
    archivio.Esegui(QStringLiteral("UPDATE ") + Lavoro +
                    QStringLiteral(".DiarioFlussiWeb SET FlagElimina=0 WHERE FlagElimina IS NOT 0"));
    // With nothing moved, only the reset of the marks is committed.
    if (attese == 0) {
        passo.Conferma(0, 0);
        return 0;
    }
    // Read before the insert: it separates rows already archived from those this step writes, as
    // stessiCampi requires.
    const QVariant ultimoArchiviato =
        archivio.Valore(QStringLiteral("SELECT COALESCE(MAX(ID),0) FROM main.DiarioFlussiWeb"));
    // The limit on the ID keeps out the row at which a copy failed, those after it and those added
    // since.
    const QString mia = condizioneMese(QStringLiteral("NomeFileSDIWeb")) + QStringLiteral(" AND h.ID<=?");
    const QVariantList valori = {mese.primoGiorno, mese.ultimoGiorno, ultimoId};
    archivio.Esegui(QStringLiteral("INSERT INTO main.DiarioFlussiWeb (") + CampiWeb.join(QStringLiteral(", ")) +
                        QStringLiteral(") SELECT ") + elenco(QStringLiteral("h"), CampiWeb) + QStringLiteral(" FROM ") +
                        Lavoro + QStringLiteral(".DiarioFlussiWeb h WHERE ") + mia +
                        QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM main.DiarioFlussiWeb a WHERE ") +
                        stessiCampi(CampiWeb) + QStringLiteral(") ORDER BY h.ID"),
                    valori + QVariantList{ultimoArchiviato});
    // Uses the same condition and values as the insert. Rows already archived are skipped by the
    // insert but deleted here: of 100 rows moved with 30 already archived, 70 are inserted and 100
    // removed, and 100 is the count expected.
    const int rimosse = archivio.Esegui(
        QStringLiteral("DELETE FROM ") + Lavoro + QStringLiteral(".DiarioFlussiWeb AS h WHERE ") + mia, valori);
    passo.Conferma(rimosse, attese);
    return rimosse;
}

// Headers and details move together. The list must be in ascending order of ID, because its last
// element serves as the upper limit for the deletion.
int archiviaRigheGestione(tg::Connessione &archivio, const VoceMese &mese, const QList<qint64> &spostate)
{
    PassoArchivio passo(archivio);
    // IS NOT 0 also takes the rows where the flag is Null, which <> 0 would leave as they are.
    archivio.Esegui(QStringLiteral("UPDATE ") + Lavoro +
                    QStringLiteral(".DiarioFlussiGestioneSDI SET FlagElimina=0 WHERE FlagElimina IS NOT 0"));
    if (spostate.isEmpty()) {
        passo.Conferma(0, 0);
        return 0;
    }
    // Headers and details are numbered separately, so each table needs its own limit, read before
    // either insert.
    const QVariant ultimaTestata =
        archivio.Valore(QStringLiteral("SELECT COALESCE(MAX(ID),0) FROM main.DiarioFlussiGestioneSDI"));
    const QVariant ultimoDettaglio =
        archivio.Valore(QStringLiteral("SELECT COALESCE(MAX(ID),0) FROM main.DiarioFlussiGestioneSDIDettagli"));
    // Each working header's archive ID: the row already archived, or a new one.
    archivio.Esegui(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS TestateArchiviate "
                                   "(IDLavoro INTEGER PRIMARY KEY, IDArchivio INTEGER NOT NULL)"));
    // The temporary table lives as long as the connection, so it may already exist and still hold
    // rows.
    archivio.Esegui(QStringLiteral("DELETE FROM temp.TestateArchiviate"));
    // The two question marks are the working ID and then the archive limit. When several archived
    // headers are equal, the lowest ID is taken.
    const QString esistente = QStringLiteral("SELECT a.ID FROM main.DiarioFlussiGestioneSDI a, ") + Lavoro +
                              QStringLiteral(".DiarioFlussiGestioneSDI h WHERE h.ID=? AND ") +
                              stessiCampi(CampiGestione) + QStringLiteral(" ORDER BY a.ID LIMIT 1");
    const QString testata = QStringLiteral("INSERT INTO main.DiarioFlussiGestioneSDI (") +
                            CampiGestione.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                            elenco(QStringLiteral("h"), CampiGestione) + QStringLiteral(" FROM ") + Lavoro +
                            QStringLiteral(".DiarioFlussiGestioneSDI h WHERE h.ID=?");
    for (const qint64 id : spostate) {
        QVariant idArchivio = archivio.Valore(esistente, {id, ultimaTestata});
        if (idArchivio.isNull()) {
            archivio.Esegui(testata, {id});
            // Has to follow the header's insert at once, since the insert into the temporary table
            // below would change the value.
            idArchivio = archivio.Valore(QStringLiteral("SELECT last_insert_rowid()"));
        }
        archivio.Esegui(QStringLiteral("INSERT INTO temp.TestateArchiviate (IDLavoro, IDArchivio) VALUES (?, ?)"),
                        {id, idArchivio});
    }
    // The details follow their headers, re-pointed at the archive IDs, in
    // the order of the headers and then of their own IDs.
    archivio.Esegui(QStringLiteral("INSERT INTO main.DiarioFlussiGestioneSDIDettagli (IDDiarioFlussiGestioneSDI, ") +
                        CampiDettaglio.join(QStringLiteral(", ")) + QStringLiteral(") SELECT m.IDArchivio, ") +
                        elenco(QStringLiteral("h"), CampiDettaglio) + QStringLiteral(" FROM ") + Lavoro +
                        QStringLiteral(".DiarioFlussiGestioneSDIDettagli h JOIN temp.TestateArchiviate m ON "
                                       "m.IDLavoro=h.IDDiarioFlussiGestioneSDI WHERE NOT EXISTS "
                                       "(SELECT 1 FROM main.DiarioFlussiGestioneSDIDettagli a WHERE "
                                       "a.IDDiarioFlussiGestioneSDI=m.IDArchivio AND ") +
                        stessiCampi(CampiDettaglio) + QStringLiteral(") ORDER BY h.IDDiarioFlussiGestioneSDI, h.ID"),
                    {ultimoDettaglio});
    // The details go before their headers, so that none is left pointing at a header that is gone.
    // Their number is not compared; Conferma checks the headers alone.
    archivio.Esegui(QStringLiteral("DELETE FROM ") + Lavoro +
                    QStringLiteral(".DiarioFlussiGestioneSDIDettagli WHERE IDDiarioFlussiGestioneSDI IN "
                                   "(SELECT IDLavoro FROM temp.TestateArchiviate)"));
    // Headers are deleted by the month test and not by the temporary table. A header that joined
    // the month below the last ID since the list was read then raises the count, and the step is
    // undone.
    const QString mia = condizioneMese(QStringLiteral("NomeFileSDI")) + QStringLiteral(" AND h.ID<=?");
    const int rimosse = archivio.Esegui(QStringLiteral("DELETE FROM ") + Lavoro +
                                            QStringLiteral(".DiarioFlussiGestioneSDI AS h WHERE ") + mia,
                                        {mese.primoGiorno, mese.ultimoGiorno, spostate.last()});
    passo.Conferma(rimosse, int(spostate.size()));
    return rimosse;
}

const QString CondizioneMeseWeb = QStringLiteral("substr(NomeFileSDIWeb,16,7)>=? AND substr(NomeFileSDIWeb,16,7)<=?");
const QString CondizioneMeseGestione = QStringLiteral("substr(NomeFileSDI,16,7)>=? AND substr(NomeFileSDI,16,7)<=?");

// Step 1: the files of each DiarioFlussiWeb row of the month, row by row in
// the order of their IDs; then the rows whose files went, all together. A
// failed copy stops the files there: the rows before it are archived, that
// row and the following ones stay as they were.
void copiaDiarioFlussiWeb(tg::Connessione &hub, tg::Connessione &archivio, const VoceMese &mese, const QString &a,
                          const CartelleLavoro &c, Spostamenti &file, EsitoCopia &esito, const Avanzamento &avanzamento)
{
    struct Riga
    {
        qint64 id;
        QString sdi, cliente;
    };
    std::vector<Riga> righe;
    {
        // Read whole before any file moves: nothing of the working database stays open meanwhile.
        tg::Cursore rs(hub,
                       QStringLiteral("SELECT ID, NomeFileSDIWeb, NomeFileClienteWeb FROM DiarioFlussiWeb WHERE ") +
                           CondizioneMeseWeb + QStringLiteral(" ORDER BY ID"),
                       {mese.primoGiorno, mese.ultimoGiorno});
        while (rs.Avanti())
            righe.push_back({rs.Intero(0), rs.Testo(1), rs.Testo(2)});
    }
    const QString totale = QString::number(righe.size());
    // The sub-folders are those named in SottoCartelle, written here with their closing slash
    // because file names are appended directly.
    const QString archivioVersoSdI = a + QStringLiteral("StoricoDatiVersoSdI/");
    const QString archivioDaClienti = a + QStringLiteral("StoricoDatiDaClienti/");
    const QString archivioXml = a + QStringLiteral("XMLDaClienti/");
    const QString archivioEsiti = a + QStringLiteral("EsitiFlussi/");
    const QString archivioDaSdIZip = a + QStringLiteral("StoricoDatiDaSdI.zip/");
    const QString archivioVersoClienti = a + QStringLiteral("StoricoDatiVersoClienti/");
    int spostate = 0;
    qint64 ultimoId = 0;
    // Held back so that the rows already dealt with are archived first; it is thrown again at the
    // end, which keeps CopiaMese from going on to the second step.
    std::exception_ptr interruzione;
    try {
        for (const Riga &r : righe) {
            // The callback may be empty. The number shown is that of the row in hand, one more
            // than the rows finished.
            if (avanzamento)
                avanzamento(QStringLiteral("1)DiarioFlussiWeb ") + QString::number(spostate + 1) +
                            QStringLiteral(" di ") + totale);
            if (r.sdi.startsWith(QLatin1String("FI"))) {
                // Sposta returns a bool, so a file that was moved adds 1 and a missing one adds 0.
                esito.fileSpostati += file.Sposta(r.sdi, c.storicoDatiVersoSdI, archivioVersoSdI);
                if (nomeSemplice(r.cliente) && QFileInfo(c.storicoDatiDaClienti + r.cliente).isFile()) {
                    // The copy is checked first, its list read from it, then the package goes.
                    esito.fileSpostati += file.Sposta(r.cliente, c.storicoDatiDaClienti, archivioDaClienti);
                    // The list is read from the package at its archive path, because the line
                    // before has just moved it there.
                    esito.fileSpostati +=
                        file.SpostaElencoZip(archivioDaClienti + r.cliente, c.xmlDaClienti, archivioXml);
                }
                // The outcome file has the supply's name with another prefix and extension:
                // "FIabc.zip" gives "abc.zip" after the cut and then "EOabc.xml".
                QString n = r.sdi.mid(2);
                n.replace(QLatin1String(".zip"), QLatin1String(".xml"));
                esito.fileSpostati += file.Sposta(QStringLiteral("EO") + n, c.esitiFlussi, archivioEsiti);
            } else if (r.sdi.startsWith(QLatin1String("FO"))) {
                // Many rows may name the same supply, so it is looked up once in a run; the
                // client's own file is looked up for each row.
                esito.fileSpostati += file.SpostaUnaVolta(r.sdi, c.storicoDatiDaSdIZip, archivioDaSdIZip);
                esito.fileSpostati += file.Sposta(r.cliente, c.storicoDatiVersoClienti, archivioVersoClienti);
            }
            // Advanced only when all the row's files have been dealt with. A row with neither
            // prefix moves no file but counts as well, since the deletion by month and ID would
            // include it.
            ultimoId = r.id;
            ++spostate;
        }
    } catch (...) {
        interruzione = std::current_exception();
    }
    // If rows 10, 11 and 12 are read and a copy fails on 12, this receives last ID 11 and count 2,
    // so 10 and 11 are archived and 12 stays in the working journal.
    esito.righeWeb += archiviaRigheWeb(archivio, mese, ultimoId, spostate);
    if (interruzione)
        std::rethrow_exception(interruzione);
}

// Step 2: the FileFOXml files of each DiarioFlussiGestioneSDI row's details,
// header by header; then the headers whose files went, with their details.
void copiaDiarioFlussiGestioneSDI(tg::Connessione &hub, tg::Connessione &archivio, const VoceMese &mese,
                                  const QString &a, const CartelleLavoro &c, Spostamenti &file, EsitoCopia &esito,
                                  const Avanzamento &avanzamento)
{
    struct Testata
    {
        qint64 id;
        QStringList originali; // the files its details name
    };
    std::vector<Testata> testate;
    {
        tg::Cursore rs(hub,
                       QStringLiteral("SELECT ID FROM DiarioFlussiGestioneSDI WHERE ") + CondizioneMeseGestione +
                           QStringLiteral(" ORDER BY ID"),
                       {mese.primoGiorno, mese.ultimoGiorno});
        while (rs.Avanti())
            testate.push_back({rs.Intero(0), {}});
    }
    {
        // Maps a header's ID to its place in the vector, so that one query can hand out the
        // details of the whole month instead of one query for each header.
        QHash<qint64, qsizetype> posizione;
        for (size_t i = 0; i < testate.size(); ++i)
            posizione.insert(testate[i].id, qsizetype(i));
        tg::Cursore rs(hub,
                       QStringLiteral("SELECT d.IDDiarioFlussiGestioneSDI, d.NomeFileOriginaleSDI FROM "
                                      "DiarioFlussiGestioneSDIDettagli d JOIN DiarioFlussiGestioneSDI g ON "
                                      "g.ID=d.IDDiarioFlussiGestioneSDI WHERE substr(g.NomeFileSDI,16,7)>=? AND "
                                      "substr(g.NomeFileSDI,16,7)<=? ORDER BY d.IDDiarioFlussiGestioneSDI, d.ID"),
                       {mese.primoGiorno, mese.ultimoGiorno});
        // A detail whose header was not in the first reading, for instance one added between the
        // two queries, is passed over.
        while (rs.Avanti())
            if (const auto i = posizione.constFind(rs.Intero(0)); i != posizione.cend())
                testate[size_t(*i)].originali << rs.Testo(1);
    }
    const QString totale = QString::number(testate.size());
    const QString archivioFoXml = a + QStringLiteral("FileFOXml/");
    QList<qint64> spostate;
    spostate.reserve(qsizetype(testate.size()));
    std::exception_ptr interruzione;
    try {
        for (const Testata &t : testate) {
            if (avanzamento)
                avanzamento(QStringLiteral("2)DiarioFlussiGestioneSDI ") + QString::number(spostate.size() + 1) +
                            QStringLiteral(" di ") + totale);
            // A header without details has no files to move and still counts as done.
            for (const QString &originale : t.originali)
                if (nomeSemplice(originale))
                    esito.fileSpostati += file.Sposta(originale, c.fileFOXml, archivioFoXml);
            // Added after the last of its files, so a header interrupted halfway is not archived.
            // The order of reading keeps the list ascending, as archiviaRigheGestione needs.
            spostate << t.id;
        }
    } catch (...) {
        interruzione = std::current_exception();
    }
    esito.righeGestione += archiviaRigheGestione(archivio, mese, spostate);
    if (interruzione)
        std::rethrow_exception(interruzione);
}

} // namespace

// These names are repeated with a closing slash in the two copy steps; a folder renamed here has
// to be renamed there as well. "StoricoDatiDaSdI.zip" is a folder despite its ending.
QStringList SottoCartelle()
{
    return {QStringLiteral("StoricoDatiVersoSdI"),
            QStringLiteral("StoricoDatiDaClienti"),
            QStringLiteral("XMLDaClienti"),
            QStringLiteral("EsitiFlussi"),
            QStringLiteral("StoricoDatiDaSdI.zip"),
            QStringLiteral("StoricoDatiVersoClienti"),
            QStringLiteral("FileFOXml")};
}

// Year in four digits and day of the year in three, padded with zeros so that texts compare in
// date order: 5 March 2024 is day 65 and gives "2024065".
QString DataGiuliana(const QDate &data)
{
    return QStringLiteral("%1%2")
        .arg(data.year(), 4, 10, QLatin1Char('0'))
        .arg(data.dayOfYear(), 3, 10, QLatin1Char('0'));
}

// Gives an empty text outside 1 to 12, which PrefissoMese uses to reject a folder name that is not
// a month.
QString NomeMese(int mese)
{
    static const char *const nomi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                       "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    if (mese < 1 || mese > 12)
        return {};
    return QString::fromLatin1(nomi[mese - 1]);
}

QList<VoceMese> ElencoMesi(const QDate &oggi, const QString &voceZero)
{
    // The first entry has an empty folder and stands for no month chosen; CopiaMese refuses it.
    QList<VoceMese> elenco{{voceZero, {}, {}, {}}};
    for (int anno = PrimoAnno; anno <= oggi.year(); ++anno) {
        // The current year stops at the current month, which is itself in the list.
        const int ultimo = anno < oggi.year() ? 12 : oggi.month();
        for (int mese = 1; mese <= ultimo; ++mese) {
            const QDate primo(anno, mese, 1);
            const QString cartella = QStringLiteral("%1-%2").arg(anno).arg(mese, 2, 10, QLatin1Char('0'));
            // For February 2024 the entry is "2024-02 (Febbraio 2024)", from "2024032" to
            // "2024060", with folder "2024-02/". The last day comes from the month's length, so
            // leap years need no special case.
            elenco.append({cartella + QStringLiteral(" (") + NomeMese(mese) + QLatin1Char(' ') + QString::number(anno) +
                               QLatin1Char(')'),
                           DataGiuliana(primo), DataGiuliana(primo.addDays(primo.daysInMonth() - 1)),
                           cartella + QLatin1Char('/')});
        }
    }
    return elenco;
}

QString CartellaArchivio(const VoceMese &voce)
{
    // Without this test the entry for no month would give the root of the whole archive.
    if (voce.cartella.isEmpty())
        return {};
    return HubSdi::ArchivioSdI() + voce.cartella;
}

// Reads the month back from the end of a folder path: "2024-03/" loses its slash, the dash is
// found at 4 with two characters after it, and the result is "Marzo 2024 - ". Anything without
// that ending gives an empty text.
QString PrefissoMese(const QString &cartellaMese)
{
    QString c = cartellaMese;
    while (c.endsWith(QLatin1Char('/')) || c.endsWith(QLatin1Char('\\')))
        c.chop(1);
    const int trattino = c.lastIndexOf(QLatin1Char('-'));
    // Four characters must stand before the dash for the year and exactly two after it for the
    // month.
    if (trattino < 4 || c.size() - trattino - 1 != 2)
        return {};
    bool ok = false;
    const int mese = c.mid(trattino + 1, 2).toInt(&ok);
    const QString anno = c.mid(trattino - 4, 4);
    if (!ok || NomeMese(mese).isEmpty())
        return {};
    return NomeMese(mese) + QLatin1Char(' ') + anno + QStringLiteral(" - ");
}

// Looks only for the database file. Whether its tables are complete is checked by CopiaMese.
bool StrutturaEsiste(const QString &cartellaMese)
{
    return !cartellaMese.isEmpty() && QFileInfo(cartellaMese + NomeDatabase + QStringLiteral(".db")).isFile();
}

void CreaStruttura(const QString &cartellaMese)
{
    for (const QString &s : SottoCartelle())
        if (!QDir().mkpath(cartellaMese + s))
            throw Errore(0, QStringLiteral("Impossibile creare la cartella ") + cartellaMese + s);
    // The table functions that follow take no connection and work on the structure opened here, so
    // they must stay between this call and ChiudiStruttura. CopiaMese also comes here for an
    // existing archive that lacks a table.
    ApriStruttura(cartellaMese, NomeDatabase);
    if (!StrutturaAperta())
        throw Errore(0, QStringLiteral("Impossibile creare l'archivio ") + cartellaMese + NomeDatabase +
                            QStringLiteral(".db"));
    StrutturaTabellaDiarioFlussiWeb();
    StrutturaTabellaDiarioFlussiGestioneSDI();
    StrutturaTabellaDiarioFlussiGestioneSDIDettagli();
    // Comes after both tables have been made, since it ties the details to their headers.
    CreaRelazione(QStringLiteral("DiarioFlussiGestioneSDI"), QStringLiteral("ID"),
                  QStringLiteral("DiarioFlussiGestioneSDIDettagli"), QStringLiteral("IDDiarioFlussiGestioneSDI"));
    // Both the closing and the presence of the file are tested, so a database that never reached
    // the disk is reported here.
    if (!ChiudiStruttura() || !StrutturaEsiste(cartellaMese))
        throw Errore(0, QStringLiteral("Impossibile creare l'archivio ") + cartellaMese + NomeDatabase +
                            QStringLiteral(".db"));
}

QList<FlussoIncompleto> FlussiIncompleti(const std::shared_ptr<tg::Connessione> &hub, const VoceMese &mese)
{
    QList<FlussoIncompleto> flussi;
    const QVariantList mesi = {mese.primoGiorno, mese.ultimoGiorno};
    // Each query must return its file name under the alias Nome and have just two question marks,
    // the month's first and last day.
    auto aggiungi = [&](const QString &sql, const QString &motivo) {
        tg::Recordset rs(hub, sql, mesi);
        for (; !rs.Eof(); rs.MoveNext())
            flussi.append({rs.Valore(QStringLiteral("Nome")).toString(), motivo});
    };
    // The four queries exclude one another, so a journal row is listed at most once: the first
    // needs FEVersoCliente at zero, while the last needs type 1 or a FEVersoCliente other than
    // zero. COALESCE makes a mark that was never set count as not done.
    aggiungi(QStringLiteral("SELECT NomeFileClienteWeb AS Nome FROM DiarioFlussiWeb WHERE ") + CondizioneMeseWeb +
                 QStringLiteral(" AND TipoFlussoCliente=2 AND COALESCE(FEVersoCliente,0)=0 AND "
                                "COALESCE(FirmatoCifrato,0)=0 ORDER BY ID"),
             QStringLiteral("pacchetto non consegnato allo SdI"));
    aggiungi(QStringLiteral("SELECT NomeFileSDI AS Nome FROM DiarioFlussiGestioneSDI WHERE ") + CondizioneMeseGestione +
                 QStringLiteral(" AND TipoFlussoSDI=1 AND COALESCE(EsitoFlusso,'')='' ORDER BY ID"),
             QStringLiteral("fornitura senza esito"));
    aggiungi(QStringLiteral("SELECT NomeFileSDI AS Nome FROM DiarioFlussiGestioneSDI WHERE ") + CondizioneMeseGestione +
                 QStringLiteral(" AND TipoFlussoSDI=2 AND COALESCE(TrattatoVersoCliente,0)=0 ORDER BY ID"),
             QStringLiteral("fornitura non smistata ai clienti"));
    aggiungi(QStringLiteral("SELECT NomeFileClienteWeb AS Nome FROM DiarioFlussiWeb WHERE ") + CondizioneMeseWeb +
                 QStringLiteral(" AND ((TipoFlussoCliente=1 AND COALESCE(InviatoACliente,0)=0) OR "
                                "(COALESCE(FEVersoCliente,0)<>0 AND COALESCE(FEInviatoCliente,0)=0)) ORDER BY ID"),
             QStringLiteral("file non ancora inviato al cliente"));
    return flussi;
}

QString TestoFlussiIncompleti(const QList<FlussoIncompleto> &flussi)
{
    QString testo =
        QStringLiteral("Il mese contiene ") + QString::number(flussi.size()) + QStringLiteral(" flussi non conclusi:");
    // The heading gives the full count but only the first names are listed: seven flows show "7",
    // five names and then the dots.
    for (int i = 0; i < flussi.size() && i < MassimoNomiIncompleti; ++i)
        testo +=
            QStringLiteral("\r\n") + flussi.at(i).nome + QStringLiteral(" (") + flussi.at(i).motivo + QLatin1Char(')');
    if (flussi.size() > MassimoNomiIncompleti)
        testo += QStringLiteral("\r\n...");
    testo += QStringLiteral("\r\n\r\nIl mese non è stato archiviato.");
    return testo;
}

bool SpostaFile(const QString &nome, const QString &origine, const QString &destinazione)
{
    // Used for one call only, so the folders it opens are closed on return.
    Spostamenti file;
    return file.Sposta(nome, origine, destinazione);
}

int SpostaFileElencoZip(const QString &fileZip, const QString &origine, const QString &destinazione)
{
    Spostamenti file;
    return file.SpostaElencoZip(fileZip, origine, destinazione);
}

EsitoCopia CopiaMese(const std::shared_ptr<tg::Connessione> &hub, const VoceMese &mese, const QString &cartellaMese,
                     const Avanzamento &avanzamento)
{
    if (mese.cartella.isEmpty())
        throw Errore(0, MessaggioMeseNonSelezionato);
    if (!StrutturaEsiste(cartellaMese))
        throw Errore(0, MessaggioStrutturaInesistente);
    // The lock lasts as long as this object, so it covers the checks, the file moves and both row
    // transfers, and is released also when an exception leaves.
    HubSdi::GuardiaBloccoFlussi blocco(EtichettaBlocco);
    if (!blocco.Preso())
        throw Errore(0, HubSdi::TestoBloccoFlussi());
    // Asked after the lock is taken and before any file moves, so a refusal leaves the month as it
    // was.
    const QList<FlussoIncompleto> incompleti = FlussiIncompleti(hub, mese);
    if (!incompleti.isEmpty())
        throw Errore(0, TestoFlussiIncompleti(incompleti));
    // A journal table missing from the archive is added first (with the
    // sub-folders), then the archive is reached on a connection of this run only.
    {
        const std::shared_ptr<tg::Connessione> verifica =
            tg::Connessione::Apri(cartellaMese + NomeDatabase + QStringLiteral(".db"), false);
        const bool completo = verifica->EsisteTabella(QStringLiteral("DiarioFlussiWeb")) &&
                              verifica->EsisteTabella(QStringLiteral("DiarioFlussiGestioneSDI")) &&
                              verifica->EsisteTabella(QStringLiteral("DiarioFlussiGestioneSDIDettagli"));
        // Closed before CreaStruttura opens the same file.
        verifica->Chiudi();
        if (!completo)
            CreaStruttura(cartellaMese);
    }
    // Repeated here because the tables may all be present while a sub-folder is missing, in which
    // case CreaStruttura was not called.
    for (const QString &s : SottoCartelle())
        if (!QDir().mkpath(cartellaMese + s))
            throw Errore(0, QStringLiteral("Impossibile creare la cartella ") + cartellaMese + s);
    const std::shared_ptr<tg::Connessione> archivio =
        tg::Connessione::Apri(cartellaMese + NomeDatabase + QStringLiteral(".db"), false);
    // The look-ups of rows already archived.
    archivio->Esegui(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idxArchivioNomeFileSDIWeb ON DiarioFlussiWeb (NomeFileSDIWeb)"));
    archivio->Esegui(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idxArchivioNomeFileSDI ON DiarioFlussiGestioneSDI (NomeFileSDI)"));
    archivio->Esegui(QStringLiteral("CREATE INDEX IF NOT EXISTS idxArchivioIDDiarioFlussiGestioneSDI ON "
                                    "DiarioFlussiGestioneSDIDettagli (IDDiarioFlussiGestioneSDI)"));
    // Attached before the steps open their transactions. From here the working database is open
    // twice: hub reads the month's rows, and this connection inserts into the archive and deletes
    // from the journal under one transaction.
    archivio->Esegui(QStringLiteral("ATTACH DATABASE ? AS ") + Lavoro, {hub->PercorsoFile()});
    // The undo of a statement that moves thousands of rows is kept in memory.
    archivio->Esegui(QStringLiteral("PRAGMA temp_store=MEMORY"));
    const CartelleLavoro cartelle;
    // One object for both steps, so the open folders and the names already handled last for the
    // whole run.
    Spostamenti file;
    EsitoCopia esito;
    // If this step throws, the second does not start and the counts in esito are not returned,
    // though the rows it archived stay archived.
    copiaDiarioFlussiWeb(*hub, *archivio, mese, cartellaMese, cartelle, file, esito, avanzamento);
    copiaDiarioFlussiGestioneSDI(*hub, *archivio, mese, cartellaMese, cartelle, file, esito, avanzamento);
    archivio->Chiudi();
    return esito;
}

} // namespace ArchivioMensileHub
