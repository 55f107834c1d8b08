/*
 * Gathers and writes the general data of an e-invoice in two stages. The gathering functions read
 * the fund amounts and the linked documents from the database into the RecordFattura; the writing
 * functions turn that record into XML text and query nothing. The withholding types must be in the
 * record before the funds are gathered, since they decide each fund's "Ritenuta" flag, and the
 * invoice lines must have filled their VAT detail rows first. ScriviDatiGenerali joins the pieces
 * in the schema's order and leaves two placeholders for values known later.
 */
#include "sdi/DatiGeneraliFE.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "sdi/ContestoRaccoltaFE.h"
#include "sdi/ScritturaXml.h"

namespace tg = tqGestioneTabelle;

namespace mFatturaElettronica {

namespace {

// Wraps the amount with its Currency type kept, so that it reaches AggiungiElementoXml without
// passing through a double.
QVariant Importo(Currency c)
{
    return QVariant::fromValue(c);
}

// The VAT rate and nature of a fund's VAT code; a code that SigleIva does not
// hold gives rate 0 and no nature (no error).
void LeggiSiglaIvaCassa(ContestoRaccolta &ctx, const QString &cSigla, CassaPrevidenziale &c)
{
    // Trimmed as CassaSiglaIva is, so that the code looked up and the code kept in the block are
    // the same text.
    const SiglaIvaFE s = ctx.Sigla(cSigla.trimmed());
    // An early return leaves the rate and nature of the block as the struct initialises them.
    if (!s.trovata)
        return;
    c.CassaAliquotaIva = s.Aliquota;
    c.CassaNatura = s.NuovaNatura;
}

// The fund's own VAT detail rows take their taxable amount, rounded to 2
// decimals, as the e-invoice's. The "Totale importi" row and a row that the
// lines of the same code have already filled stay as they are.
void CompletaImponibileElettronica(ContestoRaccolta &ctx, const QString &cSigla)
{
    // The change is made to the rows held by the context; storing it is a separate step
    // (ScriviElettronica), which falls to whoever owns the context.
    const QString codice = cSigla.trimmed();
    for (RigaDettaglioIvaFE &d : ctx.Dettaglio()) {
        if (!UgualiNocase(d.SiglaRifilata, codice))
            continue;
        // Only the first 14 characters are compared, exactly the length of "Totale importi", so a
        // row with more text after these words is skipped too.
        if (d.Assoggettamento.left(14) == QLatin1String("Totale importi"))
            continue;
        // Any amount other than 0 counts as filled. When both funds share a VAT code, the second
        // call therefore finds the amounts set by the first and does not touch them.
        if (!d.Elettronica.isZero())
            continue;
        // For example a taxable amount of 100.127 becomes 100.13. A row whose amount rounds to 0
        // is still marked as assigned.
        d.Elettronica = d.Imponibile.arrotondato(2);
        d.lAssegnata = true;
    }
}

// Level 1 opens a block and 3 closes it; the elements that carry a value are written with 2. Each
// opening call needs its closing one with the same tag.
void ApriChiudi(QString &cXml, const QString &cTag, bool lApri)
{
    AggiungiElementoXml(cXml, lApri ? 1 : 3, cTag);
}

// One DatiRitenuta block, shared by both withholdings of the record. The type alone decides:
// without it nothing is written, even if the amount is not 0. ConDatiRitenuta tests the same two
// type fields, and the two must stay in step, or lines and funds would say "SI" in a document
// without the block.
QString Ritenuta(const QString &cTipo, Currency nImporto, Currency nAliquota, const QString &cCausale)
{
    if (cTipo.isEmpty())
        return QString();
    QString x;
    ApriChiudi(x, QStringLiteral("DatiRitenuta"), true);
    AggiungiElementoXml(x, 2, QStringLiteral("TipoRitenuta"), cTipo, XmlTesto);
    AggiungiElementoXml(x, 2, QStringLiteral("ImportoRitenuta"), Importo(nImporto), XmlImporto2);
    AggiungiElementoXml(x, 2, QStringLiteral("AliquotaRitenuta"), Importo(nAliquota), XmlImporto2);
    AggiungiElementoXml(x, 2, QStringLiteral("CausalePagamento"), cCausale, XmlTesto);
    ApriChiudi(x, QStringLiteral("DatiRitenuta"), false);
    return x;
}

} // namespace

// Looks at the types and not at the amounts, so a withholding of amount 0 with a type counts as
// carried.
bool ConDatiRitenuta(const RecordFattura &r)
{
    return !r.TipoRitenuta.isEmpty() || !r.TipoAltraRitenuta.isEmpty();
}

// ---- Gathering ----

void RaccogliCassePrevidenziali(ContestoRaccolta &ctx, RecordFattura &r)
{
    // Emptied first, so that gathering twice into the same record does not double the blocks.
    r.Casse.clear();
    if (r.Autofattura)
        return;

    // Brings the numbered fields of the two funds to one shape, so that a single loop applies the
    // same rules to both.
    struct Fondo
    {
        QString cTipo;
        Currency nAliquota;
        QString cSigla;
        Currency nImporto;
        Currency nImponibile;
        bool lRitenuta;
    };
    // Reads the withholding types from the record, which must be there by now: if they came later,
    // each fund would lose its "Ritenuta" flag.
    const bool conRitenuta = ConDatiRitenuta(r);
    // The amounts are read once per context; a caller that has already set them spares the query.
    if (!ctx.Casse) {
        tg::Recordset rs(ctx.Db(),
                         QStringLiteral("SELECT Cassa1, Cassa2, ImponibileCassa1, ImponibileCassa2 "
                                        "FROM FattureEmesse WHERE ID = ?"),
                         {r.IDFatturaEmessa}, tg::adOpenStatic, tg::adLockReadOnly);
        // No such invoice: the record is left without funds and the context without amounts, so a
        // later call would query again.
        if (rs.Eof())
            return;
        ctx.Casse = ContestoRaccolta::ImportiCasse{
            rs[QStringLiteral("Cassa1")].Importo(), rs[QStringLiteral("Cassa2")].Importo(),
            rs[QStringLiteral("ImponibileCassa1")].Importo(), rs[QStringLiteral("ImponibileCassa2")].Importo()};
    }
    // The first fund takes its VAT code from PrimaSiglaIva and the second from UltimaSiglaIva.
    // This order is also the order of the blocks in the file.
    const std::vector<Fondo> fondi{
        {r.TipoCassa1, r.AlqCassa1, r.PrimaSiglaIva, ctx.Casse->Cassa1, ctx.Casse->ImponibileCassa1,
         r.RitenutaSuCassa1},
        {r.TipoCassa2, r.AlqCassa2, r.UltimaSiglaIva, ctx.Casse->Cassa2, ctx.Casse->ImponibileCassa2,
         r.RitenutaSuCassa2},
    };

    for (const Fondo &f : fondi) {
        // No type, or no base (a null base counts as 0): no block, whatever
        // the contribution.
        if (f.cTipo.isEmpty() || f.nImponibile.isZero())
            continue;
        CassaPrevidenziale c;
        c.CassaTipo = f.cTipo;
        c.CassaAliquota = f.nAliquota;
        c.CassaImporto = f.nImporto;
        c.CassaImponibile = f.nImponibile;
        c.CassaSiglaIva = f.cSigla.trimmed();
        // Both conditions are needed: a fund marked as subject to withholding, in a document with
        // no withholding type, gets false.
        c.lRitenuta = conRitenuta && f.lRitenuta;
        LeggiSiglaIvaCassa(ctx, f.cSigla, c);
        // Reached only by funds that give a block, so the detail rows of a fund without type or
        // base are not completed here.
        CompletaImponibileElettronica(ctx, f.cSigla);
        r.Casse.push_back(c);
    }
}

void RaccogliCassePrevidenziali(const std::shared_ptr<tg::Connessione> &db, RecordFattura &r)
{
    // For a caller without a context of its own: one is made for this invoice, and the completed
    // detail rows are written back at the end, after both funds have been handled.
    ContestoRaccolta ctx(db, r.IDFatturaEmessa);
    RaccogliCassePrevidenziali(ctx, r);
    ctx.ScriviElettronica();
}

void RaccogliDatiSupplementari(const std::shared_ptr<tg::Connessione> &db, RecordFattura &r)
{
    r.DatiSupplementari.clear();
    // Rows without a document number are dropped by the query. The order by Tipo matters: the
    // writer emits the blocks as it finds them, and the schema wants orders, contracts,
    // agreements, receipts and linked invoices in this sequence. The ID settles ties, so the
    // output is stable.
    tg::Recordset rs(db,
                     QStringLiteral("SELECT * FROM DatiSupplementari WHERE IDFatturaEmessa = ? "
                                    "AND trim(ifnull(NumeroDocumento, '')) <> '' ORDER BY Tipo, NumeroDocumento, ID"),
                     {r.IDFatturaEmessa}, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        // Kept wide until the range is checked: narrowed to quint8 at once, a stored 256 would
        // turn into 0 and pass for a purchase order.
        const qint64 nTipo = rs[QStringLiteral("Tipo")].Intero();
        // The invoice editor writes kinds 0 to 4 only; a row of any other kind
        // has no element of the schema to go in and is left out.
        if (nTipo < 0 || nTipo > 4)
            continue;
        // Earlier versions stored the references as typed, blanks included.
        DatoSupplementare d;
        d.Tipo = quint8(nTipo);
        d.RiferimentoNumeroLinea = qint32(rs[QStringLiteral("RiferimentoNumeroLinea")].Intero());
        d.NumeroDocumento = rs[QStringLiteral("NumeroDocumento")].Testo().trimmed();
        const QDate data = rs[QStringLiteral("Data")].Data();
        // A missing or invalid date becomes an empty text rather than a made-up day.
        d.Data = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        d.NumItem = rs[QStringLiteral("NumItem")].Testo().trimmed();
        d.CodiceCommessaConvenzione = rs[QStringLiteral("CodiceCommessaConvenzione")].Testo().trimmed();
        d.CodiceCUP = rs[QStringLiteral("CodiceCUP")].Testo().trimmed();
        d.CodiceCIG = rs[QStringLiteral("CodiceCIG")].Testo().trimmed();
        r.DatiSupplementari.push_back(d);
    }
}

// ---- Writing ----

QString ScriviDatiGenerali(const RecordFattura &r)
{
    // The schema fixes the sequence of these elements, so a new one has to go in at its own place:
    // withholdings, stamp duty, funds and discount stand between Numero and the total.
    QString x;
    ApriChiudi(x, QStringLiteral("DatiGenerali"), true);
    ApriChiudi(x, QStringLiteral("DatiGeneraliDocumento"), true);
    AggiungiElementoXml(x, 2, QStringLiteral("TipoDocumento"), r.TipoDocumento, XmlTesto);
    AggiungiElementoXml(x, 2, QStringLiteral("Divisa"), r.Divisa, XmlTesto);
    AggiungiElementoXml(x, 2, QStringLiteral("Data"), r.DataDocumento, XmlData);
    AggiungiElementoXml(x, 2, QStringLiteral("Numero"), r.NumeroDocumento, XmlNormale);
    x += ScriviDatiRitenuta(r);
    x += ScriviDatiAltraRitenuta(r);
    x += ScriviDatiBollo(r);
    x += ScriviCassePrevidenziali(r);
    // A discount of 0 gives no block. The amount is written as a discount ("SC") on the whole
    // document, with no percentage.
    if (!r.ImportoSconto.isZero()) {
        ApriChiudi(x, QStringLiteral("ScontoMaggiorazione"), true);
        AggiungiElementoXml(x, 2, QStringLiteral("Tipo"), QStringLiteral("SC"), XmlTesto);
        AggiungiElementoXml(x, 2, QStringLiteral("Importo"), Importo(r.ImportoSconto), XmlImporto);
        ApriChiudi(x, QStringLiteral("ScontoMaggiorazione"), false);
    }
    // The total is known only once the VAT summary is written: the assembly
    // puts it here (ImportoTotaleDocumento comes before Causale).
    x += SegnapostoImportoTotale;
    AggiungiElementoXml(x, 2, QStringLiteral("Causale"), r.Causale, XmlNormale, 200);
    ApriChiudi(x, QStringLiteral("DatiGeneraliDocumento"), false);
    x += ScriviDatiSupplementari(r);
    x += ScriviDatiSAL(r);
    // The transport documents follow DatiSAL; the assembly fills them in.
    x += SegnapostoDatiDDT;
    ApriChiudi(x, QStringLiteral("DatiGenerali"), false);
    return x;
}

QString ScriviDatiRitenuta(const RecordFattura &r)
{
    return Ritenuta(r.TipoRitenuta, r.ImportoRitenuta, r.AliquotaRitenuta, r.CausalePagamentoRitenuta);
}

// Independent of the first withholding: a document that has only this one gets a single block,
// built from these fields.
QString ScriviDatiAltraRitenuta(const RecordFattura &r)
{
    return Ritenuta(r.TipoAltraRitenuta, r.ImportoAltraRitenuta, r.AliquotaAltraRitenuta,
                    r.CausalePagamentoAltraRitenuta);
}

QString ScriviDatiBollo(const RecordFattura &r)
{
    if (r.ImportoBollo.isZero() && !r.BolloVirtuale)
        return QString();
    // BolloVirtuale is the one element the schema requires in DatiBollo, and
    // "SI" its only value: a block due to the amount alone carries it too.
    QString x;
    ApriChiudi(x, QStringLiteral("DatiBollo"), true);
    AggiungiElementoXml(x, 2, QStringLiteral("BolloVirtuale"), QStringLiteral("SI"), XmlTesto);
    // With the virtual stamp flag set and no amount, the block is still written and 0 is passed on
    // here.
    AggiungiElementoXml(x, 2, QStringLiteral("ImportoBollo"), Importo(r.ImportoBollo), XmlImporto2);
    ApriChiudi(x, QStringLiteral("DatiBollo"), false);
    return x;
}

QString ScriviCassePrevidenziali(const RecordFattura &r)
{
    // The gathering makes the same test; repeated here, it keeps funds out of a self-invoice even
    // if the record's list was filled some other way.
    if (r.Autofattura)
        return QString();
    QString x;
    for (const CassaPrevidenziale &c : r.Casse)
        x += ScriviDatiCassaPrevidenziale(c);
    return x;
}

QString ScriviDatiCassaPrevidenziale(const CassaPrevidenziale &c)
{
    if (c.CassaTipo.isEmpty())
        return QString();
    // Only the rate loses its sign: a stored -4 is written as 4, while the contribution and its
    // base keep the sign they have.
    const Currency nAlCassa = c.CassaAliquota < Currency() ? -c.CassaAliquota : c.CassaAliquota;
    QString x;
    ApriChiudi(x, QStringLiteral("DatiCassaPrevidenziale"), true);
    AggiungiElementoXml(x, 2, QStringLiteral("TipoCassa"), c.CassaTipo, XmlTesto);
    AggiungiElementoXml(x, 2, QStringLiteral("AlCassa"), Importo(nAlCassa), XmlImporto2);
    AggiungiElementoXml(x, 2, QStringLiteral("ImportoContributoCassa"), Importo(c.CassaImporto), XmlImporto2);
    AggiungiElementoXml(x, 2, QStringLiteral("ImponibileCassa"), Importo(c.CassaImponibile), XmlImporto2);
    AggiungiElementoXml(x, 2, QStringLiteral("AliquotaIVA"), Importo(c.CassaAliquotaIva), XmlImporto2);
    // The element is left out altogether when the fund is not subject to withholding, and the
    // schema places it between AliquotaIVA and Natura.
    if (c.lRitenuta)
        AggiungiElementoXml(x, 2, QStringLiteral("Ritenuta"), QStringLiteral("SI"), XmlTesto);
    AggiungiElementoXml(x, 2, QStringLiteral("Natura"), c.CassaNatura, XmlTesto);
    ApriChiudi(x, QStringLiteral("DatiCassaPrevidenziale"), false);
    return x;
}

QString ScriviDatiSupplementari(const RecordFattura &r)
{
    QString x;
    for (const DatoSupplementare &d : r.DatiSupplementari) {
        // An empty name marks a kind without a block; the entry is skipped so that no nameless tag
        // is written.
        const QString cBlocco = NomeBloccoDatiSupplementari(d.Tipo);
        if (cBlocco.isEmpty())
            continue;
        ApriChiudi(x, cBlocco, true);
        AggiungiElementoXml(x, 2, QStringLiteral("RiferimentoNumeroLinea"), d.RiferimentoNumeroLinea, XmlNumero);
        AggiungiElementoXml(x, 2, QStringLiteral("IdDocumento"), d.NumeroDocumento, XmlNormale);
        AggiungiElementoXml(x, 2, QStringLiteral("Data"), d.Data, XmlData);
        AggiungiElementoXml(x, 2, QStringLiteral("NumItem"), d.NumItem, XmlNormale);
        AggiungiElementoXml(x, 2, QStringLiteral("CodiceCommessaConvenzione"), d.CodiceCommessaConvenzione, XmlNormale);
        AggiungiElementoXml(x, 2, QStringLiteral("CodiceCUP"), d.CodiceCUP, XmlNormale);
        AggiungiElementoXml(x, 2, QStringLiteral("CodiceCIG"), d.CodiceCIG, XmlNormale);
        ApriChiudi(x, cBlocco, false);
    }
    return x;
}

// The numbers follow the schema's sequence of the blocks, which is why sorting the rows by Tipo is
// enough to write them in a valid order.
QString NomeBloccoDatiSupplementari(quint8 nTipo)
{
    switch (nTipo) {
    case 0:
        return QStringLiteral("DatiOrdineAcquisto");
    case 1:
        return QStringLiteral("DatiContratto");
    case 2:
        return QStringLiteral("DatiConvenzione");
    case 3:
        return QStringLiteral("DatiRicezione");
    case 4:
        return QStringLiteral("DatiFattureCollegate");
    default:
        return QString();
    }
}

QString ScriviDatiSAL(const RecordFattura &r)
{
    // Phase 0 stands for no phase, and the block has nothing else to carry.
    if (r.RiferimentoFase == 0)
        return QString();
    QString x;
    ApriChiudi(x, QStringLiteral("DatiSAL"), true);
    AggiungiElementoXml(x, 2, QStringLiteral("RiferimentoFase"), int(r.RiferimentoFase), XmlNumero);
    ApriChiudi(x, QStringLiteral("DatiSAL"), false);
    return x;
}

} // namespace mFatturaElettronica
