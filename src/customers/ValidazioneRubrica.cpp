/*
 * Holds the rules a customer card must pass, and fills in a charge row from the services table. A
 * broken rule is thrown as a RifiutoScheda, which carries the message with the page, field, style
 * and caption needed to show it, so the first rule that applies hides the later ones.
 * Regole::Valida runs the check of a single field or, with TuttaLaScheda, the whole card, ending
 * in regoleScheda. A VAT number already in use is no refusal: DomandaPartitaIva returns a question
 * for the user instead.
 */
#include "customers/ValidazioneRubrica.h"

#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqSistema.h"
#include "customers/GriglieRubrica.h"
#include "database/ManutenzioneAzienda.h"
#include "services/mSiglaIva.h"

#include <QDir>

#include <algorithm>

namespace tg = tqGestioneTabelle;

namespace ValidazioneRubrica {

namespace {

const QString ACapo = QStringLiteral("\r\n");
// The recipient code of foreign customers.
const QString DestinatarioEstero = QStringLiteral("XXXXXXX");

const QString OrigineRegole = QStringLiteral("ValidazioneRubrica");
const QString EmailNonValida = QStringLiteral("Email non valida in assenza del carattere '@'");

// An address that is not empty and has no "@".
bool emailNonValida(const QString &email)
{
    return !email.isEmpty() && !email.contains(QLatin1Char('@'));
}

// A card rule that applies: its page, its message under the card's caption, its field.
[[noreturn]] void rifiuta(const StatoScheda &s, int pagina, const QString &testo, const QString &controllo,
                          int stile = tqSistema::vbCritical)
{
    // Always leaves by the exception, so the rules below need no return after a call, and each may
    // rely on the earlier ones not having applied.
    throw RifiutoScheda(testo, pagina, controllo, stile, s.titolo);
}

QString obbligatorio(const QString &etichetta)
{
    return QStringLiteral("Il campo ") + etichetta + QStringLiteral(" è obbligatorio!");
}

QString lunghezza(const QString &etichetta, int caratteri)
{
    return QStringLiteral("Il campo ") + etichetta + QStringLiteral(" deve essere di %1 caratteri!").arg(caratteri);
}

// A branch with address, a five-character CAP, town and, in Italy (or with no
// country), a two-character province.
bool sedeCompleta(const Sede &s)
{
    // The five-character CAP is asked of foreign branches too; only the province depends on the
    // country.
    if (s.indirizzo.isEmpty() || s.cap.size() != 5 || s.comune.isEmpty())
        return false;
    if (s.nazione == QLatin1String("IT") || s.nazione.isEmpty())
        return s.provincia.size() == 2;
    return true;
}

bool sedeEstera(const Sede &s)
{
    // A country made of blanks counts as none, so it does not make the branch foreign. "FR" does;
    // "IT" does not.
    const QString nazione = s.nazione.trimmed();
    return !nazione.isEmpty() && nazione != QLatin1String("IT");
}

// The whole card's rules, in their order: the first that applies refuses and ends.
void regoleScheda(const StatoScheda &s)
{
    constexpr int Anagrafica = PaginaDatiAnagrafici;
    constexpr int Opzioni = PaginaOpzioniFatturazione;
    // No page in particular: the rules that use it give no field either, as their message concerns
    // another tab or several fields.
    constexpr int Nessuna = -1;
    constexpr int Informazione = tqSistema::vbInformation;

    // The e-invoice routing: at most one of these groups can apply.
    if (s.privati3 && s.destinatario.isEmpty())
        rifiuta(s, Opzioni, obbligatorio(s.etichettaDestinatario), QStringLiteral("txtDestinatario"));
    // An empty code was already refused above with its own message, so only a wrong length, such
    // as 6 or 8 characters, ends here.
    if (s.privati3 && s.destinatario.size() != 7)
        rifiuta(s, Opzioni, lunghezza(s.etichettaDestinatario, 7), QStringLiteral("txtDestinatario"));
    if (s.privati4 && s.pec.isEmpty())
        rifiuta(s, Opzioni, obbligatorio(s.etichettaPec), QStringLiteral("txtPEC"));
    if (s.pa && s.ipa.isEmpty())
        rifiuta(s, Opzioni, obbligatorio(s.etichettaIpa), QStringLiteral("txtIPA"));
    // As above, for a code that is present but not of six characters.
    if (s.pa && s.ipa.size() != 6)
        rifiuta(s, Opzioni, lunghezza(s.etichettaIpa, 6), QStringLiteral("txtIPA"));

    // The declaration of intent: its VAT code and its year together.
    if (s.siglaIntento.isEmpty() != s.annoIntento.isEmpty()) {
        // The test is true when exactly one of the two is filled in. The field named is the one
        // left empty: a code without a year points to txtAnnoIntento. While the code field is
        // disabled no field is named.
        QString campo;
        if (s.siglaIntentoAbilitata)
            campo = s.siglaIntento.isEmpty() ? QStringLiteral("txtSiglaIntento") : QStringLiteral("txtAnnoIntento");
        rifiuta(s, Opzioni,
                QStringLiteral("La Sigla Iva Esenzione e il Rif. Anno della Dichiarazione "
                               "d'Intento devono essere entrambi presenti o entrambi assenti!"),
                campo);
    }

    // Foreign customers have no tax code.
    if (s.privati3 && s.destinatario == DestinatarioEstero && !s.codiceFiscale.isEmpty())
        rifiuta(s, Anagrafica,
                QStringLiteral("Se il campo ") + s.etichettaDestinatario +
                    QStringLiteral(" è valorizzato con 'XXXXXXX' il campo ") + s.etichettaCodiceFiscale +
                    QStringLiteral(" deve essere vuoto!"),
                QStringLiteral("txtCodiceFiscale"));
    // Applies on the foreign state alone, whatever the routing, so it also catches cards that the
    // rule on the recipient code lets through.
    if (!s.statoEstero.isEmpty() && !s.codiceFiscale.isEmpty())
        rifiuta(s, Anagrafica,
                QStringLiteral("Se il campo ") + s.etichettaStatoEstero + QStringLiteral(" è valorizzato il campo ") +
                    s.etichettaCodiceFiscale + QStringLiteral(" deve essere vuoto!"),
                QStringLiteral("txtCodiceFiscale"));

    // A natural person is among the card's people, by the tax code.
    if (s.codiceFiscale.size() == 16 && s.partitaIva.isEmpty() &&
        !s.codiciFiscaliResponsabili.contains(s.codiceFiscale))
        rifiuta(s, Nessuna,
                QStringLiteral("Per le persone fisiche è necessario inserire nella scheda "
                               "Responsabili almeno i campi Codice Fiscale, Cognome e Nome!"),
                QString(), Informazione);

    // One complete branch is enough, and the others may have gaps. With no branches at all none_of
    // is true, so an empty list is refused as well.
    if (std::none_of(s.sedi.cbegin(), s.sedi.cend(), sedeCompleta))
        rifiuta(s, Nessuna,
                QStringLiteral("Nella scheda Sedi è necessaria la presenza dei campi:") + ACapo +
                    QStringLiteral("Indirizzo, Cap (5 caratteri), Comune e Provincia (2 "
                                   "caratteri solo se Nazione='IT')!"),
                QString(), Informazione);

    // Looks only at the country, and need not be met by the same branch as the rule before: a
    // complete Italian branch and another holding just "FR" satisfy both.
    if (!s.statoEstero.isEmpty() && std::none_of(s.sedi.cbegin(), s.sedi.cend(), sedeEstera))
        rifiuta(s, Nessuna,
                QStringLiteral("In caso di Nominativo Estero è necessaria la contemporanea presenza dei campi:") +
                    ACapo + QStringLiteral("'Codice Stato Estero' nella scheda Dati Anagrafici") + ACapo +
                    QStringLiteral("'Nazione' nella scheda Sedi"),
                QString(), Informazione);

    // A text that gives no amount counts as zero, so an empty or zero rate does not stand in the
    // way of a private customer.
    if (s.privato && Currency::daTesto(s.aliquotaRitenuta).value_or(Currency()) != Currency())
        rifiuta(s, Opzioni,
                QStringLiteral("Nella Scheda 'Opzioni Fatturazione' è stata barrata la casella "
                               "Cliente Privato in presenza dell'aliquota ritenuta d'acconto!"),
                QStringLiteral("chkPrivato"));
}

} // namespace

const QStringList &PrefissiUE()
{
    // These are VAT number prefixes, not ISO country codes: Greece is EL, not GR. IT is not among
    // them, so a number typed with it is not read as one from another EU country.
    static const QStringList prefissi = {
        QStringLiteral("AT"), QStringLiteral("BE"), QStringLiteral("BG"), QStringLiteral("CY"), QStringLiteral("HR"),
        QStringLiteral("DK"), QStringLiteral("EE"), QStringLiteral("FI"), QStringLiteral("FR"), QStringLiteral("DE"),
        QStringLiteral("GB"), QStringLiteral("EL"), QStringLiteral("IE"), QStringLiteral("LV"), QStringLiteral("LT"),
        QStringLiteral("LU"), QStringLiteral("MT"), QStringLiteral("NL"), QStringLiteral("PL"), QStringLiteral("PT"),
        QStringLiteral("CZ"), QStringLiteral("RO"), QStringLiteral("SK"), QStringLiteral("SI"), QStringLiteral("ES"),
        QStringLiteral("SE"), QStringLiteral("HU")};
    return prefissi;
}

// "de123456789" is read as "DE123456789": ue and codice are true, and "DE" and "123456789" are
// checked apart for avvisoUE. "01234567890" has no listed prefix, so codice depends on statoEstero
// alone and avvisoUE keeps its initial value.
PartitaIvaLetta LeggiPartitaIva(const QString &partitaIva, const QString &statoEstero)
{
    PartitaIvaLetta l;
    // Upper case comes first because the search among the prefixes is case-sensitive.
    l.testo = partitaIva.toUpper();
    l.ue = PrefissiUE().contains(l.testo.left(2).trimmed());
    l.codice = l.ue || !statoEstero.isEmpty();
    if (l.ue)
        l.avvisoUE = tqGestioneStringhe::VerificaPartitaIvaUE(l.testo.left(2), l.testo.mid(2), true);
    return l;
}

QString DescrizioneTipoAddebito(int n)
{
    switch (n) {
    case 0:
        return QStringLiteral("Prestazione o servizio (assoggettato a Rit.Acconto e Cassa Previd.)");
    case 1:
        return QStringLiteral("Altro addebito (Rimborsi, etc.)");
    // An unknown type gives an empty label rather than an error; CompletaAddebito passes on
    // whatever number the service holds.
    default:
        return QString();
    }
}

// Only the text goes to the Errore base, under a fixed code and origin. The rest is kept for
// whoever shows the refusal.
RifiutoScheda::RifiutoScheda(const QString &testo, int pagina, QString fuoco, int stile, QString titolo)
    : Errore(CodiciErrore::ArgomentoNonValido, testo, OrigineRegole), m_pagina(pagina), m_fuoco(std::move(fuoco)),
      m_stile(stile), m_titolo(std::move(titolo))
{
}

// Shares ownership of the connection, so it stays alive as long as the rules do.
Regole::Regole(std::shared_ptr<tg::Connessione> connessione) : m_connessione(std::move(connessione)) {}

QString Regole::DomandaPartitaIva(const StatoScheda &scheda, quint8 nControllo)
{
    // The question is raised only for a new customer, on check 4 or on the whole card. A number of
    // eleven zeros is not looked up, so several customers may carry it.
    if ((nControllo != 4 && nControllo != TuttaLaScheda) || !scheda.nuovoCliente || scheda.partitaIva.isEmpty() ||
        scheda.partitaIva == QLatin1String("00000000000"))
        return QString();
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT Codice, RagioneSociale FROM Rubrica WHERE PartitaIva = ? "
                                    "ORDER BY Codice"),
                     {scheda.partitaIva}, tg::adOpenStatic, tg::adLockReadOnly);
    // An empty text means there is nothing to ask.
    if (rs.Eof())
        return QString();
    QString titolari;
    // Every customer with this number is listed, one to a line and in code order, so the user sees
    // them all before deciding.
    for (; !rs.Eof(); rs.MoveNext())
        titolari += rs[QStringLiteral("Codice")].Testo() + QStringLiteral(" - ") +
                    rs[QStringLiteral("RagioneSociale")].Testo() + ACapo;
    return QStringLiteral("Partita Iva già esistente:") + ACapo + titolari + ACapo + QStringLiteral("Vuoi continuare?");
}

void Regole::Valida(const StatoScheda &scheda, quint8 nControllo)
{
    // nControllo is either the number of one field's check or TuttaLaScheda; a number not tested
    // below passes without any check.
    const bool tutta = nControllo == TuttaLaScheda;
    constexpr int critico = tqSistema::vbCritical;

    // The customer's e-mail (its field brought forward while it is enabled).
    if ((nControllo == 5 || tutta) && emailNonValida(scheda.email)) {
        // A disabled field cannot take the focus, so the refusal then names neither page nor
        // field. The e-mail is still checked.
        if (scheda.mailAbilitata)
            throw RifiutoScheda(EmailNonValida, PaginaDatiAnagrafici, QStringLiteral("txtMail"), critico, QString());
        throw RifiutoScheda(EmailNonValida, -1, QString(), critico, QString());
    }

    // The e-mail of a person with a role.
    if (nControllo == 33 && emailNonValida(scheda.emailResponsabile))
        throw RifiutoScheda(EmailNonValida, -1,
                            scheda.emailResponsabileAbilitata ? QStringLiteral("txtEmail") : QString(), critico,
                            QString());

    // The PEC address, while the PEC routing is chosen.
    if ((nControllo == 74 || tutta) && scheda.pecAbilitata && emailNonValida(scheda.pec))
        throw RifiutoScheda(EmailNonValida, PaginaOpzioniFatturazione, QStringLiteral("txtPEC"), critico, QString());

    // Checks of a single field end here. Number 33, the e-mail of a person, runs only under its
    // own number and is not repeated for the whole card.
    if (!tutta)
        return;

    // The public-administration code with its reference: one customer each.
    if (scheda.pa && !scheda.ipa.isEmpty()) {
        // Leaving out the card's own ID lets an existing customer be saved again without colliding
        // with itself. Code and reference are compared as a pair: the same code with another
        // reference is accepted.
        tg::Recordset rs(m_connessione,
                         QStringLiteral("SELECT Codice, RagioneSociale FROM Rubrica WHERE ID <> ? AND IPA = ? AND "
                                        "FERiferimentoAmministrazione = ?"),
                         {scheda.idRecord, scheda.ipa, scheda.riferimentoAmministrazione}, tg::adOpenStatic,
                         tg::adLockReadOnly);
        // Only the first customer found is named in the message.
        if (!rs.Eof())
            rifiuta(scheda, PaginaOpzioniFatturazione,
                    scheda.etichettaIpa + QStringLiteral(" già esistente:") + ACapo +
                        rs[QStringLiteral("Codice")].Testo() + QStringLiteral(" - ") +
                        rs[QStringLiteral("RagioneSociale")].Testo(),
                    QStringLiteral("txtIPA"));
    }

    // Comes last, so an e-mail without "@" or a code already in use is reported before any rule in
    // here.
    regoleScheda(scheda);
}

CompletamentoAddebito Regole::CompletaAddebito(const RigaAddebito &riga, const QString &descrizione,
                                               const QString &siglaIntento)
{
    CompletamentoAddebito c;
    c.riga = riga;
    // A reference into the result, not a second copy: what is set through r is returned in c.riga,
    // while the caller's riga stays as it was.
    RigaAddebito &r = c.riga;
    // A code holding an apostrophe is found as it is; a typed text is also
    // tried without its apostrophes, as the card has always read it.
    const bool codiceEsatto =
        m_connessione->Valore(QStringLiteral("SELECT COUNT(*) FROM Programmi WHERE SiglaProgramma = ?"), {descrizione})
            .toLongLong() > 0;
    const QString sigla = codiceEsatto ? descrizione : mDittaInLinea::TogliApici(descrizione);

    // The description as a service code, whether typed or chosen in the
    // services' lookup: a text chosen there and changed afterwards is no code
    // any more, and is taken as typed.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT RigaInFattura, RichiestaQuantita, TipoAddebito, Importo00, CodSiglaIva, "
                                    "CodPianoDeiConti FROM Programmi WHERE SiglaProgramma = ?"),
                     {sigla}, tg::adOpenStatic, tg::adLockReadOnly);
    // No service has this code, so the text is free. An existing row then keeps its VAT code and
    // account, and daPrestazione keeps its initial value.
    if (rs.Eof()) {
        // Free text: a new row takes the VAT code and the account of its service.
        if (r.nuovaRiga) {
            r.siglaIva = mSiglaIva::SiglaIvaPrestazione(r.siglaPrestazione, QString());
            r.contoRicavo = mSiglaIva::ContoRicavoPrestazione(r.siglaPrestazione);
        }
    } else {
        c.daPrestazione = true;
        r.siglaPrestazione = sigla;
        r.siglaIva = rs[QStringLiteral("CodSiglaIva")].Testo().trimmed();
        r.contoRicavo = rs[QStringLiteral("CodPianoDeiConti")].Testo();
        c.descrizione = rs[QStringLiteral("RigaInFattura")].Testo();
        r.richiestaQuantita = rs[QStringLiteral("RichiestaQuantita")].Booleano();
        // The same price has two destinations. With a quantity to be asked for it is the unit
        // price, otherwise the amount itself; the other field is left as initialised.
        const Currency prezzo = rs[QStringLiteral("Importo00")].Importo();
        if (r.richiestaQuantita)
            c.importoUnitario = prezzo;
        else
            c.importo = prezzo;
        r.tipoAddebito = quint8(rs[QStringLiteral("TipoAddebito")].Intero());
        c.etichettaTipoAddebito = DescrizioneTipoAddebito(r.tipoAddebito);
        // Needs siglaPrestazione, set a few lines above, as the fallback looks for the VAT code by
        // service. The trim before it makes a code of blanks count as empty.
        if (r.siglaIva.isEmpty())
            r.siglaIva = mSiglaIva::SiglaIvaPrestazione(r.siglaPrestazione, QString());
    }
    // Placed after both branches, so the code of the declaration of intent wins over the
    // service's, over the fallback and over the one an existing row had.
    if (!siglaIntento.isEmpty())
        r.siglaIva = siglaIntento.trimmed();

    // Built only now, when the VAT code can no longer change; earlier, the label could describe a
    // code that the row does not end up with.
    c.etichettaIva = r.siglaIva + QStringLiteral(" - ") + mSiglaIva::DescrizioneSiglaIva(r.siglaIva);
    if (!siglaIntento.isEmpty())
        c.etichettaIva += QStringLiteral(" (intento)");
    c.etichettaConto = r.contoRicavo + QStringLiteral(" - ") + mSiglaIva::DescrizioneConto(r.contoRicavo);
    return c;
}

void Regole::VerificaNomeAllegato(const QString &codiceCliente, const QString &nomeFile, const QString &estensione,
                                  bool nuovaRiga, const QStringList &nomiInLista)
{
    // A row that already exists is not checked, and the attachments folder is left unchanged too.
    if (!nuovaRiga)
        return;
    // The customer's folder becomes the attachments folder of the record being edited.
    tg::Percorso(tg::PercorsoAllegatiRecord, GriglieRubrica::CartellaAllegatiCliente(tg::Percorso(tg::PercorsoAllegati),
                                                                                     codiceCliente.toLongLong()));
    // Reads back the path just set. That setting outlasts this call, even when the name is
    // refused, so the check also decides which folder is current afterwards.
    const QString cartella = tg::Percorso(tg::PercorsoAllegatiRecord);
    // Both sides are put in upper case, so "Nota.pdf" collides with "NOTA.PDF". Name and extension
    // are joined as they are: the extension must bring its own dot.
    const QString cercato = (nomeFile + estensione).toUpper();
    // Names in the list count as taken even if no such file is in the folder. A folder that does
    // not exist yet gives no entries, which leaves the list alone to be compared.
    const QStringList file = QDir(cartella).entryList(QDir::Files) + nomiInLista;
    for (const QString &nome : file)
        if (nome.toUpper() == cercato)
            throw RifiutoScheda(QStringLiteral("File già esistente. Specificare un altro nome file."), -1,
                                QStringLiteral("txtNomeFile"), tqSistema::vbCritical, QStringLiteral("Avvertenza"));
}

} // namespace ValidazioneRubrica
