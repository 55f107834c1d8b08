#pragma once

#include <QString>
#include <vector>

// The lookup lists that a coded field opens with F4: one entry point of the
// main window per list (ElencoClienti, ElencoTipoCassaF4 ...), each with the
// window it opens as a fresh modal instance and the search option it selects.
namespace ElenchiF4 {

enum class Opzione {
    Fissa,     // always the option of the row
    Clienti,   // customer register: 3 VAT number, 1 digits only or empty, 2 other text
    ClientiF4, // customer lookup: 3 VAT number, 2 digits only or empty, 1 other text
};

struct Elenco
{
    QString metodo;   // the entry point's name
    QString finestra; // the lookup window
    Opzione tipo;
    qint32 opzione; // for Fissa
};

const std::vector<Elenco> &Elenchi();
// The entry point by name, without regard to case; nullptr when none.
const Elenco *Cerca(const QString &metodo);

// The search option for the text typed in the code field.
qint32 OpzioneRicerca(const Elenco &elenco, const QString &testoCodice);

} // namespace ElenchiF4
