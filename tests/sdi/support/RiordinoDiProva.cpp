/*
 * Checks one outcome of a tidy-up both in the returned list and on the disk, so neither can
 * contradict the other.
 */
#include "RiordinoDiProva.h"

#include "support/ArchiviGuasti.h"

#include <QFileInfo>
#include <QtTest>

namespace RiordinoDiProva {

void VerificaEstranei(const std::vector<ScrittureInCorso::FileEstraneo> &estranei, const QString &cartella,
                      const QString &nome, const QByteArray &contenuto, bool spostato)
{
    const QString messo = cartella + ScrittureInCorso::NomeCartellaEstranei + QLatin1Char('/') + nome;
    if (!spostato) {
        QVERIFY(estranei.empty());
        QVERIFY(!QFileInfo::exists(messo));
        return;
    }
    // The size comes first: a failed QCOMPARE leaves the function before estranei[0] is read.
    QCOMPARE(estranei.size(), size_t(1));
    QCOMPARE(estranei[0].cNome, nome);
    QCOMPARE(estranei[0].cPercorso, messo);
    QCOMPARE(ArchiviGuasti::Contenuto(messo), contenuto);
}

} // namespace RiordinoDiProva
