/*
 * Turns failure codes, error texts and exceptions into short Italian phrases that can follow a
 * message's own words. Errno values end up in Sistema, whether they arrive as numbers, are
 * recovered from an error text by codiceDaTesto, or come with a libzip error or a
 * std::system_error. The File, Processo and Zip functions first look for the most specific cause
 * and fall back to a broader phrase when there is none. Eccezione sorts an exception by its
 * dynamic type and hands SQLite failures to CausaSqlite. Apart from the constant tables nothing is
 * kept between calls, so the caller must pass in the code of the failure it means.
 */
#include "common/CauseErrori.h"

#include "common/Connessione.h"
#include "common/Errore.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QStandardPaths>

#include <SQLiteCpp/Exception.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

namespace CauseErrori {

namespace {

// One row pairs an errno value with its phrase. The phrase holds accented letters and is decoded
// as UTF-8. No row may use code 0, because codiceDaTesto returns 0 for "not found".
struct CausaSistema
{
    int codice;
    const char *testo;
};

// The causes a user meets when files, folders and disks are involved.
const CausaSistema CauseSistema[] = {
    {ENOENT, "file o cartella inesistente"},
    {ENOTDIR, "un elemento del percorso non è una cartella"},
    {EISDIR, "il percorso indica una cartella, non un file"},
    {EEXIST, "esiste già un file con lo stesso nome"},
    {EACCES, "permesso negato: verificare i permessi del file e della cartella"},
    {EPERM, "operazione non consentita: verificare i permessi del file e della cartella"},
    {EROFS, "il disco o la cartella sono in sola lettura"},
    {ENOSPC, "disco pieno: liberare spazio e riprovare"},
    {EDQUOT, "spazio su disco assegnato all'utente esaurito"},
    {EFBIG, "file troppo grande"},
    {EIO, "errore di lettura o scrittura sul disco"},
    {ENAMETOOLONG, "nome del file troppo lungo"},
    {ELOOP, "il percorso passa per un collegamento simbolico, che non viene seguito"},
    {EBUSY, "file o dispositivo in uso"},
    {ETXTBSY, "file in uso da un altro programma"},
    {EWOULDBLOCK, "file bloccato da un altro programma"},
    {EMFILE, "troppi file aperti"},
    {ENFILE, "troppi file aperti nel sistema"},
    {ENOMEM, "memoria insufficiente"},
    {EXDEV, "il file non può essere spostato su un altro disco"},
    {ENOTEMPTY, "la cartella non è vuota"},
    {ESTALE, "il file sul disco di rete non è più disponibile"},
    {ENODEV, "dispositivo non disponibile"},
    {ENXIO, "dispositivo non disponibile"},
    {ECONNREFUSED, "collegamento rifiutato"},
    {ETIMEDOUT, "tempo di attesa scaduto"},
    {EINTR, "operazione interrotta"},
};

struct CausaZip
{
    int codice;
    const char *testo;
};

// Codes must stay distinct, since the search in Zip does not stop at a match and a later duplicate
// would win. Texts may repeat, as they do for ZIP_ER_SEEK and ZIP_ER_TELL.
const CausaZip CauseZip[] = {
    {ZIP_ER_MULTIDISK, "archivi su più dischi non supportati"},
    {ZIP_ER_RENAME, "impossibile rinominare il file temporaneo"},
    {ZIP_ER_CLOSE, "impossibile chiudere il file"},
    {ZIP_ER_SEEK, "errore di posizionamento nel file"},
    {ZIP_ER_READ, "errore di lettura"},
    {ZIP_ER_WRITE, "errore di scrittura"},
    {ZIP_ER_CRC, "il controllo CRC non corrisponde"},
    {ZIP_ER_ZIPCLOSED, "l'archivio è stato chiuso"},
    {ZIP_ER_NOENT, "file inesistente"},
    {ZIP_ER_EXISTS, "il file esiste già"},
    {ZIP_ER_OPEN, "impossibile aprire il file"},
    {ZIP_ER_TMPOPEN, "impossibile creare il file temporaneo"},
    {ZIP_ER_ZLIB, "dati compressi non validi"},
    {ZIP_ER_MEMORY, "memoria insufficiente"},
    {ZIP_ER_CHANGED, "voce modificata"},
    {ZIP_ER_COMPNOTSUPP, "metodo di compressione non supportato"},
    {ZIP_ER_EOF, "fine del file inattesa: archivio incompleto"},
    {ZIP_ER_INVAL, "argomento non valido"},
    {ZIP_ER_NOZIP, "il file non è un archivio zip"},
    {ZIP_ER_INTERNAL, "errore interno della gestione degli archivi zip"},
    {ZIP_ER_INCONS, "archivio zip danneggiato"},
    {ZIP_ER_REMOVE, "impossibile eliminare il file"},
    {ZIP_ER_DELETED, "voce eliminata"},
    {ZIP_ER_ENCRNOTSUPP, "metodo di cifratura non supportato"},
    {ZIP_ER_RDONLY, "archivio in sola lettura"},
    {ZIP_ER_NOPASSWD, "archivio protetto da password"},
    {ZIP_ER_WRONGPASSWD, "password dell'archivio errata"},
    {ZIP_ER_OPNOTSUPP, "operazione non supportata"},
    {ZIP_ER_INUSE, "risorsa in uso"},
    {ZIP_ER_TELL, "errore di posizionamento nel file"},
    {ZIP_ER_COMPRESSED_DATA, "dati compressi non validi"},
    {ZIP_ER_CANCELLED, "operazione annullata"},
};

QString generica(int codice)
{
    return QStringLiteral("errore di sistema n. %1").arg(codice);
}

// The errno value whose text (strerror's, Qt's) this is; 0 for any other text.
int codiceDaTesto(const QString &testo)
{
    const QString cercato = testo.trimmed();
    // Without a text there is nothing to match, and the callers go on to their own fallback.
    if (cercato.isEmpty())
        return 0;
    // Reverse lookup: each known code is turned into the C library's text and compared, so it
    // works in whatever language strerror answers. Each text is copied into a QString at once,
    // because a later strerror call may overwrite its buffer. Only codes in the table can be
    // recovered.
    for (const CausaSistema &c : CauseSistema)
        if (cercato.compare(QString::fromLocal8Bit(std::strerror(c.codice)), Qt::CaseInsensitive) == 0)
            return c.codice;
    return 0;
}

} // namespace

QString Sistema(int codice)
{
    for (const CausaSistema &c : CauseSistema)
        if (c.codice == codice)
            return QString::fromUtf8(c.testo);
    // A code outside the table still shows its number: 9999 gives "errore di sistema n. 9999". So
    // does 0, which is why File and Zip test for it before calling.
    return generica(codice);
}

QString TestoSistema(const QString &testo)
{
    if (const int codice = codiceDaTesto(testo))
        return Sistema(codice);
    return QStringLiteral("errore di lettura o scrittura del file");
}

QString File(const QFileDevice &file, int codiceSistema)
{
    // The folder check comes before the errno, because a code such as EEXIST would not tell the
    // user that the name belongs to a folder.
    if (const QString nome = file.fileName(); !nome.isEmpty() && QFileInfo(nome).isDir())
        return Sistema(EISDIR);
    // Zero means that the call left no errno; the other overload then works from the file's own
    // error text and state.
    return codiceSistema != 0 ? Sistema(codiceSistema) : File(file);
}

QString File(const QFileDevice &file)
{
    // Qt tells a folder in the way in its own words, or as "file exists".
    if (const QString nome = file.fileName(); !nome.isEmpty() && QFileInfo(nome).isDir())
        return Sistema(EISDIR);
    // The text is tried before the error kind because it is more precise: after a write on a full
    // disk, "No space left on device" leads to ENOSPC and "disco pieno", where WriteError alone
    // would give only "errore di scrittura del file".
    if (const int codice = codiceDaTesto(file.errorString()))
        return Sistema(codice);
    switch (file.error()) {
    case QFileDevice::ReadError:
        return QStringLiteral("errore di lettura del file");
    case QFileDevice::WriteError:
        return QStringLiteral("errore di scrittura del file");
    case QFileDevice::OpenError:
        return QStringLiteral("impossibile aprire il file");
    case QFileDevice::PermissionsError:
        return Sistema(EACCES);
    case QFileDevice::TimeOutError:
        return Sistema(ETIMEDOUT);
    case QFileDevice::ResizeError:
        return QStringLiteral("impossibile cambiare la dimensione del file");
    case QFileDevice::RenameError:
        return QStringLiteral("impossibile rinominare il file");
    case QFileDevice::RemoveError:
        return QStringLiteral("impossibile eliminare il file");
    case QFileDevice::CopyError:
        return QStringLiteral("impossibile copiare il file");
    case QFileDevice::PositionError:
        return QStringLiteral("errore di posizionamento nel file");
    case QFileDevice::AbortError:
        return QStringLiteral("operazione annullata");
    // These kinds say nothing more useful than the generic phrase below. They are listed instead
    // of using a default, so that compiler warnings can point out an enumerator not handled here.
    case QFileDevice::NoError:
    case QFileDevice::FatalError:
    case QFileDevice::ResourceError:
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("errore di lettura o scrittura del file");
}

QString Processo(QProcess::ProcessError errore, const QString &programma)
{
    switch (errore) {
    // A name with a slash is taken as a path, a bare one is searched for. findExecutable returns
    // only executable files, so a bare name whose file lacks the execute permission is reported as
    // not found.
    case QProcess::FailedToStart: {
        // Qt says only that the start failed: the program's file tells why.
        const QString percorso =
            programma.contains(QLatin1Char('/')) ? programma : QStandardPaths::findExecutable(programma);
        const QFileInfo file(percorso);
        if (percorso.isEmpty() || !file.exists())
            return QStringLiteral("programma non trovato");
        // Tested before isExecutable, because folders usually carry the execute permission too and
        // would pass that test.
        if (file.isDir())
            return QStringLiteral("il percorso del programma indica una cartella");
        if (!file.isExecutable())
            return QStringLiteral("il file del programma non è eseguibile");
        // The file is there and executable, yet the start failed, as happens with a script whose
        // interpreter is missing.
        return QStringLiteral("programma non trovato o non eseguibile");
    }
    case QProcess::Crashed:
        return QStringLiteral("il programma si è interrotto in modo anomalo");
    case QProcess::Timedout:
        return Sistema(ETIMEDOUT);
    case QProcess::WriteError:
        return QStringLiteral("impossibile inviare i dati al programma");
    case QProcess::ReadError:
        return QStringLiteral("impossibile leggere i dati del programma");
    case QProcess::UnknownError:
        break;
    }
    return QStringLiteral("errore imprevisto (codice %1)").arg(int(errore));
}

QString Zip(int codiceZip, int codiceSistema)
{
    // Starts as the numbered phrase, which remains if the table has no row for the code.
    QString testo = QStringLiteral("errore n. %1 dell'archivio zip").arg(codiceZip);
    for (const CausaZip &c : CauseZip)
        if (c.codice == codiceZip)
            testo = QString::fromUtf8(c.testo);
    // This temporary error exists only to ask libzip whether the code comes with an errno.
    // ZIP_ER_OPEN does, so ENOENT is appended after a colon; ZIP_ER_NOZIP does not, so a leftover
    // codiceSistema is ignored.
    zip_error_t e;
    zip_error_init_with_code(&e, codiceZip);
    const bool diSistema = zip_error_system_type(&e) == ZIP_ET_SYS;
    zip_error_fini(&e);
    if (diSistema && codiceSistema != 0)
        testo += QStringLiteral(": ") + Sistema(codiceSistema);
    return testo;
}

QString Zip(const zip_error *errore)
{
    if (!errore)
        return Zip(ZIP_ER_INTERNAL, 0);
    const zip_error_t *e = errore;
    // For zlib failures the system code is a zlib number, which Sistema would misread as an errno,
    // so it is passed on only for the ZIP_ET_SYS type.
    const int sistema = zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
    return Zip(zip_error_code_zip(e), sistema);
}

QString Zip(zip *archivio)
{
    // The conditional gives the null a zip_error pointer type, which selects the overload above; a
    // bare nullptr would be ambiguous. A null archive is thus reported as ZIP_ER_INTERNAL.
    return Zip(archivio ? zip_get_error(archivio) : nullptr);
}

QString Eccezione(const std::exception &e)
{
    if (const auto *errore = dynamic_cast<const Errore *>(&e))
        return errore->Descrizione();
    if (const auto *sqlite = dynamic_cast<const SQLite::Exception *>(&e)) {
        // The extended code is preferred when there is one, because it can change the cause:
        // SQLITE_IOERR_NOMEM gives "memoria insufficiente", while its primary code SQLITE_IOERR
        // would blame the disk. The text goes along because CausaSqlite takes table and column
        // names from it.
        const int codice = sqlite->getExtendedErrorCode() > 0 ? sqlite->getExtendedErrorCode() : sqlite->getErrorCode();
        return tqGestioneTabelle::CausaSqlite(codice, QString::fromUtf8(sqlite->what()));
    }
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return Sistema(ENOMEM);
    // The value is an errno only in these two categories. A stream failure is also a
    // std::system_error, but its code 1 belongs to the iostream category and would be misread as
    // EPERM; it gets the final generic phrase instead.
    if (const auto *sistema = dynamic_cast<const std::system_error *>(&e))
        if (sistema->code().category() == std::generic_category() ||
            sistema->code().category() == std::system_category())
            return Sistema(sistema->code().value());
    return QStringLiteral("errore imprevisto del programma");
}

} // namespace CauseErrori
