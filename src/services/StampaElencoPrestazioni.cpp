#include "services/StampaElencoPrestazioni.h"

#include "shell/ServiziShell.h"

void StampaElencoPrestazioni(QWidget *finestra, const IntervalloPrestazioni &intervallo)
{
    (void)finestra;
    (void)intervallo;
    MainModulo::MessaggioNonDisponibile(QStringLiteral("Elenco Prestazioni"));
}
