/*
 * Runs one reception of e-invoice packages behind a modal waiting window. The first showEvent
 * queues RicercaFlussiSDI, which drives a RicezioneSDI through two connections in turn, the
 * service folder and then the mailbox, and tells the outcome in message boxes. m_avviata and
 * m_finita hold the state: while only the first is set, the window refuses to close.
 */
#include "sdi/frmSDIRicerca.h"

#include "common/Twip.h"
#include "common/tqSistema.h"
#include "database/ServiziAzienda.h"
#include "platform/ImpostazioniProgramma.h"
#include "sdi/RicezioneSDI.h"
#include "shell/Edizione.h"
#include "shell/frmUpgrade.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The window has a title bar but no system menu or close button.
frmSDIRicerca::frmSDIRicerca(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSDIRicerca"));
    setWindowTitle(QStringLiteral("sta ricercando Fatture Elettroniche "));
    setModal(true);
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    QPalette bianco = palette();
    bianco.setColor(QPalette::Window, Qt::white);
    setPalette(bianco);

    m_etcInfo = new QLabel(QStringLiteral("Attendere prego, <PRG> sta verificando la presenza di Fatture Elettroniche")
                               .replace(QStringLiteral("<PRG>"), Edizione::NomeProgramma),
                           this);
    m_etcInfo->setObjectName(QStringLiteral("etcInfo"));
    m_etcInfo->setTextFormat(Qt::PlainText);
    m_etcInfo->setAlignment(Qt::AlignCenter);
    m_etcInfo->setWordWrap(true);
    m_etcServer = new QLabel(this);
    m_etcServer->setObjectName(QStringLiteral("etcServer"));
    m_etcServer->setTextFormat(Qt::PlainText);
    m_etcServer->setAlignment(Qt::AlignCenter);
    m_etcFTP = new QLabel(this);
    m_etcFTP->setObjectName(QStringLiteral("etcFTP"));
    // This label receives whatever text RicezioneSDI emits; plain format keeps angle brackets in
    // it from being read as markup.
    m_etcFTP->setTextFormat(Qt::PlainText);
    m_etcFTP->setAlignment(Qt::AlignCenter);
    m_barProgress = new QProgressBar(this);
    m_barProgress->setObjectName(QStringLiteral("barProgress"));
    m_barProgress->setVisible(false);
    m_cmdButton = new QPushButton(QStringLiteral("&Annulla"), this);
    m_cmdButton->setObjectName(QStringLiteral("cmdButton"));

    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(m_etcInfo);
    colonna->addWidget(m_etcServer);
    colonna->addWidget(m_etcFTP);
    colonna->addWidget(m_barProgress);
    colonna->addWidget(m_cmdButton, 0, Qt::AlignHCenter);
    resize(Twip::Pixel(this, 5400, 2200));

    m_ricezione = new RicezioneSDI(this);
    connect(m_ricezione, &RicezioneSDI::Stato, m_etcFTP, &QLabel::setText);
}

frmSDIRicerca::~frmSDIRicerca() = default;

void frmSDIRicerca::showEvent(QShowEvent *event)
{
    if (!m_avviata)
        Twip::Centra(this);
    QDialog::showEvent(event);
    // The zero timer lets showEvent return before the blocking run starts. If the window is shown
    // again before the timer fires, a second call is queued, and RicercaFlussiSDI drops it.
    if (!m_avviata)
        QTimer::singleShot(0, this, [this] { tqSistema::SenzaEccezioni([this] { RicercaFlussiSDI(); }); });
}

void frmSDIRicerca::closeEvent(QCloseEvent *event)
{
    // The run cannot be interrupted.
    if (InCorso())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmSDIRicerca::keyPressEvent(QKeyEvent *event)
{
    // QDialog turns Escape into reject(), which would end the dialog without the check made in
    // closeEvent.
    if (InCorso() && event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void frmSDIRicerca::RicercaFlussiSDI()
{
    if (m_avviata)
        return;
    // Set before processEvents and the message boxes, which run the event loop and could bring a
    // second call in here.
    m_avviata = true;

    // With no exchange set up the dialog ends Rejected, whereas a failed reception ends Accepted.
    if (!ImpostazioniProgramma::SdIImpostato()) {
        ServiziAzienda::ImpostaCollegamentoSDI(false);
        m_finita = true;
        hide();
        done(QDialog::Rejected);
        return;
    }

    m_etcServer->setText(QStringLiteral("Collegamento a SDI"));
    // Gives the new label text a chance to be painted before the calls that follow hold up the
    // event loop.
    QCoreApplication::processEvents();
    m_cmdButton->setEnabled(false);

    // The service folder, then the mailbox: the first failure ends the run.
    bool completato = m_ricezione->Collega(true);
    // Only the connection decides here: the outcome of ScaricaDatiServizio is not looked at, and
    // the mailbox is tried next.
    if (completato)
        m_ricezione->ScaricaDatiServizio();
    m_ricezione->Scollega();
    // After a failed first connection the short circuit skips both the mailbox connection and the
    // download.
    completato = completato && m_ricezione->Collega(false) && m_ricezione->ScaricaPacchettiRicevuti();
    if (!completato) {
        tqSistema::Messaggio(RicezioneSDI::TestoNonCollegato(m_ricezione->Causa()), tqSistema::vbCritical,
                             RicezioneSDI::TitoloScambio);
        ServiziAzienda::ImpostaCollegamentoSDI(false);
    }
    m_ricezione->Scollega();
    // From here InCorso() is false and the window may close again. Hiding it ends a running exec()
    // loop, but exec() returns only after this method does, so done() below still sets the result.
    m_finita = true;
    hide();

    if (completato) {
        // The count is told only after a complete run; after a failure the user has seen just the
        // error message.
        if (m_ricezione->Conteggio() > 0)
            tqSistema::Messaggio(QStringLiteral("Sono stati ricevuti n. ") + QString::number(m_ricezione->Conteggio()) +
                                     QStringLiteral(" file!"),
                                 tqSistema::vbOKOnly, QString());
        else
            tqSistema::Messaggio(QStringLiteral("Nessuna Fattura Elettronica o Notifica Ricevuta!"),
                                 tqSistema::vbOKOnly, QString());
    }
    // Does not depend on completato: service data fetched before the mailbox failed still get
    // their page, and it must be written before the check for the file below.
    if (m_ricezione->NuoviDatiServizio() && !RicezioneSDI::ScriviPaginaDatiServizio())
        qWarning("Ricezione SDI: pagina dei dati di servizio non scritta");

    // The page says that the delegation list was updated: after a failure it
    // is shown only when this run brought new service data before failing;
    // otherwise it waits for the next start that reaches the intermediary.
    const QString pagina = RicezioneSDI::PaginaDatiServizio();
    if ((completato || m_ricezione->NuoviDatiServizio()) && QFileInfo(pagina).isFile()) {
        // Takes this dialog's parent as its own, because this dialog is already hidden.
        frmUpgrade finestra(parentWidget());
        finestra.ImpostaNomeFile(pagina);
        finestra.exec();
    }
    done(QDialog::Accepted);
}
