// The printed customer list on a real company database: the customers of
// each order and range, the pages read back from the PDF with pdftotext and
// the export file read back as the spreadsheet it is.
#include "support/AziendaGruppi.h"
#include "support/ParolePdf.h"

#include "common/Connessione.h"
#include "customers/StampaElencoNominativi.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QXmlStreamReader>
#include <QtTest>

namespace tst_stampaelenconominativi {

using Ordine = SceltaElencoNominativi::Ordine;

namespace {

using namespace ParolePdf;

// The rows of the export file, each as "column=Type:value" cells joined by "|".
QStringList RigheEsportate(const QString &percorso)
{
    QFile f(percorso);
    // A missing file comes back as one telling row, so the comparison fails with a readable reason
    // and not with an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("file mancante")};
    // Index and Type are looked up by this namespace, whatever prefix the file uses; the elements
    // are matched by local name alone.
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    QXmlStreamReader xml(&f);
    QStringList righe;
    int colonna = 0;
    // The loop also ends on malformed XML, because atEnd becomes true on an error; the rows read
    // until then are returned.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("Row")) {
            righe.append(QString());
            colonna = 0;
        } else if (xml.name() == QLatin1String("Cell")) {
            // Columns count from 1. A cell without an Index follows the previous one, while an
            // Index jumps ahead: none, 5, none gives columns 1, 5, 6.
            const auto indice = xml.attributes().value(ss, QLatin1String("Index"));
            colonna = indice.isEmpty() ? colonna + 1 : indice.toInt();
        } else if (xml.name() == QLatin1String("Data")) {
            const QString tipo = xml.attributes().value(ss, QLatin1String("Type")).toString();
            // A Data element needs a Row before it, since last() requires a list that is not
            // empty.
            QString &riga = righe.last();
            // readElementText also decodes entities, so an escaped ampersand is compared as "&".
            // An empty Data still yields an entry such as "9=String:", while a cell without Data
            // yields nothing.
            riga += (riga.isEmpty() ? QString() : QStringLiteral("|")) + QString::number(colonna) + QLatin1Char('=') +
                    tipo + QLatin1Char(':') + xml.readElementText();
        }
    }
    return righe;
}

} // namespace

// Each test fills a fresh company database through m_a. The righe test reads the list's rows
// directly, while the other two run the whole print and examine the files it produced.
class TestStampaElencoNominativi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void righe_data();
    void righe();
    void elencoStampato();
    void nessunNominativo();

private:
    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<StampaDiProva> m_uscita;
    QWidget m_finestra;
};

void TestStampaElencoNominativi::init()
{
    // The company has to exist before the next lines put its code on line.
    m_a = std::make_unique<AziendaGruppi>();
    QString codice = AziendaGruppi::Codice;
    mDittaInLinea::ImpostaAziendaInLinea(codice);
    m_uscita = std::make_unique<StampaDiProva>();
    // The document name expected in elencoStampato, RUBRICACLIENTI0001, begins with this title in
    // capitals and without its space.
    m_finestra.setWindowTitle(QStringLiteral("Rubrica Clienti"));
}

void TestStampaElencoNominativi::cleanup()
{
    // Released in the reverse order of init: the print output first, then the company database.
    m_uscita.reset();
    m_a.reset();
}

// The customers listed for each order and range, one code per row (a
// customer with three branches gives three rows). The range boxes hold what
// the customer check leaves in them: customer codes; a name reaches them only
// when typed past the check.
void TestStampaElencoNominativi::righe_data()
{
    QTest::addColumn<Ordine>("ordine");
    QTest::addColumn<bool>("intervallo");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<QList<qint64>>("codici");
    using L = QList<qint64>;
    // Codes sort as numbers: as text, 5 would come after 40. Customer 10 appears three times, once
    // per branch.
    const L perCodice{5, 10, 10, 10, 12, 20, 25, 30, 40};
    // Names sort without regard to case or apostrophe: "Dangelo Luca" (30) precedes "D'Angelo
    // Mario" (12) because L comes before M. "Alfa snc" and "ALFA SNC" are equal, so 20 precedes
    // 25.
    const L perNome{40, 20, 25, 10, 10, 10, 30, 12, 5};
    QTest::newRow("codice") << Ordine::Codice << false << ""
                            << "" << perCodice;
    // The limits count only when the range is ticked; left in the boxes unticked, they change
    // nothing.
    QTest::newRow("codice, limiti senza spunta") << Ordine::Codice << false << "10"
                                                 << "12" << perCodice;
    QTest::newRow("codice, spunta senza limiti") << Ordine::Codice << true << ""
                                                 << "" << perCodice;
    QTest::newRow("codice dal 10") << Ordine::Codice << true << "10"
                                   << "" << L{10, 10, 10, 12, 20, 25, 30, 40};
    QTest::newRow("codice al 12") << Ordine::Codice << true << ""
                                  << "12" << L{5, 10, 10, 10, 12};
    QTest::newRow("codice dal 10 al 20") << Ordine::Codice << true << "10"
                                         << "20" << L{10, 10, 10, 12, 20};
    QTest::newRow("nome") << Ordine::RagioneSociale << false << ""
                          << "" << perNome;
    // The boxes hold codes: the range runs from the first customer to the
    // last one in name order.
    QTest::newRow("nome dal 10") << Ordine::RagioneSociale << true << "10"
                                 << "" << L{10, 10, 10, 30, 12, 5};
    // The upper limit takes in all three rows of customer 10, not just the first.
    QTest::newRow("nome al 10") << Ordine::RagioneSociale << true << ""
                                << "10" << L{40, 20, 25, 10, 10, 10};
    // As numbers 20 to 12 would be an empty range. By name it runs from "Alfa snc" to "D'Angelo
    // Mario" and takes in 25, 10 and 30 between them.
    QTest::newRow("nome dal 20 al 12") << Ordine::RagioneSociale << true << "20"
                                       << "12" << L{20, 25, 10, 10, 10, 30, 12};
    // Same name: the code decides.
    QTest::newRow("nome dal 25") << Ordine::RagioneSociale << true << "25"
                                 << "25" << L{25};
    // A name typed, with its apostrophe: the names that begin so.
    QTest::newRow("nome al D'ANGELO") << Ordine::RagioneSociale << true << ""
                                      << "D'ANGELO" << L{40, 20, 25, 10, 10, 10, 30, 12};
    // The apostrophe is ignored in the limit too, so "Dangelo Luca" (30) is included.
    QTest::newRow("nome dal D'ANGELO") << Ordine::RagioneSociale << true << "D'ANGELO"
                                       << "" << L{30, 12, 5};
    // With no order chosen the ticked range is ignored as well, and the customers come in the
    // order in which righe() creates them.
    QTest::newRow("nessun ordine") << Ordine::Nessuno << true << "10"
                                   << "12" << L{10, 10, 10, 5, 40, 20, 12, 25, 30};
}

void TestStampaElencoNominativi::righe()
{
    QFETCH(Ordine, ordine);
    QFETCH(bool, intervallo);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QList<qint64>, codici);
    // The customers are created in neither code nor name order, so a sorted result has to come
    // from the function under test. The returned key ties the branches to this customer.
    const qint32 beta = m_a->cliente(10, QStringLiteral("Beta srl"));
    for (int i = 0; i < 3; ++i)
        m_a->sede(beta, i, QStringLiteral("Via %1").arg(i), QString(), QString(), QString());
    m_a->cliente(5, QStringLiteral("Zeta spa"));
    m_a->cliente(40, QStringLiteral("alfa bis"));
    m_a->cliente(20, QStringLiteral("Alfa snc"));
    m_a->cliente(12, QStringLiteral("D'Angelo Mario"));
    m_a->cliente(25, QStringLiteral("ALFA SNC"));
    m_a->cliente(30, QStringLiteral("Dangelo Luca"));
    QList<qint64> letti;
    // Yields one entry per branch, and one for a customer without branches, so the codes alone
    // show both order and repetition.
    for (const RigaElencoNominativi &r : RigheElencoNominativi(m_a->connessione(), {ordine, intervallo, dal, al}))
        letti << r.codice;
    QCOMPARE(letti, codici);
}

// A customer with three branches: its code and names on the first line only,
// three full export rows; a customer without branches: one line.
void TestStampaElencoNominativi::elencoStampato()
{
    // The ampersand is there for the export: it must be escaped in the XML and read back
    // unchanged.
    const qint32 beta = m_a->cliente(10, QStringLiteral("Beta & C. srl"), QVariant(), QStringLiteral("01234567890"),
                                     QStringLiteral("BTACRL80A01H501U"));
    m_a->sede(beta, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
              QStringLiteral("RM"), QStringLiteral("06 1234"), QStringLiteral("06 5678"));
    m_a->sede(beta, 2, QStringLiteral("Via Po 2"), QStringLiteral("10100"), QStringLiteral("TORINO"),
              QStringLiteral("TO"));
    // A branch with no address and no telephone: it prints as a single line, with the fax beside
    // the town.
    m_a->sede(beta, 3, QString(), QString(), QStringLiteral("MILANO"), QStringLiteral("MI"), QString(),
              QStringLiteral("02 999"));
    // The calls above give no country, so it is set directly, and only for kind 0, the Via Roma
    // branch. That is why a single export row expects IT.
    m_a->connessione()->Esegui(QStringLiteral("UPDATE RubricaSedi SET Nazione = 'IT' WHERE TipoSede = 0"));
    m_a->cliente(20, QStringLiteral("Alfa snc"));

    StampaElencoNominativi(&m_finestra, {Ordine::Codice, false, QString(), QString()});
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(cMotoreStampa::DocumentiProva(), QStringList{QStringLiteral("RUBRICACLIENTI0001")});
    const QStringList file = cMotoreStampa::FileProva();
    // The PDF comes first and the export second; the checks below depend on that order.
    QCOMPARE(file.size(), 2);
    QVERIFY(Esegui(QStringLiteral("pdfinfo"), {file.at(0)}).contains(QLatin1String("595 x 842 pts (A4)")));

    // Text on the same height reads as one line, so the telephone follows the address and the fax
    // follows the town. The second branch has neither, and its lines end with the address and the
    // town.
    QCOMPARE(Righe(file.at(0)),
             (QStringList{QStringLiteral("Elenco Nominativi Pag. 1"),
                          QStringLiteral("Codice Ragione Sociale Cod. Fiscale Partita Iva Sedi Tel./Fax"),
                          QStringLiteral("10 Beta & C. srl BTACRL80A01H501U 01234567890 Via Roma 1 06 1234"),
                          QStringLiteral("00100 - ROMA (RM) 06 5678"), QStringLiteral("Via Po 2"),
                          QStringLiteral("10100 - TORINO (TO)"), QStringLiteral("MILANO (MI) 02 999"),
                          QStringLiteral("20 Alfa snc")}));
    // The code at 1 mm, the columns where they are defined.
    const QList<Parola> parole = Parole(file.at(0));
    // Gives the left edge of the first word that matches exactly. A word not found gives -1, which
    // is more than half a millimetre from every position checked below and so fails.
    const auto x = [&parole](const QString &testo) {
        for (const Parola &w : parole)
            if (w.testo == testo)
                return w.x0;
        return -1.0;
    };
    QVERIFY(qAbs(x(QStringLiteral("10")) - 1) < 0.5);
    QVERIFY(qAbs(x(QStringLiteral("Beta")) - 16) < 0.5);
    QVERIFY(qAbs(x(QStringLiteral("00100")) - 139) < 0.5);
    QVERIFY(qAbs(x(QStringLiteral("02")) - 179) < 0.5);

    // The export repeats the customer's four columns on each branch row, whereas the PDF prints
    // them only once.
    const QString beta1 = QStringLiteral("1=String:10|2=String:Beta & C. srl|3=String:BTACRL80A01H501U|"
                                         "4=String:01234567890|");
    // Every cell is written as String, the code included, so the leading zeros of 00100 and
    // 01234567890 survive. Empty fields keep their cell, and all rows have eleven columns.
    QCOMPARE(RigheEsportate(file.at(1)),
             (QStringList{"1=String:CODICE|2=String:Ragione Sociale|3=String:Cod. Fiscale|4=String:Partita IVA|"
                          "5=String:Indirizzo|6=String:Cap|7=String:Comune|8=String:Provincia|9=String:Nazione|"
                          "10=String:Telefono|11=String:Fax",
                          beta1 + "5=String:Via Roma 1|6=String:00100|7=String:ROMA|8=String:RM|9=String:IT|"
                                  "10=String:06 1234|11=String:06 5678",
                          beta1 + "5=String:Via Po 2|6=String:10100|7=String:TORINO|8=String:TO|9=String:|"
                                  "10=String:|11=String:",
                          beta1 + "5=String:|6=String:|7=String:MILANO|8=String:MI|9=String:|10=String:|"
                                  "11=String:02 999",
                          "1=String:20|2=String:Alfa snc|3=String:|4=String:|5=String:|6=String:|7=String:|"
                          "8=String:|9=String:|10=String:|11=String:"}));
}

// No customer in the range: the job starts with no rows and closes at once,
// with its header and no export.
void TestStampaElencoNominativi::nessunNominativo()
{
    m_a->cliente(10, QStringLiteral("Beta srl"));
    // The range starts at 11 and the only customer is 10, so nothing is selected.
    StampaElencoNominativi(&m_finestra, {Ordine::Codice, true, QStringLiteral("11"), QString()});
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    const QStringList file = cMotoreStampa::FileProva();
    // Only the PDF is produced here, against two files when there are rows.
    QCOMPARE(file.size(), 1);
    QCOMPARE(Righe(file.at(0)), (QStringList{QStringLiteral("Elenco Nominativi Pag. 1"),
                                             QStringLiteral("Codice Ragione Sociale Cod. Fiscale Partita Iva Sedi "
                                                            "Tel./Fax")}));
}

PROVA_MAIN(TestStampaElencoNominativi)
} // namespace tst_stampaelenconominativi

#include "tst_stampaelenconominativi.moc"
