#include "common/Percorsi.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_percorsi {

using namespace tqGestioneTabelle;

// The slot table is program-wide and never cleared: the cases run in order on
// one table that starts empty in this process.
class TestPercorsi : public QObject
{
    Q_OBJECT

private slots:
    void tabellaVuota();
    void scritturaRestituisceIlPrecedente();
    void valoreVuotoSoloLegge();
    void valoriConservatiComeDati();
};

void TestPercorsi::tabellaVuota()
{
    // Reading slot 20 on the empty table gives "" and leaves slots 0 to 20 readable, all empty.
    QCOMPARE(Percorso(PercorsoFattureFEReverse), QString());
    for (int slot = 0; slot <= 20; ++slot)
        QCOMPARE(Percorso(slot), QString());
    // A slot far beyond the end reads "" as well and keeps the slots before it.
    QCOMPARE(Percorso(300), QString());
    QCOMPARE(Percorso(-1), QString());
}

void TestPercorsi::scritturaRestituisceIlPrecedente()
{
    QCOMPARE(Percorso(PercorsoAzienda, QStringLiteral("/dati/ARCHIVI.TQ/Velmorasti/DIT/00001/")), QString());
    // A caller saves the slot while it writes another company's folder, then puts it back.
    const QString salvato = Percorso(PercorsoAzienda, QStringLiteral("/dati/ARCHIVI.TQ/Velmorasti/DIT/00002/"));
    QCOMPARE(salvato, QStringLiteral("/dati/ARCHIVI.TQ/Velmorasti/DIT/00001/"));
    QCOMPARE(Percorso(PercorsoAzienda, salvato), QStringLiteral("/dati/ARCHIVI.TQ/Velmorasti/DIT/00002/"));
    QCOMPARE(Percorso(PercorsoAzienda), salvato);
    // Other slots are untouched.
    QCOMPARE(Percorso(PercorsoDitte), QString());
    QCOMPARE(Percorso(13), QString());
}

void TestPercorsi::valoreVuotoSoloLegge()
{
    Percorso(PercorsoDocumenti, QStringLiteral("/dati/Velmorasti/DOC/"));
    QCOMPARE(Percorso(PercorsoDocumenti, QString()), QStringLiteral("/dati/Velmorasti/DOC/"));
    QCOMPARE(Percorso(PercorsoDocumenti, QStringLiteral("")), QStringLiteral("/dati/Velmorasti/DOC/"));
    QCOMPARE(Percorso(PercorsoDocumenti), QStringLiteral("/dati/Velmorasti/DOC/"));
}

void TestPercorsi::valoriConservatiComeDati()
{
    // Values are stored exactly as given: no separator added, none removed.
    Percorso(PercorsoTemporaneo, QStringLiteral("/tmp/velmorasti-1000/TQtmp"));
    QCOMPARE(Percorso(PercorsoTemporaneo), QStringLiteral("/tmp/velmorasti-1000/TQtmp"));
    Percorso(PercorsoAllegatiRecord, QStringLiteral(" /dati/Allegati/00042/ "));
    QCOMPARE(Percorso(PercorsoAllegatiRecord), QStringLiteral(" /dati/Allegati/00042/ "));
    // The slot written far out extended the table without touching the others.
    Percorso(300, QStringLiteral("/x/"));
    QCOMPARE(Percorso(300), QStringLiteral("/x/"));
    QCOMPARE(Percorso(PercorsoDocumenti), QStringLiteral("/dati/Velmorasti/DOC/"));
}

PROVA_APPLESS_MAIN(TestPercorsi)
} // namespace tst_percorsi

#include "tst_percorsi.moc"
