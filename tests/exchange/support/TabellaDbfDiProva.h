#pragma once

// dBASE III tables written by the tests through shapelib, in the shape the
// earlier programs left them:
//
//     TabellaDbfDiProva::Scrivi(file, {{"CODCLI", 6}, {"RAGSOC", 40}}, {{"5", "Alfa Srl"}});
//     TabellaDbfDiProva::Scrivi(file, {{"CODCLI", 6, 'N'}, {"DATALI", 8, 'D'}}, {{5, QDate(2024, 3, 17)}},
//                               "LDID/87", {0}); // another code page; row 0 deleted
//
// A value goes by its field's kind: a number of an 'N' field as an integer
// (as a decimal number when it is a double), a date of a 'D' field as
// yyyymmdd, a flag of an 'L' field as T or F; any other value as text, a
// QString in Latin-1 and a QByteArray as its bytes (a text in the MS-DOS
// code page). A null value writes the field empty as dBASE marks it; a row
// shorter than the fields leaves the rest unwritten. The file takes the name
// given (the library would give it an extension of its own).

#include <QList>
#include <QString>
#include <QVariant>

namespace TabellaDbfDiProva {

struct Campo
{
    const char *nome;
    int larghezza;
    char tipo = 'C';
    int decimali = 0;
};

// Writes the table (failing the test when it cannot): its fields, its rows
// and, among them, those marked deleted.
void Scrivi(const QString &file, const QList<Campo> &campi, const QList<QVariantList> &righe,
            const char *codePage = "LDID/2", const QList<int> &cancellate = {});

} // namespace TabellaDbfDiProva
