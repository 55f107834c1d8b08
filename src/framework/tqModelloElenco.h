#pragma once

#include "common/Recordset.h"
#include "framework/DisposizioneFrame.h"
#include "framework/QueryElenco.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

// The rows of the list and its current row: every row of the recordset of the
// list query, or those of them that a filter kept in memory, in the
// recordset's order. Read and moved as the recordset is: positions 0-based
// (-1 before the first row, RecordCount() after the last), AbsolutePosition
// 1-based, BOF and EOF, and the recordset's errors.
class VistaElenco
{
public:
    int FieldCount() const { return m_rs->FieldCount(); }
    const tqGestioneTabelle::ColonnaRecordset &Colonna(int indice) const { return m_rs->Colonna(indice); }
    int IndiceCampo(const QString &nome) const { return m_rs->IndiceCampo(nome); }

    int RecordCount() const { return m_righe ? int(m_righe->size()) : m_rs->RecordCount(); }
    QVariant Valore(int riga, int colonna) const;

    bool Bof() const { return m_pos < 0 || RecordCount() == 0; }
    bool Eof() const { return m_pos >= RecordCount(); }
    void MoveFirst() { m_pos = 0; }
    void MoveLast() { m_pos = RecordCount() > 0 ? RecordCount() - 1 : 0; }
    void MoveNext();
    void MovePrevious();
    int AbsolutePosition() const;
    void SetAbsolutePosition(int posizione);
    int Posizione() const { return m_pos; }

private:
    friend class tqModelloElenco;
    explicit VistaElenco(tqGestioneTabelle::Recordset *rs) : m_rs(rs), m_pos(rs->Posizione()) {}

    tqGestioneTabelle::Recordset *m_rs;
    std::shared_ptr<const std::vector<int>> m_righe; // rows of the recordset kept by a filter; null: all
    int m_pos;
};

// The list of a framed window: a table model over the recordset of the list
// query (an in-memory snapshot), or over the rows of it that a filter kept.
// Its columns are the page's column definitions, or every field of the query
// when the page defines none.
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

    // Takes over the recordset of a (re)run query, every row shown; nullptr
    // empties the list.
    void ImpostaRecordset(std::unique_ptr<tqGestioneTabelle::Recordset> recordset);
    // The rows shown and the current row; nullptr without a recordset.
    VistaElenco *Dati() const { return m_vista.get(); }

    // Filter in memory. The field whose values compare as the filter query
    // compares its search column ("Campo" or "Tabella.Campo"): that very
    // column of a base table, selected under its own name, of text or
    // integers. -1 when there is none, and the query must compare.
    int CampoFiltro(const QString &colonnaRicerca) const;
    // Shows only the rows whose field holds the text (QueryElenco::TestoCercato),
    // in their order: taken from the rows shown when they were kept by a text
    // that this one includes, else from every row of the recordset. The first
    // row becomes current. false, with nothing changed, when a value can be
    // compared only by the query.
    bool FiltraRighe(int campo, const QString &testo);
    // Every row of the recordset again, the first one current.
    void MostraTutteLeRighe();
    bool RigheFiltrate() const { return m_vista && m_vista->m_righe; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The first row, in list order, whose field (index in the recordset) is
    // at or after the text: texts compare by their letters, without regard
    // to case or accents, as the list's order compares them; number,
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
    // Whether the recordset's rows (and so the rows shown, a part of them in
    // the same order) hold in the field texts only, empty ones first, the
    // others in the order of their letters: then the first row at or after a
    // text is found by halving. Looked at once per recordset and field.
    bool inOrdineDiLettere(int campo) const;

    std::unique_ptr<tqGestioneTabelle::Recordset> m_rs;
    std::unique_ptr<VistaElenco> m_vista;
    // The texts of the filter in a row, each one including the one before,
    // with the rows each kept: a character added filters the rows of the
    // last one, a character deleted goes back to the rows of an earlier one.
    // A step that keeps few rows (an eighth of them at most) of texts only
    // keeps the texts too, where the recordset holds them: the next step
    // reads them one after another, not the rows each in its place.
    struct TestoTenuto
    {
        int riga; // as stored
        int lunghezza;
        const QChar *testo;
    };
    struct Passo
    {
        QueryElenco::TestoCercato testo;
        std::shared_ptr<const std::vector<int>> righe;
        std::vector<TestoTenuto> testi;
    };
    int m_campoFiltro = -1;
    std::vector<Passo> m_passi;
    std::vector<DisposizioneFrame::DefinizioneColonna> m_colonne;
    std::vector<int> m_campi; // recordset field of each page column
    int m_campoId = -1;
    mutable std::vector<signed char> m_inOrdine; // per field: -1 not yet looked at, 0 no, 1 yes
    mutable std::vector<int> m_nulliIniziali;    // per field in order: how many Null values come first
};

// A value as a list column shows it: with the column's format (a number or
// amount format such as "#,##0.00", a date format such as "dd/mm/yyyy"),
// else in the program's ordinary text form.
QString FormattaValoreColonna(const QVariant &valore, const QString &formato);
