// The program's start and end: the first start on an empty machine through
// the location dialog, the next start on the same data, the refused login,
// the dialog given up, the release notes, the reception lock, the shared
// files and the data folder's slots.

#include "AmbienteAvvio.h"
#include "support/MessaggiScriptati.h"

#include "common/Connessione.h"
#include "common/ValoriSessione.h"
#include "common/tqVersioni.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "platform/UtentiArchivio.h"
#include "platform/cGestioneUtenti.h"
#include "shell/Avvio.h"
#include "shell/BloccoRicezione.h"
#include "shell/CartellaDati.h"
#include "shell/Dispatcher.h"
#include "shell/Edizione.h"
#include "shell/LoginUtenti.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "shell/frmLocalizzazioneArchivi.h"
#include "shell/frmMain.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <csignal>
#include <sys/resource.h>

namespace tst_avvio {

namespace tg = tqGestioneTabelle;

namespace {

// Takes the value's name first and the key second, the other way round from LeggiTesto, so that
// most checks can leave the key out.
QString impostazione(const QString &nome, const QString &chiave = Impostazioni::ChiaveProgramma)
{
    return Impostazioni::LeggiTesto(chiave, nome);
}

// Opens the file by its path on a connection of its own and closes it again before returning, so a
// check reads what is on disk and does not depend on which named connections the program holds at
// that moment.
QVariant valore(const QString &file, const QString &sql, const QVariantList &valori = {})
{
    auto c = tg::Connessione::Apri(file);
    const QVariant v = c->Valore(sql, valori);
    c->Chiudi();
    return v;
}

// Answers the first-start dialog: F12, the folder typed, confirmed.
RispostaModali::Azione rispondiLocalizzazione(const QString &cartella, QStringList *etichette = nullptr)
{
    // The answer runs later, while the start-up is waiting on the dialog. The folder is therefore
    // captured by value, but the list only by pointer: it must outlive the start-up call. With a
    // null pointer the labels are not recorded.
    return [cartella, etichette](QWidget *w) {
        if (etichette) {
            // The list always gets seven entries: positions 0 to 3 are etcLabel0 to etcLabel3,
            // position 4 is etcLabel5, position 5 the path box and position 6 the assistance
            // button. cartellaDatiEsistente and configurazioneRete read it by these positions.
            for (int i : {0, 1, 2, 3, 5}) {
                // A label that is missing and one that is hidden give the same text, so the entry
                // keeps its place in the list either way.
                auto *l = w->findChild<QLabel *>(QStringLiteral("etcLabel%1").arg(i));
                *etichette << (l && l->isVisible() ? l->text() : QStringLiteral("<nascosta>"));
            }
            *etichette << w->findChild<QLineEdit *>(QStringLiteral("txtTarget"))->text();
            *etichette << (w->findChild<QPushButton *>(QStringLiteral("cmdTeleAssistenza"))->isVisible()
                               ? QStringLiteral("assistenza")
                               : QStringLiteral("senza assistenza"));
        }
        // Reached after the labels have been read, so the recorded list shows the dialog as it
        // opened and not as the typed folder left it.
        auto *txt = w->findChild<QLineEdit *>(QStringLiteral("txtTarget"));
        QTest::keyClick(w, Qt::Key_F12);
        txt->setText(cartella);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdButton0")), Qt::LeftButton);
    };
}

// The start-up of a test: the single-instance guard is tested on its own.
MainModulo::OpzioniAvvio senzaIstanzaUnica()
{
    MainModulo::OpzioniAvvio opzioni;
    opzioni.istanzaUnica = false;
    return opzioni;
}

// What the start-up did, in order; a step taken while the main window was
// not shown disabled says so.
struct RegistroAvvio
{
    // The steps share one list, so a comparison with it catches a step that is missing, repeated
    // or out of place.
    QStringList passi;
    void annota(const QString &passo)
    {
        // The step is written bare only when the main window exists, is visible and is disabled.
        // The suffix is thus also added when there is no main window yet or it is still hidden,
        // not just when it is enabled.
        const frmMain *f = frmMain::Istanza();
        passi << (f && f->isVisible() && !f->isEnabled() ? passo : passo + QStringLiteral(" (finestra attiva)"));
    }
};

// Data of an earlier start: the catalogue of the data folder, no company.
QString datiEsistenti(const QString &cartella)
{
    // The folder must end with a slash, because the data path is made by plain joining: "server/"
    // gives "server/ARCHIVI.TQ/Velmorasti/". ArchiviPath is not written here; the caller writes
    // it, or leaves it out to get a first start on existing data.
    const QString dati = cartella + QStringLiteral("ARCHIVI.TQ/Velmorasti/");
    QDir().mkpath(dati);
    // StrutturaCatalogoDitte takes no folder, so the slot of the data folder has to be set before
    // it is called.
    tg::Percorso(tg::PercorsoArchivi, dati);
    mStruttureMDB::StrutturaCatalogoDitte();
    return dati;
}

} // namespace

// There is no init or cleanup: each test makes its own AmbienteAvvio and undoes what it installs.
// A test that starts the program with success also ends it, and each test that sets the reception
// hook puts an empty one back, since the hook lives in MainModulo and would otherwise pass to the
// next test.
class TestAvvio : public QObject
{
    Q_OBJECT

private slots:
    void primoAvvio();
    void primoAvvioAbbandonato();
    void ordineDiAvvio();
    void aggiornamentoAvviato();
    void strutturaNonCreata();
    // Qt Test runs cartellaDatiEsistente once for each row made here and finds this slot by the
    // "_data" suffix, so the two names must change together. The same holds for the other pairs
    // below.
    void cartellaDatiEsistente_data();
    void cartellaDatiEsistente();
    void configurazioneRete();
    void accessoRifiutato();
    void noteDiRilascio();
    void bloccoRicezione_data();
    void bloccoRicezione();
    void tabelleSostituite();
    void tabelleSostituiteSenzaCollegamenti();
    void percorsiArchivi_data();
    void percorsiArchivi();
};

// One long run in three parts: the first start with its checks, the end called twice, and a second
// start. Each part works on the files and settings left by the one before, so their order cannot
// change.
void TestAvvio::primoAvvio()
{
    AmbienteAvvio ambiente;
    QVERIFY2(ambiente.CopiaFileProgramma(), "Tabelle.db e VelmorastiDatiDemo.ovl della compilazione");
    const QString scelta = ambiente.radice() + QStringLiteral("dati/");
    QDir().mkpath(scelta);
    MessaggiScriptati messaggi;
    // One answer is enough: the only question is the "Nuovo percorso" one, and the comparison of
    // the message texts below fails if another message appears.
    messaggi.rispondi({tqSistema::vbYes});
    QStringList ricezioni;
    // Stands in for the reception and looks at the lock while it should be held. It notes the
    // first line without its line end, or "-" if the lock cannot be opened, so each run adds
    // exactly one entry.
    MainModulo::ImpostaRicezioneAvvio([&ricezioni] {
        const QString lock = tg::Percorso(tg::PercorsoFE) + BloccoRicezione::NomeFile;
        QFile f(lock);
        ricezioni << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()).trimmed() : QStringLiteral("-"));
    });

    RispostaModali modali;
    QStringList etichette;
    // As a user does: "Sfoglia", the folder picked, the result read, "Conferma".
    QStringList scelte;
    QString esito;
    // The call returns the chooser that was in force, which is put back after the start. The
    // replacement notes the folder the dialog proposes and returns the chosen one at once, so no
    // folder window waits for a user.
    const auto picker = frmLocalizzazioneArchivi::ImpostaSceltaCartella(
        [&scelte, scelta](QWidget *, const QString &iniziale, const QString &) {
            scelte << iniziale;
            return scelta;
        });
    // Written out instead of using rispondiLocalizzazione because this test goes through
    // cmdSfoglia. The labels are taken before that click, as etcLabel5 is hidden at first and
    // holds the outcome of the choice only afterwards.
    modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), [&etichette, &esito](QWidget *w) {
        for (int i : {0, 1, 2, 3, 5}) {
            auto *l = w->findChild<QLabel *>(QStringLiteral("etcLabel%1").arg(i));
            etichette << (l && l->isVisible() ? l->text() : QStringLiteral("<nascosta>"));
        }
        etichette << w->findChild<QLineEdit *>(QStringLiteral("txtTarget"))->text();
        etichette << (w->findChild<QPushButton *>(QStringLiteral("cmdTeleAssistenza"))->isVisible()
                          ? QStringLiteral("assistenza")
                          : QStringLiteral("senza assistenza"));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
        esito = w->findChild<QLabel *>(QStringLiteral("etcLabel5"))->text();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdButton0")), Qt::LeftButton);
    });
    QVERIFY(MainModulo::AvviaProgramma(senzaIstanzaUnica()));
    frmLocalizzazioneArchivi::ImpostaSceltaCartella(picker);
    QVERIFY(modali.tutteRisposte());
    QCOMPARE(modali.viste, QStringList{QStringLiteral("frmLocalizzazioneArchivi")});
    QCOMPARE(scelte, QStringList{ambiente.home()});
    QCOMPARE(esito, QStringLiteral("(Percorso valido per creare una NUOVA STRUTTURA 'ARCHIVI.TQ')"));

    // The dialog in its first-start mode, on the user's own folder.
    QCOMPARE(etichette,
             (QStringList{QStringLiteral("VELMORASTI - Primo Avvio su questo computer"),
                          QStringLiteral("Dove vuoi memorizzare i dati?    (cartella 'ARCHIVI.TQ')"),
                          QStringLiteral("Clicca su SFOGLIA e localizza il percorso"), QStringLiteral("<nascosta>"),
                          QStringLiteral("<nascosta>"), ambiente.home(), QStringLiteral("senza assistenza")}));
    // The user picks a plain folder and the program adds its own two levels: "dati/" becomes
    // "dati/ARCHIVI.TQ/Velmorasti/". The stored setting holds the whole path, not the folder
    // picked.
    const QString dati = scelta + QStringLiteral("ARCHIVI.TQ/Velmorasti/");
    QCOMPARE(messaggi.testi(),
             QStringList{QStringLiteral("Nuovo percorso: ") + dati + QStringLiteral("\r\nConfermi?")});

    // The data folder with its structure and the sample company.
    QCOMPARE(impostazione(MainModulo::ValoreArchiviPath), dati);
    // Update, DOC and DIT lie inside the data folder, while Supporto and FE lie one level up,
    // directly under ARCHIVI.TQ. percorsiArchivi checks how that upper folder is found.
    for (const QString &cartella :
         {dati + QStringLiteral("Update"), dati + QStringLiteral("DOC"), dati + QStringLiteral("DIT"),
          scelta + QStringLiteral("ARCHIVI.TQ/Supporto"), scelta + QStringLiteral("ARCHIVI.TQ/FE"),
          scelta + QStringLiteral("ARCHIVI.TQ/FE/TempFEVelmorasti"),
          scelta + QStringLiteral("ARCHIVI.TQ/FE/StoricoFEVelmorasti")})
        QVERIFY2(QFileInfo(cartella).isDir(), qPrintable(cartella));
    QVERIFY(QFileInfo::exists(dati + QStringLiteral("DIT/AZI/Velmorasti.db")));
    // A company to try the program on: customers and services.
    for (const QString &tabella : {QStringLiteral("Rubrica"), QStringLiteral("Programmi"), QStringLiteral("SigleIva")})
        QVERIFY2(
            valore(dati + QStringLiteral("DIT/AZI/Velmorasti.db"), QStringLiteral("SELECT COUNT(*) FROM ") + tabella)
                    .toInt() > 0,
            qPrintable(tabella));
    QVERIFY(QFileInfo::exists(scelta + QStringLiteral("ARCHIVI.TQ/Supporto/Supporto.db")));
    QVERIFY(QFileInfo::exists(dati + QStringLiteral("DOC/Catalogo.db")));
    QCOMPARE(valore(dati + QStringLiteral("CatalogoDitte.db"),
                    QStringLiteral("SELECT Descrizione FROM ElencoAziende WHERE Codice = 'AZI'"))
                 .toString(),
             QStringLiteral("STUDIO DI PROVA S.R.L."));
    // Its key as every writer of the catalogue makes it: no blanks.
    QCOMPARE(valore(dati + QStringLiteral("CatalogoDitte.db"),
                    QStringLiteral("SELECT Chiave FROM ElencoAziende WHERE Codice = 'AZI'"))
                 .toString(),
             QStringLiteral("STUDIODIPROVASRL"));

    // The main window enabled with AZI in line and open.
    frmMain *principale = frmMain::Istanza();
    QVERIFY(principale);
    QVERIFY(principale->isVisible());
    QVERIFY(principale->isEnabled());
    QCOMPARE(mDittaInLinea::CodiceAziendaInLinea(), QStringLiteral("AZI"));
    // The setting is stored with a blank before the code, while CodiceAziendaInLinea gives it
    // without. A comparison with the raw setting must include the blank, as the ones after the end
    // of the program do.
    QCOMPARE(impostazione(mDittaInLinea::ChiaveDittaInLinea), QStringLiteral(" AZI"));
    QCOMPARE(principale->SpazioInfo()->text(), QStringLiteral("STUDIO DI PROVA S.R.L. (AZI)"));
    // The entry joins code and name with " § ". The same text is expected in Recente1 after the
    // end, so a change of this format touches the saved lists too.
    QCOMPARE(principale->MRUList.DatiVoce(1), QStringLiteral("AZI § STUDIO DI PROVA S.R.L."));
    for (const QString &c :
         {QStringLiteral("dbCatalogoDitte"), QStringLiteral("dbTabelle"), mDittaInLinea::ConnessioneAzienda})
        QVERIFY2(tg::DatabaseAperto(c), qPrintable(c));
    QVERIFY(ServiziAzienda::CollegamentoSDI());

    // The reception ran under its lock, which is gone.
    QCOMPARE(ricezioni, QStringList{QStringLiteral("Download in corso")});
    QVERIFY(!QFileInfo::exists(tg::Percorso(tg::PercorsoFE) + BloccoRicezione::NomeFile));

    // Without accounts: the last access of user 0, the update settings, no user panel.
    QVERIFY(
        impostazione(QStringLiteral("UltimoAccesso"), MainModulo::ChiaveUtente(0)).startsWith(QStringLiteral(" - ")));
    QCOMPARE(impostazione(QStringLiteral("ProgrammaVersione")), tqVersioni::ChiaveVersione(QString()));
    QVERIFY(QFileInfo::exists(dati + QStringLiteral("Update/UPDATE.INI")));

    // The end, twice: the company stays remembered, the lists are saved.
    MainModulo::ChiudiProgramma();
    // The second call finds the program already ended. It must neither fail nor blank the
    // remembered company and the recent list, which is why both are read only after it.
    MainModulo::ChiudiProgramma();
    // Comes before the checks because they expect frmMain::Istanza() to be null by then. The tests
    // make this call after each end, and also after a start that was refused.
    AmbienteAvvio::EliminaFinestreChiuse();
    QVERIFY(MainModulo::ProgrammaTerminato());
    QVERIFY(!frmMain::Istanza());
    QVERIFY(tg::NomiConnessioniAperte().isEmpty());
    QCOMPARE(impostazione(mDittaInLinea::ChiaveDittaInLinea), QStringLiteral(" AZI"));
    QCOMPARE(impostazione(QStringLiteral("Recente1")), QStringLiteral("AZI § STUDIO DI PROVA S.R.L."));
    // The recent list is saved twice, under the program's key and under the key of the user, here
    // user 0 because there are no accounts.
    QCOMPARE(impostazione(QStringLiteral("Recente1"), MainModulo::ChiaveUtente(0)),
             QStringLiteral("AZI § STUDIO DI PROVA S.R.L."));
    // The settings file itself: the program's key and the user's sub-key of five digits.
    {
        // Reads the file straight through QSettings, past Impostazioni, so a change of the file's
        // place, of a value's name or of the padding of the user's group shows up here: user 0
        // must be "00000", not "0". The block closes the file before the next start.
        QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zivedirovud Varneto"),
                       QStringLiteral("Velmorasti"));
        QCOMPARE(file.value(QStringLiteral("ArchiviPath")).toString(), dati);
        QCOMPARE(file.value(QStringLiteral("DittaInLineaCodice")).toString(), QStringLiteral(" AZI"));
        QVERIFY(file.value(QStringLiteral("00000/UltimoAccesso")).toString().startsWith(QStringLiteral(" - ")));
    }

    // The next start finds its data and opens the same company, without asking.
    RispostaModali secondo;
    // No new answer is scripted for this start: the path stored by the first one must be enough.
    // The reception hook is still installed, so the count of two below shows that it ran once in
    // each start.
    QVERIFY(MainModulo::AvviaProgramma(senzaIstanzaUnica()));
    QVERIFY(secondo.viste.isEmpty());
    QCOMPARE(mDittaInLinea::CodiceAziendaInLinea(), QStringLiteral("AZI"));
    QVERIFY(frmMain::Istanza()->isEnabled());
    QCOMPARE(ricezioni.size(), 2);
    MainModulo::ChiudiProgramma();
    AmbienteAvvio::EliminaFinestreChiuse();
    // The installed function holds a reference to a local list, so it must be gone before this
    // method returns.
    MainModulo::ImpostaRicezioneAvvio({});
}

// Giving up is not an error: the start returns false, shows no message and leaves ArchiviPath
// unset. strutturaNonCreata and accessoRifiutato are the opposite case, where a critical message
// comes before the end.
void TestAvvio::primoAvvioAbbandonato()
{
    AmbienteAvvio ambiente;
    QVERIFY(ambiente.CopiaFileProgramma());
    MessaggiScriptati messaggi;
    RispostaModali modali;
    modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), [](QWidget *w) {
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdButton1")), Qt::LeftButton);
    });
    QVERIFY(!MainModulo::AvviaProgramma(senzaIstanzaUnica()));
    AmbienteAvvio::EliminaFinestreChiuse();
    QVERIFY(MainModulo::ProgrammaTerminato());
    QCOMPARE(messaggi.conteggio(), 0);
    QVERIFY(impostazione(MainModulo::ValoreArchiviPath).isEmpty());
    QVERIFY(!frmMain::Istanza());
    QVERIFY(tg::NomiConnessioniAperte().isEmpty());
}

// Puts a recorder on each step of a full first start and compares the whole sequence at once.
// Since no entry in the expected list has the suffix added by annota, the main window must be
// visible and disabled at every step, from the folder dialog on.
void TestAvvio::ordineDiAvvio()
{
    AmbienteAvvio ambiente;
    QVERIFY(ambiente.CopiaFileProgramma());
    // The page has to exist before the start, otherwise frmUpgrade would not open and its step
    // would be missing from the list.
    QFile note(ambiente.programma() + QStringLiteral("VelmorastiLASTUPGRADE.HTM"));
    QVERIFY(note.open(QIODevice::WriteOnly));
    note.write("<html><body>Novit&agrave;</body></html>");
    note.close();
    const QString scelta = ambiente.radice() + QStringLiteral("dati/");
    QDir().mkpath(scelta);
    MessaggiScriptati messaggi;
    messaggi.rispondi({tqSistema::vbYes});

    RegistroAvvio registro;
    // Gives the step a different name if frmAbout is still registered as open. The expected list
    // has the plain name, so that window must have gone before the reception begins.
    MainModulo::ImpostaRicezioneAvvio([&registro] {
        registro.annota(RegistroFinestre::Aperta(QStringLiteral("frmAbout")) ? QStringLiteral("ricezione con About")
                                                                             : QStringLiteral("ricezione"));
    });
    RispostaModali modali;
    modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), [&registro, scelta](QWidget *w) {
        registro.annota(QStringLiteral("cartella dati"));
        // rispondiLocalizzazione returns a function, which is called on the spot with this dialog.
        // The step is noted first, so it records the state of the main window before the answer
        // changes anything.
        rispondiLocalizzazione(scelta)(w);
    });
    modali.quando(QStringLiteral("frmUpgrade"), [&registro](QWidget *w) {
        registro.annota(QStringLiteral("note di rilascio"));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdChiudi")), Qt::LeftButton);
    });
    MainModulo::OpzioniAvvio opzioni;
    opzioni.istanzaUnica = false;
    // Changes the service table from inside the start-up, before the steps that use it. The test
    // expects both replaced functions to be the ones called.
    opzioni.dopoServizi = [&registro] {
        MainModulo::ServiziShell &s = MainModulo::Servizi();
        // The current function is copied into the capture before the assignment replaces it.
        // Calling through the table inside the new function instead would make it call itself
        // without end.
        s.VerificaAggiornamento = [&registro, verifica = s.VerificaAggiornamento](const QString &programma,
                                                                                  const QString &cartella,
                                                                                  const QString &suffisso, bool beta) {
            // The update check looks in the data folder already chosen.
            registro.annota(QStringLiteral("verifica aggiornamento in ") + tg::Percorso(tg::PercorsoArchivi));
            // Returns the real answer, so the recorder does not alter the course of the start. A
            // true here would stop it before the login, as aggiornamentoAvviato shows.
            return verifica(programma, cartella, suffisso, beta);
        };
        s.LoginUtente = [&registro, login = s.LoginUtente] {
            registro.annota(QStringLiteral("login"));
            return login();
        };
    };
    QVERIFY(MainModulo::AvviaProgramma(opzioni));

    // The main window stays disabled from its showing to the end of the start-up.
    QCOMPARE(
        registro.passi,
        (QStringList{QStringLiteral("cartella dati"),
                     QStringLiteral("verifica aggiornamento in ") + scelta + QStringLiteral("ARCHIVI.TQ/Velmorasti/"),
                     QStringLiteral("note di rilascio"), QStringLiteral("login"), QStringLiteral("ricezione")}));
    QVERIFY(frmMain::Istanza()->isEnabled());
    QCOMPARE(mDittaInLinea::CodiceAziendaInLinea(), QStringLiteral("AZI"));

    // The help of the menu comes from the pages beside the program.
    QDir().mkpath(ambiente.programma() + QStringLiteral("Guida"));
    // Written only after the start-up has finished, so the help command must find a page that was
    // not there when the program started.
    QFile pagina(ambiente.programma() + QStringLiteral("Guida/DolvenstraXp.htm"));
    QVERIFY(pagina.open(QIODevice::WriteOnly));
    pagina.write("<html><body>Guida del programma</body></html>");
    pagina.close();
    MainModulo::EseguiComando(QStringLiteral("Guida"));
    QWidget *guida = nullptr;
    // Being found by name is not enough: the window must also be visible, as a hidden one would
    // not show that the command had opened it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmGuida") && w->isVisible())
            guida = w;
    QVERIFY(guida);
    MainModulo::ChiudiProgramma();
    AmbienteAvvio::EliminaFinestreChiuse();
    MainModulo::ImpostaRicezioneAvvio({});
}

// A true from VerificaAggiornamento means that the update has been launched, and the program must
// then leave at once. AvviaProgramma returns false without a message, and its connections and main
// window are gone.
void TestAvvio::aggiornamentoAvviato()
{
    AmbienteAvvio ambiente;
    QVERIFY(ambiente.CopiaFileProgramma());
    const QString dati = datiEsistenti(ambiente.radice() + QStringLiteral("d/"));
    // With the path stored and the catalogue in place the folder dialog does not open, so the
    // start reaches the update check with no dialog to answer.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, MainModulo::ValoreArchiviPath, dati);

    QStringList passi;
    MainModulo::ImpostaRicezioneAvvio([&passi] { passi << QStringLiteral("ricezione"); });
    MainModulo::OpzioniAvvio opzioni;
    opzioni.istanzaUnica = false;
    opzioni.dopoServizi = [&passi] {
        MainModulo::ServiziShell &s = MainModulo::Servizi();
        s.VerificaAggiornamento = [&passi](const QString &, const QString &, const QString &, bool) {
            passi << QStringLiteral("aggiornamento avviato");
            return true;
        };
        // Returns true, so that a start which wrongly went on past the update would not stop here:
        // both "login" and "ricezione" would then appear in the list.
        s.LoginUtente = [&passi] {
            passi << QStringLiteral("login");
            return true;
        };
    };
    MessaggiScriptati messaggi;
    RispostaModali modali;
    QVERIFY(!MainModulo::AvviaProgramma(opzioni));
    AmbienteAvvio::EliminaFinestreChiuse();

    // Nothing after the update check: no login, no reception, no shared connection.
    QCOMPARE(passi, QStringList{QStringLiteral("aggiornamento avviato")});
    QVERIFY(modali.viste.isEmpty());
    QCOMPARE(messaggi.conteggio(), 0);
    QVERIFY(MainModulo::ProgrammaTerminato());
    QVERIFY(tg::NomiConnessioniAperte().isEmpty());
    QVERIFY(!frmMain::Istanza());
    MainModulo::ImpostaRicezioneAvvio({});
}

// A first start whose catalogue cannot be written must end the program and leave nothing behind
// that a later start could take for data. The second half proves it by starting again with the
// limit lifted.
void TestAvvio::strutturaNonCreata()
{
    AmbienteAvvio ambiente;
    QVERIFY(ambiente.CopiaFileProgramma());
    const QString scelta = ambiente.radice() + QStringLiteral("dati/");
    const QString dati = scelta + QStringLiteral("ARCHIVI.TQ/Velmorasti/");
    QVERIFY(QDir().mkpath(scelta));
    MessaggiScriptati messaggi;
    messaggi.rispondi({tqSistema::vbYes});
    MainModulo::ImpostaRicezioneAvvio([] {});
    {
        // The catalogue cannot be written: no file may grow past 2 KB (as on
        // a full disk), while the settings still can.
        struct rlimit prima;
        // The limits in force are kept to be put back later. They belong to the whole process, so
        // the following tests would inherit the small one.
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &prima), 0);
        struct rlimit piccolo = prima;
        // Only the soft limit is lowered. The hard limit stays as it was, which is what lets an
        // ordinary process raise the soft one again afterwards.
        piccolo.rlim_cur = 2048;
        // Writing past the limit sends SIGXFSZ, whose default action ends the process. Once the
        // signal is ignored the write fails with an error instead, which is the case under test.
        // It is ignored before the limit is set.
        const auto segnale = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &piccolo), 0);
        RispostaModali modali;
        modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), rispondiLocalizzazione(scelta));
        // The result is kept in a variable instead of being checked here, because a failing
        // QVERIFY returns from the method at once and would leave the limit and the signal changed
        // for the tests that follow.
        const bool avviato = MainModulo::AvviaProgramma(senzaIstanzaUnica());
        ::setrlimit(RLIMIT_FSIZE, &prima);
        std::signal(SIGXFSZ, segnale);
        QVERIFY(!avviato);
        AmbienteAvvio::EliminaFinestreChiuse();
    }
    QVERIFY(MainModulo::ProgrammaTerminato());
    // The last message is the one to look at: the question that confirms the path comes before it
    // and has already taken the scripted answer.
    QVERIFY(messaggi.testi().constLast().startsWith(QStringLiteral("Non è stato possibile creare gli archivi nella "
                                                                   "cartella ") +
                                                    dati));
    QVERIFY(messaggi.testi().constLast().endsWith(QStringLiteral("\r\n\r\nL'applicazione verrà chiusa")));
    QCOMPARE(messaggi.ultima().stile, int(tqSistema::vbCritical));
    // Not kept as the data folder, and no empty catalogue left to pass for data.
    QVERIFY(!Impostazioni::Esiste(Impostazioni::ChiaveProgramma, MainModulo::ValoreArchiviPath));
    QVERIFY(!QFileInfo::exists(dati + QStringLiteral("CatalogoDitte.db")));
    QVERIFY(tg::NomiConnessioniAperte().isEmpty());

    // The next start is a first start again.
    QStringList etichette;
    // etcLabel0 tells the two modes of the dialog apart. A path kept from the failed start would
    // give another outcome, such as the "ERRORE - Dati non raggiungibili" title seen in
    // cartellaDatiEsistente.
    RispostaModali modali;
    modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), [&etichette](QWidget *w) {
        etichette << w->findChild<QLabel *>(QStringLiteral("etcLabel0"))->text();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdButton1")), Qt::LeftButton);
    });
    QVERIFY(!MainModulo::AvviaProgramma(senzaIstanzaUnica()));
    AmbienteAvvio::EliminaFinestreChiuse();
    QCOMPARE(etichette, QStringList{QStringLiteral("VELMORASTI - Primo Avvio su questo computer")});
    MainModulo::ImpostaRicezioneAvvio({});
}

// Paths in the rows are relative to the temporary root, which differs at each run, and "~" stands
// for the home folder. The test always makes the data under "server/" and never makes "unita/".
// The first two rows pick "server/" and "server/ARCHIVI.TQ/" and must both end on the same data
// folder.
void TestAvvio::cartellaDatiEsistente_data()
{
    QTest::addColumn<QString>("memorizzato"); // ArchiviPath before the start ("" none)
    QTest::addColumn<QString>("scelta");      // the folder given in the dialog ("" cancelled)
    QTest::addColumn<QStringList>("dialogo"); // labels 0 and 3, the path box, the assistance button
    QTest::addColumn<bool>("avviato");

    // The same text that the label readers write for a hidden label. It is expected only in the
    // first-start row, since etcLabel3 carries its advice just in the error mode.
    const QString nascosta = QStringLiteral("<nascosta>");
    // On a new PC, the folder that holds ARCHIVI.TQ with the office's data.
    QTest::newRow("primo avvio su dati esistenti")
        << QString() << QStringLiteral("server/")
        << QStringList{QStringLiteral("VELMORASTI - Primo Avvio su questo computer"), nascosta, QStringLiteral("~"),
                       QStringLiteral("senza assistenza")}
        << true;
    // The stored folder is on a network drive that is not there.
    QTest::newRow("dati non raggiungibili, ritrovati")
        << QStringLiteral("unita/ARCHIVI.TQ/Velmorasti/") << QStringLiteral("server/ARCHIVI.TQ/")
        << QStringList{QStringLiteral("ERRORE - Dati non raggiungibili"),
                       QStringLiteral("Chiudi il programma e verifica il percorso"),
                       QStringLiteral("unita/ARCHIVI.TQ/Velmorasti/"), QStringLiteral("assistenza")}
        << true;
    // Same dialog as the row above, but cancelled: the empty choice makes the test press
    // cmdButton1 instead of giving a folder.
    QTest::newRow("dati non raggiungibili, abbandonato")
        << QStringLiteral("unita/ARCHIVI.TQ/Velmorasti/") << QString()
        << QStringList{QStringLiteral("ERRORE - Dati non raggiungibili"),
                       QStringLiteral("Chiudi il programma e verifica il percorso"),
                       QStringLiteral("unita/ARCHIVI.TQ/Velmorasti/"), QStringLiteral("assistenza")}
        << false;
}

// Runs the start with a folder that already holds a catalogue. The first half is common to all
// rows and checks the dialog; after it the abandoned row returns early, as the remaining checks
// need a running program.
void TestAvvio::cartellaDatiEsistente()
{
    QFETCH(QString, memorizzato);
    QFETCH(QString, scelta);
    QFETCH(QStringList, dialogo);
    QFETCH(bool, avviato);

    AmbienteAvvio ambiente;
    QVERIFY(ambiente.CopiaFileProgramma());
    const QString r = ambiente.radice();
    const QString dati = datiEsistenti(r + QStringLiteral("server/"));
    // For an empty column the setting is not written at all, rather than written empty, so that
    // the row starts like a computer where the program has never run.
    if (!memorizzato.isEmpty())
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, MainModulo::ValoreArchiviPath, r + memorizzato);

    MessaggiScriptati messaggi;
    messaggi.rispondi({tqSistema::vbYes});
    MainModulo::ImpostaRicezioneAvvio([] {});
    QStringList etichette;
    RispostaModali modali;
    // The helper always confirms, so the cancelled row needs its own answer. It must fill the list
    // with the same seven entries in the same order, as the checks below do not distinguish
    // between the two.
    if (scelta.isEmpty())
        modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), [&etichette](QWidget *w) {
            for (int i : {0, 1, 2, 3, 5}) {
                auto *l = w->findChild<QLabel *>(QStringLiteral("etcLabel%1").arg(i));
                etichette << (l && l->isVisible() ? l->text() : QStringLiteral("<nascosta>"));
            }
            etichette << w->findChild<QLineEdit *>(QStringLiteral("txtTarget"))->text();
            etichette << (w->findChild<QPushButton *>(QStringLiteral("cmdTeleAssistenza"))->isVisible()
                              ? QStringLiteral("assistenza")
                              : QStringLiteral("senza assistenza"));
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdButton1")), Qt::LeftButton);
        });
    else
        modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), rispondiLocalizzazione(r + scelta, &etichette));
    QCOMPARE(MainModulo::AvviaProgramma(senzaIstanzaUnica()), avviato);
    QCOMPARE(modali.viste, QStringList{QStringLiteral("frmLocalizzazioneArchivi")});
    // Checked before the access by position, because at() on a shorter list would stop the program
    // instead of failing the test.
    QCOMPARE(etichette.size(), 7);
    QString casella = etichette.at(5);
    // Turns the real path back into the form used in the rows: the root followed by
    // "unita/ARCHIVI.TQ/Velmorasti/" is left as "unita/ARCHIVI.TQ/Velmorasti/". The home folder is
    // replaced first, because if it lay under the root, removing the root would keep it from being
    // recognised.
    casella.replace(ambiente.home(), QStringLiteral("~")).replace(r, QString());
    QCOMPARE((QStringList{etichette.at(0), etichette.at(3), casella, etichette.at(6)}), dialogo);
    // Nothing is made where the data could not be reached.
    QVERIFY(!QFileInfo::exists(r + QStringLiteral("unita")));

    // Giving up must keep the stored path, even though it cannot be reached, so that the data are
    // found again once their drive is back.
    if (!avviato) {
        AmbienteAvvio::EliminaFinestreChiuse();
        QVERIFY(MainModulo::ProgrammaTerminato());
        QCOMPARE(messaggi.conteggio(), 0);
        QCOMPARE(impostazione(MainModulo::ValoreArchiviPath), r + memorizzato);
        QVERIFY(tg::NomiConnessioniAperte().isEmpty());
        MainModulo::ImpostaRicezioneAvvio({});
        return;
    }
    // The existing data are linked as they are: no sample company, no company in line.
    QCOMPARE(messaggi.testi(),
             QStringList{QStringLiteral("Nuovo percorso: ") + dati + QStringLiteral("\r\nConfermi?")});
    QCOMPARE(impostazione(MainModulo::ValoreArchiviPath), dati);
    QVERIFY(!QFileInfo::exists(dati + QStringLiteral("DIT/AZI")));
    QCOMPARE(
        valore(dati + QStringLiteral("CatalogoDitte.db"), QStringLiteral("SELECT COUNT(*) FROM ElencoAziende")).toInt(),
        0);
    // Compares the file behind the connection and not only its name, since an open
    // "dbCatalogoDitte" could as well belong to another folder.
    QCOMPARE(tg::ConnessioniAperte(QStringLiteral("dbCatalogoDitte")).PercorsoFile(),
             dati + QStringLiteral("CatalogoDitte.db"));
    QVERIFY(mDittaInLinea::CodiceAziendaInLinea().isEmpty());
    QVERIFY(frmMain::Istanza()->isEnabled());
    MainModulo::ChiudiProgramma();
    AmbienteAvvio::EliminaFinestreChiuse();
    MainModulo::ImpostaRicezioneAvvio({});
}

// Changes the data folder while the program runs, in four stages: start in the first folder, move
// to the second, choose the second again, and try one that cannot be written. The last two must
// leave the state reached by the second.
void TestAvvio::configurazioneRete()
{
    AmbienteAvvio ambiente;
    QVERIFY(ambiente.CopiaFileProgramma());
    const QString primo = ambiente.radice() + QStringLiteral("primo/");
    const QString secondo = ambiente.radice() + QStringLiteral("secondo/");
    QDir().mkpath(primo);
    QDir().mkpath(secondo);
    MessaggiScriptati messaggi;
    messaggi.rispondi({tqSistema::vbYes});
    MainModulo::ImpostaRicezioneAvvio([] {});
    {
        // Each dialog gets a RispostaModali in a block of its own, so the previous one has gone
        // before the next is made.
        RispostaModali modali;
        modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), rispondiLocalizzazione(primo));
        QVERIFY(MainModulo::AvviaProgramma(senzaIstanzaUnica()));
    }
    QCOMPARE(mDittaInLinea::CodiceAziendaInLinea(), QStringLiteral("AZI"));

    // To another folder: a new structure there, no company in line, a new login.
    messaggi.azzera();
    // The messages were cleared just above, so the answer has to be given again for this question.
    // Clearing also lets each stage compare only its own texts.
    messaggi.rispondi({tqSistema::vbYes});
    QStringList etichette;
    {
        RispostaModali modali;
        modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), rispondiLocalizzazione(secondo, &etichette));
        MainModulo::EseguiComando(QStringLiteral("ConfigurazioneRete"));
        QVERIFY(modali.tutteRisposte());
    }
    // The new path follows from the picked folder as at a first start, and the slots derived from
    // it, such as the FE one checked below, must move along with it.
    const QString dati = secondo + QStringLiteral("ARCHIVI.TQ/Velmorasti/");
    QCOMPARE(etichette.first(), QStringLiteral("Stai modificando il percorso dei DATI"));
    QCOMPARE(etichette.at(5), primo + QStringLiteral("ARCHIVI.TQ/Velmorasti/"));
    QCOMPARE(impostazione(MainModulo::ValoreArchiviPath), dati);
    QCOMPARE(tg::Percorso(tg::PercorsoArchivi), dati);
    QCOMPARE(tg::Percorso(tg::PercorsoFE), secondo + QStringLiteral("ARCHIVI.TQ/FE/"));
    QVERIFY(QFileInfo::exists(dati + QStringLiteral("DIT/AZI/Velmorasti.db")));
    // The new folder has a sample company AZI as well, but it must not be taken for the one that
    // was open: the company connection is closed and the user has to open one again.
    QVERIFY(mDittaInLinea::CodiceAziendaInLinea().isEmpty());
    QVERIFY(!tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda));
    QVERIFY(tg::DatabaseAperto(QStringLiteral("dbCatalogoDitte")));
    QCOMPARE(tg::ConnessioniAperte(QStringLiteral("dbCatalogoDitte")).PercorsoFile(),
             dati + QStringLiteral("CatalogoDitte.db"));
    QCOMPARE(frmMain::Istanza()->SpazioInfo()->text(), QStringLiteral("** CLICCA per Aprire un'Azienda **"));
    // The account manager is shared by the whole program and must point to the new catalogue too,
    // otherwise it would go on using the accounts of the folder just left.
    QCOMPARE(cGestioneUtenti::Globale().FileArchivio(), dati + QStringLiteral("CatalogoDitte.db"));
    QVERIFY(frmMain::Istanza()->isEnabled());
    QVERIFY(!MainModulo::ProgrammaTerminato());

    // The same folder again: nothing changes.
    messaggi.azzera();
    {
        RispostaModali modali;
        // This time the complete data folder is given instead of the folder above ARCHIVI.TQ, and
        // it must be recognised as the one in use. No answer is scripted because only a notice is
        // expected, with no question.
        modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), rispondiLocalizzazione(dati));
        MainModulo::EseguiComando(QStringLiteral("ConfigurazioneRete"));
    }
    QCOMPARE(messaggi.testi(), QStringList{QStringLiteral("Nessuna modifica al percorso precedente!\r\nI dati sono "
                                                          "nella cartella ") +
                                           dati});
    QCOMPARE(impostazione(MainModulo::ValoreArchiviPath), dati);
    QVERIFY(tg::DatabaseAperto(QStringLiteral("dbCatalogoDitte")));

    // A folder where the catalogue cannot be written: the data stay where they are.
    const QString guasta = ambiente.radice() + QStringLiteral("guasta/");
    // SQLite keeps its rollback journal in a file of this name beside the database. With a folder
    // in its place the journal cannot be created, so writing the catalogue fails. The call also
    // makes the data folder that holds it.
    QDir().mkpath(guasta + QStringLiteral("ARCHIVI.TQ/Velmorasti/CatalogoDitte.db-journal"));
    messaggi.azzera();
    messaggi.rispondi({tqSistema::vbYes});
    {
        RispostaModali modali;
        modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), rispondiLocalizzazione(guasta));
        MainModulo::EseguiComando(QStringLiteral("ConfigurazioneRete"));
    }
    // Unlike a failed first start, this failure does not end the program: there is a working
    // folder to go back to. Setting, slot and open connection must all name that folder again, not
    // just one of them.
    QVERIFY(messaggi.testi().constLast().endsWith(QStringLiteral("\r\n\r\nI dati restano nella cartella ") + dati));
    QCOMPARE(impostazione(MainModulo::ValoreArchiviPath), dati);
    QCOMPARE(tg::Percorso(tg::PercorsoArchivi), dati);
    QCOMPARE(tg::ConnessioniAperte(QStringLiteral("dbCatalogoDitte")).PercorsoFile(),
             dati + QStringLiteral("CatalogoDitte.db"));
    QVERIFY(frmMain::Istanza()->isEnabled());
    QVERIFY(!MainModulo::ProgrammaTerminato());

    MainModulo::ChiudiProgramma();
    AmbienteAvvio::EliminaFinestreChiuse();
    MainModulo::ImpostaRicezioneAvvio({});
}

// The whole path of a refused login: the data are in place, the only dialog is the login, it is
// cancelled, and the program ends with a critical message before the reception.
void TestAvvio::accessoRifiutato()
{
    AmbienteAvvio ambiente;
    QVERIFY(ambiente.CopiaFileProgramma());
    // Data made by an earlier start, with one account.
    const QString dati = ambiente.radice() + QStringLiteral("d/ARCHIVI.TQ/Velmorasti/");
    // Built by hand and not with datiEsistenti, since the account structure and one account have
    // to be added before the path is stored.
    QDir().mkpath(dati);
    tg::Percorso(tg::PercorsoArchivi, dati);
    mStruttureMDB::StrutturaCatalogoDitte();
    QVERIFY(UtentiArchivio::StrutturaAccountUtenti(dati));
    // The account is what brings up frmLogin: the tests without accounts never see that dialog
    // among those shown.
    ArchivioUtenti(dati + QStringLiteral("CatalogoDitte.db"))
        .AggiungiAccount(QStringLiteral("Operatore"), QByteArrayLiteral("segreta"), true, true, QByteArray());
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, MainModulo::ValoreArchiviPath, dati);

    MessaggiScriptati messaggi;
    QStringList ricezioni;
    MainModulo::ImpostaRicezioneAvvio([&ricezioni] { ricezioni << QStringLiteral("ricezione"); });
    RispostaModali modali;
    modali.quando(QStringLiteral("frmLogin"), [](QWidget *w) {
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdAnnulla")), Qt::LeftButton);
    });
    QVERIFY(!MainModulo::AvviaProgramma(senzaIstanzaUnica()));
    AmbienteAvvio::EliminaFinestreChiuse();
    QCOMPARE(modali.viste, QStringList{QStringLiteral("frmLogin")});
    QCOMPARE(messaggi.testi(),
             QStringList{QStringLiteral("Utente non riconosciuto.\r\n\r\nL'applicazione verrà chiusa")});
    QCOMPARE(messaggi.ultima().stile, int(tqSistema::vbCritical));
    QVERIFY(messaggi.ultima().titolo.isEmpty());
    QVERIFY(MainModulo::ProgrammaTerminato());
    // The login comes before the reception, so a refused user must not have set it off.
    QVERIFY(ricezioni.isEmpty());
    QVERIFY(tg::NomiConnessioniAperte().isEmpty());
    QVERIFY(!frmMain::Istanza());
    MainModulo::ImpostaRicezioneAvvio({});
}

// Three starts on the same program folder: the notes closed without the tick, closed with the
// tick, and then no notes at all. The pages on disk are what carries the choice from one start to
// the next.
void TestAvvio::noteDiRilascio()
{
    AmbienteAvvio ambiente;
    QVERIFY(ambiente.CopiaFileProgramma());
    const QString note = ambiente.programma() + QStringLiteral("VelmorastiLASTUPGRADE.HTM");
    const QString compagna = ambiente.programma() + QStringLiteral("VelmorastiUPGRADE.HTM");
    // Both pages are made because the tick must remove the pair, while closing without it must
    // leave them for the next start.
    for (const QString &f : {note, compagna}) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><h1>Novit&agrave;</h1></body></html>");
    }
    const QString scelta = ambiente.radice() + QStringLiteral("dati/");
    QDir().mkpath(scelta);
    MessaggiScriptati messaggi;
    messaggi.rispondi({tqSistema::vbYes});
    QStringList ordine;
    MainModulo::ImpostaRicezioneAvvio([&ordine] { ordine << QStringLiteral("ricezione"); });

    // First start: shown after the data folder, before the login; left ticked off.
    RispostaModali modali;
    modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), rispondiLocalizzazione(scelta));
    // Notes the window title in the same list as the reception, so that one comparison gives both
    // the title and the order.
    modali.quando(QStringLiteral("frmUpgrade"), [&ordine](QWidget *w) {
        ordine << w->windowTitle();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdChiudi")), Qt::LeftButton);
    });
    QVERIFY(MainModulo::AvviaProgramma(senzaIstanzaUnica()));
    QCOMPARE(ordine, (QStringList{QStringLiteral("Novità Aggiornamento"), QStringLiteral("ricezione")}));
    QVERIFY(QFileInfo::exists(note));
    MainModulo::ChiudiProgramma();
    AmbienteAvvio::EliminaFinestreChiuse();

    // Next start: shown again; ticked and closed with the close box, both pages go.
    RispostaModali secondo;
    // Closes with close() instead of the cmdChiudi button used in the first start: the tick must
    // count whichever way the window is closed.
    secondo.quando(QStringLiteral("frmUpgrade"), [](QWidget *w) {
        w->findChild<QCheckBox *>(QStringLiteral("chkVisualizza"))->setChecked(true);
        w->close();
    });
    QVERIFY(MainModulo::AvviaProgramma(senzaIstanzaUnica()));
    QCOMPARE(secondo.viste, QStringList{QStringLiteral("frmUpgrade")});
    QVERIFY(!QFileInfo::exists(note));
    QVERIFY(!QFileInfo::exists(compagna));
    MainModulo::ChiudiProgramma();
    AmbienteAvvio::EliminaFinestreChiuse();

    // No answer is prepared and no dialog is expected: with the pages gone, the notes have nothing
    // to show.
    RispostaModali terzo;
    QVERIFY(MainModulo::AvviaProgramma(senzaIstanzaUnica()));
    QVERIFY(terzo.viste.isEmpty());
    MainModulo::ChiudiProgramma();
    AmbienteAvvio::EliminaFinestreChiuse();
    MainModulo::ImpostaRicezioneAvvio({});
}

// The rule behind the rows: a lock up to 3600 seconds old stops the reception and stays, an older
// one is removed but this run still does not receive, and a lock is taken away at the end only by
// the one that made it.
void TestAvvio::bloccoRicezione_data()
{
    QTest::addColumn<QString>("contenuto"); // "" no lock file
    QTest::addColumn<QDateTime>("scritto");
    QTest::addColumn<QDateTime>("adesso");
    QTest::addColumn<bool>("sostituitoDaAltri"); // during the reception another installation's lock takes its place
    QTest::addColumn<bool>("ricezione");
    QTest::addColumn<bool>("bloccoRimasto");

    // The "now" of every row, one minute past the hour, so that a lock can be two minutes old and
    // yet belong to the previous hour.
    const QDateTime ore11(QDate(2024, 3, 5), QTime(11, 1));
    QTest::newRow("nessun blocco: ricezione e blocco tolto")
        << QString() << QDateTime() << ore11 << false << true << false;
    // An age of 300 seconds, well within the hour: another installation is taken to be receiving,
    // so its lock is respected and left in place.
    QTest::newRow("blocco di 5 minuti fa: nessuna ricezione")
        << QStringLiteral("Download in corso\r\n") << ore11.addSecs(-300) << ore11 << false << false << true;
    // The age is 120 seconds although the hour has gone from 10 to 11. Comparing only the hours
    // would give a difference of one and wrongly call the lock old.
    QTest::newRow("scritto alle 10:59, trovato alle 11:01: ancora valido")
        << QStringLiteral("Download in corso\r\n") << QDateTime(QDate(2024, 3, 5), QTime(10, 59)) << ore11 << false
        << false << true;
    // 3601 seconds is the first whole second past the limit. The run that clears the old lock
    // stops there and does not go on to receive.
    QTest::newRow("più vecchio di un'ora: tolto senza ricezione")
        << QStringLiteral("Download in corso\r\n") << ore11.addSecs(-3601) << ore11 << false << false << false;
    // Exactly 3600 seconds still counts as valid, so the comparison must be "more than an hour"
    // and not "an hour or more".
    QTest::newRow("un'ora esatta: ancora valido")
        << QStringLiteral("Download in corso\r\n") << ore11.addSecs(-3600) << ore11 << false << false << true;
    // Starts without a lock, so the reception runs. The lock found at the end is no longer the one
    // this run made, and it must stay.
    QTest::newRow("sostituito da un'altra installazione: non tolto")
        << QString() << QDateTime() << ore11 << true << true << true;
}

// Calls the reception step directly, without a start of the program, so the FE slot, which is
// where the lock is looked for, has to be set by hand.
void TestAvvio::bloccoRicezione()
{
    QFETCH(QString, contenuto);
    QFETCH(QDateTime, scritto);
    QFETCH(QDateTime, adesso);
    QFETCH(bool, sostituitoDaAltri);
    QFETCH(bool, ricezione);
    QFETCH(bool, bloccoRimasto);

    AmbienteAvvio ambiente;
    const QString fe = ambiente.radice() + QStringLiteral("ARCHIVI.TQ/FE/");
    QDir().mkpath(fe);
    tg::Percorso(tg::PercorsoFE, fe);
    const QString blocco = fe + BloccoRicezione::NomeFile;
    // The file is written and closed before its time is set, because a write that reached the disk
    // later would bring the modification time back to the present.
    if (!contenuto.isEmpty()) {
        QFile f(blocco);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto.toUtf8());
        f.close();
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(scritto, QFileDevice::FileModificationTime));
    }
    // The age is measured against this clock and not the system's. The rows carry fixed dates, so
    // with the real time all their locks would look far too old.
    Orologio::Imposta([adesso] { return adesso; });

    QStringList durante;
    MainModulo::ImpostaRicezioneAvvio([&] {
        QFile f(blocco);
        // A failing check in here leaves only this function and not the test. The list then stays
        // empty, and the comparison with the expected reception fails as well.
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray c = f.readAll();
        f.close();
        durante << QString::fromUtf8(c);
        if (sostituitoDaAltri) {
            QFile::remove(blocco);
            QFile altro(blocco);
            // NewOnly refuses a file that already exists, so success shows that the first lock was
            // really removed and that this is another file. It begins with the same line and
            // differs only in its owner.
            QVERIFY(altro.open(QIODevice::WriteOnly | QIODevice::NewOnly));
            altro.write("Download in corso\r\nProprietario=altro-pc;1;x\r\n");
        }
    });
    MainModulo::EseguiRicezioneAvvio();
    MainModulo::ImpostaRicezioneAvvio({});

    // The list has an entry exactly when the reception ran, so its being empty or not stands for
    // the result.
    QCOMPARE(!durante.isEmpty(), ricezione);
    if (ricezione) {
        // Made by this run: the line of the peers, then its owner.
        QVERIFY(durante.first().startsWith(QStringLiteral("Download in corso\r\nProprietario=")));
        // The second line is what lets a run recognise its own lock at the end, so it must hold
        // the same text that Proprietario() gives.
        QVERIFY(durante.first().contains(BloccoRicezione::Proprietario()));
    }
    QCOMPARE(QFileInfo::exists(blocco), bloccoRimasto);
}

// PreparaFileComuni is called three times on the same folder: with a replacement waiting, with
// none, and with packages that do not concern it. Each call must leave the result of the one
// before intact.
void TestAvvio::tabelleSostituite()
{
    AmbienteAvvio ambiente;
    const QString tabelle = ambiente.programma() + QStringLiteral("Tabelle.db");
    const QString nuove = ambiente.programma() + QStringLiteral("_Tabelle.db");
    // The contents are plain words that only serve to tell the two files apart: the replacement is
    // judged by the bytes found under the old name.
    for (const auto &[file, testo] : {std::pair{tabelle, "vecchie"}, std::pair{nuove, "nuove"}}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }
    MainModulo::PreparaFileComuni();
    QVERIFY(!QFileInfo::exists(nuove));
    QFile f(tabelle);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("nuove"));
    // Closed because the same object is opened again below, and QFile refuses to open a file that
    // is already open. Opening again also makes it find whatever file then has that name.
    f.close();

    // Without a replacement nothing changes.
    MainModulo::PreparaFileComuni();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("nuove"));
    f.close();

    // The signing tool is the system's openssl: packages of it beside the
    // program are left as they are and nothing is unpacked anywhere.
    const QStringList prima = QDir(ambiente.radice()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const char *nome : {"OpenSSL.zip", "_OpenSSL.zip"}) {
        QFile pacchetto(ambiente.programma() + QString::fromLatin1(nome));
        QVERIFY(pacchetto.open(QIODevice::WriteOnly));
        pacchetto.write(nome);
    }
    MainModulo::PreparaFileComuni();
    QStringList programma = QDir(ambiente.programma()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The sort compares character codes, where the underscore comes after the capital letters.
    // That is why "_OpenSSL.zip" is expected last, after "Tabelle.db".
    programma.sort();
    QCOMPARE(programma, (QStringList{QStringLiteral("Menu"), QStringLiteral("OpenSSL.zip"),
                                     QStringLiteral("Tabelle.db"), QStringLiteral("_OpenSSL.zip")}));
    // The listing of the root taken before the packages were added must be unchanged and the home
    // folder empty, so anything unpacked in either place would be noticed.
    QCOMPARE(QDir(ambiente.radice()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), prima);
    QVERIFY(QDir(ambiente.home()).isEmpty());
}

// A "_Tabelle.db" that is a link is not read: the code tables stay as they
// were. A real one replaces them keeping their mode, and nothing else is
// left beside them.
void TestAvvio::tabelleSostituiteSenzaCollegamenti()
{
    AmbienteAvvio ambiente;
    const QString tabelle = ambiente.programma() + QStringLiteral("Tabelle.db");
    const QString nuove = ambiente.programma() + QStringLiteral("_Tabelle.db");
    // The target of the link lies outside the program folder and has a content of its own. If the
    // link were followed, Tabelle.db would read "privato" instead of "vecchie".
    const QString privato = ambiente.home() + QStringLiteral("privato.db");
    for (const auto &[file, testo] : {std::pair{tabelle, "vecchie"}, std::pair{privato, "privato"}}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }
    // The mode is set explicitly to read and write for the owner and read for the others, so that
    // the comparison at the end does not depend on the defaults of the account running the test.
    QVERIFY(QFile::setPermissions(tabelle, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ReadOther));
    QVERIFY(QFile::link(privato, nuove));
    MainModulo::PreparaFileComuni();
    QFile f(tabelle);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("vecchie"));
    f.close();
    QVERIFY(QFileInfo(nuove).isSymLink());

    // Removes the link and not the file it points to. Without this, opening the name for writing
    // below would go through the link and change the private file.
    QVERIFY(QFile::remove(nuove));
    {
        QFile n(nuove);
        QVERIFY(n.open(QIODevice::WriteOnly));
        n.write("nuove");
    }
    // The replacement is given a narrower mode, for the owner alone. Only so does the last check
    // tell a mode kept from the old file from one brought in by the new.
    QVERIFY(QFile::setPermissions(nuove, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    MainModulo::PreparaFileComuni();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("nuove"));
    f.close();
    // The User flags were never set above: on Unix, Qt adds them to report what the current user
    // may do, here the same as the owner.
    QCOMPARE(QFile::permissions(tabelle), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                              QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Hidden entries are listed too, so a temporary copy left under a name beginning with a dot
    // would also make the comparison fail.
    QStringList programma =
        QDir(ambiente.programma()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    programma.sort();
    QCOMPARE(programma, (QStringList{QStringLiteral("Menu"), QStringLiteral("Tabelle.db")}));
}

// Each row gives a data folder and the upper folder that Supporto and FE must be placed under. The
// upper folder is what comes before the last folder beginning with the program's name, in either
// case of letters; where there is none, it is the folder just above.
void TestAvvio::percorsiArchivi_data()
{
    QTest::addColumn<QString>("suDisco");     // the data folder made on disk ("" none)
    QTest::addColumn<QString>("memorizzato"); // ArchiviPath
    QTest::addColumn<QString>("dati");        // slot 2
    QTest::addColumn<QString>("genitore");    // the ARCHIVI.TQ folder (slots 7 and 15 below it)

    QTest::newRow("cartella tipica") << "x/ARCHIVI.TQ/Velmorasti/"
                                     << "x/ARCHIVI.TQ/Velmorasti/"
                                     << "x/ARCHIVI.TQ/Velmorasti/"
                                     << "x/ARCHIVI.TQ/";
    QTest::newRow("nome del programma in minuscolo") << "x/archivi.tq/velmorasti/"
                                                     << "x/archivi.tq/velmorasti/"
                                                     << "x/archivi.tq/velmorasti/"
                                                     << "x/archivi.tq/";
    // The stored path differs in case and has no final slash. The result must take the spelling
    // found on disk and end with a slash, since the other paths are made by joining names to it.
    QTest::newRow("scritto in altro modo: come sul disco") << "x/ARCHIVI.TQ/Velmorasti/"
                                                           << "x/archivi.tq/VELMORASTI"
                                                           << "x/ARCHIVI.TQ/Velmorasti/"
                                                           << "x/ARCHIVI.TQ/";
    // Cutting at the last occurrence gives "x/Velmorasti/ARCHIVI.TQ/". Cutting at the first would
    // give "x/" and put the shared folders two levels too high.
    QTest::newRow("nome due volte: l'ultima") << "x/Velmorasti/ARCHIVI.TQ/Velmorasti/"
                                              << "x/Velmorasti/ARCHIVI.TQ/Velmorasti/"
                                              << "x/Velmorasti/ARCHIVI.TQ/Velmorasti/"
                                              << "x/Velmorasti/ARCHIVI.TQ/";
    // The folder only begins with the name, and that is enough: the cut falls before
    // "Velmorasti2024", so the upper folder is "x/", two levels above the data and not one.
    QTest::newRow("nome all'inizio di una cartella") << "x/Velmorasti2024/Dati/"
                                                     << "x/Velmorasti2024/Dati/"
                                                     << "x/Velmorasti2024/Dati/"
                                                     << "x/";
    // With no folder to cut at, only the last level is dropped: "x/Dati/Studio/" gives "x/Dati/".
    QTest::newRow("senza il nome del programma: la cartella sopra") << "x/Dati/Studio/"
                                                                    << "x/Dati/Studio/"
                                                                    << "x/Dati/Studio/"
                                                                    << "x/Dati/";
}

// Calls only the step that reads the path, on a folder that already holds a catalogue, so no
// dialog may open. The slots are then compared one by one with paths worked out from the row.
void TestAvvio::percorsiArchivi()
{
    QFETCH(QString, suDisco);
    QFETCH(QString, memorizzato);
    QFETCH(QString, dati);
    QFETCH(QString, genitore);

    AmbienteAvvio ambiente;
    const QString r = ambiente.radice();
    QDir().mkpath(r + suDisco);
    // The slot is set here only to let the catalogue be created. The row's own path is stored
    // afterwards, and it may be written differently from the folder on disk.
    tg::Percorso(tg::PercorsoArchivi, r + suDisco);
    mStruttureMDB::StrutturaCatalogoDitte();
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, MainModulo::ValoreArchiviPath, r + memorizzato);

    RispostaModali modali;
    MainModulo::LeggiPercorsoArchivi(QString());
    QVERIFY(modali.viste.isEmpty());
    QCOMPARE(tg::Percorso(tg::PercorsoProgramma), ambiente.programma());
    QCOMPARE(tg::Percorso(1), ambiente.programma());
    QCOMPARE(tg::Percorso(6), ambiente.programma());
    QCOMPARE(tg::Percorso(tg::PercorsoArchivi), r + dati);
    QCOMPARE(tg::Percorso(tg::PercorsoAggiornamenti), r + dati + QStringLiteral("Update/"));
    QCOMPARE(tg::Percorso(tg::PercorsoDocumenti), r + dati + QStringLiteral("DOC/"));
    QCOMPARE(tg::Percorso(tg::PercorsoDitte), r + dati + QStringLiteral("DIT/"));
    QCOMPARE(tg::Percorso(tg::PercorsoSupporto), r + genitore + QStringLiteral("Supporto/"));
    QCOMPARE(tg::Percorso(tg::PercorsoFE), r + genitore + QStringLiteral("FE/"));
    QCOMPARE(tg::Percorso(tg::PercorsoTempFE), r + genitore + QStringLiteral("FE/TempFEVelmorasti/"));
    QCOMPARE(tg::Percorso(tg::PercorsoStoricoFE), r + genitore + QStringLiteral("FE/StoricoFEVelmorasti/"));
    // The folders beside an existing data folder are made; those of a new path are not.
    for (int slot : {7, 15, 16, 17})
        QVERIFY2(QFileInfo(tg::Percorso(slot)).isDir(), qPrintable(tg::Percorso(slot)));
    // The slot has its path but the folder is not made by this step. A complete first start does
    // make it, as primoAvvio checks.
    QVERIFY(!QFileInfo::exists(tg::Percorso(tg::PercorsoAggiornamenti)));
}

PROVA_MAIN(TestAvvio)
} // namespace tst_avvio

#include "tst_avvio.moc"
