#pragma once

// A record window that lets "another PC" write at the one moment a user
// cannot reach by hand: after the frame's checks of the whole card passed
// (the field's "CodiceEsistente" check among them), before the window's own
// store saves it. Header only: it derives from the window under test.

#include "framework/tqExplorerBarHost.h"

#include <functional>
#include <utility>

template <class Finestra> class FinestraConAltroPc : public Finestra
{
public:
    // Runs once, at the next save of the card.
    std::function<void()> altroPc;

    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override
    {
        Finestra::SchedaValidate(aDati, Annulla, nControllo);
        if (nControllo == tqFrame::TuttaLaScheda && !Annulla && altroPc)
            std::exchange(altroPc, nullptr)();
    }
};
