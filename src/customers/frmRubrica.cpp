#include "customers/frmRubrica.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/ValoriSessione.h"
#include "common/tqCodiceFiscale.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/ComandiRubrica.h"
#include "customers/EliminazioneRubrica.h"
#include "customers/GriglieRubrica.h"
#include "customers/PannelloCliente.h"
#include "customers/RigheSalvataggioRubrica.h"
#include "customers/SalvataggioRubrica.h"
#include "customers/StampaElencoNominativi.h"
#include "database/mDittaInLinea.h"
#include "framework/ContestoStampa.h"
#include "framework/DirettiveCampo.h"
#include "framework/FinestraRecord.h"
#include "framework/GrigliaRighe.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "shell/Avvio.h"
#include "shell/Dispatcher.h"
#include "shell/ServiziShell.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <climits>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Rubrica");

constexpr int Larghezza = 12000;
constexpr int Altezza = 8400;

// Where a control stands: input cards 0 to 8, inner cards 11 to 17 (card
// plus 10), the print card 20.
enum Posto : quint8 {
    Scheda0 = 0,
    Scheda8 = 8,
    Interna1 = 11,
    Interna2 = 12,
    Interna3 = 13,
    Interna4 = 14,
    Interna7 = 17,
    Stampa0 = 20
};

enum class Tipo { Testo, Memo, Casella, Opzione, Elenco };

enum Impostazione : int { Obbligatorio = 1, Maiuscolo = 2, SenzaSpazi = 4, SenzaOpzioneData = 8 };

constexpr int Nessuno = INT_MIN;
// The upper limit of the exemption year: the current year plus one, when the card is set up.
constexpr int AnnoProssimo = INT_MAX;

// One field of the card: its descriptor, control, captions and input rules.
struct DefinizioneCampo
{
    quint8 n;
    const char *controllo;
    Tipo tipo;
    const char *didascalia; // the caption a box or option button shows
    const char *etichetta;  // the descriptor's Etichetta (nullptr: none)
    qint32 tipoInput;
    int lunghezza; // 0: no limit
    int impostazioni;
    int minimo;
    int massimo;
    const char *testo; // the static text beside the field (nullptr: none)
    Posto posto;
};

using T = Tipo;
const DefinizioneCampo Campi[] = {
    // Card 0, "Dati anagrafici".
    {0, "txtCodice", T::Testo, nullptr, "Codice", 6, 9, Obbligatorio, Nessuno, Nessuno, "Codice", Scheda0},
    {1, "txtCortesia", T::Testo, nullptr, "Titolo di cortesia", 0, 10, 0, Nessuno, Nessuno, "Titolo di cortesia",
     Scheda0},
    {2, "txtDenominazione", T::Testo, nullptr, "Ragione sociale", 0, 60, Obbligatorio, Nessuno, Nessuno,
     "Denominazione", Scheda0},
    {3, "txtCodiceFiscale", T::Testo, nullptr, "Codice fiscale", 4, 0, 0, Nessuno, Nessuno, "Codice fiscale", Scheda0},
    {4, "txtPartitaIva", T::Testo, nullptr, "Partita Iva", 5, 0, 0, Nessuno, Nessuno, "Partita Iva", Scheda0},
    {5, "txtMail", T::Testo, nullptr, "Indirizzo E-mail", 0, 100, 0, Nessuno, Nessuno, "E-mail", Scheda0},
    {7, "txtEstero", T::Testo, nullptr, "Codice Stato Estero", 6, 3, Maiuscolo, Nessuno, Nessuno, "Codice Stato Estero",
     Scheda0},
    {9, "txtAnnotazioni", T::Memo, nullptr, "Annotazioni", 0, 0, 0, Nessuno, Nessuno, "Annotazioni", Scheda0},
    {10, "chkAnnotazioni", T::Casella, "Inserisci automaticamente annotazioni nella stampa della fattura",
     "Note automatiche", 0, 0, 0, Nessuno, Nessuno, nullptr, Scheda0},
    {11, "chkEscludi", T::Casella,
     "Escludi il nominativo dallo Spesomentro (valido solo per esportazione dati alla Contabilità Norvel)",
     "Escludi da Spesometro", 0, 0, 0, Nessuno, Nessuno, "Altre Informazioni (casi particolari)", Scheda0},
    {13, "chkBlocca", T::Casella, "Sospendi Fatturazione", "Blocca fatturazione", 0, 0, 0, Nessuno, Nessuno, nullptr,
     Scheda0},
    {14, "txtDataBlocco", T::Testo, nullptr, "Data blocco", 2, 0, 0, Nessuno, Nessuno, "Data Sospensione", Scheda0},
    {15, "txtNoteBlocco", T::Testo, nullptr, "Annotazioni", 0, 0, 0, Nessuno, Nessuno, "Motivo Sospensione", Scheda0},

    // Card 8, "Opzioni Fatturazione".
    {12, "chkPrivato", T::Casella, "Non applicare la ritenuta d'acconto del Professionista (Cliente Privato)",
     "Cliente privato", 0, 0, 0, Nessuno, Nessuno, "Soggetto a Ritenuta d'Acconto", Scheda8},
    {89, "txtTipoRA", T::Testo, nullptr, "Tipo RA", 0, 2, Maiuscolo | SenzaSpazi, Nessuno, Nessuno, "Causale Pagamento",
     Scheda8},
    {90, "txtAlqRA", T::Testo, nullptr, "Aliquota RA", 1, 5, 0, 0, 100, "Alq. R.A.", Scheda8},
    {78, "txtSiglaIntento", T::Testo, nullptr, "Sigla Iva Esenzione", 0, 5, Maiuscolo | SenzaSpazi, Nessuno, Nessuno,
     nullptr, Scheda8},
    {79, "txtIntento", T::Testo, nullptr, "Descrizione Esenzione", 0, 60, 0, Nessuno, Nessuno, nullptr, Scheda8},
    {80, "txtProtocolloIntento", T::Testo, nullptr, "Protocollo Esenzione", 6, 17, 0, Nessuno, Nessuno, nullptr,
     Scheda8},
    {81, "txtProgressivoIntento", T::Testo, nullptr, "Progressivo Esenzione", 6, 6, 0, Nessuno, Nessuno, nullptr,
     Scheda8},
    {82, "txtAnnoIntento", T::Testo, nullptr, "Anno Esenzione", 6, 4, 0, 2015, AnnoProssimo, nullptr, Scheda8},
    {83, "txtDataIntento", T::Testo, nullptr, "Data Esenzione", 2, 0, 0, Nessuno, Nessuno, nullptr, Scheda8},
    {71, "chkNo", T::Casella, "nell'Area autenticata dei Servizi Telematici o nella modalità registrata presso il SDI",
     "No Fattura Elettronica", 0, 0, 0, Nessuno, Nessuno, nullptr, Scheda8},
    {76, "chkPrivati3", T::Casella, "attraverso il canale trasmissivo con Codice Destinatario:", nullptr, 0, 0, 0,
     Nessuno, Nessuno, nullptr, Scheda8},
    {73, "txtDestinatario", T::Testo, nullptr, "Codice Destinatario", 7, 7, Maiuscolo | SenzaSpazi, Nessuno, Nessuno,
     nullptr, Scheda8},
    {77, "chkPrivati4", T::Casella, "all'indirizzo PEC:", nullptr, 0, 0, 0, Nessuno, Nessuno, nullptr, Scheda8},
    {74, "txtPEC", T::Testo, nullptr, "PEC Destinatario", 0, 255, SenzaSpazi, Nessuno, Nessuno, nullptr, Scheda8},
    {72, "chkPA", T::Casella, "Indice Pubblica Amministrazione (IPA)", "Fattura Elettronica P.A.", 0, 0, 0, Nessuno,
     Nessuno, nullptr, Scheda8},
    {8, "txtIPA", T::Testo, nullptr, "Identificativo Pubblica Amministrazione (I.P.A.)", 7, 6, Maiuscolo | SenzaSpazi,
     Nessuno, Nessuno, nullptr, Scheda8},
    {75, "txtRiferimentoAmministrazione", T::Testo, nullptr, "Riferimento Amministrazione", 0, 20, SenzaSpazi, Nessuno,
     Nessuno, nullptr, Scheda8},

    // Inner card 1, branches.
    {23, "cmbTipoSede", T::Elenco, nullptr, "Tipo sede", 0, 0, 0, Nessuno, Nessuno, "Tipo Sede", Interna1},
    {16, "txtIndirizzo", T::Testo, nullptr, "Indirizzo", 0, 35, 0, Nessuno, Nessuno, "Indirizzo", Interna1},
    {17, "txtCap", T::Testo, nullptr, "Cap", 6, 5, 0, Nessuno, Nessuno, "Cap", Interna1},
    {18, "txtComune", T::Testo, nullptr, "Comune", 0, 40, 0, Nessuno, Nessuno, "Comune", Interna1},
    {19, "txtProvincia", T::Testo, nullptr, "Provincia", 0, 2, Maiuscolo, Nessuno, Nessuno, "Prov.", Interna1},
    {24, "txtNazione", T::Testo, nullptr, "Sigla Nazione", 0, 2, Maiuscolo, Nessuno, Nessuno, "Nazione", Interna1},
    {20, "txtTelefono", T::Testo, nullptr, "Telefono", 6, 12, 0, Nessuno, Nessuno, "Tel.", Interna1},
    {21, "txtFax", T::Testo, nullptr, "Fax", 6, 12, 0, Nessuno, Nessuno, "Fax", Interna1},
    {22, "chkRecapito", T::Casella, "Recapito postale", "Recapito postale", 0, 0, 0, Nessuno, Nessuno, nullptr,
     Interna1},

    // Inner card 2, people with a role.
    {34, "cmbTipoMansione", T::Elenco, nullptr, "Tipo mansione", 0, 0, 0, Nessuno, Nessuno, "Mansione", Interna2},
    {25, "txtCognome", T::Testo, nullptr, "Cognome", 0, 24, 0, Nessuno, Nessuno, "Cognome", Interna2},
    {26, "txtNome", T::Testo, nullptr, "Nome", 0, 20, 0, Nessuno, Nessuno, "Nome", Interna2},
    {29, "txtSesso", T::Testo, nullptr, "Sesso", 0, 1, Maiuscolo, Nessuno, Nessuno, "Sesso", Interna2},
    {27, "txtCodFiscale", T::Testo, nullptr, "Codice fiscale", 4, 0, 0, Nessuno, Nessuno, "Codice Fiscale", Interna2},
    {28, "txtDataNascita", T::Testo, nullptr, "Data di nascita", 2, 0, 0, Nessuno, Nessuno, "Data di nascita",
     Interna2},
    {30, "txtComuneNascita", T::Testo, nullptr, "Comune di nascita", 0, 40, 0, Nessuno, Nessuno, "Comune di nascita",
     Interna2},
    {31, "txtProvinciaNascita", T::Testo, nullptr, "Provincia di nascita", 0, 2, Maiuscolo, Nessuno, Nessuno,
     "Provincia di nascita", Interna2},
    {32, "txtRecapiti", T::Testo, nullptr, "Telefono", 0, 40, 0, Nessuno, Nessuno, "Recapiti telefonici", Interna2},
    {33, "txtEmail", T::Testo, nullptr, "Indirizzo E-mail", 0, 100, 0, Nessuno, Nessuno, "E-mail", Interna2},

    // Inner card 3, periodic services.
    {35, "txtProgramma", T::Testo, nullptr, "Sigla prestazione", 0, 12, Obbligatorio | Maiuscolo | SenzaSpazi, Nessuno,
     Nessuno, "Prestazione", Interna3},
    {59, "txtAvviamento", T::Testo, nullptr, "Data avviamento", 2, 0, SenzaOpzioneData, Nessuno, Nessuno, "Avviamento",
     Interna3},
    {36, "txtInizio", T::Testo, nullptr, "Data inizio assistenza", 2, 0, SenzaOpzioneData, Nessuno, Nessuno,
     "Inizio fatturazione", Interna3},
    {37, "txtFine", T::Testo, nullptr, "Data fine assistenza", 2, 0, SenzaOpzioneData, Nessuno, Nessuno,
     "Fine fatturazione", Interna3},
    {38, "txtNoteAbbonamenti", T::Memo, nullptr, "Note", 0, 0, 0, Nessuno, Nessuno, "Note", Interna3},
    {39, "chkAnticipata", T::Casella, "Canone anticipato", "Anticipata", 0, 0, 0, Nessuno, Nessuno,
     "Modalità di Fatturazione", Interna3},
    {40, "chkPosticipata", T::Casella, "Canone posticipato", "Posticipata", 0, 0, 0, Nessuno, Nessuno, nullptr,
     Interna3},
    {41, "chkSingoloMese", T::Casella, "Canone annuale", "Singolo Mese", 0, 0, 0, Nessuno, Nessuno, nullptr, Interna3},
    {42, "chkImpManuale", T::Casella, "Importi manuali", "Importi manuali", 0, 0, 0, Nessuno, Nessuno,
     "Importi periodici", Interna3},
    {43, "chkImpAutomatico", T::Casella, "Importi automatici (da Prestazione)", "Importi automatici", 0, 0, 0, Nessuno,
     Nessuno, nullptr, Interna3},
    {44, "txtGen", T::Testo, nullptr, "Gennaio", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},
    {45, "txtFeb", T::Testo, nullptr, "Febbraio", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},
    {46, "txtMar", T::Testo, nullptr, "Marzo", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},
    {47, "txtApr", T::Testo, nullptr, "Aprile", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},
    {48, "txtMag", T::Testo, nullptr, "Maggio", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},
    {49, "txtGiu", T::Testo, nullptr, "Giugno", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},
    {50, "txtLug", T::Testo, nullptr, "Luglio", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},
    {51, "txtAgo", T::Testo, nullptr, "Agosto", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},
    {52, "txtSet", T::Testo, nullptr, "Settembre", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},
    {53, "txtOtt", T::Testo, nullptr, "Ottobre", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},
    {54, "txtNov", T::Testo, nullptr, "Novembre", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},
    {55, "txtDic", T::Testo, nullptr, "Dicembre", 1, 8, 0, Nessuno, 9999, nullptr, Interna3},

    // Inner card 4, charges to invoice.
    {61, "txtFattura", T::Memo, nullptr, "Descrizione", 0, 900, 0, Nessuno, Nessuno, "Descrizione", Interna4},
    {65, "txtPeriodoDal", T::Testo, nullptr, "Inizio periodo di riferimento", 2, 0, SenzaOpzioneData, Nessuno, Nessuno,
     "Periodo di riferimento: dal", Interna4},
    {66, "txtPeriodoAl", T::Testo, nullptr, "Fine periodo di riferimento", 2, 0, SenzaOpzioneData, Nessuno, Nessuno,
     "al", Interna4},
    {62, "txtQuantita", T::Testo, nullptr, "Quantità", 1, 8, 0, Nessuno, Nessuno, "Quantità", Interna4},
    {63, "txtImpUnitario", T::Testo, nullptr, "Importo unitario", 1, 12, 0, Nessuno, Nessuno, "Importo unitario",
     Interna4},
    {64, "txtImporto", T::Testo, nullptr, "Importo", 1, 12, 0, Nessuno, Nessuno, "Importo", Interna4},

    // Inner card 7, attached documents.
    {68, "txtNomeFile", T::Testo, nullptr, "Nome del file", 0, 200, 0, Nessuno, Nessuno, "Nome del file", Interna7},
    {69, "txtNote", T::Memo, nullptr, "Note", 0, 0, 0, Nessuno, Nessuno, "Note", Interna7},
    {70, "chkApri", T::Casella, "Apri file alla conferma", "Apri file alla conferma", 0, 0, 0, Nessuno, Nessuno,
     "Apri documento", Interna7},

    // Print card 0, "Lista Clienti".
    {84, "optCodice", T::Opzione, "Codice", "Ordina per codice", 0, 0, 0, Nessuno, Nessuno,
     "Elenco ordinato per:", Stampa0},
    {85, "optRagioneSociale", T::Opzione, "Ragione sociale", "Ordina per ragione sociale", 0, 0, 0, Nessuno, Nessuno,
     nullptr, Stampa0},
    {86, "chkNominativi", T::Casella, "Intervallo nominativi da stampare", "Intervallo nominativi", 0, 0, 0, Nessuno,
     Nessuno, nullptr, Stampa0},
    {87, "txtDal", T::Testo, nullptr, "Nominativo iniziale", 0, 16, 0, Nessuno, Nessuno, "dal", Stampa0},
    {88, "txtAl", T::Testo, nullptr, "Nominativo finale", 0, 16, 0, Nessuno, Nessuno, "al", Stampa0},
};

// The window's labels that the card's code or the frame address by index:
// where they stand (beside a field: after its control; -1: a row of their own).
struct DefinizioneEtichetta
{
    int indice;
    const char *testo;
    Posto posto;
    int campo;  // the descriptor beside whose control the label stands; -1 a row of its own
    bool prima; // before the control (its caption) instead of after it
};

const DefinizioneEtichetta Etichette[] = {
    {93, "", Scheda0, 7, false},
    {86, "Per i soli membri UE anteporre il prefisso ISO dello Stato nel campo Partita Iva", Scheda0, -1, false},
    {94, "", Scheda0, 4, false},
    {116, "", Scheda8, 89, false},
    {108, "Sigla Esenzione", Scheda8, 78, true},
    {120, "", Scheda8, 78, false},
    {109, "Dichiarazione d'intento", Scheda8, 79, true},
    {112, "Protocollo n.", Scheda8, 80, true},
    {113, "-", Scheda8, 81, true},
    {110, "Rif. Anno", Scheda8, 82, true},
    {111, "Data Dichiarazione", Scheda8, 83, true},
    {101, "Fatturazione verso Privati", Scheda8, 71, true},
    {102, "Il Sistema di Interscambio (SDI) invierà la fattura al cliente, secondo una delle seguenti opzioni:",
     Scheda8, 71, true},
    {104, "Fatturazione verso Pubblica Amministrazione", Scheda8, 72, true},
    {103, "Riferimento Amministrazione", Scheda8, 75, true},
    {100, "", Interna1, 24, false},
    {49, "", Interna3, 35, false},
    {81, "", Interna4, 61, false},
    {97, "", Interna4, -1, false},
    {84, "", Interna4, -1, false},
    {88, "", Interna4, -1, false},
    {90, "", Interna4, -1, false},
    {68, "Percorso completo del file importato", Interna7, -1, false},
    {75, "", Stampa0, 87, false},
    {76, "", Stampa0, 88, false},
};

const char *const Mesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

// The lookups and checks of the card.
struct DefinizioneRicerca
{
    quint8 n;
    const char *elenco; // the main window's lookup entry point
    int etichetta;      // the description label
};

const DefinizioneRicerca Ricerche[] = {
    {7, "ElencoCodiceStatiEsteri", 93}, {24, "ElencoNazioni", 100},  {35, "ElencoPrestazioni", 49},
    {61, "ElencoPrestazioni", 81},      {78, "ElencoSigleIva", 120}, {89, "ElencoCausalePagamentoF4", 116},
    {87, "ElencoClientiF4", 75},        {88, "ElencoClientiF4", 76},
};

// The code lists: text and the code stored.
struct VoceCodice
{
    const char *testo;
    int codice;
};

const VoceCodice TipiSede[] = {{"", 255},
                               {"Sede legale", 0},
                               {"Domicilio fiscale", 1},
                               {"Sede amministrativa", 2},
                               {"Sede operativa", 3},
                               {"Stabile Organizzazione in Italia", 4},
                               {"Altra sede", 9}};
const VoceCodice TipiMansione[] = {{"", 255},
                                   {"Rappresentante legale", 0},
                                   {"Amministratore unico", 1},
                                   {"Amministratore delegato", 2},
                                   {"Presidente consiglio di amministrazione", 3},
                                   {"Consigliere", 4},
                                   {"Sindaco", 5},
                                   {"Titolare", 6},
                                   {"Altro", 9}};

const QString MessaggioGriglieIncomplete =
    QStringLiteral("Le liste del cliente non sono state lette per intero: riaprire il cliente prima di salvarlo.");
const QString MessaggioSalvataggioFallito = QStringLiteral("Impossibile salvare il cliente.");
const QString MessaggioElenchiNonLetti =
    QStringLiteral("Impossibile leggere alcuni elenchi del cliente (%1): restano vuoti e la scheda non potrà essere "
                   "salvata finché il cliente non sarà caricato di nuovo.");

const QString MessaggioClienteInesistente =
    QStringLiteral("Il cliente non esiste più: potrebbe essere stato eliminato da un altro utente.");

// A rate as a number field shows it: Italian decimals, no trailing zeros.
QString TestoNumero(Currency valore)
{
    QString testo = valore.formatta(QStringLiteral("0.0000"));
    while (testo.endsWith(QLatin1Char('0')))
        testo.chop(1);
    if (testo.endsWith(QLatin1Char(',')))
        testo.chop(1);
    return testo;
}

} // namespace

frmRubrica::frmRubrica(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRubrica"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));
    m_dbgElenco->installEventFilter(this);

    CostruisciControlli();

    // The window's start: no panel yet, no service code checked.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlBloccaFatturazione"), QString());
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), false);

    m_frame = new tqExplorerBar(this, this);
}

frmRubrica::~frmRubrica()
{
    // The controls outlive the window's members: what they raise while they
    // go (a field losing the focus) reaches the window no more.
    for (QWidget *w : std::as_const(m_controlli)) {
        w->disconnect(this);
        w->removeEventFilter(this);
    }
    m_dbgElenco->removeEventFilter(this);
    if (m_selezioneElenco)
        m_selezioneElenco->disconnect(this);
}

const QStringList &frmRubrica::PrefissiUE()
{
    static const QStringList prefissi = {
        QStringLiteral("AT"), QStringLiteral("BE"), QStringLiteral("BG"), QStringLiteral("CY"), QStringLiteral("HR"),
        QStringLiteral("DK"), QStringLiteral("EE"), QStringLiteral("FI"), QStringLiteral("FR"), QStringLiteral("DE"),
        QStringLiteral("GB"), QStringLiteral("EL"), QStringLiteral("IE"), QStringLiteral("LV"), QStringLiteral("LT"),
        QStringLiteral("LU"), QStringLiteral("MT"), QStringLiteral("NL"), QStringLiteral("PL"), QStringLiteral("PT"),
        QStringLiteral("CZ"), QStringLiteral("RO"), QStringLiteral("SK"), QStringLiteral("SI"), QStringLiteral("ES"),
        QStringLiteral("SE"), QStringLiteral("HU")};
    return prefissi;
}

QLabel *frmRubrica::Etichetta(QWidget *scheda, int indice, const QString &testo)
{
    QLabel *l = FinestraRecord::Etichetta(scheda, indice, testo);
    if (indice >= 0)
        etcLabel[size_t(indice)] = l;
    return l;
}

void frmRubrica::CostruisciControlli()
{
    // Input cards, their grids and inner cards, the print card.
    QHash<int, QWidget *> contenitori;
    QHash<int, QGridLayout *> griglie;
    QGroupBox *corInput[9] = {};
    for (int n = 0; n < 9; ++n) {
        corInput[n] = new QGroupBox(this);
        corInput[n]->setObjectName(QStringLiteral("corInput%1").arg(n));
    }
    contenitori[Scheda0] = corInput[0];
    contenitori[Scheda8] = corInput[8];
    for (int n = 1; n <= 7; ++n) {
        auto *g = new QGridLayout(corInput[n]);
        grdInput[size_t(n)] = new GrigliaRighe(corInput[n]);
        grdInput[size_t(n)]->setObjectName(QStringLiteral("grdInput%1").arg(n));
        g->addWidget(grdInput[size_t(n)], 0, 0, 1, 2);
        g->setRowStretch(0, 1);
        g->setColumnStretch(0, 1);
        griglie[n] = g;
        if (n <= 4 || n == 7) {
            auto *scheda = new QFrame(corInput[n]);
            scheda->setObjectName(QStringLiteral("corScheda%1").arg(n));
            scheda->setFrameShape(QFrame::StyledPanel);
            scheda->setAutoFillBackground(true);
            scheda->hide();
            g->addWidget(scheda, 0, 0, 1, 2);
            contenitori[10 + n] = scheda;
        }
    }
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));
    contenitori[Stampa0] = corStampa0;

    QHash<int, QGridLayout *> disposizioni;
    QHash<int, int> righe;
    for (auto it = contenitori.cbegin(); it != contenitori.cend(); ++it) {
        auto *g = new QGridLayout(it.value());
        g->setColumnStretch(2, 1);
        disposizioni[it.key()] = g;
        righe[it.key()] = 0;
    }

    for (const DefinizioneCampo &c : Campi) {
        QWidget *contenitore = contenitori.value(c.posto);
        QGridLayout *g = disposizioni.value(c.posto);
        int &riga = righe[c.posto];
        QWidget *w = nullptr;
        const QString didascalia = c.didascalia ? QString::fromUtf8(c.didascalia) : QString();
        switch (c.tipo) {
        case Tipo::Testo:
            w = new QLineEdit(contenitore);
            break;
        case Tipo::Memo: {
            auto *p = new QPlainTextEdit(contenitore);
            p->setTabChangesFocus(true);
            w = p;
            break;
        }
        case Tipo::Casella:
            w = new QCheckBox(didascalia, contenitore);
            break;
        case Tipo::Opzione:
            w = new QRadioButton(didascalia, contenitore);
            break;
        case Tipo::Elenco:
            w = new QComboBox(contenitore);
            break;
        }
        const QString nome = QString::fromLatin1(c.controllo);
        w->setObjectName(nome);
        m_controlli.insert(nome, w);
        m_datiControlli.insert(c.n, w);

        // Captions before the control: the field's static text, then the
        // indexed captions that stand before it.
        int colonna = 0;
        if (c.n >= 44 && c.n <= 55) {
            g->addWidget(Etichetta(contenitore, 28 + c.n - 44, QString::fromLatin1(Mesi[c.n - 44])), riga, 0);
            colonna = 1;
        } else if (c.testo) {
            g->addWidget(Etichetta(contenitore, -1, QString::fromUtf8(c.testo)), riga, 0);
            colonna = 1;
        }
        for (const DefinizioneEtichetta &e : Etichette) {
            if (e.campo != c.n || !e.prima)
                continue;
            QLabel *l = Etichetta(contenitore, e.indice, QString::fromUtf8(e.testo));
            if (colonna == 0) {
                g->addWidget(l, riga, 0);
                colonna = 1;
            } else {
                g->addWidget(l, riga++, 0, 1, 4);
            }
        }
        if (colonna == 0)
            colonna = 1;
        g->addWidget(w, riga, colonna, 1, qobject_cast<QAbstractButton *>(w) || c.tipo == Tipo::Memo ? 3 : 1);
        int dopo = colonna + 1;
        for (const DefinizioneEtichetta &e : Etichette)
            if (e.campo == c.n && !e.prima)
                g->addWidget(Etichetta(contenitore, e.indice, QString::fromUtf8(e.testo)), riga, dopo++);
        if (c.n == 90)
            g->addWidget(Etichetta(contenitore, -1, QStringLiteral("%")), riga, dopo);
        ++riga;
    }

    // The labels on rows of their own.
    const QHash<int, QString> didascalieInformazioni = {{97, QStringLiteral("Tipo servizio")},
                                                        {84, QStringLiteral("Tipo addebito")},
                                                        {88, QStringLiteral("Sigla Iva")},
                                                        {90, QStringLiteral("Codice ricavo")}};
    for (const DefinizioneEtichetta &e : Etichette) {
        if (e.campo >= 0)
            continue;
        QWidget *contenitore = contenitori.value(e.posto);
        QGridLayout *g = disposizioni.value(e.posto);
        int &riga = righe[e.posto];
        QLabel *l = Etichetta(contenitore, e.indice, QString::fromUtf8(e.testo));
        l->setWordWrap(true);
        if (didascalieInformazioni.contains(e.indice)) {
            g->addWidget(Etichetta(contenitore, -1, didascalieInformazioni.value(e.indice)), riga, 0);
            g->addWidget(l, riga++, 1, 1, 3);
        } else {
            g->addWidget(l, riga++, 0, 1, 4);
        }
    }
    // Inner card 3: the hint over the monthly fields and the annual amount.
    {
        QWidget *contenitore = contenitori.value(Interna3);
        QGridLayout *g = disposizioni.value(Interna3);
        int &riga = righe[Interna3];
        g->addWidget(
            Etichetta(contenitore, 83,
                      QStringLiteral("Inserire nei mesi il numero di quote dell'importo memorizzato in Prestazione")),
            riga++, 0, 1, 4);
        g->addWidget(Etichetta(contenitore, 98, QStringLiteral("Importo annuo:")), riga++, 0, 1, 4);
    }
    // Inner card 7: the file chooser and the wait line.
    {
        QWidget *contenitore = contenitori.value(Interna7);
        QGridLayout *g = disposizioni.value(Interna7);
        int &riga = righe[Interna7];
        auto *sfoglia = new QPushButton(QStringLiteral("Sfoglia"), contenitore);
        sfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
        g->addWidget(sfoglia, riga++, 1);
        auto *attesa = Etichetta(contenitore, -1, QStringLiteral("Attendere prego, caricamento programma in corso..."));
        attesa->setObjectName(QStringLiteral("lblAttesa"));
        attesa->hide();
        g->addWidget(attesa, riga++, 0, 1, 4);
    }
    for (auto it = disposizioni.cbegin(); it != disposizioni.cend(); ++it)
        it.value()->setRowStretch(righe.value(it.key()), 1);

    // Totals under the grids of cards 4, 5 and 6.
    const struct
    {
        int scheda;
        const char *testo;
        int indice;
    } totali[] = {{4, "Imponibile da fatturare", 53},
                  {4, "I.V.A.", 63},
                  {4, "Totale da fatturare", 65},
                  {5, "TOTALE", 57},
                  {6, "TOTALE", 60}};
    for (const auto &t : totali) {
        QGridLayout *g = griglie.value(t.scheda);
        const int riga = g->rowCount();
        g->addWidget(Etichetta(corInput[t.scheda], -1, QString::fromLatin1(t.testo)), riga, 0, Qt::AlignRight);
        QLabel *importo = Etichetta(corInput[t.scheda], t.indice, QStringLiteral("Euro 0,00"));
        importo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(importo, riga, 1);
    }
    // Room under the grids with inner cards for the frame's button strip.
    for (int n : {1, 2, 3, 4, 7})
        griglie.value(n)->setRowMinimumHeight(griglie.value(n)->rowCount(), Twip::Pixel(this, 0, 600).height());

    // Named controls.
    auto casella = [this](const char *nome) {
        return qobject_cast<QCheckBox *>(m_controlli.value(QLatin1String(nome)));
    };
    chkNo = casella("chkNo");
    chkPA = casella("chkPA");
    chkPrivati3 = casella("chkPrivati3");
    chkPrivati4 = casella("chkPrivati4");
    chkAnticipata = casella("chkAnticipata");
    chkPosticipata = casella("chkPosticipata");
    chkSingoloMese = casella("chkSingoloMese");
    chkImpManuale = casella("chkImpManuale");
    chkImpAutomatico = casella("chkImpAutomatico");
    chkBlocca = casella("chkBlocca");
    chkNominativi = casella("chkNominativi");
    optCodice = qobject_cast<QRadioButton *>(m_controlli.value(QStringLiteral("optCodice")));
    optRagioneSociale = qobject_cast<QRadioButton *>(m_controlli.value(QStringLiteral("optRagioneSociale")));
    optCodice->setChecked(true);
    etcLabel[94]->hide();
    etcLabel[86]->hide();
    for (int i : {93, 100, 116, 120, 49, 81, 75, 76})
        etcLabel[size_t(i)]->hide();

    // The boxes' rules.
    for (QCheckBox *c : {chkNo, chkPA, chkPrivati3, chkPrivati4, chkAnticipata, chkPosticipata, chkSingoloMese})
        connect(c, &QCheckBox::toggled, this, [this, c] { CasellaGruppo(c); });
    for (QCheckBox *c : {chkImpManuale, chkImpAutomatico})
        connect(c, &QCheckBox::toggled, this, [this, c] { CasellaImporti(c); });
    connect(chkBlocca, &QCheckBox::toggled, this, &frmRubrica::chkBlocca_Click);
    connect(chkNominativi, &QCheckBox::toggled, this, &frmRubrica::chkNominativi_Click);
    for (QRadioButton *o : {optCodice, optRagioneSociale})
        connect(o, &QRadioButton::toggled, this, [this, o](bool scelta) {
            if (scelta)
                OrdineStampa(o);
        });
    chkBlocca_Click();
    chkNominativi_Click();
    AbilitaDatiFatturaElettronica();

    // The fields' own events.
    auto testo = [this](const char *nome) { return qobject_cast<QLineEdit *>(m_controlli.value(QLatin1String(nome))); };
    connect(testo("txtPartitaIva"), &QLineEdit::textChanged, this, &frmRubrica::ImpostaTipoPartitaIva);
    connect(testo("txtEstero"), &QLineEdit::textChanged, this, &frmRubrica::txtEstero_Change);
    connect(testo("txtTipoRA"), &QLineEdit::textChanged, this, &frmRubrica::txtTipoRA_Change);
    connect(testo("txtProgramma"), &QLineEdit::textChanged, this, [this] {
        AggiornaIstruzioniMesi();
        AggiornaImportoAnnuo();
    });
    for (int mese = 0; mese < 12; ++mese)
        connect(qobject_cast<QLineEdit *>(m_datiControlli.value(quint8(44 + mese))), &QLineEdit::textChanged, this,
                [this, mese] { txtMese_Change(mese); });
    testo("txtComune")->installEventFilter(this);
    testo("txtNomeFile")->installEventFilter(this);

    // Leaving a checked field runs its check.
    for (quint8 n : {0, 4, 5, 7, 8, 24, 27, 33, 35, 68, 74, 78, 87, 88, 89, 90})
        connect(qobject_cast<QLineEdit *>(m_datiControlli.value(n)), &QLineEdit::editingFinished, this,
                [this, n] { Lasciato(n); });
    // The charge's description is a text box of several lines: its check runs when it loses the focus.
    m_datiControlli.value(61)->installEventFilter(this);
}

std::shared_ptr<tqGestioneTabelle::Connessione> frmRubrica::Connessione() const
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

ArchivioRubrica frmRubrica::Archivio() const
{
    return ArchivioRubrica(Connessione());
}

void frmRubrica::Segnala(const std::exception &e)
{
    FinestraRecord::Segnala(e, this);
}

// ---- Frame events ------------------------------------------------------------------

void frmRubrica::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = FinestraRecord::DatabaseAzienda();
    nInput = NumeroDati;
    m_campoRicercaAttivo = false;
}

void frmRubrica::InizializzaInput(DatiScheda &aDati)
{
    // Binding and settings.
    for (const DefinizioneCampo &c : Campi) {
        cDato &d = aDati[c.n];
        d.ControlloAssociato(m_datiControlli.value(c.n));
        if (c.etichetta)
            d.Etichetta(QString::fromUtf8(c.etichetta));
        if (c.tipo != Tipo::Testo && c.tipo != Tipo::Memo)
            continue;
        d.TipoInput(c.tipoInput);
        if (c.lunghezza > 0)
            d.LunghezzaMassima(c.lunghezza);
        if (c.tipoInput == cDato::InputDecimale)
            d.Decimali(2);
        if (c.minimo != Nessuno)
            d.ValoreMinimo(c.minimo);
        if (c.massimo == AnnoProssimo)
            d.ValoreMassimo(Orologio::Oggi().year() + 1);
        else if (c.massimo != Nessuno)
            d.ValoreMassimo(c.massimo);
        d.Obbligatorio(c.impostazioni & Obbligatorio);
        d.Maiuscolo(c.impostazioni & Maiuscolo);
        d.SenzaSpazi(c.impostazioni & SenzaSpazi);
        if (c.impostazioni & SenzaOpzioneData)
            d.OpzioneData(0);
    }

    // Lookups of the main window and the checks.
    for (const DefinizioneRicerca &r : Ricerche) {
        const QString elenco = QString::fromLatin1(r.elenco);
        QPointer<QWidget> codice(m_datiControlli.value(r.n));
        QPointer<QLabel> descrizione(etcLabel[size_t(r.etichetta)]);
        aDati[r.n].LegaElencoF4([elenco, codice, descrizione](QWidget *, QWidget *) {
            if (frmMain *principale = frmMain::Istanza())
                principale->EseguiElenco(elenco, codice.data(), descrizione.data());
        });
    }
    const QString db = mDittaInLinea::ConnessioneAzienda;
    const QString tabelle = MainModulo::ConnessioneTabelle;
    const QString descrizione = QStringLiteral("Descrizione");
    aDati[0].Direttiva(
        DirettiveCampo::CodiceEsistente(db, QStringLiteral("SELECT ID FROM Rubrica WHERE Codice=@VALORE")));
    aDati[7].Direttiva(DirettiveCampo::VerificaCodice(
        tabelle, QStringLiteral("SELECT Descrizione FROM StatiEsteri WHERE Sigla='@VALORE'"), etcLabel[93],
        descrizione));
    aDati[24].Direttiva(DirettiveCampo::DecodificaCodice(
        tabelle, QStringLiteral("SELECT Descrizione FROM Nazioni WHERE Sigla='@VALORE'"), etcLabel[100], descrizione));
    aDati[35].Direttiva(DirettiveCampo::VerificaCodice(
        db, QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma='@VALORE'"), etcLabel[49],
        descrizione));
    aDati[78].Direttiva(DirettiveCampo::VerificaCodice(
        db, QStringLiteral("SELECT Descrizione FROM SigleIva WHERE Trim(Codice)='@VALORE'"), etcLabel[120],
        descrizione));
    aDati[89].Direttiva(DirettiveCampo::VerificaCodice(
        tabelle, QStringLiteral("SELECT Descrizione FROM CausalePagamento WHERE Sigla='@VALORE'"), etcLabel[116],
        descrizione));
    aDati[87].Direttiva(DirettiveCampo::VerificaRubrica(db, etcLabel[75]));
    aDati[88].Direttiva(DirettiveCampo::VerificaRubrica(db, etcLabel[76]));

    // The inner grids: no cell is typed in place; rows change through the inner cards.
    for (int n = 1; n <= 7; ++n)
        m_griglie[size_t(n)] =
            GriglieRubrica::Prepara(*grdInput[size_t(n)], static_cast<GriglieRubrica::Griglia>(n), this);
    // The documents grid: the row chosen shows in yellow while its document is open.
    connect(grdInput[5]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &attuale) {
                if (m_evidenziaInCorso || !attuale.isValid())
                    return;
                m_evidenziaInCorso = true;
                GriglieRubrica::EvidenziaFatturaAperta(*grdInput[5], attuale.row() + 1);
                m_evidenziaInCorso = false;
            });

    // Code lists.
    const struct
    {
        const char *controllo;
        const VoceCodice *voci;
        size_t conteggio;
    } elenchi[] = {{"cmbTipoSede", TipiSede, std::size(TipiSede)},
                   {"cmbTipoMansione", TipiMansione, std::size(TipiMansione)}};
    for (const auto &e : elenchi) {
        auto *combo = qobject_cast<QComboBox *>(m_controlli.value(QLatin1String(e.controllo)));
        combo->clear();
        for (size_t i = 0; i < e.conteggio; ++i)
            combo->addItem(QString::fromUtf8(e.voci[i].testo), e.voci[i].codice);
        combo->setCurrentIndex(-1);
    }

    // The charge's information labels on white.
    for (int i : {88, 90, 84, 97}) {
        QPalette p = etcLabel[size_t(i)]->palette();
        p.setColor(QPalette::Window, Qt::white);
        etcLabel[size_t(i)]->setPalette(p);
        etcLabel[size_t(i)]->setAutoFillBackground(true);
    }

    // The attachments' root of the company in line (a folder that cannot be made is not told).
    const QString allegati = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("Allegati/");
    tg::Percorso(tg::PercorsoAllegati, allegati);
    QDir().mkpath(allegati);

    m_aliquotaCassa1 = mDittaInLinea::DatiAzienda().AliquotaCassa1;
    m_aliquotaCassa2 = mDittaInLinea::DatiAzienda().AliquotaCassa2;
}

void frmRubrica::SchedaAzzera(DatiScheda &aDati, QString &)
{
    // The next code: the highest plus one, whatever gaps lie below.
    try {
        aDati[0].Valore(QString::number(Archivio().ProssimoCodice()));
    } catch (const std::exception &e) {
        Segnala(e);
    }
    m_datiControlli.value(0)->setEnabled(true);
    ImpostaTipoPartitaIva();
    CaricaGriglie(0);
    etcLabel[94]->hide();
    etcLabel[94]->clear();
    ImpostaCasella(chkNo, true);
}

void frmRubrica::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    m_datiControlli.value(0)->setEnabled(false);
    std::optional<SchedaCliente> letto;
    try {
        letto = Archivio().Leggi(IDRecord);
    } catch (const std::exception &e) {
        Segnala(e);
        CartaVuotaEdElenco(QString());
        return;
    }
    if (!letto) {
        // Deleted by another user after the list was read: nothing of it, nothing of the one shown before.
        CartaVuotaEdElenco(MessaggioClienteInesistente);
        return;
    }
    const SchedaCliente &c = *letto;

    // The record.
    aDati[0].Valore(QString::number(c.codice));
    aDati[1].Valore(c.titoloCortesia);
    aDati[2].Valore(c.ragioneSociale);
    aDati[3].Valore(c.codiceFiscale);
    aDati[4].Valore(c.partitaIva);
    aDati[5].Valore(c.email);
    aDati[7].Valore(c.statoEstero);
    aDati[8].Valore(c.ipa);
    aDati[73].Valore(c.feDestinatario);
    aDati[74].Valore(c.fePec);
    aDati[75].Valore(c.feRiferimentoAmministrazione);
    aDati[9].Valore(QString());
    qobject_cast<QCheckBox *>(m_datiControlli.value(10))->setChecked(c.inserisciNote);
    qobject_cast<QCheckBox *>(m_datiControlli.value(11))->setChecked(c.escludiComunicazione);
    qobject_cast<QCheckBox *>(m_datiControlli.value(12))->setChecked(c.clientePrivato);
    ImpostaCasella(chkBlocca, false);
    aDati[14].Valore(QString());
    aDati[15].Valore(QString());

    // E-invoice routing; a value the card never writes shows as the default.
    switch (c.feModalita) {
    case 2:
        ImpostaCasella(chkPA, true);
        break;
    case 3:
        ImpostaCasella(chkPrivati3, true);
        break;
    case 4:
        ImpostaCasella(chkPrivati4, true);
        break;
    default:
        ImpostaCasella(chkNo, true);
        break;
    }

    // Exemption and withholding.
    aDati[78].Valore(c.codSiglaIvaEsenzione);
    aDati[79].Valore(c.descrizioneEsenzione);
    aDati[80].Valore(c.protocolloEsenzione);
    aDati[81].Valore(c.progressivoEsenzione);
    aDati[82].Valore(c.annoEsenzione);
    aDati[83].Valore(DateItaliane::FormatoData(c.dataEsenzione));
    aDati[89].Valore(c.tipoRitAcconto);
    aDati[90].Valore(TestoNumero(c.alqRitAcconto));

    // VAT-number rules and the EU warning.
    ImpostaTipoPartitaIva();
    VerificaPartitaIvaEstera();

    if (c.note)
        aDati[9].Valore(*c.note);
    if (c.sospensione) {
        // The box first: the stored date replaces the one its check proposes.
        ImpostaCasella(chkBlocca, c.sospensione->bloccaFatturazione);
        aDati[14].Valore(DateItaliane::FormatoData(c.sospensione->dataBlocco));
        aDati[15].Valore(c.sospensione->note);
    }

    CaricaGriglie(IDRecord, c.codice);
}

void frmRubrica::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    // A list that could not be read shows empty: saving would remove what it holds.
    if (m_griglieIncomplete) {
        tqSistema::Messaggio(MessaggioGriglieIncomplete, tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        return;
    }
    EsitoSalvataggioRubrica esito;
    try {
        ClienteDaSalvare cliente = DatiDaSalvare(aDati, IDRecord);
        ChiediAvviamenti(cliente);
        esito = SalvataggioRubrica(Connessione(), tg::Percorso(tg::PercorsoAllegati)).Salva(cliente);
    } catch (const std::exception &e) {
        if (FinestraRecord::CodiceDuplicato(e))
            throw; // the frame asks as the code's check does
        // Nothing was kept: the card stays as typed, to be saved again.
        const auto *errore = dynamic_cast<const Errore *>(&e);
        tqSistema::Messaggio(MessaggioSalvataggioFallito + QStringLiteral("\r\n") +
                                 (errore ? errore->Descrizione() : QString::fromUtf8(e.what())),
                             tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        return;
    }
    // What the save settled goes back to the card: the code, the stored
    // services and charges.
    if (const QString codice = QString::number(esito.codice); aDati[0].Valore().toString() != codice)
        aDati[0].Valore(codice);
    RigheSalvataggioRubrica::ScriviEsito(*grdInput[3], *grdInput[4], esito);
    RicordaRigheCaricate();
    if (IDRecord == 0) {
        m_datiControlli.value(0)->setEnabled(false);
        tg::Percorso(tg::PercorsoAllegatiRecord, GriglieRubrica::CartellaAllegatiCliente(esito.codice));
    }
    IDRecord = esito.id;
}

ClienteDaSalvare frmRubrica::DatiDaSalvare(DatiScheda &aDati, qint32 IDRecord) const
{
    namespace rs = RigheSalvataggioRubrica;
    auto testo = [&aDati](quint8 n) { return aDati[n].Valore().toString(); };
    auto giorno = [&aDati, &testo](quint8 n) {
        const QString t = testo(n).trimmed();
        if (t.isEmpty())
            return QDate();
        const QDate d = DateItaliane::LeggiData(t);
        if (!d.isValid())
            throw Errore(CodiciErrore::TipoNonCorrispondente,
                         QStringLiteral("%1: la data \"%2\" non è valida.").arg(aDati[n].Etichetta(), t));
        return d;
    };
    auto spuntata = [this](quint8 n) { return qobject_cast<QCheckBox *>(m_datiControlli.value(n))->isChecked(); };

    ClienteDaSalvare c;
    c.id = IDRecord;
    c.codice = testo(0).toLongLong();
    c.titoloCortesia = testo(1);
    c.ragioneSociale = testo(2);
    c.codiceFiscale = testo(3);
    c.partitaIva = testo(4);
    c.email = testo(5);
    c.statoEstero = testo(7);
    c.ipa = testo(8);
    c.feDestinatario = testo(73);
    c.fePec = testo(74);
    c.feRiferimentoAmministrazione = testo(75);
    // The routing boxes in this order, a later one over an earlier.
    const std::pair<QCheckBox *, int> routing[] = {{chkNo, 0}, {chkPA, 2}, {chkPrivati3, 3}, {chkPrivati4, 4}};
    for (const auto &[casella, modalita] : routing)
        if (casella->isChecked())
            c.feModalita = modalita;
    c.pubblicaAmministrazione = chkPA->isChecked();
    c.inserisciNote = spuntata(10);
    c.escludiComunicazione = spuntata(11);
    c.clientePrivato = spuntata(12);
    c.siglaIvaEsenzione = testo(78);
    c.descrizioneEsenzione = testo(79);
    c.protocolloEsenzione = testo(80);
    c.progressivoEsenzione = testo(81);
    c.annoEsenzione = testo(82);
    if (!c.pubblicaAmministrazione)
        c.dataEsenzione = giorno(83);
    c.tipoRitAcconto = testo(89);
    c.alqRitAcconto = tqGestioneStringhe::ConvertiImporto(testo(90));
    c.annotazioni = testo(9);
    c.bloccaFatturazione = chkBlocca->isChecked();
    if (c.bloccaFatturazione) {
        c.dataBlocco = giorno(14);
        c.noteBlocco = testo(15);
    }

    c.sedi = rs::Sedi(*grdInput[1]);
    c.persone = rs::Persone(*grdInput[2]);
    c.prestazioni = rs::Prestazioni(*grdInput[3]);
    c.addebiti = rs::Addebiti(*grdInput[4]);
    if (IDRecord == 0)
        c.allegati = rs::Allegati(*grdInput[7]);
    c.prestazioniCaricate = m_prestazioniCaricate;
    c.addebitiCaricati = m_addebitiCaricati;
    return c;
}

void frmRubrica::ChiediAvviamenti(ClienteDaSalvare &cliente)
{
    for (int riga : RigheSalvataggioRubrica::PrestazioniNuove(*grdInput[3])) {
        const QString prestazione = grdInput[3]->TestoCella(riga, QStringLiteral("Prestazione"));
        cliente.prestazioni[size_t(riga - 1)].avviamento =
            tqSistema::Messaggio(QStringLiteral("È stato creato un nuovo abbonamento ") + prestazione +
                                     QStringLiteral(".\r\nVuoi generare l'importo di avviamento?"),
                                 tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) == tqSistema::vbYes;
    }
}

void frmRubrica::RicordaRigheCaricate()
{
    m_prestazioniCaricate = RigheSalvataggioRubrica::IdPrestazioni(*grdInput[3]);
    m_addebitiCaricati = RigheSalvataggioRubrica::IdAddebiti(*grdInput[4]);
}

void frmRubrica::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // Every way out short of the commit keeps the customer.
    Annulla = true;
    // The list's second column, repeated in the question.
    const QString nome = FinestraRecord::TestoElenco(m_frame, 1);
    try {
        EliminazioneRubrica eliminazione(Connessione());
        const std::optional<qint64> codice = eliminazione.Codice(IDRecord);
        if (!codice) {
            // Deleted by another user since the list was read: the list is read again.
            tqSistema::Messaggio(MessaggioClienteInesistente, tqSistema::vbExclamation, windowTitle());
            QTimer::singleShot(0, this, [this] {
                if (m_frame && m_frame->Visualizza() == tqFrame::Vista::Elenco)
                    m_frame->RileggeDatabase();
            });
            return;
        }
        if (eliminazione.HaDocumentiEmessi(*codice)) {
            tqSistema::Messaggio(EliminazioneRubrica::MessaggioFatturePresenti, tqSistema::vbExclamation,
                                 windowTitle());
            return;
        }
        if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione del cliente"),
                                                  QString::number(*codice), nome, this))
            return;
        const QString cartella = GriglieRubrica::CartellaAllegatiCliente(*codice);
        tg::Percorso(tg::PercorsoAllegatiRecord, cartella);
        (void)eliminazione.Elimina(IDRecord, *codice, cartella);
    } catch (const std::exception &e) {
        Segnala(e);
        return;
    }
    // The side panel showed the customer just deleted.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlBloccaFatturazione"), QString());
    if (m_frame)
        m_frame->RisolviMacro();
    Annulla = false;
}

void frmRubrica::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    // The links that open another window on the customer: checked and prepared before the card goes.
    if (nTipo != tqFrame::Comando::Menu || !ComandiRubrica::Gestito(cComando))
        return;
    try {
        ComandiRubrica::Archivio archivio(Connessione());
        if (!ComandiRubrica::Prepara(archivio, cComando, m_frame ? m_frame->IDRecord() : 0,
                                     RegistroFinestreCaricate::Conteggio(), windowTitle()))
            AnnullaComando = true;
    } catch (const std::exception &e) {
        Segnala(e);
        AnnullaComando = true;
    }
}

void frmRubrica::SchedaVisualizza(DatiScheda &, qint32, quint8)
{
    CollegaElenco();
    AggiornaPannelloCliente();
}

// ---- Validation -----------------------------------------------------------------------

void frmRubrica::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    namespace vr = ValidazioneRubrica;
    try {
        vr::Regole regole(Connessione());
        if (nControllo == 61) {
            CompletaAddebito(aDati);
            return;
        }
        vr::Esito esito;
        if (nControllo == 68)
            esito = regole.VerificaNomeAllegato(aDati[0].Valore().toString(), aDati[68].Valore().toString(),
                                                cEstensioneFile, lNuovaRigaScheda, AzioniValidazione());
        else
            esito = regole.Valida(StatoValidazione(aDati), nControllo, AzioniValidazione());
        if (esito.annulla)
            Annulla = true;
    } catch (const std::exception &e) {
        // A lookup that could not be read lets nothing through.
        Segnala(e);
        Annulla = true;
    }
}

ValidazioneRubrica::StatoScheda frmRubrica::StatoValidazione(DatiScheda &aDati) const
{
    ValidazioneRubrica::StatoScheda s;
    auto valore = [&aDati](int n) { return aDati[n].Valore().toString(); };
    auto abilitato = [this](int n) { return m_datiControlli.value(quint8(n))->isEnabledTo(this); };
    s.titolo = windowTitle();
    s.idRecord = m_frame->IDRecord();
    s.nuovoCliente = abilitato(0);
    s.codiceFiscale = valore(3);
    s.partitaIva = valore(4);
    s.email = valore(5);
    s.statoEstero = valore(7);
    s.ipa = valore(8);
    s.emailResponsabile = valore(33);
    s.destinatario = valore(73);
    s.pec = valore(74);
    s.riferimentoAmministrazione = valore(75);
    s.siglaIntento = valore(78);
    s.annoIntento = valore(82);
    s.aliquotaRitenuta = valore(90);
    s.etichettaCodiceFiscale = aDati[3].Etichetta();
    s.etichettaStatoEstero = aDati[7].Etichetta();
    s.etichettaIpa = aDati[8].Etichetta();
    s.etichettaDestinatario = aDati[73].Etichetta();
    s.etichettaPec = aDati[74].Etichetta();
    s.mailAbilitata = abilitato(5);
    s.emailResponsabileAbilitata = abilitato(33);
    s.pecAbilitata = abilitato(74);
    s.siglaIntentoAbilitata = abilitato(78);
    s.pa = chkPA->isChecked();
    s.privati3 = chkPrivati3->isChecked();
    s.privati4 = chkPrivati4->isChecked();
    s.privato = qobject_cast<QCheckBox *>(m_datiControlli.value(12))->isChecked();
    const GrigliaRighe &sedi = *grdInput[1];
    for (int r = 1; r <= sedi.Righe(); ++r) {
        auto cella = [&sedi, r](const char *chiave) { return sedi.TestoCella(r, QLatin1String(chiave)); };
        s.sedi.push_back({cella("Indirizzo"), cella("CAP"), cella("Comune"), cella("Provincia"), cella("Nazione")});
    }
    const GrigliaRighe &persone = *grdInput[2];
    for (int r = 1; r <= persone.Righe(); ++r)
        s.codiciFiscaliResponsabili << persone.TestoCella(r, QStringLiteral("CodiceFiscale"));
    return s;
}

ValidazioneRubrica::AzioniScheda frmRubrica::AzioniValidazione()
{
    ValidazioneRubrica::AzioniScheda a;
    a.mostraPagina = [this](quint8 pagina) { m_frame->SchedaInput(pagina); };
    a.fuoco = [this](const QString &nome) {
        QWidget *c = m_controlli.value(nome);
        if (c && c->isEnabled())
            c->setFocus(Qt::OtherFocusReason);
    };
    return a;
}

void frmRubrica::CompletaAddebito(DatiScheda &aDati)
{
    ValidazioneRubrica::RigaAddebito riga;
    riga.nuovaRiga = lNuovaRigaScheda;
    riga.siglaPrestazione = cSiglaPrestazioneRiga;
    riga.siglaIva = cSiglaIvaRiga;
    riga.contoRicavo = cContoRicavoRiga;
    riga.tipoAddebito = nTipoAddebitoRiga;
    riga.richiestaQuantita = lRichiestaQuantita;
    const ValidazioneRubrica::CompletamentoAddebito c =
        ValidazioneRubrica::Regole(Connessione())
            .CompletaAddebito(riga, aDati[61].Valore().toString(), aDati[78].Valore().toString());
    cSiglaPrestazioneRiga = c.riga.siglaPrestazione;
    cSiglaIvaRiga = c.riga.siglaIva;
    cContoRicavoRiga = c.riga.contoRicavo;
    nTipoAddebitoRiga = c.riga.tipoAddebito;
    if (c.daPrestazione) {
        // The service's text replaces its code, with its amounts.
        aDati[61].Valore(c.descrizione);
        MostraQuantita(c.riga.richiestaQuantita);
        lRichiestaQuantita = c.riga.richiestaQuantita;
        aDati[62].Valore(GriglieRubrica::TestoNumero(c.quantita));
        aDati[63].Valore(GriglieRubrica::TestoNumero(c.importoUnitario));
        aDati[64].Valore(GriglieRubrica::TestoNumero(c.importo));
        if (!c.riga.richiestaQuantita)
            m_datiControlli.value(64)->setEnabled(true);
        etcLabel[84]->setText(c.etichettaTipoAddebito);
    }
    // Whatever the text, it is no longer a choice of the services' lookup.
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), false);
    etcLabel[88]->setText(c.etichettaIva);
    etcLabel[90]->setText(c.etichettaConto);
}

void frmRubrica::MostraQuantita(bool lVisible)
{
    for (quint8 n : {62, 63}) {
        QWidget *campo = m_datiControlli.value(n);
        campo->setVisible(lVisible);
        // Its caption stands before it on its row.
        auto *g = qobject_cast<QGridLayout *>(campo->parentWidget()->layout());
        int riga = 0, colonna = 0, righe = 0, colonne = 0;
        g->getItemPosition(g->indexOf(campo), &riga, &colonna, &righe, &colonne);
        if (QLayoutItem *didascalia = colonna > 0 ? g->itemAtPosition(riga, colonna - 1) : nullptr)
            if (didascalia->widget())
                didascalia->widget()->setVisible(lVisible);
    }
}

// ---- Inner cards ----------------------------------------------------------------------
// Adding, changing and removing the rows of the inner lists comes with their own
// cards; until then each says so and changes nothing.

void frmRubrica::SchedaInternaVisualizza(DatiScheda &, quint8, qint32, bool &Annulla)
{
    MainModulo::MessaggioNonDisponibile(windowTitle());
    Annulla = true;
}

void frmRubrica::SchedaInternaConferma(DatiScheda &, quint8, qint32, bool &Annulla)
{
    MainModulo::MessaggioNonDisponibile(windowTitle());
    Annulla = false;
}

void frmRubrica::SchedaInternaElimina(DatiScheda &, quint8, bool &Annulla)
{
    MainModulo::MessaggioNonDisponibile(windowTitle());
    Annulla = true;
}

void frmRubrica::Stampa(quint8)
{
    // Opened as a lookup over another window, the card does not print.
    if (!ContestoStampa::StampaConsentita())
        return;
    SceltaElencoNominativi scelta;
    scelta.ordine = optCodice->isChecked()           ? SceltaElencoNominativi::Ordine::Codice
                    : optRagioneSociale->isChecked() ? SceltaElencoNominativi::Ordine::RagioneSociale
                                                     : SceltaElencoNominativi::Ordine::Nessuno;
    scelta.intervallo = chkNominativi->isChecked();
    scelta.dal = m_datiControlli.value(87)->property("text").toString().trimmed();
    scelta.al = m_datiControlli.value(88)->property("text").toString().trimmed();
    StampaElencoNominativi(this, scelta);
}

void frmRubrica::SelezioneValidate(qint32 IDRecord, bool &Annulla, qint32 Operazione)
{
    if (Operazione != tqFrame::Selezione::Apri || IDRecord <= 0)
        return;
    // A customer deleted by another user since the list was read is not opened.
    try {
        if (Archivio().Leggi(IDRecord))
            return;
    } catch (const std::exception &e) {
        Segnala(e);
        Annulla = true;
        return;
    }
    Annulla = true;
    tqSistema::Messaggio(MessaggioClienteInesistente, tqSistema::vbExclamation, windowTitle());
    QTimer::singleShot(0, this, [this] {
        if (m_frame && m_frame->Visualizza() == tqFrame::Vista::Elenco)
            m_frame->RileggeDatabase();
    });
}

void frmRubrica::CampoRicercaFocus()
{
    m_campoRicercaAttivo = true;
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlBloccaFatturazione"), QString());
    if (m_frame)
        m_frame->RisolviMacro();
}

void frmRubrica::CampoRicercaLostFocus()
{
    m_campoRicercaAttivo = false;
    AggiornaPannelloCliente();
}

void frmRubrica::CartaVuotaEdElenco(const QString &messaggio)
{
    DatiScheda &aDati = m_frame->aDatis();
    for (const DefinizioneCampo &c : Campi)
        if (c.tipo == Tipo::Testo || c.tipo == Tipo::Memo)
            aDati[c.n].Valore(QString());
    for (quint8 n : {10, 11, 12})
        qobject_cast<QCheckBox *>(m_datiControlli.value(n))->setChecked(false);
    ImpostaCasella(chkBlocca, false);
    ImpostaCasella(chkNo, true);
    etcLabel[94]->hide();
    etcLabel[94]->clear();
    CaricaGriglie(0);
    if (!messaggio.isEmpty())
        tqSistema::Messaggio(messaggio, tqSistema::vbExclamation, windowTitle());
    // Back to the list, read again, once the frame has ended the loading.
    QTimer::singleShot(0, this, [this] {
        if (!m_frame || m_frame->Visualizza() != tqFrame::Vista::SchedaInput)
            return;
        m_frame->Visualizza(tqFrame::Vista::Elenco);
        m_frame->RileggeDatabase();
    });
}

// ---- Option boxes -------------------------------------------------------------------

void frmRubrica::ImpostaCasella(QCheckBox *casella, bool spuntata)
{
    if (casella->isChecked() != spuntata) {
        casella->setChecked(spuntata);
        return;
    }
    // Already so: its rules run all the same, as setting it does.
    if (casella == chkBlocca)
        chkBlocca_Click();
    else if (casella == chkImpManuale || casella == chkImpAutomatico)
        CasellaImporti(casella);
    else
        CasellaGruppo(casella);
}

void frmRubrica::CasellaGruppo(QCheckBox *casella)
{
    const bool routing = casella == chkNo || casella == chkPA || casella == chkPrivati3 || casella == chkPrivati4;
    const QList<QCheckBox *> gruppo = routing ? QList<QCheckBox *>{chkNo, chkPA, chkPrivati3, chkPrivati4}
                                              : QList<QCheckBox *>{chkAnticipata, chkPosticipata, chkSingoloMese};
    bool &inCorso = routing ? m_inRouting : m_inCanone;
    if (!inCorso) {
        inCorso = true;
        if (casella->isChecked())
            for (QCheckBox *altra : gruppo)
                if (altra != casella)
                    altra->setChecked(false);
        if (std::none_of(gruppo.cbegin(), gruppo.cend(), [](QCheckBox *c) { return c->isChecked(); }))
            casella->setChecked(true);
        inCorso = false;
    }
    if (routing)
        AbilitaDatiFatturaElettronica();
}

void frmRubrica::CasellaImporti(QCheckBox *casella)
{
    if (!m_inImporti) {
        m_inImporti = true;
        QCheckBox *opposta = casella == chkImpManuale ? chkImpAutomatico : chkImpManuale;
        opposta->setChecked(!casella->isChecked());
        m_inImporti = false;
    }
    if (casella == chkImpManuale) {
        AggiornaIstruzioniMesi();
        AggiornaImportoAnnuo();
    }
}

void frmRubrica::chkBlocca_Click()
{
    const bool spuntata = chkBlocca->isChecked();
    QWidget *campoData = m_datiControlli.value(14);
    campoData->setEnabled(spuntata);
    m_datiControlli.value(15)->setEnabled(spuntata);
    if (spuntata && campoData->isVisible()) {
        qobject_cast<QLineEdit *>(campoData)->setText(DateItaliane::FormatoData(Orologio::Oggi()));
        campoData->setFocus(Qt::OtherFocusReason);
    }
}

void frmRubrica::chkNominativi_Click()
{
    const bool spuntata = chkNominativi->isChecked();
    m_datiControlli.value(87)->setEnabled(spuntata);
    m_datiControlli.value(88)->setEnabled(spuntata);
    if (spuntata)
        m_datiControlli.value(87)->setFocus(Qt::OtherFocusReason);
}

void frmRubrica::OrdineStampa(QRadioButton *opzione)
{
    qobject_cast<QLineEdit *>(m_datiControlli.value(87))->clear();
    qobject_cast<QLineEdit *>(m_datiControlli.value(88))->clear();
    if (!opzione->isChecked() || !m_frame || m_frame->aDatis().Conteggio() < NumeroDati)
        return;
    const bool codice = opzione == optCodice;
    for (int n : {87, 88}) {
        cDato &d = m_frame->aDati(n);
        d.TipoInput(codice ? cDato::InputCifre : cDato::InputTesto);
        d.LunghezzaMassima(codice ? 9 : 60);
    }
}

void frmRubrica::AbilitaDatiFatturaElettronica()
{
    auto etichette = [this](std::initializer_list<int> indici, bool abilitate) {
        for (int i : indici)
            etcLabel[size_t(i)]->setEnabled(abilitate);
    };
    auto campi = [this](std::initializer_list<int> dati, bool abilitati) {
        for (int n : dati)
            m_datiControlli.value(quint8(n))->setEnabled(abilitati);
    };
    const std::initializer_list<int> intento = {79, 78, 82, 80, 81, 83};

    etichette({101, 102, 103, 104}, false);
    etichette({108, 109, 110, 111, 112, 113}, true);
    campi({73, 74, 8, 75}, false);
    campi(intento, true);
    if (chkNo->isChecked())
        etichette({101, 102}, true);
    if (chkPrivati3->isChecked()) {
        etichette({101, 102}, true);
        campi({73}, true);
    }
    if (chkPrivati4->isChecked()) {
        etichette({101, 102}, true);
        campi({74}, true);
    }
    if (chkPA->isChecked()) {
        etichette({103, 104}, true);
        etichette({108, 109, 110, 111, 112, 113}, false);
        campi({8, 75}, true);
        campi(intento, false);
        etcLabel[120]->hide();
    }
}

// ---- VAT number, tax code, foreign state ------------------------------------------

void frmRubrica::ImpostaTipoPartitaIva()
{
    const QString partitaIva = qobject_cast<QLineEdit *>(m_datiControlli.value(4))->text();
    const bool estero = !qobject_cast<QLineEdit *>(m_datiControlli.value(7))->text().isEmpty();
    m_partitaIvaUE = PrefissiUE().contains(partitaIva.left(2).trimmed());
    if (!m_frame || m_frame->aDatis().Conteggio() < NumeroDati)
        return;
    cDato &iva = m_frame->aDati(4);
    if (m_partitaIvaUE || estero) {
        iva.TipoInput(cDato::InputCodice);
        iva.Maiuscolo(true);
        iva.LunghezzaMassima(14);
    } else {
        iva.TipoInput(cDato::InputPartitaIva);
    }
    // A foreign customer's tax code is not an Italian one: typed freely.
    m_frame->aDati(3).TipoInput(estero ? cDato::InputTesto : cDato::InputCodiceFiscale);
}

void frmRubrica::VerificaPartitaIvaEstera()
{
    QLabel *avviso = etcLabel[94];
    avviso->hide();
    avviso->clear();
    const QString partitaIva = qobject_cast<QLineEdit *>(m_datiControlli.value(4))->text();
    if (partitaIva.isEmpty() || !m_partitaIvaUE)
        return;
    avviso->setText(tqGestioneStringhe::VerificaPartitaIvaUE(partitaIva.left(2), partitaIva.mid(2), true));
    avviso->setVisible(!avviso->text().isEmpty());
}

void frmRubrica::txtEstero_Change()
{
    ImpostaTipoPartitaIva();
    etcLabel[86]->setVisible(!qobject_cast<QLineEdit *>(m_datiControlli.value(7))->text().isEmpty());
    VerificaPartitaIvaEstera();
}

void frmRubrica::txtPartitaIva_Validate(bool &Cancel)
{
    m_frame->DatiValidate(Cancel, 4);
    // The EU check only informs.
    VerificaPartitaIvaEstera();
}

void frmRubrica::txtCodFiscale_Validate(bool &)
{
    auto testo = [this](int n) { return qobject_cast<QLineEdit *>(m_datiControlli.value(quint8(n))); };
    const QString codice = testo(27)->text();
    if (codice.isEmpty())
        return;
    const QStringList parti =
        tqGestioneStringheProgrammi::DecodificaCodiceFiscale(MainModulo::ConnessioneTabelle, codice)
            .split(QLatin1Char(';'));
    // Birth date, sex, birthplace, province: only into fields still empty.
    const int campi[] = {28, 29, 30, 31};
    for (int i = 0; i < 4 && i < parti.size(); ++i)
        if (testo(campi[i])->text().isEmpty())
            testo(campi[i])->setText(parti.at(i));
    // The person is the customer himself: his name split at the first blank.
    if (codice != testo(3)->text())
        return;
    const QString nome = testo(2)->text();
    const qsizetype spazio = nome.indexOf(QLatin1Char(' '));
    if (spazio < 1)
        return;
    if (testo(25)->text().isEmpty())
        testo(25)->setText(nome.left(spazio));
    if (testo(26)->text().isEmpty())
        testo(26)->setText(nome.mid(spazio + 1));
}

// ---- Other fields -------------------------------------------------------------------

void frmRubrica::txtTipoRA_Change()
{
    const bool causale = !qobject_cast<QLineEdit *>(m_datiControlli.value(89))->text().isEmpty();
    QWidget *aliquota = m_datiControlli.value(90);
    aliquota->setEnabled(causale);
    if (!causale)
        qobject_cast<QLineEdit *>(aliquota)->setText(QStringLiteral("0"));
}

void frmRubrica::txtMese_Change(int mese)
{
    auto *casella = qobject_cast<QLineEdit *>(m_datiControlli.value(quint8(44 + mese)));
    const QString testo = casella->text();
    if (testo.isEmpty() || testo == QLatin1String("-")) {
        // Raises the change again, which does the rest.
        casella->setText(QStringLiteral("0"));
        return;
    }
    const std::optional<Currency> valore = Currency::daTesto(testo);
    const bool grassetto = valore && *valore != Currency();
    for (QWidget *w : {static_cast<QWidget *>(casella), static_cast<QWidget *>(etcLabel[size_t(28 + mese)])}) {
        QFont f = w->font();
        f.setBold(grassetto);
        w->setFont(f);
    }
    AggiornaImportoAnnuo();
}

void frmRubrica::Lasciato(quint8 nDato)
{
    if (m_inValidazione || !m_frame || !m_frame->Inizializzato())
        return;
    m_inValidazione = true;
    bool cancel = false;
    if (nDato == 4)
        txtPartitaIva_Validate(cancel);
    else if (nDato == 27)
        txtCodFiscale_Validate(cancel);
    else
        ValidaCampo(nDato, cancel);
    m_inValidazione = false;
}

void frmRubrica::ValidaCampo(quint8 nDato, bool &Cancel)
{
    QWidget *campo = m_datiControlli.value(nDato);
    if (!m_frame || !campo || !campo->isVisible() || !campo->isEnabled())
        return;
    m_frame->DatiValidate(Cancel, nDato);
}

bool frmRubrica::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const QString testo = static_cast<QKeyEvent *>(evento)->text();
        if (oggetto == m_controlli.value(QStringLiteral("txtComune")) && testo == QLatin1String("\""))
            return true;
        if (oggetto == m_controlli.value(QStringLiteral("txtNomeFile")) && testo.size() == 1 &&
            QStringLiteral("\"*/:<>?\\|").contains(testo))
            return true;
    } else if (evento->type() == QEvent::FocusIn && oggetto == m_dbgElenco) {
        AggiornaPannelloCliente();
    } else if (evento->type() == QEvent::FocusOut && oggetto == m_datiControlli.value(61)) {
        Lasciato(61);
    }
    return QWidget::eventFilter(oggetto, evento);
}

// ---- List, panel and inner grids ---------------------------------------------------

void frmRubrica::CollegaElenco()
{
    QItemSelectionModel *selezione = m_dbgElenco->selectionModel();
    if (!selezione || selezione == m_selezioneElenco)
        return;
    m_selezioneElenco = selezione;
    connect(selezione, &QItemSelectionModel::currentRowChanged, this, &frmRubrica::AggiornaPannelloCliente);
}

void frmRubrica::AggiornaPannelloCliente()
{
    // While a search is typed the list moves without the panel following it.
    if (m_campoRicercaAttivo || !m_frame)
        return;
    try {
        if (PannelloCliente::AggiornaPannelloCliente(Connessione(), m_frame->IDRecord(), m_campoRicercaAttivo))
            m_frame->RisolviMacro();
    } catch (const std::exception &e) {
        Segnala(e);
    }
    emit PannelloDaAggiornare(m_frame->IDRecord());
}

void frmRubrica::CaricaGriglie(qint32 IDRecord, qint64 codice)
{
    // Nothing of the customer shown before stays in the lists.
    for (int n = 1; n <= 7; ++n) {
        grdInput[size_t(n)]->Righe(0);
        m_rigaGriglia[size_t(n)] = 0;
    }
    m_griglieIncomplete = false;
    if (IDRecord > 0) {
        namespace gr = GriglieRubrica;
        // The lists that could not be read, by the caption of their card.
        QStringList nonLetti;
        const auto esito = [&nonLetti](bool letta, const char *scheda) {
            if (!letta)
                nonLetti << QString::fromUtf8(scheda);
        };
        bool lette = true;
        try {
            const auto c = Connessione();
            esito(gr::CaricaSedi(*grdInput[1], c, IDRecord), "Sedi");
            esito(gr::CaricaResponsabili(*grdInput[2], c, IDRecord), "Responsabili");
            esito(gr::CaricaPrestazioni(*grdInput[3], c, codice), "Prestazioni Periodiche");
            esito(gr::CaricaAddebiti(*grdInput[4], c, codice, gr::CasseAziendaInLinea()), "Addebiti da fatturare");
            esito(gr::CaricaFatture(*grdInput[5], c, codice), "Fatture emesse - Incassi");
            esito(gr::CaricaIncassi(*grdInput[6], c, codice), "Incassi");
            esito(gr::CaricaAllegati(*grdInput[7], c, codice), "Documenti Allegati");
            tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAllegatiRecord, gr::CartellaAllegatiCliente(codice));
        } catch (const std::exception &e) {
            Segnala(e);
            lette = false;
        }
        // A list that could not be read is empty on screen: the card must not be saved over it.
        m_griglieIncomplete = !lette || !nonLetti.isEmpty();
        if (!nonLetti.isEmpty())
            tqSistema::Messaggio(MessaggioElenchiNonLetti.arg(nonLetti.join(QStringLiteral(", "))),
                                 tqSistema::vbExclamation, windowTitle());
    }
    for (int n = 1; n <= 7; ++n)
        m_rigaGriglia[size_t(n)] =
            GriglieRubrica::AdattaGriglia(*grdInput[size_t(n)], static_cast<GriglieRubrica::Griglia>(n));
    PannelloCliente::CalcolaTotaliAddebiti(*grdInput[4], etcLabel[53], etcLabel[63], etcLabel[65]);
    PannelloCliente::CalcolaTotaleFatture(*grdInput[5], etcLabel[57], etcLabel[58]);
    PannelloCliente::CalcolaTotaleIncassi(*grdInput[6], etcLabel[60], etcLabel[59]);
    GriglieRubrica::EvidenziaFatturaAperta(*grdInput[5], grdInput[5]->Righe());
    RicordaRigheCaricate();
}

Currency frmRubrica::ImportoPrestazioneScritta() const
{
    // A service that cannot be read counts as one without amount: the hint and the annual amount only inform.
    try {
        return ArchivioGriglieRubrica(Connessione())
            .ImportoPrestazione(qobject_cast<QLineEdit *>(m_datiControlli.value(35))->text());
    } catch (const std::exception &) {
        return Currency();
    }
}

void frmRubrica::AggiornaIstruzioniMesi()
{
    etcLabel[83]->setText(
        GriglieRubrica::AggiornaIstruzioniMesi(chkImpManuale->isChecked(), ImportoPrestazioneScritta()));
}

void frmRubrica::AggiornaImportoAnnuo()
{
    std::array<Currency, 12> mesi{};
    for (int m = 0; m < 12; ++m)
        mesi[size_t(m)] = Currency::daTesto(qobject_cast<QLineEdit *>(m_datiControlli.value(quint8(44 + m)))->text())
                              .value_or(Currency());
    etcLabel[98]->setText(
        GriglieRubrica::AggiornaImportoAnnuo(chkImpManuale->isChecked(), mesi, ImportoPrestazioneScritta()));
}
