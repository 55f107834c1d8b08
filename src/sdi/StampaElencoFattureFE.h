#pragma once

#include "sdi/PagineElencoFattureFE.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

// The printed list of the issued or received e-invoices of a period
// (landscape, with its export table): one line per invoice with the
// taxable amount, the VAT, the total and the stamp duty read from its file,
// and the running totals in the page footer: each page shows the totals
// through its last line, the last page the grand totals.
namespace StampaElencoFattureFE {

struct Elenco
{
    bool emesse = true;
    QDate dal;
    QDate al;
    // The folder of the files (ends in "/").
    QString cartella;
    // Whether an issued invoice's file was not rejected by SdI: a rejected
    // one is left out (the received list prints every row).
    std::function<bool(const QString &cNomeFile)> nonScartata;
    // The amounts of an invoice file (tests and the benchmark may give fixed
    // ones); by default LeggiImportiFatturaXml.
    std::function<PagineElencoFattureFE::Importi(const QString &cPercorso)> importi;
};

// The amounts of one invoice file: zeros when it cannot be read.
PagineElencoFattureFE::Importi LeggiImportiFatturaXml(const QString &cPercorso);

// The file of a journal row in its folder exists: a plain name of the
// folder (not a path leading elsewhere) naming a regular file.
bool EsisteFileElenco(const QString &cCartella, const QString &cNomeFile);

// Prints the rows; false when the user declined the output (nothing printed).
bool StampaElencoFattureElettroniche(QWidget *proprietario, const QString &cDidascalia, const Elenco &e,
                                     const std::vector<PagineElencoFattureFE::RigaDiario> &righe);

} // namespace StampaElencoFattureFE
