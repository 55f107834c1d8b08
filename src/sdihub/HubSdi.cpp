/*
 * Gives the hub's settings, its folder paths, the lock that keeps two runs off the same journals,
 * and a few values shared by its windows. Folder functions join a fixed name to a root read from
 * the settings and give an empty string while that root is not set. A run takes the lock through
 * GuardiaBloccoFlussi, or through ImpostaBloccoFlussi paired with RimuoviBloccoFlussi, and
 * TestoBloccoFlussi words a refusal. The step observer and the selected month live in process-wide
 * variables.
 */
#include "sdihub/HubSdi.h"

#include "common/BloccoOccupato.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "einvoice/mCifraFirma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <mutex>
#include <utility>

namespace tg = tqGestioneTabelle;

namespace HubSdi {

namespace {

QString leggi(const QString &nome)
{
    return ::Impostazioni::LeggiTesto(::Impostazioni::ChiaveProgramma, nome).trimmed();
}

// A folder as the program joins names to it: "/" at its end ("" stays "").
QString cartella(QString percorso)
{
    // Trimmed before the test, so a setting of blanks counts as not set instead of becoming "/".
    // "C:/hub" gives "C:/hub/", and a path already ending in either slash is left alone.
    percorso = percorso.trimmed();
    if (!percorso.isEmpty() && !percorso.endsWith(QLatin1Char('/')) && !percorso.endsWith(QLatin1Char('\\')))
        percorso += QLatin1Char('/');
    return percorso;
}

// A folder under a root; "" while the root is not set.
QString sotto(const QString &radice, const QString &nome)
{
    // Without the empty test an unset root would give a relative path such as "EsitiFlussi/",
    // resolved under the current directory. The root must already end with a separator, as
    // cartella leaves it.
    return radice.isEmpty() ? QString() : radice + nome + QLatin1Char('/');
}

// Starts empty and is not saved, so the choice lasts as long as the process.
QString g_archivioSelezionato;

} // namespace

// ---- Settings ------------------------------------------------------------------------------

QString NodoIntermediario()
{
    return leggi(ImpostazioneNodo);
}

bool NodoValido(const QString &nodo)
{
    if (nodo.size() != 11)
        return false;
    // Compared with the plain digits 0 to 9, because QChar::isDigit would also accept the digits
    // of other scripts. Length and digits are the whole test; no check digit is computed.
    for (const QChar c : nodo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString RadiceSdiLocale()
{
    return cartella(leggi(ImpostazioneRadiceSdiLocale));
}

QString RadiceScambioSdI()
{
    return cartella(leggi(ImpostazioneRadiceScambio));
}

QString IndirizzoServerWeb()
{
    return leggi(ImpostazioneServerWeb);
}

QString HostSdiLocale()
{
    return leggi(ImpostazioneHostSdiLocale);
}

QString HostScambioSdI()
{
    return leggi(ImpostazioneHostScambio);
}

QString CartellaElenchiDeleghe()
{
    return cartella(leggi(ImpostazioneCartellaDeleghe));
}

QString CartellaInvioManuale()
{
    return cartella(leggi(ImpostazioneCartellaInvioManuale));
}

QString NomeTrasferimentoWeb()
{
    const QString nome = leggi(ImpostazioneNomeTrasferimento);
    return nome.isEmpty() ? NomeTrasferimentoPredefinito : nome;
}

Impostazioni LeggiImpostazioni()
{
    // The transfer name is read raw here, not through NomeTrasferimentoWeb: an unset one stays
    // empty, so saving these settings again does not store the default as if it had been chosen.
    return {.nodo = NodoIntermediario(),
            .radiceSdiLocale = RadiceSdiLocale(),
            .radiceScambio = RadiceScambioSdI(),
            .serverWeb = IndirizzoServerWeb(),
            .hostSdiLocale = HostSdiLocale(),
            .hostScambio = HostScambioSdI(),
            .cartellaDeleghe = CartellaElenchiDeleghe(),
            .cartellaInvioManuale = CartellaInvioManuale(),
            .nomeTrasferimento = leggi(ImpostazioneNomeTrasferimento)};
}

void ScriviImpostazioni(const Impostazioni &i)
{
    const QString nodo = i.nodo.trimmed();
    // Checked before anything is written, so a refused node leaves the stored settings as they
    // were.
    if (!NodoValido(nodo))
        throw Errore(CodiciErrore::ArgomentoNonValido, MessaggioNodoNonValido, QStringLiteral("HubSdi"));
    const struct
    {
        const QString &nome;
        QString valore;
    } valori[] = {
        {ImpostazioneNodo, nodo},
        {ImpostazioneRadiceSdiLocale, cartella(i.radiceSdiLocale)},
        {ImpostazioneRadiceScambio, cartella(i.radiceScambio)},
        {ImpostazioneServerWeb, i.serverWeb.trimmed()},
        {ImpostazioneHostSdiLocale, i.hostSdiLocale.trimmed()},
        {ImpostazioneHostScambio, i.hostScambio.trimmed()},
        {ImpostazioneCartellaDeleghe, cartella(i.cartellaDeleghe)},
        {ImpostazioneCartellaInvioManuale, cartella(i.cartellaInvioManuale)},
        {ImpostazioneNomeTrasferimento, i.nomeTrasferimento.trimmed()},
    };
    // The values have been trimmed and the folders given their closing separator above, in the
    // same form the readers return.
    for (const auto &v : valori)
        ::Impostazioni::ScriviTesto(::Impostazioni::ChiaveProgramma, v.nome, v.valore);
}

QString TestoAccedereA(const QString &host)
{
    return QStringLiteral("Accedere a ") + host.toUpper();
}

QString NomeServer(const QString &host)
{
    // The four backslashes in the source are two in the string: srv1 gives \\SRV1.
    return QStringLiteral("\\\\") + host.toUpper();
}

// ---- Folders -------------------------------------------------------------------------------

QString TempDatiDaClienti()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("TempDatiDaClienti"));
}
QString StoricoDatiDaClienti()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("StoricoDatiDaClienti"));
}
QString XMLDaClienti()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("XMLDaClienti"));
}
QString DatiVersoSdILocale()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("DatiVersoSdI"));
}
QString StoricoDatiVersoSdI()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("StoricoDatiVersoSdI"));
}
QString EsitiFlussi()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("EsitiFlussi"));
}
QString StoricoDatiDaSdI()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("StoricoDatiDaSdI"));
}
QString TempDatiDaSdI()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("TempDatiDaSdI"));
}
QString StoricoDatiDaSdIZip()
{
    // A folder in spite of its name, like DatiDaSdI.ER below: sotto adds the closing "/".
    return sotto(RadiceSdiLocale(), QStringLiteral("StoricoDatiDaSdI.zip"));
}
QString DatiDaSdIER()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("DatiDaSdI.ER"));
}
QString FileFOXml()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("FileFOXml"));
}
QString TempDatiVersoClienti()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("TempDatiVersoClienti"));
}
QString StoricoDatiVersoClienti()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("StoricoDatiVersoClienti"));
}
QString FEDaInviare()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("FEDaInviare"));
}
QString CartellaCerts()
{
    return sotto(RadiceSdiLocale(), QStringLiteral("CERTS"));
}

CertificatiHub::CertificatiHub()
{
    // A certificate folder already set is respected, and without a local root there is nothing to
    // set.
    if (!mCifraFirma::CartellaCertificati().isEmpty() || CartellaCerts().isEmpty())
        return;
    ::Impostazioni::ScriviTesto(::Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazioneCartellaCertificati,
                                CartellaCerts());
    m_impostata = true;
}

CertificatiHub::~CertificatiHub()
{
    // Only the setting this object wrote is removed, so one that was there before outlives it.
    if (m_impostata)
        ::Impostazioni::Elimina(::Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazioneCartellaCertificati);
}

QString DatiVersoSdI()
{
    return sotto(RadiceScambioSdI(), QStringLiteral("DatiVersoSdI"));
}
QString DatiVersoSdITest()
{
    return sotto(RadiceScambioSdI(), QStringLiteral("DatiVersoSdITest"));
}
QString DatiDaSdI()
{
    return sotto(RadiceScambioSdI(), QStringLiteral("DatiDaSdI"));
}
QString DatiDaSdITest()
{
    return sotto(RadiceScambioSdI(), QStringLiteral("DatiDaSdITest"));
}
QString ArchivioSdI()
{
    return sotto(RadiceScambioSdI(), QStringLiteral("Tespola/ArchivioSdI"));
}

QString ElenchiDaInviare()
{
    return sotto(CartellaElenchiDeleghe(), QStringLiteral("ElenchiDaInviare"));
}
QString ElenchiStorico()
{
    return sotto(CartellaElenchiDeleghe(), QStringLiteral("ElenchiStorico"));
}

QString CartellaFESDI()
{
    const QString c = tqVersioni::CartellaTemp() + QStringLiteral("FESDI/");
    // mkpath also succeeds when the folder is already there, so a path returned from here names an
    // existing folder.
    if (!QDir().mkpath(c))
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Impossibile creare la cartella %1").arg(c),
                     QStringLiteral("HubSdi"));
    return c;
}

// ---- Journal rows --------------------------------------------------------------------------

std::optional<QString> MeseRiga(const QString &nomeFornitura)
{
    // The month is characters 15 to 21 counted from 0, hence at least 22 of them:
    // "abcdefghijklmno2024-03.zip" gives "2024-03". A shorter name gives no value, which callers
    // can tell from an empty month.
    if (nomeFornitura.size() < 22)
        return std::nullopt;
    return nomeFornitura.mid(15, 7);
}

QString IdentificativoPacchetto(const QString &nomePacchetto)
{
    // The search starts after the two leading characters: "AB12345_X" gives "12345". A name with
    // no underscore from there on gives an empty string, and so does "AB_X".
    const qsizetype trattino = nomePacchetto.indexOf(QLatin1Char('_'), 2);
    return trattino < 0 ? QString() : nomePacchetto.mid(2, trattino - 2);
}

bool PacchettoDiTest(const QString &nomePacchetto)
{
    // The exact ending counts: a name closing with "TEST" matches, but "Test" or "TEST.zip" does
    // not.
    return nomePacchetto.endsWith(QLatin1String("TEST"), Qt::CaseSensitive);
}

// ---- Lock ----------------------------------------------------------------------------------

namespace {

// Who holds the lock as its content says; none when the content is not a hub
// run's (the web transfer job's, or an older program's).
std::optional<BloccoOccupato::Titolare> titolareHub(const QByteArray &contenuto)
{
    const BloccoOccupato::Titolare t = BloccoOccupato::Interpreta(contenuto);
    // One missing part is enough to make it not a hub run's, and abbandonato then never lets the
    // lock be taken over.
    if (!t.noto() || t.intestazione.isEmpty() || t.programma.isEmpty() || !t.scritto.isValid())
        return std::nullopt;
    return t;
}

// Abbandonato means that a lock file is there but may be taken over, so VerificaBloccoFlussi does
// not report it as a block.
enum class StatoBlocco { Libero, Tenuto, Abbandonato };

// True when the holder of what was read at the lock's name, or aside, is gone:
// a hub run's process of this PC that ended, or one this PC has seen for
// longer than LimiteBloccoAltroPc (elapsed time on this PC, whatever time it
// carries). A content that is not a hub run's (the web transfer job's, or
// what cannot be read as a short text) is held for as long as it lies there.
bool abbandonato(const QString &file, const BloccoOccupato::Lettura &letta)
{
    const std::optional<BloccoOccupato::Titolare> t =
        letta.leggibile ? titolareHub(letta.contenuto) : std::optional<BloccoOccupato::Titolare>();
    if (!t)
        return false;
    // The ages of the lock files as this program has seen them, call after call.
    static QHash<QString, BloccoOccupato::Eta> eta;
    // Guards the shared table of ages, which lasts as long as the process and may be reached from
    // several threads. It is released before the verdict, which needs only the copied seconds.
    static std::mutex mutexEta;
    qint64 secondi;
    {
        const std::lock_guard<std::mutex> guardia(mutexEta);
        secondi = eta[file].Secondi(file, letta, Orologio::Adesso());
    }
    return BloccoOccupato::Abbandonato(*t, secondi, LimiteBloccoAltroPc);
}

// The lock as it stands, as read.
StatoBlocco statoBlocco(BloccoOccupato::Lettura &letta)
{
    // What was read is handed back through letta, so callers judge or remove the lock on the same
    // content that gave the state, without a second read.
    const QString file = FileBlocco();
    letta = BloccoOccupato::Leggi(file);
    if (!letta.presente)
        return StatoBlocco::Libero;
    return abbandonato(file, letta) ? StatoBlocco::Abbandonato : StatoBlocco::Tenuto;
}

// Takes the lock: made anew when the name is free, or once the lock there is
// taken over from a holder that is gone; kept only while no lock another run
// holds lies aside (BloccoOccupato::Prendi), so that two runs never hold it.
bool prendi(const QByteArray &mio)
{
    const QString file = FileBlocco();
    if (BloccoOccupato::Prendi(file, mio, abbandonato))
        return true;
    BloccoOccupato::Lettura letta;
    // A lock that is held, or already free again, ends the attempt with false. After an abandoned
    // one is removed there is a single new try, which can still fail if another run gets in first;
    // nothing waits or loops here.
    if (statoBlocco(letta) != StatoBlocco::Abbandonato || !BloccoOccupato::TogliAbbandonato(file, letta, abbandonato))
        return false;
    return BloccoOccupato::Prendi(file, mio, abbandonato);
}

} // namespace

QString FileBlocco()
{
    return tg::Percorso(tg::PercorsoAzienda) + NomeFileBlocco;
}

bool VerificaBloccoFlussi()
{
    BloccoOccupato::Lettura letta;
    // True only for the moment of the call. A run that needs the lock must take it and check the
    // result, since another can take it right after this answer.
    return statoBlocco(letta) == StatoBlocco::Tenuto;
}

bool ImpostaBloccoFlussi(const QString &etichetta)
{
    // The content is not kept, so the lock taken here is removed by RimuoviBloccoFlussi, which
    // goes by the name alone.
    return prendi(BloccoOccupato::Contenuto(etichetta, "\r\n"));
}

void RimuoviBloccoFlussi()
{
    const QString f = FileBlocco();
    // exists() follows links and is false for one whose target is gone, so the link itself is
    // tested too.
    if (QFileInfo(f).exists() || QFileInfo(f).isSymLink())
        QFile::remove(f);
}

QString TestoBloccoFlussi()
{
    const QString riprova = QStringLiteral(": bloccato!\r\nRiprova più tardi");
    BloccoOccupato::Lettura letta;
    // The lock is read again, so it may have changed since the refusal. When it is no longer held,
    // or its content names no hub run, the message falls back to the web transfer job's name.
    if (statoBlocco(letta) == StatoBlocco::Tenuto)
        if (const std::optional<BloccoOccupato::Titolare> t = titolareHub(letta.contenuto))
            return QStringLiteral("Archivio dei flussi in uso da parte di %1 (%2) sul PC %3, processo %4, dalle %5")
                       .arg(t->programma, t->intestazione, t->host)
                       .arg(t->pid)
                       .arg(t->scritto.toLocalTime().toString(QStringLiteral("HH:mm:ss del dd/MM/yyyy"))) +
                   riprova;
    return QStringLiteral("Archivio dei flussi in uso da parte di ") + NomeTrasferimentoWeb() + riprova;
}

GuardiaBloccoFlussi::GuardiaBloccoFlussi(const QString &etichetta)
    : m_contenuto(BloccoOccupato::Contenuto(etichetta, "\r\n"))
{
    // The content is built once and stored, because the destructor must hand Rilascia the same
    // bytes that were written. Callers have to check whether the lock was taken; a refusal does
    // not throw.
    m_preso = prendi(m_contenuto);
}

GuardiaBloccoFlussi::~GuardiaBloccoFlussi()
{
    if (!m_preso)
        return;
    // Only the lock this run wrote: one taken over meanwhile is another's.
    BloccoOccupato::Rilascia(FileBlocco(), m_contenuto);
}

// ---- Steps of the runs -------------------------------------------------------------------

namespace {

// Built at first use, so it does not depend on the order in which static objects are initialised.
OsservatorePassi &osservatorePassi()
{
    static OsservatorePassi o;
    return o;
}

} // namespace

OsservatorePassi ImpostaOsservatorePassi(OsservatorePassi osservatore)
{
    // The previous observer is returned so that a caller can put it back when its run ends.
    return std::exchange(osservatorePassi(), std::move(osservatore));
}

void Passo(const QString &passo)
{
    // With no observer set the step is dropped. Otherwise the observer runs inside this call, and
    // the run waits until it returns.
    if (osservatorePassi())
        osservatorePassi()(passo);
}

// ---- Hub mode and the archived month -------------------------------------------------------

bool HubDisponibile()
{
    // Follows the connection as it is now, so the answer can change when the hub database is
    // opened or closed.
    return tg::DatabaseAperto(mDittaInLinea::ConnessioneHub);
}

QString ArchivioSdISelezionato()
{
    return g_archivioSelezionato;
}

void ImpostaArchivioSdISelezionato(const QString &cartella)
{
    // Stored as given, without a check. A detail window reads it once in InizializzaForm, so a
    // later change does not move the source it has already opened.
    g_archivioSelezionato = cartella;
}

} // namespace HubSdi
