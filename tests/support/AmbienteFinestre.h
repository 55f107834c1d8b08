#pragma once

// The main window's side as the frame sees it, for the tests of a framed
// window: a stand-in main window loaded first (so that the window under test
// is the second loaded), no accounts, a printer present. Header only: the
// tests that use it link the frame.

#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqAmbienteFrame.h"

#include <QWidget>

class AmbienteFinestre : public tqAmbienteFrame
{
public:
    AmbienteFinestre() : m_precedente(tqAmbiente::Registra(this))
    {
        principale.setObjectName(QStringLiteral("frmMain"));
        RegistroFinestreCaricate::Azzera();
        RegistroFinestreCaricate::ImpostaPrincipale(&principale);
    }
    ~AmbienteFinestre() override
    {
        RegistroFinestreCaricate::Azzera();
        tqAmbiente::Registra(m_precedente);
    }
    void ImpostaPannelloAccesso(const QString &, bool) override {}
    void NascondiPannelloAccesso() override {}
    bool AccountAttivi() const override { return false; }
    bool StampantePresente() const override { return true; }
    QWidget principale;

private:
    tqAmbienteFrame *m_precedente;
};
