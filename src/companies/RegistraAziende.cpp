#include "companies/RegistraAziende.h"

#include "companies/frmApri.h"
#include "companies/frmCopiaArchiviTq.h"
#include "companies/frmDatiGeneraliAzienda.h"
#include "companies/frmDatiStudio.h"
#include "companies/frmElimina.h"
#include "companies/frmNuovo.h"
#include "companies/frmSalvaConNome.h"
#include "companies/frmWizard.h"
#include "companies/mBackupRestore.h"
#include "shell/ServiziShell.h"

namespace {

template <class F> QWidget *nuova(QWidget *proprietario)
{
    return new F(proprietario);
}

} // namespace

void RegistraAziende(const RegistrazioneFinestra &registra)
{
    registra(QStringLiteral("frmApri"), &nuova<frmApri>);
    registra(QStringLiteral("frmNuovo"), &nuova<frmNuovo>);
    registra(QStringLiteral("frmSalvaConNome"), &nuova<frmSalvaConNome>);
    registra(QStringLiteral("frmElimina"), &nuova<frmElimina>);
    registra(QStringLiteral("frmWizard"), &nuova<frmWizard>);
    registra(QStringLiteral("frmCopiaArchiviTq"), &nuova<frmCopiaArchiviTq>);
    registra(QStringLiteral("frmDatiGeneraliAzienda"), &nuova<frmDatiGeneraliAzienda>);
    registra(QStringLiteral("frmDatiStudio"), &nuova<frmDatiStudio>);
    MainModulo::Servizi().RipristinaCopiaSicurezza = mBackupRestore::RipristinaCopiaSicurezza;
}
