#pragma once

// The criteria of a recordset's Find and Filter, as the original data-access
// library read them:
//
//   criterio   := termine { OR termine }
//   termine    := fattore { AND fattore }
//   fattore    := ( criterio ) | campo operatore valore
//   campo      := a name, parts in [ ] allowed, dots between parts
//   operatore  := = | <> | != | < | > | <= | >= | LIKE
//   valore     := 'text' | "text" (the quote doubled inside) | #date# |
//                 a number | NULL | TRUE | FALSE
//
// Keywords without regard to case. A date between # is read month first
// (#3/1/2024# is the first of March) or as ISO; a quoted text is also read
// as a date, ISO or day first. LIKE takes * or % for any run and ? or _ for one
// character, without regard to case. NULL goes only with = (the field is
// null) and <> (it is not); a null field meets no other comparison. Internal
// to the recordset: callers use Recordset::Find and Recordset::SetFilter.

#include "common/Currency.h"
#include "common/Recordset.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tqGestioneTabelle {

// A parsed criterion: a comparison of a column with a value, or two criteria
// joined by AND or OR.
struct Recordset::Criterio
{
    enum Genere { Confronto, E, O } genere = Confronto;
    enum Operatore { Uguale, Diverso, Minore, Maggiore, MinoreUguale, MaggioreUguale, Come } op = Uguale;
    int colonna = -1;
    // The value, read once in every form it may be compared in.
    bool nullo = false;
    bool quotato = false;
    QString testo;
    std::optional<double> numero;
    std::optional<qint64> intero;
    std::optional<Currency> importo;
    std::optional<QDateTime> data;
    QString modello; // LIKE, case-folded
    std::shared_ptr<Criterio> sinistro, destro;
};

namespace FiltroRecordset {

// The criterion of the text; colonna gives the column of a field's name (-1
// when there is none). Throws Errore CriterioNonValido (3001) with the text
// and what could not be read.
std::shared_ptr<Recordset::Criterio> Analizza(const QString &criterio, std::function<int(const QString &)> colonna);

} // namespace FiltroRecordset

} // namespace tqGestioneTabelle
