#pragma once

#include "platform/UtentiArchivio.h"
#include "platform/UtentiDiritti.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class ModelloDiritti;

// The account manager: the list of accounts; for the chosen one its name,
// the administrator and active flags, a new password, and the rights per menu
// option in a grid of the menu's items with their five bits. "Nuovo" starts a
// new account (its password is required), "Salva" writes it, "Elimina" removes
// it after a confirmation. An administrator has every right: the grid shows
// them and cannot be changed. Leaving an account with unsaved changes asks first.
//
// Reaching it is the caller's business (only an administrator, or anybody
// while no account exists).
class frmAccountUtenti : public QDialog
{
    Q_OBJECT

public:
    frmAccountUtenti(ArchivioUtenti &archivio, const QList<UtentiDiritti::RigaDiritti> &righe, int idUtenteCorrente,
                     QWidget *parent = nullptr);
    ~frmAccountUtenti() override;

    // The account shown: its id, 0 for a new one being entered, -1 for none.
    int AccountCorrente() const { return m_id; }
    bool Modificato() const { return m_modificato; }

protected:
    void closeEvent(QCloseEvent *evento) override;

public slots:
    void reject() override;

private:
    void Carica(int idDaSelezionare);
    void Mostra(const AccountUtente &account);
    void Svuota();
    void SelezioneCambiata(int riga);
    void Nuovo();
    bool Salva();
    void Elimina();
    void Chiudi();
    void AmministratoreCambiato(bool amministratore);
    void SegnaModificato();
    bool ConfermaAbbandono();
    void PulisciPassword();

    ArchivioUtenti &m_archivio;
    int m_idUtenteCorrente = 0;
    int m_id = -1;
    bool m_modificato = false;
    bool m_caricamento = false;
    QByteArray m_dirittiUtente; // the rights kept while the administrator flag hides them

    QListWidget *m_lstUtenti = nullptr;
    QLineEdit *m_txtNome = nullptr;
    QCheckBox *m_chkAmministratore = nullptr;
    QCheckBox *m_chkAttivo = nullptr;
    QLineEdit *m_txtPassword = nullptr;
    QLineEdit *m_txtConfermaPassword = nullptr;
    QLabel *m_lblNotaPassword = nullptr;
    QTableView *m_grdDiritti = nullptr;
    ModelloDiritti *m_modello = nullptr;
    QPushButton *m_cmdNuovo = nullptr;
    QPushButton *m_cmdElimina = nullptr;
    QPushButton *m_cmdSalva = nullptr;
    QPushButton *m_cmdTutti = nullptr;
    QPushButton *m_cmdNessuno = nullptr;
    QPushButton *m_cmdChiudi = nullptr;
};
