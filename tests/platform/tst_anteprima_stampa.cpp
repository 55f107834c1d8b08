/*
 * Opens the print preview window on a small three-page job and drives it through its actions,
 * found by object name, checking page moves, zoom, closing, PDF saving, export and printing. The
 * job is a drawing function that the window calls again for the preview and for each output, so a
 * test can count the drawings or make one fail halfway. The file and printer choices are replaced
 * by functions set on the window class; they are shared by all windows and refer to objects of the
 * running test, so they must be cleared before those objects go. Saved and printed results are
 * real PDF files, read back with pdfinfo and a text extractor.
 */
#include "common/Errore.h"
#include "platform/frmAnteprimaStampa.h"

#include "support/MessaggiScriptati.h"
#include "support/ParolePdf.h"
#include "support/RaccoltaProve.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QtTest>

namespace tst_anteprima_stampa {

namespace {

// Three pages, each saying which one it is, drawn as a print job draws them.
struct Lavoro
{
    int pagine = 3;
    int erroreAllaPagina = 0; // the drawing fails there, as a job that meets an error
    // Counts every drawing, those made for the preview included, so a test that wants one output
    // must compare the count before and after.
    int disegni = 0;
    // The returned function keeps a pointer to this object. The job must therefore outlive the
    // window, which is why tests declare it first, and a field changed later takes effect at the
    // next drawing.
    std::function<void(QPrinter *)> disegna()
    {
        return [this](QPrinter *printer) {
            ++disegni;
            QPainter p(printer);
            QFont f(QStringLiteral("Liberation Sans"));
            f.setPointSize(24);
            p.setFont(f);
            // The resolution is in dots per inch, so the text starts one inch from the top and
            // left edges whatever the printer's resolution.
            const int pollice = printer->resolution();
            for (int k = 1; k <= pagine; ++k) {
                // The painter already starts on a first page; asking for a new one before page 1
                // would put a blank page in front.
                if (k > 1)
                    printer->newPage();
                // The error comes after the page change, so with a value of 2 the first page is
                // complete and the second has been started. Pages count from 1, so 0 never fails.
                if (k == erroreAllaPagina)
                    throw Errore(5, QStringLiteral("Errore durante la stampa."));
                p.drawText(QPoint(pollice, pollice), QStringLiteral("Pagina stampata %1 di %2").arg(k).arg(pagine));
            }
        };
    }
};

// Zero margins make the drawing origin the corner of the sheet.
QPageLayout A4(QPageLayout::Orientation orientamento = QPageLayout::Portrait)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientamento, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Reads one value from the "name: value" lines of pdfinfo. The colon is part of the match, so
// "Page" would not pick up "Pages", and trimming removes the padding: "Pages:   3" gives "3". An
// absent name gives an empty string, which fails the caller's comparison.
QString Campo(const QString &pdfinfo, const QString &nome)
{
    for (const QString &riga : pdfinfo.split(QLatin1Char('\n')))
        if (riga.startsWith(nome + QLatin1Char(':')))
            return riga.mid(nome.size() + 1).trimmed();
    return {};
}

// Searches all the descendants of the window for both type and object name. A control that is not
// found ends the whole test program through qFatal, so callers use the pointer without a check; it
// still belongs to the window.
template <typename T> T *Controllo(QWidget *finestra, const char *nome)
{
    T *c = finestra->findChild<T *>(QLatin1String(nome));
    if (!c)
        qFatal("Controllo %s mancante in %s", nome, qPrintable(finestra->objectName()));
    return c;
}

// Triggers the action itself, without going through a button, menu or shortcut.
void Premi(QWidget *finestra, const char *azione)
{
    Controllo<QAction>(finestra, azione)->trigger();
}

QString Pagina(QWidget *finestra)
{
    return Controllo<QLabel>(finestra, "lblPagina")->text();
}

// The file dialog's answer for a test: records what was proposed.
struct ScelteFile
{
    // Answers are taken from the front, one for each request. Once they run out the answer is an
    // empty string, which stands for a cancelled dialog.
    QStringList risposte;
    QList<QStringList> richieste; // title, proposed path, filter
    // The function set here holds a pointer to this object and is shared by all windows, so keep
    // one of these alive at a time and do not copy it.
    ScelteFile()
    {
        frmAnteprimaStampa::ImpostaSceltaFile([this](const QString &t, const QString &p, const QString &f) {
            richieste.append({t, p, f});
            return risposte.isEmpty() ? QString() : risposte.takeFirst();
        });
    }
    // Without this a later test would call into an object that no longer exists.
    ~ScelteFile() { frmAnteprimaStampa::ImpostaSceltaFile({}); }
};

} // namespace

class TestAnteprimaStampa : public QObject
{
    Q_OBJECT

private slots:
    void mostraLePagine_data();
    void mostraLePagine();
    void zoom();
    void chiusura_data();
    void chiusura();
    void salvaPdf_data();
    void salvaPdf();
    void salvaPdfImpossibile_data();
    void salvaPdfImpossibile();
    void esportazione_data();
    void esportazione();
    void stampa_data();
    void stampa();
};

// The actions of a row are triggered in order, starting from page 1. Moving past either end leaves
// the page where it is.
void TestAnteprimaStampa::mostraLePagine_data()
{
    QTest::addColumn<QStringList>("azioni");
    QTest::addColumn<QString>("pagina");

    QTest::newRow("all'apertura") << QStringList() << "Pagina 1 di 3";
    QTest::newRow("successiva") << QStringList{"actPaginaSuccessiva"} << "Pagina 2 di 3";
    QTest::newRow("ultima") << QStringList{"actUltimaPagina"} << "Pagina 3 di 3";
    QTest::newRow("oltre l'ultima") << QStringList{"actUltimaPagina", "actPaginaSuccessiva"} << "Pagina 3 di 3";
    QTest::newRow("ultima, precedente") << QStringList{"actUltimaPagina", "actPaginaPrecedente"} << "Pagina 2 di 3";
    QTest::newRow("prima del l'inizio") << QStringList{"actPaginaPrecedente"} << "Pagina 1 di 3";
    QTest::newRow("ultima, prima") << QStringList{"actUltimaPagina", "actPrimaPagina"} << "Pagina 1 di 3";
}

void TestAnteprimaStampa::mostraLePagine()
{
    QFETCH(QStringList, azioni);
    QFETCH(QString, pagina);

    Lavoro lavoro;
    // Declared before the window so that it is destroyed after it. In the opposite order, a parent
    // would try to delete a child that lives on the stack.
    QWidget proprietario;
    frmAnteprimaStampa f(&proprietario, QStringLiteral("Elenco abbonamenti"), A4(), lavoro.disegna(), {});
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Anteprima di stampa - Elenco abbonamenti"));
    QCOMPARE(Controllo<QPrintPreviewWidget>(&f, "anteprima")->pageCount(), 3);
    // With an empty export function the window offers no export action. The search is done
    // directly because Controllo would end the program on a missing control.
    QVERIFY(!f.findChild<QAction *>(QStringLiteral("actSalvaEsportazione")));
    for (const QString &a : azioni)
        Premi(&f, a.toLatin1().constData());
    QCOMPARE(Pagina(&f), pagina);
    // Compares the label with the page that the preview really shows. "Pagina " takes 7
    // characters, so position 7 holds the page number; one digit is enough for three pages.
    QCOMPARE(QString::number(Controllo<QPrintPreviewWidget>(&f, "anteprima")->currentPage()), pagina.mid(7, 1));
    // The space after the digit keeps "Pagina 1 " from matching a label such as "Pagina 10 di 12".
    const bool prima = pagina.startsWith(QLatin1String("Pagina 1 "));
    const bool ultima = pagina.startsWith(QLatin1String("Pagina 3 "));
    // On the first page both backward actions are disabled, on the last page both forward ones; in
    // the middle all four work.
    QCOMPARE(Controllo<QAction>(&f, "actPrimaPagina")->isEnabled(), !prima);
    QCOMPARE(Controllo<QAction>(&f, "actPaginaPrecedente")->isEnabled(), !prima);
    QCOMPARE(Controllo<QAction>(&f, "actPaginaSuccessiva")->isEnabled(), !ultima);
    QCOMPARE(Controllo<QAction>(&f, "actUltimaPagina")->isEnabled(), !ultima);
}

void TestAnteprimaStampa::zoom()
{
    Lavoro lavoro;
    frmAnteprimaStampa f(nullptr, QStringLiteral("Zoom"), A4(), lavoro.disegna(), {});
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto *anteprima = Controllo<QPrintPreviewWidget>(&f, "anteprima");
    QCOMPARE(anteprima->zoomMode(), QPrintPreviewWidget::FitInView);
    // Taken only after the window is exposed, because in fit mode the factor depends on the size
    // of the preview.
    const qreal intera = anteprima->zoomFactor();
    Premi(&f, "actZoomPiu");
    QVERIFY(anteprima->zoomFactor() > intera);
    const qreal ingrandita = anteprima->zoomFactor();
    // One step in and two steps out: the check below asks only for a factor smaller than the
    // enlarged one, not for an exact value.
    Premi(&f, "actZoomMeno");
    Premi(&f, "actZoomMeno");
    QVERIFY(anteprima->zoomFactor() < ingrandita);
    // Zooming leaves the fit mode, and this action must bring it back.
    Premi(&f, "actAdatta");
    QCOMPARE(anteprima->zoomMode(), QPrintPreviewWidget::FitInView);
}

void TestAnteprimaStampa::chiusura_data()
{
    QTest::addColumn<bool>("esc");
    QTest::newRow("Chiudi") << false;
    QTest::newRow("Esc") << true;
}

void TestAnteprimaStampa::chiusura()
{
    QFETCH(bool, esc);
    Lavoro lavoro;
    frmAnteprimaStampa f(nullptr, QString(), A4(), lavoro.disegna(), {});
    // An empty document name also drops the " - " separator from the title.
    QCOMPARE(f.windowTitle(), QStringLiteral("Anteprima di stampa"));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The two ways out are tested separately: Esc goes through the window's key handling, the
    // other through its action.
    if (esc)
        QTest::keyClick(&f, Qt::Key_Escape);
    else
        Premi(&f, "actChiudi");
    QVERIFY(!f.isVisible());
}

// The chosen and saved names are separate columns because a name typed without an extension gets
// ".pdf". The page size is in points, 72 to the inch: 210 mm / 25.4 * 72 is about 595 and 297 mm
// gives about 842, swapped for landscape.
void TestAnteprimaStampa::salvaPdf_data()
{
    QTest::addColumn<QPageLayout::Orientation>("orientamento");
    QTest::addColumn<QString>("scelto");     // relative to the test's folder
    QTest::addColumn<QString>("salvato");    // relative to the test's folder
    QTest::addColumn<QString>("dimensione"); // pdfinfo's page size

    QTest::newRow("verticale") << QPageLayout::Portrait << "elenco.pdf"
                               << "elenco.pdf"
                               << "595 x 842 pts (A4)";
    QTest::newRow("orizzontale") << QPageLayout::Landscape << "elenco.pdf"
                                 << "elenco.pdf"
                                 << "842 x 595 pts (A4)";
    QTest::newRow("nome senza estensione") << QPageLayout::Portrait << "elenco"
                                           << "elenco.pdf"
                                           << "595 x 842 pts (A4)";
}

void TestAnteprimaStampa::salvaPdf()
{
    QFETCH(QPageLayout::Orientation, orientamento);
    QFETCH(QString, scelto);
    QFETCH(QString, salvato);
    QFETCH(QString, dimensione);

    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    // A file already there is replaced.
    QFile vecchio(cartella.filePath(salvato));
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();

    MessaggiScriptati messaggi;
    ScelteFile scelte;
    scelte.risposte << cartella.filePath(scelto);
    Lavoro lavoro;
    // The slash in the title is deliberate: it cannot stay in a file name, so the proposed name
    // has "1_2", while the title stored in the PDF keeps "1/2".
    frmAnteprimaStampa f(nullptr, QStringLiteral("Elenco clienti 1/2"), A4(orientamento), lavoro.disegna(), {});
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    Premi(&f, "actSalvaPdf");
    // Checked before the file, so that a failed save shows its message in the test output.
    QCOMPARE(messaggi.testi(), QStringList());

    QCOMPARE(scelte.richieste.size(), 1);
    QCOMPARE(scelte.richieste[0][0], QStringLiteral("Salva PDF"));
    QCOMPARE(QFileInfo(scelte.richieste[0][1]).fileName(), QStringLiteral("Elenco clienti 1_2.pdf"));
    QCOMPARE(scelte.richieste[0][2], QStringLiteral("File PDF (*.pdf)"));

    // Nothing else left beside it.
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{salvato});
    const QString info = ParolePdf::Esegui(QStringLiteral("pdfinfo"), {cartella.filePath(salvato)});
    QCOMPARE(Campo(info, QStringLiteral("Pages")), QStringLiteral("3"));
    QCOMPARE(Campo(info, QStringLiteral("Page size")), dimensione);
    QCOMPARE(Campo(info, QStringLiteral("Title")), QStringLiteral("Elenco clienti 1/2"));
    const QString testo = ParolePdf::Testo(cartella.filePath(salvato), false);
    QCOMPARE(testo.count(QStringLiteral("Pagina stampata")), 3);
    // The count above proves that three pages were written; this proves that the first comes
    // before the third.
    QVERIFY2(testo.indexOf(QLatin1String("Pagina stampata 1 di 3")) <
                 testo.indexOf(QLatin1String("Pagina stampata 3 di 3")),
             qPrintable(testo));

    // The next save proposes the folder of this one.
    scelte.risposte.clear();
    // With the answers cleared this second request is cancelled. It serves only to read the
    // proposed path, and the folder must stay as it was.
    Premi(&f, "actSalvaPdf");
    QCOMPARE(QFileInfo(scelte.richieste[1][1]).absolutePath(), QFileInfo(cartella.filePath(salvato)).absolutePath());
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{salvato});
}

// The rows fail at different moments: no choice at all, a folder that was never created, a name
// already taken by a folder, and an error after page 1 has been drawn.
void TestAnteprimaStampa::salvaPdfImpossibile_data()
{
    QTest::addColumn<QString>("scelto");
    QTest::addColumn<int>("erroreAllaPagina");
    QTest::addColumn<QString>("messaggio"); // "" for none

    QTest::newRow("rinuncia") << "" << 0 << "";
    QTest::newRow("cartella mancante") << "manca/elenco.pdf" << 0 << "non esiste";
    QTest::newRow("cartella al posto del file") << "occupato.pdf" << 0 << "esiste una cartella con lo stesso nome";
    QTest::newRow("errore a metà del documento") << "elenco.pdf" << 2 << "Errore durante la stampa.";
}

void TestAnteprimaStampa::salvaPdfImpossibile()
{
    QFETCH(QString, scelto);
    QFETCH(int, erroreAllaPagina);
    QFETCH(QString, messaggio);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    QVERIFY(QDir(cartella.path()).mkdir(QStringLiteral("occupato.pdf")));
    QFile vecchio(cartella.filePath(QStringLiteral("elenco.pdf")));
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();

    MessaggiScriptati messaggi;
    ScelteFile scelte;
    // A cancelled choice must stay empty: joining it to the folder would give a path, and the row
    // would no longer test giving up.
    scelte.risposte << (scelto.isEmpty() ? QString() : cartella.filePath(scelto));
    Lavoro lavoro;
    frmAnteprimaStampa f(nullptr, QStringLiteral("Elenco"), A4(), lavoro.disegna(), {});
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Set only now, after the preview has been drawn without errors, so that the failure happens
    // in the save and not in the opening of the window.
    lavoro.erroreAllaPagina = erroreAllaPagina;
    Premi(&f, "actSalvaPdf");
    if (messaggio.isEmpty()) {
        QCOMPARE(messaggi.conteggio(), 0);
    } else {
        // Exactly one message, matched on a part of its text.
        QCOMPARE(messaggi.conteggio(), 1);
        QVERIFY2(messaggi.ultima().testo.contains(messaggio), qPrintable(messaggi.ultima().testo));
    }
    // Nothing written, nothing left behind, the file already there untouched.
    QCOMPARE(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("elenco.pdf")});
    // The list above shows that the name is still there, and this that the old content is too: a
    // save that stops at page 2 must not have touched it.
    QVERIFY(vecchio.open(QIODevice::ReadOnly));
    QCOMPARE(vecchio.readAll(), QByteArray("vecchio"));
    // A failed or cancelled save leaves the preview open.
    QVERIFY(f.isVisible());
}

void TestAnteprimaStampa::esportazione_data()
{
    QTest::addColumn<QString>("scelto");
    QTest::addColumn<bool>("riesce");
    QTest::addColumn<QString>("percorsoAtteso"); // "" when the export is not called
    QTest::addColumn<QString>("messaggio");

    QTest::newRow("salvata") << "dati.xls" << true << "dati.xls"
                             << "";
    QTest::newRow("estensione aggiunta") << "dati" << true << "dati.xls"
                                         << "";
    // The success flag has no effect in this row, because the export function is never called.
    QTest::newRow("rinuncia") << "" << true << ""
                              << "";
    QTest::newRow("non riuscita") << "dati.xls" << false << "dati.xls"
                                  << "Impossibile scrivere il file \"x\": prova.";
}

void TestAnteprimaStampa::esportazione()
{
    QFETCH(QString, scelto);
    QFETCH(bool, riesce);
    QFETCH(QString, percorsoAtteso);
    QFETCH(QString, messaggio);

    MessaggiScriptati messaggi;
    ScelteFile scelte;
    // This folder need not exist: the export function below only records the path and writes
    // nothing.
    scelte.risposte << (scelto.isEmpty() ? QString() : QStringLiteral("/cartella/") + scelto);
    QStringList esportati;
    Lavoro lavoro;
    frmAnteprimaStampa f(nullptr, QStringLiteral("Mensilità"), A4(), lavoro.disegna(),
                         [&](const QString &percorso, QString *errore) {
                             // Records each path it is called with, so the comparison below also
                             // proves that the export runs once, or not at all after a cancelled
                             // choice.
                             esportati << percorso;
                             // On failure the function fills in the reason and returns false; the
                             // window must show that reason word for word.
                             if (!riesce)
                                 *errore = QStringLiteral("Impossibile scrivere il file \"x\": prova.");
                             return riesce;
                         });
    f.show();
    Premi(&f, "actSalvaEsportazione");
    QCOMPARE(scelte.richieste.size(), 1);
    QCOMPARE(scelte.richieste[0][0], QStringLiteral("Salva esportazione"));
    // The accented letter stays in the proposed name; only the extension is added.
    QCOMPARE(QFileInfo(scelte.richieste[0][1]).fileName(), QStringLiteral("Mensilità.xls"));
    QCOMPARE(scelte.richieste[0][2], QStringLiteral("Foglio di lavoro (*.xls)"));
    QCOMPARE(esportati,
             percorsoAtteso.isEmpty() ? QStringList() : QStringList{QStringLiteral("/cartella/") + percorsoAtteso});
    QCOMPARE(messaggi.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
}

void TestAnteprimaStampa::stampa_data()
{
    QTest::addColumn<bool>("conferma");
    QTest::newRow("stampata") << true;
    QTest::newRow("annullata") << false;
}

void TestAnteprimaStampa::stampa()
{
    QFETCH(bool, conferma);
    QTemporaryDir cartella;
    QVERIFY(cartella.isValid());
    const QString uscita = cartella.filePath(QStringLiteral("stampante.pdf"));

    // The printer as the print dialog leaves it; a PDF file stands for the paper.
    QString documento;
    QPageLayout::Orientation orientamento = QPageLayout::Portrait;
    // Name and orientation are read first, as the window prepared them, and only then is the
    // output sent to a PDF file. The return value plays the part of the user's OK or Cancel.
    frmAnteprimaStampa::ImpostaSceltaStampante([&](QPrinter *printer) {
        documento = printer->docName();
        orientamento = printer->pageLayout().orientation();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(uscita);
        return conferma;
    });
    MessaggiScriptati messaggi;
    Lavoro lavoro;
    frmAnteprimaStampa f(nullptr, QStringLiteral("Fattura 7"), A4(QPageLayout::Landscape), lavoro.disegna(), {});
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The preview has already drawn the job, so only the drawings added from here on belong to the
    // print.
    const int disegniAnteprima = lavoro.disegni;
    Premi(&f, "actStampa");
    // The function refers to local variables of this test, so it is removed as soon as the print
    // is over, before the checks that could leave the test early.
    frmAnteprimaStampa::ImpostaSceltaStampante({});

    QCOMPARE(documento, QStringLiteral("Fattura 7"));
    QCOMPARE(orientamento, QPageLayout::Landscape);
    QCOMPARE(messaggi.conteggio(), 0);
    // A confirmed print draws the job exactly once more; a cancelled one neither draws nor creates
    // the file.
    QCOMPARE(lavoro.disegni - disegniAnteprima, conferma ? 1 : 0);
    QCOMPARE(QFileInfo::exists(uscita), conferma);
    if (conferma)
        QCOMPARE(Campo(ParolePdf::Esegui(QStringLiteral("pdfinfo"), {uscita}), QStringLiteral("Pages")),
                 QStringLiteral("3"));
}

PROVA_MAIN(TestAnteprimaStampa)
} // namespace tst_anteprima_stampa

#include "tst_anteprima_stampa.moc"
