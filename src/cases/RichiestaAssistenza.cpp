/*
 * Produces the files of a support request: the request text, then the archive that packs it with
 * an optional company backup. The text has to be written before CreaArchivioRichiesta is called,
 * which refuses to go on without it. AziendaLibera is a separate question, to be asked before the
 * company's archives are copied.
 */
#include "cases/RichiestaAssistenza.h"

#include "cases/ControlliAssistenza.h"
#include "database/BloccoAzienda.h"
#include "platform/cArchivioCopia.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ca = ControlliAssistenza;

namespace RichiestaAssistenza {

bool ScriviRichiesta(const QString &cartella, const QString &oggetto, const QString &descrizione, bool lProva)
{
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a short write
    // or a failed commit leaves the former file as it was.
    QSaveFile f(cartella + ca::FileRichiesta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray dati = ca::TestoRichiesta(oggetto, descrizione, lProva);
    return f.write(dati) == dati.size() && f.commit();
}

QString CreaArchivioRichiesta(const Archivio &a, QString *errore)
{
    // The archive's groups are patterns: a missing text would just be left out.
    if (!QFileInfo(a.cFileRichiesta).isFile()) {
        if (errore)
            *errore = QStringLiteral("File non trovato: ") + a.cFileRichiesta;
        return QString();
    }
    cArchivioCopia archivio;
    archivio.TitoloArchivio = ca::Programma;
    archivio.DescrizioneArchivio = a.cEdizione;
    archivio.ContenutoArchivio = a.cMittente + QStringLiteral(" (") + a.cUtente + QLatin1Char(')');
    archivio.VersioneArchivio = QStringLiteral("%1.%2.%3")
                                    .arg(VELMORASTI_VERSIONE_MAJOR)
                                    .arg(VELMORASTI_VERSIONE_MINOR)
                                    .arg(VELMORASTI_VERSIONE_REVISION);
    archivio.CartellaArchivio = a.cCartella;
    archivio.NoteArchivio = a.cOggetto;
    archivio.OpzioniArchivio = 0;
    archivio.AggiungiFile(a.cFileRichiesta, QStringLiteral("Motivo richiesta"));
    if (!a.cFileBackup.isEmpty())
        archivio.AggiungiFile(a.cFileBackup, QStringLiteral("Archivi assistenza"));
    // An archive left by an earlier request goes first, so a failed creation cannot leave the old
    // one in its place.
    QFile::remove(archivio.FileArchivio());
    if (!archivio.CreaArchivio(errore))
        return QString();
    return archivio.FileArchivio();
}

bool AziendaLibera(const QString &cartellaAzienda)
{
    return !BloccoAzienda::InUso(cartellaAzienda);
}

} // namespace RichiestaAssistenza
