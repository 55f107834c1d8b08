#pragma once

#include "framework/FinestraRecord.h"
#include "subscriptions/ArchivioAbbonamenti.h"

#include <array>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;

// "Abbonamenti": the subscriptions of the company. The list; input card 0
// "Dati generali" the subscription (customer, service, assistance dates,
// notes, the twelve monthly values, manual amounts and billing mode), card 1
// "Situazione abbonamento" the charges it produced with their totals; the
// detail pane of the list's subscription (session value
// HtmlDettaglioAbbonamento). Saving a new subscription offers its start-up
// charge; a subscription with charges is never deleted; its service changes
// through the command "ModificaSiglaProgramma" (frmSiglaProgramma). Another
// window opens it on a subscription by setting the session value
// IDAbbonamento before the command "Abbonamenti". What the window reads and
// writes goes through ArchivioAbbonamenti.
class frmAbbonamenti : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmAbbonamenti(QWidget *parent = nullptr);
    ~frmAbbonamenti() override;

    // The billing mode the boxes say: 2 "Annua", else 1 "Posticipata", else 0.
    int ModalitaFatturazioneScelta() const;

    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;
    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    // Card 0's row riga: the assistance period in its frame, the start-up date beside it.
    void PeriodoEAvviamento(QWidget *corInput0, QGridLayout *g0, int riga);

    ArchivioAbbonamenti Archivio() const;
    // The subscription as the card holds it.
    Abbonamento DaScheda(DatiScheda &aDati) const;

    // A click on one of the billing-mode boxes: exactly one stays checked.
    void ModalitaClick(QCheckBox *cliccata);
    // Checks the box of that mode (0, 1, 2; any other value "Anticipata").
    void ImpostaModalita(int modalita);
    // The caption before "nei mesi corrispondenti" follows chkManuale.
    void chkManuale_Click();
    // A month box changed: "" or "-" becomes "0"; bold when not 0.
    void MeseCambiato(int mese);

    // The situation grid of the subscription (none: empty), fitted, with its totals.
    void CaricaSituazione(qint32 id);
    void AdattaGrigliaSituazione();
    void CalcolaTotaliSituazione(const QList<RigaSituazione> &righe);

    // The detail pane of the list's subscription.
    void AggiornaDettaglioAbbonamento();
    // The command "ModificaSiglaProgramma".
    void ModificaSiglaProgramma();

    QLineEdit *txtCliente = nullptr;
    QLineEdit *txtProgramma = nullptr;
    QLineEdit *txtAvviamento = nullptr;
    QLineEdit *txtInizio = nullptr;
    QLineEdit *txtFine = nullptr;
    QPlainTextEdit *txtNoteAbbonamenti = nullptr;
    std::array<QLineEdit *, 12> txtMesi{};
    QCheckBox *chkManuale = nullptr;
    QCheckBox *chkAnticipata = nullptr;
    QCheckBox *chkPosticipata = nullptr;
    QCheckBox *chkSingoloMese = nullptr;
    QTableView *grdInput1 = nullptr;
    QStandardItemModel *m_situazione = nullptr;

    // A new record, from SchedaAzzera until SchedaCarica.
    bool m_nuovo = false;
    // The side menu's search box has the focus.
    bool m_ricerca = false;
    // The number of rows of the situation grid.
    int m_righeSituazione = 0;
    // The subscription as it was read (or saved last): a save writes over these values.
    Abbonamento m_letto;
};
