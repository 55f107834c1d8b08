#pragma once

#include <QString>

// Versions of the program and of the databases, and the program's temporary folder.
namespace tqVersioni {

// The running program's version, "major.minor.revision" without leading zeros.
QString VersioneProgramma();

// The twelve-digit comparable key of a version of three dot-separated numbers,
// each formatted "0000" (1.0.98 gives 000100000098); keys compare as text.
// An empty argument first receives the running version. A version with fewer
// than three parts raises Errore (subscript out of range).
QString ChiaveVersione(QString &cVersione);
inline QString ChiaveVersione(const QString &cVersione)
{
    QString v = cVersione;
    return ChiaveVersione(v);
}

// The program's temporary folder, ending in "/": a folder of this user only
// (mode 0700) under the system temporary folder, so that fixed file names in
// it (lock file, working pages, zip work folders) cannot be taken over by
// another user of the machine. Raises Errore when no private folder can be made.
QString CartellaTemp();

} // namespace tqVersioni
