/*
 * Copies the archive folder by building it under a hidden name in the destination and renaming it
 * at the end, so a half-made copy never carries the final name. Copia drives the sequence: make
 * the hidden folder, lock it, clear old leftovers, copy, check the lock file, rename or swap,
 * remove the lock file. The lock is what tells a copy at work from an abandoned one, both for this
 * process and for others using the same destination. CartellaOrigine, CartellaCopia and
 * DentroOrigine prepare and check the paths that a caller passes in.
 */
#include "companies/CopiaArchivi.h"

#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "companies/ArchivioAziende.h"
#include "shell/CartellaDati.h"
#include "shell/Edizione.h"

#include "common/CauseErrori.h"
#include "common/FileCondivisi.h"
#include "database/BloccoAzienda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <utility>

namespace CopiaArchivi {

namespace {

// The hidden names a copy works under: "." + the copy folder's name + "." +
// a random part + ".parziale".
const QString InizioProvvisorio = QStringLiteral(".Archivi.TQ ");
// The prefix and this suffix must stay in step with the names built by CartellaCopia and Copia; if
// they differ, rimuoviAvanzi no longer recognises the leftovers.
const QString FineProvvisorio = QStringLiteral(".parziale");

std::function<void(Passo)> &avanzamento()
{
    // A static inside the function is built at its first use, so it does not depend on the order
    // in which the globals of other files are initialised.
    static std::function<void(Passo)> a;
    return a;
}

void segnala(Passo passo)
{
    if (avanzamento())
        avanzamento()(passo);
}

// Removes the hidden folders of the destination that copies killed half way
// left behind: those whose lock nobody holds (a copy at work holds its own).
void rimuoviAvanzi(const QString &destinazione, const QString &propria)
{
    // QDir::Hidden is needed because the working names begin with a dot and would otherwise not be
    // listed.
    const QStringList voci =
        QDir(destinazione).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &voce : voci) {
        const QString percorso = destinazione + QLatin1Char('/') + voce;
        // Four reasons to leave an entry alone: wrong prefix, wrong suffix, being the caller's own
        // working folder, or being a symbolic link, which could lead out of the destination.
        if (!voce.startsWith(InizioProvvisorio) || !voce.endsWith(FineProvvisorio) || percorso == propria ||
            QFileInfo(percorso).isSymLink())
            continue;
        // Taking the lock is the test itself: if it is refused, another copy is still at work
        // there and the folder stays. The lock is held until the folder has been removed.
        BloccoAzienda::Esclusivo blocco(percorso);
        if (blocco.Preso())
            FileCondivisi::RimuoviTutto(percorso);
    }
}

// Swaps two names in one step; 0, or the errno (EINVAL or ENOSYS where the
// file system cannot).
int scambia(const QString &a, const QString &b)
{
    // RENAME_EXCHANGE needs both names to exist and leaves both in place with their contents
    // exchanged, so there is no moment at which the copy's name is missing.
    if (::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                    RENAME_EXCHANGE) == 0)
        return 0;
    return errno;
}

} // namespace

QString CartellaOrigine()
{
    // An empty result means that the data path is not set. The loop below strips final slashes but
    // stops at one character, so the root "/" survives.
    const QString dati = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoArchivi);
    if (dati.isEmpty())
        return QString();
    QString origine = MainModulo::CartellaGenitoreArchivi(dati);
    while (origine.size() > 1 && origine.endsWith(QLatin1Char('/')))
        origine.chop(1);
    return origine;
}

QString CartellaCopia(const QString &destinazione, const QDateTime &momento)
{
    QString d = QDir::fromNativeSeparators(destinazione);
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    // The name is precise to the minute: with destination "/mnt/usb", a copy made at 14:07 ends in
    // "1407", and a second one at 14:07 gets the same name, a case that Copia settles with a swap.
    return d + QStringLiteral("Archivi.TQ ") + momento.toString(QStringLiteral("yyyy-MM-dd HHmm"));
}

bool DentroOrigine(const QString &origine, const QString &destinazione)
{
    const auto reale = [](const QString &percorso) {
        const QFileInfo info(percorso);
        // canonicalFilePath resolves links and gives "" for a path that does not exist; the
        // absolute path then stands in for it.
        const QString r = info.canonicalFilePath();
        return QDir::cleanPath(r.isEmpty() ? info.absoluteFilePath() : r);
    };
    const QString o = reale(origine);
    const QString d = reale(destinazione);
    // The slash is part of the comparison, so "/dati/Archivi2" does not count as inside
    // "/dati/Archivi".
    return d == o || d.startsWith(o + QLatin1Char('/'));
}

QString IndirizzoInformazioni()
{
    const QString indirizzo =
        Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ValoreIndirizzoInformazioni).trimmed();
    return indirizzo.isEmpty() ? Edizione::SitoProduttore + QStringLiteral("/public/documenti/CopiaArchiviTQ.htm")
                               : indirizzo;
}

bool Copia(const QString &origine, const QString &copia, QString *errore)
{
    const auto fallita = [errore](const QString &motivo) {
        if (errore)
            *errore = motivo;
        return false;
    };
    const QFileInfo info(origine);
    if (!info.isDir() || info.isSymLink())
        return fallita(QStringLiteral("la cartella '") + origine + QStringLiteral("' non esiste"));

    // The hidden folder is created beside the final one, in the same directory, so that the last
    // step is a rename and not a second copy.
    const QFileInfo finale(copia);
    const QString destinazione = finale.absolutePath();
    const QString provvisoria = destinazione + QStringLiteral("/.") + finale.fileName() + QLatin1Char('.') +
                                QString::number(QRandomGenerator::global()->generate64(), 36) + FineProvvisorio;
    if (!QDir().mkdir(provvisoria))
        return fallita(QStringLiteral("non è stato possibile scrivere nella cartella '") + destinazione +
                       QLatin1Char('\''));
    // Declared before scarta and held until Copia returns, so the folder stays locked during the
    // copy, the rename and a clean-up after failure.
    BloccoAzienda::Esclusivo blocco(provvisoria);
    const QString fileBlocco = provvisoria + QLatin1Char('/') + BloccoAzienda::NomeFile;
    const auto scarta = [&](const QString &motivo) {
        FileCondivisi::RimuoviTutto(provvisoria);
        return fallita(motivo);
    };
    // Both are required: the lock must be held and its file must really be there, because the
    // check after the copy relies on that file's presence.
    if (!blocco.Preso() || !QFileInfo(fileBlocco).isFile())
        return scarta(QStringLiteral("non è stato possibile scrivere nella cartella '") + destinazione +
                      QLatin1Char('\''));
    // Done only now that this copy's own folder exists and is locked; its path is passed so that
    // it is skipped.
    rimuoviAvanzi(destinazione, provvisoria);

    const QString incompleta =
        QStringLiteral("non è stato possibile copiare tutti i file in '") + copia + QLatin1Char('\'');
    QString motivo;
    if (!ArchivioAziende::CopiaCartella(
            origine, provvisoria, [] { segnala(Passo::FileCopiato); }, &motivo))
        return scarta(motivo.isEmpty() ? incompleta : incompleta + QStringLiteral(" (") + motivo + QLatin1Char(')'));
    // Its lock file gone means another copy took the folder for a leftover
    // while this one was starting: what it holds is not this copy.
    if (!QFileInfo(fileBlocco).isFile())
        return scarta(incompleta);
    segnala(Passo::CopiaCompleta);

    // The rename refuses an existing target and reports EEXIST, so a folder already there is not
    // overwritten by accident.
    int e = FileCondivisi::RinominaSenzaSostituire(provvisoria, copia);
    if (e == EEXIST) {
        // A copy of the same minute: the new one takes its place in one swap,
        // and the one it replaces goes.
        e = scambia(provvisoria, copia);
        if (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP)
            return scarta(QStringLiteral("la cartella '") + copia + QStringLiteral("' esiste già"));
        // After the swap the hidden name holds the older copy, so this removes the old one and not
        // the copy just made.
        if (e == 0)
            FileCondivisi::RimuoviTutto(provvisoria);
    }
    // Catches both a failed rename and a failed swap. In either case the new copy is still under
    // the hidden name, which scarta deletes.
    if (e != 0)
        return scarta(QStringLiteral("non è stato possibile completare la cartella '") + copia + QStringLiteral("' (") +
                      CauseErrori::Sistema(e) + QLatin1Char(')'));
    segnala(Passo::CopiaRinominata);
    // The lock file goes last, after the rename, so the folder was marked as in use for as long as
    // it had its hidden name.
    QFile::remove(copia + QLatin1Char('/') + BloccoAzienda::NomeFile);
    return true;
}

std::function<void(Passo)> ImpostaAvanzamento(std::function<void(Passo)> nuovo)
{
    return std::exchange(avanzamento(), std::move(nuovo));
}

} // namespace CopiaArchivi
