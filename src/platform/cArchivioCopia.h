#pragma once

#include "common/tqSistema.h"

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
// CreaArchivio, which writes the archive under a hidden temporary name in the
// destination folder ("." + title + ".TQB." + a random part + ".parziale",
// never ending in ".TQB") and renames it over "<title>.TQB" only when
// complete and on disk. What a writer killed half way leaves behind is
// removed by the next CreaArchivio into the same folder, once no other
// writer is at work there (every writer holds a shared lock on the hidden
// file "." + title + ".TQB.blocco" of the folder while it writes).
//
// Extraction: EstraiArchivio asks for a ".TQB" file, lists its groups by
// description with a tick each, marks those already on this installation
// (an empty file of the target folder matching a group's pattern is such a
// marker) and extracts the files of the ticked groups into the target
// folder under their names. Both questions can be replaced (tests). An
// archive with more entries or bytes than the caps of tqSistema::LimitiZip,
// or holding a link, is refused before anything is written; an entry that
// cannot be read whole (a CRC that does not match) or written under its name
// stops the extraction and removes what it had written.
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

    // Asks for the archive, then for the groups, and extracts. True when
    // every file of the ticked groups was written; false when nothing was
    // extracted: the user gave up (or ticked nothing), or the archive could
    // not be extracted whole. The reason of a failure goes to errore when
    // given (it is then not shown; a sentence without the final stop, to be
    // put after a heading), else in a message. Entries whose name is no plain
    // file name (separators, "..", empty) are never written; NomiScartati
    // lists them.
    bool EstraiArchivio(QString *errore = nullptr);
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

    // The caps of an extraction (tqSistema::LimitiZip's defaults unless a
    // test sets smaller ones); returns the previous ones.
    static tqSistema::LimitiZip ImpostaLimiti(const tqSistema::LimitiZip &limiti);
    // Called while CreaArchivio writes, with the share written (0 to 1): a
    // wait window may show it; the tests stop a writer there.
    using Avanzamento = std::function<void(double quota)>;
    static Avanzamento ImpostaAvanzamento(Avanzamento avanzamento);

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
