// The automatic collection window offscreen on a real company: the file
// chosen through the scripted dialog (a text file, a zip archive whose last
// entry is read, a file of another account that reopens the dialog, an empty
// file, a missing account), the preview's headings and lists, OK refused,
// the run (rows written, window closed, folder remembered, the same file
// again), a failed run that leaves the window with its file, and "LinkPoste".
#include "support/AziendaPostel.h"
#include "support/FinestraDiProva.h"
#include "support/ZipDiProva.h"

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/tqVersioni.h"
#include "database/CodicePagamento.h"
#include "framework/tqExplorerBar.h"
#include "postel/ImpostazioniInstallazionePostel.h"
#include "postel/RegistraPostel.h"
#include "postel/frmIncassoAutomaticoPostel.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace tst_frmincassoautomaticopostel {

namespace {

// Expected both as the window's title and as the title of the messages that scelta() checks.
const QString Titolo = QStringLiteral("Incasso Automatico");

} // namespace

// Qt Test calls init() and cleanup() around each test, and again around each row of the
// data-driven ones, so every row starts from a new company and a closed window. A test queues its
// answers in m_scelte, opens the window with apri(), and clicks through sfoglia(). It then reads
// the labels and boxes by object name, the messages from m_d->messaggi and the rows from the
// company's database. Anything the window must find at opening, such as the account or the
// address, has to be stored before apri().
class TestFrmIncassoAutomaticoPostel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registrazione();
    void scelta_data();
    void scelta();
    void righeParticolari_data();
    void righeParticolari();
    void anteprima();
    void okRifiutato();
    void incasso();
    void incassoFallito();
    void linkPoste_data();
    void linkPoste();

private:
    frmIncassoAutomaticoPostel *apri();
    // A return file of account 12345678 with a payment line per code.
    static QByteArray ritorno(const QStringList &codici, const QByteArray &conto = "000012345678");
    QString scrivi(const QString &nome, const QByteArray &contenuto) const;
    // Gives the payment code of an invoice made by init(): dated 3 January 2024, with the 7 that
    // init() passes as the client. Only the first 16 characters go into the return file. A change
    // of date or client in the fixture must be made here too, or no line will find its invoice.
    static QString codice(qint64 numero)
    {
        return mDittaInLinea::CalcolaCodiceIncasso(QDate(2024, 1, 3), qint32(numero), 7).left(16);
    }
    // Reads the "text" property, so one helper serves labels and buttons alike. QPlainTextEdit has
    // no such property and would read as empty here, which is why the lists are read with
    // toPlainText() instead.
    QString testo(const char *nome) const
    {
        return m_f->controllo<QWidget>(QString::fromLatin1(nome))->property("text").toString();
    }
    // isVisible() is true only when the ancestors are shown as well, so this is meaningful only
    // once the window is open.
    bool visibile(const char *nome) const { return m_f->controllo<QWidget>(QString::fromLatin1(nome))->isVisible(); }
    void sfoglia() const
    {
        QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
    }

    // Declared before m_f, so it is destroyed after it: the window's harness keeps a pointer to
    // this object's messages.
    std::unique_ptr<AziendaPostel> m_d;
    std::unique_ptr<FinestraDiProva<frmIncassoAutomaticoPostel>> m_f;
    // Lives as long as the test object, not just one test, so files written by one row are still
    // there for the next.
    QTemporaryDir m_cartella;
    QStringList m_scelte;   // the dialog's answers, in order ("" = cancel)
    QStringList m_iniziali; // the folders the dialog started from
    // The database ID of invoice 5, which is not its number: queries on Incassi go by this ID.
    qint32 m_id5 = 0;
};

void TestFrmIncassoAutomaticoPostel::init()
{
    // The clock is fixed before the company and the window exist, so that nothing built afterwards
    // depends on the day the tests run.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    m_d = std::make_unique<AziendaPostel>();
    m_d->copiaPagine({QStringLiteral("mnuIncassoAutomaticoPostel.HTM")});
    m_d->postel(1);
    m_d->cliente(7, QStringLiteral("Rossi Srl"));
    // 5 open (1.234,50), 6 open, 8 collected and closed.
    m_id5 = m_d->fattura(5, 7);
    // Raw amounts carry four decimals: 12345000 is 1.234,50. Invoice 5 thus differs from 6 and 8,
    // which stand at 122,00, and a preview that mixed up the amounts would show it.
    m_d->aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("Importo"),
                  Currency::daGrezzo(12345000).comeVariant(), QStringLiteral("ID = ?"), {m_id5});
    m_d->fattura(6, 7);
    const qint32 id8 = m_d->fattura(8, 7);
    m_d->aggiorna(QStringLiteral("FattureEmesse"), QStringLiteral("PartitaChiusa"), 1, QStringLiteral("ID = ?"), {id8});
    // The one collection present at the start, 1220000 raw or 122,00. The row counts in the tests
    // below include it: a run that collects two invoices ends with three rows.
    m_d->inserisci(QStringLiteral("Incassi"), {{QStringLiteral("IDFatturaEmessa"), id8},
                                               {QStringLiteral("DataIncasso"), QDate(2024, 1, 10)},
                                               {QStringLiteral("Importo"), 1220000},
                                               {QStringLiteral("TipoIncasso"), 1}});
    m_scelte.clear();
    m_iniziali.clear();
    // Takes the place of the file dialog. Each opening records its starting folder, so the size of
    // m_iniziali is the number of openings, and uses up one answer. With no answers left it
    // returns an empty path, which counts as cancel, so an unexpected reopening ends instead of
    // repeating for ever.
    frmIncassoAutomaticoPostel::ImpostaDialogoFile([this](QWidget *, const QString &cartella) {
        m_iniziali << cartella;
        return m_scelte.isEmpty() ? QString() : m_scelte.takeFirst();
    });
    m_f = std::make_unique<FinestraDiProva<frmIncassoAutomaticoPostel>>(&m_d->messaggi);
}

void TestFrmIncassoAutomaticoPostel::cleanup()
{
    // The window goes first, since its harness points into the company's messages. The dialog
    // function is taken away as well because it captures this object, and the services and the
    // clock are put back for whatever runs next.
    m_f.reset();
    m_d.reset();
    frmIncassoAutomaticoPostel::ImpostaDialogoFile({});
    MainModulo::RipristinaServizi();
    Orologio::Imposta({});
}

frmIncassoAutomaticoPostel *TestFrmIncassoAutomaticoPostel::apri()
{
    auto *w = m_f->apri();
    // Messages shown during opening are only logged here. They do not fail the test by themselves,
    // but they help to explain a later mismatch.
    if (!m_f->messaggiAvvio().isEmpty())
        qWarning() << m_f->messaggiAvvio();
    return w;
}

// Builds the account's line followed by one payment line per code. In a payment line the first
// character stands before the date: "115/01/2024" is "1" and then 15/01/2024. The amount is the
// same 000000123450 for every code, yet invoice 6 is expected at 122,00, so the preview's amounts
// cannot come from the file. Lines end in CR LF, including the last, so a caller can append
// further lines directly.
QByteArray TestFrmIncassoAutomaticoPostel::ritorno(const QStringList &codici, const QByteArray &conto)
{
    QByteArray b = conto + ";20240115;RENDICONTAZIONE\r\n";
    for (const QString &c : codici)
        b += "115/01/2024;" + conto + ";" + c.toLatin1() + ";EUR;000000123450\r\n";
    return b;
}

QString TestFrmIncassoAutomaticoPostel::scrivi(const QString &nome, const QByteArray &contenuto) const
{
    const QString percorso = m_cartella.filePath(nome);
    // Lets the name contain a subfolder. Opening the file for writing truncates it, so rows can
    // reuse a name.
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size())
        qFatal("file di prova non scritto");
    return percorso;
}

void TestFrmIncassoAutomaticoPostel::registrazione()
{
    std::function<QWidget *(QWidget *)> fabbrica;
    // RegistraPostel hands over a name and a factory for each window it registers. Only this
    // window's factory is kept, and the window is then built through it rather than directly, so a
    // wrong name or a factory of another type fails here.
    RegistraPostel([&fabbrica](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QStringLiteral("frmIncassoAutomaticoPostel"))
            fabbrica = std::move(f);
    });
    QVERIFY(fabbrica);
    auto *w = qobject_cast<frmIncassoAutomaticoPostel *>(fabbrica(nullptr));
    QVERIFY(w);
    // The window was created without a parent, so it is handed to the harness, through which the
    // helpers then look up its controls.
    m_f->adotta(w);
    m_f->mostra();
    QCOMPARE(w->windowTitle(), Titolo);
    QCOMPARE(m_f->frame()->aDatis().Conteggio(), 2);
    QCOMPARE(m_f->frame()->aDati(0).Etichetta(), QStringLiteral("Lista incassi"));
    QCOMPARE(m_f->frame()->aDati(1).Etichetta(), QStringLiteral("Lista incassi già effettuati"));
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("dbgElenco")));
    QCOMPARE(testo("cmdSfoglia"), QStringLiteral("Sfoglia"));
    QCOMPARE(testo("etcLabel0"), QString());
    // Before a file is chosen there is no preview, so its labels and boxes must be hidden and not
    // merely empty.
    for (const char *nascosto :
         {"etcLabel1", "etcLabel2", "etcLabel3", "etcLabel4", "txtIncassi", "txtIncassato", "txtIlleggibili"})
        QVERIFY2(!visibile(nascosto), nascosto);
}

void TestFrmIncassoAutomaticoPostel::scelta_data()
{
    // What the dialog is given: "t:<name>" a text file of codes, "z:<name>" an
    // archive of two entries (a wrong one first, the good one last), "a:<name>"
    // a file of another account, "v:<name>" an empty file, "" cancel.
    QTest::addColumn<QStringList>("scelte");
    QTest::addColumn<QString>("conto");     // the company's account
    QTest::addColumn<QString>("etichetta"); // etcLabel0 after the choice, the file's name in place of %1
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("incassi");   // etcLabel1 ("" hidden)
    QTest::addColumn<QString>("incassato"); // etcLabel2 ("" hidden)
    QTest::addColumn<int>("aperture");      // how often the dialog opened

    // The good file holds the codes of 5, 99, 8 and 6. Invoices 5 and 6 are open, which gives 2; 8
    // was collected before, which gives 1; 99 matches no invoice and appears in neither count.
    const QString da2 = QStringLiteral("Saranno incassate le seguenti 2 fatture:");
    const QString gia1 = QStringLiteral("Le seguenti 1 fatture sono state già incassate:");
    QTest::newRow("testo") << QStringList{"t:ritorno.txt"} << "12345678"
                           << "ritorno.txt" << QStringList{} << da2 << gia1 << 1;
    QTest::newRow("archivio: l'ultima voce") << QStringList{"z:ritorno.zip"} << "12345678"
                                             << "ritorno.zip" << QStringList{} << da2 << gia1 << 1;
    // A file of another account gives a message and opens the dialog again, so one wrong choice
    // and one good one make two openings and one message.
    QTest::newRow("altro conto: di nuovo il dialogo")
        << QStringList{"a:altro.txt", "t:ritorno.txt"} << "12345678"
        << "ritorno.txt" << QStringList{"Il file indicato %1 non è un file Postel valido!"} << da2 << gia1 << 2;
    QTest::newRow("altro conto, poi annulla")
        << QStringList{"a:altro.txt", ""} << "12345678"
        << "" << QStringList{"Il file indicato %1 non è un file Postel valido!"} << ""
        << "" << 2;
    // "y:" is the reverse of "z:": the good entry comes first and the wrong one last. The good one
    // must not rescue the archive, since the last entry decides. The words "voce", "archivio" and
    // "conto" are not message texts but keys that scelta() turns into checks of their own.
    QTest::newRow("archivio, l'ultima voce di altro conto") << QStringList{"y:altro.zip", ""} << "12345678"
                                                            << "" << QStringList{"voce"} << ""
                                                            << "" << 2;
    // "u:" is an archive whose entry name climbs out of the folder with "../". It is refused as
    // unreadable, and unlike a wrong account it does not reopen the dialog: one opening, one
    // message.
    QTest::newRow("archivio con una voce fuori cartella") << QStringList{"u:fuori.zip"} << "12345678"
                                                          << "" << QStringList{"archivio"} << ""
                                                          << "" << 1;
    QTest::newRow("annullato") << QStringList{""} << "12345678"
                               << "" << QStringList{} << ""
                               << "" << 1;
    QTest::newRow("vuoto") << QStringList{"v:vuoto.txt"} << "12345678"
                           << "" << QStringList{"Il file indicato %1 è vuoto!"} << ""
                           << "" << 1;
    // Without a usable account of the company there is nothing to compare a file with, so the
    // message comes before any dialog: zero openings, and the scripted answer stays unused. The
    // next row expects the same of an account that is not a number.
    QTest::newRow("conto della ditta mancante") << QStringList{"t:ritorno.txt"} << ""
                                                << "" << QStringList{"conto"} << ""
                                                << "" << 0;
    QTest::newRow("conto della ditta non numerico") << QStringList{"t:ritorno.txt"} << "1234A"
                                                    << "" << QStringList{"conto"} << ""
                                                    << "" << 0;
}

void TestFrmIncassoAutomaticoPostel::scelta()
{
    QFETCH(QStringList, scelte);
    QFETCH(QString, conto);
    QFETCH(QString, etichetta);
    QFETCH(QStringList, messaggi);
    QFETCH(QString, incassi);
    QFETCH(QString, incassato);
    QFETCH(int, aperture);

    // Replaces the account set by init(), before the window opens.
    m_d->aggiorna(QStringLiteral("Postel"), QStringLiteral("ContoCorrente"), conto);
    const QByteArray buono = ritorno({codice(5), codice(99), codice(8), codice(6)});
    const QByteArray altro = ritorno({codice(5)}, "87654321");
    // Kept in step with the choices: message i is compared with path i. This holds because in each
    // row the messages concern the first choices, in order.
    QStringList letti; // the paths the messages name
    for (const QString &s : scelte) {
        // Drops the two-character prefix. An empty choice gives an empty name, matches no prefix
        // and ends in the last branch as a cancel.
        const QString nome = s.mid(2);
        if (s.startsWith(u't'))
            m_scelte << scrivi(nome, buono);
        else if (s.startsWith(u'a'))
            m_scelte << scrivi(nome, altro);
        else if (s.startsWith(u'v'))
            m_scelte << scrivi(nome, QByteArray());
        else if (s.startsWith(u'z')) {
            m_scelte << m_cartella.filePath(nome);
            ZipDiProva::Scrivi(m_scelte.constLast(), {ZipDiProva::File(QStringLiteral("primo.txt"), altro),
                                                      ZipDiProva::File(QStringLiteral("BPIOL.txt"), buono)});
        } else if (s.startsWith(u'y')) {
            m_scelte << m_cartella.filePath(nome);
            ZipDiProva::Scrivi(m_scelte.constLast(), {ZipDiProva::File(QStringLiteral("BPIOL.txt"), buono),
                                                      ZipDiProva::File(QStringLiteral("altro.txt"), altro)});
        } else if (s.startsWith(u'u')) {
            m_scelte << m_cartella.filePath(nome);
            ZipDiProva::Scrivi(m_scelte.constLast(), {ZipDiProva::File(QStringLiteral("../fuori.txt"), buono)});
        } else
            m_scelte << QString();
        letti << m_scelte.constLast();
    }
    apri();
    sfoglia();

    const QStringList testi = m_d->messaggi.testi();
    // Compared before the loop, so that indexing by the expected messages cannot run past the real
    // ones.
    QCOMPARE(testi.size(), messaggi.size());
    for (int i = 0; i < messaggi.size(); ++i) {
        if (messaggi.at(i) == u"conto")
            QVERIFY2(testi.at(i).contains(QStringLiteral("conto corrente postale della ditta")),
                     qPrintable(testi.at(i)));
        else if (messaggi.at(i) == u"voce") // the unpacked entry is named, in the private temporary folder
            QCOMPARE(testi.at(i), QStringLiteral("Il file indicato ") + tqVersioni::CartellaTemp() +
                                      QStringLiteral("IncassoPostel/altro.txt non è un file Postel valido!"));
        else if (messaggi.at(i) == u"archivio")
            QVERIFY2(testi.at(i).startsWith(QStringLiteral("Impossibile leggere l'archivio ") + letti.at(i) +
                                            QStringLiteral("!\r\n")),
                     qPrintable(testi.at(i)));
        else
            QCOMPARE(testi.at(i), messaggi.at(i).arg(QDir::toNativeSeparators(letti.at(i))));
        QCOMPARE(m_d->messaggi.richieste().at(i).titolo, Titolo);
    }
    QCOMPARE(aperture, int(m_iniziali.size()));
    if (etichetta.isEmpty()) {
        QCOMPARE(testo("etcLabel0"), QString());
        // The label and the window's stored file must agree: after a refusal or a cancel neither
        // may keep a path, or OK would have a file to work on.
        QCOMPARE(m_f->finestra()->FileIncasso(), QString());
    } else {
        // For an archive the label names the archive that was chosen, not the entry read from it.
        QCOMPARE(testo("etcLabel0"),
                 QStringLiteral("File importato: \r\n") + QDir::toNativeSeparators(m_cartella.filePath(etichetta)));
    }
    QCOMPARE(visibile("etcLabel1"), !incassi.isEmpty());
    if (!incassi.isEmpty())
        QCOMPARE(testo("etcLabel1"), incassi);
    QCOMPARE(visibile("etcLabel2"), !incassato.isEmpty());
    if (!incassato.isEmpty()) {
        QCOMPARE(testo("etcLabel2"), incassato);
        QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtIncassi"))->toPlainText(),
                 QStringLiteral(
                     "Fattura n. 5 del 03/01/2024 di Euro 1.234,50\nFattura n. 6 del 03/01/2024 di Euro 122,00\n"));
        QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtIncassato"))->toPlainText(),
                 QStringLiteral("Fattura n. 8 del 03/01/2024 di Euro 122,00\n"));
    }
    QVERIFY(!visibile("etcLabel3"));
}

// Two defects that are treated differently. An unreadable date leaves the file valid and only sets
// that payment aside. A line with no room for a code makes the whole file invalid: in
// "115/01/2024;EUR;1,00" just 11 characters stand before ";EUR;", fewer than the 16 of a code.
void TestFrmIncassoAutomaticoPostel::righeParticolari_data()
{
    QTest::addColumn<QByteArray>("riga");   // after the account's line
    QTest::addColumn<QString>("messaggio"); // "" none: the preview shows the line as not collectable
    QTest::newRow("data illeggibile") << QByteArray("131/02/2024;000012345678;" + codice(5).toLatin1() + ";EUR;1,00")
                                      << QString();
    QTest::newRow("codice senza spazio") << QByteArray("115/01/2024;EUR;1,00")
                                         << QStringLiteral("Riga 2: manca il codice di pagamento prima di \";EUR;\".");
}

void TestFrmIncassoAutomaticoPostel::righeParticolari()
{
    QFETCH(QByteArray, riga);
    QFETCH(QString, messaggio);
    // The account's line has nothing after the number here, and is still accepted. The line under
    // test is therefore the second one, the "Riga 2" of the expected message.
    const QString file = scrivi(QStringLiteral("ritorno.txt"), "000012345678\r\n" + riga + "\r\n");
    m_scelte << file;
    apri();
    sfoglia();
    if (messaggio.isEmpty()) {
        QCOMPARE(m_d->messaggi.conteggio(), 0);
        QCOMPARE(testo("etcLabel1"), QStringLiteral("Nessuna fattura da incassare"));
        QVERIFY(!visibile("txtIncassato"));
        QVERIFY(visibile("txtIlleggibili"));
        // The quoted date is 31/02/2024 although the line begins with "131/02/2024", which shows
        // that the first character is left out of the date.
        QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtIlleggibili"))->toPlainText(),
                 QStringLiteral("Fattura n. 5 del 03/01/2024 di Euro 1.234,50: data di pagamento "
                                "illeggibile (\"31/02/2024\")\n"));
        // A payment with an unreadable date does not count as collectable, so OK is refused as if
        // the file held nothing.
        m_f->ok();
        QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("Nessuna fattura da incassare!")});
    } else {
        QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("Il file indicato ") + file +
                                                    QStringLiteral(" non è un file Postel valido!\r\n") + messaggio});
        QCOMPARE(testo("etcLabel0"), QString());
        QVERIFY(!visibile("etcLabel1"));
    }
    // Neither row may write anything: the single row is the collection of invoice 8 made by
    // init().
    QCOMPARE(m_d->righe(QStringLiteral("Incassi")), 1);
}

void TestFrmIncassoAutomaticoPostel::anteprima()
{
    // Invoice 5 paid twice, 8 collected before, 6 paid on a date that cannot be read.
    QByteArray file = ritorno({codice(5), codice(8), codice(5)});
    // 31 February does not exist, so the date has the right shape but no valid value.
    file += "131/02/2024;000012345678;" + codice(6).toLatin1() + ";EUR;000000012200\r\n";
    m_scelte << scrivi(QStringLiteral("ritorno.txt"), file);
    apri();
    sfoglia();
    QCOMPARE(m_d->messaggi.conteggio(), 0);
    const auto elenco = [this](const char *nome) {
        return m_f->controllo<QPlainTextEdit>(QString::fromLatin1(nome))->toPlainText();
    };
    QCOMPARE(testo("etcLabel1"), QStringLiteral("Saranno incassate le seguenti 1 fatture:"));
    QCOMPARE(elenco("txtIncassi"), QStringLiteral("Fattura n. 5 del 03/01/2024 di Euro 1.234,50\n"));
    QVERIFY(visibile("etcLabel2") && visibile("txtIncassato"));
    QCOMPARE(testo("etcLabel2"), QStringLiteral("Le seguenti 1 fatture sono state già incassate:"));
    QCOMPARE(elenco("txtIncassato"), QStringLiteral("Fattura n. 8 del 03/01/2024 di Euro 122,00\n"));
    // The payment the run cannot record stands in a box of its own.
    QVERIFY(visibile("etcLabel4") && visibile("txtIlleggibili"));
    QCOMPARE(testo("etcLabel4"), QStringLiteral("Non incassate, data di pagamento illeggibile:"));
    QCOMPARE(elenco("txtIlleggibili"), QStringLiteral("Fattura n. 6 del 03/01/2024 di Euro 122,00: data di "
                                                      "pagamento illeggibile (\"31/02/2024\")\n"));
    // The run does what the preview said: invoice 5 collected once, 6 left open.
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("Incasso effettuato con successo!")});
    QCOMPARE(m_d->valore(QStringLiteral("SELECT COUNT(*) FROM Incassi WHERE IDFatturaEmessa = ?"), {m_id5}).toInt(), 1);
    // The collection of invoice 8 from init() plus the new one of invoice 5.
    QCOMPARE(m_d->righe(QStringLiteral("Incassi")), 2);
    // Invoices 5 and 8 are closed by now, so the only open one left must be number 6.
    QCOMPARE(m_d->valore(QStringLiteral("SELECT NumeroDocumento FROM FattureEmesse WHERE PartitaChiusa = 0")).toInt(),
             6);
}

void TestFrmIncassoAutomaticoPostel::okRifiutato()
{
    apri();
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("Nessun file selezionato!")});
    QCOMPARE(m_d->messaggi.ultima().stile, 16);
    // A file whose only invoice was collected before.
    m_scelte << scrivi(QStringLiteral("gia.txt"), ritorno({codice(8)}));
    sfoglia();
    QCOMPARE(testo("etcLabel1"), QStringLiteral("Nessuna fattura da incassare"));
    QVERIFY(!visibile("txtIncassi"));
    // The message of the first refusal is still recorded, and the comparison below expects a
    // single one.
    m_d->messaggi.azzera();
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("Nessuna fattura da incassare!")});
    QVERIFY(m_f->finestra()->isVisible());
    QCOMPARE(m_d->righe(QStringLiteral("Incassi")), 1);
}

void TestFrmIncassoAutomaticoPostel::incasso()
{
    const QString zip = m_cartella.filePath(QStringLiteral("ritorni/BP.zip"));
    QDir().mkpath(QFileInfo(zip).absolutePath());
    // Invoice 5 appears twice, so three payment lines make two invoices in the heading and two new
    // collections.
    ZipDiProva::Scrivi(zip, {ZipDiProva::File(QStringLiteral("BP.txt"), ritorno({codice(5), codice(5), codice(6)}))});
    m_scelte << zip;
    apri();
    sfoglia();
    QCOMPARE(testo("etcLabel1"), QStringLiteral("Saranno incassate le seguenti 2 fatture:"));
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("Incasso effettuato con successo!")});
    QCOMPARE(m_d->messaggi.ultima().stile, 64);
    // Waits for the window to close instead of checking at once, and accepts a window that no
    // longer exists as well as one that is hidden.
    QTRY_VERIFY(!m_f->finestra() || !m_f->finestra()->isVisible());
    QCOMPARE(m_d->valore(QStringLiteral("SELECT COUNT(*) FROM Incassi WHERE IDFatturaEmessa = ?"), {m_id5}).toInt(), 1);
    // One row from init() plus one each for invoices 5 and 6.
    QCOMPARE(m_d->righe(QStringLiteral("Incassi")), 3);
    QCOMPARE(m_d->valore(QStringLiteral("SELECT COUNT(*) FROM FattureEmesse WHERE PartitaChiusa = 0")).toInt(), 0);
    // The archive's own folder is remembered, and proposed next time; the same file finds nothing to collect.
    QCOMPARE(m_d->valore(QStringLiteral("SELECT PathIncasso FROM Postel")).toString(),
             QFileInfo(zip).absolutePath() + QLatin1Char('/'));
    // A new window on the same company: the database keeps the collections and the folder, so what
    // the second window shows can come only from what the first one stored.
    m_f = std::make_unique<FinestraDiProva<frmIncassoAutomaticoPostel>>(&m_d->messaggi);
    m_d->messaggi.azzera();
    // The first opening used up its answer, so the path has to be queued again.
    m_scelte << zip;
    apri();
    sfoglia();
    // The last entry is the one to check, since the first window's opening is recorded in the same
    // list.
    QCOMPARE(m_iniziali.constLast(), QFileInfo(zip).absolutePath() + QLatin1Char('/'));
    QCOMPARE(testo("etcLabel1"), QStringLiteral("Nessuna fattura da incassare"));
    // The invoices collected by the first run now count as collected before. The double line of
    // invoice 5 still counts once.
    QCOMPARE(testo("etcLabel2"), QStringLiteral("Le seguenti 2 fatture sono state già incassate:"));
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("Nessuna fattura da incassare!")});
}

void TestFrmIncassoAutomaticoPostel::incassoFallito()
{
    m_scelte << scrivi(QStringLiteral("ritorno.txt"), ritorno({codice(5)}));
    apri();
    sfoglia();
    // Created after the preview, so only the run meets it. The trigger refuses any update of the
    // Postel table. In SQLite, RAISE(ABORT) undoes just the failing statement, so collections
    // already written in the same run would remain unless the run undid them too.
    m_d->connessione()->Esegui(QStringLiteral("CREATE TRIGGER NoPostel BEFORE UPDATE ON Postel BEGIN "
                                              "SELECT RAISE(ABORT, 'Postel bloccata'); END"));
    m_f->ok();
    QCOMPARE(m_d->messaggi.conteggio(), 1);
    QVERIFY2(m_d->messaggi.ultima().testo.startsWith(QStringLiteral("Errore durante l'elaborazione dei dati!\r\n")),
             qPrintable(m_d->messaggi.ultima().testo));
    QVERIFY(m_d->messaggi.ultima().testo.contains(QStringLiteral("Postel bloccata")));
    QVERIFY(m_f->finestra()->isVisible());
    // The window must keep both the file and its preview, so that the user can try again without
    // choosing the file a second time.
    QCOMPARE(m_f->finestra()->FileIncasso(), m_cartella.filePath(QStringLiteral("ritorno.txt")));
    QCOMPARE(m_d->righe(QStringLiteral("Incassi")), 1); // invoice 8's only
    QCOMPARE(testo("etcLabel1"), QStringLiteral("Saranno incassate le seguenti 1 fatture:"));
    // Mended, OK works on the same file.
    m_d->connessione()->Esegui(QStringLiteral("DROP TRIGGER NoPostel"));
    // Clears the error, so that the success message is the only one compared.
    m_d->messaggi.azzera();
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("Incasso effettuato con successo!")});
    // One row from init() and one for invoice 5: the failed attempt must not have left a second
    // one.
    QCOMPARE(m_d->righe(QStringLiteral("Incassi")), 2);
}

void TestFrmIncassoAutomaticoPostel::linkPoste_data()
{
    QTest::addColumn<QString>("impostazione");
    QTest::addColumn<QString>("aperto"); // "" nothing opened, a message
    QTest::newRow("senza schema") << "bancopostaimpresaonline.example.it/RBWeb/"
                                  << "https://bancopostaimpresaonline.example.it/RBWeb/";
    QTest::newRow("con schema") << "https://rb.example.it/RBWeb/"
                                << "https://rb.example.it/RBWeb/";
    QTest::newRow("vuota") << "  "
                           << "";
}

void TestFrmIncassoAutomaticoPostel::linkPoste()
{
    QFETCH(QString, impostazione);
    QFETCH(QString, aperto);
    Impostazioni::ScriviTesto(ImpostazioniPostelInstallazione::Chiave(),
                              frmIncassoAutomaticoPostel::NomeIndirizzoBancoPosta, impostazione);
    QStringList aperti;
    // Stands in for the system's browser: it notes the address and reports success. It refers to a
    // local list, so it must not be used after this test; cleanup() restores the real services.
    MainModulo::Servizi().ApriCollegamento = [&aperti](const QUrl &u) {
        aperti << u.toString();
        return true;
    };
    apri();
    // Sends the command the way a link in the window's page would, by its text, without needing a
    // click.
    m_f->comando(QStringLiteral("#CMD:LinkPoste"));
    if (aperto.isEmpty()) {
        QVERIFY(aperti.isEmpty());
        QCOMPARE(m_d->messaggi.conteggio(), 1);
        // The message must name both the setting and its section, so that the user knows what to
        // fill in.
        QVERIFY(
            m_d->messaggi.ultima().testo.contains(QStringLiteral("\"IndirizzoBancoPosta\" della sezione \"Postel\"")));
    } else {
        QCOMPARE(aperti, QStringList{aperto});
        QCOMPARE(m_d->messaggi.conteggio(), 0);
    }
    QVERIFY(m_f->finestra()->isVisible());
}

PROVA_MAIN(TestFrmIncassoAutomaticoPostel)
} // namespace tst_frmincassoautomaticopostel

#include "tst_frmincassoautomaticopostel.moc"
