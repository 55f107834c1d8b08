#pragma once

#include <QString>
#include <QStringList>

// The tax portal's bulk download: a zip of e-invoices (.xml or signed .p7m),
// each with its "_metaDato.xml" file carrying the SdI registration date and
// the two parties. The zip is unpacked into the sub-folder "TQFE" of the
// private temporary folder and listed as an HTML page for the viewer, sorted,
// with totals. The unpacking serves the daily-receipts zips as well.
namespace ZipMassivo {

// One row of the list: nine texts. Amounts as text with the decimal comma and
// no thousands separator (ImportoBollo as the element reader gives it); a
// field that nothing filled is "".
struct RigaZipMassivo
{
    QString DataSdi;
    QString Cessionario;
    QString Cedente;
    QString DataFattura;
    QString NumeroFattura;
    QString Totale;
    QString ImportoBollo;
    QString Imponibile;
    QString Imposta;
};

// The folder the zips are unpacked into: "TQFE/" in the private temporary folder.
QString CartellaEstrazione();

// Empties the unpacking folder, unpacks the zip into it and returns the path
// of every file entry in the zip's order (folder entries are not listed; an
// entry in a sub-folder is read where it lands). An entry whose name differs
// only in letter case from an earlier one's lands as "(1)" + its name, so
// that every path names a file of its own; entries of identical names name
// the same file. An archive with an entry that would land outside the folder
// (absolute path, "..", link) is refused whole: Errore, nothing unpacked.
// Other failures of the archive: Errore.
QStringList EstraiZipMassivo(const QString &cFileZip);

// The value of the field cNome in a metadata text: the text of the first
// "<valore>" after the first "<nome>" + cNome (matched as a prefix, case
// distinguished); "" when the field is missing, or when no "<valore>" or
// "</valore>" follows it.
QString LeggiMetadato(const QString &cXml, const QString &cNome);

// The HTML list of the invoices of the zip; "" when the path does not end in
// ".ZIP" (any case); a message page when the zip holds no invoice. Errore when
// the zip cannot be unpacked (see EstraiZipMassivo). The viewer's row choice
// stays off for this page: the caller leaves nMaxRiga at 0.
QString LeggiZipMassivo(const QString &cFileZip);

// The last row of the printed lists, which also closes the table: the
// program, its version and the maker's web address (setting
// "IndirizzoSitoProduttore", else the maker's site).
QString RigaPiePagina();

} // namespace ZipMassivo
