/*
 * Looks for a newer package in the updates folder and, once the signatures of package and updater
 * match, starts the updater on a private copy. VerificaAggiornamento() leads: it stores the
 * program's data, runs the component, copies the updater, reads the version from the end of the
 * package, then copies and verifies the package and compares its version again before the launch.
 * Log text, arguments and component sit in one Stato without a lock, so these functions must not
 * run in several threads at once. Two separate checks warn of outdated libraries.
 */
#include "shell/Aggiornamenti.h"

#include "common/CauseErrori.h"
#include "common/Codifiche.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "shell/CartellaUtente.h"
#include "shell/Edizione.h"
#include "shell/cFileIni.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <sodium.h>

#include <array>
#include <optional>

namespace tqVersioni {

namespace {

namespace tg = tqGestioneTabelle;

// What lasts between calls. The log text is kept whole because each entry rewrites the entire
// file, and the folder is fixed at the first entry so that one run does not spread over two
// folders.
struct Stato
{
    QStringList argomenti; // empty: the program's own
    QString testoLog;      // every entry of the run, CR LF ended
    QString cartellaLog;   // taken at the first entry
    ComponenteAggiornamento componente;
};

// Created at first use, so it does not depend on the order in which static objects are
// initialised.
Stato &stato()
{
    static Stato s;
    return s;
}

const QString TitoloAggiornamento = QStringLiteral("Aggiornamento Programma");

QString testoBooleano(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The three numbers of a version; nothing when it is not three dot-separated numbers.
std::optional<std::array<qint64, 3>> numeriVersione(const QString &versione)
{
    const QStringList parti = versione.split(QLatin1Char('.'));
    if (parti.size() < 3)
        return std::nullopt;
    std::array<qint64, 3> numeri{};
    for (int i = 0; i < 3; ++i) {
        const QString p = parti.at(i).trimmed();
        bool ok = false;
        numeri[size_t(i)] = p.toLongLong(&ok);
        // ok is false for text and also for a number too large for 64 bits, so neither can pass as
        // a version.
        if (p.isEmpty() || !ok || numeri[size_t(i)] < 0)
            return std::nullopt;
    }
    return numeri;
}

// The key of a version for the log; "" when it has none.
QString chiaveLeggibile(const QString &versione)
{
    // The version comes from a package and may be unreadable; catching the error here keeps a mere
    // log line from ending the check.
    try {
        QString v = versione;
        return ChiaveVersione(v);
    } catch (const Errore &) {
        return QString();
    }
}

// File names are appended directly to this folder, so the path is expected to end with a
// separator.
QString cartellaAggiornamenti()
{
    return tg::Percorso(tg::PercorsoAggiornamenti);
}

QString fileIni()
{
    return cartellaAggiornamenti() + NomeFileIni;
}

void scriviIni(const QString &chiave, const QString &valore)
{
    // With no folder the path would be the bare file name, and the file would land in the working
    // directory.
    if (cartellaAggiornamenti().isEmpty())
        return;
    // A settings file that cannot be written leaves the component its old values.
    (void)cFileIni::ScriviValore(fileIni(), SezioneConfigurazione, chiave, valore);
}

// Accepts the 32-byte key as 64 hexadecimal digits or as Base64. A 64-character text is tried as
// hexadecimal first; fromHex skips characters that are not digits, so the result comes out short
// and Base64 is tried next. Any other final length gives an empty array, which VerificaFirma()
// treats as a missing key.
QByteArray chiavePubblica()
{
    const QString testo = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ChiaveFirmaAggiornamenti).trimmed();
    if (testo.isEmpty())
        return {};
    const QByteArray latino = testo.toLatin1();
    QByteArray chiave;
    if (testo.size() == 2 * int(crypto_sign_PUBLICKEYBYTES))
        chiave = QByteArray::fromHex(latino);
    if (chiave.size() != int(crypto_sign_PUBLICKEYBYTES))
        chiave = QByteArray::fromBase64(latino);
    return chiave.size() == int(crypto_sign_PUBLICKEYBYTES) ? chiave : QByteArray();
}

QString descrizioneErroreFile(const QFile &f)
{
    return QStringLiteral("%1 %2").arg(int(f.error())).arg(CauseErrori::File(f));
}

// A signature file: its 64 bytes, or their Base64 form (88 characters) with a line end.
constexpr qint64 LimiteFileFirma = 2 * FileCondivisi::LimiteFirma;

// True when the name is taken in its folder (a link counts, even a broken one).
bool presente(const QString &file)
{
    // exists() follows a link and is false when its target is gone, so isSymLink() is needed to
    // see a broken one.
    const QFileInfo fi(file);
    return fi.exists() || fi.isSymLink();
}

// The refusal of an update: logged and told.
void rifiutaAggiornamento(const QString &file, const QString &motivo, bool log)
{
    // motivo is a phrase without a final stop, because it is used both at the end of a log line
    // and inside the message, which adds its own.
    if (log)
        ScriviLogAggiornamento(QStringLiteral("Aggiornamento rifiutato: ") + motivo, true);
    tqSistema::Messaggio(QStringLiteral("L'aggiornamento del programma non è stato installato.\r\n\r\n"
                                        "Il file ") +
                             file + QStringLiteral(" non può essere usato: ") + motivo +
                             QStringLiteral(".\r\n\r\nContattare il Servizio Assistenza."),
                         tqSistema::vbExclamation, TitoloAggiornamento);
}

} // namespace

// ---- Log ---------------------------------------------------------------------------

bool ModalitaLog()
{
    // A search without regard to case in the joined arguments: "/log" counts, and so does
    // "/logfile".
    const QStringList argomenti = stato().argomenti.isEmpty() ? QCoreApplication::arguments() : stato().argomenti;
    // The program's own path (the first item) is not part of its command line:
    // a program kept under a folder such as "/home/logistica/" is not in log mode.
    return argomenti.mid(1).join(QLatin1Char(' ')).toUpper().contains(QStringLiteral("/LOG"));
}

// The first item of the list is skipped by ModalitaLog(), so it must be the program's path here
// too. An empty list goes back to the program's own arguments.
void ImpostaArgomentiProgramma(const QStringList &argomenti)
{
    stato().argomenti = argomenti;
}

// Before the first entry the current user folder is used but not fixed; only
// ScriviLogAggiornamento() fixes it.
QString FileLogAggiornamento(const QString &cProgramma)
{
    QString cartella = stato().cartellaLog;
    if (cartella.isEmpty())
        cartella = CartellaUtente::Cartella();
    return cartella.isEmpty() ? QString() : cartella + cProgramma + QStringLiteral(".LOG");
}

void ScriviLogAggiornamento(const QString &cRiga, bool lFineSezione)
{
    Stato &s = stato();
    if (s.cartellaLog.isEmpty())
        s.cartellaLog = CartellaUtente::Cartella();
    s.testoLog += cRiga + QStringLiteral("\r\n");
    if (lFineSezione)
        s.testoLog += QString(26, QLatin1Char('-')) + QStringLiteral("\r\n");
    // The entry is already in memory, so TestoLogAggiornamento() returns it even without a folder,
    // and the next entry asks for the folder again.
    if (s.cartellaLog.isEmpty())
        return;
    // A log that cannot be written is simply missing.
    QSaveFile f(FileLogAggiornamento(Edizione::NomeProgramma));
    // QSaveFile replaces the file only at commit(), so a failed write leaves the previous log
    // whole.
    if (f.open(QIODevice::WriteOnly)) {
        f.write(Codifiche::aWindows1252(s.testoLog));
        (void)f.commit();
    }
}

QString TestoLogAggiornamento()
{
    return stato().testoLog;
}

// Leaves the file on disk alone; the first entry of the next run chooses the folder again and
// replaces the file there.
void AzzeraLogAggiornamento()
{
    stato().testoLog.clear();
    stato().cartellaLog.clear();
}

// ---- Information block --------------------------------------------------------------

QByteArray BloccoInformazioni(const QByteArray &coda)
{
    // right() returns everything when the data is shorter than the limit. The last marker counts,
    // so an equal run of bytes earlier in the tail is passed over; the block keeps its marker and
    // runs to the end of the data.
    const QByteArray fine = coda.right(LimiteBloccoInformazioni);
    const qsizetype inizio = fine.lastIndexOf(InizioBloccoInformazioni);
    return inizio < 0 ? QByteArray() : fine.mid(inizio);
}

// cFile goes in as the package path and comes out, on success, as the path of the extracted
// information file. motivo is handed only to the opening of the package, so a missing file or a
// package without a block returns false with no reason added here; the caller relies on this to
// tell a refusal from no news.
bool EstraiInformazioniAggiornamento(QString &cFile, QString *motivo)
{
    const bool log = ModalitaLog();
    if (log)
        ScriviLogAggiornamento(QStringLiteral("Verifica esistenza aggiornamento ") + cFile);
    if (tqGestioneStringhe::CercaFile(cFile).isEmpty())
        return false;
    if (log)
        ScriviLogAggiornamento(QStringLiteral("Lettura file ") + cFile);

    QByteArray coda;
    {
        // The package lies in the shared folder: a link, a pipe or a device
        // in its place is refused, never read.
        QFile f;
        if (!FileCondivisi::Apri(cFile, FileCondivisi::LimitePacchetto, f, motivo))
            return false;
        const qint64 dimensione = f.size();
        // Only the end of the package is read: the position moves to size minus limit, while a
        // package no longer than the limit is read from its start.
        if (dimensione > LimiteBloccoInformazioni && !f.seek(dimensione - LimiteBloccoInformazioni))
            return false;
        coda = f.read(LimiteBloccoInformazioni);
    }
    const QByteArray blocco = BloccoInformazioni(coda);
    // When no marker is found the whole tail is logged instead, which shows what was in the place
    // of the block.
    if (log)
        ScriviLogAggiornamento(Codifiche::daWindows1252(blocco.isEmpty() ? coda : blocco), true);
    if (blocco.isEmpty())
        return false;

    // Written to disk because cFileIni reads by path. The name is fixed, so the second extraction
    // in VerificaAggiornamento() replaces the file of the first.
    const QString inf = CartellaTemp() + NomeFileInformazioni;
    if (log)
        ScriviLogAggiornamento(QStringLiteral("Creazione file ") + inf, true);
    QSaveFile f(inf);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(blocco + "\r\n");
    // commit() also fails when an earlier write failed, so the result of write() needs no test of
    // its own.
    if (!f.commit())
        return false;
    cFile = inf;
    return true;
}

bool VersionePiuRecente(const QString &versionePacchetto, const QString &versioneProgramma)
{
    if (versionePacchetto.trimmed().isEmpty())
        return false;
    const auto pacchetto = numeriVersione(versionePacchetto);
    // An empty versioneProgramma stands for the running program.
    const auto programma = numeriVersione(versioneProgramma.isEmpty() ? VersioneProgramma() : versioneProgramma);
    if (!pacchetto || !programma)
        return false;
    // Arrays compare number by number from the left: 2.10.0 is newer than 2.9.5 because 10 > 9,
    // which a text comparison would reverse. Equal versions give false.
    return *pacchetto > *programma;
}

// ---- Settings and component ---------------------------------------------------------

void ImpostaConfigurazioneAggiornamento()
{
    // VerificaAggiornamento() writes these four values at each check that gets past the data
    // folder test, so a change made by hand in the settings file does not last.
    scriviIni(QStringLiteral("FrequenzaVerifica"), QStringLiteral("1"));
    scriviIni(QStringLiteral("RichiediConferma"), testoBooleano(false));
    scriviIni(QStringLiteral("Server"), QStringLiteral("0"));
    scriviIni(QStringLiteral("TipoAggiornamento"), QStringLiteral("0"));
}

void AnticipaVerificaAggiornamento()
{
    // addDays() crosses month ends: on the first of a month this writes the last day of the month
    // before.
    scriviIni(QStringLiteral("UltimaVerifica"), Orologio::Oggi().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}

// Returns the component that was set before, so a caller can put it back afterwards. An empty one
// turns the on-line check off.
ComponenteAggiornamento ImpostaComponenteAggiornamento(ComponenteAggiornamento componente)
{
    ComponenteAggiornamento precedente = std::move(stato().componente);
    stato().componente = std::move(componente);
    return precedente;
}

void AvviaComponenteAggiornamento(const QString &cSuffisso, bool lBeta)
{
    if (!stato().componente)
        return;
    DatiProgramma d;
    d.NomeProgramma = Edizione::NomeProgramma;
    d.CodiceProgramma = Edizione::NomeProgramma + cSuffisso;
    d.CartellaAggiornamenti = cartellaAggiornamenti();
    d.CartellaArchivi = tg::Percorso(tg::PercorsoArchivi);
    d.VersioneProgramma = ChiaveVersione(QString());
    d.Beta = lBeta;
    // Runs inside this call; the check of the package goes on only after the component returns.
    stato().componente(d);
}

// ---- Signatures -------------------------------------------------------------------------

QString FileFirma(const QString &file)
{
    // Appended to the full name, extension included: "X.MSI" has its signature in "X.MSI.sig".
    return file + QStringLiteral(".sig");
}

QString CopiaPacchetto(const QString &cProgramma)
{
    return CartellaTemp() + cProgramma + QStringLiteral(".MSI");
}

// An empty result means that the signature matches; any other text is the reason of the refusal,
// worded to fit rifiutaAggiornamento(). The two paths are separate because a private copy is
// checked against the signature that lies beside the shared original.
QString VerificaFirma(const QString &file, const QString &fileFirma)
{
    // sodium_init() returns 1 when the library is already initialised, so only a negative value is
    // a failure and repeated calls are fine.
    if (sodium_init() < 0)
        return QStringLiteral("la libreria di verifica delle firme non è disponibile");
    const QByteArray chiave = chiavePubblica();
    // Without a key nothing can be verified, and that is a refusal, not a reason to skip the
    // check.
    if (chiave.isEmpty())
        return QStringLiteral("nelle impostazioni del programma manca la chiave pubblica per la verifica degli "
                              "aggiornamenti (") +
               ChiaveFirmaAggiornamenti + QLatin1Char(')');
    // Signature and file lie in shared folders: read without following links,
    // regular files only, never waiting on a pipe, each within its cap.
    QByteArray firma;
    QString motivo;
    if (!FileCondivisi::Leggi(fileFirma, LimiteFileFirma, firma, &motivo)) {
        // Tells a signature that is not there from one that is there but could not be read, for
        // which the reason of the reading is kept.
        if (!presente(fileFirma))
            return QStringLiteral("manca il file della firma digitale \"") + QFileInfo(fileFirma).fileName() +
                   QLatin1Char('"');
        return motivo;
    }
    // A file of exactly 64 bytes is taken as the raw signature. Anything else is decoded: 88
    // Base64 characters give 64 bytes, once trimmed() has removed the line end.
    if (firma.size() != int(crypto_sign_BYTES))
        firma = QByteArray::fromBase64(firma.trimmed());
    if (firma.size() != int(crypto_sign_BYTES))
        return QStringLiteral("il file della firma digitale \"") + QFileInfo(fileFirma).fileName() +
               QStringLiteral("\" non contiene una firma");
    // Ed25519ph: the file is hashed a block at a time, never held whole.
    crypto_sign_state stato;
    // The signature must come from the same multi-part scheme; a plain Ed25519 signature of the
    // same file does not verify here.
    crypto_sign_init(&stato);
    const bool letto = FileCondivisi::Scorri(
        file, FileCondivisi::LimitePacchetto,
        [&stato](const char *dati, qint64 n) {
            crypto_sign_update(&stato, reinterpret_cast<const unsigned char *>(dati),
                               static_cast<unsigned long long>(n));
            return true;
        },
        &motivo);
    // After a failed reading the hash covers only part of the file, so it is dropped before the
    // comparison.
    if (!letto)
        return presente(file) ? motivo
                              : QStringLiteral("il file \"") + QFileInfo(file).fileName() +
                                    QStringLiteral("\" non può essere letto");
    if (crypto_sign_final_verify(&stato, reinterpret_cast<const unsigned char *>(firma.constData()),
                                 reinterpret_cast<const unsigned char *>(chiave.constData())) != 0)
        return QStringLiteral("la firma digitale non corrisponde al file \"") + QFileInfo(file).fileName() +
               QLatin1Char('"');
    return QString();
}

// ---- The check ----------------------------------------------------------------------------

bool VerificaAggiornamento(const QString &cProgramma, const QString &cCartellaDati, const QString &cSuffisso,
                           bool lBeta)
{
    // 1.-2.
    const bool log = ModalitaLog();
    const QString dati = cCartellaDati.isEmpty() ? tg::Percorso(tg::PercorsoArchivi) : cCartellaDati;
    // Leaves before any setting is written when the data folder is unknown.
    if (dati.isEmpty())
        return false;

    // 3. The program's data for the updater.
    const QString chiave = Impostazioni::ChiaveProgramma;
    const QString cartellaProgramma = tg::Percorso(tg::PercorsoProgramma);
    // In log mode the stored settings stay as they were, and step 5 lists four of them as read
    // back. The program and data folders are logged from the values of this call.
    if (!log) {
        Impostazioni::ScriviTesto(chiave, QStringLiteral("ProgrammaPath"), cartellaProgramma);
        Impostazioni::ScriviTesto(chiave, QStringLiteral("ProgrammaExe"), QCoreApplication::applicationFilePath());
        Impostazioni::ScriviTesto(chiave, QStringLiteral("ProgrammaNome"), Edizione::NomeProgramma);
        Impostazioni::ScriviTesto(chiave, QStringLiteral("ProgrammaDescrizione"), Edizione::NomeEdizione);
        Impostazioni::ScriviTesto(chiave, QStringLiteral("ProgrammaVersione"), ChiaveVersione(QString()));
        Impostazioni::ScriviTesto(chiave, QStringLiteral("ArchiviPath"), dati);
    }

    // 4. The component's settings file, then its on-line check.
    ImpostaConfigurazioneAggiornamento();
    // Called before the package is looked for, so one that the component puts in the updates
    // folder during this call is already seen below.
    AvviaComponenteAggiornamento(cSuffisso, lBeta);

    // 5.
    if (log) {
        ScriviLogAggiornamento(QStringLiteral("LOG Verifica nuovo aggiornamento ") + cProgramma, true);
        ScriviLogAggiornamento(QStringLiteral("Scrittura chiavi di registro: HKEY_CURRENT_USER\\") + chiave);
        ScriviLogAggiornamento(QStringLiteral("ProgrammaPath=") + cartellaProgramma);
        for (const char *nome : {"ProgrammaExe", "ProgrammaNome", "ProgrammaDescrizione", "ProgrammaVersione"})
            ScriviLogAggiornamento(QString::fromLatin1(nome) + QLatin1Char('=') +
                                   Impostazioni::LeggiTesto(chiave, QString::fromLatin1(nome)));
        ScriviLogAggiornamento(QStringLiteral("ArchiviPath=") + dati, true);
    }

    // 6.-7. A fresh copy of the updater in the private temporary folder.
    const QString temp = CartellaTemp();
    const QString copia = temp + NomeAggiornatore;
    if (log)
        ScriviLogAggiornamento(QStringLiteral("Eliminazione (se possibile) di ") + copia);
    {
        QFile vecchia(copia);
        if (!vecchia.exists()) {
            if (log)
                ScriviLogAggiornamento(QStringLiteral("Errore 53 File non trovato"));
        } else if (!vecchia.remove() && log) {
            ScriviLogAggiornamento(QStringLiteral("Errore ") + descrizioneErroreFile(vecchia));
        }
    }
    const QString riserva = cartellaProgramma;
    if (log)
        ScriviLogAggiornamento(QStringLiteral("Copia file ") + riserva + NomeAggiornatore + QStringLiteral(" in ") +
                               copia);
    // The updater in the updates folder comes first, the one in the program's folder is the
    // reserve. origine keeps the one chosen, because its signature is looked for beside it in step
    // 11.
    QString origine = cartellaAggiornamenti() + NomeAggiornatore;
    if (!QFileInfo(origine).isFile()) {
        if (log)
            ScriviLogAggiornamento(QStringLiteral("Verifica esistenza ") + riserva + NomeAggiornatore);
        origine = riserva + NomeAggiornatore;
        // With an empty reserve the name alone would be searched in the working directory.
        if (riserva.isEmpty() || !QFileInfo(origine).isFile())
            return false;
    }
    // The updater may lie in the shared folder too: copied as such a file.
    QString motivoAggiornatore;
    // A failed copy does not stop here. The reason is kept and becomes a refusal in step 11, so
    // the user hears of it only when there is a newer package to install.
    if (!FileCondivisi::Copia(origine, copia, FileCondivisi::LimitePacchetto, &motivoAggiornatore) && log)
        ScriviLogAggiornamento(QStringLiteral("Errore ") + motivoAggiornatore);
    // Gives the owner the right to execute the copy, which the launch needs where files carry such
    // a flag, and nobody else any right.
    QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // 8.-9.
    if (log)
        ScriviLogAggiornamento(QString(), true);
    const QString pacchetto = cartellaAggiornamenti() + cProgramma + QStringLiteral(".MSI");
    // Holds the package path on entry to the extraction and the information file afterwards.
    QString informazioni = pacchetto;
    QString motivo;
    if (!EstraiInformazioniAggiornamento(informazioni, &motivo)) {
        // A missing package is no news; one that is there but refused is told.
        if (!motivo.isEmpty() && presente(pacchetto))
            rifiutaAggiornamento(pacchetto, motivo, log);
        return false;
    }

    // 10.
    const QString versione =
        cFileIni::LeggiValore(informazioni, QStringLiteral("Informazioni"), QStringLiteral("Versione"));
    // A blank or unreadable version gives false too, so such a package ends the check without a
    // message.
    const bool nuova = VersionePiuRecente(versione);
    if (log) {
        ScriviLogAggiornamento(QStringLiteral("A) Versione ") + informazioni + QStringLiteral(": ") +
                               chiaveLeggibile(versione));
        ScriviLogAggiornamento(QStringLiteral("B) Versione programma in esecuzione: ") + ChiaveVersione(QString()));
        ScriviLogAggiornamento(QStringLiteral("Risultato confronto versione A > B: ") + testoBooleano(nuova));
    }
    if (!nuova)
        return false;

    // 11. Only signed packages and updaters run, and the package that runs is
    // the one checked: another PC may replace the shared one at any time, so
    // it is copied into the private temporary folder, checked there, and that
    // copy is what the updater gets.
    const QString copiaPacchetto = CopiaPacchetto(cProgramma);
    // Names the file for the message: the shared one, which the user can find, not the temporary
    // copy.
    QString fileRifiutato = pacchetto;
    motivo.clear();
    // On success the result of the signature check takes the place of the reason, so from here on
    // an empty motivo means that the package passed.
    if (FileCondivisi::Copia(pacchetto, copiaPacchetto, FileCondivisi::LimitePacchetto, &motivo))
        motivo = VerificaFirma(copiaPacchetto, FileFirma(pacchetto));
    // The updater is examined only after the package has passed, so one refusal at most is told. A
    // copy that failed in step 7 is not verified; its own reason is used.
    if (motivo.isEmpty()) {
        fileRifiutato = origine;
        motivo = motivoAggiornatore.isEmpty() ? VerificaFirma(copia, FileFirma(origine)) : motivoAggiornatore;
    }
    if (!motivo.isEmpty()) {
        QFile::remove(copiaPacchetto);
        rifiutaAggiornamento(fileRifiutato, motivo, log);
        return false;
    }
    // The version that decided is the checked copy's (the shared package may
    // have changed between its first reading and the copy).
    QString informazioniCopia = copiaPacchetto;
    // No reason is asked for this time: a copy whose version turns out not to be newer is removed
    // without a message.
    if (!EstraiInformazioniAggiornamento(informazioniCopia) ||
        !VersionePiuRecente(
            cFileIni::LeggiValore(informazioniCopia, QStringLiteral("Informazioni"), QStringLiteral("Versione")))) {
        QFile::remove(copiaPacchetto);
        return false;
    }
    // For a program "ABC" the first argument is "/UPDATE:ABC;". The arguments travel as a list, so
    // blanks in the path of the package need no quotes here.
    const QStringList argomenti{QStringLiteral("/UPDATE:") + cProgramma + QLatin1Char(';'),
                                ArgomentoPacchetto + copiaPacchetto};
    if (log)
        ScriviLogAggiornamento(QStringLiteral("Esecuzione ") + copia + QLatin1Char(' ') +
                               argomenti.join(QLatin1Char(' ')));
    // A detached process outlives this program. true from this function means that the updater has
    // started, not that the update is done.
    if (!QProcess::startDetached(copia, argomenti, temp)) {
        tqSistema::Messaggio(QStringLiteral("Impossibile avviare il programma di aggiornamento ") + copia +
                                 QLatin1Char('.'),
                             tqSistema::vbExclamation, TitoloAggiornamento);
        return false;
    }
    return true;
}

// ---- Libraries -----------------------------------------------------------------------------

namespace {

// True when the library exists and its date is before the limit.
bool libreriaObsoleta(const QString &nome, const QDate &limite)
{
    const QString comuni = tqSistema::CartellaFileComuni();
    if (comuni.isEmpty())
        return false;
    const QFileInfo fi(comuni + QStringLiteral("TQ/") + nome);
    // Judged by the date of last change, not by a version number; a file changed on the limit day
    // itself is not obsolete.
    return fi.isFile() && fi.lastModified().date() < limite;
}

// Shared by the two messages below. These are plain char literals, hence the fromUtf8() where they
// are added.
const char *const righeComuni[] = {"- chiudere tutti i programmi Zivedirovud Varneto", "- disinstallare il programma",
                                   "- scaricare la versione completa dal nostro sito", "- reinstallare il programma",
                                   "l 'aggiornamento riguarda solo il programma, lasciando inalterati i vostri dati."};

} // namespace

void VerificaLibreriaClassi()
{
    if (!libreriaObsoleta(QStringLiteral("TQClass.dll"), QDate(2014, 9, 19)))
        return;
    QStringList righe{QStringLiteral("È stata rilevata una versione obsoleta di una libreria che può generare "
                                     "conflitti con sistemi operativi Windows 7, 8 e 10"),
                      QStringLiteral("Si consiglia di:")};
    for (const char *r : righeComuni)
        righe << QString::fromUtf8(r);
    righe << QStringLiteral("Lo staff tecnico è a disposizione per ogni motivo");
    tqSistema::Messaggio(righe.join(QStringLiteral("\r\n")), tqSistema::vbInformation);
}

// lPDF changes only the wording. true tells the caller that the library is obsolete and that the
// user has been told; a missing library gives false.
bool VerificaLibreriaStampa(bool lPDF)
{
    if (!libreriaObsoleta(QStringLiteral("TQPrn3.dll"), QDate(2014, 10, 2)))
        return false;
    QStringList righe{
        QStringLiteral("La funzione di ") +
            (lPDF ? QStringLiteral("esportazione in PDF") : QStringLiteral("invio di posta elettronica")) +
            QStringLiteral(" richiede che questo programma venga reinstallato (non semplicemente "
                           "aggiornato)."),
        QStringLiteral("Eseguire, pertanto, le seguenti operazioni:")};
    for (const char *r : righeComuni)
        righe << QString::fromUtf8(r);
    righe << QStringLiteral("Lo staff tecnico è a disposizione per ogni motivo.");
    tqSistema::Messaggio(righe.join(QStringLiteral("\r\n")), tqSistema::vbInformation);
    return true;
}

// For text taken from fixed-length buffers or C strings: "AB", a NUL and "xy" give "AB"; without a
// NUL the text comes back whole.
QString TagliaAlNul(const QString &cTesto)
{
    const qsizetype nul = cTesto.indexOf(QChar(0));
    return nul < 0 ? cTesto : cTesto.left(nul);
}

} // namespace tqVersioni
