#pragma once

#include "framework/FinestraRecord.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// "Elenco Aziende con Delega Mandato": prints the companies of the catalogue
// that gave the intermediary the mandate for their e-invoices, with the tax
// data read from each company's own database, ended by the intermediary's
// declaration (Intemediario) or by the notice of a group's service list
// (Gruppo di aziende). One input card and no list; its OK prints. The side
// page links the delegation list that the intermediary sent back, when it
// has been downloaded.
class frmElencoAziendeDelega : public FinestraRecord
{
    Q_OBJECT

public:
    enum : quint8 {
        DatoIntermediario = 0,
        DatoCodiceFiscale,
        DatoGruppo,
        DatoComunicazioni,
        DatoNominativo,
        NumeroDati
    };

    explicit frmElencoAziendeDelega(QWidget *parent = nullptr);
    ~frmElencoAziendeDelega() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

    // The side page's fragment with the link to the delegation list.
    static QString FrammentoElencoDeleghe();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void chkIntermediario_Click();
    void chkGruppo_Click();
    void AggiornaLinkElencoDeleghe();
    // The click of the link label: the service operator's delegation form.
    void ApriDelegaDiretta();

    QWidget *corInput0 = nullptr;
    QCheckBox *chkIntermediario = nullptr;
    QLineEdit *txtIntermediario = nullptr;
    QCheckBox *chkGruppo = nullptr;
    QLineEdit *txtComunicazioni = nullptr;
    QLineEdit *txtNominativo = nullptr;
    QLabel *etcCount = nullptr;
};
