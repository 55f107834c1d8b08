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
