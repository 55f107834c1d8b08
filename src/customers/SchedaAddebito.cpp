/*
 * Carries a charge from its list row to the card's texts and back. Prepara fills ValoriScheda, the
 * shared state the other functions read and change; numbers live there as text and are parsed
 * again whenever a product or a row is needed. DecodificaDescrizione and the two Cambia functions
 * keep the amount in step with quantity and unit price, while importoAbilitato and
 * quantitaInSospeso together decide where the focus may rest. Conferma and Elimina alter the list
 * and return totals computed afresh from all its rows.
 */
#include "customers/SchedaAddebito.h"

#include "common/DateItaliane.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqSistema.h"
#include "customers/ScritturaAddebiti.h"
#include "services/mSiglaIva.h"

namespace tg = tqGestioneTabelle;

namespace SchedaAddebito {

namespace {

const QString FormatoImporto = QStringLiteral("#,##0.00");

QString testo(Currency valore)
{
    return valore.formatta(FormatoImporto);
}

QString etichettaIva(const QString &siglaIva)
{
    return siglaIva + QStringLiteral(" - ") + mSiglaIva::DescrizioneSiglaIva(siglaIva);
}

QString etichettaConto(const QString &conto)
{
    return conto + QStringLiteral(" - ") + mSiglaIva::DescrizioneConto(conto);
}

// The kinds' labels, last of every preparation.
void etichetteTipi(ValoriScheda &v)
{
    v.etichettaTipoAddebito = ValidazioneRubrica::DescrizioneTipoAddebito(v.riga.tipoAddebito);
    v.etichettaTipoServizio = ScritturaAddebiti::DescrizioneTipoServizio(v.tipoServizio);
}

// The amount of a line with a quantity: quantity x unit price, to cents.
void ricalcolaImporto(ValoriScheda &v)
{
    // Both factors are read back from the texts on the card, so the amount follows what the user
    // sees. For example 1,5 x 0,33 makes 0,495, which is rounded and shown as "0,50".
    const Currency prodotto =
        tqGestioneStringhe::ConvertiImporto(v.quantita).per(tqGestioneStringhe::ConvertiImporto(v.importoUnitario));
    v.importo = testo(prodotto.arrotondato(2));
}

bool rigaDellaLista(const std::vector<RigheRubrica::Addebito> &righe, int riga)
{
    // The first test matters for 0: converted to size_t it would pass the second one, and the
    // callers would then index row riga - 1, before the start of the list. With three rows, 1 to 3
    // are accepted.
    return riga >= 1 && size_t(riga) <= righe.size();
}

} // namespace

ValoriScheda NuovaRiga()
{
    ValoriScheda v;
    v.quantita = v.importoUnitario = v.importo = testo(Currency());
    v.riga.nuovaRiga = true;
    etichetteTipi(v);
    return v;
}

ValoriScheda DaRiga(const RigheRubrica::Addebito &a)
{
    ValoriScheda v;
    // Set before the Cambia calls below, which look at this flag to decide whether to recompute
    // the amount.
    v.riga.richiestaQuantita = a.richiestaQuantita;
    v.importoAbilitato = !a.richiestaQuantita;
    // In the order the card writes its fields: quantity and unit price last,
    // so that a line with a quantity shows their product.
    v.descrizione = a.rigaInFattura;
    // This stored amount survives only on a line without a quantity; otherwise the two calls below
    // overwrite it.
    v.importo = testo(a.importo);
    v.inizioPeriodo = DateItaliane::FormatoData(a.inizioPeriodo);
    v.finePeriodo = DateItaliane::FormatoData(a.finePeriodo);
    // For a line with a quantity the unit price is still empty here, so the amount passes through
    // zero; the next call gives the final product, such as 2,00 x 10,00 = "20,00".
    CambiaQuantita(v, testo(a.quantita));
    CambiaImportoUnitario(v, testo(a.importoUnitario));

    v.riga.tipoAddebito = quint8(a.tipoAddebito);
    v.tipoServizio = a.tipoServizio;
    v.id = a.id;
    v.idProForma = a.idProForma;
    v.riga.siglaPrestazione = a.codSiglaPrestazione;
    v.riga.siglaIva = a.codSiglaIva;
    v.riga.contoRicavo = a.codPianoDeiConti;
    v.etichettaIva = etichettaIva(v.riga.siglaIva);
    v.etichettaConto = etichettaConto(v.riga.contoRicavo);
    v.riga.nuovaRiga = false;
    etichetteTipi(v);
    return v;
}

ValoriScheda Prepara(const std::vector<RigheRubrica::Addebito> &righe, int riga)
{
    return rigaDellaLista(righe, riga) ? DaRiga(righe[size_t(riga - 1)]) : NuovaRiga();
}

void DecodificaDescrizione(ValoriScheda &v, const std::shared_ptr<tg::Connessione> &connessione,
                           const QString &siglaIntento)
{
    const ValidazioneRubrica::CompletamentoAddebito c =
        ValidazioneRubrica::Regole(connessione).CompletaAddebito(v.riga, v.descrizione, siglaIntento);
    // The whole row is replaced before the amounts are touched, because CambiaQuantita and
    // CambiaImportoUnitario must see the new service's richiestaQuantita, not that of the previous
    // one.
    v.riga = c.riga;
    if (c.daPrestazione) {
        v.descrizione = c.descrizione;
        // A service without a quantity also clears a request left pending by an earlier decoding.
        v.quantitaInSospeso = c.riga.richiestaQuantita;
        // Quantity first: with the quantity shown, each change recomputes
        // the amount, which the service's own amount then replaces.
        CambiaQuantita(v, testo(c.quantita));
        CambiaImportoUnitario(v, testo(c.importoUnitario));
        v.importo = testo(c.importo);
        // A service with a quantity leaves the amount field as it was: FuocoImporto locks it
        // later, when the focus reaches it.
        if (!c.riga.richiestaQuantita)
            v.importoAbilitato = true;
        v.etichettaTipoAddebito = c.etichettaTipoAddebito;
    }
    // Outside the branch, since the VAT code and the account can change even when the text is not
    // a service code.
    v.etichettaIva = c.etichettaIva;
    v.etichettaConto = c.etichettaConto;
}

QString TestoNumero(const QString &testo)
{
    // Only a minus sign on its own is replaced; "-5" passes unchanged.
    return testo.isEmpty() || testo == QLatin1String("-") ? QStringLiteral("0") : testo;
}

void CambiaQuantita(ValoriScheda &v, const QString &testo)
{
    // The text is kept as typed, not reformatted: "2" stays "2", and with a unit price of "1,25"
    // the amount becomes "2,50".
    v.quantita = TestoNumero(testo);
    if (v.riga.richiestaQuantita)
        ricalcolaImporto(v);
}

void CambiaImportoUnitario(ValoriScheda &v, const QString &testo)
{
    v.importoUnitario = TestoNumero(testo);
    if (v.riga.richiestaQuantita)
        ricalcolaImporto(v);
}

QString FuocoImporto(ValoriScheda &v)
{
    // Works once for each decoding: the flag is cleared below, so the next call returns "" and
    // leaves the focus alone.
    if (!v.quantitaInSospeso)
        return QString();
    // The lock must come with the move to txtQuantita; with the amount still enabled,
    // FuocoQuantita would send the focus straight back to txtImporto.
    v.importoAbilitato = false;
    v.quantitaInSospeso = false;
    return QStringLiteral("txtQuantita");
}

QString FuocoQuantita(const ValoriScheda &v)
{
    return v.importoAbilitato ? QStringLiteral("txtImporto") : QString();
}

RigheRubrica::Addebito Riga(const ValoriScheda &v, RigheRubrica::Addebito a, const RigheRubrica::Casse &casse)
{
    // The base row arrives by value, so the fields not assigned here keep what it held and the
    // caller's row is untouched until the result is assigned.
    a.id = v.id;
    a.idProForma = v.idProForma;
    a.tipoServizio = v.tipoServizio;
    a.tipoAddebito = v.riga.tipoAddebito;
    a.rigaInFattura = v.descrizione;
    a.importo = tqGestioneStringhe::ConvertiImporto(v.importo);
    a.inizioPeriodo = DateItaliane::LeggiData(v.inizioPeriodo);
    a.finePeriodo = DateItaliane::LeggiData(v.finePeriodo);
    a.richiestaQuantita = v.riga.richiestaQuantita;
    a.quantita = tqGestioneStringhe::ConvertiImporto(v.quantita);
    a.importoUnitario = tqGestioneStringhe::ConvertiImporto(v.importoUnitario);
    a.aliquotaIva = mSiglaIva::AliquotaSiglaIva(v.riga.siglaIva);
    a.codSiglaPrestazione = v.riga.siglaPrestazione;
    a.codSiglaIva = v.riga.siglaIva;
    a.codPianoDeiConti = v.riga.contoRicavo;
    // Must follow the assignments of importo and tipoAddebito, from which the contribution is
    // worked out.
    a.previdenziale = RigheRubrica::ContributoPrevidenziale(a.importo, a.tipoAddebito, casse);
    return a;
}

Confermata Conferma(std::vector<RigheRubrica::Addebito> &righe, const ValoriScheda &v, bool nuovaRiga, int nRiga,
                    const RigheRubrica::Casse &casse)
{
    Confermata fatto;
    if (nuovaRiga || !rigaDellaLista(righe, nRiga)) {
        righe.push_back(Riga(v, RigheRubrica::Addebito(), casse));
        // After the append the size is also the new row's 1-based number: adding to two rows gives
        // 3.
        fatto.riga = int(righe.size());
    } else {
        RigheRubrica::Addebito &a = righe[size_t(nRiga - 1)];
        // The current row is its own base, which is how the fields unknown to the card survive the
        // edit.
        a = Riga(v, a, casse);
        fatto.riga = nRiga;
    }
    fatto.totali = PannelloCliente::CalcolaTotaliAddebiti(righe);
    return fatto;
}

QString DomandaEliminazione(const std::vector<RigheRubrica::Addebito> &righe, int riga,
                            const std::shared_ptr<tg::Connessione> &connessione, const QString &titolo)
{
    if (!rigaDellaLista(righe, riga))
        return QString();
    const RigheRubrica::Addebito &a = righe[size_t(riga - 1)];
    // Zero means no pro-forma, so the database is queried only for a charge that names one.
    if (a.idProForma != 0) {
        tg::Recordset rs(connessione,
                         QStringLiteral("SELECT NumeroDocumento, DataDocumento FROM FattureProForma WHERE ID = ?"),
                         {a.idProForma}, tg::adOpenStatic, tg::adLockReadOnly);
        // A pro-forma that is gone holds the charge no more: it is asked like any other.
        if (!rs.Eof())
            throw ValidazioneRubrica::RifiutoScheda(
                ScritturaAddebiti::MessaggioProForma(rs[QStringLiteral("NumeroDocumento")].Testo(),
                                                     rs[QStringLiteral("DataDocumento")].Data()),
                -1, QString(), tqSistema::vbCritical, titolo);
    }
    const QString descrizione = QStringLiteral("Euro ") + testo(a.importo) + QStringLiteral(" - ") + a.rigaInFattura;
    // Trimming keeps spaces at the end of the description from standing before the question mark.
    return QStringLiteral("Confermi l'eliminazione dell'addebito\n") + descrizione.trimmed() + QLatin1Char('?');
}

PannelloCliente::TotaliAddebiti Elimina(std::vector<RigheRubrica::Addebito> &righe, int riga)
{
    if (rigaDellaLista(righe, riga))
        righe.erase(righe.begin() + (riga - 1));
    return PannelloCliente::CalcolaTotaliAddebiti(righe);
}

} // namespace SchedaAddebito
