/*
 * Two read-only queries fill one PraticaStampa. The first reads the case by its Id, with the
 * customer's name and the first branch's address; without a row the function stops there. The
 * second adds the activities one by one, in printing order. The result is a plain copy of the
 * data, so the report is drawn without touching the database.
 */
#include "cases/SelezionePratica.h"

#include "cases/ControlliPratiche.h"
#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

std::optional<PraticaStampa> SelezionePratica(const std::shared_ptr<tg::Connessione> &connessione, qint32 idPratica)
{
    // One row per case: the customer's first branch only.
    tg::Recordset rs(connessione,
                     QStringLiteral("SELECT Rubrica.RagioneSociale AS RagioneSociale, Pratiche.DataApertura AS "
                                    "DataApertura, Pratiche.Oggetto AS Oggetto, Pratiche.DataChiusura AS DataChiusura, "
                                    "(SELECT Indirizzo FROM RubricaSedi WHERE IDRubrica = Rubrica.ID ORDER BY TipoSede "
                                    "LIMIT 1) AS Indirizzo, "
                                    "(SELECT CAP FROM RubricaSedi WHERE IDRubrica = Rubrica.ID ORDER BY TipoSede "
                                    "LIMIT 1) AS CAP, "
                                    "(SELECT Comune FROM RubricaSedi WHERE IDRubrica = Rubrica.ID ORDER BY TipoSede "
                                    "LIMIT 1) AS Comune, "
                                    "(SELECT Telefono FROM RubricaSedi WHERE IDRubrica = Rubrica.ID ORDER BY TipoSede "
                                    "LIMIT 1) AS Telefono "
                                    "FROM Pratiche LEFT JOIN Rubrica ON Pratiche.codRubrica = Rubrica.Codice "
                                    "WHERE Pratiche.ID = ?"),
                     {idPratica}, tg::adOpenStatic, tg::adLockReadOnly);
    // The LEFT JOIN keeps a case whose customer code matches nothing in Rubrica, so an empty
    // result means that the Id itself does not exist.
    if (rs.Eof())
        return std::nullopt;
    PraticaStampa p;
    // Reads a text field of the row rs stands on; rs is never moved, so all these calls see the
    // same case.
    const auto testo = [&rs](const char *campo) { return rs[QString::fromLatin1(campo)].Testo(); };
    p.ragioneSociale = testo("RagioneSociale");
    p.dataApertura = rs[QStringLiteral("DataApertura")].DataOra();
    p.oggetto = testo("Oggetto");
    p.dataChiusura = rs[QStringLiteral("DataChiusura")].Data();
    p.indirizzo = testo("Indirizzo");
    p.cap = testo("CAP");
    p.comune = testo("Comune");
    p.telefono = testo("Telefono");

    // The ID settles the order of activities that share a date, so two prints of the same case
    // list them alike.
    tg::Recordset ri(connessione,
                     QStringLiteral("SELECT DataIntervento, InizioOre, FineOre, Descrizione, Tecnico FROM Interventi "
                                    "WHERE IDPratica = ? ORDER BY DataIntervento, ID"),
                     {idPratica}, tg::adOpenStatic, tg::adLockReadOnly);
    // The values follow the order in which Attivita declares its fields. The last four are all
    // QString, so swapping two of them would still compile and print wrong.
    for (; !ri.Eof(); ri.MoveNext())
        p.attivita.push_back({ri[QStringLiteral("DataIntervento")].Data(),
                              ControlliPratiche::OraDaArchivio(ri[QStringLiteral("InizioOre")].Value()),
                              ControlliPratiche::OraDaArchivio(ri[QStringLiteral("FineOre")].Value()),
                              ri[QStringLiteral("Descrizione")].Testo(), ri[QStringLiteral("Tecnico")].Testo()});
    return p;
}
