/*
 * Reads and writes the export settings, and selects, checks and marks the rows that go to the
 * accounting program. The selections take rows whose Esportato is 0 or NULL, and those with a
 * maximum date compare against the day after it. Rows are read in stored order, joined to their
 * codes through hashes in memory, and sorted at the end. The Marca methods repeat the conditions
 * of the matching reads and open no transaction of their own, so reading and marking must happen
 * inside one transaction held by the caller.
 */
#include "exchange/ArchivioEsportazioneDati.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/IstruzioniPreparate.h"
#include "common/Transazione.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <tuple>

namespace tg = tqGestioneTabelle;
namespace rc = RecordContabili;

namespace {

const QString CrLf = QStringLiteral("\r\n");
constexpr int LunghezzaCartella = 100;

// The bound limit of the maximum date: the day after, so that a document of
// that day (stored with or without a time) is in.
QString Limite(const QDate &massima)
{
    // For a maximum of 31 December 2024 the bound is 1 January 2025, used with "<": a document
    // stored as 31 December at 18:00 is still in, one of 1 January is out.
    return DateItaliane::DataIso(massima.addDays(1));
}

// An invalid date gives an empty text, so a message line simply ends after "del ".
QString Giorno(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The kinds of issued documents: invoices of the ordinary numberings, credit notes of every numbering.
QString CondizioneTipo(bool noteCredito)
{
    // The columns carry the prefix f, so each statement that uses this condition must give
    // FattureEmesse that alias, updates included.
    return noteCredito ? QStringLiteral("f.SegnoMovimento = -1")
                       : QStringLiteral("f.SegnoMovimento = 1 AND f.Sezionale < 6");
}

// The accounting codes of the VAT codes and the accounting accounts of the
// chart, read once: a few rows, looked up for every VAT line.
QHash<QString, QString> Codici(tg::Connessione &c, const QString &sql)
{
    // The first row read wins when two codes differ only in case, which is why the callers order
    // by rowid. Keys are held in upper case, so a lookup must convert its code in the same way.
    QHash<QString, QString> r;
    tg::Cursore q(c, sql);
    // Texts compare without regard to case, as the columns do.
    while (q.Avanti())
        if (const QString k = q.Testo(0).toUpper(); !r.contains(k))
            r.insert(k, q.Testo(1));
    return r;
}

// A stored date ("yyyy-mm-dd", with or without a time) read straight from its text.
QDate DataIso(const tg::Cursore &c, int i)
{
    // Used in the long readings; a NULL gives an invalid date, which QDate orders before the valid
    // ones.
    if (c.Nullo(i))
        return QDate();
    const QString t = c.Testo(i);
    // A text of another shape goes to the cursor's own conversion. The length check must come
    // first, since the positions read next would otherwise lie beyond the end.
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return c.Data(i);
    // Builds the number digit by digit: for "2024-03-15" the first call goes through 2, 20, 202
    // and 2024, and the others give 3 and 15.
    const auto n = [&t](int da, int quanti) {
        int v = 0;
        for (int k = da; k < da + quanti; ++k)
            v = v * 10 + (t.at(k).unicode() - '0');
        return v;
    };
    // Whatever follows the tenth character, such as a time, is ignored.
    return QDate(n(0, 4), n(5, 2), n(8, 2));
}

} // namespace

ArchivioEsportazioneDati::ArchivioEsportazioneDati(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

QString ArchivioEsportazioneDati::NormalizzaAttivita(const QString &attivita)
{
    // The blanks go first, so " 0 " becomes "1" and " 3 " becomes "3".
    const QString a = attivita.trimmed();
    return a.isEmpty() || a == QLatin1String("0") ? QStringLiteral("1") : a;
}

std::optional<ArchivioEsportazioneDati::Configurazione> ArchivioEsportazioneDati::LeggiConfigurazione()
{
    // The order by rowid picks the same row that SalvaConfigurazione updates, should the table
    // hold more than one.
    tg::Cursore c(*m_connessione,
                  QStringLiteral("SELECT CodiceAzienda, NumeroAttivita, CausaleIncassi, CausaleFatture, "
                                 "CausaleNoteCredito, ContoIncassi, ContoFatture, ContoNoteCredito, PathEsportazione "
                                 "FROM Configurazione ORDER BY rowid LIMIT 1"));
    if (!c.Avanti())
        return std::nullopt;
    Configurazione r;
    rc::Impostazioni &i = r.impostazioni;
    i.codiceAzienda = c.Testo(0);
    // A NULL stays an empty text, distinct from a stored 0, which is read as "0".
    i.attivita = c.Nullo(1) ? QString() : QString::number(c.Intero(1));
    i.causaleIncassi = c.Testo(2);
    i.causaleFatture = c.Testo(3);
    i.causaleNoteCredito = c.Testo(4);
    i.contoIncassi = c.Testo(5);
    i.contoFatture = c.Testo(6);
    i.contoNoteCredito = c.Testo(7);
    r.cartella = c.Testo(8);
    return r;
}

void ArchivioEsportazioneDati::SalvaConfigurazione(const Configurazione &c)
{
    // Checked before the transaction opens, so a refused path changes no setting. A path of
    // exactly 100 characters passes; the count is in QString's UTF-16 units.
    if (c.cartella.size() > LunghezzaCartella)
        throw Errore(
            CodiciErrore::ArgomentoNonValido,
            QStringLiteral("Il percorso di destinazione non può superare %1 caratteri.").arg(LunghezzaCartella),
            QStringLiteral("ArchivioEsportazioneDati"));
    const rc::Impostazioni &i = c.impostazioni;
    tg::Transazione t(m_connessione);
    // A rowid is not NULL in an existing row, so a null value here means that the table is empty.
    const QVariant riga =
        m_connessione->Valore(QStringLiteral("SELECT rowid FROM Configurazione ORDER BY rowid LIMIT 1"));
    if (riga.isNull()) {
        // Adds a blank row so that the one UPDATE below serves both cases. Both statements are in
        // the same transaction, so the blank row is not committed on its own.
        m_connessione->Esegui(
            QStringLiteral("INSERT INTO Configurazione (CodiceAzienda, NumeroAttivita, CausaleIncassi, CausaleFatture, "
                           "CausaleNoteCredito, ContoIncassi, ContoFatture, ContoNoteCredito, PathEsportazione) "
                           "VALUES ('', 0, '', '', '', '', '', '', '')"));
    }
    // The values are bound by position, so their list must follow the order of the columns in the
    // SET clause.
    m_connessione->Esegui(
        QStringLiteral("UPDATE Configurazione SET CodiceAzienda = ?, NumeroAttivita = ?, CausaleIncassi = ?, "
                       "CausaleFatture = ?, CausaleNoteCredito = ?, ContoIncassi = ?, ContoFatture = ?, "
                       "ContoNoteCredito = ?, PathEsportazione = ? "
                       "WHERE rowid = (SELECT rowid FROM Configurazione ORDER BY rowid LIMIT 1)"),
        {i.codiceAzienda, NormalizzaAttivita(i.attivita).toInt(), i.causaleIncassi, i.causaleFatture,
         i.causaleNoteCredito, i.contoIncassi, i.contoFatture, i.contoNoteCredito, c.cartella});
    t.commit();
}

void ArchivioEsportazioneDati::SalvaCartella(const QString &cartella)
{
    // Goes through the full write: the other settings are read and written back as they were, and
    // the length limit on the path applies here too. With an empty table they start from a default
    // Configurazione.
    Configurazione c = LeggiConfigurazione().value_or(Configurazione());
    c.cartella = cartella;
    SalvaConfigurazione(c);
}

QString ArchivioEsportazioneDati::Riepilogo(const rc::Impostazioni &imp)
{
    QString r;
    {
        // Customers are looked up without regard to any setting, unlike the three lines that
        // follow.
        tg::Cursore c(*m_connessione, QStringLiteral("SELECT Codice, RagioneSociale FROM Rubrica WHERE "
                                                     "IFNULL(Esportato, 0) = 0 ORDER BY Codice LIMIT 1"));
        r = c.Avanti()
                ? QStringLiteral("Primo cliente da esportare: ") + c.Testo(0) + QStringLiteral(" - ") + c.Testo(1)
                : QStringLiteral("- Nessun cliente da esportare");
        r += CrLf;
    }
    // Gives the date and number of the first document of a kind still to export, or nothing when
    // none waits.
    const auto documento = [this](bool noteCredito) -> std::optional<std::pair<QDate, QString>> {
        tg::Cursore c(*m_connessione,
                      QStringLiteral("SELECT f.DataDocumento, f.NumeroDocumento FROM FattureEmesse f WHERE ") +
                          CondizioneTipo(noteCredito) +
                          QStringLiteral(" AND IFNULL(f.Esportato, 0) = 0 ORDER BY f.DataDocumento, "
                                         "f.NumeroDocumento LIMIT 1"));
        if (!c.Avanti())
            return std::nullopt;
        return std::pair{c.Data(0), c.Testo(1)};
    };
    // An empty causaleFatture leaves the kind out: no query runs and the line says that there is
    // nothing to export. Eccedenze applies the same test.
    const auto fattura = imp.causaleFatture.isEmpty() ? std::nullopt : documento(false);
    r += fattura ? QStringLiteral("Prima fattura da esportare: Nr. ") + fattura->second + QStringLiteral(" del ") +
                       Giorno(fattura->first)
                 : QStringLiteral("- Nessuna fattura da esportare");
    r += CrLf;
    const auto nota = imp.causaleNoteCredito.isEmpty() ? std::nullopt : documento(true);
    r += nota ? QStringLiteral("Prima nota credito da esportare: Nr. ") + nota->second + QStringLiteral(" del ") +
                    Giorno(nota->first)
              : QStringLiteral("- Nessuna nota credito da esportare");
    r += CrLf;
    // This text stays when the lookup is skipped and when it finds no row.
    QString incasso = QStringLiteral("- Nessun incasso da esportare");
    // Either setting is enough for the lookup to run.
    if (!imp.causaleIncassi.isEmpty() || !imp.causaleNoteCredito.isEmpty()) {
        // The inner selection picks the one collection before the joins, so document and customer
        // are looked up for a single row, and a missing one does not drop the collection.
        tg::Cursore c(*m_connessione,
                      QStringLiteral("SELECT a1.DataIncasso, r.Codice, r.RagioneSociale FROM (SELECT DataIncasso, "
                                     "IDFatturaEmessa FROM Incassi WHERE IFNULL(Esportato, 0) = 0 ORDER BY "
                                     "DataIncasso, ID LIMIT 1) a1 LEFT JOIN FattureEmesse f ON f.ID = "
                                     "a1.IDFatturaEmessa LEFT JOIN Rubrica r ON r.Codice = f.codRubrica"));
        if (c.Avanti())
            incasso = QStringLiteral("Primo incasso da esportare: ") + Giorno(c.Data(0)) +
                      QStringLiteral(" relativo al cliente ") + c.Testo(1) + QStringLiteral(" - ") + c.Testo(2);
    }
    r += incasso + CrLf;
    return r;
}

QStringList ArchivioEsportazioneDati::DocumentiSenzaSiglaIva(const QDate &massima)
{
    QStringList r;
    // DISTINCT lists a document once even when several of its lines lack the code. NULL, empty and
    // blank codes count alike, and there is no condition on the kind of document.
    tg::Cursore c(*m_connessione,
                  QStringLiteral("SELECT DISTINCT f.DataDocumento, f.NumeroDocumento FROM FattureEmesseDettaglioIva d "
                                 "JOIN FattureEmesse f ON d.IDFatturaEmessa = f.ID WHERE IFNULL(f.Esportato, 0) = 0 "
                                 "AND f.DataDocumento < ? AND TRIM(IFNULL(d.CodSiglaIva, '')) = '' "
                                 "ORDER BY f.DataDocumento, f.NumeroDocumento"),
                  {Limite(massima)});
    while (c.Avanti())
        r << QStringLiteral(" - Nr. ") + c.Testo(1) + QStringLiteral(" del ") + Giorno(c.Data(0));
    return r;
}

QStringList ArchivioEsportazioneDati::SigleSenzaContabilita(const QDate &massima)
{
    QStringList r;
    // The outer join keeps codes that SigleIva does not contain; they come out with an empty
    // description. Lines with a blank code are left out here because DocumentiSenzaSiglaIva
    // reports them. ORDER BY 1, 2 sorts by code and then description, although the text shows the
    // description first.
    tg::Cursore c(*m_connessione,
                  QStringLiteral("SELECT DISTINCT TRIM(d.CodSiglaIva), IFNULL(s.Descrizione, '') FROM "
                                 "FattureEmesseDettaglioIva d JOIN FattureEmesse f ON d.IDFatturaEmessa = f.ID "
                                 "LEFT JOIN SigleIva s ON d.CodSiglaIva = s.Codice WHERE IFNULL(f.Esportato, 0) = 0 "
                                 "AND f.DataDocumento < ? AND TRIM(IFNULL(d.CodSiglaIva, '')) <> '' "
                                 "AND TRIM(IFNULL(s.SiglaContabilita, '')) = '' ORDER BY 1, 2"),
                  {Limite(massima)});
    while (c.Avanti())
        r << QStringLiteral(" - ") + c.Testo(1) + QStringLiteral(" (") + c.Testo(0) + QStringLiteral(")");
    return r;
}

std::vector<rc::Documento> ArchivioEsportazioneDati::Documenti(bool noteCredito, const QDate &massima)
{
    std::vector<rc::Documento> r;
    // The unwanted kind is passed as nullptr, which also narrows the selection to the other one.
    Documenti(massima, noteCredito ? nullptr : &r, noteCredito ? &r : nullptr);
    return r;
}

void ArchivioEsportazioneDati::Documenti(const QDate &massima, std::vector<rc::Documento> *fatture,
                                         std::vector<rc::Documento> *note)
{
    if (!fatture && !note)
        return;
    // One selection: every document with its VAT lines (in the order they
    // were saved), the lines of one document on consecutive rows. The
    // documents are read in the order stored, both kinds in one pass
    // (through an index of the conditions each row would cost a lookup, and
    // each kind a pass), and put in date and number order here.
    const QHash<QString, QString> sigle =
        Codici(*m_connessione, QStringLiteral("SELECT Codice, SiglaContabilita FROM SigleIva ORDER BY rowid"));
    const QHash<QString, QString> conti =
        Codici(*m_connessione, QStringLiteral("SELECT Sigla, ContoContabilita FROM PianoDeiConti ORDER BY rowid"));
    // The codes as stored, looked up once each.
    QHash<QString, QString> sigleLette, contiLetti;
    // Remembers the result for each spelling met, so the conversion to upper case is done once per
    // spelling and not once per line. "a1" and "A1" get an entry each, both taken from the key
    // "A1". An unknown code gives an empty text, which is remembered too.
    const auto cerca = [](QHash<QString, QString> &letti, const QHash<QString, QString> &codici, const QString &k) {
        auto it = letti.constFind(k);
        if (it == letti.constEnd())
            it = letti.insert(k, codici.value(k.toUpper()));
        return it.value();
    };
    // The brackets are needed because AND binds tighter than OR: without them the tests on
    // Esportato and on the date would apply to the credit notes only, and invoices already
    // exported would come back.
    const QString tipo = fatture && note ? QLatin1Char('(') + CondizioneTipo(false) + QStringLiteral(" OR ") +
                                               CondizioneTipo(true) + QLatin1Char(')')
                                         : CondizioneTipo(note != nullptr);
    // The loop below depends on the order by f.ID, which keeps the lines of a document together,
    // while d.ID keeps them in their saved order. The outer joins let through documents without a
    // customer or without VAT lines.
    tg::Cursore c(*m_connessione,
                  QStringLiteral("SELECT f.ID, f.NumeroDocumento, f.DataDocumento, f.Importo, r.Codice, "
                                 "r.RagioneSociale, r.PartitaIva, r.CodiceFiscale, d.ID, d.CodSiglaIva, "
                                 "d.Imponibile, d.Iva, d.CodPianoDeiConti, f.SegnoMovimento "
                                 "FROM FattureEmesse f NOT INDEXED LEFT JOIN Rubrica r ON r.Codice = f.codRubrica "
                                 "LEFT JOIN FattureEmesseDettaglioIva d ON d.IDFatturaEmessa = f.ID WHERE ") +
                      tipo +
                      QStringLiteral(" AND IFNULL(f.Esportato, 0) = 0 AND f.DataDocumento < ? ORDER BY f.ID, d.ID"),
                  {Limite(massima)});
    // Points into one of the two vectors. It stays valid because a vector grows only when a new
    // document begins, and the pointer is set again at that moment; the sorting waits until the
    // loop is over.
    rc::Documento *ultimo = nullptr;
    while (c.Avanti()) {
        const qint64 id = c.Intero(0);
        // A change of ID starts a document: rows with IDs 7, 7, 9 give two documents, the first
        // with two lines.
        if (!ultimo || ultimo->id != id) {
            const bool notaCredito = c.Intero(13) == -1;
            // The pointer is not null here: the condition on the kind selects only rows whose
            // vector was supplied.
            std::vector<rc::Documento> &r = *(notaCredito ? note : fatture);
            rc::Documento &d = r.emplace_back();
            d.id = id;
            d.notaCredito = notaCredito;
            d.numero = c.Intero(1);
            d.data = DataIso(c, 2);
            d.importo = c.Importo(3);
            // Without a matching customer codiceCliente keeps its initial value instead of taking
            // a converted NULL.
            if (!c.Nullo(4))
                d.codiceCliente = c.Intero(4);
            d.ragioneSociale = c.Testo(5);
            d.partitaIva = c.Testo(6);
            d.codiceFiscale = c.Testo(7);
            ultimo = &d;
        }
        // The line's ID is NULL when the outer join found no VAT line; the document then stays
        // with no lines.
        if (!c.Nullo(8))
            ultimo->righe << rc::RigaIva{cerca(sigleLette, sigle, c.Testo(9)), c.Importo(10), c.Importo(11),
                                         cerca(contiLetti, conti, c.Testo(12))};
    }
    // By day, number and ID (a missing date first).
    for (std::vector<rc::Documento> *r : {fatture, note})
        if (r)
            std::sort(r->begin(), r->end(), [](const rc::Documento &a, const rc::Documento &b) {
                // The ID makes the order complete, so two documents with the same day and number
                // do not need a stable sort.
                return std::tie(a.data, a.numero, a.id) < std::tie(b.data, b.numero, b.id);
            });
}

std::vector<rc::Incasso> ArchivioEsportazioneDati::Incassi(const QDate &massima)
{
    // The chart of accounts by its code, trimmed.
    const QHash<QString, QString> conti = Codici(
        *m_connessione, QStringLiteral("SELECT TRIM(Sigla), ContoContabilita FROM PianoDeiConti ORDER BY rowid"));
    std::vector<rc::Incasso> r;
    // The order by i.ID is what the stable sort at the end relies on to keep collections of one
    // day as they were saved. A collection whose document is missing is still read.
    tg::Cursore c(
        *m_connessione,
        QStringLiteral("SELECT i.ID, i.IDFatturaEmessa, i.DataIncasso, i.Importo, TRIM(IFNULL(i.ContoIncasso, '')), "
                       "f.DataDocumento, f.NumeroDocumento, f.codRubrica, r.RagioneSociale "
                       "FROM Incassi i LEFT JOIN FattureEmesse f ON f.ID = i.IDFatturaEmessa "
                       "LEFT JOIN Rubrica r ON r.Codice = f.codRubrica "
                       "WHERE IFNULL(i.Esportato, 0) = 0 AND i.DataIncasso < ? ORDER BY i.ID"),
        {Limite(massima)});
    while (c.Avanti()) {
        rc::Incasso i;
        i.id = c.Intero(0);
        i.idFattura = c.Intero(1);
        i.data = DataIso(c, 2);
        i.importo = c.Importo(3);
        i.contoIncasso = c.Testo(4);
        i.dataDocumento = DataIso(c, 5);
        // Left at its initial value when the collection has no document, so that case is not
        // turned into a number.
        if (!c.Nullo(6))
            i.numeroDocumento = c.Intero(6);
        i.codRubrica = c.Intero(7);
        i.ragioneSociale = c.Testo(8);
        // The account was trimmed by the query and the keys of conti likewise, so only the case
        // has to be levelled. An account that the chart does not contain leaves contoPdc as it
        // was.
        if (!i.contoIncasso.isEmpty())
            if (const auto p = conti.constFind(i.contoIncasso.toUpper()); p != conti.constEnd())
                i.contoPdc = p.value();
        r.push_back(std::move(i));
    }
    // By day, then in the order saved (read in that order, without a sort in the database).
    std::stable_sort(r.begin(), r.end(), [](const rc::Incasso &a, const rc::Incasso &b) { return a.data < b.data; });
    return r;
}

std::vector<rc::Cliente> ArchivioEsportazioneDati::Clienti()
{
    // Each table read once in the order stored (no sorting, no lookup per
    // row in the database); the customers by their ID here, in code order
    // at the end.
    std::vector<rc::Cliente> r;
    // Runs parallel to r, position by position, and remembers the NULL that the numeric field
    // codice does not record.
    std::vector<bool> senzaCodice; // Codice is null: first in code order, as the database sorts
    {
        // The order by ID is required by the binary search in cliente, not just a matter of
        // presentation.
        tg::Cursore c(*m_connessione,
                      QStringLiteral("SELECT ID, Codice, CodiceFiscale, PartitaIva, EscludiComunicazione, "
                                     "RagioneSociale, StatoEstero, Email FROM Rubrica WHERE IFNULL(Esportato, 0) = 0 "
                                     "ORDER BY ID"));
        while (c.Avanti()) {
            rc::Cliente k;
            k.id = c.Intero(0);
            k.codice = c.Intero(1);
            k.codiceFiscale = c.Testo(2);
            k.partitaIva = c.Testo(3);
            k.escludiComunicazione = c.Booleano(4);
            k.ragioneSociale = c.Testo(5);
            k.statoEstero = c.Testo(6);
            k.email = c.Testo(7);
            senzaCodice.push_back(c.Nullo(1));
            r.push_back(std::move(k));
        }
    }
    // The customer of a Rubrica.ID, or nothing.
    const auto cliente = [&r](qint64 id) -> rc::Cliente * {
        // lower_bound gives the first customer whose ID is not below the one sought, so equality
        // must still be checked. Persons and branches of customers already exported find nothing,
        // since r holds only those still to export.
        const auto it =
            std::lower_bound(r.begin(), r.end(), id, [](const rc::Cliente &k, qint64 v) { return k.id < v; });
        return it != r.end() && it->id == id ? &*it : nullptr;
    };
    // The person of lowest Tipo and the branch of lowest TipoSede, the
    // first stored among equals: each row replaces the one kept when it
    // comes first in that order.
    using Chiave = std::pair<qint64, qint64>; // Tipo (TipoSede), ID (rowid)
    // Higher than the keys met in practice, so the first row of a customer replaces it.
    constexpr Chiave Nessuna{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()};
    // Each customer takes the row of lowest (kind, id): a Null kind first.
    const auto primaPerCliente = [&](const QString &sql, const auto &assegna) {
        // Holds the best key so far for each customer, at the same position as in r. r must not
        // grow or be reordered while this runs. With rows (2, 5), (1, 9), (1, 4), (1, 7) the
        // customer takes the first three in turn and skips the last, ending with (1, 4).
        std::vector<Chiave> scelte(r.size(), Nessuna);
        tg::Cursore c(*m_connessione, sql);
        while (c.Avanti()) {
            rc::Cliente *k = cliente(c.Intero(0));
            if (!k)
                continue;
            // A NULL kind becomes the lowest number, which puts it first as an ascending sort in
            // SQLite would. The pair compares the kind and then the ID.
            const Chiave chiave{c.Nullo(1) ? std::numeric_limits<qint64>::min() : c.Intero(1), c.Intero(2)};
            // The distance from the start of r is the customer's position, which is also its place
            // in scelte.
            Chiave &scelta = scelte[size_t(k - r.data())];
            if (!(chiave < scelta))
                continue;
            scelta = chiave;
            // Overwrites the same set of fields each time, so nothing remains from a row taken
            // earlier.
            assegna(*k, c);
        }
    };
    // The first three columns are fixed for primaPerCliente: customer, kind and ID. The fields to
    // copy therefore start at column 3.
    primaPerCliente(QStringLiteral("SELECT IDRubrica, Tipo, ID, Cognome, Nome, Sesso, DataNascita, ComuneNascita, "
                                   "ProvinciaNascita, Email, Telefono FROM RubricaPersone"),
                    [](rc::Cliente &k, tg::Cursore &c) {
                        k.cognome = c.Testo(3);
                        k.nome = c.Testo(4);
                        k.sesso = c.Testo(5);
                        k.dataNascita = c.Data(6);
                        k.comuneNascita = c.Testo(7);
                        k.provinciaNascita = c.Testo(8);
                        k.emailPersona = c.Testo(9);
                        k.telefonoPersona = c.Testo(10);
                    });
    // The rowid stands as the third column and settles which of two branches of equal TipoSede was
    // stored first.
    primaPerCliente(QStringLiteral("SELECT IDRubrica, TipoSede, rowid, Indirizzo, CAP, Comune, Provincia, Telefono, "
                                   "Fax FROM RubricaSedi"),
                    [](rc::Cliente &k, tg::Cursore &c) {
                        k.indirizzo = c.Testo(3);
                        k.cap = c.Testo(4);
                        k.comune = c.Testo(5);
                        k.provincia = c.Testo(6);
                        k.telefono = c.Testo(7);
                        k.fax = c.Testo(8);
                    });
    // In code order (the codes are unique; those without one first, by ID):
    // most often the order they were saved in already.
    std::vector<size_t> ordine(r.size());
    // Positions are sorted instead of customers, because the comparison reads senzaCodice by the
    // original position.
    for (size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = i;
    // When just one of the two lacks a code, that one comes first. With codes NULL, 30, 10 at
    // positions 0, 1, 2 the order becomes 0, 2, 1.
    const auto prima = [&](size_t a, size_t b) {
        if (senzaCodice[a] != senzaCodice[b])
            return bool(senzaCodice[a]);
        return r[a].codice < r[b].codice;
    };
    // Customers already in order are returned without being moved.
    if (std::is_sorted(ordine.begin(), ordine.end(), prima))
        return r;
    std::stable_sort(ordine.begin(), ordine.end(), prima);
    std::vector<rc::Cliente> ordinati;
    ordinati.reserve(r.size());
    // Each position occurs once in ordine, so no customer is moved from twice.
    for (const size_t i : ordine)
        ordinati.push_back(std::move(r[i]));
    return ordinati;
}

int ArchivioEsportazioneDati::MarcaDocumenti(bool noteCredito, const QDate &massima)
{
    // The alias f is there for the columns of CondizioneTipo. These conditions must stay equal to
    // those of Documenti: a change in one place only would mark documents that were not read, or
    // leave out some that were.
    return m_connessione->Esegui(QStringLiteral("UPDATE FattureEmesse AS f SET Esportato = 1 WHERE ") +
                                     CondizioneTipo(noteCredito) +
                                     QStringLiteral(" AND IFNULL(f.Esportato, 0) = 0 AND f.DataDocumento < ?"),
                                 {Limite(massima)});
}

int ArchivioEsportazioneDati::MarcaIncassi(const QDate &massima)
{
    // Must select the same rows as Incassi. The outer joins there drop no row, so the mark and the
    // date are the whole condition.
    return m_connessione->Esegui(QStringLiteral("UPDATE Incassi SET Esportato = 1 WHERE IFNULL(Esportato, 0) = 0 AND "
                                                "DataIncasso < ?"),
                                 {Limite(massima)});
}

int ArchivioEsportazioneDati::MarcaClienti()
{
    // No maximum date applies, just as in Clienti: customers still unmarked are marked whatever
    // the date of the transfer.
    return m_connessione->Esegui(QStringLiteral("UPDATE Rubrica SET Esportato = 1 WHERE IFNULL(Esportato, 0) = 0"));
}

QStringList ArchivioEsportazioneDati::Eccedenze(const rc::Impostazioni &imp, const QDate &massima)
{
    QStringList r;
    std::vector<rc::Documento> fatture, note;
    // A kind whose setting is empty is passed as nullptr and its vector stays empty, so the loop
    // below adds nothing for it. With both empty, Documenti returns at once.
    Documenti(massima, imp.causaleFatture.isEmpty() ? nullptr : &fatture,
              imp.causaleNoteCredito.isEmpty() ? nullptr : &note);
    for (const std::vector<rc::Documento> *elenco : {&fatture, &note})
        for (const rc::Documento &d : *elenco)
            r << rc::Eccedenze(d);
    // Collections are read only when causaleIncassi is set, so the others cost no query.
    if (!imp.causaleIncassi.isEmpty())
        for (const rc::Incasso &i : Incassi(massima))
            r << rc::Eccedenze(i);
    // Customers are checked whatever the settings say, and their lines come last, after documents
    // and collections.
    for (const rc::Cliente &k : Clienti())
        r << rc::Eccedenze(k);
    return r;
}
