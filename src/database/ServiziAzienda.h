#pragma once

#include <QString>

class QWidget;

// What the company session asks of the subsystems built after it (the main
// window, the minimised-windows bar, the user accounts, the e-invoice
// reading and traffic, the hub, the cases window, the VAT-codes window).
// Each subsystem implements its small interface and registers it at
// start-up; the company session calls it through the accessor. While nothing
// is registered the accessor hands out a stand-in that does nothing (texts
// come back empty, flags false, windows null), so the session runs before
// those subsystems exist and in tests that register fakes.
//
// Registration does not take ownership: the implementer registers itself
// (or an object it owns) and registers nullptr before it goes away. Every
// Registra... call returns the implementation registered before.
//
// The installation values of the intermediary service (hub mode, the
// intermediary's company, the client code) and the start-up reception flag
// live here too, since the company opening reads them.
namespace ServiziAzienda {

// ---- Main window (frmMain) ---------------------------------------------------

class FinestraPrincipale
{
public:
    virtual ~FinestraPrincipale() = default;

    // The main window itself: owner of the wait window and of the modal
    // windows the company session shows (nullptr when none).
    virtual QWidget *Finestra() = 0;
    // AttivaOpzione(Key, Abilita): with nKey 0 (the only value passed) enables
    // every company-dependent menu item and toolbar button that the user's
    // rights allow (lAbilita true), or disables them all (false).
    virtual void AttivaOpzione(int nKey, bool lAbilita) = 0;
    // Enables or disables the whole main window.
    virtual void Abilita(bool lAbilita) = 0;
    // Puts the entry first in the recent-companies list (at most four
    // entries; an entry already listed moves up).
    virtual void AggiungiRecente(const QString &cVoce) = 0;
    // DisplayMRUList: shows the recent-companies entries on the File menu
    // ("§" shown as "-") and marks the item "MRUList1" when there is one.
    virtual void DisplayMRUList() = 0;
    // Sets or clears the selection mark of the menu item with that key ("MRUList1").
    virtual void SelezionataVoce(const QString &cChiave, bool lSelezionata) = 0;
    // Caption and tool tip of the label etcSpazioInfo. The caption is shown
    // as given: an "&" in it is shown once, as typed.
    virtual void ImpostaSpazioInfo(const QString &cDidascalia, const QString &cSuggerimento) = 0;
    // Unloads the About window frmAbout when it is loaded (failures ignored).
    virtual void ScaricaAbout() = 0;
};

FinestraPrincipale *RegistraFinestraPrincipale(FinestraPrincipale *servizio);
FinestraPrincipale &Principale();

// ---- Minimised-windows bar -----------------------------------------------------

class BarraIcone
{
public:
    virtual ~BarraIcone() = default;
    // Removes every tile of a minimised window and forgets them all; an empty
    // bar is no error.
    virtual void EliminaIconeForm() = 0;
};

BarraIcone *RegistraBarraIcone(BarraIcone *servizio);
BarraIcone &Icone();

// ---- User accounts ---------------------------------------------------------------

class RegistroUtenti
{
public:
    virtual ~RegistroUtenti() = default;
    // Records an event of the logged-in user ("Apertura azienda 0001", 0).
    virtual void RegistraEvento(const QString &cEvento, int nNumero) = 0;
};

RegistroUtenti *RegistraRegistroUtenti(RegistroUtenti *servizio);
RegistroUtenti &Utenti();

// ---- E-invoice XML reading -------------------------------------------------------

class LetturaXml
{
public:
    virtual ~LetturaXml() = default;
    // The whole text of an .xml file (or of the XML inside a signed ".p7m"),
    // normalised; "" when the file does not exist.
    virtual QString LeggiDocumentoXml(const QString &cFile, bool lNormalizza) = 0;
    // The text between the first "<" + name + ">" and the next "<"; "" when
    // the element is missing.
    virtual QString LeggiElementoXml(const QString &cXml, const QString &cElemento) = 0;
};

LetturaXml *RegistraLetturaXml(LetturaXml *servizio);
LetturaXml &Xml();

// ---- E-invoice traffic with the exchange system, company side ----------------------

class FlussiSdI
{
public:
    virtual ~FlussiSdI() = default;
    // Takes in what the intermediary delivered for the company (by its tax
    // code) and fills ProgressiviScartati.
    virtual void ImportaFlussiRicevuti(const QString &cCodiceFiscale, const QString &cConnessione) = 0;
    // The ProgressivoInvio of every rejected e-invoice of the last import,
    // each followed by CR LF; "" when none.
    virtual QString ProgressiviScartati() = 0;
    // Offers to send the packages ready and not yet sent.
    virtual void AvvisoPacchettiNonInviati(const QString &cConnessione) = 0;
    // At most once a day, reports the e-invoices still without a notification.
    virtual void SegnalaFileSenzaNotifica(const QString &cConnessione) = 0;
};

FlussiSdI *RegistraFlussiSdI(FlussiSdI *servizio);
FlussiSdI &Flussi();

// ---- Intermediary hub ------------------------------------------------------------------

class HubSdI
{
public:
    virtual ~HubSdI() = default;
    // Empties ArchivioHubScelto (the monthly archive chosen in the hub
    // windows): the current hub database is meant again.
    virtual void AzzeraArchivioHubScelto() = 0;
};

HubSdI *RegistraHubSdI(HubSdI *servizio);
HubSdI &Hub();

// ---- Customer cases window -----------------------------------------------------------------

class FinestraPratiche
{
public:
    virtual ~FinestraPratiche() = default;
    // Shows frmInterventiAssistenza modal, owned by proprietario; returns when it closes.
    virtual void MostraInterventiAssistenza(QWidget *proprietario) = 0;
};

FinestraPratiche *RegistraFinestraPratiche(FinestraPratiche *servizio);
FinestraPratiche &Pratiche();

// ---- VAT-codes window ------------------------------------------------------------------------

class FinestraSigleIva
{
public:
    virtual ~FinestraSigleIva() = default;
    // True while frmSigleIva is loaded.
    virtual bool Aperta() = 0;
    // Its frame reads its list again (RileggeDatabase).
    virtual void RileggeDatabase() = 0;
};

FinestraSigleIva *RegistraFinestraSigleIva(FinestraSigleIva *servizio);
FinestraSigleIva &SigleIva();

// ---- Outside class library check -------------------------------------------------------------

class LibreriaClassi
{
public:
    virtual ~LibreriaClassi() = default;
    // Warns when the installed class library is older than the program needs.
    virtual void VerificaLibreriaClassi() = 0;
};

LibreriaClassi *RegistraLibreriaClassi(LibreriaClassi *servizio);
LibreriaClassi &Libreria();

// ---- Installation values ----------------------------------------------------------------------

// Settings of the installation, values of the program's key
// (Impostazioni::ChiaveProgramma): "ModalitaHub" (1 or True: this
// installation serves as the exchange system intermediary's hub; off when
// missing), "CodiceAziendaIntermediario", "CartellaAziendaIntermediario",
// "CodiceClienteIntermediario".
//
// ModalitaHub is read from the setting at its first use and then kept for
// the run: the company opening may switch it off, and it stays off until
// the program starts again (nothing is written to the settings).
bool ModalitaHub();
void ImpostaModalitaHub(bool lAttiva);
QString CodiceAziendaIntermediario();
QString CartellaAziendaIntermediario();
QString CodiceClienteIntermediario();
// Forgets the kept ModalitaHub, so that the next use reads the setting again
// (start-up after the settings are known; tests).
void RileggiModalitaHub();

// CollegamentoSDI: the start-up reception from the intermediary connected.
// The start-up sets it true before the reception and false when the
// reception cannot connect; false until the start-up sets it.
bool CollegamentoSDI();
void ImpostaCollegamentoSDI(bool lCollegato);

} // namespace ServiziAzienda
