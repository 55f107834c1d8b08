/*
 * Shows the packages waiting to go to SdI and, on OK, runs their acquisition. Prepara fixes a
 * preparation and writes the page; SchedaValidate lets only a valid preparation through, and
 * SchedaConferma runs that same one under the hub's lock. What the run made, left waiting or could
 * not verify is kept in members, because Prepara is called again at the end and builds the new
 * page from them. Those results last until the next run that obtains the lock.
 */
#include "sdihub/frmGestioneSDIAcquisizioneClienti.h"

#include "common/Orologio.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "platform/BrowserPagine.h"
#include "sdihub/CartelleScambio.h"
#include "sdihub/HubSdi.h"
#include "sdihub/frmImpostazioniHubSdi.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QUrl>
#include <QVBoxLayout>

namespace tg = tqGestioneTabelle;

frmGestioneSDIAcquisizioneClienti::frmGestioneSDIAcquisizioneClienti(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmGestioneSDIAcquisizioneClienti"),
                      .didascalia = QStringLiteral("Acquisizione Flussi Clienti"),
                      .larghezza = 9600,
                      .altezza = 6600,
                      .numeroDati = 0,
                      .elenco = false},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *v = new QVBoxLayout(corInput0);
    www = new BrowserPagine(corInput0);
    www->setObjectName(QStringLiteral("www"));
    v->addWidget(www);
    CreaFrame();
}

frmGestioneSDIAcquisizioneClienti::~frmGestioneSDIAcquisizioneClienti() = default;

QString frmGestioneSDIAcquisizioneClienti::FilePagina()
{
    // One fixed name, so each new page replaces the one before.
    return tqVersioni::CartellaTemp() + QStringLiteral("FileAcquisizioneClienti.htm");
}

void frmGestioneSDIAcquisizioneClienti::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase.clear();
    // Matches numeroDati in the constructor: there is nothing to enter.
    nInput = 0;
    (void)HubSdi::CartellaFESDI();
    // After a run the window stays, showing what the run did.
    Frame()->ContinuaSuConferma = true;
}

void frmGestioneSDIAcquisizioneClienti::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo == tqFrame::Comando::Form &&
        cComando.compare(QLatin1String("ImpostazioniHub"), Qt::CaseInsensitive) == 0) {
        // Marks the command as dealt with here, so it gets no further handling.
        AnnullaComando = true;
        frmImpostazioniHubSdi::Mostra(this);
        // The settings may name other folders: prepared again.
        Prepara();
    }
}

void frmGestioneSDIAcquisizioneClienti::SchedaAzzera(DatiScheda &, QString &)
{
    Prepara();
}

void frmGestioneSDIAcquisizioneClienti::Prepara()
{
    // Emptied first: if the method returns early, SchedaValidate finds no valid preparation and
    // refuses the run instead of using an old one.
    m_preparazione = {};
    // The exchange server must be reachable: else nothing is prepared.
    const QString scambio = HubSdi::DatiVersoSdI();
    if (scambio.isEmpty() || !QFileInfo(scambio).isDir()) {
        www->clear();
        tqSistema::Messaggio(HubSdi::TestoAccedereA(HubSdi::HostScambioSdI()), tqSistema::vbOKOnly, QString());
        return;
    }
    // Taken once from the clock and the node and kept until OK, so the run works with the names
    // fixed here. Each later call makes a new preparation.
    m_preparazione = AcquisizioneClienti::Prepara(Orologio::Adesso(), HubSdi::NodoIntermediario());
    QList<AcquisizioneClienti::Pacchetto> pacchetti = AcquisizioneClienti::PacchettiInAttesa(
        tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub), Orologio::Oggi());
    // A reason already given with the package wins. Otherwise the one the last run stored under
    // the same id is used; an id not in the table gives an empty text.
    for (AcquisizioneClienti::Pacchetto &p : pacchetti)
        if (p.motivo.isEmpty())
            p.motivo = m_motivi.value(p.id);
    // An empty list yields no text at all, so no heading stands alone. The names are escaped
    // because they go into an HTML page: a name "A&B" is displayed as "A&B.zip" rather than read
    // as markup.
    const auto elenco = [](const QString &intestazione, const QStringList &forniture) {
        if (forniture.isEmpty())
            return QString();
        QString testo = intestazione + QStringLiteral("<BR>\r\n");
        for (const QString &f : forniture)
            testo += f.toHtmlEscaped() + QStringLiteral(".zip<BR>\r\n");
        return testo + QStringLiteral("<BR>\r\n");
    };
    const QString testo = elenco(QStringLiteral("Forniture non più nella cartella di scambio, consegnate quando "
                                                "arriverà l'esito di SDI:"),
                                 m_daVerificare) +
                          elenco(QStringLiteral("Forniture inviate a SDI:"), m_forniture);
    // Supplies still to be verified come first, then those sent, then the waiting packages. Before
    // the first run both lists are empty and only the packages appear.
    MostraPagina(testo + AcquisizioneClienti::Pagina(pacchetti));
}

void frmGestioneSDIAcquisizioneClienti::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    // Not prepared (the exchange server was not reachable): nothing to run.
    if (!m_preparazione.valida()) {
        tqSistema::Messaggio(HubSdi::TestoAccedereA(HubSdi::HostScambioSdI()), tqSistema::vbOKOnly, QString());
        Annulla = true;
        return;
    }
    // The node is read again here, as it is also part of the preparation made earlier.
    if (!HubSdi::NodoValido(HubSdi::NodoIntermediario())) {
        tqSistema::Messaggio(HubSdi::MessaggioNodoNonValido, tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        return;
    }
    // An early refusal only. The lock can be taken by someone else before the confirmation, so
    // SchedaConferma has to obtain it and check again.
    if (HubSdi::VerificaBloccoFlussi()) {
        tqSistema::Messaggio(HubSdi::TestoBloccoFlussi(), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
    }
}

void frmGestioneSDIAcquisizioneClienti::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    // The lock, held until the run ends whatever happens.
    HubSdi::GuardiaBloccoFlussi blocco(HubSdi::BloccoAcquisizioneClienti);
    if (!blocco.Preso()) {
        tqSistema::Messaggio(HubSdi::TestoBloccoFlussi(), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        return;
    }
    // Cleared only once the lock is held: a refused run leaves the report of the previous one in
    // place.
    m_forniture.clear();
    m_motivi.clear();
    m_daVerificare.clear();
    const auto hub = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub);
    AcquisizioneClienti::Risultato r;
    // SdI's folder not known for the share, or the working share not known
    // for the hub's, stops the run, nothing done: the user says whether it
    // is; yes marks it, and the run goes on.
    if (!frmImpostazioniHubSdi::CorsaSuCartelleConfermate(
            this,
            {CartelleScambio::Ruolo::VersoSdI, CartelleScambio::Ruolo::VersoSdITest, CartelleScambio::Ruolo::Lavoro},
            [&] {
                // The wait window, gone before any message.
                struct Attesa
                {
                    ~Attesa() { frmAttesa::Scarica(); }
                } attesa;
                frmAttesa::Istanza()->Msg(QStringLiteral("Attendere prego, elaborazione in corso..."), false, 2);
                QCoreApplication::processEvents();
                // Uses the stored preparation, not a new one. The result goes to a local outside
                // the function, since the caller learns only whether the run took place.
                r = AcquisizioneClienti::Esegui(hub, m_preparazione, Orologio::Oggi(), [](const QString &nome) {
                    frmAttesa::Istanza()->Msg(QStringLiteral("Attendere prego, elaborazione file ") + nome, false, 2);
                });
            })) {
        // The run did not take place. The results were cleared above, so the page now shows the
        // waiting packages without the old reports.
        Annulla = true;
        Prepara();
        return;
    }
    // These three have to be filled before the last Prepara, which reads them while building the
    // page.
    m_forniture = r.forniture;
    m_daVerificare = r.daVerificare;
    for (const AcquisizioneClienti::Pacchetto &p : r.inAttesa)
        m_motivi.insert(p.id, p.motivo);
    // Ready for the next run, the page telling what this one did.
    Prepara();
}

void frmGestioneSDIAcquisizioneClienti::MostraPagina(const QString &testo)
{
    const QString file = FilePagina();
    // NewOnly makes open fail when the file exists, so the old page is removed first.
    QFile::remove(file);
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        f.write(testo.toUtf8());
    f.close();
    www->clear();
    www->setSource(QUrl::fromLocalFile(file));
    // The address is the same for every page; reloading makes the browser read the new content
    // instead of keeping what it had.
    www->reload();
}
