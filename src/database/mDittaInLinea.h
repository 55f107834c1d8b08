#pragma once

#include "common/Currency.h"
#include "common/ValoriSessione.h"

#include <QString>

// The company session: one company at a time is "in line". This module puts
// a company in line, opens it (structure upgrade, the connection dbDolvenstra
// with daily compaction, the hub database dbSDI in hub mode, the cache of
// the company's settings, the recent-companies list, the menu), runs the
// checks and reminders that follow every opening, closes it and shows it on
// the main window. Windows read the company's settings from the cache below
// instead of reading the settings tables themselves.
//
// The calls into later subsystems (main window, minimised bar, e-invoice
// traffic ...) go through the interfaces of database/ServiziAzienda.h.
namespace mDittaInLinea {

// ---- Identity of the company in line ------------------------------------------

// Code of the company in line (ElencoAziende.Codice, the name of its folder
// under DIT); "" when none.
QString CodiceAziendaInLinea();
// DatiStudio.Denominazione of the company in line; "NESSUNA AZIENDA IN LINEA"
// once the company was set to none.
QString NomeAziendaInLinea();

// ---- Cache of the company's settings ------------------------------------------

// Refreshed by every ApriAzienda: the DatiStudio values only when that table
// holds exactly one row, the DatiFatturaElettronica values likewise;
// otherwise they keep what they held. Not cleared at closing.
struct DatiAziendaInLinea
{
    // From DatiStudio.
    QString TitoloFattura;            // DescrizioneDocumento: invoices of the first numbering
    QString TitoloFatturaSezionale;   // DescrizioneDocumento: invoices of the second numbering
    QString TitoloNotaCredito;        // DescrizioneDocumentoNC
    QString TitoloProForma;           // DescrizioneDocumentoPF
    QString TitoloIntegrazione;       // "Fattura di Integrazione" (Sezionale 6 to 17)
    Currency AliquotaRitenuta;        // AlqRA (an empty field counts as 0)
    QString TipoAltraRitenuta;        // TipoAR
    Currency AliquotaAltraRitenuta;   // AlqAR (an empty field counts as 0)
    Currency AliquotaCassa1;          // AlqCassa1 (an empty field counts as 0)
    Currency AliquotaCassa2;          // AlqCassa2 (an empty field counts as 0)
    bool RitenutaSuCassa1 = false;    // AssoggettamentoRA1
    bool RitenutaSuCassa2 = false;    // AssoggettamentoRA2
    QString SiglaIvaCassa1;           // CodSiglaIvaCassa1
    QString SiglaIvaCassa2;           // CodSiglaIvaCassa2
    QString TipoCassaAzienda1;        // TipoCassa1
    QString TipoCassaAzienda2;        // TipoCassa2
    QString DescrizioneCassa1;        // TipoCassa.DescrizioneBreve of TipoCassa1 (code tables); "" when none
    QString DescrizioneCassa2;        // ... of TipoCassa2
    QString DescrizioneAltraRitenuta; // TipoAltreRitenute.DescrizioneBreve of TipoAR; "" when none
    // From DatiFatturaElettronica.
    bool SecondaNumerazioneAttiva = false; // FlagSezionale = 1 exactly
    bool IntegrazioneAttiva = false;       // FlagIntegrazione
    QString CodiceFiscaleAzienda;          // CodiceFiscale
    QString IdCodiceAzienda;               // IdCodice
};

// False from the start of every opening; true when DatiStudio held exactly one row.
bool DatiAziendaCaricati();
// The whole cache.
const DatiAziendaInLinea &DatiAzienda();
// For the company-data window after the user saved the company's data: the
// cache and the company's name take the saved values, and the company-data
// row counts as present.
void AggiornaDatiAzienda(const DatiAziendaInLinea &dati, const QString &cNomeAzienda);

// The cached values by name.
inline QString TitoloFattura()
{
    return DatiAzienda().TitoloFattura;
}
inline QString TitoloFatturaSezionale()
{
    return DatiAzienda().TitoloFatturaSezionale;
}
inline QString TitoloNotaCredito()
{
    return DatiAzienda().TitoloNotaCredito;
}
inline QString TitoloProForma()
{
    return DatiAzienda().TitoloProForma;
}
inline QString TitoloIntegrazione()
{
    return DatiAzienda().TitoloIntegrazione;
}
inline Currency AliquotaRitenuta()
{
    return DatiAzienda().AliquotaRitenuta;
}
inline QString TipoAltraRitenuta()
{
    return DatiAzienda().TipoAltraRitenuta;
}
inline Currency AliquotaAltraRitenuta()
{
    return DatiAzienda().AliquotaAltraRitenuta;
}
inline Currency AliquotaCassa1()
{
    return DatiAzienda().AliquotaCassa1;
}
inline Currency AliquotaCassa2()
{
    return DatiAzienda().AliquotaCassa2;
}
inline bool RitenutaSuCassa1()
{
    return DatiAzienda().RitenutaSuCassa1;
}
inline bool RitenutaSuCassa2()
{
    return DatiAzienda().RitenutaSuCassa2;
}
inline QString SiglaIvaCassa1()
{
    return DatiAzienda().SiglaIvaCassa1;
}
inline QString SiglaIvaCassa2()
{
    return DatiAzienda().SiglaIvaCassa2;
}
inline QString TipoCassaAzienda1()
{
    return DatiAzienda().TipoCassaAzienda1;
}
inline QString TipoCassaAzienda2()
{
    return DatiAzienda().TipoCassaAzienda2;
}
inline QString DescrizioneCassa1()
{
    return DatiAzienda().DescrizioneCassa1;
}
inline QString DescrizioneCassa2()
{
    return DatiAzienda().DescrizioneCassa2;
}
inline QString DescrizioneAltraRitenuta()
{
    return DatiAzienda().DescrizioneAltraRitenuta;
}
inline bool SecondaNumerazioneAttiva()
{
    return DatiAzienda().SecondaNumerazioneAttiva;
}
inline bool IntegrazioneAttiva()
{
    return DatiAzienda().IntegrazioneAttiva;
}
inline QString CodiceFiscaleAzienda()
{
    return DatiAzienda().CodiceFiscaleAzienda;
}
inline QString IdCodiceAzienda()
{
    return DatiAzienda().IdCodiceAzienda;
}

// ---- Names ----------------------------------------------------------------------

// The company connection and the hub connection.
inline const QString ConnessioneAzienda = QStringLiteral("dbDolvenstra");
inline const QString ConnessioneHub = QStringLiteral("dbSDI");
// The database file of every company, in its folder (path slot 12).
inline const QString NomeDatabaseAzienda = QStringLiteral("Velmorasti");
// The setting of the program's key that remembers the company put in line
// last: a blank followed by its code.
inline const QString ChiaveDittaInLinea = QStringLiteral("DittaInLineaCodice");

// ---- Session ----------------------------------------------------------------------

// Puts a company in line without opening it: "" = none; "---" = the company
// remembered in the settings, whose code is written back into cCodice. Forgets
// the minimised windows, remembers the code in the settings and sets path
// slot 12 to slot 11 + code + "/" (slot 11 + "/" for a code that
// mStruttureMDB::CodiceAziendaValido refuses).
void ImpostaAziendaInLinea(QString &cCodice);
inline void ImpostaAziendaInLinea(const QString &cCodice)
{
    QString c = cCodice;
    ImpostaAziendaInLinea(c);
}

// True when the company in line has its database, brought up to date (with
// its relations). A code that cannot name a folder is reported, with
// lMostraErrore, as "Sigla azienda non valida: '...'"; a missing database as
// "Impossibile aprire l'azienda con codice '...', dati non trovati!".
[[nodiscard]] bool VerificaArchivioAzienda(bool lMostraErrore);

// Opens the company in line (the one set by ImpostaAziendaInLinea). Without
// its database: no company in line (the message only with lMostraErrore).
// Any other failure is reported, the opening's connections are closed and no
// company stays in line, with the company items of the menu disabled. After
// a successful opening: the e-invoice checks, the VAT-code upkeep and the
// reminders. While open, the company is held in use (BloccoAzienda); a
// company that another program holds exclusively (deleting or restoring it)
// is not opened.
void ApriAzienda(bool lMostraErrore);

// Closes the company's connections (no compaction) and drops its in-use lock; with lAzzeraMenu clears
// the mark of the first recent company and disables the company items; with
// lDimenticaAzienda puts no company in line and updates the label. Nothing
// open is no error.
void ChiudiAzienda(bool lDimenticaAzienda, bool lAzzeraMenu);

// Shows the company in line on the main window's label etcSpazioInfo.
void AggiornaBarraStato();

// Closes the company in line and opens the company of a recent-companies
// entry (code, " § ", name).
void ApriAziendaRecente(const QString &cVoce);

// Creates or upgrades the database of a company (new company), with its
// relations; the active window keeps the busy pointer for the caller to
// reset. False when the database could be neither opened nor created.
[[nodiscard]] bool CreaArchivioAzienda(const QString &cCodice);

} // namespace mDittaInLinea
