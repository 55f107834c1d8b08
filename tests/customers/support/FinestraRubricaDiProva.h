#pragma once

// The customer card offscreen on a company of a temporary data folder: the
// card's side-menu page and the code tables its checks read are in place, the
// main window's side stands in, every right is granted and what reaches the
// command dispatcher is recorded. Drive the card through its frame: comando()
// follows a side-menu link as the page does.

#include "support/AmbienteFinestre.h"
#include "support/AziendaGruppi.h"

#include <QList>
#include <QPair>
#include <QPointer>

#include <memory>

class frmRubrica;

class FinestraRubricaDiProva
{
public:
    FinestraRubricaDiProva();
    ~FinestraRubricaDiProva();

    AziendaGruppi azienda;

    // Opens the card on its list (messages of the start-up dropped).
    frmRubrica *apri();
    frmRubrica *finestra() const { return m_w; }
    // Follows a side-menu link ("#CMD:Elimina", "#MNU:Saldaconto").
    void comando(const QString &link);
    // Moves the list to the customer of that Id.
    [[nodiscard]] bool posiziona(qint32 id);

    // Command keys and indexes that reached the dispatcher, in order.
    QList<QPair<QString, quint8>> comandi;

private:
    std::unique_ptr<AmbienteFinestre> m_ambiente;
    QPointer<frmRubrica> m_w;
};
