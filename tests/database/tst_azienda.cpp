// The company session on real company databases built by the schema engine:
// putting a company in line, opening it (cache, recent list, menu, label,
// then the e-invoice checks and the upkeep, in this order), the failures of
// an opening, closing, the recent-companies entries and the hub mode.
#include "AziendaDiProva.h"

#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

namespace tst_azienda {

using namespace AziendaDiProva;
namespace tg = tqGestioneTabelle;
namespace md = mDittaInLinea;

namespace {

// Shared by the DatiFatturaElettronica row and by the expectations. The scripted delegations use
// it too: a company counts as delegated when the fake services hold a value under "CF" followed by
// this code.
const QString CodiceFiscale = QStringLiteral("RSSMRA80A01H501U");
// The text the main window's label must show whenever no company is in line, after a forgetting
// close as well as after a failed opening.
const QString Nessuna = QStringLiteral("** CLICCA per Aprire un'Azienda **");

// Builds a fresh row at each call, so a test can change a field of its own copy without touching
// the others. The two funds differ in kind, rate, withholding flag and VAT code, so a value read
// from the wrong fund shows up in apriAzienda.
Riga datiStudioCompleti()
{
    return {{"Sigla", "0001"},
            {"Denominazione", "Rossi & Bianchi"},
            {"DescrizioneDocumento", "Fattura"},
            {"DescrizioneDocumentoNC", "Nota di credito"},
            {"DescrizioneDocumentoPF", "Fattura pro forma"},
            {"AlqRA", QVariant::fromValue(Currency::daUnita(20))},
            {"TipoAR", "RT03"},
            {"AlqAR", QVariant::fromValue(Currency::daUnita(4))},
            {"TipoCassa1", "TC01"},
            {"AlqCassa1", QVariant::fromValue(Currency::daUnita(4))},
            {"AssoggettamentoRA1", true},
            {"CodSiglaIvaCassa1", "22"},
            {"TipoCassa2", "TC04"},
            {"AlqCassa2", QVariant::fromValue(Currency::daGrezzo(25000))},
            {"AssoggettamentoRA2", false},
            {"CodSiglaIvaCassa2", "E15"},
            {"StampaLogo", false}};
}

// FlagSezionale is 1 here because that is the value that turns the second numbering on;
// flagSezionale shows that 0, 2 and an empty field leave it off.
Riga datiFatturaElettronica()
{
    return {{"CodiceFiscale", CodiceFiscale},
            {"IdCodice", "01234567890"},
            {"FlagSezionale", 1},
            {"FlagIntegrazione", true}};
}

// Returns the remembered company as stored, untrimmed. The program writes the code after one
// space, so the expected values are " 0001" for a company and a lone " " when none is in line.
QString registroDitta()
{
    return Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, md::ChiaveDittaInLinea);
}

} // namespace

// Qt Test runs init and cleanup around each test function and around each data row, so every case
// starts with new folders, new fake services and no company in line. The session values belong to
// the process and outlive a closing, which is why init resets part of them and why some tests fill
// the cache by hand before opening.
class TestAzienda : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void impostaAziendaInLinea_data();
    void impostaAziendaInLinea();
    void apriAzienda();
    void datiStudioSenzaRiga();
    void aliquoteVuote_data();
    void aliquoteVuote();
    void flagSezionale_data();
    void flagSezionale();
    void aperturaNonRiuscita_data();
    void aperturaNonRiuscita();
    void chiudiAziendaSenzaAzienda_data();
    void chiudiAziendaSenzaAzienda();
    void chiudiAzienda();
    void apriAziendaRecente();
    void modalitaHub();
    void controlliFatturaElettronica_data();
    void controlliFatturaElettronica();
    void sogliaSigleIva_data();
    void sogliaSigleIva();
    void erroreDopoApertura();
    void finestraAttiva_data();
    void finestraAttiva();
    void creaArchivioAzienda();
    void indiciAggiuntiAllApertura();
    void tabelleDelProgramma();
    void codiceNonValido_data();
    void codiceNonValido();

private:
    // The order is fixed: ApriAzienda takes no code and opens whichever company
    // ImpostaAziendaInLinea has put in line. With lMostraErrore false, as at start-up, a refused
    // code or missing data gives no message; a failure after the structure check is reported all
    // the same.
    void apri(const QString &codice, bool lMostraErrore = true)
    {
        md::ImpostaAziendaInLinea(codice);
        md::ApriAzienda(lMostraErrore);
    }
    // Company 0001 with every setting and the code tables that describe them.
    void creaAziendaCompleta(const QString &codice = QStringLiteral("0001"))
    {
        // The company starts without VAT codes marked Nuovo, so an opening runs the VAT upkeep and
        // shows its messages unless sigleIvaAggiornate is called as well.
        QVERIFY(CreaAzienda(codice, datiStudioCompleti(), datiFatturaElettronica()));
    }
    // So many VAT codes marked Nuovo that the opening leaves them alone.
    void sigleIvaAggiornate(const QString &codice)
    {
        // 51 is the smallest number that stops the upkeep: with 50 marked codes it still runs, as
        // sogliaSigleIva checks. The codes go from X0 to X50. Tests that count messages need this,
        // or the upkeep's own messages would be among them.
        for (int i = 0; i < 51; ++i)
            Esegui(m_cartelle->fileAzienda(codice),
                   QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Nuovo) VALUES (?, ?, 1)"),
                   {QStringLiteral("X%1").arg(i), QStringLiteral("Sigla %1").arg(i)});
    }

    // Gives the paths of the test's folders and databases. It is made first and dropped last,
    // after the connections to the files under it are closed.
    std::unique_ptr<CartelleDiProva> m_cartelle;
    // Stands in for the main window and the e-invoice services. It records the calls in log and
    // the message boxes in messaggi, and answers from what the test scripted. azzera() empties the
    // records but keeps the script: xmlDeleghe, elementi, scartati and chiamataCheFallisce still
    // hold after it.
    std::unique_ptr<ServiziFinti> m_servizi;
};

// The folders and the fakes must exist before the first call to the session code, which writes
// settings and calls the services. The code tables are built and opened before any company, since
// an opening looks up its descriptions there and fails when they are closed.
void TestAzienda::init()
{
    m_cartelle = std::make_unique<CartelleDiProva>();
    m_servizi = std::make_unique<ServiziFinti>();
    md::ValoreSessione(QString());
    // Hub mode, once ended by opening another company, stays off for the rest of the run. Reading
    // the setting again keeps modalitaHub from deciding the mode of the tests after it.
    ServiziAzienda::RileggiModalitaHub();
    ServiziAzienda::ImpostaCollegamentoSDI(false);
    CreaTabelle(*m_cartelle);
    QVERIFY(ApriTabelle(*m_cartelle));
    // Putting no company in line also resets the name and the remembered code left by the test
    // before. It logs a call to EliminaIconeForm, so the records are emptied right after it.
    md::ImpostaAziendaInLinea(QString());
    m_servizi->azzera();
}

// The company is closed while the fake services are still there, because the closing calls them
// for the menu and the label. The data-upgrade hook is taken off too, or the one that throws in
// aperturaNonRiuscita would break the following tests. The folders go last.
void TestAzienda::cleanup()
{
    md::ChiudiAzienda(true, true);
    ChiudiTutto();
    tg::ImpostaAggiornamentoDati(nullptr);
    m_servizi.reset();
    m_cartelle.reset();
}

void TestAzienda::impostaAziendaInLinea_data()
{
    QTest::addColumn<QString>("ricordata"); // registry value before; "-" = none
    // "---" asks for the company remembered in the settings instead of naming one.
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("atteso");
    // The name is reset only when the caller itself asks for no company. When "---" finds nothing
    // remembered, the code in line is empty as well, but the earlier name stays.
    QTest::addColumn<bool>("nomeAzzerato");
    QTest::newRow("nessuna") << "-"
                             << ""
                             << "" << true;
    // A code given by the caller wins over the remembered one: " 0002" is stored, "0001" is asked
    // for, and "0001" is both put in line and remembered.
    QTest::newRow("codice") << " 0002"
                            << "0001"
                            << "0001" << false;
    // The stored value is trimmed on both sides: "  0002 " gives "0002", which is then written
    // back with its single leading space.
    QTest::newRow("ricordata") << "  0002 "
                               << "---"
                               << "0002" << false;
    QTest::newRow("ricordata vuota") << " "
                                     << "---"
                                     << "" << false;
    QTest::newRow("niente di ricordato") << "-"
                                         << "---"
                                         << "" << false;
}

void TestAzienda::impostaAziendaInLinea()
{
    QFETCH(QString, ricordata);
    QFETCH(QString, codice);
    QFETCH(QString, atteso);
    QFETCH(bool, nomeAzzerato);

    // A name from a company opened before.
    md::AggiornaDatiAzienda(md::DatiAzienda(), QStringLiteral("Azienda precedente"));
    if (ricordata == QLatin1String("-"))
        Impostazioni::Elimina(Impostazioni::ChiaveProgramma, md::ChiaveDittaInLinea);
    else
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, md::ChiaveDittaInLinea, ricordata);

    // The variable is rewritten by the call: it goes in as "---" and comes back as the code found,
    // such as "0002". A copy is passed so that codice keeps the value of the data row.
    QString argomento = codice;
    md::ImpostaAziendaInLinea(argomento);

    QCOMPARE(argomento, atteso);
    QCOMPARE(md::CodiceAziendaInLinea(), atteso);
    QCOMPARE(md::NomeAziendaInLinea(),
             nomeAzzerato ? QStringLiteral("NESSUNA AZIENDA IN LINEA") : QStringLiteral("Azienda precedente"));
    QCOMPARE(registroDitta(), QLatin1Char(' ') + atteso);
    // The company's folder follows the code at once, before anything is opened. With an empty code
    // the path is the companies' folder plus a slash.
    QCOMPARE(tg::Percorso(tg::PercorsoAzienda), m_cartelle->ditte() + atteso + QLatin1Char('/'));
    // A single logged call shows that putting a company in line opens no database and leaves the
    // menu and the label to ApriAzienda.
    QCOMPARE(m_servizi->log, QStringList{QStringLiteral("EliminaIconeForm")});
}

// The successful opening with each optional step switched on: old VAT codes, services that use
// them, an open case, a delegation, the link to SDI and discarded invoices. sigleIvaAggiornate is
// left out on purpose, because the VAT upkeep has to run here.
void TestAzienda::apriAzienda()
{
    creaAziendaCompleta();
    const QString file = m_cartelle->fileAzienda(QStringLiteral("0001"));
    // Old VAT codes: two without rate (natures 1 and 3), one with a rate;
    // services using them; an open case.
    Esegui(file, QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Natura, Nuovo) VALUES "
                                "('E15', 'Escluso art. 15', 0, 1, 0), ('E8', 'Non imponibile art. 8', 0, 3, 0), "
                                "('22', 'Iva 22%', 220000, 0, 0)"));
    // Services B and D name the same code, once with a leading space, and C uses a code with a
    // rate. The report further down lists "E15 - E8": the space is trimmed, the repeated code
    // appears once, 22 is left out, and the order is by code although E8 comes first among the
    // services.
    Esegui(file, QStringLiteral("INSERT INTO Programmi (SiglaProgramma, CodSiglaIva) VALUES "
                                "('A', 'E8'), ('B', ' E15'), ('C', '22'), ('D', 'E15')"));
    // An open case makes the opening show its reminder, the message titled "Attenzione!" near the
    // end of the expected log.
    Esegui(file, QStringLiteral("INSERT INTO Pratiche (codRubrica, DataApertura, Oggetto, Priorita) "
                                "VALUES (0, '2024-03-02', 'Rinnovo contratto', 2)"));
    // This code names the delegations file to be read: CLI01 gives CLI01.xml in the fe() folder,
    // as the expected log shows.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("CodiceClienteIntermediario"),
                              QStringLiteral("CLI01"));
    // The report on files without a notification needs both this link and the delegation; see
    // controlliFatturaElettronica.
    ServiziAzienda::ImpostaCollegamentoSDI(true);
    m_servizi->xmlDeleghe = QStringLiteral("<Deleghe/>");
    m_servizi->elementi.insert(QStringLiteral("CF") + CodiceFiscale, QStringLiteral("1"));
    m_servizi->scartati = QStringLiteral("00012\r\n00015\r\n");

    // A table missing from an older database: the opening upgrades it.
    Esegui(file, QStringLiteral("DROP TABLE Gruppi"));

    // The two steps of apri() are written out so that the records can be emptied between them.
    // Otherwise the EliminaIconeForm logged by the first step would stand at the head of the log
    // compared below.
    md::ImpostaAziendaInLinea(QStringLiteral("0001"));
    m_servizi->azzera();
    md::ApriAzienda(true);

    QVERIFY(tg::ConnessioniAperte(md::ConnessioneAzienda).EsisteTabella(QStringLiteral("Gruppi")));
    // The company is in line, its database open with its daily copy made.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0001"));
    // The opening must leave its connection in place for the rest of the program, while the tables
    // it read on the way are all closed again, as NomiTabelleAperte confirms below.
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
    QCOMPARE(tg::ConnessioniAperte(md::ConnessioneAzienda).PercorsoFile(), file);
    QVERIFY(QFile::exists(m_cartelle->azienda(QStringLiteral("0001")) + QStringLiteral("Velmorasti.bak")));
    // Without the hub setting the opening must not touch the hub database; modalitaHub covers the
    // other case.
    QVERIFY(!tg::DatabaseAperto(md::ConnessioneHub));
    QCOMPARE(registroDitta(), QStringLiteral(" 0001"));
    QCOMPARE(tg::Percorso(tg::PercorsoDatiDaSDI), m_cartelle->azienda(QStringLiteral("0001")) + "DatiDaSDI/");
    QCOMPARE(tg::Percorso(tg::PercorsoFattureFE), m_cartelle->azienda(QStringLiteral("0001")) + "FattureFE/");
    QVERIFY(tg::NomiTabelleAperte().isEmpty());

    // The cache.
    QVERIFY(md::DatiAziendaCaricati());
    QCOMPARE(md::NomeAziendaInLinea(), QStringLiteral("Rossi & Bianchi"));
    QCOMPARE(md::TitoloFattura(), QStringLiteral("Fattura"));
    QCOMPARE(md::TitoloFatturaSezionale(), QStringLiteral("Fattura"));
    QCOMPARE(md::TitoloNotaCredito(), QStringLiteral("Nota di credito"));
    QCOMPARE(md::TitoloProForma(), QStringLiteral("Fattura pro forma"));
    // datiStudioCompleti sets no field for this title, so the expected text does not come from the
    // row built there.
    QCOMPARE(md::TitoloIntegrazione(), QStringLiteral("Fattura di Integrazione"));
    QCOMPARE(md::AliquotaRitenuta(), Currency::daUnita(20));
    QCOMPARE(md::TipoAltraRitenuta(), QStringLiteral("RT03"));
    QCOMPARE(md::AliquotaAltraRitenuta(), Currency::daUnita(4));
    QCOMPARE(md::AliquotaCassa1(), Currency::daUnita(4));
    QCOMPARE(md::AliquotaCassa2(), Currency::daGrezzo(25000));
    QCOMPARE(md::RitenutaSuCassa1(), true);
    QCOMPARE(md::RitenutaSuCassa2(), false);
    QCOMPARE(md::SiglaIvaCassa1(), QStringLiteral("22"));
    QCOMPARE(md::SiglaIvaCassa2(), QStringLiteral("E15"));
    QCOMPARE(md::TipoCassaAzienda1(), QStringLiteral("TC01"));
    QCOMPARE(md::TipoCassaAzienda2(), QStringLiteral("TC04"));
    // The DatiStudio row holds just the kinds, TC01, TC04 and RT03. The three descriptions are
    // looked up in the code tables while the company opens, which is why those tables must be
    // open.
    QCOMPARE(md::DescrizioneCassa1(), QStringLiteral("Cassa Forense"));
    QCOMPARE(md::DescrizioneCassa2(), QStringLiteral("Inarcassa"));
    QCOMPARE(md::DescrizioneAltraRitenuta(), QStringLiteral("Contributo INPS"));
    // This field is kept among the session values under its own name rather than behind a getter,
    // so a test can also set it by hand, as datiStudioSenzaRiga does.
    QCOMPARE(md::ValoriSessione(QStringLiteral("StampaLogo")), QVariant(false));
    QCOMPARE(md::SecondaNumerazioneAttiva(), true);
    QCOMPARE(md::IntegrazioneAttiva(), true);
    QCOMPARE(md::CodiceFiscaleAzienda(), CodiceFiscale);
    QCOMPARE(md::IdCodiceAzienda(), QStringLiteral("01234567890"));
    // The cache was filled before the recent-companies entry went out.
    QCOMPARE(m_servizi->titoloAllaVoceRecente, QStringLiteral("Fattura"));

    // The order: opening, cache, recent list, menu, label; then the e-invoice
    // checks, the VAT codes, the services, the cases, the class library.
    const QStringList atteso = {
        "Abilita(false)",
        "RegistraEvento(Apertura azienda 0001,0)",
        "AggiungiRecente(0001 § Rossi & Bianchi)",
        "DisplayMRUList",
        "AttivaOpzione(0,true)",
        "Abilita(true)",
        "ImpostaSpazioInfo(Rossi & Bianchi (0001))",
        "ScaricaAbout",
        "Abilita(false)",
        "ImportaFlussiRicevuti(" + CodiceFiscale + ",dbDolvenstra)",
        "Abilita(true)",
        "Messaggio()",
        "LeggiDocumentoXml(" + m_cartelle->fe() + "CLI01.xml,true)",
        "LeggiElementoXml(CF" + CodiceFiscale + ")",
        "AvvisoPacchettiNonInviati(dbDolvenstra)",
        "SegnalaFileSenzaNotifica(dbDolvenstra)",
        "Messaggio(Aggiornamento Sigle Iva)",
        "Messaggio(Sigla Iva)",
        "Messaggio(Prestazioni Predefinite)",
        "Messaggio(Attenzione!)",
        "VerificaLibreriaClassi",
    };
    // The whole list is compared, so an added, missing or moved call fails the test. The window is
    // disabled twice, first for the opening and then for the import, and each time it is enabled
    // again before a message can appear.
    QCOMPARE(m_servizi->log, atteso);
    QVERIFY(m_servizi->abilitata);
    QCOMPARE(m_servizi->didascalia, QStringLiteral("Rossi & Bianchi (0001)"));
    QCOMPARE(m_servizi->suggerimento, QStringLiteral("CLICCA per Chiudere l'Azienda in Linea"));

    // The messages are indexed in log order: 0 the discarded invoices, 1 the notice of the VAT
    // update, 2 its result, 3 the services to update, 4 the open cases. A new message in the
    // opening shifts these numbers.
    const auto &m = m_servizi->messaggi;
    QCOMPARE(m.at(0).testo, QStringLiteral("Le Fatture con i seguenti Progressivi Invio sono state scartate dal "
                                           "Sistema di Interscambio e, pertanto, dovranno essere reinviate, dopo aver "
                                           "corretto l'errore oggetto dello scarto:\r\n00012\r\n00015\r\n"));
    QCOMPARE(m.at(0).stile, 64);
    QCOMPARE(m.at(1).testo, QStringLiteral("Il programma provvederà ad aggiornare o ad aggiungere automaticamente\r\n"
                                           "i nuovi codici operazione iva N2, N3, N6 (dettagliati)."));
    QCOMPARE(m.at(1).stile, 64);
    // The upkeep marked the code with a rate as valid; the zero-rate ones
    // are still reported, each once, in code order.
    QCOMPARE(m.at(3).testo,
             QStringLiteral("Si consiglia di aggiornare le Prestazioni Predefinite con le seguenti Sigle Iva:\r\n"
                            "E15 - E8\r\neseguendo la voce di Menù Modifica -> Prestazioni Predefinite.\r\n\r\n"
                            "Dal 1 gennaio 2021 le fatture elettroniche con le suddette Sigle Iva verranno SCARTATE "
                            "da SDI."));
    QCOMPARE(m.at(3).stile, 48);
}

// The order of the three companies matters, because each is checked against what the one before it
// left in the cache. 0001 fills everything, 0002 has no DatiStudio row and 0003 has no
// DatiFatturaElettronica row, so the values each one lacks must still be those of its predecessor.
void TestAzienda::datiStudioSenzaRiga()
{
    creaAziendaCompleta();
    sigleIvaAggiornate(QStringLiteral("0001"));
    QVERIFY(CreaAzienda(QStringLiteral("0002"), {},
                        {{"CodiceFiscale", "BNCLRA70A41F205X"}, {"FlagSezionale", 2}, {"FlagIntegrazione", false}}));
    sigleIvaAggiornate(QStringLiteral("0002"));
    // A third company whose kinds have no row in the code tables.
    Riga senzaDescrizioni = datiStudioCompleti();
    senzaDescrizioni["Denominazione"] = QStringLiteral("Verdi");
    // A kind unknown to the code tables (TC99, RT99) and an empty kind both have to give an empty
    // description, and not the one cached from 0001.
    senzaDescrizioni["TipoCassa1"] = QStringLiteral("TC99");
    senzaDescrizioni["TipoCassa2"] = QString();
    senzaDescrizioni["TipoAR"] = QStringLiteral("RT99");
    QVERIFY(CreaAzienda(QStringLiteral("0003"), senzaDescrizioni, {}));
    sigleIvaAggiornate(QStringLiteral("0003"));

    apri(QStringLiteral("0001"));
    QVERIFY(md::DatiAziendaCaricati());
    md::ChiudiAzienda(true, true);
    // 0001 has set this value to false. Changing it to true by hand gives it a value that no row
    // holds, so finding true after 0002 opens proves that the opening left it alone.
    md::ValoreSessione(QStringLiteral("StampaLogo"), true);

    // No DatiStudio row: the opening succeeds and those values stay.
    apri(QStringLiteral("0002"));
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0002"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
    // This tells whether a DatiStudio row was read, not whether a company is open: 0002 is in line
    // with its database open, and it is still false.
    QVERIFY(!md::DatiAziendaCaricati());
    // Unlike the titles and the rates below, the name of 0001 is not carried over to a company
    // without a row.
    QCOMPARE(md::NomeAziendaInLinea(), QStringLiteral("NESSUNA AZIENDA IN LINEA"));
    QCOMPARE(md::TitoloFattura(), QStringLiteral("Fattura"));
    QCOMPARE(md::AliquotaRitenuta(), Currency::daUnita(20));
    QCOMPARE(md::DescrizioneCassa1(), QStringLiteral("Cassa Forense"));
    QCOMPARE(md::ValoriSessione(QStringLiteral("StampaLogo")), QVariant(true));
    // ... while the e-invoice values are this company's.
    QCOMPARE(md::CodiceFiscaleAzienda(), QStringLiteral("BNCLRA70A41F205X"));
    QCOMPARE(md::SecondaNumerazioneAttiva(), false);
    QCOMPARE(md::IntegrazioneAttiva(), false);
    md::ChiudiAzienda(true, true);

    // No DatiFatturaElettronica row; kinds without a description.
    apri(QStringLiteral("0003"));
    QVERIFY(md::DatiAziendaCaricati());
    QCOMPARE(md::NomeAziendaInLinea(), QStringLiteral("Verdi"));
    QCOMPARE(md::DescrizioneCassa1(), QString());
    QCOMPARE(md::DescrizioneCassa2(), QString());
    QCOMPARE(md::DescrizioneAltraRitenuta(), QString());
    // This is the code read for 0002: without a DatiFatturaElettronica row the opening leaves the
    // e-invoice values as they were, just as it does with the DatiStudio ones.
    QCOMPARE(md::CodiceFiscaleAzienda(), QStringLiteral("BNCLRA70A41F205X"));
    QCOMPARE(md::ValoriSessione(QStringLiteral("StampaLogo")), QVariant(false));
    // A kind without a description is not a failure of the opening.
    QVERIFY(!m_servizi->titoliMessaggi().contains(QStringLiteral("Errore apertura azienda")));
}

void TestAzienda::aliquoteVuote_data()
{
    QTest::addColumn<QString>("campo");
    QTest::newRow("AlqRA") << "AlqRA";
    QTest::newRow("AlqAR") << "AlqAR";
    QTest::newRow("AlqCassa1") << "AlqCassa1";
    QTest::newRow("AlqCassa2") << "AlqCassa2";
}

// One rate at a time is emptied and all four are read back, so the test also catches an empty
// field that disturbs its neighbours. For AlqCassa2 the expected rates are 20 and 4 for the
// withholdings, 4 for the first fund and 0 for the second.
void TestAzienda::aliquoteVuote()
{
    QFETCH(QString, campo);
    // A rate field left empty by a structure upgrade reads as 0.
    Riga dati = datiStudioCompleti();
    dati[campo] = QVariant();
    QVERIFY(CreaAzienda(QStringLiteral("0001"), dati, datiFatturaElettronica()));
    sigleIvaAggiornate(QStringLiteral("0001"));
    // Makes sure the field really is NULL in the file. If a default had filled it, the test would
    // no longer be about an empty field.
    QVERIFY(Leggi(m_cartelle->fileAzienda("0001"), QStringLiteral("SELECT %1 FROM DatiStudio").arg(campo)).isNull());

    apri(QStringLiteral("0001"));

    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0001"));
    // An empty rate must not be reported. The list can be compared with empty because the marked
    // VAT codes keep the upkeep's messages away.
    QVERIFY(m_servizi->messaggi.isEmpty());
    const QHash<QString, Currency> letti = {{"AlqRA", md::AliquotaRitenuta()},
                                            {"AlqAR", md::AliquotaAltraRitenuta()},
                                            {"AlqCassa1", md::AliquotaCassa1()},
                                            {"AlqCassa2", md::AliquotaCassa2()}};
    for (auto it = letti.cbegin(); it != letti.cend(); ++it) {
        // The emptied field is expected to equal a default Currency, and each other field the
        // value it has in a fresh copy of the complete row.
        const Currency atteso = it.key() == campo ? Currency() : Currency::daVariant(datiStudioCompleti()[it.key()]);
        QCOMPARE(it.value(), atteso);
    }
}

// Only 1 turns the second numbering on. A 2 is an explicit no, while 0 and an empty field mean
// that no choice was made; all three give false.
void TestAzienda::flagSezionale_data()
{
    QTest::addColumn<QVariant>("flag");
    QTest::addColumn<bool>("attiva");
    QTest::newRow("scelta non fatta") << QVariant(0) << false;
    QTest::newRow("seconda numerazione") << QVariant(1) << true;
    QTest::newRow("nessuna seconda numerazione") << QVariant(2) << false;
    QTest::newRow("vuoto") << QVariant() << false;
}

void TestAzienda::flagSezionale()
{
    QFETCH(QVariant, flag);
    QFETCH(bool, attiva);
    Riga fe = datiFatturaElettronica();
    fe["FlagSezionale"] = flag;
    QVERIFY(CreaAzienda(QStringLiteral("0001"), datiStudioCompleti(), fe));
    sigleIvaAggiornate(QStringLiteral("0001"));
    // The cache holds the opposite before.
    md::DatiAziendaInLinea prima = md::DatiAzienda();
    // Starting from the opposite value makes each row prove that the flag was read from the
    // database: a skipped assignment would leave the wrong value in the cache.
    prima.SecondaNumerazioneAttiva = !attiva;
    md::AggiornaDatiAzienda(prima, QString());

    apri(QStringLiteral("0001"));
    QCOMPARE(md::SecondaNumerazioneAttiva(), attiva);
}

// The first three faults stop the opening before the structure check, so there is nothing to undo.
// The last three strike after it, when the opening has to close what it had opened. The values
// travel through the data table as int.
enum Guasto {
    NessunaRicordata,
    CartellaCancellata,
    DatabaseMancante,
    AggiornamentoDatiFallito,
    TabelleChiuse,
    MenuInErrore
};

// mostraErrore and messaggio are not tied together: the failed data upgrade runs with mostraErrore
// false and still expects its message. The flag silences missing data, which is normal at start-up
// when the remembered company has been deleted.
void TestAzienda::aperturaNonRiuscita_data()
{
    QTest::addColumn<int>("guasto");
    QTest::addColumn<bool>("mostraErrore");
    QTest::addColumn<QString>("messaggio");     // "" = none
    QTest::addColumn<bool>("percorsoDiErrore"); // the failure came after the structure check

    // Failures after the structure check share this beginning, followed by the text of the error
    // that caused them.
    const QString impossibile = QStringLiteral("Impossibile aprire l'azienda con codice '0001'.\r\n");
    QTest::newRow("nessuna azienda ricordata all'avvio") << int(NessunaRicordata) << false << "" << false;
    QTest::newRow("cartella cancellata all'avvio") << int(CartellaCancellata) << false << "" << false;
    QTest::newRow("database mancante") << int(DatabaseMancante) << true
                                       << "Impossibile aprire l'azienda con codice '0001', dati non trovati!" << false;
    QTest::newRow("aggiornamento dei dati fallito")
        << int(AggiornamentoDatiFallito) << false << impossibile + "Aggiornamento dei dati non riuscito" << true;
    QTest::newRow("tabelle dei codici chiuse")
        << int(TabelleChiuse) << true << impossibile + "Il database delle tabelle (Tabelle.db) non è aperto." << true;
    QTest::newRow("elenco recenti in errore")
        << int(MenuInErrore) << true << impossibile + "Guasto simulato in DisplayMRUList" << true;
}

// One test body serves all six faults, since the state left behind must be the same whatever
// stopped the opening; the data rows differ in the message and in whether a closing was needed.
void TestAzienda::aperturaNonRiuscita()
{
    QFETCH(int, guasto);
    QFETCH(bool, mostraErrore);
    QFETCH(QString, messaggio);
    QFETCH(bool, percorsoDiErrore);

    QString codice = QStringLiteral("0001");
    switch (guasto) {
    case NessunaRicordata:
        // A lone space is what the program stores when no company is in line. Asking for "---"
        // then gives an empty code, and the opening ends without a word.
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, md::ChiaveDittaInLinea, QStringLiteral(" "));
        codice = QStringLiteral("---");
        break;
    case CartellaCancellata:
        creaAziendaCompleta();
        // The settings still name 0001 while its folder is gone, as when a company has been
        // deleted since the last run.
        QVERIFY(QDir(m_cartelle->azienda(QStringLiteral("0001"))).removeRecursively());
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, md::ChiaveDittaInLinea, QStringLiteral(" 0001"));
        codice = QStringLiteral("---");
        break;
    // Nothing is created here, so code 0001 has no database to open.
    case DatabaseMancante:
        break;
    case AggiornamentoDatiFallito:
        creaAziendaCompleta();
        // The hook runs during the opening, after the structure check, and its exception has to be
        // caught there. Of the error, just the text reaches the user, after the common beginning.
        tg::ImpostaAggiornamentoDati([](const QString &, const QString &, const QString &) {
            throw Errore(3146, QStringLiteral("Aggiornamento dei dati non riuscito"));
        });
        break;
    case TabelleChiuse:
        creaAziendaCompleta();
        // Without the code tables the descriptions of the funds and of the withholding cannot be
        // looked up, so the opening fails while it fills the cache.
        tg::ChiudiDatabase(QStringLiteral("dbTabelle"));
        break;
    case MenuInErrore:
        creaAziendaCompleta();
        // The latest of the simulated faults: by this call the database is open, the cache is
        // filled and the recent entry is added, so here the opening has the most to take back.
        m_servizi->chiamataCheFallisce = QStringLiteral("DisplayMRUList");
        break;
    }

    md::ImpostaAziendaInLinea(codice);
    m_servizi->azzera();
    md::ApriAzienda(mostraErrore);

    // No company in line, nothing left open, the menu told to disable the
    // company items, the label showing no company.
    QCOMPARE(md::CodiceAziendaInLinea(), QString());
    // The name has to be reset even when the fault comes after the cache was filled, as with the
    // recent list in error.
    QCOMPARE(md::NomeAziendaInLinea(), QStringLiteral("NESSUNA AZIENDA IN LINEA"));
    QCOMPARE(registroDitta(), QStringLiteral(" "));
    QVERIFY(!tg::DatabaseAperto(md::ConnessioneAzienda));
    QVERIFY(tg::NomiTabelleAperte().isEmpty());
    QVERIFY(!m_servizi->opzioniAttive);
    QVERIFY(m_servizi->log.contains(QStringLiteral("AttivaOpzione(0,false)")));
    // The window is disabled during an opening, so a failure must enable it again, or the user
    // could no longer work in it.
    QVERIFY(m_servizi->abilitata);
    QCOMPARE(m_servizi->didascalia, Nessuna);
    QCOMPARE(m_servizi->suggerimento, QStringLiteral("CLICCA per Aprire un'Azienda"));
    // What the opening had opened was closed through ChiudiAzienda.
    QCOMPARE(m_servizi->log.contains(QStringLiteral("SelezionataVoce(MRUList1,false)")), percorsoDiErrore);
    // The checks after an opening did not run.
    QCOMPARE(m_servizi->posizioneInizio(QStringLiteral("ImportaFlussiRicevuti")), -1);
    QCOMPARE(m_servizi->posizioneInizio(QStringLiteral("VerificaLibreriaClassi")), -1);

    if (messaggio.isEmpty()) {
        QVERIFY(m_servizi->messaggi.isEmpty());
    } else {
        QCOMPARE(m_servizi->messaggi.size(), 1);
        QCOMPARE(m_servizi->messaggi.at(0).testo, messaggio);
        QCOMPARE(m_servizi->messaggi.at(0).stile, 16);
        QCOMPARE(m_servizi->messaggi.at(0).titolo, QStringLiteral("Errore apertura azienda"));
        // After the structure check, the message comes once the main window is usable again.
        if (percorsoDiErrore)
            QCOMPARE(m_servizi->log.constLast(), QStringLiteral("Messaggio(Errore apertura azienda)"));
    }

    // The company can be opened once the fault is gone.
    if (guasto == AggiornamentoDatiFallito || guasto == MenuInErrore || guasto == TabelleChiuse) {
        // The hook, the scripted failure and the closed code tables are all put right here,
        // whichever of them was in use; undoing a fault that was not set changes nothing.
        tg::ImpostaAggiornamentoDati(nullptr);
        m_servizi->chiamataCheFallisce.clear();
        if (!tg::DatabaseAperto(QStringLiteral("dbTabelle")))
            QVERIFY(ApriTabelle(*m_cartelle));
        // Opening again in the same run shows that the failed attempt left no connection, cached
        // value or flag that stands in the way.
        apri(QStringLiteral("0001"));
        QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0001"));
        QVERIFY(md::DatiAziendaCaricati());
    }
}

// The two flags act on their own. azzeraMenu deselects the recent entry and disables the company
// items; dimentica puts no company in line and changes the label. With both, the menu comes first.
void TestAzienda::chiudiAziendaSenzaAzienda_data()
{
    QTest::addColumn<bool>("dimentica");
    QTest::addColumn<bool>("azzeraMenu");
    QTest::addColumn<QStringList>("chiamate");
    QTest::newRow("nessun flag") << false << false << QStringList();
    QTest::newRow("menu") << false << true << QStringList{"SelezionataVoce(MRUList1,false)", "AttivaOpzione(0,false)"};
    QTest::newRow("dimentica") << true << false
                               << QStringList{"EliminaIconeForm", "ImpostaSpazioInfo(" + Nessuna + ")"};
    QTest::newRow("entrambi") << true << true
                              << QStringList{"SelezionataVoce(MRUList1,false)", "AttivaOpzione(0,false)",
                                             "EliminaIconeForm", "ImpostaSpazioInfo(" + Nessuna + ")"};
}

void TestAzienda::chiudiAziendaSenzaAzienda()
{
    QFETCH(bool, dimentica);
    QFETCH(bool, azzeraMenu);
    QFETCH(QStringList, chiamate);
    md::ChiudiAzienda(dimentica, azzeraMenu);
    // The second call checks that closing can be repeated: with nothing open it makes the same
    // calls again and reports no error, hence the expected list twice over.
    md::ChiudiAzienda(dimentica, azzeraMenu);
    QCOMPARE(m_servizi->log, chiamate + chiamate);
    QVERIFY(m_servizi->messaggi.isEmpty());
}

// Compares the two ways of closing: without flags just the database is closed, and with both flags
// the company is forgotten too.
void TestAzienda::chiudiAzienda()
{
    creaAziendaCompleta();
    sigleIvaAggiornate(QStringLiteral("0001"));
    apri(QStringLiteral("0001"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
    m_servizi->azzera();

    // Closing without forgetting keeps the company in line.
    md::ChiudiAzienda(false, false);
    // Closing and forgetting are separate. The code stays in line, so the company can be opened
    // again, and neither menu nor label is touched.
    QVERIFY(!tg::DatabaseAperto(md::ConnessioneAzienda));
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0001"));
    QVERIFY(m_servizi->log.isEmpty());

    apri(QStringLiteral("0001"));
    md::ChiudiAzienda(true, true);
    QVERIFY(!tg::DatabaseAperto(md::ConnessioneAzienda));
    QCOMPARE(md::CodiceAziendaInLinea(), QString());
    QCOMPARE(registroDitta(), QStringLiteral(" "));
    QCOMPARE(m_servizi->didascalia, Nessuna);
    QVERIFY(!m_servizi->opzioniAttive);
    // The cache is not cleared at closing.
    QCOMPARE(md::TitoloFattura(), QStringLiteral("Fattura"));
    QCOMPARE(md::CodiceFiscaleAzienda(), CodiceFiscale);
}

// An entry of the recent list is text of the form "code § name". The test opens one while another
// company is in line, then one whose company does not exist.
void TestAzienda::apriAziendaRecente()
{
    creaAziendaCompleta();
    sigleIvaAggiornate(QStringLiteral("0001"));
    Riga beta = datiStudioCompleti();
    // The name contains the separator itself, so the entry must be cut at its first one: "0002 §
    // Beta § Gamma" gives the code 0002, and the rest belongs to the name.
    beta["Denominazione"] = QStringLiteral("Beta § Gamma");
    QVERIFY(CreaAzienda(QStringLiteral("0002"), beta, {}));
    sigleIvaAggiornate(QStringLiteral("0002"));

    apri(QStringLiteral("0001"));
    m_servizi->azzera();
    md::ApriAziendaRecente(QStringLiteral("0002 § Beta § Gamma"));

    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0002"));
    QCOMPARE(md::NomeAziendaInLinea(), QStringLiteral("Beta § Gamma"));
    QCOMPARE(tg::ConnessioniAperte(md::ConnessioneAzienda).PercorsoFile(),
             m_cartelle->fileAzienda(QStringLiteral("0002")));
    // The company in line was closed first.
    QVERIFY(m_servizi->posizione(QStringLiteral("AttivaOpzione(0,false)")) <
            m_servizi->posizione(QStringLiteral("AttivaOpzione(0,true)")));
    QVERIFY(m_servizi->log.contains(QStringLiteral("AggiungiRecente(0002 § Beta § Gamma)")));

    // An entry whose company has lost its database.
    m_servizi->azzera();
    // 0002 is closed before 0009 is tried, so after this failure no company is in line; the
    // opening does not go back to the one before. The error is shown, since the user chose the
    // entry.
    md::ApriAziendaRecente(QStringLiteral("0009 § Sparita"));
    QCOMPARE(md::CodiceAziendaInLinea(), QString());
    QVERIFY(!tg::DatabaseAperto(md::ConnessioneAzienda));
    QCOMPARE(m_servizi->titoliMessaggi(), QStringList{QStringLiteral("Errore apertura azienda")});
    QCOMPARE(m_servizi->messaggi.at(0).testo,
             QStringLiteral("Impossibile aprire l'azienda con codice '0009', dati non trovati!"));
    QCOMPARE(m_servizi->didascalia, Nessuna);
}

// Hub mode depends on three settings: the switch, the intermediary's company code and that
// company's folder. The test follows the mode through three openings in one run: on for the
// intermediary's company, off for another, and still off on the way back.
void TestAzienda::modalitaHub()
{
    // Off unless the installation says so.
    QVERIFY(!ServiziAzienda::ModalitaHub());

    creaAziendaCompleta();
    sigleIvaAggiornate(QStringLiteral("0001"));
    QVERIFY(CreaAzienda(QStringLiteral("0002"), datiStudioCompleti(), {}));
    sigleIvaAggiornate(QStringLiteral("0002"));
    const QString chiave = Impostazioni::ChiaveProgramma;
    Impostazioni::ScriviTesto(chiave, QStringLiteral("ModalitaHub"), QStringLiteral("1"));
    Impostazioni::ScriviTesto(chiave, QStringLiteral("CodiceAziendaIntermediario"), QStringLiteral("0001"));
    // The folder compares without regard to case.
    Impostazioni::ScriviTesto(chiave, QStringLiteral("CartellaAziendaIntermediario"),
                              m_cartelle->azienda(QStringLiteral("0001")).toLower());
    // The mode is kept in memory, so settings written after init have no effect until they are
    // read again.
    ServiziAzienda::RileggiModalitaHub();
    QVERIFY(ServiziAzienda::ModalitaHub());

    // The intermediary's own company: its hub database is built and opened.
    apri(QStringLiteral("0001"));
    QVERIFY(ServiziAzienda::ModalitaHub());
    QVERIFY(tg::DatabaseAperto(md::ConnessioneHub));
    QCOMPARE(tg::ConnessioniAperte(md::ConnessioneHub).PercorsoFile(),
             m_cartelle->azienda(QStringLiteral("0001")) + QStringLiteral("GestioneSDI.db"));
    QVERIFY(m_servizi->log.contains(QStringLiteral("AzzeraArchivioHubScelto")));

    // Another company: hub mode ends, the hub database is closed.
    m_servizi->azzera();
    md::ApriAziendaRecente(QStringLiteral("0002 § Rossi & Bianchi"));
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0002"));
    // Opening another company changes just the mode in memory; the last check of the test shows
    // that the stored setting still reads 1.
    QVERIFY(!ServiziAzienda::ModalitaHub());
    QVERIFY(!tg::DatabaseAperto(md::ConnessioneHub));

    // ... and stays off for the run, also for the intermediary's company.
    md::ApriAziendaRecente(QStringLiteral("0001 § Rossi & Bianchi"));
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0001"));
    QVERIFY(!ServiziAzienda::ModalitaHub());
    QVERIFY(!tg::DatabaseAperto(md::ConnessioneHub));
    // The records were last emptied before 0002 was opened, so this covers both later openings:
    // neither prepared the hub archive again.
    QVERIFY(!m_servizi->log.contains(QStringLiteral("AzzeraArchivioHubScelto")));
    // The installation's setting is untouched.
    QCOMPARE(Impostazioni::LeggiTesto(chiave, QStringLiteral("ModalitaHub")), QStringLiteral("1"));
}

// The rows separate the conditions. The warning about unsent packets needs the delegation alone,
// the report on files without a notification needs delegation and link together, and the message
// on discarded invoices needs neither.
void TestAzienda::controlliFatturaElettronica_data()
{
    QTest::addColumn<bool>("delegata");
    QTest::addColumn<bool>("collegamento");
    QTest::addColumn<QString>("scartati");
    QTest::addColumn<bool>("avvisoPacchetti");
    QTest::addColumn<bool>("segnalazione");
    QTest::newRow("non delegata") << false << true << "" << false << false;
    QTest::newRow("delegata") << true << true << "" << true << true;
    QTest::newRow("delegata senza collegamento") << true << false << "" << true << false;
    QTest::newRow("scartate") << false << false << "0007\r\n" << false << false;
}

void TestAzienda::controlliFatturaElettronica()
{
    QFETCH(bool, delegata);
    QFETCH(bool, collegamento);
    QFETCH(QString, scartati);
    QFETCH(bool, avvisoPacchetti);
    QFETCH(bool, segnalazione);

    creaAziendaCompleta();
    sigleIvaAggiornate(QStringLiteral("0001"));
    m_servizi->xmlDeleghe = QStringLiteral("<Deleghe/>");
    if (delegata)
        m_servizi->elementi.insert(QStringLiteral("CF") + CodiceFiscale, QStringLiteral("S"));
    m_servizi->scartati = scartati;
    ServiziAzienda::ImpostaCollegamentoSDI(collegamento);

    apri(QStringLiteral("0001"));

    // The received flows are imported in every row, delegated or not and with or without the link.
    QVERIFY(m_servizi->log.contains("ImportaFlussiRicevuti(" + CodiceFiscale + ",dbDolvenstra)"));
    QCOMPARE(m_servizi->log.contains(QStringLiteral("AvvisoPacchettiNonInviati(dbDolvenstra)")), avvisoPacchetti);
    QCOMPARE(m_servizi->log.contains(QStringLiteral("SegnalaFileSenzaNotifica(dbDolvenstra)")), segnalazione);
    // The message on discarded invoices has no title; it is the entry "Messaggio()" in the log of
    // apriAzienda. It must appear exactly when the services return some numbers.
    QCOMPARE(m_servizi->titoliMessaggi().contains(QString()), !scartati.isEmpty());
}

// The limit is on the number of codes marked Nuovo: up to 50 the company still counts as not
// updated, from 51 it is left alone. The rows sit on both sides of it.
void TestAzienda::sogliaSigleIva_data()
{
    QTest::addColumn<int>("nuove");
    QTest::addColumn<bool>("aggiornamento");
    QTest::newRow("nessuna") << 0 << true;
    QTest::newRow("50") << 50 << true;
    QTest::newRow("51") << 51 << false;
}

void TestAzienda::sogliaSigleIva()
{
    QFETCH(int, nuove);
    QFETCH(bool, aggiornamento);
    // The connection must be closed before the code tables are built again with a reference of the
    // test's own; they are then reopened for the opening to use.
    tg::ChiudiDatabase(QStringLiteral("dbTabelle"));
    CreaTabelle(*m_cartelle, {{"N-2-101", "N2.1", "Non soggetto art. 7-bis DPR 633/72", false}});
    QVERIFY(ApriTabelle(*m_cartelle));
    creaAziendaCompleta();
    const QString file = m_cartelle->fileAzienda(QStringLiteral("0001"));
    for (int i = 0; i < nuove; ++i)
        Esegui(file, QStringLiteral("INSERT INTO SigleIva (Codice, Nuovo) VALUES (?, 1)"),
               {QStringLiteral("X%1").arg(i)});

    apri(QStringLiteral("0001"));

    const QStringList titoli = m_servizi->titoliMessaggi();
    QCOMPARE(titoli.contains(QStringLiteral("Aggiornamento Sigle Iva")), aggiornamento);
    QCOMPARE(titoli.contains(QStringLiteral("Sigla Iva")), aggiornamento);
    // The reference N-2-101 becomes a company code by losing its hyphens: N2101. Above the limit
    // it must not be added.
    QCOMPARE(Leggi(file, QStringLiteral("SELECT COUNT(*) FROM SigleIva WHERE Codice = 'N2101'")).toInt(),
             aggiornamento ? 1 : 0);
}

// The counterpart of aperturaNonRiuscita. Once menu and label show the company, an error in the
// checks that follow no longer undoes the opening.
void TestAzienda::erroreDopoApertura()
{
    creaAziendaCompleta();
    sigleIvaAggiornate(QStringLiteral("0001"));
    // This is the first check after the opening, so its failure also shows whether the later ones
    // still run.
    m_servizi->chiamataCheFallisce = QStringLiteral("ImportaFlussiRicevuti");

    apri(QStringLiteral("0001"));

    // The company stays in line; the failure is reported and the next steps run.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0001"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
    // The import runs with the window disabled, so its failure must not skip the call that enables
    // it again.
    QVERIFY(m_servizi->abilitata);
    QVERIFY(m_servizi->opzioniAttive);
    // The title differs from the "Errore apertura azienda" of a failed opening, because here the
    // company is open and usable.
    QCOMPARE(m_servizi->titoliMessaggi(), QStringList{QStringLiteral("Apertura azienda")});
    QCOMPARE(m_servizi->messaggi.at(0).testo,
             QStringLiteral("Si è verificato un errore dopo l'apertura dell'azienda:\r\n"
                            "Guasto simulato in ImportaFlussiRicevuti"));
    QVERIFY(m_servizi->log.contains(QStringLiteral("VerificaLibreriaClassi")));
}

void TestAzienda::finestraAttiva_data()
{
    QTest::addColumn<bool>("riuscita");
    QTest::newRow("apertura riuscita") << true;
    QTest::newRow("apertura non riuscita") << false;
}

// Uses a real window, because the fake services cannot show what the opening does to the window
// that is active at that moment. Both outcomes are tried, since the failure path has to give back
// the window and its pointer as well.
void TestAzienda::finestraAttiva()
{
    QFETCH(bool, riuscita);
    creaAziendaCompleta();
    sigleIvaAggiornate(QStringLiteral("0001"));
    if (!riuscita)
        m_servizi->chiamataCheFallisce = QStringLiteral("RegistraEvento");
    // The splash shown at start-up is the window active when the company opens.
    QWidget about;
    about.setObjectName(QStringLiteral("frmAbout"));
    about.show();
    QApplication::setActiveWindow(&about);
    if (QApplication::activeWindow() != &about)
        QSKIP("the platform does not activate windows");

    apri(QStringLiteral("0001"));

    // Disabled with the busy pointer while the company opened, usable again after.
    QCOMPARE(md::CodiceAziendaInLinea().isEmpty(), !riuscita);
    QVERIFY(about.isEnabled());
    QCOMPARE(about.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(about.isVisible());
}

// Creating the archive also points the company path at the new folder, although no company is
// opened.
void TestAzienda::creaArchivioAzienda()
{
    QVERIFY(md::CreaArchivioAzienda(QStringLiteral("0005")));
    QVERIFY(QFile::exists(m_cartelle->fileAzienda(QStringLiteral("0005"))));
    QCOMPARE(tg::Percorso(tg::PercorsoAzienda), m_cartelle->azienda(QStringLiteral("0005")));
    // SQLiteCpp opens read-only unless told otherwise, so this cannot create a missing file or
    // change the new one. The count of relations has to be updated together with the schema.
    SQLite::Database db(m_cartelle->fileAzienda(QStringLiteral("0005")).toStdString());
    QCOMPARE(mStruttureMDB::Relazioni(db).size(), 12);
}

// A company of a version that had only unique indexes, whose rows repeat
// customers and documents, gets the indexes of its searches when it opens:
// the same indexes, so recorded, as a company made new.
void TestAzienda::indiciAggiuntiAllApertura()
{
    creaAziendaCompleta();
    const QString file = m_cartelle->fileAzienda(QStringLiteral("0001"));
    // Opens the file anew at each call and closes it on return, so it reads what is stored at that
    // moment and holds no connection while the company opens. Each row becomes one text with its
    // values joined by a bar, so that whole results can be compared as lists.
    const auto leggi = [&file](const char *istruzione) {
        QStringList righe;
        SQLite::Database db(file.toStdString());
        SQLite::Statement q(db, istruzione);
        while (q.executeStep()) {
            QStringList valori;
            for (int i = 0; i < q.getColumnCount(); ++i)
                valori << QString::fromStdString(q.getColumn(i).getString());
            righe << valori.join(QLatin1Char('|'));
        }
        return righe;
    };
    // Indexes that SQLite makes by itself for PRIMARY KEY and UNIQUE have no sql text; the
    // condition leaves them out, as they cannot be dropped or created by hand.
    const char *sqlIndici =
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name";
    const char *sqlRegistro = "SELECT Tabella, Indice, Primario, Campo1, Campo2, Univoco, Campi FROM TQStrutturaIndici "
                              "ORDER BY Tabella, Indice";
    // Taken from the company just built, before it is turned back into an older one. This is the
    // state the opening has to restore.
    const QStringList indiciNuovi = leggi(sqlIndici);
    const QStringList registroNuovo = leggi(sqlRegistro);
    QStringList nonUnivoci;
    {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE);
        // Origin 'c' marks the indexes made by CREATE INDEX, as opposed to those that come from a
        // constraint. With unique = 0 these are the search indexes an older database lacked.
        SQLite::Statement q(db, "SELECT i.name FROM sqlite_master AS t, pragma_index_list(t.name) AS i "
                                "WHERE t.type = 'table' AND i.\"unique\" = 0 AND i.origin = 'c' ORDER BY i.name");
        // The names are all read before the first DROP INDEX, because SQLite refuses to drop an
        // index while a query on the same connection is still running.
        while (q.executeStep())
            nonUnivoci << QString::fromStdString(q.getColumn(0).getString());
        for (const QString &indice : std::as_const(nonUnivoci))
            db.exec(QStringLiteral("DROP INDEX \"%1\"").arg(indice).toStdString());
        // The record as the earlier version kept it.
        db.exec("CREATE TABLE Vecchio (Tabella TEXT(64) COLLATE NOCASE NOT NULL, Indice TEXT(130) COLLATE NOCASE NOT "
                "NULL, Primario BOOLEAN NOT NULL DEFAULT 0, Campo1 TEXT(64) COLLATE NOCASE NOT NULL, Campo2 TEXT(64) "
                "COLLATE NOCASE NOT NULL DEFAULT '', PRIMARY KEY (Tabella, Indice))");
        // Carries over the unique indexes alone and leaves out Univoco and Campi, two columns the
        // older table did not have. The opening must therefore rebuild the table's structure as
        // well as its rows.
        db.exec("INSERT INTO Vecchio SELECT Tabella, Indice, Primario, Campo1, Campo2 FROM TQStrutturaIndici "
                "WHERE Univoco");
        db.exec("DROP TABLE TQStrutturaIndici");
        db.exec("ALTER TABLE Vecchio RENAME TO TQStrutturaIndici");
        db.exec("INSERT INTO Rubrica (ID, Codice, RagioneSociale) VALUES (1, 7, 'Rossi')");
        db.exec("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Comune) VALUES (1, 0, 'Roma'), (1, 1, 'Milano')");
        // The first two documents are identical. A search index wrongly created as unique would
        // fail on them, and the count of 3 at the end shows that no row was removed to make room
        // for it.
        db.exec("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, SegnoMovimento, Sezionale) "
                "VALUES (7, 1, '2024-01-10', 1, 0), (7, 1, '2024-01-10', 1, 0), (7, 2, '2024-02-10', 1, 0)");
        db.exec("INSERT INTO ImportiDaFatturare (codRubrica, IDFatturaEmessa, IDFatturaProForma, OrdineRighe) "
                "VALUES (7, 0, 0, 1), (7, 0, 0, 1), (7, 1, 0, 1)");
    }
    // Among them, those of the documents, their lines and the customers' rows.
    for (const char *indice :
         {"FattureEmesse.idxcodRubrica", "FattureEmesse.idxSegnoMovimentoSezionaleDataDocumentoNumeroDocumento",
          "ImportiDaFatturare.idxcodRubricaIDFatturaEmessaIDFatturaProForma",
          "FattureEmesseDettaglioIva.idxIDFatturaEmessa", "Incassi.idxIDFatturaEmessa", "RubricaSedi.idxIDRubrica"})
        QVERIFY2(nonUnivoci.contains(QLatin1String(indice)), indice);
    // Proves that the steps above really changed the file; otherwise the comparisons after the
    // opening would hold even if it did nothing.
    QVERIFY(leggi(sqlIndici) != indiciNuovi);

    apri(QStringLiteral("0001"));
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0001"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
    md::ChiudiAzienda(true, true);
    QCOMPARE(leggi(sqlIndici), indiciNuovi);
    // The columns read here include Univoco and Campi, so equality also means that the record
    // regained the structure it has in a new company.
    QCOMPARE(leggi(sqlRegistro), registroNuovo);
    QCOMPARE(Leggi(file, QStringLiteral("SELECT COUNT(*) FROM FattureEmesse")).toInt(), 3);
}

// The code tables that ship with the program, in place of the small fixture:
// the contribution and withholding labels, and the VAT-code upkeep that makes
// one company code of every exemption reference.
void TestAzienda::tabelleDelProgramma()
{
    // The fixture's connection has to be closed before its file is replaced.
    tg::ChiudiDatabase(QStringLiteral("dbTabelle"));
    const QString tabelle = m_cartelle->programma() + QStringLiteral("Tabelle.db");
    // QFile::copy does not overwrite an existing file, so the fixture must go first. The copy also
    // takes over the permissions of its source, so they are set to writable explicitly.
    QVERIFY(QFile::remove(tabelle));
    QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_BINARY_DIR "/bin/Tabelle.db"), tabelle));
    QVERIFY(QFile::setPermissions(tabelle, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(ApriTabelle(*m_cartelle));
    // The number is read from the tables themselves, so adding references does not break the test.
    // It must exceed 50, because the second opening below skips the upkeep just when more than 50
    // codes are marked.
    const int riferimenti = Leggi(tabelle, QStringLiteral("SELECT COUNT(*) FROM ASWSigleIva")).toInt();
    QVERIFY(riferimenti > 50);

    Riga dati = datiStudioCompleti();
    dati["TipoCassa1"] = QStringLiteral("TC22");
    // Written in lower case to check that the kind is found without regard to case.
    dati["TipoCassa2"] = QStringLiteral("tc01");
    dati["TipoAR"] = QStringLiteral("RT04");
    QVERIFY(CreaAzienda(QStringLiteral("0001"), dati, datiFatturaElettronica()));
    const QString file = m_cartelle->fileAzienda(QStringLiteral("0001"));
    Esegui(file, QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Natura, Nuovo) VALUES "
                                "('22', 'Iva 22%', 220000, 0, 0), ('E15', 'Escluso art. 15', 0, 1, 0)"));

    apri(QStringLiteral("0001"));

    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0001"));
    QCOMPARE(md::DescrizioneCassa1(), QStringLiteral("Rivalsa INPS"));
    QVERIFY(!md::DescrizioneCassa2().isEmpty());
    QCOMPARE(md::DescrizioneAltraRitenuta(), QStringLiteral("Contributo ENASARCO"));
    // Every reference became a company code of its own, marked valid.
    const int indice = int(m_servizi->titoliMessaggi().indexOf(QStringLiteral("Sigla Iva")));
    QVERIFY(indice >= 0);
    QCOMPARE(m_servizi->messaggi.at(indice).testo, QStringLiteral("Sono state aggiunte %1 Sigle Iva").arg(riferimenti));
    QCOMPARE(
        Leggi(file, QStringLiteral("SELECT COUNT(*) FROM SigleIva WHERE Nuovo AND AswTipoEsenzione <> ''")).toInt(),
        riferimenti);
    // The 2 are the codes inserted above, 22 and E15. Counting distinct codes shows that no two
    // references were shortened to the same code.
    QCOMPARE(Leggi(file, QStringLiteral("SELECT COUNT(DISTINCT Codice) FROM SigleIva")).toInt(), riferimenti + 2);
    // The older code is completed rather than replaced: E15, stored with nature 1, keeps its code
    // and gains the new nature N1.
    QCOMPARE(Leggi(file, QStringLiteral("SELECT NuovaNatura FROM SigleIva WHERE Codice = 'E15'")).toString(),
             QStringLiteral("N1"));
    // AND binds before OR, so an empty description is an error for any code, while the length of
    // five characters is required just of the added ones. The expected count of rows that break
    // this is 0.
    QCOMPARE(Leggi(file, QStringLiteral("SELECT COUNT(*) FROM SigleIva WHERE Descrizione = '' OR length(Codice) <> 5 "
                                        "AND Codice NOT IN ('22', 'E15')"))
                 .toInt(),
             0);

    // The next opening finds the codes in place and leaves them alone.
    md::ChiudiAzienda(true, true);
    m_servizi->azzera();
    // The first opening has left more than 50 marked codes, so the upkeep must not add the
    // references a second time.
    apri(QStringLiteral("0001"));
    QVERIFY(!m_servizi->titoliMessaggi().contains(QStringLiteral("Sigla Iva")));
}

// A code that cannot name its folder is refused by the opening, which looks
// for nothing outside DIT; the company whose trimmed code it resembles is
// left alone.
void TestAzienda::codiceNonValido_data()
{
    // The codes would name a folder other than their own: a space at either end resembles company
    // AZI, "." is the companies' folder itself and ".." the data folder above it.
    QTest::addColumn<QString>("codice");
    QTest::addColumn<bool>("mostraErrore");
    QTest::newRow("spazio finale") << "AZI " << true;
    QTest::newRow("spazio iniziale") << " AZI" << true;
    QTest::newRow("punto") << "." << true;
    QTest::newRow("due punti") << ".." << true;
    QTest::newRow("due punti all'avvio") << ".." << false;
    // The separator takes one space on each side. Of the two spaces before the sign one is left
    // over, so the code is "AZI " and has to be refused, not trimmed into AZI.
    QTest::newRow("voce recente con spazio") << "AZI  § Studio" << true;
}

void TestAzienda::codiceNonValido()
{
    QFETCH(QString, codice);
    QFETCH(bool, mostraErrore);
    // The existing company AZI is the one that a trimmed code would open by mistake.
    creaAziendaCompleta(QStringLiteral("AZI"));
    // A company database where ".." would lead: the data folder.
    QFile::copy(m_cartelle->fileAzienda(QStringLiteral("AZI")), m_cartelle->dati() + QStringLiteral("Velmorasti.db"));
    m_servizi->azzera();

    QString inLinea = codice;
    if (codice.contains(QStringLiteral("§"))) {
        md::ApriAziendaRecente(codice);
        // The code cut from the entry, with its remaining space, as the message has to quote it.
        inLinea = QStringLiteral("AZI ");
    } else {
        md::ImpostaAziendaInLinea(codice);
        // A refused code is not joined to the path: what remains is the companies' folder with a
        // slash, so nothing later can be looked for in a folder built from the code.
        QCOMPARE(tg::Percorso(tg::PercorsoAzienda), m_cartelle->ditte() + QLatin1Char('/'));
        md::ApriAzienda(mostraErrore);
    }

    QCOMPARE(md::CodiceAziendaInLinea(), QString());
    QVERIFY(!tg::DatabaseAperto(md::ConnessioneAzienda));
    QCOMPARE(registroDitta(), QStringLiteral(" "));
    if (mostraErrore) {
        QCOMPARE(m_servizi->messaggi.size(), 1);
        QCOMPARE(m_servizi->messaggi.at(0).testo,
                 QStringLiteral("Sigla azienda non valida: '") + inLinea + QLatin1Char('\''));
        QCOMPARE(m_servizi->messaggi.at(0).titolo, QStringLiteral("Errore apertura azienda"));
        QCOMPARE(m_servizi->messaggi.at(0).stile, 16);
    } else {
        // A refused code at start-up is passed over without a message, like missing data.
        QVERIFY(m_servizi->messaggi.isEmpty());
    }
    // No folder made for the code, nothing written where it would lead.
    QCOMPARE(QDir(m_cartelle->ditte()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("AZI")});
    // An opening makes the daily copy beside the database, so the absence of a .bak shows that
    // neither the database in the data folder nor that of AZI was opened.
    QVERIFY(!QFile::exists(m_cartelle->dati() + QStringLiteral("Velmorasti.bak")));
    QVERIFY(!QFile::exists(m_cartelle->azienda(QStringLiteral("AZI")) + QStringLiteral("Velmorasti.bak")));
}

// finestraAttiva shows a QWidget, so these tests need a full QApplication.
PROVA_MAIN(TestAzienda)
} // namespace tst_azienda

#include "tst_azienda.moc"
