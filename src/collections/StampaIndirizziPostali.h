#pragma once

#include "collections/SelezioneIndirizziPostali.h"

#include <QDate>
#include <QHash>
#include <QList>

class QWidget;

// The postal-address sheets: one landscape page per sheet, each a document
// of its own. A box holds the heading "Destinatario/Intestazione" and the
// recipient's name and address; above it the reference to the document;
// for issued documents, on the left, a note to the customer: the documents
// not yet collected with what is still due on each and their total, or a
// line saying that the earlier ones are collected. Every text and the box
// move by the two offsets.
namespace StampaIndirizziPostali {

struct Impostazioni
{
    bool lEmessa = false; // issued documents: with the note; pro-formas: without
    QDate oggi;           // the date of "Situazione al: "
    int verticale = 0;    // V, whole millimetres
    int orizzontale = 0;  // H, whole millimetres
};

enum class Esito {
    Stampata,  // the job ran and was closed (also when the user interrupted it)
    NonAvviata // the user declined the output, or it could not be opened
};

// The reference's first text: "Allegato alla Fattura", " pro-forma" for a
// pro-forma, and a blank.
QString Allegato(bool lEmessa);

// Prints the sheets on one new print job owned by proprietario;
// nonIncassate holds, by customer code, the documents not yet collected of
// the sheets' customers (issued documents only; a customer missing there
// has none). Shows nothing itself.
Esito Stampa(QWidget *proprietario, const Impostazioni &impostazioni, const QList<FoglioIndirizzo> &fogli,
             const QHash<qint64, QList<FatturaNonIncassata>> &nonIncassate);

} // namespace StampaIndirizziPostali
