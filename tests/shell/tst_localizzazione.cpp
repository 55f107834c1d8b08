// The data-folder location dialog: the parts of a path, its classification
// with the write probe (names matched without regard to case), the modes and
// their labels, the folder picker, the validation messages, the confirmation
// and the frame's way out of its single card.

#include "AmbienteAvvio.h"
#include "support/MessaggiScriptati.h"

#include "framework/tqExplorerBar.h"
#include "shell/LocalizzazioneArchivi.h"
#include "shell/frmLocalizzazioneArchivi.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tst_localizzazione {

namespace la = LocalizzazioneArchivi;

namespace {

// Creates an empty file together with the folders leading to it. WriteOnly truncates, so calling
// this on an existing file empties it; the file is closed when f goes out of scope.
void tocca(const QString &file)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    f.open(QIODevice::WriteOnly);
}

// Gives a marker in place of the text when the label is hidden. isVisible() is also false while
// the window itself is not shown, so call this only after show(); the label with that number must
// exist.
QString etichetta(QWidget *w, int i)
{
    auto *l = w->findChild<QLabel *>(QStringLiteral("etcLabel%1").arg(i));
    return l->isVisible() ? l->text() : QStringLiteral("<nascosta>");
}

} // namespace

// Keeps no members: each test builds the environment and the dialog it needs as locals. The folder
// picker is static in the dialog and so shared between tests, which is why ImpostaSceltaCartella
// hands back the previous one.
class TestLocalizzazione : public QObject
{
    Q_OBJECT

private slots:
    void scomponi_data();
    void scomponi();
    void verifica_data();
    void verifica();
    void senzaPermessi();
    void modi_data();
    void modi();
    void sfoglia();
    void teleAssistenza();
    void validazione_data();
    void validazione();
    void conferma_data();
    void conferma();
    void uscita_data();
    void uscita();
};

// In each row cRadice followed by cParteArchivi gives back the whole path, so nothing is lost in
// the split. cParteDati and cServer repeat pieces of those two.
void TestLocalizzazione::scomponi_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QStringList>("parti"); // radice, archivi, dati, server

    // With no ARCHIVI.TQ the whole path is the root and keeps its final slash. In the other rows
    // the root stops before the slash, which opens the next part.
    QTest::newRow("senza ARCHIVI.TQ") << "/d/Dati/" << QStringList{"/d/Dati/", "", "", ""};
    // The name is recognised in lower case and kept as written. cParteDati stays empty because the
    // path stops before the data folder.
    QTest::newRow("cartella ARCHIVI.TQ") << "/d/Dati/archivi.tq/" << QStringList{"/d/Dati", "/archivi.tq/", "", ""};
    QTest::newRow("cartella dati") << "/d/ARCHIVI.TQ/Velmorasti/"
                                   << QStringList{"/d", "/ARCHIVI.TQ/Velmorasti/", "/ARCHIVI.TQ/Velmorasti/", ""};
    // cParteArchivi starts at the first occurrence and cParteDati at the last, so the folder x is
    // in the former and not in the latter.
    QTest::newRow("due ARCHIVI.TQ: la prima e l'ultima")
        << "/a/ARCHIVI.TQ/x/ARCHIVI.TQ/VELMORASTI/"
        << QStringList{"/a", "/ARCHIVI.TQ/x/ARCHIVI.TQ/VELMORASTI/", "/ARCHIVI.TQ/VELMORASTI/", ""};
    // The server is taken with its two slashes and remains part of the root as well.
    QTest::newRow("percorso di rete") << "//SRV/Dati/ARCHIVI.TQ/Velmorasti/"
                                      << QStringList{"//SRV/Dati", "/ARCHIVI.TQ/Velmorasti/", "/ARCHIVI.TQ/Velmorasti/",
                                                     "//SRV"};
}

void TestLocalizzazione::scomponi()
{
    QFETCH(QString, percorso);
    QFETCH(QStringList, parti);
    const la::Parti p = la::ScomponiPercorso(percorso);
    QCOMPARE((QStringList{p.cRadice, p.cParteArchivi, p.cParteDati, p.cServer}), parti);
}

// The completion is what must be appended to the chosen folder to reach the data folder: "Dati/"
// needs "ARCHIVI.TQ/Velmorasti/", while "Dati/ARCHIVI.TQ/" needs only "Velmorasti/".
void TestLocalizzazione::verifica_data()
{
    QTest::addColumn<QString>("catalogo"); // where the catalogue lies ("" nowhere), below the root
    QTest::addColumn<QString>("cartelle"); // other folders made
    QTest::addColumn<QString>("scelta");
    QTest::addColumn<int>("esito");
    QTest::addColumn<QString>("completamento");

    QTest::newRow("cartella scrivibile senza ARCHIVI.TQ")
        << ""
        << "Dati/"
        << "Dati/" << int(la::NuovaStruttura) << "ARCHIVI.TQ/Velmorasti/";
    QTest::newRow("ARCHIVI.TQ con i dati") << "Dati/ARCHIVI.TQ/Velmorasti/"
                                           << ""
                                           << "Dati/ARCHIVI.TQ/" << int(la::DatiEsistenti) << "Velmorasti/";
    // An ARCHIVI.TQ without data is refused rather than filled; a new structure is accepted for a
    // folder outside it, as in the first row.
    QTest::newRow("ARCHIVI.TQ senza dati") << ""
                                           << "Dati/ARCHIVI.TQ/"
                                           << "Dati/ARCHIVI.TQ/" << int(la::PercorsoNonValido) << "Velmorasti/";
    // Being somewhere below ARCHIVI.TQ is not enough: any folder there other than the data folder
    // is refused, even if it can be written.
    QTest::newRow("cartella dentro ARCHIVI.TQ")
        << ""
        << "Dati/ARCHIVI.TQ/Altro/"
        << "Dati/ARCHIVI.TQ/Altro/" << int(la::PercorsoNonValido) << "Velmorasti/";
    // The choice is already the data folder, so there is nothing left to append.
    QTest::newRow("la cartella dati stessa") << "Dati/ARCHIVI.TQ/Velmorasti/"
                                             << ""
                                             << "Dati/ARCHIVI.TQ/Velmorasti/" << int(la::DatiEsistenti) << "";
    // The choice is the same "Dati/" as in the first row; only the catalogue below it turns the
    // result from a new structure into existing data.
    QTest::newRow("cartella che contiene ARCHIVI.TQ con i dati")
        << "Dati/ARCHIVI.TQ/Velmorasti/"
        << ""
        << "Dati/" << int(la::DatiEsistenti) << "ARCHIVI.TQ/Velmorasti/";
    // The data are found under their lower-case names, yet the completion keeps its fixed
    // spelling.
    QTest::newRow("nomi in minuscolo sul disco") << "Dati/archivi.tq/velmorasti/"
                                                 << ""
                                                 << "Dati/archivi.tq/" << int(la::DatiEsistenti) << "Velmorasti/";
}

void TestLocalizzazione::verifica()
{
    QFETCH(QString, catalogo);
    QFETCH(QString, cartelle);
    QFETCH(QString, scelta);
    QFETCH(int, esito);
    QFETCH(QString, completamento);
    AmbienteAvvio ambiente;
    const QString r = ambiente.radice();
    // The empty case is skipped because tocca would otherwise put a catalogue straight into the
    // root and change what the row tests.
    if (!catalogo.isEmpty())
        tocca(r + catalogo + QStringLiteral("CatalogoDitte.db"));
    if (!cartelle.isEmpty())
        QDir().mkpath(r + cartelle);

    const la::Verifica v = la::VerificaPercorso(r + scelta);
    // Compared as int because the data column is declared as int.
    QCOMPARE(int(v.esito), esito);
    QCOMPARE(v.cCompletamento, completamento);
    // The probe never stays.
    QDirIterator it(r, {la::CartellaSonda}, QDir::Dirs | QDir::Hidden, QDirIterator::Subdirectories);
    // The search covers all depths and includes hidden names, so a probe left behind anywhere
    // under the root would be found.
    QVERIFY(!it.hasNext());
}

// On Linux /proc exists but takes no new folders, not even from root. The verdict therefore has to
// come from the failed write and not from a missing folder.
void TestLocalizzazione::senzaPermessi()
{
    // A folder where nothing can be created (as root only a read-only file system refuses).
    if (QDir(QStringLiteral("/proc")).mkdir(la::CartellaSonda))
        QSKIP("/proc accetta cartelle");
    QCOMPARE(int(la::VerificaPercorso(QStringLiteral("/proc/")).esito), int(la::SenzaPermessi));
    QCOMPARE(la::TestoEsito(la::SenzaPermessi, la::ModoPrimoAvvio),
             QStringLiteral("(Percorso NON VALIDO! - L'utente non dispone delle autorizzazioni di lettura/scrittura)"));
}

// The mode is never set directly; it follows from the previous path. Empty means first start, a
// path with its catalogue means a change, and a path that cannot be reached means the error texts
// and the assistance button.
void TestLocalizzazione::modi_data()
{
    QTest::addColumn<QString>("precedente"); // "" first start; "ok" reachable; any other path: unreachable
    QTest::addColumn<QStringList>("etichette");
    QTest::addColumn<bool>("assistenza");

    QTest::newRow("primo avvio") << ""
                                 << QStringList{"VELMORASTI - Primo Avvio su questo computer",
                                                "Dove vuoi memorizzare i dati?    (cartella 'ARCHIVI.TQ')",
                                                "Clicca su SFOGLIA e localizza il percorso", "<nascosta>", "<nascosta>"}
                                 << false;
    QTest::newRow("modifica")
        << "ok"
        << QStringList{"Stai modificando il percorso dei DATI",
                       "Attualmente i tuoi dati sono nella cartella  ' ARCHIVI.TQ '  nel percorso "
                       "sottoindicato",
                       "Clicca su SFOGLIA e localizza il nuovo percorso", "<nascosta>", "<nascosta>"}
        << false;
    // The server named in the fourth label comes from the path. The local path of the next row has
    // none and gets the general wording.
    QTest::newRow("dati non raggiungibili in rete")
        << "//SRV/Dati/ARCHIVI.TQ/Velmorasti/"
        << QStringList{"ERRORE - Dati non raggiungibili",
                       "Se è la prima volta che ricevi questo messaggio, NON PROSEGUIRE!",
                       "Prosegui solo se sei sicuro che la cartella si trova in un altro percorso",
                       "Chiudi il programma e verifica le connessioni con il server  ' //SRV '", "<nascosta>"}
        << true;
    QTest::newRow("dati non raggiungibili")
        << "/non/esiste/ARCHIVI.TQ/Velmorasti/"
        << QStringList{"ERRORE - Dati non raggiungibili",
                       "Se è la prima volta che ricevi questo messaggio, NON PROSEGUIRE!",
                       "Prosegui solo se sei sicuro che la cartella si trova in un altro percorso",
                       "Chiudi il programma e verifica il percorso", "<nascosta>"}
        << true;
}

void TestLocalizzazione::modi()
{
    QFETCH(QString, precedente);
    QFETCH(QStringList, etichette);
    QFETCH(bool, assistenza);
    AmbienteAvvio ambiente;
    // The real path is known only once the environment exists, so the table holds a placeholder.
    // The catalogue created here is what makes the path count as reachable.
    if (precedente == QStringLiteral("ok")) {
        precedente = ambiente.radice() + QStringLiteral("ARCHIVI.TQ/Velmorasti/");
        tocca(precedente + QStringLiteral("CatalogoDitte.db"));
    }
    MessaggiScriptati messaggi;
    frmLocalizzazioneArchivi d;
    // Has to be set before show(): the mode depends on it, and the labels are read straight
    // afterwards without waiting for events.
    d.cPercorsoPrecedente = precedente;
    d.show();
    // Framed, with one card and no list: the card is open as soon as the window shows.
    tqExplorerBar *frame = d.tqExplorerBar1();
    QVERIFY(frame->Inizializzato());
    QVERIFY(!frame->HaElenco());
    QCOMPARE(frame->Visualizza(), 2);
    QCOMPARE(frame->SchedaInput(), quint8(0));
    QCOMPARE(frame->EtichettaTitolo()->text(), QStringLiteral("Localizzazione Archivi"));
    QCOMPARE(frame->ButtonOK()->text(), QStringLiteral("&Conferma"));
    QCOMPARE(frame->ButtonANNULLA()->text(), QStringLiteral("&Annulla"));
    QVERIFY(d.isEnabled());
    QStringList viste;
    // The order of this list must match the order of the texts in the data rows; label 4 is not
    // compared.
    for (int i : {0, 1, 2, 3, 5})
        viste << etichetta(&d, i);
    QCOMPARE(viste, etichette);
    QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("cmdTeleAssistenza"))->isVisible(), assistenza);
    auto *txt = d.findChild<QLineEdit *>(QStringLiteral("txtTarget"));
    // With no previous path the box proposes the home folder instead of staying empty.
    QCOMPARE(txt->text(), precedente.isEmpty() ? ambiente.home() : precedente);
    QVERIFY(txt->isReadOnly());
    // The path is normally changed only through the folder picker; F12 opens the box for typing,
    // and the tests that enter a path press it first.
    QTest::keyClick(&d, Qt::Key_F12);
    QVERIFY(!txt->isReadOnly());
    // Showing the dialog and unlocking the box decide nothing, so both results are still at their
    // defaults and no message has appeared.
    QVERIFY(d.cNuovoPercorso.isEmpty());
    QVERIFY(!d.lCreaStruttura);
    QCOMPARE(messaggi.conteggio(), 0);
}

// Replaces the folder picker with a function that records its arguments, so no real folder dialog
// opens and the test runs unattended.
void TestLocalizzazione::sfoglia()
{
    AmbienteAvvio ambiente;
    const QString scelta = ambiente.radice() + QStringLiteral("Dati");
    QDir().mkpath(scelta);
    QStringList chiamate;
    const auto precedente =
        frmLocalizzazioneArchivi::ImpostaSceltaCartella([&](QWidget *, const QString &iniziale, const QString &titolo) {
            chiamate << iniziale << titolo;
            // Each call appends two strings, so the size is 2 after the first click and 4 after
            // the second: the first returns the folder, the second an empty string, as when the
            // user cancels.
            return chiamate.size() > 2 ? QString() : scelta;
        });
    frmLocalizzazioneArchivi d;
    d.show();
    auto *sfoglia = d.findChild<QPushButton *>(QStringLiteral("cmdSfoglia"));
    QTest::mouseClick(sfoglia, Qt::LeftButton);
    // The picker starts from the path in the box, which on a first start is the home folder.
    QCOMPARE(chiamate, (QStringList{ambiente.home(), QStringLiteral("Selezionare la cartella destinazione")}));
    // The picker returned the folder without a final slash. The dialog adds it, so the completion
    // can be appended directly.
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("txtTarget"))->text(), scelta + QLatin1Char('/'));
    QCOMPARE(etichetta(&d, 5), QStringLiteral("(Percorso valido per creare una NUOVA STRUTTURA 'ARCHIVI.TQ')"));
    QCOMPARE(d.Completamento(), QStringLiteral("ARCHIVI.TQ/Velmorasti/"));
    // Nothing chosen: the path stays, the result is shown again.
    QTest::mouseClick(sfoglia, Qt::LeftButton);
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("txtTarget"))->text(), scelta + QLatin1Char('/'));
    frmLocalizzazioneArchivi::ImpostaSceltaCartella(precedente);
}

// The started script writes its working folder into a file, which proves at once that it ran and
// where it ran.
void TestLocalizzazione::teleAssistenza()
{
    // The configured remote-support program is started, without a shell, in its own folder.
    AmbienteAvvio ambiente;
    const QString strumento = ambiente.radice() + QStringLiteral("assistenza/avvia.sh");
    const QString segno = ambiente.radice() + QStringLiteral("avviato");
    // Called mainly for the folder it creates; the file itself is opened again below to receive
    // the script.
    tocca(strumento);
    {
        QFile f(strumento);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\npwd > \"" + segno.toLocal8Bit() + "\"\n");
        // Closed before the launch because Linux refuses to execute a file that is still open for
        // writing.
        f.close();
        // The program is started directly, so the file needs the execute permission.
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("ComandoTeleAssistenza"), strumento);
    MessaggiScriptati messaggi;
    frmLocalizzazioneArchivi d;
    // Nothing exists under "rete", which puts the dialog in the unreachable mode, where the
    // assistance button is visible.
    d.cPercorsoPrecedente = ambiente.radice() + QStringLiteral("rete/ARCHIVI.TQ/Velmorasti/");
    d.show();
    auto *assistenza = d.findChild<QPushButton *>(QStringLiteral("cmdTeleAssistenza"));
    QVERIFY(assistenza->isVisible());
    QTest::mouseClick(assistenza, Qt::LeftButton);
    // Waits for content and not just for the file: the redirection creates it empty before pwd has
    // written anything.
    QTRY_VERIFY(QFileInfo(segno).size() > 0);
    QFile f(segno);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // pwd ends its line with a newline, hence trimmed(). The expected folder is made canonical
    // because the reported one may have its symbolic links resolved.
    QCOMPARE(QString::fromLocal8Bit(f.readAll()).trimmed(),
             QFileInfo(ambiente.radice() + QStringLiteral("assistenza")).canonicalFilePath());
    QCOMPARE(messaggi.conteggio(), 0);
    // The dialog stays open on the same path, with nothing decided.
    QVERIFY(d.isVisible());
    QVERIFY(d.cNuovoPercorso.isEmpty());
}

// An empty title goes with a plain OK message and "Attenzione" with the information style; the
// test derives the expected style from the title alone.
void TestLocalizzazione::validazione_data()
{
    QTest::addColumn<bool>("nonRaggiungibile"); // mode 2 (else first start)
    QTest::addColumn<QString>("scelta");        // below the root; "-" an empty box
    QTest::addColumn<QString>("messaggio");     // "" accepted
    QTest::addColumn<QString>("titolo");

    // Needs its own marker because an empty choice would be joined to the root and name the root
    // folder, not an empty box.
    QTest::newRow("percorso vuoto") << false << "-"
                                    << "È obbligatorio indicare il percorso dove si desidera localizzare la cartella "
                                       "Archivi.tq!"
                                    << "Attenzione";
    QTest::newRow("cartella inesistente") << false << "Manca/"
                                          << "La cartella destinazione specificata '%1Manca/' non esiste!"
                                          << "Attenzione";
    QTest::newRow("ARCHIVI.TQ senza dati") << false << "Vuota/ARCHIVI.TQ/"
                                           << "Percorso NON valido! Seleziona un percorso corretto!"
                                           << "";
    QTest::newRow("nuova struttura al primo avvio") << false << "Dati/"
                                                    << ""
                                                    << "";
    // The same folder is accepted in the row above. When earlier data exist but cannot be reached,
    // only a path that already holds data will do.
    QTest::newRow("nuova struttura con i dati non raggiungibili")
        << true << "Dati/"
        << "Cartella 'ARCHIVI.TQ' non trovata! Seleziona il percorso corretto!"
        << "";
    // The choice is the folder that contains ARCHIVI.TQ, so the data are found two levels below
    // it.
    QTest::newRow("dati esistenti con i dati non raggiungibili") << true << "Esistenti/"
                                                                 << ""
                                                                 << "";
}

void TestLocalizzazione::validazione()
{
    QFETCH(bool, nonRaggiungibile);
    QFETCH(QString, scelta);
    QFETCH(QString, messaggio);
    QFETCH(QString, titolo);
    AmbienteAvvio ambiente;
    const QString r = ambiente.radice();
    // The same folders are made for all rows; "Manca" and "Rete" are left out so that those paths
    // stay missing.
    QDir().mkpath(r + QStringLiteral("Dati"));
    QDir().mkpath(r + QStringLiteral("Vuota/ARCHIVI.TQ"));
    tocca(r + QStringLiteral("Esistenti/ARCHIVI.TQ/Velmorasti/CatalogoDitte.db"));
    MessaggiScriptati messaggi;
    // Used only by rows that reach the confirmation. Answering No keeps the result empty there
    // too, so one check at the end serves accepted and refused paths alike.
    messaggi.rispondi({tqSistema::vbNo});

    frmLocalizzazioneArchivi d;
    if (nonRaggiungibile)
        d.cPercorsoPrecedente = r + QStringLiteral("Rete/ARCHIVI.TQ/Velmorasti/");
    d.show();
    QTest::keyClick(&d, Qt::Key_F12);
    d.findChild<QLineEdit *>(QStringLiteral("txtTarget"))
        ->setText(scelta == QStringLiteral("-") ? QString() : r + scelta);
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdButton0")), Qt::LeftButton);

    if (messaggio.isEmpty()) {
        // Validated: the confirmation is asked (answered No), the dialog closes without a result.
        QCOMPARE(messaggi.conteggio(), 1);
        QVERIFY(messaggi.ultima().testo.startsWith(QStringLiteral("Nuovo percorso: ")));
        QVERIFY(!d.isVisible());
    } else {
        // The whole list is compared, so a second message would fail the test. replace() leaves
        // texts without %1 untouched, where arg() would print a warning.
        QCOMPARE(messaggi.testi(), QStringList{QString(messaggio).replace(QStringLiteral("%1"), r)});
        QCOMPARE(messaggi.ultima().titolo, titolo);
        QCOMPARE(messaggi.ultima().stile, int(titolo.isEmpty() ? tqSistema::vbOKOnly : tqSistema::vbInformation));
        QVERIFY(d.isVisible());
    }
    QVERIFY(d.cNuovoPercorso.isEmpty());
}

// The result is the complete data folder, not the folder typed. "Dati/" confirmed gives
// "Dati/ARCHIVI.TQ/Velmorasti/", with crea true because that structure has yet to be made;
// existing data give false.
void TestLocalizzazione::conferma_data()
{
    QTest::addColumn<QString>("scelta");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QString>("nuovo"); // "" no result
    QTest::addColumn<bool>("crea");
    QTest::addColumn<QString>("messaggio");

    QTest::newRow("nuova struttura confermata") << "Dati/" << int(tqSistema::vbYes) << "Dati/ARCHIVI.TQ/Velmorasti/"
                                                << true << "Nuovo percorso: %1Dati/ARCHIVI.TQ/Velmorasti/\r\nConfermi?";
    QTest::newRow("dati esistenti confermati")
        << "Esistenti/ARCHIVI.TQ/" << int(tqSistema::vbYes) << "Esistenti/ARCHIVI.TQ/Velmorasti/" << false
        << "Nuovo percorso: %1Esistenti/ARCHIVI.TQ/Velmorasti/\r\nConfermi?";
    // A No leaves crea false as well, although the chosen folder would need a new structure.
    QTest::newRow("conferma negata") << "Dati/" << int(tqSistema::vbNo) << "" << false
                                     << "Nuovo percorso: %1Dati/ARCHIVI.TQ/Velmorasti/\r\nConfermi?";
    // "Attuale/ARCHIVI.TQ/" plus its completion equals the previous path, so a notice replaces the
    // question. The Yes in this row must therefore produce no result.
    QTest::newRow("stessa cartella") << "Attuale/ARCHIVI.TQ/" << int(tqSistema::vbYes) << "" << false
                                     << "Nessuna modifica al percorso precedente!\r\nI dati sono nella cartella "
                                        "%1Attuale/ARCHIVI.TQ/Velmorasti/";
}

void TestLocalizzazione::conferma()
{
    QFETCH(QString, scelta);
    QFETCH(int, risposta);
    QFETCH(QString, nuovo);
    QFETCH(bool, crea);
    QFETCH(QString, messaggio);
    AmbienteAvvio ambiente;
    const QString r = ambiente.radice();
    QDir().mkpath(r + QStringLiteral("Dati"));
    tocca(r + QStringLiteral("Esistenti/ARCHIVI.TQ/Velmorasti/CatalogoDitte.db"));
    tocca(r + QStringLiteral("Attuale/ARCHIVI.TQ/Velmorasti/CatalogoDitte.db"));
    MessaggiScriptati messaggi;
    messaggi.rispondi({quint8(risposta)});

    frmLocalizzazioneArchivi d;
    // This path has its catalogue, so the dialog is in the change mode and the last row has a
    // current folder to coincide with.
    d.cPercorsoPrecedente = r + QStringLiteral("Attuale/ARCHIVI.TQ/Velmorasti/");
    d.show();
    QTest::keyClick(&d, Qt::Key_F12);
    d.findChild<QLineEdit *>(QStringLiteral("txtTarget"))->setText(r + scelta);
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdButton0")), Qt::LeftButton);
    QCOMPARE(messaggi.testi(), QStringList{QString(messaggio).replace(QStringLiteral("%1"), r)});
    // The dialog closes in all four rows, also after a No; callers can tell the outcome only from
    // the two result fields.
    QVERIFY(!d.isVisible());
    QCOMPARE(d.cNuovoPercorso, nuovo.isEmpty() ? QString() : r + nuovo);
    QCOMPARE(d.lCreaStruttura, crea);
}

// A value is either the object name of a button to click or one of the words "esc" and "close",
// which the test handles apart.
void TestLocalizzazione::uscita_data()
{
    QTest::addColumn<QString>("come");
    QTest::addRow("Annulla") << "cmdButton1";
    QTest::addRow("Esc") << "esc";
    QTest::addRow("chiusura della finestra") << "close";
}

void TestLocalizzazione::uscita()
{
    // Leaving the card closes the window at once, with empty results, also
    // after a folder was picked: nothing is asked, nothing is decided.
    QFETCH(QString, come);
    AmbienteAvvio ambiente;
    const QString scelta = ambiente.radice() + QStringLiteral("Dati");
    QDir().mkpath(scelta);
    const auto precedente = frmLocalizzazioneArchivi::ImpostaSceltaCartella(
        [&](QWidget *, const QString &, const QString &) { return scelta; });
    MessaggiScriptati messaggi;
    frmLocalizzazioneArchivi d;
    d.show();
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
    // Put back before the first check, because a failing QCOMPARE returns from the function while
    // the replacement still refers to its local variables.
    frmLocalizzazioneArchivi::ImpostaSceltaCartella(precedente);
    QCOMPARE(d.findChild<QLineEdit *>(QStringLiteral("txtTarget"))->text(), scelta + QLatin1Char('/'));
    // Esc is sent to the text box and not to the window, so it has to work while the user is
    // inside the card.
    if (come == QStringLiteral("esc"))
        QTest::keyClick(d.findChild<QLineEdit *>(QStringLiteral("txtTarget")), Qt::Key_Escape);
    else if (come == QStringLiteral("close"))
        d.close();
    else
        QTest::mouseClick(d.findChild<QPushButton *>(come), Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(messaggi.conteggio(), 0);
    QVERIFY(d.cNuovoPercorso.isEmpty());
    QVERIFY(!d.lCreaStruttura);
}

PROVA_MAIN(TestLocalizzazione)
} // namespace tst_localizzazione

#include "tst_localizzazione.moc"
