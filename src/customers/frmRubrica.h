#pragma once

#include "customers/ArchivioRubrica.h"
#include "customers/GriglieRubrica.h"
#include "customers/RigheRubrica.h"
#include "customers/SchedaAbbonamento.h"
#include "customers/SchedaAddebito.h"
#include "customers/SchedaResponsabile.h"
#include "customers/SchedaSede.h"
#include "customers/ValidazioneRubrica.h"
#include "framework/FinestraRecord.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class GrigliaRighe;
struct ClienteDaSalvare;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class cDataGrid;
class tqExplorerBar;

// "Rubrica": the customer card of the company in line. The list of
// customers; input cards 0 "Dati anagrafici", 1 "Sedi", 2 "Responsabili",
// 3 "Prestazioni Periodiche", 4 "Addebiti da fatturare", 5 "Fatture emesse -
// Incassi", 6 "Incassi", 7 "Documenti Allegati", 8 "Opzioni Fatturazione",
// with the inner grids grdInput1 to grdInput7 and the inner cards of 1 to 4
// and 7; print card 0 "Lista Clienti". The window holds the screen and its
// events; what it reads goes through ArchivioRubrica.
//
// Its 91 field descriptors (0 to 90; 6, 56, 57, 58, 60 and 67 unbound) are
// set up from one table in the window's source. The option boxes keep their
// rules whether the user or the card's code sets them: the e-invoice routing
// (chkNo, chkPA, chkPrivati3, chkPrivati4) and the fee timing (chkAnticipata,
// chkPosticipata, chkSingoloMese) have exactly one box checked, the amount
// boxes (chkImpManuale, chkImpAutomatico) are each other's opposite,
// chkBlocca and chkNominativi enable their fields.
class frmRubrica : public FinestraRecord
{
    Q_OBJECT

public:
    // Descriptors.
    static constexpr quint8 NumeroDati = 91;

    explicit frmRubrica(QWidget *parent = nullptr);
    ~frmRubrica() override;

    // The 27 EU prefixes that make a VAT number a free upper-case code (IT is not among them).
    static const QStringList &PrefissiUE();
    // The VAT number in the card begins with one of them (as typed).
    bool PartitaIvaUE() const { return m_partitaIvaUE; }

    void InizializzaForm(QString &cDatabase, quint8 &nInput) override;
    void InizializzaInput(DatiScheda &aDati) override;
    void SchedaAzzera(DatiScheda &aDati, QString &cIntestazione) override;
    void SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &cIntestazione, quint8 &nScheda) override;
    void SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla) override;
    void SchedaElimina(DatiScheda &aDati, qint32 IDRecord, bool &Annulla) override;
    void MenuComando(qint32 &nTipo, QString &cComando, quint8 &nScheda, bool &AnnullaComando) override;
    void SchedaVisualizza(DatiScheda &aDati, qint32 nTipo, quint8 nScheda) override;
    // The card's rules (ValidazioneRubrica) for field nControllo, or for the
    // whole card (255) before it is saved: the window hands them the card's
    // state, asks the one question they name (a VAT number other customers
    // hold) and tells a refusal they throw (its page, its message, its field).
    void SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo) override;
    void SelezioneValidate(qint32 IDRecord, bool &Annulla, qint32 Operazione) override;
    void Stampa(quint8 nScheda) override;
    void SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32 nOperazione, bool &Annulla) override;
    void SchedaInternaElimina(DatiScheda &aDati, quint8 nScheda, bool &Annulla) override;
    void CampoRicercaFocus() override;
    void CampoRicercaLostFocus() override;

    // The input kind of the VAT number (descriptor 4) from its first two
    // characters and the foreign-state code; a foreign customer's tax code
    // (descriptor 3) is free text, an Italian one a tax code.
    void ImpostaTipoPartitaIva();
    // Enables the fields and captions of "Opzioni Fatturazione" for the routing box checked.
    void AbilitaDatiFatturaElettronica();

    // The rows of the inner lists, as their grids show them. An inner card
    // changes a row here, then has its list shown again (MostraLista).
    RigheRubrica::Liste &Liste() { return m_liste; }
    // The list in its grid again, the grid's layout and the totals under the grids.
    void MostraLista(GriglieRubrica::Griglia quale);

    // A list of the customer on screen could not be read: its grid is empty
    // and the card must not be saved until the customer is loaded again.
    bool GriglieIncomplete() const { return m_griglieIncomplete; }

    // A field's check through the frame, as leaving the field runs it
    // (descriptor nDato); Cancel comes back true when refused. The inner
    // cards' confirmations call it with their own flag.
    void ValidaCampo(quint8 nDato, bool &Cancel);

    // The row being edited in an inner card: the inner cards set it when one
    // opens (emptied for a new row, taken from the grid row to modify) and
    // write it back into the grid row when it is confirmed; the card's rules
    // read and complete it while its fields are left.
    bool lNuovaRigaScheda = false;   // the open inner card adds a row
    QString cSiglaPrestazioneRiga;   // charge: its service code
    QString cSiglaIvaRiga;           // charge: its VAT code
    QString cContoRicavoRiga;        // charge: its revenue account
    quint8 nTipoAddebitoRiga = 0;    // charge: its kind
    bool lRichiestaQuantita = false; // charge: the service asks for a quantity (one shot)
    QString cEstensioneFile;         // attachment: the file's extension, with its dot
    QString cNomeFileImportato;      // attachment: the chosen file's full path
    qint32 nIDAllegato = 0;          // attachment: CatalogoAllegati.ID, 0 a new one

signals:
    // The customer information panel is to show the customer of the list's
    // current row (IDRecord; 0 none); never raised while the user types in
    // the search box.
    void PannelloDaAggiornare(qint32 IDRecord);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> Connessione() const;
    ArchivioRubrica Archivio() const;
    // The window's controls, built in these steps from the tables of its source.
    struct Costruzione;
    void CostruisciControlli();
    void Contenitori(Costruzione &d);
    void EtichetteSuRigheProprie(Costruzione &d);
    void IstruzioniMesi(Costruzione &d);
    void SceltaFile(Costruzione &d);
    void TotaliSottoGriglie(Costruzione &d);
    void ControlliConNome();
    void RegoleCaselle();
    void EventiCampi();

    // Control events.
    void CasellaGruppo(QCheckBox *casella);
    void CasellaImporti(QCheckBox *casella);
    void chkBlocca_Click();
    void chkNominativi_Click();
    void OrdineStampa(QRadioButton *opzione);
    void txtCodFiscale_Validate(bool &Cancel);
    void txtEstero_Change();
    void txtTipoRA_Change();
    void txtMese_Change(int mese);
    void VerificaPartitaIvaEstera();

    // The card's state as its rules read it.
    ValidazioneRubrica::StatoScheda StatoValidazione(DatiScheda &aDati) const;
    // The control of that name takes the focus, when it is enabled.
    void DaiFuoco(const QString &controllo);
    // The charge's description left: the row and the charge card completed from it.
    void CompletaAddebito(DatiScheda &aDati);
    // The charge card with or without its quantity and unit price (and their captions).
    void MostraQuantita(bool lVisible);

    // The inner cards: their controls from the modules' values and back.
    QString TestoCampo(quint8 n) const;
    void TestoCampo(quint8 n, const QString &testo);
    void MostraSede(const SchedaSede::Valori &v);
    SchedaSede::Valori ValoriSede() const;
    void MostraResponsabile(const SchedaResponsabile::Valori &v);
    SchedaResponsabile::Valori ValoriResponsabile() const;
    void MostraAbbonamento(const SchedaAbbonamento::Valori &v);
    SchedaAbbonamento::Valori ValoriAbbonamento() const;
    void MostraAddebito(const SchedaAddebito::ValoriScheda &v);
    // The charge card's live rules: quantity or unit price typed (campo 62 or
    // 63), and the amount or the quantity taking the focus.
    void CambiaImportiAddebito(quint8 campo, const QString &testo);
    void FuocoAddebito(quint8 campo);
    // The attachments' card: the file chosen, the card confirmed, a document
    // opened (attesa: the wait line of the link), the link under the list.
    void cmdSfoglia_Click();
    void ConfermaAllegato(bool &Annulla);
    void ApriAllegato(QLabel *attesa);
    void MostraApriDocumento();
    QStringList NomiAllegati(int esclusa) const;
    // The charge card's values: its fields and the row state the description's decoding keeps.
    SchedaAddebito::ValoriScheda ValoriAddebito() const;
    // The list's row nScheda selected after its list was shown again.
    void SelezionaRiga(GriglieRubrica::Griglia quale, int riga);
    // Asks the delete question of a row (style 292, the window's caption):
    // true on Yes.
    bool ConfermaEliminazione(const QString &domanda, const QString &descrizione);
    // The selection after row riga of a list was removed, one row back.
    void SelezioneDopoEliminazione(GriglieRubrica::Griglia quale, int riga);

    // Sets a box from the card's code: its rules run even when it already had that state.
    void ImpostaCasella(QCheckBox *casella, bool spuntata);
    // Empties the card (a customer that could not be read) and goes back to the list.
    void CartaVuotaEdElenco(const QString &messaggio);

    // The customer information panel of the list's current row.
    void AggiornaPannelloCliente();
    // The inner grids of the customer IDRecord (0: emptied, for a new record),
    // their layouts and the totals under them.
    void CaricaGriglie(qint32 IDRecord, qint64 codice = 0);
    // The totals under the charges, documents and collections grids.
    void MostraTotali();
    // The periodic service's inner card: the hint over the monthly fields
    // and the annual amount.
    void AggiornaIstruzioniMesi();
    void AggiornaImportoAnnuo();
    // The amount of the service typed in txtProgramma; 0 when there is none or it cannot be read.
    Currency ImportoPrestazioneScritta() const;

    // Saving. The card's values and lists as the save takes them (a date
    // of a list that is not one raises Errore).
    ClienteDaSalvare DatiDaSalvare(DatiScheda &aDati, qint32 IDRecord) const;
    // Offers the start-up fee of each service added since the customer was
    // loaded that has one (ScritturaAddebiti::AvviamentoDaOffrire), in grid
    // order, before the save begins: nobody waits on a transaction while the
    // user answers.
    void ChiediAvviamenti(ClienteDaSalvare &cliente);
    // The services and charges that the lists hold as stored, as they are
    // now: what the next save compares with the database (only these may be
    // written or removed, and not once another PC changed them).
    void RicordaRigheCaricate();

    std::array<GrigliaRighe *, 8> grdInput{};
    RigheRubrica::Liste m_liste;
    std::array<std::unique_ptr<cDataGrid>, 8> m_griglie;
    // The charge the open charges' card was prepared on (what its fields do not show).
    SchedaAddebito::ValoriScheda m_valoriAddebito;
    // The charge's description changed since it was last decoded (a text
    // typed and OK pressed at once is decoded on OK).
    bool m_descrizioneAddebitoCambiata = false;
    bool m_ricalcoloAddebito = false; // the charge card's fields or focus moved by the card itself
    // Per editable list, the 1-based row the open inner card writes.
    std::array<int, 8> m_rigaInterna{};
    // Row counter of each inner grid (1 to 7).
    std::array<int, 8> m_rigaGriglia{};
    // A list of the customer on screen could not be read: its grid is empty and the card is not fit to save.
    bool m_griglieIncomplete = false;
    // The stored services and open charges as the lists were loaded with them (or as the last save left them).
    std::vector<RigheRubrica::Abbonamento> m_prestazioniCaricate;
    std::vector<RigheRubrica::Addebito> m_addebitiCaricati;
    bool m_evidenziaInCorso = false;
    // The company's two contribution rates when the window opened.
    Currency m_aliquotaCassa1;
    Currency m_aliquotaCassa2;

    QCheckBox *chkNo = nullptr;
    QCheckBox *chkPA = nullptr;
    QCheckBox *chkPrivati3 = nullptr;
    QCheckBox *chkPrivati4 = nullptr;
    QCheckBox *chkAnticipata = nullptr;
    QCheckBox *chkPosticipata = nullptr;
    QCheckBox *chkSingoloMese = nullptr;
    QCheckBox *chkImpManuale = nullptr;
    QCheckBox *chkImpAutomatico = nullptr;
    QCheckBox *chkBlocca = nullptr;
    QCheckBox *chkNominativi = nullptr;
    QRadioButton *optCodice = nullptr;
    QRadioButton *optRagioneSociale = nullptr;

    bool m_partitaIvaUE = false;
    bool m_campoRicercaAttivo = false;
    // Re-entrancy guards of the box groups: the changes a rule makes are settled by that rule.
    bool m_inRouting = false;
    bool m_inCanone = false;
    bool m_inImporti = false;
    // The receiver of the window's own connections that a going control may
    // still raise (a field left, a list's row): it goes before the controls do.
    QObject m_ascolto;
};
