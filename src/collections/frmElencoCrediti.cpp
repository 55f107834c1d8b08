/*
 * Input window for the list of credits: it adds two check boxes to the period of
 * FinestraElencoPeriodo and turns the input into a query and a print. The constructor builds the
 * boxes, InizializzaInput applies their definitions to the card's data, and Conferma reads the
 * customers and passes them to the print.
 */
#include "collections/frmElencoCrediti.h"

#include "collections/StampaElencoCrediti.h"
#include "common/Orologio.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"

#include <QCheckBox>
#include <QGridLayout>

namespace {

// The window's size in twips.
constexpr int Larghezza = 7800;
constexpr int Altezza = 4200;

// DatoPartite is 3 and NumeroDati 4, the count given to the base class; a new entry goes before
// NumeroDati so that the count follows.
enum : quint8 { DatoDettaglio = 2, DatoPartite, NumeroDati };

// controllo repeats the objectName given in the constructor, so a rename has to touch both.
const DefinizioneDato Definizioni[] = {
    {.n = DatoDettaglio, .controllo = "chkDettaglioFatture", .etichetta = "Dettaglio Documenti"},
    {.n = DatoPartite, .controllo = "chkPartite", .etichetta = "Partite chiuse"},
};

} // namespace

frmElencoCrediti::frmElencoCrediti(QWidget *parent)
    : FinestraElencoPeriodo({.nome = QStringLiteral("frmElencoCrediti"),
                             .didascalia = StampaElencoCrediti::Didascalia(),
                             .larghezza = Larghezza,
                             .altezza = Altezza,
                             .numeroDati = NumeroDati,
                             .elenco = false},
                            QStringLiteral("Elenco crediti"), QString(), parent)
{
    // The boxes are children of the card, so Qt deletes them with it.
    chkDettaglioFatture = new QCheckBox(QStringLiteral("Dettaglio Documenti"), Scheda());
    chkDettaglioFatture->setObjectName(QStringLiteral("chkDettaglioFatture"));
    chkDettaglioFatture->setChecked(true);
    chkPartite = new QCheckBox(QStringLiteral("Includi partite chiuse"), Scheda());
    chkPartite->setObjectName(QStringLiteral("chkPartite"));
    Griglia()->addWidget(chkDettaglioFatture, 1, 1, 1, 3);
    Griglia()->addWidget(chkPartite, 2, 1, 1, 3);
    CreaFrame();
}

frmElencoCrediti::~frmElencoCrediti() = default;

void frmElencoCrediti::InizializzaInput(DatiScheda &aDati)
{
    FinestraElencoPeriodo::InizializzaInput(aDati);
    ApplicaDefinizioni(aDati, this, Definizioni);
}

std::optional<std::pair<QDate, QDate>> frmElencoCrediti::DateProposte()
{
    return SelezioneElencoCrediti(Azienda()).DateProposte();
}

void frmElencoCrediti::Azzera(DatiScheda &)
{
    // The boxes as the window was designed: the detail ticked, the closed items not.
    chkDettaglioFatture->setChecked(true);
    chkPartite->setChecked(false);
}

FiltroElencoCrediti frmElencoCrediti::Filtro() const
{
    // The detail box has no part in what is read; Conferma hands it to the print instead.
    return {.periodo = Periodo(), .partiteChiuse = chkPartite->isChecked()};
}

void frmElencoCrediti::Conferma()
{
    // A failure goes to the frame, which tells it.
    const QList<ClienteCrediti> clienti = SelezioneElencoCrediti(Azienda()).Leggi(Filtro());
    // Returns before a print job is opened for an empty list.
    if (clienti.isEmpty()) {
        Avvisa(QStringLiteral("Nessun documento in elenco!"));
        return;
    }
    StampaElencoCrediti::IntestazioneElencoCrediti i;
    i.dal = TestoDa();
    i.al = TestoA();
    i.oggi = Orologio::Oggi();
    i.dettaglio = chkDettaglioFatture->isChecked();
    i.codiceAzienda = mDittaInLinea::CodiceAziendaInLinea();
    (void)StampaElencoCrediti::Stampa(this, i, clienti);
}
