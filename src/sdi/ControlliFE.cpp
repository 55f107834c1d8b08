#include "sdi/ControlliFE.h"

namespace mFatturaElettronica {

namespace {

const QString Acapo = QStringLiteral("\r\n");

// A section: its heading, one line per item, an empty line; nothing at all
// when it has no item.
void Sezione(QString &elenco, const QString &intestazione, const QStringList &voci)
{
    if (voci.isEmpty())
        return;
    elenco += intestazione + Acapo;
    for (const QString &voce : voci)
        elenco += voce + Acapo;
    elenco += Acapo;
}

// The items of an address of the counterpart (its seat or its stable organisation).
QStringList VociSede(const QString &indirizzo, const QString &cap, const QString &comune, const QString &provincia,
                     const QString &nazione)
{
    QStringList voci;
    if (indirizzo.isEmpty())
        voci << QStringLiteral("Inserire Indirizzo");
    if (cap.size() != 5)
        voci << QStringLiteral("Inserire Cap");
    if (comune.isEmpty())
        voci << QStringLiteral("Inserire Comune");
    if (provincia.size() != 2)
        voci << QStringLiteral("Inserire Provincia");
    if (nazione.isEmpty())
        voci << QStringLiteral("Inserire Nazione");
    if (nazione.size() == 1)
        voci << QStringLiteral("Codice Nazione errato");
    return voci;
}

// The company's general data, then the codes of its funds and withholdings,
// all typed in the window "Dati Generali Azienda".
QStringList VociAzienda(const RecordFattura &r, const CodiciFE &codici)
{
    QStringList voci;
    if (!r.CognomeCedente.isEmpty() && r.CodiceFiscaleCedente.size() == 16 && r.NomeCedente.isEmpty())
        voci << QStringLiteral("Inserire Nome");
    if (r.IndirizzoCedente.isEmpty())
        voci << QStringLiteral("Inserire Indirizzo");
    if (r.CAPCedente.size() != 5)
        voci << QStringLiteral("Inserire Cap");
    if (r.ComuneCedente.isEmpty())
        voci << QStringLiteral("Inserire Comune");
    if (r.ProvinciaCedente.size() != 2)
        voci << QStringLiteral("Inserire Provincia");
    if (r.NazioneCedente.isEmpty())
        voci << QStringLiteral("Inserire Nazione");

    if (r.IdCodiceCedente.isEmpty())
        voci << QStringLiteral("Inserire Partita Iva");
    if (r.CodiceFiscaleCedente.isEmpty())
        voci << QStringLiteral("Inserire Codice Fiscale");
    if (!codici.RegimeFiscale.contains(r.RegimeFiscaleCedente))
        voci << QStringLiteral("Inserire Regime Fiscale");

    // Only the codes that the document carries: a fund block that is
    // written, a withholding that is written.
    for (const CassaPrevidenziale &c : r.Casse)
        if (!c.CassaTipo.isEmpty() && !codici.TipoCassa.contains(c.CassaTipo))
            voci << QStringLiteral("Tipo Cassa %1 non valido").arg(c.CassaTipo);
    if (!r.TipoRitenuta.isEmpty()) {
        if (r.CausalePagamentoRitenuta.isEmpty())
            voci << QStringLiteral("Inserire Causale Pagamento Ritenuta");
        else if (!codici.CausalePagamento.contains(r.CausalePagamentoRitenuta))
            voci << QStringLiteral("Causale Pagamento Ritenuta %1 non valida").arg(r.CausalePagamentoRitenuta);
    }
    if (!r.TipoAltraRitenuta.isEmpty()) {
        if (!codici.TipoAltreRitenute.contains(r.TipoAltraRitenuta))
            voci << QStringLiteral("Tipo Altra Ritenuta %1 non valido").arg(r.TipoAltraRitenuta);
        if (r.CausalePagamentoAltraRitenuta.isEmpty())
            voci << QStringLiteral("Inserire Causale Pagamento Altra Ritenuta");
        else if (!codici.CausalePagamento.contains(r.CausalePagamentoAltraRitenuta))
            voci << QStringLiteral("Causale Pagamento Altra Ritenuta %1 non valida")
                        .arg(r.CausalePagamentoAltraRitenuta);
    }
    return voci;
}

// The counterpart's identity and the way its file reaches it.
QStringList VociRubrica(const RecordFattura &r)
{
    QStringList voci;
    if (r.Autofattura) {
        // The supplier is the seller of a self-invoice: the seller's VAT
        // identity is required. The file goes to the company itself
        // ("0000000"), so the supplier's way of receiving plays no part.
        if (r.IdCodiceCessionario.isEmpty())
            voci << QStringLiteral("Inserire Partita Iva");
        return voci;
    }
    const bool lItaliano = r.IdPaeseCessionario.isEmpty() || r.IdPaeseCessionario == QLatin1String("IT");
    if (lItaliano && r.IdCodiceCessionario.isEmpty() && r.CodiceFiscaleCessionario.isEmpty())
        voci << QStringLiteral("Inserire Partita Iva o Codice Fiscale");

    // The way of receiving decides the routing only in format 1.2; a
    // foreign counterpart's file goes with "XXXXXXX" whatever it is, except
    // to a public administration, which needs its office code.
    if (!r.FormatoVersione12)
        return voci;
    const bool lEstero = r.CodiceDestinatario == QLatin1String("XXXXXXX");
    switch (r.FEModalita) {
    case 0:
        break;
    case 2:
        if (r.CodiceDestinatario.size() != 6)
            voci << QStringLiteral("Inserire Codice Ufficio PA (6 caratteri)");
        break;
    case 3:
        if (r.CodiceDestinatario.isEmpty())
            voci << QStringLiteral("Inserire Codice Destinatario");
        break;
    case 4:
        if (r.PECDestinatario.isEmpty() && !lEstero)
            voci << QStringLiteral("Inserire indirizzo PEC");
        break;
    default:
        voci << QStringLiteral("Scegliere la modalità di invio Fattura Elettronica");
        break;
    }
    return voci;
}

} // namespace

QString ControllaFatturaElettronica(const RecordFattura &r, const CodiciFE &codici)
{
    QString elenco;

    Sezione(elenco, QStringLiteral("Modifica -> Dati Generali Azienda"), VociAzienda(r, codici));

    if (r.IdCodiceCessionario.isEmpty() && r.CodiceFiscaleCessionario.size() == 16 &&
        (r.NomeCessionario.isEmpty() || r.CognomeCessionario.isEmpty()))
        elenco +=
            QStringLiteral("Scheda Responsabili in Modifica -> Rubrica: Inserire Codice Fiscale, Cognome e Nome") +
            Acapo;

    if (r.IdPaeseCessionario == QLatin1String("IT") &&
        (r.IdCodiceCessionario.startsWith(QLatin1Char('8')) || r.IdCodiceCessionario.startsWith(QLatin1Char('9'))))
        elenco += QStringLiteral("Partita Iva Errata: il valore ") + r.IdCodiceCessionario +
                  QStringLiteral(" è un Codice Fiscale") + Acapo;

    Sezione(elenco, QStringLiteral("Scheda Sedi in Modifica -> Rubrica"),
            VociSede(r.IndirizzoCessionario, r.CAPCessionario, r.ComuneCessionario, r.ProvinciaCessionario,
                     r.NazioneCessionario));

    if (!r.IndirizzoStabileOrganizzazione.isEmpty() || !r.CAPStabileOrganizzazione.isEmpty() ||
        !r.ComuneStabileOrganizzazione.isEmpty() || !r.ProvinciaStabileOrganizzazione.isEmpty() ||
        !r.NazioneStabileOrganizzazione.isEmpty())
        Sezione(elenco, QStringLiteral("Scheda Sedi (Stabile Organizzazione) in Modifica -> Rubrica"),
                VociSede(r.IndirizzoStabileOrganizzazione, r.CAPStabileOrganizzazione, r.ComuneStabileOrganizzazione,
                         r.ProvinciaStabileOrganizzazione, r.NazioneStabileOrganizzazione));

    if (r.lQuantitaNegativa)
        elenco += QStringLiteral("Non è possibile inserire righe con Quantità negative") + Acapo;
    for (const QString &riga : AnomalieRigheSenzaSigla(r))
        elenco += riga + Acapo;

    Sezione(elenco, QStringLiteral("Modifica -> Rubrica"), VociRubrica(r));

    // A VAT code that a line and its summary row both show is named once.
    QStringList sigle = AnomalieSigleIvaLinee(r, codici) + AnomalieSigleIvaRiepilogo(r, codici);
    sigle.removeDuplicates();
    Sezione(elenco, QStringLiteral("Modifica -> Sigle Iva"), sigle);

    for (const QString &riga : AnomaliePagamentoAllegati(r, codici))
        elenco += riga + Acapo;

    return elenco;
}

} // namespace mFatturaElettronica
