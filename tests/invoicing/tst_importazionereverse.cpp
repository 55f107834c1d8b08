// The TD16 self-invoice from a received reverse-charge invoice: received
// FatturaPA files written by the test and checked against the official
// schema (one also signed with openssl), a company database built by the
// schema engine, the real e-invoice viewer closed as soon as it shows, the
// user's answers scripted.

#include "support/AziendaReverse.h"
#include "support/FattureReverseDiProva.h"

#include "einvoice/support/CertificatiDiProva.h"
#include "einvoice/support/FattureDiProva.h"

#include "common/Codifiche.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqVersioni.h"
#include "einvoice/LetturaXml.h"
#include "einvoice/RendiXml.h"
#include "einvoice/frmFEStampa.h"
#include "invoicing/FornitoreReverse.h"
#include "invoicing/ImportazioneReverse.h"
#include "invoicing/ServiziFatturazione.h"
#include "invoicing/StatoFattura.h"
#include "invoicing/TotaliFattura.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

namespace tst_importazionereverse {

using namespace ImportazioneReverse;
namespace fr = FattureReverseDiProva;
namespace tg = tqGestioneTabelle;

namespace {

// Caption handed to the import by the tests. conferma expects it back as the title of the
// confirmation question, while rifiuti expects an empty title on a refusal even though the same
// caption was passed in.
const QString Didascalia = QStringLiteral("TD16 - Fatture Reverse Charge Interno - Prima o Unica Numerazione");

// One line as "description|amount|rate|VAT code|quantity mode|quantity|unit
// price|kind|text|number|no amount nor rate".
QString riga(const RigaFattura &r)
{
    // Flattening a line to one string lets a single QCOMPARE cover all the listed fields and print
    // them readably on failure. A received N6.3 line of 1000.00 reads "Posa in
    // opera|1000,00|22|22|-|0|0,00|Natura|N6.3|0,00|". The last field is empty when both "no
    // amount" and "no rate" are off, "vuota" when both are on, and a phrase that no expected row
    // contains when they disagree.
    return QStringList{r.cDescrizione,
                       r.nImporto.formatta(QStringLiteral("0.00")),
                       r.nAliquotaIva.formatta(QStringLiteral("#,##0")),
                       r.cSiglaIva,
                       r.lRichiestaQuantita ? QStringLiteral("Q") : QStringLiteral("-"),
                       QString::number(r.nQuantita),
                       r.nImportoUnitario.formatta(QStringLiteral("0.00")),
                       r.cTipoDato,
                       r.cRiferimentoTesto,
                       r.nRiferimentoNumero.formatta(QStringLiteral("0.00")),
                       r.lSenzaImporto == r.lAliquotaVuota
                           ? (r.lSenzaImporto ? QStringLiteral("vuota") : QStringLiteral(""))
                           : QStringLiteral("importo e aliquota discordi")}
        .join(QLatin1Char('|'));
}

QStringList righe(const RigheReverse &r)
{
    QStringList l;
    // Keeps the order of the received lines, so the comparisons also check the position of each
    // line and not just its content.
    for (const auto &x : r.righe)
        l << riga(x);
    return l;
}

fr::Linea linea(const QString &descrizione, const QString &quantita, const QString &unitario, const QString &totale,
                const QString &aliquota = QStringLiteral("0.00"), const QString &natura = QStringLiteral("N6.3"))
{
    // With the defaults the line is a reverse-charge one: rate 0.00 and nature N6.3. A taxed line
    // has to pass both a rate and an empty nature, as in "22.00", "". The total is given by the
    // caller and not worked out from quantity and unit price.
    return fr::Linea{descrizione, quantita, unitario, totale, aliquota, natura};
}

fr::Riepilogo riepilogo(const QString &aliquota, const QString &natura, const QString &imponibile,
                        const QString &imposta)
{
    fr::Riepilogo r;
    r.aliquota = aliquota;
    r.natura = natura;
    r.imponibile = imponibile;
    r.imposta = imposta;
    // The legal reference goes with a nature. It is cleared explicitly for a taxed summary, so
    // nothing that the structure starts with can stay in it.
    if (!natura.isEmpty())
        r.riferimentoNormativo = QStringLiteral("Inversione contabile art. 17 DPR 633/72");
    else
        r.riferimentoNormativo.clear();
    return r;
}

// Closes each e-invoice viewer as soon as it shows, keeping the file it was
// handed and what it rendered, and how many messages had been asked by then.
class ChiusuraVisualizzatore : public QObject
{
public:
    // An instance must exist before the call that opens a viewer: that call blocks in the viewer's
    // modal loop, and the timer started here is what ends it. The message script is not owned and
    // may be null.
    explicit ChiusuraVisualizzatore(const MessaggiScriptati *messaggi) : m_messaggi(messaggi)
    {
        // A zero interval fires whenever the event loop has nothing else to deliver, nested modal
        // loops included, so the viewer is noticed while the tested call is still waiting inside
        // it.
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { guarda(); });
        m_timer.start();
    }
    // The lists here grow together, one entry per viewer closed, so their size tells how many
    // viewers were opened and equal indexes speak of the same one.
    QStringList file;
    QStringList resi;
    // Number of messages already asked when the viewer was seen. A 0 proves that the invoice came
    // before the question, a 1 that a warning came first.
    QList<int> messaggiPrima;
    QStringList avvisi; // the warning kept above the document, "" when hidden

private:
    void guarda()
    {
        // There may be no modal window at all, or one of another kind; the cast then gives null
        // and the next tick tries again. A viewer that is modal but not yet visible is left for a
        // later tick too, since isVisible on its label would still be false.
        auto *vista = qobject_cast<frmFEStampa *>(QApplication::activeModalWidget());
        if (!vista || !vista->isVisible())
            return;
        // The viewer's temporary file has to be read while the viewer is open:
        // visualizzaConFoglioLocale checks that it is gone once the call has returned.
        QFile f(tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml"));
        // Latin-1 turns each byte into one character, so the read cannot fail on the encoding.
        // Accented letters of a UTF-8 file come out as several characters, hence the tests look
        // for plain ASCII text here and for accented names in the rendered text.
        file << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<assente>"));
        // Widgets are reached by object name: renaming "html", "etcAvviso" or "cmdChiudi" in the
        // viewer means changing the names here as well.
        resi << vista->findChild<QTextBrowser *>(QStringLiteral("html"))->toPlainText();
        const auto *avviso = vista->findChild<QLabel *>(QStringLiteral("etcAvviso"));
        // isVisible also depends on the parent windows, so the label is judged before the viewer
        // closes. A missing or hidden label still adds an empty string, which keeps this list in
        // step with the others.
        avvisi << (avviso && avviso->isVisible() ? avviso->text() : QString());
        messaggiPrima << (m_messaggi ? m_messaggi->conteggio() : 0);
        // The click comes last because everything above reads from the open viewer and from its
        // temporary file.
        vista->findChild<QPushButton *>(QStringLiteral("cmdChiudi"))->click();
    }
    const MessaggiScriptati *m_messaggi;
    QTimer m_timer;
};

} // namespace

// All tests share one company, which init empties before each of them. A typical test writes an
// invoice with scrivi, scripts the answers, puts a ChiusuraVisualizzatore in place, runs the
// import and then checks the result, the messages asked and the rows left in the database.
class TestImportazioneReverse : public QObject
{
    Q_OBJECT

private:
    // Lives from initTestCase to cleanupTestCase, so the company is set up once for the whole run
    // and each test relies on init for an empty start.
    std::unique_ptr<AziendaReverse> m_azienda;

    // The received invoice as a file of the test, valid against the schema.
    QString scrivi(const fr::Fattura &f, const QString &nome = QStringLiteral("IT02345678901_00017.xml"))
    {
        // An empty path stands for failure, and callers check it with QVERIFY. The check cannot be
        // made in here, because that macro leaves with a bare return, which a function returning
        // QString does not allow.
        const QString percorso = m_azienda->lavoro() + nome;
        if (!fr::Scrivi(f, percorso))
            return QString();
        QString errori;
        // Validating against the schema keeps the tests honest: when the import refuses a file
        // written here, the cause is the case under test and not a malformed invoice.
        if (!FattureDiProva::ValidaSchema(percorso, FattureDiProva::SchemaFattura(), &errori)) {
            qWarning().noquote() << errori;
            return QString();
        }
        return percorso;
    }

    // The signer's certificates, made once for the tests that sign.
    CertificatiDiProva *certificatiFirma()
    {
        // The set is kept only after Crea has succeeded. A failure is logged and returned as null,
        // and the next call starts again with a fresh object.
        if (!m_certificati) {
            auto c = std::make_unique<CertificatiDiProva>(m_azienda->cartelle.radice() + QStringLiteral("firme"));
            if (!c->Crea()) {
                qWarning().noquote() << c->Errore();
                return nullptr;
            }
            m_certificati = std::move(c);
        }
        // The fixture keeps ownership; callers use the pointer without deleting it and check it
        // for null first.
        return m_certificati.get();
    }
    std::unique_ptr<CertificatiDiProva> m_certificati;

    FatturaImportata importa(const QString &percorso)
    {
        // Enters the import with the path already known, skipping the choice between list and
        // dialog that ImportaFatturaReverse makes. The company's own identifier is passed, so an
        // invoice addressed to another one is refused.
        return ImportaFile(nullptr, percorso, Didascalia, AziendaReverse::IdCodice, m_azienda->connessione());
    }

private slots:
    void initTestCase() { m_azienda = std::make_unique<AziendaReverse>(); }
    void cleanupTestCase() { m_azienda.reset(); }
    // Qt Test runs init and cleanup around each data row and not just around each function, so a
    // supplier created by one row is not found by the next. The expected code 1 in conferma
    // depends on this.
    void init() { m_azienda->svuota(); }
    void cleanup()
    {
        // Removes the scripted file dialog and the replaced services, also after a failed test.
        // The lambdas of sceltaFile hold references to its local variables and must not be called
        // once that function has returned.
        ImpostaDialogoFile(nullptr);
        ServiziFatturazione::Ripristina();
    }

    void avvio_data()
    {
        // The number is the invoice's numbering series. In these rows a lone "*" starts the import
        // for 6 and 11, the two TD16 numberings, and an empty value shows the hint for the same
        // two. "**" and "12" do neither, and neither does 7 with an empty value.
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<bool>("avvia");
        QTest::addColumn<bool>("avviso");
        QTest::newRow("TD16 prima numerazione") << 6 << "*" << true << false;
        QTest::newRow("TD16 seconda numerazione") << 11 << "*" << true << false;
        QTest::newRow("fattura ordinaria") << 0 << "*" << false << false;
        QTest::newRow("seconda numerazione") << 1 << "*" << false << false;
        QTest::newRow("TD17") << 7 << "*" << false << false;
        QTest::newRow("TD20") << 10 << "*" << false << false;
        QTest::newRow("TD17 seconda") << 12 << "*" << false << false;
        QTest::newRow("TD28") << 16 << "*" << false << false;
        QTest::newRow("TD28 seconda") << 17 << "*" << false << false;
        QTest::newRow("due asterischi") << 6 << "**" << false << false;
        QTest::newRow("codice") << 6 << "12" << false << false;
        QTest::newRow("vuoto TD16") << 6 << "" << false << true;
        QTest::newRow("vuoto TD16 seconda") << 11 << "" << false << true;
        QTest::newRow("vuoto TD17") << 7 << "" << false << false;
    }
    void avvio()
    {
        QFETCH(int, sezionale);
        QFETCH(QString, valore);
        QFETCH(bool, avvia);
        QFETCH(bool, avviso);
        // The table holds an int because that is easy to write in the rows; the functions take a
        // quint8, hence the cast.
        QCOMPARE(AvviaImportazione(valore, quint8(sezionale)), avvia);
        QCOMPARE(MostraAvvisoImportazione(valore, quint8(sezionale)), avviso);
    }

    void righeRicevute_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QList<fr::Linea>>("linee");
        QTest::addColumn<QStringList>("attese");
        // The received line has rate 0.00 and nature N6.3. The self-invoice has to add the tax, so
        // the line is expected at rate 22 with VAT code 22, the nature being kept in the text
        // field under the kind "Natura".
        QTest::newRow("N6 a 22") << "TD01" << QList<fr::Linea>{linea("Posa in opera", "", "1000.00", "1000.00")}
                                 << QStringList{"Posa in opera|1000,00|22|22|-|0|0,00|Natura|N6.3|0,00|"};
        // A quantity other than one switches the quantity mode on and carries the unit price over:
        // 3 at 100,00 gives the 300,00 of the line.
        QTest::newRow("quantita 3") << "TD01" << QList<fr::Linea>{linea("Ore di lavoro", "3.00", "100.00", "300.00")}
                                    << QStringList{"Ore di lavoro|300,00|22|22|Q|3|100,00|Natura|N6.3|0,00|"};
        // A quantity of exactly 1 is treated like a missing one: mode off, quantity 0 and unit
        // price 0,00, with the 80,00 left as the plain amount.
        QTest::newRow("quantita 1") << "TD01" << QList<fr::Linea>{linea("Sopralluogo", "1.00", "80.00", "80.00")}
                                    << QStringList{"Sopralluogo|80,00|22|22|-|0|0,00|Natura|N6.3|0,00|"};
        // A TD04 turns the reverse-charge amounts negative. The sign goes on the unit price and
        // the total, not on the quantity: 2 at -250,00 gives -500,00. The line at 10% has no N6
        // nature, so it becomes a descriptive line without amount, with its rate as "10.00%" and
        // its 200,00, still positive, in the number field.
        QTest::newRow("nota di credito") << "TD04"
                                         << QList<fr::Linea>{linea("Storno posa", "2.00", "250.00", "500.00", "0.00",
                                                                   "N6.7"),
                                                             linea("Materiali", "", "200.00", "200.00", "10.00", "")}
                                         << QStringList{"Storno posa|-500,00|22|22|Q|2|-250,00|Natura|N6.7|0,00|",
                                                        "Materiali|0,00|0||-|0|0,00|10.00%||200,00|vuota"};
        // A line whose total is zero is left out altogether, even with an N6.3 nature, so just the
        // second line is expected.
        QTest::newRow("prezzo totale zero") << "TD01"
                                            << QList<fr::Linea>{linea("Cantiere di via Roma", "", "0.00", "0.00"),
                                                                linea("Demolizioni", "", "450.50", "450.50")}
                                            << QStringList{"Demolizioni|450,50|22|22|-|0|0,00|Natura|N6.3|0,00|"};
    }
    void righeRicevute()
    {
        QFETCH(QString, tipo);
        QFETCH(QList<fr::Linea>, linee);
        QFETCH(QStringList, attese);
        fr::Fattura f;
        f.tipoDocumento = tipo;
        f.linee = linee;
        // One fixed N6.3 summary serves all rows, although their lines add up to other sums. The
        // reading is still expected to be valid, so these rows do not depend on the summary
        // agreeing with the lines.
        f.riepiloghi = {riepilogo("0.00", "N6.3", "1000.00", "0.00")};
        const QString percorso = scrivi(f);
        QVERIFY(!percorso.isEmpty());
        const LetturaFattura l = LeggiFattura(percorso, AziendaReverse::IdCodice);
        QCOMPARE(int(l.esito), int(LetturaFattura::Esito::Valida));
        QCOMPARE(righe(l.righe), attese);
        // The sole summary has a nature and no tax, so the remark about taxed amounts is off and
        // the tax array stays at zero for each rate.
        QVERIFY(!l.righe.lImportiAssoggettati);
        QVERIFY(l.righe.aImpostaRicevuta == ImportiPerAliquota{});
    }

    void importiPerAliquota()
    {
        // Summaries that tax amounts at 22 and 10 fill those entries of both
        // arrays and close the lines with the remark.
        fr::Fattura f;
        // One reverse-charge line and two ordinary taxed ones, each matched by a summary below:
        // 300 at 22% gives 66 and 50 at 10% gives 5.
        f.linee = {linea("Posa", "", "1000.00", "1000.00"), linea("Fornitura", "", "300.00", "300.00", "22.00", ""),
                   linea("Trasporto", "", "50.00", "50.00", "10.00", "")};
        f.riepiloghi = {riepilogo("0.00", "N6.3", "1000.00", "0.00"), riepilogo("22.00", "", "300.00", "66.00"),
                        riepilogo("10.00", "", "50.00", "5.00")};
        const QString percorso = scrivi(f);
        QVERIFY(!percorso.isEmpty());
        const LetturaFattura l = LeggiFattura(percorso, AziendaReverse::IdCodice);
        QCOMPARE(int(l.esito), int(LetturaFattura::Esito::Valida));
        // Just the N6.3 line keeps an amount. The taxed lines are reduced to descriptions with
        // their figures in the kind and number fields, and the remark is appended as a fourth
        // line.
        QCOMPARE(righe(l.righe), (QStringList{"Posa|1000,00|22|22|-|0|0,00|Natura|N6.3|0,00|",
                                              "Fornitura|0,00|0||-|0|0,00|22.00%||300,00|vuota",
                                              "Trasporto|0,00|0||-|0|0,00|10.00%||50,00|vuota",
                                              DescrizioneImportiAssoggettati + "|0,00|0||-|0|0,00|||0,00|vuota"}));
        QVERIFY(l.righe.lImportiAssoggettati);
        // The braces set all entries to zero, so the comparisons below also prove that no rate
        // other than 22 and 10 was filled.
        ImportiPerAliquota imponibile{};
        ImportiPerAliquota imposta{};
        // The rate itself is the index into the array: entry 22 holds the figures of the 22%
        // summary.
        imponibile[22] = Currency::daUnita(300);
        imposta[22] = Currency::daUnita(66);
        imponibile[10] = Currency::daUnita(50);
        imposta[10] = Currency::daUnita(5);
        QVERIFY(l.righe.aImponibileRicevuto == imponibile);
        QVERIFY(l.righe.aImpostaRicevuta == imposta);

        // The card's totals count the reverse-charge amount alone, at 22.
        StatoFattura stato;
        // Series 6 is the TD16 first numbering, the same value that starts the import in avvio.
        stato.nSezionale = 6;
        // The lines go into the totals just as they were read. The 300 and the 50 do not count
        // because their lines carry no amount, which leaves 1000 taxable, 220 of tax at 22% and
        // 1220 in all.
        const TotaliFattura::RisultatoTotali totali =
            TotaliFattura::CalcolaTotali(l.righe.righe, stato, Currency(), TotaliFattura::DatiCasse(),
                                         TotaliFattura::LeggiSigleIva(l.righe.righe, stato));
        const std::vector<RigaIvaFattura> iva = totali.RigheIva();
        // The size is checked before front() is used: a failed QCOMPARE leaves the test, so an
        // empty list is never dereferenced.
        QCOMPARE(iva.size(), size_t(1));
        QCOMPARE(iva.front().cSiglaIva, QStringLiteral("22"));
        QCOMPARE(iva.front().nImponibile, Currency::daUnita(1000));
        QCOMPARE(iva.front().nIva, Currency::daUnita(220));
        QCOMPARE(totali.totali.nImporto, Currency::daUnita(1220));
    }

    void rifiuti_data()
    {
        // The text is a key on which rifiuti branches to build the file; a new row needs its own
        // branch there, or it falls into the last one and gets a 25% line.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio"); // "@" stands for the file's path
        QTest::newRow("non fattura") << "non fattura"
                                     << "Il File @ non è una Fattura Elettronica.";
        QTest::newRow("senza N6") << "senza N6"
                                  << "Il File @ non è una Fattura da integrare\r\n(non ci sono righe iva con "
                                     "Natura = N6.x)";
        QTest::newRow("altra ditta") << "altra ditta"
                                     << "La Partita Iva (09876543210) non identifica questa ditta\r\nLa fattura non "
                                        "può essere importata.";
        // The parentheses are empty because the recipient has no VAT identifier in this case, and
        // the message prints the identifier as it was read.
        QTest::newRow("solo codice fiscale") << "solo codice fiscale"
                                             << "La Partita Iva () non identifica questa ditta\r\nLa fattura non può "
                                                "essere importata.";
        // The amounts per rate are indexed by the rate, and the message gives 0 to 22 as the
        // accepted range, so a 25.00 summary is refused.
        QTest::newRow("aliquota oltre 22") << "aliquota oltre 22"
                                           << "Il File @ contiene un riepilogo con aliquota iva 25.00 non gestita "
                                              "(sono ammesse aliquote da 0 a 22)\r\nLa fattura non può essere "
                                              "importata.";
    }
    void rifiuti()
    {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        fr::Fattura f;
        QString percorso;
        // Written by hand, since scrivi would reject it against the schema. The N6.3 nature inside
        // makes sure that the refusal comes from the file not being an invoice and not from a
        // missing N6.
        if (caso == QLatin1String("non fattura")) {
            // An XML file that is no invoice, though it names an N6 nature.
            percorso = m_azienda->lavoro() + QStringLiteral("ordine.xml");
            QFile file(percorso);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<?xml version=\"1.0\"?>\n<Ordine><Natura>N6.3</Natura></Ordine>\n");
            file.close();
        } else {
            if (caso == QLatin1String("senza N6")) {
                // Lines and summaries are both replaced, so no N6 nature is left anywhere in the
                // invoice.
                f.linee = {linea("Consulenza", "", "100.00", "100.00", "22.00", "")};
                f.riepiloghi = {riepilogo("22.00", "", "100.00", "22.00")};
            } else if (caso == QLatin1String("altra ditta")) {
                f.idCodiceCessionario = QStringLiteral("09876543210");
            } else if (caso == QLatin1String("solo codice fiscale")) {
                f.idCodiceCessionario.clear();
            } else {
                // Appended with << to the invoice's own lines, and the same for the summaries, so
                // the reverse-charge part stays and the 25.00 rate is what gets the file refused.
                f.linee << linea("Servizio", "", "100.00", "100.00", "25.00", "");
                f.riepiloghi << riepilogo("25.00", "", "100.00", "25.00");
            }
            percorso = scrivi(f);
        }
        QVERIFY(!percorso.isEmpty());
        // No viewer is expected here. Should one open all the same, it is closed and counted, and
        // the test fails on the count instead of hanging in a modal loop.
        ChiusuraVisualizzatore vista(&m_azienda->messaggi);
        const FatturaImportata i = importa(percorso);
        QVERIFY(!i.lImportata);
        // Comparing the whole list proves that the refusal is the single message and that no
        // question followed it. The path takes the place of "@" in a copy, as it is not known when
        // the rows are written.
        QCOMPARE(m_azienda->messaggi.testi(), QStringList{QString(messaggio).replace("@", percorso)});
        QCOMPARE(m_azienda->messaggi.ultima().stile, 0);
        QCOMPARE(m_azienda->messaggi.ultima().titolo, QString());
        QCOMPARE(vista.file.size(), 0);
        // A refusal must come before the supplier is created, so the register is still empty.
        QCOMPARE(m_azienda->conteggio("Rubrica"), 0);
    }

    void nessunFile()
    {
        // Nothing chosen or a file that is not there: no message, nothing done.
        ChiusuraVisualizzatore vista(&m_azienda->messaggi);
        QVERIFY(!importa(QString()).lImportata);
        QVERIFY(!importa(m_azienda->lavoro() + QStringLiteral("assente.xml")).lImportata);
        // An empty string from the scripted dialog plays a user who cancels. The diary of received
        // invoices was emptied by init, so ImportaFatturaReverse goes straight to the dialog.
        ImpostaDialogoFile([](QWidget *) { return QString(); });
        QVERIFY(
            !ImportaFatturaReverse(nullptr, Didascalia, AziendaReverse::IdCodice, m_azienda->connessione()).lImportata);
        // Covers the three calls above together: none of them may ask or report anything, nor open
        // the viewer.
        QCOMPARE(m_azienda->messaggi.conteggio(), 0);
        QCOMPARE(vista.file.size(), 0);
    }

    void conferma_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Sì") << int(tqSistema::vbYes);
        QTest::newRow("No") << int(tqSistema::vbNo);
    }
    void conferma()
    {
        QFETCH(int, risposta);
        fr::Fattura f;
        const QString percorso = scrivi(f);
        QVERIFY(!percorso.isEmpty());
        // The answer is queued before the import runs, because the question is asked from within
        // the blocking call.
        m_azienda->messaggi.rispondi({quint8(risposta)});
        FatturaImportata i;
        {
            // The inner block ends the viewer watcher, timer included, as soon as its checks are
            // done; the result is declared outside so that it can be examined afterwards.
            ChiusuraVisualizzatore vista(&m_azienda->messaggi);
            i = importa(percorso);
            // The received invoice was shown, before the question.
            QCOMPARE(vista.messaggiPrima, QList<int>{0});
            QVERIFY(vista.resi.constFirst().contains(QStringLiteral("Edilizia Moderna")));
        }
        // The question names the supplier as read from the invoice, before anything about it has
        // been stored.
        QCOMPARE(m_azienda->messaggi.testi(),
                 QStringList{"Fattura con Natura Iva N6\r\nFornitore: Edilizia Moderna S.r.l.\r\nPartita iva: "
                             "02345678901\r\nConfermi?\r\n"});
        QCOMPARE(m_azienda->messaggi.ultima().stile, 36);
        QCOMPARE(m_azienda->messaggi.ultima().titolo, Didascalia);
        StatoFattura stato;
        // Applied for both answers: after a "No" the card must stay without a linked file, after a
        // "Sì" it must hold the path of the imported one.
        ApplicaStato(i, stato);
        if (risposta != tqSistema::vbYes) {
            QVERIFY(!i.lImportata);
            QCOMPARE(stato.cFileFatturaCollegata, QString());
            QCOMPARE(m_azienda->conteggio("Rubrica"), 0);
            return;
        }
        QVERIFY(i.lImportata);
        QCOMPARE(i.cFileFatturaCollegata, percorso);
        QCOMPARE(stato.cFileFatturaCollegata, percorso);
        // The register was empty, so the new supplier gets code 1, the starting value that
        // nuovoCodice checks.
        QCOMPARE(i.nCodiceFornitore, 1);
        QVERIFY(i.lFornitoreCreato);
        QCOMPARE(i.cNomeFornitore, QStringLiteral("Edilizia Moderna S.r.l."));
        QCOMPARE(i.cCausaleDocumento, QStringLiteral("Integrazione Fattura art. 17 c. 6 lett. a DPR 633/72"));
        // These fields tie the self-invoice to the received one: the supplier's document number
        // and date are carried over as they stand in the file.
        QCOMPARE(int(i.riferimento.nTipo), 4);
        QCOMPARE(i.riferimento.cNumeroDocumento, QStringLiteral("FR-17"));
        QCOMPARE(i.riferimento.dData, QDate(2026, 3, 10));
        QCOMPARE(i.riferimento.nRiferimentoNumeroLinea, 0);
        QCOMPARE(righe(i.righe), QStringList{"Posa in opera pavimenti|1000,00|22|22|-|0|0,00|Natura|N6.3|0,00|"});
        // Checks the database itself, as the returned structure alone would not prove that the
        // entry was written under that code and VAT number.
        QCOMPARE(m_azienda->conteggio("Rubrica", "Codice = 1 AND PartitaIva = '02345678901'"), 1);
    }

    // The supplier that the import creates keeps every letter of its name,
    // whatever the encoding the received file gives; so do the viewer and the question.
    void fornitoreConLettere_data()
    {
        // The same name is used in both rows, so the one difference between them is the encoding
        // of the file. It has accented letters and "ª", which take one byte in windows-1252 and
        // two in UTF-8.
        QTest::addColumn<QString>("codifica");
        QTest::addColumn<QString>("denominazione");
        QTest::newRow("UTF-8") << "UTF-8"
                               << "Società LIBERTÀ MªF. Services S.r.l.";
        QTest::newRow("windows-1252") << "windows-1252"
                                      << "Società LIBERTÀ MªF. Services S.r.l.";
    }
    void fornitoreConLettere()
    {
        QFETCH(QString, codifica);
        QFETCH(QString, denominazione);
        fr::Fattura f;
        f.denominazione = denominazione;
        f.comune = QStringLiteral("Forlì");
        const QString percorso = scrivi(f);
        QVERIFY(!percorso.isEmpty());
        // The UTF-8 row keeps the file as scrivi wrote it. The other overwrites it with the same
        // text in windows-1252 and changes the encoding name in the XML to match; a wrong
        // declaration would make the accented letters unreadable.
        if (codifica != QLatin1String("UTF-8")) {
            QFile file(percorso);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(Codifiche::aWindows1252(fr::Testo(f).replace(QStringLiteral("UTF-8"), codifica)));
        }
        m_azienda->messaggi.rispondi({tqSistema::vbYes});
        FatturaImportata i;
        {
            ChiusuraVisualizzatore vista(&m_azienda->messaggi);
            i = importa(percorso);
            // Counting first keeps constFirst below from being called on an empty list.
            QCOMPARE(vista.resi.size(), 1);
            QVERIFY2(vista.resi.constFirst().contains(denominazione), qPrintable(vista.resi.constFirst()));
        }
        QVERIFY(i.lImportata);
        QCOMPARE(i.cNomeFornitore, denominazione);
        QVERIFY2(m_azienda->messaggi.testi().constFirst().contains(QStringLiteral("Fornitore: ") + denominazione),
                 qPrintable(m_azienda->messaggi.testi().constFirst()));
        auto c = m_azienda->connessione();
        // Read back from the table, so a letter lost while storing is noticed even if the returned
        // name is right.
        QCOMPARE(c->Valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE Codice = ?"), {i.nCodiceFornitore})
                     .toString(),
                 denominazione);
        // No condition is needed: init left the table empty and the import has added a single
        // office.
        QCOMPARE(c->Valore(QStringLiteral("SELECT Comune FROM RubricaSedi")).toString(), QStringLiteral("Forlì"));
    }

    void fatturaFirmata()
    {
        // A signed .xml.p7m of the received folder (nothing beside it) is read through openssl.
        if (CertificatiDiProva::Programma().isEmpty())
            QSKIP("openssl non disponibile");
        fr::Fattura f;
        f.linee = {linea("Ore di lavoro", "3.00", "100.00", "300.00")};
        f.riepiloghi = {riepilogo("0.00", "N6.3", "300.00", "0.00")};
        // The plain invoice is written to the working folder while the signed one goes to the
        // received folder, so no unsigned copy lies next to the file that is read.
        const QString xml = scrivi(f);
        QVERIFY(!xml.isEmpty());
        CertificatiDiProva certificati(m_azienda->cartelle.radice() + QStringLiteral("certificati"));
        QVERIFY2(certificati.Crea(), qPrintable(certificati.Errore()));
        const QString firmato = m_azienda->fattureRicevute() + QStringLiteral("IT02345678901_00017.xml.p7m");
        QVERIFY2(certificati.FirmaP7m(xml, firmato), qPrintable(certificati.Errore()));
        // Chosen in the list of the unprocessed received invoices.
        m_azienda->diario(QStringLiteral("IT02345678901_00017.xml.p7m"), true, false);
        // The list gives back a bare file name. The import has to join it to the received folder,
        // which the check on the linked file confirms by comparing the full path.
        ServiziFatturazione::Attivi().ElencoFattureReverse = [](QWidget *) {
            return std::optional<QString>(QStringLiteral("IT02345678901_00017.xml.p7m"));
        };
        m_azienda->messaggi.rispondi({tqSistema::vbYes});
        ChiusuraVisualizzatore vista(&m_azienda->messaggi);
        const FatturaImportata i =
            ImportaFatturaReverse(nullptr, Didascalia, AziendaReverse::IdCodice, m_azienda->connessione());
        QVERIFY(i.lImportata);
        QCOMPARE(i.cFileFatturaCollegata, firmato);
        // Same result as the unsigned "quantita 3" row of righeRicevute: the signature envelope
        // must not change what is read.
        QCOMPARE(righe(i.righe), QStringList{"Ore di lavoro|300,00|22|22|Q|3|100,00|Natura|N6.3|0,00|"});
        QCOMPARE(vista.file.size(), 1);
    }

    // A signed received invoice is imported only when its content matches its
    // signature (whoever issued the signer's certificate); otherwise the import
    // is refused before the invoice is shown or anything is written.
    void firma_data()
    {
        using G = CertificatiDiProva::Guasto;
        QTest::addColumn<G>("guasto");
        QTest::addColumn<bool>("base64");
        QTest::newRow("valida") << G::Nessuno << false;
        QTest::newRow("valida Base64") << G::Nessuno << true;
        QTest::newRow("troncata") << G::Troncato << false;
        QTest::newRow("troncata Base64") << G::Troncato << true;
        // Here the invoice stays readable but no longer agrees with its signature, unlike the
        // truncated rows where the file itself is cut. Both must be refused, in binary form and in
        // Base64.
        QTest::newRow("contenuto alterato") << G::ContenutoAlterato << false;
        QTest::newRow("contenuto alterato Base64") << G::ContenutoAlterato << true;
        QTest::newRow("XML rinominato") << G::XmlRinominato << false;
    }
    void firma()
    {
        QFETCH(CertificatiDiProva::Guasto, guasto);
        QFETCH(bool, base64);
        if (CertificatiDiProva::Programma().isEmpty())
            QSKIP("openssl non disponibile");
        // The invoice's default values are enough, because these rows differ in the envelope and
        // not in the content.
        const QString xml = scrivi(fr::Fattura{});
        QVERIFY(!xml.isEmpty());
        CertificatiDiProva *certificati = certificatiFirma();
        QVERIFY(certificati);
        const QString p7m = m_azienda->lavoro() + QStringLiteral("IT02345678901_00017.xml.p7m");
        // The last two arguments are the text to look for and its replacement: a line total of
        // 1000.00 that becomes 9000.00, the sort of change a signature has to reveal.
        QVERIFY2(certificati->P7mGuasto(xml, p7m, guasto, base64, "<PrezzoTotale>1000.00", "<PrezzoTotale>9000.00"),
                 qPrintable(certificati->Errore()));
        // Nothing beside it for the reading to take in its place.
        QVERIFY(QFile::remove(xml));
        // A "Sì" is ready for the refused rows as well. If the question were wrongly asked there,
        // the import would go through and the check on lImportata would fail.
        m_azienda->messaggi.rispondi({tqSistema::vbYes});
        FatturaImportata i;
        ChiusuraVisualizzatore vista(&m_azienda->messaggi);
        i = importa(p7m);
        if (guasto == CertificatiDiProva::Guasto::Nessuno) {
            QVERIFY(i.lImportata);
            QCOMPARE(vista.file.size(), 1);
            // One viewer was opened and its warning label was hidden, so a valid signature raises
            // no notice.
            QCOMPARE(vista.avvisi, QStringList{QString()});
            // The confirmation is the single message; a signature that matches adds none of its
            // own.
            QCOMPARE(m_azienda->messaggi.conteggio(), 1);
            QVERIFY(m_azienda->messaggi.ultima().testo.startsWith(QLatin1String("Fattura con Natura Iva N6")));
            QCOMPARE(righe(i.righe), QStringList{"Posa in opera pavimenti|1000,00|22|22|-|0|0,00|Natura|N6.3|0,00|"});
            QCOMPARE(m_azienda->conteggio("Rubrica"), 1);
            return;
        }
        QVERIFY(!i.lImportata);
        // One message alone means that the refusal replaced the question and did not just precede
        // it.
        QCOMPARE(m_azienda->messaggi.testi(),
                 QStringList{QStringLiteral("La firma del file non è valida o non è verificabile\r\nFile: ") + p7m +
                             QStringLiteral("\r\nLa fattura non può essere importata.")});
        QCOMPARE(m_azienda->messaggi.ultima().stile, 0);
        QCOMPARE(vista.file.size(), 0);
        QCOMPARE(m_azienda->conteggio("Rubrica"), 0);
        StatoFattura stato;
        // Applying a refused import must leave the card without a linked file, just as after a
        // "No" in conferma.
        ApplicaStato(i, stato);
        QCOMPARE(stato.cFileFatturaCollegata, QString());
    }

    void fatturaCollegataGuasta()
    {
        // The linked received invoice, spoiled since its import: told first,
        // then what can be read of it shown under the warning.
        if (CertificatiDiProva::Programma().isEmpty())
            QSKIP("openssl non disponibile");
        const QString xml = scrivi(fr::Fattura{});
        QVERIFY(!xml.isEmpty());
        CertificatiDiProva *certificati = certificatiFirma();
        QVERIFY(certificati);
        // Number 00018, while the plain invoice beside it is 00017: the names do not match, so the
        // reading cannot take the intact XML in place of the spoiled file. The firma test removes
        // the XML for the same reason.
        const QString p7m = m_azienda->lavoro() + QStringLiteral("IT02345678901_00018.xml.p7m");
        // Truncation breaks the signature but leaves enough of the invoice for its line to be
        // shown, as the last check of this test requires.
        QVERIFY2(certificati->P7mGuasto(xml, p7m, CertificatiDiProva::Guasto::Troncato),
                 qPrintable(certificati->Errore()));
        ChiusuraVisualizzatore vista(&m_azienda->messaggi);
        VisualizzaFatturaCollegata(nullptr, p7m);
        // Same first two lines as the refusal in firma but without the closing sentence about the
        // import, since here the invoice is just displayed.
        QCOMPARE(m_azienda->messaggi.testi(),
                 QStringList{QStringLiteral("La firma del file non è valida o non è verificabile\r\nFile: ") + p7m});
        // The 1 means that the message had already been given when the viewer appeared.
        QCOMPARE(vista.messaggiPrima, QList<int>{1});
        QCOMPARE(vista.avvisi, QStringList{QStringLiteral("La firma del file non è valida o non è verificabile")});
        QVERIFY(vista.resi.constFirst().contains(QStringLiteral("Posa in opera pavimenti")));
    }

    void fornitoreEsistente_data()
    {
        QTest::addColumn<QString>("partitaIva");
        QTest::addColumn<QString>("codiceFiscale");
        // The number from the invoice may sit in either column of the register; each row fills one
        // and leaves the other empty, so both ways of finding the supplier are tried.
        QTest::newRow("come partita iva") << "02345678901"
                                          << "";
        QTest::newRow("come codice fiscale") << ""
                                             << "02345678901";
    }
    void fornitoreEsistente()
    {
        // A supplier already in the register is taken without a new entry.
        QFETCH(QString, partitaIva);
        QFETCH(QString, codiceFiscale);
        // An entry with neither number comes first, to show that blank columns are not taken for a
        // match.
        m_azienda->voce(5, QStringLiteral("Cliente senza codici"), QString(), QString());
        // The name differs on purpose from the invoice's "Edilizia Moderna S.r.l.", so the entry
        // can be found by its number and not by its name.
        m_azienda->voce(40, QStringLiteral("Edilizia Moderna"), partitaIva, codiceFiscale);
        const QString percorso = scrivi(fr::Fattura{});
        QVERIFY(!percorso.isEmpty());
        m_azienda->messaggi.rispondi({tqSistema::vbYes});
        ChiusuraVisualizzatore vista(&m_azienda->messaggi);
        const FatturaImportata i = importa(percorso);
        QVERIFY(i.lImportata);
        QCOMPARE(i.nCodiceFornitore, 40);
        QVERIFY(!i.lFornitoreCreato);
        // Still the two entries made above: the import has used the existing supplier without
        // adding a third.
        QCOMPARE(m_azienda->conteggio("Rubrica"), 2);
    }

    void identificativoVuoto()
    {
        // An empty identifier finds nobody, though entries without tax code
        // and VAT number are there.
        m_azienda->voce(5, QStringLiteral("Cliente senza codici"), QString(), QString());
        // Zero means not found. Without this rule an invoice lacking an identifier would be
        // assigned to the first entry with blank columns.
        QCOMPARE(FornitoreReverse::CercaFornitore(*m_azienda->connessione(), QString()), 0);
        QCOMPARE(FornitoreReverse::CercaFornitore(*m_azienda->connessione(), QStringLiteral("02345678901")), 0);
    }

    void nuovoCodice()
    {
        auto c = m_azienda->connessione();
        // With an empty register there is no highest code to start from, and numbering begins at
        // 1.
        QCOMPARE(FornitoreReverse::NuovoCodiceRubrica(*c), 1);
        m_azienda->voce(7, QStringLiteral("Sette"), QString(), QString());
        m_azienda->voce(3, QStringLiteral("Tre"), QString(), QString());
        // Highest code plus one: with 7 and 3 present the result is 8. The free codes between them
        // are not reused, and the order of insertion does not matter.
        QCOMPARE(FornitoreReverse::NuovoCodiceRubrica(*c), 8);
    }

    void creaFornitore_data()
    {
        QTest::addColumn<QString>("blocco");
        QTest::addColumn<QString>("voce");    // CodiceFiscale|PartitaIva|IdPaese|RagioneSociale|ChiaveRicerca|Email
        QTest::addColumn<QString>("sede");    // Indirizzo|CAP|Comune|Provincia|Telefono|Fax; "" none
        QTest::addColumn<QString>("persona"); // CodiceFiscale|Cognome|Nome; "" none

        fr::Fattura societa;
        // Longer than its column: the expected company name stops after 60 characters, at "Costr".
        // The search key is in capitals without spaces or punctuation and stops after 40, at the
        // "C" of the same word.
        societa.denominazione = QStringLiteral("Rossi & Figli S.n.c. di Rossi Mario e Rossi Giuseppe - Costruzioni");
        societa.codiceFiscaleCedente = QStringLiteral("02345678901");
        // Cut to 35 characters in the expected office, which ends at "Italiana e d".
        societa.indirizzo = QStringLiteral("Viale della Repubblica Italiana e dei Caduti");
        // Telephone and fax are expected on the office row, while the e-mail below belongs to the
        // register entry itself.
        societa.telefono = QStringLiteral("0543 123456");
        societa.fax = QStringLiteral("0543654321");
        societa.email = QStringLiteral("amministrazione@rossiefigli.it");
        QTest::newRow("società")
            << LetturaXml::BloccoXml(fr::Testo(societa), QStringLiteral("CedentePrestatore"), 1)
            << "02345678901|02345678901|IT|Rossi & Figli S.n.c. di Rossi Mario e Rossi Giuseppe - Costr|"
               "ROSSIFIGLISNCDIROSSIMARIOEROSSIGIUSEPPEC|amministrazione@rossiefigli.it"
            << "Viale della Repubblica Italiana e d|47121|Forlì|FC|0543 123456|0543654321"
            << "";

        fr::Fattura persona;
        // Without a company name the supplier is a natural person: the entry's name is surname and
        // first name joined, and a row in the persons table is expected too. A company gets none.
        persona.denominazione.clear();
        // Surname and first name are cut separately in the persons table, to 24 and 20 characters.
        // The entry's name has 53 characters and stays whole, and the search key of 40 is built
        // from that full name, not from the cut columns.
        persona.cognome = QStringLiteral("Santangelo Di Montefeltro");
        persona.nome = QStringLiteral("Maria Alessandra Giuseppina");
        persona.codiceFiscaleCedente = QStringLiteral("SNTMLS70A41D704X");
        persona.idCodiceCedente = QStringLiteral("03456789012");
        QTest::newRow("persona")
            << LetturaXml::BloccoXml(fr::Testo(persona), QStringLiteral("CedentePrestatore"), 1)
            << "SNTMLS70A41D704X|03456789012|IT|Santangelo Di Montefeltro Maria Alessandra Giuseppina|"
               "SANTANGELODIMONTEFELTROMARIAALESSANDRAGI|"
            << "Via dei Mille|47121|Forlì|FC||"
            << "SNTMLS70A41D704X|Santangelo Di Montefeltr|Maria Alessandra Giu";

        // A block without a street gives no address, telephone or not.
        QTest::newRow("senza indirizzo")
            << "<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>04567890123"
               "</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Impianti Srl</Denominazione></Anagrafica>"
               "</DatiAnagrafici><Contatti><Telefono>0543999999</Telefono></Contatti></CedentePrestatore>"
            << "|04567890123|IT|Impianti Srl|IMPIANTISRL|"
            << ""
            << "";
    }
    void creaFornitore()
    {
        QFETCH(QString, blocco);
        QFETCH(QString, voce);
        QFETCH(QString, sede);
        QFETCH(QString, persona);
        // An entry with code 12 is already there, so the new one must get 13 and the queries below
        // cannot pick up the wrong row.
        m_azienda->voce(12, QStringLiteral("Già presente"), QStringLiteral("11111111111"), QString());
        auto c = m_azienda->connessione();
        QCOMPARE(FornitoreReverse::CreaFornitore(c, blocco), 13);
        // Offices and persons refer to the entry by its ID, which is a different column from the
        // visible code 13.
        const qint64 id = c->Valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = 13")).toLongLong();
        // The columns of the row, joined with "|" (Null reads ""); "" when there is no row.
        const auto unisci = [&c](const QString &tabella, const QStringList &colonne, const QString &condizione,
                                 qint64 chiave) {
            // Table, column names and condition are fixed text of this test and go into the
            // statement directly; the key is bound as a parameter.
            tg::Recordset rs(
                c,
                QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(colonne.join(QLatin1Char(',')), tabella, condizione),
                {chiave});
            // A missing row gives an empty string, whereas a row of empty columns gives the
            // separators, such as "||" for three columns. The comparison can therefore tell the
            // two apart.
            if (rs.Eof())
                return QString();
            QStringList valori;
            for (const QString &colonna : colonne)
                valori << rs[colonna].Testo();
            return valori.join(QLatin1Char('|'));
        };
        QCOMPARE(unisci("Rubrica",
                        {"CodiceFiscale", "PartitaIva", "IdPaese", "RagioneSociale", "ChiaveRicerca", "Email"},
                        "ID = ?", id),
                 voce);
        QCOMPARE(unisci("RubricaSedi", {"Indirizzo", "CAP", "Comune", "Provincia", "Telefono", "Fax"},
                        "IDRubrica = ? AND TipoSede = 0", id),
                 sede);
        // Counts offices of whatever type, while the query above looks at type 0, so an extra
        // office under another type would be noticed as well.
        QCOMPARE(m_azienda->conteggio("RubricaSedi", "IDRubrica = ?", {id}), sede.isEmpty() ? 0 : 1);
        QCOMPARE(unisci("RubricaPersone", {"CodiceFiscale", "Cognome", "Nome"}, "IDRubrica = ?", id), persona);
        QCOMPARE(m_azienda->conteggio("RubricaPersone", "IDRubrica = ?", {id}), persona.isEmpty() ? 0 : 1);
    }

    void fornitoreInUnaTransazione()
    {
        // The entry, its office and its person are written together: a
        // failure on the way leaves no entry behind.
        auto c = m_azienda->connessione();
        // The trigger makes the insert into the persons table fail. A rollback is then the one way
        // to an empty register, if the entry and its office were written before that point.
        c->Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON RubricaPersone "
                                 "BEGIN SELECT RAISE(ABORT, 'guasto simulato'); END"));
        // It has to be a natural person: a company writes no row in the persons table and would
        // never reach the trigger.
        fr::Fattura persona;
        persona.denominazione.clear();
        persona.cognome = QStringLiteral("Bianchi");
        persona.nome = QStringLiteral("Luca");
        const QString blocco = LetturaXml::BloccoXml(fr::Testo(persona), QStringLiteral("CedentePrestatore"), 1);
        QVERIFY_THROWS_EXCEPTION(Errore, FornitoreReverse::CreaFornitore(c, blocco));
        // Level 0 shows that the failed creation has not left its transaction open on the shared
        // connection.
        QCOMPARE(c->LivelloTransazione(), 0);
        QCOMPARE(m_azienda->conteggio("Rubrica"), 0);
        QCOMPARE(m_azienda->conteggio("RubricaSedi"), 0);
    }

    void sceltaFile_data()
    {
        // 0 no rows, 1 an unprocessed invoice, 2 processed only, 3 an invoice
        // stored by an earlier version without the processed flag (Null)
        QTest::addColumn<int>("diario");
        // False leaves the list service unset, which must lead to the file dialog even when an
        // invoice is waiting.
        QTest::addColumn<bool>("elenco");
        QTest::addColumn<QString>("sceltaElenco");
        QTest::addColumn<QString>("atteso"); // "@" the received folder; "dialogo" the dialog's file
        QTest::newRow("nessuna da elaborare") << 0 << true << "X.xml"
                                              << "dialogo";
        QTest::newRow("solo elaborate") << 2 << true << "X.xml"
                                        << "dialogo";
        QTest::newRow("dall'elenco") << 1 << true << "IT02345678901_00017.xml"
                                     << "@IT02345678901_00017.xml";
        QTest::newRow("flag elaborato Null") << 3 << true << "IT02345678901_00017.xml"
                                             << "@IT02345678901_00017.xml";
        // Whatever folders the list puts before the name, with either kind of slash, are dropped.
        // Just the file name is used, joined to the received folder.
        QTest::newRow("nome con cartelle") << 1 << true << "..\\..\\altro/IT02345678901_00017.xml"
                                           << "@IT02345678901_00017.xml";
        // Closing the list without a choice counts as giving up: the path is empty and the dialog
        // is not offered as a second chance.
        QTest::newRow("elenco chiuso senza scelta") << 1 << true << ""
                                                    << "";
        QTest::newRow("elenco non disponibile") << 1 << false << ""
                                                << "dialogo";
    }
    void sceltaFile()
    {
        QFETCH(int, diario);
        QFETCH(bool, elenco);
        QFETCH(QString, sceltaElenco);
        QFETCH(QString, atteso);
        // Cases 1 and 3 start from the same unprocessed row; case 3 then sets its flag to Null
        // with an update, because the helper takes a plain bool.
        if (diario == 1 || diario == 3)
            m_azienda->diario(QStringLiteral("IT02345678901_00017.xml"), true, false);
        if (diario == 3)
            m_azienda->connessione()->Esegui(QStringLiteral("UPDATE DiarioFlussiSDIDettagli SET Elaborato = NULL "
                                                            "WHERE NomeFileXml = 'IT02345678901_00017.xml'"));
        // A processed invoice is added in cases 1 to 3. In case 2 it is the sole received one, and
        // it must not be enough to open the list.
        if (diario >= 1)
            m_azienda->diario(QStringLiteral("IT02345678901_00009.xml"), true, true);
        // Present in all cases, even in the one called "no rows": unprocessed, but with the first
        // flag off. It must not count as a received invoice to handle, or the first row would open
        // the list.
        m_azienda->diario(QStringLiteral("IT02345678901_00003.xml"), false, false);

        int elenchi = 0;
        if (elenco)
            ServiziFatturazione::Attivi().ElencoFattureReverse = [&](QWidget *) {
                ++elenchi;
                // An empty choice is passed on as an empty string inside the optional, which is
                // how the row of the closed list reaches ScegliFile.
                return std::optional<QString>(sceltaElenco);
            };
        // This file is never created: ScegliFile is expected to return the chosen path without
        // opening it.
        const QString dalDialogo = m_azienda->lavoro() + QStringLiteral("scelto.xml");
        int dialoghi = 0;
        ImpostaDialogoFile([&](QWidget *) {
            ++dialoghi;
            return dalDialogo;
        });
        const QString percorso = ScegliFile(nullptr, *m_azienda->connessione());
        // The counters matter as much as the path: one way of choosing was used exactly once and
        // the other not at all, so the user is never asked twice.
        if (atteso == QLatin1String("dialogo")) {
            QCOMPARE(percorso, dalDialogo);
            QCOMPARE(dialoghi, 1);
            QCOMPARE(elenchi, 0);
        } else {
            // For the closed list "atteso" is empty and stays so after the replacement; in the
            // other rows "@" becomes the received folder.
            QCOMPARE(percorso, QString(atteso).replace("@", m_azienda->fattureRicevute()));
            QCOMPARE(dialoghi, 0);
            QCOMPARE(elenchi, 1);
        }
    }

    void visualizzaConFoglioLocale()
    {
        // The invoice is shown through the stylesheet shipped for its
        // version, though the third-party sheet's setting names a web address.
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, RendiXml::ImpostazioneFoglioAssoSoftware,
                                  QStringLiteral("https://fogli.esempio.it/FoglioStileAssoSoftware.xsl"));
        fr::Fattura f;
        const QString percorso = scrivi(f);
        QVERIFY(!percorso.isEmpty());
        // No message is scripted in this test, so the watcher gets a null pointer and records 0
        // messages.
        ChiusuraVisualizzatore vista(nullptr);
        VisualizzaFatturaCollegata(nullptr, percorso);
        QCOMPARE(vista.file.size(), 1);
        const QString mostrato = vista.file.constFirst();
        // The file handed to the viewer must point to the stylesheet in the program folder, so
        // showing an invoice does not depend on the network.
        QVERIFY2(mostrato.contains(QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\"") +
                                   m_azienda->cartelle.programma() + QStringLiteral("fatturaordinaria_v1.2.2.xsl\"?>")),
                 qPrintable(mostrato.left(300)));
        QVERIFY(!mostrato.contains(QStringLiteral("esempio.it")));
        QVERIFY(vista.resi.constFirst().contains(QStringLiteral("Posa in opera pavimenti")));
        // The temporary copy is removed once the viewer has closed, so the invoice's data does not
        // stay in the temporary folder.
        QVERIFY(!QFileInfo::exists(tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml")));
        // No file linked: nothing is shown.
        VisualizzaFatturaCollegata(nullptr, QString());
        // Both functions take an empty path as nothing to show, and the count stays at the one
        // viewer opened above.
        VisualizzaFatturaXml(nullptr, QString());
        QCOMPARE(vista.file.size(), 1);
    }
};

// The class is declared with Q_OBJECT in a source file, so the generated moc file is included at
// the end, after the class. It names the class with its namespace, which is why it comes after the
// closing brace.
PROVA_MAIN(TestImportazioneReverse)
} // namespace tst_importazionereverse

#include "tst_importazionereverse.moc"
