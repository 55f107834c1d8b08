#pragma once

#include <QDate>
#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The recipients of standard documents by e-mail: the customers with an
// e-mail address that meet the window's criteria, written into
// ClientiSelezionati (all ticked) in place of this user's selection
// (SelezioneClienti::Archivio's Postazione). A customer is
// taken when one combination of its rows meets every criterion at once: the
// end of assistance and the service belong to one subscription. Every value
// is bound; dates compare by day, both ends included.
namespace SelezioneEmailInterno {

struct Criteri
{
    bool lAttivo = false;         // no subscription, or an end of assistance after today
    bool lSospesi = false;        // invoicing suspended (a RubricaVarie row)
    bool lFineAssistenza = false; // an end of assistance on or before today (not with lAttivo)
    bool lFatture = false;        // an unsettled issued document dated from dDa to dA
    QDate dDa{};
    QDate dA{};
    QString cProgramma{}; // the service of a subscription; "" none
    QDate dOggi{};
};

// Replaces the selection; returns how many customers it holds. When the
// customers cannot be read the selection is left empty and Errore is thrown.
int Seleziona(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, const Criteri &c);

// The date of the oldest unsettled issued document (by date and number); null when none.
QDate PrimaFatturaAperta(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione);

} // namespace SelezioneEmailInterno
