/*
 * Shows the customers that stopped a mailing file in a small modal window of fixed size, whose
 * text box is filled through a cDato descriptor. Mostra is the entry point: it either hands the
 * list to a registered observer or runs the dialog until it is closed. Esc is caught in two
 * places, by the event filter for the child controls and by keyPressEvent for the dialog itself.
 */
#include "postel/frmControlloSedi.h"

#include "common/Twip.h"
#include "framework/cDato.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The observer lives in a function-local static, so it is built at first use and does not depend
// on the initialisation order of other files. The reference returned lets callers both read and
// replace it.
frmControlloSedi::Osservatore &osservatore()
{
    static frmControlloSedi::Osservatore o;
    return o;
}

// The dialog's size in twips.
constexpr int Larghezza = 4680;
constexpr int Altezza = 3345;

} // namespace

const QString frmControlloSedi::Testo =
    QStringLiteral("La generazione del file è stata interrotta perchè sono stati rilevati errori bloccanti. "
                   "Controllare gli indirizzi dei seguenti nominativi:");

frmControlloSedi::frmControlloSedi(const QString &cClienti, QWidget *proprietario)
    : QDialog(proprietario, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmControlloSedi"));
    setWindowTitle(QStringLiteral("Errore"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, Qt::white);
    sfondo.setColor(QPalette::Button, Qt::white);
    setPalette(sfondo);

    m_etcLabel = new QLabel(Testo, this);
    m_etcLabel->setObjectName(QStringLiteral("etcLabel"));
    m_etcLabel->setAlignment(Qt::AlignCenter);
    m_etcLabel->setWordWrap(true);
    QFont grassetto = m_etcLabel->font();
    grassetto.setBold(true);
    m_etcLabel->setFont(grassetto);

    m_txtClienti = new QPlainTextEdit(this);
    m_txtClienti->setObjectName(QStringLiteral("txtClienti"));
    m_txtClienti->setReadOnly(true);
    m_txtClienti->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtClienti->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to OK instead of being taken by the text box, so the keyboard can leave it.
    m_txtClienti->setTabChangesFocus(true);

    m_cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setDefault(true);
    m_cmdOk->setAutoDefault(true);

    auto *pulsante = new QHBoxLayout;
    pulsante->addStretch();
    pulsante->addWidget(m_cmdOk);
    pulsante->addStretch();
    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(m_etcLabel);
    colonna->addWidget(m_txtClienti, 1);
    colonna->addLayout(pulsante);

    // The text box is bound to a descriptor of the dialog, as every input control.
    m_cDato = std::make_unique<cDato>();
    m_cDato->ControlloAssociato(m_txtClienti);
    (void)m_cDato->Valore(cClienti);

    connect(m_cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    // The dialog sees the keys before its controls.
    for (QWidget *w : {static_cast<QWidget *>(m_txtClienti), static_cast<QWidget *>(m_cmdOk)})
        w->installEventFilter(this);

    // The twip size becomes pixels for this widget first; the result is then frozen, so the order
    // of these two lines matters.
    resize(Twip::Pixel(this, Larghezza, Altezza));
    setFixedSize(size());
}

frmControlloSedi::~frmControlloSedi()
{
    // The descriptor lets go of its control before the control goes.
    m_cDato->ControlloAssociato(nullptr);
}

// With an observer set no window is created and the call returns at once, without waiting for a
// user. Otherwise exec blocks, and its result is dropped because every way of closing means the
// same to the opener.
void frmControlloSedi::Mostra(QWidget *proprietario, const QString &cClienti)
{
    if (osservatore()) {
        osservatore()(cClienti);
        return;
    }
    frmControlloSedi finestra(cClienti, proprietario);
    finestra.exec();
}

// Returning the previous observer lets a caller put it back afterwards. Passing an empty function
// restores the real dialog, as Mostra tests the observer before calling it.
frmControlloSedi::Osservatore frmControlloSedi::ImpostaOsservatore(Osservatore nuovo)
{
    Osservatore precedente = std::move(osservatore());
    osservatore() = std::move(nuovo);
    return precedente;
}

void frmControlloSedi::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Centred on the screen; the focus on OK, so that Enter closes too.
    Twip::Centra(this);
    m_cmdOk->setFocus(Qt::ActiveWindowFocusReason);
}

bool frmControlloSedi::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Returning true consumes the key, so neither the text box nor the button handles Esc after
    // the dialog has closed.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Covers Esc when the key reaches the dialog itself, where the filter installed on the two
// controls does not apply. Other keys go to QDialog, which keeps Enter working.
void frmControlloSedi::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}
