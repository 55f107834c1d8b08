/*
 * Shows, edits and deletes delegations and, on a second card, the flows that belong to each one.
 * The frame of the base class drives it: it calls the Scheda methods with the field values, and
 * they read and write through ArchivioDeleghe. Two members carry the state: m_letto is the
 * delegation as last read or saved, m_flussoLetto the flow under edit, and in both an id of 0
 * means not stored yet. A delegation must therefore be saved before its flows can be entered.
 * After a flow is saved or deleted the grid is rebuilt from the archive, not patched row by row.
 */
#include "sdihub/frmGestioneSDIDeleghe.h"

#include "common/DateItaliane.h"
#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "sdihub/HubSdi.h"
#include "sdihub/frmImpostazioniHubSdi.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <QTimer>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Deleghe");

constexpr int Larghezza = 11400;
constexpr int Altezza = 7800;

// Descriptors: 0 to 4 on card 0, 5 to 13 on the flow card.
enum : quint8 {
    // These numbers index aDati and are what SchedaValidate receives as nControllo, so a new field
    // also needs its entry in Definizioni. NumeroDati stays last: it counts the fields, 14 here,
    // and goes to the base class and to nInput.
    DatoCodiceFiscale = 0,
    DatoPartitaIva,
    DatoNominativo,
    DatoNominativo2,
    DatoAnnotazioni,
    DatoNominativoInvio,
    DatoInizio,
    DatoFine,
    DatoNumero,
    DatoSigla,
    DatoSospensione,
    DatoMittente,
    DatoDestinatario,
    DatoNote,
    NumeroDati
};

// The description label of the client number.
constexpr int EtichettaNumero = 13;

// Each controllo is the object name that the constructor gives to the widget, so rename both
// together. The three entries with controllaAllUscita are the fields that SchedaValidate handles
// one at a time: fiscal code, VAT number and registration number.
const DefinizioneDato Definizioni[] = {
    {.n = DatoCodiceFiscale,
     .controllo = "txtCodiceFiscaleCliente",
     .etichetta = "Codice Fiscale Cliente",
     .tipoInput = cDato::InputCodiceFiscale,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoPartitaIva,
     .controllo = "txtPartitaIvaCliente",
     .etichetta = "Partita Iva Cliente",
     .tipoInput = cDato::InputPartitaIva,
     .controllaAllUscita = true},
    {.n = DatoNominativo,
     .controllo = "txtNominativoCliente",
     .etichetta = "Nominativo Cliente Norvel / Quintar",
     .lunghezza = 80},
    {.n = DatoNominativo2,
     .controllo = "txtNominativoCliente2",
     .etichetta = "Nominativo Cliente Velmorasti",
     .lunghezza = 80},
    {.n = DatoAnnotazioni, .controllo = "txtAnnotazioni", .etichetta = "Annotazioni"},
    {.n = DatoNominativoInvio, .controllo = "txtNominativoInvio", .etichetta = "Nominativo Invio", .lunghezza = 80},
    {.n = DatoInizio, .controllo = "txtInizioDelega", .etichetta = "Data Delega", .tipoInput = cDato::InputData},
    {.n = DatoFine, .controllo = "txtFineDelega", .etichetta = "Data Fine Delega", .tipoInput = cDato::InputData},
    {.n = DatoNumero,
     .controllo = "txtNumeroRegistrazione",
     .etichetta = "Numero Registrazione",
     .lunghezza = 18,
     .maiuscolo = true,
     .controllaAllUscita = true},
    {.n = DatoSigla, .controllo = "txtSiglaProgramma", .etichetta = "Sigla Programma", .lunghezza = 30},
    {.n = DatoSospensione, .controllo = "chkSospensione"},
    {.n = DatoMittente, .controllo = "cmbTipoFlussoMittente"},
    {.n = DatoDestinatario, .controllo = "cmbTipoFlussoDestinatario"},
    {.n = DatoNote, .controllo = "txtNote", .etichetta = "Note"},
};

// The columns of the grid of flows.
enum : int {
    // The header labels and the cells appended in CaricaFlussi follow this same order, so a column
    // moved here must move there too. Column 0 also carries the id of the flow.
    ColonnaData = 0,
    ColonnaNote,
    ColonnaNominativo,
    ColonnaNumero,
    ColonnaSigla,
    ColonnaMittente,
    ColonnaDestinatario,
    ColonnaSospensione,
    NumeroColonne
};

QString direzione(int codice)
{
    return codice == TipoFlusso::Cliente ? QStringLiteral("Cliente") : QStringLiteral("SDI");
}

// Makes a line edit whose object name is the one listed in Definizioni.
QLineEdit *campo(QWidget *scheda, const char *nome)
{
    auto *c = new QLineEdit(scheda);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

} // namespace

// Builds both cards by hand and calls CreaFrame at the end, when the widgets, labels and grid
// model used by the frame event methods all exist.
frmGestioneSDIDeleghe::frmGestioneSDIDeleghe(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmGestioneSDIDeleghe"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Input card 0: the delegating company.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    txtCodiceFiscaleCliente = campo(corInput0, "txtCodiceFiscaleCliente");
    txtPartitaIvaCliente = campo(corInput0, "txtPartitaIvaCliente");
    txtNominativoCliente = campo(corInput0, "txtNominativoCliente");
    // Lets eventFilter see the focus leave this field and propose its text as the second name.
    txtNominativoCliente->installEventFilter(this);
    txtNominativoCliente2 = campo(corInput0, "txtNominativoCliente2");
    txtAnnotazioni = new QPlainTextEdit(corInput0);
    txtAnnotazioni->setObjectName(QStringLiteral("txtAnnotazioni"));
    // Without this a plain text edit takes Tab as a character, and the keyboard could not move on
    // to the next field.
    txtAnnotazioni->setTabChangesFocus(true);
    g0->addWidget(Etichetta(corInput0, 0, QStringLiteral("Codice Fiscale Cliente finale")), 0, 0);
    g0->addWidget(txtCodiceFiscaleCliente, 0, 1);
    g0->addWidget(Etichetta(corInput0, 1, QStringLiteral("Partita Iva Cliente finale")), 1, 0);
    g0->addWidget(txtPartitaIvaCliente, 1, 1);
    g0->addWidget(Etichetta(corInput0, 2, QStringLiteral("Nominativo Cliente Norvel / Quintar")), 2, 0);
    g0->addWidget(txtNominativoCliente, 2, 1, 1, 2);
    g0->addWidget(Etichetta(corInput0, 3, QStringLiteral("Nominativo Cliente Velmorasti")), 3, 0);
    g0->addWidget(txtNominativoCliente2, 3, 1, 1, 2);
    // Label 5 belongs to no field, so label numbers and Dato numbers are two separate series:
    // label 9 stands beside DatoNumero, which is 8.
    g0->addWidget(Etichetta(corInput0, 5, QStringLiteral("(Delega diretta o tramite Consulente)")), 4, 1, 1, 2);
    g0->addWidget(Etichetta(corInput0, 4, QStringLiteral("Annotazioni")), 5, 0, Qt::AlignTop);
    g0->addWidget(txtAnnotazioni, 5, 1, 1, 2);
    g0->setColumnStretch(2, 1);
    g0->setRowStretch(5, 1);

    // Input card 1: the flows, with the flow card over the grid.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new QTableView(corInput1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    m_flussi = new QStandardItemModel(0, NumeroColonne, this);
    m_flussi->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Note"), QStringLiteral("Nominativo"),
                                         QStringLiteral("Numero Registrazione"), QStringLiteral("Sigla Programma"),
                                         QStringLiteral("Mittente"), QStringLiteral("Destinatario"),
                                         QStringLiteral("Sosp.")});
    grdInput1->setModel(m_flussi);
    // Cells are not edited in place: changes go through the flow card, which Enter or a double
    // click opens.
    grdInput1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInput1->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInput1->setSelectionMode(QAbstractItemView::SingleSelection);
    grdInput1->verticalHeader()->hide();
    grdInput1->horizontalHeader()->setSectionResizeMode(ColonnaNominativo, QHeaderView::Stretch);
    // No heading cut: each column as wide as its header needs, the name's too when it takes the rest.
    for (int c = 0; c < NumeroColonne; ++c)
        if (c != ColonnaNominativo)
            grdInput1->setColumnWidth(c, qMax(grdInput1->horizontalHeader()->defaultSectionSize(),
                                              grdInput1->horizontalHeader()->sectionSizeHint(c)));
    // The minimum holds for all the sections of the header, but it matters for the stretched name
    // column, which has no width of its own and would otherwise shrink below its heading in a
    // narrow window.
    grdInput1->horizontalHeader()->setMinimumSectionSize(
        qMax(grdInput1->horizontalHeader()->minimumSectionSize(),
             grdInput1->horizontalHeader()->sectionSizeHint(ColonnaNominativo)));
    grdInput1->installEventFilter(this);
    // A double click opens the flow card on the row.
    connect(grdInput1, &QAbstractItemView::doubleClicked, this, [this] {
        // Opens the card just when none is open, so a double click cannot restart an edit or an
        // insertion already under way.
        if (Frame() && Frame()->StatoSchedaInterna() == tqFrame::SchedaInterna::Chiusa)
            (void)Protetto(this, [this] { Frame()->ModificaSchedaInterna(); });
    });

    auto *scheda = new QFrame(corInput1);
    scheda->setFrameShape(QFrame::StyledPanel);
    corScheda1 = scheda;
    corScheda1->setObjectName(QStringLiteral("corScheda1"));
    // The card lies over the grid in the same layout cell; without a filled background the rows
    // would show through it.
    corScheda1->setAutoFillBackground(true);
    auto *gs = new QGridLayout(corScheda1);
    txtInizioDelega = campo(corScheda1, "txtInizioDelega");
    txtFineDelega = campo(corScheda1, "txtFineDelega");
    txtNominativoInvio = campo(corScheda1, "txtNominativoInvio");
    txtNumeroRegistrazione = campo(corScheda1, "txtNumeroRegistrazione");
    txtSiglaProgramma = campo(corScheda1, "txtSiglaProgramma");
    chkSospensione = new QCheckBox(QStringLiteral("Sospensione"), corScheda1);
    chkSospensione->setObjectName(QStringLiteral("chkSospensione"));
    cmbTipoFlussoMittente = new QComboBox(corScheda1);
    cmbTipoFlussoMittente->setObjectName(QStringLiteral("cmbTipoFlussoMittente"));
    cmbTipoFlussoDestinatario = new QComboBox(corScheda1);
    cmbTipoFlussoDestinatario->setObjectName(QStringLiteral("cmbTipoFlussoDestinatario"));
    txtNote = new QPlainTextEdit(corScheda1);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setTabChangesFocus(true);
    etcMessaggio = NuovaEtichetta(corScheda1, -1);
    etcMessaggio->setObjectName(QStringLiteral("etcMessaggio"));
    gs->addWidget(Etichetta(corScheda1, 6, QStringLiteral("Data Delega")), 0, 0);
    gs->addWidget(txtInizioDelega, 0, 1);
    gs->addWidget(Etichetta(corScheda1, 7, QStringLiteral("Scadenza Delega")), 0, 2);
    gs->addWidget(txtFineDelega, 0, 3);
    gs->addWidget(chkSospensione, 0, 4);
    gs->addWidget(Etichetta(corScheda1, 8, QStringLiteral("Nominativo Invio")), 1, 0);
    gs->addWidget(txtNominativoInvio, 1, 1, 1, 4);
    gs->addWidget(Etichetta(corScheda1, 9, QStringLiteral("Cartella Destinazione (Numero di Registrazione)")), 2, 0);
    gs->addWidget(txtNumeroRegistrazione, 2, 1);
    // Has no fixed text: the F4 list and the decoding directive of InizializzaInput fill it, and
    // SchedaInternaVisualizza clears it when a flow is loaded.
    gs->addWidget(Etichetta(corScheda1, EtichettaNumero), 2, 2, 1, 3);
    gs->addWidget(Etichetta(corScheda1, 10, QStringLiteral("Sigla Programma")), 3, 0);
    gs->addWidget(txtSiglaProgramma, 3, 1);
    gs->addWidget(Etichetta(corScheda1, 11, QStringLiteral("Tipo Flusso Mittente")), 4, 0);
    gs->addWidget(cmbTipoFlussoMittente, 4, 1, 1, 2);
    gs->addWidget(Etichetta(corScheda1, 12, QStringLiteral("Tipo Flusso Destinatario")), 5, 0);
    gs->addWidget(cmbTipoFlussoDestinatario, 5, 1, 1, 2);
    gs->addWidget(etcMessaggio, 6, 0, 1, 5);
    gs->addWidget(Etichetta(corScheda1, 14, QStringLiteral("Note")), 7, 0, Qt::AlignTop);
    gs->addWidget(txtNote, 7, 1, 1, 4);
    gs->setColumnStretch(4, 1);
    gs->setRowStretch(7, 1);
    corScheda1->hide();
    // Grid and card share cell 0,0. The card was created after the grid, so it stacks above it and
    // covers it when shown.
    g1->addWidget(grdInput1, 0, 0);
    g1->addWidget(corScheda1, 0, 0);
    // Row 1 holds no widget; its minimum height keeps a strip free below the grid.
    g1->setRowMinimumHeight(1, Twip::Pixel(this, 0, 600).height());
    g1->setRowStretch(0, 1);

    for (const auto &[lista, voci] :
         {std::pair{cmbTipoFlussoMittente, QStringList{QStringLiteral("Seleziona il flusso mittente"),
                                                       QStringLiteral("Dal Cliente"), QStringLiteral("Dallo SDI")}},
          std::pair{cmbTipoFlussoDestinatario,
                    QStringList{QStringLiteral("Seleziona il flusso destinatario"), QStringLiteral("Verso Cliente"),
                                QStringLiteral("Verso SDI")}}}) {
        // The position in the list is the code stored in the flow, with 0 for the prompt: "Dallo
        // SDI" is entry 2 and is saved as 2. Reordering the entries would change the meaning of
        // the flows already stored.
        for (int i = 0; i < voci.size(); ++i)
            lista->addItem(voci.at(i), i);
        // Both signals are needed: activated comes even when the user picks the same entry again,
        // which refreshes a message whose program code has changed, while currentIndexChanged also
        // covers changes made by code. They are connected after the list is filled, so filling it
        // does not trigger them.
        connect(lista, &QComboBox::activated, this, [this] { AggiornaMessaggioFlusso(); });
        connect(lista, &QComboBox::currentIndexChanged, this, [this] { AggiornaMessaggioFlusso(); });
    }

    CreaFrame();
}

frmGestioneSDIDeleghe::~frmGestioneSDIDeleghe() = default;

// Depends on its arguments alone. The program code enters just one of the four texts: from SdI to
// client with "ABC" gives "FATTURE RICEVUTE verso l'utente ABC". A pair that matches no case, such
// as a list still on its prompt, gives an empty message.
QString frmGestioneSDIDeleghe::MessaggioFlusso(int mittente, int destinatario, const QString &siglaProgramma)
{
    if (mittente == TipoFlusso::Cliente && destinatario == TipoFlusso::SdI)
        return QStringLiteral("NOTIFICHE relative alle fatture emesse inviate allo SDI");
    if (mittente == TipoFlusso::Cliente && destinatario == TipoFlusso::Cliente)
        return QStringLiteral("Fatture Emesse inviate in copia ad altro destinatario");
    if (mittente == TipoFlusso::SdI && destinatario == TipoFlusso::Cliente)
        return QStringLiteral("FATTURE RICEVUTE verso l'utente ") + siglaProgramma;
    if (mittente == TipoFlusso::SdI && destinatario == TipoFlusso::SdI)
        return QStringLiteral("ERRORE!   SDI CONTEMPORANEAMENTE  MITTENTE E DESTINATARIO");
    return QString();
}

// ---- Frame events ----------------------------------------------------------------------------

void frmGestioneSDIDeleghe::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    nInput = NumeroDati;
    if (HubSdi::HubDisponibile()) {
        cDatabase = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("GestioneSDI");
        return;
    }
    // Without the hub database there is nothing to show: said, and closed.
    cDatabase.clear();
    tqSistema::Messaggio(HubSdi::MessaggioHubNonDisponibile, tqSistema::vbInformation, windowTitle());
    // The window is still being initialised here, so the close waits for the event loop instead of
    // running inside this call.
    QTimer::singleShot(0, this, &QWidget::close);
}

void frmGestioneSDIDeleghe::InizializzaInput(DatiScheda &aDati)
{
    // The definitions come first; the F4 list and the decoding are then added to the field of the
    // registration number.
    ApplicaDefinizioni(aDati, this, Definizioni);
    // F4 on the client number: the list of the client numbers.
    aDati[DatoNumero].LegaElencoF4([this](QWidget *, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoNumeriRegistrazioneF4(txtNumeroRegistrazione, etcLabel[EtichettaNumero]);
    });
    // Decodes the number over the hub connection and shows its NominativoInvio in the same label
    // that the F4 list receives.
    aDati[DatoNumero].Direttiva(
        DirettiveCampo::DecodificaCodice(mDittaInLinea::ConnessioneHub, ArchivioDeleghe::QueryNumeroRegistrazione,
                                         etcLabel[EtichettaNumero], QStringLiteral("NominativoInvio")));
}

void frmGestioneSDIDeleghe::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo == tqFrame::Comando::Form &&
        cComando.compare(QLatin1String("ImpostazioniHub"), Qt::CaseInsensitive) == 0) {
        // Marks the command as handled here; any other command leaves the flag as it came.
        AnnullaComando = true;
        frmImpostazioniHubSdi::Mostra(this);
    }
}

void frmGestioneSDIDeleghe::SchedaAzzera(DatiScheda &, QString &)
{
    // Must precede CaricaFlussi: with id 0 the grid is emptied without reading the archive.
    m_letto = Delega();
    CaricaFlussi();
}

void frmGestioneSDIDeleghe::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    // A delegation another PC removed meanwhile shows as an empty card.
    m_letto = Delega();
    // Empties the grid before the read, so that if the read throws, the flows of the previous
    // delegation do not stay on screen. The second call below loads those of the new one.
    CaricaFlussi();
    const std::optional<Delega> letta = ArchivioDeleghe().Leggi(IDRecord);
    if (letta)
        m_letto = *letta;
    aDati[DatoCodiceFiscale].Valore(m_letto.identificativoFiscale);
    aDati[DatoPartitaIva].Valore(m_letto.partitaIva);
    aDati[DatoNominativo].Valore(m_letto.nominativo);
    aDati[DatoNominativo2].Valore(m_letto.nominativo2);
    aDati[DatoAnnotazioni].Valore(m_letto.annotazioni);
    CaricaFlussi();
}

// Runs both when a single field is left and, with TuttaLaScheda, before the whole card is
// accepted. Leaving the registration number just fills in other fields and never refuses. The lock
// on the flows is checked for the whole card alone, so moving between fields does not raise its
// message.
void frmGestioneSDIDeleghe::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    if (nControllo == DatoNumero) {
        NumeroRegistrazioneLasciato();
        return;
    }
    const bool tutta = nControllo == tqFrame::TuttaLaScheda;
    if (tutta && BloccoPresente()) {
        Annulla = true;
        return;
    }
    const bool codiceFiscale = tutta || nControllo == DatoCodiceFiscale;
    const bool partitaIva = tutta || nControllo == DatoPartitaIva;
    if (!codiceFiscale && !partitaIva)
        return;
    // A probe with just what the duplicate search needs: the two codes and the id of the
    // delegation on the card, 0 for a new one.
    Delega d;
    d.id = m_letto.id;
    d.identificativoFiscale = aDati[DatoCodiceFiscale].Valore().toString();
    d.partitaIva = aDati[DatoPartitaIva].Valore().toString();
    // The flags limit the search to the field being left: for the VAT number they are false and
    // true, for the whole card both are true.
    const ArchivioDeleghe::Doppione doppione = ArchivioDeleghe().CercaDoppione(d, codiceFiscale, partitaIva);
    if (doppione != ArchivioDeleghe::Doppione::Nessuno) {
        tqSistema::Messaggio(ArchivioDeleghe::MessaggioDoppione(doppione), tqSistema::vbCritical, windowTitle());
        Annulla = true;
    }
}

// Salva receives the new values together with m_letto, the delegation as it was read, and returns
// the id to hand back to the frame.
void frmGestioneSDIDeleghe::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &)
{
    Delega d;
    d.id = m_letto.id;
    d.identificativoFiscale = aDati[DatoCodiceFiscale].Valore().toString();
    d.partitaIva = aDati[DatoPartitaIva].Valore().toString();
    d.nominativo = aDati[DatoNominativo].Valore().toString();
    d.nominativo2 = aDati[DatoNominativo2].Valore().toString();
    d.annotazioni = aDati[DatoAnnotazioni].Valore().toString();
    // A refusal or a failure is let out: the frame shows it, the card stays open.
    IDRecord = ArchivioDeleghe().Salva(d, m_letto);
    // Reached only if Salva did not throw. From here m_letto is the stored state, so the next save
    // starts from it, and its id opens the flows card to a delegation just created.
    d.id = IDRecord;
    m_letto = d;
}

void frmGestioneSDIDeleghe::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    EliminaConDomanda(
        QStringLiteral("Confermi l'eliminazione della delega del cliente"), {},
        [IDRecord] { ArchivioDeleghe().Elimina(IDRecord); }, Annulla);
}

void frmGestioneSDIDeleghe::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    // The flows need a saved delegation.
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 1 && m_letto.id == 0) {
        // The id is 0 for a new card not yet confirmed and for a record that was no longer there
        // when loaded; flows would have no delegation to belong to.
        tqSistema::Messaggio(QStringLiteral("Operazione non consentita in questo contesto!"), tqSistema::vbExclamation,
                             QStringLiteral("Avvertimento"));
        Frame()->SchedaInput(0);
    }
}

void frmGestioneSDIDeleghe::SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &)
{
    if (nScheda == 1) {
        const qint32 corrente = FlussoCorrente();
        std::optional<FlussoDelega> letto;
        if (nOperazione == tqFrame::SchedaInterna::Modifica && corrente != 0)
            letto = ArchivioDeleghe().LeggiFlusso(corrente);
        // An insertion, a grid with no current row and a flow that is gone from the archive all
        // end in an empty flow with id 0, which SchedaInternaConferma then treats as new.
        m_flussoLetto = letto.value_or(FlussoDelega());
        const FlussoDelega &f = m_flussoLetto;
        aDati[DatoNominativoInvio].Valore(f.nominativoInvio);
        aDati[DatoInizio].Valore(DateItaliane::FormatoData(f.dataDelega));
        aDati[DatoFine].Valore(DateItaliane::FormatoData(f.scadenzaDelega));
        aDati[DatoNumero].Valore(f.pathCartella);
        aDati[DatoSigla].Valore(f.siglaProgramma);
        chkSospensione->setChecked(f.sospensione);
        // Forces the stored code into the three entries of the list: -1 selects 0, the prompt, and
        // 5 selects 2.
        cmbTipoFlussoMittente->setCurrentIndex(qBound(0, f.mittente, 2));
        cmbTipoFlussoDestinatario->setCurrentIndex(qBound(0, f.destinatario, 2));
        aDati[DatoNote].Valore(f.note);
        // Otherwise the label would still name the holder of the number shown for the previous
        // flow.
        etcLabel[EtichettaNumero]->clear();
    }
    // The lists send no signal when their index stays the same, so two flows with equal directions
    // but different program codes would share the old message without this call.
    AggiornaMessaggioFlusso();
}

void frmGestioneSDIDeleghe::SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32, bool &Annulla)
{
    if (BloccoPresente()) {
        Annulla = true;
        return;
    }
    if (nScheda != 1)
        return;
    FlussoDelega f;
    f.id = m_flussoLetto.id;
    // An existing flow keeps the delegation it was read with; a new one takes that of the card,
    // which SchedaVisualizza requires to be saved.
    f.idDelega = m_flussoLetto.id != 0 ? m_flussoLetto.idDelega : m_letto.id;
    f.nominativoInvio = aDati[DatoNominativoInvio].Valore().toString();
    f.dataDelega = DateItaliane::LeggiData(aDati[DatoInizio].Valore().toString());
    f.scadenzaDelega = DateItaliane::LeggiData(aDati[DatoFine].Valore().toString());
    f.pathCartella = aDati[DatoNumero].Valore().toString();
    f.siglaProgramma = aDati[DatoSigla].Valore().toString();
    f.sospensione = chkSospensione->isChecked();
    // A combo box with no selection reports -1, stored as 0 like the prompt.
    f.mittente = qMax(0, cmbTipoFlussoMittente->currentIndex());
    f.destinatario = qMax(0, cmbTipoFlussoDestinatario->currentIndex());
    f.note = aDati[DatoNote].Valore().toString();
    // A failure is let out: the frame shows it and the flow card stays open.
    f.id = ArchivioDeleghe().SalvaFlusso(f, m_flussoLetto);
    m_flussoLetto = f;
    // Reloads the grid and finds the saved flow by its id, so it stays current even if its row has
    // moved.
    CaricaFlussi(f.id);
}

void frmGestioneSDIDeleghe::SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &Annulla)
{
    // Refused until proved otherwise: each early return, and an exception from EliminaFlusso,
    // leaves the deletion cancelled.
    Annulla = true;
    if (nScheda != 1)
        return;
    const QModelIndex indice = grdInput1->currentIndex();
    if (!indice.isValid())
        return;
    const int riga = indice.row();
    const qint32 id = FlussoCorrente();
    // Taken before the deletion, because CaricaFlussi rebuilds all the rows. With three rows,
    // deleting the second moves to the third; deleting the third gives 0, and the last row left
    // becomes current.
    const qint32 seguente =
        riga + 1 < m_flussi->rowCount() ? m_flussi->item(riga + 1, 0)->data(Qt::UserRole).toInt() : 0;
    const QString testo = (m_flussi->item(riga, ColonnaNote)->text() + QStringLiteral(" - ") +
                           m_flussi->item(riga, ColonnaNominativo)->text())
                              .trimmed();
    // The second button, No, is the default, so a hasty Enter deletes nothing.
    if (tqSistema::Messaggio(QStringLiteral("Confermi l'eliminazione dell'invio\r\n") + testo + QLatin1Char('?'),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes)
        return;
    ArchivioDeleghe().EliminaFlusso(id);
    Annulla = false;
    CaricaFlussi(seguente, seguente == 0);
}

// ---- Controls ----------------------------------------------------------------------------------

bool frmGestioneSDIDeleghe::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Leaving the first name proposes it as the second one, when that is empty.
    if (oggetto == txtNominativoCliente && evento->type() == QEvent::FocusOut) {
        // A second name already present is kept; the event itself still goes on to the base class.
        if (txtNominativoCliente2->text().isEmpty())
            txtNominativoCliente2->setText(txtNominativoCliente->text());
    } else if (oggetto == grdInput1 && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && Frame() &&
            Frame()->StatoSchedaInterna() == tqFrame::SchedaInterna::Chiusa) {
            (void)Protetto(this, [this] { Frame()->ModificaSchedaInterna(); });
            // Consumes the key, so the table does not act on it as well. With a flow card open the
            // key takes the normal path.
            return true;
        }
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}

// Reads the controls, not m_flussoLetto, so the message follows what is being typed. The program
// code has no signal connected to it: code that changes it must call this afterwards.
void frmGestioneSDIDeleghe::AggiornaMessaggioFlusso()
{
    etcMessaggio->setText(MessaggioFlusso(cmbTipoFlussoMittente->currentIndex(),
                                          cmbTipoFlussoDestinatario->currentIndex(), txtSiglaProgramma->text()));
}

void frmGestioneSDIDeleghe::NumeroRegistrazioneLasciato()
{
    // An empty number leaves name and program code as they are; any other replaces both, even if
    // typed by hand.
    const QString numero = txtNumeroRegistrazione->text();
    if (numero.isEmpty())
        return;
    // The holder of the number, as its first flow names it; none: both emptied.
    const std::optional<ArchivioDeleghe::Titolare> titolare = ArchivioDeleghe().TitolareNumero(numero);
    txtNominativoInvio->setText(titolare ? titolare->nominativoInvio : QString());
    txtSiglaProgramma->setText(titolare ? titolare->siglaProgramma : QString());
    AggiornaMessaggioFlusso();
}

// True means that the lock is there and the user has already been told, so callers just cancel.
bool frmGestioneSDIDeleghe::BloccoPresente()
{
    if (!HubSdi::VerificaBloccoFlussi())
        return false;
    tqSistema::Messaggio(HubSdi::TestoBloccoFlussi(), tqSistema::vbExclamation, windowTitle());
    return true;
}

// Rebuilds the grid and chooses the current row: the flow with id idCorrente if found, otherwise
// the last row when ultima is set, otherwise none.
void frmGestioneSDIDeleghe::CaricaFlussi(qint32 idCorrente, bool ultima)
{
    m_flussi->removeRows(0, m_flussi->rowCount());
    const QList<FlussoDelega> flussi = m_letto.id == 0 ? QList<FlussoDelega>() : ArchivioDeleghe().Flussi(m_letto.id);
    int corrente = -1;
    for (const FlussoDelega &f : flussi) {
        auto *cellaData =
            new QStandardItem(f.dataDelega.isValid() ? f.dataDelega.toString(QStringLiteral("dd/MM/yy")) : QString());
        // The id travels with the date cell; FlussoCorrente and SchedaInternaElimina read it back
        // from column 0.
        cellaData->setData(f.id, Qt::UserRole);
        m_flussi->appendRow({cellaData, new QStandardItem(f.note), new QStandardItem(f.nominativoInvio),
                             new QStandardItem(f.pathCartella), new QStandardItem(f.siglaProgramma),
                             new QStandardItem(direzione(f.mittente)), new QStandardItem(direzione(f.destinatario)),
                             new QStandardItem(f.sospensione ? QStringLiteral("X") : QString())});
        if (idCorrente != 0 && f.id == idCorrente)
            corrente = m_flussi->rowCount() - 1;
    }
    // With no rows this gives 0 - 1 = -1, and the test below then selects nothing.
    if (corrente < 0 && ultima)
        corrente = m_flussi->rowCount() - 1;
    if (corrente >= 0) {
        grdInput1->setCurrentIndex(m_flussi->index(corrente, 0));
        grdInput1->selectRow(corrente);
    }
}

qint32 frmGestioneSDIDeleghe::FlussoCorrente() const
{
    // Returns 0 when no row is current, which callers read as no flow.
    const QModelIndex i = grdInput1->currentIndex();
    if (!i.isValid())
        return 0;
    return m_flussi->item(i.row(), 0)->data(Qt::UserRole).toInt();
}
