#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Damaged database files for the tests, made the ways they come about: a
// copy cut short, a file emptied, junk written over a page.
namespace ArchiviGuasti {

// The whole content of a file ("" when it cannot be read).
QByteArray Contenuto(const QString &file);
// Writes the file anew with that content.
void Scrivi(const QString &file, const QByteArray &contenuto);
// Cuts the file to that many bytes.
void Tronca(const QString &file, qint64 byte);
// Writes junk over the root page of a table or an index of the database: the
// schema still reads, quick_check fails, and reading the object fails.
void GuastaPagina(const QString &file, const QString &oggetto);
// Sets the file's last change.
void DataModifica(const QString &file, const QDateTime &quando);

} // namespace ArchiviGuasti
