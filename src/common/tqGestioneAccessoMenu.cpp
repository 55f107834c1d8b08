/*
 * Holds two process-wide texts, one for the user and one for the running command, and answers
 * questions about rights from them. They treat absence in opposite ways: an option without a byte
 * is not enabled, while a right without a character counts as granted.
 */
#include "common/tqGestioneAccessoMenu.h"

#include <QStringList>

namespace tqGestioneAccessoMenu {

namespace {

QByteArray &dirittiUtente()
{
    static QByteArray d;
    return d;
}

QString &dirittiComando()
{
    static QString d;
    return d;
}

} // namespace

void ImpostaDirittiUtente(const QByteArray &aDiritti)
{
    dirittiUtente() = aDiritti;
}

QByteArray DirittiUtente()
{
    return dirittiUtente();
}

bool OpzioneAbilitata(qint32 nCodice)
{
    if (nCodice < 0)
        return false;
    // Code 12007 gives position 7, which is byte index 6; the higher digits of the code play no
    // part.
    const int posizione = nCodice % 1000;
    const QByteArray &diritti = dirittiUtente();
    if (posizione < 1 || posizione > 255 || posizione > diritti.size())
        return false;
    return (uchar(diritti.at(posizione - 1)) & 0x80) != 0;
}

void ImpostaDirittiComando(const QString &cDiritti)
{
    dirittiComando() = cDiritti;
}

QString DirittiComando()
{
    return dirittiComando();
}

bool DirittoUtente(qint32 n)
{
    return DirittoUtente(dirittiComando(), n);
}

QString DescrizioneDiritti()
{
    return DescrizioneDiritti(dirittiComando());
}

bool DirittoUtente(const QString &diritti, qint32 n)
{
    if (n < 0 || n > 4)
        return true;
    if (n >= diritti.size())
        return true;
    return diritti.at(n) != QLatin1Char('0');
}

QString DescrizioneDiritti(const QString &diritti)
{
    QStringList nomi;
    if (DirittoUtente(diritti, DirittoAggiungi))
        nomi << QStringLiteral("Aggiungi");
    if (DirittoUtente(diritti, DirittoModifica))
        nomi << QStringLiteral("Modifica");
    if (DirittoUtente(diritti, DirittoElimina))
        nomi << QStringLiteral("Elimina");
    if (DirittoUtente(diritti, DirittoAvanzato))
        nomi << QStringLiteral("Avanzato");
    // Reached only when add, modify, delete and advanced are all "0"; DirittoAbilitato is not
    // looked at.
    if (nomi.isEmpty())
        return QStringLiteral("Visualizzazione");
    return nomi.join(QStringLiteral(", "));
}

} // namespace tqGestioneAccessoMenu
