#pragma once

// A small Access (Jet 4) database written by the tests, since none can be
// fetched: a header page, a page of table maps, the catalogue (MSysObjects)
// and, for each table, its definition page and data pages, in the layout the
// Access reader expects. No indexes, no long values; texts uncompressed.
//
//     ArchivioJetDiProva::Tabella t{"TIRVO2", {{"CLI_COD", Tipo::Testo}, ...}, {{"1", ...}, ...}};
//     const ArchivioJetDiProva::Pagine p = ArchivioJetDiProva::Scrivi(file, {t});
//     // p.dati["TIRVO2"]: its data pages, to damage one

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace ArchivioJetDiProva {

inline constexpr int Pagina = 4096;

enum class Tipo {
    Testo,  // text of up to 100 characters (a QString)
    Intero, // long (an integer)
    Numero, // double
    Data,   // date and time: a QDate, a QDateTime, or a double written as it is (a value that is no date)
};

struct Colonna
{
    QString nome;
    Tipo tipo = Tipo::Testo;
};

struct Tabella
{
    QString nome;
    QList<Colonna> colonne;
    QList<QVariantList> righe; // a null value: a null field
};

// Where the parts of the file stand, by page number.
struct Pagine
{
    int totale = 0;
    int catalogo = 2;                // definition of MSysObjects
    int righeCatalogo = 3;           // its rows, a table's each in the order given
    QHash<QString, int> definizione; // table -> its definition page
    QHash<QString, QList<int>> dati; // table -> its data pages
    int mappe = 1;                   // the page of the tables' page maps
};

// Writes the database; the pages as laid out.
Pagine Scrivi(const QString &file, const QList<Tabella> &tabelle);

// The offset in the file of a table definition's row count (a 32-bit number).
inline constexpr int PosizioneRighe = 16;

// Old tables in the shape of the earlier billing program's Windows database
// for company 2 (TIRVO2, TVFAT2, TVINC2), with enough invoices to fill several
// data pages.
QList<Tabella> ArchivioTirpel(int fatture = 400);

} // namespace ArchivioJetDiProva
