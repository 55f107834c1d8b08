#pragma once

#include <QDate>
#include <QString>

namespace tqGestioneTabelle {
class Connessione;
}

// The two checks run when a company named in the intermediary's delegation
// list is opened: the reminder of packages made and not yet sent, and the
// daily list of e-invoices that went out in a package some days ago and
// still have no notification, sent to the maker's support service. With the
// trailer that closes every report this side sends to the service.
namespace AvvisiFE {

// CR LF, CR LF, "Identificativo Casella: " + the installation's mailbox
// identifier, CR LF, "Intestazione: " + the setting IntestatarioServizio,
// CR LF, "Programma: Velmorasti (major.minor.revision)", the revision in four
// digits.
QString CodaInstallazione();

// The reminder's question and title.
QString TestoPacchettiNonInviati();
inline const QString TitoloPacchettiNonInviati = QStringLiteral("File Zip da inviare a SDI");

// Packages made here and not yet uploaded (test packages included).
qint64 ContaPacchettiNonInviati(tqGestioneTabelle::Connessione &c);

// When some package waits, asks (Yes and No, question icon) and on Yes shows
// the package window frmFECreazioneArchivioZip modally over the main window.
void AvvisoPacchettiNonInviati(const QString &cConnessione);

// The lines of the daily check on the day oggi: every packaged e-invoice
// dated from 36 to 6 days before oggi without any notification, whose
// newest journal row lies in a package uploaded and made before the 6th day:
// the file name, five blanks, the package name, three blanks, the package's
// date and time ("dd/mm/yyyy hh:mm:ss") and CR LF. "" when none.
QString ElencoFileSenzaNotifica(tqGestioneTabelle::Connessione &c, const QDate &oggi);

// The daily check: at most once a day per company (the date of "Flag.EFE"
// in the company folder, written anew, with the program's clock, before the
// check); the list followed by the trailer goes to the support service.
void SegnalaFileSenzaNotifica(const QString &cConnessione);

} // namespace AvvisiFE
