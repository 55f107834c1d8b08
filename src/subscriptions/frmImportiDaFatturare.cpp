/*
 * Enters, changes, deletes and prints the charges to be invoiced to customers, with a detail pane
 * that follows the list. SchedaAzzera and SchedaCarica send their values to the fields through
 * MostraValori; ValoriCorrenti collects them again for each recalculation and for SchedaConferma,
 * which saves. Three members carry the state between these steps: m_valori holds the decoded
 * values, including those without a field, m_letto the charge as last read or saved, and
 * m_ricalcolo marks changes made by the code, so that they do not start another calculation. The
 * pane is fed by putting HTML in a session value and then calling RisolviMacro.
 */
#include "subscriptions/frmImportiDaFatturare.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/CampiClienti.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "shell/frmMain.h"
#include "subscriptions/StampaImportiDaFatturare.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Addebiti a Clienti");
// Session key of the pane's HTML. An empty value empties the pane, and RisolviMacro must follow
// for a visible pane to change.
const QString ChiavePannello = QStringLiteral("HtmlDettaglioPrestazione");
const QString ChiavePrestazioniF4 = QStringLiteral("PrestazioniF4");

// The window's size in twips.
constexpr int Larghezza = 10800;
constexpr int Altezza = 7200;

// Descriptors.
enum : quint8 {
    // These numbers index the card's descriptors and come back as nControllo in SchedaValidate.
    // NumeroDati must stay last, as its value, 10, is the count passed to the base class.
    DatoCliente = 0,
    DatoFattura,
    DatoQuantita,
    DatoImpUnitario,
    DatoImporto,
    DatoPeriodoDal,
    DatoPeriodoAl,
    DatoListaCompleta,
    DatoImportiDaFatturare,
    DatoImportiClientiSospesi,
    NumeroDati
};

// Captions and lines of the cards (etcLabel).
enum : int {
    EtcCliente = 0,
    EtcNomeCliente,
    EtcDescrizione,
    EtcPeriodoDal,
    EtcPeriodoAl,
    EtcImporto,
    EtcQuantita,
    EtcImpUnitario,
    EtcInformazioni,
    // From here to EtcValoreCodiceRicavo each caption is followed directly by its value, because
    // the constructor places the value with n + 1: caption 9 goes with value 10. A new entry must
    // not split a pair.
    EtcTipoServizio,
    EtcValoreTipoServizio,
    EtcTipoAddebito,
    EtcValoreTipoAddebito,
    EtcSiglaIva,
    EtcValoreSiglaIva,
    EtcCodiceRicavo,
    EtcValoreCodiceRicavo,
    EtcContributi,
    EtcNotaProForma,
    EtcPrestazione,
};

// Leaving the customer or the description runs its check, as Enter does.
const DefinizioneDato Definizioni[] = {
    {.n = DatoCliente,
     .controllo = "txtCliente",
     .etichetta = "Cliente",
     .lunghezza = 16,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoFattura,
     .controllo = "txtFattura",
     .etichetta = "Descrizione",
     .lunghezza = 900,
     .controllaAllUscita = true},
    {.n = DatoQuantita,
     .controllo = "txtQuantita",
     .etichetta = "Quantità",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8},
    {.n = DatoImpUnitario,
     .controllo = "txtImpUnitario",
     .etichetta = "Importo unitario",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 12},
    {.n = DatoImporto,
     .controllo = "txtImporto",
     .etichetta = "Importo",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 10,
     .massimo = 999999},
    {.n = DatoPeriodoDal,
     .controllo = "txtPeriodoDal",
     .etichetta = "Inizio periodo di riferimento",
     .tipoInput = cDato::InputData},
    {.n = DatoPeriodoAl,
     .controllo = "txtPeriodoAl",
     .etichetta = "Fine periodo di riferimento",
     .tipoInput = cDato::InputData},
    {.n = DatoListaCompleta, .controllo = "optListaCompleta", .etichetta = "Lista completa fatture"},
    {.n = DatoImportiDaFatturare,
     .controllo = "optImportiDaFatturare",
     .etichetta = "Elenco importi effettivamente da fatturare"},
    {.n = DatoImportiClientiSospesi,
     .controllo = "optImportiClientiSospesi",
     .etichetta = "Elenco importi relativi a clienti sospesi"},
};

// The object name has to equal the controllo name in Definizioni; FuocoImporti also looks its
// target up by object name.
QLineEdit *nuovoCampo(QWidget *scheda, const char *nome)
{
    auto *c = new QLineEdit(scheda);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

} // namespace

frmImportiDaFatturare::frmImportiDaFatturare(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmImportiDaFatturare"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Registered before the frame exists; AggiornaDettaglioAddebito returns at once while there is
    // none.
    SeguiElenco([this] { AggiornaDettaglioAddebito(); });

    // Input card 0: the charge.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    txtCliente = nuovoCampo(corInput0, "txtCliente");
    txtFattura = new QPlainTextEdit(corInput0);
    txtFattura->setObjectName(QStringLiteral("txtFattura"));
    txtFattura->setTabChangesFocus(true);
    txtPeriodoDal = nuovoCampo(corInput0, "txtPeriodoDal");
    txtPeriodoAl = nuovoCampo(corInput0, "txtPeriodoAl");
    g->addWidget(Etichetta(corInput0, EtcCliente, QStringLiteral("Cliente")), 0, 0);
    g->addWidget(txtCliente, 0, 1);
    g->addWidget(Etichetta(corInput0, EtcNomeCliente), 0, 2, 1, 3);
    g->addWidget(Etichetta(corInput0, EtcDescrizione, QStringLiteral("Descrizione")), 1, 0, Qt::AlignTop);
    g->addWidget(txtFattura, 1, 1, 1, 4);
    g->addWidget(Etichetta(corInput0, EtcPrestazione), 2, 1, 1, 4);
    g->addWidget(Etichetta(corInput0, EtcPeriodoDal, QStringLiteral("Periodo dal")), 3, 0);
    g->addWidget(txtPeriodoDal, 3, 1);
    g->addWidget(Etichetta(corInput0, EtcPeriodoAl, QStringLiteral("al")), 3, 2, Qt::AlignRight);
    g->addWidget(txtPeriodoAl, 3, 3);

    // The amounts' row: quantity and unit price, shown only for a quantity
    // line (the fields stay the card's own, so that the frame checks them).
    m_rigaImporti = new QHBoxLayout();
    txtQuantita = nuovoCampo(corInput0, "txtQuantita");
    txtImpUnitario = nuovoCampo(corInput0, "txtImpUnitario");
    txtImporto = nuovoCampo(corInput0, "txtImporto");
    // MostraQuantita later takes the amount's caption and field out of this row and puts them
    // back, finding their place from txtImpUnitario.
    m_rigaImporti->addWidget(Etichetta(corInput0, EtcQuantita, QStringLiteral("Quantità")));
    m_rigaImporti->addWidget(txtQuantita);
    m_rigaImporti->addWidget(Etichetta(corInput0, EtcImpUnitario, QStringLiteral("Importo unitario")));
    m_rigaImporti->addWidget(txtImpUnitario);
    m_rigaImporti->addWidget(Etichetta(corInput0, EtcImporto, QStringLiteral("Importo")));
    m_rigaImporti->addWidget(txtImporto);
    m_rigaImporti->addStretch(1);
    g->addLayout(m_rigaImporti, 4, 0, 1, 5);
    g->addWidget(Etichetta(corInput0, EtcContributi), 5, 1, 1, 4);

    g->addWidget(Etichetta(corInput0, EtcInformazioni, QStringLiteral("Informazioni")), 6, 0, 1, 5);
    const std::pair<int, const char *> informazioni[] = {{EtcTipoServizio, "Tipo servizio"},
                                                         {EtcTipoAddebito, "Tipo addebito"},
                                                         {EtcSiglaIva, "Sigla Iva"},
                                                         {EtcCodiceRicavo, "Codice ricavo"}};
    int riga = 7;
    for (const auto &[n, testo] : informazioni) {
        g->addWidget(Etichetta(corInput0, n, QString::fromUtf8(testo)), riga, 0);
        g->addWidget(Etichetta(corInput0, n + 1), riga, 1, 1, 4);
        ++riga;
    }
    // The loop started at row 7 and placed four pairs, so riga is now 11: the note goes there and
    // the empty row 12 takes the spare height.
    g->addWidget(Etichetta(corInput0, EtcNotaProForma), riga, 0, 1, 5);
    g->setColumnStretch(4, 1);
    g->setRowStretch(riga + 1, 1);
    // Needs all the labels and fields of the amounts' row, so it comes after they are built.
    MostraQuantita(false);

    // Print card 0: which charges the list takes.
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));
    auto *gp = new QVBoxLayout(corStampa0);
    // Pairs each member pointer with its object name, so that one loop can create the button and
    // store it in the member.
    const std::pair<QRadioButton **, const char *> opzioni[] = {
        {&optListaCompleta, "optListaCompleta"},
        {&optImportiDaFatturare, "optImportiDaFatturare"},
        {&optImportiClientiSospesi, "optImportiClientiSospesi"}};
    for (const auto &[opzione, nome] : opzioni) {
        // The caption comes from the descriptor with the same control name. The result is used
        // without comparing it with the end, so a new option needs its entry in Definizioni first.
        const DefinizioneDato *d =
            std::find_if(std::begin(Definizioni), std::end(Definizioni),
                         [nome](const DefinizioneDato &x) { return qstrcmp(x.controllo, nome) == 0; });
        *opzione = new QRadioButton(QString::fromUtf8(d->etichetta), corStampa0);
        (*opzione)->setObjectName(QString::fromLatin1(nome));
        gp->addWidget(*opzione);
    }
    // Buttons with the same parent exclude each other, so checking one here means that a choice
    // exists from the start.
    optListaCompleta->setChecked(true);
    gp->addStretch(1);

    // Focus rules of the amounts, and the pane following the list.
    txtQuantita->installEventFilter(this);
    txtImporto->installEventFilter(this);
    dbgElenco->installEventFilter(this);
    // textChanged also fires when the code calls setText, which is why CambiaImporti tests
    // m_ricalcolo.
    connect(txtQuantita, &QLineEdit::textChanged, this, [this](const QString &t) { CambiaImporti(true, t); });
    connect(txtImpUnitario, &QLineEdit::textChanged, this, [this](const QString &t) { CambiaImporti(false, t); });
    connect(txtImporto, &QLineEdit::textChanged, this, [this] { AggiornaContributi(); });

    // The window's start: no pane yet, no service chosen.
    mDittaInLinea::ValoreSessione(ChiavePannello, QString());
    mDittaInLinea::ValoreSessione(ChiavePrestazioniF4, false);

    // Comes last because the frame's handlers use the controls and labels created above.
    CreaFrame();
}

frmImportiDaFatturare::~frmImportiDaFatturare() = default;

// Builds a new archive object over the shared connection at each call, so the window has none to
// keep up to date.
ArchivioImportiDaFatturare frmImportiDaFatturare::Archivio() const
{
    return ArchivioImportiDaFatturare(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmImportiDaFatturare::InizializzaInput(DatiScheda &aDati)
{
    const QString db = mDittaInLinea::ConnessioneAzienda;
    ApplicaDefinizioni(aDati, this, Definizioni);
    aDati[DatoPeriodoDal].OpzioneData(0);
    aDati[DatoPeriodoAl].OpzioneData(0);

    CampiClienti::ImpostaCliente(aDati[DatoCliente], etcLabel[EtcNomeCliente]);
    // Becomes null if the label is destroyed, so the F4 callback never holds a dangling pointer.
    QPointer<QLabel> prestazione(etcLabel[EtcPrestazione]);
    aDati[DatoFattura].LegaElencoF4([this, prestazione](QWidget *, QWidget *) {
        // Without a main window F4 simply does nothing.
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoPrestazioni(txtFattura, prestazione.data());
    });
    etcLabel[EtcPrestazione]->hide();
    // Read once for the card's life; the contributions line and the row built for saving both use
    // it.
    m_casse = ArchivioImportiDaFatturare::CasseAziendaInLinea();
}

void frmImportiDaFatturare::SchedaAzzera(DatiScheda &, QString &)
{
    m_nuovo = true;
    // A new charge has no earlier state, so SchedaConferma starts from an empty record and not
    // from the charge shown before.
    m_letto = ImportoDaFatturare();
    txtCliente->setEnabled(true);
    etcLabel[EtcNomeCliente]->hide();
    MostraValori(SchedaAddebito::NuovaRiga());
    etcLabel[EtcNotaProForma]->clear();
    // Cleared after MostraValori, which ends by writing this same label.
    etcLabel[EtcContributi]->clear();
}

void frmImportiDaFatturare::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    m_nuovo = false;
    // Opened for loading; SchedaVisualizza closes it again when the card of an existing charge is
    // shown.
    txtCliente->setEnabled(true);
    ArchivioImportiDaFatturare archivio = Archivio();
    const std::optional<ImportoDaFatturare> letto = archivio.Leggi(IDRecord);
    // No value means that the charge is no longer there. The throw comes before m_letto and the
    // displayed values change.
    if (!letto)
        throw Errore(ArchivioImportiDaFatturare::Rifiutata, ArchivioImportiDaFatturare::MessaggioEliminato);
    m_letto = *letto;
    aDati[DatoCliente].Valore(QString::number(m_letto.codRubrica));
    MostraValori(SchedaAddebito::DaRiga(m_letto.riga));
    etcLabel[EtcNotaProForma]->setText(archivio.NotaProForma(m_letto.riga.idProForma, m_letto.idFatturaEmessa));
    AggiornaContributi();
}

void frmImportiDaFatturare::SchedaValidate(DatiScheda &, bool &, quint8 nControllo)
{
    // Only the description needs work on leaving it, because the service and its labels are
    // decoded from its text.
    if (nControllo != DatoFattura)
        return;
    CompletaDescrizione();
    // Left for the amount or the quantity, which took the focus before this
    // check: their focus rule now sees the service just decoded.
    if (QWidget *fuoco = QApplication::focusWidget(); fuoco == txtImporto)
        FuocoImporti(true);
    else if (fuoco == txtQuantita)
        FuocoImporti(false);
}

void frmImportiDaFatturare::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Only the card's confirmation saves.
    lModificata = false;
}

void frmImportiDaFatturare::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &)
{
    // Starts from the charge as read, so that whatever the card does not edit is saved unchanged.
    ImportoDaFatturare importo = m_letto;
    importo.codRubrica = aDati[DatoCliente].Valore().toString().trimmed().toLongLong();
    importo.riga = SchedaAddebito::Riga(ValoriCorrenti(), m_letto.riga, m_casse.casse);
    importo.riga.id = IDRecord;
    // Written over the charge as it was read; a refusal keeps the card open
    // with what was typed, a new charge still new.
    const qint32 id = Archivio().Salva(importo, m_letto, Orologio::Adesso());
    // Hands the id back to the caller, which matters for a new charge. If Salva throws, this and
    // the lines below do not run, and m_letto and m_nuovo keep describing the unsaved card.
    IDRecord = id;
    importo.riga.id = id;
    // What the card shows now is what its next save changes from.
    m_letto = importo;
    m_nuovo = false;
}

void frmImportiDaFatturare::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // The customer and the amount are taken from columns 1 and 3 of the current list row, to name
    // the charge in the question.
    const QString cliente = TestoElenco(Frame(), 1);
    const QString importo = TestoElenco(Frame(), 3);
    // Starts as cancelled, so every early return, and an exception from the archive, leaves the
    // deletion refused. It turns false only after Elimina has returned.
    Annulla = true;
    ArchivioImportiDaFatturare archivio = Archivio();
    if (const QString rifiuto = archivio.RifiutoEliminazione(IDRecord); !rifiuto.isEmpty()) {
        tqSistema::Messaggio(rifiuto, tqSistema::vbCritical, windowTitle());
        return;
    }
    // Asked every time, also for a charge whose pro-forma is gone; only Sì deletes.
    if (tqSistema::Messaggio(ArchivioImportiDaFatturare::DomandaEliminazione(cliente, importo),
                             tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes)
        return;
    archivio.Elimina(IDRecord);
    // The pane may still show the charge just deleted, so it is emptied at once.
    mDittaInLinea::ValoreSessione(ChiavePannello, QString());
    Frame()->RisolviMacro();
    Annulla = false;
}

// The lock on the customer depends on m_nuovo, which turns false after a load or a successful
// save, so the field stays open only for a charge not yet saved.
void frmImportiDaFatturare::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    CollegaElenco();
    // Outside the list view this empties the pane.
    AggiornaDettaglioAddebito();
    // A charge never moves to another customer here.
    if (nTipo == tqFrame::Vista::SchedaInput && !m_nuovo)
        txtCliente->setEnabled(false);
}

void frmImportiDaFatturare::RefreshBrowse(qint32, QString, bool, bool)
{
    // The list read again may come with a new selection to follow.
    CollegaElenco();
}

void frmImportiDaFatturare::CampoRicercaFocus()
{
    // Raised before the pane is emptied, so that a move of the list cannot fill it again while the
    // search has the focus.
    m_campoRicercaAttivo = true;
    mDittaInLinea::ValoreSessione(ChiavePannello, QString());
    if (Frame())
        Frame()->RisolviMacro();
}

void frmImportiDaFatturare::CampoRicercaLostFocus()
{
    // Lowered first, otherwise the update below would return without doing anything.
    m_campoRicercaAttivo = false;
    AggiornaDettaglioAddebito();
}

void frmImportiDaFatturare::Stampa(quint8)
{
    // The complete list is the fallback, so its own button needs no test.
    SceltaImportiDaFatturare scelta = SceltaImportiDaFatturare::ListaCompleta;
    if (optImportiDaFatturare->isChecked())
        scelta = SceltaImportiDaFatturare::ClientiNonSospesi;
    else if (optImportiClientiSospesi->isChecked())
        scelta = SceltaImportiDaFatturare::ClientiSospesi;
    StampaLista(this, scelta);
}

// Uses only its arguments, so any window can print through it; a null window just gives an empty
// title. Errors derived from std::exception end here as a message and do not reach the caller.
void frmImportiDaFatturare::StampaLista(QWidget *finestra, SceltaImportiDaFatturare scelta)
{
    const QString titolo = finestra ? finestra->windowTitle() : QString();
    try {
        if (StampaImportiDaFatturare::Stampa(finestra, scelta) == StampaImportiDaFatturare::Esito::NessunImporto)
            tqSistema::Messaggio(StampaImportiDaFatturare::MessaggioNessunImporto, tqSistema::vbExclamation, titolo);
    } catch (const std::exception &e) {
        tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbExclamation, titolo);
    }
}

// ---- The card ---------------------------------------------------------------------

void frmImportiDaFatturare::MostraQuantita(bool visibile)
{
    for (QWidget *w : {static_cast<QWidget *>(txtQuantita), static_cast<QWidget *>(txtImpUnitario),
                       static_cast<QWidget *>(etcLabel[EtcQuantita]), static_cast<QWidget *>(etcLabel[EtcImpUnitario])})
        w->setVisible(visibile);
    // The amount's caption and field: after the unit price, or first on the row.
    QWidget *didascalia = etcLabel[EtcImporto];
    // Both are taken out before the new place is worked out, since their presence at the front of
    // the row would shift the index of txtImpUnitario.
    m_rigaImporti->removeWidget(didascalia);
    m_rigaImporti->removeWidget(txtImporto);
    // With the amount removed, the quantity caption, its field, the price caption and its field
    // occupy 0 to 3, so the amount goes to 4. With the quantity hidden it goes to 0, ahead of the
    // invisible widgets.
    const int posizione = visibile ? m_rigaImporti->indexOf(txtImpUnitario) + 1 : 0;
    // The field goes in first and the caption second at the same index, which pushes the field one
    // place right: caption 4, field 5.
    m_rigaImporti->insertWidget(posizione, txtImporto);
    m_rigaImporti->insertWidget(posizione, didascalia);
}

SchedaAddebito::ValoriScheda frmImportiDaFatturare::ValoriCorrenti() const
{
    // Copied first, so that the values without an input field, such as riga and quantitaInSospeso,
    // pass through unchanged.
    SchedaAddebito::ValoriScheda v = m_valori;
    v.descrizione = txtFattura->toPlainText();
    v.quantita = txtQuantita->text();
    v.importoUnitario = txtImpUnitario->text();
    v.importo = txtImporto->text();
    v.inizioPeriodo = txtPeriodoDal->text();
    v.finePeriodo = txtPeriodoAl->text();
    // The lock on the amount is read from the control, so a change made by FuocoImporti is picked
    // up although m_valori was not updated.
    v.importoAbilitato = txtImporto->isEnabled();
    return v;
}

void frmImportiDaFatturare::MostraValori(const SchedaAddebito::ValoriScheda &v)
{
    // Assigned before the fields, because changing txtImporto below fires AggiornaContributi,
    // which reads the charge type from m_valori.
    m_valori = v;
    {
        // Without this, setting the quantity or the unit price would start CambiaImporti, which
        // would recalculate while only some of the fields hold the new values.
        const QScopedValueRollback<bool> fermo(m_ricalcolo, true);
        // setPlainText moves the cursor to the start and drops the undo history, so it is skipped
        // when the text is the same.
        if (txtFattura->toPlainText() != v.descrizione)
            txtFattura->setPlainText(v.descrizione);
        txtQuantita->setText(v.quantita);
        txtImpUnitario->setText(v.importoUnitario);
        txtPeriodoDal->setText(v.inizioPeriodo);
        txtPeriodoAl->setText(v.finePeriodo);
    }
    txtImporto->setText(v.importo);
    MostraQuantita(v.riga.richiestaQuantita);
    txtImporto->setEnabled(v.importoAbilitato);
    etcLabel[EtcValoreTipoServizio]->setText(v.etichettaTipoServizio);
    etcLabel[EtcValoreTipoAddebito]->setText(v.etichettaTipoAddebito);
    etcLabel[EtcValoreSiglaIva]->setText(v.etichettaIva);
    etcLabel[EtcValoreCodiceRicavo]->setText(v.etichettaConto);
    // Needed even after the setText above: when the amount's text is unchanged no signal fires,
    // yet the charge type may be different.
    AggiornaContributi();
}

// Decodes the description into v, which starts from what is typed now, and shows the result, so
// that quantities, labels and locks follow the service found in the text.
void frmImportiDaFatturare::CompletaDescrizione()
{
    SchedaAddebito::ValoriScheda v = ValoriCorrenti();
    const qint64 cliente = txtCliente->text().trimmed().toLongLong();
    // An empty or non-numeric customer converts to 0, and then no exemption is looked up.
    const QString esenzione = cliente == 0 ? QString() : Archivio().SiglaEsenzione(cliente, Orologio::Oggi().year());
    SchedaAddebito::DecodificaDescrizione(v, tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), esenzione);
    MostraValori(v);
    // Whatever the text, it is no longer a choice of the services' lookup.
    mDittaInLinea::ValoreSessione(ChiavePrestazioniF4, false);
}

void frmImportiDaFatturare::CambiaImporti(bool quantita, const QString &testo)
{
    // True when the change comes from code here that is filling the fields, and not from the user.
    if (m_ricalcolo)
        return;
    // The setText calls below fire textChanged again and would come back into this function. The
    // previous value returns when the function ends, even by an exception.
    const QScopedValueRollback<bool> fermo(m_ricalcolo, true);
    SchedaAddebito::ValoriScheda v = ValoriCorrenti();
    if (quantita)
        SchedaAddebito::CambiaQuantita(v, testo);
    else
        SchedaAddebito::CambiaImportoUnitario(v, testo);
    m_valori = v;
    // An emptied field shows 0; the amount their product.
    QLineEdit *campo = quantita ? txtQuantita : txtImpUnitario;
    // Written only when different, because setText moves the cursor to the end and would disturb
    // someone typing in the middle of the number.
    if (const QString t = quantita ? v.quantita : v.importoUnitario; campo->text() != t)
        campo->setText(t);
    // This still refreshes the contributions, since AggiornaContributi does not test m_ricalcolo.
    if (txtImporto->text() != v.importo)
        txtImporto->setText(v.importo);
}

void frmImportiDaFatturare::FuocoImporti(bool importo)
{
    // The queued setFocus below sends a FocusIn to a watched field, and eventFilter would bring it
    // back here; the flag ends that loop.
    if (m_ricalcolo)
        return;
    SchedaAddebito::ValoriScheda v = ValoriCorrenti();
    // The answer is the object name of the field that should have the focus instead, or empty to
    // leave it where it is.
    const QString verso = importo ? SchedaAddebito::FuocoImporto(v) : SchedaAddebito::FuocoQuantita(v);
    // Kept even when the focus stays, as the next focus change or recalculation starts from it.
    // Apart from the lock passed to the lambda, the other changes to v are dropped.
    m_valori.quantitaInSospeso = v.quantitaInSospeso;
    if (verso.isEmpty())
        return;
    // Moved once the field has taken the focus, the amount locked after.
    QMetaObject::invokeMethod(
        this,
        [this, verso, abilitato = v.importoAbilitato] {
            // Set inside the lambda because it runs from the event loop, after FuocoImporti has
            // returned and any guard of its own is gone.
            const QScopedValueRollback<bool> fermo(m_ricalcolo, true);
            if (auto *campo = findChild<QWidget *>(verso))
                campo->setFocus(Qt::OtherFocusReason);
            // Disabling a field that has the focus makes Qt move it to the next widget in the
            // chain, so the focus goes to its target first.
            txtImporto->setEnabled(abilitato);
        },
        Qt::QueuedConnection);
}

void frmImportiDaFatturare::AggiornaContributi()
{
    // Reads the amount from the field, so the line follows each keystroke, and combines it with
    // the decoded charge type.
    etcLabel[EtcContributi]->setText(ArchivioImportiDaFatturare::TestoContributi(
        tqGestioneStringhe::ConvertiImporto(txtImporto->text()), m_valori.riga.tipoAddebito, m_casse));
}

// ---- The pane ------------------------------------------------------------------------

void frmImportiDaFatturare::AggiornaDettaglioAddebito()
{
    // While a search is typed the list moves without the pane following it.
    if (m_campoRicercaAttivo || !Frame())
        return;
    // Stays empty, and so empties the pane, when a card is open, when the list has no current row
    // or when the record id is 0.
    QString html;
    if (Frame()->Visualizza() == tqFrame::Vista::Elenco && dbgElenco->currentIndex().isValid())
        if (const qint32 id = Frame()->IDRecord(); id != 0)
            html = Archivio().HtmlDettaglio(id);
    mDittaInLinea::ValoreSessione(ChiavePannello, html);
    Frame()->RisolviMacro();
}

bool frmImportiDaFatturare::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Focus events are only observed: they still go on to the base class, so the field takes the
    // focus normally and any move decided by FuocoImporti happens afterwards.
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == dbgElenco)
            (void)Protetto(this, [this] { AggiornaDettaglioAddebito(); });
        else if (oggetto == txtImporto)
            FuocoImporti(true);
        else if (oggetto == txtQuantita)
            FuocoImporti(false);
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}
