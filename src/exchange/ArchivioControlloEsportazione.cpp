/*
 * Keeps the Esportato mark of one kind of row, chosen when the object is built, by assembling SQL
 * from three helpers that turn the kind into a table, a condition and an order. PrimoDaEsportare
 * finds where the next transfer starts, and Leggi turns an Id into a Riga. Scegli then uses that
 * Riga as the border between marked and unmarked rows. Only the fields of its own kind are filled
 * in a Riga, so the one given to Scegli must come from an object of the same kind.
 */
#include "exchange/ArchivioControlloEsportazione.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/IstruzioniPreparate.h"
#include "common/Transazione.h"

namespace tg = tqGestioneTabelle;

namespace {

using Tipo = ArchivioControlloEsportazione::Tipo;

// The table of the kind and the condition that keeps its rows.
QString Tabella(Tipo t)
{
    switch (t) {
    case Tipo::Rubrica:
        return QStringLiteral("Rubrica");
    case Tipo::Incassi:
        return QStringLiteral("Incassi");
    case Tipo::Fatture:
    case Tipo::NoteCredito:
        break;
    }
    return QStringLiteral("FattureEmesse");
}

// Invoices and credit notes share one table, so only this condition keeps one kind from changing
// the marks of the other.
QString Condizione(Tipo t)
{
    switch (t) {
    case Tipo::Fatture:
        return QStringLiteral("SegnoMovimento = 1 AND Sezionale < 6");
    case Tipo::NoteCredito:
        return QStringLiteral("SegnoMovimento = -1");
    case Tipo::Rubrica:
    case Tipo::Incassi:
        break;
    }
    // A condition that is true for every row, so callers can append " AND ..." without a special
    // case.
    return QStringLiteral("1 = 1");
}

// ID comes last to break ties, so that LIMIT 1 gives the same row each time.
QString Ordine(Tipo t)
{
    switch (t) {
    case Tipo::Rubrica:
        return QStringLiteral("Codice, ID");
    case Tipo::Incassi:
        return QStringLiteral("DataIncasso, ID");
    case Tipo::Fatture:
    case Tipo::NoteCredito:
        break;
    }
    return QStringLiteral("DataDocumento, NumeroDocumento, ID");
}

// The year of a stored date, as a number.
const QString Anno = QStringLiteral("CAST(strftime('%Y', DataDocumento) AS INTEGER)");
// The day of a stored date (with or without a time).
const QString Giorno = QStringLiteral("date(DataIncasso)");

} // namespace

ArchivioControlloEsportazione::ArchivioControlloEsportazione(std::shared_ptr<tg::Connessione> connessione, Tipo tipo)
    : m_connessione(std::move(connessione)), m_tipo(tipo)
{
}

std::optional<qint64> ArchivioControlloEsportazione::PrimoDaEsportare()
{
    // A mark that is NULL counts as 0, so a row whose mark was never set is still to be exported.
    const QVariant id = m_connessione->Valore(
        QStringLiteral("SELECT ID FROM ") + Tabella(m_tipo) + QStringLiteral(" WHERE ") + Condizione(m_tipo) +
        QStringLiteral(" AND IFNULL(Esportato, 0) = 0 ORDER BY ") + Ordine(m_tipo) + QStringLiteral(" LIMIT 1"));
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

void ArchivioControlloEsportazione::Marca(qint64 id, bool esportato)
{
    tg::Transazione t(m_connessione);
    // The condition of the kind stays beside the ID: an invoice's ID given to an object for credit
    // notes matches no row.
    m_connessione->Esegui(QStringLiteral("UPDATE ") + Tabella(m_tipo) +
                              QStringLiteral(" SET Esportato = ? WHERE ID = ? AND ") + Condizione(m_tipo),
                          {esportato ? 1 : 0, id});
    t.commit();
}

std::optional<ArchivioControlloEsportazione::Riga> ArchivioControlloEsportazione::Leggi(qint64 id)
{
    Riga r;
    r.id = id;
    switch (m_tipo) {
    case Tipo::Rubrica: {
        tg::Cursore c(*m_connessione,
                      QStringLiteral("SELECT Codice, RagioneSociale, IFNULL(Esportato, 0) FROM Rubrica WHERE ID = ?"),
                      {id});
        if (!c.Avanti())
            return std::nullopt;
        r.codice = c.Testo(0);
        r.nome = c.Testo(1);
        r.esportato = c.Booleano(2);
        return r;
    }
    case Tipo::Fatture:
    case Tipo::NoteCredito: {
        tg::Cursore c(*m_connessione,
                      QStringLiteral("SELECT DataDocumento, NumeroDocumento, IFNULL(Esportato, 0) FROM FattureEmesse "
                                     "WHERE ID = ? AND ") +
                          Condizione(m_tipo),
                      {id});
        if (!c.Avanti())
            return std::nullopt;
        r.data = c.Data(0);
        r.numero = c.Intero(1);
        r.esportato = c.Booleano(2);
        return r;
    }
    case Tipo::Incassi: {
        // The outer joins keep a collection whose document or customer is missing; an inner join
        // would report it as not found.
        tg::Cursore c(*m_connessione,
                      QStringLiteral("SELECT i.DataIncasso, r.Codice, r.RagioneSociale, IFNULL(i.Esportato, 0) FROM "
                                     "Incassi i LEFT JOIN FattureEmesse f ON f.ID = i.IDFatturaEmessa LEFT JOIN "
                                     "Rubrica r ON r.Codice = f.codRubrica WHERE i.ID = ?"),
                      {id});
        if (!c.Avanti())
            return std::nullopt;
        r.data = c.Data(0);
        r.codice = c.Testo(1);
        r.nome = c.Testo(2);
        r.esportato = c.Booleano(3);
        return r;
    }
    }
    return std::nullopt;
}

int ArchivioControlloEsportazione::Scegli(const Riga &riga)
{
    // Unmarked: mark the unmarked rows before it; marked: unmark it and the
    // marked rows after it. Rows in the other state are never touched.
    const bool marca = !riga.esportato;
    // The direction comes from the mark held in riga, not from a new read. Either way the chosen
    // row ends up unmarked and the rows before it keep or gain their mark.
    QString sql = QStringLiteral("UPDATE ") + Tabella(m_tipo) + QStringLiteral(" SET Esportato = ") +
                  (marca ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(" WHERE ") + Condizione(m_tipo) +
                  QStringLiteral(" AND IFNULL(Esportato, 0) = ") + (marca ? QStringLiteral("0") : QStringLiteral("1")) +
                  QStringLiteral(" AND ");
    QVariantList valori;
    switch (m_tipo) {
    case Tipo::Rubrica:
        // Marking excludes the chosen row and unmarking includes it. Choosing an unmarked code 4
        // marks 1 to 3; choosing a marked code 2 unmarks 2 and the marked codes above it.
        sql += marca ? QStringLiteral("Codice < ?") : QStringLiteral("Codice >= ?");
        valori << riga.codice.toLongLong();
        break;
    case Tipo::Fatture:
    case Tipo::NoteCredito:
        // Numbers are compared only within a year. Choosing unmarked number 12 of 2024 marks the
        // earlier years and numbers below 12 of 2024. The single arg call fills both %1, and the
        // %Y inside Anno is not a place marker.
        sql += marca ? QStringLiteral("(%1 < ? OR (%1 = ? AND NumeroDocumento < ?))").arg(Anno)
                     : QStringLiteral("(%1 > ? OR (%1 = ? AND NumeroDocumento >= ?))").arg(Anno);
        valori << riga.data.year() << riga.data.year() << riga.numero;
        break;
    case Tipo::Incassi:
        // The time of day is cut off, so collections of one day are separated by ID alone.
        sql += marca ? QStringLiteral("(%1 < ? OR (%1 = ? AND ID < ?))").arg(Giorno)
                     : QStringLiteral("(%1 > ? OR (%1 = ? AND ID >= ?))").arg(Giorno);
        // The day is bound twice, once for each comparison with it, in the order of the question
        // marks.
        valori << DateItaliane::DataIso(riga.data) << DateItaliane::DataIso(riga.data) << riga.id;
        break;
    }
    tg::Transazione t(m_connessione);
    const int n = m_connessione->Esegui(sql, valori);
    t.commit();
    return n;
}
