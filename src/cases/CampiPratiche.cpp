/*
 * Sets up two lookup fields, each checking its value with a query and showing the text found in a
 * label.
 */
#include "cases/CampiPratiche.h"

#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/cDato.h"
#include "shell/Avvio.h"

namespace CampiPratiche {

void VerificaPratica(cDato &dato, QLabel *oggetto)
{
    dato.Direttiva(DirettiveCampo::VerificaCodice(mDittaInLinea::ConnessioneAzienda,
                                                  QStringLiteral("SELECT Oggetto FROM Pratiche WHERE Id=@VALORE"),
                                                  oggetto, QStringLiteral("Oggetto")));
}

void VerificaAzienda(cDato &dato, QLabel *descrizione)
{
    // The placeholder is quoted because company codes are text, unlike case Ids, and the query
    // runs on the catalogue's connection.
    dato.Direttiva(DirettiveCampo::VerificaCodice(
        MainModulo::ConnessioneCatalogo, QStringLiteral("SELECT Descrizione FROM ElencoAziende WHERE Codice='@VALORE'"),
        descrizione, QStringLiteral("Descrizione")));
}

} // namespace CampiPratiche
