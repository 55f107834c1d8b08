#pragma once

#include "sdi/CodiciFE.h"
#include "sdi/RecordFattura.h"

#include <QString>
#include <QStringList>

// The checks of a gathered e-invoice that can refuse its file.
namespace mFatturaElettronica {

// The anomaly list (lines ending in CR LF, sections with their heading and a
// closing empty line); empty when nothing is wrong.
QString ControllaFatturaElettronica(const RecordFattura &r, const CodiciFE &codici);

// Items of the section "Modifica -> Sigle Iva" found in the lines, the
// auxiliary line and the pension-fund blocks (LineeFE.cpp).
QStringList AnomalieSigleIvaLinee(const RecordFattura &r, const CodiciFE &codici);
// Lines of their own, one per descriptive line that has no VAT code and no
// priced line to take a rate from: "Riga n <number>: inserire la Sigla Iva"
// (LineeFE.cpp).
QStringList AnomalieRigheSenzaSigla(const RecordFattura &r);
// Items of the same section found in the VAT summary rows (RiepilogoFE.cpp).
QStringList AnomalieSigleIvaRiepilogo(const RecordFattura &r, const CodiciFE &codici);
// Lines of their own on the payment codes and the attachments (RiepilogoFE.cpp).
QStringList AnomaliePagamentoAllegati(const RecordFattura &r, const CodiciFE &codici);

} // namespace mFatturaElettronica
