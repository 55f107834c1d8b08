/*
 * Converts between raw bytes and Base64 text, both kept in the object: encoding reads m_bBuffer
 * and replaces m_base64Buf, decoding goes the other way and assigns its result only after the last
 * check has passed. The text accessors view the same bytes either one per character or as UTF-16
 * units, through the mBase64 functions.
 */
#include "common/Base64.h"

Base64::Base64(QObject *parent) : QObject(parent) {}

void Base64::Base64Encode()
{
    const QByteArray codificato = m_bBuffer.toBase64();
    QString testo;
    // Room for two line-end characters per line: 100 bytes encode to 136 characters, so 136 / 64 +
    // 1 = 3 lines and 142 in all.
    testo.reserve(codificato.size() + (codificato.size() / CaratteriPerRiga + 1) * 2);
    for (qsizetype i = 0; i < codificato.size(); i += CaratteriPerRiga) {
        testo += QString::fromLatin1(codificato.mid(i, CaratteriPerRiga));
        testo += QStringLiteral("\r\n");
    }
    m_base64Buf = testo;
}

void Base64::Base64Decode()
{
    const auto fallito = [this] {
        emit Error(ErroreDatiNonValidi, QStringLiteral("CryptStringToBinary"), QStringLiteral("Base64.Base64Decode"));
    };
    QByteArray pulito;
    pulito.reserve(m_base64Buf.size());
    for (QChar c : m_base64Buf) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        // Checked before narrowing to char, which keeps the low byte alone: U+0141 would otherwise
        // pass as the letter A (0x41).
        if (c.unicode() > 127) {
            fallito();
            return;
        }
        pulito += char(c.unicode());
    }
    // Padding is required: the text must come in whole groups of four.
    if (pulito.isEmpty() || pulito.size() % 4 != 0) {
        fallito();
        return;
    }
    // Without this option Qt skips invalid characters and still returns data.
    auto risultato = QByteArray::fromBase64Encoding(pulito, QByteArray::AbortOnBase64DecodingErrors);
    if (!risultato) {
        fallito();
        return;
    }
    m_bBuffer = *risultato;
}

QString Base64::sBuffer() const
{
    return mBase64::ByteInTesto(m_bBuffer);
}

void Base64::sBuffer(const QString &sNewValue)
{
    m_bBuffer = mBase64::TestoInByte(sNewValue);
}

QString Base64::uBuffer() const
{
    return mBase64::ByteComeTesto(m_bBuffer);
}

void Base64::uBuffer(const QString &sNewValue)
{
    QByteArray b;
    b.reserve(sNewValue.size() * 2);
    for (QChar c : sNewValue) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    m_bBuffer = b;
}

namespace mBase64 {

QString ByteInTesto(const QByteArray &aByte)
{
    return QString::fromLatin1(aByte);
}

QString ByteComeTesto(const QByteArray &aByte)
{
    QString t;
    t.reserve((aByte.size() + 1) / 2);
    for (qsizetype i = 0; i < aByte.size(); i += 2) {
        // Through uchar, since a signed char from 0x80 up would extend its sign into the high
        // byte.
        const ushort basso = uchar(aByte.at(i));
        const ushort alto = i + 1 < aByte.size() ? uchar(aByte.at(i + 1)) : 0;
        t += QChar(ushort(basso | (alto << 8)));
    }
    return t;
}

QByteArray TestoInByte(const QString &cTesto)
{
    QByteArray b;
    // A single character above 0xFF switches the whole text to two bytes each: "A" followed by
    // U+20AC gives 41 00 AC 20. Nothing in the result records which form was used.
    bool latino = true;
    for (QChar c : cTesto)
        if (c.unicode() > 0xFF) {
            latino = false;
            break;
        }
    if (latino) {
        b.reserve(cTesto.size());
        for (QChar c : cTesto)
            b += char(c.unicode());
        return b;
    }
    b.reserve(cTesto.size() * 2);
    for (QChar c : cTesto) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

} // namespace mBase64
