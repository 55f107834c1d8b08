// The export of e-invoice files into one zip archive: the flows' filters and
// order, the archive's name, and the window driven offscreen (checks,
// messages, cancel, the faults that end an export).
#include "support/AziendaFE.h"
#include "support/FinestraDiProva.h"

#include "common/Percorsi.h"
#include "companies/SfogliaCartelle.h"
#include "database/AziendaDiProva.h"
#include "sdi/EsportazioneFE.h"
#include "sdi/frmEsportazioneFE.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace tst_esportazionefe {

namespace tg = tqGestioneTabelle;
namespace ef = EsportazioneFE;

namespace {

// The entries of an archive as "unzip -l" lists them, in order.
QStringList VociUnzip(const QString &zip)
{
    // The -Z1 option puts unzip into its listing mode with one bare name per line, so the output
    // splits into entry names with no header or totals to strip.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    // waitForFinished is also false when unzip cannot be started or runs past 30 seconds. The
    // failure comes back as one marker entry, not as an empty list, so it cannot pass for an
    // archive without entries.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {QStringLiteral("<unzip fallito>")};
    // The listing ends with a newline, so a plain split would add an empty last element: two
    // entries would come out as three.
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// "unzip -l" reads the archive as a whole (its central directory and sizes).
bool UnzipLegge(const QString &zip)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-l"), zip});
    // The exit code counts only once the process has finished, hence the order of the two
    // conditions. Any code other than 0, unzip's warnings included, makes the answer false.
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

// Creates the missing parent folders first, so callers may name a file in a folder that does not
// exist yet. A failure aborts the whole run, because a check made on an incomplete fixture would
// mislead.
void Scrivi(const QString &file, const QByteArray &contenuto)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size())
        qFatal("file non scritto");
}

} // namespace

// Qt Test runs init and cleanup around each data row, not just around each test function, so every
// row starts with a new company, window and output folder. Only the home folder is shared by the
// whole run.
class TestEsportazioneFE : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void flussi_data();
    void flussi();
    void nomeArchivio_data();
    void nomeArchivio();

    void finestra_data();
    void finestra();
    void predefiniti();
    void sfoglia();
    void annulla();
    void guasti_data();
    void guasti();
    void destinazioneGuasta_data();
    void destinazioneGuasta();
    void archivioPrecedente();

private:
    // The journal of the fixture: issued and received packages, files on disk.
    void diario();
    // Returns the id of the new row, which riga needs to tie its detail rows to their package.
    qint32 pacchetto(int tipoFlusso);
    // tipoFlusso only picks the folder the file is written to. It must agree with the type of the
    // package behind idPacchetto, and nothing here checks that it does.
    void riga(qint32 idPacchetto, const QString &nome, const QDate &data, const QString &numero, bool conFile = true,
              int tipoFlusso = 1);
    // The folder is joined without adding a separator, so cartellaAzienda() has to end with one.
    // The same holds for cartellaFE() wherever a file name is appended to it.
    QString cartellaRicevute() const { return m_a->cartellaAzienda() + QStringLiteral("FattureFE/"); }
    // QTemporaryDir gives its path without a final slash. It is added here so that file names can
    // be appended directly and the text of the destination field compared as it is.
    QString destinazione() const { return m_uscita->path() + QLatin1Char('/'); }
    // Opens the window, sets the flow and dates and the destination, presses OK.
    void esporta(const QString &flusso, const QString &dal, const QString &al,
                 const std::function<void()> &primaDiOk = {});

    // Set once in initTestCase and left alone by cleanup, because HOME points into it until the
    // end of the run.
    std::unique_ptr<QTemporaryDir> m_casa;
    std::unique_ptr<AziendaFE> m_a;
    // Built with a pointer to the message recorder inside m_a, so it must be destroyed before m_a.
    std::unique_ptr<FinestraDiProva<frmEsportazioneFE>> m_f;
    std::unique_ptr<QTemporaryDir> m_uscita;
    // The folder chooser in force before init replaced it. cleanup puts it back even when a test
    // has installed another one in the meantime.
    SfogliaCartelle::Scelta m_sceltaPrecedente;
};

void TestEsportazioneFE::initTestCase()
{
    // The home folder of the default destination, and a machine language that is not Italian.
    m_casa = std::make_unique<QTemporaryDir>();
    // On Unix QDir::homePath() reads HOME, so this must come before any window is opened.
    // predefiniti relies on it.
    qputenv("HOME", QFile::encodeName(m_casa->path()));
    // With this default, month names taken from the machine's language would come out as "Jan" or
    // "Jun", and the archive names expected here, with "gen" and "giu", would not match.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestEsportazioneFE::init()
{
    m_a = std::make_unique<AziendaFE>();
    m_a->completa();
    // The name carries a slash, a colon and double quotes on purpose, so the window tests also
    // cover the replacement of characters that a file name may not hold.
    m_a->datiStudio(AziendaFE::Studio{.Denominazione = QStringLiteral("Studio Rossi/Bianchi: \"Sas\"")});
    // This is the same folder that riga writes received files to and that flussi passes as their
    // origin. If the two differed, the files of the received flow would not be found.
    tg::Percorso(tg::PercorsoFattureFE, cartellaRicevute());
    QDir().mkpath(cartellaRicevute());
    m_a->copiaPagine({QStringLiteral("mnuEsportazioneFE.HTM")});
    m_uscita = std::make_unique<QTemporaryDir>();
    m_f = std::make_unique<FinestraDiProva<frmEsportazioneFE>>(&m_a->messaggi);
    // Replaces the folder dialog, which would otherwise wait for a user. The lambda reads m_uscita
    // at each call, not now, so it may only be called while that folder object exists.
    m_sceltaPrecedente = SfogliaCartelle::ImpostaScelta(
        [this](QWidget *, const QString &, const QString &) { return m_uscita->path(); });
    diario();
}

void TestEsportazioneFE::cleanup()
{
    // The chooser goes first because its lambda dereferences m_uscita, and the window goes before
    // the company whose recorder it points to. Resetting m_uscita then deletes the folder with
    // whatever the test left in it.
    SfogliaCartelle::ImpostaScelta(m_sceltaPrecedente);
    m_f.reset();
    m_a.reset();
    m_uscita.reset();
}

qint32 TestEsportazioneFE::pacchetto(int tipoFlusso)
{
    // The zip name depends on the type alone, so a second package of the same type, as guasti
    // adds, has the same name and differs by its id.
    return m_a->InserisciRiga(QStringLiteral("DiarioFlussiSDI"),
                              {{QStringLiteral("NomeFileZip"), QStringLiteral("IT01234567897_%1.zip").arg(tipoFlusso)},
                               {QStringLiteral("DataOra"), QDateTime(QDate(2024, 4, 2), QTime(9, 0))},
                               {QStringLiteral("TipoFlusso"), tipoFlusso},
                               {QStringLiteral("ZipDaInviare"), tipoFlusso == 1},
                               {QStringLiteral("Inviato"), true},
                               {QStringLiteral("FlagTest"), false},
                               {QStringLiteral("Info"), QString()}});
}

void TestEsportazioneFE::riga(qint32 idPacchetto, const QString &nome, const QDate &data, const QString &numero,
                              bool conFile, int tipoFlusso)
{
    // DataOraXml is 2 April in every row while the tests export March. A selection made on that
    // field instead of XMLDataFattura would find nothing.
    m_a->InserisciRiga(QStringLiteral("DiarioFlussiSDIDettagli"),
                       {{QStringLiteral("IDDiarioFlussoSDI"), idPacchetto},
                        {QStringLiteral("DataOraXml"), QDateTime(QDate(2024, 4, 2), QTime(9, 0))},
                        {QStringLiteral("NomeFileXml"), nome},
                        {QStringLiteral("XMLDataFattura"), data},
                        {QStringLiteral("XMLNumeroFattura"), numero},
                        {QStringLiteral("XMLNominativo"), QStringLiteral("Alfa Servizi Srl")}});
    // Without the file only the journal row exists, which is how guasti sets up its faults. The
    // content includes the file's own name, so no two files are alike.
    if (conFile)
        Scrivi((tipoFlusso == 2 ? cartellaRicevute() : m_a->cartellaFE()) + nome,
               "<FatturaElettronica " + nome.toUtf8() + "/>");
}

// Rows are inserted out of their expected order, 10 before 9 and R0002 before R0001, so an export
// that merely followed insertion order would fail flussi.
void TestEsportazioneFE::diario()
{
    const qint32 emessi = pacchetto(1);
    const qint32 ricevuti = pacchetto(2);
    const QDate marzo5(2024, 3, 5);
    // Issued: two ordinary invoices of the same day (numbers 10 and 9), one
    // rejected, two integration documents (one rejected), one outside the range.
    riga(emessi, QStringLiteral("IT01234567897_00010.xml"), marzo5, QStringLiteral("10"));
    // Same day as number 10, so the number decides. Compared as text "10" would come before "9";
    // the expected list has 9 first.
    riga(emessi, QStringLiteral("IT01234567897_00009.xml"), marzo5, QStringLiteral("9"));
    // The only issued invoice dated 1 March. The "tutte filtrate" case asks for that single day,
    // finds this row and loses it to the filter.
    riga(emessi, QStringLiteral("IT01234567897_0000S.xml"), QDate(2024, 3, 1), QStringLiteral("3"));
    riga(emessi, QStringLiteral("IT01234567897_0000I.xml"), QDate(2024, 3, 20), QStringLiteral("1/A"));
    riga(emessi, QStringLiteral("IT01234567897_0000J.xml"), QDate(2024, 3, 21), QStringLiteral("2/A"));
    // One day past the end of the range, so an upper limit that let in one day too many would show
    // up as an extra entry.
    riga(emessi, QStringLiteral("IT01234567897_0000F.xml"), QDate(2024, 4, 1), QStringLiteral("20"));
    // Received: one with a notice recorded for a file of that name.
    riga(ricevuti, QStringLiteral("IT09876543210_R0002.xml"), QDate(2024, 3, 31), QStringLiteral("77"), true, 2);
    // The two received invoices sit on 1 and 31 March, the exact limits used by the tests. Both
    // are expected in the archive, so the range includes both ends.
    riga(ricevuti, QStringLiteral("IT09876543210_R0001.xml"), QDate(2024, 3, 1), QStringLiteral("A-5"), true, 2);

    // Returns the id of the register entry, which scarto needs to attach its notice. All entries
    // refer to the same issued invoice; they differ by file name and document type.
    const auto registro = [this](const QString &nome, int tipo) {
        AziendaFE::Registro r;
        r.IDFatturaEmessa = m_a->idFattura;
        r.NomeFile = nome;
        r.TipoDocumento = tipo;
        return m_a->registro(r);
    };
    // Cuts the last four characters, so the name must end in ".xml": IT01234567897_0000S.xml gives
    // IT01234567897_0000S_NS_001.xml.
    const auto scarto = [this](qint32 id, const QString &nome) {
        m_a->notifica(AziendaFE::Notifica{.IDFatturaElettronica = id,
                                          .NomeFile = nome.left(nome.size() - 4) + QStringLiteral("_NS_001.xml"),
                                          .Tipo = QStringLiteral("NS"),
                                          .Progressivo = QStringLiteral("001"),
                                          .contenuto = std::nullopt});
    };
    registro(QStringLiteral("IT01234567897_00010.xml"), 0);
    registro(QStringLiteral("IT01234567897_00009.xml"), 0);
    scarto(registro(QStringLiteral("IT01234567897_0000S.xml"), 0), QStringLiteral("IT01234567897_0000S.xml"));
    // Document type 6 without a notice: expected in the integration flow and absent from the
    // issued one. The next entry, type 19 with a rejection, is expected in neither.
    registro(QStringLiteral("IT01234567897_0000I.xml"), 6);
    scarto(registro(QStringLiteral("IT01234567897_0000J.xml"), 19), QStringLiteral("IT01234567897_0000J.xml"));
    scarto(registro(QStringLiteral("IT09876543210_R0002.xml"), 0), QStringLiteral("IT09876543210_R0002.xml"));
}

// ---- The store ---------------------------------------------------------------------

void TestEsportazioneFE::flussi_data()
{
    QTest::addColumn<ef::Flusso>("flusso");
    QTest::addColumn<QStringList>("voci");
    // Issued: no rejected file, no integration document; 9 before 10.
    QTest::newRow("emesse") << ef::Flusso::Emesse
                            << QStringList{QStringLiteral("IT01234567897_00009.xml"),
                                           QStringLiteral("IT01234567897_00010.xml")};
    QTest::newRow("integrazione") << ef::Flusso::Integrazione << QStringList{QStringLiteral("IT01234567897_0000I.xml")};
    // Received: all, whatever their notices, by date.
    QTest::newRow("ricevute") << ef::Flusso::Ricevute
                              << QStringList{QStringLiteral("IT09876543210_R0001.xml"),
                                             QStringLiteral("IT09876543210_R0002.xml")};
}

void TestEsportazioneFE::flussi()
{
    QFETCH(ef::Flusso, flusso);
    QFETCH(QStringList, voci);
    // Righe picks the rows by flow and date and Esporta writes them. The count and the entries
    // checked below are what remains after both steps.
    const QList<ef::Riga> righe =
        ef::Righe(QStringLiteral("dbDolvenstra"), flusso, QDate(2024, 3, 1), QDate(2024, 3, 31));
    const QString zip = destinazione() + QStringLiteral("prova.zip");
    const QString origine = flusso == ef::Flusso::Ricevute ? cartellaRicevute() : m_a->cartellaFE();
    const ef::Esito esito = ef::Esporta(QStringLiteral("dbDolvenstra"), flusso, origine, zip, righe);
    // The register read once per export answers as the per-file checks do,
    // names compared without regard to the case of ASCII letters.
    const ef::FiltroFlusso filtro(QStringLiteral("dbDolvenstra"), flusso);
    // The range is wide enough to hold every date of the fixture. For each row five names are
    // tried: as stored, in lower case, two fixed names with changed case, and one that is not in
    // the register. What is checked is that both ways agree, not a fixed answer.
    for (const ef::Riga &r : ef::Righe(QStringLiteral("dbDolvenstra"), flusso, QDate(2019, 1, 1), QDate(2030, 1, 1)))
        for (const QString &nome : {r.nomeFileXml, r.nomeFileXml.toLower(), QStringLiteral("IT01234567897_0000I.XML"),
                                    QStringLiteral("IT01234567897_0000s.xml"), QStringLiteral("sconosciuto.xml")})
            QVERIFY2(filtro.DaEsportare(nome) == ef::DaEsportare(QStringLiteral("dbDolvenstra"), flusso, nome),
                     qPrintable(nome));
    QCOMPARE(esito.fatture, int(voci.size()));
    QVERIFY(!esito.annullata);
    QVERIFY(UnzipLegge(zip));
    // Lists are compared element by element, so this checks the order of the entries as well as
    // their names.
    QCOMPARE(VociUnzip(zip), voci);
    // Nothing but the archive is left in the folder.
    QCOMPARE(QDir(destinazione()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("prova.zip")});
}

void TestEsportazioneFE::nomeArchivio_data()
{
    QTest::addColumn<QString>("denominazione");
    QTest::addColumn<ef::Flusso>("flusso");
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<QString>("nome");
    QTest::newRow("ricevute di marzo") << QStringLiteral("Studio Dolvenstra Srl") << ef::Flusso::Ricevute
                                       << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                                       << QStringLiteral(
                                              "Studio Dolvenstra Srl_Ricevute_dal_01 mar 2024_al_31 mar 2024.zip");
    // The flow and both dates enter the name, with two-digit days and three-letter Italian months
    // in lower case, whatever the default locale set in initTestCase.
    QTest::newRow("ogni mese") << QStringLiteral("Alfa") << ef::Flusso::Emesse << QDate(2019, 1, 1)
                               << QDate(2024, 12, 31)
                               << QStringLiteral("Alfa_Emesse_dal_01 gen 2019_al_31 dic 2024.zip");
    QTest::newRow("mesi estivi") << QStringLiteral("Alfa") << ef::Flusso::Integrazione << QDate(2024, 6, 9)
                                 << QDate(2024, 8, 10)
                                 << QStringLiteral("Alfa_Integrazione_dal_09 giu 2024_al_10 ago 2024.zip");
    // Ten characters, the tab among them, each become one underscore; the letters around them
    // stay.
    QTest::newRow("caratteri non ammessi")
        << QStringLiteral("A/B\\C:D*E?F\"G<H>I|L\tM") << ef::Flusso::Ricevute << QDate(2024, 9, 1) << QDate(2024, 11, 2)
        << QStringLiteral("A_B_C_D_E_F_G_H_I_L_M_Ricevute_dal_01 set 2024_al_02 nov 2024.zip");
}

void TestEsportazioneFE::nomeArchivio()
{
    QFETCH(QString, denominazione);
    QFETCH(ef::Flusso, flusso);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(QString, nome);
    QCOMPARE(ef::NomeArchivio(denominazione, flusso, dal, al), nome);
}

// ---- The window --------------------------------------------------------------------

void TestEsportazioneFE::esporta(const QString &flusso, const QString &dal, const QString &al,
                                 const std::function<void()> &primaDiOk)
{
    // The window must be open before its controls are set, since opening it fills in defaults such
    // as the ticked chkEmesse.
    m_f->apri();
    // Sets all three boxes, so the default tick does not survive. An empty flusso matches none of
    // them and leaves the window with no flow selected.
    for (const char *c : {"chkEmesse", "chkRicevute", "chkIntegrazione"})
        m_f->controllo<QCheckBox>(QString::fromLatin1(c))->setChecked(QString::fromLatin1(c) == flusso);
    m_f->controllo<QLineEdit>(QStringLiteral("txtDataInizio"))->setText(dal);
    m_f->controllo<QLineEdit>(QStringLiteral("txtDataFine"))->setText(al);
    // The click goes through the chooser installed at that moment, so a test wanting another
    // destination must replace it before calling esporta.
    QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
    // Runs when everything is filled in and only OK is left, which lets annulla queue an action
    // that falls inside the export.
    if (primaDiOk)
        primaDiOk();
    m_f->ok();
}

void TestEsportazioneFE::finestra_data()
{
    QTest::addColumn<QString>("flusso");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<QString>("messaggio"); // "%1": the archive
    QTest::addColumn<QStringList>("voci");
    // The name set in init is Studio Rossi/Bianchi: "Sas". Slash, colon and both quotes turn into
    // one underscore each and the space stays; the closing quote's underscore is followed by the
    // separator before "Ricevute", hence the double one.
    const QString nome = QStringLiteral("Studio Rossi_Bianchi_ _Sas__Ricevute_dal_01 mar 2024_al_31 mar 2024.zip");
    QTest::newRow("ricevute") << QStringLiteral("chkRicevute") << QStringLiteral("01/03/2024")
                              << QStringLiteral("31/03/2024")
                              << QStringLiteral("2 Fatture inserite nel file zip:\r\n%1") + nome
                              << QStringList{QStringLiteral("IT09876543210_R0001.xml"),
                                             QStringLiteral("IT09876543210_R0002.xml")};
    QTest::newRow("nessun flusso") << QString() << QStringLiteral("01/03/2024") << QStringLiteral("31/03/2024")
                                   << QStringLiteral("È necessario selezionare il Flusso Fatture.") << QStringList();
    QTest::newRow("date invertite") << QStringLiteral("chkEmesse") << QStringLiteral("31/03/2024")
                                    << QStringLiteral("01/03/2024")
                                    << QStringLiteral("La Data Inizio non può essere maggiore della Data Fine.")
                                    << QStringList();
    QTest::newRow("nessuna fattura") << QStringLiteral("chkRicevute") << QStringLiteral("01/01/2023")
                                     << QStringLiteral("31/12/2023") << QStringLiteral("Nessuna fattura da esportare!")
                                     << QStringList();
    // The rows of the range are all dropped by the flow's filter.
    QTest::newRow("tutte filtrate") << QStringLiteral("chkEmesse") << QStringLiteral("01/03/2024")
                                    << QStringLiteral("01/03/2024") << QStringLiteral("Nessuna fattura da esportare!")
                                    << QStringList();
}

void TestEsportazioneFE::finestra()
{
    QFETCH(QString, flusso);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QString, messaggio);
    QFETCH(QStringList, voci);
    esporta(flusso, dal, al);
    // Comparing the whole list also proves that no second message was shown. Texts without "%1"
    // pass through arg unchanged.
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio.arg(destinazione())});
    QVERIFY(!m_f->controllo<QPushButton>(QStringLiteral("cmdInterrompi"))->isVisible());
    // Hidden files are listed too, so a temporary file left behind under a dotted name would be
    // noticed.
    const QStringList archivi = QDir(destinazione()).entryList(QDir::Files | QDir::Hidden);
    // No expected entries means that the export must stop before leaving an archive. Returning
    // here also keeps first() from being called on an empty list.
    if (voci.isEmpty()) {
        QCOMPARE(archivi, QStringList());
        return;
    }
    QCOMPARE(m_a->messaggi.ultima().stile, 0);
    QCOMPARE(archivi.size(), 1);
    QVERIFY(UnzipLegge(destinazione() + archivi.first()));
    QCOMPARE(VociUnzip(destinazione() + archivi.first()), voci);
}

void TestEsportazioneFE::predefiniti()
{
    m_f->apri();
    const QString cartella = m_f->controllo<QLineEdit>(QStringLiteral("txtTarget"))->text();
    QCOMPARE(cartella, QDir::homePath() + QLatin1Char('/'));
    QVERIFY(!cartella.contains(QLatin1String("C:")));
    // The field is disabled, so a user changes the folder through the Browse button and not by
    // typing.
    QVERIFY(!m_f->controllo<QLineEdit>(QStringLiteral("txtTarget"))->isEnabled());
    QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkEmesse"))->isChecked());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDataInizio"))->text(), QStringLiteral("01/01/2019"));
    QVERIFY(!m_f->controllo<QPushButton>(QStringLiteral("cmdInterrompi"))->isVisible());
}

void TestEsportazioneFE::sfoglia()
{
    m_f->apri();
    auto *cartella = m_f->controllo<QLineEdit>(QStringLiteral("txtTarget"));
    QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
    // The chooser returns the path without a final slash and the field shows it with one, so the
    // window adds it.
    QCOMPARE(cartella->text(), destinazione());
    // Giving up the choice changes nothing.
    SfogliaCartelle::ImpostaScelta([](QWidget *, const QString &, const QString &) { return QString(); });
    QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
    QCOMPARE(cartella->text(), destinazione());
}

void TestEsportazioneFE::annulla()
{
    // The button pressed while the export runs, before its next row.
    bool visibile = false;
    esporta(QStringLiteral("chkRicevute"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), [&] {
        // The timer is queued before OK is pressed, so it fires as soon as the export lets the
        // event loop run. If the export never did, the button could not be pressed in time and the
        // cancel message would not appear.
        QTimer::singleShot(0, this, [&] {
            auto *b = m_f->controllo<QPushButton>(QStringLiteral("cmdInterrompi"));
            // Only recorded here and checked later, because a failed QVERIFY inside the callback
            // would return from the callback alone and let the test go on.
            visibile = b->isVisible();
            QTest::mouseClick(b, Qt::LeftButton);
        });
    });
    QVERIFY(visibile);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Esportazione Fatture Annullata!")});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Esportazione Fatture Elettroniche"));
    // Cancelling must leave neither a partial archive nor a temporary file.
    QCOMPARE(QDir(destinazione()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!m_f->controllo<QPushButton>(QStringLiteral("cmdInterrompi"))->isVisible());
}

void TestEsportazioneFE::guasti_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("conFile");
    QTest::addColumn<QString>("messaggio"); // "%1": the issued e-invoice folder
    QTest::newRow("file mancante") << QStringLiteral("IT01234567897_0000M.xml") << false
                                   << QStringLiteral("Il file \"%1IT01234567897_0000M.xml\" non è presente: "
                                                     "esportazione interrotta.");
    // riga must not create this file: joined to the folder, the name would lead two levels above
    // it. The expected text quotes the name as recorded, without the folder.
    QTest::newRow("nome non semplice") << QStringLiteral("../../segreto.xml") << false
                                       << QStringLiteral("Il nome di file \"../../segreto.xml\" del diario non è un "
                                                         "nome semplice: esportazione interrotta.");
}

void TestEsportazioneFE::guasti()
{
    QFETCH(QString, nome);
    QFETCH(bool, conFile);
    QFETCH(QString, messaggio);
    // Dated 6 March, after invoices 9 and 10 of the 5th. The name has no register entry, yet the
    // row is not skipped: it reaches the fault and ends the export.
    riga(pacchetto(1), nome, QDate(2024, 3, 6), QStringLiteral("11"), conFile);
    esporta(QStringLiteral("chkEmesse"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    // replace leaves the text without "%1" as it is, and the copy keeps the fetched value
    // unchanged.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QString(messaggio).replace(QStringLiteral("%1"), m_a->cartellaFE())});
    // Two valid invoices come before the faulty row in date order, and still no archive may
    // remain.
    QCOMPARE(QDir(destinazione()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestEsportazioneFE::destinazioneGuasta_data()
{
    QTest::addColumn<QString>("cartella");      // under the output folder; "file" is a regular file there
    QTest::addColumn<bool>("archivioCartella"); // a folder bears the archive's name
    QTest::addColumn<QString>("messaggio");     // "%1": the archive
    QTest::newRow("cartella mancante")
        << QStringLiteral("manca") << false
        << QStringLiteral("Impossibile scrivere l'archivio \"%1\": impossibile creare il file temporaneo: file o "
                          "cartella inesistente");
    QTest::newRow("cartella che è un file")
        << QStringLiteral("file") << false
        << QStringLiteral("Impossibile creare l'archivio \"%1\": errore di lettura: un elemento del percorso non è "
                          "una cartella");
    QTest::newRow("archivio che è una cartella")
        << QString() << true
        << QStringLiteral("Impossibile scrivere l'archivio \"%1\": il percorso indica una cartella, non un file");
}

void TestEsportazioneFE::destinazioneGuasta()
{
    QFETCH(QString, cartella);
    QFETCH(bool, archivioCartella);
    QFETCH(QString, messaggio);
    // Written for every row, not just the one that uses it as a folder, so the final listing is
    // the same for all.
    Scrivi(destinazione() + QStringLiteral("file"), "non una cartella");
    // An empty cartella selects the output folder itself; otherwise the chosen path is "manca",
    // which is never created, or "file", which is not a folder.
    const QString scelta = cartella.isEmpty() ? m_uscita->path() : destinazione() + cartella;
    SfogliaCartelle::ImpostaScelta([scelta](QWidget *, const QString &, const QString &) { return scelta; });
    const QString archivio =
        scelta + QStringLiteral("/Studio Rossi_Bianchi_ _Sas__Ricevute_dal_01 mar 2024_al_31 mar 2024.zip");
    // Occupies the archive's exact path with a folder, so the name worked out above must match the
    // one the window builds.
    if (archivioCartella)
        QVERIFY(QDir().mkpath(archivio));
    esporta(QStringLiteral("chkRicevute"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    // The system's cause in Italian, never libzip's or the C library's English.
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio.arg(archivio)});
    // Only files are listed, so the folder bearing the archive's name does not appear; anything
    // besides "file" would be a leftover of the failed export.
    QCOMPARE(QDir(destinazione()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file")});
}

void TestEsportazioneFE::archivioPrecedente()
{
    // An archive of the same name from an earlier export: replaced whole, never mixed in.
    const QString nome = QStringLiteral("Studio Rossi_Bianchi_ _Sas__Emesse_dal_01 mar 2024_al_31 mar 2024.zip");
    // Received invoices are stored under the name of the issued export, so old and new entries
    // cannot be confused. Adding to the old archive would give four entries instead of two.
    ef::Esporta(QStringLiteral("dbDolvenstra"), ef::Flusso::Ricevute, cartellaRicevute(), destinazione() + nome,
                ef::Righe(QStringLiteral("dbDolvenstra"), ef::Flusso::Ricevute, QDate(2024, 3, 1), QDate(2024, 3, 31)));
    // Makes sure the earlier archive really exists with its two entries; without it the
    // replacement below would prove nothing.
    QCOMPARE(VociUnzip(destinazione() + nome).size(), 2);
    esporta(QStringLiteral("chkEmesse"), QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("2 Fatture inserite nel file zip:\r\n") + destinazione() + nome});
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    QCOMPARE(VociUnzip(destinazione() + nome),
             (QStringList{QStringLiteral("IT01234567897_00009.xml"), QStringLiteral("IT01234567897_00010.xml")}));
    QCOMPARE(QDir(destinazione()).entryList(QDir::Files | QDir::Hidden), QStringList{nome});
}

PROVA_MAIN(TestEsportazioneFE)
} // namespace tst_esportazionefe

#include "tst_esportazionefe.moc"
