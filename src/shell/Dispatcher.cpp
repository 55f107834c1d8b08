/*
 * Turns a command's text key into an action: EseguiComando publishes the rights of the key's menu
 * item, refuses what the user may not open, finds the key's row in TabellaComandi and hands it to
 * esegui, which switches on its Azione. Windows are shown by name through RegistroFinestre, so
 * what they need to know travels beside the call, as session values or widget properties set
 * beforehand. Two function-local statics are shared state: the key now running, also used to find
 * a window's caption, and the confirmation of the update. InstallaDispatcher must have run before
 * tqComandi and tqAmbiente can reach this code.
 */
#include "shell/Dispatcher.h"

#include "common/ConversioniBinarie.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "framework/tqAmbienteFrame.h"
#include "platform/UtentiDiritti.h"
#include "shell/Edizione.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "shell/TabellaComandi.h"
#include "shell/VociMenu.h"
#include "shell/frmMain.h"

#include <QScopeGuard>
#include <QUrl>

#include <utility>

namespace MainModulo {

namespace {

using TabellaComandi::Azione;
using TabellaComandi::Comando;
namespace acc = tqGestioneAccessoMenu;

// Handed out by reference so that EseguiComando can swap the value and put it back; empty while no
// command runs.
QString &comandoInCorso()
{
    static QString c;
    return c;
}

// The caption of the menu item of a command that shows the window; "" when
// the command shows another window or no menu item bears it.
QString didascaliaComando(const QString &chiave, const QString &nomeFinestra)
{
    const Comando *c = TabellaComandi::Cerca(chiave);
    const VociMenu::Voce *voce = VociMenu::VoceDaChiave(chiave);
    // The window's name is compared too, because the running key may have led to a different
    // window, whose caption must not be borrowed from this menu item.
    if (!c || !voce || c->finestra != nomeFinestra)
        return QString();
    return UtentiDiritti::TitoloSenzaTasti(voce->testo);
}

bool &confermaAggiornamento()
{
    // Written through ImpostaConfermaAggiornamento; aggiornamento() clears it before its window
    // opens and reads it once the window has closed.
    static bool c = false;
    return c;
}

QWidget *principale()
{
    return ServiziAzienda::Principale().Finestra();
}

// The rights text of the menu item that bears the key, as DirittiComando
// holds it while the key runs: "" when no item bears it or the item is
// outside the rights system.
QString testoDirittiChiave(const QString &chiave, const VociMenu::Voce **voceTrovata = nullptr)
{
    const VociMenu::Voce *voce = VociMenu::VoceDaChiave(chiave);
    // Cleared first, so that both early returns leave it null, which dirittiComando reads as an
    // item that needs no right.
    if (voceTrovata)
        *voceTrovata = nullptr;
    if (!voce)
        return QString();
    // The last three digits of the code are the item's position in the user's rights, counted from
    // 1: a code ending in 017 gives 17, read below at index 16. Positions 0 and 255 mark items
    // outside the rights system.
    const QString codice = AllineaNumero(voce->codice, 8, QStringLiteral("0"));
    const int posizione = codice.right(3).toInt();
    if (posizione == 0 || posizione == 255)
        return QString();
    if (voceTrovata)
        *voceTrovata = voce;
    const QByteArray diritti = acc::DirittiUtente();
    if (posizione <= diritti.size())
        return ByteInBinario(quint8(diritti.at(posizione - 1)));
    // Rights shorter than the position count as a byte of zeros. This differs from the empty text
    // above, which says that the item is not governed at all.
    return QStringLiteral("00000000");
}

// Step 1: the rights of the menu item that bears the key. Returns false when
// the item is under the rights system and the user may not open it.
bool dirittiComando(const QString &chiave)
{
    // Stays null for a key without a governed item, and such a key is let through; otherwise
    // OpzioneAbilitata decides on the item's full code. The rights text is set before the
    // decision, so also for a key that is then refused.
    const VociMenu::Voce *voce = nullptr;
    acc::ImpostaDirittiComando(testoDirittiChiave(chiave, &voce));
    return !voce || acc::OpzioneAbilitata(voce->codice);
}

void nonAbilitato()
{
    tqSistema::Messaggio(MessaggioNonAbilitato, tqSistema::vbInformation, QStringLiteral("Avviso"));
}

QWidget *mostra(const QString &finestra, bool modale, QWidget *proprietario)
{
    return RegistroFinestre::Mostra(finestra, proprietario, modale);
}

void recente(const QString &chiave)
{
    // An entry of the recent list opens a company just as "Apri" does, so it depends on the right
    // of that menu item and not only on its own key.
    const VociMenu::Voce *apri = VociMenu::VoceDaChiave(QStringLiteral("Apri"));
    if (!acc::OpzioneAbilitata(apri ? apri->codice : 0)) {
        nonAbilitato();
        return;
    }
    // The entry's number is the last character of the key alone: a key ending in 3 gives 3, so
    // numbers above 9 cannot be expressed, and a last character that is not a digit gives 0.
    const int numero = chiave.right(1).toInt();
    frmMain *f = frmMain::Istanza();
    const QString voce = f ? f->MRUList.DatiVoce(numero) : QString();
    // A position without an entry opens nothing.
    if (voce.isEmpty())
        return;
    mDittaInLinea::ApriAziendaRecente(voce);
}

void chiudi()
{
    const QString testo = QStringLiteral("L'azienda ") + mDittaInLinea::CodiceAziendaInLinea() + QStringLiteral(" - ") +
                          mDittaInLinea::NomeAziendaInLinea() +
                          QStringLiteral(" verrà chiuso. Confermi impostazione su NESSUNA AZIENDA IN LINEA?");
    // Any answer but OK leaves the company in line and its icons in place.
    if (tqSistema::Messaggio(testo, tqSistema::vbOKCancel + tqSistema::vbInformation,
                             QStringLiteral("Chiudi azienda")) != tqSistema::vbOK)
        return;
    ServiziAzienda::Icone().EliminaIconeForm();
    mDittaInLinea::ChiudiAzienda(true, true);
}

void chiudiSessione()
{
    ServiziShell &s = Servizi();
    // Closing the session leads to a new login, which has no meaning while accounts are not in
    // use.
    if (!s.AccountAttivi()) {
        tqSistema::Messaggio(QStringLiteral("Opzione non disponibile!\r\nLa Gestione Account Utenti non è attiva."),
                             tqSistema::vbInformation, QStringLiteral("Chiudi Sessione"));
        return;
    }
    const QString domanda = QStringLiteral("La sessione di lavoro verrà chiusa !\r\n\r\n"
                                           "Sarà necessario ridigitare nome utente e password per rientrare !\r\n\r\n"
                                           "Confermi la chiusura della sessione?");
    if (tqSistema::Messaggio(domanda, tqSistema::vbOKCancel + tqSistema::vbInformation,
                             QStringLiteral("Chiudi sessione")) != tqSistema::vbOK)
        return;
    // The recent list is saved before the user is disconnected, and the company is closed before
    // the login, so that the next user does not find the previous one's company in line.
    s.SalvaElencoRecenti();
    s.Disconnetti();
    ServiziAzienda::Icone().EliminaIconeForm();
    mDittaInLinea::ChiudiAzienda(true, true);
    mDittaInLinea::AggiornaBarraStato();
    s.AggiornaPannelloUtente(false);
    // A login that fails or is given up ends the program: the main window is not left open without
    // a user.
    if (!s.LoginUtente()) {
        s.ChiudiProgramma();
        return;
    }
    s.AggiornaPannelloUtente(true);
}

void accountUtenti()
{
    ServiziShell &s = Servizi();
    s.AggiornaPannelloUtente(false);
    s.ImpostaModoLogin(1);
    for (;;) {
        // GestioneAccount runs first and ChiudiAccesso is asked after it. A true result means that
        // a new login is due: the company is closed, the user logs in and the account window comes
        // back. For example true, then false, gives one new login and two passes through the
        // window.
        const bool rinnova = s.GestioneAccount();
        if (s.ChiudiAccesso() || !rinnova)
            break;
        s.SalvaElencoRecenti();
        ServiziAzienda::Icone().EliminaIconeForm();
        mDittaInLinea::ChiudiAzienda(true, true);
        mDittaInLinea::AggiornaBarraStato();
        s.AggiornaPannelloUtente(false);
        if (!s.LoginUtente()) {
            s.ChiudiProgramma();
            return;
        }
    }
    s.AggiornaPannelloUtente(true);
    // Applied after the loop, since the user or the rights may have changed in it; the way out
    // through ChiudiProgramma skips it.
    s.ApplicaDirittiUtente();
}

void fattura(const Comando &c)
{
    // The table of documents adds to the command what tells one invoice key from another: title,
    // sign of the movement and numbering.
    const TabellaComandi::DocumentoFattura *d = TabellaComandi::CercaDocumento(c.chiave);
    if (!d)
        return;
    if (d->richiedeSecondaNumerazione && !mDittaInLinea::SecondaNumerazioneAttiva()) {
        tqSistema::Messaggio(QStringLiteral("La seconda numerazione non è stata attivata in Modifica -> Dati Generali "
                                            "Azienda\r\nScheda Varie / Opzioni"),
                             tqSistema::vbInformation, QString());
        return;
    }
    QString titolo;
    // There is no default, so a new TitoloDocumento needs its own case here, or the window
    // receives an empty title.
    switch (d->titolo) {
    case TabellaComandi::TitoloDocumento::PrimaNumerazione:
        titolo = mDittaInLinea::TitoloFattura();
        break;
    case TabellaComandi::TitoloDocumento::SecondaNumerazione:
        titolo = mDittaInLinea::TitoloFatturaSezionale();
        break;
    case TabellaComandi::TitoloDocumento::NotaCredito:
        titolo = mDittaInLinea::TitoloNotaCredito();
        break;
    case TabellaComandi::TitoloDocumento::Integrazione:
        titolo = TabellaComandi::TitoloIntegrazione;
        break;
    }
    // These values are the window's parameters and must be set before mostra. DescrizioneProForma
    // is emptied so that the title of an earlier pro forma does not linger; the ProForma case of
    // esegui does the reverse.
    mDittaInLinea::ValoreSessione(QStringLiteral("SegnoMovimento"), QVariant::fromValue(d->segnoMovimento));
    mDittaInLinea::ValoreSessione(QStringLiteral("Sezionale"), QVariant::fromValue(d->sezionale));
    mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneDocumento"), titolo);
    mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneProForma"), QString());
    mostra(c.finestra, false, principale());
}

// The company is closed while an import window runs and opened again after.
// The company row of a new database comes with the run that built it (a
// window closed without a run leaves the database, and its rows, as they were).
void importazione(const Comando &c)
{
    // The order relies on the window being modal: mostra returns when it is closed, and only then
    // is the company opened again. Shown non-modally, the import would run with the company
    // already reopened.
    mDittaInLinea::ChiudiAzienda(false, true);
    mostra(c.finestra, true, principale());
    mDittaInLinea::ApriAzienda(true);
}

void aggiornamento(const Comando &c)
{
    ServiziShell &s = Servizi();
    // Reset on each run, otherwise a confirmation given in an earlier run would start the update
    // even when the window is now closed without one.
    confermaAggiornamento() = false;
    mostra(c.finestra, true, principale());
    if (!confermaAggiornamento())
        return;
    s.AnticipaVerificaAggiornamento();
    // A true result means that an update is under way, so the program has to close;
    // ConfiguraArchivi treats the result alike.
    if (s.VerificaAggiornamento(Edizione::NomeProgramma, QString(), Edizione::SuffissoEdizione, false))
        s.ChiudiProgramma();
}

// Called after the rights check. The switch has no default, so a new Azione does nothing until it
// gets a case here.
void esegui(const Comando &c)
{
    ServiziShell &s = Servizi();
    switch (c.azione) {
    case Azione::Finestra:
        // The About window has no owner.
        mostra(c.finestra, c.modale, c.chiave == QStringLiteral("Informazioni") ? nullptr : principale());
        break;
    case Azione::Recente:
        recente(c.chiave);
        break;
    case Azione::Chiudi:
        chiudi();
        break;
    case Azione::ChiudiSessione:
        chiudiSessione();
        break;
    case Azione::AccountUtenti:
        accountUtenti();
        break;
    case Azione::CambioPassword:
        s.CambiaPassword();
        break;
    case Azione::Esci:
        s.ChiudiProgramma();
        break;
    case Azione::Fattura:
        fattura(c);
        break;
    case Azione::ProForma:
        // Mirror image of fattura: the pro forma title is set and the document title emptied, so
        // that just one of the two is filled.
        mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneProForma"), mDittaInLinea::TitoloProForma());
        mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneDocumento"), QString());
        mostra(c.finestra, false, principale());
        break;
    case Azione::StampaFatture: {
        // The flags are set on the single instance, also when it is open already.
        QWidget *w = RegistroFinestre::Istanza(c.finestra, principale());
        w->setProperty("lEmessa", c.valore1);
        w->setProperty("lNC", c.valore2);
        mostra(c.finestra, false, principale());
        break;
    }
    // Same order as for StampaFatture: the property is on the instance before the window is shown.
    case Azione::ElencoFatture: {
        QWidget *w = RegistroFinestre::Istanza(c.finestra, principale());
        w->setProperty("lEmessa", c.valore1);
        mostra(c.finestra, false, principale());
        break;
    }
    case Azione::AcquisizioneSDI:
        mDittaInLinea::ValoreSessione(QStringLiteral("AcquisizioneSDITest"), c.valore2);
        mostra(c.finestra, false, principale());
        break;
    case Azione::VerificaStampa:
        if (s.VerificaLibreriaStampa(c.valore1))
            return;
        mostra(c.finestra, false, principale());
        break;
    case Azione::PostelGenerazione:
        mostra(s.TracciatoPostelAlternativo() ? QStringLiteral("frmPostelGenerazioneFileZOV") : c.finestra, false,
               principale());
        break;
    case Azione::Importazione:
        importazione(c);
        break;
    case Azione::Aggiornamento:
        aggiornamento(c);
        break;
    case Azione::AggiornaBeta:
        // Differs from the normal update in the last argument, true here, and in asking for no
        // confirmation window first.
        if (s.VerificaAggiornamento(Edizione::NomeProgramma, QString(), Edizione::SuffissoEdizione, true))
            s.ChiudiProgramma();
        break;
    case Azione::Guida:
        s.ImpostaPaginaGuida(QStringLiteral("DolvenstraXp.htm"));
        s.MostraGuida();
        break;
    case Azione::Upgrade:
        s.ImpostaPaginaGuida(QStringLiteral("Upgrade.htm"));
        s.MostraGuida();
        // Emptied after the help is shown, so that Upgrade.htm does not remain the page set for a
        // later call of MostraGuida.
        s.ImpostaPaginaGuida(QString());
        break;
    case Azione::Internet:
        s.ApriCollegamento(QUrl(Edizione::SitoProduttore));
        break;
    case Azione::EMail:
        s.ApriCollegamento(QUrl(QStringLiteral("mailto:") + Edizione::PostaAssistenza));
        break;
    case Azione::CreaStrutture: {
        const QString cartella =
            tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma) + QStringLiteral("NoteTecniche/");
        if (!mStruttureMDB::CreaNoteTecniche(cartella))
            tqSistema::Messaggio(QStringLiteral("Impossibile creare le pagine delle strutture nella cartella ") +
                                     cartella,
                                 tqSistema::vbExclamation, QStringLiteral("Crea HTML strutture"));
        break;
    }
    case Azione::RipristinoCopia:
        s.RipristinaCopiaSicurezza();
        break;
    case Azione::ConfigurazioneRete:
        // With false, closing the location dialog without a folder leaves the program running on
        // its present data.
        s.ConfiguraArchivi(false);
        break;
    }
}

} // namespace

QString ComandoInCorso()
{
    return comandoInCorso();
}

QString DidascaliaFinestra(const QString &nomeFinestra)
{
    if (nomeFinestra.isEmpty())
        return QString();
    // The running key comes first because several commands may show the same window, each under
    // its own menu text. If it gives no caption, the table is walked in its order and the first
    // row with a text for this window wins.
    QString testo = didascaliaComando(comandoInCorso(), nomeFinestra);
    for (auto it = TabellaComandi::Tabella().cbegin(); testo.isEmpty() && it != TabellaComandi::Tabella().cend(); ++it)
        testo = didascaliaComando(it->chiave, nomeFinestra);
    return testo;
}

void EseguiComando(const QString &cComando, quint8 nIndice)
{
    Q_UNUSED(nIndice);
    // The key stays known while it runs (a command may run another).
    const QString precedente = std::exchange(comandoInCorso(), cComando);
    // Restores the outer key on every way out, early returns and exceptions included. If A runs B,
    // the value goes from A to B and back to A, then to empty when A ends. The guard refers to
    // precedente, which is declared before it and so outlives it.
    const auto ripristina = qScopeGuard([&precedente] { comandoInCorso() = precedente; });
    if (!dirittiComando(cComando)) {
        nonAbilitato();
        return;
    }
    if (const Comando *c = TabellaComandi::Cerca(cComando)) {
        esegui(*c);
        return;
    }
    // Keys beginning with "mnu" may lack a row in the table and are passed over in silence; any
    // other unknown key is reported to the user.
    if (cComando.left(3) == QStringLiteral("mnu"))
        return;
    tqSistema::Messaggio(MessaggioOpzioneNonDisponibile, tqSistema::vbOKOnly, cComando);
    ServiziAzienda::Principale().Abilita(true);
}

void InstallaDispatcher()
{
    // The lambda adapts EseguiComando to the executor's signature; from here on, keys run through
    // tqComandi arrive in this module.
    tqComandi::ImpostaEsecutore([](const QString &chiave, quint8 indice) { EseguiComando(chiave, indice); });
    // A framed window opened from another window takes the rights of its own
    // command key; the side menu's help links open the help viewer.
    tqAmbiente::ImpostaDirittiChiave(
        [](const QString &chiave) -> std::optional<QString> { return testoDirittiChiave(chiave); });
    tqAmbiente::ImpostaApriGuida([](const QString &pagina) {
        ServiziShell &s = Servizi();
        s.ImpostaPaginaGuida(pagina);
        s.MostraGuida();
    });
}

// To be called while the update window is open: a value set earlier is wiped when aggiornamento()
// starts.
void ImpostaConfermaAggiornamento(bool lConferma)
{
    confermaAggiornamento() = lConferma;
}

bool ConfermaAggiornamento()
{
    return confermaAggiornamento();
}

} // namespace MainModulo
