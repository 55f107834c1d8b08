#pragma once

#include "companies/mBackupRestore.h"

#include <QList>
#include <QString>

class QWidget;

// The backup and the restore as the user runs them (the backup wizard, the
// "Ripristino Copie" command): they ask what mBackupRestore puts to them
// (Riprova, Ignora, Interrompi under "Avvertimento") and tell how it ended.
namespace ComandiCopie {

// Asks about a failed copy or swap with the program's message window.
mBackupRestore::Scelta ChiediSceltaErrore(const QString &testo);

// mBackupRestore::CreaCopiaSicurezza with its failures asked; a backup that
// cannot be made is told ("Copia di sicurezza interrotta!" under "Fine").
// True when the archive was written.
bool CreaCopiaSicurezza(const QString &cTitolo, const QString &cDestinazione, const QString &cNote, bool lAziende,
                        bool lDocumenti, const QList<mBackupRestore::VoceAzienda> &elenco,
                        QWidget *proprietario = nullptr);

// The restore: the company in line closed, mBackupRestore::RipristinaCopiaSicurezza
// with its failures asked, the items left out and how it ended told, the
// company in line opened again in every case.
void RipristinaCopiaSicurezza();

} // namespace ComandiCopie
