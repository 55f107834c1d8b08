/*
 * Builds a dBASE table through shapelib: the file is created, its fields are declared, the rows
 * are written value by value, the deleted ones are marked, and after the close the file takes the
 * name asked for. ScriviValore chooses the library call from the field's kind and the value's type
 * together. A failed check leaves Scrivi at once and marks the test failed, but the calling test
 * goes on.
 */
#include "TabellaDbfDiProva.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <shapefil.h>

namespace TabellaDbfDiProva {

namespace {

// Writes one value of the row r (a text too long for its field is cut, as the library does).
void ScriviValore(DBFHandle h, int r, int c, const Campo &campo, const QVariant &v)
{
    // Kind and type must both match: the text "abc" given to an 'N' field reaches the last branch
    // and is written as text, which lets a test store a number that is none.
    const int tipo = v.typeId();
    if (v.isNull()) {
        DBFWriteNULLAttribute(h, r, c);
    } else if (campo.tipo == 'N' && tipo == QMetaType::Double) {
        DBFWriteDoubleAttribute(h, r, c, v.toDouble());
    } else if (campo.tipo == 'N' && (tipo == QMetaType::Int || tipo == QMetaType::LongLong)) {
        DBFWriteIntegerAttribute(h, r, c, v.toInt());
    } else if (campo.tipo == 'D' && tipo == QMetaType::QDate) {
        QByteArray data = v.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
        DBFWriteAttributeDirectly(h, r, c, data.data());
    } else if (campo.tipo == 'L' && tipo == QMetaType::Bool) {
        DBFWriteLogicalAttribute(h, r, c, v.toBool() ? 'T' : 'F');
    } else {
        const QByteArray testo = tipo == QMetaType::QByteArray ? v.toByteArray() : v.toString().toLatin1();
        DBFWriteStringAttribute(h, r, c, testo.constData());
    }
}

} // namespace

void Scrivi(const QString &file, const QList<Campo> &campi, const QList<QVariantList> &righe, const char *codePage,
            const QList<int> &cancellate)
{
    const QFileInfo info(file);
    QVERIFY(QDir().mkpath(info.absolutePath()));
    // The library names the file with its own extension: it is renamed as asked.
    const QString creato = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".dbf");
    DBFHandle h = DBFCreateEx(QFile::encodeName(creato).constData(), codePage);
    QVERIFY(h);
    for (const Campo &c : campi)
        QVERIFY(DBFAddNativeFieldType(h, c.nome, c.tipo, c.larghezza, c.decimali) >= 0);
    // Values beyond the last field are ignored.
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe.at(r).size() && c < campi.size(); ++c)
            ScriviValore(h, r, c, campi.at(c), righe.at(r).at(c));
    for (int r : cancellate)
        QVERIFY(DBFMarkRecordDeleted(h, r, 1));
    // The close writes out what the library still holds, so it must come before the rename.
    DBFClose(h);
    // A file asked for as "CLIENTI.DAT" is created as "CLIENTI.dbf" and renamed here. The rename
    // does not replace an existing file, so the target must not be there yet.
    if (creato != info.absoluteFilePath())
        QVERIFY(QFile::rename(creato, info.absoluteFilePath()));
}

} // namespace TabellaDbfDiProva
