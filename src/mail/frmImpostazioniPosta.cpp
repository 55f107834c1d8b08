/*
 * Lets the user edit, try out and store the SMTP account used for sending mail. The constructor
 * fills the boxes from the stored settings through Carica, and Impostazioni does the reverse,
 * laying the typed values over a fresh copy of the stored ones. Prova and Salva both start from
 * that result, so a trial uses exactly what a save would store. Only Salva writes, and the dialog
 * closes as accepted only after it has done so.
 */
#include "mail/frmImpostazioniPosta.h"

#include "common/tqSistema.h"
#include "platform/ImpostazioniProgramma.h"
#include "platform/frmImpostazioniProgramma.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pe = PostaElettronica;

namespace {

const QString Didascalia = QStringLiteral("Impostazioni Posta");

} // namespace

frmImpostazioniPosta::frmImpostazioniPosta(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImpostazioniPosta"));
    setWindowTitle(Didascalia);
    setModal(true);
    const auto casella = [this](const char *nome) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    txtServer = casella("txtServer");
    txtPorta = casella("txtPorta");
    // The lower limit is 0 because that is the value for "no port given"; Carica shows it as an
    // empty box.
    txtPorta->setValidator(new QIntValidator(0, 65535, txtPorta));
    cmbSicurezza = new QComboBox(this);
    cmbSicurezza->setObjectName(QStringLiteral("cmbSicurezza"));
    // The position in this list is cast to and from pe::Sicurezza, so the entries must keep the
    // order of that enumeration.
    cmbSicurezza->addItems({QStringLiteral("Nessuna"), QStringLiteral("STARTTLS"), QStringLiteral("SSL/TLS")});
    txtUtente = casella("txtUtente");
    txtPassword = casella("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtMittente = casella("txtMittente");
    cmdProva = new QPushButton(QStringLiteral("Prova"), this);
    cmdProva->setObjectName(QStringLiteral("cmdProva"));
    cmdSalva = new QPushButton(QStringLiteral("Salva"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdSalva->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Server SMTP (vuoto: programma di posta del computer):"), txtServer);
    campi->addRow(QStringLiteral("Porta (vuota: quella usuale):"), txtPorta);
    campi->addRow(QStringLiteral("Protezione:"), cmbSicurezza);
    campi->addRow(QStringLiteral("Utente:"), txtUtente);
    campi->addRow(QStringLiteral("Password:"), txtPassword);
    campi->addRow(QStringLiteral("Indirizzo del mittente:"), txtMittente);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdProva);
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdSalva);
    pulsanti->addWidget(cmdAnnulla);
    auto *l = new QVBoxLayout(this);
    l->addLayout(campi);
    l->addLayout(pulsanti);

    connect(cmdProva, &QPushButton::clicked, this, &frmImpostazioniPosta::Prova);
    connect(cmdSalva, &QPushButton::clicked, this, &frmImpostazioniPosta::Salva);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    // Comes after the boxes are created, since Carica writes into them.
    Carica(pe::ImpostazioniSmtp::DaImpostazioni());
}

frmImpostazioniPosta::~frmImpostazioniPosta() = default;

void frmImpostazioniPosta::Carica(const pe::ImpostazioniSmtp &s)
{
    txtServer->setText(s.cServer);
    txtPorta->setText(s.nPorta > 0 ? QString::number(s.nPorta) : QString());
    cmbSicurezza->setCurrentIndex(int(s.nSicurezza));
    txtUtente->setText(s.cUtente);
    // A stored password is never shown back: what is typed replaces it, an empty box keeps it.
    txtPassword->clear();
    txtPassword->setPlaceholderText(s.cPassword.isEmpty() ? QString() : ImpostazioniProgramma::SegnapostoPassword);
    txtMittente->setText(s.cMittente);
}

// Starts from the stored settings so that the password, and whatever else has no box here,
// survives when nothing new is typed. An empty or unreadable port becomes 0.
pe::ImpostazioniSmtp frmImpostazioniPosta::Impostazioni() const
{
    pe::ImpostazioniSmtp s = pe::ImpostazioniSmtp::DaImpostazioni();
    s.cServer = txtServer->text().trimmed();
    s.nPorta = txtPorta->text().trimmed().toInt();
    // A combo box without a selection reports -1, which is brought to 0, the first entry.
    s.nSicurezza = pe::Sicurezza(qBound(0, cmbSicurezza->currentIndex(), 2));
    s.cUtente = txtUtente->text().trimmed();
    // The password is taken as typed, without trimming, because blanks may belong to it.
    if (!txtPassword->text().isEmpty())
        s.cPassword = txtPassword->text();
    s.cMittente = txtMittente->text().trimmed();
    return s;
}

void frmImpostazioniPosta::Prova()
{
    // The values come from the boxes, so they can be tried before being saved.
    frmImpostazioniProgramma::ProvaPosta(Impostazioni(), Didascalia);
}

void frmImpostazioniPosta::Salva()
{
    const pe::ImpostazioniSmtp s = Impostazioni();
    // The sender is checked only when the settings count as configured, so they can be emptied
    // without giving an address. A refusal leaves the dialog open with the focus on the sender.
    if (s.Configurato() && !pe::IndirizzoValido(s.MittenteEffettivo())) {
        tqSistema::Messaggio(QStringLiteral("Indicare un indirizzo del mittente valido!"), tqSistema::vbExclamation,
                             Didascalia);
        txtMittente->setFocus(Qt::OtherFocusReason);
        return;
    }
    s.Salva();
    accept();
}
