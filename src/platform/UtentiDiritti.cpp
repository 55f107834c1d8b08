/*
 * Handles the rights text as a plain byte array and turns the menu items into grid rows. Positions
 * count from 1 and array bytes from 0, hence the "- 1" in the accessors. Normalizza comes first:
 * ImpostaBit changes nothing at a position past the end of a shorter text, and Byte reads no right
 * there.
 */
#include "platform/UtentiDiritti.h"

#include <QHash>

namespace UtentiDiritti {

QByteArray TuttiIDiritti()
{
    return QByteArray(NumeroPosizioni, char(TuttiIBit));
}

QByteArray Normalizza(const QByteArray &diritti)
{
    QByteArray d = diritti.left(NumeroPosizioni);
    for (char &c : d)
        c = char(quint8(c) & TuttiIBit);
    if (d.size() < NumeroPosizioni)
        d.append(QByteArray(NumeroPosizioni - d.size(), '\0'));
    return d;
}

quint8 Byte(const QByteArray &diritti, int posizione)
{
    if (posizione < 1 || posizione > diritti.size())
        return 0;
    return quint8(diritti.at(posizione - 1));
}

void ImpostaBit(QByteArray &diritti, int posizione, quint8 bit, bool attivo)
{
    if (posizione < 1 || posizione > diritti.size())
        return;
    quint8 b = quint8(diritti.at(posizione - 1));
    // Clearing modify (32) in 248 leaves 216; the casts bring the int result back to one byte.
    b = attivo ? quint8(b | bit) : quint8(b & ~bit);
    diritti[posizione - 1] = char(b);
}

int PosizioneOpzione(qint32 codice)
{
    // Code 12045 gives 45; the sign is tested first because % keeps it in C++.
    return codice < 0 ? 0 : int(codice % 1000);
}

QString TitoloSenzaTasti(const QString &titolo)
{
    QString t;
    t.reserve(titolo.size());
    for (qsizetype i = 0; i < titolo.size(); ++i) {
        if (titolo.at(i) == QLatin1Char('&')) {
            if (i + 1 < titolo.size() && titolo.at(i + 1) == QLatin1Char('&')) {
                t += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        t += titolo.at(i);
    }
    return t.trimmed();
}

QList<RigaDiritti> RigheDiritti(const QList<VoceMenuUtenti> &voci)
{
    QList<RigaDiritti> righe;
    // Holds indexes, not pointers, because a later append may move the rows.
    QHash<int, qsizetype> riga; // position -> row
    for (const VoceMenuUtenti &v : voci) {
        const int p = PosizioneOpzione(v.codice);
        const QString titolo = TitoloSenzaTasti(v.titolo);
        if (p == 255) {
            righe.append({0, titolo, true});
            continue;
        }
        if (p < 1 || p > 254)
            continue;
        if (riga.contains(p)) {
            RigaDiritti &r = righe[riga.value(p)];
            // Captions are compared piece by piece, so "Stampa" is still added beside "Stampa
            // elenco".
            if (!titolo.isEmpty() && !r.titolo.split(QStringLiteral(" / ")).contains(titolo))
                r.titolo += (r.titolo.isEmpty() ? QString() : QStringLiteral(" / ")) + titolo;
            continue;
        }
        riga.insert(p, righe.size());
        righe.append({p, titolo, false});
    }
    // A heading with no option under it is left out.
    QList<RigaDiritti> risultato;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        // Also drops a heading whose options were all merged into rows above it.
        if (righe.at(i).intestazione && (i + 1 >= righe.size() || righe.at(i + 1).intestazione))
            continue;
        risultato.append(righe.at(i));
    }
    return risultato;
}

} // namespace UtentiDiritti
