#pragma once

#include "customers/ArchivioGruppi.h"

#include <QList>
#include <QString>

class QWidget;

// The printed list "Elenco Gruppi Clienti" with its export table, on one new
// print job owned by proprietario: a heading line per group, then its members
// (code, name, tax code and VAT number once per customer, one line per
// branch with its address and phones). titoloFinestra is the caption of the
// window that prints (it names the document). False when the job did not
// start (the user gave up, or the output could not be opened).
bool StampaElencoGruppi(QWidget *proprietario, const QString &titoloFinestra, const QList<RigaElencoGruppi> &righe);
