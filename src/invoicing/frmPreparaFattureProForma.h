#pragma once

#include "invoicing/FinestraPreparazioneLotto.h"

// "Prepara Fatture Pro-Forma": one pro-forma per customer for the free
// charges of the queue (neither invoiced nor held by a pro-forma), numbered
// from the first number in the year of the card's date; the run takes every
// customer, or only those whose invoicing is suspended, or only the others,
// and "Singolo cliente" restricts it to one customer.
class frmPreparaFattureProForma : public FinestraPreparazioneLotto
{
    Q_OBJECT

public:
    explicit frmPreparaFattureProForma(QWidget *parent = nullptr);
    ~frmPreparaFattureProForma() override;
};
