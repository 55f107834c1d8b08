// The frame's measures in twips: layout, list column widths, inner strip.
#include "framework/DisposizioneFrame.h"

#include "common/Errore.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_disposizione {

using namespace DisposizioneFrame;

// Passes window sizes, column definitions and button flags to the functions of DisposizioneFrame
// and compares the results with fixed numbers. All input travels in arguments, so the tests need
// no window or grid, share no state and do not depend on their order. Slots ending in _data fill
// the rows on which Qt Test runs the slot of the same name. The layout tests lean on the same few
// measures, such as the 3400 of the help strip and the 135 margin, so changing one of these in the
// layout breaks several tests at once.
class TestDisposizione : public QObject
{
    Q_OBJECT

private slots:
    void bandaTitoloEContenuto_data();
    void bandaTitoloEContenuto();
    void pulsantiESeparatore();
    void dimensionePerContenuto_data();
    void dimensionePerContenuto();
    void margineTitolo_data();
    void margineTitolo();
    void larghezzeColonne();
    void colonnaQuotata();
    void colonnaLargaQuantoLaDidascalia_data();
    void colonnaLargaQuantoLaDidascalia();
    void leggiColonna_data();
    void leggiColonna();
    void colonnaErrata_data();
    void colonnaErrata();
    void strip_data();
    void strip();
};

void TestDisposizione::bandaTitoloEContenuto_data()
{
    QTest::addColumn<bool>("titoli");
    // Row values must have exactly the column's type, hence 1090.0 and not 1090, and must follow
    // the order of the columns.
    QTest::addColumn<double>("altoContenuto");
    QTest::newRow("con titoli scheda") << true << 1090.0;
    QTest::newRow("senza titoli scheda") << false << 715.0;
}

void TestDisposizione::bandaTitoloEContenuto()
{
    QFETCH(bool, titoli);
    QFETCH(double, altoContenuto);
    Parametri p;
    p.larghezza = 12000;
    p.altezza = 8000;
    p.mostraTitoliScheda = titoli;
    p.altezzaLinea = 0;
    const auto d = Calcola(p);
    QCOMPARE(d.barTitle.height, 480.0);
    QCOMPARE(d.barTitle.left, 3400.0);
    QCOMPARE(d.etcTitolo.top, 580.0);
    QCOMPARE(d.etcTitolo.height, 375.0);
    QCOMPARE(d.etcTitolo.width, 8600.0);
    QCOMPARE(d.picHelp.width, 3400.0);
    QCOMPARE(d.picHelp.height, 8000.0);
    // The content starts one margin right of the help strip: 3400 + 135 = 3535. Its top is one
    // margin below the card title, 580 + 375 + 135 = 1090, or below the title's own top when card
    // titles are off, 580 + 135 = 715. The width loses both margins: 12000 - 3400 - 2 * 135 =
    // 8330.
    QCOMPARE(d.contenuto.left, 3535.0);
    QCOMPARE(d.contenuto.top, altoContenuto);
    QCOMPARE(d.contenuto.width, 8330.0);
    // The content ends 135 above the separator line.
    QCOMPARE(d.contenuto.bottom(), d.lineButton.top - 135);
}

void TestDisposizione::pulsantiESeparatore()
{
    Parametri p;
    p.larghezza = 12000;
    p.altezza = 8000;
    const auto d = Calcola(p);
    // Buttons are placed from the right edge: Chiudi at 12000 - 135 - 1095 = 10770, then OK a gap
    // of 105 further left, 10770 - 105 - 1095 = 9570. Their top is 8000 - 135 - 375 = 7490, and
    // the line lies another 135 above.
    QCOMPARE(d.cmdOK.left, 9570.0);
    QCOMPARE(d.cmdChiudi.left, 10770.0);
    QCOMPARE(d.cmdOK.top, 7490.0);
    QCOMPARE(d.cmdChiudi.top, 7490.0);
    QCOMPARE(d.cmdOK.width, 1095.0);
    QCOMPARE(d.cmdOK.height, 375.0);
    QCOMPARE(d.cmdGuida.left, 3535.0);
    QCOMPARE(d.cmdRicerca.left, 3535.0 + 1095 + 105);
    QCOMPARE(d.lineButton.top, 7355.0);
    QCOMPARE(d.lineButton.left, 3535.0);
    QCOMPARE(d.lineButton.right(), 11865.0);
    // The gap right of the Chiudi button.
    QCOMPARE(p.larghezza - d.cmdChiudi.right(), 135.0);
    // The attesa label sits in the middle, as wide as the card title.
    QCOMPARE(d.etcAttendere.top, 4000.0);
    QCOMPARE(d.etcAttendere.width, d.etcTitolo.width);
}

void TestDisposizione::dimensionePerContenuto_data()
{
    QTest::addColumn<bool>("titoli");
    QTest::addColumn<double>("twipPerPixel");
    // An inch has 1440 twips, so 96 dpi gives 15 twips per pixel and 144 dpi gives 10.
    QTest::newRow("96 dpi, con titoli") << true << 15.0;
    QTest::newRow("96 dpi, senza titoli") << false << 15.0;
    QTest::newRow("144 dpi") << true << 10.0;
}

void TestDisposizione::dimensionePerContenuto()
{
    // The window made for a content area has exactly that content area.
    QFETCH(bool, titoli);
    QFETCH(double, twipPerPixel);
    Parametri p;
    p.mostraTitoliScheda = titoli;
    p.twipPerPixelX = p.twipPerPixelY = twipPerPixel;
    p.altezzaLinea = 2 * twipPerPixel;
    // Calcola must undo this computation, so both calls need the same flags, scale and line
    // height; only the size is filled in between. With the margins checked above, a content 9000
    // wide wants a window of 9000 + 3400 + 2 * 135 = 12670.
    const Dimensione f = DimensionePerContenuto(p, 9000, 6000);
    p.larghezza = f.larghezza;
    p.altezza = f.altezza;
    const auto d = Calcola(p);
    QCOMPARE(d.contenuto.width, 9000.0);
    QCOMPARE(d.contenuto.height, 6000.0);
}

void TestDisposizione::margineTitolo_data()
{
    QTest::addColumn<bool>("nascoste");
    QTest::addColumn<bool>("riducibile");
    // Room kept right of the title bar, 285 + 50 = 335 for each image place. The last row keeps
    // 670 although the close image is hidden, because the minimise image does not move into the
    // free place.
    QTest::addColumn<int>("margine");
    QTest::addColumn<bool>("chiudi");
    QTest::addColumn<bool>("minimizza");
    QTest::newRow("entrambe le immagini") << false << true << 670 << true << true;
    QTest::newRow("solo chiudi") << false << false << 335 << true << false;
    QTest::newRow("nessuna immagine") << true << false << 0 << false << false;
    // A window with its own title bar still needs the frame's image to reach the tiles.
    QTest::newRow("barra del titolo propria, riducibile") << true << true << 670 << false << true;
}

void TestDisposizione::margineTitolo()
{
    QFETCH(bool, nascoste);
    QFETCH(bool, riducibile);
    QFETCH(int, margine);
    QFETCH(bool, chiudi);
    QFETCH(bool, minimizza);
    Parametri p;
    p.larghezza = 12000;
    p.altezza = 8000;
    p.immaginiNascoste = nascoste;
    p.riducibile = riducibile;
    const auto d = Calcola(p);
    QCOMPARE(d.nMargineTitolo, margine);
    // The title bar ends where the leftmost image place in use begins: with a margin of 670 that
    // is 3400 + 7930 = 11330, the left of imgMinimizza. The button bar keeps its full 8600.
    QCOMPARE(d.barTitle.width, 12000.0 - 3400 - margine);
    QCOMPARE(d.barButton.width, 8600.0);
    QCOMPARE(d.imgChiudi.visibile, chiudi);
    QCOMPARE(d.imgMinimizza.visibile, minimizza);
    // Each image keeps a gap of 50 to its right.
    QCOMPARE(d.imgChiudi.left, 12000.0 - 285 - 50);
    QCOMPARE(d.imgMinimizza.left, 12000.0 - 2 * 285 - 100);
    QCOMPARE(d.imgChiudi.top, 95.0);
}

void TestDisposizione::larghezzeColonne()
{
    // Grid 9000 twips wide at 96 dpi: the room is 9000 - 255 - 1200 = 7545.
    std::vector<DefinizioneColonna> colonne(4);
    colonne[0].larghezza = QStringLiteral("1200");
    colonne[1].larghezza = QStringLiteral("30%");
    colonne[2].larghezza = QStringLiteral("70%");
    colonne[3].larghezza = QStringLiteral("-25%");
    const auto l = LarghezzeColonne(colonne, 9000, 15, {});
    QCOMPARE(l.size(), size_t(4));
    QCOMPARE(l[0], 1200.0);
    // Shares divide what is left after the fixed columns: 30 per cent of 7545 is 2263.5. The two
    // shares already use up the whole room, so the last column makes the list wider than the grid.
    QCOMPARE(l[1], 2263.5);
    QCOMPARE(l[2], 5281.5);
    // 25 per cent of the grid less 16 pixels, not taken from the room.
    QCOMPARE(l[3], 2190.0);
    // Asked for alone, the same 30% gives 100 and not 2263.5: a share can be worked out only with
    // the whole set of columns, through LarghezzeColonne.
    QCOMPARE(LarghezzaColonna(QStringLiteral("30%"), 9000, 15, {}), 100.0);
}

void TestDisposizione::colonnaQuotata()
{
    std::vector<DefinizioneColonna> colonne(2);
    colonne[0].larghezza = QStringLiteral("\"00000\"");
    colonne[1].larghezza = QStringLiteral("100%");
    QString misurato;
    const auto l = LarghezzeColonne(colonne, 9000, 15, [&](const QString &t) {
        misurato = t;
        return 612.4;
    });
    // The text is measured with its quotes; the room shrinks by it.
    QCOMPARE(misurato, QStringLiteral("\"00000\""));
    // The measured 612.4 comes back as a whole number, and it is this 612 that leaves the room:
    // 9000 - 255 - 612 = 8133.
    QCOMPARE(l[0], 612.0);
    QCOMPARE(l[1], 9000.0 - 255 - 612);
}

void TestDisposizione::colonnaLargaQuantoLaDidascalia_data()
{
    // Grid 9000 twips wide at 96 dpi (room 9000 - 255); each caption takes
    // 80 twips a letter in its header.
    QTest::addColumn<QStringList>("larghezze");
    QTest::addColumn<QStringList>("didascalie");
    QTest::addColumn<QList<double>>("attese");
    // Provincia has 9 letters and needs 720, more than the 600 asked. The share comes first in the
    // list yet still gives way, so its width cannot be settled before the later columns are known.
    QTest::newRow("fissa più stretta della didascalia: la quota cede")
        << QStringList{"100%", "600"} << QStringList{"Comune", "Provincia"} << QList<double>{9000 - 255 - 720, 720};
    QTest::newRow("fissa già larga: invariata")
        << QStringList{"100%", "900"} << QStringList{"Comune", "Provincia"} << QList<double>{9000 - 255 - 900, 900};
    // The second column is 5 per cent of 9000 - 16 * 15 = 8760, that is 438, which does not come
    // out of the room. Only the 282 added to reach 720 does, leaving 8745 - 282 = 8463 to the
    // share.
    QTest::newRow("percentuale della griglia: la quota cede solo l'aggiunta")
        << QStringList{"100%", "-5%"} << QStringList{"Comune", "Provincia"}
        << QList<double>{9000 - 255 - (720 - 438), 720};
    // One per cent of the room of 3745 is 37.45, too little for the 14 letters that need 1120.
    // Widening a share takes nothing from the other shares: the third column keeps 3707.55 and the
    // total goes beyond the grid.
    QTest::newRow("quota troppo stretta")
        << QStringList{"5000", "1%", "99%"} << QStringList{"Codice", "Raggruppamento", "Nota"}
        << QList<double>{5000, 1120, (9000 - 255 - 5000) * 0.99};
}

void TestDisposizione::colonnaLargaQuantoLaDidascalia()
{
    QFETCH(QStringList, larghezze);
    QFETCH(QStringList, didascalie);
    QFETCH(QList<double>, attese);
    std::vector<DefinizioneColonna> colonne(size_t(larghezze.size()));
    // Both lists need the same length, as the captions are read with the index of the widths.
    for (qsizetype i = 0; i < larghezze.size(); ++i) {
        colonne[size_t(i)].larghezza = larghezze.at(i);
        colonne[size_t(i)].didascalia = didascalie.at(i);
    }
    const auto l = LarghezzeColonne(colonne, 9000, 15, {}, [](const QString &t) { return 80.0 * t.size(); });
    QCOMPARE(QList<double>(l.begin(), l.end()), attese);
}

void TestDisposizione::leggiColonna_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<int>("allineamento");
    QTest::addColumn<QString>("formato");
    // The parts are caption, field, width, alignment and format. D, S and C give Destra, Sinistra
    // and Centro, and an empty alignment counts as Sinistra. One pair of enclosing quotes, single
    // or double, is taken off the format, so two quotes alone leave it empty.
    QTest::newRow("destra con formato tra apici") << "Importo][Importo][1000][D]['#,##0.00']"
                                                  << "Importo"
                                                  << "Importo" << int(Destra) << "#,##0.00";
    QTest::newRow("allineamento vuoto e formato vuoto") << "Nome][RagioneSociale][50%][][]"
                                                        << "Nome"
                                                        << "RagioneSociale" << int(Sinistra) << "";
    QTest::newRow("formato di due caratteri") << "Data][Data][900][C]['']"
                                              << "Data"
                                              << "Data" << int(Centro) << "";
    QTest::newRow("parentesi esterne") << "[Codice][Codice][800][S][\"00\"]"
                                       << "Codice"
                                       << "Codice" << int(Sinistra) << "00";
    // The last separator still opens a fifth, empty part, so this text is accepted; without it
    // there are four parts, which colonnaErrata expects to be refused.
    QTest::newRow("senza parentesi finale") << "Codice][Codice][800][S]["
                                            << "Codice"
                                            << "Codice" << int(Sinistra) << "";
}

void TestDisposizione::leggiColonna()
{
    QFETCH(QString, testo);
    const auto c = LeggiColonna(testo);
    QTEST(c.didascalia, "didascalia");
    QTEST(c.campo, "campo");
    // Cast to int because QTEST reads the column with the type of its first argument, and the
    // column holds int.
    QTEST(int(c.allineamento), "allineamento");
    QTEST(c.formato, "formato");
}

void TestDisposizione::colonnaErrata_data()
{
    QTest::addColumn<QString>("testo");
    QTest::newRow("quattro parti") << "Codice][Codice][800][S";
    QTest::newRow("allineamento sconosciuto") << "Codice][Codice][800][X][]";
    QTest::newRow("larghezza non numerica") << "Codice][Codice][largo][S][]";
}

void TestDisposizione::colonnaErrata()
{
    QFETCH(QString, testo);
    // Passes only when an Errore is thrown; a normal return or an unrelated exception fails the
    // row.
    QVERIFY_THROWS_EXCEPTION(Errore, LeggiColonna(testo));
}

void TestDisposizione::strip_data()
{
    QTest::addColumn<bool>("aggiungi");
    QTest::addColumn<bool>("modifica");
    QTest::addColumn<bool>("elimina");
    QTest::addColumn<QList<double>>("sinistre");
    QTest::addColumn<double>("larghezza");
    // Buttons are 900 wide and start every 980, so three of them end at 1960 + 900 = 2860, with no
    // gap after the last.
    QTest::newRow("tutti") << true << true << true << QList<double>{0, 980, 1960} << 2860.0;
    // A hidden button leaves no hole: elimina moves from 1960 to 980. The -1 marks a button whose
    // position the test does not compare.
    QTest::newRow("senza modifica") << true << false << true << QList<double>{0, -1, 980} << 1880.0;
    QTest::newRow("solo modifica") << false << true << false << QList<double>{-1, 0, -1} << 900.0;
}

void TestDisposizione::strip()
{
    QFETCH(bool, aggiungi);
    QFETCH(bool, modifica);
    QFETCH(bool, elimina);
    QFETCH(QList<double>, sinistre);
    QFETCH(double, larghezza);
    const auto s = CalcolaStrip({aggiungi, modifica, elimina});
    for (int i = 0; i < 3; ++i)
        if (sinistre[i] >= 0)
            QCOMPARE(s.left[size_t(i)], sinistre[i]);
    // Must come before the next line, since reading an optional without a value is undefined; a
    // failed check leaves the function here.
    QVERIFY(s.larghezza.has_value());
    QCOMPARE(*s.larghezza, larghezza);
    // No button visible: no width (the strip keeps its own).
    QVERIFY(!CalcolaStrip({false, false, false}).larghezza.has_value());
}

PROVA_GUILESS_MAIN(TestDisposizione)
} // namespace tst_disposizione

#include "tst_disposizione.moc"
