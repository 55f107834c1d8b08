#pragma once

#include "collections/ElencoPeriodo.h"
#include "framework/FinestraRecord.h"

#include <memory>
#include <optional>
#include <utility>

class QGridLayout;
class QLineEdit;

namespace tqGestioneTabelle {
class Connessione;
}

// The base of a printed list of the collections: one input card and no list,
// its first two descriptors a date range (txtDa "Data inizio", required;
// txtA "Data fine", which may stay empty and then leaves the range open
// upwards). A new card takes the window's proposed dates (the first and the
// last date of what it lists); the card never counts as changed; the whole
// card's check refuses an end before the start with "Intervallo date
// errato!" and the focus on txtDa; OK runs the window's Conferma, which
// reads and prints. A failing reading is let out to the frame, which tells
// it: nothing is printed.
//
// A window derives from it, passes its Forma (numeroDati counting the two
// dates), adds its own fields to the card's grid from row 1 (Griglia()),
// then calls CreaFrame() last; its InizializzaInput calls the base's first.
class FinestraElencoPeriodo : public FinestraRecord
{
    Q_OBJECT

public:
    enum : quint8 { DatoDa = 0, DatoA = 1 };

    ~FinestraElencoPeriodo() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // The range as the card holds it (an end that is empty or no date: open).
    ElencoPeriodo::Periodo Periodo() const;

protected:
    // titoloScheda: the card's caption; etichettaPeriodo: a caption before the
    // dates ("" none).
    FinestraElencoPeriodo(const Forma &forma, const QString &titoloScheda, const QString &etichettaPeriodo,
                          QWidget *parent);

    // The card and its grid: row 0 holds the dates over columns 0 to 4.
    QWidget *Scheda() const { return m_scheda; }
    QGridLayout *Griglia() const { return m_griglia; }
    // The texts of the dates as typed (trimmed), as the titles show them.
    QString TestoDa() const;
    QString TestoA() const;

    // The company in line.
    static std::shared_ptr<tqGestioneTabelle::Connessione> Azienda();
    // A warning over the window: style 48, the caption as title.
    void Avvisa(const QString &testo) const;

    // The dates a new card proposes (nothing: both stay empty).
    virtual std::optional<std::pair<QDate, QDate>> DateProposte() = 0;
    // The window's own defaults of a new card, after the dates.
    virtual void Azzera(DatiScheda &) {}
    // Reads and prints, once the card is checked.
    virtual void Conferma() = 0;

private:
    QWidget *m_scheda = nullptr;
    QGridLayout *m_griglia = nullptr;
    QLineEdit *m_txtDa = nullptr;
    QLineEdit *m_txtA = nullptr;
};
