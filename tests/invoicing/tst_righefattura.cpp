// The lines of the invoice card driven offscreen through the line editor:
// charges loaded from the queue, lines typed from a service code or as free
// text, amounts as quantity times unit price in the quantity dialog, the VAT
// code of a finished line, deletion asked first, F2/F4 and the services and
// VAT-code lists, and F7 with the management-data dialog.
#include "support/AziendaRighe.h"
#include "support/FinestraFatturaDiProva.h"
#include "support/FinestraRighe.h"
#include "support/PilotaDialoghi.h"

#include "common/ValoriSessione.h"
#include "framework/GrigliaRigheCalcoli.h"
#include "framework/cDataGrid.h"
#include "invoicing/frmAltriDatiGestionali.h"
#include "invoicing/frmInputQuantita.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_righefattura {

using E = EditorRigheFattura;

namespace {

// Sends a script to the control that has the focus: "{ENTER}", "{ESC}",
// "{DEL}", or text to type.
void esegui(const QStringList &script)
{
    // The focus is read again at every step, because Enter moves it to another box or closes the
    // current one. A failed check ends the script but not the calling test, which goes on to its
    // own comparisons.
    for (const QString &passo : script) {
        QWidget *fuoco = QApplication::focusWidget();
        QVERIFY2(fuoco, qPrintable(QStringLiteral("nessun controllo ha il fuoco prima di ") + passo));
        if (passo == QLatin1String("{ENTER}"))
            QTest::keyClick(fuoco, Qt::Key_Return);
        else if (passo == QLatin1String("{ESC}"))
            QTest::keyClick(fuoco, Qt::Key_Escape);
        else if (passo == QLatin1String("{DEL}"))
            QTest::keyClick(fuoco, Qt::Key_Delete);
        else
            QTest::keyClicks(fuoco, passo);
    }
}

// The editor window active again once a dialog is gone (the offscreen
// platform hands the activation back only when asked).
void riattiva(QWidget &f)
{
    f.activateWindow();
    // Activation arrives through the event loop, and the next script needs a focused control, so
    // the wait comes before anything is typed.
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

// Amounts as the expected strings write them: decimal comma and no padding, so 3 and 12,5 where a
// box would show 3,00 and 12,50.
QString importo(Currency c)
{
    return GrigliaRigheCalcoli::TestoSemplice(c);
}

// Read from the editor's lines and not from the grid, so the empty entry row at the bottom is left
// out: a grid of 4 rows gives 3 texts. Among the fields of each text are description, amount, VAT
// code and rate, then, towards the end, service code, Q or - for a line that asks for its
// quantity, quantity and unit price.
QStringList righe(const FinestraRighe &f)
{
    QStringList r;
    for (const RigaFattura &l : f.righe->Righe())
        r << FinestraFatturaDiProva::TestoRiga(l);
    return r;
}

// The management data of a line as "tipo|testo|numero|data".
QString gestionaliRiga(const FinestraRighe &f, int n)
{
    // n counts from 1, like the rows of the grid, while the list of lines starts at 0.
    const RigaFattura r = f.righe->Righe().at(size_t(n - 1));
    return QStringList({r.cTipoDato, r.cRiferimentoTesto, importo(r.nRiferimentoNumero), r.cRiferimentoData})
        .join(QLatin1Char('|'));
}

// The rate is 22 whatever the code passed, so a test that gives another code starts from a line
// whose code and rate differ. The amount must be readable as a number with a decimal comma, since
// the parsed result is used unchecked.
RigaFattura linea(const QString &descrizione, const QString &valore, const QString &sigla = QStringLiteral("22"))
{
    RigaFattura r;
    r.cDescrizione = descrizione;
    r.nImporto = *Currency::daTesto(valore);
    r.cSiglaIva = sigla;
    r.nAliquotaIva = Currency::daUnita(22);
    return r;
}

// The quantity dialog: its boxes as shown, then the quantity and the unit
// price typed over them (an empty text leaves a box as it is) and the key
// that ends it in the unit price box.
void quantita(QWidget *w, QStringList *mostrati, const QString &q, const QString &prezzo, Qt::Key fine)
{
    // The contents are noted before anything is typed, so mostrati tells what the dialog opened
    // with.
    auto *d = qobject_cast<frmInputQuantita *>(w);
    QVERIFY(d);
    *mostrati << d->txtQuantita()->text() + QLatin1Char('|') + d->txtImporto()->text();
    // Its close box does not close it: only its keys do.
    QVERIFY(!d->close());
    QVERIFY(d->isVisible());
    // The dialog must start in the quantity, since the typing below relies on it.
    QCOMPARE(QApplication::focusWidget(), d->txtQuantita());
    // The old text is selected first so that the typing replaces it and does not add to it.
    if (!q.isEmpty()) {
        d->txtQuantita()->selectAll();
        QTest::keyClicks(d->txtQuantita(), q);
    }
    // Esc without a price ends the dialog from the quantity box itself. The quantity typed just
    // before still counts, as rigaAQuantita checks.
    if (prezzo.isEmpty() && fine == Qt::Key_Escape) {
        QTest::keyClick(d->txtQuantita(), Qt::Key_Escape);
        return;
    }
    // Enter in the quantity is the descriptor's: it moves on to the unit price.
    QTest::keyClick(d->txtQuantita(), Qt::Key_Return);
    // Pending events are run before the focus is compared, in case the move to the price is
    // carried out by the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), d->txtImporto());
    QVERIFY(d->isVisible());
    if (!prezzo.isEmpty()) {
        d->txtImporto()->selectAll();
        QTest::keyClicks(d->txtImporto(), prezzo);
    }
    QTest::keyClick(d->txtImporto(), fine);
}

} // namespace

// Each test, and each row of a data-driven one, gets a company of its own from init, so charges
// and services never carry over. The windows are local to the tests and are gone before cleanup
// drops the company they work on.
class TestRigheFattura : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void colonne();
    void caricaAddebiti();
    void nessunAddebito();
    void clienteComeParametro();
    void rigaDigitata_data();
    void rigaDigitata();
    void rigaAQuantita();
    void quantitaSuRichiesta();
    void esenzioneAFineRiga();
    void escSuNuovaRiga();
    void eliminaRiga_data();
    void eliminaRiga();
    void elenchiF2F4_data();
    void elenchiF2F4();
    void f7NonApre_data();
    void f7NonApre();
    void datiGestionali_data();
    void datiGestionali();

private:
    std::unique_ptr<AziendaRighe> m_a;
};

// SRV relies on the defaults, which give VAT code 22 and no account. SPE has its own code 10 and
// account R02, QTA asks for a quantity, and lX mixes cases for the search with an apostrophe. The
// expected strings of the tests repeat these prices and codes, so a change here must be made there
// too.
void TestRigheFattura::init()
{
    m_a = std::make_unique<AziendaRighe>();
    m_a->sigla(QStringLiteral("22"), 22);
    m_a->sigla(QStringLiteral("10"), 10);
    m_a->sigla(QStringLiteral("N3"), 0);
    m_a->prestazione(QStringLiteral("SRV"), QStringLiteral("Servizio di prova"), QStringLiteral("120"));
    m_a->prestazione(QStringLiteral("SPE"), QStringLiteral("Spese"), QStringLiteral("15"), false, 1,
                     QStringLiteral("10"), QStringLiteral("R02"));
    m_a->prestazione(QStringLiteral("QTA"), QStringLiteral("Servizio a quantità"), QStringLiteral("35"), true);
    m_a->prestazione(QStringLiteral("lX"), QStringLiteral("Servizio lX"), QStringLiteral("50"));
}

// Dropped here because the assignment in init would build the new company before destroying the
// old one, and two would be open at once.
void TestRigheFattura::cleanup()
{
    m_a.reset();
}

// The other tests address cells by number (1 description, 2 amount, 13 VAT code) and through the
// column constants of the editor, so this order is a contract: a column inserted in the middle
// would shift what they read.
void TestRigheFattura::colonne()
{
    FinestraRighe f;
    GrigliaRighe *g = f.grdInput0;
    QCOMPARE(g->Colonne(), 19);
    const QStringList chiavi = {"Descrizione",
                                "Importo",
                                "AliquotaIva",
                                "IdImportiDaFatturare",
                                "RichiestaQuantita",
                                "Quantita",
                                "ImportoUnitario",
                                "TipoAddebito",
                                "Cassa1",
                                "Cassa2",
                                "RitenutaAcconto",
                                "codSiglaPrestazione",
                                "codSiglaIva",
                                "codPianoDeiConti",
                                "TipoDato",
                                "RiferimentoTesto",
                                "RiferimentoNumero",
                                "RiferimentoData",
                                "AltraRitenuta"};
    // Grid columns count from 1 and the list from 0. The three visible columns are the same three
    // that accept input below; the other sixteen carry data of the line out of sight.
    for (int c = 1; c <= 19; ++c) {
        QCOMPARE(g->ChiaveColonna(c), chiavi.at(c - 1));
        QCOMPARE(g->ColonnaVisibile(c), c == 1 || c == 2 || c == 13);
    }
    QCOMPARE(g->LarghezzaColonna(2), 150);
    QCOMPARE(g->LarghezzaColonna(13), 50);
    // The pattern for display and the decimals accepted while typing are separate settings: two in
    // the first, three in the second.
    QCOMPARE(g->FormatoColonna(2), QStringLiteral("#,##0.00"));
    cDataGrid &o = f.righe->objGridFattura();
    QCOMPARE(o.ContaColonneInput(), 3);
    QVERIFY(o.IsInputColonna(1) && o.IsInputColonna(2) && o.IsInputColonna(13));
    QCOMPARE(o.ColonnaInput(1).LunghezzaMassima(), 900);
    QCOMPARE(o.ColonnaInput(2).Decimali(), quint8(3));
    QCOMPARE(o.ColonnaInput(2).TipoInput(), qint32(cDato::InputDecimale));
    QCOMPARE(o.ColonnaInput(13).Etichetta(), QStringLiteral("Sigla Iva"));
    QVERIFY(o.ColonnaInput(13).Maiuscolo() && o.ColonnaInput(13).SenzaSpazi());
    // The first item of the directive names the check attached to the VAT code.
    QCOMPARE(o.ColonnaInput(13).Direttiva().value(0).toString(), QStringLiteral("VerificaCodice"));
}

// The same Addebito is changed and stored three times, so fields not set again carry over: the
// January charge keeps order 1 and the stored rate of 10. The charges go in as order 2, order 1 of
// March, order 1 of January, and must come out as January, March, Due: by order first, then by
// start date.
void TestRigheFattura::caricaAddebiti()
{
    AziendaRighe::Addebito a;
    a.riga = QStringLiteral("Due");
    a.ordineRighe = 2;
    m_a->addebito(a);
    a.riga = QStringLiteral("Uno, marzo");
    a.ordineRighe = 1;
    a.inizio = QDate(2024, 3, 1);
    a.aliquotaIva = QStringLiteral("10"); // stored at 10 %, its code is 22 % today
    const qint32 marzo = m_a->addebito(a);
    a.riga = QStringLiteral("Uno, gennaio");
    a.inizio = QDate(2024, 1, 1);
    // A charge without a VAT code: its line is expected with 22 at 22 %.
    a.codSiglaIva = QVariant();
    a.importo = QStringLiteral("80,5");
    m_a->addebito(a);
    // Two entries for the same charge; the line must take ORDINE and leave FILE_ORIG out.
    m_a->datoGestionale(marzo, QStringLiteral("FILE_ORIG"), QStringLiteral("file.xml"));
    m_a->datoGestionale(marzo, QStringLiteral("ORDINE"), QStringLiteral("rif"), QStringLiteral("3"), QDate(2024, 2, 1));

    FinestraRighe f;
    f.righe->CaricaAddebiti(0, false, QStringLiteral("1"));
    // Three charges plus the empty entry row, which is also the current one after the load.
    QCOMPARE(f.grdInput0->Righe(), 4);
    QCOMPARE(f.grdInput0->RigaCorrente(), 4);
    QCOMPARE(f.celle(4, {1, 2, 13}), QStringLiteral("||"));
    QCOMPARE(righe(f), QStringList({"Uno, gennaio|80,5|22|22|0||-|0|0", "Uno, marzo|100|22|22|0||-|0|0",
                                    "Due|100|22|22|0||-|0|0"}));
    // The cell shows two decimals, 80,50, where the line itself gives 80,5.
    QCOMPARE(f.grdInput0->TestoCella(1, 2), QStringLiteral("80,50"));
    // The line remembers the charge it came from in a hidden column.
    QCOMPARE(f.grdInput0->TestoCella(2, E::ColIdImportiDaFatturare), QString::number(marzo));
    QCOMPARE(gestionaliRiga(f, 2), QStringLiteral("ORDINE|rif|3|01/02/2024"));
    QCOMPARE(gestionaliRiga(f, 1), QStringLiteral("||0|"));
    // A new document: the totals follow the lines.
    QCOMPARE(f.log, QStringList({"CalcolaTotali"}));

    // A stored document's load leaves its totals to the load.
    f.stato.lInserimento = false;
    // The log is emptied so that the second load is judged alone: with lInserimento false it must
    // not ask for the totals.
    f.log.clear();
    f.righe->CaricaAddebiti(0, false, QStringLiteral("1"));
    QCOMPARE(f.log, QStringList());
}

// The one charge belongs to customer 2 and the load asks for customer 1. A line is shown first, so
// the zero rows at the end prove that the load emptied the grid.
void TestRigheFattura::nessunAddebito()
{
    AziendaRighe::Addebito a;
    a.codRubrica = 2;
    m_a->addebito(a);
    FinestraRighe f;
    f.righe->MostraRighe({linea(QStringLiteral("prima"), QStringLiteral("1"))});
    QCOMPARE(f.grdInput0->Righe(), 2);
    // A customer without free charges: no rows at all, not even the entry row.
    f.righe->CaricaAddebiti(0, false, QStringLiteral("1"));
    QCOMPARE(f.grdInput0->Righe(), 0);
    QVERIFY(f.righe->Righe().empty());
}

// One charge for customer 1 and one for customer 2. Spliced into the query, "1 OR 1=1" would match
// both charges and "0 OR codRubrica=2" the second; as values, neither names a customer.
void TestRigheFattura::clienteComeParametro()
{
    AziendaRighe::Addebito a;
    m_a->addebito(a);
    a.codRubrica = 2;
    m_a->addebito(a);
    FinestraRighe f;
    // The customer field's text is a value, never part of the query.
    for (const QString &cliente : {QStringLiteral("1 OR 1=1"), QStringLiteral("0 OR codRubrica=2"), QString()}) {
        f.righe->CaricaAddebiti(0, false, cliente);
        QCOMPARE(f.grdInput0->Righe(), 0);
    }
    // A text that is not a customer code is met in silence, without a message to the user.
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    // Spaces around a valid code are ignored: one line and the entry row.
    f.righe->CaricaAddebiti(0, false, QStringLiteral(" 2 "));
    QCOMPARE(f.grdInput0->Righe(), 2);
}

// The Enters leave the description, the amount and the VAT code in turn, so a script with nothing
// typed between them accepts what the service filled in. The last column is the account expected
// in the line.
void TestRigheFattura::rigaDigitata_data()
{
    QTest::addColumn<QString>("esenzione");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("attesa");
    QTest::addColumn<QString>("conto");
    const QString E3 = QStringLiteral("{ENTER}");
    QTest::newRow("servizio a 120") << QString() << QStringList({"SRV", E3, E3, E3})
                                    << "Servizio di prova|120|22|22|0|SRV|-|0|0"
                                    << "";
    // The service's own VAT code 10 replaces the usual 22, and its account comes along.
    QTest::newRow("servizio con la sua sigla")
        << QString() << QStringList({"SPE", E3, E3, E3}) << "Spese|15|10|10|1|SPE|-|0|0"
        << "R02";
    // The customer's exemption beats the service's code 10 and brings the rate to 0, while the
    // account R02 is still taken from the service.
    QTest::newRow("servizio, cliente esente") << "N3" << QStringList({"SPE", E3, E3, E3}) << "Spese|15|N3|0|1|SPE|-|0|0"
                                              << "R02";
    // The apostrophe is ignored in the search: "l'X" finds the service lX, and the line stores the
    // code without it.
    QTest::newRow("codice con apostrofo")
        << QString() << QStringList({"l'X", E3, E3, E3}) << "Servizio lX|50|22|22|0|lX|-|0|0"
        << "";
    QTest::newRow("testo libero") << QString() << QStringList({"Consulenza", E3, "250", E3, E3})
                                  << "Consulenza|250|22|22|0||-|0|0"
                                  << "";
    QTest::newRow("testo libero, cliente esente")
        << "N3" << QStringList({"Consulenza", E3, "250", E3, E3}) << "Consulenza|250|N3|0|0||-|0|0"
        << "";
    // 10 typed in the VAT box replaces the proposed 22, and the rate follows the code.
    QTest::newRow("sigla digitata") << QString() << QStringList({"Consulenza", E3, "250", E3, "10", E3})
                                    << "Consulenza|250|10|10|0||-|0|0"
                                    << "";
    // An unknown code is not an error: it stays as the description of a free line and the service
    // code remains empty.
    QTest::newRow("codice sconosciuto") << QString() << QStringList({"ZZZ", E3, "7", E3, E3}) << "ZZZ|7|22|22|0||-|0|0"
                                        << "";
}

void TestRigheFattura::rigaDigitata()
{
    QFETCH(QString, esenzione);
    QFETCH(QStringList, script);
    QFETCH(QString, attesa);
    QFETCH(QString, conto);
    FinestraRighe f;
    f.stato.cSiglaIvaEsenzione = esenzione;
    f.mostra();
    // The empty grid takes the focus: a new row is opened at its description.
    QCOMPARE(f.grdInput0->Righe(), 2);
    QVERIFY(f.righe->objGridFattura().RigaInModifica());
    // Opening the window has already made calls of its own; they are dropped so that the log holds
    // those of the script.
    f.log.clear();
    esegui(script);
    QVERIFY(!f.righe->objGridFattura().RigaInModifica());
    QCOMPARE(righe(f), QStringList({attesa}));
    QCOMPARE(f.grdInput0->TestoCella(1, E::ColPianoDeiConti), conto);
    // The order matters as well as the calls: the totals are computed before the panel is
    // refreshed.
    QCOMPARE(f.log, QStringList({"CalcolaTotali", "AggiornaPannello", "Visibilita(true)"}));
    QVERIFY(f.stato.lRigheModificate);
    // The session flag that a choice from the services list sets to true must be down once the
    // line is finished, or it would affect the next one.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("PrestazioniF4")).toBool(), false);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

// The handler is queued before the key that opens the dialog, since it has to be waiting when the
// dialog appears. rimaste() at 0 then proves that the dialog came and was handled.
void TestRigheFattura::rigaAQuantita()
{
    FinestraRighe f;
    // With a rate of 20 the last call logged below is Visibilita(false), where rigaDigitata, which
    // leaves the rate alone, gets Visibilita(true).
    f.stato.nAlqRitenuta = Currency::daUnita(20);
    PilotaDialoghi pilota;
    QStringList mostrati;
    pilota.poi(QStringLiteral("frmInputQuantita"),
               [&](QWidget *w) { quantita(w, &mostrati, QStringLiteral("3"), QString(), Qt::Key_Return); });
    f.mostra();
    // The amount cell of a service priced by quantity opens the dialog, not a box.
    esegui({QStringLiteral("QTA"), QStringLiteral("{ENTER}")});
    QCOMPARE(pilota.rimaste(), 0);
    riattiva(f);
    // The quantity starts at 0 and the unit price at the service's 35, shown with four decimals.
    QCOMPARE(mostrati, QStringList({"0,00|35,0000"}));
    // After the dialog the editor is already in the VAT code: the amount has no box of its own to
    // leave on this line.
    QCOMPARE(f.righe->objGridFattura().objText()->objectName(), QStringLiteral("grdInput0TextBox13"));
    esegui({QStringLiteral("{ENTER}")});
    // 3 * 35 = 105 is the amount; quantity and unit price are kept beside it for the next visit.
    QCOMPARE(righe(f), QStringList({"Servizio a quantità|105|22|22|0|QTA|Q|3|35"}));
    QCOMPARE(f.log.last(), QStringLiteral("Visibilita(false)"));

    // Every visit to its amount cell opens the dialog again; Esc takes what was typed.
    pilota.poi(QStringLiteral("frmInputQuantita"),
               [&](QWidget *w) { quantita(w, &mostrati, QStringLiteral("5"), QString(), Qt::Key_Escape); });
    // The first Enter opens the description of the line, the second leaves it and reaches the
    // amount, which brings up the dialog.
    f.grdInput0->RigaCorrente(1);
    f.grdInput0->setFocus();
    esegui({QStringLiteral("{ENTER}"), QStringLiteral("{ENTER}")});
    QCOMPARE(pilota.rimaste(), 0);
    riattiva(f);
    // The dialog reopens with the quantity stored last time, not with 0.
    QCOMPARE(mostrati.last(), QStringLiteral("3,00|35,0000"));
    esegui({QStringLiteral("{ENTER}")});
    // Ended with Esc, the dialog still gives 5 * 35 = 175.
    QCOMPARE(righe(f), QStringList({"Servizio a quantità|175|22|22|0|QTA|Q|5|35"}));
    // No dialog other than the two expected ones came up.
    QVERIFY(pilota.inattese.isEmpty());
}

void TestRigheFattura::quantitaSuRichiesta()
{
    FinestraRighe f;
    PilotaDialoghi pilota;
    QStringList mostrati;
    // A quantity of 3 at a unit price of 0,3333: the result needs four decimals, more than a
    // normal amount.
    pilota.poi(QStringLiteral("frmInputQuantita"), [&](QWidget *w) {
        quantita(w, &mostrati, QStringLiteral("3"), QStringLiteral("0,3333"), Qt::Key_Return);
    });
    f.mostra();
    // "q" in the amount of a line typed by hand: the dialog, from 0 and 0.
    esegui({QStringLiteral("Consulenza"), QStringLiteral("{ENTER}"), QStringLiteral("q")});
    QCOMPARE(pilota.rimaste(), 0);
    riattiva(f);
    QCOMPARE(mostrati, QStringList({"0,00|0,0000"}));
    // The "q" is taken as a command and not as text, and the editor goes on to the VAT code just
    // as for a service priced by quantity.
    QCOMPARE(f.righe->objGridFattura().objText()->objectName(), QStringLiteral("grdInput0TextBox13"));
    esegui({QStringLiteral("{ENTER}")});
    // 3 * 0,3333 = 0,9999 is kept as it is; rounding to two decimals would make it 1,00.
    QCOMPARE(righe(f), QStringList({"Consulenza|0,9999|22|22|0||Q|3|0,3333"}));
    QCOMPARE(f.grdInput0->TestoCella(1, 2), QStringLiteral("0,9999"));
    // This hidden flag is what makes the amount cell open the dialog by itself in the second part
    // of the test.
    QCOMPARE(f.grdInput0->ValoreCella(1, E::ColRichiestaQuantita), Currency::daUnita(1));

    // From then on the line asks for its quantity.
    pilota.poi(QStringLiteral("frmInputQuantita"),
               [&](QWidget *w) { quantita(w, &mostrati, QString(), QString(), Qt::Key_Return); });
    f.grdInput0->RigaCorrente(1);
    f.grdInput0->setFocus();
    esegui({QStringLiteral("{ENTER}"), QStringLiteral("{ENTER}")});
    QCOMPARE(pilota.rimaste(), 0);
    riattiva(f);
    // Both boxes come back as stored and are confirmed untouched, so the amount must not drift
    // when it is worked out again.
    QCOMPARE(mostrati.last(), QStringLiteral("3,00|0,3333"));
    esegui({QStringLiteral("{ENTER}")});
    QCOMPARE(righe(f), QStringList({"Consulenza|0,9999|22|22|0||Q|3|0,3333"}));
    QVERIFY(pilota.inattese.isEmpty());
}

// The line starts with code 10 and, from linea, a rate of 22. At the end both must be replaced by
// the exemption, N3 and 0, which shows that the rule acts when the line is finished and not when
// it is loaded.
void TestRigheFattura::esenzioneAFineRiga()
{
    FinestraRighe f;
    f.stato.lInserimento = false;
    f.stato.cSiglaIvaEsenzione = QStringLiteral("N3");
    RigaFattura memorizzata = linea(QStringLiteral("Memorizzata"), QStringLiteral("40"), QStringLiteral("10"));
    // The link to the queued charge must survive the edit, or the charge could no longer be traced
    // from its line.
    memorizzata.nIdImportoDaFatturare = 12;
    f.righe->MostraRighe({memorizzata});
    f.mostra();
    f.grdInput0->RigaCorrente(1);
    // The VAT code typed as 10 on a stored document's line: the exemption wins.
    esegui({QStringLiteral("{ENTER}"), QStringLiteral("{ENTER}"), QStringLiteral("{ENTER}"), QStringLiteral("10"),
            QStringLiteral("{ENTER}")});
    QCOMPARE(righe(f), QStringList({"Memorizzata|40|N3|0|0||-|0|0"}));
    QCOMPARE(f.righe->Righe().front().nIdImportoDaFatturare, 12);
}

// Esc is pressed after the description was already confirmed with Enter, so the whole new row must
// go and not just the cell being typed. The stored line is untouched, so the totals are not
// computed again and nothing is marked as changed.
void TestRigheFattura::escSuNuovaRiga()
{
    FinestraRighe f;
    f.righe->MostraRighe({linea(QStringLiteral("Esistente"), QStringLiteral("10"))});
    f.mostra();
    f.log.clear();
    // Typing on the entry row starts a new row; Esc drops it.
    esegui({QStringLiteral("Nuova"), QStringLiteral("{ENTER}"), QStringLiteral("{ESC}")});
    QCOMPARE(f.grdInput0->Righe(), 2);
    QCOMPARE(righe(f), QStringList({"Esistente|10|22|22|0||-|0|0"}));
    QCOMPARE(f.log, QStringList({"AggiornaPannello", "Visibilita(true)"}));
    QVERIFY(!f.stato.lRigheModificate);
}

// The log column doubles as the sign of a change: the answer Yes is the one case with calls in it,
// and eliminaRiga derives the expected lRigheModificate from that.
void TestRigheFattura::eliminaRiga_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QStringList>("rimaste");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("Sì") << int(tqSistema::vbYes) << QStringList({"Seconda|2|22|22|0||-|0|0"})
                        << QStringList({"CalcolaTotali", "AggiornaPannello"});
    QTest::newRow("No") << int(tqSistema::vbNo) << QStringList({"Prima|1|22|22|0||-|0|0", "Seconda|2|22|22|0||-|0|0"})
                        << QStringList();
    // The question closed without an answer keeps the line.
    QTest::newRow("chiusa") << int(tqSistema::vbCancel)
                            << QStringList({"Prima|1|22|22|0||-|0|0", "Seconda|2|22|22|0||-|0|0"}) << QStringList();
}

void TestRigheFattura::eliminaRiga()
{
    QFETCH(int, risposta);
    QFETCH(QStringList, rimaste);
    QFETCH(QStringList, log);
    FinestraRighe f;
    f.righe->MostraRighe(
        {linea(QStringLiteral("Prima"), QStringLiteral("1")), linea(QStringLiteral("Seconda"), QStringLiteral("2"))});
    f.mostra();
    // The first line is selected explicitly, so that the key acts on a line and not on the entry
    // row.
    f.grdInput0->RigaCorrente(1);
    f.log.clear();
    // The answer is queued before the key, because the question is asked while the key press is
    // being handled.
    m_a->messaggi.rispondi({quint8(risposta)});
    esegui({QStringLiteral("{DEL}")});
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("Confermi l'eliminazione della riga selezionata?"));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Elimina riga"));
    QCOMPARE(m_a->messaggi.ultima().stile, 292);
    QCOMPARE(righe(f), rimaste);
    QCOMPARE(f.log, log);
    QCOMPARE(f.stato.lRigheModificate, !log.isEmpty());
}

// Each entry of chiamate holds the text found in the box when the list opened: the description on
// a line, nothing on the entry row. There the key also starts a new line, so the grid grows from 2
// rows to 3.
void TestRigheFattura::elenchiF2F4_data()
{
    QTest::addColumn<int>("tasto");
    QTest::addColumn<int>("riga");
    QTest::addColumn<bool>("bloccata");
    QTest::addColumn<QStringList>("chiamate");
    QTest::addColumn<int>("righeDopo");
    QTest::newRow("F4 su una riga") << int(Qt::Key_F4) << 1 << false << QStringList({"Prestazioni(Prima)"}) << 2;
    QTest::newRow("F2 su una riga") << int(Qt::Key_F2) << 1 << false << QStringList({"Prestazioni(Prima)"}) << 2;
    QTest::newRow("F4 sulla riga di ingresso") << int(Qt::Key_F4) << 2 << false << QStringList({"Prestazioni()"}) << 3;
    QTest::newRow("griglia bloccata") << int(Qt::Key_F4) << 1 << true << QStringList() << 2;
}

// The real lists are replaced by functions that record the call and act as if SRV had been chosen,
// so the test covers the hand-over between grid and list and not the list window.
void TestRigheFattura::elenchiF2F4()
{
    QFETCH(int, tasto);
    QFETCH(int, riga);
    QFETCH(bool, bloccata);
    QFETCH(QStringList, chiamate);
    QFETCH(int, righeDopo);
    FinestraRighe f;
    cDataGrid &o = f.righe->objGridFattura();
    QStringList fatte;
    // The lists put the chosen code into the cell's box.
    o.ColonnaInput(1).LegaElencoF4([&](QWidget *codice, QWidget *) {
        auto *box = qobject_cast<QLineEdit *>(codice);
        QVERIFY(box && box->isVisible());
        fatte << QStringLiteral("Prestazioni(%1)").arg(box->text());
        box->setText(QStringLiteral("SRV"));
        // The choice is announced through the session flag as well as through the box.
        mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), true);
    });
    // The key is pressed on the description, so a call recorded here would mean that the wrong
    // column's list was opened.
    o.ColonnaInput(13).LegaElencoF4([&](QWidget *, QWidget *) { fatte << QStringLiteral("SigleIva"); });
    f.righe->MostraRighe({linea(QStringLiteral("Prima"), QStringLiteral("1"))});
    o.DisabilitaInserimento(bloccata);
    f.mostra();
    f.grdInput0->RigaCorrente(riga);
    QTest::keyClick(f.grdInput0, Qt::Key(tasto));
    QCOMPARE(fatte, chiamate);
    QCOMPARE(f.grdInput0->Righe(), righeDopo);
    // On a locked grid no box was opened, so there is nothing to confirm.
    if (chiamate.isEmpty())
        return;
    // Enter confirms the service chosen.
    esegui({QStringLiteral("{ENTER}"), QStringLiteral("{ENTER}"), QStringLiteral("{ENTER}")});
    // The chosen service overwrites description, amount and VAT code of the line, even where it
    // read "Prima" at 1.
    QCOMPARE(righe(f).at(riga - 1), QStringLiteral("Servizio di prova|120|22|22|0|SRV|-|0|0"));
}

// A line qualifies with a text or an amount, so each is tried without the other. Blanks alone do
// not count as text. The entry row and the locked document refuse the key although the line itself
// would qualify.
void TestRigheFattura::f7NonApre_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<bool>("bloccata");
    QTest::addColumn<bool>("apre");
    QTest::newRow("riga") << 1 << "Prima"
                          << "0" << false << true;
    QTest::newRow("solo importo") << 1 << " "
                                  << "5" << false << true;
    QTest::newRow("riga di ingresso") << 2 << "Prima"
                                      << "1" << false << false;
    QTest::newRow("senza testo né importo") << 1 << "  "
                                            << "0" << false << false;
    QTest::newRow("documento bloccato") << 1 << "Prima"
                                        << "1" << true << false;
}

void TestRigheFattura::f7NonApre()
{
    QFETCH(int, riga);
    QFETCH(QString, descrizione);
    QFETCH(QString, valore);
    QFETCH(bool, bloccata);
    QFETCH(bool, apre);
    FinestraRighe f;
    f.righe->MostraRighe({linea(descrizione, valore)});
    f.righe->objGridFattura().DisabilitaInserimento(bloccata);
    // No handler is queued, so a dialog that opens is listed in inattese, and that list tells
    // whether F7 had an effect.
    PilotaDialoghi pilota;
    f.mostra();
    f.grdInput0->RigaCorrente(riga);
    QTest::keyClick(f.grdInput0, Qt::Key_F7);
    QCOMPARE(pilota.inattese, apre ? QStringList({"frmAltriDatiGestionali"}) : QStringList());
    // Whether or not the dialog came up, the management data stay empty.
    QCOMPARE(gestionaliRiga(f, 1), QStringLiteral("||0|"));
}

// The values go into the boxes by position, and an empty text clears its box. A row with a message
// expects a refusal, with the focus on the box named and the line's data unchanged.
void TestRigheFattura::datiGestionali_data()
{
    QTest::addColumn<QString>("azione");     // "ok", "elimina", "esc", "chiudi"
    QTest::addColumn<QStringList>("valori"); // tipo, testo, numero, data typed over the boxes
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("stile");
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<QString>("attesi");
    const QString prima = QStringLiteral("ORDINE|rif|3|01/02/2024");
    QTest::newRow("tipo vuoto") << "ok" << QStringList({"", "x", "", ""}) << "Il campo Tipo Dato è obbligatorio!" << 16
                                << "txtTipoDato" << prima;
    // The spaces around the word show that the type is trimmed before it is compared. This answer
    // has a different style from the two for missing fields.
    QTest::newRow("intento") << "ok" << QStringList({" Intento ", "x", "", ""})
                             << "La Dichiarazione di Intento viene gestita automaticamente dal programma.\nLe "
                                "informazioni vanno inserite nella Scheda Opzioni Fatturazione del menù Modifica -> "
                                "Rubrica Clienti."
                             << 64 << "txtTipoDato" << prima;
    // A number of 0 counts as no reference, so the type alone is not enough. The two rows after
    // this show that one reference of either kind suffices.
    QTest::newRow("nessun riferimento")
        << "ok" << QStringList({"CONTRATTO", "", "0", ""})
        << "Almeno uno fra i campi Riferimento Testo, Riferimento Numero e Riferimento Data è obbligatorio!" << 16
        << "txtRiferimentoTesto" << prima;
    QTest::newRow("solo la data") << "ok" << QStringList({"CONTRATTO", "", "0", "15/03/2024"}) << "" << 0 << ""
                                  << "CONTRATTO||0|15/03/2024";
    QTest::newRow("solo il numero") << "ok" << QStringList({"CONTRATTO", "", "12,5", ""}) << "" << 0 << ""
                                    << "CONTRATTO||12,5|";
    // All four values are cleared at once, without a message.
    QTest::newRow("Elimina") << "elimina" << QStringList() << "" << 0 << ""
                             << "||0|";
    // Leaving by Esc or by the cancel button drops what was typed, unlike the quantity dialog,
    // where Esc keeps it.
    QTest::newRow("Esc dopo una modifica") << "esc" << QStringList({"ALTRO", "y", "", ""}) << "" << 0 << "" << prima;
    QTest::newRow("pulsante Annulla") << "annulla" << QStringList({"ALTRO", "y", "", ""}) << "" << 0 << "" << prima;
}

void TestRigheFattura::datiGestionali()
{
    QFETCH(QString, azione);
    QFETCH(QStringList, valori);
    QFETCH(QString, messaggio);
    QFETCH(int, stile);
    QFETCH(QString, fuoco);
    QFETCH(QString, attesi);
    FinestraRighe f;
    RigaFattura r = linea(QStringLiteral("Consulenza di marzo"), QStringLiteral("100"));
    r.cTipoDato = QStringLiteral("ORDINE");
    r.cRiferimentoTesto = QStringLiteral("rif");
    r.nRiferimentoNumero = Currency::daUnita(3);
    r.cRiferimentoData = QStringLiteral("01/02/2024");
    f.righe->MostraRighe({r});
    PilotaDialoghi pilota;
    QStringList mostrati;
    // Runs while the dialog is open. It must leave the dialog closed on every path, since the test
    // goes on to check the line and the activation afterwards.
    pilota.poi(QStringLiteral("frmAltriDatiGestionali"), [&](QWidget *w) {
        auto *d = qobject_cast<frmAltriDatiGestionali *>(w);
        QVERIFY(d);
        // The order is that of the values in the data rows, and of the fields joined by
        // gestionaliRiga.
        const QStringList nomi = {"txtTipoDato", "txtRiferimentoTesto", "txtRiferimentoNumero", "txtRiferimentoData"};
        QStringList testi;
        for (const QString &n : nomi)
            testi << d->findChild<QLineEdit *>(n)->text();
        mostrati << d->findChild<QLabel *>(QStringLiteral("etcLabel4"))->text() << testi.join(QLatin1Char('|'));
        // Stops at the values given, so the row for Elimina, which has none, leaves the boxes as
        // they opened.
        for (int i = 0; i < valori.size(); ++i) {
            auto *box = d->findChild<QLineEdit *>(nomi.at(i));
            box->clear();
            QTest::keyClicks(box, valori.at(i));
        }
        if (azione == QLatin1String("elimina")) {
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdReset")), Qt::LeftButton);
        } else if (azione == QLatin1String("esc")) {
            // Pressed in the first box, not the one typed in last, so the edits made in the others
            // are already complete.
            QTest::keyClick(d->findChild<QLineEdit *>(QStringLiteral("txtTipoDato")), Qt::Key_Escape);
        } else if (azione == QLatin1String("annulla")) {
            QTest::mouseClick(d->PulsanteStriscia(1), Qt::LeftButton);
        } else {
            QTest::mouseClick(d->PulsanteStriscia(0), Qt::LeftButton);
            if (!messaggio.isEmpty()) {
                // Refused: the dialog stays open, the focus where the message says.
                QVERIFY(d->isVisible());
                QCOMPARE(QApplication::focusWidget()->objectName(), fuoco);
                // Esc then leaves the refused dialog, and the line must still hold its first data.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            }
        }
    });
    f.mostra();
    f.grdInput0->RigaCorrente(1);
    QTest::keyClick(f.grdInput0, Qt::Key_F7);
    QCOMPARE(pilota.rimaste(), 0);
    riattiva(f);
    QVERIFY(pilota.inattese.isEmpty());
    // The dialog opens on the data of the selected line, with its description as heading and the
    // number shown as 3,00.
    QCOMPARE(mostrati, QStringList({"Consulenza di marzo", "ORDINE|rif|3,00|01/02/2024"}));
    // Accepted, cancelled and cleared dialogs must be silent; a refusal gives exactly one message.
    if (messaggio.isEmpty()) {
        QCOMPARE(m_a->messaggi.conteggio(), 0);
    } else {
        QCOMPARE(m_a->messaggi.testi(), QStringList({messaggio}));
        QCOMPARE(m_a->messaggi.ultima().stile, stile);
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Altri Dati Gestionali"));
    }
    QCOMPARE(gestionaliRiga(f, 1), attesi);
    // Opening the dialog does not count as a change of the lines.
    QVERIFY(!f.stato.lRigheModificate);
}

PROVA_MAIN(TestRigheFattura)
} // namespace tst_righefattura

#include "tst_righefattura.moc"
