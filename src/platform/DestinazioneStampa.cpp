#include "platform/DestinazioneStampa.h"

namespace {
std::function<DestinazioneStampa(const QString &)> &risponditore()
{
    static std::function<DestinazioneStampa(const QString &)> r;
    return r;
}
} // namespace

DestinazioneStampa ChiediDestinazione(QWidget *, const QString &titolo)
{
    if (risponditore())
        return risponditore()(titolo);
    return DestinazioneStampa::Anteprima;
}

void ImpostaRisponditoreDestinazione(std::function<DestinazioneStampa(const QString &titolo)> r)
{
    risponditore() = std::move(r);
}
