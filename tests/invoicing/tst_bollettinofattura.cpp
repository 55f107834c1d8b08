#include "support/ComandiDiProva.h"
#include "support/ParolePdf.h"

#include "invoicing/BollettinoFattura.h"
#include "invoicing/ComandiFattura.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QtTest>

namespace tst_bollettinofattura {

namespace {

using namespace ParolePdf;

DatiBollettino Dati(double riga, double colonna)
{
    DatiBollettino d;
    d.nImporto = ComandiDiProva::euro("1.234,50");
    d.cImportoInLettere = QStringLiteral("MILLEDUECENTOTRENTAQUATTRO/50");
    d.cCausale = QStringLiteral("Ft. n° 12 del 15/03/2024");
    d.cRiferimento = QStringLiteral("Rif. 202403150012000747");
    d.cNominativo = QStringLiteral("Rossi S.r.l.");
    d.lIndirizzo = true;
    d.cIndirizzo = QStringLiteral("Via Roma 1");
    d.cCAP = QStringLiteral("00100");
    d.cComune = QStringLiteral("Roma");
    d.nRiga = riga;
    d.nColonna = colonna;
    return d;
}

} // namespace

// The postal slip: where its texts go, what they say, and the slip drawn
// on the print job and read back from its PDF file.
class tst_bollettinofattura : public QObject
{
    Q_OBJECT

    std::unique_ptr<ComandiDiProva> m_p;
    std::unique_ptr<StampaDiProva> m_pdf;

    // A customer with its addresses (type -> street), its invoice n. 12 with its payment code.
    qint32 documento(const QList<std::pair<int, QString>> &sedi)
    {
        const qint32 idRubrica = m_p->cliente(747, QStringLiteral("Rossi S.r.l."));
        for (const auto &[tipo, via] : sedi)
            m_p->sede(idRubrica, tipo, via, QStringLiteral("0010%1").arg(tipo), QStringLiteral("Comune %1").arg(tipo));
        ComandiDiProva::Documento d;
        d.codice = 747;
        d.numero = 12;
        d.importo = ComandiDiProva::euro("122,00");
        d.codiceIncasso = QStringLiteral("202403150012074711");
        return m_p->documento(d);
    }

    QString stampa(qint32 id, const QString &riga, const QString &colonna)
    {
        const QString causale = QStringLiteral("Ft. n° 12 del 15/03/2024");
        BollettinoFattura b(m_p->connessione());
        const int prima = int(cMotoreStampa::FileProva().size());
        if (!b.Stampa(id, ImpostazioniBollettino{ComandiDiProva::euro("122,00"), causale, riga, colonna}, causale,
                      nullptr))
            return QString();
        const QStringList file = cMotoreStampa::FileProva();
        return file.size() > prima ? file.constLast() : QString();
    }

private slots:
    void init()
    {
        m_p = std::make_unique<ComandiDiProva>();
        m_pdf = std::make_unique<StampaDiProva>(DestinazioneStampa::Anteprima);
    }
    void cleanup()
    {
        m_pdf.reset();
        m_p.reset();
    }

    // At offsets 0 and 0 the amounts end at 128 and 290 mm on the first line;
    // every other text follows the layout's table.
    void testiSenzaScostamento()
    {
        const auto t = BollettinoFatturaTesti::Testi(Dati(0, 0));
        QCOMPARE(int(t.size()), 16);
        QCOMPARE(t[0], (TestoBollettino{QStringLiteral("1.234,50"), 0, 128, 2, false, 10}));
        QCOMPARE(t[1], (TestoBollettino{QStringLiteral("1.234,50"), 0, 290, 2, true, 10}));
        QCOMPARE(t[2], (TestoBollettino{QStringLiteral("MILLEDUECENTOTRENTAQUATTRO/50"), 10, 42, 1, false, 7}));
        QCOMPARE(t[3], (TestoBollettino{QStringLiteral("MILLEDUECENTOTRENTAQUATTRO/50"), 11, 190, 1, true, 7}));
        QCOMPARE(t[6], (TestoBollettino{QStringLiteral("Rif. 202403150012000747"), 0, 127, 2, false, 9}));
        QCOMPARE(t[7], (TestoBollettino{QStringLiteral("Rif. 202403150012000747"), 0, 289, 2, false, 9}));
        QCOMPARE(t[13], (TestoBollettino{QStringLiteral("Roma"), 56, 34, 1, true, 9}));
        QCOMPARE(t[15], (TestoBollettino{QStringLiteral("Roma"), 64, 218, 1, true, 9}));
    }

    // Offsets 5 and 10 move every text by 5 mm down and 10 mm right; the
    // references stay on the current line, after the payment reason's.
    void testiConScostamento()
    {
        const auto base = BollettinoFatturaTesti::Testi(Dati(0, 0));
        const auto mosso = BollettinoFatturaTesti::Testi(Dati(5, 10));
        QCOMPARE(mosso.size(), base.size());
        for (size_t i = 0; i < base.size(); ++i) {
            TestoBollettino atteso = base[i];
            atteso.nX += 10;
            if (i != 6 && i != 7)
                atteso.nY += 5;
            QCOMPARE(mosso[i], atteso);
        }
    }

    void riferimento_data()
    {
        QTest::addColumn<QString>("causale");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("causale proposta") << "Ft. n° 12 del 15/03/2024"
                                          << "202403150012074711"
                                          << "Rif. 202403150012074711";
        QTest::newRow("soli spazi in più") << "  Ft. n° 12 del 15/03/2024 "
                                           << "202403150012074711"
                                           << "Rif. 202403150012074711";
        QTest::newRow("causale cambiata") << "Saldo fattura 12"
                                          << "202403150012074711"
                                          << " ";
        QTest::newRow("senza codice") << "Ft. n° 12 del 15/03/2024"
                                      << ""
                                      << "Rif. ";
    }
    void riferimento()
    {
        QFETCH(QString, causale);
        QFETCH(QString, codice);
        QFETCH(QString, atteso);
        QCOMPARE(BollettinoFatturaTesti::Riferimento(causale, QStringLiteral("Ft. n° 12 del 15/03/2024"), codice),
                 atteso);
    }

    // The registered office's address (the lowest TipoSede), whatever the order of the rows; none without one.
    void indirizzo_data()
    {
        QTest::addColumn<bool>("conSedi");
        QTest::newRow("sede operativa e legale") << true;
        QTest::newRow("senza indirizzi") << false;
    }
    void indirizzo()
    {
        QFETCH(bool, conSedi);
        const qint32 id = conSedi
                              ? documento({{3, QStringLiteral("Via Operativa 3")}, {0, QStringLiteral("Via Legale 1")}})
                              : documento({});
        BollettinoFattura b(m_p->connessione());
        const DatiBollettino d = b.Dati(
            id, ImpostazioniBollettino{ComandiDiProva::euro("122,004"), QStringLiteral("x"), QStringLiteral("55"), {}},
            QStringLiteral("y"));
        QCOMPARE(d.cNominativo, QStringLiteral("Rossi S.r.l."));
        QCOMPARE(d.lIndirizzo, conSedi);
        QCOMPARE(d.cIndirizzo, conSedi ? QStringLiteral("Via Legale 1") : QString());
        QCOMPARE(d.cCAP, conSedi ? QStringLiteral("00100") : QString());
        QCOMPARE(d.cComune, conSedi ? QStringLiteral("Comune 0") : QString());
        QCOMPARE(d.nRiga, 55.0);
        QCOMPARE(d.nColonna, 0.0);
        QCOMPARE(d.nImporto, ComandiDiProva::euro("122,00"));
        QCOMPARE(m_p->chiamate, QStringList{QStringLiteral("ImportoInLettere(122,00)")});
        QCOMPARE(int(BollettinoFatturaTesti::Testi(d).size()), conSedi ? 16 : 10);
    }

    // The slip on the print job: the amounts end at 128 and 290 mm; offsets 5
    // and 5 move every word of the page by 5 mm right and 5 mm down, the
    // amounts to 5 mm from the top.
    void stampaPdf()
    {
        const qint32 id = documento({{0, QStringLiteral("Via Legale 1")}});
        const QString primo = stampa(id, QStringLiteral("0"), QString());
        QVERIFY(!primo.isEmpty());
        const QList<Parola> base = Parole(primo);
        const QList<Parola> importi = Cerca(base, QStringLiteral("122,00"));
        QCOMPARE(importi.size(), 2);
        QVERIFY2(qAbs(importi[0].x1 - 128) < 0.8, qPrintable(QString::number(importi[0].x1)));
        QVERIFY2(qAbs(importi[1].x1 - 290) < 0.8, qPrintable(QString::number(importi[1].x1)));
        QCOMPARE(Cerca(base, QStringLiteral("CENTO/00")).size(), 2);
        QCOMPARE(Cerca(base, QStringLiteral("202403150012074711")).size(), 2);
        QCOMPARE(Cerca(base, QStringLiteral("Legale")).size(), 2);
        QCOMPARE(Cerca(base, QStringLiteral("Rossi")).size(), 2);
        // The reference follows the payment reason's line.
        const QList<Parola> rif = Cerca(base, QStringLiteral("202403150012074711"));
        const QList<Parola> causale = Cerca(base, QStringLiteral("Ft."));
        QVERIFY(rif[0].y0 > causale[0].y0);

        // 5 mm right at most: the right part ends at 290 mm on a sheet 297 mm wide.
        const QString secondo = stampa(id, QStringLiteral("5"), QStringLiteral("5"));
        QVERIFY(!secondo.isEmpty());
        const QList<Parola> mosso = Parole(secondo);
        QCOMPARE(mosso.size(), base.size());
        for (const Parola &w : base) {
            // The same word, in the same order among its namesakes.
            const QList<Parola> omonimi = Cerca(base, w.testo);
            const QList<Parola> spostati = Cerca(mosso, w.testo);
            QCOMPARE(spostati.size(), omonimi.size());
            const qsizetype k = std::find_if(omonimi.begin(), omonimi.end(),
                                             [&w](const Parola &o) { return o.x0 == w.x0 && o.y0 == w.y0; }) -
                                omonimi.begin();
            const Parola &m = spostati[k];
            QVERIFY2(qAbs(m.x0 - w.x0 - 5) < 0.3, qPrintable(w.testo));
            // Y 0 is the job's current line: at offset 0 the amounts print on
            // the body's first line; every other text moves down by 5 mm.
            if (w.testo == QLatin1String("122,00"))
                QVERIFY2(qAbs(m.y0 - 5) < 0.3, qPrintable(QString::number(m.y0)));
            else
                QVERIFY2(qAbs(m.y0 - w.y0 - 5) < 0.3, qPrintable(w.testo));
        }
    }

    // The slip card prints through the editor's Stampa handler with the card's settings.
    void dalComandoStampa()
    {
        StatoFattura stato;
        FinestraComandi f;
        const qint32 id = documento({});
        f.IDRecord = [id] { return id; };
        ComandiFattura c(m_p->connessione(), stato, f);
        const int prima = int(cMotoreStampa::FileProva().size());
        c.SchedaVisualizza(4, 1, QString());
        c.Stampa(1, ImpostazioniBollettino{ComandiDiProva::euro("50,00"), QStringLiteral("Acconto"),
                                           QStringLiteral("55"), QStringLiteral("3")});
        QCOMPARE(int(cMotoreStampa::FileProva().size()), prima + 1);
        const QList<Parola> parole = Parole(cMotoreStampa::FileProva().constLast());
        QCOMPARE(Cerca(parole, QStringLiteral("50,00")).size(), 2);
        QCOMPARE(Cerca(parole, QStringLiteral("Acconto")).size(), 2);
        QCOMPARE(Cerca(parole, QStringLiteral("Rif.")).size(), 0);
    }
};

PROVA_MAIN(tst_bollettinofattura)
} // namespace tst_bollettinofattura

#include "tst_bollettinofattura.moc"
