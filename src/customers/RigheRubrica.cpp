/*
 * Derives texts and amounts from the card's rows, and reads and writes the IDs that tell stored
 * rows from new ones. ContributiCasse leaves its two shares unrounded so that
 * ContributoPrevidenziale can round their sum once. Id is built on the same filter as Registrate,
 * so for one list the two results match position by position. ScriviId fills in the IDs after a
 * save, and from then on both take those rows in.
 */
#include "customers/RigheRubrica.h"

#include "database/mDittaInLinea.h"

namespace RigheRubrica {

QString Sede::citta() const
{
    QString t = cap;
    if (!cap.isEmpty() && !comune.isEmpty())
        t += QStringLiteral(" - ");
    t += comune;
    if (!provincia.isEmpty())
        t += QStringLiteral(" (") + provincia + QLatin1Char(')');
    return t;
}

QString Persona::dati() const
{
    return (cognome + QLatin1Char(' ') + nome).trimmed();
}

Currency Abbonamento::importoAnnuo() const
{
    // With manual amounts the months are money and importoPrestazione is ignored: twelve of 50
    // make 600. Otherwise they are quotas: twelve of 0.5 on a service of 100 make 600 too.
    const Currency fattore = importiManuali ? Currency::daUnita(1) : importoPrestazione;
    Currency annuo;
    for (const Currency &m : mesi)
        annuo += m.per(fattore);
    return annuo;
}

Casse CasseAziendaInLinea()
{
    const mDittaInLinea::DatiAziendaInLinea &d = mDittaInLinea::DatiAzienda();
    return {d.AliquotaCassa1, d.AliquotaCassa2, d.RitenutaSuCassa1, d.RitenutaSuCassa2};
}

Contributi ContributiCasse(Currency importo, int tipoAddebito, const Casse &casse)
{
    if (tipoAddebito != 0)
        return {};
    // Both shares are taken on the bare amount, so neither fund depends on the other's final
    // figure. With 1000, rates 4 and 2 and only ritenuta1 set, p1 is 40 and p2 is 0: the first
    // fund gets 40, the second 2% of 1040, so 20.80.
    const Currency p1 =
        !casse.aliquota1.isZero() && casse.ritenuta1 ? importo.percentuale(casse.aliquota1) : Currency();
    const Currency p2 =
        !casse.aliquota2.isZero() && casse.ritenuta2 ? importo.percentuale(casse.aliquota2) : Currency();
    return {(importo + p2).percentuale(casse.aliquota1), (importo + p1).percentuale(casse.aliquota2)};
}

Currency ContributoPrevidenziale(Currency importo, int tipoAddebito, const Casse &casse)
{
    const Contributi c = ContributiCasse(importo, tipoAddebito, casse);
    return (c.cassa1 + c.cassa2).arrotondato(2);
}

Currency Documento::incassato() const
{
    Currency totale;
    for (const IncassoDocumento &i : incassi)
        totale += i.importo;
    return totale;
}

namespace {

template <typename R> std::vector<R> registrate(const std::vector<R> &righe)
{
    std::vector<R> v;
    for (const R &r : righe)
        if (r.id != 0)
            v.push_back(r);
    return v;
}

template <typename R> std::vector<qint32> ids(const std::vector<R> &righe)
{
    std::vector<qint32> v;
    for (const R &r : registrate(righe))
        v.push_back(r.id);
    return v;
}

} // namespace

std::vector<qint32> Id(const std::vector<Abbonamento> &righe)
{
    return ids(righe);
}

std::vector<qint32> Id(const std::vector<Addebito> &righe)
{
    return ids(righe);
}

std::vector<Abbonamento> Registrate(const std::vector<Abbonamento> &righe)
{
    return registrate(righe);
}

std::vector<Addebito> Registrate(const std::vector<Addebito> &righe)
{
    return registrate(righe);
}

void ScriviId(std::vector<Abbonamento> &prestazioni, const std::vector<qint32> &idPrestazioni,
              std::vector<Addebito> &addebiti, const std::vector<qint32> &idAddebiti)
{
    // The size is the one thing checked, so the IDs must come in the order of the rows. The two
    // lists are tested apart: one can be updated while the other is left as it was.
    if (prestazioni.size() == idPrestazioni.size())
        for (size_t i = 0; i < prestazioni.size(); ++i) {
            prestazioni[i].id = idPrestazioni[i];
            prestazioni[i].nuovo = false;
            prestazioni[i].avviamento = false;
        }
    if (addebiti.size() == idAddebiti.size())
        for (size_t i = 0; i < addebiti.size(); ++i)
            addebiti[i].id = idAddebiti[i];
}

} // namespace RigheRubrica
