#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// The notice that tells a customer a collection was recorded, with the
// customer's whole balance and open documents: what it needs read in one
// go (Leggi), then subject, body and the question before sending composed
// from those values alone.
namespace EMailIncasso {

// An open document of the customer.
struct DocumentoAperto
{
    qint16 segnoMovimento = 1;
    qint32 numeroDocumento = 0;
    QDate dataDocumento;
    Currency importo;   // as stored, without sign
    Currency incassato; // the sum of its collections
};

struct Dati
{
    // The collection.
    quint8 tipoIncasso = 0;
    Currency importoIncasso;
    // Its document.
    qint16 segnoMovimento = 1;
    qint32 numeroDocumento = 0;
    QDate dataDocumento;
    Currency importoDocumento; // signed
    bool partitaChiusa = false;
    // The customer.
    qint64 codRubrica = 0;
    QString indirizzo;   // "" none
    Currency differenza; // invoiced less collected, every document
    QList<DocumentoAperto> aperti;
    std::optional<QString> firma; // DatiStudio.FirmaEMail when DatiStudio has a row
};

// The collection idIncasso and what the notice says of its customer;
// nullopt when the collection is gone.
std::optional<Dati> Leggi(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, qint32 idIncasso);

// "Registrazione Incasso Fattura n. 12 del 15/01/2020" ("Nota di credito" for a credit note).
QString Oggetto(const Dati &d);
// The body, every line ended by CR LF (the signature, last, as stored).
QString Corpo(const Dati &d);
// "Stai per inviare una E-Mail all'indirizzo <address>", the certified-mail
// warning for an address holding "@PEC." in any case, CR LF, "Vuoi continuare?".
QString Domanda(const QString &indirizzo);

inline const QString MessaggioContesto = QStringLiteral("Operazione non consentita in questo contesto!");
inline const QString MessaggioNessunIncasso = QStringLiteral("Nessun incasso da inviare o incasso non selezionato!");
inline const QString MessaggioSenzaIndirizzo =
    QStringLiteral("Indirizzo E-Mail destinatario non disponibile in Rubrica!");
inline const QString TitoloAvvertimento = QStringLiteral("Avvertimento");
inline const QString MessaggioAttesa = QStringLiteral("Attendere prego, Creazione E-Mail in corso...");

} // namespace EMailIncasso
