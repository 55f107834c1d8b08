// The invoices-by-e-mail window offscreen on a company of four customers
// (one on certified mail, one without an address) and invoices of every kind
// of numbering, sending through a real SMTP server on loopback and printing
// with the real layouts: its defaults and checks, the whole run answered in
// every way (golden log), the message each customer receives (statement,
// signature, the PDF read back), and what happens when a send fails, the
// compose dialog is discarded, no PDF comes out of the print or the log
// cannot be written.
#include "support/AziendaPosta.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"
#include "support/PilotaDialoghi.h"
#include "support/ServerSmtpDiProva.h"

#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "invoicing/InvioEMailDocumento.h"
#include "invoicing/ServiziFatturazione.h"
#include "mail/RegistraPosta.h"
#include "mail/frmEmailInvioFatture.h"
#include "platform/PostaElettronica.h"
#include "printing/RegistraStampa.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QtTest>

namespace tst_frmemailinviofatture {

namespace pe = PostaElettronica;

namespace {

// CR and LF together, as the window writes them both in its message boxes and in the log. Expected
// texts are compared exactly, so a bare LF in one of them would fail the test.
const QString A = QStringLiteral("\r\n");
const QString Caption = QStringLiteral("Invio Fatture per e-mail");

// Customers: 1 Rossi Mario (NORD), 2 Bianchi Srl on certified mail (nord,
// lower case), 3 Verdi Spa without an address (NORD), 4 Neri snc (SUD).
// Issued documents:
//   n. 12 15/03/2024 Rossi, 1.220,00, 100,00 collected
//   n. 13 20/03/2024 Bianchi, second numbering
//   n. 14 25/03/2024 Verdi, integration series (6)
//   n. 15 30/03/2024 Neri, series 7, AltraRitenuta 10, settled
//   n.  3 05/03/2024 Rossi, credit note 50,00, open
//   n.  1 10/01/2023 Rossi, 500,00, settled
//   n.  2 10/02/2023 Rossi, integration series, 300,00 open (not in the statement)
class Azienda : public AziendaPosta
{
public:
    // Each document is entered before its receipt because incasso takes the id that fattura
    // returns. The numbers, dates, signs and groups are chosen for the counts in selezione and for
    // the statement in CorpoRossi, so a new document or a changed amount here shifts expected
    // values in several tests.
    Azienda()
    {
        cliente({1, QStringLiteral("Rossi Mario"), QStringLiteral("rossi@example.it"), QStringLiteral("NORD")});
        // The address has PEC in capitals on purpose: invio expects the certified mail warning for
        // it all the same.
        cliente({2, QStringLiteral("Bianchi Srl"), QStringLiteral("amministrazione@PEC.bianchi.it"),
                 QStringLiteral("nord")});
        cliente({3, QStringLiteral("Verdi Spa"), QString(), QStringLiteral("NORD")});
        cliente({4, QStringLiteral("Neri snc"), QStringLiteral("neri@example.it"), QStringLiteral("SUD")});
        // This id is kept in a member because pdfNonCreato compares it with the one handed to the
        // print.
        id12 = fattura({.numero = 12, .data = QDate(2024, 3, 15), .cliente = 1});
        incasso(id12, Currency::daUnita(100));
        fattura({.numero = 13, .data = QDate(2024, 3, 20), .cliente = 2, .sezionale = 1});
        fattura({.numero = 14, .data = QDate(2024, 3, 25), .cliente = 3, .sezionale = 6});
        const qint32 id15 = fattura({.numero = 15,
                                     .data = QDate(2024, 3, 30),
                                     .cliente = 4,
                                     .sezionale = 7,
                                     .chiusa = true,
                                     .altraRitenuta = Currency::daUnita(10)});
        incasso(id15, Currency::daUnita(1220));
        // Number 3 falls in the range 1 to 11 that selezione asks for, so that row would find a
        // document if credit notes were counted as invoices.
        fattura({.numero = 3, .data = QDate(2024, 3, 5), .cliente = 1, .segno = -1, .importo = Currency::daUnita(50)});
        // The two documents of 2023, both of Rossi, give a year that does have invoices but none
        // for the group SUD. A card for 2023 and SUD therefore gets past the year check and ends
        // on an empty selection.
        const qint32 id1 = fattura(
            {.numero = 1, .data = QDate(2023, 1, 10), .cliente = 1, .importo = Currency::daUnita(500), .chiusa = true});
        incasso(id1, Currency::daUnita(500));
        fattura(
            {.numero = 2, .data = QDate(2023, 2, 10), .cliente = 1, .sezionale = 6, .importo = Currency::daUnita(300)});
        // There is a row for NORD and one for SUD but none for the lower case nord of Bianchi,
        // which stays a different group from NORD.
        for (const char *sigla : {"NORD", "SUD"})
            InserisciRiga(QStringLiteral("Gruppi"), {{QStringLiteral("Sigla"), QString::fromLatin1(sigla)},
                                                     {QStringLiteral("Descrizione"), QStringLiteral("Clienti")}});
    }
    qint32 id12 = 0;
};

// The heading that the window builds for invoice 12. The subject is this text after "Invio ", and
// the attachment's name is this text with ".pdf".
QString Intestazione12()
{
    return QStringLiteral("Fattura Studio Alfa n. 12 del 15-03-2024");
}

// The statement Rossi must receive. The debt is 1.220,00 less 100,00 collected on n. 12, less the
// 50,00 of credit note 3: 1.070,00. The settled n. 1 of 2023 adds nothing and is not listed;
// counting the 300,00 of the integration series would give 1.370,00. Documents are listed by date,
// so the credit note of 5 March precedes the invoice of 15 March.
QString CorpoRossi()
{
    return QStringLiteral("In allegato Fattura Studio Alfa n. 12 del 15-03-2024 intestata a Rossi Mario") + A + A +
           QStringLiteral(
               "Le comunichiamo che, alla data odierna, ci risulta un importo a Suo debito di Euro 1.070,00") +
           A + QStringLiteral("a fronte dei seguenti documenti:") + A +
           QStringLiteral("Nota Cred. n. 3 del 05/03/2024 di Euro 50,00") + A +
           QStringLiteral("Fatt. n. 12 del 15/03/2024 di Euro 1.220,00 (Incassato Euro 100,00)") + A + A +
           AziendaPosta::Firma;
}

// Applied to both sides of a comparison of mail bodies, so that line ends changed in transit and
// blank space at the two ends do not matter. Blank lines inside the text still count.
QString TestoSenzaCr(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s.trimmed();
}

// Listening on port 0 lets the system pick a free port. Its number is read before the local server
// is destroyed, and the destructor closes the listener, so a connection to the returned port finds
// nobody answering.
int PortaChiusa()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

} // namespace

// Each test starts from a new company and a new window built in init. The usual order is
// conServer, then apri, then imposta, then the queued answers, then ok. The answers must be queued
// before ok, because the whole run, with its message boxes, takes place inside that call; texts,
// log and received mail are examined once it returns.
class TestFrmEmailInvioFatture : public QObject
{
    Q_OBJECT

    std::unique_ptr<Azienda> m_a;
    // The window is given the address of the messages object inside m_a, so it must go before the
    // company does. The order of these members ensures it on destruction, and cleanup does the
    // same by hand.
    std::unique_ptr<FinestraDiProva<frmEmailInvioFatture>> m_f;
    std::unique_ptr<ServerSmtpDiProva> m_smtp;
    // The shell's link opener is shared beyond this object and is replaced in init by a lambda
    // that captures this. The previous one is kept here so that cleanup can put it back.
    std::function<bool(const QUrl &)> m_apriPrecedente;
    QList<QUrl> m_aperti;

    // The date in the name is that of the clock fixed in init, written day-month-year. A different
    // fixed date needs a different name here.
    QString fileLog() const { return tqVersioni::CartellaTemp() + QStringLiteral("Invio Email del 02-04-2024.txt"); }
    // Read without text mode, so the CR LF pairs reach the comparison untouched. A log that cannot
    // be opened gives a marker text, which a failed comparison shows apart from a log that is
    // there but empty.
    QString log() const
    {
        QFile f(fileLog());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<nessun log>");
    }
    void apri()
    {
        m_f->apri();
        QCOMPARE(m_f->frame()->Visualizza(), 2);
        QCOMPARE(m_f->messaggiAvvio(), QStringList());
    }
    // To be called after apri, since opening fills the card with its proposed values. A group left
    // out empties that field. setText emits textChanged but not editingFinished, so the checks
    // made on leaving a field are not triggered from here.
    void imposta(const QString &anno, const QString &dal, const QString &al, const QString &gruppo = QString())
    {
        m_f->controllo<QLineEdit>(QStringLiteral("txtAnno"))->setText(anno);
        m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->setText(dal);
        m_f->controllo<QLineEdit>(QStringLiteral("txtAl"))->setText(al);
        m_f->controllo<QLineEdit>(QStringLiteral("txtGruppo"))->setText(gruppo);
    }
    // The SMTP account in the user's settings; a compose step that sends as it is.
    void conServer(bool lComposizioneReale = false)
    {
        // The server must be running and its settings saved before ok starts the sending. The
        // compose step put in below returns true without touching the message, which goes out as
        // the window prepared it; with lComposizioneReale the real dialog stays in place, and the
        // test has to drive it.
        m_smtp = std::make_unique<ServerSmtpDiProva>(ServerSmtpDiProva::Nessuna, false);
        QVERIFY(m_smtp->avvia());
        m_smtp->impostazioni().Salva();
        if (!lComposizioneReale)
            pe::ImpostaComposizione([](pe::Messaggio &, QWidget *) { return true; });
    }

private slots:
    // Qt Test runs this before each test function and again before each row of its data, so a row
    // cannot see documents, answers or links left by the one before.
    void init()
    {
        m_a = std::make_unique<Azienda>();
        m_f = std::make_unique<FinestraDiProva<frmEmailInvioFatture>>(&m_a->messaggi);
        Orologio::Imposta([] { return QDateTime(QDate(2024, 4, 2), QTime(9, 30)); });
        // Both registrations are given a callback that drops the window factories it receives.
        RegistraStampa([](const QString &, std::function<QWidget *(QWidget *)>) {});
        RegistraPosta([](const QString &, std::function<QWidget *(QWidget *)>) {});
        m_aperti.clear();
        m_apriPrecedente = MainModulo::Servizi().ApriCollegamento;
        // Links are recorded instead of being opened, and true tells the caller that it worked. No
        // external program starts, and a test can check which file would have been shown.
        MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
            m_aperti << u;
            return true;
        };
        // With the clock fixed, the tests share one log name. A file left by an earlier run would
        // be taken for the log of this one and would break the checks that no log exists.
        QFile::remove(fileLog());
    }
    // The window goes first, while the company, the services and the clock it may still use are in
    // place; the company goes last. The services that tests replace, such as the print functions
    // in pdfNonCreato and the compose step, are restored here, so a test need not undo them.
    void cleanup()
    {
        m_f.reset();
        m_smtp.reset();
        MainModulo::Servizi().ApriCollegamento = m_apriPrecedente;
        ServiziFatturazione::Ripristina();
        pe::Ripristina();
        Orologio::Imposta({});
        RegistroFinestre::Azzera();
        m_a.reset();
    }

    // The proposed range is that of the 2024 invoices in whatever numbering, 12 to 15. Credit note
    // 3 does not count, or the first number would be 3.
    void proposte()
    {
        apri();
        QCOMPARE(m_f->finestra()->windowTitle(), Caption);
        QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAnno"))->text(), QStringLiteral("2024"));
        QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->text(), QStringLiteral("12"));
        QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAl"))->text(), QStringLiteral("15"));
        QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtGruppo"))->text(), QString());
        QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel0"))->text(), QStringLiteral("Fatture anno"));
        QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel3"))->text(), QStringLiteral("Gruppo Clienti"));
    }

    // The rows are deleted before apri because the proposed values are worked out on opening.
    void propostePrimaFattura()
    {
        // Without invoices (credit notes only) the card opens empty.
        m_a->db()->Esegui(QStringLiteral("DELETE FROM FattureEmesse WHERE SegnoMovimento = 1"));
        apri();
        QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAnno"))->text(), QString());
        QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->text(), QString());
    }

    void intervallo_data()
    {
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QString>("avviso");
        QTest::newRow("ordinato") << "12"
                                  << "15"
                                  << "";
        QTest::newRow("uguali") << "12"
                                << "12"
                                << "";
        // As text "15" sorts before "9" and would pass for a valid range; as numbers 15 is beyond
        // 9, so the warning is due.
        QTest::newRow("rovesciato") << "15"
                                    << "9"
                                    << "(Intervallo Fatture non valido)";
        // The opposite case: a comparison of text would put "9" after "15" and warn about a good
        // range.
        QTest::newRow("rovesciato per valore, non per testo") << "9"
                                                              << "15"
                                                              << "";
        // An empty last number means no upper limit. Read as zero, it would make 15 to 0 a
        // reversed range.
        QTest::newRow("solo il primo") << "15"
                                       << ""
                                       << "";
    }
    // The label is checked straight after the fields are set, with no field left and nothing
    // confirmed, so the warning has to follow the text as it changes.
    void intervallo()
    {
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(QString, avviso);
        apri();
        imposta(QStringLiteral("2024"), dal, al);
        auto *etichetta = m_f->controllo<QLabel>(QStringLiteral("etcNumeri"));
        QCOMPARE(etichetta->text(), avviso);
        // Checked for the rows without a warning too: the red style stays on the label, and what
        // changes is its text.
        QVERIFY(etichetta->styleSheet().contains(QLatin1String("red")));
    }

    // A year without invoices is refused when left and on confirmation.
    void annoSenzaFatture_data()
    {
        QTest::addColumn<bool>("conferma");
        QTest::newRow("lasciando l'anno") << false;
        QTest::newRow("alla conferma") << true;
    }
    // The same single message must appear either way. editingFinished is emitted by hand because
    // setText does not do it. After the refusal the window is still there with the focus back on
    // the year, and no log has been started.
    void annoSenzaFatture()
    {
        QFETCH(bool, conferma);
        apri();
        auto *anno = m_f->controllo<QLineEdit>(QStringLiteral("txtAnno"));
        anno->setText(QStringLiteral("2019"));
        if (conferma)
            m_f->ok();
        else
            emit anno->editingFinished();
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Non esistono fatture per l'anno 2019")});
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QCOMPARE(m_a->messaggi.ultima().titolo, Caption);
        QVERIFY(m_f->finestra());
        QCOMPARE(m_f->finestra()->focusWidget(), anno);
        QVERIFY(!QFile::exists(fileLog()));
    }

    // How many invoices a card selects, as the first question tells.
    void selezione_data()
    {
        QTest::addColumn<QStringList>("scheda"); // year, first, last, group
        QTest::addColumn<QString>("messaggio");
        // Numbers 12, 13, 14 and 15, whatever their series. Credit note 3 of the same year would
        // make it five.
        QTest::newRow("tutte") << QStringList{"2024", "", "", ""} << "Saranno inviate 4 fatture per e-mail.";
        QTest::newRow("solo l'ultimo") << QStringList{"2024", "", "13", ""} << "Saranno inviate 2 fatture per e-mail.";
        // Number 15 alone, which also checks the singular wording of the question.
        QTest::newRow("solo il primo") << QStringList{"2024", "15", "", ""} << "Sarà inviata 1 fattura per e-mail.";
        QTest::newRow("estremi compresi")
            << QStringList{"2024", "13", "14", ""} << "Saranno inviate 2 fatture per e-mail.";
        QTest::newRow("rovesciato") << QStringList{"2024", "15", "12", ""} << "Nessuna fattura da inviare!";
        // Invoices 12 of Rossi and 14 of Verdi. Number 13 is left out because the group of Bianchi
        // is nord: ignoring case would give three.
        QTest::newRow("gruppo esatto") << QStringList{"2024", "", "", "NORD"}
                                       << "Saranno inviate 2 fatture per e-mail.";
        // The year has invoices, so the message is the one for an empty selection and not the one
        // about a year without invoices.
        QTest::newRow("gruppo senza fatture") << QStringList{"2023", "", "", "SUD"} << "Nessuna fattura da inviare!";
        QTest::newRow("note di credito escluse") << QStringList{"2024", "1", "11", ""} << "Nessuna fattura da inviare!";
    }
    // Answering No to the first question stops the run before anything is printed or sent, so no
    // SMTP server is needed and no log may appear.
    void selezione()
    {
        QFETCH(QStringList, scheda);
        QFETCH(QString, messaggio);
        apri();
        imposta(scheda[0], scheda[1], scheda[2], scheda[3]);
        m_a->messaggi.rispondi({tqSistema::vbNo});
        m_f->ok();
        const bool nessuna = messaggio.startsWith(QLatin1String("Nessuna"));
        QCOMPARE(m_a->messaggi.testi(),
                 QStringList{nessuna ? messaggio : messaggio + A + QStringLiteral("Vuoi continuare?")});
        // Style 48 goes with notices answered with OK, and 36 with the questions answered Yes or
        // No. The question on each single invoice has 35 and accepts Cancel as well.
        QCOMPARE(m_a->messaggi.ultima().stile, nessuna ? 48 : 36);
        QCOMPARE(m_a->messaggi.ultima().titolo, Caption);
        QVERIFY(!QFile::exists(fileLog()));
    }

    // The whole run answered Yes, No (certified mail), OK (no address), Yes,
    // then the log opened.
    void invio()
    {
        conServer();
        apri();
        // One answer for each message box, in order: the count, Rossi, Bianchi, the notice about
        // Verdi, Neri, the log. A message box added to or removed from the run shifts every later
        // answer.
        m_a->messaggi.rispondi(
            {tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbNo, tqSistema::vbOK, tqSistema::vbYes, tqSistema::vbYes});
        m_f->ok();

        // Verdi gets the notice in place of the "3 di 4" question, yet the counter moves on, so
        // Neri is 4 of 4.
        const QStringList attesi{
            QStringLiteral("Saranno inviate 4 fatture per e-mail.") + A + QStringLiteral("Vuoi continuare?"),
            QStringLiteral("Invio E-Mail 1 di 4") + A + QStringLiteral("Rossi Mario") + A +
                QStringLiteral("(rossi@example.it)") + A + QStringLiteral("Confermi l'invio?"),
            QStringLiteral("Invio E-Mail 2 di 4") + A + QStringLiteral("Bianchi Srl") + A +
                QStringLiteral("(amministrazione@PEC.bianchi.it") + A + QStringLiteral("ATTENZIONE!") + A +
                QStringLiteral("Si sta inviando ad un indirizzo di Posta Certificata.") + A +
                QStringLiteral("Verificare se il destinatario consente la ricezione.)") + A +
                QStringLiteral("Confermi l'invio?"),
            QStringLiteral("Indirizzo E-Mail Verdi Spa non disponibile in Rubrica!"),
            QStringLiteral("Invio E-Mail 4 di 4") + A + QStringLiteral("Neri snc") + A +
                QStringLiteral("(neri@example.it)") + A + QStringLiteral("Confermi l'invio?"),
            QStringLiteral("Vuoi visualizzare il file di Log?"),
        };
        QCOMPARE(m_a->messaggi.testi(), attesi);
        const auto &r = m_a->messaggi.richieste();
        QCOMPARE(r[1].stile, 35);
        QCOMPARE(r[3].stile, 48);
        QCOMPARE(r[3].titolo, QStringLiteral("Avvertimento"));
        QCOMPARE(r[5].stile, 36);

        // A cancelled line has 19 spaces between the customer's name and its outcome; here and in
        // composizione the name is 11 characters long. The lines for a missing address or a failed
        // send have no such gap. The number at the start is the position in the run, not the
        // invoice number.
        QCOMPARE(log(), QStringLiteral("1) Fattura Studio Alfa n. 12 del 15-03-2024 - Rossi Mario") + A +
                            QStringLiteral("2) Fattura B Studio Alfa n. 13 del 20-03-2024 - Bianchi Srl") +
                            QString(19, u' ') + QStringLiteral(" - ANNULLATA-Posta Certificata") + A +
                            QStringLiteral("3) Fattura di Integrazione Studio Alfa n. 14 del 25-03-2024 - Verdi Spa - "
                                           "** Indirizzo E-Mail destinatario non disponibile in Rubrica! **") +
                            A + QStringLiteral("4) Fattura Studio Alfa n. 15 del 30-03-2024 - Neri snc") + A +
                            QStringLiteral("********** CHIUSURA REGOLARE **************") + A);
        QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(fileLog())});

        const auto buste = m_smtp->buste();
        // Of four invoices two are delivered, n. 12 and n. 15: n. 13 was declined and n. 14 has no
        // address.
        QCOMPARE(buste.size(), 2);
        QCOMPARE(buste[0].destinatari, QStringList{QStringLiteral("rossi@example.it")});
        QCOMPARE(buste[0].intestazioni.value(QStringLiteral("Subject")),
                 QStringLiteral("Invio Fattura Studio Alfa n. 12 del 15-03-2024"));
        QCOMPARE(TestoSenzaCr(buste[0].testo), TestoSenzaCr(CorpoRossi()));
        QCOMPARE(buste[0].allegati.size(), 1);
        QCOMPARE(buste[0].allegati[0].nome, Intestazione12() + QStringLiteral(".pdf"));
        // The attachment is the invoice: read back from the bytes received.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("ricevuto.pdf"));
        {
            // The inner block closes the file, and so flushes it, before ParolePdf opens the same
            // path.
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(buste[0].allegati[0].dati);
        }
        const QString testo = ParolePdf::Testo(pdf, false);
        QVERIFY2(testo.contains(QLatin1String("Consulenza fiscale")), qPrintable(testo));
        QVERIFY(testo.contains(QLatin1String("Rossi Mario")));
        QVERIFY(testo.contains(QLatin1String("Fattura")));
        // The PDF stays in the temporary folder under the heading's name.
        QVERIFY(QFile::exists(tqVersioni::CartellaTemp() + Intestazione12() + QStringLiteral(".pdf")));

        // A settled customer: the statement says so.
        QCOMPARE(buste[1].destinatari, QStringList{QStringLiteral("neri@example.it")});
        // Invoice 15 is collected in full, 1.220,00 out of 1.220,00, so thanks take the place of
        // the amount due and the list. Three line ends come before the signature here, against two
        // in CorpoRossi.
        QCOMPARE(
            TestoSenzaCr(buste[1].testo),
            TestoSenzaCr(QStringLiteral("In allegato Fattura Studio Alfa n. 15 del 30-03-2024 intestata a Neri snc") +
                         A + A + QStringLiteral("La fattura risulta pagata. Grazie.") + A + A + AziendaPosta::Firma));
        // A window destroyed and one merely hidden both count as closed after a finished run.
        QVERIFY(!m_f->finestra() || !m_f->finestra()->isVisible());
    }

    // Cancel at the second invoice: the run stops there, no closing line.
    void chiusuraForzata()
    {
        conServer();
        apri();
        // Yes to the count, Yes to Rossi, Cancel at Bianchi, No to opening the log. Verdi and Neri
        // are not reached, hence four message boxes in all.
        m_a->messaggi.rispondi({tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbCancel, tqSistema::vbNo});
        m_f->ok();
        QCOMPARE(m_a->messaggi.conteggio(), 4);
        QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("Vuoi visualizzare il file di Log?"));
        // The forced closing takes the number of the invoice at which the run stopped. The first
        // line stays, and so does the message already delivered to Rossi.
        QCOMPARE(log(), QStringLiteral("1) Fattura Studio Alfa n. 12 del 15-03-2024 - Rossi Mario") + A +
                            QStringLiteral("2) ************ CHIUSURA FORZATA DALL'UTENTE **************") + A);
        QCOMPARE(m_smtp->buste().size(), 1);
        QVERIFY(m_aperti.isEmpty());
    }

    // The compose dialog: "Invia" sends what it shows (edited), "Annulla" logs the invoice as cancelled.
    void composizione_data()
    {
        QTest::addColumn<bool>("invia");
        QTest::addColumn<QString>("riga");
        QTest::newRow("Invia") << true << "1) Fattura Studio Alfa n. 12 del 15-03-2024 - Rossi Mario";
        QTest::newRow("Annulla") << false
                                 << "1) Fattura Studio Alfa n. 12 del 15-03-2024 - Rossi Mario" + QString(19, u' ') +
                                        " - ANNULLATA";
    }
    // The subject is edited in both rows. With "Invia" the edited one must reach the server, while
    // the log line still carries the invoice's own heading.
    void composizione()
    {
        QFETCH(bool, invia);
        QFETCH(QString, riga);
        conServer(true);
        apri();
        imposta(QStringLiteral("2024"), QStringLiteral("12"), QStringLiteral("12"));
        PilotaDialoghi pilota;
        QString oggettoMostrato, allegatoMostrato;
        // The step is set up before ok, which does not return until the dialog has been answered.
        // The lambda writes to local variables by reference, which is sound because the dialog
        // opens and closes while this function is still running.
        pilota.poi(QStringLiteral("frmEMail"), [&](QWidget *w) {
            oggettoMostrato = w->findChild<QLineEdit *>(QStringLiteral("txtOggetto"))->text();
            allegatoMostrato = w->findChild<QLabel *>(QStringLiteral("lblAllegato"))->text();
            w->findChild<QLineEdit *>(QStringLiteral("txtOggetto"))->setText(QStringLiteral("Fattura di marzo"));
            QTest::mouseClick(
                w->findChild<QPushButton *>(invia ? QStringLiteral("cmdInvia") : QStringLiteral("cmdAnnulla")),
                Qt::LeftButton);
        });
        // Three answers for three message boxes: the count, the confirmation and the log. The
        // compose dialog is not one of them; the pilot handles it.
        m_a->messaggi.rispondi({tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbNo});
        m_f->ok();
        // Nothing left in the pilot's queue proves that the compose dialog did appear; without
        // this check a run that skipped it would show up merely as empty strings below.
        QCOMPARE(pilota.rimaste(), 0);
        QCOMPARE(pilota.inattese, QStringList());
        QCOMPARE(oggettoMostrato, QStringLiteral("Invio ") + Intestazione12());
        QCOMPARE(allegatoMostrato, Intestazione12() + QStringLiteral(".pdf"));
        QCOMPARE(log(), riga + A + QStringLiteral("********** CHIUSURA REGOLARE **************") + A);
        const auto buste = m_smtp->buste();
        QCOMPARE(buste.size(), invia ? 1 : 0);
        if (invia)
            QCOMPARE(buste[0].intestazioni.value(QStringLiteral("Subject")), QStringLiteral("Fattura di marzo"));
    }

    // A send that fails is shown with its reason and logged as not sent; the run goes on.
    void invioNonRiuscito()
    {
        // The settings are written by hand, without conServer, because nothing must be listening
        // on the port.
        pe::ImpostazioniSmtp s;
        s.cServer = QStringLiteral("127.0.0.1");
        s.nPorta = PortaChiusa();
        s.nSicurezza = pe::Sicurezza::Nessuna;
        s.cMittente = QStringLiteral("studio@example.it");
        s.nTempo = 10;
        s.Salva();
        pe::ImpostaComposizione([](pe::Messaggio &, QWidget *) { return true; });
        apri();
        imposta(QStringLiteral("2024"), QStringLiteral("12"), QStringLiteral("13"));
        // Yes to the count, Yes to Rossi, OK on the failure notice, No for Bianchi, No to the log.
        // The question about Bianchi proves that the run went on.
        m_a->messaggi.rispondi({tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbOK, tqSistema::vbNo, tqSistema::vbNo});
        m_f->ok();
        const QStringList testi = m_a->messaggi.testi();
        QCOMPARE(testi.size(), 5);
        // The port changes from run to run, so the text is compared up to the colon before it.
        QVERIFY2(testi[2].startsWith(QStringLiteral("Invio E-Mail non riuscito:") + A +
                                     QStringLiteral("Impossibile collegarsi al server di posta 127.0.0.1:")),
                 qPrintable(testi[2]));
        QCOMPARE(m_a->messaggi.richieste()[2].stile, 48);
        // The reason is what follows the first line end: "Invio E-Mail non riuscito:" has 26
        // characters, the CR LF takes two, and the reason starts at 28. Taking it from the message
        // lets the log be compared in full and proves that both give the same cause.
        const QString motivo = testi[2].mid(testi[2].indexOf(A) + 2);
        QCOMPARE(log(), QStringLiteral("1) Fattura Studio Alfa n. 12 del 15-03-2024 - Rossi Mario - NON INVIATA: ") +
                            motivo + A + QStringLiteral("2) Fattura B Studio Alfa n. 13 del 20-03-2024 - Bianchi Srl") +
                            QString(19, u' ') + QStringLiteral(" - ANNULLATA-Posta Certificata") + A +
                            QStringLiteral("********** CHIUSURA REGOLARE **************") + A);
    }

    // The layout's file is removed before the print and required after it:
    // an old one never goes out for this invoice.
    void pdfNonCreato()
    {
        conServer();
        QList<ServiziFatturazione::StampaDocumento> stampe;
        ServiziFatturazione::Attivi().StampaFattura = [&](const ServiziFatturazione::StampaDocumento &d) {
            stampe << d;
            QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("DescrizioneDocumento")).toString(),
                     QStringLiteral("Fattura"));
            QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("DescrizioneProForma")).toString(),
                     QStringLiteral("Fattura pro-forma"));
        };
        // The two specific layouts must not be called directly by the window, which has to go
        // through StampaFattura.
        ServiziFatturazione::Attivi().StampaFatturaStandard = [](const ServiziFatturazione::StampaDocumento &) {
            QFAIL("la scelta del layout è di StampaFattura");
        };
        ServiziFatturazione::Attivi().StampaFatturaRitenute = ServiziFatturazione::Attivi().StampaFatturaStandard;
        {
            // A leftover file under the very name the print uses. If it were not removed before
            // the print, it would be found afterwards and sent to Rossi as invoice 12.
            QFile vecchio(tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato);
            QVERIFY(vecchio.open(QIODevice::WriteOnly));
            vecchio.write("%PDF-1.4 di un'altra fattura");
        }
        apri();
        imposta(QStringLiteral("2024"), QStringLiteral("12"), QStringLiteral("12"));
        m_a->messaggi.rispondi({tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbOK, tqSistema::vbNo});
        m_f->ok();
        QCOMPARE(stampe.size(), 1);
        QCOMPARE(stampe[0].nID, m_a->id12);
        QVERIFY(stampe[0].lEmesso && stampe[0].lPdf && stampe[0].lInvioEMail);
        QVERIFY(!stampe[0].lArchivioDigitale && !stampe[0].lCartellaConsultazione);
        QCOMPARE(stampe[0].cTitolo, std::optional<QString>(QStringLiteral("Fattura")));
        QCOMPARE(m_a->messaggi.testi()[2], InvioEMailDocumento::MessaggioPdfNonCreato);
        QCOMPARE(log(), QStringLiteral("1) Fattura Studio Alfa n. 12 del 15-03-2024 - Rossi Mario - NON INVIATA: "
                                       "Il file PDF della fattura non è stato creato.") +
                            A + QStringLiteral("********** CHIUSURA REGOLARE **************") + A);
        // The server is up and the compose step would have agreed, so an empty list means that the
        // missing PDF stopped the send.
        QCOMPARE(m_smtp->buste().size(), 0);
    }

    // A heading that a file name cannot hold becomes one, as the editor does it.
    void nomeAllegato()
    {
        conServer();
        // Done before apri, with the other company data passed back unchanged; the company's name
        // is part of each heading.
        mDittaInLinea::AggiornaDatiAzienda(mDittaInLinea::DatiAzienda(), QStringLiteral("Studio \"Alfa\" A/B: Forlì"));
        apri();
        imposta(QStringLiteral("2024"), QStringLiteral("12"), QStringLiteral("12"));
        m_a->messaggi.rispondi({tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbNo});
        m_f->ok();
        const auto buste = m_smtp->buste();
        QCOMPARE(buste.size(), 1);
        QCOMPARE(buste[0].intestazioni.value(QStringLiteral("Subject")),
                 QStringLiteral("Invio Fattura Studio \"Alfa\" A/B: Forlì n. 12 del 15-03-2024"));
        // The quotes, the slash and the colon are dropped and the accented letter stays, so A/B:
        // becomes AB; the subject above keeps the name whole. With no attachment, value(0) gives
        // an empty item, and the comparison fails without reading past the end of the list.
        QCOMPARE(buste[0].allegati.value(0).nome,
                 QStringLiteral("Fattura Studio Alfa AB Forlì n. 12 del 15-03-2024.pdf"));
    }

    // A log that cannot be written is told with its cause; nothing is offered to open.
    void logNonScritto()
    {
        conServer();
        // A folder with the log's own name makes opening the file for writing fail.
        QVERIFY(QDir().mkpath(fileLog()));
        apri();
        imposta(QStringLiteral("2024"), QStringLiteral("14"), QStringLiteral("14"));
        // Invoice 14 has no address, so nothing is sent. The three answers go to the count, the
        // notice about the address and the notice about the log; a question about viewing the log
        // would be a fourth message.
        m_a->messaggi.rispondi({tqSistema::vbYes, tqSistema::vbOK, tqSistema::vbOK});
        m_f->ok();
        const QStringList testi = m_a->messaggi.testi();
        QCOMPARE(testi.size(), 3);
        // The cause on the next line, in Italian.
        QCOMPARE(testi[2], QStringLiteral("Impossibile scrivere il file di Log ") + fileLog() +
                               QStringLiteral("\r\nil percorso indica una cartella, non un file"));
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QVERIFY(m_aperti.isEmpty());
        // QFile::remove in init does not delete a folder, so it has to go here or the next run
        // could not write its log.
        QDir(fileLog()).removeRecursively();
    }
};

PROVA_MAIN(TestFrmEmailInvioFatture)
} // namespace tst_frmemailinviofatture

#include "tst_frmemailinviofatture.moc"
