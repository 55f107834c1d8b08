#include "sdi/SchemaFE.h"

#include "einvoice/ControlloSchema.h"

namespace mFatturaElettronica {

// A generated document is parsed by the safe parse (no DTD, no entity, no
// network) and its tree validated against the FatturaPA 1.2.2 schema of the
// program folder, which the schema check compiles once per run and keeps
// with its validation context: its faults are named as always. A sound
// document of another kind (an SdI notification) is no invoice: it is
// refused too.
QStringList DifettiSchema(const QByteArray &dati)
{
    QList<XmlSicuro::Difetto> lettura;
    const XmlSicuro::Documento doc = XmlSicuro::Analizza(dati, lettura);
    return DifettiSchema(doc.get(), lettura);
}

QStringList DifettiSchema(_xmlDoc *doc, const QList<XmlSicuro::Difetto> &difettiLettura)
{
    if (doc == nullptr)
        return difettiLettura.isEmpty() ? QStringList{QStringLiteral("il documento non è XML ben formato")}
                                        : XmlSicuro::Testi(difettiLettura);
    ControlloSchema::TipoDocumento tipo = ControlloSchema::TipoDocumento::Sconosciuto;
    const QList<XmlSicuro::Difetto> difetti = ControlloSchema::ControllaDocumento(doc, &tipo);
    if (!difetti.isEmpty())
        return XmlSicuro::Testi(difetti);
    if (tipo != ControlloSchema::TipoDocumento::Fattura)
        return {QStringLiteral("il documento non è una fattura elettronica FatturaPA 1.2")};
    return {};
}

} // namespace mFatturaElettronica
