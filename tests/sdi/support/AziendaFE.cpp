/*
 * Builds a company with electronic invoicing data for the tests, in real database tables and
 * folders. The constructor prepares the folders and opens a private copy of the code tables; after
 * that most methods turn one struct into a set of columns, merge the caller's extra columns and
 * insert one row. The IDs of the last contact, invoice and register entry are kept in members, and
 * registro, allegato and notifica fall back on them when the struct gives none, so the parent row
 * has to be inserted first. completa runs the whole chain with default values.
 */
#include "AziendaFE.h"

#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"

#include <QtTest>

namespace tg = tqGestioneTabelle;

namespace {

// An invalid date becomes an empty QVariant, so the column gets no value instead of a date that
// cannot be read.
QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Keeps "not given" apart from zero: an unset amount gives an empty QVariant, while a Currency of
// 0 is passed on as 0.
QVariant importo(const std::optional<Currency> &c)
{
    return c ? c->comeVariant() : QVariant();
}

// An unset text gives an empty QVariant; a text that is set is passed on even when it has no
// characters.
QVariant testo(const std::optional<QString> &t)
{
    return t ? QVariant(*t) : QVariant();
}

// Inserting a key that exists replaces its value, so the extra columns win over the standard ones.
// With FlagNoFE set to true in the altri of DatiFE, for instance, the fixed false is overridden.
// For this reason the methods below call it after filling their own columns and just before the
// insert.
void unisci(AziendaFE::Colonne &colonne, const AziendaFE::Colonne &altri)
{
    for (auto it = altri.cbegin(); it != altri.cend(); ++it)
        colonne.insert(it.key(), it.value());
}

} // namespace

// Failing to provide the code tables ends the whole run through qFatal, since a constructor has no
// QVERIFY result to hand back and later tests would fail for misleading reasons.
AziendaFE::AziendaFE()
{
    // The path slots as the company's opening sets them.
    tg::Percorso(tg::PercorsoFatturePA, cartellaFE());
    tg::Percorso(tg::PercorsoAllegati, cartellaAllegati());
    // The folders are made here because notifica writes into cartellaFE without creating it.
    // mkpath also succeeds when the folder already exists.
    QDir().mkpath(cartellaFE());
    QDir().mkpath(cartellaAllegati());
    // The code tables the program ships.
    const QString file = cartelle.programma() + QStringLiteral("Tabelle.db");
    // QFile::copy refuses to overwrite, so a file left in place would make the next step fail.
    QFile::remove(file);
    // The tests work on a copy, so rows added through inserisciTabelle do not reach the file in
    // the build folder, which other tests start from.
    if (!QFile::copy(QStringLiteral(VELMORASTI_BINARY_DIR "/bin/Tabelle.db"), file))
        qFatal("Tabelle.db non generato (velmorasti_tabelle)");
    // The name dbTabelle given here is the one tabelle() asks for later, so the two must stay
    // equal.
    if (!tg::ApriDatabase(tg::PercorsoProgramma, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"),
                          cartelle.programma()))
        qFatal("Tabelle.db non aperto");
}

AziendaFE::~AziendaFE() = default;

// The code is padded with zeros to five digits, so 345 gives a folder ending in "00345/". A longer
// code is not cut. The closing slash lets allegato append the file name directly.
QString AziendaFE::cartellaAllegati(qint64 codRubrica) const
{
    return cartellaAllegati() + QString::number(codRubrica).rightJustified(5, QLatin1Char('0')) + QLatin1Char('/');
}

std::shared_ptr<tg::Connessione> AziendaFE::tabelle() const
{
    return tg::ConnessioneCondivisa(QStringLiteral("dbTabelle"));
}

// Works on a copy, leaving the caller's text as it is. The VAT codes of sigla, riga, rigaIva and
// the two funds in datiStudio all pass through here; a code stored in one table without it might
// not match the same code in another.
QString AziendaFE::codiceIva(const QString &codice)
{
    QString c = codice;
    return tqGestioneStringhe::AllineaCodice(c, 5);
}

namespace {

// Shared by both databases; the connection passed in decides which one is written. Names,
// placeholders and values are collected in the same pass, so the n-th question mark belongs to the
// n-th column: Codice and Nome give "INSERT INTO T (Codice,Nome) VALUES (?,?)". Table and column
// names go into the SQL text as they are, because only values can be bound.
qint32 inserisciIn(tg::Connessione &c, const QString &tabella, const AziendaFE::Colonne &colonne)
{
    QStringList campi;
    QStringList segnaposti;
    QVariantList valori;
    for (auto it = colonne.cbegin(); it != colonne.cend(); ++it) {
        campi << it.key();
        segnaposti << QStringLiteral("?");
        valori << it.value();
    }
    c.Esegui(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(tabella, campi.join(QLatin1Char(',')), segnaposti.join(QLatin1Char(','))),
             valori);
    // SQLite keeps the last row ID per connection, so it has to be asked on the same connection
    // and before another insert.
    return c.Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

} // namespace

// Writes to the company's own database. Other code of the class and the tests can use it for
// tables that have no struct here.
qint32 AziendaFE::inserisci(const QString &tabella, const Colonne &colonne)
{
    return inserisciIn(*db(), tabella, colonne);
}

// Writes to the copy of the code tables opened by the constructor, not to the company's database.
qint32 AziendaFE::inserisciTabelle(const QString &tabella, const Colonne &colonne)
{
    return inserisciIn(*tabelle(), tabella, colonne);
}

// The table is emptied first, so it holds a single row and a second call replaces the first one's
// data instead of adding to it.
void AziendaFE::datiFE(const DatiFE &d)
{
    db()->Esegui(QStringLiteral("DELETE FROM DatiFatturaElettronica"));
    Colonne c{{QStringLiteral("IdPaese"), d.IdPaese},
              {QStringLiteral("IdCodice"), d.IdCodice},
              {QStringLiteral("CodiceFiscale"), d.CodiceFiscale},
              {QStringLiteral("Nome"), d.Nome},
              {QStringLiteral("Cognome"), d.Cognome},
              {QStringLiteral("Titolo"), d.Titolo},
              {QStringLiteral("CodEORI"), d.CodEORI},
              {QStringLiteral("AlboProfessionale"), d.AlboProfessionale},
              {QStringLiteral("AlboProvincia"), d.AlboProvincia},
              {QStringLiteral("AlboNumeroIscrizione"), d.AlboNumeroIscrizione},
              {QStringLiteral("AlboDataIscrizione"), data(d.AlboDataIscrizione)},
              {QStringLiteral("RegimeFiscale"), d.RegimeFiscale},
              {QStringLiteral("Indirizzo"), d.Indirizzo},
              {QStringLiteral("NumeroCivico"), d.NumeroCivico},
              {QStringLiteral("Cap"), d.Cap},
              {QStringLiteral("Comune"), d.Comune},
              {QStringLiteral("Provincia"), d.Provincia},
              {QStringLiteral("Nazione"), d.Nazione},
              {QStringLiteral("REAUfficio"), d.REAUfficio},
              {QStringLiteral("REANumero"), d.REANumero},
              {QStringLiteral("REACapitaleSociale"), importo(d.REACapitaleSociale)},
              {QStringLiteral("REASocioUnico"), d.REASocioUnico},
              {QStringLiteral("REAStatoLiquidazione"), d.REAStatoLiquidazione},
              {QStringLiteral("Telefono"), d.Telefono},
              {QStringLiteral("Fax"), d.Fax},
              {QStringLiteral("Email"), d.Email},
              {QStringLiteral("TXIdPaese"), d.TXIdPaese},
              {QStringLiteral("TXIdCodice"), d.TXIdCodice},
              {QStringLiteral("TXTelefono"), d.TXTelefono},
              {QStringLiteral("TXEmail"), d.TXEmail},
              {QStringLiteral("FlagSezionale"), 0},
              {QStringLiteral("FlagIntegrazione"), false},
              {QStringLiteral("FlagNoFE"), false}};
    // Merged last, so that a test can also change the three fixed flags at the end of the list.
    unisci(c, d.altri);
    inserisci(QStringLiteral("DatiFatturaElettronica"), c);
}

// Stores the company's settings twice: as the only row of DatiStudio and in the company data held
// in memory. Code under test may read either, so a setting changed in one place has to be changed
// in the other. The columns in altri reach only the table.
void AziendaFE::datiStudio(const Studio &s)
{
    db()->Esegui(QStringLiteral("DELETE FROM DatiStudio"));
    Colonne c{{QStringLiteral("Denominazione"), s.Denominazione},
              {QStringLiteral("AlqRA"), importo(s.AlqRA)},
              {QStringLiteral("TipoRA"), testo(s.TipoRA)},
              {QStringLiteral("TipoAR"), s.TipoAR},
              {QStringLiteral("AlqAR"), importo(s.AlqAR)},
              {QStringLiteral("CausalePagamentoAR"), s.CausalePagamentoAR},
              {QStringLiteral("TipoCassa1"), s.TipoCassa1},
              {QStringLiteral("AlqCassa1"), importo(s.AlqCassa1)},
              {QStringLiteral("TipoCassa2"), s.TipoCassa2},
              {QStringLiteral("AlqCassa2"), importo(s.AlqCassa2)},
              {QStringLiteral("CodSiglaIvaCassa1"),
               s.CodSiglaIvaCassa1.isEmpty() ? QString() : codiceIva(s.CodSiglaIvaCassa1)},
              {QStringLiteral("CodSiglaIvaCassa2"),
               s.CodSiglaIvaCassa2.isEmpty() ? QString() : codiceIva(s.CodSiglaIvaCassa2)},
              {QStringLiteral("DescrizioneDocumento"), QStringLiteral("Fattura")},
              {QStringLiteral("DescrizioneDocumentoNC"), QStringLiteral("Nota di credito")},
              {QStringLiteral("DescrizioneDocumentoPF"), QStringLiteral("Fattura pro-forma")},
              {QStringLiteral("Coda"), s.Coda},
              {QStringLiteral("Coda2"), s.Coda2},
              {QStringLiteral("Coda3"), s.Coda3}};
    unisci(c, s.altri);
    inserisci(QStringLiteral("DatiStudio"), c);

    // The company in line as its opening leaves it.
    mDittaInLinea::DatiAziendaInLinea dati = mDittaInLinea::DatiAzienda();
    // An unset rate is left without a value in the table but becomes a default Currency here,
    // because the fields in memory take a plain amount.
    dati.AliquotaRitenuta = s.AlqRA.value_or(Currency());
    dati.TipoAltraRitenuta = s.TipoAR;
    dati.AliquotaAltraRitenuta = s.AlqAR.value_or(Currency());
    dati.AliquotaCassa1 = s.AlqCassa1.value_or(Currency());
    dati.AliquotaCassa2 = s.AlqCassa2.value_or(Currency());
    dati.TipoCassaAzienda1 = s.TipoCassa1;
    dati.TipoCassaAzienda2 = s.TipoCassa2;
    // An empty code is not aligned, so that "no code" remains an empty text, the same as in the
    // row written above.
    dati.SiglaIvaCassa1 = s.CodSiglaIvaCassa1.isEmpty() ? QString() : codiceIva(s.CodSiglaIvaCassa1);
    dati.SiglaIvaCassa2 = s.CodSiglaIvaCassa2.isEmpty() ? QString() : codiceIva(s.CodSiglaIvaCassa2);
    // Until this call the changes exist only in the local copy. That copy started from the current
    // data, so the fields not touched here keep their values.
    mDittaInLinea::AggiornaDatiAzienda(dati, s.Denominazione);
}

// Without a description one is made from the code as the caller wrote it, before alignment: code
// 22 gives "Iva al 22". The rate is not derived from the code and has to be given to match it.
qint32 AziendaFE::sigla(const Sigla &s)
{
    Colonne c{
        {QStringLiteral("Codice"), codiceIva(s.Codice)},
        {QStringLiteral("Descrizione"), s.Descrizione.isEmpty() ? QStringLiteral("Iva al ") + s.Codice : s.Descrizione},
        {QStringLiteral("Aliquota"), s.Aliquota.comeVariant()},
        {QStringLiteral("NuovaNatura"), s.NuovaNatura},
        {QStringLiteral("AswTipoEsenzione"), s.AswTipoEsenzione},
        {QStringLiteral("EsenzioneBollo"), s.EsenzioneBollo}};
    unisci(c, s.altri);
    return inserisci(QStringLiteral("SigleIva"), c);
}

// Inserts the contact and then its addresses and persons, which need the new ID. Two keys are in
// play: those child rows use the ID, while invoices, lines and attachments carry the contact's
// Codice in codRubrica. CodSiglaIvaEsenzione is stored as passed, without codiceIva, so a caller
// who wants it aligned does that first.
qint32 AziendaFE::controparte(const Controparte &k)
{
    Colonne c{{QStringLiteral("Codice"), k.Codice},
              {QStringLiteral("RagioneSociale"), k.RagioneSociale},
              {QStringLiteral("ChiaveRicerca"), tqGestioneStringhe::NormalizzaTesto(k.RagioneSociale, true).left(40)},
              {QStringLiteral("PartitaIva"), k.PartitaIva},
              {QStringLiteral("CodiceFiscale"), k.CodiceFiscale},
              {QStringLiteral("TitoloCortesia"), k.TitoloCortesia},
              {QStringLiteral("FEModalita"), k.FEModalita ? QVariant(*k.FEModalita) : QVariant()},
              {QStringLiteral("IPA"), k.IPA},
              {QStringLiteral("FEDestinatario"), k.FEDestinatario},
              {QStringLiteral("FEPec"), k.FEPec},
              {QStringLiteral("StatoEstero"), k.StatoEstero},
              {QStringLiteral("AlqRitAcconto"), importo(k.AlqRitAcconto)},
              {QStringLiteral("TipoRitAcconto"), k.TipoRitAcconto},
              {QStringLiteral("CodSiglaIvaEsenzione"), k.CodSiglaIvaEsenzione},
              {QStringLiteral("ProtocolloEsenzione"), k.ProtocolloEsenzione},
              {QStringLiteral("ProgressivoEsenzione"), k.ProgressivoEsenzione},
              {QStringLiteral("DataEsenzione"), data(k.DataEsenzione)}};
    unisci(c, k.altri);
    // The member keeps the ID of the latest contact only; a second call replaces it, so a test
    // with several contacts should hold on to the returned values.
    idControparte = inserisci(QStringLiteral("Rubrica"), c);
    for (const Sede &s : k.sedi)
        sede(idControparte, s);
    for (const Persona &p : k.persone)
        persona(idControparte, p);
    return idControparte;
}

// Takes the contact's ID, not its code. It can also be called after controparte to add another
// address.
void AziendaFE::sede(qint32 idRubrica, const Sede &s)
{
    Colonne c{{QStringLiteral("IDRubrica"), idRubrica},   {QStringLiteral("TipoSede"), s.TipoSede},
              {QStringLiteral("Indirizzo"), s.Indirizzo}, {QStringLiteral("CAP"), s.CAP},
              {QStringLiteral("Comune"), s.Comune},       {QStringLiteral("Provincia"), s.Provincia},
              {QStringLiteral("Nazione"), s.Nazione}};
    unisci(c, s.altri);
    inserisci(QStringLiteral("RubricaSedi"), c);
}

// Like sede it refers to the contact by ID, but it returns the ID of the new row.
qint32 AziendaFE::persona(qint32 idRubrica, const Persona &p)
{
    Colonne c{{QStringLiteral("IDRubrica"), idRubrica},
              {QStringLiteral("Tipo"), p.Tipo},
              {QStringLiteral("CodiceFiscale"), p.CodiceFiscale},
              {QStringLiteral("Cognome"), p.Cognome},
              {QStringLiteral("Nome"), p.Nome}};
    unisci(c, p.altri);
    return inserisci(QStringLiteral("RubricaPersone"), c);
}

// The amounts are written as given and nothing is added up, so taxable amount, VAT and total agree
// only if the caller makes them agree. Withholdings and cash discount may be left without a value,
// whereas the two funds are stored as an amount in each case.
qint32 AziendaFE::documento(const Documento &d)
{
    Colonne c{{QStringLiteral("codRubrica"), d.codRubrica},
              {QStringLiteral("NumeroDocumento"), d.NumeroDocumento},
              {QStringLiteral("DataDocumento"), data(d.DataDocumento)},
              {QStringLiteral("SegnoMovimento"), d.SegnoMovimento},
              {QStringLiteral("Sezionale"), d.Sezionale},
              {QStringLiteral("Imponibile"), d.Imponibile.comeVariant()},
              {QStringLiteral("Iva"), d.Iva.comeVariant()},
              {QStringLiteral("Importo"), d.Importo.comeVariant()},
              {QStringLiteral("TotaleAltriAddebiti"), d.TotaleAltriAddebiti.comeVariant()},
              {QStringLiteral("Cassa1"), d.Cassa1.comeVariant()},
              {QStringLiteral("Cassa2"), d.Cassa2.comeVariant()},
              {QStringLiteral("ImponibileCassa1"), d.ImponibileCassa1.comeVariant()},
              {QStringLiteral("ImponibileCassa2"), d.ImponibileCassa2.comeVariant()},
              {QStringLiteral("RitenutaAcconto"), importo(d.RitenutaAcconto)},
              {QStringLiteral("AltraRitenuta"), importo(d.AltraRitenuta)},
              {QStringLiteral("ImportoScontoCassa"), importo(d.ImportoScontoCassa)},
              {QStringLiteral("PartitaChiusa"), false}};
    unisci(c, d.altri);
    // From here on this is the current invoice, which registro uses when its struct names none.
    idFattura = inserisci(QStringLiteral("FattureEmesse"), c);
    return idFattura;
}

// A line without a unit price takes its total as the price: the line of 50 in completa is stored
// with a unit price of 50. The total is not worked out from quantity and price, so a test with a
// quantity other than one should set both. The system date is fixed, which keeps the stored row
// the same on each run.
qint32 AziendaFE::riga(qint32 idFatturaEmessa, const Riga &r)
{
    Colonne c{{QStringLiteral("IDFatturaEmessa"), idFatturaEmessa},
              {QStringLiteral("codRubrica"), r.codRubrica},
              {QStringLiteral("codSiglaPrestazione"), QStringLiteral("CONS")},
              {QStringLiteral("CodSiglaIva"), codiceIva(r.CodSiglaIva)},
              {QStringLiteral("CodPianoDeiConti"), QStringLiteral("R01")},
              {QStringLiteral("RigaInFattura"), r.RigaInFattura},
              {QStringLiteral("Importo"), r.Importo.comeVariant()},
              {QStringLiteral("Quantita"), r.Quantita.comeVariant()},
              {QStringLiteral("ImportoUnitario"), r.ImportoUnitario.value_or(r.Importo).comeVariant()},
              {QStringLiteral("AliquotaIva"), r.AliquotaIva.comeVariant()},
              {QStringLiteral("OrdineRighe"), r.OrdineRighe},
              {QStringLiteral("TipoAddebito"), r.TipoAddebito},
              {QStringLiteral("RichiestaQuantita"), r.RichiestaQuantita},
              {QStringLiteral("FlagElimina"), false},
              {QStringLiteral("DataSistema"), QDate(2024, 3, 15)}};
    unisci(c, r.altri);
    return inserisci(QStringLiteral("ImportiDaFatturare"), c);
}

// Links the entry both to the line and to its invoice, so the two IDs must belong together. Inside
// this method the parameter testo hides the helper of the same name. A missing date is stored
// without a value, but the number is written even when it is zero.
qint32 AziendaFE::altroDato(qint32 idRiga, qint32 idFatturaEmessa, const QString &tipo, const QString &testo,
                            Currency numero, const QDate &dataRiferimento)
{
    return inserisci(QStringLiteral("AltriDatiGestionali"),
                     {{QStringLiteral("IDImportoDaFatturare"), idRiga},
                      {QStringLiteral("IDFatturaEmessa"), idFatturaEmessa},
                      {QStringLiteral("TipoDato"), tipo},
                      {QStringLiteral("RiferimentoTesto"), testo},
                      {QStringLiteral("RiferimentoNumero"), numero.comeVariant()},
                      {QStringLiteral("RiferimentoData"), data(dataRiferimento)},
                      {QStringLiteral("FlagElimina"), false}});
}

// The VAT summary is not computed from the lines. A test that adds or changes lines has to give
// matching totals here, unless a mismatch is what it wants. Rate and electronic taxable amount can
// be left without a value.
qint32 AziendaFE::rigaIva(qint32 idFatturaEmessa, const RigaIva &r)
{
    Colonne c{{QStringLiteral("IDFatturaEmessa"), idFatturaEmessa},
              {QStringLiteral("CodSiglaIva"), codiceIva(r.CodSiglaIva)},
              {QStringLiteral("CodPianoDeiConti"), r.CodPianoDeiConti},
              {QStringLiteral("Assoggettamento"), r.Assoggettamento},
              {QStringLiteral("Imponibile"), r.Imponibile.comeVariant()},
              {QStringLiteral("AliquotaIva"), importo(r.AliquotaIva)},
              {QStringLiteral("Iva"), r.Iva.comeVariant()},
              {QStringLiteral("ImponibileElettronica"), importo(r.ImponibileElettronica)}};
    unisci(c, r.altri);
    return inserisci(QStringLiteral("FattureEmesseDettaglioIva"), c);
}

// RiferimentoNumeroLinea is stored as given and not checked against the lines inserted so far.
qint32 AziendaFE::supplementare(qint32 idFatturaEmessa, const Supplementare &s)
{
    Colonne c{{QStringLiteral("IDFatturaEmessa"), idFatturaEmessa},
              {QStringLiteral("Tipo"), s.Tipo},
              {QStringLiteral("RiferimentoNumeroLinea"), s.RiferimentoNumeroLinea},
              {QStringLiteral("NumeroDocumento"), s.NumeroDocumento},
              {QStringLiteral("Data"), data(s.Data)},
              {QStringLiteral("NumItem"), s.NumItem},
              {QStringLiteral("CodiceCommessaConvenzione"), s.CodiceCommessaConvenzione},
              {QStringLiteral("CodiceCUP"), s.CodiceCUP},
              {QStringLiteral("CodiceCIG"), s.CodiceCIG}};
    unisci(c, s.altri);
    return inserisci(QStringLiteral("DatiSupplementari"), c);
}

// An IDFatturaEmessa of 0 means the latest invoice, so documento has to run first. Contact, number
// and date are held a second time in this row and are not copied from the invoice: a test that
// changes them in Documento must change them here too.
qint32 AziendaFE::registro(const Registro &r)
{
    Colonne c{{QStringLiteral("IDFatturaEmessa"), r.IDFatturaEmessa ? r.IDFatturaEmessa : idFattura},
              {QStringLiteral("NomeFile"), r.NomeFile},
              {QStringLiteral("TipoDocumento"), r.TipoDocumento},
              {QStringLiteral("ProgressivoInvio"), r.ProgressivoInvio},
              {QStringLiteral("CodaDocumento"), testo(r.CodaDocumento)},
              {QStringLiteral("CausaleDocumento"), r.CausaleDocumento},
              {QStringLiteral("BolloAssolto"), r.BolloAssolto},
              {QStringLiteral("BolloImporto"), r.BolloImporto.comeVariant()},
              {QStringLiteral("SAL"), r.SAL},
              {QStringLiteral("EsigibilitaIva"), r.EsigibilitaIva},
              {QStringLiteral("Importo"), r.Importo.comeVariant()},
              {QStringLiteral("RiferimentoAmministrazione"), r.RiferimentoAmministrazione},
              {QStringLiteral("PagamentoCondizioni"), r.PagamentoCondizioni},
              {QStringLiteral("PagamentoModalita"), r.PagamentoModalita},
              {QStringLiteral("PagamentoDataScadenza"), data(r.PagamentoDataScadenza)},
              {QStringLiteral("PagamentoUfficioPostale"), r.PagamentoUfficioPostale},
              {QStringLiteral("PagamentoIstituto"), r.PagamentoIstituto},
              {QStringLiteral("PagamentoIBAN"), r.PagamentoIBAN},
              {QStringLiteral("PagamentoBIC"), r.PagamentoBIC},
              {QStringLiteral("CodRubrica"), r.CodRubrica},
              {QStringLiteral("NumeroDocumento"), r.NumeroDocumento},
              {QStringLiteral("DataDocumento"), data(r.DataDocumento)},
              {QStringLiteral("IpaDestinatario"), r.IpaDestinatario},
              {QStringLiteral("Pec"), r.Pec},
              {QStringLiteral("TxIdPaese"), r.TxIdPaese},
              {QStringLiteral("TxCodice"), r.TxCodice},
              {QStringLiteral("DataCreazione"), QDate(2024, 3, 15)},
              {QStringLiteral("DaInviare"), true},
              {QStringLiteral("Zippato"), false},
              {QStringLiteral("NuovaPA"), false}};
    unisci(c, r.altri);
    // Becomes the default parent for the attachments and notifications inserted afterwards.
    idRegistro = inserisci(QStringLiteral("FattureElettroniche"), c);
    return idRegistro;
}

// With an IDFatturaElettronica of 0 the attachment goes to the latest register entry. The
// catalogue row is written in any case, the file only when contenuto is set, so a test can have a
// catalogued attachment with no file on disk.
qint32 AziendaFE::allegato(const Allegato &a)
{
    Colonne c{{QStringLiteral("codRubrica"), a.codRubrica},
              {QStringLiteral("IDFatturaElettronica"), a.IDFatturaElettronica ? a.IDFatturaElettronica : idRegistro},
              {QStringLiteral("NomeFile"), a.NomeFile},
              {QStringLiteral("EstensioneFile"), a.EstensioneFile},
              {QStringLiteral("Descrizione"), a.Descrizione},
              {QStringLiteral("Compressione"), a.Compressione},
              {QStringLiteral("Formato"), a.Formato},
              {QStringLiteral("IDPratica"), 0},
              {QStringLiteral("DataSistema"), QDate(2024, 3, 15)}};
    unisci(c, a.altri);
    const qint32 id = inserisci(QStringLiteral("CatalogoAllegati"), c);
    if (a.contenuto) {
        const QString cartella = cartellaAllegati(a.codRubrica);
        // The constructor makes only the common folder; the one for this contact is created on
        // first use.
        QDir().mkpath(cartella);
        // Name and extension are joined as they are, so the extension must bring its own dot: "a"
        // and ".pdf" give "a.pdf".
        QFile f(cartella + a.NomeFile + a.EstensioneFile);
        // write returns the bytes taken, or -1 on an error, so comparing with the size also
        // catches a short write. Empty content passes, 0 against 0, and leaves an empty file.
        if (!f.open(QIODevice::WriteOnly) || f.write(*a.contenuto) != a.contenuto->size())
            qFatal("allegato non scritto");
    }
    return id;
}

// Follows the pattern of allegato, with two differences: the file goes straight into cartellaFE,
// and NomeFile already includes the extension. There are no extra columns to merge.
qint32 AziendaFE::notifica(const Notifica &n)
{
    const qint32 id = inserisci(
        QStringLiteral("Notifiche"),
        {{QStringLiteral("IDFatturaElettronica"), n.IDFatturaElettronica ? n.IDFatturaElettronica : idRegistro},
         {QStringLiteral("NomeFile"), n.NomeFile},
         {QStringLiteral("Tipo"), n.Tipo},
         {QStringLiteral("Progressivo"), n.Progressivo}});
    if (n.contenuto) {
        QFile f(cartellaFE() + n.NomeFile);
        if (!f.open(QIODevice::WriteOnly) || f.write(*n.contenuto) != n.contenuto->size())
            qFatal("notifica non scritta");
    }
    return id;
}

// The order follows the links between the rows: documento sets idFattura, which the lines, the VAT
// row and registro then use. A test can call this and alter single fields with aggiorna. The
// result is the ID of the register entry.
qint32 AziendaFE::completa()
{
    datiFE(DatiFE{});
    datiStudio(Studio{});
    sigla(Sigla{});
    controparte(Controparte{});
    documento(Documento{});
    // The elements of a braced list are evaluated from left to right, so the line with OrdineRighe
    // 1 is also inserted first and idRighe keeps that order. Fields not named keep the defaults of
    // Riga.
    idRighe = {riga(idFattura, Riga{.RigaInFattura = QStringLiteral("Consulenza fiscale"), .OrdineRighe = 1}),
               riga(idFattura, Riga{.RigaInFattura = QStringLiteral("Tenuta contabilita'"),
                                    .Importo = Currency::daUnita(50),
                                    .OrdineRighe = 2})};
    idRigaIva = rigaIva(idFattura, RigaIva{});
    return registro(Registro{});
}

// Changes every row that meets the condition, which may not be empty because WHERE is always
// written. Table, field and condition go into the SQL text; values for the condition go through
// its question marks.
void AziendaFE::aggiorna(const QString &tabella, const QString &campo, const QVariant &valore,
                         const QString &condizione, const QVariantList &valori)
{
    // The new value must be bound first, as its question mark comes before those of the condition.
    // "SET Cassa1 = ? WHERE ID = ?" needs the amount and then the ID.
    QVariantList v{valore};
    v << valori;
    db()->Esegui(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(tabella, campo, condizione), v);
}

// Returns the first matching row with the column names as keys. Without an ORDER BY that row is
// not determined when several match, so the condition should single one out.
QHash<QString, QVariant> AziendaFE::leggiRiga(const QString &tabella, const QString &condizione,
                                              const QVariantList &valori) const
{
    tg::Recordset rs(db(), QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabella, condizione), valori);
    QHash<QString, QVariant> r;
    // No match gives an empty hash. Looking up a name that is not there yields an invalid QVariant
    // without any error, so a test should check isEmpty before relying on a missing value.
    if (rs.Eof())
        return r;
    for (int i = 0; i < rs.FieldCount(); ++i)
        r.insert(rs.Colonna(i).nome, rs[i].Value());
    return r;
}
