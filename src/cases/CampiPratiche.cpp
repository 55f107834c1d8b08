#include "cases/CampiPratiche.h"

#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/cDato.h"

namespace CampiPratiche {

void VerificaPratica(cDato &dato, QLabel *oggetto)
{
    dato.Direttiva(DirettiveCampo::VerificaCodice(mDittaInLinea::ConnessioneAzienda,
                                                  QStringLiteral("SELECT Oggetto FROM Pratiche WHERE Id=@VALORE"),
                                                  oggetto, QStringLiteral("Oggetto")));
}

} // namespace CampiPratiche
