#pragma once

#include "collections/ArchivioIncassi.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A collection of the register with its document and customer, as its card
// shows them.
struct SchedaRegistroIncasso
{
    Incasso incasso;
    DocumentoIncassi documento;
    QString ragioneSociale;
    QList<Incasso> incassiDocumento; // every collection of the document, this one included
};

// The collections register (frmIncassi): a collection read with its
// document, changed with the document's item as the user's box says, or
// deleted with the item set from the balance left (through the one writer,
// ScritturaIncassi), each in one transaction; the address of its customer.
// Values are always bound; a refusal throws Errore(ArchivioIncassi::Rifiutata).
// Its question and side pane are PresentazioneIncassi's.
class ArchivioRegistroIncassi
{
public:
    explicit ArchivioRegistroIncassi(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    std::optional<SchedaRegistroIncasso> Leggi(qint32 idIncasso);

    // Stores the changed collection and sets its document's item to partitaChiusa.
    void Salva(const Incasso &incasso, bool partitaChiusa, const QDateTime &adesso);
    // Deletes the collection; in the same transaction its document's item is
    // closed when nothing is left to collect (the balance is exactly 0),
    // reopened otherwise. Returns the state written (false when the document
    // is gone). A collection gone already is no error.
    bool Elimina(qint32 idIncasso);

    // The address of the customer of the collection ("" when none).
    QString EMailCliente(qint32 idIncasso);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
