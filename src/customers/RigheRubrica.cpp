#include "customers/RigheRubrica.h"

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
    const Currency fattore = importiManuali ? Currency::daUnita(1) : importoPrestazione;
    Currency annuo;
    for (const Currency &m : mesi)
        annuo += m.per(fattore);
    return annuo;
}

Currency Documento::incassato() const
{
    Currency totale;
    for (const IncassoDocumento &i : incassi)
        totale += i.importo;
    return totale;
}

namespace {

template <typename R> std::vector<qint32> ids(const std::vector<R> &righe)
{
    std::vector<qint32> v;
    for (const R &r : righe)
        if (r.id != 0)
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

void ScriviId(std::vector<Abbonamento> &prestazioni, const std::vector<qint32> &idPrestazioni,
              std::vector<Addebito> &addebiti, const std::vector<qint32> &idAddebiti)
{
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
