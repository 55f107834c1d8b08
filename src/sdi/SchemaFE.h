#pragma once

#include "einvoice/XmlSicuro.h"

#include <QByteArray>
#include <QStringList>

// The schema gate of the generated e-invoices: a document's bytes are parsed
// and validated offline against the official FatturaPA schema before its file
// is written.
namespace mFatturaElettronica {

// The faults of the document, one text each naming its line; empty when the
// document is valid.
QStringList DifettiSchema(const QByteArray &dati);

// The same for a document parsed already by XmlSicuro::Analizza, so that the
// checks after the schema read the same tree: doc is the parse's document,
// or null with its faults in difettiLettura.
QStringList DifettiSchema(_xmlDoc *doc, const QList<XmlSicuro::Difetto> &difettiLettura);

} // namespace mFatturaElettronica
