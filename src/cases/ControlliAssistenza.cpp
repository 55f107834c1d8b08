/*
 * Builds and reads the names and texts exchanged with the support service. A protocol made from
 * the clock goes into the archive's name, and ProtocolloDaNome takes it back out of a reply's
 * name. The functions keep no state: each result depends on the arguments and the fixed texts.
 */
#include "cases/ControlliAssistenza.h"

#include "common/Codifiche.h"
#include "common/DateItaliane.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace ControlliAssistenza {

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString RigaDescrizione = QStringLiteral("DESCRIZIONE:");

} // namespace

QString Protocollo(const QDateTime &momento, bool lProva)
{
    // One hour and 123 ms past midnight is 3600123 ms, or 360012.3 hundredths, written "360012,3".
    // A day has 8640000 hundredths, so seven digits hold the whole part and no exponent appears.
    const qint64 ms = momento.time().msecsSinceStartOfDay();
    // The timer's hundredths kept in single precision, as the figure always was.
    const float centesimi = float(ms) / 10.0f;
    QString cifra = QString::number(double(centesimi), 'g', 7);
    cifra.replace(QLatin1Char('.'), QLatin1Char(','));
    QString p = momento.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + cifra;
    if (lProva)
        p += Prova;
    return p;
}

bool ProtocolloValido(const QString &protocollo)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{8}-[\\d.,]+(PROVA)?$"));
    // Checks the shape alone: the eight digits need not form a real date. The longest protocol
    // made here has 22 characters, within the limit of 25.
    return protocollo.size() <= 25 && forma.match(protocollo).hasMatch();
}

QString NomeArchivio(const QString &protocollo)
{
    return Programma + QLatin1Char('-') + protocollo + QStringLiteral(".TQB");
}

QString NomeTemporaneo(const QString &nomeFinale)
{
    const int punto = nomeFinale.lastIndexOf(QLatin1Char('.'));
    return QLatin1Char('_') + (punto < 0 ? nomeFinale : nomeFinale.left(punto)) + QStringLiteral(".TMP");
}

QString ProtocolloDaNome(const QString &nomeRemoto)
{
    // Upper-casing first makes prefix, extension and "PROVA" match in any letter case.
    const QString nome = nomeRemoto.toUpper();
    const QString inizio = Programma.toUpper() + QLatin1Char('-');
    if (!nome.startsWith(inizio) || !nome.endsWith(QStringLiteral(".TQB")))
        return QString();
    // The 4 is the length of ".TQB".
    const QString protocollo = nome.mid(inizio.size(), nome.size() - inizio.size() - 4);
    return ProtocolloValido(protocollo) ? protocollo : QString();
}

QString NomeElenco(const QString &codiceInstallazione, const QDateTime &momento)
{
    // 75 seconds gives "00075" and then "0075"; 45296 gives "5296". The figure repeats every 10000
    // seconds, so it does not identify a moment of the day by itself.
    const QString secondi = QStringLiteral("000") + QString::number(momento.time().msecsSinceStartOfDay() / 1000);
    return QStringLiteral("_El-") + codiceInstallazione + QLatin1Char('-') +
           momento.date().toString(QStringLiteral("MMdd")) + QLatin1Char('-') + secondi.right(4);
}

QString NomeElencoFinale(const QString &base, int n)
{
    return base + (n > 0 ? QLatin1Char('-') + QString::number(n) : QString()) + QStringLiteral(".TQB");
}

QByteArray TestoRichiesta(const QString &oggetto, const QString &descrizione, bool lProva)
{
    const QString testo = QStringLiteral("OGGETTO:") + Crlf + oggetto + Crlf + RigaDescrizione + Crlf +
                          (lProva ? FraseProva : descrizione);
    return Codifiche::aWindows1252(testo);
}

QString TestoRisposta(const QString &testo)
{
    const int pos = testo.indexOf(Crlf + RigaDescrizione);
    if (pos < 0)
        return testo;
    // 16 skips the line break before the heading (2), "DESCRIZIONE:" (12) and the break after it
    // (2).
    return testo.mid(pos + 16);
}

QDateTime DataOraRisposta(const QDate &dataFile, const QTime &oraRemota)
{
    // Milliseconds are dropped, and an invalid time counts as midnight.
    const QTime ora =
        oraRemota.isValid() ? QTime(oraRemota.hour(), oraRemota.minute(), oraRemota.second()) : QTime(0, 0);
    return DateItaliane::DataOraMuro(dataFile, ora);
}

QString ConCausa(const QString &messaggio, const QString &causa)
{
    if (causa.isEmpty())
        return messaggio;
    return messaggio + QStringLiteral("\r\n") + causa.left(1).toUpper() + causa.mid(1) + QLatin1Char('.');
}

QString TestoTrasferimento(qint64 nByte, qint64 nOffset, qint64 nMassimo, double nTrascorsi)
{
    const QLocale it(QLocale::Italian);
    // Any offset other than 2000 counts as bytes already transferred, in the percentage, the speed
    // and the remainder alike.
    const qint64 fatti = nByte + (nOffset != 2000 ? nOffset : 0);
    const qint64 percento = nMassimo > 0 ? fatti * 100 / nMassimo : 0;
    const double velocita = nTrascorsi > 0 ? double(fatti) / nTrascorsi / 1024.0 : 0.0;
    const qint64 resto = qMax<qint64>(0, nMassimo - fatti) / 1024;
    QString testo = QString::number(percento) + QStringLiteral("% (") + it.toString(velocita, 'f', 1) +
                    QStringLiteral(" Kb/Sec) ") + it.toString(resto) + QStringLiteral(" Kb");
    if (nTrascorsi > 5 && fatti > 0 && fatti < nMassimo) {
        // Assumes the average speed so far: 400 of 1000 bytes in 10 seconds gives 10 * 1000 / 400
        // - 10 = 15 seconds left. No estimate appears in the first five seconds or once the
        // transfer is complete.
        const qint64 mancano = qint64(std::llround(nTrascorsi * double(nMassimo) / double(fatti) - nTrascorsi));
        if (mancano > 0) {
            testo += QStringLiteral(", ");
            if (mancano >= 60)
                testo += QString::number(mancano / 60) + QStringLiteral(" min ");
            if (mancano % 60 != 0)
                testo += QString::number(mancano % 60) + QStringLiteral(" sec");
        }
    }
    return testo;
}

QString DomandaRicezione(int n)
{
    // Only 1 takes the singular, both in the noun and in the ending of "riceverlo".
    return QString::number(n) + (n == 1 ? QStringLiteral(" nuovo messaggio") : QStringLiteral(" nuovi messaggi")) +
           QStringLiteral(" dal Servizio Assistenza.") + Crlf + QStringLiteral("Si desidera riceverl") +
           (n == 1 ? QStringLiteral("o") : QStringLiteral("i")) + QStringLiteral(" adesso?");
}

QString TestoNessunaAttesa(bool lCronologiaVuota)
{
    return QStringLiteral("Non sono attesi messaggi dal Servizio Assistenza: ") +
           (lCronologiaVuota ? QStringLiteral("non è stata inviata nessuna richiesta!")
                             : QStringLiteral("tutte le richieste inviate hanno avuto risposta."));
}

} // namespace ControlliAssistenza
