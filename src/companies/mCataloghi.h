#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace tqGestioneTabelle {
class Connessione;
}

// The company catalogue ElencoAziende: its rows, written with bound values
// and the key of CatalogoAziende::Chiave, and its rebuild from the company
// folders of DIT (path slot 11). Nothing here shows a message: what the
// rebuild has to tell is returned to the window, and a refusal throws Errore.
namespace mCataloghi {

// The heading of the rebuild's notices that are not grave.
inline const QString TitoloRicostruzione = QStringLiteral("Ricostruzione catalogo");

// What the rebuild or the conversion has to tell the user: a notice (an
// exclamation under its heading, the rebuild's a folder left out) or, grave,
// a company that could not be opened or converted (a critical message
// without a heading).
struct Avviso
{
    QString testo;
    bool grave = false;
    QString titolo = TitoloRicostruzione; // of a notice that is not grave
};

// ---- Rows ----------------------------------------------------------------------

// Adds a company's row: the name cut to 60 characters, the key taken from the
// whole name.
void AggiungiRiga(tqGestioneTabelle::Connessione &catalogo, const QString &cCodice, const QString &cDescrizione,
                  bool lDelega = false, bool lAttivaFatturaPA = false);
// Removes the rows of a code; returns how many.
int EliminaRiga(tqGestioneTabelle::Connessione &catalogo, const QString &cCodice);
// The name of the row of a code; no value when there is no row.
[[nodiscard]] bool Descrizione(tqGestioneTabelle::Connessione &catalogo, const QString &cCodice, QString &cDescrizione);

// ---- Rebuild --------------------------------------------------------------------

// Brings the catalogue's structure up to date and leaves the shared
// connections closed (after a first configuration).
void AggiornaArchiviComuni();

// Rebuilds the catalogue (F11 of the company-opening window): the structure,
// the shared connections opened, the wait window with lAttesa, the rebuild,
// then the shared connections closed with the menu in its no-company state.
// The caller has closed the company in line and the shared connections and
// opens them again afterwards. Returns what the rebuild has to tell.
QList<Avviso> RicostruisciCatalogo(bool lAttesa);

// The rebuild itself: the catalogue (dbCatalogoDitte, open) is emptied and a
// row is added for each company folder of DIT whose DatiStudio has a row.
// Names beginning with "." or "__" (the folders a restore builds) and ending
// in ".BAK" (any case) are never companies. A folder named in small letters
// is renamed in capitals first, so that the code always names its folder
// (when the capitals are taken, it is left out with a notice); a name
// longer than a code is left out with a notice; a company that cannot be
// opened gets the grave notice "Errore nell'apertura dell'azienda con
// codice ..." and the rebuild goes on. Returns the notices in order.
QList<Avviso> RicostruisciElencoAziende();

// ---- Earlier product's folders ------------------------------------------------------

// The conversion of the company folders of the earlier product, which the
// data-exchange folder installs at start-up. It finds the catalogue open and
// the path slots set, empties and refills the catalogue and returns what it
// has to tell, in order. Returns the previous one.
using ConversioneArchivi = std::function<QList<Avviso>()>;
ConversioneArchivi ImpostaConversioneArchivi(ConversioneArchivi conversione);
// True when a conversion is installed.
bool ConversioneDisponibile();
// The text shown when none is.
inline const QString MessaggioConversioneNonDisponibile =
    QStringLiteral("Funzione non disponibile in questa versione del programma.");

// The frame of the conversion (F9 of the company-opening window), as
// RicostruisciCatalogo with the conversion in place of the rebuild. Without
// a conversion installed it throws MessaggioConversioneNonDisponibile and
// changes nothing. Returns what the conversion has to tell.
QList<Avviso> ImportaArchiviPrecedenti(bool lAttesa);

} // namespace mCataloghi
