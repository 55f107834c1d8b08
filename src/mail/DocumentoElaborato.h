#pragma once

#include <QString>

#include <optional>

// The working files of a merge: a standard document read and written as
// bytes taken one to one as characters (so that what is not merged goes out
// byte for byte), and its three parts around the markers "[@INIZIODOCUMENTO]"
// and "[@FINEDOCUMENTO]" (found in any case). The messages of a failed run.
namespace DocumentoElaborato {

inline const QString InizioDocumento = QStringLiteral("[@INIZIODOCUMENTO]");
inline const QString FineDocumento = QStringLiteral("[@FINEDOCUMENTO]");

inline const QString MessaggioMarcatori = QStringLiteral("Verificare che nel documento standard siano presenti\r\n"
                                                         "rispettivamente all'inizio e alla fine le macro:\r\n"
                                                         "[@INIZIODOCUMENTO]\r\n[@FINEDOCUMENTO]");
inline const QString MessaggioErroreFile = QStringLiteral("Errore nell'apertura del file o file già aperto!");
// The merged text outgrew the memory: nElaborati customers were merged.
QString MessaggioTroppiClienti(int nElaborati);

// The working copy of a document and the merged output, in the documents folder.
inline const QString Temporaneo = QStringLiteral("Temporaneo");
inline const QString Elaborato = QStringLiteral("Elaborato");

// The head (before the start marker), the body (between the markers) and
// the tail (after the end marker).
struct Parti
{
    QString testa;
    QString corpo;
    QString coda;
};
// None when the start marker is missing, or the end marker does not follow it.
std::optional<Parti> Dividi(const QString &cDocumento);
// The document without its two markers; none as for Dividi.
std::optional<QString> SenzaMarcatori(const QString &cDocumento);

// The file's bytes, one character each (Latin-1); throws Errore when it
// cannot be read (the message names the file and the reason).
QString LeggiFile(const QString &cPercorso);
// Writes the characters one byte each, replacing the file whole; throws
// Errore when it cannot.
void ScriviFile(const QString &cPercorso, const QString &cTesto);

// A title as a file name: without \ / : * ? " < > | and control characters;
// "Documento" when nothing is left.
QString NomeSicuro(const QString &cTitolo);

} // namespace DocumentoElaborato
