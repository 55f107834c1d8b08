/*
 * Builds the settings dialog from the table returned by ip::Voci(): each entry gives its tab,
 * label, kind of widget and control name. That control name ties everything together, being the
 * widget's object name, the argument of Valore and ImpostaValore, and the key of m_caricati.
 * Carica fills the widgets and records what they then hold; Conferma compares against that record,
 * checks the changed values, and writes those alone. The "Prova" buttons try out a connection with
 * the values on screen, before they are saved.
 */
#include "platform/frmImpostazioniProgramma.h"

#include "common/Twip.h"
#include "common/tqSistema.h"
#include "platform/ImpostazioniProgramma.h"
#include "platform/PostaElettronica.h"
#include "platform/Segreti.h"
#include "platform/VerificaFtp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ip = ImpostazioniProgramma;

const QString frmImpostazioniProgramma::Didascalia = QStringLiteral("Impostazioni del Programma");

namespace {

// The card's "Prova", by the card's caption.
struct ProvaScheda
{
    // Has to equal the tab caption used in the settings table, since the constructor finds the
    // tab's form by this text.
    const char *scheda;
    const char *controllo;
};
// A new row needs two things elsewhere: at least one setting on a tab with that caption, because
// the form found for it is used without a null check, and a connect in the constructor that looks
// the button up by its control name.
const ProvaScheda prove[] = {
    {"Scambio SdI", "cmdProvaSDI"},
    {"Assistenza", "cmdProvaAssistenza"},
    {"Posta", "cmdProvaPosta"},
};

} // namespace

frmImpostazioniProgramma::frmImpostazioniProgramma(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImpostazioniProgramma"));
    setWindowTitle(Didascalia);
    setModal(true);

    m_schede = new QTabWidget(this);
    m_schede->setObjectName(QStringLiteral("tabSchede"));
    // Form of each tab by caption. Tabs are created when their caption first turns up, so entries
    // with captions A, B, A give two tabs, the third entry joining the first tab.
    QHash<QString, QFormLayout *> campi;
    for (const ip::Voce &v : ip::Voci()) {
        const QString scheda = QString::fromUtf8(v.scheda);
        QFormLayout *modulo = campi.value(scheda);
        if (!modulo) {
            auto *pagina = new QWidget;
            // The object name drops the spaces of the caption: "Scambio SdI" gives
            // "schedaScambioSdI".
            pagina->setObjectName(QStringLiteral("scheda") + QString(scheda).remove(QLatin1Char(' ')));
            modulo = new QFormLayout(pagina);
            campi.insert(scheda, modulo);
            // The scroll area, not the page inside it, is the widget the tab holds, so a search
            // from a tab down to a control has to go through its descendants, as Rifiuta does.
            auto *scorrimento = new QScrollArea;
            scorrimento->setWidgetResizable(true);
            scorrimento->setFrameShape(QFrame::NoFrame);
            scorrimento->setWidget(pagina);
            m_schede->addTab(scorrimento, scheda);
        }
        QWidget *controllo = nullptr;
        const QString etichetta = QString::fromUtf8(v.etichetta);
        switch (v.tipo) {
        case ip::Tipo::Interruttore:
            // The check box carries its own caption, so the label column of its row stays empty.
            controllo = new QCheckBox(etichetta);
            modulo->addRow(QString(), controllo);
            break;
        case ip::Tipo::Scelta: {
            auto *c = new QComboBox;
            // The choices come as one text split at "|", and the setting's value is the position:
            // with "A|B|C", choosing C gives "2". Reordering the choices therefore changes the
            // meaning of values already stored.
            c->addItems(QString::fromUtf8(v.scelte).split(QLatin1Char('|')));
            controllo = c;
            modulo->addRow(etichetta, controllo);
            break;
        }
        // Every other kind is edited as text. A kind that needs a different widget must also be
        // handled in Valore and ImpostaValore, which recognise check boxes, combo boxes and line
        // edits.
        default: {
            auto *t = new QLineEdit;
            if (v.tipo == ip::Tipo::Password)
                t->setEchoMode(QLineEdit::Password);
            controllo = t;
            modulo->addRow(etichetta, controllo);
            break;
        }
        }
        // Set for all kinds in one place: without this name findChild could not reach the widget,
        // and loading, checking and saving would miss it.
        controllo->setObjectName(QString::fromLatin1(v.controllo));
        // The first character is read directly, so an entry without help needs an empty string
        // here, not a null pointer.
        if (*v.aiuto)
            controllo->setToolTip(QString::fromUtf8(v.aiuto));
    }
    for (const ProvaScheda &p : prove) {
        QFormLayout *modulo = campi.value(QString::fromUtf8(p.scheda));
        auto *prova = new QPushButton(QStringLiteral("Prova"));
        prova->setObjectName(QString::fromLatin1(p.controllo));
        modulo->addRow(QString(), prova);
    }
    // The lookups by name work only once the buttons have been added to their forms, so these
    // connects must stay after the loop above.
    connect(findChild<QPushButton *>(QStringLiteral("cmdProvaSDI")), &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { ProvaSdI(); }); });
    connect(findChild<QPushButton *>(QStringLiteral("cmdProvaAssistenza")), &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { ProvaAssistenza(); }); });
    connect(findChild<QPushButton *>(QStringLiteral("cmdProvaPosta")), &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { ProvaPosta(); }); });

    auto *conferma = new QPushButton(QStringLiteral("&Conferma"), this);
    conferma->setObjectName(QStringLiteral("cmdConferma"));
    // Enter pressed in a text field acts as Conferma.
    conferma->setDefault(true);
    auto *annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    connect(conferma, &QPushButton::clicked, this, [this] { tqSistema::SenzaEccezioni([this] { Conferma(); }); });
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(conferma);
    pulsanti->addWidget(annulla);
    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(m_schede);
    colonna->addLayout(pulsanti);
    resize(Twip::Pixel(this, 9000, 7500));

    // Last, because it finds the widgets by name and they must all be in place.
    Carica();
}

frmImpostazioniProgramma::~frmImpostazioniProgramma() = default;

void frmImpostazioniProgramma::Carica()
{
    m_caricati.clear();
    for (const ip::Voce &v : ip::Voci()) {
        const QString controllo = QString::fromLatin1(v.controllo);
        ImpostaValore(controllo, ip::Leggi(v));
        // The placeholder tells the user that a password is stored without putting it in the
        // field. It is not part of the field's text, so Valore does not return it and it cannot be
        // saved by mistake.
        if (v.tipo == ip::Tipo::Password)
            findChild<QLineEdit *>(controllo)->setPlaceholderText(
                Segreti::Presente(ip::Password(v)) ? ip::SegnapostoPassword : QString());
        // Read back from the widget rather than taken from the stored text, so that both sides of
        // Conferma's comparison have the same form. A check box loaded from an empty text reads
        // back "0"; recording the empty text would make it look changed though nobody touched it.
        m_caricati.insert(controllo, Valore(controllo));
    }
}

// Gives the widget's state as text: "1" or "0" for a check box, the position for a combo box ("-1"
// when nothing is selected), the text as typed for a line edit. An unknown name gives an empty
// string.
QString frmImpostazioniProgramma::Valore(const QString &controllo) const
{
    QWidget *w = findChild<QWidget *>(controllo);
    if (auto *interruttore = qobject_cast<QCheckBox *>(w))
        return interruttore->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *scelta = qobject_cast<QComboBox *>(w))
        return QString::number(scelta->currentIndex());
    if (auto *t = qobject_cast<QLineEdit *>(w))
        return t->text();
    return QString();
}

// The inverse of Valore. Anything but "1" clears a check box, and a text that is not a number
// selects position 0 in a combo box, as toInt returns 0 for it.
void frmImpostazioniProgramma::ImpostaValore(const QString &controllo, const QString &valore)
{
    QWidget *w = findChild<QWidget *>(controllo);
    if (auto *interruttore = qobject_cast<QCheckBox *>(w))
        interruttore->setChecked(valore == QLatin1String("1"));
    else if (auto *scelta = qobject_cast<QComboBox *>(w))
        scelta->setCurrentIndex(valore.toInt());
    else if (auto *t = qobject_cast<QLineEdit *>(w))
        t->setText(valore);
}

// What is typed wins; an empty field falls back to the stored password, so a connection can be
// tried without typing it again. The control must belong to an entry of the table, since the entry
// found is dereferenced directly.
QString frmImpostazioniProgramma::PasswordDigitataOConservata(const QString &controllo) const
{
    const QString digitata = Valore(controllo);
    return digitata.isEmpty() ? Segreti::Leggi(ip::Password(*ip::VoceDaControllo(controllo))) : digitata;
}

// An empty cause means success. The full stop is added here, so causes are expected without one.
void frmImpostazioniProgramma::EsitoProva(const QString &causa, const QString &riuscito)
{
    if (causa.isEmpty())
        tqSistema::Messaggio(riuscito, tqSistema::vbInformation, Didascalia);
    else
        tqSistema::Messaggio(QStringLiteral("Collegamento non riuscito: ") + causa + QLatin1Char('.'),
                             tqSistema::vbExclamation, Didascalia);
}

cClientFtp::Opzioni frmImpostazioniProgramma::OpzioniFtp() const
{
    cClientFtp::Opzioni o;
    o.lTLS = Valore(QStringLiteral("chkFtpTLS")) == QLatin1String("1");
    o.cFileCA = Valore(QStringLiteral("txtFtpFileCA")).trimmed();
    const QString connessione = Valore(QStringLiteral("txtFtpTempoConnessione")).trimmed();
    const QString risposta = Valore(QStringLiteral("txtFtpTempoRisposta")).trimmed();
    // Empty means 30; other values are kept within 1 and 3600. So "0" becomes 1, "9000" becomes
    // 3600, and a text that is not a number reads as 0 and also becomes 1.
    o.nTempoConnessione = connessione.isEmpty() ? 30 : qBound(1, connessione.toInt(), 3600);
    o.nTempoRisposta = risposta.isEmpty() ? 30 : qBound(1, risposta.toInt(), 3600);
    return o;
}

void frmImpostazioniProgramma::ProvaSdI()
{
    VerificaFtp::Accesso a;
    a.cServer = Valore(QStringLiteral("txtServerFtpSDI")).trimmed();
    a.cUtente = Valore(QStringLiteral("txtUtenteFtpSDI")).trimmed();
    a.cPassword = PasswordDigitataOConservata(QStringLiteral("txtPasswordFtpSDI"));
    a.cCartellaBase = Valore(QStringLiteral("txtCartellaFtpSDI")).trimmed();
    // A base folder gets a closing slash, "dati" becoming "dati/", while an empty one stays empty
    // rather than turning into the root "/".
    if (!a.cCartellaBase.isEmpty() && !a.cCartellaBase.endsWith(QLatin1Char('/')))
        a.cCartellaBase += QLatin1Char('/');
    if (a.cServer.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Indicare il server FTP dell'intermediario da provare!"),
                             tqSistema::vbExclamation, Didascalia);
        return;
    }
    // The service folder is always tried; the client's own is added only when its code is filled
    // in, so code "X1" adds "DatiVersoClienti/X1".
    QStringList cartelle{QStringLiteral("DatiVersoClienti/DatiServizio")};
    const QString casella = Valore(QStringLiteral("txtCodiceClienteIntermediario")).trimmed();
    if (!casella.isEmpty())
        cartelle << QStringLiteral("DatiVersoClienti/") + casella;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString causa = VerificaFtp::Verifica(a, cartelle, OpzioniFtp());
    // The normal cursor comes back before EsitoProva opens its message, which waits for the user.
    QApplication::restoreOverrideCursor();
    EsitoProva(causa, QStringLiteral("Collegamento con l'intermediario riuscito: accesso e cartelle ") +
                          cartelle.join(QStringLiteral(", ")) + QStringLiteral(" raggiungibili."));
}

// Follows the same steps as ProvaSdI and shares its TLS, CA file and timeout fields through
// OpzioniFtp, but tries a single fixed folder.
void frmImpostazioniProgramma::ProvaAssistenza()
{
    VerificaFtp::Accesso a;
    a.cServer = Valore(QStringLiteral("txtServerAssistenza")).trimmed();
    a.cUtente = Valore(QStringLiteral("txtUtenteAssistenza")).trimmed();
    a.cPassword = PasswordDigitataOConservata(QStringLiteral("txtPasswordAssistenza"));
    a.cCartellaBase = Valore(QStringLiteral("txtPercorsoBaseAssistenza")).trimmed();
    if (!a.cCartellaBase.isEmpty() && !a.cCartellaBase.endsWith(QLatin1Char('/')))
        a.cCartellaBase += QLatin1Char('/');
    if (a.cServer.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Indicare il server FTP dell'assistenza da provare!"),
                             tqSistema::vbExclamation, Didascalia);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString causa = VerificaFtp::Verifica(a, {QStringLiteral("ASSISTENZA")}, OpzioniFtp());
    QApplication::restoreOverrideCursor();
    EsitoProva(causa, QStringLiteral("Collegamento con il servizio di assistenza riuscito."));
}

void frmImpostazioniProgramma::ProvaPosta()
{
    PostaElettronica::ImpostazioniSmtp s;
    s.cServer = Valore(QStringLiteral("txtSmtpServer")).trimmed();
    s.nPorta = Valore(QStringLiteral("txtSmtpPorta")).trimmed().toInt();
    // The position in the combo box is converted straight to the enumeration, so the order of the
    // choices must follow its values. The bounds turn the -1 of an empty selection into 0.
    s.nSicurezza = PostaElettronica::Sicurezza(qBound(0, Valore(QStringLiteral("cmbSmtpSicurezza")).toInt(), 2));
    s.cUtente = Valore(QStringLiteral("txtSmtpUtente")).trimmed();
    s.cPassword = PasswordDigitataOConservata(QStringLiteral("txtSmtpPassword"));
    s.cMittente = Valore(QStringLiteral("txtSmtpMittente")).trimmed();
    s.cFileCA = Valore(QStringLiteral("txtSmtpFileCA")).trimmed();
    const QString tempo = Valore(QStringLiteral("txtSmtpTempo")).trimmed();
    s.nTempo = tempo.isEmpty() ? 60 : qBound(1, tempo.toInt(), 3600);
    ProvaPosta(s, Didascalia);
}

// Works from its arguments alone and reads no field of the dialog, so it can try settings that
// come from elsewhere, under the caption of whoever asks.
void frmImpostazioniProgramma::ProvaPosta(const PostaElettronica::ImpostazioniSmtp &s, const QString &didascalia)
{
    if (!s.Configurato()) {
        tqSistema::Messaggio(QStringLiteral("Indicare il server SMTP da provare!"), tqSistema::vbExclamation,
                             didascalia);
        return;
    }
    PostaElettronica::Messaggio m;
    // The test message is addressed to the sender that the settings themselves yield, so no
    // separate recipient has to be asked for.
    m.cDestinatario = s.MittenteEffettivo();
    m.cOggetto = QStringLiteral("Prova di invio E-Mail");
    m.cTesto = QStringLiteral("Messaggio di prova: le impostazioni della posta funzionano.");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PostaElettronica::Esito esito = PostaElettronica::InviaSmtp(m, s);
    QApplication::restoreOverrideCursor();
    if (esito.Riuscito())
        tqSistema::Messaggio(QStringLiteral("Messaggio di prova inviato a ") + m.cDestinatario + QLatin1Char('.'),
                             tqSistema::vbInformation, didascalia);
    else
        tqSistema::Messaggio(QStringLiteral("Invio E-Mail non riuscito:\r\n") + esito.cMotivo, tqSistema::vbExclamation,
                             didascalia);
}

void frmImpostazioniProgramma::Rifiuta(const QString &controllo, const QString &motivo)
{
    QWidget *w = findChild<QWidget *>(controllo);
    // Brings forward the tab that contains the control before the message appears, so the user
    // sees the refused value behind it. It also has to precede setFocus, as a widget on a hidden
    // tab cannot take the focus at once.
    for (int i = 0; i < m_schede->count(); ++i)
        if (m_schede->widget(i)->isAncestorOf(w))
            m_schede->setCurrentIndex(i);
    tqSistema::Messaggio(motivo, tqSistema::vbExclamation, Didascalia);
    w->setFocus(Qt::OtherFocusReason);
}

void frmImpostazioniProgramma::Conferma()
{
    // Every value checked before the first is written.
    for (const ip::Voce &v : ip::Voci()) {
        const QString controllo = QString::fromLatin1(v.controllo);
        const QString valore = Valore(controllo);
        // Unchanged values are skipped, so a stored value that would not pass the check does not
        // stop the user from saving other settings.
        if (valore == m_caricati.value(controllo))
            continue;
        const QString motivo = ip::Verifica(v, valore);
        if (motivo.isEmpty())
            continue;
        // Stops at the first refused value, in table order; nothing has been written yet.
        Rifiuta(controllo, motivo);
        return;
    }
    // The sender of the mail account, as the mail settings ask for it.
    const auto cambiato = [this](const char *c) {
        return Valore(QString::fromLatin1(c)) != m_caricati.value(QString::fromLatin1(c));
    };
    // Runs only when a server is given and the server, user or sender has changed, so old mail
    // settings do not block edits on other tabs.
    if (!Valore(QStringLiteral("txtSmtpServer")).trimmed().isEmpty() &&
        (cambiato("txtSmtpServer") || cambiato("txtSmtpUtente") || cambiato("txtSmtpMittente"))) {
        const QString mittente = Valore(QStringLiteral("txtSmtpMittente")).trimmed();
        // With no sender the user name stands in for it: an empty sender and user "ufficio" put
        // "ufficio" to the check. A refusal still leads to the sender field, where an address can
        // be given.
        if (!PostaElettronica::IndirizzoValido(mittente.isEmpty() ? Valore(QStringLiteral("txtSmtpUtente")).trimmed()
                                                                  : mittente)) {
            Rifiuta(QStringLiteral("txtSmtpMittente"), QStringLiteral("Indicare un indirizzo del mittente valido!"));
            return;
        }
    }
    for (const ip::Voce &v : ip::Voci()) {
        const QString controllo = QString::fromLatin1(v.controllo);
        const QString valore = Valore(controllo);
        // A password field left as it was loaded equals its recorded value, so the stored password
        // is not overwritten.
        if (valore != m_caricati.value(controllo))
            ip::Scrivi(v, valore);
    }
    accept();
}
