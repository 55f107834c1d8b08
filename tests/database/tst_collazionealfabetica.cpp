// The lists' order as SQLite sorts it (ORDER BY ... COLLATE ALFABETICO, the
// collation comparing UTF-8 texts in place) is the order of the program's own
// comparison of texts (FunzioniSql::ConfrontaAlfabetico), for names of ASCII
// letters and names with accents, symbols or other scripts before, after or
// at the point where two names first differ.

#include "common/Connessione.h"
#include "common/FunzioniSql.h"
#include "common/Recordset.h"
#include "support/RaccoltaProve.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace tst_collazionealfabetica {

using tqGestioneTabelle::Connessione;

// Checks that SQLite's ALFABETICO collation and FunzioniSql::ConfrontaAlfabetico put names in the
// same order. Each data row is a list of names, loaded into a new database in a temporary folder
// of its own. The names are sorted once by a query and once by std::stable_sort, and the two lists
// must be equal. Then the names are compared pair by pair in both ways, so that a failure shows
// the two names on which they disagree.
class TestCollazioneAlfabetica : public QObject
{
    Q_OBJECT

private slots:
    void ordineComeIlProgramma_data()
    {
        QTest::addColumn<QStringList>("nomi");
        QTest::newRow("ASCII") << QStringList{"Rossi", "rossi",   "ROSSI",         "Rossi Mario",
                                              "Ross",  "Bianchi", "bianchi & c",   "12 Rossi",
                                              "",      " Rossi",  "Rossi-Bianchi", "Rossi_Bianchi"};
        QTest::newRow("accenti dopo la differenza")
            << QStringList{"Rossi Città", "Rossa Città", "rossi città", "Rossi Citta", "ROSSI CITTÀ", "Rossi Cittá"};
        QTest::newRow("accenti prima della differenza")
            << QStringList{"Città Alta", "Citta Bassa", "CITTÀ alta", "città bassa", "Cittá Alta", "Citta Alta"};
        QTest::newRow("differenza solo nelle maiuscole, accento dopo")
            << QStringList{"abC è", "abc è", "ABC è", "abc e", "abc", "abcè"};
        QTest::newRow("parte comune, poi il resto non ASCII")
            << QStringList{"Isole", "Isole Åland", "Isole Aland", "Isole Vergini", "IsoleÅ", "Isole\u0301"};
        // Roma and Ròma part after nineteen equal characters, and some names are the whole
        // beginning of others, as Cooperativ is of Cooperativa.
        QTest::newRow("lunga parte comune") << QStringList{"Società Agricola",
                                                           "Cooperativa Edile Roma",
                                                           "Cooperativa Edile roma",
                                                           "COOPERATIVA EDILE ROMA",
                                                           "Cooperativa Edile Romana",
                                                           "Cooperativa Edile Rom",
                                                           "Cooperativa Edile Ròma",
                                                           "Cooperativ",
                                                           "Cooperativa",
                                                           "Cooperativa Edile Roma 2",
                                                           "Cooperativa Edile Roma 1",
                                                           "Cooperativa_Edile",
                                                           "CooperatiVa Edile Roma",
                                                           "Cooperativa Èdile"};
        QTest::newRow("altre scritture e simboli")
            << QStringList{"Ømega", "Omega", "omega €", "Ωmega", "Straße", "Strasse", "STRASSE", "ß", "ss", "€ 10"};
    }
    void ordineComeIlProgramma()
    {
        QFETCH(QStringList, nomi);
        QTemporaryDir dir;
        auto c = Connessione::Apri(dir.filePath(QStringLiteral("Nomi.db")), true);
        // The column has no collation of its own: a query without COLLATE ALFABETICO would compare
        // by bytes (BINARY).
        c->Esegui(QStringLiteral("CREATE TABLE Nomi (ID INTEGER PRIMARY KEY, Nome TEXT)"));
        // Each name against every other, in both orders of insertion.
        for (const QString &n : nomi)
            c->Esegui(QStringLiteral("INSERT INTO Nomi (Nome) VALUES (?)"), {n});
        for (auto it = nomi.crbegin(); it != nomi.crend(); ++it)
            c->Esegui(QStringLiteral("INSERT INTO Nomi (Nome) VALUES (?)"), {*it});
        QStringList atteso = nomi + nomi;
        // SQL sets no order among rows that compare equal, so the two lists can be relied on to
        // match only if names comparing as 0 are identical texts, like the two copies of each name
        // here.
        std::stable_sort(atteso.begin(), atteso.end(),
                         [](const QString &a, const QString &b) { return FunzioniSql::ConfrontaAlfabetico(a, b) < 0; });
        QStringList letto;
        tqGestioneTabelle::Recordset rs(c, QStringLiteral("SELECT Nome FROM Nomi ORDER BY Nome COLLATE ALFABETICO"));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            letto << rs[0].Testo();
        QCOMPARE(letto, atteso);
        // Pairs compared by SQLite one by one, as an index compares them.
        for (const QString &a : nomi)
            for (const QString &b : nomi) {
                // COLLATE binds to ?2 and through it governs the whole comparison. The numbered
                // parameters let two bound values serve all four places.
                const int sql = c->Valore(QStringLiteral("SELECT CASE WHEN ?1 < ?2 COLLATE ALFABETICO THEN -1 WHEN ?1 "
                                                         "= ?2 COLLATE ALFABETICO THEN 0 ELSE 1 END"),
                                          {a, b})
                                    .toInt();
                const int programma = FunzioniSql::ConfrontaAlfabetico(a, b);
                // Only the sign of ConfrontaAlfabetico counts, so it is reduced to the -1, 0 or 1
                // of the CASE. The loops try both (a, b) and (b, a), and each name with itself.
                QVERIFY2(sql == (programma < 0 ? -1 : programma > 0 ? 1 : 0), qPrintable(a + " | " + b));
            }
        c->Chiudi();
    }
};

PROVA_MAIN(TestCollazioneAlfabetica)
} // namespace tst_collazionealfabetica

#include "tst_collazionealfabetica.moc"
