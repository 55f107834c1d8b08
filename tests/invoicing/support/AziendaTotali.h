#pragma once

// A company of the data folder in a temporary directory for the totals and
// status-panel tests: its database built by the schema engine and open as the
// company in line's connection, the code tables with a few exemption
// references open as dbTabelle; helpers to write VAT codes, customers,
// documents and their stored VAT detail.

#include "common/Currency.h"
#include "database/AziendaDiProva.h"
#include "support/MessaggiScriptati.h"

#include <memory>

class AziendaTotali : public AziendaDiProva::Azienda
{
public:
    AziendaTotali();

    // A VAT code, stored right-aligned as the program stores it, with its
    // exemption reference (an AswCod of the code tables, or any text).
    void sigla(const QString &codice, Currency aliquota, const QString &riferimento = QString());
    // A customer; returns its ID.
    qint32 cliente(qint64 codice, bool privato = false, Currency alqRitenuta = Currency(),
                   const QVariant &email = QVariant());
    // A document of the customer; returns its ID.
    qint32 documento(qint64 codiceCliente);
    // A stored VAT detail row of a document.
    void rigaIva(qint32 idDocumento, const QString &codice, const QVariant &assoggettamento, Currency aliquota,
                 Currency imponibile, Currency iva, const QString &conto);

private:
    qint32 ultimoId() const;
};
