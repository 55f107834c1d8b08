/*
 * Carries out the commands of the pro-forma window: handing the current pro-forma to the invoice
 * editor, mailing it and printing it. Each command asks the window for the current Id through
 * IDRecord and reads the record afresh from the database, so a row deleted meanwhile is noticed.
 * The invoice editor receives the Id through the session value IDProForma, while mail and print
 * share TitoloDocumento, which keeps the attachment's name and the printed title alike. Mailing
 * gives InvioEMailDocumento two callbacks, one composing the texts and one printing the PDF.
 */
#include "invoicing/ComandiProForma.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/ValoriSessione.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "invoicing/ArchivioProForma.h"
#include "invoicing/ServiziFatturazione.h"

namespace tg = tqGestioneTabelle;

const QString ComandiProForma::MessaggioFatturata =
    QStringLiteral("La fattura pro-forma selezionata è già stata fatturata!");
const QString ComandiProForma::MessaggioOperazioneNonConsentita =
    QStringLiteral("Operazione non consentita in questo contesto!");
const QString ComandiProForma::MessaggioNessunaStampa =
    QStringLiteral("Nessuna fattura pro-forma da stampare o fattura pro-forma non selezionata!");

namespace {

const QString Avvertimento = QStringLiteral("Avvertimento");

} // namespace

ComandiProForma::ComandiProForma(std::shared_ptr<tg::Connessione> db, FinestraProForma finestra)
    : m_c(std::move(db)), m_finestra(std::move(finestra))
{
}

// A window that supplies no callback counts as having no current record, the same 0 as an empty
// list.
qint32 ComandiProForma::IDRecord() const
{
    return m_finestra.IDRecord ? m_finestra.IDRecord() : 0;
}

QString ComandiProForma::TitoloDocumento()
{
    const QString chiave = QStringLiteral("DescrizioneProForma");
    const QString titolo =
        mDittaInLinea::EsisteValoreSessione(chiave) ? mDittaInLinea::ValoriSessione(chiave).toString() : QString();
    // A missing session value and an empty one end up here alike, and both fall back to the
    // company's title.
    return titolo.isEmpty() ? mDittaInLinea::TitoloProForma() : titolo;
}

bool ComandiProForma::MenuComando(int nTipo, const QString &cComando)
{
    // The two commands come with different nTipo values, so the text alone is not enough:
    // "InviaEMail" with nTipo 0 passes through.
    if (nTipo == 0 && cComando == QLatin1String("FatturaImmediata"))
        return FatturaImmediata();
    if (nTipo == 2 && cComando == QLatin1String("InviaEMail"))
        return InviaEMail();
    return false;
}

bool ComandiProForma::FatturaImmediata()
{
    const qint32 id = IDRecord();
    // Null stands for no record selected or a row that is gone, true for already invoiced, false
    // for free to invoice. The null has to be told apart from false, because it decides below
    // between handing over 0 and the Id.
    const QVariant chiusa =
        id == 0 ? QVariant()
                : m_c->Valore(QStringLiteral("SELECT PartitaChiusa FROM FattureProForma WHERE ID = ?"), {id});
    if (!chiusa.isNull() && chiusa.toBool()) {
        tqSistema::Messaggio(MessaggioFatturata + QStringLiteral("\r\n") +
                                 ArchivioProForma::ElencoFattureDaProForma(m_c, id),
                             tqSistema::vbExclamation, m_finestra.cDidascalia);
        return true;
    }
    // A pro-forma that is no longer there (another user deleted it) hands
    // nothing over: the editor starts an ordinary invoice.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDProForma"), chiusa.isNull() ? qint32(0) : id);
    // False lets the frame go on with the command, now that the session value is written.
    return false;
}

ComandiProForma::TestoEMail ComandiProForma::ComponiEMail(qint32 nID) const
{
    TestoEMail t;
    // Stays null when the pro-forma is not found, which skips the address query below and leaves
    // the address empty.
    QVariant codice;
    QString numero;
    QString data;
    {
        tg::Recordset rs(m_c, QStringLiteral("SELECT * FROM FattureProForma WHERE ID = ?"), {nID}, tg::adOpenStatic,
                         tg::adLockReadOnly);
        if (!rs.Eof()) {
            codice = rs[QStringLiteral("codRubrica")].Value();
            numero = QString::number(rs[QStringLiteral("NumeroDocumento")].Intero());
            data = rs[QStringLiteral("DataDocumento")].Data().toString(u"dd-MM-yyyy");
        }
    }
    if (!codice.isNull())
        t.cIndirizzo = m_c->Valore(QStringLiteral("SELECT Email FROM Rubrica WHERE Codice = ?"), {codice}).toString();

    QString firma;
    {
        tg::Recordset rs(m_c, QStringLiteral("SELECT * FROM DatiStudio"), {}, tg::adOpenStatic, tg::adLockReadOnly);
        // The blank line comes with the signature, so the message has no trailing breaks when
        // there is no company-data row.
        if (!rs.Eof())
            firma = QStringLiteral("\n\n") + rs[QStringLiteral("FirmaEMail")].Testo();
    }

    t.cNomeDocumento = TitoloDocumento() + QStringLiteral(" n. ") + numero + QStringLiteral(" del ") + data;
    t.cOggetto = QStringLiteral("Invio ") + t.cNomeDocumento;
    t.cMessaggio = QStringLiteral("In allegato quanto in oggetto.") + firma;
    return t;
}

bool ComandiProForma::InviaEMail()
{
    // True cancels the command before the list is even looked at.
    if (InvioEMailDocumento::LibreriaStampaInadatta())
        return true;
    // The command works from the list, on its current row.
    if (!m_finestra.ElencoVisibile || !m_finestra.ElencoVisibile()) {
        // Also reached when the window supplies no ElencoVisibile: without an answer the list is
        // taken as not shown.
        tqSistema::Messaggio(MessaggioOperazioneNonConsentita, tqSistema::vbExclamation, Avvertimento);
        return true;
    }
    InvioEMailDocumento::Invio invio;
    invio.proprietario = m_finestra.proprietario;
    invio.cDidascalia = m_finestra.cDidascalia;
    invio.nID = IDRecord();
    invio.Componi = [this](qint32 nID) { return ComponiEMail(nID); };
    // The print asks for the current Id again instead of using invio.nID, so the list row must not
    // change while the message is being prepared. Its result is dropped here.
    invio.StampaAllegato = [this] { (void)StampaProForma(true); };
    return InvioEMailDocumento::Invia(invio);
}

void ComandiProForma::Stampa(quint8 nScheda)
{
    if (nScheda == 0)
        (void)StampaProForma(false);
}

bool ComandiProForma::StampaProForma(bool lAllegato)
{
    const qint32 id = IDRecord();
    // No selection and a deleted row are told apart by their messages; both return false with
    // nothing sent to print.
    if (id == 0) {
        tqSistema::Messaggio(MessaggioNessunaStampa, tqSistema::vbCritical, m_finestra.cDidascalia);
        return false;
    }
    bool lRitenute = false;
    {
        tg::Recordset rs(m_c, QStringLiteral("SELECT * FROM FattureProForma WHERE ID = ?"), {id}, tg::adOpenStatic,
                         tg::adLockReadOnly);
        if (rs.Eof()) {
            tqSistema::Messaggio(ArchivioProForma::MessaggioProFormaEliminata, tqSistema::vbCritical,
                                 m_finestra.cDidascalia);
            return false;
        }
        // One amount other than zero is enough: with RitenutaAcconto at 200 and the other three at
        // 0 the flag becomes true and StampaFatturaRitenute prints. Once true it stays true, and
        // the remaining fields are no longer read.
        for (const char *campo : {"Cassa1", "Cassa2", "RitenutaAcconto", "AltraRitenuta"})
            lRitenute = lRitenute || !rs[QString::fromLatin1(campo)].Importo().isZero();
    }

    ServiziFatturazione::StampaDocumento stampa;
    stampa.nID = id;
    // Marks the document as a pro-forma, where the invoice editor passes true; the Id above
    // belongs to FattureProForma, not to FattureEmesse.
    stampa.lEmesso = false;
    stampa.lPdf = lAllegato;
    stampa.lArchivioDigitale = false;
    stampa.lInvioEMail = false;
    stampa.lCartellaConsultazione = false;
    stampa.proprietario = m_finestra.proprietario;
    // The same title as the e-mail's name.
    stampa.cTitolo = TitoloDocumento();
    auto &servizi = ServiziFatturazione::Attivi();
    if (lRitenute)
        servizi.StampaFatturaRitenute(stampa);
    else
        servizi.StampaFatturaStandard(stampa);
    // The layout call gives back nothing that is read here, so true means that the print was
    // requested.
    return true;
}
