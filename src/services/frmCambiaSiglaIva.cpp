/*
 * Swaps one VAT code for another in the services, with an explicit consent in between. The caller
 * hands over the old code, SchedaAzzera shows it in a disabled field, and every edit of the new
 * code looks it up and either offers the confirmation box or reports an unknown code. The OK
 * button follows the tick in that box; the frame can enable the button too, so the state is set
 * again after the card is shown. SchedaConferma then has ArchivioSigleIva do the replacement.
 */
#include "services/frmCambiaSiglaIva.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "services/ArchivioSigleIva.h"
#include "services/CampiPrestazioni.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");

// NumeroDati comes last so that it equals the number of fields, which the constructor passes to
// the base class.
enum : quint8 { DatoNuovoCodice = 0, DatoConferma, NumeroDati };

// The new code is a VAT code (CampiPrestazioni) whose description the window
// shows itself as it is typed.
const DefinizioneDato Definizioni[] = {
    {.n = DatoNuovoCodice,
     .controllo = "txtNuovoCodice",
     .etichetta = "Sigla Iva",
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoConferma, .controllo = "chkConferma"},
};

// A label normally leaves its background to the parent; without the auto-fill the colour put in
// the palette would not show.
void colora(QLabel *etichetta, const QColor &colore)
{
    etichetta->setAutoFillBackground(true);
    QPalette p = etichetta->palette();
    p.setColor(QPalette::Window, colore);
    etichetta->setPalette(p);
}

} // namespace

frmCambiaSiglaIva::frmCambiaSiglaIva(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmCambiaSiglaIva"),
                      .didascalia = QStringLiteral("Cambia Sigla Iva Prestazioni"),
                      .larghezza = 8400,
                      .altezza = 4800,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    txtVecchioCodice = new QLineEdit(corInput0);
    txtVecchioCodice->setObjectName(QStringLiteral("txtVecchioCodice"));
    txtVecchioCodice->setEnabled(false);
    txtNuovoCodice = new QLineEdit(corInput0);
    txtNuovoCodice->setObjectName(QStringLiteral("txtNuovoCodice"));
    chkConferma = new QCheckBox(corInput0);
    chkConferma->setObjectName(QStringLiteral("chkConferma"));
    {
        QPalette p = chkConferma->palette();
        p.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
        chkConferma->setPalette(p);
    }
    g->addWidget(Etichetta(corInput0, 0, QStringLiteral("Vecchia Sigla Iva")), 0, 0);
    g->addWidget(txtVecchioCodice, 0, 1);
    g->addWidget(Etichetta(corInput0, 4), 0, 2);
    g->addWidget(Etichetta(corInput0, 1, QStringLiteral("Nuova Sigla Iva")), 1, 0);
    g->addWidget(txtNuovoCodice, 1, 1);
    g->addWidget(Etichetta(corInput0, 2), 1, 2);
    g->addWidget(chkConferma, 2, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    colora(etcLabel[4], DirettiveCampo::ColoreDescrizione());
    // Label 2 describes the new code and label 4 the old one. Label 2 and the confirmation box
    // stay hidden as long as no new code has been entered.
    etcLabel[2]->hide();
    chkConferma->hide();

    // Connected once the fields have their starting state: the handlers use Frame(), and CreaFrame
    // has not run yet.
    connect(txtNuovoCodice, &QLineEdit::textChanged, this, &frmCambiaSiglaIva::txtNuovoCodice_Change);
    connect(chkConferma, &QCheckBox::toggled, this, &frmCambiaSiglaIva::chkConferma_Click);

    CreaFrame();
}

frmCambiaSiglaIva::~frmCambiaSiglaIva() = default;

// Only keeps the two texts. SchedaAzzera writes them to the card, so a call made after the card
// was cleared does not show until it is cleared again.
void frmCambiaSiglaIva::ImpostaSiglaDaCambiare(const QString &cCodice, const QString &cDescrizione)
{
    m_vecchioCodice = cCodice.trimmed();
    m_vecchiaDescrizione = cDescrizione.trimmed();
}

// ---- Frame events ------------------------------------------------------------------

void frmCambiaSiglaIva::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiPrestazioni::ImpostaSiglaIva(aDati[DatoNuovoCodice], etcLabel[2], false);
    aDati[DatoConferma].PulsanteInvio(true);
}

void frmCambiaSiglaIva::SchedaAzzera(DatiScheda &, QString &)
{
    txtVecchioCodice->setText(m_vecchioCodice);
    etcLabel[4]->setText(m_vecchiaDescrizione);
    chkConferma->setChecked(false);
    chkConferma->hide();
    // Set directly, because unticking a box that was not ticked sends no signal and
    // chkConferma_Click would not run.
    Frame()->ButtonOK()->setEnabled(false);
}

void frmCambiaSiglaIva::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing of this card is kept: leaving it never asks.
    lModificata = false;
}

void frmCambiaSiglaIva::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    // OK waits for the confirmation, whatever the frame enabled.
    if (nTipo == tqFrame::Vista::SchedaInput)
        Frame()->ButtonOK()->setEnabled(chkConferma->isChecked());
}

void frmCambiaSiglaIva::SchedaConferma(DatiScheda &aDati, qint32 &, bool &Annulla)
{
    // The tick is tested once more, so the replacement does not depend on the state of the button
    // alone.
    if (!chkConferma->isChecked()) {
        Annulla = true;
        return;
    }
    const QString nuovo = aDati[DatoNuovoCodice].Valore().toString().trimmed();
    // The old code is taken from the disabled field, the same text that the confirmation box
    // quoted. A standard exception cancels the confirmation and is shown with its cause, so the
    // success message is reached only when the replacement returned normally.
    try {
        ArchivioSigleIva(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
            .SostituisciInPrestazioni(txtVecchioCodice->text().trimmed(), nuovo);
    } catch (const std::exception &e) {
        Annulla = true;
        tqSistema::Messaggio(QStringLiteral("Errore durante il cambio Sigla Iva, l'operazione viene annullata!") +
                                 Acapo + Acapo + QLatin1Char('(') + CauseErrori::Eccezione(e) + QLatin1Char(')'),
                             tqSistema::vbCritical, QStringLiteral("ERRORE"));
        return;
    }
    tqSistema::Messaggio(QStringLiteral("Cambio Sigla Iva effettuato con successo!"), tqSistema::vbInformation,
                         windowTitle());
}

void frmCambiaSiglaIva::closeEvent(QCloseEvent *evento)
{
    Frame()->ButtonOK()->setEnabled(true);
    // Calls the handler of QWidget itself, passing over the direct base class.
    QWidget::closeEvent(evento);
}

// ---- Control events -----------------------------------------------------------------

void frmCambiaSiglaIva::txtNuovoCodice_Change()
{
    const QString codice = txtNuovoCodice->text().trimmed();
    std::optional<SiglaIva> sigla;
    // Runs at every change of the text, so a half-typed code is reported as unknown until it
    // matches. An empty text is not looked up. If the lookup does not complete, sigla stays empty
    // and the code counts as not found.
    if (!codice.isEmpty())
        (void)Protetto(this, [&] {
            sigla = ArchivioSigleIva(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Cerca(codice);
        });
    chkConferma->setVisible(sigla.has_value());
    QLabel *descrizione = etcLabel[2];
    if (!sigla) {
        colora(descrizione, DirettiveCampo::ColoreInesistente());
        descrizione->setText(QStringLiteral("** Sigla Iva inesistente **"));
    } else {
        colora(descrizione, DirettiveCampo::ColoreDescrizione());
        descrizione->setText(sigla->descrizione);
        // Written anew for each code found, so that the box always names the pair that OK would
        // act on.
        chkConferma->setText(QStringLiteral("Aggiorna tutti le prestazioni con Sigla Iva '") +
                             txtVecchioCodice->text().trimmed() + QStringLiteral("'\n") +
                             QStringLiteral("con la Nuova Sigla Iva '") + codice + QStringLiteral("'"));
    }
    // A tick given for one code must not carry over to the next one typed. The handler is called
    // by hand because setChecked signals only a real change, and OK has to be disabled in either
    // case.
    chkConferma->setChecked(false);
    chkConferma_Click();
    // With an empty code the "inesistente" text was set above as well; hiding the label keeps it
    // from being seen.
    descrizione->setVisible(!codice.isEmpty());
}

void frmCambiaSiglaIva::chkConferma_Click()
{
    Frame()->ButtonOK()->setEnabled(chkConferma->isChecked());
}
