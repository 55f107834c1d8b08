/*
 * Calls the RegistraFinestra template once for each of five customer windows, passing on the
 * received function and a name equal to the class name; a further window needs its header and a
 * call here.
 */
#include "customers/RegistraClienti.h"

#include "customers/frmContatti.h"
#include "customers/frmGruppi.h"
#include "customers/frmGruppiF4.h"
#include "customers/frmRubrica.h"
#include "customers/frmRubricaTelefonica.h"
#include "framework/RegistraFinestra.h"

void RegistraClienti(const RegistrazioneFinestra &registra)
{
    RegistraFinestra<frmContatti>(registra, QStringLiteral("frmContatti"));
    RegistraFinestra<frmGruppi>(registra, QStringLiteral("frmGruppi"));
    RegistraFinestra<frmGruppiF4>(registra, QStringLiteral("frmGruppiF4"));
    RegistraFinestra<frmRubrica>(registra, QStringLiteral("frmRubrica"));
    RegistraFinestra<frmRubricaTelefonica>(registra, QStringLiteral("frmRubricaTelefonica"));
}
