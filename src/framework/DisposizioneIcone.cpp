/*
 * Places the tiles of the minimised windows row by row from the bottom up, and shortens a title to
 * fit its label, using only the numbers and the text-measuring function passed in.
 */
#include "framework/DisposizioneIcone.h"

namespace DisposizioneIcone {

std::vector<QPoint> Disponi(int n, int larghezzaInterna, int altezzaInterna, int altezzaBarraStato, int larghezzaIcona,
                            int altezzaIcona)
{
    std::vector<QPoint> posizioni;
    posizioni.reserve(size_t(qMax(0, n)));
    int base = altezzaInterna - altezzaBarraStato;
    int sinistra = 0;
    for (int i = 0; i < n; ++i) {
        posizioni.emplace_back(sinistra, base - altezzaIcona);
        sinistra += larghezzaIcona;
        // The check follows the placing, so a row holds at least one tile: in 5000 with tiles of
        // 2400, two fit (4800) and the third wraps.
        if (sinistra + larghezzaIcona > larghezzaInterna) {
            sinistra = 0;
            base -= altezzaIcona;
        }
    }
    return posizioni;
}

QString TitoloIcona(const QString &titolo, int larghezzaEtichetta,
                    const std::function<int(const QString &)> &larghezzaTesto)
{
    const QString puntini(QChar(0x2026));
    if (larghezzaTesto(titolo + puntini) <= larghezzaEtichetta)
        return titolo;
    QString t = titolo;
    do {
        // Cuts before measuring, since the whole title has just proved too wide; if nothing fits,
        // "…" alone remains.
        t.chop(1);
    } while (!t.isEmpty() && larghezzaTesto(t + puntini) >= larghezzaEtichetta);
    return t + puntini;
}

} // namespace DisposizioneIcone
