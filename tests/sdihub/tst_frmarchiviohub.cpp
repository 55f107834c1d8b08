// The two windows of the hub's monthly archive on the hub fixture: the choice
// of the month the detail windows show (OK and a side-menu link, a month
// without its archive offered for creation, refused on No) and the move of
// one month (no month chosen, the move through OK).
#include "support/FinestraDiProva.h"
#include "support/HubDiProva.h"

#include "common/Orologio.h"
#include "framework/tqExplorerBar.h"
#include "sdihub/ArchivioMensileHub.h"
#include "sdihub/HubSdi.h"
#include "sdihub/frmCopiaArchivioSdiMese.h"
#include "sdihub/frmSelezionaArchivioSdI.h"
#include "support/RaccoltaProve.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QtTest>

namespace tst_frmarchiviohub {

namespace {

// The selection in place before each test. It is not empty, because an empty selection stands for
// the current month: a refused choice (unchanged) can thus be told from the default month
// (emptied).
const QString Precedente = QStringLiteral("/altro/2018-12/");

} // namespace

// The selected archive is kept by HubSdi and not by the windows, so it would pass from one test to
// the next; init() sets it and cleanup() empties it around every test and data row.
class TestFrmArchivioHub : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void elenco();
    void selezione_data();
    void selezione();
    void selezioneDaCollegamento_data();
    void selezioneDaCollegamento();
    void copiaSenzaMese();
    void copia();

private:
    // Gives the path with its closing "/", the form in which the selection is stored and compared:
    // mese("2019-01") ends in "2019-01/".
    QString mese(const QString &nome) const { return HubSdi::ArchivioSdI() + nome + QLatin1Char('/'); }
    std::unique_ptr<HubDiProva> m_h;
};

void TestFrmArchivioHub::init()
{
    m_h = std::make_unique<HubDiProva>();
    m_h->copiaPagine({QStringLiteral("mnuSelezionaArchivioSdI.HTM"), QStringLiteral("mnuCopiaArchivioSdiMese.HTM")});
    // The date decides what the month list holds: in March 2019 it offers January, February and
    // March after the first entry, so the index of an entry is also its month number.
    Orologio::Imposta([] { return QDateTime(QDate(2019, 3, 10), QTime(10, 0)); });
    HubSdi::ImpostaArchivioSdISelezionato(Precedente);
}

// The clock and the selection are put back before the fixture is dropped.
void TestFrmArchivioHub::cleanup()
{
    Orologio::Imposta({});
    HubSdi::ImpostaArchivioSdISelezionato(QString());
    m_h.reset();
}

void TestFrmArchivioHub::elenco()
{
    FinestraDiProva<frmSelezionaArchivioSdI> s(&m_h->messaggi);
    s.apri();
    auto *cmb = s.controllo<QComboBox>(QStringLiteral("cmbSeleziona"));
    // The opening entry plus the three months from January to March 2019.
    QCOMPARE(cmb->count(), 4);
    QCOMPARE(cmb->itemText(0), QStringLiteral("Mese in corso (default)"));
    QCOMPARE(cmb->itemText(3), QStringLiteral("2019-03 (Marzo 2019)"));
    // The earlier selection, December 2018, is not among the entries, and the window starts on the
    // current month.
    QCOMPARE(cmb->currentIndex(), 0);
    // The first window still exists at this point, so the second one is made to share its
    // surroundings instead of setting up its own.
    FinestraDiProva<frmCopiaArchivioSdiMese> c(&m_h->messaggi,
                                               FinestraDiProva<frmCopiaArchivioSdiMese>::Ambiente::Condiviso);
    c.apri();
    QCOMPARE(c.controllo<QComboBox>(QStringLiteral("cmbSeleziona"))->itemText(0),
             QStringLiteral("Seleziona il Mese da copiare"));
}

// The column "scelto" has three forms: a month name is the archive expected to be selected, an
// empty text is the current month, and "-" means that the choice is refused and the earlier
// selection stays.
void TestFrmArchivioHub::selezione_data()
{
    QTest::addColumn<int>("voce");
    QTest::addColumn<bool>("esiste");
    QTest::addColumn<int>("risposta"); // to the creation question, 0 when none is asked
    QTest::addColumn<QString>("scelto");
    QTest::addColumn<QStringList>("messaggi");
    // The folder is left as %1 because Qt Test runs the data function before init(), when there is
    // no fixture yet to give the path; the test fills it in.
    const QString domanda = QStringLiteral("La cartella %1 non contiene l'archivio del mese.\r\nVuoi crearlo?");
    QTest::newRow("mese in corso") << 0 << false << 0 << "" << QStringList();
    QTest::newRow("mese archiviato") << 1 << true << 0 << "2019-01" << QStringList();
    // After No two messages are expected, the question and then the refusal; after Yes the
    // question alone.
    QTest::newRow("senza archivio, non creato")
        << 2 << false << int(tqSistema::vbNo) << "-"
        << QStringList{domanda, QStringLiteral("La Struttura selezionata non esiste!")};
    QTest::newRow("senza archivio, creato") << 2 << false << int(tqSistema::vbYes) << "2019-02" << QStringList{domanda};
}

void TestFrmArchivioHub::selezione()
{
    QFETCH(int, voce);
    QFETCH(bool, esiste);
    QFETCH(int, risposta);
    QFETCH(QString, scelto);
    QFETCH(QStringList, messaggi);
    // The structure is made before the window opens, so that the choice of January finds it and
    // asks nothing.
    if (esiste)
        ArchivioMensileHub::CreaStruttura(mese(QStringLiteral("2019-01")));
    FinestraDiProva<frmSelezionaArchivioSdI> s(&m_h->messaggi);
    s.apri();
    // A QPointer turns null if the window is deleted when it closes, so the checks below can tell
    // a closed window in either case, hidden or destroyed.
    QPointer<QWidget> finestra = s.finestra();
    s.controllo<QComboBox>(QStringLiteral("cmbSeleziona"))->setCurrentIndex(voce);
    if (risposta)
        m_h->messaggi.rispondi({quint8(risposta)});
    s.ok();
    // February is the one month chosen without an archive in these rows, so its path is the right
    // one for each question.
    for (QString &m : messaggi)
        m.replace(QLatin1String("%1"), mese(QStringLiteral("2019-02")));
    QCOMPARE(m_h->messaggi.testi(), messaggi);
    // A refusal must leave everything as it was: the earlier selection is still in force and the
    // window stays open for another choice.
    if (scelto == QLatin1String("-")) {
        QCOMPARE(m_h->messaggi.ultima().stile, int(tqSistema::vbCritical));
        QCOMPARE(m_h->messaggi.ultima().titolo, QStringLiteral("Seleziona Archivio SdI"));
        QCOMPARE(HubSdi::ArchivioSdISelezionato(), Precedente);
        QVERIFY(finestra && finestra->isVisible());
        return;
    }
    QCOMPARE(HubSdi::ArchivioSdISelezionato(), scelto.isEmpty() ? QString() : mese(scelto));
    // Holds for the archive that was there before and for the one created after Yes: a selected
    // month has its structure on disk.
    if (!scelto.isEmpty())
        QVERIFY(ArchivioMensileHub::StrutturaEsiste(mese(scelto)));
    // Waits for a while instead of checking once, since the closing may be completed only when
    // events are processed.
    QTRY_VERIFY(!finestra || !finestra->isVisible());
}

void TestFrmArchivioHub::selezioneDaCollegamento_data()
{
    QTest::addColumn<bool>("esiste");
    QTest::addColumn<QString>("scelto");
    QTest::newRow("mese con archivio") << true << "2019-01";
    QTest::newRow("mese senza archivio: rifiutato") << false << "-";
}

// Leaving by a side-menu link must apply the same check as OK: with an archive the month is taken
// and the window goes, without one and with No the link is refused and the window remains.
void TestFrmArchivioHub::selezioneDaCollegamento()
{
    QFETCH(bool, esiste);
    QFETCH(QString, scelto);
    if (esiste)
        ArchivioMensileHub::CreaStruttura(mese(QStringLiteral("2019-01")));
    FinestraDiProva<frmSelezionaArchivioSdI> s(&m_h->messaggi);
    s.apri();
    s.controllo<QComboBox>(QStringLiteral("cmbSeleziona"))->setCurrentIndex(1);
    // Queued for both rows, but asked for just in the one without an archive, where No leads to
    // the refusal.
    m_h->messaggi.rispondi({quint8(tqSistema::vbNo)});
    QPointer<QWidget> finestra = s.finestra();
    s.comando(QStringLiteral("#MNU:GestioneSDIMonitoraggioSDIDettagli"));
    // A window still on screen after the link was followed is the sign that leaving it was
    // refused.
    const bool annulla = finestra && finestra->isVisible();
    QCOMPARE(annulla, scelto == QLatin1String("-"));
    QCOMPARE(HubSdi::ArchivioSdISelezionato(), scelto == QLatin1String("-") ? Precedente : mese(scelto));
    if (annulla)
        QCOMPARE(m_h->messaggi.testi().constLast(), QStringLiteral("La Struttura selezionata non esiste!"));
}

// The first entry of this window is a prompt and not a month, unlike in the selection window,
// where it means the current month; OK on it must do nothing but complain.
void TestFrmArchivioHub::copiaSenzaMese()
{
    FinestraDiProva<frmCopiaArchivioSdiMese> c(&m_h->messaggi);
    c.apri();
    c.ok();
    QCOMPARE(m_h->messaggi.testi(), QStringList{QStringLiteral("Occorre selezionare il Mese!")});
    QCOMPARE(m_h->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_h->messaggi.ultima().titolo, QStringLiteral("Copia Archivio SdI Mese"));
    QVERIFY(c.finestra()->isVisible());
}

void TestFrmArchivioHub::copia()
{
    // One file name ties together the row of the SdI diary, the file on disk and the row of the
    // web diary; all three must follow the month.
    const QString fo = QStringLiteral("FO.01234567890.2019040.1000.004.zip");
    m_h->riga(QStringLiteral("DiarioFlussiGestioneSDI"), {{QStringLiteral("TipoFlussoSDI"), 2},
                                                          {QStringLiteral("NomeFileSDI"), fo},
                                                          {QStringLiteral("TrattatoVersoCliente"), true}});
    // The folder name under the local root is the same one looked for under the month at the end,
    // so the move has to keep the structure.
    QFile f(m_h->radiceSdiLocale() + QStringLiteral("StoricoDatiDaSdI.zip/") + fo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("PK");
    f.close();
    m_h->riga(QStringLiteral("DiarioFlussiWeb"), {{QStringLiteral("TipoFlussoCliente"), 1},
                                                  {QStringLiteral("NomeFileClienteWeb"), "IT01234567890_FO_1.zip"},
                                                  {QStringLiteral("NomeFileSDIWeb"), fo},
                                                  {QStringLiteral("InviatoACliente"), true}});
    FinestraDiProva<frmCopiaArchivioSdiMese> c(&m_h->messaggi);
    c.apri();
    QPointer<QWidget> finestra = c.finestra();
    c.controllo<QComboBox>(QStringLiteral("cmbSeleziona"))->setCurrentIndex(2); // February 2019
    m_h->messaggi.rispondi({quint8(tqSistema::vbYes)});                         // the archive made now
    c.ok();
    // The one message is the question about creating the archive; the move itself adds none.
    QCOMPARE(m_h->messaggi.conteggio(), 1);
    // Both diaries of the hub must be empty afterwards: the rows are moved, not copied.
    QCOMPARE(m_h->righeHub(QStringLiteral("DiarioFlussiWeb")), 0);
    QCOMPARE(m_h->righeHub(QStringLiteral("DiarioFlussiGestioneSDI")), 0);
    QVERIFY(QFileInfo(mese(QStringLiteral("2019-02")) + QStringLiteral("StoricoDatiDaSdI.zip/") + fo).isFile());
    // The move must not leave the flows blocked once it has ended.
    QVERIFY(!HubSdi::VerificaBloccoFlussi());
    QTRY_VERIFY(!finestra || !finestra->isVisible());
}

PROVA_MAIN(TestFrmArchivioHub)
} // namespace tst_frmarchiviohub

#include "tst_frmarchiviohub.moc"
