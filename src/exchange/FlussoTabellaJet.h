#pragma once

// What the Access reader program (LettoreJet, beside the executable) hands
// the import on its standard output, through QDataStream:
//
//     "VJET1"  modo (quint8)
//     modo 0, the user tables:  QStringList of their names
//     modo 1, the tables asked: qint32 count, then for each:
//         nome (QString), qint32 columns, per column nome, tipo, larghezza,
//         decimali (QString, qint32 x 3), qint32 rows, per row one QVariant
//         a column (null, QString, qint32, qint64, double, QDate, QDateTime, bool)
//     "FINE"
//
// Exit code 0 with that stream; RifiutoLettura with the reason (Italian,
// UTF-8, naming the file and the cause) as the whole output; anything else
// (a crash of the Access library included) is a reading that broke off.

#include "exchange/TabellaOrigine.h"

#include <QByteArray>
#include <QDataStream>

namespace FlussoTabellaJet {

inline const QByteArray Inizio = QByteArrayLiteral("VJET1");
inline const QByteArray Fine = QByteArrayLiteral("FINE");
inline constexpr QDataStream::Version Versione = QDataStream::Qt_6_0;
inline constexpr quint8 ModoElenco = 0;
inline constexpr quint8 ModoTabelle = 1;
inline constexpr int RifiutoLettura = 2;

// The option that asks the names of the user tables.
inline const QString OpzioneElenco = QStringLiteral("--tabelle");

inline QDataStream &operator<<(QDataStream &s, const TabellaOrigine::Colonna &c)
{
    return s << c.nome << qint32(c.tipo) << qint32(c.larghezza) << qint32(c.decimali);
}

inline QDataStream &operator>>(QDataStream &s, TabellaOrigine::Colonna &c)
{
    qint32 tipo = 0, larghezza = 0, decimali = 0;
    s >> c.nome >> tipo >> larghezza >> decimali;
    if (tipo < 0 || tipo > qint32(TabellaOrigine::Tipo::Memo))
        s.setStatus(QDataStream::ReadCorruptData);
    c.tipo = TabellaOrigine::Tipo(tipo);
    c.larghezza = larghezza;
    c.decimali = decimali;
    return s;
}

} // namespace FlussoTabellaJet
