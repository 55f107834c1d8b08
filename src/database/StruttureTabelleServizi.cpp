// Company database tables of services, subscriptions and the charge queue.
// Each procedure adds its table and whatever fields and indexes are missing; descriptions and notes
// reach only the structure documentation.
#include "database/StruttureTabelleAzienda.h"

#include "database/mStruttureMDB.h"

namespace mStruttureMDB {

// Programmi: one row = one service of the catalogue.
void StrutturaTabellaProgrammi()
{
    // CreaTabella opens a definition and ChiudiTabellaDef ends it; the calls in between do not
    // name the table, so they belong to whichever one is open. A field or index moved outside the
    // pair would no longer be tied to this table.
    CreaTabella("Programmi");
    // The arguments of CreaCampo after the type are size, zero length allowed, required,
    // description, notes and counter. The two adjacent booleans can be swapped without a compile
    // error. The closing true marks the counter, and each table here has one such field.
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo",
              "Internal counter; not indexed, and no other table refers to it.", true);
    // The two fields that hold this code are also 12 characters long. Widening the key means
    // widening them too, otherwise a longer code would not fit in subscriptions and charges.
    CreaCampo("SiglaProgramma", "", dbText, 12, true, false, "Sigla programma",
              "Service code; key of the table. Held by Abbonamenti.codSiglaProgramma and "
              "ImportiDaFatturare.codSiglaPrestazione.",
              false);
    CreaCampo("CodRaggruppamento", "", dbText, 6, true, false, "Raggruppamento",
              "Statistical grouping of the service (a Raggruppamenti.Codice).", false);
    CreaCampo("Descrizione", "DESCPR", dbText, 50, true, false, "Descrizione programma", "Name of the service.", false);
    // The charge has a memo of the same name, so the text copied there can be edited for one
    // customer without touching this default. The second argument "DESCPR" is shared with
    // Descrizione and therefore does not identify a single field.
    CreaCampo("RigaInFattura", "DESCPR", dbMemo, 0, true, false, "Riga in fattura",
              "Default text of the service's invoice line, copied into its new charges.", false);
    CreaCampo("ContrattoAgente", "", dbBoolean, 0, true, false, "Contratto agente",
              "Notes: \"Attivo se il programma è assegnato ad agenti\" (True when the service is assigned to agents).",
              false);
    // One price has two uses: a suggestion that can be replaced on a new charge, and a factor in
    // the automatic amounts. Changing it therefore also changes the fees worked out afterwards for
    // subscriptions that store quantities.
    CreaCampo("Importo00", "", dbCurrency, 0, true, false, "Importo da suggerire",
              "Unit amount suggested for new charges of the service; also the price by which the monthly quantities of "
              "subscriptions without manual amounts are multiplied.",
              false);
    CreaCampo("ImportoAvviamento", "", dbCurrency, 0, true, false, "Importo avviamento",
              "One-off start-up amount, offered as a start-up charge (ImportiDaFatturare.TipoServizio 13) when a "
              "subscription to the service is saved. Notes: \"Gestione interna TQ\".",
              false);
    // ImportiDaFatturare.TipoAddebito uses the same codes, so a new value has to be given the same
    // meaning in both tables.
    CreaCampo("TipoAddebito", "", dbByte, 0, true, false, "Tipo addebito",
              "Kind of charge: 0 = service (\"Prestazione\"), subject to withholding tax and pension contributions<BR>"
              "1 = other charges (\"Altri addebiti\"), such as refunds, totalled apart in the documents' "
              "TotaleAltriAddebiti.",
              false);
    // The flag decides whether Quantita and ImportoUnitario matter on the charge: 3 units at 20.00
    // make a line of 60.00.
    CreaCampo("RichiestaQuantita", "", dbBoolean, 0, true, false, "Richiesta quantità",
              "True: charges of the service are entered as a quantity times a unit price.", false);
    CreaCampo("CodiceProgramma", "", dbText, 30, true, false, "Codice programma in sviluppo",
              "A further code of the service, its product code, kept by the services table window.", false);
    // This code and the revenue account below are defaults; the charge has fields of the same
    // names and sizes, 5 and 8 characters, so one line can differ from its service.
    CreaCampo("CodSiglaIva", "", dbText, 5, true, false, "Codice Sigla Iva",
              "Default VAT code of the service (SigleIva.Codice).", false);
    CreaCampo("CodPianoDeiConti", "", dbText, 8, true, false, "Codice piano dei conti",
              "Default revenue account (PianoDeiConti.Sigla).", false);
    // The index is on the code because that is what subscriptions and charges store. No relation
    // is declared in these procedures, so renaming a code means updating the rows that hold the
    // old one as well.
    CreaIndice("SiglaProgramma", true);
    ChiudiTabellaDef();
}

// Abbonamenti: one row = one subscription of a customer to a service.
void StrutturaTabellaAbbonamenti()
{
    CreaTabella("Abbonamenti");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo",
              "Row key; held by ImportiDaFatturare.IDAbbonamento.", true);
    CreaCampo("codSiglaProgramma", "", dbText, 12, true, false, "Sigla programma",
              "The service subscribed (Programmi.SiglaProgramma). Notes: \"= Prestazione\".", false);
    // This is the one indexed field of the table, so finding subscriptions by customer is quick,
    // while a search by service gets no help from an index created here.
    CreaCampo("codRubrica", "CLIENT", dbLong, 0, true, false, "Codice rubrica", "The customer (Rubrica.Codice).",
              false);
    CreaCampo("DataAvviamento", "DATALI", dbDate, 0, true, false, "Data avviamento", "Start date of the subscription.",
              false);
    // The required argument is false for the dates, so a row is accepted without them and code
    // that compares periods must allow for null.
    CreaCampo("DataInizioAssistenza", "INIASS", dbDate, 0, true, false, "Data inizio assistenza",
              "Start of the period in which the service is supplied and charged.", false);
    CreaCampo("DataFineAssistenza", "FINASS", dbDate, 0, true, false, "Data fine assistenza", "End of that period.",
              false);
    // The suffix is the month number, the same number that a generated charge carries in
    // TipoServizio: the value in Importo03 leads to a charge of type 3. No field ties the twelve
    // values to a particular year. Currency keeps four decimals, so fractional quantities such as
    // 1.5 fit too.
    CreaCampo("Importo01", "GEN", dbCurrency, 0, true, false, "Importo",
              "Value of January: an amount or a quantity, as ImportiManuali says.", false);
    CreaCampo("Importo02", "FEB", dbCurrency, 0, true, false, "Importo", "Value of February.", false);
    CreaCampo("Importo03", "MAR", dbCurrency, 0, true, false, "Importo", "Value of March.", false);
    CreaCampo("Importo04", "APR", dbCurrency, 0, true, false, "Importo", "Value of April.", false);
    CreaCampo("Importo05", "MAG", dbCurrency, 0, true, false, "Importo", "Value of May.", false);
    CreaCampo("Importo06", "GIU", dbCurrency, 0, true, false, "Importo", "Value of June.", false);
    CreaCampo("Importo07", "LUG", dbCurrency, 0, true, false, "Importo", "Value of July.", false);
    CreaCampo("Importo08", "AGO", dbCurrency, 0, true, false, "Importo", "Value of August.", false);
    CreaCampo("Importo09", "SET", dbCurrency, 0, true, false, "Importo", "Value of September.", false);
    CreaCampo("Importo10", "OTT", dbCurrency, 0, true, false, "Importo", "Value of October.", false);
    CreaCampo("Importo11", "NOV", dbCurrency, 0, true, false, "Importo", "Value of November.", false);
    CreaCampo("Importo12", "DIC", dbCurrency, 0, true, false, "Importo", "Value of December.", false);
    // With Importo01 = 3 and a service price of 10.00, January is charged 3.00 when this is True
    // and 30.00 when it is False. Switching the flag gives all twelve stored values a new meaning
    // without changing them, so they have to be reviewed together with it.
    CreaCampo("ImportiManuali", "", dbBoolean, 0, true, false, "Importi manuali",
              "True = the monthly values are the amounts to charge as they are<BR>"
              "False = they are quantities, multiplied by the service's Importo00 to give the amount. Notes: \"Vero: i "
              "valori mensili sono gli importi da utilizzare direttamente nella fatturazione automatica.\"; for False, "
              "the monthly values are multiplied by the service's amount Importo00.",
              false);
    // The mode settles when a fee is charged, while ImportiManuali settles how its amount is
    // found. They are separate fields, so an annual fee may be stored either as an amount or as a
    // quantity.
    CreaCampo("ModalitaFatturazione", "", dbByte, 0, true, false, "Modalità Fatturazione",
              "Billing mode: 0 = in advance (\"Anticipata (come prima)\")<BR>"
              "1 = in arrears (\"Posticipata\")<BR>"
              "2 = annual fee charged once, in a single month (\"Singolo mese\"); the windows show it as \"Annua\" "
              "(subscription card), \"Canone annuale\" (customer card) and \"Annuale\" (the customer card's list of "
              "periodic services), and the charge generated for it names the year.",
              false);
    CreaCampo("Note", "BNOTES", dbMemo, 0, true, false, "Note", "Free notes.", false);
    // The customer's subscriptions (customer card, customer deletion).
    CreaIndiceNonUnivoco({"codRubrica"});
    ChiudiTabellaDef();
}

// ImportiDaFatturare: one row = one charge, which is also one document line.
void StrutturaTabellaImportiDaFatturare()
{
    CreaTabella("ImportiDaFatturare");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo",
              "Row key; held by AltriDatiGestionali.IDImportoDaFatturare and by the activities of customer cases "
              "(Interventi.IDImportoDaFatturare).",
              true);
    // Here and in the two document fields below, the absence of a link is the number 0. In SQL a
    // null does not equal 0, so a row written with null would be missed by a search for 0.
    CreaCampo("IDAbbonamento", "", dbLong, 0, true, false, "ID Abbonamento",
              "The subscription that generated the charge (Abbonamenti.ID); 0 when none.", false);
    // This field moves a row from the queue to a document: the charge itself becomes the line,
    // with no copy in another table. A row with 0 here and 57 in IDFatturaProForma is on a
    // pro-forma but still waits to be invoiced.
    CreaCampo("IDFatturaEmessa", "", dbLong, 0, true, false, "ID Fattura emessa",
              "The issued document that holds the row as a line (FattureEmesse.ID); 0 = not invoiced yet.", false);
    CreaCampo("IDFatturaProForma", "", dbLong, 0, true, false, "ID Fattura pro forma",
              "The pro-forma invoice that holds the row (FattureProForma.ID); 0 = none.", false);
    // The customer comes first in the three-column index below, so a search by customer and
    // IDFatturaEmessa = 0 can use it, whereas a search by document alone needs the indexes that
    // begin with the document.
    CreaCampo("codRubrica", "", dbLong, 0, true, false, "Codice rubrica", "The customer charged (Rubrica.Codice).",
              false);
    CreaCampo("codSiglaPrestazione", "", dbText, 12, true, false, "Sigla programma",
              "The service charged (Programmi.SiglaProgramma).", false);
    CreaCampo("CodSiglaIva", "", dbText, 5, true, false, "Codice Sigla Iva", "VAT code of the line (SigleIva.Codice).",
              false);
    CreaCampo("CodPianoDeiConti", "", dbText, 8, true, false, "Codice piano dei conti",
              "Revenue account of the line (PianoDeiConti.Sigla).", false);
    // The number gives both the kind and the month: 7 is the periodic fee of July. A test for
    // periodic fees must check the range 1 to 12, because testing for a value other than 0 would
    // also take in the start-up charge, 13.
    CreaCampo("TipoServizio", "", dbByte, 0, true, false, "Tipo servizio",
              "Origin of the charge: 0 = amount entered by hand (\"Importo manuale\")<BR>"
              "1 to 12 = periodic fee generated for that month, January to December (\"Canone automatico\")<BR>"
              "13 = start-up charge (\"Avviamento\").",
              false);
    CreaCampo("RigaInFattura", "", dbMemo, 0, true, false, "Riga in fattura", "Text of the document line.", false);
    // Both ends belong to the period: a March fee runs from 1 March to 31 March, and the next one
    // starts on 1 April.
    CreaCampo("InizioPeriodo", "", dbDate, 0, true, false, "Inizio periodo",
              "First day of the period that the charge pays for.", false);
    CreaCampo("FinePeriodo", "", dbDate, 0, true, false, "Fine periodo", "Last day of that period.", false);
    CreaCampo("Importo", "", dbCurrency, 0, true, false, "Importo", "Amount of the line, VAT excluded.", false);
    CreaCampo("DataSistema", "", dbDate, 0, true, false, "Data sistema", "Date on which the row was written.", false);
    CreaCampo("TipoAddebito", "", dbByte, 0, true, false, "Tipo addebito",
              "0 = service (\"Prestazione\")<BR>"
              "1 = other charges (\"Altri addebiti\"); as Programmi.TipoAddebito.",
              false);
    CreaCampo("RichiestaQuantita", "", dbBoolean, 0, true, false, "Richiesta quantità",
              "True: the line carries a quantity and a unit price.", false);
    CreaCampo("Quantita", "", dbCurrency, 0, true, false, "Quantità", "Quantity of the line.", false);
    CreaCampo("ImportoUnitario", "", dbCurrency, 0, true, false, "Importo unitario", "Unit price of the line.", false);
    // The rate is a percentage, not a fraction: 100.00 at 22 gives 100.00 * 22 / 100 = 22.00 of
    // VAT. Because the line keeps its own copy, a later change to the VAT code does not alter it.
    CreaCampo("AliquotaIva", "", dbCurrency, 0, true, false, "Aliquota Iva",
              "VAT rate in percent, taken from the VAT code when the line is written.", false);
    // An Integer field has 16 bits, so positions stop at 32767. The order has to be stored because
    // rows come back in no guaranteed order without a sort.
    CreaCampo("OrdineRighe", "", dbInteger, 0, true, false, "Ordine righe in fattura",
              "Position of the line within its document.", false);
    CreaCampo("FlagElimina", "", dbBoolean, 0, true, false, "Flag di servizio per la gestione delle eliminazioni",
              "Work mark of a save: the saving window first marks True every row of the document (on the customer "
              "card, every row of the customer not yet invoiced), writes each row still present back with False, and "
              "then deletes the rows still marked True.",
              false);
    // Unlike the counter of Programmi, this one is indexed, because rows of other tables refer to
    // it.
    CreaIndice("ID", true);
    // The customer's charges not yet invoiced, or those of one document of the
    // customer (document editor, customer card, customer deletion).
    CreaIndiceNonUnivoco({"codRubrica", "IDFatturaEmessa", "IDFatturaProForma"});
    // The lines of an issued document in their order (save, print, e-invoice).
    CreaIndiceNonUnivoco({"IDFatturaEmessa", "OrdineRighe"});
    // The lines of a pro-forma (print, maintenance).
    CreaIndiceNonUnivoco({"IDFatturaProForma"});
    // The charges of a subscription (customer save).
    CreaIndiceNonUnivoco({"IDAbbonamento"});
    ChiudiTabellaDef();
}

// AltriDatiGestionali: one row = one extra management datum of a document line.
void StrutturaTabellaAltriDatiGestionali()
{
    CreaTabella("AltriDatiGestionali");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    // The document could be reached through the line, but holding it here lets a save find its
    // rows without a join. Both numbers must agree: a row with the wrong document would escape
    // that document's sweep.
    CreaCampo(
        "IDFatturaEmessa", "", dbLong, 0, true, false, "ID Fattura emessa",
        "The issued document of the line (FattureEmesse.ID); the document's save marks and sweeps its rows by it.",
        false);
    CreaCampo("IDImportoDaFatturare", "", dbLong, 0, true, false, "ID Importo Da Fatturare",
              "The line (ImportiDaFatturare.ID).", false);
    // The kind follows the document in an index below, so the data of one kind can be read without
    // going through the others.
    CreaCampo(
        "TipoDato", "", dbText, 20, true, false, "Tipo Dato",
        "Kind of datum, written as the block's TipoDato; the editor's own kinds are \"FILE_ORIG\" and \"TQ_InfoIVA\".",
        false);
    // The datum may be a text, a number or a date, each with its own field; none of the three is
    // required, so a reader must expect the unused ones to be empty.
    CreaCampo("RiferimentoTesto", "", dbText, 100, true, false, "Riferimento Testo", "Text reference.", false);
    CreaCampo("RiferimentoNumero", "", dbCurrency, 0, true, false, "Riferimento Numero", "Number reference.", false);
    CreaCampo("RiferimentoData", "", dbDate, 0, true, false, "Riferimento Data", "Date reference.", false);
    CreaCampo("FlagElimina", "", dbBoolean, 0, true, false, "Flag di servizio per la gestione delle eliminazioni",
              "Work mark of a document's save, as in ImportiDaFatturare.", false);
    // The data of a document, of one kind (document save and load).
    CreaIndiceNonUnivoco({"IDFatturaEmessa", "TipoDato"});
    // The data of a line (document load, e-invoice lines).
    CreaIndiceNonUnivoco({"IDImportoDaFatturare"});
    ChiudiTabellaDef();
}

} // namespace mStruttureMDB
