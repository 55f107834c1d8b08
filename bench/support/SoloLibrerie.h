#pragma once

// The pieces of the floors made of the libraries alone, with none of the
// program's code: zips written and read by libzip, openssl run by QProcess
// with its argument list, a spreadsheet written by libxml2's xmlTextWriter,
// and a database file opened by SQLiteCpp with the program connection's
// synchronous setting, whose statements are prepared once and stepped.

#include "common/Connessione.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>

#include <libxml/xmlwriter.h>
#include <zip.h>

#include <cstring>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace SoloLibrerie {

// A zip written whole: files of the disk under their names in the zip, and
// entries made from bytes in memory. False when libzip refuses.
inline bool Comprimi(const QString &zip, const std::vector<std::pair<QString, QString>> &file,
                     const std::vector<std::pair<QString, QByteArray>> &inMemoria = {})
{
    int errore = 0;
    zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!z)
        return false;
    bool riuscito = true;
    for (const auto &[nome, percorso] : file) {
        zip_source_t *s = zip_source_file(z, QFile::encodeName(percorso).constData(), 0, -1);
        if (!s || zip_file_add(z, nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(s);
            riuscito = false;
        }
    }
    for (const auto &[nome, dati] : inMemoria) {
        zip_source_t *s = zip_source_buffer(z, dati.constData(), zip_uint64_t(dati.size()), 0);
        if (!s || zip_file_add(z, nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(s);
            riuscito = false;
        }
    }
    if (!riuscito) {
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

// Every entry of a zip written into cartella under its own name; the names
// in the zip's order (empty when libzip refuses the file).
inline QStringList Estrai(const QString &zip, const QString &cartella)
{
    QStringList nomi;
    int errore = 0;
    zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &errore);
    if (!z)
        return nomi;
    QDir().mkpath(cartella);
    std::vector<char> buffer(1 << 16);
    const zip_int64_t voci = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < voci; ++i) {
        const QString nome = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        QFile uscita(cartella + nome);
        if (!f || !uscita.open(QIODevice::WriteOnly)) {
            if (f)
                zip_fclose(f);
            zip_discard(z);
            return {};
        }
        for (zip_int64_t n; (n = zip_fread(f, buffer.data(), buffer.size())) > 0;)
            uscita.write(buffer.data(), n);
        zip_fclose(f);
        nomi << nome;
    }
    zip_discard(z);
    return nomi;
}

// openssl run with its arguments, what it reads on its standard input
// written and closed; true when it ended well.
inline bool Openssl(const QString &programma, const QStringList &argomenti, const QByteArray &ingresso = {})
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForStarted(60000))
        return false;
    if (!ingresso.isEmpty())
        p.write(ingresso);
    p.closeWriteChannel();
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A spreadsheet in the XML Spreadsheet 2003 form written by libxml2's
// xmlTextWriter, row by row, and saved whole by QSaveFile.
class Foglio
{
public:
    Foglio() : m_buffer(xmlBufferCreate()), m_w(xmlNewTextWriterMemory(m_buffer, 0))
    {
        xmlTextWriterSetIndent(m_w, 1);
        xmlTextWriterStartDocument(m_w, nullptr, "UTF-8", nullptr);
        xmlTextWriterWritePI(m_w, x("mso-application"), x("progid=\"Excel.Sheet\""));
        xmlTextWriterStartElement(m_w, x("Workbook"));
        xmlTextWriterWriteAttribute(m_w, x("xmlns"), x("urn:schemas-microsoft-com:office:spreadsheet"));
        xmlTextWriterWriteAttribute(m_w, x("xmlns:ss"), x("urn:schemas-microsoft-com:office:spreadsheet"));
        xmlTextWriterStartElement(m_w, x("Styles"));
        xmlTextWriterStartElement(m_w, x("Style"));
        xmlTextWriterWriteAttribute(m_w, x("ss:ID"), x("Data"));
        xmlTextWriterStartElement(m_w, x("NumberFormat"));
        xmlTextWriterWriteAttribute(m_w, x("ss:Format"), x("dd/mm/yyyy"));
        xmlTextWriterEndElement(m_w);
        xmlTextWriterEndElement(m_w);
        xmlTextWriterEndElement(m_w);
        xmlTextWriterStartElement(m_w, x("Worksheet"));
        xmlTextWriterWriteAttribute(m_w, x("ss:Name"), x("Foglio1"));
        xmlTextWriterStartElement(m_w, x("Table"));
    }
    ~Foglio()
    {
        if (m_w)
            xmlFreeTextWriter(m_w);
        xmlBufferFree(m_buffer);
    }
    Foglio(const Foglio &) = delete;
    Foglio &operator=(const Foglio &) = delete;

    // A new row (the one before ends).
    void Riga()
    {
        if (m_inRiga)
            xmlTextWriterEndElement(m_w);
        xmlTextWriterStartElement(m_w, x("Row"));
        m_inRiga = true;
    }
    // A cell of the row: tipo "String", "Number" or "DateTime".
    void Cella(const char *tipo, const QByteArray &valore)
    {
        xmlTextWriterStartElement(m_w, x("Cell"));
        if (std::strcmp(tipo, "DateTime") == 0)
            xmlTextWriterWriteAttribute(m_w, x("ss:StyleID"), x("Data"));
        xmlTextWriterStartElement(m_w, x("Data"));
        xmlTextWriterWriteAttribute(m_w, x("ss:Type"), x(tipo));
        xmlTextWriterWriteString(m_w, x(valore.constData()));
        xmlTextWriterEndElement(m_w);
        xmlTextWriterEndElement(m_w);
    }
    // The document ended and written whole; false when the file was not.
    bool Salva(const QString &percorso)
    {
        xmlTextWriterEndDocument(m_w);
        xmlFreeTextWriter(m_w);
        m_w = nullptr;
        QSaveFile f(percorso);
        const auto *dati = reinterpret_cast<const char *>(xmlBufferContent(m_buffer));
        const qint64 n = xmlBufferLength(m_buffer);
        return f.open(QIODevice::WriteOnly) && f.write(dati, n) == n && f.commit();
    }

private:
    static const xmlChar *x(const char *testo) { return reinterpret_cast<const xmlChar *>(testo); }
    xmlBufferPtr m_buffer;
    xmlTextWriterPtr m_w;
    bool m_inRiga = false;
};

// The file of a connection of the program opened a second time by SQLiteCpp,
// with the same synchronous setting and a wait for the other's locks.
inline std::unique_ptr<SQLite::Database> ApriComeLaConnessione(tqGestioneTabelle::Connessione &c)
{
    const qint64 sincronia = c.Valore(QStringLiteral("PRAGMA synchronous")).toLongLong();
    auto db =
        std::make_unique<SQLite::Database>(QFile::encodeName(c.PercorsoFile()).toStdString(), SQLite::OPEN_READWRITE);
    db->setBusyTimeout(20000);
    db->exec("PRAGMA synchronous=" + std::to_string(sincronia));
    return db;
}

} // namespace SoloLibrerie
