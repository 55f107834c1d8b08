// The hub's detail windows of both directions, the two windows of the
// monthly archive and the search window laid out on the hub's company (the
// program-wide walks open the hub's windows on a company without the hub):
// every card at the window's own size and maximised, with no control outside
// its card, over another or too small for its text.
#include "support/DisposizioneHub.h"
#include "support/FinestraDiProva.h"
#include "support/HubDiProva.h"

#include "framework/tqExplorerBar.h"
#include "sdi/support/DisposizioneSchede.h"
#include "sdihub/frmCopiaArchivioSdiMese.h"
#include "sdihub/frmDecripta.h"
#include "sdihub/frmGestioneSDIMonitoraggioSDIDettagli.h"
#include "sdihub/frmGestioneSDIMonitoraggioSDIDettagli2.h"
#include "sdihub/frmSelezionaArchivioSdI.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

namespace tst_disposizionearchiviohub {

// A single test over five windows. They share one fixture, so the rows and page templates they
// need are prepared together at the start.
class TestDisposizioneArchivioHub : public QObject
{
    Q_OBJECT

private slots:
    void finestre();
};

void TestDisposizioneArchivioHub::finestre()
{
    HubDiProva hub;
    hub.copiaPagine({QStringLiteral("mnuGestioneSDIMonitoraggioSDIDettagli.HTM"),
                     QStringLiteral("mnuGestioneSDIMonitoraggioSDIDettagli2.HTM"),
                     QStringLiteral("mnuSelezionaArchivioSdI.HTM"), QStringLiteral("mnuCopiaArchivioSdiMese.HTM"),
                     QStringLiteral("mnuDecripta.HTM")});
    // One supply for each direction, type 1 towards SdI and type 2 from it, each with one detail.
    // Every detail window then has a record of its own direction to show; without one its cards
    // could not be laid out with data.
    const qint32 verso = hub.riga("DiarioFlussiGestioneSDI",
                                  {{"TipoFlussoSDI", 1}, {"NomeFileSDI", "FI.01234567890.2019060.0905.001.zip"}});
    const qint32 da = hub.riga("DiarioFlussiGestioneSDI",
                               {{"TipoFlussoSDI", 2}, {"NomeFileSDI", "FO.01234567890.2019060.0905.002.zip"}});
    const qint32 dettaglioVerso = hub.riga("DiarioFlussiGestioneSDIDettagli",
                                           {{"IDDiarioFlussiGestioneSDI", verso}, {"NomeFileCliente", "IT01_1.ZIP"}});
    const qint32 dettaglioDa = hub.riga("DiarioFlussiGestioneSDIDettagli",
                                        {{"IDDiarioFlussiGestioneSDI", da}, {"NomeFileOriginaleSDI", "IT01_A.xml"}});
    // Gathers the defects of all the windows, so one run reports them together and does not stop
    // at the first window with a fault.
    QStringList difetti;
    {
        // Each window lives in its own block and is destroyed before the next one is built. The
        // record is opened before measuring, so that the cards are checked with its values in
        // them.
        FinestraDiProva<frmGestioneSDIMonitoraggioSDIDettagli> f(&hub.messaggi);
        f.apri();
        f.apriRecord(dettaglioVerso);
        difetti << DisposizioneHub::DifettiFinestra(f);
    }
    {
        FinestraDiProva<frmGestioneSDIMonitoraggioSDIDettagli2> f(&hub.messaggi);
        f.apri();
        f.apriRecord(dettaglioDa);
        difetti << DisposizioneHub::DifettiFinestra(f);
    }
    {
        FinestraDiProva<frmSelezionaArchivioSdI> f(&hub.messaggi);
        f.apri();
        difetti << DisposizioneHub::DifettiFinestra(f);
    }
    {
        FinestraDiProva<frmCopiaArchivioSdiMese> f(&hub.messaggi);
        f.apri();
        QCOMPARE(f.frame()->ButtonOK()->text(), QStringLiteral("&Conferma"));
        difetti << DisposizioneHub::DifettiFinestra(f);
    }
    {
        FinestraDiProva<frmDecripta> f(&hub.messaggi);
        f.apri();
        difetti << DisposizioneHub::DifettiFinestra(f);
    }
    // The defects become the failure text, one to a line. The check after it also requires that no
    // window gave a message while it was opened and measured.
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    QCOMPARE(hub.messaggi.testi(), QStringList());
}

static int principale(int argc, char **argv)
{
    // Keep this ahead of QApplication: Qt settles its platform and screen settings while that
    // object is built.
    DisposizioneSchede::Schermo(1);
    QApplication app(argc, argv);
    TestDisposizioneArchivioHub prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}
PROVA_CON_MAIN(principale)

} // namespace tst_disposizionearchiviohub

#include "tst_disposizionearchiviohub.moc"
