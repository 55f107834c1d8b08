#pragma once

#include <QString>
#include <QStringView>

// The characters of the text values of an e-invoice. The FatturaPA schema
// admits Basic Latin and Latin-1 letters in names, addresses, descriptions
// and reasons (its String...LatinType elements) and Basic Latin alone in every
// other text (numbers, codes, titles, references). A character that an
// element cannot hold is written as its nearest Latin form, never dropped:
// "Ł" as "L", "Œ" as "OE", "ź" as "z", "€" as "Euro", typographic quotes and
// dashes as the plain ones; in a Basic Latin element the Italian accented
// vowels take the apostrophe ("è" as "e'") and the other Latin-1 letters their
// base letter ("ü" as "u", "ß" as "ss"). A character of a script with no
// Latin letters and no transliteration here becomes "?".
namespace mFatturaElettronica {

enum class CaratteriFE : quint8 {
    Ascii,   // Basic Latin only
    Latino1, // Basic Latin and the Latin-1 Supplement
};

// The characters that the element named cTag holds by its schema type.
CaratteriFE CaratteriElemento(QStringView cTag);

// The text with only characters of cInsieme, not yet escaped for XML: the
// control and invisible format characters go, a tab and any other kind of
// blank become a plain blank (CR and LF stay), decomposed letters are taken
// together first ("u" and a combining diaeresis are "ü"), and every other
// character outside the set becomes its Latin form as said above.
QString TestoCaratteriFE(const QString &cTesto, CaratteriFE cInsieme);

} // namespace mFatturaElettronica
