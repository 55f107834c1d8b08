/*
 * Defines the tables of the smaller databases: company and document catalogues, support messages,
 * export records, e-invoice traffic and delegations. Each procedure opens a table with
 * CreaTabella, adds its fields, in some cases an index, and closes it with ChiudiTabellaDef. The
 * fields pass through three local helpers, which fix the CreaCampo arguments for counters, texts
 * and other types. The helpers never name a table, so they depend on the one currently open and
 * must be called between opening and closing. Links between tables are plain Long fields holding
 * the other table's ID.
 */
#include "database/TabelleArchiviMinori.h"

#include "database/mStruttureMDB.h"

namespace mStruttureMDB {

namespace {

// This object is built during program start-up and read whenever campoID is called without a
// description, so the structure procedures must not run from the static initialisers of other
// source files, where it might not exist yet.
const QString NumeroInterno = QStringLiteral("Numero interno progressivo");

// The counter key of a table.
void campoID(const QString &descrizione = NumeroInterno, bool richiesto = false)
{
    // The final true makes the field a counter, and zero length is refused because it only
    // concerns text.
    CreaCampo(QStringLiteral("ID"), QString(), dbLong, 0, false, richiesto, descrizione, QString(), true);
}

// A Text or Memo field: zero length allowed, as every text field of the program.
void campoTesto(const QString &nome, int dimensione, const QString &descrizione, const QString &note = QString(),
                bool richiesto = false)
{
    // The size chooses the type: 10 gives a Text field of 10 characters, 0 gives a Memo. Without
    // the zero length permission the database would refuse an empty string in the field.
    CreaCampo(nome, QString(), dimensione > 0 ? dbText : dbMemo, dimensione, true, richiesto, descrizione, note, false);
}

// For types without a length: the size is 0 and the field is never required. Text should go
// through campoTesto, since here it would get neither a size nor permission for empty strings.
void campo(const QString &nome, int tipo, const QString &descrizione, const QString &note = QString())
{
    CreaCampo(nome, QString(), tipo, 0, false, false, descrizione, note, false);
}

} // namespace

// --- Company catalogue ------------------------------------------------------

void StrutturaTabellaElencoAziende()
{
    CreaTabella(QStringLiteral("ElencoAziende"));
    // The empty description replaces the default one, and the counter is marked as required, which
    // no other table in this source does.
    campoID(QString(), true);
    // This field and the next two are required but still allow zero length: a null is refused
    // while an empty string is accepted, so a check for blank values is up to the code that writes
    // the row.
    campoTesto(QStringLiteral("Codice"), 10, QStringLiteral("Codice studio"), QString(), true);
    campoTesto(QStringLiteral("Descrizione"), 60, QStringLiteral("Denominazione studio"), QString(), true);
    // The sort key is separate from the name, so a company can be listed in a place other than the
    // one its name would give.
    campoTesto(QStringLiteral("Chiave"), 50, QStringLiteral("Chiave di ordinamento"), QString(), true);
    campo(QStringLiteral("Delega"), dbBoolean, QStringLiteral("Delega"));
    campo(QStringLiteral("AttivaFatturaPA"), dbBoolean, QStringLiteral("Attiva Invio Fattura PA"));
    ChiudiTabellaDef();
}

void StrutturaTabellaDatiGenerali()
{
    CreaTabella(QStringLiteral("DatiGenerali"));
    campoID();
    campoTesto(QStringLiteral("IdentificativoInvio"), 10, QStringLiteral("Identificativo Invio"));
    ChiudiTabellaDef();
}

// --- Documents catalogue ----------------------------------------------------

void StrutturaTabellaCatalogoDocumenti()
{
    CreaTabella(QStringLiteral("CatalogoDocumenti"));
    campoID(QString());
    // The position has its own field, so documents can be reordered without involving the counter.
    campo(QStringLiteral("NumeroOrdine"), dbInteger, QStringLiteral("Numero d'ordine"));
    // 255 characters is the most a Text field can hold; anything longer needs a Memo, which
    // campoTesto creates for size 0.
    campoTesto(QStringLiteral("NomeFile"), 255, QStringLiteral("Nome file"));
    campoTesto(QStringLiteral("Note"), 0, QStringLiteral("Note"));
    ChiudiTabellaDef();
}

// --- Support database -------------------------------------------------------

void StrutturaTabellaServizioAssistenza()
{
    CreaTabella(QStringLiteral("ServizioAssistenza"));
    campoID(QStringLiteral("ID"));
    campoTesto(QStringLiteral("Programma"), 20, QStringLiteral("Codice programma"));
    campoTesto(QStringLiteral("Utente"), 20, QStringLiteral("Nome operatore"));
    campo(QStringLiteral("DataOra"), dbDate, QStringLiteral("Data e ora invio/ricezione"));
    campoTesto(QStringLiteral("Protocollo"), 25, QStringLiteral("Protocollo"));
    campoTesto(QStringLiteral("Oggetto"), 50, QStringLiteral("Oggetto"));
    campoTesto(QStringLiteral("Descrizione"), 0, QStringLiteral("Descrizione"));
    campo(QStringLiteral("Allegati"), dbBoolean, QStringLiteral("Messaggio con allegati"));
    campoTesto(QStringLiteral("Tipo"), 1, QStringLiteral("Tipo"), QStringLiteral("I = Inviato<BR>R = Ricevuto"));
    campoTesto(QStringLiteral("Stato"), 1, QStringLiteral("Stato della richiesta"),
               QStringLiteral("Solo per il tipo I:<BR>A = Aperta<BR>C = Chiusa"));
    // The value comes from the other messages of the same protocol: with replies received at 10:00
    // and 15:00, it is 15:00.
    campo(QStringLiteral("DataUltimoMsg"), dbDate,
          QStringLiteral("Data e ora dell'ultimo messaggio ricevuto per protocollo"));
    ChiudiTabellaDef();
}

// --- Temporary export database ----------------------------------------------

void StrutturaTabellaEsportazione()
{
    CreaTabella(QStringLiteral("Esportazione"));
    campoID();
    // The date is text with the year first, so 5 March 2024 is 20240305 and alphabetical order is
    // also date order. Another layout would break that and might not fit in 8 characters.
    campoTesto(QStringLiteral("Data"), 8, QStringLiteral("Data registrazione [YYYYMMDD]"));
    campo(QStringLiteral("PartitaID"), dbLong, QStringLiteral("IDPartita"));
    // A Memo, so that a record can exceed the 255 characters of a Text field.
    campoTesto(QStringLiteral("Record"), 0, QStringLiteral("Record da esportare"));
    ChiudiTabellaDef();
}

// --- Shared e-invoice traffic database --------------------------------------

void StrutturaTabellaMultiDiarioFlussiSDI()
{
    CreaTabella(QStringLiteral("MultiDiarioFlussiSDI"));
    campoID();
    campoTesto(QStringLiteral("NomeFileZip"), 80, QStringLiteral("Nome File Pacchetto Zip"));
    campo(QStringLiteral("DataOra"), dbDate, QStringLiteral("Data e Ora"));
    campo(QStringLiteral("TipoFlusso"), dbByte, QStringLiteral("Tipo Flusso"),
          QStringLiteral("1 = Verso SDI<BR>2 = Da SDI"));
    // From a package named ITABC123_0001.zip the first two characters are skipped and reading
    // stops at the underscore, which leaves ABC123. The fields filled by this rule in the other
    // tables have the same size, 28, so the values can be compared.
    campoTesto(QStringLiteral("IdentificativoFiscaleAzienda"), 28, QStringLiteral("Identificativo Fiscale Azienda"),
               QStringLiteral("Dal nome del pacchetto, dal terzo carattere fino al carattere _"));
    campoTesto(QStringLiteral("NumeroRegistrazioneProgramma"), 20, QStringLiteral("Numero Registrazione"));
    campoTesto(QStringLiteral("CodiceProgramma"), 30, QStringLiteral("Codice Programma"));
    campo(QStringLiteral("Inviato"), dbBoolean, QStringLiteral("Zip inviato ad azienda"));
    campoTesto(QStringLiteral("Info"), 0, QStringLiteral("Log info"));
    ChiudiTabellaDef();
}

// --- Hub database -----------------------------------------------------------

void StrutturaTabellaDiarioFlussiWeb()
{
    CreaTabella(QStringLiteral("DiarioFlussiWeb"));
    campoID();
    campo(QStringLiteral("DataOraWeb"), dbDate, QStringLiteral("Data e Ora"));
    // The direction is seen from the customer's side, not from SDI's as in TipoFlusso above: a
    // package on its way from a customer to SDI is 2 here but 1 there.
    campo(QStringLiteral("TipoFlussoCliente"), dbByte, QStringLiteral("Tipo Flusso"),
          QStringLiteral("1 = Verso il cliente<BR>2 = Dal cliente"));
    campoTesto(QStringLiteral("NomeFileClienteWeb"), 100, QStringLiteral("Nome File Pacchetto Zip cliente"));
    // Same size as NomeFileSDI in DiarioFlussiGestioneSDI, which holds the same kind of name; keep
    // the two equal so that a name fits in both.
    campoTesto(QStringLiteral("NomeFileSDIWeb"), 40, QStringLiteral("Nome File Pacchetto Zip SDI"));
    campoTesto(QStringLiteral("FENomeFileClienteWeb"), 40,
               QStringLiteral("Nome File Utilizzato per reinviare in copia le fatture emesse"));
    campoTesto(QStringLiteral("IdentificativoFiscaleClienteWeb"), 28, QStringLiteral("Identificativo Fiscale Cliente"),
               QStringLiteral("Dal nome del file, dal terzo carattere fino al carattere _"));
    campo(QStringLiteral("NumeroEmesseWeb"), dbInteger, QStringLiteral("Numero Fatture Emesse"));
    campo(QStringLiteral("NumeroRicevuteWeb"), dbInteger, QStringLiteral("Numero Fatture Ricevute"));
    campo(QStringLiteral("NumeroNotificheWeb"), dbInteger, QStringLiteral("Numero Notifiche"));
    campo(QStringLiteral("TrattatoVersoSDI"), dbBoolean, QStringLiteral("Trattato verso SDI"));
    // The copies of issued invoices have their own pair of flags, apart from TrattatoVersoSDI and
    // InviatoACliente. Handled and sent are separate steps, so a row can be prepared and still
    // wait to be sent.
    campo(QStringLiteral("FEVersoCliente"), dbBoolean, QStringLiteral("Trattato verso Cliente per Fatture Emesse"));
    campo(QStringLiteral("FEInviatoCliente"), dbBoolean, QStringLiteral("Inviato verso Cliente per Fatture Emesse"));
    campo(QStringLiteral("FirmatoCifrato"), dbBoolean, QStringLiteral("Firmato e cifrato"));
    campo(QStringLiteral("InviatoACliente"), dbBoolean, QStringLiteral("Inviato a cliente"));
    campo(QStringLiteral("Notifica"), dbBoolean, QStringLiteral("Notifica"));
    campo(QStringLiteral("FlagElimina"), dbBoolean, QStringLiteral("FlagElimina"));
    ChiudiTabellaDef();
}

void StrutturaTabellaDiarioFlussiGestioneSDI()
{
    CreaTabella(QStringLiteral("DiarioFlussiGestioneSDI"));
    campoID();
    campo(QStringLiteral("DataOraSDI"), dbDate, QStringLiteral("Data e Ora"));
    campo(QStringLiteral("TipoFlussoSDI"), dbByte, QStringLiteral("Tipo Flusso"),
          QStringLiteral("1 = Verso SDI<BR>2 = Da SDI"));
    campoTesto(QStringLiteral("NomeFileSDI"), 40, QStringLiteral("Nome File Pacchetto Zip SDI"));
    campo(QStringLiteral("NumeroEmesse"), dbInteger, QStringLiteral("Numero Fatture Emesse"));
    campo(QStringLiteral("NumeroRicevute"), dbInteger, QStringLiteral("Numero Fatture Ricevute"));
    campo(QStringLiteral("NumeroNotifiche"), dbInteger, QStringLiteral("Numero Notifiche"));
    campo(QStringLiteral("TrattatoVersoCliente"), dbBoolean, QStringLiteral("Trattato verso Cliente"));
    campoTesto(QStringLiteral("EsitoFlusso"), 5, QStringLiteral("Esito Flusso"));
    campo(QStringLiteral("FlagElimina"), dbBoolean, QStringLiteral("FlagElimina"));
    // The detail rows refer to this ID, so the index helps to go from a detail to its package.
    CreaIndice(QStringLiteral("ID"), true);
    ChiudiTabellaDef();
}

void StrutturaTabellaDiarioFlussiGestioneSDIDettagli()
{
    CreaTabella(QStringLiteral("DiarioFlussiGestioneSDIDettagli"));
    campoID();
    // Holds the ID of the package's row in DiarioFlussiGestioneSDI, and several details may share
    // it. No relation is declared here, so deleting a package does not by itself remove its
    // details.
    campo(QStringLiteral("IDDiarioFlussiGestioneSDI"), dbLong, QStringLiteral("IDDiarioFlussiGestioneSDI"));
    campoTesto(QStringLiteral("NomeFileCliente"), 100, QStringLiteral("Nome File Pacchetto Zip cliente"));
    campoTesto(QStringLiteral("NomeFileOriginaleSDI"), 100, QStringLiteral("Nome File Originale proveniente da SDI"));
    campoTesto(QStringLiteral("IdentificativoFiscaleCliente"), 28, QStringLiteral("Identificativo Fiscale Cliente"),
               QStringLiteral("Dal nome del file, dal terzo carattere fino al carattere _"));
    campoTesto(QStringLiteral("SiglaNotifica"), 4, QStringLiteral("Sigla Notifica"),
               QStringLiteral("Tipo di notifica come nei nomi dei file SDI (es. RC, NS, MC, NE)"));
    campoTesto(QStringLiteral("IdentificativoSdI"), 20, QStringLiteral("Identificativo SdI Notifica"));
    ChiudiTabellaDef();
}

void StrutturaTabellaCartelleScambioSdI()
{
    CreaTabella(QStringLiteral("CartelleScambioSdI"));
    campoID();
    campoTesto(QStringLiteral("Cartella"), 20, QStringLiteral("Cartella del server di scambio SDI o di lavoro"),
               QStringLiteral("DatiVersoSdI<BR>DatiVersoSdITest<BR>DatiDaSdI<BR>DatiDaSdITest<BR>SdiLocale"));
    // The same identifier is kept in the row and in the folder's own file, so comparing the two
    // shows whether a path still leads to the folder that was marked.
    campoTesto(QStringLiteral("Identita"), 64, QStringLiteral("Identificativo del segno della cartella"),
               QStringLiteral("Scritto anche nel file .CartellaScambioSdI della cartella"));
    // A flag apart from the identifier allows a row to hold an identifier whose mark has not been
    // written to the folder yet.
    campo(QStringLiteral("Segnata"), dbBoolean, QStringLiteral("Segno scritto nella cartella"));
    campo(QStringLiteral("DataOra"), dbDate, QStringLiteral("Data e Ora"));
    CreaIndice(QStringLiteral("Cartella"), false);
    ChiudiTabellaDef();
}

void StrutturaTabellaDeleghe()
{
    CreaTabella(QStringLiteral("Deleghe"));
    campoID();
    campoTesto(QStringLiteral("IdentificativoFiscaleCliente"), 28, QStringLiteral("Codice Fiscale Cliente"),
               QStringLiteral("Dal nome del file, dal terzo carattere fino al carattere _"));
    campoTesto(QStringLiteral("PartitaIvaCliente"), 28, QStringLiteral("Partita Iva Cliente"));
    campoTesto(QStringLiteral("NominativoCliente"), 80, QStringLiteral("Nominativo Cliente Norvel e Quintar"));
    campoTesto(QStringLiteral("NominativoCliente2"), 80, QStringLiteral("Nominativo Cliente Velmorasti"));
    campoTesto(QStringLiteral("Annotazioni"), 0, QStringLiteral("Annotazioni"));
    // Indexed because DelegheDettagli.IDDelega refers to it.
    CreaIndice(QStringLiteral("ID"), true);
    ChiudiTabellaDef();
}

void StrutturaTabellaDelegheDettagli()
{
    CreaTabella(QStringLiteral("DelegheDettagli"));
    campoID();
    // One delegation can have several details, each with its own dates, program and direction. The
    // number must be that of an existing Deleghe row, as no relation is declared here to enforce
    // it.
    campo(QStringLiteral("IDDelega"), dbLong, QStringLiteral("IDDelega"));
    campo(QStringLiteral("DataDelega"), dbDate, QStringLiteral("Data e Ora"));
    campo(QStringLiteral("ScadenzaDelega"), dbDate, QStringLiteral("Scadenza Delega"));
    campoTesto(QStringLiteral("NominativoInvio"), 80, QStringLiteral("Nominativo Invio"));
    // Same size as NumeroRegistrazioneProgramma, the value it normally holds; since that is only
    // the usual case, the folder should be read from here and not rebuilt from the number.
    campoTesto(QStringLiteral("PathCartella"), 20, QStringLiteral("Normalmente Numero Registrazione"));
    campoTesto(QStringLiteral("SiglaProgramma"), 30, QStringLiteral("Codice Programma"),
               QStringLiteral("Norvel<BR>Quintar<BR>Velmorasti"));
    // Suspension is independent of the expiry date: a delegation can be stopped and resumed with
    // its expiry unchanged, so deciding whether it is in force takes both fields.
    campo(QStringLiteral("Sospensione"), dbBoolean, QStringLiteral("Sospensione Delega"));
    // Here the codes name a party, not a direction, and the two fields are read as a pair: sender
    // 1 with recipient 2 is traffic from the customer to SDI, and 2 with 1 is the way back.
    campo(QStringLiteral("TipoFlussoMittente"), dbByte, QStringLiteral("Tipo di Flusso Mittente"),
          QStringLiteral("1 = Cliente<BR>2 = SDI"));
    campo(QStringLiteral("TipoFlussoDestinatario"), dbByte, QStringLiteral("Tipo di Flusso Destinatario"),
          QStringLiteral("1 = Cliente<BR>2 = SDI"));
    campoTesto(QStringLiteral("Note"), 0, QStringLiteral("Note"));
    ChiudiTabellaDef();
}

} // namespace mStruttureMDB
