/*
 * Builds table cells as HTML strings: the raw text is first formatted by kind, then escaped unless
 * the caller passes markup, then wrapped in the TD tag. Amounts held as Currency are turned into
 * plain text first and take the same path, so they are parsed and formatted again there.
 */
#include "einvoice/CelleHtml.h"

#include "common/Currency.h"

#include <QDate>

namespace CelleHtml {

namespace {

QString formatta(const QString &valore, quint8 formato)
{
    switch (formato) {
    case Importo: {
        QString t = valore;
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        if (const auto c = Currency::daTesto(t))
            return c->formatta(QStringLiteral("#,##0.00"));
        return valore;
    }
    case Data: {
        // Only the first ten characters are read, so "2024-03-15T10:30:00" gives "15/03/2024"; an
        // unreadable date returns whole, not cut.
        const QDate d = QDate::fromString(valore.left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : valore;
    }
    case Percentuale: {
        // Without this an empty value would show as a lone "%".
        if (valore.isEmpty())
            return valore;
        QString t = valore;
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t + QLatin1Char('%');
    }
    default:
        return valore;
    }
}

} // namespace

QString Cella(const QString &cValore, int nColspan, quint8 nAllineamento, quint8 nFormato, bool lMarkup)
{
    const QString valore = formatta(cValore, nFormato);
    // Any value other than Centro or Destra falls back to left.
    const char *allineamento = nAllineamento == Centro   ? " align=\"center\" "
                               : nAllineamento == Destra ? " align=\"right\" "
                                                         : " align=\"left\" ";
    return QStringLiteral("<TD") + QLatin1String(allineamento) + QStringLiteral(" colspan=\"") +
           QString::number(nColspan) + QStringLiteral("\" >") + (lMarkup ? valore : valore.toHtmlEscaped()) +
           QStringLiteral("&nbsp;</TD>");
}

QString CellaVuota(int nColspan)
{
    return Cella(QString(), nColspan, Sinistra, Nessuno);
}

QString TestoImporto(Currency c)
{
    QString t = c.formatta(QStringLiteral("0.0000"));
    // The four fixed decimals let the comma stop this loop, so zeros of the whole part survive:
    // "1270,0000" becomes "1270,", then "1270".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}

QString CellaImporto(Currency c)
{
    return Cella(TestoImporto(c), 1, Destra, Importo);
}

} // namespace CelleHtml
