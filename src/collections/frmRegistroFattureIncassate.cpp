/*
 * Asks for a date range and an optional grouping by customer, then reads the collected documents
 * of that range and hands them to the print. The base window supplies the range and its two date
 * fields; the code here adds one tick box as a further field and proposes the dates. On
 * confirmation the card becomes one filter, which drives the reading and sets the grouping of the
 * print.
 */
#include "collections/frmRegistroFattureIncassate.h"

#include "collections/StampaRegistroIncassati.h"
#include "common/Orologio.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"

#include <QCheckBox>
#include <QGridLayout>

namespace {

// The window's size in twips.
constexpr int Larghezza = 7800;
constexpr int Altezza = 4200;

// NumeroDati follows the last field, so it is 3 here and grows by itself when a field is inserted
// before it.
enum : quint8 { DatoCliente = 2, NumeroDati };

const DefinizioneDato Definizioni[] = {
    {.n = DatoCliente, .controllo = "chkCliente", .etichetta = "Elenco raggruppato per cliente con relativi totali"},
};

} // namespace

frmRegistroFattureIncassate::frmRegistroFattureIncassate(QWidget *parent)
    : FinestraElencoPeriodo({.nome = QStringLiteral("frmRegistroFattureIncassate"),
                             .didascalia = StampaRegistroIncassati::Didascalia(),
                             .larghezza = Larghezza,
                             .altezza = Altezza,
                             .numeroDati = NumeroDati,
                             .elenco = false},
                            StampaRegistroIncassati::Titolo(), QStringLiteral("Incassi:"), parent)
{
    chkCliente = new QCheckBox(QStringLiteral("Elenco raggruppato per cliente con relativi totali"), Scheda());
    // This name has to match the controllo entry in Definizioni, which refers to the box by that
    // string.
    chkCliente->setObjectName(QStringLiteral("chkCliente"));
    Griglia()->addWidget(chkCliente, 1, 1, 1, 4);
    CreaFrame();
}

frmRegistroFattureIncassate::~frmRegistroFattureIncassate() = default;

void frmRegistroFattureIncassate::InizializzaInput(DatiScheda &aDati)
{
    FinestraElencoPeriodo::InizializzaInput(aDati);
    ApplicaDefinizioni(aDati, this, Definizioni);
    aDati[DatoDa].OpzioneData(0);
    aDati[DatoA].OpzioneData(0);
}

std::optional<std::pair<QDate, QDate>> frmRegistroFattureIncassate::DateProposte()
{
    return SelezioneRegistroIncassati(Azienda()).DateProposte();
}

FiltroRegistroIncassati frmRegistroFattureIncassate::Filtro() const
{
    return {.periodo = Periodo(), .perCliente = chkCliente->isChecked()};
}

void frmRegistroFattureIncassate::Conferma()
{
    // Read once, so that the rows and the heading below agree on the grouping.
    const FiltroRegistroIncassati filtro = Filtro();
    // A failure goes to the frame, which tells it.
    const QList<DocumentoIncassato> righe = SelezioneRegistroIncassati(Azienda()).Leggi(filtro);
    // An empty period ends with a notice and nothing is printed.
    if (righe.isEmpty()) {
        Avvisa(QStringLiteral("Nessuna fattura incassata in elenco!"));
        return;
    }
    StampaRegistroIncassati::IntestazioneRegistro i;
    i.dal = TestoDa();
    i.al = TestoA();
    i.oggi = Orologio::Oggi();
    i.perCliente = filtro.perCliente;
    i.codiceAzienda = mDittaInLinea::CodiceAziendaInLinea();
    (void)StampaRegistroIncassati::Stampa(this, i, righe);
}
