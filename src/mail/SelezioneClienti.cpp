/*
 * Builds and keeps the working selection of customers in ClientiSelezionati, where each row
 * belongs to one Postazione. Seleziona and SelezionaSoloCliente replace the rows: inside one
 * transaction they call svuota and then insert with Flag 1. ImpostaFlag and ImpostaTutti change
 * only Flag on rows already there, while Righe, ClientiSelezionati and the two counts read them
 * back. m_postazione is fixed at construction and bound into each of these statements, which keeps
 * one user's rows apart from another's.
 */
#include "mail/SelezioneClienti.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "customers/ComandiRubrica.h"

namespace tg = tqGestioneTabelle;

namespace SelezioneClienti {

Archivio::Archivio(std::shared_ptr<tg::Connessione> connessione)
    : Archivio(std::move(connessione), ComandiRubrica::PostazioneSelezione())
{
}

Archivio::Archivio(std::shared_ptr<tg::Connessione> connessione, QString cPostazione)
    : m_c(std::move(connessione)), m_postazione(std::move(cPostazione))
{
}

// Opens no transaction itself: both callers open theirs first, so that the deletion and the new
// rows are committed together.
void Archivio::svuota()
{
    // IFNULL makes a NULL key count as '', so rows with either form of missing key go as well.
    m_c->Esegui(QStringLiteral("DELETE FROM ClientiSelezionati WHERE Postazione = ? OR IFNULL(Postazione, '') = ''"),
                {m_postazione});
}

int Archivio::Seleziona(const Criteri &c)
{
    // A customer matches when one row of each table it is joined with meets
    // every condition on that table at once (a subscription its end of
    // assistance and service together, the postal branch its town and
    // province); each customer once.
    QString sql = QStringLiteral("INSERT INTO ClientiSelezionati (IDRubrica, Flag, Postazione) SELECT Rubrica.ID, 1, ? "
                                 "FROM Rubrica WHERE 1");
    // The values must follow the order of the question marks in the text. The key comes first
    // because its mark is in the SELECT list; then service, town and province. With only a service
    // and a province set, the list is key, service, province.
    QVariantList valori{m_postazione};
    // A NULL address is dropped too, since NULL <> '' is not true.
    if (c.lEmail)
        sql += QStringLiteral(" AND Rubrica.Email <> ''");
    if (c.lSospesi)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM RubricaVarie WHERE RubricaVarie.IDRubrica = Rubrica.ID "
                              "AND RubricaVarie.BloccaFatturazione IS NOT NULL)");
    // Both conditions go into one EXISTS so that the same subscription must meet them. Two
    // separate ones would accept a customer whose end of assistance is on one subscription and
    // whose service is on another.
    if (c.lFineAssistenza || !c.cProgramma.isEmpty()) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM Abbonamenti");
        // The inner join discards a subscription whose service has no row in Programmi, even when
        // its code equals the one asked for.
        if (!c.cProgramma.isEmpty())
            sql += QStringLiteral(" INNER JOIN Programmi ON Programmi.SiglaProgramma = Abbonamenti.codSiglaProgramma");
        sql += QStringLiteral(" WHERE Abbonamenti.codRubrica = Rubrica.Codice");
        if (c.lFineAssistenza)
            sql += QStringLiteral(" AND IFNULL(Abbonamenti.DataFineAssistenza, '') <> ''");
        if (!c.cProgramma.isEmpty()) {
            sql += QStringLiteral(" AND Programmi.SiglaProgramma = ?");
            valori << c.cProgramma;
        }
        sql += QLatin1Char(')');
    }
    // EXISTS rather than a join: a customer with three open documents still gives one row.
    if (c.lFatture)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM FattureEmesse WHERE FattureEmesse.codRubrica = "
                              "Rubrica.Codice AND NOT FattureEmesse.PartitaChiusa)");
    // Either value alone is enough to require a postal branch; with both empty, a customer needs
    // no branch at all.
    if (!c.cComune.isEmpty() || !c.cProvincia.isEmpty()) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM RubricaSedi WHERE RubricaSedi.IDRubrica = Rubrica.ID "
                              "AND RubricaSedi.RecapitoPostale");
        if (!c.cComune.isEmpty()) {
            sql += QStringLiteral(" AND RubricaSedi.Comune = ?");
            valori << c.cComune;
        }
        if (!c.cProvincia.isEmpty()) {
            sql += QStringLiteral(" AND RubricaSedi.Provincia = ?");
            valori << c.cProvincia;
        }
        sql += QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY Rubrica.ID");

    // The deletion must come before the insertion, because svuota would also remove the new rows,
    // which carry the same key.
    tg::Transazione t(m_c);
    svuota();
    m_c->Esegui(sql, valori);
    t.commit();
    return Totale();
}

// The id is stored as given, without a lookup in Rubrica.
void Archivio::SelezionaSoloCliente(qint32 nIDRubrica)
{
    tg::Transazione t(m_c);
    svuota();
    m_c->Esegui(QStringLiteral("INSERT INTO ClientiSelezionati (IDRubrica, Flag, Postazione) VALUES (?, 1, ?)"),
                {nIDRubrica, m_postazione});
    t.commit();
}

int Archivio::Totale() const
{
    return int(
        m_c->Valore(QStringLiteral("SELECT COUNT(*) FROM ClientiSelezionati WHERE Postazione = ?"), {m_postazione})
            .toLongLong());
}

int Archivio::Selezionati() const
{
    return int(m_c->Valore(QStringLiteral("SELECT COUNT(*) FROM ClientiSelezionati WHERE Postazione = ? AND Flag"),
                           {m_postazione})
                   .toLongLong());
}

// The LEFT JOIN keeps a row whose customer no longer exists in Rubrica, so the list has as many
// rows as Totale counts, provided Rubrica.ID is unique. ClientiSelezionati.ID settles the order
// between rows with equal name and code.
QList<Riga> Archivio::Righe() const
{
    QList<Riga> righe;
    tg::Recordset rs(
        m_c,
        QStringLiteral("SELECT ClientiSelezionati.Flag, ClientiSelezionati.IDRubrica, Rubrica.Codice, "
                       "Rubrica.RagioneSociale, Rubrica.PartitaIva FROM ClientiSelezionati "
                       "LEFT JOIN Rubrica ON Rubrica.ID = ClientiSelezionati.IDRubrica "
                       "WHERE ClientiSelezionati.Postazione = ? "
                       "ORDER BY Rubrica.RagioneSociale COLLATE ALFABETICO, Rubrica.Codice, ClientiSelezionati.ID"),
        {m_postazione});
    for (; !rs.Eof(); rs.MoveNext()) {
        Riga r;
        r.nIDRubrica = qint32(rs[QStringLiteral("IDRubrica")].Intero());
        r.lFlag = rs[QStringLiteral("Flag")].Booleano();
        r.cCodice = rs[QStringLiteral("Codice")].IsNull() ? QString() : rs[QStringLiteral("Codice")].Testo();
        r.cRagioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
        r.cPartitaIva = rs[QStringLiteral("PartitaIva")].Testo();
        righe << r;
    }
    return righe;
}

// Customers missing from Rubrica are returned too if ticked, because of the LEFT JOIN. Namesakes
// are ordered by IDRubrica here, but by Codice in Righe.
QList<qint32> Archivio::ClientiSelezionati() const
{
    QList<qint32> id;
    tg::Recordset rs(m_c,
                     QStringLiteral("SELECT ClientiSelezionati.IDRubrica FROM ClientiSelezionati "
                                    "LEFT JOIN Rubrica ON Rubrica.ID = ClientiSelezionati.IDRubrica "
                                    "WHERE ClientiSelezionati.Postazione = ? AND ClientiSelezionati.Flag "
                                    "ORDER BY Rubrica.RagioneSociale COLLATE ALFABETICO, ClientiSelezionati.IDRubrica"),
                     {m_postazione});
    for (; !rs.Eof(); rs.MoveNext())
        id << qint32(rs[QStringLiteral("IDRubrica")].Intero());
    return id;
}

// An id that is not in this user's selection matches no row, so nothing is added.
void Archivio::ImpostaFlag(qint32 nIDRubrica, bool lFlag)
{
    tg::Transazione t(m_c);
    m_c->Esegui(QStringLiteral("UPDATE ClientiSelezionati SET Flag = ? WHERE Postazione = ? AND IDRubrica = ?"),
                {lFlag, m_postazione, nIDRubrica});
    t.commit();
}

void Archivio::ImpostaTutti(bool lFlag)
{
    tg::Transazione t(m_c);
    m_c->Esegui(QStringLiteral("UPDATE ClientiSelezionati SET Flag = ? WHERE Postazione = ?"), {lFlag, m_postazione});
    t.commit();
}

// Reads every branch, whatever the selection and whether or not it is the postal one, while
// Seleziona compares the province with postal branches only.
QStringList Archivio::Province() const
{
    QStringList province;
    tg::Recordset rs(m_c, QStringLiteral("SELECT DISTINCT Provincia FROM RubricaSedi ORDER BY Provincia"));
    for (; !rs.Eof(); rs.MoveNext())
        province << rs[QStringLiteral("Provincia")].Testo();
    return province;
}

} // namespace SelezioneClienti
