#include "database/ArchivioDatiStudio.h"

#include "common/Connessione.h"

void ArchivioDatiStudio::AggiungiRigaImportazione(const QString &sigla, const QString &denominazione)
{
    // The code and the name are values: bound, never joined into the text.
    m_azienda.Esegui(QStringLiteral("INSERT INTO DatiStudio (Sigla,Denominazione,DescrizioneDocumento,"
                                    "IntestazioneColonna1) VALUES (?,?,?,?)"),
                     {sigla, denominazione, QStringLiteral("Fattura"), QStringLiteral("Oggetto della prestazione")});
}
