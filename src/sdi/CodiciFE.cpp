#include "sdi/CodiciFE.h"

#include "common/Connessione.h"
#include "common/Recordset.h"

#include <exception>

namespace tg = tqGestioneTabelle;

namespace mFatturaElettronica {

namespace {

// The codes of one table (column Sigla); an empty set when the table cannot
// be read. Empty codes are no codes.
QSet<QString> Sigle(const std::shared_ptr<tg::Connessione> &tabelle, const QString &tabella)
{
    QSet<QString> sigle;
    if (!tabelle)
        return sigle;
    try {
        tg::Recordset rs(tabelle, QStringLiteral("SELECT Sigla FROM %1").arg(tabella), {}, tg::adOpenStatic,
                         tg::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString sigla = rs[QStringLiteral("Sigla")].Testo();
            if (!sigla.isEmpty())
                sigle.insert(sigla);
        }
    } catch (const std::exception &) {
        sigle.clear();
    }
    return sigle;
}

} // namespace

CodiciFE CodiciFE::Carica(const std::shared_ptr<tg::Connessione> &tabelle)
{
    // Table names are the program's own, never taken from outside.
    CodiciFE c;
    c.RegimeFiscale = Sigle(tabelle, QStringLiteral("RegimeFiscale"));
    c.TipoCassa = Sigle(tabelle, QStringLiteral("TipoCassa"));
    c.CausalePagamento = Sigle(tabelle, QStringLiteral("CausalePagamento"));
    c.TipoAltreRitenute = Sigle(tabelle, QStringLiteral("TipoAltreRitenute"));
    c.Natura = Sigle(tabelle, QStringLiteral("Natura"));
    c.ModalitaPagamento = Sigle(tabelle, QStringLiteral("ModalitaPagamento"));
    c.CondizioniPagamento = Sigle(tabelle, QStringLiteral("CondizioniPagamento"));
    return c;
}

} // namespace mFatturaElettronica
