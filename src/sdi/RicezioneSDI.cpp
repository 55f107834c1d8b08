/*
 * Fetches files from the intermediary's FTP server by turning the client's signals into calls that
 * wait. Collega opens a session on one folder; then ScaricaDatiServizio or
 * ScaricaPacchettiRicevuti lists it, passes names through Scarica and ends the session. Attendi
 * carries each command, and its outcome lives in m_fatto and m_esito, so one command at a time can
 * be pending. Files leave the server after they are in place locally, and packages also after
 * their database row is written. ScriviPaginaDatiServizio needs no session: it fills a local HTML
 * template.
 */
#include "sdi/RicezioneSDI.h"

#include "common/Codifiche.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/ServiziAzienda.h"
#include "platform/VerificaFtp.h"
#include "platform/cClientFtp.h"
#include "sdi/ArchivioMultiDiarioFE.h"
#include "sdi/FileCartelleFE.h"
#include "sdi/TrasmissioneSDI.h"
#include "shell/Edizione.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

namespace tg = tqGestioneTabelle;

namespace {

// Read from the settings at each call and trimmed, so the folder on the server, the file names and
// the database column use the same form of the code.
QString casella()
{
    return ServiziAzienda::CodiceClienteIntermediario().trimmed();
}

// isFile follows links, so a link to a regular file would pass without the second test.
bool fileRegolare(const QString &percorso)
{
    const QFileInfo fi(percorso);
    return fi.isFile() && !fi.isSymLink();
}

} // namespace

const QString RicezioneSDI::TitoloScambio = QStringLiteral("Scambio SdI");

// The full stop is added here, so a cause is passed without one.
QString RicezioneSDI::TestoNonCollegato(const QString &cCausa)
{
    return QStringLiteral("Non è stato possibile collegarsi al Sistema di Interscambio: ") + cCausa + QLatin1Char('.');
}

RicezioneSDI::RicezioneSDI(QObject *parent) : QObject(parent) {}

// May still run the event loop while the server is told to quit.
RicezioneSDI::~RicezioneSDI()
{
    Scollega();
}

QString RicezioneSDI::PaginaDatiServizio()
{
    return tg::Percorso(tg::PercorsoFE) + QStringLiteral("DatiServizio") + Edizione::NomeProgramma +
           QStringLiteral(".HTM");
}

QString RicezioneSDI::ModelloPaginaDatiServizio()
{
    return tg::Percorso(tg::PercorsoProgramma) + QStringLiteral("DatiServizio") + Edizione::NomeProgramma +
           QStringLiteral(".HTM");
}

// The flags are reset before the command is given, because an answer that arrives inside comando()
// must not be wiped; the loop is then skipped. Otherwise events are processed, sleeping between
// them, until a completion signal sets m_fatto. Outcome 0 is success. Other slots of the program
// can run before this returns.
bool RicezioneSDI::Attendi(const std::function<void()> &comando)
{
    m_fatto = false;
    m_esito = 0;
    comando();
    QEventLoop ciclo;
    while (!m_fatto)
        ciclo.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return m_esito == 0;
}

bool RicezioneSDI::Collega(bool lDatiServizio)
{
    Scollega();
    m_erroreImpostazioni = false;
    m_causa.clear();
    const TrasmissioneSDI::Accesso accesso = TrasmissioneSDI::Accesso::DaImpostazioni();
    if (accesso.cServer.isEmpty()) {
        m_erroreImpostazioni = true;
        m_causa = QStringLiteral("server FTP dell'intermediario non impostato");
        return false;
    }
    // The code becomes a folder name on the server, so it must be a plain one. The service folder
    // has a fixed name and needs no code here; ScaricaDatiServizio checks it later.
    if (!lDatiServizio && !FileCartelleFE::NomeSemplice(casella())) {
        m_erroreImpostazioni = true;
        m_causa = casella().isEmpty() ? QStringLiteral("codice cliente presso l'intermediario non impostato")
                                      : QStringLiteral("codice cliente presso l'intermediario non valido");
        return false;
    }
    m_ftp = std::make_unique<cClientFtp>();
    m_ftp->ServerFtp = accesso.cServer;
    m_ftp->UtenteFtp = accesso.cUtente;
    m_ftp->PasswordFtp = accesso.cPassword;
    cClientFtp *ftp = m_ftp.get();
    // One handler serves all six completion signals: with a single command pending, whichever
    // signal comes belongs to it.
    auto fine = [this](int esito) {
        m_esito = esito;
        m_fatto = true;
    };
    for (auto segnale : {&cClientFtp::OnConnect, &cClientFtp::OnSetCurrentDirectory, &cClientFtp::OnEnumFiles,
                         &cClientFtp::OnDownloadFile, &cClientFtp::OnDeleteFile, &cClientFtp::OnQuitSession})
        connect(ftp, segnale, this, fine);
    connect(ftp, &cClientFtp::OnStateChange, this, [this](int stato) { emit Stato(cClientFtp::TestoStato(stato)); });
    if (!Attendi([ftp] { ftp->ApriConnessione(); })) {
        // m_esito still holds this command's outcome; the next Attendi overwrites it, so the cause
        // is taken at once. The client object stays until the next Collega, Scollega or the
        // destructor.
        m_causa = VerificaFtp::Causa(m_esito, accesso.cServer);
        return false;
    }
    const QString sottocartella =
        QStringLiteral("DatiVersoClienti/") + (lDatiServizio ? QStringLiteral("DatiServizio") : casella());
    // Joined without a separator, so a base folder that is not empty must end with its own slash.
    // With code 123 and base "/x/" the result is "/x/DatiVersoClienti/123".
    const QString cartella = accesso.cCartellaBase + sottocartella;
    if (!Attendi([ftp, cartella] { ftp->CambiaCartella(cartella); })) {
        m_causa = VerificaFtp::Causa(m_esito, accesso.cServer, sottocartella);
        return false;
    }
    return true;
}

void RicezioneSDI::Scollega()
{
    if (!m_ftp)
        return;
    // A busy client cannot be given the quit command, so its session is released directly. The
    // outcome of quitting does not matter either way.
    if (!m_ftp->Occupato())
        (void)Attendi([this] { m_ftp->TerminaSessione(); });
    m_ftp->RilasciaSessione();
    m_ftp.reset();
}

// An empty list can mean an empty folder, no session or a failed listing; callers do not tell them
// apart. Names passed over add up in m_scartati across calls.
QStringList RicezioneSDI::Elenco()
{
    if (!m_ftp || !Attendi([this] { m_ftp->ElencaFile(); }))
        return {};
    QStringList nomi;
    for (const QString &nome : m_ftp->ElencoRemoto()) {
        if (FileCartelleFE::NomeSemplice(nome)) {
            nomi << nome;
        } else {
            m_scartati << nome;
            qWarning("Ricezione SDI: nome di file non valido ignorato: %s", qUtf8Printable(nome));
        }
    }
    return nomi;
}

bool RicezioneSDI::Scarica(const QString &nome, const QString &cartella, bool lZip)
{
    // "A.ZIP" is downloaded as "_A.ZIP.TMP". cartella must end with a separator. A leftover of an
    // earlier attempt is removed first.
    const QString temporaneo = cartella + QLatin1Char('_') + nome + QStringLiteral(".TMP");
    QFile::remove(temporaneo);
    const bool scaricato = Attendi([this, nome, temporaneo] { m_ftp->ScaricaFile(nome, temporaneo, true); });
    bool valido = scaricato && fileRegolare(temporaneo);
    if (valido && lZip) {
        // A package cut short has no directory at its end: libzip refuses it.
        try {
            (void)tqSistema::ContaFileZip(temporaneo);
        } catch (const Errore &) {
            valido = false;
        }
    }
    if (valido) {
        const QString destinazione = cartella + nome;
        // The old file goes only once the new one has passed its checks, so a failed download
        // leaves it untouched. Removing it first also lets rename work where it refuses an
        // existing target.
        QFile::remove(destinazione);
        valido =
            std::rename(QFile::encodeName(temporaneo).constData(), QFile::encodeName(destinazione).constData()) == 0;
    }
    if (!valido)
        QFile::remove(temporaneo);
    return valido;
}

void RicezioneSDI::ScaricaDatiServizio()
{
    const QString c = casella();
    const QStringList nomi = Elenco();
    const QString cartella = tg::Percorso(tg::PercorsoFE);
    // Collega does not check the code for the service folder, so it is checked here before it
    // forms file names. If it is not plain, nothing is downloaded, but the session still ends.
    if (FileCartelleFE::NomeSemplice(c)) {
        for (const QString &nome : nomi) {
            if (nome != c + QStringLiteral(".xml") && nome != c + QStringLiteral(".pdf"))
                continue;
            if (Scarica(nome, cartella, false)) {
                (void)Attendi([this, nome] { m_ftp->EliminaFile(nome); });
                m_nuoviDati = true;
            }
        }
    }
    Scollega();
}

bool RicezioneSDI::ScaricaPacchettiRicevuti()
{
    const QStringList nomi = Elenco();
    const QString lavoro = tg::Percorso(tg::PercorsoTempFE);
    const QString storico = tg::Percorso(tg::PercorsoStoricoFE);
    FileCondivisi::CreaCartellaCondivisa(lavoro);
    FileCondivisi::CreaCartellaCondivisa(storico);

    const QString fe = ArchivioMultiDiarioFE::ConnessioneFE;
    // Remembered so that a database someone else opened is left open at the end.
    const bool giaAperto = tg::DatabaseAperto(fe);
    bool aperto = giaAperto;
    try {
        aperto = aperto || tg::ApriDatabase(tg::PercorsoFE, ArchivioMultiDiarioFE::NomeDatabase, fe, QString(), false,
                                            false, true);
    } catch (const std::exception &e) {
        qWarning("Ricezione SDI: %s", e.what());
        aperto = false;
    }
    // Settled before the first download: a package that could not be recorded is not fetched.
    // Opening can fail by returning false or by throwing, and both end here.
    if (!aperto) {
        m_causa = QStringLiteral("l'archivio GestioneFE non si è potuto aprire");
        Scollega();
        return false;
    }
    const auto db = tg::ConnessioneCondivisa(fe);
    for (const QString &nome : nomi) {
        if (!nome.toUpper().endsWith(QLatin1String(".ZIP")))
            continue;
        // A package whose download fails stays on the server for the next start.
        if (!Scarica(nome, lavoro, true))
            continue;
        QString motivo;
        // A failed history copy is only logged; the package is still recorded and removed from the
        // server.
        if (!FileCondivisi::Copia(lavoro + nome, storico + nome, FileCondivisi::LimitePacchetto, &motivo))
            qWarning("Ricezione SDI: copia nello storico non riuscita: %s", qUtf8Printable(motivo));
        try {
            // The identifier is the name up to its first dot, cut to 28 characters: "ABC.2.zip"
            // gives "ABC".
            const qsizetype punto = nome.indexOf(QLatin1Char('.'));
            db->Esegui(QStringLiteral("INSERT INTO MultiDiarioFlussiSDI (NomeFileZip, DataOra, TipoFlusso, "
                                      "IdentificativoFiscaleAzienda, NumeroRegistrazioneProgramma, CodiceProgramma, "
                                      "Inviato, Info) VALUES (?, ?, 2, ?, ?, ?, 0, '')"),
                       {nome, Orologio::Adesso().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                        (punto >= 0 ? nome.left(punto) : nome).left(28), casella().left(20),
                        ArchivioMultiDiarioFE::CodiceProgramma});
        } catch (const std::exception &e) {
            // Not recorded: the package stays on the server and comes again.
            qWarning("Ricezione SDI: %s", e.what());
            QFile::remove(lavoro + nome);
            continue;
        }
        // Counted once the row is written, whatever the outcome of the deletion that follows.
        ++m_conteggio;
        (void)Attendi([this, nome] { m_ftp->EliminaFile(nome); });
    }
    if (!giaAperto)
        tg::ChiudiDatabase(fe);
    Scollega();
    return true;
}

bool RicezioneSDI::ScriviPaginaDatiServizio()
{
    QByteArray modello;
    if (!FileCondivisi::Leggi(ModelloPaginaDatiServizio(), FileCondivisi::LimitePagina, modello))
        return false;
    const QString pdf = tg::Percorso(tg::PercorsoFE) + casella() + QStringLiteral(".pdf");
    // Encoded twice for two readers: a space in the path becomes %20 for the URL, then an
    // ampersand becomes &amp; for the HTML. The PDF's existence is not checked.
    const QString indirizzo = QUrl::fromLocalFile(pdf).toString(QUrl::FullyEncoded).toHtmlEscaped();
    QString testo = Codifiche::daWindows1252(modello);
    testo.replace(QStringLiteral("[@NomeFile]"), indirizzo);
    return FileCondivisi::Scrivi(PaginaDatiServizio(), Codifiche::aWindows1252(testo));
}
