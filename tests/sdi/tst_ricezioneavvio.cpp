// The reception from the intermediary as the real start-up runs it (the sdi
// folder registered, its window frmSDIRicerca the default reception): on a
// machine where no exchange with the intermediary is set up, the start shows
// no window of the reception and says nothing about it.

#include "shell/AmbienteAvvio.h"
#include "support/MessaggiScriptati.h"

#include "common/Impostazioni.h"
#include "common/tqGestioneTabelle.h"
#include "database/ServiziAzienda.h"
#include "database/mStruttureMDB.h"
#include "sdi/RegistraSdi.h"
#include "shell/Avvio.h"
#include "shell/frmMain.h"
#include "support/RaccoltaProve.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_ricezioneavvio {

namespace tg = tqGestioneTabelle;

class TestRicezioneAvvio : public QObject
{
    Q_OBJECT

private slots:
    void senzaScambioImpostato();
};

void TestRicezioneAvvio::senzaScambioImpostato()
{
    AmbienteAvvio ambiente;
    const QString bin = QStringLiteral(VELMORASTI_BINARY_DIR "/bin/");
    QVERIFY(QFile::copy(bin + "Tabelle.db", ambiente.programma() + "Tabelle.db"));
    // The office's data, found by the first start on this machine; a fresh settings folder.
    const QString dati = ambiente.radice() + "server/ARCHIVI.TQ/Velmorasti/";
    QDir().mkpath(dati);
    tg::Percorso(tg::PercorsoArchivi, dati);
    mStruttureMDB::StrutturaCatalogoDitte();
    QVERIFY(!QFileInfo::exists(Impostazioni::FileImpostazioni()));

    MessaggiScriptati messaggi;
    messaggi.rispondi({tqSistema::vbYes});
    RispostaModali modali;
    modali.quando("frmLocalizzazioneArchivi", [&ambiente](QWidget *w) {
        QTest::keyClick(w, Qt::Key_F12);
        w->findChild<QLineEdit *>("txtTarget")->setText(ambiente.radice() + "server/");
        QTest::mouseClick(w->findChild<QPushButton *>("cmdButton0"), Qt::LeftButton);
    });
    MainModulo::OpzioniAvvio opzioni;
    opzioni.istanzaUnica = false;
    opzioni.cartelle = {&RegistraSdi};
    QVERIFY(MainModulo::AvviaProgramma(opzioni));

    // Only the data folder was asked about: no reception window, no message about SdI.
    QCOMPARE(modali.viste, QStringList{"frmLocalizzazioneArchivi"});
    QCOMPARE(messaggi.testi(), QStringList{"Nuovo percorso: " + dati + "\r\nConfermi?"});
    QVERIFY(!ServiziAzienda::CollegamentoSDI());
    QVERIFY(frmMain::Istanza()->isEnabled());
    MainModulo::ChiudiProgramma();
    AmbienteAvvio::EliminaFinestreChiuse();
}

PROVA_MAIN(TestRicezioneAvvio)
} // namespace tst_ricezioneavvio

#include "tst_ricezioneavvio.moc"
