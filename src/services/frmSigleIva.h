#pragma once

#include "framework/FinestraRecord.h"
#include "services/ArchivioSigleIva.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Sigle Iva": the VAT codes of the company in line, with their natures and
// exemption references. The list (only the codes valid from 2021 at first,
// or all of them: the side panel's link switches) and one input card; it is
// also the lookup list of the VAT codes (ElencoSigleIva). Its side-menu
// commands replace a code in every service (frmCambiaSiglaIva) and bring the
// codes up to the exemption references of the code tables. The window holds
// the screen and its events; what it reads and writes goes through
// ArchivioSigleIva.
class frmSigleIva : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmSigleIva(QWidget *parent = nullptr);
    ~frmSigleIva() override;

    // The company session's way to this window (ServiziAzienda::SigleIva):
    // registered once at start-up.
    static void RegistraServizio();

    // The nature list's texts, by position (the stored Natura).
    static const QStringList &Nature();
    // The HTML of the side panel for the list shown (new codes only when
    // soloNuove); its link runs the command "Nuovo".
    static QString HtmlPannello(bool soloNuove);

    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;

private:
    ArchivioSigleIva Archivio() const;
    // Code and description of the list's current row ("" when none).
    QString TestoColonnaCorrente(int colonna) const;
    // The commands that act beyond the list are refused while the window
    // serves as a lookup list (a third window is loaded).
    bool InRicerca() const;

    // The exemption reference left: the nature and the stamp follow it.
    void txtTipoEsenzione_Validate();
    void txtAliquota_Change();
    void cmbNatura_Click();
    // Puts the nature list on that position and runs its Click handler.
    void ImpostaNatura(int posizione);
    void AggiornaPannelloSigle();

    QLineEdit *txtCodice = nullptr;
    QLineEdit *txtDescrizione = nullptr;
    QLineEdit *txtAliquota = nullptr;
    QComboBox *cmbNatura = nullptr;
    QLineEdit *txtSigla = nullptr;
    QLineEdit *txtTipoEsenzione = nullptr;
    QCheckBox *chkMarcaBollo = nullptr;
};
