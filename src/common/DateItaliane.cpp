/*
 * Reads and writes dates and times in fixed forms that do not depend on the locale. The readers
 * split the text with patterns, or with a format given by the caller, and check the parts against
 * the calendar and the clock; text that fails gives an invalid value, not an exception. Readers
 * that return a date with a time build it through DataOraMuro, which keeps the clock reading under
 * a UTC label. The writers turn an invalid value into an empty string.
 */
#include "common/DateItaliane.h"

#include <QRegularExpression>

namespace DateItaliane {

namespace {

// Two-digit years: 00-49 are this century, 50-99 the last one.
int AnnoCompleto(int anno, int cifre)
{
    // The digit count is needed because the number alone cannot tell "49" from "0049": the first
    // becomes 2049, the second stays year 49.
    if (cifre != 2)
        return anno;
    return anno < 50 ? 2000 + anno : 1900 + anno;
}

QDate Componi(int giorno, int mese, int anno)
{
    if (anno < 1 || mese < 1 || mese > 12 || giorno < 1)
        return QDate();
    return QDate(anno, mese, giorno); // invalid when the day is beyond the month
}

} // namespace

QDate LeggiData(const QString &testo)
{
    // The back-reference demands the same separator twice: "1/2/2024" is read, "1/2-2024" is
    // refused.
    static const QRegularExpression separata(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
    // Without separators day and month need both digits: "010224" is 1 February 2024.
    static const QRegularExpression compatta(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));

    const QString t = testo.trimmed();
    // No text fits two of the three patterns, so the first match is final, even when the day does
    // not exist.
    if (auto m = separata.match(t); m.hasMatch()) {
        const QString anno = m.captured(4);
        return Componi(m.captured(1).toInt(), m.captured(3).toInt(), AnnoCompleto(anno.toInt(), int(anno.size())));
    }
    if (auto m = compatta.match(t); m.hasMatch()) {
        const QString anno = m.captured(3);
        return Componi(m.captured(1).toInt(), m.captured(2).toInt(), AnnoCompleto(anno.toInt(), int(anno.size())));
    }
    if (auto m = iso.match(t); m.hasMatch())
        return Componi(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return QDate();
}

QTime LeggiOra(const QString &testo)
{
    // Seconds are optional but must follow the same separator as the minutes: "10.30.15" is read,
    // "10:30.15" is not.
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})([:.])(\\d{2})(?:\\2(\\d{2}))?$"));
    const auto m = forma.match(testo.trimmed());
    if (!m.hasMatch())
        return QTime();
    const int ore = m.captured(1).toInt();
    const int minuti = m.captured(3).toInt();
    const int secondi = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    if (ore > 23 || minuti > 59 || secondi > 59)
        return QTime();
    return QTime(ore, minuti, secondi);
}

QDateTime LeggiDataOra(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return QDateTime();
    // The date part ends at the first blank, or at a "T" of the ISO form.
    qsizetype spazio = t.indexOf(QLatin1Char(' '));
    if (spazio < 0) {
        const qsizetype ti = t.indexOf(QLatin1Char('T'));
        // A "T" splits only after a full ten-character ISO date; "2024-1-5T10:00" is left whole
        // and refused as a date.
        if (ti == 10 && t.at(4) == QLatin1Char('-'))
            spazio = ti;
    }
    if (spazio < 0) {
        const QDate d = LeggiData(t);
        return d.isValid() ? DataOraMuro(d, QTime(0, 0)) : QDateTime();
    }
    const QDate d = LeggiData(t.left(spazio));
    // LeggiOra trims its text, so several blanks between date and time do no harm.
    const QTime o = LeggiOra(t.mid(spazio + 1));
    // A date followed by an unreadable time is refused whole; it does not fall back to midnight.
    if (!d.isValid() || !o.isValid())
        return QDateTime();
    return DataOraMuro(d, o);
}

QString FormatoData(const QDate &data)
{
    int anno = 0, mese = 0, giorno = 0;
    data.getDate(&anno, &mese, &giorno);
    if (!data.isValid())
        return QString();
    // A date per row of a list or a note: its ten characters written directly.
    if (anno < 1 || anno > 9999)
        return data.toString(QStringLiteral("dd/MM/yyyy"));
    // Each division isolates one digit: for 2024, 2024 / 100 % 10 is 20 % 10 = 0. This needs a
    // year of at most four digits, which the test above ensures.
    const char testo[10] = {char('0' + giorno / 10), char('0' + giorno % 10),     '/',
                            char('0' + mese / 10),   char('0' + mese % 10),       '/',
                            char('0' + anno / 1000), char('0' + anno / 100 % 10), char('0' + anno / 10 % 10),
                            char('0' + anno % 10)};
    // The length is passed because the array has no terminating zero.
    return QString::fromLatin1(testo, 10);
}

QString FormatoDataOra(const QDateTime &dataOra)
{
    // In Qt's formats "MM" is the month and "mm" the minutes; "hh" runs to 23 as long as no AM/PM
    // mark is present.
    return dataOra.isValid() ? dataOra.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

QString FormatoOra(const QTime &ora)
{
    return ora.isValid() ? ora.toString(QStringLiteral("hh:mm:ss")) : QString();
}

QString DataIso(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString DataOraIso(const QDateTime &dataOra)
{
    return dataOra.isValid() ? dataOra.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
}

QDate DaDataIso(const QString &testo)
{
    // Month and day need two digits here, unlike in LeggiData. A time may follow, but it is
    // matched for its shape only and dropped.
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T]\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?$"));
    const auto m = forma.match(testo.trimmed());
    if (!m.hasMatch())
        return QDate();
    return Componi(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QDateTime DaDataOraIso(const QString &testo)
{
    // Fractions of a second are accepted but not captured, so "10:30:15.250" reads as 10:30:15.
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?(?:\\.\\d+)?)?$"));
    const auto m = forma.match(testo.trimmed());
    if (!m.hasMatch())
        return QDateTime();
    const QDate d = Componi(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return QDateTime();
    // An empty hour group means that the text held a date alone.
    if (m.captured(4).isEmpty())
        return DataOraMuro(d, QTime(0, 0));
    const int ore = m.captured(4).toInt();
    const int minuti = m.captured(5).toInt();
    const int secondi = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    if (ore > 23 || minuti > 59 || secondi > 59)
        return QDateTime();
    return DataOraMuro(d, QTime(ore, minuti, secondi));
}

QDateTime DataOraMuro(const QDate &data, const QTime &ora)
{
    return QDateTime(data, ora, Qt::UTC);
}

QDateTime DataOraMuro(const QDateTime &dataOra)
{
    // Date and time are taken as the value shows them, without conversion: 10:30 in a zone two
    // hours ahead of UTC stays 10:30, where toUTC would give 8:30.
    return dataOra.isValid() ? DataOraMuro(dataOra.date(), dataOra.time()) : QDateTime();
}

QDateTime LeggiDataOraFormato(const QString &testo, const QString &formato)
{
    // The search is for a capital "H"; a format with "hh" counts as a date alone.
    const qsizetype ore = formato.indexOf(QLatin1Char('H'));
    if (ore < 1) {
        const QDate d = QDate::fromString(testo, formato);
        return d.isValid() ? DataOraMuro(d, QTime(0, 0)) : QDateTime();
    }
    // The character before the "H" is the separator, and its first occurrence in the text makes
    // the split, so the date part must not contain it. With "yyyy-MM-dd HH:mm", ore is 11: ten
    // characters go to the date, those after the blank to the time.
    const qsizetype separatore = testo.indexOf(formato.at(ore - 1));
    if (separatore < 0)
        return QDateTime();
    const QDate d = QDate::fromString(testo.left(separatore), formato.left(ore - 1));
    const QTime o = QTime::fromString(testo.mid(separatore + 1), formato.mid(ore));
    return d.isValid() && o.isValid() ? DataOraMuro(d, o) : QDateTime();
}

} // namespace DateItaliane
