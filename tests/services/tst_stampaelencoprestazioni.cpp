// The printed services list: the range read from a real company database,
// the pages read back from the PDF with pdftotext, the export file read back
// as the spreadsheet it is, and the refusal while other windows are loaded.
#include "database/AziendaDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/ParolePdf.h"

#include "common/Orologio.h"
#include "common/Recordset.h"
#include "framework/ContestoStampa.h"
#include "framework/RegistroFinestreCaricate.h"
#include "platform/cMotoreStampa.h"
#include "services/StampaElencoPrestazioni.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QXmlStreamReader>
#include <QtTest>

namespace tst_stampaelencoprestazioni {

namespace tg = tqGestioneTabelle;

namespace {

using namespace ParolePdf;

// Creating and selecting the company both use this code. The printed header and the document name
// expected in elencoStampato() contain "0001" as plain text, so a change here must be made there
// too.
const QString CodiceAzienda = QStringLiteral("0001");

// The rows of the export file, each as "column=Type:value" cells joined by "|".
QStringList RigheEsportate(const QString &percorso)
{
    QFile f(percorso);
    // A missing file gives one telling row instead of an empty list, so a failed comparison prints
    // the cause.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("file mancante")};
    QXmlStreamReader xml(&f);
    QStringList righe;
    int colonna = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("Row")) {
            righe.append(QString());
            colonna = 0;
        } else if (xml.name() == QLatin1String("Cell")) {
            // A cell may carry its own column number, counted from 1; without it the cell follows
            // the previous one. A cell with no Data moves the count on but adds no text, so a
            // skipped column shows as a gap, such as 5 followed by 7 in the "VARIE" row.
            const auto indice = xml.attributes().value(QLatin1String("urn:schemas-microsoft-com:office:spreadsheet"),
                                                       QLatin1String("Index"));
            colonna = indice.isEmpty() ? colonna + 1 : indice.toInt();
        } else if (xml.name() == QLatin1String("Data")) {
            const QString tipo =
                xml.attributes()
                    .value(QLatin1String("urn:schemas-microsoft-com:office:spreadsheet"), QLatin1String("Type"))
                    .toString();
            // This relies on a Row having started before its Data, since the text goes to the last
            // row opened.
            QString &riga = righe.last();
            // readElementText also consumes the closing tag, so the loop goes on with the next
            // cell. An empty text still leaves a mark such as "3=String:", which tells an empty
            // cell from an absent one.
            riga += (riga.isEmpty() ? QString() : QStringLiteral("|")) + QString::number(colonna) + QLatin1Char('=') +
                    tipo + QLatin1Char(':') + xml.readElementText();
        }
    }
    return righe;
}

// A company in a temporary data folder, in line, with its database open.
class AziendaPrestazioni
{
public:
    // The order matters: the database is created, the company is put in line, and only then is the
    // database opened under the connection name that connessione() looks up. A failure ends the
    // program, as no test could run without it.
    AziendaPrestazioni()
    {
        if (!mStruttureMDB::StrutturaAzienda(CodiceAzienda, QStringLiteral("Velmorasti"), true))
            qFatal("database dell'azienda non creato");
        QString codice = CodiceAzienda;
        mDittaInLinea::ImpostaAziendaInLinea(codice);
        mDittaInLinea::AggiornaDatiAzienda({}, QStringLiteral("Studio Rossi & Bianchi"));
        if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
            qFatal("database dell'azienda non aperto");
    }
    // A destructor's body runs before its members are destroyed, so the databases are closed while
    // the folders held by cartelle still exist.
    ~AziendaPrestazioni() { AziendaDiProva::ChiudiTutto(); }

    std::shared_ptr<tg::Connessione> connessione() const
    {
        return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
    }
    // Every column but the code has a default, so a test names only what it checks.
    void prestazione(const QString &sigla, const QString &descrizione = QString(), const QString &riga = QString(),
                     const Currency &importo = {}, const QString &iva = QString(), int tipo = 0,
                     const QString &raggruppamento = QString(), const QString &conto = QString(), bool quantita = false)
    {
        // All values are bound, so a code such as "A'" needs no escaping. The amount goes in as
        // the raw value of Currency, and the quantity flag as 0 or 1.
        connessione()->Esegui(
            QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, RigaInFattura, Importo00, "
                           "CodSiglaIva, TipoAddebito, CodRaggruppamento, CodPianoDeiConti, RichiestaQuantita) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {sigla, descrizione, riga, importo.grezzo(), iva, tipo, raggruppamento, conto, int(quantita)});
    }
    void raggruppamento(const QString &codice, const QString &descrizione)
    {
        connessione()->Esegui(QStringLiteral("INSERT INTO Raggruppamenti (Codice, Descrizione) VALUES (?, ?)"),
                              {codice, descrizione});
    }

    // Members are built before the constructor's body runs, so the test folders and the scripted
    // messages are in place before the database is created.
    AziendaDiProva::CartelleDiProva cartelle;
    MessaggiScriptati messaggi;
};

} // namespace

// Each test seeds services in a new company, scripts the answer to the print request where needed,
// calls StampaElencoPrestazioni and then looks at three results: the messages shown, the files the
// engine reports, and their contents. The PDF is read as lines and word positions, the export as
// typed cells.
class TestStampaElencoPrestazioni : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void intervallo_data();
    void intervallo();
    void elencoStampato();
    void avvioRifiutato();
    void interruzione();
    void archivioNonAperto();
    void altreFinestreCaricate_data();
    void altreFinestreCaricate();

private:
    std::unique_ptr<AziendaPrestazioni> m_a;
    std::unique_ptr<StampaDiProva> m_uscita;
    // Unlike the two fixtures, this window lives as long as the test object, so its place in the
    // register of loaded windows has to be cleared after each test.
    QWidget m_finestra;
};

void TestStampaElencoPrestazioni::init()
{
    m_a = std::make_unique<AziendaPrestazioni>();
    m_uscita = std::make_unique<StampaDiProva>();
    m_finestra.setWindowTitle(QStringLiteral("Prestazioni Predefinite"));
}

void TestStampaElencoPrestazioni::cleanup()
{
    // altreFinestreCaricate() registers windows that are its own local variables and are gone by
    // now, so no entry may stay for the next test.
    RegistroFinestreCaricate::Azzera();
    // Taken down in the reverse order of init, so the print output goes while the company still
    // exists.
    m_uscita.reset();
    m_a.reset();
}

// Bounds compare as texts and are bound values; the range applies only while
// ticked and with a bound.
void TestStampaElencoPrestazioni::intervallo_data()
{
    QTest::addColumn<bool>("attivo");
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QStringList>("attese");
    // The expected text order: the apostrophe sorts before letters, so "A'" stands between "A" and
    // "AB".
    const QStringList tutte{"A", "A'", "AB", "B", "B1", "M", "Z"};
    QTest::newRow("non spuntato") << false << "B"
                                  << "M" << tutte;
    QTest::newRow("spuntato senza limiti") << true << ""
                                           << "" << tutte;
    // Both bounds are included, but "B1" is left out: as a text it comes after "B", even though it
    // begins with it.
    QTest::newRow("da A a B") << true << "A"
                              << "B" << QStringList{"A", "A'", "AB", "B"};
    QTest::newRow("solo da M") << true << "M"
                               << "" << QStringList{"M", "Z"};
    QTest::newRow("solo a B") << true << ""
                              << "B" << QStringList{"A", "A'", "AB", "B"};
    // With the same code as both bounds only that code is left, and its apostrophe must reach the
    // query as part of the value.
    QTest::newRow("apostrofo") << true << "A'"
                               << "A'" << QStringList{"A'"};
    QTest::newRow("nessuna nell'intervallo") << true << "C"
                                             << "L" << QStringList{};
}

void TestStampaElencoPrestazioni::intervallo()
{
    QFETCH(bool, attivo);
    QFETCH(QString, da);
    QFETCH(QString, a);
    QFETCH(QStringList, attese);
    // The codes are inserted out of order, so the sorted result can only come from the read.
    for (const char *sigla : {"Z", "B1", "AB", "A", "B", "M", "A'"})
        m_a->prestazione(QString::fromLatin1(sigla));
    QStringList sigle;
    for (const RigaElencoPrestazioni &r : RigheElencoPrestazioni(m_a->connessione(), {attivo, da, a}))
        sigle << r.sigla;
    QCOMPARE(sigle, attese);
}

// The landscape page with its header, one line per service, and the export
// with one heading row and one row per service.
void TestStampaElencoPrestazioni::elencoStampato()
{
    m_a->raggruppamento(QStringLiteral("GR1"), QStringLiteral("Fiscale"));
    // This service fills every column. Its group is stored as "GR1", but both the page and the
    // export show the description "Fiscale".
    m_a->prestazione(QStringLiteral("CONS"), QStringLiteral("Consulenza"), QStringLiteral("Consulenza fiscale"),
                     *Currency::daTesto(QStringLiteral("1234,5")), QStringLiteral("22"), 0, QStringLiteral("GR1"),
                     QStringLiteral("R01"), true);
    // "NOGR" has no row in Raggruppamenti, so the group is left blank and the service is still
    // listed.
    m_a->prestazione(QStringLiteral("RIMB"), QStringLiteral("Rimborso"), QString(), Currency::daUnita(10),
                     QStringLiteral("15"), 1, QStringLiteral("NOGR"));
    // Type 2 has no text in the list, and the amount left out is printed as 0,00.
    m_a->prestazione(QStringLiteral("VARIE"), QStringLiteral("Varie"), QStringLiteral("Altro"), {}, QString(), 2);

    // An empty range has its tick off, so all services are printed.
    StampaElencoPrestazioni(&m_finestra, {});
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(cMotoreStampa::DocumentiProva(), QStringList{QStringLiteral("PRESTAZIONIPREDEFINITE0001")});
    // The PDF comes first and the export second; the checks below depend on this order.
    const QStringList file = cMotoreStampa::FileProva();
    QCOMPARE(file.size(), 2);
    const QString pdf = file.at(0);
    // 842 x 595 points is A4 on its side: 297 mm / 25.4 x 72 is about 842, and 210 mm gives about
    // 595.
    QVERIFY(Esegui(QStringLiteral("pdfinfo"), {pdf}).contains(QLatin1String("842 x 595 pts (A4)")));

    const QStringList righe = Righe(pdf);
    const QString oggi = Orologio::Oggi().toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(
        righe.mid(0, 3),
        (QStringList{oggi + QStringLiteral(" Velmorasti Gestione Studi Professionali - 0001 Studio Rossi & Bianchi"),
                     QStringLiteral("Elenco Prestazioni Pag. 1"),
                     QStringLiteral("Sigla Descrizione Importo Iva Tipo Addebito Raggruppamento Cod. Conto Qtà")}));
    // The invoice text goes on a line of its own under the service, and "RIMB", which has none,
    // takes a single line. The amount 1234,5 is printed as 1.234,50.
    QCOMPARE(righe.mid(3),
             (QStringList{QStringLiteral("CONS Consulenza 1.234,50 22 Prestazione Fiscale R01 SI"),
                          QStringLiteral("Consulenza fiscale"), QStringLiteral("RIMB Rimborso 10,00 15 Altri Addebiti"),
                          QStringLiteral("VARIE Varie 0,00"), QStringLiteral("Altro")}));

    // Where the texts stand: amounts end at 170, the page number at 285, the code starts at 1.
    const QList<Parola> parole = Parole(pdf);
    // Half a unit of tolerance takes up the rounding of the positions read back from the PDF.
    const auto vicino = [](double valore, double atteso) { return qAbs(valore - atteso) < 0.5; };
    // x1 is compared for texts aligned on the right and x0 for those on the left. value(0) gives a
    // default word when the text is not found, so the check fails instead of reading past the
    // list.
    QVERIFY(vicino(Cerca(parole, QStringLiteral("1.234,50")).value(0).x1, 170));
    QVERIFY(vicino(Cerca(parole, QStringLiteral("1")).value(0).x1, 285));
    QVERIFY(vicino(Cerca(parole, QStringLiteral("CONS")).value(0).x0, 1));
    QVERIFY(vicino(Cerca(parole, QStringLiteral("Importo")).value(0).x1, 170));

    // The export keeps the amount as a number, 1234.5, without the thousands separator and fixed
    // decimals of the page. "VARIE" has no cell in column 6 at all, while a missing group gives an
    // empty cell in column 7.
    QCOMPARE(RigheEsportate(file.at(1)),
             (QStringList{
                 "1=String:SIGLA|2=String:Descrizione Operatore|3=String:Descrizione in Fattura|4=String:Importo|"
                 "5=String:IVA|6=String:Tipo Addebito|7=String:Cod. Raggruppamento|8=String:Cod. Contabilità|"
                 "9=String:Richiesta Quantità",
                 "1=String:CONS|2=String:Consulenza|3=String:Consulenza fiscale|4=Number:1234.5|5=String:22|"
                 "6=String:Prestazione|7=String:Fiscale|8=String:R01|9=String:SI",
                 "1=String:RIMB|2=String:Rimborso|3=String:|4=Number:10|5=String:15|6=String:Altri Addebiti|"
                 "7=String:|8=String:|9=String:",
                 "1=String:VARIE|2=String:Varie|3=String:Altro|4=Number:0|5=String:|7=String:|8=String:|9=String:"}));
}

// A start the user gives up lays nothing out and shows nothing.
void TestStampaElencoPrestazioni::avvioRifiutato()
{
    m_a->prestazione(QStringLiteral("CONS"), QStringLiteral("Consulenza"));
    // The answer must be set before the call, which asks for the destination while it runs.
    m_uscita->Rispondi(DestinazioneStampa::Annulla);
    StampaElencoPrestazioni(&m_finestra, {});
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    // The folder is checked as well as the engine's list, so a file left behind but not reported
    // would be noticed.
    QVERIFY(QDir(m_uscita->cartella()).entryList(QDir::Files).isEmpty());
}

// A stop during the run ends the rows there, and the job is still closed.
void TestStampaElencoPrestazioni::interruzione()
{
    for (const char *sigla : {"A", "B", "C"})
        m_a->prestazione(QString::fromLatin1(sigla), QStringLiteral("Servizio %1").arg(QLatin1String(sigla)));
    // The second argument stops the run at the second service: A and B are printed, C is not.
    m_uscita->Rispondi(DestinazioneStampa::Pdf, 2);
    StampaElencoPrestazioni(&m_finestra, {});
    const QStringList file = cMotoreStampa::FileProva();
    QCOMPARE(file.size(), 2);
    const QString testo = Righe(file.at(0)).join(QLatin1Char('\n'));
    QVERIFY(testo.contains(QLatin1String("Servizio B")));
    QVERIFY(!testo.contains(QLatin1String("Servizio C")));
    // The heading plus A and B make 3 rows, so the export stops at the same service as the page.
    QCOMPARE(RigheEsportate(file.at(1)).size(), 3);
}

// A query that cannot run is a message over the window, and nothing is printed.
void TestStampaElencoPrestazioni::archivioNonAperto()
{
    // The connection is closed under a fixture that is still alive; the fixture's destructor calls
    // ChiudiTutto once more at cleanup.
    AziendaDiProva::ChiudiTutto();
    StampaElencoPrestazioni(&m_finestra, {});
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Prestazioni Predefinite"));
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
}

// The window that prints may be loaded only beside the main window.
void TestStampaElencoPrestazioni::altreFinestreCaricate_data()
{
    QTest::addColumn<int>("altre");
    QTest::addColumn<bool>("consentita");
    QTest::newRow("sola") << 0 << true;
    QTest::newRow("sopra un'altra") << 1 << false;
}

void TestStampaElencoPrestazioni::altreFinestreCaricate()
{
    QFETCH(int, altre);
    QFETCH(bool, consentita);
    QWidget principale;
    QWidget altra;
    // The main window is registered apart from the others and does not count against printing: in
    // the first case it is there together with m_finestra, and printing is allowed.
    RegistroFinestreCaricate::ImpostaPrincipale(&principale);
    if (altre > 0)
        RegistroFinestreCaricate::Carica(&altra);
    RegistroFinestreCaricate::Carica(&m_finestra);
    // The call gives the answer and, on a refusal, also shows the message itself, so the messages
    // are checked only after it.
    QCOMPARE(ContestoStampa::StampaConsentita(), consentita);
    if (consentita) {
        QCOMPARE(m_a->messaggi.conteggio(), 0);
    } else {
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Operazione non consentita in questo contesto!")});
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Avvertimento"));
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
    }
}

PROVA_MAIN(TestStampaElencoPrestazioni)
} // namespace tst_stampaelencoprestazioni

#include "tst_stampaelencoprestazioni.moc"
