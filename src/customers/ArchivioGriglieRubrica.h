#pragma once

#include "common/Currency.h"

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

    struct Sede
    {
        int tipo = 255; // TipoSede; 255 no type
        QString indirizzo, cap, comune, provincia, telefono, fax, nazione;
        bool recapitoPostale = false;
        // The town line: postcode, " - " (only with a postcode and a town or
        // province), town, " (" province ")" (only with a province).
        QString citta() const;
    };
    // By TipoSede (no type, 255, last), then as written.
    std::vector<Sede> Sedi(qint32 idRubrica) const;

    struct Persona
    {
        int tipo = 255; // Tipo (role); 255 no role
        QString cognome, nome, sesso, comuneNascita, provinciaNascita, codiceFiscale, telefono, email;
        QDate dataNascita;
        QString dati() const; // surname and first name, trimmed
    };
    // By Tipo, then as written.
    std::vector<Persona> Persone(qint32 idRubrica) const;

    struct Abbonamento
    {
        qint32 id = 0;
        QString sigla, note;
        QDate dataAvviamento, dataInizio, dataFine;
        std::array<Currency, 12> mesi{}; // Importo01 to Importo12
        bool importiManuali = false;
        int modalita = 0;            // ModalitaFatturazione
        QString descrizione;         // the service's, empty when there is no such service
        Currency importoPrestazione; // the service's Importo00; 0 when none
    };
    // The customer's subscriptions, by ID, with their service.
    std::vector<Abbonamento> Abbonamenti(qint64 codiceCliente) const;
    // The amount of the service of that code (Programmi.Importo00, the code
    // as typed); 0 when there is no such service or it has no amount.
    Currency ImportoPrestazione(const QString &sigla) const;

    struct Addebito
    {
        qint32 id = 0;
        int tipoServizio = 0, tipoAddebito = 0;
        QString rigaInFattura, codSiglaPrestazione, codSiglaIva, codPianoDeiConti;
        QDate inizioPeriodo, finePeriodo, dataSistema;
        qint32 idAbbonamento = 0, idProForma = 0;
        bool richiestaQuantita = false;
        Currency importo, quantita, importoUnitario, aliquotaIva;
    };
    // The customer's charges that no document has taken (placed in a
    // pro-forma or not), by ID.
    std::vector<Addebito> Addebiti(qint64 codiceCliente) const;

    struct IncassoDocumento
    {
        QDate data;
        int tipo = 0;
        Currency importo;
    };
    struct Documento
    {
        qint32 id = 0;
        QDate data;
        qint32 numero = 0;
        Currency importo;                      // as stored, without its sign
        int segno = 1;                         // SegnoMovimento
        std::vector<IncassoDocumento> incassi; // oldest first
        Currency importoConSegno() const { return importo * segno; }
        Currency incassato() const;
        Currency saldo() const { return importoConSegno() - incassato(); }
    };
    // The customer's documents (invoices and credit notes of every series), by
    // date and number, each with its collections.
    std::vector<Documento> Documenti(qint64 codiceCliente) const;

    struct IncassoGiorno
    {
        QString conto;
        qint32 numeroDocumento = 0;
        QDate dataDocumento;
        int tipo = 0;
    };
    struct GiornoIncassi
    {
        QDate data;
        Currency totale;
        std::vector<IncassoGiorno> incassi; // by document date and number
    };
    // The collections of the customer's documents, one entry per day, by day.
    std::vector<GiornoIncassi> IncassiPerGiorno(qint64 codiceCliente) const;

    struct Allegato
    {
        qint32 id = 0;
        QString nomeFile, note, estensione;
    };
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
