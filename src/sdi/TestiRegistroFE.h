#pragma once

#include "common/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// The rules and texts of the register of issued e-invoices that need no
// window: the document-type list, the type of a new e-invoice, the folder of
// a customer's attachments, the comparison of a stored e-invoice with its file.
namespace RegistroFE {

// The 20 entries of the document-type list, in index order (the index is
// what FattureElettroniche.TipoDocumento stores).
QStringList VociTipoDocumento();
// True for the integration documents (indexes 6, 8-11, 19).
bool TipoIntegrazione(int nIndice);
// The type of a new e-invoice: with a withholding TD06 (5) for an invoice,
// without TD01 (0); a credit note (nSegno not above 0) TD04 (3) either way.
int TipoDocumentoIniziale(const Currency &nRitenutaAcconto, int nSegno);
// The type an integration series imposes (Sezionale above 5), or nAttuale
// when the series imposes none.
int TipoDocumentoDaSezionale(int nSezionale, int nAttuale);

// The name of a customer's attachments folder: the code left-padded with "0"
// to five characters (a longer code whole).
QString CartellaAllegatiCliente(const QString &cCodRubrica);
// The issued e-invoices folder, ending in "/": path slot 13; when it is
// empty, the company folder's "FatturePA/", kept in the slot (and created,
// with lCrea).
QString CartellaFatturePA(bool lCrea = false);
// The whole path of that folder, ending in "/": the company's attachments
// folder (path slot 9, else the company folder's "Allegati/") + its name.
QString PercorsoAllegatiCliente(const QString &cCodRubrica);

// The number of an issued document as the register shows it and its
// e-invoice carries it: the number followed by its suffix, without trailing
// blanks ("23" for a suffix stored as " ", "23 /A" for " /A").
QString NumeroConCoda(const QString &cNumero, const QString &cCoda);

// One anomaly line ("- voce: trovato ( valore atteso: atteso ); " CR LF), or
// "" when the two values agree (letter case counts).
QString TestoAnomalia(const QString &cVoce, const QString &cAtteso, const QString &cTrovato);
// The content of the first element cTag of cXml (names in any letter case),
// within cPadre within cBlocco when those enclose it with plain opening tags;
// "" when there is no closing tag. The content keeps its case; no entity is
// decoded.
QString ValoreTagXml(const QString &cXml, const QString &cTag, const QString &cPadre, const QString &cBlocco);

// What the card of a stored e-invoice says about its file when it loads.
struct ConfrontoFile
{
    // The row.
    QString cNumero;      // number and suffix, as the card shows them
    QString cDataFattura; // "dd/mm/yyyy" or ""
    QString cNomeFile;
    QString cCartella; // the e-invoice folder, as shown
    QString cTxIdPaese;
    QString cTxCodice;
    QString cCodiceDestinatario;
    QString cProgressivoInvio;
    bool lNuovaPA = false;
    bool lZippato = false;
    // What was found.
    bool lFatturaOriginaria = true; // the issued invoice exists
    bool lFileEsiste = false;       // the file (a name is needed: an empty one is no file)
    QString cTestoXml;              // the file's text, when it exists
    bool lFirmatoEsiste = false;    // the signed copy (name + ".p7m")
};
// The card's warning text ("" when all agrees) and whether the link to the
// send package is shown (a signed copy ready and not yet in a package).
struct EsitoConfronto
{
    QString cTesto;
    bool lPacchettoPronto = false;
};
EsitoConfronto ConfrontaFile(const ConfrontoFile &c);
// A stored e-invoice whose file is missing (a save of earlier versions cut
// off after its commit) may have the file generated again from its card: its
// name is a plain one, its invoice is there, and it never left: no send
// package holds it, no notification came for it, it is no rejected send.
bool FileDaRigenerare(const ConfrontoFile &c, const QString &cNomeFileZip, qint32 nIDFatturaEmessa, int nNotifiche);

// A file name read from the register or a grid: a plain name of the folder
// it is looked for in (not blank, not ".", no separator, no "..", no control
// character), nothing beyond it.
bool NomeNellaCartella(const QString &cNome);

// Where the register's own settings lie (the operator's tax code, the
// address of the public check service).
QString ChiaveImpostazioni();

// The bytes of the print copy of a document, in the encoding that its XML
// declaration names: Windows-1252 for "windows-1252", Latin-1 for
// "ISO-8859-1" (a character the code page has not becomes its character
// reference), UTF-8 otherwise (also without a declaration).
QByteArray CopiaStampa(const QString &cTestoXml);
// Writes the print copy "FEStampa.xml" of cTestoXml into the program's
// temporary folder (CopiaStampa's bytes, then cCoda), replacing an earlier
// one, and returns its path. Errore 75 when it cannot be written (nothing
// is left half written).
QString ScriviCopiaStampa(const QString &cTestoXml, const QByteArray &cCoda = QByteArray());

// The warning of a new e-invoice for an invoice that has a file already.
QString TestoGiaGenerata(const QDate &dDataCreazione, const QString &cProgressivoInvio);
// The warning of a new e-invoice whose earlier send was rejected.
QString TestoInvioScartato();

} // namespace RegistroFE
