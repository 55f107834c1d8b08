#include "postel/RegistraPostel.h"

#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "postel/ArchivioPostel.h"
#include "postel/frmGenerazioneFilePostel.h"
#include "postel/frmIncassoAutomaticoPostel.h"
#include "postel/frmPostelGenerazioneFile.h"
#include "shell/ServiziShell.h"

#include <exception>

void RegistraPostel(const RegistrazioneFinestra &registra)
{
    RegistraFinestra<frmGenerazioneFilePostel>(registra, QStringLiteral("frmGenerazioneFilePostel"));
    RegistraFinestra<frmPostelGenerazioneFile>(registra, QStringLiteral("frmPostelGenerazioneFile"));
    RegistraFinestra<frmPostelGenerazioneFileZOV>(registra, QStringLiteral("frmPostelGenerazioneFileZOV"));
    RegistraFinestra<frmIncassoAutomaticoPostel>(registra, QStringLiteral("frmIncassoAutomaticoPostel"));
    // The slip mailing layout the company chose on the Postel settings card.
    MainModulo::Servizi().TracciatoPostelAlternativo = [] {
        try {
            return ArchivioPostel(tqGestioneTabelle::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
                .TracciatoZov();
        } catch (const std::exception &) {
            return false; // no company in line, or its data cannot be read: the standard layout
        }
    };
}
