#pragma once

#include <QRect>
#include <QSize>

// Where the main window's desktop pictures and labels go when the window is
// resized. All measures in twips, in the window's inner area (the band
// container at its top included); H is the band container's height. The
// results follow the inner size without limits: in a small window a top or a
// left may become negative.
struct DisposizioneDesktop
{
    QRect imgDesktop;    // background picture, bottom left
    QRect imgDesktop2;   // product panel, bottom right
    QRect etcSpazioInfo; // the company in line
    QRect LogoDesktop;   // picture centred on the desktop
};

DisposizioneDesktop CalcolaDisposizioneDesktop(int larghezzaInterna, int altezzaInterna, int H, QSize imgDesktop,
                                               QSize imgDesktop2, int altezzaSpazioInfo, QSize LogoDesktop);
