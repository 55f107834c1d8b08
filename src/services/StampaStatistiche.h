#pragma once

#include "services/ArchivioStatistiche.h"

class QWidget;

// The printed statistics of invoiced services (caption "Elenco prestazioni"):
// one bold line per service or grouping with its amount and its share of the
// period, under it the movements or the customers with their movements, and
// the totals. False when the print was not started (the user declined, or
// its output could not be opened).
bool StampaStatistiche(QWidget *proprietario, const ParametriStatistiche &parametri, DettaglioStatistiche dettaglio,
                       const Statistica &statistica);

// The title and the subtitle of the printed statistics.
QString TitoloStatistiche(const ParametriStatistiche &parametri);
QString SottotitoloStatistiche(bool perRaggruppamento, DettaglioStatistiche dettaglio);
