#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// Deleting a customer of a company database with everything that refers to
// it: its own rows (notes, people, branches, suspension, by the cascading
// relations of Rubrica), its subscriptions, every charge with its code (also
// the charges placed in a pro-forma), its pro-formas with their VAT detail,
// its cases with their activities, and the attachments catalogue rows not tied
// to an e-invoice. A customer with an issued document (invoice or credit
// note, of any series) is never deleted. Values are bound, never spliced into
// the SQL.
class EliminazioneRubrica
{
public:
    // Error number of a delete the rules refuse; the description is the message to show.
    static constexpr int Rifiutata = 5;
    static const QString MessaggioFatturePresenti;

    explicit EliminazioneRubrica(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The code of the customer of that Id; nothing when there is none.
    std::optional<qint64> Codice(qint32 idRecord);

    // True when the customer of that code has an issued document.
    bool HaDocumentiEmessi(qint64 codice);

    // Deletes the customer idRecord of that code in one transaction, which
    // checks again that it has no issued document (another user may have
    // invoiced it since the question): refused then with Errore(Rifiutata,
    // MessaggioFatturePresenti). Once the transaction is committed, and only
    // then, the files of the catalogue rows it removed are removed from
    // cartellaAllegati (the customer's attachments folder), and the folder
    // when it is left empty; a file that cannot be removed (missing, in use)
    // stays where it is, and so does a name that would lead out of the
    // folder. Returns the files removed. A failure rolls everything back and
    // throws the data layer's Errore: then no file is touched.
    QStringList Elimina(qint32 idRecord, qint64 codice, const QString &cartellaAllegati);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
