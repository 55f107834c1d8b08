#include "einvoice/DocumentiEsterni.h"

#include "common/tqGestioneStringhe.h"
#include "database/ServiziAzienda.h"
#include "einvoice/LetturaXml.h"

#include <QFile>

namespace DocumentiEsterni {

QString LeggiDocumento(const QString &cPercorso)
{
    return ServiziAzienda::Xml().LeggiDocumentoXml(cPercorso, false);
}

Currency TotaleFattura(const QString &cXml, int nTipo)
{
    const QString tipo = LetturaXml::LeggiTagXml(cXml, QStringLiteral("TipoDocumento"));
    const bool semplificata =
        tipo == QLatin1String("TD07") || tipo == QLatin1String("TD08") || tipo == QLatin1String("TD09");
    const bool notaCredito = tipo == QLatin1String("TD04") || tipo == QLatin1String("TD08");
    const auto importo = [](const QString &blocco, const char *tag) {
        return tqGestioneStringhe::ConvertiImporto(LetturaXml::LeggiImportoXml(blocco, QLatin1String(tag)));
    };
    Currency totale;
    const QString elemento = semplificata ? QStringLiteral("DatiBeniServizi") : QStringLiteral("DatiRiepilogo");
    for (int n = 1;; ++n) {
        const QString b = LetturaXml::BloccoXml(cXml, elemento, n);
        if (b.isEmpty())
            break;
        if (semplificata) {
            if (nTipo == 0)
                totale += importo(b, "Importo");
            else if (nTipo == 1)
                totale += importo(b, "Importo") - importo(b, "Imposta");
            else if (nTipo == 2)
                totale += importo(b, "Imposta");
        } else {
            if (nTipo == 0)
                totale += importo(b, "ImponibileImporto") + importo(b, "Imposta");
            else if (nTipo == 1)
                totale += importo(b, "ImponibileImporto");
            else if (nTipo == 2)
                totale += importo(b, "Imposta");
        }
    }
    return notaCredito ? -totale : totale;
}

QString InserisciFoglioStile(const QString &cXml, const QString &cHref)
{
    QString t = cXml;
    for (qsizetype a = t.indexOf(QLatin1String("<?xml-stylesheet")); a >= 0;
         a = t.indexOf(QLatin1String("<?xml-stylesheet"))) {
        const qsizetype b = t.indexOf(QLatin1String("?>"), a);
        t.remove(a, b < 0 ? t.size() - a : b + 2 - a);
    }
    const QString istruzione =
        QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"") + cHref + QStringLiteral("\"?>\r\n");
    const qsizetype fine = t.indexOf(QLatin1String("?>"));
    if (fine >= 0)
        t.insert(fine + 2, istruzione);
    else
        t += istruzione;
    return t;
}

QString FoglioFattura()
{
    return QStringLiteral("FoglioStileAssoSoftware.xsl");
}

QString FoglioOrdine()
{
    return QStringLiteral("OrdineNSO.xsl");
}

QString PreparaVistaNotifica(const QString &cFile)
{
    return LeggiDocumento(cFile);
}

QStringList DifettiSchema(const QString &)
{
    return {};
}

void MostraDocumento(const QString &cPercorso)
{
    QFile::remove(cPercorso);
}

} // namespace DocumentiEsterni
