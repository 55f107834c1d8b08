// The list's filter done in memory, held against the filter query itself on
// a real SQLite file: the same rows for texts in any case, accented and
// special letters, characters that mean something to LIKE or to SQL, numbers;
// the values memory cannot compare left to the query; which queries' rows
// hold another one's; the list's rows typed down and back, step by step; the
// first row at or after a text, in lists in alphabetical order or not.
#include "common/Connessione.h"
#include "common/FunzioniSql.h"
#include "common/Recordset.h"
#include "framework/QueryElenco.h"
#include "framework/tqModelloElenco.h"
#include "support/RaccoltaProve.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tst_filtro_elenco {

using namespace tqGestioneTabelle;

namespace {

// Each text of the steps filtered in memory ("" empties the box): the rows
// shown are those the query finds in the table, in the order given.
void passiComeLaQuery(tqModelloElenco &modello, int campo, const QStringList &passi, std::shared_ptr<Connessione> db,
                      const QString &tabella, const QString &ordine)
{
    for (const QString &testo : passi) {
        if (testo.isEmpty())
            modello.MostraTutteLeRighe();
        else
            QVERIFY(modello.FiltraRighe(campo, testo));
        Recordset atteso(db,
                         QStringLiteral("SELECT ID FROM %1 WHERE ?1 = '' OR instr(UCASE(Testo), UCASE(?1)) > 0 "
                                        "ORDER BY %2")
                             .arg(tabella, ordine),
                         {testo}, adOpenStatic, adLockReadOnly);
        QList<int> attese, trovate;
        for (int i = 0; i < atteso.RecordCount(); ++i)
            attese << atteso.Valore(i, 0).toInt();
        for (int i = 0; i < modello.rowCount(); ++i)
            trovate << modello.Dati()->Valore(i, 0).toInt();
        QVERIFY2(trovate == attese, qPrintable(testo));
        QCOMPARE(modello.Dati()->Posizione(), 0);
    }
}

} // namespace

class TestFiltroElenco : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void comeLaQuery_data();
    void comeLaQuery();
    void restringe_data();
    void restringe();
    void campiOrdine_data();
    void campiOrdine();
    void righePassoPasso();
    void righePassoPassoMolte();
    void primaRigaDa_data();
    void primaRigaDa();

private:
    QList<int> perQuery(const QString &colonna, const QString &testo);
    QList<int> inMemoria(const QString &colonna, const QString &testo, QList<int> *daQuery);

    QTemporaryDir m_dir;
    std::shared_ptr<Connessione> m_db;
};

void TestFiltroElenco::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = Connessione::Apri(m_dir.path() + QStringLiteral("/Filtro.db"), true, QStringLiteral("dbFiltro"));
    m_db->Esegui(QStringLiteral("CREATE TABLE Valori (ID INTEGER PRIMARY KEY, Testo TEXT(80) COLLATE NOCASE, "
                                "Numero INTEGER)"));
    // Texts as a list holds them: any case, accents (composed or not),
    // letters whose capitals are longer or plain ASCII, quotes, LIKE's
    // wildcards, digits, an empty text, Null, a number stored in the text
    // column; integers, a text and a number with decimals in the number column.
    const QVariantList testi = {QStringLiteral("Rossi Mario"),
                                QStringLiteral("ROSSO srl"),
                                QStringLiteral("Città Nuova"),
                                QStringLiteral("CITTÀ ALTA"),
                                QStringLiteral("Straße 12"),
                                QStringLiteral("STRASSE 7"),
                                QStringLiteral("Kırıkkale"),
                                QStringLiteral("ﬁnanza"),
                                QStringLiteral("100% Bio"),
                                QStringLiteral("a_b*c?d"),
                                QStringLiteral("D'Amico & C."),
                                QStringLiteral(""),
                                QVariant(),
                                QStringLiteral("Café"),
                                QStringLiteral("Cafe\u0301"),
                                QStringLiteral("ΣΊΣΥΦΟΣ"),
                                QStringLiteral("σίσυφος"),
                                QStringLiteral("\U0001F600 sorriso"),
                                QVariant(123),
                                QVariant(1.5)};
    const QVariantList numeri = {123, -12, 0, QVariant(), QStringLiteral("12a"), 4512, 1.5};
    for (int i = 0; i < std::max(testi.size(), numeri.size()); ++i)
        m_db->Esegui(QStringLiteral("INSERT INTO Valori (ID, Testo, Numero) VALUES (?, ?, ?)"),
                     {i + 1, testi.value(i), numeri.value(i)});
}

void TestFiltroElenco::cleanupTestCase()
{
    m_db.reset();
}

QList<int> TestFiltroElenco::perQuery(const QString &colonna, const QString &testo)
{
    QueryElenco::Parti parti{QStringLiteral("ID, ") + colonna, QStringLiteral("Valori"), QString(), {}};
    const auto q = QueryElenco::Filtro(parti, QStringLiteral("ID"), colonna, testo);
    Recordset rs(m_db, q.testo, q.parametri, adOpenStatic, adLockReadOnly);
    QList<int> r;
    for (int i = 0; i < rs.RecordCount(); ++i)
        r << rs.Valore(i, 0).toInt();
    return r;
}

// The rows kept in memory; *daQuery receives the rows memory leaves to the query.
QList<int> TestFiltroElenco::inMemoria(const QString &colonna, const QString &testo, QList<int> *daQuery)
{
    Recordset rs(m_db, QStringLiteral("SELECT ID, ") + colonna + QStringLiteral(" FROM Valori ORDER BY ID"), {},
                 adOpenStatic, adLockReadOnly);
    const QueryElenco::TestoCercato cercato(testo);
    QList<int> r;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const auto trovato = cercato.Trovato(rs.Valore(i, 1));
        if (!trovato)
            *daQuery << rs.Valore(i, 0).toInt();
        else if (*trovato)
            r << rs.Valore(i, 0).toInt();
    }
    return r;
}

void TestFiltroElenco::comeLaQuery_data()
{
    QTest::addColumn<QString>("testo");
    for (const QString &t : {QStringLiteral("ro"),
                             QStringLiteral("RoS"),
                             QStringLiteral("città"),
                             QStringLiteral("CITTÀ"),
                             QStringLiteral("citta"),
                             QStringLiteral("ß"),
                             QStringLiteral("ss"),
                             QStringLiteral("SSE"),
                             QStringLiteral("ı"),
                             QStringLiteral("i"),
                             QStringLiteral("ﬁ"),
                             QStringLiteral("fi"),
                             QStringLiteral("é"),
                             QStringLiteral("e\u0301"),
                             QStringLiteral("ς"),
                             QStringLiteral("σίσ"),
                             QStringLiteral("\U0001F600"),
                             QStringLiteral("'"),
                             QStringLiteral("d'a"),
                             QStringLiteral("%"),
                             QStringLiteral("_"),
                             QStringLiteral("*"),
                             QStringLiteral("?"),
                             QStringLiteral("12"),
                             QStringLiteral("-1"),
                             QStringLiteral("1.5"),
                             QStringLiteral("2a"),
                             QStringLiteral(" "),
                             QStringLiteral("x') OR 1=1 --")})
        QTest::newRow(qPrintable(t)) << t;
}

void TestFiltroElenco::comeLaQuery()
{
    QFETCH(QString, testo);
    // A text column: every value compared in memory, as the query compares.
    QList<int> daQuery;
    QCOMPARE(inMemoria(QStringLiteral("Testo"), testo, &daQuery), perQuery(QStringLiteral("Testo"), testo));
    QVERIFY(daQuery.isEmpty());
    // An integer column: a number with decimals (row 7) is left to the query;
    // the others compare as the query does.
    const QList<int> query = perQuery(QStringLiteral("Numero"), testo);
    QList<int> memoria = inMemoria(QStringLiteral("Numero"), testo, &daQuery);
    QCOMPARE(daQuery, QList<int>({7}));
    memoria.removeAll(7);
    QList<int> attese = query;
    attese.removeAll(7);
    QCOMPARE(memoria, attese);
}

void TestFiltroElenco::restringe_data()
{
    QueryElenco::Parti parti{
        QStringLiteral("ID, Nome, Codice"), QStringLiteral("Rubrica"), QStringLiteral("Attivo = ?1"), {true}};
    QueryElenco::Parti altri = parti;
    altri.parametri = {false};
    const QString nome = QStringLiteral("Nome");
    const QString ordine = QStringLiteral("Nome");
    const auto tutti = QueryElenco::Componi(parti, ordine);
    const auto filtro = [&](const QString &testo) { return QueryElenco::Filtro(parti, ordine, nome, testo); };

    QTest::addColumn<QueryElenco::Query>("prima");
    QTest::addColumn<QueryElenco::Query>("seconda");
    QTest::addColumn<bool>("restringe");
    QTest::newRow("tutti, filtro") << tutti << filtro(QStringLiteral("ro")) << true;
    QTest::newRow("tutti, tutti") << tutti << tutti << true;
    QTest::newRow("filtro, tutti") << filtro(QStringLiteral("ro")) << tutti << false;
    QTest::newRow("un carattere in più") << filtro(QStringLiteral("ro")) << filtro(QStringLiteral("ros")) << true;
    QTest::newRow("in mezzo al testo") << filtro(QStringLiteral("ro")) << filtro(QStringLiteral("bros")) << true;
    QTest::newRow("maiuscole") << filtro(QStringLiteral("città")) << filtro(QStringLiteral("LA CITTÀ")) << true;
    QTest::newRow("un carattere in meno") << filtro(QStringLiteral("ros")) << filtro(QStringLiteral("ro")) << false;
    QTest::newRow("cambiato in mezzo") << filtro(QStringLiteral("ros")) << filtro(QStringLiteral("rss")) << false;
    QTest::newRow("stesso testo") << filtro(QStringLiteral("Ro")) << filtro(QStringLiteral("rO")) << true;
    QTest::newRow("altra colonna") << filtro(QStringLiteral("1"))
                                   << QueryElenco::Filtro(parti, ordine, QStringLiteral("Codice"), QStringLiteral("12"))
                                   << false;
    QTest::newRow("altri valori") << tutti << QueryElenco::Filtro(altri, ordine, nome, QStringLiteral("ro")) << false;
    QTest::newRow("altro ordine") << tutti
                                  << QueryElenco::Filtro(parti, QStringLiteral("Codice"), nome, QStringLiteral("ro"))
                                  << false;
    QTest::newRow("nessuna lettura") << QueryElenco::Query() << filtro(QStringLiteral("ro")) << false;
}

void TestFiltroElenco::campiOrdine_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QStringList>("campi"); // "name" or "-name" for descending; empty: not plain
    QTest::newRow("un campo") << "RagioneSociale" << QStringList{"RagioneSociale"};
    QTest::newRow("versi") << " Nome desc , Codice ASC,ID" << QStringList{"-Nome", "Codice", "ID"};
    QTest::newRow("vuota") << "" << QStringList();
    QTest::newRow("tabella") << "Clienti.Nome" << QStringList();
    QTest::newRow("collazione") << "Nome COLLATE NOCASE" << QStringList();
    QTest::newRow("espressione") << "UCASE(Nome)" << QStringList();
    QTest::newRow("virgolette") << "[Ragione Sociale]" << QStringList();
    QTest::newRow("termine vuoto") << "Nome,,ID" << QStringList();
}

void TestFiltroElenco::campiOrdine()
{
    QFETCH(QString, chiave);
    QFETCH(QStringList, campi);
    const auto letti = QueryElenco::CampiOrdine(chiave);
    QCOMPARE(letti.has_value(), !campi.isEmpty());
    QStringList ottenuti;
    if (letti)
        for (const auto &[nome, discendente] : *letti)
            ottenuti << (discendente ? QStringLiteral("-") : QString()) + nome;
    QCOMPARE(ottenuti, campi);
}

void TestFiltroElenco::restringe()
{
    QFETCH(QueryElenco::Query, prima);
    QFETCH(QueryElenco::Query, seconda);
    QTEST(QueryElenco::Restringe(prima, seconda), "restringe");
}

void TestFiltroElenco::righePassoPasso()
{
    const auto righe = [](const tqModelloElenco &m) {
        QList<int> r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.Dati()->Valore(i, 0).toInt();
        return r;
    };
    // Texts typed one character at a time, deleted, typed again, changed in
    // the middle, and the box emptied.
    const QStringList passi = {"r",  "ro",    "ros",  "ro", "r",  "rs", "ß", "SSE",
                               "ss", "città", "CITT", "",   "12", "1",  "2", ""};
    const QString tutte = QStringLiteral("SELECT ID, Testo FROM Valori ORDER BY ID");
    tqModelloElenco modello;
    modello.ImpostaRecordset(std::make_unique<Recordset>(m_db, tutte, QVariantList(), adOpenStatic, adLockReadOnly));
    const int campo = modello.CampoFiltro(QStringLiteral("Valori.Testo"));
    QCOMPARE(campo, 1);
    QList<int> tutti;
    for (int id = 1; id <= 20; ++id)
        tutti << id;
    for (const QString &testo : passi) {
        if (testo.isEmpty())
            modello.MostraTutteLeRighe();
        else
            QVERIFY(modello.FiltraRighe(campo, testo));
        QCOMPARE(righe(modello), testo.isEmpty() ? tutti : perQuery(QStringLiteral("Testo"), testo));
        QCOMPARE(modello.Dati()->Posizione(), 0);
    }

    // A long run of texts that keep every row: the list forgets its earliest
    // steps, and going back to them looks at every row again.
    m_db->Esegui(QStringLiteral("CREATE TABLE Ripetuti (ID INTEGER PRIMARY KEY, Testo TEXT(20))"));
    m_db->Esegui(QStringLiteral("INSERT INTO Ripetuti VALUES (1, 'aaaaaaab'), (2, 'aaaaaaac'), (3, 'aaaaaaaa')"));
    modello.ImpostaRecordset(std::make_unique<Recordset>(m_db,
                                                         QStringLiteral("SELECT ID, Testo FROM Ripetuti ORDER BY ID"),
                                                         QVariantList(), adOpenStatic, adLockReadOnly));
    passiComeLaQuery(modello, campo, {"a", "aa", "aaa", "aaaa", "aaaaa", "aaaaaa", "a", "aaaaaaab", "aaaaa", "c"}, m_db,
                     QStringLiteral("Ripetuti"), QStringLiteral("ID"));

    // The same steps on a list put in order in memory (its rows stored in
    // the order read): the rows kept come in the list's order.
    auto ordinato = std::make_unique<Recordset>(m_db, QStringLiteral("SELECT ID, Testo FROM Valori"), QVariantList(),
                                                adOpenStatic, adLockReadOnly);
    QVERIFY(ordinato->OrdinaAlfabetico({{QStringLiteral("Testo"), true}}));
    modello.ImpostaRecordset(std::move(ordinato));
    passiComeLaQuery(modello, campo, passi, m_db, QStringLiteral("Valori"),
                     QStringLiteral("Testo COLLATE ALFABETICO DESC"));

    // A number with decimals among the values: only the query can compare.
    modello.ImpostaRecordset(std::make_unique<Recordset>(m_db,
                                                         QStringLiteral("SELECT ID, Numero FROM Valori ORDER BY ID"),
                                                         QVariantList(), adOpenStatic, adLockReadOnly));
    QVERIFY(!modello.FiltraRighe(modello.CampoFiltro(QStringLiteral("Numero")), QStringLiteral("1")));
    QVERIFY(!modello.RigheFiltrate());
    QCOMPARE(modello.rowCount(), 20);
}

// Many rows: steps that keep few of them (their texts kept with them, and
// read in place of the rows by the next step), a handful (each row looked at
// where it is) and most; a number and a text of other letters among the
// rows kept. On the rows as read and put in order in memory.
void TestFiltroElenco::righePassoPassoMolte()
{
    m_db->Esegui(QStringLiteral("CREATE TABLE Molte (ID INTEGER PRIMARY KEY, Testo TEXT(40))"));
    const QStringList nomi = {"Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "Ricci"};
    for (int i = 1; i <= 2000; ++i) {
        QVariant v = QStringLiteral("%1 %2 srl").arg(nomi[(i * 7) % nomi.size()]).arg((i * 7919) % 10007);
        if (i % 500 == 0)
            v = i; // a number in the text column: read as its digits
        else if (i % 301 == 0)
            v = QStringLiteral("Ösepp %1").arg(i);
        else if (i % 401 == 0)
            v = QVariant();
        m_db->Esegui(QStringLiteral("INSERT INTO Molte VALUES (?, ?)"), {i, v});
    }
    const QStringList passi = {"s",   "sr",  "r",   "ro",   "ros",  "ross", "rossi 1", "rossi 12", "rossi 1",
                               "ro",  "1",   "10",  "100",  "1000", "10",   "ö",       "öse",      "ösepp 9",
                               "öse", "sep", "epp", "2000", "",     "ssi",  "ssi 9",   "ssi 99",   "ssi 999"};
    for (const bool inOrdine : {false, true}) {
        auto rs = std::make_unique<Recordset>(m_db, QStringLiteral("SELECT ID, Testo FROM Molte"), QVariantList(),
                                              adOpenStatic, adLockReadOnly);
        if (inOrdine)
            QVERIFY(rs->OrdinaAlfabetico({{QStringLiteral("Testo"), false}}));
        tqModelloElenco modello;
        modello.ImpostaRecordset(std::move(rs));
        passiComeLaQuery(modello, modello.CampoFiltro(QStringLiteral("Testo")), passi, m_db, QStringLiteral("Molte"),
                         inOrdine ? QStringLiteral("Testo COLLATE ALFABETICO, ID") : QStringLiteral("ID"));
    }
}

void TestFiltroElenco::primaRigaDa_data()
{
    QTest::addColumn<QString>("ordine");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("testo");
    const QStringList ordini = {QStringLiteral("Testo COLLATE ALFABETICO"),
                                QStringLiteral("Testo COLLATE ALFABETICO DESC"), QStringLiteral("ID")};
    const QStringList testi = {QStringLiteral(""),      QStringLiteral("a"),     QStringLiteral("ROSSI"),
                               QStringLiteral("rossì"), QStringLiteral("Ross"),  QStringLiteral("rossia"),
                               QStringLiteral("città"), QStringLiteral("CITTA"), QStringLiteral("cafe"),
                               QStringLiteral("ß"),     QStringLiteral("σ"),     QStringLiteral("12"),
                               QStringLiteral("zzz"),   QStringLiteral("0"),     QStringLiteral("D'A")};
    for (const QString &ordine : ordini)
        for (const QString &filtro : {QString(), QStringLiteral("s")})
            for (const QString &testo : testi)
                QTest::newRow(qPrintable(QStringLiteral("%1 | %2 | %3").arg(ordine, filtro, testo)))
                    << ordine << filtro << testo;
}

void TestFiltroElenco::primaRigaDa()
{
    QFETCH(QString, ordine);
    QFETCH(QString, filtro);
    QFETCH(QString, testo);
    // The texts of Valori and names whose letters are the same but for case
    // and accents, inserted out of order.
    if (!m_db->EsisteTabella(QStringLiteral("Nomi"))) {
        m_db->Esegui(QStringLiteral("CREATE TABLE Nomi (ID INTEGER PRIMARY KEY, Testo TEXT(80) COLLATE NOCASE)"));
        m_db->Esegui(QStringLiteral("INSERT INTO Nomi (Testo) SELECT Testo FROM Valori ORDER BY ID DESC"));
        for (const char *nome :
             {"rossi", "Rossì", "ROSSI", "Rossi", "Rossi srl", "Àlfa", "alfa", "ALFA", "Bianchi", "Bìanchi", "CITTA"})
            m_db->Esegui(QStringLiteral("INSERT INTO Nomi (Testo) VALUES (?)"), {QString::fromUtf8(nome)});
    }
    tqModelloElenco modello;
    modello.ImpostaRecordset(
        std::make_unique<Recordset>(m_db, QStringLiteral("SELECT ID, Testo FROM Nomi ORDER BY ") + ordine,
                                    QVariantList(), adOpenStatic, adLockReadOnly));
    if (!filtro.isEmpty())
        QVERIFY(modello.FiltraRighe(1, filtro));
    // Row by row, as the list is read.
    const VistaElenco &righe = *modello.Dati();
    int attesa = -1;
    for (int r = 0; r < righe.RecordCount() && attesa < 0; ++r) {
        const QVariant v = righe.Valore(r, 1);
        if (!v.isNull() && FunzioniSql::ConfrontaLettere(v.toString(), testo) >= 0)
            attesa = r;
    }
    QCOMPARE(modello.PrimaRigaDa(1, testo), std::optional<int>(attesa));
    // Asked again (the order is looked at once): the same row.
    QCOMPARE(modello.PrimaRigaDa(1, testo), std::optional<int>(attesa));
}

PROVA_GUILESS_MAIN(TestFiltroElenco)
} // namespace tst_filtro_elenco

#include "tst_filtro_elenco.moc"
