/*
 * Asks a yes/no question with a list beside it, and uses one public string for both input and
 * output. The caller fills cSiglaProgramma before showing the dialog, showEvent writes it into the
 * question, and the answer overwrites it. Both buttons and Esc go through rispondi, which stores
 * the chosen code and accepts, or else falls through to reject. The text is emptied in reject, so
 * a refusal ends the same way however it was given.
 */
#include "subscriptions/frmSiglaProgramma.h"

#include "common/Twip.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmSiglaProgramma::frmSiglaProgramma(const QStringList &programmi, QWidget *proprietario)
    : QDialog(proprietario, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmSiglaProgramma"));
    setWindowTitle(QStringLiteral("Modifica Sigla Programma"));
    setModal(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    m_etcDomanda = new QLabel(this);
    m_etcDomanda->setObjectName(QStringLiteral("etcDomanda"));
    m_etcDomanda->setAlignment(Qt::AlignCenter);
    m_etcDomanda->setWordWrap(true);
    auto *etcSigla = new QLabel(QStringLiteral("Sigla programma"), this);
    etcSigla->setObjectName(QStringLiteral("etcSiglaProgramma"));
    m_cmbSiglaProgramma = new QComboBox(this);
    m_cmbSiglaProgramma->setObjectName(QStringLiteral("cmbSiglaProgramma"));
    m_cmbSiglaProgramma->setEditable(false);
    m_cmbSiglaProgramma->addItems(programmi);
    // With no items the index is -1, which rispondi takes as nothing to choose.
    m_cmbSiglaProgramma->setCurrentIndex(programmi.isEmpty() ? -1 : 0);
    m_cmdSi = new QPushButton(QStringLiteral("&Sì"), this);
    m_cmdSi->setObjectName(QStringLiteral("cmdSi"));
    // Without auto-default, Enter pressed while this button has the focus goes to the dialog's
    // default button, "&No".
    m_cmdSi->setAutoDefault(false);
    m_cmdNo = new QPushButton(QStringLiteral("&No"), this);
    m_cmdNo->setObjectName(QStringLiteral("cmdNo"));
    m_cmdNo->setDefault(true);

    auto *riga = new QHBoxLayout;
    riga->addWidget(etcSigla);
    riga->addWidget(m_cmbSiglaProgramma, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(m_cmdSi);
    pulsanti->addWidget(m_cmdNo);
    pulsanti->addStretch();
    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(m_etcDomanda);
    colonna->addLayout(riga);
    colonna->addLayout(pulsanti);
    // The dialog follows its layout's size hint, so it adapts when showEvent sets the question.
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    m_cmbSiglaProgramma->setMinimumContentsLength(30);

    connect(m_cmdSi, &QPushButton::clicked, this, [this] { rispondi(true); });
    connect(m_cmdNo, &QPushButton::clicked, this, [this] { rispondi(false); });
}

frmSiglaProgramma::~frmSiglaProgramma() = default;

void frmSiglaProgramma::showEvent(QShowEvent *evento)
{
    // Written here and not in the constructor, because the caller sets cSiglaProgramma after
    // building the dialog.
    m_etcDomanda->setText(QStringLiteral("Vuoi modificare la sigla programma ") + cSiglaProgramma +
                          QStringLiteral(" dell'abbonamento selezionato in:"));
    QDialog::showEvent(evento);
    Twip::Centra(this);
    m_cmdNo->setFocus();
}

void frmSiglaProgramma::keyPressEvent(QKeyEvent *evento)
{
    // Esc wherever the focus is (the list hands on the keys it does not use).
    if (evento->key() == Qt::Key_Escape) {
        rispondi(false);
        return;
    }
    QDialog::keyPressEvent(evento);
}

void frmSiglaProgramma::reject()
{
    // Emptied before the base class closes the dialog, so a slot on its rejected or finished
    // signal already finds it empty.
    cSiglaProgramma.clear();
    QDialog::reject();
}

void frmSiglaProgramma::rispondi(bool si)
{
    // A yes with an empty list counts as a refusal.
    if (si && m_cmbSiglaProgramma->currentIndex() >= 0) {
        // The code is what stands before the first space: "ABC Servizio annuale" gives "ABC". An
        // item without a space is taken whole.
        cSiglaProgramma = m_cmbSiglaProgramma->currentText().section(QLatin1Char(' '), 0, 0);
        accept();
        return;
    }
    reject();
}
