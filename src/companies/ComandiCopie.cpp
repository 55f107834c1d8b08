/*
 * Wraps the backup and the restore of mBackupRestore in message windows, so that the callers get a
 * result and no std::exception. Both commands hand ChiediSceltaErrore down as a callback: the work
 * stops at a failure, the user answers, and the answer goes back as a Scelta. The restore runs
 * between closing and reopening the company in line, and gathers its outcome in lists that are
 * turned into messages once the work has ended.
 */
#include "companies/ComandiCopie.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"

#include <QStringList>

#include <exception>

namespace ComandiCopie {

namespace {

const QString Acapo = QStringLiteral("\r\n");
const QString Avvertimento = QStringLiteral("Avvertimento");
const QString Fine = QStringLiteral("Fine");

QString testoErrore(const std::exception &e)
{
    return CauseErrori::Eccezione(e);
}

} // namespace

// Closing the question without Interrompi or Ignora falls into the default branch, so an
// unexpected answer tries again and neither skips an item nor stops the work.
mBackupRestore::Scelta ChiediSceltaErrore(const QString &testo)
{
    // Interrompi, Riprova, Ignora with the exclamation icon.
    switch (tqSistema::Messaggio(testo, tqSistema::vbAbortRetryIgnore + tqSistema::vbExclamation, Avvertimento)) {
    case tqSistema::vbAbort:
        return mBackupRestore::Scelta::Interrompi;
    case tqSistema::vbIgnore:
        return mBackupRestore::Scelta::Ignora;
    default:
        return mBackupRestore::Scelta::Riprova;
    }
}

bool CreaCopiaSicurezza(const QString &cTitolo, const QString &cDestinazione, const QString &cNote, bool lAziende,
                        bool lDocumenti, const QList<mBackupRestore::VoceAzienda> &elenco, QWidget *proprietario,
                        QString *archivio)
{
    try {
        // The path is kept in a local first, so *archivio is written only after the call has
        // returned; on an exception the caller's string keeps its old value.
        const QString scritto = mBackupRestore::CreaCopiaSicurezza(cTitolo, cDestinazione, cNote, lAziende, lDocumenti,
                                                                   elenco, ChiediSceltaErrore, proprietario);
        if (archivio)
            *archivio = scritto;
        return true;
    } catch (const std::exception &e) {
        tqSistema::Messaggio(testoErrore(e), tqSistema::vbExclamation, Fine);
        return false;
    }
}

void RipristinaCopiaSicurezza()
{
    // The company in line must be closed before its folder can be replaced; the matching
    // ApriAzienda is the last statement of the function.
    mDittaInLinea::ChiudiAzienda(false, true);
    // These live outside the try block, so what they hold when an exception cuts the restore short
    // can still be told below.
    QStringList scartati;
    QStringList ripristinati;
    QStringList conservate;
    QString interruzione;
    bool completo = false;
    try {
        completo = mBackupRestore::RipristinaCopiaSicurezza(ChiediSceltaErrore, scartati, &ripristinati, &conservate);
    } catch (const std::exception &e) {
        interruzione = testoErrore(e);
    }
    if (!scartati.isEmpty()) {
        // The message window shows at most 20 names: with 25 items left out it lists the first 20
        // and then "...".
        QStringList elenco = scartati.mid(0, 20);
        if (scartati.size() > 20)
            elenco << QStringLiteral("...");
        tqSistema::Messaggio(QStringLiteral("I seguenti elementi della copia di sicurezza non sono validi e non "
                                            "sono stati ripristinati:") +
                                 Acapo + elenco.join(Acapo),
                             tqSistema::vbExclamation, Avvertimento);
    }
    // Where each company replaced is kept, with what it made after the backup.
    const QString dove = conservate.isEmpty()
                             ? QString()
                             : Acapo + Acapo + QStringLiteral("Le aziende sostituite sono conservate nelle cartelle:") +
                                   Acapo + conservate.join(Acapo) + Acapo +
                                   QStringLiteral("Le fatture elettroniche e i pacchetti di invio fatti dopo la copia "
                                                  "di sicurezza sono rimasti in quelle cartelle: gli archivi "
                                                  "ripristinati non li conoscono.");
    // Three endings: an exception gives its text, a completed restore gives the list of what was
    // put in place, and a restore that returned false without an exception adds no closing message
    // here.
    if (!interruzione.isEmpty())
        tqSistema::Messaggio(interruzione + dove, tqSistema::vbExclamation, Fine);
    else if (completo)
        tqSistema::Messaggio((ripristinati.isEmpty()
                                  ? QStringLiteral("Ripristino copie completato: nessun elemento è stato ripristinato.")
                                  : QStringLiteral("Ripristino copie completato. Sono stati ripristinati:") + Acapo +
                                        ripristinati.join(Acapo)) +
                                 dove,
                             tqSistema::vbInformation, TitoloRipristino);
    // Reached after a caught failure too, so the user is not left without the company that was
    // open.
    mDittaInLinea::ApriAzienda(true);
}

} // namespace ComandiCopie
