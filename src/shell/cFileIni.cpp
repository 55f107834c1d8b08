#include "shell/cFileIni.h"

#include "common/CauseErrori.h"
#include "common/Codifiche.h"
#include "common/FileCondivisi.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace cFileIni {

namespace {

const QString FineRiga = QStringLiteral("\r\n");

QStringList righe(const QString &testo)
{
    QString t = testo;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList r = t.split(QLatin1Char('\n'));
    // The line break at the end does not open another line.
    if (!r.isEmpty() && r.constLast().isEmpty())
        r.removeLast();
    return r;
}

// The section named by the line, or a null string when the line opens none.
QString nomeSezione(const QString &riga)
{
    const QString r = riga.trimmed();
    if (!r.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype fine = r.indexOf(QLatin1Char(']'));
    if (fine < 0)
        return QString();
    return r.mid(1, fine - 1).trimmed();
}

bool commento(const QString &riga)
{
    return riga.trimmed().startsWith(QLatin1Char(';'));
}

// The key of an entry line; a null string when the line is no entry.
QString nomeChiave(const QString &riga)
{
    if (commento(riga))
        return QString();
    const qsizetype uguale = riga.indexOf(QLatin1Char('='));
    if (uguale < 0)
        return QString();
    return riga.left(uguale).trimmed();
}

bool stessoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Settings files may lie in the shared folder: a pipe, a link or a huge file
// in their place reads as unreadable.
QString leggiFile(const QString &file, bool *esiste = nullptr, QString *motivo = nullptr)
{
    QByteArray dati;
    const bool letto = FileCondivisi::Leggi(file, FileCondivisi::LimiteTestoBreve, dati, motivo);
    if (esiste)
        *esiste = letto;
    return letto ? Codifiche::daWindows1252(dati) : QString();
}

} // namespace

QString ValoreDaTesto(const QString &testo, const QString &sezione, const QString &chiave)
{
    bool dentro = false;
    for (const QString &riga : righe(testo)) {
        const QString s = nomeSezione(riga);
        if (!s.isNull()) {
            dentro = stessoNome(s, sezione);
            continue;
        }
        if (!dentro || !stessoNome(nomeChiave(riga), chiave))
            continue;
        QString valore = riga.mid(riga.indexOf(QLatin1Char('=')) + 1).trimmed();
        if (valore.size() >= 2 && (valore.front() == QLatin1Char('"') || valore.front() == QLatin1Char('\'')) &&
            valore.back() == valore.front())
            valore = valore.mid(1, valore.size() - 2);
        return valore;
    }
    return QString();
}

QString TestoConValore(const QString &testo, const QString &sezione, const QString &chiave, const QString &valore)
{
    QStringList r = righe(testo);
    const QString voce = chiave + QLatin1Char('=') + valore;
    int inizio = -1;     // the section's heading line
    int ultimaVoce = -1; // its last non-blank line
    for (int i = 0; i < r.size(); ++i) {
        const QString s = nomeSezione(r.at(i));
        if (!s.isNull()) {
            if (inizio >= 0)
                break;
            if (stessoNome(s, sezione)) {
                inizio = i;
                ultimaVoce = i;
            }
            continue;
        }
        if (inizio < 0)
            continue;
        if (stessoNome(nomeChiave(r.at(i)), chiave)) {
            r[i] = voce;
            return r.join(FineRiga) + FineRiga;
        }
        if (!r.at(i).trimmed().isEmpty())
            ultimaVoce = i;
    }
    if (inizio >= 0) {
        r.insert(ultimaVoce + 1, voce);
    } else {
        if (!r.isEmpty() && !r.constLast().trimmed().isEmpty())
            r << QString();
        r << QLatin1Char('[') + sezione + QLatin1Char(']') << voce;
    }
    return r.join(FineRiga) + FineRiga;
}

QString LeggiValore(const QString &file, const QString &sezione, const QString &chiave)
{
    return ValoreDaTesto(leggiFile(file), sezione, chiave);
}

bool ScriviValore(const QString &file, const QString &sezione, const QString &chiave, const QString &valore,
                  QString *causa)
{
    const auto rifiuta = [causa](const QString &perche) {
        if (causa)
            *causa = perche;
        return false;
    };
    // A link (or anything but a regular file) bearing the name is never
    // written through; a file there keeps its mode, a new one is the office's
    // group's (0660) whatever the process's mask.
    struct stat st;
    const bool presente = ::lstat(QFile::encodeName(file).constData(), &st) == 0;
    if (presente && S_ISDIR(st.st_mode))
        return rifiuta(CauseErrori::Sistema(EISDIR));
    if (presente && S_ISLNK(st.st_mode))
        return rifiuta(QStringLiteral("al suo posto c'è un collegamento, che non viene seguito"));
    if (presente && !S_ISREG(st.st_mode))
        return rifiuta(QStringLiteral("al suo posto c'è qualcosa che non è un file ordinario"));
    bool esiste = false;
    QString motivo;
    const QString testo = leggiFile(file, &esiste, &motivo);
    if (!esiste && presente) // there but unreadable: never replaced by a file without its lines
        return rifiuta(QStringLiteral("il file che c'è non si può leggere (") + motivo + QLatin1Char(')'));
    int codice = 0;
    if (!FileCondivisi::Scrivi(file, Codifiche::aWindows1252(TestoConValore(testo, sezione, chiave, valore)),
                               FileCondivisi::ModoEsistente, nullptr, &codice))
        return rifiuta(CauseErrori::Sistema(codice));
    return true;
}

} // namespace cFileIni
