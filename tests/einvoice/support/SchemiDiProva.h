#pragma once

#include <QString>

// The shipped schemas for tests: a temporary program folder holding them in
// "Schemi/", as the installation does, and the outside check with xmllint.
namespace SchemiDiProva {

// Copies the schemas of resources/schemi into cartella + "/Schemi/" and makes
// cartella the program folder (path slot 0). False when a copy fails.
[[nodiscard]] bool PreparaCartellaProgramma(const QString &cartella);

// The shipped schema of that name, in the source tree.
QString Schema(const QString &nome);

// Runs "xmllint --nonet --noout --schema <schema> <file>": "" when the file is
// valid, else what xmllint said.
QString VerificaConXmllint(const QString &file, const QString &schema);
// The same for the bytes of an invoice, written to a temporary file and
// checked against the shipped FatturaPA schema.
QString FatturaConXmllint(const QByteArray &dati);

// The first word of libxml2's or libxslt's English found in a text meant for
// the user ("Element", "expected", "not", "failed", ...), outside the names
// and values it quotes in «»; "" when none.
QString ParolaInglese(const QString &testo);

} // namespace SchemiDiProva
