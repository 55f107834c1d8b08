#include "companies/RegistraAziende.h"

#include "companies/frmApri.h"
#include "companies/frmDatiGeneraliAzienda.h"
#include "companies/frmDatiStudio.h"
#include "companies/frmElimina.h"
#include "companies/frmNuovo.h"
#include "companies/frmSalvaConNome.h"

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
    registra(QStringLiteral("frmDatiGeneraliAzienda"), &nuova<frmDatiGeneraliAzienda>);
    registra(QStringLiteral("frmDatiStudio"), &nuova<frmDatiStudio>);
}
