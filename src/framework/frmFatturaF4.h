#pragma once

#include "framework/FinestraElencoF4.h"

// Lookup list of the invoices issued to public administrations (FattureEmesse); the row about to be chosen goes to the
// session value IDFatturaEmessaElettronica.
class frmFatturaF4 : public FinestraElencoF4
{
    Q_OBJECT
public:
    explicit frmFatturaF4(QWidget *parent = nullptr);
    void SelezioneValidate(qint32 IDRecord, bool &Annulla, qint32 Operazione) override;
};
