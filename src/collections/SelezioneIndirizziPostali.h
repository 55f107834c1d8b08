#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace tqGestioneTabelle {
class Connessione;
}

// What the postal-address sheets' card asks for.
struct ParametriIndirizziPostali
{
    bool lEmessa = false; // issued documents (FattureEmesse); false: pro-formas (FattureProForma)
    int anno = 0;
    // The ends of the range of document numbers; either may be missing.
    std::optional<qint64> dal, al;
    bool alfabetico = true; // false: by document number
};

// One sheet: a document of the year and one postal-address branch of its customer.
struct FoglioIndirizzo
{
    qint32 id = 0;
    qint64 numero = 0;
    QDate data;
    qint64 codRubrica = 0;
    QString ragioneSociale, indirizzo, cap, comune, provincia;

    // "00100 Roma (RM)"; an empty province leaves " ()".
    QString Localita() const;
};

// An issued document of the customer not yet collected (PartitaChiusa
// false), of any year and series. Amounts as stored, without sign.
struct FatturaNonIncassata
{
    qint32 id = 0;
    qint64 numero = 0;
    QDate data;
    Currency importo;
    Currency incassato; // what was collected against it, in the document's own terms

    Currency Dovuto() const { return importo - incassato; }
};

// Reads the sheets and the customers' documents not yet collected from a
// company database: every value bound, every query read to its end before
// returning. Throws Errore when a query cannot run.
class SelezioneIndirizziPostali
{
public:
    explicit SelezioneIndirizziPostali(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The year of the most recent document of the table; nothing when there is none.
    std::optional<int> AnnoRecente(bool lEmessa) const;
    // The table holds a document dated in the year.
    bool EsistonoDocumenti(bool lEmessa, int anno) const;
    // The lowest and the highest number of the year's documents.
    std::optional<std::pair<qint64, qint64>> NumeriDellAnno(bool lEmessa, int anno) const;
    // The sheets: the documents of the year (every series and kind) within
    // the range, one for each postal-address branch of their customer, by
    // the customer's name or by number.
    QList<FoglioIndirizzo> Fogli(const ParametriIndirizziPostali &p) const;
    // The issued documents of the customer not yet collected, by date and number.
    QList<FatturaNonIncassata> NonIncassate(qint64 codRubrica) const;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
