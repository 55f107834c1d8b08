#pragma once

#include "framework/FinestraRecord.h"
#include "services/ArchivioProgrammi.h"

class GrigliaAbbonati;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Programmi": the rows of Programmi from the angle of the programmes the
// firm sells: code, description, invoice text, amount (Importo00, shown as
// "Importo Avviamento"), agent-contract flag and internal programme code
// (input card 0), and the customers that subscribe to it with the end of
// their assistance (card 1, the grid grdInput1, GrigliaAbbonati). The
// billing fields are left as they are. What the window reads and writes
// goes through ArchivioProgrammi.
class frmTabellaProgrammi : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmTabellaProgrammi(QWidget *parent = nullptr);
    ~frmTabellaProgrammi() override;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;

private:
    ArchivioProgrammi Archivio() const;
    // An emptied amount shows "0"; a non-zero amount and its caption are bold.
    void txtAvviamento_Change();
    // The programme read (or an empty one) on the card, and as m_letto.
    void Mostra(DatiScheda &aDati, const Programma &programma);

    QLineEdit *txtSigla = nullptr;
    QLineEdit *txtDescrizione = nullptr;
    QPlainTextEdit *txtRigaInFattura = nullptr;
    QLineEdit *txtAvviamento = nullptr;
    QLabel *etcAvviamento = nullptr;
    QCheckBox *chkContratto = nullptr;
    QLineEdit *txtCodice = nullptr;
    GrigliaAbbonati *grdInput1 = nullptr;

    // The programme as it was read (or saved last): a save writes over these values.
    Programma m_letto;
};
