/*
 * Holds the lookup lists as one constant table and works out which search option a list starts
 * with. A caller finds a row with Cerca, opens its window and passes the row with the typed code
 * to OpzioneRicerca. Most rows carry a fixed option; for the customer rows the typed text decides.
 */
#include "shell/ElenchiF4.h"

#include "common/tqGestioneStringhe.h"
#include "framework/DirettiveCampo.h"

namespace ElenchiF4 {

namespace {
struct Riga
{
    const char *metodo;
    const char *finestra;
    Opzione tipo;
    qint32 opzione;
};

// The 0 in the two customer rows is never used as an option, because OpzioneRicerca reads the last
// column only for Fissa. Names must differ by more than letter case, since Cerca stops at the
// first match.
const Riga righe[] = {
    {"ElencoClienti", "frmRubrica", Opzione::Clienti, 0},
    {"ElencoClientiF4", "frmRubricaF4", Opzione::ClientiF4, 0},
    {"ElencoProgrammi", "frmTabellaProgrammi", Opzione::Fissa, 1},
    {"ElencoPrestazioni", "frmPrestazioni", Opzione::Fissa, 2},
    {"ElencoPrestazioniF4", "frmPrestazioniF4", Opzione::Fissa, 2},
    {"ElencoPrestazioniF4Raggruppamenti", "frmPrestazioniF4Raggruppamenti", Opzione::Fissa, 1},
    {"ElencoRaggruppamenti", "frmRaggruppamentiStatistici", Opzione::Fissa, 1},
    {"ElencoSigleIva", "frmSigleIva", Opzione::Fissa, 1},
    {"ElencoPianoDeiConti", "frmPianoDeiConti", Opzione::Fissa, 1},
    {"ElencoCodiceStatiEsteri", "frmTabellaCodiceStatiEsteri", Opzione::Fissa, 1},
    {"ElencoGruppi", "frmGruppi", Opzione::Fissa, 1},
    {"ElencoGruppiF4", "frmGruppiF4", Opzione::Fissa, 1},
    {"ElencoApriazienda", "frmApri", Opzione::Fissa, 1},
    {"ElencoNumeriRegistrazioneF4", "frmSDINumeriRegistrazioneF4", Opzione::Fissa, 1},
    {"ElencoComuni", "frmComuniF4", Opzione::Fissa, 1},
    {"ElencoAbbonamenti", "frmAbbonamentiF4", Opzione::Fissa, 1},
    {"ElencoDocumentiStandardF4", "frmElencoDocumentiStandardF4", Opzione::Fissa, 1},
    {"ElencoFattureF4", "frmFatturaF4", Opzione::Fissa, 1},
    {"ElencoTipoCassaF4", "frmTipoCassaF4", Opzione::Fissa, 1},
    {"ElencoCausalePagamentoF4", "frmCausalePagamentoF4", Opzione::Fissa, 1},
    {"ElencoRegimeFiscaleF4", "frmRegimeFiscaleF4", Opzione::Fissa, 1},
    {"ElencoModalitaPagamentoF4", "frmModalitaPagamentoF4", Opzione::Fissa, 1},
    {"ElencoPraticheF4", "frmPraticheF4", Opzione::Fissa, 1},
    {"ElencoASWSigleIvaF4", "frmASWSigleIvaF4", Opzione::Fissa, 1},
    {"ElencoASWTipologiaDocumentoF4", "frmASWTipologiaDocumentoF4", Opzione::Fissa, 1},
    {"ElencoNazioni", "frmNazioniF4", Opzione::Fissa, 1},
    {"ElencoAltreRitenuteF4", "frmAltreRitenute", Opzione::Fissa, 1},
};
} // namespace

// Converted once, at the first call, and constant afterwards, so the pointers that Cerca returns
// into this vector stay valid until the program ends.
const std::vector<Elenco> &Elenchi()
{
    static const std::vector<Elenco> elenchi = [] {
        std::vector<Elenco> e;
        for (const Riga &r : righe)
            e.push_back({QString::fromLatin1(r.metodo), QString::fromLatin1(r.finestra), r.tipo, r.opzione});
        return e;
    }();
    return elenchi;
}

const Elenco *Cerca(const QString &metodo)
{
    for (const Elenco &e : Elenchi())
        if (e.metodo.compare(metodo, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

qint32 OpzioneRicerca(const Elenco &elenco, const QString &testoCodice)
{
    if (elenco.tipo == Opzione::Fissa)
        return elenco.opzione;
    // The VAT test comes before the digits test: a VAT number made only of digits would otherwise
    // be searched as a customer code. Empty text skips it.
    if (!testoCodice.isEmpty() && DirettiveCampo::EPartitaIva(testoCodice))
        return 3;
    const bool cifre = tqGestioneStringhe::SoloCifre(testoCodice);
    // The two customer windows number the same searches the other way round: a digits-only code
    // that is no VAT number gives 1 here and 2 for ClientiF4, a name gives 2 here and 1 there.
    if (elenco.tipo == Opzione::Clienti)
        return cifre ? 1 : 2;
    return cifre ? 2 : 1;
}

} // namespace ElenchiF4
