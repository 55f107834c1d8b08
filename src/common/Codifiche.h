#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of the files written for and read from Windows
// peers (transfer files, INI files, postal mailing files). Converted at the edge.
namespace Codifiche {

// The text in Windows-1252; a character the code page has not becomes sostituto
// (one per character, also for those outside the 16-bit range).
QByteArray aWindows1252(const QString &testo, char sostituto = '?');
// The Windows-1252 bytes as text. The five bytes the code page leaves unused
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same code,
// so that they come back unchanged.
QString daWindows1252(const QByteArray &dati);
// The Windows-1252 number (0-255) of one character, -1 when the code page has not it.
int numeroWindows1252(char32_t carattere);
// The character of a Windows-1252 number (0-255).
QChar carattereWindows1252(int numero);

} // namespace Codifiche
