#include "support/ComandiDiProva.h"
#include "support/ParolePdf.h"

#include "invoicing/ComandiFattura.h"
#include "platform/cMotoreStampa.h"
#include "printing/RegistraStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QtTest>

namespace tst_bollettinolettere {

// The invoice editor's postal slip with the services that the printing folder
// installs at start-up: the amount that the slip prints in figures is printed
// in words too, in both parts of the slip.
class tst_bollettinolettere : public QObject
{
    Q_OBJECT

    std::unique_ptr<ComandiDiProva> m_p;
    std::unique_ptr<StampaDiProva> m_pdf;

private slots:
    void init()
    {
        m_p = std::make_unique<ComandiDiProva>();
        RegistraStampa([](const QString &, std::function<QWidget *(QWidget *)>) {});
        m_pdf = std::make_unique<StampaDiProva>(DestinazioneStampa::Anteprima);
    }
    void cleanup()
    {
        m_pdf.reset();
        m_p.reset();
    }

    void importoInLettere_data()
    {
        QTest::addColumn<QString>("importo");
        QTest::addColumn<QString>("cifre");
        QTest::addColumn<QString>("lettere");
        QTest::newRow("migliaia e centesimi") << "1.234,5"
                                              << "1.234,50"
                                              << "MILLEDUECENTOTRENTAQUATTRO/50";
        // The slip rounds the amount to cents: the words say the same.
        QTest::newRow("tre decimali") << "20,999"
                                      << "21,00"
                                      << "VENTUNO/00";
    }
    void importoInLettere()
    {
        QFETCH(QString, importo);
        QFETCH(QString, cifre);
        QFETCH(QString, lettere);
        const qint32 idRubrica = m_p->cliente(747, QStringLiteral("Rossi S.r.l."));
        m_p->sede(idRubrica, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("Roma"));
        ComandiDiProva::Documento d;
        d.codice = 747;
        d.importo = *Currency::daTesto(importo);
        const qint32 id = m_p->documento(d);

        StatoFattura stato;
        FinestraComandi f;
        f.IDRecord = [id] { return id; };
        ComandiFattura c(m_p->connessione(), stato, f);
        const int prima = int(cMotoreStampa::FileProva().size());
        c.SchedaVisualizza(4, 1, QString());
        c.Stampa(1, ImpostazioniBollettino{*Currency::daTesto(importo), QStringLiteral("Saldo"), QStringLiteral("0"),
                                           QString()});
        QCOMPARE(int(cMotoreStampa::FileProva().size()), prima + 1);

        const QList<ParolePdf::Parola> parole = ParolePdf::Parole(cMotoreStampa::FileProva().constLast());
        QCOMPARE(ParolePdf::Cerca(parole, cifre).size(), 2);
        QList<ParolePdf::Parola> inLettere = ParolePdf::Cerca(parole, lettere);
        QCOMPARE(inLettere.size(), 2);
        std::sort(inLettere.begin(), inLettere.end(), [](const auto &a, const auto &b) { return a.x0 < b.x0; });
        // One in the left part of the slip, one in the right.
        QVERIFY2(qAbs(inLettere[0].x0 - 42) < 0.8, qPrintable(QString::number(inLettere[0].x0)));
        QVERIFY2(qAbs(inLettere[1].x0 - 190) < 0.8, qPrintable(QString::number(inLettere[1].x0)));
    }
};

PROVA_MAIN(tst_bollettinolettere)
} // namespace tst_bollettinolettere

#include "tst_bollettinolettere.moc"
