#pragma once

#include <QString>

// Upkeep of a company's data at its opening and reminders of pending work.
namespace mDittaInLinea {

// Brings the company's VAT codes (SigleIva) up to the exemption references
// valid from 2021: every reference of the code table ASWSigleIva (connection
// dbTabelle) becomes or overwrites the company code made of its first, third
// and last three characters, marked Nuovo; then every old code gets its
// nature as "N" + digit in NuovaNatura (zero rate) or is marked Nuovo (a
// rate). All in one transaction on cDatabase; a failure rolls it back and is
// reported. With lChiedi the user is asked first ("Sigla Iva") and the
// VAT-codes window reads its list again afterwards. The number of codes
// added is reported.
void AggiornaSigleIva(const QString &cDatabase, bool lChiedi);

// Lists the customer cases still open with a priority above 0 (highest
// priority first, then the oldest) and offers to show the cases window.
// Database errors reach the caller.
void AvvisoPraticheAperte();

// Recomputes FattureProForma.PartitaChiusa on dbDolvenstra: a pro-forma is
// closed when it has charge rows (ImportiDaFatturare.IDFatturaProForma) and
// every one of them is invoiced (IDFatturaEmessa not 0 nor empty); one with
// a free row, or with no row, is open. Database errors reach the caller.
void AggiornaPartiteProForma();

// The text without apostrophes, every other character passed through the
// Windows-1252 code page (a character outside it becomes "?"). Kept for
// callers that build texts without apostrophes; SQL never needs it, since
// values are bound.
QString TogliApici(const QString &cTesto);

} // namespace mDittaInLinea
