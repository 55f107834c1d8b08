#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

// The program's clock. Every rule that depends on the time of day or on today
// asks here, so that tests can set the time.
namespace Orologio {

QDateTime Adesso();
QDate Oggi();
// Replaces the clock; an empty function restores the system clock.
void Imposta(std::function<QDateTime()> fonte);

} // namespace Orologio
