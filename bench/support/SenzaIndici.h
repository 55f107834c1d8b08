#pragma once

// To see what a path costs where the schema has no index for its reads:
// with VELMORASTI_BENCH_SENZA_INDICI=1 every index but the unique ones is
// dropped from the benchmark's database.

#include "common/Connessione.h"
#include "common/Recordset.h"

#include <QStringList>

#include <memory>

namespace SenzaIndici {

inline void TogliSeRichiesto(const std::shared_ptr<tqGestioneTabelle::Connessione> &c)
{
    if (qEnvironmentVariableIntValue("VELMORASTI_BENCH_SENZA_INDICI") != 1)
        return;
    QStringList nomi;
    {
        tqGestioneTabelle::Recordset rs(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                                          "sql IS NOT NULL AND sql NOT LIKE 'CREATE UNIQUE%'"));
        for (; !rs.Eof(); rs.MoveNext())
            nomi << rs[QStringLiteral("name")].Testo();
    }
    for (const QString &n : std::as_const(nomi))
        c->Esegui(QStringLiteral("DROP INDEX \"%1\"").arg(n));
}

} // namespace SenzaIndici
