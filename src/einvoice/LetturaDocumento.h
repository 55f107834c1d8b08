#pragma once

#include <QByteArray>
#include <QString>

// The one door through which the program reads an electronic document from
// disk (a FatturaPA invoice, plain or signed .p7m, an SdI notification, a
// daily-receipts file, a purchase order, a text template): the document comes
// back as one text, its characters decoded by the encoding the file declares
// (tqGestioneStringheXML::DecodificaTestoXml), cut and normalised so that the
// element readers (LetturaXml) find its elements by plain text search. About twenty places of the program rely on the
// exact result.
namespace LetturaDocumento {

// How the signature of the last .p7m read stood.
enum class EsitoFirma {
    Nessuna,         // no signature was involved: a plain file, or the .xml stored beside the .p7m
    Verificata,      // the signature matches the content and leads to an authority of the CA-bundle setting
    NonVerificata,   // the signature matches the content; its signer was not checked against any authority
                     // (no CA-bundle setting) or does not lead to one of them
    NonValida,       // the content does not match its signature: the document is not read
    NonVerificabile, // a .p7m whose signature could not be checked (cut short, no signed file at all,
                     // openssl missing): the .p7m is read as it stands, as a plain file
};

// Name of the installation setting (program key) holding the PEM file of the
// certification authorities against which the signers of .p7m files are
// checked; no check when it is not set.
inline const QString ImpostazioneCertificatiCA = QStringLiteral("FileCertificatiCAFirme");

// The document text of the file at cPercorso; "" when nothing is there. A
// ".p7m" (any case) is read through the .xml stored beside it when there is
// one (its name compared without regard to case), else through the XML that
// openssl extracts from it into the temporary folder; a .p7m whose content
// does not match its signature reads as "". An invoice is cut to its root
// element (ordinary, else simplified; "" when neither is complete), "°"
// becomes "^", and when it holds characters outside the plain set what XML
// cannot hold is dropped (every letter stays) and the blanks inside its tags
// (but the one before "xmlns") move to the end of the text. A document that
// is no SdI notification (by its file name, never its folders) loses its XML
// signature element. lNormalizza changes nothing (callers pass either).
// A file that is there but cannot be read throws Errore.
QString LeggiDocumentoXml(const QString &cPercorso, bool lNormalizza = true);

// The same text, for a caller that has already read the file's bytes
// (contenuto) for its own use: they are not read again. A ".p7m", and bytes
// past what the reading takes, go through LeggiDocumentoXml.
QString DocumentoXmlDaByte(const QString &cPercorso, const QByteArray &contenuto);

// The outcome of the signature of the last .p7m that LeggiDocumentoXml or
// EstraiP7m handled (Nessuna after a plain file).
EsitoFirma UltimoEsitoFirma();

// The file whose bytes the last LeggiDocumentoXml read (or tried to read): the
// plain file, the .xml beside a .p7m, the XML extracted from it into the
// temporary folder, or the .p7m itself when no XML came out of it; "" when
// nothing was read.
QString UltimoFileLetto();

// The outcome told in a sentence for the windows ("" for Nessuna).
QString DescrizioneEsitoFirma(EsitoFirma esito);

// The XML inside a signed .p7m: its path in the temporary folder (the name in
// capitals without ".P7M"); cPercorso itself when the name ends in ".xml" or
// when no XML came out. Works on a private copy in the temporary folder, so
// nothing is written beside the signed file; no ".TMP" file stays.
QString EstraiP7m(const QString &cPercorso);

// The text without NUL characters, with "utf-16" / "UTF-16" / "Utf-16" turned
// into the same form of "utf-8" when the text holds "utf-16" in any case.
QString NormalizzaCodificaXml(const QString &cTesto);

// The two letters of the first notification marker ("_RC_", "_NS_", "_MC_",
// "_NE_", "_MT_", "_EC_", "_SE_", "_DT_", "_AT_", in this order) found in the
// file's name (a path's folders do not count); "" when none.
QString SiglaNotificaFile(const QString &cPercorso);

// The namespace prefix with its colon ("p:") of the first ":" + cNome of the
// text: from after the nearest "<" before that colon; "" when there is none.
QString PrefissoElementoXml(const QString &cXml, const QString &cNome);

// The text without its XML signature element (any prefix), everything around
// it kept; unchanged when there is none or it opens the text.
QString TogliFirmaXml(const QString &cXml);

// The text after the last separator ("/" or "\"); the whole text when there is none.
QString NomeFileDaPercorso(const QString &cPercorso);

// The folder of a path: what precedes its last separator, separator included;
// "" when there is none.
QString CartellaDaPercorso(const QString &cPercorso);

// Registers this reading (with LetturaXml::LeggiElementoXml) as the company
// session's e-invoice XML reading, in place of its stand-in.
void RegistraServizio();

} // namespace LetturaDocumento
