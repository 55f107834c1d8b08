/*
 * Gathers from the database what the printing of issued invoices and pro forma documents needs:
 * the company's own texts, and for each document its header, lines, VAT summary, customer, address
 * and note. Requests for one document or many take the same path: the Ids are cut into blocks, and
 * each block is read with one query per table instead of one per document. Rows are joined in
 * memory by document Id, and customers by their code through a cache that lasts from block to
 * block and call to call. The results come back in the order of the Ids asked for, with an empty
 * entry where no document was found.
 */
#include "printing/ArchivioStampaFatture.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace tg = tqGestioneTabelle;
using tg::Recordset;

namespace StampaDocumenti {
namespace {

// Every read is a static snapshot of its own, closed when it goes out of
// scope: nothing outlives the call, whatever path it ends by.
Recordset Leggi(const std::shared_ptr<tg::Connessione> &db, const QString &sql, const QVariantList &valori)
{
    // The values are bound by position, so the list must follow the order of the question marks in
    // the text and match them in number.
    return Recordset(db, sql, valori, tg::adOpenStatic, tg::adLockReadOnly);
}

// Keeps a null column apart from an empty text, a difference that Testo() alone would not hand on
// to the print.
std::optional<QString> TestoONull(Recordset &rs, const QString &campo)
{
    tg::Campo c = rs[campo];
    return c.IsNull() ? std::nullopt : std::optional<QString>(c.Testo());
}

} // namespace
} // namespace StampaDocumenti

using namespace StampaDocumenti;

ArchivioStampaFatture::ArchivioStampaFatture(std::shared_ptr<tg::Connessione> db) : m_db(std::move(db)) {}

AziendaStampa ArchivioStampaFatture::Azienda()
{
    // With no row in the table the structure goes back as constructed; with several, the lowest ID
    // is used. The four footers may stay unset, while the other texts are plain strings.
    AziendaStampa a;
    Recordset rs = Leggi(m_db,
                         QStringLiteral("SELECT Piede1, Piede2, Piede3, Piede4, EscludiStampaNumeroFattura, "
                                        "IntestazioneColonna1, PrimaRigaInFattura, Coda, Coda2, Coda3 "
                                        "FROM DatiStudio ORDER BY ID LIMIT 1"),
                         {});
    if (rs.Eof())
        return a;
    a.cPiede1 = TestoONull(rs, QStringLiteral("Piede1"));
    a.cPiede2 = TestoONull(rs, QStringLiteral("Piede2"));
    a.cPiede3 = TestoONull(rs, QStringLiteral("Piede3"));
    a.cPiede4 = TestoONull(rs, QStringLiteral("Piede4"));
    a.lEscludiStampaNumeroFattura = rs[QStringLiteral("EscludiStampaNumeroFattura")].Booleano();
    a.cIntestazioneColonna1 = rs[QStringLiteral("IntestazioneColonna1")].Testo();
    a.cPrimaRigaInFattura = rs[QStringLiteral("PrimaRigaInFattura")].Testo();
    a.cCoda = rs[QStringLiteral("Coda")].Testo();
    a.cCoda2 = rs[QStringLiteral("Coda2")].Testo();
    a.cCoda3 = rs[QStringLiteral("Coda3")].Testo();
    return a;
}

// A block of one Id. Taking front() is sound because Documenti returns exactly one entry per Id,
// an empty optional included when the document does not exist.
std::optional<DocumentoStampa> ArchivioStampaFatture::Documento(qint32 nID, bool lEmesso, bool conSplitPayment)
{
    return std::move(Documenti({nID}, lEmesso, conSplitPayment).front());
}

// Cuts the list into blocks of at most DocumentiPerLettura, and leggiBlocco appends to the shared
// result. If the block were 100, 250 Ids would be read as 100, 100 and 50. An empty list runs no
// query and returns an empty vector.
std::vector<std::optional<DocumentoStampa>> ArchivioStampaFatture::Documenti(const std::vector<qint32> &ids,
                                                                             bool lEmesso, bool conSplitPayment)
{
    std::vector<std::optional<DocumentoStampa>> risultato;
    risultato.reserve(ids.size());
    for (size_t inizio = 0; inizio < ids.size(); inizio += DocumentiPerLettura)
        leggiBlocco(ids.data() + inizio, std::min(ids.size() - inizio, size_t(DocumentiPerLettura)), lEmesso,
                    conSplitPayment, risultato);
    return risultato;
}

namespace {

// The places of a read of so many keys: one for a single key (a single
// document's print, the way the consultation folder and the e-mails read
// each of theirs, binds one value, not a hundred of which all but one are
// null), the block's DocumentiPerLettura otherwise.
int Posti(size_t chiavi)
{
    // A read may carry at most DocumentiPerLettura keys, otherwise there would be more values than
    // places. Every list here keeps to it: the Ids are cut to that size, each document adds at
    // most one customer code, and each code at most one customer.
    return chiavi == 1 ? 1 : ArchivioStampaFatture::DocumentiPerLettura;
}

// "?, ?, ... ?": one placeholder per place. Every read of a block has the
// same text whatever the block holds (the connection prepares it once, and
// once the text of one place); the places left over are null, which matches
// nothing.
const QString &Segnaposti(int posti)
{
    static const QString uno = QStringLiteral("?");
    static const QString blocco = [] {
        QStringList l;
        for (int i = 0; i < ArchivioStampaFatture::DocumentiPerLettura; ++i)
            l << QStringLiteral("?");
        return l.join(QStringLiteral(", "));
    }();
    return posti == 1 ? uno : blocco;
}

// The keys, and nulls for the places left over.
template <typename T> QVariantList ValoriBlocco(const std::vector<T> &chiavi)
{
    // Segnaposti gets its count from the same Posti, so text and values agree as long as both are
    // given the size of the same list. With 100 places, the keys 12, 15 and 31 are followed by 97
    // nulls.
    const int posti = Posti(chiavi.size());
    QVariantList v;
    v.reserve(posti);
    for (const T k : chiavi)
        v << QVariant::fromValue(k);
    while (v.size() < posti)
        v << QVariant();
    return v;
}

// The block's key values once each, in their first order.
template <typename T> void AggiungiUnaVolta(std::vector<T> &v, T k)
{
    // The linear search is enough because these lists never outgrow one block.
    if (std::find(v.cbegin(), v.cend(), k) == v.cend())
        v.push_back(k);
}

} // namespace

// Reads the headers first, since they decide which Ids exist and which customer codes are needed;
// the later queries ask only for the documents found. Customers are joined at the end, after
// leggiClienti has filled the cache.
void ArchivioStampaFatture::leggiBlocco(const qint32 *ids, size_t n, bool lEmesso, bool conSplitPayment,
                                        std::vector<std::optional<DocumentoStampa>> &risultato)
{
    // Repeated Ids are queried once but still answered each time: for 7, 9, 7 the keys are 7 and
    // 9, and the last loop appends three entries.
    std::vector<qint32> chiavi;
    for (size_t i = 0; i < n; ++i)
        AggiungiUnaVolta(chiavi, ids[i]);

    // The headers, by Id.
    QHash<qint32, DocumentoStampa> documenti;
    QSet<qint32> conCodice; // documents whose customer code can match a customer
    std::vector<qint64> codici;
    {
        Recordset rs = Leggi(m_db,
                             (lEmesso ? QStringLiteral("SELECT * FROM FattureEmesse WHERE ID IN (%1)")
                                      : QStringLiteral("SELECT * FROM FattureProForma WHERE ID IN (%1)"))
                                 .arg(Segnaposti(Posti(chiavi.size()))),
                             ValoriBlocco(chiavi));
        for (; !rs.Eof(); rs.MoveNext()) {
            DocumentoStampa d;
            d.lEmesso = lEmesso;
            d.nID = qint32(rs[QStringLiteral("ID")].Intero());
            // The sign is read only for issued documents; a pro forma always counts as positive.
            d.nSegno = lEmesso ? qint16(rs[QStringLiteral("SegnoMovimento")].Intero()) : qint16(1);
            d.nSezionale = int(rs[QStringLiteral("Sezionale")].Intero());
            // The type of the raw value is noted because the number read on the next line does not
            // tell whether the column really held a whole number. nCodRubrica is filled either
            // way, so only conCodice says whether the customer may be looked up.
            const int tipoCodice = rs[QStringLiteral("codRubrica")].Value().metaType().id();
            d.nCodRubrica = rs[QStringLiteral("codRubrica")].Intero();
            d.nNumeroDocumento = rs[QStringLiteral("NumeroDocumento")].Intero();
            d.dDataDocumento = rs[QStringLiteral("DataDocumento")].Data();
            d.nImponibile = rs[QStringLiteral("Imponibile")].Importo();
            d.nIva = rs[QStringLiteral("Iva")].Importo();
            d.nTotaleAltriAddebiti = rs[QStringLiteral("TotaleAltriAddebiti")].Importo();
            d.nCassa1 = rs[QStringLiteral("Cassa1")].Importo();
            d.nCassa2 = rs[QStringLiteral("Cassa2")].Importo();
            d.nRitenutaAcconto = rs[QStringLiteral("RitenutaAcconto")].Importo();
            d.nAltraRitenuta = rs[QStringLiteral("AltraRitenuta")].Importo();
            d.nImportoScontoCassa = rs[QStringLiteral("ImportoScontoCassa")].Importo();
            d.nImporto = rs[QStringLiteral("Importo")].Importo();
            // A code that is null, or not stored as a whole number, matches no customer.
            if (tipoCodice == QMetaType::Int || tipoCodice == QMetaType::LongLong) {
                AggiungiUnaVolta(codici, d.nCodRubrica);
                conCodice.insert(d.nID);
            }
            documenti.insert(d.nID, std::move(d));
        }
    }
    // Ids without a header drop out here. If a single one is left, the following reads use the
    // one-place text even when the header read used the block's.
    std::vector<qint32> trovati;
    for (const qint32 id : chiavi)
        if (documenti.contains(id))
            trovati.push_back(id);

    if (lEmesso && conSplitPayment && !trovati.empty()) {
        // A rejected earlier send keeps its row under the negated Id: both
        // signs are looked for, each through the index on the Id.
        std::vector<qint32> negati;
        // For the documents 12 and 15 the second list is -12 and -15. A row stored under -12 comes
        // back through ABS as 12 and so finds its document.
        for (const qint32 id : trovati)
            negati.push_back(-id);
        // The one arg() fills both %1, giving two equal runs of placeholders; the values must
        // therefore be the positive Ids with their nulls, then the negated ones with theirs.
        // DISTINCT gives one row for a document present under both signs.
        Recordset rs = Leggi(m_db,
                             QStringLiteral("SELECT DISTINCT ABS(IDFatturaEmessa) AS IDDocumento FROM "
                                            "FattureElettroniche WHERE (IDFatturaEmessa IN (%1) OR IDFatturaEmessa "
                                            "IN (%1)) AND EsigibilitaIva = 2")
                                 .arg(Segnaposti(Posti(trovati.size()))),
                             ValoriBlocco(trovati) + ValoriBlocco(negati));
        for (; !rs.Eof(); rs.MoveNext()) {
            auto it = documenti.find(qint32(rs[QStringLiteral("IDDocumento")].Intero()));
            if (it != documenti.end())
                it->lSplitPayment = true;
        }
    }

    // Has to come before the last loop: once it returns, every code in codici has an entry in
    // m_clienti, an empty one if no customer has that code.
    leggiClienti(codici);

    if (!trovati.empty()) {
        // %1 is the column linking a line to its kind of document, %2 the placeholders. The rows
        // arrive in print order within each document, and push_back keeps it, so the ORDER BY is
        // what orders the printed lines.
        Recordset rs =
            Leggi(m_db,
                  QStringLiteral("SELECT %1 AS IDDocumento, RigaInFattura, RichiestaQuantita, Quantita, "
                                 "ImportoUnitario, Importo, TipoAddebito, AliquotaIva FROM ImportiDaFatturare "
                                 "WHERE %1 IN (%2) ORDER BY %1, OrdineRighe, ID")
                      .arg(lEmesso ? QStringLiteral("IDFatturaEmessa") : QStringLiteral("IDFatturaProForma"),
                           Segnaposti(Posti(trovati.size()))),
                  ValoriBlocco(trovati));
        for (; !rs.Eof(); rs.MoveNext()) {
            auto it = documenti.find(qint32(rs[QStringLiteral("IDDocumento")].Intero()));
            if (it == documenti.end())
                continue;
            RigaStampa r;
            r.cRigaInFattura = rs[QStringLiteral("RigaInFattura")].Testo();
            r.lRichiestaQuantita = rs[QStringLiteral("RichiestaQuantita")].Booleano();
            r.nQuantita = rs[QStringLiteral("Quantita")].Importo();
            r.nImportoUnitario = rs[QStringLiteral("ImportoUnitario")].Importo();
            r.nImporto = rs[QStringLiteral("Importo")].Importo();
            r.nTipoAddebito = int(rs[QStringLiteral("TipoAddebito")].Intero());
            r.nAliquotaIva = rs[QStringLiteral("AliquotaIva")].Importo();
            it->righe.push_back(r);
        }
    }

    // Only issued documents get a VAT summary from here; for a pro forma the list stays empty.
    if (lEmesso && !trovati.empty()) {
        // Grouped by the code as text (a null code is ""), compared without
        // regard to case as the code column is; the sums are stored amounts.
        Recordset rs = Leggi(m_db,
                             QStringLiteral("SELECT IDFatturaEmessa AS IDDocumento, COALESCE(SUM(Imponibile), 0) AS "
                                            "Impon, COALESCE(SUM(Iva), 0) AS Imposta, COALESCE(CodSiglaIva, '') "
                                            "COLLATE NOCASE AS SiglaIva FROM FattureEmesseDettaglioIva WHERE "
                                            "IDFatturaEmessa IN (%1) GROUP BY IDFatturaEmessa, COALESCE(CodSiglaIva, "
                                            "'') COLLATE NOCASE ORDER BY 1, 4")
                                 .arg(Segnaposti(Posti(trovati.size()))),
                             ValoriBlocco(trovati));
        for (; !rs.Eof(); rs.MoveNext()) {
            auto it = documenti.find(qint32(rs[QStringLiteral("IDDocumento")].Intero()));
            if (it == documenti.end())
                continue;
            RigaIvaStampa r;
            r.cSiglaIva = rs[QStringLiteral("SiglaIva")].Testo().trimmed();
            // The sums are read as whole numbers in the raw form of Currency, so they pass through
            // daGrezzo and not through Importo() like the single amounts.
            r.nImponibile = Currency::daGrezzo(rs[QStringLiteral("Impon")].Intero());
            r.nImposta = Currency::daGrezzo(rs[QStringLiteral("Imposta")].Intero());
            it->iva.push_back(r);
        }
    }

    for (size_t i = 0; i < n; ++i) {
        auto it = documenti.constFind(ids[i]);
        if (it == documenti.constEnd()) {
            risultato.emplace_back(std::nullopt);
            continue;
        }
        // A copy, not a move out of the hash: an Id asked for twice must find its document still
        // complete the second time.
        DocumentoStampa d = it.value();
        // Without this test the [] below would add an empty entry for a code never looked up, and
        // leggiClienti would then take that code as already read and leave its real customer out
        // of later documents. Documents outside conCodice keep customer, address and note unset.
        if (conCodice.contains(d.nID)) {
            const DatiCliente &c = m_clienti[d.nCodRubrica];
            d.cliente = c.cliente;
            d.sede = c.sede;
            d.cNote = c.cNote;
        }
        risultato.emplace_back(std::move(d));
    }
}

// Makes sure that each code given has an entry in m_clienti, querying only those not yet there. An
// entry is not read again while it is kept, so later documents print the customer as first read.
void ArchivioStampaFatture::leggiClienti(const std::vector<qint64> &codici)
{
    // What is kept stays small: a long batch forgets the customers it met first.
    if (m_clienti.size() + codici.size() > 4096)
        m_clienti.clear();
    // Worked out after the possible clearing, so that a cleared cache gets back all the codes of
    // this block. With 4050 customers kept and 60 codes asked for, 4110 exceeds 4096: the cache is
    // emptied and all 60 are read.
    std::vector<qint64> daLeggere;
    for (const qint64 k : codici)
        if (!m_clienti.contains(k))
            daLeggere.push_back(k);
    if (daLeggere.empty())
        return;

    // Each code starts with an empty entry, so one that matches no customer is remembered too and
    // not searched for again with every document that carries it.
    QHash<qint64, DatiCliente> letti;
    for (const qint64 k : daLeggere)
        letti.insert(k, DatiCliente{});
    // Customer Id -> code, for the addresses and notes.
    QHash<qint32, qint64> codiceDi;
    std::vector<qint32> conSede, conNote;
    {
        Recordset rs = Leggi(m_db,
                             QStringLiteral("SELECT Codice, ID, RagioneSociale, TitoloCortesia, PartitaIva, "
                                            "CodiceFiscale, InserisciNote FROM Rubrica WHERE Codice IN (%1) "
                                            "ORDER BY Codice, ID")
                                 .arg(Segnaposti(Posti(daLeggere.size()))),
                             ValoriBlocco(daLeggere));
        for (; !rs.Eof(); rs.MoveNext()) {
            // If customers 3 and 8 share a code, the ordering brings 3 first; the row of 8 is
            // skipped before it reaches conSede, so its address and notes are not read either.
            auto it = letti.find(rs[QStringLiteral("Codice")].Intero());
            // The first customer of the code (lowest Id) is the document's.
            if (it == letti.end() || it->cliente)
                continue;
            ClienteStampa c;
            c.nId = qint32(rs[QStringLiteral("ID")].Intero());
            c.cRagioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
            c.cTitoloCortesia = rs[QStringLiteral("TitoloCortesia")].Testo();
            c.cPartitaIva = rs[QStringLiteral("PartitaIva")].Testo();
            c.cCodiceFiscale = rs[QStringLiteral("CodiceFiscale")].Testo();
            c.lInserisciNote = rs[QStringLiteral("InserisciNote")].Booleano();
            it->cliente = c;
            // Addresses and notes are stored by customer Id while the cache goes by code; this map
            // leads back from one to the other.
            codiceDi.insert(c.nId, it.key());
            AggiungiUnaVolta(conSede, c.nId);
            // Notes are fetched only for customers flagged for them; for the others cNote stays
            // unset.
            if (c.lInserisciNote)
                AggiungiUnaVolta(conNote, c.nId);
        }
    }
    if (!conSede.empty()) {
        Recordset rs = Leggi(m_db,
                             QStringLiteral("SELECT IDRubrica, Indirizzo, CAP, Comune, Provincia FROM RubricaSedi "
                                            "WHERE IDRubrica IN (%1) ORDER BY IDRubrica, TipoSede, rowid")
                                 .arg(Segnaposti(Posti(conSede.size()))),
                             ValoriBlocco(conSede));
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto k = codiceDi.constFind(qint32(rs[QStringLiteral("IDRubrica")].Intero()));
            if (k == codiceDi.constEnd())
                continue;
            // The code comes from a key of letti, so [] finds an existing entry here and adds
            // none.
            DatiCliente &c = letti[k.value()];
            // The first address (lowest TipoSede) is printed.
            if (c.sede)
                continue;
            SedeStampa s;
            s.cIndirizzo = rs[QStringLiteral("Indirizzo")].Testo();
            // Postcode, town and province may each be missing, and the print can tell that from an
            // empty text; the street is always a plain string.
            s.cCap = TestoONull(rs, QStringLiteral("CAP"));
            s.cComune = TestoONull(rs, QStringLiteral("Comune"));
            s.cProvincia = TestoONull(rs, QStringLiteral("Provincia"));
            c.sede = s;
        }
    }
    if (!conNote.empty()) {
        Recordset rs = Leggi(m_db,
                             QStringLiteral("SELECT IDRubrica, Note FROM RubricaNote WHERE IDRubrica IN (%1) "
                                            "ORDER BY IDRubrica, rowid")
                                 .arg(Segnaposti(Posti(conNote.size()))),
                             ValoriBlocco(conNote));
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto k = codiceDi.constFind(qint32(rs[QStringLiteral("IDRubrica")].Intero()));
            if (k == codiceDi.constEnd())
                continue;
            DatiCliente &c = letti[k.value()];
            // The first note by rowid is kept and later ones are ignored, even when the first is
            // an empty text.
            if (!c.cNote)
                c.cNote = rs[QStringLiteral("Note")].Testo();
        }
    }
    // The entries enter the cache only now, with customer, address and note together, so a read
    // broken off by an exception cannot leave a half-filled customer to be taken as complete
    // later.
    for (auto it = letti.begin(); it != letti.end(); ++it)
        m_clienti.insert(it.key(), std::move(it.value()));
}
