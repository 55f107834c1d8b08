/*
 * Answers the frame's questions about the surrounding program and opens the addresses of side-menu
 * links. Corrente gives the registered environment or a built-in one, whose methods forward to the
 * status panels, the window register, the user accounts and the printers, or to functions kept in
 * the globals below. Each registering function returns what it replaces, so a caller can put it
 * back afterwards. ApriIndirizzo lets an address through only after IndirizzoConsentito has
 * accepted it.
 */
#include "framework/tqAmbienteFrame.h"

#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "framework/RegistroFinestreCaricate.h"
#include "platform/PannelliStato.h"
#include "platform/cGestioneUtenti.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>

// ---- The program's own environment --------------------------------------------

void tqAmbienteFrame::ImpostaPannelloAccesso(const QString &cTesto, bool lVisibile)
{
    PannelliStato::ImpostaTesto(PannelliStato::PannelloAccesso, cTesto);
    PannelliStato::Mostra(PannelliStato::PannelloAccesso, lVisibile);
}

void tqAmbienteFrame::NascondiPannelloAccesso()
{
    PannelliStato::Mostra(PannelliStato::PannelloAccesso, false);
}

int tqAmbienteFrame::FinestreCaricate() const
{
    return RegistroFinestreCaricate::Conteggio();
}

bool tqAmbienteFrame::AccountAttivi() const
{
    return cGestioneUtenti::Globale().AccountAttivi();
}

namespace tqAmbiente {

namespace {
tqAmbienteFrame *g_ambiente = nullptr;
Apertura g_apertura;
DirittiDiChiave g_diritti;
AperturaGuida g_guida;

tqAmbienteFrame &programma()
{
    // Built on first use, so it does not depend on the order in which static objects of different
    // sources are initialised.
    static tqAmbienteFrame a;
    return a;
}

// The folder as a canonical path ending in "/"; "" when it is not set or does not exist.
QString cartellaCanonica(int slot)
{
    const QString percorso = tqGestioneTabelle::Percorso(slot);
    if (percorso.isEmpty())
        return QString();
    const QString c = QFileInfo(percorso).canonicalFilePath();
    // The closing slash keeps sibling folders apart: "/dati/FE/" is no prefix of
    // "/dati/FE2/a.xml", while "/dati/FE" would be.
    return c.isEmpty() ? QString() : c + QLatin1Char('/');
}
} // namespace

tqAmbienteFrame *Registra(tqAmbienteFrame *ambiente)
{
    // Only the pointer is kept, with no ownership taken: the environment must live until another
    // one, or nullptr, is registered.
    tqAmbienteFrame *precedente = g_ambiente;
    g_ambiente = ambiente;
    return precedente;
}

tqAmbienteFrame *Corrente()
{
    return g_ambiente ? g_ambiente : &programma();
}

DirittiDiChiave ImpostaDirittiChiave(DirittiDiChiave diritti)
{
    // An empty function may be installed as well; DirittiChiave then answers std::nullopt again.
    DirittiDiChiave precedente = std::move(g_diritti);
    g_diritti = std::move(diritti);
    return precedente;
}

AperturaGuida ImpostaApriGuida(AperturaGuida apertura)
{
    AperturaGuida precedente = std::move(g_guida);
    g_guida = std::move(apertura);
    return precedente;
}

Apertura ImpostaApertura(Apertura apertura)
{
    Apertura precedente = std::move(g_apertura);
    g_apertura = std::move(apertura);
    return precedente;
}

// Web and mail addresses are judged by their scheme, files by where they really are. *url is
// written only when the answer is true.
bool IndirizzoConsentito(const QString &indirizzo, QUrl *url)
{
    const QString t = indirizzo.trimmed();
    if (t.isEmpty())
        return false;
    const QUrl u(t, QUrl::StrictMode);
    const QString schema = u.scheme().toLower();
    if (u.isValid() && (schema == QLatin1String("http") || schema == QLatin1String("https"))) {
        // A web address must name a host.
        if (u.host().isEmpty())
            return false;
        if (url)
            *url = u;
        return true;
    }
    if (u.isValid() && schema == QLatin1String("mailto")) {
        if (url)
            *url = u;
        return true;
    }
    // A file: a path or a file: URL; any other scheme is refused.
    QString percorso;
    if (schema == QLatin1String("file"))
        percorso = u.toLocalFile();
    else if (schema.isEmpty() || schema.size() == 1) // "C:" is a drive, not a scheme
        percorso = t;
    else
        return false;
    if (percorso.isEmpty())
        return false;
    // The two strings are joined as they are, so the program folder has to end in a separator.
    if (QDir::isRelativePath(percorso))
        percorso = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma) + percorso;
    const QFileInfo fi(percorso);
    // Resolving comes before the folder check: with the program in "/opt/prog/", "a/../../x.txt"
    // becomes "/opt/x.txt" and fails the prefix test. A missing file resolves to an empty string,
    // and a folder is refused by isFile.
    const QString canonico = fi.canonicalFilePath();
    if (canonico.isEmpty() || !QFileInfo(canonico).isFile())
        return false;
    using namespace tqGestioneTabelle;
    for (int slot : {PercorsoProgramma, PercorsoArchivi, PercorsoSupporto, PercorsoFE, PercorsoTemporaneo}) {
        const QString cartella = cartellaCanonica(slot);
        // An empty folder must be skipped, because every path starts with an empty string and
        // would be accepted.
        if (!cartella.isEmpty() && canonico.startsWith(cartella)) {
            if (url)
                *url = QUrl::fromLocalFile(canonico);
            return true;
        }
    }
    return false;
}

bool ApriIndirizzo(const QString &indirizzo)
{
    QUrl url;
    if (!IndirizzoConsentito(indirizzo, &url)) {
        tqSistema::Messaggio(QStringLiteral("Impossibile aprire \"%1\".\nSi possono aprire solo indirizzi internet "
                                            "(http, https), indirizzi di posta (mailto) e file delle cartelle del "
                                            "programma.")
                                 .arg(indirizzo.trimmed()),
                             tqSistema::vbExclamation, QStringLiteral("Avviso"));
        return false;
    }
    // An installed opener gets the trimmed text as it was given; the resolved url is used only for
    // QDesktopServices. True means that the address was accepted and passed on.
    if (g_apertura) {
        g_apertura(indirizzo.trimmed());
        return true;
    }
    QDesktopServices::openUrl(url);
    return true;
}

} // namespace tqAmbiente

std::optional<QString> tqAmbienteFrame::DirittiChiave(const QString &cChiave) const
{
    // The function is looked up at each call, so one installed later takes effect at once, also
    // for a registered environment that does not override this method.
    if (!tqAmbiente::g_diritti)
        return std::nullopt;
    return tqAmbiente::g_diritti(cChiave);
}

void tqAmbienteFrame::MostraGuida(const QString &cPagina)
{
    if (tqAmbiente::g_guida) {
        tqAmbiente::g_guida(cPagina);
        return;
    }
    tqSistema::Messaggio(QStringLiteral("Funzione non ancora disponibile in questa versione."),
                         tqSistema::vbInformation, QStringLiteral("Guida in linea"));
}

bool tqAmbienteFrame::StampantePresente() const
{
    // What counts is a default printer: without one the answer is false, even if others are
    // installed.
    return !QPrinterInfo::defaultPrinterName().isEmpty();
}
