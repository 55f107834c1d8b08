/*
 * Hands the three window classes of the folder to RegistraFinestra through one registration
 * object, each under a text key equal to its class name.
 */
#include "subscriptions/RegistraAbbonamenti.h"

#include "framework/RegistraFinestra.h"
#include "subscriptions/frmAbbonamenti.h"
#include "subscriptions/frmGeneraCanone.h"
#include "subscriptions/frmImportiDaFatturare.h"

void RegistraAbbonamenti(const RegistrazioneFinestra &registra)
{
    RegistraFinestra<frmGeneraCanone>(registra, QStringLiteral("frmGeneraCanone"));
    RegistraFinestra<frmAbbonamenti>(registra, QStringLiteral("frmAbbonamenti"));
    RegistraFinestra<frmImportiDaFatturare>(registra, QStringLiteral("frmImportiDaFatturare"));
}
