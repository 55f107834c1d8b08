#include "shell/frmTeleAssistenza.h"

#include "common/Errore.h"
#include "common/tqSistema.h"
#include "shell/ServiziShell.h"
#include "shell/TeleAssistenza.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString Collega = QStringLiteral("&Collega");
const QString Connetti = QStringLiteral("&Connetti");

} // namespace

QString frmTeleAssistenza::TestoGaranzia()
{
    return QStringLiteral(
        "<div style=\"font-family: Arial; font-size: 10pt;\">"
        "<p>A <b>garanzia del cliente</b>, si dichiara quanto segue:</p><p></p>"
        "<p>1. Il monitor del cliente non verrà <b>mai oscurato</b>, per cui il cliente, sul proprio monitor, vedrà "
        "sempre tutte le operazioni che il supporter eseguirà.</p>"
        "<p>2. Il cliente potrà sempre utilizzare <b>mouse e tastiera</b>, anche se, a volte, sarà invitato a non "
        "usarli.</p>"
        "<p>3. Eventuali trasferimenti di file che dovessero rendersi necessari, dovranno essere <b>esplicitamente "
        "autorizzati</b> dal cliente.</p>"
        "<p>4. Non verrà <b>mai</b> eseguita alcuna <b>registrazione</b> nè rimarrà alcuna <b>traccia</b>, dopo la "
        "disconnessione, delle operazioni effettuate.</p><p></p>"
        "<p><b>Ogni operazione eseguita ha il solo scopo di rispondere alle esigenze del cliente.</b></p>"
        "</div>");
}

frmTeleAssistenza::frmTeleAssistenza(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTeleAssistenza"));
    setWindowTitle(QStringLiteral("TeleAssistenza"));

    auto *card = new QGroupBox(QStringLiteral("TeleAssistenza"), this);
    card->setObjectName(QStringLiteral("corInput0"));
    card->setStyleSheet(QStringLiteral("#corInput0 { background: #E0E0E0; border: none; }"));
    m_rtfInfo = new QTextEdit(card);
    m_rtfInfo->setObjectName(QStringLiteral("rtfInfo"));
    m_rtfInfo->setReadOnly(true);
    m_rtfInfo->setHtml(TestoGaranzia());
    m_chkAccetto = new QCheckBox(QStringLiteral("Autorizzo l'intervento di assistenza sul mio Pc"), card);
    m_chkAccetto->setObjectName(QStringLiteral("chkAccetto"));
    auto *colonnaCard = new QVBoxLayout(card);
    colonnaCard->addWidget(m_rtfInfo, 1);
    colonnaCard->addWidget(m_chkAccetto);

    m_cmdOK = new QPushButton(Connetti, this);
    m_cmdOK->setObjectName(QStringLiteral("cmdButton0"));
    m_cmdAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    m_cmdAnnulla->setObjectName(QStringLiteral("cmdButton1"));
    auto *riga = new QHBoxLayout;
    riga->addStretch(1);
    riga->addWidget(m_cmdOK);
    riga->addWidget(m_cmdAnnulla);
    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(card, 1);
    colonna->addLayout(riga);

    connect(m_chkAccetto, &QCheckBox::toggled, m_cmdOK, &QPushButton::setEnabled);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmTeleAssistenza::cmdOK_Click);
    connect(m_cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 420);
    SchedaVisualizza();
}

void frmTeleAssistenza::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_visualizzata) {
        m_visualizzata = true;
        SchedaVisualizza();
        m_chkAccetto->setFocus();
    }
}

void frmTeleAssistenza::SchedaVisualizza()
{
    m_cmdOK->setText(Connetti);
    m_cmdOK->setEnabled(m_chkAccetto->isChecked());
}

void frmTeleAssistenza::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && (event->modifiers() & Qt::ControlModifier)) {
        m_cmdOK->setText(Collega);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmTeleAssistenza::SchedaValidate(bool &Annulla, quint8 nControllo)
{
    if (nControllo != 255)
        return;
    if (!TeleAssistenza::ChiudiSessioneAttiva(windowTitle()))
        Annulla = true;
}

void frmTeleAssistenza::SchedaConferma()
{
    if (m_cmdOK->text() != Collega)
        TeleAssistenza::AvviaStrumento();
    else
        MainModulo::Servizi().ApriCollegamento(TeleAssistenza::IndirizzoScaricamento());
}

void frmTeleAssistenza::cmdOK_Click()
{
    try {
        bool annulla = false;
        SchedaValidate(annulla, 255);
        if (annulla)
            return;
        SchedaConferma();
        accept();
    } catch (const Errore &e) {
        tqSistema::Messaggio(QStringLiteral("Errore %1\r\n%2").arg(e.Numero()).arg(e.Descrizione()),
                             tqSistema::vbCritical, QStringLiteral("Errore"));
    } catch (const std::exception &e) {
        tqSistema::Messaggio(QString::fromLocal8Bit(e.what()), tqSistema::vbCritical, QStringLiteral("Errore"));
    }
}
