/*
 * Asks for a balance choice, an optional customer and a span of dates, and prints the ledger of
 * the customers that match. SchedaAzzera proposes the dates, SchedaValidate refuses a reversed
 * span when the whole card is checked, and SchedaConferma reads the customers and prints. The last
 * two both build their request through Filtro, so what is checked and what is queried come from
 * the same reading of the fields. The card stays open after a confirmation, ready for another
 * request.
 */
#include "collections/frmPartitario.h"

#include "collections/StampaPartitario.h"
#include "common/DateItaliane.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/CampiClienti.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Partitario");

// The window's size in twips.
constexpr int Larghezza = 8400;
constexpr int Altezza = 5200;

// The caption beside the customer's code, with the customer's name.
constexpr int EtichettaNominativo = 1;

// Indexes into aDati and the .n of each descriptor; NumeroDati stays last because it gives the
// base class the count, here 5.
enum : quint8 { DatoSeleziona = 0, DatoNominativo, DatoCodice, DatoDa, DatoA, NumeroDati };

// The customer's code (F4 and existence check) is CampiClienti's.
const DefinizioneDato Definizioni[] = {
    {.n = DatoSeleziona, .controllo = "cmbSeleziona", .etichetta = "Seleziona"},
    {.n = DatoNominativo, .controllo = "chkNominativo", .etichetta = "Seleziona nominativo"},
    {.n = DatoCodice,
     .controllo = "txtNominativo",
     .etichetta = "Nominativo",
     .lunghezza = 16,
     .controllaAllUscita = true},
    {.n = DatoDa,
     .controllo = "txtDa",
     .etichetta = "Data inizio",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = DatoA, .controllo = "txtA", .etichetta = "Data fine", .tipoInput = cDato::InputData},
};

SelezionePartitario Selezione()
{
    return SelezionePartitario(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// An invalid date gives an empty text. Day and month take two digits, so 5 March 2024 becomes
// 05/03/2024; Filtro reads the field back with LeggiData.
QString Testo(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

frmPartitario::frmPartitario(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmPartitario"),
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
    const auto casella = [](const char *nome, QWidget *genitore) {
        auto *t = new QLineEdit(genitore);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    cmbSeleziona = new QComboBox(corInput0);
    cmbSeleziona->setObjectName(QStringLiteral("cmbSeleziona"));
    // The order of these entries matters: Filtro turns the chosen position, 0 to 2, straight into
    // a Partitario::Saldo.
    cmbSeleziona->addItems(Partitario::Opzioni());
    cmbSeleziona->setProperty("Tag", QStringLiteral("*"));

    // The customer's box: the check box heads it, the code and its name inside.
    auto *nominativo = new QGroupBox(corInput0);
    nominativo->setObjectName(QStringLiteral("corInput10"));
    auto *gn = new QGridLayout(nominativo);
    chkNominativo = new QCheckBox(QStringLiteral("Seleziona nominativo"), nominativo);
    chkNominativo->setObjectName(QStringLiteral("chkNominativo"));
    txtNominativo = casella("txtNominativo", nominativo);
    QLabel *nome = Etichetta(nominativo, EtichettaNominativo);
    nome->setFrameShape(QFrame::Box);
    nome->setAutoFillBackground(true);
    gn->addWidget(chkNominativo, 0, 0, 1, 2);
    gn->addWidget(txtNominativo, 1, 0);
    gn->addWidget(nome, 1, 1);
    gn->setColumnStretch(1, 1);

    txtDa = casella("txtDa", corInput0);
    txtDa->setAlignment(Qt::AlignCenter);
    txtA = casella("txtA", corInput0);
    txtA->setAlignment(Qt::AlignCenter);

    const auto grassetto = [](QLabel *l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    g->addWidget(grassetto(Etichetta(corInput0, -1, QStringLiteral("Seleziona"))), 0, 0);
    g->addWidget(cmbSeleziona, 0, 1, 1, 3);
    g->addWidget(nominativo, 1, 0, 1, 5);
    g->addWidget(grassetto(Etichetta(corInput0, -1, QStringLiteral("Documenti dalla data"))), 2, 0);
    g->addWidget(txtDa, 2, 1);
    g->addWidget(grassetto(Etichetta(corInput0, -1, QStringLiteral("alla data"))), 2, 2);
    g->addWidget(txtA, 2, 3);
    g->setColumnStretch(4, 1);
    g->setRowStretch(3, 1);
    // The box starts unticked and toggled reports only changes, so the first state is set by hand.
    txtNominativo->setEnabled(false);

    connect(chkNominativo, &QCheckBox::toggled, this, &frmPartitario::chkNominativo_Click);
    CreaFrame();
}

frmPartitario::~frmPartitario() = default;

// ---- Frame events ------------------------------------------------------------------

void frmPartitario::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiClienti::ImpostaCliente(aDati[DatoCodice], etcLabel[EtichettaNominativo]);
    corInput0->setWindowTitle(Didascalia);
    // After each print the card stays for the next request.
    Frame()->ContinuaSuConferma = true;
}

void frmPartitario::SchedaAzzera(DatiScheda &aDati, QString &)
{
    // One call gives both dates; when it gives none both fields are emptied, and the start, being
    // mandatory, must be typed.
    const auto date = Selezione().DateProposte();
    aDati[DatoDa].Valore(date ? Testo(date->first) : QString());
    aDati[DatoA].Valore(date ? Testo(date->second) : QString());
    cmbSeleziona->setCurrentIndex(0);
    // Set directly and not through chkNominativo_Click, which would also pull the focus into the
    // code field when the box is ticked.
    txtNominativo->setEnabled(chkNominativo->isChecked());
}

void frmPartitario::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void frmPartitario::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Single-field checks pass through: while one date is being changed the other may still be the
    // old one.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    const FiltroPartitario f = Filtro();
    // An end date that is not valid skips the comparison. Equal dates pass, for a single day; from
    // 10/03/2024 to 09/03/2024 is refused.
    if (f.al.isValid() && f.al < f.dal) {
        tqSistema::Messaggio(QStringLiteral("Intervallo date errato!"), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        txtDa->setFocus(Qt::OtherFocusReason);
    }
}

void frmPartitario::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    const FiltroPartitario filtro = Filtro();
    // A failing query goes to the frame, which shows its cause; nothing is printed.
    const QList<ClientePartitario> clienti = Selezione().Leggi(filtro);
    if (clienti.isEmpty()) {
        tqSistema::Messaggio(Partitario::MessaggioNessuno(filtro.saldo), tqSistema::vbExclamation, windowTitle());
        // Annulla need not be set: ContinuaSuConferma already keeps the card for a new choice.
        return;
    }
    (void)StampaPartitario::Stampa(this, clienti, Orologio::Oggi());
}

FiltroPartitario frmPartitario::Filtro() const
{
    FiltroPartitario f;
    f.dal = DateItaliane::LeggiData(txtDa->text().trimmed());
    f.al = DateItaliane::LeggiData(txtA->text().trimmed());
    // With nothing selected the index is -1; the clamp makes it 0, the first choice, so the cast
    // gets a value from 0 to 2.
    f.saldo = Partitario::Saldo(std::clamp(cmbSeleziona->currentIndex(), 0, 2));
    const QString codice = txtNominativo->text().trimmed();
    // With the box unticked or the code blank, cliente keeps the value FiltroPartitario starts
    // with.
    if (chkNominativo->isChecked() && !codice.isEmpty()) {
        bool ok = false;
        // A text such as 12A gives -1 and is not dropped like a blank one.
        const qint64 n = codice.toLongLong(&ok);
        // What the customer check left is a code; anything else names no customer.
        f.cliente = ok ? n : -1;
    }
    return f;
}

// ---- Control events -----------------------------------------------------------------

void frmPartitario::chkNominativo_Click()
{
    const bool attivo = chkNominativo->isChecked();
    // Enabled first, since a disabled field cannot take the focus. Unticking keeps the typed code,
    // which Filtro then ignores and a new tick brings back into use.
    txtNominativo->setEnabled(attivo);
    if (attivo)
        txtNominativo->setFocus(Qt::OtherFocusReason);
}
