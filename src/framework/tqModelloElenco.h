#pragma once

#include "common/Recordset.h"
#include "framework/DisposizioneFrame.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

// The list of a framed window: a table model over the recordset of the list
// query (an in-memory snapshot). Its columns are the page's column
// definitions, or every field of the query when the page defines none.
// The recordset's current row is the list's current row.
class tqModelloElenco : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit tqModelloElenco(QObject *parent = nullptr);
    ~tqModelloElenco() override;

    // The columns of the page ("ColumnGrid" n); an empty list shows every field.
    void ImpostaColonne(std::vector<DisposizioneFrame::DefinizioneColonna> colonne);
    const std::vector<DisposizioneFrame::DefinizioneColonna> &Colonne() const { return m_colonne; }
    // The data fields named by the columns that the query lacks.
    QStringList CampiMancanti() const;

    // Takes over the recordset of a (re)run query; nullptr empties the list.
    void ImpostaRecordset(std::unique_ptr<tqGestioneTabelle::Recordset> recordset);
    tqGestioneTabelle::Recordset *Dati() const { return m_rs.get(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The first row, in list order, whose field (index in the recordset) is
    // at or after the text: texts compare without regard to case; number,
    // amount and date fields take the text read as such. -1 when no row
    // qualifies; std::nullopt when the text cannot be compared with the
    // field (letters sought in a number field).
    std::optional<int> PrimaRigaDa(int campo, const QString &testo) const;

    // The record header of the current row: the values of the fields, each
    // trimmed, amounts as "Euro #,##0.00", dates "dd/mm/yyyy", joined by " - ".
    QString Intestazione(const QStringList &campi) const;

    // The Id of the current row (field "Id"); std::nullopt when there is no
    // current row or no such field.
    std::optional<qint32> IdCorrente() const;
    // The row whose "Id" is the given one; -1 when none.
    int RigaDaId(qint32 id) const;

private:
    int campoColonna(int colonna) const;

    std::unique_ptr<tqGestioneTabelle::Recordset> m_rs;
    std::vector<DisposizioneFrame::DefinizioneColonna> m_colonne;
    std::vector<int> m_campi; // recordset field of each page column
    int m_campoId = -1;
};

// A value as a list column shows it: with the column's format (a number or
// amount format such as "#,##0.00", a date format such as "dd/mm/yyyy"),
// else in the program's ordinary text form.
QString FormattaValoreColonna(const QVariant &valore, const QString &formato);
