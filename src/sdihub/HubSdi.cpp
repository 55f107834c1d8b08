#include "sdihub/HubSdi.h"

#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    percorso = percorso.trimmed();
    if (!percorso.isEmpty() && !percorso.endsWith(QLatin1Char('/')) && !percorso.endsWith(QLatin1Char('\\')))
        percorso += QLatin1Char('/');
    return percorso;
}

// A folder under a root; "" while the root is not set.
QString sotto(const QString &radice, const QString &nome)
{
    return radice.isEmpty() ? QString() : radice + nome + QLatin1Char('/');
}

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
    for (const auto &v : valori)
        ::Impostazioni::ScriviTesto(::Impostazioni::ChiaveProgramma, v.nome, v.valore);
}

QString TestoAccedereA(const QString &host)
{
    return QStringLiteral("Accedere a ") + host.toUpper();
}

QString NomeServer(const QString &host)
{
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
    if (!QDir().mkpath(c))
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Impossibile creare la cartella %1").arg(c),
                     QStringLiteral("HubSdi"));
    return c;
}

// ---- Journal rows --------------------------------------------------------------------------

std::optional<QString> MeseRiga(const QString &nomeFornitura)
{
    if (nomeFornitura.size() < 22)
        return std::nullopt;
    return nomeFornitura.mid(15, 7);
}

QString IdentificativoPacchetto(const QString &nomePacchetto)
{
    const qsizetype trattino = nomePacchetto.indexOf(QLatin1Char('_'), 2);
    return trattino < 0 ? QString() : nomePacchetto.mid(2, trattino - 2);
}

bool PacchettoDiTest(const QString &nomePacchetto)
{
    return nomePacchetto.endsWith(QLatin1String("TEST"), Qt::CaseSensitive);
}

// ---- Lock ----------------------------------------------------------------------------------

QString FileBlocco()
{
    return tg::Percorso(tg::PercorsoAzienda) + NomeFileBlocco;
}

bool VerificaBloccoFlussi()
{
    const QFileInfo f(FileBlocco());
    return f.exists() || f.isSymLink();
}

bool ImpostaBloccoFlussi(const QString &etichetta)
{
    // Create-new: of two parties starting at once only one makes the file.
    QFile f(FileBlocco());
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray riga = etichetta.toUtf8() + "\r\n";
    const bool scritto = f.write(riga) == riga.size() && f.flush();
    f.close();
    if (!scritto) {
        f.remove();
        return false;
    }
    return true;
}

void RimuoviBloccoFlussi()
{
    const QString f = FileBlocco();
    if (QFileInfo(f).exists() || QFileInfo(f).isSymLink())
        QFile::remove(f);
}

QString TestoBloccoFlussi()
{
    return QStringLiteral("Archivio dei flussi in uso da parte di ") + NomeTrasferimentoWeb() +
           QStringLiteral(": bloccato!\r\nRiprova più tardi");
}

GuardiaBloccoFlussi::GuardiaBloccoFlussi(const QString &etichetta) : m_preso(ImpostaBloccoFlussi(etichetta)) {}

GuardiaBloccoFlussi::~GuardiaBloccoFlussi()
{
    if (m_preso)
        RimuoviBloccoFlussi();
}

// ---- Hub mode and the archived month -------------------------------------------------------

bool HubDisponibile()
{
    return tg::DatabaseAperto(mDittaInLinea::ConnessioneHub);
}

QString ArchivioSdISelezionato()
{
    return g_archivioSelezionato;
}

void ImpostaArchivioSdISelezionato(const QString &cartella)
{
    g_archivioSelezionato = cartella;
}

} // namespace HubSdi
