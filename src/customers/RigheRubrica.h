#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

// The rows of the customer card's inner lists. ArchivioGriglieRubrica reads
// them, the card keeps them in std::vectors (Liste), GriglieRubrica shows
// them, the inner cards change them and SalvataggioRubrica stores them as
// they are: the grids are written from the rows and never read back.
namespace RigheRubrica {

// A branch (RubricaSedi).
struct Sede
{
    int tipo = 255; // TipoSede; 255 no type
    QString indirizzo, cap, comune, provincia, telefono, fax, nazione;
    bool recapitoPostale = false;
    // The town line: postcode, " - " (only with both a postcode and a
    // town), town, " (" province ")" (only with a province): "20100 - MILANO
    // (MI)", "MILANO (MI)", "20100 (MI)", "" when all three are empty.
    QString citta() const;
};

// A person with a role (RubricaPersone).
struct Persona
{
    int tipo = 255; // Tipo (role); 255 no role
    QString cognome, nome, sesso, comuneNascita, provinciaNascita, codiceFiscale, telefono, email;
    QDate dataNascita;
    QString dati() const; // surname and first name, trimmed
};

// A periodic service: the row of Abbonamenti the card and the subscriptions
// window keep (ScritturaAbbonamenti writes it, with its customer).
struct Abbonamento
{
    // Billing modes (ModalitaFatturazione).
    enum Modalita : int { Anticipata = 0, Posticipata = 1, Annua = 2 };

    qint32 id = 0; // Abbonamenti.ID as read; 0 for a service not stored yet
    QString sigla, note;
    QDate dataAvviamento, dataInizio, dataFine;
    std::array<Currency, 12> mesi{}; // Importo01 to Importo12
    bool importiManuali = false;
    int modalita = 0; // ModalitaFatturazione
    // The service's description and amount (Importo00), shown; empty and 0
    // when there is no such service.
    QString descrizione;
    Currency importoPrestazione;
    // Added in the card since the customer was loaded: its start-up fee is offered at the save.
    bool nuovo = false;
    // The user accepted the start-up fee of this service (asked before the save).
    bool avviamento = false;
    // The annual amount: the months as typed (manual amounts) or the quotas
    // times the service's amount.
    Currency importoAnnuo() const;
    bool operator==(const Abbonamento &) const = default;
};

// The company's pension funds, from which a charge's contributions are computed.
struct Casse
{
    Currency aliquota1, aliquota2;             // AlqCassa1, AlqCassa2
    bool ritenuta1 = false, ritenuta2 = false; // AssoggettamentoRA1, AssoggettamentoRA2
};
// Those of the company in line (its cached data).
Casse CasseAziendaInLinea();
// The two funds' contributions of a service charge (TipoAddebito 0), not
// rounded: each on the amount plus the other fund's share when that one is
// subject to withholding. Any other kind of charge has none.
struct Contributi
{
    Currency cassa1, cassa2;
};
Contributi ContributiCasse(Currency importo, int tipoAddebito, const Casse &casse);
// Their sum, rounded to cents once.
Currency ContributoPrevidenziale(Currency importo, int tipoAddebito, const Casse &casse);

// A charge to invoice (ImportiDaFatturare).
struct Addebito
{
    qint32 id = 0;            // ImportiDaFatturare.ID; 0 for a charge added in the card
    qint32 idAbbonamento = 0; // the Abbonamenti.ID of its service
    qint32 idProForma = 0;    // the pro-forma that holds it; 0 none
    int tipoServizio = 0;
    int tipoAddebito = 0;
    QString rigaInFattura, codSiglaPrestazione, codSiglaIva, codPianoDeiConti;
    Currency importo, quantita, importoUnitario, aliquotaIva;
    QDate inizioPeriodo, finePeriodo;
    QDateTime dataSistema; // null: the time of the save
    bool richiestaQuantita = false;
    // Its pension-fund contributions, shown and summed under the list
    // (ContributoPrevidenziale, computed when the list is loaded, from the
    // company's funds).
    Currency previdenziale;
};

// An issued document with its collections (read only).
struct IncassoDocumento
{
    QDate data;
    int tipo = 0;
    Currency importo;
};
struct Documento
{
    qint32 id = 0;
    QDate data;
    qint32 numero = 0;
    Currency importo;                      // as stored, without its sign
    int segno = 1;                         // SegnoMovimento
    std::vector<IncassoDocumento> incassi; // oldest first
    Currency importoConSegno() const { return importo * segno; }
    Currency incassato() const;
    Currency saldo() const { return importoConSegno() - incassato(); }
};

// The collections of one day (read only).
struct IncassoGiorno
{
    QString conto;
    qint32 numeroDocumento = 0;
    QDate dataDocumento;
    int tipo = 0;
};
struct GiornoIncassi
{
    QDate data;
    Currency totale;
    std::vector<IncassoGiorno> incassi; // by document date and number
};

// An attached document (CatalogoAllegati).
struct Allegato
{
    qint32 id = 0;
    QString nomeFile, note, estensione;
    // A new customer's attachment: the full path of the file chosen, copied at the save.
    QString fileImportato;
};

// The seven lists of the card, in the order of its grids.
struct Liste
{
    std::vector<Sede> sedi;               // grdInput1
    std::vector<Persona> persone;         // grdInput2
    std::vector<Abbonamento> prestazioni; // grdInput3
    std::vector<Addebito> addebiti;       // grdInput4
    std::vector<Documento> documenti;     // grdInput5
    std::vector<GiornoIncassi> incassi;   // grdInput6
    std::vector<Allegato> allegati;       // grdInput7
};

// The stored IDs of a list (0, a row not stored yet, left out).
std::vector<qint32> Id(const std::vector<Abbonamento> &righe);
std::vector<qint32> Id(const std::vector<Addebito> &righe);
// The rows of a list that are stored (an ID not 0), as they are.
std::vector<Abbonamento> Registrate(const std::vector<Abbonamento> &righe);
std::vector<Addebito> Registrate(const std::vector<Addebito> &righe);

// After a save: each service carries its stored ID and is no longer new
// (its start-up fee, charged, is not offered or charged again), each charge its stored ID, so that saving again changes
// those rows instead of adding them twice. IDs that do not match the lists row for row are not taken.
void ScriviId(std::vector<Abbonamento> &prestazioni, const std::vector<qint32> &idPrestazioni,
              std::vector<Addebito> &addebiti, const std::vector<qint32> &idAddebiti);

} // namespace RigheRubrica
