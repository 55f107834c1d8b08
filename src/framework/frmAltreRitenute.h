#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of other withholding kinds (TipoAltreRitenute).
class frmAltreRitenute : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmAltreRitenute(QWidget *parent = nullptr);
};
