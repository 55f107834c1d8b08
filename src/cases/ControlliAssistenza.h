#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The support service's rules without a screen: protocols, remote names, the
// request text, the transfer text and the texts of a reply.
namespace ControlliAssistenza {

// The program's name in the support table and in the remote names.
inline const QString Programma = QStringLiteral("Velmorasti");
inline const QString Prova = QStringLiteral("PROVA");
inline const QString FileRichiesta = QStringLiteral("RICHIESTA.TMP");
inline const QString CartellaInvio = QStringLiteral("INVIO");
inline const QString CartellaRicezione = QStringLiteral("RICEZIONE");
inline const QString TitoloServizio = QStringLiteral("Servizio Assistenza");
inline const QString TitoloServizioMinuscolo = QStringLiteral("Servizio assistenza");

// The sentence a test carries instead of the typed description.
inline const QString FraseProva =
    QStringLiteral("Il messaggio di test trasmissione è stato ricevuto correttamente dal Servizio Assistenza!");

// The protocol of a request started at that moment: "yyyymmdd-" and the
// hundredths of a second since midnight as a single-precision figure of at
// most seven significant digits (comma as decimal separator); "PROVA" after
// it for a test.
QString Protocollo(const QDateTime &momento, bool lProva = false);
// True for a protocol as this program makes them (digits, "-", the figure,
// an optional "PROVA"): the only ones used in remote names and queries.
bool ProtocolloValido(const QString &protocollo);

// "Velmorasti-<protocol>.TQB" and its upload name "_Velmorasti-<protocol>.TMP".
QString NomeArchivio(const QString &protocollo);
QString NomeTemporaneo(const QString &nomeFinale);
// The protocol of a reply archive's name (any letter case; upper-cased), or
// "" when the name is not a reply of this program with a valid protocol.
QString ProtocolloDaNome(const QString &nomeRemoto);

// The base name of a text handed over: "_El-<code>-mmdd-tttt" where tttt are
// the last four digits of "000" + the whole seconds since midnight.
QString NomeElenco(const QString &codiceInstallazione, const QDateTime &momento);
// The final name with its "-n" before ".TQB" (n = 0: none).
QString NomeElencoFinale(const QString &base, int n);

// The bytes of RICHIESTA.TMP (Windows-1252, CR LF, no line break at the end).
QByteArray TestoRichiesta(const QString &oggetto, const QString &descrizione, bool lProva);
// The text of a reply: what follows the line "DESCRIZIONE:" (the whole text
// when the line is missing).
QString TestoRisposta(const QString &testo);
// The moment recorded for a reply: the date of its text file, the time of the remote file.
QDateTime DataOraRisposta(const QDate &dataFile, const QTime &oraRemota);

// A message and, on the next line, the cause of the failure it tells as a
// sentence of its own (its first letter in capitals, a final stop): "Impossibile
// collegarsi ...\r\nUtente o password non accettati dal server."; the message
// alone without a cause.
QString ConCausa(const QString &messaggio, const QString &causa);

// The transfer text of a progress report. nOffset is the bar's offset (2000
// while sending: only the archive's bytes count), nMassimo the bar's maximum,
// nTrascorsi the seconds since the transfer began.
QString TestoTrasferimento(qint64 nByte, qint64 nOffset, qint64 nMassimo, double nTrascorsi);

// Questions and messages with a count.
QString DomandaRicezione(int n);
QString TestoNessunaAttesa(bool lCronologiaVuota);

// A description shorter than this asks before sending.
constexpr int LunghezzaMinimaDescrizione = 50;

} // namespace ControlliAssistenza
