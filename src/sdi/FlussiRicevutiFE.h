#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// What the intermediary returns to each company: the packages downloaded at
// start-up (MultiDiarioFlussiSDI of GestioneFE.db) taken into the company
// when it is opened. Received invoices go to the received e-invoice folder
// and into the transmission journal, notifications to the issued e-invoice
// folder and into Notifiche, own e-invoices found rejected are flagged. With
// the naming and classification rules the load uses, and two small helpers
// used elsewhere (LinkHtml, LeggiXmlFattura). The load shows nothing: the
// company opening tells the user (FlussiSdIFE).
namespace FlussiRicevutiFE {

// ---- Helpers ----

// An HTML link that opens in a new window: <a href="address"
// target="_blank">text</a>, nothing added. A double quote in the address
// is written &quot; (it would end the attribute); the text is given as HTML.
QString LinkHtml(const QString &cIndirizzo, const QString &cTesto);

// The document text of an invoice file (plain or signed .p7m): the text of
// LetturaDocumento::LeggiDocumentoXml when it holds "<fatturaelettronicaheader"
// in any letter case; "" otherwise, for an empty path and for a file that
// cannot be read.
QString LeggiXmlFattura(const QString &cPercorso);

// ---- Classification and names ----

// The company's own identifiers (DatiFatturaElettronica).
struct IdentitaAzienda
{
    QString cCodiceFiscale;
    QString cIdCodice;
};
// The company's identifiers as cached by the company session.
IdentitaAzienda IdentitaAziendaInLinea();

// 1 invoice issued by the company, 2 received by it, 3 credit note issued,
// 4 credit note received, 0 none of these. Supplier: IdCodice of the first
// CedentePrestatore; customer: IdCodice of the first CessionarioCommittente,
// else its CodiceFiscale. A company on both sides is classed as receiving.
// An empty identifier never matches (a company without its data set up
// does not recognise every document without a VAT number as its own).
quint8 ClassificaDocumento(const QString &cXml, const IdentitaAzienda &azienda);
quint8 ClassificaDocumento(const QString &cXml);

// True for an invoice with VAT nature N6 (reverse charge): the text holds
// "<Natura>N6" and "<CedentePrestatore>".
bool FatturaReverseCharge(const QString &cXml);

// The base of a new name: a name whose first two characters are digits
// loses everything up to its first "_" included; then at most the last 40
// characters (the width of NomeFileXml).
QString NomeFileBreve(const QString &cNomeFile);
// The first variant of NomeFileBreve with every "_" followed by a letter
// (A, then B, ... Z) that is not a file of cCartellaFattureFE; "" when all 26 are.
QString NomeFileUnivoco(const QString &cNomeFile, const QString &cCartellaFattureFE);
// The same in the received e-invoice folder (path slot 19).
QString NomeFileUnivoco(const QString &cNomeFile);

// The name under which a received invoice is recorded and stored, or "" to
// keep its own: "" when the journal has no name like it (letter case
// aside) or has exactly it; a variant ("_" followed by a letter) recorded
// before; else a new variant (NomeFileUnivoco).
QString NomeXmlRicevuto(tqGestioneTabelle::Connessione &c, const QString &cNomeFile, const QString &cCartellaFattureFE);
QString NomeXmlRicevuto(const QString &cConnessione, const QString &cNomeFile);

// ---- The anomaly report ----

// Sends the log of a load followed by the installation trailer to the
// maker's support service (ServiziSdi::UploadElencoFileSenzaNotifica);
// nothing when the log is empty.
void SegnalaAnomalieCaricamento(const QString &cLog);

// The anomaly texts (each line: package name, five blanks, a date and time, the text).
inline const QString AnomaliaMancante = QStringLiteral("     Non esiste il file zip in TempFE");
inline const QString AnomaliaVuoto = QStringLiteral("     File zip in TempFE vuoto (senza XML)");
inline const QString AnomaliaDanneggiato = QStringLiteral("     File zip in TempFE danneggiato o non estraibile");
inline const QString AnomaliaZeroByte = QStringLiteral("     File XML a 0 byte");
inline const QString AnomaliaErrore = QStringLiteral("     Errore in carica azienda");

// ---- The load ----

struct Caricamento
{
    std::shared_ptr<tqGestioneTabelle::Connessione> azienda;  // the company database
    std::shared_ptr<tqGestioneTabelle::Connessione> fe;       // GestioneFE
    std::shared_ptr<tqGestioneTabelle::Connessione> catalogo; // nullptr: no delegation
    QString cNomeConnessioneAzienda;                          // its name, for the notification tests
    QString cCodiceFiscale;                                   // the company's tax code
    QString cCodiceAzienda;                                   // its catalogue code
    QString cCasella;                                         // IdentificativoCasella
    IdentitaAzienda identita;
    // Folders, each ending in "/": the work folder of the downloads (slot
    // 16), the company's DatiDaSDI (18), FatturePA (13), FattureFE (19).
    QString cTempFE, cDatiDaSDI, cFatturePA, cFattureFE;
    QDateTime adesso;
    // Called after each file and each package (keeps the screen alive).
    std::function<void()> attesa;
};

struct EsitoCaricamento
{
    bool lDelega = false;         // the company has the delegation
    bool lRiuscito = true;        // committed (false: everything rolled back)
    int nPacchetti = 0;           // packages of the company taken
    int nFatture = 0;             // invoice files recorded or stored
    int nNotifiche = 0;           // notification files
    QString cProgressiviScartati; // committed only: each ProgressivoInvio + CR LF
    QString cAnomalie;            // each line + CR LF
    QString cErrore;              // why the load was rolled back
};

// The whole load in one transaction on each database. Work files are deleted
// only after the commit; a rolled-back load leaves its packages for the next
// opening. A package that cannot be unpacked is an anomaly, taken as empty.
// Without a delegation nothing is written.
EsitoCaricamento CaricaPacchetti(const Caricamento &p);

} // namespace FlussiRicevutiFE
