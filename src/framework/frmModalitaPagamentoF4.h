#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of payment methods of the shared code tables (ModalitaPagamento).
class frmModalitaPagamentoF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmModalitaPagamentoF4(QWidget *parent = nullptr);
};
