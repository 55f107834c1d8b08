#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of payment reasons of the withholding tax (CausalePagamento), with the description panel HtmlCausali.
class frmCausalePagamentoF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmCausalePagamentoF4(QWidget *parent = nullptr);
};
