#pragma once

#include <QString>

#include <optional>

// The passwords of the settings. Where the desktop's secret store answers
// (the Secret Service or KWallet, through QtKeychain), a password typed in
// the settings window goes there, under the service "Velmorasti" and the
// setting's name, and leaves the settings file; otherwise it is kept in the
// user's settings file (0600) as the program always kept it: scrambled
// (tqSistema::CodificaTesto) or as typed, as its setting is read. A reader
// asks the store first and falls back on the file, so that a password
// written by an earlier version is still found.
//
// Tests: the store is never asked where it cannot be there (no session bus,
// or the offscreen platform); ImpostaArchivio puts a stand-in in its place,
// or none.
namespace Segreti {

// A store of secrets by name.
class Archivio
{
public:
    virtual ~Archivio() = default;
    // The secret of that name; nothing when the store holds none or did not answer.
    virtual std::optional<QString> Leggi(const QString &nome) = 0;
    // False when the store did not take it.
    [[nodiscard]] virtual bool Scrivi(const QString &nome, const QString &valore) = 0;
    virtual void Elimina(const QString &nome) = 0;
};

// The store in use: the desktop's when there is a session bus and a screen,
// or the one set by ImpostaArchivio; nullptr when there is none.
Archivio *ArchivioInUso();
// Puts another store in place (nullptr: none, the settings file alone);
// returns the one it replaces. Meant for tests.
Archivio *ImpostaArchivio(Archivio *archivio);
// Gives the choice back to the desktop (after ImpostaArchivio).
void RipristinaArchivio();

// How a password setting lies in the settings file.
enum class Forma {
    ComeDigitata, // as typed
    Codificata,   // scrambled with the program's keys
};

// A password setting: its key and value name in the settings file, how it
// lies there, and the value name of a copy in clear that an earlier version
// wrote ("" none), read when the value itself is missing.
struct Password
{
    QString chiave;
    QString nome;
    Forma forma = Forma::Codificata;
    QString nomeInChiaro;

    // The name of its entry in the secret store: the key below the program's
    // key and the value name ("PasswordFtpSDI", "ServizioAssistenza/Password").
    QString NomeSegreto() const;
};

// The password: the secret store's entry, else the settings file's value
// (unscrambled when scrambled), else the earlier copy in clear; "" when none.
QString Leggi(const Password &p);
// True when the file can keep the text in that form: scrambling keeps only
// the characters of the Windows code page that it does not move out of it.
bool Conservabile(Forma forma, const QString &valore);
// Keeps the password: in the secret store when it takes it (the file's
// values then removed), else in the settings file in its form (the earlier
// copy in clear removed); a password that scrambling would spoil goes in
// clear where the setting has a copy in clear. An empty password removes it
// from both. False, and nothing changed, when the file cannot keep it.
[[nodiscard]] bool Scrivi(const Password &p, const QString &valore);
// True when a password is kept (in the store or in the file).
bool Presente(const Password &p);

} // namespace Segreti
