/*
 * Compares three values for each field: the one read, the new one and the one now stored. The kind
 * of the value read decides how all three are compared, and changes are assigned in a second pass,
 * once the first has found no conflict.
 */
#include "services/ScritturaRiga.h"

#include "common/Currency.h"
#include "common/Recordset.h"

namespace ScritturaRiga {

namespace {

enum class Genere { Testo, Importo, Flag, Numero };

Genere genere(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Currency>())
        return Genere::Importo;
    if (v.metaType() == QMetaType::fromType<bool>())
        return Genere::Flag;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
        return Genere::Numero;
    default:
        return Genere::Testo;
    }
}

bool uguali(Genere g, const QVariant &a, const QVariant &b)
{
    switch (g) {
    case Genere::Importo:
        return Currency::daVariant(a) == Currency::daVariant(b);
    case Genere::Flag:
        return a.toBool() == b.toBool();
    case Genere::Numero:
        return a.toLongLong() == b.toLongLong();
    case Genere::Testo:
        break;
    }
    // A null and an empty text count as equal, so a field read as null and left empty is not
    // written.
    return (a.isNull() ? QString() : a.toString()) == (b.isNull() ? QString() : b.toString());
}

} // namespace

bool ScriviCambiati(tqGestioneTabelle::Recordset &rs, std::initializer_list<Campo> campi)
{
    for (const Campo &c : campi) {
        const Genere g = genere(c.letto);
        if (uguali(g, c.nuovo, c.letto))
            continue;
        // Read "A", new "B", stored "C": the write is refused. An unchanged field is skipped
        // above, so another user's change to it does not block this write.
        if (!uguali(g, rs.Valore(QString::fromLatin1(c.nome)), c.letto))
            return false;
    }
    for (const Campo &c : campi)
        if (!uguali(genere(c.letto), c.nuovo, c.letto))
            rs[QString::fromLatin1(c.nome)] = c.nuovo;
    return true;
}

} // namespace ScritturaRiga
