#include "services/RegistraPrestazioni.h"

#include "services/frmSigleIva.h"

namespace {

template <class F> QWidget *nuova(QWidget *proprietario)
{
    return new F(proprietario);
}

} // namespace

void RegistraPrestazioni(const RegistrazioneFinestra &registra)
{
    registra(QStringLiteral("frmSigleIva"), &nuova<frmSigleIva>);
    frmSigleIva::RegistraServizio();
}
