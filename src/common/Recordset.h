#pragma once

#include "common/Connessione.h"
#include "common/Currency.h"
#include "common/DepositoCelle.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace tqGestioneTabelle {

// Cursor and lock types as the callers pass them (the values of the original
// data-access library). Every recordset is a static snapshot; adLockReadOnly
// refuses writes, the other lock types write each row on Update.
enum TipoCursore : int { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum TipoBlocco : int { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum ModoModifica : int { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

// A column of the recordset.
struct ColonnaRecordset
{
    QString nome;    // as the query names it
    QString schema;  // database of the base table; empty for a computed column
    QString tabella; // base table; empty for a computed column
    QString campo;   // column of the base table
    // Sconosciuto: values as SQLite gives them. A computed column has a type
    // only when its name declares one, "Name [TYPE]" as a table's column
    // declares it ("Importo * Segno AS \"Importo [CURRENCY]\""): then its
    // name is the one before the brackets, and its values are read as that type.
    TipiCampo::Tipo tipo = TipiCampo::Sconosciuto;
    int dimensione = 0;
    int gruppo = -1; // index of the base table among the recordset's tables
};

class Recordset;

// A field of the current row: read it, assign it (converted and checked
// against the declared type at once), or copy another field into it.
class Campo
{
public:
    QVariant Value() const;
    operator QVariant() const { return Value(); }
    bool IsNull() const;
    // Null reads as "" / 0 / false / an invalid date.
    QString Testo() const;
    qint64 Intero() const;
    double Numero() const;
    Currency Importo() const;
    bool Booleano() const;
    QDate Data() const;
    QDateTime DataOra() const;

    Campo &operator=(const QVariant &valore);
    Campo &operator=(const Currency &valore);
    Campo &operator=(const Campo &altro);

    const QString &Name() const;
    TipiCampo::Tipo Tipo() const;
    int DefinedSize() const;

private:
    friend class Recordset;
    Campo(Recordset *rs, int colonna) : m_rs(rs), m_colonna(colonna) {}
    Recordset *m_rs;
    int m_colonna;
};

// A named recordset: an in-memory snapshot of a query (static cursor) with a
// current row, BOF/EOF, moves, Find, Filter and Sort in memory, and writes of
// the current row to its base table by primary key. Also serves as the data
// of the lists (row access by position).
//
// Positions: 0-based rows of the view (after Filter and Sort); AbsolutePosition
// is 1-based as in the original library. Bookmarks are stable row identities
// that survive Filter and Sort (not Requery).
class Recordset
{
public:
    // Runs the statement (a query, or the bare name of a table or view) with
    // its bound values and reads every row. Throws Errore.
    Recordset(std::shared_ptr<Connessione> connessione, const QString &istruzione, const QVariantList &parametri = {},
              int tipoCursore = adOpenStatic, int tipoBlocco = adLockBatchOptimistic);
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    const QString &Source() const { return m_istruzione; }
    const QVariantList &Parametri() const { return m_parametri; }
    Connessione &ActiveConnection() const { return *m_connessione; }
    int LockType() const { return m_blocco; }

    // Fields.
    int FieldCount() const { return int(m_colonne.size()); }
    const ColonnaRecordset &Colonna(int indice) const { return m_colonne.at(size_t(indice)); }
    // Index of a field by name, without regard to case; "Tabella.Campo" picks
    // the column of that base table (joins). -1 when missing.
    int IndiceCampo(const QString &nome) const;
    // The field of the current row; an unknown name raises Errore 3265.
    Campo operator[](const QString &nome) { return Campo(this, indiceObbligatorio(nome)); }
    Campo operator[](int indice);
    Campo Field(const QString &nome) { return (*this)[nome]; }
    QVariant Valore(const QString &nome) const;

    // Rows by position (the list model reads these).
    int RecordCount() const { return int(m_vista.size()); }
    QVariant Valore(int riga, int colonna) const;
    // The rows as stored, in the order they were read, for a walk over all
    // of them that needs no order (it reads them one after another in
    // memory): how many, the value of one, the stored row at a position.
    int RigheArchivio() const { return m_righe; }
    const QVariant &ValoreArchivio(int rigaArchivio, int colonna) const { return cella(rigaArchivio, colonna); }
    int RigaArchivio(int posizione) const { return m_vista[size_t(posizione)]; }

    // Position.
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int righe);
    int AbsolutePosition() const; // 1.. ; -2 on BOF, -3 on EOF, -1 when empty (as the original library)
    void SetAbsolutePosition(int posizione);
    int Posizione() const { return m_pos; } // 0-based row of the view; -1 BOF, RecordCount() EOF
    int Bookmark() const;                   // raises Errore 3021 on BOF/EOF
    void SetBookmark(int segnalibro);

    // Finds from the current row (Start is the current row), forward or
    // backward, skipping the given rows first. Criteria: "Campo op valore" with
    // op =, <>, <, >, <=, >=, LIKE ('*', '%' and '?' wildcards); the value is a
    // quoted text ('' escapes a quote), a number, #date# or a quoted ISO or
    // dd/mm/yyyy date, or Null. Texts compare without regard to case. Never
    // turned into SQL. Not found: EOF (forward) or BOF (backward).
    bool Find(const QString &criterio, int righeDaSaltare = 0, bool avanti = true);
    // Filter: criteria joined by AND / OR (parentheses allowed); "" removes it.
    // Moves to the first row.
    void SetFilter(const QString &criterio);
    const QString &Filter() const { return m_filtro; }
    // Sort: "Campo [ASC|DESC], ..."; "" restores the query's order. Keeps the current row.
    void SetSort(const QString &ordine);
    const QString &Sort() const { return m_ordine; }
    // Runs the query again with the same values (Filter and Sort stay) and moves to the first row.
    void Requery();

    // The order of an ORDER BY of plain fields (name, descending), each under
    // the ALFABETICO collation, made here from the rows read rather than by
    // SQLite's sorter. Ordinabile tells, before the statement runs, whether
    // its rows can be ordered so: each field found once among its columns,
    // read with the kind of value SQLite stored (an expression, a whole
    // number column, a text column that stores texts). OrdinaAlfabetico puts the rows just
    // read in that order, Nulls first, then numbers, then texts, ties in the
    // order read, and makes it the statement's own (Sort "" goes back to it;
    // Requery reads the rows in the statement's order again). False, and
    // nothing changed, when a value is one that SQLite would order otherwise
    // (a floating-point number, binary data, a date or an amount as the
    // program reads them), a field is missing, or the rows were already
    // filtered, sorted or edited.
    using CampiOrdine = std::vector<std::pair<QString, bool>>;
    static bool Ordinabile(Connessione &connessione, const QString &istruzione, const CampiOrdine &campi);
    bool OrdinaAlfabetico(const CampiOrdine &campi);

    // Editing. AddNew starts a new row (defaults of the base table filled in,
    // the AUTOINCREMENT key reserved at once so that it can be read before
    // Update); assigning a field of the current row starts an edit; Update
    // writes the new or changed row (one statement per base table, by primary
    // key) and stays on it; CancelUpdate drops the pending changes. Moving off
    // a row with pending changes writes them first. A refusal of the database
    // raises Errore (RigaRifiutata for constraints). A changed row is written
    // only if its changed columns still hold what was read: when another user
    // changed or deleted it meanwhile, Update raises RigaNonTrovata and the
    // pending changes stay.
    void AddNew();
    void Update();
    void CancelUpdate();
    int EditMode() const { return m_modo; }

    // Internal: a base table of the recordset, a parsed criterion.
    struct TabellaBase;
    struct Criterio;

private:
    friend class Campo;

    void carica();
    int indiceObbligatorio(const QString &nome) const;
    int rigaCorrente() const;            // storage row of the current row; throws on BOF/EOF
    static constexpr int BitBlocco = 10; // rows per block: 1024
    QVariant &cella(int rigaArchivio, int colonna)
    {
        return m_blocchi[size_t(rigaArchivio) >> BitBlocco]
                        [(size_t(rigaArchivio) & ((1u << BitBlocco) - 1)) * m_colonne.size() + size_t(colonna)];
    }
    const QVariant &cella(int rigaArchivio, int colonna) const
    {
        return m_blocchi[size_t(rigaArchivio) >> BitBlocco]
                        [(size_t(rigaArchivio) & ((1u << BitBlocco) - 1)) * m_colonne.size() + size_t(colonna)];
    }
    using Blocco = std::vector<QVariant, AllocatoreCelle<QVariant>>;
    // A block more for rows: whole from the deposit past the first
    // BlocchiPropri, which a small recordset keeps to itself.
    static constexpr size_t BlocchiPropri = 3;
    static Blocco nuovoBlocco(size_t indice, size_t celle, std::shared_ptr<DepositoCelle> &deposito);
    int aggiungiRiga(); // a new storage row of nulls
    void imposta(int colonna, const QVariant &valore);
    void lasciaRiga(); // writes pending changes before a move
    void ricostruisciVista();
    void inserisci();
    void aggiorna();
    // Raises RigaNonTrovata when the stored row is gone or any of the given
    // columns (recordset column, base column) no longer holds the snapshot's
    // original value.
    void verificaRiga(const TabellaBase &t, const std::vector<std::pair<int, int>> &campi);
    bool soddisfa(const Criterio &c, int rigaArchivio) const;

    std::shared_ptr<Connessione> m_connessione;
    QString m_istruzione;
    QVariantList m_parametri;
    int m_cursore;
    int m_blocco;
    std::vector<ColonnaRecordset> m_colonne;
    QHash<QString, int> m_indiceNomi;   // lower-case name -> first column
    QHash<QString, int> m_indiceEsatto; // name as the query gives it -> that same column
    std::vector<std::unique_ptr<TabellaBase>> m_tabelle;
    // Rows × columns, row-major, in blocks of 1024 rows: growing never moves
    // the full blocks, and a small recordset takes only what it needs.
    std::vector<Blocco> m_blocchi;
    std::shared_ptr<DepositoCelle> m_deposito; // of the blocks past the first few
    int m_righe = 0;                           // rows in use
    std::vector<int> m_vista;                  // storage rows in view order
    std::vector<int> m_ordineBase;             // storage rows in the statement's order; empty: as stored
    int m_pos = -1;
    QString m_filtro;
    QString m_ordine;
    std::shared_ptr<const Criterio> m_criterioFiltro;
    int m_modo = adEditNone;
    std::vector<QVariant> m_originale; // the row before the pending edit
    std::vector<bool> m_modificate;    // columns assigned since AddNew / the first change
};

} // namespace tqGestioneTabelle
