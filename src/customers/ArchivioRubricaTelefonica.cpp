/*
 * Answers the phone directory's two questions with read-only queries: who is this customer, and
 * which phones does the whole register hold. Each method opens its own static Recordset and copies
 * the rows into plain structs, so callers keep values and no cursor.
 */
#include "customers/ArchivioRubricaTelefonica.h"

#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

ArchivioRubricaTelefonica::ArchivioRubricaTelefonica(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

// The LEFT JOIN keeps a customer without contact persons, whose Cognome is then NULL. With persons
// 4 and 9 the surname comes from 4, the lower ID.
std::optional<VoceRubricaTelefonica> ArchivioRubricaTelefonica::Leggi(qint32 id)
{
    // The first person as they were entered.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT Rubrica.ID AS ID, Rubrica.Codice AS Codice, "
                                    "Rubrica.RagioneSociale AS RagioneSociale, RubricaPersone.Cognome AS Cognome "
                                    "FROM Rubrica LEFT JOIN RubricaPersone ON RubricaPersone.IDRubrica = Rubrica.ID "
                                    "WHERE Rubrica.ID = ? ORDER BY RubricaPersone.ID LIMIT 1"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return VoceRubricaTelefonica{qint32(rs[QStringLiteral("ID")].Intero()), rs[QStringLiteral("Codice")].Value(),
                                 rs[QStringLiteral("RagioneSociale")].Testo(), rs[QStringLiteral("Cognome")].Testo()};
}

QList<ContattoTelefonico> ArchivioRubricaTelefonica::Contatti()
{
    // UNION drops rows equal in all four columns. The customer's Id is one of them, so two
    // customers with the same name and phone both stay. A NULL phone fails the <> '' test just as
    // an empty one does. The BINARY keys only settle ties left by the first two.
    tg::Recordset rs(
        m_connessione,
        QStringLiteral("SELECT RagioneSociale, Telefono FROM ("
                       "SELECT RubricaPersone.IDRubrica AS Id, RubricaPersone.Telefono AS Telefono, "
                       "Rubrica.RagioneSociale AS RagioneSociale, RubricaPersone.Cognome AS Cognome "
                       "FROM Rubrica INNER JOIN RubricaPersone ON Rubrica.ID = RubricaPersone.IDRubrica "
                       "WHERE RubricaPersone.Telefono <> '' "
                       "UNION "
                       "SELECT RubricaSedi.IDRubrica, RubricaSedi.Telefono, Rubrica.RagioneSociale, '' "
                       "FROM Rubrica INNER JOIN RubricaSedi ON Rubrica.ID = RubricaSedi.IDRubrica "
                       "WHERE RubricaSedi.Telefono <> '') "
                       "ORDER BY RagioneSociale, Telefono, RagioneSociale COLLATE BINARY, Telefono COLLATE BINARY"),
        {}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<ContattoTelefonico> contatti;
    for (; !rs.Eof(); rs.MoveNext())
        contatti.append({rs[QStringLiteral("RagioneSociale")].Testo(), rs[QStringLiteral("Telefono")].Testo()});
    return contatti;
}
