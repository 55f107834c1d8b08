/*
 * Holds what the gathering of one invoice reads from the database, so that its steps share one
 * copy. The VAT detail rows are loaded on the first call of Dettaglio and numbered in two sort
 * orders; the steps change them in memory, and ScriviElettronica later stores the electronic
 * taxable amounts that differ. VAT codes and references are looked up on demand and remembered by
 * the text asked for. The comparison helpers repeat SQLite's ordering in memory, so the numbering
 * matches what ORDER BY would give.
 */
#include "sdi/ContestoRaccoltaFE.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "sdi/LineeFE.h"

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace mFatturaElettronica {

namespace {

// Folds A to Z only, as NOCASE does: 'N' becomes 'n', while an accented capital stays as it is. A
// locale-aware lowering would give another order.
int Minuscola(int c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// SQLite's NOCASE: the UTF-8 bytes with ASCII letters folded, then the length.
int ConfrontaNocase(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The cast to unsigned keeps bytes above 127 after the ASCII ones; as signed chars they
        // could turn negative and sort first.
        const int x = Minuscola(static_cast<unsigned char>(a.at(i)));
        const int y = Minuscola(static_cast<unsigned char>(b.at(i)));
        if (x != y)
            return x - y;
    }
    return int(a.size() - b.size());
}

// Two stored numbers as SQLite orders them (integers exactly, others as reals).
int ConfrontaNumeri(const QVariant &a, const QVariant &b)
{
    const auto intero = [](const QVariant &v) {
        return v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int;
    };
    // Integers are compared as integers because a double cannot tell apart neighbouring values
    // beyond 2^53.
    if (intero(a) && intero(b)) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

// Case is folded for ASCII letters only, to agree with the NOCASE match in PreparaSigle, which
// uses this function to pair rows with codes.
bool UgualiNocase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Minuscola(a.at(i).unicode()) != Minuscola(b.at(i).unicode()))
            return false;
    return true;
}

// Nothing is read here: each part is filled at its first use.
ContestoRaccolta::ContestoRaccolta(std::shared_ptr<tg::Connessione> db, qint32 IDFatturaEmessa)
    : m_db(std::move(db)), m_idFattura(IDFatturaEmessa)
{
}

std::vector<RigaDettaglioIvaFE> &ContestoRaccolta::Dettaglio()
{
    // Later calls return the same vector by reference, so changes made by one step are seen by the
    // next and by ScriviElettronica.
    if (m_dettaglio)
        return *m_dettaglio;
    // In ID order (the index by invoice gives it without sorting); the other
    // orders the steps read the rows in are numbered below as SQLite sorts.
    tg::Recordset rs(m_db,
                     QStringLiteral("SELECT ID, CodSiglaIva, CodSiglaIva IS NULL AS SiglaNulla, "
                                    "trim(ifnull(CodSiglaIva, '')) AS SiglaRifilata, CodPianoDeiConti, "
                                    "Assoggettamento, COALESCE(Assoggettamento, '') LIKE 'Totale importi%' AS "
                                    "TotaleSimile, Imponibile, AliquotaIva, Iva, ImponibileElettronica, "
                                    "typeof(ImponibileElettronica) = 'integer' AS ElettronicaIntera, "
                                    "COALESCE(Imponibile, 0) AS ImponGrezzo, COALESCE(AliquotaIva, 0) AS "
                                    "AliquotaGrezza, COALESCE(Iva, 0) AS IvaGrezza, COALESCE(ImponibileElettronica, 0) "
                                    "AS ElettronicaGrezza FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ? "
                                    "ORDER BY ID"),
                     {m_idFattura}, tg::adOpenStatic, tg::adLockReadOnly);
    std::vector<RigaDettaglioIvaFE> righe;
    // Sort keys the rows themselves do not keep. ordini[i] belongs to righe[i], so the two vectors
    // must grow together.
    struct Ordine
    {
        bool nulla;
        QByteArray sigla; // UTF-8, as SQLite compares it
        QVariant aliquota;
    };
    std::vector<Ordine> ordini;
    righe.reserve(size_t(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        RigaDettaglioIvaFE d;
        d.ID = rs[QStringLiteral("ID")].Intero();
        d.CodSiglaIva = rs[QStringLiteral("CodSiglaIva")].Testo();
        d.SiglaRifilata = rs[QStringLiteral("SiglaRifilata")].Testo();
        d.CodPianoDeiConti = rs[QStringLiteral("CodPianoDeiConti")].Testo();
        d.Assoggettamento = rs[QStringLiteral("Assoggettamento")].Testo();
        d.lTotaleSimile = rs[QStringLiteral("TotaleSimile")].Intero() != 0;
        d.Imponibile = rs[QStringLiteral("Imponibile")].Importo();
        d.AliquotaIva = rs[QStringLiteral("AliquotaIva")].Importo();
        d.Iva = rs[QStringLiteral("Iva")].Importo();
        d.Elettronica = rs[QStringLiteral("ImponibileElettronica")].Importo();
        // The stored amount is kept beside the working one, so that ScriviElettronica can tell
        // whether the row changed.
        d.ElettronicaScritta = d.Elettronica;
        d.lScrittaIntera = rs[QStringLiteral("ElettronicaIntera")].Intero() != 0;
        d.nImponibileGrezzo = rs[QStringLiteral("ImponGrezzo")].Intero();
        d.nAliquotaGrezza = rs[QStringLiteral("AliquotaGrezza")].Intero();
        d.nIvaGrezza = rs[QStringLiteral("IvaGrezza")].Intero();
        d.nElettronicaGrezza = rs[QStringLiteral("ElettronicaGrezza")].Intero();
        // Must come before the row is moved into righe, since it still reads d.CodSiglaIva.
        ordini.push_back({rs[QStringLiteral("SiglaNulla")].Intero() != 0, d.CodSiglaIva.toUtf8(),
                          rs[QStringLiteral("AliquotaGrezza")].Value()});
        righe.push_back(std::move(d));
    }
    // By code (nulls first, then NOCASE), ID.
    std::vector<size_t> posti(righe.size());
    // Positions are sorted instead of rows: righe stays in ID order and its indexes keep matching
    // ordini.
    for (size_t i = 0; i < posti.size(); ++i)
        posti[i] = i;
    std::sort(posti.begin(), posti.end(), [&](size_t a, size_t b) {
        if (ordini[a].nulla != ordini[b].nulla)
            return ordini[a].nulla;
        // Two null codes tie here and fall through to the ID, which makes the order complete;
        // std::sort alone does not keep equal items in place.
        const int c = ordini[a].nulla ? 0 : ConfrontaNocase(ordini[a].sigla, ordini[b].sigla);
        return c != 0 ? c < 0 : righe[a].ID < righe[b].ID;
    });
    // Example: IDs 10, 11, 12 with codes "N4", null, "22" sort to positions 1, 2, 0, so ID 11 gets
    // number 1, ID 12 number 2 and ID 10 number 3.
    for (size_t k = 0; k < posti.size(); ++k)
        righe[posti[k]].nOrdineSigla = int(k) + 1;
    // The summary's: code ("" for null, NOCASE), rate, ID.
    std::sort(posti.begin(), posti.end(), [&](size_t a, size_t b) {
        const int c = ConfrontaNocase(ordini[a].sigla, ordini[b].sigla);
        if (c != 0)
            return c < 0;
        // The rate is compared as stored, with null already turned into 0 by the query.
        const int r = ConfrontaNumeri(ordini[a].aliquota, ordini[b].aliquota);
        return r != 0 ? r < 0 : righe[a].ID < righe[b].ID;
    });
    for (size_t k = 0; k < posti.size(); ++k)
        righe[posti[k]].nOrdineRiepilogo = int(k) + 1;
    // Set only once everything is read and numbered: an exception before this point leaves the
    // member unset, and the next call reads again.
    m_dettaglio = std::move(righe);
    return *m_dettaglio;
}

// Changes memory only, loading the rows if needed. Marking each row as assigned makes
// ScriviElettronica consider it even if no later step adds an amount.
void ContestoRaccolta::AzzeraElettronica()
{
    for (RigaDettaglioIvaFE &d : Dettaglio()) {
        d.Elettronica = Currency();
        d.lAssegnata = true;
    }
}

void ContestoRaccolta::ScriviElettronica()
{
    // Rows never loaded cannot have been changed, so no query is made.
    if (!m_dettaglio)
        return;
    for (RigaDettaglioIvaFE &d : *m_dettaglio) {
        // Skips rows no step assigned and rows already holding the same amount as an integer. A
        // NULL or a real in the column is rewritten even when the amount is equal, because
        // lScrittaIntera is false for it.
        if (!d.lAssegnata || (d.lScrittaIntera && d.ElettronicaScritta == d.Elettronica))
            continue;
        m_db->Esegui(QStringLiteral("UPDATE FattureEmesseDettaglioIva SET ImponibileElettronica = ? WHERE ID = ?"),
                     {QVariant::fromValue(d.Elettronica), d.ID});
        // Updated after the statement, so a second call writes only what changed since, and an
        // exception in the UPDATE leaves the row still due.
        d.ElettronicaScritta = d.Elettronica;
        d.lScrittaIntera = true;
    }
}

// Fills the cache for many codes with few queries. Only the column is trimmed, so codes must
// arrive without outer blanks. The cache key is the exact text: "n4" and "N4" become two entries,
// though both match the same record.
void ContestoRaccolta::PreparaSigle(const QStringList &codici)
{
    QStringList mancanti;
    for (const QString &c : codici)
        if (!m_sigle.contains(c) && !mancanti.contains(c))
            mancanti << c;
    // Bound in groups well under the statement's limit of values.
    constexpr qsizetype Gruppo = 200;
    // With 450 missing codes the groups hold 200, 200 and 50; mid stops at the end of the list.
    for (qsizetype inizio = 0; inizio < mancanti.size(); inizio += Gruppo) {
        const QStringList gruppo = mancanti.mid(inizio, Gruppo);
        // Terms joined by OR (a list after IN would be copied into a
        // temporary table first).
        QVariantList valori;
        QStringList termini;
        // One value for each placeholder, in the same order.
        for (const QString &c : gruppo) {
            valori << c;
            termini << QStringLiteral("trim(Codice) = ? COLLATE NOCASE");
        }
        struct Letta
        {
            QString chiave;
            SiglaIvaFE sigla;
        };
        // Kept in ID order, so when several records share a code the search below takes the lowest
        // ID.
        std::vector<Letta> lette;
        tg::Recordset rs(m_db,
                         QStringLiteral("SELECT trim(Codice) AS Chiave, Aliquota, NuovaNatura, AswTipoEsenzione "
                                        "FROM SigleIva WHERE %1 ORDER BY ID")
                             .arg(termini.join(QStringLiteral(" OR "))),
                         valori, tg::adOpenStatic, tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            Letta l;
            l.chiave = rs[QStringLiteral("Chiave")].Testo();
            l.sigla.trovata = true;
            l.sigla.Aliquota = rs[QStringLiteral("Aliquota")].Importo();
            l.sigla.NuovaNatura = rs[QStringLiteral("NuovaNatura")].Testo();
            l.sigla.AswTipoEsenzione = rs[QStringLiteral("AswTipoEsenzione")].Testo();
            lette.push_back(std::move(l));
        }
        for (const QString &c : gruppo) {
            const auto prima =
                std::find_if(lette.cbegin(), lette.cend(), [&](const Letta &l) { return UgualiNocase(l.chiave, c); });
            // A code without a record is remembered too, as a default entry, so it is not queried
            // again.
            m_sigle.insert(c, prima != lette.cend() ? prima->sigla : SiglaIvaFE());
        }
    }
}

SiglaIvaFE ContestoRaccolta::Sigla(const QString &cCodice)
{
    auto it = m_sigle.constFind(cCodice);
    // PreparaSigle inserts an entry for each code it is given, found or not, so the second search
    // succeeds. It has to be repeated because the insertion invalidates the old iterator.
    if (it == m_sigle.constEnd()) {
        PreparaSigle({cCodice});
        it = m_sigle.constFind(cCodice);
    }
    return *it;
}

// Each distinct code is resolved once and its result kept, an empty one included; an empty code is
// answered without touching the cache.
QString ContestoRaccolta::Riferimento(const QString &cAswCod)
{
    if (cAswCod.isEmpty())
        return QString();
    auto it = m_riferimenti.constFind(cAswCod);
    if (it != m_riferimenti.constEnd())
        return *it;
    return *m_riferimenti.insert(cAswCod, RiferimentoAswCodIva(nullptr, cAswCod));
}

} // namespace mFatturaElettronica
