/*
 * Loads the received packages of one company: each zip is unpacked, entered in the company's
 * journal, and its files are sorted into notifications and invoices that go to their own folders.
 * CaricaPacchetti runs one Carico, whose Esegui holds a transaction on the company's database and
 * one on the shared register and calls caricaPacchetto for each package still open. The files are
 * flushed first, then the company commits, then the register, and only after that are the source
 * zips deleted. A failure rolls back what is still open and is reported in the result. The public
 * functions on names and document types share the helpers of the load.
 */
#include "sdi/FlussiRicevutiFE.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/IstruzioniPreparate.h"
#include "common/Percorsi.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringheProgrammi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/NomiFileSdi.h"
#include "einvoice/tqFatturaXML.h"
#include "sdi/ArchivioMultiDiarioFE.h"
#include "sdi/AvvisiFE.h"
#include "sdi/FileCartelleFE.h"
#include "sdi/NotificheSdi.h"
#include "sdi/ServiziSdi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace tg = tqGestioneTabelle;

namespace FlussiRicevutiFE {

namespace {

// Ends each line of the two texts handed back in the result, the anomalies and the rejected
// progressives.
const QString Acapo = QStringLiteral("\r\n");
const QString FormatoDataOra = QStringLiteral("dd/MM/yyyy hh:mm:ss");

// What one unpacked file may be: a received package holds invoices and
// notifications of a few hundred kilobytes at most.
constexpr qint64 LimiteFileRicevuto = 256LL * 1024 * 1024;

// 0 gives "A" and 25 gives "Z"; the callers count from 0 to 25, which keeps the result a letter.
QString lettera(int i)
{
    return QString(QChar(char16_t(u'A' + i)));
}

// The letter goes in after every underscore: "IT01_0001.xml" with i = 1 becomes "IT01_B0001.xml".
// A name without an underscore comes back unchanged.
QString variante(const QString &cNome, int i)
{
    QString v = cNome;
    return v.replace(QLatin1Char('_'), QLatin1Char('_') + lettera(i));
}

bool esisteEsatto(tg::Connessione &c, const QString &cNome)
{
    // The NOCASE index narrows, the binary comparison decides.
    return c.Valore(QStringLiteral("SELECT COUNT(*) FROM DiarioFlussiSDIDettagli WHERE NomeFileXml = ? "
                                   "AND NomeFileXml = ? COLLATE BINARY"),
                    {cNome, cNome})
               .toLongLong() > 0;
}

// The blocks of an invoice the load reads, each found once.
struct Blocchi
{
    // The text is searched for each block once, and later tag reads work on the short blocks. This
    // also keeps equal tags apart, since IdCodice occurs in both the supplier's and the customer's
    // block.
    explicit Blocchi(const QString &xml)
        : cedente(LetturaXml::BloccoXml(xml, QStringLiteral("CedentePrestatore"), 1)),
          cessionario(LetturaXml::BloccoXml(xml, QStringLiteral("CessionarioCommittente"), 1)),
          generali(LetturaXml::BloccoXml(xml, QStringLiteral("DatiGeneraliDocumento"), 1))
    {
        // The document's own data stand in its general data (the whole text when that block is missing).
        if (generali.isEmpty())
            generali = xml;
    }
    QString cedente, cessionario, generali;
};

// Gives 1 for an invoice and 3 for a credit note with the company as supplier, 2 and 4 with the
// company as customer, and 0 when it is neither.
quint8 classifica(const Blocchi &b, const IdentitaAzienda &azienda)
{
    const QString fornitore = LetturaXml::LeggiTagXml(b.cedente, QStringLiteral("IdCodice")).trimmed();
    QString cliente = LetturaXml::LeggiTagXml(b.cessionario, QStringLiteral("IdCodice")).trimmed();
    // A customer without a VAT identifier is known by the tax code alone, so that is the second
    // choice.
    if (cliente.isEmpty())
        cliente = LetturaXml::LeggiTagXml(b.cessionario, QStringLiteral("CodiceFiscale")).trimmed();
    const QString cf = azienda.cCodiceFiscale.trimmed();
    const QString piva = azienda.cIdCodice.trimmed();
    const bool nota = tqFatturaXML::NotaCreditoXml(b.generali);
    quint8 tipo = 0;
    // The tests for empty values matter: without them a missing identifier would equal an empty
    // field of the company's data.
    if (!fornitore.isEmpty() && fornitore == piva)
        tipo = nota ? 3 : 1;
    // Comes second on purpose of the result: when the company stands on both sides, an invoice
    // first gets 1 and then 2, so the customer's side wins.
    if (!cliente.isEmpty() && (cliente == cf || cliente == piva))
        tipo = nota ? 4 : 2;
    return tipo;
}

// NomeXmlRicevuto, and whether the name it leads to is in the journal
// already. One query answers the two first questions.
QString nomeRicevuto(tg::Connessione &c, const QString &cNomeFile, const QString &cCartellaFattureFE, bool &registrato)
{
    // The result and registrato are read together. Empty with false means that no similar name is
    // in the journal, empty with true that this very name is; a name with true is a variant
    // already recorded, and a name with false is a new one to use.
    registrato = false;
    QVariant simili, esatti;
    {
        // One count ignores case and the other does not: with "IT01_1.XML" recorded and
        // "IT01_1.xml" arriving, simili is 1 and esatti 0. TOTAL gives 0 where SUM would give NULL
        // when no row matches.
        tg::Cursore q(c,
                      QStringLiteral("SELECT COUNT(*), TOTAL(NomeFileXml = ? COLLATE BINARY) FROM "
                                     "DiarioFlussiSDIDettagli WHERE NomeFileXml = ? COLLATE NOCASE"),
                      {cNomeFile, cNomeFile});
        if (q.Avanti()) {
            simili = q.Intero(0);
            esatti = q.Intero(1);
        }
    }
    if (simili.toLongLong() == 0)
        return QString();
    if (esatti.toLongLong() > 0) {
        registrato = true;
        return QString();
    }
    // A file that was given a lettered name in an earlier load is found again here, so loading it
    // once more does not add another row.
    for (int i = 0; i < 26; ++i) {
        const QString v = variante(cNomeFile, i);
        if (esisteEsatto(c, v)) {
            registrato = true;
            return v;
        }
    }
    return NomeFileUnivoco(cNomeFile, cCartellaFattureFE);
}

QString testoDataOra(const QDateTime &d)
{
    return d.isValid() ? d.toString(FormatoDataOra) : QString();
}

// Year first, so that the stored texts sort in order of time; testoDataOra is the form for people.
QString iso(const QDateTime &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// A regular file, not a link.
bool fileRegolare(const QString &percorso)
{
    const QFileInfo fi(percorso);
    // isFile follows a link and would accept one that leads to a file, hence the second test.
    return fi.isFile() && !fi.isSymLink();
}

// unlink removes a link itself and not what it points to, and it fails on a folder, which then
// goes with its contents. Hidden and system entries are listed too, or they would be left for the
// next package.
void svuota(const QString &cartella)
{
    const QDir d(cartella);
    for (const QString &nome : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // A file or a link goes at once; a folder with what it holds.
        const QString percorso = d.filePath(nome);
        if (::unlink(QFile::encodeName(percorso).constData()) != 0)
            FileCondivisi::RimuoviTutto(percorso);
    }
}

// Serves the packages that leggiFile does not take into memory. The Errore it throws is not caught
// in caricaPacchetto, so it ends the whole run.
void copia(const QString &origine, const QString &destinazione)
{
    QString motivo;
    if (!FileCondivisi::Copia(origine, destinazione, FileCondivisi::LimitePacchetto, &motivo, FileCondivisi::ModoFile))
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Impossibile copiare il file %1: %2").arg(QFileInfo(origine).fileName(), motivo),
                     QStringLiteral("ImportaFlussiRicevuti"));
}

// Reads a regular file of the unpack folder (not a link, not past limite
// bytes) with the fewest calls: a package holds thousands of small files.
bool leggiFile(const QString &percorso, qint64 limite, QByteArray &dati)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Type and size are asked of the open descriptor, so they belong to the file that is read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limite;
    if (ok) {
        dati.resize(qsizetype(st.st_size));
        qsizetype letti = 0;
        while (ok && letti < dati.size()) {
            const ssize_t n = ::read(fd, dati.data() + letti, size_t(dati.size() - letti));
            if (n < 0 && errno == EINTR)
                continue;
            // A read of 0 before the expected size means that the file became shorter, and it
            // counts as a failure. Bytes added after the size was taken are not read. On false the
            // contents of dati are not to be used.
            ok = n > 0;
            letti += ok ? qsizetype(n) : 0;
        }
    }
    ::close(fd);
    return ok;
}

// A file of the package written whole into its folder: under a temporary
// name beside it, then put in place; a link bearing the name is
// replaced, never followed. Made durable all together (sincronizza) before
// the load commits, rather than one flush to disk per file.
void scrivi(const QString &destinazione, const QByteArray &dati)
{
    // A new name beside it, made here (never an existing entry, never
    // through a link); its mode is the office group's (ModoFile within the
    // process's mask, which the program sets so that the group keeps it).
    QByteArray modello;
    int fd = -1;
    const QFileInfo info(destinazione);
    // The number is 32 bits wide, so in base 36 it has at most 7 characters and fits the pattern
    // of CopiaTemporanea. Another number is drawn only when the name is taken.
    for (int tentativo = 0; fd < 0 && tentativo < 16; ++tentativo) {
        modello = QFile::encodeName(info.dir().filePath(QLatin1Char('.') + info.fileName() + QLatin1Char('.') +
                                                        QString::number(QRandomGenerator::global()->generate(), 36)));
        fd = ::open(modello.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, FileCondivisi::ModoFile);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    bool ok = fd >= 0;
    const char *p = dati.constData();
    qint64 restano = dati.size();
    while (ok && restano > 0) {
        const ssize_t n = ::write(fd, p, size_t(restano));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok) {
            p += n;
            restano -= n;
        }
    }
    // Saved before the close, which could replace the cause of a failed write.
    const int errore = ok ? 0 : errno;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    // Both names are in the same folder, so the rename puts the whole file in place in one step.
    if (ok && ::rename(modello.constData(), QFile::encodeName(destinazione).constData()) == 0)
        return;
    // No write error was saved when the close or the rename failed, and then errno is the source.
    const int e = errore ? errore : errno;
    // fd is closed by now; its value only tells that the temporary file was created and has to be
    // removed.
    if (fd >= 0)
        ::unlink(modello.constData());
    throw Errore(CodiciErrore::ErroreDatabase,
                 QStringLiteral("Impossibile scrivere il file %1: %2").arg(destinazione, CauseErrori::Sistema(e)),
                 QStringLiteral("ImportaFlussiRicevuti"));
}

// Makes what was written into the folders durable (one flush of each file
// system), before the load's rows that name those files are committed.
void sincronizza(const QStringList &cartelle)
{
    for (const QString &c : cartelle) {
        const int fd = ::open(QFile::encodeName(c).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // syncfs writes out the whole file system that holds the folder, so one call covers all
        // the files just written there. A failure throws while both transactions are still open,
        // and their rows are rolled back.
        const bool ok = ::syncfs(fd) == 0;
        ::close(fd);
        if (!ok)
            throw Errore(CodiciErrore::ErroreDatabase,
                         QStringLiteral("Impossibile scrivere su disco i file della cartella %1").arg(c),
                         QStringLiteral("ImportaFlussiRicevuti"));
    }
}

struct Pacchetto
{
    // The ID of the row in MultiDiarioFlussiSDI, used to mark the package as taken. The company's
    // journal gives the package another ID of its own.
    qint64 id = 0;
    QString nome;
    QDateTime dataOra;
};

// One run of the load: its state between the steps.
class Carico
{
public:
    // Both arguments are kept as references and must outlive the object; CaricaPacchetti creates
    // it and runs it within one statement.
    Carico(const Caricamento &p, EsitoCaricamento &e) : m_p(p), m_e(e) {}

    void Esegui();

private:
    void anomalia(const QString &nome, const QString &tempo, const QString &testo)
    {
        // tempo and testo are joined without a separator, so any space between them has to come
        // from the text itself.
        m_e.cAnomalie += nome + QStringLiteral("     ") + tempo + testo + Acapo;
    }
    void attendi() const
    {
        // The callback is optional. It is called after each file and after each package, while the
        // transactions are open.
        if (m_p.attesa)
            m_p.attesa();
    }
    bool delega() const;
    std::vector<Pacchetto> pacchetti() const;
    void caricaPacchetto(const Pacchetto &pk);
    void regolaNotifica(const QString &f, qint64 idPacchetto);
    void regolaFattura(const QString &f, const QString &testo, qint64 idPacchetto, const QDateTime &momento);

    const Caricamento &m_p;
    EsitoCaricamento &m_e;
    // Name and time of the package in hand, kept as members so that Esegui can still name it after
    // an exception has left caricaPacchetto.
    QString m_ultimoNome, m_ultimoTempo;
    QString m_nomeFattura; // the name the last invoice is stored under
    // False until the first package is begun, so that an earlier failure adds no anomaly line
    // without a package.
    bool m_iniziato = false;
    QString m_scartati;
    // Zips fully taken over, deleted only once both commits are done; until then they are the
    // source for a repeated run.
    QStringList m_daEliminare;
};

bool Carico::delega() const
{
    // Without a catalogue connection the company counts as not delegated, and the load takes
    // nothing.
    if (!m_p.catalogo)
        return false;
    return m_p.catalogo
               ->Valore(QStringLiteral("SELECT COUNT(*) FROM ElencoAziende WHERE Delega AND Codice = ?"),
                        {m_p.cCodiceAzienda})
               .toLongLong() > 0;
}

std::vector<Pacchetto> Carico::pacchetti() const
{
    // The rows are copied into a list first, because the loop that uses it updates the same table
    // on the same connection.
    std::vector<Pacchetto> elenco;
    tg::Recordset rs(m_p.fe,
                     QStringLiteral("SELECT ID, NomeFileZip, DataOra FROM MultiDiarioFlussiSDI WHERE TipoFlusso = 2 "
                                    "AND IdentificativoFiscaleAzienda = ? AND CodiceProgramma = ? "
                                    "AND NumeroRegistrazioneProgramma = ? AND NOT Inviato ORDER BY NomeFileZip DESC"),
                     {m_p.cCodiceFiscale, ArchivioMultiDiarioFE::CodiceProgramma, m_p.cCasella}, tg::adOpenStatic,
                     tg::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        elenco.push_back({rs[QStringLiteral("ID")].Intero(), rs[QStringLiteral("NomeFileZip")].Testo(),
                          rs[QStringLiteral("DataOra")].DataOra()});
    return elenco;
}

void Carico::Esegui()
{
    // Declared outside the try so that the handler can reach them, and empty until begun so that
    // it can tell which ones exist.
    std::optional<tg::Transazione> tAzienda, tFE;
    try {
        // Another PC loading the same company waits here, or fails the run.
        tAzienda.emplace(m_p.azienda);
        tFE.emplace(m_p.fe);
        m_e.lDelega = delega();
        // Only the row with the lowest rowid is updated, should the table hold more than one.
        m_p.azienda->Esegui(QStringLiteral("UPDATE DatiStudio SET DelegaCatalogo = ? "
                                           "WHERE rowid = (SELECT MIN(rowid) FROM DatiStudio)"),
                            {m_e.lDelega});
        if (!m_e.lDelega)
            return; // both roll back: nothing of the run stays

        const std::vector<Pacchetto> elenco = pacchetti();
        for (const QString &c :
             {m_p.cDatiDaSDI, m_p.cFatturePA, m_p.cFattureFE, mFatturaElettronica::CartellaRicezione()})
            QDir().mkpath(c);
        for (const Pacchetto &pk : elenco) {
            caricaPacchetto(pk);
            // Reached also for a package that is missing, damaged or empty, since caricaPacchetto
            // returns normally after noting the anomaly. Such a package is therefore marked and
            // counted, and is not selected again by pacchetti.
            m_p.fe->Esegui(QStringLiteral("UPDATE MultiDiarioFlussiSDI SET Inviato = 1 WHERE ID = ?"), {pk.id});
            ++m_e.nPacchetti;
            attendi();
        }
        // The files named by the rows are on disk before the rows are. The
        // company commits first: should the second commit fail, the packages
        // are taken again (their files are recorded once) rather than lost.
        sincronizza({m_p.cDatiDaSDI, m_p.cFatturePA, m_p.cFattureFE});
        // The order of the two commits decides what a failure between them leaves: invoices
        // already recorded and packages still open. The next run finds those names through
        // nomeRicevuto and adds no second row for them.
        tAzienda->commit();
        tFE->commit();
    } catch (const std::exception &ex) {
        m_e.cErrore = CauseErrori::Eccezione(ex);
        if (m_iniziato)
            anomalia(m_ultimoNome, m_ultimoTempo, AnomaliaErrore);
        // Each rollback has its own try, so a failure of the first does not keep the second from
        // running.
        for (std::optional<tg::Transazione> *t : {&tFE, &tAzienda}) {
            try {
                if (*t && (*t)->attiva())
                    (*t)->rollback();
            } catch (const std::exception &) {
                // A connection that cannot roll back has ended its transaction.
            }
        }
        m_e.lRiuscito = false;
        // The counters return to zero, while the anomaly lines gathered up to here stay in the
        // result.
        m_e.nPacchetti = m_e.nFatture = m_e.nNotifiche = 0;
        return;
    }
    // Handed over only after the commits, so a run that failed reports no rejected progressives.
    m_e.cProgressiviScartati = m_scartati;
    for (const QString &f : std::as_const(m_daEliminare))
        QFile::remove(f);
}

void Carico::caricaPacchetto(const Pacchetto &pk)
{
    m_iniziato = true;
    m_ultimoNome = pk.nome;
    m_ultimoTempo = testoDataOra(pk.dataOra);

    const QString file = m_p.cTempFE + pk.nome;
    // The name comes from a database row, and its check stands first: a name with separators or
    // ".." never gets as far as a look at the disk.
    if (!FileCartelleFE::NomeSemplice(pk.nome) || !fileRegolare(file)) {
        anomalia(pk.nome, m_ultimoTempo, AnomaliaMancante);
        return;
    }
    // From here on the anomalies show the time of the file itself; until now it was that of the
    // register's row.
    m_ultimoTempo = testoDataOra(QFileInfo(file).lastModified());

    const QString cartella = mFatturaElettronica::CartellaRicezione();
    // The folder is shared by all the packages, so what the previous one left would otherwise be
    // taken for files of this one.
    svuota(cartella);
    qint64 voci = 0;
    try {
        voci = tqSistema::ContaFileZip(file);
        if (voci >= 1) {
            tqSistema::LimitiZip limiti;
            // Caps on what an archive may unpack: 20000 entries and 2 GiB. They keep a small
            // archive that expands enormously from filling the disk.
            limiti.voci = 20000;
            limiti.byte = 2LL * 1024 * 1024 * 1024;
            limiti.suDisco = false;
            tqSistema::EstraiZip(cartella, file, QString(), limiti);
        }
    } catch (const Errore &) {
        // Damaged, or refused by the extractor's guard: taken as an empty
        // package, so that it never blocks the company's other packages.
        svuota(cartella);
        anomalia(pk.nome, m_ultimoTempo, AnomaliaDanneggiato);
        return;
    }
    if (voci < 1) {
        anomalia(pk.nome, m_ultimoTempo, AnomaliaVuoto);
        return;
    }

    QByteArray copiaPacchetto;
    // A package of up to 256 MiB is read into memory and written by scrivi; a larger one, or one
    // that could not be read this way, goes through copia.
    if (leggiFile(file, LimiteFileRicevuto, copiaPacchetto))
        scrivi(m_p.cDatiDaSDI + pk.nome, copiaPacchetto);
    else
        copia(file, m_p.cDatiDaSDI + pk.nome);
    m_p.azienda->Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDI (NomeFileZip, DataOra, TipoFlusso, ZipDaInviare, "
                                       "Inviato, FlagTest, Info) VALUES (?, ?, 2, 0, 0, 0, '')"),
                        {pk.nome, iso(m_p.adesso)});
    // The value is that of the latest insert on this connection, so it must be read before the
    // detail rows are added. Those rows refer to the package by it.
    const qint64 id = m_p.azienda->Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    QDateTime momento = QDateTime::fromString(tqGestioneStringheProgrammi::DataOraNomeFlusso(pk.nome), FormatoDataOra);
    // A name from which no valid date and time can be read gets the time of the run instead.
    if (!momento.isValid())
        momento = m_p.adesso;

    // Only the regular files at the top of the folder: sub-folders of the
    // archive and links are no files of the package.
    const QFileInfoList file_ =
        QDir(cartella).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &fi : file_) {
        const QString f = fi.fileName();
        QByteArray dati;
        // An empty file is reported but gets neither a journal row nor a copy.
        if (fi.size() == 0) {
            anomalia(pk.nome, m_ultimoTempo, AnomaliaZeroByte);
        } else if (!leggiFile(fi.filePath(), LimiteFileRicevuto, dati)) {
            // Not a file the load can read (its copy stays with the package in DatiDaSDI).
        } else if (NomiFileSdi::VerificaNomeNotifica(f).isEmpty()) {
            regolaNotifica(f, id);
            scrivi(m_p.cFatturePA + f, dati);
            ++m_e.nNotifiche;
        } else {
            // The decoded text serves only to read the fields; what is stored below are the
            // original bytes in dati, so the file keeps its content exactly.
            const QString testo = LeggiXmlFattura(fi.filePath());
            const QString trasmissione = LetturaXml::BloccoXml(testo, QStringLiteral("DatiTrasmissione"), 1);
            const QString formato = LetturaXml::LeggiTagXml(trasmissione.isEmpty() ? testo : trasmissione,
                                                            QStringLiteral("FormatoTrasmissione"));
            // A file with any other format, or with none, gets no row and no copy of its own, and
            // no anomaly is noted.
            if (formato == QLatin1String("FSM10") || formato == QLatin1String("FPA12") ||
                formato == QLatin1String("FPR12")) {
                // Must come before scrivi, because it sets m_nomeFattura, the name the file is
                // written under. An invoice already recorded is written again and counted too, but
                // gets no new row.
                regolaFattura(f, testo, id, momento);
                scrivi(m_p.cFattureFE + m_nomeFattura, dati);
                ++m_e.nFatture;
            }
        }
        attendi();
    }
    // The early returns above do not get here, so the zip of a missing, damaged or empty package
    // is not deleted.
    m_daEliminare << file;
}

void Carico::regolaNotifica(const QString &f, qint64 idPacchetto)
{
    tg::Connessione &c = *m_p.azienda;
    // The journal row is added whether or not the invoice is known; the steps that follow need the
    // invoice.
    c.Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, NomeFileXml) VALUES (?, ?)"),
             {idPacchetto, f});

    qint64 idFattura = 0;
    QString progressivo;
    {
        tg::Recordset rs(m_p.azienda,
                         QStringLiteral("SELECT ID, ProgressivoInvio FROM FattureElettroniche WHERE NomeFile = ? "
                                        "ORDER BY ID LIMIT 1"),
                         {mFatturaElettronica::FileFatturaNotifica(f)}, tg::adOpenStatic, tg::adLockReadOnly);
        // No invoice bears the file name derived from the notification, so there is nothing to
        // attach it to or to mark.
        if (rs.Eof())
            return;
        idFattura = rs[QStringLiteral("ID")].Intero();
        progressivo = rs[QStringLiteral("ProgressivoInvio")].Testo();
    }
    // A notification that arrives again is not entered twice, but the rejection below is still
    // evaluated for it.
    if (c.Valore(QStringLiteral("SELECT COUNT(*) FROM Notifiche WHERE NomeFile = ?"), {f}).toLongLong() == 0)
        c.Esegui(QStringLiteral("INSERT INTO Notifiche (IDFatturaElettronica, NomeFile, Tipo, Progressivo) "
                                "VALUES (?, ?, ?, ?)"),
                 {idFattura, f, mFatturaElettronica::TipoNotifica(f, false),
                  mFatturaElettronica::ProgressivoNotifica(f, false)});

    // A rejection counts when its type is "NE", or when no delivery notice exists for the invoice.
    // With a delivery notice present, the other types leave the invoice as it is.
    if (mFatturaElettronica::NotificaDiScarto(f) &&
        (mFatturaElettronica::TipoNotifica(f, false) == QLatin1String("NE") ||
         !mFatturaElettronica::EsisteNotificaConsegna(m_p.cNomeConnessioneAzienda, qint32(idFattura)))) {
        m_scartati += progressivo + Acapo;
        // The sign marks the link to the issued invoice as released while keeping its number: 125
        // becomes -125. The condition > 0 keeps a second rejection from turning it back to 125.
        c.Esegui(QStringLiteral("UPDATE FattureElettroniche SET IDFatturaEmessa = -IDFatturaEmessa "
                                "WHERE ID = ? AND IDFatturaEmessa > 0"),
                 {idFattura});
    }
}

void Carico::regolaFattura(const QString &f, const QString &testo, qint64 idPacchetto, const QDateTime &momento)
{
    tg::Connessione &c = *m_p.azienda;
    bool registrato = false;
    QString nome = nomeRicevuto(c, f, m_p.cFattureFE, registrato);
    // Empty covers both a name new to the journal and one recorded letter for letter; in either
    // case the name stays as received, and registrato tells whether a row is still needed.
    if (nome.isEmpty()) {
        nome = f;
    } else if (!FileCartelleFE::NomeSemplice(nome)) {
        nome = f;
        // The answer held before was about the discarded name, so the question is put again for f.
        registrato = esisteEsatto(c, f);
    }

    if (!registrato) {
        const Blocchi blocchi(testo);
        const quint8 tipo = classifica(blocchi, m_p.identita);
        // Type 0 counts as received as well. The other party stored in the journal is then the
        // supplier; for 1 and 3 it is the customer.
        const bool ricevuto = tipo != 1 && tipo != 3;
        const QString &blocco = ricevuto ? blocchi.cedente : blocchi.cessionario;
        // Takes the whole text, because the Natura codes stand outside the general data.
        const bool reverse = ricevuto && FatturaReverseCharge(testo);
        const QString &generali = blocchi.generali;
        // Only the first ten characters are the date: "2024-03-01+01:00" gives 2024-03-01. An
        // unreadable date is stored as NULL.
        const QDate data =
            QDate::fromString(LetturaXml::LeggiTagXml(generali, QStringLiteral("Data")).left(10), Qt::ISODate);
        // A party has either a business name or a surname and a first name, and the missing tags
        // add nothing. The blank in the middle is left over after a business name, and trimmed
        // removes it.
        const QString nominativo = (LetturaXml::LeggiTagXml(blocco, QStringLiteral("Denominazione")) +
                                    LetturaXml::LeggiTagXml(blocco, QStringLiteral("Cognome")) + QLatin1Char(' ') +
                                    LetturaXml::LeggiTagXml(blocco, QStringLiteral("Nome")))
                                       .trimmed()
                                       .left(120);
        c.Esegui(QStringLiteral("INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, DataOraXml, NomeFileXml, "
                                "XMLDataFattura, XMLNumeroFattura, XMLNominativo, XMLPartitaIva, XMLCodiceFiscale, "
                                "XMLTipoFE, XMLReverse) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {idPacchetto, iso(momento), nome, data.isValid() ? QVariant(data.toString(Qt::ISODate)) : QVariant(),
                  LetturaXml::LeggiTagXml(generali, QStringLiteral("Numero")).trimmed().left(20), nominativo,
                  LetturaXml::LeggiTagXml(blocco, QStringLiteral("IdCodice")).left(28),
                  LetturaXml::LeggiTagXml(blocco, QStringLiteral("CodiceFiscale")).left(16), int(tipo), reverse});
    }
    // Set for a recorded invoice too, since the caller writes the file in either case.
    m_nomeFattura = nome;
}

} // namespace

QString LinkHtml(const QString &cIndirizzo, const QString &cTesto)
{
    QString indirizzo = cIndirizzo;
    // A quote would end the href attribute early. Only the address is treated; cTesto goes in as
    // HTML, unchanged.
    indirizzo.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return QStringLiteral("<a href=\"") + indirizzo + QStringLiteral("\" target=\"_blank\">") + cTesto +
           QStringLiteral("</a>");
}

QString LeggiXmlFattura(const QString &cPercorso)
{
    if (cPercorso.isEmpty())
        return QString();
    QString testo;
    try {
        testo = LetturaDocumento::LeggiDocumentoXml(cPercorso, true);
    } catch (const Errore &) {
        // An unreadable document and one that is no invoice look the same to the caller: both give
        // an empty text, and the load goes on with the next file.
        return QString();
    }
    // The usual spelling first: the search without regard to case is slow on a long text.
    const bool fattura = testo.contains(QLatin1String("<FatturaElettronicaHeader")) ||
                         testo.contains(QLatin1String("<fatturaelettronicaheader"), Qt::CaseInsensitive);
    return fattura ? testo : QString();
}

IdentitaAzienda IdentitaAziendaInLinea()
{
    const auto &d = mDittaInLinea::DatiAzienda();
    return {d.CodiceFiscaleAzienda, d.IdCodiceAzienda};
}

// For callers that hold the company's data already; the overload with the text alone takes those
// of the company in use.
quint8 ClassificaDocumento(const QString &cXml, const IdentitaAzienda &azienda)
{
    return classifica(Blocchi(cXml), azienda);
}

quint8 ClassificaDocumento(const QString &cXml)
{
    return ClassificaDocumento(cXml, IdentitaAziendaInLinea());
}

bool FatturaReverseCharge(const QString &cXml)
{
    // The code is matched by its beginning, so "N6" and its subdivisions such as "N6.3" all count.
    return cXml.contains(QLatin1String("<Natura>N6")) && cXml.contains(QLatin1String("<CedentePrestatore>"));
}

QString NomeFileBreve(const QString &cNomeFile)
{
    QString nome = cNomeFile;
    // isDigit also accepts the digits of other scripts, so the code limit restricts the test to 0
    // to 9.
    if (nome.size() >= 2 && nome.at(0).isDigit() && nome.at(1).isDigit() && nome.at(0).unicode() < 128 &&
        nome.at(1).unicode() < 128) {
        const qsizetype p = nome.indexOf(QLatin1Char('_'));
        // A name that starts with two digits loses everything up to its first underscore:
        // "20240301_IT01_0001.xml" becomes "IT01_0001.xml".
        if (p >= 0)
            nome = nome.mid(p + 1);
    }
    // The end of the name is kept, and with it the extension.
    return nome.right(40);
}

QString NomeFileUnivoco(const QString &cNomeFile, const QString &cCartellaFattureFE)
{
    const QString base = NomeFileBreve(cNomeFile);
    // Even the first candidate carries a letter: "IT01_0001.xml" is tried as "IT01_A0001.xml",
    // then with B, up to Z. When all are taken the result is empty.
    for (int i = 0; i < 26; ++i) {
        const QString nome = variante(base, i);
        // exists follows links and says no for one that leads nowhere, so the second test counts
        // that name as taken too. The folder must end in "/", as the name is simply appended.
        if (!QFileInfo::exists(cCartellaFattureFE + nome) && !QFileInfo(cCartellaFattureFE + nome).isSymLink())
            return nome;
    }
    return QString();
}

QString NomeFileUnivoco(const QString &cNomeFile)
{
    return NomeFileUnivoco(cNomeFile, tg::Percorso(tg::PercorsoFattureFE));
}

QString NomeXmlRicevuto(tg::Connessione &c, const QString &cNomeFile, const QString &cCartellaFattureFE)
{
    // Needed by the shared helper and dropped here, so an empty result does not tell a new name
    // from one already recorded.
    bool registrato = false;
    return nomeRicevuto(c, cNomeFile, cCartellaFattureFE, registrato);
}

QString NomeXmlRicevuto(const QString &cConnessione, const QString &cNomeFile)
{
    return NomeXmlRicevuto(tg::ConnessioniAperte(cConnessione), cNomeFile, tg::Percorso(tg::PercorsoFattureFE));
}

void SegnalaAnomalieCaricamento(const QString &cLog)
{
    // Checked before the tail is added, as the text sent would otherwise hold that tail alone.
    if (cLog.isEmpty())
        return;
    ServiziSdi::UploadElencoFileSenzaNotifica(cLog + AvvisiFE::CodaInstallazione());
}

EsitoCaricamento CaricaPacchetti(const Caricamento &p)
{
    EsitoCaricamento e;
    // Exceptions derived from std::exception are caught inside Esegui, so the caller finds a
    // failure in cErrore and lRiuscito.
    Carico(p, e).Esegui();
    return e;
}

} // namespace FlussiRicevutiFE
