// The search of e-invoice files by a piece of text, through its window: a
// folder of invoices stored in UTF-8, Windows-1252 and UTF-16 and one signed
// by the real openssl, hits copied and asked about in both passes, No ending
// the search, nothing found, Esc between files, the refusals.
#include "support/FinestraDiProva.h"
#include "support/HubDiProva.h"

#include "einvoice/support/CertificatiDiProva.h"

#include "framework/tqExplorerBar.h"
#include "sdihub/RicercaFattureElettroniche.h"
#include "sdihub/frmDecripta.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_frmdecripta {

namespace {

// The bytes of the name are inserted as they are, while the declaration always says UTF-8. The
// caller thus decides the real encoding, and can make a file whose content does not agree with its
// declaration.
QByteArray fattura(const QByteArray &cedente)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<p:FatturaElettronica versione=\"FPR12\" "
           "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
           "<FatturaElettronicaHeader><CedentePrestatore><DatiAnagrafici><Anagrafica><Denominazione>" +
           cedente +
           "</Denominazione></Anagrafica></DatiAnagrafici></CedentePrestatore></FatturaElettronicaHeader>"
           "<FatturaElettronicaBody/></p:FatturaElettronica>";
}

// A failed QVERIFY here returns from this helper and not from the test that called it; the failure
// is recorded all the same. The file is closed, and so fully written, when f goes out of scope.
void scrivi(const QString &percorso, const QByteArray &contenuto)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
}

QByteArray utf16(const QByteArray &utf8)
{
    QString t = QString::fromUtf8(utf8);
    // Declaration and content are changed together, so that this file, unlike the Windows-1252
    // one, declares what it really holds.
    t.replace(QLatin1String("UTF-8"), QLatin1String("UTF-16"));
    // The byte order mark of little-endian UTF-16.
    QByteArray b("\xFF\xFE", 2);
    // utf16() gives units of two bytes in the machine's own order, hence the size times two: 10
    // units are 20 bytes. On a little-endian machine they agree with the mark in front.
    b.append(reinterpret_cast<const char *>(t.utf16()), t.size() * 2);
    return b;
}

} // namespace

class TestFrmDecripta : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ricerca_data();
    void ricerca();
    void nessunFile();
    void interruzione();
    void rifiuti_data();
    void rifiuti();

private:
    // Chooses the folders through the pickers and types the criterion.
    void compila(const QString &origine, const QString &destinazione, const QString &criterio);
    std::unique_ptr<HubDiProva> m_h;
    // Uses the messages of m_h, so it has to be destroyed first; the order of declaration ensures
    // it as well.
    std::unique_ptr<FinestraDiProva<frmDecripta>> m_f;
    QString m_origine;
    QString m_destinazione;
};

void TestFrmDecripta::init()
{
    m_h = std::make_unique<HubDiProva>();
    m_h->copiaPagine({QStringLiteral("mnuDecripta.HTM")});
    // Both folders keep their closing "/", because file names are appended to them and because the
    // window's fields are expected to show them in this form.
    m_origine = m_h->cartelle.radice() + QStringLiteral("fatture/");
    m_destinazione = m_h->cartelle.radice() + QStringLiteral("trovate/");
    QDir().mkpath(m_origine);
    QDir().mkpath(m_destinazione);
    // The window is opened here, after the pages and folders are in place, so each test starts
    // with it on screen and empty.
    m_f = std::make_unique<FinestraDiProva<frmDecripta>>(&m_h->messaggi);
    m_f->apri();
}

void TestFrmDecripta::cleanup()
{
    m_f.reset();
    frmDecripta::ImpostaSceltaCartella({});
    m_h.reset();
}

void TestFrmDecripta::compila(const QString &origine, const QString &destinazione, const QString &criterio)
{
    QStringList titoli;
    QString scelta;
    // Takes the place of the folder dialog: it notes the title and returns the value of "scelta"
    // at the moment of the click. It refers to local variables, so the two buttons must be clicked
    // within this function.
    frmDecripta::ImpostaSceltaCartella([&](QWidget *, const QString &, const QString &titolo) {
        titoli << titolo;
        return scelta;
    });
    // The fields are compared below with the full path, so the window itself must add the "/"
    // taken off here. An empty text plays a dialog closed without a choice and leaves the field
    // empty.
    scelta = origine.isEmpty() ? QString() : origine.chopped(1); // the picker gives no closing "/"
    QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
    scelta = destinazione.isEmpty() ? QString() : destinazione.chopped(1);
    QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfogliaDestinazione")), Qt::LeftButton);
    // Shows that each button opened the picker once, in this order and with its own title.
    QCOMPARE(titoli, QStringList({QStringLiteral("Selezionare la cartella di origine"),
                                  QStringLiteral("Selezionare la cartella di destinazione")}));
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtTarget"))->text(), origine);
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDestinazione"))->text(), destinazione);
    m_f->controllo<QPlainTextEdit>(QStringLiteral("txtCriterio"))->setPlainText(criterio);
}

void TestFrmDecripta::ricerca_data()
{
    QTest::addColumn<QList<int>>("risposte"); // to each question, in order
    QTest::addColumn<QStringList>("trovati");
    // Every hit asks its question, even the last one: four files found, four answers.
    QTest::newRow("sempre sì: entrambi i passaggi")
        << QList<int>{tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbYes}
        << QStringList{"a_utf8.xml", "b_1252.xml", "c_utf16.xml", "e_firmata.xml.p7m"};
    QTest::newRow("no al primo: finita") << QList<int>{tqSistema::vbNo} << QStringList{"a_utf8.xml"};
    // The plain files are searched first and the signed ones in a second pass, so No on the third
    // hit ends the search before the signed file is reached.
    QTest::newRow("no all'ultima del primo passaggio: nessuna firmata")
        << QList<int>{tqSistema::vbYes, tqSistema::vbYes, tqSistema::vbNo}
        << QStringList{"a_utf8.xml", "b_1252.xml", "c_utf16.xml"};
}

void TestFrmDecripta::ricerca()
{
    QFETCH(QList<int>, risposte);
    QFETCH(QStringList, trovati);
    // The certificates are needed for the signature of the last invoice; if they cannot be made,
    // the test stops here with the reason.
    QVERIFY2(m_h->creaCertificati(), qPrintable(m_h->certificati()->Errore()));
    // The criterion is typed in small letters, while the files have the name in mixed, small and
    // capital letters: the search must ignore case as well as the encoding.
    scrivi(m_origine + QStringLiteral("a_utf8.xml"), fattura("Rossi Mario S.r.l."));
    // \xE0 is "à" in Windows-1252 but an incomplete sequence in UTF-8, so the file cannot be read
    // as its declaration says and must be found nevertheless.
    scrivi(m_origine + QStringLiteral("b_1252.xml"), fattura("rossi mario s.r.l. Societ\xE0"));
    scrivi(m_origine + QStringLiteral("c_utf16.xml"), utf16(fattura("ROSSI MARIO S.R.L.")));
    scrivi(m_origine + QStringLiteral("d_altro.xml"), fattura("Bianchi Anna S.r.l."));
    // The unsigned copy is kept outside the folder searched, otherwise it would be a hit of its
    // own.
    const QString chiaro = m_h->cartelle.radice() + QStringLiteral("firmata.xml");
    scrivi(chiaro, fattura("Rossi Mario S.r.l."));
    QVERIFY2(m_h->certificati()->FirmaP7m(chiaro, m_origine + QStringLiteral("e_firmata.xml.p7m")),
             qPrintable(m_h->certificati()->Errore()));
    // Contains the text but is not among the expected hits: the extension keeps it out.
    scrivi(m_origine + QStringLiteral("f_nota.txt"), "Rossi Mario S.r.l.");
    compila(m_origine, m_destinazione, QStringLiteral("rossi mario s.r.l."));
    // Queued in the order of the hits; the messages compared below show that no question is asked
    // after a No.
    for (int r : risposte)
        m_h->messaggi.rispondi({quint8(r)});
    m_f->ok();

    QStringList domande;
    for (const QString &t : trovati)
        domande << QStringLiteral("È stato individuato un file (") + t +
                       QStringLiteral(") che soddisfa il criterio indicato e copiato nella cartella destinazione.\r\n"
                                      "Vuoi continuare la ricerca di altri file?");
    QCOMPARE(m_h->messaggi.testi(), domande);
    for (const tqSistema::RichiestaMessaggio &m : m_h->messaggi.richieste()) {
        // 292 is 4 + 32 + 256: Yes and No, the question mark, and No as the default button.
        QCOMPARE(m.stile, 292);
        QCOMPARE(m.titolo, QStringLiteral("Ricerca Fatture Elettroniche per Criterio"));
    }
    // Each name is followed by a line end, the last one too, so one more is added after the joined
    // list.
    QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtRisultati"))->toPlainText(),
             trovati.join(QStringLiteral("\n")) + QLatin1Char('\n'));
    QStringList copiati = QDir(m_destinazione).entryList(QDir::Files, QDir::Name);
    QCOMPARE(copiati, trovati);
    for (const QString &t : trovati) {
        // The signed file must arrive with its signature, not as the invoice taken out of it, so
        // the bytes of both files are compared.
        QFile a(m_origine + t), b(m_destinazione + t);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll()); // the same file, unchanged; the original stays
    }
    // The window stays for another search.
    QVERIFY(m_f->finestra()->isVisible());
}

void TestFrmDecripta::nessunFile()
{
    scrivi(m_origine + QStringLiteral("d_altro.xml"), fattura("Bianchi Anna S.r.l."));
    compila(m_origine, m_destinazione, QStringLiteral("Rossi"));
    // A text left by an earlier search, which the new result must replace and not extend.
    m_f->controllo<QPlainTextEdit>(QStringLiteral("txtRisultati"))->setPlainText(QStringLiteral("vecchio"));
    m_f->ok();
    QCOMPARE(m_h->messaggi.conteggio(), 0);
    QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtRisultati"))->toPlainText(),
             QStringLiteral("Nessun file trovato!"));
    QVERIFY(QDir(m_destinazione).isEmpty());
}

// The key press is put in the event queue before OK, so it waits there until the search lets
// events through. Qt deletes a posted event itself, which is why it is made with new.
void TestFrmDecripta::interruzione()
{
    for (const char *n : {"a.xml", "b.xml", "c.xml"})
        scrivi(m_origine + QString::fromLatin1(n), fattura("Bianchi Anna S.r.l."));
    compila(m_origine, m_destinazione, QStringLiteral("Rossi"));
    // Esc pressed while the search runs: seen between two files.
    QCoreApplication::postEvent(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtCriterio")),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // Esc does not end the search by itself: it asks whether to go on, and the No queued here ends
    // it.
    m_h->messaggi.rispondi({quint8(tqSistema::vbNo)});
    m_f->ok();
    QCOMPARE(m_h->messaggi.testi(),
             QStringList{QStringLiteral("Ricerca interrotta.\r\nVuoi continuare la ricerca di altri file?")});
    QCOMPARE(m_h->messaggi.ultima().stile, 292);
    // Stopped: "Nessun file trovato!" is not written.
    QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtRisultati"))->toPlainText(), QString());
    QVERIFY(m_f->finestra()->isVisible());
}

void TestFrmDecripta::rifiuti_data()
{
    QTest::addColumn<bool>("origine");
    QTest::addColumn<bool>("destinazione");
    QTest::addColumn<QString>("criterio");
    // True makes the destination the same folder as the origin, the one row that gets a different
    // message although everything is filled in.
    QTest::addColumn<bool>("stessa");
    QTest::addColumn<QString>("messaggio");
    const QString mancano = QStringLiteral("Inserire cartelle e/o criterio!");
    QTest::newRow("senza origine") << false << true << "Rossi" << false << mancano;
    QTest::newRow("senza destinazione") << true << false << "Rossi" << false << mancano;
    QTest::newRow("senza criterio") << true << true << "" << false << mancano;
    QTest::newRow("destinazione uguale all'origine")
        << true << true << "Rossi" << true
        << QStringLiteral("La cartella di destinazione deve essere diversa dalla cartella di origine!");
}

void TestFrmDecripta::rifiuti()
{
    QFETCH(bool, origine);
    QFETCH(bool, destinazione);
    QFETCH(QString, criterio);
    QFETCH(bool, stessa);
    QFETCH(QString, messaggio);
    // The file would match the criterion, so if a refused search ran all the same, the copy or the
    // result text would show it.
    scrivi(m_origine + QStringLiteral("a.xml"), fattura("Rossi Mario S.r.l."));
    compila(origine ? m_origine : QString(), destinazione ? (stessa ? m_origine : m_destinazione) : QString(),
            criterio);
    m_f->ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_h->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_h->messaggi.ultima().titolo, QStringLiteral("Ricerca Fatture Elettroniche per Criterio"));
    // Each refusal comes before the search begins: nothing is copied, and the results stay empty
    // without even the line about no file found.
    QVERIFY(QDir(m_destinazione).isEmpty());
    QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtRisultati"))->toPlainText(), QString());
}

PROVA_MAIN(TestFrmDecripta)
} // namespace tst_frmdecripta

#include "tst_frmdecripta.moc"
