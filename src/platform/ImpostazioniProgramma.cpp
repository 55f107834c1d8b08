/*
 * Describes the program's settings in one table and reads, checks and writes them by that
 * description. A caller takes an entry from Voci or VoceDaControllo, shows what Leggi returns,
 * passes the edited text to Verifica and, if that answers with an empty string, to Scrivi. The
 * entry's type decides how the value is stored: plain text, encoded text, number or password, the
 * last handled by Segreti. The functions at the end gather the stored values into what the FTP
 * connections and the other users of passwords need. Nothing is cached: each call goes back to the
 * stored settings.
 */
#include "platform/ImpostazioniProgramma.h"

#include "common/Impostazioni.h"
#include "common/tqSistema.h"

#include <QStringList>

namespace ImpostazioniProgramma {

namespace {

using T = Tipo;
using F = Segreti::Forma;

// The values of the scheda field in the table below; entries that share one stand together there.
const char *const SchedaSdI = "Scambio SdI";
const char *const SchedaFE = "Fatture Elettroniche";
const char *const SchedaAssistenza = "Assistenza";
const char *const SchedaPosta = "Posta";
const char *const SchedaPostel = "Postel e BancoPosta";
const char *const SchedaDelega = "Delega";
const char *const SchedaProgrammi = "Programmi e Indirizzi";

// One entry for each setting. The controllo is the key VoceDaControllo searches by, so it must be
// unique; sezione and nome say where the value is stored, so changing either leaves values already
// saved unread. An empty sezione means the program's own key. The limits minimo and maximo serve
// the Numero type and are both allowed values, while predefinito serves Interruttore and Scelta.
// Designated initialisers must follow the order in which Voce declares its fields. Some control
// and value names are repeated as literals in the functions at the end and must change together
// with the table.
const std::vector<Voce> voci = {
    // The intermediary's FTP exchange (TrasmissioneSDI, RicezioneSDI) and the FTP client's options.
    {.scheda = SchedaSdI,
     .controllo = "txtServerFtpSDI",
     .etichetta = "Server FTP dell'intermediario:",
     .sezione = "",
     .nome = "ServerFtpSDI",
     .tipo = T::Codificato,
     .aiuto = "nome o nome:porta"},
    {.scheda = SchedaSdI,
     .controllo = "txtUtenteFtpSDI",
     .etichetta = "Utente:",
     .sezione = "",
     .nome = "UtenteFtpSDI",
     .tipo = T::Codificato},
    {.scheda = SchedaSdI,
     .controllo = "txtPasswordFtpSDI",
     .etichetta = "Password:",
     .sezione = "",
     .nome = "PasswordFtpSDI",
     .tipo = T::Password,
     .forma = F::Codificata},
    {.scheda = SchedaSdI,
     .controllo = "txtCartellaFtpSDI",
     .etichetta = "Cartella di base sul server:",
     .sezione = "",
     .nome = "CartellaFtpSDI",
     .tipo = T::Codificato,
     .aiuto = "vuota: la cartella di accesso"},
    {.scheda = SchedaSdI,
     .controllo = "txtCodiceClienteIntermediario",
     .etichetta = "Codice cliente presso l'intermediario:",
     .sezione = "",
     .nome = "CodiceClienteIntermediario"},
    {.scheda = SchedaSdI,
     .controllo = "chkFtpTLS",
     .etichetta = "Connessione protetta (TLS esplicito)",
     .sezione = "",
     .nome = "FtpTLS",
     .tipo = T::Interruttore,
     .predefinito = 1,
     .aiuto = "vale per ogni collegamento FTP del programma"},
    {.scheda = SchedaSdI,
     .controllo = "txtFtpFileCA",
     .etichetta = "File del certificato del server:",
     .sezione = "",
     .nome = "FtpFileCA",
     .aiuto = "vuoto: i certificati del sistema"},
    {.scheda = SchedaSdI,
     .controllo = "txtFtpTempoConnessione",
     .etichetta = "Attesa del collegamento (secondi):",
     .sezione = "",
     .nome = "FtpTempoConnessione",
     .tipo = T::Numero,
     .minimo = 1,
     .massimo = 3600,
     .aiuto = "vuota: 30"},
    {.scheda = SchedaSdI,
     .controllo = "txtFtpTempoRisposta",
     .etichetta = "Attesa delle risposte (secondi):",
     .sezione = "",
     .nome = "FtpTempoRisposta",
     .tipo = T::Numero,
     .minimo = 1,
     .massimo = 3600,
     .aiuto = "vuota: 30"},

    // The e-invoices: the intermediary's codes, certificates, stylesheets, the control service.
    {.scheda = SchedaFE,
     .controllo = "txtCodiceFiscaleIntermediario",
     .etichetta = "Codice fiscale dell'intermediario:",
     .sezione = "FatturaElettronica",
     .nome = "CodiceFiscaleIntermediario"},
    {.scheda = SchedaFE,
     .controllo = "txtIndirizzoServizioControllo",
     .etichetta = "Indirizzo del servizio di controllo:",
     .sezione = "FatturaElettronica",
     .nome = "IndirizzoServizioControllo",
     .aiuto = "https://nome.del.sito"},
    {.scheda = SchedaFE,
     .controllo = "chkModalitaHub",
     .etichetta = "Nodo dell'intermediario (dal prossimo avvio)",
     .sezione = "",
     .nome = "ModalitaHub",
     .tipo = T::Interruttore},
    {.scheda = SchedaFE,
     .controllo = "txtCodiceAziendaIntermediario",
     .etichetta = "Codice dell'azienda intermediaria:",
     .sezione = "",
     .nome = "CodiceAziendaIntermediario"},
    {.scheda = SchedaFE,
     .controllo = "txtCartellaAziendaIntermediario",
     .etichetta = "Cartella dell'azienda intermediaria:",
     .sezione = "",
     .nome = "CartellaAziendaIntermediario"},
    {.scheda = SchedaFE,
     .controllo = "txtCartellaCertificatiSdI",
     .etichetta = "Cartella dei certificati SdI:",
     .sezione = "",
     .nome = "CartellaCertificatiSdI"},
    {.scheda = SchedaFE,
     .controllo = "txtPassPhraseCertificatiSdI",
     .etichetta = "Pass phrase dei certificati SdI:",
     .sezione = "",
     .nome = "PassPhraseCertificatiSdI",
     .tipo = T::Password,
     .forma = F::ComeDigitata},
    {.scheda = SchedaFE,
     .controllo = "txtFileCertificatiCAFirme",
     .etichetta = "Autorità di certificazione delle firme (.pem):",
     .sezione = "",
     .nome = "FileCertificatiCAFirme",
     .aiuto = "vuoto: le firme dei file .p7m non sono verificate"},
    {.scheda = SchedaFE,
     .controllo = "txtIndirizzoFoglioStileAssoSoftware",
     .etichetta = "Foglio di stile AssoSoftware (indirizzo):",
     .sezione = "",
     .nome = "IndirizzoFoglioStileAssoSoftware",
     .aiuto = "vuoto: l'indirizzo predefinito"},
    {.scheda = SchedaFE,
     .controllo = "txtIndirizzoFoglioStileNSO",
     .etichetta = "Foglio di stile NSO (indirizzo):",
     .sezione = "",
     .nome = "IndirizzoFoglioStileNSO",
     .aiuto = "vuoto: l'indirizzo predefinito"},

    // The support service (ScambioAssistenza) and remote assistance (TeleAssistenza).
    {.scheda = SchedaAssistenza,
     .controllo = "txtServerAssistenza",
     .etichetta = "Server FTP dell'assistenza:",
     .sezione = "ServizioAssistenza",
     .nome = "Server",
     .aiuto = "nome o nome:porta"},
    {.scheda = SchedaAssistenza,
     .controllo = "txtUtenteAssistenza",
     .etichetta = "Utente:",
     .sezione = "ServizioAssistenza",
     .nome = "Utente"},
    {.scheda = SchedaAssistenza,
     .controllo = "txtPasswordAssistenza",
     .etichetta = "Password:",
     .sezione = "ServizioAssistenza",
     .nome = "Password",
     .tipo = T::Password,
     .forma = F::ComeDigitata},
    {.scheda = SchedaAssistenza,
     .controllo = "txtPercorsoBaseAssistenza",
     .etichetta = "Cartella di base sul server:",
     .sezione = "ServizioAssistenza",
     .nome = "PercorsoBase",
     .tipo = T::Cartella,
     .aiuto = "vuota: la cartella di accesso"},
    {.scheda = SchedaAssistenza,
     .controllo = "txtCodiceInstallazione",
     .etichetta = "Codice dell'installazione:",
     .sezione = "",
     .nome = "CodiceInstallazione"},
    {.scheda = SchedaAssistenza,
     .controllo = "txtIntestazioneInstallazione",
     .etichetta = "Intestazione dell'installazione:",
     .sezione = "",
     .nome = "IntestazioneInstallazione"},
    {.scheda = SchedaAssistenza,
     .controllo = "txtComandoTeleAssistenza",
     .etichetta = "Programma di TeleAssistenza:",
     .sezione = "",
     .nome = "ComandoTeleAssistenza",
     .aiuto = "percorso completo; vuoto: quello della cartella sotto"},
    {.scheda = SchedaAssistenza,
     .controllo = "txtCartellaTeleAssistenza",
     .etichetta = "Cartella dei programmi di TeleAssistenza:",
     .sezione = "",
     .nome = "CartellaTeleAssistenza"},
    {.scheda = SchedaAssistenza,
     .controllo = "txtIndirizzoTeleAssistenza",
     .etichetta = "Indirizzo della TeleAssistenza:",
     .sezione = "",
     .nome = "IndirizzoTeleAssistenza"},

    // The SMTP account (PostaElettronica::ImpostazioniSmtp).
    {.scheda = SchedaPosta,
     .controllo = "txtSmtpServer",
     .etichetta = "Server SMTP:",
     .sezione = "",
     .nome = "SmtpServer",
     .aiuto = "vuoto: il programma di posta del computer"},
    {.scheda = SchedaPosta,
     .controllo = "txtSmtpPorta",
     .etichetta = "Porta:",
     .sezione = "",
     .nome = "SmtpPorta",
     .tipo = T::Numero,
     .minimo = 0,
     .massimo = 65535,
     .aiuto = "vuota: quella usuale"},
    {.scheda = SchedaPosta,
     .controllo = "cmbSmtpSicurezza",
     .etichetta = "Protezione:",
     .sezione = "",
     .nome = "SmtpSicurezza",
     .tipo = T::Scelta,
     .scelte = "Nessuna|STARTTLS|SSL/TLS",
     .predefinito = 1},
    {.scheda = SchedaPosta, .controllo = "txtSmtpUtente", .etichetta = "Utente:", .sezione = "", .nome = "SmtpUtente"},
    {.scheda = SchedaPosta,
     .controllo = "txtSmtpPassword",
     .etichetta = "Password:",
     .sezione = "",
     .nome = "SmtpPasswordCodificata",
     .tipo = T::Password,
     .forma = F::Codificata,
     .nomeInChiaro = "SmtpPassword"},
    {.scheda = SchedaPosta,
     .controllo = "txtSmtpMittente",
     .etichetta = "Indirizzo del mittente:",
     .sezione = "",
     .nome = "SmtpMittente",
     .aiuto = "vuoto: l'utente"},
    {.scheda = SchedaPosta,
     .controllo = "txtSmtpFileCA",
     .etichetta = "File del certificato del server:",
     .sezione = "",
     .nome = "SmtpFileCA",
     .aiuto = "vuoto: i certificati del sistema"},
    {.scheda = SchedaPosta,
     .controllo = "txtSmtpTempo",
     .etichetta = "Attesa del server (secondi):",
     .sezione = "",
     .nome = "SmtpTempo",
     .tipo = T::Numero,
     .minimo = 1,
     .massimo = 3600,
     .aiuto = "vuota: 60"},

    // Postel and BancoPosta (ImpostazioniPostelInstallazione, frmIncassoAutomaticoPostel).
    {.scheda = SchedaPostel,
     .controllo = "txtIndirizzoLottoProva",
     .etichetta = "Indirizzo dei lotti di prova:",
     .sezione = "Postel",
     .nome = "IndirizzoLottoProva"},
    {.scheda = SchedaPostel,
     .controllo = "txtIndirizzoLottoReale",
     .etichetta = "Indirizzo dei lotti reali:",
     .sezione = "Postel",
     .nome = "IndirizzoLottoReale"},
    {.scheda = SchedaPostel,
     .controllo = "txtIndirizzoBollettini",
     .etichetta = "Indirizzo dei bollettini:",
     .sezione = "Postel",
     .nome = "IndirizzoBollettini"},
    {.scheda = SchedaPostel,
     .controllo = "txtIndirizzoBollettiniProva",
     .etichetta = "Indirizzo dei bollettini di prova:",
     .sezione = "Postel",
     .nome = "IndirizzoBollettiniProva"},
    {.scheda = SchedaPostel,
     .controllo = "chkSviluppo",
     .etichetta = "Bollettini all'indirizzo di prova",
     .sezione = "Postel",
     .nome = "Sviluppo",
     .tipo = T::Interruttore},
    {.scheda = SchedaPostel,
     .controllo = "txtIndirizzoBancoPosta",
     .etichetta = "Indirizzo BancoPosta:",
     .sezione = "Postel",
     .nome = "IndirizzoBancoPosta"},
    {.scheda = SchedaPostel,
     .controllo = "txtCodiceLavoro",
     .etichetta = "Codice lavoro:",
     .sezione = "Postel",
     .nome = "CodiceLavoro",
     .aiuto = "vuoto: quello del servizio"},
    {.scheda = SchedaPostel,
     .controllo = "txtTipoBollettino",
     .etichetta = "Tipo bollettino:",
     .sezione = "Postel",
     .nome = "TipoBollettino",
     .aiuto = "vuoto: quello del servizio"},
    {.scheda = SchedaPostel,
     .controllo = "txtCodiceLettera",
     .etichetta = "Codice lettera:",
     .sezione = "Postel",
     .nome = "CodiceLettera",
     .aiuto = "vuoto: quello del servizio"},
    {.scheda = SchedaPostel,
     .controllo = "txtModuloBollettino",
     .etichetta = "Modulo bollettino:",
     .sezione = "Postel",
     .nome = "ModuloBollettino",
     .aiuto = "vuoto: quello del servizio"},
    {.scheda = SchedaPostel,
     .controllo = "txtModuloCarta",
     .etichetta = "Modulo carta:",
     .sezione = "Postel",
     .nome = "ModuloCarta",
     .aiuto = "vuoto: quello del servizio"},

    // The delegation document (AziendeDelega).
    {.scheda = SchedaDelega,
     .controllo = "txtIntestatarioServizio",
     .etichetta = "Intestatario del servizio:",
     .sezione = "",
     .nome = "IntestatarioServizio"},
    {.scheda = SchedaDelega,
     .controllo = "txtTitolareTrattamento",
     .etichetta = "Titolare del trattamento dati:",
     .sezione = "",
     .nome = "TitolareTrattamento"},
    {.scheda = SchedaDelega,
     .controllo = "txtIndirizzoDelegaDiretta",
     .etichetta = "Indirizzo del modulo di delega diretta:",
     .sezione = "",
     .nome = "IndirizzoDelegaDiretta"},

    // Outside programs and web addresses.
    {.scheda = SchedaProgrammi,
     .controllo = "txtEditorRtf",
     .etichetta = "Editor RTF esterno:",
     .sezione = "",
     .nome = "EditorRtf",
     .aiuto = "vuoto: il programma del sistema per i file RTF"},
    {.scheda = SchedaProgrammi,
     .controllo = "txtIndirizzoSitoProduttore",
     .etichetta = "Sito del produttore:",
     .sezione = "",
     .nome = "IndirizzoSitoProduttore",
     .aiuto = "vuoto: l'indirizzo predefinito"},
    {.scheda = SchedaProgrammi,
     .controllo = "txtIndirizzoInformazioniCopiaArchivi",
     .etichetta = "Pagina informativa della copia archivi:",
     .sezione = "",
     .nome = "IndirizzoInformazioniCopiaArchivi",
     .aiuto = "vuoto: l'indirizzo predefinito"},
};

// The table's strings are UTF-8: read as Latin-1, the accented letter of "Autorità" would come out
// as two characters.
QString testo(const char *c)
{
    return QString::fromUtf8(c);
}

} // namespace

// Hands out the table itself, not a copy; it is constant and lasts as long as the program, so
// pointers to its entries stay valid.
const std::vector<Voce> &Voci()
{
    return voci;
}

// Searches from the top and returns the first entry whose control name matches exactly, case
// included. The pointer leads into the table and must not be deleted; it is null when no entry
// matches, which callers have to allow for.
const Voce *VoceDaControllo(const QString &controllo)
{
    for (const Voce &v : voci)
        if (controllo == QLatin1String(v.controllo))
            return &v;
    return nullptr;
}

QString Chiave(const Voce &v)
{
    const QString sezione = testo(v.sezione);
    // An entry with the section "Postel" is stored under the program's key followed by "\Postel";
    // one with no section is stored directly under the program's key, without a trailing
    // backslash.
    return sezione.isEmpty() ? Impostazioni::ChiaveProgramma
                             : Impostazioni::ChiaveProgramma + QLatin1Char('\\') + sezione;
}

// Gives Segreti all it needs to find a password: key, value name, form and the second name
// nomeInChiaro, which only the SMTP password sets.
Segreti::Password Password(const Voce &v)
{
    return {Chiave(v), testo(v.nome), v.forma, testo(v.nomeInChiaro)};
}

// Returns the value as text whatever its type: switches as "0" or "1", choices as the index of the
// chosen item counted from 0.
QString Leggi(const Voce &v)
{
    const QString k = Chiave(v);
    const QString nome = testo(v.nome);
    switch (v.tipo) {
    case Tipo::Password:
        // A password is never returned for display. Scrivi matches this by ignoring an empty
        // password, so saving a form that was not touched does not erase the stored one.
        return QString();
    case Tipo::Codificato:
        // Undoes the encoding Scrivi applies to this type.
        return tqSistema::DecodificaTesto(Impostazioni::LeggiTesto(k, nome));
    case Tipo::Interruttore:
        // Any stored number other than zero counts as on; predefinito applies when there is no
        // stored value.
        return Impostazioni::LeggiNumero(k, nome, v.predefinito) != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case Tipo::Scelta: {
        const qint64 n = Impostazioni::LeggiNumero(k, nome, v.predefinito);
        // The number of choices comes from the separators. "Nessuna|STARTTLS|SSL/TLS" gives 3, so
        // 0 to 2 are accepted, and a stored 7 falls back to predefinito, which is 1 for that
        // entry.
        const qsizetype quante = testo(v.scelte).split(QLatin1Char('|')).size();
        return QString::number(n >= 0 && n < quante ? n : v.predefinito);
    }
    // Numbers are read as text so that a missing one stays empty and can be told from 0. The
    // limits are not applied here: a stored value outside them is returned as it is.
    case Tipo::Numero:
    case Tipo::Testo:
    case Tipo::Cartella:
        break;
    }
    return Impostazioni::LeggiTesto(k, nome);
}

// Returns an empty string when the value can be stored, otherwise the message for the user. It
// changes nothing, and Scrivi does not repeat these checks, so it has to be called first.
QString Verifica(const Voce &v, const QString &valore)
{
    // The label doubles as the name of the setting in the message, where its colon would be out of
    // place: "Porta:" becomes "Porta".
    const QString etichetta = testo(v.etichetta).remove(QLatin1Char(':'));
    switch (v.tipo) {
    case Tipo::Numero: {
        const QString t = valore.trimmed();
        // An empty number is valid: Scrivi then removes the stored value.
        if (t.isEmpty())
            return QString();
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        // Both limits are included. For a waiting time from 1 to 3600, "1" and "3600" pass, while
        // "0", "3601" and "12a" are refused; a number too large for 64 bits fails the conversion
        // and is refused as well.
        if (!ok || n < v.minimo || n > v.massimo)
            return QStringLiteral("%1: indicare un numero da %2 a %3.").arg(etichetta).arg(v.minimo).arg(v.massimo);
        return QString();
    }
    case Tipo::Codificato:
    case Tipo::Password:
        // Leaving the switch leads to the message at the end. The password is tested untrimmed, as
        // Scrivi stores it, and only when the entry has no nomeInChiaro; the SMTP password has one
        // and so passes with any text.
        if (v.tipo == Tipo::Password && !*v.nomeInChiaro && !Segreti::Conservabile(v.forma, valore))
            break;
        // Trimmed because Scrivi trims before encoding: the test must see the same text that will
        // be stored.
        if (v.tipo == Tipo::Codificato && !Segreti::Conservabile(Segreti::Forma::Codificata, valore.trimmed()))
            break;
        return QString();
    default:
        return QString();
    }
    return etichetta + QStringLiteral(": contiene caratteri che le impostazioni non possono conservare "
                                      "(solo lettere, cifre e segni dell'alfabeto latino).");
}

// Stores the value in the form Leggi expects for the type. Passwords, switches and choices return
// early; the other types go on to the end, where an empty text removes the setting.
void Scrivi(const Voce &v, const QString &valore)
{
    const QString k = Chiave(v);
    const QString nome = testo(v.nome);
    // Blanks at either end may be part of a password, so only the other types are trimmed.
    QString t = v.tipo == Tipo::Password ? valore : valore.trimmed();
    switch (v.tipo) {
    case Tipo::Password:
        // An empty box leaves the password as it is.
        if (!t.isEmpty())
            (void)Segreti::Scrivi(Password(v), t);
        // Returning here keeps an empty password away from the removal at the end.
        return;
    case Tipo::Interruttore:
    case Tipo::Scelta:
        // Expects the digits Leggi produces, such as "0" or "1"; a text that is not a number
        // converts to 0 and is stored as such.
        Impostazioni::ScriviNumero(k, nome, t.toLongLong());
        return;
    case Tipo::Cartella:
        // "archivio" becomes "archivio/", while "archivio/" is left alone. An empty text gets no
        // slash, since "/" would name the server's root instead of the login folder.
        if (!t.isEmpty() && !t.endsWith(QLatin1Char('/')))
            t += QLatin1Char('/');
        break;
    case Tipo::Codificato:
        // An empty text is not encoded, so that it is still recognised as empty below and removed.
        if (!t.isEmpty())
            t = tqSistema::CodificaTesto(1, t);
        break;
    case Tipo::Numero:
    case Tipo::Testo:
        break;
    }
    // Removing the value, instead of storing an empty one, brings the setting back to the state of
    // never having been set.
    if (t.isEmpty())
        Impostazioni::Elimina(k, nome);
    else
        Impostazioni::ScriviTesto(k, nome, t);
}

namespace {

// The name must exist in the table: the pointer is dereferenced without a test, so a control
// renamed there has to be renamed in the four functions below too.
Segreti::Password passwordDi(const char *controllo)
{
    return Password(*VoceDaControllo(QString::fromLatin1(controllo)));
}

} // namespace

// Stored directly under the program's key in the Codificata form, like the other encoded values of
// the same connection.
Segreti::Password PasswordSdI()
{
    return passwordDi("txtPasswordFtpSDI");
}
// Stored in the ComeDigitata form under the ServizioAssistenza section, next to the server and
// user that AccessoAssistenza reads.
Segreti::Password PasswordAssistenza()
{
    return passwordDi("txtPasswordAssistenza");
}
// The only one of the four whose entry carries a second value name, passed on to Segreti with the
// first.
Segreti::Password PasswordSmtp()
{
    return passwordDi("txtSmtpPassword");
}
// Kept under the program's key in the ComeDigitata form, unlike the SdI password, which is
// Codificata.
Segreti::Password PassPhraseCertificati()
{
    return passwordDi("txtPassPhraseCertificatiSdI");
}

// Collects the SdI connection from the stored settings. Server, user and base folder are stored
// encoded and have to be decoded; the password goes through Segreti instead. Missing settings are
// not reported here: SdIImpostato tells whether a server is set.
VerificaFtp::Accesso AccessoSdI()
{
    const QString &k = Impostazioni::ChiaveProgramma;
    // Reads straight by value name, without the table, so the names below must match the nome
    // fields of its entries.
    const auto leggi = [&k](const char *nome) {
        return tqSistema::DecodificaTesto(Impostazioni::LeggiTesto(k, QString::fromLatin1(nome)));
    };
    VerificaFtp::Accesso a;
    a.cServer = leggi("ServerFtpSDI").trimmed();
    a.cUtente = leggi("UtenteFtpSDI");
    a.cPassword = Segreti::Leggi(PasswordSdI());
    a.cCartellaBase = leggi("CartellaFtpSDI").trimmed();
    // This folder has the type Codificato, for which Scrivi adds no final slash, so it is added on
    // reading. An empty folder stays empty and means the login folder.
    if (!a.cCartellaBase.isEmpty() && !a.cCartellaBase.endsWith(QLatin1Char('/')))
        a.cCartellaBase += QLatin1Char('/');
    return a;
}

// Looks at the server name alone: user, password and folder may still be missing when this answers
// true. The text is decoded before it is trimmed, because blanks inside the encoded form would not
// show.
bool SdIImpostato()
{
    return !tqSistema::DecodificaTesto(
                Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, QStringLiteral("ServerFtpSDI")))
                .trimmed()
                .isEmpty();
}

// Lists the server folders as paths without a leading slash. The first is always there; the second
// depends on the customer code.
QStringList CartelleSdI()
{
    QStringList cartelle{QStringLiteral("DatiVersoClienti/DatiServizio")};
    // This setting is not encoded, so it is read as it is. With the code "00123" the list gains
    // "DatiVersoClienti/00123"; without a code it keeps a single folder, since an empty name would
    // point at the parent folder.
    const QString casella =
        Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, QStringLiteral("CodiceClienteIntermediario")).trimmed();
    if (!casella.isEmpty())
        cartelle << QStringLiteral("DatiVersoClienti/") + casella;
    return cartelle;
}

// The counterpart of AccessoSdI for the support server. Its settings are stored unencoded, so
// nothing is decoded apart from what Segreti does for the password.
VerificaFtp::Accesso AccessoAssistenza()
{
    // Must equal the key Chiave builds for the section "ServizioAssistenza", under which Scrivi
    // stores these values.
    const QString k = Impostazioni::ChiaveProgramma + QStringLiteral("\\ServizioAssistenza");
    VerificaFtp::Accesso a;
    a.cServer = Impostazioni::LeggiTesto(k, QStringLiteral("Server"));
    a.cUtente = Impostazioni::LeggiTesto(k, QStringLiteral("Utente"));
    a.cPassword = Segreti::Leggi(PasswordAssistenza());
    // No slash is added here: the entry has the type Cartella, so Scrivi already stored the path
    // with one at its end.
    a.cCartellaBase = Impostazioni::LeggiTesto(k, QStringLiteral("PercorsoBase"));
    return a;
}

} // namespace ImpostazioniProgramma
