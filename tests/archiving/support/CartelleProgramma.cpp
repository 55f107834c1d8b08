/*
 * Gathers the registration functions of the business folders into one list, so that the tests can
 * build the same program as main().
 */
#include "CartelleProgramma.h"

#include "archiving/RegistraArchiviazione.h"
#include "cases/RegistraPratiche.h"
#include "collections/RegistraIncassi.h"
#include "companies/RegistraAziende.h"
#include "customers/RegistraClienti.h"
#include "einvoice/RegistraFatturaElettronica.h"
#include "exchange/RegistraScambioDati.h"
#include "invoicing/RegistraFatturazione.h"
#include "mail/RegistraPosta.h"
#include "postel/RegistraPostel.h"
#include "printing/RegistraStampa.h"
#include "sdi/RegistraSdi.h"
#include "sdihub/RegistraHubSdi.h"
#include "services/RegistraPrestazioni.h"
#include "subscriptions/RegistraAbbonamenti.h"

std::vector<MainModulo::RegistrazioneCartella> CartelleProgramma()
{
    // The functions are handed on uncalled, and their order is the building order, so keep it when
    // adding one. A new business folder needs its include above and its entry here.
    return {RegistraAziende,      RegistraPrestazioni, RegistraClienti,      RegistraFatturaElettronica,
            RegistraFatturazione, RegistraStampa,      RegistraSdi,          RegistraAbbonamenti,
            RegistraIncassi,      RegistraHubSdi,      RegistraPosta,        RegistraPostel,
            RegistraPratiche,     RegistraScambioDati, RegistraArchiviazione};
}
