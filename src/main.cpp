#include "collections/RegistraIncassi.h"
#include "common/Allocatore.h"
#include "companies/RegistraAziende.h"
#include "customers/RegistraClienti.h"
#include "einvoice/RegistraFatturaElettronica.h"
#include "invoicing/RegistraFatturazione.h"
#include "printing/RegistraStampa.h"
#include "sdi/RegistraSdi.h"
#include "services/RegistraPrestazioni.h"
#include "shell/Avvio.h"
#include "subscriptions/RegistraAbbonamenti.h"

int main(int argc, char *argv[])
{
    Allocatore::Imposta();
    // The business folders, in building order.
    return MainModulo::Main(argc, argv,
                            {RegistraAziende, RegistraPrestazioni, RegistraClienti, RegistraFatturaElettronica,
                             RegistraFatturazione, RegistraStampa, RegistraSdi, RegistraAbbonamenti, RegistraIncassi});
}
