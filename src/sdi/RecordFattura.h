#pragma once

#include "common/Currency.h"
#include "sdi/DatiLinee.h"
#include "sdi/DatiRiepilogo.h"

#include <QString>

#include <vector>

// Everything one e-invoice needs, gathered from the company database before
// a single byte of its document is written (RaccogliDatiFatturaEScriviImponibili). The block
// writers read only this record: writing is a pure function of it. Texts read
// from the database are "" when null; dates are texts "dd/mm/yyyy"; amounts
// are exactly as stored.
namespace mFatturaElettronica {

// One pension-fund block (DatiCassaPrevidenziale) as it will be written.
struct CassaPrevidenziale
{
    QString CassaTipo;
    Currency CassaAliquota;    // the rate as the company stores it (may be negative)
    Currency CassaImporto;     // the contribution
    Currency CassaImponibile;  // its base
    Currency CassaAliquotaIva; // rate of the fund's VAT code (0 when unknown)
    QString CassaNatura;       // nature of that code ("" when unknown)
    QString CassaSiglaIva;     // that VAT code, trimmed (PrimaSiglaIva or UltimaSiglaIva): named by the checks
    // The contribution enters the withholding's base (the fund is marked so in
    // the company's data) and the document carries DatiRitenuta: "SI".
    bool lRitenuta = false;
};

// One linked document (DatiSupplementari row with a document number).
struct DatoSupplementare
{
    quint8 Tipo = 0; // 0 order, 1 contract, 2 agreement, 3 receipt, 4 linked invoice
    qint32 RiferimentoNumeroLinea = 0;
    QString NumeroDocumento;
    QString Data; // dd/mm/yyyy, "" when null
    QString NumItem;
    QString CodiceCommessaConvenzione;
    QString CodiceCUP;
    QString CodiceCIG;
};

struct RecordFattura
{
    // ---- Document and file ----
    qint32 IDFatturaElettronica = 0;
    bool FormatoVersione12 = false;
    qint32 IDFatturaEmessa = 0;
    QString NomeFile;
    QString CartellaFile;
    QString ProgressivoInvio;
    QString XmlDettaglioLinee;
    QString TipoDocumento;
    bool Autofattura = false;
    bool AutofatturaAgricola = false;
    QString Divisa;
    QString DataDocumento;
    QString NumeroDocumento;
    QString Causale;
    qint16 RiferimentoFase = 0;

    // ---- Transmission and routing ----
    QString FormatoTrasmissione;
    QString CodiceDestinatario;
    QString PECDestinatario;
    QString IdPaeseTrasmittente;
    QString IdCodiceTrasmittente;
    QString TelefonoTrasmittente;
    QString EmailTrasmittente;

    // ---- The company ----
    QString IdPaeseCedente;
    QString IdCodiceCedente;
    QString CodiceFiscaleCedente;
    QString DenominazioneCedente;
    QString NomeCedente;
    QString CognomeCedente;
    QString TitoloCedente;
    QString CodEORICedente;
    QString AlboProfessionale;
    QString ProvinciaAlbo;
    QString NumeroIscrizioneAlbo;
    QString DataIscrizioneAlbo;
    QString RegimeFiscaleCedente;
    QString IndirizzoCedente;
    QString NumeroCivicoCedente;
    QString CAPCedente;
    QString ComuneCedente;
    QString ProvinciaCedente;
    QString NazioneCedente;
    QString UfficioREA;
    QString NumeroREA;
    Currency CapitaleSociale;
    QString SocioUnico;
    QString StatoLiquidazione;
    QString TelefonoCedente;
    QString FaxCedente;
    QString EmailCedente;
    QString RiferimentoAmministrazione;

    // ---- The counterpart ----
    quint8 FEModalita = 0; // the counterpart's way of receiving e-invoices, as stored
    QString IdPaeseCessionario;
    QString IdCodiceCessionario;
    QString CodiceFiscaleCessionario;
    QString DenominazioneCessionario;
    QString NomeCessionario;
    QString CognomeCessionario;
    QString TitoloCessionario;
    QString IndirizzoCessionario;
    QString CAPCessionario;
    QString ComuneCessionario;
    QString ProvinciaCessionario;
    QString NazioneCessionario;
    QString IndirizzoStabileOrganizzazione;
    QString CAPStabileOrganizzazione;
    QString ComuneStabileOrganizzazione;
    QString ProvinciaStabileOrganizzazione;
    QString NazioneStabileOrganizzazione;
    QString CodSiglaIvaEsenzione;
    QString ProtocolloEsenzione;
    QString ProgressivoEsenzione;
    QString DataEsenzione;

    // ---- Withholdings, pension funds, stamp duty and discount ----
    QString TipoRitenuta;
    Currency ImportoRitenuta;
    Currency AliquotaRitenuta;
    QString CausalePagamentoRitenuta;
    QString TipoAltraRitenuta;
    Currency ImportoAltraRitenuta;
    Currency AliquotaAltraRitenuta;
    QString CausalePagamentoAltraRitenuta;
    QString TipoCassa1;
    Currency AlqCassa1;
    QString TipoCassa2;
    Currency AlqCassa2;
    // The fund's contribution enters the withholding's base
    // (DatiStudio.AssoggettamentoRA1 and AssoggettamentoRA2).
    bool RitenutaSuCassa1 = false;
    bool RitenutaSuCassa2 = false;
    // The VAT codes of the contribution rows of the VAT detail: fund 1's and
    // fund 2's ("" when the fund has no row).
    QString PrimaSiglaIva;
    QString UltimaSiglaIva;
    bool BolloVirtuale = false;
    Currency ImportoBollo;
    Currency ImportoSconto;

    // ---- VAT chargeability and payment ----
    quint8 EsigibilitaIva = 0;
    QString PagamentoCondizioni;
    QString PagamentoModalita;
    QString PagamentoDataScadenza;
    QString PagamentoUfficioPostale;
    QString PagamentoIstituto;
    QString PagamentoIBAN;
    QString PagamentoBIC;
    Currency ImportoPagamento;

    // ---- Rows gathered for the blocks of the body ----
    // The pension-fund blocks, fund 1 first (none on a self-invoice).
    std::vector<CassaPrevidenziale> Casse;
    // The linked documents in the order they are written.
    std::vector<DatoSupplementare> DatiSupplementari;
    // The lines (and the auxiliary line's values).
    DatiLinee Linee;
    // The VAT summary rows, the payment and the attachments.
    DatiRiepilogo Riepilogo;

    // Set while the lines are gathered: a priced line with a negative quantity.
    bool lQuantitaNegativa = false;
};

} // namespace mFatturaElettronica
