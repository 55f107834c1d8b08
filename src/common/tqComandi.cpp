/*
 * Keeps one replaceable function object in a function-local static, built on first use, so
 * installing and running may come in either order.
 */
#include "common/tqComandi.h"

namespace tqComandi {

namespace {
Esecutore &esecutore()
{
    static Esecutore e;
    return e;
}
} // namespace

Esecutore ImpostaEsecutore(Esecutore e)
{
    Esecutore precedente = std::move(esecutore());
    esecutore() = std::move(e);
    return precedente;
}

void EseguiComando(const QString &chiave, quint8 indice)
{
    if (esecutore())
        esecutore()(chiave, indice);
}

} // namespace tqComandi
