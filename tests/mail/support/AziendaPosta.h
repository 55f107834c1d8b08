#pragma once

// A company for the mail tests: the e-invoice company fixture (real schema,
// the company in line, the message box scripted) as "Studio Alfa", with its
// document titles in the session's cache, an e-mail signature, the side-menu
// page of the invoices-by-e-mail window, and rows written in one line each:
// customers with their address and group, issued documents printable by the
// real layouts (one line, one VAT row) and their collections.

#include "support/AziendaFE.h"

#include "common/Currency.h"

#include <QDate>
#include <QString>

class AziendaPosta : public AziendaFE
{
public:
    AziendaPosta();

    static inline const QString Ditta = QStringLiteral("Studio Alfa");
    static inline const QString Firma = QStringLiteral("Studio Alfa\r\nVia Roma 1 - Forlì");

    struct Cliente
    {
        qint64 codice = 1;
        QString ragioneSociale = QStringLiteral("Rossi Mario");
        QString email = QStringLiteral("rossi@example.it");
        QString gruppo{};
    };
    qint32 cliente(const Cliente &c);

    struct Fattura
    {
        qint64 numero = 12;
        QDate data = QDate(2024, 3, 15);
        qint64 cliente = 1;
        int segno = 1;
        int sezionale = 0;
        Currency importo = Currency::daUnita(1220);
        bool chiusa = false;
        Currency cassa1{};
        Currency ritenuta{};
        Currency altraRitenuta{};
    };
    qint32 fattura(const Fattura &f);
    qint32 incasso(qint32 idDocumento, Currency importo, const QDate &data = QDate(2024, 3, 20));
};
