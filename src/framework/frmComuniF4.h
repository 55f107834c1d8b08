#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of the municipalities of the customers' addresses (RubricaSedi: municipality and province).
class frmComuniF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmComuniF4(QWidget *parent = nullptr);
};
