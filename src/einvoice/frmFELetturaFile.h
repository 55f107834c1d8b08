#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class tqExplorerBar;

// "Visualizza / Stampa File Esterno": the user picks a file from outside the
// archives (a single e-invoice document, .xml or signed .xml.p7m, or a
// bulk-download zip of invoices or daily receipts) and sees it, formatted, in
// the e-invoice viewer, from which it can be printed. One input card, no list;
// the card stays for the next file. What is shown is prepared by
// LetturaFileEsterno. A .p7m whose signature is not valid or cannot be
// checked is told first; what could be read of it is then shown under that
// warning, and content that does not match its signature is not shown. A
// document that is not read (too large, a DOCTYPE, an encoding that cannot be
// read) is told with its reason, and nothing is shown.
class frmFELetturaFile : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmFELetturaFile(QWidget *parent = nullptr);
    ~frmFELetturaFile() override;

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // The filter the browse button offers for the kind checked.
    QString FiltroSfoglia() const;

    // How the prepared file is shown, with the warning kept above it ("" none):
    // by default the e-invoice viewer, modally. Tests put a recorder in its
    // place; returns the previous one.
    using Visualizzatore = std::function<void(const QString &percorso, const QString &avviso)>;
    static Visualizzatore ImpostaVisualizzatore(Visualizzatore v);

private:
    QLabel *Etichetta(int indice, const QString &testo, double punti);
    void chkFatture_Click();
    void chkMassivo_Click();
    void cmdSfoglia_Click();
    void txtSource_Change();

    tqExplorerBar *m_frame = nullptr;
    QWidget *corInput0 = nullptr;
    QLabel *etcLabel[3] = {};
    QCheckBox *chkFatture = nullptr;
    QCheckBox *chkMassivo = nullptr;
    QLineEdit *txtSource = nullptr;
    QPushButton *cmdSfoglia = nullptr;
};
