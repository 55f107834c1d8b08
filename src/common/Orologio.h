#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

// The program's clock. Every rule that depends on the time of day or on today
// asks here, so that tests can set the time.
namespace Orologio {

QDateTime Adesso();
QDate Oggi();
// Milliseconds on a clock that only goes forward (the time of day set on the
// PC does not move it): what a wait measures. With a clock set by Imposta,
// that clock's time.
qint64 Trascorsi();
// Replaces the clock; an empty function restores the system clock.
void Imposta(std::function<QDateTime()> fonte);

} // namespace Orologio
