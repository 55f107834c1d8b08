// The line grid's columns by key and position (with gaps and hidden
// columns), its cells with text, format and a value kept apart, row and
// selection colours, fitted row heights, and its redraw switched off while
// rows are filled.
#include "framework/GrigliaRighe.h"

#include "common/Currency.h"
#include "common/Errore.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

namespace {

int numeroErrore(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Errore &e) {
        return e.Numero();
    }
    return 0;
}

} // namespace

class TestGrigliaColonne : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void colonnePerChiave();
    void chiaviErrate_data();
    void chiaviErrate();
    void valoreSeparatoDalTesto();
    void altezzaRighe_data();
    void altezzaRighe();
    void altezzaComeImpaginazione();
    void colori();
    void puntoTabulazione();
    void ridisegnoSospeso();

private:
    std::unique_ptr<QWidget> m_finestra;
    GrigliaRighe *m_g = nullptr;
};

void TestGrigliaColonne::init()
{
    m_finestra = std::make_unique<QWidget>();
    m_finestra->resize(600, 300);
    m_g = new GrigliaRighe(m_finestra.get());
    m_g->setObjectName(QStringLiteral("grdInput3"));
    m_g->setGeometry(10, 10, 560, 260);
    // Positions 1, 3, 4 and 6: 2 and 5 are gaps; "Nascosta" is hidden.
    m_g->AggiungiColonna(QStringLiteral("Sigla"), QStringLiteral("Sigla"), 80);
    m_g->AggiungiColonna(QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), 120, true, 3);
    m_g->AggiungiColonna(QStringLiteral("Nascosta"), QString(), 0, false, 4);
    m_g->AggiungiColonna(QStringLiteral("Importo"), QStringLiteral("Importo"), 90, true, 6, GrigliaRighe::Destra);
    m_g->FormatoColonna(QStringLiteral("Importo"), QStringLiteral("#,##0.00"));
    m_finestra->show();
}

void TestGrigliaColonne::cleanup()
{
    m_finestra.reset();
}

void TestGrigliaColonne::colonnePerChiave()
{
    QCOMPARE(m_g->Colonne(), 6);
    QCOMPARE(m_g->IndiceColonna(QStringLiteral("Sigla")), 1);
    QCOMPARE(m_g->IndiceColonna(QStringLiteral("Descrizione")), 3);
    QCOMPARE(m_g->IndiceColonna(QStringLiteral("Importo")), 6);
    // The gaps and the hidden column take no room and show no heading.
    for (int c : {2, 4, 5}) {
        QVERIFY(!m_g->ColonnaVisibile(c));
        QCOMPARE(m_g->model()->headerData(c - 1, Qt::Horizontal).toString(), QString());
    }
    QCOMPARE(m_g->ChiaveColonna(2), QString());
    QCOMPARE(m_g->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Importo"));
    QCOMPARE(m_g->LarghezzaColonna(QStringLiteral("Descrizione")), 120);
    // The column's format gives its values' text.
    QCOMPARE(m_g->TestoFormattato(6, Currency::daGrezzo(12345000)), QStringLiteral("1.234,50"));

    // Cells by key and by position are the same cells.
    m_g->Righe(1);
    m_g->TestoCella(1, QStringLiteral("Nascosta"), QStringLiteral("tenuto"));
    QCOMPARE(m_g->TestoCella(1, 4), QStringLiteral("tenuto"));
}

void TestGrigliaColonne::chiaviErrate_data()
{
    QTest::addColumn<int>("atteso");
    QTest::addColumn<int>("caso");
    QTest::newRow("chiave inesistente") << int(CodiciErrore::IndiceFuoriIntervallo) << 0;
    QTest::newRow("chiave ripetuta") << int(CodiciErrore::ArgomentoNonValido) << 1;
    QTest::newRow("posizione occupata") << int(CodiciErrore::ArgomentoNonValido) << 2;
    QTest::newRow("cella per chiave inesistente") << int(CodiciErrore::IndiceFuoriIntervallo) << 3;
}

void TestGrigliaColonne::chiaviErrate()
{
    QFETCH(int, atteso);
    QFETCH(int, caso);
    m_g->Righe(1);
    const std::function<void()> passi[] = {
        [&] { m_g->IndiceColonna(QStringLiteral("Saldo")); }, [&] { m_g->AggiungiColonna(QStringLiteral("Sigla")); },
        [&] { m_g->AggiungiColonna(QStringLiteral("Altra"), QString(), 10, true, 3); },
        [&] { m_g->ValoreCella(1, QStringLiteral("importo")); }, // keys are exact
    };
    QCOMPARE(numeroErrore(passi[caso]), atteso);
    QCOMPARE(m_g->Colonne(), 6);
}

void TestGrigliaColonne::valoreSeparatoDalTesto()
{
    m_g->Righe(1);
    const Currency valore = Currency::daGrezzo(12345678); // 1.234,5678
    m_g->ImpostaCella(1, QStringLiteral("Importo"), QStringLiteral("1.234,57"), GrigliaRighe::Destra, valore);
    QCOMPARE(m_g->ValoreCella(1, QStringLiteral("Importo")), valore);
    QCOMPARE(m_g->FormatoTestoCella(1, QStringLiteral("Importo")), int(GrigliaRighe::Destra));
    // A text rewritten leaves the value alone: it is never read back from the text.
    m_g->TestoCella(1, QStringLiteral("Importo"), QStringLiteral("scritto a mano"));
    QCOMPARE(m_g->ValoreCella(1, 6), valore);
    QCOMPARE(m_g->model()->index(0, 5).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
             Qt::AlignRight);
}

void TestGrigliaColonne::altezzaRighe_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("formato");
    QTest::addColumn<int>("righeAttese"); // lines of text the row is fitted to; 0: more than 2
    const QString lungo = QStringLiteral("una descrizione lunga che non sta in una colonna di centoventi pixel");
    QTest::newRow("una riga") << QStringLiteral("breve") << int(GrigliaRighe::Sinistra) << 1;
    QTest::newRow("tre righe CR LF centrate")
        << QStringLiteral("01/02/24\r\n03/04/24\r\n05/06/24") << int(GrigliaRighe::Centrato) << 3;
    QTest::newRow("lunga su una riga") << lungo << int(GrigliaRighe::Sinistra) << 1;
    QTest::newRow("lunga a capo") << lungo << int(GrigliaRighe::Sinistra | GrigliaRighe::ACapo) << 0;
}

void TestGrigliaColonne::altezzaRighe()
{
    QFETCH(QString, testo);
    QFETCH(int, formato);
    QFETCH(int, righeAttese);
    m_g->Righe(1);
    // A hidden column's text never makes its row taller.
    m_g->ImpostaCella(1, QStringLiteral("Nascosta"), QString(40, QLatin1Char('x')).repeated(20), GrigliaRighe::ACapo);
    m_g->ImpostaCella(1, QStringLiteral("Descrizione"), testo, formato);
    m_g->AdattaAltezzaRiga(1);
    const QFontMetrics fm(m_g->font());
    const int altezza = m_g->rowHeight(0);
    if (righeAttese == 0) {
        QVERIFY(altezza >= fm.height() + 2 * fm.lineSpacing());
        QVERIFY(altezza < 40 * fm.lineSpacing());
    } else {
        QCOMPARE(altezza, qMax(m_g->AltezzaRigaPredefinita(), fm.height() + (righeAttese - 1) * fm.lineSpacing() + 4));
    }
}

void TestGrigliaColonne::altezzaComeImpaginazione()
{
    // A wrapped cell is as tall as the laid-out text, at any width.
    const QStringList testi = {
        QStringLiteral("Canone di assistenza del mese, con una descrizione lunga abbastanza da andare a capo 12"),
        QStringLiteral("Parola"),
        QStringLiteral("Manutenzione programmi gestionali anno 2024. Rif. contratto 118"),
        QStringLiteral("Rimborso spese - trasferta del 01/02/2024 (Milano)"),
        QStringLiteral("Unaparolalunghissimasenzaspazichenonentrainnessunacolonnastretta e poi altre"),
    };
    m_g->Righe(1);
    const QFontMetrics fm(m_g->font());
    for (const QString &t : testi) {
        m_g->ImpostaCella(1, QStringLiteral("Descrizione"), t, GrigliaRighe::ACapo);
        for (int larghezza = 30; larghezza <= 420; larghezza += 3) {
            m_g->LarghezzaColonna(QStringLiteral("Descrizione"), larghezza);
            m_g->AdattaAltezzaRiga(1);
            const int atteso =
                qMax(m_g->AltezzaRigaPredefinita(),
                     fm.boundingRect(QRect(0, 0, larghezza - 8, 100000), Qt::TextWordWrap, t).height() + 4);
            QVERIFY2(m_g->rowHeight(0) == atteso, qPrintable(QStringLiteral("%1 a %2").arg(t).arg(larghezza)));
        }
    }
}

void TestGrigliaColonne::colori()
{
    m_g->Righe(2);
    m_g->ColoreTestoRiga(2, QColor(255, 0, 0));
    for (int c = 1; c <= m_g->Colonne(); ++c) {
        QCOMPARE(m_g->ColoreTestoCella(2, c), QColor(255, 0, 0));
        QVERIFY(!m_g->ColoreTestoCella(1, c).isValid());
    }
    QCOMPARE(m_g->model()->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));

    const QColor sistema = QApplication::palette(m_g).color(QPalette::HighlightedText);
    m_g->ColoreTestoSelezione(QColor(255, 255, 0));
    QCOMPARE(m_g->ColoreTestoSelezione(), QColor(255, 255, 0));
    QCOMPARE(m_g->palette().color(QPalette::Inactive, QPalette::HighlightedText), QColor(255, 255, 0));
    m_g->ColoreTestoSelezione(QColor());
    QCOMPARE(m_g->ColoreTestoSelezione(), sistema);
}

void TestGrigliaColonne::puntoTabulazione()
{
    m_g->PuntoTabulazione(false);
    QVERIFY(!m_g->PuntoTabulazione());
    QVERIFY(!(m_g->focusPolicy() & Qt::TabFocus));
    m_g->PuntoTabulazione(true);
    QVERIFY(m_g->focusPolicy() & Qt::TabFocus);
    // Kept while the grid takes no input, given back when it does again.
    m_g->Abilitata(false);
    m_g->PuntoTabulazione(true);
    QCOMPARE(m_g->focusPolicy(), Qt::NoFocus);
    m_g->Abilitata(true);
    QVERIFY(m_g->focusPolicy() & Qt::TabFocus);
}

void TestGrigliaColonne::ridisegnoSospeso()
{
    QSignalSpy cambiate(m_g->model(), &QAbstractItemModel::dataChanged);
    m_g->Ridisegno(false);
    m_g->Righe(50);
    for (int r = 1; r <= 50; ++r)
        m_g->ImpostaCella(r, 1, QString::number(r), GrigliaRighe::Centrato, Currency::daUnita(r));
    QCOMPARE(cambiate.count(), 0);
    m_g->Ridisegno(true);
    // One announcement of the whole grid, and the view shows what was written.
    QCOMPARE(cambiate.count(), 1);
    QCOMPARE(m_g->model()->index(49, 0).data().toString(), QStringLiteral("50"));
    m_g->TestoCella(1, 1, QStringLiteral("uno"));
    QCOMPARE(cambiate.count(), 2);
}

QTEST_MAIN(TestGrigliaColonne)
#include "tst_griglia_colonne.moc"
