/*
 * Checks that the sign and the series number of a document choose the right window caption, and
 * that a SerieFattura can be rebuilt from the session's values. The captions are a table of cases,
 * each building its own object; the session case first writes the values and then reads them back
 * through DaSessione().
 */
#include "common/ValoriSessione.h"
#include "invoicing/SerieFattura.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_seriefattura {

class tst_seriefattura : public QObject
{
    Q_OBJECT

private slots:
    void didascalia_data()
    {
        QTest::addColumn<int>("segno");
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("prima") << 1 << 0 << "Fatture / Parcelle - Prima o Unica Numerazione";
        QTest::newRow("seconda") << 1 << 1 << "Fatture / Parcelle - Seconda Numerazione";
        // A sign of -1 decides alone: series 0 and 11 give the same caption.
        QTest::newRow("note di credito") << -1 << 0 << "Note di credito";
        QTest::newRow("note di credito, altra serie") << -1 << 11 << "Note di credito";
        QTest::newRow("TD16 prima") << 1 << 6 << "TD16 - Fatture Reverse Charge Interno - Prima o Unica Numerazione";
        QTest::newRow("TD20 seconda") << 1 << 15
                                      << "TD20 - AutoFatture per Regolazione e Integrazione - Seconda Numerazione";
        QTest::newRow("TD28 seconda")
            << 1 << 17 << "TD28 - Acquisti da San Marino con IVA (fattura cartacea) - Seconda Numerazione";
        // A series without a caption, or a sign of 0, falls back to the general text.
        QTest::newRow("serie sconosciuta") << 1 << 3 << "Fattura Immediata";
        QTest::newRow("segno sconosciuto") << 0 << 0 << "Fattura Immediata";
    }
    void didascalia()
    {
        QFETCH(int, segno);
        QFETCH(int, sezionale);
        QFETCH(QString, attesa);
        // The braces refuse a narrowing conversion, so the table's ints need explicit casts.
        SerieFattura s{qint16(segno), quint8(sezionale), QString()};
        QCOMPARE(s.DidascaliaFinestra(), attesa);
    }

    void daSessione()
    {
        mDittaInLinea::ValoreSessione(QString());
        // Must come before DaSessione(), which copies what the session holds then.
        mDittaInLinea::ValoreSessione(QStringLiteral("SegnoMovimento"), qint16(-1));
        mDittaInLinea::ValoreSessione(QStringLiteral("Sezionale"), quint8(11));
        mDittaInLinea::ValoreSessione(QStringLiteral("DescrizioneDocumento"), QStringLiteral("Nota di credito"));
        const SerieFattura s = SerieFattura::DaSessione();
        QCOMPARE(s.nSegno, qint16(-1));
        QCOMPARE(s.nSezionale, quint8(11));
        QCOMPARE(s.cDescrizioneDocumento, QStringLiteral("Nota di credito"));
        QVERIFY(s.Integrazione());
    }
};

PROVA_GUILESS_MAIN(tst_seriefattura)
} // namespace tst_seriefattura

#include "tst_seriefattura.moc"
