/*
 * Fills the temporary company of the export tests, one row a call: each writing method maps its
 * arguments onto the columns of one table and hands them to InserisciRiga, passing on its result
 * where an ID is wanted. Amounts arrive as text and go through Euro first. Rows are tied together
 * by what the caller passes: a document takes the customer's code, while a VAT line and a
 * collection take the ID that documento returned. These methods do not check such ties, so a test
 * can also write a document whose customer does not exist.
 */
#include "support/AziendaEsportazione.h"

#include "common/Currency.h"
#include "exchange/ArchivioEsportazioneDati.h"

namespace {

// Turns a text with a decimal point, such as "1234.50", into a Currency and then into the variant
// to store. The text must be a valid amount, since the parsed value is used directly.
QVariant Euro(const char *testo)
{
    return Currency::daTestoPunto(QString::fromLatin1(testo))->comeVariant();
}

} // namespace

AziendaEsportazione::AziendaEsportazione() = default;
AziendaEsportazione::~AziendaEsportazione() = default;

RecordContabili::Impostazioni AziendaEsportazione::Impostazioni()
{
    // The three causals differ from one another, and so do the three accounts, so a record built
    // with the setting of the wrong kind shows up in a comparison.
    RecordContabili::Impostazioni i;
    i.codiceAzienda = QStringLiteral("DIT01");
    i.attivita = QStringLiteral("2");
    i.causaleFatture = QStringLiteral("FV");
    i.causaleNoteCredito = QStringLiteral("NC");
    i.causaleIncassi = QStringLiteral("INC");
    i.contoFatture = QStringLiteral("580100");
    i.contoNoteCredito = QStringLiteral("580200");
    i.contoIncassi = QStringLiteral("180000");
    return i;
}

void AziendaEsportazione::configura(const RecordContabili::Impostazioni &imp, const QString &cartella) const
{
    ArchivioEsportazioneDati(connessione()).SalvaConfigurazione({imp, cartella});
}

qint32 AziendaEsportazione::cliente(qint64 codice, const QString &ragioneSociale, const QString &partitaIva,
                                    const QString &codiceFiscale, bool esportato) const
{
    // The search key is the name in capitals and nothing more: "Cliente 99" gives "CLIENTE 99",
    // with its space kept.
    return InserisciRiga(QStringLiteral("Rubrica"), {{QStringLiteral("Codice"), codice},
                                                     {QStringLiteral("RagioneSociale"), ragioneSociale},
                                                     {QStringLiteral("ChiaveRicerca"), ragioneSociale.toUpper()},
                                                     {QStringLiteral("PartitaIva"), partitaIva},
                                                     {QStringLiteral("CodiceFiscale"), codiceFiscale},
                                                     {QStringLiteral("Esportato"), esportato}});
}

qint32 AziendaEsportazione::documento(qint64 codRubrica, qint64 numero, const QDate &data, const char *importo,
                                      int segno, int sezionale, bool esportato) const
{
    // The sign stands in its own column and the amount is written as given: a credit note of
    // "10.00" is stored as 10.00 with SegnoMovimento -1. codRubrica is the customer's Codice, not
    // the ID that cliente returns.
    return InserisciRiga(QStringLiteral("FattureEmesse"), {{QStringLiteral("codRubrica"), codRubrica},
                                                           {QStringLiteral("NumeroDocumento"), numero},
                                                           {QStringLiteral("DataDocumento"), data},
                                                           {QStringLiteral("Importo"), Euro(importo)},
                                                           {QStringLiteral("SegnoMovimento"), segno},
                                                           {QStringLiteral("Sezionale"), sezionale},
                                                           {QStringLiteral("Esportato"), esportato}});
}

void AziendaEsportazione::rigaIva(qint32 idFattura, const QString &sigla, const QString &pianoDeiConti,
                                  const char *imponibile, const char *iva) const
{
    // Taxable amount and tax are stored as given: neither is computed from the other or compared
    // with the document's Importo, so a test that needs them to agree must choose matching
    // figures.
    InserisciRiga(QStringLiteral("FattureEmesseDettaglioIva"), {{QStringLiteral("IDFatturaEmessa"), idFattura},
                                                                {QStringLiteral("CodSiglaIva"), sigla},
                                                                {QStringLiteral("CodPianoDeiConti"), pianoDeiConti},
                                                                {QStringLiteral("Imponibile"), Euro(imponibile)},
                                                                {QStringLiteral("Iva"), Euro(iva)}});
}

void AziendaEsportazione::siglaIva(const QString &codice, const QString &siglaContabilita,
                                   const QString &descrizione) const
{
    // The accounting code comes before the description in the arguments but after it in the
    // columns. Both are strings, so the compiler would not notice a swap.
    InserisciRiga(QStringLiteral("SigleIva"), {{QStringLiteral("Codice"), codice},
                                               {QStringLiteral("Descrizione"), descrizione},
                                               {QStringLiteral("SiglaContabilita"), siglaContabilita}});
}

void AziendaEsportazione::conto(const QString &sigla, const QString &contoContabilita) const
{
    InserisciRiga(QStringLiteral("PianoDeiConti"),
                  {{QStringLiteral("Sigla"), sigla}, {QStringLiteral("ContoContabilita"), contoContabilita}});
}

qint32 AziendaEsportazione::incasso(qint32 idFattura, const QDate &data, const char *importo, const QString &conto,
                                    bool esportato) const
{
    return InserisciRiga(QStringLiteral("Incassi"), {{QStringLiteral("IDFatturaEmessa"), idFattura},
                                                     {QStringLiteral("DataIncasso"), data},
                                                     {QStringLiteral("Importo"), Euro(importo)},
                                                     {QStringLiteral("ContoIncasso"), conto},
                                                     {QStringLiteral("Esportato"), esportato}});
}

bool AziendaEsportazione::esportato(const QString &tabella, qint32 id) const
{
    // The table's name is joined into the text because a placeholder can stand for a value but not
    // for a table; the ID is bound.
    return valore(QStringLiteral("SELECT Esportato FROM ") + tabella + QStringLiteral(" WHERE ID = ?"), {id}).toBool();
}
