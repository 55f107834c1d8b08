// The consultation folder window driven offscreen: its proposals, its count,
// its checks, and whole runs over a company with e-invoice files: the PDFs,
// the byte copies of the XML files (valid against the official schema), the
// styled copies (rendered by xsltproc with their stylesheet), the index page
// to the byte, the folder opened through the shell; a failing run, and one
// run at a time.
#include "support/AvanzamentiDiProva.h"
#include "support/AziendaArchivio.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "archiving/CartellaConsultazione.h"
#include "archiving/frmCartellaConsultazione.h"
#include "common/Errore.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "einvoice/LetturaDocumento.h"
#include "printing/StampaFatture.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

namespace tst_frmcartellaconsultazione {

namespace {

// The window's messages break lines with CR and LF, so the expected texts are joined with the same
// pair.
const QString Acapo = QStringLiteral("\r\n");

// A file that cannot be opened gives an empty array, the same as an empty file. That is why
// esecuzione() checks the names in a folder before it compares contents.
QByteArray Contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Subfolders are left out, and a folder that does not exist gives an empty list. The order is by
// name, so expected lists must follow it: "ALFA SRL (7).pdf" comes before "ALFA SRL.pdf", because
// a space sorts before a dot.
QStringList Nomi(const QString &cartella)
{
    return QDir(cartella).entryList(QDir::Files, QDir::Name);
}

// The footer's version as the page writes it ("1.2.0035").
QString VersionePagina()
{
    // The third part is turned into a number and padded to four digits. If it is absent, value()
    // gives an empty text, toInt() gives 0 and the result ends in 0000.
    const QStringList p = tqVersioni::VersioneProgramma().split(QLatin1Char('.'));
    return p.value(0) + QLatin1Char('.') + p.value(1) + QLatin1Char('.') +
           QStringLiteral("%1").arg(p.value(2).toInt(), 4, 10, QLatin1Char('0'));
}

// Counts, by name, the openings of the files of a folder while it lives
// (their closings watched too: two openings in a row would come as one).
class Aperture
{
public:
    // Counting starts here, so anything opened earlier is not seen. The watch is on the folder,
    // and the kernel reports the files inside it by name. The descriptor is non-blocking because
    // di() reads until nothing is left; a blocking one would hang there once the queue was empty.
    explicit Aperture(const QString &cartella)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          m_osservata(m_fd >= 0
                          ? inotify_add_watch(m_fd, QFile::encodeName(cartella).constData(), IN_OPEN | IN_CLOSE_NOWRITE)
                          : -1)
    {
    }
    ~Aperture()
    {
        // Closing the descriptor removes its watch too. If inotify_init1 failed there is nothing
        // to close.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The object owns its descriptor, and a copy would close the same one a second time.
    Aperture(const Aperture &) = delete;
    Aperture &operator=(const Aperture &) = delete;

    // False when either the descriptor or the watch could not be made. Tests must check it first,
    // because di() would then answer 0 as if no file had been opened.
    bool attiva() const { return m_osservata >= 0; }
    // The openings seen so far of the file nome.
    int di(const QString &nome)
    {
        // The events are read in place through a cast, so the buffer needs the alignment of
        // inotify_event. One read can bring many events.
        alignas(inotify_event) char buffer[16 * 1024];
        for (ssize_t letti; (letti = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t i = 0; i < letti;) {
                // Records differ in length: a fixed header is followed by len bytes of name.
                const auto *evento = reinterpret_cast<const inotify_event *>(buffer + i);
                // Events about the folder itself carry no name and are skipped, and so are the
                // closings, which are watched just to keep two openings apart.
                if (evento->len > 0 && (evento->mask & IN_OPEN))
                    ++m_conteggi[QFile::decodeName(evento->name)];
                // The len field already counts the zero bytes that pad the name, so header plus
                // len lands exactly on the next record.
                i += ssize_t(sizeof(inotify_event) + evento->len);
            }
        // Events that have been read are gone from the queue. The totals are therefore kept in the
        // object, and asking again, or for another file, still gives the full count.
        return m_conteggi.value(nome);
    }

private:
    // Must stay declared before m_osservata: members are initialised in this order, and the watch
    // is added to this descriptor.
    int m_fd;
    int m_osservata;
    QHash<QString, int> m_conteggi;
};

} // namespace

class TestFrmCartellaConsultazione : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void proposte();
    void aziendaSenzaDocumenti();
    void conteggio();
    void controlli_data();
    void controlli();
    void esecuzione();
    void nessunDocumento();
    void rispostaNo();
    void unSoloDocumento();
    void nomiUguali();
    void stampaFallita();
    void unaEsecuzioneAllaVolta();
    void fileCollegato();
    void copiaNonScritta();
    void collegamenti_data();
    void collegamenti();
    void foglioStile_data();
    void foglioStile();
    void layoutVeri();
    void unaLetturaPerFile_data();
    void unaLetturaPerFile();
    void unAvanzamentoPerEsecuzione();
    void annullaDopoIlDocumento_data();
    void annullaDopoIlDocumento();

private:
    // Opens the window on the company; the destination chosen with "&Sfoglia".
    void apri();
    // Confirms the card answering the questions.
    void conferma(std::initializer_list<quint8> risposte);
    // After a run the window may be hidden or already destroyed, and both count as closed.
    bool chiusa() const { return !m_f->finestra() || !m_f->finestra()->isVisible(); }
    // The name Archivio is the one apri() types into the window; the two must be changed together.
    // The final slash lets callers append file names directly.
    QString cartella() const { return m_a->destinazione() + QStringLiteral("Archivio/"); }

    // Declared before the window, so that it is destroyed after it: the window's driver holds a
    // pointer to this object's messages.
    std::unique_ptr<AziendaArchivio> m_a;
    std::unique_ptr<FinestraDiProva<frmCartellaConsultazione>> m_f;
};

void TestFrmCartellaConsultazione::init()
{
    m_a = std::make_unique<AziendaArchivio>();
    m_a->cliente(42, QStringLiteral("Alfa S.r.l."));
}

void TestFrmCartellaConsultazione::cleanup()
{
    // The window goes first, because it still refers to the messages of m_a.
    m_f.reset();
    m_a.reset();
}

void TestFrmCartellaConsultazione::apri()
{
    // Any window left from an earlier call in the same test is replaced, so apri() may be called
    // twice, as stampaFallita() does.
    m_f = std::make_unique<FinestraDiProva<frmCartellaConsultazione>>(&m_a->messaggi);
    m_f->apri();
    QCOMPARE(m_f->frame()->Visualizza(), qint32(tqFrame::Vista::SchedaInput));
    // The answer to the folder dialog is set before the click, since the click asks for it at
    // once. The check that follows makes sure the path went through the button and was not typed.
    m_a->sceltaCartella = m_a->destinazione();
    QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtTarget"))->text(), m_a->destinazione());
    // A fixed name replaces the proposed one, so cartella() can be worked out without the year or
    // the company.
    m_f->controllo<QLineEdit>(QStringLiteral("txtCartella"))->setText(QStringLiteral("Archivio"));
}

void TestFrmCartellaConsultazione::conferma(std::initializer_list<quint8> risposte)
{
    // Earlier messages are dropped, so that position 0 is the first one raised by this
    // confirmation. The answers must be queued before ok(), because the run asks its questions
    // while that call is in progress.
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi(risposte);
    m_f->ok();
}

void TestFrmCartellaConsultazione::proposte()
{
    // Three documents of 2019 stand against two of 2020, so the proposed year has to be the latest
    // one, not the one with the most documents.
    for (qint64 n : {1, 2, 3})
        m_a->doc({.numero = n, .data = QDate(2019, 6, 1)});
    m_a->doc({.numero = 9, .data = QDate(2020, 2, 1)});
    // The credit note 5 is added after invoice 9 and still supplies the lower end: the range 5 to
    // 9 comes from the smallest and largest numbers of the year, with both kinds of document
    // counted.
    m_a->doc({.numero = 5, .data = QDate(2020, 1, 1), .segno = -1});
    m_f = std::make_unique<FinestraDiProva<frmCartellaConsultazione>>(&m_a->messaggi);
    m_f->apri();
    const auto testo = [this](const char *nome) {
        return m_f->controllo<QLineEdit>(QString::fromLatin1(nome))->text();
    };
    QCOMPARE(testo("txtAnno"), QStringLiteral("2020"));
    QCOMPARE(testo("txtDal"), QStringLiteral("5"));
    QCOMPARE(testo("txtAl"), QStringLiteral("9"));
    QCOMPARE(testo("txtCartella"), QStringLiteral("FE-2020 - 01234567890 - ALFA SRL"));
    // No drive letter of another system: the user's home folder.
    QCOMPARE(testo("txtTarget"), QDir::homePath() + QLatin1Char('/'));
    QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("ChkFiltroTUTTI"))->isChecked());
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcMessaggio"))->text(),
             QStringLiteral("Saranno esportati 2 file!"));
    // The second label is for a range that is not valid, so it stays empty here.
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcNumeri"))->text(), QString());
    QCOMPARE(m_f->frame()->ButtonOK()->text(), QStringLiteral("&Conferma"));
    QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Creazione Cartella di Consultazione"));
    // Leaving the name's box drops what a file name cannot hold.
    auto *nome = m_f->controllo<QLineEdit>(QStringLiteral("txtCartella"));
    // The box must have the focus before it can lose it: the name is corrected on leaving, not
    // while it is being set. The slash, the colon and the quotes are removed without a
    // replacement, so "A/B: "C"" ends as "AB C".
    nome->setFocus();
    nome->setText(QStringLiteral("FE-2020 - A/B: \"C\""));
    m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->setFocus();
    QCOMPARE(nome->text(), QStringLiteral("FE-2020 - AB C"));
}

void TestFrmCartellaConsultazione::aziendaSenzaDocumenti()
{
    m_f = std::make_unique<FinestraDiProva<frmCartellaConsultazione>>(&m_a->messaggi);
    m_f->apri();
    // With no documents there is no year to propose. The folder name is still built, with nothing
    // where the year would be: "FE- - 01234567890 - ALFA SRL".
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAnno"))->text(), QString());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->text(), QString());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtCartella"))->text(),
             QStringLiteral("FE- - 01234567890 - ALFA SRL"));
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcMessaggio"))->text(), QString());
    // OK stops at the frame's check of the year.
    conferma({});
    // One message and no question: the answer list is empty, and the run ends before anything is
    // printed.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY(!chiusa());
    QVERIFY(m_a->stampe.isEmpty());
}

void TestFrmCartellaConsultazione::conteggio()
{
    // Numbers 1 to 7, the last of them a credit note, so the filter below has exactly one document
    // to find.
    for (qint64 n = 1; n <= 7; ++n)
        m_a->doc({.numero = n, .segno = n == 7 ? -1 : 1});
    apri();
    auto *messaggio = m_f->controllo<QLabel>(QStringLiteral("etcMessaggio"));
    auto *numeri = m_f->controllo<QLabel>(QStringLiteral("etcNumeri"));
    QCOMPARE(messaggio->text(), QStringLiteral("Saranno esportati 7 file!"));
    m_f->controllo<QCheckBox>(QStringLiteral("ChkFiltroNOTECREDITO"))->setChecked(true);
    // The count follows the filters as they change, without a confirmation. The singular is not
    // treated apart here: the text reads "Saranno esportati 1 file!".
    QCOMPARE(messaggio->text(), QStringLiteral("Saranno esportati 1 file!"));
    m_f->controllo<QCheckBox>(QStringLiteral("ChkFiltroNOTECREDITO"))->setChecked(false);
    m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->setText(QStringLiteral("6"));
    // The upper end is still the proposed 7, so starting from 6 leaves documents 6 and 7.
    QCOMPARE(messaggio->text(), QStringLiteral("Saranno esportati 2 file!"));
    QCOMPARE(numeri->text(), QString());
    m_f->controllo<QLineEdit>(QStringLiteral("txtAl"))->setText(QStringLiteral("3"));
    // The range now runs from 6 to 3. It holds nothing, and the second label says why the count is
    // zero.
    QCOMPARE(messaggio->text(), QStringLiteral("Saranno esportati 0 file!"));
    QCOMPARE(numeri->text(), QStringLiteral("(Intervallo Fatture non valido)"));
    // Without a year the count keeps what it showed.
    m_f->controllo<QLineEdit>(QStringLiteral("txtAnno"))->setText(QString());
    QCOMPARE(messaggio->text(), QStringLiteral("Saranno esportati 0 file!"));
}

void TestFrmCartellaConsultazione::controlli_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("stile");
    // The year is the one row with a different message style; the others share the same one.
    QTest::newRow("anno senza fatture") << "txtAnno"
                                        << "2018"
                                        << "Non esistono fatture per l'anno 2018" << 48;
    QTest::newRow("nessuna destinazione") << "txtTarget"
                                          << ""
                                          << "È necessario selezionare la cartella di destinazione!" << 16;
    QTest::newRow("destinazione inesistente") << "txtTarget"
                                              << "/nessuna/cartella/"
                                              << "Il Percorso di Destinazione non esiste!" << 16;
    // A path in the style of another system gets no special treatment and is reported as missing
    // like any other.
    QTest::newRow("radice non più saltata") << "txtTarget"
                                            << "Z:\\"
                                            << "Il Percorso di Destinazione non esiste!" << 16;
    // Two spaces count as no name at all, so the text is judged without its blanks.
    QTest::newRow("nessun nome") << "txtCartella"
                                 << "  "
                                 << "È necessario inserire il nome della cartella!" << 16;
    QTest::newRow("cartella esistente") << "txtCartella"
                                        << "Esistente"
                                        << "La Cartella da creare è già esistente.\r\nIndicare un nome diverso!" << 16;
    // The name ".." leads to the parent of the destination, which exists. It is therefore refused
    // with the same message as a real duplicate, and nothing is written outside the destination.
    QTest::newRow("cartella superiore") << "txtCartella"
                                        << ".."
                                        << "La Cartella da creare è già esistente.\r\nIndicare un nome diverso!" << 16;
}

void TestFrmCartellaConsultazione::controlli()
{
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    QFETCH(QString, messaggio);
    QFETCH(int, stile);
    m_a->doc({.fe = AziendaArchivio::fattura(QStringLiteral("12"))});
    // Needed by the row "cartella esistente"; the other rows are not affected by it.
    QDir().mkpath(m_a->destinazione() + QStringLiteral("Esistente"));
    apri();
    // apri() has filled the form with valid values, and this spoils a single field. The message
    // that follows can then come from that field's check alone.
    m_f->controllo<QLineEdit>(campo)->setText(valore);
    conferma({});
    // Comparing the whole list proves that the first failed check ends the confirmation: no second
    // message, and no question about going on.
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, stile);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Creazione Cartella di Consultazione"));
    QVERIFY(!chiusa());
    QVERIFY(m_a->stampe.isEmpty());
    // The folder must not be created before the checks have passed.
    QVERIFY(!QFileInfo::exists(cartella()));
}

void TestFrmCartellaConsultazione::esecuzione()
{
    // 12: an invoice with its e-invoice (FPR12); 13: a credit note to a public
    // administration (FPA12); 14: no e-invoice; 15: its file gone from the folder.
    FattureDiProva::Fattura fpr = AziendaArchivio::fattura(QStringLiteral("12"));
    // The same amounts as in the page's own tests: 123450 cents net and a stamp duty of 200 cents.
    fpr.bolloCentesimi = 200;
    fpr.linee.first().prezzoCentesimi = 123450;
    FattureDiProva::Fattura fpa = AziendaArchivio::fattura(QStringLiteral("13"), QStringLiteral("2020-04-01"));
    fpa.formato = QStringLiteral("FPA12");
    fpa.tipoDocumento = QStringLiteral("TD04");
    // The & and the angle brackets have to survive three uses: the XML copy, the styled copy and
    // the escaped cell of the index page.
    fpa.cessionario = QStringLiteral("Comune di Forlì & <Cesena>");
    const qint32 id12 = m_a->doc({.numero = 12, .fe = fpr});
    const qint32 id13 = m_a->doc({.numero = 13, .data = QDate(2020, 4, 1), .segno = -1, .fe = fpa});
    // Customer 999 is not the one init() adds, and the PDF expected below for this document ends
    // at the date, with no customer's name.
    const qint32 id14 = m_a->doc({.numero = 14, .data = QDate(2020, 4, 2), .codRubrica = 999});
    const qint32 id15 = m_a->doc({.numero = 15, .data = QDate(2020, 4, 3), .fe = AziendaArchivio::fattura("15")});
    // The document keeps its entry in the register while its file is gone. The run has to go on: a
    // PDF is made for 15, but no XML copy.
    QFile::remove(m_a->cartellaFE() + QStringLiteral("IT01234567890_15.xml"));
    apri();
    conferma({tqSistema::vbYes, tqSistema::vbYes});

    const QString c = cartella();
    // The figure 4 counts documents, not files written: all four have a PDF, but two have an XML
    // copy.
    QCOMPARE(m_a->messaggi.testi(), (QStringList{QStringLiteral("Saranno inseriti 4 file in:") + Acapo +
                                                     m_a->destinazione() + Acapo + QStringLiteral("Vuoi continuare?"),
                                                 QStringLiteral("Operazione eseguita con successo!") + Acapo +
                                                     QStringLiteral("I 4 file esportati si trovano nella cartella:") +
                                                     Acapo + c + Acapo + QStringLiteral("Vuoi aprirla?")}));
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
    // The second Yes asks for the folder to be opened, and the path goes to the shell as a local
    // file address.
    QCOMPARE(m_a->aperti, QList<QUrl>{QUrl::fromLocalFile(c)});
    QTRY_VERIFY(chiusa());

    // The layouts: every document once, in number order, as the consultation folder's.
    QCOMPARE(m_a->stampe.size(), 4);
    // Comparing the identifiers in sequence shows both the order by number and that no document is
    // printed twice.
    QCOMPARE((QList<qint32>{m_a->stampe[0].nID, m_a->stampe[1].nID, m_a->stampe[2].nID, m_a->stampe[3].nID}),
             (QList<qint32>{id12, id13, id14, id15}));
    QVERIFY(m_a->stampe[0].lPdf && m_a->stampe[0].lCartellaConsultazione && !m_a->stampe[0].lArchivioDigitale);
    QCOMPARE(m_a->titoliStampati, (QStringList{"Fattura", "Nota di credito", "Fattura", "Fattura"}));

    // The list is in name order, which puts the credit note last although it is number 13.
    QCOMPARE(Nomi(c + QStringLiteral("PDF")),
             (QStringList{"Fattura N.12 del15-03-2020ALFA SRL.pdf", "Fattura N.14 del02-04-2020.pdf",
                          "Fattura N.15 del03-04-2020ALFA SRL.pdf", "Nota di credito N.13 del01-04-2020ALFA SRL.pdf"}));
    QVERIFY(ParolePdf::Testo(c + QStringLiteral("PDF/Fattura N.12 del15-03-2020ALFA SRL.pdf"))
                .contains(QStringLiteral("Documento %1 Fattura").arg(id12)));

    // The XML copies: the files' own bytes, valid against the official schema.
    QCOMPARE(Nomi(c + QStringLiteral("XML")), (QStringList{"IT01234567890_12.xml", "IT01234567890_13.xml"}));
    for (const char *n : {"IT01234567890_12.xml", "IT01234567890_13.xml"}) {
        const QString nome = QString::fromLatin1(n);
        // Compared byte by byte, because a signed or oddly encoded file would lose its value if it
        // were read and written again.
        QCOMPARE(Contenuto(c + QStringLiteral("XML/") + nome), Contenuto(m_a->cartellaFE() + nome));
        VERIFICA_SCHEMA(c + QStringLiteral("XML/") + nome);
    }

    // The styled copies and the two stylesheets; each copy renders with its stylesheet.
    QCOMPARE(Nomi(c + QStringLiteral("XMLStampe")),
             (QStringList{"FatturaComune.xsl", "IT01234567890_12.xml", "IT01234567890_13.xml",
                          "fatturaordinaria_v1.2.2.xsl", "fatturapa_v1.2.2.xsl"}));
    // The format chooses the stylesheet: FPR12 goes with fatturaordinaria, FPA12 with fatturapa.
    // The last field is a word that the rendered page must contain.
    const struct
    {
        const char *nome;
        const char *foglio;
        const char *atteso;
    } stili[] = {{"IT01234567890_12.xml", "fatturaordinaria_v1.2.2.xsl", "Rossi"},
                 {"IT01234567890_13.xml", "fatturapa_v1.2.2.xsl", "Cesena"}};
    for (const auto &s : stili) {
        const QByteArray testo = Contenuto(c + QStringLiteral("XMLStampe/") + QString::fromLatin1(s.nome));
        // The instruction must be the very first thing in the copy and must be followed directly
        // by the root element, so no XML declaration stands before it.
        QVERIFY(testo.startsWith(QByteArray("<?xml-stylesheet type=\"text/xsl\" href=\"") + s.foglio + "\"?>\r\n<"));
        // Without a declaration: UTF-8, every letter kept.
        QVERIFY(QString::fromUtf8(testo).contains(QStringLiteral("Forlì")));
        QProcess xslt;
        // The stylesheet and the document are given by bare name, so the process has to start in
        // their folder. With --nonet nothing may be fetched from the network, which proves that
        // the folder is enough by itself.
        xslt.setWorkingDirectory(c + QStringLiteral("XMLStampe"));
        xslt.start(QStringLiteral("xsltproc"),
                   {QStringLiteral("--nonet"), QString::fromLatin1(s.foglio), QString::fromLatin1(s.nome)});
        QVERIFY(xslt.waitForFinished(60000));
        QCOMPARE(xslt.exitCode(), 0);
        const QString html = QString::fromUtf8(xslt.readAllStandardOutput());
        // On failure the first 400 characters of the rendered page are printed.
        QVERIFY2(html.contains(QLatin1String(s.atteso)), qPrintable(html.left(400)));
    }

    // The index page, to the byte (the version is the running program's).
    QByteArray atteso = Contenuto(QStringLiteral(VELMORASTI_FIXTURES "/archiving/Elenco.html"));
    // The stored page has a placeholder for the version, so a new version of the program does not
    // change the expected file.
    atteso.replace("@VERSIONE@", VersionePagina().toLatin1());
    QCOMPARE(Contenuto(c + QStringLiteral("Elenco.html")), atteso);
}

void TestFrmCartellaConsultazione::nessunDocumento()
{
    m_a->doc({.numero = 1});
    m_a->doc({.numero = 2});
    apri();
    // Starting at 2 and ending at 1 selects nothing, though the year does have documents; this
    // gets past the check of the year and reaches the one on the selection.
    m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->setText(QStringLiteral("2"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtAl"))->setText(QStringLiteral("1"));
    conferma({});
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun documento soddisfa le condizioni!")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    // An empty selection closes the window, whereas a failed check of a field or a No to the
    // question leaves it open.
    QTRY_VERIFY(chiusa());
    QVERIFY(!QFileInfo::exists(cartella()));
}

void TestFrmCartellaConsultazione::rispostaNo()
{
    m_a->doc({.numero = 1});
    m_a->doc({.numero = 2});
    apri();
    // No is given to the first question, which comes before any folder is made. The window stays
    // open with its values, so the user can correct them and confirm again.
    conferma({tqSistema::vbNo});
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY(m_a->messaggi.testi().constFirst().startsWith(QStringLiteral("Saranno inseriti 2 file in:")));
    QVERIFY(!chiusa());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtTarget"))->text(), m_a->destinazione());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtCartella"))->text(), QStringLiteral("Archivio"));
    QVERIFY(!QFileInfo::exists(cartella()));
    QVERIFY(m_a->stampe.isEmpty());
}

void TestFrmCartellaConsultazione::unSoloDocumento()
{
    m_a->doc({.numero = 1});
    apri();
    conferma({tqSistema::vbYes, tqSistema::vbNo});
    // A single document gets its own wording in the question, "Sarà esportato 1 file". The closing
    // message keeps the plural form, "I 1 file esportati".
    QCOMPARE(m_a->messaggi.testi().value(0), QStringLiteral("Sarà esportato 1 file in:") + Acapo + m_a->destinazione() +
                                                 Acapo + QStringLiteral("Vuoi continuare?"));
    QVERIFY(
        m_a->messaggi.testi().value(1).contains(QStringLiteral("\r\nI 1 file esportati si trovano nella cartella:")));
    // The second answer was No, so the shell is not asked to open anything.
    QVERIFY(m_a->aperti.isEmpty());
    // A run without e-invoices: the page has its heading and footer only.
    const QByteArray pagina = Contenuto(cartella() + QStringLiteral("Elenco.html"));
    // The end of the column titles is followed at once by the footer: a document with no e-invoice
    // gets a PDF but no row.
    QVERIFY(pagina.contains("Bollo&nbsp;</TD></TR>\r\n<TR><TD align=\"center\"  colspan=\"11\" >Pacchetto generato"));
    // The page ends with a line break that the footer builder does not supply; it is added when
    // the page is put together.
    QVERIFY(pagina.endsWith("</tbody></table>\r\n"));
}

void TestFrmCartellaConsultazione::nomiUguali()
{
    // The same title, number, date and customer in both numberings: two files, the count true.
    m_a->doc({.numero = 4, .sezionale = 0});
    const qint32 secondo = m_a->doc({.numero = 4, .sezionale = 1});
    apri();
    conferma({tqSistema::vbYes, tqSistema::vbNo});
    // The second document would overwrite the first, so its identifier is added in brackets. It is
    // listed first because a space sorts before a dot.
    QCOMPARE(Nomi(cartella() + QStringLiteral("PDF")),
             (QStringList{"Fattura N.4 del15-03-2020ALFA SRL (" + QString::number(secondo) + ").pdf",
                          "Fattura N.4 del15-03-2020ALFA SRL.pdf"}));
    QVERIFY(m_a->messaggi.testi().value(1).contains(QStringLiteral("I 2 file esportati")));
}

void TestFrmCartellaConsultazione::stampaFallita()
{
    m_a->doc({.numero = 1, .fe = AziendaArchivio::fattura("1")});
    m_a->doc({.numero = 2});
    m_a->doc({.numero = 3});
    // The request is recorded before this hook is called, so a size of 2 means the second document
    // is being printed. The exception then takes the place of its PDF.
    m_a->prima = [this](const ServiziFatturazione::StampaDocumento &) {
        if (m_a->stampe.size() == 2)
            throw Errore(CodiciErrore::ElementoNonTrovato, QStringLiteral("Stampante non disponibile."));
    };
    apri();
    // One answer is enough: the failure is reported without a question, and the offer to open the
    // folder is not made.
    conferma({tqSistema::vbYes});
    QCOMPARE(m_a->messaggi.testi().value(1),
             QStringLiteral("Errore nella generazione del file!\r\n(Stampante non disponibile.)"));
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QTRY_VERIFY(chiusa());
    // What was written stays; no index page, no third document.
    QCOMPARE(Nomi(cartella() + QStringLiteral("PDF")), QStringList{"Fattura N.1 del15-03-2020ALFA SRL.pdf"});
    // The XML of document 1 is already there, since a document's PDF and copies are finished
    // before the next document begins. The index page is written after them all, so it is absent.
    QCOMPARE(Nomi(cartella() + QStringLiteral("XML")), QStringList{"IT01234567890_1.xml"});
    QVERIFY(!QFileInfo::exists(cartella() + QStringLiteral("Elenco.html")));
    QCOMPARE(m_a->stampe.size(), 2);

    // A layout that writes nothing fails the run the same way.
    m_a->stampe.clear();
    m_a->prima = [](const ServiziFatturazione::StampaDocumento &) {};
    // This replaces the whole printing step, not just the hook: the request is recorded, no file
    // appears and no exception is thrown. The run has to notice the absent PDF by itself.
    ServiziFatturazione::Attivi().StampaFattura = [this](const ServiziFatturazione::StampaDocumento &s) {
        m_a->stampe.append(s);
    };
    // The first half left its folder behind, and without this the second run would stop at the
    // check for an existing folder.
    QDir(cartella()).removeRecursively();
    apri();
    conferma({tqSistema::vbYes});
    QCOMPARE(
        m_a->messaggi.testi().value(1),
        QStringLiteral("Errore nella generazione del file!\r\n(Il file PDF del documento n. 1 non è stato generato.)"));
}

void TestFrmCartellaConsultazione::unaEsecuzioneAllaVolta()
{
    m_a->doc({.numero = 1});
    m_a->doc({.numero = 2});
    apri();
    int controllati = 0;
    // The hook is called from inside the run, the one moment when the locks can be observed. A
    // failed QVERIFY leaves just the lambda, not the test.
    m_a->prima = [this, &controllati](const ServiziFatturazione::StampaDocumento &) {
        // While the run yields: the card, OK and Annulla locked, the window cannot close.
        QVERIFY(!m_f->frame()->ButtonOK()->isEnabled());
        QVERIFY(!m_f->frame()->ButtonANNULLA()->isEnabled());
        QVERIFY(!m_f->controllo<QGroupBox>(QStringLiteral("corInput0"))->isEnabled());
        // Neither the user's close box nor a close asked by the program.
        QCloseEvent utente;
        // Marks the event as coming from the window system. Without the mark it would look like a
        // close asked by the program, which is tried separately below.
        QSpontaneKeyEvent::setSpontaneous(&utente);
        QCoreApplication::sendEvent(m_f->finestra(), &utente);
        QVERIFY(!utente.isAccepted());
        QVERIFY(!m_f->finestra()->close());
        QVERIFY(m_f->finestra()->isVisible());
        // Reached when all the checks above have passed. The final comparison with 2 therefore
        // also fails if the hook was never called.
        ++controllati;
    };
    conferma({tqSistema::vbYes, tqSistema::vbNo});
    QCOMPARE(controllati, 2);
    QCOMPARE(Nomi(cartella() + QStringLiteral("PDF")).size(), 2);
    QTRY_VERIFY(chiusa());
}

void TestFrmCartellaConsultazione::fileCollegato()
{
    // An e-invoice of the shared folder that is a link to another file is not copied.
    m_a->doc({.numero = 1, .fe = AziendaArchivio::fattura("1")});
    const QString fe = m_a->cartellaFE() + QStringLiteral("IT01234567890_1.xml");
    // The real file has to go first, because a link cannot be made over an existing name.
    QVERIFY(QFile::remove(fe));
    const QString altro = m_a->cartelle.radice() + QStringLiteral("riservato.txt");
    QFile riservato(altro);
    // The write is checked against the nine bytes of the word, so the link surely points to a
    // readable file with content.
    QVERIFY(riservato.open(QIODevice::WriteOnly) && riservato.write("riservato") == 9);
    riservato.close();
    QVERIFY(QFile::link(altro, fe));
    apri();
    conferma({tqSistema::vbYes});
    // The question and the error, nothing else. The link is refused during the run, not by the
    // checks before it.
    QCOMPARE(m_a->messaggi.conteggio(), 2);
    QVERIFY(m_a->messaggi.testi().constLast().startsWith(QStringLiteral("Errore nella generazione del file!\r\n(")));
    QVERIFY(Nomi(cartella() + QStringLiteral("XML")).isEmpty());
    QVERIFY(!QFileInfo::exists(cartella() + QStringLiteral("Elenco.html")));
}

void TestFrmCartellaConsultazione::copiaNonScritta()
{
    // A folder comes to bear the copy's name while the run prints: the run
    // stops and says the system's cause in Italian, never Qt's English.
    m_a->doc({.numero = 1, .fe = AziendaArchivio::fattura("1")});
    // A folder with another folder inside cannot be replaced by a file. It is made while the PDF
    // is being printed, which is after the check on the destination and before the XML copy is
    // written.
    m_a->prima = [this](const ServiziFatturazione::StampaDocumento &) {
        QVERIFY(QDir().mkpath(cartella() + QStringLiteral("XML/IT01234567890_1.xml/dentro")));
    };
    apri();
    conferma({tqSistema::vbYes});
    // The full path and the cause in brackets are part of the expected text, so a message taken
    // straight from Qt would not match.
    QCOMPARE(m_a->messaggi.testi().value(1), QStringLiteral("Errore nella generazione del file!\r\n(Impossibile "
                                                            "scrivere il file ") +
                                                 cartella() +
                                                 QStringLiteral("XML/IT01234567890_1.xml (il percorso indica una "
                                                                "cartella, non un file))"));
    QVERIFY(!QFileInfo::exists(cartella() + QStringLiteral("Elenco.html")));
}

void TestFrmCartellaConsultazione::collegamenti_data()
{
    // The name of the e-invoice file in the register and the invoices' title (in the PDF's name).
    QTest::addColumn<QString>("nomeFile");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("nomePdf");
    const QString pdf = QStringLiteral("Fattura N.12 del15-03-2020ALFA SRL.pdf");
    // In an address # starts a fragment: if it were left bare, the link would lead to
    // IT01234567890_0000 without the rest of the name.
    QTest::newRow("cancelletto") << "IT01234567890_0000#.xml"
                                 << "Fattura" << pdf;
    QTest::newRow("percento") << "IT01234567890_50%.xml"
                              << "Fattura" << pdf;
    // Read as an address, %41 is the letter A. The percent sign itself must be encoded, or the
    // link would look for a file named IT01234567890_A.xml.
    QTest::newRow("percento e cifre") << "IT01234567890_%41.xml"
                                      << "Fattura" << pdf;
    // A bare ? would begin a query and cut the file name short.
    QTest::newRow("punto interrogativo") << "IT01234567890_a?b=1.xml"
                                         << "Fattura" << pdf;
    QTest::newRow("spazio, e commerciale, virgolette") << "IT01234567890 a&b \"c\".xml"
                                                       << "Fattura" << pdf;
    QTest::newRow("lettera accentata") << "IT01234567890_è.xml"
                                       << "Fattura" << pdf;
    // The title is part of the PDF's name, so a percent sign in the company's settings reaches the
    // links as well.
    QTest::newRow("titolo con percento") << "IT01234567890_12.xml"
                                         << "Parcella 100%"
                                         << "Parcella 100% N.12 del15-03-2020ALFA SRL.pdf";
}

void TestFrmCartellaConsultazione::collegamenti()
{
    QFETCH(QString, nomeFile);
    QFETCH(QString, titolo);
    QFETCH(QString, nomePdf);
    // The current settings are read first and one field is changed, so the rest of the company's
    // data stays as it was.
    mDittaInLinea::DatiAziendaInLinea dati = mDittaInLinea::DatiAzienda();
    dati.TitoloFattura = titolo;
    mDittaInLinea::AggiornaDatiAzienda(dati, QString::fromLatin1(AziendaArchivio::Nome));
    m_a->doc({.numero = 12, .fe = AziendaArchivio::fattura(QStringLiteral("12")), .nomeFile = nomeFile});
    apri();
    conferma({tqSistema::vbYes, tqSistema::vbNo});
    QCOMPARE(Nomi(cartella() + QStringLiteral("PDF")), QStringList{nomePdf});
    QCOMPARE(Nomi(cartella() + QStringLiteral("XML")), QStringList{nomeFile});

    // Every link of the page, read as a browser reads it, resolved against the folder.
    const QString pagina = QString::fromLatin1(Contenuto(cartella() + QStringLiteral("Elenco.html")));
    // Capturing up to the next quotation mark works because quotes inside a target are written as
    // &quot; or percent-encoded.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    const QUrl base = QUrl::fromLocalFile(cartella());
    QStringList risolti;
    for (auto i = href.globalMatch(pagina); i.hasNext();) {
        QString destinazione = i.next().captured(1);
        // The entities are undone as a browser would do it, with &amp; last. If it came first,
        // &amp;lt; would turn into &lt; and then into <, one step too many.
        destinazione.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QUrl url(destinazione);
        if (!url.isRelative())
            continue; // the maker's site
        // The base ends with a slash, so the target is added below the folder; without the slash
        // the last part of the path would be replaced.
        const QUrl risolto = base.resolved(url);
        // A # or ? left bare in a name shows up here, before the search for the file fails with a
        // less clear reason.
        QVERIFY2(!risolto.hasQuery() && !risolto.hasFragment(), qPrintable(destinazione));
        const QString file = risolto.toLocalFile();
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(destinazione + QStringLiteral(" -> ") + file));
        risolti << file.mid(cartella().size());
    }
    // Exactly three links in this order, PDF, XML and styled copy. A link that was lost would not
    // fail inside the loop, so the list is compared as a whole.
    QCOMPARE(risolti, (QStringList{QStringLiteral("PDF/") + nomePdf, QStringLiteral("XML/") + nomeFile,
                                   QStringLiteral("XMLStampe/") + nomeFile}));
}

void TestFrmCartellaConsultazione::foglioStile_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("atteso");
    const QString pi = QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"%1\"?>\r\n");
    QTest::newRow("senza dichiarazione: in testa") << "<p:F/>"
                                                   << "FPA12" << pi.arg("fatturapa_v1.2.2.xsl") + "<p:F/>";
    // An XML declaration is allowed only at the very start of a document, so the instruction goes
    // after it and before the root element.
    QTest::newRow("dopo la dichiarazione")
        << "<?xml version=\"1.0\"?><p:F/>"
        << "FPR12"
        << "<?xml version=\"1.0\"?>" + pi.arg("fatturaordinaria_v1.2.2.xsl") + "<p:F/>";
    // The old instruction is replaced, not joined by a second one; otherwise the copy would still
    // point to a stylesheet that the folder does not hold.
    QTest::newRow("istruzione precedente tolta") << "<?xml-stylesheet type=\"text/xsl\" href=\"altro.xsl\"?><p:F/>"
                                                 << "FPR12" << pi.arg("fatturaordinaria_v1.2.2.xsl") + "<p:F/>";
    // A format with no stylesheet of its own leaves the text exactly as it came.
    QTest::newRow("altro formato: invariato") << "<p:F/>"
                                              << "FSM10"
                                              << "<p:F/>";
}

void TestFrmCartellaConsultazione::foglioStile()
{
    QFETCH(QString, xml);
    QFETCH(QString, formato);
    QFETCH(QString, atteso);
    QCOMPARE(CartellaConsultazione::TestoConFoglio(xml, formato), atteso);
}

void TestFrmCartellaConsultazione::layoutVeri()
{
    // The invoice layouts the program installs: a real PDF of the document.
    ServiziFatturazione::Attivi().StampaFattura = StampaFatture::StampaFattura;
    // The customer added by init() is removed, so the name expected in the PDF, ALFA SERVIZI SRL,
    // has to come from the data of completa().
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM Rubrica"));
    (void)m_a->completa();
    // The date is fixed because it is part of the PDF's name.
    m_a->aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("DataDocumento"), QStringLiteral("2020-03-15"));
    apri();
    conferma({tqSistema::vbYes, tqSistema::vbNo});
    QCOMPARE(Nomi(cartella() + QStringLiteral("PDF")), QStringList{"Fattura N.12 del15-03-2020ALFA SERVIZI SRL.pdf"});
    const QString testo =
        ParolePdf::Testo(cartella() + QStringLiteral("PDF/Fattura N.12 del15-03-2020ALFA SERVIZI SRL.pdf"));
    // The file name has the customer in capitals, while the text inside the PDF keeps the letters
    // as stored.
    QVERIFY2(testo.contains(QStringLiteral("Alfa Servizi Srl")), qPrintable(testo));
}

void TestFrmCartellaConsultazione::unaLetturaPerFile_data()
{
    // The register's file name, the e-invoice, and the XML beside a signed file ("" none).
    QTest::addColumn<QString>("nomeFile");
    QTest::addColumn<FattureDiProva::Fattura>("fattura");
    QTest::addColumn<QString>("accanto");
    FattureDiProva::Fattura f = AziendaArchivio::fattura(QStringLiteral("12"));
    // An empty name stands for the usual one, IT01234567890_12.xml, which the test fills in
    // itself.
    QTest::newRow("UTF-8") << "" << f << "";
    FattureDiProva::Fattura w = f;
    // The letters à and ° take one byte in this encoding and two in UTF-8. The plain copy must
    // keep the original bytes while the styled copy is in UTF-8, so the two cannot be made from
    // the same text.
    w.codifica = FattureDiProva::Codifica::Windows1252;
    w.firmaXml = true;
    w.cessionario = QStringLiteral("Città & C.");
    w.causali = {QStringLiteral("Locale a 20° costanti")};
    QTest::newRow("Windows-1252, gradi e firma XML") << "" << w << "";
    FattureDiProva::Fattura pa = f;
    pa.formato = QStringLiteral("FPA12");
    pa.dichiarazione = QStringLiteral("-");
    pa.indentato = false;
    QTest::newRow("senza dichiarazione, su una riga") << "" << pa << "";
    // The register names the signed file, and a plain XML lies next to it.
    QTest::newRow("firmato, con l'XML accanto") << "IT01234567890_12.xml.p7m" << f << "IT01234567890_12.xml";
}

void TestFrmCartellaConsultazione::unaLetturaPerFile()
{
    // Each e-invoice file is read once for its copy, its styled copy and its row of the page: the copy is
    // its bytes, the styled copy the document as the program reads it (a signed file's from the XML beside).
    QFETCH(QString, nomeFile);
    QFETCH(FattureDiProva::Fattura, fattura);
    QFETCH(QString, accanto);
    m_a->doc({.numero = 12, .fe = fattura, .nomeFile = nomeFile});
    const QString nome = nomeFile.isEmpty() ? QStringLiteral("IT01234567890_12.xml") : nomeFile;
    const QString origine = m_a->cartellaFE() + nome;
    if (!accanto.isEmpty()) {
        FattureDiProva::Fattura altra = fattura;
        // The neighbouring file differs in its customer, so the styled copy shows which of the two
        // files was read.
        altra.cessionario = QStringLiteral("Accanto S.r.l.");
        QVERIFY(FattureDiProva::Scrivi(altra, m_a->cartellaFE() + accanto));
    }
    apri();
    // Started after the files are written and the window is open, so the openings counted belong
    // to the run.
    Aperture aperture(m_a->cartellaFE());
    QVERIFY(aperture.attiva());
    conferma({tqSistema::vbYes, tqSistema::vbNo});
    // Must come before the comparisons below, which open the same file and would raise the count.
    // One opening has to serve the copy, the styled copy and the row.
    QCOMPARE(aperture.di(nome), 1);

    QCOMPARE(Contenuto(cartella() + QStringLiteral("XML/") + nome), Contenuto(origine));
    const QString xml = LetturaDocumento::LeggiDocumentoXml(origine, false);
    QVERIFY(!xml.isEmpty());
    QCOMPARE(Contenuto(cartella() + QStringLiteral("XMLStampe/") + nome),
             CartellaConsultazione::TestoConFoglio(xml, fattura.formato).toUtf8());
    // The neighbour's customer must appear in the row that has such a file and be absent from the
    // others.
    QCOMPARE(xml.contains(QStringLiteral("Accanto S.r.l.")), !accanto.isEmpty());
    QVERIFY(QString::fromLatin1(Contenuto(cartella() + QStringLiteral("Elenco.html"))).contains(nome.toHtmlEscaped()));
}

void TestFrmCartellaConsultazione::unAvanzamentoPerEsecuzione()
{
    // The real layouts, a print job per document: one progress window, the run's, shows.
    ServiziFatturazione::Attivi().StampaFattura = StampaFatture::StampaFattura;
    for (qint64 numero : {1, 2, 3})
        m_a->doc({.numero = numero});
    // Has to exist before the run, since it notes the titles of the progress windows as they
    // appear.
    AvanzamentiDiProva::Mostrati mostrati;
    apri();
    conferma({tqSistema::vbYes, tqSistema::vbNo});
    QCOMPARE(Nomi(cartella() + QStringLiteral("PDF")).size(), 3);
    // Three documents mean three print jobs, yet the list holds one title. A progress window
    // opened by a job would add its own.
    QCOMPARE(mostrati.titoli, QStringList{QStringLiteral("Creazione Cartella di Consultazione")});
    QVERIFY(QFileInfo::exists(cartella() + QStringLiteral("Elenco.html")));
}

void TestFrmCartellaConsultazione::annullaDopoIlDocumento_data()
{
    QTest::addColumn<int>("documento");
    QTest::addColumn<QString>("messaggio");
    // The message counts the finished documents and agrees with the number: "creato 1 documento",
    // "creati 2 documenti".
    QTest::newRow("durante il primo") << 1
                                      << "Creazione della cartella di consultazione interrotta dall'utente: creato 1 "
                                         "documento di 3.";
    QTest::newRow("durante il secondo") << 2
                                        << "Creazione della cartella di consultazione interrotta dall'utente: creati 2 "
                                           "documenti di 3.";
}

void TestFrmCartellaConsultazione::annullaDopoIlDocumento()
{
    // Annulla on the run's progress while a document is made: that one is finished, the run stops, and
    // the window says so as a stop the user asked for, not as an error.
    QFETCH(int, documento);
    QFETCH(QString, messaggio);
    for (qint64 numero : {1, 2, 3})
        m_a->doc({.numero = numero, .fe = AziendaArchivio::fattura(QString::number(numero))});
    m_a->prima = [this, documento](const ServiziFatturazione::StampaDocumento &) {
        // The request of the current document is already recorded, so the button is pressed during
        // that document and not before it.
        if (m_a->stampe.size() == documento)
            QVERIFY(AvanzamentiDiProva::PremiAnnulla());
    };
    apri();
    conferma({tqSistema::vbYes});
    // No further print request may follow the one during which the button was pressed.
    QCOMPARE(m_a->stampe.size(), documento);
    // The first message is the question before the run and is skipped. Exactly one must follow,
    // with the information style instead of the error style used when printing fails.
    QCOMPARE(m_a->messaggi.testi().mid(1), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbInformation));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Creazione Cartella di Consultazione"));
    QTRY_VERIFY(chiusa());
    // What was written stays, the last document whole; no index page.
    QCOMPARE(Nomi(cartella() + QStringLiteral("PDF")).size(), documento);
    QStringList xml;
    // The expected names run from 1 to the interrupted document included, since that one is
    // completed with its XML copies too.
    for (int n = 1; n <= documento; ++n)
        xml << QStringLiteral("IT01234567890_%1.xml").arg(n);
    QCOMPARE(Nomi(cartella() + QStringLiteral("XML")), xml);
    // The filter leaves out any stylesheet in the folder, so the same list serves for both kinds
    // of copy.
    QCOMPARE(Nomi(cartella() + QStringLiteral("XMLStampe")).filter(QStringLiteral("IT01234567890_")), xml);
    QVERIFY(!QFileInfo::exists(cartella() + QStringLiteral("Elenco.html")));
    QVERIFY(!AvanzamentiDiProva::Visibile());
}

PROVA_MAIN(TestFrmCartellaConsultazione)
} // namespace tst_frmcartellaconsultazione

#include "tst_frmcartellaconsultazione.moc"
