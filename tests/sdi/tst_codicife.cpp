// The code sets of the e-invoice checks, read from a copy of the shipped
// code tables (bin/Tabelle.db) and held against the sources it is built from.
#include "common/Connessione.h"
#include "sdi/CodiciFE.h"
#include "support/RaccoltaProve.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tst_codicife {

using namespace mFatturaElettronica;
namespace tg = tqGestioneTabelle;

namespace {

// The first column of a source of the code tables, without its header.
QSet<QString> SigleSorgente(const QString &nomeFile)
{
    // VELMORASTI_SOURCE_DIR is a string literal fixed when the program is built, so it joins the
    // folder and the file is read from the source tree, not from beside the test.
    QFile f(QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/codici/") + nomeFile);
    // A source that cannot be opened gives an empty set, not an error; tabella() rejects an empty
    // expected set so that this cannot pass as agreement with an empty table.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> sigle;
    const QList<QByteArray> righe = f.readAll().split('\n');
    // Starting at 1 skips the header row.
    for (int i = 1; i < righe.size(); ++i) {
        // Trimming takes off the carriage return of files with Windows line ends, and turns the
        // piece after the last newline into an empty string that the next test drops.
        const QString riga = QString::fromUtf8(righe.at(i)).trimmed();
        if (!riga.isEmpty())
            sigle.insert(riga.section(QLatin1Char(';'), 0, 0));
    }
    return sigle;
}

// Returns a reference into c, so the CodiciFE passed in must outlive the result; the tests keep it
// in a local variable or use the result within one expression.
const QSet<QString> &Insieme(const CodiciFE &c, const QString &tabella)
{
    // Static, because an unknown table name must still return a reference that stays valid after
    // the call.
    static const QSet<QString> nessuno;
    if (tabella == QLatin1String("RegimeFiscale"))
        return c.RegimeFiscale;
    if (tabella == QLatin1String("TipoCassa"))
        return c.TipoCassa;
    if (tabella == QLatin1String("CausalePagamento"))
        return c.CausalePagamento;
    if (tabella == QLatin1String("TipoAltreRitenute"))
        return c.TipoAltreRitenute;
    if (tabella == QLatin1String("Natura"))
        return c.Natura;
    if (tabella == QLatin1String("ModalitaPagamento"))
        return c.ModalitaPagamento;
    if (tabella == QLatin1String("CondizioniPagamento"))
        return c.CondizioniPagamento;
    return nessuno;
}

} // namespace

class TestCodiciFE : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tabella_data();
    void tabella();
    // Runs over the same rows as tabella(), but reads just the table name from them.
    void tabellaIlleggibile_data() { tabella_data(); }
    void tabellaIlleggibile();
    void senzaConnessione();

private:
    std::unique_ptr<QTemporaryDir> m_cartella;
    // Shared ownership is what CodiciFE::Carica is handed; cleanup() drops this pointer before the
    // folder that holds the database file.
    std::shared_ptr<tg::Connessione> m_tabelle;
};

void TestCodiciFE::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    // A failed check leaves init() at once, before the connection is opened, and Qt Test then
    // skips the test body for that row.
    QVERIFY(m_cartella->isValid());
    const QString copia = m_cartella->filePath(QStringLiteral("Tabelle.db"));
    QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_BINARY_DIR "/bin/Tabelle.db"), copia));
    // The copy inherits the permissions of the shipped file, which may be read-only, while
    // tabellaIlleggibile() has to drop tables from it.
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    m_tabelle = tg::Connessione::Apri(copia, false, QStringLiteral("dbTabelle"));
}

void TestCodiciFE::cleanup()
{
    // The connection goes first: on some platforms a file still open cannot be deleted, and the
    // folder would be left behind.
    m_tabelle.reset();
    m_cartella.reset();
}

void TestCodiciFE::tabella_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("sorgente");
    QTest::addColumn<QString>("presente");
    QTest::addColumn<QString>("assente");
    QTest::newRow("RegimeFiscale") << "RegimeFiscale"
                                   << "regime_fiscale.csv"
                                   << "RF19"
                                   << "RF03";
    QTest::newRow("TipoCassa") << "TipoCassa"
                               << "tipo_cassa.csv"
                               << "TC22"
                               << "TC23";
    QTest::newRow("CausalePagamento") << "CausalePagamento"
                                      << "causale_pagamento.csv"
                                      << "ZO"
                                      << "F";
    // Table and source names do not match here, which is why the source file has a column of its
    // own instead of being worked out from the table name.
    QTest::newRow("TipoAltreRitenute") << "TipoAltreRitenute"
                                       << "tipo_ritenuta.csv"
                                       << "RT03"
                                       << "RT07";
    QTest::newRow("Natura") << "Natura"
                            << "natura.csv"
                            << "N2.2"
                            << "N8";
    QTest::newRow("ModalitaPagamento") << "ModalitaPagamento"
                                       << "modalita_pagamento.csv"
                                       << "MP05"
                                       << "MP99";
    QTest::newRow("CondizioniPagamento") << "CondizioniPagamento"
                                         << "condizioni_pagamento.csv"
                                         << "TP02"
                                         << "TP04";
}

void TestCodiciFE::tabella()
{
    QFETCH(QString, tabella);
    QFETCH(QString, sorgente);
    QFETCH(QString, presente);
    QFETCH(QString, assente);
    const CodiciFE codici = CodiciFE::Carica(m_tabelle);
    const QSet<QString> &sigle = Insieme(codici, tabella);
    const QSet<QString> attese = SigleSorgente(sorgente);
    QVERIFY(!attese.isEmpty());
    // Equality of the sets catches both a code missing from the table and one that the source does
    // not have.
    QCOMPARE(sigle, attese);
    // The two fixed codes do not depend on the source file, so a wrong edit carried from the
    // source into the table is still noticed for them.
    QVERIFY(sigle.contains(presente));
    QVERIFY(!sigle.contains(assente));
}

void TestCodiciFE::tabellaIlleggibile()
{
    // One table gone: its set is empty, the others are read all the same.
    QFETCH(QString, tabella);
    // A table name cannot be a bound parameter, so it is put into the text; it comes from the
    // fixed rows of tabella_data().
    m_tabelle->Esegui(QStringLiteral("DROP TABLE %1").arg(tabella));
    const CodiciFE codici = CodiciFE::Carica(m_tabelle);
    QVERIFY(Insieme(codici, tabella).isEmpty());
    // The control table must differ from the dropped one: Natura serves for the other rows, and
    // TipoCassa when Natura itself is gone.
    const QString altra = tabella == QLatin1String("Natura") ? QStringLiteral("TipoCassa") : QStringLiteral("Natura");
    QVERIFY(!Insieme(codici, altra).isEmpty());
}

void TestCodiciFE::senzaConnessione()
{
    // After Chiudi() the pointer is still set but its connection is closed, a different case from
    // the null pointer tried below; both must give empty sets.
    m_tabelle->Chiudi();
    const CodiciFE chiusa = CodiciFE::Carica(m_tabelle);
    QVERIFY(chiusa.RegimeFiscale.isEmpty());
    QVERIFY(chiusa.CondizioniPagamento.isEmpty());
    const CodiciFE nulla = CodiciFE::Carica(nullptr);
    QVERIFY(nulla.TipoCassa.isEmpty());
}

PROVA_GUILESS_MAIN(TestCodiciFE)
} // namespace tst_codicife

#include "tst_codicife.moc"
