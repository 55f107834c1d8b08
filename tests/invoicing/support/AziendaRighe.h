#pragma once

// A company of the data folder in a temporary directory for the tests of the
// invoice lines: its database built by the schema engine and open as the
// company in line's connection, the message box scripted; helpers that
// write VAT codes, services, charges of the queue and their management data.

#include "database/AziendaDiProva.h"
#include "support/MessaggiScriptati.h"

#include <QDate>
#include <QVariant>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

class AziendaRighe : public AziendaDiProva::Azienda
{
public:
    AziendaRighe();

    // A VAT code with its rate (whole units).
    void sigla(const QString &codice, qint64 aliquota, const QString &descrizione = QStringLiteral("Sigla"));
    // A service of the catalogue; returns its Id. Amounts as text ("35", "0,3333").
    qint32 prestazione(const QString &sigla, const QString &rigaInFattura, const QString &importo00,
                       bool richiestaQuantita = false, int tipoAddebito = 0, const QString &codSiglaIva = QString(),
                       const QString &conto = QString());

    // A charge of the queue; returns its ID.
    struct Addebito
    {
        qint64 codRubrica = 1;
        qint32 idFatturaEmessa = 0;
        qint32 idFatturaProForma = 0;
        QString riga = QStringLiteral("Addebito");
        QString importo = QStringLiteral("100");
        QString aliquotaIva = QStringLiteral("22");
        QVariant codSiglaIva = QStringLiteral("22");
        int ordineRighe = 0;
        QDate inizio;
        QDate fine;
        bool richiestaQuantita = false;
        QString quantita = QStringLiteral("0");
        QString importoUnitario = QStringLiteral("0");
        int tipoAddebito = 0;
        QString siglaPrestazione;
        QString conto;
    };
    qint32 addebito(const Addebito &a);
    // A management-data row of a charge; returns its ID.
    qint32 datoGestionale(qint32 idImporto, const QString &tipoDato, const QString &testo = QString(),
                          const QString &numero = QStringLiteral("0"), const QDate &data = QDate());
};
