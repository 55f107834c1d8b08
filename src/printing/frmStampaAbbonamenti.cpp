#include "printing/frmStampaAbbonamenti.h"

#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Twip.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "printing/CampiStampa.h"
#include "printing/StampaAbbonamenti.h"
#include "shell/frmMain.h"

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

enum : quint8 { DatoSigla = 0, DatoFineAss, DatoAttivo, DatoGruppo, NumeroDati };

} // namespace

frmStampaAbbonamenti::frmStampaAbbonamenti(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmStampaAbbonamenti"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    auto *scheda = new QGroupBox(this);
    corInput0 = scheda;
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);

    auto *etichetta = new QLabel(QStringLiteral("Sigla"), corInput0);
    etichetta->setObjectName(QStringLiteral("etcLabel37"));
    txtSigla = new QLineEdit(corInput0);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    txtSigla->setAlignment(Qt::AlignCenter);
    // The control the frame focuses first.
    txtSigla->setProperty("Tag", QStringLiteral("*"));
    etcLabel0 = new QLabel(corInput0);
    etcLabel0->setObjectName(QStringLiteral("etcLabel0"));
    etcLabel0->setTextFormat(Qt::PlainText);
    etcLabel0->setAutoFillBackground(true);
    const auto spunta = [this](const char *nome, const QString &testo) {
        auto *c = new QCheckBox(testo, corInput0);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    chkGruppo = spunta("chkGruppo", QStringLiteral("Inserisci tutti i programmi del Raggruppamento"));
    chkAttivo = spunta("chkAttivo", QStringLiteral("Solo Abbonamenti Attivi"));
    chkFineAss = spunta("chkFineAss", QStringLiteral("Solo Abbonamenti Fuori Assistenza"));

    g->addWidget(etichetta, 0, 0);
    g->addWidget(txtSigla, 0, 1);
    g->addWidget(etcLabel0, 0, 2, 1, 2);
    g->addWidget(chkGruppo, 1, 1, 1, 3);
    g->setRowMinimumHeight(2, 12);
    g->addWidget(chkAttivo, 3, 0, 1, 3);
    g->addWidget(chkFineAss, 4, 0, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(5, 1);

    connect(chkAttivo, &QCheckBox::toggled, this, &frmStampaAbbonamenti::chkAttivo_Click);
    connect(chkFineAss, &QCheckBox::toggled, this, &frmStampaAbbonamenti::chkFineAss_Click);
    connect(txtSigla, &QLineEdit::editingFinished, this, &frmStampaAbbonamenti::txtSigla_Validate);

    m_frame = new tqExplorerBar(this, this);
}

frmStampaAbbonamenti::~frmStampaAbbonamenti()
{
    // The box loses the focus while the window goes: no check then.
    txtSigla->disconnect(this);
}

// ---- Frame events ------------------------------------------------------------------

void frmStampaAbbonamenti::InizializzaForm(QString &, quint8 &nInput)
{
    nInput = NumeroDati;
}

void frmStampaAbbonamenti::InizializzaInput(DatiScheda &aDati)
{
    CampiStampa::ImpostaSiglaProgramma(aDati[DatoSigla], txtSigla, etcLabel0);

    aDati[DatoFineAss].ControlloAssociato(chkFineAss);
    aDati[DatoAttivo].ControlloAssociato(chkAttivo);
    aDati[DatoGruppo].ControlloAssociato(chkGruppo);
}

void frmStampaAbbonamenti::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void frmStampaAbbonamenti::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    const FiltroAbbonamenti filtro = Filtro();
    QList<AbbonamentoElenco> elenco;
    try {
        elenco = SelezioneAbbonamenti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Seleziona(filtro);
    } catch (const std::exception &e) {
        // Nothing is printed from a selection that could not be read whole.
        Annulla = true;
        const auto *errore = dynamic_cast<const Errore *>(&e);
        tqSistema::Messaggio(QStringLiteral("Impossibile leggere gli abbonamenti da stampare.\r\n") +
                                 (errore ? errore->Descrizione() : QString::fromUtf8(e.what())),
                             tqSistema::vbExclamation, windowTitle());
        return;
    }
    if (elenco.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun record da stampare!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    (void)StampaAbbonamenti::Stampa(this, filtro, elenco);
}

FiltroAbbonamenti frmStampaAbbonamenti::Filtro() const
{
    FiltroAbbonamenti f;
    f.sigla = txtSigla->text().trimmed();
    f.raggruppamento = chkGruppo->isChecked();
    f.soloAttivi = chkAttivo->isChecked();
    f.soloFuoriAssistenza = chkFineAss->isChecked();
    f.oggi = Orologio::Oggi();
    return f;
}

// ---- Control events -----------------------------------------------------------------

void frmStampaAbbonamenti::txtSigla_Validate()
{
    if (m_inValidazione || !m_frame || !m_frame->Inizializzato())
        return;
    if (!txtSigla->isVisible() || !txtSigla->isEnabled())
        return;
    m_inValidazione = true;
    bool cancel = false;
    m_frame->DatiValidate(cancel, DatoSigla);
    m_inValidazione = false;
}

void frmStampaAbbonamenti::chkAttivo_Click()
{
    // The two restrictions exclude each other.
    chkFineAss->setEnabled(!chkAttivo->isChecked());
}

void frmStampaAbbonamenti::chkFineAss_Click()
{
    chkAttivo->setEnabled(!chkFineAss->isChecked());
}
