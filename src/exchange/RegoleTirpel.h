#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class TabellaOrigine;

// The rules by which the data of Tirpel, the earlier billing program, become
// this program's rows: customers (from its Windows database or its MS-DOS
// customer file), invoice amounts, collection kinds, the charge row of each
// invoice, which collection settles which invoice, and when an invoice is
// closed. Pure functions over the rows of a source table, so that the run
// and its tests share them.
namespace RegoleTirpel {

// Where the old rows come from: the two editions keep the name parts the
// other way round, and the MS-DOS file has no fax.
enum class Edizione { Windows, Dos };

struct Persona
{
    int tipo = 0; // 0 the owner, 1 the legal representative
    QString cognome;
    QString nome;
};

struct Sede
{
    QString indirizzo;
    QString cap;
    QString comune;
    QString provincia;
    QString telefono;
    QString fax; // empty for the MS-DOS file
    bool recapitoPostale = true;
};

struct Cliente
{
    qint64 codice = 0;
    QString codiceFiscale;
    QVariant partitaIva; // null when the Windows database has none
    QString ragioneSociale;
    QString chiaveRicerca;
    QList<Persona> persone;
    std::optional<Sede> sede;
};

// The whole number a value of the old files begins with, as the old program
// read its codes: blanks skipped, an optional sign, the digits up to the
// first other character; 0 for an empty or non-numeric value.
qint64 ValoreNumerico(const QVariant &valore);

// The customer of the row; nothing when its code is 0 (empty or not numeric).
std::optional<Cliente> ClienteDaRiga(const TabellaOrigine &tabella, int riga, Edizione edizione);

// The legal representative's text split into surname and name: at the last
// blank among the first 24 characters, or at the 24th character (dropped)
// when there is none; the name is at most 20 characters.
Persona Rappresentante(const QString &testo);

// The amounts of an old invoice: to collect (taxable plus VAT), taxable,
// VAT, each rounded to the cent half away from zero.
struct ImportiFattura
{
    Currency importo;
    Currency imponibile;
    Currency iva;
};
ImportiFattura Importi(const QVariant &imponibile, const QVariant &iva);

// This program's kind of collection for the old one (0 to 7, or 10 and up as
// already converted; empty is "other"). Throws Errore for a value that is
// not a number.
int TipoIncasso(const QVariant &vecchio);

// The charge row of an invoice: the quarter starting with the invoice's
// month, and that month as the service kind. Throws Errore without a date.
struct Periodo
{
    QDate inizio;
    QDate fine;
    int tipoServizio = 0;
};
Periodo PeriodoAddebito(const QDate &dataDocumento);

// Closed when there are collections and they add up to the amount exactly.
bool PartitaChiusa(Currency importo, const QList<Currency> &incassi);

// The imported invoices by number and two-digit year, to find the invoice a
// collection settles.
class IndiceFatture
{
public:
    void Aggiungi(qint64 id, qint64 numero, const QDate &data);

    enum class Esito { Trovata, Nessuna, Ambigua };
    struct Abbinamento
    {
        Esito esito = Esito::Nessuna;
        qint64 idFattura = 0;
    };
    // The invoice of the collection's number and two-digit year: found when
    // exactly one matches; a collection matching two is not given to either.
    Abbinamento Cerca(const QVariant &numero, const QVariant &anno) const;

private:
    QMultiHash<QPair<qint64, int>, qint64> m_fatture;
};

} // namespace RegoleTirpel
