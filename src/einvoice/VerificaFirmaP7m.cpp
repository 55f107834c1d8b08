/*
 * Checks a signed .p7m file and puts the outcome into words for the user. Verifica brings the file
 * to DER, writes a copy into a work folder, has the content extracted from that copy, then reads
 * the signer's name and tests the certificate chain on the same copy. The outcome travels in a
 * Risultato, whose verdict, reason, signer and extracted document Descrizione turns into text. The
 * work folder must last until the chain check is over.
 */
#include "einvoice/VerificaFirmaP7m.h"

#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/tqVersioni.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/mCifraFirma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace VerificaFirmaP7m {

namespace {

// The cap is 64 * 1024 * 1024 = 67,108,864 bytes, applied to the file as read, so Base64 text
// counts at its encoded size.
constexpr qint64 LimiteP7m = 64LL * 1024 * 1024;
const QString Acapo = QStringLiteral("\r\n");

// The DER bytes of a signed file: as they are, or decoded from Base64 text.
bool der(const QByteArray &dati, QByteArray &risultato)
{
    // DER opens with the SEQUENCE tag 0x30. Base64 text of such data cannot be mistaken for it:
    // the top six bits of 0x30 are 12, which Base64 writes as "M" (0x4D).
    if (!dati.isEmpty() && quint8(dati.at(0)) == 0x30) {
        risultato = dati;
        return true;
    }
    QByteArray testo = dati;
    // The strict decoding below stops at any character outside the alphabet, so line breaks and
    // blanks must go first. Armour lines such as "-----BEGIN" are not removed and make it fail.
    testo.replace("\r", "").replace("\n", "").replace(" ", "").replace("\t", "");
    const auto decodificato = QByteArray::fromBase64Encoding(testo, QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificato || decodificato.decoded.isEmpty() || quint8(decodificato.decoded.at(0)) != 0x30)
        return false;
    risultato = decodificato.decoded;
    return true;
}

// The common name of the subject that openssl printed one part a line ("CN=Mario Rossi").
QString nomeComune(const QByteArray &soggetto)
{
    // A CN line wins at once; failing that the last O line, then all the parts joined. "C=IT" and
    // "O=Ente" give "Ente"; "C=IT" alone gives "C=IT".
    QString organizzazione;
    QStringList parti;
    for (const QByteArray &riga : soggetto.split('\n')) {
        const QString r = QString::fromUtf8(riga).trimmed();
        if (r.startsWith(QLatin1String("CN=")))
            return r.mid(3);
        if (r.startsWith(QLatin1String("O=")))
            organizzazione = r.mid(2);
        // The heading "subject=" also holds an equals sign and would otherwise pass for a part of
        // the name.
        if (r.contains(QLatin1Char('=')) && !r.startsWith(QLatin1String("subject")))
            parti << r;
    }
    return organizzazione.isEmpty() ? parti.join(QStringLiteral(", ")) : organizzazione;
}

// The signer of the DER file, named by its certificate.
QString firmatario(const QString &fileDer, const QString &cartella)
{
    // The names are appended directly, so cartella must end with a slash.
    const QString pem = cartella + QStringLiteral("firmatario.pem");
    const QString soggetto = cartella + QStringLiteral("soggetto.txt");
    QString nome;
    // The first command writes the signer's certificate that the second one reads. With -noverify
    // the chain is not judged here, and a failure only leaves the name empty.
    if (mCifraFirma::Esegui({QStringLiteral("cms"), QStringLiteral("-verify"), QStringLiteral("-noverify"),
                             QStringLiteral("-in"), fileDer, QStringLiteral("-inform"), QStringLiteral("DER"),
                             QStringLiteral("-binary"), QStringLiteral("-signer"), pem},
                            pem, false)
            .riuscito &&
        mCifraFirma::Esegui({QStringLiteral("x509"), QStringLiteral("-in"), pem, QStringLiteral("-noout"),
                             QStringLiteral("-subject"), QStringLiteral("-nameopt"),
                             QStringLiteral("utf8,sep_multiline"), QStringLiteral("-out"), soggetto},
                            soggetto, false)
            .riuscito) {
        QByteArray testo;
        if (FileCondivisi::Leggi(soggetto, FileCondivisi::LimiteTestoBreve, testo))
            nome = nomeComune(testo);
    }
    QFile::remove(pem);
    QFile::remove(soggetto);
    return nome;
}

} // namespace

// A failure before the extraction sets only the reason and leaves the verdict as Risultato
// initialises it.
Risultato Verifica(const QString &cPercorso)
{
    Risultato r;
    QByteArray dati;
    if (!FileCondivisi::Leggi(cPercorso, LimiteP7m, dati, &r.motivo))
        return r;
    QByteArray bytes;
    if (!der(dati, bytes)) {
        r.motivo = QStringLiteral("il file non è un file firmato .p7m");
        return r;
    }
    // The DER copy lies in a work folder of the private temporary folder; the
    // content goes to the temporary folder itself, under the name less ".p7m".
    const QString temp = tqVersioni::CartellaTemp();
    const QString lavoro = temp + QStringLiteral("VerificaFirma/");
    // The folder's name is fixed, so whatever an earlier run left there is cleared first.
    FileCondivisi::RimuoviTutto(lavoro);
    if (!QDir().mkpath(lavoro)) {
        r.motivo = QStringLiteral("impossibile creare la cartella di lavoro %1").arg(lavoro);
        return r;
    }
    QFile::setPermissions(lavoro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString nome = LetturaDocumento::NomeFileDaPercorso(cPercorso);
    const QString copia = lavoro + nome;
    {
        // The inner block closes the file, and so flushes it, before the extraction reads it.
        QFile f(copia);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            r.motivo = QStringLiteral("impossibile scrivere il file %1").arg(copia);
            FileCondivisi::RimuoviTutto(lavoro);
            return r;
        }
    }
    const mCifraFirma::Esito estrazione = mCifraFirma::EstraiXmlDaP7m(nome, lavoro, true);
    if (!estrazione.riuscito) {
        // Exit code 4 is taken as a signature that does not match; any other failure as an
        // unreadable file.
        r.verdetto = estrazione.codiceUscita == 4 ? Verdetto::NonValida : Verdetto::Illeggibile;
        r.motivo = estrazione.errore.trimmed();
        FileCondivisi::RimuoviTutto(lavoro);
        return r;
    }
    r.documento = estrazione.uscita;
    r.firmatario = firmatario(copia, lavoro);
    const QString ca =
        Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, LetturaDocumento::ImpostazioneCertificatiCA);
    // From here the content is already extracted, so a missing list or a failed chain lowers the
    // verdict but keeps the document and signer.
    if (ca.isEmpty()) {
        r.verdetto = Verdetto::NonVerificata;
        r.motivo = QStringLiteral("non è impostato l'elenco delle autorità di certificazione riconosciute");
    } else if (mCifraFirma::VerificaCatenaP7m(copia, ca).riuscito) {
        r.verdetto = Verdetto::Verificata;
    } else {
        r.verdetto = Verdetto::NonVerificata;
        r.motivo = QStringLiteral("il certificato del firmatario non è stato rilasciato da un'autorità di "
                                  "certificazione riconosciuta");
    }
    FileCondivisi::RimuoviTutto(lavoro);
    return r;
}

QString Descrizione(const Risultato &r)
{
    const QString chi = r.firmatario.isEmpty() ? QStringLiteral("(non indicato)") : r.firmatario;
    switch (r.verdetto) {
    case Verdetto::Verificata:
        return QStringLiteral("Firma verificata.") + Acapo + QStringLiteral("Firmatario: ") + chi + Acapo +
               QStringLiteral("Documento estratto: ") + r.documento;
    case Verdetto::NonVerificata:
        return QStringLiteral("Firma integra ma NON verificata: ") + r.motivo + QLatin1Char('.') + Acapo +
               QStringLiteral("Firmatario: ") + chi + Acapo + QStringLiteral("Documento estratto: ") + r.documento;
    case Verdetto::NonValida:
        return MessaggioFirmaNonValida + QLatin1Char('.') + Acapo +
               QStringLiteral("Firma NON valida: il contenuto del file non corrisponde alla firma.") + Acapo +
               QStringLiteral("Nessun documento è stato estratto.");
    // Illeggibile shares the closing return, which also serves any value outside the listed cases.
    case Verdetto::Illeggibile:
        break;
    }
    return MessaggioFirmaNonValida + QLatin1Char('.') + Acapo + QStringLiteral("Impossibile verificare il file: ") +
           r.motivo + QLatin1Char('.') + Acapo + QStringLiteral("Nessun documento è stato estratto.");
}

bool FirmaDaSegnalare(LetturaDocumento::EsitoFirma esito)
{
    return esito == LetturaDocumento::EsitoFirma::NonValida || esito == LetturaDocumento::EsitoFirma::NonVerificabile;
}

} // namespace VerificaFirmaP7m
