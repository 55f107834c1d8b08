#pragma once

#include "cases/ScambioAssistenza.h"
#include "framework/FinestraRecord.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QElapsedTimer;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTreeWidget;

// "Servizio Assistenza": the installation's channel to the support service.
// No list; three input cards: the history of the conversations (card 0), the
// request (card 1: sender, user, subject, description, the company archive
// and the transmission test) and the introduction with its links (card 2,
// shown first). OK ("&Invia") sends the request over FTP (ScambioAssistenza)
// and records it (ArchivioAssistenza); the form command "RicezioneMessaggi"
// fetches the replies. While a request travels only cmdButton0 (or Esc)
// acts: it cancels the upload.
class frmServizioAssistenza : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmServizioAssistenza(QWidget *parent = nullptr);
    ~frmServizioAssistenza() override;

    // The start-up check, on the window loaded hidden: counts the replies
    // waiting (silent when none, or when the service cannot be reached), asks
    // whether to see them, and either shows the window or unloads it.
    Q_INVOKABLE void VerificaRisposteMsg();

    // Reloads the history from the support table.
    void CaricaCronologia();
    // The history holds an open conversation.
    bool RichiesteAperte() const { return lRichiesteAperte; }
    // The protocol of the card being written ("" when none).
    const QString &Protocollo() const { return cProtocollo; }
    // A transfer (sending or receiving) is under way.
    bool TrasferimentoInCorso() const { return m_scambio != nullptr; }

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // A row of the history grid: a conversation's heading or one of its messages.
    struct RigaCronologia
    {
        bool intestazione = false;
        QString protocollo;
        QString oggetto;
        bool aperta = false;
    };

    void CostruisciCronologia();
    void CostruisciRichiesta();
    void CostruisciIntroduzione();
    void CostruisciProgresso();

    void cmdNuovaRichiesta_Click();
    void cmdRispondi_Click();
    void cmdAnnulla_Click();
    void chkInviaArchivi_Click();
    void chkProva_Click();
    void Collegamento(int nEtichetta);
    void AllineaAnnulla();
    void MostraScheda(quint8 nScheda);

    // The form command "RicezioneMessaggi": finds, fetches and records the replies.
    void RiceviMessaggi();
    // The sending, run by ScambioAssistenza::Invia with the window's answers.
    bool InviaRichiesta();
    // The company's backup for a request, into that folder.
    void CopiaAzienda(const QString &cCartella);
    void BloccaInvio(bool blocca);
    void MostraProgresso(bool visibile, qint64 nMassimo, qint64 nOffset);
    void ProgressoTrasferimento(qint64 nByte);
    // The session's texts shown while an exchange runs.
    void CollegaTesti(ScambioAssistenza &scambio);
    // Tells how a session ended badly (nothing for a success or a cancel).
    // cCausa: why the FTP command failed (ScambioAssistenza::Causa), told on
    // the line after the message of a failure.
    void SegnalaEsito(ScambioAssistenza::Esito esito, const QString &cDettaglio = QString(),
                      const QString &cCausa = QString());

    QTableWidget *grdCronologia = nullptr;
    QLineEdit *txtMittente = nullptr;
    QLineEdit *txtUtente = nullptr;
    QLineEdit *txtOggetto = nullptr;
    QPlainTextEdit *txtProblema = nullptr;
    QCheckBox *chkInviaArchivi = nullptr;
    QLineEdit *txtCodice = nullptr;
    QLabel *etcDescrizione = nullptr;
    QCheckBox *chkProva = nullptr;
    QLabel *etcTestoProva = nullptr;
    QCheckBox *chkDocumenti = nullptr;
    QCheckBox *chkStudio = nullptr;
    QTreeWidget *lswElenco = nullptr;
    QFrame *corProgress = nullptr;
    QProgressBar *barProgress = nullptr;
    QLabel *etcUserInfo = nullptr;
    QLabel *etcFTPInfo = nullptr;
    QPushButton *cmdButton[3] = {};

    QString cProtocollo;
    // The protocol of the conversation a follow-up answers ("" for a new request).
    QString m_protocolloRisposta;
    bool lRichiesteAperte = false;
    bool m_cronologiaVuota = true;
    std::vector<RigaCronologia> m_righe;

    // The exchange under way (nullptr when none) and its progress figures.
    ScambioAssistenza *m_scambio = nullptr;
    qint64 nDimensioneTotale = 0;
    qint64 m_offset = 0;
    QList<qint64> m_dimensioniRisposte;
    int m_rispostaCorrente = 0;
    bool m_ricezione = false;
    std::unique_ptr<QElapsedTimer> m_inizioTrasferimento;
};
