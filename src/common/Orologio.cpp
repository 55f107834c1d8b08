#include "common/Orologio.h"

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

void Imposta(std::function<QDateTime()> f)
{
    fonte() = std::move(f);
}

} // namespace Orologio
