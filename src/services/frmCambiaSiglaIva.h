#pragma once

#include "framework/FinestraRecord.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// "Cambia Sigla Iva Prestazioni": replaces one VAT code by another in every
// service of the catalogue. The VAT codes window opens it modally for the
// code of its list's current row (ImpostaSiglaDaCambiare before it is
// shown); one input card, no list. The new code is typed or chosen from the
// VAT-code lookup list; a confirmation box that spells out the change must
// be ticked before OK.
class frmCambiaSiglaIva : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmCambiaSiglaIva(QWidget *parent = nullptr);
    ~frmCambiaSiglaIva() override;

    // The code to replace and its description (trimmed), as the VAT codes
    // list shows them.
    void ImpostaSiglaDaCambiare(const QString &cCodice, const QString &cDescrizione);

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void txtNuovoCodice_Change();
    void chkConferma_Click();

    QLineEdit *txtVecchioCodice = nullptr;
    QLineEdit *txtNuovoCodice = nullptr;
    QCheckBox *chkConferma = nullptr;

    QString m_vecchioCodice;
    QString m_vecchiaDescrizione;
};
