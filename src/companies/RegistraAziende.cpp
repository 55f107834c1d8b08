/*
 * Connects the company windows and the restore command to the shell, which reaches them through
 * the registration function and the service table.
 */
#include "companies/RegistraAziende.h"

#include "companies/ComandiCopie.h"
#include "companies/frmApri.h"
#include "companies/frmCopiaArchiviTq.h"
#include "companies/frmDatiGeneraliAzienda.h"
#include "companies/frmDatiStudio.h"
#include "companies/frmElimina.h"
#include "companies/frmNuovo.h"
#include "companies/frmSalvaConNome.h"
#include "companies/frmWizard.h"
#include "shell/ServiziShell.h"

void RegistraAziende(const RegistrazioneFinestra &registra)
{
    // Each call pairs a window class with its name as text; the compiler does not check that the
    // two agree, so a renamed class needs both changed.
    RegistraFinestra<frmApri>(registra, QStringLiteral("frmApri"));
    RegistraFinestra<frmNuovo>(registra, QStringLiteral("frmNuovo"));
    RegistraFinestra<frmSalvaConNome>(registra, QStringLiteral("frmSalvaConNome"));
    RegistraFinestra<frmElimina>(registra, QStringLiteral("frmElimina"));
    RegistraFinestra<frmWizard>(registra, QStringLiteral("frmWizard"));
    RegistraFinestra<frmCopiaArchiviTq>(registra, QStringLiteral("frmCopiaArchiviTq"));
    RegistraFinestra<frmDatiGeneraliAzienda>(registra, QStringLiteral("frmDatiGeneraliAzienda"));
    RegistraFinestra<frmDatiStudio>(registra, QStringLiteral("frmDatiStudio"));
    // Stores a plain function pointer, so the service needs no window to exist when it is run.
    MainModulo::Servizi().RipristinaCopiaSicurezza = ComandiCopie::RipristinaCopiaSicurezza;
}
