/*
 * Tests an FTP login and a list of folders by running the asynchronous client step by step, and
 * words its result codes for the user. Each command goes through attendi, which turns the client's
 * completion signal into a returned code, and Causa turns that code into a message; an empty
 * message means success and lets the next step run. The first cause found stops the folder loop,
 * but the session is still released before Verifica returns it.
 */
#include "platform/VerificaFtp.h"

#include <QEventLoop>

#include <curl/curl.h>

#include <functional>

namespace VerificaFtp {

namespace {

// Gives the command and waits for the signal that completes it.
template <typename Segnale> int attendi(cClientFtp &ftp, Segnale segnale, const std::function<void()> &comando)
{
    QEventLoop ciclo;
    int esito = 0;
    bool fatto = false;
    // Connected before the command is given, because the signal may arrive while comando() is
    // still running; the context object also ties the connection to this call's loop.
    const auto c = QObject::connect(&ftp, segnale, &ciclo, [&](int n) {
        esito = n;
        fatto = true;
        ciclo.quit();
    });
    comando();
    // When the signal already came, quit() had no running loop to stop, and exec() would then wait
    // for an event already past.
    if (!fatto)
        ciclo.exec();
    QObject::disconnect(c);
    return esito;
}

} // namespace

QString Causa(int nEsito, const QString &cServer, const QString &cCartella)
{
    const QString server = QLatin1Char('"') + cServer + QLatin1Char('"');
    switch (nEsito) {
    case CURLE_OK:
        return QString();
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("accesso rifiutato dal server: utente o password non accettati");
    case CURLE_REMOTE_ACCESS_DENIED:
        // The same code covers a refused folder change and other refusals; only the folder name
        // tells them apart.
        if (!cCartella.isEmpty())
            return QStringLiteral("cartella ") + cCartella + QStringLiteral(" non trovata sul server");
        return QStringLiteral("operazione non consentita dal server");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("server ") + server + QStringLiteral(" non trovato: verificarne il nome");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("il server ") + server +
               QStringLiteral(" non accetta il collegamento: verificare indirizzo, porta e connessione a internet");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("il server ") + server + QStringLiteral(" non ha risposto in tempo");
    case CURLE_PEER_FAILED_VERIFICATION:
        // The file that every FTP connection trusts is set on the exchange's card, whichever server failed.
        return QStringLiteral("il certificato del server non è tra quelli di cui il sistema si fida: indicare il "
                              "\"File del certificato del server\" nella scheda \"Scambio SdI\" delle Impostazioni "
                              "del Programma");
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("file del certificato del server non leggibile");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("il server non offre la connessione protetta (TLS)");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("connessione protetta (TLS) con il server non riuscita");
    case -1:
        return QStringLiteral("indirizzo o valori di collegamento non validi");
    default:
        return QStringLiteral("errore di comunicazione con il server (codice %1)").arg(nEsito);
    }
}

QString Verifica(const Accesso &accesso, const QStringList &cartelle, const cClientFtp::Opzioni &opzioni)
{
    if (accesso.cServer.trimmed().isEmpty())
        return QStringLiteral("server non indicato");
    cClientFtp ftp(opzioni);
    ftp.ServerFtp = accesso.cServer.trimmed();
    ftp.UtenteFtp = accesso.cUtente;
    ftp.PasswordFtp = accesso.cPassword;
    QString causa = Causa(attendi(ftp, &cClientFtp::OnConnect, [&ftp] { ftp.ApriConnessione(); }), ftp.ServerFtp);
    for (const QString &cartella : cartelle) {
        if (!causa.isEmpty())
            break;
        // The server gets base plus folder ("base/" and "dati" give "base/dati"), while the
        // message names only the folder as listed.
        const QString percorso = accesso.cCartellaBase + cartella;
        causa =
            Causa(attendi(ftp, &cClientFtp::OnSetCurrentDirectory, [&ftp, percorso] { ftp.CambiaCartella(percorso); }),
                  ftp.ServerFtp, cartella);
    }
    // Quit is given only when no command is pending, and its result is dropped so that it cannot
    // replace the cause already found.
    if (!ftp.Occupato())
        (void)attendi(ftp, &cClientFtp::OnQuitSession, [&ftp] { ftp.TerminaSessione(); });
    ftp.RilasciaSessione();
    return causa;
}

} // namespace VerificaFtp
