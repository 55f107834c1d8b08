/*
 * Exercises the tqSistema helpers together with the Impostazioni settings that some of them read:
 * paths, scrambled text, rounding, file lookup, starting and ending programs, reporting errors,
 * counting files and fitting columns. init() gives each test and each data row its own temporary
 * folder and redirects the settings into it, so that no file or key is carried over. Where a
 * helper would show a message, a MessaggiScriptati object created beforehand records it for the
 * checks. The process tests start real programs and need /bin/sh and /bin/sleep.
 */
#include "common/Currency.h"
#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/tqSistema.h"
#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cerrno>
#include <system_error>

namespace tst_sistema {

class TestSistema : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void aggiungiBarraFinale_data();
    void aggiungiBarraFinale();
    void cartellaFileComuni();
    void impostazioni();

    void codificaTesto_data();
    void codificaTesto();
    void codificaConChiaviDelleImpostazioni();

    void arrotonda_data();
    void arrotonda();
    void arrotondaErrori();

    void esisteFile_data();
    void esisteFile();

    void avviaProcessoAttendeConEventi();
    void avviaProcessoArgomentiSenzaShell();
    void avviaProcessoFallito();
    void senzaEccezioni_data();
    void senzaEccezioni();
    void processiPerNome();

    void contaFileCartella();
    void adattaColonneElenco();

private:
    // Held by pointer so that init() can replace it; replacing it deletes the previous folder with
    // its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString percorso(const QString &nome) const { return m_dir->filePath(nome); }
};

void TestSistema::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The redirection needs the new folder's path, and it must be in place before a test reads or
    // writes a setting.
    Impostazioni::ReindirizzaInCartella(m_dir->filePath(QStringLiteral("impostazioni")));
}

void TestSistema::aggiungiBarraFinale_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QString>("atteso");
    // An empty path becomes "/" and does not stay empty. Callers that treat empty as "not set"
    // have to test for it first.
    QTest::newRow("vuoto diventa barra") << ""
                                         << "/";
    QTest::newRow("senza barra") << "/dati/ARCHIVI.TQ"
                                 << "/dati/ARCHIVI.TQ/";
    // The spaces go before the slash is added, so the result is "/dati/DIT/" and not "/dati/DIT
    // /".
    QTest::newRow("due spazi finali tolti") << "/dati/DIT  "
                                            << "/dati/DIT/";
    QTest::newRow("barra finale invariato") << "/dati/DIT/"
                                            << "/dati/DIT/";
    // A backslash counts as a final separator too; no slash is added after it.
    QTest::newRow("barra rovescia invariato") << "C:\\Programmi\\"
                                              << "C:\\Programmi\\";
}

void TestSistema::aggiungiBarraFinale()
{
    QFETCH(QString, percorso);
    QFETCH(QString, atteso);
    // The path is changed in place, so the fetched copy holds the result.
    tqSistema::AggiungiBarraFinale(percorso);
    QCOMPARE(percorso, atteso);
}

void TestSistema::cartellaFileComuni()
{
    using Impostazioni::Radice;
    const QString chiave = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    // With neither setting present the answer is empty, not the "/" that AggiungiBarraFinale makes
    // of an empty path.
    QCOMPARE(tqSistema::CartellaFileComuni(), QString());

    // ProgramFilesDir is the fallback, used here because CommonFilesDir has not been written yet.
    Impostazioni::ScriviTesto(chiave, QStringLiteral("ProgramFilesDir"), QStringLiteral("/opt"), Radice::Macchina);
    QCOMPARE(tqSistema::CartellaFileComuni(), QStringLiteral("/opt/"));

    // Once present, CommonFilesDir wins, although ProgramFilesDir is still set.
    Impostazioni::ScriviTesto(chiave, QStringLiteral("CommonFilesDir"), QStringLiteral("/usr/share/comuni"),
                              Radice::Macchina);
    QCOMPARE(tqSistema::CartellaFileComuni(), QStringLiteral("/usr/share/comuni/"));
    // The user's settings are not the machine's.
    QCOMPARE(Impostazioni::LeggiTesto(chiave, QStringLiteral("CommonFilesDir")), QString());
}

void TestSistema::impostazioni()
{
    const QString programma = Impostazioni::ChiaveProgramma;
    const QString utente = programma + QStringLiteral("\\00001");

    // Missing values read empty.
    QCOMPARE(Impostazioni::LeggiTesto(programma, QStringLiteral("ArchiviPath")), QString());
    // The last argument is the number returned when the value is missing.
    QCOMPARE(Impostazioni::LeggiNumero(programma, QStringLiteral("Conteggio"), 7), qint64(7));
    QVERIFY(!Impostazioni::Leggi(programma, QStringLiteral("ArchiviPath")).isValid());
    QVERIFY(!Impostazioni::Esiste(programma, QStringLiteral("ArchiviPath")));

    Impostazioni::ScriviTesto(programma, QStringLiteral("ArchiviPath"), QStringLiteral("/dati/ARCHIVI.TQ/Velmorasti/"));
    Impostazioni::ScriviNumero(programma, QStringLiteral("Conteggio"), 42);
    // Written one level below the program's key, to show further on that values do not leak
    // between a key and its sub-key.
    Impostazioni::ScriviTesto(utente, QStringLiteral("UltimoAccesso"), QStringLiteral("Mario - 05/03/2026 09:00"));

    QCOMPARE(Impostazioni::LeggiTesto(programma, QStringLiteral("ArchiviPath")),
             QStringLiteral("/dati/ARCHIVI.TQ/Velmorasti/"));
    QCOMPARE(Impostazioni::LeggiNumero(programma, QStringLiteral("Conteggio")), qint64(42));
    // Registry keys ignore case; "/" separates levels as "\" does.
    QCOMPARE(Impostazioni::LeggiTesto(QStringLiteral("software/zivedirovud varneto/VELMORASTI/00001"),
                                      QStringLiteral("UltimoAccesso")),
             QStringLiteral("Mario - 05/03/2026 09:00"));
    // A sub-key is not its parent.
    QCOMPARE(Impostazioni::LeggiTesto(programma, QStringLiteral("UltimoAccesso")), QString());
    QCOMPARE(Impostazioni::LeggiTesto(utente, QStringLiteral("ArchiviPath")), QString());

    // Everything lies in the redirected folder.
    QVERIFY(Impostazioni::FileImpostazioni().startsWith(m_dir->path()));
    // The writes above must already have created the file, with no explicit save.
    QVERIFY(QFile::exists(Impostazioni::FileImpostazioni()));

    Impostazioni::Elimina(programma, QStringLiteral("ArchiviPath"));
    QVERIFY(!Impostazioni::Esiste(programma, QStringLiteral("ArchiviPath")));
    // Removing a value that does not exist raises no error and leaves the others alone.
    Impostazioni::Elimina(programma, QStringLiteral("NonEsiste"));
    QCOMPARE(Impostazioni::LeggiNumero(programma, QStringLiteral("Conteggio")), qint64(42));
}

void TestSistema::codificaTesto_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("chiaveTesto");
    QTest::addColumn<QString>("chiaveCifre");
    QTest::addColumn<QString>("codificato"); // empty: only the round trip is checked

    // 'A' (65) - ('n' (110) - 100) = 55, + 4 = 59 (';').
    QTest::newRow("un carattere") << "A"
                                  << "n"
                                  << "4"
                                  << ";";
    // The keys restart from their first character: "AA" with "nz" / "12".
    // 65-10+1 = 56 ('8'), 65-22+2 = 45 ('-').
    QTest::newRow("chiavi ripetute") << "AA"
                                     << "nz"
                                     << "12"
                                     << "8-";
    // Code 5 - 22 falls below 0 and is left out; 'A' goes on with the next key character.
    QTest::newRow("fuori intervallo omesso") << QStringLiteral("\x05") + "A"
                                             << "zn"
                                             << "00"
                                             << "7";
    // The one row whose empty codificato is a real expectation: empty text must give an empty
    // result.
    QTest::newRow("testo vuoto") << ""
                                 << "novstruz"
                                 << "4719253"
                                 << "";
    // With these keys a code drops by 1 to 21: the letters take away 10 ('n') to 22 ('z') and the
    // digits give back 1 to 9. Codes from 32 to 255 therefore stay within one byte, none is left
    // out, and the text can be read back.
    QTest::newRow("password") << "Segreta.2026!"
                              << "novstruz"
                              << "4719253"
                              << "";
    // "ÿ" is code 255, the top of the one-byte range.
    QTest::newRow("accentate") << "Città più ÿ"
                               << "novstruz"
                               << "4719253"
                               << "";
    // The digits of "x1x" count as 0, 1 and 0, and 'n' takes away 10: 97-10+0 = 87 ('W'), 98-10+1
    // = 89 ('Y'), 99-10+0 = 89 ('Y').
    QTest::newRow("cifra non numerica conta zero") << "abc"
                                                   << "nnn"
                                                   << "x1x"
                                                   << "WYY";
    // Codes of the Windows code page: "€" is 128; 128 - ('d' (100) - 100) + 1 = 129, the unused byte 0x81.
    QTest::newRow("euro") << QString::fromUtf8("€") << "d"
                          << "1" << QString(QChar(0x81));
    // 'Z' (90) - (',' (44) - 100) = 146, the Windows character "’" (0x92).
    QTest::newRow("risultato nella tabella Windows") << "Z"
                                                     << ","
                                                     << "0" << QString::fromUtf8("’");
    // In the Windows code page the curly quotes are 147 and 148 and the euro sign is 128. The
    // round trip works only if these codes are used, since the Unicode values of the three
    // characters do not fit in a byte.
    QTest::newRow("parola d'ordine con euro e virgolette") << QString::fromUtf8("Prezzo 10€ “netto”") << "novstruz"
                                                           << "4719253"
                                                           << "";
}

void TestSistema::codificaTesto()
{
    QFETCH(QString, testo);
    QFETCH(QString, chiaveTesto);
    QFETCH(QString, chiaveCifre);
    QFETCH(QString, codificato);

    const QString c = tqSistema::CodificaTesto(1, testo, chiaveTesto, chiaveCifre);
    // An empty codificato means "not checked", except for empty text, where the result must be
    // empty as well.
    if (!codificato.isEmpty() || testo.isEmpty())
        QCOMPARE(c, codificato);
    // The character with code 5 is dropped while encoding, so that row cannot give back its text.
    if (!testo.contains(QChar(5))) {
        QCOMPARE(tqSistema::DecodificaTesto(c, chiaveTesto, chiaveCifre), testo);
        if (!testo.isEmpty())
            QVERIFY(c != testo);
    }
}

void TestSistema::codificaConChiaviDelleImpostazioni()
{
    const QString programma = Impostazioni::ChiaveProgramma;
    QCOMPARE(tqSistema::ChiaveTestoCodifica().size(), 8);
    QCOMPARE(tqSistema::ChiaveCifreCodifica().size(), 7);
    // Without explicit keys both functions take the current ones; the next comparison checks that
    // passing those same keys by hand gives the same result.
    const QString predefinito = tqSistema::CodificaTesto(1, QStringLiteral("utente:Segreta.2026"));
    QCOMPARE(predefinito, tqSistema::CodificaTesto(1, QStringLiteral("utente:Segreta.2026"),
                                                   tqSistema::ChiaveTestoCodifica(), tqSistema::ChiaveCifreCodifica()));

    // A scrambled value kept in the settings reads back through them.
    Impostazioni::ScriviTesto(programma, QStringLiteral("Riservato"), predefinito);
    QCOMPARE(tqSistema::DecodificaTesto(Impostazioni::LeggiTesto(programma, QStringLiteral("Riservato"))),
             QStringLiteral("utente:Segreta.2026"));

    // Keys set in the settings replace the built-in ones.
    Impostazioni::ScriviTesto(programma, QStringLiteral("ChiaveCodificaTesto"), QStringLiteral("qrstuvwx"));
    // From here on both keys differ from the built-in ones. Text must be decoded with the pair
    // that encoded it, so a value such as Riservato, written under the old pair, is not read again
    // below.
    Impostazioni::ScriviTesto(programma, QStringLiteral("ChiaveCodificaCifre"), QStringLiteral("9876543"));
    // The built-in key was already read earlier in this test, so getting the new one shows that
    // the setting is looked up again and not kept from the first call.
    QCOMPARE(tqSistema::ChiaveTestoCodifica(), QStringLiteral("qrstuvwx"));
    const QString altro = tqSistema::CodificaTesto(1, QStringLiteral("utente:Segreta.2026"));
    QVERIFY(altro != predefinito);
    QCOMPARE(tqSistema::DecodificaTesto(altro), QStringLiteral("utente:Segreta.2026"));
}

void TestSistema::arrotonda_data()
{
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<int>("decimali");
    QTest::addColumn<qint64>("atteso"); // ten-thousandths

    // Halves go away from zero: 0.125 scaled by 100 is 12.5 and becomes 13, that is 0.13 or 1300
    // ten-thousandths. Rounding halves to even would give 0.12.
    QTest::newRow("0,125 double") << QVariant(0.125) << 2 << qint64(1300);
    QTest::newRow("-0,125 double") << QVariant(-0.125) << 2 << qint64(-1300);
    // 2.345 has no exact binary form, so the scaled value may lie slightly off 234.5. It must
    // still round up to 235, which is 2.35.
    QTest::newRow("2,345 double") << QVariant(2.345) << 2 << qint64(23500);
    QTest::newRow("-2,345 double") << QVariant(-2.345) << 2 << qint64(-23500);
    QTest::newRow("2,344 double") << QVariant(2.344) << 2 << qint64(23400);
    QTest::newRow("2,345 Currency") << Currency::daGrezzo(23450).comeVariant() << 2 << qint64(23500);
    // Scaled, this is -0.5, which goes to -1: -0.01, or -100 ten-thousandths. The next row scales
    // to 0.49 and falls to 0.
    QTest::newRow("-0,0050 Currency") << Currency::daGrezzo(-50).comeVariant() << 2 << qint64(-100);
    QTest::newRow("0,0049 Currency") << Currency::daGrezzo(49).comeVariant() << 2 << qint64(0);
    QTest::newRow("nullo") << QVariant() << 2 << qint64(0);
    // A null that carries a type must count as zero just like the untyped one above.
    QTest::newRow("nullo di tipo double") << QVariant(QMetaType::fromType<double>()) << 2 << qint64(0);
    QTest::newRow("intero") << QVariant(7) << 2 << qint64(70000);
    // Text is read the Italian way, with a dot for thousands and a comma for decimals: 1234.565
    // becomes 1234.57.
    QTest::newRow("testo italiano") << QVariant(QStringLiteral("1.234,565")) << 2 << qint64(12345700);
    QTest::newRow("zero decimali metà") << QVariant(2.5) << 0 << qint64(30000);
    QTest::newRow("zero decimali metà negativa") << QVariant(-2.5) << 0 << qint64(-30000);
    // Four decimals is the finest step a Currency can hold: 12345.5 ten-thousandths become 12346.
    QTest::newRow("quattro decimali") << QVariant(1.23455) << 4 << qint64(12346);
    // The four-decimal step: a scaled value within 0.00005 below a half rounds up.
    QTest::newRow("entro 0,00005 sotto la metà") << QVariant(0.1249996) << 2 << qint64(1300);
    // Scaled, this is 12.494, still below the half at four decimals, so it goes to 12. The row
    // before scales to 12.49996, becomes 12.5000 at four decimals and goes to 13.
    QTest::newRow("oltre 0,00005 sotto la metà") << QVariant(0.12494) << 2 << qint64(1200);
    // The half must survive in a large double: 12345678900.5 goes to 12345678901, that is
    // 123456789.01.
    QTest::newRow("importo grande") << QVariant(123456789.005) << 2 << qint64(1234567890100);
}

void TestSistema::arrotonda()
{
    QFETCH(QVariant, valore);
    QFETCH(int, decimali);
    QFETCH(qint64, atteso);
    // Comparing the raw integers keeps floating-point tolerance out of the check.
    QCOMPARE(tqSistema::Arrotonda(valore, decimali).grezzo(), atteso);
}

void TestSistema::arrotondaErrori()
{
    // Five decimals are more than the four a Currency holds, so the call must be refused and not
    // silently cut to four.
    try {
        (void)tqSistema::Arrotonda(QVariant(1.5), 5);
        QFAIL("decimali oltre quattro accettati");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), CodiciErrore::ArgomentoNonValido);
    }
    // Text that is not a number raises a different error from a wrong number of decimals; a null
    // value, by contrast, rounds to zero.
    try {
        (void)tqSistema::Arrotonda(QVariant(QStringLiteral("dodici")), 2);
        QFAIL("testo non numerico accettato");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), CodiciErrore::TipoNonCorrispondente);
    }
}

void TestSistema::esisteFile_data()
{
    QTest::addColumn<QString>("relativo");
    QTest::addColumn<bool>("atteso");
    QTest::newRow("file") << "DIT/00001/Velmorasti.db" << true;
    QTest::newRow("file di blocco") << "DIT/00001/Velmorasti.db.Flag" << true;
    QTest::newRow("cartella senza barra") << "DIT/00001" << true;
    // A final separator makes the answer false even though the folder exists; the same folder
    // without it is found.
    QTest::newRow("cartella con barra") << "DIT/00001/" << false;
    QTest::newRow("cartella con barra rovescia") << "DIT/00001\\" << false;
    QTest::newRow("mancante") << "DIT/00002" << false;
    QTest::newRow("jolly trovato") << "DIT/00001/*.db" << true;
    QTest::newRow("jolly punto interrogativo") << "DIT/00001/Velmorast?.db" << true;
    QTest::newRow("jolly non trovato") << "DIT/00001/*.mdb" << false;
    // Patterns respect case: "*.DB" does not find Velmorasti.db.
    QTest::newRow("jolly maiuscole diverse") << "DIT/00001/*.DB" << false;
    // "*.*" matches names without a dot as well; the only file in that folder is LEGGIMI.
    QTest::newRow("asterisco punto asterisco senza punto") << "DIT/senzapunto/*.*" << true;
    // The folder exists but holds nothing, and its "." and ".." entries must not count as matches.
    QTest::newRow("cartella vuota") << "DIT/vuota/*" << false;
    // A wildcard works only in the last part of the path. Here "*" stands for a folder, so nothing
    // is found although DIT/00001/Velmorasti.db exists.
    QTest::newRow("jolly nella cartella") << "DIT/*/Velmorasti.db" << false;
}

void TestSistema::esisteFile()
{
    QFETCH(QString, relativo);
    QFETCH(bool, atteso);
    QDir radice(m_dir->path());
    QVERIFY(radice.mkpath(QStringLiteral("DIT/00001")));
    QVERIFY(radice.mkpath(QStringLiteral("DIT/vuota")));
    QVERIFY(radice.mkpath(QStringLiteral("DIT/senzapunto")));
    // Empty files are enough, since only their existence matters. The tree is built again for each
    // data row because init() has just supplied a new folder.
    for (const char *f : {"DIT/00001/Velmorasti.db", "DIT/00001/Velmorasti.db.Flag", "DIT/senzapunto/LEGGIMI"}) {
        QFile file(percorso(QString::fromLatin1(f)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(tqSistema::EsisteFile(percorso(relativo)), atteso);
}

void TestSistema::avviaProcessoAttendeConEventi()
{
    // The program ends only once the event loop has run (the timer writes the file it waits for).
    const QString segnale = percorso(QStringLiteral("via"));
    const QString fatto = percorso(QStringLiteral("fatto"));
    // A zero timer fires only when events are processed. If AvviaProcesso blocked without running
    // them, the file would never appear, the shell would keep waiting for it and the test would
    // hang.
    QTimer::singleShot(0, this, [segnale] {
        QFile f(segnale);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    });
    MessaggiScriptati messaggi;
    // The argument after the script becomes $0, so "sh" fills that place and the two paths arrive
    // as $1 and $2.
    tqSistema::AvviaProcesso(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"),
                              QStringLiteral("while [ ! -e \"$1\" ]; do sleep 0.01; done; echo fine > \"$2\""),
                              QStringLiteral("sh"), segnale, fatto});
    // Returned only after the program had ended.
    QFile f(fatto);
    // The shell writes this file as its last step, so finding the complete text here proves that
    // the call waited for the end.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("fine\n"));
    QCOMPARE(messaggi.conteggio(), 0);
}

void TestSistema::avviaProcessoArgomentiSenzaShell()
{
    // An argument reaches the program exactly as given: no shell reads it.
    const QString uscita = percorso(QStringLiteral("uscita.txt"));
    // Holds spaces, quotes, a semicolon and two command substitutions. A shell reading it as code
    // would split it or run parts of it; the script below only expands it inside quotes, which
    // leaves it whole.
    const QString argomento = QStringLiteral("a b; touch iniettato $(id) `id` \"c\"");
    tqSistema::AvviaProcesso(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$2\""), QStringLiteral("sh"), argomento, uscita});
    QFile f(uscita);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), argomento);
    // The name is relative, so this looks in the working folder, where a touch run by the child
    // would have left the file.
    QVERIFY(!QFile::exists(QStringLiteral("iniettato")));
}

void TestSistema::avviaProcessoFallito()
{
    MessaggiScriptati messaggi;
    // The folder is missing, so the start must fail. The space in the path shows that the message
    // puts the program in quotes, while its argument follows outside them.
    const QString programma = percorso(QStringLiteral("non esiste/programma"));
    // The failure is told through a message and not thrown: the test goes on to the next line.
    tqSistema::AvviaProcesso(programma, {QStringLiteral("/x")});
    QCOMPARE(messaggi.conteggio(), 1);
    QCOMPARE(messaggi.ultima().stile, 48);
    QCOMPARE(messaggi.ultima().titolo, QStringLiteral("Error"));
    // The program's words, then the cause in Italian.
    QCOMPARE(messaggi.ultima().testo,
             QStringLiteral("Error starting task \"") + programma + "\" /x\nprogramma non trovato");
}

// Whatever escapes a guarded call is told in Italian: an Errore by its own
// description, a library's exception by its cause, never its English text.
void TestSistema::senzaEccezioni_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("errore del programma") << "Errore"
                                          << "Archivio non disponibile.";
    // The text comes from the error code, ENOSPC; the "write failed" given to the exception must
    // not appear.
    QTest::newRow("errore del sistema") << "system_error"
                                        << "disco pieno: liberare spazio e riprovare";
    // A plain runtime_error carries no code to explain, so a general sentence replaces its text.
    QTest::newRow("eccezione di una libreria") << "runtime_error"
                                               << "errore imprevisto del programma";
}

void TestSistema::senzaEccezioni()
{
    QFETCH(QString, tipo);
    QFETCH(QString, atteso);
    MessaggiScriptati messaggi;
    // The function passed in throws for each data row, so getting past this call already shows
    // that the exception was stopped inside it.
    tqSistema::SenzaEccezioni([&] {
        if (tipo == QLatin1String("Errore"))
            throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Archivio non disponibile."));
        // std::system_error derives from std::runtime_error, so it has to be told apart before the
        // general case, or its cause would be lost.
        if (tipo == QLatin1String("system_error"))
            throw std::system_error(ENOSPC, std::generic_category(), "write failed");
        throw std::runtime_error("No such file or directory");
    });
    // Compares the whole list, so a second message would fail the test too.
    QCOMPARE(messaggi.testi(), QStringList{atteso});
    QCOMPARE(messaggi.ultima().stile, int(tqSistema::vbCritical));
}

void TestSistema::processiPerNome()
{
    // A copy of sleep under a name no other process has.
    const QString nome = QStringLiteral("velmorasti-prova-%1").arg(QCoreApplication::applicationPid());
    const QString programma = percorso(nome);
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), programma));
    // The owner needs the execute permission, or the copy could not be started.
    QVERIFY(QFile::setPermissions(programma, QFile::ReadOwner | QFile::ExeOwner));

    // The file exists but has not been started: the lookup must go by running processes, not by
    // files.
    QVERIFY(!tqSistema::ProcessoAttivo(nome));
    QProcess processo;
    // Five minutes of sleep keep the process alive well beyond the checks, so it ends early only
    // if something ends it.
    processo.start(programma, {QStringLiteral("300")});
    QVERIFY(processo.waitForStarted());

    QVERIFY(tqSistema::ProcessoAttivo(nome));
    // Names compare exactly.
    QVERIFY(!tqSistema::ProcessoAttivo(nome.toUpper()));
    // The name has more than 17 characters, while Linux keeps only 15 for a process's short name.
    // A lookup relying on the short name alone would take this shortened name for the full one.
    QVERIFY(!tqSistema::ProcessoAttivo(nome.left(nome.size() - 1)));
    tqSistema::TerminaProcesso(nome.toUpper());
    // A zero timeout only asks whether the process has ended; after a call with the wrong case it
    // must still be running.
    QVERIFY(!processo.waitForFinished(0));
    QCOMPARE(processo.state(), QProcess::Running);

    tqSistema::TerminaProcesso(nome);
    QVERIFY(processo.waitForFinished(30000));
    QCOMPARE(processo.exitStatus(), QProcess::CrashExit); // ended by the signal
    // Checked after waitForFinished, which has collected the ended child; until then the system
    // may still list it.
    QVERIFY(!tqSistema::ProcessoAttivo(nome));
    // Nothing to end is no error.
    tqSistema::TerminaProcesso(nome);
}

void TestSistema::contaFileCartella()
{
    QDir radice(m_dir->path());
    QVERIFY(radice.mkpath(QStringLiteral("Scarichi/sotto")));
    // Four files lie below Scarichi, one hidden and one in a sub-folder, but the expected count is
    // 3: the total is not simply everything underneath.
    for (const char *f : {"Scarichi/a.xml", "Scarichi/b.p7m", "Scarichi/.nascosto", "Scarichi/sotto/c.xml"}) {
        QFile file(percorso(QString::fromLatin1(f)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(tqSistema::ContaFileCartella(percorso(QStringLiteral("Scarichi"))), qint64(3));
    // A final slash on the folder's path is accepted.
    QCOMPARE(tqSistema::ContaFileCartella(percorso(QStringLiteral("Scarichi/sotto/"))), qint64(1));
    // A missing folder raises an error, so a caller can tell it from an empty one.
    QVERIFY_THROWS_EXCEPTION(Errore, tqSistema::ContaFileCartella(percorso(QStringLiteral("Mancante"))));
}

void TestSistema::adattaColonneElenco()
{
    const QString lungo = QStringLiteral("Società Cooperativa Agricola Esempio a responsabilità limitata");
    const QString intestazione = QStringLiteral("Intestazione di colonna piuttosto lunga");

    QTreeWidget albero;
    albero.setHeaderLabels({QStringLiteral("Ragione sociale"), intestazione});
    albero.addTopLevelItem(new QTreeWidgetItem({lungo, QStringLiteral("x")}));
    // Both columns start far too narrow, so the checks pass only if the call widens them. The
    // first needs room for its cell, the second for its header, because its cell holds just "x".
    albero.header()->resizeSection(0, 20);
    albero.header()->resizeSection(1, 20);
    albero.show();
    tqSistema::AdattaColonneElenco(&albero);
    const QFontMetrics fm(albero.font());
    // At least the width of the text, not exactly that, since margins depend on the style.
    QVERIFY(albero.columnWidth(0) >= fm.horizontalAdvance(lungo));
    // Measured with the header's own font, which may differ from that of the rows.
    QVERIFY(albero.columnWidth(1) >= QFontMetrics(albero.header()->font()).horizontalAdvance(intestazione));

    // The same two cases for a table, whose header is reached through horizontalHeader() instead
    // of header().
    QTableWidget tabella(1, 2);
    tabella.setHorizontalHeaderLabels({QStringLiteral("Ragione sociale"), intestazione});
    tabella.setItem(0, 0, new QTableWidgetItem(lungo));
    tabella.setItem(0, 1, new QTableWidgetItem(QStringLiteral("x")));
    tabella.setColumnWidth(0, 20);
    tabella.setColumnWidth(1, 20);
    tabella.show();
    tqSistema::AdattaColonneElenco(&tabella);
    QVERIFY(tabella.columnWidth(0) >= QFontMetrics(tabella.font()).horizontalAdvance(lungo));
    QVERIFY(tabella.columnWidth(1) >= QFontMetrics(tabella.horizontalHeader()->font()).horizontalAdvance(intestazione));
}

PROVA_MAIN(TestSistema)
} // namespace tst_sistema

#include "tst_sistema.moc"
