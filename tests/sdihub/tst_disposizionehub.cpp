// The hub's framed windows laid out on the hub's company (the program-wide
// walks open them on a company without the hub, where they only say so):
// every card and inner card at the window's own size and maximised, with no
// control outside its card, over another or too small for its text.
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

#include <QApplication>
#include <QPushButton>
#include <QtTest>

namespace {

void attendi()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The faults of every card of the framed window as it is sized now.
QStringList difettiSchede(QWidget *w, tqExplorerBar *f)
{
    QStringList difetti;
    const auto annota = [&] {
        attendi();
        difetti << DisposizioneSchede::Difetti(w);
    };
    f->Visualizza(tqFrame::Vista::Elenco);
    annota();
    for (quint8 n = 0; n < f->NumeroSchedeInput(); ++n) {
        f->Visualizza(tqFrame::Vista::SchedaInput);
        f->SchedaInput(n);
        annota();
        if (auto *interna = w->findChild<QWidget *>(QStringLiteral("corScheda%1").arg(n))) {
            interna->show();
            interna->raise();
            annota();
            interna->hide();
        }
    }
    for (quint8 n = 0; n < f->NumeroSchedeStampa(); ++n) {
        f->Visualizza(tqFrame::Vista::SchedaStampa);
        f->SchedaStampa(n);
        annota();
    }
    difetti.removeDuplicates();
    return difetti;
}

// The faults of the window at its own size and maximised.
template <class W> QStringList difettiFinestra(FinestraDiProva<W> &f)
{
    QStringList difetti = difettiSchede(f.finestra(), f.frame());
    f->showMaximized();
    if (!QTest::qWaitFor([&] { return f->width() > DisposizioneSchede::Schermo1600x1000.width() * 9 / 10; }, 5000))
        difetti << QStringLiteral("non ingrandita");
    difetti << difettiSchede(f.finestra(), f.frame());
    difetti.removeDuplicates();
    return difetti;
}

} // namespace

class TestDisposizioneHub : public QObject
{
    Q_OBJECT

private slots:
    void deleghe();
    void altreFinestre();
    void finestreFlussi();
};

void TestDisposizioneHub::deleghe()
{
    HubDiProva hub;
    hub.copiaPagine({QStringLiteral("mnuGestioneSDIDeleghe.HTM")});
    const qint32 id = hub.delega(QStringLiteral("01234567897"), QStringLiteral("01234567897"), "Alfa srl");
    hub.flusso(id, {{"PathCartella", "C001"}, {"NominativoInvio", "Studio Uno"}});
    FinestraDiProva<frmGestioneSDIDeleghe> f(&hub.messaggi);
    f.apri();
    // A new delegation's card saves with OK.
    f.comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(f.frame()->ButtonOK()->text(), QStringLiteral("&Conferma"));
    f.annulla();
    // The cards of a stored delegation (its flows card opens only on one).
    f.apriRecord(id);
    const QStringList difetti = difettiFinestra(f);
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
    QCOMPARE(hub.messaggi.testi(), QStringList());
}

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
        difetti << difettiFinestra(f);
    }
    {
        FinestraDiProva<frmGestioneSDIDelegheDettagli> f(&hub.messaggi);
        f.apri();
        QVERIFY(f.frame()->PosizionaRecord(1));
        difetti << difettiFinestra(f);
    }
    QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
}

void TestDisposizioneHub::finestreFlussi()
{
    try {
        HubDiProva hub;
        hub.copiaPagine({QStringLiteral("mnuGestioneSDIAcquisizioneSDI.HTM"),
                         QStringLiteral("mnuGestioneSDIMonitoraggioClienti.HTM"),
                         QStringLiteral("mnuGestioneSDIMonitoraggioSDI.HTM")});
        hub.riga("DiarioFlussiWeb", {{"TipoFlussoCliente", 2}, {"NomeFileClienteWeb", "IT01234567897_00001.ZIP"}});
        hub.riga("DiarioFlussiGestioneSDI",
                 {{"TipoFlussoSDI", 2}, {"NomeFileSDI", "FO.01234567890.2019060.0905.001.zip"}});
        QStringList difetti;
        {
            FinestraDiProva<frmGestioneSDIAcquisizioneSDI> f(&hub.messaggi);
            f.apri();
            QCOMPARE(f.frame()->ButtonOK()->text(), QStringLiteral("&Conferma"));
            difetti << difettiFinestra(f);
        }
        {
            FinestraDiProva<frmGestioneSDIMonitoraggioClienti> f(&hub.messaggi);
            f.apri();
            f.apriRecord(1);
            difetti << difettiFinestra(f);
        }
        {
            FinestraDiProva<frmGestioneSDIMonitoraggioSDI> f(&hub.messaggi);
            f.apri();
            f.apriRecord(1);
            difetti << difettiFinestra(f);
        }
        QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(QLatin1Char('\n'))));
        QCOMPARE(hub.messaggi.testi(), QStringList());
    } catch (const Errore &e) {
        QFAIL(qPrintable(e.Descrizione()));
    }
}

int main(int argc, char **argv)
{
    DisposizioneSchede::Schermo(1);
    QApplication app(argc, argv);
    TestDisposizioneHub prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "tst_disposizionehub.moc"
