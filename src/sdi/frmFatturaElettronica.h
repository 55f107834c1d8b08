#pragma once

#include "framework/FinestraRecord.h"
#include "sdi/TestiRegistroFE.h"

#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class AllegatiNotificheFE;
class GrigliaRighe;
class cDataGrid;

// "Gestione Fatture Elettroniche Emesse": the register of the company's
// issued e-invoices, one FattureElettroniche row per XML file made for an
// issued invoice or credit note, with its attachments and the SdI
// notifications received for it.
//
// Input card 0 "Fattura Elettronica" shows the e-invoice (a new one is only
// started by the invoice editor: its save writes the row and has the file
// generated); card 1 "Ricevute - Notifiche" the notifications grid grdInput1
// with its inner card corScheda1; card 2 "Allegati" the attachments grid
// grdInput2 with its inner card corScheda2. Print cards 0 and 1 show the
// stored file with the stylesheet of its schema or the AssoSoftware one.
//
// The window holds the screen and its events; what it reads and writes goes
// through ArchivioRegistroFE, NotificheSdi and the rules of TestiRegistroFE.
// The handlers are kept in four files by topic:
// frmFatturaElettronicaScheda.cpp (set-up, new card, load, checks),
// frmFatturaElettronicaArchivio.cpp (save, delete, views, print),
// frmFatturaElettronicaInterne.cpp (the inner cards of attachments and
// notifications), frmFatturaElettronicaComandi.cpp (links, type switch,
// keys, list panel, load and unload).
class frmFatturaElettronica : public FinestraRecord
{
    Q_OBJECT

public:
    // The card's descriptors: the e-invoice (card 0), the attachment of the
    // inner card 2, the notification file of the inner card 1.
    enum : quint8 {
        DatoFattura = 0,
        DatoTipoDocumento,
        DatoAutoTD01,
        DatoNomeFile,
        DatoDescrizioneFile,
        DatoNote,
        DatoApri,
        DatoNotificaFile,
        NumeroDati
    };

    explicit frmFatturaElettronica(QWidget *parent = nullptr);
    ~frmFatturaElettronica() override;

    // ---- Frame events --------------------------------------------------------------
    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;
    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaAggiungi(bool &Annulla) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void SchedaModificata(DatiScheda &aDati, bool &lModificata) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void Stampa(quint8 nScheda) override;
    void SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla) override;
    void SchedaInternaAnnulla(DatiScheda &aDati, quint8 nScheda, bool Annulla) override;

    // ---- Control events (public so that tests raise them as a click does) ----------
    void etcLabel_Click(int Index);
    void cmbTipoDocumento_Click();
    void chkAutoTD01_Click();

    // ---- What the tests read --------------------------------------------------------
    bool NuovaFattura() const { return lNuovaFattura; }
    bool Modificabile() const { return lModificabile; }
    qint32 IDFatturaEmessa() const { return nIDFatturaEmessa; }
    const QString &ProgressivoInvio() const { return cProgressivoInvio; }
    // scheda: the customer of the card and the text read from the card's file.
    const QString &CodRubrica() const { return cCodRubrica; }
    const QString &TestoXml() const { return cTestoXml; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    // The Id a grid row holds in its id column (the text, else the value
    // beside it): 0 for a row not stored yet.
    static qint32 IdRiga(const GrigliaRighe *g, int riga, const QString &chiave);

    // ---- Set-up, new card, load (frmFatturaElettronicaScheda.cpp) -------------------
    void ImpostaAbilitazioni(bool lTipoAbilitato, bool lLasciaAvviso);
    void VerificaNotifiche();
    void DimensionaColonneAllegati();
    void DimensionaColonneNotifiche();
    // The two grids filled from the register (IDRecord's rows).
    void CaricaAllegati(qint32 IDRecord);
    void CaricaNotifiche(qint32 IDRecord);
    // The type list set to nIndice; its click handler runs also when the index stays.
    void ImpostaTipoDocumento(int nIndice);
    // The invoice editor is loaded behind the register.
    static bool EditoreFattureCaricato();
    // The checks of a loaded card against its file, into txtErrore; returns what was compared.
    RegistroFE::ConfrontoFile ConfrontaConFile(const QString &cNomeFile, bool lNuovaPA, bool lZippato);
    // The link that generates again a missing file, shown when the card's row allows it.
    void MostraRigenerazione(const RegistroFE::ConfrontoFile &c, const QString &cNomeFileZip);
    // The extension (dot included) of the attachment being added; set by the
    // attachments' inner card, read by the check of descriptor 3.
    QString cEstensioneFile;

    // ---- Save, delete, views, print (frmFatturaElettronicaArchivio.cpp) --------------
    // The new card's own confirmation was asked for (once per card).
    bool lConfermaAutomatica = false;

    // ---- Inner cards (frmFatturaElettronicaInterne.cpp) ------------------------------
    // The inner cards' controls wired to their handlers (from the constructor).
    void CollegaSchedeInterne();
    // The e-invoice IDRecord marked as an earlier send that SdI rejected, and the mark taken away.
    void SegnaInvioScartato(qint32 IDRecord);
    void RipristinaInvio(qint32 IDRecord);
    // What the inner cards write, on the company connection.
    AllegatiNotificheFE ArchivioInterne() const;
    // The attachments folder of the card's customer.
    QString CartellaAllegatiScheda() const;
    // "Sfoglia" of the attachments and of the notifications inner card.
    void cmdSfoglia_Click();
    void cmdNotificheSfoglia_Click();
    void ConfermaAllegato(DatiScheda &aDati, bool &Annulla);
    void ConfermaNotifica(DatiScheda &aDati, bool &Annulla);
    // A refused check: the message, Annulla, the focus to fuoco when enabled.
    bool RifiutaSchedaInterna(const QString &testo, QWidget *fuoco, bool &Annulla);
    // Double click or Enter on the attachments grid; the notifications grid took the focus.
    void grdInput2_Apri();
    void grdInput1_GotFocus();
    // The chosen attachment file (full path) and notification file; the shown attachment's Id.
    QString cNomeFileImportato;
    QString cPercorsoNotifica;
    qint32 nIDAllegato = 0;

    // ---- Links, type switch, keys, list panel (frmFatturaElettronicaComandi.cpp) -----
    // The labels, the type list, the box, the list and the keys wired to their
    // handlers (from the constructor).
    void CollegaComandi();
    void AggiornaPannelloDocumento();
    // The frame has given the list its model (start-up of a window with a list).
    void VisualizzaBrowse(bool &Visible) override;
    // The links of the labels: the send package, the invoice in its editor,
    // the selected notification, the selected attachment (wait notice attesa).
    void Collegamento(int Index);
    void ProcediPacchetto();
    // The file of the stored e-invoice on the card generated again, and the card compared with it.
    void RigeneraFile();
    void VaiAlDocumento();
    void VisualizzaNotifica();
    void ApriAllegato(QLabel *attesa);
    // The window's own keys (KeyDown: the key and its modifiers); true when the key was used.
    bool TastoFinestra(int nTasto, Qt::KeyboardModifiers Shift);

    // ---- Controls --------------------------------------------------------------------
    // Card 0 "Fattura Elettronica".
    QWidget *corInput0 = nullptr;
    QLineEdit *txtFattura = nullptr;
    QLabel *etcNumeroFattura = nullptr;
    QLabel *etcDataFattura = nullptr;
    QLabel *etcImporto = nullptr;
    QLabel *etcNomeFile = nullptr;
    QLabel *etcCartellaFile = nullptr;
    QComboBox *cmbTipoDocumento = nullptr;
    QCheckBox *chkAutoTD01 = nullptr;
    QPlainTextEdit *txtErrore = nullptr;
    // Card 1 "Ricevute - Notifiche" and its inner card.
    GrigliaRighe *grdInput1 = nullptr;
    QWidget *corScheda1 = nullptr;
    QLineEdit *txtNotificaFile = nullptr;
    QPushButton *cmdNotificheSfoglia = nullptr;
    // Card 2 "Allegati" and its inner card.
    GrigliaRighe *grdInput2 = nullptr;
    QWidget *corScheda2 = nullptr;
    QLineEdit *txtNomeFile = nullptr;
    QLineEdit *txtDescrizioneFile = nullptr;
    QPlainTextEdit *txtNote = nullptr;
    QCheckBox *chkApri = nullptr;
    QPushButton *cmdSfoglia = nullptr;

    // ---- State -----------------------------------------------------------------------
    bool lNuovaFattura = false;
    bool lModificabile = false;
    qint32 nIDFatturaEmessa = 0;
    qint64 nCodRubrica = 0;
    QString cCodRubrica;
    qint64 nNumeroDocumento = 0;
    QString cCodaDocumento;
    QString cProgressivoInvio;
    QString cTxIdPaese;
    QString cTxCodice;
    QString cIdPaeseAzienda;
    QString cCodiceFiscaleAzienda;
    bool lDaInviare = false;
    QString cTestoXml;
    int nRigheAllegati = 0;
    int nRigheNotifiche = 0;
    bool lRicercaAttiva = false;
    bool lNuovaRigaInterna = false;
    std::unique_ptr<cDataGrid> objGrigliaAllegati;
    std::unique_ptr<cDataGrid> objGrigliaNotifiche;
};
