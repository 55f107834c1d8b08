/*
 * Builds and runs the UPDATE and DELETE statements that remove a parent's child rows as a whole
 * set, by mark or by ID. Each takes its table name through nome and its WHERE from dove, whose
 * single ? is the parent's key. No transaction is opened here, so the caller's must span marking,
 * rewriting and sweeping.
 */
#include "common/RigheFiglie.h"

#include "common/Connessione.h"
#include "common/Errore.h"

#include <QRegularExpression>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace RigheFiglie {

namespace {

const QString Origine = QStringLiteral("RigheFiglie");

// A name can't be bound like a value, so it is checked before it joins the SQL; an empty one or
// "Tabella.Campo" throws.
const QString &nome(const QString &n)
{
    static const QRegularExpression semplice(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!semplice.match(n).hasMatch())
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Nome non valido: \"%1\".").arg(n), Origine);
    return n;
}

// " WHERE <padre> = ?" with the condition, if any.
QString dove(const Figlie &f)
{
    QString w = QStringLiteral(" WHERE ") + nome(f.padre) + QStringLiteral(" = ?");
    // Without the parentheses, "A = 1 OR B = 2" would also match other parents' rows.
    if (!f.condizione.isEmpty())
        w += QStringLiteral(" AND (") + f.condizione + QLatin1Char(')');
    return w;
}

} // namespace

int EliminaTutte(tg::Connessione &c, const Figlie &f, const QVariant &padre)
{
    return c.Esegui(QStringLiteral("DELETE FROM ") + nome(f.tabella) + dove(f), {padre});
}

Segnate::Segnate(tg::Connessione &c, Figlie f, QVariant padre, bool nuovo)
    : m_connessione(c), m_figlie(std::move(f)), m_padre(std::move(padre)), m_nuovo(nuovo)
{
    if (!m_nuovo)
        m_connessione.Esegui(QStringLiteral("UPDATE ") + nome(m_figlie.tabella) +
                                 QStringLiteral(" SET FlagElimina = 1") + dove(m_figlie),
                             {m_padre});
}

int Segnate::Spazza()
{
    if (m_nuovo)
        return 0;
    // The parent and condition are tested again, so marks on another parent's rows are not swept.
    return m_connessione.Esegui(QStringLiteral("DELETE FROM ") + nome(m_figlie.tabella) + dove(m_figlie) +
                                    QStringLiteral(" AND FlagElimina"),
                                {m_padre});
}

std::vector<qint32> Tolte(const std::vector<qint32> &caricate, const std::vector<qint32> &elencate)
{
    std::vector<qint32> tolte;
    // Loaded {4, 7, 9} and listed {7} give {4, 9}; an empty list gives back every loaded ID.
    for (qint32 id : caricate)
        if (std::find(elencate.cbegin(), elencate.cend(), id) == elencate.cend())
            tolte.push_back(id);
    return tolte;
}

std::vector<qint32> EliminaTolte(tg::Connessione &c, const Figlie &f, const QVariant &padre,
                                 const std::vector<qint32> &caricate, const std::vector<qint32> &elencate)
{
    // dove's ? precedes the ID's, hence the order {padre, id} below.
    const QString sql = QStringLiteral("DELETE FROM ") + nome(f.tabella) + dove(f) + QStringLiteral(" AND ID = ?");
    std::vector<qint32> tolte = Tolte(caricate, elencate);
    for (qint32 id : tolte)
        c.Esegui(sql, {padre, id});
    return tolte;
}

} // namespace RigheFiglie
