// What the program makes is the office's and nobody else's: after the first
// configuration of a data folder, every folder and file made in it is shared
// with the group only (the data folder setgid, so that files keep its
// group); the user's settings file is the user's alone.

#include "AmbienteAvvio.h"
#include "support/MessaggiScriptati.h"

#include "common/Impostazioni.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "shell/Avvio.h"
#include "shell/BloccoRicezione.h"
#include "shell/frmLocalizzazioneArchivi.h"
#include "support/RaccoltaProve.h"

#include <QDirIterator>
#include <QPushButton>
#include <QSettings>

#include <sys/stat.h>

namespace tst_permessi {

namespace {

namespace tg = tqGestioneTabelle;

// The mode bits of the entry itself (a link is not followed); -1 when missing.
int modo(const QString &percorso)
{
    struct stat st;
    if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QString ottale(int m)
{
    return QString::number(m, 8);
}

// The start-up of a test: the single-instance guard is tested on its own.
MainModulo::OpzioniAvvio senzaIstanzaUnica()
{
    MainModulo::OpzioniAvvio opzioni;
    opzioni.istanzaUnica = false;
    return opzioni;
}

} // namespace

class TestPermessi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void primaConfigurazione_data();
    void primaConfigurazione();
    void impostazioniDelloUtente();
    void impostazioniCollegamento();
    void catalogoDiVersionePrecedente();
};

void TestPermessi::initTestCase()
{
    // As the program's main does, before anything is made.
    MainModulo::ImpostaPermessiProcesso();
}

void TestPermessi::primaConfigurazione_data()
{
    QTest::addColumn<int>("maschera"); // the process's file-creation mask (-1: the program's own)
    QTest::newRow("maschera del programma") << -1;
    // Started by a shell or a desktop whose mask lets everybody read.
    QTest::newRow("maschera 022") << 022;
}

void TestPermessi::primaConfigurazione()
{
    QFETCH(int, maschera);
    const mode_t prima = ::umask(maschera >= 0 ? mode_t(maschera) : mode_t(S_IRWXO));
    struct Ripristino
    {
        mode_t m;
        ~Ripristino() { ::umask(m); }
    } ripristino{prima};
    AmbienteAvvio ambiente;
    QVERIFY(ambiente.CopiaFileProgramma());
    const QString scelta = ambiente.radice() + QStringLiteral("dati/");
    QVERIFY(QDir().mkpath(scelta));
    MessaggiScriptati messaggi;
    messaggi.rispondi({tqSistema::vbYes});
    MainModulo::ImpostaRicezioneAvvio([] {});
    const auto picker = frmLocalizzazioneArchivi::ImpostaSceltaCartella(
        [scelta](QWidget *, const QString &, const QString &) { return scelta; });
    RispostaModali modali;
    modali.quando(QStringLiteral("frmLocalizzazioneArchivi"), [](QWidget *w) {
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdButton0")), Qt::LeftButton);
    });
    QVERIFY(MainModulo::AvviaProgramma(senzaIstanzaUnica()));
    frmLocalizzazioneArchivi::ImpostaSceltaCartella(picker);
    QVERIFY(modali.tutteRisposte());
    QCOMPARE(mDittaInLinea::CodiceAziendaInLinea(), QStringLiteral("AZI"));

    const QString archivi = scelta + QStringLiteral("ARCHIVI.TQ/");
    const QString dati = archivi + QStringLiteral("Velmorasti/");
    // What the first configuration made, among the rest.
    for (const QString &file :
         {dati + QStringLiteral("CatalogoDitte.db"), dati + QStringLiteral("DIT/AZI/Velmorasti.db"),
          dati + QStringLiteral("DIT/AZI/Velmorasti.bak"), dati + QStringLiteral("DOC/Catalogo.db"),
          archivi + QStringLiteral("Supporto/Supporto.db"), archivi + QStringLiteral("FE/GestioneFE.db")})
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    // The folders of the data: the office's group only, setgid.
    for (const QString &cartella : {archivi, dati, dati + QStringLiteral("DIT/"), dati + QStringLiteral("DIT/AZI/"),
                                    archivi + QStringLiteral("FE/"), archivi + QStringLiteral("Supporto/")})
        QVERIFY2(modo(cartella) == 02770, qPrintable(cartella + QLatin1Char(' ') + ottale(modo(cartella))));
    // The databases made by the program are the group's to write, the
    // sample company's too, with their daily copies.
    for (const QString &file :
         {dati + QStringLiteral("CatalogoDitte.db"), archivi + QStringLiteral("Supporto/Supporto.db"),
          dati + QStringLiteral("DIT/AZI/Velmorasti.db"), dati + QStringLiteral("DIT/AZI/Velmorasti.bak"),
          dati + QStringLiteral("CatalogoDitte.bak"), dati + QStringLiteral("DOC/Catalogo.db"),
          archivi + QStringLiteral("FE/GestioneFE.db")})
        QVERIFY2(modo(file) == 0660, qPrintable(file + QLatin1Char(' ') + ottale(modo(file))));
    // Nothing at all that others may read, write or enter.
    int voci = 0;
    QDirIterator it(archivi, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString voce = it.next();
        ++voci;
        QVERIFY2((modo(voce) & 0007) == 0, qPrintable(voce + QLatin1Char(' ') + ottale(modo(voce))));
    }
    QVERIFY(voci > 10);

    // The settings hold the data folder and are the user's alone; the private temporary folder too.
    const QString impostazioni = Impostazioni::FileImpostazioni();
    QVERIFY(QFileInfo(impostazioni).isFile());
    QCOMPARE(ottale(modo(impostazioni)), QStringLiteral("600"));
    QCOMPARE(ottale(modo(tqVersioni::CartellaTemp())), QStringLiteral("700"));

    MainModulo::ChiudiProgramma();
    AmbienteAvvio::EliminaFinestreChiuse();
    MainModulo::ImpostaRicezioneAvvio({});
}

// A settings file left readable by an earlier version becomes the user's
// alone at the next write; the machine's, which every user reads, keeps its mode.
void TestPermessi::impostazioniDelloUtente()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Impostazioni::ReindirizzaInCartella(dir.path());
    for (const auto radice : {Impostazioni::Radice::Utente, Impostazioni::Radice::Macchina}) {
        QSettings precedente(QSettings::IniFormat,
                             radice == Impostazioni::Radice::Utente ? QSettings::UserScope : QSettings::SystemScope,
                             QStringLiteral("Zivedirovud Varneto"), QStringLiteral("Velmorasti"));
        precedente.setValue(QStringLiteral("ArchiviPath"), QStringLiteral("/srv/dati/"));
        precedente.sync();
        QCOMPARE(precedente.status(), QSettings::NoError);
        QVERIFY(QFile::setPermissions(precedente.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    const QString utente = Impostazioni::FileImpostazioni(Impostazioni::Radice::Utente);
    const QString macchina = Impostazioni::FileImpostazioni(Impostazioni::Radice::Macchina);
    QCOMPARE(ottale(modo(utente)), QStringLiteral("644"));

    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("DittaInLineaCodice"),
                              QStringLiteral(" AZI"));
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("Condivisa"), QStringLiteral("1"),
                              Impostazioni::Radice::Macchina);
    QCOMPARE(ottale(modo(utente)), QStringLiteral("600"));
    QCOMPARE(ottale(modo(macchina)), QStringLiteral("644"));
    QCOMPARE(Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, QStringLiteral("ArchiviPath")),
             QStringLiteral("/srv/dati/"));

    Impostazioni::Elimina(Impostazioni::ChiaveProgramma, QStringLiteral("DittaInLineaCodice"));
    QCOMPARE(ottale(modo(utente)), QStringLiteral("600"));
}

// A settings file that is a link is never written through: what it leads
// to keeps its content and its mode. A new settings file is the user's alone
// from its making, whatever the mask.
void TestPermessi::impostazioniCollegamento()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const mode_t prima = ::umask(022);
    struct Ripristino
    {
        mode_t m;
        ~Ripristino() { ::umask(m); }
    } ripristino{prima};

    Impostazioni::ReindirizzaInCartella(dir.path());
    const QString utente = Impostazioni::FileImpostazioni(Impostazioni::Radice::Utente);
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("ArchiviPath"), QStringLiteral("/srv/"));
    QCOMPARE(ottale(modo(utente)), QStringLiteral("600"));
    QCOMPARE(ottale(modo(QFileInfo(utente).path())), QStringLiteral("700"));

    // Someone puts a link in its place, to a file of the user's.
    const QString altro = dir.filePath(QStringLiteral("altro.txt"));
    {
        QFile f(altro);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("contenuto dell'utente\n");
    }
    QVERIFY(QFile::setPermissions(altro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ReadOther));
    QVERIFY(QFile::remove(utente));
    QVERIFY(QFile::link(altro, utente));
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("DittaInLineaCodice"),
                              QStringLiteral(" AZI"));
    Impostazioni::ScriviNumero(Impostazioni::ChiaveProgramma, QStringLiteral("Numero"), 3);
    Impostazioni::Elimina(Impostazioni::ChiaveProgramma, QStringLiteral("ArchiviPath"));
    QVERIFY(QFileInfo(utente).isSymLink());
    QFile f(altro);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("contenuto dell'utente\n"));
    QCOMPARE(ottale(modo(altro)), QStringLiteral("644"));
}

// A data folder made by an earlier version, whose catalogue (and its daily
// copy) other accounts could read: opening it makes them the office's group's.
void TestPermessi::catalogoDiVersionePrecedente()
{
    AmbienteAvvio ambiente;
    const QString dati = ambiente.radice() + QStringLiteral("ARCHIVI.TQ/Velmorasti/");
    QVERIFY(QDir().mkpath(dati));
    tg::Percorso(tg::PercorsoArchivi, dati);
    MessaggiScriptati messaggi;
    mStruttureMDB::StrutturaCatalogoDitte();
    const QString catalogo = dati + QStringLiteral("CatalogoDitte.db");
    const QString copia = dati + QStringLiteral("CatalogoDitte.bak");
    QVERIFY(QFile::copy(catalogo, copia));
    for (const QString &file : {catalogo, copia})
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);

    (void)MainModulo::ApriArchiviComuni();
    MainModulo::ChiudiArchiviComuni(false, false);
    for (const QString &file : {catalogo, copia})
        QVERIFY2(modo(file) == 0660, qPrintable(file + QLatin1Char(' ') + ottale(modo(file))));
}

PROVA_MAIN(TestPermessi)
} // namespace tst_permessi

#include "tst_permessi.moc"
