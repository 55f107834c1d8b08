/*
 * Handles the flows coming from SdI in two separate steps: Preleva fetches them from the source
 * folder on a menu command, and SchedaConferma routes what was fetched when OK is pressed. Each
 * step takes its own lock of the hub, and both set m_inCorso, which keeps one from starting inside
 * the other while messages are processed. Each leaves its problems in m_avvisi and ends with
 * Riepilogo, which puts them above the current summary. The test mode, read once in the
 * constructor, decides which source folder is used.
 */
#include "sdihub/frmGestioneSDIAcquisizioneSDI.h"

#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "platform/BrowserPagine.h"
#include "sdihub/AcquisizioneSdI.h"
#include "sdihub/CartelleScambio.h"
#include "sdihub/HubSdi.h"
#include "sdihub/frmImpostazioniHubSdi.h"

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QUrl>
#include <QVBoxLayout>

namespace tg = tqGestioneTabelle;

namespace {

// Sets the flag for the life of a fetch or a run.
class InCorso
{
public:
    // Holds a reference, so the flag must outlive the guard. Create it only after finding the flag
    // false: the destructor sets false whatever the value was before, and an inner guard would
    // release the outer one's flag.
    explicit InCorso(bool &flag) : m_flag(flag) { m_flag = true; }
    ~InCorso() { m_flag = false; }
    // A copy would clear the flag when it was destroyed, while the original was still at work.
    InCorso(const InCorso &) = delete;
    InCorso &operator=(const InCorso &) = delete;

private:
    bool &m_flag;
};

QString righe(const QString &intestazione, const QStringList &voci)
{
    // No items, no text: the heading is left out too, and assigning the result wipes an earlier
    // warning.
    if (voci.isEmpty())
        return QString();
    QString testo = intestazione.toHtmlEscaped() + QStringLiteral("<BR>\r\n");
    for (const QString &v : voci)
        testo += v.toHtmlEscaped() + QStringLiteral("<BR>\r\n");
    return testo + QStringLiteral("<BR>\r\n");
}

} // namespace

frmGestioneSDIAcquisizioneSDI::frmGestioneSDIAcquisizioneSDI(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmGestioneSDIAcquisizioneSDI"),
                      .didascalia = QStringLiteral("Acquisizione Flussi SDI"),
                      .larghezza = 9600,
                      .altezza = 6600,
                      .numeroDati = 0,
                      .elenco = false},
                     parent)
{
    // The mode is fixed when the window is loaded: the one instance keeps it.
    const QString chiave = QStringLiteral("AcquisizioneSDITest");
    // The session value is read only if it exists, so a missing one means the normal mode.
    // Changing it later does not affect a window already built.
    m_test = mDittaInLinea::EsisteValoreSessione(chiave) && mDittaInLinea::ValoriSessione(chiave).toBool();
    if (m_test)
        setWindowTitle(windowTitle() + QStringLiteral(" TEST"));
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    corInput0->setWindowTitle(QStringLiteral("Acquisizione Flussi SDI"));
    auto *v = new QVBoxLayout(corInput0);
    www = new BrowserPagine(corInput0);
    www->setObjectName(QStringLiteral("www"));
    v->addWidget(www);
    CreaFrame();
}

frmGestioneSDIAcquisizioneSDI::~frmGestioneSDIAcquisizioneSDI() = default;

QString frmGestioneSDIAcquisizioneSDI::FilePagina()
{
    return tqVersioni::CartellaTemp() + QStringLiteral("FileAcquisizioneSDI.htm");
}

void frmGestioneSDIAcquisizioneSDI::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase.clear();
    nInput = 0;
    m_sorgente = AcquisizioneSdI::CartellaSorgente(m_test);
    (void)HubSdi::CartellaFESDI();
    // After a run the window stays, showing what is left.
    Frame()->ContinuaSuConferma = true;
}

bool frmGestioneSDIAcquisizioneSDI::SorgenteRaggiungibile()
{
    // Worked out anew on each call, because the settings can change the folder while the window is
    // open.
    m_sorgente = AcquisizioneSdI::CartellaSorgente(m_test);
    if (AcquisizioneSdI::SorgenteRaggiungibile(m_sorgente))
        return true;
    // The message is given here, so callers simply stop on false without adding their own.
    tqSistema::Messaggio(HubSdi::TestoAccedereA(HubSdi::HostScambioSdI()), tqSistema::vbOKOnly, QString());
    return false;
}

void frmGestioneSDIAcquisizioneSDI::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo != tqFrame::Comando::Form)
        return;
    if (cComando.compare(QLatin1String("AcquisisceDaSdI"), Qt::CaseInsensitive) == 0) {
        // Set before the fetch, so the command counts as handled even when the fetch is refused.
        AnnullaComando = true;
        Preleva();
    } else if (cComando.compare(QLatin1String("ImpostazioniHub"), Qt::CaseInsensitive) == 0 && !m_inCorso) {
        // During a fetch or a run this branch is not taken, so the settings window cannot change
        // the folders in use.
        AnnullaComando = true;
        frmImpostazioniHubSdi::Mostra(this);
        // The settings may name other folders.
        Riepilogo();
    }
}

void frmGestioneSDIAcquisizioneSDI::Preleva()
{
    // Message boxes and event processing let commands arrive while work is going on; a second
    // fetch is dropped without a word.
    if (m_inCorso)
        return;
    const InCorso inCorso(m_inCorso);
    if (!SorgenteRaggiungibile())
        return;
    // A first look, before any folder is confirmed. Another user may take the lock right
    // afterwards, so the guard below is asked again whether it was obtained.
    if (HubSdi::VerificaBloccoFlussi()) {
        tqSistema::Messaggio(HubSdi::TestoBloccoFlussi(), tqSistema::vbExclamation, windowTitle());
        return;
    }
    // Declared outside the try block because it is read afterwards. If the fetch throws, it stays
    // empty and the page shows the summary without problems.
    AcquisizioneSdI::EsitoPrelievo esito;
    try {
        // Inside the try block, so that an Errore releases the lock before its message waits for
        // the user.
        HubSdi::GuardiaBloccoFlussi blocco(HubSdi::BloccoAcquisizioneSdIAzzera);
        if (!blocco.Preso()) {
            tqSistema::Messaggio(HubSdi::TestoBloccoFlussi(), tqSistema::vbExclamation, windowTitle());
            return;
        }
        // SdI's folder not known for the share, or the working share not
        // known for the hub's, stops the fetch, nothing done: the user says
        // whether it is; yes marks it, and the fetch goes on.
        (void)frmImpostazioniHubSdi::CorsaSuCartelleConfermate(
            this,
            {m_test ? CartelleScambio::Ruolo::DaSdITest : CartelleScambio::Ruolo::DaSdI,
             CartelleScambio::Ruolo::Lavoro},
            [&] {
                // m_sorgente was set by SorgenteRaggiungibile at the start of this method. It
                // follows m_test, as does the folder role to be confirmed, so test and normal mode
                // stay apart.
                esito = AcquisizioneSdI::Preleva(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub), m_sorgente,
                                                 Orologio::Adesso());
            });
    } catch (const Errore &e) {
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical, windowTitle());
    }
    // Assigned even when there are no problems, which removes the warnings of the previous
    // operation from the page.
    m_avvisi = righe(QStringLiteral("Problemi dell'ultima acquisizione:"), esito.problemi);
    if (!esito.problemi.isEmpty())
        tqSistema::Messaggio(esito.problemi.join(QStringLiteral("\r\n")), tqSistema::vbExclamation, windowTitle());
    Riepilogo();
}

void frmGestioneSDIAcquisizioneSDI::SchedaAzzera(DatiScheda &, QString &)
{
    Riepilogo();
}

void frmGestioneSDIAcquisizioneSDI::Riepilogo()
{
    // Without the source the page is emptied rather than left showing an old summary. m_avvisi is
    // kept and appears again once the folder can be reached.
    if (!SorgenteRaggiungibile()) {
        www->clear();
        return;
    }
    MostraPagina(m_avvisi + AcquisizioneSdI::Riepilogo(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub)));
}

void frmGestioneSDIAcquisizioneSDI::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    // Refused without a message: the work in progress is already on the screen.
    if (m_inCorso) {
        Annulla = true;
        return;
    }
    if (HubSdi::VerificaBloccoFlussi()) {
        tqSistema::Messaggio(HubSdi::TestoBloccoFlussi(), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
    }
}

void frmGestioneSDIAcquisizioneSDI::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    // Repeated from SchedaValidate so that this method does not depend on having been validated
    // first; the guard below needs the flag to be false.
    if (m_inCorso) {
        Annulla = true;
        return;
    }
    const InCorso inCorso(m_inCorso);
    AcquisizioneSdI::EsitoInstradamento esito;
    // Errors are only noted inside the block and shown after it, when the wait window has been
    // closed.
    QString errore;
    {
        // The wait window, gone before any message.
        struct Attesa
        {
            ~Attesa() { frmAttesa::Scarica(); }
        } attesa;
        frmAttesa::Istanza()->Msg(QStringLiteral("Attendere prego, elaborazione in corso..."), false, 2);
        // Without this the wait window would stay undrawn until the routing first reports a file.
        QCoreApplication::processEvents();
        try {
            // The lock, held until the run ends whatever happens.
            HubSdi::GuardiaBloccoFlussi blocco(HubSdi::BloccoAcquisizioneSdIConferma);
            if (!blocco.Preso()) {
                // No message box here, as the wait window is still open; the text is shown further
                // down.
                errore = HubSdi::TestoBloccoFlussi();
            } else {
                esito = AcquisizioneSdI::Instrada(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub),
                                                  Orologio::Oggi(), Orologio::Adesso(), [](const QString &nome) {
                                                      frmAttesa::Istanza()->Msg(
                                                          QStringLiteral("Attendere prego, elaborazione file ") + nome,
                                                          false, 2);
                                                      // Keeps the wait window up to date, but also lets
                                                      // clicks and commands in, which is why m_inCorso is
                                                      // set for the whole run.
                                                      QCoreApplication::processEvents();
                                                  });
            }
        } catch (const Errore &e) {
            // By the time this runs the lock has been released, since the guard was destroyed on
            // leaving the try block.
            errore = e.Descrizione();
        }
    }
    if (!errore.isEmpty()) {
        // A lock held elsewhere is a passing condition and gets the milder icon; an error of the
        // run gets the critical one.
        tqSistema::Messaggio(errore,
                             errore == HubSdi::TestoBloccoFlussi() ? tqSistema::vbExclamation : tqSistema::vbCritical,
                             windowTitle());
        // No return follows: the page is redrawn after a failure too, because part of the supplies
        // may have been routed before it.
        Annulla = true;
    }
    // After an error the result is still empty, so the old warnings disappear and only the summary
    // remains.
    m_avvisi = righe(QStringLiteral("Forniture non smistate:"), esito.nonInstradate);
    Riepilogo();
}

void frmGestioneSDIAcquisizioneSDI::MostraPagina(const QString &testo)
{
    const QString file = FilePagina();
    // Must come before opening, as NewOnly refuses a file that already exists.
    QFile::remove(file);
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        f.write(testo.toUtf8());
    f.close();
    www->clear();
    // Every page has this same address, so setting it is not enough to show new content; the
    // reload that follows reads the file again.
    www->setSource(QUrl::fromLocalFile(file));
    www->reload();
}
