#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// The standard documents: RTF files of the documents folder, each with its
// row (number, title, notes) in the catalogue CatalogoDocumenti. The file's
// name comes from the title (NomeFile); a new document starts from a fixed
// skeleton (CreaDocumentoVuoto). A save or a delete and its file step go
// together: when the catalogue's write fails the file step is undone, and
// when the file step fails nothing is written. Failures throw Errore with
// the text to show.
namespace DocumentiStandard {

inline const QString MessaggioFileEsistente = QStringLiteral("File già esistente. Specificare un altro nome file.");
inline const QString MessaggioLunghezzaMinima =
    QStringLiteral("Nome file non consentito! Lunghezza minima 2 caratteri.");
inline const QString MessaggioNomeRiservato = QStringLiteral("Nome file non consentito!");
inline const QString MessaggioFileNonCreato = QStringLiteral("Impossibile creare il file del documento: ");
inline const QString MessaggioFileNonRinominato = QStringLiteral("Impossibile rinominare il file del documento: ");
inline const QString MessaggioFileNonEliminato = QStringLiteral("Impossibile eliminare il file del documento: ");

// The title's file name without extension: upper case, only A-Z and 0-9
// ("Lettera di sollecito 2" gives "LETTERADISOLLECITO2").
QString NomeFile(const QString &cTitolo);

// The skeleton of a new document: five lines ended by CR LF.
QByteArray Scheletro(const QString &cIntestazione = QString());
// Writes the skeleton to the path (a file there is replaced); throws Errore when it cannot.
void CreaDocumentoVuoto(const QString &cPercorso, const QString &cIntestazione = QString());

// The title's checks, in order: another file of that name in the folder
// (unless it is the document's own, cNomeMemorizzato), fewer than 2
// characters, a working file's name. "" when the title is acceptable, else
// the message.
QString ControllaTitolo(const QString &cTitolo, const QString &cNomeMemorizzato, const QString &cCartella);

struct Documento
{
    qint32 nID = 0; // 0: a new document
    int nNumero = 0;
    QString cTitolo;
    QString cNote;
};

class Archivio
{
public:
    // The catalogue's connection and the documents folder (ending in "/").
    Archivio(std::shared_ptr<tqGestioneTabelle::Connessione> catalogo, QString cartella);

    // The highest number plus 1; 1 for an empty catalogue.
    int ProssimoNumero() const;
    // Another document holding that number; none when free.
    std::optional<qint32> AltroConNumero(int nNumero, qint32 nID) const;
    std::optional<Documento> Leggi(qint32 nID) const;
    // The file of a title in the folder.
    QString Percorso(const QString &cTitolo) const;

    // Saves the row and makes its file: a new document's skeleton, or the
    // stored file renamed after a new title (cNomeMemorizzato: the stored
    // title's file name). Returns the document's Id.
    qint32 Salva(const Documento &d, const QString &cNomeMemorizzato);
    // Deletes the row and its file (a missing file is no error).
    void Elimina(qint32 nID);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_c;
    QString m_cartella;
};

} // namespace DocumentiStandard
