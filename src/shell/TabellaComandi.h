#pragma once

#include <QString>
#include <vector>

// The command keys that the dispatcher understands: for each key what it
// shows or runs. Keys are compared exactly, case included.
namespace TabellaComandi {

enum class Azione {
    Finestra,           // shows the window (modal when the row says so)
    Recente,            // reopens recent company 1-4
    Chiudi,             // closes the company in line after confirmation
    ChiudiSessione,     // closes the user session, new login
    AccountUtenti,      // accounts manager with session renewal
    CambioPassword,     // password change
    Esci,               // ends the program
    Fattura,            // invoice editor with its session values
    ProForma,           // pro-forma editor with its session values
    StampaFatture,      // print window with lEmessa and lNC
    ElencoFatture,      // list window with lEmessa
    AcquisizioneSDI,    // SdI reception with AcquisizioneSDITest
    VerificaStampa,     // print-library check, then the window
    PostelGenerazione,  // one of the two Postel layouts
    Importazione,       // company closed, import wizard, company reopened
    Aggiornamento,      // update advice, then the update
    AggiornaBeta,       // update check for a beta
    Guida,              // help page
    Upgrade,            // release history page
    Internet,           // maker's web site
    EMail,              // new mail to the maker's support
    CreaStrutture,      // structure pages of the databases
    RipristinoCopia,    // restore a backup
    ConfigurazioneRete, // data-folder location
};

struct Comando
{
    QString chiave;
    Azione azione;
    QString finestra; // the window shown ("frm..."), "" for none
    bool modale;
    // StampaFatture: lEmessa and lNC; ElencoFatture: lEmessa; AcquisizioneSDI:
    // AcquisizioneSDITest; VerificaStampa: lPDF.
    bool valore1;
    bool valore2;
};

// Every key, in the order of comparison.
const std::vector<Comando> &Tabella();
// The row of the key; nullptr when the key is not in the table.
const Comando *Cerca(const QString &chiave);

// The fifteen invoice keys and the session values they store.
enum class TitoloDocumento {
    PrimaNumerazione,   // company title DescrizioneDocumento (first numbering)
    SecondaNumerazione, // company title DescrizioneDocumento (second numbering)
    NotaCredito,        // company title DescrizioneDocumentoNC
    Integrazione,       // "Fattura di Integrazione"
};

struct DocumentoFattura
{
    QString chiave;
    qint16 segnoMovimento;
    qint16 sezionale;
    TitoloDocumento titolo;
    bool richiedeSecondaNumerazione;
};

const std::vector<DocumentoFattura> &DocumentiFattura();
const DocumentoFattura *CercaDocumento(const QString &chiave);

inline const QString TitoloIntegrazione = QStringLiteral("Fattura di Integrazione");

} // namespace TabellaComandi
