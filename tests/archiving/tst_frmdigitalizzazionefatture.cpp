// The PDF export window driven offscreen: its proposals and count, its
// checks, and runs: file names by title, number, date and customer, the
// progress, a name met twice, a failing print that keeps the files before;
// one progress window for the run, whose Annulla stops it after the document
// in hand.
#include "support/AvanzamentiDiProva.h"
#include "support/AziendaArchivio.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "archiving/frmDigitalizzazioneFatture.h"
#include "common/Errore.h"
#include "printing/StampaFatture.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

namespace tst_frmdigitalizzazionefatture {

namespace {

// The window's messages break their lines with CR LF and the tests compare whole texts, so the
// expected ones are joined with this and not with a bare newline.
const QString Acapo = QStringLiteral("\r\n");

// Plain files only, sorted by name: an expected list must follow name order, not the order of
// printing. A space sorts before a full stop, so "ALFA SRL (7).pdf" comes ahead of "ALFA SRL.pdf".
QStringList Nomi(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::Files, QDir::Name);
}

} // namespace

// A test stores its documents through m_a, opens the window with apri(), changes fields through
// testo() and then calls conferma() with the answers to the questions it expects. The outcome is
// read from the recorded messages, from the prints listed in stampe and from the files in the
// destination folder. Documents must be stored before apri(), because the window works out its
// year, range and count as it opens.
class TestFrmDigitalizzazioneFatture : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init() and cleanup() around every test function and around every data row, so
    // each of the four rows of controlli() gets a company and a window of its own.
    void init();
    void cleanup();
    void proposte();
    void controlli_data();
    void controlli();
    void esportazione();
    void nessunaFattura();
    void unSoloDocumento();
    void stampaFallita();
    void unAvanzamentoPerEsecuzione();
    void annullaDopoIlDocumento_data();
    void annullaDopoIlDocumento();

private:
    // Not a slot: QtTest would run a private slot without parameters as a test.
    void apri();
    void conferma(std::initializer_list<quint8> risposte);
    // A window already destroyed counts as closed, as does one merely hidden. Tests that expect
    // closing poll this with QTRY_VERIFY, since the window may go only once events are processed.
    bool chiusa() const { return !m_f->finestra() || !m_f->finestra()->isVisible(); }
    QLineEdit *testo(const char *nome) const { return m_f->controllo<QLineEdit>(QString::fromLatin1(nome)); }

    // Declared before m_f, so that even without cleanup() the window is destroyed first: it is
    // built on a pointer to this object's messaggi.
    std::unique_ptr<AziendaArchivio> m_a;
    std::unique_ptr<FinestraDiProva<frmDigitalizzazioneFatture>> m_f;
};

void TestFrmDigitalizzazioneFatture::init()
{
    // Customer 42 is the one the documents get unless a test names another. The file names carry
    // "Alfa S.r.l." as "ALFA SRL", in capitals and without the full stops.
    m_a = std::make_unique<AziendaArchivio>();
    m_a->cliente(42, QStringLiteral("Alfa S.r.l."));
}

void TestFrmDigitalizzazioneFatture::cleanup()
{
    // Window first, company second: the window holds the address of m_a->messaggi and must not
    // outlive it.
    m_f.reset();
    m_a.reset();
}

void TestFrmDigitalizzazioneFatture::apri()
{
    m_f = std::make_unique<FinestraDiProva<frmDigitalizzazioneFatture>>(&m_a->messaggi);
    m_f->apri();
    // The folder has to be set before the click, because the browse button takes its answer from
    // here instead of from a dialog a person would fill in.
    m_a->sceltaCartella = m_a->destinazione();
    QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
    // Shows that the choice reached the field. The tests append file names straight to
    // destinazione(), so that path has to end with a separator.
    QCOMPARE(testo("txtTarget")->text(), m_a->destinazione());
}

void TestFrmDigitalizzazioneFatture::conferma(std::initializer_list<quint8> risposte)
{
    // Messages from the opening are dropped first, so index 0 of testi() is the first message of
    // this run. Answers are queued before OK is pressed and are used in the order given; an empty
    // list suits a run expected to ask nothing.
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi(risposte);
    m_f->ok();
}

void TestFrmDigitalizzazioneFatture::proposte()
{
    // The latest document's year, its lowest and highest number over every kind.
    for (qint64 n = 1; n <= 57; ++n)
        m_a->doc({.numero = n, .data = QDate(2019, 1, 1).addDays(int(n)), .segno = n % 10 == 0 ? -1 : 1});
    // Has the highest number but lies one day before 2019, so a proposal that ignored the year
    // would show 99 instead of 57. The 57 documents of 2019 include five credit notes (10, 20, 30,
    // 40 and 50), which count too.
    m_a->doc({.numero = 99, .data = QDate(2018, 12, 31)});
    apri();
    QCOMPARE(testo("txtAnno")->text(), QStringLiteral("2019"));
    QCOMPARE(testo("txtDal")->text(), QStringLiteral("1"));
    QCOMPARE(testo("txtAl")->text(), QStringLiteral("57"));
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcMessaggio"))->text(),
             QStringLiteral("Saranno esportati 57 file!"));
    QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Esportazione Fatture in PDF"));
    // With 57 still in txtAl, a start of 58 turns the range round. The label changes at the edit,
    // before OK is pressed.
    testo("txtDal")->setText(QStringLiteral("58"));
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcNumeri"))->text(),
             QStringLiteral("(Intervallo Fatture non valido)"));
    // Confirming such a range exports nothing.
    conferma({});
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessuna fattura da esportare!")});
    QTRY_VERIFY(chiusa());
}

void TestFrmDigitalizzazioneFatture::controlli_data()
{
    // A row names the field to spoil, the value to put there, and the message with its icon style:
    // 48 is the exclamation, 16 the critical one. The document stored by controlli() is dated
    // 2020, so 2018 has no invoices.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("stile");
    QTest::newRow("anno senza fatture") << "txtAnno"
                                        << "2018"
                                        << "Non esistono fatture per l'anno 2018" << 48;
    QTest::newRow("nessuna destinazione") << "txtTarget"
                                          << ""
                                          << "È necessario selezionare la cartella di destinazione!" << 16;
    QTest::newRow("destinazione inesistente") << "txtTarget"
                                              << "/nessuna/cartella/"
                                              << "La cartella di destinazione non esiste!" << 16;
    QTest::newRow("un file, non una cartella") << "txtTarget"
                                               << "/etc/hostname"
                                               << "La cartella di destinazione non esiste!" << 16;
}

void TestFrmDigitalizzazioneFatture::controlli()
{
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    QFETCH(QString, messaggio);
    QFETCH(int, stile);
    m_a->doc({});
    apri();
    if (valore == QLatin1String("@FILE")) {
        // A file where the folder should be.
        valore = m_a->cartelle.radice() + QStringLiteral("file.txt");
        QFile f(valore);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // One field is spoiled after apri() has filled them all, so the message can only come from
    // that value.
    testo(qPrintable(campo))->setText(valore);
    conferma({});
    // The whole list is compared: one message and no question about going on. A failed check
    // leaves the window open for a correction, unlike an empty range, which closes it.
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, stile);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Esportazione Fatture in PDF"));
    QVERIFY(!chiusa());
    QVERIFY(m_a->stampe.isEmpty());
}

void TestFrmDigitalizzazioneFatture::esportazione()
{
    // Each document varies one thing that shapes the file name: the sign gives "Nota di credito",
    // sezionale 6 gives "Fattura di Integrazione", and customer 999 is not in the company, so its
    // name ends in a blank before ".pdf".
    const qint32 fattura = m_a->doc({.numero = 12});
    const qint32 nota = m_a->doc({.numero = 13, .segno = -1});
    const qint32 integrazione = m_a->doc({.numero = 14, .sezionale = 6});
    const qint32 senzaCliente = m_a->doc({.numero = 15, .codRubrica = 999});
    const qint32 ritenute = m_a->doc({.numero = 16, .cassa2 = Currency::daUnita(4)});
    // The same title, number, date and customer in the second numbering.
    const qint32 doppio = m_a->doc({.numero = 12, .sezionale = 1});
    QStringList avanzamento;
    // Called for each document as its print begins, so the label is caught as it stands before
    // that document is counted.
    m_a->prima = [this, &avanzamento](const ServiziFatturazione::StampaDocumento &) {
        avanzamento << m_f->controllo<QLabel>(QStringLiteral("etcCount"))->text();
    };
    apri();
    // A file of an earlier export is replaced.
    QFile vecchio(m_a->destinazione() + QStringLiteral("Fattura n. 16 del 15-03-2020 ALFA SRL.pdf"));
    QVERIFY(vecchio.open(QIODevice::WriteOnly) && vecchio.write("vecchio") == 7);
    vecchio.close();
    // The first Yes starts the export, the second asks for the folder to be opened, which is why
    // aperti holds its address below.
    conferma({tqSistema::vbYes, tqSistema::vbYes});

    const QString d = m_a->destinazione();
    QCOMPARE(m_a->messaggi.testi(), (QStringList{QStringLiteral("Saranno esportati 6 file in:") + Acapo + d + Acapo +
                                                     QStringLiteral("Vuoi continuare?"),
                                                 QStringLiteral("Operazione eseguita con successo!") + Acapo +
                                                     QStringLiteral("I 6 file esportati si trovano nella cartella:") +
                                                     Acapo + d + Acapo + QStringLiteral("Vuoi aprirla?")}));
    QCOMPARE(m_a->aperti, QList<QUrl>{QUrl::fromLocalFile(d)});
    // A name met twice within the run gets the document's ID in brackets, here the second number
    // 12. A file left from before the run gets no such suffix: number 16 keeps its plain name and
    // is overwritten.
    QCOMPARE(Nomi(d), (QStringList{"Fattura di Integrazione n. 14 del 15-03-2020 ALFA SRL.pdf",
                                   "Fattura n. 12 del 15-03-2020 ALFA SRL (" + QString::number(doppio) + ").pdf",
                                   "Fattura n. 12 del 15-03-2020 ALFA SRL.pdf", "Fattura n. 15 del 15-03-2020 .pdf",
                                   "Fattura n. 16 del 15-03-2020 ALFA SRL.pdf",
                                   "Nota di credito n. 13 del 15-03-2020 ALFA SRL.pdf"}));
    // The old file held only the word "vecchio"; finding the document's own text proves the
    // content was replaced, not just the name kept.
    QVERIFY(ParolePdf::Testo(d + QStringLiteral("Fattura n. 16 del 15-03-2020 ALFA SRL.pdf"))
                .contains(QStringLiteral("Documento %1 Fattura").arg(ritenute)));
    QCOMPARE(m_a->stampe.size(), 6);
    // Printing goes by number, so the second 12, stored last, is printed second and the first 12
    // keeps the plain name.
    QCOMPARE((QList<qint32>{m_a->stampe[0].nID, m_a->stampe[1].nID, m_a->stampe[2].nID, m_a->stampe[3].nID,
                            m_a->stampe[4].nID, m_a->stampe[5].nID}),
             (QList<qint32>{fattura, doppio, nota, integrazione, senzaCliente, ritenute}));
    QVERIFY(m_a->stampe[0].lPdf && m_a->stampe[0].lArchivioDigitale && !m_a->stampe[0].lCartellaConsultazione);
    // The title in the session and given by hand, which a window running meanwhile cannot change.
    QCOMPARE(m_a->stampe[2].cTitolo, std::optional<QString>(QStringLiteral("Nota di credito")));
    QCOMPARE(m_a->titoliStampati,
             (QStringList{"Fattura", "Fattura", "Nota di credito", "Fattura di Integrazione", "Fattura", "Fattura"}));
    // The label counts finished documents: during the second print it reads 1 of 6, during the
    // third 2 of 6. The entry of the first print is left out of the check.
    QCOMPARE(avanzamento.mid(1, 2), (QStringList{"Fattura 1 di 6", "Fattura 2 di 6"}));
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcCount"))->text(), QStringLiteral("Fattura 6 di 6"));
    QTRY_VERIFY(chiusa());
}

void TestFrmDigitalizzazioneFatture::nessunaFattura()
{
    m_a->doc({.numero = 5});
    apri();
    // The only document is number 5 and txtAl proposes 5, so the range 6 to 5 holds nothing. The
    // window says so and closes without asking for confirmation.
    testo("txtDal")->setText(QStringLiteral("6"));
    conferma({});
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessuna fattura da esportare!")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QTRY_VERIFY(chiusa());
    QVERIFY(Nomi(m_a->destinazione()).isEmpty());
}

void TestFrmDigitalizzazioneFatture::unSoloDocumento()
{
    m_a->doc({.numero = 5});
    apri();
    // No at the question: nothing written, and the window closes.
    conferma({tqSistema::vbNo});
    // One document takes the singular wording. The list has no second text, so after No there is
    // neither a success nor an error message.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Sarà esportato 1 file in:") + Acapo +
                                                m_a->destinazione() + Acapo + QStringLiteral("Vuoi continuare?")});
    QTRY_VERIFY(chiusa());
    QVERIFY(Nomi(m_a->destinazione()).isEmpty());
}

void TestFrmDigitalizzazioneFatture::stampaFallita()
{
    for (qint64 n = 1; n <= 10; ++n)
        m_a->doc({.numero = n});
    // The print in hand is already in stampe when this runs, so size 4 means the fourth document
    // fails with three files complete.
    m_a->prima = [this](const ServiziFatturazione::StampaDocumento &) {
        if (m_a->stampe.size() == 4)
            throw Errore(CodiciErrore::ElementoNonTrovato, QStringLiteral("Stampante non disponibile."));
    };
    apri();
    conferma({tqSistema::vbYes});
    // value(1) gives an empty string if the second message is absent, so the comparison fails
    // cleanly where at(1) would abort the program.
    QCOMPARE(m_a->messaggi.testi().value(1),
             QStringLiteral("Errore nella generazione del file!\r\n(Stampante non disponibile.)"));
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcCount"))->text(), QStringLiteral("Fattura 3 di 10"));
    // The files written before stay; the later documents are not exported.
    QCOMPARE(Nomi(m_a->destinazione()).size(), 3);
    QTRY_VERIFY(chiusa());
}

void TestFrmDigitalizzazioneFatture::unAvanzamentoPerEsecuzione()
{
    // The real layouts, a print job per document: one progress window, the run's, shows.
    ServiziFatturazione::Attivi().StampaFattura = StampaFatture::StampaFattura;
    for (qint64 n : {1, 2, 3})
        m_a->doc({.numero = n});
    // Must exist before the window opens and the run starts, so that it notes every progress
    // window shown. One title for three documents means the single prints did not show a progress
    // of their own.
    AvanzamentiDiProva::Mostrati mostrati;
    apri();
    conferma({tqSistema::vbYes, tqSistema::vbNo});
    QCOMPARE(Nomi(m_a->destinazione()).size(), 3);
    QCOMPARE(mostrati.titoli, QStringList{QStringLiteral("Esportazione Fatture in PDF")});
    QVERIFY(m_a->messaggi.testi().value(1).startsWith(QStringLiteral("Operazione eseguita con successo!")));
    QVERIFY(!AvanzamentiDiProva::Visibile());
}

void TestFrmDigitalizzazioneFatture::annullaDopoIlDocumento_data()
{
    // Both rows stop a run of three; they differ in the singular and plural of the message.
    QTest::addColumn<int>("documento");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("durante il primo") << 1
                                      << "Esportazione delle fatture in PDF interrotta dall'utente: esportato 1 "
                                         "documento di 3.";
    QTest::newRow("durante il secondo") << 2
                                        << "Esportazione delle fatture in PDF interrotta dall'utente: esportati 2 "
                                           "documenti di 3.";
}

void TestFrmDigitalizzazioneFatture::annullaDopoIlDocumento()
{
    // Annulla on the run's progress while a document is made: that one is finished whole, the run stops,
    // and the window says so as a stop the user asked for.
    QFETCH(int, documento);
    QFETCH(QString, messaggio);
    for (qint64 n : {1, 2, 3})
        m_a->doc({.numero = n});
    // Pressed while the print is in hand: with documento 2 this happens in the second call, and
    // stampe must still hold two at the end.
    m_a->prima = [this, documento](const ServiziFatturazione::StampaDocumento &) {
        if (m_a->stampe.size() == documento)
            QVERIFY(AvanzamentiDiProva::PremiAnnulla());
    };
    apri();
    conferma({tqSistema::vbYes});
    QCOMPARE(m_a->stampe.size(), documento);
    // mid(1) skips the opening question. What is left must be this one text, so no success
    // question follows a stopped run.
    QCOMPARE(m_a->messaggi.testi().mid(1), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbInformation));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Esportazione Fatture in PDF"));
    QTRY_VERIFY(chiusa());
    // The documents done stay, each a whole PDF naming its document.
    const QStringList nomi = Nomi(m_a->destinazione());
    QCOMPARE(nomi.size(), documento);
    // Matching file i to print i works because all titles are equal and the numbers have one
    // digit: name order is then print order.
    for (int i = 0; i < documento; ++i)
        QVERIFY(ParolePdf::Testo(m_a->destinazione() + nomi.at(i))
                    .contains(QStringLiteral("Documento %1 Fattura").arg(m_a->stampe.at(i).nID)));
    QVERIFY(!AvanzamentiDiProva::Visibile());
}

PROVA_MAIN(TestFrmDigitalizzazioneFatture)
} // namespace tst_frmdigitalizzazionefatture

#include "tst_frmdigitalizzazionefatture.moc"
