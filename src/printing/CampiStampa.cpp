/*
 * Sets up a print card's code field in a fixed order: the control first, then the label, then the
 * customer or service rules on the same descriptor. No state is kept between calls.
 */
#include "printing/CampiStampa.h"

#include "customers/CampiClienti.h"
#include "framework/cDato.h"
#include "services/CampiPrestazioni.h"

#include <QLabel>
#include <QLineEdit>

namespace CampiStampa {

void ImpostaGruppo(cDato &dato, QLineEdit *codice, QLabel *descrizione)
{
    dato.ControlloAssociato(codice);
    dato.Etichetta(QStringLiteral("Gruppo"));
    CampiClienti::ImpostaGruppo(dato, descrizione);
}

void ImpostaSiglaProgramma(cDato &dato, QLineEdit *codice, QLabel *descrizione)
{
    dato.ControlloAssociato(codice);
    dato.Etichetta(QStringLiteral("Sigla programma"));
    CampiPrestazioni::ImpostaProgramma(dato, descrizione);
}

} // namespace CampiStampa
