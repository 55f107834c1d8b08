#pragma once

#include "invoicing/FinestraPreparazioneLotto.h"

// "Fatturazione Importi Addebitati": one invoice per customer for every
// charge of the queue not yet invoiced (customers suspended or with a public
// office code are left out), numbered from the first number in the first
// numbering, all bearing the date of the card; "Singolo cliente" restricts
// the run to one customer. Under the fields, what a run would do now.
class frmPreparaFatture : public FinestraPreparazioneLotto
{
    Q_OBJECT

public:
    explicit frmPreparaFatture(QWidget *parent = nullptr);
    ~frmPreparaFatture() override;

protected:
    // The summary: how many invoices a run would prepare and for what total,
    // or "Nessuna fattura da preparare!"; empty for a customer text that is
    // no customer code.
    void AnteprimaTotali() override;
};
