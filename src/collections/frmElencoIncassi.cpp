/*
 * Input window for the list of collections: it adds a choice of collection type to the period of
 * FinestraElencoPeriodo. Filtro turns the chosen entry into a type code, and Conferma uses that
 * filter to read the rows and to decide whether the print names a type.
 */
#include "collections/frmElencoIncassi.h"

#include "collections/StampaElencoIncassi.h"
#include "common/Orologio.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>

namespace {

// The window's size in twips.
constexpr int Larghezza = 7800;
constexpr int Altezza = 4200;

// NumeroDati is 3 here, the count given to the base class; a new entry goes before it.
enum : quint8 { DatoSeleziona = 2, NumeroDati };

const DefinizioneDato Definizioni[] = {
    {.n = DatoSeleziona, .controllo = "cmbSeleziona", .etichetta = "Seleziona"},
};

// The entries of "Seleziona": every type, then the types 0 to 5 (entry less one).
const char *const Voci[] = {"Tutti", "Altro", "Contanti", "Assegno", "Conto corrente", "Bonifico", "Nota di credito"};

} // namespace

frmElencoIncassi::frmElencoIncassi(QWidget *parent)
    : FinestraElencoPeriodo({.nome = QStringLiteral("frmElencoIncassi"),
                             .didascalia = StampaElencoIncassi::Didascalia(),
                             .larghezza = Larghezza,
                             .altezza = Altezza,
                             .numeroDati = NumeroDati,
                             .elenco = false},
                            StampaElencoIncassi::Didascalia(), QString(), parent)
{
    cmbSeleziona = new QComboBox(Scheda());
    cmbSeleziona->setObjectName(QStringLiteral("cmbSeleziona"));
    cmbSeleziona->setFont(QFont(QStringLiteral("Arial"), 12));
    // Filtro works out the type from the position of the entry, so a change in the order of Voci
    // changes what is read.
    for (const char *voce : Voci)
        cmbSeleziona->addItem(QString::fromUtf8(voce));
    Griglia()->addWidget(Etichetta(Scheda(), -1, QStringLiteral("Seleziona")), 1, 0);
    Griglia()->addWidget(cmbSeleziona, 1, 1, 1, 3);
    CreaFrame();
}

frmElencoIncassi::~frmElencoIncassi() = default;

void frmElencoIncassi::InizializzaInput(DatiScheda &aDati)
{
    FinestraElencoPeriodo::InizializzaInput(aDati);
    ApplicaDefinizioni(aDati, this, Definizioni);
    // Set after the base class has initialised the same card data.
    aDati[DatoDa].OpzioneData(0);
    aDati[DatoA].OpzioneData(0);
}

std::optional<std::pair<QDate, QDate>> frmElencoIncassi::DateProposte()
{
    return SelezioneElencoIncassi(Azienda()).DateProposte();
}

void frmElencoIncassi::Azzera(DatiScheda &)
{
    // Entry 0 is "Tutti", so a reset removes the restriction by type.
    cmbSeleziona->setCurrentIndex(0);
}

FiltroElencoIncassi frmElencoIncassi::Filtro() const
{
    FiltroElencoIncassi f;
    f.periodo = Periodo();
    // "Assegno" is entry 3 and gives type 2. Entry 0, and the -1 of a box with nothing selected,
    // leave tipo untouched.
    if (cmbSeleziona->currentIndex() > 0)
        f.tipo = cmbSeleziona->currentIndex() - 1;
    return f;
}

void frmElencoIncassi::Conferma()
{
    const FiltroElencoIncassi filtro = Filtro();
    // A failure goes to the frame, which tells it.
    const QList<IncassoElenco> righe = SelezioneElencoIncassi(Azienda()).Leggi(filtro);
    // Returns before a print job is opened for an empty list.
    if (righe.isEmpty()) {
        Avvisa(QStringLiteral("Nessun incasso da stampare!"));
        return;
    }
    StampaElencoIncassi::IntestazioneElencoIncassi i;
    i.dal = TestoDa();
    i.al = TestoA();
    // The type's name goes to the print when the filter has one; with "Tutti" the text stays
    // empty.
    i.tipo = filtro.tipo ? cmbSeleziona->currentText() : QString();
    i.oggi = Orologio::Oggi();
    i.codiceAzienda = mDittaInLinea::CodiceAziendaInLinea();
    (void)StampaElencoIncassi::Stampa(this, i, righe);
}
