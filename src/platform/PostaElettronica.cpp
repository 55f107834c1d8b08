/*
 * Sends a message either through an SMTP session of libcurl or by handing it to the desktop's mail
 * client with xdg-email. Invia chooses: with a configured server it may first run the composition
 * step and then calls InviaSmtp, otherwise it calls ConsegnaAlClient. InviaSmtp checks the
 * addresses, builds the whole MIME text in memory and lets EseguiSmtp transmit it, while a trace
 * of the dialogue gives MotivoCurl the server's words for a refusal. The composition step and the
 * process runner are replaceable hooks held in function statics without a lock, so they are to be
 * set while no other thread uses them.
 */
#include "platform/PostaElettronica.h"

#include "platform/CauseRete.h"

#include "common/CauseErrori.h"
#include "common/Impostazioni.h"
#include "platform/ImpostazioniProgramma.h"
#include "platform/Segreti.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimeZone>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace PostaElettronica {

namespace {

const QString A_Capo = QStringLiteral("\r\n");
// Larger attachments are refused before anything is sent.
constexpr qint64 MassimoAllegato = 40LL * 1024 * 1024;

// Empty until ImpostaComposizione sets it; Invia then goes straight to the sending.
Composizione &ComposizioneAttiva()
{
    static Composizione c;
    return c;
}

// Runs the program and waits for its end in a local event loop. Returns the exit code, -1 when the
// program could not start and 255 when it crashed; cErrore is filled in the last two cases.
// ConsegnaAlClient reads -1 as "not available", so a replacement runner has to keep that meaning.
int EseguiProcesso(const QString &cProgramma, const QStringList &argomenti, QString &cErrore)
{
    QProcess processo;
    processo.setProgram(cProgramma);
    processo.setArguments(argomenti);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop attesa;
    QObject::connect(&processo, &QProcess::finished, &attesa, &QEventLoop::quit);
    // A program that never starts emits no finished signal, so this error has to end the wait too.
    // After a crash finished still arrives, hence the test on the kind of error.
    QObject::connect(&processo, &QProcess::errorOccurred, &attesa, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            attesa.quit();
    });
    processo.start();
    // The failure may already be known when start returns. The quit has then come before exec,
    // where it has no effect, and entering the loop would wait for ever.
    if (processo.state() == QProcess::NotRunning && processo.error() == QProcess::FailedToStart) {
        cErrore = CauseErrori::Processo(processo.error(), cProgramma);
        return -1;
    }
    // The desktop's mail client may keep the call until its window closes:
    // the program's windows keep painting meanwhile.
    if (processo.state() != QProcess::NotRunning)
        attesa.exec(QEventLoop::ExcludeUserInputEvents);
    // The start can also fail later, while the loop is running.
    if (processo.error() == QProcess::FailedToStart) {
        cErrore = CauseErrori::Processo(processo.error(), cProgramma);
        return -1;
    }
    if (processo.exitStatus() != QProcess::NormalExit) {
        cErrore = CauseErrori::Processo(QProcess::Crashed, cProgramma);
        return 255;
    }
    return processo.exitCode();
}

Esecutore &EsecutoreAttivo()
{
    static Esecutore e = &EseguiProcesso;
    return e;
}

// The body in its canonical form: every line ended by CR LF.
QString LineeCrLf(const QString &testo)
{
    QString t = testo;
    // The order matters: CR LF becomes a single LF first, then a lone CR does, and only then is
    // each LF expanded. Replacing CR first would turn every CR LF into two line ends.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), A_Capo);
    return t;
}

// Base64 in lines of 76 characters, each ended by CR LF.
QByteArray Base64Righe(const QByteArray &dati)
{
    // For example 100 bytes give 136 characters, written as a line of 76 and one of 60: 140 bytes
    // with the line ends. Empty data gives no line at all.
    const QByteArray b = dati.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) {
        out += b.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

// A tab or a line break fails here just as an accented letter does, so ValoreIntestazione encodes
// such a text and a break inside a subject cannot start a new header line. An empty text passes.
bool SoloAsciiStampabile(const QString &s)
{
    for (const QChar ch : s)
        if (ch.unicode() < 32 || ch.unicode() > 126)
            return false;
    return true;
}

// An RFC 2047 header value: UTF-8 "B" words, never splitting a character,
// folded onto continuation lines.
QByteArray ParoleCodificate(const QString &valore)
{
    const QByteArray utf8 = valore.toUtf8();
    QByteArray out;
    qsizetype i = 0;
    while (i < utf8.size()) {
        // 39 is a multiple of three, so a full word has 52 base64 characters without padding and
        // 64 with its frame, within the 75 that RFC 2047 allows. With 50 bytes of which byte 39
        // continues a two-byte letter, fine goes back to 38 and the second word carries the
        // remaining 12.
        qsizetype fine = qMin(i + 39, utf8.size());
        // Back off to the start of a character.
        while (fine < utf8.size() && fine > i && (quint8(utf8[fine]) & 0xC0) == 0x80)
            --fine;
        // The break and the blank are folding: a reader drops the space between adjacent encoded
        // words, so the text joins up again.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(i, fine - i).toBase64() + "?=";
        i = fine;
    }
    return out;
}

// A plain value is written on one unfolded line; the limit of 900 keeps it, with the header's
// name, below the 998 characters a mail line may have. Longer ones go through ParoleCodificate,
// which folds them.
QByteArray ValoreIntestazione(const QString &valore)
{
    if (valore.isEmpty())
        return QByteArray();
    if (SoloAsciiStampabile(valore) && valore.size() <= 900)
        return valore.toLatin1();
    return ParoleCodificate(valore);
}

// Judged by the last suffix alone, in either case: "fattura.xml.p7m" is a signed file, not XML.
QByteArray TipoAllegato(const QString &nome)
{
    const QString est = QFileInfo(nome).suffix().toLower();
    if (est == QLatin1String("pdf"))
        return "application/pdf";
    if (est == QLatin1String("rtf"))
        return "application/rtf";
    if (est == QLatin1String("txt"))
        return "text/plain";
    if (est == QLatin1String("xml"))
        return "application/xml";
    if (est == QLatin1String("zip"))
        return "application/zip";
    if (est == QLatin1String("p7m"))
        return "application/pkcs7-mime";
    return "application/octet-stream";
}

// The file name parameter of an attachment (name or filename): a plain
// quoted value when it is simple ASCII, else RFC 2231.
QByteArray ParametroNome(const char *parametro, const QString &nome)
{
    // Quotes and backslashes would need escaping inside the quoted form, so they take the encoded
    // one as well. "nota.pdf" gives filename="nota.pdf", while "società.pdf" gives
    // filename*=UTF-8''societ%C3%A0.pdf.
    const bool semplice = SoloAsciiStampabile(nome) && !nome.contains(QLatin1Char('"')) &&
                          !nome.contains(QLatin1Char('\\')) && nome.size() <= 60;
    if (semplice)
        return QByteArray(" ") + parametro + "=\"" + nome.toLatin1() + "\"";
    return QByteArray(" ") + parametro + "*=UTF-8''" + QUrl::toPercentEncoding(nome);
}

QString NomeAllegato(const Allegato &a)
{
    return a.cNome.isEmpty() ? QFileInfo(a.cPercorso).fileName() : a.cNome;
}

// The C locale keeps the day and month names in English, as the header requires, whatever the
// language of the computer.
QString DataRfc5322(const QDateTime &ora)
{
    const QDateTime locale = ora.toLocalTime();
    const int scarto = locale.offsetFromUtc() / 60;
    const QChar segno = scarto < 0 ? QLatin1Char('-') : QLatin1Char('+');
    // The sign is taken apart before dividing, so that hours and minutes are both positive: an
    // offset of -210 minutes gives 210, then 3 and 30, written "-0330".
    const int a = qAbs(scarto);
    return QLocale::c().toString(locale, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + segno +
           QStringLiteral("%1%2").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
}

QString Dominio(const QString &indirizzo)
{
    const qsizetype at = indirizzo.lastIndexOf(QLatin1Char('@'));
    return at >= 0 ? indirizzo.mid(at + 1) : QStringLiteral("velmorasti.invalid");
}

// Up to 26 digits and lower-case letters, which can stand in a Message-ID and in a boundary
// without any escaping.
QString Casuale()
{
    return QString::number(QRandomGenerator::system()->generate64(), 36) +
           QString::number(QRandomGenerator::system()->generate64(), 36);
}

// Reads the attachments; a message that fails here is never sent.
bool LeggiAllegati(const Messaggio &m, QList<QByteArray> &dati, QString &motivo)
{
    // The contents are appended in the order of m.allegati and the loop stops at the first
    // failure, so dati[i] belongs to m.allegati[i]. ComponiMimeDa pairs them by that index.
    for (const Allegato &a : m.allegati) {
        const QFileInfo info(a.cPercorso);
        if (a.cPercorso.isEmpty() || !info.exists() || !info.isFile()) {
            motivo = QStringLiteral("Il file allegato non esiste: ") + a.cPercorso;
            return false;
        }
        // The limit holds for each file, not for their sum, and a file of exactly 40 MiB passes.
        // Base64 makes the content about a third larger in the message.
        if (info.size() > MassimoAllegato) {
            motivo = QStringLiteral("Il file allegato è troppo grande per l'E-Mail: ") + a.cPercorso;
            return false;
        }
        QFile f(a.cPercorso);
        if (!f.open(QIODevice::ReadOnly)) {
            motivo = QStringLiteral("Il file allegato non può essere letto: ") + a.cPercorso;
            return false;
        }
        dati.append(f.readAll());
    }
    return true;
}

// Builds the complete message, headers first. Empty cData and cIdMessaggio are replaced by the
// current time and a random identifier. The hidden copy gets no header here: its address travels
// only in the envelope, otherwise the recipient would see it. Addresses are written as they are,
// without encoding, which is why InviaSmtp checks them with IndirizzoValido beforehand.
QByteArray ComponiMimeDa(const Messaggio &m, const QList<QByteArray> &allegati, const QString &cMittente,
                         const QString &cData, const QString &cIdMessaggio)
{
    QByteArray out;
    out += "Date: " + (cData.isEmpty() ? DataRfc5322(QDateTime::currentDateTime()) : cData).toLatin1() + "\r\n";
    out += "From: " + cMittente.toLatin1() + "\r\n";
    if (!m.cDestinatario.isEmpty())
        out += "To: " + m.cDestinatario.toLatin1() + "\r\n";
    out += "Subject: " + ValoreIntestazione(m.cOggetto) + "\r\n";
    // A given identifier is expected without its angle brackets, which are added below.
    const QString id = cIdMessaggio.isEmpty() ? Casuale() + QLatin1Char('@') + Dominio(cMittente) : cIdMessaggio;
    out += "Message-ID: <" + id.toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";

    // The body is always sent as base64, so accented letters and lines of any length need no
    // further care from the server.
    const QByteArray corpo = Base64Righe(LineeCrLf(m.cTesto).toUtf8());
    if (m.allegati.isEmpty()) {
        out += "Content-Type: text/plain; charset=UTF-8\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += corpo;
        return out;
    }
    // Every part is base64, whose alphabet has no underscore, so the "=_" at the start cannot
    // occur in a part's content and no search for a clash is needed.
    const QByteArray confine = "=_velmorasti_" + Casuale().toLatin1();
    out += "Content-Type: multipart/mixed;\r\n boundary=\"" + confine + "\"\r\n\r\n";
    out += "--" + confine + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += corpo;
    for (qsizetype i = 0; i < m.allegati.size(); ++i) {
        const QString nome = NomeAllegato(m.allegati[i]);
        out += "--" + confine + "\r\n";
        out += "Content-Type: " + TipoAllegato(nome) + ";\r\n" + ParametroNome("name", nome) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment;\r\n" + ParametroNome("filename", nome) + "\r\n\r\n";
        // The list is shorter than m.allegati when ComponiMime could not read a file; the part
        // then keeps its headers and has an empty content.
        out += Base64Righe(i < allegati.size() ? allegati[i] : QByteArray());
    }
    // The two closing hyphens mark the end of the last part; without them the multipart has no
    // proper end.
    out += "--" + confine + "--\r\n";
    return out;
}

// What libcurl reads as the message.
struct Lettura
{
    QByteArray dati;
    qsizetype pos = 0;
};

// Called by libcurl until it has the whole message: each call copies at most one buffer and moves
// pos forward. At the end quanti is 0, which libcurl takes as the end of the data.
size_t Leggi(char *buffer, size_t dimensione, size_t n, void *utente)
{
    auto *l = static_cast<Lettura *>(utente);
    const size_t quanti = qMin(size_t(l->dati.size() - l->pos), dimensione * n);
    memcpy(buffer, l->dati.constData() + l->pos, quanti);
    l->pos += qsizetype(quanti);
    return quanti;
}

// The dialogue with the server as far as a refusal needs it: the command of
// the envelope being answered (its verb, and the address of MAIL and RCPT)
// and the first refusal of one (a reply of 400 or more), kept whatever the
// session says afterwards. What the login sends is never kept.
struct Dialogo
{
    QByteArray comando;   // "MAIL", "RCPT", "DATA", ... ("AUTH" for the login's words)
    QByteArray indirizzo; // of RCPT and MAIL
    struct Rifiuto
    {
        QByteArray comando;
        QByteArray indirizzo;
        QByteArray risposta; // the server's reply line
    } rifiuto;
};

// Receives what libcurl logs about the session, as blocks that may hold several lines. Commands
// sent set the state, and replies are judged against the last command seen. The return value has
// to be 0.
int TracciaDialogo(CURL *, curl_infotype tipo, char *dati, size_t n, void *utente)
{
    auto *d = static_cast<Dialogo *>(utente);
    // The message itself and the TLS records come with other types and are passed over, so after
    // DATA the command stays the same and the reply to the finished message still counts as an
    // answer to it.
    if (tipo != CURLINFO_HEADER_OUT && tipo != CURLINFO_HEADER_IN)
        return 0;
    const QByteArray testo(dati, qsizetype(n));
    for (const QByteArray &grezza : testo.split('\n')) {
        const QByteArray riga = grezza.trimmed();
        if (riga.isEmpty())
            continue;
        if (tipo == CURLINFO_HEADER_IN) {
            const bool envelope = d->comando == "MAIL" || d->comando == "RCPT" || d->comando == "DATA";
            // Only the first refusal is kept. If the second RCPT gets a 550, that line and that
            // address remain, even when a later command is refused too. A refused login is left
            // out, since MotivoCurl recognises it by the code.
            if (envelope && d->rifiuto.risposta.isEmpty() && CauseRete::CodiceRisposta(riga) >= 400)
                d->rifiuto = {d->comando, d->indirizzo, riga};
            continue;
        }
        // Lines of no command of the envelope are the login's words.
        static const QByteArrayList verbi = {"EHLO", "HELO", "STAR", "MAIL", "RCPT", "DATA", "RSET", "QUIT"};
        // Four letters are enough to tell the commands apart, which is why STARTTLS appears as
        // "STAR" in the list. Only the fixed word "AUTH" is stored for anything else, never the
        // line.
        const QByteArray verbo = riga.left(4).toUpper();
        d->comando = verbi.contains(verbo) ? verbo : QByteArrayLiteral("AUTH");
        d->indirizzo.clear();
        if (verbo == "RCPT" || verbo == "MAIL") {
            const qsizetype a = riga.indexOf('<');
            const qsizetype b = riga.indexOf('>', a + 1);
            if (a >= 0 && b > a)
                d->indirizzo = riga.mid(a + 1, b - a - 1);
        }
    }
    return 0;
}

// Turns a failed session into a message for the user. A refusal found in the dialogue comes before
// the libcurl code, because the server's words name the address and the reason while the code is
// often generic.
QString MotivoCurl(CURLcode codice, const Dialogo &dialogo, const ImpostazioniSmtp &smtp)
{
    const QString server = QStringLiteral("%1:%2").arg(smtp.cServer.trimmed()).arg(smtp.PortaEffettiva());
    const QString causa = CauseRete::Curl(codice);
    // A refusal of the envelope or of the message: the server's own words.
    if (const Dialogo::Rifiuto &r = dialogo.rifiuto; !r.risposta.isEmpty()) {
        const QString parole = CauseRete::TestoRisposta(r.risposta);
        const QString indirizzo = QString::fromUtf8(r.indirizzo);
        if (r.comando == "RCPT")
            return QStringLiteral("Il server di posta ha rifiutato il destinatario ") + indirizzo +
                   QStringLiteral(": ") + parole + QLatin1Char('.');
        if (r.comando == "MAIL")
            return QStringLiteral("Il server di posta ha rifiutato il mittente ") + indirizzo + QStringLiteral(": ") +
                   parole + QLatin1Char('.');
        if (r.comando == "DATA")
            return QStringLiteral("Il server di posta ha rifiutato il messaggio: ") + parole + QLatin1Char('.');
    }
    switch (codice) {
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Il server di posta ha rifiutato l'accesso: verificare utente e password (") + causa +
               QStringLiteral(").");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Impossibile collegarsi al server di posta ") + server + QStringLiteral(" (") + causa +
               QStringLiteral(").");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Il server di posta ") + server + QStringLiteral(" non risponde (") + causa +
               QStringLiteral(").");
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Collegamento protetto con il server di posta ") + server +
               QStringLiteral(" non riuscito (") + causa + QStringLiteral(").");
    default:
        return QStringLiteral("Invio dell'E-Mail non riuscito (") + causa + QStringLiteral(").");
    }
}

// One SMTP session: runs on a thread of its own.
Esito EseguiSmtp(const QByteArray &mime, const QString &mittente, const QStringList &destinatari,
                 const ImpostazioniSmtp &smtp)
{
    // A static's initialisation runs once even when several threads arrive together, so libcurl's
    // global setup is not repeated by later sessions.
    static const bool iniziato = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(iniziato);
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return Esito::Con(EsitoInvio::Fallito, QStringLiteral("Invio dell'E-Mail non riuscito (libcurl)."));
    const bool tls = smtp.nSicurezza == Sicurezza::Tls;
    // With Tls the smtps scheme encrypts from the first byte; StartTls begins in clear and
    // upgrades. The host goes through toAce because a name with accented letters has to reach the
    // resolver in its ASCII form.
    const QByteArray url = (tls ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) +
                           QUrl::toAce(smtp.cServer.trimmed()) + ':' + QByteArray::number(smtp.PortaEffettiva());
    const QByteArray da = '<' + mittente.toLatin1() + '>';
    const QByteArray utente = smtp.cUtente.toUtf8();
    const QByteArray password = smtp.cPassword.toUtf8();
    const QByteArray ca = smtp.cFileCA.toLocal8Bit();
    // One entry for each recipient, hidden copy included. libcurl keeps the pointer rather than
    // copying the list, so it must live until the transfer is over.
    struct curl_slist *rcpt = nullptr;
    for (const QString &d : destinatari)
        rcpt = curl_slist_append(rcpt, ('<' + d.toLatin1() + '>').constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> libera(rcpt, &curl_slist_free_all);

    Lettura lettura{mime, 0};
    Dialogo dialogo;
    CURL *h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // CURLUSESSL_ALL makes encryption compulsory: if the server does not offer STARTTLS the
    // session fails before the login, instead of going on in clear.
    curl_easy_setopt(h, CURLOPT_USE_SSL,
                     long(smtp.nSicurezza == Sicurezza::Nessuna ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, ca.constData());
    // Without a user no credentials are set and the session goes on without a login, as some
    // internal servers expect.
    if (!utente.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, utente.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, da.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &Leggi);
    curl_easy_setopt(h, CURLOPT_READDATA, &lettura);
    // With the size known libcurl can announce it in the MAIL command to servers that support it,
    // and a message too large is then refused before it is transmitted.
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(mime.size()));
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &TracciaDialogo);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &dialogo);
    // The trace function is called only in verbose mode; without this line Dialogo stays empty and
    // refusals lose the server's words.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(smtp.nTempo));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(smtp.nTempo));
    // Less than one byte a second for nTempo seconds ends the session. There is no limit on the
    // total time, so a large attachment on a slow line may take longer than nTempo as long as it
    // moves.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(smtp.nTempo));
    const CURLcode esito = curl_easy_perform(h);
    if (esito != CURLE_OK)
        return Esito::Con(EsitoInvio::Fallito, MotivoCurl(esito, dialogo, smtp));
    return Esito::Con(EsitoInvio::Inviato);
}

} // namespace

// A port set by the user wins; 0 or less means the usual one for the chosen security.
int ImpostazioniSmtp::PortaEffettiva() const
{
    if (nPorta > 0)
        return nPorta;
    switch (nSicurezza) {
    case Sicurezza::Tls:
        return 465;
    case Sicurezza::StartTls:
        return 587;
    case Sicurezza::Nessuna:
        break;
    }
    return 25;
}

// Falls back to the user name, which often is the address itself. When it is not, InviaSmtp
// refuses it as an invalid sender.
QString ImpostazioniSmtp::MittenteEffettivo() const
{
    return cMittente.trimmed().isEmpty() ? cUtente.trimmed() : cMittente.trimmed();
}

ImpostazioniSmtp ImpostazioniSmtp::DaImpostazioni()
{
    const QString &k = Impostazioni::ChiaveProgramma;
    ImpostazioniSmtp s;
    s.cServer = Impostazioni::LeggiTesto(k, QStringLiteral("SmtpServer")).trimmed();
    // A missing value becomes 0, which PortaEffettiva replaces with the usual port. The bounds are
    // applied while still in 64 bits, so an enormous number is not cut by the conversion to int.
    s.nPorta = int(qBound(qint64(0), Impostazioni::LeggiNumero(k, QStringLiteral("SmtpPorta"), 0), qint64(65535)));
    const qint64 sic = Impostazioni::LeggiNumero(k, QStringLiteral("SmtpSicurezza"), 1);
    // Only 0 and 2 are singled out: a missing value or an unknown number, such as 7, gives
    // StartTls and so never turns encryption off.
    s.nSicurezza = sic == 0 ? Sicurezza::Nessuna : sic == 2 ? Sicurezza::Tls : Sicurezza::StartTls;
    s.cUtente = Impostazioni::LeggiTesto(k, QStringLiteral("SmtpUtente"));
    s.cPassword = Segreti::Leggi(ImpostazioniProgramma::PasswordSmtp());
    s.cMittente = Impostazioni::LeggiTesto(k, QStringLiteral("SmtpMittente")).trimmed();
    s.cFileCA = Impostazioni::LeggiTesto(k, QStringLiteral("SmtpFileCA"));
    // At least one second, because for libcurl a 0 would mean its own default or no limit, not an
    // immediate end.
    s.nTempo = int(qBound(qint64(1), Impostazioni::LeggiNumero(k, QStringLiteral("SmtpTempo"), 60), qint64(3600)));
    return s;
}

// The numbers are written as they are; DaImpostazioni brings them within range when it reads them.
// The security is stored as the enum's number, so changing those numbers would change the meaning
// of settings already saved.
void ImpostazioniSmtp::Salva() const
{
    const QString &k = Impostazioni::ChiaveProgramma;
    Impostazioni::ScriviTesto(k, QStringLiteral("SmtpServer"), cServer.trimmed());
    Impostazioni::ScriviNumero(k, QStringLiteral("SmtpPorta"), nPorta);
    Impostazioni::ScriviNumero(k, QStringLiteral("SmtpSicurezza"), int(nSicurezza));
    Impostazioni::ScriviTesto(k, QStringLiteral("SmtpUtente"), cUtente);
    (void)Segreti::Scrivi(ImpostazioniProgramma::PasswordSmtp(), cPassword);
    Impostazioni::ScriviTesto(k, QStringLiteral("SmtpMittente"), cMittente.trimmed());
    Impostazioni::ScriviTesto(k, QStringLiteral("SmtpFileCA"), cFileCA);
    Impostazioni::ScriviNumero(k, QStringLiteral("SmtpTempo"), nTempo);
}

// A deliberately narrow check, not the full grammar of addresses. The text must already be
// trimmed, since a blank makes it fail. The leading hyphen is refused because ConsegnaAlClient
// passes the recipient as a bare argument, where it would be read as an option.
bool IndirizzoValido(const QString &cIndirizzo)
{
    if (cIndirizzo.isEmpty() || cIndirizzo.size() > 254 || cIndirizzo.startsWith(QLatin1Char('-')))
        return false;
    const qsizetype at = cIndirizzo.lastIndexOf(QLatin1Char('@'));
    // Exactly one "@", with something on both sides.
    if (at <= 0 || at == cIndirizzo.size() - 1 || cIndirizzo.indexOf(QLatin1Char('@')) != at)
        return false;
    for (const QChar ch : cIndirizzo) {
        // Blanks and control characters would break a header line or the envelope; the listed
        // signs have a meaning of their own in address lists or in mailto links.
        if (ch.unicode() <= 32 || ch.unicode() == 127 || QStringView(u"<>()[],;:\"\\?&=%").contains(ch))
            return false;
        // Addresses go into headers and envelopes as ASCII.
        if (ch.unicode() > 126)
            return false;
    }
    // A domain without a dot, like "localhost", is accepted; "a..b" and a dot at either end are
    // not.
    const QString dominio = cIndirizzo.mid(at + 1);
    return !dominio.startsWith(QLatin1Char('.')) && !dominio.endsWith(QLatin1Char('.')) &&
           !dominio.contains(QLatin1String(".."));
}

// Gives the text without sending it. The outcome of the reading is ignored here: from the first
// file that cannot be read onwards, the attachments appear with empty contents.
QByteArray ComponiMime(const Messaggio &m, const QString &cMittente, const QString &cData, const QString &cIdMessaggio)
{
    QList<QByteArray> dati;
    QString motivo;
    LeggiAllegati(m, dati, motivo);
    return ComponiMimeDa(m, dati, cMittente, cData, cIdMessaggio);
}

Esito InviaSmtp(const Messaggio &daInviare, const ImpostazioniSmtp &smtp)
{
    // Addresses as a card stores them may carry blanks around them: taken
    // trimmed, as the desktop's client gets them.
    Messaggio m = daInviare;
    m.cDestinatario = m.cDestinatario.trimmed();
    m.cCCn = m.cCCn.trimmed();
    m.cMittente = m.cMittente.trimmed();
    // The message's own sender comes before the one in the settings.
    const QString mittente = m.cMittente.isEmpty() ? smtp.MittenteEffettivo() : m.cMittente;
    if (!IndirizzoValido(mittente))
        return Esito::Con(EsitoInvio::Fallito,
                          mittente.isEmpty()
                              ? QStringLiteral("Manca l'indirizzo del mittente nelle impostazioni della posta.")
                              : QStringLiteral("Indirizzo del mittente non valido: ") + mittente);
    if (m.cDestinatario.isEmpty())
        return Esito::Con(EsitoInvio::Fallito, QStringLiteral("Manca l'indirizzo del destinatario."));
    if (!IndirizzoValido(m.cDestinatario))
        return Esito::Con(EsitoInvio::Fallito,
                          QStringLiteral("Indirizzo del destinatario non valido: ") + m.cDestinatario);
    QStringList destinatari{m.cDestinatario};
    if (!m.cCCn.isEmpty()) {
        if (!IndirizzoValido(m.cCCn))
            return Esito::Con(EsitoInvio::Fallito,
                              QStringLiteral("Indirizzo della copia nascosta non valido: ") + m.cCCn);
        // From here on the hidden copy is just a second recipient of the same session.
        destinatari << m.cCCn;
    }
    QList<QByteArray> dati;
    QString motivo;
    if (!LeggiAllegati(m, dati, motivo))
        return Esito::Con(EsitoInvio::Fallito, motivo);
    const QByteArray mime = ComponiMimeDa(m, dati, mittente, QString(), QString());

    // The session runs on a thread of its own while the windows keep painting.
    if (!QCoreApplication::instance())
        return EseguiSmtp(mime, mittente, destinatari, smtp);
    Esito esito;
    std::unique_ptr<QThread> thread(QThread::create([&] { esito = EseguiSmtp(mime, mittente, destinatari, smtp); }));
    QEventLoop attesa;
    // The signal comes from the other thread, so the quit is queued: should the session end
    // between the check below and exec, the loop still finds it and stops at once.
    QObject::connect(thread.get(), &QThread::finished, &attesa, &QEventLoop::quit);
    thread->start();
    if (!thread->isFinished())
        attesa.exec(QEventLoop::ExcludeUserInputEvents);
    // Makes sure the thread has really ended before esito is read and the QThread object is
    // destroyed.
    thread->wait();
    return esito;
}

// Builds the xdg-email command line. Unlike InviaSmtp it accepts a missing recipient, which the
// user can add in the client, applies no size limit to attachments and does not pass on the
// message's sender.
Esito ConsegnaAlClient(const Messaggio &m)
{
    QStringList argomenti{QStringLiteral("--utf8")};
    for (const QString &indirizzo : {m.cDestinatario, m.cCCn}) {
        if (!indirizzo.isEmpty() && !IndirizzoValido(indirizzo.trimmed()))
            return Esito::Con(EsitoInvio::Fallito, QStringLiteral("Indirizzo E-Mail non valido: ") + indirizzo);
    }
    for (const Allegato &a : m.allegati) {
        if (!QFileInfo(a.cPercorso).isFile())
            return Esito::Con(EsitoInvio::Fallito, QStringLiteral("Il file allegato non esiste: ") + a.cPercorso);
    }
    if (!m.cOggetto.isEmpty())
        argomenti << QStringLiteral("--subject") << m.cOggetto;
    if (!m.cTesto.isEmpty())
        argomenti << QStringLiteral("--body") << LineeCrLf(m.cTesto);
    // The paths are made absolute because the mail client may run with a different working folder.
    for (const Allegato &a : m.allegati)
        argomenti << QStringLiteral("--attach") << QFileInfo(a.cPercorso).absoluteFilePath();
    if (!m.cCCn.isEmpty())
        argomenti << QStringLiteral("--bcc") << m.cCCn.trimmed();
    if (!m.cDestinatario.isEmpty())
        argomenti << m.cDestinatario.trimmed();

    QString errore;
    const int codice = EsecutoreAttivo()(QStringLiteral("xdg-email"), argomenti, errore);
    switch (codice) {
    // Consegnato says only that xdg-email ended well; whether the user then sends the message is
    // not known here.
    case 0:
        return Esito::Con(EsitoInvio::Consegnato);
    case -1:
        return Esito::Con(EsitoInvio::Fallito,
                          QStringLiteral("Il programma di posta del computer non è disponibile (xdg-email: ") + errore +
                              QStringLiteral(")."));
    case 2:
        return Esito::Con(EsitoInvio::Fallito, QStringLiteral("Il programma di posta non trova il file allegato."));
    case 3:
        return Esito::Con(EsitoInvio::Fallito, QStringLiteral("Nessun programma di posta configurato sul computer."));
    default:
        return Esito::Con(EsitoInvio::Fallito,
                          QStringLiteral("Il programma di posta ha restituito l'errore %1.").arg(codice));
    }
}

Esito Invia(const Messaggio &m, QWidget *proprietario)
{
    return Invia(m, ImpostazioniSmtp::DaImpostazioni(), proprietario);
}

// Without a server the message goes to the desktop's client, and the composition step is skipped
// even when the message asks for confirmation.
Esito Invia(const Messaggio &m, const ImpostazioniSmtp &smtp, QWidget *proprietario)
{
    if (!smtp.Configurato())
        return ConsegnaAlClient(m);
    // The composition step works on a copy, which is what gets sent; the caller's message stays as
    // it was. When the step returns false nothing is sent and the outcome is Scartato.
    Messaggio daInviare = m;
    if (m.lConfermaInvio && ComposizioneAttiva() && !ComposizioneAttiva()(daInviare, proprietario))
        return Esito::Con(EsitoInvio::Scartato);
    return InviaSmtp(daInviare, smtp);
}

void ImpostaComposizione(Composizione c)
{
    ComposizioneAttiva() = std::move(c);
}

// An empty runner puts EseguiProcesso back, so ConsegnaAlClient can call the active one without
// testing it.
void ImpostaEsecutore(Esecutore e)
{
    EsecutoreAttivo() = e ? std::move(e) : Esecutore(&EseguiProcesso);
}

// Undoes both ImpostaEsecutore and ImpostaComposizione.
void Ripristina()
{
    EsecutoreAttivo() = &EseguiProcesso;
    ComposizioneAttiva() = nullptr;
}

} // namespace PostaElettronica
