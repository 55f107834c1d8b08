// The customer statement offscreen over a real company, driven by its
// controls' names and its frame: a customer handed over by another window,
// its open documents, ticks and amounts spread over them, the save with its
// questions (block, charges) and its refusals (nothing ticked, a database
// failure that keeps the card), the side pane, and the receipt's print card.
#include "support/AziendaIncassi.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "collections/ArchivioSaldaconto.h"
#include "collections/PresentazioneIncassi.h"
#include "collections/RegistraIncassi.h"
#include "collections/frmSaldaconto.h"
#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace tst_frmsaldaconto {

namespace {

const QDateTime Adesso(QDate(2024, 3, 15), QTime(10, 30));

} // namespace

class TestFrmSaldaconto : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clienteConsegnato();
    void documenti();
    void nessunDocumento();
    void salva_data();
    void salva();
    void bloccoEAddebiti_data();
    void bloccoEAddebiti();
    void nessunaSpunta();
    void salvataggioFallito();
    void secondaConferma();
    void modificaSenzaClienti();
    void linkSaldaconto_data();
    void linkSaldaconto();
    void pannello();
    void schedaStampa();
    void stampa_data();
    void stampa();

private:
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    QString pannelloHtml() const
    {
        return mDittaInLinea::ValoriSessione(QStringLiteral("HtmlSaldoCliente")).toString();
    }
    bool okVisibile() const { return !m_f->frame()->ButtonOK()->isHidden(); }
    // The window open on the customer's card.
    void apri(qint32 id);
    void spunta(int riga, bool si = true) const
    {
        QAbstractItemModel *m = controllo<QTableView>("lswSaldo")->model();
        QVERIFY(m->setData(m->index(riga, 0), si ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
    }
    // Types the amount and leaves the field.
    void digitaImporto(const QString &testo) const
    {
        controllo<QLineEdit>("txtImporto")->setText(testo);
        bool annulla = false;
        m_f->frame()->DatiValidate(annulla, 0);
    }
    QStringList daIncassare() const { return m_f->righe(QStringLiteral("lswSaldo"), {6}); }

    std::unique_ptr<AziendaIncassi> m_a;
    std::unique_ptr<FinestraDiProva<frmSaldaconto>> m_f;
    qint32 m_rossi = 0;
};

void TestFrmSaldaconto::init()
{
    Orologio::Imposta([] { return Adesso; });
    m_a = std::make_unique<AziendaIncassi>();
    m_a->copiaPagine({QStringLiteral("mnuSaldaconto.HTM")});
    m_rossi = m_a->cliente(7, QStringLiteral("Rossi Srl"));
    mDittaInLinea::ValoreSessione(QStringLiteral("IDCliente"), 0);
    m_f = std::make_unique<FinestraDiProva<frmSaldaconto>>(&m_a->messaggi);
}

void TestFrmSaldaconto::cleanup()
{
    m_f.reset();
    m_a.reset();
    Orologio::Imposta({});
}

void TestFrmSaldaconto::apri(qint32 id)
{
    if (!m_f->finestra())
        m_f->apri();
    m_f->apriRecord(id);
    m_a->messaggi.azzera();
}

// The customer card hands a customer over: the window registered by the
// folder opens its card once and sets the value back to 0.
void TestFrmSaldaconto::clienteConsegnato()
{
    m_a->cliente(8, QStringLiteral("Bianchi Spa"));
    m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    std::function<QWidget *(QWidget *)> fabbrica;
    RegistraIncassi([&fabbrica](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QStringLiteral("frmSaldaconto"))
            fabbrica = std::move(f);
    });
    QVERIFY(fabbrica);
    auto *w = qobject_cast<frmSaldaconto *>(fabbrica(nullptr));
    QVERIFY(w);
    mDittaInLinea::ValoreSessione(QStringLiteral("IDCliente"), m_rossi);
    m_f->adotta(w);
    m_f->mostra();
    QCOMPARE(w->windowTitle(), QStringLiteral("Saldaconto clienti"));
    QCOMPARE(m_f->frame()->NumeroSchedeInput(), quint8(1));
    QCOMPARE(m_f->frame()->NumeroSchedeStampa(), quint8(1));
    QVERIFY(QTest::qWaitFor([this] { return m_f->frame()->Visualizza() == tqFrame::Vista::SchedaInput; }));
    QCOMPARE(m_f->frame()->IDRecord(), m_rossi);
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDCliente")).toInt(), 0);
    QCOMPARE(m_f->righe(QStringLiteral("lswSaldo")).size(), 1);
    m_f->annulla();
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::Elenco);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

// The open documents of every series by date and number, red, with the card's defaults.
void TestFrmSaldaconto::documenti()
{
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    m_a->documento(7, 2, QDate(2024, 3, 1), QStringLiteral("30,00"), -1, false, 7);
    m_a->documento(7, 9, QDate(2024, 1, 1), QStringLiteral("10,00"), 1, true);
    m_a->incasso(a, QDate(2024, 3, 6), QStringLiteral("30,00"));
    apri(m_rossi);
    QCOMPARE(m_f->righe(QStringLiteral("lswSaldo")),
             (QStringList{QStringLiteral("|01/03/2024|2|-30,00|0,00|-30,00|0,00"),
                          QStringLiteral("|05/03/2024|12|100,00|30,00|70,00|0,00")}));
    QAbstractItemModel *m = controllo<QTableView>("lswSaldo")->model();
    QCOMPARE(m->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QVERIFY(!controllo<QWidget>("corSaldo")->isVisible());
    QVERIFY(!okVisibile());
    QCOMPARE(controllo<QLineEdit>("txtData")->text(), QStringLiteral("15/03/2024"));
    QCOMPARE(controllo<QComboBox>("cmbTipo")->currentText(), QStringLiteral("Altro"));
    QCOMPARE(controllo<QComboBox>("cmbTipo")->count(), 5);
    cDato &d = m_f->frame()->aDati(0);
    QCOMPARE(Currency::daVariant(d.ValoreMinimo()).formatta(), QStringLiteral("-30,00"));
    QCOMPARE(Currency::daVariant(d.ValoreMassimo()).formatta(), QStringLiteral("70,00"));
    spunta(1);
    QCOMPARE(daIncassare(), (QStringList{QStringLiteral("0,00"), QStringLiteral("70,00")}));
    QCOMPARE(controllo<QLineEdit>("txtImporto")->text(), QStringLiteral("70,00"));
    QVERIFY(okVisibile());
    spunta(1, false);
    QVERIFY(!okVisibile());
}

void TestFrmSaldaconto::nessunDocumento()
{
    apri(m_rossi);
    QVERIFY(controllo<QWidget>("corSaldo")->isVisible());
    QVERIFY(controllo<QLabel>("etcLabel9")->text() ==
            QStringLiteral("Nessuna documento da incassare per questo cliente"));
    QVERIFY(!okVisibile());
    cDato &d = m_f->frame()->aDati(0);
    QCOMPARE(Currency::daVariant(d.ValoreMinimo()), Currency());
    QCOMPARE(Currency::daVariant(d.ValoreMassimo()), Currency());
}

void TestFrmSaldaconto::salva_data()
{
    QTest::addColumn<bool>("conNota");
    QTest::addColumn<bool>("spuntaA");
    QTest::addColumn<bool>("spuntaB");
    QTest::addColumn<QString>("importo"); // "" as the ticks give it
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("incassiA");
    QTest::addColumn<QStringList>("incassiB");
    QTest::addColumn<bool>("chiusaA");
    QTest::addColumn<bool>("chiusaB");
    const QString acconto = QStringLiteral("06/03/2024|0|||30,00");
    QTest::newRow("fattura intera")
        << false << true << false << "" << 0
        << QStringList{acconto, QStringLiteral("15/03/2024|0|Incasso fatt. n. 12 del 05/03/2024||70,00")}
        << QStringList() << true << false;
    QTest::newRow("fattura in parte")
        << false << true << false << "50,00" << 1
        << QStringList{acconto, QStringLiteral("15/03/2024|1|Incasso fatt. n. 12 del 05/03/2024 in contanti||50,00")}
        << QStringList() << false << false;
    QTest::newRow("solo l'importo, senza spunte")
        << false << false << false << "20,00" << 4
        << QStringList{acconto, QStringLiteral("15/03/2024|4|Incasso fatt. n. 12 del 05/03/2024 con bonifico||20,00")}
        << QStringList() << false << false;
    QTest::newRow("fattura e nota di credito")
        << true << true << true << "" << 0
        << QStringList{acconto, QStringLiteral("15/03/2024|0|Incasso fatt. n. 12 del 05/03/2024||70,00")}
        << QStringList{QStringLiteral("15/03/2024|0|Saldo nota di credito n. 3 del 07/03/2024||-30,00")} << true
        << true;
}

void TestFrmSaldaconto::salva()
{
    QFETCH(bool, conNota);
    QFETCH(bool, spuntaA);
    QFETCH(bool, spuntaB);
    QFETCH(QString, importo);
    QFETCH(int, tipo);
    QFETCH(QStringList, incassiA);
    QFETCH(QStringList, incassiB);
    QFETCH(bool, chiusaA);
    QFETCH(bool, chiusaB);
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    const qint32 b = conNota ? m_a->documento(7, 3, QDate(2024, 3, 7), QStringLiteral("30,00"), -1) : 0;
    m_a->incasso(a, QDate(2024, 3, 6), QStringLiteral("30,00"));
    apri(m_rossi);
    if (spuntaA)
        spunta(0);
    if (spuntaB)
        spunta(1);
    if (!importo.isEmpty())
        digitaImporto(importo);
    controllo<QComboBox>("cmbTipo")->setCurrentIndex(tipo);
    QVERIFY(okVisibile());
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::Elenco);
    QCOMPARE(m_a->incassi(a), incassiA);
    QCOMPARE(m_a->chiusa(a), chiusaA);
    if (conNota) {
        QCOMPARE(m_a->incassi(b), incassiB);
        QCOMPARE(m_a->chiusa(b), chiusaB);
    }
}

void TestFrmSaldaconto::bloccoEAddebiti_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<int>("blocchiDopo");
    QTest::newRow("sblocca") << int(tqSistema::vbYes) << 0;
    QTest::newRow("lascia il blocco") << int(tqSistema::vbNo) << 1;
}

// The block's question and the charges' warning come before the save, which goes on either way.
void TestFrmSaldaconto::bloccoEAddebiti()
{
    QFETCH(int, risposta);
    QFETCH(int, blocchiDopo);
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    m_a->blocco(m_rossi, QStringLiteral("Insoluto"));
    m_a->addebito(7);
    m_a->addebito(7, 0);
    apri(m_rossi);
    spunta(0);
    m_a->messaggi.rispondi({quint8(risposta)});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(),
             (QStringList{QStringLiteral("Cliente bloccato! Vuoi sbloccarlo?"),
                          QStringLiteral("Per il cliente 7 - Rossi Srl ci sono n. 2 importi da fatturare!")}));
    QCOMPARE(m_a->messaggi.richieste().at(0).stile, 36);
    QCOMPARE(m_a->messaggi.richieste().at(0).titolo, QStringLiteral("Saldaconto clienti"));
    QCOMPARE(m_a->messaggi.richieste().at(1).stile, 48);
    QCOMPARE(m_a->messaggi.richieste().at(1).titolo, QStringLiteral("Avvertenza"));
    QCOMPARE(m_a->valore(QStringLiteral("SELECT COUNT(*) FROM RubricaVarie")).toInt(), blocchiDopo);
    QCOMPARE(m_a->incassi(a).size(), 1);
    QVERIFY(m_a->chiusa(a));
}

// Only invoices ticked and a negative amount: every tick goes, and the card is refused.
void TestFrmSaldaconto::nessunaSpunta()
{
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    m_a->documento(7, 3, QDate(2024, 3, 7), QStringLiteral("30,00"), -1);
    apri(m_rossi);
    spunta(0);
    digitaImporto(QStringLiteral("-10,00"));
    QCOMPARE(daIncassare(), (QStringList{QStringLiteral("0,00"), QStringLiteral("0,00")}));
    QVERIFY(!okVisibile());
    bool annulla = false;
    m_f->frame()->DatiValidate(annulla);
    QVERIFY(annulla);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Il campo Importo è obbligatorio!")});
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Errore!!!"));
    QCOMPARE(m_a->incassi(a), QStringList());
}

// A save the database refuses shows its cause and keeps the card, which can be saved again.
void TestFrmSaldaconto::salvataggioFallito()
{
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    apri(m_rossi);
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON FattureEmesse "
                                              "BEGIN SELECT RAISE(ABORT, 'archivio guasto'); END"));
    spunta(0);
    m_f->ok();
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(m_a->messaggi.ultima().testo.contains(QStringLiteral("archivio guasto")),
             qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(m_a->incassi(a), QStringList());
    QCOMPARE(daIncassare(), QStringList{QStringLiteral("100,00")});
    m_a->connessione()->Esegui(QStringLiteral("DROP TRIGGER guasto"));
    m_a->messaggi.azzera();
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_a->incassi(a).size(), 1);
    QVERIFY(m_a->chiusa(a));
}

// A confirmation of the same card after a save writes nothing more.
void TestFrmSaldaconto::secondaConferma()
{
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    apri(m_rossi);
    spunta(0);
    bool annulla = false;
    qint32 id = m_rossi;
    m_f->finestra()->SchedaConferma(m_f->frame()->aDatis(), id, annulla);
    m_f->finestra()->SchedaConferma(m_f->frame()->aDatis(), id, annulla);
    QVERIFY(!annulla);
    QCOMPARE(m_a->incassi(a).size(), 1);
}

void TestFrmSaldaconto::modificaSenzaClienti()
{
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM Rubrica"));
    m_f->apri();
    QPointer<frmSaldaconto> w = m_f->finestra();
    m_f->comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun documento presente!")});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Saldaconto clienti"));
    QVERIFY(QTest::qWaitFor([&w] { return !w || !w->isVisible(); }));
}

// The side link "Saldaconto" followed from the list opens the chosen
// customer's card, loaded as "Documenti da incassare" loads it.
void TestFrmSaldaconto::linkSaldaconto_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("Saldaconto") << "#CMD:Scheda1";
    QTest::newRow("Documenti da incassare") << "#CMD:Modifica";
}

void TestFrmSaldaconto::linkSaldaconto()
{
    QFETCH(QString, link);
    m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    m_a->cliente(8, QStringLiteral("Bianchi Spa"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    QVERIFY(f->PosizionaRecord(m_rossi));
    m_f->comando(link);
    QCOMPARE(f->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(f->IDRecord(), m_rossi);
    QCOMPARE(m_f->righe(QStringLiteral("lswSaldo")),
             QStringList{QStringLiteral("|05/03/2024|12|100,00|0,00|100,00|0,00")});
    QVERIFY(!controllo<QWidget>("corSaldo")->isVisible());
    // A tick brings the confirmation.
    spunta(0);
    QVERIFY(okVisibile());
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

// The pane follows the list's customer, and waits while a search is typed.
void TestFrmSaldaconto::pannello()
{
    m_a->blocco(m_rossi, QStringLiteral("Insoluto <2023>"));
    m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    const qint32 bianchi = m_a->cliente(8, QStringLiteral("Bianchi Spa"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    QVERIFY(f->PosizionaRecord(m_rossi));
    const QString html =
        PresentazioneIncassi::HtmlSaldoCliente(ArchivioSaldaconto(m_a->connessione()).Saldo(m_rossi), true);
    QCOMPARE(pannelloHtml(), html);
    QVERIFY(html.contains(QStringLiteral("Insoluto &lt;2023&gt;")));
    QVERIFY(html.contains(QStringLiteral("Saldo Euro 100,00")));
    QVERIFY(f->PosizionaRecord(bianchi));
    QCOMPARE(pannelloHtml(),
             PresentazioneIncassi::HtmlSaldoCliente(ArchivioSaldaconto(m_a->connessione()).Saldo(bianchi), true));
    QVERIFY(!pannelloHtml().contains(QStringLiteral("Saldo Euro")));
    m_f->comando(QStringLiteral("#CMD:RicercaFocus"));
    QCOMPARE(pannelloHtml(), QString());
    QVERIFY(f->PosizionaRecord(m_rossi));
    QCOMPARE(pannelloHtml(), QString());
    m_f->comando(QStringLiteral("#CMD:RicercaBlur"));
    QCOMPARE(pannelloHtml(), html);
}

// The print card's defaults each time it is shown; the range's codes only while asked for.
void TestFrmSaldaconto::schedaStampa()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaStampa);
    QCOMPARE(controllo<QLineEdit>("txtDa")->text(), QStringLiteral("15/03/2024"));
    QCOMPARE(controllo<QLineEdit>("txtA")->text(), QStringLiteral("15/03/2024"));
    QVERIFY(!controllo<QCheckBox>("chkNominativi")->isChecked());
    QVERIFY(!controllo<QLineEdit>("txtDal")->isEnabled());
    QVERIFY(!controllo<QLineEdit>("txtAl")->isEnabled());
    QVERIFY(controllo<QLineEdit>("txtDal")->text().isEmpty());
    QVERIFY(!controllo<QLabel>("etcLabel75")->isVisible());
    QVERIFY(!controllo<QLabel>("etcLabel76")->isVisible());
    controllo<QCheckBox>("chkNominativi")->click();
    QVERIFY(controllo<QLineEdit>("txtDal")->isEnabled());
    QVERIFY(controllo<QLineEdit>("txtAl")->isEnabled());
    // An end before the start is refused and nothing is printed.
    controllo<QLineEdit>("txtA")->setText(QStringLiteral("14/03/2024"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Intervallo date errato!")});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Saldaconto clienti"));
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaStampa);
}

void TestFrmSaldaconto::stampa_data()
{
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QStringList>("clienti"); // customers of the receipts, "" no print
    QTest::newRow("tutti, fine vuota") << ""
                                       << ""
                                       << "" << QStringList{"Rossi", "Bianchi"};
    QTest::newRow("un cliente") << "8"
                                << "8"
                                << "31/03/2024" << QStringList{"Bianchi"};
    QTest::newRow("dal codice") << "8"
                                << ""
                                << "31/03/2024" << QStringList{"Bianchi"};
    QTest::newRow("al codice") << ""
                               << "7"
                               << "31/03/2024" << QStringList{"Rossi"};
    QTest::newRow("nessun incasso nel periodo") << ""
                                                << ""
                                                << "09/03/2024" << QStringList();
}

// The receipts of the period (and codes), then back to the list; none: said so.
void TestFrmSaldaconto::stampa()
{
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QString, fine);
    QFETCH(QStringList, clienti);
    const StampaDiProva stampa;
    m_a->cliente(8, QStringLiteral("Bianchi Spa"));
    const qint32 a = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    const qint32 b = m_a->documento(8, 13, QDate(2024, 3, 6), QStringLiteral("50,00"));
    m_a->incasso(a, QDate(2024, 3, 10), QStringLiteral("10,00"));
    m_a->incasso(b, QDate(2024, 3, 12), QStringLiteral("20,00"));
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    controllo<QLineEdit>("txtDa")->setText(QStringLiteral("01/03/2024"));
    controllo<QLineEdit>("txtA")->setText(fine);
    if (!dal.isEmpty() || !al.isEmpty()) {
        controllo<QCheckBox>("chkNominativi")->click();
        controllo<QLineEdit>("txtDal")->setText(dal);
        controllo<QLineEdit>("txtAl")->setText(al);
    }
    m_f->ok();
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::Elenco);
    if (clienti.isEmpty()) {
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun incasso da stampare!")});
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QCOMPARE(cMotoreStampa::FileProva(), QStringList());
    } else {
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        QCOMPARE(cMotoreStampa::FileProva().size(), 1);
        const QString testo = ParolePdf::Testo(cMotoreStampa::FileProva().first(), false);
        for (const QString &c : {QStringLiteral("Rossi"), QStringLiteral("Bianchi")})
            QCOMPARE(testo.count(c), clienti.contains(c) ? 2 : 0);
    }
}

PROVA_MAIN(TestFrmSaldaconto)
} // namespace tst_frmsaldaconto

#include "tst_frmsaldaconto.moc"
