#pragma once

#include "common/Currency.h"

#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// A programme as the programme table keeps it: the fields of a Programmi
// row that are not its billing fields. importo is Importo00, the amount the
// window shows as "Importo Avviamento".
struct Programma
{
    qint32 id = 0; // 0: not saved yet
    QString sigla;
    QString descrizione;
    QString rigaInFattura;
    Currency importo;
    bool contrattoAgente = false;
    QString codiceProgramma;
    bool operator==(const Programma &) const = default;
};

// The programmes of one company database. A save writes only the fields
// above: VAT code, account, charge kind, quantity flag, start-up amount and
// grouping keep their values (a new row takes the table's defaults). Every
// change runs in one transaction; a refused change throws Errore(Rifiutata)
// with the Italian message to show, a database failure the data layer's
// Errore (its description is the database's reason). Values are always
// bound.
class ArchivioProgrammi
{
public:
    static constexpr int Rifiutata = 5;

    static const QString MessaggioAbbonamentiCollegati;
    static const QString MessaggioModificatoDaAltri;
    static const QString MessaggioProgrammaEliminato;
    static const QString MessaggioCodiceModificato;
    // A new programme's code that another programme has (%1: the code);
    // thrown as Errore(CodiciErrore::CodiceDuplicato).
    static const QString MessaggioCodiceEsistente;

    explicit ArchivioProgrammi(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The programme of that Id as stored; nothing when there is none.
    std::optional<Programma> Leggi(qint32 id);

    // Saves the programme and returns its Id: a new one (id 0) is added; a
    // stored one is written over letto, the values read when it was loaded
    // (only the fields changed since; refused when another user changed one
    // of them meanwhile, when the row is gone or when its code would
    // change). A new programme's code that another programme has (stored
    // meanwhile by another PC) is refused (CodiciErrore::CodiceDuplicato),
    // checked under the save's write lock. Nothing is stored when it throws.
    qint32 Salva(const Programma &programma, const Programma &letto = {});

    // True when subscriptions use the programme of that Id.
    bool HaAbbonamenti(qint32 id);
    // Deletes the programme; refused while subscriptions use it.
    void Elimina(qint32 id);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
