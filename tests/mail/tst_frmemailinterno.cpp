// The e-mail window of standard documents offscreen, on a real company, a
// real catalogue and a real SMTP server: the recipients as a table of cases
// (each criterion rewriting the selection, the count shown), the count left
// by an earlier run, the working copy made once per number, the subject
// taken from the title, the attachment through the file dialog, the checks
// of OK, the question, the messages read back and the window closed.
#include "support/FinestraDiProva.h"
#include "support/PilotaDialoghi.h"
#include "support/UnioneDiProva.h"

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/tqVersioni.h"
#include "mail/OspiteSelezionati.h"
#include "mail/frmEmailInterno.h"
#include "mail/mEditor.h"
#include "mail/mMacroEMail.h"
#include "shell/RegistroFinestre.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_frmemailinterno {

namespace {

const QString A = QStringLiteral("\r\n");

// Besides Alfa (1, nothing else), Beta (2, PEC) and Gamma (3, no address):
// 2 a subscription PAGHE ending 31/12/2024; 3 suspended, a subscription
// ended, an unsettled invoice; 4 Delta, PAGHE ending today (05/03/2024);
// 5 Epsilon, suspended, CONT ended 31/12/2023; 6 Zeta, an unsettled invoice
// of 10/02/2024 and a settled one of 20/02/2024; 7 Eta, an empty address and
// an unsettled invoice.
class Azienda : public AziendaUnione
{
public:
    // Adds four customers to the three of the base class, with dates placed around 05/03/2024, the
    // day init() sets, so that each criterion has someone on either side of its limit.
    Azienda()
    {
        cliente({4, QStringLiteral("Delta"), QStringLiteral("delta@example.it")});
        const qint32 epsilon = cliente({5, QStringLiteral("Epsilon"), QStringLiteral("epsilon@example.it")});
        cliente({6, QStringLiteral("Zeta"), QStringLiteral("zeta@example.it")});
        // An empty address and not a missing one: Eta must be left out just like Gamma, who has
        // none.
        cliente({7, QStringLiteral("Eta"), QStringLiteral("")});
        // These are the two service codes on record, so "PAG" and "O'N" in the table of cases
        // match nothing.
        for (const char *p : {"CONT", "PAGHE"})
            InserisciRiga(QStringLiteral("Programmi"), {{QStringLiteral("SiglaProgramma"), QString::fromLatin1(p)},
                                                        {QStringLiteral("Descrizione"), QString::fromLatin1(p)}});
        abbonamento(2, QStringLiteral("PAGHE"), QDate(2024, 12, 31));
        abbonamento(3, QStringLiteral("PAGHE"), QDate(2024, 1, 1));
        abbonamento(4, QStringLiteral("PAGHE"), QDate(2024, 3, 5));
        abbonamento(5, QStringLiteral("CONT"), QDate(2023, 12, 31));
        // Gamma is suspended but has no address, so the criterion on its own must give Epsilon
        // alone.
        for (const qint32 id : {gamma, epsilon})
            InserisciRiga(QStringLiteral("RubricaVarie"),
                          {{QStringLiteral("IDRubrica"), id}, {QStringLiteral("BloccaFatturazione"), true}});
        fattura({.numero = 1, .data = QDate(2024, 2, 1), .cliente = 3});
        fattura({.numero = 2, .data = QDate(2024, 2, 10), .cliente = 6});
        // A settled invoice of a customer who also has an open one: it must not count when the
        // range covers 20/02 and leaves out 10/02.
        fattura({.numero = 3, .data = QDate(2024, 2, 20), .cliente = 6, .chiusa = true});
        fattura({.numero = 4, .data = QDate(2024, 2, 25), .cliente = 7});
    }
    // Takes the customer's number as used in the list above (2 is Beta).
    void abbonamento(qint64 cliente, const QString &programma, const QDate &fine)
    {
        InserisciRiga(QStringLiteral("Abbonamenti"), {{QStringLiteral("codRubrica"), cliente},
                                                      {QStringLiteral("codSiglaProgramma"), programma},
                                                      {QStringLiteral("DataFineAssistenza"), fine}});
    }
    // The customers (by code) of the ticked rows.
    QList<int> selezionati() const
    {
        QList<int> codici;
        // Returns customer codes instead of record keys, so the expected lists can use the numbers
        // 1 to 7. They are sorted, so the order in which the selection was written does not
        // matter.
        tqGestioneTabelle::Recordset rs(db(), QStringLiteral("SELECT Rubrica.Codice FROM ClientiSelezionati JOIN "
                                                             "Rubrica ON Rubrica.ID = ClientiSelezionati.IDRubrica "
                                                             "WHERE Flag ORDER BY Rubrica.Codice"));
        for (; !rs.Eof(); rs.MoveNext())
            codici << int(rs[0].Intero());
        return codici;
    }
};

// One combination of the window's criteria. The default value means no restriction; da and a are
// used by imposta() only together with fatture.
struct Criteri
{
    bool attivo = false;
    bool sospesi = false;
    bool fine = false;
    bool fatture = false;
    QString da{};
    QString a{};
    QString programma{};
};

} // namespace

// A test opens the window with apri(), fills it through imposta() or casella(), and then reads the
// ticked customers from the database and the count from the label; the two must agree.
class TestFrmEmailInterno : public QObject
{
    Q_OBJECT

    std::unique_ptr<Azienda> m_a;
    std::unique_ptr<FinestraDiProva<frmEmailInterno>> m_f;

    QLineEdit *casella(const char *nome) const { return m_f->controllo<QLineEdit>(QString::fromLatin1(nome)); }
    QCheckBox *spunta(const char *nome) const { return m_f->controllo<QCheckBox>(QString::fromLatin1(nome)); }
    // The count as the user reads it, to be compared with the rows ticked in the database.
    QString conteggio() const { return m_f->controllo<QLabel>(QStringLiteral("etcNumeroDestinatari"))->text(); }
    // Opens the window, requires a start without messages and checks that it goes straight to the
    // input card, with no record to pick first.
    void apri()
    {
        m_f->apri();
        QCOMPARE(m_f->messaggiAvvio(), QStringList());
        QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
    }
    // The field's check, as leaving it runs it.
    bool valida(quint8 n) const
    {
        // The check reports a refusal by setting this flag; the helper turns it round, so true
        // means accepted. Field 0 is the document number.
        bool annulla = false;
        m_f->frame()->DatiValidate(annulla, n);
        return !annulla;
    }
    // Uses clicks and text changes, so the window rewrites the selection after every step as it
    // does for a user. "Fatture" is ticked before the dates are typed because they count only
    // while it is on.
    void imposta(const Criteri &c) const
    {
        if (c.attivo)
            spunta("chkAttivo")->click();
        if (c.sospesi)
            spunta("chkSospesi")->click();
        if (c.fine)
            spunta("chkFineAssistenza")->click();
        if (c.fatture) {
            spunta("chkFatture")->click();
            casella("txtDa")->setText(c.da);
            casella("txtA")->setText(c.a);
        }
        casella("txtProgramma")->setText(c.programma);
    }

private slots:
    // The company is built before the clock is fixed, with dates of its own, while the window
    // comes after both because its proposed dates and "today" depend on the clock.
    void init()
    {
        m_a = std::make_unique<Azienda>();
        m_a->copiaPagine({QStringLiteral("mnuEmailInterno.HTM")});
        // The blanks around the title are deliberate: the label shows them, while the subject and
        // the file name must not have them.
        m_a->documentoStandard(1, QStringLiteral("  Avviso ai clienti "));
        m_a->documentoStandard(2, QStringLiteral("Circolare"),
                               QByteArray("{\\rtf1 [@INIZIODOCUMENTO]Circolare per @001Nominativo[@FINEDOCUMENTO]}"));
        Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 0)); });
        // The working copy sits in the user's temporary folder and not in the company's, so one
        // from an earlier test would still be there.
        QFile::remove(tqVersioni::CartellaTemp() + QStringLiteral("Temporaneo.rtf"));
        m_f = std::make_unique<FinestraDiProva<frmEmailInterno>>(&m_a->messaggi);
    }
    void cleanup()
    {
        // The window goes first because it works on the company's data and messages; the company
        // is released last.
        m_f.reset();
        Orologio::Imposta({});
        RegistroFinestre::Azzera();
        m_a.reset();
    }

    // The card as it opens: the dates proposed and disabled, the count of
    // the selection an earlier run left, the check list's host.
    void apertura()
    {
        apri();
        QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Email interno"));
        QCOMPARE(m_f->frame()->ButtonOK()->text(), QStringLiteral("&Invia Email"));
        // With the clock at 5 March 2024 the proposed range runs from 1 February to that same day.
        QCOMPARE(casella("txtDa")->text(), QStringLiteral("01/02/2024"));
        QCOMPARE(casella("txtA")->text(), QStringLiteral("05/03/2024"));
        QVERIFY(!casella("txtDa")->isEnabled());
        QVERIFY(!casella("txtA")->isEnabled());
        QCOMPARE(conteggio(), QStringLiteral("(3 destinatari attualmente selezionati)"));
        // Gamma (3) has no address and would be dropped by a criterion; it is still here because
        // opening the window does not rewrite the selection.
        QCOMPARE(m_a->selezionati(), (QList<int>{1, 2, 3}));
        QVERIFY(ClientiSelezionatiOspite::EmailInterno());
        QCOMPARE(ClientiSelezionatiOspite::Ospite(), static_cast<OspiteSelezionati *>(m_f->finestra()));
    }

    void destinatari_data()
    {
        QTest::addColumn<Criteri>("criteri");
        QTest::addColumn<QList<int>>("clienti");
        // Gamma (3) and Eta (7) are missing for want of an address, a condition that holds in
        // every row below as well.
        QTest::newRow("nessun criterio: tutti con indirizzo")
            << Criteri{.programma = QString()} << QList<int>{1, 2, 4, 5, 6};
        // Alfa and Zeta have no subscription and Beta's ends on 31/12/2024. Delta's ends today,
        // which is no longer active, and Epsilon's is over.
        QTest::newRow("attivi: senza abbonamento o assistenza oltre oggi")
            << Criteri{.attivo = true} << QList<int>{1, 2, 6};
        // Delta's last day is today and already counts as ended. Gamma's subscription ended too,
        // but there is no address to write to.
        QTest::newRow("fine assistenza: oggi o prima") << Criteri{.fine = true} << QList<int>{4, 5};
        // The two criteria exclude each other; the result is that of "attivi" alone and not an
        // empty list.
        QTest::newRow("fine assistenza e attivi: vale attivi")
            << Criteri{.attivo = true, .fine = true} << QList<int>{1, 2, 6};
        QTest::newRow("sospesi") << Criteri{.sospesi = true} << QList<int>{5};
        QTest::newRow("sospesi e fine assistenza") << Criteri{.sospesi = true, .fine = true} << QList<int>{5};
        // Zeta's open invoice is dated 10/02/2024, which is both the first and the last day of the
        // range.
        QTest::newRow("fatture in un giorno, estremi inclusi")
            << Criteri{.fatture = true, .da = QStringLiteral("10/02/2024"), .a = QStringLiteral("10/02/2024")}
            << QList<int>{6};
        // The range leaves out Zeta's open invoice of 10/02 and takes in the settled one of 20/02.
        // Eta's open one of 25/02 falls inside, but Eta has no address.
        QTest::newRow("fatture: le saldate non contano")
            << Criteri{.fatture = true, .da = QStringLiteral("11/02/2024"), .a = QStringLiteral("05/03/2024")}
            << QList<int>{};
        // Of those with open invoices, Gamma and Eta have no address; Zeta has no subscription,
        // which counts as active.
        QTest::newRow("fatture e attivi") << Criteri{.attivo = true,
                                                     .fatture = true,
                                                     .da = QStringLiteral("01/01/2024"),
                                                     .a = QStringLiteral("05/03/2024")}
                                          << QList<int>{6};
        QTest::newRow("servizio") << Criteri{.programma = QStringLiteral("PAGHE")} << QList<int>{2, 4};
        // The code must match as a whole: while the user is still typing "PAGHE", nobody is
        // selected.
        QTest::newRow("servizio incompleto") << Criteri{.programma = QStringLiteral("PAG")} << QList<int>{};
        // The apostrophe must reach the query as part of the value: nobody is found and no error
        // message appears.
        QTest::newRow("servizio con apostrofo") << Criteri{.programma = QStringLiteral("O'N")} << QList<int>{};
        // Epsilon's CONT subscription ended on 31/12/2023. Code and end date have to hold for one
        // and the same subscription.
        QTest::newRow("servizio e fine assistenza sulla stessa riga")
            << Criteri{.fine = true, .programma = QStringLiteral("CONT")} << QList<int>{5};
        // Beta and Delta both have PAGHE, but Delta's ends today and is no longer active.
        QTest::newRow("servizio e attivi")
            << Criteri{.attivo = true, .programma = QStringLiteral("PAGHE")} << QList<int>{2};
    }
    void destinatari()
    {
        QFETCH(Criteri, criteri);
        QFETCH(QList<int>, clienti);
        apri();
        imposta(criteri);
        // An empty service code changes nothing: one criterion rewrites it all the same.
        if (criteri.programma.isEmpty() && !criteri.attivo && !criteri.sospesi && !criteri.fine && !criteri.fatture) {
            // A text box reports only real changes, so "X" is typed and cleared again. Without
            // this the opening selection 1, 2, 3 would remain in place of everyone with an
            // address.
            casella("txtProgramma")->setText(QStringLiteral("X"));
            casella("txtProgramma")->clear();
        }
        QCOMPARE(m_a->selezionati(), clienti);
        // The label must follow the selection down to zero, where it still gives a number.
        QCOMPARE(conteggio(), QStringLiteral("(%1 destinatari attualmente selezionati)").arg(clienti.size()));
        QCOMPARE(m_a->messaggi.testi(), QStringList());
    }

    // The dates count only while "Solo Clienti con Fatture da saldare" is
    // ticked, and only once they are dates.
    void dateSoloConFatture()
    {
        apri();
        spunta("chkFatture")->click();
        QVERIFY(casella("txtDa")->isEnabled());
        casella("txtDa")->setText(QStringLiteral("10/02/2024"));
        // The year lacks a digit. Taken as the year 202 it would reverse the range and select
        // nobody; Zeta still being selected shows that the unfinished date is left aside.
        casella("txtA")->setText(QStringLiteral("10/02/202"));
        QCOMPARE(m_a->selezionati(), (QList<int>{6}));
        spunta("chkFatture")->click();
        QVERIFY(!casella("txtDa")->isEnabled());
        QCOMPARE(m_a->selezionati(), (QList<int>{1, 2, 4, 5, 6}));
        // With the criterion on, 11/02 would exclude Zeta's invoice of 10/02. The selection does
        // not change, because the box is off.
        casella("txtDa")->setText(QStringLiteral("11/02/2024"));
        QCOMPARE(m_a->selezionati(), (QList<int>{1, 2, 4, 5, 6}));
    }

    // The working copy is made once per number: the same number keeps it
    // (with its edits), another replaces it; the title shows beside.
    void copiaDiLavoro()
    {
        apri();
        const QString copia = tqVersioni::CartellaTemp() + QStringLiteral("Temporaneo.rtf");
        casella("txtDocumento")->setText(QStringLiteral("1"));
        QVERIFY(valida(0));
        // The label shows the title as it is in the catalogue, outer blanks included.
        QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel0"))->text(), QStringLiteral("  Avviso ai clienti "));
        QFile f(copia);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), AziendaUnione::Documento());
        f.close();
        // Opening for writing empties the file, so it now holds "modificato" alone, as after an
        // edit by the user.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("modificato");
        f.close();
        // The number has not changed, so this check must not copy the catalogue's file over the
        // edit.
        QVERIFY(valida(0));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("modificato"));
        f.close();
        casella("txtDocumento")->setText(QStringLiteral("2"));
        QVERIFY(valida(0));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("{\\rtf1 [@INIZIODOCUMENTO]Circolare"));
        f.close();
        QCOMPARE(m_a->messaggi.testi(), QStringList());

        // A number not in the catalogue is refused by the field's check.
        casella("txtDocumento")->setText(QStringLiteral("9"));
        // An unknown number is refused with one message, and the earlier valid checks of this test
        // have left none.
        QVERIFY(!valida(0));
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Documento standard inesistente!")});
    }

    // A catalogue row whose file went missing is told at the number's check.
    void fileMancante()
    {
        // The file's name derives from the title "Circolare". The row stays in the catalogue, so
        // the number is known and the file alone is missing.
        QVERIFY(QFile::remove(m_a->cartellaDocumenti() + QStringLiteral("CIRCOLARE.rtf")));
        apri();
        casella("txtDocumento")->setText(QStringLiteral("2"));
        QVERIFY(!valida(0));
        QCOMPARE(m_a->messaggi.conteggio(), 1);
        QVERIFY2(m_a->messaggi.testi()[0].startsWith(QStringLiteral("Il file del documento standard non esiste:")),
                 qPrintable(m_a->messaggi.testi()[0]));
        // A failed check leaves no working copy behind; init() had removed any older one, so the
        // file could only come from here.
        QVERIFY(!QFile::exists(tqVersioni::CartellaTemp() + QStringLiteral("Temporaneo.rtf")));
    }

    void oggettoDalTitolo()
    {
        apri();
        casella("txtDocumento")->setText(QStringLiteral("1"));
        QVERIFY(valida(0));
        // The event is sent by hand, so the test does not depend on the offscreen window really
        // receiving the keyboard focus.
        QFocusEvent fuoco(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(casella("txtOggetto"), &fuoco);
        // The subject is the title without its outer blanks.
        QCOMPARE(casella("txtOggetto")->text(), QStringLiteral("Avviso ai clienti"));
        casella("txtOggetto")->setText(QStringLiteral("Altro"));
        // Entering the field again must not overwrite a subject the user has written.
        QCoreApplication::sendEvent(casella("txtOggetto"), &fuoco);
        QCOMPARE(casella("txtOggetto")->text(), QStringLiteral("Altro"));
    }

    // The file dialog fills the attachment; cancelling it empties it.
    void allegato()
    {
        apri();
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("listino.pdf"));
        // The temporary object closes the file at once, leaving an empty one that the dialog can
        // accept as existing.
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        PilotaDialoghi pilota;
        // Prepared before the click, because the click does not return until the dialog has been
        // closed.
        pilota.poi(QStringLiteral("dlgCommon"), [&](QWidget *w) {
            auto *d = static_cast<QFileDialog *>(w);
            // The user types the file's path into the dialog's name box.
            d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file);
            // Called through QDialog, where done() is public; QFileDialog declares it protected.
            static_cast<QDialog *>(d)->done(QDialog::Accepted);
        });
        QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
        QCOMPARE(casella("txtAllegato")->text(), file);
        pilota.poi(QStringLiteral("dlgCommon"), [](QWidget *w) { static_cast<QFileDialog *>(w)->reject(); });
        QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
        // Cancelling removes the earlier choice, which gives the user a way to send without an
        // attachment after all.
        QCOMPARE(casella("txtAllegato")->text(), QString());
        QCOMPARE(pilota.rimaste(), 0);
        QCOMPARE(pilota.inattese, QStringList());
    }

    void controlliOK_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<Criteri>("criteri");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("nessun documento") << "" << Criteri{} << "Nessun Documento selezionato!";
        // Gamma is suspended and has PAGHE but no address, and Epsilon is suspended with CONT, so
        // the two criteria together select nobody.
        QTest::newRow("nessun cliente") << "1" << Criteri{.sospesi = true, .programma = QStringLiteral("PAGHE")}
                                        << "Nessun Cliente selezionato!";
        // From 10/02 back to 01/02: this message can be seen only if document and customers are in
        // order, which is why the test ticks a customer itself.
        QTest::newRow("date invertite") << "1"
                                        << Criteri{.fatture = true,
                                                   .da = QStringLiteral("10/02/2024"),
                                                   .a = QStringLiteral("01/02/2024")}
                                        << "Intervallo date errato!";
    }
    void controlliOK()
    {
        QFETCH(QString, documento);
        QFETCH(Criteri, criteri);
        QFETCH(QString, messaggio);
        PostaDiProva posta;
        apri();
        imposta(criteri);
        // Reversed dates select nobody: the check list (or another window) ticks a customer since.
        if (criteri.fatture)
            m_a->seleziona({m_a->alfa});
        // Set after the criteria; with an empty number OK must complain about the document even
        // though customers are selected.
        casella("txtDocumento")->setText(documento);
        m_f->ok();
        // One message in the list means that OK stops at the first check that fails and does not
        // reach the question about sending.
        QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Email interno"));
        // The pointer is tested before it is used on the next line; the window must stay open so
        // the user can correct the entry.
        QVERIFY(m_f->finestra());
        QVERIFY(m_f->finestra()->isVisible());
        QVERIFY(posta.server.buste().isEmpty());
    }

    // OK asks once for all; each customer is then asked as the merge reaches
    // it; the window closes whatever the answer.
    void invio_data()
    {
        QTest::addColumn<bool>("continua");
        QTest::newRow("si") << true;
        QTest::newRow("no: nulla parte") << false;
    }
    void invio()
    {
        QFETCH(bool, continua);
        PostaDiProva posta;
        apri();
        casella("txtDocumento")->setText(QStringLiteral("1"));
        QVERIFY(valida(0));
        // Asks for the signature, which the expected body below has after the document's text.
        spunta("chkFirma")->click();
        QPointer<QWidget> w = m_f->finestra();
        // Yes to the run, Yes for Alfa, No for Beta and OK to the message about Gamma, who has no
        // address: four messages and one e-mail. The other row stops at the first question.
        if (continua)
            m_a->messaggi.rispondi({tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbNo, tqSistema::vbOK});
        else
            m_a->messaggi.rispondi({tqSistema::vbNo});
        m_f->ok();
        const QStringList testi = m_a->messaggi.testi();
        QCOMPARE(testi.value(0), QStringLiteral("Stai per inviare 3 E-Mail.") + A + QStringLiteral("Vuoi continuare?"));
        QCOMPARE(m_a->messaggi.richieste()[0].stile, 36);
        QCOMPARE(testi.size(), continua ? 4 : 1);
        const auto buste = posta.server.buste();
        QCOMPARE(int(buste.size()), continua ? 1 : 0);
        if (continua) {
            // The customer's question gives the position and the total, here 1 of 3, with name and
            // address.
            QCOMPARE(testi[1],
                     mMacro::DomandaInvio(1, 3, QStringLiteral("Alfa Srl"), QStringLiteral("alfa@example.it")));
            QCOMPARE(buste[0].destinatari, QStringList{QStringLiteral("alfa@example.it")});
            QCOMPARE(buste[0].intestazioni.value(QStringLiteral("Subject")), QStringLiteral("Avviso ai clienti"));
            // The body is the document's text merged for Alfa, two line breaks and then the
            // signature. Carriage returns are taken out of both sides, so line ends do not matter.
            QCOMPARE(SenzaCr(buste[0].testo),
                     SenzaCr(AziendaUnione::TestoDi(QStringLiteral("Alfa Srl"), QStringLiteral("alfa@example.it")) + A +
                             A + AziendaPosta::Firma));
            // The document travels as the message's text, and the attachment box was left empty.
            QVERIFY(buste[0].allegati.isEmpty());
        }
        // The window closes after Yes and after No alike, possibly later than ok() returns; a
        // deleted window makes the pointer null and also counts as closed.
        QVERIFY(QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 10000));
    }

    // "ModificaDocumento" makes the working copy of the number typed and
    // edits it (a real script as the editor); the same number keeps the
    // edits and the message carries them; the catalogue's file stays.
    void modificaDocumento()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("editor.sh"));
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Replaces the first "Gentile" on each line with "Caro" in the file passed as first
            // argument, in place.
            f.write("#!/bin/sh\nsed -i 's/Gentile/Caro/' \"$1\"\n");
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // The quotes hold the script's path together if it contains blanks; %f passes on the
        // working copy to edit.
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, mEditor::ImpostazioneEditor,
                                  QLatin1Char('"') + script + QStringLiteral("\" %f"));
        PostaDiProva posta;
        apri();
        // Done after the opening and with no criterion touched afterwards, since a criterion would
        // rewrite the selection. Alfa alone remains.
        m_a->seleziona({m_a->alfa});
        casella("txtDocumento")->setText(QStringLiteral("1"));
        // The number has been typed but not yet checked, so the command itself has to make the
        // working copy before it starts the editor.
        m_f->comando(QStringLiteral("#CMD:ModificaDocumento"));
        // Comes before the comparisons, because one that fails returns at once and would leave the
        // script configured as the editor.
        Impostazioni::Elimina(Impostazioni::ChiaveProgramma, mEditor::ImpostazioneEditor);
        QVERIFY(!m_f->controllo<QLabel>(QStringLiteral("etcLabel2"))->isVisible());
        // The check made on leaving the field follows the edit here; for the same number it must
        // keep the edited copy.
        QVERIFY(valida(0));
        m_a->messaggi.rispondi({tqSistema::vbYes, tqSistema::vbYes});
        m_f->ok();
        // One question for the run and one for Alfa, matching the two answers prepared.
        QCOMPARE(m_a->messaggi.conteggio(), 2);
        const auto buste = posta.server.buste();
        QCOMPARE(buste.size(), 1);
        QCOMPARE(SenzaCr(buste[0].testo),
                 SenzaCr(AziendaUnione::TestoDi(QStringLiteral("Alfa Srl"), QStringLiteral("alfa@example.it"))
                             .replace(QStringLiteral("Gentile"), QStringLiteral("Caro"))));
        // The file name is the title "  Avviso ai clienti " in capitals and without blanks. Its
        // bytes must be untouched, since the edit belongs to the working copy.
        QFile originale(m_a->cartellaDocumenti() + QStringLiteral("AVVISOAICLIENTI.rtf"));
        QVERIFY(originale.open(QIODevice::ReadOnly));
        QCOMPARE(originale.readAll(), AziendaUnione::Documento());
    }

    // With no number typed there is nothing to copy, so the command must refuse with a message
    // instead of starting the editor.
    void modificaSenzaDocumento()
    {
        apri();
        m_f->comando(QStringLiteral("#CMD:ModificaDocumento"));
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun documento selezionato!")});
        QCOMPARE(m_a->messaggi.ultima().stile, 16);
    }
};

PROVA_MAIN(TestFrmEmailInterno)
} // namespace tst_frmemailinterno

#include "tst_frmemailinterno.moc"
