#pragma once

#include "sdi/RecordFattura.h"

#include <QString>

// The road of one e-invoice from its register row to its file.
namespace mFatturaElettronica {

// Generates (lVisualizza false) or shows (true) the e-invoice
// IDFatturaElettronica of the company in line. nModo, after a generated
// private-recipient file: 0 asks whether to create the send package now, 1
// opens it without asking, any other value neither. One generation at a time.
void GeneraFatturaElettronica(qint32 IDFatturaElettronica, bool lVisualizza, quint8 nModo);

// The reset of a refused e-invoice: the row emptied, its attachments and
// notifications gone (rows first, in one transaction; files after).
void AzzeraFatturaElettronica(const QString &cConnessione, qint32 IDFatturaElettronica);

// The prolog: declaration, stylesheet instruction (display), root start tag.
QString PrologoFatturaElettronica(const RecordFattura &r, bool lVisualizza);
// The whole document, placeholders filled.
QString ComponiFatturaElettronica(const RecordFattura &r, bool lVisualizza);

} // namespace mFatturaElettronica
