/*
 * Hashes and checks passwords through libsodium's crypto_pwhash string functions. CalcolaHash,
 * VerificaHash and DaRicalcolare start the library before using it. New hashes take their cost
 * from one process-wide Limiti value, while verification reads the cost out of the stored text;
 * comparing the two is how DaRicalcolare finds hashes to renew.
 */
#include "platform/UtentiPassword.h"

#include "common/Errore.h"

#include <sodium.h>

namespace UtentiPassword {

namespace {

void avviaSodium()
{
    // Runs once, at the first call; sodium_init gives 1 when the library was already started
    // elsewhere, so only a negative result is a failure.
    static const bool avviato = sodium_init() >= 0;
    if (!avviato)
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("Impossibile avviare la libreria di cifratura delle password."),
                     QStringLiteral("UtentiPassword"));
}

Limiti &limitiCorrenti()
{
    static Limiti l = LimitiInterattivi();
    return l;
}

} // namespace

Limiti LimitiInterattivi()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

Limiti LimitiMinimi()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

Limiti LimitiCorrenti()
{
    return limitiCorrenti();
}

Limiti ImpostaLimiti(Limiti limiti)
{
    if (limiti.operazioni < crypto_pwhash_OPSLIMIT_MIN || limiti.operazioni > crypto_pwhash_OPSLIMIT_MAX ||
        limiti.memoria < crypto_pwhash_MEMLIMIT_MIN || limiti.memoria > crypto_pwhash_MEMLIMIT_MAX)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Limiti di calcolo delle password non validi."),
                     QStringLiteral("UtentiPassword"));
    const Limiti precedenti = limitiCorrenti();
    limitiCorrenti() = limiti;
    return precedenti;
}

QString CalcolaHash(const QByteArray &password)
{
    avviaSodium();
    char hash[crypto_pwhash_STRBYTES];
    const Limiti l = limitiCorrenti();
    if (crypto_pwhash_str(hash, password.constData(), static_cast<unsigned long long>(password.size()), l.operazioni,
                          l.memoria) != 0)
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("Memoria insufficiente per il calcolo della password."),
                     QStringLiteral("UtentiPassword"));
    return QString::fromLatin1(hash);
}

bool VerificaHash(const QString &hash, const QByteArray &password)
{
    avviaSodium();
    const QByteArray h = hash.toLatin1();
    // The verifier expects a text ended by a zero within crypto_pwhash_STRBYTES, so the longest
    // hash accepted is one byte shorter.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(h.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

bool DaRicalcolare(const QString &hash)
{
    avviaSodium();
    const QByteArray h = hash.toLatin1();
    const Limiti l = limitiCorrenti();
    // The call gives 1 for another cost and -1 for an unreadable text, and both count as true
    // here.
    return crypto_pwhash_str_needs_rehash(h.constData(), l.operazioni, l.memoria) != 0;
}

void Cancella(QByteArray &dati)
{
    // A plain memset before clear() could be optimised away; sodium_memzero is not.
    if (!dati.isEmpty())
        sodium_memzero(dati.data(), static_cast<size_t>(dati.size()));
    dati.clear();
}

} // namespace UtentiPassword
