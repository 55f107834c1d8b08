#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// What the document layouts print, read once from the company database:
// the company's printed data, one document with its customer, address,
// notes, lines and VAT summary. The layouts work on these values only; the
// store (ArchivioStampaFatture) fills them.
namespace StampaDocumenti {

// The printed data of the company (its DatiStudio row). A footer line that
// is null in the database stays std::nullopt: it adds nothing to the footer,
// while an empty text still adds its line break.
struct AziendaStampa
{
    std::optional<QString> cPiede1, cPiede2, cPiede3, cPiede4;
    bool lEscludiStampaNumeroFattura = false;
    QString cIntestazioneColonna1; // "" when null
    QString cPrimaRigaInFattura;   // "" when null
    QString cCoda, cCoda2, cCoda3; // number suffixes
};

// One line of a document (a row of ImportiDaFatturare), in print order
// (OrdineRighe, then ID).
struct RigaStampa
{
    QString cRigaInFattura; // "" when null; may hold line breaks
    bool lRichiestaQuantita = false;
    Currency nQuantita;
    Currency nImportoUnitario;
    Currency nImporto;
    int nTipoAddebito = 0; // 1 other charge, any other value a service
    Currency nAliquotaIva;
};

// One row of the VAT summary (FattureEmesseDettaglioIva grouped by code),
// in ascending code order.
struct RigaIvaStampa
{
    QString cSiglaIva; // trimmed
    Currency nImponibile;
    Currency nImposta;
};

// The document's customer (Rubrica), when its code matches one.
struct ClienteStampa
{
    qint32 nId = 0;
    QString cRagioneSociale;
    QString cTitoloCortesia;
    QString cPartitaIva;
    QString cCodiceFiscale;
    bool lInserisciNote = false;
};

// The customer's first address (RubricaSedi, lowest TipoSede). A missing
// CAP, Comune or Provincia stays std::nullopt: the town line is then empty.
struct SedeStampa
{
    QString cIndirizzo;
    std::optional<QString> cCap, cComune, cProvincia;
};

// One issued document (FattureEmesse: invoice or credit note) or pro-forma
// (FattureProForma), with everything a layout prints of it. Amounts are as
// stored; a missing AltraRitenuta is 0.
struct DocumentoStampa
{
    qint32 nID = 0;
    bool lEmesso = true; // FattureEmesse; false: FattureProForma
    qint16 nSegno = 1;   // SegnoMovimento (issued); 1 for pro-formas
    int nSezionale = 0;  // null counts as 0
    qint64 nCodRubrica = 0;
    qint64 nNumeroDocumento = 0;
    QDate dDataDocumento;

    Currency nImponibile, nIva, nTotaleAltriAddebiti, nCassa1, nCassa2, nRitenutaAcconto, nAltraRitenuta,
        nImportoScontoCassa, nImporto;

    // Issued documents: an e-invoice record of the document (on the absolute
    // value of IDFatturaEmessa) with EsigibilitaIva 2. Always false for
    // pro-formas and in the batch (which does not look it up).
    bool lSplitPayment = false;

    std::optional<ClienteStampa> cliente; // none: the customer code matches no customer
    std::optional<SedeStampa> sede;       // none: the customer has no address row
    std::optional<QString> cNote;         // the first notes row, read only when lInserisciNote
    std::vector<RigaStampa> righe;
    std::vector<RigaIvaStampa> iva; // issued documents only; every row (the layouts show six)
};

} // namespace StampaDocumenti
