/*
 * Places the totals labels of the two cards in a grid layout and fills the VAT summary grid. Each
 * card passes its own table of label numbers to Disponi, which creates the labels through the
 * caller's function and works out their cells. For the VAT grid, ColonneRiepilogoIva has to run
 * first: the sizing and filling functions return without doing anything while the columns are
 * missing. The column order set there is the one MostraRiepilogoIva writes by number.
 */
#include "invoicing/PannelliTotali.h"

#include "framework/GrigliaRighe.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <array>

namespace PannelliTotali {

namespace {

// A caption and its value label (-1: the discount box of card 0).
struct Totale
{
    int didascalia;
    const char *testo;
    int valore;
};

// Each entry takes two cells, caption then value, so colonna switches between 0 and 2 and the row
// advances when it returns to 0. Nine entries from row 4 fill rows 4 to 7 and leave the ninth
// alone on row 8; the result is 9.
int Disponi(QGridLayout *griglia, QWidget *scheda, int nRiga, const std::vector<Totale> &totali,
            QLineEdit *txtImportoScontoCassa, const CreaEtichetta &etichetta)
{
    int riga = nRiga;
    int colonna = 0;
    for (const Totale &t : totali) {
        griglia->addWidget(etichetta(scheda, t.didascalia, QString::fromUtf8(t.testo)), riga, colonna);
        if (t.valore >= 0) {
            QLabel *v = etichetta(scheda, t.valore, QString());
            v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            griglia->addWidget(v, riga, colonna + 1);
        } else if (txtImportoScontoCassa) {
            // The caller's existing box goes where a value label would be. Without a box the
            // caption stands alone and the cell stays empty.
            griglia->addWidget(txtImportoScontoCassa, riga, colonna + 1);
        }
        colonna = colonna == 0 ? 2 : 0;
        riga += colonna == 0 ? 1 : 0;
    }
    // After an odd number of entries the last row is half full and must still be counted as used.
    return colonna == 0 ? riga : riga + 1;
}

} // namespace

int TotaliScheda0(QGridLayout *griglia, QWidget *scheda, int nRiga, QLineEdit *txtImportoScontoCassa,
                  const TotaliFattura::RegoleTotali &regole, const CreaEtichetta &etichetta)
{
    // The list order is the reading order on the card, so moving an entry shifts all those after
    // it. The discount is eighth, which puts its box on row nRiga + 3, column 3.
    return Disponi(griglia, scheda, nRiga,
                   {{0, "Prestazioni o servizi", 1},
                    {4, "Iva", 2},
                    {19, "Altri addebiti", 18},
                    {20, "", 21},
                    {25, "", 24},
                    {22, "Ritenuta d'acconto", 23},
                    {regole.nAltraDidascalia0, "", regole.nAltraImporto0},
                    {73, "Importo Sconto Cassa", -1},
                    {5, "Totale da incassare", 3}},
                   txtImportoScontoCassa, etichetta);
}

int TotaliScheda1(QGridLayout *griglia, QWidget *scheda, int nRiga, const TotaliFattura::RegoleTotali &regole,
                  const CreaEtichetta &etichetta)
{
    // Same order as card 0, so each total sits in the same cell on both cards. No entry has a
    // value of -1 here, hence no box is passed.
    return Disponi(griglia, scheda, nRiga,
                   {{39, "Prestazioni o servizi", 38},
                    {36, "Iva", 37},
                    {32, "Altri addebiti", 33},
                    {31, "", 30},
                    {26, "", 27},
                    {29, "Ritenuta d'acconto", 28},
                    {regole.nAltraDidascalia1, "", regole.nAltraImporto1},
                    {75, "Importo Sconto Cassa", 74},
                    {34, "Totale da incassare", 35}},
                   nullptr, etichetta);
}

void ColonneRiepilogoIva(GrigliaRighe *grdInput1, const TotaliFattura::RegoleTotali &regole)
{
    struct Colonna
    {
        const char *chiave;
        const char *intestazione;
        int allineamento;
        bool visibile;
    };
    // The position in this table gives the column number, 1 to 6, used when cells are written. The
    // hidden column must stay last, because the widths are set for the first five only.
    static const Colonna colonne[] = {
        {"SiglaIva", "Sigla", GrigliaRighe::Centrato, true},
        {"Descrizione e Riferimento Normativo", "Assoggettamento", GrigliaRighe::Sinistra, true},
        {"Imponibile", "Imponibile", GrigliaRighe::Destra, true},
        {"Iva", "Iva", GrigliaRighe::Destra, true},
        {"CodiceRicavo", "Codice Ricavo", GrigliaRighe::Centrato, true},
        {"Aliquota", "Assoggettamento", GrigliaRighe::Sinistra, false},
    };
    grdInput1->Ridisegno(false);
    for (const Colonna &c : colonne)
        grdInput1->AggiungiColonna(QString::fromUtf8(c.chiave), QString::fromUtf8(c.intestazione), 0, c.visibile, 0,
                                   c.allineamento);
    grdInput1->Ridisegno(true);
    // Comes after the loop because the sizing needs at least five columns to exist.
    DimensionaRiepilogoIva(grdInput1, regole);
}

void DimensionaRiepilogoIva(GrigliaRighe *grdInput1, const TotaliFattura::RegoleTotali &regole)
{
    if (grdInput1->Colonne() < 5)
        return;
    // The array counts from 0 and the grid columns from 1, hence the c + 1 below. The larger width
    // wins: a rule of 60 with a heading of 75 gives 75, so the columns together may exceed the
    // available width.
    const std::array<int, 5> larghezze = TotaliFattura::LarghezzeColonneIva(grdInput1->LarghezzaDisponibile(), regole);
    // No heading cut.
    for (int c = 0; c < 5; ++c)
        grdInput1->LarghezzaColonna(c + 1, qMax(larghezze[size_t(c)], grdInput1->LarghezzaIntestazione(c + 1)));
}

void MostraRiepilogoIva(GrigliaRighe *grdInput1, const std::vector<TotaliFattura::RigaRiepilogoIva> &righe)
{
    if (grdInput1->Colonne() == 0)
        return;
    grdInput1->Ridisegno(false);
    // Going through zero rows drops the old ones, so bold type or a column 6 value from an earlier
    // fill cannot remain on a row that now has another role. An empty list leaves the grid without
    // rows.
    grdInput1->Righe(0);
    grdInput1->Righe(int(righe.size()));
    int r = 0;
    for (const TotaliFattura::RigaRiepilogoIva &riga : righe) {
        // Raised before use because grid rows count from 1: the first element goes to row 1.
        ++r;
        grdInput1->ImpostaCella(r, 1, riga.cSiglaIva, GrigliaRighe::Centrato);
        grdInput1->ImpostaCella(r, 2, riga.cDescrizione, GrigliaRighe::Sinistra | GrigliaRighe::ACapo);
        // The amount is passed beside its formatted text, so the cell holds the number as well as
        // what is displayed.
        grdInput1->ImpostaCella(r, 3, riga.cImponibile, GrigliaRighe::Destra, riga.nImponibile);
        grdInput1->ImpostaCella(r, 4, riga.cIva, GrigliaRighe::Destra, riga.nIva);
        grdInput1->ImpostaCella(r, 5, riga.cContoRicavo, GrigliaRighe::Centrato);
        // A totals row gets bold in columns 2 to 4 and nothing in column 6, since it has no single
        // rate; the other rows keep their rate there.
        if (riga.lTotali) {
            for (int c = 2; c <= 4; ++c)
                grdInput1->GrassettoCella(r, c, true);
        } else {
            grdInput1->ImpostaCella(r, 6, riga.cAssoggettamento, GrigliaRighe::Sinistra, riga.nAliquota);
        }
    }
    grdInput1->Ridisegno(true);
    // Left until all the texts are in, because the descriptions in column 2 wrap and the height
    // they need depends on the text and the column width.
    grdInput1->AdattaAltezzaRighe();
}

} // namespace PannelliTotali
