/*
 * Writes a zip archive through libzip, turning each Voce into a folder, a file or a link. Nothing
 * is returned: any failure ends the process through qFatal, so a caller that gets control back has
 * a finished archive.
 */
#include "ZipDiProva.h"

#include <QFile>

#include <sys/stat.h>
#include <zip.h>

namespace ZipDiProva {

void Scrivi(const QString &percorso, const QList<Voce> &voci)
{
    QFile::remove(percorso);
    int errore = 0;
    zip_t *zip = zip_open(QFile::encodeName(percorso).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!zip)
        qFatal("zip non creato: %s", qPrintable(percorso));
    // libzip reads the bytes when the archive is closed: they stay here until then.
    QList<QByteArray> contenuti;
    for (const Voce &v : voci) {
        const QByteArray nome = v.nome.toUtf8();
        zip_int64_t indice = -1;
        if (v.nome.endsWith(QLatin1Char('/'))) {
            indice = zip_dir_add(zip, nome.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            contenuti << v.contenuto;
            // Growing the list may move the QByteArray objects but not their data, so the pointers
            // given to libzip stay valid.
            const QByteArray &dati = contenuti.last();
            zip_source_t *s = zip_source_buffer(zip, dati.constData(), zip_uint64_t(dati.size()), 0);
            indice = zip_file_add(zip, nome.constData(), s, ZIP_FL_ENC_UTF_8);
            // libzip takes over the source only when the add succeeds.
            if (indice < 0)
                zip_source_free(s);
        }
        if (indice < 0)
            qFatal("voce non aggiunta: %s (%s)", nome.constData(), zip_strerror(zip));
        // The Unix mode sits in the upper 16 bits: 0xA1FF becomes 0xA1FF0000.
        if (v.collegamento && zip_file_set_external_attributes(zip, zip_uint64_t(indice), 0, ZIP_OPSYS_UNIX,
                                                               zip_uint32_t(S_IFLNK | 0777) << 16) != 0)
            qFatal("collegamento non impostato: %s", nome.constData());
    }
    if (zip_close(zip) != 0)
        qFatal("zip non scritto: %s (%s)", qPrintable(percorso), zip_strerror(zip));
}

} // namespace ZipDiProva
