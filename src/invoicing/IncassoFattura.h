#pragma once

#include "common/Currency.h"
#include "invoicing/StatoFattura.h"

#include <QString>

#include <memory>

class QWidget;

namespace tqGestioneTabelle {
class Connessione;
}

// The collection at issue: once a new document of an ordinary series has
// been saved for the first time and its transaction committed, the
// collection dialog offers to record what was collected; a confirmed
// collection is written to Incassi in a transaction of its own.
class IncassoFattura
{
public:
    explicit IncassoFattura(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // What the dialog's confirmation gives RegistraIncasso.
    struct Incasso
    {
        qint32 nIDFatturaEmessa = 0;
        Currency nImportoIncasso; // as confirmed, sign of the total due
        Currency nTotaleDovuto;   // etcLabel(3)
        qint16 nSegno = 1;        // 1 invoice, -1 credit note
        QString cNumeroDocumento; // aDati(0)
        QString cDataDocumento;   // aDati(1)
        QString cDataIncasso;     // "dd/mm/yyyy"; "" none
        QString cConto;
        quint8 nTipoIncasso = 0;
        QString cTipoIncasso;
    };

    enum class Esito {
        NessunIncasso, // no dialog, or the dialog declined: the grid stays as it is
        Registrato,    // stored: the window closes the line grid to new rows
        NonRegistrato, // confirmed but not stored (told to the user): the grid stays open
    };

    // The end of a save that committed (steps after the commit): in series
    // below 6, for a document not saved before (lNuovoDocumento), shows the
    // collection dialog with the total due and records what it confirms;
    // lNuovoDocumento becomes false either way. cDidascalia titles the
    // message of a failed write.
    Esito IncassoAllEmissione(StatoFattura &stato, qint32 nID, Currency nTotaleDovuto, const QString &cNumeroDocumento,
                              const QString &cDataDocumento, const QString &cDidascalia, QWidget *proprietario);
    // The same once the save has decided to offer it (its store has already
    // cleared lNuovoDocumento): the dialog and the write, without the checks.
    Esito OffriIncasso(const StatoFattura &stato, qint32 nID, Currency nTotaleDovuto, const QString &cNumeroDocumento,
                       const QString &cDataDocumento, const QString &cDidascalia, QWidget *proprietario);

    // Writes the Incassi row and, when the whole total was collected, closes
    // the document; one transaction, rolled back on any error. False then.
    [[nodiscard]] bool RegistraIncasso(const Incasso &incasso);

    // The note of the Incassi row.
    static QString Nota(const Incasso &incasso);

    static const QString MessaggioIncassoNonRegistrato;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
};
