// The readings of the three printed lists of collections over one small
// company (AziendaElenchi): the dates each card proposes, the collections of
// a range and of one type, the receivables per customer (open items only or
// all, a document with three collections counted once, the customer's town,
// phone and block, a customer who is gone, two customers of one name), the
// documents collected in a period with only the period's collections, and
// the texts of a receivables line and its detail; and the printed lists of
// every folder that take customers by name, in the order of the lists on
// screen.
#include "support/ElenchiIncassiDiProva.h"

#include "collections/SelezioneElencoCrediti.h"
#include "collections/SelezioneElencoIncassi.h"
#include "collections/SelezioneIndirizziPostali.h"
#include "collections/SelezioneRegistroIncassati.h"
#include "collections/StampaElencoCrediti.h"
#include "collections/StampaElencoIncassi.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "framework/QueryElenco.h"
#include "sdi/AziendeDelega.h"
#include "subscriptions/SelezioneImportiDaFatturare.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_selezionielenchiincassi {

using ElencoPeriodo::Periodo;

namespace {

// A text that does not match the format gives an invalid date, the same as the QDate() used below
// for an open end. A typing error in a row would thus widen its range instead of failing.
QDate D(const char *testo)
{
    return QDate::fromString(QString::fromLatin1(testo), QStringLiteral("dd/MM/yyyy"));
}

// Without proposed dates the text is empty, which is what the row for an empty company expects;
// otherwise the two dates are joined by a hyphen.
QString Date(const std::optional<std::pair<QDate, QDate>> &d)
{
    return d ? ElencoPeriodo::Data(d->first) + QLatin1Char('-') + ElencoPeriodo::Data(d->second) : QString();
}

} // namespace

// Each data row gets its own company. The sample data comes in only when a test calls elenchi(),
// which lets dateProposte() look at an empty company. Results are flattened into text lines, so a
// failed comparison shows the whole record.
class TestSelezioniElenchiIncassi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dateProposte_data();
    void dateProposte();
    void incassi_data();
    void incassi();
    void crediti_data();
    void crediti();
    void registro_data();
    void registro();
    void rigaCliente_data();
    void rigaCliente();
    void letturaFallita_data();
    void letturaFallita();
    void titoloDocumento_data();
    void titoloDocumento();
    void ordineNomi_data();
    void ordineNomi();

private:
    // Renewed by init() for each data row, so renaming a table or adding customers in one row does
    // not reach the next.
    std::unique_ptr<AziendaElenchi> m_a;
};

void TestSelezioniElenchiIncassi::init()
{
    m_a = std::make_unique<AziendaElenchi>();
}

void TestSelezioniElenchiIncassi::cleanup()
{
    m_a.reset();
}

// The column "incassi" serves two cards, since both the list of collections and the register
// propose collection dates. "crediti" holds document dates: the first document is of 5 January,
// while the first collection is of 22 January.
void TestSelezioniElenchiIncassi::dateProposte_data()
{
    QTest::addColumn<bool>("dati");
    QTest::addColumn<QString>("incassi");
    QTest::addColumn<QString>("crediti");
    // The receivables take the documents of the ordinary series only (not the self-invoice of June).
    QTest::newRow("con dati") << true << QStringLiteral("22/01/2024-30/06/2024")
                              << QStringLiteral("05/01/2024-04/04/2024");
    QTest::newRow("azienda vuota") << false << QString() << QString();
}

// The first and the last date each card proposes; none in an empty company.
void TestSelezioniElenchiIncassi::dateProposte()
{
    QFETCH(bool, dati);
    QFETCH(QString, incassi);
    QFETCH(QString, crediti);
    // Skipped for the empty company; the three readings must then return no dates rather than
    // invalid ones.
    if (dati)
        m_a->elenchi();
    QCOMPARE(Date(SelezioneElencoIncassi(m_a->connessione()).DateProposte()), incassi);
    QCOMPARE(Date(SelezioneRegistroIncassati(m_a->connessione()).DateProposte()), incassi);
    QCOMPARE(Date(SelezioneElencoCrediti(m_a->connessione()).DateProposte()), crediti);
}

// A line reads collection date, customer code, name, document number, document date, type with
// bank, amount. A type of -1 in a row stands for no filter on the type.
void TestSelezioniElenchiIncassi::incassi_data()
{
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("righe");
    const QString a1 = QStringLiteral("22/01/2024|7|Alfa srl|1 A|05/01/2024|Bonifico BANCA1|50,00");
    // The type text keeps its blank even when no bank follows, hence "Contanti " before the
    // separator.
    const QString a2 = QStringLiteral("22/01/2024|7|Alfa srl|1 A|05/01/2024|Contanti |30,00");
    const QString a3 = QStringLiteral("22/01/2024|7|Alfa srl|2 A|10/01/2024|C.C.P. CCP|100,00");
    const QString b1 = QStringLiteral("22/01/2024|12|Beta snc|3 A|15/01/2024|Altro |30,00");
    // The credit note has neither a type name nor a bank, so only the blank between them is left.
    const QString nc = QStringLiteral("20/02/2024|7|Alfa srl|1 NC|20/02/2024| |-61,00");
    const QString b2 = QStringLiteral("10/03/2024|12|Beta snc|7 A|01/03/2024|Altro |20,00");
    const QString a4 = QStringLiteral("15/03/2024|7|Alfa srl|1 A|05/01/2024|Assegno |42,00");
    const QString d1 = QStringLiteral("05/04/2024|30|Delta srl|4 A|02/04/2024|Bonifico BANCA1|100,00");
    const QString d2 = QStringLiteral("05/04/2024|31|Delta srl|5 A|03/04/2024|Bonifico BANCA1|40,00");
    const QString x = QStringLiteral("05/04/2024|99||6 A|04/04/2024|Contanti |20,00");
    const QString af = QStringLiteral("30/06/2024|7|Alfa srl|1A/TD16|30/06/2024|Bonifico BANCA1|10,00");
    // With no end date the June collection is included. Rows of one day follow the customer code:
    // 7 before 12 in January, then 30, 31 and 99 on 5 April.
    QTest::newRow("tutti, senza data fine")
        << D("01/01/2024") << QDate() << -1 << QStringList{a1, a2, a3, b1, nc, b2, a4, d1, d2, x, af};
    // Start and end are the same day, which shows that both limits belong to the range.
    QTest::newRow("un giorno solo") << D("22/01/2024") << D("22/01/2024") << -1 << QStringList{a1, a2, a3, b1};
    // The transfer of 30 June has the right type but falls after the end date; the three before it
    // remain.
    QTest::newRow("bonifici fino a maggio") << D("01/01/2024") << D("31/05/2024") << 4 << QStringList{a1, d1, d2};
    QTest::newRow("note di credito") << D("01/01/2024") << QDate() << 5 << QStringList{nc};
    // The cash collection of January is left out by the date, so only customer 99's remains.
    QTest::newRow("contanti da aprile") << D("01/04/2024") << QDate() << 1 << QStringList{x};
    QTest::newRow("nessuno") << D("01/07/2024") << QDate() << -1 << QStringList{};
}

// The collections of the range (and type) by date, customer code and
// document; a customer who is gone keeps its code and an empty name.
void TestSelezioniElenchiIncassi::incassi()
{
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(int, tipo);
    QFETCH(QStringList, righe);
    m_a->elenchi();
    FiltroElencoIncassi f;
    f.periodo = {dal, al};
    // Type 0 is a real filter, so the test is for zero or more; the field stays unset only for -1.
    if (tipo >= 0)
        f.tipo = tipo;
    QStringList lette;
    // The type text comes from the printing class, so the check covers what the list prints and
    // not just the stored code.
    for (const IncassoElenco &r : SelezioneElencoIncassi(m_a->connessione()).Leggi(f))
        lette << QStringList{ElencoPeriodo::Data(r.dataIncasso),
                             QString::number(r.codRubrica),
                             r.ragioneSociale,
                             r.numero,
                             ElencoPeriodo::Data(r.dataDocumento),
                             StampaElencoIncassi::Tipo(r),
                             ElencoPeriodo::Importo(r.importo)}
                     .join(QLatin1Char('|'));
    QCOMPARE(lette, righe);
}

void TestSelezioniElenchiIncassi::crediti_data()
{
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<bool>("chiuse");
    QTest::addColumn<QStringList>("clienti");
    // code|name|town|phone|blocked|balance|documents (number suffix date amount collected)
    const QString x = QStringLiteral("99||||0|30,00|6 A 04/04/2024 50,00 20,00");
    const QString alfa = QStringLiteral("7|Alfa srl|Roma|06123|1|144,00|2 A 10/01/2024 244,00 100,00");
    // The closed documents add lines but no balance: 122 - 122 = 0 and -61 + 61 = 0, so 144,00
    // stays as in the row above. The 122,00 of the first document is the sum of three collections,
    // 50 + 30 + 42. The self-invoice of June is absent here too.
    const QString alfaTutti = QStringLiteral("7|Alfa srl|Roma|06123|1|144,00|1 A 05/01/2024 122,00 122,00;"
                                             "2 A 10/01/2024 244,00 100,00;1 NC 20/02/2024 -61,00 -61,00");
    const QString beta = QStringLiteral("12|Beta snc|||0|50,00|3 A 15/01/2024 80,00 30,00");
    const QString betaTutti =
        QStringLiteral("12|Beta snc|||0|50,00|3 A 15/01/2024 80,00 30,00;7 A 01/03/2024 20,00 20,00");
    // Balance zero: this customer appears only when closed documents are asked for.
    const QString delta30 = QStringLiteral("30|Delta srl|||0|0,00|4 A 02/04/2024 100,00 100,00");
    const QString delta31 = QStringLiteral("31|Delta srl|||0|60,00|5 A 03/04/2024 100,00 40,00");
    // A document without collections still counts, with 0,00 collected and its whole amount open.
    const QString gamma = QStringLiteral("20|Gamma spa|Napoli||0|300,00|1 B 01/04/2024 300,00 0,00");
    // Two customers share the name Delta srl; only code 31 has something open, so the pair must
    // not be merged by name.
    QTest::newRow("partite aperte") << D("01/01/2024") << QDate() << false
                                    << QStringList{x, alfa, beta, delta31, gamma};
    QTest::newRow("anche le chiuse") << D("01/01/2024") << QDate() << true
                                     << QStringList{x, alfaTutti, betaTutti, delta30, delta31, gamma};
    // The period picks documents by their own date and does not limit the collections: the first
    // document shows 122,00 collected although 42,00 of it came in March. Beta's document of March
    // drops out.
    QTest::newRow("gennaio, anche le chiuse")
        << D("01/01/2024") << D("31/01/2024") << true
        << QStringList{QStringLiteral("7|Alfa srl|Roma|06123|1|144,00|1 A 05/01/2024 122,00 122,00;"
                                      "2 A 10/01/2024 244,00 100,00"),
                       beta};
    // After 1 May there is only the self-invoice of June, which this list does not take.
    QTest::newRow("nessuno") << D("01/05/2024") << QDate() << true << QStringList{};
}

// One entry per customer (by name, then code), each document once with the
// sum of its collections; the town and phone of the lowest TipoSede; the
// block only from a row that blocks.
void TestSelezioniElenchiIncassi::crediti()
{
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(bool, chiuse);
    QFETCH(QStringList, clienti);
    m_a->elenchi();
    QStringList letti;
    for (const ClienteCrediti &c :
         SelezioneElencoCrediti(m_a->connessione()).Leggi({.periodo = {dal, al}, .partiteChiuse = chiuse})) {
        QStringList documenti;
        // The suffix brings its own leading blank (" A"), so number and suffix are joined without
        // one.
        for (const DocumentoCredito &d : c.documenti)
            documenti << QString::number(d.numero) + d.coda + QLatin1Char(' ') + ElencoPeriodo::Data(d.data) +
                             QLatin1Char(' ') + ElencoPeriodo::Importo(d.importo) + QLatin1Char(' ') +
                             ElencoPeriodo::Importo(d.incassato);
        // The balance comes from the entry's own Saldo(), so it is checked against the documents
        // printed beside it.
        letti << QStringList{QString::number(c.codice),
                             c.ragioneSociale,
                             c.comune,
                             c.telefono,
                             c.bloccato ? QStringLiteral("1") : QStringLiteral("0"),
                             ElencoPeriodo::Importo(c.Saldo()),
                             documenti.join(QLatin1Char(';'))}
                     .join(QLatin1Char('|'));
    }
    QCOMPARE(letti, clienti);
}

// A line holds number, date, name and seven amounts; the last three are the document's total, what
// was collected in the period and the difference. For the second document that is 244 - 100 = 144.
void TestSelezioniElenchiIncassi::registro_data()
{
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<bool>("perCliente");
    QTest::addColumn<QStringList>("righe");
    const QString f1 = QStringLiteral("1 A|05/01/2024|Alfa srl|100,00 22,00 0,00 0,00 122,00 122,00 0,00");
    const QString f2 = QStringLiteral("2 A|10/01/2024|Alfa srl|200,00 44,00 0,00 0,00 244,00 100,00 144,00");
    const QString f4 = QStringLiteral("3 A|15/01/2024|Beta snc|80,00 0,00 10,00 10,00 80,00 30,00 50,00");
    // A credit note has its amounts negative throughout: -50 - 11 = -61, and with -61 settled
    // nothing is left open.
    const QString nc = QStringLiteral("1 NC|20/02/2024|Alfa srl|-50,00 -11,00 0,00 0,00 -61,00 -61,00 0,00");
    const QString f11 = QStringLiteral("7 A|01/03/2024|Beta snc|20,00 0,00 0,00 0,00 20,00 20,00 0,00");
    const QString f6 = QStringLiteral("4 A|02/04/2024|Delta srl|100,00 0,00 0,00 0,00 100,00 100,00 0,00");
    const QString f7 = QStringLiteral("5 A|03/04/2024|Delta srl|100,00 0,00 0,00 0,00 100,00 40,00 60,00");
    const QString f8 = QStringLiteral("6 A|04/04/2024||50,00 0,00 0,00 0,00 50,00 20,00 30,00");
    // Unlike the receivables, the register also takes the self-invoice, because it has a
    // collection.
    const QString f9 = QStringLiteral("1A/TD16|30/06/2024|Alfa srl|10,00 0,00 0,00 0,00 10,00 10,00 0,00");
    // Ordered by document date, not collection date. Gamma's document is missing because nothing
    // was collected on it.
    QTest::newRow("per data") << D("01/01/2024") << QDate() << false
                              << QStringList{f1, f2, f4, nc, f11, f6, f7, f8, f9};
    // The empty name comes first, then Alfa, Beta and Delta. Within one customer the documents
    // stay in date order, and the two customers named Delta srl follow their codes, 30 before 31.
    QTest::newRow("per cliente") << D("01/01/2024") << QDate() << true
                                 << QStringList{f8, f1, f2, nc, f9, f4, f11, f6, f7};
    // Only the period's collections count: 42 of the first document's 122, which leaves 80.
    QTest::newRow("febbraio e marzo")
        << D("01/02/2024") << D("31/03/2024") << false
        << QStringList{QStringLiteral("1 A|05/01/2024|Alfa srl|100,00 22,00 0,00 0,00 122,00 42,00 80,00"), nc, f11};
    // The last collection is of 30 June, so a period from 1 July has no documents.
    QTest::newRow("nessuno") << D("01/07/2024") << QDate() << false << QStringList{};
}

// Every document of any series with a collection in the period, its seven
// signed amounts, in date order or by customer name and code.
void TestSelezioniElenchiIncassi::registro()
{
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(bool, perCliente);
    QFETCH(QStringList, righe);
    m_a->elenchi();
    QStringList lette;
    for (const DocumentoIncassato &d :
         SelezioneRegistroIncassati(m_a->connessione()).Leggi({.periodo = {dal, al}, .perCliente = perCliente})) {
        QStringList importi;
        // Importi() gives the amounts in the order of the columns, so a swapped pair would show in
        // the joined text.
        for (const Currency &c : d.Importi())
            importi << ElencoPeriodo::Importo(c);
        lette << QStringList{d.numero, ElencoPeriodo::Data(d.data), d.ragioneSociale, importi.join(QLatin1Char(' '))}
                     .join(QLatin1Char('|'));
    }
    QCOMPARE(lette, righe);
}

// The rows leave out town, phone or both. A missing part takes its dash and its "Tel." with it, so
// no empty separator remains.
void TestSelezioniElenchiIncassi::rigaCliente_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<qint64>("codice");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("telefono");
    QTest::addColumn<bool>("bloccato");
    QTest::addColumn<QString>("riga");
    QTest::newRow("completa") << QStringLiteral("Rossi Srl") << qint64(7) << QStringLiteral("Roma")
                              << QStringLiteral("06123") << false
                              << QStringLiteral("Rossi Srl (Cod.  7)  - Roma - Tel. 06123");
    // The fixed part ends in a blank and the mark brings another, hence the two blanks before
    // "(*)".
    QTest::newRow("bloccato, senza sede") << QStringLiteral("Rossi Srl") << qint64(7) << QString() << QString() << true
                                          << QStringLiteral("Rossi Srl (Cod.  7)  (*)");
    QTest::newRow("solo telefono") << QStringLiteral("Bianchi") << qint64(1234) << QString() << QStringLiteral("0444")
                                   << false << QStringLiteral("Bianchi (Cod.  1234)  - Tel. 0444");
    // With an empty name the line still starts with the blank before the bracket; the code alone
    // identifies the customer.
    QTest::newRow("cliente scomparso") << QString() << qint64(99) << QString() << QString() << false
                                       << QStringLiteral(" (Cod.  99) ");
}

// The customer line: two blanks after "Cod." (the place of the sign).
void TestSelezioniElenchiIncassi::rigaCliente()
{
    QFETCH(QString, nome);
    QFETCH(qint64, codice);
    QFETCH(QString, comune);
    QFETCH(QString, telefono);
    QFETCH(bool, bloccato);
    QFETCH(QString, riga);
    // Filled by hand without reading the database. The documents are added only after the customer
    // line has been checked, which therefore does not need them.
    ClienteCrediti c;
    c.codice = codice;
    c.ragioneSociale = nome;
    c.comune = comune;
    c.telefono = telefono;
    c.bloccato = bloccato;
    QCOMPARE(StampaElencoCrediti::RigaCliente(c), riga);
    // The detail: one line per document not fully collected, a credit note's open amount negative.
    c.documenti = {{1, 12, QStringLiteral(" A"), QDate(2024, 3, 15), Currency::daUnita(100), Currency::daUnita(40)},
                   {2, 13, QStringLiteral(" A"), QDate(2024, 3, 16), Currency::daUnita(10), Currency::daUnita(10)},
                   {3, 2, QStringLiteral(" NC"), QDate(2024, 3, 17), Currency::daUnita(-1234), Currency()}};
    // Each line ends in CR LF, the last one included.
    QCOMPARE(StampaElencoCrediti::Dettaglio(c),
             QStringLiteral("Documento n°  12 A del 15/03/2024 di Euro 60,00\r\n"
                            "Documento n°  2 NC del 17/03/2024 di Euro -1.234,00\r\n"));
}

// One table per row: Incassi is read by all three selections under test, while RubricaSedi is
// tried with the receivables alone.
void TestSelezioniElenchiIncassi::letturaFallita_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::newRow("incassi") << QStringLiteral("Incassi");
    QTest::newRow("sedi") << QStringLiteral("RubricaSedi");
}

// A query that cannot run throws; nothing comes back in part.
void TestSelezioniElenchiIncassi::letturaFallita()
{
    QFETCH(QString, tabella);
    m_a->elenchi();
    // Renaming after the data is in leaves the queries with a table name that no longer exists, so
    // they fail when run.
    m_a->connessione()->Esegui(QStringLiteral("ALTER TABLE %1 RENAME TO Altrove").arg(tabella));
    const Periodo p{QDate(2024, 1, 1), QDate()};
    // The failure must come out as Errore. An empty result would look the same as a customer base
    // with nothing open.
    QVERIFY_THROWS_EXCEPTION(Errore, SelezioneElencoCrediti(m_a->connessione()).Leggi({.periodo = p}));
    // The list of collections and the register are checked only in the row that takes the
    // collections' table away.
    if (tabella == QLatin1String("Incassi")) {
        QVERIFY_THROWS_EXCEPTION(Errore, SelezioneElencoIncassi(m_a->connessione()).Leggi({.periodo = p}));
        QVERIFY_THROWS_EXCEPTION(Errore, SelezioneRegistroIncassati(m_a->connessione()).Leggi({.periodo = p}));
    }
}

void TestSelezioniElenchiIncassi::titoloDocumento_data()
{
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("incassi") << QStringLiteral("Elenco Incassi") << QStringLiteral("0001")
                             << QStringLiteral("ELENCOINCASSI0001");
    // Blanks, the hyphen and the dot are dropped, so "a-b c.d" becomes ABCD.
    QTest::newRow("solo lettere e cifre") << QStringLiteral("Registro Documenti Incassati") << QStringLiteral("a-b c.d")
                                          << QStringLiteral("REGISTRODOCUMENTIINCASSATIABCD");
    // "ELENCOCREDITI" takes 13 characters, so 39 of the 50 letters of the code still fit.
    QTest::newRow("al massimo 52") << QStringLiteral("Elenco Crediti") << QString(50, QLatin1Char('x'))
                                   << QStringLiteral("ELENCOCREDITI") + QString(52 - 13, QLatin1Char('X'));
}

// The job's document title: the caption and the company's code, letters and
// digits only, upper-cased, cut at 52 characters.
void TestSelezioniElenchiIncassi::titoloDocumento()
{
    QFETCH(QString, didascalia);
    QFETCH(QString, codice);
    QFETCH(QString, titolo);
    QCOMPARE(ElencoPeriodo::TitoloDocumento(didascalia, codice), titolo);
}

// The printed lists that take customers by name.
enum class ElencoPerNome { Crediti, RegistroPerCliente, IndirizziPostali, ImportiDaFatturare, AziendeDelega };

// The enum travels through the data table as an int and is cast back in ordineNomi(). A new list
// needs a row here and a case in the switch there.
void TestSelezioniElenchiIncassi::ordineNomi_data()
{
    QTest::addColumn<int>("quale");
    QTest::newRow("elenco crediti") << int(ElencoPerNome::Crediti);
    QTest::newRow("registro incassati per cliente") << int(ElencoPerNome::RegistroPerCliente);
    QTest::newRow("fogli indirizzi postali") << int(ElencoPerNome::IndirizziPostali);
    QTest::newRow("lista importi addebitati") << int(ElencoPerNome::ImportiDaFatturare);
    QTest::newRow("aziende con delega") << int(ElencoPerNome::AziendeDelega);
}

// Names beginning with an accented capital take their place among the
// others, as the lists on screen (ordered by the program's collation) show
// them, not after "Z".
void TestSelezioniElenchiIncassi::ordineNomi()
{
    QFETCH(int, quale);
    const auto elenco = ElencoPerNome(quale);
    // The order of entry differs from the alphabetical one. Compared byte by byte, both "argento"
    // and "Àrgento" would land after "Zeta", so a plain comparison cannot pass.
    const QStringList nomi = {QStringLiteral("Zeta"), QStringLiteral("Àrgento"), QStringLiteral("Bianchi"),
                              QStringLiteral("argento")};
    const QString catalogo = QStringLiteral("dbCatalogoNomi");
    // The companies with a delegation are listed in a separate catalogue database, so it is
    // created and opened only for this row. The name given here is the one used below to fetch the
    // connection.
    if (elenco == ElencoPerNome::AziendeDelega) {
        mStruttureMDB::StrutturaCatalogoDitte();
        QVERIFY(tqGestioneTabelle::ApriDatabase(tqGestioneTabelle::PercorsoArchivi, QStringLiteral("CatalogoDitte"),
                                                catalogo));
    }
    // Each name gets the same full set of data whichever list is tested, so a single set-up fits
    // all five. The codes 1 to 4 follow the order of entry; a list sorted by code would begin with
    // "Zeta" and fail.
    for (int k = 0; k < nomi.size(); ++k) {
        const qint64 codice = k + 1;
        const qint32 id = m_a->cliente(codice, nomi.at(k));
        // 300,00 with 100,00 collected leaves 200,00 open, which keeps the customer among the
        // receivables and, through the collection, in the register as well.
        const qint32 doc = m_a->documento(codice, k + 1, D("10/01/2024"), QStringLiteral("300,00"));
        m_a->incasso(doc, D("20/01/2024"), QStringLiteral("100,00"));
        m_a->addebito(codice);
        // The address is tied to the record's ID returned by cliente(), while document and charge
        // take the customer's code.
        m_a->InserisciRiga(QStringLiteral("RubricaSedi"),
                           {{QStringLiteral("IDRubrica"), id},
                            {QStringLiteral("RecapitoPostale"), true},
                            {QStringLiteral("Indirizzo"), QStringLiteral("Via Roma 1")}});
        // The catalogue stores the code as four digits, 1 as "0001", and the delegation flag is
        // set to 1 in the statement itself.
        if (elenco == ElencoPerNome::AziendeDelega)
            tqGestioneTabelle::ConnessioneCondivisa(catalogo)->Esegui(
                QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave, Delega) VALUES (?, ?, ?, 1)"),
                {QStringLiteral("%1").arg(codice, 4, 10, QLatin1Char('0')), nomi.at(k), nomi.at(k)});
    }
    // The order of the customers' list on screen.
    QStringList schermo;
    // The expected order is read from the same database with the ordering used by the lists on
    // screen, not written out by hand. The code settles the order of equal names.
    tqGestioneTabelle::Recordset rs(m_a->connessione(),
                                    QStringLiteral("SELECT RagioneSociale FROM Rubrica ORDER BY ") +
                                        QueryElenco::OrdineAlfabetico(QStringLiteral("RagioneSociale, Codice")));
    for (; !rs.Eof(); rs.MoveNext())
        schermo << rs[QStringLiteral("RagioneSociale")].Testo();
    // These two checks guard the reference itself: all four names must be there and "Zeta" must be
    // last. Otherwise two lists wrong in the same way could still agree.
    QCOMPARE(schermo.size(), nomi.size());
    QCOMPARE(schermo.last(), QStringLiteral("Zeta"));

    QStringList stampati;
    // Covers the documents of 10 January and the collections of 20 January, so the period leaves
    // nobody out.
    const Periodo anno{D("01/01/2024"), D("31/12/2024")};
    // Each case only gathers the names in the order its reading returns them. Sorting here would
    // hide what the test is for.
    switch (elenco) {
    case ElencoPerNome::Crediti:
        for (const ClienteCrediti &c : SelezioneElencoCrediti(m_a->connessione()).Leggi({.periodo = anno}))
            stampati << c.ragioneSociale;
        break;
    // The order by customer must be asked for, since the register otherwise goes by date. With one
    // document per customer, each name comes once.
    case ElencoPerNome::RegistroPerCliente:
        for (const DocumentoIncassato &d :
             SelezioneRegistroIncassati(m_a->connessione()).Leggi({.periodo = anno, .perCliente = true}))
            stampati << d.ragioneSociale;
        break;
    // The sheets are chosen by the year 2024 with the two dates left null, and the alphabetical
    // order has to be switched on.
    case ElencoPerNome::IndirizziPostali:
        for (const FoglioIndirizzo &f :
             SelezioneIndirizziPostali(m_a->connessione())
                 .Fogli({.lEmessa = true, .anno = 2024, .dal = {}, .al = {}, .alfabetico = true}))
            stampati << f.ragioneSociale;
        break;
    case ElencoPerNome::ImportiDaFatturare:
        for (const RigaImportoDaFatturare &r :
             LeggiImportiDaFatturare(m_a->connessione(), SceltaImportiDaFatturare::ListaCompleta))
            stampati << r.ragioneSociale;
        break;
    // Read from the catalogue's connection, not from the company's, since the rows were inserted
    // there.
    case ElencoPerNome::AziendeDelega:
        for (const AziendeDelega::Azienda &a : AziendeDelega::Elenco(tqGestioneTabelle::ConnessioneCondivisa(catalogo)))
            stampati << a.descrizione;
        break;
    }
    // Compares number and order together: a customer left out or printed twice fails just as a
    // misplaced one does.
    QCOMPARE(stampati, schermo);
}

PROVA_MAIN(TestSelezioniElenchiIncassi)
} // namespace tst_selezionielenchiincassi

#include "tst_selezionielenchiincassi.moc"
