/*
 * Hands a field its lookup directive: the connection, the query, the label and the name of the
 * column read. Nothing is queried here. The town lookup uses the company connection; the document
 * lookup takes its connection from the caller.
 */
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

void VerificaDocumentoStandard(cDato &dato, const QString &connessione, QLabel *titolo)
{
    dato.Direttiva(DirettiveCampo::VerificaCodice(
        connessione, QStringLiteral("SELECT NomeFile FROM CatalogoDocumenti WHERE NumeroOrdine=@VALORE"), titolo,
        QStringLiteral("NomeFile")));
}

} // namespace CampiPosta
