#include "einvoice/NomiFileSdi.h"

#include "einvoice/DocumentiEsterni.h"
#include "einvoice/LetturaDocumento.h"

namespace NomiFileSdi {

QString VerificaNomeNotifica(const QString &cNomeFile)
{
    const qsizetype p1 = cNomeFile.indexOf(QLatin1Char('_'));
    if (p1 < 0)
        return NomeNonConforme;
    const qsizetype p2 = cNomeFile.indexOf(QLatin1Char('_'), p1 + 1);
    if (p2 < 0)
        return NomeNonConforme;
    // Searched as a piece of the list, blanks included, as the register always did.
    const QString tipo = cNomeFile.mid(p2 + 1, 2);
    if (QStringLiteral(" RC NS MC NE MT EC SE DT AT ").contains(tipo))
        return QString();
    return NomeNonConforme;
}

bool FileOrdineNSO(const QString &cFile)
{
    // The file's own name: a folder holding "_OZ_" makes no order of what it holds.
    if (!LetturaDocumento::NomeFileDaPercorso(cFile).contains(QLatin1String("_OZ_")))
        return false;
    return DocumentiEsterni::LeggiDocumento(cFile).contains(QLatin1String("EndpointID>"));
}

} // namespace NomiFileSdi
