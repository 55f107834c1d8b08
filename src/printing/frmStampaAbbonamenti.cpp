/*
 * Shows a small dialog and prints the subscriptions that match it. The constructor builds the
 * controls, whose object names are repeated in the table of definitions, so a control renamed in
 * one place must be renamed in the other. On confirmation the widgets become a FiltroAbbonamenti,
 * which first drives the database selection and then goes to the printing together with the rows
 * found. The two date restrictions disable each other through their toggled signals.
 */
#include "printing/frmStampaAbbonamenti.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "printing/CampiStampa.h"
#include "printing/StampaAbbonamenti.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Stampa Abbonamenti");

// The window's size in twips.
constexpr int Larghezza = 9450;
constexpr int Altezza = 5250;

// The values are positions in the card's data, from 0 to 3, so NumeroDati is 4 and gives the frame
// its count. A new entry goes before NumeroDati, with its own row in the table below.
enum : quint8 { DatoSigla = 0, DatoFineAss, DatoAttivo, DatoGruppo, NumeroDati };

// The service is checked when it is left; the rest of its set-up is the
// programme field's (CampiStampa).
const DefinizioneDato Definizioni[] = {
    {.n = DatoSigla, .controllo = "txtSigla", .controllaAllUscita = true},
    {.n = DatoFineAss, .controllo = "chkFineAss"},
    {.n = DatoAttivo, .controllo = "chkAttivo"},
    {.n = DatoGruppo, .controllo = "chkGruppo"},
};

} // namespace

// CustomizeWindowHint switches off the default title-bar hints, which leaves the title and the
// close button that are asked for by name.
frmStampaAbbonamenti::frmStampaAbbonamenti(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmStampaAbbonamenti"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false,
                      .flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint},
                     parent)
{
    auto *scheda = new QGroupBox(this);
    corInput0 = scheda;
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);

    txtSigla = new QLineEdit(corInput0);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    txtSigla->setAlignment(Qt::AlignCenter);
    // The control the frame focuses first.
    txtSigla->setProperty("Tag", QStringLiteral("*"));
    // Reads corInput0 when it is called, so the card must exist before the first check box is
    // made.
    const auto spunta = [this](const char *nome, const QString &testo) {
        auto *c = new QCheckBox(testo, corInput0);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    chkGruppo = spunta("chkGruppo", QStringLiteral("Inserisci tutti i programmi del Raggruppamento"));
    chkAttivo = spunta("chkAttivo", QStringLiteral("Solo Abbonamenti Attivi"));
    chkFineAss = spunta("chkFineAss", QStringLiteral("Solo Abbonamenti Fuori Assistenza"));

    g->addWidget(Etichetta(corInput0, 37, QStringLiteral("Sigla")), 0, 0);
    g->addWidget(txtSigla, 0, 1);
    // This label starts blank and has to be created before etcLabel[0] is used, on the next line
    // and again in InizializzaInput.
    g->addWidget(Etichetta(corInput0, 0), 0, 2, 1, 2);
    etcLabel[0]->setAutoFillBackground(true);
    g->addWidget(chkGruppo, 1, 1, 1, 3);
    // Row 2 holds no widget; its minimum height sets the two restrictions apart from the service.
    g->setRowMinimumHeight(2, 12);
    g->addWidget(chkAttivo, 3, 0, 1, 3);
    g->addWidget(chkFineAss, 4, 0, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(5, 1);

    // The toggled signal also fires when code changes a box, so the enabled states follow the
    // ticks however they are set.
    connect(chkAttivo, &QCheckBox::toggled, this, &frmStampaAbbonamenti::chkAttivo_Click);
    connect(chkFineAss, &QCheckBox::toggled, this, &frmStampaAbbonamenti::chkFineAss_Click);

    CreaFrame();
}

frmStampaAbbonamenti::~frmStampaAbbonamenti() = default;

// ---- Frame events ------------------------------------------------------------------

void frmStampaAbbonamenti::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiStampa::ImpostaSiglaProgramma(aDati[DatoSigla], txtSigla, etcLabel[0]);
}

void frmStampaAbbonamenti::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void frmStampaAbbonamenti::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    // Taken once, so that the selection and the printed list work with the same criteria and the
    // same date, even if midnight passes in between.
    const FiltroAbbonamenti filtro = Filtro();
    QList<AbbonamentoElenco> elenco;
    try {
        elenco = SelezioneAbbonamenti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Seleziona(filtro);
    } catch (const std::exception &e) {
        // Nothing is printed from a selection that could not be read whole.
        Annulla = true;
        tqSistema::Messaggio(QStringLiteral("Impossibile leggere gli abbonamenti da stampare.\r\n") +
                                 CauseErrori::Eccezione(e),
                             tqSistema::vbExclamation, windowTitle());
        return;
    }
    // An empty result is reported but leaves Annulla as it came, unlike a failed reading, which
    // sets it.
    if (elenco.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun record da stampare!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    (void)StampaAbbonamenti::Stampa(this, filtro, elenco);
}

FiltroAbbonamenti frmStampaAbbonamenti::Filtro() const
{
    FiltroAbbonamenti f;
    // A field with nothing but blanks gives an empty service code.
    f.sigla = txtSigla->text().trimmed();
    f.raggruppamento = chkGruppo->isChecked();
    f.soloAttivi = chkAttivo->isChecked();
    f.soloFuoriAssistenza = chkFineAss->isChecked();
    f.oggi = Orologio::Oggi();
    return f;
}

// ---- Control events -----------------------------------------------------------------

void frmStampaAbbonamenti::chkAttivo_Click()
{
    // The two restrictions exclude each other.
    chkFineAss->setEnabled(!chkAttivo->isChecked());
}

void frmStampaAbbonamenti::chkFineAss_Click()
{
    // With one box ticked the other cannot be ticked by hand, and unticking the first frees it
    // again.
    chkAttivo->setEnabled(!chkFineAss->isChecked());
}
