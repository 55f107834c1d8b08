#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of the standard documents of the documents catalogue (CatalogoDocumenti); opens the connection
// dbDocumenti unless it is open, and closes only what it opened.
class frmElencoDocumentiStandardF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmElencoDocumentiStandardF4(QWidget *parent = nullptr);
    ~frmElencoDocumentiStandardF4() override;
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;

private:
    bool m_catalogoAperto = false; // dbDocumenti was opened by this window
};
