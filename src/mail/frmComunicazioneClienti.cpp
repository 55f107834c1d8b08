/*
 * Turns a card of customer filters into a stored selection and passes control to another window.
 * The constructor builds and wires the controls, InizializzaInput ties rules and lookups to them,
 * and SchedaAzzera loads the provinces and starts from print. Confirming the card and the side
 * menu command both go through SelezionaClienti, which first records the send mode as a session
 * value and then runs the archive on what Criteri reads from the controls. Confirming goes on only
 * with a count above zero, while the menu command opens the list whatever the count.
 */
#include "mail/frmComunicazioneClienti.h"

#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "mail/CampiPosta.h"
#include "printing/CampiStampa.h"
#include "shell/ServiziShell.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Comunicazione a Clienti");

constexpr int Larghezza = 9600;
constexpr int Altezza = 6800;

// The values index aDati and fill .n in Definizioni, and two of them are repeated as plain
// numbers: etcLabel[6] belongs to DatoComune and etcLabel[10] to DatoProgramma. Inserting an entry
// shifts those numbers too. NumeroDati must stay last, since its value, 11, is the field count
// given to the base class.
enum : quint8 {
    DatoStampa = 0,
    DatoEmail,
    DatoSospesi,
    DatoFineAssistenza,
    DatoFatture,
    DatoChkComune,
    DatoComune,
    DatoChkProvincia,
    DatoProvincia,
    DatoChkProgramma,
    DatoProgramma,
    NumeroDati
};

// Each controllo text equals the objectName the constructor gives that widget, so a rename has to
// be made in both places.
const DefinizioneDato Definizioni[] = {
    {.n = DatoStampa, .controllo = "chkStampa", .etichetta = "Documento su Stampa"},
    {.n = DatoEmail,
     .controllo = "chkEmail",
     .etichetta = "Documento da inviare in allegato via E-mail (solo clienti con Indirizzo E-mail disponibile in "
                  "Rubrica)"},
    {.n = DatoSospesi,
     .controllo = "chkSospesi",
     .etichetta = "Solo Clienti con Sospensione temporanea della fatturazione"},
    {.n = DatoFineAssistenza, .controllo = "chkFineAssistenza", .etichetta = "Solo Clienti in Fine assistenza"},
    {.n = DatoFatture, .controllo = "chkFatture", .etichetta = "Solo Clienti con Fatture da saldare"},
    {.n = DatoChkComune, .controllo = "chkComune", .etichetta = "Comune"},
    {.n = DatoComune, .controllo = "txtComune", .etichetta = "Comune", .lunghezza = 40, .controllaAllUscita = true},
    {.n = DatoChkProvincia, .controllo = "chkProvincia", .etichetta = "Provincia"},
    {.n = DatoProvincia, .controllo = "cmbProvincia"},
    {.n = DatoChkProgramma, .controllo = "chkProgramma", .etichetta = "Sigla prestazione"},
    {.n = DatoProgramma, .controllo = "txtProgramma", .controllaAllUscita = true},
};

// The town box drops the double quote typed into it.
class SenzaVirgolette : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Returning true ends the event here, so the line edit never sees the key. Other keys go
        // on to the default handling.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->text() == QLatin1String("\""))
            return true;
        return QObject::eventFilter(o, e);
    }
};

// A new Archivio is built at each call, so nothing kept inside the object carries over from
// loading the provinces to writing the selection.
SelezioneClienti::Archivio ArchivioAzienda()
{
    return SelezioneClienti::Archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

} // namespace

frmComunicazioneClienti::frmComunicazioneClienti(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmComunicazioneClienti"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    // The fields stand on the card itself (the frame checks the card's own
    // controls); the group titles are captions between them.
    auto *scheda = new QGroupBox(this);
    scheda->setObjectName(QStringLiteral("corInput0"));
    scheda->setWindowTitle(Didascalia);
    auto *g = new QGridLayout(scheda);
    const auto casella = [scheda](const char *nome, const QString &testo) {
        auto *c = new QCheckBox(testo, scheda);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    // Captions take the numbers 20 to 23, clear of the field indexes 0 to 10, and span the three
    // grid columns.
    const auto titolo = [this, scheda, g](int n, const QString &testo, int riga) {
        QLabel *t = Etichetta(scheda, n, testo);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        g->addWidget(t, riga, 0, 1, 3);
    };

    chkSospesi = casella("chkSospesi", QStringLiteral("Solo Clienti con Sospensione temporanea della fatturazione"));
    chkFineAssistenza = casella("chkFineAssistenza", QStringLiteral("Solo Clienti in Fine assistenza"));
    chkFatture = casella("chkFatture", QStringLiteral("Solo Clienti con Fatture da saldare"));
    chkComune = casella("chkComune", QStringLiteral("Comune"));
    txtComune = new QLineEdit(scheda);
    txtComune->setObjectName(QStringLiteral("txtComune"));
    // The field is the filter's parent, so Qt deletes the filter together with it.
    txtComune->installEventFilter(new SenzaVirgolette(txtComune));
    chkProvincia = casella("chkProvincia", QStringLiteral("Provincia"));
    cmbProvincia = new QComboBox(scheda);
    cmbProvincia->setObjectName(QStringLiteral("cmbProvincia"));
    chkProgramma = casella("chkProgramma", QStringLiteral("Sigla prestazione"));
    txtProgramma = new QLineEdit(scheda);
    txtProgramma->setObjectName(QStringLiteral("txtProgramma"));
    chkStampa = casella("chkStampa", QStringLiteral("Documento su Stampa"));
    chkEmail = casella("chkEmail", QStringLiteral("Documento da inviare in allegato via E-mail (solo clienti con "
                                                  "Indirizzo E-mail disponibile in Rubrica)"));

    titolo(20, QStringLiteral("Selezione Clienti"), 0);
    g->addWidget(chkSospesi, 1, 0, 1, 3);
    g->addWidget(chkFineAssistenza, 2, 0, 1, 3);
    g->addWidget(chkFatture, 3, 0, 1, 3);
    titolo(21, QStringLiteral("Selezione località"), 4);
    g->addWidget(chkComune, 5, 0);
    g->addWidget(txtComune, 5, 1);
    g->addWidget(Etichetta(scheda, 6), 5, 2);
    g->addWidget(chkProvincia, 6, 0);
    g->addWidget(cmbProvincia, 6, 1);
    titolo(22, QStringLiteral("Selezione prestazione"), 7);
    g->addWidget(chkProgramma, 8, 0);
    g->addWidget(txtProgramma, 8, 1);
    g->addWidget(Etichetta(scheda, 10), 8, 2);
    titolo(23, QStringLiteral("Modalità invio comunicazione"), 9);
    g->addWidget(chkStampa, 10, 0, 1, 3);
    g->addWidget(chkEmail, 11, 0, 1, 3);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(12, 1);

    // Print and e-mail are always opposite.
    connect(chkStampa, &QCheckBox::clicked, this, [this] { chkEmail->setChecked(!chkStampa->isChecked()); });
    // The clicked signal comes from the user and not from setChecked, so the two handlers cannot
    // set each other off. Unticking print ticks e-mail and the other way round, which leaves
    // exactly one ticked. Code that sets one box must set the other as well.
    connect(chkEmail, &QCheckBox::clicked, this, [this] { chkStampa->setChecked(!chkEmail->isChecked()); });
    // Town and province exclude each other; each box enables its field.
    connect(chkComune, &QCheckBox::toggled, this, [this](bool on) {
        // Enabling comes before setFocus because a disabled widget cannot take the focus.
        txtComune->setEnabled(on);
        if (on) {
            // Here toggled is used because it also fires on setChecked. With the province ticked,
            // ticking the town clears chkProvincia, whose own handler then runs with on false and
            // disables cmbProvincia. The chain stops there, since the off case touches no other
            // box.
            chkProvincia->setChecked(false);
            txtComune->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(chkProvincia, &QCheckBox::toggled, this, [this](bool on) {
        cmbProvincia->setEnabled(on);
        if (on) {
            chkComune->setChecked(false);
            cmbProvincia->setFocus(Qt::OtherFocusReason);
        }
    });
    // The service has no opposite box, so it can be combined with either the town or the province.
    connect(chkProgramma, &QCheckBox::toggled, this, [this](bool on) {
        txtProgramma->setEnabled(on);
        if (on)
            txtProgramma->setFocus(Qt::OtherFocusReason);
    });
    // The boxes start unticked and toggled fires only on a change, so no handler has run yet; the
    // matching disabled state is set by hand.
    txtComune->setEnabled(false);
    cmbProvincia->setEnabled(false);
    txtProgramma->setEnabled(false);

    // Comes last, when the controls, their object names and the numbered labels are all in place.
    CreaFrame();
}

frmComunicazioneClienti::~frmComunicazioneClienti() = default;

void frmComunicazioneClienti::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    // The three status boxes are linked.
    aDati[DatoSospesi].DatiCollegati({&aDati[DatoFineAssistenza], &aDati[DatoFatture]});
    // Each of the three boxes names the other two, so the link is declared from every side. A
    // fourth status box would have to be added to all the lists.
    aDati[DatoFineAssistenza].DatiCollegati({&aDati[DatoSospesi], &aDati[DatoFatture]});
    aDati[DatoFatture].DatiCollegati({&aDati[DatoSospesi], &aDati[DatoFineAssistenza]});

    cDato &comune = aDati[DatoComune];
    // The callback can outlive the widgets, so it holds QPointers, which turn null when their
    // widget is destroyed. Without the town box it falls back on the control passed in, and
    // without a main window it does nothing.
    comune.LegaElencoF4([codice = QPointer<QWidget>(txtComune),
                         etichetta = QPointer<QLabel>(etcLabel[6])](QWidget *controllo, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->EseguiElenco(QStringLiteral("ElencoComuni"), codice ? codice.data() : controllo,
                                     etichetta.data());
    });
    // The town must be among the customers' branches; its province is shown.
    CampiPosta::VerificaComuneSedi(comune, etcLabel[6]);
    CampiStampa::ImpostaSiglaProgramma(aDati[DatoProgramma], txtProgramma, etcLabel[10]);
}

void frmComunicazioneClienti::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("VisualizzaElenco")) {
        AnnullaComando = true;
        // The selection is rewritten first, so the list opens on the card as it stands now. The
        // returned count is ignored: an empty selection is shown too.
        SelezionaClienti();
        tqComandi::EseguiComando(QStringLiteral("ClientiSelezionati"));
    }
}

void frmComunicazioneClienti::SchedaAzzera(DatiScheda &, QString &)
{
    // Cleared before refilling, or a second reset would append the provinces again. The first
    // entry is chosen only if the archive returned one.
    cmbProvincia->clear();
    cmbProvincia->addItems(ArchivioAzienda().Province());
    if (cmbProvincia->count() > 0)
        cmbProvincia->setCurrentIndex(0);
    // Both boxes are set because setChecked does not run the clicked handlers that keep them
    // opposite.
    chkStampa->setChecked(true);
    chkEmail->setChecked(false);
}

void frmComunicazioneClienti::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    if (nTipo == tqFrame::Vista::SchedaInput && Frame())
        Frame()->ButtonOK()->setText(QStringLiteral("&Continua"));
}

void frmComunicazioneClienti::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card holds filters and not a record, so typed values are never reported as a pending
    // change.
    lModificata = false;
}

void frmComunicazioneClienti::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Checks of a single field and print runs leave at once; the library check belongs to
    // confirming the whole card with e-mail chosen.
    if (nControllo != tqFrame::TuttaLaScheda || !chkEmail->isChecked())
        return;
    // The service is optional: when none is set the card passes. A result of true is what cancels
    // the confirmation.
    if (const auto &verifica = MainModulo::Servizi().VerificaLibreriaStampa; verifica && verifica(false))
        Annulla = true;
}

void frmComunicazioneClienti::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    // Lowered before the selection and raised again only on the empty path. A count of 3 starts
    // ElaboraDocumento and leaves it false; a count of 0 gives the message and sets it back to
    // true.
    Frame()->ContinuaSuConferma = false;
    if (SelezionaClienti() > 0) {
        tqComandi::EseguiComando(QStringLiteral("ElaboraDocumento"));
        return;
    }
    tqSistema::Messaggio(QStringLiteral("Nessun Cliente selezionato!"), tqSistema::vbExclamation, windowTitle());
    Frame()->ContinuaSuConferma = true;
}

// Text is copied only when its box is ticked, because a disabled field keeps what was typed. With
// "Roma" still in txtComune but chkComune cleared, cComune stays at its default and the town does
// not filter.
SelezioneClienti::Criteri frmComunicazioneClienti::Criteri() const
{
    SelezioneClienti::Criteri c;
    c.lEmail = !chkStampa->isChecked();
    c.lSospesi = chkSospesi->isChecked();
    c.lFineAssistenza = chkFineAssistenza->isChecked();
    c.lFatture = chkFatture->isChecked();
    if (chkComune->isChecked())
        c.cComune = txtComune->text();
    if (chkProvincia->isChecked())
        c.cProvincia = cmbProvincia->currentText();
    if (chkProgramma->isChecked())
        c.cProgramma = txtProgramma->text();
    return c;
}

int frmComunicazioneClienti::SelezionaClienti()
{
    // Written before the selection, 0 for print and 1 for e-mail. It reads chkStampa just as
    // lEmail in Criteri does, so the session value and the criteria agree.
    mDittaInLinea::ValoreSessione(QStringLiteral("ModalitaInvio"), qint16(chkStampa->isChecked() ? 0 : 1));
    return ArchivioAzienda().Seleziona(Criteri());
}
