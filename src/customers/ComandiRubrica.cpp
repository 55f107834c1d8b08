/*
 * Decides whether a side-menu command of the customer card may go on, and leaves ready what the
 * target window reads. Prepara is the entry point: it filters the command, checks the customer
 * through Archivio, shows the message when it refuses, and sets session values or the customer
 * selection when it accepts. The selection rows are keyed by PostazioneSelezione, so writers and
 * readers must both use that function for the key.
 */
#include "customers/ComandiRubrica.h"

#include "common/Connessione.h"
#include "common/Transazione.h"
#include "common/ValoriSessione.h"
#include "common/tqSistema.h"
#include "platform/cGestioneUtenti.h"
#include "shell/ServiziShell.h"

#include <QSysInfo>

namespace tg = tqGestioneTabelle;

namespace ComandiRubrica {

const QString MessaggioNonConsentito = QStringLiteral("Operazione non consentita in questo contesto!");
const QString MessaggioEMailMancante = QStringLiteral("Indirizzo E-Mail destinatario non disponibile in Rubrica!");
const QString MessaggioPec = QStringLiteral("ATTENZIONE!\r\n"
                                            "Si sta inviando ad un indirizzo di Posta Certificata.\r\n"
                                            "Verificare se il destinatario consente la ricezione.\r\n"
                                            "Vuoi continuare?");
const QString MessaggioNessunaPartita = QStringLiteral("Nessuna partita aperta per il cliente selezionato!");

bool Gestito(const QString &comando)
{
    return comando == ElaboraDocumento || comando == ElaboraDocumentoEMail || comando == Saldaconto;
}

QString PostazioneSelezione()
{
    const cGestioneUtenti &utenti = cGestioneUtenti::Globale();
    // The account name counts only while a user is logged in; a blank one falls through to the
    // environment.
    QString utente = utenti.UtenteCollegato() ? utenti.NomeUtente().trimmed() : QString();
    if (utente.isEmpty()) {
        // The first variable that is not blank wins, in this order. If none is set, the key is
        // just "@" and the host name.
        for (const char *variabile : {"USER", "USERNAME", "LOGNAME"}) {
            utente = qEnvironmentVariable(variabile).trimmed();
            if (!utente.isEmpty())
                break;
        }
    }
    // The cut falls at the end, so a long key loses the tail of the host name, not the user.
    return (utente + QLatin1Char('@') + QSysInfo::machineHostName()).left(100);
}

// Matches only when PEC comes straight after the @ and is followed by a dot; a domain with pec
// further along does not count.
bool IndirizzoPec(const QString &indirizzo)
{
    return indirizzo.toUpper().contains(QLatin1String("@PEC."));
}

Archivio::Archivio(std::shared_ptr<tg::Connessione> connessione) : m_connessione(std::move(connessione)) {}

QString Archivio::EMail(qint32 idRubrica)
{
    return m_connessione->Valore(QStringLiteral("SELECT Email FROM Rubrica WHERE ID = ?"), {idRubrica}).toString();
}

bool Archivio::HaPartiteAperte(qint32 idRubrica)
{
    // A row whose PartitaChiusa is NULL is not counted as open, since NOT NULL is NULL in SQL. The
    // join is needed because documents hold the customer's code, not its Id.
    return !m_connessione
                ->Valore(QStringLiteral("SELECT 1 FROM FattureEmesse JOIN Rubrica ON FattureEmesse.codRubrica = "
                                        "Rubrica.Codice WHERE NOT FattureEmesse.PartitaChiusa AND Rubrica.ID = ? "
                                        "LIMIT 1"),
                         {idRubrica})
                .isNull();
}

void Archivio::SelezionaSoloCliente(qint32 idRubrica)
{
    const QString postazione = PostazioneSelezione();
    tg::Transazione t(m_connessione);
    // Must come before the insert, which writes a row with this same key.
    m_connessione->Esegui(
        QStringLiteral("DELETE FROM ClientiSelezionati WHERE Postazione = ? OR IFNULL(Postazione, '') = ''"),
        {postazione});
    m_connessione->Esegui(
        QStringLiteral("INSERT INTO ClientiSelezionati (IDRubrica, Flag, Postazione) VALUES (?, 1, ?)"),
        {idRubrica, postazione});
    t.commit();
}

// The order of the checks matters: commands not handled here pass first, then the context is
// checked, then the data. With the main window and the card loaded the count is 2 and passes; a
// third window stops the command.
bool Prepara(Archivio &archivio, const QString &comando, qint32 idRubrica, int finestreCaricate, const QString &titolo)
{
    if (!Gestito(comando))
        return true;
    // Opened over another window (as a lookup), or with no customer, the card sends nobody anywhere.
    if (finestreCaricate > 2 || idRubrica == 0) {
        tqSistema::Messaggio(MessaggioNonConsentito, tqSistema::vbExclamation, titolo);
        return false;
    }

    // Returns before ModalitaInvio is touched, so this command leaves that value as it was.
    if (comando == Saldaconto) {
        if (!archivio.HaPartiteAperte(idRubrica)) {
            tqSistema::Messaggio(MessaggioNessunaPartita, tqSistema::vbInformation, titolo);
            return false;
        }
        mDittaInLinea::ValoreSessione(QStringLiteral("IDCliente"), idRubrica);
        return true;
    }

    // Reset before the e-mail checks, so that a stopped command does not keep the 1 of an earlier
    // run.
    mDittaInLinea::ValoreSessione(QStringLiteral("ModalitaInvio"), qint16(0));
    if (comando == ElaboraDocumentoEMail) {
        const auto &verifica = MainModulo::Servizi().VerificaLibreriaStampa;
        // A result of true stops the command; when no such service is registered the check is
        // skipped.
        if (verifica && verifica(false))
            return false;
        const QString indirizzo = archivio.EMail(idRubrica);
        if (indirizzo.isEmpty()) {
            tqSistema::Messaggio(MessaggioEMailMancante, tqSistema::vbExclamation, QStringLiteral("Avvertimento"));
            return false;
        }
        if (IndirizzoPec(indirizzo) &&
            tqSistema::Messaggio(MessaggioPec, tqSistema::vbYesNo + tqSistema::vbQuestion, titolo) != tqSistema::vbYes)
            return false;
        mDittaInLinea::ValoreSessione(QStringLiteral("ModalitaInvio"), qint16(1));
    }
    // Reached only after every check has passed, so a refused command leaves the previous
    // selection in place.
    archivio.SelezionaSoloCliente(idRubrica);
    return true;
}

} // namespace ComandiRubrica
