/*
 * Builds the login window from the product texts and the mode given, then hands back what was
 * typed. The mode changes only the title and the prompt. OK goes through Conferma, which accepts
 * once a user name is there, while Annulla rejects at once. Utente and Password read the live
 * fields, so the caller asks for them while the dialog object still exists.
 */
#include "platform/frmLogin.h"

#include "common/Twip.h"
#include "platform/PulsantiDialogo.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLogin::frmLogin(const QString &nomeProdotto, const QString &descrizioneProdotto, int modoLogin, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(modoLogin == 1 ? QStringLiteral("Accesso amministratore") : QStringLiteral("Accesso"));
    setModal(true);

    m_lblProdotto = new QLabel(nomeProdotto, this);
    m_lblProdotto->setObjectName(QStringLiteral("lblProdotto"));
    QFont grassetto = m_lblProdotto->font();
    grassetto.setBold(true);
    grassetto.setPointSizeF(grassetto.pointSizeF() * 1.4);
    m_lblProdotto->setFont(grassetto);
    m_lblDescrizione = new QLabel(descrizioneProdotto, this);
    m_lblDescrizione->setObjectName(QStringLiteral("lblDescrizione"));
    // A hidden label takes no room in the layout, so an empty description leaves no blank line.
    m_lblDescrizione->setVisible(!descrizioneProdotto.isEmpty());
    m_lblMessaggio =
        new QLabel(modoLogin == 1 ? QStringLiteral("Accesso riservato agli amministratori: digitare nome utente e "
                                                   "password.")
                                  : QStringLiteral("Digitare nome utente e password."),
                   this);
    m_lblMessaggio->setObjectName(QStringLiteral("lblMessaggio"));
    m_lblMessaggio->setWordWrap(true);

    m_txtUtente = new QLineEdit(this);
    m_txtUtente->setObjectName(QStringLiteral("txtUtente"));
    // The limit holds for a name set by code too: ImpostaUtente with a longer one keeps its first
    // 50 characters.
    m_txtUtente->setMaxLength(50);
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Nome &utente:"), m_txtUtente);
    campi->addRow(QStringLiteral("&Password:"), m_txtPassword);

    const PulsantiDialogo::RigaConferma pulsanti = PulsantiDialogo::CreaRigaConferma(this);
    m_cmdOK = pulsanti.ok;
    m_cmdAnnulla = pulsanti.annulla;

    auto *principale = new QVBoxLayout(this);
    principale->addWidget(m_lblProdotto);
    principale->addWidget(m_lblDescrizione);
    principale->addSpacing(8);
    principale->addWidget(m_lblMessaggio);
    principale->addLayout(campi);
    principale->addLayout(pulsanti.riga);
    setMinimumWidth(360);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmLogin::Conferma);
    connect(m_cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    m_txtUtente->setFocus();
}

QString frmLogin::Utente() const
{
    return m_txtUtente->text();
}

QString frmLogin::Password() const
{
    return m_txtPassword->text();
}

void frmLogin::ImpostaUtente(const QString &nome)
{
    m_txtUtente->setText(nome);
    // A blank name leaves the focus where it was, on the user name after construction.
    if (!nome.trimmed().isEmpty())
        m_txtPassword->setFocus();
}

void frmLogin::PulisciPassword()
{
    m_txtPassword->clear();
}

void frmLogin::Conferma()
{
    // Blanks are trimmed for this test only: Utente() returns the name as typed, outer blanks
    // included. An empty password is let through.
    if (m_txtUtente->text().trimmed().isEmpty()) {
        m_txtUtente->setFocus();
        return;
    }
    accept();
}

void frmLogin::setVisible(bool visible)
{
    // Only the passage from hidden to visible places the window, so a second show leaves it where
    // the user moved it. The size is settled first because the centring depends on it.
    if (visible && !isVisible()) {
        adjustSize();
        // A window moved before it is shown is not placed again by the dialog:
        // centred on the screen of its owner, wholly inside it.
        Twip::Centra(this);
    }
    QDialog::setVisible(visible);
}
