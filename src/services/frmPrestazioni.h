#pragma once

#include "framework/FinestraRecord.h"
#include "services/ArchivioPrestazioni.h"

class GrigliaAbbonati;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Prestazioni Predefinite": the services catalogue of the company in line
// (Programmi with its billing fields: texts, suggested amount, VAT code,
// revenue account, statistical grouping, charge kind). The list of
// services; input card 0 the service, card 1 its subscribers (the grid
// grdInput1, GrigliaAbbonati); print card 0 the printed list, every service
// or a range of codes (StampaElencoPrestazioni). Also the services' lookup
// list (ElencoPrestazioni): a choice, and every save, set the session value
// PrestazioniF4. What the window reads and writes goes through
// ArchivioPrestazioni.
class frmPrestazioni : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmPrestazioni(QWidget *parent = nullptr);
    ~frmPrestazioni() override;

    // The charge-kind rows.
    static QStringList TipiAddebito();

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void ElencoSeleziona(bool &lCancelUnload, QString &cEsegueMenu) override;
    void Stampa(quint8 nScheda) override;

private:
    ArchivioPrestazioni Archivio() const;
    // The service read (or an empty one) on the card, and as m_letta.
    void Mostra(DatiScheda &aDati, const Prestazione &prestazione);
    // An emptied amount shows "0"; a non-zero amount and its caption are bold.
    void EnfasiImporto(QLineEdit *importo, QLabel *didascalia);
    void chkPrestazioni_Click();

    QLineEdit *txtSigla = nullptr;
    QLineEdit *txtDescrizione = nullptr;
    QPlainTextEdit *txtRigaInFattura = nullptr;
    QLineEdit *txtSiglaIva = nullptr;
    QLineEdit *txtImportoSuggerito = nullptr;
    QCheckBox *chkRichiestaQta = nullptr;
    QLineEdit *txtRaggruppamento = nullptr;
    QLineEdit *txtRicavo = nullptr;
    QComboBox *cmbTipoAddebito = nullptr;
    QLineEdit *txtImportoAvviamento = nullptr;
    GrigliaAbbonati *grdInput1 = nullptr;
    QCheckBox *chkPrestazioni = nullptr;
    QLineEdit *txtDa = nullptr;
    QLineEdit *txtA = nullptr;

    // The service as it was read (or saved last): a save writes over these values.
    Prestazione m_letta;
};
