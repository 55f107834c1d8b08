/*
 * Connects the shared account manager with the main window: it supplies the archive, the paths and
 * the menu entries, runs the login, then loads what belongs to the user. PreparaAccountUtenti
 * configures the manager that LoginUtente then questions. ChiaveUtente gives the settings key for
 * the recent list, the window layout and the last access, so SalvaElencoRecenti writes where
 * LoginUtente reads. Steps on the main window are skipped when there is none.
 */
#include "shell/LoginUtenti.h"

#include "common/ConversioniBinarie.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "database/ServiziAzienda.h"
#include "platform/PannelliStato.h"
#include "platform/cGestioneUtenti.h"
#include "shell/Avvio.h"
#include "shell/Edizione.h"
#include "shell/frmMain.h"

namespace MainModulo {

namespace {

// The main menu bar as the account manager lists it, read at each use (the
// main window may come and go; without one the list is empty).
const BarraMenuFunzione &barraMenuUtenti()
{
    // Static because PreparaAccountUtenti hands its address to the account manager, so the object
    // must outlive that call.
    static const BarraMenuFunzione barra([] {
        QList<VoceMenuUtenti> voci;
        frmMain *f = frmMain::Istanza();
        if (!f)
            return voci;
        // Menu entries count from 1. Separators are left out, so a position in voci is not a menu
        // index; the code and the key identify the entry.
        for (int i = 1; i <= f->barMenu.NumeroVociMenu(); ++i) {
            if (f->barMenu.SeparatoreVoce(i))
                continue;
            voci << VoceMenuUtenti{f->barMenu.TestoVoceMenu(i), f->barMenu.CodiceVoce(i), f->barMenu.ChiaveDaIndice(i)};
        }
        return voci;
    });
    return barra;
}

void impostazioniAccount(const QString &nomeArchivio)
{
    cGestioneUtenti &g = cGestioneUtenti::Globale();
    const QString dati = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoArchivi);
    QString programma = CartellaProgramma();
    if (programma.endsWith(QLatin1Char('/')))
        programma.chop(1);
    g.ImpostaNomeArchivio(nomeArchivio);
    g.ImpostaPercorsoArchivio(dati);
    g.ImpostaPercorsoDati(dati);
    g.ImpostaCartellaEseguibile(programma);
    g.ImpostaNomeProdotto(Edizione::NomeProgramma);
    g.ImpostaDescrizioneProdotto(Edizione::NomeEdizione);
}

} // namespace

QString ChiaveUtente(int idUtente)
{
    return Impostazioni::ChiaveProgramma + QLatin1Char('\\') + AllineaNumero(idUtente, 5, QStringLiteral("0"));
}

QString TestoUltimoAccesso(const QString &nomeUtente)
{
    // The clock is read once, so date and time belong to the same instant even around midnight:
    // "Mario - 16/02/2024 - 09:05:00".
    const QDateTime adesso = Orologio::Adesso();
    return nomeUtente.trimmed() + QStringLiteral(" - ") + adesso.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" - ") + adesso.toString(QStringLiteral("HH:mm:ss"));
}

void PreparaAccountUtenti(bool lConMenu)
{
    cGestioneUtenti &g = cGestioneUtenti::Globale();
    impostazioniAccount(QStringLiteral("CatalogoDitte.MDB"));
    if (lConMenu) {
        g.ImpostaBarraMenu(&barraMenuUtenti());
        g.ImpostaUsaMenu(true);
    }
    g.PreparaAccount();
}

bool LoginUtente()
{
    cGestioneUtenti &g = cGestioneUtenti::Globale();
    for (;;) {
        // Without active accounts nobody is asked and the login counts as passed. This is tested
        // again at each round.
        if (!g.AccountAttivi())
            break;
        g.ImpostaModoLogin(2);
        const bool accettato = g.MostraAccesso(ServiziAzienda::Principale().Finestra());
        const bool chiuso = g.ChiudiAccesso();
        // Both answers are needed: closing the login window cancels even an accepted login.
        if (accettato && !chiuso)
            break;
        // After a failed round VerificaCredenziali decides: true shows the login window again,
        // false ends with the message and a false result, on which the caller has to stop the
        // program.
        if (g.VerificaCredenziali())
            continue;
        tqSistema::Messaggio(QStringLiteral("Utente non riconosciuto.\r\n\r\nL'applicazione verrà chiusa"),
                             tqSistema::vbCritical, QString());
        return false;
    }

    // Read only after the loop, when the manager knows who came in; a key taken earlier could load
    // another user's list and layout.
    const QString chiave = ChiaveUtente(g.IdentificativoUtente());
    if (frmMain *f = frmMain::Istanza()) {
        f->MRUList.CaricaDaRegistro(chiave);
        f->MRUList.MassimoVoci(4);
        // Shown last, once the user's entries are loaded and the limit of four is set.
        f->DisplayMRUList();
        f->RipristinaDisposizione(chiave);
    }
    Impostazioni::ScriviTesto(chiave, QStringLiteral("UltimoAccesso"), TestoUltimoAccesso(g.NomeUtente()));
    ApplicaDirittiUtente();
    // The manager is prepared a second time after the login; the menu bar given by
    // PreparaAccountUtenti is not passed again here.
    impostazioniAccount(QStringLiteral("CatalogoDitte.mdb"));
    g.PreparaAccount();
    return true;
}

void SalvaElencoRecenti()
{
    // Call this while the main window exists and the user is still the current one: without the
    // window nothing is saved, and the key comes from the manager's present user.
    if (frmMain *f = frmMain::Istanza()) {
        const QString chiave = ChiaveUtente(cGestioneUtenti::Globale().IdentificativoUtente());
        f->MRUList.SalvaInRegistro(chiave);
        f->SalvaDisposizione(chiave);
    }
}

void AggiornaPannelloUtente(bool lMostra)
{
    // Hidden first, so that the early return below leaves no name of a previous user on show.
    PannelliStato::Mostra(PannelliStato::PannelloUtente, false);
    cGestioneUtenti &g = cGestioneUtenti::Globale();
    if (!lMostra || !g.AccountAttivi())
        return;
    PannelliStato::ImpostaTesto(PannelliStato::PannelloUtente,
                                QStringLiteral("UTENTE: ") + g.NomeUtente().trimmed() + QLatin1Char(' '));
    PannelliStato::Mostra(PannelliStato::PannelloUtente, true);
}

void ApplicaDirittiUtente()
{
    if (frmMain *f = frmMain::Istanza())
        f->ApplicaDirittiUtente();
}

} // namespace MainModulo
