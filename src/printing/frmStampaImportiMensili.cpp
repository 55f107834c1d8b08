/*
 * Builds a one-card print window, turns its code field and five check boxes into a filter, reads
 * the matching subscriptions and hands them to the printing function. The constructor creates the
 * controls first and the frame last, because the data definitions refer to the controls by object
 * name. From then on the work runs through the overrides: the set-up of the data, the modified
 * test and the confirmation. The controls themselves hold the choices between runs, and Filtro
 * copies them when a print is confirmed.
 */
#include "printing/frmStampaImportiMensili.h"

#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "printing/CampiStampa.h"
#include "printing/StampaImportiMensili.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Stampa Importi Mensili");

// The window's size in twips.
constexpr int Larghezza = 10740;
constexpr int Altezza = 5385;

// The values index aDati and are the n of the entries in Definizioni. A new datum goes before
// NumeroDati, so that the count passed to the base window grows with it: six now, for 0 to 5.
enum : quint8 { DatoSigla = 0, DatoAttive, DatoFineAss, DatoSospesi, DatoManuale, DatoNoZero, NumeroDati };

// The service is checked when it is left; the rest of its set-up is the
// programme field's (CampiStampa).
const DefinizioneDato Definizioni[] = {
    {.n = DatoSigla, .controllo = "txtSigla", .controllaAllUscita = true},
    {.n = DatoAttive, .controllo = "chkAttive"},
    {.n = DatoFineAss, .controllo = "chkFineAss"},
    {.n = DatoSospesi, .controllo = "chkSospesi"},
    {.n = DatoManuale, .controllo = "chkManuale"},
    {.n = DatoNoZero, .controllo = "chkNoZero"},
};

} // namespace

frmStampaImportiMensili::frmStampaImportiMensili(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmStampaImportiMensili"),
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

    txtSigla = new QLineEdit(corInput0);
    // This name and those given through Spunta must match the controllo strings in Definizioni.
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    txtSigla->setAlignment(Qt::AlignCenter);
    // The control that the frame focuses first.
    txtSigla->setProperty("Tag", QStringLiteral("*"));
    QLabel *descrizione = Etichetta(corInput0, 0);
    descrizione->setAutoFillBackground(true);
    descrizione->setStyleSheet(QStringLiteral("background-color: white;"));

    chkAttive = Spunta("chkAttive", QStringLiteral("Stampa solo Prstazioni Attive (compresi Clienti Sospesi)"));
    chkFineAss = Spunta("chkFineAss", QStringLiteral("Stampa solo Prestazioni con Fine Assistenza"));
    chkSospesi = Spunta("chkSospesi", QStringLiteral("Stampa solo Prestazioni di Clienti Sospesi"));
    chkManuale = Spunta("chkManuale", QStringLiteral("Stampa soloPrestazioni con importi manuali"));
    chkNoZero = Spunta("chkNoZero", QStringLiteral("Includi anche Importi a Zero"));
    // As designed, before the frame empties the card.
    chkAttive->setChecked(true);
    // Set by hand because chkAttive_Click is not connected yet: ticking the box above does not run
    // it.
    chkFineAss->setEnabled(false);
    chkSospesi->setEnabled(false);

    g->addWidget(Etichetta(corInput0, 37, QStringLiteral("Sigla Prestazione")), 0, 0, 1, 2);
    g->addWidget(txtSigla, 1, 0);
    g->addWidget(descrizione, 1, 1, 1, 2);
    g->addWidget(chkAttive, 2, 0, 1, 3);
    g->addWidget(chkFineAss, 3, 0, 1, 3);
    g->addWidget(chkSospesi, 4, 0, 1, 3);
    g->addWidget(chkManuale, 5, 0, 1, 3);
    // Row 6 holds no control; its height sets the zero-amounts box apart from the four
    // restrictions above it.
    g->setRowMinimumHeight(6, 12);
    g->addWidget(chkNoZero, 7, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(8, 1);

    // toggled also fires when code changes the box, not just on a click, so the two dependent
    // boxes follow when the card is emptied as well. It has to be connected before CreaFrame for
    // that.
    connect(chkAttive, &QCheckBox::toggled, this, &frmStampaImportiMensili::chkAttive_Click);

    CreaFrame();
    // The card stays after each print.
    Frame()->ContinuaSuConferma = true;
}

frmStampaImportiMensili::~frmStampaImportiMensili() = default;

QCheckBox *frmStampaImportiMensili::Spunta(const char *nome, const QString &testo)
{
    auto *c = new QCheckBox(testo, corInput0);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// ---- Frame events ------------------------------------------------------------------

void frmStampaImportiMensili::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiStampa::ImpostaSiglaProgramma(aDati[DatoSigla], txtSigla, etcLabel[0]);
}

void frmStampaImportiMensili::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void frmStampaImportiMensili::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    // The filter and the date are taken once and used for both the selection and the print, so the
    // two agree even if the day changes in between.
    const FiltroImportiMensili filtro = Filtro();
    const QDate oggi = Orologio::Oggi();
    const QList<AbbonamentoMensile> abbonamenti =
        SelezioneImportiMensili(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Leggi(filtro, oggi);
    // An empty selection ends the run with a message before the printing function is reached; the
    // cancel argument is left as it came.
    if (abbonamenti.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun record da stampare!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    (void)StampaImportiMensili(this, filtro, oggi, abbonamenti);
}

// Reads the boxes whether they are enabled or not, and so relies on chkAttive_Click having cleared
// the disabled ones. A code of blanks alone becomes an empty string.
FiltroImportiMensili frmStampaImportiMensili::Filtro() const
{
    FiltroImportiMensili f;
    f.sigla = txtSigla->text().trimmed();
    f.attive = chkAttive->isChecked();
    f.fineAssistenza = chkFineAss->isChecked();
    f.sospesi = chkSospesi->isChecked();
    f.manuali = chkManuale->isChecked();
    f.conZero = chkNoZero->isChecked();
    return f;
}

// ---- Control events -----------------------------------------------------------------

void frmStampaImportiMensili::chkAttive_Click()
{
    // The end-of-assistance and suspended restrictions only without the active one.
    const bool attive = chkAttive->isChecked();
    // Disabling a box does not untick it, and Filtro would still read it as chosen. Example: with
    // chkSospesi ticked, ticking chkAttive clears and disables it; unticking chkAttive enables it
    // again but does not bring the tick back.
    if (attive) {
        chkFineAss->setChecked(false);
        chkSospesi->setChecked(false);
    }
    chkFineAss->setEnabled(!attive);
    chkSospesi->setEnabled(!attive);
}
