#pragma once

#include "framework/FinestraRecord.h"
#include "printing/SelezioneBollettini.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Stampa Bollettini": the postal payment slips of the ordinary invoices of
// a year, one page per slip, narrowed to a range of numbers and to a
// customers' group, in alphabetical or number order, with two offsets that
// move the texts onto the pre-printed forms. One input card and no list;
// its OK selects (ArchivioBollettini) and prints (StampaBollettini).
// Nothing is written and nothing is kept between runs.
class frmStampaBollettini : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmStampaBollettini(QWidget *parent = nullptr);
    ~frmStampaBollettini() override;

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
    void txtAnno_Validate(bool &Cancel);
    void chkNominativi_Click();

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
    // The year's own check is running, or the window moves the focus out of
    // the year itself: leaving the year then checks nothing.
    bool m_inValidazione = false;
};
