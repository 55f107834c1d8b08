#include "printing/frmStampaImportiMensili.h"

#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Twip.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "printing/CampiStampa.h"
#include "printing/StampaImportiMensili.h"
#include "shell/frmMain.h"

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

enum : quint8 { DatoSigla = 0, DatoAttive, DatoFineAss, DatoSospesi, DatoManuale, DatoNoZero, NumeroDati };

} // namespace

frmStampaImportiMensili::frmStampaImportiMensili(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmStampaImportiMensili"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);

    auto *etichetta = new QLabel(QStringLiteral("Sigla Prestazione"), corInput0);
    etichetta->setObjectName(QStringLiteral("etcLabel37"));
    etichetta->setTextFormat(Qt::PlainText);
    txtSigla = new QLineEdit(corInput0);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    txtSigla->setAlignment(Qt::AlignCenter);
    // The control that the frame focuses first.
    txtSigla->setProperty("Tag", QStringLiteral("*"));
    etcLabel0 = new QLabel(corInput0);
    etcLabel0->setObjectName(QStringLiteral("etcLabel0"));
    etcLabel0->setTextFormat(Qt::PlainText);
    etcLabel0->setAutoFillBackground(true);
    etcLabel0->setStyleSheet(QStringLiteral("background-color: white;"));

    chkAttive = Spunta("chkAttive", QStringLiteral("Stampa solo Prstazioni Attive (compresi Clienti Sospesi)"));
    chkFineAss = Spunta("chkFineAss", QStringLiteral("Stampa solo Prestazioni con Fine Assistenza"));
    chkSospesi = Spunta("chkSospesi", QStringLiteral("Stampa solo Prestazioni di Clienti Sospesi"));
    chkManuale = Spunta("chkManuale", QStringLiteral("Stampa soloPrestazioni con importi manuali"));
    chkNoZero = Spunta("chkNoZero", QStringLiteral("Includi anche Importi a Zero"));
    // As designed, before the frame empties the card.
    chkAttive->setChecked(true);
    chkFineAss->setEnabled(false);
    chkSospesi->setEnabled(false);

    g->addWidget(etichetta, 0, 0, 1, 2);
    g->addWidget(txtSigla, 1, 0);
    g->addWidget(etcLabel0, 1, 1, 1, 2);
    g->addWidget(chkAttive, 2, 0, 1, 3);
    g->addWidget(chkFineAss, 3, 0, 1, 3);
    g->addWidget(chkSospesi, 4, 0, 1, 3);
    g->addWidget(chkManuale, 5, 0, 1, 3);
    g->setRowMinimumHeight(6, 12);
    g->addWidget(chkNoZero, 7, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(8, 1);

    connect(chkAttive, &QCheckBox::toggled, this, &frmStampaImportiMensili::chkAttive_Click);
    connect(txtSigla, &QLineEdit::editingFinished, this, &frmStampaImportiMensili::txtSigla_Validate);

    m_frame = new tqExplorerBar(this, this);
    // The card stays after each print.
    m_frame->ContinuaSuConferma = true;
}

frmStampaImportiMensili::~frmStampaImportiMensili() = default;

QCheckBox *frmStampaImportiMensili::Spunta(const char *nome, const QString &testo)
{
    auto *c = new QCheckBox(testo, corInput0);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// ---- Frame events ------------------------------------------------------------------

void frmStampaImportiMensili::InizializzaForm(QString &, quint8 &nInput)
{
    nInput = NumeroDati;
}

void frmStampaImportiMensili::InizializzaInput(DatiScheda &aDati)
{
    CampiStampa::ImpostaSiglaProgramma(aDati[DatoSigla], txtSigla, etcLabel0);

    aDati[DatoAttive].ControlloAssociato(chkAttive);
    aDati[DatoFineAss].ControlloAssociato(chkFineAss);
    aDati[DatoSospesi].ControlloAssociato(chkSospesi);
    aDati[DatoManuale].ControlloAssociato(chkManuale);
    aDati[DatoNoZero].ControlloAssociato(chkNoZero);
}

void frmStampaImportiMensili::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void frmStampaImportiMensili::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    const FiltroImportiMensili filtro = Filtro();
    const QDate oggi = Orologio::Oggi();
    try {
        const QList<AbbonamentoMensile> abbonamenti =
            SelezioneImportiMensili(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Leggi(filtro, oggi);
        if (abbonamenti.isEmpty()) {
            tqSistema::Messaggio(QStringLiteral("Nessun record da stampare!"), tqSistema::vbExclamation, windowTitle());
            return;
        }
        (void)StampaImportiMensili(this, filtro, oggi, abbonamenti);
    } catch (const std::exception &e) {
        Annulla = true;
        const auto *errore = dynamic_cast<const Errore *>(&e);
        tqSistema::Messaggio(errore ? errore->Descrizione() : QString::fromUtf8(e.what()), tqSistema::vbExclamation,
                             windowTitle());
    }
}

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

void frmStampaImportiMensili::txtSigla_Validate()
{
    if (m_inValidazione || !m_frame || !m_frame->Inizializzato() || !txtSigla->isVisible())
        return;
    m_inValidazione = true;
    bool cancel = false;
    m_frame->DatiValidate(cancel, DatoSigla);
    m_inValidazione = false;
}

void frmStampaImportiMensili::chkAttive_Click()
{
    // The end-of-assistance and suspended restrictions only without the active one.
    const bool attive = chkAttive->isChecked();
    if (attive) {
        chkFineAss->setChecked(false);
        chkSospesi->setChecked(false);
    }
    chkFineAss->setEnabled(!attive);
    chkSospesi->setEnabled(!attive);
}
