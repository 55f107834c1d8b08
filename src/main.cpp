/*
 * Starts the program: it sets up the allocator, then passes the command line and an ordered list
 * of registration functions to MainModulo::Main, whose result becomes the exit code. The functions
 * are handed over, not called here, so their order in the list is all that this code decides about
 * them.
 */
#include "archiving/RegistraArchiviazione.h"
#include "cases/RegistraPratiche.h"
#include "collections/RegistraIncassi.h"
#include "common/Allocatore.h"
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
#include "shell/Avvio.h"
#include "subscriptions/RegistraAbbonamenti.h"

int main(int argc, char *argv[])
{
    // Comes first so that it is in force before MainModulo::Main allocates anything.
    Allocatore::Imposta();
    // The business folders, in building order.
    return MainModulo::Main(argc, argv,
                            {RegistraAziende, RegistraPrestazioni, RegistraClienti, RegistraFatturaElettronica,
                             RegistraFatturazione, RegistraStampa, RegistraSdi, RegistraAbbonamenti, RegistraIncassi,
                             RegistraHubSdi, RegistraPosta, RegistraPostel, RegistraPratiche, RegistraScambioDati,
                             RegistraArchiviazione});
}
