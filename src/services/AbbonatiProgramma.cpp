/*
 * Reads the subscribers of a service for two lists that differ in their third column, their joins
 * and their sort keys. Each view has one Definizione with its SQL pieces, and Colonne,
 * ColonnaOrdinabile and Leggi all take it from definizione(), so headings, sortable columns and
 * cells agree. HaAbbonamenti stands apart: it starts from the service's Id, not its code, and only
 * asks whether a subscription exists.
 */
#include "services/AbbonatiProgramma.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

namespace AbbonatiProgramma {

namespace {

// The names in colonne must match the aliases in select, since Leggi fetches the cells by them.
// ordini is indexed by column number, so it has to follow the order of colonne.
struct Definizione
{
    QString select;
    QString from;
    QString where;
    QStringList colonne;
    QStringList ordini; // ORDER BY of columns 0 to 2
};

// The definitions are static locals, built once on first use, so the returned reference stays
// valid after the call.
const Definizione &definizione(Vista vista)
{
    static const Definizione prestazione{
        QStringLiteral("SELECT Rubrica.Codice AS Codice, Rubrica.RagioneSociale AS RagioneSociale, "
                       "Rubrica.PartitaIva AS PartitaIva "),
        QStringLiteral("FROM (Abbonamenti LEFT JOIN Rubrica ON Abbonamenti.codRubrica = Rubrica.Codice) "
                       "LEFT JOIN Programmi ON Abbonamenti.codSiglaProgramma = Programmi.SiglaProgramma "),
        QStringLiteral("WHERE Programmi.SiglaProgramma = ? "),
        {QStringLiteral("Codice"), QStringLiteral("RagioneSociale"), QStringLiteral("PartitaIva")},
        {QStringLiteral("Rubrica.Codice"), QStringLiteral("Rubrica.ChiaveRicerca"),
         QStringLiteral("Rubrica.PartitaIva")}};
    // Filters on the subscription's own code and so needs no Programmi row; the other view filters
    // on Programmi and does need one.
    static const Definizione programma{
        QStringLiteral("SELECT Rubrica.Codice AS Codice, Rubrica.RagioneSociale AS RagioneSociale, "
                       "Abbonamenti.DataFineAssistenza AS FineAssistenza "),
        QStringLiteral("FROM Abbonamenti LEFT JOIN Rubrica ON Rubrica.Codice = Abbonamenti.codRubrica "),
        QStringLiteral("WHERE Abbonamenti.codSiglaProgramma = ? "),
        {QStringLiteral("Codice"), QStringLiteral("RagioneSociale"), QStringLiteral("FineAssistenza")},
        {QStringLiteral("Abbonamenti.codRubrica"), QStringLiteral("Rubrica.ChiaveRicerca"),
         QStringLiteral("Abbonamenti.DataFineAssistenza")}};
    return vista == Vista::Prestazione ? prestazione : programma;
}

} // namespace

QStringList Colonne(Vista vista)
{
    return definizione(vista).colonne;
}

bool ColonnaOrdinabile(Vista vista, int colonna)
{
    return colonna >= 0 && colonna < definizione(vista).ordini.size();
}

QList<QVariantList> Leggi(const std::shared_ptr<tg::Connessione> &connessione, Vista vista, const QString &sigla,
                          int colonnaOrdine)
{
    const Definizione &d = definizione(vista);
    // Has to run before ordini.at(), which needs a valid index: column 7 or -1 becomes 1, giving
    // ORDER BY Rubrica.ChiaveRicerca, Abbonamenti.ID.
    if (!ColonnaOrdinabile(vista, colonnaOrdine))
        colonnaOrdine = OrdinePredefinito;
    // The subscription's Id keeps rows of equal keys in a steady order.
    const QString sql = d.select + d.from + d.where + QStringLiteral("ORDER BY ") + d.ordini.at(colonnaOrdine) +
                        QStringLiteral(", Abbonamenti.ID");
    tg::Recordset rs(connessione, sql, {sigla}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<QVariantList> righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantList riga;
        for (int c = 0; c < d.colonne.size(); ++c)
            riga << rs.Valore(d.colonne.at(c));
        righe << riga;
    }
    return righe;
}

bool HaAbbonamenti(const std::shared_ptr<tg::Connessione> &connessione, qint32 idProgramma)
{
    // A null value means that no row matched. The filter on Programmi.ID leaves out subscriptions
    // whose code belongs to no service.
    return !connessione
                ->Valore(QStringLiteral("SELECT Abbonamenti.ID FROM Abbonamenti LEFT JOIN Programmi "
                                        "ON Programmi.SiglaProgramma = Abbonamenti.codSiglaProgramma "
                                        "WHERE Programmi.ID = ? LIMIT 1"),
                         {idProgramma})
                .isNull();
}

} // namespace AbbonatiProgramma
