// The Postel batch window offscreen on a real company: its cards and
// descriptors, the settings and last batch loaded, the card checks with
// their exact messages, the two boxes, the runs that stop (nothing to send,
// customers without a usable postal address, the service's address not set),
// the sending question answered No and Yes (the batch recorded with the
// settings, the progressive advanced, the mail read back from a real SMTP
// server on loopback with the file attached), a batch recorded meanwhile by
// another user, a failed hand-over, and the settings saved alone.
#include "support/AziendaPostel.h"
#include "support/FinestraDiProva.h"
#include "support/ServerSmtpDiProva.h"

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/tqVersioni.h"
#include "framework/tqExplorerBar.h"
#include "platform/PostaElettronica.h"
#include "postel/FilePostel.h"
#include "postel/ImpostazioniInstallazionePostel.h"
#include "postel/RegistraPostel.h"
#include "postel/frmControlloSedi.h"
#include "postel/frmGenerazioneFilePostel.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QtTest>

namespace tst_frmgenerazionefilepostel {

namespace {

// Expected as the window's caption and as the title of several of its messages; the required-field
// and limit checks are titled "Errore!!!" instead.
const QString Titolo = QStringLiteral("Generazione File");

} // namespace

// Each test gets a fresh company with two customers and five invoices, and a window wrapper tied
// to that company's message recorder. The usual path is to prepare rows, open the window with
// apri, fill it with compila, queue the answer with rispondi and press ok. The outcome is then
// read from the recorded messages, the Postel row, the .asc files in the temporary folder and,
// where mail matters, the envelopes a loopback SMTP server received. Rows the window has to load
// must exist before apri, and answers must be queued before ok.
class TestFrmGenerazioneFilePostel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registrazione();
    void apertura();
    void ultimoInvio();
    void controlli_data();
    void controlli();
    void caselle();
    void nessunaFattura();
    void sediIncomplete();
    void indirizzoMancante();
    void invio_data();
    void invio();
    void lottoRegistratoDaAltri();
    void consegnaFallita();
    void salvataggioFallito();
    void impostazioniDaSole();
    void fileNonScrivibile();
    void tracciatoZov();

private:
    frmGenerazioneFilePostel *apri();
    // Card 0 filled: first and last number, year; responsible person on card 1.
    void compila(const QString &da, const QString &a, const QString &anno = QStringLiteral("2024"),
                 const QString &responsabile = QStringLiteral("Mario Rossi"));
    // Goes through the "text" property, so one helper serves labels, line edits and check boxes
    // alike.
    QString testo(const char *nome) const
    {
        return m_f->controllo<QWidget>(QString::fromLatin1(nome))->property("text").toString();
    }
    // A window that no longer exists counts as closed, so the check holds whether closing hides
    // the window or destroys it.
    bool chiusa() const { return !m_f->finestra() || !m_f->finestra()->isVisible(); }
    // The Postel row as
    // "PrimoNumeroLotto|UltimoNumeroLotto|Anno|ProgressivoLotto|Responsabile|CodicePostel|ContoCorrente".
    QString rigaPostel() const;
    QStringList fileAsc() const;

    // Members are destroyed in reverse order, so m_f, built on a pointer to m_d's message
    // recorder, goes before m_d. cleanup keeps the same order.
    std::unique_ptr<AziendaPostel> m_d;
    std::unique_ptr<FinestraDiProva<frmGenerazioneFilePostel>> m_f;
    // Filled by the observer that init installs: one entry for each customer list frmControlloSedi
    // reports.
    QStringList m_clientiSedi;
};

void TestFrmGenerazioneFilePostel::init()
{
    // With the clock fixed, the year the window proposes is 2024 whatever the day of the run.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    m_d = std::make_unique<AziendaPostel>();
    m_d->copiaPagine({QStringLiteral("mnuGenerazioneFilePostel.HTM")});
    m_d->cliente(12, QStringLiteral("Rossi Srl"));
    m_d->cliente(13, QStringLiteral("Bianchi Spa"));
    // Odd numbers go to customer 12 and even ones to 13: 1, 3 and 5 against 2 and 4. invio counts
    // its records on this split.
    for (int n = 1; n <= 5; ++n)
        m_d->fattura(n, n % 2 ? 12 : 13);
    m_clientiSedi.clear();
    // The observer captures this fixture and is held outside it, so cleanup has to take it away
    // again.
    frmControlloSedi::ImpostaOsservatore([this](const QString &c) { m_clientiSedi << c; });
    m_f = std::make_unique<FinestraDiProva<frmGenerazioneFilePostel>>(&m_d->messaggi);
}

// The window goes first, while the company it works on still exists. The hooks set outside the
// fixture are then put back, or the fixed clock, the mail settings and the observer would reach
// into the next test.
void TestFrmGenerazioneFilePostel::cleanup()
{
    m_f.reset();
    m_d.reset();
    frmControlloSedi::ImpostaOsservatore({});
    PostaElettronica::Ripristina();
    MainModulo::RipristinaServizi();
    Orologio::Imposta({});
}

frmGenerazioneFilePostel *TestFrmGenerazioneFilePostel::apri()
{
    auto *w = m_f->apri();
    // Messages raised while opening do not fail the test here; they are only printed, which helps
    // to explain a later mismatch in the recorder.
    if (!m_f->messaggiAvvio().isEmpty())
        qWarning() << m_f->messaggiAvvio();
    return w;
}

// Writes through the frame's indexed fields: 0 and 1 are the first and last number, 2 the year, 5
// the responsible person. The Postel code and the account keep what the window loaded, so a test
// without a Postel row must fill them itself when they matter.
void TestFrmGenerazioneFilePostel::compila(const QString &da, const QString &a, const QString &anno,
                                           const QString &responsabile)
{
    m_f->frame()->aDati(0).Valore(da);
    m_f->frame()->aDati(1).Valore(a);
    m_f->frame()->aDati(2).Valore(anno);
    m_f->frame()->aDati(5).Valore(responsabile);
}

// In SQL a null operand makes the whole || chain null, so a single null column gives an empty
// string and not a partly filled one. An empty table gives an empty string too.
QString TestFrmGenerazioneFilePostel::rigaPostel() const
{
    return m_d
        ->valore(QStringLiteral("SELECT PrimoNumeroLotto || '|' || UltimoNumeroLotto || '|' || Anno || '|' || "
                                "ProgressivoLotto || '|' || Responsabile || '|' || CodicePostel || '|' || "
                                "ContoCorrente FROM Postel ORDER BY ID LIMIT 1"))
        .toString();
}

// Returns bare names, which compare directly with values such as SIABC1230.asc. QDir::Files leaves
// out folders, even one whose name ends in .asc.
QStringList TestFrmGenerazioneFilePostel::fileAsc() const
{
    return QDir(tqVersioni::CartellaTemp()).entryList({QStringLiteral("*.asc")}, QDir::Files);
}

// ---- The window --------------------------------------------------------------------

void TestFrmGenerazioneFilePostel::registrazione()
{
    std::function<QWidget *(QWidget *)> fabbrica;
    // The callback receives a name and a factory; only the factory registered under this window's
    // name is kept, and the test fails below if none arrived.
    RegistraPostel([&fabbrica](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QStringLiteral("frmGenerazioneFilePostel"))
            fabbrica = std::move(f);
    });
    QVERIFY(fabbrica);
    // The factory's return type is plain QWidget, so the cast is what proves that the name leads
    // to the right class.
    auto *w = qobject_cast<frmGenerazioneFilePostel *>(fabbrica(nullptr));
    QVERIFY(w);
    // This window was built by the factory without a parent and not by apri, so the wrapper has to
    // be given it before it can show it.
    m_f->adotta(w);
    m_f->mostra();
    QCOMPARE(w->windowTitle(), Titolo);
}

void TestFrmGenerazioneFilePostel::apertura()
{
    // No Postel row: nothing sent yet, progressive 1, the file "SI" + code + "0.asc".
    auto *w = apri();
    QCOMPARE(m_f->frame()->aDatis().Conteggio(), 9);
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("dbgElenco")));
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("corInput0")));
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("corInput1")));
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(0));
    QCOMPARE(testo("etcLabel1"), QStringLiteral("Nessun invio effettuato"));
    QCOMPARE(w->ProgressivoLotto(), 1);
    QCOMPARE(testo("txtAnno"), QStringLiteral("2024"));
    QCOMPARE(testo("txtDa"), QString());
    QCOMPARE(testo("txtA"), QString());
    QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkReale"))->isChecked());
    QVERIFY(!m_f->controllo<QCheckBox>(QStringLiteral("chkProva"))->isChecked());
    QCOMPARE(testo("chkReale"), QStringLiteral("Invio lotto reale (lotti@postel.example.it)"));
    QCOMPARE(testo("chkProva"), QStringLiteral("Invio lotto di prova (prove@postel.example.it)"));
    QVERIFY(m_f->controllo<QLabel>(QStringLiteral("etcLabel11"))->isHidden());
    // Without a Postel row no code is loaded, so it is typed in. The path must follow the field as
    // it stands: "SI", ABC123, the character 0 for progressive 1, then ".asc".
    m_f->controllo<QLineEdit>(QStringLiteral("txtPostel"))->setText(QStringLiteral("ABC123"));
    QCOMPARE(w->PercorsoFile(), tqVersioni::CartellaTemp() + QStringLiteral("SIABC1230.asc"));
}

void TestFrmGenerazioneFilePostel::ultimoInvio()
{
    // The row written here describes a batch from 1 to 4 of 2023, which is what the label must
    // report.
    m_d->postel(11);
    auto *w = apri();
    QCOMPARE(testo("etcLabel1"), QStringLiteral("Lotto fatture dal numero 1 al numero 4 anno 2023"));
    QCOMPARE(w->ProgressivoLotto(), 11);
    // The progressive becomes a single character counted from zero, digits first and then letters:
    // 1 gives 0, 5 gives 4, 11 gives A and 36 gives Z.
    QCOMPARE(w->CarattereLotto(), QLatin1Char('A'));
    QCOMPARE(testo("txtResponsabile"), QStringLiteral("Mario Rossi"));
    QCOMPARE(testo("txtTelefono"), QStringLiteral("0543123456"));
    QCOMPARE(testo("txtPostel"), QStringLiteral("ABC123"));
    QCOMPARE(testo("txtConto"), QStringLiteral("12345678"));
    QCOMPARE(w->PercorsoFile(), tqVersioni::CartellaTemp() + QStringLiteral("SIABC123A.asc"));
}

// Each row breaks one rule and keeps the others, so exactly one message is expected. scheda and
// fuoco say where the user must be left: the card in front and the field with the focus.
void TestFrmGenerazioneFilePostel::controlli_data()
{
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("responsabile");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("stile");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<int>("scheda");
    QTest::addColumn<QString>("fuoco");

    // The window opens on card 0 and the missing field is on card 1, so the check also has to
    // switch cards before it can set the focus.
    QTest::newRow("responsible missing") << "2"
                                         << "4"
                                         << ""
                                         << "Il campo Responsabile è obbligatorio!" << 16 << "Errore!!!" << 1
                                         << "txtResponsabile";
    QTest::newRow("below the lowest") << "1"
                                      << "4"
                                      << "Mario Rossi"
                                      << "Valore minimo consentito: 2" << 16 << "Errore!!!" << 0 << "txtDa";
    QTest::newRow("above the highest") << "2"
                                       << "6"
                                       << "Mario Rossi"
                                       << "Valore massimo consentito: 5" << 16 << "Errore!!!" << 0 << "txtA";
    // 4 and 3 both lie within 2 to 5, so the limit checks pass and only the comparison between the
    // two numbers can fail.
    QTest::newRow("first above last") << "4"
                                      << "3"
                                      << "Mario Rossi"
                                      << "Intervallo numeri fattura errato!" << 48 << "Generazione File" << 0
                                      << "txtDa";
}

void TestFrmGenerazioneFilePostel::controlli()
{
    // The bounds are those of the ordinary invoices (2 to 5): credit notes
    // numbered 1 and 7 and a self-invoice numbered 9 do not widen them.
    m_d->db()->Esegui(QStringLiteral("UPDATE FattureEmesse SET SegnoMovimento = -1 WHERE NumeroDocumento = 1"));
    m_d->fattura(7, 12, -1);
    // The third argument is the sign of the movement, -1 for a credit note; the 6 in fourth place
    // makes this one a self-invoice.
    m_d->fattura(9, 12, 1, 6);
    QFETCH(QString, da);
    QFETCH(QString, a);
    QFETCH(QString, responsabile);
    apri();
    compila(da, a, QStringLiteral("2024"), responsabile);
    m_f->ok();
    QFETCH(QString, messaggio);
    // Comparing the whole list checks the wording and also that no second message followed.
    QCOMPARE(m_d->messaggi.testi(), QStringList{messaggio});
    QTEST(int(m_d->messaggi.ultima().stile), "stile");
    QTEST(m_d->messaggi.ultima().titolo, "titolo");
    QTEST(int(m_f->frame()->SchedaInput()), "scheda");
    QFETCH(QString, fuoco);
    // Retried because a focus change may take effect only after events have been processed.
    QTRY_COMPARE(QApplication::focusWidget(), m_f->controllo<QWidget>(fuoco));
    QVERIFY(!chiusa());
    // A refused check must come before any output: no file written and no batch recorded.
    QVERIFY(fileAsc().isEmpty());
    QCOMPARE(m_d->righe(QStringLiteral("Postel")), 0);
}

void TestFrmGenerazioneFilePostel::caselle()
{
    // A click on either box flips both: exactly one is checked.
    apri();
    auto *prova = m_f->controllo<QCheckBox>(QStringLiteral("chkProva"));
    auto *reale = m_f->controllo<QCheckBox>(QStringLiteral("chkReale"));
    // The steps build on one another, starting from chkReale checked. Clicking chkProva gives
    // prova alone, clicking it again gives reale alone, and two clicks on chkReale do the same, so
    // clicking the checked box also moves the mark to the other one.
    const struct
    {
        QCheckBox *clic;
        bool prova, reale;
    } passi[] = {{prova, true, false}, {prova, false, true}, {reale, true, false}, {reale, false, true}};
    for (const auto &p : passi) {
        // A check box reacts only on its indicator and label, so the click lands near the left
        // edge; the centre of a wide widget could miss both.
        QTest::mouseClick(p.clic, Qt::LeftButton, {}, QPoint(5, p.clic->height() / 2));
        QCOMPARE(prova->isChecked(), p.prova);
        QCOMPARE(reale->isChecked(), p.reale);
    }
}

void TestFrmGenerazioneFilePostel::nessunaFattura()
{
    // Only credit notes and self-invoices in the range: nothing to send.
    m_d->fattura(7, 12, -1);
    m_d->fattura(8, 12, 1, 6);
    // Number 9 is an ordinary invoice outside the requested 7 to 8. It raises the highest accepted
    // number from 5 to 9, so the range passes the limit check and the run gets as far as finding
    // nothing to send.
    m_d->fattura(9, 12, 1);
    apri();
    compila(QStringLiteral("7"), QStringLiteral("8"));
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("Nessuna fattura da inviare!")});
    QCOMPARE(m_d->messaggi.ultima().stile, 48);
    QCOMPARE(m_d->messaggi.ultima().titolo, Titolo);
    QVERIFY(!chiusa());
    QVERIFY(fileAsc().isEmpty());
    QVERIFY(m_clientiSedi.isEmpty());
}

void TestFrmGenerazioneFilePostel::sediIncomplete()
{
    // No branch; branches but none postal; a postal branch without CAP; a
    // customer with a complete one. Each incomplete customer once, by code.
    m_d->cliente(20, QStringLiteral("Senza Sedi Srl"), {});
    m_d->cliente(21, QStringLiteral("Nessun Recapito Snc"), {AziendaPostel::Postale(false)});
    m_d->cliente(22, QStringLiteral("Senza CAP Sas"),
                 {AziendaPostel::Postale(false), AziendaPostel::Postale(true, QString())});
    // Invoices 6 to 9 meet the customers as 22, 21, 20, 20. The list expected below, 20, 21, 22,
    // can therefore come only from sorting by code and dropping the repeat, not from invoice
    // order.
    m_d->fattura(6, 22);
    m_d->fattura(7, 21);
    m_d->fattura(8, 20);
    m_d->fattura(9, 20);
    // An old file of an earlier run goes anyway.
    QFile vecchio(tqVersioni::CartellaTemp() + QStringLiteral("SIVECCHIO.asc"));
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.close();
    apri();
    compila(QStringLiteral("1"), QStringLiteral("9"));
    m_f->ok();
    // One entry in the observer's list means one report for the whole run, with CR LF after each
    // customer, the last included.
    QCOMPARE(m_clientiSedi,
             QStringList{QStringLiteral("20 - Senza Sedi Srl\r\n21 - Nessun Recapito Snc\r\n22 - Senza CAP Sas\r\n")});
    QCOMPARE(m_f->finestra()->cClienti, m_clientiSedi.constFirst());
    // Incomplete addresses are told through the dialog alone, so the message recorder stays empty.
    QVERIFY(m_d->messaggi.testi().isEmpty());
    QVERIFY(!chiusa());
    // Checks two things at once: SIVECCHIO.asc was deleted, and the stopped run left no file of
    // its own.
    QVERIFY(fileAsc().isEmpty());
    QCOMPARE(m_d->righe(QStringLiteral("Postel")), 0);
}

void TestFrmGenerazioneFilePostel::indirizzoMancante()
{
    // Only the test address is removed, so the run must stop on it once chkProva is chosen below;
    // the message has to name the missing setting.
    Impostazioni::Elimina(ImpostazioniPostelInstallazione::Chiave(),
                          ImpostazioniPostelInstallazione::NomeIndirizzoProva);
    apri();
    compila(QStringLiteral("1"), QStringLiteral("5"));
    QTest::mouseClick(m_f->controllo<QCheckBox>(QStringLiteral("chkProva")), Qt::LeftButton, {}, QPoint(5, 5));
    m_f->ok();
    QCOMPARE(m_d->messaggi.conteggio(), 1);
    QVERIFY2(m_d->messaggi.testi().constFirst().contains(QLatin1String("\"IndirizzoLottoProva\"")),
             qPrintable(m_d->messaggi.testi().constFirst()));
    QVERIFY(!chiusa());
    QVERIFY(fileAsc().isEmpty());
    QCOMPARE(m_d->righe(QStringLiteral("Postel")), 0);
}

void TestFrmGenerazioneFilePostel::invio_data()
{
    QTest::addColumn<int>("progressivo"); // 0: no Postel row
    QTest::addColumn<bool>("reale");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QString>("nomeFile");
    // The Postel row expected after the run, in the format of rigaPostel; empty means that the
    // table must still have no row.
    QTest::addColumn<QString>("rigaDopo");

    // Answering No keeps the generated file and closes the window, but records nothing and leaves
    // the progressive where it was.
    QTest::newRow("first batch, No") << 0 << true << false << "SIABC1230.asc"
                                     << "";
    QTest::newRow("first batch, Yes") << 0 << true << true << "SIABC1230.asc"
                                      << "1|5|2024|2|Luigi Bianchi|ABC123|12345678";
    // 36 is the last progressive: its file takes the character Z and the next batch starts again
    // from 1. A test batch is recorded and advances the progressive just like a real one.
    QTest::newRow("progressive 36, test batch") << 36 << false << true << "SIABC123Z.asc"
                                                << "1|5|2024|1|Luigi Bianchi|ABC123|12345678";
    QTest::newRow("progressive 11, No") << 11 << true << false << "SIABC123A.asc"
                                        << "1|4|2023|11|Mario Rossi|ABC123|12345678";
}

void TestFrmGenerazioneFilePostel::invio()
{
    QFETCH(int, progressivo);
    QFETCH(bool, reale);
    QFETCH(bool, si);
    QFETCH(QString, nomeFile);
    ServerSmtpDiProva server(ServerSmtpDiProva::Nessuna, false);
    QVERIFY(server.avvia());
    // Stores the loopback server's settings as the mail configuration; this has to happen before
    // the run that sends.
    server.impostazioni().Salva();
    // The row must be in place before apri, because the window reads the progressive when it
    // opens.
    if (progressivo)
        m_d->postel(progressivo);

    apri();
    compila(QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("2024"), QStringLiteral("Luigi Bianchi"));
    // Filled in for every row, since a first batch has no saved code or account to load and the
    // file name depends on the code.
    m_f->controllo<QLineEdit>(QStringLiteral("txtPostel"))->setText(QStringLiteral("ABC123"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtConto"))->setText(QStringLiteral("12345678"));
    if (!reale)
        QTest::mouseClick(m_f->controllo<QCheckBox>(QStringLiteral("chkProva")), Qt::LeftButton, {}, QPoint(5, 5));
    // The question comes up while ok is running, so its answer has to be waiting already.
    m_d->messaggi.rispondi({si ? tqSistema::vbYes : tqSistema::vbNo});
    m_f->ok();

    const QString indirizzo = reale ? AziendaPostel::IndirizzoReale : AziendaPostel::IndirizzoProva;
    QCOMPARE(m_d->messaggi.testi(),
             QStringList{QStringLiteral("Il file è stato generato correttamente!\r\nVuoi inviarlo a ") + indirizzo +
                         (reale ? QStringLiteral(" (invio definitivo)?") : QStringLiteral(" (invio di prova)?"))});
    QCOMPARE(m_d->messaggi.ultima().stile, 36);
    QCOMPARE(m_d->messaggi.ultima().titolo, Titolo);
    QTRY_VERIFY(chiusa());
    // Whatever the answer, exactly one file remains, named after the progressive the batch was
    // opened with and not the advanced one.
    QCOMPARE(fileAsc(), QStringList{nomeFile});
    QFile file(tqVersioni::CartellaTemp() + nomeFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray dati = file.readAll();
    // Five invoices, each at its customer's postal branch.
    QVERIFY(dati.startsWith(":R: Luigi Bianchi "));
    QVERIFY(dati.endsWith("\r\n@E5\r\n"));
    // Invoices 1, 3 and 5 belong to Rossi Srl, 2 and 4 to Bianchi Spa; together they make the five
    // in the closing @E5.
    QCOMPARE(dati.count("@ARossi Srl\r\n"), 3);
    QCOMPARE(dati.count("@ABianchi Spa\r\n"), 2);

    QFETCH(QString, rigaDopo);
    if (rigaDopo.isEmpty())
        QCOMPARE(m_d->righe(QStringLiteral("Postel")), 0);
    else
        QCOMPARE(rigaPostel(), rigaDopo);

    const QList<ServerSmtpDiProva::Busta> buste = server.buste();
    if (!si) {
        // After No the server must have received nothing; the checks on the envelope apply only to
        // a batch that was sent.
        QVERIFY(buste.isEmpty());
        return;
    }
    QCOMPARE(buste.size(), 1);
    QCOMPARE(buste[0].destinatari, QStringList{indirizzo});
    QCOMPARE(buste[0].intestazioni.value(QStringLiteral("Subject")),
             QStringLiteral("Invio fatture Studio Dolvenstra Srl"));
    QCOMPARE(buste[0].testo.trimmed(),
             QStringLiteral("Invio fatture dalla numero 1 alla numero 5 per l'anno 2024\r\nCordiali saluti"));
    QCOMPARE(buste[0].allegati.size(), 1);
    QCOMPARE(buste[0].allegati[0].nome, nomeFile);
    // Compared byte for byte with the file on disk, so the encoding used for the mail must not
    // alter line ends or characters.
    QCOMPARE(buste[0].allegati[0].dati, dati);
}

void TestFrmGenerazioneFilePostel::lottoRegistratoDaAltri()
{
    // Another PC records a batch after this window read the progressive:
    // nothing is recorded, nothing sent.
    ServerSmtpDiProva server(ServerSmtpDiProva::Nessuna, false);
    QVERIFY(server.avvia());
    server.impostazioni().Salva();
    m_d->postel(3);
    apri();
    compila(QStringLiteral("1"), QStringLiteral("5"));
    // Runs on a second connection and after apri, so the window still holds progressive 3 while
    // the table says 4. Moved before apri, the update would simply be loaded and there would be no
    // conflict to detect.
    m_d->altroPc()->Esegui(QStringLiteral("UPDATE Postel SET ProgressivoLotto = 4, Responsabile = ?"),
                           {QStringLiteral("Altro PC")});
    m_d->messaggi.rispondi({tqSistema::vbYes});
    m_f->ok();
    // The first message is the question whether to send, the second the refusal to record.
    QCOMPARE(m_d->messaggi.conteggio(), 2);
    QCOMPARE(m_d->messaggi.testi().at(1), ArchivioPostel::MessaggioLottoRegistratoDaAltri);
    QTRY_VERIFY(chiusa());
    // The other user's row must survive whole: still 1 to 4 of 2023, with progressive 4 and Altro
    // PC, and nothing of the 1 to 5 of 2024 entered here.
    QCOMPARE(rigaPostel(), QStringLiteral("1|4|2023|4|Altro PC|ABC123|12345678"));
    QVERIFY(server.buste().isEmpty());
}

void TestFrmGenerazioneFilePostel::consegnaFallita()
{
    // The SMTP server is not there: the cause is told, the batch stays recorded.
    PostaElettronica::ImpostazioniSmtp smtp;
    smtp.cServer = QStringLiteral("127.0.0.1");
    // No mail server is expected on port 1 of the loopback address, so the connection fails
    // without leaving the machine.
    smtp.nPorta = 1;
    smtp.nSicurezza = PostaElettronica::Sicurezza::Nessuna;
    smtp.nTempo = 5;
    smtp.Salva();
    m_d->postel(5);
    apri();
    compila(QStringLiteral("1"), QStringLiteral("5"));
    m_d->messaggi.rispondi({tqSistema::vbYes});
    m_f->ok();
    QTRY_VERIFY(chiusa());
    QCOMPARE(m_d->messaggi.conteggio(), 2);
    const QString avviso = m_d->messaggi.testi().at(1);
    QVERIFY2(avviso.startsWith(QStringLiteral("Il lotto è stato registrato, ma il messaggio a lotti@postel.example.it "
                                              "non è stato inviato:\r\n")),
             qPrintable(avviso));
    QVERIFY(avviso.contains(QStringLiteral("SIABC1234.asc")));
    // The batch is recorded before the mail is tried: the row already shows 1 to 5 of 2024 and
    // progressive 6, while the file that was not sent carries the character 4 of progressive 5.
    QCOMPARE(rigaPostel(), QStringLiteral("1|5|2024|6|Mario Rossi|ABC123|12345678"));
}

void TestFrmGenerazioneFilePostel::salvataggioFallito()
{
    // The batch cannot be recorded: the first line as the window words it,
    // the cause on the next; the progressive stays, nothing is sent.
    ServerSmtpDiProva server(ServerSmtpDiProva::Nessuna, false);
    QVERIFY(server.avvia());
    server.impostazioni().Salva();
    m_d->postel(5);
    // The trigger aborts each update of a Postel row, and the text given to RAISE comes back as
    // the database error shown on the message's second line. It acts on updates only, so the row
    // from postel(5) is needed for it to fire.
    m_d->connessione()->Esegui(QStringLiteral("CREATE TRIGGER Postel_fermo BEFORE UPDATE ON Postel BEGIN "
                                              "SELECT RAISE(ABORT, 'Registrazione dei lotti sospesa'); END"));
    apri();
    compila(QStringLiteral("1"), QStringLiteral("5"));
    m_d->messaggi.rispondi({tqSistema::vbYes});
    m_f->ok();
    QCOMPARE(m_d->messaggi.conteggio(), 2);
    QCOMPARE(m_d->messaggi.testi().at(1),
             QStringLiteral("Errore nel salvataggio dei dati!\r\nRegistrazione dei lotti sospesa"));
    QCOMPARE(m_d->messaggi.ultima().stile, 16);
    QCOMPARE(m_d->messaggi.ultima().titolo, Titolo);
    // Nothing of the failed save may remain: the old range, year and progressive 5 are still
    // there.
    QCOMPARE(rigaPostel(), QStringLiteral("1|4|2023|5|Mario Rossi|ABC123|12345678"));
    QVERIFY(server.buste().isEmpty());
}

void TestFrmGenerazioneFilePostel::impostazioniDaSole()
{
    // OK on card 1 saves the settings alone: a new row with progressive 1,
    // then card 0, the window open; the batch's fields are not asked for.
    apri();
    // The command counts cards from 1 and SchedaInput from 0, so Scheda2 leads to index 1.
    m_f->comando(QStringLiteral("#CMD:Scheda2"));
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(1));
    m_f->controllo<QLineEdit>(QStringLiteral("txtConto"))->setText(QStringLiteral("987654321"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtPostel"))->setText(QStringLiteral("XYZ9"));
    m_f->ok();
    QVERIFY(m_d->messaggi.testi().isEmpty());
    QVERIFY(!chiusa());
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(0));
    // The batch part of the new row stays blank: 0 and 0 for the numbers, empty year and
    // responsible person. These must be stored as empty values, since a null would blank the whole
    // string.
    QCOMPARE(rigaPostel(), QStringLiteral("0|0||1||XYZ9|987654321"));
    QVERIFY(fileAsc().isEmpty());
}

void TestFrmGenerazioneFilePostel::fileNonScrivibile()
{
    // The file's place is taken by a folder: the error is told, nothing recorded, the window open.
    m_d->postel(1);
    // The name is the one this run will use, code ABC123 with progressive 1 and so character 0. A
    // folder cannot be opened as a file for writing, so generation fails at that point.
    QVERIFY(QDir().mkpath(tqVersioni::CartellaTemp() + QStringLiteral("SIABC1230.asc")));
    apri();
    compila(QStringLiteral("1"), QStringLiteral("5"));
    m_f->ok();
    QCOMPARE(m_d->messaggi.conteggio(), 1);
    QVERIFY2(m_d->messaggi.testi().constFirst().startsWith(QStringLiteral("Errore nella generazione del file!\r\n")),
             qPrintable(m_d->messaggi.testi().constFirst()));
    QCOMPARE(m_d->messaggi.ultima().stile, 16);
    QCOMPARE(m_d->messaggi.ultima().titolo, Titolo);
    QVERIFY(!chiusa());
    // The label is hidden when the window opens and must also be hidden after a failed run, as the
    // window stays in use.
    QVERIFY(m_f->controllo<QLabel>(QStringLiteral("etcLabel11"))->isHidden());
    QCOMPARE(rigaPostel(), QStringLiteral("1|4|2023|1|Mario Rossi|ABC123|12345678"));
}

void TestFrmGenerazioneFilePostel::tracciatoZov()
{
    // The box on the settings card chooses the slip mailing layout that the
    // command "PostelGenerazioneFile" opens; without a row, the standard one.
    RegistraPostel([](const QString &, std::function<QWidget *(QWidget *)>) {});
    // A failed QVERIFY returns from the test at once; the guard restores the services on that path
    // too, before cleanup destroys the company.
    const auto ripristina = qScopeGuard([] { MainModulo::RipristinaServizi(); });
    QVERIFY(!MainModulo::Servizi().TracciatoPostelAlternativo());
    apri();
    QVERIFY(!m_f->controllo<QCheckBox>(QStringLiteral("chkTracciatoZOV"))->isChecked());
    m_f->comando(QStringLiteral("#CMD:Scheda2"));
    m_f->controllo<QCheckBox>(QStringLiteral("chkTracciatoZOV"))->setChecked(true);
    m_f->ok();
    QCOMPARE(m_d->valore(QStringLiteral("SELECT TracciatoZOV FROM Postel")).toInt(), 1);
    // Asked again with no new registration in between, so the service must reflect the row just
    // saved and not the answer it gave at the start.
    QVERIFY(MainModulo::Servizi().TracciatoPostelAlternativo());
    // Opened again, the box shows the choice.
    m_f->chiudi();
    apri();
    QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkTracciatoZOV"))->isChecked());
}

PROVA_MAIN(TestFrmGenerazioneFilePostel)
} // namespace tst_frmgenerazionefilepostel

#include "tst_frmgenerazionefilepostel.moc"
