#pragma once

#include "companies/mBackupRestore.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

// "Copia di sicurezza guidata": the backup in six steps (introduction, what
// to include, the companies, the destination, a comment, the summary with
// Fine). A plain modal window with its own controls; Fine closes the company
// in line, remembers the destination in the setting "Backup" of the program's
// key, makes the backup and opens the company again.
class frmWizard : public QDialog
{
    Q_OBJECT

public:
    explicit frmWizard(QWidget *proprietario = nullptr);

    int PassoCorrente() const { return m_passo; }
    // The companies of the list as the backup reads them.
    QList<mBackupRestore::VoceAzienda> ElencoAziende() const;

    // The length of the comment.
    static constexpr int LunghezzaCommento = 256;

private:
    void MostraPasso(int passo);
    bool VerificaPasso();
    void RiempiElenco();
    void ComponiCommento();
    void cmdNav_Click(int indice);
    void cmdSfoglia_Click();
    void chkStudio_Click();
    void chkDocumenti_Click();
    void txtNote_Change();
    void Fine();

    int m_passo = 0;
    bool m_fineAttivo = false;
    bool m_riempiElenco = true;
    bool m_inCambio = false;

    QStackedWidget *m_passi = nullptr;
    QLabel *m_etcTitle = nullptr;
    QLabel *m_etcInformazioni = nullptr;
    QLabel *m_lblStep0 = nullptr;
    QCheckBox *m_chkStudio = nullptr;
    QCheckBox *m_chkDocumenti = nullptr;
    QTreeWidget *m_lswElenco = nullptr;
    QLineEdit *m_txtTarget = nullptr;
    QComboBox *m_lstSupporto = nullptr;
    QPlainTextEdit *m_txtNote = nullptr;
    QLabel *m_etcLabel3 = nullptr;
    QLabel *m_etcLabel5 = nullptr;
    QLabel *m_etcComp = nullptr;
    QLabel *m_etcInfo[4] = {};
    QPushButton *m_cmdNav[5] = {};
};
