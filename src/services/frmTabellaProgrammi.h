#pragma once

#include "framework/tqExplorerBarHost.h"
#include "services/ArchivioProgrammi.h"

#include <QWidget>

class GrigliaAbbonati;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class tqExplorerBar;

// "Programmi": the rows of Programmi from the angle of the programmes the
// firm sells: code, description, invoice text, amount (Importo00, shown as
// "Importo Avviamento"), agent-contract flag and internal programme code
// (input card 0), and the customers that subscribe to it with the end of
// their assistance (card 1, the grid grdInput1, GrigliaAbbonati). The
// billing fields are left as they are. What the window reads and writes
// goes through ArchivioProgrammi.
class frmTabellaProgrammi : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmTabellaProgrammi(QWidget *parent = nullptr);
    ~frmTabellaProgrammi() override;

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;

private:
    ArchivioProgrammi Archivio() const;
    void Segnala(const std::exception &e);
    void ValidaCampo(quint8 nDato);
    // An emptied amount shows "0"; a non-zero amount and its caption are bold.
    void txtAvviamento_Change();

    tqExplorerBar *m_frame = nullptr;
    QTableView *m_dbgElenco = nullptr;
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
    bool m_inValidazione = false;
};
