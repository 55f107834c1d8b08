#include "mail/mMacroEMail.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/frmAttesa.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "invoicing/InvioEMailDocumento.h"
#include "invoicing/ServiziFatturazione.h"
#include "mail/DocumentoElaborato.h"
#include "mail/LetturaInvioFatture.h"
#include "mail/LetturaRtf.h"
#include "mail/mMacro.h"

#include <QCoreApplication>
#include <QFile>

namespace tg = tqGestioneTabelle;
namespace de = DocumentoElaborato;

namespace mMacro {

namespace {

const QString A_Capo = QStringLiteral("\r\n");

enum class Tipo { Documento, Interno };

void Attendi()
{
    QCoreApplication::processEvents();
    frmAttesa::Istanza()->Msg(QStringLiteral("Attendere prego, Creazione E-Mail in corso..."), false, 2);
    QCoreApplication::processEvents();
}

void FineAttesa()
{
    frmAttesa::Scarica();
    QCoreApplication::processEvents();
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

bool Invia(Tipo tipo, ContestoEMail &c, const QString &cCopia, qint32 nIDRubrica)
{
    Attendi();
    const QString file = FileCopia(c.cTitolo);
    QFile::remove(file);
    const std::optional<QString> testo = de::SenzaMarcatori(cCopia);
    if (!testo) {
        FineAttesa();
        tqSistema::Messaggio(de::MessaggioMarcatori, tqSistema::vbCritical);
        return false;
    }
    try {
        de::ScriviFile(file, *testo);
    } catch (const std::exception &) {
        FineAttesa();
        tqSistema::Messaggio(de::MessaggioErroreFile, tqSistema::vbCritical);
        return false;
    }

    const Destinatario d = LeggiDestinatario(c.connessione, nIDRubrica);
    if (d.cIndirizzo.isEmpty()) {
        FineAttesa();
        tqSistema::Messaggio(QStringLiteral("Indirizzo E-Mail ") + d.cNome +
                                 QStringLiteral(" non disponibile in Rubrica!"),
                             tqSistema::vbExclamation, QStringLiteral("Avvertimento"));
        return true;
    }
    FineAttesa();
    const quint8 risposta = tqSistema::Messaggio(DomandaInvio(nClientiElaborati(), c.nTotale, d.cNome, d.cIndirizzo),
                                                 tqSistema::vbYesNoCancel + tqSistema::vbQuestion, c.cDidascalia);
    if (risposta == tqSistema::vbNo)
        return true;
    if (risposta != tqSistema::vbYes)
        return false;

    Attendi();
    ServiziFatturazione::MessaggioEMail m;
    m.cEmailDestinatario = d.cIndirizzo;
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
    m.proprietario = c.finestra;
    FineAttesa();
    // A failure is told with its reason; the run goes on with the next customer.
    if (InvioEMailDocumento::SegnalaEsito(ServiziFatturazione::Attivi().EMail(m), c.cDidascalia))
        c.inviati << nIDRubrica;
    return true;
}

} // namespace

QString FileCopia(const QString &cTitolo)
{
    return tqVersioni::CartellaTemp() + de::NomeSicuro(cTitolo) + QStringLiteral(".rtf");
}

QString DomandaInvio(int nPosizione, int nTotale, const QString &cNome, const QString &cIndirizzo)
{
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
