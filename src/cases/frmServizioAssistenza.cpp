/*
 * Runs the support-service window: the user writes a request, sends it with an optional copy of a
 * company's archives, browses past conversations and fetches the replies. Card 0 holds the
 * history, card 1 the request and card 2 the introduction with its links; the frame events fill,
 * check and confirm them. Card 0 clears the protocol, a reply sets it again from the chosen row,
 * and card 1 makes a new one when it finds none. Sending and receiving run through a local
 * ScambioAssistenza that reports back through callbacks, and m_scambio points to it while it can
 * be cancelled. A separate start-up check looks for replies without showing the window, which then
 * shows itself or deletes itself.
 */
#include "cases/frmServizioAssistenza.h"

#include "cases/ArchivioAssistenza.h"
#include "cases/CampiPratiche.h"
#include "cases/ControlliAssistenza.h"
#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/frmAttesa.h"
#include "common/tqGestioneStringheProgrammi.h"
#include "common/tqSistema.h"
#include "companies/ComandiCopie.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "platform/cClientFtp.h"
#include "shell/RegistroFinestre.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace ca = ControlliAssistenza;
using Esito = ScambioAssistenza::Esito;

namespace {

const QString NomeFinestra = QStringLiteral("frmServizioAssistenza");
const QString Crlf = QStringLiteral("\r\n");

constexpr int Larghezza = 10500;
constexpr int Altezza = 7200;

// The order gives the data numbers, so NumeroDati must stay last: with seven fields it is 7, the
// count passed to FinestraRecord as numeroDati.
enum : quint8 {
    DatoMittente = 0,
    DatoProblema,
    DatoOggetto,
    DatoInviaArchivi,
    DatoUtente,
    DatoProva,
    DatoCodice,
    NumeroDati
};

// The controllo texts equal the object names that CostruisciRichiesta gives its controls; a
// control renamed there must be renamed here too. The 50 characters of txtOggetto are also the cut
// that cmdRispondi_Click applies to a reply's subject.
const DefinizioneDato Definizioni[] = {
    {.n = DatoMittente, .controllo = "txtMittente", .etichetta = "Mittente", .lunghezza = 50, .obbligatorio = true},
    {.n = DatoProblema,
     .controllo = "txtProblema",
     .etichetta = "Dettaglio del problema riscontrato",
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoOggetto, .controllo = "txtOggetto", .etichetta = "Oggetto", .lunghezza = 50, .obbligatorio = true},
    {.n = DatoInviaArchivi, .controllo = "chkInviaArchivi", .etichetta = "Invia copia archivio"},
    {.n = DatoUtente, .controllo = "txtUtente", .etichetta = "Utente", .lunghezza = 20, .obbligatorio = true},
    {.n = DatoProva, .controllo = "chkProva", .etichetta = "Test di trasmissione"},
    {.n = DatoCodice,
     .controllo = "txtCodice",
     .etichetta = "Codice azienda",
     .tipoInput = cDato::InputTesto,
     .lunghezza = 10,
     .obbligatorio = true,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true},
};

// The history grid's columns.
enum ColonnaCronologia : int {
    ColMittente = 0,
    ColDataOra,
    ColMessaggio,
    ColAllegato,
    ColProtocollo,
    ColOggetto,
    ColBody,
    // Gives 7, the width of the grid, and the heading labels in CostruisciCronologia follow the
    // same order. The columns from ColMittente to ColAllegato must stay next to each other,
    // because a conversation's heading spans them.
    NumeroColonne
};

// The captions by number.
constexpr int EtichettaProva = 6;
constexpr int EtichettaVuota = 11;
constexpr int EtichettaIntroduzione = 12;
// A link's number is its index in etcLabel and also its case in Collegamento. A new link needs an
// entry in the table of CostruisciIntroduzione, in the list of eventFilter and, unless it should
// just open the request card, in Collegamento.
constexpr int LinkRichiesta = 14;
constexpr int LinkMessaggi = 15;
constexpr int LinkCronologia = 16;
constexpr int LinkProva = 17;
constexpr int EtichettaSigla = 19;

// Open conversations are drawn in reddish tones and closed ones in greys, the heading a little
// darker than its messages.
const QColor IntestazioneAperta(255, 224, 224);
const QColor IntestazioneChiusa(240, 240, 240);
const QColor MessaggioAperto(255, 240, 240);
const QColor MessaggioChiuso(250, 250, 250);
const QColor ProvaAttiva(0, 0, 192);
const QColor ProvaSpenta(192, 192, 192);

const QString TestoProva = QStringLiteral(
    "Questo messaggio verrà regolarmente inoltrato con le stesse modalità del reale servizio di assistenza. Non verrà "
    "letto dal personale di assistenza ma si riceverà una risposta automatica dal server di sistema.");

const QString ErroreCollegamento = QStringLiteral(
    "Impossibile collegarsi al Servizio Assistenza: accertarsi di essere connessi ad internet, quindi ritentare!");

// Opens the support archive anew at each call, so RiceviMessaggi keeps one object for both the
// search and the receiving.
ArchivioAssistenza Archivio()
{
    return ArchivioAssistenza(ArchivioAssistenza::ApriSupporto());
}

QLineEdit *casella(QWidget *scheda, const char *nome)
{
    auto *t = new QLineEdit(scheda);
    t->setObjectName(QString::fromLatin1(nome));
    return t;
}

QCheckBox *opzione(QWidget *scheda, const char *nome, const QString &testo)
{
    auto *c = new QCheckBox(testo, scheda);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// The object name is more than a label: MostraProgresso finds the current card as "corInput" plus
// its number, and eventFilter recognises the links by their parent's name, "corInput2".
QGroupBox *scheda(QWidget *finestra, int n)
{
    auto *s = new QGroupBox(finestra);
    s->setObjectName(QStringLiteral("corInput%1").arg(n));
    return s;
}

void Informa(const QString &testo, const QString &titolo = ca::TitoloServizio)
{
    tqSistema::Messaggio(testo, tqSistema::vbInformation, titolo);
}

} // namespace

frmServizioAssistenza::frmServizioAssistenza(QWidget *parent)
    : FinestraRecord({.nome = NomeFinestra,
                      .didascalia = ca::TitoloServizio,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent),
      m_inizioTrasferimento(std::make_unique<QElapsedTimer>())
{
    // The cards are built before CreaFrame because the frame events below use their controls
    // without testing them for null.
    CostruisciCronologia();
    CostruisciRichiesta();
    CostruisciIntroduzione();
    CostruisciProgresso();

    CreaFrame();

    // "&Annulla" of the window stands exactly over the frame's cancel button
    // (a control of the window itself: the frame's own buttons bear the same names).
    QPushButton *annulla = Frame()->ButtonANNULLA();
    cmdButton[0] = new QPushButton(QStringLiteral("&Annulla"), this);
    cmdButton[0]->setObjectName(QStringLiteral("cmdButton0"));
    cmdButton[0]->hide();
    // The frame lays out its own cancel button; watching its moves and resizes lets AllineaAnnulla
    // keep the window's button over it.
    annulla->installEventFilter(this);
    connect(cmdButton[0], &QPushButton::clicked, this,
            [this] { (void)Protetto(this, [this] { cmdAnnulla_Click(); }); });
    // Esc and the window's closing are looked at before the frame sees them.
    qApp->installEventFilter(this);
}

// The exchange is not owned here: it is a local of InviaRichiesta or RiceviMessaggi, so it is told
// to stop but not deleted.
frmServizioAssistenza::~frmServizioAssistenza()
{
    if (m_scambio)
        m_scambio->Annulla();
}

// ---- Building the cards ------------------------------------------------------------

void frmServizioAssistenza::CostruisciCronologia()
{
    QGroupBox *corInput0 = scheda(this, 0);
    auto *g = new QGridLayout(corInput0);
    grdCronologia = new QTableWidget(0, NumeroColonne, corInput0);
    grdCronologia->setObjectName(QStringLiteral("grdCronologia"));
    grdCronologia->setHorizontalHeaderLabels({QStringLiteral("Mittente"), QStringLiteral("Data/Ora"),
                                              QStringLiteral("Messaggio"), QString(), QString(), QString(), QString()});
    grdCronologia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCronologia->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCronologia->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCronologia->setWordWrap(true);
    grdCronologia->verticalHeader()->hide();
    grdCronologia->setColumnWidth(ColMittente, 110);
    grdCronologia->setColumnWidth(ColDataOra, 135);
    grdCronologia->setColumnWidth(ColMessaggio, 480);
    grdCronologia->setColumnWidth(ColAllegato, 12);
    grdCronologia->horizontalHeader()->setStretchLastSection(false);
    grdCronologia->horizontalHeader()->setSectionResizeMode(ColMessaggio, QHeaderView::Stretch);
    // The protocol and the subject travel with each row; the heading spans the row.
    grdCronologia->setColumnHidden(ColProtocollo, true);
    grdCronologia->setColumnHidden(ColOggetto, true);
    grdCronologia->setColumnHidden(ColBody, true);

    cmdButton[2] = new QPushButton(QStringLiteral("&Nuova richiesta"), corInput0);
    cmdButton[2]->setObjectName(QStringLiteral("cmdButton2"));
    cmdButton[1] = new QPushButton(QStringLiteral("&Rispondi"), corInput0);
    cmdButton[1]->setObjectName(QStringLiteral("cmdButton1"));
    // Without a chosen row there is no conversation to answer. The selection handler below turns
    // the button on, and CaricaCronologia turns it off again after a reload.
    cmdButton[1]->setEnabled(false);
    QLabel *vuota =
        Etichetta(corInput0, EtichettaVuota, QStringLiteral("Nessuna richiesta inviata al Servizio Assistenza!"));
    vuota->setAlignment(Qt::AlignCenter);
    QFont grassetto(QStringLiteral("Tahoma"), 10);
    grassetto.setBold(true);
    vuota->setFont(grassetto);
    // Takes the grid's place when the history is empty; SchedaVisualizza and CaricaCronologia
    // switch the two by m_cronologiaVuota.
    vuota->hide();

    g->addWidget(grdCronologia, 0, 0, 1, 3);
    g->addWidget(vuota, 1, 0, 1, 3);
    g->addWidget(cmdButton[2], 2, 1);
    g->addWidget(cmdButton[1], 2, 2);
    g->setRowStretch(0, 1);
    g->setColumnStretch(0, 1);

    connect(cmdButton[2], &QPushButton::clicked, this,
            [this] { (void)Protetto(this, [this] { cmdNuovaRichiesta_Click(); }); });
    connect(cmdButton[1], &QPushButton::clicked, this,
            [this] { (void)Protetto(this, [this] { cmdRispondi_Click(); }); });
    connect(grdCronologia, &QTableWidget::itemSelectionChanged, this,
            [this] { cmdButton[1]->setEnabled(!grdCronologia->selectedItems().isEmpty()); });
}

void frmServizioAssistenza::CostruisciRichiesta()
{
    QGroupBox *corInput1 = scheda(this, 1);
    auto *g = new QGridLayout(corInput1);
    txtMittente = casella(corInput1, "txtMittente");
    txtUtente = casella(corInput1, "txtUtente");
    txtOggetto = casella(corInput1, "txtOggetto");
    txtProblema = new QPlainTextEdit(corInput1);
    txtProblema->setObjectName(QStringLiteral("txtProblema"));
    txtProblema->setTabChangesFocus(true);
    chkInviaArchivi =
        opzione(corInput1, "chkInviaArchivi",
                QStringLiteral("Invia copia archivio al Servizio Assistenza per la verifica del problema"));
    txtCodice = casella(corInput1, "txtCodice");
    etcDescrizione = new QLabel(corInput1);
    etcDescrizione->setObjectName(QStringLiteral("etcDescrizione"));
    // The test option's long caption wraps beside its box.
    chkProva = opzione(corInput1, "chkProva", QString());
    // The box itself has no caption, so the tooltip and the accessible name carry the text that a
    // screen reader would otherwise lack.
    chkProva->setToolTip(TestoProva);
    chkProva->setAccessibleName(TestoProva);
    etcTestoProva = new QLabel(TestoProva, corInput1);
    etcTestoProva->setObjectName(QStringLiteral("etcTestoProva"));
    etcTestoProva->setWordWrap(true);
    // A label sends no clicked signal; eventFilter turns a mouse release on it into a toggle of
    // chkProva, as if it were the box's own caption.
    etcTestoProva->installEventFilter(this);
    // Called by hand because toggled is not connected yet and the text needs its starting colour.
    chkProva_Click();
    chkDocumenti = opzione(corInput1, "chkDocumenti", QStringLiteral("Includi documenti standard"));
    chkStudio = opzione(corInput1, "chkStudio", QStringLiteral("Studio"));
    chkDocumenti->hide();
    chkStudio->hide();
    lswElenco = new QTreeWidget(corInput1);
    lswElenco->setObjectName(QStringLiteral("lswElenco"));
    lswElenco->setHeaderLabels({QString(), QStringLiteral("Codice"), QStringLiteral("Descrizione azienda")});
    lswElenco->hide();

    g->addWidget(NuovaEtichetta(corInput1, -1, QStringLiteral("Azienda")), 0, 0);
    g->addWidget(txtMittente, 0, 1, 1, 3);
    g->addWidget(NuovaEtichetta(corInput1, -1, QStringLiteral("Utente")), 1, 0);
    g->addWidget(txtUtente, 1, 1, 1, 3);
    g->addWidget(NuovaEtichetta(corInput1, -1, QStringLiteral("Allegato")), 2, 0);
    g->addWidget(chkInviaArchivi, 2, 1, 1, 3);
    g->addWidget(Etichetta(corInput1, EtichettaSigla, QStringLiteral("Sigla azienda")), 3, 1);
    g->addWidget(txtCodice, 3, 2);
    g->addWidget(etcDescrizione, 3, 3);
    g->addWidget(NuovaEtichetta(corInput1, -1, QStringLiteral("Descrizione")), 4, 0);
    g->addWidget(NuovaEtichetta(corInput1, -1, QStringLiteral("Oggetto")), 5, 0);
    g->addWidget(txtOggetto, 5, 1, 1, 3);
    g->addWidget(NuovaEtichetta(corInput1, -1, QStringLiteral("Dettaglio del problema riscontrato")), 6, 1, 1, 3);
    g->addWidget(txtProblema, 7, 1, 1, 3);
    QLabel *prova = Etichetta(corInput1, EtichettaProva, QStringLiteral("Test di trasmissione"));
    // The test row starts hidden, and SchedaVisualizza shows it only while chkProva is ticked:
    // after the test link, or when answering a test conversation.
    prova->hide();
    chkProva->hide();
    etcTestoProva->hide();
    g->addWidget(prova, 8, 0);
    g->addWidget(chkProva, 8, 1, Qt::AlignTop);
    g->addWidget(etcTestoProva, 8, 2, 1, 2);
    g->setColumnStretch(3, 1);
    g->setRowStretch(7, 1);

    // clicked answers the user's clicks and not setChecked, so code that changes the box must call
    // chkInviaArchivi_Click itself when it wants the code field to follow, as InizializzaInput
    // does for the starting state.
    connect(chkInviaArchivi, &QCheckBox::clicked, this,
            [this] { (void)Protetto(this, [this] { chkInviaArchivi_Click(); }); });
    // toggled, unlike clicked, also fires when code sets the box, as Collegamento and
    // SchedaVisualizza do, so the text's colour follows in those cases too.
    connect(chkProva, &QCheckBox::toggled, this, [this] { chkProva_Click(); });
}

void frmServizioAssistenza::CostruisciIntroduzione()
{
    QGroupBox *corInput2 = scheda(this, 2);
    auto *g = new QGridLayout(corInput2);
    QLabel *introduzione = Etichetta(corInput2, EtichettaIntroduzione,
                                     QStringLiteral("Questo servizio permette di inviare un messaggio al Servizio "
                                                    "Assistenza in modo semplice ed automatico."));
    introduzione->setWordWrap(true);
    g->addWidget(introduzione, 0, 0, 1, 2);
    const struct
    {
        int n;
        const char *link;
        const char *spiegazione;
    } collegamenti[] = {
        {LinkRichiesta, "Richiesta assistenza",
         "per richiedere assistenza, preparando un nuovo messaggio ed "
         "inviandolo al servizio;"},
        {LinkMessaggi, "Messaggi in arrivo", "per ricevere, se disponibili, le risposte ai messaggi inviati;"},
        {LinkCronologia, "Cronologia", "per visualizzare tutti i messaggi inviati e ricevuti."},
        {LinkProva, "Test di trasmissione",
         "per verificare la funzionalità del servizio, inviando un messaggio di "
         "prova."},
    };
    // Row 0 holds the introduction, so the links start at row 1.
    int r = 1;
    for (const auto &c : collegamenti) {
        // The texts are plain char arrays with accented letters, such as the one in
        // "funzionalità", so they must be read as UTF-8.
        QLabel *link = Etichetta(corInput2, c.n, QString::fromUtf8(c.link));
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
        link->setStyleSheet(QStringLiteral("QLabel { color: #0000C0; }"));
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
        QLabel *spiegazione = NuovaEtichetta(corInput2, -1, QString::fromUtf8(c.spiegazione));
        spiegazione->setWordWrap(true);
        g->addWidget(link, r, 0, Qt::AlignTop);
        g->addWidget(spiegazione, r, 1);
        ++r;
    }
    g->setColumnStretch(1, 1);
    // After four links r is 5, an empty row: it takes the spare height and keeps the links
    // together at the top.
    g->setRowStretch(r, 1);
}

void frmServizioAssistenza::CostruisciProgresso()
{
    // A child of the window and not of a card, so it can lie over whichever card is current and
    // stays enabled while RiceviMessaggi disables the history card.
    corProgress = new QFrame(this);
    corProgress->setObjectName(QStringLiteral("corProgress"));
    corProgress->setFrameShape(QFrame::StyledPanel);
    corProgress->setAutoFillBackground(true);
    auto *v = new QVBoxLayout(corProgress);
    etcUserInfo = new QLabel(corProgress);
    etcUserInfo->setObjectName(QStringLiteral("etcUserInfo"));
    barProgress = new QProgressBar(corProgress);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    barProgress->setTextVisible(false);
    etcFTPInfo = new QLabel(corProgress);
    etcFTPInfo->setObjectName(QStringLiteral("etcFTPInfo"));
    v->addWidget(etcUserInfo);
    v->addWidget(barProgress);
    v->addWidget(etcFTPInfo);
    corProgress->hide();
}

// ---- Frame events ------------------------------------------------------------------

void frmServizioAssistenza::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    // The F4 handler is stored with the field's data and may be called later, so it holds guarded
    // pointers, which turn null if the controls are gone, and not bare ones.
    QPointer<QLineEdit> codice(txtCodice);
    QPointer<QLabel> descrizione(etcDescrizione);
    aDati[DatoCodice].LegaElencoF4([codice, descrizione](QWidget *, QWidget *) {
        if (frmMain *principale = frmMain::Istanza(); principale && codice)
            principale->ElencoApriAzienda(codice.data(), descrizione.data());
    });
    CampiPratiche::VerificaAzienda(aDati[DatoCodice], etcDescrizione);
    cProtocollo.clear();
    m_protocolloRisposta.clear();
    const QString azienda = mDittaInLinea::CodiceAziendaInLinea();
    txtCodice->setText(azienda);
    // The company in line is the starting code, and the "tag" property is where
    // chkInviaArchivi_Click looks for it. With the option off, the closing call below empties the
    // field but leaves the code in "tag", ready for the first tick.
    txtCodice->setProperty("tag", azienda);
    etcDescrizione->setText(azienda.isEmpty() ? QString() : mDittaInLinea::NomeAziendaInLinea());
    chkInviaArchivi_Click();
}

void frmServizioAssistenza::SchedaCarica(DatiScheda &, qint32 &, QString &, quint8 &nScheda)
{
    AllineaAnnulla();
    txtMittente->setText(ScambioAssistenza::Impostazioni::DaImpostazioni().cIntestazioneInstallazione);
    // Must run before a card is prepared: SchedaVisualizza chooses between grid and notice, and
    // between the two cancel buttons, by the m_cronologiaVuota set here.
    CaricaCronologia();
    // The introduction first.
    nScheda = 3;
}

void frmServizioAssistenza::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    if (nTipo != tqFrame::Vista::SchedaInput)
        return;
    QPushButton *ok = Frame()->ButtonOK();
    QPushButton *annulla = Frame()->ButtonANNULLA();
    switch (nScheda) {
    case 0:
        // Coming back to the history drops the request in progress. With the protocol empty, the
        // next visit to card 1 starts a new conversation unless cmdRispondi_Click sets one first.
        cProtocollo.clear();
        m_protocolloRisposta.clear();
        txtOggetto->clear();
        txtProblema->clear();
        // A reply locks the subject, so it is unlocked here for the next new request.
        txtOggetto->setEnabled(true);
        annulla->show();
        cmdButton[0]->hide();
        etcLabel[EtichettaVuota]->setVisible(m_cronologiaVuota);
        grdCronologia->setVisible(!m_cronologiaVuota);
        break;
    case 1:
        // Must come before the new protocol is made below: an empty one still means a new request,
        // whose test option may be changed, while a reply has to keep the kind of its
        // conversation.
        chkProva->setEnabled(cProtocollo.isEmpty());
        // The protocol of a test conversation contains the ca::Prova mark, so an answer to it is
        // ticked as a test as well.
        if (cProtocollo.contains(ca::Prova))
            chkProva->setChecked(true);
        chkProva->setVisible(chkProva->isChecked());
        etcTestoProva->setVisible(chkProva->isChecked());
        etcLabel[EtichettaProva]->setVisible(chkProva->isChecked());
        // Made from the current time just for a request that has none; a reply arrives with its
        // conversation's protocol, which must not be replaced.
        if (cProtocollo.isEmpty())
            cProtocollo = ca::Protocollo(Orologio::Adesso());
        txtOggetto->setToolTip(QStringLiteral("Protocollo: ") + cProtocollo);
        // With a history to go back to, the window's own button covers the frame's and leads to
        // card 0; with an empty one the frame's own cancel is left in place.
        annulla->setVisible(m_cronologiaVuota);
        cmdButton[0]->setVisible(!m_cronologiaVuota);
        AllineaAnnulla();
        break;
    case 2:
        Frame()->NascondiSchedaInput(3);
        if (QWidget *s = findChild<QWidget *>(QStringLiteral("corInput2")))
            s->setEnabled(true);
        annulla->show();
        cmdButton[0]->hide();
        break;
    default:
        break;
    }
    // The frame's OK sends the request, so it is offered on the request card alone.
    ok->setVisible(nScheda == 1);
}

void frmServizioAssistenza::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Leaving a card never offers to save it.
    lModificata = false;
}

// Runs two questions before a sending: one when the description is short, then the general
// confirmation. Either refusal sets Annulla; the first also puts the cursor back in the
// description.
void frmServizioAssistenza::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Checks of single fields pass straight through; otherwise these questions would come up while
    // the user is still typing.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    if (txtProblema->toPlainText().size() < ca::LunghezzaMinimaDescrizione &&
        tqSistema::Messaggio(
            QStringLiteral("Le informazioni inserite potrebbero non essere sufficenti per il servizio assistenza: è "
                           "consigliabile inserire una descrizione più dettagliata!") +
                Crlf + Crlf +
                QStringLiteral("Selezionare OK per continuare comunque, altrimenti selezionare ANNULLA per integrare "
                               "il messaggio."),
            tqSistema::vbOKCancel + tqSistema::vbExclamation, ca::TitoloServizioMinuscolo) != tqSistema::vbOK) {
        Annulla = true;
        txtProblema->setFocus();
        return;
    }
    if (tqSistema::Messaggio(
            QStringLiteral("Si stanno per inviare informazioni al Servizio Assistenza: accertarsi di essere "
                           "connessi ad internet!") +
                Crlf + Crlf + QStringLiteral("Selezionare OK per continuare, altrimenti ANNULLA per rinunciare."),
            tqSistema::vbOKCancel + tqSistema::vbInformation, ca::TitoloServizio) != tqSistema::vbOK)
        Annulla = true;
}

// InviaRichiesta sends and reports to the user by itself; just its result is passed on here. A
// failure sets both Annulla and ContinuaSuConferma, a success clears both.
void frmServizioAssistenza::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    const bool riuscito = InviaRichiesta();
    Frame()->ContinuaSuConferma = !riuscito;
    Annulla = !riuscito;
}

// Takes over the form command "RicezioneMessaggi" and marks it as cancelled so that the frame does
// not carry on with it; other commands are left untouched.
void frmServizioAssistenza::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("RicezioneMessaggi")) {
        AnnullaComando = true;
        RiceviMessaggi();
    }
}

// ---- Controls ------------------------------------------------------------------------

bool frmServizioAssistenza::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The filter also sits on the application and can be called at moments when there is no frame,
    // hence the test on Frame() first.
    if (Frame() && oggetto == Frame()->ButtonANNULLA() &&
        (evento->type() == QEvent::Move || evento->type() == QEvent::Resize))
        AllineaAnnulla();
    // Events reach this filter for objects that are not widgets too; w is null for them and the
    // tests on w below skip them.
    auto *w = qobject_cast<QWidget *>(oggetto);
    if (w && evento->type() == QEvent::MouseButtonRelease && w->parentWidget() &&
        w->parentWidget()->objectName() == QLatin1String("corInput2")) {
        for (int n : {LinkRichiesta, LinkMessaggi, LinkCronologia, LinkProva})
            if (w == etcLabel[n]) {
                (void)Protetto(this, [this, n] { Collegamento(n); });
                // The release must end here: this filter is installed on the application and on
                // the label as well, so a release let through would run the link a second time.
                return true;
            }
    }
    if (w && w == etcTestoProva && evento->type() == QEvent::MouseButtonRelease && chkProva->isEnabled()) {
        chkProva->toggle();
        // Consumed for the same reason as the links: a second pass through the label's own filter
        // would toggle the box back.
        return true;
    }
    // While the transfer runs the window stays: only the cancel acts.
    if (w == this && evento->type() == QEvent::Close && m_scambio) {
        // The exchange is a local of a method still running further up the call stack, with
        // callbacks into this window, so a close request is refused until m_scambio is null again.
        evento->ignore();
        return true;
    }
    // The test on the window lets Esc work normally in message boxes and other windows, although
    // the filter sees their keys. Esc acts as the window's cancel just while that button is
    // visible; otherwise the frame handles it.
    if (w && evento->type() == QEvent::KeyPress && w->window() == this &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape && cmdButton[0] && cmdButton[0]->isVisible()) {
        (void)Protetto(this, [this] { cmdAnnulla_Click(); });
        return true;
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}

// Lays the window's cancel exactly over the frame's. The two have different parents, so the
// position is converted to window coordinates, and raise keeps the button on top of the frame.
void frmServizioAssistenza::AllineaAnnulla()
{
    if (cmdButton[0] && Frame() && Frame()->ButtonANNULLA()) {
        const QPushButton *annulla = Frame()->ButtonANNULLA();
        cmdButton[0]->setGeometry(
            QRect(annulla->parentWidget()->mapTo(this, annulla->geometry().topLeft()), annulla->size()));
        cmdButton[0]->raise();
    }
}

void frmServizioAssistenza::MostraScheda(quint8 nScheda)
{
    Frame()->SchedaInput(nScheda);
}

void frmServizioAssistenza::Collegamento(int nEtichetta)
{
    switch (nEtichetta) {
    case LinkMessaggi:
        RiceviMessaggi();
        break;
    case LinkCronologia:
        MostraScheda(0);
        break;
    case LinkProva:
        // Ticked before the card is shown, because SchedaVisualizza decides from the box whether
        // the test row is visible.
        chkProva->setChecked(true);
        MostraScheda(1);
        break;
    // The request link has no case of its own and ends here.
    default:
        MostraScheda(1);
        break;
    }
}

// The button stands on the history card, whose display has emptied the protocol, so card 1 makes a
// new one.
void frmServizioAssistenza::cmdNuovaRichiesta_Click()
{
    MostraScheda(1);
}

void frmServizioAssistenza::cmdRispondi_Click()
{
    // The grid row is used as an index into m_righe, which CaricaCronologia fills in step with the
    // rows. Heading rows have an entry too, so a reply can start from the heading or from one of
    // its messages.
    const int r = grdCronologia->currentRow();
    if (grdCronologia->selectedItems().isEmpty() || r < 0 || r >= int(m_righe.size()))
        return;
    // A copy and not a reference: the question below runs an event loop, and the copy stays valid
    // even if m_righe is rebuilt meanwhile.
    const RigaCronologia riga = m_righe[size_t(r)];
    // Test conversations are answered without the warning about reopening a closed one.
    if (!riga.protocollo.contains(ca::Prova) && !riga.aperta &&
        tqSistema::Messaggio(QStringLiteral("Avvertenza: si sta mandando una richiesta con riferimento ad una "
                                            "pratica già chiusa che verrà così riaperta; si vuole proseguire "
                                            "comunque?"),
                             tqSistema::vbYesNo + tqSistema::vbExclamation, ca::TitoloServizio) != tqSistema::vbYes)
        return;
    // The subject field holds 50 characters: so does the follow-up's.
    txtOggetto->setText((QStringLiteral("RE: ") + riga.oggetto).left(50));
    // The subject belongs to the conversation and is not to be edited. BloccaInvio tests
    // m_protocolloRisposta to keep it locked after a failed sending.
    txtOggetto->setEnabled(false);
    cProtocollo = riga.protocollo;
    m_protocolloRisposta = riga.protocollo;
    MostraScheda(1);
}

// The button has two roles. With no exchange running it goes back to the history; otherwise it
// asks for confirmation and tells the exchange to stop. The method that started the exchange then
// gets its result and tidies up.
void frmServizioAssistenza::cmdAnnulla_Click()
{
    if (!m_scambio) {
        MostraScheda(0);
        return;
    }
    // The exchange can finish while the question is open, so m_scambio is tested again after the
    // answer, and once more after the notice below.
    if (tqSistema::Messaggio(QStringLiteral("Si è sicuri di voler interrompere la richiesta al Servizio Assistenza?"),
                             tqSistema::vbYesNo + tqSistema::vbExclamation,
                             ca::TitoloServizioMinuscolo) != tqSistema::vbYes ||
        !m_scambio)
        return;
    tqSistema::Messaggio(QStringLiteral("La richiesta al Servizio Assistenza è stata interrotta dall'utente!"),
                         tqSistema::vbExclamation, ca::TitoloServizioMinuscolo);
    etcUserInfo->setText(QStringLiteral("Annullamento invio..."));
    if (m_scambio)
        m_scambio->Annulla();
}

// The code field is meaningful just while a copy is to be sent. Switching off with "ABC" typed
// puts "ABC" into "tag" and empties the field; switching on brings it back.
void frmServizioAssistenza::chkInviaArchivi_Click()
{
    const bool archivi = chkInviaArchivi->isChecked();
    txtCodice->setEnabled(archivi);
    etcLabel[EtichettaSigla]->setEnabled(archivi);
    etcDescrizione->setVisible(archivi);
    // The code typed is kept aside while the option is off.
    if (archivi) {
        txtCodice->setText(txtCodice->property("tag").toString());
    } else {
        // An empty field does not overwrite the code kept aside, so a second call with the option
        // off leaves it intact.
        if (!txtCodice->text().isEmpty())
            txtCodice->setProperty("tag", txtCodice->text());
        txtCodice->clear();
    }
}

void frmServizioAssistenza::chkProva_Click()
{
    etcTestoProva->setStyleSheet(
        QStringLiteral("QLabel { color: %1; }").arg((chkProva->isChecked() ? ProvaAttiva : ProvaSpenta).name()));
}

// ---- History -------------------------------------------------------------------------

void frmServizioAssistenza::CaricaCronologia()
{
    const std::vector<ConversazioneAssistenza> conversazioni = Archivio().Cronologia();
    const QIcon utente = style()->standardIcon(QStyle::SP_DirHomeIcon);
    const QIcon servizio = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    const QIcon chiusa = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon allegato = style()->standardIcon(QStyle::SP_FileIcon);
    QFont titolo(QStringLiteral("Tahoma"), 10);
    titolo.setBold(true);

    grdCronologia->setUpdatesEnabled(false);
    // After a reload the headings can fall on other rows, so the old spans go before the grid is
    // filled again.
    grdCronologia->clearSpans();
    grdCronologia->setRowCount(0);
    // m_righe is rebuilt together with the grid: each inserted row adds one entry, and
    // cmdRispondi_Click relies on equal indices. A conversation with two messages gives three rows
    // and three entries.
    m_righe.clear();
    lRichiesteAperte = false;
    const auto cella = [this](int r, int c, const QString &testo, const QColor &sfondo) {
        auto *i = new QTableWidgetItem(testo);
        i->setBackground(sfondo);
        grdCronologia->setItem(r, c, i);
        return i;
    };
    for (const ConversazioneAssistenza &c : conversazioni) {
        const QColor colore = c.aperta ? MessaggioAperto : MessaggioChiuso;
        // One open conversation is enough to set the flag, and RiceviMessaggi asks the service
        // nothing without it.
        lRichiesteAperte = lRichiesteAperte || c.aperta;
        int r = grdCronologia->rowCount();
        grdCronologia->insertRow(r);
        QTableWidgetItem *intestazione = cella(
            r, ColMittente, (c.aperta ? QStringLiteral("     ") : QString()) + QStringLiteral("Oggetto: ") + c.oggetto,
            c.aperta ? IntestazioneAperta : IntestazioneChiusa);
        intestazione->setFont(titolo);
        if (!c.aperta)
            intestazione->setIcon(chiusa);
        cella(r, ColProtocollo, c.protocollo, colore);
        cella(r, ColOggetto, c.oggetto, colore);
        // ColAllegato + 1 is 4: the heading covers sender, date, message and attachment. The
        // hidden columns stay outside the span.
        grdCronologia->setSpan(r, ColMittente, 1, ColAllegato + 1);
        grdCronologia->setRowHeight(r, 25);
        m_righe.push_back({true, c.protocollo, c.oggetto, c.aperta});
        for (const MessaggioAssistenza &m : c.messaggi) {
            r = grdCronologia->rowCount();
            grdCronologia->insertRow(r);
            // Type "I" marks the user's own messages, shown with the name stored in them; other
            // types are shown as coming from "Assistenza".
            const bool richiesta = m.tipo == QLatin1String("I");
            cella(r, ColMittente, richiesta ? m.utente : QStringLiteral("Assistenza"), colore)
                ->setIcon(richiesta ? utente : servizio);
            cella(r, ColDataOra, m.dataOra.toString(QStringLiteral("dd/MM/yyyy hh:mm")), colore);
            cella(r, ColMessaggio, m.descrizione, colore);
            QTableWidgetItem *a = cella(r, ColAllegato, QString(), colore);
            if (m.allegati)
                a->setIcon(allegato);
            cella(r, ColProtocollo, c.protocollo, colore);
            cella(r, ColOggetto, c.oggetto, colore);
            grdCronologia->resizeRowToContents(r);
            // Fitting to the contents can give very low rows, so 18 pixels is the least height.
            if (grdCronologia->rowHeight(r) < 18)
                grdCronologia->setRowHeight(r, 18);
            m_righe.push_back({false, c.protocollo, c.oggetto, c.aperta});
        }
    }
    grdCronologia->setUpdatesEnabled(true);
    grdCronologia->clearSelection();
    cmdButton[1]->setEnabled(false);
    m_cronologiaVuota = conversazioni.empty();
    // The switch is made here when card 0 is already in view; otherwise SchedaVisualizza makes it
    // when the card is shown.
    if (Frame() && Frame()->SchedaInput() == 0) {
        etcLabel[EtichettaVuota]->setVisible(m_cronologiaVuota);
        grdCronologia->setVisible(!m_cronologiaVuota);
    }
}

// ---- Progress --------------------------------------------------------------------------

void frmServizioAssistenza::MostraProgresso(bool visibile, qint64 nMassimo, qint64 nOffset)
{
    if (!visibile) {
        corProgress->hide();
        etcUserInfo->clear();
        etcFTPInfo->clear();
        return;
    }
    // Over the lower part of the cards.
    QWidget *scheda = findChild<QWidget *>(QStringLiteral("corInput%1").arg(int(Frame()->SchedaInput())));
    if (scheda) {
        const QPoint origine = scheda->mapTo(this, QPoint(0, 0));
        // The panel is at least 90 pixels high and sits on the card's bottom edge: on a card 400
        // high with a size hint of 70 it starts 310 pixels down.
        const int altezza = qMax(corProgress->sizeHint().height(), 90);
        corProgress->setGeometry(origine.x(), origine.y() + scheda->height() - altezza, scheda->width(), altezza);
    }
    // The bar counts in int while sizes are 64-bit, so a larger total is cut to the largest int.
    // ProgressoTrasferimento limits its value to this maximum as well.
    barProgress->setRange(0, int(qMin<qint64>(nMassimo, std::numeric_limits<int>::max())));
    barProgress->setValue(0);
    // The offset is what was done before the current file, and ProgressoTrasferimento adds the
    // file's own bytes to it.
    m_offset = nOffset;
    corProgress->show();
    corProgress->raise();
}

// nByte counts within the current file. With an offset of 2000 and 500 bytes moved the bar stands
// at 2500, stopping at its maximum.
void frmServizioAssistenza::ProgressoTrasferimento(qint64 nByte)
{
    if (!corProgress->isVisible())
        return;
    barProgress->setValue(int(qMin<qint64>(m_offset + nByte, barProgress->maximum())));
    etcFTPInfo->setText(ca::TestoTrasferimento(nByte, m_offset, barProgress->maximum(),
                                               double(m_inizioTrasferimento->elapsed()) / 1000.0));
}

void frmServizioAssistenza::CollegaTesti(ScambioAssistenza &scambio)
{
    // The replies are counted by the step's wording: a text that no longer started with "Ricezione
    // " would leave the offset still. m_ricezione keeps the texts of the search and of a sending
    // out of the count.
    scambio.TestoPasso = [this](const QString &t) {
        // Each reply fetched moves the offset on by the size of the one before.
        if (m_ricezione && t.startsWith(QStringLiteral("Ricezione "))) {
            // With replies of 300 and 500 bytes, the first text finds the counter at 0 and adds
            // nothing, and the second adds 300, so the second file's bytes continue from there.
            if (m_rispostaCorrente > 0 && m_rispostaCorrente <= m_dimensioniRisposte.size())
                m_offset += m_dimensioniRisposte.at(m_rispostaCorrente - 1);
            ++m_rispostaCorrente;
        }
        etcUserInfo->setText(t);
    };
    scambio.Progresso = [this](qint64 n) { ProgressoTrasferimento(n); };
    scambio.StatoSessione = [this](int s) { etcFTPInfo->setText(cClientFtp::TestoStato(s)); };
}

// cDettaglio changes its role with the outcome: the protocol already taken for NomeOccupato, the
// whole message for Errore, unused for the rest.
void frmServizioAssistenza::SegnalaEsito(Esito esito, const QString &cDettaglio, const QString &cCausa)
{
    switch (esito) {
    case Esito::ErroreConnessione:
        tqSistema::Messaggio(ca::ConCausa(ErroreCollegamento, cCausa), tqSistema::vbExclamation, ca::TitoloServizio);
        break;
    case Esito::NomeOccupato:
        tqSistema::Messaggio(QStringLiteral("Impossibile inviare la richiesta: il Servizio Assistenza ha già un "
                                            "messaggio con lo stesso protocollo (") +
                                 cDettaglio + QStringLiteral("). Ritentare più tardi."),
                             tqSistema::vbExclamation, ca::TitoloServizio);
        break;
    case Esito::Errore:
        tqSistema::Messaggio(ca::ConCausa(cDettaglio, cCausa), tqSistema::vbExclamation, ca::TitoloServizio);
        break;
    // Nothing is said here: the callers deal with success, a cancel was already announced by
    // cmdAnnulla_Click, and a renunciation was the user's own answer.
    case Esito::Riuscito:
    case Esito::Annullato:
    case Esito::Rinuncia:
        break;
    }
}

// ---- Sending ---------------------------------------------------------------------------

void frmServizioAssistenza::CopiaAzienda(const QString &cCartella)
{
    (void)ComandiCopie::CreaCopiaSicurezza(QStringLiteral("Servizio Assistenza"), cCartella, QString(), true, true,
                                           {{txtCodice->text().trimmed(), etcDescrizione->text(), true}}, nullptr);
}

// Locks the request's fields during a sending and swaps the frame's buttons for the window's
// cancel; with false it gives them back after a failure.
void frmServizioAssistenza::BloccaInvio(bool blocca)
{
    for (QWidget *w : std::initializer_list<QWidget *>{txtMittente, txtUtente, txtProblema, chkInviaArchivi})
        w->setEnabled(!blocca);
    // While a reply is being written the subject stays locked, whatever is asked for.
    if (m_protocolloRisposta.isEmpty())
        txtOggetto->setEnabled(!blocca);
    // Unlocking follows the option: without a copy to send, the company code has to stay disabled.
    txtCodice->setEnabled(!blocca && chkInviaArchivi->isChecked());
    Frame()->ButtonOK()->setVisible(!blocca);
    Frame()->ButtonANNULLA()->setVisible(!blocca);
    cmdButton[0]->setVisible(blocca);
    AllineaAnnulla();
    if (!blocca) {
        // After a failure the card is as before the sending.
        Frame()->ButtonANNULLA()->setVisible(m_cronologiaVuota);
        cmdButton[0]->setVisible(!m_cronologiaVuota);
    }
}

// Gathers the card into a request and hands it to ScambioAssistenza::Invia, which calls back for
// the question about other users, the copy and the progress. Returns true for a completed sending,
// false for failure, cancel or renunciation.
bool frmServizioAssistenza::InviaRichiesta()
{
    ScambioAssistenza::Richiesta r;
    r.cMittente = txtMittente->text();
    r.cUtente = txtUtente->text();
    r.cOggetto = txtOggetto->text();
    r.cDescrizione = txtProblema->toPlainText();
    r.cProtocollo = cProtocollo;
    r.cProtocolloRisposta = m_protocolloRisposta;
    r.lProva = chkProva->isChecked();
    if (chkInviaArchivi->isChecked()) {
        r.cCodiceAzienda = txtCodice->text().trimmed();
        // Emptied first, so that a second attempt does not list the company twice.
        lswElenco->clear();
        auto *voce = new QTreeWidgetItem(lswElenco, {QString(), r.cCodiceAzienda, etcDescrizione->text()});
        voce->setCheckState(0, Qt::Checked);
    }

    ScambioAssistenza scambio(ScambioAssistenza::Impostazioni::DaImpostazioni());
    CollegaTesti(scambio);
    ScambioAssistenza::Interlocutore interlocutore;
    interlocutore.aziendaInUso = [] {
        return tqSistema::Messaggio(QStringLiteral("Per inviare gli archivi al Servizio Assistenza è necessario che "
                                                   "nessun altro utente utilizzi il programma durante la fase di "
                                                   "invio: verificare e premere OK per continuare."),
                                    tqSistema::vbOKCancel + tqSistema::vbExclamation) == tqSistema::vbOK;
    };
    interlocutore.inizioScrittura = [this] {
        MostraProgresso(true, 1, 0);
        // A range of 0 to 0 turns the Qt bar into a busy indicator, since the size to send is not
        // known yet.
        barProgress->setRange(0, 0);
        BloccaInvio(true);
    };
    interlocutore.copiaAzienda = [this](const QString &cartella) { CopiaAzienda(cartella); };
    interlocutore.inizioTrasferimento = [this, &scambio](qint64 nDimensione) {
        nDimensioneTotale = nDimensione;
        // For 100000 bytes the maximum is 105000 and the offset 2000, so the bar reads 102000 once
        // the last byte has gone; the rest is filled when Invia returns.
        MostraProgresso(true, nDimensioneTotale + 5000, 2000);
        // From here the cancel button stops the exchange instead of going back to the history, and
        // closing the window is refused.
        m_scambio = &scambio;
        m_inizioTrasferimento->start();
    };
    // Clears m_scambio even if Invia throws. It is declared after scambio and so destroyed before
    // it, which leaves no moment with a pointer to a dead object.
    struct Fine
    {
        ScambioAssistenza *&s;
        ~Fine() { s = nullptr; }
    } fine{m_scambio};
    const ScambioAssistenza::Risultato esito = scambio.Invia(r, interlocutore);
    // Cleared at once and not at the end of the method: the message boxes below run an event loop,
    // in which a click must not find an exchange that is over.
    m_scambio = nullptr;
    // Done before BloccaInvio(false), which reads the option to decide whether the code field is
    // enabled again.
    if (esito.lSenzaCopia)
        chkInviaArchivi->setChecked(false);
    // The user's own refusal is no error: nothing is reported and the protocol stays for the next
    // attempt.
    if (esito.esito == Esito::Rinuncia)
        return false;
    barProgress->setValue(barProgress->maximum());
    MostraProgresso(false, 0, 0);
    if (esito.esito != Esito::Riuscito) {
        cProtocollo.clear();
        BloccaInvio(false);
        SegnalaEsito(esito.esito, esito.cDettaglio, scambio.Causa());
        return false;
    }
    cProtocollo = esito.cProtocollo;
    Informa(QStringLiteral("La richiesta al Servizio Assistenza è stata inviata con successo!"),
            ca::TitoloServizioMinuscolo);
    return true;
}

// ---- Receiving -------------------------------------------------------------------------

void frmServizioAssistenza::RiceviMessaggi()
{
    // Replies are looked for when at least one conversation is open. The flag dates from the last
    // CaricaCronologia, which this method runs again after receiving.
    if (!lRichiesteAperte) {
        Informa(ca::TestoNessunaAttesa(m_cronologiaVuota));
        return;
    }
    if (tqSistema::Messaggio(QStringLiteral("Si stanno per ricercare risposte alle richieste inviate al Servizio "
                                            "Assistenza: accertarsi di essere connessi internet!") +
                                 Crlf + Crlf +
                                 QStringLiteral("Selezionare OK per continuare, altrimenti ANNULLA per rinunciare."),
                             tqSistema::vbOKCancel + tqSistema::vbInformation, ca::TitoloServizio) != tqSistema::vbOK)
        return;
    // The progress panel is placed over the current card and the room for it is made under the
    // history grid, so card 0 must be in view first.
    if (Frame()->SchedaInput() != 0)
        MostraScheda(0);
    QLayout *layout = grdCronologia->parentWidget()->layout();
    const QMargins margini = layout->contentsMargins();
    // Gives back the card, the frame and the margins on every way out, exceptions included. Being
    // declared before the exchange it is destroyed after it, so the window stays locked until the
    // exchange is gone.
    struct Ripristino
    {
        frmServizioAssistenza *f;
        QLayout *layout;
        QMargins margini;
        ~Ripristino()
        {
            layout->parentWidget()->setEnabled(true);
            f->Frame()->Enabled(true);
            f->MostraProgresso(false, 0, 0);
            layout->setContentsMargins(margini);
        }
    } ripristino{this, layout, margini};
    // Room for the progress area under the grid.
    layout->setContentsMargins(margini.left(), margini.top(), margini.right(), margini.bottom() + 100);
    MostraProgresso(true, 1, 0);
    barProgress->setRange(0, 0);
    Frame()->Enabled(false);
    grdCronologia->parentWidget()->setEnabled(false);

    ArchivioAssistenza archivio = Archivio();
    ScambioAssistenza scambio(ScambioAssistenza::Impostazioni::DaImpostazioni());
    CollegaTesti(scambio);
    // Set for the search as well, so the window cannot be closed from here until the receiving
    // ends or the method returns.
    m_scambio = &scambio;
    struct Fine
    {
        ScambioAssistenza *&s;
        ~Fine() { s = nullptr; }
    } fine{m_scambio};
    QList<ScambioAssistenza::Risposta> risposte;
    Esito esito = scambio.CercaRisposte(archivio, risposte);
    if (esito != Esito::Riuscito) {
        SegnalaEsito(esito,
                     QStringLiteral("Ricerca dei messaggi del Servizio Assistenza non riuscita: ritentare più tardi."),
                     scambio.Causa());
        return;
    }
    const int n = int(risposte.size());
    if (n == 0) {
        Informa(QStringLiteral("Nessun messaggio nuovo!"));
        return;
    }
    if (tqSistema::Messaggio(ca::DomandaRicezione(n), tqSistema::vbYesNo + tqSistema::vbInformation,
                             ca::TitoloServizio) != tqSistema::vbYes)
        return;
    // Added up before the transfer so that one bar covers the whole set; the single sizes let
    // CollegaTesti move the offset from reply to reply.
    nDimensioneTotale = 0;
    m_dimensioniRisposte.clear();
    for (const ScambioAssistenza::Risposta &r : risposte) {
        nDimensioneTotale += r.nDimensione;
        m_dimensioniRisposte << r.nDimensione;
    }
    // At least 1, because a maximum of 0 would give a busy indicator and not a bar.
    MostraProgresso(true, qMax<qint64>(nDimensioneTotale, 1), 0);
    // The counter must be back at 0 before the transfer starts, or the first reply would add a
    // size to the offset.
    m_rispostaCorrente = 0;
    m_ricezione = true;
    m_inizioTrasferimento->start();
    int registrate = 0;
    QString motivo;
    esito = scambio.RiceviRisposte(archivio, risposte, registrate, &motivo);
    // As in a sending, cleared before the message boxes below can process events.
    m_scambio = nullptr;
    m_ricezione = false;
    MostraProgresso(false, 0, 0);
    // Reloaded whatever the outcome, so that replies recorded before an interruption appear and
    // the open or closed state is current.
    CaricaCronologia();
    // An error is reported here and not by SegnalaEsito, because the user has to know how many
    // arrived: with two of five recorded the text ends in "2 di 5".
    if (esito == Esito::Errore)
        tqSistema::Messaggio(QStringLiteral("Ricezione dei messaggi dal Servizio Assistenza interrotta") +
                                 (motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo) + Crlf +
                                 QStringLiteral("Messaggi ricevuti: %1 di %2.").arg(registrate).arg(n),
                             tqSistema::vbExclamation, ca::TitoloServizio);
    else
        SegnalaEsito(esito, QString(), scambio.Causa());
}

// ---- Start-up check ----------------------------------------------------------------------

void frmServizioAssistenza::VerificaRisposteMsg()
{
    // Kept outside the block below so that a search that fails or is cut short leaves it at 0,
    // which ends without a question.
    int conteggio = 0;
    // An installation without the service's settings has nothing to ask.
    if (ScambioAssistenza::Impostazioni::DaImpostazioni().cServer.isEmpty()) {
        // The window disposes of itself when it has nothing to show, so it must be created with
        // new, and the caller must not count on it after this call.
        deleteLater();
        return;
    }
    tqSistema::SenzaEccezioni([&] {
        if (QWidget *about = RegistroFinestre::Aperta(QStringLiteral("frmAbout")))
            about->close();
        // Guarded because events are processed while the main window is disabled: if it is
        // destroyed meanwhile, the closing step finds null and skips it.
        QPointer<frmMain> principale = frmMain::Istanza();
        if (principale)
            principale->setEnabled(false);
        frmAttesa::Istanza()->Msg(QStringLiteral("Attendere prego, connessione internet in corso..."), false, 2);
        // Lets the waiting notice be painted before the search keeps the thread busy.
        QApplication::processEvents();
        // Runs when the block ends, even through an exception: the notice goes first, then the
        // main window is enabled again, so the question below finds it usable.
        struct Fine
        {
            QPointer<frmMain> &principale;
            ~Fine()
            {
                frmAttesa::Scarica();
                if (principale)
                    principale->setEnabled(true);
            }
        } fine{principale};
        ArchivioAssistenza archivio = Archivio();
        ScambioAssistenza scambio(ScambioAssistenza::Impostazioni::DaImpostazioni());
        QList<ScambioAssistenza::Risposta> risposte;
        // A service that cannot be reached says nothing at start-up.
        if (scambio.CercaRisposte(archivio, risposte) == Esito::Riuscito)
            conteggio = int(risposte.size());
    });
    if (conteggio > 0 &&
        tqSistema::Messaggio(tqGestioneStringheProgrammi::TestoNuoviMessaggi(conteggio),
                             tqSistema::vbYesNo + tqSistema::vbQuestion, ca::TitoloServizio) == tqSistema::vbYes) {
        // If this object is the one registered under the window's name, the registry shows it;
        // otherwise it shows itself. In both cases it must outlive the call, hence the return
        // before deleteLater.
        if (RegistroFinestre::Aperta(NomeFinestra) == this)
            RegistroFinestre::Mostra(NomeFinestra, parentWidget(), false);
        else
            show();
        return;
    }
    // Reached when there are no replies, when the search failed or when the user declined.
    deleteLater();
}
