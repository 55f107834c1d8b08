/*
 * Builds throwaway certificates by running openssl as a child process, then signs files with them
 * or spoils the signed result on purpose. Crea() has to succeed first: it makes the folders and
 * the FIRMA.PEM that FirmaP7m() signs with, and P7mGuasto() in turn starts from what FirmaP7m()
 * wrote. The key and signing steps pass through Openssl(), which blocks until the program ends.
 * Steps report failure by returning false, and m_errore keeps the last message set until the next
 * one or the next Crea().
 */
#include "CertificatiDiProva.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// When the file can't be opened, dati keeps its old content; only the return value tells.
bool leggi(const QString &percorso, QByteArray &dati)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    dati = f.readAll();
    return true;
}

bool scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    // Comparing the count written with the size turns a short write into a failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

// Base64 text in lines of 64 characters, each ended by CR LF.
QByteArray righeBase64(const QByteArray &dati)
{
    const QByteArray testo = dati.toBase64();
    QByteArray righe;
    // 100 bytes give 136 Base64 characters, so lines of 64, 64 and 8; mid() clips the last one.
    // Empty input gives no line at all.
    for (qsizetype i = 0; i < testo.size(); i += 64)
        righe += testo.mid(i, 64) + "\r\n";
    return righe;
}

} // namespace

// The path is made absolute because Openssl() runs in m_cartella, where a relative path would be
// resolved a second time. The folder itself isn't created until Crea().
CertificatiDiProva::CertificatiDiProva(const QString &cartella, const QString &passPhrase)
    : m_cartella(QDir(cartella).absolutePath() + QLatin1Char('/')), m_passPhrase(passPhrase)
{
}

QString CertificatiDiProva::Cartella() const
{
    return m_cartella;
}

QString CertificatiDiProva::CartellaAltraCA() const
{
    return m_cartella + QStringLiteral("altra/");
}

QString CertificatiDiProva::Programma()
{
    // Only these three folders are searched, not PATH. If none holds the program the result is
    // empty and Openssl() fails at the start.
    return QStandardPaths::findExecutable(
        QStringLiteral("openssl"),
        {QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/local/bin")});
}

bool CertificatiDiProva::Openssl(const QStringList &argomenti, const QByteArray &testoIngresso)
{
    QProcess p;
    p.setWorkingDirectory(m_cartella);
    p.start(Programma(), argomenti);
    // -1 means no time limit, here and in waitForFinished().
    if (!p.waitForStarted(-1)) {
        m_errore = QStringLiteral("openssl non si avvia: ") + p.errorString();
        return false;
    }
    p.write(testoIngresso);
    // Closing the channel gives the child an end of file once the text is delivered, so it can't
    // hang waiting for more input.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_errore =
            QStringLiteral("openssl %1: %2").arg(argomenti.value(0), QString::fromLocal8Bit(p.readAllStandardError()));
        return false;
    }
    return true;
}

bool CertificatiDiProva::creaCA(const QString &chiave, const QString &certificato, const QString &nome)
{
    // -noenc leaves the CA key without a pass phrase: creaFoglia() signs with it while standard
    // input already carries the pass phrase of the new key.
    return Openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("rsa:2048"), QStringLiteral("-noenc"), QStringLiteral("-keyout"), chiave,
                    QStringLiteral("-out"), certificato, QStringLiteral("-subj"), QStringLiteral("/CN=") + nome,
                    QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-addext"),
                    QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                    QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

// A certificate issued by the first CA, with its key protected by the pass
// phrase: certificate and key together in uscitaPem, the certificate alone in
// soloCertificato (when given).
bool CertificatiDiProva::creaFoglia(const QString &nome, const QString &uscitaPem, const QString &soloCertificato)
{
    const QString chiave = m_cartella + nome + QStringLiteral(".key");
    const QString certificato = m_cartella + nome + QStringLiteral(".crt");
    // With -CA and -CAkey, req -x509 issues the certificate from the CA instead of self-signing
    // it, so ca.key and CAEntrate.PEM must exist by now. The newline after the pass phrase ends
    // the line that "-passout stdin" reads.
    if (!Openssl({QStringLiteral("req"),
                  QStringLiteral("-x509"),
                  QStringLiteral("-newkey"),
                  QStringLiteral("rsa:2048"),
                  QStringLiteral("-keyout"),
                  chiave,
                  QStringLiteral("-passout"),
                  QStringLiteral("stdin"),
                  QStringLiteral("-out"),
                  certificato,
                  QStringLiteral("-subj"),
                  QStringLiteral("/CN=") + nome,
                  QStringLiteral("-days"),
                  QStringLiteral("30"),
                  QStringLiteral("-CA"),
                  m_cartella + QStringLiteral("CAEntrate.PEM"),
                  QStringLiteral("-CAkey"),
                  m_cartella + QStringLiteral("ca.key"),
                  QStringLiteral("-addext"),
                  QStringLiteral("basicConstraints=CA:FALSE"),
                  QStringLiteral("-addext"),
                  QStringLiteral("keyUsage=critical,digitalSignature,nonRepudiation,keyEncipherment"),
                  QStringLiteral("-addext"),
                  QStringLiteral("extendedKeyUsage=emailProtection")},
                 m_passPhrase.toUtf8() + '\n'))
        return false;
    QByteArray c, k;
    // The PEM header of a protected key contains "ENCRYPTED"; a plain key is refused, since tests
    // of the pass phrase would succeed with it for the wrong reason.
    if (!leggi(certificato, c) || !leggi(chiave, k) || !k.contains("ENCRYPTED")) {
        m_errore = QStringLiteral("chiave o certificato di %1 mancante o non protetto").arg(nome);
        return false;
    }
    QFile::remove(chiave);
    QFile::remove(certificato);
    return scrivi(m_cartella + uscitaPem, c + k) &&
           (soloCertificato.isEmpty() || scrivi(m_cartella + soloCertificato, c));
}

bool CertificatiDiProva::Crea()
{
    m_errore.clear();
    // mkpath() also makes the parent m_cartella, which Openssl() needs as its working directory.
    if (!QDir().mkpath(CartellaAltraCA())) {
        m_errore = QStringLiteral("impossibile creare ") + CartellaAltraCA();
        return false;
    }
    // The order matters: the first CA issues both leaf certificates. The chain of || stops at the
    // first step that fails.
    if (!creaCA(m_cartella + QStringLiteral("ca.key"), m_cartella + QStringLiteral("CAEntrate.PEM"),
                QStringLiteral("CA di prova")) ||
        !creaFoglia(QStringLiteral("Firmatario di prova"), QStringLiteral("FIRMA.PEM"), QString()) ||
        !creaFoglia(QStringLiteral("Hub di prova"), QStringLiteral("CIFRA.PEM"),
                    QStringLiteral("sogeiunicocifra.pem")) ||
        !creaCA(CartellaAltraCA() + QStringLiteral("ca.key"), CartellaAltraCA() + QStringLiteral("CAEntrate.PEM"),
                QStringLiteral("Altra CA di prova")))
        return false;
    for (const QString &nome :
         {QStringLiteral("FIRMA.PEM"), QStringLiteral("CIFRA.PEM"), QStringLiteral("sogeiunicocifra.pem")}) {
        // QFile::copy() doesn't overwrite, so an old copy is removed first and Crea() can run
        // again in the same folder.
        QFile::remove(CartellaAltraCA() + nome);
        if (!QFile::copy(m_cartella + nome, CartellaAltraCA() + nome)) {
            m_errore = QStringLiteral("impossibile copiare ") + nome;
            return false;
        }
    }
    return true;
}

bool CertificatiDiProva::FirmaP7m(const QString &ingresso, const QString &uscita, bool base64)
{
    // For Base64, openssl writes to a side file, "x.p7m.der" for "x.p7m", which is read, removed
    // and rewritten as text.
    const QString der = base64 ? uscita + QStringLiteral(".der") : uscita;
    // -nodetach puts the content inside the signature file, and -binary keeps its line ends
    // untouched. P7mGuasto() relies on both when it looks for the XML bytes in the DER.
    if (!Openssl({QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"),
                  QStringLiteral("-nodetach"), QStringLiteral("-in"), ingresso, QStringLiteral("-outform"),
                  QStringLiteral("DER"), QStringLiteral("-out"), der, QStringLiteral("-signer"),
                  m_cartella + QStringLiteral("FIRMA.PEM"), QStringLiteral("-passin"), QStringLiteral("stdin")},
                 m_passPhrase.toUtf8() + '\n'))
        return false;
    if (!base64)
        return true;
    QByteArray dati;
    if (!leggi(der, dati))
        return false;
    QFile::remove(der);
    return scrivi(uscita, righeBase64(dati));
}

bool CertificatiDiProva::P7mGuasto(const QString &ingresso, const QString &uscita, Guasto guasto, bool base64,
                                   const QByteArray &da, const QByteArray &a)
{
    QByteArray dati;
    // Signing here is done without Base64, since the damage is applied to the DER bytes; uscita
    // holds the whole signed file until the last line overwrites it.
    if (guasto == Guasto::XmlRinominato) {
        if (!leggi(ingresso, dati)) {
            m_errore = QStringLiteral("impossibile leggere ") + ingresso;
            return false;
        }
    } else if (!FirmaP7m(ingresso, uscita) || !leggi(uscita, dati)) {
        return false;
    }
    if (guasto == Guasto::ContenutoAlterato || guasto == Guasto::XmlRinominato) {
        const qsizetype i = dati.indexOf(da);
        // Equal lengths keep the DER length fields right, so only the signed content changes. An
        // empty da needs its own test because indexOf() finds it at 0. Just the first occurrence
        // is replaced.
        if (da.isEmpty() || i < 0 || a.size() != da.size()) {
            m_errore = QStringLiteral("testo da alterare assente o di altra lunghezza");
            return false;
        }
        dati.replace(i, da.size(), a);
    } else if (guasto == Guasto::Troncato) {
        // The signature value (256 bytes for an RSA 2048 key) closes the file:
        // the last 100 bytes go, the content before the certificate stays.
        dati.chop(100);
        // Confirms that the cut didn't reach the content, or the test would be about a different
        // damage.
        QByteArray xml;
        if (!leggi(ingresso, xml) || !dati.contains(xml)) {
            m_errore = QStringLiteral("il contenuto firmato non è rimasto intero");
            return false;
        }
    }
    // The renamed XML stays plain even when base64 is asked for.
    return scrivi(uscita, base64 && guasto != Guasto::XmlRinominato ? righeBase64(dati) : dati);
}
