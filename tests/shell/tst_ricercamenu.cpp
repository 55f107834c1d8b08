// The menu keyword search: keyword stems, the cut of the search text, the
// highlighting, the result page, the index in the user's own folder with its
// weights and results, and the search box that runs the command clicked.

#include "AmbienteAvvio.h"
#include "support/MessaggiScriptati.h"

#include "common/Connessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "shell/Dispatcher.h"
#include "shell/RegistroFinestre.h"
#include "shell/RicercaMenu.h"
#include "shell/ServiziShell.h"
#include "shell/frmMain.h"
#include "shell/frmRicerca.h"
#include "support/RaccoltaProve.h"

#include <QLineEdit>
#include <QTextBrowser>

namespace tst_ricercamenu {

namespace tg = tqGestioneTabelle;
namespace ti = tqIndicizzazioneTesti;

namespace {

// The expected strings put one S and one E around each highlighted piece. Where a whole word is
// hit and its stem lies inside it, the marks nest: S + S + "Fattur" + E + "e" + E is the word
// "Fatture" with the stem "Fattur" marked again within it.
const QString S = QStringLiteral("<span style='background-color: #CCFFCC'>");
const QString E = QStringLiteral("</span>");

// "word:stem" of every row, "" for the empty ones.
QStringList righe(const QList<ti::ParolaChiave> &p)
{
    // Flattens the keyword rows into strings, so that a failed comparison shows words and stems as
    // text. The empty rows are kept, because their number is part of what is checked.
    QStringList r;
    for (const auto &k : p)
        r << (k.parola.isEmpty() ? QString() : k.parola + QLatin1Char(':') + k.radice);
    return r;
}

} // namespace

// The first tests call the text functions directly and need no set-up. From indice() on, each test
// makes its own AmbienteAvvio and points the program path into it before any search, since the
// index and the menu pages are looked for from there. The last two also set the user's rights,
// which outlive the main window, and empty them again at the end.
class TestRicercaMenu : public QObject
{
    Q_OBJECT

private slots:
    void paroleChiave_data();
    void paroleChiave();
    void soloLettere();
    void taglio_data();
    void taglio();
    void evidenzia_data();
    void evidenzia();
    void pagina_data();
    void pagina();
    void indice();
    void casellaDiRicerca_data();
    void casellaDiRicerca();
    void comandoDaPagina_data();
    void comandoDaPagina();
};

void TestRicercaMenu::paroleChiave_data()
{
    // The text is an in-out argument: a number at its start is taken off the caller's string. In
    // the rows below two characters go, so "1 rubrica" becomes "rubrica" but "12 fatture" keeps
    // its blank and becomes " fatture".
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("dopo"); // the argument after the call
    QTest::addColumn<QStringList>("righe");

    // The words with a stem come first, in text order, and empty rows fill the rest. There is one
    // row more than the pieces between single blanks: "della" and "fattura" are two pieces, so
    // three rows, of which only "fattura" has a stem.
    QTest::newRow("della fattura") << "della fattura"
                                   << "della fattura" << QStringList{"fattura:fattur", "", ""};
    QTest::newRow("di: nessuna radice") << "di"
                                        << "di" << QStringList{"", ""};
    QTest::newRow("1 rubrica") << "1 rubrica"
                               << "rubrica" << QStringList{"rubrica:rubric", ""};
    // The blank left in front of " fatture" counts as a further, empty piece: two pieces, three
    // rows.
    QTest::newRow("12 fatture") << "12 fatture"
                                << " fatture" << QStringList{"fatture:fattur", "", ""};
    // The stem loses the final vowel and then the h it leaves at the end: "banche", "banch",
    // "banc". The word is stored in lower case, while the caller's text keeps its capital.
    QTest::newRow("banche: h finale tolta") << "Banche"
                                            << "Banche" << QStringList{"banche:banc", ""};
    QTest::newRow("incassi") << "incassi"
                             << "incassi" << QStringList{"incassi:incass", ""};
    // Punctuation turns into blanks before the split. "fatture,  incassi." has three blanks in the
    // middle and one at the end, which makes five pieces and so six rows, two of them filled.
    QTest::newRow("punteggiatura e doppi spazi")
        << "fatture,  incassi."
        << "fatture,  incassi." << QStringList{"fatture:fattur", "incassi:incass", "", "", "", ""};
    // The capital À is not kept as a letter but becomes a blank, leaving "GI", which is too short
    // for a stem. The extra blank adds a piece: "gi", "" and "emesse" make four rows.
    QTest::newRow("GIÀ maiuscolo diventa GI") << "GIÀ emesse"
                                              << "GIÀ emesse" << QStringList{"emesse:emess", "", "", ""};
    QTest::newRow("già e più nell'elenco") << "già più note"
                                           << "già più note" << QStringList{"note:not", "", "", ""};
    QTest::newRow("parole di due lettere") << "io tu re"
                                           << "io tu re" << QStringList{"", "", "", ""};
    // An empty text gives no rows at all, not even the one extra row that other texts get.
    QTest::newRow("testo vuoto") << ""
                                 << "" << QStringList{};
    // The two digits are the whole text, so nothing is left after they are removed and the result
    // is that of an empty text.
    QTest::newRow("solo due cifre") << "12"
                                    << "" << QStringList{};
}

void TestRicercaMenu::paroleChiave()
{
    QFETCH(QString, testo);
    QFETCH(QString, dopo);
    QFETCH(QStringList, righe);
    // The qualified name is needed because the local list fetched above hides the function of the
    // same name.
    QCOMPARE(tst_ricercamenu::righe(ti::EstraiParoleChiave(testo)), righe);
    // Must come after the call above, which changes testo in place.
    QCOMPARE(testo, dopo);
}

void TestRicercaMenu::soloLettere()
{
    // Each character that is not kept is replaced by one blank, not removed, so positions do not
    // shift. After "più" the seven characters "! ÀÈ 12" become seven blanks before the "a";
    // lower-case accented letters stay.
    QCOMPARE(ti::SoloLettere(QStringLiteral("Città, è più! ÀÈ 12a")), QStringLiteral("Città  è più       a"));
    // The result is cut at 255 characters, here from 300.
    QCOMPARE(ti::SoloLettere(QString(300, QLatin1Char('a'))).size(), 255);
}

void TestRicercaMenu::taglio_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("tagliato");

    // Indexes 29 and 54 are the 30th and 55th characters. Only the first 50 characters count, so
    // the second blank is out of reach and the cut falls after the first one: 30 characters, the
    // blank included.
    QString blanchi(60, QLatin1Char('x'));
    blanchi[29] = QLatin1Char(' ');
    blanchi[54] = QLatin1Char(' ');
    QTest::newRow("60 caratteri, spazi in 30 e 55") << blanchi << blanchi.left(30);
    // With no blank to fall back on, the text is cut hard at 50.
    QTest::newRow("60 caratteri senza spazi") << QString(60, QLatin1Char('y')) << QString(50, QLatin1Char('y'));
    QTest::newRow("49 caratteri") << QString(49, QLatin1Char('z')) << QString(49, QLatin1Char('z'));
    // The limit itself: a text of exactly 50 characters is already taken back to its last blank,
    // here the 10th character, although nothing exceeds the limit.
    QString cinquanta(50, QLatin1Char('w'));
    cinquanta[9] = QLatin1Char(' ');
    QTest::newRow("50 caratteri con uno spazio") << cinquanta << cinquanta.left(10);
}

void TestRicercaMenu::taglio()
{
    QFETCH(QString, testo);
    QFETCH(QString, tagliato);
    QCOMPARE(RicercaMenu::TagliaTestoRicerca(testo), tagliato);
}

void TestRicercaMenu::evidenzia_data()
{
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("ricerca");
    QTest::addColumn<QString>("atteso");

    // The search matches without regard to case, but the title keeps its own capitals inside the
    // marks.
    QTest::newRow("parola e radice dentro di essa") << "Fatture emesse"
                                                    << "fatture" << S + S + "Fattur" + E + "e" + E + " emesse";
    // The word "incasso" is not in the title, only its stem "incass" is, so there is a single pair
    // of marks and the final "i" stays outside.
    QTest::newRow("solo la radice") << "Elenco Incassi"
                                    << "incasso"
                                    << "Elenco " + S + "Incass" + E + "i";
    QTest::newRow("prima occorrenza soltanto") << "note e note"
                                               << "note" << S + S + "not" + E + "e" + E + " e note";
    // The title is escaped for HTML around the marks, which must themselves stay as tags. Only "&"
    // and "<" are replaced; the ">" is expected as it is. A word of one letter is still
    // highlighted.
    QTest::newRow("testo del titolo protetto") << "A & B <x>"
                                               << "b"
                                               << "A &amp; " + S + "B" + E + " &lt;x>";
    QTest::newRow("nessuna corrispondenza") << "Saldaconto"
                                            << "fatture"
                                            << "Saldaconto";
}

void TestRicercaMenu::evidenzia()
{
    QFETCH(QString, titolo);
    QFETCH(QString, ricerca);
    QFETCH(QString, atteso);
    QCOMPARE(RicercaMenu::EvidenziaParole(titolo, ricerca), atteso);
}

void TestRicercaMenu::pagina_data()
{
    using R = RicercaMenu::RigaRisultato;
    QTest::addColumn<QList<R>>("righe");
    QTest::addColumn<QString>("atteso");

    // A row holds the menu path, the command key, the card name, a flag and a title. Only the part
    // of the path after the last arrow becomes the link, and the link's target is the key, not the
    // caption.
    const R rubrica{"Modifica -> Rubrica Clienti", "Rubrica", "", false, ""};
    QTest::newRow("un comando con collegamento")
        << QList<R>{rubrica}
        << "E' stata trovata 1 corrispondenza:<BR><BR><BR><B>Modifica -> <A HREF='#Rubrica'>Rubrica Clienti</A></B>";
    QTest::newRow("voce disabilitata: senza collegamento")
        << QList<R>{R{"Gestione -> Note di Credito", "Disabilitata", "", false, ""}}
        << "E' stata trovata 1 corrispondenza:<BR><BR><BR><B>Gestione -> Note di Credito</B>";
    // A row that is left out is not counted either, so when it is the only one the page reads as
    // if nothing had been found.
    QTest::newRow("voce nascosta: non elencata")
        << QList<R>{R{"Servizi -> Programmi", "Nascosta", "", false, ""}} << "Nessuna corrispondenza trovata!";
    QTest::newRow("chiave senza voce: non elencata")
        << QList<R>{R{"X -> Y", "Sconosciuta", "", false, ""}} << "Nessuna corrispondenza trovata!";
    QTest::newRow("menu senza freccia")
        << QList<R>{R{"Esci", "Esci", "", false, ""}}
        << "E' stata trovata 1 corrispondenza:<BR><BR><BR><B><A HREF='#Esci'>Esci</A></B>";
    // Five rows make two commands, because the first four share a key and a heading. The two
    // "Anagrafica" titles are joined by a comma under one card. The row with the flag set shows
    // its title as a card name of its own, after an "Altro" line that stays empty. "Fatture" in
    // the last menu path is not highlighted: only card texts are.
    QTest::newRow("due comandi, schede e titoli")
        << QList<R>{rubrica, R{"Modifica -> Rubrica Clienti", "Rubrica", "Anagrafica", false, "Dati fatture"},
                    R{"Modifica -> Rubrica Clienti", "Rubrica", "Anagrafica", false, "Fatture emesse"},
                    R{"Modifica -> Rubrica Clienti", "Rubrica", "Altro", true, "Fatture"},
                    R{"Stampe -> Fatture", "Esci", "", false, ""}}
        << "Sono state trovate 2 corrispondenze:<BR><BR><BR><B>Modifica -> <A HREF='#Rubrica'>Rubrica Clienti</A></B>"
           "<BR>Scheda <I>Anagrafica</I>: Dati " +
               S + S + "fattur" + E + "e" + E + ", " + S + S + "Fattur" + E + "e" + E +
               " emesse<BR>Scheda <I>Altro</I>: <BR>Scheda <I>" + S + S + "Fattur" + E + "e" + E +
               "</I><BR><BR><B>Stampe -> <A HREF='#Esci'>Fatture</A></B>";
}

void TestRicercaMenu::pagina()
{
    using R = RicercaMenu::RigaRisultato;
    QFETCH(QList<R>, righe);
    QFETCH(QString, atteso);
    // Takes the place of the real menu. No value means that the key has no menu item; otherwise
    // the first flag says whether the item is visible and the second whether it is enabled. Other
    // keys are both.
    const auto stato = [](const QString &chiave) -> std::optional<RicercaMenu::StatoVoce> {
        if (chiave == QStringLiteral("Sconosciuta"))
            return std::nullopt;
        return RicercaMenu::StatoVoce{chiave != QStringLiteral("Nascosta"), chiave != QStringLiteral("Disabilitata")};
    };
    const RicercaMenu::Pagina p = RicercaMenu::ComponiPagina(righe, QStringLiteral("fatture"), stato);
    QCOMPARE(p.testo, atteso);
}

void TestRicercaMenu::indice()
{
    AmbienteAvvio ambiente;
    tg::Percorso(tg::PercorsoProgramma, ambiente.programma());
    // The index belongs to the user's data folder. The checks after the first search also make
    // sure that no copy is made in the program's folder.
    const QString file = RicercaMenu::FileIndice();
    QCOMPARE(file, ambiente.radice() + QStringLiteral("dati-utente/Zivedirovud Varneto/Velmorasti/Velmorasti.db"));

    const QList<RicercaMenu::RigaRisultato> r = RicercaMenu::Cerca(QStringLiteral("rubrica clienti"));
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(!QFileInfo::exists(ambiente.programma() + QStringLiteral("Velmorasti.db")));
    // The search must not leave its database open; the test then opens the same file through a
    // connection of its own.
    QVERIFY(!tg::DatabaseAperto(QStringLiteral("dbRicerca")));
    QVERIFY(!r.isEmpty());
    // The command that matches both stems comes first.
    QCOMPARE(r.first().NomeForm, QStringLiteral("Rubrica"));
    QCOMPARE(r.first().Menu, QStringLiteral("Modifica -> Rubrica Clienti"));
    {
        // The weights stay in the file after the search, so they can be read back. "rubrica
        // clienti" gives the stems "rubric" and "client", which the query returns in alphabetical
        // order. DISTINCT is there because a stem may occur in several rows.
        auto c = tg::Connessione::Apri(file);
        QCOMPARE(c->Valore(QStringLiteral("SELECT group_concat(Chiave, ',') FROM (SELECT DISTINCT Chiave FROM Chiavi "
                                          "WHERE Peso = 1 ORDER BY Chiave)"))
                     .toString(),
                 QStringLiteral("client,rubric"));
        c->Chiudi();
    }

    // "di" has no stem: every weight 0, nothing found.
    QVERIFY(RicercaMenu::Cerca(QStringLiteral("di")).isEmpty());
    {
        // This also shows that the weights of 1 left by the search before have been reset.
        auto c = tg::Connessione::Apri(file);
        QCOMPARE(c->Valore(QStringLiteral("SELECT COUNT(*) FROM Chiavi WHERE Peso <> 0")).toInt(), 0);
        c->Chiudi();
    }

    // A side-menu page adds the cards of its window; the index follows it.
    QDir().mkpath(ambiente.programma() + QStringLiteral("Menu"));
    // The copy takes the name "mnu" plus the command key, which ties the page to the "Rubrica"
    // command. The folder is made first, since QFile::copy does not create it.
    QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_FIXTURES) + QStringLiteral("/Menu/mnuProvaHost.HTM"),
                        ambiente.programma() + QStringLiteral("Menu/mnuRubrica.HTM")));
    const QList<RicercaMenu::RigaRisultato> schede = RicercaMenu::Cerca(QStringLiteral("condizioni"));
    QCOMPARE(schede.size(), 1);
    QCOMPARE(schede.first().NomeForm, QStringLiteral("Rubrica"));
    QCOMPARE(schede.first().NomeScheda, QStringLiteral("Condizioni"));
}

void TestRicercaMenu::casellaDiRicerca_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("scelta"); // the link clicked ("" Esc)
    QTest::addColumn<bool>("finestra");  // the result window opened
    QTest::addColumn<QStringList>("aperte");
    QTest::addColumn<QString>("voce");   // the caption of the one item found
    QTest::addColumn<QString>("chiave"); // and its command key

    const QString informazioni = "Informazioni su Velmorasti";
    QTest::newRow("collegamento seguito")
        << "informazioni"
        << "#Informazioni" << true << QStringList{"frmAbout"} << informazioni << "Informazioni";
    QTest::newRow("Esc: nessun comando") << "informazioni"
                                         << "" << true << QStringList{} << informazioni << "Informazioni";
    // Blanks alone count as no text: the result window must not open, and the last two columns are
    // not looked at.
    QTest::newRow("testo vuoto") << "   "
                                 << "" << false << QStringList{} << ""
                                 << "";
    QTest::newRow("impostazioni del programma")
        << "impostazioni"
        << "#ImpostazioniProgramma" << true << QStringList{"frmImpostazioniProgramma"} << "Impostazioni del Programma"
        << "ImpostazioniProgramma";
}
// Drives the whole path: Return in the box starts the search, the result window opens modally, a
// link in it goes to the dispatcher, and the registry makes the window asked for.
void TestRicercaMenu::casellaDiRicerca()
{
    QFETCH(QString, testo);
    QFETCH(QString, scelta);
    QFETCH(bool, finestra);
    QFETCH(QStringList, aperte);
    QFETCH(QString, voce);
    QFETCH(QString, chiave);

    AmbienteAvvio ambiente;
    tg::Percorso(tg::PercorsoProgramma, ambiente.programma());
    MessaggiScriptati messaggi;
    // The registry and the services are shared by the whole process, so each row clears them
    // before installing the dispatcher and the search.
    RegistroFinestre::Azzera();
    MainModulo::RipristinaServizi();
    MainModulo::InstallaDispatcher();
    MainModulo::Servizi().CercaMenu = RicercaMenu::CercaMenu;
    QStringList aperteOra;
    // Plain windows replace the real ones; the factory notes its name, which tells which command
    // was run and how many times.
    RegistroFinestre::Registra(QStringLiteral("frmAbout"), [&aperteOra](QWidget *p) {
        aperteOra << QStringLiteral("frmAbout");
        return new QWidget(p, Qt::Window);
    });
    RegistroFinestre::Registra(QStringLiteral("frmImpostazioniProgramma"), [&aperteOra](QWidget *p) {
        aperteOra << QStringLiteral("frmImpostazioniProgramma");
        return new QWidget(p, Qt::Window);
    });
    // The rights must be in place before the main window applies them to its menu below.
    tqGestioneAccessoMenu::ImpostaDirittiUtente(QByteArray(255, char(0xF8)));
    frmMain principale;
    principale.ApplicaDirittiUtente();
    auto *casella = principale.findChild<QLineEdit *>(QStringLiteral("txtRicerca"));

    QString pagina;
    RispostaModali modali;
    // Set before the key press, because the answer has to be given while the result window is
    // open. The page is read here too, before the window closes.
    modali.quando(QStringLiteral("frmRicerca"), [&](QWidget *w) {
        pagina = w->findChild<QTextBrowser *>(QStringLiteral("webRicerca"))->toHtml();
        // Emitting the signal stands for a click on the link, with no need to find where it is
        // drawn.
        if (scelta.isEmpty())
            QTest::keyClick(w, Qt::Key_Escape);
        else
            emit w->findChild<QTextBrowser *>(QStringLiteral("webRicerca"))->anchorClicked(QUrl(scelta));
    });
    casella->setText(testo);
    QTest::keyClick(casella, Qt::Key_Return);

    QCOMPARE(modali.viste.contains(QStringLiteral("frmRicerca")), finestra);
    QCOMPARE(aperteOra, aperte);
    if (finestra) {
        QVERIFY(casella->text().isEmpty());
        QVERIFY(pagina.contains(QStringLiteral("trovata 1 corrispondenza")));
        QVERIFY(pagina.contains(voce));
        // QTextBrowser rewrites the markup it is given, so the exact tags are checked in the page
        // file and only plain text in the browser. If the file cannot be opened the result is
        // empty and the checks below fail.
        const QByteArray file = [] {
            QFile f(frmRicerca::FilePagina());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(file.startsWith("E' stata trovata 1 corrispondenza:<BR>"));
        QVERIFY(file.contains("<A HREF='#" + chiave.toUtf8() + "'>"));
    }
    QCOMPARE(messaggi.conteggio(), 0);
    // Removes the windows opened by the row. The main window is left out because it lives on the
    // stack and must not be deleted.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &principale && w->isWindow())
            w->deleteLater();
    MainModulo::RipristinaServizi();
    tqGestioneAccessoMenu::ImpostaDirittiUtente({});
}

// A command that no menu item bears, reached from the side-menu page of a
// menu item's window, is found as that item is, under the item's path.
void TestRicercaMenu::comandoDaPagina_data()
{
    // The expected path is that of the menu item whose window has the page, followed by the
    // command's own title.
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("menu");

    QTest::newRow("pro-forma dagli addebiti")
        << "prepara pro-forma"
        << "PreparaFattureProForma"
        << "Gestione -> Addebiti a Clienti -> Prepara le fatture pro-forma degli addebiti";
    QTest::newRow("pacchetti di archiviazione")
        << "archiviazione"
        << "CreazionePacchettoArchiviazione"
        << "File -> Esportazione Fatture in PDF -> Pacchetti di archiviazione delle fatture elettroniche";
}

void TestRicercaMenu::comandoDaPagina()
{
    QFETCH(QString, testo);
    QFETCH(QString, chiave);
    QFETCH(QString, menu);

    AmbienteAvvio ambiente;
    tg::Percorso(tg::PercorsoProgramma, ambiente.programma());
    // The program's own pages beside it.
    const QString pagine = ambiente.programma() + QStringLiteral("Menu/");
    // QFile::copy refuses to overwrite, so a page already in the folder is kept and counts as
    // good.
    for (const QFileInfo &f : QDir(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu")).entryInfoList({"*.HTM"}))
        QVERIFY(QFileInfo::exists(pagine + f.fileName()) || QFile::copy(f.filePath(), pagine + f.fileName()));

    QString trovato;
    // Rows with a card name describe a card of a window, not the command itself, and are skipped.
    // If no row matches, the path stays empty and the comparison fails.
    for (const RicercaMenu::RigaRisultato &r : RicercaMenu::Cerca(testo))
        if (r.NomeForm == chiave && r.NomeScheda.isEmpty())
            trovato = r.Menu;
    QCOMPARE(trovato, menu);

    // Listed with its link while the item of its window is, without one while that item is disabled.
    tqGestioneAccessoMenu::ImpostaDirittiUtente(QByteArray(255, char(0xF8)));
    frmMain principale;
    principale.ApplicaDirittiUtente();
    // Gives the key of the menu item through which the command is reached; that item's state
    // decides whether the command gets a link.
    const QString voce = RicercaMenu::VociDiAccesso().value(chiave);
    QVERIFY(!voce.isEmpty());
    const int indice = principale.barMenu.IndiceDaChiave(voce);
    const QString link = QStringLiteral("<A HREF='#") + chiave + QStringLiteral("'>");
    // The same search is composed twice with only this item's state changed, so the page must read
    // the menu as it is at that moment and not a state kept in the index.
    principale.barMenu.AbilitataVoce(indice, true);
    QVERIFY(RicercaMenu::PaginaRicerca(testo).testo.contains(link));
    principale.barMenu.AbilitataVoce(indice, false);
    const RicercaMenu::Pagina p = RicercaMenu::PaginaRicerca(testo);
    QVERIFY(!p.testo.contains(link));
    // The command is still listed without its link. The 3 skips the arrow and its blank, leaving
    // the last part of the path, such as "Prepara le fatture pro-forma degli addebiti".
    QVERIFY(p.testo.contains(menu.mid(menu.lastIndexOf(QStringLiteral("-> ")) + 3)));
    tqGestioneAccessoMenu::ImpostaDirittiUtente({});
}

PROVA_MAIN(TestRicercaMenu)
} // namespace tst_ricercamenu

#include "tst_ricercamenu.moc"
