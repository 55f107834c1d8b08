/*
 * Checks the message window from its pure geometry up to real keystrokes. The first cases call
 * GeometriaMessaggio and TitoloMostrato directly, with numbers and texts. The others go through
 * mostra, which opens a modal window with tqSistema::Messaggio and runs the case's lambda while it
 * is open; the lambda inspects the window and then sends the key that closes it. Results come back
 * as the returned code and as session values such as OutputFinestra. The last case starts this
 * executable again as a child process to repeat the text checks at other screen scales.
 */
#include "common/GeometriaMessaggio.h"
#include "common/ValoriSessione.h"
#include "common/frmFinestraMessaggio.h"
#include "common/tqSistema.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace tst_messaggio {

namespace {

// Names of the seven buttons in the window. Hidden ones must exist too, since finestra looks each
// of them up; the order of this list does not matter there, because the visible ones are sorted by
// position.
const QStringList TuttiPulsanti = {QStringLiteral("cmdOK"),         QStringLiteral("cmdCancel"),
                                   QStringLiteral("cmdInterrompi"), QStringLiteral("cmdRiprova"),
                                   QStringLiteral("cmdIgnora"),     QStringLiteral("cmdSI"),
                                   QStringLiteral("cmdNO")};

QString sessione(const QString &chiave)
{
    return mDittaInLinea::ValoriSessione(chiave).toString();
}

} // namespace

class TestMessaggio : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void larghezza_data();
    void larghezza();
    void posizioni_data();
    void posizioni();
    void schermo();

    void titoloMostrato_data();
    void titoloMostrato();

    void finestra_data();
    void finestra();
    void ordineDiTabulazione();
    void valoriDiSessione();
    void ecommercialeComeScritto();
    void misureDellaFinestra();
    void dimensioneCarattere();
    void testoSenzaACapoImprevisti_data();
    void testoSenzaACapoImprevisti();
    void testoSenzaACapoAdAltreScale_data();
    void testoSenzaACapoAdAltreScale();

private:
    // Calls Messaggio with no scripted answers and runs ispeziona on the
    // window once it is shown; returns Messaggio's result.
    quint8 mostra(const QString &testo, int stile, const QString &titolo, quint8 dimensione,
                  const std::function<void(frmFinestraMessaggio *)> &ispeziona);
};

void TestMessaggio::init()
{
    mDittaInLinea::ValoreSessione(QString());
}

// Messaggio does not return while its modal window is open, so the inspection is queued before the
// call and runs inside the window's own event loop. The lambda must close the window itself,
// normally with a key, for the returned code to mean something.
quint8 TestMessaggio::mostra(const QString &testo, int stile, const QString &titolo, quint8 dimensione,
                             const std::function<void(frmFinestraMessaggio *)> &ispeziona)
{
    // Tells a window that was inspected from one that was not found; the second case gives a
    // warning in the log.
    bool ispezionata = false;
    QTimer::singleShot(0, this, [&] {
        auto *f = qobject_cast<frmFinestraMessaggio *>(QApplication::activeModalWidget());
        if (!f) {
            // Not shown: close whatever is modal so the test does not hang.
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        ispezionata = true;
        // A QVERIFY or QCOMPARE that fails inside ispeziona returns from that lambda alone,
        // possibly before the closing key is sent. The check after this call then closes the
        // window, so the failure is reported instead of hanging the run.
        ispeziona(f);
        // Whatever the inspection did, the window must not stay open.
        if (f->isVisible())
            QTimer::singleShot(0, f, [f] { f->done(QDialog::Rejected); });
    });
    const quint8 r = tqSistema::Messaggio(testo, stile, titolo, 0, dimensione);
    if (!ispezionata)
        qWarning("finestra non mostrata");
    return r;
}

void TestMessaggio::larghezza_data()
{
    QTest::addColumn<int>("misurata");
    QTest::addColumn<int>("pulsanti");
    QTest::addColumn<bool>("piccolo");
    QTest::addColumn<int>("attesa");

    // The window is the measured text plus 1700, raised to a minimum that depends on the buttons:
    // 600 + 1700 = 2300 becomes 2900 with one button, 4350 with two and 5800 with three.
    QTest::newRow("un pulsante testo corto") << 600 << 1 << true << 2900;
    QTest::newRow("due pulsanti testo corto") << 600 << 2 << true << 4350;
    QTest::newRow("tre pulsanti testo corto") << 600 << 3 << true << 5800;
    // Without buttons no minimum applies, so 600 + 1700 stays 2300.
    QTest::newRow("nessun pulsante") << 600 << 0 << true << 2300;
    QTest::newRow("testo medio") << 3000 << 1 << false << 4700;
    // 4200 + 1700 = 5900 already exceeds the 5800 that three buttons need.
    QTest::newRow("oltre 5800 nessun minimo") << 4200 << 3 << false << 5900;
    QTest::newRow("appena sotto il massimo piccolo") << 9999 << 1 << true << 11699;
    // At the maximum the width is not clamped but falls back to a narrower fixed value: a measure
    // of 9999 gives 11699, and 10000 gives 7000. The text then wraps onto more lines.
    QTest::newRow("massimo schermo piccolo") << 10000 << 1 << true << 7000;
    QTest::newRow("massimo schermo grande") << 16000 << 3 << false << 10135;
    // The same text would be past the maximum of a small screen; here it still gets 12000 + 1700.
    QTest::newRow("sotto il massimo schermo grande") << 12000 << 3 << false << 13700;
}

void TestMessaggio::larghezza()
{
    QFETCH(int, misurata);
    QFETCH(int, pulsanti);
    QFETCH(bool, piccolo);
    QFETCH(int, attesa);
    QCOMPARE(GeometriaMessaggio::LarghezzaFinestra(misurata, pulsanti, piccolo), attesa);
    // The text gets back the 1700 that the window adds around it. Where a minimum was applied it
    // has room to spare: 2900 leaves 1200 for a text of 600.
    QCOMPARE(GeometriaMessaggio::LarghezzaTesto(attesa), attesa - 1700);
}

void TestMessaggio::posizioni_data()
{
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("righe");
    QTest::addColumn<int>("altezzaRiga");
    QTest::addColumn<int>("pulsanti");
    QTest::addColumn<int>("altezza");
    QTest::addColumn<QList<int>>("left");

    // The height is 2100 plus the lines: 2100 + 1 × 240 = 2340. One button starts 725 left of the
    // middle, so 1450 - 725 = 725.
    QTest::newRow("un pulsante") << 2900 << 1 << 240 << 1 << 2340 << QList<int>{725};
    // Two buttons start 1530 left of the middle, 2175 - 1530 = 645, and the second one lies 1530
    // further on: its width of 1410 and a gap of 120.
    QTest::newRow("due pulsanti") << 4350 << 2 << 240 << 2 << 2580 << QList<int>{645, 2175};
    // Three buttons start 2335 left of the middle, 2900 - 2335 = 565, and follow each other every
    // 1610, with a gap of 200.
    QTest::newRow("tre pulsanti") << 5800 << 3 << 300 << 3 << 3000 << QList<int>{565, 2175, 3785};
    // Half of 6101 is 3050.5, less 725 is 2325.5, and the expected position is 2326: integer
    // division would give 2325.
    QTest::newRow("larghezza dispari arrotondata") << 6101 << 1 << 240 << 1 << 2340 << QList<int>{2326};
    QTest::newRow("tre pulsanti larghezza dispari") << 7001 << 1 << 240 << 3 << 2340 << QList<int>{1166, 2776, 4386};
    QTest::newRow("nessun pulsante") << 2300 << 1 << 240 << 0 << 2340 << QList<int>{};
}

void TestMessaggio::posizioni()
{
    QFETCH(int, larghezza);
    QFETCH(int, righe);
    QFETCH(int, altezzaRiga);
    QFETCH(int, pulsanti);
    QFETCH(int, altezza);
    QFETCH(QList<int>, left);

    const auto g = GeometriaMessaggio::Calcola(larghezza, righe, altezzaRiga, pulsanti);
    QCOMPARE(g.larghezza, larghezza);
    QCOMPARE(g.altezza, altezza);
    QCOMPARE(g.pulsantiLeft, left);
    // The vertical places hang from the bottom edge. With a height of 2340 the band runs from 1190
    // to 2000 and the buttons from 1340 to 1805, inside it.
    QCOMPARE(g.pulsantiTop, altezza - 1000);
    QCOMPARE(g.fascia, QRect(0, altezza - 1150, larghezza, 810));
    QCOMPARE(g.titolo, QRect(60, 60, larghezza - 200, 585));
    // The text grows downwards from 690 and the window grows by the same amount, so the space
    // between the text and the band stays 260 for any number of lines.
    QCOMPARE(g.testo, QRect(855, 690, larghezza - 1700, righe * altezzaRiga));
    QCOMPARE(g.immagine, QRect(100, 590, 615, 645));
    QCOMPARE(g.pulsanteLarghezza, 1410);
    QCOMPARE(g.pulsanteAltezza, 465);
}

void TestMessaggio::schermo()
{
    // One side at its limit is enough: 1280 × 768 is small for its height and 1024 × 1024 for its
    // width. Both sides must go past the limits to make a large screen.
    QVERIFY(GeometriaMessaggio::SchermoPiccolo(1024, 768));
    QVERIFY(GeometriaMessaggio::SchermoPiccolo(1280, 768));
    QVERIFY(GeometriaMessaggio::SchermoPiccolo(1024, 1024));
    QVERIFY(!GeometriaMessaggio::SchermoPiccolo(1025, 769));
    QCOMPARE(GeometriaMessaggio::NumeroPulsanti(0), 1);
    QCOMPARE(GeometriaMessaggio::NumeroPulsanti(4), 2);
    QCOMPARE(GeometriaMessaggio::NumeroPulsanti(3), 3);
    // Style 6 gives no buttons at all; finestra opens such a window in its last row.
    QCOMPARE(GeometriaMessaggio::NumeroPulsanti(6), 0);
}

void TestMessaggio::titoloMostrato_data()
{
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("mostrato");
    QTest::newRow("senza frm") << "Apertura azienda"
                               << "Apertura azienda";
    // The title keeps the characters before "frm" less two. Here "frm" is at index 10, so 8
    // characters remain: the dash is gone but the blank before it stays.
    QTest::newRow("titolo e nome finestra") << "Clienti - frmRubrica"
                                            << "Clienti ";
    QTest::newRow("frm in testa") << "frmRubrica"
                                  << "";
    // With "frm" at index 2 nothing is left, and the row after it, at index 3, keeps a single
    // character. A position below 2 must give an empty title and not a negative length.
    QTest::newRow("frm al terzo carattere") << "a frmX"
                                            << "";
    QTest::newRow("frm al quarto carattere") << "ab frmX"
                                             << "a";
    QTest::newRow("vuoto") << ""
                           << "";
}

void TestMessaggio::titoloMostrato()
{
    QFETCH(QString, titolo);
    QFETCH(QString, mostrato);
    QCOMPARE(frmFinestraMessaggio::TitoloMostrato(titolo), mostrato);
}

void TestMessaggio::finestra_data()
{
    // The style is a sum: the button set, 16 times the image number and 256 times the position of
    // the default button counted from 0. So 292 is 4 + 2 × 16 + 1 × 256: SI and NO, image 2, the
    // second button as default.
    QTest::addColumn<int>("stile");
    QTest::addColumn<QString>("tasti"); // "\n" Enter, "\x1b" Escape, letters as typed
    QTest::addColumn<int>("risultato");
    QTest::addColumn<QStringList>("pulsanti"); // shown, left to right
    QTest::addColumn<QString>("focalizzato");
    QTest::addColumn<int>("immagine"); // -1 none
    QTest::addColumn<QString>("didascalia");

    const QString programma = QStringLiteral("Velmorasti");
    // Image 0 counts as shown although it has no picture: its label is visible with an empty
    // pixmap.
    QTest::newRow("0 solo OK senza immagine") << 0 << "\n" << 1 << QStringList{"cmdOK"} << "cmdOK" << 0 << programma;
    QTest::newRow("16 errore, tasto o") << 16 << "o" << 1 << QStringList{"cmdOK"} << "cmdOK" << 1 << "  E R R O R E!";
    QTest::newRow("292 SI NO con NO predefinito, Invio")
        << 292 << "\n"
        << 7 << QStringList{"cmdSI", "cmdNO"} << "cmdNO" << 2 << programma;
    QTest::newRow("36 SI NO, tasto s") << 36 << "s" << 6 << QStringList{"cmdSI", "cmdNO"} << "cmdSI" << 2 << programma;
    QTest::newRow("64 informazione, Invio") << 64 << "\n"
                                            << 1 << QStringList{"cmdOK"} << "cmdOK" << 4 << "  I N F O R M A Z I O N E";
    // The "s" belongs to cmdSI, which is hidden with this style, so it must do nothing; the "o"
    // then closes the window.
    QTest::newRow("48 attenzione, tasto di un pulsante assente poi o")
        << 48 << "so" << 1 << QStringList{"cmdOK"} << "cmdOK" << 3 << "  A T T E N Z I O N E!";
    // Escape has no Annulla to stand for and is ignored, so the window is still open for the "n",
    // which gives 7. The hexadecimal escape ends before the "n", as that is not a hexadecimal
    // digit.
    QTest::newRow("Esc senza Annulla non chiude")
        << 4 << "\x1bn" << 7 << QStringList{"cmdSI", "cmdNO"} << "cmdSI" << 0 << programma;
    QTest::newRow("Esc con Annulla") << 33 << "\x1b" << 2 << QStringList{"cmdOK", "cmdCancel"} << "cmdOK" << 2
                                     << programma;
    QTest::newRow("3 + 512 Annulla predefinito")
        << 3 + 512 << "\n"
        << 2 << QStringList{"cmdSI", "cmdNO", "cmdCancel"} << "cmdCancel" << 0 << programma;
    // The "i" chooses Ignora, result 5, and not Interrompi, whose key is "t". It acts even though
    // the focus is on Riprova.
    QTest::newRow("2 + 256 Riprova predefinito, tasto i")
        << 2 + 256 << "i" << 5 << QStringList{"cmdInterrompi", "cmdRiprova", "cmdIgnora"} << "cmdRiprova" << 0
        << programma;
    QTest::newRow("5 Riprova Annulla, tasto r")
        << 5 << "r" << 4 << QStringList{"cmdRiprova", "cmdCancel"} << "cmdRiprova" << 0 << programma;
    // 768 asks for the fourth button, but there are two: the focus falls back to the first one and
    // Enter gives 6.
    QTest::newRow("predefinito oltre i pulsanti") << 4 + 768 << "\n"
                                                  << 6 << QStringList{"cmdSI", "cmdNO"} << "cmdSI" << 0 << programma;
    QTest::newRow("tasto t interrompe") << 2 << "t" << 3 << QStringList{"cmdInterrompi", "cmdRiprova", "cmdIgnora"}
                                        << "cmdInterrompi" << 0 << programma;
    // 80 is 5 × 16, and there is no image 5: no image label is visible and the caption is the
    // general one.
    QTest::newRow("icona 5 nessuna immagine") << 80 << "\n"
                                              << 1 << QStringList{"cmdOK"} << "cmdOK" << -1 << "Finestra Messaggio";
    // With no buttons Escape does close the window, with result 2, or there would be no key left
    // to leave it.
    QTest::newRow("nessun pulsante, Esc chiude") << 6 << "\x1b" << 2 << QStringList{} << "" << 0 << programma;
}

void TestMessaggio::finestra()
{
    QFETCH(int, stile);
    QFETCH(QString, tasti);
    QFETCH(int, risultato);
    QFETCH(QStringList, pulsanti);
    QFETCH(QString, focalizzato);
    QFETCH(int, immagine);
    QFETCH(QString, didascalia);

    const quint8 r =
        mostra(QStringLiteral("Confermi l'operazione?"), stile, QString(), 0, [&](frmFinestraMessaggio *f) {
            QCOMPARE(f->windowTitle(), didascalia);
            QStringList mostrati;
            QList<QPushButton *> visibili;
            for (const QString &nome : TuttiPulsanti) {
                auto *b = f->findChild<QPushButton *>(nome);
                QVERIFY(b);
                if (b->isVisible())
                    visibili << b;
            }
            // Orders the buttons by their place on screen, so the comparison covers the layout and
            // not the order in which the window created them.
            std::sort(visibili.begin(), visibili.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
            for (QPushButton *b : visibili)
                mostrati << b->objectName();
            QCOMPARE(mostrati, pulsanti);
            // A window without buttons has no expected focus: both sides are then empty.
            QCOMPARE(f->focusWidget() && !focalizzato.isEmpty() ? f->focusWidget()->objectName() : QString(),
                     focalizzato);
            for (int i = 0; i <= 4; ++i) {
                auto *pic = f->findChild<QLabel *>(QStringLiteral("picImmagine%1").arg(i));
                QVERIFY(pic);
                // One image at most may be visible; with -1 the condition is false for all five
                // labels.
                QCOMPARE(pic->isVisible(), i == immagine);
                if (i == immagine)
                    QCOMPARE(pic->pixmap().isNull(), i == 0);
            }
            // The keys go to the widget that has the focus, as typing does, or to the window when
            // there is none. The loop stops once a key has closed the window, so no key is sent to
            // a hidden one.
            for (QChar c : tasti) {
                if (!f->isVisible())
                    break;
                if (c == QLatin1Char('\n'))
                    QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_Return);
                else if (c == QChar(0x1b))
                    QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_Escape);
                else
                    QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, c.toLatin1());
            }
            QVERIFY(!f->isVisible());
        });
    QCOMPARE(int(r), risultato);
}

void TestMessaggio::ordineDiTabulazione()
{
    // SI, NO, Annulla with NO as default: NO, Annulla, SI.
    mostra(QStringLiteral("Salvare le modifiche?"), 3 + 32 + 256, QString(), 0, [](frmFinestraMessaggio *f) {
        // The focus is noted before each Tab. Three buttons and three Tabs must come back to the
        // start, which the check after the loop confirms.
        QStringList ordine;
        for (int i = 0; i < 3; ++i) {
            ordine << f->focusWidget()->objectName();
            QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(ordine, (QStringList{"cmdNO", "cmdCancel", "cmdSI"}));
        QCOMPARE(f->focusWidget()->objectName(), QStringLiteral("cmdNO"));
        // The access key of a caption works as usual.
        QVERIFY(QTest::qWaitForWindowActive(f));
        QTest::keyClick(f, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!f->isVisible()); // the button shows its press before it acts
    });
    // The choice stays in the session after the window has closed: SI is 6.
    QCOMPARE(sessione(QStringLiteral("OutputFinestra")).toInt(), 6);
}

void TestMessaggio::valoriDiSessione()
{
    QStringList durante;
    // Style 36 shows SI and NO. The values are gathered while the window is open and compared
    // afterwards, because they exist as its input just for that time.
    const quint8 r2 = mostra(QStringLiteral("Testo"), 36, QStringLiteral("Titolo"), 14, [&](frmFinestraMessaggio *f) {
        for (const char *k : {"MessaggioFinestra", "TitoloFinestra", "ParametriFinestra", "FontSizeFinestra"})
            durante << sessione(QString::fromLatin1(k));
        QTest::keyClick(f, 'n');
    });
    QCOMPARE(int(r2), 7);
    QCOMPARE(durante, (QStringList{"Testo", "Titolo", "36", "14"}));
    // The four inputs are emptied once the window has closed, so the next message cannot pick up
    // an old title or font size; the result alone remains.
    for (const char *k : {"MessaggioFinestra", "TitoloFinestra", "ParametriFinestra", "FontSizeFinestra"})
        QCOMPARE(sessione(QString::fromLatin1(k)), QString());
    QCOMPARE(sessione(QStringLiteral("OutputFinestra")).toInt(), 7);
    QCOMPARE(sessione(QStringLiteral("RigheFinestra")).toInt(), 0);
}

void TestMessaggio::ecommercialeComeScritto()
{
    mostra(QStringLiteral("Rossi & Bianchi S.n.c."), 4, QStringLiteral("Soci & C. - frmRubrica"), 0,
           [](frmFinestraMessaggio *f) {
               auto *testo = f->findChild<QLabel *>(QStringLiteral("etcTestoMessaggio"));
               auto *titolo = f->findChild<QLabel *>(QStringLiteral("etcTitolo"));
               QCOMPARE(testo->text(), QStringLiteral("Rossi & Bianchi S.n.c."));
               // Plain text keeps Qt from reading markup in a message that comes from data. A
               // QLabel turns "&" into an access key just when it has a buddy, hence the check
               // that follows.
               QCOMPARE(testo->textFormat(), Qt::PlainText);
               QVERIFY(!testo->buddy());
               // The cut made for "frm" applies as well: 10 characters remain, the "&" among them
               // and a blank at the end.
               QCOMPARE(titolo->text(), QStringLiteral("Soci & C. "));
               // "& B" makes no access key: Alt+B does nothing.
               QVERIFY(QTest::qWaitForWindowActive(f));
               QTest::keyClick(f, Qt::Key_B, Qt::AltModifier);
               QTest::qWait(200); // a button's access key acts after its press is shown
               QVERIFY(f->isVisible());
               QTest::keyClick(f, 's');
           });
    QCOMPARE(sessione(QStringLiteral("OutputFinestra")).toInt(), 6);
}

void TestMessaggio::misureDellaFinestra()
{
    // The offscreen screen is small (800 × 600): maximum text width 10000, fallback 7000.
    int altezzaUnaRiga = 0;
    mostra(QStringLiteral("Ok"), 0, QString(), 0, [&](frmFinestraMessaggio *f) {
        QCOMPARE(f->Geometria().larghezza, 2900);
        // Pixel turns the units of the geometry into screen pixels; the second argument is true
        // for vertical measures, here the height and below the top of the button.
        QCOMPARE(f->width(), f->Pixel(2900));
        QCOMPARE(f->height(), f->Pixel(f->Geometria().altezza, true));
        altezzaUnaRiga = f->Geometria().altezza;
        auto *ok = f->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        // 725 is the place of a single button in a window 2900 wide, the first row of
        // posizioni_data.
        QCOMPARE(ok->x(), f->Pixel(725));
        QCOMPARE(ok->y(), f->Pixel(f->Geometria().altezza - 1000, true));
        QTest::keyClick(f, 'o');
    });
    mostra(QStringLiteral("Ok"), 3, QString(), 0, [](frmFinestraMessaggio *f) {
        QCOMPARE(f->Geometria().larghezza, 5800);
        QTest::keyClick(f, 'a');
    });

    QString lungo;
    // Builds a text long enough to pass the maximum measure, so the window takes the fallback
    // width and the text has to wrap.
    for (int i = 0; i < 40; ++i)
        lungo += QStringLiteral("parola%1 ").arg(i);
    mostra(lungo, 0, QString(), 0, [&](frmFinestraMessaggio *f) {
        QCOMPARE(f->Geometria().larghezza, 7000);
        QVERIFY(f->Geometria().altezza > altezzaUnaRiga);
        // 2100 is the fixed part of the height, so altezzaUnaRiga - 2100 is one line. A remainder
        // of 0 means that the window grew by whole lines.
        QCOMPARE((f->Geometria().altezza - 2100) % (altezzaUnaRiga - 2100), 0);
        // As many lines as the text needs at the label's width, at least.
        auto *testo = f->findChild<QLabel *>(QStringLiteral("etcTestoMessaggio"));
        const int righe = (f->Geometria().altezza - 2100) / (altezzaUnaRiga - 2100);
        // The division gives the lines needed if each were filled completely. Breaking at words
        // can only need more, so this is a lower bound and not the exact number.
        QVERIFY(righe >= testo->fontMetrics().horizontalAdvance(lungo) / testo->width());
        QCOMPARE(testo->height(), f->Pixel(f->Geometria().testo.height(), true));
        QTest::keyClick(f, 'o');
    });
}

void TestMessaggio::dimensioneCarattere()
{
    // A size of 0 in the call means the window's own size, which must be 12 points; a given size
    // such as 20 is used as it is.
    int predefinita = 0;
    mostra(QStringLiteral("Testo"), 0, QString(), 0, [&](frmFinestraMessaggio *f) {
        predefinita = f->findChild<QLabel *>(QStringLiteral("etcTestoMessaggio"))->font().pointSize();
        QTest::keyClick(f, 'o');
    });
    QCOMPARE(predefinita, 12);
    mostra(QStringLiteral("Testo"), 0, QString(), 20, [&](frmFinestraMessaggio *f) {
        QCOMPARE(f->findChild<QLabel *>(QStringLiteral("etcTestoMessaggio"))->font().pointSize(), 20);
        QTest::keyClick(f, 'o');
    });
}

void TestMessaggio::testoSenzaACapoImprevisti_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<int>("dimensione");
    QTest::addColumn<int>("righe"); // one per paragraph: each fits the width measured for it
    QTest::newRow("percorso non valido") << "Percorso NON valido! Seleziona un percorso corretto!"
                                         << "" << 0 << 1;
    // CR LF counts as a single break: two lines, with no empty one between them.
    QTest::newRow("percorso non valido, CR LF") << "Percorso NON valido!\r\nSeleziona un percorso corretto!"
                                                << "" << 0 << 2;
    QTest::newRow("archivi non trovati") << "Cartella 'ARCHIVI.TQ' non trovata! Seleziona il percorso corretto!"
                                         << "" << 0 << 1;
    QTest::newRow("guida non disponibile")
        << "La pagina della guida 'Indice' non è disponibile in questa installazione."
        << "Guida" << 0 << 1;
    QTest::newRow("guida non disponibile, CR LF")
        << "La pagina della guida 'Indice'\r\nnon è disponibile in questa installazione."
        << "" << 0 << 2;
    QTest::newRow("dati modificati, carattere 10")
        << "Alcuni dati sono stati modificati. Salvare le modifiche prima di chiudere?"
        << "" << 10 << 1;
    // The heading is wider than the text in this row, and the text must still take one line.
    QTest::newRow("intestazione più larga del testo") << "Seleziona un percorso corretto!"
                                                      << "Percorso dell'archivio dei dati non valido" << 0 << 1;
}

void TestMessaggio::testoSenzaACapoImprevisti()
{
    QFETCH(QString, testo);
    QFETCH(QString, titolo);
    QFETCH(int, dimensione);
    QFETCH(int, righe);
    // Confirms that the scale reached the application; without it a child run at normal size would
    // pass and prove nothing.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) // the child run of another scale
        QCOMPARE(qApp->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
    // The height of one line at this font size, measured on a short text, is the unit for counting
    // the lines of the real one.
    int unaRiga = 0;
    mostra(QStringLiteral("Ok"), 0, QString(), quint8(dimensione), [&](frmFinestraMessaggio *f) {
        unaRiga = f->Geometria().testo.height();
        QTest::keyClick(f, 'o');
    });
    QVERIFY(unaRiga > 0);
    mostra(testo, 0, titolo, quint8(dimensione), [&](frmFinestraMessaggio *f) {
        // The window is sized for these lines ...
        QCOMPARE(f->Geometria().testo.height(), righe * unaRiga);
        // ... and the label draws exactly these: made taller, it draws
        // nothing below them (a wrapped word would come out there).
        auto *etichetta = f->findChild<QLabel *>(QStringLiteral("etcTestoMessaggio"));
        const int altezzaRiga = etichetta->height() / righe;
        etichetta->resize(etichetta->width(), altezzaRiga * (righe + 2));
        const QImage immagine = etichetta->grab().toImage();
        const qreal rapporto = immagine.devicePixelRatio();
        const QRgb sfondo = etichetta->palette().color(QPalette::Base).rgb();
        // Tells whether any pixel between two logical heights differs from the background, that
        // is, whether text was drawn there. The end is capped to the image's height, because
        // rounding could go past it.
        const auto inchiostro = [&](int da, int a) {
            for (int y = qRound(da * rapporto); y < qMin(immagine.height(), qRound(a * rapporto)); ++y)
                for (int x = 0; x < immagine.width(); ++x)
                    if (immagine.pixel(x, y) != sfondo)
                        return true;
            return false;
        };
        // Every expected line must hold some drawing, so a window sized for too many lines fails
        // as well as one sized for too few.
        for (int r = 0; r < righe; ++r)
            QVERIFY2(inchiostro(r * altezzaRiga, (r + 1) * altezzaRiga), qPrintable(QString::number(r)));
        QVERIFY2(!inchiostro(righe * altezzaRiga, (righe + 2) * altezzaRiga), "una parola va a capo");
        QTest::keyClick(f, 'o');
    });
}

void TestMessaggio::testoSenzaACapoAdAltreScale_data()
{
    QTest::addColumn<QString>("scala");
    QTest::newRow("2x") << "2";
    QTest::newRow("1,5x") << "1.5";
}

void TestMessaggio::testoSenzaACapoAdAltreScale()
{
    // The same texts on a screen scaled by the window system, in a child run.
    QFETCH(QString, scala);
    // Qt reads QT_SCALE_FACTOR when the application starts, so this process cannot change its own
    // scale and a new one is needed.
    QProcess figlio;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_SCALE_FACTOR"), scala);
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    figlio.setProcessEnvironment(ambiente);
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    // Naming the one function to run keeps the child from reaching this case and starting children
    // of its own.
    figlio.start(QCoreApplication::applicationFilePath(), {QStringLiteral("testoSenzaACapoImprevisti")});
    QVERIFY(figlio.waitForFinished(60000));
    const QByteArray uscita = figlio.readAll();
    // The exit code means something just after a normal exit, so both are checked. The child's
    // merged output becomes the failure message and shows which text wrapped.
    QVERIFY2(figlio.exitStatus() == QProcess::NormalExit && figlio.exitCode() == 0, uscita.constData());
}

PROVA_MAIN(TestMessaggio)
} // namespace tst_messaggio

#include "tst_messaggio.moc"
