#pragma once

#include <QByteArray>
#include <QString>

// The plain text of an RTF document, as a rich-text box gives it: the text
// without formatting, paragraphs and line breaks as CR LF, tabs as tabs.
//
// Groups nest; the groups of the font, colour and style tables, the
// document's information, page headers and footers, pictures and objects,
// and every group marked "\*" are skipped whole. "\'hh" is a byte of
// Windows-1252 (the document's code page), "\uN" a Unicode character
// (negative N counted from 65536) followed by its fallback, which is dropped
// ("\ucN" says how many characters it takes, 1 when not given). Bytes above
// 127 typed as they are count as Windows-1252 too. Malformed input (an
// unclosed group, a stray "}") never fails: what can be read is given.
namespace LetturaRtf {

QString TestoSemplice(const QByteArray &rtf);

} // namespace LetturaRtf
