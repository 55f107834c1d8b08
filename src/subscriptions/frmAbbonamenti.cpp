/*
 * Builds and drives the window that lists, edits, saves and deletes subscriptions. The constructor
 * makes the widgets, mostly from a table of field descriptors, and ends with CreaFrame; from then
 * on the work is done in the handlers. SchedaAzzera or SchedaCarica fills the card and sets
 * m_nuovo and m_letto; DaScheda turns the card back into an Abbonamento, which SchedaConferma
 * hands to the archive together with m_letto, the state the edit started from. The list's detail
 * pane takes another path: its html is stored in a session value, then RisolviMacro is called on
 * the frame.
 */
#include "subscriptions/frmAbbonamenti.h"

#include "common/DateItaliane.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/CampiClienti.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "shell/frmMain.h"
#include "subscriptions/frmSiglaProgramma.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace tg = tqGestioneTabelle;

namespace {

using Modalita = RigheRubrica::Abbonamento::Modalita;

const QString Didascalia = QStringLiteral("Abbonamenti");
// Session value with the html of the detail pane; an empty string leaves the pane blank.
const QString ChiavePannello = QStringLiteral("HtmlDettaglioAbbonamento");
// Session value with the id to open; 0 means no request, and SchedaVisualizza puts it back to 0
// once it has taken the id.
const QString ChiaveAbbonamento = QStringLiteral("IDAbbonamento");
const QString Comando = QStringLiteral("ModificaSiglaProgramma");

const QString DomandaAvviamento = QStringLiteral("Vuoi generare l'importo di avviamento?");
// Ends with a line break because SchedaElimina appends the subscription's text and a question
// mark.
const QString DomandaEliminazione = QStringLiteral("Confermi l'eliminazione dell'abbonamento\r\n");
// %1 is the recorded setting and %2 the one on the card, both written by VeroFalso.
const QString AvvisoImportoManuale = QStringLiteral("È stato modificato il valore di importo manuale da %1 a %2!");
const QString TitoloAvviso = QStringLiteral("Avvertenza importante");

// The window's size in twips.
constexpr int Larghezza = 11400;
constexpr int Altezza = 7800;

// Descriptors.
enum : quint8 {
    // These numbers index aDati, so their order and gaps matter. The months take 6 to 17, which
    // puts DatoManuale at 18 and NumeroDati at 22.
    DatoCliente = 0,
    DatoProgramma,
    DatoAvviamento,
    DatoInizio,
    DatoFine,
    DatoNote,
    DatoGennaio, // .. DatoGennaio + 11 December
    DatoManuale = DatoGennaio + 12,
    DatoAnticipata,
    DatoPosticipata,
    DatoSingoloMese,
    NumeroDati
};

// Captions kept as etcLabel[n].
enum : int {
    // Indexes into etcLabel. The month captions are reached as EtichettaGennaio + m, so 10 to 21
    // must stay consecutive and free of other captions.
    EtichettaCliente = 0,
    EtichettaNomeCliente = 1,
    EtichettaProgramma = 2,
    EtichettaDescrizioneProgramma = 3,
    EtichettaInizio = 4,
    EtichettaFine = 5,
    EtichettaAvviamento = 6,
    EtichettaNote = 7,
    EtichettaQuantita = 8,
    EtichettaMesi = 9,
    EtichettaGennaio = 10, // .. 21 "Dic"
    EtichettaModalita = 22,
    EtichettaTestoDaFatturare = 23,
    EtichettaDaFatturare = 24,
    EtichettaTestoFatturato = 25,
    EtichettaFatturato = 26,
    EtichettaCanone = 27,
};

// Where the fields stand: card 0 one under the other; the period, the
// start-up date, the months and the billing boxes are placed by hand.
enum Posto : int { Scheda0 = 0, AMano = -1 };

using C = DefinizioneDato::Controllo;

// The three month arrays share one index, 0 for January to 11 for December, which is also the
// offset added to DatoGennaio and EtichettaGennaio.
const char *const NomiMesi[12] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                  "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
const char *const ControlliMesi[12] = {"txtGen", "txtFeb", "txtMar", "txtApr", "txtMag", "txtGiu",
                                       "txtLug", "txtAgo", "txtSet", "txtOtt", "txtNov", "txtDic"};
const char *const SigleMesi[12] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

// The fields: leaving the customer or the service runs its check.
const DefinizioneDato Definizioni[] = {
    {.n = DatoCliente,
     .controllo = "txtCliente",
     .etichetta = "Cliente",
     .lunghezza = 16,
     .obbligatorio = true,
     .controllaAllUscita = true,
     .scheda = Scheda0},
    {.n = DatoProgramma,
     .controllo = "txtProgramma",
     .etichetta = "Sigla programma",
     .lunghezza = 12,
     .obbligatorio = true,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .scheda = Scheda0},
    {.n = DatoAvviamento,
     .controllo = "txtAvviamento",
     .etichetta = "Data avviamento",
     .tipoInput = cDato::InputData,
     .scheda = AMano},
    {.n = DatoInizio,
     .controllo = "txtInizio",
     .etichetta = "Data inizio assistenza",
     .tipoInput = cDato::InputData,
     .scheda = AMano},
    {.n = DatoFine,
     .controllo = "txtFine",
     .etichetta = "Data fine assistenza",
     .tipoInput = cDato::InputData,
     .scheda = AMano},
    {.n = DatoNote, .controllo = "txtNoteAbbonamenti", .etichetta = "Note", .tipo = C::Memo, .scheda = Scheda0},
    {.n = DatoManuale,
     .controllo = "chkManuale",
     .etichetta = "Importi manuali",
     .tipo = C::Casella,
     .didascalia = "Importi manuali",
     .scheda = AMano},
    {.n = DatoAnticipata,
     .controllo = "chkAnticipata",
     .tipo = C::Casella,
     .didascalia = "Anticipata",
     .scheda = AMano},
    {.n = DatoPosticipata,
     .controllo = "chkPosticipata",
     .tipo = C::Casella,
     .didascalia = "Posticipata",
     .scheda = AMano},
    {.n = DatoSingoloMese, .controllo = "chkSingoloMese", .tipo = C::Casella, .didascalia = "Annua", .scheda = AMano},
};

// Precondition: n is listed in Definizioni, since the result of the search is dereferenced without
// a check for the end. The months are not in that table; their descriptors come from
// DefinizioneMese.
const DefinizioneDato &definizione(quint8 n)
{
    return *std::find_if(std::begin(Definizioni), std::end(Definizioni),
                         [n](const DefinizioneDato &d) { return d.n == n; });
}

// The captions of card 0's fields: the customer's and the service's with
// their descriptions after them.
const FinestraRecord::EtichettaCampo EtichetteCampi[] = {
    {.indice = EtichettaCliente, .testo = "Cliente", .campo = DatoCliente, .prima = true},
    {.indice = EtichettaNomeCliente, .campo = DatoCliente, .colonne = 3},
    {.indice = EtichettaProgramma, .testo = "Programma", .campo = DatoProgramma, .prima = true},
    {.indice = EtichettaDescrizioneProgramma, .campo = DatoProgramma, .colonne = 3},
    {.indice = EtichettaNote, .testo = "Note", .campo = DatoNote, .prima = true},
};

// The twelve month boxes: numbers up to 9999 with two decimals.
DefinizioneDato DefinizioneMese(int m)
{
    // m runs from 0 to 11 and indexes both arrays: m = 11 gives field 17, control "txtDic", label
    // "Dicembre".
    return {.n = quint8(DatoGennaio + m),
            .controllo = ControlliMesi[m],
            .etichetta = NomiMesi[m],
            .tipoInput = cDato::InputDecimale,
            .lunghezza = 8,
            .decimali = 2,
            .massimo = 9999,
            .scheda = AMano};
}

// The situation grid's columns and their widths in pixels (the description
// takes what is left).
enum : int { ColonnaTipo = 0, ColonnaDescrizione, ColonnaImporto, ColonnaFattura, NumeroColonne };
// Minimum widths, not fixed ones: AdattaGrigliaSituazione widens a column whose heading needs
// more. LarghezzaImporto is also the floor for the description column.
constexpr int LarghezzaTipo = 75;
constexpr int LarghezzaImporto = 90;
constexpr int LarghezzaFattura = 45;

// Zero is written as a bare "0", the same text MeseCambiato puts in an emptied box. Other values
// get at least two decimals: 12.5 shows two, 12.3456 shows all four.
QString TestoMese(const Currency &valore)
{
    // Up to four decimals, so that a stored value is shown (and saved again) as it is.
    return valore.isZero() ? QStringLiteral("0") : valore.formatta(QStringLiteral("#,##0.00##"));
}

// font() gives a copy, so the changed font has to be set back on the widget. The early return
// spares a font change, and the layout work it brings, when a keystroke leaves the weight as it
// was.
void Grassetto(QWidget *w, bool grassetto)
{
    QFont f = w->font();
    if (f.bold() == grassetto)
        return;
    f.setBold(grassetto);
    w->setFont(f);
}

// The words for a check box state in AvvisoImportoManuale.
QString VeroFalso(bool valore)
{
    return valore ? QStringLiteral("Vero") : QStringLiteral("Falso");
}

} // namespace

// The handlers use the boxes, the labels and the situation model without null checks, so all of
// them are made here before CreaFrame is called at the end.
frmAbbonamenti::frmAbbonamenti(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmAbbonamenti"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Watched by eventFilter, which refreshes the detail pane when the list gets the focus.
    dbgElenco->installEventFilter(this);
    SeguiElenco([this] { AggiornaDettaglioAbbonamento(); });

    // Input card 0: the subscription.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    PostiCampi posti{{Scheda0, {.contenitore = corInput0, .griglia = g0, .colonne = 5, .didascaliaMemoInAlto = true}}};
    // When the callback is called for the service, the current row goes to the hand-placed period
    // and start-up date; riga++ reserves it, so the next field does not land on the same row.
    CostruisciCampi(Definizioni, posti, EtichetteCampi, [this, corInput0, g0](quint8 campo, PostoCampi &posto) {
        if (campo == DatoProgramma)
            PeriodoEAvviamento(corInput0, g0, posto.riga++);
    });
    // The table-driven fields already exist at this point; the pointers are fetched because other
    // methods use these controls directly.
    txtCliente = ControlloDato<QLineEdit>(DatoCliente);
    txtProgramma = ControlloDato<QLineEdit>(DatoProgramma);
    txtNoteAbbonamenti = ControlloDato<QPlainTextEdit>(DatoNote);
    // First free row after the table-driven fields; each block placed by hand below takes one and
    // moves it on.
    int riga = posti[Scheda0].riga;

    chkManuale = static_cast<QCheckBox *>(CreaControllo(definizione(DatoManuale), corInput0));
    auto *manuale = new QHBoxLayout;
    manuale->addWidget(chkManuale);
    manuale->addWidget(Etichetta(corInput0, EtichettaQuantita, QStringLiteral("Quantità")));
    manuale->addWidget(Etichetta(corInput0, EtichettaMesi, QStringLiteral("nei mesi corrispondenti")));
    manuale->addStretch();
    g0->addLayout(manuale, riga++, 0, 1, 5);

    auto *mesi = new QGridLayout;
    for (int m = 0; m < 12; ++m) {
        QLabel *sigla = Etichetta(corInput0, EtichettaGennaio + m, QString::fromLatin1(SigleMesi[m]));
        sigla->setAlignment(Qt::AlignCenter);
        txtMesi[size_t(m)] = static_cast<QLineEdit *>(CreaControllo(DefinizioneMese(m), corInput0));
        txtMesi[size_t(m)]->setAlignment(Qt::AlignRight);
        // Two rows of six months, each box wide enough for its value.
        const int rigaMese = (m / 6) * 2;
        // For August m is 7, so rigaMese is (7 / 6) * 2 = 2: "Ago" goes to row 2, column 1, and
        // its box under it to row 3, column 1.
        mesi->addWidget(sigla, rigaMese, m % 6);
        mesi->addWidget(txtMesi[size_t(m)], rigaMese + 1, m % 6);
        // textChanged is emitted for setText as well as for typing, so values put in by code also
        // get their zero and bold handling. m is captured by value because the loop variable is
        // gone when the slot runs.
        connect(txtMesi[size_t(m)], &QLineEdit::textChanged, this, [this, m] { MeseCambiato(m); });
    }
    g0->addLayout(mesi, riga++, 0, 1, 5);

    chkAnticipata = static_cast<QCheckBox *>(CreaControllo(definizione(DatoAnticipata), corInput0));
    chkPosticipata = static_cast<QCheckBox *>(CreaControllo(definizione(DatoPosticipata), corInput0));
    chkSingoloMese = static_cast<QCheckBox *>(CreaControllo(definizione(DatoSingoloMese), corInput0));
    auto *modalita = new QHBoxLayout;
    modalita->addWidget(Etichetta(corInput0, EtichettaModalita, QStringLiteral("Modalità di Fatturazione")));
    for (QCheckBox *c : {chkAnticipata, chkPosticipata, chkSingoloMese}) {
        modalita->addWidget(c);
        // clicked, unlike toggled, is not emitted by setChecked; ModalitaClick can therefore
        // change the other boxes without being called again for each of them.
        connect(c, &QCheckBox::clicked, this, [this, c] { ModalitaClick(c); });
    }
    modalita->addStretch();
    g0->addLayout(modalita, riga++, 0, 1, 5);
    // The last column and the notes row take the spare space, so the other fields keep their size
    // when the window grows.
    g0->setColumnStretch(4, 1);
    g0->setRowStretch(RigaCampo(DatoNote), 1);
    // toggled also follows changes made by code, but only when the state really changes;
    // SchedaAzzera and SchedaCarica therefore call chkManuale_Click themselves as well.
    connect(chkManuale, &QCheckBox::toggled, this, &frmAbbonamenti::chkManuale_Click);

    // Input card 1: the charges of the subscription and their totals.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new QTableView(corInput1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    m_situazione = new QStandardItemModel(0, NumeroColonne, this);
    m_situazione->setHorizontalHeaderLabels({QStringLiteral("Tipo servizio"), QStringLiteral("Descrizione"),
                                             QStringLiteral("Importo"), QStringLiteral("Em.Ft.")});
    m_situazione->horizontalHeaderItem(ColonnaTipo)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_situazione->horizontalHeaderItem(ColonnaDescrizione)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_situazione->horizontalHeaderItem(ColonnaImporto)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_situazione->horizontalHeaderItem(ColonnaFattura)->setTextAlignment(Qt::AlignCenter);
    grdInput1->setModel(m_situazione);
    grdInput1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInput1->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInput1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Long descriptions wrap, and the row heights, sized to the contents, grow with them.
    grdInput1->setWordWrap(true);
    grdInput1->verticalHeader()->hide();
    grdInput1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g1->addWidget(grdInput1, 0, 0, 1, 4);
    g1->addWidget(Etichetta(corInput1, EtichettaTestoDaFatturare, QStringLiteral("Totale da fatturare")), 1, 0);
    g1->addWidget(Etichetta(corInput1, EtichettaDaFatturare), 1, 1);
    g1->addWidget(Etichetta(corInput1, EtichettaTestoFatturato, QStringLiteral("Totale fatturato")), 1, 2);
    g1->addWidget(Etichetta(corInput1, EtichettaFatturato), 1, 3);
    etcLabel[EtichettaDaFatturare]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etcLabel[EtichettaFatturato]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g1->setRowStretch(0, 1);

    // The window's start: no pane yet.
    mDittaInLinea::ValoreSessione(ChiavePannello, QString());

    CreaFrame();
}

frmAbbonamenti::~frmAbbonamenti() = default;

void frmAbbonamenti::PeriodoEAvviamento(QWidget *corInput0, QGridLayout *g0, int riga)
{
    // The assistance period in a framed group: a sub-frame of card 0, so
    // that the frame checks its dates with the card.
    auto *grpCanone = new QFrame(corInput0);
    grpCanone->setObjectName(QStringLiteral("corInput10"));
    grpCanone->setFrameShape(QFrame::StyledPanel);
    auto *gc = new QGridLayout(grpCanone);
    txtInizio = static_cast<QLineEdit *>(CreaControllo(definizione(DatoInizio), grpCanone));
    txtFine = static_cast<QLineEdit *>(CreaControllo(definizione(DatoFine), grpCanone));
    gc->addWidget(Etichetta(grpCanone, EtichettaCanone, QStringLiteral("Generazione canone assistenza")), 0, 0, 1, 4);
    gc->addWidget(Etichetta(grpCanone, EtichettaInizio, QStringLiteral("Inizio")), 1, 0);
    gc->addWidget(txtInizio, 1, 1);
    gc->addWidget(Etichetta(grpCanone, EtichettaFine, QStringLiteral("Fine")), 1, 2);
    gc->addWidget(txtFine, 1, 3);
    g0->addWidget(grpCanone, riga, 0, 1, 3);
    txtAvviamento = static_cast<QLineEdit *>(CreaControllo(definizione(DatoAvviamento), corInput0));
    auto *avviamento = new QHBoxLayout;
    avviamento->addWidget(Etichetta(corInput0, EtichettaAvviamento, QStringLiteral("Data Avviamento")));
    avviamento->addWidget(txtAvviamento);
    // Bottom alignment brings the start-up date down beside the Inizio and Fine boxes, which stand
    // under the title line of their frame.
    g0->addLayout(avviamento, riga, 3, 1, 2, Qt::AlignBottom);
}

ArchivioAbbonamenti frmAbbonamenti::Archivio() const
{
    // A new archive object for each call, on the shared connection of the company in line.
    // Handlers that need several operations keep one in a local variable.
    return ArchivioAbbonamenti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

int frmAbbonamenti::ModalitaFatturazioneScelta() const
{
    // Annua is tested first, then Posticipata; whatever is left, even no box checked, counts as
    // Anticipata. ModalitaClick keeps exactly one box checked, so the order normally does not
    // decide.
    if (chkSingoloMese->isChecked())
        return Modalita::Annua;
    if (chkPosticipata->isChecked())
        return Modalita::Posticipata;
    return Modalita::Anticipata;
}

// ---- Frame events ------------------------------------------------------------------

void frmAbbonamenti::InizializzaInput(DatiScheda &aDati)
{
    const QString db = mDittaInLinea::ConnessioneAzienda;
    ApplicaDefinizioni(aDati, this, Definizioni);
    // The month descriptors are not part of Definizioni, so they are built here and applied in a
    // second pass; without it fields 6 to 17 would have no definition applied.
    DefinizioneDato mesi[12];
    for (int m = 0; m < 12; ++m)
        mesi[m] = DefinizioneMese(m);
    ApplicaDefinizioni(aDati, this, mesi);

    CampiClienti::ImpostaCliente(aDati[DatoCliente], etcLabel[EtichettaNomeCliente]);
    // F4 on the service opens the main window's list of services, which is given the code box and
    // the description label; with no main window nothing opens.
    aDati[DatoProgramma].LegaElencoF4([this](QWidget *, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoProgrammi(txtProgramma, etcLabel[EtichettaDescrizioneProgramma]);
    });
    aDati[DatoProgramma].Direttiva(DirettiveCampo::VerificaCodice(db, ArchivioAbbonamenti::QueryVerificaProgramma,
                                                                  etcLabel[EtichettaDescrizioneProgramma],
                                                                  QStringLiteral("Descrizione")));
    // Starts with an empty grid and the totals of an empty list; id 0 runs no query.
    CaricaSituazione(0);
}

void frmAbbonamenti::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    // Any other command passes through with AnnullaComando as it came in; only this one is taken
    // over by the window.
    if (nTipo != tqFrame::Comando::Form || cComando != Comando)
        return;
    AnnullaComando = true;
    ModificaSiglaProgramma();
}

void frmAbbonamenti::SchedaAzzera(DatiScheda &, QString &)
{
    // m_nuovo leaves the customer and the service editable in SchedaVisualizza and switches off
    // the comparison with the recorded setting in SchedaValidate.
    m_nuovo = true;
    // Dropped so that the save of a new subscription does not receive the values of the one opened
    // before as its starting state.
    m_letto = Abbonamento();
    txtCliente->setEnabled(true);
    txtProgramma->setEnabled(true);
    etcLabel[EtichettaNomeCliente]->hide();
    etcLabel[EtichettaDescrizioneProgramma]->hide();
    chkManuale->setChecked(false);
    // Called explicitly because setChecked(false) on a box already unchecked emits nothing, and
    // the caption would not be set.
    chkManuale_Click();
    ImpostaModalita(Modalita::Anticipata);
    // A box whose text did not change has emitted no textChanged, so each month is passed through
    // the check: an empty one becomes "0" and loses its bold.
    for (int m = 0; m < 12; ++m)
        MeseCambiato(m);
    CaricaSituazione(0);
}

void frmAbbonamenti::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    m_nuovo = false;
    // Enabled for the load; SchedaVisualizza disables both again when card 0 of a saved
    // subscription is shown.
    txtCliente->setEnabled(true);
    txtProgramma->setEnabled(true);
    // A subscription that cannot be read shows an empty card, not the one before.
    m_letto = Abbonamento();
    // CaricaSituazione reads before it clears, so the previous charges are removed here first: if
    // a read below throws, they do not stay beside the wrong subscription.
    CaricaSituazione(0);
    ArchivioAbbonamenti archivio = Archivio();
    m_letto = archivio.Leggi(IDRecord).value_or(Abbonamento());
    const Abbonamento &a = m_letto;
    // Customer code 0 means none and shows as an empty box, not as "0"; DaScheda turns the empty
    // box back into 0.
    aDati[DatoCliente].Valore(a.codRubrica == 0 ? QString() : QString::number(a.codRubrica));
    aDati[DatoProgramma].Valore(a.riga.sigla);
    aDati[DatoAvviamento].Valore(DateItaliane::FormatoData(a.riga.dataAvviamento));
    aDati[DatoInizio].Valore(DateItaliane::FormatoData(a.riga.dataInizio));
    aDati[DatoFine].Valore(DateItaliane::FormatoData(a.riga.dataFine));
    aDati[DatoNote].Valore(a.riga.note);
    for (int m = 0; m < 12; ++m)
        aDati[DatoGennaio + m].Valore(TestoMese(a.riga.mesi[size_t(m)]));
    // A mode outside 0 to 2 checks "Anticipata" here, while m_letto keeps the stored number for
    // DaScheda.
    ImpostaModalita(a.riga.modalita);
    chkManuale->setChecked(a.riga.importiManuali);
    chkManuale_Click();

    // An empty description hides its label, so a code that is not found leaves no earlier text on
    // view.
    const auto descrizione = [](QLabel *l, const QString &testo) {
        l->setText(testo);
        l->setVisible(!testo.isEmpty());
    };
    descrizione(etcLabel[EtichettaNomeCliente], archivio.NomeCliente(a.codRubrica));
    descrizione(etcLabel[EtichettaDescrizioneProgramma], archivio.DescrizioneProgramma(a.riga.sigla));
    // Uses the id of the record actually read rather than IDRecord, so that the grid and the card
    // show the same subscription.
    CaricaSituazione(a.riga.id);
}

void frmAbbonamenti::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &)
{
    // The card holds no id, so it is added from the frame; 0 marks a new subscription.
    Abbonamento a = DaScheda(aDati);
    a.riga.id = IDRecord;
    // The start-up charge of a new subscription is asked before the save
    // begins: no question is ever left open over the write lock. A service
    // without a start-up amount has nothing to charge: no question then (a
    // service that is gone is asked about, and its Yes refused by the save).
    ArchivioAbbonamenti archivio = Archivio();
    // Stays false for a saved subscription: the start-up charge is offered only with the first
    // save. The && asks the archive first, and the question appears only if there is something to
    // offer.
    bool avviamento = false;
    if (IDRecord == 0) {
        avviamento = archivio.AvviamentoDaOffrire(a.riga.sigla) &&
                     tqSistema::Messaggio(DomandaAvviamento, tqSistema::vbYesNo + tqSistema::vbQuestion,
                                          windowTitle()) == tqSistema::vbYes;
    }
    // A refusal or a failure keeps the card open with what was typed, told by the frame.
    a.riga.id = archivio.Salva(a, m_letto, avviamento, Orologio::Adesso());
    // Reached only when Salva returned. IDRecord hands a new record's id back to the caller, and
    // m_letto moves to the saved values so that the next save starts from them. If Salva throws,
    // m_letto and m_nuovo stay as they were, and a second attempt runs under the same conditions.
    IDRecord = a.riga.id;
    m_letto = a;
    m_nuovo = false;
}

void frmAbbonamenti::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // Cancelled until proven otherwise: the early returns, and an exception from the archive, all
    // leave the deletion refused. Only a completed Elimina sets it to false.
    Annulla = true;
    ArchivioAbbonamenti archivio = Archivio();
    // Checked before the question, so the user is not asked to confirm a deletion that would be
    // refused anyway.
    if (archivio.HaImporti(IDRecord)) {
        tqSistema::Messaggio(ArchivioAbbonamenti::MessaggioImportiPresenti, tqSistema::vbExclamation, windowTitle());
        return;
    }
    // The first two list columns joined by " a " name the subscription in the question; trimmed
    // drops the outer spaces if one of them is empty.
    const QString abbonamento = (TestoElenco(Frame(), 0) + QStringLiteral(" a ") + TestoElenco(Frame(), 1)).trimmed();
    // vbDefaultButton2 makes No the default answer, so pressing Enter does not delete.
    if (tqSistema::Messaggio(DomandaEliminazione + abbonamento + QLatin1Char('?'),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes)
        return;
    archivio.Elimina(IDRecord);
    Annulla = false;
    // The pane may still describe the subscription just deleted, so it is blanked at once.
    mDittaInLinea::ValoreSessione(ChiavePannello, QString());
    Frame()->RisolviMacro();
}

void frmAbbonamenti::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    CollegaElenco();
    // Another window asked for a subscription: it opens once.
    if (nTipo == tqFrame::Vista::Elenco && mDittaInLinea::EsisteValoreSessione(ChiaveAbbonamento)) {
        const qint32 id = mDittaInLinea::ValoriSessione(ChiaveAbbonamento).toInt();
        if (id != 0) {
            // Put back to 0 before the card opens. The value still exists in the session
            // afterwards, so EsisteValoreSessione stays true, and it is the test on 0 that keeps
            // the next return to the list from opening the same subscription again.
            mDittaInLinea::ValoreSessione(ChiaveAbbonamento, qint16(0));
            Frame()->ModificaScheda(id, tqFrame::Chiusura::Lascia);
            return;
        }
    }
    // Run for each view, not only the list: outside the list it stores an empty html, which clears
    // the pane while a card is open.
    AggiornaDettaglioAbbonamento();
    // The customer of a saved subscription never changes, its service only
    // through ModificaSiglaProgramma.
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 0 && !m_nuovo) {
        txtCliente->setEnabled(false);
        txtProgramma->setEnabled(false);
    }
}

void frmAbbonamenti::SchedaValidate(DatiScheda &aDati, bool &, quint8 nControllo)
{
    // Leaving the customer box records the trimmed code in the session, but only while the box can
    // be edited. On a saved subscription it is disabled and the session value is left alone.
    if (nControllo == DatoCliente && txtCliente->isEnabled()) {
        mDittaInLinea::ValoreSessione(QStringLiteral("CodiceCliente"),
                                      aDati[DatoCliente].Valore().toString().trimmed());
        return;
    }
    // From here on only the check of the whole card for a saved subscription: a new one has no
    // recorded setting to compare with.
    if (nControllo != tqFrame::TuttaLaScheda || m_nuovo)
        return;
    // Compared with what the database holds now, not with m_letto. With no recorded value there is
    // no notice. With the box checked and false recorded, it reads "da Falso a Vero". It only
    // informs: Annulla is not touched, so this check does not stop the save.
    const std::optional<bool> registrato = Archivio().ImportiManualiRegistrati(Frame()->IDRecord());
    if (registrato && *registrato != chkManuale->isChecked())
        tqSistema::Messaggio(AvvisoImportoManuale.arg(VeroFalso(*registrato), VeroFalso(chkManuale->isChecked())),
                             tqSistema::vbExclamation, TitoloAvviso);
}

void frmAbbonamenti::CampoRicercaFocus()
{
    // While this is set AggiornaDettaglioAbbonamento returns at once, so moves of the list during
    // a search leave the pane blank and run no query for it.
    m_ricerca = true;
    mDittaInLinea::ValoreSessione(ChiavePannello, QString());
    if (Frame())
        Frame()->RisolviMacro();
}

void frmAbbonamenti::CampoRicercaLostFocus()
{
    // Cleared before the refresh, which would otherwise return without doing anything.
    m_ricerca = false;
    AggiornaDettaglioAbbonamento();
}

bool frmAbbonamenti::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The focus event is observed, not consumed: it still goes to the base class filter, whose
    // answer is returned.
    if (evento->type() == QEvent::FocusIn && oggetto == dbgElenco)
        (void)Protetto(this, [this] { AggiornaDettaglioAbbonamento(); });
    return FinestraRecord::eventFilter(oggetto, evento);
}

void frmAbbonamenti::resizeEvent(QResizeEvent *evento)
{
    FinestraRecord::resizeEvent(evento);
    // The description column takes what is left of the viewport, so its width has to be worked out
    // again after each resize.
    AdattaGrigliaSituazione();
}

// ---- Card ------------------------------------------------------------------------

Abbonamento frmAbbonamenti::DaScheda(DatiScheda &aDati) const
{
    const auto leggiData = [&aDati](quint8 n) { return DateItaliane::LeggiData(aDati[n].Valore().toString()); };
    Abbonamento a;
    // An empty or non-numeric code gives 0, the same value SchedaCarica shows as an empty box.
    a.codRubrica = aDati[DatoCliente].Valore().toString().trimmed().toLongLong();
    RigheRubrica::Abbonamento &r = a.riga;
    r.sigla = aDati[DatoProgramma].Valore().toString().trimmed();
    r.dataAvviamento = leggiData(DatoAvviamento);
    r.dataInizio = leggiData(DatoInizio);
    r.dataFine = leggiData(DatoFine);
    r.note = aDati[DatoNote].Valore().toString();
    // A month whose text cannot be read as an amount counts as zero; the conversion does not fail.
    for (int m = 0; m < 12; ++m)
        r.mesi[size_t(m)] = Currency::daTesto(aDati[DatoGennaio + m].Valore().toString()).value_or(Currency());
    r.importiManuali = chkManuale->isChecked();
    r.modalita = ModalitaFatturazioneScelta();
    // A stored mode this card does not know shows as "Anticipata" and is
    // kept until the user chooses another box.
    const int letta = m_letto.riga.modalita;
    // With a stored mode of 5 the card shows "Anticipata" and the boxes say 0, so 5 is written
    // back unchanged. If the user checks "Posticipata", the boxes say 1 and that is saved. A new
    // subscription has no stored mode to keep.
    if (!m_nuovo && r.modalita == Modalita::Anticipata && (letta < Modalita::Anticipata || letta > Modalita::Annua))
        r.modalita = letta;
    return a;
}

void frmAbbonamenti::ModalitaClick(QCheckBox *cliccata)
{
    const std::array<QCheckBox *, 3> caselle = {chkAnticipata, chkPosticipata, chkSingoloMese};
    // The click has already changed the box when this runs. Checked now: the other two are
    // cleared.
    if (cliccata->isChecked()) {
        for (QCheckBox *c : caselle)
            if (c != cliccata)
                c->setChecked(false);
    } else if (std::none_of(caselle.begin(), caselle.end(), [](QCheckBox *c) { return c->isChecked(); })) {
        // The user unchecked the only checked box; it is checked again, since a subscription needs
        // one billing mode.
        cliccata->setChecked(true);
    }
}

void frmAbbonamenti::ImpostaModalita(int modalita)
{
    QCheckBox *casella = modalita == Modalita::Posticipata ? chkPosticipata
                         : modalita == Modalita::Annua     ? chkSingoloMese
                                                           : chkAnticipata;
    // Checked before ModalitaClick, which would otherwise see an unchecked box and leave the
    // others as they are. The call is made by hand because setChecked emits no clicked.
    casella->setChecked(true);
    ModalitaClick(casella);
}

void frmAbbonamenti::chkManuale_Click()
{
    // The same twelve boxes hold amounts when the box is checked and quantities when it is not;
    // the values themselves are not converted here.
    etcLabel[EtichettaQuantita]->setText(chkManuale->isChecked() ? QStringLiteral("Importo")
                                                                 : QStringLiteral("Quantità"));
}

void frmAbbonamenti::MeseCambiato(int mese)
{
    QLineEdit *casella = txtMesi[size_t(mese)];
    const QString testo = casella->text().trimmed();
    if (testo.isEmpty() || testo == QLatin1String("-")) {
        // setText emits textChanged, so this method runs a second time with "0", takes the path
        // below and removes the bold. Emptying a box that held 12 thus ends with a plain "0".
        casella->setText(QStringLiteral("0"));
        return; // the change just made comes back here
    }
    // The value decides, not the text: "0" and any text that is not an amount both count as zero
    // and are not bold.
    const bool grassetto = !Currency::daTesto(testo).value_or(Currency()).isZero();
    Grassetto(casella, grassetto);
    Grassetto(etcLabel[EtichettaGennaio + mese], grassetto);
}

// ---- Situation grid ----------------------------------------------------------------

void frmAbbonamenti::CaricaSituazione(qint32 id)
{
    // Read before the grid is emptied: a query that throws leaves the rows and totals already on
    // view. Id 0 stands for no subscription and gives an empty list without a query.
    const QList<RigaSituazione> righe = id == 0 ? QList<RigaSituazione>() : Archivio().Situazione(id);
    // Removes the rows only; clearing the whole model would also take away the headings and their
    // alignment set in the constructor.
    m_situazione->removeRows(0, m_situazione->rowCount());
    for (const RigaSituazione &r : righe) {
        // The order must follow the column numbers ColonnaTipo to ColonnaFattura, because the
        // alignments below pick the cells by them.
        QList<QStandardItem *> celle = {new QStandardItem(r.TipoServizio()), new QStandardItem(r.descrizione),
                                        new QStandardItem(r.importo.formatta(QStringLiteral("#,##0.00"))),
                                        new QStandardItem(r.FatturaEmessa())};
        celle[ColonnaTipo]->setTextAlignment(Qt::AlignCenter);
        celle[ColonnaDescrizione]->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        celle[ColonnaImporto]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        celle[ColonnaFattura]->setTextAlignment(Qt::AlignCenter);
        // The model takes ownership of the items and deletes them when the row is removed.
        m_situazione->appendRow(celle);
    }
    m_righeSituazione = int(righe.size());
    if (m_righeSituazione > 0)
        grdInput1->setCurrentIndex(m_situazione->index(0, 0));
    // After the rows are in, because the row heights depend on their texts.
    AdattaGrigliaSituazione();
    CalcolaTotaliSituazione(righe);
}

void frmAbbonamenti::AdattaGrigliaSituazione()
{
    // resizeEvent calls this too, and grdInput1 is null until the constructor has made it.
    if (!grdInput1)
        return;
    // No heading cut: each column at least as wide as its header needs.
    const QHeaderView *h = grdInput1->horizontalHeader();
    // If the heading needs 82 pixels the column gets 82, otherwise the minimum of 75.
    const int tipo = qMax(LarghezzaTipo, h->sectionSizeHint(ColonnaTipo));
    const int importo = qMax(LarghezzaImporto, h->sectionSizeHint(ColonnaImporto));
    const int fattura = qMax(LarghezzaFattura, h->sectionSizeHint(ColonnaFattura));
    grdInput1->setColumnWidth(ColonnaTipo, tipo);
    grdInput1->setColumnWidth(ColonnaImporto, importo);
    grdInput1->setColumnWidth(ColonnaFattura, fattura);
    // With a viewport of 600 and the others at 75, 90 and 45, the description gets 390. With 250
    // only 40 would be left, so it keeps its floor, at least 90, and the grid scrolls sideways.
    grdInput1->setColumnWidth(ColonnaDescrizione, qMax(qMax(LarghezzaImporto, h->sectionSizeHint(ColonnaDescrizione)),
                                                       grdInput1->viewport()->width() - tipo - importo - fattura));
    // Last, because the height of a wrapped description depends on the column width just set.
    grdInput1->resizeRowsToContents();
}

void frmAbbonamenti::CalcolaTotaliSituazione(const QList<RigaSituazione> &righe)
{
    // The :: is needed: inside the class the member of the same name hides the free function that
    // does the adding.
    const TotaliSituazione totali = ::CalcolaTotaliSituazione(righe);
    QLabel *daFatturare = etcLabel[EtichettaDaFatturare];
    daFatturare->setText(TestoTotaleSituazione(totali.daFatturare));
    QPalette colori = daFatturare->palette();
    // Red as long as something is still to invoice, black at zero. The colour is set in both cases
    // because the label is reused for each subscription.
    colori.setColor(QPalette::WindowText, totali.daFatturare.isZero() ? QColor(Qt::black) : QColor(Qt::red));
    daFatturare->setPalette(colori);
    etcLabel[EtichettaFatturato]->setText(TestoTotaleSituazione(totali.fatturato));
}

// ---- Detail pane -----------------------------------------------------------------

void frmAbbonamenti::AggiornaDettaglioAbbonamento()
{
    // While a search is typed the list moves without the pane following it.
    if (m_ricerca || !Frame())
        return;
    // Stays empty, and so clears the pane, unless the list is on view with a subscription
    // selected.
    QString html;
    const qint32 id = Frame()->IDRecord();
    if (Frame()->Visualizza() == tqFrame::Vista::Elenco && id != 0)
        html = HtmlDettaglioAbbonamento(Archivio().Date(id), Orologio::Oggi());
    // Stored before RisolviMacro, so that the frame resolves the new html and not the previous
    // one.
    mDittaInLinea::ValoreSessione(ChiavePannello, html);
    Frame()->RisolviMacro();
}

// ---- Change of service -------------------------------------------------------------

void frmAbbonamenti::ModificaSiglaProgramma()
{
    // In the list this is the selected subscription, in the card the open one.
    const qint32 id = Frame()->IDRecord();
    // Only a saved subscription has a service to change.
    if (id == 0 || (Frame()->Visualizza() == tqFrame::Vista::SchedaInput && m_nuovo)) {
        tqSistema::Messaggio(ArchivioAbbonamenti::MessaggioNessunAbbonamento, tqSistema::vbExclamation, windowTitle());
        return;
    }
    ArchivioAbbonamenti archivio = Archivio();
    frmSiglaProgramma dialogo(archivio.Programmi(), this);
    // The dialog starts from the current service and gives its answer back in the same member. An
    // empty code afterwards means no change; the result of exec is not looked at.
    dialogo.cSiglaProgramma = archivio.SiglaProgrammaCorrente(id);
    dialogo.exec();
    const QString sigla = dialogo.cSiglaProgramma;
    if (sigla.isEmpty())
        return;
    // Written to the database at once, apart from the card's own save, so closing the card without
    // saving does not undo it.
    archivio.CambiaSiglaProgramma(id, sigla);
    // Keeps the starting state of an open card in step with the database; otherwise its next save
    // would pass the old service as the one that was read.
    if (m_letto.riga.id == id)
        m_letto.riga.sigla = sigla;
    // True only while the card with the service box is on screen; from the list there is no field
    // to update.
    if (txtProgramma->isVisible()) {
        cDato &programma = Frame()->aDatis()[DatoProgramma];
        // The new service is already stored, so writing it into the field must not count as an
        // edit: the modified mark is saved first and put back afterwards. Changes the user had
        // already made stay marked.
        const bool modificato = programma.Modificato();
        programma.Valore(sigla);
        programma.Modificato(modificato);
        QLabel *descrizione = etcLabel[EtichettaDescrizioneProgramma];
        descrizione->setText(archivio.DescrizioneProgramma(sigla));
        descrizione->show();
    }
    // Read again so that the data on view shows the new service.
    Frame()->RileggeDatabase();
}
