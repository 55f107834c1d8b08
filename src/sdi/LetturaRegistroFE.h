#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// What the card of the register of issued e-invoices reads: the issued
// invoice and its customer for a new e-invoice, the company's e-invoice data,
// the earlier e-invoices of an invoice, a stored e-invoice with its
// attachments and notifications. Reads only; a Null field reads as an empty
// text, 0 or an invalid date. Errors of the database throw Errore.
class LetturaRegistroFE
{
public:
    explicit LetturaRegistroFE(std::shared_ptr<tqGestioneTabelle::Connessione> azienda);

    // The company's DatiFatturaElettronica row (the first one).
    struct DatiAzienda
    {
        QString cIdPaese;
        QString cCodiceFiscale;
        QString cTxIdPaese;
        QString cTxIdCodice;
    };
    std::optional<DatiAzienda> DatiFatturaElettronica();

    // The routing fields of a customer (Rubrica).
    struct Cliente
    {
        qint64 nCodice = 0;
        QString cRagioneSociale;
        int nFEModalita = -1; // -1: Null
        QString cIPA;
        QString cFEDestinatario;
        QString cFEPec;
        QString cStatoEstero;
    };

    // An issued invoice (FattureEmesse) as a new e-invoice starts from it,
    // with its number's suffix and its customer when there is one.
    struct Fattura
    {
        qint64 nNumeroDocumento = 0;
        QString cCodaDocumento; // the suffix of its series, or that of credit notes
        QDate dDataDocumento;
        Currency nImporto;
        int nSegnoMovimento = 0;
        Currency nRitenutaAcconto;
        int nSezionale = 0;
        std::optional<Cliente> cliente;
    };
    std::optional<Fattura> FatturaEmessa(qint32 nID);
    // The kind of an invoice (sign and withholding), for rows stored without a type.
    struct TipoFattura
    {
        int nSegnoMovimento = 0;
        Currency nRitenutaAcconto;
    };
    std::optional<TipoFattura> TipoFatturaEmessa(qint32 nID);
    // The invoice's Sezionale; 0 when the invoice is missing.
    int Sezionale(qint32 nID);
    bool EsisteFattura(qint32 nID);
    std::optional<Cliente> ClienteDaCodice(qint64 nCodice);

    // The newest e-invoice of the invoice nIDFatturaEmessa (highest ID), when
    // it has a file name.
    struct Generata
    {
        QDate dDataCreazione;
        QString cProgressivoInvio;
    };
    std::optional<Generata> UltimaGenerata(qint32 nIDFatturaEmessa);
    // The invoice has an earlier send that SdI rejected (a row with its ID negated).
    bool InvioScartato(qint32 nIDFatturaEmessa);

    // A stored e-invoice (FattureElettroniche).
    struct Registro
    {
        qint32 nIDFatturaEmessa = 0;
        std::optional<int> nTipoDocumento; // nullopt: Null
        QString cTxIdPaese;
        QString cTxCodice;
        QString cNomeFile;
        QString cNomeFileZip; // the send package that holds it ("" none)
        QString cProgressivoInvio;
        qint64 nNumeroDocumento = 0;
        QString cCodaDocumento;
        Currency nImporto;
        QDate dDataDocumento;
        QString cIpaDestinatario;
        QString cPec;
        qint64 nCodRubrica = 0;
        bool lDaInviare = false;
        bool lNuovaPA = false;
        bool lZippato = false;
    };
    std::optional<Registro> Riga(qint32 nID);

    // The attachments of an e-invoice, by file name.
    struct Allegato
    {
        qint32 nID = 0;
        QString cNomeFile;
        QString cDescrizione;
        QString cNote;
        QString cEstensioneFile;
    };
    std::vector<Allegato> Allegati(qint32 nIDFatturaElettronica);

    // The notifications of an e-invoice, by progressive.
    struct Notifica
    {
        qint32 nID = 0;
        QString cProgressivo;
        QString cTipo;
        QString cNomeFile;
    };
    std::vector<Notifica> Notifiche(qint32 nIDFatturaElettronica);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_azienda;
};

namespace RegistroFE {

// What the card shows of the recipient.
struct Instradamento
{
    QString cCodice;                       // etcLabel(16)
    QString cPec;                          // etcLabel(49)
    bool lPubblicaAmministrazione = false; // etcLabel(8) shown
    QString cTitolo;                       // the caption of card 0
};

inline const QString TitoloPA = QStringLiteral("Fattura Elettronica PA");
inline const QString TitoloPrivati = QStringLiteral("Fattura Elettronica Privati");
inline const QString TitoloIntegrazione = QStringLiteral("Fattura Elettronica di Integrazione");

// The routing of a new e-invoice from its customer's record and the
// invoice's series, over what the card showed (attuale): by FEModalita (0, 2,
// 3, 4; another value leaves it), then a foreign customer, then an
// integration series (Sezionale above 5).
Instradamento InstradamentoNuova(const LetturaRegistroFE::Cliente &c, int nSezionale, Instradamento attuale);

// The caption of a stored e-invoice's card: by the customer's current
// FEModalita (-1 when the customer is missing: unchanged), then the series.
QString TitoloRegistrata(int nFEModalita, int nSezionale, const QString &cAttuale);

// A file of the folder has that name, without regard to letter case.
bool FileInCartella(const QString &cCartella, const QString &cNomeFile);

} // namespace RegistroFE
