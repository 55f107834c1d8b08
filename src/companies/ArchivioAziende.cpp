#include "companies/ArchivioAziende.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "companies/mCataloghi.h"
#include "database/BloccoAzienda.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "shell/Avvio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <sqlite3.h>

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ArchivioAziende {

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");
// The connection of a company being created.
const QString ConnessioneNuovaAzienda = QStringLiteral("tmpStudio");
// The exchange folders of a company, which its kept copy does not keep.
const char *const CartelleScambio[] = {"FattureFE", "DatiDaSDI", "DatiVersoSDI"};
// Tries of the wait for a database file to go away (F12).
constexpr int TentativiAttesaFile = 50;
// Names tried for the dated copy of an earlier kept copy (deletions in one second).
constexpr int TentativiCopiaDatata = 100;
// How long a copy waits for a database that another user holds locked: as
// long as a statement of the data layer waits for it.
constexpr int AttesaDatabaseInUsoPredefinita = 20000; // ms
// Pause between two tries of a copy that found its database locked.
constexpr int PausaDatabaseInUso = 100; // ms

int &attesaDatabaseInUso()
{
    static int attesa = AttesaDatabaseInUsoPredefinita;
    return attesa;
}

QString cartellaDitte()
{
    QString c = tg::Percorso(tg::PercorsoDitte);
    if (!c.endsWith(QLatin1Char('/')))
        c += QLatin1Char('/');
    return c;
}

// An error of the file system as the system words it: number and Italian text.
struct ErroreFile
{
    int numero = 0;
    QString descrizione;
};

ErroreFile erroreFile(int codice)
{
    switch (codice) {
    case EACCES:
    case EPERM:
    case EROFS:
        return {70, QStringLiteral("Permesso negato")};
    case ENOENT:
        return {76, QStringLiteral("Impossibile trovare il percorso")};
    case EEXIST:
    case ENOTEMPTY:
        return {58, QStringLiteral("File già esistente")};
    default:
        return {75, QStringLiteral("Errore di accesso al percorso/file")};
    }
}

// True when the file begins as an SQLite database does (a "Thumbs.db" of a
// Windows share does not, and is copied as bytes).
bool databaseSQLite(const QString &percorso)
{
    QFile f;
    if (!FileCondivisi::Apri(percorso, FileCondivisi::LimitePacchetto, f))
        return true; // the copy through SQLite says why
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

void imposta(QString *motivo, const QString &testo)
{
    if (motivo)
        *motivo = testo;
}

// Why SQLite failed on one of the two files, in Italian, naming the file.
QString motivoDatabase(sqlite3 *db, int codice, const QString &file)
{
    const int esteso = db ? sqlite3_extended_errcode(db) : codice;
    return QStringLiteral("database \"%1\": %2")
        .arg(file, tg::CausaSqlite(esteso, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString()));
}

// Copies a database through SQLite: a consistent copy even while another
// user writes into it. A source that another user keeps locked is waited
// for up to attesaDatabaseInUso, then the copy fails; a destination file the
// copy made is removed again when it fails. motivo: why it failed, in
// Italian.
bool copiaDatabase(const QString &origine, const QString &destinazione, QString *motivo = nullptr)
{
    struct stat st;
    const bool destinazioneNuova = ::lstat(QFile::encodeName(destinazione).constData(), &st) != 0;
    sqlite3 *da = nullptr;
    sqlite3 *a = nullptr;
    bool riuscita = false;
    int codice = sqlite3_open_v2(QFile::encodeName(origine).constData(), &da,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (codice != SQLITE_OK) {
        imposta(motivo, motivoDatabase(da, codice, origine));
    } else if ((codice = sqlite3_open_v2(QFile::encodeName(destinazione).constData(), &a,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr)) !=
               SQLITE_OK) {
        imposta(motivo, motivoDatabase(a, codice, destinazione));
    } else {
        if (sqlite3_backup *b = sqlite3_backup_init(a, "main", da, "main")) {
            // One wait in all, however many tries it takes.
            const qint64 attesa = qMax(0, attesaDatabaseInUso());
            QElapsedTimer trascorso;
            trascorso.start();
            int esito;
            for (;;) {
                const qint64 resta = qMax<qint64>(0, attesa - trascorso.elapsed());
                sqlite3_busy_timeout(da, int(resta));
                esito = sqlite3_backup_step(b, -1);
                if (esito == SQLITE_OK)
                    continue;
                if ((esito == SQLITE_BUSY || esito == SQLITE_LOCKED) && trascorso.elapsed() < attesa) {
                    sqlite3_sleep(int(qMin<qint64>(PausaDatabaseInUso, attesa - trascorso.elapsed())));
                    continue;
                }
                break;
            }
            const int fine = sqlite3_backup_finish(b);
            riuscita = fine == SQLITE_OK && esito == SQLITE_DONE;
            // SQLite keeps the failure on the destination's handle: a file
            // that cannot be read as a database, or one another user holds
            // locked (the destination is the copy's own), is the source.
            const int errore = esito != SQLITE_DONE ? esito : fine;
            const int primario = errore & 0xFF;
            const bool sorgente = primario == SQLITE_NOTADB || primario == SQLITE_CORRUPT || primario == SQLITE_BUSY ||
                                  primario == SQLITE_LOCKED;
            if (!riuscita)
                imposta(motivo, motivoDatabase(nullptr, errore, sorgente ? origine : destinazione));
        } else {
            imposta(motivo, motivoDatabase(a, SQLITE_ERROR, destinazione));
        }
    }
    sqlite3_close_v2(da);
    sqlite3_close_v2(a);
    // A copy that failed leaves no file of its own behind.
    if (!riuscita && destinazioneNuova) {
        ::unlink(QFile::encodeName(destinazione + QStringLiteral("-journal")).constData());
        ::unlink(QFile::encodeName(destinazione).constData());
    }
    return riuscita;
}

// Files of a company folder that a copy leaves out: the locks and journals
// of the source's own users.
bool daNonCopiare(const QString &nome)
{
    return nome == BloccoAzienda::NomeFile || nome.endsWith(QLatin1String(".Flag")) ||
           nome.endsWith(QLatin1String("-journal")) || nome.endsWith(QLatin1String("-wal")) ||
           nome.endsWith(QLatin1String("-shm"));
}

// Makes a folder and those above it; false, with the cause, when one cannot be made.
bool creaCartella(const QString &cartella, QString *motivo)
{
    if (QFileInfo(cartella).isDir())
        return true;
    const QString sopra = QFileInfo(cartella).path();
    if (sopra != cartella && !creaCartella(sopra, motivo))
        return false;
    if (::mkdir(QFile::encodeName(cartella).constData(), 0777) == 0 || (errno == EEXIST && QFileInfo(cartella).isDir()))
        return true;
    imposta(motivo,
            QStringLiteral("impossibile creare la cartella \"%1\": %2").arg(cartella, CauseErrori::Sistema(errno)));
    return false;
}

// Copies a folder with its files and sub-folders; links are not followed.
// fileCopiato (when given) is called after each file.
bool copiaCartella(const QString &origine, const QString &destinazione, const std::function<void()> &fileCopiato = {},
                   QString *motivo = nullptr)
{
    if (!creaCartella(destinazione, motivo))
        return false;
    const QFileInfoList voci =
        QDir(origine).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &voce : voci) {
        QCoreApplication::processEvents();
        const QString a = destinazione + QLatin1Char('/') + voce.fileName();
        if (voce.isSymLink() || daNonCopiare(voce.fileName()))
            continue;
        if (voce.isDir()) {
            if (!copiaCartella(voce.absoluteFilePath(), a, fileCopiato, motivo))
                return false;
            continue;
        }
        if (voce.fileName().endsWith(QLatin1String(".db")) && databaseSQLite(voce.absoluteFilePath())) {
            if (!copiaDatabase(voce.absoluteFilePath(), a, motivo))
                return false;
        } else if (!FileCondivisi::Copia(voce.absoluteFilePath(), a, FileCondivisi::LimitePacchetto, motivo)) {
            return false;
        }
        if (fileCopiato)
            fileCopiato();
    }
    return true;
}

Errore eliminazioneFallita(const QString &codice, const QString &nome, const ErroreFile &e)
{
    return Errore(e.numero, QStringLiteral("Errore durante l'eliminazione dell'azienda ") + Acapo + codice +
                                QStringLiteral(" - ") + nome + Acapo + QLatin1Char('(') + QString::number(e.numero) +
                                QLatin1Char(' ') + e.descrizione +
                                QStringLiteral("): l'operazione è stata annullata!"));
}

// Why no file can be written into a folder, in Italian; empty when one can:
// a new file made, a block written and forced to the disk (a disk without
// room for it refuses it), then removed.
QString scritturaRifiutata(const QString &cartella)
{
    // A name of its own, which no other program's try takes.
    const QString prova =
        cartella +
        QStringLiteral("/.scrittura-%1.prova").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    const QByteArray nome = QFile::encodeName(prova);
    const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0)
        return QStringLiteral("impossibile scrivere nella cartella \"%1\": %2")
            .arg(cartella, CauseErrori::Sistema(errno));
    static const QByteArray blocco(64 * 1024, '\0');
    int errore = 0;
    const ssize_t scritti = ::write(fd, blocco.constData(), size_t(blocco.size()));
    if (scritti < 0)
        errore = errno;
    else if (scritti != blocco.size()) // a disk that had room for part of it only
        errore = ENOSPC;
    else if (::fsync(fd) != 0)
        errore = errno;
    ::close(fd);
    ::unlink(nome.constData());
    if (errore)
        return QStringLiteral("impossibile scrivere nella cartella \"%1\": %2")
            .arg(cartella, CauseErrori::Sistema(errore));
    return QString();
}

// Makes the folder of a new company as the data layer makes its folders, and
// checks that it takes files; the cause, in Italian, when not.
QString cartellaNuovaAzienda(const QString &cartella)
{
    errno = 0;
    if (!FileCondivisi::CreaCartellaCondivisa(cartella)) {
        const int rifiuto = errno;
        const QFileInfo voce(cartella);
        const int errore = voce.exists() || voce.isSymLink() ? EEXIST : (rifiuto ? rifiuto : ENOENT);
        return QStringLiteral("impossibile creare la cartella \"%1\": %2").arg(cartella, CauseErrori::Sistema(errore));
    }
    return scritturaRifiutata(cartella);
}

// Why the database of a new company could not be made or opened, in
// Italian: the folder refusing files (a disk that filled up meanwhile), a
// file there that SQLite cannot open, or none made.
QString databaseNonCreato(const QString &cartella)
{
    if (const QString rifiuto = scritturaRifiutata(cartella); !rifiuto.isEmpty())
        return rifiuto;
    const QString file = cartella + QLatin1Char('/') + mDittaInLinea::NomeDatabaseAzienda + QStringLiteral(".db");
    struct stat st;
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0)
        return QStringLiteral("impossibile creare il database \"%1\"").arg(file);
    sqlite3 *db = nullptr;
    int codice = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                                 nullptr);
    if (codice == SQLITE_OK)
        codice = sqlite3_exec(db, "BEGIN IMMEDIATE; ROLLBACK", nullptr, nullptr, nullptr);
    const QString motivo = codice == SQLITE_OK ? QStringLiteral("impossibile aprire il database \"%1\"").arg(file)
                                               : motivoDatabase(db, codice, file);
    sqlite3_close_v2(db);
    return motivo;
}

// The rows of a new company database, in one transaction.
void scriviDatiNuovaAzienda(const std::shared_ptr<tg::Connessione> &c, const QString &codice, const QString &nome)
{
    c->IniziaTransazione();
    try {
        {
            tg::Recordset rs(c, QStringLiteral("SELECT * FROM SigleIva WHERE 0"));
            for (int aliquota : {22, 10, 4, 5}) {
                QString sigla = QString::number(aliquota);
                rs.AddNew();
                rs[QStringLiteral("Codice")] = tqGestioneStringhe::AllineaCodice(sigla, 5);
                rs[QStringLiteral("Descrizione")] = QStringLiteral("Aliquota al %1%").arg(aliquota);
                rs[QStringLiteral("Aliquota")] = Currency::daUnita(aliquota);
                rs[QStringLiteral("SiglaContabilita")] = QString::number(aliquota);
                rs[QStringLiteral("Natura")] = 0;
                rs[QStringLiteral("AswTipoEsenzione")] = QString();
                rs[QStringLiteral("EsenzioneBollo")] = false;
                rs[QStringLiteral("NuovaNatura")] = QString();
                rs[QStringLiteral("Nuovo")] = true;
                rs.Update();
            }
        }
        c->Esegui(QStringLiteral("INSERT INTO PianoDeiConti (Sigla, Descrizione, ContoContabilita) VALUES (?, ?, ?)"),
                  {QStringLiteral("700600"), QStringLiteral("Prestazioni di servizi"), QStringLiteral("700600")});
        {
            tg::Recordset rs(c, QStringLiteral("SELECT * FROM DatiStudio"));
            rs.AddNew();
            rs[QStringLiteral("Sigla")] = codice;
            rs[QStringLiteral("Denominazione")] = nome;
            rs[QStringLiteral("DescrizioneDocumento")] = QStringLiteral("Fattura");
            rs[QStringLiteral("DescrizioneDocumentoNC")] = QStringLiteral("Nota di Credito");
            rs[QStringLiteral("DescrizioneDocumentoPF")] = QStringLiteral("Fattura Pro-forma");
            rs[QStringLiteral("IntestazioneColonna1")] = QStringLiteral("Oggetto della prestazione");
            rs.Update();
        }
        c->ConfermaTransazione();
    } catch (...) {
        c->AnnullaTransazione();
        throw;
    }
}

// Puts the company stored last back in line and opens it; true when one is in line.
bool riapriAziendaMemorizzata()
{
    (void)MainModulo::ApriArchiviComuni();
    QString codice = QStringLiteral("---");
    mDittaInLinea::ImpostaAziendaInLinea(codice);
    if (!codice.trimmed().isEmpty())
        mDittaInLinea::ApriAzienda(false);
    return !mDittaInLinea::CodiceAziendaInLinea().isEmpty();
}

} // namespace

bool CopiaDatabase(const QString &cOrigine, const QString &cDestinazione, QString *motivo)
{
    return copiaDatabase(cOrigine, cDestinazione, motivo);
}

int AttesaDatabaseInUso()
{
    return attesaDatabaseInUso();
}

int ImpostaAttesaDatabaseInUso(int millisecondi)
{
    return std::exchange(attesaDatabaseInUso(), millisecondi);
}

bool CopiaCartella(const QString &cOrigine, const QString &cDestinazione, const std::function<void()> &fileCopiato,
                   QString *motivo)
{
    return copiaCartella(cOrigine, cDestinazione, fileCopiato, motivo);
}

QString NormalizzaSigla(const QString &cTesto)
{
    return tqGestioneStringhe::NormalizzaTesto(cTesto, true);
}

QString CartellaAzienda(const QString &cCodice)
{
    return cartellaDitte() + cCodice;
}

// ---- New company ------------------------------------------------------------------

bool AziendaEsistente(const QString &cCodice)
{
    const QString codice = cCodice.trimmed();
    if (codice.isEmpty())
        return false;
    const QFileInfo f(CartellaAzienda(codice) + QLatin1Char('/') + mDittaInLinea::NomeDatabaseAzienda +
                      QStringLiteral(".db"));
    return f.exists() || f.isSymLink();
}

QString RifiutoNuovaSigla(const QString &cCodice, bool lDuplica)
{
    const QString codice = cCodice.trimmed();
    // The code names the company's folder: one that cannot is refused.
    if (!codice.isEmpty() && !mStruttureMDB::CodiceAziendaValido(codice))
        return mStruttureMDB::MessaggioCodiceAziendaNonValido(codice);
    if (lDuplica)
        return SiglaOccupata(codice) ? QStringLiteral("Sigla azienda già esistente!") : QString();
    return AziendaEsistente(codice)
               ? QStringLiteral("È già stata creata un'azienda con sigla ") + codice + QLatin1Char('.')
               : QString();
}

QString MessaggioAziendaCreata(const QString &cCodice, const QString &cDenominazione)
{
    return QStringLiteral("Azienda ") + cCodice.trimmed() + QStringLiteral(" - ") + cDenominazione +
           QStringLiteral(" creata con successo!");
}

QString MessaggioAziendaEliminata(const QString &cCodice, const QString &cNome)
{
    return QStringLiteral("Azienda ") + cCodice + QStringLiteral(" - ") + cNome +
           QStringLiteral(" eliminata con successo!");
}

void CreaAzienda(const QString &cCodice, const QString &cDenominazione, bool lMettiInLinea)
{
    const QString codice = cCodice.trimmed();
    if (const QString rifiuto = RifiutoNuovaSigla(codice, false); !rifiuto.isEmpty())
        throw Errore(CodiciErrore::OggettoEsistente, rifiuto);
    const QString cartella = CartellaAzienda(codice);
    const QString cartellaPrecedente = tg::Percorso(tg::PercorsoAzienda);
    // What was there before: the clean-up leaves it alone (a file bearing
    // the code's name too).
    struct stat st;
    const bool voceEsistente = ::lstat(QFile::encodeName(cartella).constData(), &st) == 0;
    const bool cartellaEsistente = QFileInfo(cartella).isDir();
    QSet<QString> vociPrecedenti;
    if (cartellaEsistente) {
        const QStringList voci =
            QDir(cartella).entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        vociPrecedenti = QSet<QString>(voci.cbegin(), voci.cend());
    }

    try {
        if (!mStruttureMDB::CodiceAziendaValido(codice))
            throw Errore(CodiciErrore::ErroreDatabase, mStruttureMDB::MessaggioCodiceAziendaNonValido(codice));
        // The folder first, so that a disk or a folder that refuses it says why.
        if (const QString rifiuto = cartellaNuovaAzienda(cartella); !rifiuto.isEmpty())
            throw Errore(CodiciErrore::ErroreDatabase, rifiuto);
        if (!mDittaInLinea::CreaArchivioAzienda(codice))
            throw Errore(CodiciErrore::ErroreDatabase, databaseNonCreato(cartella));
        if (!tg::ApriDatabase(tg::PercorsoAzienda, mDittaInLinea::NomeDatabaseAzienda, ConnessioneNuovaAzienda,
                              QString(), false, false, false))
            throw Errore(CodiciErrore::ErroreDatabase, databaseNonCreato(cartella));
        scriviDatiNuovaAzienda(tg::ConnessioneCondivisa(ConnessioneNuovaAzienda), codice, cDenominazione);
        tg::ChiudiDatabase(ConnessioneNuovaAzienda, false);
        // Last: a creation that failed before leaves no row.
        mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), codice, cDenominazione);
    } catch (const std::exception &e) {
        const QString motivo = CauseErrori::Eccezione(e);
        if (tg::DatabaseAperto(ConnessioneNuovaAzienda))
            tg::ChiudiDatabase(ConnessioneNuovaAzienda, false);
        if (!voceEsistente) {
            FileCondivisi::RimuoviTutto(cartella);
        } else if (cartellaEsistente) {
            const QStringList voci =
                QDir(cartella).entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &voce : voci)
                if (!vociPrecedenti.contains(voce))
                    FileCondivisi::RimuoviTutto(cartella + QLatin1Char('/') + voce);
        }
        tg::Percorso(tg::PercorsoAzienda, cartellaPrecedente);
        // The cause, when there is one, on the line after the system's words.
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Creazione azienda NON effettuata: errore durante la creazione dei dati!") +
                         (motivo.isEmpty() ? QString() : Acapo + motivo));
    }

    if (lMettiInLinea) {
        mDittaInLinea::ChiudiAzienda(false, true);
        mDittaInLinea::ImpostaAziendaInLinea(codice);
        mDittaInLinea::ApriAzienda(false);
    } else {
        tg::Percorso(tg::PercorsoAzienda, cartellaPrecedente);
    }
}

// ---- Duplicate -------------------------------------------------------------------------

bool SiglaOccupata(const QString &cCodice)
{
    const QFileInfo f(CartellaAzienda(cCodice));
    return f.exists() || f.isSymLink();
}

void DuplicaAzienda(const QString &cNuovoCodice)
{
    const QString codice = mDittaInLinea::CodiceAziendaInLinea();
    const QString nuovo = cNuovoCodice.trimmed();
    if (const QString rifiuto = RifiutoNuovaSigla(nuovo, true); !rifiuto.isEmpty())
        throw Errore(CodiciErrore::OggettoEsistente, rifiuto);
    mDittaInLinea::ChiudiAzienda(false, true);

    bool riuscita = false;
    QString motivo;
    const QString provvisoria = cartellaDitte() + QLatin1Char('.') + nuovo + QStringLiteral(".copia");
    const QString destinazione = CartellaAzienda(nuovo);
    try {
        tg::Connessione &catalogo = tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo);
        QString nome;
        if (!codice.isEmpty() && mStruttureMDB::CodiceAziendaValido(codice) &&
            mStruttureMDB::CodiceAziendaValido(nuovo) && mCataloghi::Descrizione(catalogo, codice, nome) &&
            QFileInfo(CartellaAzienda(codice)).isDir()) {
            // A hidden folder, which the rebuild never lists, until the copy is whole.
            FileCondivisi::RimuoviTutto(provvisoria);
            if (!copiaCartella(CartellaAzienda(codice), provvisoria, {}, &motivo)) {
            } else if (const int rifiuto = FileCondivisi::RinominaSenzaSostituire(provvisoria, destinazione)) {
                motivo = QStringLiteral("impossibile rinominare la cartella \"%1\": %2")
                             .arg(provvisoria, CauseErrori::Sistema(rifiuto));
            } else {
                try {
                    catalogo.IniziaTransazione();
                    mCataloghi::AggiungiRiga(catalogo, nuovo, QStringLiteral("Copia di ") + nome);
                    catalogo.ConfermaTransazione();
                    riuscita = true;
                } catch (const std::exception &e) {
                    motivo = CauseErrori::Eccezione(e);
                    if (catalogo.LivelloTransazione() > 0)
                        catalogo.AnnullaTransazione();
                    FileCondivisi::RimuoviTutto(destinazione);
                }
            }
        }
    } catch (const std::exception &e) {
        riuscita = false;
        motivo = CauseErrori::Eccezione(e);
    }
    FileCondivisi::RimuoviTutto(provvisoria);

    mDittaInLinea::ApriAzienda(true);
    // The cause, when there is one, on the line after the system's words.
    if (!riuscita)
        throw Errore(CodiciErrore::ErroreDatabase,
                     QStringLiteral("Duplicazione azienda NON effettuata: errore durante la duplicazione dati!") +
                         (motivo.isEmpty() ? QString() : Acapo + motivo));
}

// ---- Delete ------------------------------------------------------------------------------

QString NomeCopiaDatata(const QString &cCodice, const QDateTime &momento, int n)
{
    return cartellaDitte() + cCodice + QLatin1Char(' ') + momento.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) +
           (n <= 1 ? QStringLiteral(".BAK") : QStringLiteral(".%1.BAK").arg(n));
}

void EliminaAzienda()
{
    const QString codice = mDittaInLinea::CodiceAziendaInLinea();
    const QString nome = mDittaInLinea::NomeAziendaInLinea();
    mDittaInLinea::ChiudiAzienda(false, true);

    const auto fine = [] {
        mDittaInLinea::ImpostaAziendaInLinea(QString());
        mDittaInLinea::AggiornaBarraStato();
    };
    if (codice.isEmpty() || !mStruttureMDB::CodiceAziendaValido(codice)) {
        fine();
        throw eliminazioneFallita(codice, nome, erroreFile(ENOENT));
    }

    const QString cartella = CartellaAzienda(codice);
    const QString copia = cartella + QStringLiteral(".BAK");

    // Another program holding the company keeps it whole.
    BloccoAzienda::Esclusivo blocco(cartella);
    if (!blocco.Preso()) {
        fine();
        throw eliminazioneFallita(
            codice, nome, {70, QStringLiteral("Permesso negato: l'azienda è in uso da parte di un altro utente")});
    }

    // The earlier kept copy (maybe the good copy a restore kept) is never
    // removed: it takes a dated name of its own, and its name back when the
    // company cannot take it.
    const bool copiaPrecedente = QFileInfo::exists(copia) || QFileInfo(copia).isSymLink();
    QString datata;
    if (copiaPrecedente) {
        const QDateTime momento = Orologio::Adesso();
        int e = EEXIST;
        for (int n = 1; e == EEXIST && n <= TentativiCopiaDatata; ++n) {
            datata = NomeCopiaDatata(codice, momento, n);
            e = FileCondivisi::RinominaSenzaSostituire(copia, datata);
        }
        if (e != 0) {
            fine();
            throw eliminazioneFallita(codice, nome, erroreFile(e));
        }
    }
    if (const int e = FileCondivisi::RinominaSenzaSostituire(cartella, copia)) {
        if (copiaPrecedente)
            (void)FileCondivisi::RinominaSenzaSostituire(datata, copia);
        fine();
        throw eliminazioneFallita(codice, nome, erroreFile(e));
    }
    blocco.Rilascia();

    for (const char *scambio : CartelleScambio)
        FileCondivisi::RimuoviTutto(copia + QLatin1Char('/') + QLatin1String(scambio));
    try {
        mCataloghi::EliminaRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), codice);
    } catch (const std::exception &) {
        // The next rebuild leaves the kept copy out anyway.
    }
    fine();
}

// ---- Automatic copies ------------------------------------------------------------------

bool RipristinaCopieAutomatiche(const QString &cCodice, QStringList &avvisi)
{
    mDittaInLinea::ChiudiAzienda(false, true);

    bool riuscita = false;
    if (mStruttureMDB::CodiceAziendaValido(cCodice)) {
        const QString cartella = CartellaAzienda(cCodice) + QLatin1Char('/');
        BloccoAzienda::Esclusivo blocco(cartella);
        if (!blocco.Preso()) {
            mDittaInLinea::ApriAzienda(false);
            throw Errore(70, QStringLiteral("Ripristino non effettuato: l'azienda ") + cCodice +
                                 QStringLiteral(" è in uso da parte di un altro utente."));
        }
        riuscita = true;
        const QFileInfo riferimento(cartella + mDittaInLinea::NomeDatabaseAzienda + QStringLiteral(".bak"));
        const bool conGiorno = riferimento.isFile() && !riferimento.isSymLink();
        const QDate giorno = conGiorno ? riferimento.lastModified().date() : QDate();
        QDir dir(cartella);
        dir.setNameFilters({QStringLiteral("*.bak")});
        dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo &copia : dir.entryInfoList()) {
            QCoreApplication::processEvents();
            if (!conGiorno || copia.isSymLink() || copia.lastModified().date() != giorno)
                continue;
            const QString destinazione = cartella + copia.completeBaseName() + QStringLiteral(".db");
            // A journal left beside the file belongs to the file being replaced.
            QFile::remove(destinazione + QStringLiteral("-journal"));
            QFile::remove(destinazione);
            QCoreApplication::processEvents();
            int tentativi = 0;
            while (QFileInfo::exists(destinazione) && tentativi++ < TentativiAttesaFile) {
                QCoreApplication::processEvents();
                QFile::remove(destinazione);
            }
            if (QFileInfo::exists(destinazione)) {
                avvisi << QStringLiteral("Impossibile ripristinare il file ") + destinazione +
                              QStringLiteral(": il file non può essere eliminato.");
                riuscita = false;
                continue;
            }
            if (!FileCondivisi::Copia(copia.absoluteFilePath(), destinazione, FileCondivisi::LimitePacchetto))
                riuscita = false;
        }
    }

    mDittaInLinea::ApriAzienda(false);
    return riuscita;
}

// ---- Catalogue ----------------------------------------------------------------------------

bool RicostruisciCatalogoERiapri(QList<mCataloghi::Avviso> &avvisi)
{
    mDittaInLinea::ChiudiAzienda(false, true);
    MainModulo::ChiudiArchiviComuni(false, true);
    avvisi = mCataloghi::RicostruisciCatalogo(true);
    return riapriAziendaMemorizzata();
}

bool ImportaArchiviPrecedentiERiapri(QList<mCataloghi::Avviso> &avvisi)
{
    // Without a conversion nothing is closed: its refusal is thrown.
    if (!mCataloghi::ConversioneDisponibile())
        (void)mCataloghi::ImportaArchiviPrecedenti(true);
    mDittaInLinea::ChiudiAzienda(false, true);
    MainModulo::ChiudiArchiviComuni(false, true);
    avvisi = mCataloghi::ImportaArchiviPrecedenti(true);
    return riapriAziendaMemorizzata();
}

} // namespace ArchivioAziende
