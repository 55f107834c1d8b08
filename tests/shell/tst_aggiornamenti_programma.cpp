// The program-update check: the information block at the package's end, the
// version comparison, UPDATE.INI as Windows writes it, the settings for the
// updater, the signatures that let a package and its updater run, the updater
// started with its argument list, the log of "/LOG", the advice and
// release-notes windows and the library date checks.

#include "AmbienteAvvio.h"
#include "support/MessaggiScriptati.h"

#include "common/Codifiche.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqVersioni.h"
#include "shell/Aggiornamenti.h"
#include "shell/Avvio.h"
#include "shell/Dispatcher.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "shell/cFileIni.h"
#include "shell/frmAvvertenzaAggiornamento.h"
#include "shell/frmUpgrade.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include <sodium.h>
#include <sys/stat.h>

namespace tst_aggiornamenti_programma {

namespace tg = tqGestioneTabelle;

namespace {

// A file that cannot be opened reads as empty, so tests that must tell a missing file from an
// empty one check its existence separately.
QByteArray leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders and replaces any earlier content. A failed QVERIFY in here marks the
// test as failed but returns only from this helper, so the calling test goes on.
void scrivi(const QString &file, const QByteArray &dati)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

// A version above the running one.
QString versioneSuccessiva()
{
    // Raises the third part by one, so 1.2.34 gives 1.2.35. The running version must have at least
    // three parts, since at() does not accept an index past the end.
    const QStringList p = tqVersioni::VersioneProgramma().split(QLatin1Char('.'));
    return QStringLiteral("%1.%2.%3").arg(p.at(0)).arg(p.at(1)).arg(p.at(2).toInt() + 1);
}

// An Ed25519 key pair; the public key goes into the settings. Files are
// signed as the release signs them: Ed25519ph, through the multi-part API.
struct Chiavi
{
    // Both arrays get their full size up front because libsodium writes straight into their memory
    // and does not resize them.
    QByteArray pubblica = QByteArray(crypto_sign_PUBLICKEYBYTES, 0);
    QByteArray segreta = QByteArray(crypto_sign_SECRETKEYBYTES, 0);
    Chiavi()
    {
        // sodium_init returns 1 when the library is already initialised, which happens with the
        // second key pair of a run, so only a negative value is a failure.
        if (sodium_init() < 0)
            qFatal("libsodium");
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(pubblica.data()),
                            reinterpret_cast<unsigned char *>(segreta.data()));
    }
    // Kept apart from the constructor so that a test can sign with a pair the program does not
    // know, or leave the settings without a key. The key is stored as base64 text.
    void registra() const
    {
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, tqVersioni::ChiaveFirmaAggiornamenti,
                                  QString::fromLatin1(pubblica.toBase64()));
    }
    // Writes the signature next to the file under the same name plus ".sig", replacing an earlier
    // one. It is either the raw bytes or, on request, base64 with a line feed; the tests use both
    // forms and expect both to be accepted.
    void firma(const QString &file, bool base64 = false) const
    {
        QFile origine(file);
        QVERIFY(origine.open(QIODevice::ReadOnly));
        crypto_sign_state stato;
        crypto_sign_init(&stato);
        // The file is hashed in blocks of up to 4096 bytes, so a package of a little over 5000
        // bytes takes two updates. Where the blocks are cut does not change the resulting
        // signature.
        while (!origine.atEnd()) {
            const QByteArray blocco = origine.read(4096);
            crypto_sign_update(&stato, reinterpret_cast<const unsigned char *>(blocco.constData()),
                               static_cast<unsigned long long>(blocco.size()));
        }
        QByteArray f(crypto_sign_BYTES, 0);
        crypto_sign_final_create(&stato, reinterpret_cast<unsigned char *>(f.data()), nullptr,
                                 reinterpret_cast<const unsigned char *>(segreta.constData()));
        scrivi(file + QStringLiteral(".sig"), base64 ? f.toBase64() + "\n" : f);
    }
};

// A data folder with its update folder, and the program folder.
struct CartelleAggiornamento
{
    // Members are initialised in the order of their declaration, and update is built from dati, so
    // dati has to stay declared before it. The folder names end in a slash because file names are
    // appended to them directly.
    explicit CartelleAggiornamento(const AmbienteAvvio &a)
        : dati(a.radice() + QStringLiteral("ARCHIVI.TQ/Velmorasti/")), update(dati + QStringLiteral("Update/")),
          programma(a.programma()), segno(a.radice() + QStringLiteral("avviato.txt"))
    {
        QDir().mkpath(update);
        // These paths are global to the program, so this object has to exist before the update
        // check runs.
        tg::Percorso(tg::PercorsoArchivi, dati);
        tg::Percorso(tg::PercorsoAggiornamenti, update);
        tg::Percorso(tg::PercorsoProgramma, programma);
    }
    QString dati;
    QString update;
    QString programma;
    QString segno; // what the updater writes when started

    QString pacchetto() const { return update + QStringLiteral("Velmorasti.MSI"); }

    // The package: some bytes, then the information block.
    void scriviPacchetto(const QString &versione) const
    {
        // The filler of 5000 bytes puts the block at the end of a larger file, so the check has to
        // search for it.
        scrivi(pacchetto(),
               QByteArray(5000, 'M') + "[Informazioni]\r\nVersione=" + versione.toLatin1() + "\r\nNote=prova\r\n");
    }
    // An updater that writes its arguments and its working folder.
    void scriviAggiornatore(const QString &cartella, const QString &nome) const
    {
        const QString file = cartella + QStringLiteral("TQSHELL.EXE");
        // The script writes to a ".tmp" file and then renames it, so once segno exists its content
        // is complete and a waiting test cannot read half a line. The line holds three fields
        // parted by "|": the name given here, which tells the copies in different folders apart,
        // the arguments joined by spaces, and the working folder.
        scrivi(file,
               QStringLiteral("#!/bin/sh\nprintf '%s|%s|%s\\n' '%1' \"$*\" \"$(pwd)\" > '%2.tmp'\nmv '%2.tmp' '%2'\n")
                   .arg(nome, segno)
                   .toUtf8());
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

QString impostazione(const QString &nome)
{
    return Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, nome);
}

} // namespace

// Qt Test calls init before each test function and again for each row of its data function, so the
// rows do not inherit program arguments or log state from one another.
class TestAggiornamentiProgramma : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The arguments are global to the program, so the "/Log" set by the log tests would
        // otherwise carry over into whichever test runs next.
        tqVersioni::ImpostaArgomentiProgramma({QStringLiteral("velmorasti")});
        tqVersioni::AzzeraLogAggiornamento();
    }

    void bloccoInformazioni_data();
    void bloccoInformazioni();
    void versioni_data();
    void versioni();
    void fileIni_data();
    void fileIni();
    void fileIniCollegamentoNonSeguito_data();
    void fileIniCollegamentoNonSeguito();
    void fileIniModo();
    void aggiornamentoAvviato();
    void pacchettoVerificatoAllAggiornatore();
    void iniNonOrdinario_data();
    void iniNonOrdinario();
    void firmeRifiutate_data();
    void firmeRifiutate();
    void nessunAggiornamento_data();
    void nessunAggiornamento();
    void modalitaLogDaiParametri_data();
    void modalitaLogDaiParametri();
    void modalitaLog();
    void anticipaVerifica();
    void librerie_data();
    void librerie();
    void avvertenzaAggiornamento_data();
    void avvertenzaAggiornamento();
    void paginaDatiServizio();
    void paginaDatiServizioNonOrdinaria();
};

// Each row gives the bytes of a package and the block expected out of it. A block runs from its
// heading to the end of the file.
void TestAggiornamentiProgramma::bloccoInformazioni_data()
{
    QTest::addColumn<QByteArray>("pacchetto");
    QTest::addColumn<QByteArray>("blocco"); // "" none found

    const QByteArray b = "[Informazioni]\r\nVersione=1.2.40\r\n";
    QTest::newRow("blocco in coda") << QByteArray(300, 'x') + b << b;
    QTest::newRow("file vuoto") << QByteArray() << QByteArray();
    QTest::newRow("senza blocco") << QByteArray(300, 'x') << QByteArray();
    // The heading is matched with its exact case, so this block is not found even though its
    // version is higher.
    QTest::newRow("maiuscole diverse") << QByteArray("xx[INFORMAZIONI]\r\nVersione=9.0.0\r\n") << QByteArray();
    // The short block b is 33 bytes long, so 19968 spaces are added to reach exactly 20001 bytes,
    // the longest block accepted. The row after next adds one more space and expects nothing to be
    // found.
    const QByteArray lungo = "[Informazioni]\r\nVersione=1.2.40\r\n" + QByteArray(20001 - b.size(), ' ');
    QTest::newRow("blocco di 20001 byte") << QByteArray(100, 'x') + lungo << lungo;
    QTest::newRow("blocco di 20002 byte") << QByteArray(100, 'x') + lungo + " " << QByteArray();
    // The search works from the end, so the 9.9.9 of the earlier block must not win over the
    // 1.2.40 of the last one.
    QTest::newRow("due blocchi: il più vicino alla fine")
        << QByteArray("[Informazioni]\r\nVersione=9.9.9\r\n") + "yy" + b << b;
    QTest::newRow("solo l'intestazione") << QByteArray("[Informazioni]") << QByteArray("[Informazioni]");
}

void TestAggiornamentiProgramma::bloccoInformazioni()
{
    QFETCH(QByteArray, pacchetto);
    QFETCH(QByteArray, blocco);
    AmbienteAvvio ambiente;
    const QString file = ambiente.radice() + QStringLiteral("Velmorasti.MSI");
    scrivi(file, pacchetto);
    const QString inf = tqVersioni::CartellaTemp() + QStringLiteral("UPDATE.INF");
    // An older UPDATE.INF is put in place first: a failed extraction must leave it alone and a
    // successful one must replace it completely.
    scrivi(inf, "precedente");

    // The argument goes in as the package and comes out as the path of the extracted file, but
    // only on success; otherwise it keeps its value.
    QString percorso = file;
    QCOMPARE(tqVersioni::EstraiInformazioniAggiornamento(percorso), !blocco.isEmpty());
    if (blocco.isEmpty()) {
        QCOMPARE(percorso, file);
        QCOMPARE(leggi(inf), QByteArray("precedente"));
    } else {
        QCOMPARE(percorso, inf);
        // The extracted file carries one more line end than the block in the package.
        QCOMPARE(leggi(inf), blocco + "\r\n");
    }
}

// The rows fix a comparison by number, part by part, in which only a strictly higher package
// version counts as new.
void TestAggiornamentiProgramma::versioni_data()
{
    QTest::addColumn<QString>("pacchetto");
    QTest::addColumn<QString>("programma");
    QTest::addColumn<bool>("nuova");

    QTest::newRow("stessa versione") << "1.2.34"
                                     << "1.2.34" << false;
    QTest::newRow("revisione successiva") << "1.2.35"
                                          << "1.2.34" << true;
    // Compared as text, "1.10.0" would come before "1.9.0"; as numbers, 10 is above 9.
    QTest::newRow("1.10.0 dopo 1.9.0") << "1.10.0"
                                       << "1.9.0" << true;
    QTest::newRow("versione precedente") << "1.1.99"
                                         << "1.2.0" << false;
    // An empty version stands for the running one on either side, so the two are equal and nothing
    // is new.
    QTest::newRow("versione vuota: quella in esecuzione") << ""
                                                          << "" << false;
    // A version without three parts is not accepted as newer, although 2 is above 1. The next row
    // expects the same of a part that is not a number.
    QTest::newRow("due sole parti") << "2.0"
                                    << "1.2.34" << false;
    QTest::newRow("parti non numeriche") << "2.x.0"
                                         << "1.2.34" << false;
    // Padding each part to four digits and comparing text would fail here, because "10000" sorts
    // before "9999".
    QTest::newRow("parti oltre 9999") << "1.2.10000"
                                      << "1.2.9999" << true;
}

void TestAggiornamentiProgramma::versioni()
{
    QFETCH(QString, pacchetto);
    QFETCH(QString, programma);
    QFETCH(bool, nuova);
    QCOMPARE(tqVersioni::VersionePiuRecente(pacchetto, programma), nuova);
}

// Each row compares the whole file byte for byte, so a change to line ends, blank lines or
// untouched keys shows up as well.
void TestAggiornamentiProgramma::fileIni_data()
{
    QTest::addColumn<QByteArray>("prima");
    QTest::addColumn<QString>("sezione");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QByteArray>("dopo");

    QTest::newRow("file nuovo") << QByteArray() << "Configurazione"
                                << "Server"
                                << "0" << QByteArray("[Configurazione]\r\nServer=0\r\n");
    // Section and key are found whatever their case. The key's line is rewritten in the caller's
    // spelling and without the spaces around "=", while the section heading, the comment and the
    // other lines stay as they were.
    QTest::newRow("chiave sostituita, il resto com'era")
        << QByteArray("; commento\r\n[Altro]\r\nA=1\r\n\r\n[Configurazione]\r\nServer = 5\r\nTipo=1\r\n")
        << "configurazione"
        << "SERVER"
        << "0" << QByteArray("; commento\r\n[Altro]\r\nA=1\r\n\r\n[Configurazione]\r\nSERVER=0\r\nTipo=1\r\n");
    // The new key goes straight after A=1 and before the blank line, so the gap between the two
    // sections is preserved.
    QTest::newRow("chiave aggiunta dopo l'ultima della sezione")
        << QByteArray("[Configurazione]\r\nA=1\r\n\r\n[Altro]\r\nB=2\r\n") << "Configurazione"
        << "C"
        << "3" << QByteArray("[Configurazione]\r\nA=1\r\nC=3\r\n\r\n[Altro]\r\nB=2\r\n");
    // Bare line feeds become CRLF throughout the file, and a blank line parts the new section from
    // the one before.
    QTest::newRow("sezione aggiunta in fondo")
        << QByteArray("[Altro]\nB=2\n") << "Configurazione"
        << "C"
        << "3" << QByteArray("[Altro]\r\nB=2\r\n\r\n[Configurazione]\r\nC=3\r\n");
    // The accented letter must be stored as the single byte E9; UTF-8 would need two bytes.
    QTest::newRow("testo in Windows-1252")
        << QByteArray() << "S"
        << "Nota" << QString::fromUtf8("perché") << QByteArray("[S]\r\nNota=perch\xe9\r\n");
}

void TestAggiornamentiProgramma::fileIni()
{
    QFETCH(QByteArray, prima);
    QFETCH(QString, sezione);
    QFETCH(QString, chiave);
    QFETCH(QString, valore);
    QFETCH(QByteArray, dopo);
    AmbienteAvvio ambiente;
    const QString file = ambiente.radice() + QStringLiteral("PROVA.INI");
    // With no starting content the file is not created at all, so the call has to make it.
    if (!prima.isEmpty())
        scrivi(file, prima);
    QVERIFY(cFileIni::ScriviValore(file, sezione, chiave, valore));
    QCOMPARE(leggi(file), dopo);
    // Reading back with the section in upper case and the key in lower case shows that lookups
    // ignore case too.
    QCOMPARE(cFileIni::LeggiValore(file, sezione.toUpper(), chiave.toLower()), valore);
}

void TestAggiornamentiProgramma::fileIniCollegamentoNonSeguito_data()
{
    QTest::addColumn<bool>("destinazioneEsistente");
    QTest::newRow("collegamento a un file") << true;
    // The link leads nowhere in this row, and a plain open for writing would follow it and create
    // the file at its far end.
    QTest::newRow("collegamento a un file che non c'è") << false;
}

// An INI file whose name is a link is never written through: the call fails,
// the link stays, and nothing is written where it leads.
void TestAggiornamentiProgramma::fileIniCollegamentoNonSeguito()
{
    QFETCH(bool, destinazioneEsistente);
    AmbienteAvvio ambiente;
    const QString file = ambiente.radice() + QStringLiteral("PROVA.INI");
    const QString altrove = ambiente.home() + QStringLiteral("ALTRO.INI");
    if (destinazioneEsistente)
        scrivi(altrove, "[Altro]\r\nA=1\r\n");
    QVERIFY(QFile::link(altrove, file));
    QString causa;
    QVERIFY(!cFileIni::ScriviValore(file, QStringLiteral("Configurazione"), QStringLiteral("Server"),
                                    QStringLiteral("0"), &causa));
    // The cause is compared in full, so a failure for some other reason, such as a missing folder,
    // would not pass for the expected refusal.
    QCOMPARE(causa, QStringLiteral("al suo posto c'è un collegamento, che non viene seguito"));
    QVERIFY(QFileInfo(file).isSymLink());
    if (destinazioneEsistente)
        QCOMPARE(leggi(altrove), QByteArray("[Altro]\r\nA=1\r\n"));
    else
        QVERIFY(!QFileInfo::exists(altrove));
}

// A new INI file is the office's group's (0660) whatever the process's mask;
// one already there keeps its mode.
void TestAggiornamentiProgramma::fileIniModo()
{
    AmbienteAvvio ambiente;
    const QString file = ambiente.radice() + QStringLiteral("PROVA.INI");
    // With mask 022 a file created as 0660 would end up as 0640, so the test passes only if the
    // group's write permission is set in spite of the mask.
    const mode_t prima = ::umask(022);
    const bool scritto =
        cFileIni::ScriviValore(file, QStringLiteral("Configurazione"), QStringLiteral("Server"), QStringLiteral("0"));
    ::umask(prima);
    // The result is checked only after the old mask is back, because a failing QVERIFY returns at
    // once and would leave the changed mask to the following tests.
    QVERIFY(scritto);
    // Qt reports the current user's rights besides the owner's, and the test owns the file, so the
    // User flags appear in addition to the Owner ones.
    QCOMPARE(QFile::permissions(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                           QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    // The mode is narrowed to 0600, and the second write must leave it so. It also must not lose
    // the key written first, which the last check reads back.
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(
        cFileIni::ScriviValore(file, QStringLiteral("Configurazione"), QStringLiteral("Tipo"), QStringLiteral("1")));
    QCOMPARE(QFile::permissions(file),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QCOMPARE(cFileIni::LeggiValore(file, QStringLiteral("Configurazione"), QStringLiteral("Server")),
             QStringLiteral("0"));
}

// Follows a successful update from the check to the started updater, then inspects the traces it
// leaves: the updater's arguments, the data handed to the component, both files and the settings.
void TestAggiornamentiProgramma::aggiornamentoAvviato()
{
    AmbienteAvvio ambiente;
    CartelleAggiornamento c(ambiente);
    MessaggiScriptati messaggi;
    Chiavi chiavi;
    chiavi.registra();
    c.scriviPacchetto(versioneSuccessiva());
    // This signature is in base64 and those of the updaters are raw bytes, so one run covers both
    // forms.
    chiavi.firma(c.pacchetto(), true);
    // An updater in both folders: the update folder's runs.
    c.scriviAggiornatore(c.update, QStringLiteral("aggiornamenti"));
    chiavi.firma(c.update + QStringLiteral("TQSHELL.EXE"));
    // The second updater is signed as well, so the first field of the marker depends only on which
    // folder is preferred, not on a refused signature.
    c.scriviAggiornatore(c.programma, QStringLiteral("programma"));
    chiavi.firma(c.programma + QStringLiteral("TQSHELL.EXE"));

    QStringList componente;
    // The callback captures local variables by reference and is stored globally, so it is removed
    // again right after the check.
    tqVersioni::ImpostaComponenteAggiornamento([&](const tqVersioni::DatiProgramma &d) {
        // The component runs after its settings file is written.
        componente << d.NomeProgramma << d.CodiceProgramma << d.CartellaAggiornamenti << d.CartellaArchivi
                   << d.VersioneProgramma << (d.Beta ? QStringLiteral("beta") : QStringLiteral("stabile"))
                   << QString::number(QFileInfo::exists(c.update + QStringLiteral("UPDATE.INI")));
    });
    QVERIFY(tqVersioni::VerificaAggiornamento(QStringLiteral("Velmorasti"), QString(), QStringLiteral("XP"), true));
    tqVersioni::ImpostaComponenteAggiornamento({});
    QCOMPARE(messaggi.conteggio(), 0);

    // The updater is a separate process and may still be starting when the check returns, so the
    // test waits for its marker, for up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(c.segno), 20000);
    const QString temp = tqVersioni::CartellaTemp();
    // The package named in the arguments lies in the temporary folder, not in the update folder,
    // and the updater runs with that same folder as its working one. canonicalPath drops the
    // trailing slash and resolves links, to match what pwd prints.
    QCOMPARE(QString::fromUtf8(leggi(c.segno)).trimmed(),
             QStringLiteral("aggiornamenti|/UPDATE:Velmorasti; /PACCHETTO:") + temp +
                 QStringLiteral("Velmorasti.MSI|") + QDir(temp).canonicalPath());
    QVERIFY(QFileInfo::exists(temp + QStringLiteral("TQSHELL.EXE")));

    // The program code is the name joined to the third argument, "Velmorasti" and "XP", and "beta"
    // comes from the last argument being true. The closing "1" shows that UPDATE.INI was already
    // there when the component ran.
    QCOMPARE(componente,
             (QStringList{QStringLiteral("Velmorasti"), QStringLiteral("VelmorastiXP"), c.update, c.dati,
                          tqVersioni::ChiaveVersione(QString()), QStringLiteral("beta"), QStringLiteral("1")}));
    QCOMPARE(leggi(c.update + QStringLiteral("UPDATE.INI")),
             QByteArray("[Configurazione]\r\nFrequenzaVerifica=1\r\nRichiediConferma=False\r\nServer=0\r\n"
                        "TipoAggiornamento=0\r\n"));
    // The extracted block stays in the temporary folder after the check and holds the package's
    // version.
    QCOMPARE(cFileIni::LeggiValore(temp + QStringLiteral("UPDATE.INF"), QStringLiteral("Informazioni"),
                                   QStringLiteral("Versione")),
             versioneSuccessiva());
    // What the updater reads about the program.
    QCOMPARE(impostazione(QStringLiteral("ProgrammaPath")), c.programma);
    QCOMPARE(impostazione(QStringLiteral("ProgrammaExe")), QCoreApplication::applicationFilePath());
    QCOMPARE(impostazione(QStringLiteral("ProgrammaNome")), QStringLiteral("Velmorasti"));
    QCOMPARE(impostazione(QStringLiteral("ProgrammaDescrizione")), QStringLiteral("Gestione Studi Professionali"));
    QCOMPARE(impostazione(QStringLiteral("ProgrammaVersione")), tqVersioni::ChiaveVersione(QString()));
    QCOMPARE(impostazione(QStringLiteral("ArchiviPath")), c.dati);
}

// Checks that the updater installs the bytes whose signature was verified, even when the package
// in the update folder is replaced right after the check.
void TestAggiornamentiProgramma::pacchettoVerificatoAllAggiornatore()
{
    AmbienteAvvio ambiente;
    CartelleAggiornamento c(ambiente);
    MessaggiScriptati messaggi;
    Chiavi chiavi;
    chiavi.registra();
    c.scriviPacchetto(versioneSuccessiva());
    chiavi.firma(c.pacchetto());
    // The bytes are kept before the check, because the file they come from is overwritten further
    // down.
    const QByteArray verificato = leggi(c.pacchetto());
    c.scriviAggiornatore(c.update, QStringLiteral("aggiornamenti"));
    chiavi.firma(c.update + QStringLiteral("TQSHELL.EXE"));

    QVERIFY(tqVersioni::VerificaAggiornamento(QStringLiteral("Velmorasti"), QString(), QStringLiteral("XP"), false));
    QCOMPARE(messaggi.conteggio(), 0);
    // Another PC puts another package in the shared folder, signature and all.
    scrivi(c.pacchetto(), QByteArray(5000, 'Z') + "[Informazioni]\r\nVersione=" + versioneSuccessiva().toLatin1() +
                              "\r\nNote=altro\r\n");
    // The replacement is signed with the registered key, so checking a signature again could not
    // tell the two packages apart; only a comparison of their bytes can.
    chiavi.firma(c.pacchetto());

    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(c.segno), 20000);
    // The marker splits into updater name, arguments and working folder, so the package path is
    // what follows the fixed prefix in the second field.
    const QStringList parti = QString::fromUtf8(leggi(c.segno)).trimmed().split(QLatin1Char('|'));
    QCOMPARE(parti.size(), 3);
    const QString prefisso = QStringLiteral("/UPDATE:Velmorasti; /PACCHETTO:");
    QVERIFY2(parti.at(1).startsWith(prefisso), qPrintable(parti.at(1)));
    const QString dato = parti.at(1).mid(prefisso.size());
    // The updater gets the private copy, whose bytes are the ones checked.
    QCOMPARE(dato, tqVersioni::CopiaPacchetto(QStringLiteral("Velmorasti")));
    QCOMPARE(QFileInfo(dato).canonicalPath(), QDir(tqVersioni::CartellaTemp()).canonicalPath());
    QCOMPARE(leggi(dato), verificato);
    // Confirms that the replacement really took place; without it the comparison above would prove
    // nothing.
    QVERIFY(leggi(c.pacchetto()) != verificato);
}

// Neither kind can be read like a normal file: opening a pipe for reading waits for a writer, and
// /dev/zero has no end.
void TestAggiornamentiProgramma::iniNonOrdinario_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("pipe con nome") << "fifo";
    QTest::newRow("collegamento a /dev/zero") << "zero";
}

void TestAggiornamentiProgramma::iniNonOrdinario()
{
    QFETCH(QString, tipo);
    AmbienteAvvio ambiente;
    CartelleAggiornamento c(ambiente);
    MessaggiScriptati messaggi;
    Chiavi chiavi;
    chiavi.registra();
    // The odd file has to be in place before the check starts, since the check is what writes
    // UPDATE.INI.
    const QString ini = c.update + QStringLiteral("UPDATE.INI");
    if (tipo == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), ini));
    c.scriviPacchetto(versioneSuccessiva());
    chiavi.firma(c.pacchetto());
    c.scriviAggiornatore(c.update, QStringLiteral("aggiornamenti"));
    chiavi.firma(c.update + QStringLiteral("TQSHELL.EXE"));

    // The component's settings are left as they are; the check goes on.
    QVERIFY(tqVersioni::VerificaAggiornamento(QStringLiteral("Velmorasti"), QString(), QStringLiteral("XP"), false));
    QCOMPARE(messaggi.conteggio(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(c.segno), 20000);
    const QFileInfo dopo(ini);
    // The link must still be a link and the pipe still not one. Since isFile follows links and
    // /dev/zero is a device, the next check holds for both kinds and shows that no ordinary file
    // took their place.
    QCOMPARE(dopo.isSymLink(), tipo == QStringLiteral("zero"));
    QVERIFY(!dopo.isFile());
}

// The first column picks what is broken in an otherwise valid update, and the second is the part
// of the message that must name the reason.
void TestAggiornamentiProgramma::firmeRifiutate_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");

    QTest::newRow("nessuna chiave nelle impostazioni") << "senza chiave"
                                                       << "manca la chiave pubblica";
    QTest::newRow("pacchetto senza firma") << "senza firma"
                                           << "manca il file della firma digitale \"Velmorasti.MSI.sig\"";
    QTest::newRow("firmato da un'altra chiave") << "altra chiave"
                                                << "non corrisponde al file \"Velmorasti.MSI\"";
    // The reason is the same as for another key, because a failed verification does not reveal
    // whether the key or the content is the one that differs.
    QTest::newRow("pacchetto cambiato dopo la firma") << "cambiato"
                                                      << "non corrisponde al file \"Velmorasti.MSI\"";
    QTest::newRow("firma illeggibile") << "firma guasta"
                                       << "non contiene una firma";
    QTest::newRow("aggiornatore senza firma") << "aggiornatore"
                                              << "manca il file della firma digitale \"TQSHELL.EXE.sig\"";
    // What lies in the shared folder is never waited on nor followed.
    QTest::newRow("firma: pipe con nome") << "firma fifo"
                                          << "Velmorasti.MSI.sig\" non è un file ordinario";
    QTest::newRow("firma: collegamento a /dev/zero") << "firma zero"
                                                     << "Velmorasti.MSI.sig\" è un collegamento";
    QTest::newRow("pacchetto: collegamento") << "pacchetto collegato"
                                             << "Velmorasti.MSI\" è un collegamento";
    QTest::newRow("aggiornatore: collegamento") << "aggiornatore collegato"
                                                << "TQSHELL.EXE\" è un collegamento";
}

// Builds an update that would be accepted and spoils one thing according to the row, so the
// refusal can be put down to that alone. Each row expects a single warning, the matching reason
// and no updater started.
void TestAggiornamentiProgramma::firmeRifiutate()
{
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    AmbienteAvvio ambiente;
    CartelleAggiornamento c(ambiente);
    MessaggiScriptati messaggi;
    Chiavi chiavi;
    if (caso != QStringLiteral("senza chiave"))
        chiavi.registra();
    c.scriviPacchetto(versioneSuccessiva());
    // This temporary pair is not registered, so the signature is well formed but does not fit the
    // public key in the settings.
    if (caso == QStringLiteral("altra chiave"))
        Chiavi().firma(c.pacchetto());
    else if (caso != QStringLiteral("senza firma"))
        chiavi.firma(c.pacchetto());
    // One byte of the filler changes from "M" to "X" after signing. The information block stays
    // intact, so the version is still newer and only the signature can stop the update. Opening
    // for reading and writing keeps the rest of the content, which WriteOnly would cut off.
    if (caso == QStringLiteral("cambiato")) {
        QFile f(c.pacchetto());
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(10);
        f.write("X");
    }
    // Replaces the valid signature with 13 characters of plain text, which are neither the 64 raw
    // bytes of a signature nor base64 of them.
    if (caso == QStringLiteral("firma guasta"))
        scrivi(c.pacchetto() + QStringLiteral(".sig"), "non una firma");
    c.scriviAggiornatore(c.update, QStringLiteral("aggiornamenti"));
    if (caso != QStringLiteral("aggiornatore"))
        chiavi.firma(c.update + QStringLiteral("TQSHELL.EXE"));
    // A signed file moved elsewhere and linked from its place.
    const auto collega = [&](const QString &file) {
        const QString altrove = ambiente.radice() + QFileInfo(file).fileName();
        QVERIFY(QFile::rename(file, altrove));
        QVERIFY(QFile::link(altrove, file));
    };
    const QString firma = c.pacchetto() + QStringLiteral(".sig");
    if (caso == QStringLiteral("firma fifo")) {
        // The valid signature is removed first because neither mkfifo nor link replaces an
        // existing name.
        QVERIFY(QFile::remove(firma));
        QCOMPARE(::mkfifo(QFile::encodeName(firma).constData(), 0600), 0);
    } else if (caso == QStringLiteral("firma zero")) {
        QVERIFY(QFile::remove(firma));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), firma));
    } else if (caso == QStringLiteral("pacchetto collegato")) {
        collega(c.pacchetto());
    } else if (caso == QStringLiteral("aggiornatore collegato")) {
        collega(c.update + QStringLiteral("TQSHELL.EXE"));
    }

    // For the pipe and /dev/zero rows, returning at all is part of the result: a plain read would
    // wait or run on without end.
    QVERIFY(!tqVersioni::VerificaAggiornamento(QStringLiteral("Velmorasti"), QString(), QStringLiteral("XP"), false));
    QCOMPARE(messaggi.conteggio(), 1);
    QCOMPARE(messaggi.ultima().titolo, QStringLiteral("Aggiornamento Programma"));
    QCOMPARE(messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QVERIFY2(
        messaggi.ultima().testo.startsWith(QStringLiteral("L'aggiornamento del programma non è stato installato.")),
        qPrintable(messaggi.ultima().testo));
    QVERIFY2(messaggi.ultima().testo.contains(motivo), qPrintable(messaggi.ultima().testo));
    // Nothing was started.
    QVERIFY(!QFileInfo::exists(c.segno));
}

// These are the cases where there is simply nothing to install: unlike a refused signature, they
// must end without a message.
void TestAggiornamentiProgramma::nessunAggiornamento_data()
{
    QTest::addColumn<QString>("versione"); // "-" no package
    QTest::addColumn<bool>("aggiornatore");

    QTest::newRow("stessa versione") << tqVersioni::VersioneProgramma() << true;
    QTest::newRow("nessun pacchetto") << "-" << true;
    QTest::newRow("pacchetto senza Versione") << "" << true;
    // The package is newer here, but there is no updater in either folder to run it.
    QTest::newRow("nessun aggiornatore") << versioneSuccessiva() << false;
}

void TestAggiornamentiProgramma::nessunAggiornamento()
{
    QFETCH(QString, versione);
    QFETCH(bool, aggiornatore);
    AmbienteAvvio ambiente;
    CartelleAggiornamento c(ambiente);
    MessaggiScriptati messaggi;
    Chiavi chiavi;
    chiavi.registra();
    // The "-" row leaves the update folder without a package; the empty version gives a package
    // whose block has no Versione line.
    if (versione == QStringLiteral("-")) {
    } else if (versione.isEmpty()) {
        scrivi(c.pacchetto(), "xxxx[Informazioni]\r\nNote=senza versione\r\n");
    } else {
        c.scriviPacchetto(versione);
    }
    // A package that exists is signed with the registered key, so a missing signature cannot be
    // what stops the update in these rows.
    if (QFileInfo::exists(c.pacchetto()))
        chiavi.firma(c.pacchetto());
    if (aggiornatore) {
        c.scriviAggiornatore(c.update, QStringLiteral("aggiornamenti"));
        chiavi.firma(c.update + QStringLiteral("TQSHELL.EXE"));
    }
    QVERIFY(!tqVersioni::VerificaAggiornamento(QStringLiteral("Velmorasti"), QString(), QStringLiteral("XP"), false));
    QCOMPARE(messaggi.conteggio(), 0);
    QVERIFY(!QFileInfo::exists(c.segno));
    // The settings for the updater are written all the same.
    QCOMPARE(impostazione(QStringLiteral("ArchiviPath")), c.dati);
}

// The parameter is found in any case and also inside a longer argument, as in "A/LOGB".
void TestAggiornamentiProgramma::modalitaLogDaiParametri_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<bool>("log");
    QTest::newRow("nessun parametro") << QStringList{"velmorasti"} << false;
    QTest::newRow("/log") << QStringList{"velmorasti", "/log"} << true;
    QTest::newRow("/Log dopo altri") << QStringList{"velmorasti", "-x", "/Log"} << true;
    QTest::newRow("dentro un parametro") << QStringList{"velmorasti", "A/LOGB"} << true;
    // The path contains "/log" within "/logistica", but the first argument is the program itself
    // and must be left out of the search.
    QTest::newRow("cartella del programma con /log") << QStringList{"/home/logistica/velmorasti"} << false;
}

void TestAggiornamentiProgramma::modalitaLogDaiParametri()
{
    QFETCH(QStringList, argomenti);
    QFETCH(bool, log);
    tqVersioni::ImpostaArgomentiProgramma(argomenti);
    QCOMPARE(tqVersioni::ModalitaLog(), log);
}

// Runs the check in log mode and compares its report line by line, then runs it again to see that
// the report is extended, not replaced.
void TestAggiornamentiProgramma::modalitaLog()
{
    AmbienteAvvio ambiente;
    CartelleAggiornamento c(ambiente);
    MessaggiScriptati messaggi;
    tqVersioni::ImpostaArgomentiProgramma({QStringLiteral("velmorasti"), QStringLiteral("/Log")});
    // An old value is planted so that the test can tell settings that are only reported from
    // settings that are written: it must survive the check and appear in the log.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("ProgrammaNome"), QStringLiteral("Prima"));
    // The package has the running version, so the comparison at the end of the log is False and no
    // updater is started. Neither file is signed, and still no message is expected.
    c.scriviPacchetto(tqVersioni::VersioneProgramma());
    c.scriviAggiornatore(c.programma, QStringLiteral("programma"));

    QVERIFY(!tqVersioni::VerificaAggiornamento(QStringLiteral("Velmorasti"), QString(), QStringLiteral("XP"), false));
    // The settings are only reported.
    QCOMPARE(impostazione(QStringLiteral("ProgrammaNome")), QStringLiteral("Prima"));
    QVERIFY(impostazione(QStringLiteral("ArchiviPath")).isEmpty());

    const QString temp = tqVersioni::CartellaTemp();
    const QString trattini = QString(26, QLatin1Char('-'));
    const QString chiave = tqVersioni::ChiaveVersione(QString());
    // The expected lines follow the order of the steps, with a dashed line between groups. Error
    // 53 belongs there because the temporary folder holds no earlier TQSHELL.EXE to delete, and
    // lines A and B show the same version key because the versions are equal.
    const QStringList attese{
        QStringLiteral("LOG Verifica nuovo aggiornamento Velmorasti"),
        trattini,
        QStringLiteral("Scrittura chiavi di registro: HKEY_CURRENT_USER\\Software\\Zivedirovud Varneto\\Velmorasti"),
        QStringLiteral("ProgrammaPath=") + c.programma,
        QStringLiteral("ProgrammaExe="),
        QStringLiteral("ProgrammaNome=Prima"),
        QStringLiteral("ProgrammaDescrizione="),
        QStringLiteral("ProgrammaVersione="),
        QStringLiteral("ArchiviPath=") + c.dati,
        trattini,
        QStringLiteral("Eliminazione (se possibile) di ") + temp + QStringLiteral("TQSHELL.EXE"),
        QStringLiteral("Errore 53 File non trovato"),
        QStringLiteral("Copia file ") + c.programma + QStringLiteral("TQSHELL.EXE in ") + temp +
            QStringLiteral("TQSHELL.EXE"),
        QStringLiteral("Verifica esistenza ") + c.programma + QStringLiteral("TQSHELL.EXE"),
        QString(),
        trattini,
        QStringLiteral("Verifica esistenza aggiornamento ") + c.pacchetto(),
        QStringLiteral("Lettura file ") + c.pacchetto(),
        QStringLiteral("[Informazioni]"),
        QStringLiteral("Versione=") + tqVersioni::VersioneProgramma(),
        QStringLiteral("Note=prova"),
        QString(),
        trattini,
        QStringLiteral("Creazione file ") + temp + QStringLiteral("UPDATE.INF"),
        trattini,
        QStringLiteral("A) Versione ") + temp + QStringLiteral("UPDATE.INF: ") + chiave,
        QStringLiteral("B) Versione programma in esecuzione: ") + chiave,
        QStringLiteral("Risultato confronto versione A > B: False"),
    };
    const QString file = tqVersioni::FileLogAggiornamento(QStringLiteral("Velmorasti"));
    // The log is expected under the user's data folder, not in the update folder shared with other
    // PCs.
    QVERIFY(file.startsWith(ambiente.radice() + QStringLiteral("dati-utente/")));
    const QByteArray log = leggi(file);
    // The file ends with a line end, so splitting it leaves one empty string after the last line.
    QCOMPARE(QString::fromLatin1(log).split(QStringLiteral("\r\n")), attese + QStringList{QString()});

    // A second check of the run adds to the same file.
    QVERIFY(!tqVersioni::VerificaAggiornamento(QStringLiteral("Velmorasti"), QString(), QStringLiteral("XP"), false));
    QCOMPARE(QString::fromLatin1(leggi(file)).count(QStringLiteral("LOG Verifica nuovo aggiornamento")), 2);
    // The earlier bytes must still be the start of the file, which shows that the second report
    // was appended.
    QVERIFY(leggi(file).startsWith(log));
    QCOMPARE(messaggi.conteggio(), 0);
}

void TestAggiornamentiProgramma::anticipaVerifica()
{
    AmbienteAvvio ambiente;
    CartelleAggiornamento c(ambiente);
    // The clock is fixed on 1 March of a leap year, so the day before is 29 February and the date
    // arithmetic has to cross a month.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 1), QTime(9, 0)); });
    // This writes the four basic settings first; the call after it adds UltimaVerifica as the last
    // key of the section, set to yesterday.
    tqVersioni::ImpostaConfigurazioneAggiornamento();
    tqVersioni::AnticipaVerificaAggiornamento();
    QCOMPARE(leggi(c.update + QStringLiteral("UPDATE.INI")),
             QByteArray("[Configurazione]\r\nFrequenzaVerifica=1\r\nRichiediConferma=False\r\nServer=0\r\n"
                        "TipoAggiornamento=0\r\nUltimaVerifica=29/02/2024\r\n"));
}

// The rows stand on both sides of each limit: a print library is obsolete before 2 October 2014
// and a class library before 19 September 2014, while the day itself is still good.
void TestAggiornamentiProgramma::librerie_data()
{
    QTest::addColumn<QString>("libreria");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("obsoleta");

    QTest::newRow("stampa del 2 ottobre 2014") << "TQPrn3.dll" << QDate(2014, 10, 2) << false;
    QTest::newRow("stampa del 1 ottobre 2014") << "TQPrn3.dll" << QDate(2014, 10, 1) << true;
    // An empty name means that no file is written, and a missing library is not reported as
    // obsolete.
    QTest::newRow("stampa assente") << "" << QDate() << false;
    QTest::newRow("classi del 19 settembre 2014") << "TQClass.dll" << QDate(2014, 9, 19) << false;
    QTest::newRow("classi del 18 settembre 2014") << "TQClass.dll" << QDate(2014, 9, 18) << true;
}

void TestAggiornamentiProgramma::librerie()
{
    QFETCH(QString, libreria);
    QFETCH(QDate, data);
    QFETCH(bool, obsoleta);
    AmbienteAvvio ambiente;
    const QString comuni = ambiente.radice() + QStringLiteral("comuni/");
    // The library folder is found through this machine-wide setting, so pointing it at the test's
    // folder keeps the real system out of the result.
    Impostazioni::ScriviTesto(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"),
                              QStringLiteral("CommonFilesDir"), comuni, Impostazioni::Radice::Macchina);
    if (!libreria.isEmpty()) {
        const QString file = comuni + QStringLiteral("TQ/") + libreria;
        scrivi(file, "dll");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The time is set to 23:59, the last minute of the day, so a file from the day before the
        // limit must count as obsolete however late it was written. setFileTime needs the file to
        // be open.
        QVERIFY(f.setFileTime(QDateTime(data, QTime(23, 59)), QFileDevice::FileModificationTime));
    }
    MessaggiScriptati messaggi;
    if (libreria == QStringLiteral("TQClass.dll")) {
        tqVersioni::VerificaLibreriaClassi();
    } else {
        // The same library is checked for both of its uses, PDF export with true and e-mail with
        // false, so an obsolete one gives two messages in that order.
        QCOMPARE(tqVersioni::VerificaLibreriaStampa(true), obsoleta);
        QCOMPARE(tqVersioni::VerificaLibreriaStampa(false), obsoleta);
    }
    // A library that is recent enough or absent must give no message, and the checks on the texts
    // below would have nothing to read.
    if (!obsoleta) {
        QCOMPARE(messaggi.conteggio(), 0);
        return;
    }
    for (const auto &m : messaggi.richieste())
        QCOMPARE(m.stile, int(tqSistema::vbInformation));
    if (libreria == QStringLiteral("TQClass.dll")) {
        QCOMPARE(messaggi.conteggio(), 1);
        QVERIFY(messaggi.ultima().testo.startsWith(QStringLiteral("È stata rilevata una versione obsoleta")));
        QVERIFY(
            messaggi.ultima().testo.endsWith(QStringLiteral("\r\nLo staff tecnico è a disposizione per ogni motivo")));
    } else {
        QCOMPARE(messaggi.conteggio(), 2);
        QVERIFY(messaggi.testi().at(0).startsWith(
            QStringLiteral("La funzione di esportazione in PDF richiede che questo programma venga reinstallato")));
        QVERIFY(
            messaggi.testi().at(1).startsWith(QStringLiteral("La funzione di invio di posta elettronica richiede")));
        QCOMPARE(messaggi.testi().at(1).split(QStringLiteral("\r\n")).size(), 8);
    }
}

// Only the OK button agrees to the update; the other three ways of leaving the window all count as
// a refusal.
void TestAggiornamentiProgramma::avvertenzaAggiornamento_data()
{
    QTest::addColumn<QString>("chiusura");
    QTest::addColumn<bool>("verifica");

    QTest::newRow("Aggiorna Programma") << "cmdOK" << true;
    QTest::newRow("Chiudi") << "cmdAnnulla" << false;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("casella di chiusura") << "close" << false;
}

void TestAggiornamentiProgramma::avvertenzaAggiornamento()
{
    QFETCH(QString, chiusura);
    QFETCH(bool, verifica);
    AmbienteAvvio ambiente;
    // The registry is emptied before the shell's windows are registered, and the services are
    // restored before two of them are replaced below, so nothing from an earlier test remains.
    RegistroFinestre::Azzera();
    MainModulo::RegistraFinestreShell();
    MainModulo::RipristinaServizi();
    // The command is run through the rights check, so the rights are granted first.
    tqGestioneAccessoMenu::ImpostaDirittiUtente(QByteArray(255, char(0xF8)));
    QStringList chiamate;
    // Both replacements write to a local list by reference, which is why the services are restored
    // before the test ends.
    MainModulo::Servizi().AnticipaVerificaAggiornamento = [&] { chiamate << QStringLiteral("Anticipa"); };
    MainModulo::Servizi().VerificaAggiornamento = [&](const QString &p, const QString &d, const QString &s, bool b) {
        chiamate
            << QStringLiteral("Verifica(%1,%2,%3,%4)").arg(p, d, s, b ? QStringLiteral("beta") : QStringLiteral("-"));
        return false;
    };
    QStringList etichette;
    RispostaModali modali;
    // The handler is registered before the command runs, because the command does not return until
    // the window is closed. It reads the ten labels first, while the window still exists.
    modali.quando(QStringLiteral("frmAvvertenzaAggiornamento"), [&](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Informazione sull' Aggiornamento Automatico del Programma"));
        for (int i = 0; i < 10; ++i)
            etichette << w->findChild<QLabel *>(QStringLiteral("etcLabel%1").arg(i))->text();
        if (chiusura == QStringLiteral("Esc"))
            QTest::keyClick(w, Qt::Key_Escape);
        else if (chiusura == QStringLiteral("close"))
            w->close();
        else
            QTest::mouseClick(w->findChild<QPushButton *>(chiusura), Qt::LeftButton);
    });
    // By the time this returns, the window has been opened, answered by the handler and closed.
    MainModulo::EseguiComando(QStringLiteral("Aggiornamento"));
    QCOMPARE(modali.viste, QStringList{QStringLiteral("frmAvvertenzaAggiornamento")});
    QCOMPARE(etichette, frmAvvertenzaAggiornamento::Testi());
    QCOMPARE(etichette.at(4), QStringLiteral("Firewall e Antivirus"));
    // The answer has to remain readable after the window is gone, since the command decides on it
    // whether to start the check.
    QCOMPARE(MainModulo::ConfermaAggiornamento(), verifica);
    const QStringList attese =
        verifica ? QStringList{QStringLiteral("Anticipa"), QStringLiteral("Verifica(Velmorasti,,XP,-)")}
                 : QStringList();
    // The list fixes the order as well: the date of the last check is moved back first and the
    // check runs second, with an empty second argument and no beta. After a refusal neither may be
    // called.
    QCOMPARE(chiamate, attese);
    MainModulo::RipristinaServizi();
    tqGestioneAccessoMenu::ImpostaDirittiUtente({});
}

// Deletion on closing must touch only the service-data page. The first half uses another page name
// and expects both files to survive; the second uses the right name and expects only that page to
// go.
void TestAggiornamentiProgramma::paginaDatiServizio()
{
    AmbienteAvvio ambiente;
    const QString fe = ambiente.radice() + QStringLiteral("ARCHIVI.TQ/FE/");
    tg::Percorso(tg::PercorsoFE, fe);
    tg::Percorso(tg::PercorsoProgramma, ambiente.programma());
    const QString pagina = fe + QStringLiteral("DatiServizioVelmorasti.HTM");
    scrivi(pagina, "<html><body><p>Deleghe aggiornate</p></body></html>");
    const QString note = ambiente.programma() + QStringLiteral("VelmorastiLASTUPGRADE.HTM");
    scrivi(note, "<html><body>note</body></html>");

    // Another page: nothing shown, nothing deleted.
    {
        // The inner scope destroys this window before the second one is created.
        frmUpgrade f;
        // The name goes in through the property here and through ImpostaNomeFile in the second
        // half, so both ways are used.
        f.setProperty("cNomeFile", fe + QStringLiteral("Altro.HTM"));
        f.show();
        QVERIFY(f.PaginaMostrata().isEmpty());
        QCOMPARE(f.windowTitle(), QStringLiteral("Novità Aggiornamento"));
        // The box is ticked on purpose: even then, closing the window must not delete anything
        // when the page is a different one.
        f.findChild<QCheckBox *>(QStringLiteral("chkVisualizza"))->setChecked(true);
        QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("cmdChiudi")), Qt::LeftButton);
    }
    QVERIFY(QFileInfo::exists(pagina));
    QVERIFY(QFileInfo::exists(note));

    // The service-data page: its caption, shown, deleted when ticked.
    frmUpgrade f;
    // The page is named before the window is shown, and the caption and content are read only
    // afterwards.
    f.ImpostaNomeFile(pagina);
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Aggiornamento Deleghe"));
    QCOMPARE(f.PaginaMostrata(), pagina);
    QVERIFY(f.findChild<QTextBrowser *>(QStringLiteral("html"))
                ->toPlainText()
                .contains(QStringLiteral("Deleghe aggiornate")));
    f.findChild<QCheckBox *>(QStringLiteral("chkVisualizza"))->setChecked(true);
    QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("cmdChiudi")), Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(pagina));
    // The release notes in the program folder must outlast the deletion of the service-data page.
    QVERIFY(QFileInfo::exists(note));
}

void TestAggiornamentiProgramma::paginaDatiServizioNonOrdinaria()
{
    AmbienteAvvio ambiente;
    const QString fe = ambiente.radice() + QStringLiteral("ARCHIVI.TQ/FE/");
    QVERIFY(QDir().mkpath(fe));
    tg::Percorso(tg::PercorsoFE, fe);
    // A pipe in place of the page, in the shared folder: the window shows why, at once.
    const QString pagina = fe + QStringLiteral("DatiServizioVelmorasti.HTM");
    // Nobody writes to this pipe, so a window that simply opened the page for reading would hang
    // the test here.
    QCOMPARE(::mkfifo(QFile::encodeName(pagina).constData(), 0600), 0);
    frmUpgrade f;
    f.ImpostaNomeFile(pagina);
    f.show();
    // The explanation appears in the same browser that would hold the page, so the user sees a
    // reason and not an empty window.
    const QString testo = f.findChild<QTextBrowser *>(QStringLiteral("html"))->toPlainText();
    QVERIFY2(testo.contains(QStringLiteral("La pagina non può essere mostrata")), qPrintable(testo));
    QVERIFY2(testo.contains(QStringLiteral("non è un file ordinario")), qPrintable(testo));
}

PROVA_MAIN(TestAggiornamentiProgramma)
} // namespace tst_aggiornamenti_programma

#include "tst_aggiornamenti_programma.moc"
