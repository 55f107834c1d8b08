/*
 * Asks for a date range, an option and a customer group, then prints the list of matching
 * documents. The frame drives it through its events: InizializzaForm fixes the mode in m_emessa,
 * which the caption, the options, the proposed dates and the selection then depend on. Filtro
 * turns the controls into the filter for both the validation and the confirmation, so the range
 * checked is the range read. Nothing is saved: confirming only reads the documents and hands them
 * to the print.
 */
#include "invoicing/frmElencoFatture.h"

#include "common/DateItaliane.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/CampiClienti.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/StampaElencoFatture.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace {

// The window's size in twips.
constexpr int Larghezza = 8400;
// At 96 dpi a pixel is 15 twips, so 8400 by 4800 comes to 560 by 320 pixels.
constexpr int Altezza = 4800;

// The caption beside the group box with the group's description.
constexpr int EtichettaGruppo = 86;

// Positions of the fields in the card's data. NumeroDati must stay last, because its value, 4, is
// the field count given to the frame; a new field goes before it and needs its own entry in
// Definizioni.
enum : quint8 { DatoDa = 0, DatoA, DatoSeleziona, DatoGruppo, NumeroDati };

// The group's set-up (F4 and existence check) is CampiClienti's.
const DefinizioneDato Definizioni[] = {
    {.n = DatoDa,
     .controllo = "txtDa",
     .etichetta = "Data inizio",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = DatoA, .controllo = "txtA", .etichetta = "Data fine", .tipoInput = cDato::InputData},
    {.n = DatoSeleziona, .controllo = "cmbSeleziona", .etichetta = "Seleziona"},
    {.n = DatoGruppo, .controllo = "txtGruppo", .etichetta = "Gruppo", .controllaAllUscita = true},
};

// Asked for at each use and not kept in the window, so a read goes through the connection shared
// at that moment.
std::shared_ptr<tg::Connessione> Azienda()
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

} // namespace

// The caption and options start as those for issued documents, because lEmessa is taken into
// account only in InizializzaForm. The object names given here must match the controllo names in
// Definizioni.
frmElencoFatture::frmElencoFatture(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmElencoFatture"),
                      .didascalia = ElencoFatture::Didascalia(true),
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    const auto casella = [this](const char *nome) {
        auto *t = new QLineEdit(corInput0);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    txtDa = casella("txtDa");
    txtDa->setAlignment(Qt::AlignCenter);
    // The control that the frame focuses first.
    txtDa->setProperty("Tag", QStringLiteral("*"));
    txtA = casella("txtA");
    txtA->setAlignment(Qt::AlignCenter);
    txtGruppo = casella("txtGruppo");
    cmbSeleziona = new QComboBox(corInput0);
    cmbSeleziona->setObjectName(QStringLiteral("cmbSeleziona"));
    cmbSeleziona->addItems(ElencoFatture::Opzioni(true));
    // Created with its number because InizializzaInput and SchedaConferma reach it later through
    // etcLabel; the fixed captions pass -1, as nothing here refers to them again.
    QLabel *descrizione = Etichetta(corInput0, EtichettaGruppo);
    descrizione->setFrameShape(QFrame::Box);
    descrizione->setAutoFillBackground(true);
    descrizione->setStyleSheet(QStringLiteral("background-color: white;"));

    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("Dalla data")), 0, 0);
    g->addWidget(txtDa, 0, 1);
    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("alla data")), 0, 2);
    g->addWidget(txtA, 0, 3);
    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("Seleziona")), 1, 0);
    g->addWidget(cmbSeleziona, 1, 1, 1, 4);
    g->addWidget(Etichetta(corInput0, -1, QStringLiteral("Gruppo clienti")), 2, 0);
    g->addWidget(txtGruppo, 2, 1);
    g->addWidget(descrizione, 2, 2, 1, 3);
    // Column 4 takes the spare width, so the option list and the group description, which span it,
    // grow while the date boxes do not. The empty row 3 takes the spare height and keeps the
    // fields at the top.
    g->setColumnStretch(4, 1);
    g->setRowStretch(3, 1);

    // Comes last, when the controls and the description label already exist.
    CreaFrame();
}

frmElencoFatture::~frmElencoFatture() = default;

// ---- Frame events ------------------------------------------------------------------

void frmElencoFatture::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // The mode set before the window was shown holds until it is closed.
    m_emessa = lEmessa;
    setWindowTitle(ElencoFatture::Didascalia(m_emessa));
    // The constructor has already filled the list; without clearing it the options of both modes
    // would appear together.
    cmbSeleziona->clear();
    cmbSeleziona->addItems(ElencoFatture::Opzioni(m_emessa));
}

void frmElencoFatture::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    // Follows ApplicaDefinizioni, so the group's own set-up is added to a field that already has
    // its control and caption.
    CampiClienti::ImpostaGruppo(aDati[DatoGruppo], etcLabel[EtichettaGruppo]);
    corInput0->setWindowTitle(windowTitle());
}

void frmElencoFatture::SchedaAzzera(DatiScheda &aDati, QString &)
{
    // The proposal depends on the mode, so m_emessa must be set before this runs. When no dates
    // are proposed both boxes are left blank.
    const auto date = SelezioneElencoFatture(Azienda()).DateProposte(m_emessa);
    const auto testo = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    aDati[DatoDa].Valore(date ? testo(date->first) : QString());
    aDati[DatoA].Valore(date ? testo(date->second) : QString());
    cmbSeleziona->setCurrentIndex(0);
}

void frmElencoFatture::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void frmElencoFatture::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // The order of the dates concerns two controls, so it is checked only for the whole card; on
    // leaving one box the other may still have to be typed.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    const FiltroElencoFatture f = Filtro();
    // From 10/03/2024 to 01/03/2024 is refused, while equal dates pass as a single day. An end
    // date that does not parse skips the comparison.
    if (f.al.isValid() && f.al < f.dal) {
        tqSistema::Messaggio(QStringLiteral("Intervallo date errato!"), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        txtDa->setFocus(Qt::OtherFocusReason);
    }
}

void frmElencoFatture::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    const FiltroElencoFatture filtro = Filtro();
    // A failure goes to the frame, which tells it.
    const QList<DocumentoElenco> documenti = SelezioneElencoFatture(Azienda()).Leggi(filtro);
    // An empty selection ends here with a message, so no blank list is printed.
    if (documenti.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun documento in elenco!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    StampaElencoFatture::IntestazioneElenco i;
    i.lEmessa = m_emessa;
    // The heading carries the dates as they stand in the boxes, while the selection used their
    // parsed values from Filtro.
    i.dal = txtDa->text().trimmed();
    i.al = txtA->text().trimmed();
    i.opzione = filtro.opzione;
    i.gruppo = filtro.gruppo;
    i.descrizioneGruppo = etcLabel[EtichettaGruppo]->text();
    i.oggi = Orologio::Oggi();
    i.codiceAzienda = mDittaInLinea::CodiceAziendaInLinea();
    (void)StampaElencoFatture::StampaElencoDocumenti(this, i, documenti);
}

FiltroElencoFatture frmElencoFatture::Filtro() const
{
    FiltroElencoFatture f;
    f.lEmessa = m_emessa;
    f.dal = DateItaliane::LeggiData(txtDa->text().trimmed());
    f.al = DateItaliane::LeggiData(txtA->text().trimmed());
    // currentIndex is -1 when nothing is selected, and max turns that into the first option. The
    // index is cast straight to the option, so the order of the texts in the list must follow the
    // values of ElencoFatture::Opzione.
    f.opzione = ElencoFatture::Opzione(std::max(0, cmbSeleziona->currentIndex()));
    f.gruppo = txtGruppo->text().trimmed();
    return f;
}
