// The side-menu page dialect: declarations, reactions to the frame's
// messages, commands as page titles, and the native pane that shows it.
#include "framework/PaginaMenu.h"
#include "framework/PannelloHtml.h"
#include "framework/tqMenuLaterale.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace tst_pagina {

namespace {

// A file that cannot be read gives a warning and an empty page, and the test that asked for it
// then fails on its own checks. Each call reads the file again, so a test may change its page
// freely.
std::unique_ptr<PaginaMenu> paginaDiProva()
{
    auto p = std::make_unique<PaginaMenu>();
    QString errore;
    if (!p->LeggiFile(QStringLiteral(VELMORASTI_FIXTURES "/Menu/mnuProvaHost.HTM"), &errore))
        qWarning() << errore;
    return p;
}

// Elements are addressed by index inside the page; the id is turned into one with Trova first.
bool visibile(const PaginaMenu &p, const QString &id)
{
    return p.Visibile(p.Trova(id));
}

} // namespace

// The first tests work on PaginaMenu alone, without widgets; those named riquadro, and the last
// two, put a page in a tqMenuLaterale and check that page and controls stay in step. No members
// are shared: each test reads or builds its own page.
class TestPagina : public QObject
{
    Q_OBJECT

private slots:
    void dichiarazioni();
    void entitaEPaginaErrata();
    void paginaDanneggiata_data();
    void paginaDanneggiata();
    void paroleDiModo();
    void modiDichiarati_data();
    void modiDichiarati();
    void voiciDellePagine_data();
    void voiciDellePagine();
    void macroEVariabili();
    void nascostoDalFrame();
    void clicEComandi();
    void riquadroComandi();
    void riquadroRicerca();
    void riquadroSegue();
    void valoriMostratiComeTesto();
    void collegamentiPannello_data();
    void collegamentiPannello();
};

void TestPagina::dichiarazioni()
{
    const auto p = paginaDiProva();
    // A negative index would mean that the page has no body.
    QVERIFY(p->Corpo() >= 0);
    QCOMPARE(p->Testo(QStringLiteral("TotaleSchedeInput")), QStringLiteral("2"));
    QCOMPARE(p->Testo(QStringLiteral("ComandoSchedeInput")), QStringLiteral("&Conferma"));
    // The declaration is returned as written: the braces around StampaLogo are still there, so
    // replacing them is not the page's work.
    QCOMPARE(p->Testo(QStringLiteral("SqlSelect")),
             QStringLiteral("ID, Codice, RagioneSociale, ChiaveRicerca, CodiceFiscale, Fido, {StampaLogo} AS Logo"));
    QCOMPARE(p->Testo(QStringLiteral("ColumnGrid4")), QStringLiteral("Fido][Fido][-15%][D]['#,##0.00']"));
    QVERIFY(p->Esiste(QStringLiteral("mnuAggiungi")));
    // An id the page does not have is no error: Esiste says false and Testo and Display give empty
    // strings. A caller that must tell a missing element from an empty one has to ask Esiste.
    QVERIFY(!p->Esiste(QStringLiteral("mnuInesistente")));
    QCOMPARE(p->Testo(QStringLiteral("mnuInesistente")), QString());
    QCOMPARE(p->Display(QStringLiteral("grpDettagli")), QStringLiteral("block"));
    QCOMPARE(p->Display(QStringLiteral("mnuInesistente")), QString());
    QVERIFY(p->Selezionato(QStringLiteral("opz1")));
    // The title written in the file names the page; it is no command.
    QCOMPARE(p->Titolo(), QString());
}

void TestPagina::entitaEPaginaErrata()
{
    PaginaMenu p;
    QString errore;
    // XML defines just five named entities, and none of those used here is among them, so the
    // reader has to know the HTML names itself. The numeric form is plain XML.
    QVERIFY(p.Leggi("<html><body><p id=\"a\">Citt&agrave;&nbsp;e&#160;&euro; 5</p></body></html>", &errore));
    QCOMPARE(p.Testo(QStringLiteral("a")), QStringLiteral("Città e € 5"));
    // A file that cannot be opened is reported through the same return value and error text as a
    // page that cannot be parsed.
    QVERIFY(!p.LeggiFile(QStringLiteral("/percorso/che/non/esiste.HTM"), &errore));
    QVERIFY(errore.contains(QStringLiteral("Impossibile leggere")));
}

// A damaged page is told in Italian with the place of the fault, never in
// the XML reader's words; nothing of it is kept.
void TestPagina::paginaDanneggiata_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("errore");
    // The column is the end of the closing tag that does not match: 6 + 6 for the two opening
    // tags, 10 for the paragraph's, 6 for its text and 7 for the closing tag make 35.
    QTest::newRow("elemento non chiuso")
        << QByteArray("<html><body><p id=\"a\">aperto</body></html>")
        << "la pagina non è XML ben formato: un elemento non chiuso o diverso da quello aperto, un carattere o "
           "un'entità non ammessi (riga 1, colonna 35)";
    // Here the text simply stops, after 6 + 6 + 10 + 6 = 28 characters. The message differs
    // because the remedy does: a truncated file is to be copied again, not corrected.
    QTest::newRow("pagina troncata") << QByteArray("<html><body><p id=\"a\">aperto")
                                     << "la pagina finisce prima di chiudere i suoi elementi: il file è troncato "
                                        "(riga 1, colonna 28)";
}

void TestPagina::paginaDanneggiata()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, errore);
    PaginaMenu p;
    QString letto;
    QVERIFY(!p.Leggi(contenuto, &letto));
    QCOMPARE(letto, errore);
    // The elements read before the fault are thrown away too, so a caller that goes on after an
    // error holds an empty page and not half of one.
    QCOMPARE(p.Conteggio(), 0);
}

void TestPagina::paroleDiModo()
{
    auto p = paginaDiProva();
    // The word for the list. It is also kept as the value of the txtInterfaceVB element, the
    // channel on which the frame speaks to the page.
    p->RiceviMessaggio(QStringLiteral("EditModeOFF"));
    QCOMPARE(p->Valore(QStringLiteral("txtInterfaceVB")), QStringLiteral("EditModeOFF"));
    QVERIFY(visibile(*p, QStringLiteral("mnuAggiungi")));
    QVERIFY(!visibile(*p, QStringLiteral("itmScheda1")));
    QVERIFY(!visibile(*p, QStringLiteral("itmONScheda1")));
    // A new record shows the first card's item, but there is nothing to delete yet.
    p->RiceviMessaggio(QStringLiteral("InsertMode"));
    QVERIFY(visibile(*p, QStringLiteral("itmScheda1")));
    QVERIFY(!visibile(*p, QStringLiteral("mnuElimina")));
    // Card 2 is open. The items of both cards can be offered, while the ON marker belongs to the
    // open card alone.
    p->RiceviMessaggio(QStringLiteral("EditMode2"));
    QVERIFY(!visibile(*p, QStringLiteral("mnuAggiungi")));
    QVERIFY(visibile(*p, QStringLiteral("mnuElimina")));
    QVERIFY(visibile(*p, QStringLiteral("itmScheda2")));
    QVERIFY(visibile(*p, QStringLiteral("itmONScheda2")));
    QVERIFY(!visibile(*p, QStringLiteral("itmONScheda1")));
    QCOMPARE(p->UltimoModo(), QStringLiteral("EditMode2"));
    // An element without data-modi keeps its state.
    QVERIFY(visibile(*p, QStringLiteral("mnuStampa")));
}

// The three mode words the frame sends against what an element declares:
// "EditMode*" stands for a card's word, never for the list's.
void TestPagina::modiDichiarati_data()
{
    QTest::addColumn<QString>("modi");
    QTest::addColumn<QString>("parola");
    QTest::addColumn<bool>("atteso");
    // Each row gives the words an element declares, the word sent and whether the element shows.
    // Declared words are separated by blanks and one match is enough. A word without a star has to
    // be equal in full, so "EditMode1" does not match "EditMode12", while "EditMode1*" does. The
    // star needs at least one more character, so "EditMode*" does not match a bare "EditMode".
    const struct
    {
        const char *modi, *parola;
        bool visibile;
    } casi[] = {
        {"EditMode*", "EditModeOFF", false},
        {"EditMode*", "EditMode1", true},
        {"EditMode*", "EditMode12", true},
        {"EditMode*", "EditMode", false},
        {"EditMode*", "InsertMode", false},
        {"EditMode* InsertMode", "EditModeOFF", false},
        {"EditMode* InsertMode", "InsertMode", true},
        {"EditModeOFF EditMode*", "EditModeOFF", true},
        {"EditModeOFF EditMode*", "EditMode3", true},
        {"EditModeOFF EditMode*", "InsertMode", false},
        {"EditModeOFF", "EditModeOFF", true},
        {"EditModeOFF", "EditMode1", false},
        {"EditMode1", "EditMode12", false},
        {"EditMode1 EditMode2", "EditMode2", true},
        {"InsertMode", "InsertMode", true},
        {"InsertMode", "EditModeOFF", false},
        {"Edit*", "EditModeOFF", false},
        {"EditMode1*", "EditMode12", true},
    };
    // The row name is made of both words, so a failure tells at once which pair broke the rule.
    for (const auto &c : casi)
        QTest::newRow(qPrintable(QStringLiteral("%1 / %2").arg(QLatin1String(c.modi), QLatin1String(c.parola))))
            << QString::fromLatin1(c.modi) << QString::fromLatin1(c.parola) << c.visibile;
}

void TestPagina::modiDichiarati()
{
    QFETCH(QString, modi);
    QFETCH(QString, parola);
    QFETCH(bool, atteso);
    PaginaMenu p;
    QString errore;
    // The smallest page that can answer: the message channel and one element with the declaration
    // under test.
    QVERIFY(p.Leggi(QStringLiteral("<html><body><input type=\"hidden\" id=\"txtInterfaceVB\" value=\"\"/>"
                                   "<a id=\"voce\" data-modi=\"%1\">Voce</a></body></html>")
                        .arg(modi)
                        .toUtf8(),
                    &errore));
    // From the opposite state, so that the word itself decides.
    p.ImpostaDisplay(QStringLiteral("voce"), atteso ? QStringLiteral("none") : QStringLiteral("block"));
    p.RiceviMessaggio(parola);
    QCOMPARE(visibile(p, QStringLiteral("voce")), atteso);
}

// Every page the program ships, in the list, on each card and with a new
// record: in the list no item of the cards shows (no record is open there),
// on a card no item opens another row, with a new record no item acts on a
// row of the list, and each card's marker shows on its own card only.
void TestPagina::voiciDellePagine_data()
{
    QTest::addColumn<QString>("file");
    const QDir menu(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu"));
    const QStringList pagine = menu.entryList({QStringLiteral("*.HTM")}, QDir::Files, QDir::Name);
    // A wrong folder would give an empty list and a test with no rows, which checks nothing. The
    // lower bound makes that case fail.
    QVERIFY(pagine.size() > 50);
    for (const QString &f : pagine)
        QTest::newRow(qPrintable(f)) << menu.filePath(f);
}

void TestPagina::voiciDellePagine()
{
    QFETCH(QString, file);
    PaginaMenu p;
    QString errore;
    QVERIFY2(p.LeggiFile(file, &errore), qPrintable(errore));
    // Commands that need an open record. The patterns are anchored at both ends, so
    // "#CMD:Modifica" is not taken for "#CMD:ModificaScheda". Precedente and Successivo are in
    // this pattern and in the next one, because they are out of place both in the list and with a
    // new record.
    static const QRegularExpression comandoScheda(
        QStringLiteral("^#CMD:(Scheda\\d|AggiungiScheda|ModificaScheda|EliminaScheda|Precedente|Successivo)$"));
    static const QRegularExpression comandoRiga(QStringLiteral("^#CMD:(Modifica|Elimina|Precedente|Successivo)$"));
    static const QRegularExpression segnoScheda(QStringLiteral("^itmONScheda(\\d+)$"));
    // A page without SqlFrom has no list, and the checks about the list are skipped for it.
    const bool conElenco = !p.Testo(QStringLiteral("SqlFrom")).isEmpty();
    // A page that declares no total gives an empty text, which toInt turns into 0, so the loop
    // over the cards does not run.
    const int schede = p.Testo(QStringLiteral("TotaleSchedeInput")).toInt();
    const auto comando = [&p](int i) { return p.elemento(i).attributi.value(QStringLiteral("data-comando")); };
    // Gathers the visible elements that satisfy a condition, by id or, failing that, by text. The
    // checks compare the result with an empty list, so a failure prints the names of the items at
    // fault. Text nodes are left out, since they carry no command of their own.
    const auto mostrate = [&p](const std::function<bool(int)> &quali) {
        QStringList voci;
        for (int i = 0; i < p.Conteggio(); ++i)
            if (p.elemento(i).tag != QLatin1String("#testo") && quali(i) && p.Visibile(i))
                voci << (p.elemento(i).id.isEmpty() ? p.Testo(i) : p.elemento(i).id);
        return voci;
    };
    if (conElenco) {
        p.RiceviMessaggio(QStringLiteral("EditModeOFF"));
        QCOMPARE(mostrate([&](int i) {
                     return comandoScheda.match(comando(i)).hasMatch() ||
                            segnoScheda.match(p.elemento(i).id).hasMatch();
                 }),
                 QStringList());
    }
    // The same page goes through the modes one after the other, without being read again, so each
    // word also has to undo what the one before it showed.
    for (int n = 1; n <= schede; ++n) {
        p.RiceviMessaggio(QStringLiteral("EditMode%1").arg(n));
        if (conElenco)
            QCOMPARE(mostrate([&](int i) { return comando(i) == QLatin1String("#CMD:Modifica"); }), QStringList());
        // On card 2 a visible itmONScheda1 would be listed here, because its captured number 1
        // differs from 2; itmONScheda2 would not.
        QCOMPARE(mostrate([&](int i) {
                     const QRegularExpressionMatch m = segnoScheda.match(p.elemento(i).id);
                     return m.hasMatch() && m.captured(1).toInt() != n;
                 }),
                 QStringList());
    }
    // This word concerns pages that have both a list and cards; the others are not asked.
    if (schede > 0 && conElenco) {
        p.RiceviMessaggio(QStringLiteral("InsertMode"));
        QCOMPARE(mostrate([&](int i) { return comandoRiga.match(comando(i)).hasMatch(); }), QStringList());
    }
}

void TestPagina::macroEVariabili()
{
    auto p = paginaDiProva();
    // A macro message is the word "macro", the name, a colon and the value. Elements that name the
    // macro show or hide by it.
    p->RiceviMessaggio(QStringLiteral("macrotqElenco:False"));
    QVERIFY(!visibile(*p, QStringLiteral("notaElenco")));
    p->RiceviMessaggio(QStringLiteral("macrotqElenco:True"));
    QVERIFY(visibile(*p, QStringLiteral("notaElenco")));
    p->RiceviMessaggio(QStringLiteral("macroSezionale_1:False"));
    QVERIFY(!visibile(*p, QStringLiteral("notaSezionale")));
    QCOMPARE(p->Testo(QStringLiteral("valCliente")), QStringLiteral("0"));
    // A variable message has the same form with "var" in front, and its value replaces the
    // element's text, here "0" by "42".
    p->RiceviMessaggio(QStringLiteral("varIDCliente:42"));
    QCOMPARE(p->Testo(QStringLiteral("valCliente")), QStringLiteral("42"));
    // A macro or variable message changes no mode.
    QCOMPARE(p->UltimoModo(), QString());

    PaginaMenu q;
    QString errore;
    // Two more forms of data-macro: "!" in front turns the condition round, and "=" compares the
    // value with the one written.
    QVERIFY(q.Leggi("<html><body><p id=\"a\" data-macro=\"!tqElenco\">x</p>"
                    "<p id=\"b\" data-macro=\"AnnoInLinea=2024\">y</p></body></html>",
                    &errore));
    // With tqElenco true the negated element hides, and 2023 is not the 2024 asked for, so the
    // second hides too. The two messages below turn both results.
    q.RiceviMessaggio(QStringLiteral("macrotqElenco:True"));
    q.RiceviMessaggio(QStringLiteral("macroAnnoInLinea:2023"));
    QVERIFY(!visibile(q, QStringLiteral("a")));
    QVERIFY(!visibile(q, QStringLiteral("b")));
    q.RiceviMessaggio(QStringLiteral("macrotqElenco:False"));
    q.RiceviMessaggio(QStringLiteral("macroAnnoInLinea:2024"));
    QVERIFY(visibile(q, QStringLiteral("a")));
    QVERIFY(visibile(q, QStringLiteral("b")));
}

void TestPagina::nascostoDalFrame()
{
    auto p = paginaDiProva();
    // Hiding forced by the frame is kept apart from what the page decides, and it wins: the mode
    // word that follows does not bring the item back.
    p->ImpostaNascostoForzato(QStringLiteral("itmScheda2"), true);
    p->RiceviMessaggio(QStringLiteral("EditMode1"));
    QVERIFY(!visibile(*p, QStringLiteral("itmScheda2")));
    QVERIFY(visibile(*p, QStringLiteral("itmScheda1")));
    // No new mode word is sent here. The item shows again because the page's own decision, made at
    // EditMode1, was still kept underneath.
    p->ImpostaNascostoForzato(QStringLiteral("itmScheda2"), false);
    QVERIFY(visibile(*p, QStringLiteral("itmScheda2")));
}

void TestPagina::clicEComandi()
{
    auto p = paginaDiProva();
    QStringList titoli;
    // The observer hears of every kind of change; just the title changes are gathered, as a
    // command is a new page title.
    p->ImpostaOsservatore([&](int, PaginaMenu::Cambiamento c) {
        if (c == PaginaMenu::Cambiamento::Titolo)
            titoli << p->Titolo();
    });
    QVERIFY(p->Clicca(QStringLiteral("mnuAggiungi")));
    // Choosing an option clears the one chosen before and also sends a command.
    QVERIFY(p->Clicca(QStringLiteral("opz3")));
    QVERIFY(p->Selezionato(QStringLiteral("opz3")));
    QVERIFY(!p->Selezionato(QStringLiteral("opz1")));
    QVERIFY(p->Clicca(QStringLiteral("chkFiltro")));
    QVERIFY(p->Selezionato(QStringLiteral("chkFiltro")));
    // A section title folds and unfolds its group inside the page. It sends nothing, and so it
    // leaves no entry in the list compared at the end.
    QVERIFY(p->Clicca(QStringLiteral("titleDettagli")));
    QCOMPARE(p->Display(QStringLiteral("grpDettagli")), QStringLiteral("none"));
    QVERIFY(p->Clicca(QStringLiteral("titleDettagli")));
    QCOMPARE(p->Display(QStringLiteral("grpDettagli")), QStringLiteral("block"));
    // The same command twice is heard twice.
    QVERIFY(p->Clicca(QStringLiteral("mnuAggiungi")));
    // A click on an unknown id is refused and adds no title.
    QVERIFY(!p->Clicca(QStringLiteral("mnuInesistente")));
    QCOMPARE(titoli, QStringList({QStringLiteral("#CMD:Aggiungi"), QStringLiteral("#CMD:Ordine3"),
                                  QStringLiteral("#CMD:Filtro"), QStringLiteral("#CMD:Aggiungi")}));
}

void TestPagina::riquadroComandi()
{
    tqMenuLaterale riquadro;
    riquadro.resize(227, 600);
    // The pane takes over the page, so later access goes through Pagina.
    riquadro.MostraPagina(paginaDiProva());
    riquadro.show();
    // Connected after the page is shown, so that the count holds nothing but the clicks.
    QSignalSpy titoli(&riquadro, &tqMenuLaterale::titoloCambiato);

    // Each control carries the id of its page element as object name, which is how the test finds
    // it.
    auto *aggiungi = riquadro.findChild<QPushButton *>(QStringLiteral("mnuAggiungi"));
    QVERIFY(aggiungi);
    QCOMPARE(aggiungi->text(), QStringLiteral("Nuovo cliente"));
    QTest::mouseClick(aggiungi, Qt::LeftButton);
    auto *fatture = riquadro.findChild<QPushButton *>(QStringLiteral("mnuFatture"));
    QTest::mouseClick(fatture, Qt::LeftButton);
    QCOMPARE(titoli.size(), 2);
    QCOMPARE(titoli.at(0).at(0).toString(), QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(titoli.at(1).at(0).toString(), QStringLiteral("#MNU:FatturaImmediata_2"));

    // A section title folds its group.
    auto *titolo = riquadro.findChild<QToolButton *>(QStringLiteral("titleDettagli"));
    QVERIFY(titolo);
    QWidget *gruppo = riquadro.findChild<QWidget *>(QStringLiteral("grpDettagli"));
    QVERIFY(gruppo->isVisible());
    QTest::mouseClick(titolo, Qt::LeftButton);
    QVERIFY(!gruppo->isVisible());
    QTest::mouseClick(titolo, Qt::LeftButton);
    QVERIFY(gruppo->isVisible());
    // Declarations and the message channel are not shown.
    QVERIFY(!riquadro.findChild<QWidget *>(QStringLiteral("SqlSelect")));
    QVERIFY(!riquadro.findChild<QWidget *>(QStringLiteral("txtInterfaceVB")));
}

void TestPagina::riquadroRicerca()
{
    QWidget finestra;
    auto *riquadro = new tqMenuLaterale(&finestra);
    // A second field to move the focus to; without it the search field could not lose the focus
    // and send its blur command.
    auto *altro = new QLineEdit(&finestra);
    riquadro->setGeometry(0, 0, 227, 500);
    altro->setGeometry(230, 0, 100, 20);
    riquadro->MostraPagina(paginaDiProva());
    finestra.show();
    // Focus events are delivered to the active window, so the test waits for it before it moves
    // the focus.
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    QStringList titoli;
    connect(riquadro, &tqMenuLaterale::titoloCambiato, [&](const QString &t) { titoli << t; });

    auto *ricerca = riquadro->findChild<QLineEdit *>(QStringLiteral("txtRicerca"));
    QVERIFY(ricerca);
    ricerca->setFocus();
    // Two keys give two search commands, one per character, between the command for entering the
    // field and the one for leaving it.
    QTest::keyClicks(ricerca, QStringLiteral("ro"));
    QCOMPARE(riquadro->Pagina()->Valore(QStringLiteral("txtRicerca")), QStringLiteral("ro"));
    altro->setFocus();
    QCOMPARE(titoli, QStringList({QStringLiteral("#CMD:RicercaFocus"), QStringLiteral("#CMD:Ricerca"),
                                  QStringLiteral("#CMD:Ricerca"), QStringLiteral("#CMD:RicercaBlur")}));

    titoli.clear();
    auto *opz2 = riquadro->findChild<QRadioButton *>(QStringLiteral("opz2"));
    auto *opz1 = riquadro->findChild<QRadioButton *>(QStringLiteral("opz1"));
    QCOMPARE(opz2->text(), QStringLiteral("Codice"));
    QVERIFY(opz1->isChecked());
    // The click lands near the left edge, on the indicator. A radio button or check box reacts on
    // its indicator and text, and the middle of a wide control may lie beyond both.
    QTest::mouseClick(opz2, Qt::LeftButton, {}, QPoint(6, opz2->height() / 2));
    QVERIFY(opz2->isChecked());
    QVERIFY(!opz1->isChecked());
    // An option clicked again stays checked.
    QTest::mouseClick(opz2, Qt::LeftButton, {}, QPoint(6, opz2->height() / 2));
    QVERIFY(opz2->isChecked());
    QVERIFY(riquadro->Pagina()->Selezionato(QStringLiteral("opz2")));
    auto *filtro = riquadro->findChild<QCheckBox *>(QStringLiteral("chkFiltro"));
    QTest::mouseClick(filtro, Qt::LeftButton, {}, QPoint(6, filtro->height() / 2));
    QVERIFY(riquadro->Pagina()->Selezionato(QStringLiteral("chkFiltro")));
    // The second click on the checked option changes nothing to see, but it does send its command
    // again.
    QCOMPARE(titoli, QStringList({QStringLiteral("#CMD:Ordine2"), QStringLiteral("#CMD:Ordine2"),
                                  QStringLiteral("#CMD:Filtro")}));
}

void TestPagina::riquadroSegue()
{
    tqMenuLaterale riquadro;
    riquadro.MostraPagina(paginaDiProva());
    riquadro.show();
    // The tests above go from control to page; this one goes the other way, changing the page and
    // looking at the controls.
    PaginaMenu *p = riquadro.Pagina();
    p->RiceviMessaggio(QStringLiteral("EditMode1"));
    QVERIFY(!riquadro.Controllo(QStringLiteral("mnuAggiungi"))->isVisible());
    QVERIFY(riquadro.Controllo(QStringLiteral("itmONScheda1"))->isVisible());
    p->RiceviMessaggio(QStringLiteral("varIDCliente:57"));
    QCOMPARE(qobject_cast<QLabel *>(riquadro.Controllo(QStringLiteral("valCliente")))->text(), QStringLiteral("57"));
    p->ImpostaValore(QStringLiteral("txtRicerca"), QStringLiteral("Bianchi"));
    QCOMPARE(qobject_cast<QLineEdit *>(riquadro.Controllo(QStringLiteral("txtRicerca")))->text(),
             QStringLiteral("Bianchi"));
    // Selecting an option in the page also clears the others of its group, in the controls as
    // well.
    p->ImpostaSelezionato(QStringLiteral("opz4"), true);
    QVERIFY(qobject_cast<QRadioButton *>(riquadro.Controllo(QStringLiteral("opz4")))->isChecked());
    QVERIFY(!qobject_cast<QRadioButton *>(riquadro.Controllo(QStringLiteral("opz1")))->isChecked());
}

void TestPagina::valoriMostratiComeTesto()
{
    auto p = std::make_unique<PaginaMenu>();
    QString errore;
    // Two kinds of target: data-var takes the value as plain text, data-var-html takes it as
    // markup.
    QVERIFY(p->Leggi("<html><body><p id=\"testo\" data-var=\"Nota\">-</p>"
                     "<div id=\"pannello\" data-var-html=\"HtmlCassa\"></div></body></html>",
                     &errore));
    tqMenuLaterale riquadro;
    riquadro.MostraPagina(std::move(p));
    // The page was moved into the pane and p is now null, so the page is reached through the pane.
    PaginaMenu *pagina = riquadro.Pagina();
    // A session value is data: shown as written, never as markup.
    pagina->RiceviMessaggio(QStringLiteral("varNota:<b>Rossi & C.</b>"));
    auto *testo = qobject_cast<QLabel *>(riquadro.Controllo(QStringLiteral("testo")));
    // The format is checked too, because a label left on automatic detection would take this value
    // for markup.
    QCOMPARE(testo->textFormat(), Qt::PlainText);
    QCOMPARE(testo->text(), QStringLiteral("<b>Rossi & C.</b>"));
    // An HTML panel composed by the program escapes its row text.
    const QString html = PannelloHtml::DescrizioneRiga(QStringLiteral("Cassa <geometri> & C."), true);
    QVERIFY(html.contains(QStringLiteral("<B>Oggetto:</B><BR>Cassa &lt;geometri&gt; &amp; C.</p>")));
    QVERIFY(html.startsWith(QStringLiteral("<div align=\"center\">  <center>")));
    // The markup has colons of its own, as in "Oggetto:". The whole of it must arrive, so the name
    // ends at the first colon and the rest is value.
    pagina->RiceviMessaggio(QStringLiteral("varHtmlCassa:") + html);
    auto *pannello = qobject_cast<QLabel *>(riquadro.Controllo(QStringLiteral("pannello")));
    QVERIFY(pannello);
    QCOMPARE(pannello->textFormat(), Qt::RichText);
    QCOMPARE(pannello->text(), html);
}

void TestPagina::collegamentiPannello_data()
{
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<QString>("titolo"); // "" : the link is not a command
    // The command is passed on with its letters as written: "#Cmd:" is not turned into "#CMD:".
    QTest::newRow("comando") << "#Cmd:InviaEMail"
                             << "#Cmd:InviaEMail";
    // The first argument of the call is the command, and the single or double quotes around it are
    // taken off.
    QTest::newRow("chiamata della pagina") << "javascript:EventoVB('#Cmd:CreaFE','')"
                                           << "#Cmd:CreaFE";
    QTest::newRow("chiamata con virgolette") << "javascript:EventoVB(\"#CMD:Stampa1\", \"\")"
                                             << "#CMD:Stampa1";
    QTest::newRow("menu") << "#MNU:Rubrica"
                          << "#MNU:Rubrica";
    // A command after a web address is just that address's fragment: the link has to begin with
    // the command to count as one.
    QTest::newRow("indirizzo web") << "https://esempio.it/#Cmd:CreaFE"
                                   << "";
    QTest::newRow("ancora") << "#sezione"
                            << "";
    // The prefix with nothing after it names no command and is ignored.
    QTest::newRow("comando vuoto") << "#Cmd:"
                                   << "";
}

void TestPagina::collegamentiPannello()
{
    QFETCH(QString, indirizzo);
    QFETCH(QString, titolo);
    // The translation is checked on its own first, then through the pane, so a failure tells which
    // of the two is at fault.
    QCOMPARE(PaginaMenu::ComandoCollegamento(indirizzo), titolo);

    // A link of an HTML area, followed in the pane, becomes the page title as the page's own links do.
    auto p = std::make_unique<PaginaMenu>();
    QString errore;
    QVERIFY(p->Leggi("<html><body><div id=\"note\" data-var-html=\"HtmlNote\"></div></body></html>", &errore));
    tqMenuLaterale riquadro;
    riquadro.MostraPagina(std::move(p));
    // The address is escaped before it goes into the attribute, because one row contains double
    // quotes that would otherwise end it.
    riquadro.Pagina()->RiceviMessaggio(QStringLiteral("varHtmlNote:<a href=\"") + indirizzo.toHtmlEscaped() +
                                       QStringLiteral("\">Vai</a>"));
    QSignalSpy titoli(&riquadro, &tqMenuLaterale::titoloCambiato);
    auto *note = qobject_cast<QLabel *>(riquadro.Controllo(QStringLiteral("note")));
    QVERIFY(note);
    QVERIFY(note->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    // With external links on, QLabel opens the address itself and does not emit linkActivated, so
    // the pane would not hear of the click.
    QVERIFY(!note->openExternalLinks());
    // The signal is emitted by hand, because the place of the link inside the label depends on the
    // font.
    emit note->linkActivated(indirizzo);
    // A link that is not a command leaves the title alone: no signal at all, not one with an empty
    // text.
    QCOMPARE(titoli.size(), titolo.isEmpty() ? 0 : 1);
    if (!titolo.isEmpty())
        QCOMPARE(titoli.at(0).at(0).toString(), titolo);
}

PROVA_MAIN(TestPagina)
} // namespace tst_pagina

#include "tst_pagina.moc"
