#pragma once

// The customer card offscreen on a company of a temporary data folder: the
// card's side-menu page and the code tables its checks read are in place, the
// main window's side stands in, every right is granted and what reaches the
// command dispatcher is recorded. The card is driven by a FinestraDiProva.

#include "support/AziendaGruppi.h"
#include "support/FinestraDiProva.h"

#include "customers/frmRubrica.h"

#include <QList>
#include <QPair>

#include <initializer_list>

class FinestraRubricaDiProva
{
public:
    FinestraRubricaDiProva();
    // The card's side-menu page in the program folder and the code tables
    // its checks read (StatiEsteri, Nazioni, CausalePagamento, ComuniCU)
    // created with the rows given and opened.
    static void PreparaCartelle(AziendaGruppi &a, std::initializer_list<const char *> righe = {});
    ~FinestraRubricaDiProva();

    AziendaGruppi azienda;
    // The card's driver (opened by apri).
    FinestraDiProva<frmRubrica> driver{&azienda.messaggi};

    // Opens the card on its list (messages of the start-up dropped).
    frmRubrica *apri() { return driver.apri(); }
    frmRubrica *finestra() const { return driver.finestra(); }
    // Follows a side-menu link ("#CMD:Elimina", "#MNU:Saldaconto").
    void comando(const QString &link) const { driver.comando(link); }
    // Moves the list to the customer of that Id.
    [[nodiscard]] bool posiziona(qint32 id) const { return driver.frame()->PosizionaRecord(id); }

    // Command keys and indexes that reached the dispatcher, in order.
    QList<QPair<QString, quint8>> comandi;
};
