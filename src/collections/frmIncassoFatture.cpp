/*
 * Lists the collections of one document with its amount, total collected and balance, and adds,
 * changes or deletes them through an inner card laid over the grid. SchedaCarica sets m_documento;
 * CaricaIncassiPartita then reads m_incassi and the grid rows, and CalcolaSaldoPartita derives the
 * amounts, so the two run in that order after each write. SchedaInternaVisualizza prepares the id,
 * row and mode that SchedaInternaConferma uses to save. Two session values, the closed items
 * switch and the balance pane's HTML, link the window to its frame, which has to be refreshed
 * after they change.
 */
#include "collections/frmIncassoFatture.h"

#include "collections/CalcoloSaldaconto.h"
#include "collections/CampiIncassi.h"
#include "collections/PresentazioneIncassi.h"
#include "collections/StampaRapportinoIncasso.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Twip.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/TQInternalButton.h"
#include "framework/tqExplorerBar.h"
#include "services/CampiPrestazioni.h"
#include "shell/ServiziShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace tg = tqGestioneTabelle;

// Keys of the two session values: the first is a flag switched by the command of the same name,
// the second the HTML that AggiornaSaldoHtml writes.
const QString frmIncassoFatture::ChiavePartiteChiuse = QStringLiteral("PartiteChiuse");
const QString frmIncassoFatture::ChiaveHtml = QStringLiteral("HtmlSaldoCliente");

namespace {

const QString Didascalia = QStringLiteral("Elenco Partite");
const QString FormatoImporto = QStringLiteral("#,##0.00");

// The window's size in twips.
constexpr int Larghezza = 9600;
constexpr int Altezza = 6600;

// Room under the grid for the frame's button strip, in twips.
constexpr int SpazioPulsanti = 600;

// Descriptors of the inner card.
enum : quint8 { DatoData = 0, DatoTipo, DatoNote, DatoConto, DatoImporto, DatoPartita, NumeroDati };

// Captions: 0 to 2 the amounts' captions, 3 to 5 their values, 6 to 10 the
// inner card's captions, 11 the account's description.
enum : int { EtcImportoDocumento = 3, EtcIncassato = 4, EtcSaldo = 5, EtcDescrizioneConto = 11 };

// Grid columns.
enum : int { ColData = 0, ColTipo, ColNote, ColConto, ColImporto, ColId, NumeroColonne };
// Pixel widths of the columns from ColData to ColConto, in that order. ColImporto is missing
// because it takes the room left over.
constexpr int LarghezzeColonne[] = {60, 65, 175, 70};

// Leaving the account or the amount runs its check, as Enter does.
const DefinizioneDato Definizioni[] = {
    CampiIncassi::Data(DatoData),   CampiIncassi::Tipo(DatoTipo),       CampiIncassi::Note(DatoNote),
    CampiIncassi::Conto(DatoConto), CampiIncassi::Importo(DatoImporto), CampiIncassi::Partita(DatoPartita),
};

// The item has no owner yet: the caller must hand it to a model, as appendRow does in
// CaricaIncassiPartita.
QStandardItem *cella(const QString &testo, Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *c = new QStandardItem(testo);
    c->setTextAlignment(allineamento);
    return c;
}

} // namespace

frmIncassoFatture::frmIncassoFatture(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmIncassoFatture"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Moving in the list refreshes the balance pane.
    SeguiElenco([this] { AggiornaSaldoHtml(); });

    // Input card 0: the document's collections, the inner card over the grid.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    grdInput0 = new QTableView(corInput0);
    grdInput0->setObjectName(QStringLiteral("grdInput0"));
    m_righe = new QStandardItemModel(0, NumeroColonne, this);
    m_righe->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Tipo"), QStringLiteral("Note"),
                                        QStringLiteral("Conto"), QStringLiteral("Importo"), QString()});
    m_righe->horizontalHeaderItem(ColData)->setTextAlignment(Qt::AlignCenter);
    for (int c : {ColTipo, ColNote, ColConto, ColImporto})
        m_righe->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdInput0->setModel(m_righe);
    grdInput0->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInput0->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInput0->setSelectionMode(QAbstractItemView::SingleSelection);
    grdInput0->setWordWrap(true);
    grdInput0->setTextElideMode(Qt::ElideRight);
    grdInput0->verticalHeader()->hide();
    // The id is kept in the model but not shown. The column can be hidden only after setModel, as
    // a view without a model has no columns.
    grdInput0->setColumnHidden(ColId, true);
    grdInput0->installEventFilter(this);
    // setModel has just given the grid this selection model; setting another model later would
    // replace it and lose the connection.
    connect(grdInput0->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { (void)Protetto(this, [this] { SelezioneCambiata(); }); });
    connect(grdInput0, &QTableView::doubleClicked, this,
            [this] { (void)Protetto(this, [this] { ModificaDallaGriglia(); }); });

    auto *importi = new QGridLayout;
    const QString didascalie[] = {QStringLiteral("Importo documento"), QStringLiteral("Incassi"),
                                  QStringLiteral("Saldo")};
    // Caption i and value 3 + i share a row: i = 1 gives the caption "Incassi" and the label
    // EtcIncassato.
    for (int i = 0; i < 3; ++i) {
        importi->addWidget(Etichetta(corInput0, i, didascalie[i]), i, 0);
        QLabel *valore = Etichetta(corInput0, EtcImportoDocumento + i);
        valore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        importi->addWidget(valore, i, 1);
    }
    importi->setColumnStretch(2, 1);

    auto *scheda = new QFrame(corInput0);
    scheda->setFrameShape(QFrame::StyledPanel);
    corScheda0 = scheda;
    corScheda0->setObjectName(QStringLiteral("corScheda0"));
    corScheda0->setAutoFillBackground(true);
    auto *gs = new QGridLayout(corScheda0);
    txtData = new QLineEdit(corScheda0);
    txtData->setObjectName(QStringLiteral("txtData"));
    cmbTipo = new QComboBox(corScheda0);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    txtNote = new QLineEdit(corScheda0);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->installEventFilter(this);
    txtConto = new QLineEdit(corScheda0);
    txtConto->setObjectName(QStringLiteral("txtConto"));
    txtImporto = new QLineEdit(corScheda0);
    txtImporto->setObjectName(QStringLiteral("txtImporto"));
    txtImporto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chkPartita = new QCheckBox(QStringLiteral("Partita chiusa"), corScheda0);
    chkPartita->setObjectName(QStringLiteral("chkPartita"));
    gs->addWidget(Etichetta(corScheda0, 6, QStringLiteral("Data incasso")), 0, 0);
    gs->addWidget(txtData, 0, 1);
    gs->addWidget(Etichetta(corScheda0, 7, QStringLiteral("Tipo incasso")), 1, 0);
    gs->addWidget(cmbTipo, 1, 1);
    gs->addWidget(Etichetta(corScheda0, 8, QStringLiteral("Note")), 2, 0);
    gs->addWidget(txtNote, 2, 1, 1, 2);
    gs->addWidget(Etichetta(corScheda0, 9, QStringLiteral("Conto Incasso")), 3, 0);
    gs->addWidget(txtConto, 3, 1);
    gs->addWidget(Etichetta(corScheda0, EtcDescrizioneConto), 3, 2);
    gs->addWidget(Etichetta(corScheda0, 10, QStringLiteral("Importo")), 4, 0);
    gs->addWidget(txtImporto, 4, 1);
    gs->addWidget(chkPartita, 5, 1);
    gs->setColumnStretch(2, 1);
    gs->setRowStretch(6, 1);
    corScheda0->hide();
    // Shown only when an existing collection is opened. SchedaInternaConferma reads its
    // visibility, so showing it for a new collection would change how the item is closed.
    chkPartita->hide();

    g0->addWidget(grdInput0, 0, 0);
    // Same cell as the grid: when shown, the card covers the grid, which is why its background is
    // filled.
    g0->addWidget(corScheda0, 0, 0);
    g0->setRowMinimumHeight(1, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g0->addLayout(importi, 2, 0);
    g0->setRowStretch(0, 1);

    // Print card 0: the collection receipt of the document, with no field.
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));

    dbgElenco->installEventFilter(this);

    // The window's start: every open item, no pane yet.
    mDittaInLinea::ValoreSessione(ChiavePartiteChiuse, false);
    mDittaInLinea::ValoreSessione(ChiaveHtml, QString());

    CreaFrame();
}

frmIncassoFatture::~frmIncassoFatture() = default;

// A new archive object at each call, on the company's shared connection; nothing is kept between
// calls.
ArchivioIncassi frmIncassoFatture::Archivio() const
{
    return ArchivioIncassi(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmIncassoFatture::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    lRicercaAttiva = false;
}

void frmIncassoFatture::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    aDati[DatoData].OpzioneData(0);
    CampiPrestazioni::DecodificaConto(aDati[DatoConto], etcLabel[EtcDescrizioneConto]);
    cmbTipo->clear();
    // The index in the list and the stored type are the same number: a collection selects its
    // entry by tipoIncasso, and saving writes the current index back.
    cmbTipo->addItems(ArchivioIncassi::TestiInput());
    DimensionaColonneIncassi();
}

// Empties the pane while a search is typed. The session value must be emptied before RisolviMacro,
// so that the page is rebuilt from the empty text.
void frmIncassoFatture::CampoRicercaFocus()
{
    lRicercaAttiva = true;
    mDittaInLinea::ValoreSessione(ChiaveHtml, QString());
    if (Frame())
        Frame()->RisolviMacro();
}

void frmIncassoFatture::CampoRicercaLostFocus()
{
    // The flag has to fall first: AggiornaSaldoHtml returns at once while it is set.
    lRicercaAttiva = false;
    AggiornaSaldoHtml();
}

// Handles the window's own commands only. "Modifica" without a current record warns, cancels and
// closes the window. "PartiteChiuse" is carried out completely here, so it is cancelled for the
// frame.
void frmIncassoFatture::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo != tqFrame::Comando::Form)
        return;
    if (cComando == QLatin1String("Modifica") && Frame()->IDRecord() == 0) {
        tqSistema::Messaggio(QStringLiteral("Nessun documento presente!"), tqSistema::vbExclamation, windowTitle());
        AnnullaComando = true;
        close();
    } else if (cComando == QLatin1String("PartiteChiuse")) {
        // Switches the flag: the false set by the constructor becomes true at the first use. It
        // changes before the reread, so that the new choice is in place while the list is read.
        mDittaInLinea::ValoreSessione(ChiavePartiteChiuse,
                                      !mDittaInLinea::ValoriSessione(ChiavePartiteChiuse).toBool());
        Frame()->RileggeDatabase();
        AnnullaComando = true;
        AggiornaSaldoHtml();
    }
}

void frmIncassoFatture::SchedaCarica(DatiScheda &, qint32 &IDRecord, QString &, quint8 &)
{
    // A record that is not found becomes a default DocumentoIncassi, so that nothing of the
    // previous document remains on the card.
    m_documento = Archivio().Documento(IDRecord).value_or(DocumentoIncassi());
    CaricaIncassiPartita();
    CalcolaSaldoPartita();
}

void frmIncassoFatture::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Every collection is written at once: the card itself never has anything to save.
    lModificata = false;
}

void frmIncassoFatture::SchedaVisualizza(DatiScheda &, qint32, quint8)
{
    CollegaElenco();
    AggiornaSaldoHtml();
}

void frmIncassoFatture::RefreshBrowse(qint32, QString, bool, bool)
{
    CollegaElenco();
}

// Fills the inner card for a new collection or for the selected one. Without a selected row it
// prepares a new collection, whatever operation was asked.
void frmIncassoFatture::SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &)
{
    if (nScheda != 0)
        return;
    cDato &importo = aDati[DatoImporto];
    const int r = RigaSelezionata();
    if (nOperazione == tqFrame::SchedaInterna::Aggiungi || r < 0) {
        aDati[DatoData].Valore(DateItaliane::FormatoData(Orologio::Adesso().date()));
        cmbTipo->setCurrentIndex(0);
        aDati[DatoNote].Valore(QString());
        aDati[DatoConto].Valore(QString());
        // Proposes the whole balance last computed by CalcolaSaldoPartita: with 40 still open, the
        // amount starts at 40.
        importo.Valore(nSaldo.formatta(FormatoImporto));
        chkPartita->setChecked(false);
        chkPartita->hide();
        // IDIncasso, nRigaIncasso and lNuovoIncasso tell SchedaInternaConferma what it is saving:
        // 0, -1 and true mean a new collection; otherwise they hold the stored id, its row and
        // false. They must be set together in both branches.
        IDIncasso = 0;
        importo.ValoreMassimo(nSaldo.comeVariant());
        nRigaIncasso = -1;
        lNuovoIncasso = true;
    } else {
        const Incasso &i = m_incassi.at(r);
        // A stored type beyond the end of the list shows as no choice instead of selecting a wrong
        // entry.
        cmbTipo->setCurrentIndex(i.tipoIncasso < cmbTipo->count() ? i.tipoIncasso : -1);
        aDati[DatoData].Valore(DateItaliane::FormatoData(i.dataIncasso));
        aDati[DatoNote].Valore(i.note);
        aDati[DatoConto].Valore(i.contoIncasso);
        importo.Valore(i.importo.formatta(FormatoImporto));
        IDIncasso = i.id;
        chkPartita->setChecked(lPartitaChiusa);
        chkPartita->show();
        importo.ValoreMassimo(CampiIncassi::ImportoMassimo.comeVariant());
        nRigaIncasso = r;
        lNuovoIncasso = false;
    }
    etcLabel[EtcDescrizioneConto]->clear();
    // A credit note takes negative amounts only; a document of 0 keeps the limits set above.
    if (nImportoDocumento != Currency())
        CampiIncassi::ImpostaLimiti(importo,
                                    CalcoloSaldaconto::LimitiIncasso(nImportoDocumento, CampiIncassi::ImportoMassimo));
}

// Checks the fields, asks about an excess amount, deals with a blocked customer, warns of pending
// charges, and only then writes. Each refusal sets Annulla, which keeps the card open, and puts
// the focus on the box concerned.
void frmIncassoFatture::SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32, bool &Annulla)
{
    if (nScheda != 0)
        return;
    if (!aDati[DatoData].ValidaDato()) {
        Annulla = true;
        txtData->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The text must both be readable as an amount and respect the field's limits; either failure
    // sends the user back to the amount.
    const std::optional<Currency> letto = Currency::daTesto(aDati[DatoImporto].Valore().toString());
    if (!aDati[DatoImporto].ValidaDato() || !letto) {
        Annulla = true;
        txtImporto->setFocus(Qt::OtherFocusReason);
        return;
    }
    const Currency importo = *letto;
    // Fills a note left empty; it has to come before the note is read into the collection below.
    NotaPredefinita();

    // Past the document's balance: asked only when the document has collections already.
    if (!m_incassi.isEmpty()) {
        // When a collection is changed, its old amount must not count against the new one. With a
        // document of 100 and collections of 60 and 40, changing the 40 to 50 compares 60 + 50
        // with 100 and asks; changing it to 30 does not. For a new collection -1 leaves no row
        // out.
        CalcolaSaldoPartita(lNuovoIncasso ? -1 : nRigaIncasso);
        if (CalcoloSaldaconto::Saldo(nImportoDocumento, m_incassi, lNuovoIncasso ? 0 : m_incassi.at(nRigaIncasso).id,
                                     importo)
                .eccedente) {
            // The second button, No, is the default: pressing Enter by habit does not accept an
            // excess amount.
            if (tqSistema::Messaggio(PresentazioneIncassi::DomandaImportoEccedente(importo),
                                     tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2,
                                     QStringLiteral("Avvertenza")) != tqSistema::vbYes) {
                Annulla = true;
                txtImporto->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }

    ArchivioIncassi archivio = Archivio();
    const qint32 idDocumento = m_documento.id;
    // The customer's block, lifted on Yes before the collection's own transaction.
    if (const std::optional<BloccoCliente> blocco = archivio.Blocco(idDocumento)) {
        if (tqSistema::Messaggio(PresentazioneIncassi::DomandaSblocco, tqSistema::vbYesNo | tqSistema::vbQuestion,
                                 windowTitle()) == tqSistema::vbYes)
            archivio.Sblocca(blocco->id);
    }
    // Only a warning: the saving continues after it.
    if (const AddebitiInSospeso addebiti = archivio.Addebiti(idDocumento); addebiti.conteggio > 0)
        tqSistema::Messaggio(PresentazioneIncassi::MessaggioAddebiti(addebiti), tqSistema::vbExclamation,
                             QStringLiteral("Avvertenza"));

    Incasso incasso;
    // 0 for a new collection; otherwise the id of the one being changed.
    incasso.id = IDIncasso;
    incasso.idFatturaEmessa = idDocumento;
    incasso.dataIncasso = DateItaliane::LeggiData(aDati[DatoData].Valore().toString());
    incasso.tipoIncasso = quint8(qMax(0, cmbTipo->currentIndex()));
    incasso.note = aDati[DatoNote].Valore().toString();
    incasso.contoIncasso = aDati[DatoConto].Valore().toString().trimmed();
    incasso.importo = importo;
    // Changing a collection, the box decides the item; otherwise its balance does.
    const std::optional<bool> chiusura =
        chkPartita->isVisible() ? std::optional<bool>(chkPartita->isChecked()) : std::nullopt;
    try {
        // A local receives the result, so lPartitaChiusa and the mode change only once Salva has
        // returned without an exception.
        bool chiusa = false;
        IDIncasso = archivio.Salva(incasso, chiusura, Orologio::Adesso(), &chiusa);
        lPartitaChiusa = chiusa;
        lNuovoIncasso = false;
    } catch (const std::exception &e) {
        // The card stays open with what was typed; the grid shows what is stored.
        Annulla = true;
        Segnala(e);
        // Goes back to the row being changed. For a new collection nRigaIncasso is -1, which
        // CaricaIncassiPartita brings to the first row.
        CaricaIncassiPartita(0, nRigaIncasso);
        CalcolaSaldoPartita();
        txtImporto->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Selects by id and not by row, since the saved collection may now stand elsewhere in the
    // grid.
    CaricaIncassiPartita(IDIncasso);
    CalcolaSaldoPartita();
    // The list of documents is reread too, because the collection may have changed what it shows.
    Frame()->RileggeDatabase();
}

void frmIncassoFatture::SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &)
{
    if (nScheda != 0)
        return;
    const int r = RigaSelezionata();
    // A collection by credit note is neither changed nor deleted here.
    if (r < 0 || m_incassi.at(r).tipoIncasso == ArchivioIncassi::TipoNotaDiCredito)
        return;
    // A copy, not a reference: it stays valid even if m_incassi is reloaded while the question is
    // open.
    const Incasso i = m_incassi.at(r);
    if (tqSistema::Messaggio(
            PresentazioneIncassi::DomandaEliminazione(DateItaliane::FormatoData(i.dataIncasso), i.importo),
            tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2,
            windowTitle()) != tqSistema::vbYes)
        return;
    try {
        lPartitaChiusa = Archivio().Elimina(i.id, m_documento.id);
    } catch (const std::exception &e) {
        Segnala(e);
        CaricaIncassiPartita(0, r);
        CalcolaSaldoPartita();
        return;
    }
    // Selects the row before the deleted one: deleting row 2 selects row 1, and deleting row 0
    // selects the row that has taken its place.
    CaricaIncassiPartita(0, qMax(0, r - 1));
    CalcolaSaldoPartita();
    Frame()->RileggeDatabase();
}

// Prints the receipt for the frame's current record. An empty selection ends with a message and
// nothing is printed.
void frmIncassoFatture::Stampa(quint8)
{
    const SelezioneRapportino selezione = SelezioneRapportinoIncasso::DelDocumento(
        tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), Frame()->IDRecord());
    if (selezione.righe.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun incasso da stampare!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    (void)StampaRapportinoIncasso::Stampa(
        this, {.origine = StampaRapportinoIncasso::Origine::Partita, .oggi = Orologio::Oggi()}, selezione);
}

// ---- Control events -----------------------------------------------------------------

bool frmIncassoFatture::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Focus on the note proposes its text, on the grid updates the buttons, on the list refreshes
    // the pane. These events still reach the base class; only Enter on a grid with rows is
    // consumed.
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == txtNote) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
            (void)Protetto(this, [this, motivo] { NotaProposta(motivo); });
        } else if (oggetto == grdInput0)
            (void)Protetto(this, [this] { SelezioneCambiata(); });
        else if (oggetto == dbgElenco)
            (void)Protetto(this, [this] { AggiornaSaldoHtml(); });
    } else if (oggetto == txtNote && evento->type() == QEvent::MouseButtonRelease && m_selezionaNota) {
        // The click that brought the focus placed the cursor inside the
        // proposed note: the note stays whole, selected, so that what is
        // typed replaces it.
        m_selezionaNota = false;
        txtNote->selectAll();
    } else if (oggetto == txtNote && evento->type() == QEvent::FocusOut) {
        // Drops a pending selection once the note loses the focus, so a later mouse release cannot
        // select a text the user has edited since.
        m_selezionaNota = false;
    } else if (oggetto == grdInput0 && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && m_righe->rowCount() > 0) {
            (void)Protetto(this, [this] { ModificaDallaGriglia(); });
            // Enter has already opened the collection and must not be handled again by the grid or
            // the frame.
            return true;
        }
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}

// ---- Members ---------------------------------------------------------------------

void frmIncassoFatture::CaricaIncassiPartita(qint32 idCorrente, int riga)
{
    grdInput0->setUpdatesEnabled(false);
    m_righe->removeRows(0, m_righe->rowCount());
    m_incassi.clear();
    if (m_documento.id != 0) {
        m_incassi = Archivio().Incassi(m_documento.id);
        // The document is read again as well, since saving or deleting a collection can open or
        // close its item. If it is no longer found, the copy already held is kept.
        if (const std::optional<DocumentoIncassi> d = Archivio().Documento(m_documento.id))
            m_documento = *d;
    }
    lPartitaChiusa = m_documento.partitaChiusa;
    int corrente = -1;
    for (const Incasso &i : m_incassi) {
        m_righe->appendRow({
            cella(i.dataIncasso.isValid() ? i.dataIncasso.toString(QStringLiteral("dd/MM/yy")) : QString(),
                  Qt::AlignCenter),
            cella(ArchivioIncassi::TestoTipo(i.tipoIncasso), Qt::AlignCenter),
            cella(i.note),
            cella(i.contoIncasso),
            cella(i.importo.formatta(FormatoImporto), Qt::AlignRight | Qt::AlignVCenter),
            cella(QString::number(i.id)),
        });
        if (idCorrente != 0 && i.id == idCorrente)
            corrente = m_righe->rowCount() - 1;
    }
    grdInput0->resizeRowsToContents();
    grdInput0->setUpdatesEnabled(true);
    // Forces the requested row into the grid: with 3 rows, -1 becomes 0 and 5 becomes 2. An empty
    // grid leaves corrente at -1 and nothing is selected.
    if (corrente < 0 && m_righe->rowCount() > 0)
        corrente = qBound(0, riga, m_righe->rowCount() - 1);
    if (corrente >= 0) {
        grdInput0->setCurrentIndex(m_righe->index(corrente, 0));
        grdInput0->selectRow(corrente);
    }
    DimensionaColonneIncassi();
    // Sets the buttons from the type of the row now current, with the load complete, whether or
    // not the selection signal arrived.
    SelezioneCambiata();
}

// Computes the amounts without the collection in row esclusa; a row outside the list passes id 0
// and leaves none out. It also replaces nSaldo, the amount proposed for the next new collection,
// so a full calculation has to follow one that excluded a row.
void frmIncassoFatture::CalcolaSaldoPartita(int esclusa)
{
    nImportoDocumento = m_documento.ImportoFirmato();
    const CalcoloSaldaconto::SaldoDocumento s =
        CalcoloSaldaconto::Saldo(nImportoDocumento, m_incassi,
                                 esclusa >= 0 && esclusa < m_incassi.size() ? m_incassi.at(esclusa).id : 0, Currency());
    nIncassato = s.incassato;
    nSaldo = s.saldo;
    etcLabel[EtcImportoDocumento]->setText(QStringLiteral("Euro ") + nImportoDocumento.formatta(FormatoImporto));
    etcLabel[EtcIncassato]->setText(QStringLiteral("Euro ") + nIncassato.formatta(FormatoImporto));
    etcLabel[EtcSaldo]->setText(QStringLiteral("Euro ") + nSaldo.formatta(FormatoImporto));
    // Black only for a balance of exactly zero; a negative balance is red just like a positive
    // one.
    etcLabel[EtcSaldo]->setStyleSheet(nSaldo == Currency() ? QStringLiteral("color: #000000;")
                                                           : QStringLiteral("color: #FF0000;"));
}

void frmIncassoFatture::DimensionaColonneIncassi()
{
    int usata = 0;
    for (int c = 0; c < 4; ++c) {
        grdInput0->setColumnWidth(c, LarghezzeColonne[c]);
        usata += LarghezzeColonne[c];
    }
    // The amount fills the rest of the grid, but never less than 80. The other four take 60 + 65 +
    // 175 + 70 = 370: a viewport of 600 leaves 230, one of 400 would leave 30 and gets 80.
    grdInput0->setColumnWidth(ColImporto, qMax(80, grdInput0->viewport()->width() - usata));
}

// Returns true only if it wrote the note. A note already there is never replaced, and without a
// loaded document there is nothing to propose.
bool frmIncassoFatture::NotaPredefinita()
{
    if (!txtNote->text().isEmpty() || m_documento.id == 0)
        return false;
    txtNote->setText(ArchivioIncassi::NotaPredefinita(m_documento, cmbTipo->currentIndex()));
    return true;
}

// Selects the note only when it has just been proposed, so the user's own text is not selected for
// overwriting.
void frmIncassoFatture::NotaProposta(Qt::FocusReason motivo)
{
    m_selezionaNota = false;
    if (!NotaPredefinita())
        return;
    txtNote->selectAll();
    // A click places the cursor once the focus has come: the release selects it all again.
    m_selezionaNota = motivo == Qt::MouseFocusReason;
}

int frmIncassoFatture::RigaSelezionata() const
{
    // The grid may signal a change of row while it is being rebuilt, so the row is also checked
    // against m_incassi. Callers can use any result from 0 up as an index without a further check.
    const QModelIndex i = grdInput0->currentIndex();
    return i.isValid() && i.row() < m_incassi.size() ? i.row() : -1;
}

void frmIncassoFatture::SelezioneCambiata()
{
    const int r = RigaSelezionata();
    // The signal can arrive before the frame exists; the buttons are then left alone.
    TQInternalButton *strip = Frame() ? Frame()->ButtonSchedaInterna() : nullptr;
    if (r < 0 || !strip)
        return;
    // A collection made by credit note can be neither changed nor deleted, so both buttons go off
    // for it.
    const bool modificabile = m_incassi.at(r).tipoIncasso != ArchivioIncassi::TipoNotaDiCredito;
    strip->tqModificaEnabled(modificabile);
    strip->tqEliminaEnabled(modificabile);
}

void frmIncassoFatture::ModificaDallaGriglia()
{
    // Enter and a double click come here without passing through the buttons, so the credit note
    // rule is tested again. Nothing happens while the inner card is already open.
    const int r = RigaSelezionata();
    if (r < 0 || m_incassi.at(r).tipoIncasso == ArchivioIncassi::TipoNotaDiCredito || corScheda0->isVisible())
        return;
    Frame()->ModificaSchedaInterna();
}

// Rebuilds the balance pane for the current record. The text goes into the session value first and
// RisolviMacro follows, so that the page is resolved with the new text.
void frmIncassoFatture::AggiornaSaldoHtml()
{
    // While a search is typed the list moves without the pane following it.
    if (lRicercaAttiva || !Frame())
        return;
    QString html;
    const bool elenco = Frame()->Visualizza() == tqFrame::Vista::Elenco;
    // In the list view a current row is needed as well as a record. When either is missing html
    // stays empty, which clears the pane instead of leaving the previous customer's balance in it.
    if (!elenco || dbgElenco->currentIndex().isValid())
        if (const qint32 id = Frame()->IDRecord(); id != 0) {
            ArchivioIncassi archivio = Archivio();
            html = PresentazioneIncassi::HtmlSaldo(archivio.Blocco(id), archivio.Saldo(id));
        }
    mDittaInLinea::ValoreSessione(ChiaveHtml, html);
    Frame()->RisolviMacro();
}
