#include "invoicing/CalcoliFattura.h"

#include "common/tqSistema.h"

#include <cmath>

namespace CalcoliFattura {

Currency InMoneta(double valore)
{
    // Scaled to ten-thousandths and rounded to the nearest, a half to the even
    // neighbour (the floating-point unit's rounding, never changed here).
    const double scalato = std::nearbyint(valore * double(Currency::Scala));
    return Currency::daGrezzo(qint64(scalato));
}

Currency Arrotondato(Currency valore)
{
    return tqSistema::Arrotonda(valore.comeVariant(), 2);
}

Currency Arrotondato(double valore)
{
    return tqSistema::Arrotonda(QVariant(valore), 2);
}

double PerCento(Currency a, Currency b)
{
    return a.per(b).comeDouble() / 100.0;
}

Currency IvaRiga(Currency imponibile, Currency aliquota)
{
    return Arrotondato(PerCento(imponibile, aliquota));
}

QString TestoImporto(Currency valore)
{
    return valore.formatta(QStringLiteral("#,##0.00 "));
}

QString TestoTotale(Currency valore)
{
    return valore.formatta(QStringLiteral("#,##0.00"));
}

} // namespace CalcoliFattura
