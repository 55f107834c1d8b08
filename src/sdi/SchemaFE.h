#pragma once

#include <QByteArray>
#include <QStringList>

// The schema gate of the generated e-invoices: a document's bytes are parsed
// and validated offline against the official FatturaPA schema before its file
// is written.
namespace mFatturaElettronica {

// The faults of the document, one text each naming its line; empty when the
// document is valid.
QStringList DifettiSchema(const QByteArray &dati);

} // namespace mFatturaElettronica
