// The table definitions of the company database, each built alone through the
// schema engine in a new database and read back from SQLite: columns in order
// with their declared types and sizes, required flags, defaults, former names
// and indexes, and the rules on rows that the database itself enforces.
#include "common/Percorsi.h"
#include "common/TipiCampo.h"
#include "database/StruttureTabelleAzienda.h"
#include "database/mStruttureMDB.h"

#include "support/MessaggiScriptati.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

#include <map>

namespace tst_tabelle_definizioni {

namespace {

using Procedura = void (*)();

// A table as its definition must create it. Fields, in order, as
// "Name:Type" with Type A (counter), B (Boolean), Y (Byte), I (Integer),
// L (Long), C (Currency), D (Date), M (Memo) or T followed by the Text size.
// Indexes as "Field" (unique), "Field*" (primary and unique) or "~Field+Field"
// (not unique, on those fields in that order).
struct TabellaAttesa
{
    // Used as the name of the test row, as the table name bound in the schema queries, and as the
    // part before the dot in keys such as "Programmi.Descrizione".
    const char *nome;
    // Takes no arguments: it works on the structure that ApriStruttura has opened, so it may be
    // called only between ApriStruttura and ChiudiStruttura, as Costruisci does.
    Procedura procedura;
    // Entries are separated by blanks and their order is checked. "CodSiglaIva:T5" stands for a
    // Text field of size 5, "Importo:C" for a Currency field without a size.
    const char *campi;
    // Entries are separated by blanks, in any order, since they are compared after sorting by
    // index name. An empty string means that the table must have no index made by the engine.
    const char *indici;
};

// Each group of tables feeds one data-driven test through righe() and is also listed in
// tutteLeTabelle. A table added to a group changes the total of 33 checked in CostruisciTutte, and
// its fields change the total of 435 checked in documentazione().
const TabellaAttesa atteseServizi[] = {
    {"Programmi", mStruttureMDB::StrutturaTabellaProgrammi,
     "ID:A SiglaProgramma:T12 CodRaggruppamento:T6 Descrizione:T50 RigaInFattura:M ContrattoAgente:B "
     "Importo00:C ImportoAvviamento:C TipoAddebito:Y RichiestaQuantita:B CodiceProgramma:T30 "
     "CodSiglaIva:T5 CodPianoDeiConti:T8",
     "SiglaProgramma*"},
    {"Abbonamenti", mStruttureMDB::StrutturaTabellaAbbonamenti,
     "ID:A codSiglaProgramma:T12 codRubrica:L DataAvviamento:D DataInizioAssistenza:D "
     "DataFineAssistenza:D Importo01:C Importo02:C Importo03:C Importo04:C Importo05:C Importo06:C "
     "Importo07:C Importo08:C Importo09:C Importo10:C Importo11:C Importo12:C ImportiManuali:B "
     "ModalitaFatturazione:Y Note:M",
     "~codRubrica"},
    {"ImportiDaFatturare", mStruttureMDB::StrutturaTabellaImportiDaFatturare,
     "ID:A IDAbbonamento:L IDFatturaEmessa:L IDFatturaProForma:L codRubrica:L "
     "codSiglaPrestazione:T12 CodSiglaIva:T5 CodPianoDeiConti:T8 TipoServizio:Y RigaInFattura:M "
     "InizioPeriodo:D FinePeriodo:D Importo:C DataSistema:D TipoAddebito:Y RichiestaQuantita:B "
     "Quantita:C ImportoUnitario:C AliquotaIva:C OrdineRighe:I FlagElimina:B",
     "ID* ~codRubrica+IDFatturaEmessa+IDFatturaProForma ~IDFatturaEmessa+OrdineRighe ~IDFatturaProForma "
     "~IDAbbonamento"},
    {"AltriDatiGestionali", mStruttureMDB::StrutturaTabellaAltriDatiGestionali,
     "ID:A IDFatturaEmessa:L IDImportoDaFatturare:L TipoDato:T20 RiferimentoTesto:T100 "
     "RiferimentoNumero:C RiferimentoData:D FlagElimina:B",
     "~IDFatturaEmessa+TipoDato ~IDImportoDaFatturare"},
};

// The index of FattureEmesse on sign, sectional, date and number is deliberately expected as not
// unique: righeAmmesse inserts two documents that share number, sign, year and sectional and
// expects both to be stored.
const TabellaAttesa atteseDocumenti[] = {
    {"FattureEmesse", mStruttureMDB::StrutturaTabellaFattureEmesse,
     "ID:A codRubrica:L NumeroDocumento:L DataDocumento:D Importo:C CodiceIncasso:T18 "
     "PartitaChiusa:B Imponibile:C Iva:C TotaleAltriAddebiti:C Cassa1:C Cassa2:C ImponibileCassa1:C "
     "ImponibileCassa2:C RitenutaAcconto:C AltraRitenuta:C ImportoScontoCassa:C SegnoMovimento:I "
     "Sezionale:Y Esportato:B",
     "ID* ~codRubrica ~SegnoMovimento+Sezionale+DataDocumento+NumeroDocumento ~DataDocumento ~CodiceIncasso "
     "~NumeroDocumento+DataDocumento"},
    {"FattureEmesseDettaglioIva", mStruttureMDB::StrutturaTabellaFattureEmesseDettaglioIva,
     "ID:A IDFatturaEmessa:L CodSiglaIva:T5 CodPianoDeiConti:T8 Imponibile:C AliquotaIva:C Iva:C "
     "Assoggettamento:T30 ImponibileElettronica:C",
     "~IDFatturaEmessa"},
    {"FattureProForma", mStruttureMDB::StrutturaTabellaFattureProForma,
     "ID:A codRubrica:L NumeroDocumento:L DataDocumento:D Importo:C CodiceIncasso:T18 "
     "PartitaChiusa:B Imponibile:C Iva:C TotaleAltriAddebiti:C Cassa1:C Cassa2:C RitenutaAcconto:C "
     "AltraRitenuta:C ImportoScontoCassa:C Sezionale:Y Esportato:B",
     "ID* ~codRubrica ~PartitaChiusa ~DataDocumento+NumeroDocumento"},
    {"FattureProFormaDettaglioIva", mStruttureMDB::StrutturaTabellaFattureProFormaDettaglioIva,
     "ID:A IDFatturaProForma:L CodSiglaIva:T5 CodPianoDeiConti:T8 Imponibile:C AliquotaIva:C Iva:C "
     "Assoggettamento:T30",
     "~IDFatturaProForma"},
    {"DatiSupplementari", mStruttureMDB::StrutturaTabellaDatiSupplementari,
     "ID:A IDFatturaEmessa:L Tipo:Y RiferimentoNumeroLinea:I NumeroDocumento:T20 Data:D NumItem:T20 "
     "CodiceCommessaConvenzione:T100 CodiceCUP:T15 CodiceCIG:T15",
     "~IDFatturaEmessa"},
    {"Incassi", mStruttureMDB::StrutturaTabellaIncassi,
     "ID:A IDFatturaEmessa:L DataIncasso:D Importo:C ContoIncasso:T8 TipoIncasso:Y DataSistema:D "
     "Esportato:B Note:M",
     "ID* ~IDFatturaEmessa"},
};

// The index on FattureElettroniche.IDFatturaEmessa is not unique, and the field also takes
// negative values: righeAmmesse stores a row for 5 and one for -5 side by side.
const TabellaAttesa atteseFatturaElettronica[] = {
    {"FattureElettroniche", mStruttureMDB::StrutturaTabellaFattureElettroniche,
     "ID:A IDFatturaEmessa:L NomeFile:T40 TipoDocumento:Y ProgressivoInvio:T10 DataCreazione:D "
     "DataRicezione:D TxIdPaese:T2 TxCodice:T28 IpaDestinatario:T10 RiferimentoAmministrazione:T20 "
     "Pec:T255 CodRubrica:L NumeroDocumento:L CodaDocumento:T10 DataDocumento:D Importo:C "
     "BolloAssolto:B BolloImporto:C CollegataNumero:T20 CollegataData:D AcquistoNumero:T20 "
     "AcquistoData:D AcquistoCommessa:T100 AcquistoCUP:T15 AcquistoCIG:T15 ContrattoNumero:T20 "
     "ContrattoData:D ContrattoCommessa:T100 ContrattoCUP:T15 ContrattoCIG:T15 SAL:I "
     "PagamentoCondizioni:T4 PagamentoModalita:T4 PagamentoDataScadenza:D "
     "PagamentoUfficioPostale:T20 PagamentoIstituto:T80 PagamentoIBAN:T34 PagamentoBIC:T11 "
     "CausaleDocumento:T200 EsigibilitaIva:Y RiferimentoNormativo:T100 NomeFileZip:T40 DaInviare:B "
     "Zippato:B NuovaPA:B",
     "~IDFatturaEmessa ~NomeFile ~ProgressivoInvio"},
    {"Notifiche", mStruttureMDB::StrutturaTabellaNotifiche,
     "ID:A IDFatturaElettronica:L NomeFile:T50 Tipo:T2 Progressivo:T3", "~IDFatturaElettronica"},
    {"DiarioFlussiSDI", mStruttureMDB::StrutturaTabellaDiarioFlussiSDI,
     "ID:A NomeFileZip:T80 DataOra:D TipoFlusso:Y ZipDaInviare:B Inviato:B FlagTest:B Info:M", "ID*"},
    {"DiarioFlussiSDIDettagli", mStruttureMDB::StrutturaTabellaDiarioFlussiSDIDettagli,
     "ID:A IDDiarioFlussoSDI:L DataOraXml:D NomeFileXml:T40 XMLDataFattura:D XMLNumeroFattura:T20 "
     "XMLNominativo:T120 XMLPartitaIva:T28 XMLCodiceFiscale:T16 XMLTipoFE:Y XMLReverse:B Elaborato:B",
     "~IDDiarioFlussoSDI ~NomeFileXml"},
};

// Rubrica must stay the first entry, because tabellaEsistenteRiceveICampiMancantiInCoda takes its
// fields from element 0. RubricaNote and RubricaSedi have no counter, so none of their columns may
// be reported as a key.
const TabellaAttesa atteseRubrica[] = {
    {"Rubrica", mStruttureMDB::StrutturaTabellaRubrica,
     "ID:A Codice:L CodGruppo:T8 CodiceFiscale:T16 PartitaIva:T28 RagioneSociale:T60 "
     "TitoloCortesia:T10 Email:T100 Esportato:B ClientePrivato:B InserisciNote:B StatoEstero:T3 "
     "EscludiComunicazione:B IdPaese:T2 IPA:T10 ChiaveRicerca:T40 FEDestinatario:T10 FEPec:T255 "
     "FERiferimentoAmministrazione:T20 FEModalita:Y CodSiglaIvaEsenzione:T5 DescrizioneEsenzione:T60 "
     "ProtocolloEsenzione:T17 ProgressivoEsenzione:T6 AnnoEsenzione:T4 DataEsenzione:D "
     "TipoRitAcconto:T2 AlqRitAcconto:C",
     "ID* Codice"},
    {"RubricaNote", mStruttureMDB::StrutturaTabellaRubricaNote, "IDRubrica:L Note:M", "~IDRubrica"},
    {"RubricaSedi", mStruttureMDB::StrutturaTabellaRubricaSedi,
     "IDRubrica:L TipoSede:Y Indirizzo:T60 CAP:T5 Comune:T60 Provincia:T2 Telefono:T12 Fax:T12 "
     "RecapitoPostale:B Nazione:T2",
     "~IDRubrica"},
    {"RubricaPersone", mStruttureMDB::StrutturaTabellaRubricaPersone,
     "ID:A IDRubrica:L Tipo:Y CodiceFiscale:T16 Cognome:T60 Nome:T60 Sesso:T1 DataNascita:D "
     "ComuneNascita:T40 ProvinciaNascita:T2 Email:T100 Telefono:T40",
     "~IDRubrica"},
    {"RubricaVarie", mStruttureMDB::StrutturaTabellaRubricaVarie,
     "ID:A IDRubrica:L BloccaFatturazione:B DataBlocco:D Note:M", "~IDRubrica"},
    {"CatalogoAllegati", mStruttureMDB::StrutturaTabellaCatalogoAllegati,
     "ID:A codRubrica:L NomeFile:T255 EstensioneFile:T6 DataSistema:D Note:M IDPratica:L "
     "IDFatturaElettronica:L Compressione:T10 Formato:T10 Descrizione:T100",
     "~codRubrica+IDFatturaElettronica ~IDFatturaElettronica"},
    {"ClientiSelezionati", mStruttureMDB::StrutturaTabellaClientiSelezionati, "ID:A IDRubrica:L Flag:B Postazione:T100",
     "~Postazione+IDRubrica"},
    {"Gruppi", mStruttureMDB::StrutturaTabellaGruppi, "ID:A Sigla:T8 Descrizione:T60 Note:M", "Sigla"},
};

// Neither table has an index made by the engine, hence the empty strings. DatiStudio holds the two
// fields listed in campiRichiesti, so it is the one table here where a column must be declared NOT
// NULL.
const TabellaAttesa atteseDatiAzienda[] = {
    {"DatiStudio", mStruttureMDB::StrutturaTabellaDatiStudio,
     "ID:A Sigla:T10 Denominazione:T60 TipoRA:T2 AlqRA:C TipoAR:T4 AlqAR:C CausalePagamentoAR:T2 "
     "TipoCassa1:T4 AlqCassa1:C AssoggettamentoRA1:B CodSiglaIvaCassa1:T5 TipoCassa2:T4 AlqCassa2:C "
     "AssoggettamentoRA2:B CodSiglaIvaCassa2:T5 DescrizioneDocumento:T25 DescrizioneDocumentoNC:T25 "
     "DescrizioneDocumentoPF:T25 IntestazioneColonna1:T50 PrimaRigaInFattura:T60 Piede1:T120 "
     "Piede2:T120 Piede3:T120 Piede4:T120 StampaLogo:B EscludiStampaNumeroFattura:B FirmaEMail:M "
     "Coda:T10 Coda2:T10 Coda3:T10 Coda4:T10 TipoDocumento:T10 TipoDocumento2:T10 TipoDocumento3:T10 "
     "Caratteristica:T10 Caratteristica2:T10 Caratteristica3:T10 DelegaCatalogo:B "
     "AttivaFatturaPACatalogo:B",
     ""},
    {"DatiFatturaElettronica", mStruttureMDB::StrutturaTabellaDatiFatturaElettronica,
     "ID:A IdPaese:T2 IdCodice:T28 CodiceFiscale:T16 Nome:T60 Cognome:T60 Titolo:T10 Indirizzo:T60 "
     "NumeroCivico:T8 Cap:T8 Comune:T60 Provincia:T2 Nazione:T2 REAUfficio:T2 REANumero:T20 "
     "REACapitaleSociale:C REASocioUnico:B REAStatoLiquidazione:B AlboProfessionale:T60 "
     "AlboProvincia:T2 AlboNumeroIscrizione:T60 AlboDataIscrizione:D FlagSezionale:Y "
     "FlagIntegrazione:B RegimeFiscale:T4 Telefono:T12 Fax:T12 Email:T255 "
     "PagamentoUfficioPostale:T20 PagamentoIstituto:T80 PagamentoIBAN:T34 PagamentoBIC:T11 "
     "CodEORI:T20 TXIdPaese:T2 TXIdCodice:T28 TXTelefono:T12 TXEmail:T255 FlagNoFE:B",
     ""},
};

// Configurazione has neither a counter nor an index. Where a table has "ID*", the engine's index
// on ID is expected in addition to the key that SQLite itself keeps for the counter column.
const TabellaAttesa atteseAltre[] = {
    {"Pratiche", mStruttureMDB::StrutturaTabellaPratiche,
     "ID:A codRubrica:L DataApertura:D Oggetto:M DataChiusura:D Priorita:Y Note:M", "ID*"},
    {"Interventi", mStruttureMDB::StrutturaTabellaInterventi,
     "ID:A IDPratica:L IDImportoDaFatturare:L DataIntervento:D InizioOre:D FineOre:D Descrizione:M "
     "Tecnico:T10 ImportoAddebito:C SiglaIva:T5 FlagAddebito:B FlagElimina:B",
     ""},
    {"Configurazione", mStruttureMDB::StrutturaTabellaConfigurazione,
     "NumeroAttivita:Y CodiceAzienda:T10 CausaleFatture:T3 CausaleNoteCredito:T3 CausaleIncassi:T3 "
     "ContoFatture:T6 ContoNoteCredito:T6 ContoIncassi:T6 PathEsportazione:T100",
     ""},
    {"PacchettiArchiviazione", mStruttureMDB::StrutturaTabellaPacchettiArchiviazione,
     "ID:A Descrizione:T100 PeriodoDal:D PeriodoAl:D Tempo:Y", "ID*"},
    {"PacchettiResponsabili", mStruttureMDB::StrutturaTabellaPacchettiResponsabili,
     "ID:A IDPacchetto:L Cognome:T60 Nome:T40 CNS:T30 CodiceFiscale:T16 PartitaIva:T14 Ruolo:Y "
     "AltroRuolo:T50 FlagElimina:B",
     ""},
    {"Postel", mStruttureMDB::StrutturaTabellaPostel,
     "ID:A PrimoNumeroLotto:L UltimoNumeroLotto:L Anno:T4 Responsabile:T50 Telefono:T12 Fax:T12 "
     "ContoCorrente:T12 CodicePostel:T6 ProgressivoLotto:Y NoteBollettino:M PathIncasso:M TracciatoZOV:B",
     ""},
    {"Raggruppamenti", mStruttureMDB::StrutturaTabellaRaggruppamenti, "ID:A Codice:T6 Descrizione:T60 Note:M",
     "Codice"},
    {"SigleIva", mStruttureMDB::StrutturaTabellaSigleIva,
     "ID:A Codice:T5 Descrizione:T50 Aliquota:C Natura:Y SiglaContabilita:T5 AswTipoEsenzione:T10 "
     "EsenzioneBollo:B NuovaNatura:T10 Nuovo:B",
     "Codice"},
    {"PianoDeiConti", mStruttureMDB::StrutturaTabellaPianoDeiConti, "ID:A Sigla:T8 Descrizione:T50 ContoContabilita:T8",
     "Sigla"},
};

// The fields that carry the name they had in the earlier program's files;
// every other field has none.
const std::map<QString, QString> nomiPrecedenti = {
    {"Programmi.Descrizione", "DESCPR"},
    {"Programmi.RigaInFattura", "DESCPR"},
    {"Abbonamenti.codRubrica", "CLIENT"},
    {"Abbonamenti.DataAvviamento", "DATALI"},
    {"Abbonamenti.DataInizioAssistenza", "INIASS"},
    {"Abbonamenti.DataFineAssistenza", "FINASS"},
    {"Abbonamenti.Importo01", "GEN"},
    {"Abbonamenti.Importo02", "FEB"},
    {"Abbonamenti.Importo03", "MAR"},
    {"Abbonamenti.Importo04", "APR"},
    {"Abbonamenti.Importo05", "MAG"},
    {"Abbonamenti.Importo06", "GIU"},
    {"Abbonamenti.Importo07", "LUG"},
    {"Abbonamenti.Importo08", "AGO"},
    {"Abbonamenti.Importo09", "SET"},
    {"Abbonamenti.Importo10", "OTT"},
    {"Abbonamenti.Importo11", "NOV"},
    {"Abbonamenti.Importo12", "DIC"},
    {"Abbonamenti.Note", "BNOTES"},
    {"Rubrica.Codice", "CODCLI"},
    {"Rubrica.CodiceFiscale", "CODFIS"},
    {"Rubrica.PartitaIva", "PARIVA"},
    {"Rubrica.RagioneSociale", "RAGSOC"},
    {"Configurazione.NumeroAttivita", "ATTIVI"},
    {"Configurazione.CodiceAzienda", "CODDIT"},
};

// The only required fields of these tables.
const QStringList campiRichiesti = {"DatiStudio.Sigla", "DatiStudio.Denominazione"};

// One field as parsed from a "Name:Type" entry, in the form that verificaTabella compares with the
// column read from SQLite.
struct CampoAtteso
{
    QString nome;
    TipiCampo::Tipo tipo = TipiCampo::Sconosciuto;
    // Set for Text alone. It stays 0 for the other types, and the size read back from their
    // declaration must then be 0 as well.
    int dimensione = 0;
    // Tells a counter from an ordinary Long, as both have the same type. It decides whether the
    // column must be the key, have AUTOINCREMENT and be without a default.
    bool contatore = false;
};

// Turns the compact field list of a TabellaAttesa into records, keeping the order of the list.
// "SiglaProgramma:T12" becomes name SiglaProgramma, type Text, size 12; "ID:A" becomes a Long
// marked as counter.
QList<CampoAtteso> CampiAttesi(const char *elenco)
{
    QList<CampoAtteso> campi;
    // The lists are built from adjacent string literals, so each literal but the last must end
    // with a blank. Without it "ImportoAvviamento:C" and "TipoAddebito:Y" would fuse into one
    // entry, read as a single Currency field, and the comparison of column names would fail.
    for (const QString &voce : QString::fromUtf8(elenco).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString nome = voce.section(QLatin1Char(':'), 0, 0);
        const QString tipo = voce.section(QLatin1Char(':'), 1);
        CampoAtteso c;
        c.nome = nome;
        // The first letter alone selects the type. Each entry needs at least one character after
        // the colon, since at(0) may not be called on an empty string.
        switch (tipo.at(0).toLatin1()) {
        case 'A':
            // A counter is declared as a whole number like any Long, so the type is the same and
            // the flag carries the difference.
            c.tipo = TipiCampo::Long;
            c.contatore = true;
            break;
        case 'B':
            c.tipo = TipiCampo::Boolean;
            break;
        case 'Y':
            c.tipo = TipiCampo::Byte;
            break;
        case 'I':
            c.tipo = TipiCampo::Integer;
            break;
        case 'L':
            c.tipo = TipiCampo::Long;
            break;
        case 'C':
            c.tipo = TipiCampo::Currency;
            break;
        case 'D':
            c.tipo = TipiCampo::Date;
            break;
        case 'M':
            c.tipo = TipiCampo::Memo;
            break;
        case 'T':
            c.tipo = TipiCampo::Text;
            // The digits after the letter are the size: "T255" gives 255. A "T" without digits
            // would give 0.
            c.dimensione = tipo.mid(1).toInt();
            break;
        default:
            // An unknown letter is a mistake in the expected tables, not in the database, so the
            // whole program stops and names the entry instead of reporting a failed comparison.
            qFatal("tipo sconosciuto %s", qPrintable(voce));
        }
        campi.append(c);
    }
    return campi;
}

// One column as SQLite reports it, before any interpretation: the type is still the declared text
// and the default still an SQL expression.
struct ColonnaLetta
{
    QString nome;
    // The type as written in CREATE TABLE, with the size if there is one, such as TEXT(60).
    // TipiCampo::TipoDaDichiarazione splits it into type and size.
    QString dichiarato;
    bool nonNullo = false;
    QVariant predefinito; // null when the column has no default
    bool chiave = false;
};

// Reads the columns in table order. A table that does not exist gives no rows and so an empty
// list, which the callers notice when they compare the names.
QList<ColonnaLetta> LeggiColonne(SQLite::Database &db, const QString &tabella)
{
    QList<ColonnaLetta> colonne;
    SQLite::Statement q(db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
    q.bind(1, tabella.toStdString());
    while (q.executeStep()) {
        ColonnaLetta c;
        c.nome = QString::fromStdString(q.getColumn(0).getString());
        c.dichiarato = QString::fromStdString(q.getColumn(1).getString());
        c.nonNullo = q.getColumn(2).getInt() != 0;
        // SQLite gives the default as SQL text: an empty-string default arrives as two quote
        // characters, while a column without a default gives Null. Keeping the variant null
        // preserves that difference.
        if (!q.getColumn(3).isNull())
            c.predefinito = QString::fromStdString(q.getColumn(3).getString());
        c.chiave = q.getColumn(4).getInt() != 0;
        colonne.append(c);
    }
    return colonne;
}

// An index made by the engine: the SQLite index (named table + "." + index,
// as index names are unique per database) and the primary flag that the
// engine records beside it.
struct IndiceLetto
{
    // Uniqueness as SQLite enforces it, kept apart from univocoRegistrato so that a disagreement
    // between the real index and the engine's record is found.
    bool unico = false;
    // Field names in key order, which matters for an index on several fields.
    QStringList campi;
    bool primario = false;
    // As the engine recorded it.
    bool univocoRegistrato = false;
    // The fields as one text, separated by a comma and a blank: "IDFatturaEmessa, OrdineRighe".
    QString campiRegistrati;
};

std::map<QString, IndiceLetto> LeggiIndici(SQLite::Database &db, const QString &tabella)
{
    std::map<QString, IndiceLetto> indici;
    SQLite::Statement q(db, "SELECT name, \"unique\" FROM pragma_index_list(?)");
    q.bind(1, tabella.toStdString());
    while (q.executeStep()) {
        const QString fisico = QString::fromStdString(q.getColumn(0).getString());
        // Names starting with "sqlite_" belong to indexes that SQLite creates by itself for
        // constraints. They are not part of the definitions and would otherwise show up as
        // unexpected indexes.
        if (fisico.startsWith(QLatin1String("sqlite_")))
            continue;
        IndiceLetto indice;
        indice.unico = q.getColumn(1).getInt() != 0;
        // Sorting by seqno gives the fields in the order of the index key, so that
        // "~Postazione+IDRubrica" differs from the same fields reversed.
        SQLite::Statement c(db, "SELECT name FROM pragma_index_info(?) ORDER BY seqno");
        c.bind(1, fisico.toStdString());
        while (c.executeStep())
            indice.campi << QString::fromStdString(c.getColumn(0).getString());
        // "Rubrica.idxCodice" becomes "idxCodice". A name without the table prefix is kept whole,
        // so an index created in another way still appears in the result and fails the comparison
        // of names.
        const QString nome = fisico.startsWith(tabella + QLatin1Char('.')) ? fisico.mid(tabella.size() + 1) : fisico;
        // A table name cannot be a bound parameter, so the constant is inserted into the text,
        // while the table and index values are bound.
        SQLite::Statement m(db,
                            QStringLiteral("SELECT Primario, Univoco, Campi FROM %1 WHERE Tabella = ? AND Indice = ?")
                                .arg(QLatin1String(mStruttureMDB::TabellaMetadatiIndici))
                                .toStdString());
        m.bind(1, tabella.toStdString());
        m.bind(2, nome.toStdString());
        // Without a metadata row the recorded values stay false and empty. The check of
        // campiRegistrati then fails, so an index that the engine did not record does not pass
        // unnoticed.
        if (m.executeStep()) {
            indice.primario = m.getColumn(0).getInt() != 0;
            indice.univocoRegistrato = m.getColumn(1).getInt() != 0;
            indice.campiRegistrati = QString::fromStdString(m.getColumn(2).getString());
        }
        indici[nome] = indice;
    }
    return indici;
}

QString SqlTabella(SQLite::Database &db, const QString &tabella)
{
    SQLite::Statement q(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
    q.bind(1, tabella.toStdString());
    return q.executeStep() ? QString::fromStdString(q.getColumn(0).getString()) : QString();
}

// The default the engine gives every new field of a type.
QString PredefinitoDelTipo(const CampoAtteso &c)
{
    // Must come before the switch: a counter has type Long and would otherwise be expected to have
    // the default 0.
    if (c.contatore)
        return QString();
    switch (c.tipo) {
    case TipiCampo::Boolean:
    case TipiCampo::Byte:
    case TipiCampo::Integer:
    case TipiCampo::Long:
    case TipiCampo::Currency:
        return QStringLiteral("0");
    case TipiCampo::Text:
    case TipiCampo::Memo:
        return QStringLiteral("''");
    default:
        // Among the types used in the field lists this is reached by Date, which has no default
        // and therefore starts as Null.
        return QString();
    }
}

// Brings the default read from SQLite to the form used by PredefinitoDelTipo. A column without a
// default gives a null string, which compares equal to the one returned there.
QString Predefinito(const ColonnaLetta &c)
{
    if (c.predefinito.isNull())
        return QString();
    QString p = c.predefinito.toString().trimmed();
    // A default may be written in parentheses, even nested ones, without a change of meaning.
    // "(0)" becomes "0" and "((0))" also becomes "0" after two rounds.
    while (p.startsWith(QLatin1Char('(')) && p.endsWith(QLatin1Char(')')))
        p = p.mid(1, p.size() - 2).trimmed();
    return p;
}

} // namespace

// The schema engine is reached through static calls, while each test keeps its files in a
// temporary folder of its own. The table tests build one definition and inspect the schema; the
// others build several or all and try out rows, repeated builds, upgrades and documentation.
class TestTabelleDefinizioni : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and, for data-driven tests, before each data
    // row, so every table is built in a new folder.
    void init();

    // Qt Test pairs a function with the one of the same name ending in _data, which is why every
    // group needs two slots although the check itself is the same for all groups.
    void tabelleServizi_data() { righe(atteseServizi); }
    void tabelleServizi() { verificaTabella(); }
    void tabelleDocumenti_data() { righe(atteseDocumenti); }
    void tabelleDocumenti() { verificaTabella(); }
    void tabelleFatturaElettronica_data() { righe(atteseFatturaElettronica); }
    void tabelleFatturaElettronica() { verificaTabella(); }
    void tabelleRubrica_data() { righe(atteseRubrica); }
    void tabelleRubrica() { verificaTabella(); }
    void tabelleDatiAzienda_data() { righe(atteseDatiAzienda); }
    void tabelleDatiAzienda() { verificaTabella(); }
    void tabelleAltre_data() { righe(atteseAltre); }
    void tabelleAltre() { verificaTabella(); }

    void righeRifiutate_data();
    void righeRifiutate();
    void righeAmmesse_data();
    void righeAmmesse();
    void secondaCostruzioneNonCambiaNulla();
    void tabellaEsistenteRiceveICampiMancantiInCoda();
    void documentazione();

private:
    // Taking the array by reference lets the compiler deduce its length, so no count has to be
    // passed along with a group.
    template <size_t N> void righe(const TabellaAttesa (&tabelle)[N]);
    void verificaTabella();

    // Owns the folder of the current test. Replacing it in init() destroys the previous object,
    // which removes that folder with its database.
    std::unique_ptr<QTemporaryDir> m_cartella;
    // Its count is compared with 0 after a build, so that a definition which builds the table but
    // raises a message on the way still fails.
    std::unique_ptr<MessaggiScriptati> m_messaggi;
};

namespace {

// Runs parallel to numeroTabelle: entry g points to the first table of a group and
// numeroTabelle[g] holds its length. Both arrays must list the groups in the same order, or the
// loops would read past the end of a group or miss tables.
const TabellaAttesa *tutteLeTabelle[] = {
    std::begin(atteseServizi), std::begin(atteseDocumenti),   std::begin(atteseFatturaElettronica),
    std::begin(atteseRubrica), std::begin(atteseDatiAzienda), std::begin(atteseAltre)};
const size_t numeroTabelle[] = {
    std::size(atteseServizi), std::size(atteseDocumenti),   std::size(atteseFatturaElettronica),
    std::size(atteseRubrica), std::size(atteseDatiAzienda), std::size(atteseAltre)};

// The trailing slash is required, because file names are simply appended to this string, both here
// and in documentazione().
QString Cartella(const QTemporaryDir &d)
{
    return d.path() + QLatin1Char('/');
}
// The file name must agree with the structure name passed to ApriStruttura in Costruisci, or the
// tests would open a file other than the one built.
std::string FileDatabase(const QTemporaryDir &d)
{
    return (Cartella(d) + "Velmorasti.db").toStdString();
}

// Builds the tables of the given procedures in folder + "Velmorasti.db".
bool Costruisci(const QString &cartella, const QList<Procedura> &procedure)
{
    // Opening comes first because the procedures receive no database: they act on the structure
    // currently open.
    mStruttureMDB::ApriStruttura(cartella, QStringLiteral("Velmorasti"));
    // A failed opening is reported to the caller, which checks the result with QVERIFY, before any
    // definition runs.
    if (!mStruttureMDB::StrutturaAperta())
        return false;
    for (Procedura p : procedure)
        p();
    // The structure is closed before returning, as the callers then open the same file through a
    // connection of their own.
    mStruttureMDB::ChiudiStruttura();
    return true;
}

// Builds every table of the company database.
bool CostruisciTutte(const QString &cartella)
{
    // The procedures are gathered group by group, so all tables are built in one opening of the
    // structure, in the order of the expected tables.
    QList<Procedura> procedure;
    for (size_t g = 0; g < std::size(tutteLeTabelle); ++g)
        for (size_t i = 0; i < numeroTabelle[g]; ++i)
            procedure << tutteLeTabelle[g][i].procedura;
    // Guards against a group left out of tutteLeTabelle or a table added without thought for the
    // totals. If the count is not 33, the && stops there and nothing is built.
    return procedure.size() == 33 && Costruisci(cartella, procedure);
}

} // namespace

void TestTabelleDefinizioni::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    // If the folder cannot be created, init() fails here and Qt Test does not run the test
    // function for that row.
    QVERIFY(m_cartella->isValid());
    m_messaggi = std::make_unique<MessaggiScriptati>();
}

template <size_t N> void TestTabelleDefinizioni::righe(const TabellaAttesa (&tabelle)[N])
{
    QTest::addColumn<int>("indice");
    // The pointer travels as const void *, and verificaTabella must fetch it with exactly this
    // type before casting it back. It refers to arrays with static lifetime, so it is still valid
    // when the row runs.
    QTest::addColumn<const void *>("tabella");
    // Rows are named after their tables, so a failure names the table, and one table can be run
    // alone by giving function and row name on the command line.
    for (size_t i = 0; i < N; ++i)
        QTest::newRow(tabelle[i].nome) << int(i) << static_cast<const void *>(&tabelle[i]);
}

// Builds one table and compares it with its description in stages: column names, properties of
// each column, former names, then indexes. Later stages rely on earlier ones, because a failed
// check macro leaves the function at once.
void TestTabelleDefinizioni::verificaTabella()
{
    QFETCH(const void *, tabella);
    const auto &attesa = *static_cast<const TabellaAttesa *>(tabella);
    const QString nome = QString::fromUtf8(attesa.nome);

    // A single procedure is passed, so each definition has to work in a new database without any
    // other table being present.
    QVERIFY(Costruisci(Cartella(*m_cartella), {attesa.procedura}));
    QCOMPARE(m_messaggi->conteggio(), 0);
    // SQLiteCpp opens read-only unless told otherwise, so the inspection cannot alter what it
    // checks.
    SQLite::Database db(FileDatabase(*m_cartella));

    // Columns in definition order, with their types and sizes.
    const QList<CampoAtteso> campi = CampiAttesi(attesa.campi);
    // Read in table order, so comparing the two name lists checks presence, absence and order of
    // the columns at once.
    const QList<ColonnaLetta> colonne = LeggiColonne(db, nome);
    QStringList nomiAttesi, nomiLetti;
    for (const auto &c : campi)
        nomiAttesi << c.nome;
    for (const auto &c : colonne)
        nomiLetti << c.nome;
    // Besides checking the names, this proves that both lists have the same length. The loop below
    // indexes colonne with positions from campi and depends on it.
    QCOMPARE(nomiLetti, nomiAttesi);

    const QString sql = SqlTabella(db, nome);
    for (qsizetype i = 0; i < campi.size(); ++i) {
        const CampoAtteso &a = campi[i];
        const ColonnaLetta &l = colonne[i];
        // The qualified form, such as "DatiStudio.Sigla", is the key used in campiRichiesti and
        // makes the failure texts clear.
        const QString campo = nome + QLatin1Char('.') + a.nome;
        // Starts at 0 and is filled through the pointer by TipoDaDichiarazione. For
        // "SiglaProgramma:T12" it must end as 12, for a Currency field as 0.
        int dimensione = 0;
        QCOMPARE(TipiCampo::TipoDaDichiarazione(l.dichiarato, &dimensione), a.tipo);
        QVERIFY2(dimensione == a.dimensione, qPrintable(campo + " " + l.dichiarato));
        // The counter is the row key; no other field is.
        QVERIFY2(l.chiave == a.contatore, qPrintable(campo));
        if (a.contatore)
            QVERIFY2(sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive), qPrintable(sql));
        // Only the required fields refuse Null.
        if (!a.contatore)
            QVERIFY2(l.nonNullo == campiRichiesti.contains(campo), qPrintable(campo));
        // Every new field gets the default of its type.
        QVERIFY2(Predefinito(l) == PredefinitoDelTipo(a), qPrintable(campo + " default " + Predefinito(l)));
        // Text and Memo compare without regard to case.
        if (a.tipo == TipiCampo::Text || a.tipo == TipiCampo::Memo) {
            // The part [^,]* cannot cross a comma, so the collation has to stand in the definition
            // of the same column and not in a later one. Quotes around the name are optional, and
            // the name is inserted unescaped, which suits names of letters and digits.
            const QRegularExpression colla(QStringLiteral("\"?%1\"?\\s+[^,]*COLLATE\\s+NOCASE").arg(a.nome),
                                           QRegularExpression::CaseInsensitiveOption);
            QVERIFY2(colla.match(sql).hasMatch(), qPrintable(campo));
        }
    }

    // Former names, as the engine recorded them.
    QHash<QString, QString> precedentiAttesi;
    // Selects the entries of this table and keeps the field part: "Rubrica.Codice" gives Codice
    // with the former name CODCLI.
    for (const auto &[campo, precedente] : nomiPrecedenti)
        if (campo.section(QLatin1Char('.'), 0, 0) == nome)
            precedentiAttesi.insert(campo.section(QLatin1Char('.'), 1), precedente);
    // The whole hashes are compared, so a former name that is recorded but not expected fails too.
    // For a table without entries, the recorded set must be empty.
    QCOMPARE(mStruttureMDB::NomiPrecedenti(db, nome), precedentiAttesi);

    // The indexes named by the engine, on their fields, unique or not as
    // declared and so recorded; no others.
    struct IndiceAtteso
    {
        bool primario = false;
        bool unico = true;
        QStringList campi;
    };
    // A sorted map with the same key type as the result of LeggiIndici, so the names of both come
    // out in the same order whatever the order in the description.
    std::map<QString, IndiceAtteso> indiciAttesi;
    // The entry is taken by value because the markers are cut off it below.
    for (QString voce : QString::fromUtf8(attesa.indici).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        IndiceAtteso a;
        a.primario = voce.endsWith(QLatin1Char('*'));
        a.unico = !voce.startsWith(QLatin1Char('~'));
        // Removes the markers once their meaning is stored. "SiglaProgramma*" loses its last
        // character and is primary and unique; "~IDFatturaEmessa+OrdineRighe" loses its first and
        // is neither.
        voce = voce.mid(a.unico ? 0 : 1).chopped(a.primario ? 1 : 0);
        a.campi = voce.split(QLatin1Char('+'));
        // The engine's naming rule: "idx" followed by the field names without a separator.
        // "IDFatturaEmessa+OrdineRighe" gives idxIDFatturaEmessaOrdineRighe.
        indiciAttesi[QStringLiteral("idx") + a.campi.join(QString())] = a;
    }
    const auto indici = LeggiIndici(db, nome);
    QStringList letti, attesi;
    for (const auto &[n, i] : indici)
        letti << n;
    for (const auto &[n, p] : indiciAttesi)
        attesi << n;
    // Equal lists mean that no index is missing and none is extra. It also guarantees that the
    // at() call in the next loop finds every name.
    QCOMPARE(letti, attesi);
    for (const auto &[n, a] : indiciAttesi) {
        const IndiceLetto &i = indici.at(n);
        // Checks the index that SQLite enforces; the similar check below concerns the engine's own
        // record of it.
        QVERIFY2(i.unico == a.unico, qPrintable(n));
        QCOMPARE(i.campi, a.campi);
        QCOMPARE(i.primario, a.primario);
        QVERIFY2(i.univocoRegistrato == a.unico, qPrintable(n));
        // The engine records the fields as one text, so the expected list is joined with a comma
        // and a blank before comparing.
        QCOMPARE(i.campiRegistrati, a.campi.join(QStringLiteral(", ")));
    }
}

// Rows that the database refuses: the unique indexes and the required fields.
void TestTabelleDefinizioni::righeRifiutate_data()
{
    // The statements in "prima" must succeed and prepare the conflict; the one in "rifiutata" must
    // then be refused.
    QTest::addColumn<QStringList>("prima");
    QTest::addColumn<QString>("rifiutata");
    QTest::newRow("Rubrica con Codice già presente")
        << QStringList{"INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (7, 'Rossi')"}
        << "INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (7, 'Bianchi')";
    // The two Codice values differ on purpose, so the repeated ID is the one thing that can cause
    // the refusal.
    QTest::newRow("Rubrica con ID già presente") << QStringList{"INSERT INTO Rubrica (ID, Codice) VALUES (1, 1)"}
                                                 << "INSERT INTO Rubrica (ID, Codice) VALUES (1, 2)";
    QTest::newRow("Programmi con SiglaProgramma già presente")
        << QStringList{"INSERT INTO Programmi (SiglaProgramma, Descrizione) VALUES ('PAGHE', 'Paghe')"}
        << "INSERT INTO Programmi (SiglaProgramma, Descrizione) VALUES ('PAGHE', 'Altro')";
    // Works because Text columns are declared with COLLATE NOCASE and the unique index follows the
    // collation of its column, so 'Paghe' and 'PAGHE' are the same key. NOCASE folds the 26 ASCII
    // letters alone, not accented ones.
    QTest::newRow("Programmi, sigla uguale in altre maiuscole")
        << QStringList{"INSERT INTO Programmi (SiglaProgramma) VALUES ('Paghe')"}
        << "INSERT INTO Programmi (SiglaProgramma) VALUES ('PAGHE')";
    // The codes that windows on several PCs type: unique, also in other letter case.
    QTest::newRow("Gruppi con Sigla già presente")
        << QStringList{"INSERT INTO Gruppi (Sigla, Descrizione) VALUES ('NORD', 'Nord')"}
        << "INSERT INTO Gruppi (Sigla, Descrizione) VALUES ('nord', 'Altro')";
    QTest::newRow("PianoDeiConti con Sigla già presente")
        << QStringList{"INSERT INTO PianoDeiConti (Sigla, Descrizione) VALUES ('410100', 'Ricavi')"}
        << "INSERT INTO PianoDeiConti (Sigla, Descrizione) VALUES ('410100', 'Altro')";
    QTest::newRow("Raggruppamenti con Codice già presente")
        << QStringList{"INSERT INTO Raggruppamenti (Codice, Descrizione) VALUES ('CONS', 'Consulenze')"}
        << "INSERT INTO Raggruppamenti (Codice, Descrizione) VALUES ('CONS', 'Altro')";
    // The code is stored with its leading blanks, as '   22'. They are part of the value that the
    // unique index compares.
    QTest::newRow("SigleIva con Codice già presente")
        << QStringList{"INSERT INTO SigleIva (Codice, Descrizione) VALUES ('   22', 'Iva 22%')"}
        << "INSERT INTO SigleIva (Codice, Descrizione) VALUES ('   22', 'Altro')";
    // Null has to be written out. Leaving the column out of the INSERT would store its default, an
    // empty string, which the column accepts.
    QTest::newRow("DatiStudio senza Sigla")
        << QStringList{} << "INSERT INTO DatiStudio (Sigla, Denominazione) VALUES (NULL, 'Studio')";
    QTest::newRow("DatiStudio senza Denominazione")
        << QStringList{} << "INSERT INTO DatiStudio (Sigla, Denominazione) VALUES ('ST1', NULL)";
    // A first row is needed here, because an UPDATE on an empty table touches nothing and so could
    // not be refused.
    QTest::newRow("DatiStudio, Sigla tolta")
        << QStringList{"INSERT INTO DatiStudio (Sigla, Denominazione) VALUES ('ST1', 'Studio')"}
        << "UPDATE DatiStudio SET Sigla = NULL";
}

void TestTabelleDefinizioni::righeRifiutate()
{
    QFETCH(QStringList, prima);
    QFETCH(QString, rifiutata);
    // All tables are built, since a data row may name any of them.
    QVERIFY(CostruisciTutte(Cartella(*m_cartella)));
    // The default read-only mode would refuse every INSERT and make the expected exception
    // meaningless, so the file is opened for writing. Without OPEN_CREATE, a missing file is an
    // error rather than a new empty database.
    SQLite::Database db(FileDatabase(*m_cartella), SQLite::OPEN_READWRITE);
    // These run outside the exception check, so a preparation that fails is reported as an error
    // and not taken for the expected refusal.
    for (const QString &s : prima)
        db.exec(s.toStdString());
    // The check accepts every SQLite::Exception, including one for a syntax error or a misspelled
    // field. The statement of a new row must therefore be valid in everything except the rule it
    // breaks.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, db.exec(rifiutata.toStdString()));
}

// Rows that the database accepts although a window might refuse them.
void TestTabelleDefinizioni::righeAmmesse_data()
{
    // The statements in "righe" must all succeed; then the query in "conteggio" must return the
    // number in "atteso".
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("conteggio");
    QTest::addColumn<int>("atteso");
    // Used twice in the same row, so the two subscriptions differ in nothing but the ID given by
    // the counter.
    const QString abbonamento = "INSERT INTO Abbonamenti (codSiglaProgramma, codRubrica, Importo01, ImportiManuali) "
                                "VALUES ('PAGHE', 7, 100000, 1)";
    QTest::newRow("due Abbonamenti uguali")
        << QStringList{abbonamento, abbonamento} << "SELECT COUNT(*) FROM Abbonamenti WHERE codRubrica = 7" << 2;
    const QString dato = "INSERT INTO AltriDatiGestionali (IDFatturaEmessa, IDImportoDaFatturare, TipoDato) "
                         "VALUES (0, 0, 'FILE_ORIG')";
    QTest::newRow("due AltriDatiGestionali uguali")
        << QStringList{dato, dato} << "SELECT COUNT(*) FROM AltriDatiGestionali" << 2;
    // Both dates fall in 2024, so the documents share number, sign, year and sectional. The
    // database accepts this; it does not enforce the uniqueness of document numbers.
    QTest::newRow("stesso numero, segno, anno e sezionale")
        << QStringList{"INSERT INTO FattureEmesse (NumeroDocumento, DataDocumento, SegnoMovimento, Sezionale) "
                       "VALUES (1, '2024-01-10', 1, 0)",
                       "INSERT INTO FattureEmesse (NumeroDocumento, DataDocumento, SegnoMovimento, Sezionale) "
                       "VALUES (1, '2024-03-10', 1, 0)"}
        << "SELECT COUNT(*) FROM FattureEmesse WHERE NumeroDocumento = 1" << 2;
    // The two rows hold 5 and -5. Taking abs() in the query counts them together and gives 2.
    QTest::newRow("fattura elettronica di documento respinto (ID negato)")
        << QStringList{"INSERT INTO FattureElettroniche (IDFatturaEmessa) VALUES (5)",
                       "INSERT INTO FattureElettroniche (IDFatturaEmessa) VALUES (-5)"}
        << "SELECT COUNT(*) FROM FattureElettroniche WHERE abs(IDFatturaEmessa) = 5" << 2;
    // This table has no counter and its index is not unique, so nothing in its declared columns
    // tells the two rows apart.
    QTest::newRow("RubricaNote senza chiave, due righe uguali")
        << QStringList{"INSERT INTO RubricaNote (IDRubrica, Note) VALUES (1, 'x')",
                       "INSERT INTO RubricaNote (IDRubrica, Note) VALUES (1, 'x')"}
        << "SELECT COUNT(*) FROM RubricaNote" << 2;
    // The fields left out of the INSERT take the defaults of their types: an empty string for
    // Text, 0 for Currency and Boolean. The query finds the row only if all three defaults were
    // applied, since a Null would not match.
    QTest::newRow("DatiStudio con Sigla e Denominazione, il resto vuoto")
        << QStringList{"INSERT INTO DatiStudio (Sigla, Denominazione) VALUES ('ST1', 'Studio Uno')"}
        << "SELECT COUNT(*) FROM DatiStudio WHERE TipoRA = '' AND AlqRA = 0 AND StampaLogo = 0" << 1;
    // Shows the limit of the required flag: SQLite treats an empty string as a value, so NOT NULL
    // accepts it.
    QTest::newRow("DatiStudio, Sigla vuota ma non Null")
        << QStringList{"INSERT INTO DatiStudio (Sigla, Denominazione) VALUES ('', '')"}
        << "SELECT COUNT(*) FROM DatiStudio" << 1;
    // Counterpart of the refusal of a repeated code: the unique index on Codice lets different
    // codes through. ID is left out and filled by the counter.
    QTest::newRow("Rubrica, codici diversi")
        << QStringList{"INSERT INTO Rubrica (Codice) VALUES (1)", "INSERT INTO Rubrica (Codice) VALUES (2)"}
        << "SELECT COUNT(*) FROM Rubrica" << 2;
}

void TestTabelleDefinizioni::righeAmmesse()
{
    QFETCH(QStringList, righe);
    QFETCH(QString, conteggio);
    QFETCH(int, atteso);
    QVERIFY(CostruisciTutte(Cartella(*m_cartella)));
    SQLite::Database db(FileDatabase(*m_cartella), SQLite::OPEN_READWRITE);
    for (const QString &s : righe)
        db.exec(s.toStdString());
    // execAndGet returns the first column of the first result row, here the count.
    QCOMPARE(db.execAndGet(conteggio.toStdString()).getInt(), atteso);
}

// Building runs on databases that already hold the tables, so a repeat must neither add nor
// redefine anything, nor raise a message.
void TestTabelleDefinizioni::secondaCostruzioneNonCambiaNulla()
{
    QVERIFY(CostruisciTutte(Cartella(*m_cartella)));
    // Opens a connection of its own on each call and closes it on return, so no connection of the
    // test is open while the second build runs.
    auto schema = [this] {
        SQLite::Database db(FileDatabase(*m_cartella));
        // Indexes that SQLite makes by itself have Null in sql, and joining text with Null gives
        // Null, hence IFNULL. Sorting by the joined text makes the comparison independent of the
        // order in which objects are stored.
        SQLite::Statement q(db, "SELECT type || ' ' || name || ' ' || IFNULL(sql, '') FROM sqlite_master ORDER BY 1");
        QStringList righe;
        while (q.executeStep())
            righe << QString::fromStdString(q.getColumn(0).getString());
        return righe;
    };
    const QStringList prima = schema();
    // The same folder is used again, so this build meets the existing file with all its tables.
    QVERIFY(CostruisciTutte(Cartella(*m_cartella)));
    QCOMPARE(schema(), prima);
    QCOMPARE(m_messaggi->conteggio(), 0);
}

// A company database made before some fields existed: the definition adds
// them after the existing ones, in definition order, and leaves the stored
// rows Null there.
void TestTabelleDefinizioni::tabellaEsistenteRiceveICampiMancantiInCoda()
{
    {
        // The file does not exist yet, so OPEN_CREATE is needed. The enclosing block closes this
        // connection before the engine opens the file.
        SQLite::Database db(FileDatabase(*m_cartella), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Only three fields exist, and RagioneSociale stands before fields such as CodGruppo that
        // precede it in the definition. This lets the test tell adding at the end from rebuilding
        // in definition order.
        db.exec("CREATE TABLE Rubrica (ID INTEGER PRIMARY KEY AUTOINCREMENT, Codice INTEGER, "
                "RagioneSociale TEXT(60) COLLATE NOCASE)");
        // A stored row is needed to see what the added fields hold in existing data.
        db.exec("INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (12, 'Rossi Srl')");
    }
    QVERIFY(Costruisci(Cartella(*m_cartella), {mStruttureMDB::StrutturaTabellaRubrica}));
    SQLite::Database db(FileDatabase(*m_cartella));
    const QList<CampoAtteso> campi = CampiAttesi(atteseRubrica[0].campi);
    // Starts with the existing fields in their present order; the loop appends the missing ones in
    // definition order. The list begins ID, Codice, RagioneSociale, CodGruppo, CodiceFiscale,
    // PartitaIva, TitoloCortesia.
    QStringList attesi{"ID", "Codice", "RagioneSociale"};
    for (const auto &c : campi)
        if (!attesi.contains(c.nome))
            attesi << c.nome;
    QStringList letti;
    for (const auto &c : LeggiColonne(db, QStringLiteral("Rubrica")))
        letti << c.nome;
    QCOMPARE(letti, attesi);
    // FEModalita is a Byte and Esportato a Boolean, both with default 0 in a new table. IS NULL
    // gives 1 when the stored row was left without a value, so the test tells Null from 0.
    SQLite::Statement q(db, "SELECT Codice, RagioneSociale, FEModalita IS NULL, Esportato IS NULL FROM Rubrica");
    QVERIFY(q.executeStep());
    // The old values must survive the addition of the fields unchanged.
    QCOMPARE(q.getColumn(0).getInt(), 12);
    QCOMPARE(QString::fromStdString(q.getColumn(1).getString()), QStringLiteral("Rossi Srl"));
    QCOMPARE(q.getColumn(2).getInt(), 1);
    QCOMPARE(q.getColumn(3).getInt(), 1);
    // The unique index on the code is added to the existing table too.
    QVERIFY(LeggiIndici(db, QStringLiteral("Rubrica")).count(QStringLiteral("idxCodice")) == 1);
}

// The documentation run shows every field in definition order, with the
// description and notes as the tables give them.
void TestTabelleDefinizioni::documentazione()
{
    const QString programma = Cartella(*m_cartella);
    // Points the program path to the temporary folder, where the project database and the notes of
    // this run are kept. It must be set before CreaNoteTecniche runs.
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma, programma);
    const std::string progetto = (programma + QStringLiteral("ProgettoVelmorasti.db")).toStdString();
    // A temporary object: it creates the project file and closes it at the end of the statement,
    // before the documentation run, which leaves the table StrutturaTabelle in that file.
    SQLite::Database(progetto, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    QVERIFY(mStruttureMDB::CreaNoteTecniche(programma + QStringLiteral("NoteTecniche/")));
    // Documentation mode must be off again after the run, so that later builds create tables as
    // usual.
    QVERIFY(!mStruttureMDB::ModalitaDocumentazione());
    QCOMPARE(m_messaggi->conteggio(), 0);

    SQLite::Database db(progetto);
    // Sums the fields of all tables, to be compared with the fixed total after the loops.
    int campi = 0;
    for (size_t g = 0; g < std::size(tutteLeTabelle); ++g) {
        for (size_t i = 0; i < numeroTabelle[g]; ++i) {
            const TabellaAttesa &t = tutteLeTabelle[g][i];
            QStringList attesi, letti;
            for (const auto &c : CampiAttesi(t.campi))
                attesi << c.nome;
            // Rows without a field name are left out, as this check concerns fields alone. Sorting
            // by ID gives the order in which the rows were recorded, which must be the definition
            // order.
            SQLite::Statement q(db, "SELECT Campo FROM StrutturaTabelle WHERE MDB = 'Velmorasti' AND Tabella = ? "
                                    "AND Campo IS NOT NULL ORDER BY ID");
            q.bind(1, t.nome);
            while (q.executeStep())
                letti << QString::fromStdString(q.getColumn(0).getString());
            QCOMPARE(letti, attesi);
            campi += int(attesi.size());
        }
    }
    // The total over all 33 tables. It fails when a field is added to or removed from an expected
    // list, even if the definition was changed in the same way, so the figure has to be updated on
    // purpose.
    QCOMPARE(campi, 435);

    // A sample of documented fields compared word for word. The texts are part of the expected
    // output, including their spelling, HTML breaks and blanks.
    struct Nota
    {
        // The key is table and field joined by two underscores; the database name is put in front
        // when the query is bound.
        const char *chiave, *descrizione, *formato, *note;
    };
    // The format is the type name, a blank and the size, so types without a size end with a blank:
    // "Text 12" but "Boolean ". Where a description or note holds a single ellipsis, that
    // character is the expected text.
    const Nota note[] = {
        {"Programmi__ContrattoAgente", "Contratto agente", "Boolean ",
         "Notes: \"Attivo se il programma è assegnato ad agenti\" (True when the service is assigned to agents)."},
        {"Programmi__SiglaProgramma", "Sigla programma", "Text 12",
         "Service code; key of the table. Held by Abbonamenti.codSiglaProgramma and "
         "ImportiDaFatturare.codSiglaPrestazione."},
        {"FattureEmesse__PartitaChiusa", "Vero: Partita chiusa<BR>Falso: Partita aperta", "Boolean ", "\u2026"},
        {"FattureEmesse__Sezionale", "Sezionale", "Byte ",
         "0: Fatture normali comprese le Elettroniche se FlagSezionale=2 o 0;<BR>1: Fatture Elettroniche "
         "(FlagSezionale=1)<BR>>=6: Fatture di Integrazione prima e seconda numerazione da TD16 a TD20 6 TD28"},
        {"FattureEmesseDettaglioIva__IDFatturaEmessa", "\u2026", "Long ", "The issued document (FattureEmesse.ID)."},
        {"Notifiche__NomeFile", "Nome file completo", "Text 50",
         "Name of the notification file, made by the exchange system from the e-invoice file's name without "
         "extension, \"_\", the type, \"_\" and the progressive. Notes: "
         "\"<nomeFileRicevutoSenzaEstensione>_<Tipo>_<Progressivo>\". A name is recorded once."},
        {"Rubrica__Codice", "Codice", "Long ",
         "Customer code, unique (index idxCodice); the value that every codRubrica field of other tables holds. The "
         "customer card gives a new customer the highest code plus one."},
        {"DatiFatturaElettronica__FlagNoFE", "Flag No FE", "Boolean ",
         "Notes: True = the company issues no electronic invoices<BR>False = it issues them. No window reads or "
         "writes it."},
        {"Pratiche__Priorita", "Priorità della pratica", "Byte ",
         "0 = none<BR>1 = lowest<BR>2 = medium<BR>3 = highest. The cases window offers \"Nessuna Priorità \", "
         "\"Priorità Bassa\", \"Priorità Media\" and \"Priorità Massima\" and stores the position of the choice."},
        {"Raggruppamenti__Codice", "Codice del rappruppamento", "Text 6",
         "Code of the grouping, unique (index idxCodice); held by Programmi.CodRaggruppamento."},
        {"SigleIva__NuovaNatura", "Nuova Natura per sigle iva valide dal 2021 e compatibile con le precedenti",
         "Text 10",
         "Nature in the coding in force from 2021 (such as N2.1), also filled for the older codes (\"N\" followed by "
         "Natura, by the upkeep at company opening)."},
    };
    for (const Nota &n : note) {
        SQLite::Statement q(db,
                            "SELECT Descrizione, Formato, Commento FROM StrutturaTabelle WHERE ChiaveStruttura = ?");
        // Completes the key: "Programmi__SiglaProgramma" is looked up as
        // "Velmorasti__Programmi__SiglaProgramma".
        q.bind(1, "Velmorasti__" + std::string(n.chiave));
        // Columns may be read only after a step that returned a row. If the key is missing, the
        // test stops here and shows it.
        QVERIFY2(q.executeStep(), n.chiave);
        QCOMPARE(QString::fromStdString(q.getColumn(0).getString()), QString::fromUtf8(n.descrizione));
        QCOMPARE(QString::fromStdString(q.getColumn(1).getString()), QString::fromUtf8(n.formato));
        QCOMPARE(QString::fromStdString(q.getColumn(2).getString()), QString::fromUtf8(n.note));
    }

    // The page of a table shows the former names.
    QFile pagina(programma + QStringLiteral("NoteTecniche/__Abbonamenti.HTM"));
    // The page of a table is named with two underscores, the table name and the extension HTM; the
    // file must exist after the run.
    QVERIFY(pagina.open(QIODevice::ReadOnly));
    // Every byte is a valid Latin-1 character, and the fragments searched for are plain ASCII, so
    // the search does not depend on accented letters elsewhere in the page.
    const QString testo = QString::fromLatin1(pagina.readAll());
    QVERIFY(testo.contains(QLatin1String("<td width='5%'>Importo12</td>")));
    // DIC is the former name of Importo12 and BNOTES that of Note, as listed in nomiPrecedenti.
    // Searching with the surrounding cell tags makes sure that the name fills a cell of its own.
    QVERIFY(testo.contains(QLatin1String("<td width='5%' align='center'>DIC</td>")));
    QVERIFY(testo.contains(QLatin1String("<td width='5%' align='center'>BNOTES</td>")));
}

PROVA_MAIN(TestTabelleDefinizioni)
} // namespace tst_tabelle_definizioni

#include "tst_tabelle_definizioni.moc"
