// A collection is the same row whichever window writes it: the collection
// windows' store, the customer statement, the quick collection by payment
// code, the automatic Postel collection and the collection at issue each
// record invoice 5 on the same day, by the same way, at the same time, and
// leave the same Incassi row (every column as stored) and the same item
// state; each keeps its own rule for closing the item. A deletion through
// the open-items window's store and through the collections register's
// leaves the same rows and the same item state: closed exactly when the
// collections left cover the document's amount.
#include "support/AziendaPostel.h"

#include "collections/ArchivioIncassi.h"
#include "collections/ArchivioIncassoBollettini.h"
#include "collections/ArchivioRegistroIncassi.h"
#include "collections/ArchivioSaldaconto.h"
#include "common/Orologio.h"
#include "database/CodicePagamento.h"
#include "invoicing/IncassoFattura.h"
#include "postel/ArchivioIncassoPostel.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_scritturaincasso {

class TestScritturaIncasso : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stessaRiga_data();
    void stessaRiga();
    void stessaEliminazione_data();
    void stessaEliminazione();

private:
    // Every column of the invoice's collections but the key, as stored (SQLite's quote()), one text per row.
    QStringList righeIncassi() const;
    // Writes the collection of 'importo' (of 122,00) through the caller named.
    void incassa(const QString &chiamante, const QString &importo) const;

    std::unique_ptr<AziendaPostel> m_d;
    qint32 m_id = 0;
};

const QDateTime Adesso(QDate(2024, 2, 1), QTime(9, 30));
const QDate DataIncasso(2024, 1, 15);
const QString Conto = QString();

void TestScritturaIncasso::init()
{
    m_d = std::make_unique<AziendaPostel>();
    m_d->postel(1);
    m_d->cliente(7, QStringLiteral("Rossi Srl"));
    m_id = m_d->fattura(5, 7); // 122,00 of 03/01/2024
    Orologio::Imposta([] { return Adesso; });
}

void TestScritturaIncasso::cleanup()
{
    Orologio::Imposta({});
    m_d.reset();
}

QStringList TestScritturaIncasso::righeIncassi() const
{
    QStringList righe;
    for (int i = 0;; ++i) {
        const QVariant v = m_d->valore(
            QStringLiteral("SELECT quote(IDFatturaEmessa) || '|' || quote(DataIncasso) || '|' || quote(Importo) || "
                           "'|' || quote(ContoIncasso) || '|' || quote(TipoIncasso) || '|' || quote(DataSistema) || "
                           "'|' || quote(Esportato) || '|' || quote(Note) FROM Incassi WHERE IDFatturaEmessa = ? "
                           "ORDER BY ID LIMIT 1 OFFSET ?"),
            {m_id, i});
        if (v.isNull())
            return righe;
        righe << v.toString();
    }
}

void TestScritturaIncasso::incassa(const QString &chiamante, const QString &testo) const
{
    const Currency importo = Currency::daTesto(testo).value_or(Currency());
    const Currency totale = Currency::daUnita(122);
    const quint8 tipo = 3;
    if (chiamante == u"archivio") {
        Incasso i;
        i.idFatturaEmessa = m_id;
        i.dataIncasso = DataIncasso;
        i.tipoIncasso = tipo;
        i.note = ArchivioIncassi::NotaPredefinita(*ArchivioIncassi(m_d->db()).Documento(m_id), tipo);
        i.contoIncasso = Conto;
        i.importo = importo;
        ArchivioIncassi(m_d->db()).Salva(i, std::nullopt, Adesso);
    } else if (chiamante == u"saldaconto") {
        RigaSaldaconto r;
        r.id = m_id;
        r.dataDocumento = QDate(2024, 1, 3);
        r.numeroDocumento = 5;
        r.importo = totale;
        r.daIncassare = importo;
        r.spuntata = true;
        ArchivioSaldaconto(m_d->db()).Salva(
            {r}, IncassoSaldaconto{
                     .dataIncasso = DataIncasso, .tipoIncasso = tipo, .contoIncasso = Conto, .dataSistema = Adesso});
    } else if (chiamante == u"bollettini") {
        ArchivioIncassoBollettini b(m_d->db());
        const std::optional<FatturaDaIncassare> f = b.Cerca(QStringLiteral("5-2024"));
        QVERIFY(f);
        b.Incassa(f->id, DataIncasso, Conto, tipo, ArchivioIncassoBollettini::NotaPredefinita(*f, true, tipo), Adesso,
                  QString());
    } else if (chiamante == u"postel") {
        const QString codice = mDittaInLinea::CalcolaCodiceIncasso(QDate(2024, 1, 3), 5, 7).left(16);
        ArchivioIncassoPostel(m_d->db()).Incassa(
            {FileIncassoPostel::LeggiRiga(QStringLiteral("115/01/2024;000012345678;") + codice +
                                          QStringLiteral(";EUR;122,00"))},
            Adesso, QStringLiteral("/ritorni/"));
    } else if (chiamante == u"emissione") {
        IncassoFattura::Incasso i;
        i.nIDFatturaEmessa = m_id;
        i.nImportoIncasso = importo;
        i.nTotaleDovuto = totale;
        i.cNumeroDocumento = QStringLiteral("5");
        i.cDataDocumento = QStringLiteral("03/01/2024");
        i.cDataIncasso = QStringLiteral("15/01/2024");
        i.cConto = Conto;
        i.nTipoIncasso = tipo;
        i.cTipoIncasso = ArchivioIncassi::FraseNota(tipo);
        QVERIFY(IncassoFattura(m_d->db()).RegistraIncasso(i));
    }
}

void TestScritturaIncasso::stessaRiga_data()
{
    QTest::addColumn<QString>("chiamante");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("nota");
    QTest::addColumn<bool>("chiusa");

    const QString saldo = QStringLiteral("Incasso fatt. n. 5 del 03/01/2024 con conto corrente postale");
    for (const char *chiamante : {"archivio", "saldaconto", "bollettini", "postel", "emissione"})
        QTest::addRow("%s, per intero", chiamante) << chiamante << "122,00" << saldo << true;
    // A part leaves the item open; only the collection at issue words its note as a down payment.
    for (const char *chiamante : {"archivio", "saldaconto"})
        QTest::addRow("%s, in parte", chiamante) << chiamante << "100,00" << saldo << false;
    QTest::newRow("emissione, in parte") << "emissione"
                                         << "100,00"
                                         << QStringLiteral(
                                                "Acconto fatt. n. 5 del 03/01/2024 con conto corrente postale")
                                         << false;
}

void TestScritturaIncasso::stessaRiga()
{
    QFETCH(QString, chiamante);
    QFETCH(QString, importo);
    QFETCH(QString, nota);
    QFETCH(bool, chiusa);

    incassa(chiamante, importo);
    const qint64 decimillesimi = Currency::daTesto(importo).value_or(Currency()).grezzo();
    QCOMPARE(righeIncassi(),
             QStringList{QString::number(m_id) + QStringLiteral("|'2024-01-15'|") + QString::number(decimillesimi) +
                         QStringLiteral("|''|3|'2024-02-01 09:30:00'|0|'") + nota + QLatin1Char('\'')});
    QCOMPARE(
        m_d->valore(QStringLiteral("SELECT quote(PartitaChiusa) FROM FattureEmesse WHERE ID = ?"), {m_id}).toString(),
        chiusa ? QStringLiteral("1") : QStringLiteral("0"));
}

void TestScritturaIncasso::stessaEliminazione_data()
{
    QTest::addColumn<QString>("chiamante");
    QTest::addColumn<QString>("totale");      // the document's amount
    QTest::addColumn<QStringList>("importi"); // its collections; the last one is deleted
    QTest::addColumn<bool>("chiusa");

    for (const char *chiamante : {"partite", "registro"}) {
        QTest::addRow("%s, saldata: riapre", chiamante) << chiamante << "122,00" << QStringList{"122,00"} << false;
        QTest::addRow("%s, resta un saldo: riapre", chiamante)
            << chiamante << "122,00" << QStringList{"100,00", "22,00"} << false;
        QTest::addRow("%s, il resto pareggia: chiude", chiamante)
            << chiamante << "122,00" << QStringList{"122,00", "10,00"} << true;
        // Nothing is left to collect of a document of 0.
        QTest::addRow("%s, documento a zero: chiude", chiamante) << chiamante << "0,00" << QStringList{"0,00"} << true;
    }
}

void TestScritturaIncasso::stessaEliminazione()
{
    QFETCH(QString, chiamante);
    QFETCH(QString, totale);
    QFETCH(QStringList, importi);
    QFETCH(bool, chiusa);

    m_d->db()->Esegui(QStringLiteral("UPDATE FattureEmesse SET Importo = ?, PartitaChiusa = ? WHERE ID = ?"),
                      {Currency::daTesto(totale).value_or(Currency()).comeVariant(), !chiusa, m_id});
    qint32 ultimo = 0;
    for (const QString &importo : importi) {
        Incasso i;
        i.idFatturaEmessa = m_id;
        i.dataIncasso = DataIncasso;
        i.tipoIncasso = 3;
        i.note = importo;
        i.importo = Currency::daTesto(importo).value_or(Currency());
        i.dataSistema = Adesso;
        ultimo = ScritturaIncassi(*m_d->db()).Registra(i, ChiusuraPartita::Invariata).id;
    }
    QStringList restanti = righeIncassi();
    restanti.removeLast();

    if (chiamante == u"partite")
        QCOMPARE(ArchivioIncassi(m_d->db()).Elimina(ultimo, m_id), chiusa);
    else
        QCOMPARE(ArchivioRegistroIncassi(m_d->db()).Elimina(ultimo), chiusa);
    QCOMPARE(righeIncassi(), restanti);
    QCOMPARE(
        m_d->valore(QStringLiteral("SELECT quote(PartitaChiusa) FROM FattureEmesse WHERE ID = ?"), {m_id}).toString(),
        chiusa ? QStringLiteral("1") : QStringLiteral("0"));
}

PROVA_MAIN(TestScritturaIncasso)
} // namespace tst_scritturaincasso

#include "tst_scritturaincasso.moc"
