/*
 * Edits the general data of the company in line on five cards and saves them through
 * ArchivioDatiAzienda. The Definizioni table ties each control, by object name, to a descriptor
 * number and a column, and binding, loading and saving all walk it. The constructor builds the
 * controls and connects the rules between them before it creates the frame, whose events then
 * bind, fill, check and save the card. The rules run from Qt signals, for loaded values as for
 * typed ones, so the order in which SchedaCarica sets things matters, and m_caricamento holds one
 * rule off meanwhile.
 */
#include "companies/frmDatiGeneraliAzienda.h"

#include "common/Currency.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringheProgrammi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "companies/ArchivioDatiAzienda.h"
#include "database/RicercheCodici.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "shell/Avvio.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <utility>

namespace tg = tqGestioneTabelle;
namespace dc = DirettiveCampo;

namespace {

using D = frmDatiGeneraliAzienda;

const QString Titolo = QStringLiteral("Dati Generali Azienda");
const QString Acapo = QStringLiteral("\r\n");

// The field descriptors: control, label, settings and the column each holds.
// The VAT number and the tax codes are checked as Italian ones while their
// country is Italy (txtIdPaese, txtTXIdPaese), with the customer card's
// checks; the VAT number (as on the customer card), the coded fields, the
// e-mail addresses and the queues are checked as they are left.
constexpr DefinizioneDato Definizioni[] = {
    {.n = D::DatoDenominazione,
     .controllo = "txtDenominazione",
     .etichetta = "Denominazione Azienda",
     .lunghezza = 60,
     .obbligatorio = true,
     .colonna = "Denominazione"},
    {.n = D::DatoIdPaese,
     .controllo = "txtIdPaese",
     .etichetta = "Identificativo Paese",
     .lunghezza = 2,
     .maiuscolo = true,
     .colonna = "IdPaese"},
    {.n = D::DatoIdCodice,
     .controllo = "txtIdCodice",
     .etichetta = "Identificativo IVA",
     .tipoInput = cDato::InputPartitaIva,
     .obbligatorio = true,
     .controllaAllUscita = true,
     .colonna = "IdCodice"},
    {.n = D::DatoCodiceFiscale,
     .controllo = "txtCodiceFiscale",
     .etichetta = "Codice fiscale",
     .tipoInput = cDato::InputCodiceFiscale,
     .obbligatorio = true,
     .colonna = "CodiceFiscale"},
    {.n = D::DatoCognome, .controllo = "txtCognome", .etichetta = "Cognome", .lunghezza = 60, .colonna = "Cognome"},
    {.n = D::DatoNome, .controllo = "txtNome", .etichetta = "Nome", .lunghezza = 60, .colonna = "Nome"},
    {.n = D::DatoIndirizzo,
     .controllo = "txtIndirizzo",
     .etichetta = "Indirizzo",
     .lunghezza = 60,
     .obbligatorio = true,
     .colonna = "Indirizzo"},
    {.n = D::DatoNumeroCivico,
     .controllo = "txtNumeroCivico",
     .etichetta = "Numero civico",
     .lunghezza = 8,
     .colonna = "NumeroCivico"},
    {.n = D::DatoCap,
     .controllo = "txtCap",
     .etichetta = "CAP",
     .lunghezza = 5,
     .obbligatorio = true,
     .colonna = "Cap"},
    {.n = D::DatoComune,
     .controllo = "txtComune",
     .etichetta = "Comune",
     .lunghezza = 60,
     .obbligatorio = true,
     .maiuscolo = true,
     .colonna = "Comune"},
    {.n = D::DatoProvincia,
     .controllo = "txtProvincia",
     .etichetta = "Provincia",
     .lunghezza = 2,
     .obbligatorio = true,
     .maiuscolo = true,
     .colonna = "Provincia"},
    {.n = D::DatoNazione,
     .controllo = "txtNazione",
     .etichetta = "Nazione",
     .lunghezza = 2,
     .maiuscolo = true,
     .colonna = "Nazione"},
    {.n = D::DatoRegimeFiscale,
     .controllo = "txtRegimeFiscale",
     .etichetta = "Regime Fiscale",
     .lunghezza = 4,
     .obbligatorio = true,
     .maiuscolo = true,
     .controllaAllUscita = true,
     .colonna = "RegimeFiscale"},
    {.n = D::DatoREAUfficio,
     .controllo = "txtREAUfficio",
     .etichetta = "Provincia Registro Imprese",
     .lunghezza = 2,
     .maiuscolo = true,
     .colonna = "REAUfficio"},
    {.n = D::DatoREANumero,
     .controllo = "txtREANumero",
     .etichetta = "Numero Iscrizione R.E.A.",
     .lunghezza = 20,
     .maiuscolo = true,
     .colonna = "REANumero"},
    {.n = D::DatoREACapitaleSociale,
     .controllo = "txtREACapitaleSociale",
     .etichetta = "Capitale Sociale",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 10,
     .colonna = "REACapitaleSociale"},
    {.n = D::DatoREASocioUnico,
     .controllo = "chkREASocioUnico",
     .etichetta = "Socio Unico",
     .tipo = DefinizioneDato::Controllo::Casella,
     .colonna = "REASocioUnico"},
    {.n = D::DatoREAStatoLiquidazione,
     .controllo = "chkREAStatoLiquidazione",
     .etichetta = "Stato Liquidazione",
     .tipo = DefinizioneDato::Controllo::Casella,
     .colonna = "REAStatoLiquidazione"},
    {.n = D::DatoTelefono, .controllo = "txtTelefono", .etichetta = "Telefono", .lunghezza = 12, .colonna = "Telefono"},
    {.n = D::DatoFax, .controllo = "txtFax", .etichetta = "Fax", .lunghezza = 12, .colonna = "Fax"},
    {.n = D::DatoEmail,
     .controllo = "txtEmail",
     .etichetta = "Indirizzo Email",
     .lunghezza = 255,
     .controllaAllUscita = true,
     .colonna = "Email"},
    {.n = D::DatoPagamentoUfficioPostale,
     .controllo = "txtPagamentoUfficioPostale",
     .etichetta = "Codice Ufficio Postale",
     .lunghezza = 20,
     .colonna = "PagamentoUfficioPostale"},
    {.n = D::DatoPagamentoIstituto,
     .controllo = "txtPagamentoIstituto",
     .etichetta = "Istituto Finanziario",
     .lunghezza = 80,
     .colonna = "PagamentoIstituto"},
    {.n = D::DatoPagamentoIBAN,
     .controllo = "txtPagamentoIBAN",
     .etichetta = "IBAN",
     .lunghezza = 27,
     .maiuscolo = true,
     .colonna = "PagamentoIBAN"},
    {.n = D::DatoPagamentoBIC,
     .controllo = "txtPagamentoBIC",
     .etichetta = "BIC",
     .lunghezza = 11,
     .maiuscolo = true,
     .colonna = "PagamentoBIC"},
    {.n = D::DatoCodEORI,
     .controllo = "txtCodeori",
     .etichetta = "CodEORI",
     .lunghezza = 17,
     .maiuscolo = true,
     .colonna = "CodEORI"},
    {.n = D::DatoAlboProfessionale,
     .controllo = "txtAlboProfessionale",
     .etichetta = "Albo Professionale",
     .lunghezza = 60,
     .colonna = "AlboProfessionale"},
    {.n = D::DatoAlboProvincia,
     .controllo = "txtAlboProvincia",
     .etichetta = "Provincia",
     .lunghezza = 2,
     .maiuscolo = true,
     .colonna = "AlboProvincia"},
    {.n = D::DatoAlboNumeroIscrizione,
     .controllo = "txtAlboNumeroIscrizione",
     .etichetta = "Numero Iscrizione Albo",
     .lunghezza = 60,
     .maiuscolo = true,
     .colonna = "AlboNumeroIscrizione"},
    {.n = D::DatoAlboDataIscrizione,
     .controllo = "txtAlboDataIscrizione",
     .etichetta = "Data Iscrizione Albo",
     .tipoInput = cDato::InputData,
     .colonna = "AlboDataIscrizione"},
    {.n = D::DatoTitolo,
     .controllo = "txtTitolo",
     .etichetta = "Titolo di cortesia",
     .lunghezza = 10,
     .colonna = "Titolo"},
    {.n = D::DatoTipoRA,
     .controllo = "txtTipoRA",
     .etichetta = "Causale Pagamento RA",
     .lunghezza = 2,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "TipoRA"},
    {.n = D::DatoAlqRA,
     .controllo = "txtAlqRA",
     .etichetta = "Aliquota RA",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 5,
     .minimo = 0,
     .massimo = 100,
     .colonna = "AlqRA"},
    {.n = D::DatoTipoCassa1,
     .controllo = "txtTipo1",
     .etichetta = "Tipo Previdenziale 1",
     .lunghezza = 4,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "TipoCassa1"},
    {.n = D::DatoAlqCassa1,
     .controllo = "txtAlq1",
     .etichetta = "Percentuale Prev. 1",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 5,
     .minimo = -100,
     .massimo = 100,
     .colonna = "AlqCassa1"},
    {.n = D::DatoAssoggettamentoRA1,
     .controllo = "chkAssoggettamentoRA1",
     .etichetta = "Assoggettamento RA 1",
     .tipo = DefinizioneDato::Controllo::Casella,
     .colonna = "AssoggettamentoRA1"},
    {.n = D::DatoTipoCassa2,
     .controllo = "txtTipo2",
     .etichetta = "Tipo Previdenziale 2",
     .lunghezza = 4,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "TipoCassa2"},
    {.n = D::DatoAlqCassa2,
     .controllo = "txtAlq2",
     .etichetta = "Percentuale Prev. 2",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 5,
     .minimo = -100,
     .massimo = 100,
     .colonna = "AlqCassa2"},
    {.n = D::DatoAssoggettamentoRA2,
     .controllo = "chkAssoggettamentoRA2",
     .etichetta = "Assoggettamento RA 2",
     .tipo = DefinizioneDato::Controllo::Casella,
     .colonna = "AssoggettamentoRA2"},
    {.n = D::DatoSiglaIvaCassa1,
     .controllo = "txtSiglaIvaCassa1",
     .etichetta = "Sigla Iva Cassa 1",
     .lunghezza = 5,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "CodSiglaIvaCassa1"},
    {.n = D::DatoSiglaIvaCassa2,
     .controllo = "txtSiglaIvaCassa2",
     .etichetta = "Sigla Iva Cassa 2",
     .lunghezza = 5,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "CodSiglaIvaCassa2"},
    {.n = D::DatoTXIdPaese,
     .controllo = "txtTXIdPaese",
     .etichetta = "Identificativo Paese Soggetto Trasmittente",
     .lunghezza = 2,
     .maiuscolo = true,
     .colonna = "TXIdPaese"},
    {.n = D::DatoTXIdCodice,
     .controllo = "txtTXIdCodice",
     .etichetta = "Identificativo Fiscale Soggetto Trasmittente",
     .tipoInput = cDato::InputCodiceFiscale,
     .colonna = "TXIdCodice"},
    {.n = D::DatoTXTelefono,
     .controllo = "txtTXTelefono",
     .etichetta = "Telefono Soggetto Trasmittente",
     .lunghezza = 12,
     .colonna = "TXTelefono"},
    {.n = D::DatoTXEmail,
     .controllo = "txtTXEmail",
     .etichetta = "Indirizzo Email",
     .lunghezza = 255,
     .controllaAllUscita = true,
     .colonna = "TXEmail"},
    {.n = D::DatoCoda1,
     .controllo = "txtCoda1",
     .etichetta = "Coda alfanumerica 1",
     .lunghezza = 5,
     .maiuscolo = true,
     .controllaAllUscita = true,
     .colonna = "Coda"},
    {.n = D::DatoTipoDocumento1,
     .controllo = "txtTipoDocumento1",
     .etichetta = "Tipo Documento 1",
     .lunghezza = 5,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "TipoDocumento"},
    {.n = D::DatoCaratteristica1,
     .controllo = "txtCaratteristica1",
     .etichetta = "Caratteristica 1",
     .lunghezza = 4,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "Caratteristica"},
    {.n = D::DatoCoda2,
     .controllo = "txtCoda2",
     .etichetta = "Coda alfanumerica 2",
     .lunghezza = 5,
     .maiuscolo = true,
     .controllaAllUscita = true,
     .colonna = "Coda2"},
    {.n = D::DatoTipoDocumento2,
     .controllo = "txtTipoDocumento2",
     .etichetta = "Tipo Documento 2",
     .lunghezza = 5,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "TipoDocumento2"},
    {.n = D::DatoCaratteristica2,
     .controllo = "txtCaratteristica2",
     .etichetta = "Caratteristica 2",
     .lunghezza = 4,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "Caratteristica2"},
    {.n = D::DatoCoda3,
     .controllo = "txtCoda3",
     .etichetta = "Coda alfanumerica 3",
     .lunghezza = 5,
     .maiuscolo = true,
     .colonna = "Coda3"},
    {.n = D::DatoTipoDocumento3,
     .controllo = "txtTipoDocumento3",
     .etichetta = "Tipo Documento 3",
     .lunghezza = 5,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "TipoDocumento3"},
    {.n = D::DatoCaratteristica3,
     .controllo = "txtCaratteristica3",
     .etichetta = "Caratteristica 3",
     .lunghezza = 4,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "Caratteristica3"},
    {.n = D::DatoSecondaNumerazione,
     .controllo = "chkSecondaNumerazione",
     .etichetta = "",
     .tipo = DefinizioneDato::Controllo::Casella,
     .colonna = "FlagSezionale"},
    {.n = D::DatoDelega,
     .controllo = "chkDelega",
     .etichetta = "",
     .tipo = DefinizioneDato::Controllo::Casella,
     .colonna = "Delega"},
    {.n = D::DatoFatturaPA,
     .controllo = "chkFatturaPA",
     .etichetta = "",
     .tipo = DefinizioneDato::Controllo::Casella,
     .colonna = "AttivaFatturaPA"},
    {.n = D::DatoTipoAltraRitenuta,
     .controllo = "txtTipoAltraRitenuta",
     .etichetta = "Tipo AR",
     .lunghezza = 4,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "TipoAR"},
    {.n = D::DatoAlqAR,
     .controllo = "txtAlqAr",
     .etichetta = "Aliquota AR",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 5,
     .minimo = 0,
     .massimo = 100,
     .colonna = "AlqAR"},
    {.n = D::DatoCausalePagamentoAR,
     .controllo = "txtCausalePagamentoAR",
     .etichetta = "Causale Pagamento AR",
     .lunghezza = 2,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true,
     .colonna = "CausalePagamentoAR"},
    {.n = D::DatoIntegrazione,
     .controllo = "chkIntegrazione",
     .etichetta = "",
     .tipo = DefinizioneDato::Controllo::Casella,
     .colonna = "FlagIntegrazione"},
    {.n = D::DatoCoda4,
     .controllo = "txtCoda4",
     .etichetta = "Coda alfanumerica 4",
     .lunghezza = 5,
     .maiuscolo = true,
     .colonna = "Coda4"},
};
// The assert compares only the counts. The entries must also stand in the order of their numbers,
// because definizione(n) picks by position: two swapped entries would still compile, but the
// messages would name the wrong field.
static_assert(std::size(Definizioni) == D::NumeroDati);

// Digits only: the postcode and the telephone numbers.
const quint8 SoloCifre[] = {D::DatoCap, D::DatoTelefono, D::DatoFax, D::DatoTXTelefono};

// Coded fields: the lookup of the main window and the query of the code.
struct Ricerca
{
    // Descriptor number of the coded field, used as index into the frame's data.
    quint8 n;
    // Name of the lookup that LegaElencoF4 ties to the field, on the main window.
    const char *elenco;
    // Connection on which the code's query runs: the shared tables or the company database.
    const char *connessione;
    // Query handed to VerificaCodice to check the code. Fields of the same kind share one, as the
    // two fund types do.
    const char *sql;
    // Object name of the description label. It must match the name given to descrizione() in the
    // constructor, because InizializzaInput finds the label by it.
    const char *etichetta;
    // Result column that goes with the label; the document-type query names it differently from
    // the other queries.
    const char *mostrato;
};

namespace R = RicercheCodici;
const char *const Tabelle = "dbTabelle";
// Only the two "Sigla Iva" fields are looked up in the company database; the other rows use
// dbTabelle.
const char *const Azienda = "dbDolvenstra";

// The document types and the characteristics share the same lookup and the same query. What tells
// them apart is the session value TipologiaTabella, which eventFilter sets to 1 or 2 as one of
// these fields takes the focus.
const Ricerca Ricerche[] = {
    {D::DatoRegimeFiscale, "ElencoRegimeFiscaleF4", Tabelle, R::RegimeFiscale, "lblRegimeFiscale", "Descrizione"},
    {D::DatoTipoRA, "ElencoCausalePagamentoF4", Tabelle, R::CausalePagamento, "lblTipoRA", "Descrizione"},
    {D::DatoTipoAltraRitenuta, "ElencoAltreRitenuteF4", Tabelle, R::AltreRitenute, "lblTipoAltraRitenuta",
     "Descrizione"},
    {D::DatoCausalePagamentoAR, "ElencoCausalePagamentoF4", Tabelle, R::CausalePagamento, "lblCausalePagamentoAR",
     "Descrizione"},
    {D::DatoTipoCassa1, "ElencoTipoCassaF4", Tabelle, R::TipoCassa, "lblTipo1", "Descrizione"},
    {D::DatoTipoCassa2, "ElencoTipoCassaF4", Tabelle, R::TipoCassa, "lblTipo2", "Descrizione"},
    {D::DatoSiglaIvaCassa1, "ElencoSigleIva", Azienda, R::SigleIva, "lblSiglaIvaCassa1", "Descrizione"},
    {D::DatoSiglaIvaCassa2, "ElencoSigleIva", Azienda, R::SigleIva, "lblSiglaIvaCassa2", "Descrizione"},
    {D::DatoTipoDocumento1, "ElencoASWTipologiaDocumentoF4", Tabelle, R::TipologiaDocumento, "lblTipoDocumento1",
     "AswDescrizione"},
    {D::DatoTipoDocumento2, "ElencoASWTipologiaDocumentoF4", Tabelle, R::TipologiaDocumento, "lblTipoDocumento2",
     "AswDescrizione"},
    {D::DatoTipoDocumento3, "ElencoASWTipologiaDocumentoF4", Tabelle, R::TipologiaDocumento, "lblTipoDocumento3",
     "AswDescrizione"},
    {D::DatoCaratteristica1, "ElencoASWTipologiaDocumentoF4", Tabelle, R::TipologiaDocumento, "lblCaratteristica1",
     "AswDescrizione"},
    {D::DatoCaratteristica2, "ElencoASWTipologiaDocumentoF4", Tabelle, R::TipologiaDocumento, "lblCaratteristica2",
     "AswDescrizione"},
    {D::DatoCaratteristica3, "ElencoASWTipologiaDocumentoF4", Tabelle, R::TipologiaDocumento, "lblCaratteristica3",
     "AswDescrizione"},
};

// The descriptor n's definition.
const DefinizioneDato &definizione(quint8 n)
{
    // Picks by position, so n must be below NumeroDati and the table must keep the order of the
    // numbers.
    return Definizioni[n];
}

// True for a field that holds an amount.
bool importo(const DefinizioneDato &d)
{
    // The decimal fields are the share capital and the rates. They pass through Currency both when
    // loaded and when saved, while other texts are kept as typed.
    return d.tipoInput == cDato::InputDecimale;
}

// A country field that leaves the identifiers Italian: "IT", or blank (which
// becomes "IT" as the field is left).
bool paeseItalia(const QLineEdit *paese)
{
    // Spaces and case do not count: " it " is Italy, "FR" is not, and an empty field is.
    const QString p = paese->text().trimmed();
    return p.isEmpty() || p.compare(QLatin1String("IT"), Qt::CaseInsensitive) == 0;
}

// The card's text as a rate: empty (or unreadable) counts as none.
std::optional<Currency> aliquota(const QString &testo)
{
    // No value is kept distinct from 0 here: SchedaConferma stores an empty amount as a null value
    // and a typed 0 as 0.
    if (testo.trimmed().isEmpty())
        return std::nullopt;
    return Currency::daTesto(testo.trimmed());
}

// A rate is 0 when it holds 0 or nothing.
bool zero(const QString &testo)
{
    // Both "" and "0" give true, as does a text that cannot be read, so a check for a missing rate
    // needs this one test.
    const auto v = aliquota(testo);
    return !v || v->isZero();
}

} // namespace

// The order of the steps counts. The cards come first, then their controls, then the signal
// connections, which look the controls up by name, and the frame last. The rule methods called
// before CreaFrame() therefore test Frame() before they touch its data.
frmDatiGeneraliAzienda::frmDatiGeneraliAzienda(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmDatiGeneraliAzienda"),
                      .didascalia = Titolo,
                      .larghezza = 12000,
                      .altezza = 8400,
                      .numeroDati = NumeroDati,
                      .elenco = false,
                      .flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint},
                     parent)
{
    // campo, descrizione, titolo and casella index m_schede and m_griglie without a check, so all
    // five cards must exist before the first control is added.
    for (int s = 0; s < 5; ++s)
        creaScheda(s);

    // Card 0, "Anagrafica".
    campo(0, QStringLiteral("txtDenominazione"), QStringLiteral("Denominazione"), 0, 1, 3);
    campo(0, QStringLiteral("txtIdPaese"), QStringLiteral("Id.Paese"), 1, 1);
    campo(0, QStringLiteral("txtIdCodice"), QStringLiteral("Identificativo Iva"), 1, 3);
    campo(0, QStringLiteral("txtCodiceFiscale"), QStringLiteral("Codice Fiscale"), 2, 1);
    titolo(0, QStringLiteral("Persona Fisica (NON inserire Cognome e Nome se trattasi di Ditta Individuale)"), 3);
    campo(0, QStringLiteral("txtCognome"), QStringLiteral("Cognome"), 4, 1);
    campo(0, QStringLiteral("txtNome"), QStringLiteral("Nome"), 4, 3);
    titolo(0, QStringLiteral("Sede"), 5);
    campo(0, QStringLiteral("txtIndirizzo"), QStringLiteral("Indirizzo"), 6, 1);
    campo(0, QStringLiteral("txtNumeroCivico"), QStringLiteral("N.Civico"), 6, 3);
    campo(0, QStringLiteral("txtCap"), QStringLiteral("Cap"), 7, 1);
    campo(0, QStringLiteral("txtComune"), QStringLiteral("Comune"), 7, 3);
    campo(0, QStringLiteral("txtProvincia"), QStringLiteral("Prov."), 8, 1);
    campo(0, QStringLiteral("txtNazione"), QStringLiteral("Naz."), 8, 3);
    campo(0, QStringLiteral("txtRegimeFiscale"), QStringLiteral("Regime Fiscale"), 9, 1);
    lblRegimeFiscale = descrizione(0, QStringLiteral("lblRegimeFiscale"), 9, 2, 2);
    chkDelega =
        casella(0, QStringLiteral("chkDelega"), QStringLiteral("Mandato / Delega per Fatture Elettroniche"), 10, 1, 3);
    chkFatturaPA = casella(0, QStringLiteral("chkFatturaPA"),
                           QStringLiteral("Attiva Invio Fatture alla PA (firmate .p7m)"), 11, 1, 3);

    // Card 1, "Altre Informazioni".
    titolo(1, QStringLiteral("Contatti"), 0);
    campo(1, QStringLiteral("txtTelefono"), QStringLiteral("Telefono"), 1, 1);
    campo(1, QStringLiteral("txtFax"), QStringLiteral("Fax"), 1, 3);
    campo(1, QStringLiteral("txtEmail"), QStringLiteral("Email"), 2, 1, 3);
    titolo(1, QStringLiteral("Dati Pagamento"), 3);
    campo(1, QStringLiteral("txtPagamentoUfficioPostale"), QStringLiteral("Ufficio Postale"), 4, 1);
    campo(1, QStringLiteral("txtPagamentoIstituto"), QStringLiteral("Istituto Finanziario"), 4, 3);
    // An IBAN is read whole: as wide as its 27 characters.
    QLineEdit *iban = campo(1, QStringLiteral("txtPagamentoIBAN"), QStringLiteral("IBAN"), 5, 1);
    const QFontMetrics fm(iban->font());
    // The size hint of a QLineEdit is 17 times the width of "x" plus frame and margins. Taking the
    // 17 "x" away leaves the frame and margins, which are added to 27 wide letters. With M 11
    // pixels wide, x 7 and a hint of 133, the minimum is 297 + 133 - 119 = 311.
    iban->setMinimumWidth(fm.horizontalAdvance(QString(27, QLatin1Char('M'))) + iban->sizeHint().width() -
                          fm.horizontalAdvance(QLatin1Char('x')) * 17);
    campo(1, QStringLiteral("txtPagamentoBIC"), QStringLiteral("BIC"), 5, 3);
    campo(1, QStringLiteral("txtCodeori"), QStringLiteral("Codice E.O.R.I."), 6, 1);
    titolo(1,
           QStringLiteral("Solo per società iscritte nel registro delle imprese ai sensi dell'art. 2250 del codice "
                          "civile"),
           7);
    campo(1, QStringLiteral("txtREAUfficio"), QStringLiteral("Prov."), 8, 1);
    campo(1, QStringLiteral("txtREANumero"), QStringLiteral("Numero Iscrizione R.E.A."), 8, 3);
    campo(1, QStringLiteral("txtREACapitaleSociale"), QStringLiteral("Capitale Sociale"), 9, 1);
    chkREASocioUnico = casella(1, QStringLiteral("chkREASocioUnico"), QStringLiteral("Socio Unico"), 10, 1);
    chkREAStatoLiquidazione =
        casella(1, QStringLiteral("chkREAStatoLiquidazione"), QStringLiteral("Stato Liquidazione"), 10, 3);

    // Card 2, "Dati Professionisti".
    titolo(2, QStringLiteral("Iscrizione Albo Professionale "), 0);
    campo(2, QStringLiteral("txtAlboProfessionale"), QStringLiteral("Descrizione Albo"), 1, 1);
    campo(2, QStringLiteral("txtAlboProvincia"), QStringLiteral("Provincia "), 1, 3);
    campo(2, QStringLiteral("txtAlboNumeroIscrizione"), QStringLiteral("Num. Iscrizione"), 2, 1);
    campo(2, QStringLiteral("txtAlboDataIscrizione"), QStringLiteral("Data Iscrizione"), 2, 3);
    campo(2, QStringLiteral("txtTitolo"), QStringLiteral("Titolo"), 3, 1);
    titolo(2, QStringLiteral("Ritenuta d'acconto"), 4);
    campo(2, QStringLiteral("txtTipoRA"), QStringLiteral("Causale Pagamento (Tipo Ritenuta  RT01 / RT02)"), 5, 1);
    lblTipoRA = descrizione(2, QStringLiteral("lblTipoRA"), 5, 2, 2);
    campo(2, QStringLiteral("txtAlqRA"), QStringLiteral("Alq. R.A. %"), 6, 1);
    titolo(2, QStringLiteral("Altra Ritenuta"), 7);
    campo(2, QStringLiteral("txtTipoAltraRitenuta"), QStringLiteral("Tipo Ritenuta"), 8, 1);
    lblTipoAltraRitenuta = descrizione(2, QStringLiteral("lblTipoAltraRitenuta"), 8, 2, 2);
    campo(2, QStringLiteral("txtAlqAr"), QStringLiteral("Alq. A.R. %"), 9, 1);
    campo(2, QStringLiteral("txtCausalePagamentoAR"), QStringLiteral("Causale Pagamento"), 10, 1);
    lblCausalePagamentoAR = descrizione(2, QStringLiteral("lblCausalePagamentoAR"), 10, 2, 2);
    titolo(2, QStringLiteral("Casse Previdenziali"), 11);
    for (int k = 1; k <= 2; ++k) {
        // Each fund takes four rows: heading, type, rate with its "R.A." box, and VAT code. The
        // first fund fills rows 12 to 15 and the second rows 16 to 19.
        const int riga = 12 + (k - 1) * 4;
        const QString n = QString::number(k);
        titolo(2, n + QStringLiteral(")"), riga);
        // The names composed with n must equal those in Definizioni, and dipendentiCassa composes
        // them again in the same way. A name changed in one place only would leave the field
        // without descriptor or rule.
        campo(2, QStringLiteral("txtTipo") + n, QStringLiteral("Tipo Cassa"), riga + 1, 1);
        QLabel *tipo = descrizione(2, QStringLiteral("lblTipo") + n, riga + 1, 2, 2);
        campo(2, QStringLiteral("txtAlq") + n, QStringLiteral("Alq. Cassa %"), riga + 2, 1);
        QCheckBox *ra = casella(2, QStringLiteral("chkAssoggettamentoRA") + n, QStringLiteral("R.A."), riga + 2, 2);
        campo(2, QStringLiteral("txtSiglaIvaCassa") + n, QStringLiteral("Sigla Iva"), riga + 3, 1);
        QLabel *sigla = descrizione(2, QStringLiteral("lblSiglaIvaCassa") + n, riga + 3, 2, 2);
        (k == 1 ? lblTipo1 : lblTipo2) = tipo;
        (k == 1 ? chkAssoggettamentoRA1 : chkAssoggettamentoRA2) = ra;
        (k == 1 ? lblSiglaIvaCassa1 : lblSiglaIvaCassa2) = sigla;
    }

    // Card 3, "Varie / Opzioni".
    const QString intestazioni[] = {QStringLiteral("Fatture / Parcelle - Prima o Unica Numerazione"),
                                    QStringLiteral("Fatture / Parcelle  - Seconda Numerazione"),
                                    QStringLiteral("Note di Credito")};
    const QString esempi[] = {QStringLiteral("/A"), QStringLiteral("/B"), QStringLiteral("/C")};
    for (int k = 0; k < 3; ++k) {
        // The three groups start at rows 0, 4 and 8, each with a heading and three fields, so row
        // 12 is the first one free for the integration invoices below.
        const int riga = k * 4;
        const QString n = QString::number(k + 1);
        // The second numbering's heading shares its row with its switch.
        titolo(3, intestazioni[k], riga, k == 1 ? 2 : 4);
        // The heading of this group spans two columns instead of four, which leaves column 2 to
        // the box and column 3 to its state label.
        if (k == 1) {
            chkSecondaNumerazione = casella(3, QStringLiteral("chkSecondaNumerazione"), QString(), riga, 2);
            lblSecondaNumerazione = descrizione(3, QStringLiteral("lblSecondaNumerazione"), riga, 3);
        }
        campo(3, QStringLiteral("txtCoda") + n, QStringLiteral("Coda Opzionale (es.: %1)").arg(esempi[k]), riga + 1, 1);
        campo(3, QStringLiteral("txtTipoDocumento") + n, QStringLiteral("Tipo Documento (*)"), riga + 2, 1);
        lblTipoDocumento[k] = descrizione(3, QStringLiteral("lblTipoDocumento") + n, riga + 2, 2, 2);
        campo(3, QStringLiteral("txtCaratteristica") + n, QStringLiteral("Caratteristica (*)"), riga + 3, 1);
        lblCaratteristica[k] = descrizione(3, QStringLiteral("lblCaratteristica") + n, riga + 3, 2, 2);
    }
    // Two columns wide, for the same reason as the second numbering's heading: box and state label
    // follow on the same row.
    titolo(3, QStringLiteral("Fatture di Integrazione"), 12, 2);
    chkIntegrazione = casella(3, QStringLiteral("chkIntegrazione"), QString(), 12, 2);
    lblIntegrazione = descrizione(3, QStringLiteral("lblIntegrazione"), 12, 3);
    campo(3, QStringLiteral("txtCoda4"), QStringLiteral("Coda Opzionale (es.: /D)"), 13, 1);
    // The state is written by hand at the start, because the boxes begin unticked and Qt raises
    // toggled only on a change. A record loaded with the box off would raise nothing and the label
    // would stay empty.
    for (QLabel *stato : {lblSecondaNumerazione, lblIntegrazione}) {
        stato->setAutoFillBackground(false);
        stato->setText(QStringLiteral("(disattivata)"));
    }

    // Card 4, "Soggetto Trasmittente".
    titolo(4, QStringLiteral("Soggetto Trasmittente (se diverso da Soggetto Emittente)"), 0);
    campo(4, QStringLiteral("txtTXIdPaese"), QStringLiteral("Id. Paese"), 1, 1);
    campo(4, QStringLiteral("txtTXIdCodice"), QStringLiteral("Identificativo Fiscale"), 1, 3);
    campo(4, QStringLiteral("txtTXTelefono"), QStringLiteral("Telefono"), 2, 1);
    campo(4, QStringLiteral("txtTXEmail"), QStringLiteral("Email"), 3, 1, 3);

    // rowCount() is the number of the first row not yet used. Giving that empty row the stretch
    // keeps the fields together at the top of a card with few rows.
    for (int s = 0; s < 5; ++s)
        m_griglie[s]->setRowStretch(m_griglie[s]->rowCount(), 1);

    // The rules between fields. Qt raises toggled and textChanged also when
    // the program sets a box or a text, so they follow a loaded record.
    connect(chkDelega, &QCheckBox::toggled, this, [this] { delegaCambiata(); });
    connect(chkSecondaNumerazione, &QCheckBox::toggled, this,
            [this] { aggiornaStato(chkSecondaNumerazione, lblSecondaNumerazione); });
    connect(chkIntegrazione, &QCheckBox::toggled, this, [this] { aggiornaStato(chkIntegrazione, lblIntegrazione); });
    // textChanged is raised only when the text really changes: setting an empty reason over an
    // empty one does not run the rule.
    connect(testo("txtTipoRA"), &QLineEdit::textChanged, this, [this] { dipendentiRitenuta(); });
    for (const char *paese : {"txtIdPaese", "txtTXIdPaese"})
        connect(testo(paese), &QLineEdit::textChanged, this, [this] {
            // The types can be set only when the frame holds every descriptor. A change that comes
            // earlier is not lost, because InizializzaInput calls tipiIdentificativi itself.
            if (Frame() && Frame()->aDatis().Conteggio() == NumeroDati)
                tipiIdentificativi(Frame()->aDatis());
        });
    connect(testo("txtCausalePagamentoAR"), &QLineEdit::textChanged, this, [this] { dipendentiAltraRitenuta(); });
    connect(testo("txtTipo1"), &QLineEdit::textChanged, this, [this] { dipendentiCassa(1); });
    connect(testo("txtTipo2"), &QLineEdit::textChanged, this, [this] { dipendentiCassa(2); });
    // Ticking one "R.A." box clears the other; the handler is told which box changed and its new
    // state.
    connect(chkAssoggettamentoRA1, &QCheckBox::toggled, this, [this](bool v) { collegaRitenutaCassa(1, v); });
    connect(chkAssoggettamentoRA2, &QCheckBox::toggled, this, [this](bool v) { collegaRitenutaCassa(2, v); });
    // The filters serve eventFilter, which knows these fields by their object names: the company
    // name, the three countries, and the document types with their characteristics.
    testo("txtDenominazione")->installEventFilter(this);
    for (const char *nome : {"txtIdPaese", "txtNazione", "txtTXIdPaese"})
        testo(nome)->installEventFilter(this);
    for (int k = 1; k <= 3; ++k) {
        // m_testi.value() returns a null pointer for a name that campo() has not registered, so
        // the names built here must follow those used for card 3.
        m_testi.value(QStringLiteral("txtTipoDocumento%1").arg(k))->installEventFilter(this);
        m_testi.value(QStringLiteral("txtCaratteristica%1").arg(k))->installEventFilter(this);
    }
    // No signal has been raised yet, so the rules are run once by hand. Otherwise the rates, the
    // fund fields and the PA box would start open although there is no reason, fund type or
    // delegation.
    delegaCambiata();
    dipendentiRitenuta();
    dipendentiAltraRitenuta();
    dipendentiCassa(1);
    dipendentiCassa(2);

    // Comes last, since events of the frame such as InizializzaInput look for the controls and
    // labels built above.
    CreaFrame();
}

// ---- Building the cards --------------------------------------------------------------

QWidget *frmDatiGeneraliAzienda::creaScheda(int n)
{
    auto *scheda = new QFrame(this);
    scheda->setObjectName(QStringLiteral("corInput%1").arg(n));
    m_griglie[n] = new QGridLayout(scheda);
    m_griglie[n]->setHorizontalSpacing(8);
    m_griglie[n]->setVerticalSpacing(6);
    m_griglie[n]->setColumnStretch(1, 1);
    m_griglie[n]->setColumnStretch(3, 1);
    m_schede[n] = scheda;
    return scheda;
}

// Puts the caption in the column just before the field, so colonna must be at least 1: with
// colonna 3 the caption stands in column 2. ampiezza counts the columns of the field alone, so
// colonna 1 with ampiezza 3 covers columns 1 to 3, as for the company name.
QLineEdit *frmDatiGeneraliAzienda::campo(int scheda, const QString &nome, const QString &didascalia, int riga,
                                         int colonna, int ampiezza)
{
    auto *l = new QLabel(didascalia, m_schede[scheda]);
    l->setTextFormat(Qt::PlainText);
    m_griglie[scheda]->addWidget(l, riga, colonna - 1);
    auto *t = new QLineEdit(m_schede[scheda]);
    t->setObjectName(nome);
    m_griglie[scheda]->addWidget(t, riga, colonna, 1, ampiezza);
    // The rule methods get the field from this map by name. A name used twice would replace the
    // first field, which would then escape its rules.
    m_testi.insert(nome, t);
    return t;
}

// Adds a label without text. For a coded field InizializzaInput finds it by name and gives it to
// the code's check; for the two switches of card 3 it shows whether they are on.
QLabel *frmDatiGeneraliAzienda::descrizione(int scheda, const QString &nome, int riga, int colonna, int ampiezza)
{
    auto *l = new QLabel(m_schede[scheda]);
    l->setObjectName(nome);
    l->setTextFormat(Qt::PlainText);
    m_griglie[scheda]->addWidget(l, riga, colonna, 1, ampiezza);
    return l;
}

// Headings start at column 0 and wrap, so that a long one grows downwards instead of widening the
// whole card.
QLabel *frmDatiGeneraliAzienda::titolo(int scheda, const QString &testo, int riga, int ampiezza)
{
    auto *l = new QLabel(testo, m_schede[scheda]);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    m_griglie[scheda]->addWidget(l, riga, 0, 1, ampiezza);
    return l;
}

// A box carries its own text, so unlike campo() it adds no caption and takes just the cells asked
// for. The text is empty where a heading on the same row already says what is switched.
QCheckBox *frmDatiGeneraliAzienda::casella(int scheda, const QString &nome, const QString &testo, int riga, int colonna,
                                           int ampiezza)
{
    auto *c = new QCheckBox(testo, m_schede[scheda]);
    c->setObjectName(nome);
    m_griglie[scheda]->addWidget(c, riga, colonna, 1, ampiezza);
    return c;
}

// ---- Frame events --------------------------------------------------------------------

void frmDatiGeneraliAzienda::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    // No list, but the frame opens the company's one record.
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // Set after the base call, so this path is the one that stands. Folder and file name are
    // joined as they are: the folder must come with its final separator.
    cDatabase = tg::Percorso(tg::PercorsoAzienda) + mDittaInLinea::NomeDatabaseAzienda;
}

void frmDatiGeneraliAzienda::InizializzaInput(DatiScheda &aDati)
{
    // Has to run first: everything below asks the descriptors for their controls, which are bound
    // here by name.
    ApplicaDefinizioni(aDati, this, Definizioni);
    // The pattern also accepts an empty text, so an optional telephone number can be left blank. A
    // validator filters what is typed or pasted, not a text set by the program. It belongs to its
    // field and is deleted with it.
    for (const quint8 n : SoloCifre)
        if (auto *l = qobject_cast<QLineEdit *>(aDati[n].ControlloAssociato()))
            l->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), l));

    QWidget *principale = RegistroFinestreCaricate::Principale();
    for (const Ricerca &r : Ricerche) {
        cDato &dato = aDati[r.n];
        auto *etichetta = findChild<QLabel *>(QString::fromLatin1(r.etichetta));
        // The F4 lookups live on the main window, so without one no lookup is tied. The code's
        // check below does not need that window and is set in either case.
        if (principale)
            dato.LegaElencoF4(principale, QString::fromLatin1(r.elenco), dato.ControlloAssociato(), etichetta);
        dato.Direttiva(dc::VerificaCodice(QString::fromLatin1(r.connessione), QString::fromLatin1(r.sql),
                                          dc::EtichettaCampo(etichetta), QString::fromLatin1(r.mostrato)));
    }
    // The two "R.A." boxes exclude each other.
    aDati[DatoAssoggettamentoRA1].DatiCollegati({&aDati[DatoAssoggettamentoRA2]});
    aDati[DatoAssoggettamentoRA2].DatiCollegati({&aDati[DatoAssoggettamentoRA1]});
    // Follows ApplicaDefinizioni, which has just given the identifiers the types in the table;
    // this call replaces them where the country is not Italy.
    tipiIdentificativi(aDati);
}

// Fills the card from one read that covers the company database, the catalogue and the shared
// tables. Setting the controls raises the same signals as typing, so the rules between fields run
// during the load, and the order of the steps below decides which value stays.
void frmDatiGeneraliAzienda::SchedaCarica(DatiScheda &aDati, qint32 &, QString &, quint8 &)
{
    // The document-type lookup always finds its kind.
    mDittaInLinea::ValoreSessione(QStringLiteral("TipologiaTabella"), 1);
    ArchivioDatiAzienda archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                                 tg::ConnessioneCondivisa(MainModulo::ConnessioneCatalogo),
                                 tg::ConnessioneCondivisa(MainModulo::ConnessioneTabelle));
    // The values come keyed by column name, with one flag for each source row. A row that is
    // missing leaves its fields untouched instead of blanking them.
    const ArchivioDatiAzienda::DatiGenerali dati = archivio.LeggiDatiGenerali(mDittaInLinea::CodiceAziendaInLinea());
    const auto &v = dati.valori;
    // The stored "R.A." switches are shown as they are.
    m_caricamento = true;
    // Lowers the flag on every way out, an exception included. Were it left up,
    // collegaRitenutaCassa would ignore later ticks and both "R.A." boxes could stay on.
    struct Fine
    {
        bool &caricamento;
        ~Fine() { caricamento = false; }
    } fine{m_caricamento};
    // The catalogue's switches first: the delegation's rule runs before the
    // PA box takes its stored state.
    if (dati.rigaCatalogo) {
        chkDelega->setChecked(v.value(QStringLiteral("Delega")).toBool());
        chkFatturaPA->setChecked(v.value(QStringLiteral("AttivaFatturaPA")).toBool());
    }
    // Goes through the fields in table order, which matters within a call. TipoRA stands before
    // AlqRA, and each fund type before its rate and VAT code: a type or reason that becomes empty
    // resets those fields, and the stored values then follow. In the opposite order the reset
    // would wipe what had just been loaded.
    const auto carica = [&](const QStringList &colonne) {
        for (const DefinizioneDato &d : Definizioni) {
            const QString colonna = QString::fromLatin1(d.colonna);
            // Only the columns of the row at hand are touched, so loading one row cannot blank the
            // fields of the other.
            if (!colonne.contains(colonna))
                continue;
            const QVariant valore = v.value(colonna);
            if (d.tipo == DefinizioneDato::Controllo::Casella) {
                // The cast result is used without a test: a descriptor of type Casella must name a
                // real QCheckBox.
                qobject_cast<QCheckBox *>(aDati[d.n].ControlloAssociato())->setChecked(valore.toBool());
            } else if (importo(d)) {
                // Without thousands separators, so that the share capital's
                // ten characters hold every amount they can take.
                (void)aDati[d.n].Valore(valore.isValid() ? Currency::daVariant(valore).formatta(QStringLiteral("0.00"))
                                                         : QString());
            } else {
                (void)aDati[d.n].Valore(valore.toString());
            }
        }
    };
    if (dati.rigaStudio)
        carica(ArchivioDatiAzienda::CampiStudio());
    if (dati.rigaFattura)
        carica(ArchivioDatiAzienda::CampiFattura());
    // toggled is not raised when the delegation already had the loaded state, so the PA box is
    // opened or closed by hand. Only the enabling changes here: a stored tick is shown even while
    // the box is closed.
    chkFatturaPA->setEnabled(chkDelega->isChecked());
    // The rates after their reasons: a stored rate without its reason shows open.
    abilitaAliquote();
}

// Called with a field's number as that field is left, or for the whole card on confirm. Setting
// Annulla refuses. The checks stop at the first refusal, so the user is told one thing at a time
// and taken to the field concerned where there is a single one.
void frmDatiGeneraliAzienda::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    const auto valore = [&aDati](quint8 n) { return aDati[n].Valore().toString(); };
    // The e-mail addresses (an OK that follows a refusal just told by
    // leaving the field keeps the card open without telling it again).
    for (const auto &[n, nome] : {std::pair{DatoEmail, "txtEmail"}, std::pair{DatoTXEmail, "txtTXEmail"}}) {
        // Leaving a field checks that address alone; a confirm goes through both.
        if (nControllo != n && nControllo != tqFrame::TuttaLaScheda)
            continue;
        if (nControllo == tqFrame::TuttaLaScheda && Frame()->RifiutoDetto(n))
            Annulla = true;
        else
            Annulla = !tqGestioneStringheProgrammi::VerificaEmail(valore(n));
        if (Annulla && testo(nome)->isEnabled()) {
            vaiA(testo(nome));
            return;
        }
    }
    // From here on the rules compare fields with each other. They run only for the whole card,
    // since a card still being filled in would break them at nearly every step.
    if (nControllo != 255)
        return;

    // Tells the reason, refuses and moves to the field. The control is null when a rule concerns
    // several fields, and then the focus stays where it is. It returns nothing, which lets the
    // callers refuse and leave in one statement.
    const auto rifiuta = [this, &Annulla](const QString &messaggio, int icona, QWidget *controllo) {
        tqSistema::Messaggio(messaggio, icona, windowTitle());
        Annulla = true;
        if (controllo)
            vaiA(controllo);
    };
    // A question whose No refuses.
    const auto chiedi = [this, &Annulla](const QString &frase, QWidget *controllo) {
        // Returns true only when the answer is No. The callers put it last in a chain of && so
        // that the question appears only if the earlier conditions hold; after a Yes the remaining
        // checks go on. The second button is the default, so a plain Enter does not accept the
        // zero rate.
        if (tqSistema::Messaggio(frase + Acapo + QStringLiteral("Vuoi continuare?"),
                                 tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                                 windowTitle()) != tqSistema::vbNo)
            return false;
        Annulla = true;
        vaiA(controllo);
        return true;
    };
    const auto obbligatorio = [](quint8 n) {
        return QStringLiteral("Il campo ") + QString::fromUtf8(definizione(n).etichetta) +
               QStringLiteral(" è obbligatorio!");
    };
    const int info = tqSistema::vbInformation;

    // The table does not mark the two countries as mandatory. Leaving them blank puts "IT" in, so
    // this stops a country that is still empty because the field was never entered.
    if (valore(DatoIdPaese).isEmpty())
        return rifiuta(obbligatorio(DatoIdPaese), info, testo("txtIdPaese"));
    if (valore(DatoNazione).isEmpty())
        return rifiuta(obbligatorio(DatoNazione), info, testo("txtNazione"));
    // Two empty types are equal but allowed: the comparison counts only when both funds are given.
    if (!valore(DatoTipoCassa1).isEmpty() && !valore(DatoTipoCassa2).isEmpty() &&
        valore(DatoTipoCassa1) == valore(DatoTipoCassa2))
        return rifiuta(QStringLiteral("I 2 Tipo Cassa non possono essere uguali!"), tqSistema::vbCritical,
                       testo("txtTipo1"));
    // A reason with rate 0 may be meant, so it is only asked about. The opposite case, a rate
    // without its reason, is refused outright below.
    if (!valore(DatoTipoRA).isEmpty() && zero(valore(DatoAlqRA)) &&
        chiedi(QStringLiteral("L'Aliquota Ritenuta d'acconto è 0 in presenza di Causale e pertanto non verrà "
                              "calcolata in fattura."),
               testo("txtAlqRA")))
        return;
    // A rate never acts without its payment reason: the invoices would
    // withhold it, and their e-invoices be refused for the missing reason.
    if (valore(DatoTipoRA).isEmpty() && !zero(valore(DatoAlqRA)))
        return rifiuta(QStringLiteral("In presenza di Aliquota Ritenuta d'acconto il campo Causale Pagamento è "
                                      "obbligatorio."),
                       info, testo("txtTipoRA"));
    // Here the type or the payment reason alone is enough to raise the question, while a rate
    // other than 0 needs both. With rate 4, the type given and the reason blank, the type check
    // passes and the one on the reason refuses.
    if ((!valore(DatoTipoAltraRitenuta).isEmpty() || !valore(DatoCausalePagamentoAR).isEmpty()) &&
        zero(valore(DatoAlqAR)) &&
        chiedi(QStringLiteral("L'Aliquota Altra Ritenuta è 0 in presenza di Tipo o Causale e pertanto non verrà "
                              "calcolata in fattura."),
               testo("txtCausalePagamentoAR")))
        return;
    if (valore(DatoTipoAltraRitenuta).isEmpty() && !zero(valore(DatoAlqAR)))
        return rifiuta(QStringLiteral("In presenza di Aliquota Altra Ritenuta il campo Tipo è obbligatorio."), info,
                       testo("txtTipoAltraRitenuta"));
    if (valore(DatoCausalePagamentoAR).isEmpty() && !zero(valore(DatoAlqAR)))
        return rifiuta(QStringLiteral("In presenza di Aliquota Altra Ritenuta il campo Causale Pagamento è "
                                      "obbligatorio."),
                       info, testo("txtCausalePagamentoAR"));
    // The question names the fund, so each fund has its own; a Yes for the first still leads to
    // the question for the second.
    if (!valore(DatoTipoCassa1).isEmpty() && zero(valore(DatoAlqCassa1)) &&
        chiedi(QStringLiteral("L'Aliquota Cassa 1 è 0 in presenza di tipo e pertanto non verrà calcolata in fattura."),
               testo("txtAlq1")))
        return;
    if (!valore(DatoTipoCassa2).isEmpty() && zero(valore(DatoAlqCassa2)) &&
        chiedi(QStringLiteral("L'Aliquota Cassa 2 è 0 in presenza di tipo e pertanto non verrà calcolata in fattura."),
               testo("txtAlq2")))
        return;
    const bool seconda = chkSecondaNumerazione->isChecked();
    const bool integrazione = chkIntegrazione->isChecked();
    // The queues are compared only while the numbering that uses them is on: "/A" in both is
    // refused with the second numbering active and accepted without it. Two empty queues are equal
    // as well, so at least one must then be filled in.
    if (seconda && valore(DatoCoda1) == valore(DatoCoda2))
        return rifiuta(QStringLiteral("È necessario che le due numerazioni abbiano coda differente!"), info,
                       testo("txtCoda1"));
    // The integration invoices must differ from the first numbering whenever they are on, but from
    // the second only if that is on too. With all three in use the queues must therefore be
    // different from one another. The credit notes' queue takes no part in these checks.
    if (integrazione && valore(DatoCoda4) == valore(DatoCoda1))
        return rifiuta(
            QStringLiteral("È necessario che Prima Numerazione e Fatture di Integrazione abbiano coda differente!"),
            info, testo("txtCoda1"));
    if (seconda && integrazione && valore(DatoCoda4) == valore(DatoCoda2))
        return rifiuta(
            QStringLiteral("È necessario che Seconda Numerazione e Fatture di Integrazione abbiano coda differente!"),
            info, testo("txtCoda2"));
    // The lengths must match exactly: a postcode "00184" with province "RM" passes, "184" does
    // not. One message covers the whole address, so no field is given the focus.
    if (valore(DatoIndirizzo).isEmpty() || valore(DatoCap).size() != 5 || valore(DatoComune).isEmpty() ||
        valore(DatoProvincia).size() != 2 || valore(DatoNazione).size() != 2)
        return rifiuta(QStringLiteral("Nella Sede è necessaria la presenza dei campi:") + Acapo +
                           QStringLiteral("Indirizzo, Cap (5 caratteri), Comune, Provincia (2 caratteri) e Nazione (2 "
                                          "caratteri)!"),
                       info, nullptr);
    // Comparing the two emptiness tests refuses the card when just one field is filled. Province
    // "RM" without a number gives false against true and is refused; two blanks or two values
    // agree and pass. Spaces alone count as blank.
    if (valore(DatoREAUfficio).trimmed().isEmpty() != valore(DatoREANumero).trimmed().isEmpty())
        return rifiuta(QStringLiteral("I campi ") + QString::fromUtf8(definizione(DatoREAUfficio).etichetta) +
                           QStringLiteral(" e ") + QString::fromUtf8(definizione(DatoREANumero).etichetta) +
                           QStringLiteral(" devono essere entrambi presenti o entrambi assenti!"),
                       info, nullptr);
}

// Gathers every field of the table into one map by column name, closed fields included, and hands
// it over in a single call. What the rules have reset is therefore saved as reset.
void frmDatiGeneraliAzienda::SchedaConferma(DatiScheda &aDati, qint32 &, bool &Annulla)
{
    ArchivioDatiAzienda::Valori valori;
    for (const DefinizioneDato &d : Definizioni) {
        const QString colonna = QString::fromLatin1(d.colonna);
        QWidget *controllo = aDati[d.n].ControlloAssociato();
        if (d.tipo == DefinizioneDato::Controllo::Casella) {
            valori.insert(colonna, qobject_cast<QCheckBox *>(controllo)->isChecked());
        } else if (importo(d)) {
            const auto v = aliquota(aDati[d.n].Valore().toString());
            // An amount left empty is passed as an invalid QVariant rather than as 0, so the two
            // stay distinct.
            valori.insert(colonna, v ? v->comeVariant() : QVariant());
        } else {
            valori.insert(colonna, aDati[d.n].Valore().toString());
        }
    }
    // The table has already put these two switches in the map under their own columns. The extra
    // keys carry the same states for the catalogue's row, from which SchedaCarica reads them
    // first.
    valori.insert(QStringLiteral("DelegaCatalogo"), chkDelega->isChecked());
    valori.insert(QStringLiteral("AttivaFatturaPACatalogo"), chkFatturaPA->isChecked());
    try {
        ArchivioDatiAzienda archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                                     tg::ConnessioneCondivisa(MainModulo::ConnessioneCatalogo),
                                     tg::ConnessioneCondivisa(MainModulo::ConnessioneTabelle));
        archivio.SalvaDatiGenerali(mDittaInLinea::CodiceAziendaInLinea(), valori);
    } catch (const Errore &e) {
        tqSistema::Messaggio(QStringLiteral("Impossibile salvare i dati dell'azienda.") + Acapo + e.Descrizione(),
                             tqSistema::vbCritical, windowTitle());
        // Refusing the confirm keeps the card open with what was typed, so the user can try again
        // after a failed save.
        Annulla = true;
    }
}

// ---- Rules ---------------------------------------------------------------------------

bool frmDatiGeneraliAzienda::eventFilter(QObject *oggetto, QEvent *evento)
{
    // One filter serves several fields, told apart by object name; a renamed control would lose
    // its rule without any error.
    const QString nome = oggetto->objectName();
    // Returning true swallows the key press, so the character never reaches the company name.
    if (evento->type() == QEvent::KeyPress && nome == QLatin1String("txtDenominazione") &&
        static_cast<QKeyEvent *>(evento)->text().contains(QStringLiteral("§")))
        return true;
    if (evento->type() == QEvent::FocusIn) {
        // Document types and characteristics share one lookup and one query, so the session value
        // must be right before the lookup opens or the code is checked. Entering txtTipoDocumento2
        // sets 1, entering txtCaratteristica2 sets 2, and the value stays until another of these
        // fields is entered or a card is loaded.
        if (nome.startsWith(QLatin1String("txtTipoDocumento")))
            mDittaInLinea::ValoreSessione(QStringLiteral("TipologiaTabella"), 1);
        else if (nome.startsWith(QLatin1String("txtCaratteristica")))
            mDittaInLinea::ValoreSessione(QStringLiteral("TipologiaTabella"), 2);
    } else if (evento->type() == QEvent::FocusOut) {
        if (nome == QLatin1String("txtIdPaese") || nome == QLatin1String("txtNazione") ||
            nome == QLatin1String("txtTXIdPaese")) {
            auto *l = static_cast<QLineEdit *>(oggetto);
            // A country holding only spaces counts as blank too. For the two countries that govern
            // identifiers, setText raises textChanged, and so tipiIdentificativi runs again with
            // "IT" in place.
            if (l->text().trimmed().isEmpty())
                l->setText(QStringLiteral("IT"));
        }
    }
    // The base class still gets the event, after a blank country has been filled in, so that it
    // works on the final text.
    return FinestraRecord::eventFilter(oggetto, evento);
}

// Finds the card by comparing parents, so the control must be a direct child of its card, as the
// building methods make it. The control must not be null.
void frmDatiGeneraliAzienda::vaiA(QWidget *controllo)
{
    for (int s = 0; s < 5; ++s)
        if (m_schede[s] == controllo->parentWidget() && Frame() && Frame()->SchedaInput() != s)
            Frame()->SchedaInput(quint8(s));
    // Comes after the change of card, since a control on a hidden card could not show the focus.
    controllo->setFocus(Qt::OtherFocusReason);
}

// The PA box depends on the delegation: without it the box is cleared and closed. Giving the
// delegation back opens the box but does not restore the earlier tick.
void frmDatiGeneraliAzienda::delegaCambiata()
{
    const bool delega = chkDelega->isChecked();
    chkFatturaPA->setEnabled(delega);
    if (!delega)
        chkFatturaPA->setChecked(false);
}

// Writes the state beside a switch that has no text of its own. It runs on changes only; the
// starting text comes from the constructor.
void frmDatiGeneraliAzienda::aggiornaStato(QCheckBox *c, QLabel *stato)
{
    stato->setText(c->isChecked() ? QStringLiteral("(attivata)") : QStringLiteral("(disattivata)"));
}

void frmDatiGeneraliAzienda::dipendentiRitenuta()
{
    // The rate goes to 0 before abilitaAliquote looks at it. With the reason cleared and a rate of
    // 20, the field first becomes 0 and is then closed; in the opposite order the 20 would keep it
    // open. The count test covers the constructor's own call, when there are no descriptors yet.
    if (testo("txtTipoRA")->text().isEmpty() && Frame() && Frame()->aDatis().Conteggio() > 0)
        (void)Frame()->aDati(DatoAlqRA).Valore(0);
    abilitaAliquote();
}

// Works as dipendentiRitenuta does for the other withholding. Only the payment reason drives it:
// clearing the type leaves the rate alone, and SchedaValidate then asks for the type.
void frmDatiGeneraliAzienda::dipendentiAltraRitenuta()
{
    if (testo("txtCausalePagamentoAR")->text().isEmpty() && Frame() && Frame()->aDatis().Conteggio() > 0)
        (void)Frame()->aDati(DatoAlqAR).Valore(0);
    abilitaAliquote();
}

// With a reason given the rate is open even if empty; without one, a rate of 20 is open and a rate
// of 0 closed. Only the enabling changes here, no value does.
void frmDatiGeneraliAzienda::abilitaAliquote()
{
    // A rate is open while its payment reason is there. A rate stored without
    // its reason still acts on every invoice: it stays open, to be seen and
    // cleared, and the card refuses it until the reason is given.
    for (const auto &[causale, aliquota] :
         {std::pair{"txtTipoRA", "txtAlqRA"}, std::pair{"txtCausalePagamentoAR", "txtAlqAr"}})
        testo(aliquota)->setEnabled(!testo(causale)->text().isEmpty() || !zero(testo(aliquota)->text()));
}

// The sender's country governs only DatoTXIdCodice; the VAT number and the company's tax code
// follow txtIdPaese. The type is taken from the table, not from the descriptor's present state, so
// going from "FR" back to "IT" brings the Italian check back.
void frmDatiGeneraliAzienda::tipiIdentificativi(DatiScheda &aDati)
{
    // An identifier of another country is not an Italian one: typed freely.
    const bool emittente = paeseItalia(testo("txtIdPaese"));
    const bool trasmittente = paeseItalia(testo("txtTXIdPaese"));
    for (const DefinizioneDato &d : Definizioni)
        if (d.tipoInput == cDato::InputPartitaIva || d.tipoInput == cDato::InputCodiceFiscale)
            aDati[d.n].TipoInput((d.n == DatoTXIdCodice ? trasmittente : emittente) ? d.tipoInput : cDato::InputTesto);
}

// Applies the rule of fund n, which is 1 or 2: its rate, "R.A." box and VAT code are open only
// while a fund type is given. Clearing the type also resets them, and typing it again does not
// bring the old values back.
void frmDatiGeneraliAzienda::dipendentiCassa(int n)
{
    const QString k = QString::number(n);
    const bool presente = !m_testi.value(QStringLiteral("txtTipo") + k)->text().isEmpty();
    QLineEdit *alq = m_testi.value(QStringLiteral("txtAlq") + k);
    QLineEdit *sigla = m_testi.value(QStringLiteral("txtSiglaIvaCassa") + k);
    QCheckBox *ra = n == 1 ? chkAssoggettamentoRA1 : chkAssoggettamentoRA2;
    alq->setEnabled(presente);
    ra->setEnabled(presente);
    sigla->setEnabled(presente);
    if (presente)
        return;
    // This raises toggled with false, which collegaRitenutaCassa ignores, so the other fund's box
    // keeps its state.
    ra->setChecked(false);
    // The values are reset through the descriptors, which do not exist yet when the constructor
    // runs this rule; there the fields are still empty anyway.
    if (Frame() && Frame()->aDatis().Conteggio() > 0) {
        (void)Frame()->aDati(n == 1 ? DatoAlqCassa1 : DatoAlqCassa2).Valore(0);
        (void)Frame()->aDati(n == 1 ? DatoSiglaIvaCassa1 : DatoSiglaIvaCassa2).Valore(QString());
    }
    (n == 1 ? lblSiglaIvaCassa1 : lblSiglaIvaCassa2)->hide();
}

void frmDatiGeneraliAzienda::collegaRitenutaCassa(int n, bool spuntata)
{
    // Only a tick acts: clearing a box leaves the other alone, so both may be off. During a load
    // nothing is changed, and a record stored with both ticks shows both.
    if (!spuntata || m_inRegola || m_caricamento)
        return;
    // The flag stops the rule from running inside itself. Ticking fund 1 clears fund 2, whose
    // toggled signal comes back here before setChecked returns.
    m_inRegola = true;
    (n == 1 ? chkAssoggettamentoRA2 : chkAssoggettamentoRA1)->setChecked(false);
    m_inRegola = false;
}
