#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The annotation of each customer (RubricaNote, one text per customer), to
// which the merge windows append the message of a run.
namespace NoteClienti {

// Appends cMessaggio to the annotation of every customer of the list, in one
// transaction: a customer without a row gets one holding the message; an
// empty (or null) annotation becomes the message; any other gets CR LF and
// the message after it. A customer deleted meanwhile is left out. Throws
// Errore, nothing written, when the database refuses.
void Aggiungi(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, const QList<qint32> &clienti,
              const QString &cMessaggio);

} // namespace NoteClienti
