#pragma once

#include "framework/MacroPagina.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

// The frame's list query and the rules of its search box. Pure.
namespace QueryElenco {

// The three parts of the list query with the page's placeholders already
// turned into numbered parameters, and the values of those parameters.
struct Parti
{
    QString select;
    QString from;
    QString where;
    QVariantList parametri;
};

// What a filter query looks for: the search column and the text it must hold.
// An empty text: no filter, the whole list.
struct Cercato
{
    QString colonna;
    QString testo;
};

// A statement with its bound values. A list query also tells the list it
// belongs to (the statement of the whole list, whose values are the first
// ones) and, for a filter query, what it looks for.
struct Query
{
    QString testo;
    QVariantList parametri;
    QString elenco;
    Cercato cercato;
    // The same statement without its ORDER BY, and the order key it was given.
    QString senzaOrdine;
    QString chiaveOrdine;
};

// The page's texts with their placeholders: a session key between "{" and
// "}" in the select list, between "[" and "]" in the FROM and WHERE parts.
// Raises Errore for a missing key or closing mark.
Parti Prepara(const QString &select, const QString &from, const QString &where,
              const MacroPagina::LettoreSessione &sessione);

// ComponiSqlElenco: "SELECT " select " FROM " from [" WHERE " where] [" ORDER BY " chiave],
// the key ordered as OrdineAlfabetico writes it.
Query Componi(const Parti &parti, const QString &chiaveOrdine);

// The order key of a list with each of its terms ordered by the ALFABETICO
// collation (names by their letters, accented ones among the others), before
// its ASC or DESC: "Tabella.Nome DESC, Codice" gives "Tabella.Nome COLLATE
// ALFABETICO DESC, Codice COLLATE ALFABETICO". A term that names a collation
// of its own keeps it. Numbers are not affected by a collation.
QString OrdineAlfabetico(const QString &chiaveOrdine);

// The fields of an order key made only of plain fields, each with ASC or
// DESC or nothing ("Nome DESC, Codice"): (field, descending) in order.
// std::nullopt for any other key (expressions, a table's name before the
// field, a collation of its own, quotes) and for an empty one.
std::optional<std::vector<std::pair<QString, bool>>> CampiOrdine(const QString &chiaveOrdine);

// The filter query: the rows whose search column holds the text (without
// regard to case, accented letters included), then the page's own WHERE
// part, in parentheses, joined with AND, then the order. The text is a bound
// parameter.
Query Filtro(const Parti &parti, const QString &chiaveOrdine, const QString &colonnaRicerca, const QString &testo);

// Whether every row of the second query is among the rows of the first: the
// same list with the same values, the first being the whole list or a filter
// on the same column by a text that the second one's text contains (as the
// filter compares). Then the second one's rows can be taken from the rows
// the first one read, in their order.
bool Restringe(const Query &prima, const Query &seconda);

// The comparison of the filter query done in memory, on the values that a
// recordset read: a value holds the text when, both in capitals as UCASE
// writes them (accented letters included), the text is inside it; Null never
// holds it.
class TestoCercato
{
public:
    explicit TestoCercato(const QString &testo);
    // std::nullopt when the value's text in the database cannot be told from
    // the value read (a number with decimals, an amount, a date, a Boolean):
    // only the query can compare it.
    std::optional<bool> Trovato(const QVariant &valore) const;
    // Whether a text holds this one.
    bool Contiene(QStringView testo) const;
    // Whether a value that holds this text holds the other one too.
    bool Include(const TestoCercato &altro) const { return m_maiuscolo.contains(altro.m_maiuscolo); }
    // Whether both texts are held by the same values.
    bool operator==(const TestoCercato &altro) const { return m_maiuscolo == altro.m_maiuscolo; }

private:
    QString m_maiuscolo;
    bool m_ascii;
};

// The search column of an order key: the text before the first ",", with
// every " DESC" removed (a table prefix stays).
QString ColonnaRicerca(const QString &chiaveOrdine);
// The field looked up in the list: the column after its first ".".
QString CampoRicerca(const QString &colonnaRicerca);

// The text sought in a text field of the list: for a field whose name holds
// "Chiave", the normalised search key (capitals and digits only); for a
// field whose name holds "Codice" (not "CodiceFiscale" unless
// ancheCodiceFiscale), the code aligned as codes are stored (a code of
// digits only right-aligned to the field's size). Both, in this order, when
// both words occur. Names are compared as written.
QString TestoRicerca(const QString &campo, const QString &testo, int dimensione, bool ancheCodiceFiscale);

} // namespace QueryElenco
