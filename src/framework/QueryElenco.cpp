#include "framework/QueryElenco.h"

#include "common/tqGestioneStringhe.h"

namespace QueryElenco {

Parti Prepara(const QString &select, const QString &from, const QString &where,
              const MacroPagina::LettoreSessione &sessione)
{
    MacroPagina::Segnaposti segnaposti(sessione);
    Parti p;
    p.select = segnaposti.Sostituisci(select, QLatin1Char('{'), QLatin1Char('}'));
    p.where = segnaposti.Sostituisci(where, QLatin1Char('['), QLatin1Char(']'));
    p.from = segnaposti.Sostituisci(from, QLatin1Char('['), QLatin1Char(']'));
    p.parametri = segnaposti.Parametri();
    return p;
}

Query Componi(const Parti &parti, const QString &chiaveOrdine)
{
    Query q;
    q.testo = QStringLiteral("SELECT ") + parti.select + QStringLiteral(" FROM ") + parti.from;
    if (!parti.where.isEmpty())
        q.testo += QStringLiteral(" WHERE ") + parti.where;
    if (!chiaveOrdine.isEmpty())
        q.testo += QStringLiteral(" ORDER BY ") + chiaveOrdine;
    q.parametri = parti.parametri;
    return q;
}

Query Filtro(const Parti &parti, const QString &chiaveOrdine, const QString &colonnaRicerca, const QString &testo)
{
    Query q;
    const QString numero = QString::number(parti.parametri.size() + 1);
    q.testo = QStringLiteral("SELECT ") + parti.select + QStringLiteral(" FROM ") + parti.from +
              QStringLiteral(" WHERE instr(UCASE(") + colonnaRicerca + QStringLiteral("), UCASE(?") + numero +
              QStringLiteral(")) > 0");
    if (!parti.where.isEmpty())
        q.testo += QStringLiteral(" AND (") + parti.where + QLatin1Char(')');
    if (!chiaveOrdine.isEmpty())
        q.testo += QStringLiteral(" ORDER BY ") + chiaveOrdine;
    q.parametri = parti.parametri;
    q.parametri << testo;
    return q;
}

QString ColonnaRicerca(const QString &chiaveOrdine)
{
    QString c = chiaveOrdine.section(QLatin1Char(','), 0, 0);
    c.remove(QStringLiteral(" DESC"));
    return c;
}

QString CampoRicerca(const QString &colonnaRicerca)
{
    const qsizetype punto = colonnaRicerca.indexOf(QLatin1Char('.'));
    return punto >= 0 ? colonnaRicerca.mid(punto + 1) : colonnaRicerca;
}

QString TestoRicerca(const QString &campo, const QString &testo, int dimensione, bool ancheCodiceFiscale)
{
    QString t = testo;
    if (campo.contains(QLatin1String("Chiave")))
        t = tqGestioneStringhe::NormalizzaTesto(t, true);
    if (campo.contains(QLatin1String("Codice")) &&
        (ancheCodiceFiscale || campo.toUpper() != QLatin1String("CODICEFISCALE"))) {
        // A field of unknown size (a computed column) is only upper-cased and trimmed.
        if (dimensione > 0)
            t = tqGestioneStringhe::AllineaCodice(t, dimensione);
        else
            t = t.toUpper().trimmed();
    }
    return t;
}

} // namespace QueryElenco
