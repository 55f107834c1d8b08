// Company database tables of customer cases, accounting export, archiving packages, Postel mailings and
// the company's code tables.
// Each procedure adds its table and whatever fields and indexes are missing; descriptions and notes
// reach only the structure documentation.
#include "database/StruttureTabelleAzienda.h"

#include "database/mStruttureMDB.h"

namespace mStruttureMDB {

// Pratiche: one row = one customer case.
void StrutturaTabellaPratiche()
{
    // CreaTabella opens the definition, and the field and index calls that follow name no table,
    // so they belong to the table opened last. ChiudiTabellaDef must end the group before the next
    // CreaTabella. The other procedures here follow the same order.
    CreaTabella("Pratiche");
    // The fourth argument is the length: it is filled for dbText and 0 for the other types. The
    // last argument is true for the ID fields and false for the rest.
    CreaCampo("ID", "", dbLong, 0, true, false, "",
              "Key of the case; held by Interventi.IDPratica and by CatalogoAllegati.IDPratica.", true);
    // AvvisoPraticheAperte joins on this field with a LEFT JOIN, so a case with an unknown
    // customer is still listed, without a name.
    CreaCampo("codRubrica", "", dbLong, 0, true, false, "Codice rubrica", "The customer (Rubrica.Codice).", false);
    // Second sort key of the reminder: among cases of equal priority the oldest comes first.
    CreaCampo("DataApertura", "", dbDate, 0, true, false, "Data apertura pratica", "Opening date.", false);
    // A memo has no declared length; the reminder cuts the subject to 80 characters.
    CreaCampo("Oggetto", "", dbMemo, 0, true, false, "Oggetto", "Subject of the case.", false);
    // The reminder selects by IS NULL, so an open case must hold Null here and not a zero date, or
    // it would drop out of the list.
    CreaCampo("DataChiusura", "", dbDate, 0, true, false, "Data chiusura pratica",
              "Closing date; Null while the case is open.", false);
    // Cases with 0 are left out of the reminder. The other values become stars there, so 2 shows
    // as two stars, and a new level above 3 would look the same as 3.
    CreaCampo("Priorita", "", dbByte, 0, true, false, "Priorità della pratica",
              "0 = none<BR>"
              "1 = lowest<BR>"
              "2 = medium<BR>"
              "3 = highest. The cases window offers \"Nessuna Priorità \", \"Priorità Bassa\", \"Priorità Media\" and "
              "\"Priorità Massima\" and stores the position of the choice.",
              false);
    CreaCampo("Note", "", dbMemo, 0, true, false, "Note", "Notes.", false);
    // The index names a field, so it comes after the call that creates that field.
    CreaIndice("ID", true);
    ChiudiTabellaDef();
}

// Interventi: one row = one activity of a case.
void StrutturaTabellaInterventi()
{
    CreaTabella("Interventi");
    CreaCampo("ID", "", dbLong, 0, true, false, "", "Key of the activity.", true);
    // A plain number: no call here ties it to Pratiche.ID, so the code that writes or deletes
    // cases has to keep the two in step.
    CreaCampo("IDPratica", "", dbLong, 0, true, false, "ID Pratica", "The case (Pratiche.ID).", false);
    // Zero stands for not yet charged, the same convention that ImportiDaFatturare.IDFatturaEmessa
    // follows in AggiornaPartiteProForma.
    CreaCampo("IDImportoDaFatturare", "", dbLong, 0, true, false, "ID Importo addebito",
              "The charge made from the activity (ImportiDaFatturare.ID); notes: not zero once the activity has been "
              "transferred to the charges; 0 before.",
              false);
    CreaCampo("DataIntervento", "", dbDate, 0, true, false, "Data intervento", "Date of the activity.", false);
    // dbDate serves for times of day too. The day is held apart in DataIntervento, so this value
    // and FineOre should not be read as full dates.
    CreaCampo("InizioOre", "", dbDate, 0, true, false, "Inizio ore", "Start time.", false);
    CreaCampo("FineOre", "", dbDate, 0, true, false, "Fine ore", "End time.", false);
    CreaCampo("Descrizione", "", dbMemo, 0, true, false, "Descrizione intervento",
              "Description of the activity; it becomes the text of the charge line.", false);
    CreaCampo("Tecnico", "", dbText, 10, true, false, "Tecnico", "Technician who carried it out.", false);
    CreaCampo("ImportoAddebito", "", dbCurrency, 0, true, false, "Importo fatturazione",
              "Amount to charge; notes: meaningful only when FlagAddebito is True.", false);
    // Five characters, as in SigleIva.Codice; the two widths have to change together. Codes are
    // stored padded, so comparisons trim them.
    CreaCampo("SiglaIva", "", dbText, 5, true, false, "Sigla Iva", "VAT code of the amount (SigleIva.Codice).", false);
    // Decides whether ImportoAddebito counts at all; IDImportoDaFatturare then tells whether the
    // transfer has already happened. True with a zero ID therefore means a charge still to be
    // made.
    CreaCampo("FlagAddebito", "", dbBoolean, 0, true, false, "Flag di riga di dettaglio",
              "Notes: True = when the case is charged, the activity is transferred as a charge line with its "
              "description and amount.",
              false);
    // With activities 1, 2 and 3 and the second removed by the user, all three become True, 1 and
    // 3 return to False, and 2 is deleted. The order matters: deleting before the write-back would
    // remove the activities that are still wanted.
    CreaCampo(
        "FlagElimina", "", dbBoolean, 0, true, false, "Flag di servizio per la gestione delle eliminazioni",
        "Work mark of the case's save: the cases window first marks all activities of the case True, writes back each "
        "activity still in the case with False, and then deletes the activities of the case still marked True.",
        false);
    ChiudiTabellaDef();
}

// Configurazione: one row = the settings of the export to the accounting program.
void StrutturaTabellaConfigurazione()
{
    // Unlike the other tables here this one has no ID field, so nothing in the definition would
    // tell a second row of settings from the first.
    CreaTabella("Configurazione");
    // A byte holds 0 to 255, which bounds the activity number.
    CreaCampo("NumeroAttivita", "ATTIVI", dbByte, 0, true, false, "Numero attività",
              "Activity number of the company in the accounting program; notes: used by the export to the accounting "
              "program.",
              false);
    CreaCampo("CodiceAzienda", "CODDIT", dbText, 10, true, false, "Codice azienda",
              "Code of the company in the accounting program; notes: used by the export to the accounting program.",
              false);
    // Invoices, credit notes and collections have a causal here and an account below. A further
    // kind of movement would need a field in both groups.
    CreaCampo("CausaleFatture", "", dbText, 3, true, false, "Codice causale Norvel2 per movimenti di tipo Fattura",
              "Causal of the exported invoice movements.", false);
    CreaCampo("CausaleNoteCredito", "", dbText, 3, true, false,
              "Codice causale Norvel2 per movimenti di tipo Note Credito",
              "Causal of the exported credit-note movements.", false);
    CreaCampo("CausaleIncassi", "", dbText, 3, true, false, "Codice causale Norvel2 per movimenti di tipo Incassi",
              "Causal of the exported collection movements.", false);
    // Six characters, while PianoDeiConti.ContoContabilita has eight, so the two widths are not
    // interchangeable.
    CreaCampo("ContoFatture", "", dbText, 6, true, false, "Codice conto Norvel2 per movimenti di tipo Fattura",
              "Account of the exported invoice movements.", false);
    CreaCampo("ContoNoteCredito", "", dbText, 6, true, false, "Codice conto Norvel2 per movimenti di tipo Note Credito",
              "Account of the exported credit-note movements.", false);
    CreaCampo("ContoIncassi", "", dbText, 6, true, false, "Codice conto Norvel2 per movimenti di tipo Incassi",
              "Account of the exported collection movements.", false);
    // The whole folder path has to fit in 100 characters.
    CreaCampo("PathEsportazione", "", dbText, 100, true, false, "Percorso esportazione dati",
              "Folder into which the export files are written.", false);
    ChiudiTabellaDef();
}

// PacchettiArchiviazione: one row = one digital-archiving package.
void StrutturaTabellaPacchettiArchiviazione()
{
    CreaTabella("PacchettiArchiviazione");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo",
              "Key of the package; held by PacchettiResponsabili.IDPacchetto.", true);
    CreaCampo("Descrizione", "", dbText, 100, true, false, "Descrizione Pacchetto", "Description of the package.",
              false);
    // Both ends belong to the period, so a selection by date has to include PeriodoDal and
    // PeriodoAl themselves.
    CreaCampo("PeriodoDal", "", dbDate, 0, true, false, "Periodo Inizio", "First day of the period covered.", false);
    CreaCampo("PeriodoAl", "", dbDate, 0, true, false, "Periodo Fine", "Last day of the period covered.", false);
    // Here 0 is a real choice, unlike in Pratiche.Priorita and SigleIva.Natura, where it means
    // none. A zero cannot be taken as not filled in.
    CreaCampo("Tempo", "", dbByte, 0, true, false, "Tempo",
              "Kind of time stamp: 0 = attached time stamp (\"Marca Attached\")<BR>"
              "1 = detached time stamp (\"Marca Detached\")<BR>"
              "2 = time reference (\"Riferimento Temporale\").",
              false);
    CreaIndice("ID", true);
    ChiudiTabellaDef();
}

// PacchettiResponsabili: one row = one person or firm with a role in an archiving package.
void StrutturaTabellaPacchettiResponsabili()
{
    CreaTabella("PacchettiResponsabili");
    CreaCampo("ID", "", dbLong, 0, true, false, "ID", "Row key.", true);
    CreaCampo("IDPacchetto", "", dbLong, 0, true, false, "ID Pacchetto", "The package (PacchettiArchiviazione.ID).",
              false);
    CreaCampo("Cognome", "", dbText, 60, true, false, "Cognome o Ragione Sociale", "Surname, or the firm's name.",
              false);
    CreaCampo("Nome", "", dbText, 40, true, false, "Nome o Denominazione", "First name, or the firm's further name.",
              false);
    // The rule spans three fields, so no single field definition can hold it; the code that saves
    // a person has to check it.
    CreaCampo("CNS", "", dbText, 30, true, false, "Carta Nazionale dei servizi",
              "Number of the person's national services card; notes: at least one of the three fields CNS, "
              "CodiceFiscale and PartitaIva must hold a value.",
              false);
    // Sixteen characters is the length of a personal tax code; the eleven digits of a firm's code
    // fit as well.
    CreaCampo("CodiceFiscale", "", dbText, 16, true, false, "Codice fiscale", "Tax code.", false);
    CreaCampo("PartitaIva", "", dbText, 14, true, false, "Partita Iva", "VAT number.", false);
    // Zero is a real role here too, not an empty value.
    CreaCampo("Ruolo", "", dbByte, 0, true, false, "Ruolo",
              "Role: 0 = \"Responsabile conservazione\" (responsible for preservation)<BR>"
              "1 = \"Delegato\" (delegate)<BR>"
              "2 = \"Pubblico Ufficiale\" (public official)<BR>"
              "3 = another role, named in AltroRuolo.",
              false);
    // With Ruolo 0, 1 or 2 a text found here has no meaning and should be ignored.
    CreaCampo("AltroRuolo", "", dbText, 50, true, false, "Altro ruolo",
              "Name of the other role; notes: used only when Ruolo is 3.", false);
    // Same marking as Interventi.FlagElimina. The delete has to filter by IDPacchetto as well as
    // by the mark, or it could reach rows of another package.
    CreaCampo("FlagElimina", "", dbBoolean, 0, true, false, "Flag di servizio per la gestione delle eliminazioni",
              "Work mark of the package's save: the archiving window marks all persons of the package True, writes "
              "back those still listed with False, and deletes those of the package still marked True.",
              false);
    ChiudiTabellaDef();
}

// Postel: one row = the settings and last batch of the Postel mailings.
void StrutturaTabellaPostel()
{
    CreaTabella("Postel");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    // Both ends count: a batch from 120 to 180 covers at most 61 invoice numbers. The numbers are
    // read together with Anno.
    CreaCampo("PrimoNumeroLotto", "", dbLong, 0, true, false, "Primo numero lotto fatture",
              "Number of the first invoice of the last batch sent.", false);
    CreaCampo("UltimoNumeroLotto", "", dbLong, 0, true, false, "Ultimo numero lotto fatture",
              "Number of the last invoice of the last batch sent.", false);
    // Kept as text, so a comparison with a numeric year needs a conversion.
    CreaCampo("Anno", "", dbText, 4, true, false, "Anno fatture", "Year of the invoices of the last batch.", false);
    CreaCampo("Responsabile", "", dbText, 50, true, false, "Responsabile", "Person in charge of the mailings.", false);
    // Text rather than a number, which keeps leading zeros and separators.
    CreaCampo("Telefono", "", dbText, 12, true, false, "Numero di telefono", "Telephone of the person in charge.",
              false);
    CreaCampo("Fax", "", dbText, 12, true, false, "Numero di Fax", "Fax of the person in charge.", false);
    CreaCampo("ContoCorrente", "", dbText, 12, true, false, "Numero di Conto corrente postale",
              "Number of the company's postal current account.", false);
    CreaCampo("CodicePostel", "", dbText, 6, true, false, "Codice Postel", "The company's Postel customer code.",
              false);
    // Holds the number to use next, not the last one used: after batch 35 it becomes 36, and after
    // 36 it becomes 1. Zero is outside the range.
    CreaCampo("ProgressivoLotto", "", dbByte, 0, true, false, "Numero progressivo lotto di spedizione",
              "Progressive number of the shipment batch; notes: 1 to 36. After each batch the Postel window stores the "
              "next value, going from 36 back to 1.",
              false);
    CreaCampo("NoteBollettino", "", dbMemo, 0, true, false, "Note bollettino postale",
              "Notes of the payment slips, kept from one mailing to the next.", false);
    // A memo, so the path has no declared limit, unlike Configurazione.PathEsportazione with its
    // 100 characters.
    CreaCampo("PathIncasso", "", dbMemo, 0, true, false, "Path Incasso automatico",
              "Path of the return file of the automatic collection, kept from one use to the next.", false);
    CreaCampo("TracciatoZOV", "", dbBoolean, 0, true, false, "Tracciato ZOV",
              "True when the slip mailing files of the company use the ZOV layout.", false);
    ChiudiTabellaDef();
}

// Raggruppamenti: one row = one statistical grouping of services.
void StrutturaTabellaRaggruppamenti()
{
    CreaTabella("Raggruppamenti");
    CreaCampo("ID", "", dbLong, 0, true, false, "ID", "Row key.", true);
    // Programmi refers to the grouping by this code and not by ID, so renaming a code means
    // updating the services that hold it.
    CreaCampo("Codice", "", dbText, 6, true, false, "Codice del rappruppamento",
              "Code of the grouping, unique (index idxCodice); held by Programmi.CodRaggruppamento.", false);
    CreaCampo("Descrizione", "", dbText, 60, true, false, "Descrizione", "Description.", false);
    CreaCampo("Note", "", dbMemo, 0, true, false, "Note", "Notes.", false);
    CreaIndice("Codice", false);
    ChiudiTabellaDef();
}

// SigleIva: one row = one VAT code.
void StrutturaTabellaSigleIva()
{
    // AggiornaSigleIva reads and writes these fields by name and selects on Nuovo, so this
    // definition must have been applied to the company database before that upkeep runs.
    CreaTabella("SigleIva");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    // The width matches the five characters made by codiceDaRiferimento (1 + 1 + 3) and the 5
    // passed to AllineaCodice; a change here has to reach both, and Interventi.SiglaIva too.
    CreaCampo("Codice", "", dbText, 5, true, false, "Codice",
              "The VAT code, unique (index idxCodice); compared trimmed.", false);
    // AggiornaSigleIva cuts the shared description to this same length of 50.
    CreaCampo("Descrizione", "", dbText, 50, true, false, "Descrizione", "Description.", false);
    // A percentage and not a fraction: 22 means 22%. Zero is what makes the upkeep treat a code as
    // exempt.
    CreaCampo("Aliquota", "", dbCurrency, 0, true, false, "Percentuale di calcolo", "VAT rate, in percent.", false);
    // Holds the main group alone: N2.1 and N2.2 are both stored as 2, and NuovaNatura tells them
    // apart.
    CreaCampo("Natura", "", dbByte, 0, true, false, "Causale di esenzione",
              "Exemption nature; notes: meaningful only when Aliquota is 0; codes of the electronic-invoice table: 0 = "
              "none<BR>"
              "1 = N1 (\"N1 - Escluso ex art.15\")<BR>"
              "2 = N2 (\"N2 - Non soggetto (da N2.1 a N2.2)\")<BR>"
              "3 = N3 (\"N3 - Non Imponibile (da N3.1 a N3.6)\")<BR>"
              "4 = N4 (\"N4 - Esente\")<BR>"
              "5 = N5 (\"N5 - Regime del Margine\")<BR>"
              "6 = N6 (\"N6 - Inversione contabile (da N6.1 a N6.9)\")<BR>"
              "7 = N7 (\"N7 - IVA assolta in altro stato UE\").",
              false);
    // AggiornaSigleIva empties this field on the rows it writes from the shared table.
    CreaCampo("SiglaContabilita", "", dbText, 5, true, false, "Sigla contabilita'",
              "Code of the VAT code in the accounting program.", false);
    // Keeps the full reference, since Codice is a shortened form: "N-2-101" is stored here and
    // "N2101" there.
    CreaCampo("AswTipoEsenzione", "", dbText, 10, true, false, "ASW Tipo Esenzione",
              "Exemption reference: an AswCod of the shared table ASWSigleIva.", false);
    // The upkeep copies EsenteBollo here unchanged; the inversion concerns the window's check box
    // alone, which is ticked when this is False.
    CreaCampo("EsenzioneBollo", "", dbBoolean, 0, true, false, "Esenzione Bollo",
              "True: amounts under this code are exempt from stamp duty; with False, the amounts of a code that has a "
              "nature count toward the stamp duty of an invoice. The VAT codes window shows the field inverted, as its "
              "check box \"Marca da Bollo\".",
              false);
    // Empty for an older code that has a rate or whose Natura is 0.
    CreaCampo("NuovaNatura", "", dbText, 10, true, false,
              "Nuova Natura per sigle iva valide dal 2021 e compatibile con le precedenti",
              "Nature in the coding in force from 2021 (such as N2.1), also filled for the older codes (\"N\" followed "
              "by Natura, by the upkeep at company opening).",
              false);
    // The second pass of the upkeep selects by NOT Nuovo, and SQL does not select a Null that way,
    // so an older code has to hold False here to be found.
    CreaCampo("Nuovo", "", dbBoolean, 0, true, false, "Flag per nuove sigle iva valide dal 2021",
              "True: the code follows the coding in force from 2021 (the codes added from the shared table and the "
              "older codes with a rate other than 0); False: an older zero-rate code.",
              false);
    // Codes need one padded form throughout, so that a code has a single spelling both for this
    // index and for the trimmed lookups.
    CreaIndice("Codice", false);
    ChiudiTabellaDef();
}

// PianoDeiConti: one row = one account.
void StrutturaTabellaPianoDeiConti()
{
    CreaTabella("PianoDeiConti");
    CreaCampo("ID", "", dbLong, 0, true, false, "Numero interno progressivo", "Row key.", true);
    // The company's own code, separate from ContoContabilita, which goes to the accounting
    // program.
    CreaCampo("Sigla", "", dbText, 8, true, false, "Codice",
              "Code of the account, unique (index idxSigla); compared trimmed.", false);
    CreaCampo("Descrizione", "", dbText, 50, true, false, "Descrizione", "Description.", false);
    // No index is asked for on this field, so several accounts may share one accounting code.
    CreaCampo("ContoContabilita", "", dbText, 8, true, false, "Codice conto",
              "Code of the account in the accounting program, written into the export.", false);
    CreaIndice("Sigla", false);
    ChiudiTabellaDef();
}

} // namespace mStruttureMDB
