#include "services/frmStatistiche.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Twip.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "services/StampaStatistiche.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Elenco prestazioni");

// The window's size in twips.
constexpr int Larghezza = 9600;
constexpr int Altezza = 6600;

enum : quint8 {
    DatoDa = 0,
    DatoA,
    DatoOrdinePrestazione,
    DatoOrdineRaggruppamento,
    DatoSelezionePrestazione,
    DatoPrestazione,
    DatoSelezioneRaggruppamento,
    DatoRaggruppamento,
    DatoDettaglio,
    DatoCliente,
    NumeroDati
};

} // namespace

frmStatistiche::frmStatistiche(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmStatistiche"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    auto *scheda = new QGroupBox(this);
    corInput0 = scheda;
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    const auto casella = [this](const char *nome) {
        auto *t = new QLineEdit(corInput0);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };
    txtDa = casella("txtDa");
    txtA = casella("txtA");
    txtPrestazione = casella("txtPrestazione");
    txtRaggruppamento = casella("txtRaggruppamento");
    optPrestazione = new QRadioButton(QStringLiteral("Tipo di Prestazione"), corInput0);
    optPrestazione->setObjectName(QStringLiteral("optPrestazione"));
    optRaggruppamento = new QRadioButton(QStringLiteral("Sigla Raggruppamento"), corInput0);
    optRaggruppamento->setObjectName(QStringLiteral("optRaggruppamento"));
    const auto spunta = [this](const char *nome, const QString &testo) {
        auto *c = new QCheckBox(testo, corInput0);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    chkPrestazione = spunta("chkPrestazione", QStringLiteral("Seleziona singola prestazione"));
    chkRaggruppamento = spunta("chkRaggruppamento", QStringLiteral("Seleziona singolo raggruppamento"));
    chkDettaglio = spunta("chkDettaglio", QStringLiteral("Dettaglio movimenti"));
    chkCliente = spunta("chkCliente", QStringLiteral("Dettaglio movimenti per cliente"));

    g->addWidget(Etichetta(-1, QStringLiteral("Fatture dalla data")), 0, 0);
    g->addWidget(txtDa, 0, 1);
    g->addWidget(Etichetta(-1, QStringLiteral("alla data")), 0, 2);
    g->addWidget(txtA, 0, 3);
    g->addWidget(Etichetta(-1, QStringLiteral("Prospetto statistico per:")), 1, 0, 1, 4);
    g->addWidget(optPrestazione, 2, 0);
    g->addWidget(chkPrestazione, 2, 1);
    g->addWidget(txtPrestazione, 2, 2);
    g->addWidget(Etichetta(1), 2, 3, 1, 2);
    g->addWidget(optRaggruppamento, 3, 0);
    g->addWidget(chkRaggruppamento, 3, 1);
    g->addWidget(txtRaggruppamento, 3, 2);
    g->addWidget(Etichetta(0), 3, 3, 1, 2);
    g->addWidget(Etichetta(-1, QStringLiteral("Tipo di prospetto:")), 4, 0, 1, 4);
    g->addWidget(chkDettaglio, 5, 0, 1, 2);
    g->addWidget(chkCliente, 6, 0, 1, 2);
    g->setColumnStretch(4, 1);
    g->setRowStretch(7, 1);
    etcLabel[0]->hide();
    etcLabel[1]->hide();

    connect(chkCliente, &QCheckBox::toggled, this, &frmStatistiche::chkCliente_Click);
    connect(chkDettaglio, &QCheckBox::toggled, this, &frmStatistiche::chkDettaglio_Click);
    connect(chkPrestazione, &QCheckBox::toggled, this, &frmStatistiche::chkPrestazione_Click);
    connect(chkRaggruppamento, &QCheckBox::toggled, this, &frmStatistiche::chkRaggruppamento_Click);
    connect(optPrestazione, &QRadioButton::toggled, this, &frmStatistiche::opzioni_Click);
    connect(txtPrestazione, &QLineEdit::editingFinished, this, [this] { ValidaCampo(DatoPrestazione); });
    connect(txtRaggruppamento, &QLineEdit::editingFinished, this, [this] { ValidaCampo(DatoRaggruppamento); });

    m_frame = new tqExplorerBar(this, this);
    // The card stays after each print.
    m_frame->ContinuaSuConferma = true;
}

frmStatistiche::~frmStatistiche() = default;

QLabel *frmStatistiche::Etichetta(int indice, const QString &testo)
{
    auto *l = new QLabel(testo, corInput0);
    l->setTextFormat(Qt::PlainText);
    if (indice >= 0) {
        l->setObjectName(QStringLiteral("etcLabel%1").arg(indice));
        etcLabel[indice] = l;
    }
    return l;
}

// ---- Frame events ------------------------------------------------------------------

void frmStatistiche::InizializzaForm(QString &, quint8 &nInput)
{
    nInput = NumeroDati;
}

void frmStatistiche::InizializzaInput(DatiScheda &aDati)
{
    const QString db = mDittaInLinea::ConnessioneAzienda;

    cDato &da = aDati[DatoDa];
    da.ControlloAssociato(txtDa);
    da.Etichetta(QStringLiteral("Data inizio"));
    da.TipoInput(cDato::InputData);
    da.Obbligatorio(true);

    cDato &a = aDati[DatoA];
    a.ControlloAssociato(txtA);
    a.Etichetta(QStringLiteral("Data fine"));
    a.TipoInput(cDato::InputData);

    const struct
    {
        quint8 dato;
        QWidget *controllo;
        const char *etichetta;
    } scelte[] = {{DatoOrdinePrestazione, optPrestazione, "Ordine per prestazione"},
                  {DatoOrdineRaggruppamento, optRaggruppamento, "Ordine per raggruppamento"},
                  {DatoSelezionePrestazione, chkPrestazione, "Seleziona prestazione"},
                  {DatoSelezioneRaggruppamento, chkRaggruppamento, "Seleziona raggruppamento"},
                  {DatoDettaglio, chkDettaglio, "Dettaglio movimenti"},
                  {DatoCliente, chkCliente, "Dettaglio movimenti per cliente"}};
    for (const auto &s : scelte) {
        aDati[s.dato].ControlloAssociato(s.controllo);
        aDati[s.dato].Etichetta(QString::fromUtf8(s.etichetta));
    }

    cDato &prestazione = aDati[DatoPrestazione];
    prestazione.ControlloAssociato(txtPrestazione);
    prestazione.Etichetta(QStringLiteral("Prestazione"));
    prestazione.TipoInput(cDato::InputTesto);
    prestazione.LunghezzaMassima(12);
    prestazione.Maiuscolo(true);
    prestazione.SenzaSpazi(true);
    prestazione.LegaElencoF4([this](QWidget *, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoPrestazioni(txtPrestazione, etcLabel[1]);
    });
    prestazione.Direttiva(DirettiveCampo::VerificaCodice(
        db, QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma='@VALORE'"), etcLabel[1],
        QStringLiteral("Descrizione")));

    cDato &raggruppamento = aDati[DatoRaggruppamento];
    raggruppamento.ControlloAssociato(txtRaggruppamento);
    raggruppamento.Etichetta(QStringLiteral("Raggruppamento"));
    raggruppamento.TipoInput(cDato::InputTesto);
    raggruppamento.SenzaSpazi(true);
    raggruppamento.LunghezzaMassima(6);
    raggruppamento.Maiuscolo(true);
    raggruppamento.LegaElencoF4([this](QWidget *, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoRaggruppamenti(txtRaggruppamento, etcLabel[0]);
    });
    raggruppamento.Direttiva(DirettiveCampo::VerificaCodice(
        db, QStringLiteral("SELECT Descrizione FROM Raggruppamenti WHERE Trim(Codice)='@VALORE'"), etcLabel[0],
        QStringLiteral("Descrizione")));
}

void frmStatistiche::SchedaAzzera(DatiScheda &aDati, QString &)
{
    const QDate oggi = Orologio::Oggi();
    aDati[DatoDa].Valore(QStringLiteral("01/01/") + QString::number(oggi.year()));
    aDati[DatoA].Valore(oggi.toString(QStringLiteral("dd/MM/yyyy")));
    aDati[DatoOrdinePrestazione].Valore(true);
    opzioni_Click();
    txtPrestazione->setEnabled(false);
    txtRaggruppamento->setEnabled(false);
}

void frmStatistiche::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // The card is never a record to save.
    lModificata = false;
}

void frmStatistiche::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    const ParametriStatistiche p = Parametri();
    if (p.dataFine.isValid() && p.dataFine < p.dataInizio) {
        tqSistema::Messaggio(QStringLiteral("Intervallo date errato!"), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        txtDa->setFocus(Qt::OtherFocusReason);
    }
}

void frmStatistiche::SchedaConferma(DatiScheda &, qint32 &, bool &Annulla)
{
    const ParametriStatistiche parametri = Parametri();
    const DettaglioStatistiche dettaglio = Dettaglio();
    try {
        const Statistica statistica = ArchivioStatistiche(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
                                          .Calcola(parametri, dettaglio);
        if (statistica.righe.isEmpty()) {
            tqSistema::Messaggio(QStringLiteral("Nessuna prestazione nel periodo richiesto!"), tqSistema::vbExclamation,
                                 windowTitle());
            return;
        }
        (void)StampaStatistiche(this, parametri, dettaglio, statistica);
    } catch (const std::exception &e) {
        Annulla = true;
        const auto *errore = dynamic_cast<const Errore *>(&e);
        tqSistema::Messaggio(errore ? errore->Descrizione() : QString::fromUtf8(e.what()), tqSistema::vbExclamation,
                             windowTitle());
    }
}

ParametriStatistiche frmStatistiche::Parametri() const
{
    ParametriStatistiche p;
    p.dataInizio = DateItaliane::LeggiData(txtDa->text().trimmed());
    p.dataFine = DateItaliane::LeggiData(txtA->text().trimmed());
    p.perRaggruppamento = optRaggruppamento->isChecked();
    // The box of the other ordering is ignored.
    if (p.perRaggruppamento) {
        if (chkRaggruppamento->isChecked())
            p.selezione = txtRaggruppamento->text().trimmed();
    } else if (chkPrestazione->isChecked()) {
        p.selezione = txtPrestazione->text().trimmed();
    }
    return p;
}

DettaglioStatistiche frmStatistiche::Dettaglio() const
{
    if (chkDettaglio->isChecked())
        return DettaglioStatistiche::Movimenti;
    if (chkCliente->isChecked())
        return DettaglioStatistiche::Clienti;
    return DettaglioStatistiche::Nessuno;
}

// ---- Control events -----------------------------------------------------------------

void frmStatistiche::ValidaCampo(quint8 nDato)
{
    if (m_inValidazione || !m_frame || !m_frame->Inizializzato())
        return;
    QWidget *campo = m_frame->aDati(nDato).ControlloAssociato();
    if (!campo || !campo->isVisible() || !campo->isEnabled())
        return;
    m_inValidazione = true;
    bool cancel = false;
    m_frame->DatiValidate(cancel, nDato);
    m_inValidazione = false;
}

void frmStatistiche::chkCliente_Click()
{
    if (chkCliente->isChecked())
        chkDettaglio->setChecked(false);
}

void frmStatistiche::chkDettaglio_Click()
{
    if (chkDettaglio->isChecked())
        chkCliente->setChecked(false);
}

void frmStatistiche::chkPrestazione_Click()
{
    txtPrestazione->setEnabled(chkPrestazione->isChecked());
    if (chkPrestazione->isChecked())
        txtPrestazione->setFocus(Qt::OtherFocusReason);
}

void frmStatistiche::chkRaggruppamento_Click()
{
    txtRaggruppamento->setEnabled(chkRaggruppamento->isChecked());
    if (chkRaggruppamento->isChecked())
        txtRaggruppamento->setFocus(Qt::OtherFocusReason);
}

void frmStatistiche::opzioni_Click()
{
    const bool perPrestazione = optPrestazione->isChecked();
    chkPrestazione->setEnabled(perPrestazione);
    txtPrestazione->setEnabled(perPrestazione && chkPrestazione->isChecked());
    chkRaggruppamento->setEnabled(!perPrestazione);
    txtRaggruppamento->setEnabled(!perPrestazione && chkRaggruppamento->isChecked());
}
