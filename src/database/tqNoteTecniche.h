#pragma once

#include <QString>

// The structure documentation: one HTML page per table and the rows of the
// table StrutturaTabelle in the project database, written from the same
// definition calls that build the databases while the schema engine is in
// documentation mode (mStruttureMDB::CreaNoteTecniche runs it).
namespace tqNoteTecniche {

// The project database: ProgettoVelmorasti.db in the program folder (slot 0).
QString FileProgetto();

// Opens the project database (it must exist) and makes StrutturaTabelle anew;
// the rows of the run are written in one transaction, kept by
// ChiudiNoteTecniche(true) and dropped by ChiudiNoteTecniche(false).
[[nodiscard]] bool ApriNoteTecniche();
void ChiudiNoteTecniche(bool conferma = true);

// Rows of StrutturaTabelle: a database, a table of it, a field of that table.
// They raise Errore when the project database is not open or the row fails.
void ScriviNotaDatabase(const QString &nomeDatabase);
void ScriviNotaTabella(const QString &nomeTabella);
void ScriviNotaCampo(const QString &campo, const QString &descrizione, const QString &formato,
                     const QString &nomePrecedente, const QString &note);

// The folder of the pages (ending in "/").
void ImpostaCartella(const QString &cartella);
QString Cartella();

// The engine's documentation branches.
void IniziaPagina(const QString &nomeTabella);
void AggiungiCampo(const QString &campo, const QString &descrizione, int tipo, int dimensione,
                   const QString &nomePrecedente, const QString &note);
void ScriviPagina();

// The label of a type code ("Text", "Long", ...) and the format shown for a
// field: the label, a blank and the size when it is not 0 ("Text 50", "Date ").
QString EtichettaTipo(int tipo);
QString Formato(int tipo, int dimensione);

} // namespace tqNoteTecniche
