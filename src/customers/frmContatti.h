#pragma once

#include "customers/ArchivioContatti.h"
#include "framework/FinestraRecord.h"

class QComboBox;
class QLineEdit;

// "Contatti": the persons of the customers (legal representatives,
// directors, auditors, owners and other contacts) one at a time, outside the
// customer card. The list of persons with their customer; input card 0 the
// person: its customer by code (checked against the customer register, and
// fixed once the person is saved), name, birth, telephone, e-mail, tax code
// and role (the role list of the customer card's persons). What it reads and
// writes goes through ArchivioContatti.
class frmContatti : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmContatti(QWidget *parent = nullptr);
    ~frmContatti() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

private:
    // The store on the company's connection.
    ArchivioContatti Archivio() const;

    QLineEdit *txtCliente = nullptr;
    QComboBox *cmbTipoMansione = nullptr;

    // The card holds a person not saved yet.
    bool m_nuovo = true;
    // The person as it was read (or saved last): a save writes over these values.
    Contatto m_letto;
};
