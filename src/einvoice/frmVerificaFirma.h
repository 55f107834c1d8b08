#pragma once

#include "framework/tqExplorerBarHost.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class tqExplorerBar;

// "Verifica Firma": the user picks a signed .p7m file (Sfoglia) and
// confirms; the signature is checked for real (VerificaFirmaP7m), the signed
// content extracted into the private temporary folder, and the verdict shown
// with the signer's name. One input card, no list, no database; the window
// closes after the confirmation. Confirming with no file chosen asks for one.
class frmVerificaFirma : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmVerificaFirma(QWidget *parent = nullptr);
    ~frmVerificaFirma() override;

    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    // How Sfoglia asks for the file: the path, "" when cancelled (default:
    // the file dialog). Tests replace it; returns the previous one.
    using SceltaFile = std::function<QString(QWidget *finestra)>;
    static SceltaFile ImpostaSceltaFile(SceltaFile scelta);

    // The file chosen ("" when none).
    QString FileScelto() const { return m_percorso; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

private:
    void cmdSfoglia_Click();

    tqExplorerBar *m_frame = nullptr;
    QPushButton *cmdSfoglia = nullptr;
    QLabel *etcLabel0 = nullptr;
    // The chosen file: full path, name and folder.
    QString m_percorso;
    QString m_nome;
    QString m_cartella;
};
