/*
 * Runs the customer directory window: the list, an input card of several pages with inner cards,
 * and a printed list. A field table builds the controls and sets up the frame's descriptors; the
 * frame then calls the window to clear, load, check, save and delete. The detail rows live in
 * m_liste, and the grids are redrawn from it. Inner cards copy values between controls and rows,
 * and the save hands the rows to the store, but a stored customer's attachments are written or
 * deleted at once. The controls must be built before CreaFrame.
 */
#include "customers/frmRubrica.h"

#include "common/CauseErrori.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/ArchivioAllegati.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/ComandiRubrica.h"
#include "customers/EliminazioneRubrica.h"
#include "customers/GriglieRubrica.h"
#include "customers/PannelloCliente.h"
#include "customers/RigheRubrica.h"
#include "customers/SalvataggioRubrica.h"
#include "customers/SchedaAddebito.h"
#include "customers/SchedaInternaAllegato.h"
#include "customers/SchedaResponsabile.h"
#include "customers/SchedaSede.h"
#include "customers/ScritturaAddebiti.h"
#include "customers/StampaElencoNominativi.h"
#include "database/RicercheCodici.h"
#include "database/mDittaInLinea.h"
#include "framework/ContestoStampa.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/FinestraRecord.h"
#include "framework/GrigliaRighe.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "services/CampiPrestazioni.h"
#include "shell/Avvio.h"
#include "shell/Dispatcher.h"
#include "shell/ServiziShell.h"
#include "shell/frmMain.h"

#include <QApplication>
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
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QUrl>

#include <climits>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Rubrica");

constexpr int Larghezza = 12000;
constexpr int Altezza = 8400;

// Where a control stands: input cards 0 to 8, inner cards 11 to 17 (card
// plus 10), the print card 20.
enum Posto : quint8 {
    // The values are the keys of the places filled in Contenitori. Pages 1 to 7 have no entry here
    // because they hold a grid and no fields of their own; the inner card of page 4, for instance,
    // is 10 + 4 = 14.
    Scheda0 = 0,
    Scheda8 = 8,
    Interna1 = 11,
    Interna2 = 12,
    Interna3 = 13,
    Interna4 = 14,
    Interna7 = 17,
    Stampa0 = 20
};

using C = DefinizioneDato::Controllo;

// The card's descriptors (6, 56, 57, 58, 60 and 67 are bound to no control).
enum Dato : quint8 {
    // The value is both the position of the descriptor in aDati and the argument of ControlloDato,
    // so one number leads to the field in the table, in the rules, on loading and on saving.
    // Renumbering an entry moves it in all of them together.
    DatoCodice = 0,
    DatoCortesia = 1,
    DatoDenominazione = 2,
    DatoCodiceFiscale = 3,
    DatoPartitaIva = 4,
    DatoMail = 5,
    DatoEstero = 7,
    DatoIPA = 8,
    DatoAnnotazioni = 9,
    DatoNoteAutomatiche = 10,
    DatoEscludi = 11,
    DatoPrivato = 12,
    DatoBlocca = 13,
    DatoDataBlocco = 14,
    DatoNoteBlocco = 15,
    DatoIndirizzo = 16,
    DatoCap = 17,
    DatoComune = 18,
    DatoProvincia = 19,
    DatoTelefono = 20,
    DatoFax = 21,
    DatoRecapito = 22,
    DatoTipoSede = 23,
    DatoNazione = 24,
    DatoCognome = 25,
    DatoNome = 26,
    DatoCodFiscale = 27,
    DatoDataNascita = 28,
    DatoSesso = 29,
    DatoComuneNascita = 30,
    DatoProvinciaNascita = 31,
    DatoRecapiti = 32,
    DatoEmail = 33,
    DatoTipoMansione = 34,
    DatoProgramma = 35,
    DatoInizio = 36,
    DatoFine = 37,
    DatoNoteAbbonamenti = 38,
    DatoAnticipata = 39,
    DatoPosticipata = 40,
    DatoSingoloMese = 41,
    DatoImpManuale = 42,
    DatoImpAutomatico = 43,
    // The twelve months must stay consecutive and in calendar order: loops reach them as DatoGen +
    // m with m from 0 to 11, so December is 44 + 11 = 55. The captions follow the same step, from
    // etcLabel[28] to etcLabel[39].
    DatoGen = 44,
    DatoFeb = 45,
    DatoMar = 46,
    DatoApr = 47,
    DatoMag = 48,
    DatoGiu = 49,
    DatoLug = 50,
    DatoAgo = 51,
    DatoSet = 52,
    DatoOtt = 53,
    DatoNov = 54,
    DatoDic = 55,
    DatoAvviamento = 59,
    DatoFattura = 61,
    DatoQuantita = 62,
    DatoImpUnitario = 63,
    DatoImporto = 64,
    DatoPeriodoDal = 65,
    DatoPeriodoAl = 66,
    DatoNomeFile = 68,
    DatoNote = 69,
    DatoApri = 70,
    DatoNo = 71,
    DatoPA = 72,
    DatoDestinatario = 73,
    DatoPEC = 74,
    DatoRiferimentoAmministrazione = 75,
    // The digits of this entry and the next match the routing modes 3 and 4 that DatiDaSalvare
    // writes and SchedaCarica reads back.
    DatoPrivati3 = 76,
    DatoPrivati4 = 77,
    DatoSiglaIntento = 78,
    DatoIntento = 79,
    DatoProtocolloIntento = 80,
    DatoProgressivoIntento = 81,
    DatoAnnoIntento = 82,
    DatoDataIntento = 83,
    DatoOrdineCodice = 84,
    DatoOrdineRagioneSociale = 85,
    DatoNominativi = 86,
    DatoDal = 87,
    DatoAl = 88,
    DatoTipoRA = 89,
    DatoAlqRA = 90,
};

// The date fields that offer no date of their own when entered.
const Dato SenzaOpzioneData[] = {DatoAvviamento, DatoInizio, DatoFine, DatoPeriodoDal, DatoPeriodoAl};

// The card's fields: descriptors, controls, captions, input rules and the
// card each stands on (.scheda, a Posto).
const DefinizioneDato Campi[] = {
    // Card 0, "Dati anagrafici".
    {.n = DatoCodice,
     .controllo = "txtCodice",
     .etichetta = "Codice",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9,
     .obbligatorio = true,
     .controllaAllUscita = true,
     .testo = "Codice",
     .scheda = Scheda0},
    {.n = DatoCortesia,
     .controllo = "txtCortesia",
     .etichetta = "Titolo di cortesia",
     .lunghezza = 10,
     .testo = "Titolo di cortesia",
     .scheda = Scheda0},
    {.n = DatoDenominazione,
     .controllo = "txtDenominazione",
     .etichetta = "Ragione sociale",
     .lunghezza = 60,
     .obbligatorio = true,
     .testo = "Denominazione",
     .scheda = Scheda0},
    {.n = DatoCodiceFiscale,
     .controllo = "txtCodiceFiscale",
     .etichetta = "Codice fiscale",
     .tipoInput = cDato::InputCodiceFiscale,
     .testo = "Codice fiscale",
     .scheda = Scheda0},
    {.n = DatoPartitaIva,
     .controllo = "txtPartitaIva",
     .etichetta = "Partita Iva",
     .tipoInput = cDato::InputPartitaIva,
     .controllaAllUscita = true,
     .testo = "Partita Iva",
     .scheda = Scheda0},
    {.n = DatoMail,
     .controllo = "txtMail",
     .etichetta = "Indirizzo E-mail",
     .lunghezza = 100,
     .controllaAllUscita = true,
     .testo = "E-mail",
     .scheda = Scheda0},
    {.n = DatoEstero,
     .controllo = "txtEstero",
     .etichetta = "Codice Stato Estero",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 3,
     .maiuscolo = true,
     .controllaAllUscita = true,
     .testo = "Codice Stato Estero",
     .scheda = Scheda0},
    {.n = DatoAnnotazioni,
     .controllo = "txtAnnotazioni",
     .etichetta = "Annotazioni",
     .tipo = C::Memo,
     .testo = "Annotazioni",
     .scheda = Scheda0},
    {.n = DatoNoteAutomatiche,
     .controllo = "chkAnnotazioni",
     .etichetta = "Note automatiche",
     .tipo = C::Casella,
     .didascalia = "Inserisci automaticamente annotazioni nella stampa della fattura",
     .scheda = Scheda0},
    {.n = DatoEscludi,
     .controllo = "chkEscludi",
     .etichetta = "Escludi da Spesometro",
     .tipo = C::Casella,
     .didascalia =
         "Escludi il nominativo dallo Spesomentro (valido solo per esportazione dati alla Contabilità Norvel)",
     .testo = "Altre Informazioni (casi particolari)",
     .scheda = Scheda0},
    {.n = DatoBlocca,
     .controllo = "chkBlocca",
     .etichetta = "Blocca fatturazione",
     .tipo = C::Casella,
     .didascalia = "Sospendi Fatturazione",
     .scheda = Scheda0},
    {.n = DatoDataBlocco,
     .controllo = "txtDataBlocco",
     .etichetta = "Data blocco",
     .tipoInput = cDato::InputData,
     .testo = "Data Sospensione",
     .scheda = Scheda0},
    {.n = DatoNoteBlocco,
     .controllo = "txtNoteBlocco",
     .etichetta = "Annotazioni",
     .testo = "Motivo Sospensione",
     .scheda = Scheda0},
    // Card 8, "Opzioni Fatturazione".
    {.n = DatoPrivato,
     .controllo = "chkPrivato",
     .etichetta = "Cliente privato",
     .tipo = C::Casella,
     .didascalia = "Non applicare la ritenuta d'acconto del Professionista (Cliente Privato)",
     .testo = "Soggetto a Ritenuta d'Acconto",
     .scheda = Scheda8},
    {.n = DatoTipoRA,
     .controllo = "txtTipoRA",
     .etichetta = "Tipo RA",
     .lunghezza = 2,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .testo = "Causale Pagamento",
     .scheda = Scheda8},
    {.n = DatoAlqRA,
     .controllo = "txtAlqRA",
     .etichetta = "Aliquota RA",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 5,
     .minimo = 0,
     .massimo = 100,
     .controllaAllUscita = true,
     .testo = "Alq. R.A.",
     .scheda = Scheda8},
    {.n = DatoSiglaIntento,
     .controllo = "txtSiglaIntento",
     .etichetta = "Sigla Iva Esenzione",
     .controllaAllUscita = true,
     .scheda = Scheda8},
    {.n = DatoIntento,
     .controllo = "txtIntento",
     .etichetta = "Descrizione Esenzione",
     .lunghezza = 60,
     .scheda = Scheda8},
    {.n = DatoProtocolloIntento,
     .controllo = "txtProtocolloIntento",
     .etichetta = "Protocollo Esenzione",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 17,
     .scheda = Scheda8},
    {.n = DatoProgressivoIntento,
     .controllo = "txtProgressivoIntento",
     .etichetta = "Progressivo Esenzione",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 6,
     .scheda = Scheda8},
    {.n = DatoAnnoIntento,
     .controllo = "txtAnnoIntento",
     .etichetta = "Anno Esenzione",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4,
     .minimo = 2015,
     .scheda = Scheda8},
    {.n = DatoDataIntento,
     .controllo = "txtDataIntento",
     .etichetta = "Data Esenzione",
     .tipoInput = cDato::InputData,
     .scheda = Scheda8},
    {.n = DatoNo,
     .controllo = "chkNo",
     .etichetta = "No Fattura Elettronica",
     .tipo = C::Casella,
     .didascalia = "nell'Area autenticata dei Servizi Telematici o nella modalità registrata presso il SDI",
     .scheda = Scheda8},
    {.n = DatoPrivati3,
     .controllo = "chkPrivati3",
     .tipo = C::Casella,
     .didascalia = "attraverso il canale trasmissivo con Codice Destinatario:",
     .scheda = Scheda8},
    {.n = DatoDestinatario,
     .controllo = "txtDestinatario",
     .etichetta = "Codice Destinatario",
     .tipoInput = cDato::InputCodice,
     .lunghezza = 7,
     .maiuscolo = true,
     .senzaSpazi = true,
     .scheda = Scheda8},
    {.n = DatoPrivati4,
     .controllo = "chkPrivati4",
     .tipo = C::Casella,
     .didascalia = "all'indirizzo PEC:",
     .scheda = Scheda8},
    {.n = DatoPEC,
     .controllo = "txtPEC",
     .etichetta = "PEC Destinatario",
     .lunghezza = 255,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .scheda = Scheda8},
    {.n = DatoPA,
     .controllo = "chkPA",
     .etichetta = "Fattura Elettronica P.A.",
     .tipo = C::Casella,
     .didascalia = "Indice Pubblica Amministrazione (IPA)",
     .scheda = Scheda8},
    {.n = DatoIPA,
     .controllo = "txtIPA",
     .etichetta = "Identificativo Pubblica Amministrazione (I.P.A.)",
     .tipoInput = cDato::InputCodice,
     .lunghezza = 6,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .scheda = Scheda8},
    {.n = DatoRiferimentoAmministrazione,
     .controllo = "txtRiferimentoAmministrazione",
     .etichetta = "Riferimento Amministrazione",
     .lunghezza = 20,
     .senzaSpazi = true,
     .scheda = Scheda8},
    // Inner card 1, branches.
    {.n = DatoTipoSede,
     .controllo = "cmbTipoSede",
     .etichetta = "Tipo sede",
     .tipo = C::Elenco,
     .testo = "Tipo Sede",
     .scheda = Interna1},
    {.n = DatoIndirizzo,
     .controllo = "txtIndirizzo",
     .etichetta = "Indirizzo",
     .lunghezza = 35,
     .testo = "Indirizzo",
     .scheda = Interna1},
    {.n = DatoCap,
     .controllo = "txtCap",
     .etichetta = "Cap",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 5,
     .testo = "Cap",
     .scheda = Interna1},
    {.n = DatoComune,
     .controllo = "txtComune",
     .etichetta = "Comune",
     .lunghezza = 40,
     .testo = "Comune",
     .scheda = Interna1},
    {.n = DatoProvincia,
     .controllo = "txtProvincia",
     .etichetta = "Provincia",
     .lunghezza = 2,
     .maiuscolo = true,
     .testo = "Prov.",
     .scheda = Interna1},
    {.n = DatoNazione,
     .controllo = "txtNazione",
     .etichetta = "Sigla Nazione",
     .lunghezza = 2,
     .maiuscolo = true,
     .controllaAllUscita = true,
     .testo = "Nazione",
     .scheda = Interna1},
    {.n = DatoTelefono,
     .controllo = "txtTelefono",
     .etichetta = "Telefono",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 12,
     .testo = "Tel.",
     .scheda = Interna1},
    {.n = DatoFax,
     .controllo = "txtFax",
     .etichetta = "Fax",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 12,
     .testo = "Fax",
     .scheda = Interna1},
    {.n = DatoRecapito,
     .controllo = "chkRecapito",
     .etichetta = "Recapito postale",
     .tipo = C::Casella,
     .didascalia = "Recapito postale",
     .scheda = Interna1},
    // Inner card 2, people with a role.
    {.n = DatoTipoMansione,
     .controllo = "cmbTipoMansione",
     .etichetta = "Tipo mansione",
     .tipo = C::Elenco,
     .testo = "Mansione",
     .scheda = Interna2},
    {.n = DatoCognome,
     .controllo = "txtCognome",
     .etichetta = "Cognome",
     .lunghezza = 24,
     .testo = "Cognome",
     .scheda = Interna2},
    {.n = DatoNome, .controllo = "txtNome", .etichetta = "Nome", .lunghezza = 20, .testo = "Nome", .scheda = Interna2},
    {.n = DatoSesso,
     .controllo = "txtSesso",
     .etichetta = "Sesso",
     .lunghezza = 1,
     .maiuscolo = true,
     .testo = "Sesso",
     .scheda = Interna2},
    {.n = DatoCodFiscale,
     .controllo = "txtCodFiscale",
     .etichetta = "Codice fiscale",
     .tipoInput = cDato::InputCodiceFiscale,
     .testo = "Codice Fiscale",
     .scheda = Interna2},
    {.n = DatoDataNascita,
     .controllo = "txtDataNascita",
     .etichetta = "Data di nascita",
     .tipoInput = cDato::InputData,
     .testo = "Data di nascita",
     .scheda = Interna2},
    {.n = DatoComuneNascita,
     .controllo = "txtComuneNascita",
     .etichetta = "Comune di nascita",
     .lunghezza = 40,
     .testo = "Comune di nascita",
     .scheda = Interna2},
    {.n = DatoProvinciaNascita,
     .controllo = "txtProvinciaNascita",
     .etichetta = "Provincia di nascita",
     .lunghezza = 2,
     .maiuscolo = true,
     .testo = "Provincia di nascita",
     .scheda = Interna2},
    {.n = DatoRecapiti,
     .controllo = "txtRecapiti",
     .etichetta = "Telefono",
     .lunghezza = 40,
     .testo = "Recapiti telefonici",
     .scheda = Interna2},
    {.n = DatoEmail,
     .controllo = "txtEmail",
     .etichetta = "Indirizzo E-mail",
     .lunghezza = 100,
     .controllaAllUscita = true,
     .testo = "E-mail",
     .scheda = Interna2},
    // Inner card 3, periodic services.
    {.n = DatoProgramma,
     .controllo = "txtProgramma",
     .etichetta = "Sigla prestazione",
     .obbligatorio = true,
     .controllaAllUscita = true,
     .testo = "Prestazione",
     .scheda = Interna3},
    {.n = DatoAvviamento,
     .controllo = "txtAvviamento",
     .etichetta = "Data avviamento",
     .tipoInput = cDato::InputData,
     .testo = "Avviamento",
     .scheda = Interna3},
    {.n = DatoInizio,
     .controllo = "txtInizio",
     .etichetta = "Data inizio assistenza",
     .tipoInput = cDato::InputData,
     .testo = "Inizio fatturazione",
     .scheda = Interna3},
    {.n = DatoFine,
     .controllo = "txtFine",
     .etichetta = "Data fine assistenza",
     .tipoInput = cDato::InputData,
     .testo = "Fine fatturazione",
     .scheda = Interna3},
    {.n = DatoNoteAbbonamenti,
     .controllo = "txtNoteAbbonamenti",
     .etichetta = "Note",
     .tipo = C::Memo,
     .testo = "Note",
     .scheda = Interna3},
    {.n = DatoAnticipata,
     .controllo = "chkAnticipata",
     .etichetta = "Anticipata",
     .tipo = C::Casella,
     .didascalia = "Canone anticipato",
     .testo = "Modalità di Fatturazione",
     .scheda = Interna3},
    {.n = DatoPosticipata,
     .controllo = "chkPosticipata",
     .etichetta = "Posticipata",
     .tipo = C::Casella,
     .didascalia = "Canone posticipato",
     .scheda = Interna3},
    {.n = DatoSingoloMese,
     .controllo = "chkSingoloMese",
     .etichetta = "Singolo Mese",
     .tipo = C::Casella,
     .didascalia = "Canone annuale",
     .scheda = Interna3},
    {.n = DatoImpManuale,
     .controllo = "chkImpManuale",
     .etichetta = "Importi manuali",
     .tipo = C::Casella,
     .didascalia = "Importi manuali",
     .testo = "Importi periodici",
     .scheda = Interna3},
    {.n = DatoImpAutomatico,
     .controllo = "chkImpAutomatico",
     .etichetta = "Importi automatici",
     .tipo = C::Casella,
     .didascalia = "Importi automatici (da Prestazione)",
     .scheda = Interna3},
    {.n = DatoGen,
     .controllo = "txtGen",
     .etichetta = "Gennaio",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    {.n = DatoFeb,
     .controllo = "txtFeb",
     .etichetta = "Febbraio",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    {.n = DatoMar,
     .controllo = "txtMar",
     .etichetta = "Marzo",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    {.n = DatoApr,
     .controllo = "txtApr",
     .etichetta = "Aprile",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    {.n = DatoMag,
     .controllo = "txtMag",
     .etichetta = "Maggio",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    {.n = DatoGiu,
     .controllo = "txtGiu",
     .etichetta = "Giugno",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    {.n = DatoLug,
     .controllo = "txtLug",
     .etichetta = "Luglio",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    {.n = DatoAgo,
     .controllo = "txtAgo",
     .etichetta = "Agosto",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    {.n = DatoSet,
     .controllo = "txtSet",
     .etichetta = "Settembre",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    {.n = DatoOtt,
     .controllo = "txtOtt",
     .etichetta = "Ottobre",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    {.n = DatoNov,
     .controllo = "txtNov",
     .etichetta = "Novembre",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    {.n = DatoDic,
     .controllo = "txtDic",
     .etichetta = "Dicembre",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .massimo = 9999,
     .scheda = Interna3},
    // Inner card 4, charges to invoice.
    {.n = DatoFattura,
     .controllo = "txtFattura",
     .etichetta = "Descrizione",
     .lunghezza = 900,
     .controllaAllUscita = true,
     .tipo = C::Memo,
     .testo = "Descrizione",
     .scheda = Interna4},
    {.n = DatoPeriodoDal,
     .controllo = "txtPeriodoDal",
     .etichetta = "Inizio periodo di riferimento",
     .tipoInput = cDato::InputData,
     .testo = "Periodo di riferimento: dal",
     .scheda = Interna4},
    {.n = DatoPeriodoAl,
     .controllo = "txtPeriodoAl",
     .etichetta = "Fine periodo di riferimento",
     .tipoInput = cDato::InputData,
     .testo = "al",
     .scheda = Interna4},
    {.n = DatoQuantita,
     .controllo = "txtQuantita",
     .etichetta = "Quantità",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 8,
     .testo = "Quantità",
     .scheda = Interna4},
    {.n = DatoImpUnitario,
     .controllo = "txtImpUnitario",
     .etichetta = "Importo unitario",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 12,
     .testo = "Importo unitario",
     .scheda = Interna4},
    {.n = DatoImporto,
     .controllo = "txtImporto",
     .etichetta = "Importo",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 12,
     .testo = "Importo",
     .scheda = Interna4},
    // Inner card 7, attached documents.
    {.n = DatoNomeFile,
     .controllo = "txtNomeFile",
     .etichetta = "Nome del file",
     .lunghezza = 200,
     .controllaAllUscita = true,
     .testo = "Nome del file",
     .scheda = Interna7},
    {.n = DatoNote, .controllo = "txtNote", .etichetta = "Note", .tipo = C::Memo, .testo = "Note", .scheda = Interna7},
    {.n = DatoApri,
     .controllo = "chkApri",
     .etichetta = "Apri file alla conferma",
     .tipo = C::Casella,
     .didascalia = "Apri file alla conferma",
     .testo = "Apri documento",
     .scheda = Interna7},
    // Print card 0, "Lista Clienti".
    {.n = DatoOrdineCodice,
     .controllo = "optCodice",
     .etichetta = "Ordina per codice",
     .tipo = C::Opzione,
     .didascalia = "Codice",
     .testo = "Elenco ordinato per:",
     .scheda = Stampa0},
    {.n = DatoOrdineRagioneSociale,
     .controllo = "optRagioneSociale",
     .etichetta = "Ordina per ragione sociale",
     .tipo = C::Opzione,
     .didascalia = "Ragione sociale",
     .scheda = Stampa0},
    {.n = DatoNominativi,
     .controllo = "chkNominativi",
     .etichetta = "Intervallo nominativi",
     .tipo = C::Casella,
     .didascalia = "Intervallo nominativi da stampare",
     .scheda = Stampa0},
    {.n = DatoDal,
     .controllo = "txtDal",
     .etichetta = "Nominativo iniziale",
     .lunghezza = 16,
     .controllaAllUscita = true,
     .testo = "dal",
     .scheda = Stampa0},
    {.n = DatoAl,
     .controllo = "txtAl",
     .etichetta = "Nominativo finale",
     .lunghezza = 16,
     .controllaAllUscita = true,
     .testo = "al",
     .scheda = Stampa0},
};

// The window's labels that the card's code or the frame address by index,
// tied to a field: after its control, or before it (its caption, or rows of
// their own above it); the months' captions are the month fields' own.
const FinestraRecord::EtichettaCampo EtichetteCampi[] = {
    {.indice = 93, .campo = DatoEstero},
    {.indice = 94, .campo = DatoPartitaIva},
    {.indice = 116, .campo = DatoTipoRA},
    {.testo = "%", .campo = DatoAlqRA},
    {.indice = 108, .testo = "Sigla Esenzione", .campo = DatoSiglaIntento, .prima = true},
    {.indice = 120, .campo = DatoSiglaIntento},
    {.indice = 109, .testo = "Dichiarazione d'intento", .campo = DatoIntento, .prima = true},
    {.indice = 112, .testo = "Protocollo n.", .campo = DatoProtocolloIntento, .prima = true},
    {.indice = 113, .testo = "-", .campo = DatoProgressivoIntento, .prima = true},
    {.indice = 110, .testo = "Rif. Anno", .campo = DatoAnnoIntento, .prima = true},
    {.indice = 111, .testo = "Data Dichiarazione", .campo = DatoDataIntento, .prima = true},
    {.indice = 101, .testo = "Fatturazione verso Privati", .campo = DatoNo, .prima = true},
    {.indice = 102,
     .testo = "Il Sistema di Interscambio (SDI) invierà la fattura al cliente, secondo una delle seguenti opzioni:",
     .campo = DatoNo,
     .prima = true},
    {.indice = 104, .testo = "Fatturazione verso Pubblica Amministrazione", .campo = DatoPA, .prima = true},
    {.indice = 103, .testo = "Riferimento Amministrazione", .campo = DatoRiferimentoAmministrazione, .prima = true},
    {.indice = 100, .campo = DatoNazione},
    {.indice = 49, .campo = DatoProgramma},
    {.indice = 28, .testo = "Gen", .campo = DatoGen, .prima = true},
    {.indice = 29, .testo = "Feb", .campo = DatoFeb, .prima = true},
    {.indice = 30, .testo = "Mar", .campo = DatoMar, .prima = true},
    {.indice = 31, .testo = "Apr", .campo = DatoApr, .prima = true},
    {.indice = 32, .testo = "Mag", .campo = DatoMag, .prima = true},
    {.indice = 33, .testo = "Giu", .campo = DatoGiu, .prima = true},
    {.indice = 34, .testo = "Lug", .campo = DatoLug, .prima = true},
    {.indice = 35, .testo = "Ago", .campo = DatoAgo, .prima = true},
    {.indice = 36, .testo = "Set", .campo = DatoSet, .prima = true},
    {.indice = 37, .testo = "Ott", .campo = DatoOtt, .prima = true},
    {.indice = 38, .testo = "Nov", .campo = DatoNov, .prima = true},
    {.indice = 39, .testo = "Dic", .campo = DatoDic, .prima = true},
    {.indice = 81, .campo = DatoFattura},
    {.indice = 75, .campo = DatoDal},
    {.indice = 76, .campo = DatoAl},
};

// The labels on rows of their own, after the fields of their place.
struct EtichettaRiga
{
    // Position in etcLabel, by which the rest of the window finds the label again.
    int indice;
    // Read as UTF-8. Empty for the four labels of inner card 4, whose text MostraAddebito
    // supplies.
    const char *testo;
    // Key of the place whose next free row the label takes.
    Posto posto;
};

// Labels of one place are stacked in the order of this table, so for inner card 4 the service type
// comes first and the revenue code last. Moving an entry moves its row on the screen.
const EtichettaRiga EtichetteRighe[] = {
    {86, "Per i soli membri UE anteporre il prefisso ISO dello Stato nel campo Partita Iva", Scheda0},
    {97, "", Interna4},
    {84, "", Interna4},
    {88, "", Interna4},
    {90, "", Interna4},
    {68, "Percorso completo del file importato", Interna7},
};

// Shared by the two wait labels, 54 on the attachment's inner card and 70 under the attachments'
// grid.
const QString TestoAttesa = QStringLiteral("Attendere prego, caricamento programma in corso...");

// An attachment that could not be stored or deleted: nothing of it changed.
void SegnalaErroreAllegato(const std::exception &e, const QString &titolo)
{
    // This only tells the user. The caller still has to stop by itself, by returning before the
    // row is removed or by setting its refusal flag.
    tqSistema::Messaggio(QStringLiteral("Errore durante l'elaborazione dei dati!\r\n") + CauseErrori::Eccezione(e),
                         tqSistema::vbCritical, titolo);
}

// The lookups and checks of the card.
struct DefinizioneRicerca
{
    // The field whose control is handed to the lookup as the place for the chosen code.
    quint8 n;
    const char *elenco; // the main window's lookup entry point
    int etichetta;      // the description label
};

// The service code and the exemption code are not in this table: InizializzaInput gives them their
// lookups through CampiPrestazioni. The two ends of the print interval share one lookup and differ
// in their description label.
const DefinizioneRicerca Ricerche[] = {
    {DatoEstero, "ElencoCodiceStatiEsteri", 93},
    {DatoNazione, "ElencoNazioni", 100},
    {DatoFattura, "ElencoPrestazioni", 81},
    {DatoTipoRA, "ElencoCausalePagamentoF4", 116},
    {DatoDal, "ElencoClientiF4", 75},
    {DatoAl, "ElencoClientiF4", 76},
};

// The code lists: text and the code stored.
const QString MessaggioGriglieIncomplete =
    QStringLiteral("Le liste del cliente non sono state lette per intero: riaprire il cliente prima di salvarlo.");
// SchedaConferma adds the cause on a second line.
const QString MessaggioSalvataggioFallito = QStringLiteral("Impossibile salvare il cliente.");
// CaricaGriglie replaces %1 with the captions of the pages not read, joined by commas. The refusal
// announced here is the one SchedaConferma makes while m_griglieIncomplete is set.
const QString MessaggioElenchiNonLetti =
    QStringLiteral("Impossibile leggere alcuni elenchi del cliente (%1): restano vuoti e la scheda non potrà essere "
                   "salvata finché il cliente non sarà caricato di nuovo.");

// Told in three places where the record turns out to be gone: on opening from the list, on loading
// and on deleting.
const QString MessaggioClienteInesistente =
    QStringLiteral("Il cliente non esiste più: potrebbe essere stato eliminato da un altro utente.");

// A rate as a number field shows it: Italian decimals, no trailing zeros.
QString TestoNumero(Currency valore)
{
    // Four decimals are written first and then cut back: 12.5 gives "12,5000" and ends as "12,5".
    QString testo = valore.formatta(QStringLiteral("0.0000"));
    // The decimal comma stops this loop, so the zeros of the whole part survive: "100,0000"
    // becomes "100," here and "100" below, and zero ends as "0".
    while (testo.endsWith(QLatin1Char('0')))
        testo.chop(1);
    if (testo.endsWith(QLatin1Char(',')))
        testo.chop(1);
    return testo;
}

} // namespace

frmRubrica::frmRubrica(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmRubrica"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // The filter sees the list take the focus, which refreshes the customer panel in eventFilter.
    dbgElenco->installEventFilter(this);
    // The panel also follows the list through this callback, which does nothing while the search
    // field is in use.
    SeguiElenco([this] { AggiornaPannelloCliente(); });

    // The controls come before the frame because setting up the frame's descriptors needs them.
    // Code that can run before the frame is there has to test Frame(), as OrdineStampa and
    // ImpostaTipoPartitaIva do.
    CostruisciControlli();

    // The window's start: no panel yet, no service code checked.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlBloccaFatturazione"), QString());
    // The flag says that the charge's description was chosen in the services' lookup. It is put
    // back to false whenever a charge is opened or its description has been decoded.
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), false);

    CreaFrame();
}

frmRubrica::~frmRubrica() = default;

const QStringList &frmRubrica::PrefissiUE()
{
    // The window keeps no list of its own, so its prefixes and those of the validation rules
    // cannot drift apart.
    return ValidazioneRubrica::PrefissiUE();
}

// What the building steps share: the grids' layouts, the cards, and the
// places of the fields (cards and inner cards) with their next free row.
struct frmRubrica::Costruzione
{
    // Layouts of pages 1 to 7, by page number. Pages 0 and 8 are reached through posti instead,
    // because they hold fields directly.
    QHash<int, QGridLayout *> griglie;
    // One group box for each input page, 0 to 8, used as the parent of what the later steps add.
    std::array<QGroupBox *, 9> corInput{};
    // Keyed by Posto. The building steps take the row counter of a place by reference and advance
    // it, so what one step adds goes below what the step before it left.
    PostiCampi posti;
};

// The order of the steps matters. Contenitori makes the places, the next steps fill them downwards
// from the shared row counters, and the last ones look up the finished controls by name and
// connect them.
void frmRubrica::CostruisciControlli()
{
    Costruzione d;
    Contenitori(d);
    CostruisciCampi(Campi, d.posti, EtichetteCampi);
    EtichetteSuRigheProprie(d);
    IstruzioniMesi(d);
    SceltaFile(d);
    // Run once the steps that add rows to the places are over, so posto.riga is the first empty
    // row. That row takes the spare height and keeps the fields packed at the top.
    for (const auto &[n, posto] : d.posti)
        posto.griglia->setRowStretch(posto.riga, 1);
    TotaliSottoGriglie(d);
    // Has to precede RegoleCaselle, which connects through the pointers stored here.
    ControlliConNome();
    RegoleCaselle();
    EventiCampi();
}

void frmRubrica::Contenitori(Costruzione &d)
{
    // Input cards, their grids and inner cards, the print card.
    QHash<int, QWidget *> contenitori;
    auto &griglie = d.griglie;
    auto &corInput = d.corInput;
    // The names corInput0 to corInput8 carry the page number.
    for (int n = 0; n < 9; ++n) {
        corInput[n] = new QGroupBox(this);
        corInput[n]->setObjectName(QStringLiteral("corInput%1").arg(n));
    }
    contenitori[Scheda0] = corInput[0];
    contenitori[Scheda8] = corInput[8];
    for (int n = 1; n <= 7; ++n) {
        auto *g = new QGridLayout(corInput[n]);
        // Index and page number are the same, so slot 0 of grdInput gets no grid here. Loops over
        // the grids therefore run from 1 to 7.
        grdInput[size_t(n)] = new GrigliaRighe(corInput[n]);
        grdInput[size_t(n)]->setObjectName(QStringLiteral("grdInput%1").arg(n));
        g->addWidget(grdInput[size_t(n)], 0, 0, 1, 2);
        g->setRowStretch(0, 1);
        g->setColumnStretch(0, 1);
        griglie[n] = g;
        // Pages 5 and 6, invoices and receipts, get no inner card: their rows are shown but not
        // edited in this window.
        if (n <= 4 || n == 7) {
            auto *scheda = new QFrame(corInput[n]);
            scheda->setObjectName(QStringLiteral("corScheda%1").arg(n));
            scheda->setFrameShape(QFrame::StyledPanel);
            scheda->setAutoFillBackground(true);
            scheda->hide();
            // The inner card goes into the same cell as the grid and starts hidden, so when it is
            // shown it lies over the list instead of pushing it aside.
            g->addWidget(scheda, 0, 0, 1, 2);
            // The key must equal the Posto value of the inner card, for example 10 + 7 = 17 for
            // Interna7, or the fields of the table would not find their container.
            contenitori[10 + n] = scheda;
        }
    }
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));
    contenitori[Stampa0] = corStampa0;

    for (auto it = contenitori.cbegin(); it != contenitori.cend(); ++it) {
        auto *g = new QGridLayout(it.value());
        // The fields widen with the window, as the texts after them do.
        g->setColumnStretch(1, 1);
        g->setColumnStretch(2, 1);
        // Recorded here for every container, so CostruisciCampi and the later steps find both the
        // parent widget and the layout under one key.
        d.posti[it.key()] = {.contenitore = it.value(), .griglia = g};
    }
}

// Places the labels of EtichetteRighe below the fields already built. A label whose index has a
// caption in didascalieInformazioni is shown as caption and value on one row; the others span the
// whole row.
void frmRubrica::EtichetteSuRigheProprie(Costruzione &d)
{
    // The labels on rows of their own.
    const QHash<int, QString> didascalieInformazioni = {{97, QStringLiteral("Tipo servizio")},
                                                        {84, QStringLiteral("Tipo addebito")},
                                                        {88, QStringLiteral("Sigla Iva")},
                                                        {90, QStringLiteral("Codice ricavo")}};
    for (const EtichettaRiga &e : EtichetteRighe) {
        PostoCampi &posto = d.posti[e.posto];
        QWidget *contenitore = posto.contenitore;
        QGridLayout *g = posto.griglia;
        // A reference, not a copy: advancing it moves the shared counter, so the next label or
        // step does not land on the same row.
        int &riga = posto.riga;
        QLabel *l = Etichetta(contenitore, e.indice, QString::fromUtf8(e.testo));
        l->setWordWrap(true);
        if (didascalieInformazioni.contains(e.indice)) {
            // The row is not advanced here, because the value goes beside its caption on the next
            // line. Index -1 is passed for captions that the window does not address afterwards.
            g->addWidget(Etichetta(contenitore, -1, didascalieInformazioni.value(e.indice)), riga, 0);
            g->addWidget(l, riga++, 1, 1, 3);
        } else {
            g->addWidget(l, riga++, 0, 1, 4);
        }
    }
}

// Both texts are only starting values. AggiornaIstruzioniMesi rewrites label 83 and
// AggiornaImportoAnnuo rewrites label 98 as the service, the months or the kind of amounts change.
void frmRubrica::IstruzioniMesi(Costruzione &d)
{
    // Inner card 3: the hint over the monthly fields and the annual amount.
    {
        PostoCampi &posto = d.posti[Interna3];
        QWidget *contenitore = posto.contenitore;
        QGridLayout *g = posto.griglia;
        int &riga = posto.riga;
        g->addWidget(
            Etichetta(contenitore, 83,
                      QStringLiteral("Inserire nei mesi il numero di quote dell'importo memorizzato in Prestazione")),
            riga++, 0, 1, 4);
        g->addWidget(Etichetta(contenitore, 98, QStringLiteral("Importo annuo:")), riga++, 0, 1, 4);
    }
}

void frmRubrica::SceltaFile(Costruzione &d)
{
    // Inner card 7: the file chooser and the wait line.
    {
        PostoCampi &posto = d.posti[Interna7];
        QWidget *contenitore = posto.contenitore;
        QGridLayout *g = posto.griglia;
        int &riga = posto.riga;
        auto *sfoglia = new QPushButton(QStringLiteral("Sfoglia"), contenitore);
        sfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
        // The button is not in the field table, so it is registered by hand; later steps look it
        // up with ControlloDiNome under the name cmdSfoglia.
        RegistraControllo(sfoglia);
        g->addWidget(sfoglia, riga++, 1);
        // Link and wait line share one row: the counter moves only with the second of them.
        g->addWidget(Etichetta(contenitore, 55, QStringLiteral("Apri documento")), riga, 0);
        g->addWidget(Etichetta(contenitore, 54, TestoAttesa), riga++, 1, 1, 3);
    }
    // Under the attachments' grid: open the selected document.
    {
        // Below the row of the frame's button strip.
        QGridLayout *g = d.griglie.value(7);
        // The grid stands in row 0 and row 1 is left for the button strip. With only the grid
        // added so far rowCount() is 1, so the link goes to row 2 and not to the strip's row.
        const int riga = std::max(2, g->rowCount());
        g->addWidget(Etichetta(d.corInput[7], 69, QStringLiteral("Apri documento")), riga, 0);
        g->addWidget(Etichetta(d.corInput[7], 70, TestoAttesa), riga, 1);
    }
    // ApriAllegato shows one of these while a document is being opened: 54 belongs to link 55, and
    // 70 to link 69.
    for (int i : {54, 70})
        etcLabel[i]->hide();
    for (int i : {55, 69}) {
        // A link: underlined, the hand over it, its click seen by the window.
        QFont f = etcLabel[i]->font();
        f.setUnderline(true);
        etcLabel[i]->setFont(f);
        etcLabel[i]->setCursor(Qt::PointingHandCursor);
        etcLabel[i]->installEventFilter(this);
        etcLabel[i]->hide();
    }
}

void frmRubrica::TotaliSottoGriglie(Costruzione &d)
{
    auto &griglie = d.griglie;
    auto &corInput = d.corInput;
    // Totals under the grids of cards 4, 5 and 6.
    const struct
    {
        // Page whose layout receives the row.
        int scheda;
        const char *testo;
        // Position in etcLabel of the amount, which MostraTotali refreshes from m_liste.
        int indice;
    } totali[] = {{4, "Imponibile da fatturare", 53},
                  {4, "I.V.A.", 63},
                  {4, "Totale da fatturare", 65},
                  {5, "TOTALE", 57},
                  {6, "TOTALE", 60}};
    // Room right under the grids with inner cards for the frame's button
    // strip, which stands there; the totals below it.
    for (int n : {1, 2, 3, 4, 7})
        griglie.value(n)->setRowMinimumHeight(1, Twip::Pixel(this, 0, 600).height());
    for (const auto &t : totali) {
        QGridLayout *g = griglie.value(t.scheda);
        // Read again for each total, so totals of one page stack up. On page 4 the reserved row 1
        // makes the count 2, which puts its three totals in rows 2, 3 and 4; page 5 has no
        // reserved row and its total goes to row 1.
        const int riga = g->rowCount();
        g->addWidget(Etichetta(corInput[t.scheda], -1, QString::fromLatin1(t.testo)), riga, 0, Qt::AlignRight);
        QLabel *importo = Etichetta(corInput[t.scheda], t.indice, QStringLiteral("Euro 0,00"));
        importo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(importo, riga, 1);
    }
}

// Finds by name the controls that the rules use often. A name missing from the field table, or a
// control of another class, would leave a null pointer that the connections of RegoleCaselle then
// use, so table and names must change together.
void frmRubrica::ControlliConNome()
{
    // Named controls.
    auto casella = [this](const char *nome) { return qobject_cast<QCheckBox *>(ControlloDiNome(QLatin1String(nome))); };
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
    optCodice = qobject_cast<QRadioButton *>(ControlloDiNome(QStringLiteral("optCodice")));
    optRagioneSociale = qobject_cast<QRadioButton *>(ControlloDiNome(QStringLiteral("optRagioneSociale")));
    // Set before the radio buttons are connected, so this first choice does not run OrdineStampa.
    optCodice->setChecked(true);
    // Label 94 carries the warning on a foreign VAT number and appears only when
    // VerificaPartitaIvaEstera finds one.
    etcLabel[94]->hide();
    // The hint on the state prefix is shown by txtEstero_Change as long as a foreign state code is
    // present.
    etcLabel[86]->hide();
    // Descriptions of codes: they stay out of sight until a check or a lookup has something to
    // show in them.
    for (int i : {93, 100, 116, 120, 49, 81, 75, 76})
        etcLabel[i]->hide();
}

// Connects the boxes to their rules. The toggled signal also comes when code changes a box, but
// not when the state stays the same; ImpostaCasella exists for that second case.
void frmRubrica::RegoleCaselle()
{
    // The boxes' rules.
    for (QCheckBox *c : {chkNo, chkPA, chkPrivati3, chkPrivati4, chkAnticipata, chkPosticipata, chkSingoloMese})
        connect(c, &QCheckBox::toggled, this, [this, c] { CasellaGruppo(c); });
    for (QCheckBox *c : {chkImpManuale, chkImpAutomatico})
        connect(c, &QCheckBox::toggled, this, [this, c] { CasellaImporti(c); });
    // The suspension box and the interval box stand alone: they belong to no group and only govern
    // other fields.
    connect(chkBlocca, &QCheckBox::toggled, this, &frmRubrica::chkBlocca_Click);
    connect(chkNominativi, &QCheckBox::toggled, this, &frmRubrica::chkNominativi_Click);
    // A change of choice raises toggled on both buttons, the one released and the one pressed.
    // Testing the new state runs OrdineStampa for the chosen one only.
    for (QRadioButton *o : {optCodice, optRagioneSociale})
        connect(o, &QRadioButton::toggled, this, [this, o](bool scelta) {
            if (scelta)
                OrdineStampa(o);
        });
    // Connecting raises no signal, so the rules are run once by hand. Without this the fields that
    // depend on an unticked box would start enabled.
    chkBlocca_Click();
    chkNominativi_Click();
    AbilitaDatiFatturaElettronica();
}

// Connects single fields to what follows from typing in them or leaving them. Several connections
// use m_ascolto as their context object, and Qt drops those when that object is destroyed.
void frmRubrica::EventiCampi()
{
    // The fields' own events.
    auto testo = [this](const char *nome) { return qobject_cast<QLineEdit *>(ControlloDiNome(QLatin1String(nome))); };
    connect(testo("txtPartitaIva"), &QLineEdit::textChanged, this, &frmRubrica::ImpostaTipoPartitaIva);
    connect(testo("txtEstero"), &QLineEdit::textChanged, this, &frmRubrica::txtEstero_Change);
    connect(testo("txtTipoRA"), &QLineEdit::textChanged, this, &frmRubrica::txtTipoRA_Change);
    // Both the hint and the annual amount depend on the amount of the service typed, so a new code
    // refreshes the two together.
    connect(testo("txtProgramma"), &QLineEdit::textChanged, this, [this] {
        AggiornaIstruzioniMesi();
        AggiornaImportoAnnuo();
    });
    // Each connection keeps its own copy of the month number, 0 for January to 11 for December.
    for (int mese = 0; mese < 12; ++mese)
        connect(qobject_cast<QLineEdit *>(ControlloDato(quint8(DatoGen + mese))), &QLineEdit::textChanged, this,
                [this, mese] { txtMese_Change(mese); });
    // The VAT number left: the EU check only informs, whatever its check says.
    connect(testo("txtPartitaIva"), &QLineEdit::editingFinished, &m_ascolto, [this] { VerificaPartitaIvaEstera(); });
    // The person's tax code left fills in what it tells (no check).
    connect(testo("txtCodFiscale"), &QLineEdit::editingFinished, &m_ascolto, [this] {
        bool nessuno = false;
        txtCodFiscale_Validate(nessuno);
    });
    // Raised by code as well as by typing. Whoever writes the description from code and considers
    // it decoded must therefore clear the flag after writing, as CompletaAddebito and
    // SchedaInternaVisualizza do.
    connect(qobject_cast<QPlainTextEdit *>(ControlloDato(DatoFattura)), &QPlainTextEdit::textChanged, &m_ascolto,
            [this] { m_descrizioneAddebitoCambiata = true; });
    // The charge's amount follows quantity x unit price while either is typed.
    connect(testo("txtQuantita"), &QLineEdit::textChanged, &m_ascolto,
            [this](const QString &t) { CambiaImportiAddebito(DatoQuantita, t); });
    connect(testo("txtImpUnitario"), &QLineEdit::textChanged, &m_ascolto,
            [this](const QString &t) { CambiaImportiAddebito(DatoImpUnitario, t); });
    connect(qobject_cast<QPushButton *>(ControlloDiNome(QStringLiteral("cmdSfoglia"))), &QPushButton::clicked,
            &m_ascolto, [this] { cmdSfoglia_Click(); });
    // eventFilter refuses certain characters in the town and in the file name, and watches the
    // focus on the amount and the quantity of a charge.
    testo("txtComune")->installEventFilter(this);
    testo("txtNomeFile")->installEventFilter(this);
    testo("txtImporto")->installEventFilter(this);
    testo("txtQuantita")->installEventFilter(this);
}

// Recomputes the charge after a change of the quantity or of the unit price. The values are taken
// from the controls, worked out by SchedaAddebito and written back to the field typed in and to
// the amount.
void frmRubrica::CambiaImportiAddebito(quint8 campo, const QString &testo)
{
    // The TestoCampo calls below raise textChanged again and come back here; the flag ends that
    // second round at once.
    if (m_ricalcoloAddebito)
        return;
    // The flag goes back to its former value on every way out, an exception included.
    const QScopedValueRollback<bool> fermo(m_ricalcoloAddebito, true);
    SchedaAddebito::ValoriScheda v = ValoriAddebito();
    if (campo == DatoQuantita)
        SchedaAddebito::CambiaQuantita(v, testo);
    else
        SchedaAddebito::CambiaImportoUnitario(v, testo);
    // Kept because the values also have parts without a control, which ValoriAddebito takes from
    // this member the next time.
    m_valoriAddebito = v;
    // An emptied field shows 0; the amount its product.
    TestoCampo(campo, campo == DatoQuantita ? v.quantita : v.importoUnitario);
    TestoCampo(DatoImporto, v.importo);
}

// Applies the rule for entering the amount or the quantity of a charge. SchedaAddebito answers
// with the name of the control that should have the focus instead, or with an empty text when it
// may stay where it is.
void frmRubrica::FuocoAddebito(quint8 campo)
{
    if (m_ricalcoloAddebito)
        return;
    SchedaAddebito::ValoriScheda v = ValoriAddebito();
    const QString verso = campo == DatoImporto ? SchedaAddebito::FuocoImporto(v) : SchedaAddebito::FuocoQuantita(v);
    // Only this mark is kept from the copy; the rest of m_valoriAddebito is left as it was.
    m_valoriAddebito.quantitaInSospeso = v.quantitaInSospeso;
    if (verso.isEmpty())
        return;
    // Moved once the field has taken the focus, the amount locked after.
    QTimer::singleShot(0, &m_ascolto, [this, verso, abilitato = v.importoAbilitato] {
        // Moving the focus to the quantity would bring eventFilter back to FuocoAddebito. The flag
        // makes that call return, so the two rules do not chase each other.
        const QScopedValueRollback<bool> fermo(m_ricalcoloAddebito, true);
        // The focus moves before the amount is disabled: Qt takes the focus away from a widget
        // that gets disabled and would pass it on by its own order.
        DaiFuoco(verso);
        ControlloDato(DatoImporto)->setEnabled(abilitato);
    });
}

std::shared_ptr<tqGestioneTabelle::Connessione> frmRubrica::Connessione() const
{
    // Asked for at each use instead of being stored, so the window follows the company connection
    // known at that moment.
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

ArchivioRubrica frmRubrica::Archivio() const
{
    // A light object made for each call; the window keeps no store of its own.
    return ArchivioRubrica(Connessione());
}

// ---- Frame events ------------------------------------------------------------------

void frmRubrica::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // If this stayed set from an earlier search, AggiornaPannelloCliente would keep returning at
    // once and the panel would not follow the list.
    m_campoRicercaAttivo = false;
}

// Prepares the descriptors once the frame has made them. The table comes first, because what
// follows refines single fields of it; then come lookups, checks, grids, code lists and the
// attachments' folder.
void frmRubrica::InizializzaInput(DatiScheda &aDati)
{
    // Binding and settings.
    ApplicaDefinizioni(aDati, this, Campi);
    for (Dato n : SenzaOpzioneData)
        aDati[n].OpzioneData(0);
    // The exemption's year: up to the next one, when the card is set up.
    aDati[DatoAnnoIntento].ValoreMassimo(Orologio::Oggi().year() + 1);

    // Lookups of the main window and the checks.
    for (const DefinizioneRicerca &r : Ricerche) {
        const QString elenco = QString::fromLatin1(r.elenco);
        // Guarded pointers: if the window goes while the lookup still holds them, they become null
        // instead of pointing to a destroyed control.
        QPointer<QWidget> codice(ControlloDato(r.n));
        QPointer<QLabel> descrizione(etcLabel[r.etichetta]);
        // The two widgets offered by the caller are ignored; the lambda uses the control and the
        // label taken from the table. Without a main window nothing opens.
        aDati[r.n].LegaElencoF4([elenco, codice, descrizione](QWidget *, QWidget *) {
            if (frmMain *principale = frmMain::Istanza())
                principale->EseguiElenco(elenco, codice.data(), descrizione.data());
        });
    }
    // Customer codes are checked on the company's database, while states, nations and payment
    // reasons are checked on the connection of the common tables.
    const QString db = mDittaInLinea::ConnessioneAzienda;
    const QString tabelle = MainModulo::ConnessioneTabelle;
    const QString descrizione = QStringLiteral("Descrizione");
    aDati[DatoCodice].Direttiva(DirettiveCampo::CodiceEsistente(db, SalvataggioRubrica::QueryCodiceEsistente));
    aDati[DatoEstero].Direttiva(DirettiveCampo::VerificaCodice(
        tabelle, QString::fromLatin1(RicercheCodici::StatiEsteri), etcLabel[93], descrizione));
    aDati[DatoNazione].Direttiva(DirettiveCampo::DecodificaCodice(tabelle, QString::fromLatin1(RicercheCodici::Nazioni),
                                                                  etcLabel[100], descrizione));
    CampiPrestazioni::ImpostaPrestazione(aDati[DatoProgramma], etcLabel[49],
                                         CampiPrestazioni::ElencoPrestazioni::Prestazioni);
    CampiPrestazioni::ImpostaSiglaIva(aDati[DatoSiglaIntento], etcLabel[120]);
    aDati[DatoTipoRA].Direttiva(DirettiveCampo::VerificaCodice(
        tabelle, QString::fromLatin1(RicercheCodici::CausalePagamento), etcLabel[116], descrizione));
    aDati[DatoDal].Direttiva(DirettiveCampo::VerificaRubrica(db, etcLabel[75]));
    aDati[DatoAl].Direttiva(DirettiveCampo::VerificaRubrica(db, etcLabel[76]));

    // The inner grids: no cell is typed in place; rows change through the inner cards.
    for (int n = 1; n <= 7; ++n)
        m_griglie[size_t(n)] =
            GriglieRubrica::Prepara(*grdInput[size_t(n)], static_cast<GriglieRubrica::Griglia>(n), this);
    // Enter or a double click on an editable list opens its inner card on the
    // selected row, as the strip's modify button does; nothing while one is open.
    for (int n : {1, 2, 3, 4, 7}) {
        // Shared by Enter and by the double click. The frame decides how the card opens, so both
        // ways pass through SchedaInternaVisualizza as the button does.
        const auto apri = [this] {
            if (Frame() && Frame()->StatoSchedaInterna() == 0)
                Frame()->ModificaSchedaInterna();
        };
        connect(grdInput[size_t(n)], &GrigliaRighe::TastoGiu, &m_ascolto, [apri](int &codice, int) {
            // 13 is the Enter key. The code comes by reference, and setting it to 0 gives the grid
            // no key back.
            if (codice == 13) {
                codice = 0;
                apri();
            }
        });
        connect(grdInput[size_t(n)], &GrigliaRighe::DoppioClic, &m_ascolto, [apri](int, int) { apri(); });
    }
    // The documents grid: the row chosen shows in yellow while its document is open.
    connect(grdInput[5]->selectionModel(), &QItemSelectionModel::currentRowChanged, &m_ascolto,
            [this](const QModelIndex &attuale) {
                // The flag stops a second run should the highlighting itself change the current
                // row. An invalid index means that no row is current, as in an empty grid.
                if (m_evidenziaInCorso || !attuale.isValid())
                    return;
                m_evidenziaInCorso = true;
                // Model rows count from 0 and grid rows from 1, so the first document is passed as
                // row 1.
                GriglieRubrica::EvidenziaFatturaAperta(*grdInput[5], m_liste.documenti, attuale.row() + 1);
                m_evidenziaInCorso = false;
            });

    // Code lists: each entry's code as its item data.
    const auto riempi = [this](const char *controllo, const auto &voci) {
        auto *combo = qobject_cast<QComboBox *>(ControlloDiNome(QLatin1String(controllo)));
        combo->clear();
        for (const auto &voce : voci)
            combo->addItem(QString::fromUtf8(voce.testo), voce.codice);
        // A combo box selects its first entry by itself when it is filled; -1 takes that choice
        // back, so nothing looks chosen until a row is shown.
        combo->setCurrentIndex(-1);
    };
    riempi("cmbTipoSede", SchedaSede::TipiSede);
    riempi("cmbTipoMansione", SchedaResponsabile::Mansioni);

    // The charge's information labels on white.
    for (int i : {88, 90, 84, 97}) {
        QPalette p = etcLabel[i]->palette();
        p.setColor(QPalette::Window, Qt::white);
        etcLabel[i]->setPalette(p);
        // Qt paints the Window colour of a child label only with this setting; the palette alone
        // would change nothing on the screen.
        etcLabel[i]->setAutoFillBackground(true);
    }

    // The attachments' root of the company in line (a folder that cannot be made is not told).
    const QString allegati = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("Allegati/");
    // The path is recorded first, so it is known to the rest of the program even when the folder
    // cannot be made.
    tg::Percorso(tg::PercorsoAllegati, allegati);
    QDir().mkpath(allegati);

    m_aliquotaCassa1 = mDittaInLinea::DatiAzienda().AliquotaCassa1;
    m_aliquotaCassa2 = mDittaInLinea::DatiAzienda().AliquotaCassa2;
}

// Prepares the card for a new customer: the lists are emptied, the warning is removed and the
// routing goes back to its default.
void frmRubrica::SchedaAzzera(DatiScheda &aDati, QString &)
{
    // An enabled code field is also what tells StatoValidazione that the customer is new, so this
    // has to match the kind of record on the card.
    ControlloDato(DatoCodice)->setEnabled(true);
    ImpostaTipoPartitaIva();
    // With id 0 CaricaGriglie reads nothing: it empties lists and grids and takes an empty picture
    // of the loaded rows.
    CaricaGriglie(0);
    etcLabel[94]->hide();
    etcLabel[94]->clear();
    // Goes through ImpostaCasella so that the routing rules run even if the box was ticked
    // already, which resets the fields of the other routes.
    ImpostaCasella(chkNo, true);
    // The next code: the highest plus one, whatever gaps lie below (last: a
    // code that cannot be read is told by the frame, the card is ready anyway).
    aDati[DatoCodice].Valore(QString::number(Archivio().ProssimoCodice()));
}

// Shows a stored customer. A failed read and a missing record both end in CartaVuotaEdElenco, so
// data of the customer shown before is not left on the card under another record. The details are
// read last, by CaricaGriglie.
void frmRubrica::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    // The code of a stored customer cannot be typed over. StatoValidazione reads the same state as
    // "not a new customer".
    ControlloDato(DatoCodice)->setEnabled(false);
    std::optional<SchedaCliente> letto;
    try {
        letto = Archivio().Leggi(IDRecord);
    } catch (const std::exception &e) {
        Segnala(e);
        // An empty message, because Segnala has told the cause already.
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
    aDati[DatoCodice].Valore(QString::number(c.codice));
    aDati[DatoCortesia].Valore(c.titoloCortesia);
    aDati[DatoDenominazione].Valore(c.ragioneSociale);
    aDati[DatoCodiceFiscale].Valore(c.codiceFiscale);
    aDati[DatoPartitaIva].Valore(c.partitaIva);
    aDati[DatoMail].Valore(c.email);
    aDati[DatoEstero].Valore(c.statoEstero);
    aDati[DatoIPA].Valore(c.ipa);
    aDati[DatoDestinatario].Valore(c.feDestinatario);
    aDati[DatoPEC].Valore(c.fePec);
    aDati[DatoRiferimentoAmministrazione].Valore(c.feRiferimentoAmministrazione);
    // Cleared first and filled further down only if the customer has notes; otherwise those of the
    // previous customer would remain.
    aDati[DatoAnnotazioni].Valore(QString());
    qobject_cast<QCheckBox *>(ControlloDato(DatoNoteAutomatiche))->setChecked(c.inserisciNote);
    qobject_cast<QCheckBox *>(ControlloDato(DatoEscludi))->setChecked(c.escludiComunicazione);
    qobject_cast<QCheckBox *>(ControlloDato(DatoPrivato))->setChecked(c.clientePrivato);
    // The suspension is reset with its date and reason, and set again below only when a suspension
    // is stored.
    ImpostaCasella(chkBlocca, false);
    aDati[DatoDataBlocco].Valore(QString());
    aDati[DatoNoteBlocco].Valore(QString());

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
        // Also the branch of mode 0, the value DatiDaSalvare writes for this box.
        ImpostaCasella(chkNo, true);
        break;
    }

    // Exemption and withholding.
    aDati[DatoSiglaIntento].Valore(c.codSiglaIvaEsenzione);
    aDati[DatoIntento].Valore(c.descrizioneEsenzione);
    aDati[DatoProtocolloIntento].Valore(c.protocolloEsenzione);
    aDati[DatoProgressivoIntento].Valore(c.progressivoEsenzione);
    aDati[DatoAnnoIntento].Valore(c.annoEsenzione);
    aDati[DatoDataIntento].Valore(DateItaliane::FormatoData(c.dataEsenzione));
    aDati[DatoTipoRA].Valore(c.tipoRitAcconto);
    aDati[DatoAlqRA].Valore(TestoNumero(c.alqRitAcconto));

    // VAT-number rules and the EU warning.
    ImpostaTipoPartitaIva();
    VerificaPartitaIvaEstera();

    if (c.note)
        aDati[DatoAnnotazioni].Valore(*c.note);
    if (c.sospensione) {
        // The box first: the stored date replaces the one its check proposes.
        ImpostaCasella(chkBlocca, c.sospensione->bloccaFatturazione);
        aDati[DatoDataBlocco].Valore(DateItaliane::FormatoData(c.sospensione->dataBlocco));
        aDati[DatoNoteBlocco].Valore(c.sospensione->note);
    }

    // Both keys are needed: branches and people are read by record id, while services, charges,
    // invoices, receipts and attachments are read by customer code.
    CaricaGriglie(IDRecord, c.codice);
}

// Saves the card in three steps: collect the values, ask about start-up charges, write. After the
// write, codes and ids settled by the store return to the card, so a further save works on the
// rows just stored.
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
        // Inside the try because an unreadable date is raised as an exception here; it ends in the
        // same message as a failed write.
        ClienteDaSalvare cliente = DatiDaSalvare(aDati, IDRecord);
        // Asked before the write begins, so no question waits for the user in the middle of the
        // save.
        ChiediAvviamenti(cliente);
        esito = SalvataggioRubrica(Connessione(), tg::Percorso(tg::PercorsoAllegati)).Salva(cliente);
    } catch (const std::exception &e) {
        if (FinestraRecord::CodiceDuplicato(e))
            throw; // the frame asks as the code's check does
        // Nothing was kept: the card stays as typed, to be saved again.
        tqSistema::Messaggio(MessaggioSalvataggioFallito + QStringLiteral("\r\n") + CauseErrori::Eccezione(e),
                             tqSistema::vbExclamation, windowTitle());
        // The frame leaves the card open with what was typed.
        Annulla = true;
        return;
    }
    // What the save settled goes back to the card: the code, the stored
    // services and charges.
    if (const QString codice = QString::number(esito.codice); aDati[DatoCodice].Valore().toString() != codice)
        aDati[DatoCodice].Valore(codice);
    // The new ids must be in the rows before RicordaRigheCaricate takes its picture of them on the
    // next line.
    RigheRubrica::ScriviId(m_liste.prestazioni, esito.idPrestazioni, m_liste.addebiti, esito.idAddebiti);
    RicordaRigheCaricate();
    // IDRecord is still 0 here if this was the first save. From now on the code is fixed and the
    // customer has a folder for its attachments.
    if (IDRecord == 0) {
        ControlloDato(DatoCodice)->setEnabled(false);
        tg::Percorso(tg::PercorsoAllegatiRecord, GriglieRubrica::CartellaAllegatiCliente(esito.codice));
    }
    // Assigned last, because the test above still needs the old value to recognise a new customer.
    IDRecord = esito.id;
}

// Copies the card and the lists into one object for the store and changes nothing on the window.
// Texts are taken from the descriptors, ticks from the controls.
ClienteDaSalvare frmRubrica::DatiDaSalvare(DatiScheda &aDati, qint32 IDRecord) const
{
    auto testo = [&aDati](quint8 n) { return aDati[n].Valore().toString(); };
    // An empty date gives a null QDate and is accepted. A text that is no date raises an error
    // naming the field, which SchedaConferma shows while it keeps the card open.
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
    auto spuntata = [this](quint8 n) { return qobject_cast<QCheckBox *>(ControlloDato(n))->isChecked(); };

    ClienteDaSalvare c;
    c.id = IDRecord;
    c.codice = testo(DatoCodice).toLongLong();
    c.titoloCortesia = testo(DatoCortesia);
    c.ragioneSociale = testo(DatoDenominazione);
    c.codiceFiscale = testo(DatoCodiceFiscale);
    c.partitaIva = testo(DatoPartitaIva);
    c.email = testo(DatoMail);
    c.statoEstero = testo(DatoEstero);
    c.ipa = testo(DatoIPA);
    c.feDestinatario = testo(DatoDestinatario);
    c.fePec = testo(DatoPEC);
    c.feRiferimentoAmministrazione = testo(DatoRiferimentoAmministrazione);
    // The routing boxes in this order, a later one over an earlier.
    const std::pair<QCheckBox *, int> routing[] = {{chkNo, 0}, {chkPA, 2}, {chkPrivati3, 3}, {chkPrivati4, 4}};
    for (const auto &[casella, modalita] : routing)
        if (casella->isChecked())
            c.feModalita = modalita;
    // Kept beside the routing mode: the same box gives mode 2 and this mark.
    c.pubblicaAmministrazione = chkPA->isChecked();
    c.inserisciNote = spuntata(DatoNoteAutomatiche);
    c.escludiComunicazione = spuntata(DatoEscludi);
    c.clientePrivato = spuntata(DatoPrivato);
    c.siglaIvaEsenzione = testo(DatoSiglaIntento);
    c.descrizioneEsenzione = testo(DatoIntento);
    c.protocolloEsenzione = testo(DatoProtocolloIntento);
    c.progressivoEsenzione = testo(DatoProgressivoIntento);
    c.annoEsenzione = testo(DatoAnnoIntento);
    // With the public administration box ticked the exemption fields are disabled, so their date
    // is neither read nor checked and stays null.
    if (!c.pubblicaAmministrazione)
        c.dataEsenzione = giorno(DatoDataIntento);
    c.tipoRitAcconto = testo(DatoTipoRA);
    c.alqRitAcconto = tqGestioneStringhe::ConvertiImporto(testo(DatoAlqRA));
    c.annotazioni = testo(DatoAnnotazioni);
    c.bloccaFatturazione = chkBlocca->isChecked();
    // Without the suspension, date and reason are left out, even if text remains in the disabled
    // fields.
    if (c.bloccaFatturazione) {
        c.dataBlocco = giorno(DatoDataBlocco);
        c.noteBlocco = testo(DatoNoteBlocco);
    }

    // These are the confirmed rows. Values still typed in an open inner card are not part of the
    // lists.
    c.sedi = m_liste.sedi;
    c.persone = m_liste.persone;
    c.prestazioni = m_liste.prestazioni;
    c.addebiti = m_liste.addebiti;
    // A new customer's attachments wait in the list until this save. Those of a stored customer
    // were written when their inner card was confirmed, so they are not passed a second time.
    if (IDRecord == 0)
        c.allegati = m_liste.allegati;
    // The rows as loaded or last saved travel with the present ones. A row found here but missing
    // from the present list was deleted on the card.
    c.prestazioniCaricate = m_prestazioniCaricate;
    c.addebitiCaricati = m_addebitiCaricati;
    return c;
}

// Asks, for each new service with a start-up amount, whether to charge it. The answer goes into
// the copy to be saved, not into m_liste, so after a failed save the next attempt asks again.
void frmRubrica::ChiediAvviamenti(ClienteDaSalvare &cliente)
{
    for (ClienteDaSalvare::Prestazione &p : cliente.prestazioni) {
        // A service without a start-up amount has nothing to charge: no question then.
        if (!p.nuovo || !ScritturaAddebiti::AvviamentoDaOffrire(Connessione(), p.sigla))
            continue;
        p.avviamento =
            tqSistema::Messaggio(QStringLiteral("È stato creato un nuovo abbonamento ") + p.descrizione +
                                     QStringLiteral(".\r\nVuoi generare l'importo di avviamento?"),
                                 tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) == tqSistema::vbYes;
    }
}

// Takes a picture of the stored services and charges. It runs after loading and after a successful
// save, so the next save compares with what the database held at that point.
void frmRubrica::RicordaRigheCaricate()
{
    m_prestazioniCaricate = RigheRubrica::Registrate(m_liste.prestazioni);
    m_addebitiCaricati = RigheRubrica::Registrate(m_liste.addebiti);
}

// Deletes the customer after checking, in this order, that it still exists, that it has no issued
// documents and that the user agrees. The deletion itself comes last.
void frmRubrica::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // Every way out short of the commit keeps the customer.
    Annulla = true;
    // The list's second column, repeated in the question.
    const QString nome = FinestraRecord::TestoElenco(Frame(), 1);
    EliminazioneRubrica eliminazione(Connessione());
    // No value means that the record is no longer there. The code is needed below for the
    // documents, the question and the attachments' folder.
    const std::optional<qint64> codice = eliminazione.Codice(IDRecord);
    if (!codice) {
        // Deleted by another user since the list was read: the list is read again.
        tqSistema::Messaggio(MessaggioClienteInesistente, tqSistema::vbExclamation, windowTitle());
        // Delayed until the frame has finished this event. By then the view may have changed, so
        // the list is read again only if it is still showing.
        QTimer::singleShot(0, this, [this] {
            if (Frame() && Frame()->Visualizza() == tqFrame::Vista::Elenco)
                Frame()->RileggeDatabase();
        });
        return;
    }
    // Issued documents forbid the deletion outright; the user is told and no confirmation is
    // asked.
    if (eliminazione.HaDocumentiEmessi(*codice)) {
        tqSistema::Messaggio(EliminazioneRubrica::MessaggioFatturePresenti, tqSistema::vbExclamation, windowTitle());
        return;
    }
    if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione del cliente"),
                                              QString::number(*codice), nome, this))
        return;
    // The folder is derived from the code and is handed to the deletion together with the record.
    const QString cartella = GriglieRubrica::CartellaAllegatiCliente(*codice);
    tg::Percorso(tg::PercorsoAllegatiRecord, cartella);
    (void)eliminazione.Elimina(IDRecord, *codice, cartella);
    // The side panel showed the customer just deleted.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlBloccaFatturazione"), QString());
    if (Frame())
        Frame()->RisolviMacro();
    // Reached only after the deletion. An exception raised above leaves Annulla at true, so the
    // frame does not treat the customer as gone.
    Annulla = false;
}

// Steps in only for menu commands known to ComandiRubrica; the others pass through unchanged.
void frmRubrica::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    // The links that open another window on the customer: checked and prepared before the card goes.
    if (nTipo != tqFrame::Comando::Menu || !ComandiRubrica::Gestito(cComando))
        return;
    // cComando is passed on to Prepara, and a false answer stops the command. Without a frame the
    // record id is 0.
    ComandiRubrica::Archivio archivio(Connessione());
    if (!ComandiRubrica::Prepara(archivio, cComando, Frame() ? Frame()->IDRecord() : 0,
                                 RegistroFinestreCaricate::Conteggio(), windowTitle()))
        AnnullaComando = true;
}

// Runs when the frame shows a page. It links the list and the panel again, opens a customer
// requested by the phone directory, and guards the pages that need something from the first one.
void frmRubrica::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    CollegaElenco();
    AggiornaPannelloCliente();
    // A customer the phone directory sent the user to: its card, once the
    // frame has finished showing the list.
    if (nTipo == tqFrame::Vista::Elenco && mDittaInLinea::EsisteValoreSessione(QStringLiteral("IDRubricaTelefonica"))) {
        if (const qint32 id = mDittaInLinea::ValoriSessione(QStringLiteral("IDRubricaTelefonica")).toInt(); id != 0) {
            // The request is erased before it is carried out, so showing the list again does not
            // open the same customer a second time.
            mDittaInLinea::ValoreSessione(QStringLiteral("IDRubricaTelefonica"), qint32(0));
            QMetaObject::invokeMethod(
                this,
                [this, id] {
                    tqSistema::SenzaEccezioni([&] { Frame()->ModificaScheda(id, tqFrame::Chiusura::Lascia); });
                },
                Qt::QueuedConnection);
        }
    }
    // The periodic services belong to a customer code: typed (even unsaved) first.
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 3 && TestoCampo(DatoCodice).isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Il campo codice cliente è obbligatorio"), tqSistema::vbCritical,
                             windowTitle());
        // Back to page 0, where the missing code can be typed.
        Frame()->SchedaInput(0);
    }
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 7)
        MostraApriDocumento();
}

// ---- Validation -----------------------------------------------------------------------

void frmRubrica::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    namespace vr = ValidazioneRubrica;
    try {
        vr::Regole regole(Connessione());
        // Leaving the description refuses nothing: it only completes the charge from the text.
        if (nControllo == DatoFattura) {
            CompletaAddebito(aDati);
            // Left for the amount or the quantity, which took the focus before
            // this check: their focus rule now sees the service just decoded.
            if (QWidget *fuoco = QApplication::focusWidget(); fuoco == ControlloDato(DatoImporto))
                FuocoAddebito(DatoImporto);
            else if (fuoco == ControlloDato(DatoQuantita))
                FuocoAddebito(DatoQuantita);
            return;
        }
        if (nControllo == DatoNomeFile) {
            // The open row is left out of the names to compare, so an attachment does not clash
            // with itself. For a new one the row number is 0 and no name is left out.
            regole.VerificaNomeAllegato(aDati[DatoCodice].Valore().toString(), aDati[DatoNomeFile].Valore().toString(),
                                        cEstensioneFile, lNuovaRigaScheda, NomiAllegati(m_rigaInterna[7]));
            return;
        }
        // The rules get values, not controls, so the window's state has to be read completely
        // before they run.
        const vr::StatoScheda stato = StatoValidazione(aDati);
        // The one question, asked before the rules: No keeps the card open on the VAT number.
        const QString domanda = regole.DomandaPartitaIva(stato, nControllo);
        if (!domanda.isEmpty() &&
            tqSistema::Messaggio(domanda, tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2,
                                 windowTitle()) == tqSistema::vbNo) {
            // An empty question means that there is nothing to ask. With No, which is also the
            // default button, the rules further down are not run.
            Annulla = true;
            DaiFuoco(QStringLiteral("txtPartitaIva"));
            return;
        }
        // Returns normally when the value is accepted; a refusal arrives in the catch below.
        regole.Valida(stato, nControllo);
    } catch (const vr::RifiutoScheda &r) {
        // The page of the field first, then the rule's message, then the field.
        if (r.Pagina() >= 0)
            Frame()->SchedaInput(quint8(r.Pagina()));
        tqSistema::Messaggio(r.Descrizione(), r.Stile(), r.Titolo());
        Annulla = true;
        DaiFuoco(r.Fuoco());
    }
    // A lookup that could not be read lets nothing through: the frame tells it and refuses.
}

// Gives the focus to a control by name. An unknown name or a disabled control is passed over in
// silence, so callers need not test first.
void frmRubrica::DaiFuoco(const QString &controllo)
{
    QWidget *c = ControlloDiNome(controllo);
    if (c && c->isEnabled())
        c->setFocus(Qt::OtherFocusReason);
}

// Collects what the rules look at: texts, labels for the messages, which fields are enabled, the
// ticks and the confirmed branches and people.
ValidazioneRubrica::StatoScheda frmRubrica::StatoValidazione(DatiScheda &aDati) const
{
    ValidazioneRubrica::StatoScheda s;
    auto valore = [&aDati](int n) { return aDati[n].Valore().toString(); };
    // Asked relative to the window: a field in a disabled container counts as disabled, but a
    // window disabled for the moment, as under a dialog, does not change the answer.
    auto abilitato = [this](int n) { return ControlloDato(quint8(n))->isEnabledTo(this); };
    s.titolo = windowTitle();
    s.idRecord = Frame()->IDRecord();
    // Deduced from the code field: SchedaAzzera enables it and SchedaCarica disables it.
    s.nuovoCliente = abilitato(DatoCodice);
    s.codiceFiscale = valore(DatoCodiceFiscale);
    s.partitaIva = valore(DatoPartitaIva);
    s.email = valore(DatoMail);
    s.statoEstero = valore(DatoEstero);
    s.ipa = valore(DatoIPA);
    // The address in the fields of inner card 2, not one from the list of people.
    s.emailResponsabile = valore(DatoEmail);
    s.destinatario = valore(DatoDestinatario);
    s.pec = valore(DatoPEC);
    s.riferimentoAmministrazione = valore(DatoRiferimentoAmministrazione);
    s.siglaIntento = valore(DatoSiglaIntento);
    s.annoIntento = valore(DatoAnnoIntento);
    s.aliquotaRitenuta = valore(DatoAlqRA);
    s.etichettaCodiceFiscale = aDati[DatoCodiceFiscale].Etichetta();
    s.etichettaStatoEstero = aDati[DatoEstero].Etichetta();
    s.etichettaIpa = aDati[DatoIPA].Etichetta();
    s.etichettaDestinatario = aDati[DatoDestinatario].Etichetta();
    s.etichettaPec = aDati[DatoPEC].Etichetta();
    s.mailAbilitata = abilitato(DatoMail);
    s.emailResponsabileAbilitata = abilitato(DatoEmail);
    s.pecAbilitata = abilitato(DatoPEC);
    s.siglaIntentoAbilitata = abilitato(DatoSiglaIntento);
    s.pa = chkPA->isChecked();
    s.privati3 = chkPrivati3->isChecked();
    s.privati4 = chkPrivati4->isChecked();
    s.privato = qobject_cast<QCheckBox *>(ControlloDato(DatoPrivato))->isChecked();
    // Branches and people come from the lists, so the rules see the confirmed rows only.
    for (const RigheRubrica::Sede &sede : m_liste.sedi)
        s.sedi.push_back({sede.indirizzo, sede.cap, sede.comune, sede.provincia, sede.nazione});
    for (const RigheRubrica::Persona &persona : m_liste.persone)
        s.codiciFiscaliResponsabili << persona.codiceFiscale;
    return s;
}

// Turns what was typed as the charge's description into a complete charge. The card is read,
// SchedaAddebito decodes the text with the customer's exemption code, and the result is kept and
// shown. Both flags are cleared after that.
void frmRubrica::CompletaAddebito(DatiScheda &aDati)
{
    SchedaAddebito::ValoriScheda v = ValoriAddebito();
    // The descriptor's text replaces the one read from the control.
    v.descrizione = aDati[DatoFattura].Valore().toString();
    SchedaAddebito::DecodificaDescrizione(v, Connessione(), aDati[DatoSiglaIntento].Valore().toString());
    // Stored before it is shown, so ValoriAddebito starts from the decoded charge.
    m_valoriAddebito = v;
    MostraAddebito(v);
    // Whatever the text, it is no longer a choice of the services' lookup.
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), false);
    // The service's text that replaced its code is decoded already.
    m_descrizioneAddebitoCambiata = false;
}

// Shows or hides quantity and unit price with their captions, which have no pointer of their own
// and are found by position.
void frmRubrica::MostraQuantita(bool lVisible)
{
    for (quint8 n : {DatoQuantita, DatoImpUnitario}) {
        QWidget *campo = ControlloDato(n);
        campo->setVisible(lVisible);
        // Its caption stands before it on its row.
        auto *g = qobject_cast<QGridLayout *>(campo->parentWidget()->layout());
        // Filled by getItemPosition with the field's place in the layout.
        int riga = 0, colonna = 0, righe = 0, colonne = 0;
        g->getItemPosition(g->indexOf(campo), &riga, &colonna, &righe, &colonne);
        // With the field in column 1 the caption is looked for in column 0 of the same row. A
        // field in column 0 has nothing before it, and the index -1 is not asked for.
        if (QLayoutItem *didascalia = colonna > 0 ? g->itemAtPosition(riga, colonna - 1) : nullptr)
            if (didascalia->widget())
                didascalia->widget()->setVisible(lVisible);
    }
}

// ---- Inner cards ----------------------------------------------------------------------
// Each inner card moves values between its controls and its module (SchedaSede,
// SchedaResponsabile, SchedaAbbonamento, SchedaAddebito), which keeps the rows
// in m_liste; the grids are only written from the lists. The attachments'
// card comes later: until then it says so and changes nothing.

QString frmRubrica::TestoCampo(quint8 n) const
{
    // Answers for one-line and multi-line fields. Boxes, lists and unknown numbers give an empty
    // text.
    QWidget *c = ControlloDato(n);
    if (auto *t = qobject_cast<QLineEdit *>(c))
        return t->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(c))
        return m->toPlainText();
    return QString();
}

void frmRubrica::TestoCampo(quint8 n, const QString &testo)
{
    // Other kinds of control are left alone. Skipping an equal text also avoids change signals
    // that would start the fields' rules for nothing.
    QWidget *c = ControlloDato(n);
    // A text left as it is keeps the cursor where the user has it.
    if (auto *t = qobject_cast<QLineEdit *>(c)) {
        if (t->text() != testo)
            t->setText(testo);
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(c)) {
        if (m->toPlainText() != testo)
            m->setPlainText(testo);
    }
}

// The pair MostraSede and ValoriSede must name the same fields; one added to only one of them
// would be lost when the inner card is confirmed.
void frmRubrica::MostraSede(const SchedaSede::Valori &v)
{
    qobject_cast<QComboBox *>(ControlloDato(DatoTipoSede))->setCurrentIndex(v.indiceTipo);
    TestoCampo(DatoIndirizzo, v.indirizzo);
    TestoCampo(DatoCap, v.cap);
    TestoCampo(DatoComune, v.comune);
    TestoCampo(DatoProvincia, v.provincia);
    TestoCampo(DatoTelefono, v.telefono);
    TestoCampo(DatoFax, v.fax);
    TestoCampo(DatoNazione, v.nazione);
    qobject_cast<QCheckBox *>(ControlloDato(DatoRecapito))->setChecked(v.recapito);
}

SchedaSede::Valori frmRubrica::ValoriSede() const
{
    SchedaSede::Valori v;
    // With no entry chosen the index is -1, which is read as the first type of the list.
    v.indiceTipo = std::max(0, qobject_cast<QComboBox *>(ControlloDato(DatoTipoSede))->currentIndex());
    v.indirizzo = TestoCampo(DatoIndirizzo);
    v.cap = TestoCampo(DatoCap);
    v.comune = TestoCampo(DatoComune);
    v.provincia = TestoCampo(DatoProvincia);
    v.telefono = TestoCampo(DatoTelefono);
    v.fax = TestoCampo(DatoFax);
    v.nazione = TestoCampo(DatoNazione);
    v.recapito = qobject_cast<QCheckBox *>(ControlloDato(DatoRecapito))->isChecked();
    return v;
}

// Writes a person into inner card 2. The role's code is turned into its place in the combo box,
// and a code not found falls back to the first entry.
void frmRubrica::MostraResponsabile(const SchedaResponsabile::Valori &v)
{
    qobject_cast<QComboBox *>(ControlloDato(DatoTipoMansione))
        ->setCurrentIndex(std::max(0, SchedaResponsabile::IndiceMansione(v.mansione)));
    TestoCampo(DatoCognome, v.cognome);
    TestoCampo(DatoNome, v.nome);
    TestoCampo(DatoCodFiscale, v.codiceFiscale);
    TestoCampo(DatoDataNascita, v.dataNascita);
    TestoCampo(DatoSesso, v.sesso);
    TestoCampo(DatoComuneNascita, v.comuneNascita);
    TestoCampo(DatoProvinciaNascita, v.provinciaNascita);
    TestoCampo(DatoRecapiti, v.recapiti);
    TestoCampo(DatoEmail, v.email);
}

SchedaResponsabile::Valori frmRubrica::ValoriResponsabile() const
{
    SchedaResponsabile::Valori v;
    const auto *combo = qobject_cast<QComboBox *>(ControlloDato(DatoTipoMansione));
    // The stored value is the code attached to the entry, not its position. With nothing chosen
    // there is no entry to ask, so the constant for no role is used.
    v.mansione = combo->currentIndex() < 0 ? SchedaResponsabile::NessunaMansione : combo->currentData().toInt();
    v.cognome = TestoCampo(DatoCognome);
    v.nome = TestoCampo(DatoNome);
    v.codiceFiscale = TestoCampo(DatoCodFiscale);
    v.dataNascita = TestoCampo(DatoDataNascita);
    v.sesso = TestoCampo(DatoSesso);
    v.comuneNascita = TestoCampo(DatoComuneNascita);
    v.provinciaNascita = TestoCampo(DatoProvinciaNascita);
    v.recapiti = TestoCampo(DatoRecapiti);
    v.email = TestoCampo(DatoEmail);
    return v;
}

// Writes a service into inner card 3. Setting the code and the months raises their change rules,
// so the hint and the annual amount follow without a call from here.
void frmRubrica::MostraAbbonamento(const SchedaAbbonamento::Valori &v)
{
    TestoCampo(DatoProgramma, v.sigla);
    // ValoriAbbonamento reads this state back as siglaModificabile, so the control itself carries
    // it between showing and confirming.
    ControlloDato(DatoProgramma)->setEnabled(v.siglaModificabile);
    TestoCampo(DatoInizio, v.dataInizio);
    TestoCampo(DatoFine, v.dataFine);
    TestoCampo(DatoNoteAbbonamenti, v.note);
    TestoCampo(DatoAvviamento, v.dataAvviamento);
    for (int m = 0; m < 12; ++m)
        TestoCampo(quint8(DatoGen + m), v.mesi[size_t(m)]);
    // Ticking one box unticks the other two. The single month goes before billing in arrears, and
    // with neither of them billing in advance is ticked.
    ImpostaCasella(v.singoloMese ? chkSingoloMese : v.posticipata ? chkPosticipata : chkAnticipata, true);
    // Setting the manual box also sets the automatic one to the opposite.
    ImpostaCasella(chkImpManuale, v.importiManuali);
    // No value means that no description was found for the code; the label is then emptied and
    // hidden.
    const std::optional<QString> descrizione = SchedaAbbonamento::Descrizione(v.sigla, Connessione());
    etcLabel[49]->setText(descrizione.value_or(QString()));
    etcLabel[49]->setVisible(descrizione.has_value());
}

// Reads inner card 3 as it stands. Dates and amounts stay texts here; checking them is left to
// SchedaAbbonamento::Conferma.
SchedaAbbonamento::Valori frmRubrica::ValoriAbbonamento() const
{
    SchedaAbbonamento::Valori v;
    v.sigla = TestoCampo(DatoProgramma);
    v.dataInizio = TestoCampo(DatoInizio);
    v.dataFine = TestoCampo(DatoFine);
    v.note = TestoCampo(DatoNoteAbbonamenti);
    v.dataAvviamento = TestoCampo(DatoAvviamento);
    // Index 0 is January, the same order in which MostraAbbonamento writes them.
    for (int m = 0; m < 12; ++m)
        v.mesi[size_t(m)] = TestoCampo(quint8(DatoGen + m));
    v.anticipata = chkAnticipata->isChecked();
    v.posticipata = chkPosticipata->isChecked();
    v.singoloMese = chkSingoloMese->isChecked();
    v.importiManuali = chkImpManuale->isChecked();
    v.importiAutomatici = chkImpAutomatico->isChecked();
    v.siglaModificabile = ControlloDato(DatoProgramma)->isEnabled();
    return v;
}

void frmRubrica::MostraAddebito(const SchedaAddebito::ValoriScheda &v)
{
    // The values are whole already: the amount's live rules stay quiet.
    const QScopedValueRollback<bool> fermo(m_ricalcoloAddebito, true);
    TestoCampo(DatoFattura, v.descrizione);
    TestoCampo(DatoQuantita, v.quantita);
    TestoCampo(DatoImpUnitario, v.importoUnitario);
    TestoCampo(DatoImporto, v.importo);
    TestoCampo(DatoPeriodoDal, v.inizioPeriodo);
    TestoCampo(DatoPeriodoAl, v.finePeriodo);
    // From here on come parts of the charge that no field holds. They are kept in members, and
    // ValoriAddebito copies them back into the row, so the two lists of assignments must stay in
    // step.
    cSiglaPrestazioneRiga = v.riga.siglaPrestazione;
    cSiglaIvaRiga = v.riga.siglaIva;
    cContoRicavoRiga = v.riga.contoRicavo;
    nTipoAddebitoRiga = v.riga.tipoAddebito;
    lRichiestaQuantita = v.riga.richiestaQuantita;
    // Quantity and unit price appear only for services that ask for a quantity.
    MostraQuantita(v.riga.richiestaQuantita);
    ControlloDato(DatoImporto)->setEnabled(v.importoAbilitato);
    etcLabel[97]->setText(v.etichettaTipoServizio);
    etcLabel[84]->setText(v.etichettaTipoAddebito);
    etcLabel[88]->setText(v.etichettaIva);
    etcLabel[90]->setText(v.etichettaConto);
}

// Starts from the charge kept in m_valoriAddebito, so parts with neither control nor member of
// their own survive, such as the pending quantity. What the controls and the members hold now is
// laid over it.
SchedaAddebito::ValoriScheda frmRubrica::ValoriAddebito() const
{
    SchedaAddebito::ValoriScheda v = m_valoriAddebito;
    v.descrizione = TestoCampo(DatoFattura);
    v.quantita = TestoCampo(DatoQuantita);
    v.importoUnitario = TestoCampo(DatoImpUnitario);
    v.importo = TestoCampo(DatoImporto);
    v.inizioPeriodo = TestoCampo(DatoPeriodoDal);
    v.finePeriodo = TestoCampo(DatoPeriodoAl);
    // Taken from the window's flag, which turns false once the row has been confirmed.
    v.riga.nuovaRiga = lNuovaRigaScheda;
    v.riga.siglaPrestazione = cSiglaPrestazioneRiga;
    v.riga.siglaIva = cSiglaIvaRiga;
    v.riga.contoRicavo = cContoRicavoRiga;
    v.riga.tipoAddebito = nTipoAddebitoRiga;
    v.riga.richiestaQuantita = lRichiestaQuantita;
    // Whether the amount may be typed is read from the control, where MostraAddebito and
    // FuocoAddebito set it.
    v.importoAbilitato = ControlloDato(DatoImporto)->isEnabled();
    return v;
}

// The grid is written from its list first and the row chosen after, because a row just added does
// not exist in the grid before that.
void frmRubrica::SelezionaRiga(GriglieRubrica::Griglia quale, int riga)
{
    MostraLista(quale);
    grdInput[size_t(quale)]->RigaCorrente(riga);
}

bool frmRubrica::ConfermaEliminazione(const QString &domanda, const QString &descrizione)
{
    // The description goes on a second line and is closed by the question mark. No is the default
    // button, so Enter pressed by habit deletes nothing.
    return tqSistema::Messaggio(domanda + QLatin1Char('\n') + descrizione.trimmed() + QLatin1Char('?'),
                                tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2,
                                windowTitle()) == tqSistema::vbYes;
}

void frmRubrica::SelezioneDopoEliminazione(GriglieRubrica::Griglia quale, int riga)
{
    // The grid keeps the removed row's place (the last row when it was the
    // last); then the row before it is selected, unless that place is row 1.
    MostraLista(quale);
    GrigliaRighe &g = *grdInput[size_t(quale)];
    // With five rows and the fifth deleted, four remain: min(5, 4) is 4 and row 3 gets selected.
    // Deleting the third gives 3 and then 2. Deleting the only row gives 0, no row.
    int selezionata = std::min(riga, g.Righe());
    if (selezionata > 1)
        --selezionata;
    g.RigaCorrente(selezionata);
    // The number of the open row moves back by one and stops at 0, the value for no row.
    m_rigaInterna[size_t(quale)] = std::max(0, m_rigaInterna[size_t(quale)] - 1);
}

// Fills an inner card before it is shown. Each case writes the fields and then sets
// lNuovaRigaScheda and the row number in m_rigaInterna; the confirmation relies on both to choose
// between changing a row and adding one.
void frmRubrica::SchedaInternaVisualizza(DatiScheda &, quint8 nScheda, qint32 nOperazione, bool &Annulla)
{
    // Pages 5 and 6 only show what was issued and received, so there is no card to open.
    if ((nScheda < 1 || nScheda > 4) && nScheda != 7) {
        MainModulo::MessaggioNonDisponibile(windowTitle());
        Annulla = true;
        return;
    }
    // Modify on a list without a selected row prepares a new row, as add does.
    const int selezionata = nOperazione == tqFrame::SchedaInterna::Aggiungi ? 0 : grdInput[nScheda]->RigaCorrente();
    switch (nScheda) {
    case 1: {
        // The selected row must also exist in the list; row 1 is element 0. Anything else opens an
        // empty card.
        const bool esistente = selezionata >= 1 && size_t(selezionata) <= m_liste.sedi.size();
        // Read before MostraSede changes the box. DaRiga receives it as its second value, with 0
        // in place of no choice.
        const int indice = qobject_cast<QComboBox *>(ControlloDato(DatoTipoSede))->currentIndex();
        MostraSede(esistente ? SchedaSede::DaRiga(m_liste.sedi[size_t(selezionata - 1)], std::max(0, indice))
                             : SchedaSede::Valori{});
        // The nation's description belongs to the row shown before; the confirmation decides anew
        // whether to show it.
        etcLabel[100]->hide();
        // One flag serves every inner card, so a case that did not set it would inherit the answer
        // of the card opened before.
        lNuovaRigaScheda = !esistente;
        m_rigaInterna[1] = esistente ? selezionata : 0;
        break;
    }
    case 2: {
        const bool esistente = selezionata >= 1 && size_t(selezionata) <= m_liste.persone.size();
        SchedaResponsabile::Valori v;
        if (esistente)
            SchedaResponsabile::DaRiga(m_liste.persone[size_t(selezionata - 1)], v);
        MostraResponsabile(v);
        lNuovaRigaScheda = !esistente;
        m_rigaInterna[2] = esistente ? selezionata : 0;
        break;
    }
    case 3: {
        // Here the module decides which row is meant, and answers 0 when the card is for a new
        // one.
        const SchedaAbbonamento::Preparazione p =
            SchedaAbbonamento::Prepara(m_liste.prestazioni, nOperazione, selezionata);
        MostraAbbonamento(p.valori);
        lNuovaRigaScheda = p.riga == 0;
        m_rigaInterna[3] = p.riga;
        break;
    }
    case 4: {
        m_valoriAddebito = SchedaAddebito::Prepara(m_liste.addebiti, selezionata);
        lNuovaRigaScheda = m_valoriAddebito.riga.nuovaRiga;
        // The row number is kept only if the module did not prepare a new charge.
        m_rigaInterna[4] = lNuovaRigaScheda ? 0 : selezionata;
        MostraAddebito(m_valoriAddebito);
        // Cleared after MostraAddebito, because writing the description raises the flag.
        m_descrizioneAddebitoCambiata = false;
        // No service chosen in the lookup yet for this row.
        mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), false);
        break;
    }
    case 7: {
        const bool esistente = selezionata >= 1 && size_t(selezionata) <= m_liste.allegati.size();
        // Whether the customer is stored decides what can be opened: before the first save there
        // is no stored document yet.
        const bool salvato = Frame()->IDRecord() != 0;
        auto *apri = qobject_cast<QCheckBox *>(ControlloDato(DatoApri));
        QWidget *sfoglia = ControlloDiNome(QStringLiteral("cmdSfoglia"));
        apri->setChecked(false);
        etcLabel[54]->hide();
        if (!esistente) {
            // The file first: the dialog opens at once.
            cmdSfoglia_Click();
            TestoCampo(DatoNote, QString());
            apri->setVisible(salvato);
            etcLabel[55]->hide();
            sfoglia->show();
            // 0 marks an attachment without a stored record.
            nIDAllegato = 0;
            ControlloDato(DatoNomeFile)->setEnabled(true);
            lNuovaRigaScheda = true;
            m_rigaInterna[7] = 0;
        } else {
            // Only the notes change: the file keeps its name.
            const RigheRubrica::Allegato &a = m_liste.allegati[size_t(selezionata - 1)];
            apri->hide();
            sfoglia->hide();
            etcLabel[68]->setText(QStringLiteral("Nome file completo: ") + a.nomeFile + a.estensione);
            etcLabel[55]->setVisible(salvato);
            TestoCampo(DatoNomeFile, a.nomeFile);
            TestoCampo(DatoNote, a.note);
            nIDAllegato = a.id;
            // The extension is not shown in a field, so it is remembered here together with the
            // source path and put back into the row on confirmation.
            cEstensioneFile = a.estensione;
            cNomeFileImportato = a.fileImportato;
            m_rigaInterna[7] = selezionata;
            // The name is locked in this case and unlocked in the other, because the control is
            // shared by both.
            ControlloDato(DatoNomeFile)->setEnabled(false);
            lNuovaRigaScheda = false;
        }
        break;
    }
    default:
        break;
    }
}

// Moves an inner card into its list. Each module checks the values, writes the row and returns its
// number. The flag and the row number are then updated, so a second confirmation changes that row
// instead of adding another. A refusal raised as RifiutoScheda is shown at the end, with the focus
// on its field.
void frmRubrica::SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32, bool &Annulla)
{
    // New or changed is the window's own flag: the frame passes 2 for any open card.
    try {
        switch (nScheda) {
        case 1: {
            const SchedaSede::Valori v = ValoriSede();
            // The nation is looked up again here, so a code typed just before OK is checked too.
            // The label is brought up to date even when the code is refused.
            const SchedaSede::EsitoNazione esito =
                SchedaSede::VerificaNazione(tg::ConnessioneCondivisa(MainModulo::ConnessioneTabelle), v.nazione);
            QLabel *etichetta = etcLabel[100];
            etichetta->setText(esito.etichetta);
            etichetta->setVisible(esito.etichettaVisibile);
            if (esito.etichettaVisibile) {
                QPalette p = etichetta->palette();
                // The colour tells an unknown code from a plain description.
                p.setColor(QPalette::Window, esito.inesistente ? DirettiveCampo::ColoreInesistente()
                                                               : DirettiveCampo::ColoreDescrizione());
                etichetta->setPalette(p);
                etichetta->setAutoFillBackground(true);
            }
            if (!esito.accettata) {
                Annulla = true;
                DaiFuoco(QStringLiteral("txtNazione"));
                return;
            }
            // Reached only with an accepted nation. The returned number is that of the row
            // written, old or new.
            const int riga = SchedaSede::Conferma(m_liste.sedi, v, lNuovaRigaScheda, m_rigaInterna[1]);
            lNuovaRigaScheda = false;
            m_rigaInterna[1] = riga;
            SelezionaRiga(GriglieRubrica::Sedi, riga);
            return;
        }
        case 2: {
            const int riga = SchedaResponsabile::Conferma(m_liste.persone, ValoriResponsabile(), lNuovaRigaScheda,
                                                          m_rigaInterna[2], windowTitle());
            lNuovaRigaScheda = false;
            m_rigaInterna[2] = riga;
            SelezionaRiga(GriglieRubrica::Responsabili, riga);
            return;
        }
        case 3: {
            const int aperta = m_rigaInterna[3];
            // A row counts as existing only if the card was opened on it and the list still has
            // it.
            const bool esiste = !lNuovaRigaScheda && aperta >= 1 && size_t(aperta) <= m_liste.prestazioni.size();
            // A null row tells the module that the service is new. The pointer leads into the
            // vector, so it is valid only until the list is changed by Scrivi further down.
            const std::optional<SchedaAbbonamento::Esito> e = SchedaAbbonamento::Conferma(
                ValoriAbbonamento(), esiste ? &m_liste.prestazioni[size_t(aperta - 1)] : nullptr, Connessione(),
                windowTitle());
            if (!e) {
                // A code that differs from the catalogue's only in case: refused without a word.
                Annulla = true;
                return;
            }
            // A notice does not stop the confirmation; the row is written after it.
            if (e->avviso)
                tqSistema::Messaggio(e->avviso->testo, e->avviso->stile, e->avviso->titolo);
            // 0 asks for a new row, any other number replaces that one.
            const int riga = SchedaAbbonamento::Scrivi(m_liste.prestazioni, esiste ? aperta : 0, e->riga);
            lNuovaRigaScheda = false;
            m_rigaInterna[3] = riga;
            SelezionaRiga(GriglieRubrica::Prestazioni, riga);
            return;
        }
        case 4: {
            // A description typed and OK pressed at once: decoded now, as leaving it does.
            if (m_descrizioneAddebitoCambiata)
                CompletaAddebito(aDati);
            // The amounts' and the period's own checks first, as leaving them runs them.
            for (quint8 n : {DatoQuantita, DatoImpUnitario, DatoImporto, DatoPeriodoDal, DatoPeriodoAl}) {
                // ValidaCampo passes over hidden or disabled fields, so a charge without quantity
                // is not held up by the two fields it does not show.
                bool rifiutato = false;
                ValidaCampo(n, rifiutato);
                if (rifiutato) {
                    Annulla = true;
                    return;
                }
            }
            // The values are read from the card again, because decoding the description and the
            // checks above may have changed them.
            const SchedaAddebito::Confermata fatto =
                SchedaAddebito::Conferma(m_liste.addebiti, ValoriAddebito(), lNuovaRigaScheda, m_rigaInterna[4],
                                         RigheRubrica::CasseAziendaInLinea());
            lNuovaRigaScheda = false;
            m_rigaInterna[4] = fatto.riga;
            SelezionaRiga(GriglieRubrica::Addebiti, fatto.riga);
            return;
        }
        case 7:
            ConfermaAllegato(Annulla);
            return;
        default:
            MainModulo::MessaggioNonDisponibile(windowTitle());
            Annulla = false;
            return;
        }
    } catch (const ValidazioneRubrica::RifiutoScheda &r) {
        // Nothing was selected or marked as confirmed at this point, so the card stays open with
        // its values.
        tqSistema::Messaggio(r.Descrizione(), r.Stile(), r.Titolo());
        Annulla = true;
        DaiFuoco(r.Fuoco());
    }
}

// Takes the selected row out of its list after a question. Branches, people, services and charges
// disappear from m_liste only and reach the database with the customer's save; a stored attachment
// is deleted immediately.
void frmRubrica::SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &Annulla)
{
    if ((nScheda < 1 || nScheda > 4) && nScheda != 7) {
        MainModulo::MessaggioNonDisponibile(windowTitle());
        Annulla = true;
        return;
    }
    const int riga = grdInput[nScheda]->RigaCorrente();
    switch (nScheda) {
    case 1:
        if (riga >= 1 && size_t(riga) <= m_liste.sedi.size() &&
            ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione della sede"),
                                 SchedaSede::DescrizioneRiga(m_liste.sedi[size_t(riga - 1)]))) {
            // Grid rows count from 1 and vector elements from 0.
            m_liste.sedi.erase(m_liste.sedi.begin() + (riga - 1));
            // The row removed may have been the postal address, so the mark is settled again
            // before the grid is redrawn.
            SchedaSede::MarcaRecapito(m_liste.sedi);
            SelezioneDopoEliminazione(GriglieRubrica::Sedi, riga);
            return;
        }
        // Whatever the answer, the list keeps a postal address.
        SchedaSede::MarcaRecapito(m_liste.sedi);
        SelezionaRiga(GriglieRubrica::Sedi, riga);
        return;
    case 2:
        if (riga >= 1 && size_t(riga) <= m_liste.persone.size() &&
            ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione del contatto"),
                                 SchedaResponsabile::DescrizioneRiga(m_liste.persone[size_t(riga - 1)]))) {
            m_liste.persone.erase(m_liste.persone.begin() + (riga - 1));
            SelezioneDopoEliminazione(GriglieRubrica::Responsabili, riga);
        }
        return;
    case 3:
        if (riga >= 1 && size_t(riga) <= m_liste.prestazioni.size()) {
            // A reference into the list: it serves for the question and must not be used after the
            // erase.
            const RigheRubrica::Abbonamento &a = m_liste.prestazioni[size_t(riga - 1)];
            if (ConfermaEliminazione(
                    QStringLiteral("Confermi l'eliminazione della fatturazione automatica della prestazione"),
                    a.sigla + QStringLiteral(" - ") + a.descrizione)) {
                m_liste.prestazioni.erase(m_liste.prestazioni.begin() + (riga - 1));
                SelezioneDopoEliminazione(GriglieRubrica::Prestazioni, riga);
            }
        }
        return;
    case 4:
        try {
            // The module writes the question, since it depends on the charge. An empty one means
            // that there is nothing to delete, and a charge that may not be deleted is refused
            // with an exception.
            const QString domanda =
                SchedaAddebito::DomandaEliminazione(m_liste.addebiti, riga, Connessione(), windowTitle());
            if (!domanda.isEmpty() &&
                tqSistema::Messaggio(domanda, SchedaAddebito::StileDomanda, windowTitle()) == tqSistema::vbYes) {
                SchedaAddebito::Elimina(m_liste.addebiti, riga);
                SelezioneDopoEliminazione(GriglieRubrica::Addebiti, riga);
            }
        } catch (const ValidazioneRubrica::RifiutoScheda &r) {
            tqSistema::Messaggio(r.Descrizione(), r.Stile(), r.Titolo());
        }
        return;
    case 7:
        if (riga >= 1 && size_t(riga) <= m_liste.allegati.size()) {
            const RigheRubrica::Allegato a = m_liste.allegati[size_t(riga - 1)];
            if (ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione dell'allegato "), a.nomeFile)) {
                // A stored one goes at once, its row first, then its file and the emptied folder.
                if (a.id > 0) {
                    try {
                        ArchivioAllegati(Connessione())
                            .Elimina(a.id,
                                     GriglieRubrica::CartellaAllegatiCliente(TestoCampo(DatoCodice).toLongLong()));
                    } catch (const std::exception &e) {
                        SegnalaErroreAllegato(e, windowTitle());
                        // The row stays in the list, because its deletion did not succeed.
                        return;
                    }
                }
                m_liste.allegati.erase(m_liste.allegati.begin() + (riga - 1));
                SelezioneDopoEliminazione(GriglieRubrica::Allegati, riga);
            }
        }
        // The link under the grid disappears together with the last attachment.
        MostraApriDocumento();
        return;
    default:
        return;
    }
}

// Lets the user choose the file of a new attachment and keeps its path and extension in members.
// Label 68 is more than a display: ConfermaAllegato takes an empty label to mean that no file was
// chosen.
void frmRubrica::cmdSfoglia_Click()
{
    const QString percorso = FileAllegati::ScegliFile(this, QStringLiteral("Tutti i file (*.*)|*.*"));
    const QString estensione = FileAllegati::EstensioneFile(percorso);
    // Cancelled, or a name without "." (no extension to split off): no file chosen.
    if (percorso.isEmpty() || estensione.isEmpty()) {
        etcLabel[68]->clear();
        TestoCampo(DatoNomeFile, QString());
        cNomeFileImportato.clear();
        cEstensioneFile.clear();
        return;
    }
    // The full path is kept as the source from which the document is copied when it is stored.
    cNomeFileImportato = percorso;
    cEstensioneFile = estensione;
    // The name is only a proposal: the user can change it, while the extension stays that of the
    // file.
    TestoCampo(DatoNomeFile, FileAllegati::NomeSenzaEstensione(percorso));
    etcLabel[68]->setText(QStringLiteral("File importato: ") + percorso);
}

QStringList frmRubrica::NomiAllegati(int esclusa) const
{
    QStringList nomi;
    // esclusa counts from 1 and i from 0: with esclusa 2 the element 1 is skipped, and with 0 none
    // is.
    for (size_t i = 0; i < m_liste.allegati.size(); ++i)
        if (int(i) + 1 != esclusa)
            nomi << m_liste.allegati[i].nomeFile + m_liste.allegati[i].estensione;
    return nomi;
}

// Confirms an attachment. It describes the card to SchedaInternaAllegato::Conferma and gives it
// three actions: store the document, tell a failure, show the row. The actions refer to the local
// variables here, so they may run only before this method returns.
void frmRubrica::ConfermaAllegato(bool &Annulla)
{
    const bool nuova = lNuovaRigaScheda;
    const int n = m_rigaInterna[7];
    // A new attachment, or a row number outside the list, starts from an empty row.
    const bool esistente = !nuova && n >= 1 && size_t(n) <= m_liste.allegati.size();
    const QString nome = TestoCampo(DatoNomeFile);
    const qint64 codice = TestoCampo(DatoCodice).toLongLong();
    const SchedaInternaAllegato::Scheda scheda{
        .finestra = this,
        .frame = Frame(),
        .sfoglia = ControlloDiNome(QStringLiteral("cmdSfoglia")),
        .campoNome = ControlloDato(DatoNomeFile),
        .apri = ControlloDato<QCheckBox>(DatoApri),
        .attesa = etcLabel[54],
        .datoNomeFile = DatoNomeFile,
        .nome = nome,
        .fileScelto = !etcLabel[68]->text().isEmpty(),
        .nuovo = nuova,
        .estensione = cEstensioneFile,
        .origine = cNomeFileImportato,
        .cartella = GriglieRubrica::CartellaAllegatiCliente(codice),
        .registrato = Frame()->IDRecord() != 0,
    };
    // A copy: the list is not touched until the row is shown, so a failed write leaves it as it
    // was.
    RigheRubrica::Allegato riga = esistente ? m_liste.allegati[size_t(n - 1)] : RigheRubrica::Allegato();
    riga.id = nIDAllegato;
    riga.nomeFile = nome;
    riga.note = TestoCampo(DatoNote);
    riga.estensione = cEstensioneFile;
    // For a customer not yet saved the row must remember where the file is, because the customer's
    // first save will store it.
    if (!scheda.registrato)
        riga.fileImportato = cNomeFileImportato;
    const bool confermata = SchedaInternaAllegato::Conferma(
        scheda,
        {.registra =
             [&] {
                 // A stored customer's document is stored at once; the list shows it only once stored.
                 ArchivioAllegati::Allegato a;
                 a.id = nIDAllegato;
                 a.codRubrica = codice;
                 a.nomeFile = nome;
                 a.estensione = cEstensioneFile;
                 a.note = riga.note;
                 a.origine = cNomeFileImportato;
                 tg::Percorso(tg::PercorsoAllegatiRecord, scheda.cartella);
                 // The id returned goes into the row, so a later change or deletion finds the
                 // stored record.
                 riga.id = ArchivioAllegati(Connessione())
                               .Salva(a, scheda.cartella, Orologio::Adesso(), FileAllegati::LimiteDocumento);
             },
         .fallito =
             [this](const std::exception &e, bool &annulla) {
                 SegnalaErroreAllegato(e, windowTitle());
                 // Tells the frame to keep the card open for another attempt.
                 annulla = true;
             },
         .mostra =
             [&] {
                 int scritta = n;
                 if (esistente) {
                     m_liste.allegati[size_t(n - 1)] = riga;
                 } else {
                     m_liste.allegati.push_back(riga);
                     // After the push the new row is the last one: with three attachments before,
                     // it is row 4.
                     scritta = int(m_liste.allegati.size());
                 }
                 // From now on the card stands for this stored row, and confirming it again
                 // changes the row.
                 nIDAllegato = riga.id;
                 lNuovaRigaScheda = false;
                 m_rigaInterna[7] = scritta;
                 SelezionaRiga(GriglieRubrica::Allegati, scritta);
             }},
        Annulla);
    if (confermata)
        MostraApriDocumento();
}

// Opens the document of the selected attachment with the system's program. attesa is the wait
// label beside the link that was clicked.
void frmRubrica::ApriAllegato(QLabel *attesa)
{
    const int riga = grdInput[7]->RigaCorrente();
    if (riga < 1 || size_t(riga) > m_liste.allegati.size())
        return;
    const RigheRubrica::Allegato &a = m_liste.allegati[size_t(riga - 1)];
    attesa->show();
    // Painted at once: the call below holds the event loop, so an ordinary update could appear
    // only after the opening.
    attesa->repaint();
    // What opens (or not) is the desktop's business: a missing file shows nothing.
    try {
        const QString cartella = GriglieRubrica::CartellaAllegatiCliente(TestoCampo(DatoCodice).toLongLong());
        (void)MainModulo::Servizi().ApriCollegamento(
            QUrl::fromLocalFile(FileAllegati::PercorsoAllegato(cartella, a.nomeFile, a.estensione)));
    } catch (const Errore &) {
        // A name leading out of the folder names no document of it.
    }
    attesa->hide();
}

void frmRubrica::MostraApriDocumento()
{
    // A new customer's attachments are still only rows that point to their source files, so the
    // link waits for the first save.
    etcLabel[69]->setVisible(!m_liste.allegati.empty() && Frame()->IDRecord() != 0);
}

void frmRubrica::Stampa(quint8)
{
    // Opened as a lookup over another window, the card does not print.
    if (!ContestoStampa::StampaConsentita())
        return;
    SceltaElencoNominativi scelta;
    // With neither button chosen the list gets no order of its own.
    scelta.ordine = optCodice->isChecked()           ? SceltaElencoNominativi::Ordine::Codice
                    : optRagioneSociale->isChecked() ? SceltaElencoNominativi::Ordine::RagioneSociale
                                                     : SceltaElencoNominativi::Ordine::Nessuno;
    scelta.intervallo = chkNominativi->isChecked();
    // Read through the text property, with outer blanks removed. Both ends are passed even without
    // an interval; intervallo says whether they count.
    scelta.dal = ControlloDato(DatoDal)->property("text").toString().trimmed();
    scelta.al = ControlloDato(DatoAl)->property("text").toString().trimmed();
    StampaElencoNominativi(this, scelta);
}

// Checks a customer just before it is opened from the list. Other operations and ids that are not
// positive pass without a check.
void frmRubrica::SelezioneValidate(qint32 IDRecord, bool &Annulla, qint32 Operazione)
{
    if (Operazione != tqFrame::Selezione::Apri || IDRecord <= 0)
        return;
    // A customer deleted by another user since the list was read is not opened.
    if (Archivio().Leggi(IDRecord))
        return;
    Annulla = true;
    tqSistema::Messaggio(MessaggioClienteInesistente, tqSistema::vbExclamation, windowTitle());
    // The list is read again after the frame has ended this selection, and only if it is still the
    // view on screen.
    QTimer::singleShot(0, this, [this] {
        if (Frame() && Frame()->Visualizza() == tqFrame::Vista::Elenco)
            Frame()->RileggeDatabase();
    });
}

// While the search field has the focus the panel is emptied and, through the flag, stays so; it
// would otherwise be read again at each move of the list.
void frmRubrica::CampoRicercaFocus()
{
    m_campoRicercaAttivo = true;
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlBloccaFatturazione"), QString());
    if (Frame())
        Frame()->RisolviMacro();
}

void frmRubrica::CampoRicercaLostFocus()
{
    m_campoRicercaAttivo = false;
    // The flag is cleared first, or this call would return without refreshing.
    AggiornaPannelloCliente();
}

// Used when a customer cannot be shown: the card is emptied field by field, the message, if there
// is one, is told, and the window returns to a fresh list.
void frmRubrica::CartaVuotaEdElenco(const QString &messaggio)
{
    DatiScheda &aDati = Frame()->aDatis();
    // Covers the text fields. Boxes are reset below through their rules, and the detail lists by
    // CaricaGriglie(0).
    for (const DefinizioneDato &c : Campi)
        if (c.tipo == C::Testo || c.tipo == C::Memo)
            aDati[c.n].Valore(QString());
    for (quint8 n : {DatoNoteAutomatiche, DatoEscludi, DatoPrivato})
        qobject_cast<QCheckBox *>(ControlloDato(n))->setChecked(false);
    ImpostaCasella(chkBlocca, false);
    ImpostaCasella(chkNo, true);
    etcLabel[94]->hide();
    etcLabel[94]->clear();
    CaricaGriglie(0);
    if (!messaggio.isEmpty())
        tqSistema::Messaggio(messaggio, tqSistema::vbExclamation, windowTitle());
    // Back to the list, read again, once the frame has ended the loading.
    QTimer::singleShot(0, this, [this] {
        if (!Frame() || Frame()->Visualizza() != tqFrame::Vista::SchedaInput)
            return;
        // First the view, then the reading, so it is the visible list that gets refreshed.
        Frame()->Visualizza(tqFrame::Vista::Elenco);
        Frame()->RileggeDatabase();
    });
}

// ---- Option boxes -------------------------------------------------------------------

void frmRubrica::ImpostaCasella(QCheckBox *casella, bool spuntata)
{
    // A real change raises toggled, and the connected rule runs from there; calling it here too
    // would run it twice.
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

// Keeps one box ticked in a group. Ticking the public administration box unticks the others;
// unticking the only ticked box finds none left and ticks it again.
void frmRubrica::CasellaGruppo(QCheckBox *casella)
{
    const bool routing = casella == chkNo || casella == chkPA || casella == chkPrivati3 || casella == chkPrivati4;
    // A box outside the routing group is taken as one of the three billing boxes.
    const QList<QCheckBox *> gruppo = routing ? QList<QCheckBox *>{chkNo, chkPA, chkPrivati3, chkPrivati4}
                                              : QList<QCheckBox *>{chkAnticipata, chkPosticipata, chkSingoloMese};
    // Each group has its own guard. The changes made below raise toggled and come back here, where
    // the set flag skips this block.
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
    // Outside the guard, so it also runs in the nested calls; the outer call comes last and leaves
    // the fields matching the final choice.
    if (routing)
        AbilitaDatiFatturaElettronica();
}

// Manual and automatic amounts are opposites: whichever is changed, the other takes the contrary
// value.
void frmRubrica::CasellaImporti(QCheckBox *casella)
{
    if (!m_inImporti) {
        m_inImporti = true;
        QCheckBox *opposta = casella == chkImpManuale ? chkImpAutomatico : chkImpManuale;
        opposta->setChecked(!casella->isChecked());
        m_inImporti = false;
    }
    // Also served when the automatic box is the one clicked: changing the manual box above raises
    // a nested call that arrives here. The texts are thus refreshed in both cases, after the
    // manual box has its new value.
    if (casella == chkImpManuale) {
        AggiornaIstruzioniMesi();
        AggiornaImportoAnnuo();
    }
}

// Date and reason of the suspension can be typed only while the box is ticked.
void frmRubrica::chkBlocca_Click()
{
    const bool spuntata = chkBlocca->isChecked();
    QWidget *campoData = ControlloDato(DatoDataBlocco);
    campoData->setEnabled(spuntata);
    ControlloDato(DatoNoteBlocco)->setEnabled(spuntata);
    // Today is proposed, and the focus moved, only when the page is on screen. If the box is set
    // while the page is hidden, the date is left to the caller.
    if (spuntata && campoData->isVisible()) {
        qobject_cast<QLineEdit *>(campoData)->setText(DateItaliane::FormatoData(Orologio::Oggi()));
        campoData->setFocus(Qt::OtherFocusReason);
    }
}

void frmRubrica::chkNominativi_Click()
{
    const bool spuntata = chkNominativi->isChecked();
    // The ends of the interval make sense only with the box ticked; their text is kept when it is
    // unticked.
    ControlloDato(DatoDal)->setEnabled(spuntata);
    ControlloDato(DatoAl)->setEnabled(spuntata);
    if (spuntata)
        ControlloDato(DatoDal)->setFocus(Qt::OtherFocusReason);
}

// Adapts the ends of the print interval to the chosen order, since they hold codes in one case and
// names in the other.
void frmRubrica::OrdineStampa(QRadioButton *opzione)
{
    // A code left in a field that now expects a name, or the reverse, would select nothing
    // sensible, so both ends are emptied.
    qobject_cast<QLineEdit *>(ControlloDato(DatoDal))->clear();
    qobject_cast<QLineEdit *>(ControlloDato(DatoAl))->clear();
    // The frame, or part of its descriptors, may not be there yet; aDati(n) needs them.
    if (!opzione->isChecked() || !Frame() || Frame()->aDatis().Conteggio() < NumeroDati)
        return;
    const bool codice = opzione == optCodice;
    for (int n : {DatoDal, DatoAl}) {
        cDato &d = Frame()->aDati(n);
        d.TipoInput(codice ? cDato::InputCifre : cDato::InputTesto);
        // Nine digits and sixty characters are the lengths of the code and of the company name in
        // the field table.
        d.LunghezzaMassima(codice ? 9 : 60);
    }
}

// Enables what the chosen route needs. Everything is first put in the state of no route chosen,
// with the exemption fields open, and each ticked box then adds its part; so the result does not
// depend on what was enabled before.
void frmRubrica::AbilitaDatiFatturaElettronica()
{
    auto etichette = [this](std::initializer_list<int> indici, bool abilitate) {
        for (int i : indici)
            etcLabel[i]->setEnabled(abilitate);
    };
    auto campi = [this](std::initializer_list<int> dati, bool abilitati) {
        for (int n : dati)
            ControlloDato(quint8(n))->setEnabled(abilitati);
    };
    const std::initializer_list<int> intento = {DatoIntento,           DatoSiglaIntento,       DatoAnnoIntento,
                                                DatoProtocolloIntento, DatoProgressivoIntento, DatoDataIntento};

    // Start state: captions of both sections off, exemption on, addresses of the routes off.
    etichette({101, 102, 103, 104}, false);
    etichette({108, 109, 110, 111, 112, 113}, true);
    campi({DatoDestinatario, DatoPEC, DatoIPA, DatoRiferimentoAmministrazione}, false);
    campi(intento, true);
    if (chkNo->isChecked())
        etichette({101, 102}, true);
    if (chkPrivati3->isChecked()) {
        etichette({101, 102}, true);
        campi({DatoDestinatario}, true);
    }
    if (chkPrivati4->isChecked()) {
        etichette({101, 102}, true);
        campi({DatoPEC}, true);
    }
    // The only route that also takes something away: invoices to the public administration close
    // the exemption fields and hide the description of their code.
    if (chkPA->isChecked()) {
        etichette({103, 104}, true);
        etichette({108, 109, 110, 111, 112, 113}, false);
        campi({DatoIPA, DatoRiferimentoAmministrazione}, true);
        campi(intento, false);
        etcLabel[120]->hide();
    }
}

// ---- VAT number, tax code, foreign state ------------------------------------------

void frmRubrica::ImpostaTipoPartitaIva()
{
    auto *campo = qobject_cast<QLineEdit *>(ControlloDato(DatoPartitaIva));
    const QString estero = qobject_cast<QLineEdit *>(ControlloDato(DatoEstero))->text();
    // Setting the normalised text further down raises this method again; the text then equals
    // letta.testo and is not written a second time.
    const ValidazioneRubrica::PartitaIvaLetta letta = ValidazioneRubrica::LeggiPartitaIva(campo->text(), estero);
    // Recorded before the test on the frame, so VerificaPartitaIvaEstera can rely on it even when
    // the descriptors are not ready.
    m_partitaIvaUE = letta.ue;
    if (!Frame() || Frame()->aDatis().Conteggio() < NumeroDati)
        return;
    cDato &iva = Frame()->aDati(DatoPartitaIva);
    // Upper case whatever the type: the number is checked and stored as its capitals.
    iva.Maiuscolo(true);
    if (letta.codice) {
        // A number to be treated as a code gets a limit of 14 characters in place of the check of
        // the Italian number.
        iva.TipoInput(cDato::InputCodice);
        iva.LunghezzaMassima(14);
    } else {
        iva.TipoInput(cDato::InputPartitaIva);
    }
    // A number stored or pasted in lower case: shown, checked and saved in capitals.
    if (campo->text() != letta.testo)
        campo->setText(letta.testo);
    // A foreign customer's tax code is not an Italian one: typed freely.
    Frame()->aDati(DatoCodiceFiscale).TipoInput(!estero.isEmpty() ? cDato::InputTesto : cDato::InputCodiceFiscale);
}

// Shows or removes the warning on an EU number. It reads m_partitaIvaUE, so ImpostaTipoPartitaIva
// must have run on the present values first.
void frmRubrica::VerificaPartitaIvaEstera()
{
    QLabel *avviso = etcLabel[94];
    // Cleared first, so that the early return below leaves no warning of an earlier number.
    avviso->hide();
    avviso->clear();
    const QString partitaIva = qobject_cast<QLineEdit *>(ControlloDato(DatoPartitaIva))->text();
    const QString estero = qobject_cast<QLineEdit *>(ControlloDato(DatoEstero))->text();
    if (partitaIva.isEmpty() || !m_partitaIvaUE)
        return;
    avviso->setText(ValidazioneRubrica::LeggiPartitaIva(partitaIva, estero).avvisoUE);
    // An empty text means nothing to report.
    avviso->setVisible(!avviso->text().isEmpty());
}

// The state decides how the VAT number is read, so the type is settled before the warning is
// worked out again.
void frmRubrica::txtEstero_Change()
{
    ImpostaTipoPartitaIva();
    etcLabel[86]->setVisible(!qobject_cast<QLineEdit *>(ControlloDato(DatoEstero))->text().isEmpty());
    VerificaPartitaIvaEstera();
}

// The refusal parameter is not used: this step helps the typing and cannot stop it.
void frmRubrica::txtCodFiscale_Validate(bool &)
{
    // What the person's tax code tells goes into the fields still empty.
    SchedaResponsabile::Valori v = ValoriResponsabile();
    // The customer's own tax code and name are passed as well, beside the values of the person.
    SchedaResponsabile::AiutoCodiceFiscale(v, MainModulo::ConnessioneTabelle, TestoCampo(DatoCodiceFiscale),
                                           TestoCampo(DatoDenominazione));
    const std::pair<quint8, const QString *> campi[] = {{DatoCognome, &v.cognome},
                                                        {DatoNome, &v.nome},
                                                        {DatoDataNascita, &v.dataNascita},
                                                        {DatoSesso, &v.sesso},
                                                        {DatoComuneNascita, &v.comuneNascita},
                                                        {DatoProvinciaNascita, &v.provinciaNascita}};
    // Only the values that changed are written back.
    for (const auto &[n, testo] : campi)
        if (TestoCampo(n) != *testo)
            TestoCampo(n, *testo);
}

// ---- Other fields -------------------------------------------------------------------

void frmRubrica::txtTipoRA_Change()
{
    // The withholding rate depends on the payment reason. Without a reason it is locked at 0, so a
    // rate typed before is not saved with it.
    const bool causale = !qobject_cast<QLineEdit *>(ControlloDato(DatoTipoRA))->text().isEmpty();
    QWidget *aliquota = ControlloDato(DatoAlqRA);
    aliquota->setEnabled(causale);
    if (!causale)
        qobject_cast<QLineEdit *>(aliquota)->setText(QStringLiteral("0"));
}

void frmRubrica::txtMese_Change(int mese)
{
    auto *casella = qobject_cast<QLineEdit *>(ControlloDato(quint8(DatoGen + mese)));
    const QString testo = casella->text();
    // The sign alone is also what is left after deleting the digits of a negative amount.
    if (testo.isEmpty() || testo == QLatin1String("-")) {
        // Raises the change again, which does the rest.
        casella->setText(QStringLiteral("0"));
        return;
    }
    const std::optional<Currency> valore = Currency::daTesto(testo);
    // A month counts when its value is not zero: "2" turns bold with its caption, while "0" and a
    // text that is no number go back to normal.
    const bool grassetto = valore && *valore != Currency();
    // Field and caption share the month number: June is 5, so its caption is etcLabel[33].
    for (QWidget *w : {static_cast<QWidget *>(casella), static_cast<QWidget *>(etcLabel[28 + mese])}) {
        QFont f = w->font();
        f.setBold(grassetto);
        w->setFont(f);
    }
    AggiornaImportoAnnuo();
}

// Runs the check of one field as if it were being left. Cancel is changed only by that check, so a
// field that is hidden or disabled counts as accepted.
void frmRubrica::ValidaCampo(quint8 nDato, bool &Cancel)
{
    QWidget *campo = ControlloDato(nDato);
    if (!Frame() || !campo || !campo->isVisible() || !campo->isEnabled())
        return;
    Frame()->DatiValidate(Cancel, nDato);
}

// Handles the events of the controls on which the window installed itself as filter. Returning
// true swallows the event; the focus cases only add their work and let it go on to its control.
bool frmRubrica::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const QString testo = static_cast<QKeyEvent *>(evento)->text();
        if (oggetto == ControlloDiNome(QStringLiteral("txtComune")) && testo == QLatin1String("\""))
            return true;
        if (oggetto == ControlloDiNome(QStringLiteral("txtNomeFile")) &&
            std::any_of(testo.begin(), testo.end(), FileAllegati::CarattereVietato))
            return true;
    } else if (evento->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton &&
               (oggetto == etcLabel[55] || oggetto == etcLabel[69])) {
        // The link on the inner card goes with wait label 54, the one under the grid with 70. Both
        // open the row selected in the grid.
        ApriAllegato(oggetto == etcLabel[55] ? etcLabel[54] : etcLabel[70]);
        return true;
    } else if (evento->type() == QEvent::FocusIn && oggetto == dbgElenco) {
        AggiornaPannelloCliente();
    } else if (evento->type() == QEvent::FocusIn && oggetto == ControlloDato(DatoImporto)) {
        FuocoAddebito(DatoImporto);
    } else if (evento->type() == QEvent::FocusIn && oggetto == ControlloDato(DatoQuantita)) {
        FuocoAddebito(DatoQuantita);
    }
    return QWidget::eventFilter(oggetto, evento);
}

// ---- List, panel and inner grids ---------------------------------------------------

void frmRubrica::AggiornaPannelloCliente()
{
    // While a search is typed the list moves without the panel following it.
    if (m_campoRicercaAttivo)
        return;
    try {
        // The page is drawn again only when the panel's content was reported as changed.
        if (PannelloCliente::AggiornaPannelloCliente(Connessione(), Frame()->IDRecord(), m_campoRicercaAttivo))
            Frame()->RisolviMacro();
    } catch (const std::exception &e) {
        Segnala(e);
    }
    // Sent even if the reading failed, so whoever listens still learns which customer is selected.
    emit PannelloDaAggiornare(Frame()->IDRecord());
}

// Reads the seven detail lists of a customer, or empties them with id 0. It also decides, through
// m_griglieIncomplete, whether the card may be saved, and ends with the totals and the picture of
// the stored rows.
void frmRubrica::CaricaGriglie(qint32 IDRecord, qint64 codice)
{
    // Nothing of the customer shown before stays in the lists.
    m_liste = {};
    for (int n = 1; n <= 7; ++n) {
        grdInput[size_t(n)]->Righe(0);
        m_rigaGriglia[size_t(n)] = 0;
    }
    // Reset at each load: reading the customer again is what lifts the refusal to save.
    m_griglieIncomplete = false;
    if (IDRecord > 0) {
        namespace gr = GriglieRubrica;
        // The lists that could not be read, by the caption of their card.
        QStringList nonLetti;
        // A list that reports a failure is noted by caption and the reading goes on, so one
        // message can name all of them.
        const auto esito = [&nonLetti](bool letta, const char *scheda) {
            if (!letta)
                nonLetti << QString::fromUtf8(scheda);
        };
        bool lette = true;
        try {
            // One connection serves the seven readings. An exception ends them, and the lists that
            // follow stay empty.
            const auto c = Connessione();
            esito(gr::CaricaSedi(*grdInput[1], m_liste.sedi, c, IDRecord), "Sedi");
            esito(gr::CaricaResponsabili(*grdInput[2], m_liste.persone, c, IDRecord), "Responsabili");
            esito(gr::CaricaPrestazioni(*grdInput[3], m_liste.prestazioni, c, codice), "Prestazioni Periodiche");
            esito(gr::CaricaAddebiti(*grdInput[4], m_liste.addebiti, c, codice, RigheRubrica::CasseAziendaInLinea()),
                  "Addebiti da fatturare");
            esito(gr::CaricaFatture(*grdInput[5], m_liste.documenti, c, codice), "Fatture emesse - Incassi");
            esito(gr::CaricaIncassi(*grdInput[6], m_liste.incassi, c, codice), "Incassi");
            esito(gr::CaricaAllegati(*grdInput[7], m_liste.allegati, c, codice), "Documenti Allegati");
            // Recorded as the folder of the current customer, as the first save does for a new
            // one.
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
    // Done for empty grids too, since the column layout does not depend on having rows.
    for (int n = 1; n <= 7; ++n)
        m_rigaGriglia[size_t(n)] =
            GriglieRubrica::AdattaGriglia(*grdInput[size_t(n)], static_cast<GriglieRubrica::Griglia>(n));
    MostraTotali();
    // Righe() is the last row, so the latest document in the list is the one taken as chosen at
    // first.
    GriglieRubrica::EvidenziaFatturaAperta(*grdInput[5], m_liste.documenti, grdInput[5]->Righe());
    MostraApriDocumento();
    // Last, when services and charges are in place.
    RicordaRigheCaricate();
}

void frmRubrica::MostraTotali()
{
    // Taxable amount, VAT and total of the charges still to invoice. The totals are worked out
    // from m_liste each time and not adjusted, so they need a call after every change of a list.
    PannelloCliente::CalcolaTotaliAddebiti(m_liste.addebiti, etcLabel[53], etcLabel[63], etcLabel[65]);
    PannelloCliente::CalcolaTotaleFatture(m_liste.documenti, *grdInput[5], etcLabel[57], etcLabel[58]);
    PannelloCliente::CalcolaTotaleIncassi(m_liste.incassi, *grdInput[6], etcLabel[60], etcLabel[59]);
}

// Writes one grid from its list. The changes go into m_liste first and are shown through here;
// nothing is read back from the grid's cells.
void frmRubrica::MostraLista(GriglieRubrica::Griglia quale)
{
    GrigliaRighe &g = *grdInput[size_t(quale)];
    switch (quale) {
    case GriglieRubrica::Sedi:
        GriglieRubrica::Mostra(g, m_liste.sedi);
        break;
    case GriglieRubrica::Responsabili:
        GriglieRubrica::Mostra(g, m_liste.persone);
        break;
    case GriglieRubrica::Prestazioni:
        GriglieRubrica::Mostra(g, m_liste.prestazioni);
        break;
    case GriglieRubrica::Addebiti:
        GriglieRubrica::Mostra(g, m_liste.addebiti);
        break;
    case GriglieRubrica::Fatture:
        GriglieRubrica::Mostra(g, m_liste.documenti);
        break;
    case GriglieRubrica::Incassi:
        GriglieRubrica::Mostra(g, m_liste.incassi);
        break;
    case GriglieRubrica::Allegati:
        GriglieRubrica::Mostra(g, m_liste.allegati);
        break;
    }
    // Done after the rows are written, because their number may have changed.
    m_rigaGriglia[size_t(quale)] = GriglieRubrica::AdattaGriglia(g, quale);
    MostraTotali();
}

Currency frmRubrica::ImportoPrestazioneScritta() const
{
    // A service that cannot be read counts as one without amount: the hint and the annual amount only inform.
    try {
        // The code is taken from the field as typed so far, so it may be incomplete; the change
        // signal of the field calls again for each character.
        return ArchivioGriglieRubrica(Connessione())
            .ImportoPrestazione(qobject_cast<QLineEdit *>(ControlloDato(DatoProgramma))->text());
    } catch (const std::exception &) {
        return Currency();
    }
}

void frmRubrica::AggiornaIstruzioniMesi()
{
    // With manual amounts the months hold money, otherwise shares of the service's amount; the box
    // and that amount decide the hint.
    etcLabel[83]->setText(
        GriglieRubrica::AggiornaIstruzioniMesi(chkImpManuale->isChecked(), ImportoPrestazioneScritta()));
}

// Adds up the year from the fields as they are now. It runs at each change of a month, of the
// service and of the kind of amounts.
void frmRubrica::AggiornaImportoAnnuo()
{
    std::array<Currency, 12> mesi{};
    // A month that is empty or not yet a number counts as zero, so the amount can be shown while
    // the user is still typing.
    for (int m = 0; m < 12; ++m)
        mesi[size_t(m)] = Currency::daTesto(qobject_cast<QLineEdit *>(ControlloDato(quint8(DatoGen + m)))->text())
                              .value_or(Currency());
    etcLabel[98]->setText(
        GriglieRubrica::AggiornaImportoAnnuo(chkImpManuale->isChecked(), mesi, ImportoPrestazioneScritta()));
}
