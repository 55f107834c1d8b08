#pragma once

#include "framework/FinestraRecord.h"
#include "sdi/ArchivioPacchettiInvio.h"

#include <QString>

class QCheckBox;
class QLabel;
class QProgressBar;
class QTextBrowser;
class TrasmissioneSDI;

// "Creazione / Invio Pacchetti verso SDI": the company's send packages. The
// list shows the packages made here; the one input card makes a new package
// of every ready e-invoice (after the checks of a real send: the
// intermediary reached, the company in its delegation list, the documents
// counted) and offers to send it at once; the side-menu command "InviaZip"
// sends every package still waiting. What is read and written goes through
// ArchivioPacchettiInvio, the FTP traffic through TrasmissioneSDI. One send
// or check runs at a time: meanwhile the commands and OK are refused.
class frmFECreazioneArchivioZip : public FinestraRecord
{
    Q_OBJECT

public:
    enum : quint8 { DatoTest = 0, NumeroDati };

    explicit frmFECreazioneArchivioZip(QWidget *parent = nullptr);
    ~frmFECreazioneArchivioZip() override;

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;

    // What the tests read.
    bool NuovoPacchetto() const { return lNuovo; }
    const QString &NomePacchetto() const { return cNomePacchetto; }
    const QString &Pagina() const { return cPagina; }
    bool InvioInCorso() const { return lInCorso; }

    // The refusal of a command or OK while a send or a check runs.
    static const QString AvvisoInCorso;

private:
    ArchivioPacchettiInvio Archivio() const;
    // The company's tax code (the first DatiFatturaElettronica row; "" when none).
    QString CodiceFiscaleAzienda() const;
    // The page written as "FileInvioZip.htm" in the temporary folder and shown in www.
    void MostraPagina(const QString &cTesto);
    // Sends one package; true when sent (the failure is the caller's to tell).
    bool InviaPacchetto(const QString &cNome);
    // "InviaZip": every waiting package, stopping at the first failure.
    void InviaTutti(bool &AnnullaComando);
    // Refuses (with the message) while a send or a check runs.
    bool RifiutaSeOccupata();

    QString cCartellaFatturePA, cCartellaZipInvio, cCartellaDatiVersoSDI;
    bool lNuovo = false;
    bool lInCorso = false;
    QString cNomePacchetto;
    QString cPagina;

    QCheckBox *chkTest = nullptr;
    QTextBrowser *www = nullptr;
    QProgressBar *barProgress = nullptr;
    QLabel *etcUserInfo = nullptr;
    QLabel *etcFTPInfo = nullptr;
    TrasmissioneSDI *m_trasmissione = nullptr;
};
