#pragma once

#include "collections/ElencoPeriodo.h"
#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// What the list of receivables asks for: the documents of the ordinary
// series dated in the range, open ones only unless the closed ones are asked for.
struct FiltroElencoCrediti
{
    ElencoPeriodo::Periodo periodo{};
    bool partiteChiuse = false;
};

// A document of the list with what was collected against it.
struct DocumentoCredito
{
    qint32 id = 0;
    qint32 numero = 0;
    QString coda; // the suffix after the number
    QDate data;
    Currency importo;   // signed: negative for a credit note
    Currency incassato; // the sum of its collections, as stored

    Currency Residuo() const { return importo - incassato; }
};

// A customer of the list, with its documents by date and number.
struct ClienteCrediti
{
    qint64 codice = 0;
    QString ragioneSociale; // "" when the customer is gone
    QString comune;         // of its address of the lowest TipoSede; "" none
    QString telefono;
    bool bloccato = false; // a RubricaVarie row with BloccaFatturazione
    QList<DocumentoCredito> documenti;

    // The signed amounts less the collections.
    Currency Saldo() const;
};

// Reads the list of receivables of a company. Dates are bound values; a query
// that cannot run throws Errore and nothing is returned.
class SelezioneElencoCrediti
{
public:
    explicit SelezioneElencoCrediti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The first and the last date of the documents of series below 6.
    std::optional<std::pair<QDate, QDate>> DateProposte();

    // The customers by name, then code (two customers of one name stay
    // apart), each with its documents; a document whose customer is gone
    // is listed under its own customer code with an empty name.
    QList<ClienteCrediti> Leggi(const FiltroElencoCrediti &filtro);

private:
    void leggiCliente(ClienteCrediti &cliente, qint64 idRubrica);

    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
