#pragma once

#include "printing/SelezioneImportiMensili.h"

class QWidget;

// The monthly amounts list (landscape): one line per subscription with its
// customer (on the first line of each customer only), its service, "(*)" for
// manual amounts, the twelve amounts and the notes, each line followed by an
// empty one; the footer of every page carries the count and the month totals
// reached by the end of that page, the last page those of the whole list.
// False when the job did not start (the user declined, or its output could
// not be opened).
bool StampaImportiMensili(QWidget *proprietario, const FiltroImportiMensili &filtro, const QDate &oggi,
                          const QList<AbbonamentoMensile> &abbonamenti);
