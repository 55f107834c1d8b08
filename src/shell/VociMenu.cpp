/*
 * Keeps the main menu and the command toolbar as constant tables and turns their picture numbers
 * into theme icons. The literal rows become a vector of Voce once, on first use; the key index
 * then holds pointers into that same vector, so tree and index live as long as the process. Menu
 * and toolbar pictures have separate numberings, each resolved from a number to a list of theme
 * names and from there to the first icon the theme has. That last step depends on the process-wide
 * QIcon theme settings, so PreparaTemaIcone has to run before the picture lists are built.
 */
#include "shell/VociMenu.h"

#include "shell/Edizione.h"

#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace VociMenu {

namespace {

// One table row in literal form, turned into a Voce by costruisciAlbero. It has no member for the
// enabled state, which is worked out from the key during the conversion. Members are filled by
// position, so changing their order means changing every row.
struct Riga
{
    // Empty on separators, so the empty key occurs many times and identifies no row; the other
    // keys are what VoceDaChiave searches, with case respected.
    const char *chiave;
    // Holds accented letters such as those in "Proprietà", so it must be read with fromUtf8; a
    // Latin-1 conversion would garble them.
    const char *testo;
    // Only the last three digits matter to PosizioneDiritti: 11110014 gives position 14. Menus of
    // the bar carry 255, except mnuServizi and mnuHelp, which carry 0 like the submenus.
    qint32 codice;
    // Must name the key of a row further up. A submenu such as mnuIncassi therefore stands before
    // its own items, which lets a reader of the table attach each item in a single pass.
    const char *padre;
    // Key into iconeMenu, not into the toolbar pictures. Several rows may share a number, as the
    // invoice items do with 29.
    int icona;
    // The default lets a row stop after the picture number and still hold a valid empty string
    // instead of a null pointer. Only FatturaImmediata2 and ImpostazioniProgramma supply a text.
    const char *aiuto = "";
};

// The menu tree. Captions are UTF-8. The item "Guida" carries "F1" at the
// right end of its caption after 51 blanks (added below).
const Riga righe[] = {
    // File
    {"mnuFile", "&File", 255, "", -1},
    {"Nuovo", "&Nuova Azienda", 10100001, "mnuFile", 0},
    {"Apri", "&Apri Azienda (metti in linea)", 10100002, "mnuFile", 1},
    {"Chiudi", "&Chiudi Azienda", 0, "mnuFile", 5},
    {"", "-", 0, "mnuFile", -1},
    {"SalvaConNome", "&Salva con Nome Azienda", 10100003, "mnuFile", 2},
    {"Elimina", "Eli&mina Azienda", 10100004, "mnuFile", 3},
    {"ChiudiSessione", "C&hiudi Sessione", 0, "mnuFile", 53},
    {"", "-", 0, "mnuFile", -1},
    {"EsportazioneDati", "Esportazione &Dati in Contabilità Norvel", 10100005, "mnuFile", 19},
    {"DigitalizzazioneFatture", "Esportazione &Fatture in PDF", 10100049, "mnuFile", 61},
    {"Proprieta", "&Proprietà", 10100006, "mnuFile", 20},
    {"", "-", 0, "mnuFile", -1},
    {"MRUList1", "", 0, "mnuFile", -1},
    {"MRUList2", "", 0, "mnuFile", -1},
    {"MRUList3", "", 0, "mnuFile", -1},
    {"MRUList4", "", 0, "mnuFile", -1},
    {"", "-", 0, "mnuFile", -1},
    {"Esci", "&Esci", 0, "mnuFile", 6},

    // Modifica
    {"mnuModifica", "&Modifica", 255, "", -1},
    {"DatiGeneraliAzienda", "Dati &Generali Azienda", 10100051, "mnuModifica", 22},
    {"Rubrica", "&Rubrica Clienti", 11110008, "mnuModifica", 23},
    {"GestioneAllegati", "&Documentazione Digitale", 11110047, "mnuModifica", 28},
    {"", "-Tabelle", 0, "mnuModifica", -1},
    {"Prestazioni", "&Prestazioni Predefinite", 11110009, "mnuModifica", 24},
    {"Gruppi", "&Organizzazione Clienti in Gruppi", 11110010, "mnuModifica", 54},
    {"SigleIva", "Sigle &Iva", 11110011, "mnuModifica", 26},
    {"PianoDeiConti", "Piano dei &Conti", 11110012, "mnuModifica", 27},

    // Gestione
    {"mnuGestione", "&Gestione", 255, "", -1},
    {"FatturaImmediata", "&Fatture / Parcelle - Prima o Unica Numerazione", 11110014, "mnuGestione", 29},
    {"FatturaImmediata1", "Fatture / Parcelle - &Seconda Numerazione", 11110052, "mnuGestione", 29},
    {"mnuFattureIntegrazione1", "Fatture di I&ntegrazione / AutoFatture - Prima o Unica Numerazione", 0, "mnuGestione",
     29},
    {"FatturaImmediata3", "TD16 - &Fatture Reverse Charge Interno", 11110060, "mnuFattureIntegrazione1", 29},
    {"FatturaImmediata4", "TD17 - &Acquisti Servizi dall'estero (Intra-Extra)", 11110062, "mnuFattureIntegrazione1",
     29},
    {"FatturaImmediata5", "TD18 - Acquisti &Beni Intracomunitari", 11110063, "mnuFattureIntegrazione1", 29},
    {"FatturaImmediata6", "TD19 - Acquisti Beni da Soggetti &Esteri", 11110064, "mnuFattureIntegrazione1", 29},
    {"FatturaImmediata7", "TD20 - AutoFatture per &Regolazione e Integrazione", 11110065, "mnuFattureIntegrazione1",
     29},
    {"FatturaImmediata13", "TD28 - Acquisti da San Marino con IVA (fattura cartacea)", 11110072,
     "mnuFattureIntegrazione1", 29},
    {"mnuFattureIntegrazione2", "Fatture di Integra&zione / AutoFatture - Seconda Numerazione", 0, "mnuGestione", 29},
    {"FatturaImmediata8", "TD16 - &Fatture Reverse Charge Interno", 11110066, "mnuFattureIntegrazione2", 29},
    {"FatturaImmediata9", "TD17 - &Acquisti Servizi dall'estero (Intra-Extra)", 11110067, "mnuFattureIntegrazione2",
     29},
    {"FatturaImmediata10", "TD18 - Acquisti &Beni Intracomunitari", 11110068, "mnuFattureIntegrazione2", 29},
    {"FatturaImmediata11", "TD19 - Acquisti Beni da Soggetti &Esteri", 11110069, "mnuFattureIntegrazione2", 29},
    {"FatturaImmediata12", "TD20 - AutoFatture per &Regolazione e Integrazione", 11110070, "mnuFattureIntegrazione2",
     29},
    {"FatturaImmediata14", "TD28 - Acquisti da San Marino con IVA (fattura cartacea)", 11110073,
     "mnuFattureIntegrazione2", 29},
    {"FatturaImmediata2", "&Note di Credito", 11110015, "mnuGestione", 59, "Nota di credito"},
    {"mnuIncassi", "&Incassi", 0, "mnuGestione", 55},
    {"Incassi", "&Incasso Veloce Fatture", 11110016, "mnuIncassi", 55},
    {"IncassoFatture", "Incasso &Documenti per Partita", 10100017, "mnuIncassi", 56},
    {"Saldaconto", "&Saldaconto Clienti", 10100018, "mnuIncassi", 57},
    {"", "-Gestione Automatica", 0, "mnuGestione", -1},
    {"GeneraCanone", "&Generazione Addebiti Periodici", 10100021, "mnuGestione", 33},
    {"PreparaFatture", "Fatt&urazione Importi Addebitati", 10100022, "mnuGestione", 34},
    {"", "-Gestione Servizi ai Clienti", 0, "mnuGestione", -1},
    {"InterventiAssistenza", "&Pratiche Clienti", 11110019, "mnuGestione", 60},
    {"ImportiDaFatturare", "&Addebiti a Clienti", 11110020, "mnuGestione", 32},
    {"ComunicazioneClienti", "&Comunicazioni a Clienti", 10100048, "mnuGestione", 40},
    {"DocumentiStandard", "Gestione &Documenti Standard", 11110013, "mnuGestione", 28},

    // Pro-Forma
    {"mnuProForma", "&Pro-Forma", 255, "", -1},
    {"FatturaProForma", "&Emissione Fattura", 11110023, "mnuProForma", 35},
    {"StampaFattureProForma", "&Stampa Fatture", 10100024, "mnuProForma", 36},
    {"ElencoFattureProForma", "Elenco Fatt&ure", 10100025, "mnuProForma", 37},

    // Fatture Elettroniche
    {"mnuFatturaElettronica", "Fatt&ure Elettroniche", 255, "", -1},
    {"FatturaElettronica", "&Gestione Fatture Elettroniche Emesse", 11110026, "mnuFatturaElettronica", 29},
    {"FECreazioneArchivioZip", "&Creazione / Invio Pacchetti verso SDI", 11110053, "mnuFatturaElettronica", 62},
    {"FEElencoFattureElettroniche", "&Elenco Fatture Elettroniche Emesse/Ricevute", 10100055, "mnuFatturaElettronica",
     40},
    {"EsportazioneFE", "Esp&ortazione Fatture Elettroniche", 10100057, "mnuFatturaElettronica", 65},
    {"CartellaConsultazione", "C&reazione Cartella di Consultazione", 10100061, "mnuFatturaElettronica", 62},
    {"", "-Funzioni Multi Azienda", 0, "mnuFatturaElettronica", -1},
    {"GestioneFEMultiDiarioFlussiSDI", "Elenco Fatture Elettroniche &Importate", 10100054, "mnuFatturaElettronica", 40},
    {"ElencoAziendeDelega", "Elenco &Aziende con Delega Mandato", 10100056, "mnuFatturaElettronica", 40},
    {"", "-Strumenti", 0, "mnuFatturaElettronica", -1},
    {"FELetturaFile", "&Visualizza / Stampa File Esterno", 10100058, "mnuFatturaElettronica", 62},

    // Stampe
    {"mnuStampe", "St&ampe", 255, "", -1},
    {"StampaFatture", "&Fatture", 10100028, "mnuStampe", 39},
    {"StampaNoteCredito", "Note di &Credito", 10100059, "mnuStampe", 36},
    {"", "-", 0, "mnuStampe", -1},
    {"ElencoFatture", "&Elenco Documenti", 10100030, "mnuStampe", 41},
    {"RegistroFattureIncassate", "&Registro Documenti Incassati", 10100031, "mnuStampe", 42},
    {"ElencoIncassi", "Elenco I&ncassi", 10100032, "mnuStampe", 43},
    {"ElencoCrediti", "Elenco Cre&diti", 10100033, "mnuStampe", 44},
    {"Partitario", "&Partitario", 10100034, "mnuStampe", 45},

    // Statistiche
    {"mnuStatistiche", "Statistic&he", 255, "", -1},
    {"RaggruppamentiStatistici", "Tabella Raggruppa&menti", 11110035, "mnuStatistiche", 46},
    {"Statistiche", "&Elenco Prestazioni", 10100036, "mnuStatistiche", 47},

    // Postel
    {"mnuPostel", "&Postel", 255, "", -1},
    {"PostelGenerazioneFile", "&Generazione File POSTEL", 10100037, "mnuPostel", 58},
    {"IncassoAutomaticoPostel", "&Incasso Automatico", 10100038, "mnuPostel", 58},
    {"IncassoBollettiniPostel", "Incasso &Manuale Bollettini ccp", 10100039, "mnuPostel", 58},
    {"StampaBollettiniPostel", "&Stampa Bollettini", 10100040, "mnuPostel", 58},

    // Services: the intermediary hub, base archives, service functions
    {"mnuServizi", "Ser&vizi", 0, "", -1},
    {"", "-Gestione SDI", 0, "mnuServizi", -1},
    {"GestioneSDIMonitoraggioClienti", "Flussi CLIENTI - Monito&raggio", 0, "mnuServizi", 38},
    {"GestioneSDIAcquisizioneClienti", "Flussi CLIENTI - Acq&uisizione", 0, "mnuServizi", 38},
    {"GestioneSDIMonitoraggioSDI", "&Flussi SDI - Monitoraggio", 0, "mnuServizi", 32},
    {"GestioneSDIAcquisizioneSDI", "Flussi &SDI - Acquisizione", 0, "mnuServizi", 32},
    {"GestioneSDIDeleghe", "Flussi SDI - &Deleghe", 0, "mnuServizi", 54},
    {"GestioneSDIDelegheDettagli", "Flussi SDI - Dettagli Deleg&he (sola lettura)", 0, "mnuServizi", 54},
    {"GestioneSDIMonitoraggioSDIDettagli", "Flussi SDI - Dettagli Monitoraggio (verso SDI)", 0, "mnuServizi", 32},
    {"GestioneSDIMonitoraggioSDIDettagli2", "Flussi SDI - Dettagli Monitoraggio (da SDI)", 0, "mnuServizi", 32},
    {"", "-Gestione SDI (solo Test)", 0, "mnuServizi", -1},
    {"CopiaArchivioSdiMese", "Copia Archivio SdI Mese", 0, "mnuServizi", 53},
    {"Decripta", "Ricerca su Fatture Elettroniche", 0, "mnuServizi", 53},
    {"VerificaFirma", "Verifica Firma", 0, "mnuServizi", 53},
    {"GestioneSDIAcquisizioneSDITest", "Flussi SDI - Acquisizione TEST", 0, "mnuServizi", 53},
    {"", "-Archivi Base", 0, "mnuServizi", -1},
    {"Abbonamenti", "&Abbonamenti", 0, "mnuServizi", -1},
    {"Contatti", "&Contatti", 0, "mnuServizi", -1},
    {"RubricaTelefonica", "&Rubrica Telefonica", 0, "mnuServizi", -1},
    {"RubricaEmail", "E&mail Rubrica", 0, "mnuServizi", -1},
    {"EmailInterno", "&Email interno", 0, "mnuServizi", -1},
    {"EmailInvioFatture", "&Invio Fatture per e-mail", 0, "mnuServizi", -1},
    {"TabellaProgrammi", "&Programmi", 0, "mnuServizi", -1},
    {"", "-Stampe", 0, "mnuServizi", -1},
    {"StampaBollettini", "&Bollettini", 0, "mnuServizi", -1},
    {"StampaAbbonamenti", "Abb&onamenti", 0, "mnuServizi", -1},
    {"StampaImportiMensili", "Importi &mensili", 0, "mnuServizi", -1},
    {"", "-Servizi solo in sviluppo", 0, "mnuServizi", -1},
    {"CreaStrutture", "Crea &HTML strutture", 0, "mnuServizi", -1},
    {"GuidaTastiFunzione", "&Guida Tasti Funzione", 0, "mnuServizi", -1},

    // Strumenti
    {"mnuStrumenti", "&Strumenti", 255, "", -1},
    {"CopiaArchiviTq", "Copia Co&mpleta Archivi.tq", 10000071, "mnuStrumenti", 15},
    {"CopiaDiSicurezza", "C&opia di Sicurezza", 10000041, "mnuStrumenti", 15},
    {"RipristinoCopia", "&Ripristino Copie", 10000042, "mnuStrumenti", 16},
    {"", "-", 0, "mnuStrumenti", -1},
    {"ConfigurazioneRete", "&Localizzazione Archivi", 10000043, "mnuStrumenti", 7},
    {"Aggiornamento", "&Aggiornamento Programma", 10000044, "mnuStrumenti", 48},
    {"ImpostazioniProgramma", "&Impostazioni del Programma", 0, "mnuStrumenti", 63,
     "Collegamenti con SdI, assistenza, posta, Postel e BancoPosta, delega, programmi esterni"},
    {"", "-", 0, "mnuStrumenti", -1},
    {"ServizioAssistenza", "&Servizio Assistenza", 10000045, "mnuStrumenti", 49},
    {"TeleAssistenza", "&TeleAssistenza", 10000046, "mnuStrumenti", 21},
    {"", "-", 0, "mnuStrumenti", -1},
    {"AccountUtenti", "Account &Utenti", 0, "mnuStrumenti", 50},
    {"CambioPassword", "&Cambio Password", 0, "mnuStrumenti", 51},

    // ?
    {"mnuHelp", "&?", 0, "", -1},
    {"Guida", "&Guida Utente", 0, "mnuHelp", 10},
    {"", "-", 0, "mnuHelp", -1},
    {"Internet", "Zivedirovud &Varneto On Line", 0, "mnuHelp", 8},
    {"E-Mail", "Invia &E-Mail a Zivedirovud Varneto", 0, "mnuHelp", 9},
    {"Upgrade", "&Storico Aggiornamenti", 0, "mnuHelp", 11},
    {"ElencoTutorial", "Elenco Tutorial &On Line", 0, "mnuHelp", 10},
    {"Informazioni", "&Informazioni su ", 0, "mnuHelp", 12},
};

// Converts the rows one by one in table order, so the rule that parents come before children
// carries over to the vector. Texts that cannot stand complete in the table are finished here.
std::vector<Voce> costruisciAlbero()
{
    std::vector<Voce> albero;
    for (const Riga &r : righe) {
        Voce v;
        v.chiave = QString::fromUtf8(r.chiave);
        v.testo = QString::fromUtf8(r.testo);
        v.aiuto = QString::fromUtf8(r.aiuto);
        v.codice = r.codice;
        v.padre = QString::fromUtf8(r.padre);
        v.icona = r.icona;
        // The four rows MRUList1 to MRUList4 have empty captions in the table and start disabled.
        // The test is on the prefix, so any new key beginning with "MRUList" would start disabled
        // too; everything else, separators included, starts enabled.
        v.abilitata = !v.chiave.startsWith(QStringLiteral("MRUList"));
        // The suffix is part of the caption text and binds no key by itself. The caption of
        // Informazioni ends with a blank in the table, so that the program name can be joined
        // directly to it.
        if (v.chiave == QStringLiteral("Guida"))
            v.testo += QString(51, QLatin1Char(' ')) + QStringLiteral("F1");
        else if (v.chiave == QStringLiteral("Informazioni"))
            v.testo += Edizione::NomeProgramma;
        albero.push_back(v);
    }
    return albero;
}

// Pictures of the menu items by number, as icon-theme names (first found wins).
const QHash<int, QStringList> &iconeMenu()
{
    // Built on the first call and then shared by reference. Numbers may be missing, for example 4,
    // 13 and 52; they give an empty name list and later an empty icon. The names of an entry are
    // in order of preference, so a common name belongs before its substitute.
    static const QHash<int, QStringList> icone = {
        {0, {"document-new"}},
        {1, {"document-open"}},
        {2, {"document-save-as"}},
        {3, {"edit-delete", "user-trash"}},
        {5, {"window-close", "process-stop"}},
        {6, {"application-exit", "system-shutdown"}},
        {7, {"folder-remote", "network-server"}},
        {8, {"web-browser", "applications-internet"}},
        {9, {"mail-message-new", "mail-send"}},
        {10, {"help-browser", "help-contents"}},
        {11, {"software-update-available", "system-software-update"}},
        {12, {"help-about", "dialog-information"}},
        {15, {"drive-harddisk", "media-floppy"}},
        {16, {"document-revert", "edit-undo"}},
        {19, {"x-office-spreadsheet"}},
        {20, {"document-properties"}},
        {21, {"preferences-desktop-remote-desktop", "network-workgroup"}},
        {22, {"user-home", "go-home"}},
        {23, {"x-office-address-book", "contact-new"}},
        {24, {"package-x-generic"}},
        {26, {"accessories-calculator"}},
        {27, {"accessories-dictionary"}},
        {28, {"folder-documents", "folder"}},
        {29, {"x-office-document", "text-x-generic"}},
        {32, {"mail-send-receive"}},
        {33, {"appointment-new", "x-office-calendar"}},
        {34, {"emblem-documents", "x-office-document"}},
        {35, {"x-office-document-template", "document-new"}},
        {36, {"document-print", "printer"}},
        {37, {"document-print-preview"}},
        {38, {"network-workgroup"}},
        {39, {"printer", "document-print"}},
        {40, {"text-x-generic"}},
        {41, {"text-x-preview", "document-print-preview"}},
        {42, {"x-office-calendar"}},
        {43, {"task-due", "emblem-default"}},
        {44, {"task-past-due", "dialog-warning"}},
        {45, {"accessories-text-editor"}},
        {46, {"format-indent-more"}},
        {47, {"x-office-presentation"}},
        {48, {"system-software-update", "software-update-available"}},
        {49, {"system-help", "help-browser"}},
        {50, {"system-users"}},
        {51, {"dialog-password"}},
        {53, {"system-log-out"}},
        {54, {"folder-publicshare", "system-users"}},
        {55, {"emblem-default"}},
        {56, {"edit-paste"}},
        {57, {"x-office-spreadsheet-template", "x-office-spreadsheet"}},
        {58, {"mail-send"}},
        {59, {"edit-undo"}},
        {60, {"folder-open", "folder"}},
        {61, {"document-save"}},
        {62, {"package-x-generic", "x-package-repository"}},
        {63, {"preferences-system", "preferences-other", "document-properties"}},
        {65, {"document-send", "mail-send"}},
    };
    return icone;
}

// A numbering of its own, unrelated to iconeMenu: 3 is the address book here but the delete
// picture there. Mixing the two tables would show wrong pictures without any error.
const QHash<int, QStringList> &iconeToolbar()
{
    static const QHash<int, QStringList> icone = {
        {3, {"x-office-address-book", "contact-new"}},
        {4, {"accessories-text-editor", "x-office-document"}},
        {5, {"accessories-calculator", "x-office-spreadsheet"}},
        {6, {"preferences-desktop-remote-desktop", "network-workgroup"}},
        {7, {"application-exit", "system-shutdown"}},
        {11, {"folder-open", "folder"}},
    };
    return icone;
}

// Each name is tested first because fromTheme returns an empty icon for an unknown name and would
// end the search too early. For menu picture 3, "user-trash" is tried only when the theme lacks
// "edit-delete". The result depends on the theme in force at the time of the call.
QIcon daTema(const QStringList &nomi)
{
    for (const QString &n : nomi)
        if (QIcon::hasThemeIcon(n))
            return QIcon::fromTheme(n);
    // Reached with an empty list as well as when no name matches. The empty icon is a valid result
    // that holds the place of its number in the picture lists.
    return QIcon();
}

} // namespace

// The tree is built once and handed out as a constant reference. Callers may keep pointers to its
// rows, because the vector is not changed or moved afterwards.
const std::vector<Voce> &AlberoMenu()
{
    static const std::vector<Voce> albero = costruisciAlbero();
    return albero;
}

// Finds items and menus alike, since menus have keys too. The pointer refers to the shared tree
// row, so the caller must not delete it.
const Voce *VoceDaChiave(const QString &chiave)
{
    // Filling the index calls AlberoMenu, so the tree is complete before the first pointer is
    // taken. It also makes the tree outlive the index at program end, because local statics are
    // destroyed in the reverse order of their completion.
    static const QHash<QString, const Voce *> indice = [] {
        QHash<QString, const Voce *> h;
        // The loop must run over a reference: with a copy, the stored address would be that of a
        // loop variable that is gone after the step. A key used twice in the table would resolve
        // to its later row, since insert replaces the earlier value.
        for (const Voce &v : AlberoMenu())
            if (!v.chiave.isEmpty())
                h.insert(v.chiave, &v);
        return h;
    }();
    // An unknown key gives nullptr through the default value, so callers have to test the result
    // before reading the row.
    return chiave.isEmpty() ? nullptr : indice.value(chiave, nullptr);
}

// The leading digits and the sign are dropped, leaving 0 to 999: 10100049 gives 49, 255 stays 255
// and 0 stays 0.
int PosizioneDiritti(qint32 codice)
{
    // Widening to 64 bits comes before the negation because the smallest qint32 has no positive
    // counterpart in 32 bits: -2147483648 becomes 2147483648 and gives 648.
    return int((codice < 0 ? -qint64(codice) : qint64(codice)) % 1000);
}

// The buttons in display order, built once. Separators have an empty key and picture -1, so a
// reader must test the key before using the other members.
const std::vector<Pulsante> &PulsantiToolbar()
{
    // Each non-empty key is also a key of the menu table, so VoceDaChiave leads from a button to
    // its option code: InterventiAssistenza gives 11110019, hence rights position 19. The picture
    // differs between the two, 11 here and 60 in the menu.
    static const std::vector<Pulsante> pulsanti = {
        {QStringLiteral("Rubrica"), 3, QStringLiteral("Rubrica clienti")},
        {QStringLiteral("FatturaImmediata"), 4, QStringLiteral("Fatture / Parcelle - Prima o Unica Numerazione")},
        {QStringLiteral("Saldaconto"), 5, QStringLiteral("Saldaconto clienti")},
        {QString(), -1, QString()},
        {QStringLiteral("TeleAssistenza"), 6, QStringLiteral("TeleAssistenza")},
        {QStringLiteral("InterventiAssistenza"), 11, QStringLiteral("Pratiche Clienti")},
        {QString(), -1, QString()},
        {QStringLiteral("Esci"), 7, QStringLiteral("Esce dal programma")},
    };
    return pulsanti;
}

// A number outside the table, -1 included, gives an empty list; value() does not add an entry for
// it.
QStringList NomiIconaMenu(int numero)
{
    return iconeMenu().value(numero);
}

// Same lookup in the toolbar's own numbering; a menu picture number passed here finds another
// picture or none.
QStringList NomiIconaToolbar(int numero)
{
    return iconeToolbar().value(numero);
}

// Builds a new list at each call, so icons follow the theme set at that moment. A list fetched
// before PreparaTemaIcone is not filled in afterwards.
QList<QIcon> ImmaginiMenu()
{
    QList<QIcon> immagini;
    // The bound is the highest key of iconeMenu plus one, 65 + 1. Gaps are appended as empty icons
    // and not skipped, which keeps list position equal to picture number. A picture numbered 66 or
    // above needs a higher bound here.
    for (int i = 0; i < 66; ++i)
        immagini.append(daTema(NomiIconaMenu(i)));
    return immagini;
}

QList<QIcon> ImmaginiToolbar()
{
    QList<QIcon> immagini;
    // The highest toolbar key is 11, hence 12 places; positions such as 0 and 8 stay empty so that
    // picture 11 is found at index 11.
    for (int i = 0; i < 12; ++i)
        immagini.append(daTema(NomiIconaToolbar(i)));
    return immagini;
}

// Changes the QIcon settings of the whole process. Calling it again does no harm: folders already
// listed are not added twice and theme names already set are kept.
void PreparaTemaIcone()
{
    // The desktop's icon folders (XDG data folders), when the platform did not give them.
    QStringList percorsi = QIcon::themeSearchPaths();
    // Found folders go behind those already listed, so the platform's own folders keep precedence.
    // The comparison is of plain text, which is enough to avoid repeating an identical path.
    for (const QString &cartella : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                             QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!percorsi.contains(cartella))
            percorsi.append(cartella);
    // Covers sessions whose data folders do not include the usual system path; it is added only
    // when it exists as a directory.
    if (!percorsi.contains(QStringLiteral("/usr/share/icons")) && QFileInfo(QStringLiteral("/usr/share/icons")).isDir())
        percorsi.append(QStringLiteral("/usr/share/icons"));
    // themeSearchPaths returned a copy, so the extended list takes effect only once it is set
    // back.
    QIcon::setThemeSearchPaths(percorsi);
    // "hicolor" is the base theme of the freedesktop standard and usually lacks the general
    // desktop icons named in the tables, so it counts as having no theme. Any other fallback
    // already chosen is respected.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QStringLiteral("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // Tested separately from the fallback: a desktop with a real theme keeps it and gets Adwaita
    // only for icons it lacks, while a session without one uses Adwaita directly.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QStringLiteral("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

} // namespace VociMenu
