/*
 * Gathers the services the rest of the program leans on: message windows, paths, the single
 * running copy, list columns, a reversible text scrambler, money rounding, child processes and zip
 * archives. Messages go through one replaceable responder, the only way to answer them without a
 * window. Most failures are thrown as Errore; a program that cannot be started is reported by
 * Messaggio instead. Zip reading opens the archive through FileCondivisi, and extraction checks
 * names and declared sizes before it writes anything. IstanzaUnica may end the process, so it has
 * to run before work that must not be cut short.
 */
#include "common/tqSistema.h"

#include "common/CauseErrori.h"
#include "common/Codifiche.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/OrdineFinestre.h"
#include "common/ValoriSessione.h"
#include "common/Varianti.h"
#include "common/frmFinestraMessaggio.h"
#include "common/tqVersioni.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QLockFile>
#include <QMainWindow>
#include <QProcess>
#include <QSaveFile>
#include <QSet>

#include <QTableView>
#include <QTreeView>
#include <memory>

#include <zip.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tqSistema {

namespace {
// The one holder of the responder, kept as a function's static so that it exists from its first
// use, whatever the order in which other statics are built. An empty function in it means that
// messages take their normal way.
RisponditoreMessaggi &risponditore()
{
    static RisponditoreMessaggi r;
    return r;
}
} // namespace

// Hands back the responder that was in place, so that a caller can put it in again when it is
// done. Passing an empty function gives the messages back to the window.
RisponditoreMessaggi ImpostaRisponditoreMessaggi(RisponditoreMessaggi r)
{
    RisponditoreMessaggi precedente = std::move(risponditore());
    risponditore() = std::move(r);
    return precedente;
}

// Works out the button that a message would have answered by default, for when no window can be
// shown. The low four bits of the style pick the set of buttons, and each 256 moves the default
// one place to the right. For example 260 is 256 + 4: set 4 is yes/no, the default is the second
// button, and the result is vbNo.
quint8 RispostaPredefinita(int stile)
{
    // Buttons left to right per kind, with their result codes.
    static const QList<QList<quint8>> pulsanti = {
        {vbOK},        {vbOK, vbCancel},   {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel},
        {vbYes, vbNo}, {vbRetry, vbCancel}};
    // The default is counted from 1: style 4 gives 1, style 260 gives 2, style 516 gives 3.
    const int predefinito = stile / 256 + 1;
    const int tipo = (stile % 256) & 0x0F;
    // Only sets 0 to 5 have a list; a higher one would index past the end of the table.
    if (tipo > 5)
        return vbCancel;
    const auto &elenco = pulsanti.at(tipo);
    // With style 516 the third button of a yes/no pair is asked for; there is none, so the loop
    // below takes the first code of the fixed order that the pair has, vbYes.
    if (predefinito >= 1 && predefinito <= elenco.size())
        return elenco.at(predefinito - 1);
    // Beyond the buttons: the fixed tab order SI, NO, OK, Annulla, Interrompi, Riprova, Ignora.
    for (quint8 codice : {vbYes, vbNo, vbOK, vbCancel, vbAbort, vbRetry, vbIgnore})
        if (elenco.contains(codice))
            return codice;
    return vbCancel;
}

// Runs the action and turns an exception derived from std::exception into a message, so that it
// does not travel on into the caller, such as Qt's event loop, which must not be crossed by one.
// What the action had done before throwing stays done, and anything thrown that is not a
// std::exception still passes through.
void SenzaEccezioni(const std::function<void()> &azione)
{
    try {
        azione();
    } catch (const std::exception &e) {
        Messaggio(CauseErrori::Eccezione(e), vbCritical);
    }
}

// Answers in three ways, tried in order: the responder when one is set, then the warning log with
// the default button when there is no QApplication, and last the modal window. The window gets its
// text and style through session values and leaves its answer in one, so those values are
// overwritten by each message shown.
quint8 Messaggio(const QString &testo, int stile, const QString &titolo, quint8 righe, quint8 dimensioneCarattere)
{
    if (risponditore())
        return risponditore()(RichiestaMessaggio{testo, stile, titolo, righe, dimensioneCarattere});
    // A plain QCoreApplication fails this test as well as no application at all: widgets cannot be
    // made without a QApplication.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("%s", qUtf8Printable(testo));
        return RispostaPredefinita(stile);
    }
    mDittaInLinea::ValoreSessione(QStringLiteral("MessaggioFinestra"), testo);
    mDittaInLinea::ValoreSessione(QStringLiteral("TitoloFinestra"), titolo);
    mDittaInLinea::ValoreSessione(QStringLiteral("ParametriFinestra"), stile);
    mDittaInLinea::ValoreSessione(QStringLiteral("FontSizeFinestra"), int(dimensioneCarattere));
    mDittaInLinea::ValoreSessione(QStringLiteral("RigheFinestra"), int(righe));
    // The answer starts as vbCancel, so a window that closes without storing a choice counts as
    // cancelled.
    mDittaInLinea::ValoreSessione(QStringLiteral("OutputFinestra"), int(vbCancel));
    // The message belongs to the window the user is in, which comes back on
    // top once it is answered.
    QWidget *proprietario = OrdineFinestre::Proprietaria();
    // Declared outside the inner block so that the message window is already destroyed when this
    // object goes at the end of the function.
    OrdineFinestre::Ritorno ritorno(proprietario);
    {
        frmFinestraMessaggio finestra(proprietario);
        finestra.exec();
    }
    bool ok = false;
    const int risultato = mDittaInLinea::ValoriSessione(QStringLiteral("OutputFinestra")).toInt(&ok);
    // Only codes from vbOK to vbNo are accepted; text that is not a number, or a number outside
    // that range, becomes vbCancel before the narrowing to quint8 could change it into another
    // code.
    return ok && risultato >= vbOK && risultato <= vbNo ? quint8(risultato) : quint8(vbCancel);
}

// ---- Paths ----

void AggiungiBarraFinale(QString &percorso)
{
    // Trailing blanks go first, otherwise a path such as "/dati/ " would not be seen to end in a
    // bar and would get a second one. Either kind of bar is accepted as it is, but the one added
    // is "/"; an empty path becomes "/".
    while (percorso.endsWith(QLatin1Char(' ')))
        percorso.chop(1);
    if (!percorso.endsWith(QLatin1Char('/')) && !percorso.endsWith(QLatin1Char('\\')))
        percorso += QLatin1Char('/');
}

// Reads the common files folder from the machine settings, falling back on the programs folder,
// and returns it with its final bar. The result is empty when neither is set.
QString CartellaFileComuni()
{
    const QString chiave = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    QString cartella =
        Impostazioni::LeggiTesto(chiave, QStringLiteral("CommonFilesDir"), Impostazioni::Radice::Macchina);
    if (cartella.isEmpty())
        cartella = Impostazioni::LeggiTesto(chiave, QStringLiteral("ProgramFilesDir"), Impostazioni::Radice::Macchina);
    // An empty value is left empty: adding the bar would turn "not set" into "/", the root folder.
    if (!cartella.isEmpty())
        AggiungiBarraFinale(cartella);
    return cartella;
}

// ---- Single instance ----

namespace {

const QString NomeProgramma = QStringLiteral("Velmorasti");

// Brings up the window that a later copy asked for.
void mostraFinestra(const QString &titolo)
{
    // An exact title match wins; failing that, the first visible main window is used, and with no
    // visible window of either kind the request is dropped.
    QWidget *trovata = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == titolo) {
            trovata = w;
            break;
        }
    if (!trovata)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QMainWindow *>(w)) {
                trovata = w;
                break;
            }
    if (!trovata)
        return;
    trovata->showMaximized();
    trovata->raise();
    trovata->activateWindow();
}

} // namespace

// Lets one copy run per temporary folder. The three steps depend on their order: the socket is
// tried first because only it can bring the other copy's window up, the lock then settles which of
// several copies starting together goes on, and the socket is made only by the copy that holds the
// lock. The application object must exist by now, since the server belongs to it and needs its
// event loop.
void IstanzaUnica(const QString &titoloFinestra)
{
    const QString cartella = tqVersioni::CartellaTemp();
    // Socket and lock file are both named by plain joining, so the folder has to carry its final
    // bar. Copies that see different temporary folders do not find each other.
    const QString nomeServer = cartella + QStringLiteral("TQ-") + NomeProgramma + QStringLiteral(".sock");

    // 1. A running copy answers on its socket: it brings its window up, this copy ends.
    {
        QLocalSocket socket;
        socket.connectToServer(nomeServer);
        if (socket.waitForConnected(2000)) {
            // The title travels as one UTF-8 line; the line end tells the receiver that it is
            // complete, even when the bytes come in pieces.
            socket.write(titoloFinestra.toUtf8() + '\n');
            socket.waitForBytesWritten(2000);
            socket.disconnectFromServer();
            std::exit(0);
        }
    }

    // 2. The lock file, held for the whole run; a copy still starting holds it already.
    static QLockFile *blocco = nullptr;
    // The lock object is never deleted: deleting it would release the lock while the program is
    // still running.
    if (!blocco) {
        blocco = new QLockFile(cartella + QStringLiteral("TQ-") + NomeProgramma + QStringLiteral(".EXEC"));
        blocco->setStaleLockTime(0); // only the death of its holder frees it
        if (!blocco->tryLock(0))
            std::exit(0);
    }

    // 3. Later copies find this one through the socket.
    static QLocalServer *server = nullptr;
    if (!server) {
        // A copy that crashed leaves its socket file behind, and listen would then fail on the
        // name. Removing it has to wait until the lock is held, or a copy just starting could take
        // away the socket of the one that runs.
        QLocalServer::removeServer(nomeServer);
        server = new QLocalServer(QCoreApplication::instance());
        // Limits the socket to the user who started the program.
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(nomeServer))
            qWarning("IstanzaUnica: %s", qUtf8Printable(server->errorString()));
        // A failed listen is only logged: the lock still keeps later copies out, but they end
        // without bringing this window up.
        QObject::connect(server, &QLocalServer::newConnection, server, [] {
            while (QLocalSocket *s = server->nextPendingConnection()) {
                QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                // Handles complete lines only and leaves a partial one in the socket for the next
                // signal; chopped(1) takes the line end off the title.
                const auto leggi = [s] {
                    while (s->canReadLine())
                        mostraFinestra(QString::fromUtf8(s->readLine()).chopped(1));
                };
                QObject::connect(s, &QLocalSocket::readyRead, s, leggi);
                // Called once by hand because bytes that arrived before the connection to
                // readyRead may not be signalled again.
                leggi();
            }
        });
    }
}

// ---- Lists ----

void AdattaColonneElenco(QAbstractItemView *elenco)
{
    if (auto *albero = qobject_cast<QTreeView *>(elenco)) {
        for (int i = 0; i < albero->header()->count(); ++i)
            albero->resizeColumnToContents(i);
    } else if (auto *tabella = qobject_cast<QTableView *>(elenco)) {
        for (int i = 0; i < tabella->horizontalHeader()->count(); ++i)
            tabella->resizeColumnToContents(i);
    }
}

// ---- Keyed text scrambler ----

namespace {

// The character's code in the Windows code page (Windows-1252), as the
// scrambled values have always been computed: "€" is 128. The C1 controls that
// the code page maps elsewhere count as their own code; a character the code
// page has not counts as "?".
int codice8Bit(QChar c)
{
    // ASCII and the range from 0xA0 to 0xFF have the same codes in Unicode and in the code page,
    // so only the rest needs the conversion. A NUL character returns here too, which lets a zero
    // byte further down stand for "no such character".
    const ushort u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return int(u);
    const QByteArray b = Codifiche::aWindows1252(QString(c), '\0');
    if (b.size() == 1 && b.at(0) != '\0')
        return int(uchar(b.at(0)));
    return u <= 0x9F ? int(u) : int('?');
}

// The character of an 8-bit code in the Windows code page.
QChar carattere8Bit(int codice)
{
    // The inverse of codice8Bit for the codes that passoCodifica keeps, 0 to 255: only 0x80 to
    // 0x9F differ between the code page and Unicode.
    if (codice < 0x80 || codice >= 0xA0)
        return QChar(ushort(codice));
    return Codifiche::daWindows1252(QByteArray(1, char(codice))).at(0);
}

// One pass of the scrambler: each character's code moves by the shift of the
// key character at its position (the key restarts after its last character);
// a code that falls outside 0 to 255 is left out.
QString passoCodifica(const QString &testo, const QString &chiave, const std::function<int(QChar)> &spostamento)
{
    QString risultato;
    risultato.reserve(testo.size());
    qsizetype posizione = 0;
    for (QChar c : testo) {
        int s = 0;
        // An empty key shifts nothing; the test also keeps the remainder below from dividing by
        // zero.
        if (!chiave.isEmpty()) {
            s = spostamento(chiave.at(posizione));
            posizione = (posizione + 1) % chiave.size();
        }
        const int nuovo = codice8Bit(c) + s;
        if (nuovo >= 0 && nuovo <= 255)
            risultato += carattere8Bit(nuovo);
    }
    return risultato;
}

} // namespace

// Scrambles with a positive or zero sign and unscrambles with a negative one, in two passes of
// passoCodifica. Take "A" (65) with text key "k" (107) and digit key "3": the first pass moves it
// by -(107 - 100) to 58, the second by +3 to 61, which is "=". Unscrambling takes 3 from 61, then
// adds 7 to 58, and is back at 65.
QString CodificaTesto(int segno, const QString &testo, const QString &chiaveTesto, const QString &chiaveCifre)
{
    const int verso = segno < 0 ? -1 : 1;
    // Key text: code - sign × (key code - 100). Digit key: code + sign × digit.
    const auto perTesto = [verso](QChar k) { return -verso * (codice8Bit(k) - 100); };
    // A key character that is not a digit counts as 0 and leaves the text character at its place
    // unchanged.
    const auto perCifre = [verso](QChar k) {
        return verso * (k >= QLatin1Char('0') && k <= QLatin1Char('9') ? k.unicode() - '0' : 0);
    };
    // Unscrambling undoes the two passes in the reverse order, so that it goes
    // through the same intermediate codes as scrambling did: every character
    // that scrambling kept comes back (taking the passes in the same order
    // would lose the letters near the top of the code range, such as "ù").
    if (verso > 0)
        return passoCodifica(passoCodifica(testo, chiaveTesto, perTesto), chiaveCifre, perCifre);
    return passoCodifica(passoCodifica(testo, chiaveCifre, perCifre), chiaveTesto, perTesto);
}

// Needs the same two keys that were used for scrambling; with others the result is different text,
// not an error.
QString DecodificaTesto(const QString &testo, const QString &chiaveTesto, const QString &chiaveCifre)
{
    return CodificaTesto(-1, testo, chiaveTesto, chiaveCifre);
}

// The key set for this program, or the built-in one when the setting is missing or empty. Text
// scrambled under one key does not come back under another, so changing either the setting or the
// built-in value makes earlier text unreadable.
QString ChiaveTestoCodifica()
{
    const QString k = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, QStringLiteral("ChiaveCodificaTesto"));
    return k.isEmpty() ? QStringLiteral("novstruz") : k;
}

// Follows the same rule as the text key: the setting when it has a value, otherwise the built-in
// digits.
QString ChiaveCifreCodifica()
{
    const QString k = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, QStringLiteral("ChiaveCodificaCifre"));
    return k.isEmpty() ? QStringLiteral("4719253") : k;
}

// Looks up both keys on each call, so a changed setting counts from the next call on.
QString CodificaTesto(int segno, const QString &testo)
{
    return CodificaTesto(segno, testo, ChiaveTestoCodifica(), ChiaveCifreCodifica());
}

QString DecodificaTesto(const QString &testo)
{
    return CodificaTesto(-1, testo, ChiaveTestoCodifica(), ChiaveCifreCodifica());
}

// ---- Money ----

namespace {

// Rounds an exact amount (ten-thousandths): |v| × 10^d + 0.5, whole part, / 10^d.
qint64 arrotondaEsatto(qint64 grezzo, qint64 potenza)
{
    const bool negativo = grezzo < 0;
    // Widened to 128 bits before the sign is changed: the lowest 64-bit value has no positive
    // counterpart, and the product with the power can pass 64 bits.
    const __int128 assoluto = negativo ? -__int128(grezzo) : __int128(grezzo);
    const __int128 scalato = assoluto * potenza + Currency::Scala / 2;
    const __int128 intero = scalato / Currency::Scala;
    const __int128 risultato = intero * Currency::Scala / potenza;
    return qint64(negativo ? -risultato : risultato);
}

// The same on a double, through the four-decimal conversion (half to even)
// that the rounding has always gone through.
qint64 arrotondaDouble(double valore, qint64 potenza)
{
    // Infinity and NaN have to be stopped here, because converting them to an integer further down
    // is undefined.
    if (!std::isfinite(valore))
        throw Errore(CodiciErrore::Overflow, QStringLiteral("Overflow"), QStringLiteral("Arrotonda"));
    const bool negativo = valore < 0;
    const double scalato = std::fabs(valore) * double(potenza) + 0.5;
    // Going through four decimals hides the small error of a binary fraction. 1.005 × 100 + 0.5
    // comes to slightly less than 101, whose whole part would be 100; rounded to ten-thousandths
    // it is 1010000, so the whole part is 101 and the result 1.01.
    const double decimillesimi = std::nearbyint(scalato * double(Currency::Scala));
    // The bound lies just under the largest 64-bit value and is tested on the amount already
    // multiplied by the power, so more decimals lower the largest amount accepted: about 9.2e14
    // with none, about 9.2e10 with four.
    if (decimillesimi >= 9.2e18)
        throw Errore(CodiciErrore::Overflow, QStringLiteral("Overflow"), QStringLiteral("Arrotonda"));
    const qint64 intero = qint64(decimillesimi) / Currency::Scala;
    const qint64 risultato = qint64(__int128(intero) * Currency::Scala / potenza);
    return negativo ? -risultato : risultato;
}

} // namespace

// Picks the arithmetic by the type held: exact for Currency and text, floating for doubles, and
// none for whole numbers and booleans, which have nothing to round. An empty or null value gives
// zero. Text that cannot be read as an amount, and other types, raise a type mismatch.
Currency Arrotonda(const QVariant &valore, int decimali)
{
    // Currency keeps four decimals, so more cannot be asked for; a negative count is refused as
    // well.
    if (decimali < 0 || decimali > 4)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Chiamata di routine o argomento non valido"),
                     QStringLiteral("Arrotonda"));
    qint64 potenza = 1;
    for (int i = 0; i < decimali; ++i)
        potenza *= 10;
    if (!valore.isValid() || valore.isNull())
        return Currency();
    // Tested ahead of the floating case so that an exact amount never passes through a double.
    if (valore.metaType() == QMetaType::fromType<Currency>())
        return Currency::daGrezzo(arrotondaEsatto(valore.value<Currency>().grezzo(), potenza));
    if (Varianti::EVirgolaMobile(valore))
        return Currency::daGrezzo(arrotondaDouble(valore.toDouble(), potenza));
    if (Varianti::EIntero(valore) || Varianti::EByte(valore) || valore.metaType().id() == QMetaType::Bool)
        return Currency::daUnita(valore.toLongLong());
    switch (valore.metaType().id()) {
    case QMetaType::QString: {
        const QString t = valore.toString();
        // The second reading is tried only when the first fails, so text valid in both forms takes
        // the meaning of the first.
        std::optional<Currency> c = Currency::daTesto(t);
        if (!c)
            c = Currency::daTestoPunto(t);
        if (c)
            return Currency::daGrezzo(arrotondaEsatto(c->grezzo(), potenza));
        break;
    }
    default:
        break;
    }
    throw Errore(CodiciErrore::TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente"),
                 QStringLiteral("Arrotonda"));
}

// ---- Files and programs ----

bool EsisteFile(const QString &percorso)
{
    if (percorso.isEmpty() || percorso.endsWith(QLatin1Char('/')) || percorso.endsWith(QLatin1Char('\\')))
        return false;
    // Without a bar the search is in the current folder; for "/dati*" the cut is at 0 and the
    // folder is the root, not an empty name.
    const qsizetype taglio = percorso.lastIndexOf(QLatin1Char('/'));
    const QString cartella =
        taglio < 0 ? QStringLiteral(".") : (taglio == 0 ? QStringLiteral("/") : percorso.left(taglio));
    QString nome = percorso.mid(taglio + 1);
    const auto haJolly = [](const QString &t) { return t.contains(QLatin1Char('*')) || t.contains(QLatin1Char('?')); };
    if (!haJolly(nome)) {
        struct stat st
        {
        };
        // lstat looks at the entry itself, so a link counts as existing even when its target is
        // gone.
        return lstat(QFile::encodeName(percorso).constData(), &st) == 0;
    }
    // Wildcards only in the last part, as the system's search allows.
    if (haJolly(cartella))
        return false;
    if (nome.endsWith(QLatin1String("*.*")))
        nome.chop(2); // "*.*" matches names without a dot too
    const QDir dir(cartella);
    if (!dir.exists())
        return false;
    // Hidden entries count too, and case has to match. The "." and ".." entries are left out,
    // otherwise "*" would match even in an empty folder.
    return !dir.entryList({nome},
                          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive)
                .isEmpty();
}

namespace {

// Builds the command line for the error message only. The program is started from the separate
// list of arguments, so these quotes play no part in running it.
QString rigaDiComando(const QString &programma, const QStringList &argomenti)
{
    const auto citato = [](const QString &a) {
        return a.isEmpty() || a.contains(QLatin1Char(' ')) ? QLatin1Char('"') + a + QLatin1Char('"') : a;
    };
    QStringList parti{citato(programma)};
    for (const QString &a : argomenti)
        parti << citato(a);
    return parti.join(QLatin1Char(' '));
}

} // namespace

// Starts the program and returns only when it has ended; its exit code is not reported. With an
// application present, events go on being handled meanwhile, so other code, including another call
// of this function, can run before it returns.
void AvviaProcesso(const QString &programma, const QStringList &argomenti, StileProcesso stile)
{
    QProcess processo;
    processo.setProgram(programma);
    processo.setArguments(argomenti);
    processo.setStandardInputFile(QProcess::nullDevice());
    if (stile == StileProcesso::Normale) {
        // In the normal style the program writes to this process's own output and error channels;
        // in the others both are discarded. Its input is the null device either way, so it cannot
        // wait for typing.
        processo.setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        processo.setStandardOutputFile(QProcess::nullDevice());
        processo.setStandardErrorFile(QProcess::nullDevice());
    }
    processo.start();
    if (!processo.waitForStarted(-1)) {
        Messaggio(QStringLiteral("Error starting task ") + rigaDiComando(programma, argomenti) + QLatin1Char('\n') +
                      CauseErrori::Processo(processo.error(), programma),
                  48, QStringLiteral("Error"));
        return;
    }
    // A very short program can be over by now; its finished signal has then already gone and the
    // loop below would wait for ever.
    if (processo.state() == QProcess::NotRunning)
        return;
    // Without an application there is no event loop to keep alive: just wait.
    if (!QCoreApplication::instance()) {
        processo.waitForFinished(-1);
        return;
    }
    // Wait with the event loop running, so that the windows stay alive.
    QEventLoop attesa;
    QObject::connect(&processo, &QProcess::finished, &attesa, &QEventLoop::quit);
    QObject::connect(&processo, &QProcess::errorOccurred, &attesa, [&attesa, &processo] {
        // An error does not always mean the end, for instance a failed read or write; the wait
        // stops only if the process is no longer running.
        if (processo.state() == QProcess::NotRunning)
            attesa.quit();
    });
    // Looked at once more after the signals are connected, so that the loop is entered only while
    // there is still an end to wait for.
    if (processo.state() != QProcess::NotRunning)
        attesa.exec();
}

namespace {

// Name of the program file of a process ("" when it cannot be read).
QString nomeImmagineProcesso(const QString &cartellaProcesso)
{
    QString eseguibile = QFile::symLinkTarget(cartellaProcesso + QStringLiteral("/exe"));
    if (!eseguibile.isEmpty()) {
        // Linux adds this suffix of 10 characters to the link's target when the program file was
        // removed or replaced while running; without the cut such a process would not match its
        // name.
        if (eseguibile.endsWith(QLatin1String(" (deleted)")))
            eseguibile.chop(10);
        return QFileInfo(eseguibile).fileName();
    }
    // The fallback when the link cannot be read. The kernel keeps only the first 15 characters of
    // the name here, so a longer one does not match.
    QFile comm(cartellaProcesso + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(comm.readAll()).trimmed();
    return QString();
}

// Ids of the current user's processes that run the named program file.
QList<qint64> processiDellUtente(const QString &nomeImmagine, const QString &origine)
{
    const QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Impossibile leggere l'elenco dei processi."),
                     origine);
    const uid_t utente = getuid();
    QList<qint64> trovati;
    for (const QString &voce : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const qint64 pid = voce.toLongLong(&numero);
        if (!numero)
            continue;
        const QString cartella = QStringLiteral("/proc/") + voce;
        struct stat st
        {
        };
        // A process can end between the listing and this call; its folder is then gone and it is
        // simply skipped.
        if (stat(QFile::encodeName(cartella).constData(), &st) != 0 || st.st_uid != utente)
            continue;
        if (nomeImmagineProcesso(cartella) == nomeImmagine)
            trovati << pid;
    }
    return trovati;
}

} // namespace

// Asks the matching processes to end and does not wait for them, so they may still be running on
// return. Given this program's own name, it signals itself too.
void TerminaProcesso(const QString &nomeImmagine)
{
    for (qint64 pid : processiDellUtente(nomeImmagine, QStringLiteral("TerminaProcesso")))
        ::kill(pid_t(pid), SIGTERM);
}

// Given the name of the program that calls it, the answer is true at least because of the caller
// itself.
bool ProcessoAttivo(const QString &nomeImmagine)
{
    return !processiDellUtente(nomeImmagine, QStringLiteral("ProcessoAttivo")).isEmpty();
}

// ---- Zip archives and folders ----

namespace {

constexpr int ErroreFileNonTrovato = 53;     // file not found
constexpr int ErrorePercorsoNonTrovato = 76; // path not found
constexpr int ErroreArchivio = 75;           // path/file access error

[[noreturn]] void erroreZip(const QString &testo, const QString &origine)
{
    throw Errore(ErroreArchivio, testo, origine);
}

QString descrizioneZip(zip_t *archivio)
{
    return CauseErrori::Zip(archivio);
}

// Opens an archive by name and never returns null. A missing archive gets an error code of its
// own, so that callers can tell it from one that cannot be opened.
zip_t *apriZip(const QString &fileZip, int opzioni, const QString &origine)
{
    int codice = 0;
    zip_t *archivio = zip_open(QFile::encodeName(fileZip).constData(), opzioni, &codice);
    if (!archivio) {
        // Taken straight away, because later calls may change errno.
        const QString descrizione = CauseErrori::Zip(codice, errno);
        if (codice == ZIP_ER_NOENT)
            throw Errore(ErroreFileNonTrovato, QStringLiteral("File non trovato: ") + fileZip, origine);
        erroreZip(QStringLiteral("Impossibile aprire l'archivio \"%1\": %2").arg(fileZip, descrizione), origine);
    }
    return archivio;
}

// The archive, for reading, as a file of a shared folder: never through a
// link, only when regular, without waiting on a pipe. Its own size is not
// capped: it is read in place, a piece at a time; what it unpacks to is.
zip_t *apriZipInLettura(const QString &fileZip, const QString &origine)
{
    QFile f;
    QString motivo;
    if (!FileCondivisi::Apri(fileZip, std::numeric_limits<qint64>::max(), f, &motivo)) {
        // A link whose target is missing does not "exist" for Qt; the second test keeps it from
        // being reported as a missing file, so that the real reason for the refusal is shown.
        const QFileInfo info(fileZip);
        if (!info.exists() && !info.isSymLink())
            throw Errore(ErroreFileNonTrovato, QStringLiteral("File non trovato: ") + fileZip, origine);
        erroreZip(QStringLiteral("Impossibile aprire l'archivio \"%1\": %2").arg(fileZip, motivo), origine);
    }
    // Closing the QFile closes its own descriptor. The duplicate outlives it and passes to libzip,
    // which closes it together with the archive.
    const int fd = ::dup(f.handle());
    f.close();
    if (fd < 0)
        erroreZip(QStringLiteral("Impossibile aprire l'archivio \"%1\": %2").arg(fileZip, CauseErrori::Sistema(errno)),
                  origine);
    int codice = 0;
    zip_t *archivio = zip_fdopen(fd, 0, &codice);
    if (!archivio) {
        const QString descrizione = CauseErrori::Zip(codice, errno);
        ::close(fd); // still ours when the archive was not opened
        erroreZip(QStringLiteral("Impossibile aprire l'archivio \"%1\": %2").arg(fileZip, descrizione), origine);
    }
    return archivio;
}

QString dimensioneLeggibile(qint64 byte)
{
    return QLocale(QLocale::Italian).formattedDataSize(byte, 1, QLocale::DataSizeTraditionalFormat);
}

[[noreturn]] void troppiFile(const QString &fileZip, qint64 voci, qint64 limite, const QString &origine)
{
    erroreZip(QStringLiteral("L'archivio \"%1\" contiene troppi file (%2, al massimo %3): non è stato estratto.")
                  .arg(QFileInfo(fileZip).fileName())
                  .arg(voci)
                  .arg(limite),
              origine);
}

// With interrotto false the declared size was already over the limit and nothing was written; with
// true the limit was passed while unpacking, and the text says that the extraction was broken off.
[[noreturn]] void voceTroppoGrande(const QString &fileZip, const QString &voce, qint64 limite, bool interrotto,
                                   const QString &origine)
{
    erroreZip(QStringLiteral("Il file \"%1\" dell'archivio \"%2\" supera la dimensione massima consentita per un "
                             "file (%3): %4")
                  .arg(voce, QFileInfo(fileZip).fileName(), dimensioneLeggibile(limite),
                       interrotto ? QStringLiteral("l'estrazione è stata interrotta.")
                                  : QStringLiteral("l'archivio non è stato estratto.")),
              origine);
}

[[noreturn]] void troppoGrande(const QString &fileZip, qint64 limite, bool interrotto, const QString &origine)
{
    erroreZip(QStringLiteral("L'archivio \"%1\" supera la dimensione massima consentita per l'estrazione (%2): %3")
                  .arg(QFileInfo(fileZip).fileName(), dimensioneLeggibile(limite),
                       interrotto ? QStringLiteral("l'estrazione è stata interrotta.")
                                  : QStringLiteral("non è stato estratto.")),
              origine);
}

// Lets go of the archive on every way out, exceptions included, without writing changes. After a
// successful zip_close the pointer must be set to null, because the archive is already freed by
// then.
struct ChiudiZip
{
    zip_t *archivio;
    ~ChiudiZip()
    {
        if (archivio)
            zip_discard(archivio);
    }
};

// The place inside the target folder where an entry goes, or "" when the entry
// would land outside it (absolute path, "..").
QString destinazioneSicura(const QString &cartella, QString nome)
{
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (nome.isEmpty() || nome.startsWith(QLatin1Char('/')))
        return QString();
    for (const QString &parte : nome.split(QLatin1Char('/')))
        if (parte == QLatin1String(".."))
            return QString();
    const QString base = QDir::cleanPath(cartella);
    const QString destinazione = QDir::cleanPath(base + QLatin1Char('/') + nome);
    // The bar is part of the comparison: without it "/dati/x2" would pass as being inside
    // "/dati/x". A name such as "." that comes down to the folder itself is refused too.
    if (!destinazione.startsWith(base + QLatin1Char('/')))
        return QString();
    return destinazione;
}

} // namespace

// Adds one file to an archive, which is made when missing, under its bare name without folders. An
// entry of that name is replaced, so two files of the same name from different folders cannot both
// be kept.
void ComprimiFile(const QString &fileZip, const QString &file)
{
    const QString origine = QStringLiteral("ComprimiFile");
    const QFileInfo info(file);
    // The file is read as a file of a shared folder: never through a link,
    // only when regular, without waiting on a pipe.
    QFile lettura;
    QString motivo;
    if (!FileCondivisi::Apri(file, std::numeric_limits<qint64>::max(), lettura, &motivo)) {
        if (!info.exists() && !info.isSymLink())
            throw Errore(ErroreFileNonTrovato, QStringLiteral("File non trovato: ") + file, origine);
        erroreZip(QStringLiteral("Impossibile leggere il file \"%1\": %2").arg(file, motivo), origine);
    }
    // The archive is rewritten under a temporary name beside it and renamed:
    // one that is a link (or not a regular file) is refused, never written
    // through; a new one is the office's group's (0660) whatever the mask.
    struct stat st;
    // Noted before the archive is written, since afterwards it exists in any case; the end of the
    // function needs it to set the mode of new archives only.
    const bool nuovo = ::lstat(QFile::encodeName(fileZip).constData(), &st) != 0;
    if (!nuovo && !S_ISREG(st.st_mode))
        erroreZip(QStringLiteral("Impossibile scrivere l'archivio \"%1\": non è un file ordinario.").arg(fileZip),
                  origine);
    // The stream needs a descriptor of its own, because closing lettura closes the one it holds.
    const int fd = ::dup(lettura.handle());
    lettura.close();
    FILE *flusso = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!flusso) {
        if (fd >= 0)
            ::close(fd);
        erroreZip(QStringLiteral("Impossibile leggere il file \"%1\": %2").arg(file, CauseErrori::Sistema(errno)),
                  origine);
    }
    zip_t *archivio = nullptr;
    try {
        archivio = apriZip(fileZip, ZIP_CREATE, origine);
    } catch (...) {
        // No source has taken over the stream yet, so it has to be closed here if the archive
        // cannot be opened.
        std::fclose(flusso);
        throw;
    }
    ChiudiZip guardia{archivio};
    // The source owns the stream from here on, also when it cannot be made.
    zip_source_t *sorgente = zip_source_filep(archivio, flusso, 0, -1);
    if (!sorgente)
        erroreZip(QStringLiteral("Impossibile leggere il file \"%1\": %2").arg(file, descrizioneZip(archivio)),
                  origine);
    const QByteArray nome = info.fileName().toUtf8();
    if (zip_file_add(archivio, nome.constData(), sorgente, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        // The archive takes over the source only when the entry was added; after a failure it is
        // still ours to free.
        zip_source_free(sorgente);
        erroreZip(QStringLiteral("Impossibile aggiungere \"%1\" all'archivio \"%2\": %3")
                      .arg(file, fileZip, descrizioneZip(archivio)),
                  origine);
    }
    // The file is read, compressed and written only now, so a read error or a full disk shows up
    // here and not when the entry was added. On failure the archive stays open and the guard
    // discards it.
    if (zip_close(archivio) != 0)
        erroreZip(QStringLiteral("Impossibile scrivere l'archivio \"%1\": %2").arg(fileZip, descrizioneZip(archivio)),
                  origine);
    guardia.archivio = nullptr;
    if (nuovo)
        FileCondivisi::ImpostaModo(fileZip, FileCondivisi::ModoFile);
}

// Works in three passes: choose the entries and check their names, add up the sizes they declare,
// then write. An error in the first two leaves the disk untouched; one in the last leaves the
// files already extracted in place. With voce only the entries of exactly that name are taken, and
// when there is none nothing is extracted and no error is raised.
void EstraiZip(const QString &cartella, const QString &fileZip, const QString &voce, const LimitiZip &limiti)
{
    const QString origine = QStringLiteral("EstraiZip");
    zip_t *archivio = apriZipInLettura(fileZip, origine);
    ChiudiZip guardia{archivio};

    struct Voce
    {
        zip_uint64_t indice;
        QString nome;
        QString destinazione;
        bool cartella;
    };
    QList<Voce> scelte;
    QSet<QString> nomiVisti;
    const zip_int64_t numero = zip_get_num_entries(archivio, 0);
    const QString base = QDir::cleanPath(QDir(cartella).absolutePath());
    for (zip_int64_t i = 0; i < numero; ++i) {
        const char *grezzo = zip_get_name(archivio, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!grezzo)
            erroreZip(QStringLiteral("Archivio \"%1\" non leggibile: %2").arg(fileZip, descrizioneZip(archivio)),
                      origine);
        const QString nome = QString::fromUtf8(grezzo);
        if (!voce.isEmpty() && nome != voce)
            continue;
        const QString destinazione = destinazioneSicura(base, nome);
        // Link entries are refused along with names that lead outside: a link made inside the
        // folder could carry a later entry out of it.
        if (destinazione.isEmpty() || VoceZipCollegamento(archivio, zip_uint64_t(i)))
            throw Errore(CodiciErrore::ArgomentoNonValido,
                         QStringLiteral("L'archivio \"%1\" contiene il file \"%2\", che verrebbe estratto fuori dalla "
                                        "cartella di destinazione. L'archivio non è stato estratto.")
                             .arg(QFileInfo(fileZip).fileName(), nome),
                         origine);
        const bool eCartella = nome.endsWith(QLatin1Char('/')) || nome.endsWith(QLatin1Char('\\'));
        if (limiti.nomiUnici && !eCartella) {
            // Compared by final place and without regard to case, so "A.txt" and "a.txt", or "x/a"
            // and "x//a", count as the same file. Without nomiUnici a later entry overwrites the
            // earlier one.
            const QString chiave = destinazione.toCaseFolded();
            if (nomiVisti.contains(chiave))
                throw Errore(CodiciErrore::ArgomentoNonValido,
                             QStringLiteral("L'archivio \"%1\" contiene più volte il file \"%2\". L'archivio non è "
                                            "stato estratto.")
                                 .arg(QFileInfo(fileZip).fileName(), nome),
                             origine);
            nomiVisti.insert(chiave);
        }
        scelte << Voce{zip_uint64_t(i), nome, destinazione, eCartella};
        // Checked while the list grows, so that an archive with a huge number of entries is
        // stopped at the first one too many.
        if (scelte.size() > limiti.voci)
            troppiFile(fileZip, voce.isEmpty() ? qint64(numero) : qint64(scelte.size()), limiti.voci, origine);
    }
    // What the entries declare, before anything is written.
    qint64 dichiarati = 0;
    for (const Voce &v : std::as_const(scelte)) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Folders have no content to count, and an entry that declares no size can only be
        // measured while it is unpacked.
        if (v.cartella || zip_stat_index(archivio, v.indice, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            continue;
        // A per-file limit of 0 means there is none, while a total limit of 0 leaves no room for
        // any content.
        if (limiti.byteVoce > 0 && st.size > zip_uint64_t(limiti.byteVoce))
            voceTroppoGrande(fileZip, v.nome, limiti.byteVoce, false, origine);
        // Compared with what is left and not with a sum, which huge declared sizes could overflow.
        // With a limit of 1000 and 700 already counted, an entry of 400 is over the 300 that
        // remain.
        if (st.size > zip_uint64_t(limiti.byte - dichiarati))
            troppoGrande(fileZip, limiti.byte, false, origine);
        dichiarati += qint64(st.size);
    }

    if (!QDir().mkpath(base))
        throw Errore(ErrorePercorsoNonTrovato, QStringLiteral("Impossibile creare la cartella ") + cartella, origine);
    // Resolved only after the folder is made: canonicalFilePath is empty for a path that does not
    // exist.
    const QString baseReale = QFileInfo(base).canonicalFilePath();
    // A folder on the way must stay inside the target folder (no link out of it).
    const auto dentro = [&baseReale](const QString &percorso) {
        const QString reale = QFileInfo(percorso).canonicalFilePath();
        return reale == baseReale || reale.startsWith(baseReale + QLatin1Char('/'));
    };

    qint64 scritti = 0;
    // Entries of one folder usually follow each other, so remembering the last one spares
    // repeating the check for each file.
    QString cartellaVista; // the folder of the entry before, already made and checked
    for (const Voce &v : std::as_const(scelte)) {
        const QString cartellaVoce = v.cartella ? v.destinazione : QFileInfo(v.destinazione).path();
        if (cartellaVoce != cartellaVista) {
            if (!QDir().mkpath(cartellaVoce) || !dentro(cartellaVoce))
                erroreZip(QStringLiteral("Impossibile creare la cartella \"%1\".").arg(cartellaVoce), origine);
            cartellaVista = cartellaVoce;
        }
        if (v.cartella)
            continue;
        // A link in the way is replaced, never followed.
        if (QFileInfo(v.destinazione).isSymLink())
            QFile::remove(v.destinazione);
        // No guard holds this handle, so each path below that throws has to close it first.
        zip_file_t *f = zip_fopen_index(archivio, v.indice, 0);
        if (!f)
            erroreZip(QStringLiteral("Impossibile leggere \"%1\" dall'archivio \"%2\": %3")
                          .arg(v.destinazione, fileZip, descrizioneZip(archivio)),
                      origine);
        std::unique_ptr<QFileDevice> file;
        // The save file is written under a temporary name and takes the final one at commit, so an
        // older file stays whole until then; the plain file is cut to nothing as soon as it is
        // opened.
        if (limiti.suDisco)
            file = std::make_unique<QSaveFile>(v.destinazione);
        else
            file = std::make_unique<QFile>(v.destinazione);
        QFileDevice &uscita = *file;
        // A file not finished goes: the one being saved is never put in place,
        // the one written directly is removed.
        const auto scarta = [&file] {
            if (auto *salvataggio = dynamic_cast<QSaveFile *>(file.get())) {
                salvataggio->cancelWriting();
                return;
            }
            file->close();
            static_cast<QFile *>(file.get())->remove();
        };
        const auto concludi = [&file] {
            if (auto *salvataggio = dynamic_cast<QSaveFile *>(file.get()))
                return salvataggio->commit();
            const bool scritto = file->flush() && file->error() == QFileDevice::NoError;
            file->close();
            return scritto;
        };
        if (!uscita.open(QIODevice::WriteOnly)) {
            zip_fclose(f);
            erroreZip(QStringLiteral("Impossibile scrivere il file \"%1\": %2")
                          .arg(v.destinazione, CauseErrori::File(uscita)),
                      origine);
        }
        char buffer[65536];
        zip_int64_t letti = 0;
        qint64 scrittiVoce = 0;
        // Declared sizes can lie: the bytes really written are what counts.
        while ((letti = zip_fread(f, buffer, sizeof buffer)) > 0) {
            // Tested before the block is written, against the room left for this file; the block
            // that would pass the limit never reaches the disk.
            if (limiti.byteVoce > 0 && letti > limiti.byteVoce - scrittiVoce) {
                zip_fclose(f);
                scarta();
                voceTroppoGrande(fileZip, v.nome, limiti.byteVoce, true, origine);
            }
            // This count runs across the entries, so many small files are stopped just as one
            // large file is.
            if (letti > limiti.byte - scritti) {
                zip_fclose(f);
                scarta();
                troppoGrande(fileZip, limiti.byte, true, origine);
            }
            scritti += letti;
            scrittiVoce += letti;
            uscita.write(buffer, letti);
        }
        // The reason has to be read before zip_fclose, which frees the handle that holds it.
        const QString errore = letti < 0 ? CauseErrori::Zip(zip_file_get_error(f)) : QString();
        zip_fclose(f);
        if (letti < 0) {
            scarta();
            erroreZip(QStringLiteral("Archivio \"%1\" danneggiato (%2): %3").arg(fileZip, v.destinazione, errore),
                      origine);
        }
        if (!concludi())
            erroreZip(QStringLiteral("Impossibile scrivere il file \"%1\": %2")
                          .arg(v.destinazione, CauseErrori::File(uscita)),
                      origine);
    }
}

// Unix archivers keep the file mode in the upper 16 bits of the external attributes: 0xA1FF0000
// shifted right by 16 is 0xA1FF, octal 120777, a link. From other systems those bits have no such
// meaning, so the answer is false, as it is when the attributes cannot be read.
bool VoceZipCollegamento(zip_t *archivio, quint64 indice)
{
    zip_uint8_t sistema = 0;
    zip_uint32_t attributi = 0;
    if (zip_file_get_external_attributes(archivio, zip_uint64_t(indice), 0, &sistema, &attributi) != 0)
        return false;
    return sistema == ZIP_OPSYS_UNIX && S_ISLNK(mode_t(attributi >> 16));
}

// Counts the entries of the archive, those that stand for folders included, so the number can be
// higher than that of the files extracted.
qint64 ContaFileZip(const QString &fileZip)
{
    zip_t *archivio = apriZipInLettura(fileZip, QStringLiteral("ContaFileZip"));
    ChiudiZip guardia{archivio};
    return qint64(zip_get_num_entries(archivio, 0));
}

// Gives the names in archive order exactly as stored, folders and repeated names included. They
// are not checked the way EstraiZip checks them, so they should not be used as paths on disk.
QStringList VociZip(const QString &fileZip)
{
    const QString origine = QStringLiteral("VociZip");
    zip_t *archivio = apriZipInLettura(fileZip, origine);
    ChiudiZip guardia{archivio};
    QStringList voci;
    const zip_int64_t numero = zip_get_num_entries(archivio, 0);
    for (zip_int64_t i = 0; i < numero; ++i) {
        const char *nome = zip_get_name(archivio, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!nome)
            erroreZip(QStringLiteral("Archivio \"%1\" non leggibile: %2").arg(fileZip, descrizioneZip(archivio)),
                      origine);
        voci << QString::fromUtf8(nome);
    }
    return voci;
}

// Counts the files directly in the folder, hidden ones included, without going into subfolders.
qint64 ContaFileCartella(const QString &cartella)
{
    const QDir dir(cartella);
    // The empty name is tested apart because QDir takes it as the current folder, which exists and
    // would be counted instead.
    if (cartella.isEmpty() || !dir.exists())
        throw Errore(ErrorePercorsoNonTrovato, QStringLiteral("Impossibile trovare il percorso: ") + cartella,
                     QStringLiteral("ContaFileCartella"));
    return dir.entryList(QDir::Files | QDir::Hidden | QDir::System).size();
}

} // namespace tqSistema
