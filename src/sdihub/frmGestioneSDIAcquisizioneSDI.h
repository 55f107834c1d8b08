#pragma once

#include "framework/FinestraRecord.h"

class BrowserPagine;

// "Acquisizione Flussi SDI" (" TEST" in test mode): the way back from SdI.
// The side-menu command fetches what SdI left on the exchange server (test
// mode: its test folder); the card shows what waits; OK routes it to the
// clients and books the outcomes (AcquisizioneSdI), under the hub's lock.
class frmGestioneSDIAcquisizioneSDI : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmGestioneSDIAcquisizioneSDI(QWidget *parent = nullptr);
    ~frmGestioneSDIAcquisizioneSDI() override;

    // The page file of the temporary folder.
    static QString FilePagina();
    bool ModalitaTest() const { return m_test; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // The fetch of the command "AcquisisceDaSdI".
    void Preleva();

private:
    // Shows the summary (nothing when the source cannot be reached: said).
    void Riepilogo();
    void MostraPagina(const QString &testo);
    [[nodiscard]] bool SorgenteRaggiungibile();

    BrowserPagine *www = nullptr;
    bool m_test = false;
    QString m_sorgente;
    // True while a fetch or a run works: every command is refused.
    bool m_inCorso = false;
    // What the last fetch or run had to say, shown above the summary.
    QString m_avvisi;
};
