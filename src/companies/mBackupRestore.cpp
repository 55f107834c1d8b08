#include "companies/mBackupRestore.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Percorsi.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "companies/ArchivioAziende.h"
#include "companies/mCataloghi.h"
#include "database/BloccoAzienda.h"
#include "database/CatalogoAziende.h"
#include "database/ServiziAzienda.h"
#include "database/mDatabase.h"
#include "database/mDittaInLinea.h"
#include "platform/cArchivioCopia.h"
#include "shell/Avvio.h"
#include "shell/Edizione.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sqlite3.h>

#include <exception>
#include <memory>
#include <vector>

namespace mBackupRestore {

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");
// The number of the errors of a backup or a restore that cannot be done.
constexpr int ErroreCopia = 75;

// What a staging step answers.
enum Esito { Copiato = 1, Interrompi = 3, Ignora = 5 };

// An unexpected failure that ends the backup or the restore.
struct Interruzione
{
    QString motivo;
};

// Why a backup stopped when the user chose INTERROMPI.
const QString AnnullataDallUtente = QStringLiteral("Operazione annullata dall'utente");

QString conBarra(QString cartella)
{
    cartella = QDir::fromNativeSeparators(cartella);
    if (!cartella.isEmpty() && !cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella;
}

// The regular files of a folder (no hidden ones, no links), in the file system's order.
QStringList fileDi(const QString &cartella, const QStringList &filtri = {})
{
    QDir d(cartella);
    if (!filtri.isEmpty())
        d.setNameFilters(filtri);
    QStringList nomi;
    for (const QFileInfo &f : d.entryInfoList(QDir::Files, QDir::Name))
        if (!f.isSymLink())
            nomi << f.fileName();
    return nomi;
}

bool esiste(const QString &percorso)
{
    const QFileInfo f(percorso);
    return f.exists() || f.isSymLink();
}

// ---- Backup --------------------------------------------------------------------------

// True when the file begins as an SQLite database does.
bool eDatabase(const QString &percorso)
{
    QFile f;
    if (!FileCondivisi::Apri(percorso, FileCondivisi::LimitePacchetto * 64, f))
        return false;
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

// A consistent, compacted copy of a database, even while another user writes
// into it (waiting for a writer as long as a company copy waits). SQLITE_OK
// when made, else SQLite's extended code of the failure (no copy left).
int compatta(const QString &origine, const QString &destinazione)
{
    sqlite3 *db = nullptr;
    int esito = sqlite3_open_v2(QFile::encodeName(origine).constData(), &db,
                                SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (esito == SQLITE_OK) {
        sqlite3_busy_timeout(db, ArchivioAziende::AttesaDatabaseInUso());
        sqlite3_stmt *st = nullptr;
        esito = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &st, nullptr);
        if (esito == SQLITE_OK) {
            const QByteArray a = QFile::encodeName(destinazione);
            sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
            esito = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
        } else {
            esito = sqlite3_extended_errcode(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    if (esito != SQLITE_OK)
        QFile::remove(destinazione);
    return esito;
}

// True for the codes of a database another user holds locked.
bool inUso(int esito)
{
    return (esito & 0xFF) == SQLITE_BUSY || (esito & 0xFF) == SQLITE_LOCKED;
}

// The question's first sentence, then the cause of the failure on a line of
// its own (none when not known), then the choices.
QString domandaConCausa(const QString &primaFrase, const QString &causa, const QString &scelte)
{
    return primaFrase + (causa.isEmpty() ? QString() : Acapo + QStringLiteral("Causa: ") + causa) + Acapo + Acapo +
           scelte;
}

QString testoErroreBackup(const QString &tipo, const QString &codice, const QString &causa)
{
    const QString e = QStringLiteral("Se si desidera ritentare il backup selezionare RIPROVA, per ignorare il backup "
                                     "del documento selezionare IGNORA, altrimenti selezionare INTERROMPI per "
                                     "annullare completamente l'operazione di copia di sicurezza.");
    const QString d = QStringLiteral(": se si lavora in ambiente di rete verificare che nessun altro utente utilizzi "
                                     "il documento specificato.");
    if (tipo == QLatin1String("Azienda"))
        return domandaConCausa(
            QStringLiteral("Errore durante il backup dell'azienda ") + codice +
                QStringLiteral(": se si lavora in ambiente di rete verificare che nessun altro utente utilizzi "
                               "l'azienda specificata."),
            causa,
            QStringLiteral("Se si desidera ritentare il backup selezionare RIPROVA, per ignorare "
                           "il backup dell'azienda ") +
                codice +
                QStringLiteral(" selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare completamente "
                               "l'operazione di copia di sicurezza."));
    if (tipo == QLatin1String("Allegati"))
        return domandaConCausa(QStringLiteral("Errore durante il backup di un allegato dell'azienda ") + codice + d,
                               causa, e);
    if (tipo == QLatin1String("FatturePA"))
        return domandaConCausa(QStringLiteral("Errore durante il backup di una Fattura PA dell'azienda ") + codice + d,
                               causa, e);
    if (tipo == QLatin1String("FattureFE"))
        return domandaConCausa(QStringLiteral("Errore durante il backup di una Fattura FE dell'azienda ") + codice + d,
                               causa, e);
    if (tipo == QLatin1String("DatiDaSDI"))
        return domandaConCausa(QStringLiteral("Errore durante il backup di Dati Da SDI dell'azienda ") + codice + d,
                               causa, e);
    if (tipo == QLatin1String("DatiVersoSDI"))
        return domandaConCausa(QStringLiteral("Errore durante il backup di Dati Verso SDI dell'azienda ") + codice + d,
                               causa, e);
    return domandaConCausa(QStringLiteral("Errore durante il backup di un documento standard: se si lavora in ambiente "
                                          "di rete verificare che nessun altro utente utilizzi il documento "
                                          "specificato."),
                           causa, e);
}

// Why a staged file could not be written, in Italian.
QString scritturaFallita(const QFile &f)
{
    return QStringLiteral("impossibile scrivere il file \"%1\": %2")
        .arg(f.fileName(), CauseErrori::TestoSistema(f.errorString()));
}

// Copies a file of the data folder into the staging folder, as bytes. The
// staged file is a working copy that the archive reads at once: it is not
// forced to disk (thousands of attachments would each wait for it). motivo:
// why it failed, in Italian.
bool copiaInAppoggio(const QString &origine, const QString &destinazione, QString &motivo)
{
    QFile uscita(destinazione);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        motivo = scritturaFallita(uscita);
        return false;
    }
    motivo.clear();
    const bool riuscita = FileCondivisi::Scorri(
        origine, FileCondivisi::LimitePacchetto * 64,
        [&uscita, &motivo](const char *p, qint64 n) {
            if (uscita.write(p, n) == n)
                return true;
            motivo = scritturaFallita(uscita);
            return false;
        },
        &motivo);
    uscita.close();
    if (riuscita && uscita.error() == QFileDevice::NoError)
        return true;
    // What the writing says when it failed last (the closing), else what the reading said.
    if (riuscita || motivo.isEmpty())
        motivo = uscita.error() != QFileDevice::NoError
                     ? scritturaFallita(uscita)
                     : QStringLiteral("impossibile copiare il file \"%1\"").arg(origine);
    uscita.remove();
    return false;
}

// Stages one file: a database through VACUUM INTO, else (or when that fails)
// byte for byte. A file that can be neither is put to decidi, with the cause;
// without one the backup stops with the cause.
Esito CopiaFileBackup(const Decisione &decidi, const QString &tipo, const QString &codice, const QString &origine,
                      const QString &destinazione)
{
    for (;;) {
        QCoreApplication::processEvents();
        QFile::remove(destinazione);
        QString motivo;
        const int esito = eDatabase(origine) ? compatta(origine, destinazione) : SQLITE_NOTADB;
        if (esito == SQLITE_OK)
            return Copiato;
        // A database another user keeps writing is never copied byte for
        // byte: the copy could be caught halfway through a commit. A damaged
        // one is copied as it stands.
        if (inUso(esito))
            motivo = QStringLiteral("database \"%1\": %2").arg(origine, tg::CausaSqlite(esito, QString()));
        else if (copiaInAppoggio(origine, destinazione, motivo))
            return Copiato;
        if (!decidi)
            throw Interruzione{motivo};
        switch (decidi(testoErroreBackup(tipo, codice, motivo))) {
        case Scelta::Interrompi:
            return Interrompi;
        case Scelta::Ignora:
            return Ignora;
        case Scelta::Riprova:
            break;
        }
    }
}

// Every file directly in the folder; false on Interrompi.
bool CopiaCartellaBackup(const Decisione &decidi, const QString &cartella, const QString &prefisso,
                         const QString &codice, const QString &tipo)
{
    for (const QString &f : fileDi(cartella))
        if (CopiaFileBackup(decidi, tipo, codice, cartella + f, prefisso + f) == Interrompi)
            return false;
    return true;
}

// The files of each sub-folder of the attachments folder; false on Interrompi.
bool CopiaAllegatiBackup(const Decisione &decidi, const QString &cartella, const QString &prefisso,
                         const QString &codice)
{
    const QStringList sottocartelle = QDir(cartella).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &s : sottocartelle) {
        if (QFileInfo(cartella + s).isSymLink())
            continue;
        for (const QString &f : fileDi(cartella + s + QLatin1Char('/')))
            if (CopiaFileBackup(decidi, QStringLiteral("Allegati"), codice, cartella + s + QLatin1Char('/') + f,
                                prefisso + QLatin1Char('{') + s + QLatin1Char('}') + f) == Interrompi)
                return false;
    }
    return true;
}

bool CopiaDocumentiBackup(const Decisione &decidi, const QString &staging)
{
    const QString documenti = conBarra(tg::Percorso(tg::PercorsoDocumenti));
    if (documenti.isEmpty())
        return true;
    for (const QString &f : fileDi(documenti))
        if (CopiaFileBackup(decidi, QStringLiteral("Documenti"), QString(), documenti + f,
                            staging + QStringLiteral("{DOCUMENTI}") + f) == Interrompi)
            return false;
    return true;
}

void scriviFile(const QString &percorso, const QByteArray &contenuto)
{
    QFile::remove(percorso);
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(contenuto) != contenuto.size())
        throw Interruzione{scritturaFallita(f)};
}

} // namespace

QList<VoceAzienda> AziendeCatalogo()
{
    QList<VoceAzienda> elenco;
    tg::Recordset rs(tg::ConnessioneCondivisa(MainModulo::ConnessioneCatalogo),
                     QStringLiteral("SELECT Codice, Descrizione FROM ElencoAziende ORDER BY Codice"));
    for (; !rs.Eof(); rs.MoveNext())
        elenco.append({rs[QStringLiteral("Codice")].Testo(), rs[QStringLiteral("Descrizione")].Testo()});
    return elenco;
}

QString CreaCopiaSicurezza(const QString &cTitolo, const QString &cDestinazione, const QString &cNote, bool lAziende,
                           bool lDocumenti, const QList<VoceAzienda> &elenco, const Decisione &decidi,
                           QWidget *proprietario)
{
    cArchivioCopia archivio;
    archivio.TitoloArchivio = TitoloArchivio;
    archivio.DescrizioneArchivio =
        Edizione::NomeEdizione + QStringLiteral(" (") + tqVersioni::VersioneProgramma() + QLatin1Char(')');
    archivio.ContenutoArchivio = cTitolo;
    const QString versioneDati = mDatabase::VersioneDati();
    archivio.VersioneArchivio =
        versioneDati.isEmpty() ? QString::fromLatin1(mDatabase::VersioneDatiCorrente) : versioneDati;
    archivio.CartellaArchivio = cDestinazione;
    archivio.NoteArchivio = QString(cNote)
                                .replace(Acapo, QStringLiteral("; "))
                                .replace(QLatin1Char('\n'), QStringLiteral("; "))
                                .replace(QLatin1Char('\r'), QStringLiteral("; "));
    if (proprietario)
        archivio.FinestraProprietaria = proprietario;
    archivio.OpzioniArchivio = 0;

    bool completa = false;
    QString causa; // why the backup stopped
    try {
        const QString w = tqVersioni::CartellaTemp();
        // The leftovers of an earlier backup.
        for (const QString &f :
             fileDi(w, {QStringLiteral("{STUDIO}*"), QStringLiteral("{LOGO}*"), QStringLiteral("{DOCUMENTI}*")}))
            QFile::remove(w + f);

        bool interrotta = false;
        if (lDocumenti) {
            interrotta = !CopiaDocumentiBackup(decidi, w);
            if (!interrotta)
                archivio.AggiungiFile(w + QStringLiteral("{DOCUMENTI}*.*"), QStringLiteral("Documenti standard"));
        }
        const QString ditte = conBarra(tg::Percorso(tg::PercorsoDitte));
        for (const VoceAzienda &voce : elenco) {
            if (interrotta || !lAziende)
                break;
            if (!voce.scelta)
                continue;
            const QString codice = tqGestioneStringhe::NormalizzaTesto(voce.codice, true);
            const QString f = ditte + voce.codice.trimmed() + QLatin1Char('/');
            if (codice.isEmpty() || !QFileInfo(f).isDir())
                throw Interruzione{
                    QStringLiteral("cartella dell'azienda %1 non trovata: \"%2\"").arg(voce.codice, f.chopped(1))};
            const QString p = w + QStringLiteral("{STUDIO}{") + codice + QLatin1Char('}');
            scriviFile(p + QStringLiteral("{RAGIONESOCIALE}"), (voce.nome + Acapo).toUtf8());
            if (!CopiaAllegatiBackup(decidi, f + QStringLiteral("Allegati/"), p + QStringLiteral("{ALLEGATI}"),
                                     voce.codice))
                interrotta = true;
            const struct
            {
                const char *cartella;
                const char *tag;
            } scambio[] = {{"FatturePA", "{FATTUREPA}"},
                           {"FattureFE", "{FATTUREFE}"},
                           {"DatiDaSDI", "{DATIDASDI}"},
                           {"DatiVersoSDI", "{DATIVERSOSDI}"}};
            for (const auto &s : scambio)
                if (!interrotta &&
                    !CopiaCartellaBackup(decidi, f + QLatin1String(s.cartella) + QLatin1Char('/'),
                                         p + QLatin1String(s.tag), voce.codice, QLatin1String(s.cartella)))
                    interrotta = true;
            if (interrotta)
                break;
            const QFileInfo logo(f + QStringLiteral("LOGO.IMG"));
            if (logo.isFile() && !logo.isSymLink()) {
                const QString staged = w + QStringLiteral("{LOGO}{") + codice + QLatin1Char('}');
                QFile::remove(staged);
                QString motivo;
                if (!FileCondivisi::Copia(logo.filePath(), staged, FileCondivisi::LimitePacchetto, &motivo))
                    throw Interruzione{motivo};
                archivio.AggiungiFile(staged, QStringLiteral("Logo personalizzato stampa azienda ") + voce.codice);
            }
            bool inclusa = true;
            for (const QString &db : fileDi(f, {QStringLiteral("*.db")})) {
                const Esito e = CopiaFileBackup(decidi, QStringLiteral("Azienda"), voce.codice, f + db, p + db);
                if (e == Interrompi)
                    interrotta = true;
                if (e != Copiato) {
                    inclusa = false;
                    break;
                }
            }
            if (interrotta)
                break;
            if (inclusa)
                archivio.AggiungiFile(p + QStringLiteral("*.*"),
                                      QStringLiteral("Azienda ") + voce.codice + QLatin1Char(' ') + voce.nome);
        }
        if (interrotta) {
            causa = AnnullataDallUtente;
        } else {
            QString motivo;
            if (!archivio.CreaArchivio(&motivo))
                throw Interruzione{motivo};
            completa = true;
        }
    } catch (const Interruzione &i) {
        completa = false;
        causa = i.motivo;
    } catch (const std::exception &e) {
        completa = false;
        causa = CauseErrori::Eccezione(e);
    }
    // The cause, when there is one, on the line after the system's words.
    if (!completa)
        throw Errore(ErroreCopia,
                     QStringLiteral("Copia di sicurezza interrotta!") + (causa.isEmpty() ? QString() : Acapo + causa));
    return archivio.FileArchivio();
}

// ---- Restore ---------------------------------------------------------------------------

namespace {

// How a restore that could not be done is told: this, then the reason.
const QString InizioInterruzione = QStringLiteral("Ripristino interrotto: ");

// A company code from the archive: what can name a folder of DIT and a catalogue row.
bool codiceValido(const QString &codice)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z0-9]{1,10}$"));
    return re.match(codice).hasMatch();
}

// A file name from the archive: a name in one folder, never a way out of it.
bool nomeFileValido(const QString &nome)
{
    return !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
           !nome.contains(QLatin1String("..")) && !nome.contains(QLatin1Char('/')) &&
           !nome.contains(QLatin1Char('\\')) && !nome.contains(QChar(0)) && !nome.contains(QLatin1Char(':'));
}

// A database of the archive: what the backup stages as a compacted copy.
bool nomeDatabase(const QString &nome)
{
    return nome.endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
}

// The text between "{" at the start and the first "}" after it; false when
// the name does not start so.
bool leggiTag(const QString &testo, QString &tag, QString &resto)
{
    if (!testo.startsWith(QLatin1Char('{')))
        return false;
    const qsizetype fine = testo.indexOf(QLatin1Char('}'));
    if (fine < 0)
        return false;
    tag = testo.mid(1, fine - 1);
    resto = testo.mid(fine + 1);
    return true;
}

QString testoErroreRipristino(bool ditta, const QString &codice, const QString &causa)
{
    if (ditta)
        return domandaConCausa(
            QStringLiteral("Errore durante il ripristino dell'azienda ") + codice +
                QStringLiteral(": se si lavora in ambiente di rete verificare che nessun altro utente utilizzi "
                               "l'azienda specificata."),
            causa,
            QStringLiteral("Se si desidera ritentare il ripristino selezionare RIPROVA, per ignorare il "
                           "ripristino dell'azienda ") +
                codice +
                QStringLiteral(" selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare completamente "
                               "l'operazione di ripristino copie."));
    return domandaConCausa(
        QStringLiteral("Errore durante il ripristino dei documenti standard: se si lavora in ambiente di rete "
                       "verificare che nessun altro utente utilizzi i documenti specificati."),
        causa,
        QStringLiteral("Se si desidera ritentare il ripristino selezionare RIPROVA, per ignorare il ripristino "
                       "dei documenti selezionare IGNORA, altrimenti selezionare INTERROMPI per annullare "
                       "completamente l'operazione di ripristino copie."));
}

// Why a database that SQLite could not read is not restored: damaged, or
// its cause in Italian.
QString difettoLettura(sqlite3 *db)
{
    const int codice = sqlite3_extended_errcode(db);
    if ((codice & 0xFF) == SQLITE_CORRUPT || (codice & 0xFF) == SQLITE_NOTADB)
        return QStringLiteral("è danneggiato");
    return QStringLiteral("non è leggibile (") + tg::CausaSqlite(codice, QString::fromUtf8(sqlite3_errmsg(db))) +
           QLatin1Char(')');
}

// Why a database file of the archive cannot be restored; empty when it is a
// whole SQLite database (and, for a company's own database, one holding the
// company's data).
QString difettoDatabase(const QString &percorso, bool databaseAzienda)
{
    QFile f;
    QString motivo;
    if (!FileCondivisi::Apri(percorso, -1, f, &motivo))
        return QStringLiteral("non è leggibile (") + motivo + QLatin1Char(')');
    const qint64 dimensione = f.size();
    if (dimensione == 0)
        return QStringLiteral("è vuoto");
    const QByteArray intestazione = f.read(100);
    f.close();
    if (intestazione.size() < 100 || !intestazione.startsWith(QByteArray("SQLite format 3", 16)))
        return QStringLiteral("non è un database valido");
    // The size the header gives, when it is current (its change counter
    // matches): a file shorter than that was cut short.
    const auto numero = [&intestazione](int da) {
        return (quint32(quint8(intestazione.at(da))) << 24) | (quint32(quint8(intestazione.at(da + 1))) << 16) |
               (quint32(quint8(intestazione.at(da + 2))) << 8) | quint32(quint8(intestazione.at(da + 3)));
    };
    const quint32 pagina = (quint32(quint8(intestazione.at(16))) << 8) | quint32(quint8(intestazione.at(17)));
    const qint64 byteePagina = pagina == 1 ? 65536 : qint64(pagina);
    if (numero(24) == numero(92) && numero(28) > 0 && qint64(numero(28)) * byteePagina > dimensione)
        return QStringLiteral("è incompleto");

    sqlite3 *db = nullptr;
    QString difetto;
    if (sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        difetto = QStringLiteral("non è un database valido");
    } else {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check(3)", -1, &st, nullptr) != SQLITE_OK) {
            difetto = difettoLettura(db);
        } else {
            // The check's findings are SQLite's own words (pages, cells,
            // indexes): that there are any is what the user is told.
            bool integro = true;
            int passo;
            while ((passo = sqlite3_step(st)) == SQLITE_ROW) {
                const QString riga =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))).simplified();
                if (!riga.startsWith(QLatin1String("***")) && riga != QLatin1String("ok"))
                    integro = false;
            }
            if (passo != SQLITE_DONE)
                difetto = difettoLettura(db);
            else if (!integro)
                difetto = QStringLiteral("è danneggiato");
        }
        sqlite3_finalize(st);
        if (difetto.isEmpty() && databaseAzienda) {
            st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM DatiStudio", -1, &st, nullptr) != SQLITE_OK ||
                sqlite3_step(st) != SQLITE_ROW)
                difetto = QStringLiteral("non contiene i dati dell'azienda");
            sqlite3_finalize(st);
        }
    }
    sqlite3_close_v2(db);
    return difetto;
}

// A free name for the copy that a restore keeps of what it replaces: the
// folder's name and ".BAK", else ".2.BAK", ".3.BAK"... A copy kept before is
// never replaced nor removed by a restore.
QString nomeCopiaConservata(const QString &cartella)
{
    for (int n = 1;; ++n) {
        const QString nome = cartella + (n == 1 ? QStringLiteral(".BAK") : QStringLiteral(".%1.BAK").arg(n));
        if (!esiste(nome))
            return nome;
    }
}

// A folder in which a restore builds and checks what it will put in place,
// beside the folder it replaces ("__" and the name). The restore that makes
// it holds its lock (the lock file of a company folder) until it is put in
// place or removed; one left by a program killed half way has no holder and
// goes at the next restore.
class Preparazione
{
public:
    // The folder, the one it replaces, and the company's code (none for the documents).
    Preparazione(const QString &cartella, const QString &destinazione, const QString &codice)
        : m_cartella(cartella), m_destinazione(destinazione), m_codice(codice)
    {
    }
    ~Preparazione() { Rimuovi(); }
    Preparazione(const Preparazione &) = delete;
    Preparazione &operator=(const Preparazione &) = delete;

    // Makes the folder empty and takes its lock.
    void Crea()
    {
        const QFileInfo info(m_cartella);
        if (info.isSymLink()) {
            QFile::remove(m_cartella);
        } else if (info.exists()) {
            BloccoAzienda::Esclusivo altro(m_cartella);
            if (!altro.Preso())
                throw Interruzione{QStringLiteral("la cartella ") + m_cartella +
                                   QStringLiteral(" è in uso da parte di un altro ripristino")};
            FileCondivisi::RimuoviTutto(m_cartella);
        }
        if (!QDir().mkdir(m_cartella))
            throw Interruzione{QStringLiteral("impossibile creare la cartella ") + m_cartella};
        m_blocco = std::make_unique<BloccoAzienda::Esclusivo>(m_cartella);
        if (!m_blocco->Preso()) {
            m_blocco.reset();
            FileCondivisi::RimuoviTutto(m_cartella);
            throw Interruzione{QStringLiteral("impossibile creare la cartella ") + m_cartella};
        }
    }
    // Removes the folder (nothing when it was put in place).
    void Rimuovi()
    {
        if (m_blocco) {
            FileCondivisi::RimuoviTutto(m_cartella);
            m_blocco.reset();
        }
    }
    // Put in place: the folder has the name of the one it replaced, which
    // is kept as conservata ("" when there was none).
    void Posata(const QString &conservata)
    {
        m_conservata = conservata;
        m_blocco.reset();
        m_inPosto = true;
    }
    bool InPosto() const { return m_inPosto; }
    const QString &Conservata() const { return m_conservata; }

    const QString &Cartella() const { return m_cartella; }
    const QString &Destinazione() const { return m_destinazione; }
    const QString &Codice() const { return m_codice; }
    // The company's name, read from the archive.
    QString Nome;

private:
    QString m_cartella;
    QString m_destinazione;
    QString m_codice;
    std::unique_ptr<BloccoAzienda::Esclusivo> m_blocco;
    bool m_inPosto = false;
    QString m_conservata;
};

// The staging folders that restores killed half way left in the companies
// folder: every folder whose name begins with "__" that no restore holds.
void rimuoviPreparazioniAbbandonate(const QString &ditte)
{
    const QFileInfoList voci =
        QDir(ditte).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &v : voci) {
        if (!v.fileName().startsWith(QLatin1String("__")))
            continue;
        if (v.isSymLink()) {
            QFile::remove(v.filePath());
            continue;
        }
        BloccoAzienda::Esclusivo blocco(v.filePath());
        if (blocco.Preso())
            FileCondivisi::RimuoviTutto(v.filePath());
    }
}

// Writes the company's catalogue row: inserted, or its name and key replaced.
void scriviCatalogo(const QString &codice, const QString &nome)
{
    tg::Connessione &catalogo = tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo);
    QString attuale;
    if (!mCataloghi::Descrizione(catalogo, codice, attuale))
        mCataloghi::AggiungiRiga(catalogo, codice, nome);
    else
        catalogo.Esegui(QStringLiteral("UPDATE ElencoAziende SET Descrizione = ?, Chiave = ? WHERE Codice = ?"),
                        {nome.left(CatalogoAziende::LunghezzaDescrizione), CatalogoAziende::Chiave(nome), codice});
}

// Why a folder could not be renamed, in Italian.
QString rinominaFallita(const QString &da, const QString &a, int codice)
{
    return QStringLiteral("impossibile rinominare la cartella \"%1\" in \"%2\": %3")
        .arg(da, a, CauseErrori::Sistema(codice));
}

// Puts a prepared folder in place of the one it replaces, which is kept under
// a free ".BAK" name; false, with everything as it was and the cause in
// motivo, when the company is in use or a rename fails.
bool scambia(Preparazione &p, BloccoAzienda::Esclusivo *bloccoAttuale, QString &motivo)
{
    const QString &d = p.Destinazione();
    const bool esistente = esiste(d);
    QString copia;
    if (esistente) {
        if (bloccoAttuale && !bloccoAttuale->Preso()) {
            motivo = QStringLiteral("l'azienda %1 è in uso da parte di un altro utente").arg(p.Codice());
            return false;
        }
        copia = nomeCopiaConservata(d);
        if (const int e = FileCondivisi::RinominaSenzaSostituire(d, copia); e != 0) {
            motivo = rinominaFallita(d, copia, e);
            return false;
        }
    }
    if (const int e = FileCondivisi::RinominaSenzaSostituire(p.Cartella(), d); e != 0) {
        motivo = rinominaFallita(p.Cartella(), d, e);
        // What was there goes back in place: never left only as its copy.
        if (esistente)
            (void)FileCondivisi::RinominaSenzaSostituire(copia, d);
        return false;
    }
    if (!p.Codice().isEmpty()) {
        try {
            scriviCatalogo(p.Codice(), p.Nome);
        } catch (const std::exception &e) {
            // Without its catalogue row the company goes back as it was.
            (void)FileCondivisi::RinominaSenzaSostituire(d, p.Cartella());
            if (esistente)
                (void)FileCondivisi::RinominaSenzaSostituire(copia, d);
            throw Interruzione{QStringLiteral("impossibile aggiornare il catalogo per l'azienda ") + p.Codice() +
                               QStringLiteral(" (") + CauseErrori::Eccezione(e) + QLatin1Char(')')};
        }
    }
    p.Posata(copia);
    return true;
}

// The swap of the standard documents or of a company, with its retry,
// ignore and interrupt choices; false to interrupt the restore. A prepared
// folder that is not put in place is removed.
bool RipristinaElemento(const Decisione &decidi, Preparazione &p)
{
    const bool ditta = !p.Codice().isEmpty();
    for (;;) {
        QCoreApplication::processEvents();
        bool riuscito;
        QString motivo;
        if (ditta) {
            // Another program holding the company keeps it where it is.
            BloccoAzienda::Esclusivo blocco(p.Destinazione());
            riuscito = scambia(p, &blocco, motivo);
        } else {
            riuscito = scambia(p, nullptr, motivo);
            // The documents folder needs no lock file of its own.
            if (riuscito)
                QFile::remove(p.Destinazione() + QLatin1Char('/') + BloccoAzienda::NomeFile);
        }
        if (riuscito)
            return true;
        switch (decidi ? decidi(testoErroreRipristino(ditta, p.Codice(), motivo)) : Scelta::Interrompi) {
        case Scelta::Interrompi:
            p.Rimuovi();
            return false;
        case Scelta::Ignora:
            p.Rimuovi();
            return true;
        case Scelta::Riprova:
            break;
        }
    }
}

void copiaOInterrompi(const QString &da, const QString &a, const QString &cosa)
{
    QString motivo;
    QFile::remove(a);
    if (!FileCondivisi::Copia(da, a, -1, &motivo))
        throw Interruzione{QStringLiteral("impossibile copiare ") + cosa + QStringLiteral(" (") + motivo +
                           QLatin1Char(')')};
}

void creaCartella(const QString &cartella)
{
    if (!QDir().mkpath(cartella))
        throw Interruzione{QStringLiteral("impossibile creare la cartella ") + cartella};
}

// Checks a database put into a prepared folder.
void verificaDatabase(const QString &percorso, const QString &diChi, bool databaseAzienda)
{
    const QString difetto = difettoDatabase(percorso, databaseAzienda);
    if (!difetto.isEmpty())
        throw Interruzione{QStringLiteral("il database ") + QFileInfo(percorso).fileName() + QLatin1Char(' ') + diChi +
                           QLatin1Char(' ') + difetto};
}

// Builds the standard documents in their prepared folder and checks them.
void preparaDocumenti(const QString &x, const QStringList &file, Preparazione &p)
{
    p.Crea();
    for (const QString &f : file) {
        QCoreApplication::processEvents();
        const QString nome = f.mid(11);
        const QString destinazione = p.Cartella() + QLatin1Char('/') + nome;
        copiaOInterrompi(x + f, destinazione, QStringLiteral("il documento standard ") + nome);
        if (nomeDatabase(nome))
            verificaDatabase(destinazione, QStringLiteral("dei documenti standard"), false);
    }
}

// Builds a company in its prepared folder from the extracted files and checks
// it; the names that cannot be restored go to scartati.
void preparaAzienda(const QString &x, Preparazione &p, QStringList &scartati)
{
    const QString &codice = p.Codice();
    const QString staging = p.Cartella();
    const QString diChi = QStringLiteral("dell'azienda ") + codice;
    p.Crea();
    // The current logo, kept when the archive brings none.
    const QString logo = p.Destinazione() + QStringLiteral("/LOGO.IMG");
    if (QFileInfo(logo).isFile())
        (void)FileCondivisi::Copia(logo, staging + QStringLiteral("/LOGO.IMG"), FileCondivisi::LimitePacchetto);

    const QString prefisso = QStringLiteral("{STUDIO}{") + codice + QLatin1Char('}');
    const QString fileNome = x + prefisso + QStringLiteral("{RAGIONESOCIALE}");
    QByteArray testo;
    QString motivo;
    if (!FileCondivisi::Leggi(fileNome, FileCondivisi::LimiteTestoBreve, testo, &motivo))
        throw Interruzione{QStringLiteral("impossibile leggere la ragione sociale dell'azienda ") + codice +
                           QStringLiteral(" (") + motivo + QLatin1Char(')')};
    p.Nome = QString::fromUtf8(testo).section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);

    const struct
    {
        const char *tag;
        const char *cartella;
    } scambio[] = {{"FATTUREPA", "FatturePA"},
                   {"FATTUREFE", "FattureFE"},
                   {"DATIDASDI", "DatiDaSDI"},
                   {"DATIVERSOSDI", "DatiVersoSDI"}};
    const QString daCopiare = QStringLiteral("il file %1 dell'azienda ") + codice;
    for (const QString &file : fileDi(x)) {
        if (!file.startsWith(prefisso) || file == prefisso + QStringLiteral("{RAGIONESOCIALE}"))
            continue;
        QCoreApplication::processEvents();
        const QString r = file.mid(prefisso.size());
        QString tag;
        QString resto;
        if (!leggiTag(r, tag, resto)) {
            // A database of the company.
            if (!nomeFileValido(r) || !nomeDatabase(r)) {
                scartati << file;
                continue;
            }
            const QString destinazione = staging + QLatin1Char('/') + r;
            copiaOInterrompi(x + file, destinazione, daCopiare.arg(r));
            verificaDatabase(
                destinazione, diChi,
                r.compare(mDittaInLinea::NomeDatabaseAzienda + QStringLiteral(".db"), Qt::CaseInsensitive) == 0);
            continue;
        }
        if (tag == QLatin1String("ALLEGATI")) {
            QString sottocartella;
            QString nomeFile;
            static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,10}$"));
            if (!leggiTag(resto, sottocartella, nomeFile) || !cifre.match(sottocartella).hasMatch() ||
                !nomeFileValido(nomeFile)) {
                scartati << file;
                continue;
            }
            const QString cartella = staging + QStringLiteral("/Allegati/") + sottocartella;
            creaCartella(cartella);
            copiaOInterrompi(x + file, cartella + QLatin1Char('/') + nomeFile, daCopiare.arg(nomeFile));
            continue;
        }
        bool noto = false;
        for (const auto &s : scambio) {
            if (tag != QLatin1String(s.tag))
                continue;
            noto = true;
            if (!nomeFileValido(resto)) {
                scartati << file;
                break;
            }
            const QString cartella = staging + QLatin1Char('/') + QLatin1String(s.cartella);
            creaCartella(cartella);
            copiaOInterrompi(x + file, cartella + QLatin1Char('/') + resto, daCopiare.arg(resto));
        }
        if (!noto)
            scartati << file;
    }
}

// What the extraction gave back, sorted by kind.
struct Estratti
{
    QStringList aziende;
    QStringList loghi;
    QStringList documenti;
};

Estratti classifica(const QString &x, bool conDocumenti, QStringList &scartati)
{
    Estratti e;
    for (const QString &file : fileDi(x)) {
        QString tag;
        QString resto;
        if (!leggiTag(file, tag, resto)) {
            scartati << file;
        } else if (tag == QLatin1String("STUDIO")) {
            QString codice;
            QString nome;
            if (!leggiTag(resto, codice, nome) || !codiceValido(codice))
                scartati << file;
            else if (nome.compare(mDittaInLinea::NomeDatabaseAzienda + QStringLiteral(".db"), Qt::CaseInsensitive) == 0)
                e.aziende << codice;
        } else if (tag == QLatin1String("LOGO")) {
            QString codice;
            QString nulla;
            if (!leggiTag(resto, codice, nulla) || !codiceValido(codice) || !nulla.isEmpty())
                scartati << file;
            else if (QFileInfo(x + file).size() > 0)
                e.loghi << codice;
        } else if (tag == QLatin1String("DOCUMENTI")) {
            if (!nomeFileValido(resto) || !conDocumenti)
                scartati << file;
            else
                e.documenti << file;
        } else {
            scartati << file;
        }
    }
    e.aziende.removeDuplicates();
    return e;
}

// Leaves in X an empty file per item of this installation, for the archive
// to mark as present; returns their names.
QStringList marcatori(const QString &x, const QString &ditte, const QString &documenti)
{
    QStringList fatti;
    const auto marcatore = [&](const QString &nome) {
        QFile f(x + nome);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            fatti << nome;
    };
    if (!documenti.isEmpty())
        for (const QString &f : fileDi(documenti))
            if (f != QLatin1String("Catalogo.db") && f != QLatin1String("Catalogo.db-journal")) {
                marcatore(QStringLiteral("{DOCUMENTI}"));
                break;
            }
    for (const QString &voce : QDir(ditte).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        if (voce.endsWith(QLatin1String(".BAK"), Qt::CaseInsensitive) || voce.startsWith(QLatin1String("__")))
            continue;
        marcatore(QStringLiteral("{STUDIO}{") + voce + QLatin1Char('}'));
        if (QFileInfo(ditte + voce + QStringLiteral("/LOGO.IMG")).isFile())
            marcatore(QStringLiteral("{LOGO}{") + voce + QLatin1Char('}'));
    }
    return fatti;
}

enum class FineRipristino { Completo, Rinunciato, Interrotto };

// The restore up to its end; throws Interruzione when it cannot be done.
// What is put in place goes to ripristinati as it is.
FineRipristino ripristina(const Decisione &decidi, QStringList &scartati, QStringList &ripristinati,
                          QStringList &conservate)
{
    const QString cartellaX = tqVersioni::CartellaTemp() + QStringLiteral("TQtmp");
    tg::Percorso(tg::PercorsoTemporaneo, cartellaX);
    FileCondivisi::RimuoviTutto(cartellaX);
    if (!QDir().mkpath(cartellaX))
        throw Interruzione{QStringLiteral("impossibile creare la cartella ") + cartellaX};
    const QString x = cartellaX + QLatin1Char('/');
    const QString ditte = conBarra(tg::Percorso(tg::PercorsoDitte));
    const QString documenti = conBarra(tg::Percorso(tg::PercorsoDocumenti));
    rimuoviPreparazioniAbbandonate(ditte);

    const QStringList segnati = marcatori(x, ditte, documenti);
    cArchivioCopia archivio;
    archivio.TitoloArchivio = TitoloArchivio;
    archivio.DescrizioneArchivio = Edizione::NomeEdizione;
    archivio.VersioneArchivio = tqVersioni::VersioneProgramma();
    archivio.CartellaArchivio = cartellaX;
    archivio.OpzioniArchivio = 0;
    archivio.FinestraProprietaria = ServiziAzienda::Principale().Finestra();
    QString errore;
    const bool estratto = archivio.EstraiArchivio(&errore);
    scartati << archivio.NomiScartati();
    if (!errore.isEmpty())
        throw Interruzione{errore};
    if (!estratto)
        return FineRipristino::Rinunciato;
    // The markers go; every other file, empty or not, came from the archive.
    for (const QString &m : segnati)
        if (QFileInfo(x + m).size() == 0)
            QFile::remove(x + m);

    const Estratti estratti = classifica(x, !documenti.isEmpty(), scartati);

    // Everything is built and checked before anything is put in place.
    std::unique_ptr<Preparazione> nuoviDocumenti;
    if (!estratti.documenti.isEmpty()) {
        const QFileInfo cartellaDoc(documenti.chopped(1));
        nuoviDocumenti = std::make_unique<Preparazione>(
            cartellaDoc.path() + QStringLiteral("/__") + cartellaDoc.fileName(), documenti.chopped(1), QString());
        preparaDocumenti(x, estratti.documenti, *nuoviDocumenti);
    }
    std::vector<std::unique_ptr<Preparazione>> aziende;
    for (const QString &codice : estratti.aziende) {
        aziende.push_back(
            std::make_unique<Preparazione>(ditte + QStringLiteral("__") + codice, ditte + codice, codice));
        preparaAzienda(x, *aziende.back(), scartati);
    }

    // A swap the user ignored (Ignora) restores nothing.
    if (nuoviDocumenti) {
        if (!RipristinaElemento(decidi, *nuoviDocumenti))
            return FineRipristino::Interrotto;
        if (nuoviDocumenti->InPosto())
            ripristinati << QStringLiteral("Documenti standard");
    }
    QStringList aziendeRipristinate;
    for (auto &p : aziende) {
        if (!RipristinaElemento(decidi, *p))
            return FineRipristino::Interrotto;
        if (p->InPosto()) {
            aziendeRipristinate << p->Codice();
            ripristinati << QStringLiteral("Azienda ") + p->Codice() + QLatin1Char(' ') + p->Nome;
            if (!p->Conservata().isEmpty())
                conservate << QStringLiteral("Azienda ") + p->Codice() + QStringLiteral(": ") + p->Conservata();
        }
    }
    for (const QString &codice : estratti.loghi) {
        // A logo goes only to a company of this installation.
        if (!QFileInfo(ditte + codice).isDir())
            continue;
        copiaOInterrompi(x + QStringLiteral("{LOGO}{") + codice + QLatin1Char('}'),
                         ditte + codice + QStringLiteral("/LOGO.IMG"),
                         QStringLiteral("il logo dell'azienda ") + codice);
        if (!aziendeRipristinate.contains(codice))
            ripristinati << QStringLiteral("Logo personalizzato stampa azienda ") + codice;
    }
    return FineRipristino::Completo;
}

} // namespace

bool RipristinaCopiaSicurezza(const Decisione &decidi, QStringList &scartati, QStringList *ripristinati,
                              QStringList *conservate)
{
    QString motivo;
    FineRipristino fine = FineRipristino::Interrotto;
    QStringList posati;
    QStringList tenute;
    const auto riporta = qScopeGuard([&] {
        if (ripristinati)
            *ripristinati << posati;
        if (conservate)
            *conservate << tenute;
    });
    try {
        fine = ripristina(decidi, scartati, posati, tenute);
    } catch (const Interruzione &i) {
        motivo = i.motivo;
    } catch (const std::exception &e) {
        motivo = CauseErrori::Eccezione(e);
    }
    if (!motivo.isEmpty())
        throw Errore(ErroreCopia, InizioInterruzione + motivo + QLatin1Char('.'));
    if (fine == FineRipristino::Interrotto)
        throw Errore(ErroreCopia, QStringLiteral("Ripristino copie interrotto!"));
    return fine == FineRipristino::Completo;
}

} // namespace mBackupRestore
