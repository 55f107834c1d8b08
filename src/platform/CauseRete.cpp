/*
 * Puts network failures into words from two sources: libcurl's result codes, looked up in a fixed
 * table, and the reply lines of a server, from which the leading codes are cut. CodiceRisposta
 * decides whether a line starts with a reply code, and TestoRisposta relies on that answer before
 * it removes anything. Nothing is kept between calls.
 */
#include "platform/CauseRete.h"

#include <QRegularExpression>

#include <curl/curl.h>

namespace CauseRete {

namespace {

// One row of the table; testo points to a string literal, so it needs no freeing.
struct CausaCurl
{
    CURLcode codice;
    const char *testo;
};

// Several codes may share a phrase, but a code should have one row, since the search stops at the
// first match. CURLE_OK has no row, so Curl is meant for failures only: 0 would give "errore di
// rete n. 0".
const CausaCurl CauseCurl[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, "protocollo non disponibile"},
    {CURLE_URL_MALFORMAT, "indirizzo del server non valido"},
    {CURLE_COULDNT_RESOLVE_PROXY, "nome del server proxy non trovato"},
    {CURLE_COULDNT_RESOLVE_HOST, "nome del server non trovato: verificare l'indirizzo e il collegamento a Internet"},
    {CURLE_COULDNT_CONNECT, "collegamento rifiutato: verificare l'indirizzo e la porta del server e che il server "
                            "sia attivo"},
    {CURLE_WEIRD_SERVER_REPLY, "risposta del server non comprensibile"},
    {CURLE_REMOTE_ACCESS_DENIED, "accesso negato dal server"},
    {CURLE_FTP_ACCEPT_FAILED, "collegamento per il trasferimento dei dati non riuscito"},
    {CURLE_FTP_WEIRD_PASS_REPLY, "utente o password non accettati dal server"},
    {CURLE_FTP_ACCEPT_TIMEOUT, "collegamento per il trasferimento dei dati non riuscito"},
    {CURLE_FTP_WEIRD_PASV_REPLY, "collegamento per il trasferimento dei dati non riuscito"},
    {CURLE_FTP_WEIRD_227_FORMAT, "collegamento per il trasferimento dei dati non riuscito"},
    {CURLE_FTP_CANT_GET_HOST, "collegamento per il trasferimento dei dati non riuscito"},
    {CURLE_FTP_COULDNT_SET_TYPE, "comando rifiutato dal server"},
    {CURLE_PARTIAL_FILE, "trasferimento incompleto"},
    {CURLE_FTP_COULDNT_RETR_FILE, "file non disponibile sul server"},
    {CURLE_QUOTE_ERROR, "comando rifiutato dal server"},
    {CURLE_WRITE_ERROR, "impossibile scrivere il file ricevuto"},
    {CURLE_UPLOAD_FAILED, "il server ha rifiutato il file inviato"},
    {CURLE_READ_ERROR, "impossibile leggere il file da inviare"},
    {CURLE_OUT_OF_MEMORY, "memoria insufficiente"},
    {CURLE_OPERATION_TIMEDOUT, "il server non ha risposto entro il tempo stabilito"},
    {CURLE_FTP_PORT_FAILED, "collegamento per il trasferimento dei dati non riuscito"},
    {CURLE_FTP_COULDNT_USE_REST, "comando rifiutato dal server"},
    {CURLE_RANGE_ERROR, "comando rifiutato dal server"},
    {CURLE_SSL_CONNECT_ERROR, "collegamento protetto non riuscito"},
    {CURLE_FILE_COULDNT_READ_FILE, "impossibile leggere il file da inviare"},
    {CURLE_ABORTED_BY_CALLBACK, "operazione interrotta"},
    {CURLE_TOO_MANY_REDIRECTS, "troppi reindirizzamenti"},
    {CURLE_GOT_NOTHING, "il server ha chiuso il collegamento senza rispondere"},
    {CURLE_SSL_ENGINE_NOTFOUND, "collegamento protetto non disponibile"},
    {CURLE_SEND_ERROR, "il collegamento con il server si è interrotto durante l'invio"},
    {CURLE_RECV_ERROR, "il collegamento con il server si è interrotto durante la ricezione"},
    {CURLE_SSL_CERTPROBLEM, "certificato del programma non valido"},
    {CURLE_SSL_CIPHER, "collegamento protetto non riuscito: cifratura non accettata"},
    {CURLE_PEER_FAILED_VERIFICATION, "il certificato del server non è riconosciuto come attendibile"},
    {CURLE_BAD_CONTENT_ENCODING, "dati ricevuti non validi"},
    {CURLE_FILESIZE_EXCEEDED, "file troppo grande"},
    {CURLE_USE_SSL_FAILED, "il server non consente il collegamento protetto richiesto"},
    {CURLE_LOGIN_DENIED, "utente o password non accettati dal server"},
    {CURLE_REMOTE_DISK_FULL, "disco del server pieno"},
    {CURLE_REMOTE_FILE_EXISTS, "il file esiste già sul server"},
    {CURLE_SSL_CACERT_BADFILE, "il file dei certificati delle autorità non è leggibile"},
    {CURLE_REMOTE_FILE_NOT_FOUND, "file o cartella inesistente sul server"},
    {CURLE_SSL_SHUTDOWN_FAILED, "chiusura del collegamento protetto non riuscita"},
    {CURLE_SSL_CRL_BADFILE, "l'elenco dei certificati revocati non è leggibile"},
    {CURLE_SSL_ISSUER_ERROR, "il certificato del server non è riconosciuto come attendibile"},
    {CURLE_FTP_PRET_FAILED, "comando rifiutato dal server"},
    {CURLE_FTP_BAD_FILE_LIST, "elenco dei file del server non comprensibile"},
    {CURLE_SSL_PINNEDPUBKEYNOTMATCH, "il certificato del server non è quello atteso"},
    {CURLE_SSL_INVALIDCERTSTATUS, "il certificato del server non è riconosciuto come attendibile"},
};

} // namespace

QString Curl(int codice)
{
    for (const CausaCurl &c : CauseCurl)
        if (int(c.codice) == codice)
            return QString::fromUtf8(c.testo);
    return QStringLiteral("errore di rete n. %1").arg(codice);
}

// Accepts three digits at the very start, followed by nothing, a blank or the "-" of a reply that
// continues. "550 No" and "550-No" give 550, while "55", " 550" and "5501 No" give 0.
int CodiceRisposta(const QByteArray &riga)
{
    // Keeps the at() calls below within the line, an empty one included.
    if (riga.size() < 3)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (riga.at(i) < '0' || riga.at(i) > '9')
            return 0;
    // A fourth digit or a letter means that the line merely begins with a number.
    if (riga.size() > 3 && riga.at(3) != ' ' && riga.at(3) != '-')
        return 0;
    return riga.left(3).toInt();
}

// Works in two cuts: "250-2.1.0 Ok" loses "250-", then "2.1.0 ", and leaves "Ok". A line without a
// reply code skips the first cut but not the second.
QString TestoRisposta(const QByteArray &riga)
{
    QString testo = QString::fromUtf8(riga).trimmed();
    // A line with a code starts with its digits, so trimming took nothing from the front and four
    // characters are the code and its separator. For a bare "550" mid(4) is past the end and gives
    // an empty text.
    if (CodiceRisposta(riga) != 0)
        testo = testo.mid(4).trimmed();
    // The enhanced status code of SMTP (RFC 3463): "5.1.1".
    static const QRegularExpression stato(QStringLiteral("^[245]\\.\\d{1,3}\\.\\d{1,3}\\s*"));
    // The pattern is anchored, so similar numbers further on in the text stay.
    testo.remove(stato);
    return testo;
}

} // namespace CauseRete
