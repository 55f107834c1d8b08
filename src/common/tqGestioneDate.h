#pragma once

#include <QString>

// Dates of the monthly runs and of the exchange system's file names: the last
// day of a month and the form yyyyddd (year and day of the year).
namespace tqGestioneDate {

// The last day of the month (28 to 31). Throws Errore (type mismatch) for a
// month outside 1 to 12 or a year outside 1 to 9999.
quint8 UltimoGiornoMese(quint8 nMese, qint16 nAnno);

// The year followed by the day of the year in three digits: "01/02/2026"
// gives "2026032". An empty cData means today: the caller's variable receives
// today's date as "dd/MM/yyyy". The date is read in the Italian forms
// (DateItaliane::LeggiData); a text that is not a date throws Errore (type mismatch).
QString DataGiuliana(QString &cData);

// The date of a yyyyddd text as "d/m/yyyy" without leading zeros ("2026032"
// gives "1/2/2026"); "" for "" and for a day beyond the end of the year. The
// year is a leap year when it is divisible by 4 (no century exception: this is
// the rule of the exchange system's names). Throws Errore (type mismatch) when
// the last three characters or the first four are not a number.
QString DataDaGiuliana(const QString &cData);

} // namespace tqGestioneDate
