/*
 * Runs commands by key through MainModulo::EseguiComando and checks what each run leaves behind:
 * messages, logged service calls, rights string, session values, company in line and open windows.
 * AmbienteShell supplies the surroundings: it records messages and calls, and holds the answers
 * and results that a test prepares. A command runs to its end inside the call, modal windows
 * included, so rights, answers and the callback that closes a modal window must be set before it.
 * RegistroFinestre then tells whether a window is open under its name. A few checks leave the
 * dispatcher aside and compare the menu, the toolbar and the window names with TabellaComandi.
 */
#include "support/AmbienteShell.h"

#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "shell/Dispatcher.h"
#include "shell/TabellaComandi.h"
#include "shell/VociMenu.h"
#include "shell/frmMain.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_dispatcher {

using namespace AziendaDiProva;
namespace md = mDittaInLinea;
namespace acc = tqGestioneAccessoMenu;

// Qt Test pairs a test with the slot of the same name plus _data and runs it once for each row.
// Rename the two together, or the test loses its rows and QFETCH finds no data.
class TestDispatcher : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each row, not just each test function, so messages,
    // log and queued answers start anew for every row.
    void init() { m_amb = std::make_unique<AmbienteShell>(); }
    void cleanup() { m_amb.reset(); }

    void dirittiComando_data();
    void dirittiComando();
    void chiaveSenzaDirittoRifiutata_data();
    void chiaveSenzaDirittoRifiutata();
    void chiaviSconosciute_data();
    void chiaviSconosciute();
    void ogniVoceDelMenuHaUnComando();
    void finestreNominateDallaChiave();
    void aziendeRecenti_data();
    void aziendeRecenti();
    void fatture_data();
    void fatture();
    void proForma();
    void finestraGiaApertaInPrimoPiano();
    void finestraApertaRiparte_data();
    void finestraApertaRiparte();
    void modaliEModeless_data();
    void modaliEModeless();
    void chiudiAzienda_data();
    void chiudiAzienda();
    void chiudiSessioneSenzaAccount();
    void chiudiSessione_data();
    void chiudiSessione();
    void accountUtenti();
    void aggiornamento_data();
    void aggiornamento();
    void azioniDiProgramma_data();
    void azioniDiProgramma();
    void importazioneSenzaEsecuzione();

private:
    // Built by init and destroyed by cleanup. References taken from it, such as messaggi() or
    // log(), must not outlive the row that is running.
    std::unique_ptr<AmbienteShell> m_amb;

    QStringList titoliMessaggi() const { return m_amb->servizi().titoliMessaggi(); }
    // Counts the top-level widgets by object name, whether visible or not. A window that has been
    // closed but not yet deleted still counts, so a test that expects one instance after a close
    // must first wait for the deletion.
    static int istanze(const QString &nome)
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == nome)
                ++n;
        return n;
    }
};

// The expected text is the rights byte written as eight binary digits, highest bit first. The
// commands without a usable menu code expect an empty text, not eight zeros.
void TestDispatcher::dirittiComando_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("atteso");
    // The rights byte at position 8 (Rubrica, 11110008) is 0xE8.
    QTest::newRow("Rubrica: byte della posizione 8") << "Rubrica"
                                                     << "11101000";
    QTest::newRow("DatiStudio: nessuna voce di menu") << "DatiStudio"
                                                      << "";
    QTest::newRow("ClientiSelezionati2: nessuna voce di menu") << "ClientiSelezionati2"
                                                               << "";
    QTest::newRow("Esci: codice 0") << "Esci"
                                    << "";
    QTest::newRow("mnuGestione: codice 255") << "mnuGestione"
                                             << "";
}

// Shows that every dispatch replaces the current rights string: with a position's byte when the
// command has one, with an empty text otherwise. For Rubrica, 0xE8 set at position 8 must come
// back as "11101000".
void TestDispatcher::dirittiComando()
{
    QFETCH(QString, chiave);
    QFETCH(QString, atteso);
    AmbienteShell::DirittiTutti({{8, 0xE8}});
    // A value that no dispatch can produce. Without it, the rows that expect an empty text could
    // pass even if the dispatcher never touched the string.
    acc::ImpostaDirittiComando(QStringLiteral("sporco"));
    MainModulo::EseguiComando(chiave);
    QCOMPARE(acc::DirittiComando(), atteso);
}

// Each row names the position whose byte is lowered, the route by which the command is asked for,
// and the window that must stay closed.
void TestDispatcher::chiaveSenzaDirittoRifiutata_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<int>("posizione");
    QTest::addColumn<bool>("daTqComandi");
    QTest::addColumn<QString>("finestra");
    QTest::newRow("Rubrica dal dispatcher") << "Rubrica" << 8 << false << "frmRubrica";
    QTest::newRow("Rubrica da un'altra finestra") << "Rubrica" << 8 << true << "frmRubrica";
    QTest::newRow("Incassi richiesto da una finestra") << "Incassi" << 16 << true << "frmIncassi";
    // The second numbering is not switched on here either, and that has a refusal message of its
    // own (see fatture). Expecting the rights message fixes the order: rights are checked before
    // the numbering.
    QTest::newRow("FatturaImmediata8 prima della seconda numerazione")
        << "FatturaImmediata8" << 66 << false << "frmFatturaImmediata";
}

// A refused command gives exactly one message and opens no window, whether it comes straight to
// the dispatcher or through tqComandi from another window.
void TestDispatcher::chiaveSenzaDirittoRifiutata()
{
    QFETCH(QString, chiave);
    QFETCH(int, posizione);
    QFETCH(bool, daTqComandi);
    QFETCH(QString, finestra);
    // Add and modify granted, the option itself not.
    AmbienteShell::DirittiTutti({{posizione, 0x60}});
    // The second route goes through the executor that InstallaDispatcher puts into tqComandi. It
    // is taken out again before the checks, because a failing QCOMPARE leaves the function at once
    // and would otherwise leave it installed for the next rows.
    if (daTqComandi) {
        MainModulo::InstallaDispatcher();
        tqComandi::EseguiComando(chiave, 0);
        tqComandi::ImpostaEsecutore(nullptr);
    } else {
        MainModulo::EseguiComando(chiave);
    }
    QCOMPARE(m_amb->messaggi().size(), 1);
    QCOMPARE(m_amb->messaggi().at(0).testo, MainModulo::MessaggioNonAbilitato);
    QCOMPARE(m_amb->messaggi().at(0).titolo, QStringLiteral("Avviso"));
    QCOMPARE(m_amb->messaggi().at(0).stile, 64);
    QVERIFY(!RegistroFinestre::Aperta(finestra));
    // The rights string is set even when the command is refused: 0x60 is 01100000, whose leading 0
    // is the missing right to the option itself.
    QCOMPARE(acc::DirittiComando(), QStringLiteral("01100000"));
}

// Keys are matched exactly, with regard to case and spaces. Those that begin with a lower-case
// "mnu" are menu headings and pass in silence even when no such menu exists; "MnuGestione" is
// already an unknown command.
void TestDispatcher::chiaviSconosciute_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<bool>("messaggio");
    QTest::newRow("mnuGestione") << "mnuGestione" << false;
    QTest::newRow("mnu di un menu che non esiste") << "mnuNonEsiste" << false;
    QTest::newRow("MnuGestione con la M maiuscola") << "MnuGestione" << true;
    QTest::newRow("chiave vuota") << "" << true;
    QTest::newRow("rubrica in minuscolo") << "rubrica" << true;
    QTest::newRow("il nome della finestra SelezionaArchivioSdI") << "SelezionaArchivioSdI" << true;
    QTest::newRow("Rubrica con uno spazio") << "Rubrica " << true;
}

void TestDispatcher::chiaviSconosciute()
{
    QFETCH(QString, chiave);
    QFETCH(bool, messaggio);
    // Starts with the main window disabled, the state that the Abilita(true) expected at the end
    // of the log has to undo. For the silent keys the log must stay empty, so they do not even
    // enable the window.
    m_amb->servizi().abilitata = false;
    MainModulo::EseguiComando(chiave);
    if (!messaggio) {
        QVERIFY(m_amb->messaggi().isEmpty());
        QVERIFY(m_amb->log().isEmpty());
        return;
    }
    QCOMPARE(m_amb->messaggi().size(), 1);
    QCOMPARE(m_amb->messaggi().at(0).testo, QStringLiteral("Opzione non disponibile in questa versione!"));
    // The title is the key exactly as received, so the empty key gives an empty title and "Rubrica
    // " keeps its trailing space.
    QCOMPARE(m_amb->messaggi().at(0).titolo, chiave);
    QCOMPARE(m_amb->messaggi().at(0).stile, 0);
    // The main window is enabled after the message.
    QCOMPARE(m_amb->log().last(), QStringLiteral("Abilita(true)"));
    // Two of the keys differ from Rubrica only by case or by a space; neither may open its window.
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || istanze(QStringLiteral("frmRubrica")) == 0);
}

// Keeps the menu and the toolbar in step with the command table: an item whose key is missing
// there would only show the message for an unknown command.
void TestDispatcher::ogniVoceDelMenuHaUnComando()
{
    for (const VociMenu::Voce &v : VociMenu::AlberoMenu()) {
        // Items without a key run nothing, and the "mnu" headings are ignored by the dispatcher,
        // so neither needs a row in the table.
        if (v.chiave.isEmpty() || v.chiave.startsWith(QStringLiteral("mnu")))
            continue;
        QVERIFY2(TabellaComandi::Cerca(v.chiave), qPrintable(v.chiave));
    }
    for (const VociMenu::Pulsante &p : VociMenu::PulsantiToolbar())
        if (!p.chiave.isEmpty())
            QVERIFY2(TabellaComandi::Cerca(p.chiave), qPrintable(p.chiave));
}

void TestDispatcher::finestreNominateDallaChiave()
{
    // A window reopened from the minimised bar by its name without "frm" must
    // find its key; the exceptions are the variants and the windows named otherwise.
    const QStringList altrimenti = {"frmWizard",        "frmWizardImporta",
                                    "frmImportaTirpel", "frmAvvertenzaAggiornamento",
                                    "frmAbout",         "frmSelezionaArchivioSdI"};
    // Several commands can name the same window, as the FatturaImmediata variants do; the set
    // checks each window once.
    QSet<QString> finestre;
    for (const TabellaComandi::Comando &c : TabellaComandi::Tabella())
        if (!c.finestra.isEmpty())
            finestre.insert(c.finestra);
    for (const QString &f : finestre) {
        if (altrimenti.contains(f))
            continue;
        // Cutting the first three characters turns "frmRubrica" into "Rubrica", which must be a
        // key. QVERIFY2 leaves the function when the search finds nothing, so the next line can
        // use the pointer.
        QVERIFY2(TabellaComandi::Cerca(f.mid(3)), qPrintable(f));
        // Finding a key is not enough: it must lead back to the same window, or reopening by name
        // would show another one.
        QCOMPARE(TabellaComandi::Cerca(f.mid(3))->finestra, f);
    }
    // The key of this window is spelled SelezionaArchvioSdI, without the second "i" of the
    // window's name, so the name without "frm" finds nothing. This is why the window is among the
    // exceptions; correcting the spelling on one side only would break this check.
    QVERIFY(!TabellaComandi::Cerca(QStringLiteral("SelezionaArchivioSdI")));
}

void TestDispatcher::aziendeRecenti_data()
{
    QTest::addColumn<bool>("dirittoApri");
    QTest::newRow("con il diritto di Apri") << true;
    QTest::newRow("senza il diritto di Apri") << false;
}

// An entry of the recent list needs the same right as the Apri command, at position 2. The company
// ZZZ has no archive, so the error message names the code and thereby shows which entry was
// chosen.
void TestDispatcher::aziendeRecenti()
{
    QFETCH(bool, dirittoApri);
    frmMain principale;
    // The order of these two calls matters: the list puts the newest entry first, so ZZZ, added
    // first, ends up as entry 2, the one that MRUList2 asks for.
    principale.MRUList.AggiungiRecente(QStringLiteral("ZZZ \u00a7 Ditta senza archivio"));
    principale.MRUList.AggiungiRecente(QStringLiteral("0002 \u00a7 Studio Verdi"));
    // The two bytes differ only in the highest bit: 0xF8 is 11111000 and 0x78 is 01111000. The
    // refusal therefore depends on the right to the option alone, while the other rights stay
    // granted.
    AmbienteShell::DirittiTutti({{2, quint8(dirittoApri ? 0xF8 : 0x78)}});
    // Drops whatever the preparation may have reported, so that the count below concerns only the
    // command.
    m_amb->messaggi().clear();
    MainModulo::EseguiComando(QStringLiteral("MRUList2"));
    QCOMPARE(m_amb->messaggi().size(), 1);
    if (!dirittoApri) {
        QCOMPARE(m_amb->messaggi().at(0).titolo, QStringLiteral("Avviso"));
        // A refusal comes before the company is put in line, so the code is still empty.
        QCOMPARE(md::CodiceAziendaInLinea(), QString());
        return;
    }
    // Entry 2 is the older one: its company is put in line and opened with errors shown.
    QCOMPARE(m_amb->messaggi().at(0).testo,
             QStringLiteral("Impossibile aprire l'azienda con codice 'ZZZ', dati non trovati!"));
}

// The columns secondaAttiva and rifiutata are separate because only some keys depend on the second
// numbering. In the refused rows sign, sectional number and title are not read, so their 0 and
// empty text mean nothing.
void TestDispatcher::fatture_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<bool>("secondaAttiva");
    QTest::addColumn<bool>("rifiutata");
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<QString>("titolo");
    const QString integrazione = QStringLiteral("Fattura di Integrazione");
    QTest::newRow("FatturaImmediata") << "FatturaImmediata" << false << false << 1 << 0 << "Parcella";
    QTest::newRow("FatturaImmediata1 senza seconda numerazione")
        << "FatturaImmediata1" << false << true << 0 << 0 << "";
    QTest::newRow("FatturaImmediata1") << "FatturaImmediata1" << true << false << 1 << 1 << "Parcella bis";
    // The only row with a negative sign: the credit note keeps sectional number 0, like the plain
    // invoice, and differs by sign and title.
    QTest::newRow("FatturaImmediata2 nota di credito")
        << "FatturaImmediata2" << false << false << -1 << 0 << "Nota di credito";
    // From key 3 on, the sectional number is the key's number plus 3: 3 gives 6, 8 gives 11, 14
    // gives 17. The rows follow the numbering they need, which is why 13 comes before 8.
    QTest::newRow("FatturaImmediata3 non guarda la numerazione")
        << "FatturaImmediata3" << false << false << 1 << 6 << integrazione;
    QTest::newRow("FatturaImmediata4") << "FatturaImmediata4" << false << false << 1 << 7 << integrazione;
    QTest::newRow("FatturaImmediata5") << "FatturaImmediata5" << false << false << 1 << 8 << integrazione;
    QTest::newRow("FatturaImmediata6") << "FatturaImmediata6" << false << false << 1 << 9 << integrazione;
    QTest::newRow("FatturaImmediata7") << "FatturaImmediata7" << false << false << 1 << 10 << integrazione;
    QTest::newRow("FatturaImmediata13") << "FatturaImmediata13" << false << false << 1 << 16 << integrazione;
    QTest::newRow("FatturaImmediata8 senza seconda numerazione")
        << "FatturaImmediata8" << false << true << 0 << 0 << "";
    QTest::newRow("FatturaImmediata8") << "FatturaImmediata8" << true << false << 1 << 11 << integrazione;
    QTest::newRow("FatturaImmediata9") << "FatturaImmediata9" << true << false << 1 << 12 << integrazione;
    QTest::newRow("FatturaImmediata10") << "FatturaImmediata10" << true << false << 1 << 13 << integrazione;
    QTest::newRow("FatturaImmediata11") << "FatturaImmediata11" << true << false << 1 << 14 << integrazione;
    QTest::newRow("FatturaImmediata12 senza seconda numerazione")
        << "FatturaImmediata12" << false << true << 0 << 0 << "";
    QTest::newRow("FatturaImmediata12") << "FatturaImmediata12" << true << false << 1 << 15 << integrazione;
    QTest::newRow("FatturaImmediata14 senza seconda numerazione")
        << "FatturaImmediata14" << false << true << 0 << 0 << "";
    QTest::newRow("FatturaImmediata14") << "FatturaImmediata14" << true << false << 1 << 17 << integrazione;
}

// Opening an invoice first writes the sign, the sectional number and the titles into the session
// values, where the window can find them. The test checks those values, and checks that a refused
// key changes none of them.
void TestDispatcher::fatture()
{
    QFETCH(QString, chiave);
    QFETCH(bool, secondaAttiva);
    QFETCH(bool, rifiutata);
    QFETCH(int, segno);
    QFETCH(int, sezionale);
    QFETCH(QString, titolo);

    // Four different titles, so that taking the wrong one shows up in the comparison. The pro
    // forma title is filled in too, although an invoice must leave DescrizioneProForma empty.
    md::DatiAziendaInLinea dati;
    dati.TitoloFattura = QStringLiteral("Parcella");
    dati.TitoloFatturaSezionale = QStringLiteral("Parcella bis");
    dati.TitoloNotaCredito = QStringLiteral("Nota di credito");
    dati.TitoloProForma = QStringLiteral("Avviso di parcella");
    dati.SecondaNumerazioneAttiva = secondaAttiva;
    md::AggiornaDatiAzienda(dati, QStringLiteral("Studio Rossi"));
    // Values of an earlier document, which a refusal leaves alone.
    md::ValoreSessione(QStringLiteral("SegnoMovimento"), QVariant::fromValue(qint16(7)));
    md::ValoreSessione(QStringLiteral("Sezionale"), QVariant::fromValue(qint16(7)));
    md::ValoreSessione(QStringLiteral("DescrizioneDocumento"), QStringLiteral("prima"));
    md::ValoreSessione(QStringLiteral("DescrizioneProForma"), QStringLiteral("prima"));

    MainModulo::EseguiComando(chiave);

    if (rifiutata) {
        QCOMPARE(m_amb->messaggi().size(), 1);
        QCOMPARE(m_amb->messaggi().at(0).testo,
                 QStringLiteral("La seconda numerazione non è stata attivata in Modifica -> Dati Generali Azienda\r\n"
                                "Scheda Varie / Opzioni"));
        QCOMPARE(m_amb->messaggi().at(0).titolo, QString());
        QCOMPARE(m_amb->messaggi().at(0).stile, 64);
        // All four values must still be those of the earlier document: the numbering is checked
        // before the first of them is written.
        QCOMPARE(md::ValoriSessione(QStringLiteral("SegnoMovimento")).toInt(), 7);
        QCOMPARE(md::ValoriSessione(QStringLiteral("Sezionale")).toInt(), 7);
        QCOMPARE(md::ValoriSessione(QStringLiteral("DescrizioneDocumento")).toString(), QStringLiteral("prima"));
        QCOMPARE(md::ValoriSessione(QStringLiteral("DescrizioneProForma")).toString(), QStringLiteral("prima"));
        QVERIFY(!RegistroFinestre::Aperta(QStringLiteral("frmFatturaImmediata")));
        return;
    }
    QVERIFY(m_amb->messaggi().isEmpty());
    const QVariant vSegno = md::ValoriSessione(QStringLiteral("SegnoMovimento"));
    // The stored type is part of what is checked: toInt() would give the same number for a plain
    // int, and the difference would go unnoticed.
    QCOMPARE(vSegno.metaType(), QMetaType::fromType<qint16>());
    QCOMPARE(vSegno.toInt(), segno);
    QCOMPARE(md::ValoriSessione(QStringLiteral("Sezionale")).toInt(), sezionale);
    QCOMPARE(md::ValoriSessione(QStringLiteral("DescrizioneDocumento")).toString(), titolo);
    // An invoice clears the pro forma title left by an earlier document; proForma checks the
    // opposite case.
    QCOMPARE(md::ValoriSessione(QStringLiteral("DescrizioneProForma")).toString(), QString());
    QWidget *w = RegistroFinestre::Aperta(QStringLiteral("frmFatturaImmediata"));
    QVERIFY(w && w->isVisible() && !w->isModal());
}

// The counterpart of fatture: the pro forma command fills DescrizioneProForma and empties
// DescrizioneDocumento, so at most one of the two titles is set and it tells which kind of
// document is open.
void TestDispatcher::proForma()
{
    md::DatiAziendaInLinea dati;
    dati.TitoloProForma = QStringLiteral("Avviso di parcella");
    md::AggiornaDatiAzienda(dati, QStringLiteral("Studio Rossi"));
    md::ValoreSessione(QStringLiteral("DescrizioneDocumento"), QStringLiteral("prima"));
    MainModulo::EseguiComando(QStringLiteral("FatturaProForma"));
    QCOMPARE(md::ValoriSessione(QStringLiteral("DescrizioneProForma")).toString(),
             QStringLiteral("Avviso di parcella"));
    QCOMPARE(md::ValoriSessione(QStringLiteral("DescrizioneDocumento")).toString(), QString());
    QVERIFY(RegistroFinestre::Aperta(QStringLiteral("frmFatturaProForma")));
}

// Commands that share a window reuse the open one and only change its flags lEmessa and lNC. Once
// it has been closed, the next command creates a new one.
void TestDispatcher::finestraGiaApertaInPrimoPiano()
{
    MainModulo::EseguiComando(QStringLiteral("StampaFatture"));
    // A QPointer turns null when the window is destroyed, which the wait further down relies on; a
    // plain pointer would be left dangling.
    QPointer<QWidget> stampa = RegistroFinestre::Aperta(QStringLiteral("frmStampaFatture"));
    QVERIFY(stampa);
    QCOMPARE(stampa->property("lEmessa").toBool(), true);
    QCOMPARE(stampa->property("lNC").toBool(), false);

    // The open window is not reloaded: its flags change all the same.
    MainModulo::EseguiComando(QStringLiteral("StampaNoteCredito"));
    // Both checks are needed: the first shows that the registry still gives the same window, the
    // second that no other one was created beside it.
    QCOMPARE(RegistroFinestre::Aperta(QStringLiteral("frmStampaFatture")), stampa.data());
    QCOMPARE(istanze(QStringLiteral("frmStampaFatture")), 1);
    QCOMPARE(stampa->property("lEmessa").toBool(), true);
    QCOMPARE(stampa->property("lNC").toBool(), true);

    // The third variant must switch off both flags, including lNC, which the credit note command
    // has just set: a command writes the two flags anew and does not add to the earlier ones.
    MainModulo::EseguiComando(QStringLiteral("StampaFattureProForma"));
    QCOMPARE(stampa->property("lEmessa").toBool(), false);
    QCOMPARE(stampa->property("lNC").toBool(), false);

    // The same rule for the list window, this time starting from the pro forma variant, so that
    // lEmessa is seen going from false to true.
    MainModulo::EseguiComando(QStringLiteral("ElencoFattureProForma"));
    QCOMPARE(RegistroFinestre::Aperta(QStringLiteral("frmElencoFatture"))->property("lEmessa").toBool(), false);
    MainModulo::EseguiComando(QStringLiteral("ElencoFatture"));
    QCOMPARE(RegistroFinestre::Aperta(QStringLiteral("frmElencoFatture"))->property("lEmessa").toBool(), true);

    // Variants share one window, and closing it lets the next key make a new one.
    MainModulo::EseguiComando(QStringLiteral("ElaboraDocumento2"));
    MainModulo::EseguiComando(QStringLiteral("ElaboraDocumento"));
    QCOMPARE(istanze(QStringLiteral("frmElaboraDocumento")), 1);
    stampa->close();
    // The deletion comes only when events are processed. QTRY_VERIFY keeps the event loop running
    // until the pointer is null, so the command that follows really starts without a window.
    QTRY_VERIFY(!stampa);
    MainModulo::EseguiComando(QStringLiteral("StampaFatture"));
    QVERIFY(RegistroFinestre::Aperta(QStringLiteral("frmStampaFatture")));
}

namespace {

// A window that hears that it was asked for again and, when told to, closes
// itself so that a new one starts.
class FinestraCheRiparte : public QWidget
{
    Q_OBJECT
public:
    // Static, because the windows are created by the dispatcher and the test cannot set them up
    // one by one. The values survive both the windows and the rows, so the test resets them each
    // time.
    static inline bool riparte = false;
    static inline int richieste = 0;
    // Qt::Window makes it a window of its own even though it has an owner, which istanze needs in
    // order to find it among the top-level widgets.
    explicit FinestraCheRiparte(QWidget *proprietario) : QWidget(proprietario, Qt::Window) {}
    // Q_INVOKABLE makes the method callable by name through Qt's meta-object system. The test
    // never calls it: the request has to come from the second command, so its name and signature
    // must stay as they are.
    Q_INVOKABLE bool RichiestaRiapertura()
    {
        ++richieste;
        // With riparte false, close() is not even called and the answer is false, so the window
        // stays. With riparte true the answer is that of close(): true once the window has
        // accepted the closing.
        return riparte && close();
    }
};

} // namespace

void TestDispatcher::finestraApertaRiparte_data()
{
    QTest::addColumn<bool>("riparte");
    QTest::newRow("resta aperta") << false;
    QTest::newRow("si chiude e riparte") << true;
}

// Asks for the same window twice with different keys. The open window is consulted once, and its
// answer decides whether it comes back to the front or gives way to a new one.
void TestDispatcher::finestraApertaRiparte()
{
    QFETCH(bool, riparte);
    const QString nome = QStringLiteral("frmFatturaImmediata");
    // Registra replaces the window's factory and returns the earlier one. The registry outlasts
    // the row, so the earlier factory is put back at the end.
    const RegistroFinestre::Fabbrica precedente = RegistroFinestre::Registra(
        nome, [](QWidget *proprietario) -> QWidget * { return new FinestraCheRiparte(proprietario); });
    FinestraCheRiparte::riparte = riparte;
    FinestraCheRiparte::richieste = 0;
    MainModulo::EseguiComando(QStringLiteral("FatturaImmediata"));
    QPointer<QWidget> prima = RegistroFinestre::Aperta(nome);
    QVERIFY(prima);
    // The first opening is not a reopening: a window just created must not be asked.
    QCOMPARE(FinestraCheRiparte::richieste, 0);

    MainModulo::EseguiComando(QStringLiteral("FatturaImmediata2"));
    QCOMPARE(FinestraCheRiparte::richieste, 1);
    QWidget *dopo = RegistroFinestre::Aperta(nome);
    QVERIFY(dopo);
    QVERIFY(dopo->isVisible());
    if (riparte) {
        QVERIFY(dopo != prima.data());
        // At this point the old window may be already deleted or only hidden; both are accepted
        // here, and the next line waits for the deletion.
        QVERIFY(!prima || !prima->isVisible());
        QTRY_VERIFY(!prima);
        // Valid only after the wait, since istanze also counts closed windows not yet deleted. The
        // test class gives itself no object name, so this also shows that the name is assigned
        // when the window is opened.
        QCOMPARE(istanze(nome), 1);
    } else {
        QCOMPARE(dopo, prima.data());
    }
    // Closed before the real factory comes back, so that no test window stays registered under the
    // invoice's name.
    dopo->close();
    RegistroFinestre::Registra(nome, precedente);
}

// The title column is read only for the modeless rows; the modal ones leave it empty.
void TestDispatcher::modaliEModeless_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<bool>("modale");
    QTest::addColumn<QString>("titolo"); // of the stand-in: the caption of the menu item chosen
    QTest::newRow("CopiaDiSicurezza") << "CopiaDiSicurezza"
                                      << "frmWizard" << true << "";
    QTest::newRow("CopiaArchiviTq") << "CopiaArchiviTq"
                                    << "frmCopiaArchiviTq" << true << "";
    QTest::newRow("Importazione") << "Importazione"
                                  << "frmWizardImporta" << true << "";
    QTest::newRow("ImportazioneTirpel") << "ImportazioneTirpel"
                                        << "frmImportaTirpel" << true << "";
    QTest::newRow("Aggiornamento") << "Aggiornamento"
                                   << "frmAvvertenzaAggiornamento" << true << "";
    QTest::newRow("Rubrica") << "Rubrica"
                             << "frmRubrica" << false << "Rubrica Clienti";
    QTest::newRow("Informazioni") << "Informazioni"
                                  << "frmAbout" << false << "Informazioni su Velmorasti";
    // A window that two commands show takes the caption of the one chosen.
    QTest::newRow("IncassoBollettiniPostel") << "IncassoBollettiniPostel"
                                             << "frmIncassoBollettini" << false << "Incasso Manuale Bollettini ccp";
    // No menu item shows it: its name.
    QTest::newRow("SelezionaArchvioSdI") << "SelezionaArchvioSdI"
                                         << "frmSelezionaArchivioSdI" << false << "SelezionaArchivioSdI";
}

// A modal window must be open, modal and closed again by the time the command returns; a modeless
// one must still be open and visible afterwards.
void TestDispatcher::modaliEModeless()
{
    QFETCH(QString, chiave);
    QFETCH(QString, finestra);
    QFETCH(bool, modale);
    QFETCH(QString, titolo);
    QString vista;
    bool eraModale = false;
    // Set before the command, because EseguiComando does not return while a modal window is open.
    // Name and modality are copied inside the callback, since the window is no longer there when
    // the checks run.
    if (modale)
        AmbienteShell::ChiudiModaleQuandoAperta([&](QWidget *w) {
            vista = w->objectName();
            eraModale = w->isModal();
        });
    MainModulo::EseguiComando(chiave);
    if (modale) {
        // The dispatcher returned after the window closed.
        QCOMPARE(vista, finestra);
        QVERIFY(eraModale);
        QVERIFY(!RegistroFinestre::Aperta(finestra));
    } else {
        QWidget *w = RegistroFinestre::Aperta(finestra);
        QVERIFY(w && w->isVisible() && !w->isModal());
        auto *sostituto = qobject_cast<FinestraNonDisponibile *>(w);
        QVERIFY(sostituto);
        QCOMPARE(sostituto->windowTitle(), titolo);
        QCOMPARE(sostituto->findChild<QLabel *>(QStringLiteral("etcTesto"))->text(),
                 QStringLiteral("Finestra non ancora disponibile in questa versione."));
    }
    // Holds for both kinds of window: the name of the running command is cleared when the dispatch
    // ends.
    QCOMPARE(MainModulo::ComandoInCorso(), QString());
}

void TestDispatcher::chiudiAzienda_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::newRow("confermata") << quint8(tqSistema::vbOK);
    QTest::newRow("annullata") << quint8(tqSistema::vbCancel);
}

// The company is closed only after a confirmation. The ampersand in its name must reach the
// message as it is, neither doubled nor removed.
void TestDispatcher::chiudiAzienda()
{
    QFETCH(quint8, risposta);
    m_amb->ApriAzienda(QStringLiteral("0001"), QStringLiteral("Studio Rossi & C."));
    // The answer is queued before the command, which asks its question and goes on within the same
    // call.
    m_amb->risposte() << risposta;
    MainModulo::EseguiComando(QStringLiteral("Chiudi"));
    QCOMPARE(m_amb->messaggi().size(), 1);
    QCOMPARE(m_amb->messaggi().at(0).testo,
             QStringLiteral("L'azienda 0001 - Studio Rossi & C. verrà chiuso. Confermi impostazione su NESSUNA "
                            "AZIENDA IN LINEA?"));
    QCOMPARE(m_amb->messaggi().at(0).stile, 65);
    QCOMPARE(m_amb->messaggi().at(0).titolo, QStringLiteral("Chiudi azienda"));
    if (risposta != tqSistema::vbOK) {
        QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0001"));
        QVERIFY(!m_amb->log().contains(QStringLiteral("EliminaIconeForm")));
        return;
    }
    const int icone = m_amb->log().indexOf(QStringLiteral("EliminaIconeForm"));
    // indexOf gives -1 for a missing entry, and any position would then count as later. This check
    // makes the comparison of the order below meaningful.
    QVERIFY(icone >= 0);
    // The tiles of the minimised windows go first, then the menu options are switched off.
    QVERIFY(m_amb->log().indexOf(QStringLiteral("AttivaOpzione(0,false)")) > icone);
    QCOMPARE(md::CodiceAziendaInLinea(), QString());
}

// Without active user accounts there is no session to close: the command only informs and does not
// save the recent list, which is the first step of a real closing.
void TestDispatcher::chiudiSessioneSenzaAccount()
{
    MainModulo::EseguiComando(QStringLiteral("ChiudiSessione"));
    QCOMPARE(m_amb->messaggi().size(), 1);
    QCOMPARE(m_amb->messaggi().at(0).testo,
             QStringLiteral("Opzione non disponibile!\r\nLa Gestione Account Utenti non è attiva."));
    QCOMPARE(m_amb->messaggi().at(0).titolo, QStringLiteral("Chiudi Sessione"));
    QCOMPARE(m_amb->messaggi().at(0).stile, 64);
    QVERIFY(m_amb->log().filter(QStringLiteral("Salva")).isEmpty());
}

// Each list holds the steps in the order in which they must happen. A refused login ends the
// program instead of showing the user panel again; a cancelled question leaves only the message.
void TestDispatcher::chiudiSessione_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<bool>("login");
    QTest::addColumn<QStringList>("passi");
    QTest::newRow("annullata") << quint8(tqSistema::vbCancel) << true << QStringList{"Messaggio(Chiudi sessione)"};
    QTest::newRow("nuovo accesso") << quint8(tqSistema::vbOK) << true
                                   << QStringList{"Messaggio(Chiudi sessione)",
                                                  "SalvaElencoRecenti",
                                                  "Disconnetti",
                                                  "EliminaIconeForm",
                                                  "AggiornaPannelloUtente(false)",
                                                  "LoginUtente",
                                                  "AggiornaPannelloUtente(true)"};
    QTest::newRow("accesso rifiutato")
        << quint8(tqSistema::vbOK) << false
        << QStringList{"Messaggio(Chiudi sessione)",    "SalvaElencoRecenti", "Disconnetti",    "EliminaIconeForm",
                       "AggiornaPannelloUtente(false)", "LoginUtente",        "ChiudiProgramma"};
}

// Compares the log, reduced to the expected steps, with the list of the row. The order matters:
// the recent list is saved before the user is disconnected, and the new login comes only after the
// windows' tiles are gone.
void TestDispatcher::chiudiSessione()
{
    QFETCH(quint8, risposta);
    QFETCH(bool, login);
    QFETCH(QStringList, passi);
    m_amb->ApriAzienda(QStringLiteral("0001"), QStringLiteral("Studio Rossi"));
    m_amb->accountAttivi = true;
    m_amb->login = login;
    m_amb->risposte() << risposta;
    MainModulo::EseguiComando(QStringLiteral("ChiudiSessione"));
    // The company session's own steps (menu, label) are left out of the comparison.
    QStringList visti;
    for (const QString &v : m_amb->log())
        // The company's closing forgets the tiles once more: a repeat is one step.
        if (passi.contains(v) && (visti.isEmpty() || visti.last() != v))
            visti << v;
    QCOMPARE(visti, passi);
    QCOMPARE(m_amb->messaggi().at(0).testo,
             QStringLiteral("La sessione di lavoro verrà chiusa !\r\n\r\nSarà necessario ridigitare nome utente e "
                            "password per rientrare !\r\n\r\nConfermi la chiusura della sessione?"));
    QCOMPARE(m_amb->messaggi().at(0).stile, 65);
    // One comparison for all the rows: the company is out of line exactly when the answer was OK,
    // even if the login that follows is refused.
    QCOMPARE(md::CodiceAziendaInLinea().isEmpty(), risposta == tqSistema::vbOK);
}

// Follows the account manager through two rounds. The first answers true, so the session is
// closed, a login follows and the manager opens again; the second answers false, and the panel and
// the user's rights are brought up to date.
void TestDispatcher::accountUtenti()
{
    m_amb->ApriAzienda(QStringLiteral("0001"), QStringLiteral("Studio Rossi"));
    m_amb->accountAttivi = true;
    // The manager asks once for a new session, then closes.
    m_amb->gestioneAccount << true << false;
    MainModulo::EseguiComando(QStringLiteral("AccountUtenti"));
    const QStringList passi = {"AggiornaPannelloUtente(false)",
                               "ModoLogin(1)",
                               "GestioneAccount",
                               "SalvaElencoRecenti",
                               "EliminaIconeForm",
                               "AggiornaPannelloUtente(false)",
                               "LoginUtente",
                               "GestioneAccount",
                               "AggiornaPannelloUtente(true)",
                               "ApplicaDirittiUtente"};
    QStringList visti;
    for (const QString &v : m_amb->log())
        // The company's closing forgets the tiles once more: a repeat is one step.
        if (passi.contains(v) && (visti.isEmpty() || visti.last() != v))
            visti << v;
    // GestioneAccount and AggiornaPannelloUtente(false) each appear twice in the list. The filter
    // joins only repeats that follow one another, so these separate occurrences are kept.
    QCOMPARE(visti, passi);
    // Looked for in the whole log, because the filter above drops every step not in the list.
    // Unlike ChiudiSessione, this path does not disconnect the user.
    QVERIFY(!m_amb->log().contains(QStringLiteral("Disconnetti")));
    QCOMPARE(md::CodiceAziendaInLinea(), QString());
}

// The three rows cover each point where the command can stop: before the check, after a check that
// starts nothing, and at the closing of the program once an update has started.
void TestDispatcher::aggiornamento_data()
{
    QTest::addColumn<bool>("conferma");
    QTest::addColumn<bool>("avviato");
    QTest::addColumn<QStringList>("passi");
    QTest::newRow("non confermato") << false << false << QStringList{};
    QTest::newRow("confermato, nessun aggiornamento")
        << true << false << QStringList{"AnticipaVerificaAggiornamento", "VerificaAggiornamento(Velmorasti,,XP,false)"};
    QTest::newRow("confermato e avviato")
        << true << true
        << QStringList{"AnticipaVerificaAggiornamento", "VerificaAggiornamento(Velmorasti,,XP,false)",
                       "ChiudiProgramma"};
}

void TestDispatcher::aggiornamento()
{
    QFETCH(bool, conferma);
    QFETCH(bool, avviato);
    QFETCH(QStringList, passi);
    // Set to true on purpose: the command must clear an old confirmation before showing its
    // window. If it did not, the unconfirmed row would go on to the update check and its log would
    // not be empty.
    MainModulo::ImpostaConfermaAggiornamento(true);
    m_amb->aggiornamento = avviato;
    AmbienteShell::ChiudiModaleQuandoAperta([conferma](QWidget *) {
        // The advice window's button "Aggiorna &Programma".
        if (conferma)
            MainModulo::ImpostaConfermaAggiornamento(true);
    });
    MainModulo::EseguiComando(QStringLiteral("Aggiornamento"));
    // Here the whole log is compared, without a filter, so an additional call would make the test
    // fail too.
    QCOMPARE(m_amb->log(), passi);
}

// An empty window name means that no window is checked. The argument of VerificaLibreriaStampa
// differs between the two commands that use it, and PostelGenerazioneFile opens its window without
// calling it at all.
void TestDispatcher::azioniDiProgramma_data()
{
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QStringList>("passi");
    QTest::addColumn<QString>("finestra");
    QTest::newRow("Guida") << "Guida" << QStringList{"PaginaGuida(DolvenstraXp.htm)", "MostraGuida"} << "";
    // The last step clears the help page again, so that this page does not remain set after the
    // command. Guida has no such step.
    QTest::newRow("Upgrade") << "Upgrade" << QStringList{"PaginaGuida(Upgrade.htm)", "MostraGuida", "PaginaGuida()"}
                             << "";
    QTest::newRow("Internet") << "Internet" << QStringList{"ApriCollegamento(https://www.zivedirovudvarneto.it)"} << "";
    QTest::newRow("E-Mail") << "E-Mail" << QStringList{"ApriCollegamento(mailto:assistenza@zivedirovudvarneto.it)"}
                            << "";
    // Same call as in aggiornamento, but with the last argument true, and with neither the advice
    // window nor the preparatory step before it.
    QTest::newRow("AggiornaBeta") << "AggiornaBeta" << QStringList{"VerificaAggiornamento(Velmorasti,,XP,true)"} << "";
    QTest::newRow("ConfigurazioneRete") << "ConfigurazioneRete" << QStringList{"ConfiguraArchivi(false)"} << "";
    QTest::newRow("RipristinoCopia") << "RipristinoCopia" << QStringList{"RipristinaCopiaSicurezza"} << "";
    QTest::newRow("CambioPassword") << "CambioPassword" << QStringList{"CambiaPassword"} << "";
    QTest::newRow("Esci") << "Esci" << QStringList{"ChiudiProgramma"} << "";
    QTest::newRow("EmailInvioFatture") << "EmailInvioFatture" << QStringList{"VerificaLibreriaStampa(false)"}
                                       << "frmEmailInvioFatture";
    QTest::newRow("DigitalizzazioneFatture")
        << "DigitalizzazioneFatture" << QStringList{"VerificaLibreriaStampa(true)"} << "frmDigitalizzazioneFatture";
    QTest::newRow("PostelGenerazioneFile") << "PostelGenerazioneFile" << QStringList{} << "frmPostelGenerazioneFile";
}

void TestDispatcher::azioniDiProgramma()
{
    QFETCH(QString, chiave);
    QFETCH(QStringList, passi);
    QFETCH(QString, finestra);
    MainModulo::EseguiComando(chiave);
    QCOMPARE(m_amb->log(), passi);
    QVERIFY(m_amb->messaggi().isEmpty());
    if (!finestra.isEmpty())
        QVERIFY(RegistroFinestre::Aperta(finestra));
}

// The import command closes and reopens the company around its window, so this test looks at the
// state after a window that did nothing.
void TestDispatcher::importazioneSenzaEsecuzione()
{
    // A company database without a company-data row, and an import window
    // closed without a run: the company is reopened as it was, no row is
    // added (the row of a new database comes with the run that built it).
    QVERIFY(CreaAzienda(QStringLiteral("0003"), {}, {}));
    md::ImpostaAziendaInLinea(QStringLiteral("0003"));
    md::ApriAzienda(true);
    md::DatiAziendaInLinea dati;
    // Puts the company's data in memory only. The name is thus known to the program while
    // DatiStudio has no row, the situation in which a reopening could be tempted to write one.
    md::AggiornaDatiAzienda(dati, QStringLiteral("D'Amico & Figli"));
    AmbienteShell::ChiudiModaleQuandoAperta();
    MainModulo::EseguiComando(QStringLiteral("Importazione"));
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("0003"));
    // The code in line alone would not prove the reopening: the connection to the company's
    // database must be open as well.
    QVERIFY(tqGestioneTabelle::DatabaseAperto(md::ConnessioneAzienda));
    const QString file = m_amb->cartelle().fileAzienda(QStringLiteral("0003"));
    // Counted in the database file itself and not through the data in memory, which hold a name in
    // any case.
    QCOMPARE(Leggi(file, QStringLiteral("SELECT COUNT(*) FROM DatiStudio")).toInt(), 0);
}

PROVA_MAIN(TestDispatcher)
} // namespace tst_dispatcher

#include "tst_dispatcher.moc"
