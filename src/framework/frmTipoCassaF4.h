#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of pension-fund types of the shared code tables (TipoCassa), with the description panel HtmlCassa.
class frmTipoCassaF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmTipoCassaF4(QWidget *parent = nullptr);
};
