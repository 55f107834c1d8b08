// The slip window offscreen on a company with a few documents: its card and
// defaults, the year check, the range box, the group check, and its OK
// driven through the frame's button, the slips read back from the PDF.
#include "support/AmbienteFinestre.h"
#include "support/AziendaStampa.h"
#include "support/LetturaStampa.h"

#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "framework/tqExplorerBar.h"
#include "platform/cMotoreStampa.h"
#include "printing/RegistraStampa.h"
#include "printing/frmStampaBollettini.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace tg = tqGestioneTabelle;
using namespace LetturaStampa;

namespace {

const QString Titolo = QStringLiteral("Stampa Bollettini");

} // namespace

class TestFrmStampaBollettini : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void predefiniti();
    void senzaDocumenti();
    void anno_data();
    void anno();
    void intervallo();
    void gruppo();
    void conferma_data();
    void conferma();
    void letturaFallita();
    void registrazione();

private:
    // 2023: invoice 5; 2024: invoices 3 and 12 (Rossi, group G1) and credit
    // note 20; 2025: credit note 1, the newest document.
    void documenti();
    void apri();
    // The user leaves the year field.
    void lasciaAnno();
    template <class T> T *controllo(const char *nome) const
    {
        T *c = m_w->findChild<T *>(QString::fromLatin1(nome));
        if (!c)
            qFatal("controllo %s mancante", nome);
        return c;
    }
    tqExplorerBar *f() const { return m_w->tqExplorerBar1(); }

    std::unique_ptr<AziendaStampa> m_a;
    std::unique_ptr<AmbienteFinestre> m_ambiente;
    QPointer<frmStampaBollettini> m_w;
};

void TestFrmStampaBollettini::init()
{
    m_a = std::make_unique<AziendaStampa>();
    m_ambiente = std::make_unique<AmbienteFinestre>();
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    QVERIFY(m_a->paginaMenu(QStringLiteral("mnuStampaBollettini.HTM")));
}

void TestFrmStampaBollettini::cleanup()
{
    delete m_w;
    m_ambiente.reset();
    m_a.reset();
}

void TestFrmStampaBollettini::documenti()
{
    AziendaStampa::Cliente rossi;
    rossi.codice = 345;
    rossi.ragioneSociale = QStringLiteral("ROSSI SRL");
    rossi.codGruppo = QStringLiteral("G1");
    m_a->cliente(rossi);
    m_a->gruppo(QStringLiteral("G1"), QStringLiteral("Gruppo uno"));
    const struct
    {
        qint64 numero;
        QDate data;
        int segno;
    } documenti[] = {{5, QDate(2023, 6, 1), 1},
                     {12, QDate(2024, 3, 15), 1},
                     {3, QDate(2024, 1, 10), 1},
                     {20, QDate(2024, 12, 20), -1},
                     {1, QDate(2025, 1, 5), -1}};
    for (const auto &d : documenti) {
        AziendaStampa::Testata t;
        t.numero = d.numero;
        t.data = d.data;
        t.segno = d.segno;
        t.codRubrica = 345;
        t.importo = Currency::daUnita(d.numero);
        m_a->fattura(t);
    }
}

void TestFrmStampaBollettini::apri()
{
    m_w = new frmStampaBollettini;
    m_w->show();
    if (!QTest::qWaitFor([this] { return f()->Inizializzato(); }, 10000))
        qWarning() << "avvio non concluso" << m_a->messaggi.testi();
    QCOMPARE(f()->Visualizza(), 2);
    m_a->messaggi.azzera();
}

void TestFrmStampaBollettini::lasciaAnno()
{
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(controllo<QLineEdit>("txtAnno"), &uscita);
}

void TestFrmStampaBollettini::predefiniti()
{
    documenti();
    apri();
    QCOMPARE(m_w->windowTitle(), Titolo);
    QCOMPARE(f()->aDatis().Conteggio(), 9);
    // The newest document is a credit note of 2025: its year all the same.
    QCOMPARE(controllo<QLineEdit>("txtAnno")->text(), QStringLiteral("2025"));
    QCOMPARE(controllo<QLineEdit>("txtRiga")->text(), QStringLiteral("55"));
    QCOMPARE(controllo<QLineEdit>("txtColonna")->text(), QString());
    QVERIFY(controllo<QRadioButton>("optAlfabetico")->isChecked());
    QVERIFY(!controllo<QRadioButton>("optNumFattura")->isChecked());
    QVERIFY(!controllo<QCheckBox>("chkNominativi")->isChecked());
    QVERIFY(!controllo<QLineEdit>("txtDal")->isEnabled());
    QVERIFY(!controllo<QLineEdit>("txtAl")->isEnabled());
    QCOMPARE(controllo<QLineEdit>("txtDal")->text() + controllo<QLineEdit>("txtAl")->text(), QString());
    QCOMPARE(controllo<QLineEdit>("txtGruppo")->text(), QString());
    const QStringList etichette{QStringLiteral("Anno Fatture"),
                                QStringLiteral("Ordine alfabetico"),
                                QStringLiteral("Ordine per numero fattura"),
                                QStringLiteral("Intervallo bollettini"),
                                QStringLiteral("Fattura iniziale"),
                                QStringLiteral("Fattura finale"),
                                QStringLiteral("Posizionamento verticale"),
                                QStringLiteral("Posizionamento orizzontale"),
                                QStringLiteral("Gruppo")};
    for (int i = 0; i < etichette.size(); ++i)
        QCOMPARE(f()->aDati(i).Etichetta(), etichette.at(i));
    QCOMPARE(f()->aDati(0).ControlloAssociato(), controllo<QLineEdit>("txtAnno"));
    QCOMPARE(f()->aDati(8).ControlloAssociato(), controllo<QLineEdit>("txtGruppo"));
    QVERIFY(f()->aDati(8).HaElencoF4());
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestFrmStampaBollettini::senzaDocumenti()
{
    apri();
    QCOMPARE(controllo<QLineEdit>("txtAnno")->text(), QString());
    QCOMPARE(controllo<QLineEdit>("txtRiga")->text(), QString());
    QVERIFY(controllo<QRadioButton>("optAlfabetico")->isChecked());
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestFrmStampaBollettini::anno_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QStringList>("messaggi");

    // Leaving a good year, even unchanged, starts the range again.
    QTest::newRow("invariato") << QStringLiteral("2024") << QStringList();
    QTest::newRow("senza fatture") << QStringLiteral("2019")
                                   << QStringList{QStringLiteral("Non esistono fatture per l'anno 2019")};
    // Only credit notes: the year passes here.
    QTest::newRow("solo note di credito") << QStringLiteral("2025") << QStringList();
    QTest::newRow("vuoto") << QString() << QStringList{QStringLiteral("Non esistono fatture per l'anno ")};
}

void TestFrmStampaBollettini::anno()
{
    QFETCH(QString, anno);
    QFETCH(QStringList, messaggi);

    documenti();
    apri();
    auto *txtAnno = controllo<QLineEdit>("txtAnno");
    txtAnno->setText(QStringLiteral("2024"));
    controllo<QCheckBox>("chkNominativi")->setChecked(true);
    QCOMPARE(controllo<QLineEdit>("txtDal")->text(), QStringLiteral("3"));
    txtAnno->setText(anno);
    lasciaAnno();
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    if (!messaggi.isEmpty()) {
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    }
    QVERIFY(!controllo<QCheckBox>("chkNominativi")->isChecked());
    QVERIFY(!controllo<QLineEdit>("txtDal")->isEnabled());
    QCOMPARE(controllo<QLineEdit>("txtDal")->text(), QString());
    QCOMPARE(controllo<QLineEdit>("txtAl")->text(), QString());
}

void TestFrmStampaBollettini::intervallo()
{
    documenti();
    apri();
    auto *chk = controllo<QCheckBox>("chkNominativi");
    auto *dal = controllo<QLineEdit>("txtDal");
    auto *al = controllo<QLineEdit>("txtAl");
    controllo<QLineEdit>("txtAnno")->setText(QStringLiteral("2024"));
    // The lowest and highest numbers of the year, the credit note included.
    chk->setChecked(true);
    QVERIFY(dal->isEnabled() && al->isEnabled());
    QCOMPARE(dal->text(), QStringLiteral("3"));
    QCOMPARE(al->text(), QStringLiteral("20"));
    // Unticking keeps the numbers.
    dal->setText(QStringLiteral("12"));
    chk->setChecked(false);
    QVERIFY(!dal->isEnabled() && !al->isEnabled());
    QCOMPARE(dal->text(), QStringLiteral("12"));
    QCOMPARE(al->text(), QStringLiteral("20"));
    QCOMPARE(m_w->Parametri().dal, std::optional<qint64>(12));
    QCOMPARE(m_w->Parametri().al, std::optional<qint64>(20));
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestFrmStampaBollettini::gruppo()
{
    documenti();
    apri();
    auto *txtGruppo = controllo<QLineEdit>("txtGruppo");
    auto *etichetta = controllo<QLabel>("etcLabel86");
    txtGruppo->setText(QStringLiteral("XX"));
    emit txtGruppo->editingFinished();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Gruppo inesistente!")});
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    m_a->messaggi.azzera();
    txtGruppo->setText(QStringLiteral("G1"));
    emit txtGruppo->editingFinished();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(etichetta->text(), QStringLiteral("Gruppo uno"));
}

void TestFrmStampaBollettini::conferma_data()
{
    QTest::addColumn<QStringList>("impostazioni"); // "control=value" in order
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QStringList>("pagine"); // the invoice number read on each page

    QTest::newRow("anno") << QStringList{QStringLiteral("txtAnno=2024")} << QString()
                          << QStringList{QStringLiteral("3"), QStringLiteral("12")};
    // The range stays in force with its box unticked.
    QTest::newRow("intervallo senza spunta")
        << QStringList{QStringLiteral("txtAnno=2024"), QStringLiteral("chkNominativi=1"), QStringLiteral("txtDal=4"),
                       QStringLiteral("chkNominativi=0")}
        << QString() << QStringList{QStringLiteral("12")};
    QTest::newRow("per numero con gruppo")
        << QStringList{QStringLiteral("txtAnno=2024"), QStringLiteral("optNumFattura=1"),
                       QStringLiteral("txtGruppo=G1")}
        << QString() << QStringList{QStringLiteral("3"), QStringLiteral("12")};
    QTest::newRow("solo note di credito")
        << QStringList() << QStringLiteral("Nessun bollettino da stampare!") << QStringList();
}

void TestFrmStampaBollettini::conferma()
{
    QFETCH(QStringList, impostazioni);
    QFETCH(QString, messaggio);
    QFETCH(QStringList, pagine);

    documenti();
    apri();
    for (const QString &i : impostazioni) {
        const QString nome = i.section(QLatin1Char('='), 0, 0);
        const QString valore = i.section(QLatin1Char('='), 1);
        QWidget *c = m_w->findChild<QWidget *>(nome);
        QVERIFY2(c, qPrintable(nome));
        if (auto *box = qobject_cast<QLineEdit *>(c))
            box->setText(valore);
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            b->setChecked(valore == QLatin1String("1"));
    }
    QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    if (!messaggio.isEmpty()) {
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
        QVERIFY(AziendaStampa::pdf().isEmpty());
        return;
    }
    QCOMPARE(AziendaStampa::pdf().size(), 1);
    const QList<Parola> parole = AziendaStampa::parole();
    QCOMPARE(Pagine(parole), int(pagine.size()));
    for (int i = 0; i < pagine.size(); ++i)
        QVERIFY2(Pagina(parole, i + 1).contains(QStringLiteral("n° ") + pagine.at(i) + QStringLiteral(" del")),
                 qPrintable(Pagina(parole, i + 1)));
}

// A selection that cannot be read prints nothing and keeps the card.
void TestFrmStampaBollettini::letturaFallita()
{
    documenti();
    apri();
    m_a->db()->Esegui(QStringLiteral("ALTER TABLE RubricaSedi RENAME TO RubricaSediAltrove"));
    QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi().size(), 1);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QVERIFY(AziendaStampa::pdf().isEmpty());
    QVERIFY(m_w);
    QCOMPARE(f()->Visualizza(), 2);
}

// Both command keys name this window; the printing folder registers it under that name.
void TestFrmStampaBollettini::registrazione()
{
    std::function<QWidget *(QWidget *)> fabbrica;
    RegistraStampa([&](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QLatin1String("frmStampaBollettini"))
            fabbrica = std::move(f);
    });
    QVERIFY(fabbrica);
    std::unique_ptr<QWidget> finestra(fabbrica(nullptr));
    QVERIFY(qobject_cast<frmStampaBollettini *>(finestra.get()));
    QCOMPARE(finestra->windowTitle(), Titolo);
}

QTEST_MAIN(TestFrmStampaBollettini)
#include "tst_bollettini_finestra.moc"
