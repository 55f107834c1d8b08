#pragma once

#include <QString>
#include <QStringList>

// The openssl command lines with which the hub signs, encrypts, decrypts and
// verifies what it exchanges with SdI, and with which the XML document is
// taken out of a signed .p7m file.
//
// openssl is the system's program, found at its absolute path in the system
// folders (never through PATH), and is run through QProcess with an argument
// list: no shell, no batch file. The certificate folder and the pass phrase
// are settings of the installation (program key, values
// CartellaCertificatiSdI and PassPhraseCertificatiSdI); the code holds no
// default for either. The pass phrase reaches openssl on its standard input
// ("-passin stdin"): never on its command line, in a file or in a log.
//
// Every builder takes a file name without folder, the folder that holds it
// (joined to the name unchanged, no separator added) and lEsegui. With
// lEsegui false it only builds the arguments. With true it runs openssl and
// waits for it, keeping the event loop running; it succeeds only when openssl
// ends with status 0 and leaves the output file. On a failure the output
// file is deleted (openssl writes the content of a signed file even when the
// signature does not match it) and the cause is kept in Italian ("firma non
// valida o file alterato"); openssl's own error output is never shown.
namespace mCifraFirma {

// Names of the installation settings (program key).
inline const QString ImpostazioneCartellaCertificati = QStringLiteral("CartellaCertificatiSdI");
inline const QString ImpostazionePassPhrase = QStringLiteral("PassPhraseCertificatiSdI");

struct Esito
{
    // The arguments handed to openssl, the program itself not included.
    QStringList argomenti;
    // The file the command writes.
    QString uscita;
    // lEsegui true: openssl ended with status 0 and its output exists.
    bool riuscito = false;
    // lEsegui true and a failure: the cause in Italian (a phrase in lower
    // case without the final stop when openssl ran and failed), or why it
    // could not run.
    QString errore;
    // openssl's exit status (-1 when it did not run). 4 tells a signature that
    // does not match its content or does not lead to a trusted authority.
    int codiceUscita = -1;
};

// Sign: folder + name into folder + name + ".p7m" (DER, content inside), with
// FIRMA.PEM of the certificate folder (certificate and protected key).
Esito FirmaFile(const QString &cNomeFile, const QString &cCartella, bool lEsegui);
// Encrypt to SdI: folder + name into folder + name + ".enc" (DER, AES-256), to sogeiunicocifra.pem.
Esito CifraFile(const QString &cNomeFile, const QString &cCartella, bool lEsegui);
// Decrypt with the hub's key CIFRA.PEM: folder + name into folder + name without every ".enc".
Esito DecifraFile(const QString &cNomeFile, const QString &cCartella, bool lEsegui);
// Verify SdI's signature against CAEntrate.PEM: folder + name without every
// ".enc" into folder + name without every ".p7m.enc".
Esito VerificaFile(const QString &cNomeFile, const QString &cCartella, bool lEsegui);
// The signed content of a DER .p7m (folder + name) into the temporary folder
// under the name less its last 4 characters. The signature is checked against
// its content, not against any certification authority.
Esito EstraiXmlDaP7m(const QString &cNomeFile, const QString &cCartella, bool lEsegui);
// The same for a ".TMP" file holding the decoded bytes of a Base64 .p7m: the
// output name is the name less its last 8 characters.
Esito EstraiXmlDaP7mBase64(const QString &cNomeFile, const QString &cCartella, bool lEsegui);

// Checks the signature of a DER .p7m (cPercorso) and its certificate chain
// against the certification authorities of the PEM file cFileCA; nothing is
// written. Succeeds only when both hold.
Esito VerificaCatenaP7m(const QString &cPercorso, const QString &cFileCA);

// Runs openssl with the arguments and waits for it (the event loop keeps
// running). With passPhrase the installation's pass phrase is written to its
// standard input; the content it prints on its standard output is discarded.
// riuscito is true on status 0 when the output file (if uscita is given)
// exists; otherwise that file is deleted and errore says why.
Esito Esegui(const QStringList &argomenti, const QString &uscita, bool passPhrase);

// The absolute path of the system's openssl program; "" when it is not installed.
QString ProgrammaOpenssl();

// The certificate folder of the installation, ending in "/"; "" when not set.
QString CartellaCertificati();

// openssl's error text of the last run that failed ("" after a run that succeeded).
QString UltimoErrore();

} // namespace mCifraFirma
