// The backup wizard and the copy of the data folder as a user meets them:
// offscreen windows driven by their controls' names, the message box and the
// folder picker scripted, real files in a temporary data folder.
#include "support/AmbienteAziende.h"

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "companies/CopiaArchivi.h"
#include "companies/RegistraAziende.h"
#include "companies/SfogliaCartelle.h"
#include "companies/frmCopiaArchiviTq.h"
#include "companies/frmWizard.h"
#include "companies/mCataloghi.h"
#include "platform/cArchivioCopia.h"
#include "shell/Avvio.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QProcess>
#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

namespace tst_finestrebackup {

using namespace AziendaDiProva;
namespace md = mDittaInLinea;

// Every slot but init, cleanup and the _data tables is a test, and Qt Test runs init before and
// cleanup after each one, once for each row of its table. A row therefore starts from new
// companies, an empty message list and a picker that gives nothing. Tests script the answers
// first, then build the window and drive it, and at the end read what was shown, saved and written
// to disk.
class TestFinestreBackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registrazione();
    void navigazione_data();
    void navigazione();
    void commento();
    void destinazione_data();
    void destinazione();
    void fine();
    void origineCopia_data();
    void origineCopia();
    void copiaArchivi();
    void copiaArchiviRifiutata_data();
    void copiaArchiviRifiutata();

private:
    // Ends with a slash, so callers append a file name directly. It reads m_a, so it works only
    // between init and cleanup.
    QString documenti() const { return m_a->cartelle.dati() + QStringLiteral("DOC/"); }
    // Searches the whole tree of children for an object with this name and of type T. A missing or
    // differently typed control ends the whole run through qFatal, which is why callers use the
    // pointer without checking it.
    template <class T> T *controllo(QWidget *w, const QString &nome)
    {
        T *c = w->findChild<T *>(nome);
        if (!c)
            qFatal("controllo %s mancante", qPrintable(nome));
        return c;
    }
    // Sends a real press and release to the middle of the button, so a disabled button ignores it
    // as it would ignore a user.
    void clic(QWidget *w, const QString &nome) { QTest::mouseClick(controllo<QPushButton>(w, nome), Qt::LeftButton); }
    // Built again for each row, so files, settings and messages are reached through a fresh
    // environment each time.
    std::unique_ptr<AmbienteAziende> m_a;
    QStringList m_sfoglia; // the starting folders the picker was opened with
    // What the scripted picker returns; empty stands for no folder chosen.
    QString m_sceltaSfoglia;
};

// The order matters: the environment comes first because the paths and companies live in its
// folders, the companies exist before one of them is opened, and the picker is scripted before a
// test can build a window.
void TestFinestreBackup::init()
{
    m_a = std::make_unique<AmbienteAziende>();
    // The documents folder lies inside the data folder, so a copy of the whole tree carries it
    // along as Velmorasti/DOC.
    tg::Percorso(tg::PercorsoDocumenti, documenti());
    QDir().mkpath(documenti());
    m_a->creaAzienda(QStringLiteral("A"), QStringLiteral("Prima"));
    m_a->creaAzienda(QStringLiteral("B"), QStringLiteral("Seconda"));
    mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), QStringLiteral("A"),
                             QStringLiteral("Prima"));
    mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), QStringLiteral("B"),
                             QStringLiteral("Seconda"));
    // The second company is the one in line, so a test can tell "the company in line is ticked"
    // from "the first row is ticked".
    md::ImpostaAziendaInLinea(QStringLiteral("B"));
    md::ApriAzienda(true);
    // Several tests compare the complete list of messages, so whatever the opening above showed
    // must not count.
    m_a->servizi.azzera();
    m_sfoglia.clear();
    m_sceltaSfoglia.clear();
    // The choice is read when the picker opens, not here, so a test can set m_sceltaSfoglia later.
    // The function captures this and stays installed until cleanup takes it away.
    SfogliaCartelle::ImpostaScelta([this](QWidget *, const QString &iniziale, const QString &) {
        m_sfoglia << iniziale;
        return m_sceltaSfoglia;
    });
}

// Runs after a failed test too, so the scripted picker and the fixed clock of copiaArchivi cannot
// reach the next test.
void TestFinestreBackup::cleanup()
{
    SfogliaCartelle::ImpostaScelta({});
    Orologio::Imposta({});
    m_a.reset();
}

// First builds each registered window through its factory and compares the real class behind the
// name, then calls the restore service and gives up at the choice of the archive.
void TestFinestreBackup::registrazione()
{
    QHash<QString, QWidget *> finestre;
    RegistraAziende([&](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
        // Built without a parent, so the test owns the windows and deletes them below.
        finestre.insert(nome, fabbrica(nullptr));
    });
    QCOMPARE(finestre.value(QStringLiteral("frmWizard"))->metaObject()->className(), "frmWizard");
    QCOMPARE(finestre.value(QStringLiteral("frmCopiaArchiviTq"))->metaObject()->className(), "frmCopiaArchiviTq");
    qDeleteAll(finestre);

    // The shell's restore is the real one: it asks for the archive (given up here), then opens the company again.
    bool chiesto = false;
    // The empty path stands for a user who gives up; the flag proves that the restore got as far
    // as asking.
    cArchivioCopia::ImpostaSceltaArchivio([&chiesto](QWidget *, const QString &) {
        chiesto = true;
        return QString();
    });
    MainModulo::Servizi().RipristinaCopiaSicurezza();
    // Cleared before the first check below, because a failing QVERIFY returns at once and the
    // scripted choice holds a reference to the local flag.
    cArchivioCopia::ImpostaSceltaArchivio({});
    MainModulo::RipristinaServizi();
    QVERIFY(chiesto);
    // Nothing restored, nothing said (the company's own reminders at its opening aside).
    QVERIFY(!m_a->testi().contains(QStringLiteral("Funzione non ancora disponibile in questa versione.")));
    QCOMPARE(m_a->testi(QStringLiteral("Fine")), QStringList());
    QCOMPARE(m_a->testi(QStringLiteral("Avvertimento")), QStringList());
    // Giving up must leave the user where they were: same company in line, and its database open.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("B"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
}

// Without companies the list of step 2 has no use, so the path jumps from 1 to 3 going forward and
// from 3 to 1 coming back.
void TestFinestreBackup::navigazione_data()
{
    QTest::addColumn<bool>("studio");
    QTest::addColumn<QList<int>>("avanti");   // the steps Avanti goes through from step 0
    QTest::addColumn<QList<int>>("indietro"); // then Indietro from step 5
    QTest::addColumn<QString>("dati");        // the summary's data line
    QTest::newRow("aziende") << true << QList<int>{1, 2, 3, 4, 5} << QList<int>{4, 3, 2, 1, 0} << "Backup azienda";
    QTest::newRow("solo documenti") << false << QList<int>{1, 3, 4, 5} << QList<int>{4, 3, 1, 0}
                                    << "Backup documenti standard";
}

// Walks the wizard to the summary and back to step 0, checking at each stop which buttons are
// enabled.
void TestFinestreBackup::navigazione()
{
    QFETCH(bool, studio);
    QFETCH(QList<int>, avanti);
    QFETCH(QList<int>, indietro);
    QFETCH(QString, dati);
    const QString destinazione = m_a->cartelle.radice() + QStringLiteral("backup/");
    QDir().mkpath(destinazione);
    // Saved before the wizard is built, since the wizard starts with this folder in txtTarget. The
    // folder exists, so step 3 lets Avanti through without a question.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("Backup"), destinazione);
    frmWizard w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Copia di sicurezza guidata"));
    QCOMPARE(controllo<QLineEdit>(&w, QStringLiteral("txtTarget"))->text(), destinazione);
    // No .rtf among the documents: the box stays off, and unticking the companies ticks it all the same.
    QVERIFY(!controllo<QCheckBox>(&w, QStringLiteral("chkDocumenti"))
                 ->isEnabledTo(controllo<QGroupBox>(&w, QStringLiteral("fraStep1"))));
    // cmdNav2 is Indietro, cmdNav3 Avanti and cmdNav4 Fine. At step 0 there is nothing to go back
    // to.
    QVERIFY(!controllo<QPushButton>(&w, QStringLiteral("cmdNav2"))->isEnabled());
    if (!studio) {
        controllo<QCheckBox>(&w, QStringLiteral("chkStudio"))->setChecked(false);
        QVERIFY(controllo<QCheckBox>(&w, QStringLiteral("chkDocumenti"))->isChecked());
    }
    // Fine is checked before each click, so it must stay off on all the steps before the last one,
    // where Avanti goes off in its place.
    for (int passo : avanti) {
        QVERIFY(!controllo<QPushButton>(&w, QStringLiteral("cmdNav4"))->isEnabled());
        clic(&w, QStringLiteral("cmdNav3"));
        QCOMPARE(w.PassoCorrente(), passo);
        if (passo == 2) {
            // The company in line is ticked.
            const auto *elenco = controllo<QTreeWidget>(&w, QStringLiteral("lswElenco"));
            QCOMPARE(elenco->topLevelItemCount(), 2);
            QCOMPARE(elenco->topLevelItem(0)->checkState(0), Qt::Unchecked);
            QCOMPARE(elenco->topLevelItem(1)->text(1), QStringLiteral("B"));
            QCOMPARE(elenco->topLevelItem(1)->checkState(0), Qt::Checked);
        }
    }
    QVERIFY(controllo<QPushButton>(&w, QStringLiteral("cmdNav4"))->isEnabled());
    QVERIFY(!controllo<QPushButton>(&w, QStringLiteral("cmdNav3"))->isEnabled());
    // Before Fine nothing is done: the summary says what Fine will do, never that it is done.
    auto *riepilogo = controllo<QGroupBox>(&w, QStringLiteral("fraStep5"));
    // The title is added by hand because a group box draws it itself, without a QLabel. Hidden
    // labels are left out, as the user cannot read them.
    QStringList scritte{riepilogo->title()};
    for (const QLabel *l : riepilogo->findChildren<QLabel *>())
        if (l->isVisible())
            scritte << l->text();
    QVERIFY2(!scritte.join(QLatin1Char('|')).contains(QStringLiteral("completata")), qPrintable(scritte.join('|')));
    QVERIFY(scritte.contains(QStringLiteral("La copia di sicurezza verrà creata con le seguenti impostazioni:")));
    QCOMPARE(controllo<QLabel>(&w, QStringLiteral("etcInfo0"))->text(), dati);
    QCOMPARE(controllo<QLabel>(&w, QStringLiteral("etcInfo2"))->text(), destinazione);
    // The first click leaves the summary, and Fine must go off with it.
    for (int passo : indietro) {
        clic(&w, QStringLiteral("cmdNav2"));
        QCOMPARE(w.PassoCorrente(), passo);
        QVERIFY(!controllo<QPushButton>(&w, QStringLiteral("cmdNav4"))->isEnabled());
    }
    // The whole trip, forward and back, shows no message box.
    QCOMPARE(m_a->testi(), QStringList());
}

// Follows the comment of step 4 through its life: composed from what is ticked, limited while
// typing, emptied when the selection changes, then composed again.
void TestFinestreBackup::commento()
{
    // One .rtf file is what makes the documents box available; navigazione covers the folder
    // without any.
    AmbienteAziende::scriviFile(documenti() + QStringLiteral("lettera.rtf"), "rtf");
    // An existing folder, so that step 3 does not stop the way to step 4.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("Backup"), m_a->cartelle.radice());
    frmWizard w;
    w.show();
    auto *note = controllo<QPlainTextEdit>(&w, QStringLiteral("txtNote"));
    auto *contatore = controllo<QLabel>(&w, QStringLiteral("etcLabel3"));
    // isEnabledTo looks at the box up to its group only, so the state of the group or the window
    // does not blur the answer.
    QVERIFY(controllo<QCheckBox>(&w, QStringLiteral("chkDocumenti"))
                ->isEnabledTo(controllo<QGroupBox>(&w, QStringLiteral("fraStep1"))));
    controllo<QCheckBox>(&w, QStringLiteral("chkDocumenti"))->setChecked(true);
    // Two clicks reach the list at step 2. Company B is already ticked as the one in line, so only
    // A is added, and two more clicks reach the comment.
    clic(&w, QStringLiteral("cmdNav3"));
    clic(&w, QStringLiteral("cmdNav3"));
    controllo<QTreeWidget>(&w, QStringLiteral("lswElenco"))->topLevelItem(0)->setCheckState(0, Qt::Checked);
    clic(&w, QStringLiteral("cmdNav3"));
    clic(&w, QStringLiteral("cmdNav3"));
    QCOMPARE(w.PassoCorrente(), 4);
    // Split on runs of line ends, so the test fixes the lines and their order but not how many
    // breaks separate them.
    QCOMPARE(note->toPlainText().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts),
             QStringList({QStringLiteral("Azienda A Prima"), QStringLiteral("Azienda B Seconda"),
                          QStringLiteral("Documenti standard")}));
    // Line ends count towards the limit as well. The three lines alone take 15 + 17 + 18 = 50
    // characters, so fewer than 206 remain.
    QCOMPARE(contatore->text(), QStringLiteral("(caratteri disponibili: %1)").arg(256 - note->toPlainText().size()));

    // Typed past the limit: it stops at 256.
    note->selectAll();
    // The first key replaces the selected text; of the 300 typed, the last 44 are dropped.
    QTest::keyClicks(note, QString(300, QLatin1Char('x')));
    QCOMPARE(note->toPlainText().size(), 256);
    QCOMPARE(contatore->text(), QStringLiteral("(caratteri disponibili: 0)"));

    // Unticking a company empties the comment, composed again at step 4.
    clic(&w, QStringLiteral("cmdNav2"));
    clic(&w, QStringLiteral("cmdNav2"));
    // The box held 256 characters typed by hand at this point: a change in the selection discards
    // the user's own text too, not just a composed one.
    controllo<QTreeWidget>(&w, QStringLiteral("lswElenco"))->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QVERIFY(note->toPlainText().isEmpty());
    clic(&w, QStringLiteral("cmdNav3"));
    clic(&w, QStringLiteral("cmdNav3"));
    QCOMPARE(note->toPlainText().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts),
             QStringList({QStringLiteral("Azienda A Prima"), QStringLiteral("Documenti standard")}));

    // No company ticked: step 2 stays.
    clic(&w, QStringLiteral("cmdNav2"));
    clic(&w, QStringLiteral("cmdNav2"));
    // The documents box is still ticked here, yet that is not enough: while companies are part of
    // the backup, at least one must be chosen.
    controllo<QTreeWidget>(&w, QStringLiteral("lswElenco"))->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    clic(&w, QStringLiteral("cmdNav3"));
    QCOMPARE(w.PassoCorrente(), 2);
    QCOMPARE(m_a->testi(QStringLiteral("Avvertimento")),
             QStringList(QStringLiteral("E' obbligatorio selezionare almeno un'azienda!")));
    QCOMPARE(m_a->servizi.messaggi.last().stile, 16);
}

// Each row is one attempt to leave step 3: passo is 4 when the destination is accepted and 3 when
// it is refused.
void TestFinestreBackup::destinazione_data()
{
    QTest::addColumn<QString>("testo"); // typed into txtTarget, relative to the test folder ("" for none)
    QTest::addColumn<QList<quint8>>("risposte");
    QTest::addColumn<QString>("scelta"); // what the picker gives
    QTest::addColumn<int>("passo");      // where the wizard stands afterwards
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("atteso"); // txtTarget afterwards
    // Only the end of the question; the test compares endings, so the text in front of it is left
    // free.
    const QString domanda = QStringLiteral("non esiste! Si desidera crearla ?");
    const QString valido = QStringLiteral("Occorre inserire un percorso destinazione valido!");
    QTest::newRow("vuota") << "" << QList<quint8>{} << "" << 3 << QStringList{valido} << "";
    // The folder picked replaces the text and gains a closing slash, but the wizard stays on step
    // 3 until Avanti is pressed again. A typed path, as in the next row, keeps its form.
    QTest::newRow("vuota, cartella scelta")
        << "" << QList<quint8>{} << "scelta" << 3 << QStringList{valido} << "scelta/";
    QTest::newRow("esistente") << "esiste" << QList<quint8>{} << "" << 4 << QStringList{} << "esiste";
    // Two missing levels, so a Yes has to create the parent as well.
    QTest::newRow("da creare, Sì") << "nuova/sotto" << QList<quint8>{tqSistema::vbYes} << "" << 4
                                   << QStringList{domanda} << "nuova/sotto";
    // A No counts as a refusal: the question is followed by the message about the invalid path,
    // and the typed text stays.
    QTest::newRow("da creare, No") << "nuova/sotto" << QList<quint8>{tqSistema::vbNo} << "" << 3
                                   << QStringList{domanda, valido} << "nuova/sotto";
    // The path exists but is not a folder, so it is refused without an offer to create it.
    QTest::newRow("un file") << "file" << QList<quint8>{} << "" << 3 << QStringList{valido} << "file";
    // Starts with a slash, so it is used as it stands instead of under the test folder. The answer
    // is No, so nothing is created at the root of the disk.
    QTest::newRow("tre caratteri") << "/x/" << QList<quint8>{tqSistema::vbNo} << "" << 3 << QStringList{domanda, valido}
                                   << "/x/";
}

// Types the destination at step 0, walks to step 3 and tries to leave it; only that fourth click
// puts the path to the test.
void TestFinestreBackup::destinazione()
{
    QFETCH(QString, testo);
    QFETCH(QList<quint8>, risposte);
    QFETCH(QString, scelta);
    QFETCH(int, passo);
    QFETCH(QStringList, messaggi);
    QFETCH(QString, atteso);
    const QString radice = m_a->cartelle.radice();
    // Turns "esiste" into a path under the test folder, leaves a path starting with a slash alone,
    // and keeps the empty text empty, as otherwise the "vuota" rows would name the test folder
    // itself.
    const auto assoluto = [&radice](const QString &t) {
        return t.isEmpty() || t.startsWith(QLatin1Char('/')) ? t : radice + t;
    };
    QDir().mkpath(radice + QStringLiteral("esiste"));
    AmbienteAziende::scriviFile(radice + QStringLiteral("file"));
    if (!scelta.isEmpty())
        m_sceltaSfoglia = radice + scelta;
    for (quint8 r : risposte)
        m_a->servizi.risposte.enqueue(r);
    frmWizard w;
    w.show();
    // Typed with spaces around it, while the expected text has none: the wizard must trim it, and
    // spaces alone must count as empty.
    controllo<QLineEdit>(&w, QStringLiteral("txtTarget"))
        ->setText(QStringLiteral("  ") + assoluto(testo) + QStringLiteral(" "));
    for (int i = 0; i < 3; ++i)
        clic(&w, QStringLiteral("cmdNav3"));
    QCOMPARE(w.PassoCorrente(), 3);
    clic(&w, QStringLiteral("cmdNav3"));

    QCOMPARE(w.PassoCorrente(), passo);
    QCOMPARE(controllo<QLineEdit>(&w, QStringLiteral("txtTarget"))->text(), assoluto(atteso));
    const QStringList mostrati = m_a->testi();
    QCOMPARE(mostrati.size(), messaggi.size());
    for (int i = 0; i < messaggi.size(); ++i)
        QVERIFY2(mostrati.at(i).endsWith(messaggi.at(i)), qPrintable(mostrati.at(i)));
    // The picker opens after every refusal, at the destination typed.
    QCOMPARE(m_sfoglia.size(), passo == 3 ? 1 : 0);
    // Only the row answered Yes gets here: the folder is created on leaving step 3, without
    // waiting for Fine.
    if (passo == 4 && !risposte.isEmpty())
        QVERIFY(QFileInfo(assoluto(testo)).isDir());
    // Only Fine writes the setting.
    w.reject();
    QCOMPARE(Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, QStringLiteral("Backup")), QString());
}

// Carries the wizard through to Fine, with the destination taken from the Sfoglia button instead
// of typed, then opens the archive with an outside program to see what was really written.
void TestFinestreBackup::fine()
{
    const QString destinazione = m_a->cartelle.radice() + QStringLiteral("backup/");
    QDir().mkpath(destinazione);
    // Already ends with a slash, and the text is expected to be identical: a second one must not
    // be added.
    m_sceltaSfoglia = destinazione;
    frmWizard w;
    w.show();
    clic(&w, QStringLiteral("cmdNav3"));
    clic(&w, QStringLiteral("cmdNav3"));
    clic(&w, QStringLiteral("cmdNav3"));
    clic(&w, QStringLiteral("cmdSfoglia"));
    QCOMPARE(controllo<QLineEdit>(&w, QStringLiteral("txtTarget"))->text(), destinazione);
    clic(&w, QStringLiteral("cmdNav3"));
    clic(&w, QStringLiteral("cmdNav3"));
    QCOMPARE(w.PassoCorrente(), 5);
    clic(&w, QStringLiteral("cmdNav4"));

    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Written, and said so with the archive's name.
    QCOMPARE(m_a->testi(QStringLiteral("Copia di sicurezza guidata")),
             QStringList(QStringLiteral("Copia di sicurezza completata con successo nell'archivio '") + destinazione +
                         QStringLiteral("Velmorasti.TQB'.")));
    QCOMPARE(Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, QStringLiteral("Backup")), destinazione);
    QProcess unzip;
    // Needs the unzip program on the machine; -Z1 prints just the entry names, one to a line.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), destinazione + QStringLiteral("Velmorasti.TQB")});
    // False as well when the program cannot be started.
    QVERIFY(unzip.waitForFinished(60000));
    QCOMPARE(unzip.exitCode(), 0);
    QStringList voci = QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The order inside the archive is not part of the check. Sorted, the database comes first
    // because "V" precedes "{".
    voci.sort();
    // Only B is there, the company ticked from the start; A was never chosen.
    QCOMPARE(voci,
             QStringList({QStringLiteral("{STUDIO}{B}Velmorasti.db"), QStringLiteral("{STUDIO}{B}{RAGIONESOCIALE}")}));
    // The company in line is open again.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("B"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
}

// The source of the copy is the folder above the last part of the data path, without a closing
// slash. The second row has the program's name earlier in the path too, so cutting at its first
// occurrence would give the wrong folder; the third has it in capitals.
void TestFinestreBackup::origineCopia_data()
{
    QTest::addColumn<QString>("dati"); // the data folder under the test folder
    QTest::addColumn<QString>("origine");
    QTest::newRow("consueta") << "ARCHIVI.TQ/Velmorasti/"
                              << "ARCHIVI.TQ";
    QTest::newRow("nome del programma due volte") << "Velmorasti/ARCHIVI.TQ/Velmorasti/"
                                                  << "Velmorasti/ARCHIVI.TQ";
    QTest::newRow("altre maiuscole") << "ARCHIVI.TQ/VELMORASTI/"
                                     << "ARCHIVI.TQ";
}

// Only the path setting changes: the test does not create the folders named in the rows.
void TestFinestreBackup::origineCopia()
{
    QFETCH(QString, dati);
    QFETCH(QString, origine);
    tg::Percorso(tg::PercorsoArchivi, m_a->cartelle.radice() + dati);
    QCOMPARE(CopiaArchivi::CartellaOrigine(), m_a->cartelle.radice() + origine);
    tg::Percorso(tg::PercorsoArchivi, m_a->cartelle.dati());
}

// Copies the whole tree while another connection holds a write in progress, then compares the
// result with the source.
void TestFinestreBackup::copiaArchivi()
{
    const QString destinazione = m_a->cartelle.radice() + QStringLiteral("copie");
    QDir().mkpath(destinazione);
    AmbienteAziende::scriviFile(m_a->cartelle.fe() + QStringLiteral("fattura.xml"), "xml");
    // Named like a database but not one: it must be copied as a plain file and not make the copy
    // fail.
    AmbienteAziende::scriviFile(m_a->cartelle.dati() + QStringLiteral("DOC/Thumbs.db"), "non un database");
    Impostazioni::ScriviTesto(CopiaArchivi::ChiaveProduttore, CopiaArchivi::ValoreDestinazione, destinazione);
    // The copy's folder takes its name from this time, down to the minute: 14:30:59 gives "1430",
    // the seconds being cut and not rounded up.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 15), QTime(14, 30, 59)); });
    // Another user is writing into a company: the copy holds what was committed.
    SQLite::Database altro((m_a->cartelle.azienda(QStringLiteral("A")) + QStringLiteral("Velmorasti.db")).toStdString(),
                           SQLite::OPEN_READWRITE);
    // Takes the write lock at once, and the transaction stays open during the copy, so "In corso"
    // is never committed.
    altro.exec("BEGIN IMMEDIATE");
    altro.exec("UPDATE DatiStudio SET Denominazione = 'In corso'");

    frmCopiaArchiviTq w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Copia Completa Archivi.tq"));
    QCOMPARE(controllo<QLabel>(&w, QStringLiteral("etcOrigine"))->text(),
             m_a->cartelle.radice() + QStringLiteral("ARCHIVI.TQ"));
    QCOMPARE(controllo<QLineEdit>(&w, QStringLiteral("txtTarget"))->text(), destinazione);
    QCOMPARE(controllo<QLabel>(&w, QStringLiteral("etcLabel0"))->toolTip(), destinazione);
    // The box cannot be typed in, so the destination shown comes from the saved setting.
    QVERIFY(!controllo<QLineEdit>(&w, QStringLiteral("txtTarget"))->isEnabled());
    QVERIFY(controllo<QTextBrowser>(&w, QStringLiteral("html"))
                ->toHtml()
                .contains(QStringLiteral("/public/documenti/CopiaArchiviTQ.htm")));
    clic(&w, QStringLiteral("TQButton1_0"));
    // Undone only after the copy has run, and before the two database files are compared, so the
    // source is back to its committed content.
    altro.exec("ROLLBACK");

    // Ends with a slash for the file names below; the message shows the path without it, hence
    // chopped(1).
    const QString copia = destinazione + QStringLiteral("/Archivi.TQ 2024-03-15 1430/");
    QCOMPARE(m_a->testi(QStringLiteral("Copia Completa Archivi.tq")),
             QStringList(QStringLiteral("Copia della cartella Archivi.tq completata con successo in '") +
                         copia.chopped(1) + QStringLiteral("'.")));
    QVERIFY(w.isHidden());
    QCOMPARE(AmbienteAziende::contenuto(copia + QStringLiteral("Velmorasti/DIT/A/Velmorasti.db")),
             AmbienteAziende::contenuto(m_a->cartelle.azienda(QStringLiteral("A")) + QStringLiteral("Velmorasti.db")));
    QVERIFY(QFileInfo::exists(copia + QStringLiteral("Velmorasti/CatalogoDitte.db")));
    // FE lies beside the program's folder and not in it, so finding it shows that the copy starts
    // one level higher.
    QVERIFY(QFileInfo::exists(copia + QStringLiteral("FE/fattura.xml")));
    QVERIFY(QFileInfo::exists(copia + QStringLiteral("Velmorasti/DOC/Thumbs.db")));
    QCOMPARE(Impostazioni::LeggiTesto(CopiaArchivi::ChiaveProduttore, CopiaArchivi::ValoreDestinazione), destinazione);
}

// In the messages %1 stands for the test folder, whose path is known only at run time.
void TestFinestreBackup::copiaArchiviRifiutata_data()
{
    QTest::addColumn<QString>("destinazione"); // under the test folder ("" for none)
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("vuota") << ""
                           << "È obbligatorio indicare il percorso dove si desidera copiare la cartella Archivi.tq!";
    QTest::newRow("inesistente") << "manca"
                                 << "La cartella destinazione specificata '%1manca' non esiste!";
    // This folder does exist, so it is refused for its place alone: a copy written there would lie
    // inside its own source.
    QTest::newRow("dentro l'origine") << "ARCHIVI.TQ/Velmorasti/DOC"
                                      << "La cartella destinazione specificata '%1ARCHIVI.TQ/Velmorasti/DOC' si trova "
                                         "all'interno della cartella da copiare: indicare un percorso diverso!";
}

// Each refusal must give exactly one message, leave the window open for another try, and write
// nothing.
void TestFinestreBackup::copiaArchiviRifiutata()
{
    QFETCH(QString, destinazione);
    QFETCH(QString, messaggio);
    const QString radice = m_a->cartelle.radice();
    QDir().mkpath(documenti());
    if (!destinazione.isEmpty())
        Impostazioni::ScriviTesto(CopiaArchivi::ChiaveProduttore, CopiaArchivi::ValoreDestinazione,
                                  radice + destinazione);
    frmCopiaArchiviTq w;
    w.show();
    clic(&w, QStringLiteral("TQButton1_0"));
    // The row without a %1 is compared as it is, since calling arg on it would only log a warning.
    QCOMPARE(m_a->testi(), QStringList(messaggio.contains(QLatin1String("%1")) ? messaggio.arg(radice) : messaggio));
    QCOMPARE(m_a->servizi.messaggi.last().stile, 64);
    QCOMPARE(m_a->servizi.messaggi.last().titolo, QStringLiteral("Attenzione"));
    QVERIFY(w.isVisible());
    // The space in the pattern matters: QDir matches names without regard to case by default, and
    // without the space ARCHIVI.TQ itself could be taken for a copy.
    QCOMPARE(QDir(radice).entryList({QStringLiteral("Archivi.TQ *")}, QDir::Dirs), QStringList());
    // Any other button, or Esc, closes it.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isHidden());
}

PROVA_MAIN(TestFinestreBackup)
} // namespace tst_finestrebackup

#include "tst_finestrebackup.moc"
