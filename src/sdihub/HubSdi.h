#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// What every part of the intermediary's hub shares, without widgets: its
// settings, its working folders, the month of a journal row, the lock file
// that keeps the hub's runs and the web transfer job apart, and the archived
// month in view.
//
// The hub works on the connection dbSDI (the company's GestioneSDI.db),
// which the company session opens only in hub mode.
namespace HubSdi {

// ---- Settings (program key) -------------------------------------------------------
//
// None has a default but the transfer job's display name: a folder that is
// not set gives "" and the callers say so.

// Names of the settings.
inline const QString ImpostazioneNodo = QStringLiteral("NodoIntermediario");
inline const QString ImpostazioneRadiceSdiLocale = QStringLiteral("RadiceSdiLocale");
inline const QString ImpostazioneRadiceScambio = QStringLiteral("RadiceScambioSdI");
inline const QString ImpostazioneServerWeb = QStringLiteral("IndirizzoServerWeb");
inline const QString ImpostazioneHostSdiLocale = QStringLiteral("HostSdiLocale");
inline const QString ImpostazioneHostScambio = QStringLiteral("HostScambioSdI");
inline const QString ImpostazioneCartellaDeleghe = QStringLiteral("CartellaElenchiDeleghe");
inline const QString ImpostazioneCartellaInvioManuale = QStringLiteral("CartellaInvioManualeSdI");
inline const QString ImpostazioneNomeTrasferimento = QStringLiteral("NomeTrasferimentoWeb");

// The transfer job's name when none is set.
inline const QString NomeTrasferimentoPredefinito = QStringLiteral("Trasferimento Web");

// The intermediary's node identifier: its VAT number, 11 digits ("" when not set).
QString NodoIntermediario();
// True for 11 digits, nothing else.
[[nodiscard]] bool NodoValido(const QString &nodo);
// The root of the hub's working share, ending in "/" ("" when not set).
QString RadiceSdiLocale();
// The root of the SdI exchange server, ending in "/" ("" when not set).
QString RadiceScambioSdI();
QString IndirizzoServerWeb();
// The host names the texts show: the hub's file server and the exchange server.
QString HostSdiLocale();
QString HostScambioSdI();
// The folder of the delegation lists (its ElenchiDaInviare and ElenchiStorico
// lie below it), ending in "/" ("" when not set).
QString CartellaElenchiDeleghe();
// The folder a client's zip is copied into for sending by hand ("" when not set).
QString CartellaInvioManuale();
// The display name of the web transfer job.
QString NomeTrasferimentoWeb();

// All of them, as the settings card shows and saves them.
struct Impostazioni
{
    QString nodo;
    QString radiceSdiLocale;
    QString radiceScambio;
    QString serverWeb;
    QString hostSdiLocale;
    QString hostScambio;
    QString cartellaDeleghe;
    QString cartellaInvioManuale;
    QString nomeTrasferimento;
    bool operator==(const Impostazioni &) const = default;
};
Impostazioni LeggiImpostazioni();
// Writes them; a node that is not 11 digits is refused with Errore
// (MessaggioNodoNonValido) and nothing is written. Folders are kept as typed,
// with a closing "/" added when missing.
void ScriviImpostazioni(const Impostazioni &impostazioni);
inline const QString MessaggioNodoNonValido =
    QStringLiteral("Il nodo intermediario deve essere composto da 11 cifre (la partita IVA dell'intermediario).");

// "Accedere a " + the host in capitals: the text of a share that cannot be reached.
QString TestoAccedereA(const QString &host);
// "\\HOST", as the monitors name a server.
QString NomeServer(const QString &host);

// ---- Working folders (each ending in "/", "" while its root is not set) ----------------

QString TempDatiDaClienti();
QString StoricoDatiDaClienti();
QString XMLDaClienti();
QString DatiVersoSdILocale(); // DatiVersoSdI of the working share
QString StoricoDatiVersoSdI();
QString EsitiFlussi();
QString StoricoDatiDaSdI();
QString TempDatiDaSdI();
QString StoricoDatiDaSdIZip(); // the folder "StoricoDatiDaSdI.zip"
QString DatiDaSdIER();         // the folder "DatiDaSdI.ER"
QString FileFOXml();
QString TempDatiVersoClienti();
QString StoricoDatiVersoClienti();
QString FEDaInviare();
QString CartellaCerts();

// Folders of the exchange server.
QString DatiVersoSdI();
QString DatiVersoSdITest();
QString DatiDaSdI();
QString DatiDaSdITest();
// The monthly archive's root "Tespola/ArchivioSdI/".
QString ArchivioSdI();

// The delegation lists waiting for the FTP copy, and their history.
QString ElenchiDaInviare();
QString ElenchiStorico();

// FESDI in the program's private temporary folder, made (with its parents) when missing.
QString CartellaFESDI();

// ---- The run's certificates -----------------------------------------------------------

// The hub's certificates for a run: when the signing setting names no folder,
// the CERTS folder of the working share is set as that folder while the
// object lives, and the setting is taken away again when it goes.
class CertificatiHub
{
public:
    CertificatiHub();
    ~CertificatiHub();
    CertificatiHub(const CertificatiHub &) = delete;
    CertificatiHub &operator=(const CertificatiHub &) = delete;

private:
    bool m_impostata = false;
};

// ---- Journal rows ------------------------------------------------------------------------

// The month of a journal row by its supply name: the seven characters from
// the 16th ("FI.01234567890.2020366.0905.001.zip" -> "2020366"); none for a
// name too short to hold them (an empty name: a package not yet in a supply).
std::optional<QString> MeseRiga(const QString &nomeFornitura);

// The client identifier of a package name: from its third character up to
// the one before its first "_" ("" when the name has no "_" past the prefix).
QString IdentificativoPacchetto(const QString &nomePacchetto);
// A test package: its name, as journalled, ends with "TEST" (in capitals).
[[nodiscard]] bool PacchettoDiTest(const QString &nomePacchetto);

// ---- The lock file FlussiWeb.flag of the company folder -----------------------------------
//
// The hub's runs write into it the line naming the run, then who holds it: the
// PC, the process, the time, the program and the process's start
// (common/BloccoOccupato, CR LF line ends). A lock whose holder is gone is
// taken over by the next run: at once when its process of this PC has ended
// (or its number is another process's now); when it is another PC's, once
// this PC has seen it for LimiteBloccoAltroPc (elapsed time on this PC since
// its first sighting, kept beside the lock across starts; the time the lock
// carries, written by the other PC's clock, does not count). A file whose
// content is not in this form is the web transfer job's (or an older
// program's), held for as long as it lies there. Of several runs taking it at
// once, one holds it (BloccoOccupato::Prendi).

inline const QString NomeFileBlocco = QStringLiteral("FlussiWeb.flag");
// The lines the runs write into it.
inline const QString BloccoAcquisizioneClienti = QStringLiteral("Acquisizione Clienti - Conferma");
inline const QString BloccoAcquisizioneSdIAzzera = QStringLiteral("Acquisizione SDI - Azzera");
inline const QString BloccoAcquisizioneSdIConferma = QStringLiteral("Acquisizione SDI - Conferma");
// Seconds past which a lock of a run of another PC, whose process cannot be
// seen, is taken as left by a PC that stopped: no run lasts that long.
constexpr qint64 LimiteBloccoAltroPc = 12 * 3600;

// The lock file's path (the company folder, path slot 12).
QString FileBlocco();
// True when the lock file exists and its holder is not gone.
[[nodiscard]] bool VerificaBloccoFlussi();
// Creates the lock file holding the label and its holder, atomically: true
// when this call made it (taking over a lock whose holder is gone); false,
// the file untouched, when it is held (or cannot be made).
[[nodiscard]] bool ImpostaBloccoFlussi(const QString &etichetta);
// Deletes the lock file when it exists.
void RimuoviBloccoFlussi();

// The warning of a refusal by the lock (style 48, the window's caption): a
// line naming who holds it as the file says (the run, the PC, the process and
// since when; the web transfer job for a file not of the hub's runs), ending
// "bloccato!", then "Riprova più tardi".
QString TestoBloccoFlussi();

// A run's hold on the lock: takes it when built, releases it when it goes,
// on every path (only while the file is still the one it wrote). Preso()
// false: the lock was held by another party (the run warns and does nothing).
class GuardiaBloccoFlussi
{
public:
    explicit GuardiaBloccoFlussi(const QString &etichetta);
    ~GuardiaBloccoFlussi();
    GuardiaBloccoFlussi(const GuardiaBloccoFlussi &) = delete;
    GuardiaBloccoFlussi &operator=(const GuardiaBloccoFlussi &) = delete;
    [[nodiscard]] bool Preso() const { return m_preso; }

private:
    bool m_preso = false;
    QByteArray m_contenuto;
};

// ---- Steps of the runs -------------------------------------------------------------------

// Each run of the hub tells here every step it has done, by name, so that a
// test can stop the program at each of them; nobody hears them by default.
using OsservatorePassi = std::function<void(const QString &passo)>;
// Sets the observer; returns the one before.
OsservatorePassi ImpostaOsservatorePassi(OsservatorePassi osservatore);
void Passo(const QString &passo);

// ---- Hub mode and the archived month -------------------------------------------------------

// True while the hub database is open (the company in line is the hub's).
[[nodiscard]] bool HubDisponibile();
// What a hub window says when the company has no hub database, opening
// nothing (information icon, as the other options that are off say it).
inline const QString MessaggioHubNonDisponibile =
    QStringLiteral("Opzione non disponibile!\r\nLa gestione dei flussi SDI dell'intermediario non è attiva per "
                   "l'azienda in linea.");

// The folder of the archived month in view; "" for the current journals.
QString ArchivioSdISelezionato();
void ImpostaArchivioSdISelezionato(const QString &cartella);

} // namespace HubSdi
