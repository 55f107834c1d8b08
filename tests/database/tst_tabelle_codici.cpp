// The shared code tables database that the build puts beside the program
// (bin/Tabelle.db), and the generator that makes it from resources/codici/.

#include "common/tqCodiceFiscale.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "support/RaccoltaProve.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace tst_tabelle_codici {

namespace {

QString FileTabelle()
{
    return QStringLiteral(VELMORASTI_BINARY_DIR "/bin/Tabelle.db");
}

QString Generatore()
{
    return QStringLiteral(VELMORASTI_BINARY_DIR "/resources/GeneraTabelle");
}

QString Sorgenti()
{
    return QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/codici");
}

std::string Std(const QString &s)
{
    return s.toStdString();
}

QString Testo(const SQLite::Column &c)
{
    return c.isNull() ? QString() : QString::fromStdString(c.getString());
}

QStringList Codici(SQLite::Database &db, const QString &sql)
{
    QStringList codici;
    SQLite::Statement q(db, Std(sql));
    while (q.executeStep())
        codici << Testo(q.getColumn(0));
    return codici;
}

struct CasoBollo
{
    const char *caso;
    std::vector<const char *> codici;
    int esente;
};

// The stamp-duty case of every exemption reference.
const std::vector<CasoBollo> &casiBollo()
{
    static const std::vector<CasoBollo> casi = {
        // Exports of goods (art. 15 of table B of DPR 642/72).
        {"esportazione", {"N-3-101", "N-3-102"}, 1},
        // Intra-EU supplies of goods (art. 66 c.5 DL 331/93).
        {"cessione intracomunitaria", {"N-3-201"}, 1},
        // Supplies to San Marino and the Vatican, treated as exports.
        {"San Marino e Vaticano", {"N-3-301"}, 1},
        // Operations subject to VAT: on the margin, or paid by the customer.
        {"regime del margine", {"N-5-001", "N-5-002"}, 1},
        {"inversione contabile",
         {"N-6-101", "N-6-201", "N-6-301", "N-6-401", "N-6-501", "N-6-601", "N-6-701", "N-6-801", "N-6-802", "N-6-803",
          "N-6-901"},
         1},
        {"dichiarazione d'intento", {"N-3-501"}, 0},
        {"servizi internazionali", {"N-3-401", "N-3-402"}, 0},
        {"non soggetto art. 7", {"N-2-101", "N-2-102", "N-2-103", "N-2-104", "N-2-105", "N-2-106"}, 0},
        {"non soggetto", {"N-2-201", "N-2-202", "N-2-203", "N-2-204", "N-2-205"}, 0},
        {"regimi forfettari", {"N-2-206", "N-2-207"}, 0},
        {"esente art. 10",
         {"N-4-001", "N-4-002", "N-4-003", "N-4-004", "N-4-005", "N-4-006", "N-4-007", "N-4-008",
          "N-4-009", "N-4-010", "N-4-011", "N-4-012", "N-4-013", "N-4-014", "N-4-015", "N-4-016",
          "N-4-017", "N-4-018", "N-4-019", "N-4-020", "N-4-021", "N-4-022", "N-4-023"},
         0},
        {"escluso art. 15", {"N-1-001"}, 0},
        {"altri non imponibili", {"N-3-403", "N-3-601"}, 0},
        {"IVA assolta in altro stato UE", {"N-7-001", "N-7-002"}, 0},
    };
    return casi;
}

} // namespace

class tst_TabelleCodici : public QObject
{
    Q_OBJECT

    std::unique_ptr<SQLite::Database> db;

    qint64 Conta(const QString &sql)
    {
        SQLite::Statement q(*db, Std(sql));
        return q.executeStep() ? q.getColumn(0).getInt64() : -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(FileTabelle()), qPrintable(FileTabelle()));
        db = std::make_unique<SQLite::Database>(Std(FileTabelle()), SQLite::OPEN_READONLY);
    }

    // Fields and declared types of every table, as the program reads them.
    void campi_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("campi");
        const auto riga = [](const char *tabella, const char *campi) {
            QTest::newRow(tabella) << QString::fromLatin1(tabella) << QString::fromLatin1(campi);
        };
        riga("ComuniCU", "ID INTEGER, CodiceBelfiore TEXT(4), Descrizione TEXT(60), Provincia TEXT(2), "
                         "CodiceIstat TEXT(6)");
        riga("StatiEsteri", "ID INTEGER, Sigla TEXT(3), Descrizione TEXT(60), CodiceBelfiore TEXT(4), Attivo BOOLEAN");
        riga("Nazioni", "ID INTEGER, Sigla TEXT(2), Descrizione TEXT(60)");
        riga("TipoCassa", "ID INTEGER, Sigla TEXT(4), Descrizione TEXT(100), DescrizioneBreve TEXT(30)");
        riga("TipoAltreRitenute", "ID INTEGER, Sigla TEXT(4), Descrizione TEXT(60), DescrizioneBreve TEXT(30)");
        riga("CausalePagamento", "ID INTEGER, Sigla TEXT(2), Descrizione TEXT(255)");
        riga("RegimeFiscale", "ID INTEGER, Sigla TEXT(4), Descrizione TEXT(150)");
        riga("ModalitaPagamento", "ID INTEGER, Sigla TEXT(4), Descrizione TEXT(60)");
        riga("CondizioniPagamento", "ID INTEGER, Sigla TEXT(4), Descrizione TEXT(60)");
        riga("Natura", "ID INTEGER, Sigla TEXT(4), Descrizione TEXT(255)");
        riga("EsigibilitaIva", "ID INTEGER, Sigla TEXT(1), Descrizione TEXT(60)");
        riga("TipoDocumento", "ID INTEGER, Sigla TEXT(4), Descrizione TEXT(150)");
        riga("AswTipologiaDocumento", "ID INTEGER, AswCod TEXT(10), AswDescrizione TEXT(150), Tipologia BYTE");
        riga("ASWSigleIva",
             "ID INTEGER, AswCod TEXT(10), AswNatura TEXT(10), AswDescrizione TEXT(100), EsenteBollo BOOLEAN");
        riga("TQVersione", "Versione TEXT(20)");
    }

    void campi()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, campi);
        SQLite::Statement q(*db, Std(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabella)));
        QStringList trovati;
        while (q.executeStep())
            trovati << Testo(q.getColumn(1)) + QLatin1Char(' ') + Testo(q.getColumn(2));
        QCOMPARE(trovati.join(QStringLiteral(", ")), campi);
        if (tabella != QLatin1String("TQVersione")) {
            // The counter that the lookup lists hand back as the chosen row.
            SQLite::Statement s(*db, "SELECT sql FROM sqlite_master WHERE type='table' AND name=?");
            s.bind(1, Std(tabella));
            QVERIFY(s.executeStep());
            QVERIFY(Testo(s.getColumn(0)).contains(QLatin1String("\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT")));
        }
    }

    // Every code column has a unique index, and codes compare without regard to case.
    void indiciCodici_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("codiceMinuscolo");
        QTest::newRow("ComuniCU") << "ComuniCU"
                                  << "CodiceBelfiore"
                                  << "h501";
        QTest::newRow("StatiEsteri.Sigla") << "StatiEsteri"
                                           << "Sigla"
                                           << "404";
        QTest::newRow("StatiEsteri.CodiceBelfiore") << "StatiEsteri"
                                                    << "CodiceBelfiore"
                                                    << "z404";
        QTest::newRow("Nazioni") << "Nazioni"
                                 << "Sigla"
                                 << "it";
        QTest::newRow("TipoCassa") << "TipoCassa"
                                   << "Sigla"
                                   << "tc22";
        QTest::newRow("TipoAltreRitenute") << "TipoAltreRitenute"
                                           << "Sigla"
                                           << "rt04";
        QTest::newRow("CausalePagamento") << "CausalePagamento"
                                          << "Sigla"
                                          << "zo";
        QTest::newRow("RegimeFiscale") << "RegimeFiscale"
                                       << "Sigla"
                                       << "rf19";
        QTest::newRow("ModalitaPagamento") << "ModalitaPagamento"
                                           << "Sigla"
                                           << "mp05";
        QTest::newRow("CondizioniPagamento") << "CondizioniPagamento"
                                             << "Sigla"
                                             << "tp02";
        QTest::newRow("Natura") << "Natura"
                                << "Sigla"
                                << "n2.2";
        QTest::newRow("EsigibilitaIva") << "EsigibilitaIva"
                                        << "Sigla"
                                        << "s";
        QTest::newRow("TipoDocumento") << "TipoDocumento"
                                       << "Sigla"
                                       << "td01";
        QTest::newRow("AswTipologiaDocumento") << "AswTipologiaDocumento"
                                               << "AswCod"
                                               << "td04";
        QTest::newRow("ASWSigleIva") << "ASWSigleIva"
                                     << "AswCod"
                                     << "n-4-001";
    }

    void indiciCodici()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, campo);
        QFETCH(QString, codiceMinuscolo);
        const QString indice = tabella + QStringLiteral(".idx") + campo;
        SQLite::Statement elenco(*db, Std(QStringLiteral("PRAGMA index_list(\"%1\")").arg(tabella)));
        bool univoco = false;
        while (elenco.executeStep())
            if (Testo(elenco.getColumn(1)) == indice)
                univoco = elenco.getColumn(2).getInt() == 1;
        QVERIFY2(univoco, qPrintable(indice));
        SQLite::Statement colonne(*db, Std(QStringLiteral("PRAGMA index_xinfo(\"%1\")").arg(indice)));
        QVERIFY(colonne.executeStep());
        QCOMPARE(Testo(colonne.getColumn(2)), campo);
        QCOMPARE(Testo(colonne.getColumn(4)).toUpper(), QStringLiteral("NOCASE"));

        SQLite::Statement q(*db, Std(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(tabella, campo)));
        q.bind(1, Std(codiceMinuscolo));
        QVERIFY(q.executeStep());
        QCOMPARE(q.getColumn(0).getInt(), 1);
    }

    // Every code of the FatturaPA schema 1.2.2 lists, no more and no fewer.
    void elenchiFatturaPA_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("codici");
        QTest::newRow("TipoCassa") << "SELECT Sigla FROM TipoCassa"
                                   << "TC01 TC02 TC03 TC04 TC05 TC06 TC07 TC08 TC09 TC10 TC11 TC12 TC13 TC14 TC15 "
                                      "TC16 TC17 TC18 TC19 TC20 TC21 TC22";
        QTest::newRow("TipoAltreRitenute") << "SELECT Sigla FROM TipoAltreRitenute"
                                           << "RT01 RT02 RT03 RT04 RT05 RT06";
        QTest::newRow("CausalePagamento") << "SELECT Sigla FROM CausalePagamento"
                                          << "A B C D E G H I L M N O P Q R S T U V W X Y Z L1 M1 M2 O1 V1 ZO";
        QTest::newRow("RegimeFiscale") << "SELECT Sigla FROM RegimeFiscale"
                                       << "RF01 RF02 RF04 RF05 RF06 RF07 RF08 RF09 RF10 RF11 RF12 RF13 RF14 RF15 "
                                          "RF16 RF17 RF19 RF18";
        QTest::newRow("ModalitaPagamento") << "SELECT Sigla FROM ModalitaPagamento"
                                           << "MP01 MP02 MP03 MP04 MP05 MP06 MP07 MP08 MP09 MP10 MP11 MP12 MP13 "
                                              "MP14 MP15 MP16 MP17 MP18 MP19 MP20 MP21 MP22 MP23";
        QTest::newRow("CondizioniPagamento") << "SELECT Sigla FROM CondizioniPagamento"
                                             << "TP01 TP02 TP03";
        QTest::newRow("Natura") << "SELECT Sigla FROM Natura"
                                << "N1 N2 N2.1 N2.2 N3 N3.1 N3.2 N3.3 N3.4 N3.5 N3.6 N4 N5 N6 N6.1 N6.2 N6.3 N6.4 "
                                   "N6.5 N6.6 N6.7 N6.8 N6.9 N7";
        QTest::newRow("EsigibilitaIva") << "SELECT Sigla FROM EsigibilitaIva"
                                        << "D I S";
        const char *tipi = "TD01 TD02 TD03 TD04 TD05 TD06 TD16 TD17 TD18 TD19 TD20 TD21 TD22 TD23 TD24 TD25 "
                           "TD26 TD27 TD28";
        QTest::newRow("TipoDocumento") << "SELECT Sigla FROM TipoDocumento" << tipi;
        QTest::newRow("AswTipologiaDocumento, tipi")
            << "SELECT AswCod FROM AswTipologiaDocumento WHERE Tipologia=1" << tipi;
        QTest::newRow("AswTipologiaDocumento, caratteristiche")
            << "SELECT AswCod FROM AswTipologiaDocumento WHERE Tipologia=2"
            << "D I S";
    }

    void elenchiFatturaPA()
    {
        QFETCH(QString, sql);
        QFETCH(QString, codici);
        QStringList trovati = Codici(*db, sql);
        QStringList attesi = codici.split(QLatin1Char(' '));
        trovati.sort();
        attesi.sort();
        QCOMPARE(trovati, attesi);
        // Every code has its description.
        const QString tabella = sql.section(QLatin1Char(' '), 3, 3);
        const QString descrizione = tabella == QLatin1String("AswTipologiaDocumento") ? QStringLiteral("AswDescrizione")
                                                                                      : QStringLiteral("Descrizione");
        QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IFNULL(%2,'')=''").arg(tabella, descrizione)), 0);
    }

    void conteggi_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qint64>("righe");
        QTest::newRow("comuni italiani") << "SELECT COUNT(*) FROM ComuniCU WHERE Provincia<>'EE'" << qint64(7904);
        QTest::newRow("province") << "SELECT COUNT(DISTINCT Provincia) FROM ComuniCU WHERE Provincia<>'EE'"
                                  << qint64(107);
        QTest::newRow("stati esteri tra i luoghi di nascita")
            << "SELECT COUNT(*) FROM ComuniCU WHERE Provincia='EE' AND CodiceBelfiore LIKE 'Z%'" << qint64(213);
        QTest::newRow("stati esteri") << "SELECT COUNT(*) FROM StatiEsteri" << qint64(213);
        QTest::newRow("nazioni") << "SELECT COUNT(*) FROM Nazioni" << qint64(249);
        QTest::newRow("province di due lettere")
            << "SELECT COUNT(*) FROM ComuniCU WHERE LENGTH(Provincia)<>2 OR Provincia<>UPPER(Provincia)" << qint64(0);
        QTest::newRow("codici catastali di quattro caratteri")
            << "SELECT COUNT(*) FROM ComuniCU WHERE LENGTH(CodiceBelfiore)<>4" << qint64(0);
        QTest::newRow("una sola versione") << "SELECT COUNT(*) FROM TQVersione" << qint64(1);
    }

    void conteggi()
    {
        QFETCH(QString, sql);
        QFETCH(qint64, righe);
        QCOMPARE(Conta(sql), righe);
    }

    // The birthplace of a tax code, found as the tax-code decoding finds it:
    // characters 12 to 15 looked up in ComuniCU, place and province upper-cased.
    void luogoDiNascita_data()
    {
        QTest::addColumn<QString>("codiceFiscale");
        QTest::addColumn<QString>("luogo");
        QTest::addColumn<QString>("provincia");
        QTest::newRow("Roma") << "RSSMRA80A01H501U"
                              << "ROMA"
                              << "RM";
        QTest::newRow("Milano") << "BNCGNN75L55F205U"
                                << "MILANO"
                                << "MI";
        QTest::newRow("nato negli Stati Uniti") << "SMTJHN70C12Z404S"
                                                << "STATI UNITI D'AMERICA"
                                                << "EE";
        QTest::newRow("nome con accento") << "VRDLCU62T20C745K"
                                          << "CITTÀ DI CASTELLO"
                                          << "PG";
        QTest::newRow("nome con apostrofo") << "FRRSLV88M41A029Y"
                                            << "ACI SANT'ANTONIO"
                                            << "CT";
        QTest::newRow("codice catastale inesistente") << "NTNRSS90E15Z999S"
                                                      << ""
                                                      << "";
    }

    void luogoDiNascita()
    {
        QFETCH(QString, codiceFiscale);
        QFETCH(QString, luogo);
        QFETCH(QString, provincia);
        SQLite::Statement q(*db, "SELECT * FROM ComuniCU WHERE CodiceBelfiore=?");
        q.bind(1, Std(codiceFiscale.mid(11, 4)));
        QString trovato, provinciaTrovata;
        if (q.executeStep()) {
            trovato = Testo(q.getColumn("Descrizione")).toUpper();
            provinciaTrovata = Testo(q.getColumn("Provincia")).toUpper();
        }
        QCOMPARE(trovato, luogo);
        QCOMPARE(provinciaTrovata, provincia);
    }

    // The program's own tax-code decoding on the shipped database, opened as
    // the start-up opens it (a copy, since opening stamps the version).
    void decodificaCodiceFiscale_data()
    {
        QTest::addColumn<QString>("codiceFiscale");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("nato a Roma") << "RSSMRA80A01H501U"
                                     << "01/01/1980;M;ROMA;RM";
        QTest::newRow("nata a Milano") << "BNCGNN75L55F205U"
                                       << "15/07/1975;F;MILANO;MI";
        QTest::newRow("comune con accento") << "VRDLCU62T20C745K"
                                            << "20/12/1962;M;CITTÀ DI CASTELLO;PG";
        QTest::newRow("nato all'estero") << "SMTJHN70C12Z404S"
                                         << "12/03/1970;M;STATI UNITI D'AMERICA;EE";
        QTest::newRow("codice catastale inesistente") << "NTNRSS90E15Z999S"
                                                      << "15/05/1990;M;;";
    }

    void decodificaCodiceFiscale()
    {
        QFETCH(QString, codiceFiscale);
        QFETCH(QString, atteso);
        QTemporaryDir programma;
        QVERIFY(programma.isValid());
        QVERIFY(QFile::copy(FileTabelle(), programma.filePath(QStringLiteral("Tabelle.db"))));
        tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma, programma.path() + QLatin1Char('/'));
        QVERIFY(tqGestioneTabelle::ApriDatabase(tqGestioneTabelle::PercorsoProgramma, QStringLiteral("Tabelle"),
                                                QStringLiteral("dbTabelle")));
        const QString decodificato =
            tqGestioneStringheProgrammi::DecodificaCodiceFiscale(QStringLiteral("dbTabelle"), codiceFiscale);
        tqGestioneTabelle::ChiudiDatabase(QStringLiteral("dbTabelle"));
        QCOMPARE(decodificato, atteso);
    }

    // The reads of the program's windows and procedures, on the fields they name.
    void letture_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("nome del comune conservato com'è") << "SELECT Descrizione FROM ComuniCU WHERE CodiceBelfiore=?"
                                                          << "C745"
                                                          << "Città di Castello";
        QTest::newRow("stato estero della scheda cliente") << "SELECT Descrizione FROM StatiEsteri WHERE Sigla=?"
                                                           << "404"
                                                           << "Stati Uniti D'America";
        QTest::newRow("nazione della sede") << "SELECT Descrizione FROM Nazioni WHERE Sigla=?"
                                            << "IT"
                                            << "Italia";
        QTest::newRow("etichetta del contributo") << "SELECT DescrizioneBreve FROM TipoCassa WHERE Sigla=?"
                                                  << "TC22"
                                                  << "Rivalsa INPS";
        QTest::newRow("etichetta dell'altra ritenuta") << "SELECT DescrizioneBreve FROM TipoAltreRitenute WHERE Sigla=?"
                                                       << "RT04"
                                                       << "Contributo ENASARCO";
        QTest::newRow("causale della ritenuta")
            << "SELECT Descrizione FROM CausalePagamento WHERE Sigla=?"
            << "A"
            << "prestazioni di lavoro autonomo rientranti nell'esercizio di arte o professione abituale";
        QTest::newRow("regime fiscale") << "SELECT Descrizione FROM RegimeFiscale WHERE Sigla=?"
                                        << "RF19"
                                        << "Regime forfettario";
        QTest::newRow("modalità di pagamento") << "SELECT Descrizione FROM ModalitaPagamento WHERE Sigla=?"
                                               << "MP05"
                                               << "bonifico";
        QTest::newRow("tipo documento") << "SELECT AswDescrizione FROM AswTipologiaDocumento WHERE Trim(AswCod)=?"
                                        << "TD04"
                                        << "Nota di credito";
        QTest::newRow("riferimento di esenzione della sigla iva")
            << "SELECT (AswNatura || ' - ' || AswDescrizione) AS Des FROM AswSigleIva WHERE Trim(AswCod)=?"
            << "N-4-017"
            << "N4 - Esente art. 10 c.1 n.18 DPR 633/72";
        QTest::newRow("esenzione dall'imposta di bollo") << "SELECT EsenteBollo FROM ASWSigleIva WHERE AswCod=?"
                                                         << "N-3-101"
                                                         << "1";
        QTest::newRow("cessione intracomunitaria esente da bollo")
            << "SELECT EsenteBollo FROM ASWSigleIva WHERE AswCod=?"
            << "N-3-201"
            << "1";
        QTest::newRow("lettera d'intento soggetta a bollo") << "SELECT EsenteBollo FROM ASWSigleIva WHERE AswCod=?"
                                                            << "N-3-501"
                                                            << "0";
        QTest::newRow("stato estero non più attivo") << "SELECT Attivo FROM StatiEsteri WHERE CodiceBelfiore=?"
                                                     << "Z221"
                                                     << "0";
    }

    void letture()
    {
        QFETCH(QString, sql);
        QFETCH(QString, valore);
        QFETCH(QString, atteso);
        SQLite::Statement q(*db, Std(sql));
        q.bind(1, Std(valore));
        QVERIFY2(q.executeStep(), qPrintable(valore));
        QCOMPARE(Testo(q.getColumn(0)), atteso);
    }

    // Foreign-state codes are the digits of the cadastral code: at most three digits, as the customer card takes.
    void statiEsteriCodiceNumerico()
    {
        SQLite::Statement q(*db, "SELECT Sigla, CodiceBelfiore FROM StatiEsteri");
        static const QRegularExpression tre(QStringLiteral("^[0-9]{3}$"));
        int righe = 0;
        while (q.executeStep()) {
            const QString sigla = Testo(q.getColumn(0));
            QVERIFY2(tre.match(sigla).hasMatch(), qPrintable(sigla));
            QCOMPARE(QStringLiteral("Z") + sigla, Testo(q.getColumn(1)));
            ++righe;
        }
        QCOMPARE(righe, 213);
    }

    // The exemption references from which the company's VAT codes are made.
    void riferimentiEsenzione()
    {
        SQLite::Statement q(*db, "SELECT AswCod, AswNatura, AswDescrizione, EsenteBollo FROM ASWSigleIva "
                                 "WHERE AswNatura NOT IN (SELECT Sigla FROM Natura)");
        QVERIFY2(!q.executeStep(), "riferimento con una natura che FatturaPA non conosce");

        static const QRegularExpression naturaValida(QStringLiteral("^N(1|4|5|7|2\\.[12]|3\\.[1-6]|6\\.[1-9])$"));
        SQLite::Statement tutti(*db, "SELECT AswCod, AswNatura, AswDescrizione, EsenteBollo FROM ASWSigleIva");
        QSet<QString> codiciAzienda;
        int righe = 0;
        while (tutti.executeStep()) {
            const QString cod = Testo(tutti.getColumn(0));
            const QString natura = Testo(tutti.getColumn(1));
            const QString descrizione = Testo(tutti.getColumn(2));
            ++righe;
            // The VAT code card takes at most 7 characters.
            QVERIFY2(cod.size() >= 3 && cod.size() <= 7, qPrintable(cod));
            // Natures valid from 2021: no bare N2, N3 or N6.
            QVERIFY2(naturaValida.match(natura).hasMatch(), qPrintable(cod + QLatin1Char(' ') + natura));
            // The company VAT code is the first, third and last three characters:
            // two references giving the same code would overwrite each other.
            const QString codiceAzienda = cod.left(1) + cod.mid(2, 1) + cod.right(3);
            QVERIFY2(!codiciAzienda.contains(codiceAzienda), qPrintable(cod));
            codiciAzienda.insert(codiceAzienda);
            // The description fits the VAT code's 50 characters and, with " #code#",
            // the 60 of the e-invoice reference text.
            QVERIFY2(!descrizione.isEmpty() && descrizione.size() <= 50, qPrintable(cod));
            QVERIFY((descrizione + QStringLiteral(" #") + cod + QLatin1Char('#')).size() <= 60);
            const int bollo = tutti.getColumn(3).getInt();
            QVERIFY(bollo == 0 || bollo == 1);
        }
        // Enough references that the company opening adds them once and no more.
        QVERIFY(righe > 46);
        // The VAT code card filters the list by the nature digit: every nature has references.
        for (int n = 1; n <= 7; ++n)
            QVERIFY2(
                Conta(QStringLiteral("SELECT COUNT(*) FROM ASWSigleIva WHERE substr(AswNatura,1,2)='N%1'").arg(n)) > 0,
                qPrintable(QString::number(n)));
    }

    // Stamp duty, reference by reference: 1 where the invoice needs none even
    // when its amounts not subject to VAT exceed the threshold.
    void esenzioneBollo_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("esente");
        for (const CasoBollo &c : casiBollo())
            for (const char *codice : c.codici)
                QTest::addRow("%s %s", codice, c.caso) << QString::fromLatin1(codice) << c.esente;
    }

    void esenzioneBollo()
    {
        QFETCH(QString, codice);
        QFETCH(int, esente);
        SQLite::Statement q(*db, "SELECT EsenteBollo FROM ASWSigleIva WHERE AswCod=?");
        q.bind(1, Std(codice));
        QVERIFY2(q.executeStep(), qPrintable(codice));
        QCOMPARE(q.getColumn(0).getInt(), esente);
    }

    // Every reference of the table has its case above.
    void esenzioneBolloOgniRiferimento()
    {
        QStringList elencati;
        for (const CasoBollo &c : casiBollo())
            for (const char *codice : c.codici)
                elencati << QString::fromLatin1(codice);
        QStringList tabella = Codici(*db, QStringLiteral("SELECT AswCod FROM ASWSigleIva"));
        elencati.sort();
        tabella.sort();
        QCOMPARE(tabella, elencati);
    }

    void versione()
    {
        SQLite::Statement q(*db, "SELECT Versione FROM TQVersione");
        QVERIFY(q.executeStep());
        QCOMPARE(Testo(q.getColumn(0)), tqVersioni::VersioneProgramma());
    }

    // A faulty source stops the build with a message and leaves the previous file whole.
    void generatoreSorgenteErrata_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("aggiunta");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("campo in più") << "nazioni.csv" << QByteArray("XX;Paese;altro\r\n") << "nazioni.csv, riga 251";
        QTest::newRow("codice ripetuto") << "nazioni.csv" << QByteArray("IT;Italia di nuovo\r\n")
                                         << "tabella Nazioni, codice \"IT\"";
        QTest::newRow("nome troppo lungo")
            << "comuni.csv" << QByteArray("999999;" + QByteArray(61, 'a') + ";RM;X999\r\n") << "comuni.csv, riga 7906";
        QTest::newRow("provincia di tre lettere")
            << "comuni.csv" << QByteArray("999999;Nuovo;ROM;X999\r\n") << "comuni.csv, riga 7906";
        QTest::newRow("natura sconosciuta") << "asw_sigle_iva.csv" << QByteArray("N-9-001;N9;Altro;0\n")
                                            << "asw_sigle_iva.csv, riga 63: la natura \"N9\"";
        QTest::newRow("bollo non booleano")
            << "asw_sigle_iva.csv" << QByteArray("N-4-099;N4;Esente;si\n") << "asw_sigle_iva.csv, riga 63: \"si\"";
        QTest::newRow("causale senza descrizione")
            << "causale_pagamento.csv" << QByteArray("K;\r\n") << "causale_pagamento_descrizioni.csv";
        QTest::newRow("etichetta di una cassa inesistente")
            << "tipo_cassa_descrizioni_brevi.csv" << QByteArray("TC99;Cassa inesistente\n") << "TC99";
        QTest::newRow("testo non UTF-8") << "stati_esteri.csv" << QByteArray("Z999;Citt\xe0;1\r\n") << "UTF-8";
        QTest::newRow("file mancante") << "tipo_cassa.csv" << QByteArray() << "tipo_cassa.csv";
    }

    void generatoreSorgenteErrata()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, aggiunta);
        QFETCH(QString, messaggio);
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QDir codici(cartella.filePath(QStringLiteral("codici")));
        QVERIFY(QDir().mkpath(codici.path()));
        const QStringList sorgenti = QDir(Sorgenti()).entryList({QStringLiteral("*.csv")}, QDir::Files);
        QVERIFY(!sorgenti.isEmpty());
        for (const QString &s : sorgenti)
            QVERIFY(QFile::copy(QDir(Sorgenti()).filePath(s), codici.filePath(s)));
        QFile sorgente(codici.filePath(file));
        if (aggiunta.isEmpty()) {
            QVERIFY(sorgente.remove());
        } else {
            QVERIFY(sorgente.open(QIODevice::Append));
            QCOMPARE(sorgente.write(aggiunta), aggiunta.size());
            sorgente.close();
        }
        const QString destinazione = cartella.filePath(QStringLiteral("bin/Tabelle.db"));
        QVERIFY(QDir().mkpath(cartella.filePath(QStringLiteral("bin"))));
        QFile precedente(destinazione);
        QVERIFY(precedente.open(QIODevice::WriteOnly));
        precedente.write("database precedente");
        precedente.close();

        QProcess p;
        p.start(Generatore(), {codici.path(), destinazione, QStringLiteral("1.0.0")});
        QVERIFY(p.waitForFinished(120000));
        const QString errore = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(errore.contains(messaggio), qPrintable(errore));
        QVERIFY(precedente.open(QIODevice::ReadOnly));
        QCOMPARE(precedente.readAll(), QByteArray("database precedente"));
        QVERIFY(!QFile::exists(destinazione + QStringLiteral(".tmp")));
        QVERIFY(!QFile::exists(destinazione + QStringLiteral(".tmp-journal")));
    }

    // Sound sources replace the previous file with a complete database.
    void generatoreSostituisceIlFile()
    {
        QTemporaryDir cartella;
        QVERIFY(cartella.isValid());
        const QString destinazione = cartella.filePath(QStringLiteral("Tabelle.db"));
        QFile precedente(destinazione);
        QVERIFY(precedente.open(QIODevice::WriteOnly));
        precedente.write("database precedente");
        precedente.close();

        QProcess p;
        p.start(Generatore(), {Sorgenti(), destinazione, QStringLiteral("2.3.45")});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(!QFile::exists(destinazione + QStringLiteral(".tmp")));
        SQLite::Database nuovo(Std(destinazione), SQLite::OPEN_READONLY);
        QCOMPARE(nuovo.execAndGet("SELECT Versione FROM TQVersione").getString(), std::string("2.3.45"));
        QCOMPARE(nuovo.execAndGet("SELECT COUNT(*) FROM ComuniCU").getInt(), 7904 + 213);
        QCOMPARE(nuovo.execAndGet("PRAGMA journal_mode").getString(), std::string("delete"));
    }
};

PROVA_GUILESS_MAIN(tst_TabelleCodici)
} // namespace tst_tabelle_codici

#include "tst_tabelle_codici.moc"
