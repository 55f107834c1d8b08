#pragma once

// A company of the data folder in a temporary directory for the TD16 import:
// its database built by the schema engine and open as the company in line's
// connection, the stylesheets shipped with the program in the program folder,
// the received e-invoices folder (path slot 19), the message box scripted.

#include "database/AziendaDiProva.h"
#include "support/MessaggiScriptati.h"

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

class AziendaReverse : public AziendaDiProva::Azienda
{
public:
    AziendaReverse();

    // The company's VAT identifier.
    static const QString IdCodice;

    // The received e-invoices folder (slot 19) and a folder of the test's own files, ending in "/".
    QString fattureRicevute() const { return cartelle.radice() + QStringLiteral("FattureFE/"); }
    QString lavoro() const { return cartelle.radice() + QStringLiteral("lavoro/"); }

    // A register entry; returns its ID.
    qint32 voce(qint64 codice, const QString &ragioneSociale, const QString &partitaIva, const QString &codiceFiscale);
    // A journal row of a received file.
    void diario(const QString &nomeFileXml, bool xmlReverse, bool elaborato);
    // The register, the journal of received files and the messages emptied, so
    // that one company serves every test of a run.
    void svuota();
    // Rows of the table that satisfy the condition (bound values).
    int conteggio(const QString &tabella, const QString &condizione = QStringLiteral("1"),
                  const QVariantList &valori = {}) const;
};
