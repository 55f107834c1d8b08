#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

// The measures of the minimised-windows bar, in twips: the tile and its
// parts, where the tiles go on the main window, and the tile's title cut to
// its label. Pure computations: the widgets convert the results to pixels.
namespace DisposizioneIcone {

// The tile (ctlMinimize): always this size.
inline constexpr int LarghezzaIcona = 2400;
inline constexpr int AltezzaIcona = 465;
// Its parts, from the tile's top left corner.
inline constexpr QRect Titolo{120, 120, 1500, 210};
inline constexpr QRect Ripristina{1680, 95, 285, 285};
inline constexpr QRect Chiudi{2030, 95, 285, 285};

// The top left corners of n tiles, in their order: from the left edge along
// the bottom of the main window's inner area, just above its status bar
// (baseline: inner height less the status bar), each next to the one before;
// when the next tile would pass the inner width, a new row starts above.
std::vector<QPoint> Disponi(int n, int larghezzaInterna, int altezzaInterna, int altezzaBarraStato,
                            int larghezzaIcona = LarghezzaIcona, int altezzaIcona = AltezzaIcona);

// The title the tile shows: when the title followed by "…" is wider than the
// label, characters are dropped from its end until the rest followed by "…"
// is narrower, and "…" is appended; otherwise the title as it is.
// larghezzaTesto gives the width of a text in the tile's font, in twips.
QString TitoloIcona(const QString &titolo, int larghezzaEtichetta,
                    const std::function<int(const QString &)> &larghezzaTesto);

} // namespace DisposizioneIcone
