#pragma once

#include "shell/LocalizzazioneArchivi.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Localizzazione Archivi": asks where the data folder lies. The caller sets
// cPercorsoPrecedente (the data folder now, "" at a first start) and
// cDatabase, shows the dialog modally and reads cNuovoPercorso ("" when
// nothing is to change) and lCreaStruttura (no catalogue there yet: a new
// structure must be made).
//
// One card without a list, as the frame shows it: the path box txtTarget
// (read-only until F12), "&Sfoglia" (the folder picker), the labels etcLabel0
// to 3 and 5, the remote-assistance button (only when the data cannot be
// reached), and the frame's buttons cmdButton0 (confirm: the path is
// validated, then confirmed) and cmdButton1 ("&Annulla"). The dialog closes
// after the confirmation step whatever the answer, as a framed card without a
// list does.
class frmLocalizzazioneArchivi : public QDialog
{
    Q_OBJECT

public:
    explicit frmLocalizzazioneArchivi(QWidget *parent = nullptr);

    // In.
    QString cPercorsoPrecedente;
    QString cDatabase = LocalizzazioneArchivi::FileCatalogo;
    // Out.
    QString cNuovoPercorso;
    bool lCreaStruttura = false;

    LocalizzazioneArchivi::Modo Modo() const { return m_nModo; }
    QString Completamento() const { return m_cCompletamento; }

    // The card's frame events (the frame raises them; the buttons run them).
    void SchedaAzzera();
    void SchedaValidate(bool &Annulla, quint8 nControllo);
    void SchedaConferma();

    // The folder picker: the owner, the folder to start from and the title;
    // gives the chosen folder or "". Replaceable for tests; returns the previous one.
    using SceltaCartella =
        std::function<QString(QWidget *proprietario, const QString &iniziale, const QString &titolo)>;
    static SceltaCartella ImpostaSceltaCartella(SceltaCartella scelta);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ImpostaMessaggi(LocalizzazioneArchivi::Modo modo);
    void MostraEsitoPercorso();
    void cmdSfoglia_Click();
    void cmdTeleAssistenza_Click();
    void cmdOK_Click();

    LocalizzazioneArchivi::Modo m_nModo = LocalizzazioneArchivi::ModoModifica;
    QString m_cCompletamento;
    bool m_preparata = false;

    QLabel *m_etcLabel[6] = {};
    QLineEdit *m_txtTarget = nullptr;
    QPushButton *m_cmdSfoglia = nullptr;
    QPushButton *m_cmdTeleAssistenza = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdAnnulla = nullptr;
};
