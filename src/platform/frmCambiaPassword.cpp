#include "platform/frmCambiaPassword.h"

#include "common/Errore.h"
#include "common/tqSistema.h"
#include "platform/UtentiArchivio.h"

#include <QFormLayout>
#include <QHBoxLayout>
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

    m_cmdOK = new QPushButton(QStringLiteral("OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    m_cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(m_cmdOK);
    pulsanti->addWidget(m_cmdAnnulla);

    auto *principale = new QVBoxLayout(this);
    principale->addWidget(m_lblUtente);
    principale->addLayout(campi);
    principale->addLayout(pulsanti);
    setMinimumWidth(380);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmCambiaPassword::Conferma);
    connect(m_cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    m_txtPasswordAttuale->setFocus();
}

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
    try {
        const QString errore =
            UtentiArchivio::ControllaNuovaPassword(m_txtNuovaPassword->text(), m_txtConfermaPassword->text());
        if (!errore.isEmpty()) {
            tqSistema::Messaggio(errore, tqSistema::vbExclamation, Titolo);
            m_txtNuovaPassword->setFocus();
            return;
        }
        const QString esito = m_salva ? m_salva(m_txtPasswordAttuale->text(), m_txtNuovaPassword->text()) : QString();
        if (!esito.isEmpty()) {
            tqSistema::Messaggio(esito, tqSistema::vbExclamation, Titolo);
            m_txtPasswordAttuale->clear();
            m_txtPasswordAttuale->setFocus();
            return;
        }
        Pulisci();
        accept();
    } catch (const Errore &e) {
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical, Titolo);
    } catch (const std::exception &e) {
        tqSistema::Messaggio(QString::fromUtf8(e.what()), tqSistema::vbCritical, Titolo);
    }
}
