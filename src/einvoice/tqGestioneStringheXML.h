#pragma once

#include "common/TestoXml.h"

#include <QString>

// Text procedures shared by every XML and HTML producer and reader of the
// program: making a text safe for the content of an XML element and back,
// removing unwanted characters, testing a text for characters outside a
// plain set, reading a whole text file in the encoding it declares and writing one
// in Windows-1252, and cleaning a file name. Their results are relied on exactly
// by the invoice writer and the document readers. None keeps state, none
// shows a message. Making a text safe and removing unwanted characters
// (NormalizzaTestoXml, PulisciCaratteriXml) are in common/TestoXml.h,
// included here, so that the folders built before this one write XML values
// the same way.
//
// Where a character is given by a number below, the number is its
// Windows-1252 code (so "€" is 128 and the five codes the code page leaves
// unused are the control characters U+0081, U+008D, U+008F, U+0090, U+009D);
// a character the code page cannot hold has no number and is never matched.
// Every replacement is exact, case-sensitive, of every occurrence, left to
// right without looking again at what was put in; the replacements run one
// after the other in the order given.
namespace tqGestioneStringheXML {

// Plain text from XML element content: PulisciCaratteriNonXml (every letter
// stays), then a vowel followed by an apostrophe becomes the accented vowel
// ("e'" gives "è"),
// then the entities &amp; &apos; &quot; &gt; &lt; &nbsp; &egrave; &eacute;
// &agrave; (in that order, so "&amp;lt;" gives "<"), then the references
// "&#n;" for n from 32 to 254 (decimal, no leading zeros) in rising order.
QString TestoDaXml(QString &cTesto);
QString TestoDaXml(const QString &cTesto);

// True at the first character outside the letters A-Z a-z, the digits, the
// blank and the signs < > ? " / - \ # + * . : , ; = '. False for "".
bool ContieneCaratteriSpeciali(const QString &cTesto);

// Removes only what an XML document cannot hold (and no letter): the control
// characters but LF and CR (a tab becomes a blank), DEL and the controls
// U+0080-U+009F, U+FFFE, U+FFFF and halves of surrogate pairs standing alone.
QString PulisciCaratteriNonXml(const QString &cTesto);

// The characters of a document file's bytes, by the encoding the file gives:
// a byte-order mark (UTF-8, UTF-16 either way), else a UTF-16 start without
// one, else the encoding its XML declaration names. UTF-8 (declared or with no
// declaration) is read as such when the bytes are sound UTF-8, otherwise one
// byte a character by Windows-1252, as a file written by a Windows program
// under the wrong declaration; ISO-8859-1 is read as Windows-1252 (its
// superset); an encoding that is not known reads as Windows-1252.
QString DecodificaTestoXml(const QByteArray &dati);

// How a document file's bytes stand towards the encoding they give, for a
// reader that must not show letters it cannot be sure of.
enum class StatoCodifica {
    Leggibile,   // read by the encoding they give: a byte-order mark, a UTF-16 start, UTF-8 or none
                 // declared (read as DecodificaTestoXml does), the Windows-1252 family, or another
                 // known encoding that the bytes follow
    Sconosciuta, // the XML declaration names an encoding that is not known
    NonConforme, // the XML declaration names a known encoding (none of the above) that the bytes do not follow
};
// The state of the bytes; cCodifica, when given, receives the encoding the
// XML declaration names (small letters; "" when none, or when a byte-order
// mark or a UTF-16 start decides).
StatoCodifica EsaminaCodificaXml(const QByteArray &dati, QString *cCodifica = nullptr);

// True when the bytes are sound UTF-8 (also when they are plain ASCII).
bool Utf8Valido(const QByteArray &dati);

// The text with each character that Windows-1252 cannot hold (and each
// control U+0080-U+009F) written as its decimal character reference
// ("ł" gives "&#322;"): fit for an XML or HTML page that is written in
// Windows-1252 and must keep every letter.
QString RiferimentiCaratteri(const QString &cTesto);

// The whole file, decoded as DecodificaTestoXml does; "" when no file matches
// the path or it cannot be read (it is read as a file of a shared folder: a
// regular file, no link followed, at most LimiteFileTesto bytes).
QString LeggiFileTesto(const QString &cPercorso);
// The largest file LeggiFileTesto reads.
constexpr qint64 LimiteFileTesto = 64LL * 1024 * 1024;

// Writes the text in Windows-1252 (a character the code page cannot hold
// becomes "?"), followed by CR LF, appending with lAccoda, else replacing the
// file. False on any failure (a missing folder: nothing is created).
[[nodiscard]] bool ScriviFileTesto(const QString &cPercorso, const QString &cTesto, bool lAccoda);

// The name without the double quote and the characters \ / : * ? < > | ^ # $ £ @ °.
QString NomeFileValido(const QString &cNome);

} // namespace tqGestioneStringheXML
