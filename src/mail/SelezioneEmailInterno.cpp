/*
 * Selects the customers with an e-mail address who meet the criteria and stores them as this
 * user's rows in ClientiSelezionati. Seleziona first composes one INSERT ... SELECT with its bound
 * values, then deletes the old rows and runs it in a transaction. The key comes from
 * SelezioneClienti::Archivio, whose count also gives the result. PrimaFatturaAperta is a separate
 * read that changes nothing.
 */
#include "mail/SelezioneEmailInterno.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "mail/SelezioneClienti.h"

#include <QVariantList>

namespace tg = tqGestioneTabelle;

namespace SelezioneEmailInterno {

int Seleziona(const std::shared_ptr<tg::Connessione> &connessione, const Criteri &c)
{
    // The joins multiply rows: two subscriptions and three documents give six combinations for one
    // customer, which DISTINCT reduces to one. They are LEFT joins so that a customer without
    // subscriptions or documents survives until a condition excludes it.
    QString sql = QStringLiteral(
        "INSERT INTO ClientiSelezionati (IDRubrica, Flag, Postazione) SELECT DISTINCT Rubrica.ID, 1, ? FROM Rubrica "
        "LEFT JOIN RubricaVarie ON RubricaVarie.IDRubrica = Rubrica.ID "
        "LEFT JOIN Abbonamenti ON Abbonamenti.codRubrica = Rubrica.Codice "
        "LEFT JOIN FattureEmesse ON FattureEmesse.codRubrica = Rubrica.Codice "
        "WHERE IFNULL(Rubrica.Email, '') <> ''");
    // This user's selection at this PC, as every writer of the table keeps it.
    const QString postazione = SelezioneClienti::Archivio(connessione).Postazione();
    QVariantList parametri{postazione};
    const QString oggi = DateItaliane::DataIso(c.dOggi);
    if (c.lSospesi)
        sql += QStringLiteral(" AND RubricaVarie.BloccaFatturazione IS NOT NULL");
    // lAttivo wins when both flags are set. With today at 15-03-2024, an end on that same day is
    // already finished; one on 16-03-2024 is still active.
    if (c.lAttivo) {
        sql += QStringLiteral(" AND (Abbonamenti.DataFineAssistenza IS NULL OR "
                              "date(Abbonamenti.DataFineAssistenza) > ?)");
        parametri << oggi;
    } else if (c.lFineAssistenza) {
        sql += QStringLiteral(" AND Abbonamenti.DataFineAssistenza IS NOT NULL AND "
                              "date(Abbonamenti.DataFineAssistenza) <= ?");
        parametri << oggi;
    }
    if (c.lFatture) {
        sql += QStringLiteral(" AND NOT FattureEmesse.PartitaChiusa AND date(FattureEmesse.DataDocumento) >= ? "
                              "AND date(FattureEmesse.DataDocumento) <= ?");
        parametri << DateItaliane::DataIso(c.dDa) << DateItaliane::DataIso(c.dA);
    }
    // Tests the same joined subscription as the dates above, so with lAttivo a customer without
    // subscriptions no longer passes.
    if (!c.cProgramma.isEmpty()) {
        sql += QStringLiteral(" AND Abbonamenti.codSiglaProgramma = ?");
        parametri << c.cProgramma;
    }
    sql += QStringLiteral(" ORDER BY Rubrica.ID");

    tg::Transazione t(connessione);
    // Stays outside the try: if the deletion itself fails, nothing is committed here.
    connessione->Esegui(
        QStringLiteral("DELETE FROM ClientiSelezionati WHERE Postazione = ? OR IFNULL(Postazione, '') = ''"),
        {postazione});
    try {
        connessione->Esegui(sql, parametri);
    } catch (...) {
        // The old selection is gone all the same: no customer is sent to by mistake.
        t.commit();
        throw;
    }
    t.commit();
    return SelezioneClienti::Archivio(connessione, postazione).Selezionati();
}

// Eof is tested before the field is read. A first row without a date also gives a null QDate.
QDate PrimaFatturaAperta(const std::shared_ptr<tg::Connessione> &connessione)
{
    tg::Recordset rs(connessione, QStringLiteral("SELECT DataDocumento FROM FattureEmesse WHERE NOT PartitaChiusa "
                                                 "ORDER BY DataDocumento, NumeroDocumento LIMIT 1"));
    if (rs.Eof() || rs[QStringLiteral("DataDocumento")].IsNull())
        return QDate();
    return rs[QStringLiteral("DataDocumento")].Data();
}

} // namespace SelezioneEmailInterno
