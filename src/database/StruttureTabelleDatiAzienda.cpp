// Company database tables of the company's own settings.
// Each procedure adds its table and whatever fields and indexes are missing; descriptions and notes
// reach only the structure documentation.
#include "database/StruttureTabelleAzienda.h"

#include "database/mStruttureMDB.h"

namespace mStruttureMDB {

// DatiStudio: one row = the general settings of the company.
void StrutturaTabellaDatiStudio()
{
    // CreaTabella hands back nothing and the calls below name no table, so the engine itself holds
    // the current definition until ChiudiTabellaDef. Each CreaCampo must stay between the two, and
    // an early exit would leave the definition open. Only missing fields are added, so a changed
    // name string counts as a new field: an existing database gains an empty column and its data
    // stay under the old name.
    CreaTabella("DatiStudio");
    // ID is the one field of each table whose last argument is true. The size, fourth in the list,
    // is 0 for numbers, dates, flags and memos, whose type fixes it, and a character count for
    // dbText. Since bool and int convert silently in C++, a swapped argument would still compile.
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    // Sigla and Denominazione pass true as the sixth argument, where the other fields of this
    // table pass false. Keep that difference when copying a line to make a new field.
    CreaCampo("Sigla", "", dbText, 10, true, true, "Codice studio", "The company's code.", false);
    CreaCampo("Denominazione", "", dbText, 60, true, true, "Denominazione studio", "The company's name.", false);
    CreaCampo("TipoRA", "", dbText, 2, true, false, "Causale di pagamento R.A.",
              "Payment reason of the withholding tax (CausalePagamento.Sigla); notes: the code of line 2.1.1.5.4 "
              "(payment reason of the withholding data) of the electronic invoice.",
              false);
    // Rates are stored as percentages, not fractions: 20 means 20%, so a base of 1000.00 gives
    // 1000.00 * 20 / 100 = 200.00. dbCurrency is a fixed-point type with four decimals, so a rate
    // such as 11.5 is held exactly.
    CreaCampo("AlqRA", "", dbCurrency, 0, true, false, "Percentuale Ritenuta d'acconto",
              "Withholding rate, in percent.", false);
    CreaCampo("TipoAR", "", dbText, 4, true, false, "Tipo Altra Ritenuta",
              "Kind of the second withholding (TipoAltreRitenute.Sigla).", false);
    CreaCampo("AlqAR", "", dbCurrency, 0, true, false, "Percentuale Altra Ritenuta",
              "Rate of the second withholding, in percent.", false);
    CreaCampo("CausalePagamentoAR", "", dbText, 2, true, false, "Causale di pagamento Altra Ritenuta",
              "Payment reason of the second withholding (CausalePagamento.Sigla); notes: the code of line 2.1.1.5.4 of "
              "the electronic invoice.",
              false);
    // Four fields describe a contribution: fund, rate, withholding flag and VAT code. They are
    // repeated with suffix 1 and suffix 2, and a change to one set normally needs the same change
    // in the other. The suffixes match Cassa1 and Cassa2 in the document tables, so swapping the
    // sets here would change which total each contribution feeds.
    CreaCampo("TipoCassa1", "", dbText, 4, true, false, "Tipo cassa previdenziale",
              "Pension fund of the first contribution (TipoCassa.Sigla); notes: the code of line 2.1.1.7.1 (fund type "
              "of the pension-fund data) of the electronic invoice.",
              false);
    CreaCampo("AlqCassa1", "", dbCurrency, 0, true, false, "Aliquota applicata",
              "Rate of the first contribution, in percent; notes: line 2.1.1.7.2 (contribution rate) of the electronic "
              "invoice.",
              false);
    // The flag decides whether the contribution joins the base of the withholding tax. With
    // services of 1000.00, a contribution of 40.00 and a rate of 20, the tax is 208.00 when the
    // flag is True and 200.00 when it is False.
    CreaCampo("AssoggettamentoRA1", "", dbBoolean, 0, true, false, "Assoggettamento Ritenuta d'acconto",
              "True: the first contribution is subject to the withholding tax.", false);
    CreaCampo("CodSiglaIvaCassa1", "", dbText, 5, true, false, "Sigla Iva Cassa 1",
              "VAT code of the first contribution (SigleIva.Codice).", false);
    CreaCampo("TipoCassa2", "", dbText, 4, true, false, "Tipo cassa previdenziale",
              "Pension fund of the second contribution; as TipoCassa1.", false);
    CreaCampo("AlqCassa2", "", dbCurrency, 0, true, false, "Aliquota applicata",
              "Rate of the second contribution; as AlqCassa1.", false);
    CreaCampo("AssoggettamentoRA2", "", dbBoolean, 0, true, false, "Assoggettamento Ritenuta d'acconto",
              "True: the second contribution is subject to the withholding tax.", false);
    CreaCampo("CodSiglaIvaCassa2", "", dbText, 5, true, false, "Sigla Iva Cassa 2",
              "VAT code of the second contribution.", false);
    // The field is wider than the part that is used. "FATTURA ACCOMPAGNATORIA" has 23 characters,
    // so it fits the 25 of the column, yet its last three lie beyond the 20 that are used. An
    // input limit should follow the 20, not the column size. The same holds for the two titles
    // below.
    CreaCampo("DescrizioneDocumento", "", dbText, 25, true, false, "Descrizione documento in fattura",
              "Title printed on invoices; notes: 20 characters are used.", false);
    CreaCampo("DescrizioneDocumentoNC", "", dbText, 25, true, false, "Descrizione documento in nota di credito",
              "Title printed on credit notes; notes: 20 characters are used.", false);
    CreaCampo("DescrizioneDocumentoPF", "", dbText, 25, true, false, "Descrizione documento in fattura pro forma",
              "Title printed on pro-forma invoices; notes: 20 characters are used.", false);
    CreaCampo("IntestazioneColonna1", "", dbText, 50, true, false, "Intestazione colonna descrizione",
              "Heading of the description column of printed documents.", false);
    CreaCampo("PrimaRigaInFattura", "", dbText, 60, true, false, "Prima riga in fattura",
              "Line printed first in the body of invoices.", false);
    CreaCampo("Piede1", "", dbText, 120, true, false, "Riga piede 1", "First footer line of printed documents.", false);
    CreaCampo("Piede2", "", dbText, 120, true, false, "Riga piede 2", "Second footer line.", false);
    CreaCampo("Piede3", "", dbText, 120, true, false, "Riga piede 3", "Third footer line.", false);
    CreaCampo("Piede4", "", dbText, 120, true, false, "Riga piede 4", "Fourth footer line.", false);
    // The session value is a copy taken when the company is opened. Writing this field alone
    // leaves the copy unchanged until the next opening, so code that changes the setting during a
    // session has to think of both.
    CreaCampo("StampaLogo", "", dbBoolean, 0, true, false, "Flag di stampa logo in modelli documento",
              "True: documents are printed with the company's logo; opening the company copies it into the session "
              "value StampaLogo.",
              false);
    CreaCampo("EscludiStampaNumeroFattura", "", dbBoolean, 0, true, false, "Se vero non stampa il numero della fattura",
              "True: the invoice number is not printed.", false);
    // A dbMemo, because a dbText field ends at 255 characters and a signature of several lines can
    // be longer.
    CreaCampo("FirmaEMail", "", dbMemo, 0, true, false, "Firma E-Mail",
              "Signature added to the e-mails that the program prepares.", false);
    // Suffix, document type and characteristic share one scheme: no digit for the first numbering,
    // 2 for the second, 3 for credit notes. The digit is not the Sezionale value: an invoice with
    // Sezionale 0 uses Coda, one with Sezionale 1 uses Coda2. With Coda2 set to "/E", invoice 12
    // of the second numbering is printed as 12/E.
    CreaCampo("Coda", "", dbText, 10, true, false, "Coda opzionale da stampare in fattura (lunghezza 5 come in Norvel)",
              "Suffix printed after the number of the documents of the first or only numbering.", false);
    CreaCampo("Coda2", "", dbText, 10, true, false,
              "Coda opzionale da stampare in fattura (lunghezza 5 come in Norvel)",
              "Suffix of the documents of the second numbering. A data fix-up sets it to \"/E\" for companies that use "
              "the second numbering.",
              false);
    CreaCampo("Coda3", "", dbText, 10, true, false,
              "Coda opzionale da stampare in fattura (lunghezza 5 come in Norvel) NC", "Suffix of credit notes.",
              false);
    CreaCampo("Coda4", "", dbText, 10, true, false,
              "Coda opzionale da stampare in fattura di integrazione (lunghezza 5 come in Norvel)",
              "Suffix entered for integration documents. The document-number suffixes do not use it.", false);
    CreaCampo("TipoDocumento", "", dbText, 10, true, false, "Tipo Documento",
              "Document type of the invoices of the first numbering (AswTipologiaDocumento.AswCod).", false);
    CreaCampo("TipoDocumento2", "", dbText, 10, true, false, "Tipo Documento",
              "Document type of the invoices of the second numbering; as TipoDocumento.", false);
    CreaCampo("TipoDocumento3", "", dbText, 10, true, false, "Tipo Documento NC",
              "Document type of credit notes; as TipoDocumento.", false);
    CreaCampo("Caratteristica", "", dbText, 10, true, false, "Caratteristica",
              "Characteristic of the invoices of the first numbering.", false);
    CreaCampo("Caratteristica2", "", dbText, 10, true, false, "Caratteristica",
              "Characteristic of the invoices of the second numbering.", false);
    CreaCampo("Caratteristica3", "", dbText, 10, true, false, "Caratteristica NC", "Characteristic of credit notes.",
              false);
    // The value lives in two places, here and in ElencoAziende.Delega, and the rebuild copies from
    // here to there. A change made only in the catalogue is lost at the next rebuild, and one made
    // only here stays out of the catalogue until then. Write both together, as the general-data
    // window does; AttivaFatturaPACatalogo follows the same rule.
    CreaCampo("DelegaCatalogo", "", dbBoolean, 0, true, false, "Dato solo utilizzato in ricostruzione catalogo",
              "True: company with a delegation for its electronic invoices. The company general-data window also "
              "writes the value straight into the catalogue's ElencoAziende.Delega, and the rebuild of the company "
              "catalogue copies it from here.",
              false);
    CreaCampo(
        "AttivaFatturaPACatalogo", "", dbBoolean, 0, true, false,
        "Attiva Invio Fattura PA (utilizzato anche in ricostruzione catalogo)",
        "Notes: True = company that sends electronic invoices. The company general-data window also writes the value "
        "straight into ElencoAziende.AttivaFatturaPA, and the rebuild of the company catalogue copies it from here.",
        false);
    // No index is defined, as a table of one row has nothing to search. Nothing in the definition
    // limits the table to that row either, so the code that writes the settings must update the
    // existing row rather than add another.
    ChiudiTabellaDef();
}

// DatiFatturaElettronica: one row = the company's data for electronic invoices.
void StrutturaTabellaDatiFatturaElettronica()
{
    CreaTabella("DatiFatturaElettronica");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    // The VAT identifier is split into country and number, so IdCodice is meant to hold the number
    // without the country prefix: "IT" here and eleven digits there for an Italian company. The
    // transmitter's TXIdPaese and TXIdCodice are split in the same way.
    CreaCampo("IdPaese", "", dbText, 2, true, false, "Identificativo Paese",
              "Country of the company's VAT identifier; notes: normally \"IT\".", false);
    CreaCampo("IdCodice", "", dbText, 28, true, false, "Identificativo Iva", "The company's VAT number.", false);
    CreaCampo("CodiceFiscale", "", dbText, 16, true, false, "Codice Fiscale", "The company's tax code.", false);
    CreaCampo("Nome", "", dbText, 60, true, false, "Nome", "First name, when the issuer is a natural person.", false);
    CreaCampo("Cognome", "", dbText, 60, true, false, "Cognome", "Surname, when the issuer is a natural person.",
              false);
    CreaCampo("Titolo", "", dbText, 10, true, false, "Titolo", "Title of the natural person.", false);
    CreaCampo("Indirizzo", "", dbText, 60, true, false, "Indirizzo", "Street of the seat.", false);
    CreaCampo("NumeroCivico", "", dbText, 8, true, false, "Numero Civico", "Street number.", false);
    // Kept as text because leading zeros count: the postcode 00184 stored as a number would come
    // back as 184. The same reason applies to the tax code, the VAT number and the telephone
    // numbers.
    CreaCampo("Cap", "", dbText, 8, true, false, "Cap", "Postcode.", false);
    CreaCampo("Comune", "", dbText, 60, true, false, "Comune", "Town.", false);
    CreaCampo("Provincia", "", dbText, 2, true, false, "Provincia", "Province code.", false);
    CreaCampo("Nazione", "", dbText, 2, true, false, "Nazione", "Country code.", false);
    CreaCampo("REAUfficio", "", dbText, 2, true, false, "Provincia ufficio REA",
              "Province of the companies-register office.", false);
    CreaCampo("REANumero", "", dbText, 20, true, false, "Numero REA", "Companies-register number.", false);
    CreaCampo("REACapitaleSociale", "", dbCurrency, 0, true, false, "Capitale sociale", "Share capital.", false);
    // A yes/no field has no third state for "not stated". A row in which nobody has made the
    // choice holds False, which the invoice states as "SM", and REAStatoLiquidazione likewise
    // gives "LN". Both need a deliberate answer before the first invoice is produced.
    CreaCampo("REASocioUnico", "", dbBoolean, 0, true, false, "Socio unico",
              "Notes: written into the electronic invoice as \"SU\" (single shareholder) when True, \"SM\" (several "
              "shareholders) when False.",
              false);
    CreaCampo("REAStatoLiquidazione", "", dbBoolean, 0, true, false, "Stato Liquidazione",
              "Notes: written as \"LS\" (in liquidation) when True, \"LN\" (not in liquidation) when False.", false);
    CreaCampo("AlboProfessionale", "", dbText, 60, true, false, "Albo professionale", "Professional register.", false);
    CreaCampo("AlboProvincia", "", dbText, 2, true, false, "Albo provincia", "Province of the register.", false);
    CreaCampo("AlboNumeroIscrizione", "", dbText, 60, true, false, "Albo numero iscrizione", "Registration number.",
              false);
    CreaCampo("AlboDataIscrizione", "", dbDate, 0, true, false, "Albo data iscrizione", "Registration date.", false);
    // Test for the value 1, not for non-zero: 2 is non-zero and still means that there is no
    // second numbering. Values 0 and 2 both leave it off, and differ only in whether the choice
    // was made. Saving the general-data window with the box unticked writes 0, so a stored 2 does
    // not survive it.
    CreaCampo("FlagSezionale", "", dbByte, 0, true, false, "Flag Sezionale",
              "0 = choice not made yet<BR>"
              "1 = second numbering in use<BR>"
              "2 = no second numbering. The company general-data window writes 1 when its second-numbering box is "
              "ticked and 0 otherwise; the second numbering (Sezionale 1) is available only when the value is 1.",
              false);
    // This switch is separate from FlagSezionale: integration documents have their own range of
    // Sezionale values, from 6 upwards, and can be on whether or not the company uses a second
    // numbering.
    CreaCampo("FlagIntegrazione", "", dbBoolean, 0, true, false, "Flag Integrazione",
              "True: the integration documents (self-invoices TD16 to TD20 and TD28) are switched on for the company.",
              false);
    CreaCampo("RegimeFiscale", "", dbText, 4, true, false, "Regime fiscale",
              "Tax regime (RegimeFiscale.Sigla); notes: a value of the lookup table (F4).", false);
    CreaCampo("Telefono", "", dbText, 12, true, false, "Telefono", "Telephone.", false);
    CreaCampo("Fax", "", dbText, 12, true, false, "Fax", "Fax.", false);
    CreaCampo("Email", "", dbText, 255, true, false, "Email", "E-mail address.", false);
    CreaCampo("PagamentoUfficioPostale", "", dbText, 20, true, false, "Codice Ufficio Postale",
              "Post-office code of the default payment details.", false);
    CreaCampo("PagamentoIstituto", "", dbText, 80, true, false, "Istituto finanziario",
              "Bank of the default payment details.", false);
    // 34 characters is the longest IBAN the standard allows, while an Italian one has 27; a BIC
    // has 8 or 11. The sizes therefore leave no room for an IBAN of full length typed with spaces
    // between its groups.
    CreaCampo("PagamentoIBAN", "", dbText, 34, true, false, "IBAN", "IBAN of the default payment details.", false);
    CreaCampo("PagamentoBIC", "", dbText, 11, true, false, "BIC", "BIC of the default payment details.", false);
    CreaCampo("CodEORI", "", dbText, 20, true, false,
              "Numero del Codice EORI (Economic Operator Registration and Identification)",
              "EORI code; notes: 13 to 17 letters and digits.", false);
    // The TX fields matter only when somebody other than the issuer transmits the invoices. Empty
    // fields mean that the two are the same, so a reader has to fall back on IdPaese and IdCodice
    // instead of taking the empty values as an identifier.
    CreaCampo("TXIdPaese", "", dbText, 2, true, false, "Identificativo Paese Soggetto Trasmittente",
              "Country of the transmitter's identifier, when the transmitter differs from the issuer; notes: normally "
              "\"IT\".",
              false);
    CreaCampo("TXIdCodice", "", dbText, 28, true, false, "Identificativo Fiscale Soggetto Trasmittente",
              "Tax identifier of the transmitter.", false);
    CreaCampo("TXTelefono", "", dbText, 12, true, false, "Telefono", "Telephone of the transmitter.", false);
    CreaCampo("TXEmail", "", dbText, 255, true, false, "Email", "E-mail address of the transmitter.", false);
    CreaCampo("FlagNoFE", "", dbBoolean, 0, true, false, "Flag No FE",
              "Notes: True = the company issues no electronic invoices<BR>"
              "False = it issues them. No window reads or writes it.",
              false);
    // Closes the definition opened by CreaTabella above; the next procedure can open its own table
    // only after this. A new field therefore goes above this line.
    ChiudiTabellaDef();
}

} // namespace mStruttureMDB
