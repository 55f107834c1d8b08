#include "mail/CampiPosta.h"

#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/cDato.h"

namespace CampiPosta {

void VerificaComuneSedi(cDato &dato, QLabel *provincia)
{
    dato.Direttiva(DirettiveCampo::VerificaCodice(
        mDittaInLinea::ConnessioneAzienda, QStringLiteral("SELECT Provincia FROM RubricaSedi WHERE Comune=\"@VALORE\""),
        provincia, QStringLiteral("Provincia")));
}

} // namespace CampiPosta
