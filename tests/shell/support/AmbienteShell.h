#pragma once

// The shell tests' surroundings: a data folder with settings and temporary
// folder in a QTemporaryDir, the company session's later subsystems faked
// (AziendaDiProva), the shell's services replaced by recorders that write
// into the same log, the window registry emptied, and every right granted.

#include "database/AziendaDiProva.h"

#include "common/tqGestioneAccessoMenu.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"

#include <QApplication>
#include <QQueue>
#include <QTimer>

#include <memory>

class AmbienteShell
{
public:
    AmbienteShell();
    ~AmbienteShell();
    AmbienteShell(const AmbienteShell &) = delete;
    AmbienteShell &operator=(const AmbienteShell &) = delete;

    AziendaDiProva::CartelleDiProva &cartelle() { return *m_cartelle; }
    AziendaDiProva::ServiziFinti &servizi() { return *m_servizi; }
    QStringList &log() { return m_servizi->log; }
    QQueue<quint8> &risposte() { return m_servizi->risposte; }
    QList<tqSistema::RichiestaMessaggio> &messaggi() { return m_servizi->messaggi; }

    // Answers of the recorded services.
    bool accountAttivi = false;
    bool chiudiAccesso = false;
    bool login = true;
    QQueue<bool> gestioneAccount;
    bool aggiornamento = false;
    bool libreriaStampaVecchia = false;
    bool postelAlternativo = false;
    qint32 idRicerca = 0;
    // The lookups run: window name, search option.
    QList<QPair<QString, qint32>> ricerche;
    // Called inside a lookup run (to ask for another list from within).
    std::function<void()> dentroRicerca;

    // Every option granted (bits 128 to 8) except the positions given, which get the byte given.
    static void DirittiTutti(const QHash<int, quint8> &eccezioni = {});

    // A company "0001" in line and open, with the given name and DatiStudio titles.
    void ApriAzienda(const QString &codice, const QString &nome, bool secondaNumerazione = false);

    // Closes the modal window that the next event-loop run finds (answering a modal dialog).
    static void ChiudiModaleQuandoAperta(std::function<void(QWidget *)> prima = {});

private:
    std::unique_ptr<AziendaDiProva::CartelleDiProva> m_cartelle;
    std::unique_ptr<AziendaDiProva::ServiziFinti> m_servizi;
};
