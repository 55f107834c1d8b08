// Company table procedures not yet written: each is replaced by its real definition.
#include "database/StruttureTabelleAzienda.h"

namespace mStruttureMDB {
// An empty body gives the company builder something to link against and call, and it leaves the
// database as it was: no CreaTabella runs, so no definition stays open and no ChiudiTabellaDef is
// owed.
void StrutturaTabellaProgrammi() {}
void StrutturaTabellaAbbonamenti() {}
void StrutturaTabellaImportiDaFatturare() {}
void StrutturaTabellaAltriDatiGestionali() {}
void StrutturaTabellaFattureEmesse() {}
void StrutturaTabellaFattureProForma() {}
void StrutturaTabellaIncassi() {}
void StrutturaTabellaFattureEmesseDettaglioIva() {}
void StrutturaTabellaFattureProFormaDettaglioIva() {}
void StrutturaTabellaDatiSupplementari() {}
void StrutturaTabellaFattureElettroniche() {}
void StrutturaTabellaNotifiche() {}
void StrutturaTabellaDiarioFlussiSDI() {}
void StrutturaTabellaDiarioFlussiSDIDettagli() {}
// C++ allows one non-inline definition of a function in the whole program. The procedure that
// really defines a table therefore takes the place of its empty body, with the same name,
// namespace and empty parameter list, and the builder's call needs no change.
void StrutturaTabellaRubrica() {}
void StrutturaTabellaRubricaSedi() {}
void StrutturaTabellaRubricaPersone() {}
void StrutturaTabellaRubricaNote() {}
void StrutturaTabellaRubricaVarie() {}
void StrutturaTabellaClientiSelezionati() {}
void StrutturaTabellaCatalogoAllegati() {}
void StrutturaTabellaGruppi() {}
void StrutturaTabellaDatiStudio() {}
void StrutturaTabellaDatiFatturaElettronica() {}
void StrutturaTabellaConfigurazione() {}
void StrutturaTabellaPratiche() {}
void StrutturaTabellaInterventi() {}
void StrutturaTabellaPostel() {}
void StrutturaTabellaRaggruppamenti() {}
void StrutturaTabellaSigleIva() {}
void StrutturaTabellaPianoDeiConti() {}
void StrutturaTabellaPacchettiArchiviazione() {}
void StrutturaTabellaPacchettiResponsabili() {}
} // namespace mStruttureMDB
