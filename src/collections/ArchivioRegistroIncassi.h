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
// deleted with the item set from the balance left, each in one transaction.
// The side pane's blocks are built here with every datum escaped. Values are
// always bound; a refusal throws Errore(ArchivioIncassi::Rifiutata).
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

    // "Confermi l'eliminazione di " + (note + " di Euro " + amount) trimmed + "?".
    static QString DomandaEliminazione(const QString &note, Currency importo);

    // The address of the customer of the collection ("" when none).
    QString EMailCliente(qint32 idIncasso);
    // The address as the pane shows it: "<BR>" before its first "@" when it
    // is longer than 34 characters.
    static QString IndirizzoAcapo(const QString &indirizzo);
    // The pane's summary block: the list's two texts (customer, note), escaped.
    static QString HtmlRiepilogo(const QString &primo, const QString &secondo);
    // The pane's link block: "Invia E-MAIL a" and the address (escaped), or
    // the text that no address is known; the link hands "InviaEMail" to the frame.
    static QString HtmlCollegamento(const QString &indirizzo);

    static const QString TestoSenzaIndirizzo;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
