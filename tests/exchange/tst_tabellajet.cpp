// The reader of Access databases over the files a user may point it at:
// what is not a regular file or not a Jet database is refused with a reason
// and never crashes the program. A database is read whole or refused: a
// database written here, then cut, zeroed or lied about, is refused by the
// reader, by the import of the earlier billing program (the company as it
// was) and by the conversion of an earlier company folder (Dolvenstra.mdb
// kept), each with the file and the cause.
#include "support/ArchivioJetDiProva.h"
#include "support/AziendaDiProva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"
#include "exchange/ConversioneDolvenstra.h"
#include "exchange/ImportazioneTirpel.h"
#include "exchange/TabellaJet.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <limits>

namespace tst_tabellajet {

namespace {

namespace jet = ArchivioJetDiProva;

// What a test does to the database written.
enum class Danno {
    Nessuno,
    Taglio30,            // cut to 30 % of its length
    Taglio90,            // cut to 90 %
    Taglio30Pagine,      // cut to 30 % of its pages
    UnaPaginaInMeno,     // the last page missing
    PaginaDatiAzzerata,  // a data page of the invoices all zeros
    DefinizioneAzzerata, // the invoices' definition page all zeros
    RigheInPiu,          // the invoices' definition declares one row more
    RigheAZero,          // ... declares none
    MappaOltreLaFine,    // the invoices' page map starts past the end of the file
    MappaSenzaRiga,      // the invoices' definition names a page map row that is not there (upsets the library)
    ProprietaVuote,      // the catalogue marks the invoices' properties there, with none (the library prints blanks)
    ProprietaERighe,     // ... and the invoices' definition declares one row more
};

// The earlier billing program's tables and those of an earlier company
// (a studio and 150 customers), in one database.
QList<jet::Tabella> Tabelle()
{
    QList<jet::Tabella> t = jet::ArchivioTirpel();
    t.append({QStringLiteral("DatiStudio"),
              {{"Sigla", jet::Tipo::Testo}, {"Denominazione", jet::Tipo::Testo}},
              {{QStringLiteral("OLD"), QStringLiteral("Studio Vecchio")}}});
    jet::Tabella rubrica{
        QStringLiteral("Rubrica"),
        {{"ID", jet::Tipo::Intero}, {"Codice", jet::Tipo::Intero}, {"RagioneSociale", jet::Tipo::Testo}},
        {}};
    for (int i = 1; i <= 150; ++i)
        rubrica.righe.append({i, i, QStringLiteral("Cliente %1").arg(i)});
    t.append(rubrica);
    return t;
}

void Metti32(QByteArray &d, qsizetype pos, quint32 v)
{
    qToLittleEndian<quint32>(v, d.data() + pos);
}

QByteArray Danneggia(QByteArray d, const jet::Pagine &p, Danno danno)
{
    const QString fatture = QStringLiteral("TVFAT2");
    const qsizetype definizione = qsizetype(p.definizione.value(fatture)) * jet::Pagina;
    // The invoices' page map is the fifth row of the maps page.
    const qsizetype mappe = qsizetype(p.mappe) * jet::Pagina;
    const qsizetype mappa = mappe + qFromLittleEndian<quint16>(d.constData() + mappe + 14 + 2 * 4);
    switch (danno) {
    case Danno::Nessuno:
        break;
    case Danno::Taglio30:
        d.truncate(d.size() * 30 / 100);
        break;
    case Danno::Taglio90:
        d.truncate(d.size() * 90 / 100);
        break;
    case Danno::Taglio30Pagine:
        d.truncate(qsizetype(p.totale * 30 / 100) * jet::Pagina);
        break;
    case Danno::UnaPaginaInMeno:
        d.truncate(d.size() - jet::Pagina);
        break;
    case Danno::PaginaDatiAzzerata:
        d.replace(qsizetype(p.dati.value(fatture).at(1)) * jet::Pagina, jet::Pagina, QByteArray(jet::Pagina, '\0'));
        break;
    case Danno::DefinizioneAzzerata:
        d.replace(definizione, jet::Pagina, QByteArray(jet::Pagina, '\0'));
        break;
    case Danno::RigheInPiu:
        Metti32(d, definizione + jet::PosizioneRighe, 401);
        break;
    case Danno::RigheAZero:
        Metti32(d, definizione + jet::PosizioneRighe, 0);
        break;
    case Danno::MappaOltreLaFine:
        Metti32(d, mappa + 1, quint32(p.totale + 100));
        break;
    case Danno::MappaSenzaRiga:
        d[definizione + 55] = char(0xff);
        break;
    case Danno::ProprietaERighe:
        Metti32(d, definizione + jet::PosizioneRighe, 401);
        [[fallthrough]];
    case Danno::ProprietaVuote: {
        // The invoices' row of the catalogue is its second: it ends where
        // the first begins, with the mask of its fields; the fifth is LvProp.
        const qsizetype catalogo = qsizetype(p.righeCatalogo) * jet::Pagina;
        const qsizetype fine = catalogo + qFromLittleEndian<quint16>(d.constData() + catalogo + 14);
        d[fine - 1] = char(d.at(fine - 1) | 0x10);
        break;
    }
    }
    return d;
}

void Scrivi(const QString &file, const QByteArray &dati)
{
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dati), dati.size());
}

QByteArray Leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the import replaces, row by row.
QString Impronta(tqGestioneTabelle::Connessione &c)
{
    QStringList r;
    for (const char *t : {"Rubrica", "RubricaPersone", "RubricaSedi", "FattureEmesse", "Incassi", "ImportiDaFatturare"})
        r << c.Valore(QStringLiteral("SELECT COUNT(*) || ':' || IFNULL(GROUP_CONCAT(rowid), '') FROM ") +
                      QLatin1String(t))
                 .toString();
    r << c.Valore(QStringLiteral("SELECT GROUP_CONCAT(RagioneSociale) FROM Rubrica")).toString();
    return r.join(QLatin1Char('|'));
}

} // namespace

class TestTabellaJet : public QObject
{
    Q_OBJECT

private slots:
    void rifiutati_data();
    void rifiutati();
    void interoORifiutato_data();
    void interoORifiutato();
    void date_data();
    void date();
    void dateImportate();
};

void TestTabellaJet::rifiutati_data()
{
    QTest::addColumn<QString>("nome");    // file made in the temporary folder
    QTest::addColumn<QByteArray>("dati"); // its bytes
    QTest::addColumn<QString>("tipo");    // "file", "cartella", "link", "nessuno"
    QTest::addColumn<QString>("motivo");  // the start of the reason

    // The first bytes of a Jet 4 database, followed by pages of nothing.
    QByteArray intestazione("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24);
    QByteArray vuoto = intestazione + QByteArray(4096 * 3 - intestazione.size(), '\0');
    QTest::newRow("missing") << "TIRPEL.MDB" << QByteArray() << "nessuno"
                             << "Il file";
    QTest::newRow("folder") << "TIRPEL.MDB" << QByteArray() << "cartella"
                            << "Il file";
    QTest::newRow("link to a database-looking file") << "TIRPEL.MDB" << vuoto << "link"
                                                     << "Il file";
    QTest::newRow("empty file") << "TIRPEL.MDB" << QByteArray() << "file"
                                << "Il file";
    QTest::newRow("text file") << "TIRPEL.MDB" << QByteArray("CLI_COD;CLI_RAG\n1;Rossi\n") << "file"
                               << "Il file";
    QTest::newRow("dBASE table") << "TIRPEL.MDB" << QByteArray("\x03\x7d\x01\x01\x00\x00\x00\x00", 8).repeated(64)
                                 << "file"
                                 << "Il file";
    QTest::newRow("header only, no pages") << "TIRPEL.MDB" << intestazione << "file"
                                           << "Il file";
    QTest::newRow("header and empty pages") << "TIRPEL.MDB" << vuoto << "file"
                                            << "";
}

void TestTabellaJet::rifiutati()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, dati);
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(nome);
    if (tipo == QLatin1String("cartella")) {
        QVERIFY(QDir(dir.path()).mkdir(nome));
    } else if (tipo == QLatin1String("link")) {
        const QString vero = dir.filePath(QStringLiteral("vero.mdb"));
        QFile f(vero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dati);
        f.close();
        QVERIFY(QFile::link(vero, file));
    } else if (tipo == QLatin1String("file")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dati);
    }

    QString perche;
    const std::unique_ptr<TabellaJet> t = TabellaJet::Apri(file, QStringLiteral("TIRVO2"), &perche);
    QVERIFY(!t);
    QVERIFY2(perche.startsWith(motivo), qPrintable(perche));
    QString percheTabelle;
    const QStringList tabelle = TabellaJet::Tabelle(file, &percheTabelle);
    QVERIFY(tabelle.isEmpty());
    QVERIFY2(percheTabelle.startsWith(motivo), qPrintable(percheTabelle));
}

void TestTabellaJet::interoORifiutato_data()
{
    QTest::addColumn<Danno>("danno");
    QTest::addColumn<QString>("causa"); // in the reason; "" for the whole file, read

    const QString lunghezza = QStringLiteral("è danneggiato o incompleto: la sua lunghezza");
    QTest::newRow("whole") << Danno::Nessuno << "";
    QTest::newRow("cut to 30 %") << Danno::Taglio30 << lunghezza;
    QTest::newRow("cut to 90 %") << Danno::Taglio90 << lunghezza;
    QTest::newRow("cut to 30 % of its pages")
        << Danno::Taglio30Pagine << "è danneggiato o incompleto: la tabella TIRVO2 si estende alla pagina";
    QTest::newRow("one page short") << Danno::UnaPaginaInMeno
                                    << "è danneggiato o incompleto: la tabella Rubrica si estende alla pagina";
    QTest::newRow("a data page zeroed") << Danno::PaginaDatiAzzerata
                                        << "è danneggiato o incompleto: la tabella TVFAT2 dichiara 400 righe, ma se ne "
                                           "leggono";
    QTest::newRow("the definition zeroed")
        << Danno::DefinizioneAzzerata << "è danneggiato o incompleto: la definizione della tabella TVFAT2";
    QTest::newRow("one row more declared")
        << Danno::RigheInPiu
        << "è danneggiato o incompleto: la tabella TVFAT2 dichiara 401 righe, ma se ne leggono 400";
    QTest::newRow("no row declared") << Danno::RigheAZero
                                     << "è danneggiato o incompleto: la tabella TVFAT2 dichiara 0 righe, ma se ne "
                                        "leggono 400";
    QTest::newRow("page map past the end")
        << Danno::MappaOltreLaFine << "è danneggiato o incompleto: la tabella TVFAT2 si estende alla pagina";
    QTest::newRow("a crafted file that upsets the library")
        << Danno::MappaSenzaRiga << "si è interrotta: il file è danneggiato o non è un database Access leggibile";
    // What the library prints on its own is neither the tables nor the reason.
    QTest::newRow("properties the library cannot parse") << Danno::ProprietaVuote << "";
    QTest::newRow("properties the library cannot parse, one row more declared")
        << Danno::ProprietaERighe
        << "è danneggiato o incompleto: la tabella TVFAT2 dichiara 401 righe, ma se ne leggono 400";
}

void TestTabellaJet::interoORifiutato()
{
    QFETCH(Danno, danno);
    QFETCH(QString, causa);
    AziendaDiProva::Azienda azienda;
    const QString tirpel = azienda.cartelle.radice() + QStringLiteral("TIRPEL.MDB");
    const jet::Pagine pagine = jet::Scrivi(tirpel, Tabelle());
    const QByteArray dati = Danneggia(Leggi(tirpel), pagine, danno);
    Scrivi(tirpel, dati);
    const QStringList nomi{"TIRVO2", "TVFAT2", "TVINC2", "DatiStudio", "Rubrica"};
    const bool intero = causa.isEmpty();
    // A reason is the reader's text from its first character.
    static const QRegularExpression inizio(QStringLiteral("^(Il file|La lettura del file) "));

    // The reader.
    QString motivo;
    const std::vector<std::unique_ptr<TabellaJet>> t = TabellaJet::Apri(tirpel, nomi, &motivo);
    if (intero) {
        QCOMPARE(t.size(), size_t(5));
        QCOMPARE(t[1]->NumeroRighe(), 400);
        QCOMPARE(t[1]->Valore(399, QStringLiteral("FAT_NUM")).toInt(), 400);
        QCOMPARE(t[4]->Valore(149, QStringLiteral("RagioneSociale")).toString(), QStringLiteral("Cliente 150"));
    } else {
        QVERIFY(t.empty());
        QVERIFY2(motivo.contains(tirpel) && motivo.contains(causa), qPrintable(motivo));
        QVERIFY2(inizio.match(motivo).hasMatch(), qPrintable(motivo));
    }

    // The import of the earlier billing program, over a company with data.
    azienda.InserisciRiga(QStringLiteral("Rubrica"), {{"Codice", 99}, {"RagioneSociale", "Cliente esistente"}});
    const qint32 fattura = azienda.InserisciRiga(QStringLiteral("FattureEmesse"),
                                                 {{"codRubrica", 99}, {"NumeroDocumento", 1}, {"SegnoMovimento", 1}});
    azienda.InserisciRiga(QStringLiteral("Incassi"), {{"IDFatturaEmessa", fattura}});
    tqGestioneTabelle::Connessione &db = *azienda.connessione();
    const QString prima = Impronta(db);
    try {
        ImportazioneTirpel::ImportaArchivioTirpel(db, tirpel, QStringLiteral("2"));
        QVERIFY2(intero, "a damaged file imported");
        QCOMPARE(db.Valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesse")).toInt(), 400);
    } catch (const Errore &e) {
        QVERIFY2(!intero, qPrintable(e.Descrizione()));
        QVERIFY2(e.Descrizione().contains(tirpel) && e.Descrizione().contains(causa), qPrintable(e.Descrizione()));
        QVERIFY2(inizio.match(e.Descrizione()).hasMatch(), qPrintable(e.Descrizione()));
        QCOMPARE(Impronta(db), prima);
    }

    // The conversion of an earlier company folder.
    const QString cartella = azienda.cartelle.ditte() + QStringLiteral("OLD/");
    Scrivi(cartella + QStringLiteral("Dolvenstra.mdb"), dati);
    try {
        ConversioneDolvenstra::ConvertiCartella(QStringLiteral("OLD"));
        QVERIFY2(intero, "a damaged file converted");
        QCOMPARE(QDir(cartella).entryList(QDir::Files), QStringList{"Velmorasti.db"});
        QCOMPARE(AziendaDiProva::Leggi(cartella + QStringLiteral("Velmorasti.db"),
                                       QStringLiteral("SELECT COUNT(*) FROM Rubrica"))
                     .toInt(),
                 150);
    } catch (const Errore &e) {
        QVERIFY2(!intero, qPrintable(e.Descrizione()));
        QVERIFY2(inizio.match(e.Descrizione()).hasMatch(), qPrintable(e.Descrizione()));
        const QString origine = QFileInfo(cartella + QStringLiteral("Dolvenstra.mdb")).absoluteFilePath();
        QVERIFY2(e.Descrizione().contains(origine) && e.Descrizione().contains(causa), qPrintable(e.Descrizione()));
        QCOMPARE(QDir(cartella).entryList(QDir::Files), QStringList{"Dolvenstra.mdb"});
        QCOMPARE(Leggi(cartella + QStringLiteral("Dolvenstra.mdb")), dati);
    }
}

void TestTabellaJet::date_data()
{
    QTest::addColumn<QVariant>("scritto"); // what the file holds (a double as it is)
    QTest::addColumn<QVariant>("letto");   // what the reader gives; none: the file is refused

    QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)))
                                   << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10), Qt::UTC));
    QTest::newRow("midnight: a date alone")
        << QVariant(QDateTime(QDate(2024, 3, 1), QTime(0, 0))) << QVariant(QDate(2024, 3, 1));
    QTest::newRow("day 0") << QVariant(QDate(1899, 12, 30)) << QVariant(QDate(1899, 12, 30));
    // The library prints none of these.
    QTest::newRow("the day before day 0, at 6:00") << QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0)))
                                                   << QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC));
    QTest::newRow("before 1900") << QVariant(QDate(1800, 1, 1)) << QVariant(QDate(1800, 1, 1));
    QTest::newRow("the first day of the format") << QVariant(QDate(100, 1, 1)) << QVariant(QDate(100, 1, 1));
    QTest::newRow("year 9999") << QVariant(QDate(9999, 12, 31)) << QVariant(QDate(9999, 12, 31));
    QTest::newRow("year 9999, its last second") << QVariant(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)))
                                                << QVariant(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC));
    QTest::newRow("past the year 9999") << QVariant(2958466.0) << QVariant();
    QTest::newRow("before the year 100") << QVariant(-657435.0) << QVariant();
    QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << QVariant();
}

// A date is read as the file holds it, or the file is refused naming the
// table, the row and the field: never an empty value where the file had one.
void TestTabellaJet::date()
{
    QFETCH(QVariant, scritto);
    QFETCH(QVariant, letto);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DATE.MDB"));
    jet::Scrivi(file, {{QStringLiteral("Scadenze"),
                        {{"ID", jet::Tipo::Intero}, {"Scadenza", jet::Tipo::Data}},
                        {{1, QDate(2020, 5, 6)}, {2, scritto}, {3, QVariant()}}}});
    QString motivo;
    const std::unique_ptr<TabellaJet> t = TabellaJet::Apri(file, QStringLiteral("Scadenze"), &motivo);
    if (!letto.isValid()) {
        QVERIFY(!t);
        QCOMPARE(motivo, QStringLiteral("Il file %1 è danneggiato o incompleto: il campo Scadenza della riga 2 della "
                                        "tabella Scadenze non contiene una data valida.")
                             .arg(file));
        return;
    }
    QVERIFY2(t, qPrintable(motivo));
    QCOMPARE(t->Valore(0, QStringLiteral("Scadenza")), QVariant(QDate(2020, 5, 6)));
    QCOMPARE(t->Valore(1, QStringLiteral("Scadenza")), letto);
    QVERIFY(t->Valore(2, QStringLiteral("Scadenza")).isNull());
}

// Through the import of the earlier billing program: an invoice of the year
// 9999 and a collection of 1800 are stored with their dates.
void TestTabellaJet::dateImportate()
{
    AziendaDiProva::Azienda azienda;
    const QString tirpel = azienda.cartelle.radice() + QStringLiteral("TIRPEL.MDB");
    QList<jet::Tabella> tabelle = jet::ArchivioTirpel(20);
    tabelle[1].righe[19][2] = QDate(9999, 12, 31); // invoice 20, not collected
    tabelle[2].righe[1][2] = QDate(1800, 1, 1);    // the collection of invoice 2
    jet::Scrivi(tirpel, tabelle);
    tqGestioneTabelle::Connessione &db = *azienda.connessione();
    ImportazioneTirpel::ImportaArchivioTirpel(db, tirpel, QStringLiteral("2"));
    QCOMPARE(db.Valore(QStringLiteral("SELECT DataDocumento FROM FattureEmesse WHERE NumeroDocumento = 20")).toDate(),
             QDate(9999, 12, 31));
    QCOMPARE(db.Valore(QStringLiteral("SELECT Incassi.DataIncasso FROM Incassi JOIN FattureEmesse ON "
                                      "FattureEmesse.ID = Incassi.IDFatturaEmessa WHERE NumeroDocumento = 2"))
                 .toDate(),
             QDate(1800, 1, 1));
}

PROVA_MAIN(TestTabellaJet)
} // namespace tst_tabellajet

#include "tst_tabellajet.moc"
