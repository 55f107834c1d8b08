/*
 * Runs the side-menu commands, card display rules and prints of the invoice editor, and composes
 * the e-mail that goes with a document. Mailing and e-invoicing first pass through FuoriScheda,
 * which has a stored document's card saved and then answers from lFuoriScheda, the flag
 * SchedaVisualizza sets at each display. Window and commands share one StatoFattura by reference,
 * so what changes while the card is being saved is seen on return. SchedaVisualizza also keeps the
 * slip's proposed payment reason for Stampa, so the slip card has to be shown before it is
 * printed. Session values carry Ids to and from the e-invoice register.
 */
#include "invoicing/ComandiFattura.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/ValoriSessione.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "invoicing/BollettinoFattura.h"
#include "invoicing/InvioEMailDocumento.h"
#include "invoicing/ServiziFatturazione.h"

namespace tg = tqGestioneTabelle;

const QString ComandiFattura::MessaggioNessunDocumentoEMail = InvioEMailDocumento::MessaggioNessunDocumento;
const QString ComandiFattura::MessaggioIndirizzoMancante = InvioEMailDocumento::MessaggioIndirizzoMancante;
const QString ComandiFattura::MessaggioPdfNonCreato = InvioEMailDocumento::MessaggioPdfNonCreato;
const QString ComandiFattura::MessaggioNessunDocumentoFE =
    QStringLiteral("Nessun documento presente o documento non selezionato!");
const QString ComandiFattura::MessaggioDatiAziendaFE =
    QStringLiteral("È necessario inserire i dati nella voce di menù Modifica -> Dati Generali Azienda");
const QString ComandiFattura::MessaggioNessunaStampa =
    QStringLiteral("Nessun documento da stampare o documento non selezionato!");
const QString ComandiFattura::MessaggioSoloFatturaElettronica =
    QStringLiteral("Questo documento può essere stampato solo da Fattura Elettronica!");
const QString ComandiFattura::MessaggioOperazioneNonConsentita =
    QStringLiteral("Operazione non consentita in questo contesto!");

namespace {

const QString Avvertimento = QStringLiteral("Avvertimento");
const QString A_Capo = QStringLiteral("\n");

// Only the ordinary series count in a customer's balance: the integration
// documents and self-invoices (series 6 and above) are the company's own
// purchases, not amounts the customer owes.
const QString SqlFatturato =
    QStringLiteral("SELECT IFNULL(SUM(FattureEmesse.SegnoMovimento * FattureEmesse.Importo), 0) FROM FattureEmesse "
                   "INNER JOIN Rubrica ON Rubrica.Codice = FattureEmesse.codRubrica "
                   "WHERE Rubrica.Codice = ? AND FattureEmesse.Sezionale < 6");
// The LEFT JOIN keeps documents without receipts, whose NULL amounts SUM skips. Customer and
// series are filtered as in SqlFatturato, so that the difference of the two sums covers the same
// documents.
const QString SqlIncassato = QStringLiteral(
    "SELECT IFNULL(SUM(Incassi.Importo), 0) FROM (FattureEmesse LEFT JOIN Incassi ON "
    "Incassi.IDFatturaEmessa = FattureEmesse.ID) INNER JOIN Rubrica ON Rubrica.Codice = FattureEmesse.codRubrica "
    "WHERE Rubrica.Codice = ? AND FattureEmesse.Sezionale < 6");
// The open documents listed in the e-mail, oldest first, from the same series as the two sums
// above.
const QString SqlAperti = QStringLiteral(
    "SELECT FattureEmesse.ID, FattureEmesse.NumeroDocumento, FattureEmesse.DataDocumento, FattureEmesse.Importo, "
    "FattureEmesse.SegnoMovimento FROM FattureEmesse INNER JOIN Rubrica ON Rubrica.Codice = "
    "FattureEmesse.codRubrica WHERE NOT FattureEmesse.PartitaChiusa AND Rubrica.Codice = ? "
    "AND FattureEmesse.Sezionale < 6 ORDER BY FattureEmesse.DataDocumento, FattureEmesse.NumeroDocumento");
const QString SqlIncassatoDocumento =
    QStringLiteral("SELECT IFNULL(SUM(Importo), 0) FROM Incassi WHERE IDFatturaEmessa = ?");

// The query has to return one sum in the raw scale of Currency, ten-thousandths: 1234500 becomes
// 123.45. A sum over no rows would be NULL, which is why the queries wrap it in IFNULL.
Currency Somma(tg::Connessione &c, const QString &sql, const QVariantList &parametri)
{
    return Currency::daGrezzo(c.Valore(sql, parametri).toLongLong());
}

} // namespace

ComandiFattura::ComandiFattura(std::shared_ptr<tg::Connessione> connessione, StatoFattura &stato,
                               FinestraComandi finestra)
    : m_c(std::move(connessione)), m_stato(stato), m_finestra(std::move(finestra))
{
}

bool ComandiFattura::MenuComando(int nTipo, const QString &cComando, quint8 nScheda)
{
    // The commands handled here are those given with nTipo 2; for any other, false lets the frame
    // carry on.
    if (nTipo != 2)
        return false;
    if (cComando == QLatin1String("Stampa")) {
        // Refused on the series' sign, -1 being the credit notes. Returning true after the message
        // stops the frame from opening the print card.
        if (nScheda == 2 && m_stato.serie.nSegno == -1) {
            tqSistema::Messaggio(MessaggioOperazioneNonConsentita, tqSistema::vbExclamation, Avvertimento);
            return true;
        }
        return false;
    }
    if (cComando == QLatin1String("InviaEMail"))
        return InviaEMail();
    if (cComando == QLatin1String("CreaFE"))
        return CreaFE();
    return false;
}

bool ComandiFattura::FuoriScheda()
{
    // Conferma runs the window's own save, and the list it brings up sets lFuoriScheda through the
    // shared state. The flag is therefore read again below instead of being assumed: if the save
    // does not lead to the list, it is still false and the caller stops. A document being entered
    // is not saved from here, so the answer for it is false.
    if (!m_stato.lFuoriScheda && !m_stato.lInserimento && m_finestra.Conferma)
        m_finestra.Conferma();
    return m_stato.lFuoriScheda;
}

// ---- E-mail -------------------------------------------------------------------

QString ComandiFattura::NomeFile(const QString &cNomeDocumento)
{
    return InvioEMailDocumento::NomeFile(cNomeDocumento);
}

ComandiFattura::TestoEMail ComandiFattura::ComponiEMail(qint32 nID) const
{
    // A document that is not found leaves codice at 0 and number and date empty; the queries below
    // then run for customer 0 and the texts are still composed.
    TestoEMail t;
    qint64 codice = 0;
    QString numero;
    QString data;
    {
        tg::Recordset rs(m_c, QStringLiteral("SELECT * FROM FattureEmesse WHERE ID = ?"), {nID});
        if (!rs.Eof()) {
            codice = rs[QStringLiteral("codRubrica")].Intero();
            numero = QStringLiteral(" n. ") + QString::number(rs[QStringLiteral("NumeroDocumento")].Intero());
            data = QStringLiteral(" del ") + rs[QStringLiteral("DataDocumento")].Data().toString(u"dd-MM-yyyy");
        }
    }
    {
        tg::Recordset rs(m_c, QStringLiteral("SELECT Email, RagioneSociale FROM Rubrica WHERE Codice = ?"), {codice});
        if (!rs.Eof()) {
            t.cIndirizzo = rs[QStringLiteral("Email")].Testo();
            t.cRagioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
        }
    }

    // Invoiced minus received over all the customer's ordinary documents, not just the one being
    // mailed. Invoices of 1,000, a credit note of 200 (SegnoMovimento -1) and receipts of 300 give
    // 800 - 300 = 500, a balance the customer owes.
    const Currency saldo = Somma(*m_c, SqlFatturato, {codice}) - Somma(*m_c, SqlIncassato, {codice});
    QStringList righe;
    {
        tg::Recordset rs(m_c, SqlAperti, {codice});
        for (; !rs.Eof(); rs.MoveNext()) {
            // The sign of each row picks its label, since invoices and credit notes share the
            // list: document 7 with sign -1 starts "Nota Cred. n. 7 del ".
            const bool nota = rs[QStringLiteral("SegnoMovimento")].Intero() == -1;
            QString riga = (nota ? QStringLiteral("Nota Cred. ") : QStringLiteral("Fatt. ")) + QStringLiteral("n. ") +
                           QString::number(rs[QStringLiteral("NumeroDocumento")].Intero()) + QStringLiteral(" del ") +
                           rs[QStringLiteral("DataDocumento")].Data().toString(u"dd/MM/yyyy") +
                           QStringLiteral(" di Euro ") + rs[QStringLiteral("Importo")].Importo().formatta();
            // One query per open document. The part already received is mentioned when it is not
            // zero, so a partly paid document shows both its full amount and what came in.
            const Currency incassato = Somma(*m_c, SqlIncassatoDocumento, {rs[QStringLiteral("ID")].Intero()});
            if (!incassato.isZero())
                riga += QStringLiteral(" (Incassato Euro ") + incassato.formatta() + QLatin1Char(')');
            // Each row carries its own line break, which is why the rows are joined below with
            // nothing between them.
            righe << riga + A_Capo;
        }
    }

    QString parteSaldo;
    // A positive balance reads "debito", a negative one "credito", followed by the open documents.
    // With a zero balance the thanks for payment appear for series of sign 1; for the others the
    // balance part stays empty.
    if (!saldo.isZero()) {
        parteSaldo = QStringLiteral("Le comunichiamo che, alla data odierna, ci risulta un importo a Suo ") +
                     (saldo > Currency() ? QStringLiteral("debito") : QStringLiteral("credito")) +
                     QStringLiteral(" di Euro ") + saldo.formatta() + A_Capo +
                     (righe.size() > 1 ? QStringLiteral("a fronte dei seguenti documenti:")
                                       : QStringLiteral("a fronte del seguente documento:")) +
                     A_Capo + righe.join(QString());
    } else if (m_stato.serie.nSegno == 1) {
        parteSaldo = QStringLiteral("La fattura risulta pagata. Grazie.") + A_Capo;
    }

    QString firma;
    {
        tg::Recordset rs(m_c, QStringLiteral("SELECT * FROM DatiStudio"));
        // The line break belongs to the signature, so without a company-data row the message ends
        // at the balance part.
        if (!rs.Eof())
            firma = A_Capo + rs[QStringLiteral("FirmaEMail")].Testo();
    }

    // Number and date bring their own leading words, so document 12 of 5 March 2024 ends in " n.
    // 12 del 05-03-2024" and a missing one adds nothing. The date has dashes because NomeFile
    // turns this same text into a file name, where a slash could not stay.
    t.cNomeDocumento =
        m_stato.serie.cDescrizioneDocumento + QLatin1Char(' ') + mDittaInLinea::NomeAziendaInLinea() + numero + data;
    t.cOggetto = QStringLiteral("Invio ") + t.cNomeDocumento;
    t.cMessaggio = QStringLiteral("In allegato ") + t.cNomeDocumento + QStringLiteral(" intestata a ") +
                   t.cRagioneSociale + A_Capo + A_Capo + parteSaldo + firma;
    return t;
}

bool ComandiFattura::InviaEMail()
{
    // Checked before FuoriScheda, so that a command that cannot go on stops without having saved
    // the card.
    if (InvioEMailDocumento::LibreriaStampaInadatta())
        return true;
    if (!FuoriScheda())
        return false;
    InvioEMailDocumento::Invio invio;
    invio.proprietario = m_finestra.proprietario;
    invio.cDidascalia = m_finestra.cDidascalia;
    // Asked for after FuoriScheda: the save may have moved the window from the card to the list,
    // and the Id must be that of the record now current.
    invio.nID = m_finestra.IDRecord ? m_finestra.IDRecord() : 0;
    // Both callbacks capture this object, which has to outlive the call that uses them. The
    // customer's name is not passed on, being already part of the message.
    invio.Componi = [this](qint32 nID) {
        const TestoEMail t = ComponiEMail(nID);
        return InvioEMailDocumento::TestoEMail{t.cIndirizzo, t.cNomeDocumento, t.cOggetto, t.cMessaggio};
    };
    invio.StampaAllegato = [this] { StampaFattura(true); };
    return InvioEMailDocumento::Invia(invio);
}

// ---- E-invoice -------------------------------------------------------------------

bool ComandiFattura::CreaFE()
{
    // The mode is handed over through the session and set back to 0 at once, before any return, so
    // that it holds for a single run of the command.
    mDittaInLinea::ValoreSessione(QStringLiteral("FEApriCreaZip"), quint8(m_stato.nModoCreaFE));
    m_stato.nModoCreaFE = 0;
    // The keys' guard holds only while a register opened by this command is
    // open (the register clears it when it closes): every way out that opens
    // none clears it here.
    bool lRegistroAperto = false;
    // The destructor reads the flag through a reference, so it sees the value at the moment of
    // leaving, on early returns and exceptions alike. It has to stay declared ahead of the first
    // return.
    struct Guardia
    {
        bool &aperto;
        ~Guardia()
        {
            if (!aperto)
                mFatturaImmediata::ImpostaCreazioneFEInCorso(false);
        }
    } guardia{lRegistroAperto};

    if (!FuoriScheda())
        return false;
    const qint32 id = m_finestra.IDRecord ? m_finestra.IDRecord() : 0;
    if (id == 0) {
        tqSistema::Messaggio(MessaggioNessunDocumentoFE, tqSistema::vbCritical, m_finestra.cDidascalia);
        return true;
    }
    // A rejected send's row lies under the negated Id and does not count here: document 41 whose
    // one row is under -41 gives 0 and receives a new current row.
    if (m_c->Valore(QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche WHERE IDFatturaEmessa = ?"), {id})
            .toLongLong() == 0) {
        // The document's current e-invoice row, with the header data of its
        // newest row (a rejected send's, under the negated Id) or empty data.
        tg::Transazione t(m_c);
        ArchivioFattureEmesse::SalvaDatiFatturaElettronica(
            *m_c, id, ArchivioFattureEmesse::CaricaDatiFatturaElettronica(m_c, id));
        t.commit();
    }
    // The row created above is already committed when this stops the command. The next run finds
    // it and does not add a second one.
    if (m_c->Valore(QStringLiteral("SELECT COUNT(*) FROM DatiFatturaElettronica")).toLongLong() == 0) {
        tqSistema::Messaggio(MessaggioDatiAziendaFE, tqSistema::vbCritical, m_finestra.cDidascalia);
        return true;
    }
    // The newest row that has a file name, NULL counting as empty. A null result means that no
    // file has been produced yet for this document.
    const QVariant idFE = m_c->Valore(QStringLiteral("SELECT ID FROM FattureElettroniche WHERE IFNULL(NomeFile, '') "
                                                     "<> '' AND IDFatturaEmessa = ? ORDER BY ID DESC LIMIT 1"),
                                      {id});
    auto &servizi = ServiziFatturazione::Attivi();
    // With a file the register is opened on that row; without one, a new register card is asked
    // for by document Id. In both cases the session value is written before the call, so that it
    // is in place when the register opens.
    if (!idFE.isNull()) {
        mDittaInLinea::ValoreSessione(QStringLiteral("IDVaiFatturaElettronica"), qint32(idFE.toLongLong()));
        // The editor stays open behind the register, where the user left it.
        lRegistroAperto = servizi.ApriFatturaElettronica();
        return false;
    }
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), id);
    lRegistroAperto = servizi.AggiungiSchedaFatturaElettronica(false);
    return false;
}

// ---- Card display and printing ----------------------------------------------------

VistaScheda ComandiFattura::SchedaVisualizza(int nTipo, quint8 nScheda, const QString &cCodaNumero)
{
    VistaScheda v;
    v.cTitoloElenco = m_stato.serie.cDescrizioneDocumento;
    if (m_stato.serie.nSezionale >= 6)
        v.cTitoloElenco += cCodaNumero;
    // FuoriScheda answers from this flag, so it is set before the early return of the print card
    // below.
    m_stato.lFuoriScheda = nTipo == 3 || nTipo == 4;

    // Read at every list view: the register sets it after the editor's window
    // has started, just before it closes.
    if (nTipo == 3 && mDittaInLinea::EsisteValoreSessione(QStringLiteral("IDVaiFatturaEmessa"))) {
        const qint32 vai = mDittaInLinea::ValoriSessione(QStringLiteral("IDVaiFatturaEmessa")).toInt();
        if (vai != 0) {
            v.nIDDaAprire = vai;
            // Emptied once taken, otherwise the next list view would open the same document again.
            mDittaInLinea::ValoreSessione(QStringLiteral("IDVaiFatturaEmessa"), qint32(0));
        }
    }

    // On a stored document the customer's name is locked and the payment code shown; a new one
    // hides the code and leaves the name control as it is.
    if (nTipo == 2 && nScheda == 0) {
        if (!m_stato.lInserimento) {
            v.lFuocoAnnulla = true;
            v.lNominativoAbilitato = false;
        }
        v.lCodIncassoVisibile = !m_stato.lInserimento;
    }

    const qint32 id = m_finestra.IDRecord ? m_finestra.IDRecord() : 0;
    // The title and lFuoriScheda are already set at this point; the window has to skip the rest
    // because of lFine.
    if (nTipo == 4 && id == 0) {
        tqSistema::Messaggio(MessaggioNessunaStampa, tqSistema::vbCritical, m_finestra.cDidascalia);
        v.lNascondiOK = true;
        v.lFine = true;
        return v;
    }

    if (nTipo == 4 && nScheda == 1) {
        tg::Recordset rs(m_c, QStringLiteral("SELECT * FROM FattureEmesse WHERE ID = ?"), {id});
        if (!rs.Eof()) {
            v.nEuro = rs[QStringLiteral("Importo")].Importo();
            v.cCausale = QStringLiteral("Ft. n° ") + QString::number(rs[QStringLiteral("NumeroDocumento")].Intero()) +
                         QStringLiteral(" del ") + rs[QStringLiteral("DataDocumento")].Data().toString(u"dd/MM/yyyy");
            // Kept in the state as well as shown: Stampa hands it to the slip as the proposed
            // reason, and comparing it with the text in the card tells whether the user changed
            // it, which decides if the "Rif. " reference prints.
            m_stato.cCausaleBollettino = *v.cCausale;
        }
        v.nRiga = 55;
    }

    // Notes left in the session by another document must not reach a new one or a print. Opening a
    // stored document's input card leaves the value alone.
    if ((nTipo == 2 && m_stato.lInserimento) || nTipo == 4) {
        mDittaInLinea::ValoreSessione(QStringLiteral("HtmlNote"), QString());
        v.lRisolviMacro = true;
    }

    // Receipts or an e-invoice rest on the document's amounts, so either one locks the cash
    // discount and cards 2 and 3.
    if (nTipo == 2) {
        const bool bloccato = m_stato.lPresenzaIncassi || m_stato.lPresenzaFE;
        v.lScontoCassaAbilitato = !bloccato;
        v.lDisabilitaSchede23 = bloccato;
    }
    return v;
}

void ComandiFattura::Stampa(quint8 nScheda, const ImpostazioniBollettino &bollettino)
{
    // Tested before the card number, so it holds for the document and for its postal slip.
    if (m_stato.nSezionale >= 6) {
        tqSistema::Messaggio(MessaggioSoloFatturaElettronica, tqSistema::vbExclamation, m_finestra.cDidascalia);
        return;
    }
    if (nScheda == 0) {
        StampaFattura(false);
    } else if (nScheda == 1) {
        BollettinoFattura bf(m_c);
        bf.Stampa(m_finestra.IDRecord ? m_finestra.IDRecord() : 0, bollettino, m_stato.cCausaleBollettino,
                  m_finestra.proprietario);
    }
}

bool ComandiFattura::StampaFattura(bool lAllegato)
{
    const qint32 id = m_finestra.IDRecord ? m_finestra.IDRecord() : 0;
    if (id == 0) {
        tqSistema::Messaggio(MessaggioNessunaStampa, tqSistema::vbCritical, m_finestra.cDidascalia);
        return false;
    }
    ServiziFatturazione::StampaDocumento stampa;
    stampa.nID = id;
    stampa.lEmesso = true;
    stampa.nNonUsato = 1;
    stampa.lPdf = lAllegato;
    stampa.proprietario = m_finestra.proprietario;
    // The title of the editor's own series: another document command run
    // while the editor is open changes the session's title, not this one.
    stampa.cTitolo = m_stato.serie.cDescrizioneDocumento;
    // The printing chooses the layout from the document's amounts, as for every caller.
    ServiziFatturazione::Attivi().StampaFattura(stampa);
    // True says that the print was handed to the service; its outcome is not read here.
    return true;
}
