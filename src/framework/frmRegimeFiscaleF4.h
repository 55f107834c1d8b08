#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of tax regimes (RegimeFiscale), with the description panel HtmlRegime.
class frmRegimeFiscaleF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmRegimeFiscaleF4(QWidget *parent = nullptr);
};
