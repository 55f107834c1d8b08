#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class RicezioneSDI;

// "sta ricercando Fatture Elettroniche ": shown modally by the start-up, it
// fetches from the intermediary, at its first activation, the service data
// and the packages left for the installation, tells what came, shows the
// service page (frmUpgrade, "Aggiornamento Deleghe") and unloads itself.
// When the intermediary cannot be reached the start-up's flag
// CollegamentoSDI becomes false and one message under the exchange's title
// says what failed (RicezioneSDI::TestoNonCollegato); the service page of an
// earlier start is then not shown (it would tell an update that did not
// happen), only one this run downloaded before failing. Where no exchange is
// set up (no server named) nothing is tried and nothing said: the flag
// becomes false. A later activation (a message closing) never starts a
// second run; the run cannot be interrupted.
class frmSDIRicerca : public QDialog
{
    Q_OBJECT

public:
    explicit frmSDIRicerca(QWidget *parent = nullptr);
    ~frmSDIRicerca() override;

    // The whole reception; ends by closing the window.
    void RicercaFlussiSDI();
    bool InCorso() const { return m_avviata && !m_finita; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_etcInfo = nullptr;
    QLabel *m_etcServer = nullptr;
    QLabel *m_etcFTP = nullptr;
    QProgressBar *m_barProgress = nullptr;
    QPushButton *m_cmdButton = nullptr;
    RicezioneSDI *m_ricezione = nullptr;
    bool m_avviata = false;
    bool m_finita = false;
};
