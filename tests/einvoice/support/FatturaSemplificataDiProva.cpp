/*
 * Fills a fixed simplified-invoice template with a document type and a list of amounts. Testo()
 * first builds one block per amount, then puts the blocks into the body; seller, customer, date
 * and number are constants.
 */
#include "FatturaSemplificataDiProva.h"

#include <QList>

namespace FatturaSemplificataDiProva {

// The values are neither escaped nor checked, and no total is worked out from them. The
// declaration says UTF-8, so the caller must encode the text that way.
QString Testo(const QString &tipoDocumento, const QList<Importo> &importi)
{
    QString righe;
    // An amount {"122.00", "22.00"} gives Importo 122.00 with Imposta 22.00. An empty list leaves
    // the body with DatiGenerali alone.
    for (const Importo &i : importi)
        righe += QStringLiteral("<DatiBeniServizi><Descrizione>Assistenza tecnica</Descrizione>"
                                "<Importo>%1</Importo><DatiIVA><Imposta>%2</Imposta></DatiIVA>"
                                "</DatiBeniServizi>\n")
                     .arg(i.importo, i.imposta);
    // The two-argument arg() fills both places in one pass, so a "%1" inside the blocks wouldn't
    // be replaced by the document type.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<p:FatturaElettronicaSemplificata "
               "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.0\" versione=\"FSM10\">\n"
               "<FatturaElettronicaHeader>\n"
               "<DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567897</IdCodice>"
               "</IdTrasmittente><ProgressivoInvio>00007</ProgressivoInvio><FormatoTrasmissione>FSM10"
               "</FormatoTrasmissione><CodiceDestinatario>0000000</CodiceDestinatario></DatiTrasmissione>\n"
               "<CedentePrestatore><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01234567897</IdCodice></IdFiscaleIVA>"
               "<Denominazione>Studio Velmorasti S.r.l.</Denominazione><Sede><Indirizzo>Via Roma 1</Indirizzo>"
               "<CAP>47121</CAP><Comune>Forli</Comune><Provincia>FC</Provincia><Nazione>IT</Nazione></Sede>"
               "<RegimeFiscale>RF01</RegimeFiscale></CedentePrestatore>\n"
               "<CessionarioCommittente><IdentificativiFiscali><CodiceFiscale>RSSMRA80A01H199Z</CodiceFiscale>"
               "</IdentificativiFiscali><AltriDatiIdentificativi><Nome>Mario</Nome><Cognome>Rossi</Cognome>"
               "</AltriDatiIdentificativi></CessionarioCommittente>\n"
               "</FatturaElettronicaHeader>\n"
               "<FatturaElettronicaBody>\n"
               "<DatiGenerali><DatiGeneraliDocumento><TipoDocumento>%1</TipoDocumento><Divisa>EUR</Divisa>"
               "<Data>2026-03-31</Data><Numero>S-5</Numero></DatiGeneraliDocumento></DatiGenerali>\n"
               "%2"
               "</FatturaElettronicaBody>\n"
               "</p:FatturaElettronicaSemplificata>\n")
        .arg(tipoDocumento, righe);
}

} // namespace FatturaSemplificataDiProva
