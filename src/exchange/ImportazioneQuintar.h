#pragma once

#include "exchange/mImportazione.h"

#include <QString>
#include <QStringList>

#include <functional>

// The run of the import of the MS-DOS sales program: a new company database
// "_Velmorasti.db" is built beside the company's "Velmorasti.db", filled from
// the tables PRO0, CLI0 (folder LICENZE/BAS) and LIC0 (LICENZE/DAT) of the
// source folder, given its relations, and only then put in the place of the
// company database. The old file is kept until the new one is in place (a
// failed swap puts it back); no "_Velmorasti" file is left. The company must
// be closed meanwhile (the caller's job).
namespace ImportazioneQuintar {

// The folder of the sales program's data in a volume or folder: "LICENZE/BAS"
// with PRO0.DBF, found in any letter case; "" when it is not there.
QString CartellaDati(const QString &radice);

struct Esito
{
    int importate = 0;
    QStringList rifiutate; // the rows the target refused, table by table
};

// Runs the import for the company of that code and name from the volume or
// folder radice. The new database comes with its company row (DatiStudio:
// the code, the name, the document title "Fattura" and the heading
// "Oggetto della prestazione"), so that only a run that completed gives the
// company a new row. Throws Errore (its text for the user) when a table
// cannot be opened or read to its end, or when the new database cannot be
// built or put in place: the company database is then as it was.
Esito Esegui(const QString &codiceAzienda, const QString &denominazione, const QString &radice,
             const std::function<void(const QString &tabella)> &tabellaInCorso = {},
             const mImportazione::Avanzamento &avanzamento = {});

} // namespace ImportazioneQuintar
