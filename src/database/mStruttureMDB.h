#pragma once

#include <QString>

// The schema engine: every database of the program is created and brought up
// to its current structure through these calls. The engine only adds what is
// missing (tables, fields, indexes, relations) and never alters what exists.
//
// Calling order within a builder: ApriStruttura; per table CreaTabella, its
// CreaCampo calls, its CreaIndice calls, ChiudiTabellaDef; then the
// CreaRelazione calls; then ChiudiStruttura. One structure run at a time.
namespace mStruttureMDB {

// Field type codes.
enum TipoCampo : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Opens (repairing when needed) or creates folder + nome + ".db"; reports a
// file that can be neither opened nor created. StrutturaAperta() tells the result.
void ApriStruttura(const QString &cartella, const QString &nomeDatabase);
// True while a database is in work (after a successful ApriStruttura).
bool StrutturaAperta();

// Makes the table the one in work, creating its definition when missing.
void CreaTabella(const QString &nomeTabella);
// Adds the field to the table in work when missing (a field with the same
// name in another letter case counts as present).
void CreaCampo(const QString &nomeCampo, const QString &nomePrecedente, int tipo, int dimensione,
               bool lunghezzaZero, bool richiesto, const QString &descrizione, const QString &note,
               bool contatore);
// Adds the unique index "idx" + campo1 + campo2 to the table in work when missing.
void CreaIndice(const QString &campo1, bool primario, const QString &campo2 = QString());
// Appends a new table to the database; ends the table in work.
void ChiudiTabellaDef();
// Adds the relation "rel" + detail table, with cascading update and delete, when missing.
void CreaRelazione(const QString &tabellaPrincipale, const QString &campoPrincipale, const QString &tabellaDettaglio,
                   const QString &campoDettaglio);
// Closes the database in work.
void ChiudiStruttura();

} // namespace mStruttureMDB
