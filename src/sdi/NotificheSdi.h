#pragma once

#include <QDateTime>
#include <QString>

// Names of the files exchanged with the exchange system (SdI), new send
// progressives and the small tests on notifications and on their record in
// the register. Plain functions: each computes from its arguments, or reads
// one file or one query, and returns. The name tests of the notifications
// themselves (VerificaNomeNotifica, FileOrdineNSO) live with the readers of
// e-invoice files (einvoice/NomiFileSdi.h).
namespace mFatturaElettronica {

// The text of a notification type ("RC", "NS", …; exact and case-sensitive);
// "Notifica non riconosciuta!" for any other.
QString TestoTipoNotifica(const QString &cTipo);

// The refusal of TipoNotifica and ProgressivoNotifica asked to test the name.
inline const QString NomeNonConformeVerificato = QStringLiteral("?? Nome file non conforme alle specifiche tecniche");

// The two letters after the second "_" of a notification name; with
// lVerifica, NomeNonConformeVerificato for a name that is no notification name.
// A name with fewer than two "_" has no type: "" (not its first two
// characters, which would be a piece of the fiscal code, or a made-up "NS").
QString TipoNotifica(const QString &cNomeFile, bool lVerifica);
// The three characters of the notification's progressive (from the fourth
// character after the second "_"), with the same test; "" for a name with
// fewer than two "_".
QString ProgressivoNotifica(const QString &cNomeFile, bool lVerifica);
// The e-invoice file a notification refers to: what stands before the second
// "_", followed by ".xml". Only for names that VerificaNomeNotifica accepts
// (another name is given back whole with ".xml" added, which names no
// e-invoice of the register).
QString FileFatturaNotifica(const QString &cNomeFile);

// The reception work folder: the program's temporary folder + "VelmorastiFEDaSDI/".
QString CartellaRicezione();
// True when the notification cNomeFile (a file name of the reception work
// folder) means that the e-invoice was refused and must be sent again: an NS
// whose first Descrizione does not speak of a duplicate invoice (a missing
// file counts as a refusal), an NE whose first Esito is "EC02". The type is
// read from the file's name alone.
bool NotificaDiScarto(const QString &cNomeFile);

// Counts on the register of connection cDb for an e-invoice file name.
// True when no "NS" notification is recorded for the file.
bool NonScartata(const QString &cDb, const QString &cNomeFile);
// True unless the file is an integration document with a recorded "NS".
bool NonScartataIntegrazione(const QString &cDb, const QString &cNomeFile);
// True when the file is an integration document (TipoDocumento 6, 8-11, 19).
bool FatturaIntegrazione(const QString &cDb, const QString &cNomeFile);

// A number (0 to 36^5 - 1) as a send progressive: base 36, left-padded with "0" to five characters.
QString ProgressivoDaNumero(qint64 n);
// The send progressive of a moment: the seconds from the start of 1 January
// of its year, in base 36, left-padded with "0" to five characters.
QString ProgressivoDelMomento(const QDateTime &momento);
// A new, free send progressive (the program's clock): with lZip free among
// the packages of cCodiceFiscale (the company folder's "DatiVersoSDI/", name
// compared without regard to case), otherwise free among the identifiers of
// the catalogue's DatiGenerali. A used value waits, yielding to the message
// loop, for the next second's.
QString NuovoProgressivoInvio(bool lZip, const QString &cCodiceFiscale);

// Deletes, in one transaction, every Notifiche row of a file name that has
// several but the oldest (lowest ID).
void EliminaNotificheDoppie(const QString &cDb);
// True when Notifiche holds a delivery notice (RC) or a failed-delivery
// notice (MC) of the e-invoice nID.
bool EsisteNotificaConsegna(const QString &cDb, qint32 nID);

} // namespace mFatturaElettronica
