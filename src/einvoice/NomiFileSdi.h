#pragma once

#include <QString>

// Tests on the names of the files exchanged with the exchange system (SdI):
// a notification name and a purchase order of the order-routing node (NSO).
// Plain functions without state; the e-invoice register and the reception of
// packages call them as the outside-file viewer does.
namespace NomiFileSdi {

// The message of a name that is no notification name.
inline const QString NomeNonConforme = QStringLiteral("Nome file non conforme alle specifiche tecniche");

// "" when cNomeFile has the form of a notification name: the two characters
// after its second "_" (fewer where the name ends sooner) are found in
// " RC NS MC NE MT EC SE DT AT "; otherwise NomeNonConforme, also when the name
// holds fewer than two "_". The "_" are counted in the text as given: callers
// hand the file's name, never its path, since a folder holding "_" would
// count.
QString VerificaNomeNotifica(const QString &cNomeFile);

// True when the name of cFile (a path; its folders do not count) holds "_OZ_"
// and the document read from it holds "EndpointID>": an NSO purchase order.
// The file is read only when its name holds "_OZ_".
bool FileOrdineNSO(const QString &cFile);

} // namespace NomiFileSdi
