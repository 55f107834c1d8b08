#pragma once

// A company for the Postel tests: the e-invoice company (real schema, the
// company in line, the message box scripted) with its name and footer, the
// Postel service's two addresses in the settings, and customers with postal
// branches and invoices written in one line each.

#include "support/AziendaFE.h"

#include <QDate>
#include <QString>

#include <vector>

class AziendaPostel : public AziendaFE
{
public:
    static const QString IndirizzoReale;
    static const QString IndirizzoProva;

    AziendaPostel();

    // A complete branch marked as postal address (or not).
    static Sede Postale(bool recapito = true, const QString &cap = QStringLiteral("20100"));
    // A customer with the branches given; its ID.
    qint32 cliente(qint64 codice, const QString &nome, std::vector<Sede> sedi = {Postale()});
    // An invoice of the customer (1 January 2024 on, one "Canone" line of 100 plus VAT 22); its ID.
    qint32 fattura(qint64 numero, qint64 codRubrica, int segno = 1, int sezionale = 0,
                   const QDate &data = QDate(2024, 1, 3));
    // The Postel row with its progressive and settings.
    void postel(int progressivo, const QString &codicePostel = QStringLiteral("ABC123"),
                const QString &conto = QStringLiteral("12345678"));
};
