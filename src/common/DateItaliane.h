#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The Italian date forms of the program in one place: what the user types and
// reads ("dd/mm/yyyy"), and the ISO forms of the databases and of XML files
// ("yyyy-mm-dd"). Nothing here depends on the machine's locale.
namespace DateItaliane {

// A date and time as the clock on the wall reads it, in no time zone (held
// as a UTC QDateTime, so that no zone's rules move or refuse it): every such
// value exists, the hour skipped in spring and the one repeated in autumn
// too, and reads, shows and writes back unchanged. Stored date-times and
// typed ones are read so; DataOraMuro(Orologio::Adesso()) is now on the same
// clock, to compare with them.
QDateTime DataOraMuro(const QDate &data, const QTime &ora);
// Any date and time: its own date and time of day, read so.
QDateTime DataOraMuro(const QDateTime &dataOra);
// A date and time in the form given (QDate/QTime format letters, the time
// part after the blank or "T" before its "H"), read so; a form without a
// time gives midnight. Invalid when the text is not in that form.
QDateTime LeggiDataOraFormato(const QString &testo, const QString &formato);

// Reads a date as a user types it: "dd/mm/yyyy", "d/m/yyyy", "dd/mm/yy",
// "ddmmyyyy", "ddmmyy" ("/", "-" or "." between the parts), or the ISO
// "yyyy-mm-dd". Two-digit years 00 to 49 are 2000 to 2049, 50 to 99 are
// 1950 to 1999. Blanks around are ignored. An invalid QDate when the text is
// not a date of the calendar.
QDate LeggiData(const QString &testo);

// Reads a date with a time: one of the forms of LeggiData, a blank and a time
// "hh:mm:ss", "hh:mm", "hh.mm.ss" or "hh.mm"; a date alone gives midnight.
// Also the ISO "yyyy-mm-dd hh:mm:ss" and "yyyy-mm-ddThh:mm:ss". A wall-clock
// value (DataOraMuro); an invalid QDateTime when the text is not such a date
// and time.
QDateTime LeggiDataOra(const QString &testo);

// Reads a time "hh:mm:ss", "hh:mm", "hh.mm.ss" or "hh.mm"; invalid otherwise.
QTime LeggiOra(const QString &testo);

// "dd/MM/yyyy"; "" for an invalid date.
QString FormatoData(const QDate &data);
// "dd/MM/yyyy hh:mm:ss"; "" for an invalid date and time.
QString FormatoDataOra(const QDateTime &dataOra);
// "hh:mm:ss"; "" for an invalid time.
QString FormatoOra(const QTime &ora);

// "yyyy-MM-dd", the form of the databases and of XML; "" for an invalid date.
QString DataIso(const QDate &data);
// "yyyy-MM-dd hh:mm:ss", the form of the databases; "" for an invalid value.
QString DataOraIso(const QDateTime &dataOra);

// Reads "yyyy-MM-dd", or the date part of "yyyy-MM-dd hh:mm:ss"; invalid otherwise.
QDate DaDataIso(const QString &testo);
// Reads "yyyy-MM-dd hh:mm:ss" (or with "T" between date and time), or
// "yyyy-MM-dd" as midnight; invalid otherwise.
QDateTime DaDataOraIso(const QString &testo);

} // namespace DateItaliane
