// The charges window offscreen over a real company, driven by its controls'
// names and its frame: a charge typed free or from a service (with the
// quantity's layout, the amount computed and closed to typing, the
// customer's exemption), a generated charge edited keeping its origin, a
// save refused with its cause (another PC's change among them), the
// delete's refusal and question, the contributions preview, the pro-forma
// note and the side pane.
#include "support/DittaAbbonamenti.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "platform/cMotoreStampa.h"
#include "subscriptions/ArchivioImportiDaFatturare.h"
#include "subscriptions/RegistraAbbonamenti.h"
#include "subscriptions/frmImportiDaFatturare.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

namespace tst_frmimportidafatturare {

namespace {

// Checks the charges window from outside: init builds a new test company and window for every data
// row, a test puts customers and charges in the database, sends the frame text commands and sets
// controls by name. Results are read back from the database, the recorded messages, the controls
// or a session value. The database and the window live in two members, and the window depends on
// the first, so the order of creation and release matters. The clock and the company data are
// process-wide, so cleanup puts both back. This fixed time also decides which exemption year is
// current.
const QDateTime Adesso(QDate(2024, 3, 15), QTime(10, 30));

// Columns of the generation's reader, as DittaAbbonamenti::generate gives them.
const QString Libero = QStringLiteral("0|7||0|01/03/2024|31/03/2024|150,00|-|0,00|0,00|Consulenza dell'avvocato|   22|"
                                      "22,00||0");

} // namespace

// QtTest finds the tests by their private slots: a slot named like another with _data added
// supplies its rows. The _data slots run before init, so they can't use m_d or m_f and hold plain
// values only.
class TestFrmImportiDaFatturare : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row, not once per test, so no row sees the charges or messages of another.
    void init();
    void cleanup();
    void registrazioneEdElenco();
    void nuovoAddebito_data();
    void nuovoAddebito();
    void quantitaAzzerata_data();
    void quantitaAzzerata();
    void mostraQuantita();
    void importoOltreIlMassimo();
    void addebitoGenerato_data();
    void addebitoGenerato();
    void salvataggioRifiutato_data();
    void salvataggioRifiutato();
    void eliminazione_data();
    void eliminazione();
    void contributi_data();
    void contributi();
    void pannello();
    void stampa_data();
    void stampa();

private:
    // The result is used without a null check throughout, so the name must be that of a control in
    // the window and T must match its class.
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    QString etichetta(int n) const { return m_f->controllo<QLabel>(QStringLiteral("etcLabel%1").arg(n))->text(); }
    // Types the customer and the description, and leaves the description.
    void digita(const QString &cliente, const QString &descrizione) const;
    // Reads the pane's HTML from the session values, where it is found under this key, rather than
    // from a widget. An empty string means that the pane shows nothing.
    QString pannelloHtml() const
    {
        return mDittaInLinea::ValoriSessione(QStringLiteral("HtmlDettaglioPrestazione")).toString();
    }

    // Declared before m_f because the window is given the address of this object's messages;
    // members are destroyed in reverse order, so the window would go first even without cleanup.
    std::unique_ptr<DittaAbbonamenti> m_d;
    std::unique_ptr<FinestraDiProva<frmImportiDaFatturare>> m_f;
    // The company data as init found them, kept so that a test may change the shared copy, as
    // contributi does.
    mDittaInLinea::DatiAziendaInLinea m_datiAzienda;
};

// The clock is set first, so whatever is created afterwards already sees 15/03/2024 10:30.
void TestFrmImportiDaFatturare::init()
{
    Orologio::Imposta([] { return Adesso; });
    m_d = std::make_unique<DittaAbbonamenti>();
    m_d->copiaPagine({QStringLiteral("mnuImportiDaFatturare.HTM")});
    // Taken after the company is created, so it holds that company's data, and before any test can
    // alter them.
    m_datiAzienda = mDittaInLinea::DatiAzienda();
    m_d->siglaIva(QStringLiteral("10"), QStringLiteral("10"));
    m_d->siglaIva(QStringLiteral("22"), QStringLiteral("22"));
    // The zero-rate code that nuovoAddebito gives to the exempt customer.
    m_d->siglaIva(QStringLiteral("E8"), QStringLiteral("0"));
    m_d->conto(QStringLiteral("R01"));
    // A service with its own VAT code and account. Its price of 300 differs from the 150 typed in
    // nuovoAddebito, so the saved row tells which of the two was stored.
    m_d->prestazione(QStringLiteral("ASS"), QStringLiteral("Assistenza annuale"), QStringLiteral("300"),
                     QStringLiteral("10"), QStringLiteral("R01"), 1);
    // The opposite case: no VAT code and no account, so the charge must fall back on the defaults.
    // Its price with decimals makes the product need rounding.
    m_d->prestazione(QStringLiteral("ORE"), QStringLiteral("Ore di consulenza"), QStringLiteral("10,25"), QString(),
                     QString());
    // This flag is what sets ORE apart from ASS: with it the card asks for quantity and unit price
    // and computes the amount.
    m_d->connessione()->Esegui(QStringLiteral("UPDATE Programmi SET RichiestaQuantita = 1 WHERE SiglaProgramma = ?"),
                               {QStringLiteral("ORE")});
    m_f = std::make_unique<FinestraDiProva<frmImportiDaFatturare>>(&m_d->messaggi);
}

// The window goes first, while the messages it points to still exist; the company data are
// restored before the company is released, and the empty function removes the fixed clock.
void TestFrmImportiDaFatturare::cleanup()
{
    m_f.reset();
    mDittaInLinea::AggiornaDatiAzienda(m_datiAzienda, mDittaInLinea::NomeAziendaInLinea());
    m_d.reset();
    Orologio::Imposta({});
}

// Setting the text alone doesn't leave a field, so the frame's validation is called by hand, with
// index 0 after the customer and 1 after the description. The customer comes first, since its
// exemption can decide the VAT code. A failed check returns from this helper only: the calling
// test goes on, already marked as failed.
void TestFrmImportiDaFatturare::digita(const QString &cliente, const QString &descrizione) const
{
    controllo<QLineEdit>("txtCliente")->setText(cliente);
    bool cancel = false;
    m_f->frame()->DatiValidate(cancel, 0);
    QVERIFY(!cancel);
    controllo<QPlainTextEdit>("txtFattura")->setPlainText(descrizione);
    m_f->frame()->DatiValidate(cancel, 1);
    QVERIFY(!cancel);
}

// The folder's registration makes the window; its page lists the charges not
// invoiced, the customer in the second column and the amount in the fourth.
void TestFrmImportiDaFatturare::registrazioneEdElenco()
{
    m_d->cliente(7, QStringLiteral("Alfa srl"));
    m_d->addebito(7, 2, QDate(2024, 2, 1), QStringLiteral("Canone di febbraio"));
    // The invoice's ID as last argument marks this charge as invoiced, so it must be missing from
    // the list checked at the end.
    m_d->addebito(7, 1, QDate(2024, 1, 1), QStringLiteral("Canone di gennaio"), m_d->fattura(7, 3, QDate(2024, 2, 1)));
    std::function<QWidget *(QWidget *)> fabbrica;
    // The registration offers its windows one by one with their names; only the factory of this
    // window is kept, and it is called after the registration has returned.
    RegistraAbbonamenti([&fabbrica](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QStringLiteral("frmImportiDaFatturare"))
            fabbrica = std::move(f);
    });
    QVERIFY(fabbrica);
    auto *w = qobject_cast<frmImportiDaFatturare *>(fabbrica(nullptr));
    QVERIFY(w);
    // From here the helper drives the window made by the factory instead of one of its own, so the
    // checks cover what the registration really builds.
    m_f->adotta(w);
    m_f->mostra();
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
    QCOMPARE(w->windowTitle(), QStringLiteral("Addebiti a Clienti"));
    QVERIFY(m_f->frame()->HaElenco());
    QCOMPARE(m_f->frame()->NumeroSchedeInput(), quint8(1));
    QCOMPARE(m_f->frame()->NumeroSchedeStampa(), quint8(1));
    QCOMPARE(controllo<QWidget>("corInput0")->windowTitle(), QStringLiteral("Addebito a Cliente"));
    QCOMPARE(controllo<QWidget>("corStampa0")->windowTitle(), QStringLiteral("Lista Importi Addebitati"));
    // The columns count from 0, so 1 and 3 are the second and the fourth. A single row also proves
    // that the January charge is left out.
    QCOMPARE(m_f->righe(QStringLiteral("dbgElenco"), {1, 3}), QStringList{QStringLiteral("Alfa srl|10,00")});
}

// A new charge typed on the card and saved.
void TestFrmImportiDaFatturare::nuovoAddebito_data()
{
    // The year of the customer's exemption under E8, empty for none. It counts only when it is the
    // year of the fixed clock, 2024.
    QTest::addColumn<QString>("annoEsenzione");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<bool>("aQuantita");
    QTest::addColumn<QString>("siglaIva"); // the "Sigla Iva" line
    QTest::addColumn<QString>("tipoAddebito");
    // The saved charge as the generation reads it: subscription, customer, service, origin, period
    // from and to, amount, Q or - for the quantity, quantity, unit price, description, VAT code,
    // rate, account, and a last flag that is 1 for the charges labelled "Altro addebito".
    QTest::addColumn<QString>("riga");

    const QString prestazione = QStringLiteral("Prestazione o servizio (assoggettato a Rit.Acconto e Cassa Previd.)");
    QTest::newRow("testo libero") << QString() << QStringLiteral("Consulenza dell'avvocato") << false
                                  << QStringLiteral("22 - Aliquota 22") << prestazione << Libero;
    QTest::newRow("prestazione") << QString() << QStringLiteral("ASS") << false << QStringLiteral("10 - Aliquota 10")
                                 << QStringLiteral("Altro addebito (Rimborsi, etc.)")
                                 << QStringLiteral("0|7|ASS|0|01/03/2024|31/03/2024|150,00|-|0,00|0,00|Assistenza "
                                                   "annuale|   10|10,00|R01|1");
    // ORE has no VAT code, so the label shows only the separator and the stored code is empty, yet
    // the generation still reads the default rate of 22,00.
    QTest::newRow("prestazione a quantità: 1,5 x 10,25")
        << QString() << QStringLiteral("ORE") << true << QStringLiteral(" - ") << prestazione
        << QStringLiteral("0|7|ORE|0|01/03/2024|31/03/2024|15,38|Q|1,50|10,25|Ore di consulenza||22,00||0");
    // The exemption wins over the service's own code: ASS would give 10, but the row carries E8
    // and a rate of 0,00. The account and the last flag still come from the service.
    QTest::newRow("esenzione di quest'anno")
        << QStringLiteral("2024") << QStringLiteral("ASS") << false << QStringLiteral("E8 - Aliquota E8 (intento)")
        << QStringLiteral("Altro addebito (Rimborsi, etc.)")
        << QStringLiteral("0|7|ASS|0|01/03/2024|31/03/2024|150,00|-|0,00|0,00|Assistenza annuale|E8|0,00|R01|1");
    // An expired exemption must change nothing, so the expected row is the same Libero as for a
    // customer without one.
    QTest::newRow("esenzione dell'anno scorso") << QStringLiteral("2023") << QStringLiteral("Consulenza dell'avvocato")
                                                << false << QStringLiteral("22 - Aliquota 22") << prestazione << Libero;
}

void TestFrmImportiDaFatturare::nuovoAddebito()
{
    QFETCH(QString, annoEsenzione);
    QFETCH(QString, descrizione);
    QFETCH(bool, aQuantita);
    QFETCH(QString, siglaIva);
    QFETCH(QString, tipoAddebito);
    QFETCH(QString, riga);

    m_d->cliente(7, QStringLiteral("Alfa srl"), QStringLiteral("E8"), annoEsenzione);
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    // Value 2 is the input card and 4, in stampa, the print card.
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    QVERIFY(controllo<QLineEdit>("txtCliente")->isEnabled());
    QCOMPARE(etichetta(10), QStringLiteral("Manuale"));
    digita(QStringLiteral("7"), descrizione);
    QVERIFY(controllo<QLabel>("etcLabel1")->isVisible());
    QCOMPARE(etichetta(1), QStringLiteral("Alfa srl"));
    QCOMPARE(etichetta(14), siglaIva);
    QCOMPARE(etichetta(12), tipoAddebito);

    auto *quantita = controllo<QLineEdit>("txtQuantita");
    auto *importo = controllo<QLineEdit>("txtImporto");
    QCOMPARE(quantita->isVisible(), aQuantita);
    QCOMPARE(controllo<QLineEdit>("txtImpUnitario")->isVisible(), aQuantita);
    if (aQuantita) {
        QCOMPARE(quantita->text(), QStringLiteral("0,00"));
        QCOMPARE(controllo<QLineEdit>("txtImpUnitario")->text(), QStringLiteral("10,25"));
        // Setting the text is enough to recompute the amount, without leaving the field: 1,5 x
        // 10,25 = 15,375, rounded to 15,38.
        quantita->setText(QStringLiteral("1,5"));
        QCOMPARE(importo->text(), QStringLiteral("15,38"));
        // The amount is computed, not typed: its focus goes to the quantity.
        m_f->finestra()->activateWindow();
        importo->setFocus();
        // The focus may move only after some events are handled, so the check is retried for a
        // while. The window is activated beforehand because QApplication reports a focus widget
        // only for the active window.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(quantita));
        QVERIFY(!importo->isEnabled());
    } else {
        // Typed over whatever the service proposed; the expected rows carry 150,00 for ASS too,
        // not its price of 300.
        importo->setText(QStringLiteral("150"));
    }
    controllo<QLineEdit>("txtPeriodoDal")->setText(QStringLiteral("01/03/2024"));
    controllo<QLineEdit>("txtPeriodoAl")->setText(QStringLiteral("31/03/2024"));
    m_f->ok();

    // Checked before the database: if the save was refused, the message shown here gives the
    // reason, while the rows would only be missing.
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    QCOMPARE(m_d->generate(), QStringList{riga});
    // The creation time comes from the application's clock, not from the database, so it equals
    // the time fixed in init.
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT DataSistema FROM ImportiDaFatturare")),
             QStringList{QStringLiteral("15/03/2024 10:30:00")});
}

// Emptying the quantity or typing a lone "-" puts 0 back, and the amount follows.
void TestFrmImportiDaFatturare::quantitaAzzerata_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::newRow("quantità vuota") << QStringLiteral("txtQuantita") << QString();
    QTest::newRow("quantità -") << QStringLiteral("txtQuantita") << QStringLiteral("-");
    QTest::newRow("prezzo vuoto") << QStringLiteral("txtImpUnitario") << QString();
    QTest::newRow("prezzo -") << QStringLiteral("txtImpUnitario") << QStringLiteral("-");
}

void TestFrmImportiDaFatturare::quantitaAzzerata()
{
    QFETCH(QString, campo);
    QFETCH(QString, testo);

    m_d->cliente(7, QStringLiteral("Alfa srl"));
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    digita(QStringLiteral("7"), QStringLiteral("ORE"));
    controllo<QLineEdit>("txtQuantita")->setText(QStringLiteral("2"));
    // A first amount other than zero, 2 x 10,25, so that the 0,00 expected below can only come
    // from a new computation.
    QCOMPARE(controllo<QLineEdit>("txtImporto")->text(), QStringLiteral("20,50"));
    m_f->controllo<QLineEdit>(campo)->setText(testo);
    // The field gets a bare 0, not 0,00, because it is corrected while being typed in; the
    // computed amount is formatted with its decimals.
    QCOMPARE(m_f->controllo<QLineEdit>(campo)->text(), QStringLiteral("0"));
    QCOMPARE(controllo<QLineEdit>("txtImporto")->text(), QStringLiteral("0,00"));
}

// The two layouts of the amounts' row.
void TestFrmImportiDaFatturare::mostraQuantita()
{
    m_d->cliente(7, QStringLiteral("Alfa srl"));
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    auto *scheda = controllo<QWidget>("corInput0");
    // Gives a control's left edge in the card's coordinates, so controls with different parents
    // can be compared. The layout is activated first because Qt postpones it after a show or hide,
    // and the old positions would be read otherwise.
    const auto x = [scheda](QWidget *w) {
        scheda->layout()->activate();
        return w->mapTo(scheda, QPoint(0, 0)).x();
    };
    QWidget *didascalia = controllo<QLabel>("etcLabel5");
    QWidget *importo = controllo<QLineEdit>("txtImporto");
    QWidget *prezzo = controllo<QLineEdit>("txtImpUnitario");

    // Without quantity the amount comes first, under the other captions.
    QVERIFY(!prezzo->isVisible());
    // etcLabel0 is a caption that stays in place, so its left edge is the reference for both
    // layouts.
    QCOMPARE(x(didascalia), x(controllo<QLabel>("etcLabel0")));
    QVERIFY(x(importo) > x(didascalia));

    // Called directly, without choosing a service, to test the layout apart from what triggers it.
    // The order from left to right becomes etcLabel6, unit price, amount caption, amount.
    m_f->finestra()->MostraQuantita(true);
    QVERIFY(prezzo->isVisible());
    QVERIFY(controllo<QLabel>("etcLabel6")->isVisible());
    QCOMPARE(x(controllo<QLabel>("etcLabel6")), x(controllo<QLabel>("etcLabel0")));
    QVERIFY(x(didascalia) > x(prezzo));
    QVERIFY(x(importo) > x(didascalia));

    // Going back must restore the first layout in full, since the same card shows charges of both
    // kinds in turn.
    m_f->finestra()->MostraQuantita(false);
    QVERIFY(!controllo<QLabel>("etcLabel6")->isVisible());
    QCOMPARE(x(didascalia), x(controllo<QLabel>("etcLabel0")));
}

// The amount's own check runs at the save: over 999999 nothing is stored.
void TestFrmImportiDaFatturare::importoOltreIlMassimo()
{
    m_d->cliente(7, QStringLiteral("Alfa srl"));
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    digita(QStringLiteral("7"), QStringLiteral("Consulenza"));
    // One above the highest accepted value, 999999, with the thousands written in the Italian way.
    // Setting the text raises no message by itself: the single one counted below appears by the
    // time of the save.
    controllo<QLineEdit>("txtImporto")->setText(QStringLiteral("1.000.000,00"));
    m_f->ok();
    QCOMPARE(m_d->messaggi.conteggio(), 1);
    QVERIFY2(m_d->messaggi.testi().first().contains(QStringLiteral("Importo")),
             qPrintable(m_d->messaggi.testi().first()));
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    QCOMPARE(m_d->righe(QStringLiteral("ImportiDaFatturare")), 0);
}

// A charge of the queue opened and saved: the customer locked, the origin,
// subscription, creation time and pro-forma kept; the pro-forma's note.
void TestFrmImportiDaFatturare::addebitoGenerato_data()
{
    // The origin of the charge; it must come back unchanged in the fourth column of the generated
    // row.
    QTest::addColumn<int>("tipoServizio");
    QTest::addColumn<bool>("inProForma");
    QTest::addColumn<QString>("nota");
    QTest::newRow("canone di maggio") << 5 << false << QString();
    QTest::newRow("in una pro-forma") << 0 << true
                                      << QStringLiteral(
                                             "Importo inserito nella fattura pro-forma n. 12 del 31/01/2024");
}

void TestFrmImportiDaFatturare::addebitoGenerato()
{
    QFETCH(int, tipoServizio);
    QFETCH(bool, inProForma);
    QFETCH(QString, nota);

    m_d->cliente(7, QStringLiteral("Alfa srl"));
    // Returns the ID of a pro-forma with number 12, the two details quoted in the note; 0 stands
    // for no pro-forma.
    const qint32 proForma = inProForma ? m_d->proForma(7, 12, QDate(2024, 1, 31)) : 0;
    const qint32 id = m_d->addebito(7, tipoServizio, QDate(2024, 5, 1), QStringLiteral("Canone maggio"), 0, proForma);
    // Values the window could not produce by itself: a subscription number, and a time different
    // from the fixed clock. If the save rewrote either of them, the final checks would show it.
    m_d->connessione()->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDAbbonamento = 44, "
                                              "DataSistema = '2024-01-02 08:00:00' WHERE ID = ?"),
                               {id});
    m_f->apri();
    m_f->apriRecord(id);
    QVERIFY(!controllo<QLineEdit>("txtCliente")->isEnabled());
    QCOMPARE(controllo<QLineEdit>("txtCliente")->text(), QStringLiteral("7"));
    QVERIFY(controllo<QLabel>("etcLabel1")->isVisible());
    QCOMPARE(etichetta(1), QStringLiteral("Alfa srl"));
    QCOMPARE(controllo<QPlainTextEdit>("txtFattura")->toPlainText(), QStringLiteral("Canone maggio"));
    QCOMPARE(controllo<QLineEdit>("txtImporto")->text(), QStringLiteral("10,00"));
    QCOMPARE(controllo<QLineEdit>("txtPeriodoDal")->text(), QStringLiteral("01/05/2024"));
    QCOMPARE(etichetta(18), nota);

    controllo<QLineEdit>("txtImporto")->setText(QStringLiteral("12,50"));
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    // Only the amount differs from the charge as created, 12,50 instead of 10,00; subscription 44
    // and the origin are still there.
    QCOMPARE(m_d->generate(), QStringList{QStringLiteral("44|7||%1|01/05/2024|31/05/2024|12,50|-|0,00|0,00|Canone "
                                                         "maggio||22,00||0")
                                              .arg(tipoServizio)});
    // Joined inside the query, so the time comes back as the text stored in the database and not
    // in the dd/mm/yyyy form seen in nuovoAddebito. An edit must not renew it.
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT IDFatturaEmessa || '|' || IDFatturaProForma || '|' || DataSistema "
                                         "FROM ImportiDaFatturare")),
             QStringList{QStringLiteral("0|%1|2024-01-02 08:00:00").arg(proForma)});
}

// A save that fails tells its cause and keeps the card as typed; a new
// charge stays new. A charge opened here that another PC invoiced, put into
// a pro-forma, took out of a deleted pro-forma or changed where this card
// changes it is refused naming the charge, and the queue is as that PC left it.
void TestFrmImportiDaFatturare::salvataggioRifiutato_data()
{
    QTest::addColumn<bool>("nuovo");
    QTest::addColumn<QString>("altro"); // what another PC does after the charge was opened
    QTest::addColumn<QString>("messaggio");
    const QString modificato = ArchivioImportiDaFatturare::MessaggioModificatoDaAltri.arg("Canone maggio");
    // An invoiced charge has a message of its own, while the other three changes share the one
    // that names the charge by its description.
    QTest::newRow("addebito fatturato nel frattempo")
        << false << QStringLiteral("fattura") << ArchivioImportiDaFatturare::MessaggioFatturato;
    QTest::newRow("addebito inserito in una pro-forma nel frattempo")
        << false << QStringLiteral("proforma") << modificato;
    QTest::newRow("pro-forma dell'addebito eliminata nel frattempo")
        << false << QStringLiteral("proforma eliminata") << modificato;
    QTest::newRow("importo cambiato nel frattempo") << false << QStringLiteral("importo") << modificato;
    QTest::newRow("nuovo addebito rifiutato dal database")
        << true << QString() << QStringLiteral("scrittura rifiutata");
}

void TestFrmImportiDaFatturare::salvataggioRifiutato()
{
    QFETCH(bool, nuovo);
    QFETCH(QString, altro);
    QFETCH(QString, messaggio);

    m_d->cliente(7, QStringLiteral("Alfa srl"));
    // Invoice and pro-forma are created for every row, before the window opens, so the other PC
    // only has to link the charge to a document that already exists.
    const qint32 fattura = m_d->fattura(7, 3, QDate(2024, 2, 1));
    const qint32 proForma = m_d->proForma(7, 12, QDate(2024, 1, 31));
    // Only the deleted pro-forma's row starts with the charge linked to it; the others start free.
    // A new charge has ID 0, the value expected again from IDRecord after the refusal.
    const qint32 id = nuovo ? 0
                            : m_d->addebito(7, 5, QDate(2024, 5, 1), QStringLiteral("Canone maggio"), 0,
                                            altro == u"proforma eliminata" ? proForma : 0);
    m_f->apri();
    if (nuovo) {
        // The trigger makes the database itself reject the insert, so this row tests an error the
        // window can't foresee and whose text must still reach the user.
        m_d->connessione()->Esegui(QStringLiteral("CREATE TRIGGER Rifiuto BEFORE INSERT ON ImportiDaFatturare "
                                                  "BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END"));
        m_f->comando(QStringLiteral("#CMD:Aggiungi"));
        digita(QStringLiteral("7"), QStringLiteral("Consulenza"));
    } else {
        m_f->apriRecord(id);
        // A second connection, used after the record was opened: the card still holds the old
        // values, and the conflict can be found only when saving. The updates need no WHERE
        // because the table has one charge.
        const auto altroPc = m_d->altroPc();
        if (altro == u"fattura") {
            altroPc->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = ?"), {fattura});
        } else if (altro == u"proforma") {
            altroPc->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaProForma = ?"), {proForma});
        } else if (altro == u"proforma eliminata") {
            // Deleted keeping its charges, to invoice them later.
            altroPc->Esegui(QStringLiteral("DELETE FROM FattureProForma WHERE ID = ?"), {proForma});
            altroPc->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaProForma = 0"));
        } else if (altro == u"importo") {
            altroPc->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET Importo = ?"),
                            {DittaAbbonamenti::euro(QStringLiteral("11")).comeVariant()});
        }
    }
    // Taken after the other PC's change, so the last comparison proves both that the refused save
    // wrote nothing and that the other change was not undone.
    const QStringList prima = m_d->coda();
    controllo<QLineEdit>("txtImporto")->setText(QStringLiteral("99"));
    m_f->ok();

    QCOMPARE(m_d->messaggi.conteggio(), 1);
    QVERIFY2(m_d->messaggi.testi().first().contains(messaggio), qPrintable(m_d->messaggi.testi().first()));
    QCOMPARE(m_d->messaggi.ultima().titolo, QStringLiteral("Addebiti a Clienti"));
    // The card stays open on the same record with 99 as typed, so the user loses nothing.
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    QCOMPARE(m_f->frame()->IDRecord(), id);
    QCOMPARE(controllo<QLineEdit>("txtImporto")->text(), QStringLiteral("99"));
    QCOMPARE(m_d->coda(), prima);
}

// Deleting from the list: a charge held by a pro-forma, or invoiced
// meanwhile, is refused; any other is asked about, and goes only on Sì.
void TestFrmImportiDaFatturare::eliminazione_data()
{
    QTest::addColumn<QString>("stato"); // libero, proforma, proformaEliminata, fatturato
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("stile");
    QTest::addColumn<bool>("eliminato");

    const QString domanda =
        QStringLiteral("Confermi l'eliminazione dell'addebito al cliente\r\nAlfa srl di Euro 10,00?");
    // The second button, No, is the default, so pressing Enter by habit doesn't delete.
    const int chiede = tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2;
    QTest::newRow("libero, Sì") << QStringLiteral("libero") << quint8(tqSistema::vbYes) << domanda << chiede << true;
    QTest::newRow("libero, No") << QStringLiteral("libero") << quint8(tqSistema::vbNo) << domanda << chiede << false;
    QTest::newRow("pro-forma eliminata, Sì")
        << QStringLiteral("proformaEliminata") << quint8(tqSistema::vbYes) << domanda << chiede << true;
    QTest::newRow("pro-forma eliminata, No")
        << QStringLiteral("proformaEliminata") << quint8(tqSistema::vbNo) << domanda << chiede << false;
    // Sì is the prepared answer even where a refusal is expected: the charge must stay although
    // the user would have agreed.
    QTest::newRow("in una pro-forma")
        << QStringLiteral("proforma") << quint8(tqSistema::vbYes)
        << QStringLiteral("Addebito a cliente inserito in fattura pro-forma e non ancora fatturato.\r\nPer eliminare "
                          "tale addebito occorre prima eliminare la fattura pro-forma n. 12 del 31/01/2024")
        << int(tqSistema::vbCritical) << false;
    QTest::newRow("fatturato nel frattempo")
        << QStringLiteral("fatturato") << quint8(tqSistema::vbYes)
        << ArchivioImportiDaFatturare::MessaggioEliminazioneFatturato << int(tqSistema::vbCritical) << false;
}

void TestFrmImportiDaFatturare::eliminazione()
{
    QFETCH(QString, stato);
    QFETCH(quint8, risposta);
    QFETCH(QString, messaggio);
    QFETCH(int, stile);
    QFETCH(bool, eliminato);

    m_d->cliente(7, QStringLiteral("Alfa srl"));
    // 77 is the ID of a pro-forma that doesn't exist, as no pro-forma is created in that row. Such
    // a leftover link must not block the deletion, so the charge is treated as free.
    const qint32 proForma = stato == QLatin1String("proforma")            ? m_d->proForma(7, 12, QDate(2024, 1, 31))
                            : stato == QLatin1String("proformaEliminata") ? 77
                                                                          : 0;
    const qint32 id = m_d->addebito(7, 0, QDate(2024, 5, 1), QStringLiteral("Canone"), 0, proForma);
    m_f->apri();
    // The delete acts on the list's current charge, so it is selected first. The other PC invoices
    // it only afterwards, when the list has already been read.
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    if (stato == QLatin1String("fatturato"))
        m_d->altroPc()->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = ?"),
                               {m_d->fattura(7, 3, QDate(2024, 2, 1))});
    // Must be ready before the command, because the question is answered while the command is
    // running.
    m_d->messaggi.rispondi({risposta});
    m_f->comando(QStringLiteral("#CMD:Elimina"));

    QCOMPARE(m_d->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_d->messaggi.ultima().stile, stile);
    QCOMPARE(m_d->messaggi.ultima().titolo, QStringLiteral("Addebiti a Clienti"));
    QCOMPARE(m_d->righe(QStringLiteral("ImportiDaFatturare")), eliminato ? 0 : 1);
}

// The contributions under the amount, from the company's funds.
void TestFrmImportiDaFatturare::contributi_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("testo");
    // With both funds at 4% and each also applied to the other, the base is 1.000,00 plus 40,00,
    // and 4% of 1.040,00 is 41,60. The trailing space is part of the label's text.
    QTest::newRow("servizio") << QStringLiteral("Consulenza") << QStringLiteral("+ INPS (41,60) + CASSA (41,60) ");
    // ASS is labelled "Altro addebito", which is not subject to the funds, so the label stays
    // empty even with the rates set.
    QTest::newRow("altro addebito") << QStringLiteral("ASS") << QString();
}

void TestFrmImportiDaFatturare::contributi()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, testo);

    // A copy is changed and then published for the whole process, before the window opens;
    // m_datiAzienda keeps the original for cleanup.
    mDittaInLinea::DatiAziendaInLinea dati = m_datiAzienda;
    dati.AliquotaCassa1 = dati.AliquotaCassa2 = Currency::daUnita(4);
    dati.RitenutaSuCassa1 = dati.RitenutaSuCassa2 = true;
    dati.DescrizioneCassa1 = QStringLiteral("INPS");
    dati.DescrizioneCassa2 = QStringLiteral("CASSA");
    mDittaInLinea::AggiornaDatiAzienda(dati, mDittaInLinea::NomeAziendaInLinea());
    m_d->cliente(7, QStringLiteral("Alfa srl"));
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    digita(QStringLiteral("7"), descrizione);
    controllo<QLineEdit>("txtImporto")->setText(QStringLiteral("1.000,00"));
    QCOMPARE(etichetta(17), testo);
}

// The side pane follows the list's charge, and waits while a search is typed.
void TestFrmImportiDaFatturare::pannello()
{
    const qint32 idRubrica = m_d->cliente(7, QStringLiteral("Alfa srl"));
    m_d->cliente(8, QStringLiteral("Beta spa"));
    // The block is tied to the ID returned by cliente, not to the customer's number 7.
    m_d->InserisciRiga(QStringLiteral("RubricaVarie"), {{"IDRubrica", idRubrica}, {"BloccaFatturazione", true}});
    const qint32 bloccato = m_d->addebito(7, 13, QDate(2024, 2, 1), QStringLiteral("Avviamento"));
    const qint32 libero = m_d->addebito(8, 2, QDate(2024, 2, 1), QStringLiteral("Canone"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();

    QVERIFY(f->PosizionaRecord(bloccato));
    QVERIFY2(pannelloHtml().contains(QStringLiteral("Cliente bloccato")), qPrintable(pannelloHtml()));
    // Period start, period end and description in sequence. The end is worked out by month:
    // February 2024 has 29 days.
    QVERIFY(pannelloHtml().contains(QStringLiteral("01/02/2024<BR>29/02/2024<BR>Avviamento")));
    QVERIFY(f->PosizionaRecord(libero));
    // Moving to a customer that isn't blocked must remove the warning, so the pane is rebuilt and
    // not just added to.
    QVERIFY(!pannelloHtml().contains(QStringLiteral("Cliente bloccato")));
    QVERIFY(pannelloHtml().contains(QStringLiteral("Rif. Feb.")));

    // While the search box has the focus the pane stays empty.
    m_f->comando(QStringLiteral("#CMD:RicercaFocus"));
    QCOMPARE(pannelloHtml(), QString());
    QVERIFY(f->PosizionaRecord(bloccato));
    QCOMPARE(pannelloHtml(), QString());
    // The selection moved to the blocked customer while the pane was empty, so leaving the search
    // must show the current charge and not the one shown before.
    m_f->comando(QStringLiteral("#CMD:RicercaBlur"));
    QVERIFY(pannelloHtml().contains(QStringLiteral("Cliente bloccato")));

    // A card shown: no pane.
    m_f->apriRecord(bloccato);
    QCOMPARE(pannelloHtml(), QString());
}

// The print card's choice reaches the printed list.
void TestFrmImportiDaFatturare::stampa_data()
{
    QTest::addColumn<QString>("opzione");
    // With Alfa suspended the three choices split the same two charges: the complete list has
    // both, the charges to invoice only Beta, the suspended customers only Alfa.
    QTest::addColumn<bool>("sospeso"); // Alfa srl's billing suspended
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");

    const QString alfa = QStringLiteral("Alfa srl"), beta = QStringLiteral("Beta spa");
    QTest::newRow("lista completa") << QStringLiteral("optListaCompleta") << true << QStringList{alfa, beta}
                                    << QStringList();
    QTest::newRow("importi da fatturare")
        << QStringLiteral("optImportiDaFatturare") << true << QStringList{beta} << QStringList{alfa};
    QTest::newRow("clienti sospesi") << QStringLiteral("optImportiClientiSospesi") << true << QStringList{alfa}
                                     << QStringList{beta};
    // No customer is suspended here, so the choice selects nothing. An empty list of expected
    // names tells stampa to wait for the message instead of a PDF.
    QTest::newRow("nessun cliente sospeso")
        << QStringLiteral("optImportiClientiSospesi") << false << QStringList() << QStringList();
}

void TestFrmImportiDaFatturare::stampa()
{
    QFETCH(QString, opzione);
    QFETCH(bool, sospeso);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);

    const StampaDiProva stampa;
    const qint32 idAlfa = m_d->cliente(7, QStringLiteral("Alfa srl"));
    m_d->cliente(8, QStringLiteral("Beta spa"));
    if (sospeso)
        m_d->InserisciRiga(QStringLiteral("RubricaVarie"), {{"IDRubrica", idAlfa}, {"BloccaFatturazione", true}});
    m_d->addebito(7, 2, QDate(2024, 2, 1), QStringLiteral("Canone di Alfa"));
    m_d->addebito(8, 2, QDate(2024, 2, 1), QStringLiteral("Canone di Beta"));
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(m_f->frame()->Visualizza(), 4);
    // The complete list is the choice proposed when the card opens; the row's own choice is set
    // only after this check.
    QVERIFY(controllo<QRadioButton>("optListaCompleta")->isChecked());
    m_f->controllo<QRadioButton>(opzione)->setChecked(true);
    m_f->ok();

    const QStringList file = cMotoreStampa::FileProva().filter(QStringLiteral(".pdf"));
    // With nothing to print the user gets a message and no file is made, so there is no text to
    // search and the test ends here.
    if (presenti.isEmpty()) {
        QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("Nessuna fattura da emettere!")});
        QCOMPARE(file.size(), 0);
        return;
    }
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    QCOMPARE(file.size(), 1);
    // The names are looked for in the text taken from the PDF, so the check covers what was really
    // printed and not just the selected records.
    const QString testo = ParolePdf::Testo(file.constFirst());
    for (const QString &t : presenti)
        QVERIFY2(testo.contains(t), qPrintable(t + QStringLiteral(" manca in:\n") + testo));
    for (const QString &t : assenti)
        QVERIFY2(!testo.contains(t), qPrintable(t));
}

PROVA_MAIN(TestFrmImportiDaFatturare)
} // namespace tst_frmimportidafatturare

#include "tst_frmimportidafatturare.moc"
