#pragma once

#include "postel/FileDatiPostel.h"
#include "postel/FilePostel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace tqGestioneTabelle {
class Connessione;
}

// What the Postel runs read of the company: the invoices of a range with
// their customers' postal branches and their lines, the company's name and
// footer. Reads only.
//
// Only the ordinary series is mailed, as the printed slips: invoices
// (SegnoMovimento 1) of the series below 6; credit notes and self-invoices
// get no slip. Every invoice is one row, at its customer's postal branch
// (the first one marked as postal address); a customer with no usable
// postal branch (none, none marked postal, or one whose address, CAP or
// municipality is empty) is listed, never dropped.
class LetturaPostel
{
public:
    explicit LetturaPostel(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // A customer of the range that has no usable postal address.
    struct ClienteSenzaRecapito
    {
        qint64 codice = 0;
        QString ragioneSociale;
        // What the postal branch lacks, by the names of the customer card's
        // fields: "Recapito postale" when no branch is marked as such, else
        // the empty ones among "Indirizzo", "Cap" and "Comune".
        QStringList campi;
    };

    struct Selezione
    {
        QList<FilePostel::FatturaPostel> fatture; // with a usable branch, by number
        QList<ClienteSenzaRecapito> incompleti;   // by code, each once
    };

    // The lowest and highest number of the year's ordinary invoices; nullopt with none.
    std::optional<std::pair<qint64, qint64>> NumeriDellAnno(int anno) const;

    // The ordinary invoices of the year numbered dal to al, with their lines.
    Selezione Fatture(int anno, qint64 dal, qint64 al) const;

    // The same invoices for the slip mailing: with the customer's courtesy
    // title and tax code, and their lines in the order of OrdineRighe (one
    // bound query per invoice).
    struct SelezioneBollettini
    {
        QList<FileDatiPostel::FatturaDati> fatture;
        QList<ClienteSenzaRecapito> incompleti;
    };
    SelezioneBollettini FattureBollettini(int anno, qint64 dal, qint64 al) const;

    // The company in line's name and footer (DatiStudio).
    FilePostel::StudioPostel Studio(const QString &codiceDitta) const;

    // The list the incomplete-address dialog shows: "code - name" and CR LF per customer.
    static QString TestoClienti(const QList<ClienteSenzaRecapito> &clienti);
    // What a customer lacks, as a line of a message: "cliente 12 - Rossi Srl:
    // manca Cap della sede di recapito postale" (or "nessuna sede indicata
    // come Recapito postale").
    static QString MancanzaCliente(const ClienteSenzaRecapito &cliente);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
