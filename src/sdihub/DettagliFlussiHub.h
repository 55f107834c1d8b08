#pragma once

#include <QDate>
#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// What the two detail windows of the hub's flows read, without widgets: the
// source of their data (the working journals or one archived month, each
// window with its own archive connection), the detail pages of a journal row
// in both directions, and the files a row names.
namespace DettagliFlussiHub {

// Where a detail window reads: the working journals and share, or the month
// folder of the archive. Folders end in "/".
struct Fonte
{
    QString cartellaMese; // "" for the working journals
    QString prefisso;     // "Gennaio 2019 - " for an archived month, else ""
    std::shared_ptr<tqGestioneTabelle::Connessione> connessione;
    QString cartellaDatabase; // the folder of GestioneSDI.db
    // Towards SdI.
    QString pacchettiClienti;  // StoricoDatiDaClienti
    QString fornitureVersoSdI; // StoricoDatiVersoSdI
    QString esiti;             // EsitiFlussi
    // From SdI.
    QString fornitureDaSdI; // StoricoDatiDaSdI.zip
    QString fileRicevuti;   // FileFOXml
    QString fattureClienti; // XMLDaClienti
    QString fileClienti;    // StoricoDatiVersoClienti
};

// The source for the value of ArchivioSdISelezionato: "" gives the working
// journals on dbSDI; a month folder gives its GestioneSDI.db opened on a
// connection of the caller's own (never created). Errore when the month's
// database cannot be opened.
Fonte ApriFonte(const QString &cartellaMese);

QString RigaTabellaHtml(const QString &a, const QString &b, const QString &c);
QString VoceDettaglio(const QString &etichetta, const QString &valore);

// Towards SdI: the three files of a detail row ("" each when the row is not found).
struct FileVersoSdI
{
    QString cliente;
    QString fornitura;
    QString esito;
    QString nomeFornitura;
    QString esitoFlusso;
    QString identificativo;
    QString nomeCliente;
    QString nomeEsito;
    bool trovata = false;
};
FileVersoSdI LeggiVersoSdI(const Fonte &fonte, qint64 id);
// The table of the row, HTML-escaped values; the state row looks at the
// production exchange folder only.
QString PaginaVersoSdI(const Fonte &fonte, qint64 id);

// From SdI: the files of a detail row.
struct FileDaSdI
{
    QString fornitura;   // supply folder + NomeFileSDI
    QString ricevuto;    // the received file (XMLDaClienti for a copy of an issued invoice)
    QString cliente;     // client zip folder + NomeFileCliente
    QString nomeCliente; // NomeFileCliente
    bool trovata = false;
};
FileDaSdI LeggiDaSdI(const Fonte &fonte, qint64 id);
// The detail page; the channels come from the live register (dbSDI) on oggi.
QString PaginaDaSdI(const Fonte &fonte, qint64 id, const QDate &oggi);

// Writes the page into the private temporary folder under nome, whole; its path.
QString ScriviPagina(const QString &nome, const QString &testo);

// The XML text of the file without its stylesheet instruction, written back
// to the same path as one line with CR LF; the path.
QString PreparaXmlDaAprire(const QString &percorso);

// What "FEDaSdi" opens for a received file: the XML ready in the private
// temporary folder (TempFeDaSdI.xml, or the XML extracted from
// TempFeDaSdI.xml.p7m); "" when the file is not there.
QString PreparaFileRicevuto(const QString &ricevuto);

inline const QString MessaggioFileNonTrovato = QStringLiteral("File non trovato!");
inline const QString MessaggioDuplicatoP7m =
    QStringLiteral("File xml duplicato da p7m: per accedere al file apri 'File inviato al cliente'");
inline const QString MessaggioCopiaNonRiuscita = QStringLiteral("File origine o Cartella di destinazione non trovato!");
// The text of a client file copied for sending by hand.
QString TestoCopiaEseguita(const QString &origine, const QString &cartella, const QString &nome);

} // namespace DettagliFlussiHub
