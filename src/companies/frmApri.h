#pragma once

#include "framework/FinestraRecord.h"

#include <QString>

// "Apri Azienda": the companies of the catalogue; a chosen row is put in
// line. Run through the frame's Ricerca (ElencoApriazienda) the window is a
// lookup and only hands the chosen code and name back. F11 rebuilds the
// catalogue, F12 puts back the automatic copies of the company on the
// current row, F9 converts the earlier product's company folders.
class frmApri : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmApri(QWidget *parent = nullptr);

    // The catalogue instead of the company database.
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void ElencoSeleziona(bool &lCancelUnload, QString &cEsegueMenu) override;

    // The code and name of the list's current row; false when there is none.
    bool RigaCorrente(QString &cCodice, QString &cNome) const;

public slots:
    void TastoF11();
    void TastoF12();
    void TastoF9();
};
