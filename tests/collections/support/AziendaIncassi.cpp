/*
 * Writes single rows into the tables that the collection tests need and reads back a document's
 * state as plain values. Each writer returns the result of InserisciRiga, which callers use as the
 * row's ID to link further rows. Two keys are in play: documents and charges refer to the customer
 * by code, invoicing blocks by the ID that cliente returns, and collections by the ID of their
 * document. Amounts arrive as Italian text and pass through euro before they are stored.
 */
#include "support/AziendaIncassi.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

// Text that daTesto cannot read becomes a default Currency without any error, so a mistyped amount
// in a test shows up only in the results.
Currency AziendaIncassi::euro(const QString &testo)
{
    return Currency::daTesto(testo).value_or(Currency());
}

// The search key is the name in capitals, for example "Rossi Srl" gives "ROSSI SRL". Keep the
// returned ID for blocco and the code for documento.
qint32 AziendaIncassi::cliente(qint64 codice, const QString &ragioneSociale) const
{
    return InserisciRiga(QStringLiteral("Rubrica"), {{QStringLiteral("Codice"), codice},
                                                     {QStringLiteral("RagioneSociale"), ragioneSociale},
                                                     {QStringLiteral("ChiaveRicerca"), ragioneSociale.toUpper()}});
}

// The closed flag is stored as passed and is not worked out from the collections; a test that
// wants a settled document must set both.
qint32 AziendaIncassi::documento(qint64 codice, qint32 numero, const QDate &data, const QString &importo, int segno,
                                 bool chiusa, int sezionale) const
{
    return InserisciRiga(QStringLiteral("FattureEmesse"), {{QStringLiteral("codRubrica"), codice},
                                                           {QStringLiteral("NumeroDocumento"), numero},
                                                           {QStringLiteral("DataDocumento"), data},
                                                           {QStringLiteral("Importo"), euro(importo).comeVariant()},
                                                           {QStringLiteral("SegnoMovimento"), segno},
                                                           {QStringLiteral("PartitaChiusa"), chiusa},
                                                           {QStringLiteral("Sezionale"), sezionale}});
}

// Adds the collection only: the document's PartitaChiusa stays as it was. The amount keeps the
// sign it is given, so one on a credit note can be written as "-61,00".
qint32 AziendaIncassi::incasso(qint32 idDocumento, const QDate &data, const QString &importo, int tipo,
                               const QString &note, const QString &conto) const
{
    return InserisciRiga(QStringLiteral("Incassi"), {{QStringLiteral("IDFatturaEmessa"), idDocumento},
                                                     {QStringLiteral("DataIncasso"), data},
                                                     {QStringLiteral("Importo"), euro(importo).comeVariant()},
                                                     {QStringLiteral("TipoIncasso"), tipo},
                                                     {QStringLiteral("Note"), note},
                                                     {QStringLiteral("ContoIncasso"), conto}});
}

qint32 AziendaIncassi::blocco(qint32 idRubrica, const QString &note) const
{
    return InserisciRiga(QStringLiteral("RubricaVarie"), {{QStringLiteral("IDRubrica"), idRubrica},
                                                          {QStringLiteral("BloccaFatturazione"), true},
                                                          {QStringLiteral("Note"), note}});
}

// Text and amount are fixed, "Canone" for 10,00; callers choose just the customer's code and the
// invoice ID, stored as 0 when omitted.
qint32 AziendaIncassi::addebito(qint64 codice, qint32 idFattura) const
{
    return InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                         {{QStringLiteral("codRubrica"), codice},
                          {QStringLiteral("IDFatturaEmessa"), idFattura},
                          {QStringLiteral("RigaInFattura"), QStringLiteral("Canone")},
                          {QStringLiteral("Importo"), euro(QStringLiteral("10,00")).comeVariant()}});
}

// The ID settles the order of collections with the same date, so that the list can be compared as
// a whole.
QStringList AziendaIncassi::incassi(qint32 idDocumento) const
{
    tg::Recordset rs(connessione(),
                     QStringLiteral("SELECT * FROM Incassi WHERE IDFatturaEmessa = ? ORDER BY DataIncasso, ID"),
                     {idDocumento}, tg::adOpenStatic, tg::adLockReadOnly);
    QStringList righe;
    // A null date is passed on as an invalid QDate instead of being read from the field. Empty
    // texts keep their place: type 1 on 22 January 2024 without note or account reads
    // "22/01/2024|1|||" followed by the amount.
    for (; !rs.Eof(); rs.MoveNext())
        righe << QStringList{DateItaliane::FormatoData(rs[QStringLiteral("DataIncasso")].IsNull()
                                                           ? QDate()
                                                           : rs[QStringLiteral("DataIncasso")].Data()),
                             QString::number(rs[QStringLiteral("TipoIncasso")].Intero()),
                             rs[QStringLiteral("Note")].Testo(), rs[QStringLiteral("ContoIncasso")].Testo(),
                             rs[QStringLiteral("Importo")].Importo().formatta()}
                     .join(QLatin1Char('|'));
    return righe;
}

// Reads the flag from the table at each call, so it shows what a window has saved in the meantime.
bool AziendaIncassi::chiusa(qint32 idDocumento) const
{
    return valore(QStringLiteral("SELECT PartitaChiusa FROM FattureEmesse WHERE ID = ?"), {idDocumento}).toBool();
}
