#pragma once

#include "customers/ArchivioRubricaTelefonica.h"
#include "framework/FinestraRecord.h"

class QLineEdit;

// "Contatti": the phone directory over the customers. The list of customers;
// input card 0 shows one with its name and a contact person and reads only
// (nothing is ever saved); the link "Gestione Rubrica" opens the customer in
// the customer card; the side-menu command "Xml" writes the whole directory
// into the data folder's phonebook.XML, the address book of the desk phones.
// What it reads goes through ArchivioRubricaTelefonica, the file through
// EsportazioneRubricaXml.
class frmRubricaTelefonica : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmRubricaTelefonica(QWidget *parent = nullptr);
    ~frmRubricaTelefonica() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

    // Writes the directory into phonebook.XML (the command "Xml" once
    // confirmed) and tells the user how it went.
    void EsportaRubricaXml();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    ArchivioRubricaTelefonica Archivio() const;
    // The link "Gestione Rubrica": the card is left, the customer handed to
    // the customer card, this window unloaded.
    void GestioneRubrica();

    QLineEdit *txtCliente = nullptr;
    QLineEdit *txtCognome = nullptr;
    QLineEdit *txtNome = nullptr;

    // The card holds a new record (emptied, not loaded).
    bool m_nuovo = false;
};
