#pragma once

#include "collections/SelezioneElencoIncassi.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

// The printed list of collections: portrait, one line per collection grouped
// by collection day and customer (the date and the name only on a group's
// first line), the running total of the amounts in the page footer, and an
// export of six columns with the date and the customer on every row.
namespace StampaElencoIncassi {

// The window's caption, the job's title and the start of the list's title.
QString Didascalia();

// What the header shows besides the columns.
struct IntestazioneElencoIncassi
{
    QString dal;  // the text of txtDa
    QString al;   // the text of txtA ("" leaves the title ending in " al ")
    QString tipo; // the chosen type's entry; "" for "Tutti" (no subtitle)
    QDate oggi;   // printed at the top left
    QString codiceAzienda;
};

// Column 3: the number with its suffix, " del " and the document date.
QString Documento(const IncassoElenco &r);
// Column 4: the type's text, a blank and the account.
QString Tipo(const IncassoElenco &r);

// Lays the collections out on one new print job owned by proprietario; false
// when the job did not start (the user declined). Shows nothing itself.
bool Stampa(QWidget *proprietario, const IntestazioneElencoIncassi &intestazione, const QList<IncassoElenco> &righe);

} // namespace StampaElencoIncassi
