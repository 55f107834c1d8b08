/*
 * Computes the totals and the VAT summary of an invoice or pro-forma and turns them into label
 * texts and visibility flags. CalcolaTotali works on values handed to it, with the VAT codes read
 * beforehand by LeggiSigleIva, while CaricaDettaglioIva rebuilds the summary from stored rows.
 * Both finish with AggiungiRigaTotali, so a non-empty list ends in a row flagged lTotali that is
 * no VAT row. RegoleTotali carries what differs between the two kinds of document; the shorter
 * overloads that need rules pass the invoice's.
 */
#include "invoicing/TotaliFattura.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "invoicing/CalcoliFattura.h"
#include "invoicing/ControlliFattura.h"
#include "services/mSiglaIva.h"
#include "shell/Avvio.h"

#include <algorithm>

namespace tg = tqGestioneTabelle;
namespace cf = CalcoliFattura;

namespace TotaliFattura {

namespace {

QString TestoAliquota(Currency aliquota)
{
    return aliquota.formatta(QStringLiteral("#,##0.00")) + QLatin1Char('%');
}

// The code as the computation finds it (an unknown code: 22 %, no description).
SiglaIva Sigla(const SigleIva &sigle, const QString &cSigla)
{
    // The search trims the code because LeggiSigleIva stores its keys trimmed.
    const auto trovata = sigle.find(cSigla.trimmed());
    return trovata != sigle.end() ? trovata->second : SiglaIva{Currency::daUnita(22), QString()};
}

// A row with its texts and kept values; the VAT is set from the kept values.
RigaRiepilogoIva NuovaRiga(const QString &cSigla, const QString &cAssoggettamento, Currency nAliquota,
                           Currency nImponibile, const QString &cConto, const SigleIva &sigle,
                           const RegoleTotali &regole)
{
    RigaRiepilogoIva r;
    r.cSiglaIva = cSigla;
    r.cAssoggettamento = cAssoggettamento;
    r.nAliquota = nAliquota;
    // The exemption text is added to cDescrizione only. cAssoggettamento, which RigaIva passes on,
    // stays without it.
    r.cDescrizione = cAssoggettamento;
    if (regole.lDescrizioneEsenzione)
        r.cDescrizione += Sigla(sigle, cSigla).cDescrizioneEsenzione;
    r.nImponibile = nImponibile;
    r.cImponibile = cf::TestoImporto(nImponibile);
    r.nIva = cf::IvaRiga(nImponibile, nAliquota);
    r.cIva = cf::TestoImporto(r.nIva);
    r.cContoRicavo = cConto;
    return r;
}

} // namespace

// The invoice's rules are the default member values of the type, so changing a default there
// changes how invoices are totalled.
RegoleTotali RegoleTotali::Fattura()
{
    return RegoleTotali();
}

// Starts from the invoice's rules and overrides them. Here a line with an empty rate still counts,
// while a line of amount 0 is left out. Labels 6 to 9 are the ones that show the other
// withholding, and 30 is the length to which RigheIva cuts the text.
RegoleTotali RegoleTotali::ProForma()
{
    RegoleTotali r;
    r.tipo = TipoDocumento::ProForma;
    r.lSaltaAliquotaVuota = false;
    r.lSaltaImportoZero = true;
    r.lDescrizioneEsenzione = false;
    r.nLunghezzaAssoggettamento = 30;
    r.nAltraDidascalia0 = 6;
    r.nAltraImporto0 = 7;
    r.nAltraDidascalia1 = 8;
    r.nAltraImporto1 = 9;
    r.lAltraDaImporto0 = true;
    r.lResiduoUltimaColonna = true;
    return r;
}

AliquoteTotali AliquoteTotali::DaStato(const StatoFattura &stato)
{
    // The values are matched by position with the members of AliquoteTotali. Four of them share
    // the type Currency, so the compiler would not notice two rates being swapped.
    return AliquoteTotali{stato.nAlqCassa1,        stato.nAlqCassa2,      stato.nAlqRitenuta,
                          stato.nAlqAltraRitenuta, stato.cSiglaIvaCassa1, stato.cSiglaIvaCassa2,
                          stato.cSiglaIvaEsenzione};
}

// Takes the company's rates first and then refines them with the customer's record. With customer
// code 0, or a code that is not found, the company's rates come back and no exemption code is set.
AliquoteTotali AliquoteProForma(qint32 nCodRubrica, const QDate &dData)
{
    const auto siglaCassa = [](const QString &c) {
        const QString t = c.trimmed();
        // A blank contribution VAT code becomes "22", so the contribution row carries a code.
        return t.isEmpty() ? QStringLiteral("22") : t;
    };
    AliquoteTotali a;
    a.nAlqCassa1 = mDittaInLinea::AliquotaCassa1();
    a.nAlqCassa2 = mDittaInLinea::AliquotaCassa2();
    a.nAlqAltraRitenuta = mDittaInLinea::AliquotaAltraRitenuta();
    a.cSiglaIvaCassa1 = siglaCassa(mDittaInLinea::SiglaIvaCassa1());
    a.cSiglaIvaCassa2 = siglaCassa(mDittaInLinea::SiglaIvaCassa2());
    // Every customer starts from the company's rate.
    a.nAlqRitenuta = mDittaInLinea::AliquotaRitenuta();
    if (nCodRubrica == 0)
        return a;
    tg::Recordset rs(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                     QStringLiteral("SELECT ClientePrivato, AlqRitAcconto, AnnoEsenzione, CodSiglaIvaEsenzione "
                                    "FROM Rubrica WHERE Codice = ?"),
                     {nCodRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return a;
    // The exemption holds only in its own year: one recorded for 2023 is ignored on a document
    // dated 2024. The date is checked first because an invalid QDate reports year 0, which must
    // not be compared with the field.
    if (dData.isValid() &&
        tqGestioneStringhe::CifreIniziali(rs[QStringLiteral("AnnoEsenzione")].Testo()) == dData.year())
        a.cSiglaIvaEsenzione = rs[QStringLiteral("CodSiglaIvaEsenzione")].Testo().trimmed();
    // The company's withholding rate goes in as the starting value and is replaced by the result,
    // so it must already be set at this point.
    a.nAlqRitenuta = ControlliFattura::AliquotaRitenutaDocumento(
        a.nAlqRitenuta, rs[QStringLiteral("ClientePrivato")].Booleano(), rs[QStringLiteral("AlqRitAcconto")].Importo());
    return a;
}

RigaIvaFattura RigaRiepilogoIva::RigaIva() const
{
    return RigaIvaFattura{cSiglaIva, cAssoggettamento, nImponibile, nIva, cContoRicavo, nAliquota};
}

DatiCasse DatiCasse::DaAzienda()
{
    return DatiCasse{mDittaInLinea::RitenutaSuCassa1(), mDittaInLinea::RitenutaSuCassa2(),
                     mDittaInLinea::DescrizioneCassa1(), mDittaInLinea::DescrizioneCassa2()};
}

// Gives the summary rows without the closing totals row. The text is cut in the copy only, so the
// rows on screen keep it whole; a length of 0 means no cut.
std::vector<RigaIvaFattura> RisultatoTotali::RigheIva() const
{
    std::vector<RigaIvaFattura> risultato;
    for (const RigaRiepilogoIva &r : righe)
        if (!r.lTotali) {
            risultato.push_back(r.RigaIva());
            if (nLunghezzaAssoggettamento > 0)
                risultato.back().cAssoggettamento = r.cAssoggettamento.left(nLunghezzaAssoggettamento);
        }
    return risultato;
}

SigleIva LeggiSigleIva(const std::vector<RigaFattura> &righe, const StatoFattura &stato)
{
    return LeggiSigleIva(righe, AliquoteTotali::DaStato(stato));
}

// Reads the VAT codes that CalcolaTotali will look up. For the lines the map supplies only the
// exemption text, since their rate comes with the line; for the contributions it supplies the rate
// as well. Lines with an empty rate are not read here.
SigleIva LeggiSigleIva(const std::vector<RigaFattura> &righe, const AliquoteTotali &stato)
{
    SigleIva sigle;
    const auto leggi = [&sigle](const QString &codice) {
        const QString c = codice.trimmed();
        // A code shared by many lines is looked up in the database once.
        if (!sigle.contains(c))
            sigle.emplace(c, SiglaIva{mSiglaIva::AliquotaSiglaIva(c), DescrizioneEsenzioneIva(c)});
    };
    for (const RigaFattura &riga : righe)
        if (!riga.lAliquotaVuota)
            leggi(riga.cSiglaIva);
    // The exemption code is read too, because it takes the place of both contribution codes when
    // the customer has one.
    for (const QString &codice : {stato.cSiglaIvaCassa1, stato.cSiglaIvaCassa2, stato.cSiglaIvaEsenzione})
        leggi(codice);
    return sigle;
}

RisultatoTotali CalcolaTotali(const std::vector<RigaFattura> &righe, const StatoFattura &stato, Currency nScontoCassa,
                              const DatiCasse &casse, const SigleIva &sigle)
{
    return CalcolaTotali(righe, AliquoteTotali::DaStato(stato), nScontoCassa, casse, sigle, RegoleTotali::Fattura());
}

// Builds the line rows, then the contribution rows and withholdings, then sums the VAT and the
// amount due. Example: one service of 1000 at 22 %, a first contribution of 4 % with VAT at 22 %
// and outside the withholding base, and a withholding of 20 %. The contribution is 40, the taxable
// amount 1040, the VAT 220 + 8.80 = 228.80 and the withholding 200, so the amount due is 1040 +
// 228.80 - 200 = 1068.80.
RisultatoTotali CalcolaTotali(const std::vector<RigaFattura> &righe, const AliquoteTotali &stato, Currency nScontoCassa,
                              const DatiCasse &casse, const SigleIva &sigle, const RegoleTotali &regole)
{
    RisultatoTotali ris;
    ris.nLunghezzaAssoggettamento = regole.nLunghezzaAssoggettamento;
    TotaliDocumento &t = ris.totali;
    Currency nServizi;
    std::vector<RigaRiepilogoIva> &iva = ris.righe;

    // Line rows: one per pair of trimmed VAT code and revenue account, in the
    // order the pair first occurs. Each line enters the services or the
    // other charges rounded on its own; a row rounds its running sum.
    for (const RigaFattura &riga : righe) {
        // A line left out here adds nothing to the services or the other charges either, since the
        // loop moves on before both.
        if ((regole.lSaltaAliquotaVuota && riga.lAliquotaVuota) || (regole.lSaltaImportoZero && riga.nImporto.isZero()))
            continue;
        const QString cSigla = riga.cSiglaIva.trimmed();
        // The rate is not part of the key: a row keeps the rate of the line that opened it, and
        // later lines with the same code and account are taxed at that rate.
        auto trovata = std::find_if(iva.begin(), iva.end(), [&](const RigaRiepilogoIva &r) {
            return r.cSiglaIva.trimmed() == cSigla && r.cContoRicavo == riga.cContoRicavo;
        });
        if (trovata != iva.end()) {
            // The VAT is worked out again on the new sum instead of being added line by line, so
            // rounding does not pile up: lines of 100 and 50 at 22 % give 33 on 150.
            trovata->nImponibile = cf::Arrotondato(trovata->nImponibile + riga.nImporto);
            trovata->cImponibile = cf::TestoImporto(trovata->nImponibile);
            trovata->nIva = cf::IvaRiga(trovata->nImponibile, trovata->nAliquota);
            trovata->cIva = cf::TestoImporto(trovata->nIva);
        } else {
            iva.push_back(NuovaRiga(cSigla, QStringLiteral("Totale importi al ") + TestoAliquota(riga.nAliquotaIva),
                                    cf::Arrotondato(riga.nAliquotaIva), cf::Arrotondato(riga.nImporto),
                                    riga.cContoRicavo, sigle, regole));
        }
        // Type 0 is a service and any other value an other charge. Only services bear
        // contributions and withholdings, though both kinds enter the VAT rows.
        if (riga.nTipoAddebito == 0)
            nServizi += cf::Arrotondato(riga.nImporto);
        else
            t.nTotaleAltriAddebiti += cf::Arrotondato(riga.nImporto);
    }

    // Contributions and withholdings, only on services.
    if (!nServizi.isZero()) {
        // A contribution that is subject to withholding also enters the base of the other
        // contribution. To avoid a circle, that share is first estimated on the services alone.
        // With services of 1000, rates of 4 % and 2 % and both flags set, the estimates are 40 and
        // 20, the bases 1020 and 1040, and the final contributions 40.80 and 20.80.
        const Currency nProvvisoria1 = !stato.nAlqCassa1.isZero() && casse.lRitenutaSuCassa1
                                           ? cf::InMoneta(cf::PerCento(nServizi, stato.nAlqCassa1))
                                           : Currency();
        const Currency nProvvisoria2 = !stato.nAlqCassa2.isZero() && casse.lRitenutaSuCassa2
                                           ? cf::InMoneta(cf::PerCento(nServizi, stato.nAlqCassa2))
                                           : Currency();
        // Adds one contribution as a row of its own, never merged with a line row of the same VAT
        // code, and returns its rounded amount. The row has no revenue account. A customer's
        // exemption code replaces the contribution's own code, and the VAT rate is that of the
        // code finally used.
        const auto contributo = [&](Currency nAliquota, const QString &cSiglaCassa, const QString &cDescrizione,
                                    Currency nBase) {
            const QString cSigla =
                (stato.cSiglaIvaEsenzione.isEmpty() ? cSiglaCassa : stato.cSiglaIvaEsenzione).trimmed();
            const Currency nAliquotaIva = Sigla(sigle, cSigla).nAliquota;
            RigaRiepilogoIva r =
                NuovaRiga(cSigla, cDescrizione + QStringLiteral(" al ") + TestoAliquota(nAliquotaIva), nAliquotaIva,
                          cf::Arrotondato(cf::PerCento(nBase, nAliquota)), QString(), sigle, regole);
            r.lContributo = true;
            iva.push_back(r);
            return r.nImponibile;
        };
        if (!stato.nAlqCassa1.isZero()) {
            t.nImponibileCassa1 = nServizi + nProvvisoria2;
            t.nCassa1 =
                contributo(stato.nAlqCassa1, stato.cSiglaIvaCassa1, casse.cDescrizioneCassa1, t.nImponibileCassa1);
        }
        if (!stato.nAlqCassa2.isZero()) {
            t.nImponibileCassa2 = nServizi + nProvvisoria1;
            t.nCassa2 =
                contributo(stato.nAlqCassa2, stato.cSiglaIvaCassa2, casse.cDescrizioneCassa2, t.nImponibileCassa2);
        }
        // Both withholdings share this base, which takes the final contributions and not the
        // estimates. With the two flagged contributions of 40.80 and 20.80 on services of 1000 it
        // is 1061.60, and a withholding of 20 % comes to 212.32.
        const Currency nBase = nServizi + (casse.lRitenutaSuCassa1 ? t.nCassa1 : Currency()) +
                               (casse.lRitenutaSuCassa2 ? t.nCassa2 : Currency());
        if (!stato.nAlqRitenuta.isZero())
            t.nRitenutaAcconto = cf::InMoneta(cf::PerCento(nBase, stato.nAlqRitenuta));
        if (!stato.nAlqAltraRitenuta.isZero())
            t.nAltraRitenuta = cf::InMoneta(cf::PerCento(nBase, stato.nAlqAltraRitenuta));
    }

    // Brings line and contribution rows to the same rounding and sums them. It must run before the
    // totals row is appended, or that row would be recalculated like a VAT row and its texts
    // overwritten.
    for (RigaRiepilogoIva &r : iva) {
        r.nImponibile = cf::Arrotondato(r.nImponibile);
        r.cImponibile = cf::TestoImporto(r.nImponibile);
        r.nIva = cf::IvaRiga(r.nImponibile, r.nAliquota);
        r.cIva = cf::TestoImporto(r.nIva);
        ris.nImponibileIva += r.nImponibile;
        ris.nTotaleIva += r.nIva;
    }

    t.nCassa1 = cf::Arrotondato(t.nCassa1);
    t.nCassa2 = cf::Arrotondato(t.nCassa2);
    t.nRitenutaAcconto = cf::Arrotondato(t.nRitenutaAcconto);
    t.nAltraRitenuta = cf::Arrotondato(t.nAltraRitenuta);
    ris.nTotaleIva = cf::Arrotondato(ris.nTotaleIva);
    ris.nImponibileIva = cf::Arrotondato(ris.nImponibileIva);

    // Other charges are not part of this taxable amount; they join only in nImporto. The summary's
    // nImponibileIva does include them: services of 1000 and a charge of 50, without
    // contributions, give 1000 here and 1050 there.
    t.nImponibile = nServizi + t.nCassa1 + t.nCassa2;
    t.nIva = ris.nTotaleIva;
    ris.nScontoCassa = nScontoCassa;
    // Withholdings and the cash discount are subtracted after the VAT, so they lower the amount
    // due without touching the tax.
    t.nImporto =
        t.nTotaleAltriAddebiti + t.nImponibile + t.nIva - t.nRitenutaAcconto - t.nAltraRitenuta - ris.nScontoCassa;

    // Last step, after the sums are final; the row must stay at the end of the list.
    AggiungiRigaTotali(iva, ris.nImponibileIva, ris.nTotaleIva);
    return ris;
}

std::vector<RigaRiepilogoIva> CaricaDettaglioIva(qint32 nIdFattura)
{
    return CaricaDettaglioIva(nIdFattura, RegoleTotali::Fattura());
}

// Shows the amounts as they were stored, without recalculating the VAT from the rate. The rows
// come back in the order of their ID. lContributo is not set here, so rows loaded this way cannot
// be told apart by that flag. A document without detail and a failed read both give an empty list.
std::vector<RigaRiepilogoIva> CaricaDettaglioIva(qint32 nIdFattura, const RegoleTotali &regole)
{
    // The table is chosen among fixed texts, never from outside input.
    const QString cSql =
        regole.tipo == TipoDocumento::ProForma
            ? QStringLiteral("SELECT * FROM FattureProFormaDettaglioIva WHERE IDFatturaProForma = ? ORDER BY ID")
            : QStringLiteral("SELECT * FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ? ORDER BY ID");
    std::vector<RigaRiepilogoIva> righe;
    try {
        tg::Recordset rs(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), cSql, {nIdFattura},
                         tg::adOpenStatic, tg::adLockBatchOptimistic);
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaRiepilogoIva r;
            r.cSiglaIva = rs[QStringLiteral("CodSiglaIva")].Testo().trimmed();
            r.cAssoggettamento = rs[QStringLiteral("Assoggettamento")].Testo();
            r.nAliquota = rs[QStringLiteral("AliquotaIva")].Importo();
            r.nImponibile = rs[QStringLiteral("Imponibile")].Importo();
            r.cImponibile = cf::TestoImporto(r.nImponibile);
            r.nIva = rs[QStringLiteral("Iva")].Importo();
            r.cIva = cf::TestoImporto(r.nIva);
            r.cContoRicavo = rs[QStringLiteral("CodPianoDeiConti")].Testo();
            righe.push_back(r);
        }
    } catch (const Errore &) {
        // The detail cannot be read: the summary stays empty, without totals.
        return {};
    }
    Currency nImponibile;
    Currency nIva;
    // A second pass, after the recordset above is closed, because DescrizioneEsenzioneIva opens
    // queries of its own. It lies outside the try, so an Errore raised here would reach the
    // caller.
    for (RigaRiepilogoIva &r : righe) {
        r.cDescrizione = r.cAssoggettamento;
        if (regole.lDescrizioneEsenzione)
            r.cDescrizione += DescrizioneEsenzioneIva(r.cSiglaIva);
        nImponibile += r.nImponibile;
        nIva += r.nIva;
    }
    AggiungiRigaTotali(righe, cf::Arrotondato(nImponibile), cf::Arrotondato(nIva));
    return righe;
}

// An empty summary stays empty instead of showing a lone totals row. The amounts go into the texts
// only, not into nImponibile and nIva, so code that adds up the rows by number does not count them
// twice. Call it once, after the last VAT row.
void AggiungiRigaTotali(std::vector<RigaRiepilogoIva> &righe, Currency nImponibile, Currency nIva)
{
    if (righe.empty())
        return;
    RigaRiepilogoIva r;
    r.lTotali = true;
    r.cDescrizione = QStringLiteral("Totali");
    r.cImponibile = cf::TestoTotale(nImponibile);
    r.cIva = cf::TestoTotale(nIva);
    righe.push_back(r);
}

// Looks up in two steps: the company's table gives the exemption type of the code, ignoring case
// and outer spaces, and the shared table gives the description of that type. The result starts
// with a space and stands in brackets, ready to be appended to a row's text. It is empty when
// either step finds nothing.
QString DescrizioneEsenzioneIva(const QString &cSiglaIva)
{
    QString cRiferimento;
    {
        // The inner block closes this recordset before the second one is opened on the other
        // connection.
        tg::Recordset rs(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                         QStringLiteral("SELECT AswTipoEsenzione FROM SigleIva WHERE trim(Codice) = ? COLLATE NOCASE"),
                         {cSiglaIva.trimmed()}, tg::adOpenStatic, tg::adLockReadOnly);
        if (!rs.Eof() && !rs[QStringLiteral("AswTipoEsenzione")].Testo().trimmed().isEmpty())
            cRiferimento = rs[QStringLiteral("AswTipoEsenzione")].Testo();
    }
    if (cRiferimento.isEmpty())
        return QString();
    tg::Recordset rs(tg::ConnessioneCondivisa(MainModulo::ConnessioneTabelle),
                     QStringLiteral("SELECT AswDescrizione FROM ASWSigleIva WHERE AswCod = ?"), {cRiferimento},
                     tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return QString();
    return QStringLiteral(" (") + rs[QStringLiteral("AswDescrizione")].Testo() + QLatin1Char(')');
}

std::array<int, 5> LarghezzeColonneIva(int nLarghezzaGriglia)
{
    return LarghezzeColonneIva(nLarghezzaGriglia, RegoleTotali::Fattura());
}

// The five widths add up to the grid's width, with one column taking what the fixed ones leave.
// For a grid of 600 that is the second column with 230 on an invoice, or the last with 170 on a
// pro-forma.
std::array<int, 5> LarghezzeColonneIva(int nLarghezzaGriglia, const RegoleTotali &regole)
{
    if (regole.lResiduoUltimaColonna)
        return {50, 180, 100, 100, nLarghezzaGriglia - 50 - 180 - 2 * 100};
    return {70, nLarghezzaGriglia - 70 - 3 * 100, 100, 100, 100};
}

bool AliquoteTutteZero(const StatoFattura &stato)
{
    return AliquoteTutteZero(AliquoteTotali::DaStato(stato));
}

bool AliquoteTutteZero(const AliquoteTotali &aliquote)
{
    return aliquote.nAlqCassa1.isZero() && aliquote.nAlqCassa2.isZero() && aliquote.nAlqRitenuta.isZero() &&
           aliquote.nAlqAltraRitenuta.isZero();
}

// Looks at the stored amounts as well as the rates, so a document saved with a withholding still
// shows it after the rates have been set to 0.
bool NascondiTotaliMemorizzati(const AliquoteTotali &aliquote, const TotaliDocumento &memorizzati)
{
    return AliquoteTutteZero(aliquote) &&
           (memorizzati.nCassa1 + memorizzati.nCassa2 + memorizzati.nRitenutaAcconto + memorizzati.nAltraRitenuta)
               .isZero();
}

std::vector<std::pair<int, bool>> VisibilitaTotali(bool lNascondi, const StatoFattura &stato,
                                                   const std::function<QString(int)> &testoEtichetta)
{
    return VisibilitaTotali(lNascondi, stato.lInserimento, AliquoteTotali::DaStato(stato), testoEtichetta,
                            RegoleTotali::Fattura());
}

// Pairs each label number with whether it is shown. A new document is judged by its rates, a
// stored one by the amounts already written in its labels, so those texts must be filled in before
// this is called for a stored document. testoEtichetta is not called for a new document or when
// lNascondi is set.
std::vector<std::pair<int, bool>> VisibilitaTotali(bool lNascondi, bool lNuovo, const AliquoteTotali &stato,
                                                   const std::function<QString(int)> &testoEtichetta,
                                                   const RegoleTotali &regole)
{
    const auto importo = [&](int n) { return !tqGestioneStringhe::ConvertiImporto(testoEtichetta(n)).isZero(); };
    // The withholding labels depend on lNascondi alone and stay visible even with an amount of 0.
    const bool lRitenuta = !lNascondi;
    const bool lCassa1 = !lNascondi && (lNuovo ? !stato.nAlqCassa1.isZero() : importo(21));
    const bool lCassa2 = !lNascondi && (lNuovo ? !stato.nAlqCassa2.isZero() : importo(24));
    const bool lAltra0 = !lNascondi && (lNuovo ? !stato.nAlqAltraRitenuta.isZero() : importo(regole.nAltraImporto0));
    // With lAltraDaImporto0 the second card follows the first card's amount instead of its own; on
    // a pro-forma both are decided by label 7.
    const bool lAltra1 =
        !lNascondi && (lNuovo ? !stato.nAlqAltraRitenuta.isZero()
                              : importo(regole.lAltraDaImporto0 ? regole.nAltraImporto0 : regole.nAltraImporto1));
    return {
        {22, lRitenuta},
        {23, lRitenuta},
        {29, lRitenuta},
        {28, lRitenuta},
        {20, lCassa1},
        {21, lCassa1},
        {31, lCassa1},
        {30, lCassa1},
        {25, lCassa2},
        {24, lCassa2},
        {26, lCassa2},
        {27, lCassa2},
        {regole.nAltraDidascalia0, lAltra0},
        {regole.nAltraImporto0, lAltra0},
        {regole.nAltraDidascalia1, lAltra1},
        {regole.nAltraImporto1, lAltra1},
    };
}

// Takes the discount as the text typed on screen and reads the company's contribution data and the
// VAT codes anew on each call, so it needs the company's database open.
RisultatoTotali CalcolaTotaliProForma(const std::vector<RigaFattura> &righe, const AliquoteTotali &aliquote,
                                      const QString &cTestoScontoCassa)
{
    return CalcolaTotali(righe, aliquote, tqGestioneStringhe::ConvertiImporto(cTestoScontoCassa),
                         DatiCasse::DaAzienda(), LeggiSigleIva(righe, aliquote), RegoleTotali::ProForma());
}

// Gives the text for each label number. VisibilitaTotali later reads labels 21 and 24 and those of
// the other withholding back as amounts, so these texts must remain convertible to numbers.
std::vector<std::pair<int, QString>> TestiTotali(const RisultatoTotali &totali, const RegoleTotali &regole)
{
    // Each amount on both cards: the value labels of card 0 and card 1.
    const TotaliDocumento &t = totali.totali;
    const auto importo = [](Currency c) { return cf::TestoImporto(c); };
    return {
        {1, importo(t.nImponibile)},
        {38, importo(t.nImponibile)},
        {2, importo(t.nIva)},
        {37, importo(t.nIva)},
        {3, cf::TestoTotale(t.nImporto)},
        {35, cf::TestoTotale(t.nImporto)},
        {18, importo(t.nTotaleAltriAddebiti)},
        {33, importo(t.nTotaleAltriAddebiti)},
        {21, importo(t.nCassa1)},
        {30, importo(t.nCassa1)},
        {24, importo(t.nCassa2)},
        {27, importo(t.nCassa2)},
        {23, importo(t.nRitenutaAcconto)},
        {28, importo(t.nRitenutaAcconto)},
        {regole.nAltraImporto0, importo(t.nAltraRitenuta)},
        {regole.nAltraImporto1, importo(t.nAltraRitenuta)},
        {74, importo(totali.nScontoCassa)},
    };
}

// Each caption belongs to an amount in TestiTotali: 20 to 21, 31 to 30, 25 to 24 and 26 to 27.
// VisibilitaTotali shows or hides caption and amount together, so a renumbered label must be
// changed in all three functions.
std::vector<std::pair<int, QString>> DidascalieTotali(const DatiCasse &casse, const QString &cDescrizioneAltraRitenuta,
                                                      const RegoleTotali &regole)
{
    return {
        {20, casse.cDescrizioneCassa1},
        {31, casse.cDescrizioneCassa1},
        {25, casse.cDescrizioneCassa2},
        {26, casse.cDescrizioneCassa2},
        {regole.nAltraDidascalia0, cDescrizioneAltraRitenuta},
        {regole.nAltraDidascalia1, cDescrizioneAltraRitenuta},
    };
}

} // namespace TotaliFattura
