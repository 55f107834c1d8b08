#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of the company's customers (Rubrica: code and name); option 1 by name, 2 by code, 3 by VAT number.
class frmRubricaF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmRubricaF4(QWidget *parent = nullptr);
};
