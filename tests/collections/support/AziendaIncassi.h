#pragma once

// The company of a temporary data folder (AziendaDiProva::Azienda) with
// writers of what the collection windows read: customers, issued documents,
// their collections, invoicing blocks and charges to invoice; readers of a
// document's collections and item state as texts.

#include "support/AziendaDiProva.h"

#include "common/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

class AziendaIncassi : public AziendaDiProva::Azienda
{
public:
    // "1.234,50" -> Currency.
    static Currency euro(const QString &testo);

    qint32 cliente(qint64 codice, const QString &ragioneSociale) const;
    // An issued document of the customer: amount without sign, segno 1 invoice, -1 credit note.
    qint32 documento(qint64 codice, qint32 numero, const QDate &data, const QString &importo, int segno = 1,
                     bool chiusa = false, int sezionale = 0) const;
    qint32 incasso(qint32 idDocumento, const QDate &data, const QString &importo, int tipo = 0,
                   const QString &note = QString(), const QString &conto = QString()) const;
    qint32 blocco(qint32 idRubrica, const QString &note) const;
    qint32 addebito(qint64 codice, qint32 idFattura = 0) const;

    // The document's collections, "dd/mm/yyyy|tipo|note|conto|importo" by date and ID.
    QStringList incassi(qint32 idDocumento) const;
    bool chiusa(qint32 idDocumento) const;
};
