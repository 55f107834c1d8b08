// A line grid cDataGrid on a framed window's input card that shows the
// inner button strip: Ins and Del pressed in the grid, or in one of its cell
// boxes, are the grid's alone (one row inserted or deleted, the cell left
// open). Pressed on another control of the card, as the strip's buttons
// clicked, they run the strip's Aggiungi and Elimina, which hand the key to
// the grid once.
#include "SchedaDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/ValoriSessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/GrigliaRighe.h"
#include "framework/TQInternalButton.h"
#include "framework/cDataGrid.h"
#include "framework/tqMinimize.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace tst_griglia_frame {

using SchedaDiProva::Host;

namespace {

QString vf(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

Host::Opzioni senzaFrame(Host::Opzioni o)
{
    o.crea = false;
    return o;
}

// The test window of the card life cycle with a line grid "grdInput0" of two
// input columns on its first card, under the card's fields; the grid's
// events are recorded apart from the frame's. The window makes its frame
// before binding the grid, or after it (grigliaPrima).
class FinestraRighe : public Host, public cDataGridHost
{
public:
    explicit FinestraRighe(const Host::Opzioni &o, bool grigliaPrima = false) : Host(senzaFrame(o))
    {
        grdInput0 = new GrigliaRighe(corInput0);
        grdInput0->setObjectName(QStringLiteral("grdInput0"));
        grdInput0->setGeometry(10, 180, 400, 120);
        grdInput0->Colonne(2);
        if (!grigliaPrima)
            frame = new tqExplorerBar(this, this);
        righe = std::make_unique<cDataGrid>(this);
        righe->Inizializza(grdInput0);
        if (grigliaPrima)
            frame = new tqExplorerBar(this, this);
        righe->InitColonnaInput(1, true);
        righe->InitColonnaInput(2, true);
        const QStringList testi = {QStringLiteral("Uno"), QStringLiteral("Due"), QStringLiteral("Tre")};
        grdInput0->Righe(int(testi.size()) + 1);
        for (int r = 0; r < testi.size(); ++r)
            grdInput0->TestoCella(r + 1, 1, testi.at(r));
        righe->Inizia();
    }

    // The first column of every row but the entry row.
    QStringList primaColonna() const
    {
        QStringList t;
        for (int r = 1; r < grdInput0->Righe(); ++r)
            t << grdInput0->TestoCella(r, 1);
        return t;
    }

    void CellaModifica(QString &, qint32 &nRow, qint32 &nCol, Currency &, bool &lNuovaRiga, bool &) override
    {
        eventiRighe << QStringLiteral("CellaModifica(%1,%2,%3)").arg(nRow).arg(nCol).arg(vf(lNuovaRiga));
    }
    void CellaConferma(QString &, qint32 &nRow, qint32 &nCol, Currency &, QLabel *) override
    {
        eventiRighe << QStringLiteral("CellaConferma(%1,%2)").arg(nRow).arg(nCol);
    }
    void RigaElimina(qint32 &nRow, bool &) override { eventiRighe << QStringLiteral("RigaElimina(%1)").arg(nRow); }
    void RigaEliminata(qint32 &nRow) override { eventiRighe << QStringLiteral("RigaEliminata(%1)").arg(nRow); }
    void RigaFineInput(qint32 &nRow, bool &Cancel) override
    {
        eventiRighe << QStringLiteral("RigaFineInput(%1,%2)").arg(nRow).arg(vf(Cancel));
    }
    void RigaInizioInput(qint32 nRow, qint32 &nColonnaInizio, bool lNuovaRiga) override
    {
        eventiRighe << QStringLiteral("RigaInizioInput(%1,%2,%3)").arg(nRow).arg(nColonnaInizio).arg(vf(lNuovaRiga));
    }

    GrigliaRighe *grdInput0 = nullptr;
    std::unique_ptr<cDataGrid> righe;
    QStringList eventiRighe;
};

} // namespace

class TestGrigliaFrame : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insCancDellaGriglia_data();
    void insCancDellaGriglia();
    void frameInOgniOrdine_data();
    void frameInOgniOrdine();

private:
    std::unique_ptr<CartellaFrame> m_cartella;
    std::unique_ptr<AmbienteFinto> m_ambiente;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    int m_alfa = 0;
};

void TestGrigliaFrame::init()
{
    m_cartella = std::make_unique<CartellaFrame>();
    QVERIFY(m_cartella->valida());
    m_ambiente = std::make_unique<AmbienteFinto>();
    m_messaggi = std::make_unique<MessaggiScriptati>();
    // The first card shows the strip's Aggiungi and Elimina, with no inner card.
    auto dichiarazioni = SchedaDiProva::Dichiarazioni();
    dichiarazioni.insert(QStringLiteral("PulsantiSchedaInput1"), QStringLiteral("2"));
    m_cartella->scriviPagina(QStringLiteral("mnuProvaScheda.HTM"), dichiarazioni, SchedaDiProva::Corpo());
    m_alfa = m_cartella->aggiungiCliente(10, QStringLiteral("Alfa srl"));
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    tqMinimize::AzzeraRipristino();
}

void TestGrigliaFrame::cleanup()
{
    m_messaggi.reset();
    m_ambiente.reset();
    m_cartella.reset();
}

void TestGrigliaFrame::insCancDellaGriglia_data()
{
    // "griglia", "casella" (the open cell's box), "txtCodice", or "striscia"
    // (the strip's button of the key clicked, the focus on the grid).
    QTest::addColumn<QString>("da");
    QTest::addColumn<int>("tasto");
    QTest::addColumn<QStringList>("eventi"); // of the grid, after the key
    QTest::addColumn<QStringList>("righe");  // first column after the key
    QTest::addColumn<QString>("casella");    // the open box's text after the key, "-" when none

    const QStringList tutte = {QStringLiteral("Uno"), QStringLiteral("Due"), QStringLiteral("Tre")};
    QTest::newRow("Ins sulla griglia: una sola riga nuova")
        << "griglia" << int(Qt::Key_Insert) << QStringList({"RigaInizioInput(2,1,True)", "CellaModifica(2,1,True)"})
        << QStringList({"Uno", "", "Due", "Tre"}) << "";
    QTest::newRow("Canc sulla griglia: una sola riga eliminata")
        << "griglia" << int(Qt::Key_Delete) << QStringList({"RigaElimina(2)", "RigaEliminata(2)"})
        << QStringList({"Uno", "Tre"}) << "-";
    QTest::newRow("Canc nella casella: un carattere, la cella resta aperta")
        << "casella" << int(Qt::Key_Delete) << QStringList() << tutte << "ue";
    QTest::newRow("Ins nella casella: la cella resta aperta")
        << "casella" << int(Qt::Key_Insert) << QStringList() << tutte << "Due";
    QTest::newRow("Ins su un altro controllo: l'Aggiungi della striscia")
        << "txtCodice" << int(Qt::Key_Insert) << QStringList({"RigaInizioInput(2,1,True)", "CellaModifica(2,1,True)"})
        << QStringList({"Uno", "", "Due", "Tre"}) << "";
    QTest::newRow("Canc su un altro controllo: l'Elimina della striscia")
        << "txtCodice" << int(Qt::Key_Delete) << QStringList({"RigaElimina(2)", "RigaEliminata(2)"})
        << QStringList({"Uno", "Tre"}) << "-";
    QTest::newRow("clic su Aggiungi della striscia")
        << "striscia" << int(Qt::Key_Insert) << QStringList({"RigaInizioInput(2,1,True)", "CellaModifica(2,1,True)"})
        << QStringList({"Uno", "", "Due", "Tre"}) << "";
    QTest::newRow("clic su Elimina della striscia")
        << "striscia" << int(Qt::Key_Delete) << QStringList({"RigaElimina(2)", "RigaEliminata(2)"})
        << QStringList({"Uno", "Tre"}) << "-";
}

void TestGrigliaFrame::insCancDellaGriglia()
{
    QFETCH(QString, da);
    QFETCH(int, tasto);
    QFETCH(QStringList, eventi);
    QFETCH(QStringList, righe);
    QFETCH(QString, casella);

    Host::Opzioni o;
    o.database = m_cartella->database();
    FinestraRighe w(o);
    w.show();
    QVERIFY(w.attendiAvvio());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    tqExplorerBar *f = w.frame;
    f->ModificaScheda(m_alfa);
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->SchedaInput(), quint8(0));
    TQInternalButton *strip = f->ButtonSchedaInterna();
    QVERIFY(strip && strip->isVisible());
    QVERIFY(strip->tqAggiungiVisible() && strip->tqAggiungiEnabled());
    QVERIFY(strip->tqEliminaVisible() && strip->tqEliminaEnabled());

    w.grdInput0->setFocus();
    w.grdInput0->RigaCorrente(2);
    QWidget *bersaglio = w.grdInput0;
    if (da == QLatin1String("casella")) {
        // Enter on row 2 opens its first cell; the cursor goes before its text.
        QTest::keyClick(w.grdInput0, Qt::Key_Return);
        QLineEdit *box = w.righe->objText();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->objectName(), QStringLiteral("grdInput0TextBox1"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
        QCOMPARE(box->text(), QStringLiteral("Due"));
        box->setCursorPosition(0);
        bersaglio = box;
    } else if (da == QLatin1String("txtCodice")) {
        w.txtCodice->setFocus();
        w.txtCodice->setText(QStringLiteral("10"));
        w.txtCodice->setCursorPosition(2);
        bersaglio = w.txtCodice;
    }
    QCOMPARE(QApplication::focusWidget(), bersaglio);
    w.eventiRighe.clear();

    if (da == QLatin1String("striscia"))
        QTest::mouseClick(strip->Pulsante(tasto == Qt::Key_Insert ? 0 : 2), Qt::LeftButton);
    else
        QTest::keyClick(bersaglio, Qt::Key(tasto));

    QCOMPARE(w.eventiRighe, eventi);
    QCOMPARE(w.primaColonna(), righe);
    QLineEdit *box = w.righe->objText();
    QCOMPARE(box && box->isVisible() ? box->text() : QStringLiteral("-"), casella);
    if (casella != QLatin1String("-")) {
        // The row is still typed in its first column.
        QCOMPARE(w.righe->ColonnaInputCorrente(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
    }
}

void TestGrigliaFrame::frameInOgniOrdine_data()
{
    QTest::addColumn<bool>("grigliaPrima");
    QTest::newRow("il frame prima della griglia") << false;
    QTest::newRow("la griglia prima del frame") << true;
}

void TestGrigliaFrame::frameInOgniOrdine()
{
    QFETCH(bool, grigliaPrima);
    Host::Opzioni o;
    o.database = m_cartella->database();
    FinestraRighe w(o, grigliaPrima);
    w.show();
    QVERIFY(w.attendiAvvio());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    tqExplorerBar *f = w.frame;
    f->ModificaScheda(m_alfa);
    QCOMPARE(f->Visualizza(), 2);
    // A row being typed: the frame is disabled and its Esc is the grid's.
    w.grdInput0->setFocus();
    w.grdInput0->RigaCorrente(2);
    QTest::keyClick(w.grdInput0, Qt::Key_Return);
    QLineEdit *box = w.righe->objText();
    QVERIFY(box && box->isVisible());
    QVERIFY(!f->Enabled());
    QVERIFY(f->DisabilitaTastoESC);
    // Esc in the cell ends the row's input only: the card and the window stay.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!box->isVisible());
    QVERIFY(w.isVisible());
    QCOMPARE(f->Visualizza(), 2);
    QVERIFY(f->Enabled());
    QVERIFY(!f->DisabilitaTastoESC);
    // The next Esc is the frame's again: the card is left.
    QTest::keyClick(w.grdInput0, Qt::Key_Escape);
    QCOMPARE(f->Visualizza(), 3);
    QVERIFY(w.isVisible());
    QCOMPARE(w.righe->Frame(), f);
}

PROVA_MAIN(TestGrigliaFrame)
} // namespace tst_griglia_frame

#include "tst_griglia_frame.moc"
