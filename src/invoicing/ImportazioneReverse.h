#pragma once

#include "common/Currency.h"
#include "invoicing/DocumentoFattura.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
struct StatoFattura;

namespace tqGestioneTabelle {
class Connessione;
}

// The TD16 self-invoice built from a received e-invoice under domestic reverse
// charge (VAT lines of nature N6.x): the file is chosen, read and checked, shown
// in the e-invoice viewer, confirmed by the user; its supplier is found or
// entered in the register; the card then takes the supplier, the reason, the
// reference to the received invoice, its lines and its taxed amounts per rate.
// The window applies the result; nothing here touches a widget of the editor.
namespace ImportazioneReverse {

// The series whose editor imports received invoices: TD16 of the first (6)
// and of the second (11) numbering.
bool SerieReverse(quint8 nSezionale);

// The customer box left holding exactly "*" in those series starts the import.
bool AvviaImportazione(const QString &cValoreCliente, quint8 nSezionale);

// Whether the hint "Digitare * e premere Invio per importare una fattura"
// (etcLabel(79)) is shown: an empty customer box in those series.
bool MostraAvvisoImportazione(const QString &cValoreCliente, quint8 nSezionale);

// Taxable amount and tax of the received invoice per whole VAT rate, index 0 to 22.
using ImportiPerAliquota = std::array<Currency, 23>;

// The lines of a received invoice as the line grid takes them.
struct RigheReverse
{
    // The lines, the closing remark included, without the grid's empty input row.
    std::vector<RigaFattura> righe;
    ImportiPerAliquota aImponibileRicevuto{};
    ImportiPerAliquota aImpostaRicevuta{};
    // Some summary carries tax: the closing remark row was added.
    bool lImportiAssoggettati = false;
};

inline const QString DescrizioneImportiAssoggettati =
    QStringLiteral("La fattura originale contiene anche importi assoggettati a iva");

// CaricaRigheReverse: the lines and per-rate amounts of a DatiBeniServizi
// block. The sign is -1 for a TipoDocumento of exactly "TD04". A line of
// nature N6.x carries the signed amount at rate "22", in quantity mode when
// its Quantita is not 1; any other line carries no amount and no rate
// (lSenzaImporto, lAliquotaVuota: it takes no part in the totals) and keeps
// its rate and amount as management data. A PrezzoTotale of 0
// gives no line.
RigheReverse CaricaRigheReverse(const QString &cDatiBeniServizi, const QString &cTipoDocumento);

// The AliquotaIVA, as written, of the first summary carrying tax whose whole
// rate lies outside 0 to 22 (no place for it among the per-rate amounts); ""
// when there is none.
QString AliquotaFuoriIntervallo(const QString &cDatiBeniServizi);

// What the reading of the received file gives, before any question.
struct LetturaFattura
{
    enum class Esito {
        Nessuna,   // nothing to read (no file chosen, no such file): ends without a message
        Rifiutata, // cMessaggio tells why
        Valida,
    };
    Esito esito = Esito::Nessuna;
    QString cMessaggio;
    QString cXml;               // the document text
    QString cCedentePrestatore; // the supplier's block
    QString cIdCodiceFornitore;
    QString cNomeFornitore;
    QString cCausaleDocumento; // "Integrazione Fattura " + RiferimentoNormativo
    QString cTipoDocumento;
    RiferimentoSupplementare riferimento; // kind 4, the received invoice's number and date
    RigheReverse righe;
};

// Reads the file (.xml or signed .xml.p7m) and checks it: a signed file whose
// content matches its signature (the signer's authority is not asked), an e-invoice, with
// N6 lines, addressed to the company (its IdCodice compared exactly with
// cIdCodiceAzienda), whose taxed summaries fit the per-rate amounts. Throws
// Errore when the file is there but cannot be read.
LetturaFattura LeggiFattura(const QString &cPercorso, const QString &cIdCodiceAzienda);

// The confirmation asked before the import (Yes and No, question icon).
QString DomandaConferma(const LetturaFattura &lettura);

// What a confirmed import puts on the card.
struct FatturaImportata
{
    bool lImportata = false;       // false: the card keeps what it had
    QString cFileFatturaCollegata; // the received file's full path
    qint32 nCodiceFornitore = 0;   // txtNominativo, then disabled
    bool lFornitoreCreato = false;
    QString cNomeFornitore;               // etcLabel(11), made visible
    QString cCausaleDocumento;            // txtCausaleDocumento
    RiferimentoSupplementare riferimento; // appended to grdInput3
    RigheReverse righe;                   // replace the lines of grdInput0
};

// The import of a file already chosen (steps after the choice): reading,
// refusals (OK, no icon, no heading), the viewer over finestra, the question
// headed by cDidascalia, the supplier found or entered on connection c.
FatturaImportata ImportaFile(QWidget *finestra, const QString &cPercorso, const QString &cDidascalia,
                             const QString &cIdCodiceAzienda, const std::shared_ptr<tqGestioneTabelle::Connessione> &c);

// The file to import: while an unprocessed received reverse-charge invoice
// is on record, the one chosen in the list of those invoices (the service
// ServiziFatturazione::ElencoFattureReverse; only the name of what it gives
// is taken, in the received e-invoices folder, path slot 19); else, or while
// that list does not exist yet, the one picked in the file dialog; "" when none.
QString ScegliFile(QWidget *finestra, tqGestioneTabelle::Connessione &c);

// ImportaFatturaReverse: the choice, then ImportaFile.
FatturaImportata ImportaFatturaReverse(QWidget *finestra, const QString &cDidascalia, const QString &cIdCodiceAzienda,
                                       const std::shared_ptr<tqGestioneTabelle::Connessione> &c);

// The state the import leaves: the linked file and the per-rate amounts.
void ApplicaStato(const FatturaImportata &importata, StatoFattura &stato);

// VisualizzaFatturaXml: the document text shown modally in the e-invoice
// viewer over finestra, through "FEStampa.xml" of the temporary folder, with
// the stylesheet shipped with the program for its version (never one at a
// web address), and the warning cAvviso above it ("" none). An empty text
// shows nothing.
void VisualizzaFatturaXml(QWidget *finestra, const QString &cXml, const QString &cAvviso = QString());

// The received invoice a self-invoice integrates, shown (the click on
// "Visualizza Fattura Collegata"); nothing for an empty path. A signed file
// whose signature is not valid or cannot be checked is told first (headed by
// finestra's caption) and what could be read of it shown with the warning.
void VisualizzaFatturaCollegata(QWidget *finestra, const QString &cFileFatturaCollegata);

// The file dialog (filter "Singolo file XML, P7M", title "Seleziona il file
// di origine"): returns the path picked, "" when cancelled. Tests replace it;
// nullptr restores the real dialog. Returns the previous one.
using DialogoFile = std::function<QString(QWidget *finestra)>;
DialogoFile ImpostaDialogoFile(DialogoFile dialogo);

} // namespace ImportazioneReverse
