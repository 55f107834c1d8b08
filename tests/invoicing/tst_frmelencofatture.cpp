// The document lists window driven offscreen over a real company: made by the
// folder's registration in either mode (the property lEmessa set before it is
// shown), its captions, options and card; the dates it proposes; the date
// range refused; an empty selection; the printed list and its export read
// back for the option, the group and an open end; an unknown group refused.
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "database/AziendaDiProva.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/RegistraFatturazione.h"
#include "invoicing/frmElencoFatture.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_frmelencofatture {

namespace {

// Two customers, of which only Alfa belongs to a group, so that a list filtered by NORD must
// differ from the full one.
class Azienda : public AziendaDiProva::Azienda
{
public:
    Azienda()
    {
        copiaPagine({QStringLiteral("mnuElencoFatture.HTM")});
        InserisciRiga(QStringLiteral("Gruppi"), {{"Sigla", "NORD"}, {"Descrizione", "Clienti del nord"}});
        InserisciRiga(QStringLiteral("Rubrica"),
                      {{"Codice", 10}, {"RagioneSociale", "Alfa snc"}, {"CodGruppo", "NORD"}});
        InserisciRiga(QStringLiteral("Rubrica"), {{"Codice", 20}, {"RagioneSociale", "Beta srl"}});
    }

    // "customer|number|date|sign|series|settled|total" (taxable = total, no VAT).
    qint32 documento(const QString &tabella, const QString &riga) const
    {
        // For example "20|1|2024-02-20|-1|0|0|50" is Beta's document 1 with sign -1, series 0, not
        // settled, total 50. Positions are fixed, so a field that a table does not use must still
        // be filled in.
        const QStringList c = riga.split(QLatin1Char('|'));
        // The total is read as a whole number of units and stored as both taxable amount and
        // total. It is given as positive even for a credit note, where only the sign column tells
        // the difference.
        AziendaDiProva::Riga r{{"codRubrica", c.at(0).toLongLong()},
                               {"NumeroDocumento", c.at(1).toInt()},
                               {"DataDocumento", c.at(2)},
                               {"Sezionale", c.at(4).toInt()},
                               {"PartitaChiusa", c.at(5) == QLatin1String("1")},
                               {"Imponibile", Currency::daUnita(c.at(6).toLongLong()).comeVariant()},
                               {"Iva", Currency().comeVariant()},
                               {"TotaleAltriAddebiti", Currency().comeVariant()},
                               {"RitenutaAcconto", Currency().comeVariant()},
                               {"Importo", Currency::daUnita(c.at(6).toLongLong()).comeVariant()}};
        // The sign is written for issued documents only; in a pro-forma's text the fourth field is
        // just a placeholder.
        if (tabella == QLatin1String("FattureEmesse"))
            r.insert(QStringLiteral("SegnoMovimento"), c.at(3).toInt());
        // The new row's ID is returned because collections and charges are linked to their
        // document through it.
        return InserisciRiga(tabella, r);
    }

    // Issued: Alfa 1 of 10/01/2024 settled (collected 100); Beta 2 of
    // 05/02/2024; Beta's credit note 1 of 20/02/2024; a self-invoice of
    // series 6 on 30/06/2024. Pro-formas: Alfa 1 of 15/01/2024 (40 invoiced,
    // 60 to invoice), Beta 2 of 01/03/2024, one of series 6 on 30/06/2024.
    void documenti() const
    {
        // The settled flag and the collection are two separate writes. The flag decides which
        // option lists the document, while the Incassi row supplies the collected amount, so both
        // are needed for a consistent settled invoice.
        const qint32 e1 = documento(QStringLiteral("FattureEmesse"), QStringLiteral("10|1|2024-01-10|1|0|1|100"));
        InserisciRiga(QStringLiteral("Incassi"), {{"IDFatturaEmessa", e1},
                                                  {"DataIncasso", "2024-01-31"},
                                                  {"Importo", Currency::daUnita(100).comeVariant()},
                                                  {"TipoIncasso", 0}});
        documento(QStringLiteral("FattureEmesse"), QStringLiteral("20|2|2024-02-05|1|0|0|200"));
        documento(QStringLiteral("FattureEmesse"), QStringLiteral("20|1|2024-02-20|-1|0|0|50"));
        // The amount of 999 makes a wrongly included series visible at once: the expected total of
        // 250 would become 1249.
        documento(QStringLiteral("FattureEmesse"), QStringLiteral("10|3|2024-06-30|1|6|0|999"));
        const qint32 p1 = documento(QStringLiteral("FattureProForma"), QStringLiteral("10|1|2024-01-15|1|0|1|100"));
        // One pro-forma split into two charges: 40 linked to the issued invoice e1 and 60 with
        // document 0, which means still to invoice. Both pairs hold two ints, as the braced list
        // needs elements of a single type.
        for (const auto &[fattura, importo] : {std::pair{e1, 40}, std::pair{0, 60}})
            InserisciRiga(QStringLiteral("ImportiDaFatturare"), {{"IDFatturaProForma", p1},
                                                                 {"IDFatturaEmessa", fattura},
                                                                 {"codRubrica", 10},
                                                                 {"RigaInFattura", "Canone"},
                                                                 {"Importo", Currency::daUnita(importo).comeVariant()},
                                                                 {"TipoAddebito", 0}});
        // This pro-forma has no charges at all, so its invoiced and to-invoice columns both print
        // 0,00 although its total is 30.
        documento(QStringLiteral("FattureProForma"), QStringLiteral("20|2|2024-03-01|1|0|0|30"));
        documento(QStringLiteral("FattureProForma"), QStringLiteral("10|3|2024-06-30|1|6|0|999"));
    }
};

} // namespace

// Each test fills the company if it needs documents, opens the window with apri, sets the fields
// and presses OK, then reads the recorded messages and the files of the print engine. The
// documents must be inserted before apri, because the window proposes its dates from them when it
// opens.
class TestFrmElencoFatture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registrazione_data();
    void registrazione();
    void modoFissato();
    void predefiniti_data();
    void predefiniti();
    void senzaStampa_data();
    void senzaStampa();
    void stampa_data();
    void stampa();
    void gruppoSconosciuto();
    void letturaFallita();

private:
    // The window of the mode, made by the folder's registration as the
    // dispatcher makes it: the mode set before it is shown.
    void apri(bool emessa);
    // This and casella go through m_f, so they can be used only after apri has created the window.
    tqExplorerBar *f() const { return m_f->frame(); }
    QLineEdit *casella(const char *nome) const { return m_f->controllo<QLineEdit>(nome); }

    // The window's driver holds a pointer to this company's message recorder, so the company must
    // outlive it. The declaration order ensures this too, since members are destroyed in reverse.
    std::unique_ptr<Azienda> m_a;
    std::unique_ptr<FinestraDiProva<frmElencoFatture>> m_f;
    std::unique_ptr<StampaDiProva> m_pdf;
};

void TestFrmElencoFatture::init()
{
    // The clock is fixed at 1 July 2024 because the printed page carries the current date: the
    // expected first line is "01/07/2024 Pag. 1".
    Orologio::Imposta([] { return QDateTime(QDate(2024, 7, 1), QTime(9, 0)); });
    m_a = std::make_unique<Azienda>();
    // The company in line, whose code ends the job's title.
    QString codice = AziendaDiProva::Azienda::Codice;
    mDittaInLinea::ImpostaAziendaInLinea(codice);
    m_pdf = std::make_unique<StampaDiProva>();
}

void TestFrmElencoFatture::cleanup()
{
    // The window goes first, while the company and its message recorder still exist. The company
    // in line and the clock are set outside this object, so they have to be put back by hand or
    // they would carry over into the next test.
    m_f.reset();
    m_pdf.reset();
    QString nessuna;
    mDittaInLinea::ImpostaAziendaInLinea(nessuna);
    m_a.reset();
    Orologio::Imposta({});
}

void TestFrmElencoFatture::apri(bool emessa)
{
    std::function<QWidget *(QWidget *)> fabbrica;
    // The registration offers each window name with its factory; the callback keeps only the one
    // wanted. A missing or renamed registration leaves fabbrica empty and fails the check below.
    RegistraFatturazione([&](const QString &n, std::function<QWidget *(QWidget *)> fb) {
        if (n == QLatin1String("frmElencoFatture"))
            fabbrica = std::move(fb);
    });
    QVERIFY(fabbrica);
    auto *w = qobject_cast<frmElencoFatture *>(fabbrica(nullptr));
    QVERIFY(w);
    // The mode must be set between creation and mostra: once the window has been shown, a change
    // of the property no longer has any effect, as modoFissato checks.
    w->setProperty("lEmessa", emessa);
    m_f = std::make_unique<FinestraDiProva<frmElencoFatture>>(&m_a->messaggi);
    m_f->adotta(w);
    m_f->mostra();
    // Opening the window must not raise a message, even for a company without documents.
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
}

void TestFrmElencoFatture::registrazione_data()
{
    // The two rows differ in caption and option texts only; the rest of the card is expected to be
    // the same in both modes.
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QStringList>("opzioni");
    QTest::newRow("documenti") << true << QStringLiteral("Elenco Documenti")
                               << QStringList{QStringLiteral("Tutti i documenti"),
                                              QStringLiteral("Solo i documenti saldati"),
                                              QStringLiteral("Solo i documenti non saldati")};
    QTest::newRow("pro-forma") << false << QStringLiteral("Elenco Fatture pro-forma")
                               << QStringList{QStringLiteral("Tutte le fatture pro-forma"),
                                              QStringLiteral("Solo pro-forma con tutti gli importi fatturati"),
                                              QStringLiteral("Solo pro-forma con importi da fatturare")};
}

// The caption (also the card's title), the three options, one input card
// without a list, the four fields with their captions, the group's lookup.
void TestFrmElencoFatture::registrazione()
{
    QFETCH(bool, emessa);
    QFETCH(QString, titolo);
    QFETCH(QStringList, opzioni);
    apri(emessa);
    QCOMPARE(m_f->finestra()->objectName(), QStringLiteral("frmElencoFatture"));
    QCOMPARE(m_f->finestra()->windowTitle(), titolo);
    QCOMPARE(m_f->controllo<QWidget>("corInput0")->windowTitle(), titolo);
    QVERIFY(!f()->HaElenco());
    QCOMPARE(f()->NumeroSchedeInput(), quint8(1));
    QCOMPARE(f()->Visualizza(), tqFrame::Vista::SchedaInput);
    auto *cmb = m_f->controllo<QComboBox>("cmbSeleziona");
    // The entries are collected first, so that a single comparison covers their number, texts and
    // order.
    QStringList lette;
    for (int i = 0; i < cmb->count(); ++i)
        lette << cmb->itemText(i);
    QCOMPARE(lette, opzioni);
    QCOMPARE(cmb->currentIndex(), 0);
    const QStringList etichette{QStringLiteral("Data inizio"), QStringLiteral("Data fine"), QStringLiteral("Seleziona"),
                                QStringLiteral("Gruppo")};
    // These are the names the fields go by in messages, such as the refusal of an empty "Data
    // inizio". They differ from the labels drawn on the card, which are checked further down.
    for (int n = 0; n < 4; ++n)
        QCOMPARE(f()->aDati(quint8(n)).Etichetta(), etichette.at(n));
    // Index 3 is the group, the last of the four fields in the order of etichette.
    QVERIFY(f()->aDati(3).HaElencoF4());
    QVERIFY(m_f->controllo<QLabel>("etcLabel86"));
    // The labels are looked up by text among all those on the card, so neither their order nor the
    // presence of others matters.
    QStringList testi;
    for (const QLabel *l : m_f->controllo<QWidget>("corInput0")->findChildren<QLabel *>())
        testi << l->text();
    for (const char *t : {"Dalla data", "alla data", "Seleziona", "Gruppo clienti"})
        QVERIFY2(testi.contains(QString::fromUtf8(t)), t);
}

// The mode is the one set before the window was shown.
void TestFrmElencoFatture::modoFissato()
{
    // Opened as pro-forma and then switched: both the caption and the filter used for the list
    // must still be those of the pro-forma.
    apri(false);
    m_f->finestra()->setProperty("lEmessa", true);
    QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Elenco Fatture pro-forma"));
    QVERIFY(!m_f->finestra()->Filtro().lEmessa);
}

void TestFrmElencoFatture::predefiniti_data()
{
    // For issued documents the range ends on 20/02/2024, the date of the credit note, so credit
    // notes count. The series 6 document of 30/06/2024 would otherwise be the latest in both
    // modes.
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<bool>("conDocumenti");
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    // Series 6 and above do not count.
    QTest::newRow("documenti") << true << true << QStringLiteral("10/01/2024") << QStringLiteral("20/02/2024");
    QTest::newRow("pro-forma") << false << true << QStringLiteral("15/01/2024") << QStringLiteral("01/03/2024");
    QTest::newRow("documenti, nessuno") << true << false << QString() << QString();
    QTest::newRow("pro-forma, nessuna") << false << false << QString() << QString();
}

// The earliest and the latest date of the mode's documents; none: both
// empty, and OK is then refused on the required start date.
void TestFrmElencoFatture::predefiniti()
{
    QFETCH(bool, emessa);
    QFETCH(bool, conDocumenti);
    QFETCH(QString, da);
    QFETCH(QString, a);
    // Filled before the window opens, because the proposed dates are worked out from the documents
    // already stored.
    if (conDocumenti)
        m_a->documenti();
    apri(emessa);
    QCOMPARE(casella("txtDa")->text(), da);
    QCOMPARE(casella("txtA")->text(), a);
    if (conDocumenti)
        return;
    // With no documents the start date stays empty, and OK must stop there: one message naming the
    // field, the card still shown and no file produced.
    m_f->ok();
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY(m_a->messaggi.ultima().testo.contains(QLatin1String("Data inizio")));
    QCOMPARE(f()->Visualizza(), tqFrame::Vista::SchedaInput);
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
}

void TestFrmElencoFatture::senzaStampa_data()
{
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("gruppo");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<bool>("restaAperta");
    // Inverted by a single day, across the leap day of 2024, so that the comparison has to be made
    // on dates and not on the text: as text, "01/03/2024" comes before "29/02/2024".
    QTest::newRow("date invertite") << true << QStringLiteral("01/03/2024") << QStringLiteral("29/02/2024") << QString()
                                    << QStringLiteral("Intervallo date errato!") << true;
    QTest::newRow("pro-forma, date invertite") << false << QStringLiteral("02/01/2024") << QStringLiteral("01/01/2024")
                                               << QString() << QStringLiteral("Intervallo date errato!") << true;
    // The empty end date leaves the range open, and 2025 starts after the last stored document.
    QTest::newRow("nessun documento") << true << QStringLiteral("01/01/2025") << QString() << QString()
                                      << QStringLiteral("Nessun documento in elenco!") << false;
    // June 2024 holds only the series 6 document, which the list leaves out just as the proposed
    // dates do.
    QTest::newRow("solo autofatture") << true << QStringLiteral("01/06/2024") << QStringLiteral("30/06/2024")
                                      << QString() << QStringLiteral("Nessun documento in elenco!") << false;
    // Alfa is the only customer of NORD. Its pro-forma of 15/01/2024 falls before the range and
    // the one of 30/06/2024 is of series 6, so nothing is left to print.
    QTest::newRow("pro-forma, gruppo senza pro-forma nel periodo")
        << false << QStringLiteral("01/02/2024") << QString() << QStringLiteral("NORD")
        << QStringLiteral("Nessun documento in elenco!") << false;
}

// Nothing printed; the message with the warning icon and the caption as title.
void TestFrmElencoFatture::senzaStampa()
{
    QFETCH(bool, emessa);
    QFETCH(QString, da);
    QFETCH(QString, a);
    QFETCH(QString, gruppo);
    QFETCH(QString, messaggio);
    QFETCH(bool, restaAperta);
    m_a->documenti();
    apri(emessa);
    // Read before OK, because the window is not required to remain open after it.
    const QString titolo = m_f->finestra()->windowTitle();
    // Replaces the dates proposed on opening; an empty text here clears the proposed end date.
    casella("txtDa")->setText(da);
    casella("txtA")->setText(a);
    casella("txtGruppo")->setText(gruppo);
    m_f->ok();
    // The whole list of messages is compared, so a second message would fail the test as well.
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, titolo);
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    // When restaAperta is false the state of the window is left unchecked. When it is true, the
    // cursor must be back on the start date, ready for the correction.
    if (restaAperta) {
        QCOMPARE(f()->Visualizza(), tqFrame::Vista::SchedaInput);
        QCOMPARE(QApplication::focusWidget(), casella("txtDa"));
    }
}

void TestFrmElencoFatture::stampa_data()
{
    QTest::addColumn<bool>("emessa");
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    QTest::addColumn<int>("opzione");
    QTest::addColumn<QString>("gruppo");
    QTest::addColumn<QStringList>("righe");
    // Counts the rows of the export, where the totals are not a row: three documents and the
    // heading make 4, while the printed page of the same case has seven lines.
    QTest::addColumn<int>("righeFoglio");

    const QString data = QStringLiteral("01/07/2024 Pag. 1");
    // The two headings differ only in the last two columns: collected and residue for issued
    // documents, invoiced and to invoice for pro-formas.
    const QString colDoc =
        QStringLiteral("NUM. DOC. DATA DOC. CLIENTE IMPONIBILE IVA ALTRI ADDEB. RIT. ACC. TOTALE INCASSATO RESIDUO");
    const QString colPro = QStringLiteral(
        "NUM. DOC. DATA DOC. CLIENTE IMPONIBILE IVA ALTRI ADDEB. RIT. ACC. TOTALE FATTURATO Da Fatturare");
    const QString e1 = QStringLiteral("1 10/01/2024 Alfa snc 100,00 0,00 0,00 0,00 100,00 100,00 0,00");
    const QString e2 = QStringLiteral("2 05/02/2024 Beta srl 200,00 0,00 0,00 0,00 200,00 0,00 200,00");
    // Stored as 50 with sign -1 and printed as -50,00: the sign is applied to the amounts when the
    // list is made, and the residue follows it.
    const QString nc = QStringLiteral("1 20/02/2024 Beta srl -50,00 0,00 0,00 0,00 -50,00 0,00 -50,00");
    const QString p1 = QStringLiteral("1 15/01/2024 Alfa snc 100,00 0,00 0,00 0,00 100,00 40,00 60,00");
    // The last column is 0,00 and not 30,00: what remains to invoice comes from the charges not
    // yet invoiced, not from the total less the invoiced amount.
    const QString p2 = QStringLiteral("2 01/03/2024 Beta srl 30,00 0,00 0,00 0,00 30,00 0,00 0,00");

    // The credit note lowers the totals: 100 + 200 - 50 gives 250, and the residue is 0 + 200 -
    // 50, that is 150. With no end date the heading simply stops after "al".
    QTest::newRow("documenti, senza data fine")
        << true << QStringLiteral("01/01/2024") << QString() << 0 << QString()
        << QStringList{data,
                       QStringLiteral("Elenco Documenti dal 01/01/2024 al"),
                       colDoc,
                       e1,
                       e2,
                       nc,
                       QStringLiteral("Totali 250,00 0,00 0,00 0,00 250,00 100,00 150,00")}
        << 4;
    // Option 2 leaves out the settled invoice, so the total is 200 - 50 = 150 with nothing
    // collected. An option other than the first adds its own line under the heading.
    QTest::newRow("documenti non saldati")
        << true << QStringLiteral("01/01/2024") << QStringLiteral("31/12/2024") << 2 << QString()
        << QStringList{data,
                       QStringLiteral("Elenco Documenti dal 01/01/2024 al 31/12/2024"),
                       QStringLiteral("- Solo i documenti non saldati -"),
                       colDoc,
                       e2,
                       nc,
                       QStringLiteral("Totali 150,00 0,00 0,00 0,00 150,00 0,00 150,00")}
        << 3;
    // The group is typed in lower case and printed as NORD with its description, so the code is
    // matched and shown in its stored form.
    QTest::newRow("documenti del gruppo")
        << true << QStringLiteral("01/01/2024") << QStringLiteral("31/12/2024") << 0 << QStringLiteral("nord")
        << QStringList{data,
                       QStringLiteral("Elenco Documenti dal 01/01/2024 al 31/12/2024"),
                       QStringLiteral("Gruppo: NORD - Clienti del nord"),
                       colDoc,
                       e1,
                       QStringLiteral("Totali 100,00 0,00 0,00 0,00 100,00 100,00 0,00")}
        << 2;
    // The totals add up each column on its own: 130 in total, 40 invoiced and 60 to invoice, the
    // missing 30 being the pro-forma without charges.
    QTest::newRow("pro-forma")
        << false << QStringLiteral("01/01/2024") << QStringLiteral("31/12/2024") << 0 << QString()
        << QStringList{data, QStringLiteral("Elenco Fatture pro-forma dal 01/01/2024 al 31/12/2024"), colPro, p1,
                       p2,   QStringLiteral("Totali 130,00 0,00 0,00 0,00 130,00 40,00 60,00")}
        << 3;
    // The choice follows the stored settled flag and not the amounts: the first pro-forma is
    // listed with 60 still to invoice, while the second, which has nothing left to invoice but no
    // flag, is not.
    QTest::newRow("pro-forma fatturate")
        << false << QStringLiteral("01/01/2024") << QString() << 1 << QString()
        << QStringList{data,
                       QStringLiteral("Elenco Fatture pro-forma dal 01/01/2024 al"),
                       QStringLiteral("- Solo pro-forma con tutti gli importi fatturati -"),
                       colPro,
                       p1,
                       QStringLiteral("Totali 100,00 0,00 0,00 0,00 100,00 40,00 60,00")}
        << 2;
}

// The list as printed and the export's rows (the heading and one per document).
void TestFrmElencoFatture::stampa()
{
    QFETCH(bool, emessa);
    QFETCH(QString, da);
    QFETCH(QString, a);
    QFETCH(int, opzione);
    QFETCH(QString, gruppo);
    QFETCH(QStringList, righe);
    QFETCH(int, righeFoglio);
    m_a->documenti();
    apri(emessa);
    casella("txtDa")->setText(da);
    casella("txtA")->setText(a);
    m_f->controllo<QComboBox>("cmbSeleziona")->setCurrentIndex(opzione);
    // The group is typed and the focus moved away, because leaving the box is what runs the lookup
    // and fills the description beside it.
    if (!gruppo.isEmpty()) {
        QLineEdit *g = casella("txtGruppo");
        g->setFocus();
        QTest::keyClicks(g, gruppo);
        casella("txtDa")->setFocus();
        QCOMPARE(m_f->controllo<QLabel>("etcLabel86")->text(), QStringLiteral("Clienti del nord"));
    }
    m_f->ok();
    // Joined into one text so that a failure shows every message raised, not just how many there
    // were.
    QCOMPARE(m_a->messaggi.testi().join(QLatin1Char('\n')), QString());
    // One OK yields two files in a fixed order: the printed PDF first, then the export.
    const QStringList file = cMotoreStampa::FileProva();
    QCOMPARE(file.size(), 2);
    QCOMPARE(ParolePdf::Righe(file.at(0)), righe);
    // The job's name depends on the mode and ends with the code of the company set in init.
    QCOMPARE(cMotoreStampa::DocumentiProva(),
             QStringList{emessa ? QStringLiteral("ELENCODOCUMENTI0001") : QStringLiteral("ELENCOFATTUREPROFORMA0001")});
    QFile foglio(file.at(1));
    QVERIFY(foglio.open(QIODevice::ReadOnly));
    // The export is read as plain text and its opening row tags are counted; the search stops
    // before the closing bracket, so tags with attributes count too.
    QCOMPARE(int(foglio.readAll().count("<Row")), righeFoglio);
}

// A code that is no group is refused when the box is left, and OK with it prints nothing.
void TestFrmElencoFatture::gruppoSconosciuto()
{
    m_a->documenti();
    apri(true);
    QLineEdit *g = casella("txtGruppo");
    g->setFocus();
    QTest::keyClicks(g, QStringLiteral("SUD"));
    // Moving the focus triggers the check of the code, so the message is expected already here,
    // before OK is pressed.
    casella("txtDa")->setFocus();
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    m_f->ok();
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    // The refusal leaves the window in place, so the user can correct the code.
    QVERIFY(m_f->finestra());
}

// A query that fails is told and prints nothing; the next OK, once the cause
// is gone, reads afresh and prints.
void TestFrmElencoFatture::letturaFallita()
{
    m_a->documenti();
    apri(true);
    auto c = m_a->connessione();
    // With the table renamed the list's query fails, since it reads the collected amounts from
    // Incassi. The change is made through another connection while the window is open.
    c->Esegui(QStringLiteral("ALTER TABLE Incassi RENAME TO IncassiAltrove"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Elenco Documenti"));
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    QVERIFY(m_f->finestra());
    // After a failed reading the card must still be there, otherwise the second OK would have
    // nothing to act on.
    QCOMPARE(f()->Visualizza(), tqFrame::Vista::SchedaInput);
    c->Esegui(QStringLiteral("ALTER TABLE IncassiAltrove RENAME TO Incassi"));
    // Beta's invoice of 200 is removed between the two attempts, so a list kept from an earlier
    // reading would show up in the totals.
    c->Esegui(QStringLiteral("DELETE FROM FattureEmesse WHERE NumeroDocumento = 2"));
    m_f->ok();
    // Still the single message of the first attempt: the second one raised none.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    const QStringList file = cMotoreStampa::FileProva();
    QCOMPARE(file.size(), 2);
    // Without the 200 there remain 100 - 50 = 50 in total and 100 collected, hence a residue of
    // -50. The dates are the ones proposed on opening, 10/01/2024 to 20/02/2024, which cover both
    // documents.
    QCOMPARE(ParolePdf::Righe(file.at(0)).last(), QStringLiteral("Totali 50,00 0,00 0,00 0,00 50,00 100,00 -50,00"));
}

PROVA_MAIN(TestFrmElencoFatture)
} // namespace tst_frmelencofatture

#include "tst_frmelencofatture.moc"
