/*
 * Turns each merged copy into one e-mail: the copy loses its markers and is written to a file, the
 * customer's address is read, the user is asked, and the message is handed to the mail service.
 * Invia holds this whole sequence, and the two public steps differ only in the Tipo they give it.
 * The results gather in the caller's ContestoEMail, which has to live as long as the run.
 */
#include "mail/mMacroEMail.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "invoicing/InvioEMailDocumento.h"
#include "invoicing/ServiziFatturazione.h"
#include "mail/DocumentoElaborato.h"
#include "mail/LetturaInvioFatture.h"
#include "mail/LetturaRtf.h"
#include "mail/mMacro.h"

#include <QFile>

namespace tg = tqGestioneTabelle;
namespace de = DocumentoElaborato;

namespace mMacro {

namespace {

const QString A_Capo = QStringLiteral("\r\n");

enum class Tipo { Documento, Interno };

// Without a callback the answer is vbCancel, so Invia stops at the question and nothing is sent
// unasked.
quint8 Chiedi(const ContestoEMail &c, const Avviso &a)
{
    return c.interlocutore.messaggio ? c.interlocutore.messaggio(a) : quint8(tqSistema::vbCancel);
}

void Attesa(const ContestoEMail &c, bool mostra)
{
    if (c.interlocutore.attesa)
        c.interlocutore.attesa(mostra);
}

struct Destinatario
{
    QString cIndirizzo;
    QString cNome;
};

// A customer deleted since the selection was made has neither.
Destinatario LeggiDestinatario(const std::shared_ptr<tg::Connessione> &c, qint32 nIDRubrica)
{
    tg::Recordset rs(c, QStringLiteral("SELECT Email, RagioneSociale FROM Rubrica WHERE ID = ?"), {nIDRubrica});
    // With both strings empty, Invia takes the path of a customer without an address, and the run
    // goes on.
    if (rs.Eof())
        return {};
    return {rs[QStringLiteral("Email")].Testo(), rs[QStringLiteral("RagioneSociale")].Testo()};
}

// Two line breaks and the company's signature; nothing without company data.
QString Firma(const std::shared_ptr<tg::Connessione> &c)
{
    const std::optional<QString> firma = LetturaInvioFatture::Archivio(c).Firma();
    return firma ? A_Capo + A_Capo + *firma : QString();
}

// Stops the run with the message the window tells once the run has returned.
bool Ferma(ContestoEMail &c, const QString &testo)
{
    // The wait goes first, because fermata is only stored here and shown after the run.
    Attesa(c, false);
    c.fermata = Avviso{testo, tqSistema::vbCritical, QString()};
    return false;
}

bool Invia(Tipo tipo, ContestoEMail &c, const QString &cCopia, qint32 nIDRubrica)
{
    Attesa(c, true);
    const QString file = FileCopia(c.cTitolo);
    // The path depends on the title alone, so every customer of a run shares it. Removing the old
    // file first means that a copy which fails below can't leave the previous customer's text
    // under this name.
    QFile::remove(file);
    const std::optional<QString> testo = de::SenzaMarcatori(cCopia);
    // Ends the whole run, not just this customer, and before anything is written.
    if (!testo)
        return Ferma(c, de::MessaggioMarcatori);
    try {
        de::ScriviFile(file, *testo);
    } catch (const std::exception &) {
        return Ferma(c, de::MessaggioErroreFile);
    }

    const Destinatario d = LeggiDestinatario(c.connessione, nIDRubrica);
    // The wait must be off before either message below is shown.
    Attesa(c, false);
    if (d.cIndirizzo.isEmpty()) {
        (void)Chiedi(c, AvvisoIndirizzoMancante(d.cNome));
        // The answer to the warning is ignored: a missing address skips one customer and never
        // stops the run.
        return true;
    }
    const quint8 risposta = Chiedi(c, {DomandaInvio(nClientiElaborati(), c.nTotale, d.cNome, d.cIndirizzo),
                                       tqSistema::vbYesNoCancel + tqSistema::vbQuestion, c.cDidascalia});
    if (risposta == tqSistema::vbNo)
        return true;
    // Anything but Yes or No stops the run, including the vbCancel that Chiedi gives without a
    // callback.
    if (risposta != tqSistema::vbYes)
        return false;

    Attesa(c, true);
    ServiziFatturazione::MessaggioEMail m;
    m.cEmailDestinatario = d.cIndirizzo;
    // A Documento message always carries the signature and the file just written. An Interno
    // message takes the copy's text as its body, signs it only if lFirma is set, and attaches
    // cAllegato, not the copy.
    if (tipo == Tipo::Documento) {
        m.cEmailOggetto = c.cTitolo;
        m.cEmailMessaggio = TestoAllegato + Firma(c.connessione);
        m.cEmailFileAllegato = file;
    } else {
        m.cEmailOggetto = c.cOggetto.isEmpty() ? c.cTitolo.trimmed() : c.cOggetto;
        m.cEmailMessaggio =
            LetturaRtf::TestoSemplice(testo->toLatin1()) + (c.lFirma ? Firma(c.connessione) : QString());
        m.cEmailFileAllegato = c.cAllegato;
    }
    m.lConfermaInvio = true;
    // A QPointer turns null if the window was destroyed while the question was open, so no
    // dangling owner is passed on.
    m.proprietario = c.finestra;
    Attesa(c, false);
    // A failure is told with its reason; the run goes on with the next customer.
    const PostaElettronica::Esito esito = ServiziFatturazione::Attivi().EMail(m);
    if (const QString motivo = InvioEMailDocumento::MessaggioEsito(esito); !motivo.isEmpty())
        (void)Chiedi(c, {motivo, tqSistema::vbExclamation, c.cDidascalia});
    // Only a success is recorded; a failed customer stays out of inviati although the step still
    // returns true.
    if (esito.Riuscito())
        c.inviati << nIDRubrica;
    return true;
}

} // namespace

QString FileCopia(const QString &cTitolo)
{
    // The parts are joined without a separator, so this relies on CartellaTemp ending in one.
    return tqVersioni::CartellaTemp() + de::NomeSicuro(cTitolo) + QStringLiteral(".rtf");
}

Avviso AvvisoIndirizzoMancante(const QString &cNome)
{
    return {QStringLiteral("Indirizzo E-Mail ") + cNome + QStringLiteral(" non disponibile in Rubrica!"),
            tqSistema::vbExclamation, QStringLiteral("Avvertimento")};
}

QString DomandaInvio(int nPosizione, int nTotale, const QString &cNome, const QString &cIndirizzo)
{
    // Upper case makes "@Pec." match too. The "@" must stand right before "PEC.", so "@mypec."
    // gives no warning.
    const QString avviso = cIndirizzo.toUpper().contains(QStringLiteral("@PEC."))
                               ? A_Capo + QStringLiteral("ATTENZIONE!") + A_Capo +
                                     QStringLiteral("Si sta inviando ad un indirizzo di Posta Certificata.") + A_Capo +
                                     QStringLiteral("Verificare se il destinatario consente la ricezione.")
                               : QString();
    return QStringLiteral("Invio E-Mail ") + QString::number(nPosizione) + QStringLiteral(" di ") +
           QString::number(nTotale) + A_Capo + cNome + A_Capo + QLatin1Char('(') + cIndirizzo + avviso +
           QLatin1Char(')') + A_Capo + QStringLiteral("Confermi l'invio?");
}

bool InviaEmailDocumento(ContestoEMail &c, const QString &cCopia, qint32 nIDRubrica)
{
    return Invia(Tipo::Documento, c, cCopia, nIDRubrica);
}

bool InviaEmailInterno(ContestoEMail &c, const QString &cCopia, qint32 nIDRubrica)
{
    return Invia(Tipo::Interno, c, cCopia, nIDRubrica);
}

} // namespace mMacro
