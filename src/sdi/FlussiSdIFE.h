#pragma once

#include "database/ServiziAzienda.h"

#include <QString>

// The company opening's calls into the e-invoice traffic: the load of the
// received packages, with its messages and wait window, the progressives of
// the rejected e-invoices, the reminder and the daily check. Registered at
// start-up by RegistraSdi in place of the company session's stand-in.
class FlussiSdIFE final : public ServiziAzienda::FlussiSdI
{
public:
    // The title of the load's messages.
    static const QString TitoloCaricamento;

    void ImportaFlussiRicevuti(const QString &cCodiceFiscale, const QString &cConnessione) override;
    QString ProgressiviScartati() override { return m_scartati; }
    void AvvisoPacchettiNonInviati(const QString &cConnessione) override;
    void SegnalaFileSenzaNotifica(const QString &cConnessione) override;

    // The one instance registered at start-up.
    static FlussiSdIFE &Istanza();

private:
    QString m_scartati;
};
