/*
 * Lets the user edit a message in a modal dialog, and translates a caller's request into the mail
 * layer's message. Invia fills a fresh message, hands it to pe::Invia and returns the outcome.
 * Componi makes the dialog round: Carica fills the fields, exec waits for the user, and Messaggio
 * is copied back only after acceptance. Conferma stands between the send button and that
 * acceptance, and holds the dialog open while the address is not valid.
 */
#include "mail/frmEMail.h"

#include "common/tqSistema.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pe = PostaElettronica;

namespace {

const QString Didascalia = QStringLiteral("Invio E-Mail");
const QString A_Capo = QStringLiteral("\r\n");

// The body as the box shows it (one line end) and as the message carries it (CR LF).
QString PerCasella(const QString &testo)
{
    QString t = testo;
    t.replace(A_Capo, QStringLiteral("\n"));
    return t;
}

QString PerMessaggio(const QString &testo)
{
    QString t = testo;
    // Existing CR LF pairs are reduced first; otherwise "a\r\nb" would gain a second CR and become
    // "a\r\r\nb".
    t.replace(A_Capo, QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), A_Capo);
    return t;
}

} // namespace

frmEMail::frmEMail(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEMail"));
    setWindowTitle(Didascalia);
    setModal(true);

    txtDestinatario = new QLineEdit(this);
    txtDestinatario->setObjectName(QStringLiteral("txtDestinatario"));
    txtOggetto = new QLineEdit(this);
    txtOggetto->setObjectName(QStringLiteral("txtOggetto"));
    txtMessaggio = new QPlainTextEdit(this);
    txtMessaggio->setObjectName(QStringLiteral("txtMessaggio"));
    lblAllegato = new QLabel(this);
    lblAllegato->setObjectName(QStringLiteral("lblAllegato"));
    // Keeps a file name that contains markup characters from being drawn as rich text.
    lblAllegato->setTextFormat(Qt::PlainText);
    cmdInvia = new QPushButton(QStringLiteral("Invia"), this);
    cmdInvia->setObjectName(QStringLiteral("cmdInvia"));
    cmdInvia->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("A:"), txtDestinatario);
    campi->addRow(QStringLiteral("Oggetto:"), txtOggetto);
    campi->addRow(QStringLiteral("Allegato:"), lblAllegato);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdInvia);
    pulsanti->addWidget(cmdAnnulla);
    auto *l = new QVBoxLayout(this);
    l->addLayout(campi);
    l->addWidget(txtMessaggio, 1);
    l->addLayout(pulsanti);
    resize(640, 480);

    connect(cmdInvia, &QPushButton::clicked, this, &frmEMail::Conferma);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

frmEMail::~frmEMail() = default;

void frmEMail::Carica(const pe::Messaggio &m)
{
    // The whole message is kept, since the dialog edits only three of its fields. Messaggio starts
    // from this copy, so the attachments, the hidden copy and the confirmation flag come through
    // unchanged.
    m_messaggio = m;
    txtDestinatario->setText(m.cDestinatario);
    txtOggetto->setText(m.cOggetto);
    txtMessaggio->setPlainText(PerCasella(m.cTesto));
    QStringList nomi;
    // An attachment without a name of its own is shown by its file name: "/tmp/Fattura.pdf"
    // appears as "Fattura.pdf".
    for (const pe::Allegato &a : m.allegati)
        nomi << (a.cNome.isEmpty() ? QFileInfo(a.cPercorso).fileName() : a.cNome);
    lblAllegato->setText(nomi.isEmpty() ? QStringLiteral("(nessuno)") : nomi.join(QStringLiteral(", ")));
}

pe::Messaggio frmEMail::Messaggio() const
{
    pe::Messaggio m = m_messaggio;
    m.cDestinatario = txtDestinatario->text().trimmed();
    m.cOggetto = txtOggetto->text();
    m.cTesto = PerMessaggio(txtMessaggio->toPlainText());
    return m;
}

void frmEMail::Conferma()
{
    // An address the message cannot leave with is told here, and the dialog stays.
    const QString indirizzo = txtDestinatario->text().trimmed();
    // The address is trimmed here just as in Messaggio, so the text checked is the text that goes
    // out.
    if (!pe::IndirizzoValido(indirizzo)) {
        tqSistema::Messaggio(indirizzo.isEmpty() ? QStringLiteral("Indicare l'indirizzo E-Mail del destinatario!")
                                                 : QStringLiteral("Indirizzo E-Mail non valido: ") + indirizzo,
                             tqSistema::vbExclamation, Didascalia);
        txtDestinatario->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

bool frmEMail::Componi(pe::Messaggio &m, QWidget *proprietario)
{
    frmEMail finestra(proprietario);
    finestra.Carica(m);
    // On a cancel the caller's message is left untouched; it is overwritten only after Conferma
    // has accepted the address.
    if (finestra.exec() != QDialog::Accepted)
        return false;
    m = finestra.Messaggio();
    return true;
}

pe::Esito frmEMail::Invia(const ServiziFatturazione::MessaggioEMail &m)
{
    pe::Messaggio messaggio;
    messaggio.cDestinatario = m.cEmailDestinatario;
    messaggio.cOggetto = m.cEmailOggetto;
    messaggio.cTesto = m.cEmailMessaggio;
    // Only the empty text means no attachment or no hidden copy: blanks count as given.
    if (!m.cEmailFileAllegato.isEmpty())
        messaggio.allegati << pe::Allegato{m.cEmailFileAllegato, {}};
    messaggio.cCCn = m.cEmailCCn;
    messaggio.lConfermaInvio = m.lConfermaInvio;
    // The attachment was added with an empty name, so the dialog, if shown, takes the name from
    // the path. The owner window travels beside the message and not inside it.
    return pe::Invia(messaggio, m.proprietario);
}
