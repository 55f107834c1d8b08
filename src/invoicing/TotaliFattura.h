#pragma once

#include "common/Currency.h"
#include "invoicing/DocumentoFattura.h"
#include "invoicing/StatoFattura.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

// Totals and VAT summary of the invoice editor and of the pro-forma card,
// without widgets: the window fills the VAT summary grid grdInput1 and its
// value labels from the amounts these functions return, and keeps the totals
// for the save. CalcolaTotali reads nothing: the VAT codes it needs come as
// values (LeggiSigleIva reads them on the company connection,
// mDittaInLinea::ConnessioneAzienda, and their exemption references on the
// code tables, dbTabelle). The two documents share one computation; where the
// pro-forma card differs (RegoleTotali) is a setting of it.
namespace TotaliFattura {

// The document kind whose stored VAT detail CaricaDettaglioIva reads.
enum class TipoDocumento {
    Fattura, // FattureEmesseDettaglioIva by IDFatturaEmessa
    ProForma // FattureProFormaDettaglioIva by IDFatturaProForma
};

// What a kind of document does otherwise in its totals and their labels.
// The defaults are the invoice editor's.
struct RegoleTotali
{
    TipoDocumento tipo = TipoDocumento::Fattura;
    // A line takes no part in the summary and the totals when its rate text
    // is empty (the editor) / when its amount is 0 (the pro-forma).
    bool lSaltaAliquotaVuota = true;
    bool lSaltaImportoZero = false;
    // Column 2 of a summary row ends with the exemption description of its
    // code (the editor); the pro-forma shows the treatment text alone.
    bool lDescrizioneEsenzione = true;
    // The stored treatment text (Assoggettamento) keeps this many characters
    // of column 2; 0 keeps it whole.
    int nLunghezzaAssoggettamento = 0;
    // The other-withholding labels: caption and amount of card 0 and card 1.
    int nAltraDidascalia0 = 69;
    int nAltraImporto0 = 68;
    int nAltraDidascalia1 = 70;
    int nAltraImporto1 = 71;
    // A stored document shows the card-1 pair by the amount of card 0 (the
    // pro-forma), not by its own (the editor).
    bool lAltraDaImporto0 = false;
    // Summary widths: the editor's column 2 takes what the others leave
    // (70, rest, 100, 100, 100); the pro-forma's column 5 does (50, 180, 100,
    // 100, rest).
    bool lResiduoUltimaColonna = false;

    static RegoleTotali Fattura();
    static RegoleTotali ProForma();
};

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

// The rates and codes of the document a computation applies (the editor
// keeps them in StatoFattura, the pro-forma card in its working values).
struct AliquoteTotali
{
    Currency nAlqCassa1; // contribution rates
    Currency nAlqCassa2;
    Currency nAlqRitenuta;      // withholding rate in effect
    Currency nAlqAltraRitenuta; // other-withholding rate
    QString cSiglaIvaCassa1;    // VAT codes of the contributions
    QString cSiglaIvaCassa2;
    QString cSiglaIvaEsenzione; // the customer's exemption code for the document's year; "" none

    static AliquoteTotali DaStato(const StatoFattura &stato);
};

// The working values of a pro-forma of the customer (Rubrica.Codice; 0
// none) dated dData, from the company in line and the customer's row:
// contribution rates and codes (trimmed, "22" when empty), the other-
// withholding rate, the exemption code when Rubrica.AnnoEsenzione is the
// year of dData, and the withholding rate in effect. That rate starts from
// the company's AlqRA at every call (never from the previous customer's),
// becomes 0 for a private customer and then the customer's AlqRitAcconto
// when it is 0 and that is not. A customer that is not found leaves the
// company's rate and no exemption. A failed read throws Errore.
AliquoteTotali AliquoteProForma(qint32 nCodRubrica, const QDate &dData);

SigleIva LeggiSigleIva(const std::vector<RigaFattura> &righe, const AliquoteTotali &aliquote);

struct RisultatoTotali
{
    TotaliDocumento totali;  // nImponibile is "Prestazioni o servizi" (services + contributions)
    Currency nImponibileIva; // taxable total of the summary (other charges included)
    Currency nTotaleIva;     // VAT total of the summary
    Currency nScontoCassa;   // the cash discount
    // The summary grid, first to last; the totals row last, present only when
    // another row is.
    std::vector<RigaRiepilogoIva> righe;

    // Length the stored treatment text keeps (RegoleTotali); 0 whole.
    int nLunghezzaAssoggettamento = 0;

    // The rows the save stores: every row but the totals row.
    std::vector<RigaIvaFattura> RigheIva() const;
};

// The computation shared by the editor and the pro-forma card: the lines,
// the document's rates and codes, the cash discount, the contributions, the
// VAT codes and the rules of the kind of document.
RisultatoTotali CalcolaTotali(const std::vector<RigaFattura> &righe, const AliquoteTotali &aliquote,
                              Currency nScontoCassa, const DatiCasse &casse, const SigleIva &sigle,
                              const RegoleTotali &regole);

// The pro-forma card's computation in one call: its lines (the grid's rows
// without the blank entry row), its working rates (AliquoteProForma), the
// text of the cash-discount box (a text that is not a number counts as 0),
// the contributions of the company in line and the VAT codes read from it.
RisultatoTotali CalcolaTotaliProForma(const std::vector<RigaFattura> &righe, const AliquoteTotali &aliquote,
                                      const QString &cTestoScontoCassa);

// The value labels of both cards and their texts, as (index of etcLabel,
// text): every amount "#,##0.00 ", the amount to collect "#,##0.00"; the
// other withholding on the labels of the rules; the discount on etcLabel(74).
std::vector<std::pair<int, QString>> TestiTotali(const RisultatoTotali &totali, const RegoleTotali &regole);

// The captions the card sets when it is initialised, as (index of etcLabel,
// text): the short descriptions of the two funds and of the other
// withholding (an empty description too).
std::vector<std::pair<int, QString>> DidascalieTotali(const DatiCasse &casse, const QString &cDescrizioneAltraRitenuta,
                                                      const RegoleTotali &regole);

// The stored VAT detail of a document of the kind of the rules, shown as
// stored, then the totals row; the pro-forma's column 2 is the stored text
// alone. Empty when there is no row or the table cannot be read.
std::vector<RigaRiepilogoIva> CaricaDettaglioIva(qint32 nIdDocumento, const RegoleTotali &regole);

std::array<int, 5> LarghezzeColonneIva(int nLarghezzaGriglia, const RegoleTotali &regole);

// Visibility of the contribution and withholding labels for a new document
// (lNuovo: by the rates) or a stored one (by the amounts the card-0 labels
// show, through testoEtichetta), with the labels of the rules.
std::vector<std::pair<int, bool>> VisibilitaTotali(bool lNascondi, bool lNuovo, const AliquoteTotali &aliquote,
                                                   const std::function<QString(int)> &testoEtichetta,
                                                   const RegoleTotali &regole);

// The hide flag of a document being typed: the four rates are all 0.
bool AliquoteTutteZero(const AliquoteTotali &aliquote);
// The hide flag of a loaded document: the four rates (the withholding at the
// company's rate: for a pro-forma AliquoteProForma(0, date)) are all 0 and so
// are its stored contributions and withholdings.
bool NascondiTotaliMemorizzati(const AliquoteTotali &aliquote, const TotaliDocumento &memorizzati);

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
