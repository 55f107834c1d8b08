#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// The way back from SdI to the hub's clients, without widgets: the fetch of
// what SdI leaves on the exchange server (supplies and outcome files into the
// hub's working folders, each supply journalled, decrypted and verified), the
// summary of what waits, and the routing run (one zip per file for the client
// it belongs to, journalled for the web transfer job; the outcomes of the
// hub's own supplies booked).
namespace AcquisizioneSdI {

// ---- The fetch ------------------------------------------------------------------------------------

// SdI's folder of the exchange server: DatiDaSdI, in test mode DatiDaSdITest.
QString CartellaSorgente(bool prova);
// True when the folder exists and can be listed.
[[nodiscard]] bool SorgenteRaggiungibile(const QString &cartella);

struct EsitoPrelievo
{
    QStringList forniture; // the FO supplies journalled, in order
    QStringList ripetute;  // the FO supplies delivered again, journalled as repeats
    QStringList esiti;     // the outcome files taken, by received name
    QStringList problemi;  // what went wrong for a file, one line each (the fetch went on)
};

// EsitoFlusso of a supply row written for a supply that SdI delivered again
// under a name already journalled: the row is marked treated and is never
// routed, so that its clients do not get the same files twice.
inline const QString EsitoFornituraRipetuta = QStringLiteral("RIPET");

// What the fetch does with a supply by the name it comes with.
enum class Arrivo {
    Nuova,                  // a name never journalled: journalled, decrypted, verified, routed later
    Ripetuta,               // journalled before: a repeat row, its file only in the history
    RipetutaSenzaContenuto, // journalled before, not yet routed and its content missing (its
                            // decryption or verification failed): a repeat row, and this
                            // delivery is decrypted and verified to give the earlier row its content
};
// precedente: the earlier row's TrattatoVersoCliente, none when the name was
// never journalled; contenutoPresente: the earlier row's verified content lies
// in TempDatiDaSdI.
Arrivo ArrivoFornitura(std::optional<bool> precedenteTrattata, bool contenutoPresente);

// The hidden folder ".PrelievoInCorso" of TempDatiDaSdI ("" while the root
// is not set): below it, one folder per source folder (by its name) holds a
// mark for each supply of that folder being fetched, under the supply's
// received name. A mark holds the last journal ID before the supply's row
// and the size, modification time and SHA-256 of the file it was written
// for, so that only that file is taken for the one it marks: one that SdI
// delivers again under the name, even byte for byte, is a repeat. No run
// and no window lists this folder.
QString CartellaPrelievoInCorso();

// Fetches every ".enc" and ".xml.run" file of the source folder (the lock
// must be held by the caller). The folder must be known for SdI's, and the
// working share, which holds the marks below, for the hub's
// (CartelleScambio): one never used is marked at the first fetch that finds
// something, and otherwise nothing is done (nothing journalled, no mark of a
// fetch removed): Errore CartelleScambio::ErroreNonRiconosciuta. A supply is
// copied, decrypted, verified and journalled before it is taken out of the
// source folder: a fetch stopped or failing before its journal row leaves it
// there for the next fetch. Before the row a mark of the supply is written
// (see CartellaPrelievoInCorso), and it goes once the supply has left the
// source folder: a supply found there with its mark and a row of its name
// journalled after the mark (a fetch stopped after the row) is only taken
// away, with its mark; the marks whose supply has left the source folder are
// removed at the end, while both folders still bear the hub's marks. A
// decryption or verification counts only when openssl succeeded: a failure
// is reported in problemi and the supply stays unrouted. A supply already
// journalled is journalled again as a repeat (EsitoFornituraRipetuta) and
// reported in problemi; it is not routed a second time. A copy, deletion,
// mark or journal write that fails throws Errore naming the file, the step
// and the cause: the run stops there.
EsitoPrelievo Preleva(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, const QString &sorgente,
                      const QDateTime &adesso);

// The card's page: the FO supplies still to route and the outcome files
// waiting in TempDatiDaSdI (names HTML-escaped), each line ending "<BR>" CR LF.
QString Riepilogo(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub);

// ---- The decision for one file of a supply ---------------------------------------------------------

// A client identifier as names and queries may use it: 1 to 28 capitals or digits.
[[nodiscard]] bool IdentificativoValido(const QString &identificativo);

// The client of an invoice (its XML text): the first CessionarioCommittente's
// IdCodice and CodiceFiscale (trimmed); a VAT number found in the delegation
// register gives that delegation's identifier; else the tax code, else the
// VAT code. "" for an empty text. idDaPartitaIva: the register's lookup.
QString IdentificativoClienteFattura(const QString &xml, const std::function<QString(const QString &)> &idDaPartitaIva);

enum class Azione {
    ZipCliente,  // a zip for the client (an RC or MC may add a copy before it)
    SoloFileFO,  // kept only in FileFOXml (an MT file, an FO-named file)
    FEDaInviare, // no client: a copy in FEDaInviare, no journal row
};

struct Decisione
{
    Azione azione = Azione::FEDaInviare;
    QString identificativo; // the client
    QString tipo;           // the notification's type ("" for an invoice)
    QString mittente;       // RC/MC of an invoice lying in XMLDaClienti: its sender
    QString fatturaEmessa;  // ... and that invoice's file name
};

// What is done with the file nome of a supply. testoFattura(): the file's
// invoice text (asked only when the name is no notification's);
// fatturaInXMLDaClienti(name): whether the hub holds a client's invoice of
// that name; idDaPartitaIva: the register's lookup.
Decisione Decidi(const QString &nome, const std::function<QString()> &testoFattura,
                 const std::function<bool(const QString &)> &fatturaInXMLDaClienti,
                 const std::function<QString(const QString &)> &idDaPartitaIva);

// ---- Names ------------------------------------------------------------------------------------------

// True when the supply is named "FO." + node + "." + ...: only those are routed.
[[nodiscard]] bool FornituraDelNodo(const QString &nomeFornitura, const QString &nodo);
// A client's zip: the supply name with "FO." + node replaced by the
// identifier, "." and the number in three digits; for a file ending ".p7m"
// (any case) "__" goes before ".zip".
QString NomeZipCliente(const QString &nomeFornitura, const QString &nodo, const QString &identificativo, int numero,
                       const QString &nomeFile);
// The copy of an issued invoice: sender, "." and the last 9 characters of the
// invoice's name, all in capitals, ".XML" becoming ".ZIP".
QString NomeZipCopia(const QString &mittente, const QString &nomeFattura);

// ---- The routing run ------------------------------------------------------------------------------------

// Bytes of one file of a supply past which the supply is not unpacked (SdI's
// files are at most 5 MB); a supply that names a file twice (also differing
// only by case) is not unpacked either. Both are reported and left unrouted.
constexpr qint64 LimiteFileFornitura = 50LL * 1024 * 1024;

struct EsitoInstradamento
{
    QStringList forniture;     // the supplies routed
    QStringList zip;           // the zips prepared, in order
    QStringList nonInstradate; // supplies left as they are, each with the reason
    QStringList esiti;         // the outcome files booked
};

// Routes every supply fetched and not yet treated, then books the outcomes of
// the hub's own supplies (the lock must be held by the caller). For each
// supply the zips are written first, then its journal rows and its treated
// mark in one transaction: a run stopped halfway routes the supply again
// without duplicate rows. A failing copy, zip or journal write throws Errore
// naming the file; the supply stays untreated. avanzamento (may be empty)
// hears the name of each supply taken.
EsitoInstradamento Instrada(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub, const QDate &oggi,
                            const QDateTime &adesso, const std::function<void(const QString &)> &avanzamento = {});

// Books the outcome files "EO..." waiting in TempDatiDaSdI on the hub's
// supplies whose outcome is empty; the names of those booked.
QStringList RegistraEsiti(const std::shared_ptr<tqGestioneTabelle::Connessione> &hub);

// The DiarioFlussiWeb row of a prepared zip (kind 1, or with copia kind 2: a
// copy of an issued invoice).
void RegistraFileVersoCliente(tqGestioneTabelle::Connessione &hub, const QDateTime &adesso, const QString &nomeZip,
                              const QString &nomeFornitura, const QString &identificativo, bool notifica, bool copia);

} // namespace AcquisizioneSdI
