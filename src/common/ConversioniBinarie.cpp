/*
 * Converts integers to fixed-width text, and bytes to eight binary digits and back.
 */
#include "common/ConversioniBinarie.h"

#include "common/Errore.h"

namespace MainModulo {

QString AllineaNumero(qint64 nValore, int nLunghezza, const QString &cRiempimento)
{
    if (nLunghezza <= 0)
        return QString();
    QString t = QString::number(nValore);
    // Only the first character of cRiempimento pads; right() then keeps the last nLunghezza
    // characters, so 12345 at width 3 gives "345".
    if (!cRiempimento.isEmpty())
        t.prepend(QString(30, cRiempimento.at(0)));
    return t.right(nLunghezza);
}

QString ByteInBinario(quint8 &nByte)
{
    QString t(8, QLatin1Char('0'));
    for (int i = 7; i >= 0; --i) {
        if (nByte % 2)
            t[i] = QLatin1Char('1');
        // Halving works on the caller's variable, which is always 0 on return; 5 yields
        // "00000101".
        nByte /= 2;
    }
    return t;
}

QString ByteInBinario(quint8 &&nByte)
{
    quint8 valore = nByte;
    return ByteInBinario(valore);
}

quint8 BinarioInByte(const QString &cBinario)
{
    int valore = 0;
    for (QChar c : cBinario) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            throw Errore(CodiciErrore::TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente"),
                         QStringLiteral("MainModulo.BinarioInByte"));
        valore = valore * 2 + (c == QLatin1Char('1') ? 1 : 0);
        // Checking after each digit keeps valore from overflowing on long text; leading zeros
        // pass, and empty text gives 0.
        if (valore > 255)
            throw Errore(CodiciErrore::Overflow, QStringLiteral("Overflow"),
                         QStringLiteral("MainModulo.BinarioInByte"));
    }
    return quint8(valore);
}

} // namespace MainModulo
