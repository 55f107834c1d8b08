// The conversion of the earlier fee-billing program's company folders, on a
// real data folder: each old database is an SQLite file of the old shape,
// read into the table interface (real Access files, whole and damaged, are
// fed to the Access reader by the reader's own tests; a file that is neither
// goes to it and fails for real). What is copied, dropped, reset and added; the catalogue rebuilt
// from every company folder; a company of this program never touched; a
// damaged file told and its folder left for a later run.
#include "support/AziendaDiProva.h"

#include "common/tqGestioneTabelle.h"
#include "companies/mCataloghi.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "exchange/ConversioneDolvenstra.h"
#include "exchange/RegistraScambioDati.h"
#include "shell/Avvio.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

namespace tst_conversionedolvenstra {

namespace tg = tqGestioneTabelle;
using namespace AziendaDiProva;

namespace {

// An old table read into memory, its column kinds from the declared types.
class TabellaInMemoria : public TabellaOrigine
{
public:
    QList<Colonna> colonne;
    QList<QVariantList> righe;
    const QList<Colonna> &Colonne() const override { return colonne; }
    int NumeroRighe() const override { return int(righe.size()); }
    using TabellaOrigine::Valore;
    QVariant Valore(int riga, int colonna) const override { return righe.at(riga).value(colonna); }
};

bool FileSqlite(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

// The old database: an SQLite file of the old shape; any other file goes to
// the Access reader.
ConversioneDolvenstra::Tabelle LeggiVecchio(const QString &file)
{
    if (!FileSqlite(file))
        return ConversioneDolvenstra::LeggiArchivioJet(file);
    ConversioneDolvenstra::Tabelle tabelle;
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement elenco(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    while (elenco.executeStep()) {
        const std::string nome = elenco.getColumn(0).getString();
        auto t = std::make_shared<TabellaInMemoria>();
        SQLite::Statement q(db, "SELECT * FROM \"" + nome + "\"");
        for (int c = 0; c < q.getColumnCount(); ++c) {
            const QString tipo = QString::fromStdString(q.getColumnDeclaredType(c)).toUpper();
            TabellaOrigine::Colonna col{QString::fromUtf8(q.getColumnName(c)), TabellaOrigine::Tipo::Testo, 50, 0};
            if (tipo == QLatin1String("INTEGER"))
                col.tipo = TabellaOrigine::Tipo::Intero;
            else if (tipo == QLatin1String("REAL"))
                col.tipo = TabellaOrigine::Tipo::Numero;
            else if (tipo == QLatin1String("DATE"))
                col.tipo = TabellaOrigine::Tipo::Data;
            else if (tipo == QLatin1String("BOOLEAN"))
                col.tipo = TabellaOrigine::Tipo::SiNo;
            t->colonne << col;
        }
        while (q.executeStep()) {
            QVariantList riga;
            for (int c = 0; c < q.getColumnCount(); ++c) {
                const SQLite::Column v = q.getColumn(c);
                if (v.isNull())
                    riga << QVariant();
                else if (t->colonne.at(c).tipo == TabellaOrigine::Tipo::Data)
                    riga << QDate::fromString(QString::fromStdString(v.getString()), Qt::ISODate);
                else if (t->colonne.at(c).tipo == TabellaOrigine::Tipo::SiNo)
                    riga << (v.getInt() != 0);
                else if (v.isInteger())
                    riga << QVariant(qint64(v.getInt64()));
                else if (v.isFloat())
                    riga << v.getDouble();
                else
                    riga << QString::fromStdString(v.getString());
            }
            t->righe << riga;
        }
        tabelle.append({QString::fromStdString(nome), t});
    }
    return tabelle;
}

// Writes an old database with the given statements.
void ScriviVecchio(const QString &file, const QStringList &istruzioni)
{
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    for (const QString &s : istruzioni)
        db.exec(s.toStdString());
}

void Scrivi(const QString &file, const QByteArray &contenuto)
{
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

// A company of the old program: the studio, two customers, an invoice with
// its contribution amounts, its collection and one collection of a missing
// invoice, VAT codes 22 and ES, three services, a subscription, a case, a
// credit note and a bank.
const QStringList Completo = {
    "CREATE TABLE DatiStudio (Sigla TEXT, Denominazione TEXT, PercentualeIva REAL, RitenutaAcconto REAL, "
    "CassaPrevidenza REAL, ContributoPrevidenziale REAL, DescrizioneDocumento TEXT, Parametro TEXT)",
    "INSERT INTO DatiStudio VALUES ('abc', 'Studio Rossi & C.', 20, 20, 2, 4, 'Parcella', 'x')",
    "CREATE TABLE Rubrica (ID INTEGER, Codice INTEGER, RagioneSociale TEXT, PartitaIva TEXT, "
    "CodBancaAppoggio TEXT, TmpPI TEXT)",
    "INSERT INTO Rubrica VALUES (7, 1, 'Alfa Srl', '01234567890', 'B1', 'x'), (9, 2, 'Beta Snc', NULL, NULL, NULL)",
    "CREATE TABLE RubricaPersone (ID INTEGER, IDRubrica INTEGER, Cognome TEXT, Nome TEXT)",
    "INSERT INTO RubricaPersone VALUES (1, 7, 'Rossi', 'Mario')",
    "CREATE TABLE FattureEmesse (ID INTEGER, codRubrica INTEGER, NumeroDocumento INTEGER, DataDocumento DATE, "
    "Importo REAL, ContributoPrevidenziale REAL, CassaPrevidenza REAL, SegnoMovimento INTEGER, Esportato BOOLEAN)",
    "INSERT INTO FattureEmesse VALUES (3, 1, 12, '2006-03-15', 1250.5, 24.5, 12.25, 0, 1)",
    "CREATE TABLE Incassi (ID INTEGER, IDFatturaEmessa INTEGER, DataIncasso DATE, Importo REAL)",
    "INSERT INTO Incassi VALUES (1, 3, '2006-04-01', 1250.5), (2, 44, '2006-04-02', 10)",
    "CREATE TABLE SigleIva (Codice TEXT, Descrizione TEXT, Aliquota REAL, Natura INTEGER)",
    "INSERT INTO SigleIva VALUES ('   22', 'Ventidue', 22, 3), ('ES', 'Esente', 0, 4), ('  20', 'Venti', 20, 1)",
    "CREATE TABLE Programmi (SiglaProgramma TEXT, Descrizione TEXT, TipoAddebito INTEGER, CodSiglaIva TEXT, "
    "Importo01 REAL)",
    "INSERT INTO Programmi VALUES ('SERV', 'Servizio', 0, NULL, 5), ('SPESE', 'Spese', 1, '', 0), "
    "('ALTRO', 'Altro', 0, '   20', 0)",
    "CREATE TABLE Abbonamenti (ID INTEGER, codSiglaProgramma TEXT, codRubrica INTEGER, ModalitaFatturazione "
    "INTEGER, ScontoFinoA DATE, Importo01 REAL)",
    "INSERT INTO Abbonamenti VALUES (1, 'SERV', 1, 2, '2006-12-31', 100)",
    "CREATE TABLE Pratiche (ID INTEGER, Descrizione TEXT)",
    "INSERT INTO Pratiche VALUES (1, 'Pratica')",
    "CREATE TABLE NoteCredito (ID INTEGER, Importo REAL)",
    "INSERT INTO NoteCredito VALUES (1, 5)",
    "CREATE TABLE BancheAppoggio (ID INTEGER, Descrizione TEXT)",
    "INSERT INTO BancheAppoggio VALUES (1, 'Banca')",
};

} // namespace

class TestConversioneDolvenstra : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void daConvertire_data();
    void daConvertire();
    void conversione();
    void registrazione();

private:
    QString ditte() const { return m_c->ditte(); }
    QVariant leggi(const QString &codice, const QString &sql) const { return Leggi(m_c->fileAzienda(codice), sql); }
    QStringList catalogo() const
    {
        QStringList righe;
        SQLite::Database db((m_c->dati() + QStringLiteral("CatalogoDitte.db")).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement q(db, "SELECT Codice, Descrizione, Chiave FROM ElencoAziende ORDER BY Codice");
        while (q.executeStep())
            righe << QStringLiteral("%1|%2|%3")
                         .arg(QString::fromStdString(q.getColumn(0).getString()),
                              QString::fromStdString(q.getColumn(1).getString()),
                              QString::fromStdString(q.getColumn(2).getString()));
        return righe;
    }
    QStringList file(const QString &cartella) const
    {
        return QDir(ditte() + cartella).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    std::unique_ptr<CartelleDiProva> m_c;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    ConversioneDolvenstra::LetturaArchivio m_lettura;
};

void TestConversioneDolvenstra::init()
{
    m_c = std::make_unique<CartelleDiProva>();
    m_messaggi = std::make_unique<MessaggiScriptati>();
    m_lettura = ConversioneDolvenstra::ImpostaLetturaArchivio(&LeggiVecchio);
}

void TestConversioneDolvenstra::cleanup()
{
    ConversioneDolvenstra::ImpostaLetturaArchivio(m_lettura);
    ChiudiTutto();
    m_messaggi.reset();
    m_c.reset();
}

void TestConversioneDolvenstra::daConvertire_data()
{
    QTest::addColumn<QStringList>("contenuto"); // files of the folder; "->" makes a link
    QTest::addColumn<QString>("atteso");        // the old database found, "" when the folder is not converted
    QTest::newRow("old database") << QStringList{"Dolvenstra.mdb", "Dolvenstra.ldb"} << "Dolvenstra.mdb";
    QTest::newRow("capital letters") << QStringList{"DOLVENSTRA.MDB"} << "DOLVENSTRA.MDB";
    QTest::newRow("a company of this program") << QStringList{"Dolvenstra.mdb", "Velmorasti.db"} << "";
    QTest::newRow("empty folder") << QStringList{} << "";
    QTest::newRow("a link") << QStringList{"->Dolvenstra.mdb"} << "";
}

void TestConversioneDolvenstra::daConvertire()
{
    QFETCH(QStringList, contenuto);
    QFETCH(QString, atteso);
    const QString cartella = ditte() + QStringLiteral("X1/");
    QVERIFY(QDir().mkpath(cartella));
    for (const QString &f : contenuto) {
        if (f.startsWith(QLatin1String("->"))) {
            Scrivi(m_c->radice() + QStringLiteral("altrove.mdb"), "x");
            QVERIFY(QFile::link(m_c->radice() + QStringLiteral("altrove.mdb"), cartella + f.mid(2)));
        } else {
            Scrivi(cartella + f, "x");
        }
    }
    const QString trovato = ConversioneDolvenstra::ArchivioDaConvertire(cartella);
    QCOMPARE(trovato, atteso.isEmpty() ? QString() : QFileInfo(cartella + atteso).absoluteFilePath());
}

void TestConversioneDolvenstra::conversione()
{
    // Folders in name order: a company of this program that also holds an old
    // file, a damaged old file, a company without a studio row, a copy, the
    // converted one in small letters.
    QVERIFY(CreaAzienda(QStringLiteral("0001"), {{"Sigla", "0001"}, {"Denominazione", "Esistente"}}));
    Scrivi(ditte() + QStringLiteral("0001/Dolvenstra.mdb"), "x");
    Scrivi(ditte() + QStringLiteral("ROTTO/Dolvenstra.mdb"), "non un archivio");
    // A value the new database refuses halfway: the folder stays as it was.
    ScriviVecchio(ditte() + QStringLiteral("MALE/Dolvenstra.mdb"),
                  {QStringLiteral("CREATE TABLE DatiStudio (Sigla TEXT, Denominazione TEXT)"),
                   QStringLiteral("INSERT INTO DatiStudio VALUES ('MALE', 'Male')"),
                   QStringLiteral("CREATE TABLE FattureEmesse (ID INTEGER, NumeroDocumento TEXT)"),
                   QStringLiteral("INSERT INTO FattureEmesse VALUES (1, '12'), (2, 'dodici')")});
    ScriviVecchio(ditte() + QStringLiteral("SENZA/Dolvenstra.mdb"),
                  {QStringLiteral("CREATE TABLE DatiStudio (Sigla TEXT, Denominazione TEXT)")});
    Scrivi(ditte() + QStringLiteral("VECCHIA.BAK/Dolvenstra.mdb"), "x");
    ScriviVecchio(ditte() + QStringLiteral("abc/Dolvenstra.mdb"), Completo);
    Scrivi(ditte() + QStringLiteral("abc/Dolvenstra.ldb"), "lock");

    mStruttureMDB::StrutturaCatalogoDitte();
    QVERIFY(tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), MainModulo::ConnessioneCatalogo));
    tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo)
        .Esegui(QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione) VALUES ('OLD', 'Sparita')"));
    const QList<mCataloghi::Avviso> r = ConversioneDolvenstra::ConvertiArchiviPrecedenti();

    // The catalogue lists every company folder, converted or not; the folder
    // in small letters takes its code's capitals.
    QCOMPARE(catalogo(), (QStringList{"0001|Esistente|ESISTENTE", "ABC|Studio Rossi & C.|STUDIOROSSIC"}));

    // What the window is to tell, folder by folder: the file that cannot be
    // read, the value refused, the collection of a missing invoice. Nothing
    // is shown here.
    QVERIFY(m_messaggi->richieste().isEmpty());
    QCOMPARE(r.size(), 3);
    const QString errore = QStringLiteral("Errore nell'apertura dell'azienda con codice '%1'; l'azienda non verrà "
                                          "aggiunto al catalogo!");
    QVERIFY2(r.at(0).testo.startsWith(errore.arg(QStringLiteral("MALE"))), qPrintable(r.at(0).testo));
    QVERIFY(r.at(0).grave);
    QVERIFY2(r.at(1).testo.startsWith(errore.arg(QStringLiteral("ROTTO"))), qPrintable(r.at(1).testo));
    QVERIFY(r.at(1).grave);
    QVERIFY2(r.at(2).testo.contains(QStringLiteral("'abc'")) &&
                 r.at(2).testo.contains(QStringLiteral("Incassi: 1 riga")),
             qPrintable(r.at(2).testo));
    QVERIFY(!r.at(2).grave);
    QCOMPARE(r.at(2).titolo, QStringLiteral("Importazione da Dolvenstra"));

    // Folders: the old files go only where the new database is complete.
    QCOMPARE(file(QStringLiteral("ABC")), QStringList{"Velmorasti.db"});
    QCOMPARE(file(QStringLiteral("SENZA")), QStringList{"Velmorasti.db"});
    QCOMPARE(file(QStringLiteral("ROTTO")), QStringList{"Dolvenstra.mdb"});
    QCOMPARE(file(QStringLiteral("MALE")), QStringList{"Dolvenstra.mdb"});
    QCOMPARE(file(QStringLiteral("VECCHIA.BAK")), QStringList{"Dolvenstra.mdb"});
    QVERIFY(file(QStringLiteral("0001")).contains(QStringLiteral("Dolvenstra.mdb")));
    QCOMPARE(leggi(QStringLiteral("0001"), QStringLiteral("SELECT Denominazione FROM DatiStudio")).toString(),
             QStringLiteral("Esistente"));
    QCOMPARE(leggi(QStringLiteral("0001"), QStringLiteral("SELECT COUNT(*) FROM SigleIva")).toInt(), 0);

    // The converted company: the studio with the new settings' defaults.
    const QString abc = QStringLiteral("ABC");
    QCOMPARE(leggi(abc, QStringLiteral("SELECT Denominazione || '|' || DescrizioneDocumento || '|' || "
                                       "DescrizioneDocumentoNC || '|' || DescrizioneDocumentoPF || '|' || TipoRA || "
                                       "'|' || AlqRA || '|' || AssoggettamentoRA1 FROM DatiStudio"))
                 .toString(),
             QStringLiteral("Studio Rossi & C.|Fattura|Nota di Credito|Fattura Pro-forma||0|0"));
    // Customers with their keys, without the dropped columns, country and IPA empty.
    QCOMPARE(leggi(abc, QStringLiteral("SELECT GROUP_CONCAT(ID || ':' || Codice || ':' || RagioneSociale || ':' || "
                                       "IdPaese || IPA, ',') FROM (SELECT * FROM Rubrica ORDER BY ID)"))
                 .toString(),
             QStringLiteral("7:1:Alfa Srl:,9:2:Beta Snc:"));
    QCOMPARE(leggi(abc, QStringLiteral("SELECT Cognome FROM RubricaPersone WHERE IDRubrica = 7")).toString(),
             QStringLiteral("Rossi"));
    // The invoice as an invoice of the first numbering, its contributions in Cassa1 and Cassa2.
    QCOMPARE(leggi(abc, QStringLiteral("SELECT Importo || '|' || Cassa1 || '|' || Cassa2 || '|' || SegnoMovimento "
                                       "|| '|' || Sezionale || '|' || DataDocumento || '|' || Esportato FROM "
                                       "FattureEmesse WHERE ID = 3"))
                 .toString(),
             QStringLiteral("12505000|245000|122500|1|0|2006-03-15|1"));
    QCOMPARE(leggi(abc, QStringLiteral("SELECT GROUP_CONCAT(ID) FROM Incassi")).toString(), QStringLiteral("1"));
    // Not carried over.
    QCOMPARE(leggi(abc, QStringLiteral("SELECT COUNT(*) FROM Pratiche")).toInt(), 0);
    // VAT codes: the old ones with nature 0, the missing defaults added.
    QCOMPARE(leggi(abc, QStringLiteral("SELECT GROUP_CONCAT(Codice || ':' || Natura || ':' || Aliquota, ',') FROM "
                                       "(SELECT * FROM SigleIva ORDER BY rowid)"))
                 .toString(),
             QStringLiteral("   22:0:220000,ES:0:0,  20:0:200000,   10:0:100000,    4:0:40000,FCI:2:0"));
    // Services without a VAT code get 22 % or N2100.
    QCOMPARE(leggi(abc, QStringLiteral("SELECT GROUP_CONCAT(SiglaProgramma || ':' || CodSiglaIva, ',') FROM "
                                       "(SELECT * FROM Programmi ORDER BY SiglaProgramma)"))
                 .toString(),
             QStringLiteral("ALTRO:   20,SERV:   22,SPESE:N2100"));
    QCOMPARE(leggi(abc, QStringLiteral("SELECT ModalitaFatturazione || '|' || Importo01 FROM Abbonamenti")).toString(),
             QStringLiteral("0|1000000"));

    // A folder whose studio has no row: converted, with the default VAT codes, not catalogued.
    QCOMPARE(leggi(QStringLiteral("SENZA"), QStringLiteral("SELECT COUNT(*) FROM SigleIva")).toInt(), 5);
}

void TestConversioneDolvenstra::registrazione()
{
    const mCataloghi::ConversioneArchivi prima = mCataloghi::ImpostaConversioneArchivi({});
    RegistraScambioDati([](const QString &, std::function<QWidget *(QWidget *)>) {});
    QVERIFY(mCataloghi::ConversioneDisponibile());
    mCataloghi::ImpostaConversioneArchivi(prima);
}

PROVA_MAIN(TestConversioneDolvenstra)
} // namespace tst_conversionedolvenstra

#include "tst_conversionedolvenstra.moc"
