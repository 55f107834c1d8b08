#include "invoicing/ServiziFatturazione.h"

#include "common/tqComandi.h"
#include "framework/RegistroFinestreCaricate.h"
#include "shell/ServiziShell.h"

namespace ServiziFatturazione {

namespace {

bool RegistroAperto()
{
    for (QWidget *finestra : RegistroFinestreCaricate::Finestre())
        if (finestra && finestra->objectName() == QLatin1String("frmFatturaElettronica"))
            return true;
    return false;
}

Servizi Predefiniti()
{
    Servizi s;
    s.StampaFatturaStandard = [](const StampaDocumento &) {
        MainModulo::MessaggioNonDisponibile(QStringLiteral("Stampa Fattura"));
    };
    s.StampaFatturaRitenute = [](const StampaDocumento &) {
        MainModulo::MessaggioNonDisponibile(QStringLiteral("Stampa Fattura"));
    };
    s.StampaFattura = [](const StampaDocumento &) {
        MainModulo::MessaggioNonDisponibile(QStringLiteral("Stampa Fattura"));
    };
    s.ImportoInLettere = [](const QString &) { return QString(); };
    s.EMail = [](const MessaggioEMail &) {
        return PostaElettronica::Esito::Con(PostaElettronica::EsitoInvio::Fallito, ServizioEMail::MotivoNonDisponibile);
    };
    // Clears the flag explicitly, so a DatiIncasso used before does not carry an earlier
    // confirmation back to its caller.
    s.FatturaIncasso = [](DatiIncasso &dati) { dati.lIncasso = false; };
    s.ApriFatturaElettronica = [] {
        tqComandi::EseguiComando(QStringLiteral("FatturaElettronica"));
        return RegistroAperto();
    };
    s.AggiungiSchedaFatturaElettronica = [](bool) {
        MainModulo::MessaggioNonDisponibile(QStringLiteral("Gestione Fatture Elettroniche Emesse"));
        return false;
    };
    s.ElencoFattureReverse = [](QWidget *) { return std::optional<QString>(); };
    return s;
}

Servizi &servizi()
{
    // Built on the first call. Ripristina assigns into this same object, so a reference taken
    // earlier from Attivi stays valid.
    static Servizi s = Predefiniti();
    return s;
}

} // namespace

Servizi &Attivi()
{
    return servizi();
}

void Ripristina()
{
    servizi() = Predefiniti();
}

} // namespace ServiziFatturazione
