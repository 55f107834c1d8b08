#pragma once

#include "collections/ArchivioIncassoBollettini.h"
#include "framework/FinestraRecord.h"

#include <optional>

class QComboBox;
class QLineEdit;

// "Incasso Veloce Fatture": one card that collects invoices one after the
// other by the payment code printed on the slip, or by number ("12", which
// becomes "12-2024") or number and year ("12-2023"). The check of the code
// shows the invoice found (customer, number, date, amount) and refuses one
// that is missing or has collections already; OK collects the whole amount
// of that invoice, by its Id, and closes its item (ArchivioIncassoBollettini);
// the card then empties for the next code, keeping the date. Closing the
// window opens the collections register again (command "Incassi"), unless
// the program or the company is closing.
class frmIncassoBollettini : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmIncassoBollettini(QWidget *parent = nullptr);
    ~frmIncassoBollettini() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    static const QString Didascalia;
    static const QString MessaggioSuccesso;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    ArchivioIncassoBollettini Archivio() const;
    // The check of the code box (its own check and the whole card's).
    void ControlloCodice(bool &Annulla, bool tuttaLaScheda);
    void AzzeraCliente();
    void AzzeraValori();
    void NotaPredefinita();
    void CodiceCambiato();

    QLineEdit *txtCodiceIncasso = nullptr;
    QLineEdit *txtData = nullptr;
    QLineEdit *txtConto = nullptr;
    QLineEdit *txtNote = nullptr;
    QComboBox *cmbTipo = nullptr;

    QString m_ultimoControllato;                 // the code at its last check
    std::optional<FatturaDaIncassare> m_fattura; // the invoice the last check found and showed
};
