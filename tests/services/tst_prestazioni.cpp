// The services window offscreen, driven by its controls' names and its
// frame: a new and a loaded service, the subscribers grid and its headings,
// the invoice text, the amounts' emphasis, the codes stored aligned, the
// delete kept back by subscriptions, a save the database refuses, the
// lookups handing back code and description, the print refused in a lookup.
#include "support/AziendaServizi.h"
#include "support/FinestraDiProva.h"

#include "common/ValoriSessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqModelloElenco.h"
#include "services/ArchivioPrestazioni.h"
#include "services/GrigliaAbbonati.h"
#include "services/RegistraPrestazioni.h"
#include "services/frmPrestazioni.h"
#include "services/frmPrestazioniF4.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QtTest>

namespace tst_prestazioni {

// Drives the services window and its F4 lookup through widgets, menu commands and the frame, then
// checks messages, card, subscribers grid and stored rows. Tests seed the database through m_a,
// open the window with m_f, act and compare; answers to questions are queued before the command
// that asks them. Codes and amounts differ between card and database, so loading and saving are
// checked in opposite directions. The session value PrestazioniF4 lives outside both fixture
// objects, and init() has to reset it for each data row.
class TestPrestazioni : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registrazione();
    void nuova();
    void caricata();
    void ordineAbbonati_data();
    void ordineAbbonati();
    void rigaInFattura_data();
    void rigaInFattura();
    void rigaInFatturaSostituita();
    void enfasiImporti_data();
    void enfasiImporti();
    void salvaAllineaCodici();
    void elimina_data();
    void elimina();
    void eliminazioneRifiutata();
    void salvataggioRifiutato_data();
    void salvataggioRifiutato();
    void codiceRegistratoDaAltri_data();
    void codiceRegistratoDaAltri();
    void elenchi_data();
    void elenchi();
    void intervalloStampa();
    void stampaRifiutataInRicerca();

private:
    // Gives the subscribers as the grid lists them at that moment, so the result changes when a
    // heading is clicked.
    QStringList abbonati() const;

    // Has to outlive m_f, which points to its messaggi; the order of declaration guarantees it on
    // destruction.
    std::unique_ptr<AziendaServizi> m_a;
    std::unique_ptr<FinestraDiProva<frmPrestazioni>> m_f;
};

void TestPrestazioni::init()
{
    m_a = std::make_unique<AziendaServizi>();
    m_a->copiaPagine();
    m_f = std::make_unique<FinestraDiProva<frmPrestazioni>>(&m_a->messaggi);
    // Session values are not part of m_a, so a true left by one test would reach the next. The
    // refused save expects to find false here, and the successful one has to turn it to true by
    // itself.
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), false);
}

void TestPrestazioni::cleanup()
{
    // First the window, then the fixture it reports its messages to.
    m_f.reset();
    m_a.reset();
}

// One text per grid row, cells joined with bars: "20|Alfa srl|" is client 20 without a VAT number.
// Rows follow the model's order, which is what the sorting test compares.
QStringList TestPrestazioni::abbonati() const
{
    auto *g = m_f->controllo<GrigliaAbbonati>("grdInput1");
    QStringList righe;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        righe << g->TestiRiga(r).join(QLatin1Char('|'));
    return righe;
}

// Collects the factories in a map instead of the real registry, then builds each window by name.
// The object name must equal the registered name, so a factory registered under another window's
// name is caught.
void TestPrestazioni::registrazione()
{
    QHash<QString, std::function<QWidget *(QWidget *)>> registrate;
    RegistraPrestazioni([&registrate](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
        registrate.insert(nome, std::move(fabbrica));
    });
    for (const char *nome : {"frmPianoDeiConti", "frmTabellaCodiceStatiEsteri", "frmPrestazioni", "frmPrestazioniF4",
                             "frmTabellaProgrammi"}) {
        const QString n = QString::fromLatin1(nome);
        // Checked before the call below: value() on a missing name returns an empty std::function,
        // and calling that throws instead of failing with the window's name.
        QVERIFY2(registrate.contains(n), nome);
        // Built without a parent, so the unique_ptr is its only owner and deletes it at the end of
        // each round.
        std::unique_ptr<QWidget> w(registrate.value(n)(nullptr));
        QCOMPARE(w->objectName(), n);
    }
}

// Checks the starting state of a new card: code open for typing, first charge type chosen,
// quantity box clear, no subscribers and amounts at zero.
void TestPrestazioni::nuova()
{
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(f->Visualizza(), 2);
    QVERIFY(m_f->controllo<QLineEdit>("txtSigla")->isEnabled());
    QCOMPARE(m_f->controllo<QComboBox>("cmbTipoAddebito")->currentIndex(), 0);
    // The index alone would not show that the box was filled from TipiAddebito(), so the text is
    // compared as well.
    QCOMPARE(m_f->controllo<QComboBox>("cmbTipoAddebito")->currentText(), frmPrestazioni::TipiAddebito().at(0));
    QVERIFY(!m_f->controllo<QCheckBox>("chkRichiestaQta")->isChecked());
    auto *g = m_f->controllo<GrigliaAbbonati>("grdInput1");
    QCOMPARE(g->model()->rowCount(), 0);
    QCOMPARE(g->model()->columnCount(), 3);
    // The amounts are never empty.
    QCOMPARE(m_f->controllo<QLineEdit>("txtImportoSuggerito")->text(), QStringLiteral("0"));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

// Stores a service with its linked codes, opens it and checks how each stored value is shown.
// salvaAllineaCodici covers the way back.
void TestPrestazioni::caricata()
{
    // Codes are stored right-aligned with blanks, this one to six characters and the VAT code to
    // five. The card must show them without the blanks, as "7" and "22".
    m_a->raggruppamento(QStringLiteral("     7"), QStringLiteral("Consulenze"));
    m_a->siglaIva(QStringLiteral("   22"), QStringLiteral("Iva 22%"));
    m_a->conto(QStringLiteral("4010"), QStringLiteral("Ricavi"));
    // Importo00 counts ten-thousandths: 12345000 / 10000 = 1234.50, which the card shows as
    // "1.234,50".
    const qint32 id = m_a->prestazione(QStringLiteral("CONS"), QStringLiteral("Consulenza"),
                                       {{QStringLiteral("CodSiglaIva"), QStringLiteral("   22")},
                                        {QStringLiteral("CodRaggruppamento"), QStringLiteral("     7")},
                                        {QStringLiteral("CodPianoDeiConti"), QStringLiteral("4010")},
                                        {QStringLiteral("TipoAddebito"), 1},
                                        {QStringLiteral("RichiestaQuantita"), 1},
                                        {QStringLiteral("Importo00"), 12345000}});
    // The client with the lower code has the later name. Only a list sorted by name puts 20 before
    // 10, as expected below.
    m_a->cliente(10, QStringLiteral("Beta spa"));
    m_a->cliente(20, QStringLiteral("Alfa srl"));
    m_a->abbonamento(QStringLiteral("CONS"), 10);
    m_a->abbonamento(QStringLiteral("CONS"), 20);
    m_f->apri();
    m_f->apriRecord(id);
    QVERIFY(!m_f->controllo<QLineEdit>("txtSigla")->isEnabled());
    QCOMPARE(m_f->controllo<QLineEdit>("txtSigla")->text(), QStringLiteral("CONS"));
    QCOMPARE(m_f->controllo<QLineEdit>("txtSiglaIva")->text(), QStringLiteral("22"));
    QCOMPARE(m_f->controllo<QLineEdit>("txtRaggruppamento")->text(), QStringLiteral("7"));
    QCOMPARE(m_f->controllo<QLineEdit>("txtRicavo")->text(), QStringLiteral("4010"));
    // The codes' descriptions beside them.
    QCOMPARE(m_f->controllo<QLabel>("etcLabel20")->text(), QStringLiteral("Iva 22%"));
    QCOMPARE(m_f->controllo<QLabel>("etcLabel8")->text(), QStringLiteral("Consulenze"));
    QCOMPARE(m_f->controllo<QLabel>("etcLabel23")->text(), QStringLiteral("Ricavi"));
    QCOMPARE(m_f->controllo<QLineEdit>("txtImportoSuggerito")->text(), QStringLiteral("1.234,50"));
    QCOMPARE(m_f->controllo<QComboBox>("cmbTipoAddebito")->currentIndex(), 1);
    QVERIFY(m_f->controllo<QCheckBox>("chkRichiestaQta")->isChecked());
    // The subscribers, by name.
    QCOMPARE(abbonati(), (QStringList{QStringLiteral("20|Alfa srl|"), QStringLiteral("10|Beta spa|")}));
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

// The numbers in clic are the grid's columns: 0 the code, 1 the name, 2 the VAT number.
void TestPrestazioni::ordineAbbonati_data()
{
    QTest::addColumn<QList<int>>("clic"); // the headings clicked, in turn
    QTest::addColumn<QStringList>("righe");

    // Codes and VAT numbers rise together, 10, 20, 30, while the names put client 30 first. An
    // order by name can therefore never pass for one of the other two.
    const QString alfa = QStringLiteral("30|Alfa srl|33333333333");
    const QString beta = QStringLiteral("10|Beta spa|11111111111");
    const QString gamma = QStringLiteral("20|Gamma snc|22222222222");
    QTest::newRow("codice") << QList<int>{0} << QStringList{beta, gamma, alfa};
    QTest::newRow("partita iva") << QList<int>{2} << QStringList{beta, gamma, alfa};
    // The grid opens sorted by name, so the code is clicked first to break that order. Otherwise
    // the expected rows would already be there before the heading did anything.
    QTest::newRow("codice, poi nome") << QList<int>{0, 1} << QStringList{alfa, beta, gamma};
}

void TestPrestazioni::ordineAbbonati()
{
    QFETCH(QList<int>, clic);
    QFETCH(QStringList, righe);

    // A code with an apostrophe lists its subscribers like any other.
    const qint32 id = m_a->prestazione(QStringLiteral("L'ASS"), QStringLiteral("Assistenza"));
    m_a->cliente(30, QStringLiteral("Alfa srl"), QStringLiteral("33333333333"));
    m_a->cliente(10, QStringLiteral("Beta spa"), QStringLiteral("11111111111"));
    m_a->cliente(20, QStringLiteral("Gamma snc"), QStringLiteral("22222222222"));
    for (qint64 c : {30, 10, 20})
        m_a->abbonamento(QStringLiteral("L'ASS"), c);
    m_f->apri();
    m_f->apriRecord(id);
    // Brings the grid's page to the front. The clicks below use positions on the screen, so the
    // headings must be laid out and visible first.
    m_f->frame()->SchedaInput(1);
    auto *g = m_f->controllo<GrigliaAbbonati>("grdInput1");
    QVERIFY(QTest::qWaitForWindowExposed(g));
    QHeaderView *h = g->horizontalHeader();
    // Clicks the middle of each heading, clear of the borders, where a press would start resizing
    // a column. The events go to the viewport, which is the widget that receives the mouse in a Qt
    // header.
    for (int c : clic)
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    QCOMPARE(abbonati(), righe);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestPrestazioni::rigaInFattura_data()
{
    QTest::addColumn<QString>("riga");      // the invoice text before leaving the description
    QTest::addColumn<QString>("risultato"); // after

    QTest::newRow("vuota: prende la descrizione") << ""
                                                  << "Consulenza fiscale";
    QTest::newRow("scritta: resta") << "Consulenza del mese"
                                    << "Consulenza del mese";
}

// Leaving the description copies it into the invoice text only if that text is empty; words
// already written there are kept.
void TestPrestazioni::rigaInFattura()
{
    QFETCH(QString, riga);
    QFETCH(QString, risultato);

    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>("txtSigla")->setText(QStringLiteral("CONS"));
    // Set before the description is typed, because what it holds when the focus leaves the
    // description decides whether the copy is made.
    m_f->controllo<QPlainTextEdit>("txtRigaInFattura")->setPlainText(riga);
    auto *descrizione = m_f->controllo<QLineEdit>("txtDescrizione");
    descrizione->setFocus();
    QTest::keyClicks(descrizione, QStringLiteral("Consulenza fiscale"));
    QTest::keyClick(descrizione, Qt::Key_Tab);
    // The field is checked once the focus has settled on the next one.
    QCoreApplication::processEvents();
    QCOMPARE(m_f->controllo<QPlainTextEdit>("txtRigaInFattura")->toPlainText(), risultato);
}

// Follows the copy one step further than rigaInFattura: it must arrive selected, be replaced by
// typing, and not be made again once the user has a text of their own.
void TestPrestazioni::rigaInFatturaSostituita()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>("txtSigla")->setText(QStringLiteral("ASSFIS"));
    auto *descrizione = m_f->controllo<QLineEdit>("txtDescrizione");
    auto *riga = m_f->controllo<QPlainTextEdit>("txtRigaInFattura");
    const QString copiata = QStringLiteral("Assistenza fiscale e tributaria annuale");
    descrizione->setFocus();
    QTest::keyClicks(descrizione, copiata);
    QTest::keyClick(descrizione, Qt::Key_Tab);
    QCoreApplication::processEvents();

    // The copy arrives selected where the focus goes: typing replaces it.
    QCOMPARE(QApplication::focusWidget(), riga);
    // selectedText() marks line breaks with a special character, so this plain comparison works
    // because the copied text is a single line.
    QCOMPARE(riga->textCursor().selectedText(), copiata);
    // Typed without clearing the field first. If the copy were not selected, the new words would
    // be added to it and the next comparison would fail.
    QTest::keyClicks(riga, QStringLiteral("Assistenza fiscale annuale"));
    QCOMPARE(riga->toPlainText(), QStringLiteral("Assistenza fiscale annuale"));

    // Leaving the description again copies nothing: the text typed stays, not selected.
    descrizione->setFocus();
    QTest::keyClick(descrizione, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(riga->toPlainText(), QStringLiteral("Assistenza fiscale annuale"));
    QVERIFY(!riga->textCursor().hasSelection());
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestPrestazioni::enfasiImporti_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<QString>("mostrato");
    QTest::addColumn<bool>("grassetto");

    // Each amount is paired with the label that is its caption, giving three rows for each pair:
    // emptied, zero and not zero.
    for (const auto &[campo, didascalia] :
         {std::pair{"txtImportoSuggerito", "etcLabel5"}, std::pair{"txtImportoAvviamento", "etcLabel1"}}) {
        const QString c = QString::fromLatin1(campo);
        // An emptied amount comes back as "0", so the text shown differs from the text set.
        QTest::addRow("%s vuoto", campo) << c << didascalia << ""
                                         << "0" << false;
        // Kept as written but still plain: the emphasis depends on the value, not on whether the
        // field has text.
        QTest::addRow("%s zero", campo) << c << didascalia << "0,00"
                                        << "0,00" << false;
        QTest::addRow("%s non zero", campo) << c << didascalia << "12,50"
                                            << "12,50" << true;
    }
}

// Amount and caption have to change together, bold for any amount other than zero and plain for
// zero.
void TestPrestazioni::enfasiImporti()
{
    QFETCH(QString, campo);
    QFETCH(QString, didascalia);
    QFETCH(QString, scritto);
    QFETCH(QString, mostrato);
    QFETCH(bool, grassetto);

    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    auto *importo = m_f->finestra()->findChild<QLineEdit *>(campo);
    auto *etichetta = m_f->finestra()->findChild<QLabel *>(didascalia);
    // Starts from a bold amount. Without this step the zero rows would pass on a field that had
    // never been bold, and would not show that the emphasis is taken away.
    importo->setText(QStringLiteral("7"));
    QVERIFY(importo->font().bold());
    importo->setText(scritto);
    QCOMPARE(importo->text(), mostrato);
    QCOMPARE(importo->font().bold(), grassetto);
    QCOMPARE(etichetta->font().bold(), grassetto);
}

// Types the codes as a user does, without blanks, and checks that the save stores them aligned
// like the rows they refer to: "22" becomes "   22" and "7" becomes "     7". The account code
// "4010" is stored as typed.
void TestPrestazioni::salvaAllineaCodici()
{
    // The linked rows are seeded in their stored, padded form, so the short codes typed below have
    // something to match.
    m_a->siglaIva(QStringLiteral("   22"), QStringLiteral("Iva 22%"));
    m_a->raggruppamento(QStringLiteral("     7"), QStringLiteral("Consulenze"));
    m_a->conto(QStringLiteral("4010"), QStringLiteral("Ricavi"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    f->DisabilitaAutoIns = true;
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>("txtSigla")->setText(QStringLiteral("CONS"));
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Consulenza"));
    m_f->controllo<QLineEdit>("txtSiglaIva")->setText(QStringLiteral("22"));
    m_f->controllo<QLineEdit>("txtRaggruppamento")->setText(QStringLiteral("7"));
    m_f->controllo<QLineEdit>("txtRicavo")->setText(QStringLiteral("4010"));
    m_f->controllo<QLineEdit>("txtImportoSuggerito")->setText(QStringLiteral("1.234,50"));
    m_f->controllo<QComboBox>("cmbTipoAddebito")->setCurrentIndex(1);
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("CodSiglaIva")).toString(), QStringLiteral("   22"));
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("CodRaggruppamento")).toString(),
             QStringLiteral("     7"));
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("CodPianoDeiConti")).toString(), QStringLiteral("4010"));
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("TipoAddebito")).toInt(), 1);
    // The typed "1.234,50" in ten-thousandths: 1234.50 x 10000 = 12345000.
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("Importo00")).toLongLong(), 12345000);
    // init() set this to false, so the true comes from the save.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("PrestazioniF4")).toBool(), true);
}

void TestPrestazioni::elimina_data()
{
    QTest::addColumn<bool>("abbonamento");
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("eliminata");

    const QString domanda = QStringLiteral("Confermi l'eliminazione della prestazione\r\nCONS - Consulenza?");
    // A subscription stops the deletion before any question. The only message is the refusal, and
    // the Yes queued for this row is not used.
    QTest::newRow("con un abbonamento") << true << quint8(tqSistema::vbYes)
                                        << QStringList{ArchivioPrestazioni::MessaggioAbbonamentiCollegati} << false;
    // A charge in the queue that carries the code does not keep it.
    QTest::newRow("con un addebito, Si") << false << quint8(tqSistema::vbYes) << QStringList{domanda} << true;
    QTest::newRow("con un addebito, No") << false << quint8(tqSistema::vbNo) << QStringList{domanda} << false;
}

// Runs one deletion for three cases: blocked by a subscription, confirmed, and declined. The
// message list shows whether the question was reached at all.
void TestPrestazioni::elimina()
{
    QFETCH(bool, abbonamento);
    QFETCH(quint8, risposta);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, eliminata);

    const qint32 id = m_a->prestazione(QStringLiteral("CONS"), QStringLiteral("Consulenza"));
    if (abbonamento)
        m_a->abbonamento(QStringLiteral("CONS"), 10);
    // Added in every row, also beside the subscription. The confirmed case then proves that a
    // charge alone does not block the deletion.
    m_a->connessione()->Esegui(
        QStringLiteral("INSERT INTO ImportiDaFatturare (codSiglaPrestazione, codRubrica) VALUES ('CONS', 10)"));
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({risposta});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Prestazioni Predefinite"));
    // The refusal and the question use different box styles, 48 and 292, so the style also tells
    // which of the two came last.
    QCOMPARE(m_a->messaggi.ultima().stile, abbonamento ? 48 : 292);
    // With the service gone there is no ID to read and the value is null; in the other two cases
    // the row must still have one.
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("ID")).isNull(), eliminata);
}

void TestPrestazioni::salvataggioRifiutato_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("il database rifiuta la riga") << "trigger";
    QTest::newRow("la sigla registrata intanto da un altro utente") << "doppia";
}

// Has the insert fail either by a rule set on the table or by a code stored meanwhile, then checks
// that no trace is left in the table, the card, the session value or the ID counter.
void TestPrestazioni::salvataggioRifiutato()
{
    QFETCH(QString, caso);

    // The VAT code typed on the card must exist, so that the save fails for the reason under test
    // and not for an unknown code.
    m_a->siglaIva(QStringLiteral("   22"), QStringLiteral("Iva 22%"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>("txtSigla")->setText(QStringLiteral("CONS"));
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Consulenza"));
    m_f->controllo<QLineEdit>("txtSiglaIva")->setText(QStringLiteral("22"));
    QString motivo;
    if (caso == QLatin1String("trigger")) {
        motivo = QStringLiteral("catalogo in sola lettura");
        m_a->rifiutaInserimenti(QStringLiteral("Programmi"), motivo);
    } else {
        // Another user stores the same code after it was checked: without
        // the code's check to ask again, the store's reason.
        motivo = ArchivioPrestazioni::MessaggioCodiceEsistente.arg(QStringLiteral("CONS"));
        AziendaDiProva::Esegui(
            m_a->fileAzienda(),
            QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione) VALUES ('CONS', 'x')"));
    }
    // Counted after the other user's insert, so it is 0 in the first case and 1 in the second. The
    // refused save must leave it unchanged.
    const int prima = m_a->righe(QStringLiteral("Programmi"));
    // SQLite keeps here the last automatic ID given out for the table. Rolling back an insert
    // restores it, while deleting the row afterwards would not, so an equal value at the end shows
    // a real rollback.
    const QString sequenza = m_a->connessione()
                                 ->Valore(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Programmi'"))
                                 .toString();
    // The frame checks the code's directive again on OK: the stored code is
    // not looked up as the card's (the other user stored it meanwhile).
    f->aDati(0).Direttiva({});
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(m_a->messaggi.ultima().testo.contains(motivo), qPrintable(m_a->messaggi.ultima().testo));
    // Nothing stored, the card as typed, no Id of a row rolled back.
    QCOMPARE(m_a->righe(QStringLiteral("Programmi")), prima);
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->IDRecord(), 0);
    QCOMPARE(m_f->controllo<QLineEdit>("txtSigla")->text(), QStringLiteral("CONS"));
    // Still open for typing, as on a new card, so the user can correct the code and try again.
    QVERIFY(m_f->controllo<QLineEdit>("txtSigla")->isEnabled());
    // A refused save must not set the session value that a successful one turns to true.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("PrestazioniF4")).toBool(), false);
    QCOMPARE(m_a->connessione()
                 ->Valore(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Programmi'"))
                 .toString(),
             sequenza);
}

// Another PC stores the code of the service being typed after the card's
// checks passed: the store refuses it, and the window asks as the code's
// check does. "Sì" opens that service; "No" keeps what was typed.
void TestPrestazioni::codiceRegistratoDaAltri_data()
{
    QTest::addColumn<bool>("apri");
    QTest::newRow("Sì: si apre la prestazione dell'altro PC") << true;
    QTest::newRow("No: la scheda resta come digitata") << false;
}

// Uses the same shared steps as the accounts window, with two additions: a callback that fills the
// VAT code, and this window's own question, which says "Sigla" instead of "Codice". After a No it
// goes on to save the card under another code.
void TestPrestazioni::codiceRegistratoDaAltri()
{
    QFETCH(bool, apri);
    m_a->siglaIva(QStringLiteral("   22"), QStringLiteral("Iva 22%"));
    m_f->codiceRegistratoDaAltri(
        {.campoCodice = QStringLiteral("txtSigla"),
         .codice = QStringLiteral("CONS"),
         .campi = {{QStringLiteral("txtDescrizione"), QStringLiteral("Consulenza")},
                   {QStringLiteral("txtImportoSuggerito"), QStringLiteral("120,00")}},
         .prima = [this] { m_f->controllo<QLineEdit>("txtSiglaIva")->setText(QStringLiteral("22")); },
         .altroPc =
             [this] {
                 // Stores only the code and the description. "Dell'altro PC" is what later tells
                 // this row from the one typed as "Consulenza".
                 return m_a->InserisciRigaAltroPc(QStringLiteral("Programmi"),
                                                  {{"SiglaProgramma", "CONS"}, {"Descrizione", "Dell'altro PC"}});
             },
         .domanda = QStringLiteral("Sigla esistente. Vuoi modificarlo?")},
        apri);
    // One row whichever answer was given: the typed service was not added beside the other, nor
    // written over it.
    QCOMPARE(m_a->righe(QStringLiteral("Programmi")), 1);
    QCOMPARE(m_a->campo(QStringLiteral("CONS"), QStringLiteral("Descrizione")).toString(),
             QStringLiteral("Dell'altro PC"));
    // After Yes the card shows the other PC's service and the typed values are gone, so the rest
    // applies only to No.
    if (apri)
        return;
    // Another code: the service typed is stored.
    m_f->controllo<QLineEdit>("txtSigla")->setText(QStringLiteral("CONS2"));
    // Clears the question already told, so that the empty list expected below speaks only of the
    // second save.
    m_a->messaggi.azzera();
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    // Only the code was typed again. Finding "Consulenza" proves that the card had kept its other
    // values through the refusal.
    QCOMPARE(m_a->campo(QStringLiteral("CONS2"), QStringLiteral("Descrizione")).toString(),
             QStringLiteral("Consulenza"));
}

void TestPrestazioni::elenchi_data()
{
    QTest::addColumn<bool>("f4"); // frmPrestazioniF4, else frmPrestazioni

    QTest::newRow("ElencoPrestazioni") << false;
    QTest::newRow("ElencoPrestazioniF4") << true;
}

// Runs the same lookup on both windows, starting from a typed code, and checks that the confirmed
// row gives back its ID, code and description.
void TestPrestazioni::elenchi()
{
    QFETCH(bool, f4);

    // By description the code typed would not be the first row.
    m_a->prestazione(QStringLiteral("ASS"), QStringLiteral("Assistenza"));
    // In the middle by code (ASS, CONS, ZETA) and last by description (Altro, Assistenza,
    // Consulenza). Confirming a first row by mistake would return another ID in either order.
    const qint32 id = m_a->prestazione(QStringLiteral("CONS"), QStringLiteral("Consulenza"));
    m_a->prestazione(QStringLiteral("ZETA"), QStringLiteral("Altro"));
    QLineEdit codice;
    codice.setText(QStringLiteral("CONS"));
    QLabel descrizione;
    // The two windows are different types, each with its own tqExplorerBar1(). The branches reduce
    // them to a widget and a frame so that the check below is written once.
    QWidget *w = nullptr;
    tqExplorerBar *frame = nullptr;
    if (f4) {
        auto *e = new frmPrestazioniF4;
        w = e;
        frame = e->tqExplorerBar1();
    } else {
        auto *e = new frmPrestazioni;
        w = e;
        frame = e->tqExplorerBar1();
    }
    // The main window's entry points open these lists on search key 2, the code.
    QCOMPARE(RicercaConConferma(w, frame, 2, &codice, &descrizione), id);
    QCOMPARE(codice.text(), QStringLiteral("CONS"));
    QCOMPARE(descrizione.text(), QStringLiteral("Consulenza"));
    // Tells the two windows apart: the lookup through frmPrestazioni leaves the session value
    // true, the one through frmPrestazioniF4 leaves it false.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("PrestazioniF4")).toBool(), !f4);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

// Opens the print page, view 4 of the frame, and ticks and clears the box that limits the print to
// a range of services.
void TestPrestazioni::intervalloStampa()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(m_f->frame()->Visualizza(), 4);
    auto *chk = m_f->controllo<QCheckBox>("chkPrestazioni");
    // The bounds are enabled exactly while the box is ticked.
    QVERIFY(!m_f->controllo<QLineEdit>("txtDa")->isEnabled());
    QVERIFY(!m_f->controllo<QLineEdit>("txtA")->isEnabled());
    // Clicks near the left edge, on the box itself. A check box reacts only on its mark and label,
    // so the middle of a wide one could miss both.
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
    QVERIFY(chk->isChecked());
    QVERIFY(m_f->controllo<QLineEdit>("txtDa")->isEnabled());
    QVERIFY(m_f->controllo<QLineEdit>("txtA")->isEnabled());
    QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
    QVERIFY(!m_f->controllo<QLineEdit>("txtDa")->isEnabled());
    // The upper bound has no caption.
    QCOMPARE(m_f->frame()->aDati(12).Etichetta(), QString());
    QCOMPARE(m_f->frame()->aDati(11).Etichetta(), QStringLiteral("Prestazione iniziale"));
}

// Shows that a second loaded window is enough to refuse the print: there must be one warning and
// nothing else.
void TestPrestazioni::stampaRifiutataInRicerca()
{
    m_f->apri();
    // Opened over another window (a lookup), the window does not print.
    QWidget altra;
    // Recording the window as loaded is enough for the refusal; it is never shown.
    RegistroFinestreCaricate::Carica(&altra);
    m_f->finestra()->Stampa(0);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Operazione non consentita in questo contesto!")});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Avvertimento"));
    // The registry was given the address of a local widget, so it has to be removed before the
    // function ends and the widget is destroyed.
    RegistroFinestreCaricate::Scarica(&altra);
}

// Nothing in the service itself prevents the deletion, so the Yes leads to the database, whose
// refusal must reach the user as a second message.
void TestPrestazioni::eliminazioneRifiutata()
{
    const qint32 id = m_a->prestazione(QStringLiteral("CONS"), QStringLiteral("Consulenza"));
    m_a->rifiutaEliminazioni(QStringLiteral("Programmi"), QStringLiteral("catalogo bloccato"));
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    // Told why after the question; the service stays.
    QCOMPARE(m_a->messaggi.conteggio(), 2);
    QVERIFY2(m_a->messaggi.ultima().testo.contains(QStringLiteral("catalogo bloccato")),
             qPrintable(m_a->messaggi.ultima().testo));
    // An ID that can still be read means the row is there, so the refused deletion removed
    // nothing.
    QVERIFY(!m_a->campo(QStringLiteral("CONS"), QStringLiteral("ID")).isNull());
}

PROVA_MAIN(TestPrestazioni)
} // namespace tst_prestazioni

#include "tst_prestazioni.moc"
