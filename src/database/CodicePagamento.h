#pragma once

#include <QDate>
#include <QString>

// The printed identity of documents: the payment code of an issued invoice
// and the suffix that follows a document's number.
namespace mDittaInLinea {

// The 18-digit payment code: year, month, day of the document date, the last
// four digits of the document number and of the customer code (leading
// zeros), then the number formed by those 16 digits modulo 93 in two digits.
// (5/3/2024, 17, 123) gives "202403050017012354". A date outside the years
// 1000 to 9006 or a negative number or customer code has no code: Errore
// (invalid argument).
QString CalcolaCodiceIncasso(const QDate &dData, qint32 nNumero, qint32 nCodiceCliente);

// The suffix of a document of the series nSezionale and sign nSegno (1
// invoice or pro-forma; any other value a credit note), from the company's
// suffixes Coda (first numbering), Coda2 (second) and Coda3 (credit notes):
// integration documents (6 to 17) take the series' suffix and the kind
// ("/TD16" ... "/TD20", "/TD28") with no blank before; the ordinary ones a
// blank followed by the suffix. It never ends in a blank: with an empty
// suffix an ordinary document's is "" (its number reads "23", not "23 ").
QString CodaNumero(int nSezionale, qint16 nSegno, const QString &cCoda, const QString &cCoda2, const QString &cCoda3);

// The suffix to append right after the number of the document that is the
// current row of the open recordset cTabellaDocumento (its field Sezionale;
// Null counts as 0), with the suffixes of the current row of the open
// recordset cTabellaAzienda on DatiStudio. Errore when a recordset is not
// open or has no current row.
QString CodaNumeroDocumento(const QString &cTabellaDocumento, const QString &cTabellaAzienda, qint16 nSegno);

// The same suffix for the series nSezionale, without leading and trailing blanks.
QString CodaNumeroSezionale(quint8 nSezionale, const QString &cTabellaAzienda, qint16 nSegno);

} // namespace mDittaInLinea
