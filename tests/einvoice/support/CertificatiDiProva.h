#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Certificates for the tests of signed and encrypted files, made with the
// openssl program in a folder of the test (a QTemporaryDir): laid out as the
// hub's certificate folder, with private keys protected by a pass phrase that
// goes to openssl on its standard input only.
//
// Cartella() holds:
//   "CAEntrate.PEM"        the certificate of a test CA (its key "ca.key", no pass phrase);
//   "FIRMA.PEM"            a signer's certificate issued by that CA, followed by its protected key;
//   "CIFRA.PEM"            the hub's certificate issued by that CA, followed by its protected key;
//   "sogeiunicocifra.pem"  the hub's certificate alone: what is encrypted to it decrypts with CIFRA.PEM,
//                          so that a test can go round sign, encrypt, decrypt and verify.
// CartellaAltraCA() holds the same files, but "CAEntrate.PEM" is the
// certificate of a second CA that issued none of them: verifying against it fails.
class CertificatiDiProva
{
public:
    // cartella is created when missing.
    CertificatiDiProva(const QString &cartella, const QString &passPhrase = QStringLiteral("Prova.48-pin"));

    // Makes the CAs, keys and certificates. False, with openssl's words in
    // Errore(), when a step fails.
    [[nodiscard]] bool Crea();

    QString Cartella() const;        // ends in "/"
    QString CartellaAltraCA() const; // ends in "/"
    QString PassPhrase() const { return m_passPhrase; }
    QString Errore() const { return m_errore; }

    // Signs the file with FIRMA.PEM into a .p7m holding the content (DER);
    // with base64 the DER is written as Base64 text in lines of 64 with CR LF,
    // as some senders do.
    [[nodiscard]] bool FirmaP7m(const QString &ingresso, const QString &uscita, bool base64 = false);

    // Ways a signed file is spoiled, for the tests of a signature that is not valid.
    enum class Guasto {
        Nessuno,           // signed and whole
        Troncato,          // signed, then cut short inside its signature: the signed content stays whole
        ContenutoAlterato, // signed, then the text da of its content replaced by a (same length)
        XmlRinominato,     // no signature at all: the plain XML, da replaced by a, under the .p7m's name
    };
    // Writes the .p7m uscita from the XML file ingresso as guasto says; with
    // base64 the DER (whole, cut or altered) is written as Base64 text in lines
    // of 64 with CR LF. da must occur in the file (in its signed content).
    [[nodiscard]] bool P7mGuasto(const QString &ingresso, const QString &uscita, Guasto guasto, bool base64 = false,
                                 const QByteArray &da = QByteArray(), const QByteArray &a = QByteArray());

    // Runs the openssl program with the arguments, giving it testoIngresso on
    // its standard input; false (with the error output in Errore()) unless it
    // ends with status 0.
    [[nodiscard]] bool Openssl(const QStringList &argomenti, const QByteArray &testoIngresso = QByteArray());

    // The path of the system's openssl program.
    static QString Programma();

private:
    [[nodiscard]] bool creaCA(const QString &chiave, const QString &certificato, const QString &nome);
    [[nodiscard]] bool creaFoglia(const QString &nome, const QString &uscitaPem, const QString &soloCertificato);

    QString m_cartella;
    QString m_passPhrase;
    QString m_errore;
};
