// The collect-on-issue dialog: what it proposes (heading, today, "Altro",
// the total with its limits, the focus on "&No"), what each way out hands
// back through its members, and, end to end, the invoice editor saving a new
// document, showing the dialog and writing the collection it confirms.
#include "support/FinestraFatturaDiProva.h"
#include "support/PilotaDialoghi.h"

#include "collections/RegistraIncassi.h"
#include "collections/frmFatturaIncasso.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "common/tqSistema.h"
#include "invoicing/EditorRigheFattura.h"
#include "invoicing/ServiziFatturazione.h"
#include "support/RaccoltaProve.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace tst_frmfatturaincasso {

namespace {

// The moment the tests take as now. The expected collection date "20/03/2024" in caricamento(),
// servizio() and emissione() comes from it, so changing it means changing those values and the
// typed dates in risposte_data() that stand for today.
const QDateTime Adesso(QDate(2024, 3, 20), QTime(10, 30));

// Reads an amount in the Italian notation of the data tables, such as "100,00". Text that does not
// parse gives a default Currency, so a mistyped amount shows up as a wrong figure in a comparison
// and not as a conversion error.
Currency euro(const QString &testo)
{
    return Currency::daTesto(testo).value_or(Currency());
}

} // namespace

class TestFatturaIncasso : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around every data row, not just once per test function, so
    // no row sees the clock or the services of the one before.
    void init();
    void cleanup();
    void caricamento_data();
    void caricamento();
    void risposte_data();
    void risposte();
    void servizio();
    void emissione_data();
    void emissione();

private:
    // The dialog over the document n. 12 of 15/03/2024, shown with the total.
    std::unique_ptr<frmFatturaIncasso> mostra(const QString &totale);
};

void TestFatturaIncasso::init()
{
    // Has to precede the creation of the dialog, which proposes today's date.
    Orologio::Imposta([] { return Adesso; });
}

void TestFatturaIncasso::cleanup()
{
    // Takes back what RegistraIncassi() installed in servizio() and emissione(). It belongs here
    // and not at the end of those tests because a failed QCOMPARE returns from them at once, while
    // cleanup() still runs.
    ServiziFatturazione::Ripristina();
    Orologio::Imposta({});
}

std::unique_ptr<frmFatturaIncasso> TestFatturaIncasso::mostra(const QString &totale)
{
    auto d = std::make_unique<frmFatturaIncasso>(QStringLiteral("12"), QStringLiteral("15/03/2024"));
    // The constructor takes only number and date, so the total travels through this member and
    // must be there before show(): the proposed amount and its limits depend on it. The same
    // member later hands back the confirmed amount.
    d->nImportoIncasso = euro(totale);
    // show() and not a modal call: control returns at once and the test itself can type, click and
    // read the members.
    d->show();
    return d;
}

// The limits run between zero and the total, whichever is lower: 100,00 gives 0,00 to 100,00,
// while -50,00 gives -50,00 to 0,00.
void TestFatturaIncasso::caricamento_data()
{
    QTest::addColumn<QString>("totale");
    QTest::addColumn<QString>("minimo");
    QTest::addColumn<QString>("massimo");
    QTest::newRow("fattura") << "100,00"
                             << "0,00"
                             << "100,00";
    // With a negative total the two ends swap roles: the total is the minimum and zero the
    // maximum.
    QTest::newRow("totale negativo") << "-50,00"
                                     << "-50,00"
                                     << "0,00";
    // Both limits meet at zero, so zero is the one amount within them.
    QTest::newRow("totale zero") << "0,00"
                                 << "0,00"
                                 << "0,00";
}

void TestFatturaIncasso::caricamento()
{
    QFETCH(QString, totale);
    QFETCH(QString, minimo);
    QFETCH(QString, massimo);
    auto d = mostra(totale);
    QCOMPARE(d->windowTitle(), QStringLiteral("Incasso Documento"));
    // The tests reach the controls by object name. These names are therefore part of what the
    // dialog must keep: findChild() returns null for a name it does not find, and the result is
    // dereferenced straight away.
    QCOMPARE(d->findChild<QLabel *>(QStringLiteral("etcLabel0"))->text(),
             QStringLiteral("Documento n. 12 del 15/03/2024 emesso con successo!"));
    QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("txtData"))->text(), QStringLiteral("20/03/2024"));
    auto *tipo = d->findChild<QComboBox *>(QStringLiteral("cmbTipo"));
    QCOMPARE(tipo->currentText(), QStringLiteral("Altro"));
    // The data rows choose the type by position, 0 to 4, so the number of entries and their order
    // matter as much as their texts.
    QCOMPARE(tipo->count(), 5);
    QCOMPARE(tipo->itemText(3), QStringLiteral("C/C postale"));
    QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("txtConto"))->text(), QString());
    QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("txtImporto"))->text(), euro(totale).formatta());
    // The limits come out as variants; passing them through Currency and formatta() compares them
    // in the same notation as the table.
    QCOMPARE(Currency::daVariant(d->aDati(frmFatturaIncasso::DatoImporto).ValoreMinimo()).formatta(), minimo);
    QCOMPARE(Currency::daVariant(d->aDati(frmFatturaIncasso::DatoImporto).ValoreMassimo()).formatta(), massimo);
    // Enter at once answers No.
    QCOMPARE(d->focusWidget(), d->findChild<QWidget *>(QStringLiteral("cmdNo")));
    // Still false before any answer. Only a confirmed collection turns it on, so a caller can rely
    // on it however the dialog was left.
    QVERIFY(!d->lIncasso);
}

// In rows with incasso false the last expected values are blank because risposte() returns before
// comparing them; filling them in would check nothing.
void TestFatturaIncasso::risposte_data()
{
    QTest::addColumn<QString>("totale");
    QTest::addColumn<QString>("data");    // typed over today's
    QTest::addColumn<int>("tipo");        // chosen
    QTest::addColumn<QString>("conto");   // typed
    QTest::addColumn<QString>("importo"); // typed ("" as proposed)
    QTest::addColumn<QString>("uscita");  // "si", "no", "esc"
    QTest::addColumn<bool>("chiuso");
    QTest::addColumn<bool>("incasso");
    QTest::addColumn<QString>("tipoIncasso");
    QTest::addColumn<QString>("importoConfermato");
    QTest::addColumn<QStringList>("messaggi");

    QTest::newRow("sì, altro, per intero") << "100,00"
                                           << "20/03/2024" << 0 << ""
                                           << ""
                                           << "si" << true << true << ""
                                           << "100,00" << QStringList();
    // The description begins with a space because it is appended to a sentence, as in the note
    // "Acconto fatt. n. 1 del 02/03/2026 in contanti" that emissione() expects. The date differs
    // from today's to show that the typed one is handed back.
    QTest::newRow("sì, C/C postale con conto, acconto") << "100,00"
                                                        << "18/03/2024" << 3 << "100"
                                                        << "40,00"
                                                        << "si" << true << true << " con conto corrente postale"
                                                        << "40,00" << QStringList();
    // The proposed -50,00 is confirmed untouched: the sign survives the round trip.
    QTest::newRow("sì, nota di credito per intero") << "-50,00"
                                                    << "20/03/2024" << 4 << ""
                                                    << ""
                                                    << "si" << true << true << " con bonifico"
                                                    << "-50,00" << QStringList();
    // Zero must be recognised before the date is checked. Here the date is empty, yet the dialog
    // closes without a message and reports no collection.
    QTest::newRow("sì con zero: come no, senza guardare la data") << "100,00"
                                                                  << "" << 1 << ""
                                                                  << "0"
                                                                  << "si" << true << false << ""
                                                                  << "" << QStringList();
    // Same empty date and type as the row above, but the amount stays at the proposed 100,00: now
    // the date is required, and the dialog stays open for another try.
    QTest::newRow("sì senza data") << "100,00"
                                   << "" << 1 << ""
                                   << ""
                                   << "si" << false << false << ""
                                   << "" << QStringList{"Il campo Data incasso è obbligatorio!"};
    // 150,00 exceeds the maximum of 100,00 set by the total; the message quotes that limit and the
    // dialog stays open.
    QTest::newRow("sì oltre il totale") << "100,00"
                                        << "20/03/2024" << 0 << ""
                                        << "150,00"
                                        << "si" << false << false << ""
                                        << "" << QStringList{"Importo non può essere superiore a 100,00!"};
    // A type has been chosen and an amount is proposed, yet leaving with No must not report a
    // collection. The next row asks the same of Escape.
    QTest::newRow("no") << "100,00"
                        << "20/03/2024" << 2 << ""
                        << ""
                        << "no" << true << false << ""
                        << "" << QStringList();
    QTest::newRow("esc") << "100,00"
                         << "20/03/2024" << 2 << ""
                         << ""
                         << "esc" << true << false << ""
                         << "" << QStringList();
}

void TestFatturaIncasso::risposte()
{
    QFETCH(QString, totale);
    QFETCH(QString, data);
    QFETCH(int, tipo);
    QFETCH(QString, conto);
    QFETCH(QString, importo);
    QFETCH(QString, uscita);
    QFETCH(bool, chiuso);
    QFETCH(bool, incasso);
    QFETCH(QString, tipoIncasso);
    QFETCH(QString, importoConfermato);
    QFETCH(QStringList, messaggi);
    // In place before the click, so that the messages raised by the dialog are collected here and
    // can be compared afterwards.
    MessaggiScriptati risposte;
    auto d = mostra(totale);
    d->findChild<QLineEdit *>(QStringLiteral("txtData"))->setText(data);
    d->findChild<QComboBox *>(QStringLiteral("cmbTipo"))->setCurrentIndex(tipo);
    d->findChild<QLineEdit *>(QStringLiteral("txtConto"))->setText(conto);
    // An empty column keeps the proposed total, so these rows cannot express an emptied amount
    // box.
    if (!importo.isEmpty())
        d->findChild<QLineEdit *>(QStringLiteral("txtImporto"))->setText(importo);
    if (uscita == QLatin1String("esc"))
        QTest::keyClick(d.get(), Qt::Key_Escape);
    else
        d->findChild<QAbstractButton *>(uscita == QLatin1String("si") ? QStringLiteral("cmdSi")
                                                                      : QStringLiteral("cmdNo"))
            ->click();

    // The whole list is compared, so rows with an empty list also prove that no message appeared.
    QCOMPARE(risposte.testi(), messaggi);
    QCOMPARE(!d->isVisible(), chiuso);
    QCOMPARE(d->lIncasso, incasso);
    // Only "sì senza data" meets both conditions: the zero row has no date but no message, and the
    // row over the total has a message but also a date.
    if (!messaggi.isEmpty() && data.isEmpty()) {
        QCOMPARE(risposte.ultima().stile, int(tqSistema::vbCritical));
        QCOMPARE(risposte.ultima().titolo, QStringLiteral("Incasso Documento"));
        // focusWidget() on a window gives the child that holds or would receive the focus, so the
        // check does not depend on the window being active.
        QCOMPARE(d->focusWidget(), d->findChild<QWidget *>(QStringLiteral("txtData")));
    }
    if (!incasso)
        return;
    QCOMPARE(int(d->nTipoIncasso), tipo);
    QCOMPARE(d->cTipoIncasso, tipoIncasso);
    QCOMPARE(d->cConto, conto);
    QCOMPARE(d->cDataIncasso, data);
    // The member held the total when the dialog opened and now holds the confirmed amount: 100,00
    // in and 40,00 out in the part-payment row.
    QCOMPARE(d->nImportoIncasso.formatta(), importoConfermato);
}

void TestFatturaIncasso::servizio()
{
    // The folder's registration puts the dialog behind the editor's service.
    RegistraIncassi([](const QString &, std::function<QWidget *(QWidget *)>) {});
    PilotaDialoghi pilota;
    // Queued before the service is called, because the answers are read from dati as soon as that
    // call returns and nothing else could press the button meanwhile.
    pilota.poi(QStringLiteral("frmFatturaIncasso"), [](QWidget *w) {
        w->findChild<QComboBox *>(QStringLiteral("cmbTipo"))->setCurrentIndex(1);
        w->findChild<QLineEdit *>(QStringLiteral("txtImporto"))->setText(QStringLiteral("30,00"));
        w->findChild<QAbstractButton *>(QStringLiteral("cmdSi"))->click();
    });
    // One structure serves both ways: total, number and date go in, the answers come back in it,
    // with nImportoIncasso overwritten from 100,00 to 30,00.
    ServiziFatturazione::DatiIncasso dati;
    dati.nImportoIncasso = euro(QStringLiteral("100,00"));
    dati.cNumeroDocumento = QStringLiteral("12");
    dati.cDataDocumento = QStringLiteral("15/03/2024");
    ServiziFatturazione::Attivi().FatturaIncasso(dati);
    // Zero steps left proves that the dialog really appeared; the next check proves that no other
    // one did.
    QCOMPARE(pilota.rimaste(), 0);
    QCOMPARE(pilota.inattese, QStringList());
    QVERIFY(dati.lIncasso);
    QCOMPARE(dati.nImportoIncasso.formatta(), QStringLiteral("30,00"));
    QCOMPARE(int(dati.nTipoIncasso), 1);
    QCOMPARE(dati.cTipoIncasso, QStringLiteral(" in contanti"));
    QCOMPARE(dati.cDataIncasso, QStringLiteral("20/03/2024"));
}

// The note's wording and the closed flag follow from the amount: 40,00 of 100,00 is an "Acconto"
// and leaves the account open, the full total is an "Incasso" and closes it, and a credit note
// paid in full is a "Saldo".
void TestFatturaIncasso::emissione_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("importo"); // "" as proposed
    QTest::addColumn<QString>("scritto");
    QTest::addColumn<QString>("nota");
    QTest::addColumn<bool>("chiusa");
    QTest::newRow("fattura, acconto") << "FatturaImmediata"
                                      << "40,00"
                                      << "40,00"
                                      << "Acconto fatt. n. 1 del 02/03/2026 in contanti" << false;
    QTest::newRow("fattura, per intero") << "FatturaImmediata"
                                         << ""
                                         << "100,00"
                                         << "Incasso fatt. n. 1 del 02/03/2026 in contanti" << true;
    // The same positive line is entered as for the invoices, but the collection is written as
    // -100,00.
    QTest::newRow("nota di credito per intero") << "FatturaImmediata2"
                                                << ""
                                                << "-100,00"
                                                << "Saldo nota di credito n. 1 del 02/03/2026 in contanti" << true;
}

void TestFatturaIncasso::emissione()
{
    QFETCH(QString, serie);
    QFETCH(QString, importo);
    QFETCH(QString, scritto);
    QFETCH(QString, nota);
    QFETCH(bool, chiusa);
    auto prova = std::make_unique<FinestraFatturaDiProva>();
    prova->esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('22', 'Iva', ?)"),
                  {Currency::daUnita(22).comeVariant()});
    prova->esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca) "
                                 "VALUES (1, 'Bianchi Srl', 'BIANCHI')"));
    RegistraIncassi([](const QString &, std::function<QWidget *(QWidget *)>) {});
    prova->serie(serie);
    FatturaRegistrata *w = prova->apri();
    QVERIFY(w && QTest::qWaitForWindowActive(w));
    StatoFattura &s = w->Stato();
    // With the fund and withholding rates at zero the total is just net plus VAT, which the
    // amounts in the table rely on.
    s.nAlqCassa1 = s.nAlqCassa2 = s.nAlqRitenuta = s.nAlqAltraRitenuta = Currency();
    prova->comando(QStringLiteral("#CMD:Aggiungi"));
    w->findChild<QLineEdit *>(QStringLiteral("txtNumero"))->setText(QStringLiteral("1"));
    w->findChild<QLineEdit *>(QStringLiteral("txtData"))->setText(QStringLiteral("02/03/2026"));
    w->findChild<QLineEdit *>(QStringLiteral("txtNominativo"))->setText(QStringLiteral("1"));
    // 81,97 + 22% = 100,00 to collect.
    RigaFattura r;
    r.cDescrizione = QStringLiteral("Consulenza");
    r.nImporto = euro(QStringLiteral("81,97"));
    r.cSiglaIva = QStringLiteral("22");
    r.nAliquotaIva = Currency::daUnita(22);
    // The line goes straight into the editor instead of being typed, so the totals are then
    // recalculated explicitly.
    w->Righe()->MostraRighe({r});
    w->CalcolaTotali();
    // Checked before saving, so a wrong total is told apart from a wrong collection. It reads
    // 100,00 for the credit note too.
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("etcLabel3"))->text(), QStringLiteral("100,00"));

    PilotaDialoghi pilota;
    QString titolo;
    pilota.poi(QStringLiteral("frmFatturaIncasso"), [&titolo, importo](QWidget *d) {
        // Only stored here and compared after the click: a QCOMPARE inside the lambda would return
        // from the lambda alone and let the test go on.
        titolo = d->findChild<QLabel *>(QStringLiteral("etcLabel0"))->text();
        d->findChild<QComboBox *>(QStringLiteral("cmbTipo"))->setCurrentIndex(1);
        if (!importo.isEmpty())
            d->findChild<QLineEdit *>(QStringLiteral("txtImporto"))->setText(importo);
        d->findChild<QAbstractButton *>(QStringLiteral("cmdSi"))->click();
    });
    // This one click covers saving, the dialog answered by the pilot and the writing of the
    // collection; the checks below read the results directly.
    w->findChild<QAbstractButton *>(QStringLiteral("cmdButton0"))->click();
    QCOMPARE(prova->messaggi.testi(), QStringList());
    QCOMPARE(pilota.rimaste(), 0);
    QCOMPARE(pilota.inattese, QStringList());
    QCOMPARE(titolo, QStringLiteral("Documento n. 1 del 02/03/2026 emesso con successo!"));

    // The test finds the new record through the number it typed. A missing record converts to 0,
    // which the next check rejects.
    const qint32 id = prova->valore(QStringLiteral("SELECT ID FROM FattureEmesse WHERE NumeroDocumento = 1")).toInt();
    QVERIFY(id > 0);
    tqGestioneTabelle::Recordset rs(prova->connessione(),
                                    QStringLiteral("SELECT * FROM Incassi WHERE IDFatturaEmessa = ?"), {id});
    QVERIFY(!rs.Eof());
    QCOMPARE(rs[QStringLiteral("Importo")].Importo().formatta(), scritto);
    QCOMPARE(rs[QStringLiteral("Note")].Testo(), nota);
    QCOMPARE(int(rs[QStringLiteral("TipoIncasso")].Intero()), 1);
    // The collection carries the clock's date, not the document's 02/03/2026, since the pilot left
    // the proposed date alone.
    QCOMPARE(rs[QStringLiteral("DataIncasso")].Data(), QDate(2024, 3, 20));
    // Moving past the first record must reach the end: one confirmation writes exactly one
    // collection.
    rs.MoveNext();
    QVERIFY(rs.Eof());
    QCOMPARE(prova->valore(QStringLiteral("SELECT PartitaChiusa FROM FattureEmesse WHERE ID = ?"), {id}).toBool(),
             chiusa);
}

PROVA_MAIN(TestFatturaIncasso)
} // namespace tst_frmfatturaincasso

#include "tst_frmfatturaincasso.moc"
