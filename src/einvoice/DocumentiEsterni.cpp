#include "einvoice/DocumentiEsterni.h"

#include "einvoice/ControlloSchema.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/RendiXml.h"
#include "einvoice/frmFEStampa.h"
#include "einvoice/tqFatturaXML.h"
#include "einvoice/tqVisteXML.h"

#include <QFile>

namespace DocumentiEsterni {

QString LeggiDocumento(const QString &cPercorso)
{
    return LetturaDocumento::LeggiDocumentoXml(cPercorso, false);
}

Currency TotaleFattura(const QString &cXml, int nTipo)
{
    return tqFatturaXML::TotaliFatturaXml(cXml, nTipo);
}

QString InserisciFoglioStile(const QString &cXml, const QString &cHref)
{
    return tqVisteXML::InserisciFoglioStile(cXml, cHref);
}

QString FoglioFattura()
{
    return RendiXml::IndirizzoFoglioAssoSoftware();
}

QString FoglioOrdine()
{
    return RendiXml::IndirizzoFoglioNSO();
}

QString PreparaVistaNotifica(const QString &cFile)
{
    return tqVisteXML::PreparaVistaNotifica(cFile);
}

QStringList DifettiSchema(const QString &cPercorso)
{
    // A signed file: the XML inside it.
    const QString xml = cPercorso.endsWith(QLatin1String(".p7m"), Qt::CaseInsensitive)
                            ? LetturaDocumento::EstraiP7m(cPercorso)
                            : cPercorso;
    QFile f(xml);
    if (f.open(QIODevice::ReadOnly)) {
        // A document the safe parse refuses outright (a DOCTYPE, entities) is
        // told by the renderer's page alone.
        const QByteArray inizio = f.read(64 * 1024);
        if (inizio.contains("<!DOCTYPE") || inizio.contains("<!ENTITY"))
            return {};
    }
    return XmlSicuro::Testi(ControlloSchema::ControllaFile(xml));
}

void MostraDocumento(const QString &cPercorso, const QString &cAvviso)
{
    // The viewer shows the file from its first row and deletes it when it
    // closes (it lies in the private temporary folder).
    frmFEStampa finestra;
    finestra.cNomeFileDaStampare = cPercorso;
    finestra.nMaxRiga = 0;
    finestra.cAvviso = cAvviso;
    finestra.exec();
}

} // namespace DocumentiEsterni
