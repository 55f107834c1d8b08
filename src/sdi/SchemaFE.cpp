#include "sdi/SchemaFE.h"

#include "einvoice/ControlloSchema.h"
#include "einvoice/XmlSicuro.h"

namespace mFatturaElettronica {

// The document is parsed by the safe parse (no DTD, no entity, no network)
// and validated against the FatturaPA 1.2.2 schema of the program folder,
// which the schema check compiles once per run and keeps. A sound document of
// another kind (an SdI notification) is no invoice: it is refused too.
QStringList DifettiSchema(const QByteArray &dati)
{
    ControlloSchema::TipoDocumento tipo = ControlloSchema::TipoDocumento::Sconosciuto;
    const QList<XmlSicuro::Difetto> difetti = ControlloSchema::ControllaDati(dati, &tipo);
    if (!difetti.isEmpty())
        return XmlSicuro::Testi(difetti);
    if (tipo != ControlloSchema::TipoDocumento::Fattura)
        return {QStringLiteral("il documento non è una fattura elettronica FatturaPA 1.2")};
    return {};
}

} // namespace mFatturaElettronica
