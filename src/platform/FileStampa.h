#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPrinter;

// Files written by a print job: whole or not at all, with an Italian reason
// when they cannot be written.
namespace FileStampa {

// "Impossibile scrivere il file "<percorso>": <motivo>." The reason is taken
// from the file system (missing folder, no permission, a folder in the way)
// and, failing that, is the cause given, in Italian (CauseErrori::File).
QString MessaggioScrittura(const QString &percorso, const QString &causa);

// Prints the pages drawn by disegna into a PDF file of the given layout and
// title: written under a temporary name beside the file and renamed over it
// once complete, so that a file already there is replaced only by a whole
// one. False with the reason when nothing could be written; nothing is left
// behind then.
[[nodiscard]] bool ScriviPdf(const QString &percorso, const QPageLayout &layout, const QString &titolo,
                             const std::function<void(QPrinter *)> &disegna, QString *errore);

} // namespace FileStampa
