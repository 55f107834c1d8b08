#pragma once

#include "platform/UtentiDiritti.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>

// The rights grid of the account manager: one row per menu option (and a
// heading per top-level menu), the option's caption and five check columns
// for the bits of its rights byte. Editing a check changes the rights text;
// positions the grid does not show keep their bytes.
class ModelloDiritti : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Colonna : int {
        ColonnaOpzione = 0,
        ColonnaAbilitata,
        ColonnaAggiungi,
        ColonnaModifica,
        ColonnaElimina,
        ColonnaAvanzato,
        NumeroColonne,
    };

    explicit ModelloDiritti(QObject *parent = nullptr);

    void ImpostaRighe(const QList<UtentiDiritti::RigaDiritti> &righe);
    const QList<UtentiDiritti::RigaDiritti> &Righe() const { return m_righe; }
    // The text shown and edited (normalised to 255 bytes).
    void ImpostaDiritti(const QByteArray &diritti);
    const QByteArray &Diritti() const { return m_diritti; }
    // Read-only: checks are shown but cannot be changed (an administrator's grid).
    void ImpostaSolaLettura(bool solaLettura);
    bool SolaLettura() const { return m_solaLettura; }
    // Every shown option gets all five bits, or none.
    void ImpostaTutti(bool attivo);

    // The bit of a check column.
    static quint8 BitColonna(int colonna);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The user changed a check (not emitted by ImpostaDiritti).
    void dirittiModificati();

private:
    QList<UtentiDiritti::RigaDiritti> m_righe;
    QByteArray m_diritti;
    bool m_solaLettura = false;
};
