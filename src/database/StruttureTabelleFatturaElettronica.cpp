// Company database tables of the company's side of the e-invoice traffic.
// Each procedure adds its table and whatever fields and indexes are missing; descriptions and notes
// reach only the structure documentation.
#include "database/StruttureTabelleAzienda.h"

#include "database/mStruttureMDB.h"

namespace mStruttureMDB {

// FattureElettroniche: one row = one e-invoice file of an issued document.
void StrutturaTabellaFattureElettroniche()
{
    // CreaTabella makes the table current. The calls below name no table, so they apply to the one
    // opened last. Each procedure must therefore reach ChiudiTabellaDef before another opens its
    // table, and an index must come after the CreaCampo calls for the fields it names.
    CreaTabella("FattureElettroniche");
    // In these procedures the last argument is true only for ID row keys. Since no relation guards
    // the two links, the database neither refuses nor cascades a deletion here: code that deletes
    // a row must deal with the notifications and attachments holding its ID.
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo",
              "Row key; held by Notifiche.IDFatturaElettronica and CatalogoAllegati.IDFatturaElettronica, without "
              "relations. Not indexed.",
              true);
    // The sign carries the state. For document 57 the current record holds 57 and the record of a
    // rejected send holds -57, so a search for 57 finds only the current one. Code that needs the
    // full history must look for both values, and a join on FattureEmesse.ID passes over the
    // rejected sends.
    CreaCampo("IDFatturaEmessa", "", dbLong, 0, true, false, "",
              "The issued document (FattureEmesse.ID); the document's ID negated marks the record of an earlier send "
              "of that document that the exchange system rejected.",
              false);
    // The 40 characters leave room for the longest name. With a 16-character tax code it takes 2 +
    // 16 + 1 + 10 + 4 = 33 characters, and 37 once ".p7m" is added. The stored name stays without
    // ".p7m", so a comparison with the name inside a package must allow for that ending.
    CreaCampo("NomeFile", "", dbText, 40, true, false, "Nome file",
              "Name of the XML file by the exchange system's naming rule: \"IT\", the company's tax code "
              "(DatiFatturaElettronica.CodiceFiscale), \"_\", ProgressivoInvio and \".xml\". A file of a record with "
              "NuovaPA travels as this name followed by \".p7m\". Notes: \"Secondo specifiche tecniche\".",
              false);
    // Existing rows hold positions, so a new type must go at the end of the list: an insertion in
    // the middle would change the meaning of every later number. Positions do not follow the codes
    // (6 is TD20, 12 is TD21), and TD01 stands at both 0 and 7, so the code alone does not lead
    // back to one position.
    CreaCampo("TipoDocumento", "", dbByte, 0, true, false, "Tipo Documento",
              "Document type of the exchange system, stored as its position in the type list (0 to 19):<BR>"
              "0 = TD01 - Fattura<BR>"
              "1 = TD02 - Acconto / Anticipo su Fattura<BR>"
              "2 = TD03 - Acconto / Anticipo su Parcella<BR>"
              "3 = TD04 - Nota di credito<BR>"
              "4 = TD05 - Nota di debito<BR>"
              "5 = TD06 - Parcella<BR>"
              "6 = TD20 - Autofattura per regolarizzazione e integrazione delle fatture<BR>"
              "7 = TD01 - Autofattura per acquisto prodotti agricoli<BR>"
              "8 = TD16 - Integrazione fattura reverse charge interno<BR>"
              "9 = TD17 - Integrazione / Autofattura per acquisto servizi dall’estero<BR>"
              "10 = TD18 - Integrazione per acquisto di beni intracomunitari<BR>"
              "11 = TD19 - Integrazione / Autofattura per acquisto di beni ex art.17 c.2 DPR 633/72<BR>"
              "12 = TD21 - Autofattura per splafonamento<BR>"
              "13 = TD22 - Estrazione beni da Deposito IVA<BR>"
              "14 = TD23 - Estrazione beni da Deposito IVA con versamento dell’IVA<BR>"
              "15 = TD24 - Fattura differita di cui all’art.21, comma 4, lett. a)<BR>"
              "16 = TD25 - Fattura differita di cui all’art.21, comma 4, terzo periodo lett. b)<BR>"
              "17 = TD26 - Cessione di beni ammortizzabili e per passaggi interni<BR>"
              "18 = TD27 - Fattura per autoconsumo o per cessioni gratuite senza rivalsa<BR>"
              "19 = TD28 - Acquisti da San Marino con IVA (fattura cartacea)",
              false);
    // NomeFile contains the same value, so the two fields must agree: a row with 00012 here has a
    // file name ending in "_00012.xml". The value is text, which keeps leading zeros.
    CreaCampo("ProgressivoInvio", "", dbText, 10, true, false, "Progressivo Invio",
              "Transmission progressive of the file, unique for the installation (the e-invoice production makes it; "
              "the catalogue keeps the ones already used).",
              false);
    CreaCampo("DataCreazione", "", dbDate, 0, true, false, "Data di creazione file xml",
              "Date on which the XML file was created.", false);
    // The date depends on the recipient's confirmation, which can only follow the creation of the
    // file. Readers must therefore accept rows that have DataCreazione but no date here.
    CreaCampo("DataRicezione", "", dbDate, 0, true, false, "Data di ricezione",
              "Date of receipt by the recipient. Notes: \"Conferma da parte del destinatario\".", false);
    CreaCampo("TxIdPaese", "", dbText, 2, true, false, "IDPaese soggetto trasmittente",
              "Country of the transmitter's identifier. Notes: \"normalmente IT\".", false);
    CreaCampo("TxCodice", "", dbText, 28, true, false, "Codice identificativo trasmittente",
              "Transmitter's identifier. Notes: \"normalmente Partita iva\".", false);
    // The length of the code decides the case. Six characters with NuovaPA False keep the file out
    // of the package, six with NuovaPA True let it in, and seven let it in whatever NuovaPA says.
    // Padding or stray blanks would change the length and so the outcome.
    CreaCampo("IpaDestinatario", "", dbText, 10, true, false, "Codice IPA o Codice Destinatario Privato",
              "Recipient code: six characters for a public-administration office, seven for a private recipient. The "
              "package builder leaves out, unless NuovaPA is True, every e-invoice file whose code has six characters.",
              false);
    CreaCampo("RiferimentoAmministrazione", "", dbText, 20, true, false, "Riferimento Amministrazione",
              "Administration reference written into the e-invoice.", false);
    CreaCampo("Pec", "", dbText, 255, true, false, "PEC Destinatario", "Certified-mail address of the recipient.",
              false);
    // This link uses the customer code and not Rubrica.ID, which the IDRubrica fields of other
    // tables hold. Both are dbLong, so a join on the wrong one raises no error and simply finds
    // another customer or none.
    CreaCampo("CodRubrica", "", dbLong, 0, true, false, "Codice Rubrica", "The customer (Rubrica.Codice).", false);
    // Number and suffix are kept apart so that documents sort by value: as numbers 9 comes before
    // 10, while as text "10" would come before "9". Both parts are needed to identify a document
    // that has a suffix.
    CreaCampo("NumeroDocumento", "", dbLong, 0, true, false, "Numero documento", "Number of the document.", false);
    CreaCampo("CodaDocumento", "", dbText, 10, true, false, "Coda documento", "Suffix of the document's number.",
              false);
    CreaCampo("DataDocumento", "", dbDate, 0, true, false, "Data documento", "Date of the document.", false);
    // By the formula in the notes, a taxable amount of 1,000.00 with VAT of 220.00, other charges
    // of 0.00 and withholding of 200.00 gives 1,020.00. The withholding is already taken off here
    // and must not be subtracted again.
    CreaCampo("Importo", "", dbCurrency, 0, true, false, "Importo da incassare",
              "Amount to collect of the document. Notes: \"Imponibile + Iva + TotaleAltriAddebiti - RitenutaAcconto\".",
              false);
    CreaCampo("BolloAssolto", "", dbBoolean, 0, true, false, "Bollo assolto", "True: stamp duty paid on the document.",
              false);
    CreaCampo("BolloImporto", "", dbCurrency, 0, true, false, "Importo del bollo", "Stamp duty amount.", false);
    CreaCampo("CollegataNumero", "", dbText, 20, true, false, "Numero Fattura Collegata",
              "Notes: \"NON UTILIZZATO\". Kept for older data: related-document references live in DatiSupplementari, "
              "where the data fix-ups moved them.",
              false);
    CreaCampo("CollegataData", "", dbDate, 0, true, false, "Data Fattura Collegata",
              "Notes: \"NON UTILIZZATO\"; as CollegataNumero.", false);
    CreaCampo("AcquistoNumero", "", dbText, 20, true, false, "Numero documento di acquisto",
              "Notes: \"NON UTILIZZATO\"; as CollegataNumero.", false);
    CreaCampo("AcquistoData", "", dbDate, 0, true, false, "Data documento di acquisto",
              "Notes: \"NON UTILIZZATO\"; as CollegataNumero.", false);
    CreaCampo("AcquistoCommessa", "", dbText, 100, true, false, "Codice della commessa o della convenzione",
              "Notes: \"NON UTILIZZATO\"; as CollegataNumero.", false);
    CreaCampo("AcquistoCUP", "", dbText, 15, true, false, "Codice Unitario Progetto",
              "Notes: \"NON UTILIZZATO\"; as CollegataNumero.", false);
    CreaCampo("AcquistoCIG", "", dbText, 15, true, false, "Codice Identificativo della Gara",
              "Notes: \"NON UTILIZZATO\"; as CollegataNumero.", false);
    CreaCampo("ContrattoNumero", "", dbText, 20, true, false, "Numero documento di Contratto",
              "Notes: \"NON UTILIZZATO\"; as CollegataNumero.", false);
    CreaCampo("ContrattoData", "", dbDate, 0, true, false, "Data documento di Contratto",
              "Notes: \"NON UTILIZZATO\"; as CollegataNumero.", false);
    CreaCampo("ContrattoCommessa", "", dbText, 100, true, false, "Codice della commessa o della convenzione",
              "Notes: \"NON UTILIZZATO\"; as CollegataNumero.", false);
    CreaCampo("ContrattoCUP", "", dbText, 15, true, false, "Codice Unitario Progetto",
              "Notes: \"NON UTILIZZATO\"; as CollegataNumero.", false);
    CreaCampo("ContrattoCIG", "", dbText, 15, true, false, "Codice Identificativo della Gara",
              "Notes: \"NON UTILIZZATO\"; as CollegataNumero.", false);
    // Because 0 stands for no phase, real phases start at 1, and a reader should test for a value
    // above 0 before writing the phase out.
    CreaCampo("SAL", "", dbInteger, 0, true, false, "Fase Stato Avanzamento Lavori",
              "Work-progress phase number; 0 = none.", false);
    // The value is the code itself and not a position in a list, unlike TipoDocumento, so it can
    // be written into the XML without a translation.
    CreaCampo("PagamentoCondizioni", "", dbText, 4, true, false, "Condizioni di Pagamento",
              "Payment terms code of the FatturaPA format (TP01, TP02, TP03); the invoice editor writes \"TP02\" "
              "(payment in full) when the document has a payment method.",
              false);
    // The row keeps the Sigla and not a row ID, so the link to ModalitaPagamento is by text. In
    // the FatturaPA format these codes have four characters, such as MP05 for a bank transfer.
    CreaCampo("PagamentoModalita", "", dbText, 4, true, false, "Modalità di Pagamento",
              "Payment method code of the FatturaPA format (the Sigla of the shared table ModalitaPagamento).", false);
    CreaCampo("PagamentoDataScadenza", "", dbDate, 0, true, false, "Data Scadenza Pagamento", "Payment due date.",
              false);
    CreaCampo("PagamentoUfficioPostale", "", dbText, 20, true, false, "Codice Ufficio Postale",
              "Post-office code for the payment.", false);
    CreaCampo("PagamentoIstituto", "", dbText, 80, true, false, "Istituto finanziario", "Bank.", false);
    // The IBAN standard allows at most 34 characters. An Italian IBAN takes 27, so the width also
    // covers foreign accounts.
    CreaCampo("PagamentoIBAN", "", dbText, 34, true, false, "IBAN", "IBAN.", false);
    // A BIC has either 8 or 11 characters, so a shorter value is not necessarily incomplete.
    CreaCampo("PagamentoBIC", "", dbText, 11, true, false, "BIC", "BIC.", false);
    CreaCampo("CausaleDocumento", "", dbText, 200, true, false, "Causale documento",
              "Reason of the document, written into the e-invoice.", false);
    // The number must be turned into its letter when the XML is written: 0 gives I, 1 gives D and
    // 2 gives S. Zero is a real choice, immediate chargeability, so it cannot be used to mean that
    // nothing was chosen.
    CreaCampo("EsigibilitaIva", "", dbByte, 0, true, false, "Esigibilità Iva",
              "VAT chargeability: 0 = immediate (\"IVA ad esigibilità immediata\"), written I<BR>"
              "1 = deferred (\"IVA ad esigibilità differita\"), written D<BR>"
              "2 = split payment (\"Scissione dei pagamenti\"), written S. Printed documents of value 2 carry \" "
              "(Split payment)\".",
              false);
    CreaCampo("RiferimentoNormativo", "", dbText, 100, true, false, "Riferimento Normativo",
              "Notes: \"NON UTILIZZATO\".", false);
    // This field and Zippato describe the same state and must change together: a packed file has a
    // name here and Zippato True, and a file released from a deleted package has neither. The name
    // is stored in upper case, so a case-sensitive comparison must convert the other side first.
    CreaCampo("NomeFileZip", "", dbText, 40, true, false, "Nome file",
              "Name of the package the file was put into, in upper case; empty while it is in none. Notes: \"Secondo "
              "specifiche tecniche\".",
              false);
    // Being ready and being packed are separate states. A file waiting for a package has this True
    // and Zippato False, so a selection of files to pack needs both flags.
    CreaCampo("DaInviare", "", dbBoolean, 0, true, false, "File pronto per essere inviato",
              "True: the file is ready to be sent.", false);
    // Setting it back to False is what lets the file go into a new package. True does not mean
    // that the file was sent: that is recorded for the whole package in DiarioFlussiSDI.Inviato.
    CreaCampo("Zippato", "", dbBoolean, 0, true, false, "File zippato",
              "True: the file has been put into a package; deleting an unsent package sets it back to False.", false);
    // The flag also selects the name under which the file is looked for. For a stored name X.xml,
    // True means the package holds X.xml.p7m and False means it holds X.xml.
    CreaCampo("NuovaPA", "", dbBoolean, 0, true, false,
              "Vero per tutti i file creati successivamente alla gestione dell'invio PA",
              "True for every file made since sending to public administrations is handled: such a file travels in its "
              "package as NomeFile followed by \".p7m\".",
              false);
    // The e-invoice rows of a document.
    CreaIndiceNonUnivoco({"IDFatturaEmessa"});
    // A file name or a sending number already given (generation, notifications).
    CreaIndiceNonUnivoco({"NomeFile"});
    // Neither this index nor the one on NomeFile refuses a duplicate. They make the search for a
    // used value quick, but the code that assigns a name or number must do that search before it
    // writes the row.
    CreaIndiceNonUnivoco({"ProgressivoInvio"});
    ChiudiTabellaDef();
}

// Notifiche: one row = one notification of the exchange system for an e-invoice.
void StrutturaTabellaNotifiche()
{
    // A notification reaches its invoice through its name. The part before the second "_" is the
    // e-invoice file's name without extension; it leads to the FattureElettroniche row, whose ID
    // is then kept here. Several notifications may belong to one invoice.
    CreaTabella("Notifiche");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    CreaCampo("IDFatturaElettronica", "", dbLong, 0, true, false, "",
              "The e-invoice record (FattureElettroniche.ID) whose file name the notification's name carries.", false);
    // The longest name fits: a base of 2 + 16 + 1 + 10 = 29 characters, then "_", two for the
    // type, "_", three for the progressive and ".xml", 40 in all. The index below is not on this
    // field, so a name is kept single by checking before the insertion.
    CreaCampo("NomeFile", "", dbText, 50, true, false, "Nome file completo",
              "Name of the notification file, made by the exchange system from the e-invoice file's name without "
              "extension, \"_\", the type, \"_\" and the progressive. Notes: "
              "\"<nomeFileRicevutoSenzaEstensione>_<Tipo>_<Progressivo>\". A name is recorded once.",
              false);
    // In "ITx_00001_RC_001.xml" the first "_" stands before 00001, the second before RC and the
    // third before 001, which gives the type RC. Counting from the first "_" as if it ended the
    // invoice's name would give 00001 instead.
    CreaCampo("Tipo", "", dbText, 2, true, false, "Tipo di messaggio",
              "Notification type: the two characters that follow the second \"_\" of the name; the value repeats what "
              "the name holds. The first \"_\" of the name belongs to the e-invoice file's own name.",
              false);
    // The field is text because letters are allowed as well as digits, and because 001 must keep
    // its zeros. Its order is therefore that of text, not of numbers.
    CreaCampo("Progressivo", "", dbText, 3, true, false, "Progressivo univoco",
              "Unique progressive of the notification: the three characters that follow the third \"_\" of the name. "
              "Notes: \"Informazione ridondante; Valori ammessi [a-z],[A-Z], [0-9]\".",
              false);
    // The notifications of an e-invoice.
    CreaIndiceNonUnivoco({"IDFatturaElettronica"});
    ChiudiTabellaDef();
}

// DiarioFlussiSDI: one row = one zip package exchanged with the intermediary.
void StrutturaTabellaDiarioFlussiSDI()
{
    // A package is a row here and its files are rows of DiarioFlussiSDIDettagli. The package row
    // comes first, since each detail needs its ID.
    CreaTabella("DiarioFlussiSDI");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo",
              "Row key; held by DiarioFlussiSDIDettagli.IDDiarioFlussoSDI.", true);
    // A new width in this call serves databases in which the field is still to be created. A
    // database that already has the field also needs a data fix-up, as happened with the 80
    // characters.
    CreaCampo(
        "NomeFileZip", "", dbText, 80, true, false, "Nome File Pacchetto Zip",
        "Name of the zip package. Databases made before the field had 80 characters are widened by a data fix-up.",
        false);
    CreaCampo("DataOra", "", dbDate, 0, true, false, "Data e Ora",
              "Date and time at which the package was built or received.", false);
    CreaCampo("TipoFlusso", "", dbByte, 0, true, false, "Tipo Flusso",
              "Direction: 1 = to the exchange system (\"Verso SDI\"), a package built to be sent<BR>"
              "2 = from the exchange system (\"Da SDI\"), a package received. The journal of received invoices selects "
              "TipoFlusso 2.",
              false);
    // The three fields TipoFlusso, ZipDaInviare and Inviato go together. A package to send starts
    // as 1, True, False and becomes 1, True, True when sent; a received one stays at 2, False,
    // False.
    CreaCampo("ZipDaInviare", "", dbBoolean, 0, true, false, "Zip da inviare",
              "True for a package built to be sent; False for a received one.", false);
    // False alone does not mean that a package is waiting, since received packages also have it. A
    // search for packages still to be sent must also ask for ZipDaInviare True.
    CreaCampo("Inviato", "", dbBoolean, 0, true, false, "Zip inviato",
              "True once the package has been sent; a sent package cannot be deleted (\"Il file è già stato inviato al "
              "Sistema di Interscambio.\"). False when built and for received packages.",
              false);
    CreaCampo("FlagTest", "", dbBoolean, 0, true, false, "Flag Test",
              "True for a test package; False for received packages.", false);
    CreaCampo("Info", "", dbMemo, 0, true, false, "Log info",
              "Log of the package: for a package to send, the list of its files as the package builder writes it; "
              "empty for received packages.",
              false);
    // The row key gets an index here because the details refer to it through IDDiarioFlussoSDI, so
    // the package of a file can be found without reading the whole table.
    CreaIndice("ID", true);
    ChiudiTabellaDef();
}

// DiarioFlussiSDIDettagli: one row = one file inside a package.
void StrutturaTabellaDiarioFlussiSDIDettagli()
{
    CreaTabella("DiarioFlussiSDIDettagli");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    // Deleting a package concerns three tables: its row, the details that hold its ID, and the
    // FattureElettroniche rows whose Zippato must go back to False.
    CreaCampo("IDDiarioFlussoSDI", "", dbLong, 0, true, false, "ID Diario Flusso SDI",
              "The package (DiarioFlussiSDI.ID).", false);
    CreaCampo("DataOraXml", "", dbDate, 0, true, false, "Data Ora Acquisizione File Xml",
              "Date and time at which the file was taken.", false);
    // The names described for this traffic fit in 40 characters: a signed invoice file takes up to
    // 37 and a notification with ".xml" up to 40, so the longest notification name fills the field
    // exactly.
    CreaCampo("NomeFileXml", "", dbText, 40, true, false, "Nome File Xml",
              "Name of the file in the package (an e-invoice or a notification).", false);
    CreaCampo("XMLDataFattura", "", dbDate, 0, true, false, "Data Fattura", "Date of the invoice.", false);
    // The width matches the two fields of an issued document: a dbLong has up to 10 digits
    // (2147483647) and CodaDocumento up to 10 characters, 20 together. A separator between them
    // would have to fit in the same space.
    CreaCampo("XMLNumeroFattura", "", dbText, 20, true, false, "Numero Fattura",
              "Number of the invoice with its suffix, at most 20 characters.", false);
    CreaCampo("XMLNominativo", "", dbText, 120, true, false, "Nominativo", "Name of the counterpart.", false);
    CreaCampo("XMLPartitaIva", "", dbText, 28, true, false, "Partita Iva", "VAT number of the counterpart.", false);
    CreaCampo("XMLCodiceFiscale", "", dbText, 16, true, false, "Codice Fiscale", "Tax code of the counterpart.", false);
    // Odd values are issued documents and even ones received; 1 and 2 are invoices, 3 and 4 credit
    // notes. The numbers 1 and 2 also occur in TipoFlusso, where they mean the direction of the
    // package, so the two fields must not be compared with each other.
    CreaCampo(
        "XMLTipoFE", "", dbByte, 0, true, false,
        "Tipo FE utilizzato solo su Norvel; negli altri la differenza fra emessa e ricevuta è data da tipo flusso di "
        "DiarioFlussi SDI",
        "Kind of the received file, as the reception classifies it from the XML: 1 = issued invoice (\"FE Emessa\")<BR>"
        "2 = received invoice (\"FE Ricevuta\")<BR>"
        "3 = issued credit note (\"Nota credito emessa\")<BR>"
        "4 = received credit note (\"Nota credito ricevuta\"). This system tells issued from received by the package's "
        "TipoFlusso.",
        false);
    // The flag is the first half of a test made with Elaborato: True here and Elaborato False is a
    // reverse-charge invoice still to be turned into a self-invoice.
    CreaCampo("XMLReverse", "", dbBoolean, 0, true, false, "Se vero trattasi di Fattura ricevuta con Natura N6",
              "True: a received invoice with VAT nature N6 (reverse charge); always False for the kinds 1 and 3.",
              false);
    // The flag has a meaning only where XMLReverse is True. On other rows False does not mean that
    // work is left to do.
    CreaCampo("Elaborato", "", dbBoolean, 0, true, false, "Elaborato in TD16",
              "True: the received reverse-charge invoice has been turned into a self-invoice (TD16 and the other "
              "integration types) by the invoice editor.",
              false);
    // The details of a flow.
    CreaIndiceNonUnivoco({"IDDiarioFlussoSDI"});
    // A file looked up by its name (each file of a received package).
    CreaIndiceNonUnivoco({"NomeFileXml"});
    ChiudiTabellaDef();
}

} // namespace mStruttureMDB
