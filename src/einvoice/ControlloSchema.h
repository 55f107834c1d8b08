#pragma once

#include "einvoice/XmlSicuro.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The schema check of e-invoice documents: a FatturaPA invoice (1.2, FPA12
// and FPR12) or an SdI notification is checked offline against the official
// schemas shipped beside the program (folder "Schemi"), after the safe parse
// of XmlSicuro. The answer is the list of faults, each with its line, in
// Italian; an empty list means the document is sound. Nothing of a document
// that fails is meant to be read further.
namespace ControlloSchema {

// The folder of the shipped schemas: the program folder followed by "Schemi/".
QString CartellaSchemi();

// What the document is, by the namespace of its root element.
enum class TipoDocumento { Sconosciuto, Fattura, Notifica };

// The faults of the document's bytes; empty when sound. tipo, when given,
// receives the kind recognised (Sconosciuto when the parse failed).
QList<XmlSicuro::Difetto> ControllaDati(const QByteArray &dati, TipoDocumento *tipo = nullptr);

// The same for a document read already by XmlSicuro::Analizza (the tree is
// only read): a caller that reads the document further parses it once.
QList<XmlSicuro::Difetto> ControllaDocumento(_xmlDoc *doc, TipoDocumento *tipo = nullptr);

// A pattern of the schemas in the form that the checks compile: the same
// values accepted, faster to run. The Unicode blocks of Latin text,
// "[\p{IsBasicLatin}\p{IsLatin-1Supplement}]" and "\p{IsBasicLatin}" outside
// a class, become the ranges U+0001-U+00FF and U+0001-U+007F (no XML text
// holds U+0000); anything else stays as written.
QString PatternEquivalente(const QString &pattern);

// The same for a file, read as a file of a shared folder (no link, regular
// file only, at most XmlSicuro::LimiteDocumento bytes); a file that cannot be
// read is one fault saying why.
QList<XmlSicuro::Difetto> ControllaFile(const QString &cPercorso, TipoDocumento *tipo = nullptr);

} // namespace ControlloSchema
