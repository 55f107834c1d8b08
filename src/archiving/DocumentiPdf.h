#pragma once

#include "archiving/SelezioneArchiviazione.h"

#include <QString>

#include <functional>

class QWidget;

// One issued document as a PDF file, for the consultation folder and the PDF
// export: the session values the layouts read (SegnoMovimento,
// DescrizioneDocumento) are set, the one layout choice of the invoicing
// services writes the document into the temporary folder, and the file is
// moved to its place, replacing a file of that name.
namespace DocumentiPdf {

enum class Uso { Consultazione, Esportazione };

// The number of the Errore that a run of documents throws when the user
// pressed Annulla on its progress (the runtime's number of a user
// interruption): its window tells it as a stop, not as a failure.
constexpr int EsecuzioneInterrotta = 18;

// "2 documenti di 3" ("1 documento di 3"): how far a stopped run went.
QString DocumentiDi(int fatti, int totale);

// Writes the document d, titled titolo, as the PDF percorso; attendi lets the
// window repaint meanwhile. Throws Errore when the layout left no file or the
// file cannot be put in its place.
void Scrivi(const SelezioneArchiviazione::DocumentoArchivio &d, const QString &titolo, const QString &percorso, Uso uso,
            QWidget *proprietario, const std::function<void()> &attendi);

} // namespace DocumentiPdf
