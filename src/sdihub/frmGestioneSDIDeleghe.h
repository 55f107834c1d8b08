#pragma once

#include "framework/FinestraRecord.h"
#include "sdihub/ArchivioDeleghe.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;

// "Deleghe": the delegation register of the intermediary's hub. The list of
// delegating companies; input card 0 the company (tax code, VAT number,
// names, notes), card 1 its delegated flows (the grid grdInput1, with an
// inner card to add or change one flow and the strip's delete). Reads and
// writes go through ArchivioDeleghe on the hub's connection; saving refuses
// while the hub's lock file is held. A company without the hub database
// says so and closes.
class frmGestioneSDIDeleghe : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmGestioneSDIDeleghe(QWidget *parent = nullptr);
    ~frmGestioneSDIDeleghe() override;

    // Texts of the flow card's message line by direction pair.
    static QString MessaggioFlusso(int mittente, int destinatario, const QString &siglaProgramma);

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void AggiornaMessaggioFlusso();
    // The grid of flows from the store, standing on the flow of that Id
    // (else on the last row when ultima, else on none).
    void CaricaFlussi(qint32 idCorrente = 0, bool ultima = false);
    // The Id of the grid's current flow (0 when none).
    qint32 FlussoCorrente() const;
    // Leaving the client number: the sender name and program of its first flow.
    void NumeroRegistrazioneLasciato();
    // The lock file held: warned, true.
    bool BloccoPresente();

    QLineEdit *txtCodiceFiscaleCliente = nullptr;
    QLineEdit *txtPartitaIvaCliente = nullptr;
    QLineEdit *txtNominativoCliente = nullptr;
    QLineEdit *txtNominativoCliente2 = nullptr;
    QPlainTextEdit *txtAnnotazioni = nullptr;
    QTableView *grdInput1 = nullptr;
    QStandardItemModel *m_flussi = nullptr;
    QWidget *corScheda1 = nullptr;
    QLineEdit *txtNominativoInvio = nullptr;
    QLineEdit *txtInizioDelega = nullptr;
    QLineEdit *txtFineDelega = nullptr;
    QLineEdit *txtNumeroRegistrazione = nullptr;
    QLineEdit *txtSiglaProgramma = nullptr;
    QCheckBox *chkSospensione = nullptr;
    QComboBox *cmbTipoFlussoMittente = nullptr;
    QComboBox *cmbTipoFlussoDestinatario = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QLabel *etcMessaggio = nullptr;

    // The delegation as read (or saved last): id 0 while it is new.
    Delega m_letto;
    // The flow in the flow card as read (id 0 for a new flow).
    FlussoDelega m_flussoLetto;
};
