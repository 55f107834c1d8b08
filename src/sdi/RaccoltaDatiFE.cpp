#include "sdi/RaccoltaDatiFE.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "database/mDittaInLinea.h"
#include "sdi/ContestoRaccoltaFE.h"
#include "sdi/DatiGeneraliFE.h"
#include "sdi/LineeFE.h"
#include "sdi/RiepilogoFE.h"
#include "sdi/TestiRegistroFE.h"

#include <optional>

namespace mFatturaElettronica {

namespace tg = tqGestioneTabelle;

namespace {

const QString Origine = QStringLiteral("RaccogliDatiFatturaEScriviImponibili");
// "Invalid use of Null": a value the e-invoice cannot do without is empty.
constexpr int UsoNonValidoNull = 94;

// A snapshot of one row (the first the query gives); Eof() when there is none.
using Riga = std::unique_ptr<tg::Recordset>;

Riga Leggi(const std::shared_ptr<tg::Connessione> &db, const QString &sql, const QVariantList &valori)
{
    return std::make_unique<tg::Recordset>(db, sql, valori, tg::adOpenStatic, tg::adLockReadOnly);
}

[[noreturn]] void Mancante(const QString &descrizione)
{
    throw Errore(tg::ErroriDati::NessunRecordCorrente, descrizione, Origine);
}

// A field that must hold a value: a null stops the gathering with the field named.
tg::Campo Obbligatorio(tg::Recordset &rs, const QString &tabella, const QString &campo)
{
    if (rs[campo].IsNull())
        throw Errore(UsoNonValidoNull, QStringLiteral("Valore mancante in %1: %2").arg(tabella, campo), Origine);
    return rs[campo];
}

// Dates travel as "dd/mm/yyyy" texts ("" when null).
QString DataTesto(const tg::Campo &c)
{
    const QDate d = c.Data();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString NazioneOItalia(const tg::Campo &c)
{
    const QString n = c.Testo();
    return n.trimmed().isEmpty() ? QStringLiteral("IT") : n;
}

// The FatturaPA document type of an index of the register's list, with its flags.
void TipoDaIndice(int nIndice, RecordFattura &r)
{
    if (nIndice >= 0 && nIndice <= 5) {
        r.TipoDocumento = QStringLiteral("TD0") + QString::number(nIndice + 1);
    } else if (nIndice == 6) {
        r.TipoDocumento = QStringLiteral("TD20");
        r.Autofattura = true;
    } else if (nIndice == 7) {
        r.TipoDocumento = QStringLiteral("TD01");
        r.Autofattura = true;
        r.AutofatturaAgricola = true;
    } else if (nIndice >= 8 && nIndice <= 11) {
        r.TipoDocumento = QStringLiteral("TD") + QString::number(nIndice + 8);
        r.Autofattura = true;
    } else if (nIndice >= 12) {
        r.TipoDocumento = QStringLiteral("TD") + QString::number(nIndice + 9);
        if (nIndice == 19) {
            r.Autofattura = true;
            r.IdPaeseCessionario = QStringLiteral("SM");
        }
    }
}

// The rows the record is taken from, each read once with the fields the
// record takes from it; released (as a whole) before the writes.
struct RigheFattura
{
    Riga fattElettronica;               // the register row
    Riga datiFtElettronica;             // the company's e-invoice data
    Riga studio;                        // the company's billing data
    Riga emesse;                        // the issued invoice
    Riga rubrica;                       // the counterpart
    Riga sedi;                          // its seats, every kind in one snapshot
    Riga persone;                       // its person (read only when named by one; else none)
    std::optional<int> nSede, nStabOrg; // the rows of sedi of the address and of the stable organisation
    QString cPartitaIvaCliente, cCodiceFiscaleCliente, cStatoEstero;

    tg::Recordset &fe() const { return *fattElettronica; }
    tg::Recordset &dfe() const { return *datiFtElettronica; }
    tg::Recordset &datiStudio() const { return *studio; }
    tg::Recordset &emessa() const { return *emesse; }
    tg::Recordset &cliente() const { return *rubrica; }
};

// ---- The rows, in order. Each snapshot is released on leaving, thrown or not. ----
RigheFattura LeggiRighe(const std::shared_ptr<tg::Connessione> &db, RecordFattura &r)
{
    RigheFattura righe;
    const qint32 IDFatturaElettronica = r.IDFatturaElettronica;
    righe.fattElettronica =
        Leggi(db,
              QStringLiteral("SELECT IDFatturaEmessa, NomeFile, ProgressivoInvio, RiferimentoAmministrazione, "
                             "TipoDocumento, CodaDocumento, BolloAssolto, BolloImporto, CausaleDocumento, SAL, "
                             "EsigibilitaIva, PagamentoCondizioni, PagamentoModalita, PagamentoDataScadenza, "
                             "PagamentoUfficioPostale, PagamentoIstituto, PagamentoIBAN, PagamentoBIC, Importo "
                             "FROM FattureElettroniche WHERE ID = ?"),
              {IDFatturaElettronica});
    if (righe.fattElettronica->Eof())
        Mancante(QStringLiteral("Fattura elettronica non trovata (ID %1)").arg(IDFatturaElettronica));
    r.IDFatturaEmessa = qint32(
        Obbligatorio(righe.fe(), QStringLiteral("FattureElettroniche"), QStringLiteral("IDFatturaEmessa")).Intero());

    righe.datiFtElettronica =
        Leggi(db,
              QStringLiteral("SELECT IdPaese, IdCodice, CodiceFiscale, Nome, Cognome, Titolo, CodEORI, "
                             "AlboProfessionale, AlboProvincia, AlboNumeroIscrizione, AlboDataIscrizione, "
                             "RegimeFiscale, Indirizzo, NumeroCivico, Cap, Comune, Provincia, Nazione, REAUfficio, "
                             "REANumero, REACapitaleSociale, REASocioUnico, REAStatoLiquidazione, Telefono, Fax, "
                             "Email, TXIdPaese, TXIdCodice, TXTelefono, TXEmail "
                             "FROM DatiFatturaElettronica ORDER BY ID LIMIT 1"),
              {});
    if (righe.datiFtElettronica->Eof())
        Mancante(QStringLiteral("Dati della fattura elettronica dell'azienda non trovati"));
    righe.studio = Leggi(db,
                         QStringLiteral("SELECT TipoCassa1, TipoCassa2, AlqCassa1, AlqCassa2, AssoggettamentoRA1, "
                                        "AssoggettamentoRA2, TipoRA, AlqRA, TipoAR, AlqAR, CausalePagamentoAR "
                                        "FROM DatiStudio ORDER BY ID LIMIT 1"),
                         {});
    if (righe.studio->Eof())
        Mancante(QStringLiteral("Dati generali dell'azienda non trovati"));

    righe.emesse = Leggi(db,
                         QStringLiteral("SELECT codRubrica, NumeroDocumento, DataDocumento, Importo, Iva, Cassa1, "
                                        "Cassa2, ImponibileCassa1, ImponibileCassa2, RitenutaAcconto, AltraRitenuta, "
                                        "ImportoScontoCassa, Sezionale FROM FattureEmesse WHERE ID = ?"),
                         {r.IDFatturaEmessa});
    if (righe.emesse->Eof())
        Mancante(QStringLiteral("Fattura emessa non trovata (ID %1)").arg(r.IDFatturaEmessa));
    tg::Recordset &emessa = righe.emessa();

    righe.rubrica =
        Leggi(db,
              QStringLiteral("SELECT ID, RagioneSociale, TitoloCortesia, PartitaIva, CodiceFiscale, StatoEstero, "
                             "FEModalita, FEDestinatario, FEPec, IPA, AlqRitAcconto, TipoRitAcconto, "
                             "CodSiglaIvaEsenzione, ProtocolloEsenzione, ProgressivoEsenzione, DataEsenzione "
                             "FROM Rubrica WHERE Codice = ? ORDER BY ID LIMIT 1"),
              {emessa[QStringLiteral("codRubrica")].Value()});
    if (righe.rubrica->Eof())
        Mancante(QStringLiteral("Cliente della fattura non trovato in rubrica (codice %1)")
                     .arg(emessa[QStringLiteral("codRubrica")].Testo()));
    tg::Recordset &rubrica = righe.cliente();
    const QVariant idRubrica = rubrica[QStringLiteral("ID")].Value();

    // The seats of the counterpart, read once: the address is the lowest kind
    // that is not the stable organisation (9, then 255, last), the stable
    // organisation the first with kind 4 in the table's own order (a seat
    // without a kind is neither).
    righe.sedi = Leggi(db,
                       QStringLiteral("SELECT Indirizzo, CAP, Comune, Provincia, Nazione, CASE WHEN TipoSede <> 4 "
                                      "THEN 0 WHEN TipoSede = 4 THEN 1 END AS Genere FROM RubricaSedi "
                                      "WHERE IDRubrica = ? AND TipoSede IS NOT NULL ORDER BY TipoSede, rowid"),
                       {idRubrica});
    tg::Recordset &sedi = *righe.sedi;
    for (int i = 0; i < sedi.RecordCount(); ++i) {
        const qint64 genere = sedi.Valore(i, sedi.IndiceCampo(QStringLiteral("Genere"))).toLongLong();
        if (genere == 0 && !righe.nSede)
            righe.nSede = i;
        else if (genere == 1 && !righe.nStabOrg)
            righe.nStabOrg = i;
    }
    // The person: same tax code as the counterpart, the lowest role first.
    // Read only for a counterpart named by its person (no VAT number, a
    // personal tax code).
    righe.cPartitaIvaCliente = rubrica[QStringLiteral("PartitaIva")].Testo().trimmed();
    righe.cCodiceFiscaleCliente = rubrica[QStringLiteral("CodiceFiscale")].Testo().trimmed();
    righe.cStatoEstero = rubrica[QStringLiteral("StatoEstero")].Testo();
    if (righe.cPartitaIvaCliente.isEmpty() && righe.cCodiceFiscaleCliente.size() == 16)
        righe.persone = Leggi(db,
                              QStringLiteral("SELECT Nome, Cognome FROM RubricaPersone WHERE IDRubrica = ? AND "
                                             "CodiceFiscale = ? ORDER BY Tipo, ID LIMIT 1"),
                              {idRubrica, rubrica[QStringLiteral("CodiceFiscale")].Value()});
    return righe;
}

// ---- File ----
void File(const RigheFattura &righe, RecordFattura &r)
{
    tg::Recordset &fe = righe.fe();
    r.NomeFile = Obbligatorio(fe, QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFile")).Testo();
    r.ProgressivoInvio =
        Obbligatorio(fe, QStringLiteral("FattureElettroniche"), QStringLiteral("ProgressivoInvio")).Testo();
    r.CartellaFile = tg::Percorso(tg::PercorsoFatturePA);
}

// ---- Pension funds ----
void CassePrevidenziali(const RigheFattura &righe, RecordFattura &r)
{
    tg::Recordset &studio = righe.datiStudio();
    r.TipoCassa1 = studio[QStringLiteral("TipoCassa1")].Testo();
    r.TipoCassa2 = studio[QStringLiteral("TipoCassa2")].Testo();
    r.AlqCassa1 = Obbligatorio(studio, QStringLiteral("DatiStudio"), QStringLiteral("AlqCassa1")).Importo();
    r.AlqCassa2 = Obbligatorio(studio, QStringLiteral("DatiStudio"), QStringLiteral("AlqCassa2")).Importo();
    r.RitenutaSuCassa1 = studio[QStringLiteral("AssoggettamentoRA1")].Booleano();
    r.RitenutaSuCassa2 = studio[QStringLiteral("AssoggettamentoRA2")].Booleano();
}

// ---- VAT codes of the fund contributions: the rows that are not line totals ----
void SigleIvaCasse(const RigheFattura &righe, ContestoRaccolta &ctx, RecordFattura &r)
{
    for (const RigaDettaglioIvaFE &d : ctx.Dettaglio()) {
        if (d.lTotaleSimile)
            continue;
        if (r.PrimaSiglaIva.isEmpty())
            r.PrimaSiglaIva = d.CodSiglaIva;
        else
            r.UltimaSiglaIva = d.CodSiglaIva;
    }
    // The invoice writes a contribution row for each fund it bills, fund 1
    // first. A document that bills fund 2 alone (no base of fund 1) has one
    // contribution row, and it is fund 2's.
    tg::Recordset &emessa = righe.emessa();
    if (emessa[QStringLiteral("ImponibileCassa1")].Importo().isZero() &&
        !emessa[QStringLiteral("ImponibileCassa2")].Importo().isZero() && r.UltimaSiglaIva.isEmpty()) {
        r.UltimaSiglaIva = r.PrimaSiglaIva;
        r.PrimaSiglaIva.clear();
    }
}

// ---- Routing ----
void Instradamento(const RigheFattura &righe, RecordFattura &r)
{
    tg::Recordset &rubrica = righe.cliente();
    r.FormatoTrasmissione = QStringLiteral("SDI11");
    r.FEModalita = quint8(Obbligatorio(rubrica, QStringLiteral("Rubrica"), QStringLiteral("FEModalita")).Intero());
    if (!r.FormatoVersione12)
        return;
    switch (r.FEModalita) {
    case 0:
        r.FormatoTrasmissione = QStringLiteral("FPR12");
        r.CodiceDestinatario = QStringLiteral("0000000");
        break;
    case 2:
        r.FormatoTrasmissione = QStringLiteral("FPA12");
        r.CodiceDestinatario = rubrica[QStringLiteral("IPA")].Testo();
        break;
    case 3:
        r.FormatoTrasmissione = QStringLiteral("FPR12");
        r.CodiceDestinatario = rubrica[QStringLiteral("FEDestinatario")].Testo();
        break;
    case 4:
        r.FormatoTrasmissione = QStringLiteral("FPR12");
        r.CodiceDestinatario = QStringLiteral("0000000");
        r.PECDestinatario = rubrica[QStringLiteral("FEPec")].Testo();
        break;
    default:
        break;
    }
    if (!righe.cStatoEstero.isEmpty())
        r.CodiceDestinatario = QStringLiteral("XXXXXXX");
}

// ---- Transmitter: the company itself (by its tax code) unless another is named ----
void Trasmittente(const RigheFattura &righe, RecordFattura &r)
{
    tg::Recordset &dfe = righe.dfe();
    if (dfe[QStringLiteral("TXIdCodice")].Testo().isEmpty()) {
        r.IdPaeseTrasmittente = dfe[QStringLiteral("IdPaese")].Testo();
        r.IdCodiceTrasmittente = dfe[QStringLiteral("CodiceFiscale")].Testo();
        r.TelefonoTrasmittente = dfe[QStringLiteral("Telefono")].Testo();
        r.EmailTrasmittente = dfe[QStringLiteral("Email")].Testo();
    } else {
        r.IdPaeseTrasmittente = dfe[QStringLiteral("TXIdPaese")].Testo();
        r.IdCodiceTrasmittente = dfe[QStringLiteral("TXIdCodice")].Testo();
        r.TelefonoTrasmittente = dfe[QStringLiteral("TXTelefono")].Testo();
        r.EmailTrasmittente = dfe[QStringLiteral("TXEmail")].Testo();
    }
}

// ---- The company ----
void Cedente(const RigheFattura &righe, RecordFattura &r)
{
    tg::Recordset &dfe = righe.dfe();
    r.IdPaeseCedente = dfe[QStringLiteral("IdPaese")].Testo();
    r.IdCodiceCedente = dfe[QStringLiteral("IdCodice")].Testo();
    r.CodiceFiscaleCedente = dfe[QStringLiteral("CodiceFiscale")].Testo();
    const bool lPersonaFisica =
        r.CodiceFiscaleCedente.size() == 16 && !dfe[QStringLiteral("Cognome")].Testo().trimmed().isEmpty();
    if (lPersonaFisica) {
        r.NomeCedente = dfe[QStringLiteral("Nome")].Testo();
        r.CognomeCedente = dfe[QStringLiteral("Cognome")].Testo();
    } else {
        r.DenominazioneCedente = mDittaInLinea::NomeAziendaInLinea();
    }
    r.TitoloCedente = dfe[QStringLiteral("Titolo")].Testo();
    r.CodEORICedente = dfe[QStringLiteral("CodEORI")].Testo();
    r.AlboProfessionale = dfe[QStringLiteral("AlboProfessionale")].Testo().trimmed();
    r.ProvinciaAlbo = dfe[QStringLiteral("AlboProvincia")].Testo().toUpper();
    r.NumeroIscrizioneAlbo = dfe[QStringLiteral("AlboNumeroIscrizione")].Testo();
    r.DataIscrizioneAlbo = DataTesto(dfe[QStringLiteral("AlboDataIscrizione")]);
    r.RegimeFiscaleCedente = dfe[QStringLiteral("RegimeFiscale")].Testo();
    r.IndirizzoCedente = dfe[QStringLiteral("Indirizzo")].Testo();
    r.NumeroCivicoCedente = dfe[QStringLiteral("NumeroCivico")].Testo();
    r.CAPCedente = dfe[QStringLiteral("Cap")].Testo();
    r.ComuneCedente = dfe[QStringLiteral("Comune")].Testo();
    r.ProvinciaCedente = dfe[QStringLiteral("Provincia")].Testo().toUpper();
    r.NazioneCedente = dfe[QStringLiteral("Nazione")].Testo();
    // Companies registry: not for a physical person, and only with both office and number.
    const QString cREANumero = dfe[QStringLiteral("REANumero")].Testo().trimmed();
    const QString cREAUfficio = dfe[QStringLiteral("REAUfficio")].Testo().trimmed();
    if (r.CodiceFiscaleCedente.size() != 16 && !cREANumero.isEmpty() && !cREAUfficio.isEmpty()) {
        r.UfficioREA = cREAUfficio;
        r.NumeroREA = cREANumero;
        r.CapitaleSociale = dfe[QStringLiteral("REACapitaleSociale")].Importo();
        r.SocioUnico = dfe[QStringLiteral("REASocioUnico")].Booleano() ? QStringLiteral("SU") : QStringLiteral("SM");
        r.StatoLiquidazione =
            dfe[QStringLiteral("REAStatoLiquidazione")].Booleano() ? QStringLiteral("LS") : QStringLiteral("LN");
    }
    r.TelefonoCedente = dfe[QStringLiteral("Telefono")].Testo();
    r.EmailCedente = dfe[QStringLiteral("Email")].Testo();
    r.FaxCedente = dfe[QStringLiteral("Fax")].Testo();
    r.RiferimentoAmministrazione = righe.fe()[QStringLiteral("RiferimentoAmministrazione")].Testo();
}

// ---- The counterpart ----
void Cessionario(const RigheFattura &righe, RecordFattura &r)
{
    tg::Recordset &rubrica = righe.cliente();
    r.IdCodiceCessionario = righe.cPartitaIvaCliente;
    if (!r.IdCodiceCessionario.isEmpty())
        r.IdPaeseCessionario = QStringLiteral("IT");
    r.CodiceFiscaleCessionario = righe.cCodiceFiscaleCliente;
    if (!r.IdCodiceCessionario.isEmpty() || r.CodiceFiscaleCessionario.size() != 16) {
        r.DenominazioneCessionario = rubrica[QStringLiteral("RagioneSociale")].Testo();
    } else if (!righe.persone->Eof()) {
        r.NomeCessionario = (*righe.persone)[QStringLiteral("Nome")].Testo();
        r.CognomeCessionario = (*righe.persone)[QStringLiteral("Cognome")].Testo();
    }
    r.TitoloCessionario = rubrica[QStringLiteral("TitoloCortesia")].Testo();
    if (righe.nSede) {
        tg::Recordset &sede = *righe.sedi;
        sede.SetAbsolutePosition(*righe.nSede + 1);
        r.IndirizzoCessionario = sede[QStringLiteral("Indirizzo")].Testo();
        r.CAPCessionario = sede[QStringLiteral("CAP")].Testo();
        r.ComuneCessionario = sede[QStringLiteral("Comune")].Testo();
        r.ProvinciaCessionario = sede[QStringLiteral("Provincia")].Testo().toUpper();
        r.NazioneCessionario = NazioneOItalia(sede[QStringLiteral("Nazione")]);
        if (!righe.cStatoEstero.isEmpty())
            r.IdPaeseCessionario = r.NazioneCessionario;
        if (r.CodiceFiscaleCessionario.isEmpty() && r.NazioneCessionario != QLatin1String("IT")) {
            r.IdPaeseCessionario = r.NazioneCessionario;
            r.CodiceDestinatario = QStringLiteral("XXXXXXX");
        }
    }
    if (!r.IdPaeseCessionario.isEmpty() && r.IdPaeseCessionario != QLatin1String("IT") &&
        r.IdCodiceCessionario.isEmpty())
        r.IdCodiceCessionario = QStringLiteral("00000000000");
    // Self-invoice and integration series: never sent to the counterpart (nor
    // to its certified mail), and received by the company itself as a private
    // recipient, whatever the supplier's way of receiving.
    if (righe.emessa()[QStringLiteral("Sezionale")].Intero() >= 6) {
        r.CodiceDestinatario = QStringLiteral("0000000");
        r.PECDestinatario.clear();
        if (r.FormatoVersione12)
            r.FormatoTrasmissione = QStringLiteral("FPR12");
    }
    // A certified mail address goes only with the code 0000000: the exchange
    // system rejects it beside any other code (a foreign counterpart's
    // "XXXXXXX" included).
    if (r.CodiceDestinatario != QLatin1String("0000000"))
        r.PECDestinatario.clear();
    if (righe.nStabOrg) {
        tg::Recordset &so = *righe.sedi;
        so.SetAbsolutePosition(*righe.nStabOrg + 1);
        r.IndirizzoStabileOrganizzazione = so[QStringLiteral("Indirizzo")].Testo();
        r.CAPStabileOrganizzazione = so[QStringLiteral("CAP")].Testo();
        r.ComuneStabileOrganizzazione = so[QStringLiteral("Comune")].Testo();
        r.ProvinciaStabileOrganizzazione = so[QStringLiteral("Provincia")].Testo().toUpper();
        r.NazioneStabileOrganizzazione = NazioneOItalia(so[QStringLiteral("Nazione")]);
    }

    r.Divisa = QStringLiteral("EUR");
}

// ---- Withholding tax (a null amount: none) ----
void Ritenuta(const RigheFattura &righe, RecordFattura &r)
{
    const tg::Campo ritenuta = righe.emessa()[QStringLiteral("RitenutaAcconto")];
    if (ritenuta.IsNull() || ritenuta.Importo() == Currency())
        return;
    tg::Recordset &studio = righe.datiStudio();
    tg::Recordset &rubrica = righe.cliente();
    r.TipoRitenuta =
        righe.dfe()[QStringLiteral("Cognome")].Testo().isEmpty() ? QStringLiteral("RT02") : QStringLiteral("RT01");
    r.ImportoRitenuta = ritenuta.Importo();
    r.AliquotaRitenuta = Obbligatorio(studio, QStringLiteral("DatiStudio"), QStringLiteral("AlqRA")).Importo();
    r.CausalePagamentoRitenuta = Obbligatorio(studio, QStringLiteral("DatiStudio"), QStringLiteral("TipoRA")).Testo();
    const Currency nAlqCliente = rubrica[QStringLiteral("AlqRitAcconto")].Importo();
    if (r.AliquotaRitenuta == Currency() && nAlqCliente != Currency()) {
        r.AliquotaRitenuta = nAlqCliente;
        r.CausalePagamentoRitenuta = rubrica[QStringLiteral("TipoRitAcconto")].Testo();
    }
    if (r.CausalePagamentoRitenuta == QLatin1String("Z"))
        r.CausalePagamentoRitenuta = QStringLiteral("ZO");
}

// ---- Other withholding ----
void AltraRitenuta(const RigheFattura &righe, RecordFattura &r)
{
    const Currency nAltraRitenuta = righe.emessa()[QStringLiteral("AltraRitenuta")].Importo();
    if (nAltraRitenuta == Currency())
        return;
    tg::Recordset &studio = righe.datiStudio();
    r.TipoAltraRitenuta = studio[QStringLiteral("TipoAR")].Testo();
    r.ImportoAltraRitenuta = nAltraRitenuta;
    r.AliquotaAltraRitenuta = studio[QStringLiteral("AlqAR")].Importo();
    r.CausalePagamentoAltraRitenuta = studio[QStringLiteral("CausalePagamentoAR")].Testo();
    if (r.CausalePagamentoAltraRitenuta == QLatin1String("Z"))
        r.CausalePagamentoAltraRitenuta = QStringLiteral("ZO");
}

// ---- Document type: the register's index as stored, whatever the sign or series ----
void TipoDocumento(const RigheFattura &righe, RecordFattura &r)
{
    TipoDaIndice(
        int(Obbligatorio(righe.fe(), QStringLiteral("FattureElettroniche"), QStringLiteral("TipoDocumento")).Intero()),
        r);
}

// ---- Number and date ----
void NumeroEData(const RigheFattura &righe, RecordFattura &r)
{
    tg::Recordset &emessa = righe.emessa();
    r.DataDocumento = DataTesto(emessa[QStringLiteral("DataDocumento")]);
    r.NumeroDocumento = RegistroFE::NumeroConCoda(emessa[QStringLiteral("NumeroDocumento")].Testo(),
                                                  righe.fe()[QStringLiteral("CodaDocumento")].Testo());
}

// ---- Stamp duty and discount ----
// (with the document's reason, work phase and VAT chargeability, read from the same rows)
void BolloESconto(const RigheFattura &righe, RecordFattura &r)
{
    tg::Recordset &fe = righe.fe();
    r.BolloVirtuale = fe[QStringLiteral("BolloAssolto")].Booleano();
    r.ImportoBollo = Obbligatorio(fe, QStringLiteral("FattureElettroniche"), QStringLiteral("BolloImporto")).Importo();
    r.ImportoSconto =
        Obbligatorio(righe.emessa(), QStringLiteral("FattureEmesse"), QStringLiteral("ImportoScontoCassa")).Importo();

    r.Causale = fe[QStringLiteral("CausaleDocumento")].Testo().trimmed().left(200);
    r.RiferimentoFase = qint16(Obbligatorio(fe, QStringLiteral("FattureElettroniche"), QStringLiteral("SAL")).Intero());
    r.EsigibilitaIva =
        quint8(Obbligatorio(fe, QStringLiteral("FattureElettroniche"), QStringLiteral("EsigibilitaIva")).Intero());
}

// ---- Declaration of intent of the counterpart ----
void DichiarazioneIntento(const RigheFattura &righe, RecordFattura &r)
{
    tg::Recordset &rubrica = righe.cliente();
    r.CodSiglaIvaEsenzione = rubrica[QStringLiteral("CodSiglaIvaEsenzione")].Testo().trimmed();
    r.ProtocolloEsenzione = rubrica[QStringLiteral("ProtocolloEsenzione")].Testo();
    r.ProgressivoEsenzione = rubrica[QStringLiteral("ProgressivoEsenzione")].Testo();
    r.DataEsenzione = DataTesto(rubrica[QStringLiteral("DataEsenzione")]);
}

// ---- Payment ----
void Pagamento(const RigheFattura &righe, RecordFattura &r)
{
    tg::Recordset &fe = righe.fe();
    tg::Recordset &emessa = righe.emessa();
    r.PagamentoCondizioni = fe[QStringLiteral("PagamentoCondizioni")].Testo();
    r.PagamentoModalita = fe[QStringLiteral("PagamentoModalita")].Testo();
    r.PagamentoDataScadenza = DataTesto(fe[QStringLiteral("PagamentoDataScadenza")]);
    r.PagamentoUfficioPostale = fe[QStringLiteral("PagamentoUfficioPostale")].Testo();
    r.PagamentoIstituto = fe[QStringLiteral("PagamentoIstituto")].Testo();
    r.PagamentoIBAN = fe[QStringLiteral("PagamentoIBAN")].Testo().trimmed();
    r.PagamentoBIC = fe[QStringLiteral("PagamentoBIC")].Testo().trimmed();
    if (r.EsigibilitaIva == 2) // split payment: the customer pays the VAT to the treasury
        r.ImportoPagamento =
            Obbligatorio(emessa, QStringLiteral("FattureEmesse"), QStringLiteral("Importo")).Importo() -
            Obbligatorio(emessa, QStringLiteral("FattureEmesse"), QStringLiteral("Iva")).Importo();
    else
        r.ImportoPagamento =
            Obbligatorio(fe, QStringLiteral("FattureElettroniche"), QStringLiteral("Importo")).Importo();
}

// ---- The writes of the generation, all or none: the e-invoice amounts of the VAT
// detail start from 0, the lines fill theirs, then the pension funds theirs; then
// what the summary reads. A display rolls them back. ----
// The amounts are kept in the context as the steps fill them and written
// once, each row whose stored value differs.
void ScrittureGenerazione(ContestoRaccolta &ctx, RecordFattura &r)
{
    ctx.AzzeraElettronica();
    RaccogliLinee(ctx, r);
    RaccogliCassePrevidenziali(ctx, r);
    RaccogliDatiSupplementari(ctx.Db(), r);
    RaccogliRiepilogo(ctx, r);
    ctx.ScriviElettronica();
}

} // namespace

RecordFattura RaccogliDatiFatturaEScriviImponibili(const std::shared_ptr<tg::Connessione> &db,
                                                   qint32 IDFatturaElettronica, bool lConferma)
{
    RecordFattura r;

    // Version: the day of the generation, not the document's date.
    r.FormatoVersione12 = Orologio::Oggi() >= QDate(2017, 1, 1);
    r.IDFatturaElettronica = IDFatturaElettronica;

    // One transaction from the first read to the last write: the rows read
    // are the rows the writes complete (no other PC changes them meanwhile),
    // and the file lock is taken once, not at every read.
    tg::Transazione t(db);

    RigheFattura righe = LeggiRighe(db, r);
    File(righe, r);
    CassePrevidenziali(righe, r);
    // What the steps share, so that each table is read once.
    ContestoRaccolta ctx(db, r.IDFatturaEmessa);
    SigleIvaCasse(righe, ctx, r);
    Instradamento(righe, r);
    Trasmittente(righe, r);
    Cedente(righe, r);
    Cessionario(righe, r);
    Ritenuta(righe, r);
    AltraRitenuta(righe, r);
    TipoDocumento(righe, r);
    NumeroEData(righe, r);
    BolloESconto(righe, r);
    DichiarazioneIntento(righe, r);
    Pagamento(righe, r);

    // The pension funds' amounts are the invoice's, read with it.
    tg::Recordset &emessa = righe.emessa();
    ctx.Casse = ContestoRaccolta::ImportiCasse{
        emessa[QStringLiteral("Cassa1")].Importo(), emessa[QStringLiteral("Cassa2")].Importo(),
        emessa[QStringLiteral("ImponibileCassa1")].Importo(), emessa[QStringLiteral("ImponibileCassa2")].Importo()};
    // Every snapshot is released before the writes.
    righe = RigheFattura();

    ScrittureGenerazione(ctx, r);
    if (lConferma)
        t.commit();
    else
        t.rollback();
    return r;
}

} // namespace mFatturaElettronica
