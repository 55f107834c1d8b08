/*
 * Keeps the table that ties menu keys to enabling rules and applies a rule to the flags of the
 * moment. costruisci() fills the table group by group, VociMenu() hands out its single copy, and
 * Abilitata() decides from flags the caller has already worked out. Nothing here touches a menu or
 * looks up a right.
 */
#include "shell/AbilitazioneMenu.h"

namespace AbilitazioneMenu {

namespace {

std::vector<Voce> costruisci()
{
    std::vector<Voce> voci;
    // Appends without looking for duplicates: a key given to two groups would end up with two
    // entries and two rules. Keys pass through fromLatin1, so they must stay within Latin-1.
    const auto aggiungi = [&voci](Regola r, std::initializer_list<const char *> chiavi) {
        for (const char *c : chiavi)
            voci.push_back({QString::fromLatin1(c), r});
    };
    aggiungi(Regola::DirittoEAzienda,
             {// File
              "SalvaConNome", "Elimina", "EsportazioneDati", "DigitalizzazioneFatture",
              // Modifica
              "DatiGeneraliAzienda", "Rubrica", "GestioneAllegati", "Prestazioni", "Gruppi", "SigleIva",
              "PianoDeiConti",
              // Gestione
              "FatturaImmediata", "FatturaImmediata1", "FatturaImmediata2", "FatturaImmediata3", "FatturaImmediata4",
              "FatturaImmediata5", "FatturaImmediata6", "FatturaImmediata7", "FatturaImmediata8", "FatturaImmediata9",
              "FatturaImmediata10", "FatturaImmediata11", "FatturaImmediata12", "FatturaImmediata13",
              "FatturaImmediata14", "Incassi", "IncassoFatture", "Saldaconto", "GeneraCanone", "PreparaFatture",
              "InterventiAssistenza", "ImportiDaFatturare", "ComunicazioneClienti", "DocumentiStandard",
              // Pro-Forma
              "FatturaProForma", "StampaFattureProForma", "ElencoFattureProForma",
              // Fatture Elettroniche
              "FatturaElettronica", "FECreazioneArchivioZip", "FEElencoFattureElettroniche", "EsportazioneFE",
              "CartellaConsultazione",
              // Stampe
              "StampaFatture", "StampaNoteCredito", "ElencoFatture", "RegistroFattureIncassate", "ElencoIncassi",
              "ElencoCrediti", "Partitario",
              // Statistiche
              "RaggruppamentiStatistici", "Statistiche",
              // Postel
              "PostelGenerazioneFile", "IncassoAutomaticoPostel", "IncassoBollettiniPostel", "StampaBollettiniPostel"});
    aggiungi(Regola::SoloDiritto, {"Nuovo", "Apri"});
    aggiungi(Regola::SoloAzienda, {"Chiudi"});
    aggiungi(Regola::AccountAttivi, {"CambioPassword"});
    // A second group under SoloAzienda simply adds to the entries of "Chiudi"; the order of the
    // groups sets the order of the table, not the rule of a key.
    aggiungi(Regola::SoloAzienda,
             {"GestioneSDIMonitoraggioClienti", "GestioneSDIAcquisizioneClienti", "GestioneSDIMonitoraggioSDI",
              "GestioneSDIAcquisizioneSDI", "GestioneSDIDeleghe", "GestioneSDIDelegheDettagli", "Abbonamenti",
              "Contatti", "RubricaTelefonica", "RubricaEmail", "EmailInterno", "EmailInvioFatture", "TabellaProgrammi",
              "StampaBollettini", "StampaAbbonamenti", "StampaImportiMensili"});
    return voci;
}

} // namespace

const std::vector<Voce> &VociMenu()
{
    // Built at the first call and constant from then on, so the reference stays valid for callers
    // that keep it.
    static const std::vector<Voce> voci = costruisci();
    return voci;
}

const QStringList &PulsantiToolbar()
{
    // A key added here must also be in the DirittoEAzienda group above, as these four are, or
    // button and menu item would follow different rules.
    static const QStringList pulsanti = {QStringLiteral("Rubrica"), QStringLiteral("FatturaImmediata"),
                                         QStringLiteral("Saldaconto"), QStringLiteral("InterventiAssistenza")};
    return pulsanti;
}

// With the right but no company in line, DirittoEAzienda gives false and SoloDiritto gives true.
bool Abilitata(Regola regola, bool diritto, bool aziendaInLinea, bool accountAttivi)
{
    // Without a default label a compiler can warn when a new Regola has no case here.
    switch (regola) {
    case Regola::DirittoEAzienda:
        return diritto && aziendaInLinea;
    case Regola::SoloDiritto:
        return diritto;
    case Regola::SoloAzienda:
        return aziendaInLinea;
    case Regola::AccountAttivi:
        return accountAttivi;
    }
    // Reached only by a value outside the enumerators, which counts as disabled.
    return false;
}

} // namespace AbilitazioneMenu
