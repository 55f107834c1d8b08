/*
 * Runs one FTP session per operation and turns the client's asynchronous signals into step-by-step
 * calls. Attendi gives a command and spins an event loop until a completion signal stores the
 * result in m_esito and sets m_fatto. Both public operations go through Collega, then end and
 * release the session themselves, also after a failure. Since events keep running during the
 * waits, m_occupata refuses a second operation started meanwhile. The progress bar lives in
 * m_valore and m_massimo, where a maximum of 0 means that no progress is reported.
 */
#include "sdi/TrasmissioneSDI.h"

#include "common/Impostazioni.h"
#include "common/tqSistema.h"
#include "platform/ImpostazioniProgramma.h"
#include "platform/VerificaFtp.h"
#include "platform/cClientFtp.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

TrasmissioneSDI::Accesso TrasmissioneSDI::Accesso::DaImpostazioni()
{
    const VerificaFtp::Accesso a = ImpostazioniProgramma::AccessoSdI();
    return {a.cServer, a.cUtente, a.cPassword, a.cCartellaBase};
}

TrasmissioneSDI::TrasmissioneSDI(QObject *parent) : QObject(parent) {}

TrasmissioneSDI::~TrasmissioneSDI()
{
    Chiudi();
}

QString TrasmissioneSDI::RigaTrasferimento(qint64 nByte, qint64 nMassimo, double nSecondi)
{
    const QLocale it(QLocale::Italian);
    // At least 1, so that the percentage never divides by zero.
    const qint64 massimo = qMax<qint64>(nMassimo, 1);
    const qint64 percento = nByte * 100 / massimo;
    const double velocita = nSecondi > 0 ? double(nByte) / nSecondi / 1024.0 : 0.0;
    // The Kb still to send, rounded to the nearest (a half up), as the system's "#,##0" shows them.
    const qint64 restanti = (qMax<qint64>(massimo - nByte, 0) + 512) / 1024;
    QString testo = QString::number(percento) + QStringLiteral("% (") + it.toString(velocita, 'f', 1) +
                    QStringLiteral(" Kb/Sec) ") + it.toString(restanti) + QStringLiteral(" Kb");
    // An example: 1,024,000 of 4,096,000 bytes in 10 seconds give "25% (100,0 Kb/Sec) 3.000 Kb",
    // and the time left is 10 * 4 - 10, so ", 30 sec" follows.
    if (nSecondi > 5 && nByte > 0 && nByte < massimo) {
        const qint64 resto = qint64(std::llround(nSecondi * double(massimo) / double(nByte) - nSecondi));
        if (resto > 0) {
            QString tempo;
            if (resto / 60 > 0)
                tempo += QString::number(resto / 60) + QStringLiteral(" min ");
            if (resto % 60 != 0)
                tempo += QString::number(resto % 60) + QStringLiteral(" sec");
            testo += QStringLiteral(", ") + tempo.trimmed();
        }
    }
    return testo;
}

bool TrasmissioneSDI::Attendi(const std::function<void()> &comando)
{
    // Reset before the command is given: a completion signalled from within the call itself is
    // then kept, and the loop below is not entered.
    m_fatto = false;
    m_esito = 0;
    comando();
    QEventLoop ciclo;
    while (!m_fatto)
        ciclo.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return m_esito == 0;
}

void TrasmissioneSDI::Aggiungi(qint64 n)
{
    if (m_massimo > 0) {
        m_valore = qMin(m_valore + n, m_massimo);
        emit Avanzamento(m_valore, m_massimo);
    }
}

// On a failure m_ftp may stay set, so the caller has to end the session in either case.
bool TrasmissioneSDI::Collega(const QString &cCartella, bool lAvanza)
{
    m_accesso = Accesso::DaImpostazioni();
    m_causa.clear();
    if (m_accesso.cServer.isEmpty()) {
        m_causa = QStringLiteral("server FTP dell'intermediario non impostato");
        return false;
    }
    m_ftp = std::make_unique<cClientFtp>();
    m_ftp->ServerFtp = m_accesso.cServer;
    m_ftp->UtenteFtp = m_accesso.cUtente;
    m_ftp->PasswordFtp = m_accesso.cPassword;
    cClientFtp *ftp = m_ftp.get();
    auto fine = [this](int esito) {
        m_esito = esito;
        m_fatto = true;
    };
    // One handler serves all five completions, which works because a single command is pending at
    // a time.
    for (auto segnale : {&cClientFtp::OnConnect, &cClientFtp::OnSetCurrentDirectory, &cClientFtp::OnUploadFile,
                         &cClientFtp::OnRenameFile, &cClientFtp::OnQuitSession})
        connect(ftp, segnale, this, fine);
    connect(ftp, &cClientFtp::OnStateChange, this,
            [this](int stato) { emit Trasferimento(cClientFtp::TestoStato(stato)); });
    connect(ftp, &cClientFtp::OnDataTransferProgress, this, [this](qint64 byte) {
        // The connection test leaves the maximum at 0, so nothing is reported there.
        if (m_massimo <= 0)
            return;
        m_valore = qMin(m_base + byte, m_massimo);
        emit Avanzamento(m_valore, m_massimo);
        emit Trasferimento(RigaTrasferimento(byte, m_massimo, double(m_inizio.elapsed()) / 1000.0));
    });
    if (!Attendi([ftp] { ftp->ApriConnessione(); })) {
        // Taken at once, because the next command, even the one that ends the session, overwrites
        // m_esito.
        m_causa = VerificaFtp::Causa(m_esito, m_accesso.cServer);
        return false;
    }
    if (lAvanza)
        Aggiungi(1000);
    if (!Attendi([ftp, this, cCartella] { ftp->CambiaCartella(m_accesso.cCartellaBase + cCartella); })) {
        QString cartella = cCartella;
        while (cartella.endsWith(QLatin1Char('/')))
            cartella.chop(1);
        m_causa = VerificaFtp::Causa(m_esito, m_accesso.cServer, cartella);
        return false;
    }
    if (lAvanza)
        Aggiungi(1000);
    return true;
}

void TrasmissioneSDI::Chiudi()
{
    if (!m_ftp)
        return;
    // A client still busy gets no further command; its session is just released.
    if (!m_ftp->Occupato())
        (void)Attendi([this] { m_ftp->TerminaSessione(); });
    m_ftp->RilasciaSessione();
    m_ftp.reset();
}

bool TrasmissioneSDI::VerificaCollegamento(const QString &cCasella)
{
    if (m_occupata)
        return false;
    m_occupata = true;
    m_causa = cCasella.trimmed().isEmpty() ? QStringLiteral("codice cliente presso l'intermediario non impostato")
                                           : QString();
    // A blank code stops before Collega, which would clear the cause set above.
    const bool ok = !cCasella.trimmed().isEmpty() &&
                    Collega(QStringLiteral("DatiVersoClienti/") + cCasella.trimmed() + QLatin1Char('/'), false);
    Chiudi();
    emit Passo(QString());
    emit Trasferimento(QString());
    m_occupata = false;
    return ok;
}

bool TrasmissioneSDI::InviaPacchetto(const QString &cFileLocale, const QString &cNome)
{
    if (m_occupata)
        return false;
    m_occupata = true;
    emit Passo(QStringLiteral("Preparazione invio a SDI in corso..."));
    const qint64 dimensione = QFileInfo(cFileLocale).size();
    // The 5000 are five steps of 1000: connection, folder change, upload done, rename,
    // disconnection. A file of 20,000 bytes gives a maximum of 25,000; its upload runs from 2,000
    // (m_base) to 22,000.
    m_massimo = dimensione + 5000;
    m_valore = 0;
    m_base = 2000;
    emit Avanzamento(0, m_massimo);

    emit Passo(QStringLiteral("Connessione al server SDI..."));
    bool ok = QFileInfo(cFileLocale).isFile() && Collega(QStringLiteral("DatiDaClienti/"), true);
    if (ok) {
        emit Passo(QStringLiteral("Invio file compresso a SDI in corso..."));
        // The final name appears only through the rename, after the whole upload has succeeded.
        const QString temporaneo = QLatin1Char('_') + cNome + QStringLiteral(".TMP");
        m_inizio.start();
        cClientFtp *ftp = m_ftp.get();
        // A failed or short upload is never renamed: the package stays waiting.
        ok = Attendi([ftp, cFileLocale, temporaneo] { ftp->InviaFile(cFileLocale, temporaneo, 0); });
        if (ok) {
            // Sets the bar to the end of the upload, whatever the last progress signal reported.
            m_valore = m_base + dimensione;
            Aggiungi(1000);
            ok = Attendi([ftp, temporaneo, cNome] { ftp->RinominaFile(temporaneo, cNome); });
            if (ok)
                Aggiungi(1000);
        }
    }
    emit Passo(QStringLiteral("Disconnessione dal server SDI..."));
    if (m_ftp) {
        const bool libero = !m_ftp->Occupato();
        // Attendi stands before "&& ok" so that the session is ended even when an earlier step
        // failed.
        if (libero)
            ok = Attendi([this] { m_ftp->TerminaSessione(); }) && ok;
        else
            ok = false;
        m_ftp->RilasciaSessione();
        m_ftp.reset();
        Aggiungi(1000);
    }
    // Back to 0 only after the last Aggiungi, which does nothing without a maximum.
    m_massimo = 0;
    emit Avanzamento(0, 0);
    emit Passo(QString());
    emit Trasferimento(QString());
    m_occupata = false;
    return ok;
}
