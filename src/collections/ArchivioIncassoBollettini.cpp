/*
 * Finds an invoice from what the user typed, a payment code or a number with its year, and records
 * its collection in full. Leggi splits the entry, cerca picks the matching query, and Completa
 * supplies the year when only a number was typed. Incassa doesn't rely on the earlier lookup: it
 * reads the invoice again inside its transaction before writing through ScritturaIncassi. Credit
 * notes stay out throughout, as the queries on FattureEmesse ask for SegnoMovimento 1.
 */
#include "collections/ArchivioIncassoBollettini.h"

#include "collections/ArchivioIncassi.h"
#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/IstruzioniPreparate.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "invoicing/ScritturaIncassi.h"

namespace tg = tqGestioneTabelle;

namespace {

const QString Origine = QStringLiteral("ArchivioIncassoBollettini");

// The columns every lookup reads, the newest invoice first. SegnoMovimento
// is tested as "+SegnoMovimento": without the plus the planner takes the
// index that begins with it and walks every invoice of the company, where
// the payment code's index (or the number and date's) finds the one row.
const QString SelezioneFattura =
    QStringLiteral("SELECT FattureEmesse.ID, FattureEmesse.codRubrica, Rubrica.RagioneSociale, "
                   "FattureEmesse.NumeroDocumento, FattureEmesse.DataDocumento, FattureEmesse.Importo, "
                   "EXISTS (SELECT 1 FROM Incassi WHERE Incassi.IDFatturaEmessa = FattureEmesse.ID) "
                   "FROM FattureEmesse JOIN Rubrica ON Rubrica.Codice = FattureEmesse.codRubrica "
                   "WHERE +FattureEmesse.SegnoMovimento = 1 AND ");
// When several invoices match, the latest date wins, then the highest ID. This and
// SelezioneFattura must stay above the two lookups, because constants in a source file are
// initialised from top to bottom.
const QString Ordine = QStringLiteral(" ORDER BY FattureEmesse.DataDocumento DESC, FattureEmesse.ID DESC LIMIT 1");
// The two lookups, whole, so that each is prepared once per connection.
const QString CercaPerCodice = SelezioneFattura + QStringLiteral("FattureEmesse.CodiceIncasso = ?") + Ordine;
// Takes three values in this order: the number, then the two bounds given by anno().
const QString CercaPerNumero = SelezioneFattura +
                               QStringLiteral("FattureEmesse.NumeroDocumento = ? AND FattureEmesse.DataDocumento >= ? "
                                              "AND FattureEmesse.DataDocumento < ?") +
                               Ordine;

// The dates of a year as bound bounds: from its first day to the next year's.
QVariantList anno(int a)
{
    // For 2024 these are 2024-01-01 and 2025-01-01. The queries exclude the second with "<", so a
    // 31 December date that carries a time still belongs to its year.
    return {QDate(a, 1, 1), QDate(a + 1, 1, 1)};
}

} // namespace

ArchivioIncassoBollettini::ArchivioIncassoBollettini(std::shared_ptr<tg::Connessione> connessione)
    : m_c(std::move(connessione))
{
}

VoceIncasso ArchivioIncassoBollettini::Leggi(const QString &voce)
{
    VoceIncasso v;
    // Length alone decides: an entry of exactly LunghezzaCodice characters is kept whole as a
    // payment code, and its content is not examined here.
    if (voce.size() == LunghezzaCodice) {
        v.codice = true;
        v.codiceIncasso = voce;
        return v;
    }
    // As the joined text of number and year: the last four digits are the year.
    const QString cifre = tqGestioneStringhe::NormalizzaTesto(voce, true);
    // Four digits or fewer leave nothing for the number once the year is taken. The upper limit
    // allows nine digits for the number, which therefore fits a qint32.
    if (cifre.size() <= 4 || cifre.size() > 4 + 9)
        return v;
    bool ok = false;
    v.anno = cifre.right(4).toInt(&ok);
    if (!ok)
        return v;
    // "1232024" splits into number 123 and year 2024.
    v.numero = cifre.left(cifre.size() - 4).toLongLong(&ok);
    if (!ok)
        v.numero = 0;
    return v;
}

// Adds the year to a bare number. With reference year 2024, "123" becomes "123-2024" if that
// invoice exists in 2024, otherwise "123-2023". The earlier year is assumed without a query, so
// Cerca may still find nothing.
QString ArchivioIncassoBollettini::Completa(const QString &voce, int annoRiferimento)
{
    const QString cifre = tqGestioneStringhe::NormalizzaTesto(voce, true);
    bool ok = false;
    // With more than nine digits ok stays false, so the query is skipped and the earlier year is
    // used.
    const qint64 numero = cifre.size() <= 9 ? cifre.toLongLong(&ok) : 0;
    bool esiste = false;
    if (ok && numero > 0) {
        QVariantList p{numero};
        // Appending a list to a list adds its elements one by one, so p ends with three values for
        // the three placeholders.
        p << anno(annoRiferimento);
        esiste = m_c->Valore(QStringLiteral("SELECT EXISTS (SELECT 1 FROM FattureEmesse WHERE SegnoMovimento = 1 "
                                            "AND NumeroDocumento = ? AND DataDocumento >= ? AND DataDocumento < ?)"),
                             p)
                     .toBool();
    }
    return voce + QLatin1Char('-') + QString::number(esiste ? annoRiferimento : annoRiferimento - 1);
}

// Follows the latest invoice rather than the calendar: if that is dated 2023-12-29 and today is
// 2024-01-05, the result is 2023. The current year serves only when no dated invoice is found.
int ArchivioIncassoBollettini::AnnoRiferimento(const QDate &oggi)
{
    const QVariant ultima = m_c->Valore(QStringLiteral("SELECT DataDocumento FROM FattureEmesse WHERE SegnoMovimento "
                                                       "= 1 AND DataDocumento IS NOT NULL ORDER BY DataDocumento DESC "
                                                       "LIMIT 1"));
    // The first ten characters are the yyyy-MM-dd part, so a time after them does no harm. With no
    // row the text is empty and the date invalid.
    const QDate data = QDate::fromString(ultima.toString().left(10), Qt::ISODate);
    return data.isValid() ? data.year() : oggi.year();
}

std::optional<FatturaDaIncassare> ArchivioIncassoBollettini::Cerca(const QString &voce)
{
    return cerca(Leggi(voce));
}

std::optional<FatturaDaIncassare> ArchivioIncassoBollettini::cerca(const VoceIncasso &v)
{
    QVariantList p;
    if (v.codice) {
        p << v.codiceIncasso;
    } else {
        // An entry that Leggi could not split ends here, before any query.
        if (v.numero <= 0)
            return std::nullopt;
        p << v.numero << anno(v.anno);
    }
    tg::Cursore q(*m_c, v.codice ? CercaPerCodice : CercaPerNumero, p);
    if (!q.Avanti())
        return std::nullopt;
    FatturaDaIncassare f;
    f.id = qint32(q.Intero(0));
    f.codRubrica = q.Intero(1); // null reads 0
    f.ragioneSociale = q.Testo(2);
    f.numeroDocumento = qint32(q.Intero(3));
    f.dataDocumento = q.Nullo(4) ? QDate() : q.Data(4);
    f.importo = q.Importo(5);
    // Set by the existence of a single collection, so a partly collected invoice counts too.
    f.incassata = q.Intero(6) != 0;
    return f;
}

// Collects the whole invoice: the amount is the one stored, not one passed in. The caller supplies
// the text for an invoice already collected, as only it knows what was typed.
qint32 ArchivioIncassoBollettini::Incassa(qint32 idFattura, const QDate &dataIncasso, const QString &conto, quint8 tipo,
                                          const QString &note, const QDateTime &adesso,
                                          const QString &messaggioIncassata)
{
    tg::Transazione t(m_c);
    // The invoice shown, looked at again inside the write: still an invoice
    // without collections. One read gives its amount and whether it has any.
    bool esiste = false;
    bool incassata = false;
    Currency importo;
    {
        // The cursor lives only in this block, so it is gone before Registra writes.
        tg::Cursore q(*m_c,
                      QStringLiteral("SELECT Importo, EXISTS (SELECT 1 FROM Incassi WHERE Incassi.IDFatturaEmessa = "
                                     "FattureEmesse.ID) FROM FattureEmesse WHERE ID = ? AND SegnoMovimento = 1"),
                      {idFattura});
        if (q.Avanti()) {
            esiste = true;
            importo = q.Importo(0); // null reads 0
            incassata = q.Intero(1) != 0;
        }
    }
    // An invoice deleted in the meantime and an ID whose sign is not 1 both leave esiste false and
    // get the same message. The throw comes before anything is written.
    if (!esiste || incassata)
        throw Errore(ArchivioIncassi::Rifiutata,
                     esiste ? messaggioIncassata : ArchivioIncassi::MessaggioDocumentoInesistente, Origine);
    Incasso i;
    i.idFatturaEmessa = idFattura;
    i.dataIncasso = dataIncasso;
    i.importo = importo;
    i.contoIncasso = conto;
    i.tipoIncasso = tipo;
    i.note = note;
    i.dataSistema = adesso;
    // Closed outright, with no need to work out the balance: there were no collections and this
    // one equals the invoice's amount.
    const qint32 id = ScritturaIncassi(*m_c).Registra(i, ChiusuraPartita::Chiusa).id;
    t.commit();
    return id;
}

QString ArchivioIncassoBollettini::MessaggioInesistente(const QString &etichetta, const QString &voce)
{
    // A payment code is left out of the message, while a number is repeated: label "Fattura" and
    // entry "12-2024" give "Fattura 12-2024 inesistente!".
    return etichetta + (voce.size() == LunghezzaCodice ? QString() : QLatin1Char(' ') + voce) +
           QStringLiteral(" inesistente!");
}

QString ArchivioIncassoBollettini::MessaggioIncassata(const QString &voce)
{
    return QStringLiteral("Fattura") + (voce.size() == LunghezzaCodice ? QString() : QLatin1Char(' ') + voce) +
           QStringLiteral(" già incassata (o parzialmente incassata)!");
}

QString ArchivioIncassoBollettini::NotaPredefinita(const FatturaDaIncassare &f, bool codice, int tipo)
{
    // An invoice found by payment code takes the phrase of TipoBollettino and ignores tipo.
    // Otherwise tipo decides: 4 ends the note with " con bonifico", and a code without a phrase
    // ends it at the date.
    return QStringLiteral("Incasso fatt. n. ") + QString::number(f.numeroDocumento) + QStringLiteral(" del ") +
           DateItaliane::FormatoData(f.dataDocumento) + ArchivioIncassi::FraseNota(codice ? TipoBollettino : tipo);
}
