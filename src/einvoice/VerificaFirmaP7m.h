#pragma once

#include "einvoice/LetturaDocumento.h"

#include <QString>

// The check of a signed .p7m file (DER or Base64 text) chosen by the user:
// its content is extracted into the private temporary folder when it matches
// its signature, the signer is named, and the signer's certificate chain is
// checked against the certification authorities of the CA-bundle setting.
// Nothing is written beside the chosen file; no work file stays.
namespace VerificaFirmaP7m {

enum class Verdetto {
    Verificata,    // content intact, signer issued by an authority of the CA bundle
    NonVerificata, // content intact, signer not checked (no CA bundle) or unknown to the bundle
    NonValida,     // the content does not match its signature: nothing is kept
    Illeggibile,   // not a signed file, or it cannot be read
};

struct Risultato
{
    Verdetto verdetto = Verdetto::Illeggibile;
    QString firmatario; // the signer's common name (else its whole subject)
    QString documento;  // the extracted document (Verificata and NonVerificata)
    QString motivo;     // why it is not verified, not valid or not read
};

Risultato Verifica(const QString &cPercorso);

// The verdict in words, for the user: for a signature that is not valid or
// cannot be checked, MessaggioFirmaNonValida first, then why.
QString Descrizione(const Risultato &r);

// The words with which every window tells the user, before it shows or takes
// anything from the file, that a signed file's signature is missing or not valid.
inline const QString MessaggioFirmaNonValida = QStringLiteral("La firma del file non è valida o non è verificabile");

// Whether the reading of a file must be told with MessaggioFirmaNonValida: a
// .p7m whose content does not match its signature, or whose signature could
// not be checked at all (the reading then took the file as it stands). A
// signature whose content matches is valid here, whether or not its signer
// leads to a recognised authority; a plain file has nothing to tell.
bool FirmaDaSegnalare(LetturaDocumento::EsitoFirma esito);

} // namespace VerificaFirmaP7m
