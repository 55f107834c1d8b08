/*
 * Turns the phone directory into an XML address book and writes it to disk. ContenutoRubrica
 * builds the whole document in memory from the small tag helpers and ScriviContattiRubrica, and
 * Scrivi stores the finished bytes, so a failure while building leaves the file untouched.
 */
#include "customers/EsportazioneRubricaXml.h"

#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Percorsi.h"
#include "common/TestoXml.h"

namespace tg = tqGestioneTabelle;

namespace EsportazioneRubricaXml {

namespace {

const QChar LF = QLatin1Char('\n');
// Path/file access error, as the runtime numbered it.
constexpr int ErroreAccessoFile = 75;

} // namespace

QString ApriTagRubrica(const QString &tag)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + LF;
}

QString ChiudiTagRubrica(const QString &tag)
{
    return QStringLiteral("</") + tag + QLatin1Char('>') + LF;
}

// Only the value passes through NormalizzaTestoXml; the tag is inserted as it stands and must be a
// valid XML name. Taking a QVariant lets numbers and texts share this helper.
QString ElementoRubrica(const QString &tag, const QVariant &valore)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + tqGestioneStringheXML::NormalizzaTestoXml(valore.toString()) +
           QStringLiteral("</") + tag + QLatin1Char('>') + LF;
}

void ScriviContattiRubrica(QString &testo, const QList<ContattoTelefonico> &contatti)
{
    qint32 numero = 1;
    for (const ContattoTelefonico &c : contatti) {
        testo += ApriTagRubrica(QStringLiteral("Contact"));
        // The running number goes into LastName and the customer's name into FirstName. Numbers
        // follow the list's order from 1, so a customer with two phones takes two numbers, one for
        // each entry.
        testo += ElementoRubrica(QStringLiteral("LastName"), numero);
        testo += ElementoRubrica(QStringLiteral("FirstName"), c.ragioneSociale);
        testo += ApriTagRubrica(QStringLiteral("Phone"));
        testo += ElementoRubrica(QStringLiteral("phonenumber"), c.telefono);
        testo += ElementoRubrica(QStringLiteral("accountindex"), QStringLiteral("1"));
        testo += ElementoRubrica(QStringLiteral("downloaded"), QStringLiteral("0"));
        testo += ChiudiTagRubrica(QStringLiteral("Phone"));
        testo += ChiudiTagRubrica(QStringLiteral("Contact"));
        ++numero;
    }
}

QByteArray ContenutoRubrica(const QList<ContattoTelefonico> &contatti)
{
    QString testo = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + LF;
    testo += ApriTagRubrica(QStringLiteral("AddressBook"));
    ScriviContattiRubrica(testo, contatti);
    testo += ChiudiTagRubrica(QStringLiteral("AddressBook"));
    // Written as one line of text: the line's end follows.
    testo += QStringLiteral("\r\n");
    // The encoding must agree with the one declared in the first line.
    return testo.toUtf8();
}

// Relies on Percorso ending with a separator, as the name is simply appended.
QString PercorsoFile()
{
    return tg::Percorso(tg::PercorsoArchivi) + NomeFile;
}

void Scrivi(const QString &percorso, const QByteArray &contenuto)
{
    QString motivo;
    // Turns a false result into an Errore whose description is the reason filled in by the call.
    if (!FileCondivisi::Scrivi(percorso, contenuto, FileCondivisi::ModoEsistente, &motivo))
        throw Errore(ErroreAccessoFile, motivo, QStringLiteral("EsportazioneRubricaXml"));
}

} // namespace EsportazioneRubricaXml
