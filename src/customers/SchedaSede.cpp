/*
 * Converts a branch between its row and the card's values, settles which row of the list is the
 * postal address, and checks a country code against the database. The combo works by index and the
 * row by kind code; TipiSede links the two in both directions. Conferma and MarcaRecapito change
 * the caller's list in place, while VerificaNazione reports an unknown country in its result
 * instead of throwing.
 */
#include "customers/SchedaSede.h"

#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;
using RigheRubrica::Sede;

namespace SchedaSede {

std::optional<int> IndiceTipo(int codice)
{
    for (size_t i = 0; i < TipiSede.size(); ++i)
        if (TipiSede[i].codice == codice)
            return int(i);
    return std::nullopt;
}

int CodiceTipo(int indice)
{
    // An index of -1, a combo with nothing chosen, ends here as 255.
    if (indice < 0 || size_t(indice) >= TipiSede.size())
        return TipiSede[0].codice;
    return TipiSede[size_t(indice)].codice;
}

Valori DaRiga(const Sede &riga, int indiceAttuale)
{
    Valori v;
    v.indiceTipo = IndiceTipo(riga.tipo).value_or(indiceAttuale);
    v.indirizzo = riga.indirizzo;
    v.cap = riga.cap;
    v.comune = riga.comune;
    v.provincia = riga.provincia;
    v.telefono = riga.telefono;
    v.fax = riga.fax;
    v.nazione = riga.nazione;
    v.recapito = riga.recapitoPostale;
    return v;
}

Sede InRiga(const Valori &valori)
{
    Sede s;
    s.tipo = CodiceTipo(valori.indiceTipo);
    s.indirizzo = valori.indirizzo;
    s.cap = valori.cap;
    s.comune = valori.comune;
    s.provincia = valori.provincia;
    s.telefono = valori.telefono;
    s.fax = valori.fax;
    s.nazione = valori.nazione;
    s.recapitoPostale = valori.recapito;
    return s;
}

int Conferma(std::vector<Sede> &sedi, const Valori &valori, bool nuovaRiga, int riga)
{
    // The empty row only makes room, so that both cases go on to overwrite row riga; the riga
    // passed in is ignored.
    if (nuovaRiga) {
        sedi.push_back(Sede{});
        riga = int(sedi.size());
    }
    // Taken after push_back, which may move the elements and would leave an earlier reference
    // dangling. at() throws for a row outside the list, 0 included.
    Sede &s = sedi.at(size_t(riga - 1));
    s = InRiga(valori);
    // The loop clears this row as well, so its mark has to be set again afterwards.
    if (valori.recapito) {
        for (Sede &altra : sedi)
            altra.recapitoPostale = false;
        s.recapitoPostale = true;
    } else {
        // Replaces the mark InRiga copied from the box: a lone row is marked even with the box
        // cleared.
        s.recapitoPostale = sedi.size() == 1;
    }
    return riga;
}

void MarcaRecapito(std::vector<Sede> &sedi)
{
    if (sedi.empty())
        return;
    for (const Sede &s : sedi)
        if (s.recapitoPostale)
            return;
    sedi.front().recapitoPostale = true;
}

QString DescrizioneRiga(const Sede &riga)
{
    const QString tipo = riga.tipo == 255 ? QString() : QString::number(riga.tipo);
    return (tipo + QStringLiteral(" - ") + riga.indirizzo + QStringLiteral("\r\n") + riga.citta()).trimmed();
}

std::optional<Nazione> CercaNazione(const std::shared_ptr<tg::Connessione> &tabelle, const QString &codice)
{
    // Without a connection VerificaNazione sees no country and refuses the code.
    if (!tabelle)
        return std::nullopt;
    tg::Recordset rs(tabelle, QStringLiteral("SELECT Sigla, Descrizione FROM Nazioni WHERE Sigla = ?"), {codice},
                     tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return Nazione{rs[QStringLiteral("Sigla")].Testo(), rs[QStringLiteral("Descrizione")].Testo()};
}

EsitoNazione VerificaNazione(const std::shared_ptr<tg::Connessione> &tabelle, const QString &nazione,
                             const QString &etichettaCampo)
{
    EsitoNazione e;
    if (nazione.isEmpty())
        return e;
    e.etichettaVisibile = true;
    const std::optional<Nazione> trovata = CercaNazione(tabelle, nazione);
    if (trovata && trovata->sigla == nazione) {
        e.etichetta = trovata->descrizione;
        return e;
    }
    e.accettata = false;
    e.inesistente = true;
    e.etichetta = QStringLiteral("**** ") + etichettaCampo + QStringLiteral(" inesistente! ****");
    return e;
}

} // namespace SchedaSede
