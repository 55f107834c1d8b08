/*
 * Exercises the main window frmMain with Qt Test: menu tree, toolbar, enabling rules, recent
 * companies, status panels, desktop layout, lookup lists and closing steps. Qt Test runs init and
 * cleanup around each test function and each data row, so AmbienteShell and the window are built
 * anew and the fixture carries nothing over from one row to the next. The tests drive the window
 * by menu key, action, click or direct call, then read the result from the menu, from the register
 * of open windows, or from the log and messages held by AmbienteShell. Menu items are reached
 * through indice, which turns a key into a position counted from 1. The environment is created
 * before the window and released after it.
 */
#include "support/AmbienteShell.h"

#include "common/Impostazioni.h"
#include "common/tqGestioneAccessoMenu.h"
#include "database/mDittaInLinea.h"
#include "platform/PannelliStato.h"
#include "shell/AbilitazioneMenu.h"
#include "shell/Dispatcher.h"
#include "shell/DisposizioneDesktop.h"
#include "shell/ElenchiF4.h"
#include "shell/VociMenu.h"
#include "shell/frmMain.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_frmmain {

using namespace AziendaDiProva;
namespace md = mDittaInLinea;

// Qt Test finds the tests through the meta-object and runs the private slots in the order they are
// declared. A test moved out of that section would silently stop running. A slot whose name ends
// in _data supplies the rows for the slot of the same name without the suffix, so the two must be
// renamed together.
class TestFrmMain : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_amb = std::make_unique<AmbienteShell>();
        m_main = std::make_unique<frmMain>();
        // Whatever building the window has logged or shown is dropped here. Several tests compare
        // the whole log or expect no message at all, so they need to start from empty lists.
        m_amb->log().clear();
        m_amb->messaggi().clear();
    }
    void cleanup()
    {
        // The window goes first, while the environment it was built in still exists. A test may
        // already have released it, as pannelliStato does; resetting an empty unique_ptr does
        // nothing.
        m_main.reset();
        m_amb.reset();
    }

    void barraDeiMenu();
    void vociDelMenu_data();
    void vociDelMenu();
    void chiaviEPosizioniUniche();
    void toolbar();
    void attivaOpzione_data();
    void attivaOpzione();
    void attivaOpzioneAltraChiave();
    void dirittiUtente();
    void aziendeRecenti_data();
    void aziendeRecenti();
    void elencoAccorciatoDaAltroUtente();
    void clicSuVoceEPulsante();
    void etichettaAzienda_data();
    void etichettaAzienda();
    void collegamentiProduttore();
    void chiusura_data();
    void chiusura();
    void pannelliStato();
    void disposizioneDesktop();
    void rettangoloVisibile_data();
    void rettangoloVisibile();
    void elenchiF4_data();
    void elenchiF4();
    void elencoGiaApertoNonSiRiapre();
    void schermata();

private:
    // Declared before m_main on purpose of order: members are destroyed in reverse, so even
    // without cleanup the window would be released before its environment.
    std::unique_ptr<AmbienteShell> m_amb;
    std::unique_ptr<frmMain> m_main;

    // Gives 0 for a key that is not in the menu, since positions start at 1.
    int indice(const QString &chiave) const { return m_main->barMenu.IndiceDaChiave(chiave); }
    // A misspelt key does not pass for a disabled item: indice gives 0, and AbilitataVoce throws
    // Errore on 0, so the test fails instead of satisfying a negative check.
    bool abilitata(const QString &chiave) const { return m_main->barMenu.AbilitataVoce(indice(chiave)); }
};

// Compares the menu bar as Qt holds it, reading captions from the QAction objects, so that both
// the order and the & of the access keys are fixed. Moving an entry or changing its access key
// means updating these lists.
void TestFrmMain::barraDeiMenu()
{
    QCOMPARE(m_main->windowTitle(), QStringLiteral("V E L M O R A S T I - Gestione Studi Professionali"));
    QStringList titoli;
    for (QAction *a : m_main->menuBar()->actions())
        titoli << a->text();
    QCOMPARE(titoli, (QStringList{"&File", "&Modifica", "&Gestione", "&Pro-Forma", "Fatt&ure Elettroniche", "St&ampe",
                                  "Statistic&he", "&Postel", "Ser&vizi", "&Strumenti", "&?"}));

    // The File menu as drawn: separators where the menu has them, the four
    // recent companies not drawn while they have no caption.
    QStringList file;
    // Each action becomes one string: "-" for a separator, the caption otherwise, with "
    // (nascosta)" added when the action is not visible. A recent-company slot with no caption
    // therefore reads as " (nascosta)" alone, which keeps its place in the comparison.
    for (QAction *a : m_main->barMenu.SottoMenu(indice(QStringLiteral("mnuFile")))->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : a->text()) + (a->isVisible() ? "" : " (nascosta)");
    QCOMPARE(file,
             (QStringList{"&Nuova Azienda", "&Apri Azienda (metti in linea)", "&Chiudi Azienda", "-",
                          "&Salva con Nome Azienda", "Eli&mina Azienda", "C&hiudi Sessione", "-",
                          "Esportazione &Dati in Contabilità Norvel", "Esportazione &Fatture in PDF", "&Proprietà", "-",
                          " (nascosta)", " (nascosta)", " (nascosta)", " (nascosta)", "-", "&Esci"}));

    // Submenus of Gestione.
    QMenu *integrazione2 = m_main->barMenu.SottoMenu(indice(QStringLiteral("mnuFattureIntegrazione2")));
    // The submenu is read through this pointer on the next lines, so a missing one ends the test
    // here with a failed check and not with a crash.
    QVERIFY(integrazione2);
    QCOMPARE(integrazione2->actions().size(), 6);
    QCOMPARE(integrazione2->actions().at(5)->objectName(), QStringLiteral("FatturaImmediata14"));
    QMenu *incassi = m_main->barMenu.SottoMenu(indice(QStringLiteral("mnuIncassi")));
    QCOMPARE(incassi->title(), QStringLiteral("&Incassi"));
    QCOMPARE(incassi->actions().size(), 3);

    // Titled separators carry their title.
    QMenu *gestione = m_main->barMenu.SottoMenu(indice(QStringLiteral("mnuGestione")));
    // Texts are collected from all the separators of the menu, titled or not. An untitled one
    // would add an empty string and break the comparison, so the menu must hold exactly these two,
    // in this order.
    QStringList sezioni;
    for (QAction *a : gestione->actions())
        if (a->isSeparator())
            sezioni << a->text();
    QCOMPARE(sezioni, (QStringList{"Gestione Automatica", "Gestione Servizi ai Clienti"}));

    // The help item names F1 in the key column, and F1 runs it.
    const int guida = indice(QStringLiteral("Guida"));
    // The same item has two forms of text. The menu class keeps the caption padded with 51 spaces
    // before "F1", while the QAction gets a tab in their place, which is how Qt splits a caption
    // from its key column. The shortcut is checked separately because text after the tab is only
    // drawn and would not make the key work.
    QCOMPARE(m_main->barMenu.TestoVoceMenu(guida),
             QStringLiteral("&Guida Utente") + QString(51, QLatin1Char(' ')) + QStringLiteral("F1"));
    QCOMPARE(m_main->barMenu.Azione(guida)->text(), QStringLiteral("&Guida Utente\tF1"));
    QCOMPARE(m_main->barMenu.Azione(guida)->shortcut(), QKeySequence(Qt::Key_F1));
}

// A sample of items taken from the different menus, with special cases among them. An empty padre
// marks a top-level menu, an icona of -1 an item without a picture, and MRUList3 stands for the
// slots whose caption is empty until the recent list is filled.
void TestFrmMain::vociDelMenu_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("padre");
    QTest::addColumn<int>("icona");
    QTest::newRow("Apri") << "Apri"
                          << "&Apri Azienda (metti in linea)" << 10100002 << "mnuFile" << 1;
    QTest::newRow("Chiudi") << "Chiudi"
                            << "&Chiudi Azienda" << 0 << "mnuFile" << 5;
    QTest::newRow("DigitalizzazioneFatture") << "DigitalizzazioneFatture"
                                             << "Esportazione &Fatture in PDF" << 10100049 << "mnuFile" << 61;
    QTest::newRow("MRUList3") << "MRUList3"
                              << "" << 0 << "mnuFile" << -1;
    QTest::newRow("Rubrica") << "Rubrica"
                             << "&Rubrica Clienti" << 11110008 << "mnuModifica" << 23;
    QTest::newRow("FatturaImmediata1") << "FatturaImmediata1"
                                       << "Fatture / Parcelle - &Seconda Numerazione" << 11110052 << "mnuGestione"
                                       << 29;
    QTest::newRow("FatturaImmediata4") << "FatturaImmediata4"
                                       << "TD17 - &Acquisti Servizi dall'estero (Intra-Extra)" << 11110062
                                       << "mnuFattureIntegrazione1" << 29;
    QTest::newRow("FatturaImmediata13") << "FatturaImmediata13"
                                        << "TD28 - Acquisti da San Marino con IVA (fattura cartacea)" << 11110072
                                        << "mnuFattureIntegrazione1" << 29;
    QTest::newRow("FatturaImmediata12") << "FatturaImmediata12"
                                        << "TD20 - AutoFatture per &Regolazione e Integrazione" << 11110070
                                        << "mnuFattureIntegrazione2" << 29;
    QTest::newRow("mnuIncassi") << "mnuIncassi"
                                << "&Incassi" << 0 << "mnuGestione" << 55;
    QTest::newRow("IncassoFatture") << "IncassoFatture"
                                    << "Incasso &Documenti per Partita" << 10100017 << "mnuIncassi" << 56;
    QTest::newRow("ElencoFattureProForma") << "ElencoFattureProForma"
                                           << "Elenco Fatt&ure" << 10100025 << "mnuProForma" << 37;
    QTest::newRow("CartellaConsultazione")
        << "CartellaConsultazione"
        << "C&reazione Cartella di Consultazione" << 10100061 << "mnuFatturaElettronica" << 62;
    QTest::newRow("StampaNoteCredito") << "StampaNoteCredito"
                                       << "Note di &Credito" << 10100059 << "mnuStampe" << 36;
    QTest::newRow("Statistiche") << "Statistiche"
                                 << "&Elenco Prestazioni" << 10100036 << "mnuStatistiche" << 47;
    QTest::newRow("StampaBollettiniPostel") << "StampaBollettiniPostel"
                                            << "&Stampa Bollettini" << 10100040 << "mnuPostel" << 58;
    QTest::newRow("GestioneSDIDelegheDettagli")
        << "GestioneSDIDelegheDettagli"
        << "Flussi SDI - Dettagli Deleg&he (sola lettura)" << 0 << "mnuServizi" << 54;
    QTest::newRow("StampaImportiMensili") << "StampaImportiMensili"
                                          << "Importi &mensili" << 0 << "mnuServizi" << -1;
    QTest::newRow("CopiaArchiviTq") << "CopiaArchiviTq"
                                    << "Copia Co&mpleta Archivi.tq" << 10000071 << "mnuStrumenti" << 15;
    QTest::newRow("AccountUtenti") << "AccountUtenti"
                                   << "Account &Utenti" << 0 << "mnuStrumenti" << 50;
    QTest::newRow("E-Mail") << "E-Mail"
                            << "Invia &E-Mail a Zivedirovud Varneto" << 0 << "mnuHelp" << 9;
    QTest::newRow("Informazioni") << "Informazioni"
                                  << "&Informazioni su Velmorasti" << 0 << "mnuHelp" << 12;
    QTest::newRow("mnuFile") << "mnuFile"
                             << "&File" << 255 << "" << -1;
    QTest::newRow("mnuHelp") << "mnuHelp"
                             << "&?" << 0 << "" << -1;
}

void TestFrmMain::vociDelMenu()
{
    QFETCH(QString, chiave);
    QFETCH(QString, testo);
    QFETCH(int, codice);
    QFETCH(QString, padre);
    QFETCH(int, icona);
    const int i = indice(chiave);
    // Position 0 means the key was not found. Stopping here reports that plainly, before the calls
    // below are made with a position that belongs to no item.
    QVERIFY(i > 0);
    cBarraMenu &m = m_main->barMenu;
    QCOMPARE(m.TestoVoceMenu(i), testo);
    QCOMPARE(m.CodiceVoce(i), codice);
    // A top-level menu has parent 0; for the others the parent is itself looked up by key, so the
    // rows do not depend on numeric positions that shift when an item is added.
    QCOMPARE(m.PadreVoce(i), padre.isEmpty() ? 0 : indice(padre));
    QCOMPARE(m.IconaVoce(i), icona);
    QCOMPARE(m.ChiaveDaIndice(i), chiave);
    QCOMPARE(m.SelezionataVoce(i), false);
    // In a window just built, items start enabled, apart from the empty recent-company slots. Even
    // Rubrica, which needs a company, is on at this point: the company and rights rules take
    // effect only once AttivaOpzione or ApplicaDirittiUtente has run.
    QCOMPARE(m.AbilitataVoce(i), !chiave.startsWith(QStringLiteral("MRUList")));
    if (icona >= 0)
        QVERIFY2(!m.Azione(i)->icon().isNull(), "icona del tema");
}

// Walks the whole menu to protect two things that lookups rely on: a key leads to one item, and a
// position in the user's rights belongs to one item. Two items sharing a position would be granted
// or refused together.
void TestFrmMain::chiaviEPosizioniUniche()
{
    const cBarraMenu &m = m_main->barMenu;
    // Separators count as items too, so the number of positions equals the size of the tree that
    // describes the menu.
    QCOMPARE(m.NumeroVociMenu(), int(VociMenu::AlberoMenu().size()));
    QSet<QString> chiavi;
    QSet<int> posizioni;
    int separatori = 0;
    // Positions run from 1 to NumeroVociMenu included; starting from 0 would hit the position that
    // makes AbilitataVoce throw.
    for (int i = 1; i <= m.NumeroVociMenu(); ++i) {
        if (m.SeparatoreVoce(i)) {
            ++separatori;
            // A separator has neither key nor code. It must be skipped before the uniqueness
            // check, since the second empty key would otherwise be taken for a duplicate.
            QVERIFY(m.ChiaveDaIndice(i).isEmpty());
            QCOMPARE(m.CodiceVoce(i), 0);
            continue;
        }
        QVERIFY2(!chiavi.contains(m.ChiaveDaIndice(i)), qPrintable(m.ChiaveDaIndice(i)));
        chiavi.insert(m.ChiaveDaIndice(i));
        const int p = VociMenu::PosizioneDiritti(m.CodiceVoce(i));
        // 0 and 255 are shared by many items that have no right of their own, so they are left out
        // of the uniqueness check. The remaining positions must lie between 1 and 73.
        if (p == 0 || p == 255)
            continue;
        QVERIFY2(p >= 1 && p <= 73, qPrintable(m.ChiaveDaIndice(i)));
        QVERIFY2(!posizioni.contains(p), qPrintable(m.ChiaveDaIndice(i)));
        posizioni.insert(p);
    }
    QCOMPARE(separatori, 19);
    // The two ways of handling a bad lookup differ: an unknown key quietly gives 0, while using
    // that 0 as a position throws.
    QCOMPARE(m.IndiceDaChiave(QStringLiteral("NonEsiste")), 0);
    QVERIFY_THROWS_EXCEPTION(Errore, m.AbilitataVoce(0));
}

// Builds two lists in one pass. Separators enter the first as "|" and are then skipped, so eight
// entries of keys correspond to six tooltips.
void TestFrmMain::toolbar()
{
    QStringList chiavi;
    QStringList suggerimenti;
    for (QAction *a : m_main->Toolbar()->actions()) {
        if (a->isSeparator()) {
            chiavi << QStringLiteral("|");
            continue;
        }
        // The menu key of the item travels in the action's data. The buttons show only a picture,
        // so their text must stay empty and the tooltip is what names them.
        chiavi << a->data().toString();
        suggerimenti << a->toolTip();
        QVERIFY2(!a->icon().isNull(), qPrintable(a->data().toString()));
        QVERIFY(a->text().isEmpty());
    }
    QCOMPARE(chiavi, (QStringList{"Rubrica", "FatturaImmediata", "Saldaconto", "|", "TeleAssistenza",
                                  "InterventiAssistenza", "|", "Esci"}));
    QCOMPARE(suggerimenti,
             (QStringList{"Rubrica clienti", "Fatture / Parcelle - Prima o Unica Numerazione", "Saldaconto clienti",
                          "TeleAssistenza", "Pratiche Clienti", "Esce dal programma"}));
    QCOMPARE(m_main->Toolbar()->iconSize(), QSize(32, 32));
    // Every picture of the menu comes from the icon theme.
    for (const VociMenu::Voce &v : VociMenu::AlberoMenu())
        if (v.icona >= 0)
            QVERIFY2(!VociMenu::ImmaginiMenu().at(v.icona).isNull(), qPrintable(v.chiave));
}

// Each row gives the three conditions and the state expected. The rows cover items that need a
// right and a company, a right alone, a company alone, or active user accounts. Conditions that
// should not matter are often set the opposite way: "Chiudi: senza azienda" grants the right and
// still expects the item off.
void TestFrmMain::attivaOpzione_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<bool>("diritto");
    QTest::addColumn<bool>("azienda");
    QTest::addColumn<bool>("account");
    QTest::addColumn<bool>("atteso");
    // Right of the item and a company in line.
    QTest::newRow("Rubrica: diritto e azienda") << "Rubrica" << true << true << false << true;
    QTest::newRow("Rubrica: senza azienda") << "Rubrica" << true << false << false << false;
    QTest::newRow("Rubrica: senza diritto") << "Rubrica" << false << true << false << false;
    QTest::newRow("FatturaImmediata8: diritto e azienda") << "FatturaImmediata8" << true << true << false << true;
    QTest::newRow("StampaBollettiniPostel: senza diritto")
        << "StampaBollettiniPostel" << false << true << false << false;
    // Right only.
    QTest::newRow("Apri: diritto senza azienda") << "Apri" << true << false << false << true;
    QTest::newRow("Nuovo: senza diritto con azienda") << "Nuovo" << false << true << false << false;
    // Company only.
    QTest::newRow("Chiudi: azienda") << "Chiudi" << false << true << false << true;
    QTest::newRow("Chiudi: senza azienda") << "Chiudi" << true << false << false << false;
    QTest::newRow("Abbonamenti: azienda") << "Abbonamenti" << false << true << false << true;
    QTest::newRow("GestioneSDIDeleghe: senza azienda") << "GestioneSDIDeleghe" << true << false << false << false;
    // User accounts.
    QTest::newRow("CambioPassword: account senza azienda") << "CambioPassword" << false << false << true << true;
    QTest::newRow("CambioPassword: senza account") << "CambioPassword" << true << true << false << false;
}

void TestFrmMain::attivaOpzione()
{
    QFETCH(QString, chiave);
    QFETCH(bool, diritto);
    QFETCH(bool, azienda);
    QFETCH(bool, account);
    QFETCH(bool, atteso);
    // Items whose position is 0 or 255 have no entry in the rights, so for them the diritto column
    // changes nothing and no byte is written.
    const int p = VociMenu::PosizioneDiritti(m_main->barMenu.CodiceVoce(indice(chiave)));
    if (p > 0 && p < 255)
        AmbienteShell::DirittiTutti({{p, quint8(diritto ? 0x80 : 0x70)}});
    // Must be set before AttivaOpzione is called, because that call works out the state of
    // CambioPassword, which follows the accounts and not the company.
    m_amb->accountAttivi = account;
    // The first call pushes the item towards the wrong state, so the second has to correct it. For
    // "Rubrica: senza azienda" the calls pass true and then false: an AttivaOpzione that could
    // only switch items on would leave Rubrica enabled and fail.
    m_main->AttivaOpzione(0, !atteso);
    m_main->AttivaOpzione(0, azienda);
    QCOMPARE(abilitata(chiave), atteso);
    // Most items have no button; PulsanteToolbar then gives null and the check is skipped. Where
    // there is a button, as for Rubrica, it must agree with the menu item.
    if (QAction *pulsante = m_main->PulsanteToolbar(chiave))
        QCOMPARE(pulsante->isEnabled(), atteso);
    // Items outside the rule keep their flag.
    QVERIFY(abilitata(QStringLiteral("Esci")));
    QVERIFY(abilitata(QStringLiteral("Proprieta")));
    QVERIFY(abilitata(QStringLiteral("FELetturaFile")));
    QVERIFY(m_main->PulsanteToolbar(QStringLiteral("TeleAssistenza"))->isEnabled());
}

// The first argument selects what the call applies to. With 0 the company items follow the second
// argument; with 1 nothing happens to them, so Rubrica stays enabled although false is passed.
void TestFrmMain::attivaOpzioneAltraChiave()
{
    m_main->AttivaOpzione(0, true);
    m_main->AttivaOpzione(1, false);
    QVERIFY(abilitata(QStringLiteral("Rubrica")));
    // Abilita omitted counts as False.
    m_main->AttivaOpzione(0);
    QVERIFY(!abilitata(QStringLiteral("Rubrica")));
    QVERIFY(!m_main->PulsanteToolbar(QStringLiteral("Rubrica"))->isEnabled());
    // Apri depends on the right alone: without a company in line it has to remain available, or no
    // company could be opened from the menu.
    QVERIFY(abilitata(QStringLiteral("Apri")));
}

void TestFrmMain::dirittiUtente()
{
    // No right for Servizio Assistenza (45) and TeleAssistenza (46), whose button follows the item.
    AmbienteShell::DirittiTutti({{45, 0x00}, {46, 0x40}});
    // Applies two rules in one call: the rights of single items and then the company rule.
    // TeleAssistenza is left alone by AttivaOpzione but is switched off here, since byte 0x40
    // lacks the top bit.
    m_main->ApplicaDirittiUtente();
    QVERIFY(!abilitata(QStringLiteral("ServizioAssistenza")));
    QVERIFY(!abilitata(QStringLiteral("TeleAssistenza")));
    QVERIFY(!m_main->PulsanteToolbar(QStringLiteral("TeleAssistenza"))->isEnabled());
    QVERIFY(abilitata(QStringLiteral("Aggiornamento")));
    // No company in line: the company items are off again.
    QVERIFY(!abilitata(QStringLiteral("Rubrica")));
    QVERIFY(abilitata(QStringLiteral("Apri")));
    QVERIFY(m_main->PulsanteToolbar(QStringLiteral("Esci"))->isEnabled());
}

// The texts show how a caption is made from a stored entry: the number with its access key, then
// the entry with each section sign turned into a hyphen. An & in the name is doubled, so that A&B
// is drawn as written and does not become an access key.
void TestFrmMain::aziendeRecenti_data()
{
    QTest::addColumn<QStringList>("voci");
    QTest::addColumn<QStringList>("testi");
    QTest::newRow("vuoto") << QStringList{} << QStringList{"", "", "", ""};
    QTest::newRow("nome con &") << QStringList{"AZI \u00a7 A&B"} << QStringList{"&1 AZI - A&&B", "", "", ""};
    QTest::newRow("due aziende") << QStringList{"0001 \u00a7 Studio Rossi", "0002 \u00a7 Verdi \u00a7 C."}
                                 << QStringList{"&1 0002 - Verdi - C.", "&2 0001 - Studio Rossi", "", ""};
}

void TestFrmMain::aziendeRecenti()
{
    QFETCH(QStringList, voci);
    QFETCH(QStringList, testi);
    // The newest entry goes to the top. Adding 0001 and then 0002 gives "&1 0002 - Verdi - C."
    // first and 0001 second.
    for (const QString &v : voci)
        m_main->MRUList.AggiungiRecente(v);
    m_main->DisplayMRUList();
    for (int i = 1; i <= 4; ++i) {
        const int v = indice(QStringLiteral("MRUList%1").arg(i));
        QCOMPARE(m_main->barMenu.TestoVoceMenu(v), testi.at(i - 1));
        QCOMPARE(m_main->barMenu.AbilitataVoce(v), !testi.at(i - 1).isEmpty());
        // Two notions of visible are kept apart. The menu class still reports an empty slot as
        // visible, while its QAction is hidden for lack of a caption. Code asking VisibileVoce
        // therefore cannot tell whether the slot is drawn.
        QVERIFY(m_main->barMenu.VisibileVoce(v));
        QCOMPARE(m_main->barMenu.Azione(v)->isVisible(), !testi.at(i - 1).isEmpty());
    }
    // The first slot carries the check mark as soon as the list has an entry, and none when the
    // list is empty.
    QCOMPARE(m_main->barMenu.SelezionataVoce(indice(QStringLiteral("MRUList1"))), !voci.isEmpty());
}

// Reloading from a shorter list has to clear the slots left over from the longer one. After three
// companies are shown, a user with one must see slot 1 rewritten and slots 2 and 3 emptied and
// disabled.
void TestFrmMain::elencoAccorciatoDaAltroUtente()
{
    for (const char *v : {"0001 \u00a7 Uno", "0002 \u00a7 Due", "0003 \u00a7 Tre"})
        m_main->MRUList.AggiungiRecente(QString::fromUtf8(v));
    m_main->DisplayMRUList();
    QVERIFY(abilitata(QStringLiteral("MRUList3")));
    // Another user logs in with a list of one company.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma + QStringLiteral("\\00007"), QStringLiteral("Recente1"),
                              QStringLiteral("0009 \u00a7 Nove"));
    // Loading replaces the list in memory but the menu still shows the old captions;
    // DisplayMRUList is what brings it up to date, so the two calls go together.
    m_main->MRUList.CaricaDaRegistro(Impostazioni::ChiaveProgramma + QStringLiteral("\\00007"));
    m_main->DisplayMRUList();
    QCOMPARE(m_main->barMenu.TestoVoceMenu(indice(QStringLiteral("MRUList1"))), QStringLiteral("&1 0009 - Nove"));
    for (const char *k : {"MRUList2", "MRUList3"}) {
        QVERIFY(!abilitata(QString::fromLatin1(k)));
        QCOMPARE(m_main->barMenu.TestoVoceMenu(indice(QString::fromLatin1(k))), QString());
    }
    // A stale position does not open the other user's company.
    MainModulo::EseguiComando(QStringLiteral("MRUList3"));
    QVERIFY(m_amb->messaggi().isEmpty());
    QCOMPARE(md::CodiceAziendaInLinea(), QString());
}

// Goes through the actions and not through the commands, so it also proves that they are
// connected. Triggering a disabled QAction does nothing, hence these items must be enabled in a
// window without a company.
void TestFrmMain::clicSuVoceEPulsante()
{
    m_main->barMenu.Azione(indice(QStringLiteral("Proprieta")))->trigger();
    QVERIFY(RegistroFinestre::Aperta(QStringLiteral("frmProprieta")));
    m_main->PulsanteToolbar(QStringLiteral("TeleAssistenza"))->trigger();
    QVERIFY(RegistroFinestre::Aperta(QStringLiteral("frmTeleAssistenza")));
    m_main->PulsanteToolbar(QStringLiteral("Esci"))->trigger();
    QCOMPARE(m_amb->log(), QStringList{"ChiudiProgramma"});
    // The quick search hands its text to the menu search.
    auto *ricerca = m_main->findChild<QLineEdit *>(QStringLiteral("txtRicerca"));
    QCOMPARE(ricerca->placeholderText(), QStringLiteral("Cerca..."));
    QTest::keyClicks(ricerca, QStringLiteral("fatture"));
    // Esc leaves the box for its frame and keeps the text; nothing is searched.
    ricerca->setFocus();
    QTest::keyClick(ricerca, Qt::Key_Escape);
    QCOMPARE(m_main->focusWidget(), m_main->findChild<QWidget *>(QStringLiteral("picRicerca")));
    QCOMPARE(ricerca->text(), QStringLiteral("fatture"));
    QCOMPARE(m_amb->log().last(), QStringLiteral("ChiudiProgramma"));
    // Return is what starts the search, with the text that survived Esc. The log still ended with
    // ChiudiProgramma a moment ago, so neither typing nor Esc had started one.
    QTest::keyClick(ricerca, Qt::Key_Return);
    QCOMPARE(m_amb->log().last(), QStringLiteral("CercaMenu(fatture)"));
}

void TestFrmMain::etichettaAzienda_data()
{
    QTest::addColumn<bool>("azienda");
    QTest::addColumn<QString>("didascalia");
    QTest::newRow("nessuna azienda") << false << "** CLICCA per Aprire un'Azienda **";
    QTest::newRow("azienda in linea") << true << "Rossi & Bianchi (0001)";
}

void TestFrmMain::etichettaAzienda()
{
    QFETCH(bool, azienda);
    QFETCH(QString, didascalia);
    if (azienda) {
        // The order matters: the company must be in line and the window registered before the
        // status bar is refreshed, because the refresh writes the company's name and code into the
        // label of the registered window.
        m_amb->ApriAzienda(QStringLiteral("0001"), QStringLiteral("Rossi & Bianchi"));
        // The company session reaches this window through its interface.
        ServiziAzienda::RegistraFinestraPrincipale(m_main.get());
        md::AggiornaBarraStato();
    }
    QLabel *etichetta = m_main->SpazioInfo();
    QCOMPARE(etichetta->text(), didascalia);
    // The answer is queued before the click, since the question is asked while the click is being
    // handled. With a company in line, the label asks about closing it and gets Cancel; without
    // one, it opens frmApri and asks nothing.
    m_amb->risposte() << tqSistema::vbCancel;
    QTest::mouseClick(etichetta, Qt::LeftButton);
    if (azienda) {
        QCOMPARE(m_amb->servizi().titoliMessaggi(), QStringList{"Chiudi azienda"});
    } else {
        QVERIFY(m_amb->messaggi().isEmpty());
        QVERIFY(RegistroFinestre::Aperta(QStringLiteral("frmApri")));
    }
}

void TestFrmMain::collegamentiProduttore()
{
    // The product panel and the logo band open the maker's site or a mail to its support.
    for (const char *nome : {"etcTespola2", "etcTespola3", "imgLogo0", "imgLogo1", "etcDescrizione"})
        QTest::mouseClick(m_main->findChild<QLabel *>(QString::fromLatin1(nome)), Qt::LeftButton);
    QCOMPARE(m_amb->log(), (QStringList{"ApriCollegamento(https://www.zivedirovudvarneto.it)",
                                        "ApriCollegamento(mailto:assistenza@zivedirovudvarneto.it)",
                                        "ApriCollegamento(https://www.zivedirovudvarneto.it)",
                                        "ApriCollegamento(https://www.zivedirovudvarneto.it)"}));
    // The pointer over the company label underlines it; over the desktop the underline goes.
    QLabel *etichetta = m_main->SpazioInfo();
    // The events are sent straight to the widgets, so the result does not depend on where the real
    // pointer is. sendEvent delivers at once, which is why events living on the stack are fine
    // here; postEvent would need them on the heap.
    QEvent entra(QEvent::Enter);
    QCoreApplication::sendEvent(etichetta, &entra);
    QVERIFY(etichetta->font().underline());
    QEvent sfondo(QEvent::Enter);
    QCoreApplication::sendEvent(m_main->centralWidget(), &sfondo);
    QVERIFY(!etichetta->font().underline());
}

// passi lists the closing steps in the order they must appear. Disconnetti is expected only when
// accounts are active and the access has not been cancelled; in both other cases the list is saved
// and the program ended without it.
void TestFrmMain::chiusura_data()
{
    QTest::addColumn<bool>("account");
    QTest::addColumn<bool>("accessoChiuso");
    QTest::addColumn<QStringList>("passi");
    QTest::newRow("senza account") << false << false << QStringList{"SalvaElencoRecenti", "ChiudiProgramma"};
    QTest::newRow("utente collegato") << true << false
                                      << QStringList{"SalvaElencoRecenti", "Disconnetti", "ChiudiProgramma"};
    QTest::newRow("accesso annullato") << true << true << QStringList{"SalvaElencoRecenti", "ChiudiProgramma"};
}

void TestFrmMain::chiusura()
{
    QFETCH(bool, account);
    QFETCH(bool, accessoChiuso);
    QFETCH(QStringList, passi);
    m_amb->accountAttivi = account;
    m_amb->chiudiAccesso = accessoChiuso;
    m_main->MRUList.AggiungiRecente(QStringLiteral("0001 \u00a7 Studio Rossi"));
    m_main->show();
    QVERIFY(m_main->close());
    // "Esci" after the window closed, or a second close, runs the end steps no more.
    m_main->close();
    QCOMPARE(m_amb->log(), passi);
    // Reads the setting back, because the log only tells that the saving step was reached. The
    // entry is stored in its raw form, section sign included, and not as the caption shown in the
    // menu.
    QCOMPARE(Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, QStringLiteral("Recente1")),
             QStringLiteral("0001 \u00a7 Studio Rossi"));
}

// The panels are addressed by name through PannelliStato, and both start hidden. The label is then
// looked up inside the status bar to confirm that the text really reaches the widget.
void TestFrmMain::pannelliStato()
{
    QVERIFY(!PannelliStato::Visibile(QStringLiteral("USER")));
    QVERIFY(!PannelliStato::Visibile(QStringLiteral("ACCESSO")));
    PannelliStato::ImpostaTesto(QStringLiteral("ACCESSO"), QStringLiteral("AUTORIZZAZIONI:   Aggiungi"));
    PannelliStato::Mostra(QStringLiteral("ACCESSO"), true);
    auto *accesso = m_main->findChild<QStatusBar *>(QStringLiteral("barStatus"))->findChild<QLabel *>("ACCESSO");
    QCOMPARE(accesso->text(), QStringLiteral("AUTORIZZAZIONI:   Aggiungi"));
    QVERIFY(PannelliStato::Visibile(QStringLiteral("ACCESSO")));
    // Released early to check the calls that may arrive once the window is gone: writing a text is
    // ignored and reading it gives an empty string. PannelliStato must therefore not keep using
    // the destroyed labels.
    m_main.reset();
    // Without the main window the panels are simply not there.
    PannelliStato::ImpostaTesto(QStringLiteral("USER"), QStringLiteral("UTENTE: x "));
    QCOMPARE(PannelliStato::Testo(QStringLiteral("USER")), QString());
}

void TestFrmMain::disposizioneDesktop()
{
    // Inner area 12000 x 8000 twips, bands 1080 twips high.
    const DisposizioneDesktop d =
        CalcolaDisposizioneDesktop(12000, 8000, 1080, QSize(3000, 2000), QSize(4500, 1500), 360, QSize(6000, 3000));
    // The first picture sits on the left, raised by half a band: 8000 - 2000 - 540 = 5460. The
    // second is 10 twips from the right edge and a full band up: left 7490, top 5420.
    QCOMPARE(d.imgDesktop, QRect(0, 8000 - 2000 - 540, 3000, 2000));
    QCOMPARE(d.imgDesktop2, QRect(12000 - 4500 - 10, 8000 - 1500 - 1080, 4500, 1500));
    // The label keeps its height of 360 and is as wide as the area less 1000 twips: 11000 here,
    // 1000 in the small window below.
    QCOMPARE(d.etcSpazioInfo, QRect(900, 1300, 11000, 360));
    // The logo is centred, then moved up by one band: left (12000 - 6000) / 2 = 3000, top (8000 -
    // 3000) / 2 - 1080 = 1420.
    QCOMPARE(d.LogoDesktop, QRect(3000, 2500 - 1080, 6000, 3000));
    // A window smaller than the pictures gives negative positions, used as they are.
    const DisposizioneDesktop p =
        CalcolaDisposizioneDesktop(2000, 1500, 1080, QSize(3000, 2000), QSize(4500, 1500), 360, QSize(6000, 3000));
    // Worked out, the left edge is -2510 and the top of the logo -1830. Clamping either of them to
    // 0 would change the layout and fail here.
    QCOMPARE(p.imgDesktop2.left(), 2000 - 4500 - 10);
    QCOMPARE(p.LogoDesktop.top(), (1500 - 3000) / 2 - 1080);
    QCOMPARE(p.etcSpazioInfo.width(), 1000);
}

void TestFrmMain::rettangoloVisibile_data()
{
    QTest::addColumn<QRect>("salvato");
    QTest::addColumn<QList<QRect>>("schermi");
    QTest::addColumn<QRect>("atteso");

    const QMargins cornice(8, 32, 8, 8);
    const QRect grande(0, 0, 1920, 1160);
    const QRect piccolo(0, 0, 1366, 728);
    QTest::newRow("dentro lo schermo") << QRect(108, 132, 1000, 700) << QList<QRect>{grande}
                                       << QRect(108, 132, 1000, 700);
    // Remembered on a larger screen: its foot and its right side come back inside.
    QTest::newRow("da uno schermo più grande")
        << QRect(500, 300, 1200, 800) << QList<QRect>{piccolo} << QRect(158, 32, 1200, 688);
    // The size fits, so only the position changes: x 1358 - 800 = 558 and y 720 - 500 = 220.
    QTest::newRow("solo in parte visibile")
        << QRect(1000, 500, 800, 500) << QList<QRect>{piccolo} << QRect(558, 220, 800, 500);
    // On the second screen, which shows most of it, not on the primary one.
    QTest::newRow("secondo schermo") << QRect(1800, 100, 900, 600) << QList<QRect>{grande, QRect(1920, 0, 1280, 1000)}
                                     << QRect(1928, 100, 900, 600);
    // No screen shows any part of the rectangle, so it goes to the top left corner of the usable
    // area, at 8, 32, keeping its size. Pulling it back just far enough to fit would have given
    // 458, 120 instead.
    QTest::newRow("schermo che non c'è più")
        << QRect(3000, 200, 900, 600) << QList<QRect>{piccolo} << QRect(8, 32, 900, 600);
}

void TestFrmMain::rettangoloVisibile()
{
    QFETCH(QRect, salvato);
    QFETCH(QList<QRect>, schermi);
    QFETCH(QRect, atteso);
    QCOMPARE(frmMain::RettangoloVisibile(salvato, schermi, QMargins(8, 32, 8, 8)), atteso);
}

// The option passed to the lookup depends on what the field holds. The two customer lists agree on
// 3 for an eleven-digit number but number the others the opposite way round: code 1 and name 2 for
// ElencoClienti, code 2 and name 1 for ElencoClientiF4. An empty field counts as a code in both.
void TestFrmMain::elenchiF4_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<int>("opzione");
    QTest::newRow("ElencoClienti partita IVA") << "ElencoClienti"
                                               << "01234567897"
                                               << "frmRubrica" << 3;
    QTest::newRow("ElencoClienti codice") << "ElencoClienti"
                                          << "00123"
                                          << "frmRubrica" << 1;
    QTest::newRow("ElencoClienti nome") << "ElencoClienti"
                                        << "Rossi"
                                        << "frmRubrica" << 2;
    QTest::newRow("ElencoClienti vuoto") << "ElencoClienti"
                                         << ""
                                         << "frmRubrica" << 1;
    QTest::newRow("ElencoClientiF4 partita IVA") << "ElencoClientiF4"
                                                 << "01234567897"
                                                 << "frmRubricaF4" << 3;
    QTest::newRow("ElencoClientiF4 codice") << "ElencoClientiF4"
                                            << "00123"
                                            << "frmRubricaF4" << 2;
    QTest::newRow("ElencoClientiF4 nome") << "ElencoClientiF4"
                                          << "Rossi"
                                          << "frmRubricaF4" << 1;
    QTest::newRow("ElencoClientiF4 vuoto") << "ElencoClientiF4"
                                           << ""
                                           << "frmRubricaF4" << 2;
    QTest::newRow("ElencoPrestazioni") << "ElencoPrestazioni"
                                       << "X"
                                       << "frmPrestazioni" << 2;
    QTest::newRow("ElencoPrestazioniF4") << "ElencoPrestazioniF4"
                                         << ""
                                         << "frmPrestazioniF4" << 2;
    QTest::newRow("ElencoApriAzienda senza badare alle maiuscole") << "ElencoApriAzienda"
                                                                   << ""
                                                                   << "frmApri" << 1;
    QTest::newRow("ElencoAltreRitenuteF4") << "ElencoAltreRitenuteF4"
                                           << ""
                                           << "frmAltreRitenute" << 1;
    QTest::newRow("ElencoCodiceStatiEsteri") << "ElencoCodiceStatiEsteri"
                                             << ""
                                             << "frmTabellaCodiceStatiEsteri" << 1;
}

void TestFrmMain::elenchiF4()
{
    QFETCH(QString, metodo);
    QFETCH(QString, testo);
    QFETCH(QString, finestra);
    QFETCH(int, opzione);
    QLineEdit codice;
    codice.setText(testo);
    QLabel descrizione;
    // Called by name, as the field descriptor does.
    QVERIFY(QMetaObject::invokeMethod(m_main.get(), metodo.toLatin1().constData(), Qt::DirectConnection,
                                      Q_ARG(QWidget *, &codice), Q_ARG(QWidget *, &descrizione)));
    QCOMPARE(m_amb->ricerche.size(), 1);
    QCOMPARE(m_amb->ricerche.at(0).first, finestra);
    QCOMPARE(m_amb->ricerche.at(0).second, opzione);
    // A fresh instance, never the window opened from the menu.
    QVERIFY(!RegistroFinestre::Aperta(finestra));
    // Adding or removing a list means changing this count, a reminder to look at the rows above as
    // well.
    QCOMPARE(int(ElenchiF4::Elenchi().size()), 27);
}

// Each list method guards itself against being entered again while its lookup is open. The guard
// belongs to the single list, so a different one may still open from inside.
void TestFrmMain::elencoGiaApertoNonSiRiapre()
{
    QLineEdit codice;
    QLabel descrizione;
    // From inside the customer lookup: the same list again, then another list.
    m_amb->dentroRicerca = [&] {
        m_main->ElencoClienti(&codice, &descrizione);
        m_main->ElencoSigleIva(&codice, &descrizione);
    };
    m_main->ElencoClienti(&codice, &descrizione);
    QCOMPARE(m_amb->log(), (QStringList{"Ricerca(frmRubrica,1)", "Ricerca(frmSigleIva,1)"}));
    // Once it has returned, the list can be asked for again.
    m_main->ElencoClienti(&codice, &descrizione);
    // One more entry only: the callback set above is not expected to run a second time, as
    // frmSigleIva would then be logged again and make four.
    QCOMPARE(m_amb->log().size(), 3);

    // A failing lookup frees its entry point too.
    MainModulo::Servizi().RicercaElenco = [](QWidget *w, qint32, QObject *, QObject *) -> qint32 {
        // The service receives the lookup window and has to dispose of it, so it is deleted before
        // the throw; otherwise each failed call would leak one.
        delete w;
        throw Errore(3146, QStringLiteral("elenco non apribile"));
    };
    QVERIFY_THROWS_EXCEPTION(Errore, m_main->ElencoGruppi(&codice, &descrizione));
    // The second call is the real check. Had the guard stayed set after the first exception, this
    // call would return quietly like the nested one above, and no Errore would be thrown.
    QVERIFY_THROWS_EXCEPTION(Errore, m_main->ElencoGruppi(&codice, &descrizione));
}

// Saves pictures of the window and of two open menus for viewing. Nothing compares their pixels:
// the test fails only if a button is disabled, a window does not appear, or a file cannot be
// written.
void TestFrmMain::schermata()
{
    m_amb->ApriAzienda(QStringLiteral("0001"), QStringLiteral("Studio Associato Rossi & Bianchi"));
    ServiziAzienda::RegistraFinestraPrincipale(m_main.get());
    md::AggiornaBarraStato();
    m_main->MRUList.AggiungiRecente(QStringLiteral("0002 \u00a7 Verdi S.r.l."));
    m_main->MRUList.AggiungiRecente(QStringLiteral("0001 \u00a7 Studio Associato Rossi & Bianchi"));
    m_main->DisplayMRUList();
    // Called after the company has been put in line, since the rule for company items looks at it.
    // In the opposite order Rubrica and the other company buttons would be off and the loop below
    // would fail.
    m_main->ApplicaDirittiUtente();
    for (QAction *a : m_main->Toolbar()->actions())
        QVERIFY(a->isEnabled());
    m_main->resize(1100, 720);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    const QPixmap finestra = m_main->grab();
    QVERIFY(finestra.save(QStringLiteral(VELMORASTI_BINARY_DIR "/frmMain.png")));

    // The File menu, open.
    QMenu *file = m_main->barMenu.SottoMenu(indice(QStringLiteral("mnuFile")));
    // popup returns at once, while exec would hold the test until the menu is closed by hand. The
    // wait that follows gives the menu time to appear before it is grabbed, and it is hidden
    // before the next one opens.
    file->popup(m_main->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    QVERIFY(file->grab().save(QStringLiteral(VELMORASTI_BINARY_DIR "/frmMain-file.png")));
    file->hide();
    QMenu *gestione = m_main->barMenu.SottoMenu(indice(QStringLiteral("mnuGestione")));
    gestione->popup(m_main->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(gestione));
    QVERIFY(gestione->grab().save(QStringLiteral(VELMORASTI_BINARY_DIR "/frmMain-gestione.png")));
    gestione->hide();
}

// The class is declared in a source file and uses Q_OBJECT, so its generated code is pulled in by
// the .moc include at the end, after the class is complete. Removing that include breaks the link.
PROVA_MAIN(TestFrmMain)
} // namespace tst_frmmain

#include "tst_frmmain.moc"
