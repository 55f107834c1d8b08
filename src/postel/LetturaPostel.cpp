/*
 * Reads the invoices of a year within a number range and gathers the values from which the batch
 * file and the slip data file are made. Fatture and FattureBollettini share the invoice condition,
 * the choice of postal branch and the test for missing address fields. An invoice that passes goes
 * into the selection's list; one that fails is left out and its customer is recorded once among
 * the incomplete ones. The two static text functions turn those customers into messages for the
 * user. Every query runs on the connection given to the constructor.
 */
#include "postel/LetturaPostel.h"

#include "common/Connessione.h"
#include "common/IstruzioniPreparate.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace {

// The ordinary invoices of a year: stored dates are ISO texts, with or without the time.
const QString CondizioneFatture = QStringLiteral(
    "F.DataDocumento >= ? AND F.DataDocumento < ? AND F.SegnoMovimento = 1 AND coalesce(F.Sezionale, 0) < 6");

// The first two placeholders of CondizioneFatture, so these values must lead any list bound to it.
// The upper bound is excluded: for 2024 they are "2024-01-01" and "2025-01-01", and a text such as
// "2024-12-31T18:00:00" still sorts below the second, so the last day is kept whatever its time.
QVariantList ValoriAnno(int anno)
{
    return {QDate(anno, 1, 1).toString(Qt::ISODate), QDate(anno + 1, 1, 1).toString(Qt::ISODate)};
}

// Keeps Null apart from a stored empty text, a difference that FatturaPostel and StudioPostel
// carry on to the file.
std::optional<QString> testo(const tg::Cursore &c, int i)
{
    if (c.Nullo(i))
        return std::nullopt;
    return c.Testo(i);
}

// What the postal branch read lacks (nothing: it is usable).
QStringList campiMancanti(bool sede, const QString &indirizzo, const QString &cap, const QString &comune)
{
    // With no branch the address fields are missing as well, but this single entry stands for them
    // all. MancanzaCliente recognises the same text, so the two must change together.
    if (!sede)
        return {QStringLiteral("Recapito postale")};
    QStringList campi;
    if (indirizzo.trimmed().isEmpty())
        campi << QStringLiteral("Indirizzo");
    if (cap.trimmed().isEmpty())
        campi << QStringLiteral("Cap");
    if (comune.trimmed().isEmpty())
        campi << QStringLiteral("Comune");
    return campi;
}

} // namespace

LetturaPostel::LetturaPostel(std::shared_ptr<tg::Connessione> connessione) : m_connessione(std::move(connessione)) {}

std::optional<std::pair<qint64, qint64>> LetturaPostel::NumeriDellAnno(int anno) const
{
    tg::Cursore c(
        *m_connessione,
        QStringLiteral("SELECT min(F.NumeroDocumento), max(F.NumeroDocumento) FROM FattureEmesse AS F WHERE ") +
            CondizioneFatture,
        ValoriAnno(anno));
    // min and max over no invoices still give one row, holding Nulls, so a row alone does not
    // prove that the year has invoices.
    if (!c.Avanti() || c.Nullo(0))
        return std::nullopt;
    return std::make_pair(c.Intero(0), c.Intero(1));
}

LetturaPostel::Selezione LetturaPostel::Fatture(int anno, qint64 dal, qint64 al) const
{
    QVariantList valori = ValoriAnno(anno);
    // Bound after the year's two dates, in the order of the placeholders in filtro; both ends of
    // the range are included. The two queries below share filtro and therefore this list.
    valori << dal << al;
    const QString filtro = CondizioneFatture + QStringLiteral(" AND F.NumeroDocumento >= ? AND F.NumeroDocumento <= ?");

    // The lines first, by invoice, in the order they were written (by ID):
    // read as they come and put in order here, which spares the database
    // sorting every line of the range.
    QHash<qint32, QList<std::pair<qint64, FilePostel::RigaAddebito>>> letture;
    {
        tg::Cursore c(*m_connessione,
                      QStringLiteral("SELECT I.IDFatturaEmessa, I.RigaInFattura, I.TipoAddebito, I.Importo, "
                                     "I.RichiestaQuantita, I.Quantita, I.ImportoUnitario, I.ID FROM "
                                     "ImportiDaFatturare AS I INNER JOIN FattureEmesse AS F ON "
                                     "I.IDFatturaEmessa = F.ID WHERE ") +
                          filtro,
                      valori);
        while (c.Avanti()) {
            FilePostel::RigaAddebito r;
            r.testo = c.Testo(1);
            r.tipoAddebito = int(c.Intero(2));
            r.importo = c.Importo(3);
            r.richiestaQuantita = c.Booleano(4);
            r.quantita = c.Importo(5);
            r.importoUnitario = c.Importo(6);
            // The line's own ID travels with it only as the key for the sort below.
            letture[qint32(c.Intero(0))].append({c.Intero(7), std::move(r)});
        }
    }
    QHash<qint32, QList<FilePostel::RigaAddebito>> righe;
    righe.reserve(letture.size());
    for (auto it = letture.begin(); it != letture.end(); ++it) {
        auto &lette = it.value();
        std::sort(lette.begin(), lette.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<FilePostel::RigaAddebito> &ordinate = righe[it.key()];
        ordinate.reserve(lette.size());
        for (auto &[id, r] : lette)
            ordinate.append(std::move(r));
    }

    Selezione s;
    // Nearly every invoice has lines: their count is the room to keep.
    s.fatture.reserve(righe.size());
    QMap<qint64, ClienteSenzaRecapito> incompleti;
    // The inner SELECT settles on the flagged branch with the lowest rowid, so a customer with two
    // flagged branches does not get the same invoice twice. The LEFT JOINs keep an invoice whose
    // customer or branch is not found; it then reaches the check below and is reported instead of
    // vanishing from the result.
    tg::Cursore c(*m_connessione,
                  QStringLiteral("SELECT F.ID, F.NumeroDocumento, F.codRubrica, F.DataDocumento, F.Importo, "
                                 "F.Imponibile, F.Iva, F.TotaleAltriAddebiti, F.CodiceIncasso, R.RagioneSociale, "
                                 "S.rowid, S.Indirizzo, S.CAP, S.Comune, S.Provincia "
                                 "FROM (FattureEmesse AS F LEFT JOIN Rubrica AS R ON F.codRubrica = R.Codice) "
                                 "LEFT JOIN RubricaSedi AS S ON S.rowid = (SELECT P.rowid FROM RubricaSedi AS P "
                                 "WHERE P.IDRubrica = R.ID AND P.RecapitoPostale <> 0 ORDER BY P.rowid LIMIT 1) "
                                 "WHERE ") +
                      filtro + QStringLiteral(" ORDER BY F.NumeroDocumento, F.DataDocumento, F.ID"),
                  valori);
    while (c.Avanti()) {
        FilePostel::FatturaPostel f;
        f.id = qint32(c.Intero(0));
        f.numero = c.Intero(1);
        f.codRubrica = c.Intero(2);
        f.data = c.Data(3);
        f.importo = c.Importo(4);
        f.imponibile = c.Importo(5);
        f.iva = c.Importo(6);
        f.totaleAltriAddebiti = c.Importo(7);
        f.codiceIncasso = c.Testo(8);
        f.ragioneSociale = testo(c, 9);
        f.indirizzo = testo(c, 11);
        f.cap = testo(c, 12);
        f.comune = testo(c, 13);
        f.provincia = testo(c, 14);
        // Column 10 is the branch's rowid: Null means that no branch was joined, which the address
        // columns alone could not tell from a branch with empty fields.
        const QStringList campi = campiMancanti(!c.Nullo(10), f.indirizzo.value_or(QString()),
                                                f.cap.value_or(QString()), f.comune.value_or(QString()));
        if (!campi.isEmpty()) {
            // Keyed by customer code, so several invoices of one customer leave one entry, and
            // values() later lists the customers by ascending code.
            incompleti.insert(f.codRubrica, {f.codRubrica, f.ragioneSociale.value_or(QString()), campi});
            continue;
        }
        // take moves the lines out of the hash and gives an empty list for an invoice that has
        // none. Lines of invoices skipped above simply stay behind in righe.
        f.righe = righe.take(f.id);
        s.fatture.append(std::move(f));
    }
    s.incompleti = incompleti.values();
    return s;
}

// Selects as Fatture does, but fills the data file's own invoice type, whose address texts do not
// keep Null apart.
LetturaPostel::SelezioneBollettini LetturaPostel::FattureBollettini(int anno, qint64 dal, qint64 al) const
{
    QVariantList valori = ValoriAnno(anno);
    valori << dal << al;
    SelezioneBollettini s;
    QMap<qint64, ClienteSenzaRecapito> incompleti;
    {
        tg::Cursore c(*m_connessione,
                      QStringLiteral("SELECT F.ID, F.NumeroDocumento, F.codRubrica, F.DataDocumento, F.Importo, "
                                     "F.Imponibile, F.Iva, F.CodiceIncasso, R.TitoloCortesia, R.RagioneSociale, "
                                     "R.CodiceFiscale, S.rowid, S.Indirizzo, S.CAP, S.Comune, S.Provincia "
                                     "FROM (FattureEmesse AS F LEFT JOIN Rubrica AS R ON F.codRubrica = R.Codice) "
                                     "LEFT JOIN RubricaSedi AS S ON S.rowid = (SELECT P.rowid FROM RubricaSedi AS P "
                                     "WHERE P.IDRubrica = R.ID AND P.RecapitoPostale <> 0 ORDER BY P.rowid LIMIT 1) "
                                     "WHERE ") +
                          CondizioneFatture +
                          QStringLiteral(" AND F.NumeroDocumento >= ? AND F.NumeroDocumento <= ? "
                                         "ORDER BY F.NumeroDocumento, F.DataDocumento, F.ID"),
                      valori);
        while (c.Avanti()) {
            FileDatiPostel::FatturaDati f;
            f.id = qint32(c.Intero(0));
            f.numero = c.Intero(1);
            f.codRubrica = c.Intero(2);
            f.data = c.Data(3);
            f.importo = c.Importo(4);
            f.imponibile = c.Importo(5);
            f.iva = c.Importo(6);
            f.codiceIncasso = c.Testo(7);
            f.titoloCortesia = c.Testo(8);
            f.ragioneSociale = c.Testo(9);
            f.codiceFiscale = c.Testo(10);
            f.indirizzo = c.Testo(12);
            f.cap = c.Testo(13);
            f.comune = c.Testo(14);
            f.provincia = c.Testo(15);
            const QStringList campi = campiMancanti(!c.Nullo(11), f.indirizzo, f.cap, f.comune);
            if (!campi.isEmpty()) {
                incompleti.insert(f.codRubrica, {f.codRubrica, f.ragioneSociale, campi});
                continue;
            }
            s.fatture.append(std::move(f));
        }
    }
    // Runs only for the invoices kept, once the cursor over the invoices has been closed by the
    // end of its block.
    for (FileDatiPostel::FatturaDati &f : s.fatture) {
        // The order is OrdineRighe first and ID second, unlike Fatture, which goes by ID alone:
        // lines with IDs 10 and 11 and OrdineRighe 2 and 1 come out here as 11, 10.
        tg::Cursore c(*m_connessione,
                      QStringLiteral("SELECT RigaInFattura, RichiestaQuantita, Quantita, ImportoUnitario FROM "
                                     "ImportiDaFatturare WHERE IDFatturaEmessa = ? ORDER BY OrdineRighe, ID"),
                      {f.id});
        while (c.Avanti())
            f.righe.append({c.Testo(0), c.Booleano(1), c.Importo(2), c.Importo(3)});
    }
    s.incompleti = incompleti.values();
    return s;
}

// If DatiStudio has no row, the result holds just the company code, with an empty name and four
// footer lines at nullopt.
FilePostel::StudioPostel LetturaPostel::Studio(const QString &codiceDitta) const
{
    FilePostel::StudioPostel s;
    s.codiceDitta = codiceDitta;
    tg::Cursore c(*m_connessione,
                  QStringLiteral("SELECT Denominazione, Piede1, Piede2, Piede3, Piede4 FROM DatiStudio LIMIT 1"));
    if (c.Avanti()) {
        s.denominazione = c.Testo(0);
        for (int i = 0; i < 4; ++i)
            s.piede[size_t(i)] = testo(c, i + 1);
    }
    return s;
}

// One line per customer, such as "12 - " and the name, each closed by CR LF, the last included; an
// empty list gives an empty text.
QString LetturaPostel::TestoClienti(const QList<ClienteSenzaRecapito> &clienti)
{
    QString testo;
    for (const ClienteSenzaRecapito &c : clienti)
        testo += QString::number(c.codice) + QStringLiteral(" - ") + c.ragioneSociale + QStringLiteral("\r\n");
    return testo;
}

QString LetturaPostel::MancanzaCliente(const ClienteSenzaRecapito &cliente)
{
    const QString chi =
        QStringLiteral("cliente ") + QString::number(cliente.codice) + QStringLiteral(" - ") + cliente.ragioneSociale;
    // The whole list is compared, so this wording is used only when the missing branch is the sole
    // entry.
    if (cliente.campi == QStringList{QStringLiteral("Recapito postale")})
        return chi + QStringLiteral(": nessuna sede indicata come Recapito postale");
    // The verb follows the number of fields: Cap alone gives ": manca Cap", Indirizzo and Cap give
    // ": mancano Indirizzo, Cap".
    return chi + (cliente.campi.size() == 1 ? QStringLiteral(": manca ") : QStringLiteral(": mancano ")) +
           cliente.campi.join(QStringLiteral(", ")) + QStringLiteral(" della sede di recapito postale");
}
