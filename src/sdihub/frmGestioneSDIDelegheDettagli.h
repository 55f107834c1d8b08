#pragma once

#include "framework/FinestraRecord.h"

class QCheckBox;
class QLineEdit;

// "Dettagli Deleghe": the flows of the delegation register, read only, and
// the two delegation lists of a client number: the DatiCF file (the command
// "ElencoXml", for the number of the flow selected) and the printed list
// (print card 0 "Elenco Deleghe", for the number typed, also writing the
// DatiCF file of that number for a Velmorasti client when the lists are
// made straight into the lists folder).
class frmGestioneSDIDelegheDettagli : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmGestioneSDIDelegheDettagli(QWidget *parent = nullptr);
    ~frmGestioneSDIDelegheDettagli() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void Stampa(quint8 nScheda) override;

private:
    // The DatiCF file of a client number, for a Velmorasti client: asked
    // before an existing file is written over; false when cancelled or refused.
    bool CreaElenchiDelega(const QString &numero, const QString &programma);

    QLineEdit *txtNumReg = nullptr;
    QCheckBox *chkCompleta = nullptr;
    QLabel *etcXml = nullptr;
};
