#pragma once

// A data folder with one company whose database the schema engine built,
// on a RAM disk when there is one (/dev/shm), filled by the benchmark
// through SQLite directly and then opened as the company in line. With
// VELMORASTI_BENCH_SU_DISCO=1 the folder is made in the system temporary
// folder instead, so that the writes and syncs of a disk are in the times.

#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <stdexcept>

struct AziendaInMemoria
{
    std::unique_ptr<QTemporaryDir> dir;
    QString file; // the company's database

    // nome names the temporary folder; riempi writes the rows into file
    // before the company is opened.
    AziendaInMemoria(const QString &nome, const QString &codice, const std::function<void(const QString &file)> &riempi)
    {
        namespace tg = tqGestioneTabelle;
        const bool suDisco = qEnvironmentVariableIntValue("VELMORASTI_BENCH_SU_DISCO") == 1;
        dir = !suDisco && QDir(QStringLiteral("/dev/shm")).exists()
                  ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/") + nome + QStringLiteral("-XXXXXX"))
                  : std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            throw std::runtime_error("cartella");
        const QString ditte = dir->path() + QStringLiteral("/DIT/");
        QDir().mkpath(dir->path() + QStringLiteral("/temp"));
        tg::Percorso(tg::PercorsoTemporaneo, dir->path() + QStringLiteral("/temp/"));
        tg::Percorso(tg::PercorsoDitte, ditte);
        tg::Percorso(tg::PercorsoAzienda, ditte + codice + QLatin1Char('/'));
        if (!mStruttureMDB::StrutturaAzienda(codice, QStringLiteral("Velmorasti"), true))
            throw std::runtime_error("struttura");
        file = ditte + codice + QStringLiteral("/Velmorasti.db");
        riempi(file);
        if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
            throw std::runtime_error("apertura");
    }
};

// The company of the size asked for: one at a time is open (as the company
// in line), the other one's folder removed.
struct AziendaPerDimensione
{
    int clienti = 0;
    std::unique_ptr<AziendaInMemoria> azienda;

    // The company of n customers, filled by riempi(file, n) when it is made
    // anew (nuova then tells so).
    AziendaInMemoria &Di(int n, const QString &nome, const QString &codice,
                         const std::function<void(const QString &file, int clienti)> &riempi, bool *nuova = nullptr)
    {
        if (nuova)
            *nuova = clienti != n;
        if (clienti != n) {
            if (azienda)
                tqGestioneTabelle::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
            azienda.reset();
            azienda = std::make_unique<AziendaInMemoria>(nome, codice, [&](const QString &f) { riempi(f, n); });
            clienti = n;
        }
        return *azienda;
    }
};
