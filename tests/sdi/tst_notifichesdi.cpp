/*
 * Checks how SdI notifications are recognised from their file names and contents, how refusals and
 * deliveries are looked up in the company database, and how the progressive of a new send is
 * chosen. Every test works on a fresh company made by init(), and most take their cases from a
 * table of rows. Refusal tests put a small XML file in the reception folder and then ask about it
 * by name. Progressive tests replace the program's clock, which is shared state, so cleanup() must
 * reset it before the next test.
 */
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "einvoice/NomiFileSdi.h"
#include "sdi/NotificheSdi.h"
#include "shell/Avvio.h"
#include "support/AziendaFatture.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace tst_notifichesdi {

namespace tg = tqGestioneTabelle;
using namespace mFatturaElettronica;

// The fixture holds only the company; rows, files and clock are set up by the test that needs
// them. The cases with names alone still run with a company, because the same init() serves all
// the tests.
class TestNotificheSdi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void testoTipo_data();
    void testoTipo();
    void nomeNotifica_data();
    void nomeNotifica();
    void nomiConMenoDiDueTrattini_data();
    void nomiConMenoDiDueTrattini();
    void scarto_data();
    void scarto();
    void conteggi();
    void progressivo_data();
    void progressivo();
    void progressivoUsato();
    void progressivoPacchettoInMaiuscolo();
    void notificheDoppieEConsegna();

private:
    std::unique_ptr<AziendaFatture> m_a;
    // Writes a small notification into the reception work folder.
    static void notifica(const QString &nome, const QString &corpo);
};

void TestNotificheSdi::init()
{
    m_a = std::make_unique<AziendaFatture>();
}

void TestNotificheSdi::cleanup()
{
    // The clock set by a progressive test outlives that test's function, so it is removed here;
    // otherwise the tests that follow would run on a moment in 2024 or 2025.
    Orologio::Imposta({});
    m_a.reset();
}

// Puts the given elements inside a root that has a namespace prefix, while the elements themselves
// have none. The name is appended to the folder as it is, so callers skip this for rows whose body
// is "-", among them the one with an empty name.
void TestNotificheSdi::notifica(const QString &nome, const QString &corpo)
{
    QDir().mkpath(CartellaRicezione());
    QFile f(CartellaRicezione() + nome);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns2:Notifica xmlns:ns2=\"x\">" + corpo.toUtf8() +
            "</ns2:Notifica>\n");
}

void TestNotificheSdi::testoTipo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("testo");
    QTest::newRow("RC") << "RC"
                        << "Ricevuta di consegna";
    QTest::newRow("NS") << "NS"
                        << "Notifica di scarto";
    QTest::newRow("AT") << "AT"
                        << "Attestazione di avvenuta trasmissione della fattura con impossibilità di recapito";
    // Types are compared with regard to case: "rc" gets the same text as an empty or unknown type,
    // not the one of "RC".
    QTest::newRow("minuscolo") << "rc"
                               << "Notifica non riconosciuta!";
    QTest::newRow("vuoto") << ""
                           << "Notifica non riconosciuta!";
}

void TestNotificheSdi::testoTipo()
{
    QFETCH(QString, tipo);
    QFETCH(QString, testo);
    QCOMPARE(TestoTipoNotifica(tipo), testo);
}

void TestNotificheSdi::nomeNotifica_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("tipoVerificato");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("progressivo");

    // The text that takes the place of the type when the name is checked and does not conform.
    // Without the check the same name gives whatever piece stands in the type's position, or
    // nothing.
    const QString rifiuto = QStringLiteral("?? Nome file non conforme alle specifiche tecniche");
    QTest::newRow("scarto") << "IT01234567890_abcde_NS_002.xml"
                            << "NS"
                            << "NS"
                            << "002";
    // Well formed but with an unknown type: the checked call refuses it, the unchecked one still
    // returns "ZZ", and the progressive is read all the same.
    QTest::newRow("tipo ignoto") << "IT01234567890_abcde_ZZ_002.xml" << rifiuto << "ZZ"
                                 << "002";
    QTest::newRow("nome di fattura") << "IT01234567890_abcde.xml" << rifiuto << ""
                                     << "";
    QTest::newRow("senza trattini") << "fattura.xml" << rifiuto << ""
                                    << "";
}

void TestNotificheSdi::nomeNotifica()
{
    QFETCH(QString, nome);
    QFETCH(QString, tipoVerificato);
    QFETCH(QString, tipo);
    QFETCH(QString, progressivo);
    QCOMPARE(TipoNotifica(nome, true), tipoVerificato);
    QCOMPARE(TipoNotifica(nome, false), tipo);
    QCOMPARE(ProgressivoNotifica(nome, false), progressivo);
    // The invoice name is made of the first two pieces: "IT01234567890_abcde_NS_002.xml" gives
    // "IT01234567890_abcde.xml". Rows without a type are left out, as they are not notification
    // names.
    if (!tipo.isEmpty())
        QCOMPARE(FileFatturaNotifica(nome), QStringLiteral("IT01234567890_abcde.xml"));
}

// A name with fewer than two "_" is no notification name: it has no type and
// no progressive (its first characters are no type: "IT" is a piece of the
// fiscal code), so nothing is read from it and no send is marked refused.
void TestNotificheSdi::nomiConMenoDiDueTrattini_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("conforme"); // VerificaNomeNotifica
    QTest::addColumn<QString>("tipo");  // TipoNotifica without the test
    QTest::addColumn<QString>("progressivo");
    QTest::addColumn<QString>("fattura"); // FileFatturaNotifica
    QTest::addColumn<QString>("corpo");   // the file in the reception folder; "-" none
    QTest::addColumn<bool>("scarto");     // NotificaDiScarto

    QTest::newRow("notifica") << "IT01234567890_00001_RC_001.xml" << true << "RC"
                              << "001"
                              << "IT01234567890_00001.xml"
                              << "-" << false;
    QTest::newRow("scarto") << "IT01234567890_00001_NS_001.xml" << true << "NS"
                            << "001"
                            << "IT01234567890_00001.xml"
                            << "<Descrizione>Partita IVA non valida</Descrizione>" << true;
    // With one "_" there is no invoice part to cut out, so the whole name is kept and the
    // extension is added again, giving ".xml.xml". "RC" is not taken as a type, although it stands
    // right before the extension.
    QTest::newRow("un trattino") << "IT01234567890_RC.xml" << false << ""
                                 << ""
                                 << "IT01234567890_RC.xml.xml"
                                 << "-" << false;
    // The file exists and its body gives a reason for refusal, yet the result is false: a name
    // that does not conform is enough to rule out a refusal.
    QTest::newRow("un trattino dopo NS") << "NS_001.xml" << false << ""
                                         << ""
                                         << "NS_001.xml.xml"
                                         << "<Descrizione>Partita IVA non valida</Descrizione>" << false;
    QTest::newRow("senza trattini, iniziale NS") << "NS0000001.xml" << false << ""
                                                 << ""
                                                 << "NS0000001.xml.xml"
                                                 << "-" << false;
    QTest::newRow("senza trattini") << "nome.xml" << false << ""
                                    << ""
                                    << "nome.xml.xml"
                                    << "-" << false;
    QTest::newRow("vuoto") << "" << false << ""
                           << ""
                           << ".xml"
                           << "-" << false;
}

void TestNotificheSdi::nomiConMenoDiDueTrattini()
{
    QFETCH(QString, nome);
    QFETCH(bool, conforme);
    QFETCH(QString, tipo);
    QFETCH(QString, progressivo);
    QFETCH(QString, fattura);
    QFETCH(QString, corpo);
    QFETCH(bool, scarto);

    // VerificaNomeNotifica returns an empty text when the name conforms, so isEmpty() means
    // "valid" here.
    QCOMPARE(NomiFileSdi::VerificaNomeNotifica(nome).isEmpty(), conforme);
    // For a name that does not conform, the checked calls return a fixed marker both as type and
    // as progressive, while the unchecked ones return empty texts.
    QCOMPARE(TipoNotifica(nome, true), conforme ? tipo : NomeNonConformeVerificato);
    QCOMPARE(ProgressivoNotifica(nome, true), conforme ? progressivo : NomeNonConformeVerificato);
    QCOMPARE(TipoNotifica(nome, false), tipo);
    QCOMPARE(ProgressivoNotifica(nome, false), progressivo);
    QCOMPARE(FileFatturaNotifica(nome), fattura);
    // The file must be written before NotificaDiScarto is called; with "-" that call has only the
    // name to go by.
    if (corpo != QLatin1String("-"))
        notifica(nome, corpo);
    QCOMPARE(NotificaDiScarto(nome), scarto);
}

void TestNotificheSdi::scarto_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("corpo"); // "-": no file
    QTest::addColumn<bool>("scarto");

    // An NS whose only reason is a duplicate invoice does not count as a refusal. The reason is
    // recognised whatever its case, here in capitals and in the next row in small letters.
    QTest::newRow("NS duplicata") << "IT1_aaaaa_NS_001.xml"
                                  << "<Descrizione>File FATTURA DUPLICATA</Descrizione>" << false;
    // A duplicate listed next to another reason does not cancel it: the send still counts as
    // refused.
    QTest::newRow("NS altro") << "IT1_aaaaa_NS_002.xml"
                              << "<Descrizione>Partita IVA non valida</Descrizione><Descrizione>fattura "
                                 "duplicata</Descrizione>"
                              << true;
    // Without the file the reason cannot be read, and the NS type alone makes it a refusal.
    QTest::newRow("NS mancante") << "IT1_aaaaa_NS_003.xml"
                                 << "-" << true;
    // For an NE the outcome in the file decides, not the type: EC02 is a refusal, EC01 in the next
    // row is not.
    QTest::newRow("NE EC02") << "IT1_aaaaa_NE_001.xml"
                             << "<Esito>EC02</Esito>" << true;
    QTest::newRow("NE EC01") << "IT1_aaaaa_NE_002.xml"
                             << "<Esito>EC01</Esito>" << false;
    QTest::newRow("RC") << "IT1_aaaaa_RC_001.xml"
                        << "<Descrizione>x</Descrizione>" << false;
    // Only the name counts, not a folder of the path.
    QTest::newRow("cartella _NS_") << "x_NS_y/IT1_aaaaa_RC_002.xml"
                                   << "-" << false;
}

void TestNotificheSdi::scarto()
{
    QFETCH(QString, nome);
    QFETCH(QString, corpo);
    QFETCH(bool, scarto);
    if (corpo != QLatin1String("-"))
        notifica(nome, corpo);
    QCOMPARE(NotificaDiScarto(nome), scarto);
}

// Asks the same questions before and after a refusal is recorded for two invoices, one ordinary
// and one turned into an integration by setting TipoDocumento to 9.
void TestNotificheSdi::conteggi()
{
    const QString db = mDittaInLinea::ConnessioneAzienda;
    const qint32 fattura = m_a->fatturaElettronica(0, QStringLiteral("IT1_aaaaa.xml"));
    const qint32 integrazione = m_a->fatturaElettronica(0, QStringLiteral("IT1_bbbbb.xml"));
    // An apostrophe in a file name would end a quoted SQL text early; the lookups must find this
    // invoice like the others.
    const QString apostrofo = QStringLiteral("IT1_d'ccc.xml");
    m_a->fatturaElettronica(0, apostrofo);
    m_a->db()->Esegui(QStringLiteral("UPDATE FattureElettroniche SET TipoDocumento = 9 WHERE ID = ?"), {integrazione});

    QVERIFY(NonScartata(db, QStringLiteral("IT1_aaaaa.xml")));
    QVERIFY(NonScartataIntegrazione(db, QStringLiteral("IT1_aaaaa.xml")));
    QVERIFY(!FatturaIntegrazione(db, QStringLiteral("IT1_aaaaa.xml")));
    QVERIFY(FatturaIntegrazione(db, QStringLiteral("IT1_bbbbb.xml")));
    QVERIFY(NonScartata(db, apostrofo));
    QVERIFY(!FatturaIntegrazione(db, apostrofo));

    // The notification names, such as "n1_x_NS_001.xml" for ID 1, have nothing in common with the
    // invoice names, so the refusal can only be found through IDFatturaElettronica.
    for (const qint32 id : {fattura, integrazione})
        m_a->db()->Esegui(QStringLiteral("INSERT INTO Notifiche (IDFatturaElettronica, NomeFile, Tipo, Progressivo) "
                                         "VALUES (?, ?, 'NS', '001')"),
                          {id, QStringLiteral("n%1_x_NS_001.xml").arg(id)});
    QVERIFY(!NonScartata(db, QStringLiteral("IT1_aaaaa.xml")));
    // The ordinary invoice has an NS too, but NonScartataIntegrazione stays true for it: only a
    // refused integration makes it false, as the second invoice shows below.
    QVERIFY(NonScartataIntegrazione(db, QStringLiteral("IT1_aaaaa.xml")));
    QVERIFY(!NonScartata(db, QStringLiteral("IT1_bbbbb.xml")));
    QVERIFY(!NonScartataIntegrazione(db, QStringLiteral("IT1_bbbbb.xml")));
    QVERIFY(FatturaIntegrazione(db, QStringLiteral("IT1_bbbbb.xml")));
}

// The progressive is the number of seconds since the start of the year, in base 36 with capital
// letters, padded to five digits. One minute is 60 = 1 * 36 + 24, and digit 24 is "O", hence
// "0001O". The last second of a leap year is 31622399, "ITRZZ", still within the 60466176 values
// that five digits can hold.
void TestNotificheSdi::progressivo_data()
{
    QTest::addColumn<QDateTime>("momento");
    QTest::addColumn<QString>("progressivo");
    QTest::newRow("capodanno") << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)) << "00000";
    QTest::newRow("un secondo") << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 1)) << "00001";
    QTest::newRow("un minuto") << QDateTime(QDate(2024, 1, 1), QTime(0, 1, 0)) << "0001O";
    QTest::newRow("fine anno bisestile") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << "ITRZZ";
    // Summer time skips no value: the wall clock counts.
    QTest::newRow("ora legale") << QDateTime(QDate(2024, 4, 1), QTime(0, 0, 0))
                                << (QStringLiteral("0000") + QString::number(91 * 86400, 36).toUpper()).right(5);
}

void TestNotificheSdi::progressivo()
{
    QFETCH(QDateTime, momento);
    QFETCH(QString, progressivo);
    QCOMPARE(ProgressivoDelMomento(momento), progressivo);
}

void TestNotificheSdi::progressivoUsato()
{
    // The catalogue must be created and opened before the row goes in: the progressive stored
    // there is the one that the new send has to avoid.
    mStruttureMDB::StrutturaCatalogoDitte();
    QVERIFY(tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), MainModulo::ConnessioneCatalogo));
    tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo)
        .Esegui(QStringLiteral("INSERT INTO DatiGenerali (IdentificativoInvio) VALUES ('00001')"));
    // A clock that moves one second at every reading.
    auto momento = std::make_shared<QDateTime>(QDate(2024, 1, 1), QTime(0, 0, 1));
    // The lambda holds the shared pointer by value, so the moment stays alive after the test
    // function returns, until cleanup() removes the clock.
    Orologio::Imposta([momento] {
        const QDateTime t = *momento;
        *momento = momento->addSecs(1);
        return t;
    });
    // The first reading gives "00001", which the catalogue already holds, so a later reading must
    // be used. With a clock standing still the same value would come back each time.
    QCOMPARE(NuovoProgressivoInvio(false, QString()), QStringLiteral("00002"));
}

void TestNotificheSdi::progressivoPacchettoInMaiuscolo()
{
    const QString cartella = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("DatiVersoSDI/");
    QDir().mkpath(cartella);
    // The temporary QFile creates an empty file and closes it at the end of the statement. Empty
    // is enough here, since it is the names that mark a progressive as used.
    QFile(cartella + QStringLiteral("ITABCDEF12G_00001.ZIP")).open(QIODevice::WriteOnly);
    QFile(cartella + QStringLiteral("itabcdef12g_00002.zip")).open(QIODevice::WriteOnly);
    auto momento = std::make_shared<QDateTime>(QDate(2025, 1, 1), QTime(0, 0, 1));
    Orologio::Imposta([momento] {
        const QDateTime t = *momento;
        *momento = momento->addSecs(1);
        return t;
    });
    // The identifier is passed in small letters and without "IT", while the packages have it once
    // in capitals and once in small letters, with the extension likewise. Both must match whatever
    // the case: "00001" and "00002" are taken, so the result is "00003".
    QCOMPARE(NuovoProgressivoInvio(true, QStringLiteral("abcdef12g")), QStringLiteral("00003"));
}

void TestNotificheSdi::notificheDoppieEConsegna()
{
    const QString db = mDittaInLinea::ConnessioneAzienda;
    const qint32 fe = m_a->fatturaElettronica(0, QStringLiteral("IT1_aaaaa.xml"));
    const auto inserisci = [&](const QString &nome, const QString &tipo) {
        m_a->db()->Esegui(QStringLiteral("INSERT INTO Notifiche (IDFatturaElettronica, NomeFile, Tipo) "
                                         "VALUES (?, ?, ?)"),
                          {fe, nome, tipo});
    };
    // Three copies of one notification, the third differing only in case, plus an MT that is not a
    // copy of anything.
    inserisci(QStringLiteral("IT1_aaaaa_NS_001.xml"), QStringLiteral("NS"));
    inserisci(QStringLiteral("IT1_aaaaa_NS_001.xml"), QStringLiteral("NS"));
    inserisci(QStringLiteral("it1_aaaaa_ns_001.xml"), QStringLiteral("NS"));
    inserisci(QStringLiteral("IT1_aaaaa_MT_001.xml"), QStringLiteral("MT"));
    // Neither NS nor MT counts as a delivery, so the invoice has none until the MC is added below.
    QVERIFY(!EsisteNotificaConsegna(db, fe));

    EliminaNotificheDoppie(db);
    // One NS and the MT remain of the four rows, which shows that names are compared without
    // regard to case.
    QCOMPARE(m_a->conteggio(QStringLiteral("Notifiche")), 2);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT MIN(ID) FROM Notifiche WHERE Tipo = 'NS'")).toInt(),
             m_a->valore(QStringLiteral("SELECT ID FROM Notifiche WHERE Tipo = 'NS'")).toInt());

    inserisci(QStringLiteral("IT1_aaaaa_MC_002.xml"), QStringLiteral("MC"));
    QVERIFY(EsisteNotificaConsegna(db, fe));
    // An ID other than the invoice's must find nothing, so the MC is tied to its own invoice and
    // not to the table as a whole.
    QVERIFY(!EsisteNotificaConsegna(db, fe + 1));
}

PROVA_MAIN(TestNotificheSdi)
} // namespace tst_notifichesdi

#include "tst_notifichesdi.moc"
