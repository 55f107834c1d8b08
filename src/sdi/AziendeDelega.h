#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The companies of the catalogue that gave the intermediary the mandate for
// their e-invoices (ElencoAziende.Delega), with the tax data each keeps in
// its own database, and the settings of the installation's registration with
// the intermediary's service that the printed declaration names. Reads only.
namespace AziendeDelega {

// One company of the list: from the catalogue, then its own database.
struct Azienda
{
    QString codice;
    QString descrizione;
    QString codiceFiscale; // DatiFatturaElettronica.CodiceFiscale, "" when it could not be read
    QString partitaIva;    // DatiFatturaElettronica.IdCodice, likewise
};

// How many companies of the catalogue have the mandate.
int Conteggio(const std::shared_ptr<tqGestioneTabelle::Connessione> &catalogo);
// The companies with the mandate, by name; their tax data not read yet.
QList<Azienda> Elenco(const std::shared_ptr<tqGestioneTabelle::Connessione> &catalogo);

// How long the tax data of a company wait for another user's lock on its
// database (a compaction, a long write) before its row prints blank.
constexpr int AttesaPredefinitaMs = 5000;

// The tax data of the company of that catalogue code: the first row of
// DatiFatturaElettronica of "<cartellaDitte><codice>/Velmorasti.db", opened
// read-only, without following a link, after waiting at most attesaMs for
// its lock. Blank (both empty) when the code is not a plain folder name, the
// file is missing, not a regular file, empty or damaged, still locked, or
// the table has no row: never an error.
Azienda DatiFiscali(const QString &cartellaDitte, const Azienda &azienda, int attesaMs = AttesaPredefinitaMs);

// ---- Settings of the installation's registration ----
// The name under which the installation is registered with the service
// ("IntestatarioServizio") and the data controller of the privacy line
// ("TitolareTrattamento"): values of the program key.
QString IntestatarioServizio();
QString TitolareTrattamento();
// The web address of the service operator's direct delegation form
// "DelegaDiretta.pdf" (setting "IndirizzoDelegaDiretta"); "" when not set.
QString IndirizzoDelegaDiretta();
// The names of those settings, for the messages that name them.
inline const QString ImpostazioneIntestatario = QStringLiteral("IntestatarioServizio");
inline const QString ImpostazioneTitolare = QStringLiteral("TitolareTrattamento");
inline const QString ImpostazioneDelegaDiretta = QStringLiteral("IndirizzoDelegaDiretta");

// The delegation list the intermediary sent back: path slot 15, the
// installation's mailbox identifier and ".pdf"; "" when the identifier is
// not set or is not a plain file name.
QString FileElencoDeleghe();

} // namespace AziendeDelega
