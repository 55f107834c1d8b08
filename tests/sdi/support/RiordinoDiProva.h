#pragma once

// What the tests of the e-invoice folders' tidy-ups check of the files that
// no row names: put aside whole into NonRegistrati, or left alone.

#include "sdi/ScrittureInCorso.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace RiordinoDiProva {

// The tidying of the folder cartella (ending in "/") put aside the file nome
// alone, holding contenuto, when spostato; else it put aside nothing. A
// failure is reported through QtTest.
void VerificaEstranei(const std::vector<ScrittureInCorso::FileEstraneo> &estranei, const QString &cartella,
                      const QString &nome, const QByteArray &contenuto, bool spostato);

} // namespace RiordinoDiProva
