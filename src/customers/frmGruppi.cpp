#include "customers/frmGruppi.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/CampiClienti.h"
#include "customers/StampaElencoGruppi.h"
#include "database/mDittaInLinea.h"
#include "framework/ColonneRighe.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/FinestraRecord.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Organizzazione clienti");

// The window's size in twips.
constexpr int Larghezza = 10800;
constexpr int Altezza = 7200;

// Descriptors.
enum : quint8 { DatoSigla = 0, DatoDescrizione, DatoNote, DatoNominativo, DatoSelezione, DatoGruppo, NumeroDati };

// Where the fields stand: the group's card, the inner card of a member, the print card.
enum Posto : int { SchedaGruppo = 0, SchedaNominativo = 11, StampaGruppi = 20 };

// The labels the window writes.
enum EtichettaGruppi : int {
    EtcConfermaSpostamento = 2, // "Premere Ok per modificare l'associazione"
    EtcSiglaAttuale = 4,        // the code of the group the customer is in
    EtcDescrizioneAttuale = 5,  // that group's description
    EtcNominativo = 6,          // the customer's name
    EtcAvvertenza = 8,          // the customer is in a group already
    EtcGruppo = 9,              // the printed group's description
};
// The warning that the customer typed is in another group.
constexpr int EtichetteAvviso[] = {EtcSiglaAttuale, EtcDescrizioneAttuale, EtcAvvertenza, EtcConfermaSpostamento};

// Room under the member grid for the frame's button strip, in twips.
constexpr int SpazioPulsanti = 600;

using C = DefinizioneDato::Controllo;

// The fields: leaving the code, the member's code or the printed group runs
// its check, as Enter does.
const DefinizioneDato Definizioni[] = {
    {.n = DatoSigla,
     .controllo = "txtSigla",
     .etichetta = "Codice",
     .lunghezza = 8,
     .obbligatorio = true,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .testo = "Codice",
     .scheda = SchedaGruppo},
    {.n = DatoDescrizione,
     .controllo = "txtDescrizione",
     .etichetta = "Descrizione",
     .lunghezza = 60,
     .obbligatorio = true,
     .testo = "Descrizione",
     .scheda = SchedaGruppo,
     .colonne = 2},
    {.n = DatoNote,
     .controllo = "txtNote",
     .etichetta = "Annotazioni",
     .tipo = C::Memo,
     .testo = "Annotazioni",
     .scheda = SchedaGruppo},
    {.n = DatoNominativo,
     .controllo = "txtCodNominativo",
     .etichetta = "Nominativo",
     .lunghezza = 16,
     .controllaAllUscita = true,
     .testo = "Nominativo",
     .scheda = SchedaNominativo},
    {.n = DatoSelezione,
     .controllo = "chkGruppo",
     .tipo = C::Casella,
     .didascalia = "Seleziona gruppo",
     .scheda = StampaGruppi,
     .daColonna = 0},
    {.n = DatoGruppo,
     .controllo = "txtGruppo",
     .etichetta = "Gruppo",
     .controllaAllUscita = true,
     .scheda = StampaGruppi,
     .daColonna = 0},
};

// The labels beside the fields: the member's name, the printed group's description.
const FinestraRecord::EtichettaCampo EtichetteCampi[] = {
    {.indice = EtcNominativo, .campo = DatoNominativo, .colonne = 2},
    {.indice = EtcGruppo, .campo = DatoGruppo},
};

// The member grid: code, name, VAT number of each member (widths in pixels:
// 1200 and 2000 twips at the usual scale; the name takes the rest).
const std::vector<ColonnaRiga<NominativoGruppo>> ColonneNominativi = {
    {.chiave = "Codice",
     .intestazione = "Codice",
     .larghezza = 80,
     .formato = GrigliaRighe::Destra,
     .testo = [](const NominativoGruppo &n) { return QString::number(n.codice); }},
    {.chiave = "RagioneSociale",
     .intestazione = "Ragione sociale",
     .testo = [](const NominativoGruppo &n) { return n.ragioneSociale; }},
    {.chiave = "PartitaIva",
     .intestazione = "Partita Iva",
     .larghezza = 134,
     .testo = [](const NominativoGruppo &n) { return n.partitaIva; }},
};
// The column that takes the width the others leave (0-based, as the grid's header counts).
constexpr int ColonnaRagioneSociale = 1;

} // namespace

frmGruppi::frmGruppi(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmGruppi"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    CostruisciSchedaGruppo();
    CostruisciSchedaNominativi();
    CostruisciStampa();
    CreaFrame();
}

void frmGruppi::CostruisciSchedaGruppo()
{
    // Input card 0: the group.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    PostiCampi posti{
        {SchedaGruppo, {.contenitore = corInput0, .griglia = g0, .colonne = 3, .didascaliaMemoInAlto = true}}};
    CostruisciCampi(Definizioni, posti);
    txtSigla = ControlloDato<QLineEdit>(DatoSigla);
    g0->setColumnStretch(2, 1);
    g0->setRowStretch(RigaCampo(DatoNote), 1);
}

void frmGruppi::CostruisciSchedaNominativi()
{
    // Input card 1: the members, with the inner card over the grid.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new GrigliaRighe(corInput1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    ColonneRighe::Imposta(*grdInput1, ColonneNominativi);
    grdInput1->horizontalHeader()->setSectionResizeMode(ColonnaRagioneSociale, QHeaderView::Stretch);

    auto *scheda = new QFrame(corInput1);
    scheda->setFrameShape(QFrame::StyledPanel);
    corScheda1 = scheda;
    corScheda1->setObjectName(QStringLiteral("corScheda1"));
    corScheda1->setAutoFillBackground(true);
    auto *gs = new QGridLayout(corScheda1);
    PostiCampi posti{{SchedaNominativo, {.contenitore = corScheda1, .griglia = gs}}};
    CostruisciCampi(Definizioni, posti, EtichetteCampi, [this, gs](quint8 campo, PostoCampi &posto) {
        if (campo != DatoNominativo)
            return;
        // Under the member's code, the group it is in already.
        gs->addWidget(
            Etichetta(corScheda1, EtcAvvertenza,
                      QStringLiteral("Avvertenza! Il nominativo selezionato è attualmente associato al gruppo")),
            posto.riga++, 0, 1, 4);
        gs->addWidget(Etichetta(corScheda1, EtcSiglaAttuale), posto.riga, 1);
        gs->addWidget(Etichetta(corScheda1, EtcDescrizioneAttuale, QStringLiteral("Descrizione")), posto.riga++, 2, 1,
                      2);
        gs->addWidget(
            Etichetta(corScheda1, EtcConfermaSpostamento, QStringLiteral("Premere Ok per modificare l'associazione")),
            posto.riga++, 0, 1, 4);
        gs->setRowStretch(posto.riga, 1);
    });
    txtCodNominativo = ControlloDato<QLineEdit>(DatoNominativo);
    txtCodNominativo->installEventFilter(this);
    gs->setColumnStretch(3, 1);
    corScheda1->hide();
    g1->addWidget(grdInput1, 0, 0);
    g1->addWidget(corScheda1, 0, 0);
    g1->setRowMinimumHeight(1, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g1->setRowStretch(0, 1);
    NascondiAvviso();
    etcLabel[EtcNominativo]->hide();
}

void frmGruppi::CostruisciStampa()
{
    // Print card 0: every group, or the one chosen.
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));
    auto *gp = new QGridLayout(corStampa0);
    PostiCampi posti{{StampaGruppi, {.contenitore = corStampa0, .griglia = gp, .colonne = 2}}};
    CostruisciCampi(Definizioni, posti, EtichetteCampi);
    chkGruppo = ControlloDato<QCheckBox>(DatoSelezione);
    txtGruppo = ControlloDato<QLineEdit>(DatoGruppo);
    gp->setColumnStretch(1, 1);
    gp->setRowStretch(posti[StampaGruppi].riga, 1);
    connect(chkGruppo, &QCheckBox::toggled, this, &frmGruppi::chkGruppo_Click);
    chkGruppo_Click();
}

frmGruppi::~frmGruppi() = default;

ArchivioGruppi frmGruppi::Archivio() const
{
    return ArchivioGruppi(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmGruppi::InizializzaInput(DatiScheda &aDati)
{
    const QString db = mDittaInLinea::ConnessioneAzienda;
    ApplicaDefinizioni(aDati, this, Definizioni);

    aDati[DatoSigla].Direttiva(DirettiveCampo::CodiceEsistente(db, ArchivioGruppi::QueryCodiceEsistente));

    // The customer chosen from the list is checked against its group at once.
    aDati[DatoNominativo].LegaElencoF4([this](QWidget *, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoClienti(txtCodNominativo, etcLabel[EtcNominativo]);
        if (tqGestioneStringhe::SoloCifre(txtCodNominativo->text().trimmed()))
            (void)Protetto(this, [this] { AvvisoNominativo(); });
    });
    aDati[DatoNominativo].Direttiva(DirettiveCampo::VerificaRubrica(db, etcLabel[EtcNominativo]));

    CampiClienti::ImpostaGruppo(aDati[DatoGruppo], etcLabel[EtcGruppo], CampiClienti::ElencoGruppi::GruppiF4);
}

void frmGruppi::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    // Opened as a lookup over another window, the window does not print.
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("Stampa") &&
        RegistroFinestreCaricate::Conteggio() > 2) {
        tqSistema::Messaggio(QStringLiteral("NON è possibile eseguire la stampa in fase di Ricerca Gruppi (F4)."),
                             tqSistema::vbInformation, windowTitle());
        AnnullaComando = true;
    }
}

void frmGruppi::SchedaAzzera(DatiScheda &, QString &)
{
    txtSigla->setEnabled(true);
    m_letto = Gruppo();
    CaricaNominativi();
}

void frmGruppi::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    txtSigla->setEnabled(false);
    aDati[DatoNominativo].Valore(QString());
    // A group that cannot be read shows an empty card, not the one before.
    m_letto = Gruppo();
    CaricaNominativi();
    m_letto = Archivio().Leggi(IDRecord).value_or(Gruppo());
    aDati[DatoSigla].Valore(m_letto.sigla);
    aDati[DatoDescrizione].Valore(m_letto.descrizione);
    aDati[DatoNote].Valore(m_letto.note);
    CaricaNominativi();
}

void frmGruppi::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &)
{
    Gruppo gruppo;
    gruppo.id = IDRecord;
    gruppo.sigla = aDati[DatoSigla].Valore().toString();
    gruppo.descrizione = aDati[DatoDescrizione].Valore().toString();
    gruppo.note = aDati[DatoNote].Valore().toString();
    // A refusal keeps the card open with what was typed (a code another PC
    // stored meanwhile: the frame asks as the code's check does).
    IDRecord = Archivio().Salva(gruppo, m_letto);
    gruppo.id = IDRecord;
    m_letto = gruppo;
    txtSigla->setEnabled(false);
}

void frmGruppi::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    EliminaConDomanda(
        QStringLiteral("Confermi l'eliminazione del gruppo"),
        [this] {
            return Archivio().HaNominativi(TestoElenco(Frame(), 0)) ? ArchivioGruppi::MessaggioNominativiAssociati
                                                                    : QString();
        },
        [this, IDRecord] { Archivio().Elimina(IDRecord); }, Annulla);
}

void frmGruppi::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    // The members card needs a saved group.
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 1 && txtSigla->isEnabled()) {
        tqSistema::Messaggio(QStringLiteral("Operazione non consentita in questo contesto!"), tqSistema::vbExclamation,
                             QStringLiteral("Avvertimento"));
        Frame()->SchedaInput(0);
    }
}

void frmGruppi::SchedaValidate(DatiScheda &aDati, bool &, quint8 nControllo)
{
    if (nControllo == DatoNominativo && !aDati[DatoNominativo].Valore().toString().trimmed().isEmpty())
        AvvisoNominativo();
}

void frmGruppi::Stampa(quint8)
{
    const QString gruppo = chkGruppo->isChecked() ? txtGruppo->text().trimmed() : QString();
    const QList<RigaElencoGruppi> righe = Archivio().RigheStampa(gruppo);
    if (righe.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun gruppo da stampare!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    (void)StampaElencoGruppi(this, windowTitle(), righe);
}

void frmGruppi::SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32, bool &)
{
    if (nScheda != 1)
        return;
    aDati[DatoNominativo].Valore(QString());
    etcLabel[EtcNominativo]->hide();
    NascondiAvviso();
}

void frmGruppi::SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32, bool &Annulla)
{
    if (nScheda != 1)
        return;
    QString testo = aDati[DatoNominativo].Valore().toString().trimmed();
    if (testo.isEmpty())
        return;
    // Leaving the field has just refused this code, and said so: the card stays open.
    if (Frame()->RifiutoDetto(DatoNominativo)) {
        Annulla = true;
        return;
    }
    // A VAT number or a name typed is first turned into the customer's code.
    if (!tqGestioneStringhe::SoloCifre(testo)) {
        bool cancel = false;
        Frame()->DatiValidate(cancel, DatoNominativo);
        if (cancel) {
            Annulla = true;
            return;
        }
        testo = aDati[DatoNominativo].Valore().toString().trimmed();
    }
    bool numero = false;
    const qint64 codice = testo.toLongLong(&numero);
    try {
        if (!numero)
            throw Errore(ArchivioGruppi::NominativoInesistente, ArchivioGruppi::MessaggioNominativoInesistente);
        Archivio().AggiungiNominativo(m_letto.sigla, codice);
    } catch (const Errore &e) {
        // Whatever happened, the grid shows the members as they are now.
        Annulla = true;
        if (e.Numero() != ArchivioGruppi::NominativoInesistente)
            Segnala(e);
        else if (bool cancel = true; Frame()->DatiValidate(cancel, DatoNominativo), !cancel)
            Segnala(e); // else the field's own check has told the user
    }
    CaricaNominativi(numero ? codice : 0);
}

void frmGruppi::SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &)
{
    if (nScheda != 1)
        return;
    const int riga = grdInput1->RigaCorrente();
    if (riga < 1 || size_t(riga) > m_nominativi.size())
        return;
    const NominativoGruppo nominativo = m_nominativi[size_t(riga - 1)];
    const qint64 successivo = size_t(riga) < m_nominativi.size() ? m_nominativi[size_t(riga)].codice : 0;
    if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione del nominativo"),
                                              QString::number(nominativo.codice), nominativo.ragioneSociale, this))
        return;
    Archivio().TogliNominativo(m_letto.sigla, nominativo.codice);
    CaricaNominativi(successivo, successivo == 0);
}

// ---- Control events -----------------------------------------------------------------

bool frmGruppi::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Enter in the member code: the warning goes until the code is checked
    // again (editingFinished follows).
    if (oggetto == txtCodNominativo && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter)
            NascondiAvviso();
    }
    return QWidget::eventFilter(oggetto, evento);
}

void frmGruppi::chkGruppo_Click()
{
    const bool scelto = chkGruppo->isChecked();
    txtGruppo->setEnabled(scelto);
    etcLabel[EtcGruppo]->setEnabled(scelto);
    if (scelto)
        txtGruppo->setFocus(Qt::OtherFocusReason);
}

// ---- Members ---------------------------------------------------------------------

void frmGruppi::NascondiAvviso()
{
    for (int i : EtichetteAvviso)
        etcLabel[i]->hide();
}

void frmGruppi::AvvisoNominativo()
{
    bool numero = false;
    const qint64 codice = txtCodNominativo->text().trimmed().toLongLong(&numero);
    NascondiAvviso();
    const std::optional<GruppoDelNominativo> attuale =
        numero ? Archivio().GruppoNominativo(codice) : std::optional<GruppoDelNominativo>();
    const bool associato = attuale && !attuale->sigla.isEmpty();
    if (associato) {
        etcLabel[EtcSiglaAttuale]->setText(attuale->sigla);
        etcLabel[EtcDescrizioneAttuale]->setText(attuale->descrizione);
    }
    for (int i : EtichetteAvviso)
        etcLabel[i]->setVisible(associato);
}

void frmGruppi::CaricaNominativi(qint64 codiceCorrente, bool ultima)
{
    const QList<NominativoGruppo> nominativi =
        m_letto.sigla.isEmpty() ? QList<NominativoGruppo>() : Archivio().Nominativi(m_letto.sigla);
    m_nominativi.assign(nominativi.cbegin(), nominativi.cend());
    int corrente = 0;
    for (size_t i = 0; i < m_nominativi.size() && codiceCorrente != 0; ++i)
        if (m_nominativi[i].codice == codiceCorrente)
            corrente = int(i) + 1;
    if (corrente == 0 && ultima)
        corrente = int(m_nominativi.size());
    ColonneRighe::Mostra(*grdInput1, ColonneNominativi, m_nominativi, false);
    grdInput1->RigaCorrente(corrente);
}
