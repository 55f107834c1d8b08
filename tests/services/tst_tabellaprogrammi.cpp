// The programme table offscreen, driven by its controls' names and its
// frame, and its store on a real company database: the amount box on
// Importo00, the billing fields left alone, the invoice text, the delete
// kept back by subscriptions, the customers grid and its headings, a save
// the database refuses.
#include "support/AziendaServizi.h"
#include "support/FinestraDiProva.h"

#include "common/Errore.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/PaginaMenu.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "services/ArchivioProgrammi.h"
#include "services/GrigliaAbbonati.h"
#include "services/frmTabellaProgrammi.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace tst_tabellaprogrammi {

// The slots named like a test with _data at the end feed it rows, and Qt Test runs init and
// cleanup around each row, so every row starts from a company and a window of its own.
class TestTabellaProgrammi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void campiDiFatturazioneIntatti();
    void nuovo();
    void importoAvviamento();
    void enfasiImporto_data();
    void enfasiImporto();
    void rigaInFattura();
    void rigaInFatturaSostituita();
    void clienti_data();
    void clienti();
    void elimina_data();
    void elimina();
    void eliminazioneRifiutata();
    void salvataggioRifiutato();
    void codiceRegistratoDaAltri_data();
    void codiceRegistratoDaAltri();
    void elencoProgrammi();

private:
    // One string per grid row, in the order the grid's model gives them, with the cells joined by
    // a bar, such as "30|Alfa srl|30/06/2027".
    QStringList clientiGriglia() const;
    // The billing fields of the programme, joined.
    QString fatturazione(const QString &sigla) const;

    // Declared before m_f because the window's helper holds a pointer to this object's messaggi:
    // members are destroyed in reverse order, so the window goes first even without cleanup.
    std::unique_ptr<AziendaServizi> m_a;
    std::unique_ptr<FinestraDiProva<frmTabellaProgrammi>> m_f;
};

void TestTabellaProgrammi::init()
{
    // The company has to exist before the window's helper, which is given the address of its
    // messaggi.
    m_a = std::make_unique<AziendaServizi>();
    m_a->copiaPagine();
    m_f = std::make_unique<FinestraDiProva<frmTabellaProgrammi>>(&m_a->messaggi);
}

void TestTabellaProgrammi::cleanup()
{
    // Same reason in reverse: the helper points into m_a, so it must be gone before m_a is
    // released.
    m_f.reset();
    m_a.reset();
}

QStringList TestTabellaProgrammi::clientiGriglia() const
{
    auto *g = m_f->controllo<GrigliaAbbonati>("grdInput1");
    QStringList righe;
    // Reading the model row by row keeps the current sort order, which is what clienti compares
    // after its clicks on the headings.
    for (int r = 0; r < g->model()->rowCount(); ++r)
        righe << g->TestiRiga(r).join(QLatin1Char('|'));
    return righe;
}

QString TestTabellaProgrammi::fatturazione(const QString &sigla) const
{
    // Reads the columns through m_a and not through ArchivioProgrammi, so the result shows what is
    // in the table whatever the archive loads or leaves out. A null column gives an empty piece
    // between the bars, the same as an empty text.
    QStringList v;
    for (const char *campo : {"CodSiglaIva", "CodPianoDeiConti", "TipoAddebito", "RichiestaQuantita",
                              "ImportoAvviamento", "CodRaggruppamento"})
        v << m_a->campo(sigla, QString::fromLatin1(campo)).toString();
    return v.join(QLatin1Char('|'));
}

void TestTabellaProgrammi::campiDiFatturazioneIntatti()
{
    // Every billing column gets a value other than zero or empty, so a save that reset one of them
    // would change the joined text compared below.
    m_a->prestazione(QStringLiteral("GEST"), QStringLiteral("Gestionale"),
                     {{QStringLiteral("CodSiglaIva"), QStringLiteral("   22")},
                      {QStringLiteral("CodPianoDeiConti"), QStringLiteral("4010")},
                      {QStringLiteral("TipoAddebito"), 1},
                      {QStringLiteral("RichiestaQuantita"), 1},
                      {QStringLiteral("ImportoAvviamento"), 5000000},
                      {QStringLiteral("CodRaggruppamento"), QStringLiteral("SW")}});
    // Taken before the save: this is the reference for the comparison after it.
    const QString prima = fatturazione(QStringLiteral("GEST"));
    ArchivioProgrammi archivio(m_a->connessione());
    const qint32 id = m_a->campo(QStringLiteral("GEST"), QStringLiteral("ID")).toInt();
    const Programma letto = archivio.Leggi(id).value();
    // The record as read stays untouched in letto while p takes the changes, because Salva is
    // given both the new and the earlier state.
    Programma p = letto;
    p.descrizione = QStringLiteral("Gestionale studi");
    p.rigaInFattura = QStringLiteral("Canone gestionale");
    p.importo = Currency::daUnita(300);
    p.contrattoAgente = true;
    p.codiceProgramma = QStringLiteral("G-01");
    // Saving an existing programme gives back its own id; reading it again must return all the
    // edited values, and the billing columns must match the text taken earlier.
    QCOMPARE(archivio.Salva(p, letto), id);
    QCOMPARE(archivio.Leggi(id).value(), p);
    QCOMPARE(fatturazione(QStringLiteral("GEST")), prima);

    // A new programme takes the table's defaults for them.
    Programma nuovo;
    nuovo.sigla = QStringLiteral("NUOVO");
    // Without an earlier state Salva adds a row, so the id it returns must be higher than that of
    // the programme already stored.
    QVERIFY(archivio.Salva(nuovo) > id);
    QCOMPARE(m_a->campo(QStringLiteral("NUOVO"), QStringLiteral("TipoAddebito")).toInt(), 0);
    QCOMPARE(m_a->campo(QStringLiteral("NUOVO"), QStringLiteral("ImportoAvviamento")).toLongLong(), 0);
}

void TestTabellaProgrammi::nuovo()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QVERIFY(m_f->controllo<QLineEdit>("txtSigla")->isEnabled());
    QVERIFY(m_f->controllo<QCheckBox>("chkContratto")->isEnabled());
    QVERIFY(!m_f->controllo<QCheckBox>("chkContratto")->isChecked());
    auto *g = m_f->controllo<GrigliaAbbonati>("grdInput1");
    // A new record has no customers to list, yet the grid must already have its columns. Column 2
    // is the date that clienti sorts by when it clicks section 2.
    QCOMPARE(g->model()->rowCount(), 0);
    QCOMPARE(g->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("FineAssistenza"));
}

void TestTabellaProgrammi::importoAvviamento()
{
    // The two columns get different amounts so that a mix-up shows: Importo00 holds 1500000, which
    // the box must show as 150,00, while 9990000 would show as 999,00.
    const qint32 id =
        m_a->prestazione(QStringLiteral("GEST"), QStringLiteral("Gestionale"),
                         {{QStringLiteral("Importo00"), 1500000}, {QStringLiteral("ImportoAvviamento"), 9990000}});
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->apriRecord(id);
    // The box captioned "Importo Avviamento" holds Importo00.
    QCOMPARE(m_f->controllo<QLabel>("etcAvviamento")->text(), QStringLiteral("Importo Avviamento"));
    QCOMPARE(m_f->controllo<QLineEdit>("txtAvviamento")->text(), QStringLiteral("150,00"));
    m_f->controllo<QLineEdit>("txtAvviamento")->setText(QStringLiteral("175,50"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // Amounts are stored in ten-thousandths: 175,50 times 10000 is 1755000. The other column must
    // keep its 9990000, since the box has nothing to do with it despite the caption.
    QCOMPARE(m_a->campo(QStringLiteral("GEST"), QStringLiteral("Importo00")).toLongLong(), 1755000);
    QCOMPARE(m_a->campo(QStringLiteral("GEST"), QStringLiteral("ImportoAvviamento")).toLongLong(), 9990000);
}

void TestTabellaProgrammi::enfasiImporto_data()
{
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<QString>("mostrato");
    QTest::addColumn<bool>("grassetto");
    // An emptied box fills itself with a plain 0, while a zero typed as 0,00 keeps its decimals;
    // neither counts as an amount to emphasise.
    QTest::newRow("vuoto") << ""
                           << "0" << false;
    QTest::newRow("zero") << "0,00"
                          << "0,00" << false;
    QTest::newRow("non zero") << "12,50"
                              << "12,50" << true;
}

void TestTabellaProgrammi::enfasiImporto()
{
    QFETCH(QString, scritto);
    QFETCH(QString, mostrato);
    QFETCH(bool, grassetto);

    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    auto *importo = m_f->controllo<QLineEdit>("txtAvviamento");
    // QLineEdit signals a change just when the text differs, so a box already showing the row's
    // text would not react. Starting from 7 makes each row a real change, and the zero rows also
    // have to undo the emphasis of a non-zero amount.
    importo->setText(QStringLiteral("7"));
    importo->setText(scritto);
    QCOMPARE(importo->text(), mostrato);
    QCOMPARE(importo->font().bold(), grassetto);
    // The caption follows the box: both are bold or neither is.
    QCOMPARE(m_f->controllo<QLabel>("etcAvviamento")->font().bold(), grassetto);
}

void TestTabellaProgrammi::rigaInFatturaSostituita()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>("txtSigla")->setText(QStringLiteral("GEST"));
    auto *descrizione = m_f->controllo<QLineEdit>("txtDescrizione");
    auto *riga = m_f->controllo<QPlainTextEdit>("txtRigaInFattura");
    // Focus is set before typing because the copy to the invoice text depends on leaving the
    // description, and Tab can move the focus on just from the field that has it.
    descrizione->setFocus();
    QTest::keyClicks(descrizione, QStringLiteral("Gestionale contabile"));
    QTest::keyClick(descrizione, Qt::Key_Tab);
    QCoreApplication::processEvents();

    // The copy arrives selected where the focus goes: typing replaces it.
    QCOMPARE(QApplication::focusWidget(), riga);
    QCOMPARE(riga->textCursor().selectedText(), QStringLiteral("Gestionale contabile"));
    // If the copy were not selected, these keys would be inserted into it and the box would hold
    // both texts.
    QTest::keyClicks(riga, QStringLiteral("Licenza gestionale"));
    QCOMPARE(riga->toPlainText(), QStringLiteral("Licenza gestionale"));
}

void TestTabellaProgrammi::rigaInFattura()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>("txtSigla")->setText(QStringLiteral("GEST"));
    auto *descrizione = m_f->controllo<QLineEdit>("txtDescrizione");
    // The description is typed and left with Tab, as a user would do it; the invoice text is still
    // empty then and takes the same words.
    descrizione->setFocus();
    QTest::keyClicks(descrizione, QStringLiteral("Gestionale"));
    QTest::keyClick(descrizione, Qt::Key_Tab);
    // The field is checked once the focus has settled on the next one.
    QCoreApplication::processEvents();
    QCOMPARE(m_f->controllo<QPlainTextEdit>("txtRigaInFattura")->toPlainText(), QStringLiteral("Gestionale"));
}

void TestTabellaProgrammi::clienti_data()
{
    // clic lists the heading sections to click, in order: 0 is the code, 1 the name, 2 the end
    // date. An empty list checks the order the grid opens with.
    QTest::addColumn<QList<int>>("clic");
    QTest::addColumn<QStringList>("righe");

    const QString alfa = QStringLiteral("30|Alfa srl|30/06/2027");
    const QString beta = QStringLiteral("10|Beta spa|31/03/2026");
    // The subscription of customer 99, who is not in the customers table: the row must still be
    // listed, with code and name empty.
    const QString mancante = QStringLiteral("||31/01/2026");
    QTest::newRow("per nome") << QList<int>{} << QStringList{mancante, alfa, beta};
    // The row without a customer comes last by code but first by name, although both of its cells
    // are empty.
    QTest::newRow("per codice") << QList<int>{0} << QStringList{beta, alfa, mancante};
    // The dates are chosen to tell date order from text order: as text, 30/06/2027 would come
    // before 31/01/2026 and put Alfa first, whereas by date it is the last.
    QTest::newRow("per fine assistenza") << QList<int>{2} << QStringList{mancante, beta, alfa};
    // Sorting by date first leaves Beta ahead of Alfa, so the final order proves that the click on
    // the name took effect.
    QTest::newRow("fine assistenza, poi nome") << QList<int>{2, 1} << QStringList{mancante, alfa, beta};
}

void TestTabellaProgrammi::clienti()
{
    QFETCH(QList<int>, clic);
    QFETCH(QStringList, righe);

    // The apostrophe in the code checks that the grid's lookup by programme code copes with a
    // character that would end a quoted SQL text.
    const qint32 id = m_a->prestazione(QStringLiteral("D'ALFA"), QStringLiteral("Gestionale"));
    m_a->cliente(30, QStringLiteral("Alfa srl"));
    m_a->cliente(10, QStringLiteral("Beta spa"));
    m_a->abbonamento(QStringLiteral("D'ALFA"), 30, QDate(2027, 6, 30));
    m_a->abbonamento(QStringLiteral("D'ALFA"), 10, QDate(2026, 3, 31));
    m_a->abbonamento(QStringLiteral("D'ALFA"), 99, QDate(2026, 1, 31));
    m_f->apri();
    m_f->apriRecord(id);
    // The grid has to be on screen before its headings can be clicked, so its tab is brought
    // forward and the test waits for the window to be exposed.
    m_f->frame()->SchedaInput(1);
    auto *g = m_f->controllo<GrigliaAbbonati>("grdInput1");
    QVERIFY(QTest::qWaitForWindowExposed(g));
    QHeaderView *h = g->horizontalHeader();
    for (int c : clic)
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    QCOMPARE(clientiGriglia(), righe);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestTabellaProgrammi::elimina_data()
{
    QTest::addColumn<bool>("abbonamento");
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("eliminato");

    const QString domanda = QStringLiteral("Confermi l'eliminazione del programma\r\nGEST - Gestionale?");
    // With a subscription the refusal is the single message expected: the question is not asked,
    // so the Yes made ready for it changes nothing.
    QTest::newRow("con un abbonamento") << true << quint8(tqSistema::vbYes)
                                        << QStringList{ArchivioProgrammi::MessaggioAbbonamentiCollegati} << false;
    QTest::newRow("senza, Si") << false << quint8(tqSistema::vbYes) << QStringList{domanda} << true;
    QTest::newRow("senza, No") << false << quint8(tqSistema::vbNo) << QStringList{domanda} << false;
}

void TestTabellaProgrammi::elimina()
{
    QFETCH(bool, abbonamento);
    QFETCH(quint8, risposta);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, eliminato);

    const qint32 id = m_a->prestazione(QStringLiteral("GEST"), QStringLiteral("Gestionale"));
    if (abbonamento)
        m_a->abbonamento(QStringLiteral("GEST"), 10);
    m_f->apri();
    // The delete command works on the record selected in the list, so the row is selected without
    // opening its card.
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    // The answer is queued before the command because the question is asked and answered while the
    // command runs.
    m_a->messaggi.rispondi({risposta});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Programmi"));
    // A null ID means that no row with this code is left, so it has to agree with the expected
    // outcome.
    QCOMPARE(m_a->campo(QStringLiteral("GEST"), QStringLiteral("ID")).isNull(), eliminato);
}

void TestTabellaProgrammi::salvataggioRifiutato()
{
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    const QString motivo = QStringLiteral("programmi in sola lettura");
    // From here on the table refuses new rows, with motivo as the reason; the window must pass
    // that text on to the user inside its own message.
    m_a->rifiutaInserimenti(QStringLiteral("Programmi"), motivo);
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>("txtSigla")->setText(QStringLiteral("GEST"));
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Gestionale"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(m_a->messaggi.ultima().testo.contains(motivo), qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Programmi"));
    // After the refusal nothing is stored, the card has no record id, and what was typed is still
    // there for another try.
    QCOMPARE(m_a->righe(QStringLiteral("Programmi")), 0);
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->IDRecord(), 0);
    QCOMPARE(m_f->controllo<QLineEdit>("txtSigla")->text(), QStringLiteral("GEST"));
}

// Another PC stores the code of the programme being typed after the card's
// checks passed: the window asks as the code's check does.
void TestTabellaProgrammi::codiceRegistratoDaAltri_data()
{
    QTest::addColumn<bool>("apri");
    QTest::newRow("Sì: si apre il programma dell'altro PC") << true;
    QTest::newRow("No: la scheda resta come digitata") << false;
}

void TestTabellaProgrammi::codiceRegistratoDaAltri()
{
    QFETCH(bool, apri);
    // The helper types the code and the fields, lets altroPc insert the competing row, and checks
    // that domanda is asked; apri is the answer to give. The code typed and the one inserted must
    // be the same GEST, or there would be no clash.
    m_f->codiceRegistratoDaAltri({.campoCodice = QStringLiteral("txtSigla"),
                                  .codice = QStringLiteral("GEST"),
                                  .campi = {{QStringLiteral("txtDescrizione"), QStringLiteral("Gestionale")}},
                                  .altroPc =
                                      [this] {
                                          return m_a->InserisciRigaAltroPc(
                                              QStringLiteral("Programmi"),
                                              {{"SiglaProgramma", "GEST"}, {"Descrizione", "Dell'altro PC"}});
                                      },
                                  .domanda = QStringLiteral("Sigla esistente. Vuoi modificarlo?")},
                                 apri);
    // With either answer the table holds one row, the other PC's: the typed programme is not added
    // beside it.
    QCOMPARE(m_a->righe(QStringLiteral("Programmi")), 1);
}

void TestTabellaProgrammi::elencoProgrammi()
{
    // A second programme, so that the search has to pick GEST by its code and not simply take the
    // one row there is.
    m_a->prestazione(QStringLiteral("ASS"), QStringLiteral("Assistenza"));
    const qint32 id = m_a->prestazione(QStringLiteral("GEST"), QStringLiteral("Gestionale"));
    QLineEdit codice;
    codice.setText(QStringLiteral("GEST"));
    QLabel descrizione;
    auto *w = new frmTabellaProgrammi;
    // ElencoProgrammi opens the list on search key 1, the code.
    QCOMPARE(RicercaConConferma(w, w->tqExplorerBar1(), 1, &codice, &descrizione), id);
    QCOMPARE(codice.text(), QStringLiteral("GEST"));
    QCOMPARE(descrizione.text(), QStringLiteral("Gestionale"));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestTabellaProgrammi::eliminazioneRifiutata()
{
    const qint32 id = m_a->prestazione(QStringLiteral("GEST"), QStringLiteral("Gestionale"));
    // Unlike the refusal for subscriptions, this one comes from the database itself, after the
    // user has already said Yes.
    m_a->rifiutaEliminazioni(QStringLiteral("Programmi"), QStringLiteral("programmi bloccati"));
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    // Told why after the question; the programme stays.
    QCOMPARE(m_a->messaggi.conteggio(), 2);
    QVERIFY2(m_a->messaggi.ultima().testo.contains(QStringLiteral("programmi bloccati")),
             qPrintable(m_a->messaggi.ultima().testo));
    QVERIFY(!m_a->campo(QStringLiteral("GEST"), QStringLiteral("ID")).isNull());
}

PROVA_MAIN(TestTabellaProgrammi)
} // namespace tst_tabellaprogrammi

#include "tst_tabellaprogrammi.moc"
