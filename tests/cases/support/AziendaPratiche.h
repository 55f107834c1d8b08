#pragma once

// The company of a temporary data folder with customers, VAT codes, cases,
// their activities and charge rows written straight into it, and read back.

#include "support/AziendaGruppi.h"

#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

class AziendaPratiche : public AziendaGruppi
{
public:
    // Copies the side-menu pages the cases window needs.
    void copiaPagine() const;

    // A customer with one branch carrying its phone; the customer's ID.
    qint32 clienteConTelefono(qint64 codice, const QString &ragioneSociale, const QString &telefono) const;
    void siglaIva(const QString &codice, Currency aliquota, int natura = 0,
                  const QString &descrizione = QString()) const;

    qint32 pratica(qint64 codRubrica, const QString &oggetto, const QDate &chiusura = QDate(), int priorita = 0,
                   const QDateTime &apertura = QDateTime(QDate(2024, 3, 1), QTime(9, 0))) const;
    struct Riga
    {
        QString descrizione = {};
        Currency importo = {};
        QString siglaIva = {};
        bool daAddebitare = false;
        qint32 idImporto = 0;
        QDate data = QDate(2024, 3, 6);
        QString tecnico = QStringLiteral("MR");
    };
    qint32 attivita(qint32 idPratica, const Riga &r) const;
    // A charge row of the queue; idFattura the invoice holding it.
    qint32 importo(qint64 codRubrica, Currency importo, qint32 idFattura = 0) const;

    // The case's activities by Id: "Descrizione|importo|SiglaIva|FlagAddebito|IDImportoDaFatturare".
    QStringList righeAttivita(qint32 idPratica) const;
    // The service CONS ("Consulenza", its invoice text too; 100,00, start-up
    // 25,00; VAT code 4, revenue account R01) with its account.
    void consulenza() const;

    // The charge queue by Id: "codRubrica|RigaInFattura|Importo|CodSiglaIva|AliquotaIva|TipoAddebito|TipoServizio".
    QStringList importi() const;

    // Every column of the table's row of that ID but the key, as stored
    // (SQLite's quote()), "Column=value" in the table's order; empty when
    // there is no such row.
    QStringList rigaRegistrata(const QString &tabella, qint32 id) const;
    // Every row of the table by ID, every column, as stored: "ID=...|Column=value|...".
    QStringList tabellaRegistrata(const QString &tabella) const;
    // The row base with the columns of proprie ("Column=value") in their place.
    static QStringList ConColonne(const QStringList &base, const QStringList &proprie);
};
