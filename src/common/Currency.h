#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// A money amount: a whole number of ten-thousandths, as the Currency type of
// the databases stores it. Amounts are never computed or kept as double.
class Currency
{
public:
    static constexpr qint64 Scala = 10000;

    constexpr Currency() = default;

    // From the stored value in ten-thousandths.
    static constexpr Currency daGrezzo(qint64 decimillesimi)
    {
        Currency c;
        c.m_v = decimillesimi;
        return c;
    }
    static constexpr Currency daUnita(qint64 unita) { return daGrezzo(unita * Scala); }
    // From a double (a Single/Double field, a computed rate): rounded half away
    // from zero to four decimals. Only at the edges; never for sums.
    static Currency daDouble(double valore);
    // From a text typed or read in the Italian form: "1.234,50", "-12,5",
    // "1234,5678", "0". Thousands points are optional; more than four
    // decimals round half away from zero. Blanks around are ignored.
    static std::optional<Currency> daTesto(const QString &testo);
    // From a text in the form of SQL and XML: "1234.50", "-0.5".
    static std::optional<Currency> daTestoPunto(const QString &testo);
    // From a QVariant holding a Currency, an integer, a double or a text (Italian form).
    // Null or an unreadable value gives 0.
    static Currency daVariant(const QVariant &v);

    constexpr qint64 grezzo() const { return m_v; }
    double comeDouble() const { return double(m_v) / double(Scala); }
    // The whole part, truncated towards zero.
    constexpr qint64 parteIntera() const { return m_v / Scala; }

    // Rounded half away from zero to the given decimals (0 to 4).
    Currency arrotondato(int decimali = 2) const;

    // Formats in the Italian way with the pattern of the program's format
    // strings: "#,##0.00", "#,##0.00##", "##0.00 %", "0.00", "#,##0", "0.0000".
    // A pattern with "%" shows the value times 100, as a share: 0,5 gives "50,00 %".
    QString formatta(const QString &formato = QStringLiteral("#,##0.00")) const;
    // "1234.50": the form of XML files (always two decimals at least, more when present up to four).
    QString testoXml(int decimaliMinimi = 2) const;

    constexpr Currency operator-() const { return daGrezzo(-m_v); }
    constexpr Currency operator+(Currency o) const { return daGrezzo(m_v + o.m_v); }
    constexpr Currency operator-(Currency o) const { return daGrezzo(m_v - o.m_v); }
    Currency &operator+=(Currency o)
    {
        m_v += o.m_v;
        return *this;
    }
    Currency &operator-=(Currency o)
    {
        m_v -= o.m_v;
        return *this;
    }
    constexpr Currency operator*(qint64 n) const { return daGrezzo(m_v * n); }
    // Product of two four-decimal values (amount × quantity, amount × rate),
    // rounded half away from zero to four decimals.
    Currency per(Currency o) const;
    // Product with a double factor (a quantity kept as Double), rounded to four decimals.
    Currency per(double fattore) const;
    // Percentage: this × aliquota / 100, rounded half away from zero to four decimals.
    Currency percentuale(Currency aliquota) const;
    // Division, rounded half away from zero to four decimals. Division by zero gives 0.
    Currency diviso(Currency o) const;
    Currency diviso(qint64 n) const;

    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool isZero() const { return m_v == 0; }

    QVariant comeVariant() const { return QVariant::fromValue(*this); }

private:
    qint64 m_v = 0;
};

Q_DECLARE_METATYPE(Currency)
