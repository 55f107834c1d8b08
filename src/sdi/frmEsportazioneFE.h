#pragma once

#include "framework/FinestraRecord.h"
#include "sdi/EsportazioneFE.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Esportazione Fatture Elettroniche": the company's e-invoice files of one
// flow (issued, received, integration documents and self-invoices) whose
// invoice date lies in a range, copied into one zip archive in a folder the
// user picks. One input card and no list; its OK runs the export, which
// "&Annulla Esportazione" stops (the button shows only while it runs).
class frmEsportazioneFE : public FinestraRecord
{
    Q_OBJECT

public:
    enum : quint8 {
        DatoTarget = 0,
        DatoEmesse,
        DatoRicevute,
        DatoIntegrazione,
        DatoDataInizio,
        DatoDataFine,
        NumeroDati
    };

    explicit frmEsportazioneFE(QWidget *parent = nullptr);
    ~frmEsportazioneFE() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // The flow checked (the first in the order issued, received, integration).
    EsportazioneFE::Flusso Flusso() const;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void cmdSfoglia_Click();
    void EsportaFileFE();

    QWidget *corInput0 = nullptr;
    QLineEdit *txtTarget = nullptr;
    QPushButton *cmdSfoglia = nullptr;
    QCheckBox *chkEmesse = nullptr;
    QCheckBox *chkRicevute = nullptr;
    QCheckBox *chkIntegrazione = nullptr;
    QLineEdit *txtDataInizio = nullptr;
    QLineEdit *txtDataFine = nullptr;
    QPushButton *cmdInterrompi = nullptr;
    bool m_annulla = false;
};
