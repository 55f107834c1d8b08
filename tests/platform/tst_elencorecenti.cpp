/*
 * Checks a short list of recent entries written as "code § name", and a menu bar whose items are
 * addressed by integer index. Settings are redirected to a temporary folder before the first test,
 * so the save and load test works on its own store. The list is first tested in memory from a
 * table of additions and expected results, then through a save and a reload. The menu test builds
 * a small tree, passing each returned index as the parent of later items.
 */
#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "platform/cBarraMenu.h"
#include "platform/cElencoRecenti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_elencorecenti {

class TestElencoRecenti : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Checked before the redirection, since a folder that could not be created would give no
        // usable path for the settings.
        QVERIFY(m_dir.isValid());
        Impostazioni::ReindirizzaInCartella(m_dir.path());
    }

    void aggiungiRecente_data();
    void aggiungiRecente();
    void salvaECarica();
    void barraMenu();

private:
    // A member and not a local, because the folder is deleted with this object and the settings
    // must stay in it until the last test has run.
    QTemporaryDir m_dir;
};

void TestElencoRecenti::aggiungiRecente_data()
{
    QTest::addColumn<QStringList>("aggiunte");
    QTest::addColumn<QStringList>("atteso");
    QTest::newRow("l'ultima prima") << QStringList{"A \u00a7 Uno", "B \u00a7 Due"}
                                    << QStringList{"B \u00a7 Due", "A \u00a7 Uno"};
    // Entries match on the code before the section sign, ignoring case: "a" finds "A", the old
    // entry goes, and the new text takes the first place ahead of B.
    QTest::newRow("stessa azienda una volta sola, col nome nuovo")
        << QStringList{"A \u00a7 Uno", "B \u00a7 Due", "a \u00a7 Uno rinominata"}
        << QStringList{"a \u00a7 Uno rinominata", "B \u00a7 Due"};
    // The fifth addition pushes out the oldest entry, "1 § a".
    QTest::newRow("al massimo quattro") << QStringList{"1 \u00a7 a", "2 \u00a7 b", "3 \u00a7 c", "4 \u00a7 d",
                                                       "5 \u00a7 e"}
                                        << QStringList{"5 \u00a7 e", "4 \u00a7 d", "3 \u00a7 c", "2 \u00a7 b"};
    QTest::newRow("voce vuota ignorata") << QStringList{"A \u00a7 Uno", "  "} << QStringList{"A \u00a7 Uno"};
}

void TestElencoRecenti::aggiungiRecente()
{
    QFETCH(QStringList, aggiunte);
    QFETCH(QStringList, atteso);
    cElencoRecenti elenco;
    for (const QString &a : aggiunte)
        elenco.AggiungiRecente(a);
    QCOMPARE(elenco.Voci(), atteso);
    QCOMPARE(elenco.TestoVoce(1), QStringLiteral("&1 ") + atteso.first());
    // One position past the last entry gives an empty string, not an error. Positions start at 1,
    // so 0 below is not an entry either.
    QCOMPARE(elenco.DatiVoce(atteso.size() + 1), QString());
    QVERIFY(!elenco.VocePresente(0));
    QCOMPARE(cElencoRecenti::CodiceDaVoce(atteso.first()), atteso.first().section(QStringLiteral(" \u00a7"), 0, 0));
}

void TestElencoRecenti::salvaECarica()
{
    const QString chiave = Impostazioni::ChiaveProgramma + QStringLiteral("\\00012");
    cElencoRecenti lungo;
    for (const char *v : {"1 \u00a7 a", "2 \u00a7 b", "3 \u00a7 c"})
        lungo.AggiungiRecente(QString::fromUtf8(v));
    // Three entries are stored first so that the one-entry save further down has older values to
    // clear.
    lungo.SalvaInRegistro(chiave);
    cElencoRecenti letto;
    letto.CaricaDaRegistro(chiave);
    QCOMPARE(letto.Voci(), lungo.Voci());

    // A shorter list leaves no old values behind.
    cElencoRecenti corto;
    corto.AggiungiRecente(QStringLiteral("9 \u00a7 z"));
    corto.SalvaInRegistro(chiave);
    QVERIFY(!Impostazioni::Esiste(chiave, QStringLiteral("Recente2")));
    // letto still holds three entries here, so this also shows that loading replaces the content
    // instead of adding to it.
    letto.CaricaDaRegistro(chiave);
    QCOMPARE(letto.Voci(), QStringList{"9 \u00a7 z"});
}

void TestElencoRecenti::barraMenu()
{
    cBarraMenu m;
    const int file =
        m.AggiungiVoce(QStringLiteral("&File"), QString(), 255, 0, -1, false, true, QStringLiteral("mnuFile"));
    const int apri = m.AggiungiVoce(QStringLiteral("&Apri"), QStringLiteral("Apre"), 10100002, file, -1, false, true,
                                    QStringLiteral("Apri"));
    // The leading dash makes the item a separator and is dropped from its text, leaving "Titolo".
    const int sep = m.AggiungiVoce(QStringLiteral("-Titolo"), QString(), 0, file, -1, false, true, QStringLiteral("x"));
    const int sotto =
        m.AggiungiVoce(QStringLiteral("&Sotto"), QString(), 0, file, -1, false, true, QStringLiteral("mnuSotto"));
    const int figlio =
        m.AggiungiVoce(QStringLiteral("&Figlio"), QString(), 0, sotto, -1, false, false, QStringLiteral("Figlio"));
    QCOMPARE(m.NumeroVociMenu(), 5);
    QCOMPARE(m.IndiceDaChiave(QStringLiteral("Apri")), apri);
    // Separators carry no key.
    QCOMPARE(m.IndiceDaChiave(QStringLiteral("x")), 0);
    QVERIFY(m.SeparatoreVoce(sep));
    QCOMPARE(m.Azione(sep)->text(), QStringLiteral("Titolo"));
    // An item that receives a child becomes a menu in the same place.
    QVERIFY(m.SottoMenu(sotto));
    // Position 2 comes after Apri at 0 and the separator at 1: turning the item into a submenu
    // must not move it to the end.
    QCOMPARE(m.SottoMenu(file)->actions().indexOf(m.Azione(sotto)), 2);
    QVERIFY(!m.Azione(figlio)->isEnabled());

    QSignalSpy click(&m, &cBarraMenu::Click);
    // Marked before the click, because triggering a checkable action normally toggles it and would
    // clear the mark.
    m.SelezionataVoce(apri, true);
    m.Azione(apri)->trigger();
    QCOMPARE(click.size(), 1);
    QCOMPARE(click.at(0).at(0).toInt(), apri);
    // The mark follows the program, not the click.
    QVERIFY(m.Azione(apri)->isChecked());
    m.SelezionataVoce(apri, false);
    QVERIFY(!m.Azione(apri)->isChecked());

    // Five items were added, so valid indexes are 1 to 5, and both 6 and 0 must throw.
    QVERIFY_THROWS_EXCEPTION(Errore, m.ChiaveDaIndice(6));
    QVERIFY_THROWS_EXCEPTION(Errore, m.CodiceVoce(0));
    // A long run of spaces before the shortcut becomes a tab. The two spaces before F1 in the
    // company name of the next check must stay as they are.
    QCOMPARE(
        cBarraMenu::TestoVisualizzato(QStringLiteral("&Guida") + QString(51, QLatin1Char(' ')) + QStringLiteral("F1")),
        QStringLiteral("&Guida\tF1"));
    QCOMPARE(cBarraMenu::TestoVisualizzato(QStringLiteral("&1 0001 - Rossi  F1 Srl")),
             QStringLiteral("&1 0001 - Rossi  F1 Srl"));
}

PROVA_MAIN(TestElencoRecenti)
} // namespace tst_elencorecenti

#include "tst_elencorecenti.moc"
