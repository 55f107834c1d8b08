#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// An invoice as the quick collection finds it: by its payment code or by its
// number and year.
struct FatturaDaIncassare
{
    qint32 id = 0;
    qint64 codRubrica = 0;
    QString ragioneSociale;
    qint32 numeroDocumento = 0;
    QDate dataDocumento;
    Currency importo;       // the amount to collect, as stored
    bool incassata = false; // it has at least one collection
};

// What the code box holds, once read: an 18-character payment code, or a
// number with its year ("12-2023": the entry reduced to its digits, the last
// four being the year, the rest the number).
struct VoceIncasso
{
    bool codice = false; // a payment code
    QString codiceIncasso;
    qint64 numero = 0; // 0: no number (nothing can match)
    int anno = 0;
};

// The quick collection by payment code: invoices (SegnoMovimento 1) only,
// of every series, found by their payment code or by number and year; each
// collection is the invoice's whole amount and closes its item, in one
// transaction that looks at the invoice again. Every value is bound. A
// refusal throws Errore(ArchivioIncassi::Rifiutata) with the text to show.
class ArchivioIncassoBollettini
{
public:
    // Most characters of the code box; an entry of exactly this length is a payment code.
    static constexpr int LunghezzaCodice = 18;
    // The collection type of a payment code: postal current account.
    static constexpr quint8 TipoBollettino = 3;

    explicit ArchivioIncassoBollettini(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The entry read: 18 characters a payment code; otherwise its digits,
    // the last four the year and the rest the number.
    static VoceIncasso Leggi(const QString &voce);
    // An entry without "-" (a number alone): the text "NN-AAAA" it becomes,
    // the year being annoRiferimento when invoice NN of that year exists,
    // else the year before.
    QString Completa(const QString &voce, int annoRiferimento);

    // The year of the latest invoice, the year of oggi when there is none.
    int AnnoRiferimento(const QDate &oggi);

    // The invoice of the entry (the newest by date when more match; by
    // payment code or number and year), with its customer; none when the
    // customer is missing too.
    std::optional<FatturaDaIncassare> Cerca(const QString &voce);

    // Collects invoice idFattura in full (its Importo), in one transaction:
    // refused when the invoice is gone or is no longer without collections
    // (another user collected it meanwhile: messaggioIncassata is the text
    // given). Then closes its item. Returns the new collection's ID.
    qint32 Incassa(qint32 idFattura, const QDate &dataIncasso, const QString &conto, quint8 tipo, const QString &note,
                   const QDateTime &adesso, const QString &messaggioIncassata);

    // "Numero Riferimento Fattura" [" " + the entry when it is not a payment code] " inesistente!".
    static QString MessaggioInesistente(const QString &etichetta, const QString &voce);
    // "Fattura" [" " + the entry when it is not a payment code] " già incassata (o parzialmente incassata)!".
    static QString MessaggioIncassata(const QString &voce);
    // "Incasso fatt. n. 12 del 05/03/2024" and " con conto corrente postale"
    // for a payment code, else the phrase of the type chosen.
    static QString NotaPredefinita(const FatturaDaIncassare &fattura, bool codice, int tipo);

private:
    std::optional<FatturaDaIncassare> cerca(const VoceIncasso &v);

    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
