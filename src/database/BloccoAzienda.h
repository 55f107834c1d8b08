#pragma once

#include <QString>

// A company in use by a program. Windows refuses to delete or rename a file
// that another program holds open; Linux does not, so every program that
// holds a company open keeps a shared lock on the hidden file ".InUso" of the
// company folder (taken by mDittaInLinea::ApriAzienda, dropped by
// ChiudiAzienda). Whoever must delete, rename or put back the company's files
// takes the exclusive lock first: it is refused while another program holds
// the company, and while it is held no program can open the company.
//
// The locks are open-file-description locks (fcntl F_OFD_SETLK): they belong
// to the open file, not to the process, so two openings in one process
// exclude each other as two programs do, and closing another descriptor of
// the same file drops nothing. The system drops them when the process ends.
namespace BloccoAzienda {

inline const QString NomeFile = QStringLiteral(".InUso");

// Takes the shared lock of the company folder for this program (dropping the
// one held before). False when the folder holds no lock file that can be
// made, or another program holds the exclusive lock.
[[nodiscard]] bool Prendi(const QString &cartellaAzienda);
// Drops the shared lock held by this program (nothing when none).
void Rilascia();
// The folder whose shared lock this program holds ("" when none).
QString CartellaBloccata();

// The exclusive lock of a company folder, held while the object lives.
class Esclusivo
{
public:
    explicit Esclusivo(const QString &cartellaAzienda);
    ~Esclusivo();
    Esclusivo(const Esclusivo &) = delete;
    Esclusivo &operator=(const Esclusivo &) = delete;
    // True when the lock is held: no other program has the company open.
    bool Preso() const { return m_preso; }
    // Drops the lock now.
    void Rilascia();

private:
    int m_fd = -1;
    bool m_preso = false;
};

// True when another program holds the company open (a folder without a
// lock file, or one whose file cannot be made, counts as free).
bool InUso(const QString &cartellaAzienda);

} // namespace BloccoAzienda
