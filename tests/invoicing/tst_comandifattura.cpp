/*
 * Runs the invoice editor's commands without its window: the print, the e-mail, the start of an
 * electronic invoice and the view of each card. A test prepares m_stato, m_idRecord and the rows
 * in the database, builds the commands with comandi() and then reads what they left: the return
 * value, the messages shown, the calls recorded by m_p, the session values and the changes in
 * m_stato. Answers to questions must be queued before the command runs. The company name and the
 * flag for an e-invoice in progress live outside the class, so init sets them again each time.
 */
#include "support/ComandiDiProva.h"

#include "common/tqVersioni.h"
#include "invoicing/ComandiFattura.h"
#include "invoicing/StatoFattura.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QFile>
#include <QtTest>

namespace tst_comandifattura {

namespace {

// The window's caption, handed to the commands by comandi() and expected back as the title of
// several messages.
const QString Didascalia = QStringLiteral("Fatture / Parcelle - Prima o Unica Numerazione");

// A file that cannot be opened reads as an empty string, so a missing attachment shows up as a
// difference in content.
QString Leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Replaces any earlier content, and the file is closed on return, so a command run next finds it
// complete. A failed QVERIFY marks the test as failed but leaves only this helper: the caller goes
// on.
void Scrivi(const QString &file, const QByteArray &testo)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

} // namespace

// The editor's commands as its window calls them: the state of the window,
// its frame as three functions, a real company database, the later
// subsystems recorded.
class tst_comandifattura : public QObject
{
    Q_OBJECT

    std::unique_ptr<ComandiDiProva> m_p;
    // Shared with the commands, which read it and also change it: tests look here for
    // lFuoriScheda, nModoCreaFE and cCausaleBollettino after a call.
    StatoFattura m_stato;
    // The document selected in the window; 0 stands for none, which several tests use to reach the
    // "no document" messages.
    qint32 m_idRecord = 0;
    // How many times a command asked the window to save its card.
    int m_conferme = 0;

    // Builds the commands over the current state. The functions capture this object and not the
    // values, so a change of m_idRecord after the call is still seen by the commands.
    std::unique_ptr<ComandiFattura> comandi()
    {
        FinestraComandi f;
        f.cDidascalia = Didascalia;
        f.IDRecord = [this] { return m_idRecord; };
        f.Conferma = [this] {
            ++m_conferme;
            m_stato.lFuoriScheda = true; // the save succeeded: the list shows
        };
        return std::make_unique<ComandiFattura>(m_p->connessione(), m_stato, f);
    }

    // The series number is held in two places of the state, and both are set together so that they
    // cannot disagree.
    void serie(qint16 segno, quint8 sezionale, const QString &descrizione)
    {
        m_stato.serie = SerieFattura{segno, sezionale, descrizione};
        m_stato.nSezionale = sezionale;
    }

    // A customer with an e-mail address and its invoice n. 12 of 15/03/2024 on the list.
    qint32 fatturaSullElenco(const QString &email = QStringLiteral("cliente@esempio.it"))
    {
        // This text closes the e-mail's body, after the balance.
        m_p->datiStudio(QStringLiteral("Studio Alfa - tel. 06 123456"));
        m_p->cliente(7, QStringLiteral("Rossi S.r.l."), email);
        // Date, sign and series are left at the helper's defaults; the expected texts rely on
        // them, as in "Fatt. n. 12 del 15/03/2024".
        ComandiDiProva::Documento d;
        d.codice = 7;
        d.numero = 12;
        d.importo = ComandiDiProva::euro("122,00");
        m_idRecord = m_p->documento(d);
        // With the list in view a command works on the selected document directly; with a card
        // open the e-mail would first deal with saving it, as eMailDallaScheda shows.
        m_stato.lFuoriScheda = true;
        return m_idRecord;
    }

private slots:
    void init()
    {
        m_p = std::make_unique<ComandiDiProva>();
        m_stato = StatoFattura();
        serie(1, 0, QStringLiteral("Fattura"));
        m_idRecord = 0;
        m_conferme = 0;
        // Global values, not members: nomeFileAllegato changes the company name and creaFE can end
        // with the flag still set, so without these two lines a test would depend on the one
        // before it.
        mDittaInLinea::AggiornaDatiAzienda(mDittaInLinea::DatiAzienda(), QStringLiteral("Studio Alfa"));
        mFatturaImmediata::ImpostaCreazioneFEInCorso(false);
    }
    void cleanup() { m_p.reset(); }

    // ---- Stampa ----

    void guardiaBollettino_data()
    {
        QTest::addColumn<int>("segno");
        // MenuComando counts the print cards from 1: 1 is the document and 2 the slip. Stampa and
        // SchedaVisualizza, used further down, take 0 and 1 for the same two cards.
        QTest::addColumn<int>("scheda");
        QTest::addColumn<bool>("annullato");
        QTest::newRow("nota di credito, bollettino") << -1 << 2 << true;
        QTest::newRow("nota di credito, documento") << -1 << 1 << false;
        QTest::newRow("fattura, bollettino") << 1 << 2 << false;
        QTest::newRow("fattura, documento") << 1 << 1 << false;
    }
    void guardiaBollettino()
    {
        QFETCH(int, segno);
        QFETCH(int, scheda);
        QFETCH(bool, annullato);
        // The description stays "Nota di credito" even with sign 1, so the outcome can depend only
        // on the sign and the card.
        serie(qint16(segno), 0, QStringLiteral("Nota di credito"));
        // True means that the command is cancelled. Of the four combinations only the slip of a
        // credit note is refused.
        QCOMPARE(comandi()->MenuComando(2, QStringLiteral("Stampa"), quint8(scheda)), annullato);
        if (annullato) {
            QCOMPARE(m_p->messaggi.testi(), QStringList{ComandiFattura::MessaggioOperazioneNonConsentita});
            QCOMPARE(m_p->messaggi.ultima().stile, 48);
            QCOMPARE(m_p->messaggi.ultima().titolo, QStringLiteral("Avvertimento"));
        } else {
            QCOMPARE(m_p->messaggi.conteggio(), 0);
        }
    }

    // ---- E-mail ----

    // The balance part of the body: documents and collections of the
    // customer, the window's sign; self-invoices (series 6 and above) count
    // in neither the balance nor the list.
    void testoEMail_data()
    {
        QTest::addColumn<int>("segnoFinestra");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("saldo");
        QTest::newRow("pagata") << 1 << "pagata"
                                << "La fattura risulta pagata. Grazie.\n";
        // The thanks for a settled account belong to the invoice window. With sign -1 and a
        // balance of zero the body has no balance part at all.
        QTest::newRow("pagata, finestra note di credito") << -1 << "pagata"
                                                          << "";
        // The invoice of 122,00 is fully collected and the credit note takes away 50,00, so the
        // balance is -50,00 and is printed with its sign. The list shows the note's own amount
        // without a sign, and leaves out the closed invoice.
        QTest::newRow("cliente a credito")
            << -1 << "credito"
            << "Le comunichiamo che, alla data odierna, ci risulta un importo a Suo credito di Euro -50,00\n"
               "a fronte del seguente documento:\nNota Cred. n. 3 del 20/03/2024 di Euro 50,00\n";
        // 122,00 plus 100,00 less the 30,00 collected gives 192,00. Two open documents turn the
        // heading to the plural, and the part already collected stands beside its own document.
        QTest::newRow("due aperti, uno incassato in parte")
            << 1 << "dueAperti"
            << "Le comunichiamo che, alla data odierna, ci risulta un importo a Suo debito di Euro 192,00\n"
               "a fronte dei seguenti documenti:\n"
               "Fatt. n. 12 del 15/03/2024 di Euro 122,00 (Incassato Euro 30,00)\n"
               "Fatt. n. 14 del 18/03/2024 di Euro 100,00\n";
        // The balance comes from amounts and collections, the list from the documents still open.
        // An invoice marked closed without a collection therefore counts 122,00 in the first and
        // is missing from the second, under a heading in the singular.
        QTest::newRow("saldo senza documenti aperti")
            << 1 << "chiusaNonIncassata"
            << "Le comunichiamo che, alla data odierna, ci risulta un importo a Suo debito di Euro 122,00\n"
               "a fronte del seguente documento:\n";
        // Collections of 30,00 and -30,00 add up to zero, so the document is listed without the
        // "Incassato" note, as if nothing had been collected.
        QTest::newRow("incassi che si annullano")
            << 1 << "incassiAZero"
            << "Le comunichiamo che, alla data odierna, ci risulta un importo a Suo debito di Euro 122,00\n"
               "a fronte del seguente documento:\nFatt. n. 12 del 15/03/2024 di Euro 122,00\n";
        // The self-invoice of 200,00 is open, yet the balance stays zero and the text is the one
        // for a settled account.
        QTest::newRow("autofattura esclusa") << 1 << "autofattura"
                                             << "La fattura risulta pagata. Grazie.\n";
    }
    void testoEMail()
    {
        QFETCH(int, segnoFinestra);
        QFETCH(QString, caso);
        QFETCH(QString, saldo);
        serie(qint16(segnoFinestra), 0, QStringLiteral("Fattura"));
        const qint32 id = fatturaSullElenco();
        // The second document goes to the same customer as the first, since the balance is the
        // customer's and not the single invoice's.
        ComandiDiProva::Documento altro;
        altro.codice = 7;
        if (caso == QLatin1String("pagata")) {
            m_p->incasso(id, ComandiDiProva::euro("122,00"));
            m_p->connessione()->Esegui(QStringLiteral("UPDATE FattureEmesse SET PartitaChiusa = 1"));
        } else if (caso == QLatin1String("credito")) {
            m_p->incasso(id, ComandiDiProva::euro("122,00"));
            // The update has no condition and closes every document in the table. It must run
            // before the credit note is stored, or that would be closed too and vanish from the
            // list.
            m_p->connessione()->Esegui(QStringLiteral("UPDATE FattureEmesse SET PartitaChiusa = 1"));
            altro.numero = 3;
            altro.data = QDate(2024, 3, 20);
            altro.importo = ComandiDiProva::euro("50,00");
            altro.segno = -1;
            m_p->documento(altro);
        } else if (caso == QLatin1String("dueAperti")) {
            m_p->incasso(id, ComandiDiProva::euro("30,00"));
            altro.numero = 14;
            altro.data = QDate(2024, 3, 18);
            altro.importo = ComandiDiProva::euro("100,00");
            m_p->documento(altro);
        } else if (caso == QLatin1String("chiusaNonIncassata")) {
            m_p->connessione()->Esegui(QStringLiteral("UPDATE FattureEmesse SET PartitaChiusa = 1"));
        } else if (caso == QLatin1String("incassiAZero")) {
            m_p->incasso(id, ComandiDiProva::euro("30,00"));
            m_p->incasso(id, ComandiDiProva::euro("-30,00"));
        } else if (caso == QLatin1String("autofattura")) {
            m_p->incasso(id, ComandiDiProva::euro("122,00"));
            // Same order as for the credit note: the self-invoice is added after the update, so it
            // stays open and only its series can keep it out.
            m_p->connessione()->Esegui(QStringLiteral("UPDATE FattureEmesse SET PartitaChiusa = 1"));
            altro.numero = 1;
            altro.importo = ComandiDiProva::euro("200,00");
            altro.sezionale = 6;
            m_p->documento(altro);
        }
        // Composes the text alone: no question, no print and no mail window are involved, so no
        // answer has to be queued.
        const auto t = comandi()->ComponiEMail(id);
        // The body is put together from the document's name, the customer, the balance part and
        // the studio's data. When the balance part is empty, the line breaks around it remain.
        QCOMPARE(t.cMessaggio, QStringLiteral("In allegato ") + t.cNomeDocumento +
                                   QStringLiteral(" intestata a Rossi S.r.l.\n\n") + saldo +
                                   QStringLiteral("\nStudio Alfa - tel. 06 123456"));
    }

    // The whole command: the question, the document printed to PDF under its
    // name (replacing an older file), the mail window's members.
    void inviaEMail()
    {
        const qint32 id = fatturaSullElenco();
        // The date has dashes here and slashes in the body, because a slash cannot be part of a
        // file name.
        const QString allegato =
            tqVersioni::CartellaTemp() + QStringLiteral("Fattura Studio Alfa n. 12 del 15-03-2024.pdf");
        // Left in place of an earlier e-mail's attachment: the check on the content below fails if
        // the new print does not take its place.
        Scrivi(allegato, "vecchio");
        m_p->messaggi.rispondi({tqSistema::vbYes});
        QCOMPARE(comandi()->MenuComando(2, QStringLiteral("InviaEMail"), 0), false);

        QCOMPARE(m_p->messaggi.testi(),
                 QStringList{
                     QStringLiteral("Stai per inviare una E-Mail all'indirizzo cliente@esempio.it\nVuoi continuare?")});
        QCOMPARE(m_p->messaggi.ultima().stile, 36);
        QCOMPARE(m_p->messaggi.ultima().titolo, Didascalia);
        // The order matters: the PDF must exist before the mail window receives its path.
        QCOMPARE(m_p->chiamate, (QStringList{QStringLiteral("StampaFattura(%1,pdf)").arg(id),
                                             QStringLiteral("EMail(cliente@esempio.it)")}));
        const auto &m = m_p->ultimaEMail;
        QCOMPARE(m.cEmailOggetto, QStringLiteral("Invio Fattura Studio Alfa n. 12 del 15-03-2024"));
        QVERIFY(m.cEmailMessaggio.startsWith(
            QStringLiteral("In allegato Fattura Studio Alfa n. 12 del 15-03-2024 intestata a Rossi S.r.l.\n\n")));
        QCOMPARE(m.cEmailFileAllegato, allegato);
        QCOMPARE(Leggi(allegato), m_p->testoPdf);
        // The print writes under one fixed name and the command then gives the file its final one,
        // so nothing may remain under the first.
        QVERIFY(!QFile::exists(tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato));
        QCOMPARE(m.cEmailCCn, QString());
        QVERIFY(m.lConfermaInvio);
    }

    // A company name with characters that a file name cannot hold: the
    // subject keeps them, the attachment's name drops them.
    void nomeFileAllegato()
    {
        // Set before the document is stored and printed; init puts the usual name back for the
        // next test.
        mDittaInLinea::AggiornaDatiAzienda(mDittaInLinea::DatiAzienda(), QStringLiteral("Studio A/B: \"Alfa\"?"));
        fatturaSullElenco();
        m_p->messaggi.rispondi({tqSistema::vbYes});
        comandi()->InviaEMail();
        QCOMPARE(m_p->ultimaEMail.cEmailOggetto,
                 QStringLiteral("Invio Fattura Studio A/B: \"Alfa\"? n. 12 del 15-03-2024"));
        // The slash, the colon, the quotes and the question mark are removed, not replaced, while
        // the space after the colon stays: A/B: "Alfa"? becomes AB Alfa.
        QCOMPARE(m_p->ultimaEMail.cEmailFileAllegato,
                 tqVersioni::CartellaTemp() + QStringLiteral("Fattura Studio AB Alfa n. 12 del 15-03-2024.pdf"));
        QVERIFY(QFile::exists(m_p->ultimaEMail.cEmailFileAllegato));
    }

    // The warning depends on a domain that begins with "pec.", in upper or lower case. The same
    // letters before the @, or at the end of a longer name as in studiopec.it, do not raise it.
    void avvisoPec_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::addColumn<bool>("avviso");
        QTest::newRow("pec minuscolo") << "studio@pec.esempio.it" << true;
        QTest::newRow("PEC maiuscolo") << "studio@PEC.it" << true;
        QTest::newRow("misto") << "studio@Pec.it" << true;
        QTest::newRow("pec nel nome") << "pec.studio@esempio.it" << false;
        QTest::newRow("pec nel dominio") << "studio@studiopec.it" << false;
    }
    void avvisoPec()
    {
        QFETCH(QString, indirizzo);
        QFETCH(bool, avviso);
        fatturaSullElenco(indirizzo);
        m_p->messaggi.rispondi({tqSistema::vbNo});
        QCOMPARE(comandi()->InviaEMail(), true);
        // The warning goes between the address and the closing question, so the user still answers
        // one message and not two.
        const QString atteso = QStringLiteral("Stai per inviare una E-Mail all'indirizzo ") + indirizzo +
                               (avviso ? QStringLiteral("\nATTENZIONE!\nSi sta inviando ad un indirizzo di Posta "
                                                        "Certificata.\nVerificare se il destinatario consente la "
                                                        "ricezione.")
                                       : QString()) +
                               QStringLiteral("\nVuoi continuare?");
        QCOMPARE(m_p->messaggi.testi(), QStringList{atteso});
        // No: nothing printed, nothing sent.
        QCOMPARE(m_p->chiamate, QStringList());
    }

    // The ways the e-mail stops before the mail window.
    void eMailInterrotta_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<int>("stile");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("nessun documento")
            << "nessuno" << ComandiFattura::MessaggioNessunDocumentoEMail << 16 << Didascalia;
        QTest::newRow("senza indirizzo") << "senzaIndirizzo" << ComandiFattura::MessaggioIndirizzoMancante << 48
                                         << "Avvertimento";
        // A print that wrote nothing: an older layout file does not pass for it.
        QTest::newRow("nessun pdf") << "nessunPdf" << ComandiFattura::MessaggioPdfNonCreato << 48 << Didascalia;
    }
    void eMailInterrotta()
    {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        QFETCH(int, stile);
        QFETCH(QString, titolo);
        // The customer exists in each case; only the address is empty, which stops the command
        // before it asks anything.
        fatturaSullElenco(caso == QLatin1String("senzaIndirizzo") ? QString() : QStringLiteral("a@esempio.it"));
        if (caso == QLatin1String("nessuno"))
            m_idRecord = 0;
        if (caso == QLatin1String("nessunPdf")) {
            // With no text to write the print leaves no file. The one put in place on the next
            // line has the very name the command looks for, so it must not be taken as the new
            // print.
            m_p->testoPdf.clear();
            Scrivi(tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato, "stampa precedente");
            m_p->messaggi.rispondi({tqSistema::vbYes});
        }
        QCOMPARE(comandi()->InviaEMail(), true);
        // Only the last message is compared: in the case without a PDF the confirmation question
        // was shown before it.
        QCOMPARE(m_p->messaggi.ultima().testo, messaggio);
        QCOMPARE(m_p->messaggi.ultima().stile, stile);
        QCOMPARE(m_p->messaggi.ultima().titolo, titolo);
        QCOMPARE(m_p->numeroEMail, 0);
    }

    // A print library that cannot write PDF files has said so: the e-mail stops there.
    void libreriaStampaVecchia()
    {
        fatturaSullElenco();
        QList<bool> richieste;
        // Takes the place of the check on the print library. Answering true means that the library
        // is not fit and that the user has already been told, so the command must add no message
        // of its own.
        MainModulo::Servizi().VerificaLibreriaStampa = [&richieste](bool lPdf) {
            richieste << lPdf;
            return true;
        };
        QCOMPARE(comandi()->MenuComando(2, QStringLiteral("InviaEMail"), 0), true);
        // The library is asked about once, and before the confirmation question: no message is
        // shown and nothing is printed.
        QCOMPARE(richieste, QList<bool>{false});
        QCOMPARE(m_p->messaggi.conteggio(), 0);
        QCOMPARE(m_p->chiamate, QStringList());
    }

    // A stored document's card is saved first; a new document's card stops the command silently.
    void eMailDallaScheda()
    {
        fatturaSullElenco();
        // The card is in view. With lInserimento set the document is not stored yet, so there is
        // nothing to send: no save is requested and the return value is still false.
        m_stato.lFuoriScheda = false;
        m_stato.lInserimento = true;
        QCOMPARE(comandi()->InviaEMail(), false);
        QCOMPARE(m_conferme, 0);
        QCOMPARE(m_p->messaggi.conteggio(), 0);

        // Now the card belongs to a stored document. The window's save is called once, it brings
        // the list back into view, and the command goes on to the mail window.
        m_stato.lInserimento = false;
        m_p->messaggi.rispondi({tqSistema::vbYes});
        QCOMPARE(comandi()->InviaEMail(), false);
        QCOMPARE(m_conferme, 1);
        QCOMPARE(m_p->numeroEMail, 1);
    }

    // ---- CreaFE ----

    void creaFE_data()
    {
        // The value placed in nModoCreaFE before the command; the row names give the key that goes
        // with each one.
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("caso");
        QTest::newRow("nuova, Alt+F") << 0 << "nuova";
        QTest::newRow("nuova dopo uno scarto, Alt+X") << 2 << "scartata";
        QTest::newRow("file già creato, Alt+P") << 1 << "xml";
        QTest::newRow("senza dati azienda, Alt+P") << 1 << "senzaDati";
        QTest::newRow("registro non disponibile, Alt+X") << 2 << "registroChiuso";
        QTest::newRow("nessun documento") << 0 << "nessuno";
    }
    void creaFE()
    {
        QFETCH(int, modo);
        QFETCH(QString, caso);
        const qint32 id = fatturaSullElenco();
        // Without these data the command must stop with a message, although the document itself is
        // ready.
        if (caso != QLatin1String("senzaDati"))
            m_p->datiFatturaElettronica();
        qint32 scartata = 0;
        qint32 idXml = 0;
        // A rejected e-invoice is kept under the document's ID with a minus sign, so a search by
        // the plain ID does not find it.
        if (caso == QLatin1String("scartata"))
            scartata = m_p->fatturaElettronica(-id, QStringLiteral("IT01234567890_00001.xml"),
                                               QStringLiteral("Causale ripresa"));
        if (caso == QLatin1String("xml"))
            idXml = m_p->fatturaElettronica(id, QStringLiteral("IT01234567890_00002.xml"));
        if (caso == QLatin1String("registroChiuso"))
            m_p->registroSiApre = false;
        if (caso == QLatin1String("nessuno"))
            m_idRecord = 0;
        // The mode and the flag are set together, as the state in which the command is expected to
        // start. With mode 0 the flag stays off.
        m_stato.nModoCreaFE = quint8(modo);
        mFatturaImmediata::ImpostaCreazioneFEInCorso(modo != 0);

        const bool annullato = comandi()->MenuComando(2, QStringLiteral("CreaFE"), 0);

        // The mode is used up by each call, even one that stops early, so it cannot pass to the
        // next command. Its value moves to the session, where it can be read under FEApriCreaZip.
        QCOMPARE(m_stato.nModoCreaFE, quint8(0));
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("FEApriCreaZip")).toInt(), modo);
        if (caso == QLatin1String("nessuno")) {
            QVERIFY(annullato);
            QCOMPARE(m_p->messaggi.testi(), QStringList{ComandiFattura::MessaggioNessunDocumentoFE});
            // A command that stops must also clear the flag, since no register was opened that
            // could do it on closing.
            QVERIFY(!mFatturaImmediata::CreazioneFEInCorso());
            return;
        }
        // The document's current e-invoice row, with the header data of the rejected one.
        const auto c = m_p->connessione();
        // One row and no more in each case: created when there was none, left alone when the file
        // already exists. It is there even when the company's data are missing, since that case is
        // checked further down.
        QCOMPARE(m_p->valore(QStringLiteral("SELECT COUNT(*) FROM FattureElettroniche WHERE IDFatturaEmessa = ?"), {id})
                     .toInt(),
                 1);
        if (caso == QLatin1String("scartata")) {
            // Reason, stamp and VAT fields come from the rejected row. The file name does not: the
            // text ends with "|" because it is empty. A NULL in one of the four columns would make
            // the whole concatenation NULL and fail.
            QCOMPARE(m_p->valore(QStringLiteral("SELECT CausaleDocumento || '|' || BolloAssolto || '|' || "
                                                "EsigibilitaIva || '|' || NomeFile FROM FattureElettroniche "
                                                "WHERE IDFatturaEmessa = ?"),
                                 {id})
                         .toString(),
                     QStringLiteral("Causale ripresa|1|2|"));
            // The rejected row is copied from, not reused: it keeps its own ID and its negative
            // link to the document.
            QCOMPARE(
                m_p->valore(QStringLiteral("SELECT IDFatturaEmessa FROM FattureElettroniche WHERE ID = ?"), {scartata})
                    .toInt(),
                -id);
        }
        if (caso == QLatin1String("senzaDati")) {
            QVERIFY(annullato);
            QCOMPARE(m_p->messaggi.testi(), QStringList{ComandiFattura::MessaggioDatiAziendaFE});
            QCOMPARE(m_p->messaggi.ultima().stile, 16);
            QCOMPARE(m_p->messaggi.ultima().titolo, Didascalia);
            QCOMPARE(m_p->chiamate, QStringList());
            QVERIFY(!mFatturaImmediata::CreazioneFEInCorso());
            return;
        }
        QVERIFY(!annullato);
        if (caso == QLatin1String("xml")) {
            // A row that already has its file is opened by the ID of the e-invoice; the other
            // cases add a card by the ID of the document.
            QCOMPARE(m_p->chiamate, QStringList{QStringLiteral("ApriFatturaElettronica(%1)").arg(idXml)});
            QVERIFY(mFatturaImmediata::CreazioneFEInCorso()); // the register clears it when it closes
            return;
        }
        QCOMPARE(m_p->chiamate, QStringList{QStringLiteral("AggiungiScheda(false,%1)").arg(id)});
        // The flag survives only if it was on and the register did open. When the register
        // refuses, the call is still recorded, but the flag has to go off.
        QCOMPARE(mFatturaImmediata::CreazioneFEInCorso(), caso != QLatin1String("registroChiuso") && modo != 0);
    }

    // Until the register exists its stand-in says so, and the keys work again.
    void creaFESenzaRegistro()
    {
        ServiziFatturazione::Ripristina();
        fatturaSullElenco();
        m_p->datiFatturaElettronica();
        m_stato.nModoCreaFE = 1;
        mFatturaImmediata::ImpostaCreazioneFEInCorso(true);
        comandi()->CreaFE();
        QCOMPARE(m_p->messaggi.testi(),
                 QStringList{QStringLiteral("Funzione non ancora disponibile in questa versione.")});
        QVERIFY(!mFatturaImmediata::CreazioneFEInCorso());
    }

    // ---- SchedaVisualizza ----

    void titoloElenco_data()
    {
        // The series number passed to the state; a number other than 0 also selects the longer
        // description and the suffix in the test below.
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("prima numerazione") << 0 << "Fattura";
        QTest::newRow("TD16") << 6 << "Fattura di Integrazione/TD16";
    }
    void titoloElenco()
    {
        QFETCH(int, sezionale);
        QFETCH(QString, titolo);
        serie(1, quint8(sezionale), sezionale ? QStringLiteral("Fattura di Integrazione") : QStringLiteral("Fattura"));
        // The first argument chooses the view, and 3 is the list. Its title is the description of
        // the series with the suffix joined on: "Fattura di Integrazione" and "/TD16".
        const VistaScheda v = comandi()->SchedaVisualizza(3, 0, sezionale ? QStringLiteral("/TD16") : QString());
        QCOMPARE(v.cTitoloElenco, titolo);
        QVERIFY(m_stato.lFuoriScheda);
    }

    // The register sets the document to open after the editor's first list view.
    void vaiFatturaEmessa()
    {
        // One object serves the whole test, because the point is what changes from one call to the
        // next.
        auto c = comandi();
        QCOMPARE(c->SchedaVisualizza(3, 0, QString()).nIDDaAprire, 0);
        mDittaInLinea::ValoreSessione(QStringLiteral("IDVaiFatturaEmessa"), qint32(42));
        // The input card neither returns the waiting ID nor uses it up; the next list view takes
        // 42 and sets the session value back to 0, so the document opens once and not at each
        // return to the list.
        QCOMPARE(c->SchedaVisualizza(2, 0, QString()).nIDDaAprire, 0);
        QCOMPARE(c->SchedaVisualizza(3, 0, QString()).nIDDaAprire, 42);
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDVaiFatturaEmessa")).toInt(), 0);
        QCOMPARE(c->SchedaVisualizza(3, 0, QString()).nIDDaAprire, 0);
    }

    void schedaInput_data()
    {
        QTest::addColumn<bool>("inserimento");
        QTest::addColumn<bool>("incassi");
        QTest::addColumn<bool>("fe");
        QTest::newRow("nuovo") << true << false << false;
        QTest::newRow("memorizzato") << false << false << false;
        QTest::newRow("con incassi") << false << true << false;
        QTest::newRow("con fattura elettronica") << false << false << true;
    }
    void schedaInput()
    {
        QFETCH(bool, inserimento);
        QFETCH(bool, incassi);
        QFETCH(bool, fe);
        m_stato.lInserimento = inserimento;
        m_stato.lPresenzaIncassi = incassi;
        m_stato.lPresenzaFE = fe;
        m_stato.lFuoriScheda = true;
        // Notes left in the session by another document. A new document must start without them,
        // while a stored one keeps them.
        mDittaInLinea::ValoreSessione(QStringLiteral("HtmlNote"), QStringLiteral("<p>note</p>"));
        const VistaScheda v = comandi()->SchedaVisualizza(2, 0, QString());
        QVERIFY(!m_stato.lFuoriScheda);
        QCOMPARE(v.lFuocoAnnulla, !inserimento);
        // An optional without a value leaves the control as it is; one that holds false disables
        // it. So the name is locked on a stored document and not touched on a new one.
        QCOMPARE(v.lNominativoAbilitato.has_value(), !inserimento);
        if (!inserimento)
            QVERIFY(!*v.lNominativoAbilitato);
        QCOMPARE(v.lCodIncassoVisibile, std::optional<bool>(!inserimento));
        // Either collections or an e-invoice is enough to lock the cash discount and the cards 2
        // and 3; the rows try the two causes one at a time.
        QCOMPARE(v.lScontoCassaAbilitato, std::optional<bool>(!(incassi || fe)));
        QCOMPARE(v.lDisabilitaSchede23, incassi || fe);
        QCOMPARE(v.lRisolviMacro, inserimento);
        QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("HtmlNote")).toString(),
                 inserimento ? QString() : QStringLiteral("<p>note</p>"));
        // Another input card: only the locking rule.
        const VistaScheda altra = comandi()->SchedaVisualizza(2, 2, QString());
        QVERIFY(!altra.lCodIncassoVisibile.has_value());
        QCOMPARE(altra.lDisabilitaSchede23, incassi || fe);
    }

    // m_idRecord is still 0 from init, so there is no document to print: the view hides the OK
    // button, asks to end and proposes no offset for the slip.
    void schedaStampaSenzaDocumento()
    {
        const VistaScheda v = comandi()->SchedaVisualizza(4, 1, QString());
        QCOMPARE(m_p->messaggi.testi(), QStringList{ComandiFattura::MessaggioNessunaStampa});
        QCOMPARE(m_p->messaggi.ultima().stile, 16);
        QCOMPARE(m_p->messaggi.ultima().titolo, Didascalia);
        QVERIFY(v.lNascondiOK);
        QVERIFY(v.lFine);
        QVERIFY(!v.nRiga.has_value());
    }

    // The slip card proposes amount, reason and vertical offset every time it shows.
    void schedaBollettino()
    {
        fatturaSullElenco();
        auto c = comandi();
        const VistaScheda v = c->SchedaVisualizza(4, 1, QString());
        QCOMPARE(v.nEuro, std::optional<Currency>(ComandiDiProva::euro("122,00")));
        QCOMPARE(v.cCausale, std::optional<QString>(QStringLiteral("Ft. n° 12 del 15/03/2024")));
        QCOMPARE(v.nRiga, std::optional<int>(55));
        // The proposed reason is also kept in the window's state, so it is still known after the
        // view has been shown.
        QCOMPARE(m_stato.cCausaleBollettino, QStringLiteral("Ft. n° 12 del 15/03/2024"));
        QVERIFY(v.lRisolviMacro);
        QVERIFY(!v.lNascondiOK);
        // The document card proposes nothing.
        QVERIFY(!c->SchedaVisualizza(4, 0, QString()).nRiga.has_value());
    }

    // ---- Printing ----

    // The editor hands every document, whatever its amounts, to the printing's
    // one choice of layout (the same for every caller of a single document).
    void layout_data()
    {
        // The one amount that differs from the helper's defaults; an empty name leaves all of them
        // as they are.
        QTest::addColumn<QString>("campo");
        QTest::newRow("nessuno") << "";
        QTest::newRow("altra ritenuta nulla") << "nulla";
        QTest::newRow("sola altra ritenuta") << "AltraRitenuta";
        QTest::newRow("ritenuta") << "RitenutaAcconto";
        QTest::newRow("cassa 1") << "Cassa1";
        QTest::newRow("cassa 2") << "Cassa2";
    }
    void layout()
    {
        QFETCH(QString, campo);
        ComandiDiProva::Documento d;
        // A null variant stores no value at all, which is a different case from an amount of zero
        // and must not disturb the print.
        if (campo == QLatin1String("nulla"))
            d.altraRitenuta = QVariant();
        else if (campo == QLatin1String("AltraRitenuta"))
            d.altraRitenuta = ComandiDiProva::euro("4,00").comeVariant();
        else if (campo == QLatin1String("RitenutaAcconto"))
            d.ritenuta = ComandiDiProva::euro("20,00");
        else if (campo == QLatin1String("Cassa1"))
            d.cassa1 = ComandiDiProva::euro("4,00");
        else if (campo == QLatin1String("Cassa2"))
            d.cassa2 = ComandiDiProva::euro("2,00");
        m_idRecord = m_p->documento(d);
        comandi()->Stampa(0, ImpostazioniBollettino());
        // The expected call is the same for all the rows: the amounts must not change what the
        // editor asks for.
        QCOMPARE(m_p->chiamate, QStringList{QStringLiteral("StampaFattura(%1,anteprima)").arg(m_idRecord)});
        QVERIFY(m_p->ultimaStampa.lEmesso);
        QVERIFY(!m_p->ultimaStampa.lArchivioDigitale && !m_p->ultimaStampa.lInvioEMail &&
                !m_p->ultimaStampa.lCartellaConsultazione);
    }

    void stampaAutofattura_data()
    {
        QTest::addColumn<int>("scheda");
        QTest::newRow("documento") << 0;
        QTest::newRow("bollettino") << 1;
    }
    void stampaAutofattura()
    {
        QFETCH(int, scheda);
        // Series 11 is one of the self-invoices, from 6 upwards, which exist only in electronic
        // form.
        serie(1, 11, QStringLiteral("Fattura di Integrazione"));
        fatturaSullElenco();
        // Both cards are refused, the slip too, even though it comes with an amount of its own.
        // The message takes the place of the print and no call is recorded.
        comandi()->Stampa(quint8(scheda), ImpostazioniBollettino{ComandiDiProva::euro("1,00"), QString(), {}, {}});
        QCOMPARE(m_p->messaggi.testi(), QStringList{ComandiFattura::MessaggioSoloFatturaElettronica});
        QCOMPARE(m_p->messaggi.ultima().stile, 48);
        QCOMPARE(m_p->chiamate, QStringList());
    }

    // Until the layouts exist their stand-in says so and writes no file.
    void layoutNonDisponibile()
    {
        ServiziFatturazione::Ripristina();
        fatturaSullElenco();
        // The argument asks for a PDF. The result is true because the print did not take place,
        // which is what stops the e-mail before it looks for an attachment.
        QVERIFY(comandi()->StampaFattura(true));
        QCOMPARE(m_p->messaggi.testi(),
                 QStringList{QStringLiteral("Funzione non ancora disponibile in questa versione.")});
        QVERIFY(!QFile::exists(tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato));
    }
};

PROVA_MAIN(tst_comandifattura)
} // namespace tst_comandifattura

#include "tst_comandifattura.moc"
