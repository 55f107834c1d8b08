/*
 * Builds a card that shows one customer with its contact, and wires it to the record frame through
 * overridden events. The constructor creates the boxes and numbered captions first, and
 * InizializzaInput then ties them to the field definitions. SchedaAzzera and SchedaCarica record
 * in m_nuovo whether the card is empty or loaded, and SchedaVisualizza reads that flag to decide
 * whether the customer code can be typed. Export and single-record loading both read through
 * Archivio(). The link label has no handler of its own: eventFilter catches its click and runs
 * GestioneRubrica, which passes the record id on through a session value.
 */
#include "customers/frmRubricaTelefonica.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/frmAttesa.h"
#include "common/tqComandi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/CampiClienti.h"
#include "customers/EsportazioneRubricaXml.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Contatti");

// The window's size in twips.
constexpr int Larghezza = 13440;
// At 96 dpi a pixel is 15 twips, so 13440 by 6885 comes to 896 by 459 pixels.
constexpr int Altezza = 6885;

// Descriptors.
enum : quint8 { DatoCliente = 0, DatoCognome, DatoNome, NumeroDati };

// The captions by number.
enum : int { EtichettaNome = 1, EtichettaGestioneRubrica = 2 };

// The rows follow the order of the Dato numbers, and the constructor relies on row 0 being the
// customer when it sizes txtCliente. Each controllo text must equal the object name given to the
// matching box.
const DefinizioneDato Definizioni[] = {
    {.n = DatoCliente,
     .controllo = "txtCliente",
     .etichetta = "Cliente",
     .lunghezza = 16,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoCognome, .controllo = "txtCognome", .etichetta = "Cognome", .lunghezza = 60},
    {.n = DatoNome, .controllo = "txtNome", .etichetta = "Nome", .lunghezza = 60},
};

const QString DomandaEsportazione = QStringLiteral("Esportazione Dati in formato XML\r\nConfermi?");
const QString TitoloEsportazione = QStringLiteral("Esportazione Rubrica");
const QString AttesaEsportazione =
    QStringLiteral("Attendere prego, Esportazione Rubrica Telefonica in Xml in corso...");

// Sets the object name as well as the parent, so a box can be found by the name its definition
// carries. The parent card owns the box and deletes it.
QLineEdit *Casella(QWidget *scheda, const char *nome)
{
    auto *c = new QLineEdit(scheda);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

} // namespace

frmRubricaTelefonica::frmRubricaTelefonica(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmRubricaTelefonica"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint},
                     parent)
{
    // Input card 0: the customer and a contact person, light grey, in Arial 12.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    corInput0->setFlat(true);
    // Without automatic filling the card would not paint the grey set below as its Window colour.
    corInput0->setAutoFillBackground(true);
    QPalette sfondo = corInput0->palette();
    sfondo.setColor(QPalette::Window, QColor(224, 224, 224));
    corInput0->setPalette(sfondo);
    corInput0->setFont(QFont(QStringLiteral("Arial"), 12));
    auto *g0 = new QGridLayout(corInput0);

    txtCliente = Casella(corInput0, "txtCliente");
    txtCognome = Casella(corInput0, "txtCognome");
    txtNome = Casella(corInput0, "txtNome");
    // The directory reads only.
    txtCognome->setReadOnly(true);
    txtNome->setReadOnly(true);

    QLabel *nome = Etichetta(corInput0, EtichettaNome);
    nome->setFrameShape(QFrame::Box);
    QLabel *gestione = Etichetta(corInput0, EtichettaGestioneRubrica, QStringLiteral("Gestione Rubrica"));
    QFont collegamento(QStringLiteral("MS Sans Serif"), 9.75);
    collegamento.setUnderline(true);
    gestione->setFont(collegamento);
    QPalette blu = gestione->palette();
    blu.setColor(QPalette::WindowText, Qt::blue);
    gestione->setPalette(blu);
    gestione->setCursor(Qt::PointingHandCursor);
    gestione->setToolTip(QStringLiteral("Vai su Rubrica"));
    // A QLabel emits no clicked signal, so the window watches the label's events and handles the
    // mouse release in eventFilter.
    gestione->installEventFilter(this);

    g0->addWidget(NuovaEtichetta(corInput0, -1, QStringLiteral("Cliente")), 0, 0);
    // Room for a whole code.
    txtCliente->setMinimumWidth(QFontMetrics(txtCliente->font()).averageCharWidth() * (Definizioni[0].lunghezza + 1));
    // The width set above is taken from the definition: a length of 16 gives 17 average character
    // widths, one of them spare.
    g0->addWidget(txtCliente, 0, 1);
    g0->addWidget(nome, 0, 2);
    g0->addWidget(NuovaEtichetta(corInput0, -1, QStringLiteral("Ragione Sociale")), 1, 0, 1, 3);
    g0->addWidget(txtCognome, 2, 0, 1, 3);
    g0->addWidget(NuovaEtichetta(corInput0, -1, QStringLiteral("Contatto")), 3, 0, 1, 3);
    g0->addWidget(txtNome, 4, 0, 1, 3);
    g0->addWidget(gestione, 5, 0, 1, 3, Qt::AlignRight);
    // Column 2 takes the spare width. Row 6 holds no widget and takes the spare height, which
    // keeps rows 0 to 5 together at the top.
    g0->setColumnStretch(2, 1);
    g0->setRowStretch(6, 1);

    // Stays last, once the boxes and captions exist, because InizializzaInput uses
    // etcLabel[EtichettaNome].
    CreaFrame();
}

frmRubricaTelefonica::~frmRubricaTelefonica() = default;

// A new archive object is built on each call over the shared company connection, so the window
// keeps none between reads.
ArchivioRubricaTelefonica frmRubricaTelefonica::Archivio() const
{
    return ArchivioRubricaTelefonica(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmRubricaTelefonica::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiClienti::ImpostaCliente(aDati[DatoCliente], etcLabel[EtichettaNome]);
}

void frmRubricaTelefonica::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    // Both the command type and its text must match. Any other command leaves with AnnullaComando
    // unchanged.
    if (nTipo != tqFrame::Comando::Form || cComando != QLatin1String("Xml"))
        return;
    if (tqSistema::Messaggio(DomandaEsportazione, tqSistema::vbYesNo + tqSistema::vbQuestion, TitoloEsportazione) ==
        tqSistema::vbYes)
        EsportaRubricaXml();
    else
        AnnullaComando = true;
}

void frmRubricaTelefonica::SchedaAzzera(DatiScheda &, QString &)
{
    // SchedaVisualizza tests this flag, so an emptied card keeps the customer box enabled.
    m_nuovo = true;
    txtCliente->setEnabled(true);
    etcLabel[EtichettaNome]->hide();
}

void frmRubricaTelefonica::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    m_nuovo = false;
    // When the record is not found, an empty entry stands in for it and the card shows that
    // entry's values instead of failing.
    const VoceRubricaTelefonica voce = Archivio().Leggi(IDRecord).value_or(VoceRubricaTelefonica());
    aDati[DatoCliente].Valore(voce.codice);
    aDati[DatoCognome].Valore(voce.ragioneSociale);
    aDati[DatoNome].Valore(voce.contatto);
    // The business name appears twice, in the caption beside the code and in txtCognome. The
    // caption is shown again here because SchedaAzzera hides it.
    etcLabel[EtichettaNome]->setText(voce.ragioneSociale);
    etcLabel[EtichettaNome]->show();
}

void frmRubricaTelefonica::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 0 && !m_nuovo)
        txtCliente->setEnabled(false);
}

// ---- The export ---------------------------------------------------------------------

void frmRubricaTelefonica::EsportaRubricaXml()
{
    frmAttesa::Istanza()->Msg(AttesaEsportazione, false, 2);
    // Lets the wait window paint before the export occupies this thread.
    QCoreApplication::processEvents();
    const QString percorso = EsportazioneRubricaXml::PercorsoFile();
    try {
        // The contacts are read and the content built before Scrivi is entered, so a failure in
        // either never reaches the writing step. The handler below covers all three.
        EsportazioneRubricaXml::Scrivi(percorso, EsportazioneRubricaXml::ContenutoRubrica(Archivio().Contatti()));
    } catch (const std::exception &e) {
        // The wait window is taken down before the message box on this path, just as it is on
        // success.
        frmAttesa::Scarica();
        const QString causa = CauseErrori::Eccezione(e);
        tqSistema::Messaggio(QStringLiteral("Errore nella generazione del file!\r\n(") + causa + QLatin1Char(')'),
                             tqSistema::vbCritical, windowTitle());
        return;
    }
    frmAttesa::Scarica();
    tqSistema::Messaggio(QStringLiteral("E' stato generato il file phonebook.xml in  ") +
                             tg::Percorso(tg::PercorsoArchivi) + QLatin1Char(' '),
                         tqSistema::vbExclamation, windowTitle());
}

// ---- The link to the customer card ----------------------------------------------------

bool frmRubricaTelefonica::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The type is tested before the cast, since only a mouse event may be read as QMouseEvent.
    // Other buttons and other objects go to the base class.
    if (oggetto == etcLabel[EtichettaGestioneRubrica] && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        (void)Protetto(this, [this] { GestioneRubrica(); });
        return true;
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}

void frmRubricaTelefonica::GestioneRubrica()
{
    tqExplorerBar *frame = Frame();
    if (!frame)
        return;
    // Esc leaves the card, as the key does.
    if (frame->Visualizza() == tqFrame::Vista::SchedaInput) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the view can be read again on return. If the card is still showing, leaving it
        // did not succeed and the link does nothing more.
        QKeyEvent premuto(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(this, &premuto);
        if (frame->Visualizza() == tqFrame::Vista::SchedaInput)
            return;
    }
    // Zero means there is no current record to hand over, so the window stays open.
    const qint32 id = frame->IDRecord();
    if (id == 0)
        return;
    // Stored before the Rubrica command runs, so the id is already in place when that command
    // starts.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDRubricaTelefonica"), id);
    // The window goes first, as for a menu command, so that the customer
    // card opens after it (the window before it usable again).
    close();
    tqComandi::EseguiComando(QStringLiteral("Rubrica"), 0);
}
