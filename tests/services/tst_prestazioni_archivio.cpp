// The services' store and the subscribers' lists on a real company
// database: codes stored aligned, a save over the values read, the delete
// kept back by subscriptions only, the subscribers in each order, codes
// with apostrophes.
#include "support/AziendaServizi.h"

#include "common/Errore.h"
#include "services/AbbonatiProgramma.h"
#include "services/ArchivioPrestazioni.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_prestazioni_archivio {

using AbbonatiProgramma::Vista;

// Qt Test runs init() and cleanup() around each data row too, so the rows that store CONS again
// start from a new company and cannot meet the row saved by the one before.
class TestArchivioPrestazioni : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_a = std::make_unique<AziendaServizi>(); }
    void cleanup() { m_a.reset(); }
    void codiciAllineati_data();
    void codiciAllineati();
    void modificaSuiValoriLetti();
    void modificataDaAltri();
    void eliminaSoloSenzaAbbonamenti();
    void abbonati_data();
    void abbonati();

private:
    // A new store object is built at each call: what Leggi returns after Salva cannot come from
    // values kept in the object that saved them.
    ArchivioPrestazioni archivio() { return ArchivioPrestazioni(m_a->connessione()); }
    std::unique_ptr<AziendaServizi> m_a;
};

// Numeric codes are padded on the left with blanks, the VAT code to 5 characters and the grouping
// to 6: "22" becomes "   22" and "7" becomes "     7". Codes with letters are put in upper case
// and not padded.
void TestArchivioPrestazioni::codiciAllineati_data()
{
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("raggruppamento");
    QTest::addColumn<QString>("ivaMemorizzata");
    QTest::addColumn<QString>("raggruppamentoMemorizzato");

    QTest::newRow("cifre") << "22"
                           << "7"
                           << "   22"
                           << "     7";
    QTest::newRow("lettere") << "n4"
                             << "AB"
                             << "N4"
                             << "AB";
    // Blanks typed around a code go before the alignment: " 10 " is first "10", then "   10".
    QTest::newRow("spazi attorno") << " 10 "
                                   << " ab "
                                   << "   10"
                                   << "AB";
    // An empty grouping stays empty; it is not padded to six blanks.
    QTest::newRow("raggruppamento vuoto") << "22"
                                          << ""
                                          << "   22"
                                          << "";
}

void TestArchivioPrestazioni::codiciAllineati()
{
    QFETCH(QString, iva);
    QFETCH(QString, raggruppamento);
    QFETCH(QString, ivaMemorizzata);
    QFETCH(QString, raggruppamentoMemorizzato);

    Prestazione p;
    p.sigla = QStringLiteral("CONS");
    p.descrizione = QStringLiteral("Consulenza");
    p.codSiglaIva = iva;
    p.codRaggruppamento = raggruppamento;
    p.codPianoDeiConti = QStringLiteral("4010");
    p.importo = Currency::daGrezzo(1234500);
    const qint32 id = archivio().Salva(p);
    QVERIFY(id > 0);
    // campo() reads the column of the table directly, so the alignment is proved on the stored
    // value and not on something Leggi might do while reading.
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("CodSiglaIva")).toString(), ivaMemorizzata);
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("CodRaggruppamento")).toString(),
             raggruppamentoMemorizzato);
    const Prestazione letta = archivio().Leggi(id).value();
    QCOMPARE(letta.codSiglaIva, ivaMemorizzata);
    QCOMPARE(letta.importo, Currency::daGrezzo(1234500));
    QCOMPARE(letta.codPianoDeiConti, QStringLiteral("4010"));
}

// Salva with a second argument compares the record with the values read earlier. Here the other
// user's change and this save touch different fields, so both must survive.
void TestArchivioPrestazioni::modificaSuiValoriLetti()
{
    const qint32 id = m_a->prestazione(
        QStringLiteral("CONS"), QStringLiteral("Consulenza"),
        {{QStringLiteral("CodSiglaIva"), QStringLiteral("   22")}, {QStringLiteral("Importo00"), 1000000}});
    const Prestazione letta = archivio().Leggi(id).value();
    // Another user changes a field this save leaves as read.
    m_a->connessione()->Esegui(QStringLiteral("UPDATE Programmi SET RigaInFattura = 'scritta da altri'"));
    // The edits go on a copy: letta has to stay as it was read, because Salva uses it as the base
    // of the comparison.
    Prestazione p = letta;
    p.descrizione = QStringLiteral("Consulenza fiscale");
    // The typed "22" differs as text from the "   22" that was read, but the stored code must end
    // up aligned as before.
    p.codSiglaIva = QStringLiteral("22");
    p.tipoAddebito = 1;
    QCOMPARE(archivio().Salva(p, letta), id);
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("Descrizione")).toString(),
             QStringLiteral("Consulenza fiscale"));
    // A save that wrote back the whole record would replace this text with the value read before
    // the other user's UPDATE.
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("RigaInFattura")).toString(),
             QStringLiteral("scritta da altri"));
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("TipoAddebito")).toInt(), 1);
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("CodSiglaIva")).toString(), QStringLiteral("   22"));
}

// Both sides change Descrizione after the same read, so the save must be refused instead of
// covering the other user's text.
void TestArchivioPrestazioni::modificataDaAltri()
{
    const qint32 id = m_a->prestazione(QStringLiteral("CONS"), QStringLiteral("Consulenza"));
    const Prestazione letta = archivio().Leggi(id).value();
    m_a->connessione()->Esegui(QStringLiteral("UPDATE Programmi SET Descrizione = 'Altro'"));
    Prestazione p = letta;
    p.descrizione = QStringLiteral("Consulenza fiscale");
    // The amount is changed by this save alone. The check on Importo00 at the end would therefore
    // reveal a save refused only in part.
    p.importo = Currency::daUnita(5);
    // The exception is caught by hand because its text is compared too, which a check on the type
    // alone would not do.
    try {
        archivio().Salva(p, letta);
        QFAIL("salvataggio accettato");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), ArchivioPrestazioni::MessaggioModificataDaAltri);
    }
    // Nothing of the refused save is stored.
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("Descrizione")).toString(), QStringLiteral("Altro"));
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("Importo00")).toLongLong(), 0);
}

void TestArchivioPrestazioni::eliminaSoloSenzaAbbonamenti()
{
    const qint32 abbonata = m_a->prestazione(QStringLiteral("ASS"), QStringLiteral("Assistenza"));
    const qint32 addebitata = m_a->prestazione(QStringLiteral("CONS"), QStringLiteral("Consulenza"));
    m_a->abbonamento(QStringLiteral("ASS"), 10);
    // An amount still to be invoiced names CONS by its code, but it is not a subscription and must
    // not hold back the delete.
    m_a->connessione()->Esegui(
        QStringLiteral("INSERT INTO ImportiDaFatturare (codSiglaPrestazione, codRubrica) VALUES ('CONS', 10)"));
    QVERIFY(archivio().HaAbbonamenti(abbonata));
    QVERIFY(!archivio().HaAbbonamenti(addebitata));
    // Elimina has to refuse by itself, even when the caller has not asked HaAbbonamenti first.
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().Elimina(abbonata));
    archivio().Elimina(addebitata);
    QVERIFY(m_a->campo(QStringLiteral("ASS"), QStringLiteral("ID")).isValid());
    QVERIFY(m_a->campo(QStringLiteral("CONS"), QStringLiteral("ID")).isNull());
    // The amount to be invoiced outlives the service it refers to: the delete does not extend to
    // it.
    QCOMPARE(m_a->righe(QStringLiteral("ImportiDaFatturare")), 1);
}

// Column 0 is the customer's code and 1 the name; column 2 is the VAT number in the Prestazione
// view and the end of assistance in the Programma view.
void TestArchivioPrestazioni::abbonati_data()
{
    QTest::addColumn<int>("vista");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<QStringList>("righe");

    const int p = int(Vista::Prestazione);
    const int g = int(Vista::Programma);
    // Customers: 30 Alfa (VAT 3...), 10 Beta (1...), 20 Gamma (2...), and a
    // subscription of customer 99, who is missing. Alfa subscribes twice.
    const QString alfa = QStringLiteral("30|Alfa srl|");
    QTest::newRow("prestazione per nome")
        << p << 1
        << QStringList{QStringLiteral("||"), alfa + "33333333333", alfa + "33333333333",
                       QStringLiteral("10|Beta spa|11111111111"), QStringLiteral("20|Gamma snc|22222222222")};
    QTest::newRow("prestazione per codice")
        << p << 0
        << QStringList{QStringLiteral("||"), QStringLiteral("10|Beta spa|11111111111"),
                       QStringLiteral("20|Gamma snc|22222222222"), alfa + "33333333333", alfa + "33333333333"};
    QTest::newRow("prestazione per partita iva")
        << p << 2
        << QStringList{QStringLiteral("||"), QStringLiteral("10|Beta spa|11111111111"),
                       QStringLiteral("20|Gamma snc|22222222222"), alfa + "33333333333", alfa + "33333333333"};
    // The missing customer comes last, where 99 would fall, though its code cell is empty. Alfa's
    // two rows tie on 30 and are expected in the order of insertion, 2027 before 2025.
    QTest::newRow("programma per codice del cliente")
        << g << 0
        << QStringList{QStringLiteral("10|Beta spa|2026-03-31"), QStringLiteral("20|Gamma snc|"), alfa + "2027-06-30",
                       alfa + "2025-12-31", QStringLiteral("||2026-01-31")};
    // Gamma has no end date and comes before the dated rows, which then go from the earliest to
    // the latest.
    QTest::newRow("programma per fine assistenza")
        << g << 2
        << QStringList{QStringLiteral("20|Gamma snc|"), alfa + "2025-12-31", QStringLiteral("||2026-01-31"),
                       QStringLiteral("10|Beta spa|2026-03-31"), alfa + "2027-06-30"};
}

void TestArchivioPrestazioni::abbonati()
{
    QFETCH(int, vista);
    QFETCH(int, colonna);
    QFETCH(QStringList, righe);

    // A code with an apostrophe is data like any other.
    const QString sigla = QStringLiteral("L'ASS");
    m_a->prestazione(sigla, QStringLiteral("Assistenza"));
    m_a->prestazione(QStringLiteral("ALTRA"), QStringLiteral("Altra"));
    // The customers are entered as 30, 10, 20, so an order by code or by VAT number cannot come
    // from the insertion alone.
    m_a->cliente(30, QStringLiteral("Alfa srl"), QStringLiteral("33333333333"));
    m_a->cliente(10, QStringLiteral("Beta spa"), QStringLiteral("11111111111"));
    m_a->cliente(20, QStringLiteral("Gamma snc"), QStringLiteral("22222222222"));
    m_a->abbonamento(sigla, 30, QDate(2027, 6, 30));
    m_a->abbonamento(sigla, 10, QDate(2026, 3, 31));
    m_a->abbonamento(sigla, 99, QDate(2026, 1, 31));
    m_a->abbonamento(sigla, 20);
    m_a->abbonamento(sigla, 30, QDate(2025, 12, 31));
    // This subscription belongs to another service: if the filter on the code failed, Beta would
    // appear twice.
    m_a->abbonamento(QStringLiteral("ALTRA"), 10);

    const QList<QVariantList> lette = AbbonatiProgramma::Leggi(m_a->connessione(), Vista(vista), sigla, colonna);
    QStringList testi;
    for (const QVariantList &r : lette) {
        QStringList celle;
        for (const QVariant &v : r)
            celle << (v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
        testi << celle.join(QLatin1Char('|'));
    }
    // The lists are compared position by position, so a wrong order, a lost row or a merged
    // duplicate of Alfa fails alike.
    QCOMPARE(testi, righe);
}

PROVA_MAIN(TestArchivioPrestazioni)
} // namespace tst_prestazioni_archivio

#include "tst_prestazioni_archivio.moc"
