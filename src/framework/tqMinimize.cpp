#include "framework/tqMinimize.h"

namespace tqMinimize {

namespace {
qint32 g_visualizza = 0;
quint8 g_posizione = 0;
qint32 g_record = 0;
} // namespace

qint32 RipristinoVisualizza()
{
    return g_visualizza;
}

quint8 RipristinoPosizione()
{
    return g_posizione;
}

qint32 RipristinoRecord()
{
    return g_record;
}

void ImpostaRipristino(qint32 visualizza, quint8 posizione, qint32 record)
{
    g_visualizza = visualizza;
    g_posizione = posizione;
    g_record = record;
}

void AzzeraRipristino()
{
    ImpostaRipristino(0, 0, 0);
}

} // namespace tqMinimize
