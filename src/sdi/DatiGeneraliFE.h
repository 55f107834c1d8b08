#pragma once

#include "sdi/RecordFattura.h"

#include <QString>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// DatiGenerali of the body: kind, currency, date, number, withholdings,
// stamp duty, pension funds, cash discount, causale, linked documents and
// work-progress phase.
namespace mFatturaElettronica {

// Placeholders that the assembly fills once the whole document is known.
inline const QString SegnapostoImportoTotale = QStringLiteral("[@ImportoTotaleDocumento@]");
inline const QString SegnapostoDatiDDT = QStringLiteral("[@DatiDDT@]");

// The document carries at least one DatiRitenuta (a withholding whose type
// is known): its lines and contributions that enter the withholding's base
// say so ("Ritenuta" SI), and only then.
bool ConDatiRitenuta(const RecordFattura &r);

// ---- Gathering (inside the gathering's transaction) ----
// The pension-fund blocks into r.Casse, completing ImponibileElettronica of
// the funds' own VAT detail rows still at 0 (after the lines filled theirs).
// A block says "Ritenuta" SI when its fund enters the withholding's base and
// the document carries DatiRitenuta (gathered before).
void RaccogliCassePrevidenziali(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, RecordFattura &r);
// The linked documents into r.DatiSupplementari.
void RaccogliDatiSupplementari(const std::shared_ptr<tqGestioneTabelle::Connessione> &db, RecordFattura &r);

// ---- Writing ----
QString ScriviDatiGenerali(const RecordFattura &r);
QString ScriviDatiRitenuta(const RecordFattura &r);
QString ScriviDatiAltraRitenuta(const RecordFattura &r);
QString ScriviDatiBollo(const RecordFattura &r);
QString ScriviCassePrevidenziali(const RecordFattura &r);
QString ScriviDatiCassaPrevidenziale(const CassaPrevidenziale &c);
QString ScriviDatiSupplementari(const RecordFattura &r);
QString NomeBloccoDatiSupplementari(quint8 nTipo);
QString ScriviDatiSAL(const RecordFattura &r);

} // namespace mFatturaElettronica
