#pragma once

#include "exchange/TabellaOrigine.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tqGestioneTabelle {
class Connessione;
}

// The import of the MS-DOS sales program's tables into a company database:
// services (PRO0) into Programmi, customers (CLI0) into Rubrica with their
// persons, addresses and invoicing blocks, licences (LIC0) into Abbonamenti.
// Most fields follow one rule: a field of the company schema whose former
// name (kept by the schema engine) names a source column takes its value.
// Each table has fixed conversions on top. Rows are only added, one
// transaction per table; a row the target refuses is counted and listed,
// never dropped silently, and its side rows go with it.
namespace mImportazione {

// The service code: the code, "-" and the version when the version is
// exactly "XP" or "VN"; the code alone otherwise.
QString ComponiSigla(const QString &codice, const QString &versione);

struct Esito
{
    int lette = 0;         // source rows read (skipped ones too)
    int importate = 0;     // target rows stored
    QStringList rifiutate; // " - <row>: <reason>" for each row the target refused
};

// Called once per source row read, with the rows done and the rows in all.
using Avanzamento = std::function<void(int fatto, int totale)>;

// Copies the source table of that name ("PRO0", "CLI0", "LIC0") into its
// target table on the connection, in one transaction. Throws Errore with
// MessaggioDanneggiato(tabella) when the source cannot be read to its end
// (nothing of the table stays).
Esito ImportaTabellaDbf(const QString &tabella, const TabellaOrigine &origine, tqGestioneTabelle::Connessione &db,
                        const Avanzamento &avanzamento = {});

// The target table of a source table ("Programmi", "Rubrica", "Abbonamenti"; "" for another name).
QString TabellaDestinazione(const QString &tabella);

QString MessaggioDanneggiato(const QString &tabella);

} // namespace mImportazione
