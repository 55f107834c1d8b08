/*
 * Supplies the pieces from which the printed lists of collections are built: a date condition for
 * a query, the first and last date in a table, titles, amount and date texts, and export rows. The
 * free functions keep no state between calls; those that query do so on the connection they are
 * handed. Esportazione alone remembers something, namely whether its heading has gone out.
 */
#include "collections/ElencoPeriodo.h"

#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "database/CodicePagamento.h"
#include "platform/cMotoreStampa.h"

namespace tg = tqGestioneTabelle;

namespace ElencoPeriodo {

// sql must already have a WHERE clause, since the text added starts with AND, and parametri must
// already hold a value for each earlier placeholder, because binding goes by position.
void Condizione(const QString &campo, const Periodo &periodo, QString &sql, QVariantList &parametri)
{
    sql += QStringLiteral(" AND ") + campo + QStringLiteral(" >= ?");
    parametri << periodo.dal.toString(Qt::ISODate);
    if (periodo.al.isValid()) {
        sql += QStringLiteral(" AND ") + campo + QStringLiteral(" < ?");
        // An end of 31/01/2020 binds 2020-02-01, so a row stored as 2020-01-31 18:30 still
        // matches.
        parametri << periodo.al.addDays(1).toString(Qt::ISODate);
    }
}

std::optional<std::pair<QDate, QDate>> Estremi(const std::shared_ptr<tg::Connessione> &connessione,
                                               const QString &tabella, const QString &campo, const QString &dove)
{
    QString sql = QStringLiteral("SELECT MIN(%1) AS Prima, MAX(%1) AS Ultima FROM %2").arg(campo, tabella);
    if (!dove.isEmpty())
        sql += QStringLiteral(" WHERE ") + dove;
    tg::Recordset rs(connessione, sql, {}, tg::adOpenStatic, tg::adLockReadOnly);
    // MIN over no rows still yields one row holding NULL, so the null test is what catches an
    // empty table.
    if (rs.Eof() || rs[QStringLiteral("Prima")].IsNull())
        return std::nullopt;
    // Drops a stored time of day: 2020-01-15 10:30:00 is parsed as 2020-01-15.
    const auto data = [](const QVariant &v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); };
    return std::make_pair(data(rs[QStringLiteral("Prima")].Value()), data(rs[QStringLiteral("Ultima")].Value()));
}

QString TitoloDocumento(const QString &didascalia, const QString &codiceAzienda)
{
    return tqGestioneStringhe::NormalizzaTesto(didascalia + codiceAzienda, true).left(52);
}

QString Titolo(const QString &testo, const QString &dal, const QString &al)
{
    return testo + QStringLiteral(" dal ") + dal + QStringLiteral(" al ") + al;
}

QString Importo(const Currency &importo)
{
    return importo.formatta(QStringLiteral("#,##0.00"));
}

QString ImportoEsportazione(const Currency &importo)
{
    return importo.testoXml(0).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString Data(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString CodeNumero::Di(int sezionale, qint16 segno) const
{
    return mDittaInLinea::CodaNumero(sezionale, segno, coda, coda2, coda3);
}

CodeNumero LeggiCode(const std::shared_ptr<tg::Connessione> &connessione)
{
    tg::Recordset rs(connessione, QStringLiteral("SELECT Coda, Coda2, Coda3 FROM DatiStudio ORDER BY rowid LIMIT 1"),
                     {}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return {};
    return {rs[QStringLiteral("Coda")].Testo(), rs[QStringLiteral("Coda2")].Testo(),
            rs[QStringLiteral("Coda3")].Testo()};
}

// The print engine is held by reference, so it must outlive this object.
Esportazione::Esportazione(cMotoreStampa &stampa, QStringList intestazioni)
    : m_stampa(stampa), m_intestazioni(std::move(intestazioni))
{
}

void Esportazione::Riga(const QStringList &celle)
{
    // The heading waits for the first row: a job that never calls Riga exports nothing, not even
    // the heading.
    if (!m_intestazioneScritta) {
        scrivi(m_intestazioni);
        m_intestazioneScritta = true;
    }
    scrivi(celle);
}

void Esportazione::scrivi(const QStringList &celle)
{
    for (int c = 0; c < celle.size(); ++c)
        m_stampa.ScriviCellaEsportazione(c + 1, celle.at(c));
    m_stampa.FineRigaEsportazione();
}

} // namespace ElencoPeriodo
