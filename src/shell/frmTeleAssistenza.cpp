/*
 * Asks for consent to a support session and, once confirmed, starts the tool or opens its download
 * page. The frame drives the card through the overridden events: SchedaVisualizza sets the OK
 * button, SchedaValidate can stop the confirmation, and SchedaConferma acts. The tick box governs
 * whether OK is enabled, and an application-wide event filter adds the Ctrl+F12 switch and the
 * handling of closing. The chosen mode has no field of its own: it is the text of the OK button.
 */
#include "shell/frmTeleAssistenza.h"

#include "framework/SchedaInput.h"
#include "framework/tqExplorerBar.h"
#include "shell/ServiziShell.h"
#include "shell/TeleAssistenza.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// These captions also serve as state: SchedaConferma compares the button's text with Collega, "&"
// included, so a button text set from anything but these constants would choose the wrong action.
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
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTeleAssistenza"));
    setWindowTitle(QStringLiteral("TeleAssistenza"));

    QWidget *card = SchedaInput::Crea(this, SchedaInput::Aspetto::Grigia);
    m_rtfInfo = new QTextEdit(card);
    m_rtfInfo->setObjectName(QStringLiteral("rtfInfo"));
    m_rtfInfo->setReadOnly(true);
    m_rtfInfo->setHtml(TestoGaranzia());
    m_chkAccetto = new QCheckBox(QStringLiteral("Autorizzo l'intervento di assistenza sul mio Pc"), card);
    m_chkAccetto->setObjectName(QStringLiteral("chkAccetto"));
    // The frame's mark: this control takes the focus when the card opens.
    m_chkAccetto->setProperty("Tag", QStringLiteral("*"));
    auto *colonna = new QVBoxLayout(card);
    colonna->addWidget(m_rtfInfo, 1);
    colonna->addWidget(m_chkAccetto);
    resize(560, 420);

    m_frame = new tqExplorerBar(this, this);
    // Covers only later changes of the tick; SchedaVisualizza sets the state at opening, since
    // toggled is not emitted when nothing changes.
    connect(m_chkAccetto, &QCheckBox::toggled, this,
            [this](bool spuntata) { m_frame->ButtonOK()->setEnabled(spuntata); });
    // Installed after the frame's: the window hears its keys and its closing first.
    qApp->installEventFilter(this);
}

frmTeleAssistenza::~frmTeleAssistenza()
{
    // Ends the filtering before the base class destructors run, while the object is still whole.
    qApp->removeEventFilter(this);
}

bool frmTeleAssistenza::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The filter sits on the application, so events of other windows pass here too and each case
    // checks its target. Neither case returns true: the key and the closing go on to their usual
    // handling.
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto *w = qobject_cast<QWidget *>(oggetto);
        auto *tasto = static_cast<QKeyEvent *>(evento);
        // The key counts from any control inside this window, not just from the window itself.
        // Control is tested as a flag, so Ctrl+Shift+F12 works as well.
        if (w && w->window() == this && tasto->key() == Qt::Key_F12 && tasto->modifiers().testFlag(Qt::ControlModifier))
            m_frame->ButtonOK()->setText(Collega);
        break;
    }
    case QEvent::Close:
        if (oggetto == this)
            m_frame->ButtonOK()->setEnabled(true);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(oggetto, evento);
}

void frmTeleAssistenza::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    // No database, hence no list; one descriptor for the consent.
    cDatabase.clear();
    nInput = 1;
}

void frmTeleAssistenza::InizializzaInput(DatiScheda &aDati)
{
    // Ties the single descriptor announced by InizializzaForm to the tick box; index 0 is valid
    // only while nInput is at least 1.
    aDati[0].ControlloAssociato(m_chkAccetto);
}

void frmTeleAssistenza::SchedaVisualizza(DatiScheda &, qint32, quint8)
{
    // Showing the card returns to the normal mode, undoing an earlier Ctrl+F12.
    m_frame->ButtonOK()->setText(Connetti);
    m_frame->ButtonOK()->setEnabled(m_chkAccetto->isChecked());
}

void frmTeleAssistenza::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing is stored: leaving the card never asks to save.
    lModificata = false;
}

void frmTeleAssistenza::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Checks of a single control are let through, so the running session is dealt with only when
    // the whole card is checked. Annulla is only ever raised here, never lowered.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    if (!TeleAssistenza::ChiudiSessioneAttiva(windowTitle()))
        Annulla = true;
}

void frmTeleAssistenza::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    // The tool's own failure is told by AvviaStrumento; the window closes all the same.
    if (m_frame->ButtonOK()->text() != Collega)
        (void)TeleAssistenza::AvviaStrumento();
    else
        MainModulo::Servizi().ApriCollegamento(TeleAssistenza::IndirizzoScaricamento());
}
