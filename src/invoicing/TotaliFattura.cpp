#include "invoicing/TotaliFattura.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "invoicing/CalcoliFattura.h"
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
    const auto trovata = sigle.find(cSigla.trimmed());
    return trovata != sigle.end() ? trovata->second : SiglaIva{Currency::daUnita(22), QString()};
}

// A row with its texts and kept values; the VAT is set from the kept values.
RigaRiepilogoIva NuovaRiga(const QString &cSigla, const QString &cAssoggettamento, Currency nAliquota,
                           Currency nImponibile, const QString &cConto, const SigleIva &sigle)
{
    RigaRiepilogoIva r;
    r.cSiglaIva = cSigla;
    r.cAssoggettamento = cAssoggettamento;
    r.nAliquota = nAliquota;
    r.cDescrizione = cAssoggettamento + Sigla(sigle, cSigla).cDescrizioneEsenzione;
    r.nImponibile = nImponibile;
    r.cImponibile = cf::TestoImporto(nImponibile);
    r.nIva = cf::IvaRiga(nImponibile, nAliquota);
    r.cIva = cf::TestoImporto(r.nIva);
    r.cContoRicavo = cConto;
    return r;
}

} // namespace

RigaIvaFattura RigaRiepilogoIva::RigaIva() const
{
    return RigaIvaFattura{cSiglaIva, cAssoggettamento, nImponibile, nIva, cContoRicavo, nAliquota};
}

DatiCasse DatiCasse::DaAzienda()
{
    return DatiCasse{mDittaInLinea::RitenutaSuCassa1(), mDittaInLinea::RitenutaSuCassa2(),
                     mDittaInLinea::DescrizioneCassa1(), mDittaInLinea::DescrizioneCassa2()};
}

std::vector<RigaIvaFattura> RisultatoTotali::RigheIva() const
{
    std::vector<RigaIvaFattura> risultato;
    for (const RigaRiepilogoIva &r : righe)
        if (!r.lTotali)
            risultato.push_back(r.RigaIva());
    return risultato;
}

SigleIva LeggiSigleIva(const std::vector<RigaFattura> &righe, const StatoFattura &stato)
{
    SigleIva sigle;
    const auto leggi = [&sigle](const QString &codice) {
        const QString c = codice.trimmed();
        if (!sigle.contains(c))
            sigle.emplace(c, SiglaIva{mSiglaIva::AliquotaSiglaIva(c), DescrizioneEsenzioneIva(c)});
    };
    for (const RigaFattura &riga : righe)
        if (!riga.lAliquotaVuota)
            leggi(riga.cSiglaIva);
    for (const QString &codice : {stato.cSiglaIvaCassa1, stato.cSiglaIvaCassa2, stato.cSiglaIvaEsenzione})
        leggi(codice);
    return sigle;
}

RisultatoTotali CalcolaTotali(const std::vector<RigaFattura> &righe, const StatoFattura &stato, Currency nScontoCassa,
                              const DatiCasse &casse, const SigleIva &sigle)
{
    RisultatoTotali ris;
    TotaliDocumento &t = ris.totali;
    Currency nServizi;
    std::vector<RigaRiepilogoIva> &iva = ris.righe;

    // Line rows: one per pair of trimmed VAT code and revenue account, in the
    // order the pair first occurs. Each line enters the services or the
    // other charges rounded on its own; a row rounds its running sum.
    for (const RigaFattura &riga : righe) {
        if (riga.lAliquotaVuota)
            continue;
        const QString cSigla = riga.cSiglaIva.trimmed();
        auto trovata = std::find_if(iva.begin(), iva.end(), [&](const RigaRiepilogoIva &r) {
            return r.cSiglaIva.trimmed() == cSigla && r.cContoRicavo == riga.cContoRicavo;
        });
        if (trovata != iva.end()) {
            trovata->nImponibile = cf::Arrotondato(trovata->nImponibile + riga.nImporto);
            trovata->cImponibile = cf::TestoImporto(trovata->nImponibile);
            trovata->nIva = cf::IvaRiga(trovata->nImponibile, trovata->nAliquota);
            trovata->cIva = cf::TestoImporto(trovata->nIva);
        } else {
            iva.push_back(NuovaRiga(cSigla, QStringLiteral("Totale importi al ") + TestoAliquota(riga.nAliquotaIva),
                                    cf::Arrotondato(riga.nAliquotaIva), cf::Arrotondato(riga.nImporto),
                                    riga.cContoRicavo, sigle));
        }
        if (riga.nTipoAddebito == 0)
            nServizi += cf::Arrotondato(riga.nImporto);
        else
            t.nTotaleAltriAddebiti += cf::Arrotondato(riga.nImporto);
    }

    // Contributions and withholdings, only on services.
    if (!nServizi.isZero()) {
        const Currency nProvvisoria1 = !stato.nAlqCassa1.isZero() && casse.lRitenutaSuCassa1
                                           ? cf::InMoneta(cf::PerCento(nServizi, stato.nAlqCassa1))
                                           : Currency();
        const Currency nProvvisoria2 = !stato.nAlqCassa2.isZero() && casse.lRitenutaSuCassa2
                                           ? cf::InMoneta(cf::PerCento(nServizi, stato.nAlqCassa2))
                                           : Currency();
        const auto contributo = [&](Currency nAliquota, const QString &cSiglaCassa, const QString &cDescrizione,
                                    Currency nBase) {
            const QString cSigla =
                (stato.cSiglaIvaEsenzione.isEmpty() ? cSiglaCassa : stato.cSiglaIvaEsenzione).trimmed();
            const Currency nAliquotaIva = Sigla(sigle, cSigla).nAliquota;
            RigaRiepilogoIva r =
                NuovaRiga(cSigla, cDescrizione + QStringLiteral(" al ") + TestoAliquota(nAliquotaIva), nAliquotaIva,
                          cf::Arrotondato(cf::PerCento(nBase, nAliquota)), QString(), sigle);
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
        const Currency nBase = nServizi + (casse.lRitenutaSuCassa1 ? t.nCassa1 : Currency()) +
                               (casse.lRitenutaSuCassa2 ? t.nCassa2 : Currency());
        if (!stato.nAlqRitenuta.isZero())
            t.nRitenutaAcconto = cf::InMoneta(cf::PerCento(nBase, stato.nAlqRitenuta));
        if (!stato.nAlqAltraRitenuta.isZero())
            t.nAltraRitenuta = cf::InMoneta(cf::PerCento(nBase, stato.nAlqAltraRitenuta));
    }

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

    t.nImponibile = nServizi + t.nCassa1 + t.nCassa2;
    t.nIva = ris.nTotaleIva;
    ris.nScontoCassa = nScontoCassa;
    t.nImporto =
        t.nTotaleAltriAddebiti + t.nImponibile + t.nIva - t.nRitenutaAcconto - t.nAltraRitenuta - ris.nScontoCassa;

    AggiungiRigaTotali(iva, ris.nImponibileIva, ris.nTotaleIva);
    return ris;
}

std::vector<RigaRiepilogoIva> CaricaDettaglioIva(qint32 nIdFattura)
{
    std::vector<RigaRiepilogoIva> righe;
    try {
        tg::Recordset rs(
            tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
            QStringLiteral("SELECT * FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ? ORDER BY ID"),
            {nIdFattura}, tg::adOpenStatic, tg::adLockBatchOptimistic);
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
    for (RigaRiepilogoIva &r : righe) {
        r.cDescrizione = r.cAssoggettamento + DescrizioneEsenzioneIva(r.cSiglaIva);
        nImponibile += r.nImponibile;
        nIva += r.nIva;
    }
    AggiungiRigaTotali(righe, cf::Arrotondato(nImponibile), cf::Arrotondato(nIva));
    return righe;
}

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

QString DescrizioneEsenzioneIva(const QString &cSiglaIva)
{
    QString cRiferimento;
    {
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
    return {70, nLarghezzaGriglia - 70 - 3 * 100, 100, 100, 100};
}

bool AliquoteTutteZero(const StatoFattura &stato)
{
    return stato.nAlqCassa1.isZero() && stato.nAlqCassa2.isZero() && stato.nAlqRitenuta.isZero() &&
           stato.nAlqAltraRitenuta.isZero();
}

std::vector<std::pair<int, bool>> VisibilitaTotali(bool lNascondi, const StatoFattura &stato,
                                                   const std::function<QString(int)> &testoEtichetta)
{
    const auto importo = [&](int n) { return !tqGestioneStringhe::ConvertiImporto(testoEtichetta(n)).isZero(); };
    const bool lNuovo = stato.lInserimento;
    const bool lRitenuta = !lNascondi;
    const bool lCassa1 = !lNascondi && (lNuovo ? !stato.nAlqCassa1.isZero() : importo(21));
    const bool lCassa2 = !lNascondi && (lNuovo ? !stato.nAlqCassa2.isZero() : importo(24));
    const bool lAltra68 = !lNascondi && (lNuovo ? !stato.nAlqAltraRitenuta.isZero() : importo(68));
    const bool lAltra71 = !lNascondi && (lNuovo ? !stato.nAlqAltraRitenuta.isZero() : importo(71));
    return {
        {22, lRitenuta}, {23, lRitenuta}, {29, lRitenuta}, {28, lRitenuta}, {20, lCassa1}, {21, lCassa1},
        {31, lCassa1},   {30, lCassa1},   {25, lCassa2},   {24, lCassa2},   {26, lCassa2}, {27, lCassa2},
        {69, lAltra68},  {68, lAltra68},  {70, lAltra71},  {71, lAltra71},
    };
}

} // namespace TotaliFattura
