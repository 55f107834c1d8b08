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
// True when the archive was written, its path then in *archivio when given.
bool CreaCopiaSicurezza(const QString &cTitolo, const QString &cDestinazione, const QString &cNote, bool lAziende,
                        bool lDocumenti, const QList<mBackupRestore::VoceAzienda> &elenco,
                        QWidget *proprietario = nullptr, QString *archivio = nullptr);

// The restore: the company in line closed, mBackupRestore::RipristinaCopiaSicurezza
// with its failures asked, the items left out and how it ended told (a
// restore that ran to its end lists what it put in place, under the menu
// item's caption TitoloRipristino; a restore that replaced companies names
// the folders that keep them, where their e-invoices and send packages made
// after the backup are), the company in line opened again in every case. An archive not chosen ends it without a word.
void RipristinaCopiaSicurezza();

inline const QString TitoloRipristino = QStringLiteral("Ripristino Copie");

} // namespace ComandiCopie
