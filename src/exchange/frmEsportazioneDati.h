#pragma once

#include "exchange/ArchivioEsportazioneDati.h"
#include "framework/FinestraRecord.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

// "Esportazione": the transfer of the company's invoices, credit notes,
// collections and customers to the accounting program. No list; input card 0
// the transfer (destination, maximum date, what goes and what waits first),
// card 1 the settings of Configurazione, saved by its own "&Ok" placed over
// the frame's OK. The frame's OK ("&Esporta") checks and runs the transfer
// (TrasferimentoDati); the side menu opens the four export-mark windows.
class frmEsportazioneDati : public FinestraRecord
{
    Q_OBJECT

public:
    enum : quint8 {
        DatoTarget = 0,
        DatoAl,
        DatoCodiceAzienda,
        DatoAttivita,
        DatoCausaleIncasso,
        DatoCausaleFattura,
        DatoCausaleNoteCredito,
        DatoContoFattura,
        DatoContoNoteCredito,
        DatoContoIncassi,
        NumeroDati
    };

    explicit frmEsportazioneDati(QWidget *parent = nullptr);
    ~frmEsportazioneDati() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;

    // The first items still to transfer, into label 15 (shown only with a
    // company code in accounting).
    void MostraDatiDaEsportare();

    // The settings as the boxes hold them.
    RecordContabili::Impostazioni Impostazioni() const;

protected:
    void changeEvent(QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    ArchivioEsportazioneDati Archivio() const;
    void SalvaImpostazioni();
    void AbilitaEsporta();
    void NormalizzaAttivita();
    void AllineaPulsante();
    [[nodiscard]] bool VerificaAvvio();
    void TrasferisciDati();
    void cmdSfoglia_Click();

    QLineEdit *txtTarget = nullptr;
    QLineEdit *txtAl = nullptr;
    QLineEdit *txtCodiceAzienda = nullptr;
    QLineEdit *txtAttivita = nullptr;
    QLineEdit *txtCausaleIncasso = nullptr;
    QLineEdit *txtCausaleFattura = nullptr;
    QLineEdit *txtCausaleNoteCredito = nullptr;
    QLineEdit *txtContoFattura = nullptr;
    QLineEdit *txtContoNoteCredito = nullptr;
    QLineEdit *txtContoIncassi = nullptr;
    QPushButton *cmdSfoglia = nullptr;
    QPushButton *cmdButton = nullptr;
    QProgressBar *barProgress = nullptr;
};
