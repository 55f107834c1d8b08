#pragma once

#include "cases/SelezionePratica.h"

#include <QString>

class QWidget;

// The heading of an activity in the printed case: "Attività del: " and the
// date, " dalle ore " and the start, " alle ore " and the end, each time only
// when it is set.
QString TitoloAttivitaStampa(const PraticaStampa::Attivita &a);

// The printed case "Pratiche Clienti" on one new print job owned by
// proprietario: the page header (today, the company, "PRATICA CLIENTE " and
// the customer), the case's data, a line of underscores, then each activity
// with its hours, description and person. False when the job did not start.
bool StampaPratica(QWidget *proprietario, const PraticaStampa &pratica);
