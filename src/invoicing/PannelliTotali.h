#pragma once

#include "invoicing/TotaliFattura.h"

#include <QString>

#include <functional>
#include <vector>

class GrigliaRighe;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The totals panes of the invoice editor and of the pro-forma card: the
// caption and value labels of card 0 (with the cash-discount box in its
// place) and of card 1 (the discount shown), two pairs a row, and the VAT
// summary grid filled from the computed or stored rows. The labels are the
// window's etcLabel, made through its own function; the other withholding
// takes the labels of the rules.
namespace PannelliTotali {

// Makes the window's caption etcLabel[n] on scheda with testo.
using CreaEtichetta = std::function<QLabel *(QWidget *scheda, int n, const QString &testo)>;

// Card 0's totals from row nRiga of griglia; returns the first row after them.
int TotaliScheda0(QGridLayout *griglia, QWidget *scheda, int nRiga, QLineEdit *txtImportoScontoCassa,
                  const TotaliFattura::RegoleTotali &regole, const CreaEtichetta &etichetta);
// Card 1's totals from row nRiga of griglia; returns the first row after them.
int TotaliScheda1(QGridLayout *griglia, QWidget *scheda, int nRiga, const TotaliFattura::RegoleTotali &regole,
                  const CreaEtichetta &etichetta);

// The VAT summary grid's columns: code, treatment, taxable amount, VAT,
// revenue account and, hidden, the treatment text with the rate as its
// value; widths as the rules lay them out.
void ColonneRiepilogoIva(GrigliaRighe *grdInput1, const TotaliFattura::RegoleTotali &regole);
// The widths laid out again for the grid's present width.
void DimensionaRiepilogoIva(GrigliaRighe *grdInput1, const TotaliFattura::RegoleTotali &regole);

// The VAT summary grid (grdInput1) rewritten with righe: code, treatment,
// taxable amount, VAT, revenue account and, hidden, the treatment text with
// the rate as its value; the totals row in bold.
void MostraRiepilogoIva(GrigliaRighe *grdInput1, const std::vector<TotaliFattura::RigaRiepilogoIva> &righe);

} // namespace PannelliTotali
