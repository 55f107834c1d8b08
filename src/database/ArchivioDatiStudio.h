#pragma once

#include <QString>

namespace tqGestioneTabelle {
class Connessione;
}

// The company's own data, the one row of DatiStudio of a company database.
class ArchivioDatiStudio
{
public:
    explicit ArchivioDatiStudio(tqGestioneTabelle::Connessione &azienda) : m_azienda(azienda) {}

    // The row of a company whose archives were just imported: its code and
    // name, the document title "Fattura" and the description column's
    // heading "Oggetto della prestazione"; every other field keeps the
    // table's default; nothing when the table has a row already. Throws
    // Errore when it cannot be written.
    void AggiungiRigaImportazione(const QString &sigla, const QString &denominazione);

private:
    tqGestioneTabelle::Connessione &m_azienda;
};
