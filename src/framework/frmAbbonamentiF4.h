#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of the company's subscriptions (Abbonamenti); the row chosen goes to the session value IDAbbonamentoF4.
class frmAbbonamentiF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmAbbonamentiF4(QWidget *parent = nullptr);
    void ElencoSeleziona(bool &lCancelUnload, QString &cEsegueMenu) override;
};
