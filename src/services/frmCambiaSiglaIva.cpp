#include "services/frmCambiaSiglaIva.h"

#include "common/Errore.h"
#include "common/Twip.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/FinestraRecord.h"
#include "framework/tqExplorerBar.h"
#include "services/ArchivioSigleIva.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Cambia Sigla Iva Prestazioni");
const QString Acapo = QStringLiteral("\r\n");

// The window's size in twips.
constexpr int Larghezza = 8400;
constexpr int Altezza = 4800;

enum : quint8 { DatoNuovoCodice = 0, DatoConferma, NumeroDati };

void colora(QLabel *etichetta, const QColor &colore)
{
    etichetta->setAutoFillBackground(true);
    QPalette p = etichetta->palette();
    p.setColor(QPalette::Window, colore);
    etichetta->setPalette(p);
}

} // namespace

frmCambiaSiglaIva::frmCambiaSiglaIva(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmCambiaSiglaIva"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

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
    etcLabel[2]->hide();
    chkConferma->hide();

    connect(txtNuovoCodice, &QLineEdit::textChanged, this, &frmCambiaSiglaIva::txtNuovoCodice_Change);
    connect(txtNuovoCodice, &QLineEdit::editingFinished, this, &frmCambiaSiglaIva::txtNuovoCodice_Validate);
    connect(chkConferma, &QCheckBox::toggled, this, &frmCambiaSiglaIva::chkConferma_Click);

    m_frame = new tqExplorerBar(this, this);
}

frmCambiaSiglaIva::~frmCambiaSiglaIva()
{
    // The controls outlive this part of the window: what they signal while
    // they go (a field left as it is destroyed) must not reach it.
    for (QObject *figlio : findChildren<QObject *>())
        QObject::disconnect(figlio, nullptr, this, nullptr);
}

QLabel *frmCambiaSiglaIva::Etichetta(QWidget *scheda, int indice, const QString &testo)
{
    return etcLabel[indice] = FinestraRecord::Etichetta(scheda, indice, testo);
}

void frmCambiaSiglaIva::ImpostaSiglaDaCambiare(const QString &cCodice, const QString &cDescrizione)
{
    m_vecchioCodice = cCodice.trimmed();
    m_vecchiaDescrizione = cDescrizione.trimmed();
}

// ---- Frame events ------------------------------------------------------------------

void frmCambiaSiglaIva::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase.clear();
    nInput = NumeroDati;
}

void frmCambiaSiglaIva::InizializzaInput(DatiScheda &aDati)
{
    cDato &nuovo = aDati[DatoNuovoCodice];
    nuovo.ControlloAssociato(txtNuovoCodice);
    nuovo.Etichetta(QStringLiteral("Sigla Iva"));
    nuovo.TipoInput(cDato::InputTesto);
    nuovo.LunghezzaMassima(5);
    nuovo.SenzaSpazi(true);
    nuovo.Maiuscolo(true);
    nuovo.Obbligatorio(true);
    nuovo.LegaElencoF4(frmMain::Istanza(), QStringLiteral("ElencoSigleIva"), txtNuovoCodice, etcLabel[2]);

    cDato &conferma = aDati[DatoConferma];
    conferma.ControlloAssociato(chkConferma);
    conferma.PulsanteInvio(true);
}

void frmCambiaSiglaIva::SchedaAzzera(DatiScheda &, QString &)
{
    txtVecchioCodice->setText(m_vecchioCodice);
    etcLabel[4]->setText(m_vecchiaDescrizione);
    chkConferma->setChecked(false);
    chkConferma->hide();
    m_frame->ButtonOK()->setEnabled(false);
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
        m_frame->ButtonOK()->setEnabled(chkConferma->isChecked());
}

void frmCambiaSiglaIva::SchedaConferma(DatiScheda &aDati, qint32 &, bool &Annulla)
{
    if (!chkConferma->isChecked()) {
        Annulla = true;
        return;
    }
    const QString nuovo = aDati[DatoNuovoCodice].Valore().toString().trimmed();
    try {
        ArchivioSigleIva(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
            .SostituisciInPrestazioni(txtVecchioCodice->text().trimmed(), nuovo);
    } catch (const std::exception &e) {
        Annulla = true;
        const auto *errore = dynamic_cast<const Errore *>(&e);
        tqSistema::Messaggio(QStringLiteral("Errore durante il cambio Sigla Iva, l'operazione viene annullata!") +
                                 Acapo + Acapo + QLatin1Char('(') +
                                 (errore ? errore->Descrizione() : QString::fromUtf8(e.what())) + QLatin1Char(')'),
                             tqSistema::vbCritical, QStringLiteral("ERRORE"));
        return;
    }
    tqSistema::Messaggio(QStringLiteral("Cambio Sigla Iva effettuato con successo!"), tqSistema::vbInformation,
                         windowTitle());
}

void frmCambiaSiglaIva::closeEvent(QCloseEvent *evento)
{
    m_frame->ButtonOK()->setEnabled(true);
    QWidget::closeEvent(evento);
}

// ---- Control events -----------------------------------------------------------------

void frmCambiaSiglaIva::txtNuovoCodice_Change()
{
    const QString codice = txtNuovoCodice->text().trimmed();
    std::optional<SiglaIva> sigla;
    try {
        if (!codice.isEmpty())
            sigla = ArchivioSigleIva(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Cerca(codice);
    } catch (const std::exception &e) {
        const auto *errore = dynamic_cast<const Errore *>(&e);
        tqSistema::Messaggio(errore ? errore->Descrizione() : QString::fromUtf8(e.what()), tqSistema::vbExclamation,
                             windowTitle());
    }
    chkConferma->setVisible(sigla.has_value());
    QLabel *descrizione = etcLabel[2];
    if (!sigla) {
        colora(descrizione, DirettiveCampo::ColoreInesistente());
        descrizione->setText(QStringLiteral("** Sigla Iva inesistente **"));
    } else {
        colora(descrizione, DirettiveCampo::ColoreDescrizione());
        descrizione->setText(sigla->descrizione);
        chkConferma->setText(QStringLiteral("Aggiorna tutti le prestazioni con Sigla Iva '") +
                             txtVecchioCodice->text().trimmed() + QStringLiteral("'\n") +
                             QStringLiteral("con la Nuova Sigla Iva '") + codice + QStringLiteral("'"));
    }
    chkConferma->setChecked(false);
    chkConferma_Click();
    descrizione->setVisible(!codice.isEmpty());
}

void frmCambiaSiglaIva::chkConferma_Click()
{
    m_frame->ButtonOK()->setEnabled(chkConferma->isChecked());
}

void frmCambiaSiglaIva::txtNuovoCodice_Validate()
{
    if (!m_frame->Inizializzato() || !txtNuovoCodice->isVisible())
        return;
    bool cancel = false;
    m_frame->DatiValidate(cancel, DatoNuovoCodice);
}
