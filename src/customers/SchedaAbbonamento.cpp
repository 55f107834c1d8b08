/*
 * Turns a periodic service's grid row into the texts and flags of its card, and the confirmed card
 * back into a row. Prepara chooses between a stored row and a blank card, Conferma checks the
 * fields and builds the row, and Scrivi puts a row into the list. The functions keep no state
 * between calls, and the catalogue is consulted through ArchivioGriglieRubrica on the connection
 * passed in. A refused field leaves Conferma as a RifiutoScheda exception that carries the control
 * concerned.
 */
#include "customers/SchedaAbbonamento.h"

#include "common/Currency.h"
#include "common/DateItaliane.h"
#include "common/tqSistema.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/GriglieRubrica.h"
#include "customers/ValidazioneRubrica.h"

namespace SchedaAbbonamento {

namespace {

using RigheRubrica::Abbonamento;

// The card's fields as their descriptors name them in messages, with their controls.
struct Campo
{
    const char *etichetta;
    const char *controllo;
};
const Campo CampoSigla{"Sigla prestazione", "txtProgramma"};
const Campo CampoAvviamento{"Data avviamento", "txtAvviamento"};
const Campo CampoInizio{"Data inizio assistenza", "txtInizio"};
const Campo CampoFine{"Data fine assistenza", "txtFine"};
// In calendar order, because Conferma pairs entry m with valori.mesi[m]: index 0 is Gennaio, index
// 11 Dicembre.
const std::array<Campo, 12> CampiMesi{{{"Gennaio", "txtGen"},
                                       {"Febbraio", "txtFeb"},
                                       {"Marzo", "txtMar"},
                                       {"Aprile", "txtApr"},
                                       {"Maggio", "txtMag"},
                                       {"Giugno", "txtGiu"},
                                       {"Luglio", "txtLug"},
                                       {"Agosto", "txtAgo"},
                                       {"Settembre", "txtSet"},
                                       {"Ottobre", "txtOtt"},
                                       {"Novembre", "txtNov"},
                                       {"Dicembre", "txtDic"}}};
// The largest value a month takes.
const Currency MassimoMese = Currency::daUnita(9999);

const QString TitoloAvviso = QStringLiteral("Avvertenza importante");

// Never returns, so the callers below can use the checked value straight after the call without an
// else branch.
[[noreturn]] void rifiuta(const Campo &campo, const QString &motivo, const QString &titolo)
{
    throw ValidazioneRubrica::RifiutoScheda(QString::fromUtf8(campo.etichetta) + motivo, -1,
                                            QString::fromLatin1(campo.controllo), tqSistema::vbExclamation, titolo);
}

// A date field: none when empty; one that is not a date is refused.
QDate data(const QString &testo, const Campo &campo, const QString &titolo)
{
    // A text of spaces alone counts as empty and gives a null date, not a refusal.
    if (testo.trimmed().isEmpty())
        return QDate();
    const QDate d = DateItaliane::LeggiData(testo);
    if (!d.isValid())
        rifiuta(campo, QStringLiteral(" non valido!"), titolo);
    return d;
}

// A month's value: empty or "-" is 0 (the box shows "0" then).
Currency mese(const QString &testo, const Campo &campo, const QString &titolo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty() || t == QLatin1String("-"))
        return Currency();
    const std::optional<Currency> valore = Currency::daTesto(t);
    if (!valore)
        rifiuta(campo, QStringLiteral(" non valido!"), titolo);
    // The limit itself is accepted: 9999 passes, anything above it is refused.
    if (*valore > MassimoMese)
        rifiuta(campo, QStringLiteral(" non può essere superiore a ") + MassimoMese.formatta() + QLatin1Char('!'),
                titolo);
    return *valore;
}

QString tipoImporti(bool manuali)
{
    return manuali ? QStringLiteral("Manuale") : QStringLiteral("Automatico");
}

} // namespace

Valori NuovaRiga()
{
    Valori v;
    v.mesi.fill(QStringLiteral("0"));
    return v;
}

Valori DaRiga(const Abbonamento &riga)
{
    Valori v;
    v.sigla = riga.sigla;
    v.dataInizio = DateItaliane::FormatoData(riga.dataInizio);
    v.dataFine = DateItaliane::FormatoData(riga.dataFine);
    v.note = riga.note;
    v.dataAvviamento = DateItaliane::FormatoData(riga.dataAvviamento);
    for (size_t m = 0; m < 12; ++m)
        v.mesi[m] = GriglieRubrica::TestoNumero(riga.mesi[m]);
    // A modalita of 0, 1 or 2 sets exactly one of the three flags; any other value sets none, and
    // ModalitaFatturazioneScelta then reads the card back as 0.
    v.anticipata = riga.modalita == 0;
    v.posticipata = riga.modalita == 1;
    v.singoloMese = riga.modalita == 2;
    v.importiManuali = riga.importiManuali;
    v.importiAutomatici = !riga.importiManuali;
    v.siglaModificabile = false;
    return v;
}

// Rows are numbered from 1: with three rows and nOperazione 2, row 3 opens righe[2], while row 4
// gives a blank card. The 0 returned with a blank card is a row number that Scrivi answers by
// appending.
Preparazione Prepara(const std::vector<Abbonamento> &righe, int nOperazione, int rigaSelezionata)
{
    if (nOperazione == 2 && rigaSelezionata >= 1 && size_t(rigaSelezionata) <= righe.size())
        return {DaRiga(righe[size_t(rigaSelezionata - 1)]), rigaSelezionata};
    return {NuovaRiga(), 0};
}

// The order of the tests settles the result if several flags are set: singoloMese wins over
// posticipata. The anticipata flag is not consulted, since 0 is what remains.
int ModalitaFatturazioneScelta(const Valori &v)
{
    if (v.singoloMese)
        return 2;
    if (v.posticipata)
        return 1;
    return 0;
}

// Gives nothing for an empty code or one the catalogue lacks. Unlike Conferma, it doesn't compare
// the code found with the one typed.
std::optional<QString> Descrizione(const QString &sigla,
                                   const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione)
{
    if (sigla.isEmpty())
        return std::nullopt;
    const auto prestazione = ArchivioGriglieRubrica(connessione).DatiPrestazione(sigla);
    if (!prestazione)
        return std::nullopt;
    return prestazione->descrizione;
}

QString AvvisoImportiPeriodici(bool eranoManuali, bool sonoManuali)
{
    return QStringLiteral("È stato modificato il valore di Importi Periodici da ") + tipoImporti(eranoManuali) +
           QStringLiteral(" a ") + tipoImporti(sonoManuali) + QLatin1Char('!');
}

// Ends in one of three ways: an Esito with the row, no value when the catalogue's code is spelt
// differently from the typed one, or a RifiutoScheda for the first field that fails. The caller's
// row is not touched, as the work is done on a copy.
std::optional<Esito> Conferma(const Valori &valori, const Abbonamento *esistente,
                              const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione, const QString &titolo)
{
    // The service as the catalogue holds it: only the very code typed is taken.
    std::optional<ArchivioGriglieRubrica::Prestazione> prestazione;
    if (!valori.sigla.isEmpty()) {
        prestazione = ArchivioGriglieRubrica(connessione).DatiPrestazione(valori.sigla);
        if (prestazione && prestazione->sigla != valori.sigla)
            return std::nullopt;
    }

    if (valori.sigla.trimmed().isEmpty())
        rifiuta(CampoSigla, QStringLiteral(" obbligatorio!"), titolo);
    // Starting from the existing row keeps what the card doesn't set, such as its id and nuovo.
    Abbonamento riga = esistente ? *esistente : Abbonamento();
    riga.dataAvviamento = data(valori.dataAvviamento, CampoAvviamento, titolo);
    riga.dataInizio = data(valori.dataInizio, CampoInizio, titolo);
    riga.dataFine = data(valori.dataFine, CampoFine, titolo);
    for (size_t m = 0; m < 12; ++m)
        riga.mesi[m] = mese(valori.mesi[m], CampiMesi[m], titolo);
    // Tested after the dates and months, so their errors are reported before an unknown code. Past
    // this point prestazione holds a value, which the lines below rely on.
    if (!prestazione)
        rifiuta(CampoSigla, QStringLiteral(" inesistente!"), titolo);

    Esito esito;
    // The notice travels with the result and doesn't stop the confirmation; a new row has no
    // earlier setting to compare, so it gets none.
    if (esistente && esistente->importiManuali != valori.importiManuali)
        esito.avviso = Avviso{AvvisoImportiPeriodici(esistente->importiManuali, valori.importiManuali),
                              tqSistema::vbExclamation, TitoloAvviso};

    riga.sigla = valori.sigla;
    riga.note = valori.note;
    riga.importiManuali = valori.importiManuali;
    riga.modalita = ModalitaFatturazioneScelta(valori);
    // Description and amount come from the catalogue even for an existing row, so confirming it
    // again replaces the ones it held.
    riga.descrizione = prestazione->descrizione;
    riga.importoPrestazione = prestazione->importo;
    // An id of 0 makes the save register the service as new. A row added and then edited before
    // saving passes through the existing branch and keeps both marks.
    if (!esistente) {
        riga.id = 0;
        riga.nuovo = true;
    }
    esito.riga = std::move(riga);
    return esito;
}

// Returns the 1-based position written. With three rows, 2 replaces righe[1] and returns 2, while
// 0 or 5 appends and returns 4.
int Scrivi(std::vector<Abbonamento> &righe, int riga, const Abbonamento &abbonamento)
{
    if (riga >= 1 && size_t(riga) <= righe.size()) {
        righe[size_t(riga - 1)] = abbonamento;
        return riga;
    }
    righe.push_back(abbonamento);
    return int(righe.size());
}

} // namespace SchedaAbbonamento
