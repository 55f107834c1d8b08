#pragma once

#include "framework/FinestraRecord.h"
#include "mail/LetturaInvioFatture.h"

#include <QString>

class QLabel;
class QLineEdit;

// "Invio Fatture per e-mail": the issued invoices of a year, narrowed to a
// range of numbers and to a customer group, sent one by one to their
// customers as a PDF attachment with a statement of the customer's account.
// One input card and no list; its confirmation starts the run: the user
// confirms, skips or stops at every invoice, and the run's log is written
// into the temporary folder and can be opened. Nothing is written to the
// database.
class frmEmailInvioFatture : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmEmailInvioFatture(QWidget *parent = nullptr);
    ~frmEmailInvioFatture() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // What the card asks for, as the run reads it.
    LetturaInvioFatture::Parametri Parametri() const;

private:
    enum class Seguito { Avanti, Interrompi };
    class Attesa;

    void VerificaIntervallo();
    void Esegui(const LetturaInvioFatture::Parametri &p);
    Seguito InviaFattura(const LetturaInvioFatture::Archivio &archivio, const LetturaInvioFatture::Fattura &f, int i,
                         int n, Attesa &attesa);
    QString CreaAllegato(const LetturaInvioFatture::Fattura &f, const QString &cDescrizione,
                         const QString &cIntestazione);
    void ChiudiRegistro(bool lForzata);

    QString m_log;

    QWidget *corInput0 = nullptr;
    QLineEdit *txtAnno = nullptr;
    QLineEdit *txtDal = nullptr;
    QLineEdit *txtAl = nullptr;
    QLineEdit *txtGruppo = nullptr;
    QLabel *etcNumeri = nullptr;
};
