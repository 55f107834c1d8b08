#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class tqExplorerBar;

// "Cambia Sigla Iva Prestazioni": replaces one VAT code by another in every
// service of the catalogue. The VAT codes window opens it modally for the
// code of its list's current row (ImpostaSiglaDaCambiare before it is
// shown); one input card, no list. The new code is typed or chosen from the
// VAT-code lookup list; a confirmation box that spells out the change must
// be ticked before OK.
class frmCambiaSiglaIva : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmCambiaSiglaIva(QWidget *parent = nullptr);
    ~frmCambiaSiglaIva() override;

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    // The code to replace and its description (trimmed), as the VAT codes
    // list shows them.
    void ImpostaSiglaDaCambiare(const QString &cCodice, const QString &cDescrizione);

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    QLabel *Etichetta(QWidget *scheda, int indice, const QString &testo = QString());
    void txtNuovoCodice_Change();
    void chkConferma_Click();
    void txtNuovoCodice_Validate();

    tqExplorerBar *m_frame = nullptr;
    QLineEdit *txtVecchioCodice = nullptr;
    QLineEdit *txtNuovoCodice = nullptr;
    QCheckBox *chkConferma = nullptr;
    QLabel *etcLabel[5] = {};

    QString m_vecchioCodice;
    QString m_vecchiaDescrizione;
};
