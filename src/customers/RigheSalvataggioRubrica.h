#pragma once

#include "customers/SalvataggioRubrica.h"

#include <vector>

class GrigliaRighe;

// The rows of the customer card's inner grids as the save takes them, and
// what the save gives back to the grids. Numbers come from the cells'
// values, never from their texts; flags from the texts "True"/"False"; a
// date from its "dd/mm/yyyy" text, empty for none. A date text that is not a
// date raises Errore naming the list and the row.
namespace RigheSalvataggioRubrica {

// grdInput1: a branch is the postal address exactly when its Recapito text is "Sì".
std::vector<ClienteDaSalvare::Sede> Sedi(const GrigliaRighe &g);
// grdInput2.
std::vector<ClienteDaSalvare::Persona> Persone(const GrigliaRighe &g);
// grdInput3; no start-up fee accepted yet (avviamento false).
std::vector<ClienteDaSalvare::Prestazione> Prestazioni(const GrigliaRighe &g);
// The 1-based rows of grdInput3 added in the card since the customer was
// loaded (NuovoAbbonamento), whose start-up fee is to be offered.
std::vector<int> PrestazioniNuove(const GrigliaRighe &g);
// grdInput4.
std::vector<ClienteDaSalvare::Addebito> Addebiti(const GrigliaRighe &g);
// grdInput7.
std::vector<ClienteDaSalvare::Allegato> Allegati(const GrigliaRighe &g);

// The stored IDs that a grid lists: IdAbbonamento of grdInput3,
// IDImportoDaFatturare of grdInput4 (0 left out).
std::vector<qint32> IdPrestazioni(const GrigliaRighe &g);
std::vector<qint32> IdAddebiti(const GrigliaRighe &g);

// After a save: each service row carries its stored ID and is no longer new,
// each charge row its stored ID, so that saving again changes those rows
// instead of adding them twice.
void ScriviEsito(GrigliaRighe &prestazioni, GrigliaRighe &addebiti, const EsitoSalvataggioRubrica &esito);

} // namespace RigheSalvataggioRubrica
