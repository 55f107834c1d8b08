#pragma once

#include "collections/SelezioneIndirizziPostali.h"
#include "framework/FinestraRecord.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

// "Indirizzi Postali": one address sheet for each document of a year and
// each postal-address branch of its customer, in alphabetical or number
// order, narrowed to a range of numbers while its box is ticked, moved on
// the paper by two offsets. One input card and no list: its OK reads
// (SelezioneIndirizziPostali) and prints (StampaIndirizziPostali). Nothing
// is written.
//
// The property lEmessa chooses the documents: true the issued ones (their
// sheets carry the note of the customer's documents not yet collected),
// false (the default, as the command key alone opens it) the pro-formas.
// Whoever makes the window sets it before showing it; the window reads it
// once, when it starts.
class frmIndirizziPostali : public FinestraRecord
{
    Q_OBJECT
    Q_PROPERTY(bool lEmessa READ lEmessa WRITE ImpostaEmessa)

public:
    explicit frmIndirizziPostali(QWidget *parent = nullptr);
    ~frmIndirizziPostali() override;

    bool lEmessa() const { return m_lEmessa; }
    void ImpostaEmessa(bool lEmessa) { m_lEmessa = lEmessa; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // What the card asks for, as the confirmation reads it (the mode fixed
    // at the start; the range only while its box is ticked).
    ParametriIndirizziPostali Parametri() const;
    // The two offsets in whole millimetres (a blank or unreadable field is 0).
    int Verticale() const;
    int Orizzontale() const;

private:
    void chkNominativi_Click();

    bool m_lEmessa = false;
    // The mode as read when the window started.
    bool m_emessa = false;
    // The range box moves the focus: leaving the year so checks nothing.
    bool m_fuocoAlIntervallo = false;
    QWidget *corInput0 = nullptr;
    QLineEdit *txtAnno = nullptr;
    QRadioButton *optAlfabetico = nullptr;
    QRadioButton *optNumFattura = nullptr;
    QCheckBox *chkNominativi = nullptr;
    QLineEdit *txtDal = nullptr;
    QLineEdit *txtAl = nullptr;
    QLineEdit *txtRiga = nullptr;
    QLineEdit *txtColonna = nullptr;
};
