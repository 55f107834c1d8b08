/*
 * Turns queued charges into one invoice or pro-forma per customer. FiltroDi makes a selection into
 * a WHERE text with its bound values, and the preview, the stamp-duty count and the writing all
 * use that filter, so they pick customers by one rule. Esegui counts and asks first, then reads
 * the charges again inside a transaction and passes each customer's to CalcolaDocumento. The
 * result is stored header first, because the VAT rows, the corrected totals and the charge links
 * need the header's new ID. The link written on a charge is what keeps it out of the next run of
 * the same kind.
 */
#include "invoicing/LottiDocumenti.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/IstruzioniPreparate.h"
#include "common/TipiCampo.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "database/CodicePagamento.h"
#include "database/ManutenzioneAzienda.h"
#include "database/mDittaInLinea.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "invoicing/CalcoliFattura.h"
#include "invoicing/ControlliFattura.h"
#include "services/mSiglaIva.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <utility>

namespace tg = tqGestioneTabelle;
namespace cf = CalcoliFattura;

namespace LottiDocumenti {

namespace {

// Gives the stored form of a VAT code, right-aligned on five characters: "22" becomes "   22". It
// works on a copy because the caller's text is const.
QString Allinea(const QString &codice)
{
    QString c = codice;
    return tqGestioneStringhe::AllineaCodice(c, 5);
}

QString TestoAliquota(Currency aliquota)
{
    return aliquota.formatta(QStringLiteral("#,##0.00"));
}

// x × r / 100 taken to money (four decimals).
Currency Percento(Currency x, Currency r)
{
    return cf::InMoneta(cf::PerCento(x, r));
}

// Round(x × r / 100).
Currency PercentoArrotondato(Currency x, Currency r)
{
    return cf::Arrotondato(cf::PerCento(x, r));
}

} // namespace

// ---- Company values --------------------------------------------------------

ValoriAzienda ValoriAzienda::DaAzienda()
{
    const auto &d = mDittaInLinea::DatiAzienda();
    ValoriAzienda v;
    v.nAlqCassa1 = d.AliquotaCassa1;
    v.nAlqCassa2 = d.AliquotaCassa2;
    v.nAlqRitenuta = d.AliquotaRitenuta;
    v.nAlqAltraRit = d.AliquotaAltraRitenuta;
    // This must come before the contribution codes, which fall back on it when the company has
    // none of its own.
    v.cSiglaIvaDefault = mSiglaIva::SiglaIvaPrestazione(QString(), QString()).trimmed();
    v.cSiglaIvaCassa1 = d.SiglaIvaCassa1.trimmed();
    // The code was trimmed first, so one made only of blanks counts as missing too.
    if (v.cSiglaIvaCassa1.isEmpty())
        v.cSiglaIvaCassa1 = v.cSiglaIvaDefault;
    v.cSiglaIvaCassa2 = d.SiglaIvaCassa2.trimmed();
    if (v.cSiglaIvaCassa2.isEmpty())
        v.cSiglaIvaCassa2 = v.cSiglaIvaDefault;
    // Used for the provisional VAT of the header and, on pro-formas, as the rate of the
    // contribution rows.
    v.nAliquotaDefault = mSiglaIva::AliquotaSiglaIva(QString());
    v.lRitenutaSuCassa1 = d.RitenutaSuCassa1;
    v.lRitenutaSuCassa2 = d.RitenutaSuCassa2;
    v.cDescrizioneCassa1 = d.DescrizioneCassa1;
    v.cDescrizioneCassa2 = d.DescrizioneCassa2;
    return v;
}

ParametriCalcolo ParametriCalcolo::Per(TipoLotto tipo)
{
    ParametriCalcolo p;
    // The three switches move together here, but CalcolaDocumento tests each one separately.
    const bool fatture = tipo == TipoLotto::Fatture;
    p.lBasiIncrociate = fatture;
    p.lCodiciCasse = fatture;
    p.lImponibiliCasse = fatture;
    return p;
}

// ---- The arithmetic of one customer ------------------------------------------

DocumentoCalcolato CalcolaDocumento(const std::vector<Addebito> &addebiti, const DatiCliente &cliente,
                                    const ValoriAzienda &az, const ParametriCalcolo &par, const QDate &dData,
                                    const AliquotaDiSigla &aliquota)
{
    DocumentoCalcolato d;
    // A charge of another kind enters neither total, though it still takes part in the grouping
    // below and so in the detail's totals.
    for (const Addebito &a : addebiti) {
        if (a.tipoAddebito == 0)
            d.nTotale0 += a.nImporto;
        else if (a.tipoAddebito == 1)
            d.nTotale1 += a.nImporto;
    }
    const Currency i0 = d.nTotale0;
    const Currency zero;

    // Contributions and withholdings.
    Currency baseRitenuta;
    // Worked case: services 10000, Cassa1 4%, Cassa2 2%, both subject to withholding. The shares
    // are p1 = 400 and p2 = 200, so Cassa1 is 4% of 10200 = 408 and Cassa2 is 2% of 10400 = 208.
    // The withholding base is 10000 + 408 + 208 = 10616, and a 25% withholding gives 2654.
    if (par.lBasiIncrociate) {
        // Each share is taken from the services alone. Using the final contributions instead would
        // be circular, since each one would need the other first. A fund that is not subject to
        // the withholding adds nothing to the other's base.
        const Currency p1 = (!az.nAlqCassa1.isZero() && az.lRitenutaSuCassa1) ? Percento(i0, az.nAlqCassa1) : zero;
        const Currency p2 = (!az.nAlqCassa2.isZero() && az.lRitenutaSuCassa2) ? Percento(i0, az.nAlqCassa2) : zero;
        d.nCassa1 = PercentoArrotondato(i0 + p2, az.nAlqCassa1);
        d.nCassa2 = PercentoArrotondato(i0 + p1, az.nAlqCassa2);
        if (par.lImponibiliCasse) {
            d.nImponibileCassa1 = cf::Arrotondato(i0 + p2);
            d.nImponibileCassa2 = cf::Arrotondato(i0 + p1);
        }
        baseRitenuta = i0;
        if (az.lRitenutaSuCassa1)
            baseRitenuta += d.nCassa1;
        if (az.lRitenutaSuCassa2)
            baseRitenuta += d.nCassa2;
        const Currency rit = az.nAlqRitenuta.isZero() ? zero : Percento(baseRitenuta, az.nAlqRitenuta);
        const Currency altra = az.nAlqAltraRit.isZero() ? zero : Percento(baseRitenuta, az.nAlqAltraRit);
        // Private customers bear no withholding, so both amounts stay at zero. A customer without
        // a Rubrica row keeps lPrivato false and is treated as liable.
        if (!cliente.lPrivato) {
            d.nRitenutaAcconto = cf::Arrotondato(rit);
            d.nAltraRitenuta = cf::Arrotondato(altra);
        }
    } else {
        // Here the contributions cascade, so Cassa1 must be known before Cassa2. With services
        // 10000, 4% and 2%, Cassa1 is 400, Cassa2 is 2% of 10400 = 208 and the withholding base is
        // 10400. The lRitenutaSuCassa flags play no part in this branch.
        d.nCassa1 = PercentoArrotondato(i0, az.nAlqCassa1);
        d.nCassa2 = PercentoArrotondato(i0 + d.nCassa1, az.nAlqCassa2);
        if (par.lImponibiliCasse) {
            d.nImponibileCassa1 = i0;
            d.nImponibileCassa2 = i0 + d.nCassa1;
        }
        baseRitenuta = i0 + d.nCassa1;
        if (!cliente.lPrivato) {
            d.nRitenutaAcconto = PercentoArrotondato(baseRitenuta, az.nAlqRitenuta);
            d.nAltraRitenuta = PercentoArrotondato(baseRitenuta, az.nAlqAltraRit);
        }
    }

    d.nImponibile = i0 + d.nCassa1 + d.nCassa2;
    // A first estimate that applies the default rate to the whole taxable amount, whatever codes
    // the charges carry. The detail's VAT total normally replaces it below.
    d.nIvaProvvisoria = PercentoArrotondato(d.nImponibile, az.nAliquotaDefault);
    // The other charges are added without VAT in this estimate. Services 1000, other charges 50,
    // no contributions or withholdings and a 22% rate give 1000 + 220 + 50 = 1270.
    d.nImportoProvvisorio =
        d.nTotale1 + i0 + d.nIvaProvvisoria + d.nCassa1 + d.nCassa2 - d.nRitenutaAcconto - d.nAltraRitenuta;

    // Codes and rates of the charges; groups of the non-zero ones by code
    // and account. The code is compared trimmed and without regard to case,
    // as the VAT codes are looked up: a charge stored "22" by an earlier
    // version goes with those stored "   22". A group keeps the code as its
    // charges store it, or the right-aligned form when they store it in
    // different ways.
    QHash<QString, Currency> aliquote;
    // Asks the callback once per distinct trimmed code and remembers the answer for the rest of
    // this document.
    auto aliquotaDi = [&](const QString &codice) {
        const QString chiave = codice.trimmed();
        auto it = aliquote.constFind(chiave);
        if (it == aliquote.constEnd())
            it = aliquote.insert(chiave, aliquota(chiave));
        return *it;
    };
    const QString codicePrestazioni = Allinea(az.cSiglaIvaDefault);
    struct Gruppo
    {
        QString cSiglaIva;
        Currency nImponibile;
    };
    std::map<std::pair<QString, QString>, Gruppo> gruppi;
    d.codici.reserve(addebiti.size());
    for (const Addebito &a : addebiti) {
        CodiceAddebito c;
        c.id = a.id;
        c.cSiglaIva = a.cSiglaIva;
        // Only a service takes the default code. Another charge without a code keeps the empty
        // one, with whatever rate the callback gives for it.
        if (a.tipoAddebito == 0 && a.cSiglaIva.isEmpty()) {
            c.cSiglaIva = codicePrestazioni;
            c.lCodiceCambiato = true;
        }
        c.nAliquota = aliquotaDi(c.cSiglaIva);
        // A charge of zero opens no VAT group, but it still gets an entry in codici. The run
        // therefore links it to the document and it leaves the queue with the others.
        if (!a.nImporto.isZero()) {
            const QString codice = c.cSiglaIva.trimmed();
            // The key is the trimmed upper-case code with the account, and the map's ordering
            // decides the order of the VAT rows. Charges of 100 under "22" and 50 under "   22" on
            // one account make a single group of 150, stored as "   22".
            auto [it, nuovo] = gruppi.try_emplace({codice.toUpper(), a.cConto}, Gruppo{c.cSiglaIva, {}});
            if (!nuovo && it->second.cSiglaIva != c.cSiglaIva)
                it->second.cSiglaIva = Allinea(codice);
            it->second.nImponibile += a.nImporto;
        }
        d.codici.push_back(std::move(c));
    }

    Currency totaleIva;
    Currency totale;
    // The sums are taken before the row is moved into the vector, as its contents cannot be relied
    // on afterwards. Both kinds of row must pass through here, or the final totals would miss
    // them.
    auto aggiungi = [&](RigaIvaLotto r) {
        totaleIva += r.nIva;
        totale += r.nImponibile + r.nIva;
        d.righeIva.push_back(std::move(r));
    };
    // A group whose charges cancel out, such as 100 and -100, still produces a row with amount 0.
    // Contributions of zero, by contrast, are skipped.
    for (const auto &[chiave, gruppo] : gruppi) {
        RigaIvaLotto r;
        r.cSiglaIva = gruppo.cSiglaIva;
        r.cConto = chiave.second;
        r.nImponibile = gruppo.nImponibile;
        r.nAliquota = aliquotaDi(gruppo.cSiglaIva);
        // VAT is worked out on the group's sum and not charge by charge, so rounding happens once
        // per row.
        r.nIva = cf::IvaRiga(r.nImponibile, r.nAliquota);
        r.cAssoggettamento =
            (QStringLiteral("Totale importi al ") + TestoAliquota(r.nAliquota) + QLatin1Char('%')).left(30);
        aggiungi(std::move(r));
    }

    // Contribution rows.
    QString esenzione;
    // The exemption holds only in its own year: one for 2023 is ignored on a document dated 10
    // January 2024. A missing year is 0, which no valid QDate has. The code affects the
    // contribution rows only, as the charges keep theirs.
    if (cliente.trovato && dData.isValid() && dData.year() == cliente.nAnnoEsenzione)
        esenzione = cliente.cSiglaEsenzione.trimmed();
    auto contributo = [&](Currency importo, const QString &codiceAzienda, const QString &descrizione,
                          const QString &testoFisso) {
        if (importo.isZero())
            return;
        RigaIvaLotto r;
        r.lContributo = true;
        r.nImponibile = importo;
        if (par.lCodiciCasse) {
            // The customer's exemption takes precedence over the company's code, and the rate
            // below is that of the code chosen here.
            const QString codice = esenzione.isEmpty() ? codiceAzienda : esenzione;
            r.cSiglaIva = Allinea(codice);
            r.nAliquota = aliquotaDi(codice);
            r.cAssoggettamento =
                (descrizione + QStringLiteral(" al ") + TestoAliquota(r.nAliquota) + QLatin1Char('%')).left(30);
        } else {
            r.cSiglaIva = codicePrestazioni;
            r.nAliquota = az.nAliquotaDefault;
            r.cAssoggettamento = (testoFisso + TestoAliquota(r.nAliquota) + QLatin1Char('%')).left(30);
        }
        r.nIva = cf::IvaRiga(importo, r.nAliquota);
        aggiungi(std::move(r));
    };
    // Called after the charge groups, so the contribution rows close the detail, Cassa1 before
    // Cassa2.
    contributo(d.nCassa1, az.cSiglaIvaCassa1, az.cDescrizioneCassa1, QStringLiteral("Contr. previd. al "));
    contributo(d.nCassa2, az.cSiglaIvaCassa2, az.cDescrizioneCassa2, QStringLiteral("Cassa previd. al "));

    // The withholdings come off only now: up to this point totale is the gross sum of amounts and
    // VAT over the detail rows.
    totale = totale - d.nRitenutaAcconto - d.nAltraRitenuta;
    // A detail that adds up to nothing leaves the provisional figures standing. Charges of 100 and
    // -100 under one code, with no contributions, give VAT 0 and total 0, so the second writing is
    // skipped.
    d.lSecondaScrittura = !(totaleIva + totale).isZero();
    d.nIva = d.lSecondaScrittura ? totaleIva : d.nIvaProvvisoria;
    d.nImporto = d.lSecondaScrittura ? totale : d.nImportoProvvisorio;
    return d;
}

// ---- The run engine ----------------------------------------------------------

namespace {

using tg::Cursore;
using tg::Scrittura;

// ISO text sorts in date order, so the range comparisons on DataDocumento also hold for dates kept
// as text.
QString Ds(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// The charges a selection takes: the WHERE of ImportiDaFatturare (alias i)
// and its bound values. nullopt: the customer text is no customer code.
struct Filtro
{
    // Each ? added to this text needs its value appended to valori in the same order, since the
    // queries built on it bind that list as it is.
    QString sql;
    QVariantList valori;
    bool lCliente = false; // restricted to one customer
};

// A single EXISTS, so that NOT can be put directly in front of it. A customer with no RubricaVarie
// row, or with BloccaFatturazione Null, counts as not suspended.
const QString CondizioneSospeso =
    QStringLiteral("EXISTS (SELECT 1 FROM Rubrica r JOIN RubricaVarie v ON v.IDRubrica=r.ID "
                   "WHERE r.Codice=i.codRubrica AND v.BloccaFatturazione IS NOT NULL)");

std::optional<Filtro> FiltroDi(const Selezione &s)
{
    Filtro f;
    // Shared by both kinds. An invoice run adds no test on IDFatturaProForma, so a charge already
    // on a pro-forma can still be invoiced, while a pro-forma run requires both links to be 0.
    f.sql = QStringLiteral("i.IDFatturaEmessa=0");
    if (s.tipo == TipoLotto::Fatture) {
        // Both conditions are negated EXISTS tests, so a charge whose customer code has no Rubrica
        // row is still taken.
        f.sql += QStringLiteral(" AND NOT ") + CondizioneSospeso +
                 QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Rubrica r WHERE r.Codice=i.codRubrica AND "
                                "COALESCE(r.IPA,'')<>'')");
    } else {
        f.sql += QStringLiteral(" AND i.IDFatturaProForma=0");
        if (s.tipoClienti == TipoClienti::Sospesi)
            f.sql += QStringLiteral(" AND ") + CondizioneSospeso;
        else if (s.tipoClienti == TipoClienti::NonSospesi)
            f.sql += QStringLiteral(" AND NOT ") + CondizioneSospeso;
    }
    const QString testo = s.cCliente.trimmed();
    // With the single-customer choice on but the field empty, no restriction is added and the run
    // covers all customers that pass the other conditions.
    if (s.lSingolo && !testo.isEmpty()) {
        bool ok = false;
        const qint64 codice = testo.toLongLong(&ok);
        // " 120 " selects customer 120, while "12a" stops here. Returning nullopt keeps a mistyped
        // code from widening the run to everyone.
        if (!ok)
            return std::nullopt;
        f.sql += QStringLiteral(" AND i.codRubrica=?");
        f.valori.append(codice);
        f.lCliente = true;
    }
    return f;
}

QString NomeDocumenti(TipoLotto tipo)
{
    return tipo == TipoLotto::Fatture ? QStringLiteral("fatture") : QStringLiteral("fatture pro-forma");
}

QString MessaggioNiente(TipoLotto tipo)
{
    return tipo == TipoLotto::Fatture ? QStringLiteral("Nessuna fattura da preparare!")
                                      : QStringLiteral("Nessuna fattura pro-forma da preparare!");
}

QString MessaggioErrore(TipoLotto tipo)
{
    return QStringLiteral("Preparazione ") + NomeDocumenti(tipo) +
           QStringLiteral(" NON effettuata: Errore durante l'elaborazione dei dati!");
}

QString SqlConteggio(const Filtro &f)
{
    // The inner query gives one row per customer, so counting its rows counts documents. Customer
    // 5 with charges of 100 and 20 and customer 8 with 50 give 2 documents and 170. The outer
    // COALESCE turns the Null sum of an empty selection into 0.
    return QStringLiteral("SELECT COUNT(*), COALESCE(SUM(Totale),0) FROM (SELECT i.codRubrica, "
                          "SUM(CASE WHEN i.TipoAddebito=0 THEN i.Importo ELSE 0 END) AS Importo0, "
                          "SUM(CASE WHEN i.TipoAddebito=1 THEN i.Importo ELSE 0 END) AS Importo1, "
                          "COALESCE(SUM(i.Importo),0) AS Totale FROM ImportiDaFatturare i WHERE ") +
           f.sql + QStringLiteral(" GROUP BY i.codRubrica)");
}

QString SqlAddebiti(const Filtro &f)
{
    // The order by customer is a requirement, because LeggiClienti splits the rows wherever the
    // code changes. It also decides which customer gets which number. The column order must match
    // the indexes read there.
    return QStringLiteral("SELECT i.ID, i.codRubrica, i.TipoAddebito, i.CodSiglaIva, "
                          "i.CodPianoDeiConti, i.Importo FROM ImportiDaFatturare i WHERE ") +
           f.sql + QStringLiteral(" ORDER BY i.codRubrica, i.ID");
}

const QString SqlCliente =
    QStringLiteral("SELECT ClientePrivato, CodSiglaIvaEsenzione, AnnoEsenzione FROM Rubrica WHERE Codice=? LIMIT 1");

QString SqlOccupati(TipoLotto tipo)
{
    // Binds the two bounds of the year, then the first and last number. For invoices only rows
    // with SegnoMovimento=1 make a number taken, while SqlProposta looks at both signs.
    return tipo == TipoLotto::Fatture
               ? QStringLiteral("SELECT DISTINCT NumeroDocumento FROM FattureEmesse WHERE SegnoMovimento=1 "
                                "AND Sezionale=0 AND DataDocumento>=? AND DataDocumento<? AND "
                                "NumeroDocumento BETWEEN ? AND ? ORDER BY NumeroDocumento")
               : QStringLiteral("SELECT DISTINCT NumeroDocumento FROM FattureProForma WHERE "
                                "DataDocumento>=? AND DataDocumento<? AND NumeroDocumento BETWEEN ? AND ? "
                                "ORDER BY NumeroDocumento");
}

QString SqlProposta(TipoLotto tipo)
{
    // Sorted by number and not by date: the row returned is the highest number of the year, with
    // whatever date it bears.
    return tipo == TipoLotto::Fatture
               ? QStringLiteral("SELECT DataDocumento, NumeroDocumento FROM FattureEmesse WHERE Sezionale=0 AND "
                                "DataDocumento>=? AND DataDocumento<? ORDER BY NumeroDocumento DESC LIMIT 1")
               : QStringLiteral("SELECT DataDocumento, NumeroDocumento FROM FattureProForma WHERE "
                                "DataDocumento>=? AND DataDocumento<? ORDER BY NumeroDocumento DESC LIMIT 1");
}

QVariantList Anno(int anno)
{
    // A half-open range: 2024 gives 2024-01-01 included and 2025-01-01 excluded, so a value of 31
    // December with a time part still belongs to the year.
    return {Ds(QDate(anno, 1, 1)), Ds(QDate(anno + 1, 1, 1))};
}

// A customer of the run with its charges.
struct ClienteLotto
{
    qint64 codice = 0;
    std::vector<Addebito> addebiti;
};

// The customers a run takes, by code, with their charges.
std::vector<ClienteLotto> LeggiClienti(tg::Connessione &c, const Filtro &f)
{
    std::vector<ClienteLotto> clienti;
    Cursore cur(c, SqlAddebiti(f), f.valori);
    while (cur.Avanti()) {
        const qint64 codice = cur.Intero(1);
        // Compares with the last customer only, which is enough because the rows arrive sorted by
        // code. Unsorted rows would split one customer over several documents.
        if (clienti.empty() || clienti.back().codice != codice)
            clienti.push_back(ClienteLotto{codice, {}});
        clienti.back().addebiti.push_back(
            Addebito{qint32(cur.Intero(0)), int(cur.Intero(2)), cur.Testo(3), cur.Testo(4), cur.Importo(5)});
    }
    return clienti;
}

DatiCliente LeggiDatiCliente(tg::Connessione &c, qint64 codice)
{
    // Without a Rubrica row the defaults go back unchanged: not private and with no exemption.
    DatiCliente dc;
    Cursore cur(c, SqlCliente, {codice});
    if (cur.Avanti()) {
        dc.trovato = true;
        dc.lPrivato = cur.Booleano(0);
        dc.cSiglaEsenzione = cur.Testo(1).trimmed();
        dc.nAnnoEsenzione = tqGestioneStringhe::CifreIniziali(cur.Testo(2));
    }
    return dc;
}

// The invoice editor's rule on the document's VAT detail: exempt amounts
// above the threshold without stamp duty.
bool RichiedeBollo(const DocumentoCalcolato &d, tg::Connessione &c)
{
    std::vector<RigaIvaFattura> righe;
    righe.reserve(d.righeIva.size());
    for (const RigaIvaLotto &r : d.righeIva) {
        // Contribution rows are passed along with the charge groups, so an exempt contribution
        // counts as well. Codes are trimmed because the detail holds them right-aligned.
        RigaIvaFattura f;
        f.cSiglaIva = r.cSiglaIva.trimmed();
        f.nImponibile = r.nImponibile;
        righe.push_back(std::move(f));
    }
    return ControlliFattura::ImportoEsenteBollo(righe, c) > Currency();
}

} // namespace

MotoreLotti::MotoreLotti(std::shared_ptr<tg::Connessione> connessione) : m_connessione(std::move(connessione)) {}

Proposta MotoreLotti::PropostaNumerazione(TipoLotto tipo, int nAnno) const
{
    Proposta p;
    Cursore c(*m_connessione, SqlProposta(tipo), Anno(nAnno));
    if (c.Avanti()) {
        // If the highest number of the year is 41, dated 15 March, the proposal is 42 with 15
        // March as the earliest date. An empty year keeps the defaults, number 1 and no minimum
        // date.
        p.nNumero = qint32(c.Intero(1) + 1);
        p.dDataMinima = c.Data(0);
    }
    return p;
}

Riepilogo MotoreLotti::Anteprima(const Selezione &selezione) const
{
    Riepilogo r;
    const std::optional<Filtro> f = FiltroDi(selezione);
    // An unusable customer text gives the same zeros as an empty selection, so a caller that must
    // tell them apart has to test FiltroDi itself.
    if (!f)
        return r;
    // One row per customer with its totals by kind (the crosstab of the
    // charges), counted; the plain sum of both kinds is the total shown.
    Cursore c(*m_connessione, SqlConteggio(*f), f->valori);
    if (c.Avanti()) {
        r.nDocumenti = int(c.Intero(0));
        r.nTotale = c.Importo(1);
    }
    return r;
}

QString MotoreLotti::TestoAnteprima(const Selezione &selezione) const
{
    // Tested here because Anteprima would report 0 documents, and the caption would then say there
    // is nothing to prepare instead of staying empty.
    if (!FiltroDi(selezione))
        return QString();
    Riepilogo r;
    try {
        r = Anteprima(selezione);
    } catch (const Errore &) {
        return QString();
    }
    if (r.nDocumenti == 0)
        return MessaggioNiente(selezione.tipo);
    // The rates come from the company cache as it is now, not from the values kept in the
    // selection.
    const auto &d = mDittaInLinea::DatiAzienda();
    QString t = QStringLiteral("Saranno preparate %1 %2 per un totale di € %3\r\n(al netto di Iva")
                    .arg(r.nDocumenti)
                    .arg(NomeDocumenti(selezione.tipo), r.nTotale.formatta(QStringLiteral("#,##0.00")));
    if (!d.AliquotaRitenuta.isZero())
        t += QStringLiteral(", Ritenuta d'acconto");
    if (!(d.AliquotaCassa1 + d.AliquotaCassa2).isZero())
        t += QStringLiteral(", Casse previdenziali");
    t += QLatin1Char(')');
    return t;
}

QString MotoreLotti::DomandaConferma(TipoLotto tipo, int nDocumenti)
{
    return QStringLiteral("Saranno preparate %1 %2.\r\nVuoi continuare?").arg(nDocumenti).arg(NomeDocumenti(tipo));
}

QString MotoreLotti::DomandaBollo(int nFatture)
{
    return QStringLiteral("%1 fatture contengono importi esenti superiori a € 77,47 senza bollo virtuale. "
                          "Vuoi inserire il bollo?")
        .arg(nFatture);
}

// Everything up to inizioScrittura only reads, so the exits before it have nothing to undo. From
// there on, an exit before the commit relies on the transaction to discard what was written.
MotoreLotti::Risultato MotoreLotti::Esegui(const Selezione &s, const Interlocutore &interlocutore)
{
    Risultato ris;
    ris.nPrimoNumero = s.nPrimoNumero;
    auto niente = [&] {
        ris.esito = Esito::NienteDaFare;
        ris.messaggio = MessaggioNiente(s.tipo);
        ris.stile = 64;
        return ris;
    };
    auto errore = [&](const QString &causa) {
        // Starts from a fresh result, so the IDs and numbers gathered before a failure are not
        // reported for documents that were rolled back.
        ris = Risultato();
        ris.nPrimoNumero = s.nPrimoNumero;
        ris.esito = Esito::Errore;
        ris.messaggio = MessaggioErrore(s.tipo);
        ris.stile = 16;
        ris.causa = causa;
        return ris;
    };

    if (!s.dData.isValid() || s.nPrimoNumero < 1)
        return errore(QStringLiteral("Data o primo numero non validi."));
    const std::optional<Filtro> filtro = FiltroDi(s);
    if (!filtro)
        return niente();

    // The count, read before any transaction, and the question.
    int nAnnunciati = 0;
    try {
        nAnnunciati = Anteprima(s).nDocumenti;
    } catch (const Errore &e) {
        return errore(e.Descrizione());
    }
    if (nAnnunciati == 0)
        return niente();
    // A missing callback counts as a No, so nothing is written without an explicit Yes.
    if (!interlocutore.conferma || !interlocutore.conferma(DomandaConferma(s.tipo, nAnnunciati), nAnnunciati)) {
        ris.esito = Esito::Rinuncia;
        return ris;
    }

    const bool fatture = s.tipo == TipoLotto::Fatture;
    const ParametriCalcolo parametri = ParametriCalcolo::Per(s.tipo);
    // A copy, as the selection is const. Rates and VAT codes stay as the card read them, and only
    // the invoice branch refreshes the flags and descriptions, which the pro-forma arithmetic does
    // not use.
    ValoriAzienda azienda = s.azienda;
    if (fatture) {
        // Read at the moment of use, not kept by the window.
        const auto &d = mDittaInLinea::DatiAzienda();
        azienda.lRitenutaSuCassa1 = d.RitenutaSuCassa1;
        azienda.lRitenutaSuCassa2 = d.RitenutaSuCassa2;
        azienda.cDescrizioneCassa1 = d.DescrizioneCassa1;
        azienda.cDescrizioneCassa2 = d.DescrizioneCassa2;
    }
    // Shared by all documents of the run, above the smaller cache inside CalcolaDocumento. The
    // lambda holds it by reference, so clearing it once the transaction is open makes the writing
    // look the rates up again.
    QHash<QString, Currency> aliquote;
    const AliquotaDiSigla aliquota = [&aliquote](const QString &codice) {
        auto it = aliquote.constFind(codice);
        if (it == aliquote.constEnd())
            it = aliquote.insert(codice, mSiglaIva::AliquotaSiglaIva(codice));
        return *it;
    };

    // The stamp-duty question, on the invoices as read now.
    bool lBollo = false;
    // A rehearsal that calculates each invoice without storing anything, just to count those that
    // call for the stamp. When the caller gives no bollo callback, the whole pass is skipped.
    if (fatture && interlocutore.bollo) {
        int nBollo = 0;
        try {
            tg::Connessione &c = *m_connessione;
            for (const ClienteLotto &cl : LeggiClienti(c, *filtro))
                if (RichiedeBollo(CalcolaDocumento(cl.addebiti, LeggiDatiCliente(c, cl.codice), azienda, parametri,
                                                   s.dData, aliquota),
                                  c))
                    ++nBollo;
        } catch (const std::exception &e) {
            return errore(CauseErrori::Eccezione(e));
        }
        // The question is put only if at least one invoice needs it. One answer covers the whole
        // run.
        lBollo = nBollo > 0 && interlocutore.bollo(DomandaBollo(nBollo), nBollo);
    }
    if (interlocutore.inizioScrittura)
        interlocutore.inizioScrittura();

    try {
        // Every page the run changes stays in memory until the commit.
        tg::CacheScritture cache(m_connessione, nAnnunciati);
        // Declared after cache, so it is destroyed first when the block is left, whether normally
        // or through an exception.
        tg::Transazione transazione(m_connessione);
        tg::Connessione &c = *m_connessione;
        // The rates as they stand under the write lock.
        aliquote.clear();

        // The customers and their charges, read again inside the transaction.
        const std::vector<ClienteLotto> clienti = LeggiClienti(c, *filtro);
        // The charges may have been taken by someone else while the questions were open. From here
        // on this second reading counts, not the announced number: with 12 announced and 11 found,
        // 11 documents are written.
        if (clienti.empty()) {
            transazione.rollback();
            return niente();
        }

        // None of the run's numbers may be taken in its sequence.
        const qint64 ultimo = qint64(s.nPrimoNumero) + qint64(clienti.size()) - 1;
        // The year of the document date delimits the sequence. A first number of 15 with three
        // customers means that 15, 16 and 17 must all be free in that year.
        const int anno = s.dData.year();
        {
            QVariantList valori = Anno(anno);
            valori << qint64(s.nPrimoNumero) << ultimo;
            // The inner block closes this cursor before the rollback or the writing that follows.
            Cursore cur(c, SqlOccupati(s.tipo), valori);
            while (cur.Avanti())
                ris.numeriOccupati.push_back(qint32(cur.Intero(0)));
        }
        if (!ris.numeriOccupati.empty()) {
            transazione.rollback();
            QStringList numeri;
            // The message names at most ten numbers and then adds dots, while numeriOccupati keeps
            // the full list for the caller.
            for (size_t i = 0; i < ris.numeriOccupati.size() && i < 10; ++i)
                numeri << QString::number(ris.numeriOccupati[i]);
            if (ris.numeriOccupati.size() > 10)
                numeri << QStringLiteral("...");
            ris.esito = Esito::NumeroOccupato;
            ris.stile = 48;
            ris.messaggio = QStringLiteral("Preparazione ") + NomeDocumenti(s.tipo) +
                            (ris.numeriOccupati.size() == 1
                                 ? QStringLiteral(" NON effettuata: il numero %1 dell'anno %2 è già utilizzato!")
                                 : QStringLiteral(" NON effettuata: i numeri %1 dell'anno %2 sono già utilizzati!"))
                                .arg(numeri.join(QStringLiteral(", ")))
                                .arg(anno);
            return ris;
        }

        // The ? must keep the order in which the values are bound in the loop below. The invoice
        // text has three more than the pro-forma one: the two contribution bases and
        // CodiceIncasso, which a pro-forma stores empty.
        const QString sqlTestata =
            fatture
                ? QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, "
                                 "Imponibile, Iva, Cassa1, Cassa2, ImponibileCassa1, ImponibileCassa2, "
                                 "RitenutaAcconto, AltraRitenuta, TotaleAltriAddebiti, Importo, SegnoMovimento, "
                                 "Sezionale, CodiceIncasso) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, ?)")
                : QStringLiteral("INSERT INTO FattureProForma (codRubrica, NumeroDocumento, DataDocumento, "
                                 "Sezionale, Imponibile, Iva, Cassa1, Cassa2, RitenutaAcconto, AltraRitenuta, "
                                 "TotaleAltriAddebiti, Importo, CodiceIncasso) "
                                 "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, '')");
        const QString sqlSeconda = fatture ? QStringLiteral("UPDATE FattureEmesse SET Iva=?, Importo=? WHERE ID=?")
                                           : QStringLiteral("UPDATE FattureProForma SET Iva=?, Importo=? WHERE ID=?");
        const QString sqlDettaglio =
            fatture ? QStringLiteral("INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, CodSiglaIva, "
                                     "CodPianoDeiConti, Imponibile, AliquotaIva, Iva, Assoggettamento) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)")
                    : QStringLiteral("INSERT INTO FattureProFormaDettaglioIva (IDFatturaProForma, CodSiglaIva, "
                                     "CodPianoDeiConti, Imponibile, AliquotaIva, Iva, Assoggettamento) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)");
        // Both texts take code, rate, document ID and charge ID in that order, so one binding
        // serves them. Only the link column differs, and it is the one FiltroDi tests.
        const QString sqlAddebito =
            fatture ? QStringLiteral("UPDATE ImportiDaFatturare SET CodSiglaIva=?, AliquotaIva=?, IDFatturaEmessa=? "
                                     "WHERE ID=?")
                    : QStringLiteral("UPDATE ImportiDaFatturare SET CodSiglaIva=?, AliquotaIva=?, "
                                     "IDFatturaProForma=? WHERE ID=?");
        const QString data = Ds(s.dData);

        qint32 numero = s.nPrimoNumero;
        ris.idDocumenti.reserve(clienti.size());
        // Customers come in code order and each gets the next number, so the run leaves no gaps,
        // even where a document's total is zero.
        for (const ClienteLotto &cl : clienti) {
            const DocumentoCalcolato d =
                CalcolaDocumento(cl.addebiti, LeggiDatiCliente(c, cl.codice), azienda, parametri, s.dData, aliquota);

            qint64 id = 0;
            {
                Scrittura w(c, sqlTestata);
                // The header goes in with the provisional VAT and total, and the update after the
                // detail rows corrects them.
                w << cl.codice << qint64(numero) << data << d.nImponibile << d.nIvaProvvisoria << d.nCassa1
                  << d.nCassa2;
                if (fatture)
                    w << d.nImponibileCassa1 << d.nImponibileCassa2;
                w << d.nRitenutaAcconto << d.nAltraRitenuta << d.nTotale1 << d.nImportoProvvisorio;
                // The collection code is calculated from the date, the number and the customer, so
                // it needs the number this document finally bears.
                if (fatture)
                    w << mDittaInLinea::CalcolaCodiceIncasso(s.dData, numero, qint32(cl.codice));
                w.Esegui();
                // Must be read before the detail rows are inserted, since those are inserts on the
                // same connection.
                id = w.UltimoId();
            }
            ++numero;
            for (const RigaIvaLotto &r : d.righeIva) {
                Scrittura w(c, sqlDettaglio);
                w << id << r.cSiglaIva << r.cConto << r.nImponibile << r.nAliquota << r.nIva << r.cAssoggettamento;
                w.Esegui();
            }
            // Replaces the provisional figures with the detail's own totals, so the header agrees
            // with its VAT rows. Skipped when lSecondaScrittura is false, as d.nIva and d.nImporto
            // then equal what is already stored.
            if (d.lSecondaScrittura) {
                Scrittura w(c, sqlSeconda);
                w << d.nIva << d.nImporto << id;
                w.Esegui();
            }
            // Covers all the customer's charges, those of zero included. It stores the code and
            // rate actually used along with the link, so a service without a code now carries the
            // default one.
            for (const CodiceAddebito &a : d.codici) {
                Scrittura w(c, sqlAddebito);
                w << a.cSiglaIva << a.nAliquota << id << qint64(a.id);
                w.Esegui();
            }
            // The rule is applied again to the document just calculated, as the charges may differ
            // from those counted for the question. On pro-formas lBollo stays false.
            if (lBollo && RichiedeBollo(d, c)) {
                // What the invoice editor's Yes to its stamp-duty question stores.
                DatiFatturaElettronicaDocumento dati;
                ArchivioFattureEmesse::ImpostaBolloAssolto(dati, true);
                ArchivioFattureEmesse::SalvaDatiFatturaElettronica(c, qint32(id), dati);
            }
            ris.idDocumenti.push_back(qint32(id));
        }
        transazione.commit();
        // The counter already stands one past the last document: three documents from number 15
        // leave it at 18, so the last number is 17.
        ris.nUltimoNumero = numero - 1;
    } catch (const std::exception &e) {
        return errore(CauseErrori::Eccezione(e));
    }

    ris.esito = Esito::Eseguito;
    ris.stile = 64;
    // Tests the filter and not lSingolo, because the choice with an empty field covers many
    // customers. A filter on one code yields a single document, so one number is enough.
    if (filtro->lCliente)
        ris.messaggio = (fatture ? QStringLiteral("Fattura numero %1 preparata con successo!")
                                 : QStringLiteral("Fattura pro-forma numero %1 preparata con successo!"))
                            .arg(s.nPrimoNumero);
    else
        ris.messaggio = QStringLiteral("Sono state preparate con successo le %1 dalla numero %2 alla numero %3")
                            .arg(NomeDocumenti(s.tipo))
                            .arg(s.nPrimoNumero)
                            .arg(ris.nUltimoNumero);
    if (fatture) {
        // After the commit, outside the transaction: the pro-formas whose
        // rows this run invoiced become closed.
        try {
            // The invoices are already committed, so an Errore here does not change the outcome:
            // the result stays Eseguito and only causa carries the reason.
            mDittaInLinea::AggiornaPartiteProForma();
        } catch (const Errore &e) {
            ris.causa = e.Descrizione();
        }
    }
    return ris;
}

std::vector<MotoreLotti::Lettura> MotoreLotti::Letture(const Selezione &s)
{
    const std::optional<Filtro> f = FiltroDi(s);
    if (!f)
        return {};
    // An invalid date is replaced by a fixed year, so the bounds bound below are still real dates.
    const int anno = s.dData.isValid() ? s.dData.year() : 2000;
    QVariantList occupati = Anno(anno);
    // The number range and the customer code 1 are only sample values: the queries need something
    // to bind, and nothing is executed here.
    occupati << qint64(s.nPrimoNumero) << qint64(s.nPrimoNumero) + 10;
    return {{SqlConteggio(*f), f->valori},
            {SqlAddebiti(*f), f->valori},
            {SqlCliente, {qint64(1)}},
            {SqlOccupati(s.tipo), occupati},
            {SqlProposta(s.tipo), Anno(anno)}};
}

} // namespace LottiDocumenti
