/*
 * Exchanges requests, lists and replies with the support service over FTP, and carries a request
 * from the company's archives to the record of its sending. Each exchange opens its own session
 * with Collega, runs its commands one after another and ends with Disconnetti. The FTP client
 * reports by signals; Attendi turns them into blocking calls by running the event loop, with
 * m_evento, m_errore, m_annullato and m_causa as shared state. Uploads go through CaricaERinomina,
 * and Invia puts preparation, clean-up and recording around InviaRichiesta.
 */
#include "cases/ScambioAssistenza.h"

#include "cases/ArchivioAssistenza.h"
#include "cases/ControlliAssistenza.h"
#include "cases/RichiestaAssistenza.h"
#include "common/CauseErrori.h"
#include "common/Codifiche.h"
#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "platform/ImpostazioniProgramma.h"
#include "platform/Segreti.h"
#include "shell/Edizione.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ca = ControlliAssistenza;
namespace tg = tqGestioneTabelle;

namespace {

const QString ChiaveServizio = Impostazioni::ChiaveProgramma + QStringLiteral("\\ServizioAssistenza");

} // namespace

ScambioAssistenza::Impostazioni ScambioAssistenza::Impostazioni::DaImpostazioni()
{
    // Inside this struct the plain name Impostazioni means the struct itself; the leading ::
    // reaches the program-wide settings of the same name.
    Impostazioni i;
    i.cServer = ::Impostazioni::LeggiTesto(ChiaveServizio, QStringLiteral("Server"));
    i.cUtente = ::Impostazioni::LeggiTesto(ChiaveServizio, QStringLiteral("Utente"));
    i.cPassword = Segreti::Leggi(ImpostazioniProgramma::PasswordAssistenza());
    i.cPercorsoBase = ::Impostazioni::LeggiTesto(ChiaveServizio, QStringLiteral("PercorsoBase"));
    i.cCodiceInstallazione =
        ::Impostazioni::LeggiTesto(::Impostazioni::ChiaveProgramma, QStringLiteral("CodiceInstallazione"));
    i.cIntestazioneInstallazione =
        ::Impostazioni::LeggiTesto(::Impostazioni::ChiaveProgramma, QStringLiteral("IntestazioneInstallazione"));
    return i;
}

// The counterpart of DaImpostazioni: the same six values under the same keys, so a change in one
// needs the same change in the other. The password goes through Segreti, apart from the other
// texts.
void ScambioAssistenza::Impostazioni::Scrivi(const Impostazioni &i)
{
    ::Impostazioni::ScriviTesto(ChiaveServizio, QStringLiteral("Server"), i.cServer);
    ::Impostazioni::ScriviTesto(ChiaveServizio, QStringLiteral("Utente"), i.cUtente);
    (void)Segreti::Scrivi(ImpostazioniProgramma::PasswordAssistenza(), i.cPassword);
    ::Impostazioni::ScriviTesto(ChiaveServizio, QStringLiteral("PercorsoBase"), i.cPercorsoBase);
    ::Impostazioni::ScriviTesto(::Impostazioni::ChiaveProgramma, QStringLiteral("CodiceInstallazione"),
                                i.cCodiceInstallazione);
    ::Impostazioni::ScriviTesto(::Impostazioni::ChiaveProgramma, QStringLiteral("IntestazioneInstallazione"),
                                i.cIntestazioneInstallazione);
}

ScambioAssistenza::ScambioAssistenza(const Impostazioni &impostazioni, QObject *parent)
    : ScambioAssistenza(impostazioni, cClientFtp::Opzioni::DaImpostazioni(), parent)
{
}

ScambioAssistenza::ScambioAssistenza(const Impostazioni &impostazioni, const cClientFtp::Opzioni &opzioni,
                                     QObject *parent)
    : QObject(parent), m_impostazioni(impostazioni), m_opzioni(opzioni)
{
}

ScambioAssistenza::~ScambioAssistenza()
{
    Disconnetti();
}

bool ScambioAssistenza::Attendi(bool lAnnullabile)
{
    // WaitForMoreEvents sleeps until something arrives. User events are handled too, so Annulla or
    // another slot can run in the middle of this loop, and callers must expect the flags to have
    // changed on return.
    while (!m_evento && !(lAnnullabile && m_annullato))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const bool arrivato = m_evento;
    // The completion is used up here, or the next command would seem finished before it began.
    m_evento = false;
    return arrivato;
}

// Starts one FTP command and returns when its completion signal has come, true when it ended
// without error. Commands must not overlap: all completions set the same flag, so one would be
// taken for the other. If the signal comes while comando is still running, m_evento is already set
// and the wait ends at once.
bool ScambioAssistenza::Esegui(const std::function<void()> &comando)
{
    comando();
    Attendi();
    return !m_errore;
}

// Opens the connection and enters the given folder below the service's base path. On false the
// client object still exists, so callers follow up with Disconnetti in that case too.
bool ScambioAssistenza::Collega(const QString &cCartella)
{
    if (TestoPasso)
        TestoPasso(QStringLiteral("Connessione al server del Servizio assistenza..."));
    // A cancellation from before this point is forgotten; only one made during the new session
    // counts.
    m_evento = m_errore = m_annullato = false;
    m_causa.clear();
    m_ftp = std::make_unique<cClientFtp>(m_opzioni);
    // The first failure is the cause: the clean-up after it may fail too.
    const auto completato = [this](int esito) {
        m_evento = true;
        m_errore = esito != 0;
        if (m_errore && m_causa.isEmpty())
            m_causa = cClientFtp::Causa(esito);
    };
    cClientFtp *f = m_ftp.get();
    // These signals can share one handler because each of them reports the end of a command with a
    // result code. A command whose completion is not in the list would leave Attendi waiting.
    for (auto segnale :
         {&cClientFtp::OnConnect, &cClientFtp::OnSetCurrentDirectory, &cClientFtp::OnEnumFiles,
          &cClientFtp::OnDownloadFile, &cClientFtp::OnUploadFile, &cClientFtp::OnRenameFile, &cClientFtp::OnDeleteFile})
        connect(f, segnale, this, completato);
    connect(f, &cClientFtp::OnDataTransferProgress, this, [this](qint64 n) {
        if (Progresso)
            Progresso(n);
    });
    connect(f, &cClientFtp::OnStateChange, this, [this](int s) {
        if (StatoSessione)
            StatoSessione(s);
    });
    f->ServerFtp = m_impostazioni.cServer;
    f->UtenteFtp = m_impostazioni.cUtente;
    f->PasswordFtp = m_impostazioni.cPassword;
    // Without a server name no command is started, and m_causa stays empty.
    if (m_impostazioni.cServer.isEmpty() || !Esegui([f] { f->ApriConnessione(); }))
        return false;
    // No separator is added after the base path: "/dati/" gives "/dati/ASSISTENZA/" followed by
    // cCartella.
    const QString percorso = m_impostazioni.cPercorsoBase + QStringLiteral("ASSISTENZA/") + cCartella;
    return Esegui([f, percorso] { f->CambiaCartella(percorso); });
}

void ScambioAssistenza::Disconnetti()
{
    // A second call finds no client and does nothing, which lets the destructor call this whether
    // or not a session is open.
    if (!m_ftp)
        return;
    if (TestoPasso)
        TestoPasso(QStringLiteral("Disconnessione dal server del Servizio assistenza..."));
    m_ftp->TerminaSessione();
    m_ftp->RilasciaSessione();
    m_ftp.reset();
}

// Lists the current remote folder and looks for the name without regard to case, so "a.tqb" counts
// as taken when "A.TQB" is there. The return value tells whether the listing worked; on false
// lEsiste is left as it was and says nothing.
bool ScambioAssistenza::NomeRemotoEsiste(const QString &cNome, bool &lEsiste)
{
    cClientFtp *f = m_ftp.get();
    if (!Esegui([f] { f->ElencaFile(); }))
        return false;
    lEsiste = false;
    for (const QString &n : f->ElencoRemoto())
        lEsiste = lEsiste || n.compare(cNome, Qt::CaseInsensitive) == 0;
    return true;
}

// Uploads under a temporary name and renames at the end, so the final name appears only after the
// upload has completed. It needs a session that Collega has already brought into the target
// folder, and leaves it open, so InviaElenco can try further names.
ScambioAssistenza::Esito ScambioAssistenza::CaricaERinomina(const QString &cLocale, const QString &cFinale)
{
    cClientFtp *f = m_ftp.get();
    // The final name is asked for before anything is sent: a name taken costs
    // no upload of the whole archive.
    bool esiste = false;
    if (!NomeRemotoEsiste(cFinale, esiste))
        return Esito::Errore;
    if (esiste)
        return Esito::NomeOccupato;

    const QString temporaneo = ca::NomeTemporaneo(cFinale);
    // From here on every way out but success takes the temporary name away.
    const auto scarta = [this, f, temporaneo](Esito e) {
        // The outcome e was fixed by the caller; whether the deletion works changes m_errore but
        // not the result.
        Esegui([f, temporaneo] { f->EliminaFile(temporaneo); });
        return e;
    };
    f->InviaFile(cLocale, temporaneo, 0);
    const bool completato = Attendi(true);
    // Tested before m_errore: a stopped upload may also end in an error, yet it has to be reported
    // as cancelled. An upload that finished just as the user cancelled is removed as well.
    if (m_annullato) {
        // The stopped upload still completes; then its part goes.
        f->InterrompiComando();
        if (!completato)
            Attendi();
        return scarta(Esito::Annullato);
    }
    if (m_errore)
        return scarta(Esito::Errore);
    // Asked again just before the rename, which never goes over a file that
    // another installation put there during the upload.
    if (!NomeRemotoEsiste(cFinale, esiste))
        return scarta(Esito::Errore);
    if (esiste)
        return scarta(Esito::NomeOccupato);
    if (!Esegui([f, temporaneo, cFinale] { f->RinominaFile(temporaneo, cFinale); }))
        return scarta(Esito::Errore);
    return Esito::Riuscito;
}

ScambioAssistenza::Esito ScambioAssistenza::InviaRichiesta(const QString &cArchivio, const QString &cProtocollo,
                                                           bool lProva)
{
    // Collega clears the cause too, but a refused protocol returns before reaching it.
    m_causa.clear();
    if (!ca::ProtocolloValido(cProtocollo))
        return Esito::Errore;
    // A test goes into the folder that CercaRisposte reads, so it can come back as a reply to its
    // own conversation.
    if (!Collega(lProva ? ca::CartellaRicezione : ca::CartellaInvio)) {
        // Cancelling while connecting can also make Collega fail; the flag tells this from a real
        // connection error.
        const Esito e = m_annullato ? Esito::Annullato : Esito::ErroreConnessione;
        Disconnetti();
        return e;
    }
    if (TestoPasso)
        TestoPasso(QStringLiteral("Invio archivi al Servizio Assistenza in corso..."));
    const Esito e = CaricaERinomina(cArchivio, ca::NomeArchivio(cProtocollo));
    Disconnetti();
    return e;
}

ScambioAssistenza::Esito ScambioAssistenza::InviaElenco(const QString &cFile, const QDateTime &momento)
{
    if (!Collega(ca::CartellaInvio)) {
        Disconnetti();
        return Esito::ErroreConnessione;
    }
    const QString base = ca::NomeElenco(m_impostazioni.cCodiceInstallazione, momento);
    Esito e = Esito::NomeOccupato;
    // Only a taken name leads to another try, with n from 0 to 99; success or another failure ends
    // the loop. If all 100 names are taken, NomeOccupato is returned.
    for (int n = 0; n < 100 && e == Esito::NomeOccupato; ++n)
        e = CaricaERinomina(cFile, ca::NomeElencoFinale(base, n));
    Disconnetti();
    return e;
}

ScambioAssistenza::Esito ScambioAssistenza::CercaRisposte(ArchivioAssistenza &archivio, QList<Risposta> &risposte)
{
    risposte.clear();
    // With no conversation of ours nothing can be waiting: no session at all.
    if (archivio.Cronologia().empty())
        return Esito::Riuscito;
    if (!Collega(ca::CartellaRicezione)) {
        Disconnetti();
        return Esito::ErroreConnessione;
    }
    if (TestoPasso)
        TestoPasso(QStringLiteral("Ricerca nuovi messaggi..."));
    cClientFtp *f = m_ftp.get();
    if (!Esegui([f] { f->ElencaFile(true); })) {
        Disconnetti();
        return Esito::Errore;
    }
    for (const cClientFtp::VoceFtp &v : f->ElencoDettagliato()) {
        const QString protocollo = ca::ProtocolloDaNome(v.NomeRemoto);
        // Names that yield no protocol, or one this archive does not hold, are passed over.
        if (protocollo.isEmpty() || !archivio.EsisteProtocollo(protocollo))
            continue;
        risposte << Risposta{v.NomeRemoto, protocollo, v.DataOraRemota, qMax<qint64>(0, v.DimensioneRemota)};
    }
    Disconnetti();
    return Esito::Riuscito;
}

// Downloads, unpacks and records the replies in list order and stops at the first failure. Those
// recorded before it stay recorded and are counted in nRegistrate even when the result is Errore,
// so a caller has to look at both.
ScambioAssistenza::Esito ScambioAssistenza::RiceviRisposte(ArchivioAssistenza &archivio,
                                                           const QList<Risposta> &risposte, int &nRegistrate,
                                                           QString *cErrore)
{
    nRegistrate = 0;
    if (!Collega(ca::CartellaRicezione)) {
        Disconnetti();
        return Esito::ErroreConnessione;
    }
    cClientFtp *f = m_ftp.get();
    const QString temp = tqVersioni::CartellaTemp();
    const QString cartellaRisposta = temp + ca::Programma + QLatin1Char('/');
    Esito esito = Esito::Riuscito;
    for (int i = 0; i < risposte.size(); ++i) {
        const Risposta &r = risposte.at(i);
        if (TestoPasso)
            TestoPasso(QStringLiteral("Ricezione %1 di %2 messaggi in corso...").arg(i + 1).arg(risposte.size()));
        const QString locale = temp + r.cNomeRemoto;
        if (!Esegui([f, r, locale] { f->ScaricaFile(r.cNomeRemoto, locale, true); })) {
            if (cErrore)
                *cErrore = m_causa;
            esito = Esito::Errore;
            break;
        }
        try {
            // Emptied for each reply, or files from the one before would be taken for attachments
            // of this one.
            QDir(cartellaRisposta).removeRecursively();
            QDir().mkpath(cartellaRisposta);
            tqSistema::EstraiZip(cartellaRisposta, locale);
            QFile testo(cartellaRisposta + ca::FileRichiesta);
            if (!testo.open(QIODevice::ReadOnly))
                throw Errore(0, QStringLiteral("Il messaggio ricevuto non contiene il file ") + ca::FileRichiesta);
            const QString contenuto = Codifiche::daWindows1252(testo.readAll());
            // Read while the text file still exists: it is deleted just below, so that the files
            // remaining are the attachments. The day comes from this file, the time of day from
            // the server's listing.
            const QDate data = QFileInfo(testo).lastModified().date();
            testo.close();
            QFile::remove(cartellaRisposta + ca::FileRichiesta);
            const bool allegati = !QDir(cartellaRisposta).entryList(QDir::Files | QDir::Hidden).isEmpty();
            archivio.RegistraRisposta(ca::DataOraRisposta(data, r.dataOraRemota.time()), r.cProtocollo,
                                      ca::TestoRisposta(contenuto), allegati);
            ++nRegistrate;
        } catch (const Errore &e) {
            if (cErrore)
                *cErrore = e.Descrizione();
            esito = Esito::Errore;
            break;
        } catch (const std::exception &e) {
            if (cErrore)
                *cErrore = CauseErrori::Eccezione(e);
            esito = Esito::Errore;
            break;
        }
        // Recorded: only now does the reply leave the waiting ones.
        const bool prova = r.cProtocollo.endsWith(ca::Prova);
        const QString nome = r.cNomeRemoto;
        // A test is deleted from the server; a real reply is kept there with "__" in front, so
        // "R1.TQB" becomes "__R1.TQB".
        const bool fatto = prova ? Esegui([f, nome] { f->EliminaFile(nome); })
                                 : Esegui([f, nome] { f->RinominaFile(nome, QStringLiteral("__") + nome); });
        if (!fatto) {
            if (cErrore)
                *cErrore = m_causa;
            esito = Esito::Errore;
            break;
        }
    }
    Disconnetti();
    return esito;
}

// Can be called while Attendi is running its event loop. It sets the flag and asks a busy client
// to stop, but does not wait; cleaning up and ending the session stay with the method that is
// waiting.
void ScambioAssistenza::Annulla()
{
    m_annullato = true;
    if (m_ftp && m_ftp->Occupato())
        m_ftp->InterrompiComando();
}

// ---- Sending a request ---------------------------------------------------------------

namespace {

// The company folder; without a company in line, the private temporary folder.
QString CartellaRichiesta()
{
    const QString azienda = tg::Percorso(tg::PercorsoAzienda);
    return azienda.isEmpty() ? tqVersioni::CartellaTemp() : azienda;
}

// The protocol a request goes under: the card's, else the conversation's it
// answers, else a new one; a test's ends in "PROVA".
QString ProtocolloInvio(const ScambioAssistenza::Richiesta &r)
{
    QString protocollo = r.cProtocollo;
    if (protocollo.isEmpty())
        protocollo = r.cProtocolloRisposta.isEmpty() ? ca::Protocollo(Orologio::Adesso()) : r.cProtocolloRisposta;
    // The mark is added once: a protocol taken over from a test conversation already carries it.
    if (r.lProva && !protocollo.contains(ca::Prova))
        protocollo += ca::Prova;
    return protocollo;
}

// The company's backup in a clean working folder; its file, or "" when none came.
QString CopiaAzienda(const ScambioAssistenza::Interlocutore &interlocutore)
{
    const QString lavoro = tqVersioni::CartellaTemp() + QStringLiteral("TQtmp");
    tg::Percorso(tg::PercorsoTemporaneo, lavoro);
    // Emptied first, so a backup left by an earlier request cannot be taken for the new one.
    QDir(lavoro).removeRecursively();
    QDir().mkpath(lavoro);
    const QString destinazione = lavoro + QLatin1Char('/');
    if (interlocutore.copiaAzienda)
        interlocutore.copiaAzienda(destinazione);
    // Only the file left counts.
    const QString backup = destinazione + ca::Programma + QStringLiteral(".TQB");
    return QFileInfo(backup).isFile() ? backup : QString();
}

// Waits, asking the user, until no other program holds the company; false when the user gives up.
bool AziendaLiberata(const QString &codice, const ScambioAssistenza::Interlocutore &interlocutore)
{
    const QString cartella = tg::Percorso(tg::PercorsoDitte) + codice + QLatin1Char('/');
    // The lock is checked anew after each answer: true from the callback means try again, while
    // false or no callback gives up.
    while (!RichiestaAssistenza::AziendaLibera(cartella))
        if (!interlocutore.aziendaInUso || !interlocutore.aziendaInUso())
            return false;
    return true;
}

// The company in line closed while its archives are copied, and back in line whatever happens.
class AziendaChiusa
{
public:
    // With chiudi false neither the closing nor the reopening takes place, so a request without
    // archives leaves the company alone.
    explicit AziendaChiusa(bool chiudi) : m_chiusa(chiudi)
    {
        if (m_chiusa)
            mDittaInLinea::ChiudiAzienda(false, true);
    }
    ~AziendaChiusa()
    {
        if (m_chiusa)
            mDittaInLinea::ApriAzienda(true);
    }
    // A copy would reopen the company a second time.
    AziendaChiusa(const AziendaChiusa &) = delete;
    AziendaChiusa &operator=(const AziendaChiusa &) = delete;

private:
    bool m_chiusa;
};

} // namespace

// Writes the text, takes the backup when a company is given and packs both. An empty cArchivio
// means failure, with the reason in cErrore; a missing backup is no failure. The files named in
// the result are left for the caller to delete.
ScambioAssistenza::FileRichiesta ScambioAssistenza::PreparaRichiesta(const Richiesta &richiesta, bool lProva,
                                                                     const Interlocutore &interlocutore)
{
    FileRichiesta f;
    const QString cartella = CartellaRichiesta();
    f.cTesto = cartella + ca::FileRichiesta;
    const QString temp = tqVersioni::CartellaTemp();
    // Old files go first, so that after a failure no earlier request is left to be mistaken for
    // this one.
    QFile::remove(f.cTesto);
    QFile::remove(temp + ca::Programma + QStringLiteral(".TQB"));
    if (!RichiestaAssistenza::ScriviRichiesta(cartella, richiesta.cOggetto, richiesta.cDescrizione, lProva)) {
        f.cErrore = QStringLiteral("Impossibile scrivere il file ") + f.cTesto;
        return f;
    }
    if (!richiesta.cCodiceAzienda.isEmpty())
        f.cCopia = CopiaAzienda(interlocutore);
    if (TestoPasso)
        TestoPasso(QStringLiteral("Attendere prego, compressione archivi..."));
    // Lets the step text be drawn before the compression keeps this thread busy.
    QCoreApplication::processEvents();
    RichiestaAssistenza::Archivio a;
    a.cCartella = temp;
    a.cFileRichiesta = f.cTesto;
    a.cFileBackup = f.cCopia;
    a.cMittente = richiesta.cMittente;
    a.cUtente = richiesta.cUtente;
    a.cOggetto = richiesta.cOggetto;
    a.cEdizione = Edizione::NomeEdizione;
    QString motivo;
    f.cArchivio = RichiestaAssistenza::CreaArchivioRichiesta(a, &motivo);
    if (f.cArchivio.isEmpty())
        f.cErrore = QStringLiteral("Impossibile preparare la richiesta: ") + motivo;
    return f;
}

// Takes a request through its whole course: company closed, backup, archive, upload, clean-up and
// record. When the user gives up waiting for the company it returns early, with the result as
// constructed and no protocol assigned.
ScambioAssistenza::Risultato ScambioAssistenza::Invia(const Richiesta &richiesta, const Interlocutore &interlocutore)
{
    Risultato risultato;
    m_causa.clear();
    const bool archivi = !richiesta.cCodiceAzienda.isEmpty();
    // Lives until the method returns, so the company is opened again on every way out. It also
    // stays closed during the upload and the recording.
    const AziendaChiusa chiusa(archivi);
    if (archivi && !AziendaLiberata(richiesta.cCodiceAzienda, interlocutore))
        return risultato;

    const QString protocollo = ProtocolloInvio(richiesta);
    // Taken from the protocol and not from lProva, so an answer within a test conversation is sent
    // as a test even when lProva is false.
    const bool prova = protocollo.contains(ca::Prova);
    risultato.cProtocollo = protocollo;
    if (interlocutore.inizioScrittura)
        interlocutore.inizioScrittura();
    if (TestoPasso)
        TestoPasso(QStringLiteral("Preparazione richiesta assistenza in corso..."));
    QCoreApplication::processEvents();

    const FileRichiesta f = PreparaRichiesta(richiesta, prova, interlocutore);
    // A backup that did not come does not stop the request; the caller learns of it here.
    risultato.lSenzaCopia = archivi && f.cCopia.isEmpty();
    // Stands when the preparation failed and no upload was tried.
    risultato.esito = Esito::Errore;
    risultato.cDettaglio = f.cErrore;
    if (!f.cArchivio.isEmpty()) {
        if (interlocutore.inizioTrasferimento)
            interlocutore.inizioTrasferimento(QFileInfo(f.cArchivio).size());
        risultato.esito = InviaRichiesta(f.cArchivio, protocollo, prova);
        // The archive goes whatever the outcome; another attempt through Invia builds a new one.
        QFile::remove(f.cArchivio);
        // A taken name is reported by the name itself. For ErroreConnessione and Annullato the
        // detail stays empty, and the caller has only the outcome to go by.
        if (risultato.esito == Esito::NomeOccupato)
            risultato.cDettaglio = ca::NomeArchivio(protocollo);
        else if (risultato.esito == Esito::Errore)
            risultato.cDettaglio =
                QStringLiteral("Invio della richiesta al Servizio Assistenza non riuscito: ritentare più tardi.");
    }
    if (!f.cCopia.isEmpty())
        QFile::remove(f.cCopia);
    // After a failure nothing is recorded, and a request text already written stays in its folder
    // until the next request replaces it.
    if (risultato.esito != Esito::Riuscito)
        return risultato;

    // On the server: the request is recorded, and its text goes.
    QFile::remove(f.cTesto);
    // cCopia still holds the path although its file is gone by now, so it tells whether a backup
    // was sent along.
    ArchivioAssistenza(ArchivioAssistenza::ApriSupporto())
        .RegistraRichiesta(richiesta.cUtente, Orologio::Adesso(), protocollo, richiesta.cOggetto,
                           richiesta.cDescrizione, !f.cCopia.isEmpty());
    return risultato;
}
