#pragma once

#include <QByteArray>
#include <QString>

// The logged-in user's rights per menu option. The rights text holds one byte
// per option: the option whose code ends in the three digits nnn is byte nnn,
// counted from 1. Each byte is a bit set: 128 option enabled, 64 add records,
// 32 modify records, 16 delete records, 8 advanced functions.
namespace tqGestioneAccessoMenu {

// Numbers of the rights asked to DirittoUtente.
enum Diritto : int {
    DirittoAbilitato = 0,
    DirittoAggiungi = 1,
    DirittoModifica = 2,
    DirittoElimina = 3,
    DirittoAvanzato = 4,
};

// The rights text of the logged-in user, set by the login (and emptied at logout).
void ImpostaDirittiUtente(const QByteArray &aDiritti);
QByteArray DirittiUtente();

// True when bit 128 of the user's byte for the option is set. An option whose
// position (the code's last three digits) is 0, above 255, or beyond the end
// of the rights text (so every option before a login) is not enabled; a
// negative code neither.
bool OpzioneAbilitata(qint32 nCodice);

// DirittiComando: the rights byte of the menu item whose command is being
// executed, as eight characters "0" and "1", most significant bit first.
// The command dispatcher sets it ("" when the item carries no rights).
void ImpostaDirittiComando(const QString &cDiritti);
QString DirittiComando();

// For n 0 to 4, true unless the character at position n + 1 of DirittiComando
// is "0" (so true for every right when DirittiComando is empty or short);
// true for any other n.
bool DirittoUtente(qint32 n);

// "Aggiungi", "Modifica", "Elimina", "Avanzato" for the rights granted, in
// that order and joined by ", "; "Visualizzazione" when none is granted.
QString DescrizioneDiritti();

// The same two on a rights text given in DirittiComando's form, whatever
// DirittiComando holds.
bool DirittoUtente(const QString &cDiritti, qint32 n);
QString DescrizioneDiritti(const QString &cDiritti);

} // namespace tqGestioneAccessoMenu
