#pragma once

#include "sdi/ArchivioRegistroFE.h"
#include "sdi/RecordFattura.h"

#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The road of one e-invoice from its register row to its file.
namespace mFatturaElettronica {

// Generates (lVisualizza false) or shows (true) the e-invoice
// IDFatturaElettronica of the company in line. nModo, after a generated
// private-recipient file: 0 asks whether to create the send package now, 1
// opens it without asking, any other value neither. One generation at a time:
// a call made while another runs does nothing.
//
// Generation, in one transaction of the company database from the gathering
// to the file (the gathering's writes committed whatever the outcome): the
// record is gathered, checked against the code tables and, for a 1.2
// document, against the schema; a
// refused document is told in the "Anomalie" message, the e-invoice is reset
// and no file is written. Otherwise the file is written whole into path slot
// 13 (the company folder's "FatturePA/" when the slot is empty) under the
// record's NomeFile (beside under a temporary name, then renamed: a file or
// a link of that name is replaced, a link never written through), and the
// question or notice that follows it is shown. This is the generation of a
// stored row; a new e-invoice has its file written inside its save
// (ScriviFatturaElettronica).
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

// What writing an e-invoice's file came to; nothing is shown yet.
struct EsitoScrittura
{
    enum Stato { Nessuno, Scritta, Rifiutata, NonScritta };
    Stato stato = Nessuno;    // Nessuno: no file was tried
    RecordFattura r;          // the record gathered
    QString cPercorso;        // the file written, or the one that could not be
    QString cTesto;           // Rifiutata: the anomaly list; NonScritta: the reason
    bool lNomeAltrui = false; // NonScritta because another row carries the name
};

// The file of a new e-invoice, written inside the save that stores its row
// (the caller's transaction on db, not committed yet): the record is gathered
// there (its database writes join that transaction), checked and composed as
// a generation does, and the file written whole into path slot 13 under the
// record's NomeFile (an earlier file without a row is replaced; a name that
// another row carries is not written). Nothing is shown and nothing is
// reset: the caller commits after a written file, stores the row emptied
// after a refused one, and tells the outcome with ComunicaEsito. Errors of
// the gathering or the assembly (Errore) reach the caller.
EsitoScrittura ScriviFatturaElettronica(const std::shared_ptr<tqGestioneTabelle::Connessione> &db,
                                        qint32 IDFatturaElettronica);
// ScriviFatturaElettronica as the writer that ArchivioRegistroFE::SalvaNuova
// runs inside the save, its outcome kept in esito: the path of the written
// file, "" for a refused document; a file that cannot be written aborts the
// save (Errore 75 with the reason).
ArchivioRegistroFE::ScritturaFile ScritturaNuovaFattura(std::shared_ptr<tqGestioneTabelle::Connessione> db,
                                                        EsitoScrittura &esito);
// Tells an outcome as a generation does: the "Anomalie" message, the write
// error ("Errore nella generazione del file!"), or after a written file the
// question or notice of nModo; nothing for Nessuno.
void ComunicaEsito(const EsitoScrittura &esito, quint8 nModo);

// Writes again the file of a stored e-invoice whose file is missing, under
// its NomeFile, as a generation with nModo 0 does, except that a refused
// document is only told (the e-invoice is not reset: it keeps its row, its
// attachments and its notifications) and a file that bears the name meanwhile
// is never replaced. True when the file was written.
[[nodiscard]] bool RigeneraFatturaElettronica(qint32 IDFatturaElettronica);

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
