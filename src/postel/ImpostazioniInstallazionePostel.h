#pragma once

#include "postel/FilePostel.h"

#include <QString>

// The Postel settings of the installation, in the section "Postel" of the
// program's key: the service's two e-mail addresses (empty by default: a run
// names the missing one and sends nothing) and the job and form identifiers
// of the batch file's header (defaults: the service's values; identifiers
// that travel in every file, not secrets).
namespace ImpostazioniPostelInstallazione {

QString Chiave();

// The names of the values.
inline const QString NomeIndirizzoProva = QStringLiteral("IndirizzoLottoProva");
inline const QString NomeIndirizzoReale = QStringLiteral("IndirizzoLottoReale");

// The billing office's addresses for slip mailings, and the switch of the
// developer set-up that sends them to the test address.
inline const QString NomeIndirizzoBollettini = QStringLiteral("IndirizzoBollettini");
inline const QString NomeIndirizzoBollettiniProva = QStringLiteral("IndirizzoBollettiniProva");
inline const QString NomeSviluppo = QStringLiteral("Sviluppo");
// The address of slip mailings (the test one in the developer set-up); "" when not set.
QString IndirizzoBollettini();
// The name of the value that IndirizzoBollettini reads.
QString NomeIndirizzoBollettiniInUso();

// The address of test batches or of real ones; "" when not set.
QString Indirizzo(bool reale);
// The name of the value that holds it.
QString NomeIndirizzo(bool reale);

// The header's identifiers: each value when set, else its default.
FilePostel::CostantiPostel Costanti();

} // namespace ImpostazioniPostelInstallazione
