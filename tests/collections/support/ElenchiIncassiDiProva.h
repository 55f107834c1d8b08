#pragma once

// The company of the printed lists of collections (AziendaIncassi) with one
// set of customers, documents and collections that the three lists read,
// and the readers of what they print: the lines of a PDF page from the
// words' boxes (pdftotext -bbox) and the rows of the export worksheet.

#include "support/AziendaIncassi.h"
#include "support/ParolePdf.h"

#include <QString>
#include <QStringList>

class AziendaElenchi : public AziendaIncassi
{
public:
    // Suffixes "A", "B", "NC". Customers: Alfa srl (7; addresses Roma 06123
    // of TipoSede 0 and Milano of 1; invoicing blocked), Beta snc (12; no
    // address; a RubricaVarie row that does not block), Gamma spa (20;
    // Napoli, no phone), two "Delta srl" (30 and 31); code 99 is gone.
    // Documents of 2024 (number, date, customer, amounts; collections):
    //   1 A   05/01 Alfa  100+22 = 122, closed; 22/01 50 Bonifico BANCA1,
    //         22/01 30 Contanti, 15/03 42 Assegno
    //   2 A   10/01 Alfa  200+44 = 244; 22/01 100 C.C.P. CCP
    //   3 A   15/01 Beta  80 + 10 charges - 10 withholding = 80; 22/01 30 Altro
    //   1 NC  20/02 Alfa  credit note 50+11 = 61, closed; 20/02 -61 type 5
    //   7 A   01/03 Beta  20, closed; 10/03 20 Altro
    //   1 B   01/04 Gamma 300 (second numbering)
    //   4 A   02/04 Delta 30  100, closed; 05/04 100 Bonifico BANCA1
    //   5 A   03/04 Delta 31  100; 05/04 40 Bonifico BANCA1
    //   6 A   04/04 code 99   50; 05/04 20 Contanti
    //   1 A/TD16 30/06 Alfa self-invoice (series 6) 10, closed; 30/06 10 Bonifico BANCA1
    void elenchi() const;

    // An issued document with its amounts (taxable, VAT, other charges, withholding; the total from them).
    qint32 documentoCompleto(qint64 codice, qint32 numero, const QDate &data, int imponibile, int iva, int altri,
                             int ritenuta, int segno = 1, bool chiusa = false, int sezionale = 0) const;
};

namespace ElenchiDiProva {

// The lines of a page: its words grouped by baseline, left to right, joined
// by a blank. With vuote, an empty line under the page's first two lines (a
// gap of two lines where lines are one apart elsewhere) is an "".
QStringList Linee(const QList<ParolePdf::Parola> &parole, int pagina, bool vuote = false);
// The pages of the PDF's words.
int Pagine(const QList<ParolePdf::Parola> &parole);

// The export worksheet as "Type:value|..." rows; a missing file a row that says so.
QStringList Foglio(const QString &file);

// The PDF and the worksheet the print jobs wrote under the test seam.
QString Pdf();
QString FoglioScritto();

} // namespace ElenchiDiProva
