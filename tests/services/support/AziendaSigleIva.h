#pragma once

// The company of a temporary data folder (AziendaDiProva::Azienda) for the
// VAT-code tests, with a small code-tables database with exemption references
// open as dbTabelle, the message box scripted; helpers to write VAT codes,
// services, accounts and the rows that may use a VAT code.

#include "support/AziendaDiProva.h"

#include <QVariant>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

class AziendaSigleIva : public AziendaDiProva::Azienda
{
public:
    AziendaSigleIva();

    std::shared_ptr<tqGestioneTabelle::Connessione> tabelle() const;

    // Copies the side-menu pages of the VAT-code windows into the program's Menu folder.
    void copiaPagine() const;

    // Rows; each returns the row's ID. Values are written as given (a code
    // stored right-aligned is passed so).
    qint32 sigla(const QString &codice, const QString &descrizione, qint64 aliquota = 22, bool nuovo = true,
                 int natura = 0, const QString &riferimento = QString(), bool esenzioneBollo = false);
    qint32 prestazione(const QString &sigla, const QVariant &codSiglaIva, const QString &conto = QString());
    qint32 conto(const QString &sigla, const QString &descrizione);

    // Every VAT code as "Codice|Descrizione", by ID.
    QStringList sigle() const;
    // Every service as "SiglaProgramma|CodSiglaIva", by ID.
    QStringList prestazioni() const;
};
