// Company database tables of issued documents, pro-forma invoices and collections.
// Each procedure adds its table and whatever fields and indexes are missing; descriptions and notes
// reach only the structure documentation.
#include "database/StruttureTabelleAzienda.h"

#include "database/mStruttureMDB.h"

namespace mStruttureMDB {

// FattureEmesse: one row = one issued document.
void StrutturaTabellaFattureEmesse()
{
    // The document's totals are stored in its row rather than worked out from the detail tables on
    // reading. Code that changes a VAT line or a contribution has to rewrite the totals here too,
    // since nothing in this definition keeps them in step.
    CreaTabella("FattureEmesse");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo",
              "Row key. Master of Incassi, FattureEmesseDettaglioIva and DatiSupplementari; also held, without a "
              "relation, by ImportiDaFatturare.IDFatturaEmessa, AltriDatiGestionali.IDFatturaEmessa and "
              "FattureElettroniche.IDFatturaEmessa.",
              true);
    // The counterpart is not always a customer. A list or total by customer has to look at the
    // kind of document as well, or the suppliers of self-invoices and integration documents will
    // appear among the customers.
    CreaCampo("codRubrica", "", dbLong, 0, true, false, "Codice rubrica",
              "The counterpart (Rubrica.Codice): the customer; for self-invoices and integration documents the "
              "supplier, kept in the same register.",
              false);
    // The number alone does not identify a document, nor does number plus year: invoice 15, credit
    // note 15 and invoice 15 of the second numbering can all belong to the same year. Links
    // between tables therefore use ID.
    CreaCampo("NumeroDocumento", "", dbLong, 0, true, false, "Numero documento",
              "Document number, progressive per sign, year and register.", false);
    CreaCampo("DataDocumento", "", dbDate, 0, true, false, "Data documento", "Document date.", false);
    // Example with services of 1000.00, a contribution of 40.00, VAT at 22% and 200.00 of
    // withholding tax: Imponibile is 1040.00, Iva 228.80 and, without other charges, Importo is
    // 1040.00 + 228.80 - 200.00 = 1068.80. The quoted formula has no term for AltraRitenuta or
    // ImportoScontoCassa, which are kept in fields of their own.
    CreaCampo("Importo", "", dbCurrency, 0, true, false, "Importo da incassare",
              "Amount to collect, as the document's editor computes it. Notes: \"Imponibile + Iva + "
              "TotaleAltriAddebiti - RitenutaAcconto\".",
              false);
    // Two searches depend on the layout of this code. The postal collection compares only the
    // first 16 of the 18 characters, so two codes that differ just in the last two look the same
    // to it. A change to how the code is built must keep those 16 distinctive, and documents
    // already saved keep their old code.
    CreaCampo("CodiceIncasso", "", dbText, 18, true, false, "Codice incasso",
              "Payment code printed on the payment slip; built when the document is saved (CalcolaCodiceIncasso). The "
              "quick collection finds a document by the whole code, the postal collection by its first 16 characters. "
              "Notes: \"Formato da specifiche POSTEL\".",
              false);
    CreaCampo("PartitaChiusa", "", dbBoolean, 0, true, false,
              "Vero: Partita chiusa<BR>"
              "Falso: Partita aperta",
              "", false);
    CreaCampo(
        "Imponibile", "", dbCurrency, 0, true, false, "Imponibile",
        "Taxable total. Notes: \"Imponibile = Prestazioni + Cassa1+ Cassa2\" (services plus the two contributions).",
        false);
    CreaCampo("Iva", "", dbCurrency, 0, true, false, "Iva", "VAT total.", false);
    CreaCampo("TotaleAltriAddebiti", "", dbCurrency, 0, true, false, "Totale altri addebiti",
              "Total of the lines of other charges (TipoAddebito 1).", false);
    CreaCampo("Cassa1", "", dbCurrency, 0, true, false, "ContributoPrevidenziale=Cassa1",
              "First contribution (pension contribution).", false);
    CreaCampo("Cassa2", "", dbCurrency, 0, true, false, "Cassa previdenza=Cassa2",
              "Second contribution (pension fund).", false);
    // The base of each contribution is stored beside its amount because it cannot be read back
    // from Imponibile, which already includes both contributions. In the example of 1000.00 plus
    // 40.00 the base is 1000.00, not 1040.00.
    CreaCampo("ImponibileCassa1", "", dbCurrency, 0, true, false, "Imponibile Cassa1",
              "Base of the first contribution.", false);
    CreaCampo("ImponibileCassa2", "", dbCurrency, 0, true, false, "Imponibile Cassa2",
              "Base of the second contribution.", false);
    CreaCampo("RitenutaAcconto", "", dbCurrency, 0, true, false, "Ritenuta d'acconto", "Withholding tax.", false);
    CreaCampo("AltraRitenuta", "", dbCurrency, 0, true, false, "Altra Ritenuta", "Other withholding.", false);
    CreaCampo("ImportoScontoCassa", "", dbCurrency, 0, true, false, "Importo Sconto Cassa", "Cash discount.", false);
    // A signed type is needed for -1: dbByte, used for the other small codes, holds only 0 to 255.
    // The sign is also part of the numbering, so invoices and credit notes count separately.
    CreaCampo("SegnoMovimento", "", dbInteger, 0, true, false, "Segno del movimento",
              "1 = invoice (\"Normalmente = (1);\")<BR>"
              "-1 = credit note (\"nelle note di credito = (-1)\").",
              false);
    // The series to which the number belongs. Value 1 appears only for companies whose
    // FlagSezionale is 1; with 0 or 2 there, electronic invoices stay in series 0 with the others.
    // So 0 does not mean that a document is not electronic.
    CreaCampo("Sezionale", "", dbByte, 0, true, false, "Sezionale",
              "0: Fatture normali comprese le Elettroniche se FlagSezionale=2 o 0;<BR>"
              "1: Fatture Elettroniche (FlagSezionale=1)<BR>"
              ">=6: Fatture di Integrazione prima e seconda numerazione da TD16 a TD20 6 TD28",
              false);
    CreaCampo("Esportato", "", dbBoolean, 0, true, false, "Dati fattura esportati in contabilità",
              "True once the document has been exported to the accounting program.", false);
    // The indexes below are not unique, so the database accepts two documents with the same sign,
    // series, year and number; the code that assigns numbers has to prevent it. In the index of
    // the numbering, sign and series come first because they are compared for equality, then the
    // date, because a year is a range of dates. A search by date alone cannot use that index well,
    // hence the separate one on DataDocumento.
    CreaIndice("ID", true);
    // The customer's documents (customer card, customer deletion).
    CreaIndiceNonUnivoco({"codRubrica"});
    // A numbering: one sign, one series, the dates of a year, by number.
    CreaIndiceNonUnivoco({"SegnoMovimento", "Sezionale", "DataDocumento", "NumeroDocumento"});
    // The documents of a year, the newest date (payment slips).
    CreaIndiceNonUnivoco({"DataDocumento"});
    // The quick collection: an invoice by its payment code, or by number and year.
    CreaIndiceNonUnivoco({"CodiceIncasso"});
    // The number leads here because the quick collection knows it exactly, while the year is again
    // a range of dates. With the fields reversed, a search would pass through the whole year to
    // find one number.
    CreaIndiceNonUnivoco({"NumeroDocumento", "DataDocumento"});
    ChiudiTabellaDef();
}

// FattureEmesseDettaglioIva: one row = one VAT summary line of an issued document.
void StrutturaTabellaFattureEmesseDettaglioIva()
{
    CreaTabella("FattureEmesseDettaglioIva");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    CreaCampo("IDFatturaEmessa", "", dbLong, 0, true, false, "", "The issued document (FattureEmesse.ID).", false);
    CreaCampo("CodSiglaIva", "", dbText, 5, true, false, "Codice Sigla Iva", "VAT code of the line (SigleIva.Codice).",
              false);
    CreaCampo("CodPianoDeiConti", "", dbText, 8, true, false, "Codice piano dei conti",
              "Revenue account of the line (PianoDeiConti.Sigla).", false);
    CreaCampo("Imponibile", "", dbCurrency, 0, true, false, "Imponibile", "Taxable amount.", false);
    // The rate is written in the line beside its VAT code, so an issued document keeps the rate it
    // was made with even if the entry in SigleIva is changed later.
    CreaCampo("AliquotaIva", "", dbCurrency, 0, true, false, "Aliquota Iva", "VAT rate in percent.", false);
    CreaCampo("Iva", "", dbCurrency, 0, true, false, "Iva", "VAT amount.", false);
    CreaCampo("Assoggettamento", "", dbText, 30, true, false, "Descrizione",
              "Description of the VAT treatment printed on the summary line.", false);
    // Example: three lines of 33.3333 add up to 99.9999, so the rounded total is 100.00, but the
    // lines rounded one by one give 33.33 * 3 = 99.99, and that is what goes here. Setting the
    // field to 0 first matters: without it, producing the same invoice twice would give 199.98.
    CreaCampo(
        "ImponibileElettronica", "", dbCurrency, 0, true, false, "Imponibile Fattura Elettronica per Arrotondamento",
        "Taxable amount as the electronic invoice states it: the e-invoice production sets it to 0 and adds the line "
        "amounts of the VAT code, each rounded to two decimals, so that the summary agrees with the rounded lines.",
        false);
    // The VAT lines of a document.
    CreaIndiceNonUnivoco({"IDFatturaEmessa"});
    ChiudiTabellaDef();
}

// FattureProForma: one row = one pro-forma invoice.
void StrutturaTabellaFattureProForma()
{
    // The fields follow FattureEmesse under the same names, but SegnoMovimento, ImponibileCassa1
    // and ImponibileCassa2 do not exist here. Code shared by the two tables cannot read those
    // three from a pro-forma.
    CreaTabella("FattureProForma");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo",
              "Row key. Master of FattureProFormaDettaglioIva; held, without a relation, by "
              "ImportiDaFatturare.IDFatturaProForma.",
              true);
    CreaCampo("codRubrica", "", dbLong, 0, true, false, "Codice rubrica", "The customer (Rubrica.Codice).", false);
    // One series per year, with neither sign nor Sezionale to separate it. The index on
    // DataDocumento and NumeroDocumento below therefore covers the whole numbering, and as it is
    // not unique, the batch checks its numbers itself.
    CreaCampo("NumeroDocumento", "", dbLong, 0, true, false, "Numero documento",
              "Pro-forma number, progressive per year of DataDocumento.", false);
    CreaCampo("DataDocumento", "", dbDate, 0, true, false, "Data documento", "Pro-forma date.", false);
    CreaCampo(
        "Importo", "", dbCurrency, 0, true, false, "Importo da incassare",
        "Amount to collect, as in FattureEmesse. Notes: \"Imponibile + Iva + TotaleAltriAddebiti - RitenutaAcconto\".",
        false);
    CreaCampo("CodiceIncasso", "", dbText, 18, true, false, "Codice incasso",
              "Kept alike FattureEmesse; the pro-forma windows write it empty.", false);
    // Same name as in FattureEmesse with another meaning: here True says that the pro-forma has
    // been invoiced, not that it has been paid. A query over both tables must not treat the two
    // flags as one.
    CreaCampo("PartitaChiusa", "", dbBoolean, 0, true, false,
              "Vero: Proforma Fatturata<BR>"
              "Falso: Proforma NON Fatturata",
              "", false);
    CreaCampo("Imponibile", "", dbCurrency, 0, true, false, "Imponibile",
              "Taxable total. Notes: \"Imponibile = Prestazioni + Cassa1 + Cassa2\".", false);
    CreaCampo("Iva", "", dbCurrency, 0, true, false, "Iva", "VAT total.", false);
    CreaCampo("TotaleAltriAddebiti", "", dbCurrency, 0, true, false, "Totale altri addebiti",
              "Total of the lines of other charges.", false);
    CreaCampo("Cassa1", "", dbCurrency, 0, true, false, "ContributoPrevidenziale=Cassa1", "First contribution.", false);
    CreaCampo("Cassa2", "", dbCurrency, 0, true, false, "Cassa previdenza=Cassa2", "Second contribution.", false);
    CreaCampo("RitenutaAcconto", "", dbCurrency, 0, true, false, "Ritenuta d'acconto", "Withholding tax.", false);
    CreaCampo("AltraRitenuta", "", dbCurrency, 0, true, false, "Altra Ritenuta", "Other withholding.", false);
    CreaCampo("ImportoScontoCassa", "", dbCurrency, 0, true, false, "Importo Sconto Cassa",
              "Notes: \"Solo 0 per compatibilità con FattureEmesse\" (always 0, kept alike FattureEmesse).", false);
    CreaCampo("Sezionale", "", dbByte, 0, true, false, "Sezionale",
              "Notes: \"Solo 0 per compatibilità con FattureEmesse\"; the pro-forma windows write 0.", false);
    CreaCampo("Esportato", "", dbBoolean, 0, true, false, "Dati fattura esportati in contabilità",
              "Export mark, as in FattureEmesse.", false);
    CreaIndice("ID", true);
    // The customer's pro-formas (customer deletion).
    CreaIndiceNonUnivoco({"codRubrica"});
    // The open pro-formas (batch print).
    CreaIndiceNonUnivoco({"PartitaChiusa"});
    // The numbers of a year (numbering proposal and the batch's check of its numbers).
    CreaIndiceNonUnivoco({"DataDocumento", "NumeroDocumento"});
    ChiudiTabellaDef();
}

// FattureProFormaDettaglioIva: one row = one VAT summary line of a pro-forma invoice.
void StrutturaTabellaFattureProFormaDettaglioIva()
{
    // Mirrors FattureEmesseDettaglioIva except for ImponibileElettronica, which only the
    // electronic invoice needs. The link field also has another name, IDFatturaProForma, so a
    // shared query has to change both table and field.
    CreaTabella("FattureProFormaDettaglioIva");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    CreaCampo("IDFatturaProForma", "", dbLong, 0, true, false, "", "The pro-forma (FattureProForma.ID).", false);
    CreaCampo("CodSiglaIva", "", dbText, 5, true, false, "Codice Sigla Iva", "VAT code (SigleIva.Codice).", false);
    CreaCampo("CodPianoDeiConti", "", dbText, 8, true, false, "Codice piano dei conti",
              "Revenue account (PianoDeiConti.Sigla).", false);
    CreaCampo("Imponibile", "", dbCurrency, 0, true, false, "Imponibile", "Taxable amount.", false);
    CreaCampo("AliquotaIva", "", dbCurrency, 0, true, false, "Aliquota Iva", "VAT rate in percent.", false);
    CreaCampo("Iva", "", dbCurrency, 0, true, false, "Iva", "VAT amount.", false);
    CreaCampo("Assoggettamento", "", dbText, 30, true, false, "Descrizione", "Description of the VAT treatment.",
              false);
    // The VAT lines of a pro-forma.
    CreaIndiceNonUnivoco({"IDFatturaProForma"});
    ChiudiTabellaDef();
}

// DatiSupplementari: one row = one reference of an issued document to a related document.
void StrutturaTabellaDatiSupplementari()
{
    CreaTabella("DatiSupplementari");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    CreaCampo("IDFatturaEmessa", "", dbLong, 0, true, false, "", "The issued document (FattureEmesse.ID).", false);
    // One table serves five blocks of the electronic invoice, and this number selects the block,
    // so the values are fixed by the rows already stored. A new kind needs a new number;
    // renumbering would move old references into the wrong block.
    CreaCampo("Tipo", "", dbByte, 0, true, false, "Tipo Dato",
              "Kind of related document and the e-invoice block it becomes: 0 = purchase order (\"Ordine Acquisto\"), "
              "DatiOrdineAcquisto<BR>"
              "1 = contract (\"Contratto\"), DatiContratto<BR>"
              "2 = agreement (\"Convenzione\"), DatiConvenzione<BR>"
              "3 = receipt (\"Ricezione\"), DatiRicezione<BR>"
              "4 = linked invoice (\"Fatture Collegate\"), DatiFattureCollegate.",
              false);
    CreaCampo("RiferimentoNumeroLinea", "", dbInteger, 0, true, false, "Riferimento Numero Linea",
              "Number of the document line that the reference concerns; 0 = the whole document.", false);
    CreaCampo("NumeroDocumento", "", dbText, 20, true, false, "Numero documento",
              "Identifier of the related document (the block's IdDocumento).", false);
    CreaCampo("Data", "", dbDate, 0, true, false, "Data documento", "Date of the related document.", false);
    CreaCampo("NumItem", "", dbText, 20, true, false, "Identificativo della singola voce all'interno del documento",
              "Item within the related document.", false);
    CreaCampo("CodiceCommessaConvenzione", "", dbText, 100, true, false, "Codice della commessa o della convenzione",
              "Order or agreement code.", false);
    CreaCampo("CodiceCUP", "", dbText, 15, true, false, "Codice Unitario Progetto", "Public project code (CUP).",
              false);
    CreaCampo("CodiceCIG", "", dbText, 15, true, false, "Codice Identificativo della Gara", "Tender code (CIG).",
              false);
    // The references of a document.
    CreaIndiceNonUnivoco({"IDFatturaEmessa"});
    ChiudiTabellaDef();
}

// Incassi: one row = one collection against an issued document.
void StrutturaTabellaIncassi()
{
    // A document can be collected in parts, one row each: 1068.80 may arrive as 500.00 and then
    // 568.80. The amount still open is the document's Importo less the sum of its rows, and no
    // rule in this definition ties that sum to PartitaChiusa.
    CreaTabella("Incassi");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    CreaCampo("IDFatturaEmessa", "", dbLong, 0, true, false, "", "The document collected (FattureEmesse.ID).", false);
    CreaCampo("DataIncasso", "", dbDate, 0, true, false, "Data incasso", "Date of the collection.", false);
    CreaCampo("Importo", "", dbCurrency, 0, true, false, "Importo", "Amount collected.", false);
    CreaCampo("ContoIncasso", "", dbText, 8, true, false, "Conto incasso",
              "Account that received the money (PianoDeiConti.Sigla).", false);
    // Code that shows or totals collections must handle 5 although the input lists stop at 4; a
    // lookup sized to the lists would fail on a row settled by a credit note.
    CreaCampo("TipoIncasso", "", dbByte, 0, true, false, "Tipo incasso",
              "Way of collection: 0 = other (\"Altro\")<BR>"
              "1 = cash (\"Contanti\")<BR>"
              "2 = cheque (\"Assegno\")<BR>"
              "3 = postal current account (\"Conto corrente postale\")<BR>"
              "4 = bank transfer (\"Bonifico\")<BR>"
              "5 = credit note (\"Nota di credito\"). The input lists of the collection windows offer 0 to 4.",
              false);
    // Differs from DataIncasso when a collection is entered late: money received on the 3rd and
    // recorded on the 10th has the 3rd there and the 10th here. Reports of receipts need
    // DataIncasso.
    CreaCampo("DataSistema", "", dbDate, 0, true, false, "Data sistema", "Date on which the row was written.", false);
    CreaCampo("Esportato", "", dbBoolean, 0, true, false, "Dati incasso esportati in contabilità",
              "True once the collection has been exported to the accounting program.", false);
    CreaCampo("Note", "", dbMemo, 0, true, false, "Note",
              "Text of the collection; the collection windows propose \"Incasso fatt. n. \" (for a credit note \"Saldo "
              "nota di credito n. \") followed by the document's number, \" del \" and its date.",
              false);
    // The index on IDFatturaEmessa below cannot be unique, because partial collections repeat the
    // same document; ID remains the only way to address one collection.
    CreaIndice("ID", true);
    // The collections of a document.
    CreaIndiceNonUnivoco({"IDFatturaEmessa"});
    ChiudiTabellaDef();
}

} // namespace mStruttureMDB
