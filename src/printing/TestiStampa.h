#pragma once

#include <QString>

// Texts shared by every printed list.
namespace TestiStampa {

// A whole number as text with a place for its sign: a blank before a
// non-negative value (" 12", " 0"), the minus before a negative one ("-3").
QString ConSegno(qint64 n);

} // namespace TestiStampa
