#pragma once

#include "common/Currency.h"

#include <QString>

// Questions about a FatturaPA invoice already loaded as a document text:
// credit note or simplified invoice, its totals, its attachments, and one
// attachment written out and opened on the user's request.
namespace tqFatturaXML {

// True when the first TipoDocumento is "TD04" or "TD08".
bool NotaCreditoXml(const QString &cXml);
// True when the first TipoDocumento is "TD07", "TD08" or "TD09".
bool FatturaSemplificataXml(const QString &cXml);

// The total of every body of the text, negative for a credit note. nTipo 0:
// taxable plus tax; 1: taxable; 2: tax; any other: 0. A simplified invoice
// sums its DatiBeniServizi (Importo holds the tax), any other its DatiRiepilogo.
Currency TotaliFatturaXml(const QString &cXml, int nTipo);

// "DescrizioneAttachment (NomeAttachment)" of the nAllegato-th (from 1)
// attachment; " ()" when there is none.
QString DescrizioneAllegatoXml(const QString &cXml, int nAllegato);

// The number of attachments of the text (occurrences of "<Attachment>").
int ContaAllegatiXml(const QString &cXml);

// The name under which an attachment is written: its NomeAttachment made a
// plain base name (no folders, no "..", nothing a file name must not hold;
// "Allegato" when nothing is left), with "." and the compression appended
// when the attachment is compressed.
QString NomeFileAllegato(const QString &cNome, const QString &cCompressione);

// True for a name whose last extension is that of a program or a script
// (.sh, .desktop, .exe, .jar, .bat, .js ...), which is never opened.
bool EstensioneEseguibile(const QString &cNome);

// Writes the nAllegato-th attachment, decoded, into the program's private
// temporary folder under NomeFileAllegato (readable and writable by the user
// only, never executable) and opens it with the desktop's program through the
// shell's open service. "Allegato non presente!" for an empty content; a
// program or script (by name or by content) is refused with a message; a
// failed copy shows the reason followed by " (File già aperto!)". Returns the
// path written ("" when nothing was opened).
QString ApriAllegatoXml(const QString &cXml, int nAllegato);

} // namespace tqFatturaXML
