#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of the company's services (Programmi: code and description).
class frmPrestazioniF4Raggruppamenti : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmPrestazioniF4Raggruppamenti(QWidget *parent = nullptr);
};
