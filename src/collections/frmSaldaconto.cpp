/*
 * Collects one amount from a customer, spreads it over that customer's open documents, and prints
 * the collection receipts of a period. Loading the card fills m_righe, which the list model shows
 * by reference and which input changes from two sides: a typed amount is distributed over the
 * rows, while a tick recalculates them and writes their sum back into the amount. Confirmation
 * saves those same rows. The OK button follows the state of the rows, and its visibility also
 * decides whether the card counts as modified. The side pane is refreshed by storing HTML in a
 * session value and then letting the frame resolve its macros.
 */
#include "collections/frmSaldaconto.h"

#include "collections/ArchivioSaldaconto.h"
#include "collections/CampiIncassi.h"
#include "collections/PresentazioneIncassi.h"
#include "collections/SelezioneRapportinoIncasso.h"
#include "collections/StampaRapportinoIncasso.h"
#include "common/DateItaliane.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/ColonneRighe.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "services/CampiPrestazioni.h"
#include "shell/frmMain.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <functional>

namespace tg = tqGestioneTabelle;

// Session key of the side pane's HTML. It has to be written before RisolviMacro is called, as is
// done throughout this code.
const QString frmSaldaconto::ChiaveHtml = QStringLiteral("HtmlSaldoCliente");
// Session key of a customer waiting to be opened. Zero means that none is waiting, and
// SchedaVisualizza resets it to zero on use.
const QString frmSaldaconto::ChiaveCliente = QStringLiteral("IDCliente");

namespace {

const QString Didascalia = QStringLiteral("Saldaconto clienti");
const QString FormatoImporto = QStringLiteral("#,##0.00");

constexpr int Larghezza = 10800;
constexpr int Altezza = 7200;

// These numbers index DatiScheda and are also what nControllo is compared with during validation.
// The first four belong to the input card, the other six to the print card, and NumeroDati comes
// to 10, the size given to the base window. A new field goes before NumeroDati.
enum : quint8 {
    DatoImporto = 0,
    DatoData,
    DatoTipo,
    DatoConto,
    DatoDa,
    DatoA,
    DatoNominativi,
    DatoDal,
    DatoAl,
    DatoElenco,
    NumeroDati
};

// Captions: the account's description, the list's heading, the print range's customers.
enum : int { EtcDescrizioneConto = 8, EtcIstruzioni = 7, EtcDal = 75, EtcAl = 76 };

// The controllo strings must equal the object names set in the constructor. The start date is
// mandatory and the end date is not, because a range without an end is accepted.
const DefinizioneDato Definizioni[] = {
    CampiIncassi::Importo(DatoImporto),
    CampiIncassi::Data(DatoData),
    CampiIncassi::Tipo(DatoTipo),
    CampiIncassi::Conto(DatoConto),
    {.n = DatoDa,
     .controllo = "txtDa",
     .etichetta = "Data inizio",
     .tipoInput = cDato::InputData,
     .obbligatorio = true},
    {.n = DatoA, .controllo = "txtA", .etichetta = "Data fine", .tipoInput = cDato::InputData},
    {.n = DatoNominativi, .controllo = "chkNominativi", .etichetta = "Intervallo nominativi"},
    {.n = DatoDal,
     .controllo = "txtDal",
     .etichetta = "Nominativo iniziale",
     .lunghezza = 16,
     .controllaAllUscita = true},
    {.n = DatoAl, .controllo = "txtAl", .etichetta = "Nominativo finale", .lunghezza = 16, .controllaAllUscita = true},
    {.n = DatoElenco, .controllo = "chkElenco", .etichetta = "Stampa suddivisione incassi"},
};

// The columns of the documents' list; the first holds the tick.
const std::vector<ColonnaRiga<RigaSaldaconto>> Colonne = {
    {.chiave = "Spunta", .intestazione = "", .larghezza = 30},
    {.chiave = "DataDocumento",
     .intestazione = "Data Documento",
     .larghezza = 100,
     .formato = GrigliaRighe::Centrato,
     .testo = [](const RigaSaldaconto &r) { return DateItaliane::FormatoData(r.dataDocumento); }},
    {.chiave = "NumeroDocumento",
     .intestazione = "Nr.",
     .larghezza = 60,
     .formato = GrigliaRighe::Centrato,
     .testo = [](const RigaSaldaconto &r) { return QString::number(r.numeroDocumento); }},
    {.chiave = "Importo",
     .intestazione = "Importo",
     .larghezza = 123,
     .formato = GrigliaRighe::Destra,
     .testo = [](const RigaSaldaconto &r) { return r.importo.formatta(FormatoImporto); }},
    {.chiave = "Incassato",
     .intestazione = "Incassato",
     .larghezza = 123,
     .formato = GrigliaRighe::Destra,
     .testo = [](const RigaSaldaconto &r) { return r.incassato.formatta(FormatoImporto); }},
    {.chiave = "Residuo",
     .intestazione = "Residuo",
     .larghezza = 123,
     .formato = GrigliaRighe::Destra,
     .testo = [](const RigaSaldaconto &r) { return r.Residuo().formatta(FormatoImporto); }},
    {.chiave = "DaIncassare",
     .intestazione = "Da Incassare",
     .larghezza = 123,
     .formato = GrigliaRighe::Destra,
     .testo = [](const RigaSaldaconto &r) { return r.daIncassare.formatta(FormatoImporto); }},
};
// Has to stay below Colonne: both are initialised at run time in the order of their definition, so
// the size would otherwise be taken before the columns exist. It is an int because Qt's model
// interface counts in int.
const int NumeroColonne = int(Colonne.size());

// A column's alignment, as a line grid's cell format gives it.
Qt::Alignment allineamento(int formato)
{
    // The right bit is tested first and wins if both are set; a format with neither bit is aligned
    // to the left.
    const Qt::Alignment orizzontale = (formato & GrigliaRighe::Destra)     ? Qt::AlignRight
                                      : (formato & GrigliaRighe::Centrato) ? Qt::AlignHCenter
                                                                           : Qt::AlignLeft;
    return orizzontale | Qt::AlignVCenter;
}

} // namespace

// The documents' list over the window's rows: red text, a tick in the first
// column. Only a tick by the user is reported (spuntaUtente); the window's
// own changes are shown through Aggiorna.
class ModelloSaldaconto : public QAbstractTableModel
{
public:
    // Takes the vector by reference and copies nothing, so the rows must stay alive for as long as
    // the model is used.
    ModelloSaldaconto(std::vector<RigaSaldaconto> &righe, QObject *parent) : QAbstractTableModel(parent), m_righe(righe)
    {
    }

    // Called from setData once the row holds its new state. It may be left unset, in which case a
    // tick is stored without further effect.
    std::function<void()> spuntaUtente;

    // For when the rows have been replaced. Views drop their indexes and selection and ask for the
    // row count again, which a mere dataChanged would not make them do.
    void Ricarica()
    {
        beginResetModel();
        endResetModel();
    }
    // For when values changed but the number of rows did not: the views repaint and keep their
    // selection and scroll position.
    void Aggiorna()
    {
        // An empty list has no last row to name, so nothing is signalled. With 3 rows the signal
        // spans the cells from (0, 0) to (2, 6).
        if (!m_righe.empty())
            emit dataChanged(index(0, 0), index(int(m_righe.size()) - 1, NumeroColonne - 1));
    }

    // A valid parent gets 0 because the table is flat and its cells have no children.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_righe.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : NumeroColonne; }

    QVariant data(const QModelIndex &i, int ruolo) const override
    {
        if (!i.isValid() || size_t(i.row()) >= m_righe.size())
            return {};
        const RigaSaldaconto &r = m_righe[size_t(i.row())];
        const ColonnaRiga<RigaSaldaconto> &c = Colonne[size_t(i.column())];
        switch (ruolo) {
        case Qt::DisplayRole:
            // The tick column has no testo function and must not be called through it; it yields
            // an empty text.
            return c.testo ? c.testo(r) : QString();
        case Qt::CheckStateRole:
            // Other columns return an invalid value, not Unchecked, since a view draws a box
            // wherever it receives a state.
            return i.column() == 0 ? QVariant(r.spuntata ? Qt::Checked : Qt::Unchecked) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant(allineamento(c.formato));
        case Qt::ForegroundRole:
            return QColor(Qt::red);
        case Qt::UserRole:
            return r.id;
        default:
            return {};
        }
    }

    bool setData(const QModelIndex &i, const QVariant &valore, int ruolo) override
    {
        // Everything but a tick in the first column is refused, which keeps the amounts read-only
        // in the list.
        if (!i.isValid() || i.column() != 0 || ruolo != Qt::CheckStateRole || size_t(i.row()) >= m_righe.size())
            return false;
        // Qt::Checked is 2, so a partial state (1) would count as unticked.
        m_righe[size_t(i.row())].spuntata = valore.toInt() == Qt::Checked;
        emit dataChanged(index(i.row(), 0), index(i.row(), NumeroColonne - 1));
        // Comes after the row is updated because the window's recalculation reads the ticks from
        // the same vector.
        if (spuntaUtente)
            spuntaUtente();
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Without this flag the default delegate ignores clicks on the box and setData is not
        // reached.
        if (i.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override
    {
        // The vertical header gets nothing, and the range test protects the access to Colonne
        // below.
        if (o != Qt::Horizontal || sezione < 0 || sezione >= NumeroColonne)
            return {};
        if (ruolo == Qt::DisplayRole)
            return QString::fromUtf8(Colonne[size_t(sezione)].intestazione);
        if (ruolo == Qt::TextAlignmentRole)
            return QVariant(allineamento(Colonne[size_t(sezione)].formato));
        return {};
    }

private:
    // The window's own vector. Assigning new rows to it leaves this reference valid, but Ricarica
    // must follow whenever the number of rows may have changed.
    std::vector<RigaSaldaconto> &m_righe;
};

frmSaldaconto::frmSaldaconto(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmSaldaconto"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Can be registered this early because the handler returns at once while there is no frame.
    SeguiElenco([this] { AggiornaSaldoClienteHtml(); });

    // Input card 0: the collection's fields over the customer's open documents.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    txtData = new QLineEdit(corInput0);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtData->setAlignment(Qt::AlignCenter);
    cmbTipo = new QComboBox(corInput0);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    txtConto = new QLineEdit(corInput0);
    txtConto->setObjectName(QStringLiteral("txtConto"));
    txtImporto = new QLineEdit(corInput0);
    txtImporto->setObjectName(QStringLiteral("txtImporto"));
    txtImporto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(Etichetta(corInput0, 0, QStringLiteral("Data Incasso")), 0, 0);
    g->addWidget(txtData, 0, 1);
    g->addWidget(Etichetta(corInput0, 1, QStringLiteral("Tipo Incasso")), 0, 2);
    g->addWidget(cmbTipo, 0, 3);
    g->addWidget(Etichetta(corInput0, 2, QStringLiteral("Conto Incasso")), 1, 0);
    g->addWidget(txtConto, 1, 1);
    g->addWidget(Etichetta(corInput0, EtcDescrizioneConto), 1, 2, 1, 2);
    g->addWidget(Etichetta(corInput0, 3, QStringLiteral("Importo")), 2, 0);
    g->addWidget(txtImporto, 2, 1);
    g->addWidget(Etichetta(corInput0, EtcIstruzioni,
                           QStringLiteral("Attivare le caselle relative ai documenti che si desiderano incassare")),
                 3, 0, 1, 4);

    lswSaldo = new QTableView(corInput0);
    lswSaldo->setObjectName(QStringLiteral("lswSaldo"));
    // The model is bound to m_righe here once; later customers are shown by refilling that vector,
    // not by setting a new model.
    m_modello = new ModelloSaldaconto(m_righe, this);
    m_modello->spuntaUtente = [this] { (void)Protetto(this, [this] { lswSaldo_ItemCheck(); }); };
    lswSaldo->setModel(m_modello);
    lswSaldo->setSelectionBehavior(QAbstractItemView::SelectRows);
    lswSaldo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Turns off the text editors only. Ticking still works, since the delegate toggles the box
    // through setData without opening an editor.
    lswSaldo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A click on a box thus leaves the keyboard focus in the field being edited.
    lswSaldo->setFocusPolicy(Qt::NoFocus);
    lswSaldo->setFrameShape(QFrame::NoFrame);
    lswSaldo->setShowGrid(false);
    lswSaldo->verticalHeader()->hide();
    // No heading cut: each column at least as wide as its header needs.
    for (int c = 0; c < NumeroColonne; ++c)
        lswSaldo->setColumnWidth(c,
                                 qMax(Colonne[size_t(c)].larghezza, lswSaldo->horizontalHeader()->sectionSizeHint(c)));
    // The last column fills the list.
    lswSaldo->horizontalHeader()->setStretchLastSection(true);

    auto *saldo = new QFrame(corInput0);
    corSaldo = saldo;
    corSaldo->setObjectName(QStringLiteral("corSaldo"));
    auto *gs = new QGridLayout(corSaldo);
    gs->addWidget(Etichetta(corSaldo, 9, QStringLiteral("Nessuna documento da incassare per questo cliente")), 0, 0,
                  Qt::AlignCenter);
    corSaldo->hide();
    // The list and the "nothing to collect" notice share one grid cell. SchedaCarica shows one and
    // hides the other, depending on whether there are rows.
    g->addWidget(lswSaldo, 4, 0, 1, 4);
    g->addWidget(corSaldo, 4, 0, 1, 4);
    g->setRowStretch(4, 1);
    g->setColumnStretch(3, 1);

    // Print card 0: the collection receipts of a period.
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));
    auto *gp = new QGridLayout(corStampa0);
    txtDa = new QLineEdit(corStampa0);
    txtDa->setObjectName(QStringLiteral("txtDa"));
    txtDa->setAlignment(Qt::AlignCenter);
    txtA = new QLineEdit(corStampa0);
    txtA->setObjectName(QStringLiteral("txtA"));
    txtA->setAlignment(Qt::AlignCenter);
    chkNominativi = new QCheckBox(QStringLiteral("Intervallo nominativi da stampare"), corStampa0);
    chkNominativi->setObjectName(QStringLiteral("chkNominativi"));
    txtDal = new QLineEdit(corStampa0);
    txtDal->setObjectName(QStringLiteral("txtDal"));
    txtAl = new QLineEdit(corStampa0);
    txtAl->setObjectName(QStringLiteral("txtAl"));
    chkElenco = new QCheckBox(QStringLiteral("Stampa suddivisione incassi per tipologia"), corStampa0);
    chkElenco->setObjectName(QStringLiteral("chkElenco"));
    gp->addWidget(Etichetta(corStampa0, 70, QStringLiteral("Dalla data")), 0, 0);
    gp->addWidget(txtDa, 0, 1);
    gp->addWidget(Etichetta(corStampa0, 71, QStringLiteral("Alla data")), 1, 0);
    gp->addWidget(txtA, 1, 1);
    gp->addWidget(chkNominativi, 2, 0, 1, 3);
    gp->addWidget(Etichetta(corStampa0, 72, QStringLiteral("dal")), 3, 0);
    gp->addWidget(txtDal, 3, 1);
    gp->addWidget(Etichetta(corStampa0, EtcDal), 3, 2);
    gp->addWidget(Etichetta(corStampa0, 73, QStringLiteral("al")), 4, 0);
    gp->addWidget(txtAl, 4, 1);
    gp->addWidget(Etichetta(corStampa0, EtcAl), 4, 2);
    gp->addWidget(chkElenco, 5, 0, 1, 3);
    gp->setColumnStretch(2, 1);
    gp->setRowStretch(6, 1);
    // Matches the box, which starts unticked; from here on chkNominativi_Click keeps the two
    // fields in step with it.
    txtDal->setEnabled(false);
    txtAl->setEnabled(false);
    connect(chkNominativi, &QCheckBox::clicked, this,
            [this] { (void)Protetto(this, [this] { chkNominativi_Click(); }); });

    // Lets eventFilter notice when the customer list receives the focus.
    dbgElenco->installEventFilter(this);

    // The pane starts empty.
    mDittaInLinea::ValoreSessione(ChiaveHtml, QString());

    // Comes last, when the controls of both cards exist under the names that the definitions use.
    CreaFrame();
}

frmSaldaconto::~frmSaldaconto() = default;

// ---- Frame events ------------------------------------------------------------------

void frmSaldaconto::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // A flag left set would keep the side pane from being updated.
    lRicercaInCorso = false;
}

void frmSaldaconto::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    aDati[DatoData].OpzioneData(0);
    aDati[DatoDa].OpzioneData(0);
    aDati[DatoA].OpzioneData(0);
    // No customer is known yet, so the limits are empty; SchedaCarica replaces them with those of
    // the loaded documents.
    CampiIncassi::ImpostaLimiti(aDati[DatoImporto], {});
    CampiPrestazioni::DecodificaConto(aDati[DatoConto], etcLabel[EtcDescrizioneConto]);
    // Both ends of the customer range get the same treatment, each with its own code field and
    // description label.
    for (auto [n, campo, etichetta] : {std::tuple{DatoDal, txtDal, EtcDal}, std::tuple{DatoAl, txtAl, EtcAl}}) {
        // The callback is stored and may run later. A QPointer turns null if its widget is
        // destroyed, where a plain pointer would dangle.
        QPointer<QLineEdit> codice(campo);
        QPointer<QLabel> descrizione(etcLabel[etichetta]);
        aDati[n].LegaElencoF4([codice, descrizione](QWidget *, QWidget *) {
            if (frmMain *principale = frmMain::Istanza())
                principale->ElencoClientiF4(codice.data(), descrizione.data());
        });
        aDati[n].Direttiva(DirettiveCampo::VerificaRubrica(mDittaInLinea::ConnessioneAzienda, etcLabel[etichetta]));
    }
    // Clearing first keeps the entries from doubling if the fields are initialised again.
    cmbTipo->clear();
    cmbTipo->addItems(ArchivioIncassi::TestiInput());
    cmbTipo->setCurrentIndex(0);
}

void frmSaldaconto::CampoRicercaFocus()
{
    // Raised before the pane is blanked and held until the search field loses the focus. Meanwhile
    // AggiornaSaldoClienteHtml returns without reading the database for the rows passed on the
    // way.
    lRicercaInCorso = true;
    mDittaInLinea::ValoreSessione(ChiaveHtml, QString());
    if (Frame())
        Frame()->RisolviMacro();
}

void frmSaldaconto::CampoRicercaLostFocus()
{
    // Must be lowered before the call below, which would otherwise return without doing anything.
    lRicercaInCorso = false;
    AggiornaSaldoClienteHtml();
}

void frmSaldaconto::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    // The card's own link, followed from the list, opens the list's customer
    // as "Documenti da incassare" does: the card is nothing without one.
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("Scheda") &&
        Frame()->Visualizza() == tqFrame::Vista::Elenco)
        cComando = QStringLiteral("Modifica");
    // Tests the command as possibly rewritten above, so "Scheda" followed from the list without a
    // current customer is refused as well. A record number of 0 means no customer; the command is
    // cancelled and the window closes.
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("Modifica") && Frame()->IDRecord() == 0) {
        tqSistema::Messaggio(QStringLiteral("Nessun documento presente!"), tqSistema::vbExclamation, Didascalia);
        AnnullaComando = true;
        close();
    }
}

void frmSaldaconto::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    // Kept because SchedaConferma looks up the block and the pending charges by this customer, not
    // by its own record argument.
    m_idCliente = IDRecord;
    m_righe = ArchivioSaldaconto(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).DocumentiAperti(IDRecord);
    // Needed right after the assignment, before the list is shown with a row count that no longer
    // holds.
    m_modello->Ricarica();
    corSaldo->setVisible(m_righe.empty());
    lswSaldo->setVisible(!m_righe.empty());
    // Derived from the rows just read, so it cannot be moved above the loading.
    const CalcoloSaldaconto::Limiti limiti = CalcoloSaldaconto::LimitiImporto(m_righe);
    aDati[DatoImporto].Valore(Currency().formatta(FormatoImporto));
    CampiIncassi::ImpostaLimiti(aDati[DatoImporto], limiti);
    aDati[DatoData].Valore(DateItaliane::FormatoData(Orologio::Oggi()));
    aDati[DatoConto].Valore(QString());
    etcLabel[EtcDescrizioneConto]->clear();
    cmbTipo->setCurrentIndex(0);
    // Without this reset, a customer loaded after a successful save could not be saved:
    // SchedaConferma would return at its first test.
    lSalvataggioEseguito = false;
}

void frmSaldaconto::SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda)
{
    CollegaElenco();
    if (nTipo == tqFrame::Vista::Elenco) {
        // A customer handed over by another window opens once.
        const qint32 cliente = mDittaInLinea::ValoriSessione(ChiaveCliente).toInt();
        if (cliente != 0) {
            // Cleared before the card is opened, so that coming back to the list does not open the
            // same customer again.
            mDittaInLinea::ValoreSessione(ChiaveCliente, 0);
            Frame()->ModificaScheda(cliente, tqFrame::Chiusura::Lascia);
            return;
        }
    }
    AggiornaSaldoClienteHtml();
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 0) {
        // An empty or unreadable amount counts as zero. A freshly loaded card therefore shows no
        // OK until an amount is distributed or a document is ticked.
        const std::optional<Currency> importo = Currency::daTesto(aDati[DatoImporto].Valore().toString());
        MostraOK(importo.value_or(Currency()) != Currency());
    } else if (nTipo == tqFrame::Vista::SchedaStampa && nScheda == 0) {
        // Each time the print card is shown it starts from a range of one day, today, with no
        // customer range.
        const QString oggi = DateItaliane::FormatoData(Orologio::Oggi());
        aDati[DatoDa].Valore(oggi);
        aDati[DatoA].Valore(oggi);
        chkNominativi->setChecked(false);
        // Called directly because setChecked does not emit clicked, the signal this handler is
        // connected to; the two code fields would keep their former state.
        chkNominativi_Click();
        aDati[DatoDal].Valore(QString());
        aDati[DatoAl].Valore(QString());
        etcLabel[EtcDal]->hide();
        etcLabel[EtcAl]->hide();
    }
}

// The flag can be lowered here but not raised. isHidden reports an explicit hide, as done by
// MostraOK, whereas isVisible would also be false while a parent is not shown.
void frmSaldaconto::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing to save while there is no OK to save it with.
    lModificata = lModificata && !Frame()->ButtonOK()->isHidden();
}

void frmSaldaconto::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    // Runs for the amount, whose change alters the rows, and for the whole card; the other fields
    // need no check here.
    if (nControllo != DatoImporto && nControllo != tqFrame::TuttaLaScheda)
        return;
    const Currency importo = Currency::daTesto(aDati[DatoImporto].Valore().toString()).value_or(Currency());
    CalcoloSaldaconto::Distribuisci(m_righe, importo);
    m_modello->Aggiorna();
    // The ticks left by the distribution decide, not the amount itself: if no row was ticked there
    // is nothing to write.
    const bool spuntate = CalcoloSaldaconto::QualcunaSpuntata(m_righe);
    MostraOK(spuntate);
    // Leaving the amount field without a result merely hides OK. The message and the refusal are
    // kept for the confirmation of the whole card.
    if (nControllo == tqFrame::TuttaLaScheda && !spuntate) {
        tqSistema::Messaggio(QStringLiteral("Il campo ") + aDati[DatoImporto].Etichetta() +
                                 QStringLiteral(" è obbligatorio!"),
                             tqSistema::vbCritical, QStringLiteral("Errore!!!"));
        Annulla = true;
        txtImporto->setFocus(Qt::OtherFocusReason);
    }
}

void frmSaldaconto::SchedaConferma(DatiScheda &aDati, qint32 &, bool &Annulla)
{
    // A repeated confirmation after a successful save must not write the same collections twice.
    if (lSalvataggioEseguito)
        return;
    ArchivioSaldaconto archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    // The block is lifted, on Yes, before and outside the collections' transaction.
    if (const std::optional<BloccoCliente> blocco = archivio.Blocco(m_idCliente)) {
        // Answering No leaves the block in place but does not stop the collection from being
        // saved.
        if (tqSistema::Messaggio(PresentazioneIncassi::DomandaSblocco, tqSistema::vbYesNo | tqSistema::vbQuestion,
                                 Didascalia) == tqSistema::vbYes)
            archivio.Sblocca(blocco->id);
    }
    // A notice only: pending charges do not prevent the save either.
    if (const AddebitiInSospeso addebiti = archivio.Addebiti(m_idCliente); addebiti.conteggio > 0)
        tqSistema::Messaggio(PresentazioneIncassi::MessaggioAddebiti(addebiti), tqSistema::vbExclamation,
                             QStringLiteral("Avvertenza"));
    IncassoSaldaconto incasso;
    incasso.dataIncasso = DateItaliane::LeggiData(aDati[DatoData].Valore().toString());
    // A combo box without a selection reports -1, which would become 255 as a quint8; qMax turns
    // it into 0. The position in the list is what gets saved, so the order of the combo's texts
    // matters.
    incasso.tipoIncasso = quint8(qMax(0, cmbTipo->currentIndex()));
    incasso.contoIncasso = aDati[DatoConto].Valore().toString().trimmed();
    incasso.dataSistema = Orologio::Adesso();
    try {
        archivio.Salva(m_righe, incasso);
    } catch (const std::exception &e) {
        // Nothing was written: the card stays as it is, to be saved again.
        Segnala(e);
        Annulla = true;
        return;
    }
    // Reached only if Salva did not throw, so a failed attempt can be confirmed again.
    lSalvataggioEseguito = true;
}

void frmSaldaconto::StampaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    // The two dates can be judged only together, so nothing is checked when a single field is
    // left.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    // From 10 to 5 March is refused; from 10 to 10 March passes as a range of one day, since the
    // comparison is strict.
    const QDate da = DateItaliane::LeggiData(aDati[DatoDa].Valore().toString());
    const QDate a = DateItaliane::LeggiData(aDati[DatoA].Valore().toString());
    // An empty end leaves the range open upwards.
    if (a.isValid() && da.isValid() && a < da) {
        tqSistema::Messaggio(QStringLiteral("Intervallo date errato!"), tqSistema::vbExclamation, Didascalia);
        Annulla = true;
    }
}

void frmSaldaconto::Stampa(quint8)
{
    DatiScheda &aDati = Frame()->aDatis();
    FiltroRapportino filtro;
    filtro.da = DateItaliane::LeggiData(aDati[DatoDa].Valore().toString());
    filtro.a = DateItaliane::LeggiData(aDati[DatoA].Valore().toString());
    const QString dal = txtDal->text().trimmed();
    const QString al = txtAl->text().trimmed();
    // The codes of the range, as whole numbers.
    const auto codice = [](const QString &testo) -> std::optional<qint64> {
        // Empty or non-numeric text clears ok, and that end of the range is then left without a
        // value, which is not the same as code 0.
        bool ok = false;
        const qint64 c = testo.toLongLong(&ok);
        return ok ? std::optional<qint64>(c) : std::nullopt;
    };
    // With the box unticked both ends stay unset, whatever the fields still contain.
    if (chkNominativi->isChecked()) {
        filtro.dal = codice(dal);
        filtro.al = codice(al);
    }
    const SelezioneRapportino selezione =
        SelezioneRapportinoIncasso::DelPeriodo(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), filtro);
    // An empty selection gives a notice instead of a print; in both cases the window then returns
    // to the list.
    if (selezione.righe.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun incasso da stampare!"), tqSistema::vbExclamation, Didascalia);
    } else {
        StampaRapportinoIncasso::Opzioni o;
        o.origine = StampaRapportinoIncasso::Origine::Saldaconto;
        o.oggi = Orologio::Oggi();
        // The code fields decide the breaks whether or not the range is in use.
        o.unSoloCliente = !dal.isEmpty() && dal == al;
        o.suddivisione = chkElenco->isChecked();
        (void)StampaRapportinoIncasso::Stampa(this, o, selezione);
    }
    Frame()->Visualizza(tqFrame::Vista::Elenco);
}

void frmSaldaconto::RefreshBrowse(qint32, QString, bool, bool)
{
    CollegaElenco();
}

// ---- Control events -----------------------------------------------------------------

bool frmSaldaconto::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The event is observed and still passed to the base class, so the list handles its focus as
    // usual.
    if (oggetto == dbgElenco && evento->type() == QEvent::FocusIn)
        (void)Protetto(this, [this] { AggiornaSaldoClienteHtml(); });
    return FinestraRecord::eventFilter(oggetto, evento);
}

void frmSaldaconto::lswSaldo_ItemCheck()
{
    // The reverse of SchedaValidate: here the ticks determine the amount. Two ticked rows with
    // residuals of 100 and 50 put 150 into the field.
    const Currency somma = CalcoloSaldaconto::Ricalcola(m_righe);
    m_modello->Aggiorna();
    if (Frame())
        Frame()->aDati(DatoImporto).Valore(somma.formatta(FormatoImporto));
    // The sum alone is not enough: residuals of 50 and -50 would cancel to zero with two rows
    // ticked, and OK has to remain available.
    MostraOK(somma != Currency() || CalcoloSaldaconto::QualcunaSpuntata(m_righe));
}

void frmSaldaconto::chkNominativi_Click()
{
    const bool spuntata = chkNominativi->isChecked();
    // Enabling comes before setFocus because a disabled field cannot take the focus.
    txtDal->setEnabled(spuntata);
    txtAl->setEnabled(spuntata);
    if (spuntata)
        txtDal->setFocus(Qt::OtherFocusReason);
}

// ---- Members ---------------------------------------------------------------------

void frmSaldaconto::MostraOK(bool visibile)
{
    // Without a frame there is no button yet, and the request is dropped.
    if (Frame())
        Frame()->ButtonOK()->setVisible(visibile);
}

void frmSaldaconto::AggiornaSaldoClienteHtml()
{
    // While a search is typed the list moves without the pane following it.
    if (lRicercaInCorso || !Frame())
        return;
    // On a card the record is given by the frame; in the list it counts only if a row is current.
    // An empty list thus yields empty HTML, which clears the pane of the previous customer.
    const bool conRiga = Frame()->Visualizza() != tqFrame::Vista::Elenco || dbgElenco->currentIndex().isValid();
    const qint32 id = conRiga ? Frame()->IDRecord() : 0;
    QString html;
    if (conRiga)
        html = PresentazioneIncassi::HtmlSaldoCliente(
            ArchivioSaldaconto(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Saldo(id), true);
    // Stored first, then resolved: in the opposite order the pane would be built from the previous
    // text.
    mDittaInLinea::ValoreSessione(ChiaveHtml, html);
    Frame()->RisolviMacro();
}
