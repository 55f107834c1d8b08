#pragma once

#include "framework/FinestraRecord.h"
#include "postel/ArchivioPostel.h"

#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// "Generazione File": the Postel batch file of a range of issued invoices
// of one year, and its sending to the postal service's printing centre. No
// list; input card 0 the new batch (first and last number, year, real or test
// batch) under the last one sent, card 1 the company's Postel settings. OK on
// card 0 runs the batch: the file (FilePostel) in the private temporary
// folder, the sending question, the batch recorded with the settings
// (ArchivioPostel) and the mail with the file (InvioPostel). OK on card 1
// saves the settings alone. Customers without a usable postal address stop
// the run through frmControlloSedi.
class frmGenerazioneFilePostel : public FinestraRecord
{
    Q_OBJECT

public:
    explicit frmGenerazioneFilePostel(QWidget *parent = nullptr);
    ~frmGenerazioneFilePostel() override;

    // The customers without a usable postal address found by the last run,
    // one "code - name" CR LF line each.
    QString cClienti;

    // The progressive of the batch about to be produced (1 to 36) and its character.
    int ProgressivoLotto() const { return nProgressivoLotto; }
    QChar CarattereLotto() const;
    // The full path of the batch file a run started now would write.
    QString PercorsoFile() const;

    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

private:
    ArchivioPostel Archivio() const;
    ImpostazioniPostel Impostazioni() const;
    // The run of card 0's OK.
    void GeneraInvia();
    // Writes the batch file; false (the user told why) when there is none to write.
    [[nodiscard]] bool GeneraFilePostel(const QString &percorso);
    // Records the batch with the settings; false (the user told why) when it was not recorded.
    [[nodiscard]] bool RegistraLotto();
    void InviaPosta(const QString &percorso, const QString &indirizzo);
    void MostraAttesa(bool visibile);
    void chkProva_Click();
    void chkReale_Click();

    QLineEdit *txtDa = nullptr;
    QLineEdit *txtA = nullptr;
    QLineEdit *txtAnno = nullptr;
    QCheckBox *chkProva = nullptr;
    QCheckBox *chkReale = nullptr;
    QLineEdit *txtResponsabile = nullptr;
    QLineEdit *txtTelefono = nullptr;
    QLineEdit *txtFax = nullptr;
    QLineEdit *txtPostel = nullptr;
    QLineEdit *txtConto = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QCheckBox *chkTracciatoZOV = nullptr;

    int nProgressivoLotto = 1;
    QString cCodicePostel;
    QString cContoCorrente;
};
