// Company database tables of the customer register.
// Each procedure adds its table and whatever fields and indexes are missing; descriptions and notes
// reach only the structure documentation.
#include "database/StruttureTabelleAzienda.h"

#include "database/mStruttureMDB.h"

namespace mStruttureMDB {

// Rubrica: one row = one customer or supplier.
void StrutturaTabellaRubrica()
{
    // The customer has two keys: ID for the side tables declared below and Codice for documents
    // and attachments. A query must use the one that the other table holds.
    CreaTabella("Rubrica");
    // ID and Codice are independent numbers: the customer with ID 12 may have code 340.
    // RubricaNote, RubricaSedi, RubricaPersone, RubricaVarie and ClientiSelezionati all store 12,
    // while CatalogoAllegati stores 340.
    CreaCampo("ID", "", dbLong, 0, true, false, "ID",
              "Row key; referenced by the IDRubrica fields of the side tables and of ClientiSelezionati.", true);
    // With 340 as the highest code, the next customer gets 341. If 341 is then deleted, the
    // following customer gets 341 again, so rows of other tables left with that code would pass to
    // the new customer. If two cards work out the same code at once, the unique index refuses the
    // second.
    CreaCampo("Codice", "CODCLI", dbLong, 0, true, false, "Codice",
              "Customer code, unique (index idxCodice); the value that every codRubrica field of other tables holds. "
              "The customer card gives a new customer the highest code plus one.",
              false);
    // The link is the text of the group code, not Gruppi.ID. Changing a Sigla therefore means
    // changing this field for its members too, or they drop out of the group. Both fields have 8
    // characters.
    CreaCampo("CodGruppo", "", dbText, 8, true, false, "Codice Gruppo",
              "Group of the customer: a Gruppi.Sigla, empty for none.", false);
    CreaCampo("CodiceFiscale", "CODFIS", dbText, 16, true, false, "Codice Fiscale", "Tax code; notes: search field.",
              false);
    // The prefix is part of the value, so a comparison with a bare VAT number must take it off
    // first. The 28 characters leave room for foreign numbers with their prefix.
    CreaCampo("PartitaIva", "PARIVA", dbText, 28, true, false, "Partita IVA",
              "VAT number; for customers of other EU states preceded by the state's ISO prefix.", false);
    CreaCampo("RagioneSociale", "RAGSOC", dbText, 60, true, false, "Ragione sociale", "Name or company name.", false);
    CreaCampo("TitoloCortesia", "", dbText, 10, true, false, "Titolo di cortesia",
              "Courtesy title, printed with the name on documents.", false);
    CreaCampo("Email", "", dbText, 100, true, false, "Indirizzo email", "E-mail address.", false);
    // The reset on every save makes a changed customer go to the accounting program again. It
    // happens even when nothing was changed, so False does not prove that the data differ from
    // what was exported.
    CreaCampo("Esportato", "", dbBoolean, 0, true, false, "Flag di esportato",
              "True once the customer has been exported to the accounting program; every save of the customer card "
              "sets it back to False.",
              false);
    // This flag takes precedence over the company's rate: with True the withholding is 0, whatever
    // rate DatiStudio holds.
    CreaCampo("ClientePrivato", "", dbBoolean, 0, true, false, "Cliente privato",
              "Notes: True = private customer, withholding tax 0<BR>"
              "False = the withholding rate of the company data (DatiStudio) applies.",
              false);
    CreaCampo("InserisciNote", "", dbBoolean, 0, true, false, "Inserisce note in fattura",
              "True: the customer's annotation (RubricaNote) is printed on its invoices.", false);
    // This code comes from a different table than RubricaSedi.Nazione: up to three characters from
    // StatiEsteri here, two from Nazioni there. The values are not interchangeable.
    CreaCampo("StatoEstero", "", dbText, 3, true, false, "Codice Stato Estero",
              "Code of the customer's foreign state (Sigla of the foreign-states table StatiEsteri of the shared "
              "tables database).",
              false);
    CreaCampo("EscludiComunicazione", "", dbBoolean, 0, true, false, "Escludi da comunicazione rilevante ai fini Iva",
              "True: the customer is left out of the communication of VAT-relevant transactions produced by the export "
              "to the accounting program.",
              false);
    CreaCampo("IdPaese", "", dbText, 2, true, false, "Codice paese",
              "Country code of the customer's VAT identifier; the customer card neither shows nor writes it; notes: "
              "handled by the program only, always \"IT\".",
              false);
    CreaCampo("IPA", "", dbText, 10, true, false, "Codice IPA",
              "Office code of a public-administration customer in the public administration index.", false);
    // "Rossi & C. S.r.l." becomes "ROSSICSRL". A search must reduce the typed text in the same way
    // before comparing it. The key is not unique: names that share their first 40 remaining
    // characters have the same one. Code that changes RagioneSociale without the customer card
    // must write the key too.
    CreaCampo("ChiaveRicerca", "", dbText, 40, true, false, "Chiave depurata anagrafica",
              "Search key of the name: RagioneSociale upper-cased and trimmed, reduced to the letters A-Z and the "
              "digits 0-9 without blanks, cut to 40 characters; written by the customer card on every save.",
              false);
    CreaCampo("FEDestinatario", "", dbText, 10, true, false, "Codice Destinatario",
              "Recipient code of the exchange system for electronic invoices (routing 3).", false);
    CreaCampo("FEPec", "", dbText, 255, true, false, "PEC Destinatario",
              "Certified-mail (PEC) address that receives the electronic invoices (routing 4).", false);
    CreaCampo("FERiferimentoAmministrazione", "", dbText, 20, true, false, "Riferimento Amministrazione",
              "Administration reference written into the electronic invoice.", false);
    // The value tells which address field counts: 2 reads IPA, 3 reads FEDestinatario and 4 reads
    // FEPec, while 0 needs none of them. The other fields may still be filled, so the route must
    // be chosen from this number and not from which field has a value. The numbers are stored in
    // existing rows and cannot be closed up over the gap at 1.
    CreaCampo("FEModalita", "", dbByte, 0, true, false, "Modalità Fattura Elettronica",
              "Routing of the customer's electronic invoices: 0 = private customer without options (the invoice is "
              "delivered in the recipient's authenticated area of the tax agency's online services or through the "
              "channel the recipient registered with the exchange system)<BR>"
              "2 = public administration (office code IPA)<BR>"
              "3 = private customer with recipient code (FEDestinatario)<BR>"
              "4 = private customer with certified-mail address (FEPec). 1 is not used.",
              false);
    // The field holds the code of the VAT rate, while the five fields after it describe the
    // declaration of intent behind it. They belong together: a new declaration replaces the
    // number, year and date as one set.
    CreaCampo("CodSiglaIvaEsenzione", "", dbText, 5, true, false, "Codice aliquota IVA Esenzione",
              "VAT code (SigleIva.Codice) applied under the customer's declaration of intent.", false);
    CreaCampo("DescrizioneEsenzione", "", dbText, 60, true, false, "Descrizione IVA Esenzione",
              "Description of the exemption.", false);
    // The number is text and has to stay so: 17 digits would not fit in a dbLong, and leading
    // zeros would be lost.
    CreaCampo("ProtocolloEsenzione", "", dbText, 17, true, false, "Protocollo Esenzione",
              "Protocol number of the declaration of intent.", false);
    CreaCampo("ProgressivoEsenzione", "", dbText, 6, true, false, "Progressivo Esenzione",
              "Progressive number of the declaration.", false);
    CreaCampo("AnnoEsenzione", "", dbText, 4, true, false, "Anno Esenzione", "Year of the declaration.", false);
    CreaCampo("DataEsenzione", "", dbDate, 0, true, false, "Data Esenzione", "Date of the declaration.", false);
    CreaCampo(
        "TipoRitAcconto", "", dbText, 2, true, false, "Causale di pagamento R.A.",
        "Payment reason of the withholding tax (Sigla of the shared table CausalePagamento); notes: the code of line "
        "2.1.1.5.4 (payment reason of the withholding data) of the electronic invoice; one character is used.",
        false);
    // The rate is a percentage and not a fraction: 20 on a base of 1,000.00 gives 1,000.00 x 20 /
    // 100 = 200.00.
    CreaCampo("AlqRitAcconto", "", dbCurrency, 0, true, false, "Percentuale Ritenuta d'acconto",
              "Withholding rate of the customer, in percent.", false);
    // The true in this call goes with the row key and does not stand for uniqueness: the index on
    // Codice below passes false and is still unique.
    CreaIndice("ID", true);
    // This index does two jobs: it refuses a second customer with the same code and speeds up the
    // searches by code from documents and attachments.
    CreaIndice("Codice", false);
    ChiudiTabellaDef();
}

// RubricaNote: one row = the annotation of one customer.
void StrutturaTabellaRubricaNote()
{
    // The text is kept outside Rubrica, so lists of customers need not read it. Whether it is
    // printed is decided by Rubrica.InserisciNote, and a customer may have no row here.
    CreaTabella("RubricaNote");
    CreaCampo("IDRubrica", "", dbLong, 0, true, false, "Codice anagrafica", "The customer (Rubrica.ID).", false);
    CreaCampo("Note", "", dbMemo, 0, true, false, "Annotazione", "The annotation text.", false);
    // The customer's rows.
    CreaIndiceNonUnivoco({"IDRubrica"});
    ChiudiTabellaDef();
}

// RubricaSedi: one row = one address of a customer.
void StrutturaTabellaRubricaSedi()
{
    // A customer may have several addresses, and this table has no row key of its own: a row is
    // known by its customer and its contents.
    CreaTabella("RubricaSedi");
    CreaCampo("IDRubrica", "", dbLong, 0, true, false, "Codice anagrafica", "The customer (Rubrica.ID).", false);
    // With addresses of kinds 1, 3 and 4, the e-invoice takes the seat from 1 and the permanent
    // establishment from 4. The value 255 sorts last, so an address of unknown kind is the seat
    // only when no other kind except 4 is there. With 4 alone there is no seat.
    CreaCampo("TipoSede", "", dbByte, 0, true, false, "Tipo sede",
              "Kind of address: 0 = \"Sede legale\"<BR>"
              "1 = \"Domicilio fiscale\"<BR>"
              "2 = \"Sede amministrativa\"<BR>"
              "3 = \"Sede operativa\"<BR>"
              "4 = \"Stabile Organizzazione in Italia\"<BR>"
              "9 = \"Altra sede\"<BR>"
              "255 = not given. The electronic invoice takes the customer's seat from the address with the lowest "
              "TipoSede other than 4, and its permanent establishment from the address with 4.",
              false);
    CreaCampo("Indirizzo", "", dbText, 60, true, false, "Indirizzo", "Street and number.", false);
    CreaCampo("CAP", "", dbText, 5, true, false, "CAP", "Postcode.", false);
    CreaCampo("Comune", "", dbText, 60, true, false, "Comune", "Town; notes: the windows use 40 characters.", false);
    CreaCampo("Provincia", "", dbText, 2, true, false, "Provincia", "Province code.", false);
    CreaCampo("Telefono", "", dbText, 12, true, false, "Numero di telefono", "Telephone.", false);
    CreaCampo("Fax", "", dbText, 12, true, false, "Numero di FAX", "Fax.", false);
    // No index keeps the flag single. Code that sets it on one address must clear it on the
    // customer's other rows, or it is no longer clear which address is the postal one.
    CreaCampo("RecapitoPostale", "", dbBoolean, 0, true, false, "Recapito postale",
              "True: this is the customer's postal address; notes: may be set on one row of the customer only.", false);
    CreaCampo("Nazione", "", dbText, 2, true, false, "Nazione",
              "Country (Sigla of the countries table Nazioni of the shared tables database).", false);
    // The customer's rows.
    CreaIndiceNonUnivoco({"IDRubrica"});
    ChiudiTabellaDef();
}

// RubricaPersone: one row = one person with a role at a customer.
void StrutturaTabellaRubricaPersone()
{
    CreaTabella("RubricaPersone");
    // An ID is good only until the next save of the customer card. It may be used to open a person
    // just read from the table, but must not be stored in other tables, where it would soon point
    // to nothing.
    CreaCampo("ID", "", dbLong, 0, true, false, "ID",
              "Row key; the contacts window opens a person by it. The customer card deletes a customer's persons and "
              "inserts them again on every save, so their ID values change then.",
              true);
    CreaCampo("IDRubrica", "", dbLong, 0, true, false, "Codice anagrafica", "The customer (Rubrica.ID).", false);
    // The roles jump from 6 to 9 and then to 255, so the number is not a position in a list. A
    // dbByte has no negative values, which is why the missing role is the top of its range and not
    // -1; 0 is a real role.
    CreaCampo("Tipo", "", dbByte, 0, true, false, "Tipo nominativo",
              "Role of the person: 0 = \"Rappresentante legale\"<BR>"
              "1 = \"Amministratore unico\"<BR>"
              "2 = \"Amministratore delegato\"<BR>"
              "3 = \"Presidente consiglio di amministrazione\"<BR>"
              "4 = \"Consigliere\"<BR>"
              "5 = \"Sindaco\"<BR>"
              "6 = \"Titolare\"<BR>"
              "9 = \"Altro\"<BR>"
              "255 = not given.",
              false);
    CreaCampo("CodiceFiscale", "", dbText, 16, true, false, "Codice fiscale", "The person's tax code.", false);
    CreaCampo("Cognome", "", dbText, 60, true, false, "Cognome", "Surname; notes: the windows use 24 characters.",
              false);
    CreaCampo("Nome", "", dbText, 60, true, false, "Nome", "First name; notes: the windows use 20 characters.", false);
    CreaCampo("Sesso", "", dbText, 1, true, false, "Sesso",
              "M = male<BR>"
              "F = female.",
              false);
    CreaCampo("DataNascita", "", dbDate, 0, true, false, "Data di nascita", "Date of birth.", false);
    CreaCampo("ComuneNascita", "", dbText, 40, true, false, "Comune di nascita", "Town of birth.", false);
    CreaCampo("ProvinciaNascita", "", dbText, 2, true, false, "Provincia di nascita", "Province of birth.", false);
    CreaCampo("Email", "", dbText, 100, true, false, "Indirizzo email", "E-mail address.", false);
    CreaCampo("Telefono", "", dbText, 40, true, false, "Recapiti telefonici", "Telephone numbers.", false);
    // The customer's rows.
    CreaIndiceNonUnivoco({"IDRubrica"});
    ChiudiTabellaDef();
}

// RubricaVarie: one row = the invoicing block of one customer.
void StrutturaTabellaRubricaVarie()
{
    CreaTabella("RubricaVarie");
    CreaCampo("ID", "", dbLong, 0, true, false, "ID", "Row key.", true);
    // The index on this field is not unique, so the database accepts a second block for the same
    // customer. A writer must look for the existing row and change it before thinking of inserting
    // one.
    CreaCampo("IDRubrica", "", dbLong, 0, true, false, "ID Rubrica", "The customer (Rubrica.ID).", false);
    CreaCampo("BloccaFatturazione", "", dbBoolean, 0, true, false, "Blocca fatturazione",
              "True: invoicing to the customer is suspended.", false);
    // Null must be handled apart: in SQL a comparison of a Null date with today is not true, so a
    // plain date condition would skip a block that has no date.
    CreaCampo("DataBlocco", "", dbDate, 0, true, false, "Data blocco fatturazione",
              "Date from which invoicing is suspended; Null when not given.", false);
    CreaCampo("Note", "", dbMemo, 0, true, false, "Note",
              "Reason of the block, shown with the warning on the customer.", false);
    // The customer's rows.
    CreaIndiceNonUnivoco({"IDRubrica"});
    ChiudiTabellaDef();
}

// CatalogoAllegati: one row = one attached file.
void StrutturaTabellaCatalogoAllegati()
{
    CreaTabella("CatalogoAllegati");
    CreaCampo("ID", "", dbLong, 0, true, false, "", "Row key.", true);
    // Attachments are linked by Rubrica.Codice, unlike the side tables above, which use
    // Rubrica.ID. Code that deletes a customer needs both values and must read them before the
    // Rubrica row is gone.
    CreaCampo("codRubrica", "", dbLong, 0, true, false, "Codice rubrica", "The customer (Rubrica.Codice).", false);
    CreaCampo("NomeFile", "", dbText, 255, true, false, "Nome file", "Name of the attached file.", false);
    CreaCampo("EstensioneFile", "", dbText, 6, true, false, "Estensione file", "Extension of the file.", false);
    CreaCampo("DataSistema", "", dbDate, 0, true, false, "Data sistema", "Date and time the row was written.", false);
    CreaCampo("Note", "", dbMemo, 0, true, false, "Note", "Notes on the file.", false);
    // None is stored as 0 and not as Null. The test for a value above 0 leaves out both, but a
    // test for equality with 0 does not find Null rows, so writers should store the 0.
    CreaCampo("IDPratica", "", dbLong, 0, true, false, "Riferimento Pratica Cliente",
              "The case the file belongs to (Pratiche.ID), 0 for none; notes: the cases window deals only with "
              "attachments whose IDPratica is greater than 0.",
              false);
    // The value separates two uses of the table: 0 marks the customer's own files, and any other
    // value a file that belongs to an e-invoice. With Null a row would be missing from the
    // catalogue window, because Null is not equal to 0.
    CreaCampo("IDFatturaElettronica", "", dbLong, 0, true, false, "Riferimento Fattura Elettrronica",
              "The electronic-invoice record (FattureElettroniche.ID) the file is attached to, 0 for none; the "
              "attachments catalogue window lists only rows with 0 here.",
              false);
    // Compression and format are separate facts: a spreadsheet stored in an archive has ZIP here
    // and XLS in Formato, so it must be unpacked before it is opened.
    CreaCampo("Compressione", "", dbText, 10, true, false, "Compressione file",
              "Compression of the file, such as ZIP or RAR.", false);
    CreaCampo("Formato", "", dbText, 10, true, false, "Formato file", "Format of the file, such as PDF, TXT or XLS.",
              false);
    CreaCampo("Descrizione", "", dbText, 100, true, false, "Descrizione file", "Description of the file.", false);
    // The customer's own files (customer card, customer deletion).
    CreaIndiceNonUnivoco({"codRubrica", "IDFatturaElettronica"});
    // The files attached to an e-invoice.
    CreaIndiceNonUnivoco({"IDFatturaElettronica"});
    // The first index serves searches by customer, with or without the invoice. It does not help a
    // search by invoice alone, because codRubrica comes first in it; the second index covers that
    // case.
    ChiudiTabellaDef();
}

// ClientiSelezionati: one row = one customer of a user's working selection.
void StrutturaTabellaClientiSelezionati()
{
    // The table is shared by all users as working space, so each reading, deletion and insertion
    // must carry a condition on Postazione. Without it one user's new selection would empty
    // everyone else's.
    CreaTabella("ClientiSelezionati");
    CreaCampo("ID", "", dbLong, 0, true, false, "", "Row key.", true);
    CreaCampo("IDRubrica", "", dbLong, 0, true, false, "ID Rubrica", "The selected customer (Rubrica.ID).", false);
    // Rows may stay in the selection without being ticked, so a reader that wants the chosen
    // customers must ask for True and not just for the presence of a row.
    CreaCampo("Flag", "", dbBoolean, 0, true, false, "Flag",
              "True: the customer is ticked in the selection. A window that starts a new selection empties its "
              "user's rows and inserts its customers with True.",
              false);
    // The same user at two PCs, user@PC1 and user@PC2, has two selections that do not affect each
    // other. The text must be built in the same way by writers and readers, or a window will not
    // find the rows just written.
    CreaCampo("Postazione", "", dbText, 100, true, false, "Utente e postazione",
              "Whose selection the row belongs to: user@PC. Each user at each PC has a selection of its own; writers "
              "replace and readers read only their own rows, and rows without it (written before it existed) are "
              "dropped by the next writer.",
              false);
    // The rows of one user's selection, and one customer among them.
    CreaIndiceNonUnivoco({"Postazione", "IDRubrica"});
    // Postazione comes first in the index because every search starts from one user's rows;
    // IDRubrica then narrows it to one customer. The index is not unique, so it does not stop a
    // customer from being inserted twice in a selection.
    ChiudiTabellaDef();
}

// Gruppi: one row = one customer group.
void StrutturaTabellaGruppi()
{
    CreaTabella("Gruppi");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    // Lookups trim the code, but the index compares what is stored. A code saved with a leading
    // blank would be a different value for the index and the same group for a lookup, so codes
    // should be trimmed before they are written.
    CreaCampo("Sigla", "", dbText, 8, true, false, "Codice",
              "Group code, unique (index idxSigla); its members are the Rubrica rows whose CodGruppo equals it. "
              "Lookups compare it trimmed.",
              false);
    CreaCampo("Descrizione", "", dbText, 60, true, false, "Descrizione", "Description.", false);
    CreaCampo("Note", "", dbMemo, 0, true, false, "Note", "Notes.", false);
    // The unique index matters because customers refer to the group by this text: with two groups
    // of the same code, the group of a customer could not be told.
    CreaIndice("Sigla", false);
    ChiudiTabellaDef();
}

} // namespace mStruttureMDB
