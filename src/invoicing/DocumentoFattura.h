#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QString>

#include <vector>

// One line of a document: one row of the charge queue ImportiDaFatturare,
// with the columns the line grid carries (numbers are the grid's columns).
struct RigaFattura
{
    QString cDescrizione;             // 1  RigaInFattura
    Currency nImporto;                // 2  Importo
    Currency nAliquotaIva;            // 3  AliquotaIva
    qint32 nIdImportoDaFatturare = 0; // 4 ImportiDaFatturare.ID; 0 a line not stored yet
    bool lRichiestaQuantita = false;  // 5
    double nQuantita = 0;             // 6  Quantita
    Currency nImportoUnitario;        // 7
    quint8 nTipoAddebito = 0;         // 8  0 service, 1 other charge
    QString cSiglaPrestazione;        // 12 codSiglaPrestazione
    QString cSiglaIva;                // 13 codSiglaIva
    QString cContoRicavo;             // 14 codPianoDeiConti
    // Other management data of the line (its first AltriDatiGestionali row by ID).
    QString cTipoDato;           // 15
    QString cRiferimentoTesto;   // 16
    Currency nRiferimentoNumero; // 17
    QString cRiferimentoData;    // 18 "dd/mm/yyyy" or ""
    // Period of the charge, kept as read.
    QDate dInizioPeriodo;
    QDate dFinePeriodo;
    // A line that carries no amount: its columns 2 to 14 are shown empty (a
    // line of a received invoice kept only as management data, a remark).
    bool lSenzaImporto = false;
    // 3 The rate cell's text is empty: the line takes no part in the totals.
    bool lAliquotaVuota = false;
};

// One row of the VAT summary (FattureEmesseDettaglioIva).
struct RigaIvaFattura
{
    QString cSiglaIva;        // trimmed code
    QString cAssoggettamento; // VAT treatment text
    Currency nImponibile;
    Currency nIva;
    QString cContoRicavo;
    Currency nAliquota;
};

// The e-invoice header data of a document (its newest FattureElettroniche row).
struct DatiFatturaElettronicaDocumento
{
    QString cCausaleDocumento;
    bool lBolloAssolto = false;
    Currency nBolloImporto;
    QString cRiferimentoAmministrazione;
    qint32 nSAL = 0;
    QString cPagamentoCondizioni;
    QString cPagamentoModalita;
    QDate dPagamentoDataScadenza;
    QString cPagamentoUfficioPostale;
    QString cPagamentoIstituto;
    QString cPagamentoIBAN;
    QString cPagamentoBIC;
    quint8 nEsigibilitaIva = 0; // 0 immediate, 1 deferred, 2 split payment
};

// One supplementary reference (DatiSupplementari).
struct RiferimentoSupplementare
{
    quint8 nTipo = 0; // 0 order, 1 contract, 2 agreement, 3 receipt, 4 linked invoice
    qint32 nRiferimentoNumeroLinea = 0;
    QString cNumeroDocumento;
    QDate dData;
    QString cNumItem;
    QString cCodiceCommessaConvenzione;
    QString cCodiceCUP;
    QString cCodiceCIG;
};

// The totals of a document as the card shows and the save stores them.
struct TotaliDocumento
{
    Currency nImponibile; // "Prestazioni o servizi"
    Currency nIva;
    Currency nTotaleAltriAddebiti;
    Currency nCassa1;
    Currency nCassa2;
    Currency nImponibileCassa1;
    Currency nImponibileCassa2;
    Currency nRitenutaAcconto;
    Currency nAltraRitenuta;
    Currency nImporto; // "Totale da incassare"
};

// A document of the invoice editor: the FattureEmesse header and what hangs on it.
struct DocumentoFattura
{
    qint32 nID = 0; // FattureEmesse.ID; 0 not stored
    qint32 nCodRubrica = 0;
    qint32 nNumeroDocumento = 0;
    QDate dDataDocumento;
    quint8 nSezionale = 0;
    qint16 nSegnoMovimento = 1;
    Currency nImportoScontoCassa;
    QString cCodiceIncasso;
    bool lPartitaChiusa = false;
    TotaliDocumento totali;
    std::vector<RigaFattura> righe;
    std::vector<RigaIvaFattura> righeIva;
    DatiFatturaElettronicaDocumento datiFE;
    std::vector<RiferimentoSupplementare> riferimenti;
};
