#pragma once

#include <QDate>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// The export marks (Esportato) of the four kinds that go to the accounting
// program: customers (Rubrica, by Codice), invoices of the ordinary
// numberings and credit notes of every numbering (FattureEmesse, by year of
// DataDocumento and then NumeroDocumento), collections (Incassi, by
// DataIncasso and then ID). A choice moves the start of the next transfer to
// the chosen row with one statement over explicit, bound conditions; every
// change runs in one transaction (a failure leaves every mark as it was).
class ArchivioControlloEsportazione
{
public:
    enum class Tipo { Rubrica, Fatture, NoteCredito, Incassi };

    // The chosen row as the question names it.
    struct Riga
    {
        qint64 id = 0;
        bool esportato = false;
        // Customers: Codice and RagioneSociale; collections: those of the
        // collected document's customer ("" when missing).
        QString codice;
        QString nome;
        QDate data;        // DataDocumento or DataIncasso
        qint64 numero = 0; // documents: NumeroDocumento
    };

    ArchivioControlloEsportazione(std::shared_ptr<tqGestioneTabelle::Connessione> connessione, Tipo tipo);

    // The Id of the first row of the kind not yet transferred, in the
    // transfer's order; nothing when every row is marked.
    std::optional<qint64> PrimoDaEsportare();

    // Marks (or unmarks) the row of that Id; a row of the table outside the
    // kind, or an Id that is gone, changes nothing.
    void Marca(qint64 id, bool esportato);

    // The row of that Id, nothing when it is not a row of the kind.
    std::optional<Riga> Leggi(qint64 id);

    // The choice of a row as read: unmarked, every unmarked row of the kind
    // before it is marked; marked, it and every marked row of the kind after
    // it are unmarked. Returns the rows changed.
    int Scegli(const Riga &riga);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
    Tipo m_tipo;
};
