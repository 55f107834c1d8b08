#pragma once

#include "framework/MacroPagina.h"

#include <QString>
#include <QVariantList>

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

// A statement with its bound values.
struct Query
{
    QString testo;
    QVariantList parametri;
};

// The page's texts with their placeholders: a session key between "{" and
// "}" in the select list, between "[" and "]" in the FROM and WHERE parts.
// Raises Errore for a missing key or closing mark.
Parti Prepara(const QString &select, const QString &from, const QString &where,
              const MacroPagina::LettoreSessione &sessione);

// ComponiSqlElenco: "SELECT " select " FROM " from [" WHERE " where] [" ORDER BY " chiave].
Query Componi(const Parti &parti, const QString &chiaveOrdine);

// The filter query: the rows whose search column holds the text (without
// regard to case, accented letters included), then the page's own WHERE
// part, in parentheses, joined with AND, then the order. The text is a bound
// parameter.
Query Filtro(const Parti &parti, const QString &chiaveOrdine, const QString &colonnaRicerca, const QString &testo);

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
