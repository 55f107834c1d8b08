/*
 * Prepares a company whose VAT codes, services and accounts a test can write and then read back.
 * The constructor creates the small code-tables database in the temporary folders and opens it,
 * which has to happen before tabelle can hand out the shared connection by name. Rows are read
 * back as flat strings in ID order, so a test can compare a whole table with one list.
 */
#include "AziendaSigleIva.h"

#include "database/AziendaDiProva.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

#include <QtTest>

namespace tg = tqGestioneTabelle;

AziendaSigleIva::AziendaSigleIva()
{
    AziendaDiProva::CreaTabelle(
        cartelle, {{QStringLiteral("N2.1"), QStringLiteral("N2.1"), QStringLiteral("Non soggette art. 7"), false},
                   {QStringLiteral("N-2-101"), QStringLiteral("N2.1"), QStringLiteral("Non soggette art. 7 ter"), true},
                   {QStringLiteral("N3.5"), QStringLiteral("N3.5"),
                    QStringLiteral("Non imponibili dichiarazione d'intento"), false},
                   {QStringLiteral("N-X"), QStringLiteral("NX"), QStringLiteral("Senza cifra di natura"), false}});
    // A constructor has no result to report failure with, so the whole run is stopped here.
    if (!AziendaDiProva::ApriTabelle(cartelle))
        qFatal("tabelle non aperte");
}

std::shared_ptr<tg::Connessione> AziendaSigleIva::tabelle() const
{
    return tg::ConnessioneCondivisa(QStringLiteral("dbTabelle"));
}

void AziendaSigleIva::copiaPagine() const
{
    Azienda::copiaPagine({QStringLiteral("mnuSigleIva.HTM"), QStringLiteral("mnuCambiaSiglaIva.HTM")});
}

qint32 AziendaSigleIva::sigla(const QString &codice, const QString &descrizione, qint64 aliquota, bool nuovo,
                              int natura, const QString &riferimento, bool esenzioneBollo)
{
    auto c = connessione();
    // WHERE 0 matches no row: the recordset opens empty but with the table's columns, ready for
    // AddNew.
    tg::Recordset rs(c, QStringLiteral("SELECT * FROM SigleIva WHERE 0"), {}, tg::adOpenDynamic, tg::adLockOptimistic);
    rs.AddNew();
    rs[QStringLiteral("Codice")] = codice;
    rs[QStringLiteral("Descrizione")] = descrizione;
    rs[QStringLiteral("Aliquota")] = Currency::daUnita(aliquota);
    rs[QStringLiteral("Nuovo")] = nuovo;
    rs[QStringLiteral("Natura")] = natura;
    rs[QStringLiteral("AswTipoEsenzione")] = riferimento;
    rs[QStringLiteral("EsenzioneBollo")] = esenzioneBollo;
    rs.Update();
    // The ID is read after Update, once the row has been written.
    return qint32(rs[QStringLiteral("ID")].Intero());
}

qint32 AziendaSigleIva::prestazione(const QString &sigla, const QVariant &codSiglaIva, const QString &conto)
{
    // The code doubles as the description. The VAT code is a QVariant so that a test can store
    // null, QVariant(), as well as empty text, QString().
    return InserisciRiga(
        QStringLiteral("Programmi"),
        {{"SiglaProgramma", sigla}, {"Descrizione", sigla}, {"CodSiglaIva", codSiglaIva}, {"CodPianoDeiConti", conto}});
}

qint32 AziendaSigleIva::conto(const QString &sigla, const QString &descrizione)
{
    return InserisciRiga(QStringLiteral("PianoDeiConti"), {{"Sigla", sigla}, {"Descrizione", descrizione}});
}

QStringList AziendaSigleIva::sigle() const
{
    tg::Recordset rs(connessione(), QStringLiteral("SELECT Codice, Descrizione FROM SigleIva ORDER BY ID"));
    QStringList righe;
    // Padding is kept, so a right-aligned code reads back as "    4|Iva 4%".
    for (; !rs.Eof(); rs.MoveNext())
        righe << rs[QStringLiteral("Codice")].Testo() + QLatin1Char('|') + rs[QStringLiteral("Descrizione")].Testo();
    return righe;
}

QStringList AziendaSigleIva::prestazioni() const
{
    tg::Recordset rs(connessione(), QStringLiteral("SELECT SiglaProgramma, CodSiglaIva FROM Programmi ORDER BY ID"));
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe << rs[QStringLiteral("SiglaProgramma")].Testo() + QLatin1Char('|') +
                     rs[QStringLiteral("CodSiglaIva")].Testo();
    return righe;
}
