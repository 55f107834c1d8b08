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
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Organizzazione clienti");

// The window's size in twips.
constexpr int Larghezza = 10800;
constexpr int Altezza = 7200;

// Descriptors.
enum : quint8 { DatoSigla = 0, DatoDescrizione, DatoNote, DatoNominativo, DatoSelezione, DatoGruppo, NumeroDati };

// Room under the member grid for the frame's button strip, in twips.
constexpr int SpazioPulsanti = 600;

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
     .controllaAllUscita = true},
    {.n = DatoDescrizione,
     .controllo = "txtDescrizione",
     .etichetta = "Descrizione",
     .lunghezza = 60,
     .obbligatorio = true},
    {.n = DatoNote, .controllo = "txtNote", .etichetta = "Annotazioni"},
    {.n = DatoNominativo,
     .controllo = "txtCodNominativo",
     .etichetta = "Nominativo",
     .lunghezza = 16,
     .controllaAllUscita = true},
    {.n = DatoSelezione, .controllo = "chkGruppo"},
    {.n = DatoGruppo, .controllo = "txtGruppo", .etichetta = "Gruppo", .controllaAllUscita = true},
};

} // namespace

frmGruppi::frmGruppi(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmGruppi"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Input card 0: the group.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    txtSigla = new QLineEdit(corInput0);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    txtDescrizione = new QLineEdit(corInput0);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtNote = new QPlainTextEdit(corInput0);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setTabChangesFocus(true);
    g0->addWidget(Etichetta(corInput0, 0, QStringLiteral("Codice")), 0, 0);
    g0->addWidget(txtSigla, 0, 1);
    g0->addWidget(Etichetta(corInput0, 1, QStringLiteral("Descrizione")), 1, 0);
    g0->addWidget(txtDescrizione, 1, 1, 1, 2);
    g0->addWidget(Etichetta(corInput0, 3, QStringLiteral("Annotazioni")), 2, 0, Qt::AlignTop);
    g0->addWidget(txtNote, 2, 1, 1, 2);
    g0->setColumnStretch(2, 1);
    g0->setRowStretch(2, 1);

    // Input card 1: the members, with the inner card over the grid.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new QTableView(corInput1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    m_nominativi = new QStandardItemModel(0, 3, this);
    m_nominativi->setHorizontalHeaderLabels(
        {QStringLiteral("Codice"), QStringLiteral("Ragione sociale"), QStringLiteral("Partita Iva")});
    grdInput1->setModel(m_nominativi);
    grdInput1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInput1->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInput1->setSelectionMode(QAbstractItemView::SingleSelection);
    grdInput1->verticalHeader()->hide();
    grdInput1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdInput1->setColumnWidth(0, Twip::Pixel(this, 1200, 0).width());
    grdInput1->setColumnWidth(2, Twip::Pixel(this, 2000, 0).width());

    auto *scheda = new QFrame(corInput1);
    scheda->setFrameShape(QFrame::StyledPanel);
    corScheda1 = scheda;
    corScheda1->setObjectName(QStringLiteral("corScheda1"));
    corScheda1->setAutoFillBackground(true);
    auto *gs = new QGridLayout(corScheda1);
    txtCodNominativo = new QLineEdit(corScheda1);
    txtCodNominativo->setObjectName(QStringLiteral("txtCodNominativo"));
    txtCodNominativo->installEventFilter(this);
    gs->addWidget(Etichetta(corScheda1, 7, QStringLiteral("Nominativo")), 0, 0);
    gs->addWidget(txtCodNominativo, 0, 1);
    gs->addWidget(Etichetta(corScheda1, 6), 0, 2, 1, 2);
    gs->addWidget(Etichetta(corScheda1, 8,
                            QStringLiteral("Avvertenza! Il nominativo selezionato è attualmente associato al gruppo")),
                  1, 0, 1, 4);
    gs->addWidget(Etichetta(corScheda1, 4), 2, 1);
    gs->addWidget(Etichetta(corScheda1, 5, QStringLiteral("Descrizione")), 2, 2, 1, 2);
    gs->addWidget(Etichetta(corScheda1, 2, QStringLiteral("Premere Ok per modificare l'associazione")), 3, 0, 1, 4);
    gs->setColumnStretch(3, 1);
    gs->setRowStretch(4, 1);
    corScheda1->hide();
    g1->addWidget(grdInput1, 0, 0);
    g1->addWidget(corScheda1, 0, 0);
    g1->setRowMinimumHeight(1, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g1->setRowStretch(0, 1);
    NascondiAvviso();
    etcLabel[6]->hide();

    // Print card 0: every group, or the one chosen.
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));
    auto *gp = new QGridLayout(corStampa0);
    chkGruppo = new QCheckBox(QStringLiteral("Seleziona gruppo"), corStampa0);
    chkGruppo->setObjectName(QStringLiteral("chkGruppo"));
    txtGruppo = new QLineEdit(corStampa0);
    txtGruppo->setObjectName(QStringLiteral("txtGruppo"));
    gp->addWidget(chkGruppo, 0, 0, 1, 2);
    gp->addWidget(txtGruppo, 1, 0);
    gp->addWidget(Etichetta(corStampa0, 9), 1, 1);
    gp->setColumnStretch(1, 1);
    gp->setRowStretch(2, 1);
    connect(chkGruppo, &QCheckBox::toggled, this, &frmGruppi::chkGruppo_Click);
    chkGruppo_Click();

    CreaFrame();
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
            principale->ElencoClienti(txtCodNominativo, etcLabel[6]);
        if (tqGestioneStringhe::SoloCifre(txtCodNominativo->text().trimmed()))
            (void)Protetto(this, [this] { AvvisoNominativo(); });
    });
    aDati[DatoNominativo].Direttiva(DirettiveCampo::VerificaRubrica(db, etcLabel[6]));

    CampiClienti::ImpostaGruppo(aDati[DatoGruppo], etcLabel[9], CampiClienti::ElencoGruppi::GruppiF4);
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
    etcLabel[6]->hide();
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
    const QModelIndex corrente = grdInput1->currentIndex();
    if (!corrente.isValid())
        return;
    const int riga = corrente.row();
    const qint64 successivo = CodiceRiga(riga + 1);
    const QString codice = m_nominativi->item(riga, 0)->text();
    const QString nome = m_nominativi->item(riga, 1)->text();
    if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione del nominativo"), codice, nome,
                                              this))
        return;
    Archivio().TogliNominativo(m_letto.sigla, CodiceRiga(riga));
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
    etcLabel[9]->setEnabled(scelto);
    if (scelto)
        txtGruppo->setFocus(Qt::OtherFocusReason);
}

// ---- Members ---------------------------------------------------------------------

void frmGruppi::NascondiAvviso()
{
    for (int i : {4, 5, 8, 2})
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
        etcLabel[4]->setText(attuale->sigla);
        etcLabel[5]->setText(attuale->descrizione);
    }
    for (int i : {4, 5, 8, 2})
        etcLabel[i]->setVisible(associato);
}

void frmGruppi::CaricaNominativi(qint64 codiceCorrente, bool ultima)
{
    m_nominativi->removeRows(0, m_nominativi->rowCount());
    const QList<NominativoGruppo> nominativi =
        m_letto.sigla.isEmpty() ? QList<NominativoGruppo>() : Archivio().Nominativi(m_letto.sigla);
    int corrente = -1;
    for (const NominativoGruppo &n : nominativi) {
        auto *codice = new QStandardItem(QString::number(n.codice));
        codice->setData(n.codice, Qt::UserRole);
        codice->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_nominativi->appendRow({codice, new QStandardItem(n.ragioneSociale), new QStandardItem(n.partitaIva)});
        if (codiceCorrente != 0 && n.codice == codiceCorrente)
            corrente = m_nominativi->rowCount() - 1;
    }
    if (corrente < 0 && ultima)
        corrente = m_nominativi->rowCount() - 1;
    if (corrente >= 0) {
        grdInput1->setCurrentIndex(m_nominativi->index(corrente, 0));
        grdInput1->selectRow(corrente);
    }
}

qint64 frmGruppi::CodiceRiga(int riga) const
{
    if (riga < 0 || riga >= m_nominativi->rowCount())
        return 0;
    return m_nominativi->item(riga, 0)->data(Qt::UserRole).toLongLong();
}
