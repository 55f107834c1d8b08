/*
 * Finds and starts the remote-assistance tool. Settings under the program's key take precedence
 * over built-in values for the command, its folder and the download address, and blank ones count
 * as not set. ChiudiSessioneAttiva deals with a session already running, and AvviaStrumento
 * launches the command that ComandoStrumento works out for today.
 */
#include "shell/TeleAssistenza.h"

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "shell/Edizione.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace TeleAssistenza {

QDate DataCambioStrumento()
{
    return QDate::fromString(QStringLiteral("10/05/2021"), QStringLiteral("dd/MM/yyyy"));
}

// The day of the change already counts as new: the older file is chosen only for dates before it.
QString FileStrumento(const QDate &oggi)
{
    return oggi >= DataCambioStrumento() ? QStringLiteral("TeamViewerQS_15.exe")
                                         : QStringLiteral("TeamViewerQS_it.exe");
}

QString CartellaStrumento()
{
    QString cartella = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ImpostazioneCartella).trimmed();
    if (cartella.isEmpty())
        cartella = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma) + QStringLiteral("TeleAssistenza");
    if (!cartella.endsWith(QLatin1Char('/')))
        cartella += QLatin1Char('/');
    return cartella;
}

// A command in the settings replaces folder and file name together, so the date then has no
// effect.
QString ComandoStrumento(const QDate &oggi)
{
    const QString comando = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ImpostazioneComando).trimmed();
    return comando.isEmpty() ? CartellaStrumento() + FileStrumento(oggi) : comando;
}

QUrl IndirizzoScaricamento()
{
    const QString indirizzo = Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ImpostazioneIndirizzo).trimmed();
    return QUrl(indirizzo.isEmpty() ? Edizione::SitoProduttore + QStringLiteral("/teleassistenza") : indirizzo);
}

QString DomandaSessioneAttiva()
{
    return QStringLiteral("È già attiva una sessione di TeamViewer.\r\n"
                          "Verrà chiusa automaticamente e attivata la TeleAssistenza compatibile.\r\n"
                          "Al riavvio del computer verrà ripristinata la situazione attuale.\r\n"
                          "Vuoi continuare?");
}

// True means the caller may go on: no session was running, or the user agreed to end it. Any
// answer but Yes leaves the session alone and gives false.
bool ChiudiSessioneAttiva(const QString &titolo)
{
    if (!tqSistema::ProcessoAttivo(ProcessoSessione))
        return true;
    if (tqSistema::Messaggio(DomandaSessioneAttiva(), tqSistema::vbYesNo + tqSistema::vbQuestion, titolo) !=
        tqSistema::vbYes)
        return false;
    tqSistema::TerminaProcesso(ProcessoSessione);
    QCoreApplication::processEvents();
    return true;
}

bool AvviaStrumento()
{
    const QString comando = ComandoStrumento(Orologio::Oggi());
    const QFileInfo fi(comando);
    // The whole command must be the path of an existing file; a setting with arguments after the
    // path fails isFile() and leads to the message.
    if (fi.isFile() && QProcess::startDetached(comando, {}, fi.absolutePath()))
        return true;
    tqSistema::Messaggio(QStringLiteral("Impossibile avviare il programma di TeleAssistenza:\r\n") + comando,
                         tqSistema::vbExclamation, QStringLiteral("TeleAssistenza"));
    return false;
}

} // namespace TeleAssistenza
