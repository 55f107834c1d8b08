/*
 * Answers the VAT and revenue account questions of a charge line with one-value queries on
 * SigleIva, Programmi and PianoDeiConti. The public functions settle empty arguments first, then
 * give primo() a column, a FROM clause and the value to bind, and turn a missing row into their
 * default. The forms without a connection test for empty arguments themselves, so that azienda()
 * is not asked for a connection when no query is needed.
 */
#include "services/mSiglaIva.h"

#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"

#include <optional>

namespace tg = tqGestioneTabelle;

// Each lookup reads the first row found on the company's connection, with its
// argument bound; texts compare as the columns do (without regard to case).
namespace mSiglaIva {

namespace {

const QString SiglaPredefinita = QStringLiteral("22");

// trim() is an expression and does not carry the column's collation, hence the explicit NOCASE: "
// ab" finds "AB ". DaPrestazione compares the bare column, so blanks around a service code count
// there.
const QString DaSigla = QStringLiteral(" FROM SigleIva WHERE trim(Codice) = trim(?) COLLATE NOCASE LIMIT 1");
const QString DaPrestazione = QStringLiteral(" FROM Programmi WHERE SiglaProgramma = ? LIMIT 1");
const QString DaConto = QStringLiteral(" FROM PianoDeiConti WHERE trim(Sigla) = trim(?) COLLATE NOCASE LIMIT 1");

// The one column of the first row; nothing when there is no row. A missing
// (Null) value reads as "" or 0.
template <class Lettura>
auto primo(const Db &db, const QString &campo, const QString &da, const QString &argomento, Lettura lettura)
    -> std::optional<decltype(lettura(std::declval<tg::Campo>()))>
{
    // Only the argument is bound. campo and da become part of the SQL text, so they must stay
    // literals of this file; campo must also be a plain column name, because the value is read
    // back under it.
    tg::Recordset rs(db, QStringLiteral("SELECT ") + campo + da, {argomento}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return lettura(rs[campo]);
}

QString testo(const tg::Campo &c)
{
    return c.Testo();
}

Db azienda()
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

} // namespace

Currency AliquotaSiglaIva(const QString &cCodice)
{
    if (cCodice.isEmpty())
        return Currency::daUnita(22);
    return AliquotaSiglaIva(azienda(), cCodice);
}

Currency AliquotaSiglaIva(const Db &db, const QString &cCodice)
{
    if (cCodice.isEmpty())
        return Currency::daUnita(22);
    // The default stands in for a missing row, not for a missing value: a code that is found with
    // a Null Aliquota gives 0, not 22.
    return primo(db, QStringLiteral("Aliquota"), DaSigla, cCodice, [](const tg::Campo &c) { return c.Importo(); })
        .value_or(Currency::daUnita(22));
}

QString SiglaIvaPrestazione(const QString &cSiglaProgramma, const QString &cSiglaIva)
{
    if (!cSiglaIva.isEmpty())
        return cSiglaIva;
    if (cSiglaProgramma.isEmpty())
        return SiglaPredefinita;
    return SiglaIvaPrestazione(azienda(), cSiglaProgramma, cSiglaIva);
}

QString SiglaIvaPrestazione(const Db &db, const QString &cSiglaProgramma, const QString &cSiglaIva)
{
    if (!cSiglaIva.isEmpty())
        return cSiglaIva;
    if (cSiglaProgramma.isEmpty())
        return SiglaPredefinita;
    // A service with a blank CodSiglaIva gives an empty text, since value_or() acts only when no
    // row is found.
    return primo(db, QStringLiteral("CodSiglaIva"), DaPrestazione, cSiglaProgramma, testo)
        .value_or(SiglaPredefinita)
        .trimmed();
}

QString DescrizioneSiglaIva(const QString &cCodice)
{
    if (cCodice.isEmpty())
        return QString();
    return primo(azienda(), QStringLiteral("Descrizione"), DaSigla, cCodice, testo).value_or(QString());
}

QString ContoRicavoPrestazione(const QString &cSiglaProgramma)
{
    if (cSiglaProgramma.isEmpty())
        return QString();
    return ContoRicavoPrestazione(azienda(), cSiglaProgramma);
}

QString ContoRicavoPrestazione(const Db &db, const QString &cSiglaProgramma)
{
    if (cSiglaProgramma.isEmpty())
        return QString();
    return primo(db, QStringLiteral("CodPianoDeiConti"), DaPrestazione, cSiglaProgramma, testo)
        .value_or(QString())
        .trimmed();
}

QString DescrizioneConto(const QString &cSigla)
{
    if (cSigla.isEmpty())
        return QString();
    return primo(azienda(), QStringLiteral("Descrizione"), DaConto, cSigla, testo).value_or(QString());
}

} // namespace mSiglaIva
