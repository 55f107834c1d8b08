/*
 * Places the desktop pictures and the company label by plain arithmetic on the inner size, keeping
 * each picture at the size it was given.
 */
#include "shell/DisposizioneDesktop.h"

DisposizioneDesktop CalcolaDisposizioneDesktop(int larghezzaInterna, int altezzaInterna, int H, QSize imgDesktop,
                                               QSize imgDesktop2, int altezzaSpazioInfo, QSize LogoDesktop)
{
    DisposizioneDesktop d;
    d.imgDesktop = QRect(0, altezzaInterna - imgDesktop.height() - H / 2, imgDesktop.width(), imgDesktop.height());
    d.imgDesktop2 = QRect(larghezzaInterna - imgDesktop2.width() - 10, altezzaInterna - imgDesktop2.height() - H,
                          imgDesktop2.width(), imgDesktop2.height());
    d.etcSpazioInfo = QRect(900, 1300, larghezzaInterna - 1000, altezzaSpazioInfo);
    // Centred, then raised by the whole band height: inside 10000 x 8000 with H 600, a 2000 x 1000
    // picture goes to left 4000, top 3500 - 600 = 2900.
    d.LogoDesktop = QRect((larghezzaInterna - LogoDesktop.width()) / 2, (altezzaInterna - LogoDesktop.height()) / 2 - H,
                          LogoDesktop.width(), LogoDesktop.height());
    return d;
}
