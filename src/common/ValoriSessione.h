#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The session values: one program-wide store of named values through which
// windows hand values to one another and to the frame's list queries. Keys
// are matched without regard to case; values keep their own type (texts as
// QString, 16-bit integers as qint16, Booleans as bool, amounts as Currency,
// dates as QDate or QDateTime). Nothing is saved when the program ends.
namespace mDittaInLinea {

// With a key: stores a copy of vValore under cChiave, replacing any value
// stored under that key. With an empty key: the reset, run once at start-up:
// every value is dropped and the defaults are stored, in this order:
// AnnoInLinea (this year, text), IDCliente, IDAbbonamento (qint16 0),
// StampaLogo (true), IDProForma, IDRubricaTelefonica,
// IDFatturaEmessaElettronica, IDVaiFatturaEmessa, IDVaiFatturaElettronica (qint16 0).
void ValoreSessione(const QString &cChiave, const QVariant &vValore = QVariant());

// The value stored under the key. Throws Errore (invalid argument) when no
// value is stored under it.
QVariant ValoriSessione(const QString &cChiave);

// True when a value is stored under the key.
bool EsisteValoreSessione(const QString &cChiave);

// The keys stored, as written by their last writer, in the order of storing.
QStringList ChiaviSessione();

} // namespace mDittaInLinea
