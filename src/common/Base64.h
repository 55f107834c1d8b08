#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// Base64 (RFC 4648) conversion of binary data. One object serves one
// conversion: set the input, call the method, read the output. Failures are
// reported only through the signal Error; the buffers stay as they were.
class Base64 : public QObject
{
    Q_OBJECT

public:
    explicit Base64(QObject *parent = nullptr);

    // The binary data.
    QByteArray bBuffer() const { return m_bBuffer; }
    void bBuffer(const QByteArray &bNewValue) { m_bBuffer = bNewValue; }

    // The Base64 text.
    QString Base64Buf() const { return m_base64Buf; }
    void Base64Buf(const QString &sNewValue) { m_base64Buf = sNewValue; }

    // Decodes Base64Buf into bBuffer. Line breaks and blanks in the text are
    // ignored; a text that is not Base64 (or is empty) raises Error
    // (13, "CryptStringToBinary", "Base64.Base64Decode") and leaves bBuffer unchanged.
    void Base64Decode();
    // Encodes bBuffer into Base64Buf, in lines of 64 characters each ended by
    // CR LF; no data gives an empty text.
    void Base64Encode();

    // bBuffer as one character per byte (codes 0 to 255).
    QString sBuffer() const;
    // bBuffer becomes mBase64::TestoInByte of the text.
    void sBuffer(const QString &sNewValue);

    // bBuffer as the raw little-endian UTF-16 data of a text.
    QString uBuffer() const;
    // bBuffer becomes the raw UTF-16 bytes of the text, low byte first.
    void uBuffer(const QString &sNewValue);

    // Error number passed with a text that cannot be decoded (the system's "invalid data").
    static constexpr int ErroreDatiNonValidi = 13;
    // Characters per line of the encoded text.
    static constexpr int CaratteriPerRiga = 64;

signals:
    void Error(int Number, QString Description, QString Source);

private:
    QByteArray m_bBuffer;
    QString m_base64Buf;
};

// Conversions between byte arrays and texts in the two ways Base64 offers.
namespace mBase64 {

// One character per byte, the byte value being the character code; "" for no bytes.
QString ByteInTesto(const QByteArray &aByte);
// The text whose raw UTF-16 data (low byte first) are the bytes; an odd last
// byte becomes a character of its own.
QString ByteComeTesto(const QByteArray &aByte);
// No bytes for ""; one byte per character when every character code is below
// 256; otherwise the raw UTF-16 bytes of the whole text, low byte first.
QByteArray TestoInByte(const QString &cTesto);

} // namespace mBase64
