#pragma once

#include <QString>

// The HTML of the description panels that lookup windows show in their side
// menu (through a session value the page displays with data-var-html).
namespace PannelloHtml {

// The panel fragment around the text of a list row (with the heading
// "Oggetto:" for case lookups). The row's text is data: it is escaped, so a
// "<" or "&" in a description shows as written and never becomes markup.
QString DescrizioneRiga(const QString &testoRiga, bool conOggetto = false);

} // namespace PannelloHtml
