#pragma once

#include "shell/RegistroFinestre.h"

// The postal-addresses window, until its own version comes: it says that it
// is not available yet. It keeps the public flag that the batch print window
// sets before opening it: lEmessa, issued invoices (true) or pro-formas.
class frmIndirizziPostali : public FinestraNonDisponibile
{
    Q_OBJECT
    Q_PROPERTY(bool lEmessa READ lEmessa WRITE ImpostaEmessa)

public:
    explicit frmIndirizziPostali(QWidget *proprietario = nullptr);

    bool lEmessa() const { return m_lEmessa; }
    void ImpostaEmessa(bool lEmessa) { m_lEmessa = lEmessa; }

private:
    bool m_lEmessa = true;
};
