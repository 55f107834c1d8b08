#include "framework/tqAmbienteFrame.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace tqAmbiente {

namespace {
tqAmbienteFrame *g_ambiente = nullptr;
Apertura g_apertura;
} // namespace

tqAmbienteFrame *Registra(tqAmbienteFrame *ambiente)
{
    tqAmbienteFrame *precedente = g_ambiente;
    g_ambiente = ambiente;
    return precedente;
}

tqAmbienteFrame *Corrente()
{
    return g_ambiente;
}

Apertura ImpostaApertura(Apertura apertura)
{
    Apertura precedente = std::move(g_apertura);
    g_apertura = std::move(apertura);
    return precedente;
}

void ApriIndirizzo(const QString &indirizzo)
{
    if (g_apertura) {
        g_apertura(indirizzo);
        return;
    }
    const QString t = indirizzo.trimmed();
    const QUrl url = QFileInfo::exists(t) ? QUrl::fromLocalFile(t) : QUrl::fromUserInput(t);
    QDesktopServices::openUrl(url);
}

} // namespace tqAmbiente
