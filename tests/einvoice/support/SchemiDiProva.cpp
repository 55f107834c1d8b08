/*
 * Sets up a program folder with the shipped schemas and checks documents against them through
 * FattureDiProva::ValidaSchema(). Results come back as text, where an empty string means success,
 * so a test can compare with "" and show the reason on failure.
 */
#include "SchemiDiProva.h"

#include "FattureDiProva.h"

#include "common/Percorsi.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace SchemiDiProva {

QString Schema(const QString &nome)
{
    return QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/schemi/") + nome;
}

bool PreparaCartellaProgramma(const QString &cartella)
{
    const QDir origine(QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/schemi"));
    const QString destinazione = cartella + QStringLiteral("/Schemi/");
    if (!QDir().mkpath(destinazione))
        return false;
    for (const QString &nome : origine.entryList({QStringLiteral("*.xsd")}, QDir::Files)) {
        // QFile::copy() does not overwrite, so a schema left by an earlier call must go first.
        QFile::remove(destinazione + nome);
        if (!QFile::copy(origine.filePath(nome), destinazione + nome))
            return false;
    }
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma, cartella + QLatin1Char('/'));
    return true;
}

QString VerificaConXmllint(const QString &file, const QString &schema)
{
    QString errori;
    return FattureDiProva::ValidaSchema(file, schema, &errori) ? QString() : errori;
}

QString FatturaConXmllint(const QByteArray &dati)
{
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("fattura.xml"));
    QFile f(file);
    if (!cartella.isValid() || !f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size())
        return QStringLiteral("file temporaneo non scritto: ") + file;
    // Closing flushes the buffered bytes; xmllint is another process and would otherwise read a
    // short file.
    f.close();
    return VerificaConXmllint(file, Schema(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd")));
}

QString ParolaInglese(const QString &testo)
{
    // Whole words, outside the names and values in «»: not a part of a name
    // such as "value-of" or "xsl:copy-of".
    static const QRegularExpression inglese(QStringLiteral(
        "(?<![\\w:-])(Element|element|expected|Expected|not|failed|valid|value|Premature|end|allowed|attribute|"
        "missing|Missing|found|error|Start|Couldn't|document|facet|pattern|unparsable|Bytes|Input|"
        "encoding|content|type|is|the|of|at|line|compilation|runtime|refused|denied|function|"
        "stylesheet|name|xml[A-Z]\\w*|xslt[A-Z]\\w*)(?![\\w:-])"));
    static const QRegularExpression nomi(QStringLiteral("«[^»]*»"));
    // Quoted names go first, on a copy, then the first match is returned: "Elemento «name» not
    // valido" gives "not", since "name" is removed and "valido" is no whole-word match for
    // "valid". Matching is case-sensitive.
    return inglese.match(QString(testo).remove(nomi)).captured(1);
}

} // namespace SchemiDiProva
