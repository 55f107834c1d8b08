/*
 * Holds two fixed tables: one gives each command key its action, window and flags, the other gives
 * the invoice keys their session values. The command rows are written as plain C strings, turned
 * into Comando objects once by Tabella(), and indexed by key on the first call of Cerca(), which
 * hands out pointers into that vector. The invoice rows are few and are searched one after the
 * other. Nothing changes either table after it is built, so the pointers and references given out
 * stay valid while the program runs.
 */
#include "shell/TabellaComandi.h"

#include <QHash>

namespace TabellaComandi {

namespace {

// Source form of a Comando. Its members stand in the same order as those of Comando, because the
// rows are written, and later copied, by position. The three flags default to false, so a row
// names them only up to the last one it needs: {"CopiaDiSicurezza", A::Finestra, "frmWizard",
// true} is modal with both values false.
struct Riga
{
    // Must be UTF-8 text and never null, since Tabella() converts it with QString::fromUtf8; the
    // same goes for finestra, where "" stands for no window.
    const char *chiave;
    Azione azione;
    const char *finestra;
    bool modale = false;
    bool valore1 = false;
    bool valore2 = false;
};

using A = Azione;

// The last two flags mean something different for each action, so read them together with the
// second column. For A::StampaFatture, {false, true, true} of "StampaNoteCredito" means not modal,
// lEmessa true, lNC true, while "StampaFattureProForma" has both values false. Several keys may
// share one window, as "IncassoBollettini" and "IncassoBollettiniPostel" do, so a window name does
// not lead back to a single key. Each key with A::Fattura has its partner row in documenti; a new
// invoice key needs a row in both tables.
const Riga righe[] = {
    {"MRUList1", A::Recente, ""},
    {"MRUList2", A::Recente, ""},
    {"MRUList3", A::Recente, ""},
    {"MRUList4", A::Recente, ""},
    {"Nuovo", A::Finestra, "frmNuovo"},
    {"Apri", A::Finestra, "frmApri"},
    {"Chiudi", A::Chiudi, ""},
    {"ChiudiSessione", A::ChiudiSessione, ""},
    {"SalvaConNome", A::Finestra, "frmSalvaConNome"},
    {"Elimina", A::Finestra, "frmElimina"},
    {"EsportazioneDati", A::Finestra, "frmEsportazioneDati"},
    {"ControlloRubrica", A::Finestra, "frmControlloRubrica"},
    {"ControlloFatture", A::Finestra, "frmControlloFatture"},
    {"ControlloNoteCredito", A::Finestra, "frmControlloNoteCredito"},
    {"ControlloIncassi", A::Finestra, "frmControlloIncassi"},
    {"Proprieta", A::Finestra, "frmProprieta"},
    {"Esci", A::Esci, ""},
    {"DatiStudio", A::Finestra, "frmDatiStudio"},
    {"DatiGeneraliAzienda", A::Finestra, "frmDatiGeneraliAzienda"},
    {"Rubrica", A::Finestra, "frmRubrica"},
    {"Abbonamenti", A::Finestra, "frmAbbonamenti"},
    {"Contatti", A::Finestra, "frmContatti"},
    {"RubricaTelefonica", A::Finestra, "frmRubricaTelefonica"},
    {"RubricaEmail", A::Finestra, "frmRubricaEmail"},
    {"EmailInterno", A::Finestra, "frmEmailInterno"},
    {"EmailInvioFatture", A::VerificaStampa, "frmEmailInvioFatture", false, false},
    {"InterventiAssistenza", A::Finestra, "frmInterventiAssistenza"},
    {"TabellaProgrammi", A::Finestra, "frmTabellaProgrammi"},
    {"Prestazioni", A::Finestra, "frmPrestazioni"},
    {"DocumentiStandard", A::Finestra, "frmDocumentiStandard"},
    {"RaggruppamentiStatistici", A::Finestra, "frmRaggruppamentiStatistici"},
    {"SigleIva", A::Finestra, "frmSigleIva"},
    {"PianoDeiConti", A::Finestra, "frmPianoDeiConti"},
    {"Gruppi", A::Finestra, "frmGruppi"},
    {"ComunicazioneClienti", A::Finestra, "frmComunicazioneClienti"},
    {"ElaboraDocumento", A::Finestra, "frmElaboraDocumento"},
    {"ElaboraDocumento1", A::Finestra, "frmElaboraDocumento"},
    {"ElaboraDocumento2", A::Finestra, "frmElaboraDocumento"},
    {"ClientiSelezionati", A::Finestra, "frmClientiSelezionati"},
    {"ClientiSelezionati2", A::Finestra, "frmClientiSelezionati2"},
    {"ImportiDaFatturare", A::Finestra, "frmImportiDaFatturare"},
    {"FatturaImmediata", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata1", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata2", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata3", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata4", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata5", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata6", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata7", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata8", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata9", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata10", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata11", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata12", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata13", A::Fattura, "frmFatturaImmediata"},
    {"FatturaImmediata14", A::Fattura, "frmFatturaImmediata"},
    {"FatturaElettronica", A::Finestra, "frmFatturaElettronica"},
    {"FECreazioneArchivioZip", A::Finestra, "frmFECreazioneArchivioZip"},
    {"CreazionePacchettoArchiviazione", A::Finestra, "frmCreazionePacchettoArchiviazione"},
    {"EsportazioneFE", A::Finestra, "frmEsportazioneFE"},
    {"CartellaConsultazione", A::Finestra, "frmCartellaConsultazione"},
    {"FatturaProForma", A::ProForma, "frmFatturaProForma"},
    {"Incassi", A::Finestra, "frmIncassi"},
    {"IncassoFatture", A::Finestra, "frmIncassoFatture"},
    {"IncassoBollettini", A::Finestra, "frmIncassoBollettini"},
    {"IncassoBollettiniPostel", A::Finestra, "frmIncassoBollettini"},
    {"Saldaconto", A::Finestra, "frmSaldaconto"},
    {"GeneraCanone", A::Finestra, "frmGeneraCanone"},
    {"PreparaFatture", A::Finestra, "frmPreparaFatture"},
    {"PreparaFattureProForma", A::Finestra, "frmPreparaFattureProForma"},
    {"GestioneAllegati", A::Finestra, "frmGestioneAllegati"},
    {"GestioneSDIMonitoraggioClienti", A::Finestra, "frmGestioneSDIMonitoraggioClienti"},
    {"GestioneSDIAcquisizioneClienti", A::Finestra, "frmGestioneSDIAcquisizioneClienti"},
    {"GestioneSDIMonitoraggioSDI", A::Finestra, "frmGestioneSDIMonitoraggioSDI"},
    {"GestioneSDIAcquisizioneSDI", A::AcquisizioneSDI, "frmGestioneSDIAcquisizioneSDI", false, false},
    {"GestioneSDIAcquisizioneSDITest", A::AcquisizioneSDI, "frmGestioneSDIAcquisizioneSDI", false, true},
    {"GestioneSDIDeleghe", A::Finestra, "frmGestioneSDIDeleghe"},
    {"GestioneSDIDelegheDettagli", A::Finestra, "frmGestioneSDIDelegheDettagli"},
    {"GestioneSDIMonitoraggioSDIDettagli", A::Finestra, "frmGestioneSDIMonitoraggioSDIDettagli"},
    {"GestioneSDIMonitoraggioSDIDettagli2", A::Finestra, "frmGestioneSDIMonitoraggioSDIDettagli2"},
    // The key is spelt "Archvio"; the window's own name is not a key.
    {"SelezionaArchvioSdI", A::Finestra, "frmSelezionaArchivioSdI"},
    {"CopiaArchivioSdiMese", A::Finestra, "frmCopiaArchivioSdiMese"},
    {"Decripta", A::Finestra, "frmDecripta"},
    {"VerificaFirma", A::Finestra, "frmVerificaFirma"},
    {"GestioneFEMultiDiarioFlussiSDI", A::Finestra, "frmGestioneFEMultiDiarioFlussiSDI"},
    {"ElencoAziendeDelega", A::Finestra, "frmElencoAziendeDelega"},
    {"FEElencoFattureElettroniche", A::Finestra, "frmFEElencoFattureElettroniche"},
    {"FELetturaFile", A::Finestra, "frmFELetturaFile"},
    {"StampaFatture", A::StampaFatture, "frmStampaFatture", false, true, false},
    {"StampaFattureProForma", A::StampaFatture, "frmStampaFatture", false, false, false},
    {"StampaNoteCredito", A::StampaFatture, "frmStampaFatture", false, true, true},
    {"IndirizziPostali", A::Finestra, "frmIndirizziPostali"},
    {"StampaBollettini", A::Finestra, "frmStampaBollettini"},
    {"StampaBollettiniPostel", A::Finestra, "frmStampaBollettini"},
    {"StampaAbbonamenti", A::Finestra, "frmStampaAbbonamenti"},
    {"StampaImportiMensili", A::Finestra, "frmStampaImportiMensili"},
    {"ElencoFatture", A::ElencoFatture, "frmElencoFatture", false, true},
    {"ElencoFattureProForma", A::ElencoFatture, "frmElencoFatture", false, false},
    {"RegistroFattureIncassate", A::Finestra, "frmRegistroFattureIncassate"},
    {"ElencoIncassi", A::Finestra, "frmElencoIncassi"},
    {"ElencoCrediti", A::Finestra, "frmElencoCrediti"},
    {"Partitario", A::Finestra, "frmPartitario"},
    {"DigitalizzazioneFatture", A::VerificaStampa, "frmDigitalizzazioneFatture", false, true},
    {"Statistiche", A::Finestra, "frmStatistiche"},
    {"PostelGenerazioneFile", A::PostelGenerazione, "frmPostelGenerazioneFile"},
    {"GenerazioneFilePostel", A::Finestra, "frmGenerazioneFilePostel"},
    {"IncassoAutomaticoPostel", A::Finestra, "frmIncassoAutomaticoPostel"},
    {"CopiaDiSicurezza", A::Finestra, "frmWizard", true},
    {"RipristinoCopia", A::RipristinoCopia, ""},
    {"ConfigurazioneRete", A::ConfigurazioneRete, ""},
    {"ServizioAssistenza", A::Finestra, "frmServizioAssistenza"},
    {"TeleAssistenza", A::Finestra, "frmTeleAssistenza"},
    {"ImpostazioniProgramma", A::Finestra, "frmImpostazioniProgramma"},
    {"CopiaArchiviTq", A::Finestra, "frmCopiaArchiviTq", true},
    {"AccountUtenti", A::AccountUtenti, ""},
    {"CambioPassword", A::CambioPassword, ""},
    {"Importazione", A::Importazione, "frmWizardImporta", true},
    {"ImportazioneTirpel", A::Importazione, "frmImportaTirpel", true},
    {"CreaStrutture", A::CreaStrutture, ""},
    {"GuidaTastiFunzione", A::Finestra, "frmGuidaTastiFunzione"},
    {"Internet", A::Internet, ""},
    {"E-Mail", A::EMail, ""},
    {"Guida", A::Guida, ""},
    {"Aggiornamento", A::Aggiornamento, "frmAvvertenzaAggiornamento", true},
    {"AggiornaBeta", A::AggiornaBeta, ""},
    {"Upgrade", A::Upgrade, ""},
    {"ElencoTutorial", A::Finestra, "frmElencoTutorial"},
    {"Informazioni", A::Finestra, "frmAbout"},
};

using T = TitoloDocumento;

// The columns are key, sign of the movement, sezionale, title and whether the second numbering is
// required. Only "FatturaImmediata2", the credit note, has the sign -1. For the keys numbered 3 to
// 14 the sezionale is the key's number plus 3: "FatturaImmediata3" has 6 and "FatturaImmediata14"
// has 17. Number 13 stands before 8 because the rows are grouped by the last column, apart from
// the first three. Unlike the table in Tabella(), this vector is filled during static
// initialisation, so initialisers of other source files cannot count on finding it ready.
const std::vector<DocumentoFattura> documenti = {
    {QStringLiteral("FatturaImmediata"), 1, 0, T::PrimaNumerazione, false},
    {QStringLiteral("FatturaImmediata1"), 1, 1, T::SecondaNumerazione, true},
    {QStringLiteral("FatturaImmediata2"), -1, 0, T::NotaCredito, false},
    {QStringLiteral("FatturaImmediata3"), 1, 6, T::Integrazione, false},
    {QStringLiteral("FatturaImmediata4"), 1, 7, T::Integrazione, false},
    {QStringLiteral("FatturaImmediata5"), 1, 8, T::Integrazione, false},
    {QStringLiteral("FatturaImmediata6"), 1, 9, T::Integrazione, false},
    {QStringLiteral("FatturaImmediata7"), 1, 10, T::Integrazione, false},
    {QStringLiteral("FatturaImmediata13"), 1, 16, T::Integrazione, false},
    {QStringLiteral("FatturaImmediata8"), 1, 11, T::Integrazione, true},
    {QStringLiteral("FatturaImmediata9"), 1, 12, T::Integrazione, true},
    {QStringLiteral("FatturaImmediata10"), 1, 13, T::Integrazione, true},
    {QStringLiteral("FatturaImmediata11"), 1, 14, T::Integrazione, true},
    {QStringLiteral("FatturaImmediata12"), 1, 15, T::Integrazione, true},
    {QStringLiteral("FatturaImmediata14"), 1, 17, T::Integrazione, true},
};

} // namespace

// Converts the rows on the first call and returns the same vector afterwards. Callers may keep the
// address of a row, as Cerca() does, because the vector is constant and its elements never move.
const std::vector<Comando> &Tabella()
{
    // A local static is initialised once, even when several threads make the first call together.
    static const std::vector<Comando> tabella = [] {
        std::vector<Comando> t;
        for (const Riga &r : righe)
            t.push_back(
                {QString::fromUtf8(r.chiave), r.azione, QString::fromUtf8(r.finestra), r.modale, r.valore1, r.valore2});
        return t;
    }();
    return tabella;
}

// Looks the key up in a hash built on the first call, so later calls do not walk the table.
// "StampaNoteCredito" gives its row with the window "frmStampaFatture"; "stampanotecredito" gives
// nullptr, since the case must match, and so does an empty key. The caller must test for nullptr
// and does not own the row.
const Comando *Cerca(const QString &chiave)
{
    static const QHash<QString, const Comando *> indice = [] {
        QHash<QString, const Comando *> h;
        // The loop variable must stay a reference: the hash stores the address of the element in
        // Tabella(), and a copy would leave it pointing to an object that is gone. Should a key
        // occur twice, the first row wins, in keeping with the order of comparison.
        for (const Comando &c : Tabella())
            if (!h.contains(c.chiave))
                h.insert(c.chiave, &c);
        return h;
    }();
    // The second argument is what an unknown key yields; value() does not insert the key, so the
    // index stays as built.
    return indice.value(chiave, nullptr);
}

// Gives the invoice rows in table order, which is not the numeric order of the keys.
const std::vector<DocumentoFattura> &DocumentiFattura()
{
    return documenti;
}

// Compares the keys one by one, case included, and returns the address of the row inside
// documenti, which the caller must not delete. "FatturaImmediata2" stops at the third row with
// sign -1 and sezionale 0. A key of another command, such as "FatturaProForma", runs through the
// whole list and gives nullptr.
const DocumentoFattura *CercaDocumento(const QString &chiave)
{
    for (const DocumentoFattura &d : documenti)
        if (d.chiave == chiave)
            return &d;
    return nullptr;
}

} // namespace TabellaComandi
