// The customer card and its lookup on screens smaller than the card's room:
// each opens wholly inside the free area of its screen, its buttons in sight.
#include "support/FinestraDiProva.h"
#include "support/FinestraRubricaDiProva.h"
#include "support/SchermiVirtuali.h"

#include "framework/TQInternalButton.h"
#include "framework/frmComuniF4.h"
#include "framework/tqExplorerBar.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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
    void striscePulsanti_data();
    void striscePulsanti();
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

void TestFinestreNelloSchermo::striscePulsanti_data()
{
    schedaEdElenco_data();
}

// Each card with a list shows its grid and, right under it, the strip
// Aggiungi / Modifica / Elimina without scrolling; an inner card opened over
// it gets its room (the card scrolls where the screen is smaller) with its
// fields at their height, and gives it back when it closes.
void TestFinestreNelloSchermo::striscePulsanti()
{
    QFETCH(int, schermo);
    QScreen *s = QGuiApplication::screens().value(schermo);
    QVERIFY(s);
    FinestraRubricaDiProva f;
    frmRubrica *scheda = f.driver.crea();
    scheda->setScreen(s);
    scheda->move(scheda->pos() + s->geometry().topLeft());
    f.driver.mostra();
    f.comando(QStringLiteral("#CMD:Aggiungi"));
    tqExplorerBar *frame = f.driver.frame();
    TQInternalButton *striscia = frame->ButtonSchedaInterna();
    QVERIFY(striscia);
    auto *area = scheda->findChild<QScrollArea *>(QStringLiteral("scrSchede"));
    QVERIFY(area);
    // Wholly inside the part of the cards' area in sight.
    const auto inVista = [area](const QWidget *w) {
        const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        return area->viewport()->rect().contains(r);
    };
    const auto descrivi = [area](const QWidget *w) {
        const QPoint p = w->mapTo(area->viewport(), QPoint(0, 0));
        return QStringLiteral("%1 a %2,%3 %4x%5 nella vista %6x%7")
            .arg(w->objectName())
            .arg(p.x())
            .arg(p.y())
            .arg(w->width())
            .arg(w->height())
            .arg(area->viewport()->width())
            .arg(area->viewport()->height());
    };
    for (const quint8 n : {1, 2, 3, 4, 7}) {
        frame->SchedaInput(n);
        QCoreApplication::processEvents();
        const QString nome = QStringLiteral("scheda %1").arg(n);
        QVERIFY2(striscia->isVisible(), qPrintable(nome));
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        auto *griglia = scheda->findChild<QWidget *>(QStringLiteral("grdInput%1").arg(n));
        QVERIFY(griglia);
        QVERIFY2(inVista(griglia), qPrintable(nome + QStringLiteral(": ") + descrivi(griglia)));
        QVERIFY2(inVista(striscia), qPrintable(nome + QStringLiteral(": ") + descrivi(striscia)));
        if (n > 4)
            continue;
        // The inner card, opened by the strip's Aggiungi.
        emit striscia->Click(0);
        QCoreApplication::processEvents();
        auto *interna = scheda->findChild<QWidget *>(QStringLiteral("corScheda%1").arg(n));
        QVERIFY2(interna && interna->isVisible(), qPrintable(nome));
        QVERIFY2(interna->height() >= interna->layout()->minimumSize().height(),
                 qPrintable(nome + QStringLiteral(": ") + descrivi(interna)));
        for (const QLineEdit *t : interna->findChildren<const QLineEdit *>())
            if (t->isVisible())
                QVERIFY2(t->height() >= t->minimumSizeHint().height(),
                         qPrintable(nome + QLatin1Char(' ') + t->objectName()));
        // Every part of it within reach by scrolling.
        const QRect dove(interna->mapTo(area->widget(), QPoint(0, 0)), interna->size());
        QVERIFY2(area->widget()->rect().contains(dove), qPrintable(nome + QStringLiteral(": ") + descrivi(interna)));
        f.driver.annulla();
        QCoreApplication::processEvents();
        QVERIFY2(!interna->isVisible(), qPrintable(nome));
        QVERIFY2(inVista(striscia), qPrintable(nome + QStringLiteral(" chiusa: ") + descrivi(striscia)));
    }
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
