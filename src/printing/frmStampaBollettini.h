#pragma once

#include "framework/tqExplorerBarHost.h"
#include "printing/SelezioneBollettini.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class tqExplorerBar;

// "Stampa Bollettini": the postal payment slips of the ordinary invoices of
// a year, one page per slip, narrowed to a range of numbers and to a
// customers' group, in alphabetical or number order, with two offsets that
// move the texts onto the pre-printed forms. One input card and no list;
// its OK selects (ArchivioBollettini) and prints (StampaBollettini).
// Nothing is written and nothing is kept between runs.
class frmStampaBollettini : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmStampaBollettini(QWidget *parent = nullptr);
    ~frmStampaBollettini() override;

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // What the card asks for, as the confirmation reads it.
    ParametriBollettini Parametri() const;
    // The two offsets in whole millimetres (a blank or unreadable field is 0).
    qint16 Verticale() const;
    qint16 Orizzontale() const;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLabel *Etichetta(const QString &testo);
    void txtAnno_Validate(bool &Cancel);
    void txtGruppo_Validate();
    void chkNominativi_Click();

    tqExplorerBar *m_frame = nullptr;
    QWidget *corInput0 = nullptr;
    QLineEdit *txtAnno = nullptr;
    QRadioButton *optAlfabetico = nullptr;
    QRadioButton *optNumFattura = nullptr;
    QCheckBox *chkNominativi = nullptr;
    QLineEdit *txtDal = nullptr;
    QLineEdit *txtAl = nullptr;
    QLineEdit *txtRiga = nullptr;
    QLineEdit *txtColonna = nullptr;
    QLineEdit *txtGruppo = nullptr;
    QLabel *etcLabel86 = nullptr;
    bool m_inValidazione = false;
};
