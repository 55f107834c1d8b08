/*
 * Searches a folder for e-invoice files whose text contains a criterion and copies each hit to
 * another folder. Cerca takes the names of one pass, reads each file as text, compares it, copies
 * it and then consults the caller's functions on whether to go on. A file that cannot be read
 * counts as no hit, so one bad file does not end the search. Verifica is meant to be called first:
 * Cerca itself does not check the folders or join them with a separator.
 */
#include "sdihub/RicercaFattureElettroniche.h"

#include "common/Errore.h"
#include "einvoice/LetturaDocumento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RicercaFattureElettroniche {

namespace {

// Gives bare names sorted by name, without the folder. QDir compares filters without regard to
// case, so "A.XML" is taken too; a folder that does not exist gives an empty list.
QStringList elenco(const QString &cartella, const QString &filtro)
{
    // Regular files only, never through a link; plain ".xml" does not take ".xml.p7m".
    return QDir(cartella).entryList({filtro}, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
}

bool leggibile(const QString &percorso)
{
    // Looked at again just before reading: the names were listed at the start of the pass, and a
    // question to the user can keep it waiting while files change. A file of exactly 67108864
    // bytes is still read, one byte more is not.
    const QFileInfo info(percorso);
    return info.isFile() && !info.isSymLink() && info.size() <= DimensioneMassima;
}

QString documento(const QString &percorso)
{
    if (!leggibile(percorso))
        return {};
    try {
        return LetturaDocumento::LeggiDocumentoXml(percorso, true);
    } catch (const Errore &) {
        return {}; // unreadable: no hit
    }
}

bool copia(const QString &origine, const QString &destinazione)
{
    // QFile::copy does not overwrite, so a file of the same name has to go first.
    if (QFileInfo::exists(destinazione) && !QFile::remove(destinazione))
        return false;
    return QFile::copy(origine, destinazione);
}

} // namespace

QString DomandaTrovato(const QString &nome)
{
    return QStringLiteral("È stato individuato un file (") + nome +
           QStringLiteral(") che soddisfa il criterio indicato e copiato nella cartella destinazione.\r\n"
                          "Vuoi continuare la ricerca di altri file?");
}

QString DomandaInterrotta()
{
    return QStringLiteral("Ricerca interrotta.\r\nVuoi continuare la ricerca di altri file?");
}

QString Verifica(const QString &origine, const QString &destinazione, const QString &criterio)
{
    if (origine.isEmpty() || destinazione.isEmpty() || criterio.isEmpty())
        return MessaggioDatiMancanti;
    const QString a = QFileInfo(origine).canonicalFilePath();
    const QString b = QFileInfo(destinazione).canonicalFilePath();
    // A folder that does not exist has an empty canonical path, and two of those must not count as
    // equal. The cleaned paths are therefore compared as well: "C:/a/" and "C:/a/." both become
    // "C:/a".
    if ((!a.isEmpty() && a == b) || QDir::cleanPath(origine) == QDir::cleanPath(destinazione))
        return MessaggioCartelleUguali;
    return {};
}

bool Corrisponde(const QString &documento, const QString &criterio)
{
    // Every text contains the empty string, hence the first test. Only the document is turned to
    // capitals here: "ROSSI" finds "Rossi", while a criterion given as "Rossi" finds nothing.
    return !criterio.isEmpty() && documento.toUpper().contains(criterio);
}

Esito Cerca(const Richiesta &r)
{
    Esito esito;
    for (const QString &filtro : {QStringLiteral("*.xml"), QStringLiteral("*.xml.p7m")}) {
        for (const QString &nome : elenco(r.origine, filtro)) {
            if (Corrisponde(documento(r.origine + nome), r.criterio)) {
                esito.trovati.append(nome);
                if (!copia(r.origine + nome, r.destinazione + nome))
                    esito.copieNonRiuscite.append(nome);
                // The caller is asked after a failed copy too, as the file is a hit all the same.
                // A no ends both passes and leaves the search marked as not completed, even at the
                // last file.
                if (r.trovato && !r.trovato(nome)) {
                    esito.completata = false;
                    return esito;
                }
            }
            // Asking fermata clears the request, so it is called once per file and the question
            // follows only on true. A function left empty is skipped.
            if (r.fermata && r.fermata() && r.continuaDopoFermata && !r.continuaDopoFermata()) {
                esito.completata = false;
                return esito;
            }
            if (r.attesa)
                r.attesa();
        }
    }
    return esito;
}

} // namespace RicercaFattureElettroniche
