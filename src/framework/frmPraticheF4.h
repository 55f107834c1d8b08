#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of the company's customer cases (Pratiche: number and subject), with the panel HtmlOggetto headed
// "Oggetto:".
class frmPraticheF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmPraticheF4(QWidget *parent = nullptr);
};
