#pragma once

#include "framework/FinestraRecord.h"
#include "sdihub/AcquisizioneClienti.h"

#include <QHash>

class BrowserPagine;

// "Acquisizione Flussi Clienti": the clients-to-SdI run. Its one card shows
// the packages waiting (a page of the temporary folder in www); OK runs the
// acquisition (AcquisizioneClienti) under the hub's lock and shows what was
// made and what still waits, with the reason. A run stopped because SdI's
// folder is not known for the share says why, then asks whether it is:
// yes writes the hub's mark there and the run goes on.
class frmGestioneSDIAcquisizioneClienti : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmGestioneSDIAcquisizioneClienti(QWidget *parent = nullptr);
    ~frmGestioneSDIAcquisizioneClienti() override;

    // The page file of the temporary folder.
    static QString FilePagina();

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

private:
    // Fixes the run's names and shows the packages waiting (nothing when the
    // exchange server cannot be reached: said).
    void Prepara();
    void MostraPagina(const QString &testo);

    BrowserPagine *www = nullptr;
    AcquisizioneClienti::Preparazione m_preparazione;
    // The reasons the last run found, by package row.
    QHash<qint32, QString> m_motivi;
    // The supplies of the last run.
    QStringList m_forniture;
    // The supplies of earlier runs it found neither delivered nor lying in SdI's folder.
    QStringList m_daVerificare;
};
