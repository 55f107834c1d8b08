/*
 * Builds the transmission block and the two party blocks of the invoice header as XML text. Each
 * public function starts from an empty string, and the helpers append opening tags, values and
 * closing tags to it in the order of the calls. That order is the element order of the FatturaPA
 * schema, which is a fixed sequence, so moving a line makes the document invalid. The company's
 * data sit in the Cedente fields and the counterpart's in the Cessionario fields of the record;
 * for a self-invoice the same fields are written under the opposite party's tag.
 */
#include "sdi/BlocchiPartiFE.h"

#include "sdi/ScritturaXml.h"

namespace mFatturaElettronica {

namespace {

// True when the text holds something other than blanks: the test of the
// optional contact blocks, the same as the element writer's for its values.
bool ConTesto(const QString &testo)
{
    return !SoloSpazi(testo);
}

// Mode 1 of the element writer opens a tag, 2 writes a value, 3 closes. Each Apri needs a Chiudi
// with the same tag, in reverse order of opening; the pairing rests on the calling code alone.
void Apri(QString &x, const char *tag)
{
    AggiungiElementoXml(x, 1, QLatin1String(tag));
}

void Chiudi(QString &x, const char *tag)
{
    AggiungiElementoXml(x, 3, QLatin1String(tag));
}

// The type tells the writer how to treat the value: XmlTesto for codes and numbers kept as text,
// XmlNormale for free text, XmlData for dates. The value itself is always passed as a string.
void Dato(QString &x, const char *tag, const QString &valore, quint8 tipo)
{
    AggiungiElementoXml(x, 2, QLatin1String(tag), valore, tipo);
}

// IdFiscaleIVA, written only when lSempre or the code is there.
void IdFiscaleIva(QString &x, const QString &paese, const QString &codice, bool lSempre)
{
    // An empty code drops the whole block, country included, so a counterpart known only by its
    // CodiceFiscale gets no IdFiscaleIVA with a lone IdPaese in it.
    if (!lSempre && codice.isEmpty())
        return;
    Apri(x, "IdFiscaleIVA");
    Dato(x, "IdPaese", paese, XmlTesto);
    Dato(x, "IdCodice", codice, XmlTesto);
    Chiudi(x, "IdFiscaleIVA");
}

// The counterpart's name: Denominazione or Nome and Cognome, and the title.
void AnagraficaControparte(QString &x, const RecordFattura &r)
{
    Apri(x, "Anagrafica");
    // No choice is made here between the company name and the first and last name: all are handed
    // to the writer. The schema admits one form or the other, so the gathered record must fill
    // only one.
    Dato(x, "Denominazione", r.DenominazioneCessionario, XmlNormale);
    Dato(x, "Nome", r.NomeCessionario, XmlNormale);
    Dato(x, "Cognome", r.CognomeCessionario, XmlNormale);
    Dato(x, "Titolo", r.TitoloCessionario, XmlNormale);
    Chiudi(x, "Anagrafica");
}

// The company's name, title and EORI code.
void AnagraficaAzienda(QString &x, const RecordFattura &r)
{
    Apri(x, "Anagrafica");
    Dato(x, "Denominazione", r.DenominazioneCedente, XmlNormale);
    Dato(x, "Nome", r.NomeCedente, XmlNormale);
    Dato(x, "Cognome", r.CognomeCedente, XmlNormale);
    Dato(x, "Titolo", r.TitoloCedente, XmlNormale);
    // CodEORI comes last in the schema's Anagrafica, after Titolo. The counterpart's version has
    // no such field.
    Dato(x, "CodEORI", r.CodEORICedente, XmlNormale);
    Chiudi(x, "Anagrafica");
}

// An address of the counterpart (Sede or StabileOrganizzazione): no street number.
void IndirizzoControparte(QString &x, const char *tag, const QString &indirizzo, const QString &cap,
                          const QString &comune, const QString &provincia, const QString &nazione)
{
    Apri(x, tag);
    Dato(x, "Indirizzo", indirizzo, XmlNormale);
    Dato(x, "CAP", cap, XmlTesto);
    Dato(x, "Comune", comune, XmlNormale);
    Dato(x, "Provincia", provincia, XmlTesto);
    Dato(x, "Nazione", nazione, XmlTesto);
    Chiudi(x, tag);
}

// Shared by the normal buyer block and the self-invoice's seller block, so a change here reaches
// both. The street alone decides on StabileOrganizzazione: with it empty, a town or postcode in
// the other fields is not written.
void SediControparte(QString &x, const RecordFattura &r)
{
    IndirizzoControparte(x, "Sede", r.IndirizzoCessionario, r.CAPCessionario, r.ComuneCessionario,
                         r.ProvinciaCessionario, r.NazioneCessionario);
    if (!r.IndirizzoStabileOrganizzazione.isEmpty())
        IndirizzoControparte(x, "StabileOrganizzazione", r.IndirizzoStabileOrganizzazione, r.CAPStabileOrganizzazione,
                             r.ComuneStabileOrganizzazione, r.ProvinciaStabileOrganizzazione,
                             r.NazioneStabileOrganizzazione);
}

// The company's seat, with its street number.
void SedeAzienda(QString &x, const RecordFattura &r)
{
    Apri(x, "Sede");
    Dato(x, "Indirizzo", r.IndirizzoCedente, XmlNormale);
    Dato(x, "NumeroCivico", r.NumeroCivicoCedente, XmlNormale);
    Dato(x, "CAP", r.CAPCedente, XmlTesto);
    Dato(x, "Comune", r.ComuneCedente, XmlNormale);
    Dato(x, "Provincia", r.ProvinciaCedente, XmlTesto);
    Dato(x, "Nazione", r.NazioneCedente, XmlTesto);
    Chiudi(x, "Sede");
}

} // namespace

// The contacts stand between CodiceDestinatario and PECDestinatario because the schema puts them
// there, not next to IdTrasmittente.
QString ScriviDatiTrasmissione(const RecordFattura &r)
{
    QString x;
    Apri(x, "DatiTrasmissione");
    Apri(x, "IdTrasmittente");
    Dato(x, "IdPaese", r.IdPaeseTrasmittente, XmlTesto);
    Dato(x, "IdCodice", r.IdCodiceTrasmittente, XmlTesto);
    Chiudi(x, "IdTrasmittente");
    Dato(x, "ProgressivoInvio", r.ProgressivoInvio, XmlTesto);
    Dato(x, "FormatoTrasmissione", r.FormatoTrasmissione, XmlTesto);
    Dato(x, "CodiceDestinatario", r.CodiceDestinatario, XmlTesto);
    // Joining the two texts tests them at once: one filled field is enough to open the block,
    // while two fields of blanks leave it out, which avoids an empty ContattiTrasmittente.
    if (ConTesto(r.TelefonoTrasmittente + r.EmailTrasmittente)) {
        Apri(x, "ContattiTrasmittente");
        Dato(x, "Telefono", r.TelefonoTrasmittente, XmlTesto);
        Dato(x, "Email", r.EmailTrasmittente, XmlTesto);
        Chiudi(x, "ContattiTrasmittente");
    }
    Dato(x, "PECDestinatario", r.PECDestinatario, XmlTesto);
    Chiudi(x, "DatiTrasmissione");
    return x;
}

// The company as seller, the fullest of the party blocks: professional register, tax regime, REA
// registration and contacts appear only in this role.
QString ScriviCedentePrestatore(const RecordFattura &r)
{
    QString x;
    Apri(x, "CedentePrestatore");
    Apri(x, "DatiAnagrafici");
    // Asked for unconditionally, since the schema requires the seller's IdFiscaleIVA.
    IdFiscaleIva(x, r.IdPaeseCedente, r.IdCodiceCedente, true);
    Dato(x, "CodiceFiscale", r.CodiceFiscaleCedente, XmlTesto);
    AnagraficaAzienda(x, r);
    Dato(x, "AlboProfessionale", r.AlboProfessionale, XmlNormale);
    Dato(x, "ProvinciaAlbo", r.ProvinciaAlbo, XmlTesto);
    Dato(x, "NumeroIscrizioneAlbo", r.NumeroIscrizioneAlbo, XmlNormale);
    Dato(x, "DataIscrizioneAlbo", r.DataIscrizioneAlbo, XmlData);
    Dato(x, "RegimeFiscale", r.RegimeFiscaleCedente, XmlTesto);
    Chiudi(x, "DatiAnagrafici");
    SedeAzienda(x, r);
    // The office decides for the whole registration: without it the number, capital and
    // liquidation state are skipped even when present.
    if (!r.UfficioREA.isEmpty()) {
        Apri(x, "IscrizioneREA");
        Dato(x, "Ufficio", r.UfficioREA, XmlTesto);
        Dato(x, "NumeroREA", r.NumeroREA, XmlNormale);
        // The capital is an amount and Dato takes only text, so the writer is called directly,
        // with mode 2 and the amount type.
        AggiungiElementoXml(x, 2, QStringLiteral("CapitaleSociale"), QVariant::fromValue(r.CapitaleSociale),
                            XmlImporto2);
        Dato(x, "SocioUnico", r.SocioUnico, XmlTesto);
        Dato(x, "StatoLiquidazione", r.StatoLiquidazione, XmlTesto);
        Chiudi(x, "IscrizioneREA");
    }
    if (ConTesto(r.TelefonoCedente + r.FaxCedente + r.EmailCedente)) {
        Apri(x, "Contatti");
        Dato(x, "Telefono", r.TelefonoCedente, XmlTesto);
        Dato(x, "Fax", r.FaxCedente, XmlTesto);
        Dato(x, "Email", r.EmailCedente, XmlTesto);
        Chiudi(x, "Contatti");
    }
    Dato(x, "RiferimentoAmministrazione", r.RiferimentoAmministrazione, XmlNormale);
    Chiudi(x, "CedentePrestatore");
    return x;
}

// The counterpart as buyer. Its IdFiscaleIVA may be missing, as for a private customer identified
// by CodiceFiscale alone.
QString ScriviCessionarioCommittente(const RecordFattura &r)
{
    QString x;
    Apri(x, "CessionarioCommittente");
    Apri(x, "DatiAnagrafici");
    IdFiscaleIva(x, r.IdPaeseCessionario, r.IdCodiceCessionario, false);
    Dato(x, "CodiceFiscale", r.CodiceFiscaleCessionario, XmlTesto);
    AnagraficaControparte(x, r);
    Chiudi(x, "DatiAnagrafici");
    SediControparte(x, r);
    Chiudi(x, "CessionarioCommittente");
    return x;
}

// The roles are swapped: the tag says seller, the values come from the Cessionario fields. With
// the counterpart's IdCodiceCessionario "123", that code ends up under CedentePrestatore. The
// regime is written here because the schema requires one for a seller.
QString ScriviCedenteAutofattura(const RecordFattura &r)
{
    QString x;
    Apri(x, "CedentePrestatore");
    Apri(x, "DatiAnagrafici");
    IdFiscaleIva(x, r.IdPaeseCessionario, r.IdCodiceCessionario, false);
    Dato(x, "CodiceFiscale", r.CodiceFiscaleCessionario, XmlTesto);
    AnagraficaControparte(x, r);
    // The supplier's regime is not kept: ordinary, or the special one of the
    // agricultural producers for their self-invoice.
    Dato(x, "RegimeFiscale", r.AutofatturaAgricola ? QStringLiteral("RF04") : QStringLiteral("RF01"), XmlTesto);
    Chiudi(x, "DatiAnagrafici");
    SediControparte(x, r);
    Chiudi(x, "CedentePrestatore");
    return x;
}

// The company as buyer, from the Cedente fields. Regime, register, REA and contacts are left out
// because the schema has no place for them in CessionarioCommittente.
QString ScriviCessionarioAutofattura(const RecordFattura &r)
{
    QString x;
    Apri(x, "CessionarioCommittente");
    Apri(x, "DatiAnagrafici");
    IdFiscaleIva(x, r.IdPaeseCedente, r.IdCodiceCedente, true);
    Dato(x, "CodiceFiscale", r.CodiceFiscaleCedente, XmlTesto);
    AnagraficaAzienda(x, r);
    Chiudi(x, "DatiAnagrafici");
    SedeAzienda(x, r);
    Chiudi(x, "CessionarioCommittente");
    return x;
}

} // namespace mFatturaElettronica
