/*
 * Decodes Italian fiscal codes and compares the result with one string of four fields: birth date,
 * sex, town and province, separated by semicolons. Towns come from a small table in a temporary
 * database, opened once and shared by all the rows, together with a fixed clock. Each decoding
 * must also leave the "rsBelfiore" table closed, whether or not a town was found.
 */
#include "support/DatiDiProva.h"

#include "common/Orologio.h"
#include "common/tqCodiceFiscale.h"
#include "common/tqGestioneTabelle.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_codicefiscale {

using namespace tqGestioneTabelle;
using tqGestioneStringheProgrammi::DecodificaCodiceFiscale;

class TestCodiceFiscale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void decodifica_data();
    void decodifica();
    void tabellaIlleggibile();

private:
    QTemporaryDir m_dir;
};

void TestCodiceFiscale::initTestCase()
{
    // The century of a two-digit year depends on today's date, so the clock is fixed in 2026: 26
    // gives 2026, while 27 would lie in the future and gives 1927.
    Orologio::Imposta([] { return QDateTime(QDate(2026, 5, 1), QTime(10, 0)); });
    // The mixed-case towns and the lower-case 'rm' show that the result is put in capitals; the
    // NULL province covers a town without one.
    DatiDiProva::CreaDatabase(m_dir.filePath("Tabelle.db"),
                              {"CREATE TABLE ComuniCU (ID INTEGER PRIMARY KEY AUTOINCREMENT, CodiceBelfiore TEXT(4) "
                               "COLLATE NOCASE, Descrizione TEXT(50) COLLATE NOCASE, Provincia TEXT(2) COLLATE NOCASE)",
                               "INSERT INTO ComuniCU (CodiceBelfiore, Descrizione, Provincia) VALUES ('H501', 'Roma', "
                               "'rm'), ('F205', 'Milano', 'MI'), ('A001', 'Abano Terme', NULL)"});
    QVERIFY(ApriDatabase(0, "Tabelle", "dbTabelle", m_dir.path() + "/"));
}

void TestCodiceFiscale::cleanupTestCase()
{
    // The database is closed here, before m_dir is destroyed and removes the folder holding its
    // file.
    DatiDiProva::ChiudiTutto();
    Orologio::Imposta(nullptr);
}

void TestCodiceFiscale::decodifica_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("uomo") << "RSSMRA80A01H501U"
                          << "01/01/1980;M;ROMA;RM";
    // A woman's day of birth is written with 40 added: 45 - 40 = 5, and the letter C is March.
    QTest::newRow("donna, giorno 45, marzo") << "BNCLRA85C45F205X"
                                             << "05/03/1985;F;MILANO;MI";
    QTest::newRow("anno dell'anno in corso") << "RSSMRA26A01H501U"
                                             << "01/01/2026;M;ROMA;RM";
    QTest::newRow("anno successivo al corrente") << "RSSMRA27A01H501U"
                                                 << "01/01/1927;M;ROMA;RM";
    QTest::newRow("provincia nulla") << "RSSMRA80T31A001U"
                                     << "31/12/1980;M;ABANO TERME;";
    // Z999 is not in the table, so town and province stay empty while date and sex are still
    // given.
    QTest::newRow("comune sconosciuto") << "RSSMRA80B10Z999U"
                                        << "10/02/1980;M;;";
    QTest::newRow("lettera di omocodia nell'anno") << "RSSMRA8LA01H501U"
                                                   << "01/01/2008;M;ROMA;RM";
    QTest::newRow("mese sconosciuto") << "RSSMRA80Z01H501U"
                                      << "01/00/1980;M;ROMA;RM";
    // The lower-case month letter is not recognised and gives month 00, yet h501 still finds Roma.
    QTest::newRow("minuscole") << "rssmra80a01h501u"
                               << "01/00/1980;M;ROMA;RM";
    // The quote must reach the lookup as plain data: it finds no town and does not break the
    // query.
    QTest::newRow("apostrofo nel codice catastale") << "RSSMRA80A01H'01U"
                                                    << "01/01/1980;M;;";
    // One character short of 16 leaves all four fields empty, so only the three separators remain.
    QTest::newRow("15 caratteri") << "RSSMRA80A01H501"
                                  << ";;;";
    QTest::newRow("vuoto") << ""
                           << ";;;";
}

void TestCodiceFiscale::decodifica()
{
    QFETCH(QString, codice);
    QFETCH(QString, atteso);
    QCOMPARE(DecodificaCodiceFiscale("dbTabelle", codice), atteso);
    QVERIFY(!TabellaAperta("rsBelfiore"));
}

void TestCodiceFiscale::tabellaIlleggibile()
{
    // The towns table cannot be read: date and sex only.
    QCOMPARE(DecodificaCodiceFiscale("dbNonAperto", "RSSMRA80A01H501U"), QStringLiteral("01/01/1980;M;;"));
    QVERIFY(!TabellaAperta("rsBelfiore"));
}

PROVA_MAIN(TestCodiceFiscale)
} // namespace tst_codicefiscale

#include "tst_codicefiscale.moc"
