#pragma once

#include "sdi/RecordFattura.h"

#include <QString>

// The road of one e-invoice from its register row to its file.
namespace mFatturaElettronica {

// Generates (lVisualizza false) or shows (true) the e-invoice
// IDFatturaElettronica of the company in line. nModo, after a generated
// private-recipient file: 0 asks whether to create the send package now, 1
// opens it without asking, any other value neither. One generation at a time:
// a call made while another runs does nothing.
//
// Generation: the record is gathered (its database writes committed), checked
// against the code tables and, for a 1.2 document, against the schema; a
// refused document is told in the "Anomalie" message, the e-invoice is reset
// and no file is written. Otherwise the file is written whole into path slot
// 13 (the company folder's "FatturePA/" when the slot is empty) under the
// record's NomeFile, and the question or notice that follows it is shown.
// Display: no checks, the database left untouched; the document with its
// stylesheet instruction goes to the program's private temporary folder under
// NomeFile and is shown in the viewer.
//
// A file that cannot be written is told ("Errore nella generazione del
// file!") and resets nothing. A file name that another row of the register
// carries is never written over: the same message names it, and the
// e-invoice is reset so that its next save takes the row up again. Errors of
// the gathering or the assembly (Errore) reach the caller; nothing is written
// then.
void GeneraFatturaElettronica(qint32 IDFatturaElettronica, bool lVisualizza, quint8 nModo);

// The reset of an e-invoice (a refused one, or the register's delete) on the
// named connection: the file names are read first; then, in one transaction,
// the register row is emptied (NomeFile, NomeFileZip, DaInviare, Zippato) and
// its attachment and notification rows are deleted; only after the commit are
// the files deleted (the e-invoice file, the attachments with their folder
// once empty, the notification files), a missing file being no error. A
// failed transaction is told with a message and deletes no file. Names that
// would reach outside their folder are never used to delete anything, and the
// e-invoice file stays when another row of the register carries the same
// name. True when the row was emptied.
[[nodiscard]] bool AzzeraFatturaElettronica(const QString &cConnessione, qint32 IDFatturaElettronica);

// The prolog: declaration, stylesheet instruction (display), root start tag.
QString PrologoFatturaElettronica(const RecordFattura &r, bool lVisualizza);
// The whole document, placeholders filled; it ends with the root's end tag and CR LF.
QString ComponiFatturaElettronica(const RecordFattura &r, bool lVisualizza);

} // namespace mFatturaElettronica
