#pragma once

#include "framework/QueryElenco.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class QModelIndex;
class QTableView;
class QWidget;
class tqModelloElenco;
namespace tqGestioneTabelle {
class Connessione;
}

// The list of a framed window: the page's list query, read as a snapshot on
// a connection of its own to the window's database (tables linked into it
// included), in the order of one of its search keys, searched and filtered
// as the page's search box asks, with its current row; shown in a QTableView
// (the window's "dbgElenco") with the page's columns. The frame owns one and
// tells it what the page declares; it needs no frame, only what Ospite gives.
class ElencoFrame
{
public:
    // The search box of the page: the text typed, and the filter box ticked.
    struct CasellaRicerca
    {
        QString testo;
        bool filtro = false;
    };
    // What the list asks of the window it serves.
    struct Ospite
    {
        // A fault of the page's list (a placeholder without its session
        // value, a column definition, fields the query lacks), told to the
        // user; nothing is told when empty.
        std::function<void(const QString &testo)> segnalaErrore;
        // The page's search box; std::nullopt (or empty) when there is no
        // page: then nothing is searched.
        std::function<std::optional<CasellaRicerca>()> casellaRicerca;
    };

    // misura: the widget whose font and screen measure the columns' texts
    // (the frame); the grid itself when none.
    explicit ElencoFrame(Ospite ospite = {}, QWidget *misura = nullptr);
    ~ElencoFrame();
    ElencoFrame(const ElencoFrame &) = delete;
    ElencoFrame &operator=(const ElencoFrame &) = delete;

    // The rows, the current row and the columns.
    tqModelloElenco *Modello() const { return m_modello.get(); }
    // The grid that shows the list (nullptr: none, the list is only read).
    QTableView *Griglia() const { return m_griglia.data(); }
    void ImpostaGriglia(QTableView *griglia);

    // ---- Connection ------------------------------------------------------------
    // Opens the list's own connection to cDatabase (a path without ".db", or
    // a ".USR" file as named), with the tables linked into it. A file that
    // cannot be opened is told ("Impossibile aprire l'archivio
    // dell'elenco."); the list then stays empty.
    void ApriConnessione(const QString &cDatabase);
    bool ConnessioneAperta() const { return m_connessione != nullptr; }
    // The window unloads: the grid leaves the model, the rows and the
    // connection go.
    void Chiudi();

    // ---- Query -----------------------------------------------------------------
    // The page's SqlSelect, SqlFrom and SqlWhere, placeholders and all.
    void ImpostaQuery(const QString &cSqlSelect, const QString &cSqlFrom, const QString &cSqlWhere);
    // Turns the page's placeholders into parameters with the session values
    // of now; a missing value is told and the query stays unready (false).
    bool PreparaQuery();
    bool QueryPronta() const { return m_queryPronta; }
    // The page's search keys (ChiaveRicerca1 ...); the list is ordered by the first.
    void ImpostaChiaviRicerca(const QStringList &chiavi);
    const QString &ChiaveOrdine() const { return m_chiaveOrdine; }
    // The list query (numbered parameters "?n" where the page has
    // placeholders) and its values; the query in force (which a filter may
    // have replaced).
    QString ComponiSqlElenco() const;
    QVariantList ParametriElenco() const;
    const QueryElenco::Query &QueryInVigore() const { return m_queryInVigore; }

    // ---- Rows ------------------------------------------------------------------
    // The first reading: the whole list in the order of the first key; a
    // query the database refuses is told.
    void LeggiElenco();
    // The query in force runs again: a filter of the page stays.
    void RequeryInVigore();
    // Prepares the query again, with the session values of now (a missing
    // one raises Errore), and requeries the list, keeping the current row
    // (after the last row when it has gone).
    void RileggeDatabase();
    // Orders the list by search key n (from 1; another n does nothing) and
    // seeks the search box's text in the new order.
    void OrdinaElenco(int n);
    // The search box's text: sought in the list (the first row at or after
    // it in list order), or, with the filter box ticked, the rows that hold
    // it; filtra: the filter box has just changed.
    void CercaElenco(bool filtra);
    // Moves to the row with that Id; false when there is none (then after the last row).
    bool PosizionaRecord(qint32 nIDRecord);
    // The Id of the current row; 0 when there is none.
    qint32 IDRecord() const;
    // The grid's current row follows the list's.
    void SincronizzaGriglia();

    // ---- Columns -------------------------------------------------------------------
    // The grid's look and the page's columns (ColumnGrid1 ...); a definition
    // that cannot be read is told and every field of the query shows.
    void ImpostaColonneElenco(const QStringList &definizioni);
    // The model on the grid, whose current row moves the list's.
    void CollegaGriglia();
    // The grid's width has changed since the columns were shared: they are shared again.
    void AdattaSeCambiata();

private:
    void segnala(const QString &testo) const;
    void requery(const QueryElenco::Query &query);
    bool filtraInMemoria(const QueryElenco::Query &query);
    void rigaGrigliaCambiata(const QModelIndex &corrente);
    void adattaColonneElenco();

    Ospite m_ospite;
    QPointer<QWidget> m_misura;
    std::unique_ptr<tqModelloElenco> m_modello;
    QPointer<QTableView> m_griglia;
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;

    QString m_cSqlSelect;
    QString m_cSqlFrom;
    QString m_cSqlWhere;
    QueryElenco::Parti m_parti;
    bool m_queryPronta = false;
    QStringList m_chiavi;
    QString m_chiaveOrdine;
    QueryElenco::Query m_queryInVigore;
    // The query whose rows the list holds (the query in force may be a
    // filter of them), and the search column whose filter query was seen to
    // be valid on it.
    QueryElenco::Query m_queryLetta;
    QString m_colonnaVerificata;
    bool m_sincronizzando = false;
    int m_larghezzaColonne = -1; // the grid width the columns were last shared for
};
