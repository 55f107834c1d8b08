/*
 * Builds one query from a fixed selection, a condition for the chosen customers and a fixed order,
 * runs it and copies each record into a RigaImportoDaFatturare. The condition tests the Blocco
 * join, whose columns are null for a customer without a RubricaVarie row. The order matters to the
 * print code too, which closes a customer's total whenever the customer code changes.
 */
#include "subscriptions/SelezioneImportiDaFatturare.h"

#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

namespace {

// A customer is suspended when it has a row in RubricaVarie. Its first row
// (by ID) gives the date; taking one row keeps a customer with several rows
// from listing its charges more than once.
const QString SqlImporti = QStringLiteral(
    "SELECT ImportiDaFatturare.ID AS ID, ImportiDaFatturare.IDAbbonamento AS IDAbbonamento, "
    "ImportiDaFatturare.codRubrica AS CodRubrica, ImportiDaFatturare.Importo AS Importo, "
    "ImportiDaFatturare.RigaInFattura AS RigaInFattura, ImportiDaFatturare.TipoServizio AS TipoServizio, "
    "Rubrica.RagioneSociale AS RagioneSociale, "
    "Blocco.IDRubrica IS NOT NULL AS Sospeso, Blocco.DataBlocco AS DataBlocco "
    "FROM ImportiDaFatturare "
    "JOIN Rubrica ON Rubrica.Codice = ImportiDaFatturare.codRubrica "
    "LEFT JOIN RubricaVarie AS Blocco ON Blocco.ID = "
    "(SELECT min(Varie.ID) FROM RubricaVarie AS Varie WHERE Varie.IDRubrica = Rubrica.ID) "
    "WHERE ImportiDaFatturare.IDFatturaEmessa = ? ");

// Codice after the name keeps each customer's rows together when two share a name: with codes 12
// and 40 under one name, going straight to OrdineRighe could give 12, 40, 12, and Corpo would then
// print two partial totals for 12. The final ID settles the remaining ties.
const QString OrdineImporti = QStringLiteral(
    "ORDER BY Rubrica.RagioneSociale COLLATE ALFABETICO, Rubrica.Codice, ImportiDaFatturare.OrdineRighe, "
    "ImportiDaFatturare.InizioPeriodo, ImportiDaFatturare.FinePeriodo, ImportiDaFatturare.ID");

// Each fragment starts with AND and ends with a space because it is placed between the WHERE
// clause and ORDER BY; ListaCompleta adds nothing.
QString CondizioneScelta(SceltaImportiDaFatturare scelta)
{
    switch (scelta) {
    case SceltaImportiDaFatturare::ClientiNonSospesi:
        return QStringLiteral("AND Blocco.IDRubrica IS NULL ");
    case SceltaImportiDaFatturare::ClientiSospesi:
        return QStringLiteral("AND Blocco.IDRubrica IS NOT NULL ");
    case SceltaImportiDaFatturare::ListaCompleta:
        break;
    }
    return QString();
}

} // namespace

QList<RigaImportoDaFatturare> LeggiImportiDaFatturare(const std::shared_ptr<tg::Connessione> &connessione,
                                                      SceltaImportiDaFatturare scelta)
{
    tg::Recordset rs(connessione, SqlImporti + CondizioneScelta(scelta) + OrdineImporti, {QVariant(0)},
                     tg::adOpenStatic, tg::adLockReadOnly);
    QList<RigaImportoDaFatturare> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaImportoDaFatturare r;
        r.id = qint32(rs[QStringLiteral("ID")].Intero());
        r.idAbbonamento = qint32(rs[QStringLiteral("IDAbbonamento")].Intero());
        r.codRubrica = rs[QStringLiteral("CodRubrica")].Intero();
        r.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
        r.importo = rs[QStringLiteral("Importo")].Importo();
        r.rigaInFattura = rs[QStringLiteral("RigaInFattura")].Testo();
        r.tipoServizio = int(rs[QStringLiteral("TipoServizio")].Intero());
        r.sospeso = rs[QStringLiteral("Sospeso")].Intero() != 0;
        r.dataBlocco = rs[QStringLiteral("DataBlocco")].Data();
        righe.append(r);
    }
    return righe;
}
