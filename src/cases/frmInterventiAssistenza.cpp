/*
 * Keeps the cases opened for customers: card 0 holds the case, card 1 its activities, card 2 its
 * attached documents. SchedaAzzera or SchedaCarica fills the members, and the inner cards then
 * edit m_attivita and m_allegati, whose grid rows count from 1 while the vectors count from 0.
 * Activities stay in memory until SchedaConferma stores them together with the case, whereas the
 * documents of a stored case are written or deleted at once. After a save the activities are
 * replaced by what was stored, and the user may send the chargeable ones on. The cards have to be
 * built before CreaFrame, because the frame's events use their widgets.
 */
#include "cases/frmInterventiAssistenza.h"

#include "cases/SelezionePratica.h"
#include "cases/StampaPratica.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/Twip.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/ArchivioAllegati.h"
#include "customers/CampiClienti.h"
#include "customers/GriglieRubrica.h"
#include "customers/SchedaInternaAllegato.h"
#include "customers/ValidazioneRubrica.h"
#include "database/mDittaInLinea.h"
#include "framework/ColonneRighe.h"
#include "framework/DefinizioneDato.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "services/CampiPrestazioni.h"
#include "services/mSiglaIva.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

namespace tg = tqGestioneTabelle;
namespace cp = ControlliPratiche;

namespace {

const QString Didascalia = QStringLiteral("Pratiche Clienti");
// Session key of the HTML fragment with the details of the current case. AggiornaDettagliPratica
// fills it; the constructor and CampoRicercaFocus empty it.
const QString ChiaveDettagli = QStringLiteral("HtmlDettagli");

// The window's size in twips.
constexpr int Larghezza = 11400;
constexpr int Altezza = 7800;
// Room under a grid for the frame's button strip, in twips.
constexpr int SpazioPulsanti = 600;

// These numbers index aDati, ControlloDato and RigaCampo, and reach SchedaValidate as nControllo.
// NumeroDati must stay last: it is the count given to the base class and handed back in nInput.
enum : quint8 {
    DatoCliente = 0,
    DatoOggetto,
    DatoAnnotazioni,
    DatoPriorita,
    DatoDataChiusura,
    DatoDataIntervento,
    DatoDa,
    DatoA,
    DatoLavoro,
    DatoTecnico,
    DatoImporto,
    DatoSiglaIva,
    DatoDaAddebitare,
    DatoNomeFile,
    DatoNote,
    DatoApri,
    NumeroDati
};

// Where the fields stand: the case card, the inner cards of an activity
// and of a document; the activity's date and times share one row, made by hand.
enum Posto : int { SchedaPratica = 0, SchedaAttivita = 11, SchedaAllegato = 12, AMano = -1 };

using C = DefinizioneDato::Controllo;

// Rows are tied to their field by .n and to a card by .scheda. All three build methods pass the
// whole table to CostruisciCampi with a place for their own card alone; the AMano rows are created
// one by one through definizione.
const DefinizioneDato Definizioni[] = {
    // Card 0, the case.
    {.n = DatoCliente,
     .controllo = "txtCliente",
     .etichetta = "Cliente",
     .lunghezza = 16,
     .obbligatorio = true,
     .controllaAllUscita = true,
     .testo = "Cliente",
     .scheda = SchedaPratica},
    {.n = DatoOggetto,
     .controllo = "txtOggetto",
     .etichetta = "Oggetto",
     .obbligatorio = true,
     .tipo = C::Memo,
     .testo = "Oggetto",
     .scheda = SchedaPratica},
    {.n = DatoAnnotazioni,
     .controllo = "txtAnnotazioni",
     .etichetta = "Annotazioni di servizio",
     .tipo = C::Memo,
     .testo = "Annotazioni di servizio",
     .scheda = SchedaPratica},
    {.n = DatoPriorita,
     .controllo = "cmbPriorita",
     .etichetta = "Priorità",
     .tipo = C::Elenco,
     .testo = "Priorità",
     .scheda = SchedaPratica},
    {.n = DatoDataChiusura,
     .controllo = "txtDataChiusura",
     .etichetta = "Data chiusura pratica",
     .tipoInput = cDato::InputData,
     .testo = "Data chiusura pratica",
     .scheda = SchedaPratica},
    // Inner card 1, an activity.
    {.n = DatoDataIntervento,
     .controllo = "txtDataIntervento",
     .etichetta = "Data intervento",
     .tipoInput = cDato::InputData,
     .obbligatorio = true,
     .scheda = AMano},
    {.n = DatoDa,
     .controllo = "txtDa",
     .etichetta = "Ora inizio intervento",
     .lunghezza = 5,
     .controllaAllUscita = true,
     .scheda = AMano},
    {.n = DatoA,
     .controllo = "txtA",
     .etichetta = "Ora fine intervento",
     .lunghezza = 5,
     .controllaAllUscita = true,
     .scheda = AMano},
    {.n = DatoLavoro,
     .controllo = "txtLavoro",
     .etichetta = "Attività eseguita",
     .tipo = C::Memo,
     .testo = "Descrizione Attività",
     .scheda = SchedaAttivita},
    {.n = DatoTecnico,
     .controllo = "txtTecnico",
     .etichetta = "Tecnico",
     .lunghezza = 10,
     .testo = "Responsabile Attività",
     .scheda = SchedaAttivita},
    {.n = DatoImporto,
     .controllo = "txtImportoAttivita",
     .etichetta = "Importo da addebitare al cliente",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 9,
     .decimali = 2,
     .controllaAllUscita = true,
     .testo = "Importo Addebito",
     .scheda = SchedaAttivita},
    {.n = DatoSiglaIva,
     .controllo = "txtSiglaIva",
     .etichetta = "Sigla Iva",
     .lunghezza = 5,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .testo = "Sigla IVA",
     .scheda = SchedaAttivita},
    {.n = DatoDaAddebitare,
     .controllo = "chkDaAddebitare",
     .etichetta = "Flag di importo da addebitare",
     .tipo = C::Casella,
     .didascalia = "Descrizione (con eventuale importo) da inserire in riga di dettaglio al momento dell'Addebito al "
                   "Cliente",
     .scheda = SchedaAttivita,
     .daColonna = 0},
    // Inner card 2, a document.
    {.n = DatoNomeFile,
     .controllo = "txtNomeFile",
     .etichetta = "Nome del file",
     .lunghezza = 200,
     .testo = "Nome del file",
     .scheda = SchedaAllegato},
    {.n = DatoNote,
     .controllo = "txtNote",
     .etichetta = "Note",
     .tipo = C::Memo,
     .testo = "Note",
     .scheda = SchedaAllegato},
    {.n = DatoApri,
     .controllo = "chkApri",
     .etichetta = "Apri file alla conferma",
     .tipo = C::Casella,
     .didascalia = "Apri file alla conferma",
     .scheda = SchedaAllegato,
     .colonne = 1},
};

// The captions the card's code changes, kept as etcLabel[n].
enum : int {
    // The values are positions in etcLabel, so they may leave gaps but must not repeat within the
    // window.
    EtichettaPratica = 0,      // "Pratica", with the number and date of a stored case
    EtichettaDel = 1,          // "del"
    EtichettaNumero = 18,      // the case's number
    EtichettaApertura = 19,    // its opening moment
    EtichettaNomeCliente = 20, // the customer's name
    EtichettaTelefono = 22,    // "Nr. Telefono"
    EtichettaNumeroTelefono = 23,
    EtichettaAttesaScheda = 54,  // the wait while the document card opens a document
    EtichettaApriScheda = 55,    // "Apri documento" on the document card
    EtichettaFile = 68,          // the document's file
    EtichettaApriDocumento = 69, // "Apri documento" under the documents grid
    EtichettaAttesa = 70,        // the wait while it opens one
};

const DefinizioneDato &definizione(quint8 n)
{
    // The result of the search is dereferenced directly, so n must be one of the numbers listed in
    // Definizioni.
    return *std::find_if(std::begin(Definizioni), std::end(Definizioni),
                         [n](const DefinizioneDato &d) { return d.n == n; });
}

// Labels that follow a field of the case card: the customer's name stands by the customer code,
// the telephone number on the row of the priority. The other two cards pass an empty list instead.
const FinestraRecord::EtichettaCampo EtichetteCampi[] = {
    {.indice = EtichettaNomeCliente, .campo = DatoCliente, .colonne = 2},
    {.indice = EtichettaTelefono, .testo = "Nr. Telefono", .campo = DatoPriorita, .allineamento = Qt::AlignRight},
    {.indice = EtichettaNumeroTelefono, .campo = DatoPriorita},
};

const QString TestoAttesa = QStringLiteral("Attendere prego, caricamento programma in corso...");

// The activities grid's columns, bound to the card's activities.
enum ColonnaAttivita : int { ColData = 1, ColLavoro, ColTecnico, ColImporto, ColSigla, ColStato };

// Used both in the grid and in the question asked before deleting an activity. The year has two
// digits: 5 March 2024 reads 05/03/24. An invalid date gives an empty text.
QString testoData(const Attivita &a)
{
    return a.data.toString(QStringLiteral("dd/MM/yy"));
}

// The order must match ColonnaAttivita, which counts from 1: the first entry is ColData, the last
// ColStato. AdattaGrigliaAttivita sets the widths by those numbers, so an entry moved here without
// the enum would resize the wrong column.
const std::vector<ColonnaRiga<Attivita>> ColonneAttivita = {
    {.chiave = "DataIntervento",
     .intestazione = "Data",
     .larghezza = 60,
     .formato = GrigliaRighe::Centrato,
     .testo = testoData,
     .allineamentoIntestazione = GrigliaRighe::Centrato},
    {.chiave = "LavoroEseguito",
     .intestazione = "Attività svolta",
     .larghezza = 300,
     .formato = GrigliaRighe::Sinistra | GrigliaRighe::ACapo,
     .testo = [](const Attivita &a) { return a.descrizione; }},
    {.chiave = "Tecnico",
     .intestazione = "Responsabile",
     .larghezza = 150,
     .testo = [](const Attivita &a) { return a.tecnico; }},
    {.chiave = "ImportoFatturazione",
     .intestazione = "Importo",
     .larghezza = 80,
     .formato = GrigliaRighe::Destra,
     .testo = [](const Attivita &a) { return a.importo.formatta(QStringLiteral("#,##0.00")) + QLatin1Char(' '); },
     .allineamentoIntestazione = GrigliaRighe::Destra,
     .valore = [](const Attivita &a) { return a.importo; }},
    {.chiave = "SiglaIva",
     .intestazione = "Iva",
     .larghezza = 30,
     .formato = GrigliaRighe::Centrato,
     .testo = [](const Attivita &a) { return a.siglaIva; },
     .allineamentoIntestazione = GrigliaRighe::Centrato},
    {.chiave = "Stato",
     .intestazione = "Stato",
     .larghezza = 100,
     .formato = GrigliaRighe::Centrato,
     .testo = [](const Attivita &a) { return cp::StatoAttivita(a); },
     .allineamentoIntestazione = GrigliaRighe::Centrato},
};

// The documents grid's columns, bound to the case's documents.
const std::vector<ColonnaRiga<ArchivioPratiche::AllegatoPratica>> ColonneAllegati = {
    {.chiave = "NomeFile",
     .intestazione = "Nome del file",
     .larghezza = 200,
     .formato = GrigliaRighe::Sinistra | GrigliaRighe::ACapo,
     .testo = [](const ArchivioPratiche::AllegatoPratica &a) { return a.nomeFile; }},
    {.chiave = "Note",
     .intestazione = "Note",
     .larghezza = 200,
     .formato = GrigliaRighe::Sinistra | GrigliaRighe::ACapo,
     .testo = [](const ArchivioPratiche::AllegatoPratica &a) { return a.note; }},
};
// Positions, counted from 1, of the entries of ColonneAllegati; the two must be changed together.
enum ColonnaAllegato : int { ColNomeFile = 1, ColNote };

// Makes a caption with index -1 in place of an etcLabel number. A caller that needs the label
// later keeps the returned pointer, as is done for lblNrAttivita. The literals hold accented
// letters, hence the conversion from UTF-8.
QLabel *didascalia(QWidget *scheda, const char *testo)
{
    return FinestraRecord::NuovaEtichetta(scheda, -1, QString::fromUtf8(testo));
}

// A panel over a card's grid, shown while a row is typed.
QFrame *schedaInterna(QWidget *card, const char *nome)
{
    auto *scheda = new QFrame(card);
    scheda->setObjectName(QString::fromLatin1(nome));
    scheda->setFrameShape(QFrame::StyledPanel);
    // The panel shares one layout cell with the grid, so it needs an opaque background: otherwise
    // the rows would show through between its fields.
    scheda->setAutoFillBackground(true);
    scheda->hide();
    return scheda;
}

} // namespace

frmInterventiAssistenza::frmInterventiAssistenza(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmInterventiAssistenza"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // The details of the current case are refreshed through this callback. AggiornaDettagliPratica
    // returns at once while there is no frame, so it may be registered before CreaFrame.
    SeguiElenco([this] { AggiornaDettagliPratica(); });
    CostruisciSchedaPratica();
    CostruisciSchedaAttivita();
    CostruisciSchedaAllegati();
    CreaFrame();
    // Nothing of a case shown before.
    mDittaInLinea::ValoreSessione(ChiaveDettagli, QString());
}

void frmInterventiAssistenza::CostruisciSchedaPratica()
{
    // Input card 0: the case; its number and opening moment over the fields.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    g0->addWidget(Etichetta(corInput0, EtichettaPratica, QStringLiteral("Pratica")), 0, 0);
    auto *testata = new QHBoxLayout;
    testata->addWidget(Etichetta(corInput0, EtichettaNumero));
    testata->addWidget(Etichetta(corInput0, EtichettaDel, QStringLiteral("del")));
    testata->addWidget(Etichetta(corInput0, EtichettaApertura));
    testata->addStretch(1);
    g0->addLayout(testata, 0, 1, 1, 3);

    // The fields start at row 1 because row 0 holds the heading built above. CostruisciCampi moves
    // posti's row forward as it places them, and the totals below go on from the row it leaves.
    PostiCampi posti{
        {SchedaPratica, {.contenitore = corInput0, .griglia = g0, .didascaliaMemoInAlto = true, .riga = 1}}};
    CostruisciCampi(Definizioni, posti, EtichetteCampi);
    txtCliente = ControlloDato<QLineEdit>(DatoCliente);
    txtOggetto = ControlloDato<QPlainTextEdit>(DatoOggetto);
    txtAnnotazioni = ControlloDato<QPlainTextEdit>(DatoAnnotazioni);
    cmbPriorita = ControlloDato<QComboBox>(DatoPriorita);
    txtDataChiusura = ControlloDato<QLineEdit>(DatoDataChiusura);
    // The position in this list is the stored priority: SchedaConferma saves currentIndex and
    // SchedaCarica selects by it. Reordering the texts would change the meaning of the cases
    // already stored.
    cmbPriorita->addItems(cp::TestiPriorita());

    // The sums of the activities by state, and the way to them.
    int riga = posti[SchedaPratica].riga;
    // Captions, object names and m_totali share one order: memo, ready to charge, charged,
    // invoiced. AggiornaTotaliAttivita fills the labels in the same order, so a change here must
    // be made there too.
    const char *captions[4] = {" Importi pro-memoria (non saranno addebitati)",
                               "Importi pronti per l'addebito (a chiusura pratica)", "Importi già addebitati",
                               "Importi già fatturati"};
    const char *nomiTotali[4] = {"TotaleProMemoria", "TotaleProntoAddebito", "TotaleAddebitato", "TotaleFatturato"};
    // riga advances with i, so when the loop ends it is the first free row, where the button to
    // the activities goes.
    for (int i = 0; i < 4; ++i, ++riga) {
        m_totali[i] = new QLabel(corInput0);
        m_totali[i]->setObjectName(QString::fromLatin1(nomiTotali[i]));
        m_totali[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g0->addWidget(m_totali[i], riga, 1);
        g0->addWidget(didascalia(corInput0, captions[i]), riga, 2, 1, 2);
    }
    etcInterventi = new QPushButton(QStringLiteral("Scheda delle Attività"), corInput0);
    etcInterventi->setObjectName(QStringLiteral("etcInterventi"));
    etcInterventi->setFlat(true);
    etcInterventi->setCursor(Qt::PointingHandCursor);
    g0->addWidget(etcInterventi, riga, 1);
    g0->setColumnStretch(3, 1);
    // Only the two memo fields grow with the window. RigaCampo is asked here, after
    // CostruisciCampi has given the fields their rows.
    g0->setRowStretch(RigaCampo(DatoOggetto), 1);
    g0->setRowStretch(RigaCampo(DatoAnnotazioni), 1);
    connect(etcInterventi, &QPushButton::clicked, this, &frmInterventiAssistenza::etcInterventi_Click);
}

void frmInterventiAssistenza::CostruisciSchedaAttivita()
{
    // Input card 1: the activities, with the inner card over the grid.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new GrigliaRighe(corInput1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    ColonneRighe::Imposta(*grdInput1, ColonneAttivita);
    // The filter sits on the viewport, whose Resize events tell the width left for the columns;
    // eventFilter answers them with AdattaGrigliaAttivita.
    grdInput1->viewport()->installEventFilter(this);
    corScheda1 = schedaInterna(corInput1, "corScheda1");
    auto *gs = new QGridLayout(corScheda1);
    lblNrAttivita = didascalia(corScheda1, "Nr. Attività");
    lblNrAttivita->setObjectName(QStringLiteral("lblNrAttivita"));
    lblIdAttivita = new QLabel(corScheda1);
    lblIdAttivita->setObjectName(QStringLiteral("lblIdAttivita"));
    lblStatoAttivita = new QLabel(corScheda1);
    lblStatoAttivita->setObjectName(QStringLiteral("lblStatoAttivita"));
    gs->addWidget(lblNrAttivita, 0, 0);
    gs->addWidget(lblIdAttivita, 0, 1);
    gs->addWidget(lblStatoAttivita, 0, 3, Qt::AlignRight);
    // The date and the two times on one row.
    txtDataIntervento = static_cast<QLineEdit *>(CreaControllo(definizione(DatoDataIntervento), corScheda1));
    txtDa = static_cast<QLineEdit *>(CreaControllo(definizione(DatoDa), corScheda1));
    // Keys typed in the two time fields pass through eventFilter first, which may rewrite the text
    // or swallow the key.
    txtDa->installEventFilter(this);
    txtA = static_cast<QLineEdit *>(CreaControllo(definizione(DatoA), corScheda1));
    txtA->installEventFilter(this);
    auto *tempi = new QHBoxLayout;
    tempi->addWidget(txtDataIntervento);
    tempi->addWidget(didascalia(corScheda1, "dalle ore"));
    tempi->addWidget(txtDa);
    tempi->addWidget(didascalia(corScheda1, "alle ore"));
    tempi->addWidget(txtA);
    tempi->addStretch(1);
    gs->addWidget(didascalia(corScheda1, "Data Attività"), 1, 0);
    gs->addLayout(tempi, 1, 1, 1, 3);

    // Rows 0 and 1 are taken by the number, the state, the date and the times placed by hand, so
    // the table's fields start at row 2.
    PostiCampi posti{
        {SchedaAttivita, {.contenitore = corScheda1, .griglia = gs, .didascaliaMemoInAlto = true, .riga = 2}}};
    // Created before CostruisciCampi because the callback passed to it puts this label in the
    // grid, on the row of the VAT code.
    lblDescrizioneIva = new QLabel(corScheda1);
    lblDescrizioneIva->setObjectName(QStringLiteral("lblDescrizioneIva"));
    lblDescrizioneIva->hide();
    // The callback comes after a field has been placed, so RigaCampo already knows that field's
    // row. After the technician it uses up one more row for a heading, which pushes the amount and
    // what follows one row down.
    CostruisciCampi(Definizioni, posti, {}, [this, gs](quint8 campo, PostoCampi &posto) {
        if (campo == DatoTecnico)
            gs->addWidget(didascalia(corScheda1, "Promemoria per la Fatturazione"), posto.riga++, 0, 1, 4);
        else if (campo == DatoSiglaIva)
            gs->addWidget(lblDescrizioneIva, RigaCampo(DatoSiglaIva), 2, 1, 2);
    });
    txtLavoro = ControlloDato<QPlainTextEdit>(DatoLavoro);
    txtTecnico = ControlloDato<QLineEdit>(DatoTecnico);
    txtImportoAttivita = ControlloDato<QLineEdit>(DatoImporto);
    txtImportoAttivita->setAlignment(Qt::AlignRight);
    txtSiglaIva = ControlloDato<QLineEdit>(DatoSiglaIva);
    chkDaAddebitare = ControlloDato<QCheckBox>(DatoDaAddebitare);
    gs->setColumnStretch(3, 1);
    gs->setRowStretch(RigaCampo(DatoLavoro), 1);
    // Grid and inner card lie in the same cell: the opened card covers the grid instead of moving
    // it. Row 1 stays empty but keeps a minimum height for the buttons.
    g1->addWidget(grdInput1, 0, 0);
    g1->addWidget(corScheda1, 0, 0);
    g1->setRowMinimumHeight(1, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g1->setRowStretch(0, 1);
    // toggled is also emitted when code changes the box, not just on a click.
    // SchedaInternaVisualizza therefore writes the state label after it has set the box.
    connect(chkDaAddebitare, &QCheckBox::toggled, this, [this] { AggiornaStatoScheda(); });
    ApriRigaConInvio(grdInput1);
}

void frmInterventiAssistenza::CostruisciSchedaAllegati()
{
    // Input card 2: the attached documents.
    auto *corInput2 = new QGroupBox(this);
    corInput2->setObjectName(QStringLiteral("corInput2"));
    auto *g2 = new QGridLayout(corInput2);
    grdInput2 = new GrigliaRighe(corInput2);
    grdInput2->setObjectName(QStringLiteral("grdInput2"));
    ColonneRighe::Imposta(*grdInput2, ColonneAllegati);
    grdInput2->viewport()->installEventFilter(this);
    auto *corScheda2 = schedaInterna(corInput2, "corScheda2");
    auto *ga = new QGridLayout(corScheda2);
    PostiCampi posti{
        {SchedaAllegato, {.contenitore = corScheda2, .griglia = ga, .colonne = 3, .didascaliaMemoInAlto = true}}};
    // As on the activities card, extra widgets are added once their field has its row. The label
    // of the chosen file takes the row after the name, so the note starts below it.
    CostruisciCampi(Definizioni, posti, {}, [this, ga, corScheda2](quint8 campo, PostoCampi &posto) {
        if (campo == DatoNomeFile) {
            // The file chosen, under its name.
            ga->addWidget(Etichetta(corScheda2, EtichettaFile), posto.riga++, 1, 1, 2);
        } else if (campo == DatoApri) {
            // The file chooser beside the name; the link to the document and its wait.
            cmdSfoglia = new QPushButton(QStringLiteral("Sfoglia"), corScheda2);
            cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
            // Goes back to the row of the name, column 2, although it is created while the last
            // field is being placed; that is why column 2 is left free by a name field confined to
            // its own columns.
            ga->addWidget(cmdSfoglia, RigaCampo(DatoNomeFile), 2);
            ga->addWidget(Etichetta(corScheda2, EtichettaApriScheda, QStringLiteral("Apri documento")), posto.riga++,
                          1);
            ga->addWidget(Etichetta(corScheda2, EtichettaAttesaScheda, TestoAttesa), posto.riga++, 1);
        }
    });
    txtNomeFile = ControlloDato<QLineEdit>(DatoNomeFile);
    txtNote = ControlloDato<QPlainTextEdit>(DatoNote);
    chkApri = ControlloDato<QCheckBox>(DatoApri);
    ga->setColumnStretch(1, 1);
    ga->setRowStretch(RigaCampo(DatoNote), 1);
    // The label shows a full path, which can be longer than the card is wide.
    etcLabel[EtichettaFile]->setWordWrap(true);
    // Both stay hidden until they make sense: VisualizzaAllegato shows the link for a document of
    // a stored case, ApriAllegato shows the wait for as long as the opening lasts.
    etcLabel[EtichettaApriScheda]->hide();
    etcLabel[EtichettaAttesaScheda]->hide();
    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { cmdSfoglia_Click(); });
    ApriRigaConInvio(grdInput2);
    g2->addWidget(grdInput2, 0, 0);
    g2->addWidget(corScheda2, 0, 0);
    g2->setRowMinimumHeight(1, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g2->addWidget(Etichetta(corInput2, EtichettaApriDocumento, QStringLiteral("Apri documento")), 1, 0);
    g2->addWidget(Etichetta(corInput2, EtichettaAttesa, TestoAttesa), 2, 0);
    etcLabel[EtichettaApriDocumento]->hide();
    etcLabel[EtichettaAttesa]->hide();
    // A QLabel has no click signal, so the two links are served by eventFilter on the release of
    // the mouse button.
    for (int i : {EtichettaApriScheda, EtichettaApriDocumento}) {
        etcLabel[i]->setCursor(Qt::PointingHandCursor);
        etcLabel[i]->installEventFilter(this);
    }
    g2->setRowStretch(0, 1);
}

void frmInterventiAssistenza::ApriRigaConInvio(GrigliaRighe *griglia)
{
    // A double click or Enter on a row opens it in the inner card, as the
    // strip's modify button does; nothing while one is open.
    connect(griglia, &GrigliaRighe::DoppioClic, this, [this](int, int) {
        // A state of 0 means that no inner card is open. The frame is tested first because the
        // grid exists before it does.
        if (Frame() && Frame()->StatoSchedaInterna() == 0)
            Frame()->ModificaSchedaInterna();
    });
    connect(griglia, &GrigliaRighe::TastoGiu, this, [this](int &codice, int) {
        // 13 is the Enter key. codice is a reference, so setting it to 0 hands the key back to the
        // grid as used before the inner card opens.
        if (codice == 13 && Frame() && Frame()->StatoSchedaInterna() == 0) {
            codice = 0;
            Frame()->ModificaSchedaInterna();
        }
    });
}
frmInterventiAssistenza::~frmInterventiAssistenza() = default;

void frmInterventiAssistenza::MostraModale(QWidget *proprietario)
{
    RegistroFinestre::Mostra(QStringLiteral("frmInterventiAssistenza"), proprietario, true);
}

// A new archive object is built at every call over the shared connection of the company, so
// nothing read through one call is remembered by the next; what must last is kept in the members.
ArchivioPratiche frmInterventiAssistenza::Archivio() const
{
    return ArchivioPratiche(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmInterventiAssistenza::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // Set after the base call, so that this count is the one the caller receives.
    nInput = NumeroDati;
    // The activities whose charge row the queue's windows deleted are free again.
    (void)Protetto(this, [this] { (void)Archivio().RiparaCollegamenti(); });
}

void frmInterventiAssistenza::InizializzaInput(DatiScheda &aDati)
{
    // The general definitions go in first; the customer and VAT code set-ups then work on the same
    // entries of aDati and get the label where the description appears.
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiClienti::ImpostaCliente(aDati[DatoCliente], etcLabel[EtichettaNomeCliente]);
    CampiPrestazioni::ImpostaSiglaIva(aDati[DatoSiglaIva], lblDescrizioneIva);

    // The wrappers are given the grids built by the constructor. Insertion in the grid itself is
    // switched off because new rows come from the inner cards, which append to m_attivita and
    // m_allegati and redraw.
    m_grigliaAttivita = std::make_unique<cDataGrid>(nullptr, this);
    m_grigliaAttivita->Inizializza(grdInput1);
    m_grigliaAttivita->DisabilitaInserimento(true);
    m_grigliaAllegati = std::make_unique<cDataGrid>(nullptr, this);
    m_grigliaAllegati->Inizializza(grdInput2);
    m_grigliaAllegati->DisabilitaInserimento(true);

    // The company's attachments folder (one that cannot be made is not told).
    const QString allegati = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("Allegati/");
    // CartellaCliente derives each customer's folder from this slot, so it has to be set before a
    // case is loaded or saved.
    tg::Percorso(tg::PercorsoAllegati, allegati);
    QDir().mkpath(allegati);
}

void frmInterventiAssistenza::SchedaAzzera(DatiScheda &, QString &)
{
    // Set before the grids are redrawn: MostraAllegati ends in MostraApriDocumento, which reads
    // this flag to hide the link for a case not yet stored.
    m_nuovaPratica = true;
    txtCliente->setEnabled(true);
    for (int i : {EtichettaNomeCliente, EtichettaPratica, EtichettaDel, EtichettaNumero})
        etcLabel[i]->hide();
    // The opening moment is fixed when the empty card appears, not when it is confirmed:
    // SchedaConferma stores this same value, so the card and the stored case agree.
    m_apertura = Orologio::Adesso();
    etcLabel[EtichettaApertura]->setText(cp::TestoApertura(m_apertura));
    cmbPriorita->setCurrentIndex(0);
    etcLabel[EtichettaNumeroTelefono]->clear();
    m_attivita.clear();
    m_attivitaCambiate = false;
    // A new case has nothing read from the database, so Salva receives an empty snapshot.
    m_letta.reset();
    // Row 0 stands for no current row. The call also brings the totals back to zero and hides the
    // button to the activities.
    MostraAttivita(0);
    m_allegati.clear();
    MostraAllegati(0);
}

void frmInterventiAssistenza::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    // Set first for the same reason as in SchedaAzzera: the calls below decide by it what to show.
    m_nuovaPratica = false;
    // Enabled while the card is filled; SchedaVisualizza locks it again when card 0 of a stored
    // case is shown.
    txtCliente->setEnabled(true);
    for (int i : {EtichettaPratica, EtichettaDel, EtichettaNumero})
        etcLabel[i]->show();
    // A case that cannot be read shows an empty card, not the one before.
    m_attivita.clear();
    m_attivitaCambiate = false;
    MostraAttivita(0);
    m_allegati.clear();
    MostraAllegati(0);
    // If nothing is read, a default Pratica takes its place, and the lines below run unchanged on
    // its values.
    const Pratica p = Archivio().Leggi(IDRecord).value_or(Pratica());
    etcLabel[EtichettaNumero]->setText(QString::number(p.id));
    etcLabel[EtichettaApertura]->setText(cp::TestoApertura(p.dataApertura));
    m_apertura = p.dataApertura;
    // Code 0 means no customer and is shown as an empty field, not as "0".
    aDati[DatoCliente].Valore(p.codRubrica != 0 ? QString::number(p.codRubrica) : QString());
    aDati[DatoOggetto].Valore(p.oggetto);
    aDati[DatoAnnotazioni].Valore(p.note);
    aDati[DatoDataChiusura].Valore(DateItaliane::FormatoData(p.dataChiusura));
    // Keeps the index within the four positions 0 to 3: a stored 7 selects 3, a stored -1 selects
    // 0.
    cmbPriorita->setCurrentIndex(std::clamp(p.priorita, 0, 3));
    m_attivita = Archivio().LeggiAttivita(p.id);
    // The case and its activities as they were read, kept beside the editable m_attivita and
    // passed to Salva. It must be renewed whenever the stored data change, as after a save or a
    // transfer.
    m_letta = PraticaLetta{p, m_attivita};
    MostraAttivita(m_attivita.empty() ? 0 : 1);
    MostraTelefonoCliente(aDati[DatoCliente].Valore().toString());
    // Uses the customer code just read, not the field. The call after it is made for its side
    // effect: CartellaCliente points the record's folder slot at this customer, and it reads the
    // code from aDati, so it must come after the customer has been filled in.
    CaricaAllegati(p.id, p.codRubrica);
    (void)CartellaCliente();
}

void frmInterventiAssistenza::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    // Fields without a case of their own are accepted as they are. Setting Annulla refuses the
    // value.
    switch (nControllo) {
    case DatoCliente:
        if (!m_nuovaPratica) {
            // The customer of a stored case stays.
            Frame()->ButtonANNULLA()->setFocus(Qt::OtherFocusReason);
            // Disabled after the focus has been moved away: Qt passes the focus on by itself when
            // the widget that holds it is disabled, and it could land on any field.
            txtCliente->setEnabled(false);
        } else {
            MostraTelefonoCliente(aDati[DatoCliente].Valore().toString());
        }
        break;
    case DatoDa:
    case DatoA: {
        QLineEdit *ora = nControllo == DatoDa ? txtDa : txtA;
        // ControllaOra gives no value for a text it refuses, otherwise the time in its complete
        // form. The field is rewritten just when the two differ.
        const std::optional<QString> completa = cp::ControllaOra(ora->text());
        if (!completa) {
            Annulla = true;
            ora->selectAll();
            ora->setFocus(Qt::OtherFocusReason);
        } else if (*completa != ora->text()) {
            ora->setText(*completa);
        }
        break;
    }
    case DatoImporto:
        // The state shown on the card depends on the amount and on the box, so it is worked out
        // again when the amount is left.
        AggiornaStatoScheda();
        break;
    case DatoNomeFile:
        // A new document's name may not be taken in the customer's folder
        // nor by another document waiting in the grid.
        if (m_nuovoAllegato && !aDati[DatoCliente].Valore().toString().trimmed().isEmpty()) {
            // Names of the documents already in the grid, extension included. i counts from 0 and
            // m_rigaAllegato from 1, hence i + 1; a new document has row 0, so no row is left out
            // of the comparison.
            QStringList altri;
            for (size_t i = 0; i < m_allegati.size(); ++i)
                if (int(i) + 1 != m_rigaAllegato)
                    altri << m_allegati[i].nomeFile + m_allegati[i].estensione;
            try {
                // A refusal arrives as an exception that carries its own text, style and title. It
                // is shown and turned into Annulla, so the user stays on the name.
                ValidazioneRubrica::Regole(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
                    .VerificaNomeAllegato(aDati[DatoCliente].Valore().toString().trimmed(), txtNomeFile->text(),
                                          m_estensione, true, altri);
            } catch (const ValidazioneRubrica::RifiutoScheda &r) {
                tqSistema::Messaggio(r.Descrizione(), r.Stile(), r.Titolo());
                if (txtNomeFile->isEnabled())
                    txtNomeFile->setFocus(Qt::OtherFocusReason);
                Annulla = true;
            }
        }
        break;
    default:
        break;
    }
}

void frmInterventiAssistenza::SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda)
{
    // The list's row moving refreshes the details (its model is set at start-up), and so does its focus.
    if (CollegaElenco())
        dbgElenco->installEventFilter(this);
    // Done for every view, before the return below, because the details also accompany the list.
    AggiornaDettagliPratica();
    if (nTipo != tqFrame::Vista::SchedaInput)
        return;
    if (nScheda == 0) {
        // The button leads to existing activities, so it is hidden when there are none.
        etcInterventi->setVisible(!m_attivita.empty());
        AggiornaTotaliAttivita();
        // The customer of a stored case cannot be changed: its documents are filed in that
        // customer's folder.
        if (!m_nuovaPratica)
            txtCliente->setEnabled(false);
    } else if (nScheda == 2) {
        // Documents are filed under the customer.
        if (m_nuovaPratica && aDati[DatoCliente].Valore().toString().trimmed().isEmpty()) {
            // Without a customer there is no folder to file documents in, so the documents card of
            // a new case sends the user back to card 0. Once a customer is typed, the card opens
            // even though the case is not stored yet.
            tqSistema::Messaggio(QStringLiteral("Cliente obbligatorio!"), tqSistema::vbCritical, windowTitle());
            Frame()->SchedaInput(0);
            return;
        }
        MostraApriDocumento();
    }
}

// Adds m_attivitaCambiate to the flag the frame worked out from the fields. While OK is hidden the
// answer is false, in keeping with SchedaConferma, which stores nothing in that state.
void frmInterventiAssistenza::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // An activity deleted from the grid changes no field, yet it is a change to save.
    lModificata = (lModificata || m_attivitaCambiate) && !Frame()->ButtonOK()->isHidden();
}

void frmInterventiAssistenza::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    // Returns without setting Annulla: there is nothing to store, but that is not a refusal.
    if (Frame()->ButtonOK()->isHidden())
        return;
    Pratica p;
    // An id of 0 marks a new case; the choice of the documents to pass to Salva below depends on
    // it.
    p.id = IDRecord;
    p.codRubrica = aDati[DatoCliente].Valore().toString().trimmed().toLongLong();
    p.dataApertura = m_apertura;
    p.oggetto = aDati[DatoOggetto].Valore().toString();
    p.note = aDati[DatoAnnotazioni].Valore().toString();
    p.dataChiusura = DateItaliane::LeggiData(aDati[DatoDataChiusura].Valore().toString());
    // currentIndex is -1 when nothing is selected, and that is stored as 0.
    p.priorita = std::max(0, cmbPriorita->currentIndex());
    ArchivioPratiche::Salvata salvata;
    try {
        // The documents are passed for a new case alone, where they have been waiting in
        // m_allegati with the path of their source. Those of a stored case were already written by
        // ConfermaAllegato, so an empty list keeps them from being stored twice.
        salvata =
            Archivio().Salva(p, m_attivita, p.id == 0 ? m_allegati : std::vector<ArchivioPratiche::AllegatoPratica>(),
                             CartellaCliente(), m_letta);
    } catch (const std::exception &e) {
        // Nothing was stored: the card stays as typed.
        Segnala(e);
        Annulla = true;
        return;
    }
    // IDRecord is a reference: the frame learns the id of a new case from here.
    IDRecord = salvata.id;
    // The activities come back from Salva as stored and replace the typed ones, so that a second
    // save starts from them and does not treat them as still to be added.
    m_attivita = salvata.attivita;
    p.id = salvata.id;
    // Built after p has received its id, so the snapshot describes the stored case even when it
    // was new a moment ago.
    m_letta = PraticaLetta{p, m_attivita};
    m_attivitaCambiate = false;
    // Remembered before the flag is cleared, because the reload of the documents further down
    // still depends on it.
    const bool nuova = m_nuovaPratica;
    m_nuovaPratica = false;
    MostraAttivita(grdInput1->RigaCorrente());
    // The documents of a new case were in memory without an id. Reading them back gives them the
    // stored one, which EliminaAllegato and ConfermaAllegato need.
    if (nuova)
        CaricaAllegati(salvata.id, p.codRubrica);
    // Comes last: the transfer reads the activities from the database, so they must have been
    // stored first.
    ChiediTrasferimento(salvata.id);
}

void frmInterventiAssistenza::ChiediTrasferimento(qint32 idPratica)
{
    (void)Protetto(this, [this, idPratica] {
        // With a count of 0 the first half of the condition already ends the method, and no
        // question is asked.
        const int n = Archivio().ContaDaTrasferire(idPratica);
        if (n == 0 || tqSistema::Messaggio(cp::DomandaTrasferimento(n), tqSistema::vbYesNo + tqSistema::vbQuestion,
                                           windowTitle()) != tqSistema::vbYes)
            return;
        int scritte = 0;
        try {
            scritte = Archivio().TrasferisciAddebiti(idPratica);
        } catch (...) {
            // The rows written before the failure are linked: the card shows them so.
            m_attivita = Archivio().LeggiAttivita(idPratica);
            MostraAttivita(grdInput1->RigaCorrente());
            throw;
        }
        // The transfer links activities to charge rows. Without reading them again, the card would
        // still let their amount, VAT code and box be changed.
        m_attivita = Archivio().LeggiAttivita(idPratica);
        // The snapshot follows the new list, so that the next save compares like with like.
        if (m_letta)
            m_letta->attivita = m_attivita;
        MostraAttivita(grdInput1->RigaCorrente());
        tqSistema::Messaggio(cp::MessaggioTrasferiti(scritte), tqSistema::vbInformation,
                             QStringLiteral("Esportazione Addebiti"));
    });
}

void frmInterventiAssistenza::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // The question names the case through the first three columns of the list's current row.
    const QString domanda =
        cp::DomandaEliminaPratica(TestoElenco(Frame(), 0), TestoElenco(Frame(), 1), TestoElenco(Frame(), 2));
    // Cancelled from the start: it becomes false only after Elimina has returned, so both a "No"
    // and a failure leave the case in the list. The second button, "No", is the default.
    Annulla = true;
    if (tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes)
        return;
    try {
        Archivio().Elimina(IDRecord);
        Annulla = false;
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

void frmInterventiAssistenza::CampoRicercaFocus()
{
    // While this flag is set AggiornaDettagliPratica does nothing, so list rows moving during a
    // search cannot bring the details back.
    m_ricercaAttiva = true;
    mDittaInLinea::ValoreSessione(ChiaveDettagli, QString());
    Frame()->RisolviMacro();
}

void frmInterventiAssistenza::CampoRicercaLostFocus()
{
    // Must be cleared before the call below, which would otherwise return at once and leave the
    // details empty.
    m_ricercaAttiva = false;
    AggiornaDettagliPratica();
}

void frmInterventiAssistenza::Stampa(quint8)
{
    // The choice starts from the current record; an empty result means there is nothing to print
    // and ends with a message.
    const std::optional<PraticaStampa> pratica =
        SelezionePratica(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), Frame()->IDRecord());
    if (!pratica) {
        tqSistema::Messaggio(QStringLiteral("Nessuna Pratica da stampare!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    (void)StampaPratica(this, *pratica);
}

// ---- Activities --------------------------------------------------------------------

void frmInterventiAssistenza::SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione,
                                                      bool &Annulla)
{
    // Card 2 has its own method; any card other than 1 and 2 has no inner card here and is
    // refused.
    if (nScheda == 2) {
        VisualizzaAllegato(nOperazione);
        return;
    }
    if (nScheda != 1) {
        Annulla = true;
        return;
    }
    // Row 0 stands for a new activity. With three activities, rows 1 to 3 open an existing one; 0,
    // or any row outside that range, falls into the branch for a new one.
    const int selezionata = nOperazione == tqFrame::SchedaInterna::Aggiungi ? 0 : grdInput1->RigaCorrente();
    const bool esistente = selezionata >= 1 && size_t(selezionata) <= m_attivita.size();
    lblDescrizioneIva->hide();
    if (!esistente) {
        // The same widgets serve all activities: one already sent on to be charged may have left
        // them disabled, so a new one must enable them again.
        for (QWidget *w : {static_cast<QWidget *>(txtImportoAttivita), static_cast<QWidget *>(txtSiglaIva),
                           static_cast<QWidget *>(chkDaAddebitare)})
            w->setEnabled(true);
        lblNrAttivita->hide();
        lblIdAttivita->hide();
        lblIdAttivita->clear();
        aDati[DatoDataIntervento].Valore(DateItaliane::FormatoData(Orologio::Oggi()));
        for (quint8 d : {DatoDa, DatoA, DatoLavoro, DatoTecnico, DatoSiglaIva})
            aDati[d].Valore(QString());
        aDati[DatoImporto].Valore(QStringLiteral("0"));
        chkDaAddebitare->setChecked(false);
        // Cleared after the box has been unticked, since that change may just have written a state
        // into the label.
        lblStatoAttivita->clear();
        // Id 0 and row 0 tell SchedaInternaConferma to append. The flag alone is turned off there
        // once the row exists.
        m_idAttivita = 0;
        m_rigaAttivita = 0;
        m_nuovaRigaAttivita = true;
        return;
    }
    const Attivita &a = m_attivita[size_t(selezionata - 1)];
    // Activities get their number when they are stored, so for a new case the number is hidden.
    lblNrAttivita->setVisible(!m_nuovaPratica);
    lblIdAttivita->setVisible(!m_nuovaPratica);
    lblIdAttivita->setText(QString::number(a.id));
    aDati[DatoDataIntervento].Valore(DateItaliane::FormatoData(a.data));
    aDati[DatoDa].Valore(a.inizio);
    aDati[DatoA].Valore(a.fine);
    aDati[DatoLavoro].Valore(a.descrizione);
    aDati[DatoTecnico].Valore(a.tecnico);
    aDati[DatoImporto].Valore(a.importo.formatta(QStringLiteral("#,##0.00")));
    aDati[DatoSiglaIva].Valore(a.siglaIva);
    chkDaAddebitare->setChecked(a.daAddebitare);
    m_idAttivita = a.id;
    // What went to the charge queue keeps its amount, VAT code and box.
    const bool libera = a.idFatturaEmessa <= 0 && a.idImportoDaFatturare <= 0;
    // Set in both directions, because the previous activity shown may have left the three fields
    // locked or free.
    for (QWidget *w : {static_cast<QWidget *>(txtImportoAttivita), static_cast<QWidget *>(txtSiglaIva),
                       static_cast<QWidget *>(chkDaAddebitare)})
        w->setEnabled(libera);
    // Written after the box: its toggled signal runs AggiornaStatoScheda, which knows just the
    // amount and the box and would hide that the activity has already been charged or invoiced.
    lblStatoAttivita->setText(cp::StatoAttivita(a));
    m_rigaAttivita = selezionata;
    m_nuovaRigaAttivita = false;
    // The description was hidden at the start of the method and comes back just for a code that
    // has one, so the text of the activity shown before cannot remain.
    if (!a.siglaIva.isEmpty()) {
        const QString descrizione = mSiglaIva::DescrizioneSiglaIva(a.siglaIva);
        if (!descrizione.isEmpty()) {
            QPalette pal = lblDescrizioneIva->palette();
            pal.setColor(QPalette::Window, QColor(224, 224, 224));
            lblDescrizioneIva->setPalette(pal);
            lblDescrizioneIva->setAutoFillBackground(true);
            lblDescrizioneIva->setText(descrizione);
            lblDescrizioneIva->show();
        }
    }
}

// Checks the inner card and puts the activity in m_attivita; nothing reaches the database until
// SchedaConferma. Checks run in order and the first one that fails sets Annulla and leaves the
// list untouched.
void frmInterventiAssistenza::SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32, bool &Annulla)
{
    if (nScheda == 2) {
        ConfermaAllegato(aDati, Annulla);
        return;
    }
    if (nScheda != 1)
        return;
    if (!aDati[DatoDataIntervento].ValidaDato()) {
        Annulla = true;
        txtDataIntervento->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The times go through the frame's validation, as when the field is left, so ControllaOra may
    // complete them. The outcome is also recorded in the datum.
    for (quint8 d : {DatoDa, DatoA}) {
        bool cancel = false;
        Frame()->DatiValidate(cancel, d);
        aDati[d].DatoValido(!cancel);
        if (cancel) {
            Annulla = true;
            return;
        }
    }
    if (!aDati[DatoImporto].ValidaDato()) {
        Annulla = true;
        txtImportoAttivita->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Trimmed and put in capitals here as well, because this text, not the datum, is what gets
    // stored.
    const QString sigla = txtSiglaIva->text().trimmed().toUpper();
    const Currency importo = tqGestioneStringhe::ConvertiImporto(txtImportoAttivita->text());
    // A code typed and confirmed at once is checked as leaving the field would.
    if (!sigla.isEmpty() && txtSiglaIva->isEnabled()) {
        bool cancel = false;
        Frame()->DatiValidate(cancel, DatoSiglaIva);
        if (cancel) {
            Annulla = true;
            return;
        }
    }
    // The code is required when all three conditions meet. An amount of 50,00 with the box ticked
    // and no code is refused; the same amount with the box clear is accepted, and so is a ticked
    // box with amount zero.
    if (sigla.isEmpty() && importo != Currency() && chkDaAddebitare->isChecked()) {
        tqSistema::Messaggio(QStringLiteral("Sigla Iva obbligatoria in presenza di importo e di casella barrata!"),
                             tqSistema::vbCritical, windowTitle());
        if (txtSiglaIva->isEnabled())
            txtSiglaIva->setFocus(Qt::OtherFocusReason);
        Annulla = true;
        return;
    }
    // Starts from a copy of the existing row so that members without a field on the card, such as
    // idFatturaEmessa and idImportoDaFatturare, survive the change. Starting from an empty
    // Attivita would lose the link to the charge.
    Attivita a;
    if (!m_nuovaRigaAttivita && m_rigaAttivita >= 1 && size_t(m_rigaAttivita) <= m_attivita.size())
        a = m_attivita[size_t(m_rigaAttivita - 1)];
    a.id = m_idAttivita;
    a.data = DateItaliane::LeggiData(txtDataIntervento->text());
    // The completed form is stored, not the text as typed; a text that is refused becomes an empty
    // time.
    a.inizio = cp::ControllaOra(txtDa->text()).value_or(QString());
    a.fine = cp::ControllaOra(txtA->text()).value_or(QString());
    a.descrizione = txtLavoro->toPlainText();
    a.tecnico = txtTecnico->text();
    a.importo = importo;
    a.siglaIva = sigla;
    a.daAddebitare = chkDaAddebitare->isChecked();
    // A new activity is appended and its row becomes the new size: with two present it is row 3.
    // As the flag is then cleared, confirming the same card again replaces row 3 instead of adding
    // a fourth.
    if (m_nuovaRigaAttivita || m_rigaAttivita < 1 || size_t(m_rigaAttivita) > m_attivita.size()) {
        m_attivita.push_back(a);
        m_rigaAttivita = int(m_attivita.size());
        m_nuovaRigaAttivita = false;
    } else {
        m_attivita[size_t(m_rigaAttivita - 1)] = a;
    }
    m_attivitaCambiate = true;
    MostraAttivita(m_rigaAttivita);
}

void frmInterventiAssistenza::SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &Annulla)
{
    if (nScheda == 2) {
        EliminaAllegato(Annulla);
        return;
    }
    if (nScheda != 1) {
        Annulla = true;
        return;
    }
    const int selezionata = grdInput1->RigaCorrente();
    if (selezionata < 1 || size_t(selezionata) > m_attivita.size()) {
        Annulla = true;
        return;
    }
    // A reference into the vector, used for the question alone; it is no longer valid after the
    // erase below.
    const Attivita &a = m_attivita[size_t(selezionata - 1)];
    const QString domanda = cp::DomandaEliminaAttivita(a.descrizione.trimmed(), testoData(a));
    if (tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes) {
        Annulla = true;
        return;
    }
    m_attivita.erase(m_attivita.begin() + (selezionata - 1));
    // Deleting a row leaves all fields as they were, so this flag is what makes SchedaModificata
    // report a change.
    m_attivitaCambiate = true;
    m_rigaAttivita = std::max(0, m_rigaAttivita - 1);
    // Moves to the row above, or stays on the first. Deleting row 3 of 4 selects 2, deleting row 1
    // of 3 selects the new row 1, and deleting the sole row gives 0, which selects nothing.
    MostraAttivita(std::min(selezionata > 1 ? selezionata - 1 : 1, int(m_attivita.size())));
}

// Works from what is typed, without looking at links to charges or invoices. It runs when the box
// changes and when the amount is validated.
void frmInterventiAssistenza::AggiornaStatoScheda()
{
    lblStatoAttivita->setText(cp::StatoAttivita(tqGestioneStringhe::ConvertiImporto(txtImportoAttivita->text()),
                                                chkDaAddebitare->isChecked()));
}

// Every change to m_attivita ends here, so that grid, totals and the button on card 0 stay in
// step. A corrente outside the rows, 0 included, leaves the selection alone.
void frmInterventiAssistenza::MostraAttivita(int corrente)
{
    GrigliaRighe &g = *grdInput1;
    g.Ridisegno(false);
    ColonneRighe::Mostra(g, ColonneAttivita, m_attivita, false);
    if (corrente >= 1 && corrente <= g.Righe())
        g.RigaCorrente(corrente);
    g.Ridisegno(true);
    AdattaGrigliaAttivita();
    AggiornaTotaliAttivita();
    etcInterventi->setVisible(!m_attivita.empty());
}

void frmInterventiAssistenza::AdattaGrigliaAttivita()
{
    GrigliaRighe &g = *grdInput1;
    // The caller's redraw state is kept and put back at the end, so the method can be used both
    // from MostraAttivita and from a resize.
    const bool ridisegno = g.Ridisegno();
    g.Ridisegno(false);
    // The fixed columns no narrower than their headings need; the work done takes the rest.
    int fisse = 0;
    for (const auto &[colonna, larghezza] :
         {std::pair{ColData, 60}, std::pair{ColTecnico, 80}, std::pair{ColImporto, 60}, std::pair{ColSigla, 30},
          std::pair{ColStato, 100}}) {
        // The number is a minimum: a heading that needs 75 pixels widens a column of 60 to 75, and
        // the sum of the fixed columns grows with it.
        const int l = std::max(larghezza, g.LarghezzaIntestazione(colonna));
        g.LarghezzaColonna(colonna, l);
        fisse += l;
    }
    // If no heading needs more, the fixed columns take 60 + 80 + 60 + 30 + 100 = 330; in a width
    // of 730 the description gets 400. In a width of 300 it gets 0 rather than a negative value.
    g.LarghezzaColonna(ColLavoro, std::max(0, g.LarghezzaDisponibile() - fisse));
    // Comes after the widths, because the description wraps and its height depends on how wide its
    // column is.
    g.AdattaAltezzaRighe();
    g.Ridisegno(ridisegno);
}

void frmInterventiAssistenza::AdattaGrigliaAllegatiPratica()
{
    GrigliaRighe &g = *grdInput2;
    const bool ridisegno = g.Ridisegno();
    g.Ridisegno(false);
    g.LarghezzaColonna(ColNomeFile, 200);
    // The name keeps 200 and the note takes the rest, never less than 0: in a width of 650 it gets
    // 450.
    g.LarghezzaColonna(ColNote, std::max(0, g.LarghezzaDisponibile() - 200));
    g.AdattaAltezzaRighe();
    g.Ridisegno(ridisegno);
}

void frmInterventiAssistenza::CaricaAllegati(qint32 idPratica, qint64 codiceCliente)
{
    const QList<ArchivioPratiche::AllegatoPratica> allegati = Archivio().Allegati(idPratica, codiceCliente);
    m_allegati.assign(allegati.cbegin(), allegati.cend());
    // Selects the first document, or nothing when the case has none.
    MostraAllegati(m_allegati.empty() ? 0 : 1);
}

void frmInterventiAssistenza::MostraAllegati(int corrente)
{
    GrigliaRighe &g = *grdInput2;
    g.Ridisegno(false);
    ColonneRighe::Mostra(g, ColonneAllegati, m_allegati, false);
    if (corrente >= 1 && corrente <= g.Righe())
        g.RigaCorrente(corrente);
    g.Ridisegno(true);
    AdattaGrigliaAllegatiPratica();
    // The link under the grid depends on whether there are documents, so it is checked again at
    // each redraw.
    MostraApriDocumento();
}

QString frmInterventiAssistenza::CartellaCliente()
{
    // Without a frame, or with an empty or non-numeric field, the code is 0.
    const qint64 codice = Frame() ? Frame()->aDati(DatoCliente).Valore().toString().trimmed().toLongLong() : 0;
    const QString cartella = GriglieRubrica::CartellaAllegatiCliente(tg::Percorso(tg::PercorsoAllegati), codice);
    // Besides returning the folder, the method writes it into the record's slot, so each call
    // brings that slot in line with the customer on the card.
    tg::Percorso(tg::PercorsoAllegatiRecord, cartella);
    return cartella;
}

void frmInterventiAssistenza::MostraApriDocumento()
{
    // A document can be opened once it is in the customer's folder. Those of a case not yet stored
    // are still at their source, so the link stays hidden even if the grid has rows.
    etcLabel[EtichettaApriDocumento]->setVisible(!m_allegati.empty() && !m_nuovaPratica && Frame() &&
                                                 Frame()->IDRecord() != 0);
}

void frmInterventiAssistenza::cmdSfoglia_Click()
{
    const QString percorso = FileAllegati::ScegliFile(this, QStringLiteral("Tutti i file (*.*)|*.*"));
    const QString estensione = FileAllegati::EstensioneFile(percorso);
    // Cancelled, or a name without "." (no extension to split off): no file chosen.
    if (percorso.isEmpty() || estensione.isEmpty()) {
        // Emptying the label is more than cosmetic: ConfermaAllegato takes a non-empty text as the
        // sign that a file has been chosen.
        etcLabel[EtichettaFile]->clear();
        txtNomeFile->clear();
        m_origine.clear();
        m_estensione.clear();
        return;
    }
    // The full path is kept apart from the name, which the user can still edit: the source stays
    // the same whatever name the document is given.
    m_origine = percorso;
    m_estensione = estensione;
    txtNomeFile->setText(FileAllegati::NomeSenzaEstensione(percorso));
    etcLabel[EtichettaFile]->setText(QStringLiteral("File importato: ") + percorso);
}

void frmInterventiAssistenza::VisualizzaAllegato(qint32 nOperazione)
{
    const int selezionata = nOperazione == tqFrame::SchedaInterna::Aggiungi ? 0 : grdInput2->RigaCorrente();
    const bool esistente = selezionata >= 1 && size_t(selezionata) <= m_allegati.size();
    // Tells documents that are stored at once from those that wait for the case. The option to
    // open on confirmation and the link are offered for the former alone.
    const bool salvata = !m_nuovaPratica && Frame()->IDRecord() != 0;
    chkApri->setChecked(false);
    etcLabel[EtichettaAttesaScheda]->hide();
    if (!esistente) {
        m_nuovoAllegato = true;
        // Row 0 and id 0 mark a document that is not in the grid yet; ConfermaAllegato then
        // appends it.
        m_rigaAllegato = 0;
        m_idAllegato = 0;
        txtNomeFile->setEnabled(true);
        txtNote->clear();
        chkApri->setVisible(salvata);
        etcLabel[EtichettaApriScheda]->hide();
        cmdSfoglia->show();
        // The file first: the dialog opens at once.
        cmdSfoglia_Click();
        return;
    }
    const ArchivioPratiche::AllegatoPratica &a = m_allegati[size_t(selezionata - 1)];
    m_nuovoAllegato = false;
    m_rigaAllegato = selezionata;
    m_idAllegato = a.id;
    // The source and extension are not edited for an existing document, but they are copied
    // because ConfermaAllegato writes the row again from these members.
    m_origine = a.origine;
    m_estensione = a.estensione;
    chkApri->hide();
    cmdSfoglia->hide();
    // Besides informing the user, this text makes the file count as chosen when the note is
    // confirmed.
    etcLabel[EtichettaFile]->setText(QStringLiteral("Nome file completo: ") + a.nomeFile + a.estensione);
    etcLabel[EtichettaApriScheda]->setVisible(salvata);
    txtNomeFile->setText(a.nomeFile);
    txtNote->setPlainText(a.note);
    // Only the note changes: the file keeps its name.
    txtNomeFile->setEnabled(false);
}

void frmInterventiAssistenza::ConfermaAllegato(DatiScheda &aDati, bool &Annulla)
{
    // The flag and the range must both hold before the row is used as an index into m_allegati.
    const bool esistente = !m_nuovoAllegato && m_rigaAllegato >= 1 && size_t(m_rigaAllegato) <= m_allegati.size();
    // Gathers the card's state for the shared confirmation routine, which receives the storing,
    // the error and the redraw as the three callbacks below. registrato tells it whether the case
    // is already stored.
    const SchedaInternaAllegato::Scheda scheda{
        .finestra = this,
        .frame = Frame(),
        .sfoglia = cmdSfoglia,
        .campoNome = txtNomeFile,
        .apri = chkApri,
        .attesa = etcLabel[EtichettaAttesaScheda],
        .datoNomeFile = DatoNomeFile,
        .nome = txtNomeFile->text(),
        .fileScelto = !etcLabel[EtichettaFile]->text().isEmpty(),
        .nuovo = m_nuovoAllegato,
        .estensione = m_estensione,
        .origine = m_origine,
        .cartella = CartellaCliente(),
        .registrato = !m_nuovaPratica && Frame()->IDRecord() != 0,
    };
    // Starts from the row in the grid, or from an empty one, and is worked on as a copy:
    // m_allegati changes when the last callback runs.
    ArchivioPratiche::AllegatoPratica riga =
        esistente ? m_allegati[size_t(m_rigaAllegato - 1)] : ArchivioPratiche::AllegatoPratica();
    riga.id = m_idAllegato;
    riga.nomeFile = scheda.nome;
    riga.estensione = m_estensione;
    riga.note = txtNote->toPlainText();
    // For a case not yet stored the row keeps the path of the source, since SchedaConferma passes
    // the rows to Salva later. For a stored case the path goes straight to the archive in the
    // callback below.
    riga.origine = scheda.registrato ? QString() : m_origine;
    (void)SchedaInternaAllegato::Conferma(
        scheda,
        {.registra =
             [&] {
                 // A stored case's document is stored at once; the grid shows it only once stored.
                 ArchivioAllegati::Allegato a;
                 a.id = m_idAllegato;
                 a.codRubrica = aDati[DatoCliente].Valore().toString().trimmed().toLongLong();
                 a.nomeFile = scheda.nome;
                 a.estensione = m_estensione;
                 a.note = riga.note;
                 a.origine = m_origine;
                 const qint32 idPratica = Frame()->IDRecord();
                 // The id returned goes into riga, so that the row later placed in the grid can be
                 // changed or deleted in the archive. The last argument writes the case's id on
                 // the record, which ties the document to the case and not just to the customer.
                 riga.id = ArchivioAllegati(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
                               .Salva(a, scheda.cartella, Orologio::Adesso(), FileAllegati::LimiteDocumento,
                                      [idPratica](tg::Recordset &r) { r[QStringLiteral("IDPratica")] = idPratica; });
             },
         .fallito =
             [this](const std::exception &e, bool &annulla) {
                 // A failure is reported and cancels the confirmation.
                 Segnala(e);
                 annulla = true;
             },
         .mostra =
             [&] {
                 int scritta = m_rigaAllegato;
                 // Replaces the existing row or appends a new one, whose number is the size after
                 // the append.
                 if (esistente) {
                     m_allegati[size_t(scritta - 1)] = riga;
                 } else {
                     m_allegati.push_back(riga);
                     scritta = int(m_allegati.size());
                 }
                 // From here on the document counts as existing: confirming the card again updates
                 // this row instead of adding a second one.
                 m_nuovoAllegato = false;
                 m_rigaAllegato = scritta;
                 m_idAllegato = riga.id;
                 MostraAllegati(scritta);
             }},
        Annulla);
}

void frmInterventiAssistenza::EliminaAllegato(bool &Annulla)
{
    const int selezionata = grdInput2->RigaCorrente();
    if (selezionata < 1 || size_t(selezionata) > m_allegati.size()) {
        Annulla = true;
        return;
    }
    const ArchivioPratiche::AllegatoPratica a = m_allegati[size_t(selezionata - 1)];
    if (tqSistema::Messaggio(QStringLiteral("Confermi l'eliminazione dell'allegato \r\n") + a.nomeFile.trimmed() +
                                 QLatin1Char('?'),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes) {
        Annulla = true;
        return;
    }
    // An id above 0 means the document is stored, so the archive is dealt with first and the list
    // changes after it succeeds. A document still waiting for its case has just the row in memory.
    if (a.id > 0) {
        try {
            ArchivioAllegati(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
                .Elimina(a.id, CartellaCliente());
        } catch (const std::exception &e) {
            // The row is still stored: the grid keeps it.
            Segnala(e);
            Annulla = true;
            return;
        }
    }
    m_allegati.erase(m_allegati.begin() + (selezionata - 1));
    m_rigaAllegato = std::max(0, m_rigaAllegato - 1);
    // The same choice as for the activities: the row above, else the first, else 0 when the grid
    // is left empty.
    MostraAllegati(std::min(selezionata > 1 ? selezionata - 1 : 1, int(m_allegati.size())));
}

void frmInterventiAssistenza::ApriAllegato(QLabel *attesa)
{
    // The row comes from the grid even when the link on the inner card is clicked, since the card
    // was opened from that row. A new case is excluded because its files are not in the folder.
    const int riga = grdInput2->RigaCorrente();
    if (m_nuovaPratica || riga < 1 || size_t(riga) > m_allegati.size())
        return;
    const ArchivioPratiche::AllegatoPratica &a = m_allegati[size_t(riga - 1)];
    attesa->show();
    // repaint draws at once; an ordinary update would wait for the event loop, which does not run
    // until the opening call returns.
    attesa->repaint();
    // What opens (or not) is the desktop's business: a missing file shows nothing.
    try {
        (void)MainModulo::Servizi().ApriCollegamento(
            QUrl::fromLocalFile(FileAllegati::PercorsoAllegato(CartellaCliente(), a.nomeFile, a.estensione)));
    } catch (const Errore &) {
        // A name leading out of the folder names no document of it.
    }
    attesa->hide();
}

void frmInterventiAssistenza::AggiornaTotaliAttivita()
{
    const TotaliAttivita t = cp::CalcolaTotali(m_attivita);
    // The order must match the labels created in CostruisciSchedaPratica.
    const Currency valori[4] = {t.proMemoria, t.prontoAddebito, t.addebitato, t.fatturato};
    for (int i = 0; i < 4; ++i)
        m_totali[i]->setText(valori[i].formatta(QStringLiteral("#,##0.00")));
}

// ---- Case card ---------------------------------------------------------------------

void frmInterventiAssistenza::MostraTelefonoCliente(const QString &codice)
{
    // Cleared before anything else, so an empty or non-numeric code does not leave the previous
    // customer's number on the card.
    etcLabel[EtichettaNumeroTelefono]->clear();
    bool numero = false;
    const qint64 c = codice.trimmed().toLongLong(&numero);
    if (!numero)
        return;
    (void)Protetto(
        this, [this, c] { etcLabel[EtichettaNumeroTelefono]->setText(cp::FormattaTelefono(Archivio().Telefono(c))); });
}

void frmInterventiAssistenza::AggiornaDettagliPratica()
{
    // Skipped during a search, when the details must stay empty, and before the frame exists.
    if (m_ricercaAttiva || !Frame())
        return;
    QString frammento;
    (void)Protetto(this, [this, &frammento] {
        // Three outcomes: a record gives its subject; id 0 on the input card, a new case, gives
        // the fragment built from an empty text; id 0 in the list leaves the fragment empty.
        const qint32 id = Frame()->IDRecord();
        if (id != 0 || Frame()->Visualizza() == tqFrame::Vista::SchedaInput)
            frammento = cp::HtmlDettagli(id != 0 ? Archivio().Oggetto(id) : QString());
    });
    // The value is published before the macros are resolved, so that they are worked out on the
    // case now current.
    mDittaInLinea::ValoreSessione(ChiaveDettagli, frammento);
    Frame()->RisolviMacro();
}

void frmInterventiAssistenza::etcInterventi_Click()
{
    Frame()->SchedaInput(1);
}

// Serves four kinds of event: keys in the time fields, resizing of the two grids, clicks on the
// two links, and focus reaching the list. Whatever is not consumed goes on to the base class.
bool frmInterventiAssistenza::eventFilter(QObject *oggetto, QEvent *evento)
{
    if ((oggetto == txtDa || oggetto == txtA) && evento->type() == QEvent::KeyPress) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        auto *ora = static_cast<QLineEdit *>(oggetto);
        // Qt keys are turned into the character codes FiltraTastoOra works with: 8 for Backspace,
        // 13 for both Enter keys, otherwise the character typed. Keys without text, such as the
        // arrows, leave 0 and go on to the field as usual.
        int codice = 0;
        if (tasto->key() == Qt::Key_Backspace)
            codice = 8;
        else if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter)
            codice = 13;
        else if (tasto->text().size() == 1)
            codice = tasto->text().at(0).unicode();
        // Combinations with Ctrl or Alt are left alone, so shortcuts such as copy and paste keep
        // working.
        if (codice != 0 && !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const cp::EsitoTastoOra esito = cp::FiltraTastoOra(ora->text(), codice);
            // The text is replaced just when the filter changed it, and the cursor then goes to
            // the end, ready for the next digit.
            if (esito.testo != ora->text()) {
                ora->setText(esito.testo);
                ora->end(false);
            }
            // A returned key of 0 means it has been dealt with, and the event stops here; any
            // other value lets the field handle the key itself.
            if (esito.tasto == 0)
                return true;
        }
    } else if ((oggetto == grdInput1->viewport() || oggetto == grdInput2->viewport()) &&
               evento->type() == QEvent::Resize && !m_adattamentoInCorso) {
        // The description columns follow the grid's width.
        m_adattamentoInCorso = true;
        // Fitting the columns changes row heights, which can show or hide a scroll bar and so
        // resize the viewport again. The flag held during these calls keeps that second event from
        // starting another round.
        if (oggetto == grdInput1->viewport())
            AdattaGrigliaAttivita();
        else
            AdattaGrigliaAllegatiPratica();
        m_adattamentoInCorso = false;
    } else if (evento->type() == QEvent::MouseButtonRelease &&
               (oggetto == etcLabel[EtichettaApriScheda] || oggetto == etcLabel[EtichettaApriDocumento])) {
        // Each link has its own wait label, on the same card, so the message appears where the
        // user clicked.
        ApriAllegato(oggetto == etcLabel[EtichettaApriScheda] ? etcLabel[EtichettaAttesaScheda]
                                                              : etcLabel[EtichettaAttesa]);
        return true;
    } else if (evento->type() == QEvent::FocusIn && Frame() && oggetto == Frame()->Griglia()) {
        // Coming back to the list may find another case current, so the details are built again.
        AggiornaDettagliPratica();
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}
