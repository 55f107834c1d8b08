// Qt's own texts in Italian once the start-up has set up its translations:
// the context menu of a text box and the standard buttons of Qt's dialogs.

#include "shell/Avvio.h"
#include "support/RaccoltaProve.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QtTest>

#include <memory>

namespace tst_traduzioni {

// QtTest runs initTestCase once before the other slots. The translator it installs belongs to the
// application, so both tests depend on it without setting anything up themselves.
class TestTraduzioni : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menuDelTesto_data();
    void menuDelTesto();
    void pulsantiDeiDialoghi_data();
    void pulsantiDeiDialoghi();
};

void TestTraduzioni::initTestCase()
{
    QVERIFY(MainModulo::InstallaTraduzioniQt());
    // A second call keeps the one translator.
    QVERIFY(MainModulo::InstallaTraduzioniQt());
}

// The expected words are bare, without the mnemonic sign or the shortcut, because menuDelTesto
// strips both before it compares.
void TestTraduzioni::menuDelTesto_data()
{
    QTest::addColumn<QString>("voce");
    QTest::newRow("annulla") << QStringLiteral("Annulla");
    QTest::newRow("rifai") << QStringLiteral("Rifai");
    QTest::newRow("taglia") << QStringLiteral("Taglia");
    QTest::newRow("copia") << QStringLiteral("Copia");
    QTest::newRow("incolla") << QStringLiteral("Incolla");
    QTest::newRow("elimina") << QStringLiteral("Elimina");
    QTest::newRow("seleziona tutto") << QStringLiteral("Seleziona tutto");
}

void TestTraduzioni::menuDelTesto()
{
    QFETCH(QString, voce);
    QLineEdit testo;
    testo.setText(QStringLiteral("Rossi"));
    // createStandardContextMenu leaves the menu to the caller, so the unique_ptr deletes it.
    const std::unique_ptr<QMenu> menu(testo.createStandardContextMenu());
    QStringList voci;
    // Keeps what comes before the tab, then removes the mnemonic: "&Copia\tCtrl+C" becomes
    // "&Copia" and then "Copia". Separators carry no entry and are skipped.
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            voci << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    // On failure the whole menu is printed, which shows whether one entry or the entire
    // translation is missing.
    QVERIFY2(voci.contains(voce), qPrintable(voci.join(QStringLiteral(" | "))));
}

// The buttons travel as int, a type QtTest's columns already know, and the test casts them back.
void TestTraduzioni::pulsantiDeiDialoghi_data()
{
    QTest::addColumn<int>("pulsante");
    QTest::addColumn<QString>("testo");
    QTest::newRow("annulla") << int(QDialogButtonBox::Cancel) << QStringLiteral("Annulla");
    QTest::newRow("apri") << int(QDialogButtonBox::Open) << QStringLiteral("Apri");
    QTest::newRow("chiudi") << int(QDialogButtonBox::Close) << QStringLiteral("Chiudi");
}

void TestTraduzioni::pulsantiDeiDialoghi()
{
    QFETCH(int, pulsante);
    QFETCH(QString, testo);
    const auto tipo = QDialogButtonBox::StandardButton(pulsante);
    // The box is built with this one standard button, so its text is the one Qt supplies and not
    // one set by the program.
    QDialogButtonBox pulsanti{tipo};
    QCOMPARE(pulsanti.button(tipo)->text().remove(QLatin1Char('&')), testo);
}

PROVA_MAIN(TestTraduzioni)
} // namespace tst_traduzioni

#include "tst_traduzioni.moc"
