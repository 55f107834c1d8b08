/*
 * Presents the rights text as a checkable Qt table and writes the user's ticks back into it. The
 * row gives the position and the column gives the bit, and together they pick one bit of
 * m_diritti, which is held normalised from construction on so that positions 1 to 254 can be
 * indexed directly. Rows and text are set independently, in either order. Edits through setData
 * and ImpostaTutti emit dirittiModificati; loading a text or switching read-only merely refreshes
 * the view.
 */
#include "platform/UtentiModelloDiritti.h"

#include <QFont>

using namespace UtentiDiritti;

ModelloDiritti::ModelloDiritti(QObject *parent) : QAbstractTableModel(parent), m_diritti(Normalizza({})) {}

void ModelloDiritti::ImpostaRighe(const QList<RigaDiritti> &righe)
{
    // The rows must change between the two calls, so that attached views drop their indexes and
    // read the table anew.
    beginResetModel();
    m_righe = righe;
    endResetModel();
}

void ModelloDiritti::ImpostaDiritti(const QByteArray &diritti)
{
    m_diritti = Normalizza(diritti);
    // Without rows the last corner would be row -1, so nothing is announced; the text is stored
    // all the same.
    if (!m_righe.isEmpty())
        emit dataChanged(index(0, ColonnaAbilitata), index(int(m_righe.size()) - 1, ColonnaAvanzato));
}

void ModelloDiritti::ImpostaSolaLettura(bool solaLettura)
{
    if (m_solaLettura == solaLettura)
        return;
    m_solaLettura = solaLettura;
    if (!m_righe.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_righe.size()) - 1, NumeroColonne - 1));
}

void ModelloDiritti::ImpostaTutti(bool attivo)
{
    if (m_solaLettura || m_righe.isEmpty())
        return;
    // Headings must be skipped: their position 0 would index byte -1.
    for (const RigaDiritti &r : std::as_const(m_righe))
        if (!r.intestazione)
            m_diritti[r.posizione - 1] = char(attivo ? TuttiIBit : 0);
    emit dataChanged(index(0, ColonnaAbilitata), index(int(m_righe.size()) - 1, ColonnaAvanzato));
    emit dirittiModificati();
}

quint8 ModelloDiritti::BitColonna(int colonna)
{
    switch (colonna) {
    case ColonnaAbilitata:
        return BitAbilitato;
    case ColonnaAggiungi:
        return BitAggiungi;
    case ColonnaModifica:
        return BitModifica;
    case ColonnaElimina:
        return BitElimina;
    case ColonnaAvanzato:
        return BitAvanzato;
    default:
        return 0;
    }
}

int ModelloDiritti::rowCount(const QModelIndex &parent) const
{
    // A table has no children: a valid parent is a cell, and must report no rows.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloDiritti::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

QVariant ModelloDiritti::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const RigaDiritti &r = m_righe.at(index.row());
    if (index.column() == ColonnaOpzione) {
        // The whole caption also as a tooltip, for a grid narrower than it.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return r.titolo;
        if (role == Qt::FontRole && r.intestazione) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    if (r.intestazione || role != Qt::CheckStateRole)
        return {};
    // A byte of 160 (128 + 32) ticks Abilitata and Modifica and leaves the other three empty.
    return (Byte(m_diritti, r.posizione) & BitColonna(index.column())) ? Qt::Checked : Qt::Unchecked;
}

bool ModelloDiritti::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Repeats the conditions of flags, since a caller can reach setData without going through a
    // view.
    if (m_solaLettura || role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_righe.size() ||
        index.column() == ColonnaOpzione)
        return false;
    const RigaDiritti &r = m_righe.at(index.row());
    if (r.intestazione)
        return false;
    const bool attivo = value.toInt() == Qt::Checked;
    ImpostaBit(m_diritti, r.posizione, BitColonna(index.column()), attivo);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit dirittiModificati();
    return true;
}

Qt::ItemFlags ModelloDiritti::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return Qt::NoItemFlags;
    const RigaDiritti &r = m_righe.at(index.row());
    if (index.column() == ColonnaOpzione || r.intestazione)
        return Qt::ItemIsEnabled;
    // Read-only cells keep the checkable flag but lose the enabled one, so the ticks remain drawn
    // while the view refuses clicks.
    Qt::ItemFlags f = Qt::ItemIsUserCheckable;
    if (!m_solaLettura)
        f |= Qt::ItemIsEnabled;
    return f;
}

QVariant ModelloDiritti::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColonnaOpzione:
        return QStringLiteral("Opzione");
    case ColonnaAbilitata:
        return QStringLiteral("Abilitata");
    case ColonnaAggiungi:
        return QStringLiteral("Aggiungi");
    case ColonnaModifica:
        return QStringLiteral("Modifica");
    case ColonnaElimina:
        return QStringLiteral("Elimina");
    case ColonnaAvanzato:
        return QStringLiteral("Avanzato");
    default:
        return {};
    }
}
