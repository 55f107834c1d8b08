#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The backup archive: one ".TQB" file, a standard zip archive, named after the
// archive's title. The files handed to it keep their names as the archive's
// entries (flat, no folders), each in a group with a description; the title,
// the description, the content, the version, the notes and the groups travel
// in the archive's comment (entries carry their group's number in their own
// comment), so that any zip tool lists and extracts the files and the
// extraction can show the groups again.
//
// Writing: the header values, then AggiungiFile once per group, then
// CreaArchivio, which writes the archive under a temporary name in the
// destination folder and renames it over "<title>.TQB" only when complete.
//
// Extraction: EstraiArchivio asks for a ".TQB" file, lists its groups by
// description with a tick each, marks those already on this installation
// (an empty file of the target folder matching a group's pattern is such a
// marker) and extracts the files of the ticked groups into the target
// folder under their names. Both questions can be replaced (tests).
class cArchivioCopia
{
public:
    // Header values.
    QString TitoloArchivio;
    QString DescrizioneArchivio;
    QString ContenutoArchivio;
    QString VersioneArchivio;
    // Writing: the destination folder; extraction: the folder the files go to.
    QString CartellaArchivio;
    QString NoteArchivio;
    QWidget *FinestraProprietaria = nullptr;
    int OpzioniArchivio = 0;

    // A group: a path whose file name may hold "*" and "?" ("*.*" matches
    // every name), and its description.
    void AggiungiFile(const QString &modello, const QString &descrizione);

    // Writes the archive; false with the reason when it could not be written
    // (nothing is left in the destination then, and an archive that was
    // there stays as it was).
    [[nodiscard]] bool CreaArchivio(QString *errore = nullptr);
    // The path of the archive that CreaArchivio writes.
    QString FileArchivio() const;

    // One group of an archive as the extraction shows it.
    struct Gruppo
    {
        QString descrizione;
        QString modello; // the file-name pattern, without folder
        bool presente = false;
        bool scelto = true;
        int file = 0;
    };

    // Asks for the archive, then for the groups, and extracts. Returns false
    // when nothing was extracted (the user gave up, or the archive could not
    // be read: then said in a message). Entries whose name is no plain file
    // name (separators, "..", empty) are never written; NomiScartati lists them.
    bool EstraiArchivio();
    const QStringList &NomiScartati() const { return m_scartati; }
    // The header values read by the last extraction.
    QString ContenutoLetto() const { return m_contenutoLetto; }
    QString NoteLette() const { return m_noteLette; }
    QString VersioneLetta() const { return m_versioneLetta; }

    // Test seams. The archive to extract: its path, or "" when the user gives
    // up (an empty function brings the file dialog back).
    using SceltaArchivio = std::function<QString(QWidget *proprietario, const QString &titolo)>;
    static SceltaArchivio ImpostaSceltaArchivio(SceltaArchivio scelta);
    // The groups to extract: the function unticks what must not be
    // extracted; false when the user gives up (an empty function brings the
    // dialog back).
    using SceltaGruppi = std::function<bool(QWidget *proprietario, QList<Gruppo> &gruppi)>;
    static SceltaGruppi ImpostaSceltaGruppi(SceltaGruppi scelta);

    // True when a file name matches a pattern of the groups.
    static bool Corrisponde(const QString &nome, const QString &modello);

private:
    struct Voce
    {
        QString modello;
        QString descrizione;
    };
    QList<Voce> m_voci;
    QStringList m_scartati;
    QString m_contenutoLetto;
    QString m_noteLette;
    QString m_versioneLetta;
};
