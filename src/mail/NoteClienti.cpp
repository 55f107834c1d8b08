/*
 * Reads each customer's annotation, then updates or inserts it, all under one transaction
 * committed after the last customer. A customer listed twice gets the message twice, since the
 * second pass reads what the first wrote.
 */
#include "mail/NoteClienti.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/Transazione.h"

#include <optional>

namespace tg = tqGestioneTabelle;

namespace NoteClienti {

void Aggiungi(const std::shared_ptr<tg::Connessione> &connessione, const QList<qint32> &clienti,
              const QString &cMessaggio)
{
    tg::Transazione t(connessione);
    for (const qint32 id : clienti) {
        std::optional<qint64> riga;
        QString nota;
        {
            // The rowid makes the update hit exactly the row read here, even if a customer has
            // several.
            tg::Recordset rs(connessione,
                             QStringLiteral("SELECT rowid AS Riga, Note FROM RubricaNote WHERE IDRubrica = ? "
                                            "ORDER BY rowid LIMIT 1"),
                             {id});
            if (!rs.Eof()) {
                riga = rs[QStringLiteral("Riga")].Intero();
                nota = rs[QStringLiteral("Note")].IsNull() ? QString() : rs[QStringLiteral("Note")].Testo();
            }
        }
        if (riga) {
            const QString nuova = nota.isEmpty() ? cMessaggio : nota + QStringLiteral("\r\n") + cMessaggio;
            connessione->Esegui(QStringLiteral("UPDATE RubricaNote SET Note = ? WHERE rowid = ?"), {nuova, *riga});
        } else {
            // For a customer no longer in Rubrica the SELECT yields no row, so nothing is inserted
            // and the loop goes on.
            connessione->Esegui(QStringLiteral("INSERT INTO RubricaNote (IDRubrica, Note) SELECT ?, ? "
                                               "WHERE EXISTS (SELECT 1 FROM Rubrica WHERE ID = ?)"),
                                {id, cMessaggio, id});
        }
    }
    t.commit();
}

} // namespace NoteClienti
