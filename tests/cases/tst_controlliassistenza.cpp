// The support service's rules without a screen: protocols and remote names,
// the request text in its code page, the reply text, the transfer text and
// the texts of the exchange.
#include "cases/ControlliAssistenza.h"
#include "platform/cClientFtp.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_controlliassistenza {

namespace ca = ControlliAssistenza;

// Checks the support service's text rules by comparing literal results with what
// ControlliAssistenza and cClientFtp return. QTest runs each slot that has a matching _data slot
// once per table row, and QFETCH must use the column's exact name and type. A protocol is built
// from a date and time, validated, turned into a remote file name and read back from it, so a
// change to its format shows up in several slots. The class has no fields, so the slots share no
// state and can run in any order.
class TestControlliAssistenza : public QObject
{
    Q_OBJECT

private slots:
    void protocollo_data();
    void protocollo();
    void protocolloValido_data();
    void protocolloValido();
    void nomiRemoti_data();
    void nomiRemoti();
    void nomeElenco_data();
    void nomeElenco();
    void testoRichiesta_data();
    void testoRichiesta();
    void testoRisposta_data();
    void testoRisposta();
    void trasferimento_data();
    void trasferimento();
    void testiStato();
    void domande();
};

// The part after the dash is the time since midnight in hundredths of a second: 10:00 is 36000 s,
// hence 3600000. The date comes from the fixed day used in protocollo().
void TestControlliAssistenza::protocollo_data()
{
    QTest::addColumn<QTime>("ora");
    QTest::addColumn<bool>("prova");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("dieci") << QTime(10, 0, 0, 0) << false << "20240305-3600000";
    // Five milliseconds are half a hundredth, so 3600.005 s becomes 360000,5 with a comma as
    // decimal sign. Whole values carry no decimals at all.
    QTest::newRow("notte con decimali") << QTime(1, 0, 0, 5) << false << "20240305-360000,5";
    QTest::newRow("prova") << QTime(10, 0, 0, 0) << true << "20240305-3600000PROVA";
    QTest::newRow("mezzanotte") << QTime(0, 0, 0, 0) << false << "20240305-0";
    QTest::newRow("sera") << QTime(23, 59, 59, 990) << false << "20240305-8639999";
    // 10000 s gives exactly one million, which must be written out in plain digits, since an
    // exponent form would not match.
    QTest::newRow("dalle 02:46:40 intero") << QTime(2, 46, 40, 0) << false << "20240305-1000000";
}

void TestControlliAssistenza::protocollo()
{
    QFETCH(QTime, ora);
    QFETCH(bool, prova);
    QFETCH(QString, atteso);
    const QString p = ca::Protocollo(QDateTime(QDate(2024, 3, 5), ora), prova);
    QCOMPARE(p, atteso);
    // Whatever Protocollo builds must pass the validator too, including the decimal and PROVA
    // forms, so the two have to change together.
    QVERIFY(ca::ProtocolloValido(p));
}

// The accepted form is eight date digits, a dash, at least one digit, an optional decimal part
// after a comma or a dot, and an optional PROVA in capitals. Anything else in the text makes it
// invalid, and so does an empty string.
void TestControlliAssistenza::protocolloValido_data()
{
    QTest::addColumn<QString>("protocollo");
    QTest::addColumn<bool>("valido");

    QTest::newRow("intero") << "20240305-3600000" << true;
    QTest::newRow("virgola") << "20240305-360000,5" << true;
    QTest::newRow("punto") << "20240305-360000.5" << true;
    QTest::newRow("prova") << "20240305-12PROVA" << true;
    QTest::newRow("vuoto") << "" << false;
    QTest::newRow("apice") << "20240305-1' OR '1'='1" << false;
    QTest::newRow("percorso") << "20240305-1/../x" << false;
    QTest::newRow("data corta") << "2024035-1" << false;
    QTest::newRow("prova minuscolo") << "20240305-1prova" << false;
    QTest::newRow("senza cifra") << "20240305-" << false;
}

void TestControlliAssistenza::protocolloValido()
{
    QFETCH(QString, protocollo);
    QFETCH(bool, valido);
    QCOMPARE(ca::ProtocolloValido(protocollo), valido);
}

// An empty expected protocol means the name is refused. Refusal covers another prefix, leading
// underscores, the TMP extension and a protocol that breaks the rules of protocolloValido.
void TestControlliAssistenza::nomiRemoti_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("protocollo"); // "" not a reply of ours

    QTest::newRow("risposta") << "Velmorasti-20240305-3600000.TQB"
                              << "20240305-3600000";
    QTest::newRow("minuscolo") << "velmorasti-20240305-360000,5.tqb"
                               << "20240305-360000,5";
    // Letter case in the file name does not matter, but the protocol comes back with PROVA in
    // capitals. The validator refuses the lower-case form, so without this change the name would
    // be lost.
    QTest::newRow("prova") << "VELMORASTI-20240305-12prova.TQB"
                           << "20240305-12PROVA";
    QTest::newRow("già scaricata") << "__Velmorasti-20240305-3600000.TQB"
                                   << "";
    QTest::newRow("altro programma") << "Altro-20240305-3600000.TQB"
                                     << "";
    QTest::newRow("in caricamento") << "_Velmorasti-20240305-3600000.TMP"
                                    << "";
    QTest::newRow("protocollo strano") << "Velmorasti-x'y.TQB"
                                       << "";
}

void TestControlliAssistenza::nomiRemoti()
{
    QFETCH(QString, nome);
    QFETCH(QString, protocollo);
    QCOMPARE(ca::ProtocolloDaNome(nome), protocollo);
    // The way back is checked just for names spelled as NomeArchivio writes them. startsWith is
    // case-sensitive here, so the rows in all lower or all upper case skip it, as do the refused
    // ones.
    if (!protocollo.isEmpty() && nome.startsWith(QLatin1String("Velmorasti"))) {
        QCOMPARE(ca::NomeArchivio(protocollo), nome);
        QCOMPARE(ca::NomeTemporaneo(ca::NomeArchivio(protocollo)),
                 QStringLiteral("_Velmorasti-") + protocollo + QStringLiteral(".TMP"));
    }
}

// The name holds the installation code passed in, month and day, and the last four digits of the
// seconds since midnight, padded with zeros: 7 s gives 0007, and 10:00 is 36000 s, which gives
// 6000.
void TestControlliAssistenza::nomeElenco_data()
{
    QTest::addColumn<QTime>("ora");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("pochi secondi") << QTime(0, 0, 7) << 0 << "_El-INST01-0305-0007.TQB";
    QTest::newRow("ultime quattro") << QTime(10, 0, 0) << 0 << "_El-INST01-0305-6000.TQB";
    // 12:46:40 is 46000 s, so it ends in 6000 just like 10:00. Names repeat every 10000 s within a
    // day, which is why a number can be added to a name already taken.
    QTest::newRow("diecimila dopo") << QTime(12, 46, 40) << 0 << "_El-INST01-0305-6000.TQB";
    // The 999 ms are cut off, not rounded up to 6001. A number of 0 adds nothing, while 2 adds -2
    // before the extension.
    QTest::newRow("nome occupato") << QTime(10, 0, 0, 999) << 2 << "_El-INST01-0305-6000-2.TQB";
}

void TestControlliAssistenza::nomeElenco()
{
    QFETCH(QTime, ora);
    QFETCH(int, n);
    QFETCH(QString, atteso);
    const QString base = ca::NomeElenco(QStringLiteral("INST01"), QDateTime(QDate(2024, 3, 5), ora));
    QCOMPARE(ca::NomeElencoFinale(base, n), atteso);
    // The list name already starts with an underscore, so its temporary name starts with two.
    // chopped(4) removes .TQB before .TMP is added.
    QCOMPARE(ca::NomeTemporaneo(ca::NomeElencoFinale(base, n)), QLatin1Char('_') + atteso.chopped(4) + ".TMP");
}

// The expected values are bytes, not characters, because the request leaves in Windows-1252: ù is
// F9, the euro sign 80 and the curly quotes 93 and 94. Latin-1 would have no place for the last
// three.
void TestControlliAssistenza::testoRichiesta_data()
{
    QTest::addColumn<QString>("oggetto");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<bool>("prova");
    QTest::addColumn<QByteArray>("atteso");

    QTest::newRow("richiesta") << "Stampa"
                               << "Non stampa più\r\nda ieri" << false
                               << QByteArray("OGGETTO:\r\nStampa\r\nDESCRIZIONE:\r\nNon stampa pi\xF9\r\nda ieri");
    QTest::newRow("euro e virgolette") << "Costo €"
                                       << "“ok”" << false
                                       << QByteArray("OGGETTO:\r\nCosto \x80\r\nDESCRIZIONE:\r\n\x93ok\x94");
    // With the test flag set, the typed description is dropped and a fixed sentence takes its
    // place; the subject is kept.
    QTest::newRow("prova") << "Test"
                           << "scritto a mano" << true
                           << QByteArray("OGGETTO:\r\nTest\r\nDESCRIZIONE:\r\nIl messaggio di test trasmissione \xE8 "
                                         "stato ricevuto correttamente dal Servizio Assistenza!");
}

void TestControlliAssistenza::testoRichiesta()
{
    QFETCH(QString, oggetto);
    QFETCH(QString, descrizione);
    QFETCH(bool, prova);
    QFETCH(QByteArray, atteso);
    QCOMPARE(ca::TestoRichiesta(oggetto, descrizione, prova), atteso);
}

// The reply is what follows the DESCRIZIONE: line, with its inner line breaks kept. A text without
// that line comes back whole, so nothing the sender wrote is lost.
void TestControlliAssistenza::testoRisposta_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");

    QTest::newRow("risposta") << "OGGETTO:\r\nRE: Stampa\r\nDESCRIZIONE:\r\nRisolto.\r\nSaluti"
                              << "Risolto.\r\nSaluti";
    QTest::newRow("senza riga") << "Solo testo libero"
                                << "Solo testo libero";
    QTest::newRow("descrizione vuota") << "OGGETTO:\r\nX\r\nDESCRIZIONE:\r\n"
                                       << "";
}

void TestControlliAssistenza::testoRisposta()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(ca::TestoRisposta(testo), atteso);
}

// The figures are percentage done, speed, Kb left and, when given, the time left. The qint64 casts
// are needed because QTest requires a value's type to match its column.
void TestControlliAssistenza::trasferimento_data()
{
    QTest::addColumn<qint64>("byte");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("massimo");
    QTest::addColumn<double>("trascorsi");
    QTest::addColumn<QString>("atteso");

    // 51200 bytes in 4 s are 12,5 Kb/Sec. The 53200 bytes left are 51.95 Kb, shown as 51 because
    // the value is truncated. At 4 s no time left is shown yet.
    QTest::newRow("primi secondi senza stima")
        << qint64(51200) << qint64(2000) << qint64(104400) << 4.0 << "49% (12,5 Kb/Sec) 51 Kb";
    // 10240 of 1034240 bytes is 0.99%, shown as 0%. At 1 Kb a second, the remaining 1000 Kb take
    // 1000 s, or 16 min 40 sec.
    QTest::newRow("minuti e secondi") << qint64(10240) << qint64(2000) << qint64(1034240) << 10.0
                                      << "0% (1,0 Kb/Sec) 1.000 Kb, 16 min 40 sec";
    // 300 Kb at 5 Kb a second take 60 s. The seconds are left out when zero, but the space after
    // min stays and is part of the expected text.
    QTest::newRow("minuti tondi") << qint64(102400) << qint64(0) << qint64(409600) << 20.0
                                  << "25% (5,0 Kb/Sec) 300 Kb, 1 min ";
    QTest::newRow("solo secondi") << qint64(307200) << qint64(0) << qint64(409600) << 30.0
                                  << "75% (10,0 Kb/Sec) 100 Kb, 10 sec";
    // Here the offset adds to the bytes: 1024 + 1024 is half of 4096, and the speed counts both as
    // well. In the rows with offset 2000 the figures come from the bytes alone.
    QTest::newRow("ricezione conta l'offset")
        << qint64(1024) << qint64(1024) << qint64(4096) << 1.0 << "50% (2,0 Kb/Sec) 2 Kb";
    // A zero maximum, like the zero time in the next row, must give 0 instead of a division by
    // zero.
    QTest::newRow("massimo zero") << qint64(0) << qint64(0) << qint64(0) << 6.0 << "0% (0,0 Kb/Sec) 0 Kb";
    QTest::newRow("nessun tempo") << qint64(500) << qint64(2000) << qint64(5000) << 0.0 << "10% (0,0 Kb/Sec) 4 Kb";
}

void TestControlliAssistenza::trasferimento()
{
    QFETCH(qint64, byte);
    QFETCH(qint64, offset);
    QFETCH(qint64, massimo);
    QFETCH(double, trascorsi);
    QFETCH(QString, atteso);
    QCOMPARE(ca::TestoTrasferimento(byte, offset, massimo, trascorsi), atteso);
}

void TestControlliAssistenza::testiStato()
{
    const QStringList attesi = {"Ready",
                                "The control connection is closed",
                                "Connecting to the server...",
                                "Connected",
                                "Authentication in progress...",
                                "User has been logged in successfully",
                                "Changing current directory...",
                                "Deleting file...",
                                "Removing directory...",
                                "Creating directory...",
                                "Renaming file...",
                                "Establishing data connection...",
                                "Data connection established",
                                "Retrieving directory info...",
                                "Directory info retrieved",
                                "Download in progress...",
                                "Download complete",
                                "Upload in progress...",
                                "Upload complete"};
    // The list position is the state number, so inserting or moving a text shifts the meaning of
    // those after it.
    for (int i = 0; i < attesi.size(); ++i)
        QCOMPARE(cClientFtp::TestoStato(i), attesi.at(i));
    // Numbers just outside 0 to 18 give an empty text rather than reading past the list.
    QCOMPARE(cClientFtp::TestoStato(19), QString());
    QCOMPARE(cClientFtp::TestoStato(-1), QString());
}

// One message and several need different wording in both sentences, so the number alone cannot
// simply be swapped in.
void TestControlliAssistenza::domande()
{
    QCOMPARE(ca::DomandaRicezione(1),
             QStringLiteral("1 nuovo messaggio dal Servizio Assistenza.\r\nSi desidera riceverlo adesso?"));
    QCOMPARE(ca::DomandaRicezione(3),
             QStringLiteral("3 nuovi messaggi dal Servizio Assistenza.\r\nSi desidera riceverli adesso?"));
    QCOMPARE(
        ca::TestoNessunaAttesa(true),
        QStringLiteral("Non sono attesi messaggi dal Servizio Assistenza: non è stata inviata nessuna richiesta!"));
    QCOMPARE(ca::TestoNessunaAttesa(false), QStringLiteral("Non sono attesi messaggi dal Servizio Assistenza: tutte le "
                                                           "richieste inviate hanno avuto risposta."));
}

PROVA_GUILESS_MAIN(TestControlliAssistenza)
} // namespace tst_controlliassistenza

#include "tst_controlliassistenza.moc"
