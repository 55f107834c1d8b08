// The hub's framed windows laid out on the hub's company (the program-wide
// walks open them on a company without the hub, where they only say so):
// every card and inner card at the window's own size and maximised, with no
// control outside its card, over another or too small for its text.
#include "support/DisposizioneHub.h"
#include "support/FinestraDiProva.h"
#include "support/HubDiProva.h"

#include "common/Errore.h"
#include "framework/tqExplorerBar.h"
#include "sdi/support/DisposizioneSchede.h"
#include "sdihub/frmGestioneSDIAcquisizioneClienti.h"
#include "sdihub/frmGestioneSDIAcquisizioneSDI.h"
#include "sdihub/frmGestioneSDIDeleghe.h"
#include "sdihub/frmGestioneSDIDelegheDettagli.h"
#include "sdihub/frmGestioneSDIMonitoraggioClienti.h"
#include "sdihub/frmGestioneSDIMonitoraggioSDI.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

namespace tst_disposizionehub {

// Each test builds its own HubDiProva, so the journals and the register start anew and rows added
// by one test are not seen by the others.
class TestDisposizioneHub : public QObject
{
    Q_OBJECT

private slots:
    void deleghe();
    void altreFinestre();
    void finestreFlussi();
};

// Looks at the card of a new delegation first and then lays out those of a stored one, in the same
// window.
void TestDisposizioneHub::deleghe()
{
    HubDiProva hub;
    hub.copiaPagine({QStringLiteral("mnuGestioneSDIDeleghe.HTM")});
    const qint32 id = hub.delega(QStringLiteral("01234567897"), QStringLiteral("01234567897"), "Alfa srl");
    // The flow hangs on the delegation's ID, so that the flows card has a row to show when it is
    // measured.
    hub.flusso(id, {{"PathCartella", "C001"}, {"NominativoInvio", "Studio Uno"}});
    FinestraDiProva<frmGestioneSDIDeleghe> f(&hub.messaggi);
    f.apri();
    // A new delegation's card saves with OK.
    f.comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(f.frame()->ButtonOK()->text(), QStringLiteral("&Conferma"));
    // Leaves the new card without saving, so the stored delegation is opened from a window that is
    // no longer adding and the register still holds just Alfa srl.
    f.annulla();
    // The cards of a stored delegation (its flows card opens only on one).
    f.apriRecord(id);
    const QStringList difetti = DisposizioneHub::DifettiFinestra(f);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    QCOMPARE(hub.messaggi.testi(), QStringList());
}

// Two windows on the same register. Both are measured before the single check at the end, so
// defects in the first don't hide those in the second.
void TestDisposizioneHub::altreFinestre()
{
    HubDiProva hub;
    hub.copiaPagine(
        {QStringLiteral("mnuGestioneSDIAcquisizioneClienti.HTM"), QStringLiteral("mnuGestioneSDIDelegheDettagli.HTM")});
    const qint32 id = hub.delega(QStringLiteral("01234567897"), QStringLiteral("01234567897"), "Alfa srl");
    hub.flusso(id, {{"PathCartella", "C001"}, {"NominativoInvio", "Studio Uno"}, {"SiglaProgramma", "Velmorasti"}});
    QStringList difetti;
    {
        FinestraDiProva<frmGestioneSDIAcquisizioneClienti> f(&hub.messaggi);
        f.apri();
        // Its OK runs the acquisition: it reads as a confirmation.
        QCOMPARE(f.frame()->ButtonOK()->text(), QStringLiteral("&Conferma"));
        difetti << DisposizioneHub::DifettiFinestra(f);
    }
    {
        FinestraDiProva<frmGestioneSDIDelegheDettagli> f(&hub.messaggi);
        f.apri();
        // The details window is placed on its record before measuring. A false answer ends the
        // test here, instead of letting an empty card pass as well laid out.
        QVERIFY(f.frame()->PosizionaRecord(1));
        difetti << DisposizioneHub::DifettiFinestra(f);
    }
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

// The fixture is built inside the try block, so an Errore raised while preparing the hub is caught
// as well as one from a window. It becomes a test failure with its description; let out of the
// test function, it would stop the run without that text.
void TestDisposizioneHub::finestreFlussi()
{
    try {
        HubDiProva hub;
        hub.copiaPagine({QStringLiteral("mnuGestioneSDIAcquisizioneSDI.HTM"),
                         QStringLiteral("mnuGestioneSDIMonitoraggioClienti.HTM"),
                         QStringLiteral("mnuGestioneSDIMonitoraggioSDI.HTM")});
        // One row in each journal, for the two monitoring windows. Both are opened below with
        // record 1, which counts on these being the first rows of a new fixture; a row added
        // before them would shift the ID.
        hub.riga("DiarioFlussiWeb", {{"TipoFlussoCliente", 2}, {"NomeFileClienteWeb", "IT01234567897_00001.ZIP"}});
        hub.riga("DiarioFlussiGestioneSDI",
                 {{"TipoFlussoSDI", 2}, {"NomeFileSDI", "FO.01234567890.2019060.0905.001.zip"}});
        QStringList difetti;
        {
            // The acquisition window opens no record: its cards are measured as they stand on
            // opening, after checking that its OK button reads as a confirmation.
            FinestraDiProva<frmGestioneSDIAcquisizioneSDI> f(&hub.messaggi);
            f.apri();
            QCOMPARE(f.frame()->ButtonOK()->text(), QStringLiteral("&Conferma"));
            difetti << DisposizioneHub::DifettiFinestra(f);
        }
        {
            FinestraDiProva<frmGestioneSDIMonitoraggioClienti> f(&hub.messaggi);
            f.apri();
            f.apriRecord(1);
            difetti << DisposizioneHub::DifettiFinestra(f);
        }
        {
            FinestraDiProva<frmGestioneSDIMonitoraggioSDI> f(&hub.messaggi);
            f.apri();
            f.apriRecord(1);
            difetti << DisposizioneHub::DifettiFinestra(f);
        }
        // Reached after all three windows are closed, so the text lists the defects of each, one
        // to a line.
        QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
        QCOMPARE(hub.messaggi.testi(), QStringList());
    } catch (const Errore &e) {
        QFAIL(qPrintable(e.Descrizione()));
    }
}

static int principale(int argc, char **argv)
{
    // Keep this ahead of QApplication, since Qt settles its platform and screen settings while
    // that object is built. The test object comes after it and so is destroyed first.
    DisposizioneSchede::Schermo(1);
    QApplication app(argc, argv);
    TestDisposizioneHub prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}
PROVA_CON_MAIN(principale)

} // namespace tst_disposizionehub

#include "tst_disposizionehub.moc"
