#pragma once

#include <QString>
#include <QVariant>

// The element writer of the e-invoice documents: every line of a document is
// one start tag, end tag or data element written here, ending in CR LF.
namespace mFatturaElettronica {

// Modes: 1 start tag, 2 data element, 3 end tag; any other mode writes nothing.
// Value types (mode 2): 1 number ("0" leaves the element out), 2 amount
// (Currency, 2 to 4 decimals), 3 date ("dd/mm/yyyy" text or QDate ->
// yyyy-mm-dd), 5 text made safe for XML and cut to nLunghezzaMassima (0: no
// cut) without leaving half an entity, 0 the value's text as it is (with
// "&", "<", ">" escaped). A data element whose value comes out empty or
// blank is left out (the empty text).
QString ScriviElementoXml(quint8 nModo, const QString &cTag, const QVariant &valore = QVariant(), quint8 nTipo = 0,
                          qint32 nLunghezzaMassima = 0);

} // namespace mFatturaElettronica
