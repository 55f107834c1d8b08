// The three printed lists of the collections driven offscreen over one small
// company (AziendaElenchi), each made by the folder's registration as the
// dispatcher makes it: its card (captions, fields, defaults from the first
// and last date), the date range refused on the whole card only, an empty
// selection, a failing reading; what each prints, read back from the PDF
// (pdftotext -bbox) line by line with the empty lines of the grouped
// register, and its export read back from the worksheet the job wrote.
#include "support/ElenchiIncassiDiProva.h"
#include "support/FinestraDiProva.h"

#include "collections/FinestraElencoPeriodo.h"
#include "collections/RegistraIncassi.h"
#include "common/Connessione.h"
#include "common/Orologio.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_frmelenchiincassi {

using namespace ElenchiDiProva;

// Drives each of the three list windows as a user would: the company is filled, the window opened,
// dates and options set, OK pressed, and then the messages, the PDF or the worksheet are read.
// init() builds a new company, a fixed clock and a place for the print before each case, and
// cleanup() takes them down again. apri() must come before the helpers that touch the card,
// because they reach the controls through m_f. The rows have to be in the company before apri()
// wherever the proposed dates matter. The expected texts in the tables all come from the same
// small set of documents, so a change to that data touches several tables at once.
class TestFrmElenchiIncassi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scheda_data();
    void scheda();
    void predefiniti_data();
    void predefiniti();
    void senzaStampa_data();
    void senzaStampa();
    void stampa_data();
    void stampa();
    void colonne_data();
    void colonne();
    void esportazione_data();
    void esportazione();
    void totaliPerPagina_data();
    void totaliPerPagina();
    void letturaFallita_data();
    void letturaFallita();

private:
    void apri(const QString &nome);
    // Sets the card's controls from "name=value" texts (a list's index, a box's 0 or 1, a text).
    void imposta(const QStringList &valori);
    // Prints with the card's dates and settings; false when the job wrote no PDF.
    bool stampaCon(const QString &da, const QString &a, const QStringList &valori);
    // Valid only after apri() has filled m_f; the same holds for casella() below.
    tqExplorerBar *f() const { return m_f->frame(); }
    QLineEdit *casella(const char *nome) const { return m_f->controllo<QLineEdit>(nome); }

    // Declared before the window because the window's wrapper is given the address of its message
    // collector. Members are destroyed in reverse order, so the company outlives it.
    std::unique_ptr<AziendaElenchi> m_a;
    std::unique_ptr<FinestraDiProva<FinestraElencoPeriodo>> m_f;
    std::unique_ptr<StampaDiProva> m_pdf;
};

void TestFrmElenchiIncassi::init()
{
    // The clock stands at 1 July 2024 at nine, so the date in the page heading and "Elenco Crediti
    // al 01/07/2024" are the same on whatever day the tests run.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 7, 1), QTime(9, 0)); });
    m_a = std::make_unique<AziendaElenchi>();
    m_a->copiaPagine({QStringLiteral("mnuElencoIncassi.HTM"), QStringLiteral("mnuElencoCrediti.HTM"),
                      QStringLiteral("mnuRegistroFattureIncassate.HTM")});
    QString codice = AziendaDiProva::Azienda::Codice;
    // The current company is set on the class and not on an object, so it would outlast this test.
    // cleanup() sets it back to an empty code.
    mDittaInLinea::ImpostaAziendaInLinea(codice);
    m_pdf = std::make_unique<StampaDiProva>();
}

void TestFrmElenchiIncassi::cleanup()
{
    // The window goes first and the company last, since the window still points at the company's
    // messages while it is being closed.
    m_f.reset();
    m_pdf.reset();
    QString nessuna;
    mDittaInLinea::ImpostaAziendaInLinea(nessuna);
    m_a.reset();
    // An empty function takes away the fixed time, so that it does not reach beyond this test.
    Orologio::Imposta({});
}

void TestFrmElenchiIncassi::apri(const QString &nome)
{
    std::function<QWidget *(QWidget *)> fabbrica;
    // The registration offers its windows one by one as a name and a factory. The callback keeps
    // only the factory whose name was asked for, so no other window is built.
    RegistraIncassi([&](const QString &n, std::function<QWidget *(QWidget *)> fb) {
        if (n == nome)
            fabbrica = std::move(fb);
    });
    // An unknown name leaves the function empty. The check reports the name instead of letting the
    // empty function be called, which would throw.
    QVERIFY2(fabbrica, qPrintable(nome));
    // The factory returns a plain QWidget. The cast gives null if the registered window is of
    // another class, and the next line catches that.
    auto *w = qobject_cast<FinestraElencoPeriodo *>(fabbrica(nullptr));
    QVERIFY(w);
    // The collector is handed over when the wrapper is made, before the window is shown, so
    // messages raised while opening are caught as well.
    m_f = std::make_unique<FinestraDiProva<FinestraElencoPeriodo>>(&m_a->messaggi);
    m_f->adotta(w);
    m_f->mostra();
    // Opening must be silent. With this settled, the tests can count the messages in the collector
    // as coming from OK alone.
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
}

void TestFrmElenchiIncassi::imposta(const QStringList &valori)
{
    for (const QString &v : valori) {
        const QString nome = v.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first equals sign, so a value could itself contain one.
        const QString valore = v.section(QLatin1Char('='), 1);
        // The control's type decides how the value is read: for a list "cmbSeleziona=5" picks
        // index 5, for a box only "1" ticks it. A name that fits neither fails the test, so a
        // renamed control is noticed.
        if (auto *cmb = m_f->finestra()->findChild<QComboBox *>(nome))
            cmb->setCurrentIndex(valore.toInt());
        else if (auto *chk = m_f->finestra()->findChild<QCheckBox *>(nome))
            chk->setChecked(valore == QLatin1String("1"));
        else
            QFAIL(qPrintable(nome));
    }
}

bool TestFrmElenchiIncassi::stampaCon(const QString &da, const QString &a, const QStringList &valori)
{
    // Both texts are set even when empty. An empty end date therefore replaces the proposed one
    // and leaves the period open.
    casella("txtDa")->setText(da);
    casella("txtA")->setText(a);
    imposta(valori);
    m_f->ok();
    // Messages do not decide the result, they are only logged. When no PDF appears, the log then
    // tells why the window refused.
    if (m_a->messaggi.conteggio() > 0)
        qWarning() << m_a->messaggi.testi();
    return !Pdf().isEmpty();
}

void TestFrmElenchiIncassi::scheda_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QString>("titoloScheda");
    // In the order of the card's descriptors, since the position in this list is used as the
    // descriptor's number.
    QTest::addColumn<QStringList>("etichette");
    // What the user reads on the card, which may differ from the descriptor's caption: "Dalla
    // data" stands for "Data inizio".
    QTest::addColumn<QStringList>("testi");
    QTest::newRow("incassi") << QStringLiteral("frmElencoIncassi") << QStringLiteral("Elenco Incassi")
                             << QStringLiteral("Elenco Incassi")
                             << QStringList{QStringLiteral("Data inizio"), QStringLiteral("Data fine"),
                                            QStringLiteral("Seleziona")}
                             << QStringList{QStringLiteral("Dalla data"), QStringLiteral("alla data"),
                                            QStringLiteral("Seleziona")};
    QTest::newRow("crediti") << QStringLiteral("frmElencoCrediti") << QStringLiteral("Elenco Crediti")
                             << QStringLiteral("Elenco crediti")
                             << QStringList{QStringLiteral("Data inizio"), QStringLiteral("Data fine"),
                                            QStringLiteral("Dettaglio Documenti"), QStringLiteral("Partite chiuse")}
                             << QStringList{QStringLiteral("Dalla data"), QStringLiteral("alla data"),
                                            QStringLiteral("Dettaglio Documenti"),
                                            QStringLiteral("Includi partite chiuse")};
    // The register shows one text more than it has descriptors listed here: "Incassi:" is only a
    // heading above the two dates.
    QTest::newRow("registro") << QStringLiteral("frmRegistroFattureIncassate")
                              << QStringLiteral("Registro Documenti Incassati")
                              << QStringLiteral("Registro documenti incassati")
                              << QStringList{QStringLiteral("Data inizio"), QStringLiteral("Data fine"),
                                             QStringLiteral("Elenco raggruppato per cliente con relativi totali")}
                              << QStringList{QStringLiteral("Incassi:"), QStringLiteral("Dalla data"),
                                             QStringLiteral("alla data"),
                                             QStringLiteral("Elenco raggruppato per cliente con relativi totali")};
}

// One input card and no list; its caption, its descriptors' captions, the
// captions on the card; the start date required, the end date not; OK prints.
void TestFrmElenchiIncassi::scheda()
{
    QFETCH(QString, nome);
    QFETCH(QString, didascalia);
    QFETCH(QString, titoloScheda);
    QFETCH(QStringList, etichette);
    QFETCH(QStringList, testi);
    apri(nome);
    QCOMPARE(m_f->finestra()->objectName(), nome);
    QCOMPARE(m_f->finestra()->windowTitle(), didascalia);
    QVERIFY(!f()->HaElenco());
    QCOMPARE(f()->NumeroSchedeInput(), quint8(1));
    QCOMPARE(f()->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(f()->ButtonOK()->text(), QStringLiteral("&Stampa"));
    // Compares as many descriptors as the table lists. The list of "incassi" has three entries, so
    // its descriptors 0 to 2 are read.
    for (int n = 0; n < etichette.size(); ++n)
        QCOMPARE(f()->aDati(quint8(n)).Etichetta(), etichette.at(n));
    QVERIFY(f()->aDati(0).Obbligatorio());
    QVERIFY(!f()->aDati(1).Obbligatorio());
    QStringList sullaScheda;
    // A check box carries its caption itself and not in a QLabel, so labels and boxes are gathered
    // separately into one list.
    for (const QLabel *l : m_f->controllo<QWidget>("corInput0")->findChildren<QLabel *>())
        sullaScheda << l->text();
    for (const QCheckBox *c : m_f->controllo<QWidget>("corInput0")->findChildren<QCheckBox *>())
        sullaScheda << c->text();
    // Only asks that each text is there. Further labels on the card do not fail the test, nor does
    // their order.
    for (const QString &t : testi)
        QVERIFY2(sullaScheda.contains(t), qPrintable(t));
    Q_UNUSED(titoloScheda);
    QCOMPARE(m_f->controllo<QWidget>("corInput0")->windowTitle(), titoloScheda);
}

void TestFrmElenchiIncassi::predefiniti_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("dati");
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QStringList>("altri");
    const QStringList incassi{QStringLiteral("cmbSeleziona=0")};
    const QStringList crediti{QStringLiteral("chkDettaglioFatture=1"), QStringLiteral("chkPartite=0")};
    const QStringList registro{QStringLiteral("chkCliente=0")};
    // The proposed range runs over the dates of the collections: the first is of 22 January,
    // although the document it pays is of 5 January.
    QTest::newRow("incassi") << QStringLiteral("frmElencoIncassi") << true << QStringLiteral("22/01/2024")
                             << QStringLiteral("30/06/2024") << incassi;
    // Here the range runs over the documents still of interest as receivables, 5 January to 4
    // April. The self-invoice of 30 June does not stretch it.
    QTest::newRow("crediti") << QStringLiteral("frmElencoCrediti") << true << QStringLiteral("05/01/2024")
                             << QStringLiteral("04/04/2024") << crediti;
    QTest::newRow("registro") << QStringLiteral("frmRegistroFattureIncassate") << true << QStringLiteral("22/01/2024")
                              << QStringLiteral("30/06/2024") << registro;
    // With no data only the dates change. The list's index and the boxes start from the same
    // values as in a filled company.
    QTest::newRow("incassi, azienda vuota")
        << QStringLiteral("frmElencoIncassi") << false << QString() << QString() << incassi;
    QTest::newRow("crediti, azienda vuota")
        << QStringLiteral("frmElencoCrediti") << false << QString() << QString() << crediti;
    QTest::newRow("registro, azienda vuota")
        << QStringLiteral("frmRegistroFattureIncassate") << false << QString() << QString() << registro;
}

// A new card proposes the first and the last date; with none both stay
// empty and OK stops on the required start date, printing nothing.
void TestFrmElenchiIncassi::predefiniti()
{
    QFETCH(QString, nome);
    QFETCH(bool, dati);
    QFETCH(QString, da);
    QFETCH(QString, a);
    QFETCH(QStringList, altri);
    // The data must be in place before the window opens, because the proposed dates are compared
    // straight after opening, with nothing typed.
    if (dati)
        m_a->elenchi();
    apri(nome);
    QCOMPARE(casella("txtDa")->text(), da);
    QCOMPARE(casella("txtA")->text(), a);
    for (const QString &v : altri) {
        const QString controllo = v.section(QLatin1Char('='), 0, 0);
        const int atteso = v.section(QLatin1Char('='), 1).toInt();
        // A box is compared as 0 or 1, so lists and boxes can share the same "name=value" form and
        // one integer.
        if (auto *cmb = m_f->finestra()->findChild<QComboBox *>(controllo))
            QCOMPARE(cmb->currentIndex(), atteso);
        else
            QCOMPARE(int(m_f->controllo<QCheckBox>(qPrintable(controllo))->isChecked()), atteso);
    }
    // The rest concerns only the empty company; with data, OK would print.
    if (dati)
        return;
    m_f->ok();
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // The message has to name the field by its descriptor's caption, so the user knows which one
    // is missing.
    QVERIFY(m_a->messaggi.ultima().testo.contains(QLatin1String("Data inizio")));
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
}

void TestFrmElenchiIncassi::senzaStampa_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<QString>("messaggio");
    const QString errato = QStringLiteral("Intervallo date errato!");
    // The range check is the same for the three windows, so one loop makes a row for each, with
    // the start one day after the end.
    for (const char *nome : {"frmElencoIncassi", "frmElencoCrediti", "frmRegistroFattureIncassate"})
        QTest::newRow(qPrintable(QStringLiteral("%1, date invertite").arg(QLatin1String(nome))))
            << QString::fromLatin1(nome) << QStringLiteral("02/03/2024") << QStringLiteral("01/03/2024")
            << QStringList{} << errato;
    QTest::newRow("incassi, nessuno") << QStringLiteral("frmElencoIncassi") << QStringLiteral("01/07/2024") << QString()
                                      << QStringList{} << QStringLiteral("Nessun incasso da stampare!");
    // April has collections, on the 5th, but the only credit note was settled on 20 February. The
    // empty result therefore comes from the filter, not from the period.
    QTest::newRow("incassi, nessuna nota di credito in aprile")
        << QStringLiteral("frmElencoIncassi") << QStringLiteral("01/04/2024") << QStringLiteral("30/04/2024")
        << QStringList{QStringLiteral("cmbSeleziona=6")} << QStringLiteral("Nessun incasso da stampare!");
    // Closed items are included here, so the list is empty because no receivable is dated from May
    // on, not because everything is paid.
    QTest::newRow("crediti, nessuno") << QStringLiteral("frmElencoCrediti") << QStringLiteral("01/05/2024") << QString()
                                      << QStringList{QStringLiteral("chkPartite=1")}
                                      << QStringLiteral("Nessun documento in elenco!");
    // The self-invoice of June is no receivable.
    QTest::newRow("crediti, solo autofatture")
        << QStringLiteral("frmElencoCrediti") << QStringLiteral("01/06/2024") << QStringLiteral("30/06/2024")
        << QStringList{QStringLiteral("chkPartite=1")} << QStringLiteral("Nessun documento in elenco!");
    QTest::newRow("registro, nessuno") << QStringLiteral("frmRegistroFattureIncassate") << QStringLiteral("01/07/2024")
                                       << QString() << QStringList{}
                                       << QStringLiteral("Nessuna fattura incassata in elenco!");
}

// Nothing printed; the message with the warning icon and the caption as
// title; a refused range keeps the card with the focus on the start date.
void TestFrmElenchiIncassi::senzaStampa()
{
    QFETCH(QString, nome);
    QFETCH(QString, da);
    QFETCH(QString, a);
    QFETCH(QStringList, valori);
    QFETCH(QString, messaggio);
    m_a->elenchi();
    apri(nome);
    // Read before OK is pressed, to be compared afterwards with the title of the message.
    const QString titolo = m_f->finestra()->windowTitle();
    casella("txtDa")->setText(da);
    casella("txtA")->setText(a);
    imposta(valori);
    m_f->ok();
    // Compares the whole list, so a second message after the expected one would fail as well.
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, titolo);
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    // Only the refused range goes on to these checks; for an empty selection the test says nothing
    // about what stays on screen.
    if (messaggio == QLatin1String("Intervallo date errato!")) {
        QVERIFY(m_f->finestra());
        QCOMPARE(f()->Visualizza(), tqFrame::Vista::SchedaInput);
        // The focus must be back on the start date, so that the user can correct it at once.
        QCOMPARE(QApplication::focusWidget(), casella("txtDa"));
    }
}

void TestFrmElenchiIncassi::stampa_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QStringList>("valori");
    // One entry per printed line, the words joined by single spaces, from the page heading down to
    // the total.
    QTest::addColumn<QStringList>("linee");
    QTest::addColumn<QString>("documento");

    const QString data = QStringLiteral("01/07/2024 Pag. 1");
    const QString colIncassi = QStringLiteral("DATA CLIENTE Nr. e data Documento Tipo incasso IMPORTO");
    // Date and customer are printed once for a run of rows and left out below, as under Alfa on 22
    // January. The two Delta rows both show them because they are two customers with the same
    // name. The credit note lowers the total: 442 - 61 = 381.
    QTest::newRow("incassi, tutti senza data fine")
        << QStringLiteral("frmElencoIncassi") << QStringLiteral("01/01/2024") << QString() << QStringList{}
        << QStringList{data,
                       QStringLiteral("Elenco Incassi dal 01/01/2024 al"),
                       colIncassi,
                       QStringLiteral("22/01/24 Alfa srl 1 A del 05/01/2024 Bonifico BANCA1 50,00"),
                       QStringLiteral("1 A del 05/01/2024 Contanti 30,00"),
                       QStringLiteral("2 A del 10/01/2024 C.C.P. CCP 100,00"),
                       QStringLiteral("22/01/24 Beta snc 3 A del 15/01/2024 Altro 30,00"),
                       QStringLiteral("20/02/24 Alfa srl 1 NC del 20/02/2024 -61,00"),
                       QStringLiteral("10/03/24 Beta snc 7 A del 01/03/2024 Altro 20,00"),
                       QStringLiteral("15/03/24 Alfa srl 1 A del 05/01/2024 Assegno 42,00"),
                       QStringLiteral("05/04/24 Delta srl 4 A del 02/04/2024 Bonifico BANCA1 100,00"),
                       QStringLiteral("05/04/24 Delta srl 5 A del 03/04/2024 Bonifico BANCA1 40,00"),
                       QStringLiteral("05/04/24 6 A del 04/04/2024 Contanti 20,00"),
                       QStringLiteral("30/06/24 Alfa srl 1A/TD16 del 30/06/2024 Bonifico BANCA1 10,00"),
                       QStringLiteral("Totale incassi 381,00")}
        << QStringLiteral("ELENCOINCASSI0001");
    // The filter adds a line under the title. The transfer of 30 June stays out because the period
    // ends in May: 50 + 100 + 40 = 190.
    QTest::newRow("incassi, bonifici")
        << QStringLiteral("frmElencoIncassi") << QStringLiteral("01/01/2024") << QStringLiteral("31/05/2024")
        << QStringList{QStringLiteral("cmbSeleziona=5")}
        << QStringList{data,
                       QStringLiteral("Elenco Incassi dal 01/01/2024 al 31/05/2024"),
                       QStringLiteral("- Modalità di pagamento: Bonifico -"),
                       colIncassi,
                       QStringLiteral("22/01/24 Alfa srl 1 A del 05/01/2024 Bonifico BANCA1 50,00"),
                       QStringLiteral("05/04/24 Delta srl 4 A del 02/04/2024 Bonifico BANCA1 100,00"),
                       QStringLiteral("05/04/24 Delta srl 5 A del 03/04/2024 Bonifico BANCA1 40,00"),
                       QStringLiteral("Totale incassi 190,00")}
        << QStringLiteral("ELENCOINCASSI0001");
    // Start and end are the same day and the collection of that day is found, so both ends belong
    // to the period.
    QTest::newRow("incassi, note di credito")
        << QStringLiteral("frmElencoIncassi") << QStringLiteral("20/02/2024") << QStringLiteral("20/02/2024")
        << QStringList{QStringLiteral("cmbSeleziona=6")}
        << QStringList{data,
                       QStringLiteral("Elenco Incassi dal 20/02/2024 al 20/02/2024"),
                       QStringLiteral("- Modalità di pagamento: Nota di credito -"),
                       colIncassi,
                       QStringLiteral("20/02/24 Alfa srl 1 NC del 20/02/2024 -61,00"),
                       QStringLiteral("Totale incassi -61,00")}
        << QStringLiteral("ELENCOINCASSI0001");

    const QString colCrediti = QStringLiteral("Cliente Saldo");
    const QString titoloCrediti = QStringLiteral("Elenco Crediti al 01/07/2024");
    // Only documents with something left to collect appear: 2 A shows 244 - 100 = 144, and 1 A,
    // paid in full, is absent. Customers go by name, the nameless one first. The total is 30 + 144
    // + 50 + 60 + 300 = 584.
    QTest::newRow("crediti, partite aperte con dettaglio")
        << QStringLiteral("frmElencoCrediti") << QStringLiteral("01/01/2024") << QString() << QStringList{}
        << QStringList{QStringLiteral("Pag. 1"),
                       titoloCrediti,
                       QStringLiteral("(dal 01/01/2024 al )"),
                       colCrediti,
                       QStringLiteral("(Cod. 99) Euro 30,00"),
                       QStringLiteral("Documento n° 6 A del 04/04/2024 di Euro 30,00"),
                       QStringLiteral("Alfa srl (Cod. 7) - Roma - Tel. 06123 (*) Euro 144,00"),
                       QStringLiteral("Documento n° 2 A del 10/01/2024 di Euro 144,00"),
                       QStringLiteral("Beta snc (Cod. 12) Euro 50,00"),
                       QStringLiteral("Documento n° 3 A del 15/01/2024 di Euro 50,00"),
                       QStringLiteral("Delta srl (Cod. 31) Euro 60,00"),
                       QStringLiteral("Documento n° 5 A del 03/04/2024 di Euro 60,00"),
                       QStringLiteral("Gamma spa (Cod. 20) - Napoli Euro 300,00"),
                       QStringLiteral("Documento n° 1 B del 01/04/2024 di Euro 300,00"),
                       QStringLiteral("Totale Euro 584,00")}
        << QStringLiteral("ELENCOCREDITI0001");
    // Closed items add their amounts and collections; a customer all
    // collected prints its line and no empty detail line.
    QTest::newRow("crediti, anche le chiuse, gennaio-aprile")
        << QStringLiteral("frmElencoCrediti") << QStringLiteral("01/01/2024") << QStringLiteral("02/04/2024")
        << QStringList{QStringLiteral("chkPartite=1")}
        << QStringList{QStringLiteral("Pag. 1"),
                       titoloCrediti,
                       QStringLiteral("(dal 01/01/2024 al 02/04/2024)"),
                       colCrediti,
                       QStringLiteral("Alfa srl (Cod. 7) - Roma - Tel. 06123 (*) Euro 144,00"),
                       QStringLiteral("Documento n° 2 A del 10/01/2024 di Euro 144,00"),
                       QStringLiteral("Beta snc (Cod. 12) Euro 50,00"),
                       QStringLiteral("Documento n° 3 A del 15/01/2024 di Euro 50,00"),
                       QStringLiteral("Delta srl (Cod. 30) Euro 0,00"),
                       QStringLiteral("Gamma spa (Cod. 20) - Napoli Euro 300,00"),
                       QStringLiteral("Documento n° 1 B del 01/04/2024 di Euro 300,00"),
                       QStringLiteral("Totale Euro 494,00")}
        << QStringLiteral("ELENCOCREDITI0001");
    // With the detail off only the customer lines remain, and the amounts do not change: 144 + 50
    // = 194.
    QTest::newRow("crediti, senza dettaglio")
        << QStringLiteral("frmElencoCrediti") << QStringLiteral("01/01/2024") << QStringLiteral("31/01/2024")
        << QStringList{QStringLiteral("chkDettaglioFatture=0")}
        << QStringList{QStringLiteral("Pag. 1"),
                       titoloCrediti,
                       QStringLiteral("(dal 01/01/2024 al 31/01/2024)"),
                       colCrediti,
                       QStringLiteral("Alfa srl (Cod. 7) - Roma - Tel. 06123 (*) Euro 144,00"),
                       QStringLiteral("Beta snc (Cod. 12) Euro 50,00"),
                       QStringLiteral("Totale Euro 194,00")}
        << QStringLiteral("ELENCOCREDITI0001");

    const QString colRegistro =
        QStringLiteral("NUM. DOC. DATA DOC. CLIENTE IMPONIBILE IVA ALTRI ADDEB. RIT. ACC. TOTALE INCASSATO DIFFERENZA");
    // The register's rows are named once here because several cases below use them in a different
    // order or selection.
    const QString f1 = QStringLiteral("1 A 05/01/2024 Alfa srl 100,00 22,00 0,00 0,00 122,00 122,00 0,00");
    const QString f2 = QStringLiteral("2 A 10/01/2024 Alfa srl 200,00 44,00 0,00 0,00 244,00 100,00 144,00");
    // Shows how the total is made up: 80 taxable + 0 VAT + 10 other charges - 10 withholding = 80.
    // With 30 collected the difference is 50.
    const QString f4 = QStringLiteral("3 A 15/01/2024 Beta snc 80,00 0,00 10,00 10,00 80,00 30,00 50,00");
    const QString nc = QStringLiteral("1 NC 20/02/2024 Alfa srl -50,00 -11,00 0,00 0,00 -61,00 -61,00 0,00");
    const QString f11 = QStringLiteral("7 A 01/03/2024 Beta snc 20,00 0,00 0,00 0,00 20,00 20,00 0,00");
    const QString f6 = QStringLiteral("4 A 02/04/2024 Delta srl 100,00 0,00 0,00 0,00 100,00 100,00 0,00");
    const QString f7 = QStringLiteral("5 A 03/04/2024 Delta srl 100,00 0,00 0,00 0,00 100,00 40,00 60,00");
    const QString f8 = QStringLiteral("6 A 04/04/2024 50,00 0,00 0,00 0,00 50,00 20,00 30,00");
    const QString f9 = QStringLiteral("1A/TD16 30/06/2024 Alfa srl 10,00 0,00 0,00 0,00 10,00 10,00 0,00");
    // Adds up the nine rows above. The collected column gives 381,00, the same as the list of
    // collections over the same period, and 665 - 381 = 284.
    const QString totali = QStringLiteral("Totali 610,00 55,00 10,00 10,00 665,00 381,00 284,00");
    // Ordered by document date. Document 1 B of 1 April does not appear, because nothing has been
    // collected on it.
    QTest::newRow("registro, per data")
        << QStringLiteral("frmRegistroFattureIncassate") << QStringLiteral("01/01/2024") << QString() << QStringList{}
        << QStringList{data,        QStringLiteral("Registro documenti incassati dal 01/01/2024 al"),
                       colRegistro, f1,
                       f2,          f4,
                       nc,          f11,
                       f6,          f7,
                       f8,          f9,
                       totali}
        << QStringLiteral("REGISTRODOCUMENTIINCASSATI0001");
    // Grouped: the customer gone first (no name), two customers of one name
    // apart; totals only under a group of two or more rows; an empty line
    // after every group but the last.
    QTest::newRow("registro, per cliente")
        << QStringLiteral("frmRegistroFattureIncassate") << QStringLiteral("01/01/2024") << QString()
        << QStringList{QStringLiteral("chkCliente=1")}
        << QStringList{data,        QStringLiteral("Registro documenti incassati dal 01/01/2024 al"),
                       colRegistro, f8,
                       QString(),   f1,
                       f2,          nc,
                       f9,          QStringLiteral("Totali cliente 260,00 55,00 0,00 0,00 315,00 171,00 144,00"),
                       QString(),   f4,
                       f11,         QStringLiteral("Totali cliente 100,00 0,00 10,00 10,00 100,00 50,00 50,00"),
                       QString(),   f6,
                       QString(),   f7,
                       totali}
        << QStringLiteral("REGISTRODOCUMENTIINCASSATI0001");
    // The last customer has two rows: its totals close the list, no empty line follows.
    QTest::newRow("registro, per cliente, gennaio-marzo")
        << QStringLiteral("frmRegistroFattureIncassate") << QStringLiteral("01/01/2024") << QStringLiteral("31/03/2024")
        << QStringList{QStringLiteral("chkCliente=1")}
        << QStringList{data,
                       QStringLiteral("Registro documenti incassati dal 01/01/2024 al 31/03/2024"),
                       colRegistro,
                       f1,
                       f2,
                       nc,
                       QStringLiteral("Totali cliente 250,00 55,00 0,00 0,00 305,00 161,00 144,00"),
                       QString(),
                       f4,
                       f11,
                       QStringLiteral("Totali cliente 100,00 0,00 10,00 10,00 100,00 50,00 50,00"),
                       QStringLiteral("Totali 350,00 55,00 10,00 10,00 405,00 211,00 194,00")}
        << QStringLiteral("REGISTRODOCUMENTIINCASSATI0001");
    // Only the period's collections: the first document shows 42 of 122 and the rest as difference.
    QTest::newRow("registro, febbraio-marzo")
        << QStringLiteral("frmRegistroFattureIncassate") << QStringLiteral("01/02/2024") << QStringLiteral("31/03/2024")
        << QStringList{}
        << QStringList{data,
                       QStringLiteral("Registro documenti incassati dal 01/02/2024 al 31/03/2024"),
                       colRegistro,
                       QStringLiteral("1 A 05/01/2024 Alfa srl 100,00 22,00 0,00 0,00 122,00 42,00 80,00"),
                       nc,
                       f11,
                       QStringLiteral("Totali 70,00 11,00 0,00 0,00 81,00 1,00 80,00")}
        << QStringLiteral("REGISTRODOCUMENTIINCASSATI0001");
}

// The list as printed, line by line (one row per line; the empty lines of a
// grouped register), and the job's document title.
void TestFrmElenchiIncassi::stampa()
{
    QFETCH(QString, nome);
    QFETCH(QString, da);
    QFETCH(QString, a);
    QFETCH(QStringList, valori);
    QFETCH(QStringList, linee);
    QFETCH(QString, documento);
    m_a->elenchi();
    apri(nome);
    QVERIFY(stampaCon(da, a, valori));
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    const QList<ParolePdf::Parola> parole = ParolePdf::Parole(Pdf());
    // The expected lines are those of page 1, so the whole list has to fit on one page.
    QCOMPARE(Pagine(parole), 1);
    // Logs the printed lines in full before the comparison, which on its own would point only to
    // the first difference.
    if (Linee(parole, 1, true) != linee)
        qWarning().noquote() << Linee(parole, 1, true).join(QLatin1Char('\n'));
    QCOMPARE(Linee(parole, 1, true), linee);
    // One entry only: pressing OK once must start a single print job.
    QCOMPARE(cMotoreStampa::DocumentiProva(), QStringList{documento});
    // Portrait lists, the ten-column register landscape.
    const QString formato = nome == QLatin1String("frmRegistroFattureIncassate") ? QStringLiteral("842 x 595 pts")
                                                                                 : QStringLiteral("595 x 842 pts");
    // Reads the page size from pdfinfo in points. The width comes first, so 842 x 595 is the
    // landscape sheet and 595 x 842 the portrait one.
    QVERIFY(ParolePdf::Esegui(QStringLiteral("pdfinfo"), {Pdf()}).contains(formato));
}

void TestFrmElenchiIncassi::colonne_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<QStringList>("posizioni");
    // "word:edge=mm": the first word of that text (or "word@other": on the
    // line of the first word other), its left edge (x0), right
    // edge (x1) or centre (c) in millimetres from the page's left side.
    QTest::newRow("incassi") << QStringLiteral("frmElencoIncassi") << QStringList{}
                             << QStringList{QStringLiteral("DATA:c=23.5"),     QStringLiteral("22/01/24:c=23.5"),
                                            QStringLiteral("CLIENTE:x0=35"),   QStringLiteral("Beta:x0=35"),
                                            QStringLiteral("Nr.:x0=114"),      QStringLiteral("3:x0=114"),
                                            QStringLiteral("Tipo:x0=149"),     QStringLiteral("Altro:x0=149"),
                                            QStringLiteral("IMPORTO:x1=205"),  QStringLiteral("-61,00:x1=205"),
                                            QStringLiteral("Totale:x0=155"),   QStringLiteral("381,00:x1=205"),
                                            QStringLiteral("01/07/2024:x0=15")};
    // "Euro" stands on every customer's line and "300,00" also on the document's line, so both are
    // tied to the line of "Gamma" to point at one place.
    QTest::newRow("crediti") << QStringLiteral("frmElencoCrediti") << QStringList{}
                             << QStringList{QStringLiteral("Cliente:x0=5"),        QStringLiteral("Saldo:x1=180"),
                                            QStringLiteral("Gamma:x0=5"),          QStringLiteral("Euro@Gamma:x0=150"),
                                            QStringLiteral("300,00@Gamma:x1=180"), QStringLiteral("Documento:x0=50"),
                                            QStringLiteral("Totale:x0=140"),       QStringLiteral("584,00:x1=180")};
    // "-50,00" and the total "610,00" must both end at 140: the sign and the number of digits may
    // move the left edge but not the right one.
    QTest::newRow("registro") << QStringLiteral("frmRegistroFattureIncassate") << QStringList{}
                              << QStringList{QStringLiteral("NUM.:x0=15"),        QStringLiteral("1A/TD16:x0=15"),
                                             QStringLiteral("30/06/2024:c=41.5"), QStringLiteral("Beta:x0=53"),
                                             QStringLiteral("-50,00:x1=140"),     QStringLiteral("DIFFERENZA:x1=284"),
                                             QStringLiteral("Totali:x0=100"),     QStringLiteral("610,00:x1=140"),
                                             QStringLiteral("284,00:x1=284")};
}

// Where the texts stand on the page: the columns' starts, centres and right
// edges, the footer's totals under the amounts.
void TestFrmElenchiIncassi::colonne()
{
    QFETCH(QString, nome);
    QFETCH(QStringList, valori);
    QFETCH(QStringList, posizioni);
    m_a->elenchi();
    apri(nome);
    // All positions are read from a full list, from 1 January with an open end, so that each word
    // looked for is on the page.
    QVERIFY(stampaCon(QStringLiteral("01/01/2024"), QString(), valori));
    const QList<ParolePdf::Parola> parole = ParolePdf::Parole(Pdf());
    for (const QString &p : posizioni) {
        // Cuts at the last colon, so the word itself may contain one. "Euro@Gamma:x0=150" gives
        // "Euro@Gamma", then "x0", then 150.
        const QString testo = p.section(QLatin1Char(':'), 0, -2);
        const QString bordo = p.section(QLatin1Char(':'), -1).section(QLatin1Char('='), 0, 0);
        const double atteso = p.section(QLatin1Char('='), -1).toDouble();
        // "word@other": the word on the line of the first word other.
        QList<ParolePdf::Parola> trovate = ParolePdf::Cerca(parole, testo.section(QLatin1Char('@'), 0, 0));
        if (testo.contains(QLatin1Char('@'))) {
            const QList<ParolePdf::Parola> riga = ParolePdf::Cerca(parole, testo.section(QLatin1Char('@'), 1));
            // Without the anchor word there is no line to compare with, and first() must not be
            // called on an empty list.
            QVERIFY2(!riga.isEmpty(), qPrintable(p));
            // Drops the words whose y1 is more than 0.8 away from the anchor's. A small tolerance
            // is needed, as words of one line need not have exactly the same height.
            trovate.removeIf([&riga](const ParolePdf::Parola &w) { return qAbs(w.y1 - riga.first().y1) > 0.8; });
        }
        QVERIFY2(!trovate.isEmpty(), qPrintable(p));
        const ParolePdf::Parola &w = trovate.first();
        // Whatever is neither "x0" nor "x1" is read as the centre, halfway between the two edges.
        const double x = bordo == QLatin1String("x0") ? w.x0 : bordo == QLatin1String("x1") ? w.x1 : (w.x0 + w.x1) / 2;
        // Half a millimetre either way is accepted. On failure the message shows the expected
        // entry followed by the position read.
        QVERIFY2(qAbs(x - atteso) < 0.5, qPrintable(p + QStringLiteral(" letto %1").arg(x)));
    }
}

void TestFrmElenchiIncassi::esportazione_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QStringList>("valori");
    // One text per worksheet row, each cell written as its type, a colon, its value and a bar. A
    // number stored as text would therefore fail.
    QTest::addColumn<QStringList>("righe");
    // Builds a date cell from an ISO date: "2024-01-22" becomes
    // "DateTime:2024-01-22T00:00:00.000|".
    const auto data = [](const char *iso) {
        return QStringLiteral("DateTime:%1T00:00:00.000|").arg(QLatin1String(iso));
    };
    // The type and the bank are joined by a space that stays when one is missing: "Contanti " ends
    // with it, and the credit note's cell is the space alone. Both days at the ends of the period
    // are included.
    QTest::newRow("incassi")
        << QStringLiteral("frmElencoIncassi") << QStringLiteral("22/01/2024") << QStringLiteral("20/02/2024")
        << QStringList{}
        << QStringList{QStringLiteral("String:Data|String:Cliente|String:Numero Documento|String:Data Documento|"
                                      "String:Tipo incasso|String:Importo|"),
                       data("2024-01-22") + QStringLiteral("String:Alfa srl|String:1 A|") + data("2024-01-05") +
                           QStringLiteral("String:Bonifico BANCA1|Number:50|"),
                       data("2024-01-22") + QStringLiteral("String:Alfa srl|String:1 A|") + data("2024-01-05") +
                           QStringLiteral("String:Contanti |Number:30|"),
                       data("2024-01-22") + QStringLiteral("String:Alfa srl|String:2 A|") + data("2024-01-10") +
                           QStringLiteral("String:C.C.P. CCP|Number:100|"),
                       data("2024-01-22") + QStringLiteral("String:Beta snc|String:3 A|") + data("2024-01-15") +
                           QStringLiteral("String:Altro |Number:30|"),
                       data("2024-02-20") + QStringLiteral("String:Alfa srl|String:1 NC|") + data("2024-02-20") +
                           QStringLiteral("String: |Number:-61|")};
    // The details share one cell per customer, each followed by " - ", even when there is only
    // one. The double space after "n°" belongs to the cell; the PDF comparison does not show it.
    QTest::newRow("crediti con dettaglio")
        << QStringLiteral("frmElencoCrediti") << QStringLiteral("01/04/2024") << QString() << QStringList{}
        << QStringList{QStringLiteral("String:Ragione Sociale|String:Codice|String:Comune|String:Telefono|"
                                      "String:Saldo|String:Dettagli documenti|"),
                       QStringLiteral("String:|String:99|String:|String:|Number:30|"
                                      "String:Documento n°  6 A del 04/04/2024 di Euro 30,00 - |"),
                       QStringLiteral("String:Delta srl|String:31|String:|String:|Number:60|"
                                      "String:Documento n°  5 A del 03/04/2024 di Euro 60,00 - |"),
                       QStringLiteral("String:Gamma spa|String:20|String:Napoli|String:|Number:300|"
                                      "String:Documento n°  1 B del 01/04/2024 di Euro 300,00 - |")};
    // Without the detail its column disappears from the heading and from the rows, instead of
    // staying empty. Closed items are included but change no balance: 1 A adds 122 and takes off
    // 122, so Alfa stays at 144.
    QTest::newRow("crediti senza dettaglio")
        << QStringLiteral("frmElencoCrediti") << QStringLiteral("01/01/2024") << QStringLiteral("31/01/2024")
        << QStringList{QStringLiteral("chkDettaglioFatture=0"), QStringLiteral("chkPartite=1")}
        << QStringList{
               QStringLiteral("String:Ragione Sociale|String:Codice|String:Comune|String:Telefono|String:Saldo|"),
               QStringLiteral("String:Alfa srl|String:7|String:Roma|String:06123|Number:144|"),
               QStringLiteral("String:Beta snc|String:12|String:|String:|Number:50|")};
    // Only March counts: 1 A shows the 42 collected then, and 122 - 42 = 80 as difference.
    // Although the list is grouped, the sheet holds no totals and no empty rows.
    QTest::newRow("registro per cliente")
        << QStringLiteral("frmRegistroFattureIncassate") << QStringLiteral("01/03/2024") << QStringLiteral("31/03/2024")
        << QStringList{QStringLiteral("chkCliente=1")}
        << QStringList{QStringLiteral("String:Numero Documento|String:Data Documento|String:Cliente|"
                                      "String:Imponibile|String:Iva|String:Altri addebiti|String:Ritenuta acconto|"
                                      "String:Totale|String:Incassato|String:Differenza|"),
                       QStringLiteral("String:1 A|") + data("2024-01-05") +
                           QStringLiteral("String:Alfa srl|Number:100|Number:22|Number:0|Number:0|Number:122|"
                                          "Number:42|Number:80|"),
                       QStringLiteral("String:7 A|") + data("2024-03-01") +
                           QStringLiteral("String:Beta snc|Number:20|Number:0|Number:0|Number:0|Number:20|"
                                          "Number:20|Number:0|")};
}

// The worksheet the job wrote: the heading row once, then one row per
// collection (date and customer on every row), customer or document.
void TestFrmElenchiIncassi::esportazione()
{
    QFETCH(QString, nome);
    QFETCH(QString, da);
    QFETCH(QString, a);
    QFETCH(QStringList, valori);
    QFETCH(QStringList, righe);
    m_a->elenchi();
    apri(nome);
    // One press of OK gives both the PDF and the worksheet, so the sheet is read only after the
    // print is known to have succeeded.
    QVERIFY(stampaCon(da, a, valori));
    QCOMPARE(Foglio(FoglioScritto()), righe);
}

void TestFrmElenchiIncassi::totaliPerPagina_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("valori");
    // %1 stands for the running total. arg() replaces every occurrence, so the register's line can
    // carry it three times.
    QTest::addColumn<QString>("piede");
    QTest::newRow("incassi") << QStringLiteral("frmElencoIncassi") << QStringList{}
                             << QStringLiteral("Totale incassi %1");
    QTest::newRow("crediti") << QStringLiteral("frmElencoCrediti")
                             << QStringList{QStringLiteral("chkDettaglioFatture=0")}
                             << QStringLiteral("Totale Euro %1");
    // Without VAT, charges or withholding, taxable amount, total and collected amount are equal,
    // and the difference stays 0,00.
    QTest::newRow("registro") << QStringLiteral("frmRegistroFattureIncassate") << QStringList{}
                              << QStringLiteral("Totali %1 0,00 0,00 0,00 %1 %1 0,00");
}

// Over several pages each footer shows the running total of the rows
// printed up to that page's end; the last the whole.
void TestFrmElenchiIncassi::totaliPerPagina()
{
    QFETCH(QString, nome);
    QFETCH(QStringList, valori);
    QFETCH(QString, piede);
    // 90 customers "Cliente 001"..., each with one document of 1,00 to
    // 90,00, collected in full on one day (left open for the receivables):
    // one line per customer in each list.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM DatiStudio"));
    // The receivables list drops what is paid, so for it the documents are left open; the other
    // two lists need the collections to have any rows.
    const bool crediti = nome == QLatin1String("frmElencoCrediti");
    for (int n = 1; n <= 90; ++n) {
        // Three digits with leading zeros, so that order by name is also order by number: "002"
        // comes before "010". The pattern below counts on exactly three.
        m_a->cliente(1000 + n, QStringLiteral("Cliente %1").arg(n, 3, 10, QLatin1Char('0')));
        const qint32 id = m_a->documentoCompleto(1000 + n, n, QDate(2024, 5, 2), n, 0, 0, 0);
        if (!crediti)
            m_a->incasso(id, QDate(2024, 5, 3), QStringLiteral("%1,00").arg(n));
    }
    apri(nome);
    // The period starts in May with an open end and holds the documents of the 2nd and the
    // collections of the 3rd.
    QVERIFY(stampaCon(QStringLiteral("01/05/2024"), QString(), valori));
    const QList<ParolePdf::Parola> parole = ParolePdf::Parole(Pdf());
    const int pagine = Pagine(parole);
    // On a single page the running total and the final total would be the same, and the test would
    // prove nothing.
    QVERIFY(pagine >= 2);
    static const QRegularExpression cliente(QStringLiteral("Cliente (\\d{3})"));
    // Not reset between pages, since each footer carries on from the one before. If page 1 ended
    // with customer 40, its footer would read 820,00 (40 x 41 / 2).
    int somma = 0;
    int righe = 0;
    for (int p = 1; p <= pagine; ++p) {
        const QStringList linee = Linee(parole, p);
        for (const QString &l : linee)
            if (const QRegularExpressionMatch m = cliente.match(l); m.hasMatch()) {
                // The customer's number is also the amount in whole units, so the expected sum
                // comes from the printed names and does not depend on where the pages break.
                somma += m.captured(1).toInt();
                ++righe;
            }
        // The footer must be the last line of each page. It is compared whole, caption included.
        QCOMPARE(linee.last(), piede.arg(Currency::daUnita(somma).formatta()));
    }
    // Together with the sum below, this shows that no customer is lost or printed twice where a
    // page ends: 90 rows making 4095.
    QCOMPARE(righe, 90);
    QCOMPARE(somma, 90 * 91 / 2);
}

void TestFrmElenchiIncassi::letturaFallita_data()
{
    QTest::addColumn<QString>("nome");
    for (const char *nome : {"frmElencoIncassi", "frmElencoCrediti", "frmRegistroFattureIncassate"})
        QTest::newRow(nome) << QString::fromLatin1(nome);
}

// A query that fails is told (its cause, the caption as title) and nothing
// is printed; once the cause is gone the next OK reads afresh and prints.
void TestFrmElenchiIncassi::letturaFallita()
{
    QFETCH(QString, nome);
    m_a->elenchi();
    apri(nome);
    const QString titolo = m_f->finestra()->windowTitle();
    auto c = m_a->connessione();
    // Renamed only after the window is open, so that opening succeeds and the failure falls on the
    // reading started by OK. Renaming keeps the rows for the second attempt.
    c->Esegui(QStringLiteral("ALTER TABLE Incassi RENAME TO IncassiAltrove"));
    casella("txtDa")->setText(QStringLiteral("01/01/2024"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // The message must carry the cause, recognised here by the name of the table that could not be
    // read.
    QVERIFY(m_a->messaggi.ultima().testo.contains(QLatin1String("Incassi")));
    QCOMPARE(m_a->messaggi.ultima().titolo, titolo);
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    // The failure must leave the window open on its input card, since the same window is used for
    // the next attempt.
    QVERIFY(m_f->finestra());
    QCOMPARE(f()->Visualizza(), tqFrame::Vista::SchedaInput);
    // Gives the table its name back with its rows. Nothing on the card is typed again.
    c->Esegui(QStringLiteral("ALTER TABLE IncassiAltrove RENAME TO Incassi"));
    m_f->ok();
    // Still the one message from before, so the second attempt raised none.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY(!Pdf().isEmpty());
}

PROVA_MAIN(TestFrmElenchiIncassi)
} // namespace tst_frmelenchiincassi

#include "tst_frmelenchiincassi.moc"
