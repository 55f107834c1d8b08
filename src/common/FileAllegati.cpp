/*
 * Turns the name typed for an attachment into a path inside its folder, and copies, looks up and
 * deletes the file there. The name checks return an Italian reason, empty when the name passes;
 * PercorsoAllegato turns such a reason into a thrown Errore, which EliminaFileAllegato swallows.
 * Copying checks the folder, then the name, then writes through FileCondivisi in two steps, so an
 * error leaves the destination name untouched. The only shared state is the replaceable dialog
 * function held by sceltaFile.
 */
#include "common/FileAllegati.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <utility>

namespace FileAllegati {

namespace {

const QString CaratteriVietati = QStringLiteral("\"*/:<>?\\|");
const QString NomeGiaPresente = QStringLiteral("File già esistente. Specificare un altro nome file.");

// Built at the first call and handed out by reference, so ImpostaSceltaFile changes the same
// object that ScegliFile reads.
SceltaFile &sceltaFile()
{
    static SceltaFile scelta;
    return scelta;
}

// The file dialog: "description|pattern" pairs as Qt's filter lines.
QString dialogoFile(QWidget *proprietario, const QString &cFiltro)
{
    const QStringList parti = cFiltro.split(QLatin1Char('|'));
    QStringList filtri;
    // "PDF|*.pdf;*.PDF|Tutti|*.*" becomes "PDF (*.pdf *.PDF);;Tutti (*)". A last part without its
    // partner is dropped. "*.*" must become "*", since Qt would otherwise hide names without a
    // dot.
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
        QString modello = parti.at(i + 1);
        modello.replace(QLatin1String("*.*"), QLatin1String("*"));
        filtri << QStringLiteral("%1 (%2)").arg(parti.at(i), modello.replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    return QFileDialog::getOpenFileName(proprietario, QString(), QDir::homePath(), filtri.join(QStringLiteral(";;")));
}

} // namespace

bool CarattereVietato(QChar c)
{
    return CaratteriVietati.contains(c);
}

QString VerificaNomeFile(const QString &cNome)
{
    static const QString motivo =
        QStringLiteral("Nome del file non valido: non può contenere \"..\", caratteri di controllo "
                       "né i caratteri \\ / : * ? \" < > |");
    // Trimmed for this test only: a name with blanks around it passes and keeps them.
    if (cNome.trimmed().isEmpty())
        return QStringLiteral("Nome del file non valido: il nome è vuoto.");
    if (cNome.contains(QLatin1String("..")))
        return motivo;
    // U+2028 and U+2029 belong to categories of their own, not to Other_Control, hence the two
    // separate tests.
    for (const QChar c : cNome)
        if (CarattereVietato(c) || c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return motivo;
    return QString();
}

QString VerificaNomeAllegato(const QString &cNome, const QString &cEstensione)
{
    QString motivo = VerificaNomeFile(cNome);
    if (motivo.isEmpty() && cNome.endsWith(QLatin1Char('.')))
        motivo = QStringLiteral("Nome del file non valido: non può terminare con un punto.");
    // The second pass judges the extension too: "nota" passes alone, but "nota" with ".p?f" does
    // not.
    if (motivo.isEmpty())
        motivo = VerificaNomeFile(cNome + cEstensione);
    return motivo;
}

QString EstensioneFile(const QString &cPercorso)
{
    const qsizetype punto = cPercorso.lastIndexOf(QLatin1Char('.'));
    const qsizetype separatore =
        std::max(cPercorso.lastIndexOf(QLatin1Char('/')), cPercorso.lastIndexOf(QLatin1Char('\\')));
    // In "/dati/v1.2/nota" the last dot comes before the last separator, so there is no extension.
    // In "/dati/.nota" the whole name counts as one.
    if (punto < 0 || punto < separatore)
        return QString();
    return cPercorso.mid(punto);
}

QString NomeSenzaEstensione(const QString &cPercorso)
{
    // Without a separator this is -1, and the name starts at 0. "/dati/nota.tar.gz" gives
    // "nota.tar".
    const qsizetype separatore =
        std::max(cPercorso.lastIndexOf(QLatin1Char('/')), cPercorso.lastIndexOf(QLatin1Char('\\')));
    const QString nome = cPercorso.mid(separatore + 1);
    return nome.left(nome.size() - EstensioneFile(cPercorso).size());
}

QString PercorsoAllegato(const QString &cCartella, const QString &cNomeFile, const QString &cEstensione)
{
    const QString nome = cNomeFile + cEstensione;
    // The bare name is checked as well, because an empty one joined to ".pdf" would pass as a
    // name.
    if (!VerificaNomeFile(cNomeFile).isEmpty() || !VerificaNomeFile(nome).isEmpty())
        throw Errore(52, QStringLiteral("Nome del file non valido: %1").arg(nome));
    const QString percorso = QDir(cCartella).filePath(nome);
    // A second barrier after the name check: the parent of the finished path must be the folder
    // itself. Both sides are compared as text, without resolving links.
    if (QDir::cleanPath(QFileInfo(percorso).absolutePath()) != QDir::cleanPath(QDir(cCartella).absolutePath()))
        throw Errore(52, QStringLiteral("Nome del file non valido: %1").arg(nome));
    return percorso;
}

QString VerificaCartella(const QString &cCartella)
{
    QString percorso = cCartella;
    // With a final slash the system would look through the link at the folder behind it. The size
    // test keeps "/" whole.
    while (percorso.size() > 1 && percorso.endsWith(QLatin1Char('/')))
        percorso.chop(1);
    if (QFileInfo(percorso).isSymLink())
        return QStringLiteral("la cartella %1 è un collegamento e non viene usata").arg(cCartella);
    return QString();
}

bool EsisteNomeInCartella(const QString &cCartella, const QString &cNome)
{
    // Hidden and System bring in dot files and broken links, which take up a name too. A folder
    // that does not exist lists nothing, so the answer is false.
    const QStringList nomi =
        QDir(cCartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &n : nomi)
        if (n.compare(cNome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void CopiaSenzaSostituire(const QString &cOrigine, const QString &cDestinazione, qint64 limite)
{
    const QFileInfo destinazione(cDestinazione);
    const QString cartella = destinazione.absolutePath();
    if (const QString rifiuto = VerificaCartella(cartella); !rifiuto.isEmpty())
        throw Errore(75, QStringLiteral("Impossibile copiare il file %1 (%2)").arg(cOrigine, rifiuto));
    if (EsisteNomeInCartella(cartella, destinazione.fileName()))
        throw Errore(58, NomeGiaPresente);
    // Copied under a temporary name beside, then put in place without ever
    // replacing a file that appeared meanwhile.
    const QString temporaneo =
        QDir(cartella).filePath(QStringLiteral(".copia-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QString motivo;
    // Copia ends with a rename that replaces what it finds, so it is given a name nobody else
    // uses; only the next step touches the real one.
    if (!FileCondivisi::Copia(cOrigine, temporaneo, limite, &motivo)) {
        QFile::remove(temporaneo);
        throw Errore(75, QStringLiteral("Impossibile copiare il file %1 (%2)").arg(cOrigine, motivo));
    }
    if (const int e = FileCondivisi::RinominaSenzaSostituire(temporaneo, cDestinazione); e != 0) {
        QFile::remove(temporaneo);
        // The name was free in the listing above but was taken during the copy: the user gets the
        // same message.
        if (e == EEXIST)
            throw Errore(58, NomeGiaPresente);
        throw Errore(
            75, QStringLiteral("Impossibile scrivere il file %1 (%2)").arg(cDestinazione, CauseErrori::Sistema(e)));
    }
}

void RimuoviFile(const QString &cPercorso)
{
    const QFileInfo info(cPercorso);
    // isFile looks through a link, so isSymLink is needed for one whose target is gone. A folder
    // is left alone.
    if (info.isSymLink() || info.isFile())
        QFile::remove(cPercorso);
}

void EliminaFileAllegato(const QString &cCartella, const QString &cNomeFile, const QString &cEstensione)
{
    // With both parts empty there is no file to name, and the folder is not touched either.
    if ((cNomeFile.isEmpty() && cEstensione.isEmpty()) || !VerificaCartella(cCartella).isEmpty())
        return;
    try {
        RimuoviFile(PercorsoAllegato(cCartella, cNomeFile, cEstensione));
    } catch (const Errore &) {
        // A name that would lead out of the folder names no file of it.
        return;
    }
    // Only an empty folder goes.
    QDir().rmdir(cCartella);
}

QString ScegliFile(QWidget *proprietario, const QString &cFiltro)
{
    if (const SceltaFile &scelta = sceltaFile())
        return scelta(proprietario, cFiltro);
    return dialogoFile(proprietario, cFiltro);
}

SceltaFile ImpostaSceltaFile(SceltaFile scelta)
{
    // Passing the returned function back in later restores the earlier state.
    return std::exchange(sceltaFile(), std::move(scelta));
}

} // namespace FileAllegati
