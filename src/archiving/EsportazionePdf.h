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

// Writes the documents in their order into cartella (ending in "/");
// avanzamento is told each document done (from 1). Returns how many were
// written. Throws Errore at the first failure: the files written stay.
int Esporta(const QString &cartella, const QList<SelezioneArchiviazione::DocumentoArchivio> &documenti,
            QWidget *proprietario, const std::function<void()> &attendi,
            const std::function<void(int n, int totale)> &avanzamento);

} // namespace EsportazionePdf
