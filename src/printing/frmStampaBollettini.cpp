/*
 * Gathers the criteria for a run of payment slips, selects them from the archive and prints them
 * with the two offsets and a form image. Leaving the year's field runs txtAnno_Validate, by way of
 * the event filter, and that check empties the range; ticking the range box fills it again with
 * the numbers of the year. Both routes share m_inValidazione, which keeps the focus changes they
 * cause from starting another check. The range fields are read at confirmation whatever the state
 * of the box, so clearing them is what removes the restriction.
 */
#include "printing/frmStampaBollettini.h"

#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "printing/CampiStampa.h"
#include "printing/StampaBollettini.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Stampa Bollettini");

// The window's size in twips.
constexpr int Larghezza = 9600;
constexpr int Altezza = 6600;

// The vertical offset of a new card, in millimetres.
constexpr int VerticalePredefinito = 55;

// Positions in the card's data, from 0 to 8, so NumeroDati is 9. Each position has its row in the
// table below, and a new one goes before NumeroDati.
enum : quint8 {
    DatoAnno = 0,
    DatoAlfabetico,
    DatoNumFattura,
    DatoNominativi,
    DatoDal,
    DatoAl,
    DatoRiga,
    DatoColonna,
    DatoGruppo,
    NumeroDati
};

// The year is checked by the window when the focus moves on (its own rule,
// see eventFilter); the group when it is left, by the frame.
const DefinizioneDato Definizioni[] = {
    {.n = DatoAnno,
     .controllo = "txtAnno",
     .etichetta = "Anno Fatture",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4,
     .obbligatorio = true,
     .minimo = 2002},
    {.n = DatoAlfabetico, .controllo = "optAlfabetico", .etichetta = "Ordine alfabetico"},
    {.n = DatoNumFattura, .controllo = "optNumFattura", .etichetta = "Ordine per numero fattura"},
    {.n = DatoNominativi, .controllo = "chkNominativi", .etichetta = "Intervallo bollettini"},
    {.n = DatoDal,
     .controllo = "txtDal",
     .etichetta = "Fattura iniziale",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9},
    {.n = DatoAl, .controllo = "txtAl", .etichetta = "Fattura finale", .tipoInput = cDato::InputCifre, .lunghezza = 9},
    {.n = DatoRiga,
     .controllo = "txtRiga",
     .etichetta = "Posizionamento verticale",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 2,
     .decimali = 0},
    {.n = DatoColonna,
     .controllo = "txtColonna",
     .etichetta = "Posizionamento orizzontale",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 2,
     .decimali = 0},
    {.n = DatoGruppo, .controllo = "txtGruppo", .controllaAllUscita = true},
};

// Makes a new archive object over the shared company connection at each call; the callers use it
// within one statement and do not keep it.
ArchivioBollettini Archivio()
{
    return ArchivioBollettini(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// A whole number typed in a field; nothing when blank or unreadable.
std::optional<qint64> Numero(const QLineEdit *campo)
{
    // The flag tells a typed 0 from text that is no number: "0" gives 0, while a blank field,
    // "12a" or a number too large for 64 bits gives no value.
    bool ok = false;
    const qint64 n = campo->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

qint16 Scostamento(const QLineEdit *campo)
{
    const qint64 n = Numero(campo).value_or(0);
    // The limits are applied before narrowing, because 40000 cast straight to qint16 would wrap to
    // -25536, while here it becomes 32767. The explicit qint64 is needed since the limits are
    // plain int literals.
    return qint16(std::clamp<qint64>(n, -32768, 32767));
}

} // namespace

frmStampaBollettini::frmStampaBollettini(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmStampaBollettini"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    auto *scheda = new QGroupBox(this);
    corInput0 = scheda;
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    // Takes the parent as an argument because the two offset fields live in the inner group box
    // and the others directly on the card.
    const auto casella = [this](const char *nome, QWidget *genitore) {
        auto *t = new QLineEdit(genitore);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    txtAnno = casella("txtAnno", corInput0);
    txtAnno->setProperty("Tag", QStringLiteral("*"));
    // The two order buttons share corInput0 as parent, which makes them exclusive in Qt: choosing
    // one releases the other.
    optAlfabetico = new QRadioButton(QStringLiteral("Alfabetico"), corInput0);
    optAlfabetico->setObjectName(QStringLiteral("optAlfabetico"));
    optNumFattura = new QRadioButton(QStringLiteral("Numero Fattura"), corInput0);
    optNumFattura->setObjectName(QStringLiteral("optNumFattura"));
    chkNominativi = new QCheckBox(QStringLiteral("Intervallo bollettini da stampare"), corInput0);
    chkNominativi->setObjectName(QStringLiteral("chkNominativi"));
    txtDal = casella("txtDal", corInput0);
    txtAl = casella("txtAl", corInput0);
    txtGruppo = casella("txtGruppo", corInput0);

    auto *configurazione = new QGroupBox(QStringLiteral("Configurazione stampa bollettini"), corInput0);
    auto *gc = new QGridLayout(configurazione);
    txtRiga = casella("txtRiga", configurazione);
    txtColonna = casella("txtColonna", configurazione);
    gc->addWidget(new QLabel(QStringLiteral("Posizionamento verticale mm.:"), configurazione), 0, 0);
    gc->addWidget(txtRiga, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Posizionamento orizzontale mm.:"), configurazione), 1, 0);
    gc->addWidget(txtColonna, 1, 1);
    gc->setColumnStretch(2, 1);

    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("Bollettini anno")), 0, 0);
    g->addWidget(txtAnno, 0, 1);
    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("Stampa in ordine:")), 1, 0);
    g->addWidget(optAlfabetico, 1, 1);
    g->addWidget(optNumFattura, 1, 2);
    g->addWidget(chkNominativi, 2, 0, 1, 2);
    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("dal")), 3, 0);
    g->addWidget(txtDal, 3, 1);
    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("al")), 3, 2);
    g->addWidget(txtAl, 3, 3);
    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("Gruppo Clienti")), 4, 0);
    g->addWidget(txtGruppo, 4, 1);
    // Label 86 is the one used again later: InizializzaInput passes it to ImpostaGruppo along with
    // the group's field.
    g->addWidget(Etichetta(corInput0, 86), 4, 2, 1, 3);
    g->addWidget(configurazione, 5, 0, 1, 5);
    g->setColumnStretch(4, 1);
    g->setRowStretch(6, 1);
    // Set by hand to match the unticked box, since toggled fires on a change and not for the
    // initial state.
    txtDal->setEnabled(false);
    txtAl->setEnabled(false);

    // From here on the year's events pass through eventFilter before the field sees them. That
    // starts before CreaFrame, so the filter has to cope with a frame that is not there yet.
    txtAnno->installEventFilter(this);
    connect(chkNominativi, &QCheckBox::toggled, this, &frmStampaBollettini::chkNominativi_Click);

    // No ContinuaSuConferma: the window goes once the slips are printed.
    CreaFrame();
}

frmStampaBollettini::~frmStampaBollettini() = default;

// ---- Frame events ------------------------------------------------------------------

void frmStampaBollettini::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiStampa::ImpostaGruppo(aDati[DatoGruppo], txtGruppo, etcLabel[86]);
}

void frmStampaBollettini::SchedaAzzera(DatiScheda &aDati, QString &)
{
    aDati[DatoAlfabetico].Valore(true);
    // Called directly because setting a box to the state it already has emits no signal; the range
    // fields are brought in line with the box in either case.
    chkNominativi_Click();
    // When the archive gives no year, both the year and the vertical offset keep what they hold.
    if (const std::optional<int> anno = Archivio().AnnoUltimoDocumento()) {
        aDati[DatoAnno].Valore(QString::number(*anno));
        aDati[DatoRiga].Valore(QString::number(VerticalePredefinito));
    }
}

void frmStampaBollettini::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void frmStampaBollettini::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    const QList<RigaBollettino> righe = Archivio().Seleziona(Parametri());
    if (righe.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun bollettino da stampare!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    // The image is looked up from the company's and the program's folders, and not before there is
    // at least one slip to print.
    const QString immagine =
        StampaBollettini::FileBollettino(tg::Percorso(tg::PercorsoAzienda), tg::Percorso(tg::PercorsoProgramma));
    (void)StampaBollettini::Stampa(this, righe, Verticale(), Orizzontale(), immagine);
}

ParametriBollettini frmStampaBollettini::Parametri() const
{
    ParametriBollettini p;
    // An unreadable year becomes 0, whereas an unreadable end of the range stays without a value
    // and is not turned into a number.
    p.anno = int(Numero(txtAnno).value_or(0));
    // The range holds whenever its fields do, ticked box or not.
    p.dal = Numero(txtDal);
    p.al = Numero(txtAl);
    p.gruppo = txtGruppo->text().trimmed();
    // One button is enough to read: when it is off, the order is by invoice number.
    p.alfabetico = optAlfabetico->isChecked();
    return p;
}

qint16 frmStampaBollettini::Verticale() const
{
    return Scostamento(txtRiga);
}

qint16 frmStampaBollettini::Orizzontale() const
{
    return Scostamento(txtColonna);
}

// ---- Control events -----------------------------------------------------------------

bool frmStampaBollettini::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The year is checked when the focus moves on to another control of the window.
    if (oggetto == txtAnno && evento->type() == QEvent::FocusOut) {
        // The cast holds because the event type has just been checked to be FocusOut, which Qt
        // delivers as a QFocusEvent.
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Switching to another window or opening a popup such as the context menu does not count
        // as leaving the year. The check also waits until the frame exists and is initialised, and
        // is skipped while m_inValidazione is set.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && !m_inValidazione && Frame() &&
            Frame()->Inizializzato()) {
            bool cancel = false;
            txtAnno_Validate(cancel);
            // A refused year gets the focus back, so the next attempt to leave it runs the check
            // again.
            if (cancel)
                txtAnno->setFocus(Qt::OtherFocusReason);
        }
    }
    // The event is not swallowed: QWidget inherits QObject's filter, which returns false, so the
    // line edit still handles its own loss of focus.
    return QWidget::eventFilter(oggetto, evento);
}

void frmStampaBollettini::txtAnno_Validate(bool &Cancel)
{
    // Held for the whole check, because the message box and the disabling of the range fields can
    // both move the focus. Standard exceptions are caught below, so the reset at the end is still
    // reached.
    m_inValidazione = true;
    const QString anno = txtAnno->text().trimmed();
    try {
        // A blank year has no documents either.
        const std::optional<qint64> numero = Numero(txtAnno);
        // The order of the two tests matters: without a number the second is skipped, so the empty
        // optional is not read and the archive is not asked.
        if (!numero || !Archivio().EsistonoDocumenti(int(*numero))) {
            tqSistema::Messaggio(QStringLiteral("Non esistono fatture per l'anno ") + anno, tqSistema::vbExclamation,
                                 windowTitle());
            Cancel = true;
        }
    } catch (const std::exception &e) {
        Segnala(e);
        Cancel = true;
    }
    // In every case the range starts again.
    chkNominativi->setChecked(false);
    // Unticking the box disables the fields but leaves their text, so they are cleared here
    // explicitly. This happens after an accepted year too, and a range typed earlier has to be
    // entered again.
    txtDal->clear();
    txtAl->clear();
    m_inValidazione = false;
}

void frmStampaBollettini::chkNominativi_Click()
{
    // The state is read from the box and not from the signal, so SchedaAzzera can call this method
    // as well.
    const bool intervallo = chkNominativi->isChecked();
    // Unticking keeps the numbers, and the run keeps to them.
    txtDal->setEnabled(intervallo);
    txtAl->setEnabled(intervallo);
    if (!intervallo)
        return;
    // Moving the focus here is no leaving of the year by the user.
    const bool inValidazione = m_inValidazione;
    // The earlier value is put back afterwards, not a plain false, so that a check already under
    // way would keep its flag.
    m_inValidazione = true;
    txtDal->setFocus(Qt::OtherFocusReason);
    m_inValidazione = inValidazione;
    // Without a readable year there is nothing to look up, and the range fields stay enabled with
    // the text they have.
    const std::optional<qint64> anno = Numero(txtAnno);
    if (!anno)
        return;
    try {
        // Both ends are overwritten together: a pair of 1 and 250 fills the fields with "1" and
        // "250". When the archive returns no pair, they are left untouched.
        if (const auto numeri = Archivio().NumeriDellAnno(int(*anno))) {
            txtDal->setText(QString::number(numeri->first));
            txtAl->setText(QString::number(numeri->second));
        }
    } catch (const std::exception &e) {
        Segnala(e);
    }
}
