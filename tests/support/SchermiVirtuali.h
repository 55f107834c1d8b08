#pragma once

// The offscreen platform on screens of given sizes: call before the
// application is made. The screens lie side by side from the left, in the
// order given, the first the primary one; their free area is the whole
// screen. The file that describes them to the platform goes with the test.

#include <QList>
#include <QSize>

namespace SchermiVirtuali {

struct Schermo
{
    QSize dimensione;          // logical pixels
    double rapportoPixel = 1.; // device pixel ratio
};

void Imposta(const QList<Schermo> &schermi);

} // namespace SchermiVirtuali
