#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Zip archives written by the tests with libzip, entry by entry in the order
// given: files, folder entries (a name ending in "/") and symbolic links.
namespace ZipDiProva {

struct Voce
{
    QString nome;
    QByteArray contenuto;
    // A symbolic link whose target is contenuto.
    bool collegamento = false;
};

inline Voce File(const QString &nome, const QByteArray &contenuto)
{
    return Voce{nome, contenuto, false};
}
inline Voce Collegamento(const QString &nome, const QByteArray &destinazione)
{
    return Voce{nome, destinazione, true};
}

// Writes the archive (replacing a file of that name); fails the test (qFatal)
// when libzip cannot.
void Scrivi(const QString &percorso, const QList<Voce> &voci);

} // namespace ZipDiProva
