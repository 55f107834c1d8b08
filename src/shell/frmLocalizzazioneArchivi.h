#pragma once

#include "framework/tqExplorerBarHost.h"
#include "shell/LocalizzazioneArchivi.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class tqExplorerBar;

// "Localizzazione Archivi": asks where the data folder lies. The caller sets
// cPercorsoPrecedente (the data folder now, "" at a first start) and
// cDatabase, shows the window modally and reads cNuovoPercorso ("" when
// nothing is to change) and lCreaStruttura (no catalogue there yet: a new
// structure must be made).
//
// The window is covered by its frame, with one input card corInput0 and no
// list: the frame opens the card at once (SchedaAzzera prepares it) and,
// after the confirmation step, closes the window whatever the answer; its
// Annulla, close image and Esc leave it with empty results. On the card: the
// path box txtTarget (read-only until F12), "&Sfoglia" (the folder picker),
// the labels etcLabel0 to 3 and 5, and the remote-assistance button (only
// when the data cannot be reached). The frame's cmdButton0 validates the path
// (SchedaValidate) and then confirms it (SchedaConferma).
class frmLocalizzazioneArchivi : public QWidget, public tqExplorerBarHost
{
    Q_OBJECT

public:
    explicit frmLocalizzazioneArchivi(QWidget *parent = nullptr);
    ~frmLocalizzazioneArchivi() override;

    // In.
    QString cPercorsoPrecedente;
    QString cDatabase = LocalizzazioneArchivi::FileCatalogo;
    // Out.
    QString cNuovoPercorso;
    bool lCreaStruttura = false;

    LocalizzazioneArchivi::Modo Modo() const { return m_nModo; }
    QString Completamento() const { return m_cCompletamento; }
    tqExplorerBar *tqExplorerBar1() const { return m_frame; }

    // Shown, the window starts its frame at once: the card is ready (and the
    // window usable) as soon as it appears.
    void setVisible(bool visible) override;

    // Frame events.
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;

    // The folder picker: the owner, the folder to start from and the title;
    // gives the chosen folder or "". Replaceable for tests; returns the previous one.
    using SceltaCartella =
        std::function<QString(QWidget *proprietario, const QString &iniziale, const QString &titolo)>;
    static SceltaCartella ImpostaSceltaCartella(SceltaCartella scelta);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ImpostaMessaggi(LocalizzazioneArchivi::Modo modo);
    void MostraEsitoPercorso();
    void cmdSfoglia_Click();
    void cmdTeleAssistenza_Click();

    LocalizzazioneArchivi::Modo m_nModo = LocalizzazioneArchivi::ModoModifica;
    QString m_cCompletamento;

    QLabel *m_etcLabel[6] = {};
    QLineEdit *m_txtTarget = nullptr;
    QPushButton *m_cmdSfoglia = nullptr;
    QPushButton *m_cmdTeleAssistenza = nullptr;
    tqExplorerBar *m_frame = nullptr;
};
