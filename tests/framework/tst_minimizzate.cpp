// The bar of minimised windows: the layout of the tiles and the cut title in
// twips, tiles on a desktop widget (offscreen), closing, restoring through
// the command key with the hand-over and the kept session values, the
// hand-over keyed by its window, and the removal of every tile when the
// company in line changes.
#include "support/FrameDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "framework/DisposizioneIcone.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/ctlMinimize.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqMinimize.h"
#include "framework/tqModelloElenco.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace tst_minimizzate {

namespace {

// One call of the command executor as the test saw it. The hand-over values are copied into it
// during the call, because RipristinaForm may have emptied them by the time it returns and the
// test can look.
struct Chiamata
{
    QString chiave;
    quint8 indice = 0;
    QString finestraRipristino;
    qint32 visualizza = 0;
    quint8 posizione = 0;
    qint32 record = 0;
};

// An inch is 1440 twips, so the factor is 1440 divided by the logical dots per inch: 15 twips per
// pixel at 96 dpi. The two axes are asked separately because their densities may differ. A widget
// with no screen yet uses the primary one.
double twipPerPixel(const QWidget *w, bool verticale)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return 1440.0 / (verticale ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX());
}

// The tile's top left corner in twips of its area.
QPoint inTwips(const QWidget *w)
{
    return QPoint(qRound(w->x() * twipPerPixel(w, false)), qRound(w->y() * twipPerPixel(w, true)));
}

// A desktop of the given size in twips.
std::unique_ptr<QWidget> desktop(int larghezza, int altezza)
{
    // The size in twips is rounded to whole pixels, so the widget is seldom exactly as large as
    // asked. At 96 dpi 6000 twips give 400 pixels, but 8000 give 533.33, rounded to 533. The
    // widget is shown because a child tile counts as visible only when its ancestors are.
    auto d = std::make_unique<QWidget>();
    d->setObjectName(QStringLiteral("Desktop"));
    d->resize(qRound(larghezza / twipPerPixel(d.get(), false)), qRound(altezza / twipPerPixel(d.get(), true)));
    d->show();
    return d;
}

// The twips the area really has (pixels rounded back).
QSize twipsArea(const QWidget *d)
{
    // Expected positions are worked out from this size and not from the one asked for. At 96 dpi
    // an asked height of 8000 becomes 533 pixels, that is 7995 twips, and the bottom row is
    // measured from 7995.
    return QSize(qRound(d->width() * twipPerPixel(d, false)), qRound(d->height() * twipPerPixel(d, true)));
}

// A window whose host may refuse to store its card.
class HostCheRifiuta : public HostProva
{
public:
    using HostProva::HostProva;
    bool rifiuta = false;
    // The refusal travels back through the Annulla reference, which is written on both paths:
    // false lets the card be stored, true stops it.
    void SchedaConferma(DatiScheda &, qint32 &, bool &Annulla) override { Annulla = rifiuta; }
};

} // namespace

// The functions of tqMinimize are static, so tiles, area and hand-over outlive a single test. For
// that reason init and cleanup both empty them, and a test can count tiles from zero. The numbers
// given to tiles are the exception: they go on from one test to the next.
class TestMinimizzate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void disposizione_data();
    void disposizione();
    void titoloIcona_data();
    void titoloIcona();
    void calcolaRiduzione_data();
    void calcolaRiduzione();

    void iconeSulDesktop();
    void righeSuUnDesktopStretto();
    void titoloLungoETooltip();
    void ripristinaConComandoEValori();
    void ripristinoLegatoAllaFinestra();
    void comandoCheNonApreNienteLasciaNulla();
    void ripristinoDelFrameSullElenco();
    void eliminaAlCambioDiAzienda();
    void riduzioneDallaFinestra_data();
    void riduzioneDallaFinestra();
    void ricercaSenzaRiduzione();

private:
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    // The executor found in place by init, handed back by cleanup.
    tqComandi::Esecutore m_precedente;
    QList<Chiamata> m_chiamate;
    // What a command opens in the current test. While it is empty a command is recorded and opens
    // nothing, which is how a refused key is imitated.
    std::function<void(const QString &)> m_apri;
};

// Qt Test runs this before each test function and before each data row, so two rows of the same
// test do not share tiles or calls.
void TestMinimizzate::init()
{
    m_messaggi = std::make_unique<MessaggiScriptati>();
    tqMinimize::EliminaIconeForm();
    tqMinimize::AzzeraRipristino();
    tqMinimize::RegistraAreaIcone(nullptr);
    mDittaInLinea::ValoreSessione(QString());
    m_chiamate.clear();
    m_apri = nullptr;
    // The executor captures this object, so it must not stay installed after the test; cleanup
    // puts the earlier one back.
    m_precedente = tqComandi::ImpostaEsecutore([this](const QString &chiave, quint8 indice) {
        // The record is taken before m_apri runs. A window opened by m_apri may take the hand-over
        // and empty it, and the recorded values would then say nothing about what the command was
        // given.
        m_chiamate << Chiamata{chiave,
                               indice,
                               tqMinimize::RipristinoFinestra(),
                               tqMinimize::RipristinoVisualizza(),
                               tqMinimize::RipristinoPosizione(),
                               tqMinimize::RipristinoRecord()};
        if (m_apri)
            m_apri(chiave);
    });
}

void TestMinimizzate::cleanup()
{
    // The executor goes back first, so that nothing done by the lines below can reach the
    // recording one.
    tqComandi::ImpostaEsecutore(m_precedente);
    tqMinimize::EliminaIconeForm();
    tqMinimize::RegistraAreaIcone(nullptr);
    tqMinimize::AzzeraRipristino();
    m_messaggi.reset();
}

// ---- Measures in twips ------------------------------------------------------------

void TestMinimizzate::disposizione_data()
{
    // The columns are the number of tiles, the width and height of the area, the height of the
    // status bar and the expected top left corners, in twips. A tile is 2400 by 465, and rows are
    // filled from the left and stacked from the bottom upwards.
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("altezza");
    QTest::addColumn<int>("barraStato");
    QTest::addColumn<QList<QPoint>>("attese");

    // The bottom row starts at 8000 - 300 - 465 = 7235, above the status bar. Three tiles need
    // 7200 of the 12000 twips of width, so they share that row.
    QTest::newRow("tre affiancate") << 3 << 12000 << 8000 << 300
                                    << QList<QPoint>{{0, 7235}, {2400, 7235}, {4800, 7235}};
    // A width of 6000 holds two tiles (4800) and a third would end at 7200, so it starts a new row
    // at 7235 - 465 = 6770.
    QTest::newRow("terza su una seconda riga")
        << 3 << 6000 << 8000 << 300 << QList<QPoint>{{0, 7235}, {2400, 7235}, {0, 6770}};
    // The boundary case: 2 * 2400 is exactly 4800, and a tile that ends on the right edge still
    // fits. Without a status bar the rows are at 5000 - 465 = 4535 and 4070.
    QTest::newRow("esattamente due per riga")
        << 4 << 4800 << 5000 << 0 << QList<QPoint>{{0, 4535}, {2400, 4535}, {0, 4070}, {2400, 4070}};
    // Even an area narrower than a tile gets one tile per row. A plain division 2000 / 2400 gives
    // zero tiles per row, so this width needs its own treatment.
    QTest::newRow("più stretto di una tessera") << 2 << 2000 << 3000 << 0 << QList<QPoint>{{0, 2535}, {0, 2070}};
    QTest::newRow("nessuna") << 0 << 12000 << 8000 << 300 << QList<QPoint>{};
}

void TestMinimizzate::disposizione()
{
    QFETCH(int, n);
    QFETCH(int, larghezza);
    QFETCH(int, altezza);
    QFETCH(int, barraStato);
    QFETCH(QList<QPoint>, attese);
    const std::vector<QPoint> p = DisposizioneIcone::Disponi(n, larghezza, altezza, barraStato);
    // The vector is copied into a QList because QCOMPARE wants both sides of the same type.
    QCOMPARE(QList<QPoint>(p.begin(), p.end()), attese);
}

void TestMinimizzate::titoloIcona_data()
{
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("atteso");
    // 100 twips per character, label 1500.
    QTest::newRow("corto") << "Rubrica"
                           << "Rubrica";
    // Fourteen characters measure 1400, less than the label's 1500, and stay whole.
    QTest::newRow("quattordici caratteri") << "ABCDEFGHIJKLMN"
                                           << "ABCDEFGHIJKLMN";
    // Fifteen characters measure exactly 1500 and are cut already: a text has to be narrower than
    // the label, not just as wide. The result is thirteen characters and the ellipsis, 1400 in
    // all, so the ellipsis is counted in the width.
    QTest::newRow("quindici caratteri") << "ABCDEFGHIJKLMNO" << QStringLiteral("ABCDEFGHIJKLM\u2026");
    QTest::newRow("lungo") << "Fatture Pubblica Amministrazione" << QStringLiteral("Fatture Pubbl\u2026");
    QTest::newRow("vuoto") << ""
                           << "";
}

void TestMinimizzate::titoloIcona()
{
    QFETCH(QString, titolo);
    QFETCH(QString, atteso);
    // The width comes from a function passed in, so the cutting rule is checked here with a fixed
    // measure and does not depend on the fonts of the machine. The real font is used in
    // titoloLungoETooltip.
    QCOMPARE(DisposizioneIcone::TitoloIcona(titolo, 1500, [](const QString &t) { return int(t.size()) * 100; }),
             atteso);
}

// The view decides where position and record come from: the list (3) gives the order option and
// the current row, the input card (2) its own number and record, the print card (4) its number and
// the current row. Other input values are ignored for that view.
void TestMinimizzate::calcolaRiduzione_data()
{
    QTest::addColumn<int>("visualizza");
    QTest::addColumn<QString>("intestazione");
    QTest::addColumn<int>("opzione"); // the first checked order option, 0 none
    QTest::addColumn<int>("chiavi");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<int>("posizione");
    QTest::addColumn<int>("record");

    // Caption "Rubrica", input card 1 with record 12, print card 0, list row 57.
    QTest::newRow("elenco, opzione 2") << 3 << "" << 2 << 3 << "Rubrica" << 2 << 57;
    // With three order keys and no option checked the position is 3 + 1 = 4, one past the last
    // option, so "none checked" can be told from option 1 to 3.
    QTest::newRow("elenco, nessuna opzione") << 3 << "" << 0 << 3 << "Rubrica" << 4 << 57;
    // Without order keys there is no "one past the last": the position stays 0.
    QTest::newRow("elenco senza opzioni") << 3 << "" << 0 << 0 << "Rubrica" << 0 << 57;
    // The heading goes in brackets after the caption. Outer blanks are trimmed and the line break
    // is dropped with nothing in its place, which is why the two words end up joined.
    QTest::newRow("scheda con intestazione")
        << 2 << "  10 - Rossi\r\nMario  " << 0 << 3 << "Rubrica (10 - RossiMario)" << 1 << 12;
    // A heading of blanks and line breaks counts as empty, so no empty pair of brackets is added.
    QTest::newRow("scheda senza intestazione") << 2 << " \r\n " << 0 << 3 << "Rubrica" << 1 << 12;
    QTest::newRow("scheda di stampa") << 4 << "ignorata" << 0 << 3 << "Rubrica" << 0 << 57;
    // With no view open the result is zero for both numbers, although an option (1) and a list row
    // (57) are passed in.
    QTest::newRow("nessuna vista") << 0 << "" << 1 << 3 << "Rubrica" << 0 << 0;
}

void TestMinimizzate::calcolaRiduzione()
{
    QFETCH(int, visualizza);
    QFETCH(QString, intestazione);
    QFETCH(int, opzione);
    QFETCH(int, chiavi);
    QFETCH(QString, titolo);
    QFETCH(int, posizione);
    QFETCH(int, record);
    // The fixed arguments after the heading are, in order, input card 1, print card 0 and the
    // card's record 12; the last one is list row 57. The two records differ so that a mix-up
    // between card and list shows in the result.
    const tqMinimize::Riduzione r = tqMinimize::CalcolaRiduzione(visualizza, QStringLiteral("Rubrica"), intestazione, 1,
                                                                 0, 12, chiavi, opzione, 57);
    QCOMPARE(r.Titolo, titolo);
    QCOMPARE(r.Posizione, posizione);
    QCOMPARE(r.Record, record);
}

// ---- Tiles on the desktop ------------------------------------------------------------

void TestMinimizzate::iconeSulDesktop()
{
    auto d = desktop(12000, 8000);
    tqMinimize::RegistraAreaIcone(d.get());
    const QSize area = twipsArea(d.get());
    // Numbers are not reset when tiles are removed, so this test counts from the last number given
    // and not from zero.
    const qint32 primo = tqMinimize::UltimoIndiceMinimizzato();
    for (const QString &nome :
         {QStringLiteral("frmRubrica"), QStringLiteral("frmSigleIva"), QStringLiteral("frmPrestazioni")})
        tqMinimize::CreaIconaForm(nome, nome.mid(3), 3, 1, 0);
    QCOMPARE(tqMinimize::UltimoIndiceMinimizzato(), primo + 3);

    QList<ctlMinimize *> icone;
    for (int i = 1; i <= 3; ++i) {
        // Each tile is a child of the registered area and carries its number in its object name,
        // which makes it possible to find it from outside.
        auto *t = d->findChild<ctlMinimize *>(QStringLiteral("objFormImage%1").arg(primo + i));
        QVERIFY(t);
        QVERIFY(t->isVisible());
        QCOMPARE(t->Indice(), primo + i);
        icone << t;
    }
    // 2400 by 465 twips, side by side from the left edge, on the bottom.
    const int tolleranza = 15; // one pixel of rounding
    QVERIFY(qAbs(icone[0]->LarghezzaTwips() - 2400) <= tolleranza);
    QVERIFY(qAbs(icone[0]->AltezzaTwips() - 465) <= tolleranza);
    // No status bar is present on this desktop, so the bottom row lies one tile height above the
    // lower edge of the real area.
    const int riga = area.height() - 465;
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(qAbs(inTwips(icone[i]).x() - 2400 * i) <= tolleranza, qPrintable(QString::number(icone[i]->x())));
        QVERIFY(qAbs(inTwips(icone[i]).y() - riga) <= tolleranza);
    }
    // The tile keeps its size.
    icone[0]->resize(500, 500);
    QVERIFY(qAbs(icone[0]->LarghezzaTwips() - 2400) <= tolleranza);

    // Closing tile 2 moves tile 3 into its place; nothing is reopened.
    QTest::mouseClick(icone[1]->findChild<QToolButton *>(QStringLiteral("imgChiudi")), Qt::LeftButton);
    QCOMPARE(int(tqMinimize::FormMinimizzati().size()), 2);
    QVERIFY(!tqMinimize::Icona(primo + 2));
    // Tile 3 moves from 4800 to 2400: places follow the order in the list and not the number of
    // the tile.
    QVERIFY(qAbs(inTwips(icone[2]).x() - 2400) <= tolleranza);
    QVERIFY(m_chiamate.isEmpty());
    // The next window gets the next number, placed third.
    const qint32 quarto = tqMinimize::CreaIconaForm(QStringLiteral("frmGruppi"), QStringLiteral("Gruppi"), 3, 1, 0);
    QCOMPARE(quarto, primo + 4);
    QVERIFY(qAbs(inTwips(tqMinimize::Icona(quarto)).x() - 4800) <= tolleranza);

    // Resizing the desktop lays the tiles out again.
    d->resize(d->width(), d->height() + 40);
    QVERIFY(qAbs(inTwips(icone[0]).y() - (twipsArea(d.get()).height() - 465)) <= tolleranza);
}

void TestMinimizzate::righeSuUnDesktopStretto()
{
    auto d = desktop(6000, 6000);
    tqMinimize::RegistraAreaIcone(d.get());
    const QSize area = twipsArea(d.get());
    QList<qint32> n;
    for (int i = 0; i < 3; ++i)
        n << tqMinimize::CreaIconaForm(QStringLiteral("frmRubrica"), QStringLiteral("Rubrica"), 3, 1, 0);
    // The expected corners come from the layout function fed with the real area, so this test
    // checks that the tiles are put where the layout says.
    const std::vector<QPoint> attese = DisposizioneIcone::Disponi(3, area.width(), area.height(), 0);
    // The third corner is also checked against plain arithmetic: two tiles fill 4800 of about 6000
    // twips, and the third sits two tile heights above the bottom. Otherwise the test would
    // compare the layout only with itself.
    QCOMPARE(attese[2], QPoint(0, area.height() - 2 * 465));
    for (int i = 0; i < 3; ++i) {
        const QPoint p = inTwips(tqMinimize::Icona(n[i]));
        QVERIFY(qAbs(p.x() - attese[size_t(i)].x()) <= 15);
        QVERIFY(qAbs(p.y() - attese[size_t(i)].y()) <= 15);
    }
}

void TestMinimizzate::titoloLungoETooltip()
{
    auto d = desktop(12000, 8000);
    tqMinimize::RegistraAreaIcone(d.get());
    const QString lungo = QStringLiteral("Fatture Pubblica Amministrazione (12 - Ente Regionale per i Servizi)");
    // Where the cut falls depends on the font, so the test checks the shape of the result and not
    // an exact text.
    const qint32 n = tqMinimize::CreaIconaForm(QStringLiteral("frmFatturaF4"), lungo, 3, 1, 0);
    ctlMinimize *t = tqMinimize::Icona(n);
    const QString mostrato = t->TitoloMostrato();
    QVERIFY(mostrato.endsWith(QChar(0x2026)));
    // With the ellipsis taken off, what is left has to be the beginning of the full title.
    QVERIFY(lungo.startsWith(mostrato.chopped(1)));
    auto *etichetta = t->findChild<QLabel *>(QStringLiteral("etcTitolo"));
    QCOMPARE(etichetta->toolTip(), lungo);
    // The cut title fits its label (1500 twips).
    QVERIFY(qRound(etichetta->fontMetrics().horizontalAdvance(mostrato) * t->TwipPerPixelX()) < 1500 + 15);
    // A short title stays whole.
    const qint32 m = tqMinimize::CreaIconaForm(QStringLiteral("frmGruppi"), QStringLiteral("Gruppi"), 3, 1, 0);
    QCOMPARE(tqMinimize::Icona(m)->TitoloMostrato(), QStringLiteral("Gruppi"));
}

// ---- Restoring --------------------------------------------------------------------------

void TestMinimizzate::ripristinaConComandoEValori()
{
    auto d = desktop(12000, 8000);
    tqMinimize::RegistraAreaIcone(d.get());
    // The values are stored with their own types, a 16-bit integer and a boolean, to show below
    // that the tile keeps them as text.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDCliente"), QVariant::fromValue(qint16(15)));
    mDittaInLinea::ValoreSessione(QStringLiteral("SoloAttivi"), true);
    // The last argument names the session values to keep. One of them is not in the store: it is
    // skipped and leaves no empty entry behind.
    const qint32 n = tqMinimize::CreaIconaForm(
        QStringLiteral("frmRubrica"), QStringLiteral("Rubrica"), 3, 2, 57,
        {QStringLiteral("IDCliente"), QStringLiteral("NonNelloStore"), QStringLiteral("SoloAttivi")});
    // This reference points into the list of tiles and is good until the list changes, so it is
    // read before the restore removes the tile.
    const cFormMinimizzati &f = tqMinimize::FormMinimizzati().back();
    // The window name is kept without its "frm" prefix, and in that form it is also the command
    // key sent on restoring.
    QCOMPARE(f.NomeForm, QStringLiteral("Rubrica"));
    QCOMPARE(f.DatiGlobali, QStringList({QStringLiteral("IDCliente=15"), QStringLiteral("SoloAttivi=True")}));
    // The values change meanwhile; the restore brings the kept ones back, as texts.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDCliente"), QVariant::fromValue(qint16(99)));
    mDittaInLinea::ValoreSessione(QStringLiteral("SoloAttivi"), false);

    // A double click on the title restores.
    auto *titolo = tqMinimize::Icona(n)->findChild<QLabel *>(QStringLiteral("etcTitolo"));
    // The event goes to the label, the widget under the pointer in real use, and not to the tile
    // itself.
    QTest::mouseDClick(titolo, Qt::LeftButton);
    QCOMPARE(m_chiamate.size(), 1);
    const Chiamata c = m_chiamate.first();
    QCOMPARE(c.chiave, QStringLiteral("Rubrica"));
    QCOMPARE(c.indice, quint8(0));
    QCOMPARE(c.finestraRipristino, QStringLiteral("Rubrica"));
    QCOMPARE(c.visualizza, 3);
    QCOMPARE(c.posizione, quint8(2));
    QCOMPARE(c.record, 57);
    // The value comes back as the text "15" and not as the integer it was: code that reads it
    // after a restore has to convert it. The boolean comes back as the text "True" in the same
    // way.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDCliente")), QVariant(QStringLiteral("15")));
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("SoloAttivi")), QVariant(QStringLiteral("True")));
    QVERIFY(tqMinimize::FormMinimizzati().empty());
    QVERIFY(!tqMinimize::Icona(n));

    // The restore image does the same; a view other than 2, 3, 4 sets no hand-over.
    const qint32 m = tqMinimize::CreaIconaForm(QStringLiteral("frmSigleIva"), QStringLiteral("Sigle"), 0, 4, 8);
    QTest::mouseClick(tqMinimize::Icona(m)->findChild<QToolButton *>(QStringLiteral("imgRipristina")), Qt::LeftButton);
    QCOMPARE(m_chiamate.size(), 2);
    QCOMPARE(m_chiamate[1].chiave, QStringLiteral("SigleIva"));
    QCOMPARE(m_chiamate[1].visualizza, 0);
}

void TestMinimizzate::ripristinoLegatoAllaFinestra()
{
    // Set here by hand, without a tile, with the name in its short form; the windows below ask
    // with the "frm" prefix and the match still works.
    tqMinimize::ImpostaRipristino(QStringLiteral("Rubrica"), 2, 1, 12);
    // Another window starting meanwhile neither takes nor empties it.
    const tqMinimize::Ripristino altro = tqMinimize::PrendiRipristino(QStringLiteral("frmSigleIva"));
    QCOMPARE(altro.Visualizza, 0);
    QCOMPARE(altro.Record, 0);
    QCOMPARE(tqMinimize::RipristinoRecord(), 12);
    // Its own window takes it, once.
    const tqMinimize::Ripristino proprio = tqMinimize::PrendiRipristino(QStringLiteral("frmRubrica"));
    QCOMPARE(proprio.Visualizza, 2);
    QCOMPARE(proprio.Posizione, quint8(1));
    QCOMPARE(proprio.Record, 12);
    // Taking empties the hand-over, so a second opening of the same window starts in its ordinary
    // way.
    QCOMPARE(tqMinimize::PrendiRipristino(QStringLiteral("frmRubrica")).Visualizza, 0);
    // A hand-over set for whichever window starts next goes to the first that asks.
    tqMinimize::ImpostaRipristino(3, 2, 5);
    QCOMPARE(tqMinimize::PrendiRipristino(QStringLiteral("frmSigleIva")).Record, 5);
}

void TestMinimizzate::comandoCheNonApreNienteLasciaNulla()
{
    // The dispatcher refused the key (or knows no such key): the hand-over
    // does not wait for a later opening of that window.
    const qint32 n = tqMinimize::CreaIconaForm(QStringLiteral("frmRubrica"), QStringLiteral("Rubrica"), 2, 0, 12);
    // m_apri is empty, so the command returns with no window opened. The call itself still saw
    // record 12; the emptying comes after it.
    tqMinimize::RipristinaForm(n);
    QCOMPARE(m_chiamate.size(), 1);
    QCOMPARE(m_chiamate[0].record, 12);
    QCOMPARE(tqMinimize::RipristinoVisualizza(), 0);
    QCOMPARE(tqMinimize::RipristinoFinestra(), QString());
}

void TestMinimizzate::ripristinoDelFrameSullElenco()
{
    // A list minimised on option 2 and a row comes back with that row current
    // and option 2 marked, the window opened by its command key; the
    // hand-over is its own.
    CartellaFrame cartella;
    QVERIFY(cartella.valida());
    cartella.copiaPagina(QStringLiteral("mnuProvaHost.HTM"));
    AmbienteFinto ambiente;
    mDittaInLinea::ValoreSessione(QStringLiteral("SoloAttivi"), true);
    mDittaInLinea::ValoreSessione(QStringLiteral("Sezionale"), QVariant::fromValue(qint16(1)));
    // The three clients are entered in an order that differs from the order by name. The record
    // handed over belongs to the last by name, so it cannot become current just by being the first
    // row.
    cartella.aggiungiCliente(10, QStringLiteral("Rossi Mario"));
    const int bianchi = cartella.aggiungiCliente(15, QStringLiteral("Bianchi srl"));
    const int zanetti = cartella.aggiungiCliente(21, QStringLiteral("Zanetti spa"));

    // An unrelated window that starts first neither takes the hand-over nor
    // opens on its record.
    tqMinimize::ImpostaRipristino(QStringLiteral("frmAltra"), 3, 2, zanetti);
    {
        HostProva::Opzioni o;
        o.database = cartella.database();
        HostProva altra(o);
        altra.show();
        QVERIFY(altra.attendiAvvio());
        QVERIFY(altra.frame->HTMLMenu()->Pagina()->Selezionato(QStringLiteral("opz1")));
        QVERIFY(!altra.frame->HTMLMenu()->Pagina()->Selezionato(QStringLiteral("opz2")));
        QCOMPARE(altra.frame->IDRecord(), bianchi); // the first row by name
        QCOMPARE(tqMinimize::RipristinoFinestra(), QStringLiteral("Altra"));
        QCOMPARE(tqMinimize::RipristinoRecord(), zanetti);
    }
    // Nobody took the first hand-over, so it is emptied by hand before the restore proper.
    tqMinimize::AzzeraRipristino();

    std::unique_ptr<HostProva> finestra;
    // The function refers to variables of this test and must not run after it. The window is kept
    // in finestra because it has to outlive the command that opens it.
    m_apri = [&](const QString &chiave) {
        if (chiave != QLatin1String("ProvaHost"))
            return;
        HostProva::Opzioni o;
        o.database = cartella.database();
        finestra = std::make_unique<HostProva>(o);
        finestra->show();
    };
    const qint32 n = tqMinimize::CreaIconaForm(QStringLiteral("frmProvaHost"), QStringLiteral("Prova"), 3, 2, zanetti);
    tqMinimize::RipristinaForm(n);
    QVERIFY(finestra);
    // The window is open and has not started yet: the hand-over waits for it.
    QCOMPARE(tqMinimize::RipristinoRecord(), zanetti);
    QVERIFY(finestra->attendiAvvio());
    QCOMPARE(finestra->frame->Visualizza(), 3);
    QVERIFY(finestra->frame->HTMLMenu()->Pagina()->Selezionato(QStringLiteral("opz2")));
    QCOMPARE(finestra->frame->IDRecord(), zanetti);
    // The window took its hand-over while starting, so nothing is left for a later one.
    QCOMPARE(tqMinimize::RipristinoVisualizza(), 0);
}

void TestMinimizzate::eliminaAlCambioDiAzienda()
{
    QTemporaryDir dir;
    Impostazioni::ReindirizzaInCartella(dir.path());
    // The earlier path is kept so that the end of the test can put it back; the company folders
    // are looked for in the temporary folder meanwhile.
    const QString slot11 =
        tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoDitte, dir.path() + QStringLiteral("/DIT/"));
    const QString slot12 = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda);
    // The change of company reaches the tiles through this registered service, so the test has to
    // register it and give back the earlier one at the end.
    ServiziAzienda::BarraIcone *precedente = ServiziAzienda::RegistraBarraIcone(&tqMinimize::ServizioBarraIcone());

    auto d = desktop(12000, 8000);
    tqMinimize::RegistraAreaIcone(d.get());
    tqMinimize::CreaIconaForm(QStringLiteral("frmRubrica"), QStringLiteral("Rubrica"), 3, 1, 0);
    const qint32 ultimo = tqMinimize::CreaIconaForm(QStringLiteral("frmSigleIva"), QStringLiteral("Sigle"), 3, 1, 0);
    QCOMPARE(d->findChildren<ctlMinimize *>().size(), 2);

    mDittaInLinea::ImpostaAziendaInLinea(QStringLiteral("0002"));
    QVERIFY(tqMinimize::FormMinimizzati().empty());
    QVERIFY(!tqMinimize::Icona(ultimo));
    // The widgets of removed tiles are destroyed through deleteLater, which waits for an event
    // loop. None runs here, so the deferred deletions are sent by hand before the children are
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(d->findChildren<ctlMinimize *>().size(), 0);
    // The numbers go on from the last one given.
    QCOMPARE(tqMinimize::CreaIconaForm(QStringLiteral("frmRubrica"), QStringLiteral("Rubrica"), 3, 1, 0), ultimo + 1);

    ServiziAzienda::RegistraBarraIcone(precedente);
    mDittaInLinea::ImpostaAziendaInLinea(QString());
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoDitte, slot11.isEmpty() ? QStringLiteral("/") : slot11);
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoAzienda, slot12.isEmpty() ? QStringLiteral("/") : slot12);
}

void TestMinimizzate::riduzioneDallaFinestra_data()
{
    // The last two columns are separate because a window may show the image and still be refused a
    // tile, as with a card that cannot be stored or a minimised main window.
    QTest::addColumn<QString>("finestra"); // how the window is shown
    QTest::addColumn<QString>("gesto");    // the frame's image, or the window system
    QTest::addColumn<bool>("immagine");    // the minimise image is shown
    QTest::addColumn<bool>("tessera");     // the window went to a tile
    QTest::newRow("barra del titolo, immagine") << "titolo"
                                                << "immagine" << true << true;
    QTest::newRow("barra del titolo, sistema") << "titolo"
                                               << "sistema" << true << true;
    QTest::newRow("senza bordo, sistema") << "senza bordo"
                                          << "sistema" << true << true;
    // A modal window has no image and gets no tile.
    QTest::newRow("modale, sistema") << "modale"
                                     << "sistema" << false << false;
    QTest::newRow("aperta da un'altra, sistema") << "seconda"
                                                 << "sistema" << false << false;
    QTest::newRow("scheda salvata, sistema") << "scheda"
                                             << "sistema" << true << true;
    QTest::newRow("scheda non salvabile, sistema") << "scheda non salvabile"
                                                   << "sistema" << true << false;
    // The whole program minimised: the window goes with the main window.
    QTest::newRow("finestra principale ridotta, sistema") << "principale ridotta"
                                                          << "sistema" << true << false;
}

void TestMinimizzate::riduzioneDallaFinestra()
{
    // Minimising a framed window, from its image or from the window system,
    // makes a tile (RiduciAIcona); a window that may not go to a tile comes
    // back: it is never left loaded and hidden.
    QFETCH(QString, finestra);
    QFETCH(QString, gesto);
    QFETCH(bool, immagine);
    QFETCH(bool, tessera);
    CartellaFrame cartella;
    QVERIFY(cartella.valida());
    cartella.copiaPagina(QStringLiteral("mnuProvaHost.HTM"));
    AmbienteFinto ambiente;
    mDittaInLinea::ValoreSessione(QStringLiteral("SoloAttivi"), true);
    mDittaInLinea::ValoreSessione(QStringLiteral("Sezionale"), QVariant::fromValue(qint16(1)));
    const int rossi = cartella.aggiungiCliente(10, QStringLiteral("Rossi Mario"));
    auto d = desktop(12000, 8000);
    tqMinimize::RegistraAreaIcone(d.get());
    // The environment is told of three loaded windows before the host is built, which makes the
    // host a window opened from another one.
    if (finestra == QLatin1String("seconda"))
        ambiente.finestreCaricate(3);

    HostProva::Opzioni o;
    o.database = cartella.database();
    HostCheRifiuta h(o);
    h.rifiuta = finestra == QLatin1String("scheda non salvabile");
    // Flags and modality are set before show: changing the flags hides a visible window, and a new
    // modality has no effect on one already shown. The borderless row keeps the host's own flags.
    if (finestra != QLatin1String("senza bordo"))
        h.setWindowFlags(Qt::Window); // the window system's own title bar
    if (finestra == QLatin1String("modale"))
        h.setWindowModality(Qt::ApplicationModal);
    h.show();
    QVERIFY(h.attendiAvvio());
    // The prefix covers both card rows, the one that can be stored and the one that refuses.
    if (finestra.startsWith(QLatin1String("scheda")))
        h.frame->ModificaScheda(rossi);
    // Read before the gesture, because it is the view that the tile has to record or that a window
    // coming back has to show again.
    const qint32 vista = h.frame->Visualizza();
    QCOMPARE(vista, finestra.startsWith(QLatin1String("scheda")) ? 2 : 3);
    auto *img = h.frame->findChild<QToolButton *>(QStringLiteral("imgMinimizza"));
    QCOMPARE(img->isVisible(), immagine);
    // The main window goes down after the host has started and before the host itself, so the
    // frame finds it already minimised when its own turn comes.
    if (finestra == QLatin1String("principale ridotta"))
        ambiente.principale.showMinimized();

    if (gesto == QLatin1String("immagine"))
        QTest::mouseClick(img, Qt::LeftButton);
    else
        h.showMinimized();
    // The outcome is looked at once the posted events have run, since the answer to a minimise
    // need not be complete when the call returns.
    QCoreApplication::sendPostedEvents();

    // A window is either loaded or a tile, not both. The host is a local object and outlives the
    // unloading, so its address can still be asked about.
    QCOMPARE(RegistroFinestreCaricate::Caricata(&h), !tessera);
    QCOMPARE(tqMinimize::FormMinimizzati().size(), size_t(tessera ? 1 : 0));
    if (tessera) {
        QVERIFY(!h.isVisible());
        QCOMPARE(tqMinimize::FormMinimizzati().front().NomeForm, QStringLiteral("ProvaHost"));
        QCOMPARE(tqMinimize::FormMinimizzati().front().Visualizza, vista);
        // There is a single client, so the same record is expected from the list's current row and
        // from the open card.
        QCOMPARE(tqMinimize::FormMinimizzati().front().Record, rossi);
    } else if (finestra == QLatin1String("principale ridotta")) {
        // Bringing this window back would put it on screen while the rest of the program is
        // minimised, so it stays as it is and makes no tile.
        QVERIFY(h.isMinimized());
    } else {
        QVERIFY(!h.isMinimized());
        QVERIFY(h.isVisible());
        QCOMPARE(h.frame->Visualizza(), vista);
    }
}

void TestMinimizzate::ricercaSenzaRiduzione()
{
    // A lookup has no minimise image nor title-bar button; minimised by the
    // window system all the same it comes back, still waiting for a choice.
    CartellaFrame cartella;
    QVERIFY(cartella.valida());
    cartella.copiaPagina(QStringLiteral("mnuProvaHost.HTM"));
    AmbienteFinto ambiente;
    mDittaInLinea::ValoreSessione(QStringLiteral("SoloAttivi"), true);
    mDittaInLinea::ValoreSessione(QStringLiteral("Sezionale"), QVariant::fromValue(qint16(1)));
    const int rossi = cartella.aggiungiCliente(10, QStringLiteral("Rossi Mario"));
    auto d = desktop(12000, 8000);
    tqMinimize::RegistraAreaIcone(d.get());

    HostProva::Opzioni o;
    o.database = cartella.database();
    HostProva h(o);
    h.setWindowFlags(Qt::Window);
    QLineEdit chiave;
    bool ispezionata = false;
    // The checks sit in a function of their own because a failing QVERIFY returns from the
    // function around it. Here it leaves just this lambda, and the caller below can still close
    // the lookup.
    const auto verifica = [&] {
        QVERIFY(h.attendiAvvio());
        // Set once the window has started, so that the end of the test can tell that the checks
        // really ran.
        ispezionata = true;
        QVERIFY(!h.frame->findChild<QToolButton *>(QStringLiteral("imgMinimizza"))->isVisible());
        QVERIFY(!h.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(h.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        h.showMinimized();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!h.isMinimized());
        QVERIFY(h.isVisible());
        QVERIFY(tqMinimize::FormMinimizzati().empty());
        // Accepting the current row ends the lookup. The list holds one client, so that is the
        // record expected back.
        QTest::mouseClick(h.frame->ButtonOK(), Qt::LeftButton);
    };
    // Ricerca does not return until a choice is made, so the checks are queued before it is called
    // and run inside its wait.
    QTimer::singleShot(0, &h, [&] {
        verifica();
        // Whatever the checks found, the lookup must not stay open.
        if (h.isVisible())
            h.frame->ButtonANNULLA()->click();
    });
    const qint32 scelto = h.frame->Ricerca(1, &chiave);
    QVERIFY(ispezionata);
    QCOMPARE(scelto, rossi);
}

PROVA_MAIN(TestMinimizzate)
} // namespace tst_minimizzate

#include "tst_minimizzate.moc"
