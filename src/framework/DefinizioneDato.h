#pragma once

#include "framework/cDato.h"

#include <optional>
#include <span>

class QWidget;

// One field of a record window, declared once in a table with designated
// initializers and applied by ApplicaDefinizioni:
//
//     const DefinizioneDato Definizioni[] = {
//         {.n = DatoSigla, .controllo = "txtSigla", .etichetta = "Codice", .lunghezza = 8,
//          .obbligatorio = true, .maiuscolo = true, .senzaSpazi = true, .controllaAllUscita = true},
//         {.n = DatoDescrizione, .controllo = "txtDescrizione", .etichetta = "Descrizione", .lunghezza = 60},
//     };
//
// n is the window's own enum value. The fields after controllaAllUscita are
// for building the cards (FinestraRecord::CostruisciCampi) and for the
// window's own use; ApplicaDefinizioni does not read them.
struct DefinizioneDato
{
    // The kind of control a window builds for the field.
    enum class Controllo { Testo, Memo, Casella, Opzione, Elenco };

    quint8 n = 0;
    const char *controllo = nullptr; // the control's objectName (nullptr: the window binds it)
    const char *etichetta = nullptr; // the descriptor's Etichetta, named in its messages
    qint32 tipoInput = cDato::InputTesto;
    int lunghezza = 0; // the maximum length, 0 none
    quint8 decimali = 2;
    bool obbligatorio = false;
    bool maiuscolo = false;
    bool senzaSpazi = false;
    std::optional<double> minimo = std::nullopt;
    std::optional<double> massimo = std::nullopt;
    bool controllaAllUscita = false;

    Controllo tipo = Controllo::Testo;
    const char *colonna = nullptr;    // the column the store reads and writes
    const char *didascalia = nullptr; // the text a check box or option shows
    const char *testo = nullptr;      // the caption beside the field
    int scheda = 0;                   // the card it stands on (FinestraRecord::CostruisciCampi)
    int daColonna = 1;                // the grid column its control starts at (0: no caption before it)
    int colonne = 0;                  // the columns its control spans (0: as its kind takes)
};

// Binds and sets up the descriptors of the table: each control is found by
// its objectName under finestra (a name the window lacks throws Errore
// CodiciErrore::ElementoNonTrovato: a fault of the window, found by its tests).
void ApplicaDefinizioni(DatiScheda &aDati, const QWidget *finestra, std::span<const DefinizioneDato> definizioni);
