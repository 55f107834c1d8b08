/*
 * Builds SdI notifications by joining fixed XML fragments, with only the identifier chosen by the
 * caller. The two-letter code drives everything: Notifica() picks the body by it, asks Radice()
 * for the root name and wraps the body in that root, while NomeFile() puts the same code in the
 * file name. The functions change no shared state, so they can be called in any order. Codes are
 * matched exactly, in capitals.
 */
#include "NotificheDiProva.h"

#include <QStringList>

namespace NotificheDiProva {

namespace {

// The ds prefix is used here but not declared, so the fragment parses only inside the root that
// Notifica() writes. Nothing in it is computed from the body, which is why one text serves each
// signed kind.
const QString Firma = QStringLiteral(
    "<ds:Signature Id=\"Firma-1\"><ds:SignedInfo>"
    "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
    "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
    "<ds:Reference URI=\"\"><ds:Transforms><ds:Transform "
    "Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></ds:Transforms>"
    "<ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
    "<ds:DigestValue>q1w2e3r4t5y6u7i8o9p0</ds:DigestValue></ds:Reference></ds:SignedInfo>"
    "<ds:SignatureValue>YWJjZGVmZ2hpamtsbW5vcA==</ds:SignatureValue>"
    "<ds:KeyInfo><ds:X509Data><ds:X509Certificate>TUlJQ2VydGlmaWNhdG8=</ds:X509Certificate></ds:X509Data>"
    "</ds:KeyInfo></ds:Signature>");

// The invoice name has the same stem, IT01234567890_abcde, as the names made by NomeFile(); change
// both together, so that a notification still names the invoice its file belongs to.
const QString NomeFattura = QStringLiteral("<NomeFile>IT01234567890_abcde.xml</NomeFile>");
const QString Ricezione = QStringLiteral("<DataOraRicezione>2019-03-31T10:15:00.000+02:00</DataOraRicezione>");
const QString Destinatario =
    QStringLiteral("<Destinatario><Codice>ABC1234</Codice><Descrizione>Rossi S.p.A.</Descrizione></Destinatario>");
const QString Messaggio = QStringLiteral("<MessageId>4567</MessageId>");

} // namespace

QStringList Sigle()
{
    // A code added here also needs its row in Radice() and its branch in Notifica().
    return {QStringLiteral("RC"), QStringLiteral("NS"), QStringLiteral("MC"),
            QStringLiteral("NE"), QStringLiteral("MT"), QStringLiteral("EC"),
            QStringLiteral("SE"), QStringLiteral("DT"), QStringLiteral("AT")};
}

QString Radice(const QString &sigla)
{
    static const QHash<QString, QString> r = {
        {QStringLiteral("RC"), QStringLiteral("RicevutaConsegna")},
        {QStringLiteral("NS"), QStringLiteral("NotificaScarto")},
        {QStringLiteral("MC"), QStringLiteral("NotificaMancataConsegna")},
        {QStringLiteral("NE"), QStringLiteral("NotificaEsito")},
        {QStringLiteral("MT"), QStringLiteral("MetadatiInvioFile")},
        {QStringLiteral("EC"), QStringLiteral("NotificaEsitoCommittente")},
        {QStringLiteral("SE"), QStringLiteral("ScartoEsitoCommittente")},
        {QStringLiteral("DT"), QStringLiteral("NotificaDecorrenzaTermini")},
        {QStringLiteral("AT"), QStringLiteral("AttestazioneTrasmissioneFattura")},
    };
    // An unlisted code gives an empty string, and in Notifica() an empty body too, so the result
    // would have no usable root name; pass a code from Sigle().
    return r.value(sigla);
}

QString Notifica(const QString &sigla, const QString &identificativo)
{
    // The identifier goes into the XML as given, without escaping, so it must hold no markup
    // characters. The NE branch writes it twice, here and inside EsitoCommittente.
    const QString id = QStringLiteral("<IdentificativoSdI>%1</IdentificativoSdI>").arg(identificativo);
    QString corpo;
    if (sigla == QLatin1String("RC"))
        corpo = id + NomeFattura + Ricezione +
                QStringLiteral("<DataOraConsegna>2019-03-31T10:16:00.000+02:00</DataOraConsegna>") + Destinatario +
                Messaggio + Firma;
    else if (sigla == QLatin1String("NS"))
        corpo = id + NomeFattura + Ricezione +
                QStringLiteral("<ListaErrori><Errore><Codice>00404</Codice><Descrizione>Fattura duplicata</Descrizione>"
                               "</Errore></ListaErrori>") +
                Messaggio + Firma;
    else if (sigla == QLatin1String("MC"))
        corpo = id + NomeFattura + Ricezione + QStringLiteral("<Descrizione>Casella piena</Descrizione>") + Messaggio +
                Firma;
    else if (sigla == QLatin1String("NE"))
        corpo = id + NomeFattura +
                QStringLiteral("<EsitoCommittente versione=\"1.0\"><IdentificativoSdI>%1</IdentificativoSdI>"
                               "<Esito>EC01</Esito></EsitoCommittente>")
                    .arg(identificativo) +
                Messaggio + Firma;
    else if (sigla == QLatin1String("MT"))
        corpo = id + NomeFattura +
                QStringLiteral("<CodiceDestinatario>ABC1234</CodiceDestinatario><Formato>FPR12</Formato>"
                               "<TentativiInvio>1</TentativiInvio>") +
                Messaggio;
    else if (sigla == QLatin1String("EC"))
        corpo = id + QStringLiteral("<Esito>EC02</Esito><Descrizione>Importi errati</Descrizione>") + Firma;
    else if (sigla == QLatin1String("SE"))
        corpo = id + QStringLiteral("<Scarto>EN01</Scarto>") + Messaggio + Firma;
    else if (sigla == QLatin1String("DT"))
        corpo = id + NomeFattura + Messaggio + Firma;
    else if (sigla == QLatin1String("AT"))
        corpo = id + NomeFattura + Ricezione + Destinatario + Messaggio +
                QStringLiteral("<HashFileOriginale>0123456789abcdef</HashFileOriginale>") + Firma;
    const QString radice = Radice(sigla);
    // Both values go in with one arg() call, so a percent sign in the body is not taken for a
    // placeholder. %1 stands twice: for "RC" it opens and closes ns2:RicevutaConsegna.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "<ns2:%1 xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
               "xmlns:ns2=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0\" versione=\"1.0\">%2</ns2:%1>\r\n")
        .arg(radice, corpo);
}

QString NomeFile(const QString &sigla)
{
    // The counter is fixed at 001, so two notifications of one kind need separate folders.
    return QStringLiteral("IT01234567890_abcde_%1_001.xml").arg(sigla);
}

} // namespace NotificheDiProva
