#pragma once

#include "common/Currency.h"

#include <QString>

#include <vector>

// What the VAT summary, the payment data and the attachments of an e-invoice
// need, gathered with the record.
namespace mFatturaElettronica {

// One row of the invoice's VAT detail (FattureEmesseDettaglioIva): one
// DatiRiepilogo. The invoice computes the VAT of each row on its own (one row
// per VAT code and revenue account, one per contribution), so a block per
// row carries a tax that agrees with its taxable amount, as SdI checks it,
// while the file keeps the invoice's own amounts. Amounts as stored; the
// writer rounds.
struct RigaRiepilogo
{
    QString SiglaIva;               // the code as stored ("" when null)
    Currency AliquotaIva;           // the row's rate as stored (6.4 stays 6.4)
    QString Natura;                 // NuovaNatura of the code ("" when none or no such code)
    QString AswTipoEsenzione;       // its exemption code ("" without a nature)
    QString RiferimentoNormativo;   // "<description> #<code>#", "" when the code is not in ASWSigleIva
    Currency Imponibile;            // Imponibile
    Currency ImponibileElettronica; // ImponibileElettronica: what the lines and funds carry for the row
    Currency Imposta;               // Iva: the invoice's own VAT of the row
};

// One attachment of the e-invoice (a CatalogoAllegati row) with its file.
struct AllegatoFE
{
    QString NomeAttachment; // NomeFile followed by EstensioneFile
    QString Compressione;
    QString Formato;
    QString Descrizione;
    QString Percorso; // the file read: the customer's attachments folder + NomeAttachment
    // The name is a plain file name of that folder; one that would reach
    // elsewhere is never read (Motivo then holds the refusal).
    bool lNomeValido = true;
    bool lLeggibile = false;
    QString Motivo;    // why it could not be read ("" when it was)
    QByteArray Base64; // the file's bytes as Base64, one line ("" when not readable)
};

struct DatiRiepilogo
{
    // The rows, by code text, rate, then ID; none for an invoice without VAT detail.
    std::vector<RigaRiepilogo> Righe;
    // The customer's attachments folder ("" when the e-invoice has no attachment).
    QString CartellaAllegati;
    // The attachments in catalogue order (by ID).
    std::vector<AllegatoFE> Allegati;
};

} // namespace mFatturaElettronica
