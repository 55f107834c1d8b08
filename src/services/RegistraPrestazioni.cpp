#include "services/RegistraPrestazioni.h"

#include "services/frmRaggruppamentiStatistici.h"
#include "services/frmStatistiche.h"

namespace {

template <class F> QWidget *nuova(QWidget *proprietario)
{
    return new F(proprietario);
}

} // namespace

void RegistraPrestazioni(const RegistrazioneFinestra &registra)
{
    registra(QStringLiteral("frmRaggruppamentiStatistici"), &nuova<frmRaggruppamentiStatistici>);
    registra(QStringLiteral("frmStatistiche"), &nuova<frmStatistiche>);
}
