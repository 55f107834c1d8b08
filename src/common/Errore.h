#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the program: an error number and its description,
// with the procedure that raised it. Procedures that report failure through a
// flag return bool instead; everything else throws Errore.
class Errore : public std::runtime_error
{
public:
    Errore(int numero, const QString &descrizione, const QString &origine = QString())
        : std::runtime_error(descrizione.toStdString()), m_numero(numero), m_descrizione(descrizione),
          m_origine(origine)
    {
    }

    int Numero() const { return m_numero; }
    const QString &Descrizione() const { return m_descrizione; }
    const QString &Origine() const { return m_origine; }

private:
    int m_numero;
    QString m_descrizione;
    QString m_origine;
};

// Error numbers used across the program (the values the original runtime used
// where callers test them).
namespace CodiciErrore {
constexpr int ArgomentoNonValido = 5; // invalid procedure call or argument
constexpr int Overflow = 6;
constexpr int IndiceFuoriIntervallo = 9;  // subscript out of range
constexpr int TipoNonCorrispondente = 13; // type mismatch
constexpr int ElementoNonTrovato = 3265;  // item not found in this collection
constexpr int OggettoEsistente = 3012;    // object already exists
constexpr int CodiceDuplicato = 3022;     // a code another record holds (duplicate value in a unique index)
constexpr int FormatoNonRiconosciuto = 3343;
constexpr int ErroreDatabase = 3146; // ODBC/driver call failed: any SQL failure
} // namespace CodiciErrore
