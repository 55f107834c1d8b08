/*
 * Turns whole numbers into text of matching width for either sign.
 */
#include "printing/TestiStampa.h"

namespace TestiStampa {

QString ConSegno(qint64 n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

} // namespace TestiStampa
