#pragma once

#include "postel/FileDatiPostel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// The two printed documents of a slip mailing, through the print engine: the
// list "File Postel Excel" (a landscape page header with the date, the page
// number and the batch; its rows go to the export only, the data file) and
// the data form "Modulo dati per bollettazione" (one page of labels and
// values that describes the batch to the postal service). With lCreaFile and
// an output name "__POSTEL__" + folder + base name, the list writes
// base + ".xls" and the data form base + ".pdf"; otherwise they are printed or
// previewed.
namespace StampaBollettazione {

// What the documents show of the batch.
struct Lotto
{
    QString anno{}, da{}, a{};  // as typed
    QString scadenzaTestuale{}; // the due date as typed
    QDate scadenza{};           // the due date
    QString contoCorrente{};    // the company's postal account
    QString denominazione{};    // the company in line's name
    int fatture = 0;            // the number of invoices selected
    QStringList allegati{};     // the names of the letter, the data file and the PDF file
    QString nomeStampa{};       // the output name ("__POSTEL__" + folder + base name)
};

// The data form's labelled lines of the layout: label and value.
QList<std::pair<QString, QString>> RigheModulo(FileDatiPostel::Tracciato t, const Lotto &lotto);

// Prints the data form; false when the job did not start or its output could not be written.
bool StampaModuloDati(QWidget *proprietario, FileDatiPostel::Tracciato t, const Lotto &lotto, bool lCreaFile);

// Prints the list with its export: a heading row, then one row per invoice
// (ZOV: only the line-text columns the batch fills). False when the job did
// not start or its output could not be written; a cancel keeps the rows
// written so far (none, not even the headings, before the first invoice).
bool StampaElencoPostel(QWidget *proprietario, FileDatiPostel::Tracciato t, const Lotto &lotto,
                        const QList<FileDatiPostel::FatturaDati> &fatture, bool lCreaFile);

} // namespace StampaBollettazione
