#include "customers/RegistraClienti.h"

#include "customers/frmGruppi.h"
#include "customers/frmGruppiF4.h"
#include "customers/frmRubrica.h"

namespace {

template <class F> QWidget *nuova(QWidget *proprietario)
{
    return new F(proprietario);
}

} // namespace

void RegistraClienti(const RegistrazioneFinestra &registra)
{
    registra(QStringLiteral("frmGruppi"), &nuova<frmGruppi>);
    registra(QStringLiteral("frmGruppiF4"), &nuova<frmGruppiF4>);
    registra(QStringLiteral("frmRubrica"), &nuova<frmRubrica>);
}
