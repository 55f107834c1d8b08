#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Helpers of the data-access tests: databases made with plain SQLite, read
// back without the layer under test, and the registry emptied between tests.
namespace DatiDiProva {

// Creates (or extends) the database file with the given statements.
void CreaDatabase(const QString &percorso, const QStringList &istruzioni);
// The first column of the first row, read with plain SQLite (null when none).
QVariant Leggi(const QString &percorso, const QString &sql);
// Closes every named recordset and connection.
void ChiudiTutto();
// The table most tests use: every field type of the program.
QStringList SchemaClienti();

} // namespace DatiDiProva
