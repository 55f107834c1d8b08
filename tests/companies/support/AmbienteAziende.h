#pragma once

// A data folder in a temporary directory with its catalogue and code tables
// open as the program has them, the company session's neighbours faked and
// the message box scripted (database/AziendaDiProva.h), and helpers to make
// and read company folders.

#include "database/AziendaDiProva.h"

#include <QStringList>
#include <memory>

class AmbienteAziende
{
public:
    AmbienteAziende();
    ~AmbienteAziende();

    AziendaDiProva::CartelleDiProva cartelle;
    AziendaDiProva::ServiziFinti servizi;

    QString ditte() const { return cartelle.ditte(); }
    QString catalogo() const { return cartelle.dati() + QStringLiteral("CatalogoDitte.db"); }

    // A company folder DIT/<cartella> with its database and a DatiStudio row.
    void creaAzienda(const QString &cartella, const QString &nome, bool delega = false, bool attiva = false);
    // Writes a file (and its folders).
    static void scriviFile(const QString &percorso, const QByteArray &contenuto = "x");
    // The catalogue rows "Codice|Descrizione|Chiave|Delega|AttivaFatturaPA", by code.
    QStringList righeCatalogo() const;
    // Names in DIT (hidden ones too), sorted.
    QStringList vociDitte() const;
    // Every row of every data table of a database, as text, for comparing contents.
    static QStringList contenuto(const QString &fileDatabase);
    // Every entry under the folder, sorted: a folder as "path/", a file as
    // "path hash-of-its-bytes" ("path" alone without lContenuto); the company
    // folders' in-use locks left out.
    static QStringList albero(const QString &cartella, bool lContenuto = true);
    // Texts of the messages shown (with that heading only, when given).
    QStringList testi(const QString &titolo = QString()) const;

    // The body of a child process: another program with the company of the
    // data folder under radice open (through the company session), which
    // prints "APERTA" and holds it until its input ends. Returns its exit code.
    static int TieniAperta(const QString &radice, const QString &codice);
};
