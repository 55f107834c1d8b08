// The customer statement's store over a real company: a customer's open
// documents of every series with what was collected, the collections of the
// ticked rows written with their items' closing in one transaction (and none
// of them when the database refuses one), the customer's block and charges,
// and the balance pane, its pieces byte for byte and its data escaped.
#include "support/AziendaIncassi.h"

#include "collections/ArchivioSaldaconto.h"
#include "collections/PresentazioneIncassi.h"
#include "common/Connessione.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <memory>

namespace tst_archiviosaldaconto {

namespace {

// The frame before the three paragraphs, up to the opening of the middle cell; Dx closes it. The
// blanks between the tags are part of the comparison, so they can't be tidied up.
const QString Sx = QStringLiteral("<div align=\"center\">  <center>  <table border=\"0\" cellspacing=\"0\" "
                                  "cellpadding=\"0\">    <tr>      <td width=\"5%\" class=\"TestoTitolo\">      "
                                  "</td>      <td width=\"90%\" class=\"TestoNormale\">");
// One paragraph of the pane. The text is joined after arg has run, so a percent sign in it would
// not be taken for a place to fill.
QString paragrafo(const char *allineamento, const QString &testo)
{
    return QStringLiteral("        <p align=\"%1\" style=\"margin-top: 0; margin-bottom: 0\">")
               .arg(QLatin1String(allineamento)) +
           testo + QStringLiteral("</p>");
}
const QString Dx = QStringLiteral("      </td>      <td width=\"5%\" class=\"TestoTitolo\">      </td>    </tr>  "
                                  "</table></div>");
// Builds the expected pane from warning, note and balance, in that order. An empty text still
// gives its paragraph, so the pane has the same three paragraphs whatever there is to say.
QString blocco(const QString &avviso, const QString &nota, const QString &saldo)
{
    return Sx + paragrafo("center", avviso) + paragrafo("left", nota) + paragrafo("center", saldo) + Dx;
}
const QString Avviso = QStringLiteral("<font color=\"#FF0000\"><B>ATTENZIONE!!!<BR>Fatturazione sospesa</B></font>");
// The amount is given already formatted, so the expected text doesn't depend on the formatting
// being tested.
QString saldo(const char *importo)
{
    return QStringLiteral("<font color=\"#FF0000\"><B>Saldo Euro %1</B></font>").arg(QLatin1String(importo));
}
// The narrow empty cell that opens and closes the rows of both tables in pannelloTabelle.
const QString Vuota = QStringLiteral("  <td width=\"2%\" class=\"TestoTitolo\">  </td>");

} // namespace

// Each test writes documents under the customer's code 7 and asks the store about m_rossi, the id
// returned when the customer was created. Saved results are read again through AziendaIncassi, not
// from the rows passed to the store.
class TestArchivioSaldaconto : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void documentiAperti();
    void salva_data();
    void salva();
    void salvaRifiutata();
    void bloccoEAddebiti();
    void pannello_data();
    void pannello();
    void pannelloTabelle();

private:
    // A new store at each call, so a check after Salva or Sblocca reads the database and not
    // something kept by an earlier object.
    ArchivioSaldaconto archivio() const { return ArchivioSaldaconto(m_a->connessione()); }
    // The customer's pane from what the store reads.
    QString pannelloHtml(bool conRiga) const
    {
        return PresentazioneIncassi::HtmlSaldoCliente(archivio().Saldo(m_rossi), conRiga);
    }
    std::unique_ptr<AziendaIncassi> m_a;
    // The id of customer 7, set by init and needed by the store's calls and by blocco. documento
    // and addebito take the code 7 instead, so the two numbers are not interchangeable.
    qint32 m_rossi = 0;
};

// Runs before each test function and each data row, giving it a company with this customer and no
// documents, blocks or charges for the customer yet.
void TestArchivioSaldaconto::init()
{
    m_a = std::make_unique<AziendaIncassi>();
    m_rossi = m_a->cliente(7, QStringLiteral("Rossi Srl"));
}

void TestArchivioSaldaconto::cleanup()
{
    // Frees the company before the next init, which would otherwise construct the new one while
    // the old one still existed.
    m_a.reset();
}

// Every series, by date then number; closed documents and other customers' left out.
void TestArchivioSaldaconto::documentiAperti()
{
    m_a->cliente(8, QStringLiteral("Bianchi Spa"));
    // The documents are written in the order b, a, c and expected as c, b, a, so neither the ids
    // nor the order of writing can give the right answer. On the shared date, 3 comes before 12
    // only if numbers are compared as numbers: as text "12" would come first.
    const qint32 b = m_a->documento(7, 3, QDate(2024, 3, 5), QStringLiteral("50,00"), -1, false, 2);
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    // The extra decimal must not show: amount and residue of this row are both expected as 20,00.
    // Its series, 7, differs from those of the other two, and it must be listed with them.
    const qint32 c = m_a->documento(7, 1, QDate(2024, 2, 1), QStringLiteral("20,004"), 1, false, 7);
    // Closed, and dated before all the open ones, so it would head the list if the filter failed.
    // The next document does the same for the filter on the customer.
    m_a->documento(7, 13, QDate(2024, 1, 1), QStringLiteral("10,00"), 1, true);
    m_a->documento(8, 14, QDate(2024, 1, 1), QStringLiteral("10,00"));
    // Two collections on one document must give one row with their sum: 30 + 10 = 40 collected,
    // 100 - 40 = 60 left.
    m_a->incasso(a, QDate(2024, 3, 6), QStringLiteral("30,00"));
    m_a->incasso(a, QDate(2024, 3, 7), QStringLiteral("10,00"));
    // For a credit note both amounts are negative, and the residue keeps the sign: -50 - (-5) =
    // -45.
    m_a->incasso(b, QDate(2024, 3, 7), QStringLiteral("-5,00"));
    QStringList righe;
    for (const RigaSaldaconto &r : archivio().DocumentiAperti(m_rossi))
        righe << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(r.id)
                     .arg(r.numeroDocumento)
                     .arg(r.importo.formatta(), r.incassato.formatta(), r.Residuo().formatta());
    QCOMPARE(righe, (QStringList{QStringLiteral("%1|1|20,00|0,00|20,00").arg(c),
                                 QStringLiteral("%1|3|-50,00|-5,00|-45,00").arg(b),
                                 QStringLiteral("%1|12|100,00|40,00|60,00").arg(a)}));
    // An id of 0, no customer chosen, gives an empty list and not an error.
    QVERIFY(archivio().DocumentiAperti(0).empty());
}

// The amount typed for each document, empty when its row is not ticked, then what each must hold
// afterwards. Document A starts with 30 of 100 already collected, B is a credit note of -30 with
// nothing collected.
void TestArchivioSaldaconto::salva_data()
{
    QTest::addColumn<QString>("daIncassareA"); // invoice 100 with 30 collected; "" not ticked
    QTest::addColumn<QString>("daIncassareB"); // credit note -30
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("incassiA");
    QTest::addColumn<QStringList>("incassiB");
    QTest::addColumn<bool>("chiusaA");
    QTest::addColumn<bool>("chiusaB");
    // The collection that was there before the save. It heads each expected list for A because
    // saving must add rows and leave this one as it was.
    const QString primo = QStringLiteral("06/03/2024|0|Acconto||30,00");
    // 30 + 70 = 100 closes A. B is not ticked, so it gets no collection and stays open.
    QTest::newRow("fattura intera, altro")
        << "70,00"
        << "" << 0 << QStringList{primo, QStringLiteral("15/03/2024|0|Incasso fatt. n. 12 del 05/03/2024|1100|70,00")}
        << QStringList() << true << false;
    // 30 + 50 = 80 leaves 20 on A, which therefore stays open. The note ends with the phrase of
    // the type, absent for type 0 in the row above.
    QTest::newRow("fattura in parte, contanti")
        << "50,00"
        << "" << 1
        << QStringList{primo, QStringLiteral("15/03/2024|1|Incasso fatt. n. 12 del 05/03/2024 in contanti|1100|50,00")}
        << QStringList() << false << false;
    // Each document is judged on its own balance: B closes at -30 - (-30) = 0 while A stays open
    // with 20 left. The note's opening words also follow the document, "Saldo nota di credito" for
    // B.
    QTest::newRow("fattura e nota di credito, bonifico")
        << "50,00"
        << "-30,00" << 4
        << QStringList{primo, QStringLiteral("15/03/2024|4|Incasso fatt. n. 12 del 05/03/2024 con bonifico|1100|50,00")}
        << QStringList{QStringLiteral(
               "15/03/2024|4|Saldo nota di credito n. 2 del 06/03/2024 con bonifico|1100|-30,00")}
        << false << true;
}

void TestArchivioSaldaconto::salva()
{
    QFETCH(QString, daIncassareA);
    QFETCH(QString, daIncassareB);
    QFETCH(int, tipo);
    QFETCH(QStringList, incassiA);
    QFETCH(QStringList, incassiB);
    QFETCH(bool, chiusaA);
    QFETCH(bool, chiusaB);
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    const qint32 b = m_a->documento(7, 2, QDate(2024, 3, 6), QStringLiteral("30,00"), -1);
    m_a->incasso(a, QDate(2024, 3, 6), QStringLiteral("30,00"), 0, QStringLiteral("Acconto"));
    // The rows come by date, so index 0 is A (05/03) and index 1 is B (06/03). The size is checked
    // first, because the lines below use both indexes.
    std::vector<RigaSaldaconto> righe = archivio().DocumentiAperti(m_rossi);
    QCOMPARE(int(righe.size()), 2);
    // The tick and the amount are separate fields of the row; here an empty text in the data
    // leaves the row without a tick.
    righe[0].spuntata = !daIncassareA.isEmpty();
    righe[0].daIncassare = AziendaIncassi::euro(daIncassareA);
    righe[1].spuntata = !daIncassareB.isEmpty();
    righe[1].daIncassare = AziendaIncassi::euro(daIncassareB);
    const QDateTime adesso(QDate(2024, 3, 15), QTime(9, 0));
    // Date, type, account and writing time are given once for the whole save; the amount comes
    // from each ticked row, and the note is composed for each document.
    archivio().Salva(righe, {.dataIncasso = QDate(2024, 3, 15),
                             .tipoIncasso = quint8(tipo),
                             .contoIncasso = QStringLiteral("1100"),
                             .dataSistema = adesso});
    QCOMPARE(m_a->incassi(a), incassiA);
    QCOMPARE(m_a->incassi(b), incassiB);
    QCOMPARE(m_a->chiusa(a), chiusaA);
    QCOMPARE(m_a->chiusa(b), chiusaB);
    // Counts the rows stamped with the time passed to Salva, compared to the minute. The
    // collection written beforehand must not be among them, hence the -1: in the last data row
    // that is 2 - 1 + 1 = 2.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT COUNT(*) FROM Incassi WHERE DataSistema IS NOT NULL AND "
                                        "substr(DataSistema, 1, 16) = '2024-03-15 09:00'"))
                 .toInt(),
             incassiA.size() - 1 + incassiB.size());
}

// The database refuses the second document's closing: nothing of the save stays.
void TestArchivioSaldaconto::salvaRifiutata()
{
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    const qint32 b = m_a->documento(7, 13, QDate(2024, 3, 6), QStringLiteral("40,00"));
    // The condition on NEW.ID lets the update of the first document pass and stops only that of
    // the second. A failure on both would not show that work already done for the first is undone.
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON FattureEmesse WHEN NEW.ID = %1 "
                                              "BEGIN SELECT RAISE(ABORT, 'archivio guasto'); END")
                                   .arg(b));
    std::vector<RigaSaldaconto> righe = archivio().DocumentiAperti(m_rossi);
    // 140,00 is exactly the two open amounts, 100 + 40, so both documents are due to close and the
    // save reaches the update that the trigger refuses.
    CalcoloSaldaconto::Distribuisci(righe, AziendaIncassi::euro(QStringLiteral("140,00")));
    bool rifiutata = false;
    try {
        archivio().Salva(righe, {.dataIncasso = QDate(2024, 3, 15),
                                 .tipoIncasso = 0,
                                 .contoIncasso = QString(),
                                 .dataSistema = QDateTime::currentDateTime()});
    } catch (const std::exception &e) {
        // The text of the trigger must be in the error. A save that failed for some other reason
        // would leave the flag false and not pass for the refusal wanted here.
        rifiutata = QString::fromUtf8(e.what()).contains(QStringLiteral("archivio guasto"));
    }
    QVERIFY(rifiutata);
    // The first document is the telling one: its own update was allowed, yet it must have neither
    // the collection nor the closed state.
    QCOMPARE(m_a->incassi(a), QStringList());
    QCOMPARE(m_a->incassi(b), QStringList());
    QVERIFY(!m_a->chiusa(a));
}

void TestArchivioSaldaconto::bloccoEAddebiti()
{
    // A customer without blocks gives an empty optional, and one without charges a count of 0.
    QVERIFY(!archivio().Blocco(m_rossi));
    QCOMPARE(archivio().Addebiti(m_rossi).conteggio, 0);
    const qint32 primo = m_a->blocco(m_rossi, QStringLiteral("Insoluto"));
    m_a->blocco(m_rossi, QStringLiteral("Secondo"));
    m_a->addebito(7);
    m_a->addebito(7);
    // A charge with a document id counts as invoiced. No document 99 is written here: the id on
    // the charge is enough to leave it out, so the message speaks of 2 and not 3.
    m_a->addebito(7, 99);
    // With two blocks the one written first is returned. Sblocca removes that row alone, so the
    // customer stays blocked and the second note comes up.
    QCOMPARE(archivio().Blocco(m_rossi)->id, primo);
    const AddebitiInSospeso a = archivio().Addebiti(m_rossi);
    QCOMPARE(PresentazioneIncassi::MessaggioAddebiti(a),
             QStringLiteral("Per il cliente 7 - Rossi Srl ci sono n. 2 importi da fatturare!"));
    archivio().Sblocca(primo);
    QCOMPARE(archivio().Blocco(m_rossi)->note, QStringLiteral("Secondo"));
}

// The balance line appears when a document is open or when the closed ones don't add up to zero.
// The rows try both conditions, then the block with and without a note.
void TestArchivioSaldaconto::pannello_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("senza documenti") << "nessuno" << blocco({}, {}, {});
    // Everything is collected but the item is still open, so the pane shows a balance of 0,00; the
    // same amounts on a closed document, in the next row, show nothing.
    QTest::newRow("partita aperta a saldo zero") << "aperta0" << blocco({}, {}, saldo("0,00"));
    QTest::newRow("tutto chiuso e incassato") << "chiuso" << blocco({}, {}, {});
    // The closed state doesn't hide a difference: 100 - 90 = 10 is still shown.
    QTest::newRow("chiuso con differenza") << "differenza" << blocco({}, {}, saldo("10,00"));
    // Invoices and credit notes are summed with their signs, 30 - 50 = -20, even though both
    // documents are closed.
    QTest::newRow("nota di credito") << "nota" << blocco({}, {}, saldo("-20,00"));
    // It is the block that brings up the warning, not its note: with an empty note the warning
    // stays and only the second paragraph is empty.
    QTest::newRow("blocco con nota vuota") << "bloccoVuoto" << blocco(Avviso, {}, {});
    QTest::newRow("blocco con nota da proteggere") << "bloccoNota" << blocco(Avviso, "A &lt;b&gt; &amp; C", {});
}

// Prepares the situation named by the row. "nessuno" matches no branch on purpose and leaves the
// customer with no documents and no block.
void TestArchivioSaldaconto::pannello()
{
    QFETCH(QString, caso);
    QFETCH(QString, atteso);
    if (caso == QLatin1String("aperta0")) {
        const qint32 d = m_a->documento(7, 1, QDate(2024, 3, 5), QStringLiteral("100,00"));
        m_a->incasso(d, QDate(2024, 3, 6), QStringLiteral("100,00"));
    } else if (caso == QLatin1String("chiuso")) {
        const qint32 d = m_a->documento(7, 1, QDate(2024, 3, 5), QStringLiteral("100,00"), 1, true);
        m_a->incasso(d, QDate(2024, 3, 6), QStringLiteral("100,00"));
    } else if (caso == QLatin1String("differenza")) {
        const qint32 d = m_a->documento(7, 1, QDate(2024, 3, 5), QStringLiteral("100,00"), 1, true);
        m_a->incasso(d, QDate(2024, 3, 6), QStringLiteral("90,00"));
    } else if (caso == QLatin1String("nota")) {
        m_a->documento(7, 1, QDate(2024, 3, 5), QStringLiteral("30,00"), 1, true);
        m_a->documento(7, 2, QDate(2024, 3, 6), QStringLiteral("50,00"), -1, true);
    } else if (caso == QLatin1String("bloccoVuoto")) {
        m_a->blocco(m_rossi, QString());
    } else if (caso == QLatin1String("bloccoNota")) {
        m_a->blocco(m_rossi, QStringLiteral("A <b> & C"));
    }
    QCOMPARE(pannelloHtml(true), atteso);
    // Without a current row there is no block, and nothing else here.
    QCOMPARE(pannelloHtml(false), QString());
}

// The open pro-formas and the charges neither invoiced nor on a pro-forma, byte for byte.
void TestArchivioSaldaconto::pannelloTabelle()
{
    // The one pro-forma expected in the table. It is stored as 1234,5 and must be shown as
    // 1.234,50, with the thousands point and two decimals.
    m_a->InserisciRiga(QStringLiteral("FattureProForma"),
                       {{QStringLiteral("codRubrica"), 7},
                        {QStringLiteral("NumeroDocumento"), 4},
                        {QStringLiteral("DataDocumento"), QDate(2024, 2, 3)},
                        {QStringLiteral("Importo"), AziendaIncassi::euro(QStringLiteral("1234,5")).comeVariant()},
                        {QStringLiteral("PartitaChiusa"), false}});
    // A closed pro-forma, which must not appear. It differs from the first in its number, date and
    // amount, so it would be easy to recognise in a failed comparison.
    m_a->InserisciRiga(QStringLiteral("FattureProForma"),
                       {{QStringLiteral("codRubrica"), 7},
                        {QStringLiteral("NumeroDocumento"), 5},
                        {QStringLiteral("DataDocumento"), QDate(2024, 2, 4)},
                        {QStringLiteral("Importo"), AziendaIncassi::euro(QStringLiteral("1")).comeVariant()},
                        {QStringLiteral("PartitaChiusa"), true}});
    // A 0 in both document ids marks a charge that is on neither an invoice nor a pro-forma, so it
    // is listed. The angle brackets in its text must come out escaped.
    m_a->InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                       {{QStringLiteral("codRubrica"), 7},
                        {QStringLiteral("IDFatturaEmessa"), 0},
                        {QStringLiteral("IDFatturaProForma"), 0},
                        {QStringLiteral("RigaInFattura"), QStringLiteral("Canone <marzo>")},
                        {QStringLiteral("Importo"), AziendaIncassi::euro(QStringLiteral("10")).comeVariant()}});
    // Not invoiced, but already on a pro-forma: the id 1 is enough to keep it out of the charges,
    // where it would be asked for twice.
    m_a->InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                       {{QStringLiteral("codRubrica"), 7},
                        {QStringLiteral("IDFatturaEmessa"), 0},
                        {QStringLiteral("IDFatturaProForma"), 1},
                        {QStringLiteral("RigaInFattura"), QStringLiteral("Sulla pro-forma")},
                        {QStringLiteral("Importo"), AziendaIncassi::euro(QStringLiteral("20")).comeVariant()}});
    // A title, a row of headings and one row for each open pro-forma. The five cells of a row add
    // up to the full width: 2 + 40 + 26 + 30 + 2 = 100.
    const QString proforma =
        QStringLiteral("<div align=\"center\">  <center>  <p class=\"TestoTitolo\">  Fatture ProForma  </p>  <table "
                       "border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr>") +
        Vuota +
        QStringLiteral("  <td width=\"40%\" class=\"TestoTitolo\">  Data  </td>  <td width=\"26%\" "
                       "class=\"TestoTitolo\" align=\"right\">  Numero  </td>  <td width=\"30%\" "
                       "class=\"TestoTitolo\" align=\"right\">  Importo  </td>") +
        Vuota + QStringLiteral("</tr><tr>") + Vuota +
        QStringLiteral("  <td width=\"40%\" class=\"TestoNormale\">03/02/2024  </td>  <td width=\"26%\" "
                       "class=\"TestoNormale\" align=\"right\">4  </td>  <td width=\"30%\" class=\"TestoImporto\" "
                       "align=\"right\">1.234,50  </td>") +
        Vuota + QStringLiteral("</tr>  </table></div>");
    // This table has no row of headings: the charge follows its title directly, with two cells for
    // text and amount between the empty ones, 2 + 71 + 25 + 2 = 100.
    const QString addebiti =
        QStringLiteral("<div align=\"center\">  <center>  <p class=\"TestoTitolo\">  Importi da fatturare  </p>  "
                       "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr>") +
        Vuota +
        QStringLiteral("  <td width=\"71%\" class=\"TestoNormale\">Canone &lt;marzo&gt;  </td>  <td width=\"25%\" "
                       "class=\"TestoImporto\" align=\"right\">10,00  </td>") +
        Vuota + QStringLiteral("</tr>  </table></div>");
    // The pane comes first, then the pro-formas, then the charges. The pane is empty because
    // neither pro-formas nor charges enter the balance, which is made from issued documents.
    QCOMPARE(pannelloHtml(true), blocco({}, {}, {}) + proforma + addebiti);
    // Without a current row only the pane goes away; the two tables concern the customer and stay.
    QCOMPARE(pannelloHtml(false), proforma + addebiti);
}

PROVA_MAIN(TestArchivioSaldaconto)
} // namespace tst_archiviosaldaconto

#include "tst_archiviosaldaconto.moc"
