/*
 * Keeps one set of replaceable functions through which the shell reaches parts built elsewhere.
 * The set is filled with defaults the first time it is asked for. Parts then assign their own
 * functions to the members that Servizi() gives out by reference, so callers get whichever
 * function was assigned last. The defaults that work on the main window look up its instance at
 * each call and skip that work when there is none.
 */
#include "shell/ServiziShell.h"

#include "common/Impostazioni.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "platform/PannelliStato.h"
#include "shell/RegistroFinestre.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMetaObject>
#include <QPointer>

namespace MainModulo {

namespace {

// The end of the program while the start-up sequence has not installed its
// own: the company is closed (it stays remembered for the next start) and
// every window is closed once; a second entry while the first runs only
// closes what is still open.
void chiudiProgrammaPredefinito()
{
    static bool inCorso = false;
    if (!inCorso) {
        inCorso = true;
        try {
            // An exception from closing the company is dropped here so that the windows are still
            // closed and the quit is still requested.
            mDittaInLinea::ChiudiAzienda(false, false);
        } catch (...) {
        }
    }
    const QList<QWidget *> finestre = QApplication::topLevelWidgets();
    for (const QPointer<QWidget> w : finestre)
        if (w && w->isVisible())
            w->close();
    QCoreApplication::quit();
    inCorso = false;
}

QString chiaveUtentePredefinita()
{
    return Impostazioni::ChiaveProgramma + QStringLiteral("\\00000");
}

// A successful call of "Ricerca" ends the lookup even when it answers 0, so the window is not
// shown a second time. The modal fallback runs when the child is missing or invokeMethod finds no
// method with these exact argument types; it has no choice to report and gives 0, as does a null
// window.
qint32 ricercaPredefinita(QWidget *finestra, qint32 ordine, QObject *codice, QObject *descrizione)
{
    if (!finestra)
        return 0;
    if (QObject *frame = finestra->findChild<QObject *>(QStringLiteral("tqExplorerBar1"))) {
        qint32 id = 0;
        if (QMetaObject::invokeMethod(frame, "Ricerca", Qt::DirectConnection, Q_RETURN_ARG(qint32, id),
                                      Q_ARG(qint32, ordine), Q_ARG(QObject *, codice), Q_ARG(QObject *, descrizione)))
            return id;
    }
    RegistroFinestre::MostraModale(finestra);
    return 0;
}

ServiziShell predefiniti()
{
    ServiziShell s;
    s.ChiudiProgramma = chiudiProgrammaPredefinito;
    s.LoginUtente = [] {
        // As with user accounts not in use: every option granted to the one user.
        if (tqGestioneAccessoMenu::DirittiUtente().isEmpty())
            tqGestioneAccessoMenu::ImpostaDirittiUtente(QByteArray(254, char(0xF8)));
        // The rights are set before this point because ApplicaDirittiUtente needs them in place.
        // Without a main window the login still answers true.
        if (frmMain *f = frmMain::Istanza()) {
            f->DisplayMRUList();
            f->ApplicaDirittiUtente();
        }
        return true;
    };
    s.SalvaElencoRecenti = [] {
        if (frmMain *f = frmMain::Istanza())
            f->MRUList.SalvaInRegistro(chiaveUtentePredefinita());
    };
    // The argument is ignored: the panel is hidden even when the caller asks to show it.
    s.AggiornaPannelloUtente = [](bool) { PannelliStato::Mostra(PannelliStato::PannelloUtente, false); };
    s.ApplicaDirittiUtente = [] {
        if (frmMain *f = frmMain::Istanza())
            f->ApplicaDirittiUtente();
    };
    s.AccountAttivi = [] { return false; };
    s.Disconnetti = [] {};
    s.ImpostaModoLogin = [](int) {};
    s.GestioneAccount = [] {
        MessaggioNonDisponibile(QStringLiteral("Account Utenti"));
        return false;
    };
    s.ChiudiAccesso = [] { return false; };
    s.CambiaPassword = [] { MessaggioNonDisponibile(QStringLiteral("Cambio Password")); };
    s.ConfiguraArchivi = [](bool) { MessaggioNonDisponibile(QStringLiteral("Localizzazione Archivi")); };
    s.VerificaAggiornamento = [](const QString &, const QString &, const QString &, bool) { return false; };
    s.AnticipaVerificaAggiornamento = [] {};
    s.VerificaLibreriaStampa = [](bool) { return false; };
    s.ImpostaPaginaGuida = [](const QString &) {};
    s.MostraGuida = [] { MessaggioNonDisponibile(QStringLiteral("Guida Utente")); };
    s.CercaMenu = [](const QString &) { MessaggioNonDisponibile(QStringLiteral("Trova Men\u00f9")); };
    s.RipristinaCopiaSicurezza = [] { MessaggioNonDisponibile(QStringLiteral("Ripristino Copie")); };
    s.TracciatoPostelAlternativo = [] { return false; };
    s.RicercaElenco = ricercaPredefinita;
    s.ApriCollegamento = [](const QUrl &indirizzo) { return QDesktopServices::openUrl(indirizzo); };
    return s;
}

ServiziShell &servizi()
{
    static ServiziShell s = predefiniti();
    return s;
}

} // namespace

ServiziShell &Servizi()
{
    return servizi();
}

void RipristinaServizi()
{
    // Assigns into the same object, so references obtained earlier from Servizi() stay valid but
    // see the defaults again; functions installed by parts are lost.
    servizi() = predefiniti();
}

void MessaggioNonDisponibile(const QString &funzione)
{
    tqSistema::Messaggio(QStringLiteral("Funzione non ancora disponibile in questa versione."),
                         tqSistema::vbInformation, funzione);
}

} // namespace MainModulo
