#pragma once

#include "common/Currency.h"
#include "invoicing/DocumentoFattura.h"
#include "invoicing/StatoFattura.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// Totals and VAT summary of the invoice editor, without widgets: the window
// fills the VAT summary grid grdInput1 and its value labels from the amounts
// these functions return, and keeps the totals for the save. CalcolaTotali
// reads nothing: the VAT codes it needs come as values (LeggiSigleIva reads
// them on the company connection, mDittaInLinea::ConnessioneAzienda, and
// their exemption references on the code tables, dbTabelle).
namespace TotaliFattura {

// One row of the VAT summary grid: the texts of its columns and, apart from
// them, the kept values (amounts are read back from these, never from the texts).
struct RigaRiepilogoIva
{
    QString cSiglaIva;        // column 1, trimmed code; empty on the totals row
    QString cDescrizione;     // column 2: treatment text + exemption description; "Totali"
    QString cImponibile;      // column 3 text: "#,##0.00 " ("#,##0.00" on the totals row)
    QString cIva;             // column 4 text: likewise
    QString cContoRicavo;     // column 5: revenue account; empty on contribution and totals rows
    QString cAssoggettamento; // column 6 (hidden): treatment text
    Currency nImponibile;     // kept value of column 3
    Currency nIva;            // kept value of column 4
    Currency nAliquota;       // kept value of column 6: VAT rate
    bool lTotali = false;     // the totals row: no kept values; columns 2-4 bold
    bool lContributo = false; // a contribution row

    // The row as the save stores it (not for the totals row).
    RigaIvaFattura RigaIva() const;
};

// What the company session tells about the two contributions.
struct DatiCasse
{
    bool lRitenutaSuCassa1 = false; // AssoggettamentoRA1
    bool lRitenutaSuCassa2 = false; // AssoggettamentoRA2
    QString cDescrizioneCassa1;     // TipoCassa.DescrizioneBreve; "" none
    QString cDescrizioneCassa2;
    // The values of the company in line.
    static DatiCasse DaAzienda();
};

// What the computation needs of a VAT code.
struct SiglaIva
{
    Currency nAliquota;            // its rate
    QString cDescrizioneEsenzione; // DescrizioneEsenzioneIva: " (...)" or ""
};
// VAT codes by trimmed code. A code the computation does not find counts at
// 22 % without exemption description, as the program takes an unknown code.
using SigleIva = std::map<QString, SiglaIva>;

// The codes a computation of these lines needs (each line's, the two
// contributions', the customer's exemption), read from the company's table
// of VAT codes and the code tables.
SigleIva LeggiSigleIva(const std::vector<RigaFattura> &righe, const StatoFattura &stato);

struct RisultatoTotali
{
    TotaliDocumento totali;  // nImponibile is "Prestazioni o servizi" (services + contributions)
    Currency nImponibileIva; // taxable total of the summary (other charges included)
    Currency nTotaleIva;     // VAT total of the summary
    Currency nScontoCassa;   // the cash discount
    // The summary grid, first to last; the totals row last, present only when
    // another row is.
    std::vector<RigaRiepilogoIva> righe;

    // The rows the save stores: every row but the totals row.
    std::vector<RigaIvaFattura> RigheIva() const;
};

// Recomputes the totals from the lines (the grid's rows, without its blank
// entry row), the rates of the document in stato (nAlqCassa1/2,
// nAlqRitenuta, nAlqAltraRitenuta, cSiglaIvaCassa1/2, cSiglaIvaEsenzione),
// the cash discount, the contributions and the VAT codes.
RisultatoTotali CalcolaTotali(const std::vector<RigaFattura> &righe, const StatoFattura &stato, Currency nScontoCassa,
                              const DatiCasse &casse, const SigleIva &sigle);

// The stored VAT detail of a document (FattureEmesseDettaglioIva by Id), shown
// as stored (nothing recomputed), followed by the totals row. Empty when
// there is no row or the table cannot be read.
std::vector<RigaRiepilogoIva> CaricaDettaglioIva(qint32 nIdFattura);

// Appends the totals row ("Totali", taxable and VAT totals "#,##0.00") when
// the summary has at least one row.
void AggiungiRigaTotali(std::vector<RigaRiepilogoIva> &righe, Currency nImponibile, Currency nIva);

// " (" + the description of the code's exemption reference + ")"; empty when
// the code has no reference or the reference is not among the code tables.
QString DescrizioneEsenzioneIva(const QString &cSiglaIva);

// Widths in pixels of the summary's columns 1-5 for a grid of the given width
// (column 2 takes what the others leave).
std::array<int, 5> LarghezzeColonneIva(int nLarghezzaGriglia);

// Visibility of the contribution and withholding labels, as (index of
// etcLabel, visible), caption and amount of both cards. A stored document
// (stato.lInserimento false) shows a contribution or the other withholding
// only when the amount its label shows is not 0: testoEtichetta gives the
// text of etcLabel(n).
std::vector<std::pair<int, bool>> VisibilitaTotali(bool lNascondi, const StatoFattura &stato,
                                                   const std::function<QString(int)> &testoEtichetta);

// True when the four rates of the document are all zero (the callers then
// hide every contribution and withholding label).
bool AliquoteTutteZero(const StatoFattura &stato);

} // namespace TotaliFattura
