#include "customers/ValidazioneRubrica.h"

#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringheProgrammi.h"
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

// One run of the rules over the card: the refusal, the page and the focus,
// done on the card as they happen and kept in the result.
class Esecuzione
{
public:
    Esecuzione(const StatoScheda &s, const AzioniScheda &a) : scheda(s), m_azioni(a) {}

    void rifiuta() { esito.annulla = true; }
    void pagina(quint8 n)
    {
        esito.pagina = n;
        if (m_azioni.mostraPagina)
            m_azioni.mostraPagina(n);
    }
    void fuoco(const QString &controllo)
    {
        esito.fuoco = controllo;
        if (m_azioni.fuoco)
            m_azioni.fuoco(controllo);
    }
    quint8 messaggio(const QString &testo, int stile = tqSistema::vbCritical)
    {
        return tqSistema::Messaggio(testo, stile, scheda.titolo);
    }
    // A card rule that applies: its page, its message, the refusal, its field.
    void rifiutaConMessaggio(int paginaMostrata, const QString &testo, const QString &controllo,
                             int stile = tqSistema::vbCritical)
    {
        if (paginaMostrata >= 0)
            pagina(quint8(paginaMostrata));
        messaggio(testo, stile);
        rifiuta();
        if (!controllo.isEmpty())
            fuoco(controllo);
    }

    const StatoScheda &scheda;
    Esito esito;

private:
    const AzioniScheda &m_azioni;
};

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
    if (s.indirizzo.isEmpty() || s.cap.size() != 5 || s.comune.isEmpty())
        return false;
    if (s.nazione == QLatin1String("IT") || s.nazione.isEmpty())
        return s.provincia.size() == 2;
    return true;
}

bool sedeEstera(const Sede &s)
{
    const QString nazione = s.nazione.trimmed();
    return !nazione.isEmpty() && nazione != QLatin1String("IT");
}

// The whole card's rules, in their order: the first that applies refuses and ends.
void regoleScheda(Esecuzione &e)
{
    const StatoScheda &s = e.scheda;
    constexpr int Anagrafica = PaginaDatiAnagrafici;
    constexpr int Opzioni = PaginaOpzioniFatturazione;
    constexpr int Nessuna = -1;
    constexpr int Informazione = tqSistema::vbInformation;

    // The e-invoice routing: at most one of these groups can apply.
    if (s.privati3 && s.destinatario.isEmpty())
        return e.rifiutaConMessaggio(Opzioni, obbligatorio(s.etichettaDestinatario), QStringLiteral("txtDestinatario"));
    if (s.privati3 && s.destinatario.size() != 7)
        return e.rifiutaConMessaggio(Opzioni, lunghezza(s.etichettaDestinatario, 7), QStringLiteral("txtDestinatario"));
    if (s.privati4 && s.pec.isEmpty())
        return e.rifiutaConMessaggio(Opzioni, obbligatorio(s.etichettaPec), QStringLiteral("txtPEC"));
    if (s.pa && s.ipa.isEmpty())
        return e.rifiutaConMessaggio(Opzioni, obbligatorio(s.etichettaIpa), QStringLiteral("txtIPA"));
    if (s.pa && s.ipa.size() != 6)
        return e.rifiutaConMessaggio(Opzioni, lunghezza(s.etichettaIpa, 6), QStringLiteral("txtIPA"));

    // The declaration of intent: its VAT code and its year together.
    if (s.siglaIntento.isEmpty() != s.annoIntento.isEmpty()) {
        QString campo;
        if (s.siglaIntentoAbilitata)
            campo = s.siglaIntento.isEmpty() ? QStringLiteral("txtSiglaIntento") : QStringLiteral("txtAnnoIntento");
        return e.rifiutaConMessaggio(Opzioni,
                                     QStringLiteral("La Sigla Iva Esenzione e il Rif. Anno della Dichiarazione "
                                                    "d'Intento devono essere entrambi presenti o entrambi assenti!"),
                                     campo);
    }

    // Foreign customers have no tax code.
    if (s.privati3 && s.destinatario == DestinatarioEstero && !s.codiceFiscale.isEmpty())
        return e.rifiutaConMessaggio(Anagrafica,
                                     QStringLiteral("Se il campo ") + s.etichettaDestinatario +
                                         QStringLiteral(" è valorizzato con 'XXXXXXX' il campo ") +
                                         s.etichettaCodiceFiscale + QStringLiteral(" deve essere vuoto!"),
                                     QStringLiteral("txtCodiceFiscale"));
    if (!s.statoEstero.isEmpty() && !s.codiceFiscale.isEmpty())
        return e.rifiutaConMessaggio(Anagrafica,
                                     QStringLiteral("Se il campo ") + s.etichettaStatoEstero +
                                         QStringLiteral(" è valorizzato il campo ") + s.etichettaCodiceFiscale +
                                         QStringLiteral(" deve essere vuoto!"),
                                     QStringLiteral("txtCodiceFiscale"));

    // A natural person is among the card's people, by the tax code.
    if (s.codiceFiscale.size() == 16 && s.partitaIva.isEmpty() &&
        !s.codiciFiscaliResponsabili.contains(s.codiceFiscale))
        return e.rifiutaConMessaggio(Nessuna,
                                     QStringLiteral("Per le persone fisiche è necessario inserire nella scheda "
                                                    "Responsabili almeno i campi Codice Fiscale, Cognome e Nome!"),
                                     QString(), Informazione);

    if (std::none_of(s.sedi.cbegin(), s.sedi.cend(), sedeCompleta))
        return e.rifiutaConMessaggio(Nessuna,
                                     QStringLiteral("Nella scheda Sedi è necessaria la presenza dei campi:") + ACapo +
                                         QStringLiteral("Indirizzo, Cap (5 caratteri), Comune e Provincia (2 "
                                                        "caratteri solo se Nazione='IT')!"),
                                     QString(), Informazione);

    if (!s.statoEstero.isEmpty() && std::none_of(s.sedi.cbegin(), s.sedi.cend(), sedeEstera))
        return e.rifiutaConMessaggio(
            Nessuna,
            QStringLiteral("In caso di Nominativo Estero è necessaria la contemporanea presenza dei campi:") + ACapo +
                QStringLiteral("'Codice Stato Estero' nella scheda Dati Anagrafici") + ACapo +
                QStringLiteral("'Nazione' nella scheda Sedi"),
            QString(), Informazione);

    if (s.privato && Currency::daTesto(s.aliquotaRitenuta).value_or(Currency()) != Currency())
        return e.rifiutaConMessaggio(Opzioni,
                                     QStringLiteral("Nella Scheda 'Opzioni Fatturazione' è stata barrata la casella "
                                                    "Cliente Privato in presenza dell'aliquota ritenuta d'acconto!"),
                                     QStringLiteral("chkPrivato"));
}

} // namespace

QString DescrizioneTipoAddebito(int n)
{
    switch (n) {
    case 0:
        return QStringLiteral("Prestazione o servizio (assoggettato a Rit.Acconto e Cassa Previd.)");
    case 1:
        return QStringLiteral("Altro addebito (Rimborsi, etc.)");
    default:
        return QString();
    }
}

Regole::Regole(std::shared_ptr<tg::Connessione> connessione) : m_connessione(std::move(connessione)) {}

Esito Regole::Valida(const StatoScheda &scheda, quint8 nControllo, const AzioniScheda &azioni)
{
    Esecuzione e(scheda, azioni);
    const bool tutta = nControllo == TuttaLaScheda;

    // The VAT number already held by other customers: the user decides.
    if ((nControllo == 4 || tutta) && scheda.nuovoCliente && !scheda.partitaIva.isEmpty() &&
        scheda.partitaIva != QLatin1String("00000000000")) {
        tg::Recordset rs(m_connessione,
                         QStringLiteral("SELECT Codice, RagioneSociale FROM Rubrica WHERE PartitaIva = ? "
                                        "ORDER BY Codice"),
                         {scheda.partitaIva}, tg::adOpenStatic, tg::adLockReadOnly);
        if (!rs.Eof()) {
            QString titolari;
            for (; !rs.Eof(); rs.MoveNext())
                titolari += rs[QStringLiteral("Codice")].Testo() + QStringLiteral(" - ") +
                            rs[QStringLiteral("RagioneSociale")].Testo() + ACapo;
            const quint8 risposta =
                e.messaggio(QStringLiteral("Partita Iva già esistente:") + ACapo + titolari + ACapo +
                                QStringLiteral("Vuoi continuare?"),
                            tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2);
            if (risposta == tqSistema::vbNo) {
                e.rifiuta();
                e.fuoco(QStringLiteral("txtPartitaIva"));
            }
        }
    }

    // The customer's e-mail.
    if ((nControllo == 5 || tutta) && !tqGestioneStringheProgrammi::VerificaEmail(scheda.email)) {
        e.rifiuta();
        if (scheda.mailAbilitata) {
            e.pagina(PaginaDatiAnagrafici);
            e.fuoco(QStringLiteral("txtMail"));
            return e.esito;
        }
    }

    // The e-mail of a person with a role.
    if (nControllo == 33 && !tqGestioneStringheProgrammi::VerificaEmail(scheda.emailResponsabile)) {
        e.rifiuta();
        if (scheda.emailResponsabileAbilitata) {
            e.fuoco(QStringLiteral("txtEmail"));
            return e.esito;
        }
    }

    // The PEC address, while the PEC routing is chosen.
    if ((nControllo == 74 || tutta) && scheda.pecAbilitata && !tqGestioneStringheProgrammi::VerificaEmail(scheda.pec)) {
        e.rifiuta();
        e.pagina(PaginaOpzioniFatturazione);
        e.fuoco(QStringLiteral("txtPEC"));
        return e.esito;
    }

    if (!tutta)
        return e.esito;

    // The public-administration code with its reference: one customer each.
    if (scheda.pa && !scheda.ipa.isEmpty()) {
        tg::Recordset rs(m_connessione,
                         QStringLiteral("SELECT Codice, RagioneSociale FROM Rubrica WHERE ID <> ? AND IPA = ? AND "
                                        "FERiferimentoAmministrazione = ?"),
                         {scheda.idRecord, scheda.ipa, scheda.riferimentoAmministrazione}, tg::adOpenStatic,
                         tg::adLockReadOnly);
        if (!rs.Eof()) {
            e.rifiutaConMessaggio(PaginaOpzioniFatturazione,
                                  scheda.etichettaIpa + QStringLiteral(" già esistente:") + ACapo +
                                      rs[QStringLiteral("Codice")].Testo() + QStringLiteral(" - ") +
                                      rs[QStringLiteral("RagioneSociale")].Testo(),
                                  QStringLiteral("txtIPA"));
            return e.esito;
        }
    }

    regoleScheda(e);
    return e.esito;
}

CompletamentoAddebito Regole::CompletaAddebito(const RigaAddebito &riga, const QString &descrizione,
                                               const QString &siglaIntento)
{
    CompletamentoAddebito c;
    c.riga = riga;
    RigaAddebito &r = c.riga;
    const QString sigla = mDittaInLinea::TogliApici(descrizione);

    // The description as a service code, whether typed or chosen in the
    // services' lookup: a text chosen there and changed afterwards is no code
    // any more, and is taken as typed.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT RigaInFattura, RichiestaQuantita, TipoAddebito, Importo00, CodSiglaIva, "
                                    "CodPianoDeiConti FROM Programmi WHERE SiglaProgramma = ?"),
                     {sigla}, tg::adOpenStatic, tg::adLockReadOnly);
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
        const Currency prezzo = rs[QStringLiteral("Importo00")].Importo();
        if (r.richiestaQuantita)
            c.importoUnitario = prezzo;
        else
            c.importo = prezzo;
        r.tipoAddebito = quint8(rs[QStringLiteral("TipoAddebito")].Intero());
        c.etichettaTipoAddebito = DescrizioneTipoAddebito(r.tipoAddebito);
        if (r.siglaIva.isEmpty())
            r.siglaIva = mSiglaIva::SiglaIvaPrestazione(r.siglaPrestazione, QString());
    }
    if (!siglaIntento.isEmpty())
        r.siglaIva = siglaIntento.trimmed();

    c.etichettaIva = r.siglaIva + QStringLiteral(" - ") + mSiglaIva::DescrizioneSiglaIva(r.siglaIva);
    if (!siglaIntento.isEmpty())
        c.etichettaIva += QStringLiteral(" (intento)");
    c.etichettaConto = r.contoRicavo + QStringLiteral(" - ") + mSiglaIva::DescrizioneConto(r.contoRicavo);
    return c;
}

Esito Regole::VerificaNomeAllegato(const QString &codiceCliente, const QString &nomeFile, const QString &estensione,
                                   bool nuovaRiga, const AzioniScheda &azioni)
{
    StatoScheda scheda;
    Esecuzione e(scheda, azioni);
    if (!nuovaRiga)
        return e.esito;
    // The customer's folder becomes the attachments folder of the record being edited.
    tg::Percorso(tg::PercorsoAllegatiRecord, GriglieRubrica::CartellaAllegatiCliente(tg::Percorso(tg::PercorsoAllegati),
                                                                                     codiceCliente.toLongLong()));
    const QString cartella = tg::Percorso(tg::PercorsoAllegatiRecord);
    const QString cercato = (nomeFile + estensione).toUpper();
    const QStringList file = QDir(cartella).entryList(QDir::Files);
    for (const QString &nome : file) {
        if (nome.toUpper() != cercato)
            continue;
        tqSistema::Messaggio(QStringLiteral("File già esistente. Specificare un altro nome file."),
                             tqSistema::vbCritical, QStringLiteral("Avvertenza"));
        e.fuoco(QStringLiteral("txtNomeFile"));
        e.rifiuta();
        break;
    }
    return e.esito;
}

} // namespace ValidazioneRubrica
