#pragma once

// A company of the data folder in a temporary directory, for the tests of
// every folder past the company session:
//
//     AziendaDiProva::Azienda azienda;            // DIT/0001/Velmorasti.db, open as the company in line
//     azienda.InserisciRiga(QStringLiteral("Gruppi"), {{"Sigla", "NORD"}, {"Descrizione", "Nord"}});
//     azienda.altroPc()->Esegui(...);             // another PC: a connection of its own to the same file
//
// and the helpers of the data folder it is built on (the folders, statements
// on a database file, named-field rows, closing every connection).

#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include "common/Connessione.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <utility>

namespace AziendaDiProva {

// A data folder in a temporary directory: path slots, the private temporary
// folder and the settings all inside it.
class CartelleDiProva
{
public:
    CartelleDiProva();
    ~CartelleDiProva();
    CartelleDiProva(const CartelleDiProva &) = delete;
    CartelleDiProva &operator=(const CartelleDiProva &) = delete;

    QString radice() const { return m_dir.path() + QLatin1Char('/'); }
    QString programma() const { return radice() + QStringLiteral("programma/"); }
    QString dati() const { return radice() + QStringLiteral("ARCHIVI.TQ/Velmorasti/"); }
    QString ditte() const { return dati() + QStringLiteral("DIT/"); }
    QString fe() const { return radice() + QStringLiteral("ARCHIVI.TQ/FE/"); }
    QString azienda(const QString &codice) const { return ditte() + codice + QLatin1Char('/'); }
    QString fileAzienda(const QString &codice) const { return azienda(codice) + QStringLiteral("Velmorasti.db"); }

private:
    QTemporaryDir m_dir;
};

// Runs a statement with bound values on a database file, through a connection
// of its own (as another program would).
void Esegui(const QString &file, const QString &sql, const QVariantList &valori = {});
// The first column of the first row (null when none), read the same way.
QVariant Leggi(const QString &file, const QString &sql, const QVariantList &valori = {});
// Every row of every table of the database file, "Tabella:valore|valore|…",
// tables by name and rows as stored: two readings compare whole.
QStringList Contenuto(const QString &file);

// A row by its fields' names: {{"Sigla", "NORD"}, {"Descrizione", "Nord"}}.
using Riga = QHash<QString, QVariant>;
// The INSERT of a named-field row, with its values bound: (sql, values).
std::pair<QString, QVariantList> IstruzioneInserimento(const QString &tabella, const Riga &riga);
// Writes the row into the table of the database file.
void InserisciRiga(const QString &file, const QString &tabella, const Riga &riga);

// Another PC in a process of its own: the test program runs again as
// "<program> --altro-pc <file> <sql> <values...>" and runs the one statement
// (values bound as texts) on the database file. Its exit code: 0 done, 5 the
// statement refused (the reason on the error output).
int EseguiInAltroProcesso(const QString &file, const QString &sql, const QStringList &valori = {});
// The child's side: the mode "--altro-pc" of the test program.
extern const RaccoltaProve::Figlio AltroPc;

// The main() of a test program that plays another PC in a process of its own.
#define VELMORASTI_MAIN_CON_ALTRO_PC(Classe)                                                                           \
    PROVA_MAIN_CON_FIGLI(Classe, QApplication, RaccoltaProve::Figli{AziendaDiProva::AltroPc})

// A company database built by the schema engine in DIT/<codice>, with the
// given DatiStudio and DatiFatturaElettronica rows (an empty row: none).
bool CreaAzienda(const QString &codice, const Riga &datiStudio = {}, const Riga &datiFE = {});

// Closes every named recordset and connection.
void ChiudiTutto();

// Copies side-menu pages of the program (Menu/<pagina>) into the program
// folder's Menu; every page ("mnu*.HTM") when none is named.
void CopiaPagine(const CartelleDiProva &cartelle, const QStringList &pagine = {});

// The company 0001 of a data folder in a temporary directory: its database
// built by the schema engine (once per test program, then copied) and open
// as the company in line's connection, the message box scripted.
class Azienda
{
public:
    Azienda();
    virtual ~Azienda();
    Azienda(const Azienda &) = delete;
    Azienda &operator=(const Azienda &) = delete;

    CartelleDiProva cartelle;
    MessaggiScriptati messaggi;

    static const QString Codice; // the company's code, its folder under DIT
    QString fileAzienda() const { return cartelle.fileAzienda(Codice); }
    // The company in line's connection (the one the windows and stores use).
    std::shared_ptr<tqGestioneTabelle::Connessione> connessione() const;
    // Another PC: a connection of its own to the company's file, which sees
    // nothing of this program's transactions and is seen only once it wrote.
    std::shared_ptr<tqGestioneTabelle::Connessione> altroPc() const;

    // Writes a named-field row through the company's connection; returns its ID.
    qint32 InserisciRiga(const QString &tabella, const Riga &riga) const;
    // ... through another PC's connection.
    qint32 InserisciRigaAltroPc(const QString &tabella, const Riga &riga) const;
    // Runs a statement as another PC in a process of its own (EseguiInAltroProcesso); its exit code.
    [[nodiscard]] int altroPcInProcesso(const QString &sql, const QStringList &valori = {}) const
    {
        return EseguiInAltroProcesso(fileAzienda(), sql, valori);
    }
    // The first column of the first row (null when none).
    QVariant valore(const QString &sql, const QVariantList &valori = {}) const;
    // How many rows the table holds.
    int righe(const QString &tabella) const;

    // Copies side-menu pages into the program folder's Menu (every page when none is named).
    void copiaPagine(const QStringList &pagine = {}) const { CopiaPagine(cartelle, pagine); }
};

} // namespace AziendaDiProva
