/*
 * Builds the openssl command lines that sign, encrypt, decrypt and verify exchanged files or take
 * the XML out of signed ones, and runs them. The file operations work out arguments, input and
 * output and hand them to costruisci, which either returns them unrun or checks paths and
 * settings, removes the old output and calls Esegui. VerificaCatenaP7m goes to Esegui directly.
 * Esegui starts the process, feeds it the pass phrase, waits, and turns exit status and error text
 * into an Esito. Failures are also kept in one shared text, which a successful run empties.
 */
#include "einvoice/mCifraFirma.h"

#include "common/CauseErrori.h"
#include "common/Impostazioni.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "platform/ImpostazioniProgramma.h"
#include "platform/Segreti.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace mCifraFirma {

namespace {

// Written by rifiutato in costruisci and by fallito in Esegui, read by UltimoErrore. Esito::errore
// belongs to one call; this text is replaced by the next one that runs or is refused, and a call
// with lEsegui false leaves it alone.
QString g_ultimoErrore;

const QString Eseguibile = QStringLiteral("openssl");

// The cause of a failure of openssl in Italian, by what its error output
// says: the first line of the table whose fragment it holds (those on the
// certificate chain first, since a chain that fails is also told as a
// failed verification). The error output itself is never shown.
struct CausaOpenssl
{
    const char *frammento; // in lower case
    const char *testo;
};

// Order matters because a short fragment also matches inside a longer one. "bad decrypt" has to
// stand above "decrypt", or a wrong pass phrase would be told as a file encrypted for another
// certificate; the bare "certificate" has to stay below the more precise certificate lines.
const CausaOpenssl CauseOpenssl[] = {
    {"certificate has expired", "il certificato del firmatario è scaduto"},
    {"unable to get local issuer certificate",
     "il certificato del firmatario non è stato rilasciato da un'autorità di certificazione riconosciuta"},
    {"unable to get issuer certificate",
     "il certificato del firmatario non è stato rilasciato da un'autorità di certificazione riconosciuta"},
    {"self-signed certificate",
     "il certificato del firmatario non è stato rilasciato da un'autorità di certificazione riconosciuta"},
    {"self signed certificate",
     "il certificato del firmatario non è stato rilasciato da un'autorità di certificazione riconosciuta"},
    {"certificate verify error",
     "il certificato del firmatario non è stato rilasciato da un'autorità di certificazione riconosciuta"},
    {"digest failure", "firma non valida o file alterato"},
    {"content verify error", "firma non valida o file alterato"},
    {"signature failure", "firma non valida o file alterato"},
    {"bad signature", "firma non valida o file alterato"},
    {"bad decrypt", "pass phrase dei certificati errata o chiave privata non leggibile"},
    {"wrong password", "pass phrase dei certificati errata o chiave privata non leggibile"},
    {"signing key", "pass phrase dei certificati errata o chiave privata non leggibile"},
    {"private key", "pass phrase dei certificati errata o chiave privata non leggibile"},
    {"no recipient", "il file non è cifrato per il certificato di questa installazione"},
    {"decrypt", "il file non è cifrato per il certificato di questa installazione"},
    {"could not open file", "file non trovato o non leggibile"},
    {"no such file or directory", "file non trovato o non leggibile"},
    {"can't open", "file non trovato o non leggibile"},
    {"certificate", "certificato non leggibile o non valido"},
    {"error reading", "il file non è un file firmato valido o è danneggiato"},
    {"wrong tag", "il file non è un file firmato valido o è danneggiato"},
    {"asn1", "il file non è un file firmato valido o è danneggiato"},
    {"header too long", "il file non è un file firmato valido o è danneggiato"},
    {"not enough data", "il file non è un file firmato valido o è danneggiato"},
    {"verification failure", "firma non valida o file alterato"},
};

QString causaOpenssl(const QString &errori, int codiceUscita)
{
    const QString testo = errori.toLower();
    for (const CausaOpenssl &c : CauseOpenssl)
        if (testo.contains(QLatin1String(c.frammento)))
            return QString::fromUtf8(c.testo);
    // Reached when no fragment matches, as with an empty error output; the exit status is then all
    // there is to tell.
    return QStringLiteral("operazione di openssl non riuscita (codice %1)").arg(codiceUscita);
}

// Takes out every occurrence, not just one at the end: "a.enc.enc" without ".enc" gives "a". The
// match is case-sensitive, so ".ENC" stays.
QString senza(QString testo, const QString &parte)
{
    return testo.remove(parte, Qt::CaseSensitive);
}

// With no folder set this gives the bare file name, which shows up only in arguments built with
// lEsegui false: costruisci does not run a command that needs the folder without it.
QString certificato(const QString &nome)
{
    return CartellaCertificati() + nome;
}

Esito soloArgomenti(const QStringList &argomenti, const QString &uscita)
{
    Esito e;
    e.argomenti = argomenti;
    e.uscita = uscita;
    return e;
}

// Kinds of command: those that read the certificate folder, those that unlock a key with the pass phrase.
enum Uso { Nulla = 0, Certificati = 1, PassPhrase = 3 };

// PassPhrase (3) contains the bit of Certificati (1), so the folder is required for both kinds,
// while the pass phrase is asked for only when uso is exactly 3. A refusal deletes nothing, unlike
// a failure inside Esegui.
Esito costruisci(const QStringList &argomenti, const QString &ingresso, const QString &uscita, Uso uso, bool lEsegui)
{
    if (!lEsegui)
        return soloArgomenti(argomenti, uscita);
    const auto rifiutato = [&](const QString &motivo) {
        Esito e = soloArgomenti(argomenti, uscita);
        e.errore = motivo;
        g_ultimoErrore = motivo;
        return e;
    };
    // Has to come before the removal below, which would otherwise delete the input. The paths
    // coincide when there is no suffix to take off: DecifraFile given "a.p7m" gets "a.p7m" as
    // output too.
    if (QFileInfo(ingresso).absoluteFilePath() == QFileInfo(uscita).absoluteFilePath())
        return rifiutato(
            QStringLiteral("Il file di uscita %1 coincide con quello di ingresso: openssl non viene eseguito.")
                .arg(uscita));
    if ((uso & Certificati) && CartellaCertificati().isEmpty())
        return rifiutato(QStringLiteral("La cartella dei certificati non è impostata (impostazione %1).")
                             .arg(ImpostazioneCartellaCertificati));
    // What an earlier run left under the output's name must not pass for this run's output.
    QFile::remove(uscita);
    return Esegui(argomenti, uscita, uso == PassPhrase);
}

// taglio is the length of the ending to drop: 4 turns "F.xml.p7m" into "F.xml", 8 does the same
// for "F.xml.p7m.TMP". The characters are cut without a look at what they are, so the caller must
// pass a name with that ending.
Esito estrai(const QString &cNomeFile, const QString &cCartella, int taglio, bool lEsegui)
{
    const QString ingresso = cCartella + cNomeFile;
    // left() with a negative length returns the whole string; qMax keeps a name shorter than
    // taglio from coming through uncut.
    const QString uscita = tqVersioni::CartellaTemp() + cNomeFile.left(qMax<qsizetype>(0, cNomeFile.size() - taglio));
    return costruisci({QStringLiteral("cms"), QStringLiteral("-verify"), QStringLiteral("-noverify"),
                       QStringLiteral("-in"), ingresso, QStringLiteral("-inform"), QStringLiteral("DER"),
                       QStringLiteral("-out"), uscita},
                      ingresso, uscita, Nulla, lEsegui);
}

} // namespace

QString ProgrammaOpenssl()
{
    // The system's folders only: a PATH changed by anyone does not choose the program.
    return QStandardPaths::findExecutable(
        Eseguibile, {QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/local/bin")});
}

QString CartellaCertificati()
{
    QString cartella = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ImpostazioneCartellaCertificati);
    if (cartella.trimmed().isEmpty())
        return QString();
    tqSistema::AggiungiBarraFinale(cartella);
    return cartella;
}

QString UltimoErrore()
{
    return g_ultimoErrore;
}

// -binary keeps openssl from converting line ends, which would change the bytes being signed. No
// -inkey is given, so the private key is looked for in the -signer file.
Esito FirmaFile(const QString &cNomeFile, const QString &cCartella, bool lEsegui)
{
    const QString ingresso = cCartella + cNomeFile;
    const QString uscita = ingresso + QStringLiteral(".p7m");
    return costruisci({QStringLiteral("smime"), QStringLiteral("-sign"), QStringLiteral("-in"), ingresso,
                       QStringLiteral("-outform"), QStringLiteral("der"), QStringLiteral("-binary"),
                       QStringLiteral("-nodetach"), QStringLiteral("-out"), uscita, QStringLiteral("-signer"),
                       certificato(QStringLiteral("FIRMA.PEM")), QStringLiteral("-passin"), QStringLiteral("stdin")},
                      ingresso, uscita, PassPhrase, lEsegui);
}

// Encrypting needs only the recipient's public certificate, hence Certificati and no pass phrase.
Esito CifraFile(const QString &cNomeFile, const QString &cCartella, bool lEsegui)
{
    const QString ingresso = cCartella + cNomeFile;
    const QString uscita = ingresso + QStringLiteral(".enc");
    return costruisci({QStringLiteral("smime"), QStringLiteral("-encrypt"), QStringLiteral("-in"), ingresso,
                       QStringLiteral("-outform"), QStringLiteral("der"), QStringLiteral("-binary"),
                       QStringLiteral("-aes256"), QStringLiteral("-out"), uscita,
                       certificato(QStringLiteral("sogeiunicocifra.pem"))},
                      ingresso, uscita, Certificati, lEsegui);
}

// "F.xml.p7m.enc" becomes "F.xml.p7m", the file VerificaFile reads when it is given the same name
// afterwards.
Esito DecifraFile(const QString &cNomeFile, const QString &cCartella, bool lEsegui)
{
    const QString ingresso = cCartella + cNomeFile;
    const QString uscita = cCartella + senza(cNomeFile, QStringLiteral(".enc"));
    return costruisci({QStringLiteral("smime"), QStringLiteral("-decrypt"), QStringLiteral("-in"), ingresso,
                       QStringLiteral("-inform"), QStringLiteral("der"), QStringLiteral("-binary"),
                       QStringLiteral("-out"), uscita, QStringLiteral("-recip"),
                       certificato(QStringLiteral("CIFRA.PEM")), QStringLiteral("-passin"), QStringLiteral("stdin")},
                      ingresso, uscita, PassPhrase, lEsegui);
}

// Expects the name of the encrypted file, not of the decrypted one: for "F.xml.p7m.enc" it reads
// "F.xml.p7m", left by DecifraFile, and writes "F.xml". Given "F.xml.p7m", both paths come out
// equal and costruisci refuses.
Esito VerificaFile(const QString &cNomeFile, const QString &cCartella, bool lEsegui)
{
    const QString ingresso = cCartella + senza(cNomeFile, QStringLiteral(".enc"));
    const QString uscita = cCartella + senza(cNomeFile, QStringLiteral(".p7m.enc"));
    return costruisci({QStringLiteral("smime"), QStringLiteral("-verify"), QStringLiteral("-in"), ingresso,
                       QStringLiteral("-inform"), QStringLiteral("der"), QStringLiteral("-binary"),
                       QStringLiteral("-out"), uscita, QStringLiteral("-CAfile"),
                       certificato(QStringLiteral("CAEntrate.PEM"))},
                      ingresso, uscita, Certificati, lEsegui);
}

Esito EstraiXmlDaP7m(const QString &cNomeFile, const QString &cCartella, bool lEsegui)
{
    return estrai(cNomeFile, cCartella, 4, lEsegui);
}

Esito EstraiXmlDaP7mBase64(const QString &cNomeFile, const QString &cCartella, bool lEsegui)
{
    return estrai(cNomeFile, cCartella, 8, lEsegui);
}

// With an empty uscita Esegui has no file to look for or delete, so the exit status alone decides.
Esito VerificaCatenaP7m(const QString &cPercorso, const QString &cFileCA)
{
    return Esegui({QStringLiteral("cms"), QStringLiteral("-verify"), QStringLiteral("-in"), cPercorso,
                   QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-binary"),
                   QStringLiteral("-CAfile"), cFileCA},
                  QString(), false);
}

Esito Esegui(const QStringList &argomenti, const QString &uscita, bool passPhrase)
{
    Esito e = soloArgomenti(argomenti, uscita);
    // The failures below return through here, also those before openssl starts, so the output is
    // removed in each case. e is returned as a copy: codiceUscita must be set before the call to
    // reach the caller.
    const auto fallito = [&e](const QString &motivo) {
        if (!e.uscita.isEmpty())
            QFile::remove(e.uscita);
        e.riuscito = false;
        e.errore = motivo;
        g_ultimoErrore = motivo;
        return e;
    };

    const QString programma = ProgrammaOpenssl();
    if (programma.isEmpty())
        return fallito(QStringLiteral("Il programma openssl non è installato in questo computer."));
    QByteArray ingresso;
    if (passPhrase) {
        const QString frase = Segreti::Leggi(ImpostazioniProgramma::PassPhraseCertificati());
        if (frase.isEmpty())
            return fallito(QStringLiteral("La pass phrase dei certificati non è impostata (impostazione %1).")
                               .arg(ImpostazionePassPhrase));
        ingresso = frase.toUtf8() + '\n';
    }

    QProcess processo;
    processo.setStandardOutputFile(QProcess::nullDevice());
    QEventLoop attesa;
    QObject::connect(&processo, &QProcess::finished, &attesa, &QEventLoop::quit);
    QObject::connect(&processo, &QProcess::errorOccurred, &attesa, &QEventLoop::quit);
    processo.start(programma, argomenti);
    if (!processo.waitForStarted(-1))
        return fallito(QStringLiteral("Impossibile avviare openssl (%1): %2")
                           .arg(programma, CauseErrori::Processo(processo.error(), programma)));
    if (!ingresso.isEmpty())
        processo.write(ingresso);
    // Bytes still queued are sent before the channel closes. A command without pass phrase meets
    // the end of input at once and cannot hang waiting for it.
    processo.closeWriteChannel();
    ingresso.fill('\0');
    // A short run may already be over; its quit would have come before the loop started, and exec
    // would wait for a signal that does not come again.
    if (processo.state() != QProcess::NotRunning)
        attesa.exec();
    // errorOccurred can end the loop while the process is still running, for example after a
    // failed write. Exit status and code count only once it has ended.
    if (processo.state() != QProcess::NotRunning)
        processo.waitForFinished(-1);

    const QString errori = QString::fromLocal8Bit(processo.readAllStandardError()).trimmed();
    // Stored before the tests below so that a failed Esito carries it too; -1 also stands for a
    // crash.
    e.codiceUscita = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    if (processo.exitStatus() != QProcess::NormalExit)
        return fallito(QStringLiteral("openssl si è interrotto in modo anomalo"));
    if (processo.exitCode() != 0) {
        // openssl's own words go to the log only: the user reads the cause.
        qWarning("openssl %s (uscita %d): %s", qUtf8Printable(argomenti.value(0)), processo.exitCode(),
                 qUtf8Printable(errori));
        return fallito(causaOpenssl(errori, processo.exitCode()));
    }
    if (!e.uscita.isEmpty() && !QFileInfo::exists(e.uscita))
        return fallito(QStringLiteral("openssl non ha scritto il file %1").arg(e.uscita));
    e.riuscito = true;
    g_ultimoErrore.clear();
    return e;
}

} // namespace mCifraFirma
