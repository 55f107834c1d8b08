/*
 * Lets the user choose the data folder and hands the choice back through two public fields,
 * cNuovoPercorso and lCreaStruttura. SchedaAzzera picks a working mode from the previous path and
 * fills the card, the browse button changes the path and shows a verdict, SchedaValidate refuses
 * unsuitable folders and SchedaConferma asks for the final yes. The steps share m_nModo, which
 * decides texts and strictness, and m_cCompletamento, the part that the last check wants appended
 * to the chosen path. The caller must set cPercorsoPrecedente before the frame prepares the card.
 */
#include "shell/frmLocalizzazioneArchivi.h"

#include "common/Errore.h"
#include "common/Twip.h"
#include "common/tqSistema.h"
#include "framework/SchedaInput.h"
#include "framework/tqExplorerBar.h"
#include "platform/GuardiaEventi.h"
#include "shell/TeleAssistenza.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace la = LocalizzazioneArchivi;

namespace {

// Holds the folder picker in a local static, created at the first call. It is returned by
// reference so that ImpostaSceltaCartella can replace it and cmdSfoglia_Click calls whichever is
// current.
frmLocalizzazioneArchivi::SceltaCartella &sceltaCartella()
{
    static frmLocalizzazioneArchivi::SceltaCartella scelta = [](QWidget *proprietario, const QString &iniziale,
                                                                const QString &titolo) {
        // Gives an empty string when the user cancels, which cmdSfoglia_Click takes as "keep the
        // path".
        return QFileDialog::getExistingDirectory(proprietario, titolo, iniziale, QFileDialog::ShowDirsOnly);
    };
    return scelta;
}

// Errors of the handlers: the number above the description.
const GuardiaEventi::Modo ModoGestori{QStringLiteral("Errore"), true, std::nullopt};

// Brings a path to the form that the rest of the class joins file names to: on Windows " C:\Dati "
// becomes "C:/Dati/", while "C:/" is unchanged. An empty or blank path stays empty instead of
// becoming "/", so the isEmpty() tests still work.
QString conBarra(QString percorso)
{
    percorso = QDir::fromNativeSeparators(percorso.trimmed());
    if (!percorso.isEmpty() && !percorso.endsWith(QLatin1Char('/')))
        percorso += QLatin1Char('/');
    return percorso;
}

} // namespace

frmLocalizzazioneArchivi::SceltaCartella frmLocalizzazioneArchivi::ImpostaSceltaCartella(SceltaCartella scelta)
{
    // Copied out before the assignment, so the caller can put the old picker back.
    SceltaCartella precedente = sceltaCartella();
    sceltaCartella() = std::move(scelta);
    return precedente;
}

frmLocalizzazioneArchivi::frmLocalizzazioneArchivi(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLocalizzazioneArchivi"));
    setWindowTitle(QStringLiteral("Localizzazione Archivi"));

    // The card, placed on the window itself: the frame lays it out.
    QWidget *card = SchedaInput::Crea(this);
    auto *colonnaCard = new QVBoxLayout(card);
    // There is no label 4: m_etcLabel[4] stays null, and a loop over the whole array would have to
    // skip it.
    for (int i : {0, 1, 2, 3, 5}) {
        m_etcLabel[i] = new QLabel(card);
        m_etcLabel[i]->setObjectName(QStringLiteral("etcLabel%1").arg(i));
        m_etcLabel[i]->setTextFormat(Qt::PlainText);
        m_etcLabel[i]->setWordWrap(true);
        m_etcLabel[i]->setAlignment(Qt::AlignHCenter);
    }
    QFont titolo = m_etcLabel[0]->font();
    titolo.setBold(true);
    titolo.setPointSizeF(titolo.pointSizeF() * 1.3);
    m_etcLabel[0]->setFont(titolo);
    QFont avviso = m_etcLabel[3]->font();
    avviso.setBold(true);
    m_etcLabel[3]->setFont(avviso);
    QPalette rosso = m_etcLabel[3]->palette();
    rosso.setColor(QPalette::WindowText, Qt::red);
    m_etcLabel[3]->setPalette(rosso);
    // Label 5 carries the verdict on the path and stays hidden until MostraEsitoPercorso has one
    // to show.
    m_etcLabel[5]->hide();

    m_txtTarget = new QLineEdit(card);
    m_txtTarget->setObjectName(QStringLiteral("txtTarget"));
    m_txtTarget->setReadOnly(true);
    m_txtTarget->setAlignment(Qt::AlignCenter);
    m_cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), card);
    m_cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    m_cmdTeleAssistenza =
        new QPushButton(QStringLiteral("&Clicca qui per avviare una sessione di TeleAssistenza"), card);
    m_cmdTeleAssistenza->setObjectName(QStringLiteral("cmdTeleAssistenza"));

    auto *rigaPercorso = new QHBoxLayout;
    rigaPercorso->addWidget(m_txtTarget, 1);
    rigaPercorso->addWidget(m_cmdSfoglia);
    colonnaCard->addWidget(m_etcLabel[0]);
    colonnaCard->addWidget(m_etcLabel[1]);
    colonnaCard->addSpacing(8);
    colonnaCard->addWidget(m_etcLabel[2]);
    colonnaCard->addLayout(rigaPercorso);
    colonnaCard->addWidget(m_etcLabel[5]);
    colonnaCard->addSpacing(8);
    colonnaCard->addWidget(m_etcLabel[3]);
    colonnaCard->addWidget(m_cmdTeleAssistenza, 0, Qt::AlignHCenter);
    colonnaCard->addStretch(1);

    connect(m_cmdSfoglia, &QPushButton::clicked, this,
            [this] { GuardiaEventi::Esegui([this] { cmdSfoglia_Click(); }, ModoGestori); });
    connect(m_cmdTeleAssistenza, &QPushButton::clicked, this,
            [this] { GuardiaEventi::Esegui([this] { cmdTeleAssistenza_Click(); }, ModoGestori); });

    // 12600 x 7200 twips, centred on the screen.
    Twip::DimensionaECentra(this, 12600, 7200);

    m_frame = new tqExplorerBar(this, this);
}

frmLocalizzazioneArchivi::~frmLocalizzazioneArchivi() = default;

// m_frame is tested because it stays null until the last statement of the constructor. Just the
// frame's queued calls are delivered early; other pending events keep their turn.
void frmLocalizzazioneArchivi::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // The frame's start-up waits in the event queue; a modal caller and its
    // user get the card prepared from the first moment.
    if (visible && m_frame && !m_frame->Inizializzato())
        QCoreApplication::sendPostedEvents(m_frame, QEvent::MetaCall);
}

void frmLocalizzazioneArchivi::InizializzaForm(QString &cDatabaseElenco, quint8 &nInput)
{
    // No list: no database; one field, the path.
    cDatabaseElenco.clear();
    nInput = 1;
}

void frmLocalizzazioneArchivi::InizializzaInput(DatiScheda &aDati)
{
    // Entry 0 is the single field announced by nInput = 1 in InizializzaForm.
    aDati[0].ControlloAssociato(m_txtTarget);
}

// Resets the results and chooses the mode. A previous path with its catalogue gives ModoModifica,
// one without it ModoNonRaggiungibile, and an empty previous path ends as ModoPrimoAvvio whatever
// the file test said. The path and file name are joined directly, so cPercorsoPrecedente must end
// with a separator.
void frmLocalizzazioneArchivi::SchedaAzzera(DatiScheda &, QString &)
{
    cNuovoPercorso.clear();
    lCreaStruttura = false;
    m_nModo = la::ModoModifica;
    if (!la::Esiste(cPercorsoPrecedente + cDatabase))
        m_nModo = la::ModoNonRaggiungibile;
    m_txtTarget->setText(cPercorsoPrecedente);
    if (cPercorsoPrecedente.isEmpty()) {
        m_nModo = la::ModoPrimoAvvio;
        // The folder to start from: the user's own.
        m_txtTarget->setText(conBarra(QDir::homePath()));
    }
    m_cCompletamento.clear();
    m_etcLabel[5]->hide();
    // Comes last because the messages use the server part of the path now in txtTarget.
    ImpostaMessaggi(m_nModo);
}

void frmLocalizzazioneArchivi::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing here is ever saved by leaving: Annulla and Esc just close.
    lModificata = false;
}

void frmLocalizzazioneArchivi::ImpostaMessaggi(la::Modo modo)
{
    const la::Messaggi m = la::ImpostaMessaggi(modo, la::ScomponiPercorso(m_txtTarget->text()).cServer);
    for (int i = 0; i < 4; ++i)
        m_etcLabel[i]->setText(m.etichetta[i]);
    // The red warning and the assistance button appear together, and just when the existing data
    // cannot be reached.
    m_etcLabel[3]->setVisible(modo == la::ModoNonRaggiungibile);
    m_cmdTeleAssistenza->setVisible(modo == la::ModoNonRaggiungibile);
}

// Checks the path in the box and shows the verdict in words that depend on the mode. The
// completion is stored too, because SchedaConferma appends it to the path.
void frmLocalizzazioneArchivi::MostraEsitoPercorso()
{
    const la::Verifica v = la::VerificaPercorso(conBarra(m_txtTarget->text()), cDatabase);
    m_cCompletamento = v.cCompletamento;
    m_etcLabel[5]->setText(la::TestoEsito(v.esito, m_nModo));
    m_etcLabel[5]->show();
}

void frmLocalizzazioneArchivi::cmdSfoglia_Click()
{
    const QString scelta =
        sceltaCartella()(this, m_txtTarget->text(), QStringLiteral("Selezionare la cartella destinazione"));
    // After a cancelled choice the old path stays in the box, and it is still checked and its
    // verdict shown below.
    if (!scelta.isEmpty())
        m_txtTarget->setText(conBarra(scelta));
    MostraEsitoPercorso();
}

void frmLocalizzazioneArchivi::cmdTeleAssistenza_Click()
{
    // A false answer means that the tool is not to be started now.
    if (!TeleAssistenza::ChiudiSessioneAttiva(windowTitle()))
        return;
    TeleAssistenza::AvviaStrumento();
}

void frmLocalizzazioneArchivi::keyPressEvent(QKeyEvent *event)
{
    // F12 makes the path editable by hand. Typing shows no verdict by itself; the typed path is
    // checked when SchedaValidate runs.
    if (event->key() == Qt::Key_F12) {
        m_txtTarget->setReadOnly(false);
        m_txtTarget->setFocus();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs the checks from cheapest to strictest: not empty, folder present, then the verdict of
// VerificaPercorso. Calls for a single control are skipped, so messages appear just when the whole
// card is validated. Setting Annulla keeps the user on the card.
void frmLocalizzazioneArchivi::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    const QString percorso = conBarra(m_txtTarget->text());
    if (percorso.isEmpty()) {
        tqSistema::Messaggio(
            QStringLiteral("È obbligatorio indicare il percorso dove si desidera localizzare la cartella Archivi.tq!"),
            tqSistema::vbInformation, QStringLiteral("Attenzione"));
        Annulla = true;
        return;
    }
    if (!la::EsisteCartella(percorso)) {
        tqSistema::Messaggio(QStringLiteral("La cartella destinazione specificata '") + m_txtTarget->text() +
                                 QStringLiteral("' non esiste!"),
                             tqSistema::vbInformation, QStringLiteral("Attenzione"));
        Annulla = true;
        return;
    }
    // Checked again even after a browse, since the path may have been typed meanwhile;
    // m_cCompletamento must belong to the path that SchedaConferma is about to use.
    const la::Verifica v = la::VerificaPercorso(percorso, cDatabase);
    m_cCompletamento = v.cCompletamento;
    // When the known data cannot be reached, a folder without data is no answer, so DatiEsistenti
    // is required. In the other modes the path passes unless it is invalid or lacks permissions,
    // which leaves room for creating a new structure.
    if (m_nModo == la::ModoNonRaggiungibile) {
        if (v.esito != la::DatiEsistenti) {
            tqSistema::Messaggio(QStringLiteral("Cartella 'ARCHIVI.TQ' non trovata! Seleziona il percorso corretto!"));
            Annulla = true;
        }
        return;
    }
    if (v.esito == la::PercorsoNonValido || v.esito == la::SenzaPermessi) {
        tqSistema::Messaggio(QStringLiteral("Percorso NON valido! Seleziona un percorso corretto!"));
        Annulla = true;
    }
}

void frmLocalizzazioneArchivi::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    // A refusal or a No leaves the results empty; the frame closes the window either way.
    const QString percorso = conBarra(m_txtTarget->text());
    // With "D:/Dati/" in the box and a completion of "X/", the folder becomes "D:/Dati/X/"; with
    // an empty completion the path is used as it is.
    const QString nuovo = percorso + m_cCompletamento;
    // The first test catches paths that differ just in case, the second those that normalise to
    // the same folder. The second is skipped when there is no previous path.
    if (nuovo.toUpper() == cPercorsoPrecedente.toUpper() ||
        (!cPercorsoPrecedente.isEmpty() &&
         la::NormalizzaCartella(nuovo) == la::NormalizzaCartella(cPercorsoPrecedente))) {
        tqSistema::Messaggio(QStringLiteral("Nessuna modifica al percorso precedente!\r\nI dati sono nella cartella ") +
                             cPercorsoPrecedente);
        return;
    }
    if (tqSistema::Messaggio(QStringLiteral("Nuovo percorso: ") + nuovo + QStringLiteral("\r\nConfermi?"),
                             tqSistema::vbYesNo + tqSistema::vbQuestion,
                             QStringLiteral("Percorso ARCHIVI.TQ")) != tqSistema::vbYes)
        return;
    // Kept as the disk spells it.
    cNuovoPercorso = la::NormalizzaCartella(nuovo);
    // Tested on the normalised folder, the same value the caller receives, so the flag and the
    // path agree.
    lCreaStruttura = !la::Esiste(cNuovoPercorso + cDatabase);
}
