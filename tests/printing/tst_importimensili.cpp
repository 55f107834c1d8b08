// The monthly amounts window offscreen on a company with services, customers
// and subscriptions: its card and boxes, the selection by its boxes, the
// printed lines and footers read back from the PDF, and its messages.
#include "support/AbbonamentiDiProva.h"
#include "support/FinestraDiProva.h"
#include "support/LetturaStampa.h"

#include "common/Connessione.h"
#include "framework/tqExplorerBar.h"
#include "printing/RegistraStampa.h"
#include "printing/frmStampaImportiMensili.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_importimensili {

using LetturaStampa::Parola;

namespace {

const QString Titolo = QStringLiteral("Stampa Importi Mensili");
const QDate Oggi(2026, 6, 15);

Currency euro(const char *testo)
{
    return *Currency::daTesto(QString::fromLatin1(testo));
}

// The words of the line that carries the note, left to right.
QString Linea(const QList<Parola> &parole, const QString &nota)
{
    return LetturaStampa::Testo(LetturaStampa::Riga(parole, LetturaStampa::Prima(parole, nota)));
}

QStringList Note(const QList<Parola> &parole, int pagina = 0)
{
    QStringList note;
    for (const Parola &p : parole)
        if (p.testo.startsWith(QLatin1Char('n')) && p.testo.size() <= 3 && (pagina == 0 || p.pagina == pagina))
            note << p.testo;
    return note;
}

} // namespace

class TestImportiMensili : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scheda();
    void selezione_data();
    void selezione();
    void righe();
    void pagine();
    void interrotta();
    void messaggi_data();
    void messaggi();

private:
    void dati();
    void apri();
    void imposta(const QStringList &impostazioni);

    std::unique_ptr<AbbonamentiDiProva> m_a;
    std::unique_ptr<FinestraDiProva<frmStampaImportiMensili>> m_f;
};

void TestImportiMensili::init()
{
    m_a = std::make_unique<AbbonamentiDiProva>();
    AbbonamentiDiProva::oggi(Oggi);
    m_f = std::make_unique<FinestraDiProva<frmStampaImportiMensili>>(&m_a->messaggi);
    QVERIFY(m_a->paginaMenu(QStringLiteral("mnuStampaImportiMensili.HTM")));
}

void TestImportiMensili::cleanup()
{
    m_f.reset();
    m_a.reset();
}

// Services CONT (10), PAGHE (0), O'K (2,5), VUOTO (no subscriptions); each
// subscription carries its note ("n1" ...) to be found in the list.
void TestImportiMensili::dati()
{
    using A = AbbonamentiDiProva;
    m_a->programma({});
    m_a->programma({QStringLiteral("PAGHE"), QStringLiteral("Paghe"), std::nullopt, Currency()});
    m_a->programma({QStringLiteral("O'K"), QStringLiteral("Apostrofo"), std::nullopt, euro("2,5")});
    m_a->programma({QStringLiteral("VUOTO"), QStringLiteral("Senza abbonati"), std::nullopt, euro("1")});

    m_a->abbonato({}); // 345 ROSSI SRL, MI
    A::Abbonato bianchi;
    bianchi.codice = 346;
    bianchi.ragioneSociale = QStringLiteral("BIANCHI E FIGLI SOCIETA A RESPONSABILITA LIMITATA");
    bianchi.provincia = QStringLiteral("TO");
    bianchi.bloccaFatturazione = true;
    m_a->abbonato(bianchi);
    A::Abbonato verdi;
    verdi.codice = 347;
    verdi.ragioneSociale = QStringLiteral("VERDI");
    verdi.provincia = QStringLiteral("BO");
    verdi.bloccaFatturazione = false;
    m_a->sedeAbbonato(m_a->abbonato(verdi), 0, QStringLiteral("Roma"), QStringLiteral("RM"), std::nullopt);

    const auto abbonamento = [this](qint64 cliente, std::optional<QString> sigla, A::Mesi importi, const char *nota,
                                    bool manuali = false, std::optional<QDate> fine = std::nullopt) {
        A::Abbonamento a;
        a.codRubrica = cliente;
        a.sigla = std::move(sigla);
        a.importi = importi;
        a.manuali = manuali;
        a.fine = fine;
        a.note = QString::fromLatin1(nota);
        m_a->abbonamento(a);
    };
    const auto uno = A::ogniMese(euro("1"));
    A::Mesi gennaio = A::ogniMese(Currency());
    gennaio[0] = euro("12,5");
    abbonamento(345, QStringLiteral("CONT"), uno, "n1");
    abbonamento(345, QStringLiteral("PAGHE"), gennaio, "  n2  ", true);
    abbonamento(346, QStringLiteral("CONT"), uno, "n3", false, Oggi); // ends today: active
    abbonamento(346, QStringLiteral("PAGHE"), A::ogniMese(euro("2")), "n4", false, Oggi.addDays(-1)); // ended
    abbonamento(347, QStringLiteral("CONT"), A::ogniMese(Currency()), "n5");
    A::Mesi annullati = A::ogniMese(Currency());
    annullati[0] = euro("5");
    annullati[1] = euro("-5");
    abbonamento(347, QStringLiteral("O'K"), annullati, "n6");
    abbonamento(347, QStringLiteral("XYZ"), A::ogniMese(euro("3")), "n7"); // service not in Programmi
    A::Mesi vuoto = uno;
    vuoto[0] = std::nullopt;
    abbonamento(347, QStringLiteral("CONT"), vuoto, "n8", false, QDate(2030, 1, 1));
    abbonamento(999, QStringLiteral("CONT"), uno, "n9"); // no such customer
    abbonamento(345, std::nullopt, uno, "n10");          // no service
}

void TestImportiMensili::apri()
{
    m_f->apri();
    QCOMPARE(m_f->frame()->Visualizza(), 2);
}

void TestImportiMensili::imposta(const QStringList &impostazioni)
{
    for (const QString &i : impostazioni) {
        const QString nome = i.section(QLatin1Char('='), 0, 0);
        const QString valore = i.section(QLatin1Char('='), 1);
        QWidget *c = m_f->controllo(nome);
        if (auto *box = qobject_cast<QLineEdit *>(c)) {
            box->setText(valore);
            emit box->editingFinished();
        } else if (auto *b = qobject_cast<QAbstractButton *>(c)) {
            b->setChecked(valore == QLatin1String("1"));
        }
    }
}

void TestImportiMensili::scheda()
{
    QStringList registrate;
    RegistraStampa([&registrate](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
        registrate << nome;
        if (nome == QLatin1String("frmStampaImportiMensili")) {
            std::unique_ptr<QWidget> w(fabbrica(nullptr));
            QVERIFY(qobject_cast<frmStampaImportiMensili *>(w.get()));
        }
    });
    QVERIFY(registrate.contains(QStringLiteral("frmStampaImportiMensili")));

    dati();
    apri();
    QCOMPARE(m_f->finestra()->windowTitle(), Titolo);
    QVERIFY(m_f->frame()->aDati(0).HaElencoF4());
    // Emptied at the first show: no box ticked, so both restrictions are offered.
    for (const char *nome : {"chkAttive", "chkFineAss", "chkSospesi", "chkManuale", "chkNoZero"}) {
        QVERIFY2(!m_f->controllo<QCheckBox>(QString::fromLatin1(nome))->isChecked(), nome);
        QVERIFY2(m_f->controllo<QCheckBox>(QString::fromLatin1(nome))->isEnabled(), nome);
    }
    auto *attive = m_f->controllo<QCheckBox>(QStringLiteral("chkAttive"));
    auto *fine = m_f->controllo<QCheckBox>(QStringLiteral("chkFineAss"));
    auto *sospesi = m_f->controllo<QCheckBox>(QStringLiteral("chkSospesi"));
    fine->setChecked(true);
    sospesi->setChecked(true);
    attive->setChecked(true);
    QVERIFY(!fine->isChecked() && !fine->isEnabled());
    QVERIFY(!sospesi->isChecked() && !sospesi->isEnabled());
    attive->setChecked(false);
    QVERIFY(fine->isEnabled() && sospesi->isEnabled());

    // A known code shows its description.
    imposta({QStringLiteral("txtSigla=CONT")});
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel0"))->text(), QStringLiteral("Contabilità"));
    QCOMPARE(m_a->messaggi.testi(), QStringList());

    // The boxes last from one run to the next.
    imposta({QStringLiteral("chkManuale=1")});
    m_f->ok();
    QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkManuale"))->isChecked());
    QCOMPARE(m_f->frame()->Visualizza(), 2);
}

void TestImportiMensili::selezione_data()
{
    QTest::addColumn<QStringList>("impostazioni");
    QTest::addColumn<QStringList>("note"); // the subscriptions listed, in the list's order
    QTest::addColumn<QString>("sottotitolo");

    // Order: the customer without a row first (no key), then BIANCHI, ROSSI, VERDI.
    QTest::newRow("nessuna spunta") << QStringList() << QStringList{"n9", "n3", "n4", "n1", "n2", "n8", "n7"}
                                    << QStringLiteral("Prestazioni");
    QTest::newRow("attive") << QStringList{"chkAttive=1"} << QStringList{"n9", "n3", "n1", "n2", "n8", "n7"}
                            << QStringLiteral("Prestazioni Attive");
    QTest::newRow("fine assistenza") << QStringList{"chkFineAss=1"} << QStringList{"n4"}
                                     << QStringLiteral("Prestazioni con Fine Assistenza");
    QTest::newRow("sospesi") << QStringList{"chkSospesi=1"} << QStringList{"n3", "n4"}
                             << QStringLiteral("Prestazioni Clienti Sospesi");
    QTest::newRow("fine e sospesi") << QStringList{"chkFineAss=1", "chkSospesi=1"} << QStringList{"n4"}
                                    << QStringLiteral("Prestazioni Clienti Sospesi con Fine Assistenza");
    QTest::newRow("manuali") << QStringList{"chkManuale=1"} << QStringList{"n2"}
                             << QStringLiteral("Prestazioni con Importi Manuali");
    QTest::newRow("anche a zero") << QStringList{"chkNoZero=1"}
                                  << QStringList{"n9", "n3", "n4", "n1", "n2", "n5", "n8", "n6", "n7"}
                                  << QStringLiteral("Prestazioni (comprende Importi a Zero)");
    QTest::newRow("una prestazione") << QStringList{"txtSigla=PAGHE"} << QStringList{"n4", "n2"}
                                     << QStringLiteral("Prestazioni");
    QTest::newRow("sigla con apostrofo") << QStringList{"txtSigla=O'K", "chkNoZero=1"} << QStringList{"n6"}
                                         << QStringLiteral("Prestazioni (comprende Importi a Zero)");
}

void TestImportiMensili::selezione()
{
    QFETCH(QStringList, impostazioni);
    QFETCH(QStringList, note);
    QFETCH(QString, sottotitolo);

    dati();
    apri();
    imposta(impostazioni);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(AbbonamentiDiProva::pdf().size(), 1);
    const QList<Parola> parole = AbbonamentiDiProva::parole();
    QCOMPARE(Note(parole), note);
    QCOMPARE(
        LetturaStampa::Testo(LetturaStampa::Riga(parole, LetturaStampa::Prima(parole, QStringLiteral("Prestazioni")))),
        sottotitolo);
    QCOMPARE(LetturaStampa::Testo(LetturaStampa::Riga(parole, LetturaStampa::Prima(parole, QStringLiteral("Elenco")))),
             QStringLiteral("Elenco Addebiti Periodici al 15/06/2026"));
}

void TestImportiMensili::righe()
{
    dati();
    apri();
    m_f->ok();
    const QList<Parola> parole = AbbonamentiDiProva::parole();
    const QString dieci = QStringLiteral(" 10 10 10 10 10 10 10 10 10 10 10 10 ");
    const QString zeri = QStringLiteral(" 0 0 0 0 0 0 0 0 0 0 0 0 ");
    QCOMPARE(LetturaStampa::Testo(LetturaStampa::Riga(parole, LetturaStampa::Prima(parole, QStringLiteral("Cliente")))),
             QStringLiteral("Cliente Prov Prestazione Imp.man. GEN FEB MAR APR MAG GIU LUG AGO SET OTT NOV DIC NOTE"));
    // No customer cells for a code without a customer.
    QCOMPARE(Linea(parole, QStringLiteral("n9")), QStringLiteral("CONT") + dieci + QStringLiteral("n9"));
    // The name cut to 34; the customer only on its first line.
    QCOMPARE(Linea(parole, QStringLiteral("n3")),
             QStringLiteral("346 BIANCHI E FIGLI SOCIETA A RESPONSA TO CONT") + dieci + QStringLiteral("n3"));
    // A unit amount of 0: listed with zero amounts.
    QCOMPARE(Linea(parole, QStringLiteral("n4")), QStringLiteral("PAGHE") + zeri + QStringLiteral("n4"));
    QCOMPARE(Linea(parole, QStringLiteral("n1")),
             QStringLiteral("345 ROSSI SRL MI CONT") + dieci + QStringLiteral("n1"));
    QCOMPARE(Linea(parole, QStringLiteral("n2")), QStringLiteral("PAGHE (*) 12,5 0 0 0 0 0 0 0 0 0 0 0 n2"));
    // The province of the first address row; an empty month is 0.
    QCOMPARE(Linea(parole, QStringLiteral("n8")),
             QStringLiteral("347 VERDI BO CONT 0 10 10 10 10 10 10 10 10 10 10 10 n8"));
    // A service missing from Programmi: zero amounts.
    QCOMPARE(Linea(parole, QStringLiteral("n7")), QStringLiteral("XYZ") + zeri + QStringLiteral("n7"));
    // Each line is followed by an empty one; the subscription without a
    // service (between n4 and n1) prints one empty line more.
    const auto y = [&parole](const char *nota) { return LetturaStampa::Prima(parole, QString::fromLatin1(nota)).y0; };
    const double passo = y("n2") - y("n1");
    QVERIFY(passo > 4);
    QCOMPARE(qRound((y("n4") - y("n3")) * 10), qRound(passo * 10));
    QCOMPARE(qRound((y("n1") - y("n4")) * 10), qRound(passo * 15));
    // The footer: 8 subscriptions (the one without a service too) and the month totals.
    QCOMPARE(LetturaStampa::DopoEtichetta(parole, QStringLiteral("Tot. Addebiti")),
             QStringLiteral("8 43 40 40 40 40 40 40 40 40 40 40 40"));
}

void TestImportiMensili::pagine()
{
    m_a->programma({});
    m_a->abbonato({});
    // Manual amounts: services that Programmi does not have.
    const int n = 70;
    for (int i = 1; i <= n; ++i) {
        AbbonamentiDiProva::Abbonamento a;
        a.sigla = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
        a.note = QStringLiteral("r%1").arg(i);
        m_a->abbonamento(a);
    }
    m_a->db()->Esegui(QStringLiteral("UPDATE Abbonamenti SET ImportiManuali = 1, Importo01 = ?"),
                      {euro("1000,5").comeVariant()});
    apri();
    m_f->ok();
    const QList<Parola> parole = AbbonamentiDiProva::parole();
    const int pagine = LetturaStampa::Pagine(parole);
    QVERIFY(pagine >= 2);
    int finora = 0;
    for (int p = 1; p <= pagine; ++p) {
        for (const Parola &w : parole)
            if (w.pagina == p && w.testo.startsWith(QLatin1Char('r')))
                ++finora;
        // The count and the totals reached by the end of the page.
        QString atteso =
            QString::number(finora) + QLatin1Char(' ') + (euro("1000,5") * finora).formatta(QStringLiteral("#,##0"));
        for (int m = 2; m <= 12; ++m)
            atteso += QLatin1Char(' ') + QString::number(finora);
        QCOMPARE(LetturaStampa::DopoEtichetta(parole, QStringLiteral("Tot. Addebiti"), p), atteso);
    }
    QCOMPARE(finora, n);
}

void TestImportiMensili::interrotta()
{
    // Cancelled after the first subscription: the job ends with what was printed.
    dati();
    m_a->stampaInPdf(1);
    apri();
    m_f->ok();
    const QList<Parola> parole = AbbonamentiDiProva::parole();
    QCOMPARE(Note(parole), QStringList{QStringLiteral("n9")});
    QCOMPARE(LetturaStampa::DopoEtichetta(parole, QStringLiteral("Tot. Addebiti")),
             QStringLiteral("1 10 10 10 10 10 10 10 10 10 10 10 10"));
}

void TestImportiMensili::messaggi_data()
{
    QTest::addColumn<QStringList>("impostazioni");
    QTest::addColumn<QString>("guasto"); // a table taken away before the run
    QTest::addColumn<QString>("messaggio");

    QTest::newRow("nessun record") << QStringList{"txtSigla=VUOTO"} << QString()
                                   << QStringLiteral("Nessun record da stampare!");
    QTest::newRow("sigla inesistente") << QStringList{"txtSigla=NOPE"} << QString()
                                       << QStringLiteral("Sigla programma inesistente!");
    // A failing read stops the run: no list with empty provinces.
    QTest::newRow("lettura fallita") << QStringList() << QStringLiteral("RubricaSedi") << QStringLiteral("RubricaSedi");
}

void TestImportiMensili::messaggi()
{
    QFETCH(QStringList, impostazioni);
    QFETCH(QString, guasto);
    QFETCH(QString, messaggio);

    dati();
    apri();
    // A code refused when its field is left is told then, once: the OK that
    // follows only takes the user back to the field.
    m_a->messaggi.azzera();
    imposta(impostazioni);
    if (!guasto.isEmpty())
        m_a->db()->Esegui(QStringLiteral("DROP TABLE ") + guasto);
    m_f->ok();
    QVERIFY2(!m_a->messaggi.testi().isEmpty(), "nessun messaggio");
    QVERIFY2(m_a->messaggi.testi().constFirst().contains(messaggio), qPrintable(m_a->messaggi.testi().join('\n')));
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QVERIFY(AbbonamentiDiProva::pdf().isEmpty());
    QCOMPARE(m_f->frame()->Visualizza(), 2);
}

PROVA_MAIN(TestImportiMensili)
} // namespace tst_importimensili

#include "tst_importimensili.moc"
