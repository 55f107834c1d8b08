#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// What the monthly amounts list is asked for: the boxes of its card.
struct FiltroImportiMensili
{
    QString sigla;               // the one service wanted; "" every service
    bool attive = false;         // no assistance end, or one not earlier than today
    bool fineAssistenza = false; // an assistance end earlier than today
    bool sospesi = false;        // customers whose invoicing is blocked
    bool manuali = false;        // manual amounts only
    bool conZero = false;        // also the subscriptions whose twelve values add up to 0
};

// One subscription of the list, as stored, with its customer and its service.
struct AbbonamentoMensile
{
    qint32 id = 0;
    // The customer: nothing when the subscription's code names no customer.
    std::optional<qint64> codiceCliente;
    QString ragioneSociale;
    QString provincia; // of the customer's first address row; "" when none
    QString sigla;     // the service code; "" when none
    bool manuale = false;
    // The stored values of January to December; nothing when empty.
    std::array<std::optional<Currency>, 12> valori;
    // The service's unit amount: nothing when the service is not in Programmi.
    std::optional<Currency> importoUnitario;
    QString note;
};

// The rules of the monthly amounts list, without a database.
namespace ImportiMensili {

// The months' captions, January first.
extern const std::array<QString, 12> Mesi;

// What the stored values are multiplied by: 1 with manual amounts, otherwise
// the service's unit amount (0 when the service is not in Programmi or has none).
Currency Moltiplicatore(const AbbonamentoMensile &a);
// The twelve amounts: each stored value (an empty one as 0) times the multiplier.
std::array<Currency, 12> Importi(const AbbonamentoMensile &a);
// A subscription without a service code prints only an empty line and adds
// nothing to the month totals.
bool HaPrestazione(const AbbonamentoMensile &a);

// The second heading line: "Prestazioni " and the texts of the restrictions
// asked for (suspended, active, end of assistance, manual, zero).
QString Sottotitolo(const FiltroImportiMensili &f);

// The footer's figures: the subscriptions counted and the month totals,
// running from the first subscription of the list.
class Totali
{
public:
    void Aggiungi(const AbbonamentoMensile &a);
    qint64 Conteggio() const { return m_conteggio; }
    Currency Mese(int mese) const { return m_mesi.at(size_t(mese)); } // 0 January
    // The count with the place of its sign (" 5"), a month total "#,##0".
    QString TestoConteggio() const;
    QString TestoMese(int mese) const;

private:
    qint64 m_conteggio = 0;
    std::array<Currency, 12> m_mesi{};
};

} // namespace ImportiMensili

// Reads the subscriptions of the monthly amounts list from the company
// database, ordered by the customer's search key, then the service code.
// Only reads; the service code and today are bound values.
class SelezioneImportiMensili
{
public:
    explicit SelezioneImportiMensili(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The subscriptions that the filter keeps, today being the day given.
    // Throws Errore when a query cannot run: nothing is returned in part.
    QList<AbbonamentoMensile> Leggi(const FiltroImportiMensili &filtro, const QDate &oggi);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
