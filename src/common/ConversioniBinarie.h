#pragma once

#include <QString>

// Small conversions used with the user rights and the message styles.
namespace MainModulo {

// The decimal digits of nValore right-aligned in nLunghezza characters, the
// space on the left filled with the first character of cRiempimento (nothing
// when it is empty); at most 30 fill characters are added, and a number longer
// than nLunghezza keeps its last characters. (12, 5, "0") gives "00012".
QString AllineaNumero(qint64 nValore, int nLunghezza, const QString &cRiempimento);

// The byte as exactly eight characters "0" and "1", most significant bit
// first (5 gives "00000101"). The argument is consumed: it is 0 afterwards.
QString ByteInBinario(quint8 &nByte);
// The same for a temporary value.
QString ByteInBinario(quint8 &&nByte);

// The value of a text of "0" and "1" characters, the last having the weight 1
// ("101" gives 5). Throws Errore: type mismatch for any other character,
// overflow when the value does not fit in a byte.
quint8 BinarioInByte(const QString &cBinario);

} // namespace MainModulo
