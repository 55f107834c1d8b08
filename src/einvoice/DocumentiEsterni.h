#pragma once

#include "common/Currency.h"

#include <QString>
#include <QStringList>

// What the readers of outside files (bulk-download zips, daily receipts, the
// outside-file viewer) take from the document loading and the invoice
// queries, in one place.
namespace DocumentiEsterni {

// The normalised text of the document at the path (.xml, or the XML inside a
// signed .p7m); "" when no file is there.
QString LeggiDocumento(const QString &cPercorso);

// The invoice's total by kind: 0 taxable + tax, 1 taxable, 2 tax; negative
// for a credit note.
Currency TotaleFattura(const QString &cXml, int nTipo);

// The document text with one stylesheet instruction naming cHref (after the
// XML declaration, else at the end).
QString InserisciFoglioStile(const QString &cXml, const QString &cHref);

// The stylesheets an outside invoice and an NSO order are shown with.
QString FoglioFattura();
QString FoglioOrdine();

// The display text of the notification file.
QString PreparaVistaNotifica(const QString &cFile);

// The faults the schema check finds in the invoice file (its XML, for a
// signed file), one line each; empty when sound.
QStringList DifettiSchema(const QString &cPercorso);

// Shows the prepared file in the e-invoice viewer, modally, with the warning
// cAvviso above it ("" none); the viewer deletes the file when it closes.
void MostraDocumento(const QString &cPercorso, const QString &cAvviso = QString());

} // namespace DocumentiEsterni
