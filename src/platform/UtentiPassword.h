#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// Password hashing of the user accounts (libsodium, Argon2id). Only the hash
// text is ever stored: "$argon2id$v=19$m=...,t=...,p=1$salt$hash", which also
// carries the cost it was made with, so that a change of cost never locks out
// an account. Passwords are handled as UTF-8 bytes and wiped after use.
namespace UtentiPassword {

// Cost of new hashes: libsodium's interactive limits unless changed.
struct Limiti
{
    unsigned long long operazioni = 0;
    std::size_t memoria = 0;
};
Limiti LimitiCorrenti();
// Replaces the cost of the hashes made from now on (tests use the minimum
// limits to stay fast); returns the previous one. Limits outside libsodium's
// range raise Errore.
Limiti ImpostaLimiti(Limiti limiti);
// libsodium's interactive and minimum limits.
Limiti LimitiInterattivi();
Limiti LimitiMinimi();

// The hash text of the password, with a fresh random salt. Throws Errore when
// libsodium cannot be started or runs out of memory.
QString CalcolaHash(const QByteArray &password);
// True when the password matches the stored hash; false for anything else
// (wrong password, empty or malformed hash).
bool VerificaHash(const QString &hash, const QByteArray &password);
// True when the stored hash was made with another cost than the current one
// (the login then stores a new hash of the same password).
bool DaRicalcolare(const QString &hash);

// Overwrites the bytes with zeros (the copy of a password that was in use).
void Cancella(QByteArray &dati);

} // namespace UtentiPassword
