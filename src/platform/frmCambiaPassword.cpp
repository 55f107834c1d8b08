/*
 * Asks for the current password, the new one and its confirmation, and passes them on to the save
 * function given by the caller. Conferma drives the work: first the check on the new password,
 * then the save, then the fields are emptied and the dialog is accepted. At both steps an empty
 * string means success and other text is the message to show, after which the dialog stays open
 * for another try.
 */
#include "platform/frmCambiaPassword.h"

#include "common/tqSistema.h"
#include "platform/GuardiaEventi.h"
#include "platform/PulsantiDialogo.h"
#include "platform/UtentiArchivio.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Titolo = QStringLiteral("Cambia password");

QLineEdit *campoPassword(const QString &nome, QWidget *parent)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(nome);
    t->setEchoMode(QLineEdit::Password);
    return t;
}
} // namespace

frmCambiaPassword::frmCambiaPassword(const QString &nomeUtente, Salvataggio salva, QWidget *parent)
    : QDialog(parent), m_salva(std::move(salva))
{
    setObjectName(QStringLiteral("frmCambiaPassword"));
    setWindowTitle(Titolo);
    setModal(true);

    m_lblUtente = new QLabel(QStringLiteral("Utente: ") + nomeUtente.trimmed(), this);
    m_lblUtente->setObjectName(QStringLiteral("lblUtente"));
    m_txtPasswordAttuale = campoPassword(QStringLiteral("txtPasswordAttuale"), this);
    m_txtNuovaPassword = campoPassword(QStringLiteral("txtNuovaPassword"), this);
    m_txtConfermaPassword = campoPassword(QStringLiteral("txtConfermaPassword"), this);

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Password &attuale:"), m_txtPasswordAttuale);
    campi->addRow(QStringLiteral("&Nuova password:"), m_txtNuovaPassword);
    campi->addRow(QStringLiteral("&Conferma nuova password:"), m_txtConfermaPassword);

    const PulsantiDialogo::RigaConferma pulsanti = PulsantiDialogo::CreaRigaConferma(this);
    m_cmdOK = pulsanti.ok;
    m_cmdAnnulla = pulsanti.annulla;

    auto *principale = new QVBoxLayout(this);
    principale->addWidget(m_lblUtente);
    principale->addLayout(campi);
    principale->addLayout(pulsanti.riga);
    setMinimumWidth(380);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmCambiaPassword::Conferma);
    connect(m_cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    m_txtPasswordAttuale->setFocus();
}

// This body runs before the base class deletes the child widgets, so the three fields still exist
// when they are emptied. It covers the ways out that skip Conferma, such as Annulla.
frmCambiaPassword::~frmCambiaPassword()
{
    Pulisci();
}

void frmCambiaPassword::Pulisci()
{
    m_txtPasswordAttuale->clear();
    m_txtNuovaPassword->clear();
    m_txtConfermaPassword->clear();
}

void frmCambiaPassword::Conferma()
{
    GuardiaEventi::Esegui(
        [this] {
            // Only the new password and its confirmation are checked here; the current one is left
            // to the save function. The texts are passed untrimmed, so spaces typed at the ends
            // count.
            const QString errore =
                UtentiArchivio::ControllaNuovaPassword(m_txtNuovaPassword->text(), m_txtConfermaPassword->text());
            if (!errore.isEmpty()) {
                tqSistema::Messaggio(errore, tqSistema::vbExclamation, Titolo);
                m_txtNuovaPassword->setFocus();
                return;
            }
            // With no save function the result is an empty string, which counts as done, and the
            // dialog closes as accepted.
            const QString esito =
                m_salva ? m_salva(m_txtPasswordAttuale->text(), m_txtNuovaPassword->text()) : QString();
            if (!esito.isEmpty()) {
                tqSistema::Messaggio(esito, tqSistema::vbExclamation, Titolo);
                // The new password and its confirmation stay filled in, so after a refusal only
                // the current password has to be typed again.
                m_txtPasswordAttuale->clear();
                m_txtPasswordAttuale->setFocus();
                return;
            }
            // Emptied before accept, because the caller may keep the dialog object after it
            // closes.
            Pulisci();
            accept();
        },
        {Titolo});
}
