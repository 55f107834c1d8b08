#include "database/ArchivioDatiStudio.h"

#include "common/Connessione.h"

void ArchivioDatiStudio::AggiungiRigaImportazione(const QString &sigla, const QString &denominazione)
{
    // The code and the name are values: bound, never joined into the text.
    // Only a database without the row gets it: after a wizard closed without
    // a run the kept database already has its row, and a second one would
    // hide the company's data.
    m_azienda.Esegui(QStringLiteral("INSERT INTO DatiStudio (Sigla,Denominazione,DescrizioneDocumento,"
                                    "IntestazioneColonna1) SELECT ?,?,?,? WHERE NOT EXISTS (SELECT 1 FROM DatiStudio)"),
                     {sigla, denominazione, QStringLiteral("Fattura"), QStringLiteral("Oggetto della prestazione")});
}
