#pragma once

#include "archiving/SelezioneArchiviazione.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The PDF export of issued documents: one PDF per document in the folder
// chosen, named after its title, number, date and customer.
namespace EsportazionePdf {

// "Fattura " n " di " totale: the progress of a run.
QString TestoAvanzamento(int n, int totale);

// Writes the documents in their order into cartella (ending in "/"), under
// one progress window for the whole run; avanzamento is told each document
// done (from 1). Returns how many were written. Throws Errore at the first
// failure, and when the user pressed Annulla on the progress (after the
// document in hand, numbered DocumentiPdf::EsecuzioneInterrotta): the files
// written stay.
int Esporta(const QString &cartella, const QList<SelezioneArchiviazione::DocumentoArchivio> &documenti,
            QWidget *proprietario, const std::function<void()> &attendi,
            const std::function<void(int n, int totale)> &avanzamento);

} // namespace EsportazionePdf
