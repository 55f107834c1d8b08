/*
 * Sends a document by e-mail as a PDF attachment, after asking the user. Invia runs the steps in
 * order: compose the text, confirm the address, print and rename the PDF, then hand the message to
 * the mail service. Stopping at an earlier step returns true, the same value as a send that did
 * not succeed; false means the send succeeded. The wait window is taken down before any question
 * or message appears.
 */
#include "invoicing/InvioEMailDocumento.h"

#include "common/frmAttesa.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "invoicing/ServiziFatturazione.h"
#include "shell/ServiziShell.h"

#include <QCoreApplication>
#include <QFile>

namespace InvioEMailDocumento {

namespace {

const QString Avvertimento = QStringLiteral("Avvertimento");
const QString A_Capo = QStringLiteral("\n");

// The wait window over the steps that read and print; closed on every way out.
class Attesa
{
public:
    // Covers an exception thrown while composing or printing, which would otherwise leave the wait
    // window up.
    ~Attesa() { Chiudi(); }
    void Mostra()
    {
        // Events are run before and after showing the window so that it gets painted before the
        // work that follows blocks the event loop.
        QCoreApplication::processEvents();
        frmAttesa::Istanza()->Msg(AttesaEMail, false, 2);
        QCoreApplication::processEvents();
        m_aperta = true;
    }
    void Chiudi()
    {
        // Makes repeated calls harmless: Invia closes explicitly before its messages, and the
        // destructor then calls again.
        if (m_aperta)
            frmAttesa::Scarica();
        m_aperta = false;
    }

private:
    bool m_aperta = false;
};

QString Domanda(const QString &cIndirizzo)
{
    QString avviso;
    // Matches only a domain that starts with "pec.", in upper or lower case: "@pec.it" brings the
    // warning, "@legal.pec.it" does not.
    if (cIndirizzo.toUpper().contains(QLatin1String("@PEC.")))
        avviso = A_Capo + QStringLiteral("ATTENZIONE!") + A_Capo +
                 QStringLiteral("Si sta inviando ad un indirizzo di Posta Certificata.") + A_Capo +
                 QStringLiteral("Verificare se il destinatario consente la ricezione.");
    return QStringLiteral("Stai per inviare una E-Mail all'indirizzo ") + cIndirizzo + avviso + A_Capo +
           QStringLiteral("Vuoi continuare?");
}

// Prints the document and gives the layout's file the attachment's name; ""
// when no file came out of the print.
QString CreaAllegato(const Invio &invio, const QString &cNomeDocumento)
{
    // The layout writes under a fixed name: a file left by an earlier print
    // must not pass for this document's.
    const QString cartella = tqVersioni::CartellaTemp();
    const QString allegatoLayout = cartella + ServiziFatturazione::NomeFileAllegato;
    QFile::remove(allegatoLayout);
    invio.StampaAllegato();
    const QString allegato = cartella + NomeFile(cNomeDocumento) + QStringLiteral(".pdf");
    // QFile::rename does not overwrite, so a PDF left by an earlier send under the same name would
    // make it fail.
    QFile::remove(allegato);
    if (!QFile::exists(allegatoLayout) || !QFile::rename(allegatoLayout, allegato))
        return QString();
    return allegato;
}

} // namespace

bool LibreriaStampaInadatta()
{
    // When no check is installed the answer is false, as if the library were suitable.
    const auto &verifica = MainModulo::Servizi().VerificaLibreriaStampa;
    return verifica && verifica(false);
}

QString NomeFile(const QString &cNomeDocumento)
{
    QString nome;
    nome.reserve(cNomeDocumento.size());
    for (const QChar ch : cNomeDocumento) {
        // Drops control characters and those Windows forbids in file names, without a replacement:
        // "12/A" becomes "12A". A name made only of these comes out empty.
        if (ch.unicode() < 32 || QStringView(u"\\/:*?\"<>|").contains(ch))
            continue;
        nome += ch;
    }
    return nome;
}

QString MessaggioEsito(const PostaElettronica::Esito &esito)
{
    // Only Fallito yields text; any other outcome gives an empty string, which Invia takes as
    // nothing to show.
    return esito.nEsito == PostaElettronica::EsitoInvio::Fallito
               ? MessaggioInvioNonRiuscito + QStringLiteral("\r\n") + esito.cMotivo
               : QString();
}

bool Invia(const Invio &invio)
{
    if (invio.nID == 0) {
        tqSistema::Messaggio(MessaggioNessunDocumento, tqSistema::vbCritical, invio.cDidascalia);
        return true;
    }

    Attesa attesa;
    attesa.Mostra();
    const TestoEMail testo = invio.Componi(invio.nID);
    if (testo.cIndirizzo.isEmpty()) {
        attesa.Chiudi();
        tqSistema::Messaggio(MessaggioIndirizzoMancante, tqSistema::vbExclamation, Avvertimento);
        return true;
    }
    attesa.Chiudi();
    if (tqSistema::Messaggio(Domanda(testo.cIndirizzo), tqSistema::vbYesNo + tqSistema::vbQuestion,
                             invio.cDidascalia) != tqSistema::vbYes)
        return true;

    // Printing waits for the user's consent, so declining leaves the files in the temporary folder
    // untouched.
    attesa.Mostra();
    const QString allegato = CreaAllegato(invio, testo.cNomeDocumento);
    if (allegato.isEmpty()) {
        attesa.Chiudi();
        tqSistema::Messaggio(MessaggioPdfNonCreato, tqSistema::vbExclamation, invio.cDidascalia);
        return true;
    }

    ServiziFatturazione::MessaggioEMail mail;
    mail.cEmailDestinatario = testo.cIndirizzo;
    mail.cEmailOggetto = testo.cOggetto;
    mail.cEmailMessaggio = testo.cMessaggio;
    mail.cEmailFileAllegato = allegato;
    mail.cEmailCCn = QString();
    mail.lConfermaInvio = true;
    mail.proprietario = invio.proprietario;
    attesa.Chiudi();
    const PostaElettronica::Esito esito = ServiziFatturazione::Attivi().EMail(mail);
    if (const QString motivo = MessaggioEsito(esito); !motivo.isEmpty())
        tqSistema::Messaggio(motivo, tqSistema::vbExclamation, invio.cDidascalia);
    return !esito.Riuscito();
}

} // namespace InvioEMailDocumento
