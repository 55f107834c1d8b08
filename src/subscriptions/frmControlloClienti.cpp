/*
 * Asks a modal yes/no question about a list of customers. Chiedi is the way in: it passes the list
 * to a replaceable answering function when one is set, otherwise it builds the window, blocks in
 * exec and reads lClienteSiNo from it. The buttons and Escape both go through rispondi, which
 * stores the answer and closes the dialog; closing it any other way leaves the initial false. The
 * answering function is a single static shared by the process, so whoever replaces it should later
 * put back the one returned.
 */
#include "subscriptions/frmControlloClienti.h"

#include "common/Twip.h"
#include "framework/cDato.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Built at first use, so it can be set at any time, even during static initialisation. An empty
// function means that the real window is shown.
frmControlloClienti::Risponditore &risponditore()
{
    static frmControlloClienti::Risponditore r;
    return r;
}

QLabel *etichetta(const QString &nome, const QString &testo, QWidget *padre)
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

frmControlloClienti::frmControlloClienti(const QString &cCliente, QWidget *proprietario)
    : QDialog(proprietario, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmControlloClienti"));
    setWindowTitle(QStringLiteral("Avvertenza"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, Qt::white);
    setPalette(sfondo);

    m_etcLabel =
        etichetta(QStringLiteral("etcLabel"),
                  QStringLiteral("Sono stati rilevati addebiti con importi a zero sui seguenti nominativi:"), this);
    m_txtClienti = new QPlainTextEdit(this);
    m_txtClienti->setObjectName(QStringLiteral("txtClienti"));
    m_txtClienti->setReadOnly(true);
    m_txtClienti->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtClienti->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the read-only list for the buttons instead of being kept by the text box.
    m_txtClienti->setTabChangesFocus(true);
    m_etcContinua = etichetta(QStringLiteral("etcContinua"), QStringLiteral("Vuoi continuare?"), this);
    m_cmdSi = new QPushButton(QStringLiteral("&Sì"), this);
    m_cmdSi->setObjectName(QStringLiteral("cmdSi"));
    m_cmdNo = new QPushButton(QStringLiteral("&No"), this);
    m_cmdNo->setObjectName(QStringLiteral("cmdNo"));
    m_cmdNo->setDefault(true);

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(m_cmdSi);
    pulsanti->addWidget(m_cmdNo);
    pulsanti->addStretch();
    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(m_etcLabel);
    colonna->addWidget(m_txtClienti, 1);
    colonna->addWidget(m_etcContinua);
    colonna->addLayout(pulsanti);
    setTabOrder(m_txtClienti, m_cmdSi);
    setTabOrder(m_cmdSi, m_cmdNo);

    // The text box is bound to a descriptor of the window, as every input control.
    m_cDato = std::make_unique<cDato>();
    m_cDato->ControlloAssociato(m_txtClienti);
    (void)m_cDato->Valore(cCliente);

    connect(m_cmdSi, &QPushButton::clicked, this, [this] { rispondi(true); });
    connect(m_cmdNo, &QPushButton::clicked, this, [this] { rispondi(false); });
    // The window sees the keys before its controls.
    for (QWidget *w :
         {static_cast<QWidget *>(m_txtClienti), static_cast<QWidget *>(m_cmdSi), static_cast<QWidget *>(m_cmdNo)})
        w->installEventFilter(this);

    resize(420, 300);
    setFixedSize(size());
}

// The text box is a child widget, deleted by the base class only after m_cDato has been destroyed.
frmControlloClienti::~frmControlloClienti()
{
    // The descriptor lets go of its control before the control goes.
    m_cDato->ControlloAssociato(nullptr);
}

bool frmControlloClienti::Chiedi(QWidget *proprietario, const QString &cCliente)
{
    if (risponditore())
        return risponditore()(cCliente);
    frmControlloClienti finestra(cCliente, proprietario);
    finestra.exec();
    return finestra.lClienteSiNo;
}

frmControlloClienti::Risponditore frmControlloClienti::ImpostaRisponditore(Risponditore nuovo)
{
    // A moved-from std::function holds an unspecified value, so the new one is assigned before
    // anything else can call it.
    Risponditore precedente = std::move(risponditore());
    risponditore() = std::move(nuovo);
    return precedente;
}

void frmControlloClienti::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Centred on the screen.
    Twip::Centra(this);
    // The list comes first in the tab order, so the focus has to be put on No explicitly.
    m_cmdNo->setFocus(Qt::ActiveWindowFocusReason);
}

bool frmControlloClienti::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Returning true consumes the key, so neither the control nor keyPressEvent sees it and
    // rispondi runs once.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) {
        rispondi(false);
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Handles an Escape delivered to the dialog itself, which the filter on the three controls does
// not see.
void frmControlloClienti::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Escape) {
        rispondi(false);
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmControlloClienti::rispondi(bool si)
{
    // Stored before closing, so that slots on the dialog's closing signals already find the
    // answer.
    lClienteSiNo = si;
    if (si)
        accept();
    else
        reject();
}
