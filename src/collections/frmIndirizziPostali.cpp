/*
 * Asks for a year, an order, an optional range of numbers and two offsets on one card, and prints
 * the address sheets they select. InizializzaForm must set m_emessa before any query, since the
 * proposed year, the year check, the range and the sheets all depend on it. Leaving the year field
 * checks it and resets the range; ticking the range box fills both ends from the database.
 * SchedaConferma gathers the fields through Parametri, reads all it needs and only then prints.
 */
#include "collections/frmIndirizziPostali.h"

#include "collections/StampaIndirizziPostali.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Indirizzi Postali");

// The window's size in twips.
constexpr int Larghezza = 8400;
constexpr int Altezza = 6600;

// The caption of the year, which names the documents.
constexpr int EtichettaAnno = 0;

// Each value is an index into aDati and the .n of a row in Definizioni. NumeroDati must stay last,
// since the constructor passes it on as the number of fields, here 8.
enum : quint8 {
    DatoAnno = 0,
    DatoAlfabetico,
    DatoNumFattura,
    DatoNominativi,
    DatoDal,
    DatoAl,
    DatoRiga,
    DatoColonna,
    NumeroDati
};

// The year is checked when it is left (SchedaValidate with its descriptor).
const DefinizioneDato Definizioni[] = {
    {.n = DatoAnno,
     .controllo = "txtAnno",
     .etichetta = "Anno Fatture",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4,
     .obbligatorio = true,
     .minimo = 2002,
     .controllaAllUscita = true},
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
};

SelezioneIndirizziPostali Selezione()
{
    return SelezioneIndirizziPostali(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// A whole number typed in a field; nothing when blank or unreadable.
std::optional<qint64> Numero(const QLineEdit *campo)
{
    bool ok = false;
    // A blank, "12a" or a number beyond 64 bits leaves ok false, so the callers can tell an
    // unusable field from a typed 0.
    const qint64 n = campo->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The clamp works on 64 bits before the cast, so a huge number cannot wrap round into a small
// offset: 1500 gives 999, -1500 gives -999 and a blank field 0.
int Scostamento(const QLineEdit *campo)
{
    return int(std::clamp<qint64>(Numero(campo).value_or(0), -999, 999));
}

QString ParolaTipo(bool lEmessa)
{
    return lEmessa ? QString() : QStringLiteral(" pro-forma");
}

} // namespace

frmIndirizziPostali::frmIndirizziPostali(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmIndirizziPostali"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    // The object name must equal the .controllo text in Definizioni, which is how a descriptor
    // names its field.
    const auto casella = [](const char *nome, QWidget *genitore) {
        auto *t = new QLineEdit(genitore);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    txtAnno = casella("txtAnno", corInput0);
    txtAnno->setAlignment(Qt::AlignCenter);
    txtAnno->setProperty("Tag", QStringLiteral("*"));
    auto *linea = new QFrame(corInput0);
    linea->setFrameShape(QFrame::HLine);
    optAlfabetico = new QRadioButton(QStringLiteral("Alfabetico"), corInput0);
    optAlfabetico->setObjectName(QStringLiteral("optAlfabetico"));
    optNumFattura = new QRadioButton(QStringLiteral("Numero Fattura"), corInput0);
    optNumFattura->setObjectName(QStringLiteral("optNumFattura"));

    // The range, headed by its check box.
    auto *intervallo = new QGroupBox(corInput0);
    intervallo->setObjectName(QStringLiteral("corInput10"));
    auto *gi = new QGridLayout(intervallo);
    chkNominativi = new QCheckBox(QStringLiteral("Intervallo indirizzi postali da stampare"), intervallo);
    chkNominativi->setObjectName(QStringLiteral("chkNominativi"));
    txtDal = casella("txtDal", intervallo);
    txtAl = casella("txtAl", intervallo);
    gi->addWidget(chkNominativi, 0, 0, 1, 4);
    gi->addWidget(Etichetta(intervallo, -1, QStringLiteral("dalla fattura")), 1, 0);
    gi->addWidget(txtDal, 1, 1);
    gi->addWidget(Etichetta(intervallo, -1, QStringLiteral("alla fattura")), 1, 2);
    gi->addWidget(txtAl, 1, 3);
    gi->setColumnStretch(4, 1);

    auto *configurazione = new QGroupBox(QStringLiteral(" Configurazione stampa indirizzi "), corInput0);
    configurazione->setObjectName(QStringLiteral("corInput11"));
    auto *gc = new QGridLayout(configurazione);
    txtRiga = casella("txtRiga", configurazione);
    txtRiga->setAlignment(Qt::AlignCenter);
    txtColonna = casella("txtColonna", configurazione);
    txtColonna->setAlignment(Qt::AlignCenter);
    gc->addWidget(Etichetta(configurazione, -1, QStringLiteral("Posizionamento verticale mm.:")), 0, 0);
    gc->addWidget(txtRiga, 0, 1);
    gc->addWidget(Etichetta(configurazione, -1, QStringLiteral("Posizionamento orizzontale mm.:")), 1, 0);
    gc->addWidget(txtColonna, 1, 1);
    gc->setColumnStretch(2, 1);

    g->addWidget(Etichetta(corInput0, EtichettaAnno, QStringLiteral("Fatture pro-forma anno")), 0, 0);
    g->addWidget(txtAnno, 0, 1);
    g->addWidget(linea, 1, 0, 1, 4);
    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("Stampa in ordine:")), 2, 0);
    g->addWidget(optAlfabetico, 2, 1);
    g->addWidget(optNumFattura, 2, 2);
    g->addWidget(intervallo, 3, 0, 1, 4);
    g->addWidget(configurazione, 4, 0, 1, 4);
    g->setColumnStretch(3, 1);
    g->setRowStretch(5, 1);
    // The box starts unticked and toggled is not emitted for the initial state, so the fields are
    // disabled by hand.
    txtDal->setEnabled(false);
    txtAl->setEnabled(false);

    // toggled, unlike clicked, is also emitted when SchedaValidate unticks the box from code, so
    // the fields are disabled then too.
    connect(chkNominativi, &QCheckBox::toggled, this, &frmIndirizziPostali::chkNominativi_Click);
    // No ContinuaSuConferma: the window goes once the sheets are printed.
    CreaFrame();
}

frmIndirizziPostali::~frmIndirizziPostali() = default;

// ---- Frame events ------------------------------------------------------------------

void frmIndirizziPostali::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // The mode set before the window was shown holds until it is closed.
    m_emessa = m_lEmessa;
    etcLabel[EtichettaAnno]->setText(m_emessa ? QStringLiteral("Fatture anno")
                                              : QStringLiteral("Fatture pro-forma anno"));
}

void frmIndirizziPostali::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    corInput0->setWindowTitle(QStringLiteral("Stampa Indirizzi"));
}

// Alphabetical order is the starting choice. The year is the one AnnoRecente finds for the mode;
// when it finds none the field is left as it is.
void frmIndirizziPostali::SchedaAzzera(DatiScheda &aDati, QString &)
{
    aDati[DatoAlfabetico].Valore(true);
    // Called directly, because toggled comes only with a change: the two fields must agree with
    // the box even when it did not move.
    chkNominativi_Click();
    if (const std::optional<int> anno = Selezione().AnnoRecente(m_emessa))
        aDati[DatoAnno].Valore(QString::number(*anno));
}

void frmIndirizziPostali::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void frmIndirizziPostali::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Only the year, when the user leaves it (not when the range box takes the focus away).
    if (nControllo != DatoAnno || m_fuocoAlIntervallo)
        return;
    const QString anno = txtAnno->text().trimmed();
    // The range starts again in every case, refused year or not, failing query or not.
    const auto azzera = [this] {
        // Unticking a ticked box runs chkNominativi_Click through toggled, which disables both
        // fields and returns before its query. It leaves their text, so the old numbers are
        // cleared here.
        chkNominativi->setChecked(false);
        txtDal->clear();
        txtAl->clear();
    };
    try {
        // The test for a missing number comes first and ends the condition, so the query runs only
        // with a number. An unreadable year gets the same message as a year without documents.
        const std::optional<qint64> numero = Numero(txtAnno);
        if (!numero || !Selezione().EsistonoDocumenti(m_emessa, int(*numero))) {
            tqSistema::Messaggio(QStringLiteral("Non esistono fatture") + ParolaTipo(m_emessa) +
                                     QStringLiteral(" per l'anno ") + anno,
                                 tqSistema::vbExclamation, windowTitle());
            Annulla = true;
        }
    } catch (...) {
        // The range is reset before the exception goes on to the caller, since the call after the
        // block is then not reached.
        azzera();
        throw;
    }
    azzera();
}

// An empty selection is reported and cancels the confirmation. The result of the print itself is
// not used, so it does not change Annulla.
void frmIndirizziPostali::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    const ParametriIndirizziPostali p = Parametri();
    // Everything is read before the job starts: a failing query goes to the
    // frame, which shows its cause, and nothing is printed.
    const SelezioneIndirizziPostali selezione = Selezione();
    const QList<FoglioIndirizzo> fogli = selezione.Fogli(p);
    if (fogli.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun bollettino da stampare!"), tqSistema::vbExclamation, windowTitle());
        // The card stays, to be changed.
        Annulla = true;
        return;
    }
    // Several sheets can belong to one customer, so the list is read once for each codRubrica:
    // sheets for codes 7, 7 and 9 make two queries. For pro-formas the hash stays empty.
    QHash<qint64, QList<FatturaNonIncassata>> nonIncassate;
    if (p.lEmessa)
        for (const FoglioIndirizzo &f : fogli)
            if (!nonIncassate.contains(f.codRubrica))
                nonIncassate.insert(f.codRubrica, selezione.NonIncassate(f.codRubrica));
    StampaIndirizziPostali::Impostazioni i;
    i.lEmessa = p.lEmessa;
    i.oggi = Orologio::Oggi();
    i.verticale = Verticale();
    i.orizzontale = Orizzontale();
    (void)StampaIndirizziPostali::Stampa(this, i, fogli, nonIncassate);
}

ParametriIndirizziPostali frmIndirizziPostali::Parametri() const
{
    ParametriIndirizziPostali p;
    p.lEmessa = m_emessa;
    p.anno = int(std::clamp<qint64>(Numero(txtAnno).value_or(0), 0, 9999));
    // The range holds only while its box is ticked.
    if (chkNominativi->isChecked()) {
        // A blank or unreadable end stays absent and does not become 0.
        p.dal = Numero(txtDal);
        p.al = Numero(txtAl);
    }
    p.alfabetico = optAlfabetico->isChecked();
    return p;
}

int frmIndirizziPostali::Verticale() const
{
    return Scostamento(txtRiga);
}

int frmIndirizziPostali::Orizzontale() const
{
    return Scostamento(txtColonna);
}

// ---- Control events -----------------------------------------------------------------

void frmIndirizziPostali::chkNominativi_Click()
{
    const bool intervallo = chkNominativi->isChecked();
    txtDal->setEnabled(intervallo);
    txtAl->setEnabled(intervallo);
    if (!intervallo)
        return;
    // If the year still has the focus, setFocus takes it away at once and may bring on
    // SchedaValidate, which would untick the box just ticked. The flag stops that, and is lowered
    // straight after so that later exits from the year are checked.
    m_fuocoAlIntervallo = true;
    txtDal->setFocus(Qt::OtherFocusReason);
    m_fuocoAlIntervallo = false;
    const std::optional<qint64> anno = Numero(txtAnno);
    if (!anno)
        return;
    try {
        // The pair holds the two ends to propose, say 12 and 340, which replace what the fields
        // held; with no pair they keep their text.
        if (const auto numeri = Selezione().NumeriDellAnno(m_emessa, int(std::clamp<qint64>(*anno, 0, 9999)))) {
            txtDal->setText(QString::number(numeri->first));
            txtAl->setText(QString::number(numeri->second));
        }
    } catch (const std::exception &e) {
        // The error is shown here, since an exception must not leave a slot called by a Qt signal.
        // The box stays ticked and the ends can still be typed.
        Segnala(e);
    }
}
