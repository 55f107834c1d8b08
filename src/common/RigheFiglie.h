#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// The rows of a child table that belong to one parent row (a customer's
// branches, an invoice's lines), written again when the parent is saved,
// inside the parent's transaction. Two ways, by what the rows are to others:
// - rows nothing else refers to are replaced as a whole: the stored ones go
//   and the card's are added (Sostituisci);
// - rows others refer to by their ID keep it: every stored row is marked, each
//   row still listed rewrites its own and clears the mark, the rows still
//   marked go (Segnate); or, where other users may add rows meanwhile, only
//   the rows the card loaded and no longer lists go (EliminaTolte).
// Table and column names are the program's own (only plain names are
// accepted); every value is bound.
namespace RigheFiglie {

struct Figlie
{
    QString tabella; // e.g. "RubricaSedi"
    QString padre;   // the column holding the parent's key, e.g. "IDRubrica"
    // A further condition on the rows that count as the parent's, written by
    // the program (no values), e.g. "IDFatturaEmessa = 0"; empty: none.
    QString condizione = {};
};

// Deletes every row of the parent; returns how many went.
int EliminaTutte(tqGestioneTabelle::Connessione &c, const Figlie &f, const QVariant &padre);

// The stored rows of the parent replaced by righe, each written by
// scrivi(riga) (which sets the parent's key itself).
template <class Riga, class Scrivi>
void Sostituisci(tqGestioneTabelle::Connessione &c, const Figlie &f, const QVariant &padre,
                 const std::vector<Riga> &righe, Scrivi &&scrivi)
{
    EliminaTutte(c, f, padre);
    for (const Riga &r : righe)
        scrivi(r);
}

// Mark and sweep on the column FlagElimina: made before the rows are
// written (a new parent has none to mark), Spazza after, once every row
// still listed has written its own with FlagElimina = 0.
class Segnate
{
public:
    Segnate(tqGestioneTabelle::Connessione &c, Figlie f, QVariant padre, bool nuovo = false);
    // Deletes the rows still marked; returns how many went.
    int Spazza();

private:
    tqGestioneTabelle::Connessione &m_connessione;
    Figlie m_figlie;
    QVariant m_padre;
    bool m_nuovo;
};

// The IDs of caricate that elencate no longer holds, in the order loaded.
std::vector<qint32> Tolte(const std::vector<qint32> &caricate, const std::vector<qint32> &elencate);

// Deletes the rows the card loaded (caricate) and no longer lists
// (elencate), each by its ID and only while it is still the parent's (and
// meets the condition); rows that others added meanwhile were never loaded
// and stay. Returns the IDs no longer listed (also those another user
// deleted meanwhile), for what hangs on them.
std::vector<qint32> EliminaTolte(tqGestioneTabelle::Connessione &c, const Figlie &f, const QVariant &padre,
                                 const std::vector<qint32> &caricate, const std::vector<qint32> &elencate);

} // namespace RigheFiglie
