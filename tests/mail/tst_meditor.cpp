// The editing of a standard document outside the program: a real script as
// the editor (it waits for the test's go, then edits the file and exits),
// the desktop's program when no editor is set (the "Fine modifica" window
// ends the wait), an editor that cannot start; the palette of the merge tags
// on screen and the main window minimised meanwhile, a second editing
// refused; the palette's list, its insert with the clipboard, its collapse
// and its refused close; the expanded size kept inside the screen.
#include "support/MessaggiScriptati.h"

#include "common/Impostazioni.h"
#include "mail/frmSelezionaMacro.h"
#include "mail/mEditor.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace tst_meditor {

namespace {

// Looks a window up by object name among the top-level widgets and skips hidden ones, so null
// means "not on screen" even when the object still exists. The checks after an editing rely on
// that to tell that a window has gone.
QWidget *Finestra(const QString &nome)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible())
            return w;
    return nullptr;
}

QByteArray Leggi(const QString &file)
{
    // A file that cannot be opened yields a marker text instead of an empty array, so a failed
    // comparison tells a missing document from an emptied one.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mancante>");
}

} // namespace

class TestMEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Rebuilt for each test function, so the recorded texts and the queued answers never carry
    // over to the next one. Created first in init() and released last in cleanup().
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    // Stands in for the program's main window. mEditor is given the bare pointer while ownership
    // stays here, so the pointer must be withdrawn before the widget is destroyed.
    std::unique_ptr<QWidget> m_principale;
    // The addresses handed to the desktop, in order; an empty list proves that the desktop's
    // program was not asked.
    QList<QUrl> m_aperti;
    // The link handler found before init() replaced it. The services object is shared state that
    // outlives this class, so cleanup() has to put it back.
    std::function<bool(const QUrl &)> m_apriPrima;

    QString cartella() const { return m_dir.path() + QLatin1Char('/'); }
    QString documento() const { return cartella() + QStringLiteral("Temporaneo.rtf"); }
    // Sets the editor's command line as a program setting. cleanup() deletes it, so a test that
    // does not call this runs with no editor set.
    void editor(const QString &comando)
    {
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, mEditor::ImpostazioneEditor, comando);
    }

private slots:
    void initTestCase()
    {
        // Checked before the redirection: when initTestCase fails Qt runs none of the test
        // functions, so no setting is written without a folder to receive it.
        QVERIFY(m_dir.isValid());
        // From here on the settings go to the temporary folder, so writing and deleting the
        // editor's command does not touch those of the person running the tests.
        Impostazioni::ReindirizzaInCartella(m_dir.filePath(QStringLiteral("impostazioni")));
    }
    void init()
    {
        m_messaggi = std::make_unique<MessaggiScriptati>();
        m_principale = std::make_unique<QWidget>();
        m_principale->setObjectName(QStringLiteral("principale"));
        m_principale->show();
        mEditor::ImpostaFinestraPrincipale(m_principale.get());
        // Opening for writing truncates the file, so each test starts from the same text even
        // after editorImpostato() has appended to it.
        QFile f(documento());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 Testo}");
        f.close();
        m_aperti.clear();
        // Saved before the next statement overwrites it; the other way round cleanup() would
        // restore the recording lambda, which holds a pointer to this object.
        m_apriPrima = MainModulo::Servizi().ApriCollegamento;
        // Records the address and reports success, so no real program starts on the desktop and
        // the code under test goes on as if one had opened.
        MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
            m_aperti << u;
            return true;
        };
    }
    // Qt calls this after a failed test too, so the shared handler, the setting and the window
    // pointer are put back whatever happened.
    void cleanup()
    {
        MainModulo::Servizi().ApriCollegamento = m_apriPrima;
        Impostazioni::Elimina(Impostazioni::ChiaveProgramma, mEditor::ImpostazioneEditor);
        // Withdrawn before the reset below, otherwise mEditor would be left holding a pointer to a
        // destroyed widget.
        mEditor::ImpostaFinestraPrincipale(nullptr);
        m_principale.reset();
        m_messaggi.reset();
    }

    void comandoPerFile_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("programma");
        QTest::addColumn<QStringList>("argomenti");
        // The placeholder is replaced where it stands and the file is not added a second time at
        // the end, as it is in the next row.
        QTest::newRow("segnaposto") << "soffice --writer %f"
                                    << "soffice" << QStringList{QStringLiteral("--writer"), QStringLiteral("/d/T.rtf")};
        QTest::newRow("senza segnaposto: il file per ultimo") << "abiword"
                                                              << "abiword" << QStringList{QStringLiteral("/d/T.rtf")};
        // The quotes keep a program path with a space in one piece and are then dropped. The
        // placeholder also works inside a longer argument: --file=%f becomes --file=/d/T.rtf, and
        // --nuovo stays last.
        QTest::newRow("virgolette") << "\"/opt/Mio Editor/ed\" --file=%f --nuovo"
                                    << "/opt/Mio Editor/ed"
                                    << QStringList{QStringLiteral("--file=/d/T.rtf"), QStringLiteral("--nuovo")};
        // An empty expected program stands for "no command at all": blanks alone, or the lone
        // quote of the next row, must give an empty optional and not a command with an empty name.
        QTest::newRow("vuoto") << "  "
                               << "" << QStringList();
        QTest::newRow("virgolette aperte") << "\""
                                           << "" << QStringList();
    }
    void comandoPerFile()
    {
        QFETCH(QString, comando);
        QFETCH(QString, programma);
        QFETCH(QStringList, argomenti);
        const std::optional<mEditor::Comando> c = mEditor::ComandoPerFile(comando, QStringLiteral("/d/T.rtf"));
        // The optional must hold a value exactly when the row expects a program; the test for c
        // below then keeps the empty case from being dereferenced.
        QCOMPARE(c.has_value(), !programma.isEmpty());
        if (c) {
            QCOMPARE(c->cProgramma, programma);
            QCOMPARE(c->argomenti, argomenti);
        }
    }

    // A real program edits the file; while it runs the palette floats, the
    // main window is minimised and a second editing is refused.
    void editorImpostato()
    {
        // The go signal: the script waits until this file exists, so the test decides when the
        // editing ends.
        const QString via = cartella() + QStringLiteral("via");
        const QString script = cartella() + QStringLiteral("editor.sh");
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // $1 is the document and $2 the go file. The wait is bounded at 6000 rounds of 0.05
            // seconds, about five minutes, so a test that stops early does not leave the script
            // running for good. printf adds no newline, which makes the expected content exact.
            f.write("#!/bin/sh\n"
                    "n=0\n"
                    "while [ ! -e \"$2\" ] && [ $n -lt 6000 ]; do sleep 0.05; n=$((n+1)); done\n"
                    "printf ' modificato' >> \"$1\"\n");
            // Closed here so that the whole script is on disk before anything runs it.
            f.close();
            // A newly written file has no execute permission, and without it the script could not
            // be started as a program.
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // The quotes protect paths that contain spaces. QString::arg fills only the numbered
        // markers, so %f survives for mEditor to replace with the document.
        editor(QStringLiteral("\"%1\" %f \"%2\"").arg(script, via));
        bool paletta = false, ridotta = false, rifiutata = false;
        // ApriEditor returns only when the editing is over, so the checks on the meantime have to
        // run from inside its wait; the zero timer fires once events are processed there. The
        // results go into flags because a failing QVERIFY would leave only the lambda, before the
        // go file is created, and the script would keep waiting.
        QTimer::singleShot(0, [&] {
            paletta = Finestra(QStringLiteral("frmSelezionaMacro")) != nullptr;
            ridotta = m_principale->isMinimized();
            // Must come before the go file is created: the refusal can be seen only while the
            // first editing is still under way.
            rifiutata = !mEditor::ApriEditor(QStringLiteral("Temporaneo"), cartella());
            // Creating the empty file releases the script; the temporary QFile closes it at the
            // end of the statement.
            QFile(via).open(QIODevice::WriteOnly);
        });
        QVERIFY(mEditor::ApriEditor(QStringLiteral("Temporaneo"), cartella()));
        // The appended word is already there, so the call came back after the script had finished
        // and not just after it had started.
        QCOMPARE(Leggi(documento()), QByteArray("{\\rtf1 Testo} modificato"));
        QVERIFY(paletta);
        QVERIFY(ridotta);
        QVERIFY(rifiutata);
        // Exactly one text: the refused second call speaks, the first one completes without a
        // message.
        QCOMPARE(m_messaggi->testi(), QStringList{mEditor::MessaggioGiaInModifica});
        QVERIFY(!Finestra(QStringLiteral("frmSelezionaMacro")));
        QVERIFY(!Finestra(QStringLiteral("frmFineModifica")));
        QVERIFY(!m_principale->isMinimized());
        QVERIFY(!mEditor::InModifica());
        // With an editor set the desktop handler must not be called as well, or the document would
        // open twice.
        QVERIFY(m_aperti.isEmpty());
    }

    // No editor set: the desktop's program opens the file, "Fine modifica" ends the wait.
    void programmaDelDesktop()
    {
        // Queued before the blocking call, as in editorImpostato(). Here no process is watched, so
        // the click on the button is what lets ApriEditor return.
        QTimer::singleShot(0, [] {
            if (QWidget *fine = Finestra(QStringLiteral("frmFineModifica")))
                QTest::mouseClick(fine->findChild<QPushButton *>(QStringLiteral("cmdFineModifica")), Qt::LeftButton);
        });
        QVERIFY(mEditor::ApriEditor(QStringLiteral("Temporaneo"), cartella()));
        // One address only, built from the full path of the document with its extension, although
        // the caller passed the bare name and the folder.
        QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(documento())});
        QVERIFY(m_messaggi->testi().isEmpty());
        QVERIFY(!Finestra(QStringLiteral("frmSelezionaMacro")));
        QVERIFY(!m_principale->isMinimized());
        QVERIFY(!mEditor::InModifica());
    }

    void editorMancante()
    {
        editor(cartella() + QStringLiteral("nessuno/editor %f"));
        // The call returns true although the program cannot start: the failure is told by the
        // message, while false is the answer to a second editing. A caller must not read true as
        // "the document was edited".
        QVERIFY(mEditor::ApriEditor(QStringLiteral("Temporaneo"), cartella()));
        QCOMPARE(m_messaggi->conteggio(), 1);
        // Only the fixed beginning is compared, because what follows may vary; the full text is
        // printed if the check fails.
        QVERIFY2(m_messaggi->testi()[0].startsWith(QStringLiteral("Impossibile avviare l'editor dei documenti:")),
                 qPrintable(m_messaggi->testi()[0]));
        // A failed start must undo the preparations too: window not minimised and no editing
        // pending, or the next call would be refused.
        QVERIFY(!m_principale->isMinimized());
        QVERIFY(!mEditor::InModifica());
        QCOMPARE(Leggi(documento()), QByteArray("{\\rtf1 Testo}"));
    }

    void elencoMacro()
    {
        frmSelezionaMacro p;
        p.show();
        QCOMPARE(p.windowTitle(), QStringLiteral("M A C R O"));
        QVERIFY(p.windowFlags() & Qt::WindowStaysOnTopHint);
        auto *elenco = p.findChild<QComboBox *>(QStringLiteral("cmbMacro"));
        QStringList voci;
        for (int i = 0; i < elenco->count(); ++i)
            voci << elenco->itemText(i);
        // Entry 0 is a prompt and not a macro; entries 1 to 24 are the macros. The outer
        // parentheses keep the preprocessor from splitting the braced list at its commas.
        QCOMPARE(voci, (QStringList{QStringLiteral("Selezionare la macro"),
                                    QStringLiteral("Nominativo o Ragione sociale"),
                                    QStringLiteral("Indirizzo"),
                                    QStringLiteral("Comune"),
                                    QStringLiteral("Partita iva"),
                                    QStringLiteral("Telefono"),
                                    QStringLiteral("E-mail"),
                                    QStringLiteral("Provincia"),
                                    QStringLiteral("Cap"),
                                    QStringLiteral("Fax"),
                                    QStringLiteral("Data odierna (gg/mm/aaaa)"),
                                    QStringLiteral("Data odierna (es.: 1 marzo 2004)"),
                                    QStringLiteral("Data odierna (es.: sabato 1 marzo 2004)"),
                                    QStringLiteral("Data odierna (mese e anno)"),
                                    QStringLiteral("Data odierna (anno)"),
                                    QStringLiteral("Elenco completo fatture emesse"),
                                    QStringLiteral("Elenco completo incassi"),
                                    QStringLiteral("Elenco completo fatture con relativi incassi"),
                                    QStringLiteral("Estratto conto completo"),
                                    QStringLiteral("Saldo attuale del cliente"),
                                    QStringLiteral("Elenco fatture non ancora saldate"),
                                    QStringLiteral("Elenco fatture pro-forma aperte (con importi da fatturare)"),
                                    QStringLiteral("Totale fatture pro-forma aperte (con importi da fatturare)"),
                                    QStringLiteral("Obbligatorio da inserire a inizio documento"),
                                    QStringLiteral("Obbligatorio da inserire a fine documento")}));
        // The tags share their index with the entries above, so entry 3, "Comune", stands for
        // @003Comune. Reordering one list without the other would insert the wrong tag.
        QCOMPARE(frmSelezionaMacro::Macro().mid(1, 3),
                 (QStringList{QStringLiteral("@001Nominativo"), QStringLiteral("@002Indirizzo"),
                              QStringLiteral("@003Comune")}));
        // Index and tag number part here: there is no @010, so entry 10 carries @011Oggi. A tag
        // cannot be worked out from its position.
        QCOMPARE(frmSelezionaMacro::Macro().mid(9, 2),
                 (QStringList{QStringLiteral("@009Fax"), QStringLiteral("@011Oggi")}));
        // With no length given, mid() runs to the end, so this also proves that entry 24 is the
        // last. The two document markers are in square brackets and have no number.
        QCOMPARE(
            frmSelezionaMacro::Macro().mid(19),
            (QStringList{QStringLiteral("@105Saldo"), QStringLiteral("@106ElencoFattureNonSaldate"),
                         QStringLiteral("@201ElencoFattureProForma"), QStringLiteral("@202TotaleFattureProFormaAperte"),
                         QStringLiteral("[@INIZIODOCUMENTO]"), QStringLiteral("[@FINEDOCUMENTO]")}));
    }

    // The mouse over the collapsed palette expands it; an entry enables the
    // insert; the answer to the question; collapsed again on entry 0.
    void inserisciMacro_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QStringList>("messaggi");
        // The question shows both the entry's label and its tag. Answering yes adds a second
        // message about pasting; answering no ends there.
        const QString domanda = QStringLiteral("Sei sicuro di voler inserire la macro Comune (@003Comune)?");
        QTest::newRow("si") << int(tqSistema::vbYes)
                            << QStringList{domanda,
                                           QStringLiteral("La macro è negli appunti: incollarla nel documento con "
                                                          "Ctrl+V.")};
        QTest::newRow("no: la macro resta negli appunti") << int(tqSistema::vbNo) << QStringList{domanda};
    }
    void inserisciMacro()
    {
        QFETCH(int, risposta);
        QFETCH(QStringList, messaggi);
        frmSelezionaMacro p;
        p.show();
        const QSize compressa = p.size();
        auto *etichetta = p.findChild<QLabel *>(QStringLiteral("lblSeleziona"));
        auto *elenco = p.findChild<QComboBox *>(QStringLiteral("cmbMacro"));
        auto *inserisci = p.findChild<QPushButton *>(QStringLiteral("cmdInserisci"));
        QVERIFY(etichetta->isVisible());
        QVERIFY(!elenco->isVisible());
        // A move with no button pressed, sent straight to the label. sendEvent returns after
        // delivery, so the expansion can be checked at once and the real pointer's position does
        // not matter.
        QMouseEvent movimento(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(etichetta, &movimento);
        QVERIFY(p.Espansa());
        QVERIFY(elenco->isVisible());
        QVERIFY(!etichetta->isVisible());
        // The factors are applied to the size measured while collapsed, each side rounded by
        // itself: 100 by 40 would become 280 by 76.
        QCOMPARE(p.size(), QSize(qRound(compressa.width() * 2.8), qRound(compressa.height() * 1.9)));
        QVERIFY(!inserisci->isEnabled());
        elenco->setCurrentIndex(3);
        QVERIFY(inserisci->isEnabled());
        // Going back to the prompt must disable the button again, since entry 0 has no macro to
        // insert.
        elenco->setCurrentIndex(0);
        QVERIFY(!inserisci->isEnabled());
        elenco->setCurrentIndex(3);
        // The answer has to be queued before the click, because the question is asked and answered
        // while the click is being handled.
        m_messaggi->rispondi({quint8(risposta)});
        QTest::mouseClick(inserisci, Qt::LeftButton);
        QCOMPARE(m_messaggi->testi(), messaggi);
        QCOMPARE(m_messaggi->richieste()[0].stile, 36);
        QCOMPARE(m_messaggi->richieste()[0].titolo, QStringLiteral("M A C R O"));
        // Checked for both answers: the tag, followed by one blank, is on the clipboard even after
        // a no.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("@003Comune "));
        QVERIFY(!p.Espansa());
        QCOMPARE(elenco->currentIndex(), 0);
        // The measured collapsed size has to come back exactly; otherwise each use would change
        // the size that the next expansion starts from.
        QCOMPARE(p.size(), compressa);
        QVERIFY(etichetta->isVisible());
    }

    // The user cannot close the palette: it collapses and stays.
    void chiusuraRifiutata()
    {
        frmSelezionaMacro p;
        p.show();
        p.Espandi();
        // QWidget::close returns false when the close event is refused. The attempt still
        // collapses the palette, which is why it is expanded first.
        QVERIFY(!p.close());
        QVERIFY(p.isVisible());
        QVERIFY(!p.Espansa());
        // The way for the program itself to take the palette off the screen, since close() is
        // refused.
        p.Scarica();
        QVERIFY(!p.isVisible());
    }

    void guida()
    {
        int guide = 0;
        const auto prima = MainModulo::Servizi().MostraGuida;
        // The handler refers to a local counter, so it may stay installed only while this function
        // runs.
        MainModulo::Servizi().MostraGuida = [&] { ++guide; };
        frmSelezionaMacro p;
        p.show();
        p.Espandi();
        QTest::mouseClick(p.findChild<QPushButton *>(QStringLiteral("cmdGuida")), Qt::LeftButton);
        // Restored before the comparisons: a failing QCOMPARE returns at once and would leave the
        // shared handler pointing at a counter that no longer exists.
        MainModulo::Servizi().MostraGuida = prima;
        QCOMPARE(guide, 1);
        QVERIFY(!p.Espansa());
    }

    void geometriaEspansa_data()
    {
        QTest::addColumn<QRect>("compressa");
        QTest::addColumn<QRect>("schermo");
        QTest::addColumn<QRect>("espansa");
        const QRect schermo(0, 0, 1000, 800);
        QTest::newRow("in alto a sinistra") << QRect(0, 0, 100, 40) << schermo << QRect(0, 0, 280, 76);
        QTest::newRow("al centro") << QRect(300, 200, 100, 40) << schermo << QRect(300, 200, 280, 76);
        // Expanded from x 900 the palette would end at 1180, past the edge at 1000, so it moves
        // left to 1000 - 280 = 720. The height still fits, so y stays 10.
        QTest::newRow("bordo destro") << QRect(900, 10, 100, 40) << schermo << QRect(720, 10, 280, 76);
        // 720 + 280 is exactly 1000: touching the edge counts as inside and nothing moves. An
        // off-by-one in the comparison would show here.
        QTest::newRow("esattamente al bordo destro") << QRect(720, 10, 100, 40) << schermo << QRect(720, 10, 280, 76);
        // The same rule downwards: 780 + 76 passes 800, so y becomes 800 - 76 = 724. The next row
        // needs both shifts together.
        QTest::newRow("bordo inferiore") << QRect(10, 780, 100, 40) << schermo << QRect(10, 724, 280, 76);
        QTest::newRow("angolo in basso a destra") << QRect(990, 790, 100, 40) << schermo << QRect(720, 724, 280, 76);
        QTest::newRow("fuori a sinistra e in alto") << QRect(-20, -10, 100, 40) << schermo << QRect(0, 0, 280, 76);
        // A screen that does not start at 0: its right edge is 1920 + 1280 = 3200, so x becomes
        // 3200 - 280 = 2920. Using the width alone would throw the palette onto another screen.
        QTest::newRow("secondo schermo") << QRect(3100, 5, 100, 40) << QRect(1920, 0, 1280, 1024)
                                         << QRect(2920, 5, 280, 76);
        // Sizes are rounded, not cut: 101 * 2.8 = 282.8 gives 283 and 41 * 1.9 = 77.9 gives 78.
        QTest::newRow("arrotondata") << QRect(0, 0, 101, 41) << schermo << QRect(0, 0, 283, 78);
    }
    void geometriaEspansa()
    {
        QFETCH(QRect, compressa);
        QFETCH(QRect, schermo);
        QFETCH(QRect, espansa);
        // The function is static and takes the screen as an argument, so edge cases and a second
        // screen are tried without a window or such a monitor.
        QCOMPARE(frmSelezionaMacro::GeometriaEspansa(compressa, schermo), espansa);
    }
};

PROVA_MAIN(TestMEditor)
} // namespace tst_meditor

#include "tst_meditor.moc"
