// The customer card offscreen, driven by its controls' names and its frame:
// the field descriptors, lookups and checks, the option boxes, a new record,
// loading a customer (also one deleted meanwhile by another PC), the field
// handlers and the information panel following the list.
#include "support/AziendaGruppi.h"
#include "support/FinestraDiProva.h"
#include "support/FinestraRubricaDiProva.h"

#include "common/Connessione.h"
#include "common/FileAllegati.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "customers/GriglieRubrica.h"
#include "customers/frmRubrica.h"
#include "framework/DirettiveCampo.h"
#include "framework/GrigliaRighe.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "platform/DestinazioneStampa.h"
#include "platform/cMotoreStampa.h"
#include "shell/Dispatcher.h"
#include "support/ClienteDiProva.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace tst_frmrubrica {

namespace tg = tqGestioneTabelle;

namespace {

// Each test gets a new company and a new window, under a clock stopped at 11:00 on 14/12/2026, so
// whatever depends on today has a known result. A test stores what it needs through m_a or
// ClienteDiProva, opens the window, reaches the card with nuovo or apriRecord, and then reads
// controls, descriptors, grids and messages. Rows that a card is to show must be stored before it
// is loaded. The text below is shared by the two deletion tests, as a customer found missing from
// the list and one lost during the loading must be reported in the same words.
const QString ClienteInesistente =
    QStringLiteral("Il cliente non esiste più: potrebbe essere stato eliminato da un altro utente.");

} // namespace

// The private helpers keep the tests short: they find controls by name and do not store them, so
// they can be used as soon as the window exists. Numbers in the tests are of three kinds:
// descriptors (aDati), labels (etcLabel) and grids (grdInput), each with its own count.
class TestFrmRubrica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void descrittori();
    void descrittoriLiberiELimiti();
    void pagina_data();
    void pagina();
    void ricerche_data();
    void ricerche();
    void elenchiCodici();
    void routing_data();
    void routing();
    void canoneEImporti();
    void sospensione();
    void stampa();
    void nuovoRecord_data();
    void nuovoRecord();
    void nuovoDopoUnCliente();
    void caricaCliente();
    void apertaDallaRubricaTelefonica();
    void partitaIva_data();
    void partitaIva();
    void clienteEliminatoDallElenco();
    void clienteEliminatoDuranteIlCaricamento();
    void mesi_data();
    void mesi();
    void istruzioniEImportoAnnuo_data();
    void istruzioniEImportoAnnuo();
    void ritenuta();
    void filtriTasti();
    void codiceFiscale_data();
    void codiceFiscale();
    void pannello();
    void griglieDelCliente();
    void ubicazioneVisibile_data();
    void ubicazioneVisibile();
    void salvataggioNuovoCliente();
    void elencoNonLetto_data();
    void elencoNonLetto();
    void schedeInterneELeListeInSolaLettura();

private:
    void nuovo();
    QLineEdit *testo(const char *nome) const { return m_f->controllo<QLineEdit>(QString::fromLatin1(nome)); }
    QCheckBox *casella(const char *nome) const { return m_f->controllo<QCheckBox>(QString::fromLatin1(nome)); }
    // The labels are known by number alone, so etichetta(94) is the control named etcLabel94.
    QLabel *etichetta(int n) const { return m_f->controllo<QLabel>(QStringLiteral("etcLabel%1").arg(n)); }
    // Returns the names that are checked, in the order they were asked for.
    QStringList spuntate(const QStringList &nomi) const;

    // Must stay before m_f: the window points to the messages inside m_a, and members are
    // destroyed in reverse order.
    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<FinestraDiProva<frmRubrica>> m_f;
};

// Prepares in a fixed order: the clock, the company, its lookup tables, and last the window, which
// receives the address of the company's messages.
void TestFrmRubrica::init()
{
    // Tests count on this date: the exemption year may reach 2027, and suspending a customer
    // writes 14/12/2026.
    Orologio::Imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(11, 0)); });
    m_a = std::make_unique<AziendaGruppi>();
    // The rows added here are used further on: state 203 by partitaIva, reason A by the
    // withholding fields, and H501 by codiceFiscale, which decodes a birthplace.
    FinestraRubricaDiProva::PreparaCartelle(
        *m_a, {"INSERT INTO StatiEsteri VALUES ('203', 'SVIZZERA')",
               "INSERT INTO CausalePagamento VALUES ('A', 'Prestazioni di lavoro autonomo')",
               "INSERT INTO ComuniCU (CodiceBelfiore, Descrizione, Provincia) VALUES ('H501', 'Roma', 'RM')"});
    m_f = std::make_unique<FinestraDiProva<frmRubrica>>(&m_a->messaggi);
}

void TestFrmRubrica::cleanup()
{
    m_f.reset();
    m_a.reset();
    // The clock is global to the program, so the function set in init is taken off again, once the
    // window that may read it is gone.
    Orologio::Imposta(nullptr);
}

// Opens the card of a new customer. A failed comparison in here returns from this helper alone:
// the calling test is marked as failed but carries on.
void TestFrmRubrica::nuovo()
{
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
}

// Works on QAbstractButton, so check boxes and radio buttons can both be asked for. Comparing the
// result with a list of one name proves two things at once: that box is checked and the others
// asked for are not.
QStringList TestFrmRubrica::spuntate(const QStringList &nomi) const
{
    QStringList s;
    for (const QString &n : nomi)
        if (m_f->controllo<QAbstractButton>(n)->isChecked())
            s << n;
    return s;
}

// ---- Descriptors -----------------------------------------------------------------

// One window for the whole table: descriptor number, control and its class,
// the caption a box shows, Etichetta, input kind, length and rules (O
// required, M upper case, S no blanks, D date option off).
void TestFrmRubrica::descrittori()
{
    // The descriptors are read after the window has opened, when they have been tied to their
    // controls.
    m_f->apri();
    const struct
    {
        int n;
        const char *controllo, *classe, *didascalia, *etichetta;
        int tipo, lunghezza;
        // One letter for each rule. The letters must be written in the order O, M, S, D, because
        // the loop below builds its text in that order and compares the two as they are.
        const char *regole;
    } righe[] = {
        {0, "txtCodice", "QLineEdit", "", "Codice", 6, 9, "O"},
        {1, "txtCortesia", "QLineEdit", "", "Titolo di cortesia", 0, 10, ""},
        {2, "txtDenominazione", "QLineEdit", "", "Ragione sociale", 0, 60, "O"},
        {3, "txtCodiceFiscale", "QLineEdit", "", "Codice fiscale", 4, 0, ""},
        {4, "txtPartitaIva", "QLineEdit", "", "Partita Iva", 5, 0, ""},
        {5, "txtMail", "QLineEdit", "", "Indirizzo E-mail", 0, 100, ""},
        {7, "txtEstero", "QLineEdit", "", "Codice Stato Estero", 6, 3, "M"},
        {9, "txtAnnotazioni", "QPlainTextEdit", "", "Annotazioni", 0, 0, ""},
        {10, "chkAnnotazioni", "QCheckBox", "Inserisci automaticamente annotazioni nella stampa della fattura",
         "Note automatiche", 0, 0, ""},
        {11, "chkEscludi", "QCheckBox",
         "Escludi il nominativo dallo Spesomentro (valido solo per esportazione dati alla Contabilità Norvel)",
         "Escludi da Spesometro", 0, 0, ""},
        {13, "chkBlocca", "QCheckBox", "Sospendi Fatturazione", "Blocca fatturazione", 0, 0, ""},
        {14, "txtDataBlocco", "QLineEdit", "", "Data blocco", 2, 0, ""},
        {15, "txtNoteBlocco", "QLineEdit", "", "Annotazioni", 0, 0, ""},
        {12, "chkPrivato", "QCheckBox", "Non applicare la ritenuta d'acconto del Professionista (Cliente Privato)",
         "Cliente privato", 0, 0, ""},
        {89, "txtTipoRA", "QLineEdit", "", "Tipo RA", 0, 2, "MS"},
        {90, "txtAlqRA", "QLineEdit", "", "Aliquota RA", 1, 5, ""},
        {78, "txtSiglaIntento", "QLineEdit", "", "Sigla Iva Esenzione", 0, 5, "MS"},
        {79, "txtIntento", "QLineEdit", "", "Descrizione Esenzione", 0, 60, ""},
        {80, "txtProtocolloIntento", "QLineEdit", "", "Protocollo Esenzione", 6, 17, ""},
        {81, "txtProgressivoIntento", "QLineEdit", "", "Progressivo Esenzione", 6, 6, ""},
        {82, "txtAnnoIntento", "QLineEdit", "", "Anno Esenzione", 6, 4, ""},
        {83, "txtDataIntento", "QLineEdit", "", "Data Esenzione", 2, 0, ""},
        {71, "chkNo", "QCheckBox",
         "nell'Area autenticata dei Servizi Telematici o nella modalità registrata presso il SDI",
         "No Fattura Elettronica", 0, 0, ""},
        {76, "chkPrivati3", "QCheckBox", "attraverso il canale trasmissivo con Codice Destinatario:", "", 0, 0, ""},
        {73, "txtDestinatario", "QLineEdit", "", "Codice Destinatario", 7, 7, "MS"},
        {77, "chkPrivati4", "QCheckBox", "all'indirizzo PEC:", "", 0, 0, ""},
        {74, "txtPEC", "QLineEdit", "", "PEC Destinatario", 0, 255, "S"},
        {72, "chkPA", "QCheckBox", "Indice Pubblica Amministrazione (IPA)", "Fattura Elettronica P.A.", 0, 0, ""},
        {8, "txtIPA", "QLineEdit", "", "Identificativo Pubblica Amministrazione (I.P.A.)", 7, 6, "MS"},
        {75, "txtRiferimentoAmministrazione", "QLineEdit", "", "Riferimento Amministrazione", 0, 20, "S"},
        {23, "cmbTipoSede", "QComboBox", "", "Tipo sede", 0, 0, ""},
        {16, "txtIndirizzo", "QLineEdit", "", "Indirizzo", 0, 35, ""},
        {17, "txtCap", "QLineEdit", "", "Cap", 6, 5, ""},
        {18, "txtComune", "QLineEdit", "", "Comune", 0, 40, ""},
        {19, "txtProvincia", "QLineEdit", "", "Provincia", 0, 2, "M"},
        {24, "txtNazione", "QLineEdit", "", "Sigla Nazione", 0, 2, "M"},
        {20, "txtTelefono", "QLineEdit", "", "Telefono", 6, 12, ""},
        {21, "txtFax", "QLineEdit", "", "Fax", 6, 12, ""},
        {22, "chkRecapito", "QCheckBox", "Recapito postale", "Recapito postale", 0, 0, ""},
        {34, "cmbTipoMansione", "QComboBox", "", "Tipo mansione", 0, 0, ""},
        {25, "txtCognome", "QLineEdit", "", "Cognome", 0, 24, ""},
        {26, "txtNome", "QLineEdit", "", "Nome", 0, 20, ""},
        {29, "txtSesso", "QLineEdit", "", "Sesso", 0, 1, "M"},
        {27, "txtCodFiscale", "QLineEdit", "", "Codice fiscale", 4, 0, ""},
        {28, "txtDataNascita", "QLineEdit", "", "Data di nascita", 2, 0, ""},
        {30, "txtComuneNascita", "QLineEdit", "", "Comune di nascita", 0, 40, ""},
        {31, "txtProvinciaNascita", "QLineEdit", "", "Provincia di nascita", 0, 2, "M"},
        {32, "txtRecapiti", "QLineEdit", "", "Telefono", 0, 40, ""},
        {33, "txtEmail", "QLineEdit", "", "Indirizzo E-mail", 0, 100, ""},
        {35, "txtProgramma", "QLineEdit", "", "Sigla prestazione", 0, 12, "OMS"},
        {59, "txtAvviamento", "QLineEdit", "", "Data avviamento", 2, 0, "D"},
        {36, "txtInizio", "QLineEdit", "", "Data inizio assistenza", 2, 0, "D"},
        {37, "txtFine", "QLineEdit", "", "Data fine assistenza", 2, 0, "D"},
        {38, "txtNoteAbbonamenti", "QPlainTextEdit", "", "Note", 0, 0, ""},
        {39, "chkAnticipata", "QCheckBox", "Canone anticipato", "Anticipata", 0, 0, ""},
        {40, "chkPosticipata", "QCheckBox", "Canone posticipato", "Posticipata", 0, 0, ""},
        {41, "chkSingoloMese", "QCheckBox", "Canone annuale", "Singolo Mese", 0, 0, ""},
        {42, "chkImpManuale", "QCheckBox", "Importi manuali", "Importi manuali", 0, 0, ""},
        {43, "chkImpAutomatico", "QCheckBox", "Importi automatici (da Prestazione)", "Importi automatici", 0, 0, ""},
        {44, "txtGen", "QLineEdit", "", "Gennaio", 1, 8, ""},
        {45, "txtFeb", "QLineEdit", "", "Febbraio", 1, 8, ""},
        {46, "txtMar", "QLineEdit", "", "Marzo", 1, 8, ""},
        {47, "txtApr", "QLineEdit", "", "Aprile", 1, 8, ""},
        {48, "txtMag", "QLineEdit", "", "Maggio", 1, 8, ""},
        {49, "txtGiu", "QLineEdit", "", "Giugno", 1, 8, ""},
        {50, "txtLug", "QLineEdit", "", "Luglio", 1, 8, ""},
        {51, "txtAgo", "QLineEdit", "", "Agosto", 1, 8, ""},
        {52, "txtSet", "QLineEdit", "", "Settembre", 1, 8, ""},
        {53, "txtOtt", "QLineEdit", "", "Ottobre", 1, 8, ""},
        {54, "txtNov", "QLineEdit", "", "Novembre", 1, 8, ""},
        {55, "txtDic", "QLineEdit", "", "Dicembre", 1, 8, ""},
        {61, "txtFattura", "QPlainTextEdit", "", "Descrizione", 0, 900, ""},
        {65, "txtPeriodoDal", "QLineEdit", "", "Inizio periodo di riferimento", 2, 0, "D"},
        {66, "txtPeriodoAl", "QLineEdit", "", "Fine periodo di riferimento", 2, 0, "D"},
        {62, "txtQuantita", "QLineEdit", "", "Quantità", 1, 8, ""},
        {63, "txtImpUnitario", "QLineEdit", "", "Importo unitario", 1, 12, ""},
        {64, "txtImporto", "QLineEdit", "", "Importo", 1, 12, ""},
        {68, "txtNomeFile", "QLineEdit", "", "Nome del file", 0, 200, ""},
        {69, "txtNote", "QPlainTextEdit", "", "Note", 0, 0, ""},
        {70, "chkApri", "QCheckBox", "Apri file alla conferma", "Apri file alla conferma", 0, 0, ""},
        {84, "optCodice", "QRadioButton", "Codice", "Ordina per codice", 0, 0, ""},
        {85, "optRagioneSociale", "QRadioButton", "Ragione sociale", "Ordina per ragione sociale", 0, 0, ""},
        {86, "chkNominativi", "QCheckBox", "Intervallo nominativi da stampare", "Intervallo nominativi", 0, 0, ""},
        {87, "txtDal", "QLineEdit", "", "Nominativo iniziale", 0, 16, ""},
        {88, "txtAl", "QLineEdit", "", "Nominativo finale", 0, 16, ""},
    };
    for (const auto &r : righe) {
        const int n = r.n;
        const QString controllo = QString::fromLatin1(r.controllo);
        const QString regole = QString::fromLatin1(r.regole);
        // Such as "4 txtPartitaIva": with more than eighty rows in one loop, a failure has to say
        // which row it was on.
        const QByteArray caso = QByteArray::number(n) + ' ' + r.controllo;
        cDato &d = m_f->frame()->aDati(n);
        // Checked first, since the lines below use the control without asking again.
        QVERIFY2(d.ControlloAssociato(), caso);
        QCOMPARE(d.ControlloAssociato()->objectName(), controllo);
        // Compares the exact class name, so a subclass put in place of the plain Qt control would
        // be noticed.
        QVERIFY2(qstrcmp(d.ControlloAssociato()->metaObject()->className(), r.classe) == 0, caso);
        // Only buttons have a caption to compare. For the other controls the table's empty caption
        // is not checked.
        if (auto *b = qobject_cast<QAbstractButton *>(d.ControlloAssociato()))
            QCOMPARE(b->text(), QString::fromUtf8(r.didascalia));
        QCOMPARE(d.Etichetta(), QString::fromUtf8(r.etichetta));
        QVERIFY2(d.TipoInput() == r.tipo, caso);
        QVERIFY2(d.LunghezzaMassima() == r.lunghezza, caso);
        QString lette;
        if (d.Obbligatorio())
            lette += QLatin1Char('O');
        if (d.Maiuscolo())
            lette += QLatin1Char('M');
        if (d.SenzaSpazi())
            lette += QLatin1Char('S');
        // Read only where the row asks for it, so a descriptor whose option happens to be 0 needs
        // no D in the table. A row marked D whose option is not 0 ends up a letter short and
        // fails.
        if (regole.contains(QLatin1Char('D')) && d.OpzioneData() == 0)
            lette += QLatin1Char('D');
        QVERIFY2(lette == regole, caso);
    }
}

// Completes the table of descrittori with what it leaves out: the numbers without a control and
// the limits on values.
void TestFrmRubrica::descrittoriLiberiELimiti()
{
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    // Numbers 0 to 90: the 85 listed in descrittori and the 6 unused ones checked below.
    QCOMPARE(f->aDatis().Conteggio(), 91);
    // The page: nine input cards and the print card, the list of the company's customers.
    QCOMPARE(f->NumeroSchedeInput(), quint8(9));
    QCOMPARE(f->NumeroSchedeStampa(), quint8(1));
    QVERIFY(f->HaElenco());
    for (int n : {6, 56, 57, 58, 60, 67})
        QVERIFY2(!f->aDati(n).ControlloAssociato(), qPrintable(QString::number(n)));
    // The exemption year: from 2015 to the year after today's (by the program's clock).
    QCOMPARE(f->aDati(82).ValoreMinimo().toInt(), 2015);
    // One year after the clock's 2026. With the real date this check would stop holding when the
    // year changes.
    QCOMPARE(f->aDati(82).ValoreMassimo().toInt(), 2027);
    QCOMPARE(f->aDati(90).ValoreMinimo().toInt(), 0);
    QCOMPARE(f->aDati(90).ValoreMassimo().toInt(), 100);
    // Twelve descriptors in a row, 44 for January to 55 for December, share the same limit and
    // decimals.
    for (int n = 44; n <= 55; ++n) {
        QCOMPARE(f->aDati(n).ValoreMassimo().toInt(), 9999);
        QCOMPARE(f->aDati(n).Decimali(), quint8(2));
    }
}

// Ties the names and codes in the page to what the window expects, one row for each element, so a
// failure names the element.
void TestFrmRubrica::pagina_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("attributo"); // "" the element's text
    QTest::addColumn<QString>("atteso");
    const char *const schede[] = {
        "Dati anagrafici",          "Sedi",    "Responsabili",       "Prestazioni Periodiche", "Addebiti da fatturare",
        "Fatture emesse - Incassi", "Incassi", "Documenti Allegati", "Opzioni Fatturazione"};
    // The page numbers its cards from 1, the array from 0, hence n - 1.
    for (int n = 1; n <= 9; ++n) {
        const QString id = QStringLiteral("TitoloSchedaInput%1").arg(n);
        QTest::newRow(qPrintable(id)) << id << "" << QString::fromUtf8(schede[n - 1]);
        // The inner strips: Sedi, Responsabili, Prestazioni Periodiche, Addebiti da fatturare, Documenti Allegati.
        const QString pulsanti = QStringLiteral("PulsantiSchedaInput%1").arg(n);
        // Cards 2, 3, 4, 5 and 8 have rows the user can edit and carry "3*"; the others, among
        // them the two read-only lists on cards 6 and 7, carry "0".
        QTest::newRow(qPrintable(pulsanti))
            << pulsanti << "" << ((n >= 2 && n <= 5) || n == 8 ? QStringLiteral("3*") : QStringLiteral("0"));
    }
    QTest::newRow("scheda di stampa") << "TitoloSchedaStampa1"
                                      << ""
                                      << "Lista Clienti";
    QTest::newRow("chiave 1") << "ChiaveRicerca1"
                              << ""
                              << "Codice";
    QTest::newRow("chiave 2") << "ChiaveRicerca2"
                              << ""
                              << "ChiaveRicerca";
    QTest::newRow("chiave 3") << "ChiaveRicerca3"
                              << ""
                              << "PartitaIva";
    QTest::newRow("colonna 1") << "ColumnGrid1"
                               << ""
                               << "Codice][Codice][1000][D][]";
    // The parts of a column are split by "][": heading, field, width and two more. The name takes
    // 100% as its width, while the code has a fixed 1000.
    QTest::newRow("colonna 2") << "ColumnGrid2"
                               << ""
                               << "Ragione sociale][RagioneSociale][100%][S][]";
    // The attribute holds the name of a session value, the same one that the pannello test sees
    // emptied when a search begins.
    QTest::newRow("pannello") << "pnlCliente"
                              << "data-var-html"
                              << "HtmlBloccaFatturazione";
    QTest::newRow("elabora documento") << "mnuElaboraDocumento1"
                                       << "data-comando"
                                       << "#MNU:ElaboraDocumento1";
    QTest::newRow("elabora con allegati") << "mnuElaboraDocumento2"
                                          << "data-comando"
                                          << "#MNU:ElaboraDocumento2";
    QTest::newRow("saldaconto") << "mnuSaldaconto"
                                << "data-comando"
                                << "#MNU:Saldaconto";
}

// The page the card is framed with, as the frame reads it.
void TestFrmRubrica::pagina()
{
    QFETCH(QString, id);
    QFETCH(QString, attributo);
    QFETCH(QString, atteso);
    m_f->apri();
    const PaginaMenu *p = m_f->frame()->HTMLMenu()->Pagina();
    // A negative index means that the element is not in the page, so it is checked before
    // elemento(i) uses it.
    const int i = p->Trova(id);
    QVERIFY(i >= 0);
    // An empty attribute name selects the element's own text; otherwise the named attribute is
    // compared.
    QCOMPARE(attributo.isEmpty() ? p->Testo(id) : p->elemento(i).attributi.value(attributo), atteso);
}

// For each field with a lookup: whether it has an F4 list, and the parts of its directive, which
// are word, connection, query and the label that shows the result.
void TestFrmRubrica::ricerche_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("f4");
    QTest::addColumn<QString>("parola");
    QTest::addColumn<QString>("connessione");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("etichetta");
    // This one looks for a code already in use: it selects an ID, has no label to fill and no F4
    // list. @VALORE stands without quotes, unlike in the other queries.
    QTest::newRow("codice") << 0 << false << "CodiceEsistente"
                            << "dbDolvenstra"
                            << "SELECT ID FROM Rubrica WHERE Codice=@VALORE"
                            << "";
    QTest::newRow("stato estero") << 7 << true << "VerificaCodice"
                                  << "dbTabelle"
                                  << "SELECT Descrizione FROM StatiEsteri WHERE Sigla='@VALORE'"
                                  << "etcLabel93";
    QTest::newRow("nazione") << 24 << true << "DecodificaCodice"
                             << "dbTabelle"
                             << "SELECT Descrizione FROM Nazioni WHERE Sigla='@VALORE'"
                             << "etcLabel100";
    QTest::newRow("prestazione") << 35 << true << "VerificaCodice"
                                 << "dbDolvenstra"
                                 << "SELECT Descrizione FROM Programmi WHERE SiglaProgramma='@VALORE'"
                                 << "etcLabel49";
    // Has an F4 list but no directive at all, so every part read from it must come back empty.
    QTest::newRow("descrizione addebito") << 61 << true << ""
                                          << ""
                                          << ""
                                          << "";
    // Trimmed on both sides, because the code may be stored with blanks after it, as caricaCliente
    // does with 'N3  '.
    QTest::newRow("sigla esenzione") << 78 << true << "VerificaCodice"
                                     << "dbDolvenstra"
                                     << "SELECT Descrizione FROM SigleIva WHERE Trim(Codice)=Trim('@VALORE')"
                                     << "etcLabel120";
    QTest::newRow("causale ritenuta") << 89 << true << "VerificaCodice"
                                      << "dbTabelle"
                                      << "SELECT Descrizione FROM CausalePagamento WHERE Sigla='@VALORE'"
                                      << "etcLabel116";
    // The range fields name a check of their own and carry no query.
    QTest::newRow("nominativo iniziale") << 87 << true << "VerificaRubrica"
                                         << "dbDolvenstra"
                                         << ""
                                         << "etcLabel75";
    QTest::newRow("nominativo finale") << 88 << true << "VerificaRubrica"
                                       << "dbDolvenstra"
                                       << ""
                                       << "etcLabel76";
}

void TestFrmRubrica::ricerche()
{
    QFETCH(int, n);
    QFETCH(bool, f4);
    QFETCH(QString, parola);
    QFETCH(QString, connessione);
    QFETCH(QString, query);
    QFETCH(QString, etichetta);
    m_f->apri();
    cDato &d = m_f->frame()->aDati(n);
    QCOMPARE(d.HaElencoF4(), f4);
    // The directive is parsed and then compared part by part, so a wrong word, connection or query
    // is reported separately.
    const DirettiveCampo::Direttiva letta = DirettiveCampo::Leggi(d.Direttiva());
    QCOMPARE(letta.parola, parola);
    QCOMPARE(letta.connessione, connessione);
    QCOMPARE(letta.query, query);
    // The directive carries the label as an object pointer. Where there is none the cast gives
    // null, and the empty name matches the empty text expected.
    auto *label = qobject_cast<QLabel *>(letta.etichetta.value<QObject *>());
    QCOMPARE(label ? label->objectName() : QString(), etichetta);
    // These two words show a value taken from the query, so the directive must name the column to
    // read; it is the one that their queries select.
    if (parola == QLatin1String("VerificaCodice") || parola == QLatin1String("DecodificaCodice"))
        QCOMPARE(letta.campo, QStringLiteral("Descrizione"));
}

void TestFrmRubrica::elenchiCodici()
{
    m_f->apri();
    // Turns each entry into "code=text", such as "0=Sede legale", so that the stored code and the
    // text shown are checked together.
    auto voci = [this](const char *nome) {
        auto *c = m_f->controllo<QComboBox>(QString::fromLatin1(nome));
        QStringList v;
        for (int i = 0; i < c->count(); ++i)
            v << QStringLiteral("%1=%2").arg(c->itemData(i).toInt()).arg(c->itemText(i));
        return v;
    };
    // The codes are not positions: 255 comes first as the blank entry, and 9 follows 4 here and 6
    // in the next list. Code that relied on the index of the entry would store the wrong number.
    QCOMPARE(voci("cmbTipoSede"),
             (QStringList{"255=", "0=Sede legale", "1=Domicilio fiscale", "2=Sede amministrativa", "3=Sede operativa",
                          "4=Stabile Organizzazione in Italia", "9=Altra sede"}));
    QCOMPARE(voci("cmbTipoMansione"),
             (QStringList{"255=", "0=Rappresentante legale", "1=Amministratore unico", "2=Amministratore delegato",
                          "3=Presidente consiglio di amministrazione", "4=Consigliere", "5=Sindaco", "6=Titolare",
                          "9=Altro"}));
}

// ---- Option boxes ------------------------------------------------------------------

void TestFrmRubrica::routing_data()
{
    // The four boxes act as one choice, and what is chosen decides which fields can be filled in.
    // The expected values are those left after the last click.
    QTest::addColumn<QStringList>("clic");   // boxes clicked in turn, on a new customer (chkNo checked)
    QTest::addColumn<bool>("daCodice");      // set by the card's code instead of clicked
    QTest::addColumn<QString>("spuntata");   // the only box checked afterwards
    QTest::addColumn<QStringList>("attivi"); // routing fields enabled
    QTest::addColumn<bool>("intento");       // declaration-of-intent fields enabled

    const QStringList nessuno;
    QTest::newRow("nuovo cliente") << nessuno << false << "chkNo" << nessuno << true;
    QTest::newRow("PA") << QStringList{"chkPA"} << false << "chkPA"
                        << QStringList{"txtIPA", "txtRiferimentoAmministrazione"} << false;
    // The second click would normally clear the box. It must stay checked, since one choice has to
    // be in force.
    QTest::newRow("PA due volte") << QStringList{"chkPA", "chkPA"} << false << "chkPA"
                                  << QStringList{"txtIPA", "txtRiferimentoAmministrazione"} << false;
    QTest::newRow("codice destinatario") << QStringList{"chkPrivati3"} << false << "chkPrivati3"
                                         << QStringList{"txtDestinatario"} << true;
    QTest::newRow("PEC dopo PA") << QStringList{"chkPA", "chkPrivati4"} << false << "chkPrivati4"
                                 << QStringList{"txtPEC"} << true;
    QTest::newRow("nessuna clic due volte") << QStringList{"chkNo"} << false << "chkNo" << nessuno << true;
    // The same rules must hold when the card's own code sets the box, as there is no click then to
    // react to.
    QTest::newRow("PA da codice") << QStringList{"chkPA"} << true << "chkPA"
                                  << QStringList{"txtIPA", "txtRiferimentoAmministrazione"} << false;
    QTest::newRow("di nuovo nessuna da codice")
        << QStringList{"chkPrivati4", "chkNo"} << true << "chkNo" << nessuno << true;
}

// Applies the clicks and then checks three groups of controls: the boxes, the fields of the chosen
// route, and the declaration-of-intent fields with their captions.
void TestFrmRubrica::routing()
{
    QFETCH(QStringList, clic);
    QFETCH(bool, daCodice);
    QFETCH(QString, spuntata);
    QFETCH(QStringList, attivi);
    QFETCH(bool, intento);
    m_f->apri();
    nuovo();
    for (const QString &c : clic) {
        if (daCodice)
            m_f->controllo<QCheckBox>(c)->setChecked(true);
        else
            m_f->controllo<QCheckBox>(c)->click();
    }
    const QStringList casellaRouting{"chkNo", "chkPA", "chkPrivati3", "chkPrivati4"};
    QCOMPARE(spuntate(casellaRouting), QStringList{spuntata});
    QStringList abilitati;
    // Gathered in this fixed order, so the names in the data rows must follow it too.
    for (const char *n : {"txtDestinatario", "txtPEC", "txtIPA", "txtRiferimentoAmministrazione"})
        if (testo(n)->isEnabled())
            abilitati << QString::fromLatin1(n);
    QCOMPARE(abilitati, attivi);
    for (const char *n : {"txtIntento", "txtSiglaIntento", "txtAnnoIntento", "txtProtocolloIntento",
                          "txtProgressivoIntento", "txtDataIntento"})
        QVERIFY2(testo(n)->isEnabled() == intento, n);
    // The captions over the options follow them.
    const bool pa = spuntata == QLatin1String("chkPA");
    for (int i : {101, 102})
        QCOMPARE(etichetta(i)->isEnabled(), !pa);
    for (int i : {103, 104})
        QCOMPARE(etichetta(i)->isEnabled(), pa);
    for (int i = 108; i <= 113; ++i)
        QCOMPARE(etichetta(i)->isEnabled(), !pa);
}

// Two sets of boxes with different rules: among the three fee boxes a click on the checked one
// changes nothing, while the two amount boxes swap.
void TestFrmRubrica::canoneEImporti()
{
    m_f->apri();
    nuovo();
    const QStringList canone{"chkAnticipata", "chkPosticipata", "chkSingoloMese"};
    casella("chkAnticipata")->click();
    QCOMPARE(spuntate(canone), QStringList{"chkAnticipata"});
    casella("chkSingoloMese")->click();
    QCOMPARE(spuntate(canone), QStringList{"chkSingoloMese"});
    // Clicking the box that is already checked leaves it so: the three fee boxes cannot all be
    // empty.
    casella("chkSingoloMese")->click();
    QCOMPARE(spuntate(canone), QStringList{"chkSingoloMese"});
    // Set from code and not clicked, with the same result: the box checked before is cleared.
    casella("chkPosticipata")->setChecked(true);
    QCOMPARE(spuntate(canone), QStringList{"chkPosticipata"});

    // The amount boxes are each other's opposite.
    casella("chkImpAutomatico")->click();
    QVERIFY(casella("chkImpAutomatico")->isChecked());
    QVERIFY(!casella("chkImpManuale")->isChecked());
    // Here a second click does clear the box, and the other takes over, so one of the two is still
    // in force.
    casella("chkImpAutomatico")->click();
    QVERIFY(!casella("chkImpAutomatico")->isChecked());
    QVERIFY(casella("chkImpManuale")->isChecked());
    // Clearing one from code must check the other as well.
    casella("chkImpManuale")->setChecked(false);
    QVERIFY(casella("chkImpAutomatico")->isChecked());
}

// Suspending the invoicing fills in today's date and opens the two fields; lifting the suspension
// closes them but keeps what they hold.
void TestFrmRubrica::sospensione()
{
    m_f->apri();
    nuovo();
    QLineEdit *data = testo("txtDataBlocco");
    QLineEdit *motivo = testo("txtNoteBlocco");
    QVERIFY(!data->isEnabled());
    // The field is locked on a new customer. It is opened by hand to place an old date in it,
    // which shows that the click replaces a date already there.
    data->setEnabled(true);
    data->setText(QStringLiteral("01/01/2020"));
    casella("chkBlocca")->click();
    // Today's date by the program's clock, overwriting the one typed, and the focus on it.
    QCOMPARE(data->text(), QStringLiteral("14/12/2026"));
    QVERIFY(data->isEnabled());
    QVERIFY(motivo->isEnabled());
    QCOMPARE(QApplication::focusWidget(), data);
    motivo->setText(QStringLiteral("Insoluto"));
    casella("chkBlocca")->click();
    QVERIFY(!data->isEnabled());
    QVERIFY(!motivo->isEnabled());
    // Date and reason survive the second click: the fields are merely disabled.
    QCOMPARE(data->text(), QStringLiteral("14/12/2026"));
    QCOMPARE(motivo->text(), QStringLiteral("Insoluto"));
}

// The range fields take codes or names according to the chosen order, so a change of order must
// empty them and change what they accept. After that the list is printed without a range.
void TestFrmRubrica::stampa()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaStampa);
    tqExplorerBar *f = m_f->frame();
    QLineEdit *dal = testo("txtDal");
    QLineEdit *al = testo("txtAl");
    // The range can be typed only after its box has been checked.
    QVERIFY(!dal->isEnabled());
    casella("chkNominativi")->click();
    QVERIFY(dal->isEnabled());
    QVERIFY(al->isEnabled());
    QCOMPARE(QApplication::focusWidget(), dal);

    // The ordering options empty the range and set what it takes.
    dal->setText(QStringLiteral("12"));
    al->setText(QStringLiteral("20"));
    m_f->controllo<QRadioButton>(QStringLiteral("optRagioneSociale"))->click();
    QCOMPARE(dal->text(), QString());
    QCOMPARE(al->text(), QString());
    // Names are free text of up to 60 characters, the same length as the customer's name; codes
    // are up to 9 digits, as in the customer's code field.
    for (int n : {87, 88}) {
        QCOMPARE(f->aDati(n).TipoInput(), int(cDato::InputTesto));
        QCOMPARE(f->aDati(n).LunghezzaMassima(), 60);
    }
    dal->setText(QStringLiteral("Rossi"));
    // Back to codes: the name typed a moment ago would be no valid end for a range of codes, and
    // is cleared.
    m_f->controllo<QRadioButton>(QStringLiteral("optCodice"))->click();
    QCOMPARE(dal->text(), QString());
    for (int n : {87, 88}) {
        QCOMPARE(f->aDati(n).TipoInput(), int(cDato::InputCifre));
        QCOMPARE(f->aDati(n).LunghezzaMassima(), 9);
    }

    casella("chkNominativi")->click();
    QVERIFY(!dal->isEnabled());
    QVERIFY(!al->isEnabled());

    // Confirming the card prints the list: the PDF and its export table.
    const StampaDiProva stampa;
    // The table has been empty so far; this customer gives the list a row to print.
    m_a->cliente(7, QStringLiteral("Alfa Servizi"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    const QStringList file = cMotoreStampa::FileProva();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // One PDF and one export table. The empty message list above shows that printing asked nothing
    // and reported no error.
    QCOMPARE(file.size(), 2);
    QVERIFY(!file.filter(QStringLiteral(".pdf")).isEmpty());
}

// ---- New record and loading ---------------------------------------------------------

void TestFrmRubrica::nuovoRecord_data()
{
    QTest::addColumn<QList<qint64>>("codici");
    QTest::addColumn<QString>("proposto");
    QTest::newRow("nessun cliente") << QList<qint64>{} << "1";
    // The proposal is the highest code plus one, 10 + 1 = 11, and does not fill the gap from 3 to
    // 9. With no customers it starts at 1.
    QTest::newRow("1, 2 e 10") << QList<qint64>{1, 2, 10} << "11";
}

// Checks the code offered on an empty card; it remains open to change, unlike that of a stored
// customer.
void TestFrmRubrica::nuovoRecord()
{
    QFETCH(QList<qint64>, codici);
    QFETCH(QString, proposto);
    for (qint64 c : codici)
        m_a->cliente(c, QStringLiteral("Cliente %1").arg(c));
    m_f->apri();
    nuovo();
    QCOMPARE(testo("txtCodice")->text(), proposto);
    QVERIFY(testo("txtCodice")->isEnabled());
    QCOMPARE(m_f->frame()->aDati(4).TipoInput(), int(cDato::InputPartitaIva));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

// The window is reused from one customer to the next, so a new card must show nothing of the
// customer seen before: not the choice of route, nor the VAT warning, the locked code or the
// totals.
void TestFrmRubrica::nuovoDopoUnCliente()
{
    // DE12 is no valid German number, which makes the warning in label 94 appear; the test needs
    // it there to see it go.
    const qint32 id = m_a->cliente(7, QStringLiteral("Alfa"), QVariant(), QStringLiteral("DE12"));
    m_a->connessione()->Esegui(QStringLiteral("UPDATE Rubrica SET FEModalita = 4 WHERE ID = ?"), {id});
    m_f->apri();
    m_f->apriRecord(id);
    QVERIFY(!testo("txtCodice")->isEnabled());
    // isVisibleTo asks whether the label would show inside the window, whatever the state of the
    // window itself on the screen.
    QVERIFY(etichetta(94)->isVisibleTo(m_f->finestra()));
    QTest::mouseClick(m_f->frame()->ButtonANNULLA(), Qt::LeftButton);
    // Clears what the first customer may have caused; from here the test looks at the new card.
    m_a->messaggi.azzera();
    nuovo();
    QCOMPARE(spuntate({"chkNo", "chkPA", "chkPrivati3", "chkPrivati4"}), QStringList{"chkNo"});
    // One above the stored customer's 7.
    QCOMPARE(testo("txtCodice")->text(), QStringLiteral("8"));
    QVERIFY(testo("txtCodice")->isEnabled());
    QVERIFY(!etichetta(94)->isVisibleTo(m_f->finestra()));
    QCOMPARE(etichetta(94)->text(), QString());
    // Back to the normal VAT type: the German number had switched the descriptor to the foreign
    // one.
    QCOMPARE(m_f->frame()->aDati(4).TipoInput(), int(cDato::InputPartitaIva));
    for (int i : {60, 53, 63, 65, 57})
        QCOMPARE(etichetta(i)->text(), QStringLiteral("Euro 0,00"));
}

// Loads two customers in turn. The first has notes, a suspension and a withholding rate that the
// second lacks, so whatever the loading fails to clear would show on the second card.
void TestFrmRubrica::caricaCliente()
{
    // One customer shown before, with what the next one lacks.
    const qint32 prima = m_a->cliente(1, QStringLiteral("Prima"));
    auto c = m_a->connessione();
    c->Esegui(QStringLiteral("INSERT INTO RubricaNote (IDRubrica, Note) VALUES (?, 'Nota di prima')"), {prima});
    c->Esegui(QStringLiteral("INSERT INTO RubricaVarie (IDRubrica, BloccaFatturazione, DataBlocco, Note) VALUES (?, "
                             "1, '2026-01-15', 'Insoluto')"),
              {prima});
    // The rate is stored multiplied by 10000: 200000 is the 20 read on the card below.
    c->Esegui(QStringLiteral("UPDATE Rubrica SET AlqRitAcconto = 200000, TipoRitAcconto = 'A', InserisciNote = 1 "
                             "WHERE ID = ?"),
              {prima});
    const qint32 id = m_a->cliente(2, QStringLiteral("L'Ortolano"), QVariant(), QStringLiteral("01234567897"));
    // Mode 4 is the one shown by the box chkPrivati4, which goes with the certified mail address
    // stored beside it.
    c->Esegui(QStringLiteral("UPDATE Rubrica SET FEModalita = 4, FEPec = 'ortolano@pec.it', "
                             "CodSiglaIvaEsenzione = 'N3  ', EscludiComunicazione = 1 WHERE ID = ?"),
              {id});
    // The exemption code is looked up trimmed: stored with blanks, found without.
    c->Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione) VALUES ('N3  ', 'Non imponibile')"));

    m_f->apri();
    m_f->apriRecord(prima);
    QVERIFY(casella("chkBlocca")->isChecked());
    // The stored date, not today's.
    QCOMPARE(testo("txtDataBlocco")->text(), QStringLiteral("15/01/2026"));
    QCOMPARE(testo("txtNoteBlocco")->text(), QStringLiteral("Insoluto"));
    QCOMPARE(testo("txtAlqRA")->text(), QStringLiteral("20"));
    QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtAnnotazioni"))->toPlainText(),
             QStringLiteral("Nota di prima"));
    // The first card is closed before the second customer is loaded, as a user would do.
    QTest::mouseClick(m_f->frame()->ButtonANNULLA(), Qt::LeftButton);

    m_f->apriRecord(id);
    QCOMPARE(testo("txtCodice")->text(), QStringLiteral("2"));
    QCOMPARE(testo("txtDenominazione")->text(), QStringLiteral("L'Ortolano"));
    QCOMPARE(testo("txtPEC")->text(), QStringLiteral("ortolano@pec.it"));
    QCOMPARE(spuntate({"chkNo", "chkPA", "chkPrivati3", "chkPrivati4"}), QStringList{"chkPrivati4"});
    QVERIFY(testo("txtPEC")->isEnabled());
    // Stored as 'N3  ', shown without the blanks. Its description is found all the same, in the
    // next check.
    QCOMPARE(testo("txtSiglaIntento")->text(), QStringLiteral("N3"));
    QCOMPARE(etichetta(120)->text(), QStringLiteral("Non imponibile"));
    QVERIFY(casella("chkEscludi")->isChecked());
    QVERIFY(!casella("chkAnnotazioni")->isChecked());
    // Nothing of the customer shown before.
    QVERIFY(!casella("chkBlocca")->isChecked());
    QCOMPARE(testo("txtDataBlocco")->text(), QString());
    QCOMPARE(testo("txtNoteBlocco")->text(), QString());
    QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtAnnotazioni"))->toPlainText(), QString());
    // Without a withholding reason the rate is 0 and locked, the same rule that ritenuta tests by
    // typing.
    QCOMPARE(testo("txtAlqRA")->text(), QStringLiteral("0"));
    QVERIFY(!testo("txtAlqRA")->isEnabled());
    QVERIFY(!etichetta(94)->isVisibleTo(m_f->finestra()));
    // Neither loading has said anything, although many of the second customer's values are
    // missing.
    QCOMPARE(m_a->messaggi.testi(), QStringList());

    // Invoicing a public administration: the exemption's description goes, the code stays.
    QVERIFY(!etichetta(120)->isHidden());
    casella("chkPA")->click();
    // isHidden reads the label's own state, so the answer does not depend on which card is on top
    // at the moment.
    QVERIFY(etichetta(120)->isHidden());
    QCOMPARE(testo("txtSiglaIntento")->text(), QStringLiteral("N3"));
    // The code is locked but not erased, so it would still be there if the choice were changed
    // back.
    QVERIFY(!testo("txtSiglaIntento")->isEnabled());
}

// The VAT number and the foreign state together decide how two fields are checked. Type 5 is
// expected for Italian numbers, with or without the IT prefix, and 7 for foreign ones; the tax
// code goes from 4 to 0 when a state is given.
void TestFrmRubrica::partitaIva_data()
{
    QTest::addColumn<QString>("partitaIva");
    QTest::addColumn<QString>("estero");
    QTest::addColumn<int>("tipoIva");
    QTest::addColumn<int>("tipoCodiceFiscale");
    QTest::addColumn<QString>("avviso"); // the start of the warning, "" hidden

    QTest::newRow("undici cifre") << "01234567897"
                                  << "" << 5 << 4 << "";
    QTest::newRow("IT davanti") << "IT01234567897"
                                << "" << 5 << 4 << "";
    // Two digits are too few for a German number, which has nine, as in the next row.
    QTest::newRow("DE sbagliata") << "DE12"
                                  << "" << 7 << 4 << "Partita iva errata";
    QTest::newRow("DE giusta") << "DE123456789"
                               << "" << 7 << 4 << "";
    // A number in lower case is read as its capitals: shown, checked and stored so.
    QTest::newRow("fr minuscolo sbagliata") << "fr12"
                                            << "" << 7 << 4 << "Partita iva errata";
    QTest::newRow("fr minuscolo giusta") << "fr12345678901"
                                         << "" << 7 << 4 << "";
    QTest::newRow("De misto") << "De12"
                              << "" << 7 << 4 << "Partita iva errata";
    QTest::newRow("it minuscolo") << "it01234567897"
                                  << "" << 5 << 4 << "";
    // The same eleven digits as the first row, but with state 203 they count as foreign: the state
    // decides, not the look of the number.
    QTest::newRow("stato estero") << "01234567897"
                                  << "203" << 7 << 0 << "";
}

void TestFrmRubrica::partitaIva()
{
    QFETCH(QString, partitaIva);
    QFETCH(QString, estero);
    QFETCH(int, tipoIva);
    QFETCH(int, tipoCodiceFiscale);
    QFETCH(QString, avviso);
    const qint32 id = m_a->cliente(3, QStringLiteral("Gamma"), QVariant(), partitaIva);
    // An empty state is stored as NULL, the way a customer without one is kept.
    m_a->connessione()->Esegui(QStringLiteral("UPDATE Rubrica SET StatoEstero = ? WHERE ID = ?"),
                               {estero.isEmpty() ? QVariant() : QVariant(estero), id});
    m_f->apri();
    m_f->apriRecord(id);
    tqExplorerBar *f = m_f->frame();
    // Lower case in the table, capitals on the card: "fr12" is shown as "FR12".
    QCOMPARE(testo("txtPartitaIva")->text(), partitaIva.toUpper());
    QCOMPARE(f->aDati(4).TipoInput(), tipoIva);
    // A foreign number is forced to capitals and may have up to 14 characters, two of them for the
    // country.
    if (tipoIva == 7) {
        QVERIFY(f->aDati(4).Maiuscolo());
        QCOMPARE(f->aDati(4).LunghezzaMassima(), 14);
    }
    QCOMPARE(f->aDati(3).TipoInput(), tipoCodiceFiscale);
    QCOMPARE(etichetta(94)->isVisibleTo(m_f->finestra()), !avviso.isEmpty());
    // Only the start of the warning is compared, but with no warning the label must be empty as
    // well as hidden, or an old text could come back later.
    QVERIFY(avviso.isEmpty() ? etichetta(94)->text().isEmpty() : etichetta(94)->text().startsWith(avviso));
    QCOMPARE(etichetta(86)->isVisibleTo(m_f->finestra()), !estero.isEmpty());

    // Emptying the foreign-state code: back to an Italian customer, the hint hidden.
    testo("txtEstero")->clear();
    // Clearing the state brings the tax code's check back at once, without saving or loading
    // again. For the rows that had no state this confirms that nothing changes.
    QCOMPARE(f->aDati(3).TipoInput(), 4);
    QVERIFY(!etichetta(86)->isVisibleTo(m_f->finestra()));
}

// The list is a picture of the table at the time it was read. Opening a row deleted since then
// must say so, open no card and read the list again.
void TestFrmRubrica::clienteEliminatoDallElenco()
{
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    const qint32 beta = m_a->cliente(2, QStringLiteral("Beta"));
    m_f->apri();
    m_f->apriRecord(alfa);
    QTest::mouseClick(m_f->frame()->ButtonANNULLA(), Qt::LeftButton);
    // Another PC deletes Beta after the list was read.
    QCOMPARE(m_a->altroPcInProcesso(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {QString::number(beta)}), 0);
    // Beta is still found because the list has not been read again; that is the state the test
    // needs.
    QVERIFY(m_f->frame()->PosizionaRecord(beta));
    m_f->comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(m_a->messaggi.testi(), QStringList{ClienteInesistente});
    // The card has not opened. The list is read again a little later, so the check below waits up
    // to ten seconds for Beta's row to go.
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::Elenco);
    // The list, read again, no longer holds it.
    QVERIFY(QTest::qWaitFor([this, beta] { return !m_f->frame()->PosizionaRecord(beta); }, 10000));
}

// Here the customer is lost at a later point, when the card is already being filled. Half a card,
// or one with the previous customer's data, could be saved by mistake, so it must be emptied and
// closed.
void TestFrmRubrica::clienteEliminatoDuranteIlCaricamento()
{
    // The faulty VAT number and the suspension give the card something to lose: a warning label, a
    // checked box and a note.
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"), QVariant(), QStringLiteral("DE12"));
    m_a->connessione()->Esegui(
        QStringLiteral("INSERT INTO RubricaVarie (IDRubrica, BloccaFatturazione, Note) VALUES (?, 1, 'Insoluto')"),
        {alfa});
    m_f->apri();
    m_f->apriRecord(alfa);
    // The customer goes between the frame's check and the loading: the card keeps nothing of Alfa.
    qint32 id = 99;
    QString intestazione;
    quint8 scheda = 0;
    // Called directly with id 99, which no customer has, to pass by the frame's own check and
    // reach the loading with a missing row.
    m_f->finestra()->SchedaCarica(m_f->frame()->aDatis(), id, intestazione, scheda);
    QCOMPARE(m_a->messaggi.testi(), QStringList{ClienteInesistente});
    for (const char *n : {"txtCodice", "txtDenominazione", "txtPartitaIva", "txtNoteBlocco"})
        QVERIFY2(testo(n)->text().isEmpty(), n);
    QVERIFY(!casella("chkBlocca")->isChecked());
    QVERIFY(!etichetta(94)->isVisibleTo(m_f->finestra()));
    // The return to the list is not immediate, so it is awaited, for ten seconds at most.
    QVERIFY(QTest::qWaitFor([this] { return m_f->frame()->Visualizza() == tqFrame::Vista::Elenco; }, 10000));
}

// ---- Field handlers ---------------------------------------------------------------------

void TestFrmRubrica::mesi_data()
{
    QTest::addColumn<QString>("prima");
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<QString>("risulta");
    QTest::addColumn<bool>("grassetto");
    // A lone minus sign is not an amount and becomes 0, just as an emptied box does in the next
    // row.
    QTest::newRow("meno") << "5"
                          << "-"
                          << "0" << false;
    QTest::newRow("svuotato") << "5"
                              << ""
                              << "0" << false;
    QTest::newRow("cinque") << "0"
                            << "5"
                            << "5" << true;
    QTest::newRow("mezzo") << "0"
                           << "0,5"
                           << "0,5" << true;
    // A negative amount is accepted, and it is bold like a positive one: bold marks the months
    // that are not 0.
    QTest::newRow("negativo") << "0"
                              << "-3"
                              << "-3" << true;
}

// Sets one text after the other, since a line edit signals a change only when the text really
// differs, and the handler lives on that signal.
void TestFrmRubrica::mesi()
{
    QFETCH(QString, prima);
    QFETCH(QString, scritto);
    QFETCH(QString, risulta);
    QFETCH(bool, grassetto);
    m_f->apri();
    QLineEdit *mese = testo("txtMar");
    mese->setText(prima);
    mese->setText(scritto);
    QCOMPARE(mese->text(), risulta);
    QCOMPARE(mese->font().bold(), grassetto);
    // Label 30 is the caption of March. Its text must stay the same while its font follows the
    // box.
    QCOMPARE(etichetta(30)->text(), QStringLiteral("Mar"));
    QCOMPARE(etichetta(30)->font().bold(), grassetto);
}

// The months hold either the number of shares of the service's price or, with manual amounts, the
// amounts themselves. The data rows cover both, and services without a price.
void TestFrmRubrica::istruzioniEImportoAnnuo_data()
{
    QTest::addColumn<QString>("sigla");    // typed in txtProgramma
    QTest::addColumn<bool>("manuali");     // chkImpManuale
    QTest::addColumn<QStringList>("mesi"); // month box=value, typed in turn
    QTest::addColumn<QString>("istruzioni");
    QTest::addColumn<QString>("annuo");
    // Services: ASS 25,00; GRATIS without amount; L'ASS 12,50.
    const QString quote = QStringLiteral("Inserire '1' nei mesi desiderati per addebitare l'importo memorizzato in "
                                         "Prestazione (€ %1)");
    // Two months with one share each: 1 + 1 = 2 shares, at 25 each, make 50,00.
    QTest::newRow("quote di ASS") << "ASS" << false << QStringList{"txtGen=1", "txtLug=1"} << quote.arg("25,00")
                                  << "Importo annuo: 50,00 (2 x 25)";
    // With manual amounts the service's 25,00 plays no part: 100 + 50 = 150,00, and there is no
    // multiplication to show in brackets.
    QTest::newRow("importi manuali") << "ASS" << true << QStringList{"txtGen=100", "txtLug=50"}
                                     << "Inserire l'importo effettivo da addebitare nei mesi desiderati"
                                     << "Importo annuo: 150,00";
    QTest::newRow("prestazione senza importo")
        << "GRATIS" << false << QStringList{"txtGen=3"} << quote.arg("0,00") << "Importo annuo: 0,00 (3 x 0)";
    // An unknown service counts as one without a price: 3 shares at 0. It causes no message while
    // typing.
    QTest::newRow("prestazione inesistente")
        << "NESSUNA" << false << QStringList{"txtGen=3"} << quote.arg("0,00") << "Importo annuo: 0,00 (3 x 0)";
    // The apostrophe must get through the lookup by code: the price 12,50 is found, and 2 x 12,5
    // makes 25,00.
    QTest::newRow("sigla con apostrofo") << "L'ASS" << false << QStringList{"txtMar=2"} << quote.arg("12,50")
                                         << "Importo annuo: 25,00 (2 x 12,5)";
    // With no shares the total is plainly 0,00, without the brackets.
    QTest::newRow("nessuna quota") << "ASS" << false << QStringList{} << quote.arg("25,00") << "Importo annuo: 0,00";
}

// Stores the three services, types as a user would and reads the two labels that follow the
// typing: 83 with the instructions, 98 with the yearly total.
void TestFrmRubrica::istruzioniEImportoAnnuo()
{
    QFETCH(QString, sigla);
    QFETCH(bool, manuali);
    QFETCH(QStringList, mesi);
    QFETCH(QString, istruzioni);
    QFETCH(QString, annuo);
    ClienteDiProva d(m_a->connessione());
    d.prestazione(QStringLiteral("ASS"), QStringLiteral("Assistenza"), ClienteDiProva::euro("25"));
    d.prestazione(QStringLiteral("GRATIS"), QStringLiteral("Omaggio"), std::nullopt);
    d.prestazione(QStringLiteral("L'ASS"), QStringLiteral("Assistenza leggera"), ClienteDiProva::euro("12,5"));
    m_f->apri();
    nuovo();
    // The box first, whichever state it had: then the service and the months, as typed on the card.
    casella(manuali ? "chkImpManuale" : "chkImpAutomatico")->setChecked(true);
    testo("txtProgramma")->setText(sigla);
    // Each text is cut at the equals sign: "txtGen=1" sets 1 in the box txtGen.
    for (const QString &m : mesi)
        testo(qPrintable(m.section(QLatin1Char('='), 0, 0)))->setText(m.section(QLatin1Char('='), 1));
    QCOMPARE(etichetta(83)->text(), istruzioni);
    QCOMPARE(etichetta(98)->text(), annuo);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

// The rate makes sense only with a withholding reason, so it opens and closes with it.
void TestFrmRubrica::ritenuta()
{
    m_f->apri();
    nuovo();
    QLineEdit *causale = testo("txtTipoRA");
    QLineEdit *aliquota = testo("txtAlqRA");
    causale->setText(QStringLiteral("A"));
    QVERIFY(aliquota->isEnabled());
    aliquota->setText(QStringLiteral("20"));
    causale->clear();
    QVERIFY(!aliquota->isEnabled());
    // Emptying the reason resets the rate to 0, so no rate is left behind without a reason.
    QCOMPARE(aliquota->text(), QStringLiteral("0"));
    causale->setText(QStringLiteral("B"));
    QVERIFY(aliquota->isEnabled());
    // A new reason opens the field again but does not bring back the 20 typed before.
    QCOMPARE(aliquota->text(), QStringLiteral("0"));
}

// The filters act on keys, so the text is typed key by key; setText would pass them by.
void TestFrmRubrica::filtriTasti()
{
    m_f->apri();
    QLineEdit *comune = testo("txtComune");
    QTest::keyClicks(comune, QStringLiteral("Sant\"Elia"));
    QCOMPARE(comune->text(), QStringLiteral("SantElia"));
    QLineEdit *file = testo("txtNomeFile");
    // The nine characters that Windows does not allow in a file name are dropped as they are
    // typed, while the dot before the extension stays.
    QTest::keyClicks(file, QStringLiteral("a\"b*c/d:e<f>g?h\\i|j.pdf"));
    QCOMPARE(file->text(), QStringLiteral("abcdefghij.pdf"));
}

// Surname and first name can be taken from the customer's name only if the person is the customer,
// that is, if the two tax codes are the same. The other rows try the ways of splitting the name.
void TestFrmRubrica::codiceFiscale_data()
{
    QTest::addColumn<QString>("denominazione");
    QTest::addColumn<QString>("codiceCliente"); // the customer's tax code
    QTest::addColumn<QString>("sessoScritto");  // typed before the decoding
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("sesso");

    // By the rules of the Italian tax code this means year 80, A for January, day 01, which is
    // below 40 and so a man, and H501 for the town.
    const QString cf = QStringLiteral("RSSMRA80A01H501U");
    QTest::newRow("il cliente stesso") << "ROSSI MARIO" << cf << ""
                                       << "ROSSI"
                                       << "MARIO"
                                       << "M";
    // What comes before the first space is the surname, so a surname of two words is cut short and
    // its second word goes to the first name.
    QTest::newRow("il primo spazio decide") << "DE LUCA ANNA" << cf << ""
                                            << "DE"
                                            << "LUCA ANNA"
                                            << "M";
    QTest::newRow("senza spazio") << "ROSSI" << cf << ""
                                  << ""
                                  << ""
                                  << "M";
    // The first space is at the very start, which leaves no surname, so both names stay empty.
    QTest::newRow("spazio in testa") << " ROSSI MARIO" << cf << ""
                                     << ""
                                     << ""
                                     << "M";
    // The customer's code belongs to someone else: the names are left empty, but birth date, sex
    // and town are still read from the person's code.
    QTest::newRow("un'altra persona") << "ROSSI MARIO"
                                      << "VRDLGU70A01H501X"
                                      << ""
                                      << ""
                                      << ""
                                      << "M";
    // The code says M, but what the user has typed wins and F stays.
    QTest::newRow("sesso già scritto") << "ROSSI MARIO" << cf << "F"
                                       << "ROSSI"
                                       << "MARIO"
                                       << "F";
}

void TestFrmRubrica::codiceFiscale()
{
    QFETCH(QString, denominazione);
    QFETCH(QString, codiceCliente);
    QFETCH(QString, sessoScritto);
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, sesso);
    m_f->apri();
    nuovo();
    testo("txtDenominazione")->setText(denominazione);
    testo("txtCodiceFiscale")->setText(codiceCliente);
    // Typed before the person's code, because the decoding must find it already there.
    testo("txtSesso")->setText(sessoScritto);
    QLineEdit *persona = testo("txtCodFiscale");
    persona->setText(QStringLiteral("RSSMRA80A01H501U"));
    // Setting the text does not finish the editing, so the signal that starts the decoding is sent
    // by hand.
    emit persona->editingFinished();
    QCOMPARE(testo("txtDataNascita")->text(), QStringLiteral("01/01/1980"));
    QCOMPARE(testo("txtSesso")->text(), sesso);
    // The table prepared in init holds "Roma"; the card shows it in capitals.
    QCOMPARE(testo("txtComuneNascita")->text(), QStringLiteral("ROMA"));
    QCOMPARE(testo("txtProvinciaNascita")->text(), QStringLiteral("RM"));
    QCOMPARE(testo("txtCognome")->text(), cognome);
    QCOMPARE(testo("txtNome")->text(), nome);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

// ---- Panel and commands --------------------------------------------------------------

void TestFrmRubrica::pannello()
{
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    const qint32 beta = m_a->cliente(2, QStringLiteral("Beta"));
    m_f->apri();
    // Set up after the window has opened, so that signals from the start are not counted.
    QSignalSpy spia(m_f->finestra(), &frmRubrica::PannelloDaAggiornare);
    QTableView *elenco = m_f->controllo<QTableView>(QStringLiteral("dbgElenco"));
    QCOMPARE(elenco->model()->rowCount(), 2);

    // The list moving: the panel follows every row.
    elenco->setCurrentIndex(elenco->model()->index(1, 0));
    QVERIFY(!spia.isEmpty());
    // The last signal is what matters here, as a move may give more than one. Row 1 of the model
    // is Beta, since rows count from 0.
    QCOMPARE(spia.last().at(0).toInt(), beta);
    elenco->setCurrentIndex(elenco->model()->index(0, 0));
    QCOMPARE(spia.last().at(0).toInt(), alfa);

    // Typing a search: the panel is emptied and does not follow.
    mDittaInLinea::ValoreSessione(QStringLiteral("HtmlBloccaFatturazione"), QStringLiteral("<b>vecchio</b>"));
    m_f->comando(QStringLiteral("#CMD:RicercaFocus"));
    // The old text must go at once: the panel would otherwise describe a customer while another is
    // being looked for.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("HtmlBloccaFatturazione")).toString(), QString());
    // Emptied so that the next check sees nothing but signals sent while the search is on.
    spia.clear();
    elenco->setCurrentIndex(elenco->model()->index(1, 0));
    QVERIFY(spia.isEmpty());
    // Leaving the search box: the panel of the row the search reached.
    m_f->comando(QStringLiteral("#CMD:RicercaBlur"));
    // Exactly one signal, for Beta: the row reached during the search was not lost, only put off
    // until the end.
    QCOMPARE(spia.size(), 1);
    QCOMPARE(spia.last().at(0).toInt(), beta);
}

// Alfa has a branch, a charge and an unpaid document, Beta has nothing. Loading one after the
// other shows that grids and totals are filled for the first and emptied for the second.
void TestFrmRubrica::griglieDelCliente()
{
    ClienteDiProva d(m_a->connessione());
    // A rate of 22% turns the charge of 100,00 into 22,00 of VAT and 122,00 in total, the amounts
    // expected in the labels.
    d.siglaIva(QStringLiteral("22"), Currency::daUnita(22));
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    const qint32 beta = m_a->cliente(2, QStringLiteral("Beta"));
    ClienteDiProva::Addebito a;
    a.importo = ClienteDiProva::euro("100");
    d.addebito(1, a);
    d.documento(1, QDate(2026, 3, 5), 4, ClienteDiProva::euro("300"));
    d.sede(alfa, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
           QStringLiteral("RM"));

    m_f->apri();
    auto griglia = [&](int n) { return m_f->controllo<GrigliaRighe>(QStringLiteral("grdInput%1").arg(n)); };
    // Within this test the name stands for the text of the label, hiding the member function that
    // returns the label itself.
    auto etichetta = [&](int n) { return m_f->controllo<QLabel>(QStringLiteral("etcLabel%1").arg(n))->text(); };
    // Alfa's lists, totals and panel.
    m_f->apriRecord(alfa);
    QCOMPARE(griglia(1)->Righe(), 1);
    QCOMPARE(griglia(4)->Righe(), 1);
    QCOMPARE(griglia(5)->Righe(), 1);
    QCOMPARE(etichetta(53), QStringLiteral("Euro 100,00"));
    QCOMPARE(etichetta(63), QStringLiteral("Euro 22,00"));
    QCOMPARE(etichetta(65), QStringLiteral("Euro 122,00"));
    QCOMPARE(etichetta(57), QStringLiteral("Euro 300,00"));
    // The open document is the selected row, in yellow.
    QCOMPARE(griglia(5)->RigaCorrente(), 1);
    QCOMPARE(griglia(5)->ColoreTestoSelezione(), GriglieRubrica::ColoreSelezioneAperta);
    // Beta has nothing: nothing of Alfa stays on its card.
    QTest::mouseClick(m_f->frame()->ButtonANNULLA(), Qt::LeftButton);
    m_f->apriRecord(beta);
    // All seven grids are checked, including those that Alfa had left empty.
    for (int n = 1; n <= 7; ++n)
        QCOMPARE(griglia(n)->Righe(), 0);
    for (int n : {53, 63, 65, 57, 60})
        QCOMPARE(etichetta(n), QStringLiteral("Euro 0,00"));
}

void TestFrmRubrica::ubicazioneVisibile_data()
{
    QTest::addColumn<bool>("allargata");
    QTest::newRow("finestra alla sua misura") << false;
    QTest::newRow("finestra allargata") << true;
}

void TestFrmRubrica::ubicazioneVisibile()
{
    // The branches grid is laid out as the customer loads, on its card not
    // yet shown: its address column takes the rest of the grid's width once
    // the card shows, and follows the window.
    QFETCH(bool, allargata);
    ClienteDiProva d(m_a->connessione());
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    d.sede(alfa, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
           QStringLiteral("RM"));
    m_f->apri();
    m_f->apriRecord(alfa);
    auto *sedi = m_f->controllo<GrigliaRighe>(QStringLiteral("grdInput1"));
    // Confirms the starting point: the grid has been filled while its card was not on show, so its
    // width was not final yet.
    QVERIFY(!sedi->isVisible());
    // The three columns of fixed width; what they leave free belongs to the address.
    auto fisse = [&] {
        return sedi->LarghezzaColonna(QStringLiteral("TipoSede")) + sedi->LarghezzaColonna(QStringLiteral("Telefoni")) +
               sedi->LarghezzaColonna(QStringLiteral("Recapito"));
    };
    m_f->frame()->SchedaInput(1);
    QVERIFY(QTest::qWaitFor([&] { return sedi->isVisible(); }));
    // Lets the pending resize and layout events run, otherwise the widths read next could be those
    // from before the card was shown.
    QCoreApplication::processEvents();
    const int prima = sedi->LarghezzaColonna(QStringLiteral("Ubicazione"));
    QCOMPARE(prima, sedi->LarghezzaDisponibile() - fisse());
    // The equality above would also hold for a tiny grid, so a minimum width is asked for as well.
    QVERIFY2(prima > 150, qPrintable(QString::number(prima)));
    QVERIFY(sedi->TestoCella(1, QStringLiteral("Ubicazione")).contains(QStringLiteral("Via Roma 1")));
    if (allargata) {
        m_f->finestra()->resize(m_f->finestra()->width() + 300, m_f->finestra()->height());
        // Waits for the free width to grow, as resizing a window takes effect through events, and
        // then checks that the address column has taken it up.
        QVERIFY(QTest::qWaitFor([&] { return sedi->LarghezzaDisponibile() - fisse() > prima; }));
        QCoreApplication::processEvents();
        QCOMPARE(sedi->LarghezzaColonna(QStringLiteral("Ubicazione")), sedi->LarghezzaDisponibile() - fisse());
    }
}

// A list that cannot be read must not look like a list that is empty, because saving the card then
// could pass for deleting its rows.
void TestFrmRubrica::elencoNonLetto_data()
{
    QTest::addColumn<QString>("tabella");  // the table another program takes away meanwhile
    QTest::addColumn<QList<int>>("vuote"); // the grids left empty
    QTest::addColumn<QString>("elenchi");  // as the message names them
    QTest::newRow("allegati") << "CatalogoAllegati" << QList<int>{7} << "Documenti Allegati";
    // One table feeds two grids, since the invoices are shown with their payments: both stay empty
    // and both are named in the message.
    QTest::newRow("incassi") << "Incassi" << QList<int>{5, 6} << "Fatture emesse - Incassi, Incassi";
}

// Loads the same customer three times: with its tables in place, with one renamed away, and with
// it back again.
void TestFrmRubrica::elencoNonLetto()
{
    QFETCH(QString, tabella);
    QFETCH(QList<int>, vuote);
    QFETCH(QString, elenchi);
    auto c = m_a->connessione();
    ClienteDiProva d(c);
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    d.sede(alfa, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
           QStringLiteral("RM"));
    // The value returned for the document goes straight into its payment, so grids 5 and 6 get one
    // row each.
    d.incasso(d.documento(1, QDate(2026, 3, 5), 4, ClienteDiProva::euro("300")), QDate(2026, 4, 1),
              ClienteDiProva::euro("300"));
    d.allegato(1, QStringLiteral("Visura"), QStringLiteral(".pdf"));
    m_f->apri();
    auto righe = [this](int n) { return m_f->controllo<GrigliaRighe>(QStringLiteral("grdInput%1").arg(n))->Righe(); };
    m_f->apriRecord(alfa);
    // Proves that the four grids have a row to begin with, so that a 0 later on is due to the
    // missing table.
    for (int n : {1, 5, 6, 7})
        QCOMPARE(righe(n), 1);
    QVERIFY(!m_f->finestra()->GriglieIncomplete());
    QTest::mouseClick(m_f->frame()->ButtonANNULLA(), Qt::LeftButton);

    // The list cannot be read: the user is told, its grid is empty, the others are loaded.
    c->Esegui(QStringLiteral("ALTER TABLE %1 RENAME TO %1Altrove").arg(tabella));
    m_f->apriRecord(alfa);
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Impossibile leggere alcuni elenchi del cliente (%1): restano vuoti e la "
                                        "scheda non potrà essere salvata finché il cliente non sarà caricato di "
                                        "nuovo.")
                             .arg(elenchi)});
    // The failure of one list does not stop the others: they still have their single row.
    for (int n : {1, 5, 6, 7})
        QCOMPARE(righe(n), vuote.contains(n) ? 0 : 1);
    // This flag is what tells an incomplete card from one that is truly empty.
    QVERIFY(m_f->finestra()->GriglieIncomplete());
    QTest::mouseClick(m_f->frame()->ButtonANNULLA(), Qt::LeftButton);

    // Readable again: loading the customer again makes the card whole.
    c->Esegui(QStringLiteral("ALTER TABLE %1Altrove RENAME TO %1").arg(tabella));
    // Drops the warning of the second loading, so that the silence of the third can be checked.
    m_a->messaggi.azzera();
    m_f->apriRecord(alfa);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    for (int n : {1, 5, 6, 7})
        QCOMPARE(righe(n), 1);
    QVERIFY(!m_f->finestra()->GriglieIncomplete());
}

// The shortest way to store a customer: the name, one branch and the code offered by the card.
void TestFrmRubrica::salvataggioNuovoCliente()
{
    m_f->apri();
    nuovo();
    testo("txtDenominazione")->setText(QStringLiteral("Nuovo cliente"));
    // A customer needs one complete branch.
    m_f->finestra()->Liste().sedi.push_back(ClienteDiProva::nuovaSede(QStringLiteral("Via Roma 1"),
                                                                      QStringLiteral("00100"), QStringLiteral("ROMA"),
                                                                      QStringLiteral("RM"), QStringLiteral("IT")));
    // The branch was added to the list in memory, and the grid has to be told to show it.
    m_f->finestra()->MostraLista(GriglieRubrica::Sedi);
    // Confirmed through the frame: stored under the code offered, nothing asked.
    QTest::mouseClick(m_f->frame()->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QCOMPARE(m_a->connessione()->Valore(QStringLiteral("SELECT count(*) FROM Rubrica")).toInt(), 1);
    // Beside the name and the code 1 offered on an empty table, the search key is derived from the
    // name: capitals without blanks, so "Nuovo cliente" gives NUOVOCLIENTE.
    QCOMPARE(m_a->connessione()
                 ->Valore(QStringLiteral("SELECT RagioneSociale || '|' || Codice || '|' || ChiaveRicerca FROM Rubrica"))
                 .toString(),
             QStringLiteral("Nuovo cliente|1|NUOVOCLIENTE"));
}

void TestFrmRubrica::apertaDallaRubricaTelefonica()
{
    m_a->cliente(1, QStringLiteral("Alfa"));
    const qint32 beta = m_a->cliente(2, QStringLiteral("Beta"));
    // The phone directory's link: the card opens on that customer, once.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDRubricaTelefonica"), beta);
    // The session value is set before this, as the window looks for it when it opens.
    m_f->apri();
    // The card is opened through the event loop after apri has returned, so the view is polled
    // instead of read once.
    QTRY_COMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(m_f->frame()->IDRecord(), beta);
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->text(), QStringLiteral("Beta"));
    // Back to 0 once used, so that opening the window again will not jump to Beta.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDRubricaTelefonica")).toInt(), 0);
}

// Five of the seven grids have an inner card and two are read-only. The test goes to the window's
// methods directly and checks that annulla is set just for the read-only ones.
void TestFrmRubrica::schedeInterneELeListeInSolaLettura()
{
    const qint32 alfa = m_a->cliente(1, QStringLiteral("Alfa"));
    ClienteDiProva(m_a->connessione())
        .sede(alfa, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
              QStringLiteral("RM"));
    m_f->apri();
    m_f->apriRecord(alfa);
    DatiScheda &aDati = m_f->frame()->aDatis();
    // The file dialog of the attachments' card, cancelled.
    const FileAllegati::SceltaFile prima =
        FileAllegati::ImpostaSceltaFile([](QWidget *, const QString &) { return QString(); });
    // Branches, persons, periodic services, charges and attachments open their cards without a word.
    for (quint8 scheda : {1, 2, 3, 4, 7}) {
        // Declared anew on each turn, so a refusal by one card cannot be mistaken for a refusal by
        // the next.
        bool annulla = false;
        m_f->finestra()->SchedaInternaVisualizza(aDati, scheda, tqFrame::SchedaInterna::Aggiungi, annulla);
        QVERIFY(!annulla);
    }
    // The chooser is global, so the one in force before is put back; the replacement returned an
    // empty name, which means cancelled.
    FileAllegati::ImpostaSceltaFile(prima);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    // The read-only lists have no card: told, and refused.
    bool annulla = false;
    m_f->finestra()->SchedaInternaVisualizza(aDati, 5, tqFrame::SchedaInterna::Aggiungi, annulla);
    QVERIFY(annulla);
    // Reset by hand: it is true from the refusal above, and the next check would pass without
    // testing anything.
    annulla = false;
    m_f->finestra()->SchedaInternaElimina(aDati, 6, annulla);
    QVERIFY(annulla);
    // One message for each of the two refusals.
    QCOMPARE(m_a->messaggi.conteggio(), 2);
    // The refusals, and the inner cards opened earlier, have left the branch in its grid.
    QCOMPARE(m_f->controllo<GrigliaRighe>(QStringLiteral("grdInput1"))->Righe(), 1);
}

VELMORASTI_MAIN_CON_ALTRO_PC(TestFrmRubrica)

} // namespace tst_frmrubrica

#include "tst_frmrubrica.moc"
