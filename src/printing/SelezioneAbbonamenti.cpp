/*
 * Builds the list of customers' subscriptions in two reads and joins them in memory. Seleziona
 * starts from a fixed SELECT, appends one condition and its bound values for each active filter,
 * and closes with the ordering. A second query collects the address rows, reduced to one per
 * customer in a hash, and the final loop looks each customer up there while copying the result
 * rows. The placeholders are positional, so text and values must grow together in the same order.
 */
#include "printing/SelezioneAbbonamenti.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

#include <QHash>

namespace tg = tqGestioneTabelle;

namespace {

// Each subscription with its customer; a customer code that names no
// customer leaves the customer's fields empty.
const QString Selezione = QStringLiteral(
    "SELECT a1.*, Programmi.CodRaggruppamento FROM "
    "(SELECT Abbonamenti.ID AS IDAbbonamento, Abbonamenti.CodSiglaProgramma, Abbonamenti.DataAvviamento, "
    "Abbonamenti.DataInizioAssistenza, Abbonamenti.DataFineAssistenza, Rubrica.ID, Rubrica.ChiaveRicerca, "
    "Rubrica.Codice, Rubrica.RagioneSociale "
    "FROM Abbonamenti LEFT JOIN Rubrica ON Abbonamenti.CodRubrica = Rubrica.Codice) AS a1 "
    "LEFT JOIN Programmi ON Programmi.SiglaProgramma = a1.CodSiglaProgramma "
    "WHERE 1 ");

// ALFABETICO is not a built-in SQLite collation, so the connection must have it registered before
// the query runs. IDAbbonamento comes last to give a fixed order to subscriptions equal in
// everything else.
const QString Ordine = QStringLiteral(
    " ORDER BY a1.ChiaveRicerca COLLATE ALFABETICO, a1.CodSiglaProgramma, a1.DataAvviamento, a1.IDAbbonamento");

// Assistance over by today: an end date not later than today.
const QString FuoriAssistenza =
    QStringLiteral(" AND a1.DataFineAssistenza IS NOT NULL AND date(a1.DataFineAssistenza) <= ? ");

// Under assistance today: no end date or one later than today, and a start
// date not later than today.
const QString Attivo = QStringLiteral(" AND (a1.DataFineAssistenza IS NULL OR date(a1.DataFineAssistenza) > ?) "
                                      "AND a1.DataInizioAssistenza IS NOT NULL "
                                      "AND date(a1.DataInizioAssistenza) <= ? ");

// Keeps a database null apart from an empty text: null becomes nullopt.
std::optional<QString> testo(tg::Campo campo)
{
    return campo.IsNull() ? std::nullopt : std::optional<QString>(campo.Testo());
}

} // namespace

SelezioneAbbonamenti::SelezioneAbbonamenti(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

QList<AbbonamentoElenco> SelezioneAbbonamenti::Seleziona(const FiltroAbbonamenti &filtro)
{
    QString sql = Selezione;
    QVariantList parametri;
    const QString oggi = filtro.oggi.toString(Qt::ISODate);

    // With no service typed the raggruppamento flag has no effect, since there is no service to
    // take the grouping from.
    if (!filtro.sigla.isEmpty()) {
        if (filtro.raggruppamento) {
            // The grouping of the service typed; a service that is not in the
            // table restricts nothing.
            tg::Recordset gruppo(m_connessione,
                                 QStringLiteral("SELECT CodRaggruppamento FROM Programmi WHERE SiglaProgramma = ?"),
                                 {filtro.sigla});
            if (!gruppo.Eof()) {
                // An equality never matches null, so this also drops subscriptions whose service
                // has no row in Programmi, although the outer join had kept them.
                sql += QStringLiteral(" AND Programmi.CodRaggruppamento = ? ");
                parametri << gruppo[QStringLiteral("CodRaggruppamento")].Testo();
            }
        } else {
            sql += QStringLiteral(" AND a1.CodSiglaProgramma = ? ");
            parametri << filtro.sigla;
        }
    }
    // The two date filters exclude each other: with today 2024-05-10, an end date of 2024-05-10
    // counts as ended and one of 2024-05-11 as still running. Setting both flags gives an empty
    // list.
    if (filtro.soloFuoriAssistenza) {
        sql += FuoriAssistenza;
        parametri << oggi;
    }
    if (filtro.soloAttivi) {
        sql += Attivo;
        // Attivo holds two placeholders, one for the end date and one for the start date, so today
        // is bound twice.
        parametri << oggi << oggi;
    }
    sql += Ordine;

    QList<AbbonamentoElenco> elenco;
    tg::Recordset rs(m_connessione, sql, parametri);
    // One read serves all customers with a subscription, whatever the filter, instead of one query
    // per row. The order by rowid is what makes the first row met for a customer the first one
    // stored.
    tg::Recordset sedi(m_connessione, QStringLiteral("SELECT IDRubrica, Comune, Telefono FROM RubricaSedi "
                                                     "WHERE IDRubrica IN (SELECT Rubrica.ID FROM Abbonamenti "
                                                     "INNER JOIN Rubrica ON Abbonamenti.CodRubrica = Rubrica.Codice) "
                                                     "ORDER BY IDRubrica, rowid"));
    // The first address row of each customer, as stored.
    struct Sede
    {
        std::optional<QString> comune, telefono;
    };
    QHash<qint32, Sede> primaSede;
    for (; !sedi.Eof(); sedi.MoveNext()) {
        const qint32 id = qint32(sedi[QStringLiteral("IDRubrica")].Intero());
        // Later rows of the same customer are skipped: with rowids 4 and 9 for one customer, the
        // values of 4 stay. Without the test, insert would replace them with those of 9.
        if (!primaSede.contains(id))
            primaSede.insert(id, {testo(sedi[QStringLiteral("Comune")]), testo(sedi[QStringLiteral("Telefono")])});
    }

    for (; !rs.Eof(); rs.MoveNext()) {
        AbbonamentoElenco a;
        // Codice is the join key, so it is null only when no customer matched. The row is still
        // listed, with codice empty, idRubrica 0 and sede false.
        if (!rs[QStringLiteral("Codice")].IsNull()) {
            a.codice = rs[QStringLiteral("Codice")].Intero();
            a.idRubrica = qint32(rs[QStringLiteral("ID")].Intero());
            a.ragioneSociale = testo(rs[QStringLiteral("RagioneSociale")]);
            const auto s = primaSede.constFind(a.idRubrica);
            if (s != primaSede.cend()) {
                // Set apart from the texts, because an address row may exist with both Comune and
                // Telefono null.
                a.sede = true;
                a.comune = s->comune;
                a.telefono = s->telefono;
            }
        }
        a.sigla = testo(rs[QStringLiteral("CodSiglaProgramma")]);
        a.avviamento = rs[QStringLiteral("DataAvviamento")].Data();
        a.inizio = rs[QStringLiteral("DataInizioAssistenza")].Data();
        a.fine = rs[QStringLiteral("DataFineAssistenza")].Data();
        elenco << a;
    }
    return elenco;
}
