/*
 * Gives the current time from a replaceable function, or from the system clock while none is set.
 */
#include "common/Orologio.h"

#include <QElapsedTimer>

namespace {
std::function<QDateTime()> &fonte()
{
    static std::function<QDateTime()> f;
    return f;
}
} // namespace

namespace Orologio {

QDateTime Adesso()
{
    return fonte() ? fonte()() : QDateTime::currentDateTime();
}

QDate Oggi()
{
    return Adesso().date();
}

qint64 Trascorsi()
{
    if (fonte())
        return fonte()().toMSecsSinceEpoch();
    // Starts on the first call that gets here, so only differences between results are meaningful.
    static const QElapsedTimer dallAvvio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return dallAvvio.elapsed();
}

void Imposta(std::function<QDateTime()> f)
{
    fonte() = std::move(f);
}

} // namespace Orologio
