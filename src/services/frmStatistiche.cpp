/*
 * Collects the criteria of a statistics run on one card, checks them, computes the result and
 * passes it to the print. The frame's events drive it: InizializzaInput sets up the fields,
 * SchedaAzzera fills in the starting period, SchedaValidate refuses a reversed one and
 * SchedaConferma computes and prints. The control handlers keep the card consistent, with at most
 * one kind of detail and a code box open only with its tick. The confirmation reads the controls
 * themselves through Parametri and Dettaglio, not aDati.
 */
#include "services/frmStatistiche.h"

#include "common/DateItaliane.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "services/CampiPrestazioni.h"
#include "services/StampaStatistiche.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tg = tqGestioneTabelle;

namespace {

// Positions of the card's fields in aDati, counted from 0. NumeroDati must stay last: it comes out
// as 10, the number of fields the constructor gives to FinestraRecord, so a new field goes above
// it and gets its row in Definizioni.
enum : quint8 {
    DatoDa = 0,
    DatoA,
    DatoOrdinePrestazione,
    DatoOrdineRaggruppamento,
    DatoSelezionePrestazione,
    DatoPrestazione,
    DatoSelezioneRaggruppamento,
    DatoRaggruppamento,
    DatoDettaglio,
    DatoCliente,
    NumeroDati
};

// The service and the grouping are set up by CampiPrestazioni.
const DefinizioneDato Definizioni[] = {
    {.n = DatoDa,
     .controllo = "txtDa",
     .etichetta = "Data inizio",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = DatoA, .controllo = "txtA", .etichetta = "Data fine", .tipoInput = cDato::InputData},
    {.n = DatoOrdinePrestazione, .controllo = "optPrestazione", .etichetta = "Ordine per prestazione"},
    {.n = DatoOrdineRaggruppamento, .controllo = "optRaggruppamento", .etichetta = "Ordine per raggruppamento"},
    {.n = DatoSelezionePrestazione, .controllo = "chkPrestazione", .etichetta = "Seleziona prestazione"},
    {.n = DatoPrestazione, .controllo = "txtPrestazione", .etichetta = "Prestazione", .controllaAllUscita = true},
    {.n = DatoSelezioneRaggruppamento, .controllo = "chkRaggruppamento", .etichetta = "Seleziona raggruppamento"},
    {.n = DatoRaggruppamento,
     .controllo = "txtRaggruppamento",
     .etichetta = "Raggruppamento",
     .controllaAllUscita = true},
    {.n = DatoDettaglio, .controllo = "chkDettaglio", .etichetta = "Dettaglio movimenti"},
    {.n = DatoCliente, .controllo = "chkCliente", .etichetta = "Dettaglio movimenti per cliente"},
};

} // namespace

frmStatistiche::frmStatistiche(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmStatistiche"),
                      .didascalia = QStringLiteral("Elenco prestazioni"),
                      .larghezza = 9600,
                      .altezza = 6600,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    // Names each box as it is made: the object names are the same strings as controllo in
    // Definizioni, so the two must change together.
    const auto casella = [corInput0](const char *nome) {
        auto *t = new QLineEdit(corInput0);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    txtDa = casella("txtDa");
    txtA = casella("txtA");
    txtPrestazione = casella("txtPrestazione");
    txtRaggruppamento = casella("txtRaggruppamento");
    optPrestazione = new QRadioButton(QStringLiteral("Tipo di Prestazione"), corInput0);
    optPrestazione->setObjectName(QStringLiteral("optPrestazione"));
    optRaggruppamento = new QRadioButton(QStringLiteral("Sigla Raggruppamento"), corInput0);
    optRaggruppamento->setObjectName(QStringLiteral("optRaggruppamento"));
    const auto spunta = [corInput0](const char *nome, const QString &testo) {
        auto *c = new QCheckBox(testo, corInput0);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    chkPrestazione = spunta("chkPrestazione", QStringLiteral("Seleziona singola prestazione"));
    chkRaggruppamento = spunta("chkRaggruppamento", QStringLiteral("Seleziona singolo raggruppamento"));
    chkDettaglio = spunta("chkDettaglio", QStringLiteral("Dettaglio movimenti"));
    chkCliente = spunta("chkCliente", QStringLiteral("Dettaglio movimenti per cliente"));

    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("Fatture dalla data")), 0, 0);
    g->addWidget(txtDa, 0, 1);
    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("alla data")), 0, 2);
    g->addWidget(txtA, 0, 3);
    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("Prospetto statistico per:")), 1, 0, 1, 4);
    g->addWidget(optPrestazione, 2, 0);
    g->addWidget(chkPrestazione, 2, 1);
    g->addWidget(txtPrestazione, 2, 2);
    // Label 1 goes beside the service and label 0 beside the grouping: InizializzaInput hands
    // etcLabel[1] and etcLabel[0] to those two fields in the same crossed order.
    g->addWidget(Etichetta(corInput0, 1), 2, 3, 1, 2);
    g->addWidget(optRaggruppamento, 3, 0);
    g->addWidget(chkRaggruppamento, 3, 1);
    g->addWidget(txtRaggruppamento, 3, 2);
    g->addWidget(Etichetta(corInput0, 0), 3, 3, 1, 2);
    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("Tipo di prospetto:")), 4, 0, 1, 4);
    g->addWidget(chkDettaglio, 5, 0, 1, 2);
    g->addWidget(chkCliente, 6, 0, 1, 2);
    g->setColumnStretch(4, 1);
    g->setRowStretch(7, 1);
    etcLabel[0]->hide();
    etcLabel[1]->hide();

    connect(chkCliente, &QCheckBox::toggled, this, &frmStatistiche::chkCliente_Click);
    connect(chkDettaglio, &QCheckBox::toggled, this, &frmStatistiche::chkDettaglio_Click);
    connect(chkPrestazione, &QCheckBox::toggled, this, &frmStatistiche::chkPrestazione_Click);
    connect(chkRaggruppamento, &QCheckBox::toggled, this, &frmStatistiche::chkRaggruppamento_Click);
    // One connection serves both buttons: they share a parent, so Qt keeps them exclusive and
    // switching to either one toggles optPrestazione too.
    connect(optPrestazione, &QRadioButton::toggled, this, &frmStatistiche::opzioni_Click);

    CreaFrame();
    // The card stays after each print.
    Frame()->ContinuaSuConferma = true;
}

frmStatistiche::~frmStatistiche() = default;

// ---- Frame events ------------------------------------------------------------------

void frmStatistiche::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiPrestazioni::ImpostaPrestazione(aDati[DatoPrestazione], etcLabel[1],
                                         CampiPrestazioni::ElencoPrestazioni::Prestazioni);

    CampiPrestazioni::ImpostaRaggruppamento(aDati[DatoRaggruppamento], etcLabel[0]);
}

void frmStatistiche::SchedaAzzera(DatiScheda &aDati, QString &)
{
    // Read once, so both dates come from the same day: on 15 March 2024 the period starts as
    // 01/01/2024 to 15/03/2024.
    const QDate oggi = Orologio::Oggi();
    aDati[DatoDa].Valore(QStringLiteral("01/01/") + QString::number(oggi.year()));
    aDati[DatoA].Valore(oggi.toString(QStringLiteral("dd/MM/yyyy")));
    aDati[DatoOrdinePrestazione].Valore(true);
    // Called directly because toggled is emitted only on a change: if the service ordering was
    // already on, setting it again would not run the handler.
    opzioni_Click();
    txtPrestazione->setEnabled(false);
    txtRaggruppamento->setEnabled(false);
}

void frmStatistiche::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void frmStatistiche::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // The two dates are compared only when the whole card is checked, not while the user moves
    // from one field to the next.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    const ParametriStatistiche p = Parametri();
    // An end date that is not valid skips the comparison, and equal dates pass as a one-day
    // period. From 10/05/2024 to 09/05/2024 is refused: Annulla is set and the focus goes back to
    // the start date.
    if (p.dataFine.isValid() && p.dataFine < p.dataInizio) {
        tqSistema::Messaggio(QStringLiteral("Intervallo date errato!"), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        txtDa->setFocus(Qt::OtherFocusReason);
    }
}

void frmStatistiche::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    // Taken once, so the calculation and the print work on the same request.
    const ParametriStatistiche parametri = Parametri();
    const DettaglioStatistiche dettaglio = Dettaglio();
    // A failure goes to the frame: told, the card stays.
    const Statistica statistica =
        ArchivioStatistiche(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Calcola(parametri, dettaglio);
    if (statistica.righe.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessuna prestazione nel periodo richiesto!"), tqSistema::vbExclamation,
                             windowTitle());
        return;
    }
    (void)StampaStatistiche(this, parametri, dettaglio, statistica);
}

// Reads the controls as they stand, with the spaces around the texts trimmed. The selection is
// filled only when the tick of the active ordering is on: with the grouping ordering chosen and
// both ticks set, only txtRaggruppamento is read.
ParametriStatistiche frmStatistiche::Parametri() const
{
    ParametriStatistiche p;
    p.dataInizio = DateItaliane::LeggiData(txtDa->text().trimmed());
    p.dataFine = DateItaliane::LeggiData(txtA->text().trimmed());
    p.perRaggruppamento = optRaggruppamento->isChecked();
    // The box of the other ordering is ignored.
    if (p.perRaggruppamento) {
        if (chkRaggruppamento->isChecked())
            p.selezione = txtRaggruppamento->text().trimmed();
    } else if (chkPrestazione->isChecked()) {
        p.selezione = txtPrestazione->text().trimmed();
    }
    return p;
}

DettaglioStatistiche frmStatistiche::Dettaglio() const
{
    // The order of the two tests has no effect as long as the click handlers keep both ticks from
    // being on together.
    if (chkDettaglio->isChecked())
        return DettaglioStatistiche::Movimenti;
    if (chkCliente->isChecked())
        return DettaglioStatistiche::Clienti;
    return DettaglioStatistiche::Nessuno;
}

// ---- Control events -----------------------------------------------------------------

void frmStatistiche::chkCliente_Click()
{
    // Unticking the other box fires its own handler, which finds it unticked and does nothing, so
    // the two do not chase each other. Both may be off, which Dettaglio reads as Nessuno.
    if (chkCliente->isChecked())
        chkDettaglio->setChecked(false);
}

void frmStatistiche::chkDettaglio_Click()
{
    if (chkDettaglio->isChecked())
        chkCliente->setChecked(false);
}

void frmStatistiche::chkPrestazione_Click()
{
    // Enabled before the focus is set, because Qt gives no focus to a disabled widget.
    txtPrestazione->setEnabled(chkPrestazione->isChecked());
    if (chkPrestazione->isChecked())
        txtPrestazione->setFocus(Qt::OtherFocusReason);
}

void frmStatistiche::chkRaggruppamento_Click()
{
    txtRaggruppamento->setEnabled(chkRaggruppamento->isChecked());
    if (chkRaggruppamento->isChecked())
        txtRaggruppamento->setFocus(Qt::OtherFocusReason);
}

// Ticks and texts of the ordering left behind are disabled but not cleared, so going back to it
// finds them again. A code box needs both its ordering and its tick: with the grouping ordering on
// and only chkPrestazione ticked, both code boxes are closed.
void frmStatistiche::opzioni_Click()
{
    const bool perPrestazione = optPrestazione->isChecked();
    chkPrestazione->setEnabled(perPrestazione);
    txtPrestazione->setEnabled(perPrestazione && chkPrestazione->isChecked());
    chkRaggruppamento->setEnabled(!perPrestazione);
    txtRaggruppamento->setEnabled(!perPrestazione && chkRaggruppamento->isChecked());
}
