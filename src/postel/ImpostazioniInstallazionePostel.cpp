/*
 * Reads the Postel settings on request and keeps none of them between calls. The functions that
 * return a name choose which value applies, and the address functions read that same name under
 * Chiave(), so a message about a missing address can name the value really consulted.
 */
#include "postel/ImpostazioniInstallazionePostel.h"

#include "common/Impostazioni.h"

namespace ImpostazioniPostelInstallazione {

QString Chiave()
{
    return Impostazioni::ChiaveProgramma + QStringLiteral("\\Postel");
}

QString NomeIndirizzo(bool reale)
{
    return reale ? NomeIndirizzoReale : NomeIndirizzoProva;
}

QString Indirizzo(bool reale)
{
    return Impostazioni::LeggiTesto(Chiave(), NomeIndirizzo(reale)).trimmed();
}

QString NomeIndirizzoBollettiniInUso()
{
    return Impostazioni::LeggiNumero(Chiave(), NomeSviluppo) != 0 ? NomeIndirizzoBollettiniProva
                                                                  : NomeIndirizzoBollettini;
}

QString IndirizzoBollettini()
{
    return Impostazioni::LeggiTesto(Chiave(), NomeIndirizzoBollettiniInUso()).trimmed();
}

FilePostel::CostantiPostel Costanti()
{
    FilePostel::CostantiPostel c;
    // valore is a reference into c, so an assignment in the loop below changes the structure
    // returned.
    const struct
    {
        const char *nome;
        QString &valore;
    } valori[] = {{"CodiceLavoro", c.codiceLavoro},
                  {"TipoBollettino", c.tipoBollettino},
                  {"CodiceLettera", c.codiceLettera},
                  {"ModuloBollettino", c.moduloBollettino},
                  {"ModuloCarta", c.moduloCarta}};
    for (const auto &v : valori) {
        const QString letto = Impostazioni::LeggiTesto(Chiave(), QString::fromLatin1(v.nome)).trimmed();
        // A value of blanks alone counts as not set and leaves the default; " AB1 " is taken as
        // "AB1".
        if (!letto.isEmpty())
            v.valore = letto;
    }
    return c;
}

} // namespace ImpostazioniPostelInstallazione
