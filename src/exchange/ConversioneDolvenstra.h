#pragma once

#include "companies/mCataloghi.h"
#include "exchange/TabellaOrigine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

namespace tqGestioneTabelle {
class Connessione;
}

// The conversion of the company folders of Dolvenstra, the earlier fee-billing
// program, into companies of this program, in place (F9 of the
// company-opening window). A folder of DIT holding "Dolvenstra.mdb" and no
// company database gets a company database of this program's structure
// holding the old rows, copied by column name, less what this program no
// longer keeps, with the new settings and VAT codes given their defaults.
// The new database is built under a name of its own and takes its place only
// once complete; the old files go only then. A folder that already holds a
// company database is never touched, so no company of this program loses
// data. The catalogue is then rebuilt from every company folder.
namespace ConversioneDolvenstra {

// The old tables of a database file, by name; throws Errore with the reason
// when the file cannot be read. Reads Access files (tests replace it).
using Tabelle = QList<std::pair<QString, std::shared_ptr<const TabellaOrigine>>>;
using LetturaArchivio = std::function<Tabelle(const QString &file)>;
LetturaArchivio ImpostaLetturaArchivio(LetturaArchivio lettura);
// The tables of an Access file through the Jet reader.
Tabelle LeggiArchivioJet(const QString &file);

inline const QString FileOrigine = QStringLiteral("Dolvenstra.mdb");

// The old database of the folder ("Dolvenstra.mdb" in any letter case, a
// regular file), or "" when the folder is not one to convert: no such file,
// or a company database already there.
QString ArchivioDaConvertire(const QString &cartella);

// What a folder's conversion left out: rows the new database refused (a row
// hanging on a missing one, a repeated code), by table.
struct Esito
{
    QStringList righeScartate; // "Incassi: 2 righe"
};

// Copies the old tables into the company database just built (the
// connection, inside the caller's transaction) and applies the drops, resets
// and defaults. Throws Errore.
Esito ConvertiDatabase(tqGestioneTabelle::Connessione &db, const Tabelle &tabelle);

// Converts one folder of DIT (its name): reads the old file, builds the new
// database beside it and puts it in place, then removes the old "Dolvenstra.*"
// files. Throws Errore with the reason, leaving the folder as it was.
Esito ConvertiCartella(const QString &nome);

// The heading of the notice of the rows a conversion left out.
inline const QString TitoloAvvisi = QStringLiteral("Importazione da Dolvenstra");

// The whole conversion, as the companies window's F9 calls it: the
// catalogue connection open, the wait window shown. Shows no message: it
// returns what the window tells, in order: folder by folder, the rows left
// out (a notice under TitoloAvvisi) or the failure (grave), then the
// catalogue's rebuild's own notices. The catalogue ends listing every company
// folder.
QList<mCataloghi::Avviso> ConvertiArchiviPrecedenti();

} // namespace ConversioneDolvenstra
