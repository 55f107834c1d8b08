#pragma once

#include "common/Currency.h"

#include <QMetaType>
#include <QVariant>

// What kind of number a QVariant holds, for the places that convert values
// read from the databases, typed by the user or kept in the session.
namespace Varianti {

// A whole number of any width (Booleans and characters are not counted).
inline bool EIntero(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// A one-byte value (Byte fields, characters).
inline bool EByte(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// A floating-point number.
inline bool EVirgolaMobile(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
}

// Any number: whole, floating point or an amount.
inline bool ENumerico(const QVariant &v)
{
    return EIntero(v) || EVirgolaMobile(v) || v.metaType() == QMetaType::fromType<Currency>();
}

} // namespace Varianti
