// The line grid cDataGrid over a GrigliaRighe, driven with keys and the
// mouse: set-up, number formats, and the events a window hears, in order.
#include "framework/cDataGrid.h"

#include "support/FrameDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/Currency.h"
#include "common/Errore.h"
#include "common/Twip.h"
#include "framework/DirettiveCampo.h"
#include "framework/GrigliaRigheCalcoli.h"
#include "framework/tqExplorerBar.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_griglia {

namespace {

// The spelling used in every recorded event, so the expected lists can be plain text: a new row
// opened at row 3 is recorded as "CellaModifica(3,1,True)".
QString vf(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Reads an amount written with a decimal comma, "12,5" for twelve and a half. The result of
// daTesto is dereferenced directly, so the text passed in must be a literal that parses.
Currency importo(const char *testo)
{
    return *Currency::daTesto(QString::fromLatin1(testo));
}

// A window with a control before and after its line grid "grdInput0" of
// three columns; it hears the grid's events and records them. Key events of
// ordinary typing are left out of the record (only the keys the grid acts
// on: Enter, Esc and the arrows).
class FinestraGriglia : public QWidget, public cDataGridHost
{
public:
    // Order matters here: the frame, when asked for, and the grid with its object name, columns
    // and widths all exist before the cDataGrid is attached. The names of the border and of the
    // edit boxes derive from "grdInput0", and frameDellaFinestra expects the cDataGrid to have
    // found the frame.
    explicit FinestraGriglia(bool conFrame = false)
    {
        setObjectName(QStringLiteral("frmGrigliaProva"));
        setWindowTitle(QStringLiteral("Prova griglia"));
        resize(480, 340);
        if (conFrame)
            frame = new tqExplorerBar(this, nullptr);
        txtPrima = new QLineEdit(this);
        txtPrima->setObjectName(QStringLiteral("txtPrima"));
        txtPrima->setGeometry(20, 20, 200, 24);
        grdInput0 = new GrigliaRighe(this);
        grdInput0->setObjectName(QStringLiteral("grdInput0"));
        grdInput0->setGeometry(20, 60, 420, 200);
        txtDopo = new QLineEdit(this);
        txtDopo->setObjectName(QStringLiteral("txtDopo"));
        txtDopo->setGeometry(20, 280, 200, 24);
        // The chain txtPrima, grdInput0, txtDopo is what invioSullaRigaIngresso relies on: Enter
        // or Down past the last row lands in txtDopo, Up from row 1 in txtPrima.
        setTabOrder(txtPrima, grdInput0);
        setTabOrder(grdInput0, txtDopo);
        grdInput0->Colonne(3);
        for (int c = 1; c <= 3; ++c)
            grdInput0->LarghezzaColonna(c, 120);
        // The window passes itself as the host, so the overrides below receive the grid's events.
        // Being a member, the cDataGrid is destroyed before the QWidget base deletes the child
        // widgets, so the grid it is attached to still exists at that moment.
        griglia = std::make_unique<cDataGrid>(this);
        griglia->Inizializza(grdInput0);
    }

    // Rows "c1|c2|c3" (the entry row added last), then Inizia.
    void riempi(const QStringList &righe)
    {
        // One row more than the texts: two strings give Righe(3), with row 3 as the empty entry
        // row.
        grdInput0->Righe(int(righe.size()) + 1);
        for (int r = 0; r < righe.size(); ++r) {
            const QStringList celle = righe.at(r).split(QLatin1Char('|'));
            // A text with fewer parts leaves the remaining cells untouched ("Uno" fills column 1
            // alone), and parts after the third are ignored.
            for (int c = 0; c < celle.size() && c < 3; ++c)
                grdInput0->TestoCella(r + 1, c + 1, celle.at(c));
        }
        // Comes last so that it works on the filled rows. The tests declare their input columns
        // before calling riempi for the same reason.
        griglia->Inizia();
    }

    // Every row as "c1|c2|c3".
    QStringList righe() const
    {
        // The entry row is included, which is why the expected lists end with "||" even when a row
        // has just been completed.
        QStringList r;
        // Rows and columns are counted from 1. The three-argument form of arg fills the places in
        // a single pass, so a percent sign inside a cell's text can't be taken for a place.
        for (int i = 1; i <= grdInput0->Righe(); ++i)
            r << QStringLiteral("%1|%2|%3")
                     .arg(grdInput0->TestoCella(i, 1), grdInput0->TestoCella(i, 2), grdInput0->TestoCella(i, 3));
        return r;
    }

    // Counted and not put in eventi: it follows the typing, and its entries would blur the order
    // of the other events.
    void CellaChange(QString &, qint32 &, qint32 &) override { ++cambiamenti; }
    // The code is stored before the hook runs, so tastiPremuti keeps what was typed even when
    // suKeyPress changes it. The parameter is a reference: the hook can replace the character, or
    // set it to 0 to drop it.
    void CellaKeyPress(qint16 &KeyAscii, QLineEdit *, qint32 &, qint32 &) override
    {
        tastiPremuti << KeyAscii;
        if (suKeyPress)
            suKeyPress(KeyAscii);
    }
    // Recorded before the hook, so an Enter that suKeyDown turns into 0 still appears as
    // CellaKeyDown(13). Other codes, such as 115 for F4, reach the hook without leaving a record.
    void CellaKeyDown(qint16 &KeyCode, qint16 &, QLineEdit *, qint32 &, qint32 &) override
    {
        if (KeyCode == 13 || KeyCode == 27 || (KeyCode >= 37 && KeyCode <= 40))
            eventi << QStringLiteral("CellaKeyDown(%1)").arg(KeyCode);
        if (suKeyDown)
            suKeyDown(KeyCode);
    }
    // Called when a cell is about to be edited. The record shows the arguments as they arrive; the
    // hook may then supply cText or nValue and set lSaltaCella, which confirms the cell without
    // waiting for a key.
    void CellaModifica(QString &cText, qint32 &nRow, qint32 &nCol, Currency &nValue, bool &lNuovaRiga,
                       bool &lSaltaCella) override
    {
        eventi << QStringLiteral("CellaModifica(%1,%2,%3)").arg(nRow).arg(nCol).arg(vf(lNuovaRiga));
        if (suModifica)
            suModifica(cText, nRow, nCol, nValue, lSaltaCella);
    }
    // Setting Annulla in the hook refuses the cell: no CellaConferma follows, the box stays open
    // with its text, and the next Enter asks again.
    void CellaValidate(QString &cText, qint32 &nRow, qint32 &nCol, Currency &nValue, bool &Annulla) override
    {
        eventi << QStringLiteral("CellaValidate(%1,%2)").arg(nRow).arg(nCol);
        if (suValidate)
            suValidate(cText, nRow, nCol, nValue, Annulla);
    }
    // Adds one entry each to eventi, etichette and valori, so the last entry of all three belongs
    // to the same confirmed cell. The record is made before the hook: when suConferma redirects
    // nCol to 3, the event still names the column that was edited.
    void CellaConferma(QString &cText, qint32 &nRow, qint32 &nCol, Currency &nValue, QLabel *etcInput) override
    {
        eventi << QStringLiteral("CellaConferma(%1,%2)").arg(nRow).arg(nCol);
        etichette << (etcInput ? etcInput->text() : QStringLiteral("(nessuna)"));
        valori << nValue;
        if (suConferma)
            suConferma(cText, nRow, nCol, nValue);
    }
    // The answer comes from annullaElimina; when it is true the row stays and no RigaEliminata is
    // heard.
    void RigaElimina(qint32 &nRow, bool &Cancel) override
    {
        eventi << QStringLiteral("RigaElimina(%1)").arg(nRow);
        Cancel = annullaElimina;
    }
    void RigaEliminata(qint32 &nRow) override { eventi << QStringLiteral("RigaEliminata(%1)").arg(nRow); }
    // Cancel is recorded as received and left alone. It is True after Esc and False after a
    // completed row; nRow is 0 when Esc dropped a new row, since that row no longer exists.
    void RigaFineInput(qint32 &nRow, bool &Cancel) override
    {
        eventi << QStringLiteral("RigaFineInput(%1,%2)").arg(nRow).arg(vf(Cancel));
    }
    // nColonnaInizio is recorded before suInizio can change it. With a hook choosing column 2 the
    // record reads RigaInizioInput(1,1,False), and the choice shows in the
    // CellaModifica(1,2,False) that follows.
    void RigaInizioInput(qint32 nRow, qint32 &nColonnaInizio, bool lNuovaRiga) override
    {
        eventi << QStringLiteral("RigaInizioInput(%1,%2,%3)").arg(nRow).arg(nColonnaInizio).arg(vf(lNuovaRiga));
        if (suInizio)
            suInizio(nColonnaInizio);
    }

    // Stays null unless the constructor is asked for a frame. This and the three widgets below
    // belong to the window through Qt's parent link, so nothing here deletes them.
    tqExplorerBar *frame = nullptr;
    QLineEdit *txtPrima = nullptr;
    GrigliaRighe *grdInput0 = nullptr;
    QLineEdit *txtDopo = nullptr;
    std::unique_ptr<cDataGrid> griglia;

    // The records pile up for the life of the window; tests that care about one stretch clear
    // eventi just before it.
    QStringList eventi;
    QStringList etichette;
    QList<Currency> valori;
    QList<qint16> tastiPremuti;
    int cambiamenti = 0;
    bool annullaElimina = false;
    // These hooks are empty until a test assigns them, hence the check before each call in the
    // overrides. They take references so that a test can answer the grid as a real window would.
    std::function<void(qint32 &)> suInizio;
    std::function<void(qint16 &)> suKeyPress;
    std::function<void(qint16 &)> suKeyDown;
    std::function<void(QString &, qint32 &, qint32 &, Currency &, bool &)> suModifica;
    std::function<void(QString &, qint32 &, qint32 &, Currency &, bool &)> suValidate;
    std::function<void(QString &, qint32 &, qint32 &, Currency &)> suConferma;
};

// Sends a script to the control that has the focus: "{ENTER}", "{ESC}",
// "{DEL}", "{INS}", "{UP}", "{DOWN}", "{SPACE}", "{COMMA}", or text to type.
void esegui(const QStringList &script)
{
    // The focus is looked up again at each step because the keys themselves move it: a letter on
    // the grid opens a box, and the next step has to go to that box. Characters inside one step
    // all go to the same widget.
    for (const QString &passo : script) {
        QWidget *fuoco = QApplication::focusWidget();
        // A failure here leaves this function, not the calling test, which goes on with its own
        // comparisons after the failure is recorded.
        QVERIFY2(fuoco, qPrintable(QStringLiteral("nessun controllo ha il fuoco prima di ") + passo));
        static const QMap<QString, Qt::Key> tasti = {
            {QStringLiteral("{ENTER}"), Qt::Key_Return}, {QStringLiteral("{ESC}"), Qt::Key_Escape},
            {QStringLiteral("{DEL}"), Qt::Key_Delete},   {QStringLiteral("{INS}"), Qt::Key_Insert},
            {QStringLiteral("{UP}"), Qt::Key_Up},        {QStringLiteral("{DOWN}"), Qt::Key_Down},
        };
        // A name found neither in the map nor in the two branches below would be typed letter by
        // letter, braces included, so a new key name has to be added here first.
        if (tasti.contains(passo))
            QTest::keyClick(fuoco, tasti.value(passo));
        else if (passo == QLatin1String("{SPACE}"))
            QTest::keyClick(fuoco, Qt::Key_Space, Qt::NoModifier);
        else if (passo == QLatin1String("{COMMA}"))
            QTest::keyClick(fuoco, ',');
        else
            QTest::keyClicks(fuoco, passo);
    }
}

// The text of the open edit box, "-" when none is shown.
QString casellaAperta(const cDataGrid &g)
{
    // "-" tells a closed box from an open empty one, which gives an empty string; the flow tables
    // depend on that difference. isVisible is false while the window itself is not shown, so
    // mostra has to run first.
    return g.objText() && g.objText()->isVisible() ? g.objText()->text() : QStringLiteral("-");
}

void mostra(QWidget &w)
{
    // Key steps go to the widget that has the focus, and a widget gets the focus only in an active
    // window. The wait keeps the first key from being sent before the window system has activated
    // it.
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once for each row and reads its values with
// QFETCH.
class TestGriglia : public QObject
{
    Q_OBJECT

private slots:
    void impostazione();
    void visualizza();
    void decimaliColonna();
    void zeriNascosti();
    void cellaSaltataConImporto();
    void disabilitaInserimento();
    void flussi_data();
    void flussi();
    void tastiNellaCasella();
    void invioSullaRigaIngresso_data();
    void invioSullaRigaIngresso();
    void grigliaVuotaPrendeIlFuoco_data();
    void grigliaVuotaPrendeIlFuoco();
    void clicSuAltraRiga();
    void casellaSullaRigaScorsa();
    void tastiTenutiPremuti();
    void frameDellaFinestra();
    void direttiveNelleCelle_data();
    void direttiveNelleCelle();
    void elencoDellaCella_data();
    void elencoDellaCella();
};

void TestGriglia::impostazione()
{
    FinestraGriglia f;
    // A second grid on the same window.
    auto *grdInput1 = new GrigliaRighe(&f);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    grdInput1->setGeometry(20, 300, 200, 30);
    grdInput1->Colonne(2);
    // Built without a host, so its events go nowhere; only its set-up is examined. It is declared
    // after the window and so is destroyed before the grid it is attached to.
    cDataGrid seconda;
    seconda.Inizializza(grdInput1);

    QVERIFY(f.griglia->Etichetta());
    QCOMPARE(f.griglia->Etichetta()->objectName(), QStringLiteral("cDataGridLabel"));
    // Both grids of a window share one hidden label: the second Inizializza finds the one already
    // there instead of adding another, which the count of 1 on the next line confirms.
    QCOMPARE(seconda.Etichetta(), f.griglia->Etichetta());
    QCOMPARE(f.findChildren<QLabel *>(QStringLiteral("cDataGridLabel")).size(), 1);
    QVERIFY(f.griglia->Etichetta()->isHidden());
    QVERIFY(!f.griglia->Frame());

    // Each grid its own border, a pixel around it at 96 dpi.
    QVERIFY(f.griglia->Cornice());
    QCOMPARE(f.griglia->Cornice()->objectName(), QStringLiteral("grdInput0Shape"));
    QCOMPARE(seconda.Cornice()->objectName(), QStringLiteral("grdInput1Shape"));
    // The grid's horizontal twips per pixel serve for both directions in the expected rectangle,
    // so the test assumes equal scaling across and down.
    const double t = Twip::PerPixelX(f.grdInput0);
    QCOMPARE(f.griglia->Cornice()->geometry(), GrigliaRigheCalcoli::CornicePixel(f.grdInput0->geometry(), t, t));
    QCOMPARE(f.grdInput0->frameShape(), QFrame::NoFrame);
    QVERIFY(f.grdInput0->SelezioneRigaIntera());

    // An edit box per input column, named after grid and column.
    cDato *d1 = f.griglia->InitColonnaInput(1, true);
    // The third argument is the alignment, 2 for right and 1 for centre, as the two alignment
    // checks further down show.
    cDato *d3 = f.griglia->InitColonnaInput(3, true, 2);
    cDato *s2 = seconda.InitColonnaInput(2, true, 1);
    QVERIFY(d1 && d3 && s2);
    auto *box1 = f.findChild<QLineEdit *>(QStringLiteral("grdInput0TextBox1"));
    auto *box3 = f.findChild<QLineEdit *>(QStringLiteral("grdInput0TextBox3"));
    auto *boxS = f.findChild<QLineEdit *>(QStringLiteral("grdInput1TextBox2"));
    QVERIFY(box1 && box3 && boxS);
    QCOMPARE(d1->ControlloAssociato(), box1);
    QCOMPARE(d3->ControlloAssociato(), box3);
    QCOMPARE(d3->OpzioneColonnaGriglia(), 0);
    QVERIFY(box1->isHidden());
    QVERIFY(box3->alignment() & Qt::AlignRight);
    QVERIFY(boxS->alignment() & Qt::AlignHCenter);
    QCOMPARE(box1->palette().color(QPalette::Base), QColor(192, 192, 192));
    // The first input column is the lowest one declared, not the first of the grid: the second
    // grid, with column 2 alone open, answers 2.
    QCOMPARE(f.griglia->PrimaColonnaInput(), 1);
    QCOMPARE(f.griglia->ColonnaInputCorrente(), 1);
    QCOMPARE(seconda.PrimaColonnaInput(), 2);
    QCOMPARE(&f.griglia->ColonnaInput(3), d3);

    // A column declared twice for input: the box exists already.
    try {
        // Must throw: otherwise QFAIL ends the test. The error has to name the box already there,
        // so that whoever wrote the window can tell which column was declared twice.
        f.griglia->InitColonnaInput(1, true);
        QFAIL("una seconda casella per la colonna 1");
    } catch (const Errore &e) {
        QVERIFY(e.Descrizione().contains(QStringLiteral("grdInput0TextBox1")));
    }
    // A column outside the grid.
    QVERIFY_THROWS_EXCEPTION(Errore, f.griglia->InitColonnaInput(4, true));
    // Columns run from 1 to 3 here, so 4 and 0 are the values just beyond each end. Both are
    // refused with an Errore.
    QVERIFY_THROWS_EXCEPTION(Errore, f.griglia->ColonnaInput(0));

    // A managed number column not open for input.
    QCOMPARE(f.griglia->InitColonnaInput(2, false, 0, true), nullptr);
    // The fourth argument makes the grid manage the column's decimals without opening it for
    // input. Decimali then starts at 0, while a column that isn't managed, like column 1, answers
    // 255.
    QVERIFY(!f.griglia->IsInputColonna(2));
    QCOMPARE(f.griglia->Decimali(2), quint8(0));
    QCOMPARE(f.griglia->Decimali(1), quint8(255));
    // Columns 1 and 3; the managed column 2 doesn't count because it has no input.
    QCOMPARE(f.griglia->ContaColonneInput(), 2);
    // Closing the first input column moves the first input column on.
    f.griglia->InitColonnaInput(1, false);
    QCOMPARE(f.griglia->PrimaColonnaInput(), 3);
    // Only the flag of the column changes. PrimaColonnaInput stays at 3 until something searches
    // again, as Visualizza(true) does in the next test.
    f.griglia->InputColonna(1, true);
    QVERIFY(f.griglia->IsInputColonna(1));
    QCOMPARE(f.griglia->PrimaColonnaInput(), 3); // InputColonna searches nothing
}

void TestGriglia::visualizza()
{
    FinestraGriglia f;
    f.griglia->InitColonnaInput(2, true);
    f.griglia->InitColonnaInput(3, true);
    mostra(f);
    // Hiding takes the border along with the grid but leaves the columns' input flags alone, so
    // showing it again needs no new set-up.
    f.griglia->Visualizza(false);
    QVERIFY(f.grdInput0->isHidden());
    QVERIFY(f.griglia->Cornice()->isHidden());
    QVERIFY(f.griglia->IsInputColonna(2) && f.griglia->IsInputColonna(3));
    // Column 1 is opened while the grid is hidden. Visualizza(true) then searches the input
    // columns afresh, and both the first and the current column move from 2 to 1.
    f.griglia->InputColonna(1, true);
    f.griglia->Visualizza(true);
    QVERIFY(f.grdInput0->isVisible());
    QVERIFY(f.griglia->Cornice()->isVisible());
    QCOMPARE(f.griglia->PrimaColonnaInput(), 1);
    QCOMPARE(f.griglia->ColonnaInputCorrente(), 1);
    // The border follows the grid when the window moves it.
    f.grdInput0->setGeometry(30, 70, 300, 150);
    const double t = Twip::PerPixelX(f.grdInput0);
    QCOMPARE(f.griglia->Cornice()->geometry(), GrigliaRigheCalcoli::CornicePixel(f.grdInput0->geometry(), t, t));
}

void TestGriglia::decimaliColonna()
{
    // The number of decimals belongs to the whole column. Inizia sets it to the largest number
    // found in the data rows, a confirmed cell can only raise it, and lowering it takes another
    // Inizia.
    FinestraGriglia f;
    f.griglia->InitColonnaInput(1, true);
    cDato *importi = f.griglia->InitColonnaInput(3, true, 2, true);
    importi->TipoInput(cDato::InputDecimale);
    importi->Etichetta(QStringLiteral("Importo"));

    // Inizia with only the entry row: nothing changes, the current row stays.
    f.grdInput0->Righe(1);
    // A text that is no amount in the entry row: had Inizia formatted that row, the word would
    // have changed. Current row 0 stands for no row selected, and it too has to survive.
    f.grdInput0->TestoCella(1, 3, QStringLiteral("intatta"));
    f.grdInput0->RigaCorrente(0);
    f.griglia->Inizia();
    QCOMPARE(f.grdInput0->TestoCella(1, 3), QStringLiteral("intatta"));
    QCOMPARE(f.grdInput0->RigaCorrente(), 0);

    // Values 12.5, 3 and 0.125: three decimals for the whole column.
    f.grdInput0->Righe(4);
    f.grdInput0->TestoCella(1, 3, QString());
    const char *valori[] = {"12,5", "3", "0,125"};
    // The amounts need one, none and three decimals, so the column takes three and the cells read
    // 12,500, 3,000 and 0,125. The entry row 4 stays empty and becomes current.
    for (int r = 1; r <= 3; ++r)
        f.grdInput0->ValoreCella(r, 3, importo(valori[r - 1]));
    f.griglia->Inizia();
    QCOMPARE(f.griglia->Decimali(3), quint8(3));
    QCOMPARE(f.righe(), QStringList({"||12,500", "||3,000", "||0,125", "||"}));
    QCOMPARE(f.grdInput0->RigaCorrente(), 4);

    // A value with four decimals confirmed in row 2 widens every row.
    mostra(f);
    f.grdInput0->RigaCorrente(2);
    f.grdInput0->setFocus();
    // The first Enter opens row 2 at column 1, the second confirms that empty cell and moves to
    // column 3, since column 2 isn't open for input.
    esegui({QStringLiteral("{ENTER}"), QStringLiteral("{ENTER}")});
    QCOMPARE(casellaAperta(*f.griglia), QStringLiteral("3")); // the plain value, all selected
    // The old value is selected, so typing replaces it: the box holds 1,2345 and not 31,2345.
    esegui({QStringLiteral("1,2345"), QStringLiteral("{ENTER}")});
    QCOMPARE(f.griglia->Decimali(3), quint8(4));
    QCOMPARE(f.righe(), QStringList({"||12,5000", "||1,2345", "||0,1250", "||"}));
    // The stored amount is compared apart from the text, so padding the cells with zeros can't
    // hide a rounded value.
    QCOMPARE(f.grdInput0->ValoreCella(2, 3), importo("1,2345"));
    QCOMPARE(f.valori.constLast(), importo("1,2345"));
    QVERIFY(f.grdInput0->FormatoTestoCella(2, 3) & 2); // right-aligned as declared
    // Fewer decimals confirmed: the column keeps four.
    f.grdInput0->RigaCorrente(1);
    f.grdInput0->setFocus();
    // The amount 7 needs no decimals, yet the cell is written as 7,0000 to line up with the rest
    // of the column.
    esegui({QStringLiteral("{ENTER}"), QStringLiteral("{ENTER}"), QStringLiteral("7"), QStringLiteral("{ENTER}")});
    QCOMPARE(f.righe().at(0), QStringLiteral("||7,0000"));
    QCOMPARE(f.griglia->Decimali(3), quint8(4));
    // Inizia after the row with four decimals was removed shrinks them.
    f.grdInput0->RimuoviRiga(2);
    f.griglia->Inizia();
    QCOMPARE(f.griglia->Decimali(3), quint8(3));
    QCOMPARE(f.righe(), QStringList({"||7,000", "||0,125", "||"}));
}

void TestGriglia::zeriNascosti()
{
    FinestraGriglia f;
    // Set before Inizia, which writes the column's texts and has to know by then that zeros are
    // left blank.
    f.griglia->NascondiZeri = true;
    cDato *importi = f.griglia->InitColonnaInput(3, true, 2, true);
    importi->TipoInput(cDato::InputDecimale);
    f.grdInput0->Righe(3);
    // Row 2 is given no amount. The column gets one decimal from 2,5, and row 2 shows an empty
    // text where 0,0 would otherwise stand.
    f.grdInput0->ValoreCella(1, 3, importo("2,5"));
    f.griglia->Inizia();
    QCOMPARE(f.righe(), QStringList({"||2,5", "||", "||"}));
    // The edited cell shows its 0; a rewritten column hides the other zeros.
    mostra(f);
    f.grdInput0->RigaCorrente(2);
    f.grdInput0->setFocus();
    // A single Enter opens the amount, as column 3 is the first input column. The typed 0 is shown
    // with the column's one decimal, as 0,0.
    esegui({QStringLiteral("{ENTER}"), QStringLiteral("0"), QStringLiteral("{ENTER}")});
    QCOMPARE(f.righe(), QStringList({"||2,5", "||0,0", "||"}));
    f.grdInput0->RigaCorrente(1);
    f.grdInput0->setFocus();
    // 2,55 needs two decimals where the column had one, so the whole column is written again. That
    // is when the 0,0 in row 2 becomes blank.
    esegui({QStringLiteral("{ENTER}"), QStringLiteral("2,55"), QStringLiteral("{ENTER}")});
    QCOMPARE(f.righe(), QStringList({"||2,55", "||", "||"}));
}

void TestGriglia::cellaSaltataConImporto()
{
    // The host fills the quantity of a new row itself and skips its cell:
    // the amount keeps every decimal and the column's decimals grow with it.
    FinestraGriglia f;
    f.griglia->InitColonnaInput(1, true);
    cDato *quantita = f.griglia->InitColonnaInput(2, true, 2, true);
    quantita->TipoInput(cDato::InputDecimale);
    // The descriptor asks for two decimals, but the host's 0,125 has three and must come through
    // whole: the limit of the field is not applied to a skipped cell.
    quantita->Decimali(2);
    f.griglia->InitColonnaInput(3, true);
    f.grdInput0->Righe(2);
    f.grdInput0->ValoreCella(1, 2, importo("4"));
    f.griglia->Inizia();
    // Only column 2 is skipped. The amount is handed over in nValue and cText is left alone, so
    // this also shows that the grid takes a number column's value from nValue.
    f.suModifica = [](QString &, qint32 &, qint32 &nCol, Currency &nValue, bool &lSaltaCella) {
        if (nCol == 2) {
            nValue = importo("0,125");
            lSaltaCella = true;
        }
    };
    mostra(f);
    f.grdInput0->setFocus();
    // The letter opens the new row and Enter confirms column 1. The second CellaKeyDown(13) in the
    // expected list has no key behind it: a skipped cell goes through the same steps as one
    // confirmed with Enter.
    esegui({QStringLiteral("a"), QStringLiteral("{ENTER}")});
    QCOMPARE(f.eventi,
             QStringList({"RigaInizioInput(2,1,True)", "CellaModifica(2,1,True)", "CellaKeyDown(13)",
                          "CellaValidate(2,1)", "CellaConferma(2,1)", "CellaModifica(2,2,True)", "CellaKeyDown(13)",
                          "CellaValidate(2,2)", "CellaConferma(2,2)", "CellaModifica(2,3,True)"}));
    QCOMPARE(f.valori.constLast(), importo("0,125"));
    QCOMPARE(f.grdInput0->ValoreCella(2, 2), importo("0,125"));
    // Row 1 was written as 4 and now reads 4,000, because the skipped cell raised the column to
    // three decimals.
    QCOMPARE(f.righe(), QStringList({"|4,000|", "a|0,125|", "||"}));
    // The editing has gone on to column 3; the box of the skipped column is hidden and the grid
    // takes no input while the row is open.
    QCOMPARE(f.griglia->objText()->objectName(), QStringLiteral("grdInput0TextBox3"));
    QVERIFY(f.findChild<QLineEdit *>(QStringLiteral("grdInput0TextBox2"))->isHidden());
    QVERIFY(!f.grdInput0->Abilitata());
}

void TestGriglia::disabilitaInserimento()
{
    FinestraGriglia f;
    f.griglia->InitColonnaInput(1, true);
    f.riempi({QStringLiteral("Uno")});
    f.griglia->DisabilitaInserimento(true);
    QVERIFY(!f.grdInput0->Modificabile());
    mostra(f);
    f.grdInput0->RigaCorrente(1);
    f.grdInput0->setFocus();
    // With input disabled a letter, Ins and Del on a data row do nothing at all: no event is sent,
    // no box opens and the rows stay as they were.
    esegui({QStringLiteral("a"), QStringLiteral("{INS}"), QStringLiteral("{DEL}")});
    QCOMPARE(f.eventi, QStringList());
    QCOMPARE(casellaAperta(*f.griglia), QStringLiteral("-"));
    QCOMPARE(f.righe(), QStringList({"Uno||", "||"}));
    f.griglia->DisabilitaInserimento(false);
    QVERIFY(f.grdInput0->Modificabile());
    // Row 1 is still current, so the letter opens that existing row and replaces its text: the box
    // holds "b", not "Unob".
    esegui({QStringLiteral("b")});
    QCOMPARE(f.eventi, QStringList({"RigaInizioInput(1,1,False)", "CellaModifica(1,1,False)"}));
    QCOMPARE(casellaAperta(*f.griglia), QStringLiteral("b"));
}

void TestGriglia::flussi_data()
{
    // One digit for each column, 1 when it is open for input: "110" opens columns 1 and 2, "011"
    // columns 2 and 3.
    QTest::addColumn<QString>("colonne"); // input columns 1 to 3
    QTest::addColumn<int>("riga");        // the current row before the keys
    // Answers separated by semicolons, each a key with an optional value, such as "rifiuta=3,2"
    // for row 3, column 2. The test flussi turns them into hooks, so a new key needs a branch
    // there.
    QTest::addColumn<QString>("opzioni"); // the host's answers
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("eventi");
    QTest::addColumn<QStringList>("righe"); // afterwards
    QTest::addColumn<int>("corrente");      // the grid's current row afterwards
    QTest::addColumn<QString>("casella");   // the open box's text, "-" for none

    // Two data rows and the entry row 3.
    QTest::newRow("nuova riga con due Invio")
        << "110" << 3 << "" << QStringList({"a", "{ENTER}", "b", "{ENTER}"})
        << QStringList({"RigaInizioInput(3,1,True)", "CellaModifica(3,1,True)", "CellaKeyDown(13)",
                        "CellaValidate(3,1)", "CellaConferma(3,1)", "CellaModifica(3,2,True)", "CellaKeyDown(13)",
                        "CellaValidate(3,2)", "CellaConferma(3,2)", "RigaFineInput(3,False)"})
        << QStringList({"Uno||", "Due||", "a|b|", "||"}) << 4 << "-";
    // The first cell was confirmed and its "a" is already in the grid. The refused "b" stays in
    // the box only, and the second Enter validates it once more.
    QTest::newRow("CellaValidate rifiuta la seconda cella")
        << "110" << 3 << "rifiuta=3,2" << QStringList({"a", "{ENTER}", "b", "{ENTER}", "{ENTER}"})
        << QStringList({"RigaInizioInput(3,1,True)", "CellaModifica(3,1,True)", "CellaKeyDown(13)",
                        "CellaValidate(3,1)", "CellaConferma(3,1)", "CellaModifica(3,2,True)", "CellaKeyDown(13)",
                        "CellaValidate(3,2)", "CellaKeyDown(13)", "CellaValidate(3,2)"})
        << QStringList({"Uno||", "Due||", "a||", "||"}) << 3 << "b";
    // Esc takes the whole new row away, including the cell already confirmed, and the end of input
    // is reported for row 0.
    QTest::newRow("Esc su una riga nuova")
        << "110" << 3 << "" << QStringList({"a", "{ENTER}", "{ESC}"})
        << QStringList({"RigaInizioInput(3,1,True)", "CellaModifica(3,1,True)", "CellaKeyDown(13)",
                        "CellaValidate(3,1)", "CellaConferma(3,1)", "CellaModifica(3,2,True)", "CellaKeyDown(27)",
                        "RigaFineInput(0,True)"})
        << QStringList({"Uno||", "Due||", "||"}) << 3 << "-";
    // On an existing row Esc drops just the text in the open box. "Nuovo" was confirmed before and
    // stays in the cell, so Esc is no undo for the row.
    QTest::newRow("Esc su una riga esistente")
        << "110" << 1 << "" << QStringList({"{ENTER}", "Nuovo", "{ENTER}", "x", "{ESC}"})
        << QStringList({"RigaInizioInput(1,1,False)", "CellaModifica(1,1,False)", "CellaKeyDown(13)",
                        "CellaValidate(1,1)", "CellaConferma(1,1)", "CellaModifica(1,2,False)", "CellaKeyDown(27)",
                        "RigaFineInput(1,True)"})
        << QStringList({"Nuovo||", "Due||", "||"}) << 1 << "-";
    // The rows below move up while the current row number stays 1, so the selection ends on "Due".
    QTest::newRow("Canc su una riga") << "110" << 1 << "" << QStringList({"{DEL}"})
                                      << QStringList({"RigaElimina(1)", "RigaEliminata(1)"})
                                      << QStringList({"Due||", "||"}) << 1 << "-";
    QTest::newRow("Canc annullato") << "110" << 1 << "annullaElimina" << QStringList({"{DEL}"})
                                    << QStringList({"RigaElimina(1)"}) << QStringList({"Uno||", "Due||", "||"}) << 1
                                    << "-";
    // The entry row can't be deleted, and the host isn't even asked.
    QTest::newRow("Canc sulla riga d'ingresso") << "110" << 3 << "" << QStringList({"{DEL}"}) << QStringList()
                                                << QStringList({"Uno||", "Due||", "||"}) << 3 << "-";
    // The new row takes number 2 and "Due" moves to 3. The box is open and empty, which the table
    // writes as "" and not as "-".
    QTest::newRow("Ins prima della riga corrente")
        << "110" << 2 << "" << QStringList({"{INS}"})
        << QStringList({"RigaInizioInput(2,1,True)", "CellaModifica(2,1,True)"})
        << QStringList({"Uno||", "||", "Due||", "||"}) << 2 << "";
    // The second Enter confirms column 2 empty. The row is then complete and the current row is 2,
    // the one after the inserted row, not the entry row.
    QTest::newRow("Ins poi una riga completata")
        << "110" << 1 << "" << QStringList({"{INS}", "z", "{ENTER}", "{ENTER}"})
        << QStringList({"RigaInizioInput(1,1,True)", "CellaModifica(1,1,True)", "CellaKeyDown(13)",
                        "CellaValidate(1,1)", "CellaConferma(1,1)", "CellaModifica(1,2,True)", "CellaKeyDown(13)",
                        "CellaValidate(1,2)", "CellaConferma(1,2)", "RigaFineInput(1,False)"})
        << QStringList({"z||", "Uno||", "Due||", "||"}) << 2 << "-";
    // With one input column the arrows have nowhere to go: the host hears the keys, but nothing is
    // validated and the box keeps its "a" until Enter.
    QTest::newRow("una sola colonna di input: Invio completa la riga")
        << "100" << 3 << "" << QStringList({"a", "{DOWN}", "{UP}", "{ENTER}"})
        << QStringList({"RigaInizioInput(3,1,True)", "CellaModifica(3,1,True)", "CellaKeyDown(40)", "CellaKeyDown(38)",
                        "CellaKeyDown(13)", "CellaValidate(3,1)", "CellaConferma(3,1)", "RigaFineInput(3,False)"})
        << QStringList({"Uno||", "Due||", "a||", "||"}) << 4 << "-";
    // Unlike a letter, which opens the row and lands in the box, the space opens it and is lost.
    // The fourth row is the fresh entry row, added as soon as the old one is opened for typing.
    QTest::newRow("spazio sulla riga d'ingresso: riga nuova, carattere perso")
        << "110" << 3 << "" << QStringList({"{SPACE}"})
        << QStringList({"RigaInizioInput(3,1,True)", "CellaModifica(3,1,True)"})
        << QStringList({"Uno||", "Due||", "||", "||"}) << 3 << "";
    QTest::newRow("virgola sulla riga d'ingresso: riga nuova, carattere perso")
        << "110" << 3 << "" << QStringList({"{COMMA}"})
        << QStringList({"RigaInizioInput(3,1,True)", "CellaModifica(3,1,True)"})
        << QStringList({"Uno||", "Due||", "||", "||"}) << 3 << "";
    // Down confirms the cell just as Enter does before it moves, but from the last input column it
    // wraps round to the first. No RigaFineInput is sent, so the row stays open.
    QTest::newRow("Giù sull'ultima colonna torna alla prima della stessa riga")
        << "110" << 1 << "" << QStringList({"{ENTER}", "{ENTER}", "{DOWN}"})
        << QStringList({"RigaInizioInput(1,1,False)", "CellaModifica(1,1,False)", "CellaKeyDown(13)",
                        "CellaValidate(1,1)", "CellaConferma(1,1)", "CellaModifica(1,2,False)", "CellaKeyDown(40)",
                        "CellaValidate(1,2)", "CellaConferma(1,2)", "CellaModifica(1,1,False)"})
        << QStringList({"Uno||", "Due||", "||"}) << 1 << "Uno";
    // Columns 2 and 3 are the input columns, so the row starts at 2 and Up goes round to 3, after
    // validating and confirming column 2.
    QTest::newRow("Su dalla prima colonna va all'ultima")
        << "011" << 2 << "" << QStringList({"{ENTER}", "{UP}"})
        << QStringList({"RigaInizioInput(2,2,False)", "CellaModifica(2,2,False)", "CellaKeyDown(38)",
                        "CellaValidate(2,2)", "CellaConferma(2,2)", "CellaModifica(2,3,False)"})
        << QStringList({"Uno||", "Due||", "||"}) << 2 << "";
    // The script's one Enter opens the row. All the events after the first CellaModifica come from
    // the skip, which confirms the host's text and opens column 2.
    QTest::newRow("lSaltaCella: il valore dell'host e la cella seguente")
        << "110" << 1 << "salta=1,1" << QStringList({"{ENTER}"})
        << QStringList({"RigaInizioInput(1,1,False)", "CellaModifica(1,1,False)", "CellaKeyDown(13)",
                        "CellaValidate(1,1)", "CellaConferma(1,1)", "CellaModifica(1,2,False)"})
        << QStringList({"Saltata||", "Due||", "||"}) << 1 << "";
    // The first Enter opens the row, the second confirms column 1. Skipping column 2 then ends the
    // row as an Enter in the last cell would, and the current row becomes 2.
    QTest::newRow("lSaltaCella sull'ultima colonna completa la riga")
        << "110" << 1 << "salta=1,2" << QStringList({"{ENTER}", "{ENTER}"})
        << QStringList({"RigaInizioInput(1,1,False)", "CellaModifica(1,1,False)", "CellaKeyDown(13)",
                        "CellaValidate(1,1)", "CellaConferma(1,1)", "CellaModifica(1,2,False)", "CellaKeyDown(13)",
                        "CellaValidate(1,2)", "CellaConferma(1,2)", "RigaFineInput(1,False)"})
        << QStringList({"Uno|Saltata|", "Due||", "||"}) << 2 << "-";
    // The text goes where CellaConferma points, so column 1 stays empty and column 3 gets "a". The
    // next cell is still counted from the edited column: from 1 on to 2.
    QTest::newRow("CellaConferma scrive in un'altra colonna")
        << "110" << 3 << "colonna=3" << QStringList({"a", "{ENTER}"})
        << QStringList({"RigaInizioInput(3,1,True)", "CellaModifica(3,1,True)", "CellaKeyDown(13)",
                        "CellaValidate(3,1)", "CellaConferma(3,1)", "CellaModifica(3,2,True)"})
        << QStringList({"Uno||", "Due||", "||a", "||"}) << 3 << "";
    // Column 2 is the last input column, so a single Enter after the "x" completes the row without
    // column 1 being visited.
    QTest::newRow("l'host sceglie la colonna d'inizio della riga")
        << "110" << 1 << "inizio=2" << QStringList({"{ENTER}", "x", "{ENTER}"})
        << QStringList({"RigaInizioInput(1,1,False)", "CellaModifica(1,2,False)", "CellaKeyDown(13)",
                        "CellaValidate(1,2)", "CellaConferma(1,2)", "RigaFineInput(1,False)"})
        << QStringList({"Uno|x|", "Due||", "||"}) << 2 << "-";
    // The host hears the Enter, but with the code set to 0 the grid doesn't act on it. The typing
    // goes on in the same box, "a" then "b", and nothing is written into the cell.
    QTest::newRow("KeyCode azzerato: Invio resta alla casella")
        << "110" << 3 << "azzeraInvio" << QStringList({"a", "{ENTER}", "b"})
        << QStringList({"RigaInizioInput(3,1,True)", "CellaModifica(3,1,True)", "CellaKeyDown(13)"})
        << QStringList({"Uno||", "Due||", "||", "||"}) << 3 << "ab";
}

void TestGriglia::flussi()
{
    QFETCH(QString, colonne);
    QFETCH(int, riga);
    QFETCH(QString, opzioni);
    QFETCH(QStringList, script);
    QFETCH(QStringList, eventi);
    QFETCH(QStringList, righe);
    QFETCH(int, corrente);
    QFETCH(QString, casella);

    FinestraGriglia f;
    // The input columns are declared before riempi, whose closing Inizia needs to find them in
    // place.
    for (int c = 1; c <= 3; ++c)
        if (colonne.at(c - 1) == QLatin1Char('1'))
            f.griglia->InitColonnaInput(c, true);
    f.riempi({QStringLiteral("Uno"), QStringLiteral("Due")});

    const QStringList risposte = opzioni.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &r : risposte) {
        // "rifiuta=3,2" gives the key "rifiuta" and the cell {"3","2"}. A key without a value,
        // like annullaElimina, gives a list with one empty text that its branch doesn't read.
        const QString chiave = r.section(QLatin1Char('='), 0, 0);
        const QStringList cella = r.section(QLatin1Char('='), 1).split(QLatin1Char(','));
        if (chiave == QLatin1String("rifiuta")) {
            // The cell is captured by value: the hook runs long after this turn of the loop, when
            // the local list is gone. Annulla becomes true for that one cell and false for the
            // others.
            f.suValidate = [cella](QString &, qint32 &nRow, qint32 &nCol, Currency &, bool &Annulla) {
                Annulla = nRow == cella.at(0).toInt() && nCol == cella.at(1).toInt();
            };
        } else if (chiave == QLatin1String("annullaElimina")) {
            f.annullaElimina = true;
        } else if (chiave == QLatin1String("salta")) {
            f.suModifica = [cella](QString &cText, qint32 &nRow, qint32 &nCol, Currency &, bool &lSaltaCella) {
                if (nRow == cella.at(0).toInt() && nCol == cella.at(1).toInt()) {
                    cText = QStringLiteral("Saltata");
                    lSaltaCella = true;
                }
            };
        } else if (chiave == QLatin1String("colonna")) {
            f.suConferma = [cella](QString &, qint32 &, qint32 &nCol, Currency &) { nCol = cella.at(0).toInt(); };
        } else if (chiave == QLatin1String("inizio")) {
            f.suInizio = [cella](qint32 &nColonnaInizio) { nColonnaInizio = cella.at(0).toInt(); };
        } else if (chiave == QLatin1String("azzeraInvio")) {
            f.suKeyDown = [](qint16 &KeyCode) {
                if (KeyCode == 13)
                    KeyCode = 0;
            };
        }
    }

    MessaggiScriptati messaggi;
    mostra(f);
    // The row is chosen before the focus is given, so the grid keeps it; with no current row,
    // taking the focus would select row 1. The comparison after this also shows that focus alone
    // sends no event.
    f.grdInput0->RigaCorrente(riga);
    f.grdInput0->setFocus();
    QCOMPARE(f.eventi, QStringList());
    esegui(script);

    QCOMPARE(f.eventi, eventi);
    QCOMPARE(f.righe(), righe);
    QCOMPARE(f.grdInput0->RigaCorrente(), corrente);
    QCOMPARE(casellaAperta(*f.griglia), casella);
    QCOMPARE(messaggi.conteggio(), 0);
    // A row being typed: the grid takes no input, its box has the focus;
    // otherwise the grid is back with the focus.
    const bool aperta = casella != QLatin1String("-");
    // An open box, even an empty one, means a row is being typed. State, grid and focus are
    // checked together, since a row left half open would show in one of them.
    QCOMPARE(f.griglia->RigaInModifica(), aperta);
    QCOMPARE(f.grdInput0->Abilitata(), !aperta);
    QCOMPARE(QApplication::focusWidget(),
             aperta ? static_cast<QWidget *>(f.griglia->objText()) : static_cast<QWidget *>(f.grdInput0));
    if (!aperta)
        QVERIFY(!f.griglia->NuovaRiga());
    // Only one box is ever shown.
    int visibili = 0;
    // All the boxes remain children of the window once created. Counting the visible ones shows
    // that the previous box was hidden when the editing moved on.
    for (QLineEdit *e : f.findChildren<QLineEdit *>())
        if (e->objectName().startsWith(QLatin1String("grdInput0TextBox")) && e->isVisible())
            ++visibili;
    QCOMPARE(visibili, aperta ? 1 : 0);
}

void TestGriglia::tastiNellaCasella()
{
    FinestraGriglia f;
    cDato *descrizione = f.griglia->InitColonnaInput(1, true);
    descrizione->Etichetta(QStringLiteral("Descrizione"));
    descrizione->Obbligatorio(true);
    // Aligned right but without the fourth argument, so the grid doesn't manage its decimals and
    // the cell keeps the text as typed, thousands point included.
    cDato *importi = f.griglia->InitColonnaInput(2, true, 2);
    importi->TipoInput(cDato::InputDecimale);
    importi->Etichetta(QStringLiteral("Importo"));
    f.riempi({QStringLiteral("Uno")});
    // This stores the amount without giving the cell a text: the rows compared later still read
    // "Uno||", while the box reopened on row 1 shows 10,5.
    f.grdInput0->ValoreCella(1, 2, importo("10,5"));
    MessaggiScriptati messaggi;
    mostra(f);
    f.grdInput0->RigaCorrente(2);
    f.grdInput0->setFocus();

    // The first character typed on the entry row goes through the key events.
    f.suKeyPress = [](qint16 &KeyAscii) {
        if (KeyAscii == 'x')
            KeyAscii = 'X';
        if (KeyAscii == 'q')
            KeyAscii = 0;
    };
    // The "x" is typed on the grid and still passes through CellaKeyPress on its way into the box
    // as "X". The "q" is dropped, and the record holds the three codes as typed.
    esegui({QStringLiteral("x"), QStringLiteral("q"), QStringLiteral("y")});
    QCOMPARE(casellaAperta(*f.griglia), QStringLiteral("Xy"));
    QVERIFY(f.cambiamenti >= 2);
    QCOMPARE(f.tastiPremuti, QList<qint16>({'x', 'q', 'y'}));

    // Tab keeps the focus in the box.
    QLineEdit *box = f.griglia->objText();
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box);
    // A click elsewhere in the window: the box takes the focus back.
    f.txtDopo->setFocus();
    // Retried and not compared once, because the box may take the focus back only when the event
    // loop runs.
    QTRY_COMPARE(QApplication::focusWidget(), box);

    // A required field left empty: the descriptor refuses, the cell stays open.
    box->clear();
    f.eventi.clear();
    esegui({QStringLiteral("{ENTER}")});
    QCOMPARE(messaggi.conteggio(), 1);
    QCOMPARE(messaggi.testi().constFirst(), QStringLiteral("Descrizione obbligatorio!"));
    // The descriptor's own check comes before CellaValidate, so the host hears the key and nothing
    // more.
    QCOMPARE(f.eventi, QStringList({"CellaKeyDown(13)"}));
    QCOMPARE(casellaAperta(*f.griglia), QString());

    // An amount: the box shows the plain value, the cell the typed one, the
    // value reaches the host as Currency.
    esegui({QStringLiteral("Tre"), QStringLiteral("{ENTER}")});
    // An amount cell without a value opens with "0" in its box, not empty.
    QCOMPARE(casellaAperta(*f.griglia), QStringLiteral("0"));
    esegui({QStringLiteral("abc"), QStringLiteral("{ENTER}")});
    QCOMPARE(messaggi.testi().constLast(), QStringLiteral("Importo non valido!"));
    QCOMPARE(f.griglia->RigaInModifica(), true);
    QLineEdit *boxImporto = f.griglia->objText();
    // The refused "abc" is still in the box, so it is cleared before the amount is typed.
    boxImporto->clear();
    esegui({QStringLiteral("1.234,56"), QStringLiteral("{ENTER}")});
    QCOMPARE(f.righe(), QStringList({"Uno||", "Tre|1.234,56|", "||"}));
    QCOMPARE(f.valori.constLast(), importo("1234,56"));
    // Reopening row 1: the box of the amount shows the stored value plainly.
    f.grdInput0->RigaCorrente(1);
    f.grdInput0->setFocus();
    // Enter opens row 1 at the description and a second Enter confirms it, which brings up the
    // amount's box with its text selected.
    esegui({QStringLiteral("{ENTER}"), QStringLiteral("{ENTER}")});
    QCOMPARE(casellaAperta(*f.griglia), QStringLiteral("10,5"));
    QCOMPARE(f.griglia->objText()->selectedText(), QStringLiteral("10,5"));
}

void TestGriglia::invioSullaRigaIngresso_data()
{
    QTest::addColumn<bool>("fuocoInvio");
    QTest::newRow("al controllo seguente") << false;
    QTest::newRow("a ObjFuocoInvio") << true;
}

void TestGriglia::invioSullaRigaIngresso()
{
    QFETCH(bool, fuocoInvio);
    FinestraGriglia f;
    f.griglia->InitColonnaInput(1, true);
    f.riempi({QStringLiteral("Uno")});
    // txtPrima lies before the grid, so reaching it with Enter shows that the chosen control wins
    // over the tab order.
    if (fuocoInvio)
        f.griglia->ObjFuocoInvio(f.txtPrima);
    mostra(f);
    // Without managed number columns Inizia leaves the current row alone:
    // the grid taking the focus makes row 1 current.
    f.grdInput0->setFocus();
    QCOMPARE(f.grdInput0->RigaCorrente(), 1);
    f.grdInput0->RigaCorrente(2);
    // On the entry row Enter means the typing is over: the focus leaves, no event is sent and no
    // row is added.
    esegui({QStringLiteral("{ENTER}")});
    QCOMPARE(QApplication::focusWidget(), fuocoInvio ? f.txtPrima : f.txtDopo);
    QCOMPARE(f.eventi, QStringList());
    QCOMPARE(f.grdInput0->Righe(), 2);
    // Up on row 1 and Down on the last row leave the grid too.
    f.grdInput0->setFocus();
    // The current row is still 2, the last one, after the grid lost the focus and got it back, so
    // Down has nowhere to go inside the grid.
    esegui({QStringLiteral("{DOWN}")});
    QCOMPARE(QApplication::focusWidget(), f.txtDopo);
    f.grdInput0->setFocus();
    f.grdInput0->RigaCorrente(1);
    esegui({QStringLiteral("{UP}")});
    QCOMPARE(QApplication::focusWidget(), f.txtPrima);
}

void TestGriglia::grigliaVuotaPrendeIlFuoco_data()
{
    QTest::addColumn<bool>("disabilitaNuoveRighe");
    QTest::addColumn<int>("righe");
    QTest::addColumn<QStringList>("eventi");
    // The window starts with no rows. Taking the focus adds the entry row and opens it for typing,
    // which adds a new entry row below: two rows in all. Input starts at column 2, the first one
    // open.
    QTest::newRow("riga d'ingresso e riga nuova aperta")
        << false << 2 << QStringList({"RigaInizioInput(1,2,True)", "CellaModifica(1,2,True)"});
    // With new rows disabled the focus adds the entry row alone, and the grid keeps the focus.
    QTest::newRow("solo la riga d'ingresso") << true << 1 << QStringList();
}

void TestGriglia::grigliaVuotaPrendeIlFuoco()
{
    QFETCH(bool, disabilitaNuoveRighe);
    QFETCH(int, righe);
    QFETCH(QStringList, eventi);
    FinestraGriglia f;
    f.griglia->InitColonnaInput(2, true);
    f.griglia->InitColonnaInput(3, true);
    f.griglia->DisabilitaNuoveRighe = disabilitaNuoveRighe;
    mostra(f);
    // Showing the window is not enough to add a row; the focus on the next line is what does it.
    QCOMPARE(f.grdInput0->Righe(), 0);
    f.grdInput0->setFocus();
    QCOMPARE(f.grdInput0->Righe(), righe);
    QCOMPARE(f.eventi, eventi);
    QCOMPARE(f.griglia->RigaInModifica(), !disabilitaNuoveRighe);
    if (!disabilitaNuoveRighe) {
        QCOMPARE(QApplication::focusWidget(), f.griglia->objText());
        QVERIFY(f.griglia->NuovaRiga());
        QCOMPARE(f.griglia->objText()->objectName(), QStringLiteral("grdInput0TextBox2"));
    }
}

void TestGriglia::clicSuAltraRiga()
{
    FinestraGriglia f;
    f.griglia->InitColonnaInput(1, true);
    f.riempi({QStringLiteral("Uno"), QStringLiteral("Due"), QStringLiteral("Tre")});
    mostra(f);
    f.grdInput0->RigaCorrente(2);
    f.grdInput0->setFocus();
    esegui({QStringLiteral("{ENTER}")});
    QLineEdit *box = f.griglia->objText();
    const QRect sopra = box->geometry();
    // The cell's rectangle is relative to the grid and the box is placed in the window, so the
    // grid's position has to be added. The same sum returns in casellaSullaRigaScorsa.
    QCOMPARE(sopra.topLeft(), f.grdInput0->RettangoloCella(2, 1).topLeft() + f.grdInput0->pos());
    f.eventi.clear();
    // Clicks and a double click on row 1: nothing moves.
    const QPoint riga1 = f.grdInput0->visualRect(f.grdInput0->model()->index(0, 1)).center();
    QTest::mouseClick(f.grdInput0->viewport(), Qt::LeftButton, {}, riga1);
    QTest::mouseDClick(f.grdInput0->viewport(), Qt::LeftButton, {}, riga1);
    QCOMPARE(f.grdInput0->RigaCorrente(), 2);
    QCOMPARE(f.eventi, QStringList());
    QVERIFY(box->isVisible());
    QCOMPARE(box->geometry(), sopra);
    QCOMPARE(QApplication::focusWidget(), box);
    // The selection moved by code is held on the edited row too.
    f.grdInput0->RigaCorrente(3);
    QCOMPARE(f.grdInput0->RigaCorrente(), 2);
    // Once the row is left, a double click opens the row clicked.
    esegui({QStringLiteral("{ESC}")});
    QTest::mouseClick(f.grdInput0->viewport(), Qt::LeftButton, {}, riga1);
    QTest::mouseDClick(f.grdInput0->viewport(), Qt::LeftButton, {}, riga1);
    QCOMPARE(f.eventi, QStringList({"CellaKeyDown(27)", "RigaFineInput(2,True)", "RigaInizioInput(1,1,False)",
                                    "CellaModifica(1,1,False)"}));
}

void TestGriglia::casellaSullaRigaScorsa()
{
    // A long document: the row typed near the end is brought into view and
    // the box lies over its cell, also after the grid scrolled for it.
    FinestraGriglia f;
    f.griglia->InitColonnaInput(1, true);
    f.griglia->InitColonnaInput(2, true);
    QStringList righe;
    // Forty data rows plus the entry row 41, more than the 200 pixels of the grid can show, so
    // reaching row 39 has to scroll.
    for (int i = 1; i <= 40; ++i)
        righe << QStringLiteral("Riga %1").arg(i);
    f.riempi(righe);
    mostra(f);
    f.grdInput0->RigaCorrente(1);
    f.grdInput0->setFocus();
    f.grdInput0->RigaCorrente(39);
    esegui({QStringLiteral("{ENTER}")});
    QLineEdit *box = f.griglia->objText();
    QVERIFY(box->isVisible());
    // Read after the Enter, when the grid has scrolled; a rectangle taken earlier would refer to
    // the old position of the row.
    const QRect cella = f.grdInput0->RettangoloCella(39, 1).translated(f.grdInput0->pos());
    QCOMPARE(box->geometry().topLeft(), cella.topLeft());
    QVERIFY(f.grdInput0->geometry().contains(box->geometry().center()));
    esegui({QStringLiteral("x"), QStringLiteral("{ENTER}")});
    const QRect seconda = f.grdInput0->RettangoloCella(39, 2).translated(f.grdInput0->pos());
    QCOMPARE(f.griglia->objText()->geometry().topLeft(), seconda.topLeft());
    esegui({QStringLiteral("y"), QStringLiteral("{ENTER}")});
    QCOMPARE(f.grdInput0->TestoCella(39, 1), QStringLiteral("x"));
    QCOMPARE(f.grdInput0->TestoCella(39, 2), QStringLiteral("y"));
    // The current row goes on to the next data row, 40, and not to the entry row 41.
    QCOMPARE(f.grdInput0->RigaCorrente(), 40);
    QCOMPARE(f.eventi.constLast(), QStringLiteral("RigaFineInput(39,False)"));
}

void TestGriglia::tastiTenutiPremuti()
{
    FinestraGriglia f;
    f.griglia->InitColonnaInput(1, true);
    f.griglia->InitColonnaInput(2, true);
    f.riempi({QStringLiteral("Uno")});
    mostra(f);
    f.grdInput0->RigaCorrente(1);
    f.grdInput0->setFocus();
    // The last argument marks the event as an automatic repeat, which keyClick can't do. No
    // release is sent, as for a key that stays down.
    auto tenuto = [](QWidget *w, Qt::Key tasto, const QString &testo = QString()) {
        QKeyEvent premuto(QEvent::KeyPress, tasto, Qt::NoModifier, testo, true);
        QApplication::sendEvent(w, &premuto);
    };
    // Ins held down: one row, not one per repeat.
    QTest::keyClick(f.grdInput0, Qt::Key_Insert);
    // "Uno", the inserted row and the entry row.
    const int righe = f.grdInput0->Righe();
    QCOMPARE(righe, 3);
    // Enter held in the box: no cell is confirmed by the repeats.
    QLineEdit *box = f.griglia->objText();
    tenuto(box, Qt::Key_Return, QStringLiteral("\r"));
    tenuto(box, Qt::Key_Down);
    tenuto(box, Qt::Key_Escape);
    // The repeats are swallowed before the host hears them, so not even a CellaKeyDown is
    // recorded. Otherwise a held Enter would run through the cells and complete the row.
    QCOMPARE(f.eventi, QStringList({"RigaInizioInput(1,1,True)", "CellaModifica(1,1,True)"}));
    QCOMPARE(f.griglia->ColonnaInputCorrente(), 1);
    // Characters held down still repeat in the box.
    tenuto(box, Qt::Key_A, QStringLiteral("a"));
    tenuto(box, Qt::Key_A, QStringLiteral("a"));
    QCOMPARE(box->text(), QStringLiteral("aa"));
    // Esc drops the inserted row, so the count goes from 3 back to 2.
    esegui({QStringLiteral("{ESC}")});
    QCOMPARE(f.grdInput0->Righe(), 2);
    // Held keys on the grid: Ins and Del repeats do nothing, a held letter opens nothing.
    f.eventi.clear();
    tenuto(f.grdInput0, Qt::Key_Insert);
    tenuto(f.grdInput0, Qt::Key_Delete);
    tenuto(f.grdInput0, Qt::Key_B, QStringLiteral("b"));
    tenuto(f.grdInput0, Qt::Key_Return, QStringLiteral("\r"));
    QCOMPARE(f.eventi, QStringList());
    QCOMPARE(f.grdInput0->Righe(), 2);
}

void TestGriglia::frameDellaFinestra()
{
    MessaggiScriptati messaggi; // the window has no side-menu page
    FinestraGriglia f(true);
    QCOMPARE(f.griglia->Frame(), f.frame);
    f.griglia->InitColonnaInput(1, true);
    f.griglia->InitColonnaInput(2, true);
    f.riempi({QStringLiteral("Uno")});
    mostra(f);
    QVERIFY(cDataGrid::FrameAbilitato(f.frame));
    f.grdInput0->raise();
    f.grdInput0->RigaCorrente(2);
    f.grdInput0->setFocus();
    // While a row is typed the frame is disabled and its Esc is the grid's.
    esegui({QStringLiteral("a")});
    QVERIFY(!cDataGrid::FrameAbilitato(f.frame));
    // With the frame's own Esc left on, the key meant to give up the row could also reach the
    // window; the checks after the Esc make sure that the window is still visible.
    QVERIFY(f.frame->DisabilitaTastoESC);
    esegui({QStringLiteral("{ENTER}")});
    // Checked between two cells as well: moving from one box to the next must not enable the frame
    // for the rest of the row.
    QVERIFY(!cDataGrid::FrameAbilitato(f.frame));
    esegui({QStringLiteral("{ESC}")});
    QCOMPARE(f.eventi.constLast(), QStringLiteral("RigaFineInput(0,True)"));
    QVERIFY(f.isVisible());
    QVERIFY(cDataGrid::FrameAbilitato(f.frame));
    QVERIFY(!f.frame->DisabilitaTastoESC);
    // A completed row gives the frame back as well.
    esegui({QStringLiteral("b"), QStringLiteral("{ENTER}"), QStringLiteral("{ENTER}")});
    QCOMPARE(f.eventi.constLast(), QStringLiteral("RigaFineInput(2,False)"));
    QVERIFY(cDataGrid::FrameAbilitato(f.frame));
    QVERIFY(!f.frame->DisabilitaTastoESC);
    QVERIFY(f.isVisible());
    // A skipped first cell: the row goes on in the next one, the frame stays disabled.
    f.suModifica = [](QString &, qint32 &, qint32 &nCol, Currency &, bool &lSaltaCella) { lSaltaCella = nCol == 1; };
    // Opening row 1 skips column 1 at once, so this single Enter already leads to the box of
    // column 2.
    f.grdInput0->RigaCorrente(1);
    esegui({QStringLiteral("{ENTER}")});
    QCOMPARE(f.griglia->objText()->objectName(), QStringLiteral("grdInput0TextBox2"));
    QVERIFY(f.griglia->RigaInModifica());
    QVERIFY(!cDataGrid::FrameAbilitato(f.frame));
    QVERIFY(f.frame->DisabilitaTastoESC);
    esegui({QStringLiteral("{ESC}")});
    QVERIFY(cDataGrid::FrameAbilitato(f.frame));
    QVERIFY(f.isVisible());
}

void TestGriglia::direttiveNelleCelle_data()
{
    // The grid's description goes to its own label: the directives name none.
    const QString prova = QStringLiteral("dbProva");
    // @VALORE marks the place of the text typed in the cell: with "22" the query looks for the
    // code 22, which the test registers as "Aliquota 22%".
    const QString query = QStringLiteral("SELECT Descrizione FROM SigleIva WHERE Codice='@VALORE'");
    const QString descrizione = QStringLiteral("Descrizione");
    QTest::addColumn<QVariantList>("direttiva");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QStringList>("eventi"); // after the Enter
    QTest::addColumn<QString>("etichetta");  // the label as CellaConferma hands it
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("cella"); // the text written into the cell ("" as typed)

    QTest::newRow("VerificaCodice trovato")
        << DirettiveCampo::VerificaCodice(prova, query, {}, descrizione) << "22"
        << QStringList({"CellaKeyDown(13)", "CellaValidate(2,1)", "CellaConferma(2,1)", "CellaModifica(2,2,True)"})
        << "Aliquota 22%" << QStringList() << QString();
    // A refusal by the directive shows as a lone CellaKeyDown(13): the check runs before
    // CellaValidate, so the host isn't asked about a code that doesn't exist.
    QTest::newRow("VerificaCodice inesistente: messaggio, la cella resta aperta")
        << DirettiveCampo::VerificaCodice(prova, query, {}, descrizione) << "99" << QStringList({"CellaKeyDown(13)"})
        << QString() << QStringList({"Codice IVA inesistente!"}) << QString();
    // With a substitute text the unknown code is accepted, and the label carries "(esente)"
    // without a message.
    QTest::newRow("VerificaCodice inesistente con il testo del sesto elemento")
        << DirettiveCampo::VerificaCodice(prova, query, {}, descrizione, QStringLiteral("(esente)")) << "99"
        << QStringList({"CellaKeyDown(13)", "CellaValidate(2,1)", "CellaConferma(2,1)", "CellaModifica(2,2,True)"})
        << "(esente)" << QStringList() << QString();
    // Same unknown code, but this directive only looks up the description: the cell is confirmed
    // and the label is empty.
    QTest::newRow("DecodificaCodice inesistente passa")
        << DirettiveCampo::DecodificaCodice(prova, query, {}, descrizione) << "99"
        << QStringList({"CellaKeyDown(13)", "CellaValidate(2,1)", "CellaConferma(2,1)", "CellaModifica(2,2,True)"})
        << QString() << QStringList() << QString();
    // Refused without a message, even though the customer table is there: this directive isn't
    // supported in cells.
    QTest::newRow("VerificaRubrica non vale nelle celle")
        << DirettiveCampo::VerificaRubrica(prova, {}) << "1" << QStringList({"CellaKeyDown(13)"}) << QString()
        << QStringList() << QString();
    // A customer's account code typed in a cell is written back in full.
    QTest::newRow("DecodificaRubricaConto riscrive il codice")
        << DirettiveCampo::DecodificaRubrica(prova, {}, true) << "C12"
        << QStringList({"CellaKeyDown(13)", "CellaValidate(2,1)", "CellaConferma(2,1)", "CellaModifica(2,2,True)"})
        << "Rossi & Figli" << QStringList() << "C00012";
    // The beginning of a name becomes the customer's code.
    QTest::newRow("DecodificaRubrica per nome")
        << DirettiveCampo::DecodificaRubrica(prova, {}) << "ross"
        << QStringList({"CellaKeyDown(13)", "CellaValidate(2,1)", "CellaConferma(2,1)", "CellaModifica(2,2,True)"})
        << "Rossi & Figli" << QStringList() << "12";
    // A name that matches no customer is refused silently, and the text stays in the box.
    QTest::newRow("DecodificaRubrica nome sconosciuto: la cella resta aperta")
        << DirettiveCampo::DecodificaRubrica(prova, {}) << "xyz" << QStringList({"CellaKeyDown(13)"}) << QString()
        << QStringList() << QString();
}

void TestGriglia::direttiveNelleCelle()
{
    QFETCH(QVariantList, direttiva);
    QFETCH(QString, valore);
    QFETCH(QStringList, eventi);
    QFETCH(QString, etichetta);
    QFETCH(QStringList, messaggi);
    QFETCH(QString, cella);

    // The test data has to exist before the Enter that triggers the lookup. Declared first, the
    // folder also outlives the window that reads from it.
    CartellaFrame cartella;
    QVERIFY(cartella.valida());
    cartella.aggiungiSigla(QStringLiteral("22"), QStringLiteral("Aliquota 22%"));
    cartella.aggiungiCliente(12, QStringLiteral("Rossi & Figli"));
    MessaggiScriptati risposte;
    FinestraGriglia f;
    cDato *codice = f.griglia->InitColonnaInput(1, true);
    codice->Etichetta(QStringLiteral("Codice IVA"));
    codice->Direttiva(direttiva);
    f.griglia->InitColonnaInput(2, true);
    f.riempi({QStringLiteral("Uno")});
    mostra(f);
    f.grdInput0->RigaCorrente(2);
    f.grdInput0->setFocus();
    // One character at a time on purpose: the first goes to the grid and opens the box, and the
    // next call finds the focus there. Sent as one step, "22" would go to the grid in full.
    for (const QChar c : valore)
        esegui({QString(c)});
    f.eventi.clear();
    esegui({QStringLiteral("{ENTER}")});
    QCOMPARE(f.eventi, eventi);
    QCOMPARE(risposte.testi(), messaggi);
    // More than one expected event means the directive let the code through. An empty cella then
    // stands for the text as typed, while "C12" is expected back as "C00012".
    const bool passata = eventi.size() > 1;
    if (passata) {
        QCOMPARE(f.etichette.constLast(), etichetta);
        QCOMPARE(f.grdInput0->TestoCella(2, 1), cella.isEmpty() ? valore : cella);
    } else {
        QCOMPARE(f.griglia->ColonnaInputCorrente(), 1);
        QCOMPARE(casellaAperta(*f.griglia), valore);
        // The refused text is left selected, so the next character typed replaces it.
        QCOMPARE(f.griglia->objText()->selectedText(), valore);
    }
    // The label is the window's hidden cDataGridLabel.
    QVERIFY(f.griglia->Etichetta()->isHidden());
}

void TestGriglia::elencoDellaCella_data()
{
    QTest::addColumn<bool>("scelta");
    QTest::addColumn<bool>("f4Azzerato");
    QTest::addColumn<int>("elenchi");
    QTest::addColumn<QStringList>("eventi");
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("cella");
    // A row chosen: the code is confirmed as Enter confirms it, the
    // description reaches the host, the editing goes on to the next column.
    QTest::newRow("scelta") << true << false << 1
                            << QStringList({"CellaKeyDown(13)", "CellaValidate(2,1)", "CellaConferma(2,1)",
                                            "CellaModifica(2,2,True)"})
                            << ""
                            << "COD";
    // The list closed without a choice: the cell stays open as it was.
    QTest::newRow("chiuso senza scelta") << false << false << 1 << QStringList() << "ab"
                                         << "";
    // The host takes F4 for itself: no list.
    QTest::newRow("F4 dell'host") << true << true << 0 << QStringList() << "ab"
                                  << "";
}

void TestGriglia::elencoDellaCella()
{
    QFETCH(bool, scelta);
    QFETCH(bool, f4Azzerato);
    QFETCH(int, elenchi);
    QFETCH(QStringList, eventi);
    QFETCH(QString, casella);
    QFETCH(QString, cella);
    FinestraGriglia f;
    cDato *codice = f.griglia->InitColonnaInput(1, true);
    f.griglia->InitColonnaInput(2, true);
    f.riempi({QStringLiteral("Uno|1|")});
    int aperti = 0;
    // As the frame's lookup answers: the code into the box, the description
    // into the label it shows, then on from the box with Tab.
    codice->LegaElencoF4([&](QWidget *c, QWidget *) {
        ++aperti;
        auto *box = qobject_cast<QLineEdit *>(c);
        QVERIFY(box);
        if (!scelta)
            return;
        box->setText(QStringLiteral("COD"));
        f.griglia->Etichetta()->setText(QStringLiteral("Descrizione scelta"));
        f.griglia->Etichetta()->setVisible(true);
        // The lookup's way of going on. During the list the grid takes this Tab as a confirmation,
        // heard as CellaKeyDown(13); a Tab typed by the user merely stays in the box, as
        // tastiNellaCasella shows.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &tab);
    });
    f.suKeyDown = [f4Azzerato](qint16 &KeyCode) {
        // With the code set to 0 the grid no longer sees an F4, so the callback isn't run and
        // aperti stays at 0.
        if (f4Azzerato && KeyCode == 115)
            KeyCode = 0;
    };
    mostra(f);
    f.grdInput0->RigaCorrente(2);
    f.grdInput0->setFocus();
    esegui({QStringLiteral("a"), QStringLiteral("b")});
    // The typing has already recorded the opening of the row; cleared here, the list holds just
    // what F4 sets off. F4 itself isn't recorded.
    f.eventi.clear();
    QTest::keyClick(f.griglia->objText(), Qt::Key_F4);
    QCOMPARE(aperti, elenchi);
    QCOMPARE(f.eventi, eventi);
    QCOMPARE(casellaAperta(*f.griglia), casella);
    QVERIFY(f.griglia->RigaInModifica());
    QCOMPARE(QApplication::focusWidget(), f.griglia->objText());
    // Without a choice the "ab" is in the box only and the cell is still empty; after a choice the
    // cell holds "COD" and the open box is the empty one of column 2.
    QCOMPARE(f.grdInput0->TestoCella(2, 1), cella);
    if (!eventi.isEmpty())
        QCOMPARE(f.etichette.constLast(), QStringLiteral("Descrizione scelta"));
    // The label is never drawn, whoever shows it.
    QVERIFY(!f.griglia->Etichetta()->isVisible());
}

// The moc file included below has to stay outside the namespace, since the code it holds names the
// class with its namespace already.
PROVA_MAIN(TestGriglia)
} // namespace tst_griglia

#include "tst_griglia.moc"
