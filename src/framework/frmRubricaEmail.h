#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of the customers' e-mail addresses; opened by the command key "RubricaEmail" as a list window.
class frmRubricaEmail : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmRubricaEmail(QWidget *parent = nullptr);
};
