#pragma once

#include "cases/ArchivioPratiche.h"
#include "framework/FinestraRecord.h"

#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

class GrigliaRighe;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class cDataGrid;

// "Pratiche Clienti": the customer cases of the company in line. The list of
// cases; input card 0 the case (customer, subject, notes, priority, closing
// date, the sums of its activities), card 1 its activities (grdInput1 with
// an inner card), card 2 its attached documents (grdInput2). The activities
// live in the card (m_attivita, shown by the grid) until the case is saved;
// the save offers the transfer of a closed case's chargeable activities to
// the charge queue. What is read and written goes through ArchivioPratiche.
class frmInterventiAssistenza : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmInterventiAssistenza(QWidget *parent = nullptr);
    ~frmInterventiAssistenza() override;

    // The company-opening reminder's way in: the window shown modally over
    // the owner, returning when it closes.
    static void MostraModale(QWidget *proprietario);

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;
    void Stampa(quint8 nScheda) override;
    void SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla) override;

    // The activities and the documents as the card holds them (the grids show them).
    const std::vector<Attivita> &AttivitaScheda() const { return m_attivita; }
    const std::vector<ArchivioPratiche::AllegatoPratica> &AllegatiScheda() const { return m_allegati; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // The cards, built in the constructor: the case, the activities, the documents.
    void CostruisciSchedaPratica();
    void CostruisciSchedaAttivita();
    void CostruisciSchedaAllegati();
    // Enter or a double click on a row of the grid opens the row's inner card.
    void ApriRigaConInvio(GrigliaRighe *griglia);

    ArchivioPratiche Archivio() const;

    // The side menu's details of the case in the card or of the list's row.
    void AggiornaDettagliPratica();
    void MostraTelefonoCliente(const QString &codice);
    // The activities grid from m_attivita, standing on row corrente (from 1; 0 none).
    void MostraAttivita(int corrente);
    void AggiornaTotaliAttivita();
    void AdattaGrigliaAttivita();
    void AdattaGrigliaAllegatiPratica();
    void CaricaAllegati(qint32 idPratica, qint64 codiceCliente);
    // The documents grid from m_allegati, standing on row corrente (from 1; 0 none).
    void MostraAllegati(int corrente);
    // The customer's attachments folder (slot 10 set to it).
    QString CartellaCliente();
    void cmdSfoglia_Click();
    void VisualizzaAllegato(qint32 nOperazione);
    void ConfermaAllegato(DatiScheda &aDati, bool &Annulla);
    void EliminaAllegato(bool &Annulla);
    // Opens the selected document's stored file, attesa shown meanwhile.
    void ApriAllegato(QLabel *attesa);
    // "Apri documento" under the grid: rows and a stored case.
    void MostraApriDocumento();
    // The state of the values on the open inner card.
    void AggiornaStatoScheda();
    void ChiediTrasferimento(qint32 idPratica);
    void etcInterventi_Click();

    QLineEdit *txtCliente = nullptr;
    QPlainTextEdit *txtOggetto = nullptr;
    QPlainTextEdit *txtAnnotazioni = nullptr;
    QComboBox *cmbPriorita = nullptr;
    QLineEdit *txtDataChiusura = nullptr;
    QPushButton *etcInterventi = nullptr;
    QLabel *m_totali[4] = {};

    GrigliaRighe *grdInput1 = nullptr;
    GrigliaRighe *grdInput2 = nullptr;
    std::unique_ptr<cDataGrid> m_grigliaAttivita;
    std::unique_ptr<cDataGrid> m_grigliaAllegati;
    QWidget *corScheda1 = nullptr;
    QLineEdit *txtDataIntervento = nullptr;
    QLineEdit *txtDa = nullptr;
    QLineEdit *txtA = nullptr;
    QPlainTextEdit *txtLavoro = nullptr;
    QLineEdit *txtTecnico = nullptr;
    QLineEdit *txtImportoAttivita = nullptr;
    QLineEdit *txtSiglaIva = nullptr;
    QCheckBox *chkDaAddebitare = nullptr;
    QLabel *lblNrAttivita = nullptr;
    QLabel *lblIdAttivita = nullptr;
    QLabel *lblStatoAttivita = nullptr;
    QLabel *lblDescrizioneIva = nullptr;
    QLineEdit *txtNomeFile = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QCheckBox *chkApri = nullptr;
    QPushButton *cmdSfoglia = nullptr;

    // Window state.
    bool m_nuovaPratica = false;
    QDateTime m_apertura;
    bool m_ricercaAttiva = false;
    std::vector<Attivita> m_attivita;
    // The stored case as read or last saved: a save writes over it only.
    std::optional<PraticaLetta> m_letta;
    // The inner card's row (from 1; 0 none) and whether it adds one.
    int m_rigaAttivita = 0;
    bool m_nuovaRigaAttivita = false;
    qint32 m_idAttivita = 0;
    bool m_adattamentoInCorso = false;
    // The documents of the case (pending ones of a new case with Id 0) and
    // the inner card's document: its row (from 1; 0 none), new or not, the
    // file chosen and its extension.
    std::vector<ArchivioPratiche::AllegatoPratica> m_allegati;
    int m_rigaAllegato = 0;
    bool m_nuovoAllegato = false;
    qint32 m_idAllegato = 0;
    QString m_origine;
    QString m_estensione;
    // The grid's activities differ from what was loaded or saved.
    bool m_attivitaCambiate = false;
};
