// The customer card and its lookup on screens smaller than the card's room:
// each opens wholly inside the free area of its screen, its buttons in sight.
#include "support/FinestraDiProva.h"
#include "support/FinestraRubricaDiProva.h"
#include "support/SchermiVirtuali.h"

#include "framework/frmComuniF4.h"
#include "framework/tqExplorerBar.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace tst_finestrenelloschermo {

// The screens of the test, side by side: as tall as the card (the place it
// was given left its foot below the edge), and lower than the card.
const QList<SchermiVirtuali::Schermo> Schermi = {{QSize(1600, 1000)}, {QSize(1280, 720)}, {QSize(1024, 600)}};

class TestFinestreNelloSchermo : public QObject
{
    Q_OBJECT

private slots:
    void schedaEdElenco_data();
    void schedaEdElenco();
};

void TestFinestreNelloSchermo::schedaEdElenco_data()
{
    QTest::addColumn<int>("schermo");
    for (int i = 0; i < Schermi.size(); ++i)
        QTest::newRow(qPrintable(
            QStringLiteral("%1x%2").arg(Schermi.at(i).dimensione.width()).arg(Schermi.at(i).dimensione.height())))
            << i;
}

// The window wholly inside the area, and its buttons too.
void verificaDentro(const QWidget *w, const QRect &libero, const QStringList &pulsanti)
{
    QVERIFY2(libero.contains(w->frameGeometry()), qPrintable(QStringLiteral("%1 (%2,%3 %4x%5) fuori da (%6,%7 %8x%9)")
                                                                 .arg(w->objectName())
                                                                 .arg(w->frameGeometry().x())
                                                                 .arg(w->frameGeometry().y())
                                                                 .arg(w->frameGeometry().width())
                                                                 .arg(w->frameGeometry().height())
                                                                 .arg(libero.x())
                                                                 .arg(libero.y())
                                                                 .arg(libero.width())
                                                                 .arg(libero.height())));
    for (const QString &nome : pulsanti) {
        const auto *p = w->findChild<const QPushButton *>(nome);
        QVERIFY2(p && p->isVisible(), qPrintable(nome));
        const QRect g(p->mapToGlobal(QPoint(0, 0)), p->size());
        QVERIFY2(w->geometry().contains(g), qPrintable(nome + QStringLiteral(" fuori dalla finestra")));
    }
}

void TestFinestreNelloSchermo::schedaEdElenco()
{
    QFETCH(int, schermo);
    QScreen *s = QGuiApplication::screens().value(schermo);
    QVERIFY(s);
    const QRect libero = s->availableGeometry();
    FinestraRubricaDiProva f;
    f.azienda.AziendaDiProva::Azienda::copiaPagine({QStringLiteral("mnuComuniF4.HTM")});
    // The card opens on this screen where it was given its place on the
    // first one (as a place remembered from a larger screen).
    frmRubrica *scheda = f.driver.crea();
    scheda->setScreen(s);
    scheda->move(scheda->pos() + s->geometry().topLeft());
    f.driver.mostra();
    QCOMPARE(scheda->screen(), s);
    verificaDentro(scheda, libero, {});
    // Its card, Conferma and Annulla in sight.
    f.comando(QStringLiteral("#CMD:Aggiungi"));
    verificaDentro(scheda, libero, {QStringLiteral("cmdButton0"), QStringLiteral("cmdButton1")});

    // The lookup of its town, made for the card.
    FinestraDiProva<frmComuniF4> elenco(&f.azienda.messaggi, FinestraDiProva<frmComuniF4>::Ambiente::Condiviso);
    elenco.crea(scheda);
    elenco.mostra();
    QVERIFY(elenco.messaggiAvvio().isEmpty());
    QCOMPARE(elenco.finestra()->screen(), s);
    verificaDentro(elenco.finestra(), libero, {QStringLiteral("cmdButton0"), QStringLiteral("cmdButton1")});
}

static int principale(int argc, char **argv)
{
    SchermiVirtuali::Imposta(Schermi);
    QApplication app(argc, argv);
    TestFinestreNelloSchermo prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}
PROVA_CON_MAIN(principale)
} // namespace tst_finestrenelloschermo

#include "tst_finestrenelloschermo.moc"
