#pragma once

#include <QString>
#include <QVariant>

// The program's settings, kept where the original kept its registry values:
// one INI file per scope (QSettings, IniFormat) named after the maker and the
// program ("Zivedirovud Varneto/Velmorasti.ini" in the user's config folder).
//
// A key is written as a registry path, with "\" (or "/") between its levels.
// Values under the program's key "Software\Zivedirovud Varneto\Velmorasti" lie
// at the top of the file, its sub-keys (the per-user "00001" and so on) are the
// file's groups; any other key keeps its whole path as the group. Values are
// texts or whole numbers; reading a value that is not there gives an empty
// result, never an error. Every write leaves the user's file readable and
// writable by the user alone (0600, from its making on); the machine's file
// keeps its mode. A settings file that is a link (or not a regular file) is
// never written through: the change is not saved.
//
// Tests: call Impostazioni::ReindirizzaInCartella(tempDir.path()) before the
// first read or write; both scopes then live in that folder.
namespace Impostazioni {

// The program's own key, under the user's settings.
inline const QString ChiaveProgramma = QStringLiteral("Software\\Zivedirovud Varneto\\Velmorasti");

// Where a key lives: the user's settings (the current user's hive) or the
// machine-wide ones (the local-machine hive, read-only for most users).
enum class Radice { Utente, Macchina };

// The value, as stored (a text for what the INI file holds); an invalid QVariant when missing.
QVariant Leggi(const QString &chiave, const QString &nome, Radice radice = Radice::Utente);
// The value as text; "" when missing.
QString LeggiTesto(const QString &chiave, const QString &nome, Radice radice = Radice::Utente);
// The value as a whole number; predefinito when missing or not a number.
qint64 LeggiNumero(const QString &chiave, const QString &nome, qint64 predefinito = 0, Radice radice = Radice::Utente);
bool Esiste(const QString &chiave, const QString &nome, Radice radice = Radice::Utente);

void ScriviTesto(const QString &chiave, const QString &nome, const QString &valore, Radice radice = Radice::Utente);
void ScriviNumero(const QString &chiave, const QString &nome, qint64 valore, Radice radice = Radice::Utente);
// Removes the value (a missing value is no error).
void Elimina(const QString &chiave, const QString &nome, Radice radice = Radice::Utente);

// The INI file that holds the settings of the scope.
QString FileImpostazioni(Radice radice = Radice::Utente);

// Sends the settings of both scopes into the given folder (the user's under
// "utente/", the machine's under "macchina/"). Meant for tests.
void ReindirizzaInCartella(const QString &cartella);

} // namespace Impostazioni
