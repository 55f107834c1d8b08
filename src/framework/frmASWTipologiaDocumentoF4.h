#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of document types and characteristics (AswTipologiaDocumento).
class frmASWTipologiaDocumentoF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmASWTipologiaDocumentoF4(QWidget *parent = nullptr);
};
