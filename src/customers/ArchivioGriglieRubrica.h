#pragma once

#include "common/Currency.h"
#include "customers/RigheRubrica.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// What the customer card's inner lists read from the company database: the
// customer's branches and people (by Rubrica.ID), periodic services, charges
// not yet invoiced, documents with their collections, collections by day and
// attachments (by Rubrica.Codice), and the figures of the information panel.
// Every value is bound; a query that fails raises Errore (nothing is returned
// half read). No widgets here: GriglieRubrica puts the rows into the grids.
class ArchivioGriglieRubrica
{
public:
    explicit ArchivioGriglieRubrica(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    using Sede = RigheRubrica::Sede;
    using Persona = RigheRubrica::Persona;
    using Abbonamento = RigheRubrica::Abbonamento;
    using Addebito = RigheRubrica::Addebito;
    using IncassoDocumento = RigheRubrica::IncassoDocumento;
    using Documento = RigheRubrica::Documento;
    using IncassoGiorno = RigheRubrica::IncassoGiorno;
    using GiornoIncassi = RigheRubrica::GiornoIncassi;
    using Allegato = RigheRubrica::Allegato;

    // By TipoSede (no type, 255, last), then as written.
    std::vector<Sede> Sedi(qint32 idRubrica) const;
    // By Tipo, then as written.
    std::vector<Persona> Persone(qint32 idRubrica) const;
    // The customer's subscriptions, by ID, with their service.
    std::vector<Abbonamento> Abbonamenti(qint64 codiceCliente) const;
    // The amount of the service of that code (Programmi.Importo00, the code
    // as typed); 0 when there is no such service or it has no amount.
    Currency ImportoPrestazione(const QString &sigla) const;
    // A service of the catalogue as the periodic-service card reads it.
    struct Prestazione
    {
        QString sigla; // SiglaProgramma as stored: its letter case may differ from the code asked for
        QString descrizione;
        Currency importo; // Importo00; 0 when it has none
    };
    // The service of that code (the code as typed, matched without regard to
    // letter case as the catalogue's key is); none when there is no such service.
    std::optional<Prestazione> DatiPrestazione(const QString &sigla) const;
    // The customer's charges that no document has taken (placed in a
    // pro-forma or not), by ID; their contributions are left at 0.
    std::vector<Addebito> Addebiti(qint64 codiceCliente) const;
    // The customer's documents (invoices and credit notes of every series), by
    // date and number, each with its collections.
    std::vector<Documento> Documenti(qint64 codiceCliente) const;
    // The collections of the customer's documents, one entry per day, by day.
    std::vector<GiornoIncassi> IncassiPerGiorno(qint64 codiceCliente) const;
    // The customer's catalogued files (those of its electronic invoices left
    // out), by file name.
    std::vector<Allegato> Allegati(qint64 codiceCliente) const;

    // The figures of the customer's information panel; each part that cannot
    // be read is left as "nothing to show".
    struct StatoCliente
    {
        bool sospeso = false;    // a RubricaVarie row exists
        QString noteSospensione; // the first row's Note
        bool partiteAperte = false;
        std::optional<Currency> fatturato; // none: no documents, or not read
        std::optional<Currency> incassato;
    };
    StatoCliente Stato(qint32 idRubrica) const;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
