#pragma once

// How the recordset reads the program values of its cells: their kind, a date
// typed as text, the text a value shows. Shared by the recordset
// (Recordset.cpp, where they are defined) and its criteria
// (FiltroRecordset.cpp); internal to them: callers include Recordset.h.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace tqGestioneTabelle::RecordsetInterno {

bool eCurrency(const QVariant &v);
// A number of any kind, True and False among them (not an amount).
bool eNumerico(const QVariant &v);
// A whole number (not True and False).
bool eIntero(const QVariant &v);
// A date, or a date and time.
bool eData(const QVariant &v);
// A date at midnight, a date and time as it is.
QDateTime comeDataOra(const QVariant &v);
// A date, or a date and time, typed as text: ISO first, then month first
// (formatoUsa, as between # in a criterion) or the Italian day first.
std::optional<QDateTime> dataDaTesto(const QString &testo, bool formatoUsa);
// The text of a value as a field shows it: amounts with two to four
// decimals, dates dd/mm/yyyy, Vero and Falso, numbers the Italian way without
// thousands separators.
QString testoValore(const QVariant &v);

} // namespace tqGestioneTabelle::RecordsetInterno
