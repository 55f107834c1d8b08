#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of countries (Nazioni).
class frmNazioniF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmNazioniF4(QWidget *parent = nullptr);
};
