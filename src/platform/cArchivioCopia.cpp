/*
 * Writes files matched by patterns into one .TQB zip archive and restores chosen groups of files
 * from it. The two halves meet in the metadata: the archive comment is a JSON heading with the
 * list of groups, and an entry's comment is its group's number in that list. CreaArchivio, which
 * needs the groups from AggiungiFile first, locks the destination folder, writes under a hidden
 * name and renames at the end. EstraiArchivio reads the heading, asks for the groups, checks the
 * chosen entries and only then writes. Limits, progress and dialog replacements are process-wide,
 * held in function-local statics.
 */
#include "platform/cArchivioCopia.h"

#include "common/CauseErrori.h"
#include "common/FileCondivisi.h"
#include "common/tqSistema.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QVBoxLayout>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The heading of the extraction's messages.
const QString TitoloEstrazione = QStringLiteral("Ripristino Copie");

// One value for the whole process, changed by ImpostaLimiti. EstraiArchivio works on a copy, so a
// change made while the groups' dialog is open does not reach that extraction.
tqSistema::LimitiZip &limiti()
{
    static tqSistema::LimitiZip l;
    return l;
}

cArchivioCopia::Avanzamento &avanzamento()
{
    static cArchivioCopia::Avanzamento a;
    return a;
}

// Called by libzip from inside zip_close with a share between 0.0 and 1.0. The function is tested
// again on each call, since it may have been emptied after the registration.
void avanzamentoZip(zip_t *, double quota, void *)
{
    if (avanzamento())
        avanzamento()(quota);
}

QString dimensioneLeggibile(qint64 byte)
{
    return QLocale(QLocale::Italian).formattedDataSize(byte, 1, QLocale::DataSizeTraditionalFormat);
}

// The reason of a failure as a sentence of its own.
QString frase(const QString &motivo)
{
    return motivo.left(1).toUpper() + motivo.mid(1) + QLatin1Char('.');
}

// Sets or changes a lock over the whole file: start and length stay 0, which means up to the end.
// An open file description lock belongs to this opening of the file, not to the process, so two
// objects in one program exclude each other too. Without attendi, a conflicting lock gives false
// at once.
bool blocca(int fd, short tipo, bool attendi)
{
    struct flock f = {};
    f.l_type = tipo;
    f.l_whence = SEEK_SET;
    int esito;
    do
        esito = ::fcntl(fd, attendi ? F_OFD_SETLKW : F_OFD_SETLK, &f);
    while (esito < 0 && errno == EINTR);
    return esito == 0;
}

// The lock file of a destination folder: every writer holds it shared while
// it writes; whoever removes the leftovers of killed writers holds it
// exclusive, so that it never removes the file of a writer at work. The file
// is removed by the last writer that leaves.
class BloccoDestinazione
{
public:
    explicit BloccoDestinazione(const QString &percorso) : m_nome(QFile::encodeName(percorso)) {}
    ~BloccoDestinazione() { Rilascia(); }
    BloccoDestinazione(const BloccoDestinazione &) = delete;
    BloccoDestinazione &operator=(const BloccoDestinazione &) = delete;

    // Exclusive: only when nobody holds it; shared: waits for the one who
    // holds it exclusive (a removal of leftovers, short). True when held.
    bool Prendi(bool esclusivo)
    {
        Rilascia();
        // Each turn opens the name anew, for the case of a file removed between opening and lock;
        // ten turns bound the effort when others keep removing it.
        for (int tentativo = 0; tentativo < 10; ++tentativo) {
            int fd;
            // Opened for reading and writing because a shared lock needs the first and an
            // exclusive lock the second. A link under this name makes the open fail.
            do
                fd = ::open(m_nome.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0660);
            while (fd < 0 && errno == EINTR);
            if (fd < 0)
                return false;
            if (!blocca(fd, esclusivo ? F_WRLCK : F_RDLCK, !esclusivo)) {
                ::close(fd);
                return false;
            }
            // The last writer may have removed the file between the opening
            // and the lock: the lock counts only on the file bearing the name.
            if (stessoFile(fd)) {
                m_fd = fd;
                return true;
            }
            ::close(fd);
        }
        return false;
    }
    // From exclusive to shared, without letting go in between.
    void Condividi()
    {
        // The kernel converts a lock held through the same descriptor in place; closing and
        // opening again would leave a gap in which another writer could start its own cleaning.
        if (m_fd >= 0)
            (void)blocca(m_fd, F_RDLCK, false);
    }
    // Drops the lock, removing the file when no other writer holds it.
    void Rilascia()
    {
        if (m_fd < 0)
            return;
        // Asking for the exclusive lock is the test for being last. With two writers, the first to
        // leave is refused because the other still holds its shared lock, and the file stays; the
        // second succeeds and unlinks it. The unlink comes while the lock is held, so a newcomer
        // that had opened the old file finds, once it has its lock, that the name no longer leads
        // there, and tries again.
        if (blocca(m_fd, F_WRLCK, false) && stessoFile(m_fd))
            ::unlink(m_nome.constData());
        ::close(m_fd);
        m_fd = -1;
    }

private:
    bool stessoFile(int fd) const
    {
        // Device and inode together identify a file. lstat fails when the name is gone, which
        // counts as a different file.
        struct stat aperto;
        struct stat nome;
        return ::fstat(fd, &aperto) == 0 && ::lstat(m_nome.constData(), &nome) == 0 && aperto.st_dev == nome.st_dev &&
               aperto.st_ino == nome.st_ino;
    }

    QByteArray m_nome;
    int m_fd = -1;
};

// The hidden names that CreaArchivio gives what it writes into the folder.
QString prefissoProvvisorio(const QString &titolo)
{
    return QLatin1Char('.') + titolo + QStringLiteral(".TQB.");
}

// Removes what writers killed half way left in the folder (called with the
// folder's lock held exclusive, so none of them is at work).
void rimuoviAvanzi(const QString &cartella, const QString &titolo)
{
    const QString prefisso = prefissoProvvisorio(titolo);
    // The lock file shares the prefix of the leftovers and must be spared: without it the next
    // writer would lock a new file while this one still holds the old.
    const QString blocco = prefisso + QStringLiteral("blocco");
    const QStringList voci = QDir(cartella).entryList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &voce : voci)
        if (voce.startsWith(prefisso) && voce != blocco)
            FileCondivisi::RimuoviTutto(cartella + QLatin1Char('/') + voce);
}

// Makes a written file, and then its folder's entry, durable on disk.
bool suDisco(const QString &percorso, int flag)
{
    int fd;
    do
        fd = ::open(QFile::encodeName(percorso).constData(), flag | O_CLOEXEC | O_NOFOLLOW);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    const bool riuscito = ::fsync(fd) == 0;
    ::close(fd);
    return riuscito;
}

cArchivioCopia::SceltaArchivio &sceltaArchivio()
{
    static cArchivioCopia::SceltaArchivio scelta;
    return scelta;
}

cArchivioCopia::SceltaGruppi &sceltaGruppi()
{
    static cArchivioCopia::SceltaGruppi scelta;
    return scelta;
}

QString chiediArchivio(QWidget *proprietario, const QString &titolo)
{
    if (sceltaArchivio())
        return sceltaArchivio()(proprietario, titolo);
    return QFileDialog::getOpenFileName(proprietario, titolo, QString(),
                                        QStringLiteral("Copie di sicurezza (*.TQB *.tqb)"));
}

// The groups' dialog: one tick per group, "(presente)" after those that this
// installation already has.
bool chiediGruppi(QWidget *proprietario, QList<cArchivioCopia::Gruppo> &gruppi)
{
    if (sceltaGruppi())
        return sceltaGruppi()(proprietario, gruppi);
    QDialog d(proprietario);
    d.setObjectName(QStringLiteral("frmGruppiCopia"));
    d.setWindowTitle(TitoloEstrazione);
    auto *layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(QStringLiteral("Selezionare gli elementi da ripristinare:"), &d));
    auto *elenco = new QListWidget(&d);
    elenco->setObjectName(QStringLiteral("lswGruppi"));
    for (const auto &g : gruppi) {
        auto *voce = new QListWidgetItem(
            g.presente ? g.descrizione + QStringLiteral(" (già presente: verrà sostituito)") : g.descrizione, elenco);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        voce->setCheckState(g.scelto ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(elenco);
    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(pulsanti, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(pulsanti);
    // Ticks are copied back only on OK; after a cancel the groups are as they came in. Item i of
    // the list is group i, because the rows were added in that order and the list is not sorted.
    if (d.exec() != QDialog::Accepted)
        return false;
    for (int i = 0; i < gruppi.size(); ++i)
        gruppi[i].scelto = elenco->item(i)->checkState() == Qt::Checked;
    return true;
}

// A plain file name: no folder, no way out of the folder it is written into.
bool nomeSemplice(const QString &nome)
{
    // Names such as "a/b", "a\b" and ".." fail here; EstraiArchivio sets such entries aside in
    // m_scartati instead of ending the restore.
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
           !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) && !nome.contains(QChar(0));
}

// Discards an archive still open when the scope ends, writing nothing. CreaArchivio sets the
// pointer to null after a successful zip_close, which has already freed the archive; a failed
// close leaves it open, and the destructor then discards it.
struct ScartaZip
{
    zip_t *archivio;
    ~ScartaZip()
    {
        if (archivio)
            zip_discard(archivio);
    }
};

QString erroreZip(zip_t *archivio)
{
    return CauseErrori::Zip(archivio);
}

} // namespace

void cArchivioCopia::AggiungiFile(const QString &modello, const QString &descrizione)
{
    // The place in m_voci is the group's number in the archive, and the order of the calls decides
    // which group gets a file that several patterns match.
    m_voci.append({modello, descrizione});
}

bool cArchivioCopia::Corrisponde(const QString &nome, const QString &modello)
{
    // "*.*" stands for every name, with or without a dot.
    QString m = modello;
    m.replace(QLatin1String("*.*"), QLatin1String("*"));
    // Backtracking match of "*" and "?"; every other character stands for itself.
    qsizetype n = 0, p = 0, stella = -1, ripresa = 0;
    // stella is the place of the last star met, ripresa the place in the name where matching after
    // it was last tried. On a mismatch the star takes one character more and matching resumes
    // behind it. For "AAB" and "*AB" the star first takes nothing, the second A fails against B,
    // the star then takes the first A, and the rest matches.
    while (n < nome.size()) {
        if (p < m.size() && (m.at(p) == QLatin1Char('?') || m.at(p) == nome.at(n))) {
            ++n;
            ++p;
        } else if (p < m.size() && m.at(p) == QLatin1Char('*')) {
            stella = p++;
            ripresa = n;
        } else if (stella >= 0) {
            p = stella + 1;
            n = ++ripresa;
        } else {
            return false;
        }
    }
    while (p < m.size() && m.at(p) == QLatin1Char('*'))
        ++p;
    return p == m.size();
}

QString cArchivioCopia::FileArchivio() const
{
    QString cartella = QDir::fromNativeSeparators(CartellaArchivio);
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella + TitoloArchivio + QStringLiteral(".TQB");
}

bool cArchivioCopia::CreaArchivio(QString *errore)
{
    const auto fallita = [errore](const QString &motivo) {
        if (errore)
            *errore = motivo;
        return false;
    };
    const QString finale = FileArchivio();
    const QString cartella = QFileInfo(finale).absolutePath();
    if (!QFileInfo(cartella).isDir())
        return fallita(QStringLiteral("La cartella destinazione '") + cartella + QStringLiteral("' non esiste."));

    // The groups' files: each file goes with the first group that matches it.
    QJsonArray gruppi;
    struct FileDaAggiungere
    {
        QString percorso;
        QString nome;
        int gruppo;
    };
    QList<FileDaAggiungere> daAggiungere;
    QSet<QString> presi;
    for (int i = 0; i < m_voci.size(); ++i) {
        // Only the last part of the pattern may hold wildcards: the folder part is used as it
        // stands, and subfolders are not entered.
        const QFileInfo modello(QDir::fromNativeSeparators(m_voci.at(i).modello));
        // Only the file part of the pattern is stored: EstraiArchivio matches it against the
        // marker files of its own folder, to tell which groups are present.
        gruppi.append(QJsonObject{{QStringLiteral("descrizione"), m_voci.at(i).descrizione},
                                  {QStringLiteral("modello"), modello.fileName()}});
        const QFileInfoList file = QDir(modello.path()).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &f : file) {
            if (f.isSymLink() || !Corrisponde(f.fileName(), modello.fileName()) || presi.contains(f.absoluteFilePath()))
                continue;
            presi.insert(f.absoluteFilePath());
            daAggiungere.append({f.absoluteFilePath(), f.fileName(), i});
        }
    }
    const QJsonObject intestazione{{QStringLiteral("titolo"), TitoloArchivio},
                                   {QStringLiteral("descrizione"), DescrizioneArchivio},
                                   {QStringLiteral("contenuto"), ContenutoArchivio},
                                   {QStringLiteral("versione"), VersioneArchivio},
                                   {QStringLiteral("note"), NoteArchivio},
                                   {QStringLiteral("opzioni"), OpzioniArchivio},
                                   {QStringLiteral("gruppi"), gruppi}};
    // An archive without files is not written at all (libzip leaves no file
    // for it): say so rather than report the missing file afterwards.
    if (daAggiungere.isEmpty())
        return fallita(QStringLiteral("Impossibile creare il file '") + finale +
                       QStringLiteral("': nessun file da salvare (tutti i file sono stati esclusi o ignorati)"));
    const QByteArray commento = QJsonDocument(intestazione).toJson(QJsonDocument::Compact);
    // A zip archive comment has a 16-bit length; the cast to zip_uint16_t below would cut a larger
    // size.
    if (commento.size() > 65535)
        return fallita(QStringLiteral("Le descrizioni della copia di sicurezza sono troppo lunghe."));

    // The leftovers of writers killed half way go, unless another writer is
    // at work in the folder; this one then holds the folder's lock shared.
    BloccoDestinazione blocco(cartella + QLatin1Char('/') + prefissoProvvisorio(TitoloArchivio) +
                              QStringLiteral("blocco"));
    // Getting the exclusive lock means that no other writer holds the folder, so cleaning is
    // possible. Otherwise the cleaning is skipped and the shared lock is waited for. Its result is
    // not examined: the copy is written with or without it.
    if (blocco.Prendi(true)) {
        rimuoviAvanzi(cartella, TitoloArchivio);
        blocco.Condividi();
    } else {
        (void)blocco.Prendi(false);
    }

    // Written under a hidden name of its own (libzip writes beside it under
    // that name and six more characters), put in place only when whole.
    const QString provvisorio = cartella + QLatin1Char('/') + prefissoProvvisorio(TitoloArchivio) +
                                QStringLiteral("%1%2.parziale")
                                    .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'))
                                    .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    int codice = 0;
    zip_t *archivio = zip_open(QFile::encodeName(provvisorio).constData(), ZIP_CREATE | ZIP_EXCL, &codice);
    if (!archivio) {
        const QString motivo = CauseErrori::Zip(codice, errno);
        return fallita(QStringLiteral("Impossibile creare il file '") + finale + QStringLiteral("': ") + motivo);
    }
    // Declared after blocco and so destroyed before it: the archive is discarded while the
    // folder's lock is still held.
    ScartaZip guardia{archivio};
    for (const auto &f : daAggiungere) {
        // Takes the file from byte 0 to its end (-1). The contents are read only in zip_close, so
        // the file must still be there then.
        zip_source_t *sorgente = zip_source_file(archivio, QFile::encodeName(f.percorso).constData(), 0, -1);
        if (!sorgente)
            return fallita(QStringLiteral("Impossibile leggere il file '") + f.percorso + QStringLiteral("': ") +
                           erroreZip(archivio));
        const QByteArray nome = f.nome.toUtf8();
        const zip_int64_t indice = zip_file_add(archivio, nome.constData(), sorgente, ZIP_FL_ENC_UTF_8);
        // The archive takes over the source only when the add succeeds; after a failure it must be
        // freed here. Names carry no folder, so two files of the same name must not be collected
        // from different folders: without ZIP_FL_OVERWRITE the second add fails.
        if (indice < 0) {
            zip_source_free(sorgente);
            return fallita(QStringLiteral("Impossibile aggiungere il file '") + f.nome + QStringLiteral("': ") +
                           erroreZip(archivio));
        }
        // A file of the third group gets the comment "2"; EstraiArchivio reads it back as an index
        // into the JSON list.
        const QByteArray gruppo = QByteArray::number(f.gruppo);
        if (zip_file_set_comment(archivio, zip_uint64_t(indice), gruppo.constData(), zip_uint16_t(gruppo.size()), 0) !=
            0)
            return fallita(erroreZip(archivio));
    }
    if (zip_set_archive_comment(archivio, commento.constData(), zip_uint16_t(commento.size())) != 0)
        return fallita(erroreZip(archivio));
    if (avanzamento())
        (void)zip_register_progress_callback_with_state(archivio, 0.001, avanzamentoZip, nullptr, nullptr);
    if (zip_close(archivio) != 0) {
        const QString motivo = erroreZip(archivio);
        QFile::remove(provvisorio);
        return fallita(QStringLiteral("Impossibile scrivere il file '") + finale + QStringLiteral("': ") + motivo);
    }
    guardia.archivio = nullptr;
    const auto scartaProvvisorio = [&](int e) {
        const QString motivo = CauseErrori::Sistema(e);
        QFile::remove(provvisorio);
        return fallita(QStringLiteral("Impossibile scrivere il file '") + finale + QStringLiteral("': ") + motivo);
    };
    // On disk before it takes the name: a crash right after never leaves a
    // "<title>.TQB" with holes in it.
    if (!suDisco(provvisorio, O_RDONLY))
        return scartaProvvisorio(errno);
    // Replaces an existing copy of the same title in one step, so a reader finds either the old
    // archive or the new one. Both names are in one folder, as rename cannot cross file systems.
    if (::rename(QFile::encodeName(provvisorio).constData(), QFile::encodeName(finale).constData()) != 0)
        return scartaProvvisorio(errno);
    (void)suDisco(cartella, O_RDONLY | O_DIRECTORY);
    return true;
}

cArchivioCopia::SceltaArchivio cArchivioCopia::ImpostaSceltaArchivio(SceltaArchivio scelta)
{
    return std::exchange(sceltaArchivio(), std::move(scelta));
}

cArchivioCopia::SceltaGruppi cArchivioCopia::ImpostaSceltaGruppi(SceltaGruppi scelta)
{
    return std::exchange(sceltaGruppi(), std::move(scelta));
}

tqSistema::LimitiZip cArchivioCopia::ImpostaLimiti(const tqSistema::LimitiZip &nuovi)
{
    return std::exchange(limiti(), nuovi);
}

cArchivioCopia::Avanzamento cArchivioCopia::ImpostaAvanzamento(Avanzamento nuovo)
{
    return std::exchange(avanzamento(), std::move(nuovo));
}

// False has two meanings: with a reason, a failure; without one, a cancelled dialog or no chosen
// file left to write. In the second case errore is left alone and no message box appears.
bool cArchivioCopia::EstraiArchivio(QString *errore)
{
    m_scartati.clear();
    const QString file = chiediArchivio(FinestraProprietaria, QStringLiteral("Selezionare la copia di sicurezza"));
    if (file.isEmpty())
        return false;
    const auto fallita = [errore](const QString &motivo) {
        if (errore)
            *errore = motivo;
        else
            tqSistema::Messaggio(frase(motivo), tqSistema::vbCritical, TitoloEstrazione);
        return false;
    };
    const QString nonValida =
        QStringLiteral("il file '") + file + QStringLiteral("' non è una copia di sicurezza valida");

    QFile f;
    QString motivo;
    if (!FileCondivisi::Apri(file, std::numeric_limits<qint64>::max(), f, &motivo))
        return fallita(QStringLiteral("impossibile aprire la copia di sicurezza '") + file + QStringLiteral("': ") +
                       motivo);
    // zip_fdopen takes the descriptor over when it succeeds, so it gets a duplicate of its own and
    // f can be closed. When it fails the duplicate is still ours, and is closed below.
    const int fd = ::dup(f.handle());
    f.close();
    int codice = 0;
    zip_t *archivio = fd < 0 ? nullptr : zip_fdopen(fd, ZIP_RDONLY, &codice);
    if (!archivio) {
        if (fd >= 0)
            ::close(fd);
        return fallita(nonValida);
    }
    ScartaZip guardia{archivio};

    int lunghezza = 0;
    // Read raw, so that the JSON bytes reach the parser without a change of encoding. A comment
    // that is missing or is not JSON gives an empty group list, and the file is refused.
    const char *grezzo = zip_get_archive_comment(archivio, &lunghezza, ZIP_FL_ENC_RAW);
    const QJsonObject intestazione =
        QJsonDocument::fromJson(QByteArray(grezzo ? grezzo : "", grezzo ? lunghezza : 0)).object();
    const QJsonArray elencoGruppi = intestazione.value(QStringLiteral("gruppi")).toArray();
    if (elencoGruppi.isEmpty())
        return fallita(nonValida);
    m_contenutoLetto = intestazione.value(QStringLiteral("contenuto")).toString();
    m_noteLette = intestazione.value(QStringLiteral("note")).toString();
    m_versioneLetta = intestazione.value(QStringLiteral("versione")).toString();
    const tqSistema::LimitiZip limite = limiti();
    const zip_int64_t numero = zip_get_num_entries(archivio, 0);
    if (numero > limite.voci)
        return fallita(QStringLiteral("la copia di sicurezza '%1' contiene troppi file (%2, al massimo %3)")
                           .arg(file)
                           .arg(numero)
                           .arg(limite.voci));

    QString cartella = QDir::fromNativeSeparators(CartellaArchivio);
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    // The markers of what this installation has: empty files of the folder.
    const QFileInfoList marcatori = QDir(cartella).entryInfoList(QDir::Files);
    QList<Gruppo> gruppi;
    for (const auto &v : elencoGruppi) {
        Gruppo g;
        g.descrizione = v.toObject().value(QStringLiteral("descrizione")).toString();
        g.modello = v.toObject().value(QStringLiteral("modello")).toString();
        for (const QFileInfo &m : marcatori)
            if (m.size() == 0 && Corrisponde(m.fileName(), g.modello))
                g.presente = true;
        gruppi.append(g);
    }
    // -1 marks an entry of no group: a comment that is absent, not a number or out of range leaves
    // it so, and the entry is not restored. With three groups, "2" is accepted and "3" is not.
    QList<int> gruppoVoce(qsizetype(numero), -1);
    for (zip_int64_t i = 0; i < numero; ++i) {
        zip_uint32_t l = 0;
        const char *c = zip_file_get_comment(archivio, zip_uint64_t(i), &l, ZIP_FL_ENC_RAW);
        bool ok = false;
        const int g = QByteArray(c ? c : "", c ? int(l) : 0).toInt(&ok);
        if (ok && g >= 0 && g < gruppi.size()) {
            gruppoVoce[i] = g;
            ++gruppi[g].file;
        }
    }
    if (!chiediGruppi(FinestraProprietaria, gruppi))
        return false;

    // What will be written, checked before anything is: no link, the caps.
    struct DaEstrarre
    {
        zip_uint64_t indice;
        QString nome;
    };
    QList<DaEstrarre> scelte;
    qint64 dichiarati = 0;
    const QString troppoGrande =
        QStringLiteral("la copia di sicurezza '%1' supera la dimensione massima consentita (%2)")
            .arg(file, dimensioneLeggibile(limite.byte));
    for (zip_int64_t i = 0; i < numero; ++i) {
        if (gruppoVoce.at(i) < 0 || !gruppi.at(gruppoVoce.at(i)).scelto)
            continue;
        const char *n = zip_get_name(archivio, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!n)
            return fallita(nonValida);
        const QString nome = QString::fromUtf8(n);
        // A link ends the whole restore, while an unsuitable name only sets its entry aside.
        if (tqSistema::VoceZipCollegamento(archivio, zip_uint64_t(i)))
            return fallita(QStringLiteral("la copia di sicurezza '") + file +
                           QStringLiteral("' contiene il collegamento '") + nome +
                           QStringLiteral("', che non può essere ripristinato"));
        if (!nomeSemplice(nome)) {
            m_scartati << nome;
            continue;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        // The declared size is compared with what remains, so that no sum can overflow: with a
        // limit of 100 and 70 already declared, an entry of 40 exceeds the remaining 30 and is
        // refused. An entry that declares no size passes here and is counted while it is written.
        if (zip_stat_index(archivio, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            if (st.size > zip_uint64_t(limite.byte - dichiarati))
                return fallita(troppoGrande);
            dichiarati += qint64(st.size);
        }
        scelte.append({zip_uint64_t(i), nome});
    }
    if (scelte.isEmpty())
        return false;

    // Every file whole, or none: what was written goes when one fails.
    QStringList scritti;
    const auto annullata = [&](const QString &perche) {
        for (const QString &s : std::as_const(scritti))
            QFile::remove(s);
        return fallita(perche);
    };
    qint64 byte = 0;
    for (const DaEstrarre &voce : std::as_const(scelte)) {
        QCoreApplication::processEvents();
        const QString destinazione = cartella + voce.nome;
        // QSaveFile would write to the target of a link; removing the link first makes the
        // restored file a plain one in this folder.
        if (QFileInfo(destinazione).isSymLink())
            QFile::remove(destinazione);
        zip_file_t *letta = zip_fopen_index(archivio, voce.indice, 0);
        if (!letta)
            return annullata(QStringLiteral("impossibile leggere '") + voce.nome +
                             QStringLiteral("' dalla copia di sicurezza: ") + erroreZip(archivio));
        QSaveFile uscita(destinazione);
        const auto nonScritto = [&] {
            return annullata(QStringLiteral("impossibile estrarre '") + voce.nome +
                             QStringLiteral("' dalla copia di sicurezza: ") + CauseErrori::File(uscita));
        };
        if (!uscita.open(QIODevice::WriteOnly)) {
            zip_fclose(letta);
            return nonScritto();
        }
        char buffer[65536];
        zip_int64_t letti = 0;
        // Declared sizes can lie: the bytes really written are what counts.
        while ((letti = zip_fread(letta, buffer, sizeof buffer)) > 0) {
            // byte runs over all the files, and the test comes before the write, so the total
            // written stays within the limit.
            if (letti > limite.byte - byte) {
                zip_fclose(letta);
                uscita.cancelWriting();
                return annullata(troppoGrande);
            }
            byte += letti;
            // The result is not tested here: QSaveFile remembers a write error, and commit() then
            // fails.
            uscita.write(buffer, letti);
        }
        QString erroreLettura;
        // zip_fread gives 0 at the end and -1 on an error; a wrong checksum shows only once the
        // whole entry has been read. The cause is taken before zip_fclose, which frees letta.
        if (letti < 0)
            erroreLettura = zip_error_code_zip(zip_file_get_error(letta)) == ZIP_ER_CRC
                                ? QStringLiteral("il controllo CRC non corrisponde")
                                : CauseErrori::Zip(zip_file_get_error(letta));
        zip_fclose(letta);
        if (letti < 0) {
            uscita.cancelWriting();
            return annullata(QStringLiteral("la copia di sicurezza '") + file + QStringLiteral("' è danneggiata (") +
                             voce.nome + QStringLiteral(": ") + erroreLettura + QLatin1Char(')'));
        }
        // The finished file takes its real name here, replacing an older one that was left
        // untouched during the writing.
        if (!uscita.commit())
            return nonScritto();
        scritti << destinazione;
    }
    return true;
}
