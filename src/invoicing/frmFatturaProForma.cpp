/*
 * Enters, shows, saves, deletes and prints pro-forma invoices, driven by the events the frame
 * calls on this window. DatiCliente finds the rates and ImpostaAliquote copies them to m_aliquote
 * and m_stato; CalcolaTotali then turns lines, rates and discount into m_totali, from which the
 * labels and the VAT grid are written. SchedaConferma reads the amounts back from those labels, so
 * totals have to be shown before a save. m_fatturate remembers which charges on the card already
 * belong to an issued invoice, and m_lFatturata marks a whole pro-forma as invoiced. The line
 * editor m_righe exists only from InizializzaInput onwards, hence the null tests around it.
 */
#include "invoicing/frmFatturaProForma.h"

#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/CampiClienti.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/ArchivioProForma.h"
#include "invoicing/ComandiProForma.h"
#include "invoicing/EditorRigheFattura.h"
#include "invoicing/PannelliTotali.h"
#include "invoicing/PosizioneQuantita.h"
#include "services/mSiglaIva.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace tg = tqGestioneTabelle;
using TotaliFattura::RegoleTotali;

namespace {

// The window's size in twips.
constexpr int Larghezza = 11400;
constexpr int Altezza = 8400;

// Each value is the index of its field in DatiScheda and the nControllo that SchedaValidate
// receives. NumeroDati has to stay last: it comes out as 5, the field count handed to the base
// class.
enum : quint8 { DatoNumero = 0, DatoData, DatoCliente, DatoModifica, DatoScontoCassa, NumeroDati };

// The three fields with controllaAllUscita are the ones SchedaValidate handles singly. The
// discount has no such flag; the window's event filter recomputes the totals when its box loses
// the focus.
const DefinizioneDato Definizioni[] = {
    {.n = DatoNumero,
     .controllo = "txtNumero",
     .etichetta = "Numero fattura",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoData,
     .controllo = "txtData",
     .etichetta = "Data fattura",
     .tipoInput = cDato::InputData,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoCliente,
     .controllo = "txtNominativo",
     .etichetta = "Cliente",
     .lunghezza = 16,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoModifica, .controllo = "chkModifica"},
    {.n = DatoScontoCassa,
     .controllo = "txtImportoScontoCassa",
     .etichetta = "Importo Sconto Cassa",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 15,
     .minimo = 0},
};

// Key codes of the line grid (Windows virtual keys).
constexpr int TastoF2 = 113;
constexpr int TastoF4 = 115;

const QString CRLF = QStringLiteral("\r\n");

const QString MessaggioCasella =
    QStringLiteral("Per confermare la modifica del documento è necessario barrare la cassella 'Abilita la Modifica del "
                   "Documento'");
const QString MessaggioNonMemorizzabile = QStringLiteral("La fattura non può essere memorizzata!");
const QString MessaggioNessunaStampa = QStringLiteral("Nessuna fattura da stampare o fattura non selezionata!");
const QString DomandaAddebiti = QStringLiteral(
    "A questo cliente sono stati addebitati importi non ancora fatturati.\r\nSi vogliono inserire tali addebiti in "
    "questa fattura pro-forma?");

std::shared_ptr<tg::Connessione> Azienda()
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

// Falls back to an empty title when the session holds no description, so the value is read only
// after its existence is checked.
QString TitoloProForma()
{
    return mDittaInLinea::EsisteValoreSessione(QStringLiteral("DescrizioneProForma"))
               ? mDittaInLinea::ValoriSessione(QStringLiteral("DescrizioneProForma")).toString()
               : QString();
}

// Stores the text in the session only. A page already on screen follows when
// Frame()->RisolviMacro() is called afterwards.
void HtmlNote(const QString &testo)
{
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlNote"), testo);
}

} // namespace

frmFatturaProForma::frmFatturaProForma(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmFatturaProForma"),
                      .didascalia = QStringLiteral("Fattura Pro-Forma"),
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    dbgElenco->installEventFilter(this);
    SeguiElenco([this] { AggiornaNoteHtml(); });
    CostruisciSchede();
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), false);
    HtmlNote(QString());
    // Comes after the cards are built, because InizializzaForm and InizializzaInput use the input
    // cards and the grids without testing them for null.
    CreaFrame();
}

// Defined here, where EditorRigheFattura and cDataGrid are complete types, which the destruction
// of the owned editor and grid objects requires.
frmFatturaProForma::~frmFatturaProForma() = default;

// ---- Cards -----------------------------------------------------------------------------

void frmFatturaProForma::CostruisciSchede()
{
    // The object name matters: the entries of Definizioni refer to their controls by these names,
    // so both have to change together.
    const auto testo = [](QWidget *scheda, const char *nome) {
        auto *t = new QLineEdit(scheda);
        t->setObjectName(QString::fromLatin1(nome));
        return t;
    };

    // Card 0: the document, its lines and its totals.
    auto *c0 = new QGroupBox(this);
    c0->setObjectName(QStringLiteral("corInput0"));
    corInput[0] = c0;
    auto *g0 = new QGridLayout(c0);
    txtNumero = testo(c0, "txtNumero");
    txtData = testo(c0, "txtData");
    txtNominativo = testo(c0, "txtNominativo");
    auto *testata = new QHBoxLayout;
    testata->addWidget(Etichetta(c0, 12, QStringLiteral("Nr.")));
    testata->addWidget(txtNumero);
    testata->addWidget(Etichetta(c0, 14, QStringLiteral("del")));
    testata->addWidget(txtData);
    testata->addWidget(Etichetta(c0, 13, QStringLiteral("Cliente")));
    testata->addWidget(txtNominativo);
    testata->addWidget(Etichetta(c0, 11), 1);
    g0->addLayout(testata, 0, 0, 1, 4);
    chkModifica = new QCheckBox(QStringLiteral("Abilita la Modifica del Documento"), c0);
    chkModifica->setObjectName(QStringLiteral("chkModifica"));
    // Starts hidden, and SchedaAzzera hides it again for a new document. SchedaValidate demands
    // the tick only while the box is not hidden.
    chkModifica->hide();
    g0->addWidget(chkModifica, 1, 0, 1, 4);
    grdInput0 = new GrigliaRighe(c0);
    grdInput0->setObjectName(QStringLiteral("grdInput0"));
    g0->addWidget(grdInput0, 2, 0, 1, 4);
    txtImportoScontoCassa = testo(c0, "txtImportoScontoCassa");
    // The same ProForma rules are passed wherever labels are created, filled, shown or read, so
    // that a label number means the same amount in all those places.
    PannelliTotali::TotaliScheda0(g0, c0, 3, txtImportoScontoCassa, RegoleTotali::ProForma(), CreaEtichetta());
    g0->setRowStretch(2, 1);
    g0->setColumnStretch(1, 1);
    g0->setColumnStretch(3, 1);

    // Card 1: the VAT summary and the totals again.
    auto *c1 = new QGroupBox(this);
    c1->setObjectName(QStringLiteral("corInput1"));
    c1->setWindowTitle(QStringLiteral("Dettaglio Iva"));
    corInput[1] = c1;
    auto *g1 = new QGridLayout(c1);
    grdInput1 = new GrigliaRighe(c1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    g1->addWidget(grdInput1, 0, 0, 1, 4);
    PannelliTotali::TotaliScheda1(g1, c1, 1, RegoleTotali::ProForma(), CreaEtichetta());
    g1->setRowStretch(0, 1);
    g1->setColumnStretch(1, 1);
    g1->setColumnStretch(3, 1);

    // Print card 0: the pro-forma on the list or the card.
    auto *s0 = new QGroupBox(this);
    s0->setObjectName(QStringLiteral("corStampa0"));
    corStampa0 = s0;

    connect(grdInput0, &GrigliaRighe::FuocoRicevuto, this, [this] { grdInput0_GotFocus(); });
    connect(grdInput0, &GrigliaRighe::RigaCambiata, this, [this] { AggiornaNoteHtml(); });
    // The handler changes the key code through its reference parameter, so it must run before the
    // signal returns to the grid; a queued call would be too late.
    connect(grdInput0, &GrigliaRighe::TastoGiu, this, &frmFatturaProForma::grdInput0_KeyDown, Qt::DirectConnection);
    // The filter goes on the viewports, not on the grids, because eventFilter compares the resized
    // object with the viewports to fit the columns.
    grdInput0->viewport()->installEventFilter(this);
    grdInput1->viewport()->installEventFilter(this);
    txtImportoScontoCassa->installEventFilter(this);
}

// ---- Frame events --------------------------------------------------------------------

void frmFatturaProForma::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    // The base class runs first. Clearing lRicercaAttiva matters because AggiornaNoteHtml does
    // nothing while it is set.
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    corInput[0]->setWindowTitle(TitoloProForma());
    m_stato.lRicercaAttiva = false;
}

void frmFatturaProForma::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiClienti::ImpostaCliente(aDati[DatoCliente], etcLabel[11]);
    aDati[DatoScontoCassa].Decimali(2);

    // The lines and their editor.
    m_righe = std::make_unique<EditorRigheFattura>(m_stato, this, EditorRigheFattura::Modo::ProForma);
    m_righe->Inizializza(grdInput0);
    // Through these callbacks the editor has the window refresh totals, labels and side note after
    // its own steps. They capture this, so the editor must not outlive the window.
    m_righe->richiami.CalcolaTotali = [this] { CalcolaTotali(); };
    m_righe->richiami.ImpostaVisibilitaTotali = [this](bool lNascondi) { MostraTotaliContributi(lNascondi); };
    m_righe->richiami.AggiornaPannello = [this] { AggiornaNoteHtml(); };
    m_righe->richiami.PosizioneQuantita = [](const QRect &cella, const QSize &dialogo, const QRect &schermo) {
        // The callback receives the cell before the dialog, while the function called takes the
        // dialog first; the arguments are swapped on purpose.
        return PosizioneQuantita::PosizionaFinestraSuCella(dialogo, cella, schermo);
    };
    // A line already invoiced stays: neither the invoiced pro-forma's saved
    // lines nor an invoiced charge of any pro-forma is taken off the card.
    m_righe->richiami.RigaNonEliminabile = [this](const RigaFattura &r) {
        // A line with charge Id 0 passes this test even on an invoiced pro-forma. A line with
        // charge Id 57 is held when m_lFatturata is set, or when 57 is a key of m_fatturate.
        return r.nIdImportoDaFatturare != 0 && (m_lFatturata || m_fatturate.count(r.nIdImportoDaFatturare) > 0);
    };

    // The VAT summary, read only.
    PannelliTotali::ColonneRiepilogoIva(grdInput1, RegoleTotali::ProForma());
    m_objGridIva = std::make_unique<cDataGrid>();
    m_objGridIva->Inizializza(grdInput1);
    m_objGridIva->DisabilitaInserimento(true);

    // Captions of the company's funds and other withholding.
    for (const auto &[n, testo] :
         TotaliFattura::DidascalieTotali(TotaliFattura::DatiCasse::DaAzienda(),
                                         mDittaInLinea::DescrizioneAltraRitenuta(), RegoleTotali::ProForma()))
        if (etcLabel[n])
            etcLabel[n]->setText(testo);

    // The company's rates, before any customer.
    ImpostaAliquote(TotaliFattura::AliquoteProForma(0, Orologio::Oggi()));
    CollegaElenco();
}

void frmFatturaProForma::MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando)
{
    // AnnullaComando is only ever raised here: when the command object does not handle the
    // command, the value set by the caller stays.
    Q_UNUSED(nScheda)
    if (Comandi().MenuComando(nTipo, cComando))
        AnnullaComando = true;
}

void frmFatturaProForma::Stampa(quint8 nScheda)
{
    Comandi().Stampa(nScheda);
}

ComandiProForma frmFatturaProForma::Comandi()
{
    // A new command object is built for each call. The title is copied at that moment, while the
    // record Id and the list's visibility are read through closures when asked for; without a
    // frame the record Id is 0.
    FinestraProForma f;
    f.proprietario = this;
    f.cDidascalia = windowTitle();
    f.IDRecord = [this] { return Frame() ? Frame()->IDRecord() : 0; };
    f.ElencoVisibile = [this] { return m_lElencoVisibile; };
    return ComandiProForma(Azienda(), f);
}

void frmFatturaProForma::SchedaAzzera(DatiScheda &aDati, QString &cIntestazione)
{
    // The order counts: rates are set before CalcolaTotali uses them, and lInserimento before
    // MostraTotaliContributi passes it on. The invoiced marks of the previous document are cleared
    // too, or its locks would carry over to the new one.
    Q_UNUSED(cIntestazione)
    // 1. The company's rates, no customer yet.
    DatiCliente(0, Orologio::Oggi());
    // 2-4. A new pro-forma, an empty grid, the fields open.
    chkModifica->setChecked(false);
    chkModifica->hide();
    m_stato.lInserimento = true;
    m_stato.lRigheModificate = false;
    m_lFatturata = false;
    m_fatturate.clear();
    if (m_righe) {
        // An invoiced pro-forma shown earlier leaves the grid closed to new lines, and
        // SchedaConferma would then write nothing, so it is reopened here.
        m_righe->objGridFattura().DisabilitaInserimento(false);
        m_righe->SvuotaRighe();
        m_righe->DimensionaGrigliaRighe();
    }
    HtmlNote(QString());
    txtNumero->setEnabled(true);
    txtData->setEnabled(true);
    txtNominativo->setEnabled(true);
    etcLabel[11]->hide();
    // 5-6. The number proposed in the computer's year, today's date; a number
    // that cannot be read leaves the field empty.
    const QDate oggi = Orologio::Oggi();
    qint32 numero = 0;
    tqSistema::SenzaEccezioni([&] { numero = ArchivioProForma::NumeroProposto(Azienda(), oggi.year()); });
    // A proposal of 0 becomes an empty text, not "0"; since the field is mandatory, the user has
    // to type a number.
    aDati[DatoNumero].Valore(numero > 0 ? QString::number(numero) : QString());
    aDati[DatoData].Valore(oggi.toString(QStringLiteral("dd/MM/yyyy")));
    aDati[DatoCliente].Valore(QString());
    aDati[DatoScontoCassa].Valore(QString());
    // 7. Totals.
    CalcolaTotali();
    // Follows CalcolaTotali because the visibility rules read the texts of the labels. With all
    // rates at zero the contribution labels are asked to be hidden.
    MostraTotaliContributi(TotaliFattura::AliquoteTutteZero(m_aliquote));
}

void frmFatturaProForma::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda)
{
    Q_UNUSED(cIntestazione)
    Q_UNUSED(nScheda)
    const auto letta = ArchivioProForma::Carica(Azienda(), IDRecord);
    // Raised before any control or member is touched, so a record that has meanwhile disappeared
    // leaves the card as it was.
    if (!letta)
        throw Errore(0, ArchivioProForma::MessaggioProFormaEliminata, QStringLiteral("frmFatturaProForma"));
    const ArchivioProForma::ProForma &pf = *letta;

    // 1. Number and date of a stored pro-forma are never changed.
    chkModifica->setChecked(false);
    m_stato.lInserimento = false;
    m_stato.lRigheModificate = false;
    // Open only while the card is being filled; SchedaVisualizza locks the customer again when the
    // stored document is shown.
    txtNominativo->setEnabled(true);
    txtNumero->setEnabled(false);
    txtData->setEnabled(false);
    // 2. The header.
    aDati[DatoNumero].Valore(QString::number(pf.nNumeroDocumento));
    aDati[DatoData].Valore(pf.dDataDocumento.toString(QStringLiteral("dd/MM/yyyy")));
    aDati[DatoCliente].Valore(QString::number(pf.nCodRubrica));
    aDati[DatoScontoCassa].Valore(pf.nImportoScontoCassa.formatta());
    m_lFatturata = pf.lPartitaChiusa;
    // 3-4. The stored totals as stored; the contribution labels by the
    // company's rates and the stored amounts.
    m_totali = TotaliFattura::RisultatoTotali();
    // The amounts are taken from the record and not recalculated, so a document keeps its figures
    // even if the rates have changed since it was saved. The fields that CalcolaTotali would
    // otherwise fill are therefore set by hand.
    m_totali.totali = pf.totali;
    m_totali.nScontoCassa = pf.nImportoScontoCassa;
    m_totali.nLunghezzaAssoggettamento = RegoleTotali::ProForma().nLunghezzaAssoggettamento;
    MostraTestiTotali();
    // Decided now with the company's rates (customer 0) at the document's date, but applied only
    // at the end, after DatiCliente has put the customer's rates in m_aliquote.
    const bool lNascondi =
        TotaliFattura::NascondiTotaliMemorizzati(TotaliFattura::AliquoteProForma(0, pf.dDataDocumento), pf.totali);
    // 5. Lines and the stored VAT summary.
    m_fatturate.clear();
    std::vector<RigaFattura> righe;
    for (const ArchivioProForma::RigaProForma &r : pf.righe) {
        // Charge 57 billed by invoice 12 is kept as m_fatturate[57] = 12. The plain RigaFattura
        // given to the editor has no place for the invoice Id, and SchedaConferma puts it back
        // from this map.
        if (r.nIDFatturaEmessa != 0)
            m_fatturate[r.nIdImportoDaFatturare] = r.nIDFatturaEmessa;
        // Copies only the RigaFattura part of the line, which is all the editor works with.
        righe.push_back(r);
    }
    if (m_righe) {
        m_righe->MostraRighe(righe);
        m_righe->DimensionaGrigliaRighe();
    }
    // Kept in m_totali as well as shown, because SchedaConferma takes the VAT rows from there and
    // SchedaValidate recalculates only a new pro-forma.
    m_totali.righe = TotaliFattura::CaricaDettaglioIva(pf.nID, RegoleTotali::ProForma());
    PannelliTotali::MostraRiepilogoIva(grdInput1, m_totali.righe);
    // 6. The customer.
    DatiCliente(pf.nCodRubrica, pf.dDataDocumento);
    m_stato.lInserimento = false;
    MostraTotaliContributi(lNascondi);
    // 7. An invoiced pro-forma takes no line.
    if (m_righe)
        m_righe->objGridFattura().DisabilitaInserimento(m_lFatturata);
    // With the box hidden SchedaValidate asks for no tick; an invoiced pro-forma is stopped in
    // SchedaConferma instead.
    chkModifica->setVisible(!m_lFatturata);
    // 8. The side note.
    AggiornaNoteHtml();
}

void frmFatturaProForma::SchedaModificata(DatiScheda &aDati, bool &lModificata)
{
    // Adds to the verdict already reached and never withdraws it: changed lines make the card
    // count as changed even when no field was.
    Q_UNUSED(aDati)
    lModificata = lModificata || m_stato.lRigheModificate;
}

// ---- Checks ---------------------------------------------------------------------------

void frmFatturaProForma::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    // Serves both the check of one field on leaving it and the check of the whole card before
    // saving. Steps 1 to 3 stop at the first refusal, while steps 6 and 7 can both speak in the
    // same run. Annulla is only ever set to true.
    const QString titolo = windowTitle();
    const bool tutta = nControllo == tqFrame::TuttaLaScheda;
    const auto db = Azienda();

    // 1. A stored pro-forma is saved only with the box ticked.
    if (tutta && !m_stato.lInserimento && !chkModifica->isHidden() && !chkModifica->isChecked()) {
        tqSistema::Messaggio(MessaggioCasella, tqSistema::vbCritical, titolo);
        chkModifica->setFocus();
        Annulla = true;
        return;
    }
    // Read from the date box, which SchedaAzzera opens and SchedaCarica and SchedaConferma close,
    // so number and date are examined only while they can still be typed.
    const bool lNuova = txtData->isEnabled();
    // 2. Number taken and the neighbours' dates.
    if ((tutta || nControllo == DatoData) && lNuova && Data().isValid()) {
        const ArchivioProForma::EsitoNumeroData esito = ArchivioProForma::ControllaNumeroData(db, Numero(), Data());
        // Written before the refusal is looked at, so the new number stays even when the date is
        // rejected, and step 3 then examines that number instead of the one typed.
        if (esito.lNumeroSpostato)
            aDati[DatoNumero].Valore(QString::number(esito.nNumero));
        if (!esito.cRifiuto.isEmpty()) {
            tqSistema::Messaggio(esito.cRifiuto, tqSistema::vbCritical, ArchivioProForma::TitoloData);
            txtData->setFocus();
            Annulla = true;
            return;
        }
    }
    // 3. A number already used in the year.
    if ((tutta || nControllo == DatoNumero) && lNuova && Data().isValid()) {
        const QString domanda = ArchivioProForma::DomandaNumeroUsato(db, Numero(), Data());
        // An empty question means there is nothing to ask. Otherwise only an explicit Yes goes on
        // with the used number; closing the message counts as a refusal.
        if (!domanda.isEmpty() &&
            tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion, titolo) != tqSistema::vbYes) {
            txtNumero->setFocus();
            Annulla = true;
            return;
        }
    }
    // 4. The customer chosen: its data, an empty grid, the offer of its free charges.
    if (nControllo == DatoCliente) {
        // Reached only when the customer box is checked on its own. The whole-card check skips
        // this step, since it empties the grid and would throw away the lines about to be saved.
        // Without a valid document date the rates are those of today.
        DatiCliente(Cliente(), Data().isValid() ? Data() : Orologio::Oggi());
        m_fatturate.clear();
        if (m_righe)
            m_righe->SvuotaRighe();
        // Customer 0 is ruled out first, so an empty box causes no query. The 0 given to
        // CaricaRigheFattura stands for no stored pro-forma, leaving just the customer's charges
        // to load.
        if (Cliente() != 0 && ArchivioProForma::ContaAddebitiLiberi(db, Cliente()) > 0 &&
            tqSistema::Messaggio(DomandaAddebiti, tqSistema::vbYesNo + tqSistema::vbQuestion, titolo) ==
                tqSistema::vbYes)
            CaricaRigheFattura(0);
        // CaricaRigheFattura has already done this for a new document, but when no charge is taken
        // over the totals must still fall back to those of an empty grid.
        if (m_stato.lInserimento)
            CalcolaTotali();
        AggiornaNoteHtml();
        MostraTotaliContributi(TotaliFattura::AliquoteTutteZero(m_aliquote));
        return;
    }
    // Leaving a single field ends here. The recalculation that follows is needed because
    // SchedaConferma saves the label texts.
    if (!tutta)
        return;
    // 5. A new pro-forma's totals.
    if (m_stato.lInserimento)
        CalcolaTotali();
    // 6. No line; the sequence question below still comes.
    if (grdInput0->Righe() < 2) {
        // A grid count of 0 or 1 is treated as having no line; 2 is the lowest count that passes.
        tqSistema::Messaggio(MessaggioNonMemorizzabile, tqSistema::vbExclamation, titolo);
        grdInput0->setFocus();
        Annulla = true;
    }
    // 7. The number out of sequence.
    if (txtNumero->isEnabled() && Numero() > 1 && Data().isValid()) {
        // Number 1 is not questioned. For the others the default button is No, so pressing Enter
        // without reading sends the user back to the number.
        const QString domanda = ArchivioProForma::DomandaSequenza(db, Numero(), Data());
        if (!domanda.isEmpty() &&
            tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                                 titolo) != tqSistema::vbYes) {
            txtNumero->setFocus();
            Annulla = true;
        }
    }
}

// ---- Save and delete --------------------------------------------------------------------

void frmFatturaProForma::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    Q_UNUSED(Annulla)
    // An invoiced pro-forma is never written.
    if (m_lFatturata || (m_righe && m_righe->objGridFattura().DisabilitaInserimento())) {
        // A grid closed to new lines has the same effect as m_lFatturata. Nothing is written,
        // IDRecord and Annulla stay as received, and only number and date are locked.
        txtNumero->setEnabled(false);
        txtData->setEnabled(false);
        return;
    }
    ArchivioProForma::ProForma pf;
    // Id of the record being saved; after Salva the same field is handed back to the frame through
    // IDRecord.
    pf.nID = IDRecord;
    pf.nCodRubrica = qint32(Cliente());
    pf.nNumeroDocumento = Numero();
    pf.dDataDocumento = Data();
    pf.nImportoScontoCassa = tqGestioneStringhe::ConvertiImporto(txtImportoScontoCassa->text());
    // The totals as the first card shows them.
    const auto mostrato = [this](int n) {
        // Turns a label's text back into an amount, so what is stored is what the user saw,
        // rounding included. A label that was not created counts as zero.
        return etcLabel[n] ? tqGestioneStringhe::ConvertiImporto(etcLabel[n]->text()) : Currency();
    };
    TotaliDocumento &t = pf.totali;
    // These numbers must agree with the ones TestiTotali writes to. The other withholding takes
    // its number from the rules instead of a constant.
    t.nImporto = mostrato(3);
    t.nImponibile = mostrato(1);
    t.nIva = mostrato(2);
    t.nTotaleAltriAddebiti = mostrato(18);
    t.nCassa1 = mostrato(21);
    t.nCassa2 = mostrato(24);
    t.nRitenutaAcconto = mostrato(23);
    t.nAltraRitenuta = mostrato(RegoleTotali::ProForma().nAltraImporto0);
    if (m_righe)
        for (const RigaFattura &r : m_righe->Righe()) {
            ArchivioProForma::RigaProForma riga;
            // Fills the common part of the line; the invoice Id is then looked up by charge Id.
            // With m_fatturate[57] = 12, a line for charge 57 gets 12 again, and a charge missing
            // from the map gets 0.
            static_cast<RigaFattura &>(riga) = r;
            const auto f = m_fatturate.find(r.nIdImportoDaFatturare);
            riga.nIDFatturaEmessa = f != m_fatturate.end() ? f->second : 0;
            pf.righe.push_back(riga);
        }
    pf.righeIva = m_totali.RigheIva();

    // A failure goes out to the frame, which tells it; the card keeps what was typed.
    const ArchivioProForma::EsitoSalvataggio esito = ArchivioProForma::Salva(Azienda(), pf);
    // The card is left untouched: lRigheModificate and lInserimento keep their values, so the
    // typed changes still count as unsaved.
    if (esito.lBloccato)
        return;
    IDRecord = pf.nID;
    // The save may have assigned another number than the one typed, and the field has to show the
    // one stored.
    if (esito.lNumeroSpostato)
        aDati[DatoNumero].Valore(QString::number(esito.nNumeroDocumento));
    // From here the document is in the same state as one opened by SchedaCarica: number and date
    // closed, no longer new, no pending line changes.
    txtNumero->setEnabled(false);
    txtData->setEnabled(false);
    m_stato.lInserimento = false;
    m_stato.lRigheModificate = false;
    // The lines keep the queue Ids the save gave them, so that a later save rewrites the same rows.
    if (m_righe) {
        // MostraRighe rebuilds the grid, so the current row is noted first and restored
        // afterwards. Rows count from 1: row 3 is restored if at least 3 rows remain, otherwise
        // the grid's own choice stands.
        const int riga = grdInput0->RigaCorrente();
        m_righe->MostraRighe(std::vector<RigaFattura>(pf.righe.begin(), pf.righe.end()));
        if (riga >= 1 && riga <= grdInput0->Righe())
            grdInput0->RigaCorrente(riga);
    }
}

void frmFatturaProForma::SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla)
{
    // Starts as refused and is released only by the last statement, so a No to the first question
    // or an exception from the archive leaves the deletion cancelled.
    Q_UNUSED(aDati)
    Annulla = true;
    const QString titolo = windowTitle();
    const auto db = Azienda();
    if (tqSistema::Messaggio(ArchivioProForma::DomandaEliminazione(db, IDRecord),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             titolo) != tqSistema::vbYes)
        return;
    // Asked before anything is written; closing the question keeps the charges.
    const bool conserva = tqSistema::Messaggio(ArchivioProForma::DomandaConservaAddebiti,
                                               tqSistema::vbYesNo + tqSistema::vbQuestion, titolo) != tqSistema::vbNo;
    ArchivioProForma::Elimina(db, IDRecord, conserva);
    Annulla = false;
}

// ---- Views and the list -------------------------------------------------------------------

void frmFatturaProForma::SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda)
{
    Q_UNUSED(aDati)
    // 1-2. The list's title and the side note.
    dbgElenco->setProperty("Tag", TitoloProForma());
    // Set before AggiornaNoteHtml, which passes it on to decide the note; the print and menu
    // commands read the same flag.
    m_lElencoVisibile = nTipo == tqFrame::Vista::Elenco;
    if (m_lElencoVisibile)
        CollegaElenco();
    AggiornaNoteHtml();
    // 3. The list and the print card start without a note.
    if (nTipo != tqFrame::Vista::SchedaInput) {
        HtmlNote(QString());
        Frame()->RisolviMacro();
    }
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 0) {
        // 4. A stored pro-forma: the customer stays.
        if (!m_stato.lInserimento) {
            // The focus is moved before the customer box is disabled, because Qt takes the focus
            // from a disabled control and would pick the next one itself.
            Frame()->ButtonANNULLA()->setFocus();
            txtNominativo->setEnabled(false);
        }
        // 5. A new one starts from its number.
        if (txtNumero->isEnabled())
            txtNumero->setFocus();
    }
    // 6. Nothing to print.
    if (nTipo == tqFrame::Vista::SchedaStampa && Frame()->IDRecord() == 0) {
        tqSistema::Messaggio(MessaggioNessunaStampa, tqSistema::vbCritical, windowTitle());
        // Record Id 0 means nothing is selected; without the OK button the empty print card cannot
        // be confirmed.
        Frame()->ButtonOK()->hide();
    }
}

void frmFatturaProForma::SelezioneValidate(qint32 IDRecord, bool &Annulla, qint32 Operazione)
{
    if (Operazione != tqFrame::Selezione::Apri)
        return;
    // An empty text means the record may be opened. The result also goes to m_lFatturata, which a
    // later SchedaCarica sets again from the stored record.
    const QString rifiuto = ArchivioProForma::RifiutoApertura(Azienda(), IDRecord);
    m_lFatturata = !rifiuto.isEmpty();
    if (m_lFatturata) {
        tqSistema::Messaggio(rifiuto, tqSistema::vbInformation, windowTitle());
        Annulla = true;
    }
}

void frmFatturaProForma::CampoRicercaFocus()
{
    // Raised before the note is emptied, so that row changes in the list during the search do not
    // write it again.
    m_stato.lRicercaAttiva = true;
    HtmlNote(QString());
    Frame()->RisolviMacro();
}

void frmFatturaProForma::CampoRicercaLostFocus()
{
    // Lowered first, since AggiornaNoteHtml would otherwise return without doing anything.
    m_stato.lRicercaAttiva = false;
    AggiornaNoteHtml();
}

// ---- Customer, lines and totals -------------------------------------------------------------

void frmFatturaProForma::DatiCliente(qint64 nCodRubrica, const QDate &dData)
{
    // Customer 0 gives the company's own rates, and the date decides which rates apply.
    const TotaliFattura::AliquoteTotali aliquote = TotaliFattura::AliquoteProForma(qint32(nCodRubrica), dData);
    QString descrizione;
    // The customer record is read only for the description of an exemption, so customers without
    // one cost no extra query.
    if (nCodRubrica != 0 && !aliquote.cSiglaIvaEsenzione.isEmpty())
        descrizione =
            ArchivioProForma::LeggiCliente(Azienda(), nCodRubrica, dData.year(), mDittaInLinea::AliquotaRitenuta())
                .cDescrizioneEsenzione;
    ImpostaAliquote(aliquote, descrizione);
}

void frmFatturaProForma::ImpostaAliquote(const TotaliFattura::AliquoteTotali &aliquote,
                                         const QString &cDescrizioneEsenzione)
{
    // The rates live twice: m_aliquote feeds the totals, m_stato feeds the line editor. Change
    // them only through this method, or lines and totals would follow different rates.
    m_aliquote = aliquote;
    // The editor reads the exemption and the rates from its state.
    m_stato.nAlqCassa1 = aliquote.nAlqCassa1;
    m_stato.nAlqCassa2 = aliquote.nAlqCassa2;
    m_stato.nAlqRitenuta = aliquote.nAlqRitenuta;
    m_stato.nAlqAltraRitenuta = aliquote.nAlqAltraRitenuta;
    m_stato.cSiglaIvaCassa1 = aliquote.cSiglaIvaCassa1;
    m_stato.cSiglaIvaCassa2 = aliquote.cSiglaIvaCassa2;
    // The VAT rates of the two funds are looked up from their codes here, so they have to be
    // refreshed whenever the codes are.
    m_stato.nAlqIvaCassa1 = mSiglaIva::AliquotaSiglaIva(aliquote.cSiglaIvaCassa1);
    m_stato.nAlqIvaCassa2 = mSiglaIva::AliquotaSiglaIva(aliquote.cSiglaIvaCassa2);
    m_stato.cSiglaIvaEsenzione = aliquote.cSiglaIvaEsenzione;
    m_stato.cDescrizioneEsenzione = cDescrizioneEsenzione;
}

void frmFatturaProForma::CaricaRigheFattura(qint32 nIDProForma)
{
    if (!m_righe)
        return;
    std::vector<RigaFattura> righe;
    // The map is rebuilt together with the lines, since an entry left from other lines would block
    // a deletion or save a wrong invoice Id.
    m_fatturate.clear();
    for (const ArchivioProForma::RigaProForma &r :
         ArchivioProForma::CaricaRighe(Azienda(), Cliente(), nIDProForma, m_stato.cSiglaIvaEsenzione)) {
        if (r.nIDFatturaEmessa != 0)
            m_fatturate[r.nIdImportoDaFatturare] = r.nIDFatturaEmessa;
        righe.push_back(r);
    }
    m_righe->MostraRighe(righe);
    m_righe->DimensionaGrigliaRighe();
    if (m_stato.lInserimento)
        CalcolaTotali();
}

void frmFatturaProForma::CalcolaTotali()
{
    // Before the editor exists the line list is empty. m_totali is replaced as a whole, so the
    // stored figures of a loaded document are lost once this runs. Label visibility is not touched
    // here; the callers see to it.
    const std::vector<RigaFattura> righe = m_righe ? m_righe->Righe() : std::vector<RigaFattura>();
    m_totali = TotaliFattura::CalcolaTotaliProForma(righe, m_aliquote, txtImportoScontoCassa->text());
    MostraTestiTotali();
    PannelliTotali::MostraRiepilogoIva(grdInput1, m_totali.righe);
}

void frmFatturaProForma::MostraTestiTotali()
{
    // A number without a label on this window is skipped, so the texts may cover more amounts than
    // the cards show.
    for (const auto &[n, testo] : TotaliFattura::TestiTotali(m_totali, RegoleTotali::ProForma()))
        if (etcLabel[n])
            etcLabel[n]->setText(testo);
}

void frmFatturaProForma::MostraTotaliContributi(bool lNascondi)
{
    // Reads the current label texts through the callback, so it has to run after the texts have
    // been written. Besides lNascondi, the result depends on whether the document is new and on
    // the rates in m_aliquote.
    const auto visibili = TotaliFattura::VisibilitaTotali(
        lNascondi, m_stato.lInserimento, m_aliquote,
        [this](int n) { return etcLabel[n] ? etcLabel[n]->text() : QString(); }, RegoleTotali::ProForma());
    for (const auto &[n, visibile] : visibili)
        if (etcLabel[n])
            etcLabel[n]->setVisible(visibile);
}

void frmFatturaProForma::AggiornaNoteHtml()
{
    // During a search the note stays empty, and while the window is being built there is no frame
    // yet to resolve the page.
    if (m_stato.lRicercaAttiva || !Frame())
        return;
    ArchivioProForma::StatoNota stato;
    stato.lElencoVisibile = m_lElencoVisibile;
    stato.lInserimentoChiuso = m_righe && m_righe->objGridFattura().DisabilitaInserimento();
    stato.nIDRecord = Frame()->IDRecord();
    // The current row may have no line behind it; the selected line then keeps its default value
    // in the note's state.
    if (m_righe && grdInput0->Righe() > 0)
        if (const RigaFattura *r = m_righe->Riga(grdInput0->RigaCorrente()))
            stato.rigaSelezionata = *r;
    stato.nCodRubrica = Cliente();
    stato.cSiglaIvaEsenzione = m_stato.cSiglaIvaEsenzione;
    stato.cDescrizioneEsenzione = m_stato.cDescrizioneEsenzione;
    stato.nAlqRAAzienda = mDittaInLinea::AliquotaRitenuta();
    QString nota;
    // A failed read leaves the text empty, and that empty note is shown, so trouble with the side
    // note never stops work on the card.
    tqSistema::SenzaEccezioni([&] { nota = ArchivioProForma::NotaHtml(Azienda(), stato); });
    HtmlNote(nota);
    Frame()->RisolviMacro();
}

qint64 frmFatturaProForma::Cliente() const
{
    // Text that is not a number gives 0, which the rest of the window takes as no customer: "125"
    // gives 125, an empty box gives 0.
    return txtNominativo ? txtNominativo->text().trimmed().toLongLong() : 0;
}

QDate frmFatturaProForma::Data() const
{
    // An incomplete text or an impossible day such as 31 February gives an invalid date, and the
    // callers test isValid before using it in their checks.
    return txtData ? QDate::fromString(txtData->text().trimmed(), QStringLiteral("dd/MM/yyyy")) : QDate();
}

qint32 frmFatturaProForma::Numero() const
{
    // The field takes at most 9 digits, so even 999999999 fits in 32 bits; an empty or unreadable
    // text gives 0.
    return txtNumero ? txtNumero->text().trimmed().toInt() : 0;
}

// ---- Controls ----------------------------------------------------------------------------

void frmFatturaProForma::grdInput0_GotFocus()
{
    // The customer first; entering the lines with a customer locks it.
    if (txtNominativo->text().trimmed().isEmpty()) {
        // Returns before the lock below, otherwise an empty customer box would be disabled and
        // could no longer be filled.
        txtNominativo->setFocus();
        return;
    }
    txtNominativo->setEnabled(false);
}

void frmFatturaProForma::grdInput0_KeyDown(int &codice, int shift)
{
    Q_UNUSED(shift)
    if (m_righe && (codice == TastoF2 || codice == TastoF4)) {
        // The 0 goes back to the grid through the reference in place of the key. F2 and F4 both
        // lead to the same editor action.
        codice = 0;
        m_righe->TastoF2F4();
    }
}

bool frmFatturaProForma::eventFilter(QObject *oggetto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (oggetto == dbgElenco) {
            CollegaElenco();
            // Exceptions are held back here and in the discount case below because they must not
            // travel through Qt's event delivery.
            tqSistema::SenzaEccezioni([&] { AggiornaNoteHtml(); });
        }
        break;
    case QEvent::FocusOut:
        // The amount to collect follows the discount as soon as the box is left.
        if (oggetto == txtImportoScontoCassa)
            tqSistema::SenzaEccezioni([&] { CalcolaTotali(); });
        break;
    case QEvent::Resize:
        // The viewport can be resized before InizializzaInput has created the editor, hence the
        // test on m_righe.
        if (oggetto == grdInput0->viewport() && m_righe)
            m_righe->DimensionaGrigliaRighe();
        else if (oggetto == grdInput1->viewport())
            PannelliTotali::DimensionaRiepilogoIva(grdInput1, RegoleTotali::ProForma());
        break;
    default:
        break;
    }
    // The cases above only react to the event; it is always passed on, so the base class and the
    // control still receive it.
    return FinestraRecord::eventFilter(oggetto, evento);
}
