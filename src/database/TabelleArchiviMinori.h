#pragma once

// Definition procedures of the tables of the small databases (company
// catalogue, documents catalogue, support database, temporary export
// database, shared e-invoice traffic database) and of the company's hub
// database. Each runs on the database that the schema engine holds open.
namespace mStruttureMDB {

// Company catalogue CatalogoDitte.
void StrutturaTabellaElencoAziende();
void StrutturaTabellaDatiGenerali();

// Documents catalogue.
void StrutturaTabellaCatalogoDocumenti();

// Support database.
void StrutturaTabellaServizioAssistenza();

// Temporary export database.
void StrutturaTabellaEsportazione();

// Shared e-invoice traffic database GestioneFE.
void StrutturaTabellaMultiDiarioFlussiSDI();

// Hub database GestioneSDI.
void StrutturaTabellaDiarioFlussiWeb();
void StrutturaTabellaDiarioFlussiGestioneSDI();
void StrutturaTabellaDiarioFlussiGestioneSDIDettagli();
void StrutturaTabellaDeleghe();
void StrutturaTabellaDelegheDettagli();
// The identifiers of the marks of SdI's exchange folders (sdihub/CartelleScambio).
void StrutturaTabellaCartelleScambioSdI();

} // namespace mStruttureMDB
