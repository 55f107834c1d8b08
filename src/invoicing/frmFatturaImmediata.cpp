/*
 * Runs a record window for the invoices of one series: four input cards (document, VAT summary,
 * e-invoice data, references) and two print cards. The frame calls the Scheda methods, which move
 * values between the descriptors aDati, the grids and the shared state m_stato, and hand
 * numbering, checks, totals, storage and printing to the invoicing modules. DocumentoScheda
 * gathers the cards into one DocumentoFattura for the checks and the save; SchedaCarica takes the
 * opposite way. The constructor builds the cards before the frame, and InizializzaInput makes the
 * line editor m_righe, so code that can run earlier tests it for null.
 */
#include "invoicing/frmFatturaImmediata.h"

#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/CampiClienti.h"
#include "database/CodicePagamento.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "invoicing/CalcoliFattura.h"
#include "invoicing/ComandiFattura.h"
#include "invoicing/EditorRigheFattura.h"
#include "invoicing/ImportazioneReverse.h"
#include "invoicing/IncassoFattura.h"
#include "invoicing/NumerazioneFattura.h"
#include "invoicing/PannelliTotali.h"
#include "invoicing/PannelloDocumento.h"
#include "invoicing/PosizioneQuantita.h"
#include "services/mSiglaIva.h"
#include "shell/Avvio.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace tg = tqGestioneTabelle;

namespace {

// The window's size in twips.
constexpr int Larghezza = 12600;
constexpr int Altezza = 8400;

// Descriptors of aDati: card 0, the slip of print card 1, card 2 (e-invoice
// data), the inner card of card 3 (a reference).
enum : quint8 {
    // Each value is the descriptor's index in aDati, so the order is part of the code: two loops
    // further down run over ranges of these names, and the static_asserts tie some of them to
    // numbers used elsewhere.
    DatoNumero = 0,
    DatoData,
    DatoCliente,
    DatoCodIncasso,
    DatoModifica,
    DatoScontoCassa,
    DatoEuro,
    DatoCausale,
    DatoRiga,
    DatoColonna,
    DatoCausaleDocumento,
    DatoBolloAssolto,
    DatoBolloImporto,
    DatoRiferimentoAmministrazione,
    DatoSAL,
    DatoPagamentoModalita,
    DatoPagamentoDataScadenza,
    DatoPagamentoUfficioPostale,
    DatoPagamentoIstituto,
    DatoPagamentoIBAN,
    DatoPagamentoBIC,
    DatoEsigibilitaIva,
    // Kept in front of DatoRifLinea so that the loops from DatoRifLinea to DatoCIG leave it out:
    // the kind is a combo box, set and read by its index and not as text.
    DatoTipoRiferimento,
    DatoRifLinea,
    // From here to DatoCIG the order is that of columns 2 to 7 of grdInput3.
    // SchedaInternaVisualizza finds the column as n - DatoNumDoc + 2: DatoDataDoc gives 3, DatoCIG
    // gives 7. A name put between them shifts the boxes against the columns.
    DatoNumDoc,
    DatoDataDoc,
    DatoNumItem,
    DatoCommessa,
    DatoCUP,
    DatoCIG,
    NumeroDatiFattura
};
// The constructor gives the base class NumeroDati as the number of descriptors, so a name added to
// the enum without raising that constant stops the build here instead of indexing past the end.
static_assert(NumeroDatiFattura == frmFatturaImmediata::NumeroDati);
// The fields the card checks are the checks' own numbers.
static_assert(int(DatoNumero) == int(ControlliFattura::CampoNumero) &&
              int(DatoData) == int(ControlliFattura::CampoData) &&
              int(DatoCliente) == int(ControlliFattura::CampoCliente) &&
              int(DatoPagamentoModalita) == int(ControlliFattura::CampoPagamentoModalita));

// The number's and the date's captions name the series' document: set after the table.
const DefinizioneDato Definizioni[] = {
    {.n = DatoNumero, .controllo = "txtNumero", .tipoInput = cDato::InputCifre, .lunghezza = 9, .obbligatorio = true},
    {.n = DatoData,
     .controllo = "txtData",
     .tipoInput = cDato::InputData,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoCliente,
     .controllo = "txtNominativo",
     .etichetta = "Cliente",
     .lunghezza = 16,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoCodIncasso, .controllo = "txtCodIncasso"},
    {.n = DatoModifica, .controllo = "chkModifica"},
    {.n = DatoScontoCassa,
     .controllo = "txtImportoScontoCassa",
     .etichetta = "Importo Sconto Cassa",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 15,
     .minimo = 0},
    {.n = DatoEuro,
     .controllo = "txtEuro",
     .etichetta = "Importo",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 15,
     .obbligatorio = true},
    {.n = DatoCausale, .controllo = "txtCausale", .etichetta = "Causale"},
    {.n = DatoRiga,
     .controllo = "txtRiga",
     .etichetta = "Posizionamento verticale",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 2,
     .decimali = 0},
    {.n = DatoColonna,
     .controllo = "txtColonna",
     .etichetta = "Posizionamento orizzontale",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 2,
     .decimali = 0},
    {.n = DatoCausaleDocumento, .controllo = "txtCausaleDocumento", .etichetta = "Causale documento", .lunghezza = 200},
    {.n = DatoBolloAssolto,
     .controllo = "chkBolloAssolto",
     .etichetta = "Bollo assolto ai sensi del decreto MEF 17 giugno 2014 (art.6)"},
    {.n = DatoBolloImporto,
     .controllo = "txtBolloImporto",
     .etichetta = "Importo Bollo",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 12},
    {.n = DatoRiferimentoAmministrazione,
     .controllo = "txtRiferimentoAmministrazione",
     .etichetta = "Riferimento Amministrazione",
     .lunghezza = 20},
    {.n = DatoSAL,
     .controllo = "txtSAL",
     .etichetta = "Fase SAL",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 3,
     .minimo = 0},
    {.n = DatoPagamentoModalita,
     .controllo = "txtPagamentoModalita",
     .etichetta = "Modalità di pagamento",
     .lunghezza = 4,
     .maiuscolo = true,
     .controllaAllUscita = true},
    {.n = DatoPagamentoDataScadenza,
     .controllo = "txtPagamentoDataScadenza",
     .etichetta = "Data Scadenza Pagamento",
     .tipoInput = cDato::InputData},
    {.n = DatoPagamentoUfficioPostale,
     .controllo = "txtPagamentoUfficioPostale",
     .etichetta = "Codice Ufficio Postale",
     .lunghezza = 20},
    {.n = DatoPagamentoIstituto,
     .controllo = "txtPagamentoIstituto",
     .etichetta = "Istituto Finanziario",
     .lunghezza = 80},
    {.n = DatoPagamentoIBAN, .controllo = "txtPagamentoIBAN", .etichetta = "IBAN", .lunghezza = 27, .maiuscolo = true},
    {.n = DatoPagamentoBIC, .controllo = "txtPagamentoBIC", .etichetta = "BIC", .lunghezza = 11, .maiuscolo = true},
    {.n = DatoEsigibilitaIva, .controllo = "cmbEsigibilitaIva", .etichetta = "Esigibilità Iva"},
    {.n = DatoTipoRiferimento, .controllo = "cmbTipo", .etichetta = "Tipo Dato"},
    {.n = DatoRifLinea,
     .controllo = "txtRifLinea",
     .etichetta = "Riferimento Numero Linea",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4},
    {.n = DatoNumDoc, .controllo = "txtNumDoc", .etichetta = "Numero Documento", .lunghezza = 20},
    {.n = DatoDataDoc, .controllo = "txtDataDoc", .etichetta = "Data Documento", .tipoInput = cDato::InputData},
    {.n = DatoNumItem, .controllo = "txtNumItem", .etichetta = "NumItem", .lunghezza = 20},
    {.n = DatoCommessa, .controllo = "txtCommessa", .etichetta = "Codice Commessa o Convenzione", .lunghezza = 100},
    {.n = DatoCUP, .controllo = "txtCUP", .etichetta = "Codice CUP", .lunghezza = 15},
    {.n = DatoCIG, .controllo = "txtCIG", .etichetta = "Codice CIG", .lunghezza = 15},
};

// Key codes of the grids (Windows virtual keys).
constexpr int TastoInvio = 13;
constexpr int TastoF2 = 113;
constexpr int TastoF4 = 115;
constexpr int TastoF7 = 118;

// Tells a missing key from a stored one before reading it. A missing key comes back as an invalid
// QVariant, whose toInt() is 0, so the tests on IDProForma treat "not set" and "zero" alike.
QVariant ValoreSessione(const QString &chiave)
{
    return mDittaInLinea::EsisteValoreSessione(chiave) ? mDittaInLinea::ValoriSessione(chiave) : QVariant();
}

// A column of a read-only grid: key, header, header alignment, width (a
// negative width: the grid's inner width less that much), shown.
struct ColonnaGriglia
{
    const char *chiave;
    const char *intestazione;
    int allineamento;
    int larghezza;
    bool visibile;
};

// The position in this table, counted from 1, is the column number that Riferimenti and
// MostraRiferimenti use. The -560 is the sum of the other shown widths (120 + 80 + 70 + 80 + 75 +
// 75 + 60), so CodiceCommessa takes what is left. Whoever changes one width has to change that
// number too.
constexpr ColonnaGriglia ColonneRiferimenti[] = {
    {"TipoDato", "Tipo Dato", GrigliaRighe::Sinistra, 120, true},
    {"NumeroDocumento", "Num.Doc.", GrigliaRighe::Sinistra, 80, true},
    {"DataDocumento", "Data Doc.", GrigliaRighe::Centrato, 70, true},
    {"NumItem", "Id.Doc.", GrigliaRighe::Centrato, 80, true},
    {"CodiceCommessa", "Cod.Commessa", GrigliaRighe::Sinistra, -560, true},
    {"CodiceCUP", "Codice CUP", GrigliaRighe::Sinistra, 75, true},
    {"CodiceCIG", "Codice CIG", GrigliaRighe::Sinistra, 75, true},
    {"RiferimentoNumeroLinea", "Rif.Linea", GrigliaRighe::Centrato, 60, true},
    {"TipoOrdine", "Colonna di servizio per ordinamento righe", GrigliaRighe::Sinistra, 0, false},
};

// Takes the table's length from its type, so no count has to be kept beside it. With 900 pixels of
// inner width a column of -560 gets 340; with 500 the difference is negative and qMax makes it 0.
template <size_t N> void AggiungiColonne(GrigliaRighe *g, const ColonnaGriglia (&colonne)[N])
{
    // Redrawing stays off until the last column is in, so that the grid is not painted once for
    // each of them.
    g->Ridisegno(false);
    for (const ColonnaGriglia &c : colonne)
        g->AggiungiColonna(QString::fromUtf8(c.chiave), QString::fromUtf8(c.intestazione),
                           c.larghezza < 0 ? qMax(0, g->LarghezzaDisponibile() + c.larghezza) : c.larghezza, c.visibile,
                           0, c.allineamento);
    g->Ridisegno(true);
}

// Works out the free column again with the formula of AggiungiColonne, for a grid whose width has
// changed. A resize can come before the columns exist, hence the test on Colonne(). The table
// counts from 0 and the grid from 1: CodiceCommessa is entry 4 and column 5.
template <size_t N> void AdattaColonnaLibera(GrigliaRighe *g, const ColonnaGriglia (&colonne)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (colonne[i].larghezza < 0 && g->Colonne() > int(i))
            g->LarghezzaColonna(int(i) + 1, qMax(0, g->LarghezzaDisponibile() + colonne[i].larghezza));
}

} // namespace

frmFatturaImmediata::frmFatturaImmediata(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmFatturaImmediata"),
                      .didascalia = QStringLiteral("Fattura Immediata"),
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // The series is read from the session once and kept for the life of the window.
    // RichiestaRiapertura compares it with the session later, to find out whether the window still
    // fits.
    m_stato.serie = SerieFattura::DaSessione();

    dbgElenco->installEventFilter(this);
    // The list's movements rebuild the panel, unless a pro-forma is being turned into this invoice.
    SeguiElenco([this] {
        if (ValoreSessione(QStringLiteral("IDProForma")).toInt() == 0)
            AggiornaPannelloDocumento();
    });
    // Order matters here: CollegaControlliScheda connects txtNominativo, which the cards create,
    // and both come before CreaFrame so that the window's own connection is the first one made on
    // that box.
    CostruisciSchede();
    CollegaControlliScheda();

    // Load: the folder of the received reverse-charge invoices (a failure is
    // not told), the lookup flag and the panel emptied.
    const QString cartella = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("FattureFEReverse/");
    // The path is registered before the folder is made, so it is set even where mkpath fails.
    tg::Percorso(tg::PercorsoFattureFEReverse, cartella);
    (void)QDir().mkpath(cartella);
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), false);
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlNote"), QString());

    // The window sees the keys before its controls.
    qApp->installEventFilter(this);
    CreaFrame();
}

frmFatturaImmediata::~frmFatturaImmediata()
{
    // Members are destroyed after this body, and eventFilter reads several of them, among them
    // m_righe and the grids. Taking the application filter off first keeps events of other objects
    // from reaching it meanwhile.
    qApp->removeEventFilter(this);
}

// The object name is the link between the box and the rest: the Definizioni table refers to it,
// and AbilitaDatiPagamento and ApplicaEsitoControllo look boxes up by name at run time. A box
// renamed here but not there is simply not found, with no error from the compiler. The card passed
// in becomes the parent and owns the box.
QLineEdit *frmFatturaImmediata::Testo(QWidget *scheda, const QString &nome)
{
    auto *t = new QLineEdit(scheda);
    t->setObjectName(nome);
    return t;
}

// CollegaGriglie comes last because it connects grdInput0, grdInput1 and grdInput3, which the card
// methods before it create.
void frmFatturaImmediata::CostruisciSchede()
{
    SchedaDocumento();
    SchedaRiepilogoIva();
    SchedaDatiFatturaElettronica();
    SchedaRiferimenti();
    SchedeStampa();
    CollegaGriglie();
}

// Input card 0: the document, its lines and its totals.
void frmFatturaImmediata::SchedaDocumento()
{
    auto *c0 = new QGroupBox(this);
    c0->setObjectName(QStringLiteral("corInput0"));
    corInput[0] = c0;
    auto *g0 = new QGridLayout(c0);
    txtNumero = Testo(c0, QStringLiteral("txtNumero"));
    txtData = Testo(c0, QStringLiteral("txtData"));
    txtNominativo = Testo(c0, QStringLiteral("txtNominativo"));
    txtCodIncasso = Testo(c0, QStringLiteral("txtCodIncasso"));
    chkModifica = new QCheckBox(QStringLiteral("Abilita la Modifica del Documento"), c0);
    chkModifica->setObjectName(QStringLiteral("chkModifica"));
    auto *testata = new QHBoxLayout;
    testata->addWidget(Etichetta(c0, 12, QStringLiteral("Nr.")));
    testata->addWidget(txtNumero);
    testata->addWidget(Etichetta(c0, 40));
    testata->addWidget(Etichetta(c0, 14, QStringLiteral("del")));
    testata->addWidget(txtData);
    testata->addWidget(Etichetta(c0, 13, QStringLiteral("Cliente")));
    testata->addWidget(txtNominativo);
    testata->addWidget(Etichetta(c0, 11), 1);
    g0->addLayout(testata, 0, 0, 1, 4);
    g0->addWidget(Etichetta(c0, 17, QStringLiteral("Numero identificativo")), 1, 0);
    g0->addWidget(txtCodIncasso, 1, 1);
    g0->addWidget(chkModifica, 1, 2, 1, 2);
    grdInput0 = new GrigliaRighe(c0);
    grdInput0->setObjectName(QStringLiteral("grdInput0"));
    g0->addWidget(grdInput0, 2, 0, 1, 4);
    txtImportoScontoCassa = Testo(c0, QStringLiteral("txtImportoScontoCassa"));
    // Totals: caption and value labels, two columns.
    int riga = PannelliTotali::TotaliScheda0(g0, c0, 3, txtImportoScontoCassa, TotaliFattura::RegoleTotali::Fattura(),
                                             CreaEtichetta());
    // The row comes from TotaliScheda0, so both hints move down by themselves when the totals take
    // more rows.
    g0->addWidget(Etichetta(c0, 79, QStringLiteral("Digitare * e premere Invio per importare una fattura")), riga, 0, 1,
                  2);
    QLabel *collegata = Etichetta(c0, 80, QStringLiteral("Visualizza Fattura Collegata"));
    collegata->setCursor(Qt::PointingHandCursor);
    // Its click reaches the window's application-wide filter.
    g0->addWidget(collegata, riga, 2, 1, 2);
    // What is hidden here appears only when a document calls for it: label 79 when
    // MostraAvvisoImportazione says so, label 80 when a linked invoice exists, label 17 with
    // txtCodIncasso through SchedaVisualizza, and chkModifica through SchedaCarica.
    etcLabel[79]->hide();
    etcLabel[80]->hide();
    etcLabel[17]->hide();
    txtCodIncasso->hide();
    chkModifica->hide();
    // Row 2 holds the line grid, which therefore takes the spare height while the header and the
    // totals keep theirs.
    g0->setRowStretch(2, 1);
    g0->setColumnStretch(1, 1);
    g0->setColumnStretch(3, 1);
}

// Input card 1: the VAT summary and the totals again.
void frmFatturaImmediata::SchedaRiepilogoIva()
{
    auto *c1 = new QGroupBox(this);
    c1->setObjectName(QStringLiteral("corInput1"));
    corInput[1] = c1;
    auto *g1 = new QGridLayout(c1);
    grdInput1 = new GrigliaRighe(c1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    g1->addWidget(grdInput1, 0, 0, 1, 4);
    PannelliTotali::TotaliScheda1(g1, c1, 1, TotaliFattura::RegoleTotali::Fattura(), CreaEtichetta());
    g1->setRowStretch(0, 1);
    g1->setColumnStretch(1, 1);
    g1->setColumnStretch(3, 1);
}

// Input card 2: the e-invoice header data.
void frmFatturaImmediata::SchedaDatiFatturaElettronica()
{
    auto *c2 = new QGroupBox(this);
    c2->setObjectName(QStringLiteral("corInput2"));
    corInput[2] = c2;
    auto *g2 = new QGridLayout(c2);
    auto titolo = [&](const QString &t, int r) {
        QLabel *l = Etichetta(c2, -1, t);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        g2->addWidget(l, r, 0, 1, 4);
    };
    // Puts the caption in column c and the control beside it in c + 1. The default span of 1
    // leaves room for a second pair in columns 2 and 3; a span of 3 from column 0, as for the
    // document's reason, fills columns 1 to 3.
    auto campo = [&](const QString &didascalia, QWidget *w, int r, int c, int span = 1) {
        g2->addWidget(Etichetta(c2, -1, didascalia), r, c);
        g2->addWidget(w, r, c + 1, 1, span);
    };
    titolo(QStringLiteral("Riferimenti"), 0);
    campo(QStringLiteral("Causale documento"), Testo(c2, QStringLiteral("txtCausaleDocumento")), 1, 0, 3);
    campo(QStringLiteral("Riferimento Amministrazione"), Testo(c2, QStringLiteral("txtRiferimentoAmministrazione")), 2,
          0);
    campo(QStringLiteral("Riferimento Stato Avanzamento Lavori (Sal)"), Testo(c2, QStringLiteral("txtSAL")), 2, 2);
    titolo(QStringLiteral("Dati Bollo"), 3);
    chkBolloAssolto =
        new QCheckBox(QStringLiteral("Bollo assolto ai sensi del decreto MEF 17 giugno 2014 (art.6)"), c2);
    chkBolloAssolto->setObjectName(QStringLiteral("chkBolloAssolto"));
    g2->addWidget(chkBolloAssolto, 4, 0, 1, 2);
    campo(QStringLiteral("Importo Bollo"), Testo(c2, QStringLiteral("txtBolloImporto")), 4, 2);
    titolo(QStringLiteral("Dati Pagamento"), 5);
    campo(QStringLiteral("Modalità"), Testo(c2, QStringLiteral("txtPagamentoModalita")), 6, 0);
    // Starts empty: the description of the payment mode typed to its left is shown here, through
    // the lookup and the check that ImpostaDati attaches to that box.
    g2->addWidget(Etichetta(c2, 55), 6, 2, 1, 2);
    campo(QStringLiteral("Data Scadenza"), Testo(c2, QStringLiteral("txtPagamentoDataScadenza")), 7, 0);
    campo(QStringLiteral("Uff. Postale"), Testo(c2, QStringLiteral("txtPagamentoUfficioPostale")), 7, 2);
    campo(QStringLiteral("Ist. Finanziario"), Testo(c2, QStringLiteral("txtPagamentoIstituto")), 8, 0, 3);
    campo(QStringLiteral("IBAN"), Testo(c2, QStringLiteral("txtPagamentoIBAN")), 9, 0);
    campo(QStringLiteral("BIC"), Testo(c2, QStringLiteral("txtPagamentoBIC")), 9, 2);
    titolo(QStringLiteral("I.V.A."), 10);
    // Left without entries here. InizializzaInput adds them, so until then the current index is
    // -1.
    cmbEsigibilitaIva = new QComboBox(c2);
    cmbEsigibilitaIva->setObjectName(QStringLiteral("cmbEsigibilitaIva"));
    campo(QStringLiteral("Esigibilità IVA"), cmbEsigibilitaIva, 11, 0, 2);
    g2->setRowStretch(12, 1);
    g2->setColumnStretch(1, 1);
    g2->setColumnStretch(3, 1);
}

// Input card 3: the supplementary references, with their inner card.
void frmFatturaImmediata::SchedaRiferimenti()
{
    auto *c3 = new QGroupBox(this);
    c3->setObjectName(QStringLiteral("corInput3"));
    corInput[3] = c3;
    auto *g3 = new QGridLayout(c3);
    grdInput3 = new GrigliaRighe(c3);
    grdInput3->setObjectName(QStringLiteral("grdInput3"));
    auto *interna = new QFrame(c3);
    interna->setFrameShape(QFrame::StyledPanel);
    // The inner card shares cell 0,0 with the grid and lies over it. Without a background of its
    // own the rows beneath would show between its boxes.
    interna->setAutoFillBackground(true);
    interna->setObjectName(QStringLiteral("corScheda3"));
    corScheda3 = interna;
    auto *gs = new QGridLayout(interna);
    cmbTipo = new QComboBox(interna);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    // The entries of a braced list are evaluated in order, so the boxes are created from top to
    // bottom, which is also the order in which Qt lets the Tab key walk through them by default.
    // Moving an entry moves both its row and its place in that walk.
    const struct
    {
        const char *didascalia;
        QWidget *controllo;
        const char *nota;
    } interni[] = {
        {"Tipo Dato", cmbTipo, "(Campo obbligatorio)"},
        {"Riferimento Numero Linea", Testo(interna, QStringLiteral("txtRifLinea")),
         "(Lasciare vuoto se ci si riferisce all'intera fattura)"},
        {"Numero Documento", Testo(interna, QStringLiteral("txtNumDoc")), "(Campo obbligatorio)"},
        {"Data Documento", Testo(interna, QStringLiteral("txtDataDoc")), ""},
        {"Numero Elemento (NumItem)", Testo(interna, QStringLiteral("txtNumItem")), ""},
        {"Commessa Convenzione", Testo(interna, QStringLiteral("txtCommessa")), ""},
        {"Codice CUP", Testo(interna, QStringLiteral("txtCUP")), "(Campo obbligatorio per le fatture verso la PA)"},
        {"Codice CIG", Testo(interna, QStringLiteral("txtCIG")), "(Campo obbligatorio per le fatture verso la PA)"},
    };
    int riga = 0;
    for (const auto &i : interni) {
        gs->addWidget(Etichetta(interna, -1, QString::fromUtf8(i.didascalia)), riga, 0);
        gs->addWidget(i.controllo, riga, 1);
        // An empty note is a string whose first character is the terminator: no label is made for
        // it.
        if (*i.nota)
            gs->addWidget(Etichetta(interna, -1, QString::fromUtf8(i.nota)), riga, 2);
        ++riga;
    }
    // The fields widen with the window as their notes do.
    gs->setColumnStretch(1, 1);
    gs->setColumnStretch(2, 1);
    gs->setRowStretch(riga, 1);
    corScheda3->hide();
    g3->addWidget(grdInput3, 0, 0);
    g3->addWidget(corScheda3, 0, 0);
    // Row 1 stays empty and keeps 600 twips free below the grid. At 1440 twips an inch that is 40
    // pixels on a display of 96 dots an inch.
    g3->setRowMinimumHeight(1, Twip::Pixel(this, 0, 600).height());
    g3->setRowStretch(0, 1);
}

// Print card 0: the document (no fields); print card 1: the postal slip.
void frmFatturaImmediata::SchedeStampa()
{
    auto *s0 = new QGroupBox(this);
    s0->setObjectName(QStringLiteral("corStampa0"));
    corStampa[0] = s0;
    auto *s1 = new QGroupBox(this);
    s1->setObjectName(QStringLiteral("corStampa1"));
    corStampa[1] = s1;
    auto *gp = new QGridLayout(s1);
    auto intestazione = [&](const QString &t, int r) {
        QLabel *l = Etichetta(s1, -1, t);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        gp->addWidget(l, r, 0, 1, 2);
    };
    intestazione(QStringLiteral("Configurazione stampa bollettino"), 0);
    gp->addWidget(Etichetta(s1, -1, QStringLiteral("Posizionamento verticale mm.:")), 1, 0);
    gp->addWidget(Testo(s1, QStringLiteral("txtRiga")), 1, 1);
    gp->addWidget(Etichetta(s1, -1, QStringLiteral("Posizionamento orizzontale mm.:")), 2, 0);
    gp->addWidget(Testo(s1, QStringLiteral("txtColonna")), 2, 1);
    intestazione(QStringLiteral("Modifica dati bollettino"), 3);
    gp->addWidget(Etichetta(s1, -1, QStringLiteral("Importo")), 4, 0);
    gp->addWidget(Testo(s1, QStringLiteral("txtEuro")), 4, 1);
    gp->addWidget(Etichetta(s1, -1, QStringLiteral("Causale")), 5, 0);
    gp->addWidget(Testo(s1, QStringLiteral("txtCausale")), 5, 1);
    gp->setRowStretch(6, 1);
    gp->setColumnStretch(1, 1);
}

// The grids' own events, beside their editors'; column widths follow the grids' inner width.
void frmFatturaImmediata::CollegaGriglie()
{
    connect(grdInput0, &GrigliaRighe::FuocoRicevuto, this, [this] { grdInput0_GotFocus(); });
    connect(grdInput0, &GrigliaRighe::RigaCambiata, this, [this] {
        AggiornaPannelloDocumento();
        Frame()->RisolviMacro();
    });
    // The signal carries the key code by reference and the handler sets it to 0 once it has used
    // the key. The direct connection makes the handler run inside the emit, so that the grid sees
    // the change when the emit returns.
    connect(grdInput0, &GrigliaRighe::TastoGiu, this, &frmFatturaImmediata::grdInput0_KeyDown, Qt::DirectConnection);
    connect(grdInput3, &GrigliaRighe::TastoGiu, this, &frmFatturaImmediata::grdInput3_KeyDown, Qt::DirectConnection);
    connect(grdInput3, &GrigliaRighe::DoppioClic, this, [this] { grdInput3_DblClick(); });
    for (GrigliaRighe *g : {grdInput0, grdInput1, grdInput3})
        g->viewport()->installEventFilter(this);
}

// ---- Frame events --------------------------------------------------------------------

void frmFatturaImmediata::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // InizializzaInput reads this title back and appends the number suffix to it for an
    // integration series, so it has to be set before that step.
    corInput[0]->setWindowTitle(m_stato.serie.cDescrizioneDocumento);
    setWindowTitle(m_stato.serie.DidascaliaFinestra());
    m_stato.lRicercaAttiva = false;
}

void frmFatturaImmediata::ImpostaDati(DatiScheda &aDati)
{
    // The table fills the descriptors first; the lines after it only add what depends on the
    // series, the session or the labels and so can't stand in a constant table.
    ApplicaDefinizioni(aDati, this, Definizioni);
    const QString titolo = m_stato.serie.cDescrizioneDocumento;
    aDati[DatoNumero].Etichetta(QStringLiteral("Numero ") + titolo);
    aDati[DatoData].Etichetta(QStringLiteral("Data ") + titolo);
    aDati[DatoPagamentoDataScadenza].OpzioneData(0);

    // Lookups of the main window and the directives.
    const QString db = mDittaInLinea::ConnessioneAzienda;
    CampiClienti::ImpostaCliente(aDati[DatoCliente], etcLabel[11]);
    // The lookup stored in the descriptor may be called long after this method, so it holds
    // guarded pointers. Once the box or the label is destroyed, data() gives null and not a
    // dangling address.
    QPointer<QWidget> modalita(aDati[DatoPagamentoModalita].ControlloAssociato());
    QPointer<QLabel> descrizioneModalita(etcLabel[55]);
    aDati[DatoPagamentoModalita].LegaElencoF4([modalita, descrizioneModalita](QWidget *, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoModalitaPagamentoF4(modalita.data(), descrizioneModalita.data());
    });
    aDati[DatoPagamentoModalita].Direttiva(DirettiveCampo::VerificaCodice(MainModulo::ConnessioneTabelle,
                                                                          ControlliFattura::QueryModalitaPagamento(),
                                                                          etcLabel[55], QStringLiteral("Descrizione")));
}

void frmFatturaImmediata::InizializzaInput(DatiScheda &aDati)
{
    // 1. Descriptors.
    ImpostaDati(aDati);

    // 2. The two lists: the index is the stored value.
    const QStringList esigibilita = {QStringLiteral("IVA ad esigibilità immediata"),
                                     QStringLiteral("IVA ad esigibilità differita"),
                                     QStringLiteral("Scissione dei pagamenti")};
    // Kinds are kept as their position in this list: the last, 4, is the one a received invoice
    // gets when it is imported. Adding an entry anywhere but at the end would give stored
    // references another meaning.
    const QStringList tipi = {QStringLiteral("Dati Ordine Acquisto"), QStringLiteral("Dati Contratto"),
                              QStringLiteral("Dati Convenzione"), QStringLiteral("Dati Ricezione"),
                              QStringLiteral("Dati Fatture Collegate")};
    // Cleared before filling, so that running the initialisation again does not double the
    // entries.
    cmbEsigibilitaIva->clear();
    for (int i = 0; i < esigibilita.size(); ++i)
        cmbEsigibilitaIva->addItem(esigibilita.at(i), i);
    cmbTipo->clear();
    for (int i = 0; i < tipi.size(); ++i)
        cmbTipo->addItem(tipi.at(i), i);

    CollegaDatiFatturaElettronica();

    // 3. The line grid and its editor.
    m_righe = std::make_unique<EditorRigheFattura>(m_stato, this);
    m_righe->Inizializza(grdInput0);
    // The editor changes lines, but the totals, the visibility of their labels and the document
    // panel belong to the window, so it reaches them through these callbacks. They capture this,
    // which holds because the window owns the editor.
    m_righe->richiami.CalcolaTotali = [this] { CalcolaTotali(); };
    m_righe->richiami.ImpostaVisibilitaTotali = [this](bool lNascondiTutti) {
        ImpostaVisibilitaTotali(lNascondiTutti);
    };
    m_righe->richiami.AggiornaPannello = [this] { AggiornaPannelloDocumento(); };
    m_righe->richiami.PosizioneQuantita = [](const QRect &cella, const QSize &dialogo, const QRect &schermo) {
        return PosizioneQuantita::PosizionaFinestraSuCella(dialogo, cella, schermo);
    };

    // 4. Captions from the company session.
    const mDittaInLinea::DatiAziendaInLinea &azienda = mDittaInLinea::DatiAzienda();
    for (int n : {20, 31})
        etcLabel[n]->setText(azienda.DescrizioneCassa1);
    for (int n : {25, 26})
        etcLabel[n]->setText(azienda.DescrizioneCassa2);
    for (int n : {69, 70})
        etcLabel[n]->setText(azienda.DescrizioneAltraRitenuta);
    etcLabel[40]->clear();

    // 5. The number suffix of the series.
    etcLabel[40]->setText(NumerazioneFattura::CodaSerie(m_stato.serie));

    // 6. Integration documents: the card's title carries the suffix.
    if (m_stato.serie.Integrazione())
        corInput[0]->setWindowTitle(corInput[0]->windowTitle() + etcLabel[40]->text());

    // 7. VAT codes and rates of the contributions.
    const QString predefinita = mSiglaIva::SiglaIvaPrestazione(QString(), QString()).trimmed();
    // A company code made only of blanks is trimmed to nothing and counts as not set, so the
    // default code takes its place. Both codes must be settled before the rates below, which are
    // looked up from them.
    m_stato.cSiglaIvaCassa1 =
        azienda.SiglaIvaCassa1.trimmed().isEmpty() ? predefinita : azienda.SiglaIvaCassa1.trimmed();
    m_stato.cSiglaIvaCassa2 =
        azienda.SiglaIvaCassa2.trimmed().isEmpty() ? predefinita : azienda.SiglaIvaCassa2.trimmed();
    m_stato.nAlqIvaCassa1 = mSiglaIva::AliquotaSiglaIva(m_stato.cSiglaIvaCassa1);
    m_stato.nAlqIvaCassa2 = mSiglaIva::AliquotaSiglaIva(m_stato.cSiglaIvaCassa2);
    m_stato.nAlqCassa1 = azienda.AliquotaCassa1;
    m_stato.nAlqCassa2 = azienda.AliquotaCassa2;

    // 8. The series of the window.
    m_stato.nSezionale = m_stato.serie.nSezionale;

    // 9. Handed over from a pro-forma: a new document at once.
    if (ValoreSessione(QStringLiteral("IDProForma")).toInt() > 0)
        Frame()->AggiungiScheda(false);

    // 10-12. The VAT summary and the references, read only.
    CostruisciGrigliaIva();
    corStampa[1]->setAutoFillBackground(true);
    QPalette bianco = corStampa[1]->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    corStampa[1]->setPalette(bianco);
    CostruisciGrigliaRiferimenti();

    // 13. Integration documents: a supplier, no contributions.
    if (m_stato.nSezionale > 5) {
        etcLabel[13]->setText(QStringLiteral("FORN."));
        // Step 7 has just put the company's rates into m_stato, so this reset only works after it.
        m_stato.nAlqCassa1 = Currency();
        m_stato.nAlqCassa2 = Currency();
    }

    // 14. No e-invoice creation under way.
    m_stato.nModoCreaFE = 0;
    // TastoFinestra ignores its keys while this flag is set, so a window that opens with it still
    // on would not answer Alt+F, Alt+P or Alt+X.
    mFatturaImmediata::ImpostaCreazioneFEInCorso(false);

    // The list's movements rebuild the panel.
    CollegaElenco();
}

void frmFatturaImmediata::CostruisciGrigliaIva()
{
    // The columns come first and the cDataGrid is bound to the grid once they exist;
    // CostruisciGrigliaRiferimenti keeps the same order.
    PannelliTotali::ColonneRiepilogoIva(grdInput1, TotaliFattura::RegoleTotali::Fattura());
    m_objGridIva = std::make_unique<cDataGrid>();
    m_objGridIva->Inizializza(grdInput1);
    m_objGridIva->DisabilitaInserimento(true);
}

void frmFatturaImmediata::CostruisciGrigliaRiferimenti()
{
    AggiungiColonne(grdInput3, ColonneRiferimenti);
    grdInput3->FormatoColonna(QStringLiteral("DataDocumento"), QStringLiteral("dd/mm/yyyy"));
    m_objGridDatiSupplementari = std::make_unique<cDataGrid>();
    m_objGridDatiSupplementari->Inizializza(grdInput3);
    // References are added and changed through the inner card corScheda3, so the grid offers no
    // entry row.
    m_objGridDatiSupplementari->DisabilitaInserimento(true);
}

// Handles both grids whichever of them was resized. Methods that change the rows of grdInput3 call
// it too, as the width left for the columns can change without a resize of the window.
void frmFatturaImmediata::DimensionaGriglie()
{
    PannelliTotali::DimensionaRiepilogoIva(grdInput1, TotaliFattura::RegoleTotali::Fattura());
    AdattaColonnaLibera(grdInput3, ColonneRiferimenti);
}

namespace {
// Declared ahead because MenuComando and SchedaVisualizza use it and its body comes much further
// down. Both unnamed namespaces of one source file are the same namespace, so declaration and
// definition match.
ComandiFattura ComandiDellaFinestra(frmFatturaImmediata &w);
} // namespace

void frmFatturaImmediata::MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando)
{
    // CreaFE reads the creation mode of the Alt keys and clears it.
    AnnullaComando = ComandiDellaFinestra(*this).MenuComando(nTipo, cComando, nScheda);
}

// Empties the card and then fills it from what NuovoDocumento proposes: number, date and, when a
// pro-forma is handed over, its customer and discount. Codes that are not above 0 are shown as
// empty boxes, so a read that failed and left the number at 0 does not show a zero as if it were a
// number.
void frmFatturaImmediata::SchedaAzzera(DatiScheda &aDati, QString &cIntestazione)
{
    Q_UNUSED(cIntestazione)
    DocumentoFattura doc;
    NumerazioneFattura::NuovaScheda scheda;
    // The card is set up before the number is read: a failing read leaves an empty number.
    chkModifica->setChecked(false);
    chkModifica->hide();
    m_stato.aImponibileRicevuto.fill(Currency());
    m_stato.aImpostaRicevuta.fill(Currency());
    if (m_righe) {
        // The document shown before may have been closed to new lines by SchedaCarica or by a
        // registered collection; a new one has to accept them again.
        m_righe->objGridFattura().DisabilitaInserimento(false);
        m_righe->SvuotaRighe();
        m_righe->DimensionaGrigliaRighe();
    }
    // SchedaCarica locks number and date for stored documents, and entering the lines locks the
    // customer, so the three are opened again here.
    txtNumero->setEnabled(true);
    txtData->setEnabled(true);
    txtNominativo->setEnabled(true);
    etcLabel[11]->hide();
    etcLabel[80]->hide();
    grdInput3->Righe(0);
    DimensionaGriglie();
    tqSistema::SenzaEccezioni([&] {
        scheda =
            NumerazioneFattura::NuovoDocumento(doc, m_stato, tg::ConnessioniAperte(mDittaInLinea::ConnessioneAzienda));
    });
    SvuotaPannelloDocumento();
    aDati[DatoNumero].Valore(doc.nNumeroDocumento > 0 ? QString::number(doc.nNumeroDocumento) : QString());
    aDati[DatoData].Valore(doc.dDataDocumento.toString(QStringLiteral("dd/MM/yyyy")));
    aDati[DatoCliente].Valore(doc.nCodRubrica > 0 ? QString::number(doc.nCodRubrica) : QString());
    // Without a customer the discount gets no value at all, which leaves the box empty, where an
    // amount of zero would be shown as a figure.
    aDati[DatoScontoCassa].Valore(doc.nCodRubrica > 0 ? QVariant::fromValue(doc.nImportoScontoCassa) : QVariant());
    // Comes after the lines were emptied and the discount was set, because the calculation reads
    // the lines from the editor and the discount from the text of its box.
    CalcolaTotali();
    if (scheda.lRagioneSocialeVisibile) {
        etcLabel[11]->setText(scheda.cRagioneSociale);
        etcLabel[11]->show();
    }
    // The pro-forma's customer was checked: its free charges on the pro-forma come into the lines.
    if (scheda.esitoCliente.lClienteControllato)
        ApplicaEsitoControllo(aDati, doc, scheda.esitoCliente);
    // Comes after ApplicaEsitoControllo on purpose: whether the customer can still be changed is
    // decided by the numbering step and overrides the plain enabling at the top.
    txtNominativo->setEnabled(scheda.lClienteAbilitato);
    cmbEsigibilitaIva->setCurrentIndex(0);
    ImpostaVisibilitaTotali(scheda.lNascondiTotali);
    etcLabel[79]->setVisible(
        ImportazioneReverse::MostraAvvisoImportazione(txtNominativo->text().trimmed(), m_stato.nSezionale));
}

// Shows a stored document as it was saved. Carica fills doc and m_stato; what it returns says how
// the card must behave: whether lines may still be added, whether the edit box is offered and
// which text the link to another invoice has.
void frmFatturaImmediata::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda)
{
    Q_UNUSED(cIntestazione)
    Q_UNUSED(nScheda)
    DocumentoFattura doc;
    // A document deleted meanwhile goes out to the frame, which tells it.
    const ArchivioFattureEmesse::EsitoCaricamento esito = ArchivioFattureEmesse::Carica(
        tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), IDRecord, doc, m_stato);

    // Number and date of a stored document are never changed on the card.
    chkModifica->setChecked(false);
    // The customer box is opened here, but SchedaVisualizza can close it again when the card is
    // shown.
    txtNominativo->setEnabled(true);
    txtData->setEnabled(false);
    txtNumero->setEnabled(false);
    aDati[DatoNumero].Valore(QString::number(doc.nNumeroDocumento));
    aDati[DatoData].Valore(doc.dDataDocumento.toString(QStringLiteral("dd/MM/yyyy")));
    aDati[DatoCliente].Valore(QString::number(doc.nCodRubrica));
    aDati[DatoCodIncasso].Valore(doc.cCodiceIncasso);
    aDati[DatoScontoCassa].Valore(doc.nImportoScontoCassa.formatta());

    // The stored totals, shown as they were saved.
    m_totali = TotaliFattura::RisultatoTotali();
    m_totali.totali = doc.totali;
    m_totali.nScontoCassa = doc.nImportoScontoCassa;
    MostraTestiTotali();
    // Follows MostraTestiTotali because the rule that shows or hides a total also looks at the
    // text of its label.
    ImpostaVisibilitaTotali(esito.lNascondiTotali);

    if (m_righe) {
        // With a document's Id the editor loads the lines of that document. ApplicaEsitoControllo
        // makes the same call with Id 0 to get the charges of a customer for a new one.
        m_righe->CaricaAddebiti(doc.nID, false, QString::number(doc.nCodRubrica));
        // This setting is more than a matter of display: SchedaConferma reads it back from the
        // grid and passes it to the save as the mark of a closed document.
        m_righe->objGridFattura().DisabilitaInserimento(esito.lInserimentoChiuso);
    }
    CaricaDettaglioIva(doc.nID);
    chkModifica->setVisible(esito.lModificaVisibile);
    AggiornaPannelloDocumento();

    MostraDatiFatturaElettronica(doc.datiFE);
    // The textChanged signal also leads here, but Qt sends it only when the text really changes.
    // Between two documents with the same payment mode, or both without one, nothing would be
    // sent, so the boxes are set explicitly.
    AbilitaDatiPagamento();
    etcLabel[80]->setText(esito.cCollegamentoFattura);
    etcLabel[80]->setVisible(!esito.cCollegamentoFattura.isEmpty());
    // Row -1 selects nothing in an empty list; 0 selects the first reference.
    MostraRiferimenti(doc.riferimenti, doc.riferimenti.empty() ? -1 : 0);
}

void frmFatturaImmediata::SchedaModificata(DatiScheda &aDati, bool &lModificata)
{
    // A document just made from a pro-forma counts as changed: leaving it asks to save it.
    const QString cliente = aDati[DatoCliente].Valore().toString().trimmed();
    // An empty customer box converts to 0, the same value nClienteProForma may have when no
    // pro-forma is involved. The ok flag keeps those two zeros from matching, which would report
    // an untouched card as changed. The result is only ever raised, so a change the frame already
    // found stays.
    bool ok = false;
    const qint64 codice = cliente.toLongLong(&ok);
    lModificata = lModificata || m_stato.lRigheModificate || (ok && codice == m_stato.nClienteProForma);
}

void frmFatturaImmediata::SchedaAnnulla(DatiScheda &aDati, qint32 IDRecord, bool lNonInizializzare)
{
    Q_UNUSED(aDati)
    Q_UNUSED(IDRecord)
    Q_UNUSED(lNonInizializzare)
    corInput[2]->setEnabled(true);
    // SchedaVisualizza may have disabled cards 2 and 3 for the document being left. They are
    // opened again here, also because SchedaValidate takes their enabled state as the sign of
    // whether their data are to be checked.
    corInput[3]->setEnabled(true);
}

// Applies a view worked out by ComandiFattura. Several of its values are optional: one that is set
// is applied, one that is not leaves its control as it stands. The order of the steps counts,
// since the panel is first rebuilt and may then be emptied, and the customer box is closed before
// the focus moves.
void frmFatturaImmediata::SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda)
{
    const VistaScheda v = ComandiDellaFinestra(*this).SchedaVisualizza(nTipo, nScheda, etcLabel[40]->text());
    dbgElenco->setProperty("Tag", v.cTitoloElenco);
    // A document the register of e-invoices sent the user to: opened once the
    // frame has finished showing the list, whose title would cover the card's.
    if (const qint32 id = v.nIDDaAprire; id != 0)
        QMetaObject::invokeMethod(
            this,
            [this, id] { tqSistema::SenzaEccezioni([&] { Frame()->ModificaScheda(id, tqFrame::Chiusura::Lascia); }); },
            Qt::QueuedConnection);
    if (nTipo == tqFrame::Vista::Elenco)
        CollegaElenco();
    AggiornaPannelloDocumento();
    // The customer box is closed before the focus leaves it: leaving an open
    // box checks the customer, which would load its charges over the lines.
    if (v.lNominativoAbilitato)
        txtNominativo->setEnabled(*v.lNominativoAbilitato);
    if (v.lFuocoAnnulla)
        Frame()->ButtonANNULLA()->setFocus();
    if (v.lCodIncassoVisibile) {
        txtCodIncasso->setVisible(*v.lCodIncassoVisibile);
        etcLabel[17]->setVisible(*v.lCodIncassoVisibile);
    }
    // The view is complete at this point: the confirm button goes away and the slip's amounts, the
    // discount box and cards 2 and 3 are left as they are.
    if (v.lFine) {
        Frame()->ButtonOK()->hide();
        return;
    }
    // Proposals for the postal slip. They land in ordinary boxes, so the user can change them, and
    // Stampa reads them back from there.
    if (v.nEuro)
        aDati[DatoEuro].Valore(v.nEuro->formatta());
    if (v.cCausale)
        aDati[DatoCausale].Valore(*v.cCausale);
    if (v.nRiga)
        aDati[DatoRiga].Valore(QString::number(*v.nRiga));
    // The panel just rebuilt is emptied again on print cards and on a new document.
    if (v.lRisolviMacro)
        SvuotaPannelloDocumento();
    if (v.lScontoCassaAbilitato)
        txtImportoScontoCassa->setEnabled(*v.lScontoCassaAbilitato);
    if (v.lDisabilitaSchede23) {
        // They stay closed until SchedaAnnulla opens them again.
        corInput[2]->setEnabled(false);
        corInput[3]->setEnabled(false);
    }
}

// The flag goes up before the panel is emptied and down before it is rebuilt in
// CampoRicercaLostFocus, because AggiornaPannelloDocumento receives m_stato and must find the
// state already changed.
void frmFatturaImmediata::CampoRicercaFocus()
{
    m_stato.lRicercaAttiva = true;
    SvuotaPannelloDocumento();
}

void frmFatturaImmediata::CampoRicercaLostFocus()
{
    m_stato.lRicercaAttiva = false;
    AggiornaPannelloDocumento();
}

// ---- Totals and panel ------------------------------------------------------------------

std::vector<std::pair<int, QString>> frmFatturaImmediata::TestiTotali(const TotaliFattura::RisultatoTotali &totali)
{
    return TotaliFattura::TestiTotali(totali, TotaliFattura::RegoleTotali::Fattura());
}

void frmFatturaImmediata::MostraTestiTotali()
{
    // The totals give pairs of label number and text. A number for which this window made no label
    // is skipped, so the rules may name more totals than the cards show.
    for (const auto &[n, testo] : TestiTotali(m_totali))
        if (etcLabel[n])
            etcLabel[n]->setText(testo);
}

// Recomputes everything from the lines the editor holds and the discount as typed, and replaces
// m_totali whole, including VAT rows loaded from the store. Before the editor exists it works on
// an empty list. The labels and the grid of card 1 are refreshed from the result, and
// DocumentoScheda later saves that same result.
void frmFatturaImmediata::CalcolaTotali()
{
    const std::vector<RigaFattura> righe = m_righe ? m_righe->Righe() : std::vector<RigaFattura>();
    m_totali = TotaliFattura::CalcolaTotali(
        righe, m_stato, tqGestioneStringhe::ConvertiImporto(txtImportoScontoCassa->text()),
        TotaliFattura::DatiCasse::DaAzienda(), TotaliFattura::LeggiSigleIva(righe, m_stato));
    MostraTestiTotali();
    PannelliTotali::MostraRiepilogoIva(grdInput1, m_totali.righe);
}

void frmFatturaImmediata::CaricaDettaglioIva(qint32 nIdFattura)
{
    // The stored summary is the document's until its lines change.
    m_totali.righe = TotaliFattura::CaricaDettaglioIva(nIdFattura);
    // Only the VAT rows are replaced: the totals that SchedaCarica put into m_totali stay as
    // stored.
    PannelliTotali::MostraRiepilogoIva(grdInput1, m_totali.righe);
}

void frmFatturaImmediata::ImpostaVisibilitaTotali(bool lNascondiTutti)
{
    // The rule may depend on what a label shows, so it gets a function that reads the text; a
    // missing label counts as empty. Callers therefore set the texts of the totals before they
    // come here.
    const auto visibili = TotaliFattura::VisibilitaTotali(
        lNascondiTutti, m_stato, [this](int n) { return etcLabel[n] ? etcLabel[n]->text() : QString(); });
    for (const auto &[n, visibile] : visibili)
        if (etcLabel[n])
            etcLabel[n]->setVisible(visibile);
}

// Collects what the side panel needs from three places: the selected line from the editor, the
// customer from the descriptors, the record's Id from the frame. The macros are resolved again
// only when the panel's own update returns true.
void frmFatturaImmediata::AggiornaPannelloDocumento()
{
    PannelloDocumento::DatiPannello dati;
    dati.lDisabilitaInserimento = m_righe && m_righe->objGridFattura().DisabilitaInserimento();
    // The selected line as the editor keeps it (the entry row: an empty one).
    const int riga = grdInput0->RigaCorrente();
    // Grid rows count from 1, so a current row below 1 means no selection, and dati.riga then
    // stays unset. That differs from the entry row, which is a selection but has no line in the
    // editor: Riga gives null and the values of an empty line are used.
    if (m_righe && grdInput0->Righe() > 0 && riga >= 1) {
        const RigaFattura *linea = m_righe->Riga(riga);
        const RigaFattura vuota;
        const RigaFattura &l = linea ? *linea : vuota;
        PannelloDocumento::RigaSelezionata r;
        r.lRichiestaQuantita = l.lRichiestaQuantita;
        r.nImporto = l.nImporto;
        r.nQuantita = l.nQuantita;
        r.nImportoUnitario = l.nImportoUnitario;
        dati.riga = r;
    }
    // List movements can lead here before the descriptors are set up. DatoCliente is index 2, so
    // at least three must exist before it is read; otherwise the customer is left empty.
    dati.cCliente =
        Frame()->aDatis().Conteggio() > DatoCliente ? Frame()->aDati(DatoCliente).Valore().toString() : QString();
    dati.nIDRecord = Frame()->IDRecord();
    dati.nAlqRA = mDittaInLinea::AliquotaRitenuta();
    if (PannelloDocumento::AggiornaPannelloDocumento(m_stato, dati))
        Frame()->RisolviMacro();
}

void frmFatturaImmediata::SvuotaPannelloDocumento()
{
    PannelloDocumento::SvuotaPannelloDocumento();
    Frame()->RisolviMacro();
}

// ---- Series ---------------------------------------------------------------------------

bool frmFatturaImmediata::RichiestaRiapertura()
{
    // The same series means the window can be used as it is, and false keeps it. Another series
    // needs a new window, since the constructor reads it just once; close() gives false when the
    // window refuses to close.
    if (SerieFattura::DaSessione() == m_stato.serie)
        return false;
    return close();
}

// ---- Controls ---------------------------------------------------------------------------

bool frmFatturaImmediata::TastoFinestra(QKeyEvent *tasto)
{
    // A second key press while a creation is running goes on to the control that has the focus and
    // starts nothing.
    if (mFatturaImmediata::CreazioneFEInCorso())
        return false;
    // Other modifier bits, such as the one for the numeric keypad, are masked off before the
    // comparison. Alt must then stand alone: Alt+P is taken with mode 1, Ctrl+Alt+P is left to the
    // controls.
    const Qt::KeyboardModifiers m = tasto->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
    if (m != Qt::AltModifier)
        return false;
    quint8 modo = 0;
    switch (tasto->key()) {
    case Qt::Key_F:
        modo = 0;
        break;
    case Qt::Key_P:
        modo = 1;
        break;
    case Qt::Key_X:
        modo = 2;
        break;
    default:
        return false;
    }
    m_stato.nModoCreaFE = modo;
    mFatturaImmediata::ImpostaCreazioneFEInCorso(true);
    // Goes through MenuComando with the same command name a menu would send, so keys and menu
    // share one path. The mode travels in m_stato because the command has no parameter for it.
    qint32 nTipo = tqFrame::Comando::Form;
    QString cComando = QStringLiteral("CreaFE");
    quint8 nScheda = 0;
    bool annulla = false;
    MenuComando(nTipo, cComando, nScheda, annulla);
    return true;
}

void frmFatturaImmediata::grdInput0_GotFocus()
{
    // The customer first; entering the lines with a customer locks it.
    if (txtNominativo->text().trimmed().isEmpty()) {
        txtNominativo->setFocus();
        return;
    }
    // The lines depend on the customer: choosing another one empties them and loads its charges,
    // as ApplicaEsitoControllo does. Closing the box keeps typed lines from being lost that way.
    txtNominativo->setEnabled(false);
}

void frmFatturaImmediata::grdInput0_KeyDown(int &codice, int shift)
{
    Q_UNUSED(shift)
    if (!m_righe)
        return;
    if (codice == TastoF2 || codice == TastoF4) {
        // A code of 0 tells the grid that the key has been used. It is set before the editor is
        // called, so it holds however that call ends.
        codice = 0;
        m_righe->TastoF2F4();
    } else if (codice == TastoF7) {
        codice = 0;
        m_righe->TastoF7();
    }
}

void frmFatturaImmediata::grdInput3_KeyDown(int &codice, int shift)
{
    Q_UNUSED(shift)
    if (codice != TastoInvio)
        return;
    codice = 0;
    grdInput3_DblClick();
}

void frmFatturaImmediata::grdInput3_DblClick()
{
    // The inner card lies over the grid, and while it is open a second request to open it is
    // dropped.
    if (corScheda3->isVisible())
        return;
    Frame()->ModificaSchedaInterna();
}

void frmFatturaImmediata::etcLabel80_Click()
{
    // Without a file name there is no linked invoice to show, and the click does nothing.
    if (m_stato.cFileFatturaCollegata.isEmpty())
        return;
    ImportazioneReverse::VisualizzaFatturaCollegata(this, m_stato.cFileFatturaCollegata);
}

bool frmFatturaImmediata::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The filter is installed on the application, so events of other windows pass through here as
    // well. That is why each case first compares the object, or its window, with what belongs to
    // this form.
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (auto *w = qobject_cast<QWidget *>(oggetto); w && w->window() == this && isVisible()) {
            bool inghiottito = false;
            // Qt does not support exceptions that leave an event handler, so what is called from
            // here is wrapped. When the key handling fails, inghiottito stays false and the key
            // goes on to its control.
            tqSistema::SenzaEccezioni([&] { inghiottito = TastoFinestra(static_cast<QKeyEvent *>(evento)); });
            if (inghiottito)
                return true;
        }
        break;
    case QEvent::FocusIn:
        if (oggetto == dbgElenco) {
            CollegaElenco();
            // The same rule as for the list's movements: while a pro-forma is being turned into an
            // invoice, the focus on the list must not rebuild the panel.
            if (ValoreSessione(QStringLiteral("IDProForma")).toInt() == 0)
                tqSistema::SenzaEccezioni([&] { AggiornaPannelloDocumento(); });
        }
        break;
    case QEvent::FocusOut:
        if (oggetto == txtImportoScontoCassa)
            tqSistema::SenzaEccezioni([&] { txtImportoScontoCassa_LostFocus(); });
        break;
    case QEvent::MouseButtonRelease:
        if (oggetto == etcLabel[80])
            tqSistema::SenzaEccezioni([&] { etcLabel80_Click(); });
        break;
    case QEvent::Resize:
        // Resizes arrive as soon as the window is laid out, while the editor is made only in
        // InizializzaInput, hence the test on m_righe.
        if (oggetto == grdInput0->viewport() && m_righe)
            m_righe->DimensionaGrigliaRighe();
        else if (oggetto == grdInput1->viewport() || oggetto == grdInput3->viewport())
            DimensionaGriglie();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(oggetto, evento);
}

// ---- New document and card checks ---------------------------------------------

void frmFatturaImmediata::CollegaControlliScheda()
{
    // Connected before the frame hears the box: the import comes before the
    // frame checks the customer box that was left.
    connect(txtNominativo, &QLineEdit::editingFinished, this,
            [this] { FinestraRecord::Protetto(this, [this] { txtNominativo_Importa(); }); });
}

// Hands the checks a copy of the card and of the state together with the enabled state of the
// controls, puts their questions to the user, and brings back onto the card what they changed. The
// checks themselves do not touch the controls; ApplicaEsitoControllo does that afterwards.
void frmFatturaImmediata::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    DocumentoFattura doc = DocumentoScheda();
    ControlliFattura::ControlliScheda controlli;
    controlli.lNumeroAbilitato = txtNumero->isEnabled();
    controlli.lClienteAbilitato = txtNominativo->isEnabled();
    // isVisible() would be false whenever card 0 is not the one in front, since a child of a
    // hidden widget is not visible. isHidden() tells only whether the check box itself was hidden,
    // which is what the checks need.
    controlli.lModificaVisibile = !chkModifica->isHidden();
    controlli.lModificaSpuntata = chkModifica->isChecked();
    controlli.lDatiSupplementari1 = corInput[2]->isEnabled();
    controlli.lDatiSupplementari2 = corInput[3]->isEnabled();
    // Lets the checks ask for fresh totals. The figures come from the window's own lines and
    // m_totali, and only the results are copied into the document under check.
    const auto ricalcola = [this](DocumentoFattura &d) {
        CalcolaTotali();
        d.righeIva = m_totali.RigheIva();
        d.totali = m_totali.totali;
    };
    // The checks run again from the card as it is for each answer.
    tg::Connessione &connessione = tg::ConnessioniAperte(mDittaInLinea::ConnessioneAzienda);
    DocumentoFattura controllato;
    StatoFattura stato;
    const ControlliFattura::EsitoControllo esito = ControlliFattura::Chiedendo(
        [&](const ControlliFattura::Risposte &risposte) {
            // Both copies are renewed at the start of each pass, so that changes from a pass that
            // stopped at a question do not pile up. With one question the checks run twice: once
            // until it is asked, then from the beginning with the answer known.
            controllato = doc;
            stato = m_stato;
            return ControlliFattura::SchedaValidate(nControllo, controllato, controlli, stato, connessione, ricalcola,
                                                    risposte);
        },
        [](const ControlliFattura::DomandaControllo &domanda) {
            return tqSistema::Messaggio(domanda.cTesto, domanda.nStile, domanda.cTitolo) == tqSistema::vbYes;
        });
    // Only what the last pass left is taken over; m_stato was not altered by the passes before it.
    m_stato = stato;
    if (!esito.cMessaggio.isEmpty())
        tqSistema::Messaggio(esito.cMessaggio, esito.nStile, esito.cTitolo);
    ApplicaEsitoControllo(aDati, controllato, esito);
    Annulla = esito.lAnnulla;
}

// Brings the outcome of a check onto the cards. SchedaValidate calls it after each check and
// SchedaAzzera for a customer that came with a pro-forma. The last steps can change the card in
// front and move the focus, so values are written before them.
void frmFatturaImmediata::ApplicaEsitoControllo(DatiScheda &aDati, const DocumentoFattura &doc,
                                                const ControlliFattura::EsitoControllo &esito)
{
    if (esito.lNumeroCambiato)
        aDati[DatoNumero].Valore(QString::number(doc.nNumeroDocumento));
    // Values the checks completed on card 2.
    if (esito.lBolloInserito) {
        // Ticking the box runs chkBolloAssolto_Click, which writes its own amount. The amount from
        // the checks therefore has to be written after it.
        chkBolloAssolto->setChecked(true);
        aDati[DatoBolloImporto].Valore(QVariant::fromValue(doc.datiFE.nBolloImporto));
    }
    const std::pair<quint8, QString> completati[] = {
        {DatoRiferimentoAmministrazione, doc.datiFE.cRiferimentoAmministrazione},
        {DatoPagamentoUfficioPostale, doc.datiFE.cPagamentoUfficioPostale},
        {DatoPagamentoIstituto, doc.datiFE.cPagamentoIstituto},
        {DatoPagamentoIBAN, doc.datiFE.cPagamentoIBAN},
        {DatoPagamentoBIC, doc.datiFE.cPagamentoBIC}};
    // The box is compared without its outer blanks and is left alone when it already holds the
    // value.
    for (const auto &[n, valore] : completati)
        if (aDati[n].Valore().toString().trimmed() != valore)
            aDati[n].Valore(valore);
    if (cmbEsigibilitaIva->currentIndex() != doc.datiFE.nEsigibilitaIva)
        cmbEsigibilitaIva->setCurrentIndex(doc.datiFE.nEsigibilitaIva);

    // The customer chosen: the lines start again from its charges.
    if (esito.lClienteControllato) {
        if (m_righe) {
            // Emptied even when no charges are to be loaded, since lines of the customer chosen
            // before must not stay under the new one.
            m_righe->SvuotaRighe();
            if (esito.addebiti != ControlliFattura::AddebitiDaCaricare::Nessuno)
                m_righe->CaricaAddebiti(0, esito.addebiti == ControlliFattura::AddebitiDaCaricare::ProForma,
                                        txtNominativo->text().trimmed());
        }
        // Totals follow the new lines, and the visibility comes after the totals because it reads
        // their texts.
        CalcolaTotali();
        AggiornaPannelloDocumento();
        ImpostaVisibilitaTotali(esito.lNascondiTotali);
        etcLabel[79]->setVisible(
            ImportazioneReverse::MostraAvvisoImportazione(txtNominativo->text().trimmed(), m_stato.nSezionale));
    }

    // A negative number keeps the card in front. The switch has to come before the focus: a
    // control on a card that is not shown is not visible, and the test below would pass it over.
    if (esito.nSchedaInput >= 0)
        Frame()->SchedaInput(quint8(esito.nSchedaInput));
    if (!esito.cFuoco.isEmpty())
        if (auto *w = findChild<QWidget *>(esito.cFuoco); w && w->isVisible() && w->isEnabled())
            w->setFocus(Qt::OtherFocusReason);
}

void frmFatturaImmediata::txtNominativo_Importa()
{
    if (!ImportazioneReverse::AvviaImportazione(txtNominativo->text(), m_stato.nSezionale))
        return;
    // Emptied before the import starts, so that an import given up leaves an empty customer box
    // and not the text that started it.
    txtNominativo->clear();
    ImportaFatturaReverse();
}

void frmFatturaImmediata::txtImportoScontoCassa_LostFocus()
{
    CalcolaTotali();
}

// Turns a received invoice into the lines, supplier and reference of this document. Nothing on the
// cards changes when the import is given up. Otherwise the state is set first, because the import
// hint and the final totals are worked out from it.
void frmFatturaImmediata::ImportaFatturaReverse()
{
    ImportazioneReverse::FatturaImportata importata;
    {
        // The box is left for the import's dialogs: that leave is not the user's.
        const QSignalBlocker fermo(txtNominativo);
        importata = ImportazioneReverse::ImportaFatturaReverse(
            this, m_stato.serie.DidascaliaFinestra(), mDittaInLinea::IdCodiceAzienda(),
            tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    }
    if (!importata.lImportata)
        return;
    ImportazioneReverse::ApplicaStato(importata, m_stato);
    DatiScheda &aDati = Frame()->aDatis();
    aDati[DatoCliente].Valore(QString::number(importata.nCodiceFornitore));
    // The lines now come from the received invoice; another supplier typed here would have them
    // emptied again.
    txtNominativo->setEnabled(false);
    etcLabel[11]->setText(importata.cNomeFornitore);
    etcLabel[11]->show();
    etcLabel[79]->setVisible(
        ImportazioneReverse::MostraAvvisoImportazione(txtNominativo->text().trimmed(), m_stato.nSezionale));
    aDati[DatoCausaleDocumento].Valore(importata.cCausaleDocumento);

    // The received invoice as a reference of kind 4, after the rows already there.
    const RiferimentoSupplementare &rif = importata.riferimento;
    grdInput3->Ridisegno(false);
    // Appends below the existing rows: with two references present, Righe() + 1 is 3, and the grid
    // is enlarged to three rows before the cells are written.
    const int r = grdInput3->Righe() + 1;
    grdInput3->Righe(r);
    // The text is for the reader, the number stored with the cell is the kind itself. Riferimenti
    // reads that number back, so a cell written without it would lose the kind on saving.
    grdInput3->ImpostaCella(r, 1, QStringLiteral("Fatture Collegate"), GrigliaRighe::Sinistra,
                            Currency::daUnita(rif.nTipo));
    grdInput3->ImpostaCella(r, 2, rif.cNumeroDocumento, GrigliaRighe::Sinistra);
    grdInput3->ImpostaCella(r, 3, rif.dData.toString(QStringLiteral("dd/MM/yyyy")), GrigliaRighe::Centrato);
    // An empty text with the value 0 means that the reference is to the invoice as a whole and not
    // to one of its lines.
    grdInput3->ImpostaCella(r, 8, QString(), GrigliaRighe::Centrato, Currency());
    grdInput3->ImpostaCella(r, 9, QString::number(rif.nTipo), GrigliaRighe::Sinistra);
    grdInput3->RigaCorrente(r);
    grdInput3->Ridisegno(true);
    DimensionaGriglie();

    if (m_righe) {
        m_righe->MostraRighe(importata.righe.righe);
        m_righe->DimensionaGrigliaRighe();
    }
    CalcolaTotali();
}

// ---- Commands, printing, status of the cards ----------------------------------

namespace {

// The editor's commands bound to the window, its frame and the company connection.
ComandiFattura ComandiDellaFinestra(frmFatturaImmediata &w)
{
    FinestraComandi f;
    f.proprietario = &w;
    f.cDidascalia = w.windowTitle();
    // The callbacks are handed over to the command object and may be called when the frame is
    // already gone. The guarded pointer then gives 0 for the Id and makes the confirmation do
    // nothing.
    QPointer<tqExplorerBar> frame(w.tqExplorerBar1());
    f.IDRecord = [frame]() -> qint32 { return frame ? frame->IDRecord() : 0; };
    f.Conferma = [frame] {
        if (frame)
            frame->Conferma();
    };
    // A new object is made for each command and is gone once the call is over. What must last from
    // one command to the next has to be kept in m_stato.
    return ComandiFattura(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), w.Stato(), std::move(f));
}

} // namespace

// Reads the slip's boxes at the moment of printing, so amounts and positions corrected by the user
// are the ones used. Position values go on as text, just as typed.
void frmFatturaImmediata::Stampa(quint8 nScheda)
{
    DatiScheda &aDati = Frame()->aDatis();
    ImpostazioniBollettino bollettino;
    bollettino.nEuro = Currency::daVariant(aDati[DatoEuro].Valore());
    bollettino.cCausale = aDati[DatoCausale].Valore().toString();
    bollettino.cRiga = aDati[DatoRiga].Valore().toString();
    bollettino.cColonna = aDati[DatoColonna].Valore().toString();
    ComandiDellaFinestra(*this).Stampa(nScheda, bollettino);
}

// ---- Saving, loading, deleting; e-invoice data and references ------------------------

void frmFatturaImmediata::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    Q_UNUSED(Annulla)
    auto db = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
    DocumentoFattura doc = DocumentoScheda();
    const bool lChiuso = m_righe && m_righe->objGridFattura().DisabilitaInserimento();
    // A refusal or a failure of the store goes out to the frame, which tells it and keeps the card.
    const ArchivioFattureEmesse::EsitoSalvataggio esito = ArchivioFattureEmesse::Salva(db, doc, m_stato, lChiuso);
    // Nothing was saved: the Id, the insertion flag and the mark for changed lines stay as they
    // were, so the card still counts as unsaved.
    if (esito.lBloccato)
        return;
    // The Id and the insertion flag belong together. Once lInserimento is false, DocumentoScheda
    // takes the Id from the frame, so a second save updates this document; with the flag still set
    // it would pass 0 and add another.
    IDRecord = doc.nID;
    m_stato.lInserimento = false;
    m_stato.lRigheModificate = false;
    // Another user took the number meanwhile: the card shows the one stored.
    if (esito.nNumeroDocumento != aDati[DatoNumero].Valore().toString().trimmed().toInt())
        aDati[DatoNumero].Valore(QString::number(esito.nNumeroDocumento));
    aDati[DatoCodIncasso].Valore(doc.cCodiceIncasso);
    // The lines keep the queue Ids the save gave them, so that a later save rewrites the same rows.
    if (m_righe) {
        // Showing the saved lines rebuilds the grid, so the current row is noted first and set
        // again if it still exists.
        const int riga = grdInput0->RigaCorrente();
        m_righe->MostraRighe(doc.righe);
        if (riga >= 1 && riga <= grdInput0->Righe())
            grdInput0->RigaCorrente(riga);
    }

    if (esito.lIncassoDaOffrire) {
        IncassoFattura incasso(db);
        const IncassoFattura::Esito e =
            incasso.OffriIncasso(m_stato, doc.nID, doc.totali.nImporto, aDati[DatoNumero].Valore().toString(),
                                 aDati[DatoData].Valore().toString(), m_stato.serie.DidascaliaFinestra(), this);
        // A registered collection closes the document to new lines. The next save finds this
        // setting on the grid and passes the document on as closed.
        if (e == IncassoFattura::Esito::Registrato && m_righe)
            m_righe->objGridFattura().DisabilitaInserimento(true);
    }
}

void frmFatturaImmediata::SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla)
{
    Q_UNUSED(aDati)
    namespace af = ArchivioFattureEmesse;
    // Set to true at once, so that every early return leaves the record in place for the frame. It
    // becomes false only after the store has deleted the document without an error.
    Annulla = true;
    const auto db = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
    const QString titolo = m_stato.serie.DidascaliaFinestra();
    // The refusal is looked for before the user is asked anything, so nobody confirms a deletion
    // that can't be done.
    if (const QString rifiuto = af::RifiutoEliminazione(db, IDRecord); !rifiuto.isEmpty()) {
        tqSistema::Messaggio(rifiuto, tqSistema::vbExclamation, titolo);
        return;
    }
    // The second button, No, is the default: pressing Enter by habit deletes nothing.
    if (tqSistema::Messaggio(af::DomandaEliminazione(db, IDRecord),
                             tqSistema::vbYesNo + tqSistema::vbExclamation + tqSistema::vbDefaultButton2,
                             titolo) != tqSistema::vbYes)
        return;
    // Asked before the store takes the write lock, so that other users never wait on the answer.
    const bool conservaAddebiti =
        m_stato.serie.nSegno == 1 &&
        tqSistema::Messaggio(af::DomandaConservaAddebiti, tqSistema::vbYesNo + tqSistema::vbQuestion, titolo) !=
            tqSistema::vbNo;
    af::Elimina(db, IDRecord, m_stato, conservaAddebiti);
    Annulla = false;
}

// Builds the document from the cards for both the checks and the save, so both work on the same
// reading. Text that is no number becomes 0, and a date not in the form dd/MM/yyyy becomes an
// invalid QDate; judging them is left to the caller.
DocumentoFattura frmFatturaImmediata::DocumentoScheda() const
{
    DocumentoFattura doc;
    DatiScheda &aDati = Frame()->aDatis();
    const auto testo = [&aDati](quint8 n) { return aDati[n].Valore().toString().trimmed(); };
    // Id 0 stands for a document not yet stored.
    doc.nID = m_stato.lInserimento ? 0 : Frame()->IDRecord();
    doc.nCodRubrica = testo(DatoCliente).toInt();
    doc.nNumeroDocumento = testo(DatoNumero).toInt();
    doc.dDataDocumento = QDate::fromString(testo(DatoData), QStringLiteral("dd/MM/yyyy"));
    doc.nSezionale = m_stato.nSezionale;
    doc.nSegnoMovimento = m_stato.serie.nSegno;
    doc.nImportoScontoCassa = tqGestioneStringhe::ConvertiImporto(testo(DatoScontoCassa));
    doc.cCodiceIncasso = aDati[DatoCodIncasso].Valore().toString();
    // The totals and the VAT summary as last computed (or loaded), the lines as the editor keeps them.
    doc.totali = m_totali.totali;
    doc.righeIva = m_totali.RigheIva();
    if (m_righe)
        doc.righe = m_righe->Righe();
    doc.datiFE = DatiFatturaElettronicaScheda();
    doc.riferimenti = Riferimenti();
    return doc;
}

void frmFatturaImmediata::CollegaDatiFatturaElettronica()
{
    // The toggled signal also comes when code changes the box, not only on a click. Methods that
    // set both the box and its amount rely on this order: box first, amount second.
    connect(chkBolloAssolto, &QCheckBox::toggled, this, [this] { chkBolloAssolto_Click(); });
    auto *modalita = findChild<QLineEdit *>(QStringLiteral("txtPagamentoModalita"));
    connect(modalita, &QLineEdit::textChanged, this, [this] { AbilitaDatiPagamento(); });
}

void frmFatturaImmediata::chkBolloAssolto_Click()
{
    // The box can be set while the window is still being built, when the descriptors are not ready
    // to take an amount.
    if (!Frame() || !Frame()->Inizializzato())
        return;
    // A throwaway record: ImpostaBolloAssolto fills it according to the tick, and only its amount
    // is used, so the other e-invoice data on the card are not touched.
    DatiFatturaElettronicaDocumento dati;
    ArchivioFattureEmesse::ImpostaBolloAssolto(dati, chkBolloAssolto->isChecked());
    Frame()->aDati(DatoBolloImporto).Valore(dati.nBolloImporto.formatta());
}

void frmFatturaImmediata::AbilitaDatiPagamento()
{
    const auto *modalita = findChild<QLineEdit *>(QStringLiteral("txtPagamentoModalita"));
    // The payment details make sense only together with a mode, so the five boxes open when one is
    // typed. Clearing the mode closes them but leaves their text.
    const bool abilita = modalita && !modalita->text().isEmpty();
    for (const char *nome : {"txtPagamentoDataScadenza", "txtPagamentoUfficioPostale", "txtPagamentoIstituto",
                             "txtPagamentoIBAN", "txtPagamentoBIC"})
        if (auto *w = findChild<QLineEdit *>(QString::fromLatin1(nome)))
            w->setEnabled(abilita);
}

void frmFatturaImmediata::MostraDatiFatturaElettronica(const DatiFatturaElettronicaDocumento &dati)
{
    DatiScheda &aDati = Frame()->aDatis();
    aDati[DatoCausaleDocumento].Valore(dati.cCausaleDocumento);
    // The box first: its click proposes an amount that the stored one replaces.
    chkBolloAssolto->setChecked(dati.lBolloAssolto);
    aDati[DatoBolloImporto].Valore(dati.nBolloImporto.formatta());
    aDati[DatoRiferimentoAmministrazione].Valore(dati.cRiferimentoAmministrazione);
    // Zero is shown as an empty box. Reading it back gives 0 again, as toInt() of an empty text
    // does.
    aDati[DatoSAL].Valore(dati.nSAL == 0 ? QString() : QString::number(dati.nSAL));
    aDati[DatoPagamentoModalita].Valore(dati.cPagamentoModalita);
    aDati[DatoPagamentoDataScadenza].Valore(dati.dPagamentoDataScadenza.isValid()
                                                ? dati.dPagamentoDataScadenza.toString(QStringLiteral("dd/MM/yyyy"))
                                                : QString());
    aDati[DatoPagamentoUfficioPostale].Valore(dati.cPagamentoUfficioPostale);
    aDati[DatoPagamentoIstituto].Valore(dati.cPagamentoIstituto);
    aDati[DatoPagamentoIBAN].Valore(dati.cPagamentoIBAN);
    aDati[DatoPagamentoBIC].Valore(dati.cPagamentoBIC);
    // The list has three entries, so 0, 1 and 2 are taken as they are, while a stored value of 3
    // or more falls back to the first one.
    cmbEsigibilitaIva->setCurrentIndex(dati.nEsigibilitaIva < cmbEsigibilitaIva->count() ? dati.nEsigibilitaIva : 0);
}

DatiFatturaElettronicaDocumento frmFatturaImmediata::DatiFatturaElettronicaScheda() const
{
    DatiScheda &aDati = Frame()->aDatis();
    const auto testo = [&aDati](quint8 n) { return aDati[n].Valore().toString(); };
    DatiFatturaElettronicaDocumento dati;
    dati.cCausaleDocumento = testo(DatoCausaleDocumento);
    dati.lBolloAssolto = chkBolloAssolto->isChecked();
    dati.nBolloImporto = tqGestioneStringhe::ConvertiImporto(testo(DatoBolloImporto));
    dati.cRiferimentoAmministrazione = testo(DatoRiferimentoAmministrazione);
    dati.nSAL = testo(DatoSAL).trimmed().toInt();
    // As typed: payment data are all or nothing, and the store writes none without a mode.
    dati.cPagamentoModalita = testo(DatoPagamentoModalita);
    // The condition has no box of its own. It follows from the mode, and a mode made only of
    // blanks counts as none.
    if (!dati.cPagamentoModalita.trimmed().isEmpty())
        dati.cPagamentoCondizioni = QStringLiteral("TP02");
    dati.dPagamentoDataScadenza =
        QDate::fromString(testo(DatoPagamentoDataScadenza).trimmed(), QStringLiteral("dd/MM/yyyy"));
    dati.cPagamentoUfficioPostale = testo(DatoPagamentoUfficioPostale);
    dati.cPagamentoIstituto = testo(DatoPagamentoIstituto);
    dati.cPagamentoIBAN = testo(DatoPagamentoIBAN);
    dati.cPagamentoBIC = testo(DatoPagamentoBIC);
    // With no entry selected the index is -1, which would become 255 in a quint8; qMax turns it
    // into 0.
    dati.nEsigibilitaIva = quint8(qMax(0, cmbEsigibilitaIva->currentIndex()));
    return dati;
}

// ---- References of card 3 -------------------------------------------------------------

std::vector<RiferimentoSupplementare> frmFatturaImmediata::Riferimenti() const
{
    // The grid is the only place where the references are kept while the card is open. Each use
    // reads them all from it, and a change is written back with MostraRiferimenti. Grid row r
    // becomes element r - 1 of the list.
    std::vector<RiferimentoSupplementare> riferimenti;
    for (int r = 1; r <= grdInput3->Righe(); ++r) {
        RiferimentoSupplementare rif;
        // Kind and line number come from the value stored with the cell and not from its text,
        // which is a description in column 1 and may be empty in column 8.
        rif.nTipo = quint8(grdInput3->ValoreCella(r, 1).comeDouble());
        rif.cNumeroDocumento = grdInput3->TestoCella(r, 2);
        rif.dData = QDate::fromString(grdInput3->TestoCella(r, 3).trimmed(), QStringLiteral("dd/MM/yyyy"));
        rif.cNumItem = grdInput3->TestoCella(r, 4);
        rif.cCodiceCommessaConvenzione = grdInput3->TestoCella(r, 5);
        rif.cCodiceCUP = grdInput3->TestoCella(r, 6);
        rif.cCodiceCIG = grdInput3->TestoCella(r, 7);
        rif.nRiferimentoNumeroLinea = qint32(grdInput3->ValoreCella(r, 8).comeDouble());
        riferimenti.push_back(rif);
    }
    return riferimenti;
}

// The counterpart of Riferimenti: whatever is written here must be readable there, column by
// column. nRiga counts from 0 like the list; -1 or a number beyond the end leaves the selection
// alone.
void frmFatturaImmediata::MostraRiferimenti(const std::vector<RiferimentoSupplementare> &riferimenti, int nRiga)
{
    grdInput3->Ridisegno(false);
    // Going through 0 rows drops the old cells, so nothing of the former list is left in cells
    // that get no new text.
    grdInput3->Righe(0);
    grdInput3->Righe(int(riferimenti.size()));
    int r = 0;
    for (const RiferimentoSupplementare &rif : riferimenti) {
        ++r;
        grdInput3->ImpostaCella(r, 1, ArchivioFattureEmesse::DescrizioneTipoDato(rif.nTipo), GrigliaRighe::Sinistra,
                                Currency::daUnita(rif.nTipo));
        grdInput3->TestoCella(r, 2, rif.cNumeroDocumento);
        grdInput3->ImpostaCella(r, 3,
                                rif.dData.isValid() ? rif.dData.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                GrigliaRighe::Centrato);
        grdInput3->TestoCella(r, 4, rif.cNumItem);
        grdInput3->TestoCella(r, 5, rif.cCodiceCommessaConvenzione);
        grdInput3->TestoCella(r, 6, rif.cCodiceCUP);
        grdInput3->TestoCella(r, 7, rif.cCodiceCIG);
        grdInput3->ImpostaCella(
            r, 8, rif.nRiferimentoNumeroLinea == 0 ? QString() : QString::number(rif.nRiferimentoNumeroLinea),
            GrigliaRighe::Centrato, Currency::daUnita(rif.nRiferimentoNumeroLinea));
        grdInput3->ImpostaCella(r, 9, QString::number(rif.nTipo), GrigliaRighe::Sinistra, Currency::daUnita(rif.nTipo));
    }
    if (nRiga >= 0 && nRiga < int(riferimenti.size()))
        grdInput3->RigaCorrente(nRiga + 1);
    grdInput3->Ridisegno(true);
    grdInput3->AdattaAltezzaRighe();
    DimensionaGriglie();
}

void frmFatturaImmediata::SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla)
{
    Q_UNUSED(Annulla)
    if (nScheda != 3)
        return;
    const int riga = grdInput3->RigaCorrente();
    // Adding, and editing without a valid current row, both start from an empty card. Row -1 then
    // tells SchedaInternaConferma that the reference is new.
    if (nOperazione == tqFrame::SchedaInterna::Aggiungi || riga < 1 || riga > grdInput3->Righe()) {
        cmbTipo->setCurrentIndex(0);
        for (quint8 n = DatoRifLinea; n <= DatoCIG; ++n)
            aDati[n].Valore(QString());
        m_nRigaRiferimento = -1;
        return;
    }
    const RiferimentoSupplementare rif = Riferimenti()[size_t(riga - 1)];
    cmbTipo->setCurrentIndex(rif.nTipo < cmbTipo->count() ? rif.nTipo : 0);
    // The six boxes from DatoNumDoc on match columns 2 to 7 one by one. The line number stands in
    // column 8, outside that run, so it is read on its own below.
    for (quint8 n = DatoNumDoc; n <= DatoCIG; ++n)
        aDati[n].Valore(grdInput3->TestoCella(riga, n - DatoNumDoc + 2));
    aDati[DatoRifLinea].Valore(grdInput3->TestoCella(riga, 8));
    // Remembered until the card is confirmed, counted from 0 as in the list that Riferimenti
    // returns.
    m_nRigaRiferimento = riga - 1;
}

void frmFatturaImmediata::SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla)
{
    Q_UNUSED(nOperazione)
    if (nScheda != 3)
        return;
    // Each box's own check first, in the card's order; the first refused keeps the card open on it.
    for (quint8 n = DatoRifLinea; n <= DatoCIG; ++n)
        if (!aDati[n].ValidaDato()) {
            // The frame takes this as a refusal, and the references in the grid are still
            // untouched at this point.
            Annulla = true;
            return;
        }
    RiferimentoSupplementare rif;
    rif.nTipo = quint8(qMax(0, cmbTipo->currentIndex()));
    rif.nRiferimentoNumeroLinea = aDati[DatoRifLinea].Valore().toString().trimmed().toInt();
    rif.cNumeroDocumento = aDati[DatoNumDoc].Valore().toString();
    rif.dData = QDate::fromString(aDati[DatoDataDoc].Valore().toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
    rif.cNumItem = aDati[DatoNumItem].Valore().toString();
    rif.cCodiceCommessaConvenzione = aDati[DatoCommessa].Valore().toString();
    rif.cCodiceCUP = aDati[DatoCUP].Valore().toString();
    rif.cCodiceCIG = aDati[DatoCIG].Valore().toString();
    // This check looks at the reference as a whole and can only run after each box has passed its
    // own. A refusal puts the focus on the document number.
    if (const QString rifiuto = ArchivioFattureEmesse::RifiutoRiferimento(rif); !rifiuto.isEmpty()) {
        tqSistema::Messaggio(rifiuto, tqSistema::vbCritical, m_stato.serie.DidascaliaFinestra());
        Annulla = true;
        if (QWidget *numero = aDati[DatoNumDoc].ControlloAssociato(); numero && numero->isEnabled())
            numero->setFocus();
        return;
    }
    std::vector<RiferimentoSupplementare> riferimenti = Riferimenti();
    // Works on a copy of the list: m_nRigaRiferimento says which element was being edited, or -1
    // for a new one. The returned position is the row to select after the grid has been filled
    // again.
    const int riga = ArchivioFattureEmesse::ConfermaRiferimento(riferimenti, m_nRigaRiferimento, rif);
    MostraRiferimenti(riferimenti, riga);
}

void frmFatturaImmediata::SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla)
{
    Q_UNUSED(aDati)
    if (nScheda != 3)
        return;
    const int riga = grdInput3->RigaCorrente();
    if (riga < 1 || riga > grdInput3->Righe()) {
        Annulla = true;
        return;
    }
    std::vector<RiferimentoSupplementare> riferimenti = Riferimenti();
    // The question comes first in the condition, so EliminaRiferimento runs only after a Yes. When
    // the user declines or the removal fails, the grid is left as it was.
    if (tqSistema::Messaggio(ArchivioFattureEmesse::DomandaEliminazioneRiferimento(riferimenti[size_t(riga - 1)]),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             m_stato.serie.DidascaliaFinestra()) != tqSistema::vbYes ||
        !ArchivioFattureEmesse::EliminaRiferimento(riferimenti, riga - 1)) {
        Annulla = true;
        return;
    }
    // Selects the row above the deleted one: after row 3, list position 1, which is grid row 2.
    // After row 1 it is position 0, the new first row; if the list is now empty, MostraRiferimenti
    // selects none.
    MostraRiferimenti(riferimenti, riga > 1 ? riga - 2 : 0);
}
