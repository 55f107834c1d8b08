#pragma once

#include <QString>

// The files of a support request, without a screen: the request text in the
// company folder and the request archive in the temporary folder.
namespace RichiestaAssistenza {

// Writes "RICHIESTA.TMP" into the folder (replacing it); false on failure.
[[nodiscard]] bool ScriviRichiesta(const QString &cartella, const QString &oggetto, const QString &descrizione,
                                   bool lProva);

// The values of the request archive.
struct Archivio
{
    QString cCartella;      // where "Velmorasti.TQB" is written
    QString cFileRichiesta; // RICHIESTA.TMP
    QString cFileBackup;    // the company backup, "" when none goes
    QString cMittente;
    QString cUtente;
    QString cOggetto;
    QString cEdizione;
};
// Writes "Velmorasti.TQB" (a zip archive holding RICHIESTA.TMP and, when
// given, the company backup) and returns its path; "" with the reason in
// errore when it could not be written.
QString CreaArchivioRichiesta(const Archivio &a, QString *errore = nullptr);

// True when no other program holds the company of that folder open (its
// in-use lock), so that its archives can be sent whole.
bool AziendaLibera(const QString &cartellaAzienda);

} // namespace RichiestaAssistenza
