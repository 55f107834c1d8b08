#pragma once

// Definition procedures of the company database's tables, one per table. Each
// runs on the database that the schema engine holds open: CreaTabella, one
// CreaCampo per field in order, its indexes, ChiudiTabellaDef. The company
// builder calls them in its fixed order.
namespace mStruttureMDB {

// Services, subscriptions and the charge queue.
void StrutturaTabellaProgrammi();
void StrutturaTabellaAbbonamenti();
void StrutturaTabellaImportiDaFatturare();
void StrutturaTabellaAltriDatiGestionali();

// Documents.
void StrutturaTabellaFattureEmesse();
void StrutturaTabellaFattureProForma();
void StrutturaTabellaIncassi();
void StrutturaTabellaFattureEmesseDettaglioIva();
void StrutturaTabellaFattureProFormaDettaglioIva();
void StrutturaTabellaDatiSupplementari();

// E-invoices of the company.
void StrutturaTabellaFattureElettroniche();
void StrutturaTabellaNotifiche();
void StrutturaTabellaDiarioFlussiSDI();
void StrutturaTabellaDiarioFlussiSDIDettagli();

// Customers.
void StrutturaTabellaRubrica();
void StrutturaTabellaRubricaSedi();
void StrutturaTabellaRubricaPersone();
void StrutturaTabellaRubricaNote();
void StrutturaTabellaRubricaVarie();
void StrutturaTabellaClientiSelezionati();
void StrutturaTabellaCatalogoAllegati();
void StrutturaTabellaGruppi();

// Company data.
void StrutturaTabellaDatiStudio();
void StrutturaTabellaDatiFatturaElettronica();

// Other company tables.
void StrutturaTabellaConfigurazione();
void StrutturaTabellaPratiche();
void StrutturaTabellaInterventi();
void StrutturaTabellaPostel();
void StrutturaTabellaRaggruppamenti();
void StrutturaTabellaSigleIva();
void StrutturaTabellaPianoDeiConti();
void StrutturaTabellaPacchettiArchiviazione();
void StrutturaTabellaPacchettiResponsabili();

} // namespace mStruttureMDB
