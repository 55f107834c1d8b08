// The statistics window offscreen on a company seeded with invoices, credit
// notes and charges: its defaults from the clock, the options of the card,
// its messages, and the printed list read back from the PDF with pdftotext.
#include "support/AziendaDiProva.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "common/Orologio.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqExplorerBar.h"
#include "platform/cMotoreStampa.h"
#include "services/frmStatistiche.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

#include <tuple>

namespace tst_statistiche {

namespace tg = tqGestioneTabelle;

namespace {

// The documents (as in the store's test):
//   n.1  15/01/2026 invoice           customer 10: A 100, B 50, no code 10 (customer 99), X 5, O'K 35, C 0
//   n.5  10/03/2026 TD16              customer 20: A 200
//   n.2  01/04/2026 credit note       A 30 (customer 20), B 50 (customer 10)
//   n.9  31/12/2025 invoice A 1000, n.7 31/12/2025 credit note A 1000 (customer 10)
//   n.3  01/07/2026 invoice A 500; a charge of A 700 not invoiced.
class Azienda : public AziendaDiProva::Azienda
{
public:
    // The ids returned for the documents link the charges to them, so the documents must be
    // inserted before the charges. Nothing is summed here: a changed amount has to be followed by
    // hand through the totals and percentages expected in stampa_data().
    Azienda()
    {
        copiaPagine({QStringLiteral("mnuStatistiche.HTM")});
        auto c = connessione();
        // A result of 0 means that the update found no row, and only then is one inserted. Coda3
        // comes back in the list as the suffix of credit notes, "Nr. 2 NC", while the empty Coda
        // leaves invoice 1 as plain "Nr. 1".
        if (c->Esegui(QStringLiteral("UPDATE DatiStudio SET Coda = '', Coda2 = 'B', Coda3 = 'NC'")) == 0)
            InserisciRiga(
                QStringLiteral("DatiStudio"),
                {{"Sigla", "0001"}, {"Denominazione", "Studio"}, {"Coda", ""}, {"Coda2", "B"}, {"Coda3", "NC"}});
        // Customer 99 is charged below but gets no row here, so the detailed list has to print
        // question marks in place of the name.
        InserisciRiga(QStringLiteral("Rubrica"), {{"Codice", 10}, {"RagioneSociale", "Alfa srl"}});
        InserisciRiga(QStringLiteral("Rubrica"), {{"Codice", 20}, {"RagioneSociale", "Beta spa"}});
        // This code is stored with four leading blanks, yet the list shows it as "12" and the
        // window accepts "12" as the selection. Without the blanks here the rows of stampa_data()
        // would no longer prove that.
        InserisciRiga(QStringLiteral("Raggruppamenti"), {{"Codice", "    12"}, {"Descrizione", "Gruppo dodici"}});
        InserisciRiga(QStringLiteral("Raggruppamenti"), {{"Codice", "G1"}, {"Descrizione", "Gruppo uno"}});
        // C has no grouping and X, charged below, is not among the services. By grouping both fall
        // on the line without a code, together with the charge without a service: 10 + 5 + 0 = 15.
        for (const auto &[sigla, descrizione, raggruppamento] :
             {std::tuple{"A", "Servizio A", QVariant("    12")}, std::tuple{"B", "Servizio B", QVariant("G1")},
              std::tuple{"C", "Servizio C", QVariant()}, std::tuple{"O'K", "Apostrofo", QVariant("G1")}})
            InserisciRiga(
                QStringLiteral("Programmi"),
                {{"SiglaProgramma", sigla}, {"Descrizione", descrizione}, {"CodRaggruppamento", raggruppamento}});
        const qint32 f1 = documento(1, "2026-01-15", 1, 0);
        const qint32 f5 = documento(5, "2026-03-10 10:30:00", 1, 6);
        // The sign lives on the document alone. Charges of credit notes are entered as positive
        // amounts and count as negative through SegnoMovimento: A in the default period is 100 +
        // 200 - 30 = 270.
        const qint32 nc2 = documento(2, "2026-04-01", -1, 0);
        // This invoice and the credit note after it carry the same amount on the same day, so a
        // period of just 31/12/2025 has movements but a total of zero.
        const qint32 f9 = documento(9, "2025-12-31", 1, 0);
        const qint32 nc7 = documento(7, "2025-12-31", -1, 0);
        const qint32 f3 = documento(3, "2026-07-01", 1, 0);
        // A null service is stored as a database null, not as an empty text. Document 0 stands for
        // no invoice at all: its 700 must appear in no total, not even with an open end date.
        const struct
        {
            qint32 documento;
            const char *sigla;
            int cliente;
            qint64 euro;
        } addebiti[] = {{f1, "A", 10, 100},  {f1, "B", 10, 50},   {f1, nullptr, 99, 10}, {f1, "X", 10, 5},
                        {f1, "O'K", 10, 35}, {f1, "C", 10, 0},    {f5, "A", 20, 200},    {nc2, "A", 20, 30},
                        {nc2, "B", 10, 50},  {f9, "A", 10, 1000}, {nc7, "A", 10, 1000},  {f3, "A", 10, 500},
                        {0, "A", 10, 700}};
        for (const auto &a : addebiti)
            InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                          {{"IDFatturaEmessa", a.documento},
                           {"codSiglaPrestazione", a.sigla ? QVariant(QString::fromLatin1(a.sigla)) : QVariant()},
                           {"codRubrica", a.cliente},
                           {"Importo", Currency::daUnita(a.euro).comeVariant()}});
    }

private:
    // The value returned is used as IDFatturaEmessa of the charges. The date is passed as ISO
    // text, with or without a time, and segno is 1 for invoices and -1 for credit notes.
    qint32 documento(int numero, const char *data, int segno, int sezionale)
    {
        return InserisciRiga(QStringLiteral("FattureEmesse"), {{"NumeroDocumento", numero},
                                                               {"DataDocumento", QString::fromLatin1(data)},
                                                               {"SegnoMovimento", segno},
                                                               {"Sezionale", sezionale}});
    }
};

// The PDF's text, every run of blanks as one.
QString Testo(const QString &pdf)
{
    // Only blanks and tabs are merged; line ends stay. The row without an end date needs them,
    // because it expects the heading to break right after the start date.
    return ParolePdf::Testo(pdf).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

const QString Titolo = QStringLiteral("Elenco prestazioni");

} // namespace

// QtTest runs init() and cleanup() around each test function and around each row of its data
// table, so every run gets its own company, window and print set-up and no settings carry over.
class TestFrmStatistiche : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void predefiniti();
    void opzioni();
    void stampa_data();
    void stampa();
    void senzaStampa_data();
    void senzaStampa();

private:
    void apri();
    // Valid only between init() and cleanup(), since it goes through m_f.
    tqExplorerBar *f() const { return m_f->frame(); }

    // Declared first so that it is destroyed last: the window in m_f is given a pointer to the
    // messages held by this company.
    std::unique_ptr<Azienda> m_a;
    std::unique_ptr<FinestraDiProva<frmStatistiche>> m_f;
    std::unique_ptr<StampaDiProva> m_pdf;
};

// The clock is fixed before the window is built, because the default period is taken from it. With
// the real date the expected 15/06/2026 and all totals up to that day would change from one day to
// the next.
void TestFrmStatistiche::init()
{
    Orologio::Imposta([] { return QDateTime(QDate(2026, 6, 15), QTime(9, 0)); });
    m_a = std::make_unique<Azienda>();
    m_f = std::make_unique<FinestraDiProva<frmStatistiche>>(&m_a->messaggi);
    m_pdf = std::make_unique<StampaDiProva>();
}

// The window goes before the company whose messages it points to. The clock is cleared last, so
// that the fixed date does not reach tests run later in the same process.
void TestFrmStatistiche::cleanup()
{
    m_f.reset();
    m_pdf.reset();
    m_a.reset();
    Orologio::Imposta({});
}

// A QCOMPARE that fails in here returns from this helper only; the calling test is marked as
// failed but goes on with its next statement.
void TestFrmStatistiche::apri()
{
    m_f->apri();
    QCOMPARE(f()->Visualizza(), 2);
}

void TestFrmStatistiche::predefiniti()
{
    apri();
    QCOMPARE(m_f->finestra()->windowTitle(), Titolo);
    // With the clock at 15/06/2026 the period starts on the first day of that year and ends on the
    // clock's own day.
    QCOMPARE(m_f->controllo<QLineEdit>("txtDa")->text(), QStringLiteral("01/01/2026"));
    QCOMPARE(m_f->controllo<QLineEdit>("txtA")->text(), QStringLiteral("15/06/2026"));
    QVERIFY(m_f->controllo<QRadioButton>("optPrestazione")->isChecked());
    // A selection box opens only when its check box is ticked, and the check box of the groupings
    // only when the ordering by grouping is chosen. opzioni() walks through these steps.
    QVERIFY(!m_f->controllo<QLineEdit>("txtPrestazione")->isEnabled());
    QVERIFY(!m_f->controllo<QLineEdit>("txtRaggruppamento")->isEnabled());
    QVERIFY(!m_f->controllo<QCheckBox>("chkRaggruppamento")->isEnabled());
    QVERIFY(f()->aDati(5).HaElencoF4());
    QVERIFY(f()->aDati(7).HaElencoF4());
}

void TestFrmStatistiche::opzioni()
{
    apri();
    auto *dettaglio = m_f->controllo<QCheckBox>("chkDettaglio");
    auto *cliente = m_f->controllo<QCheckBox>("chkCliente");
    // The two details exclude each other.
    dettaglio->setChecked(true);
    // setChecked() emits toggled but not clicked, so the exclusion must follow the state of the
    // boxes. If it were tied to clicks alone, this check would fail. It is tried in both
    // directions, since each box has to clear the other.
    cliente->setChecked(true);
    QVERIFY(!dettaglio->isChecked());
    dettaglio->setChecked(true);
    QVERIFY(!cliente->isChecked());
    QCOMPARE(m_f->finestra()->Dettaglio(), DettaglioStatistiche::Movimenti);

    // A service chosen, then the grouping ordering: the service is ignored.
    m_f->controllo<QCheckBox>("chkPrestazione")->setChecked(true);
    QVERIFY(m_f->controllo<QLineEdit>("txtPrestazione")->isEnabled());
    m_f->controllo<QLineEdit>("txtPrestazione")->setText(QStringLiteral("A"));
    QCOMPARE(m_f->finestra()->Parametri().selezione, QStringLiteral("A"));
    // The service "A" was ticked and typed before this change of ordering. The selection must come
    // back empty, or a service code would be used to filter groupings.
    m_f->controllo<QRadioButton>("optRaggruppamento")->setChecked(true);
    QVERIFY(!m_f->controllo<QCheckBox>("chkPrestazione")->isEnabled());
    QVERIFY(!m_f->controllo<QLineEdit>("txtPrestazione")->isEnabled());
    QVERIFY(m_f->controllo<QCheckBox>("chkRaggruppamento")->isEnabled());
    // Enabling the check box is not enough: the text box waits for the tick made below.
    QVERIFY(!m_f->controllo<QLineEdit>("txtRaggruppamento")->isEnabled());
    QVERIFY(m_f->finestra()->Parametri().perRaggruppamento);
    QCOMPARE(m_f->finestra()->Parametri().selezione, QString());
    m_f->controllo<QCheckBox>("chkRaggruppamento")->setChecked(true);
    QVERIFY(m_f->controllo<QLineEdit>("txtRaggruppamento")->isEnabled());
}

void TestFrmStatistiche::stampa_data()
{
    QTest::addColumn<QStringList>("impostazioni"); // "control=value" in order
    // The step at which printing is cancelled; -1 lets it run to the end.
    QTest::addColumn<int>("annullaAlPasso");
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");
    // Whether the PDF must contain an italic font; it is checked both ways, so false means that
    // none may be there.
    QTest::addColumn<bool>("corsivo");

    const QString periodo = QStringLiteral("Elenco prestazioni erogate dal 01/01/2026 al 15/06/2026");
    // The period's total is 200 from invoice 1, plus 200 from n.5, less 80 from the credit note:
    // 320. The shares follow from it, such as 270 / 320 = 84,375, printed as 84,38. B is invoiced
    // and credited for 50 and keeps its line at 0,00.
    QTest::newRow("predefiniti") << QStringList() << -1
                                 << QStringList{periodo,
                                                QStringLiteral("15/06/2026 Pag. 1"),
                                                QStringLiteral("- ???????????????? 10,00 3,13 %"),
                                                QStringLiteral("A - Servizio A 270,00 84,38 %"),
                                                QStringLiteral("B - Servizio B 0,00 0,00 %"),
                                                QStringLiteral("O'K - Apostrofo 35,00 10,94 %"),
                                                QStringLiteral("X - ???????????????? 5,00 1,56 %"),
                                                QStringLiteral("100,00 %"),
                                                QStringLiteral("TOTALE 320,00")}
                                 << QStringList{QStringLiteral("Nr."), QStringLiteral("Raggruppamenti"),
                                                QStringLiteral("Dettaglio")}
                                 << false;
    // The share of the period, not of the selection.
    QTest::newRow("una prestazione") << QStringList{QStringLiteral("chkPrestazione=1"),
                                                    QStringLiteral("txtPrestazione=O'K")}
                                     << -1
                                     << QStringList{QStringLiteral("O'K - Apostrofo 35,00 10,94 %"),
                                                    QStringLiteral("TOTALE 35,00")}
                                     << QStringList{QStringLiteral("Servizio A"), QStringLiteral("100,00 %")} << false;
    // The order of the settings matters: service A is chosen first and the ordering changed
    // afterwards. The total of 320,00 shows that the earlier choice no longer filters anything.
    QTest::newRow("per raggruppamento") << QStringList{QStringLiteral("chkPrestazione=1"),
                                                       QStringLiteral("txtPrestazione=A"),
                                                       QStringLiteral("optRaggruppamento=1")}
                                        << -1
                                        << QStringList{QStringLiteral("Raggruppamenti"),
                                                       QStringLiteral("- ???????????????? 15,00 4,69 %"),
                                                       QStringLiteral("12 - Gruppo dodici 270,00 84,38 %"),
                                                       QStringLiteral("G1 - Gruppo uno 35,00 10,94 %"),
                                                       QStringLiteral("TOTALE 320,00")}
                                        << QStringList{QStringLiteral("Servizio A")} << false;
    // Number and date of document 5 are looked for as two separate texts, so whatever the
    // extraction puts between them does not matter.
    QTest::newRow("dettaglio movimenti") << QStringList{QStringLiteral("chkDettaglio=1")} << -1
                                         << QStringList{QStringLiteral("Dettaglio prestazioni"),
                                                        QStringLiteral("Nr. 1 del 15/01/2026 10 - Alfa srl 100,00"),
                                                        QStringLiteral("Nr. 5/TD16"),
                                                        QStringLiteral("del 10/03/2026 20 - Beta spa 200,00"),
                                                        QStringLiteral("Nr. 2 NC del 01/04/2026 20 - Beta spa -30,00"),
                                                        QStringLiteral(
                                                            "Nr. 1 del 15/01/2026 99 - ????????????????? 10,00")}
                                         << QStringList{QStringLiteral("per cliente")} << false;
    // Under a customer the movements are printed without the name, which stands on the line above
    // with the subtotal: 200 - 30 = 170 for customer 20, and 100 + 170 = 270 for the grouping.
    QTest::newRow("dettaglio per cliente")
        << QStringList{QStringLiteral("optRaggruppamento=1"), QStringLiteral("chkRaggruppamento=1"),
                       QStringLiteral("txtRaggruppamento=12"), QStringLiteral("chkCliente=1")}
        << -1
        << QStringList{QStringLiteral("Raggruppamenti con dettaglio prestazioni per cliente"),
                       QStringLiteral("12 - Gruppo dodici 270,00 84,38 %"),
                       QStringLiteral("10 - Alfa srl 100,00"),
                       QStringLiteral("20 - Beta spa 170,00"),
                       QStringLiteral("del 10/03/2026 200,00"),
                       QStringLiteral("Nr. 2 NC del 01/04/2026 -30,00")}
        << QStringList{QStringLiteral("Gruppo uno")} << true;
    // An empty end date leaves the period open, so the invoice of 01/07/2026 comes in: A is 270 +
    // 500 = 770 and the total 320 + 500 = 820.
    QTest::newRow("senza data fine") << QStringList{QStringLiteral("txtA=")} << -1
                                     << QStringList{QStringLiteral("Elenco prestazioni erogate dal 01/01/2026\n"),
                                                    QStringLiteral("A - Servizio A 770,00"),
                                                    QStringLiteral("TOTALE 820,00")}
                                     << QStringList{QStringLiteral(" al ")} << false;
    // Invoices and credit notes that cancel: no percentages at all.
    QTest::newRow("totale del periodo zero")
        << QStringList{QStringLiteral("txtDa=31/12/2025"), QStringLiteral("txtA=31/12/2025")} << -1
        << QStringList{QStringLiteral("A - Servizio A 0,00"), QStringLiteral("TOTALE 0,00")}
        << QStringList{QStringLiteral("%")} << false;
    // Cancelled after the first line: the totals of what was printed.
    QTest::newRow("interrotta") << QStringList() << 1
                                << QStringList{QStringLiteral("- ???????????????? 10,00 3,13 %"),
                                               QStringLiteral("TOTALE 10,00")}
                                << QStringList{QStringLiteral("Servizio A")} << false;
}

void TestFrmStatistiche::stampa()
{
    QFETCH(QStringList, impostazioni);
    QFETCH(int, annullaAlPasso);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);
    QFETCH(bool, corsivo);

    // The answer to the print request has to be ready before the click on OK, which starts the
    // run.
    m_pdf->Rispondi(DestinazioneStampa::Pdf, annullaAlPasso);
    apri();
    for (const QString &i : impostazioni) {
        const QString nome = i.section(QLatin1Char('='), 0, 0);
        // Everything after the first "=" is the value, so "txtA=" gives an empty text and clears
        // the box.
        const QString valore = i.section(QLatin1Char('='), 1);
        QWidget *c = m_f->finestra()->findChild<QWidget *>(nome);
        // A misspelt control name fails here with that name, instead of leaving the setting out
        // unnoticed.
        QVERIFY2(c, qPrintable(nome));
        if (auto *box = qobject_cast<QLineEdit *>(c))
            box->setText(valore);
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            b->setChecked(valore == QLatin1String("1"));
    }
    // The checks below do not wait, so they rely on the list being finished when the click
    // returns.
    QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);
    // This holds for the cancelled run too: stopping the print gives no message.
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // The card stays for the next run.
    QVERIFY(m_f->finestra());
    QCOMPARE(f()->Visualizza(), 2);

    const QStringList file = cMotoreStampa::FileProva().filter(QStringLiteral(".pdf"));
    // Exactly one PDF is required, which also makes the constFirst() calls below valid.
    QCOMPARE(file.size(), 1);
    const QString testo = Testo(file.constFirst());
    // Each text is looked for anywhere in the PDF, so the order of the lines is not checked here.
    for (const QString &t : presenti)
        QVERIFY2(testo.contains(t), qPrintable(t + QStringLiteral(" manca in:\n") + testo));
    for (const QString &t : assenti)
        QVERIFY2(!testo.contains(t), qPrintable(t + QStringLiteral(" presente in:\n") + testo));
    // The customers' movements are in italics.
    const QString font = ParolePdf::Esegui(QStringLiteral("pdffonts"), {file.constFirst()});
    QCOMPARE(font.contains(QStringLiteral("Italic")), corsivo);
}

void TestFrmStatistiche::senzaStampa_data()
{
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("messaggio");

    QTest::newRow("fine prima dell'inizio")
        << QStringLiteral("10/05/2026") << QStringLiteral("01/05/2026") << QStringLiteral("Intervallo date errato!");
    // The oldest document is of 31/12/2025, so the whole of 2020 is a valid interval with nothing
    // in it.
    QTest::newRow("periodo vuoto") << QStringLiteral("01/01/2020") << QStringLiteral("31/12/2020")
                                   << QStringLiteral("Nessuna prestazione nel periodo richiesto!");
}

// No answer for the printer is prepared, because both rows must stop before printing: one message,
// no file, and the card still open to correct the dates.
void TestFrmStatistiche::senzaStampa()
{
    QFETCH(QString, da);
    QFETCH(QString, a);
    QFETCH(QString, messaggio);

    apri();
    m_f->controllo<QLineEdit>("txtDa")->setText(da);
    m_f->controllo<QLineEdit>("txtA")->setText(a);
    QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);
    // Comparing the whole list also proves that no second message follows the first.
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    QCOMPARE(f()->Visualizza(), 2);
}

PROVA_MAIN(TestFrmStatistiche)
} // namespace tst_statistiche

#include "tst_statistiche.moc"
