// The slip window offscreen on a company with a few documents: its card and
// defaults, the year check, the range box, the group check, and its OK
// driven through the frame's button, the slips read back from the PDF.
#include "support/AziendaStampa.h"
#include "support/FinestraDiProva.h"
#include "support/LetturaStampa.h"

#include "common/tqGestioneTabelle.h"
#include "framework/tqExplorerBar.h"
#include "platform/cMotoreStampa.h"
#include "printing/RegistraStampa.h"
#include "printing/frmStampaBollettini.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace tst_bollettini_finestra {

namespace tg = tqGestioneTabelle;
using namespace LetturaStampa;

namespace {

// Expected both as the window's title and as the title of its message boxes.
const QString Titolo = QStringLiteral("Stampa Bollettini");

} // namespace

// Each test writes its documents, opens the window and works on the controls by name. Messages are
// collected by the company object instead of waiting for a user, so a test can compare them all
// afterwards; most tests also check that no unexpected one came up.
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

    std::unique_ptr<AziendaStampa> m_a;
    // Holds a pointer to the messages inside m_a, so it is declared after it: members are
    // destroyed in reverse order, and the window goes first.
    std::unique_ptr<FinestraDiProva<frmStampaBollettini>> m_f;
};

void TestFrmStampaBollettini::init()
{
    m_a = std::make_unique<AziendaStampa>();
    // The company must exist by now, because the address of its messages is passed on.
    m_f = std::make_unique<FinestraDiProva<frmStampaBollettini>>(&m_a->messaggi);
    // A failure here makes Qt Test skip the test function for that row.
    QVERIFY(m_a->paginaMenu(QStringLiteral("mnuStampaBollettini.HTM")));
}

void TestFrmStampaBollettini::cleanup()
{
    // The window is closed before the company whose messages it refers to.
    m_f.reset();
    m_a.reset();
}

void TestFrmStampaBollettini::documenti()
{
    AziendaStampa::Cliente rossi;
    // The same code is given to every document below; it links them to this customer and, through
    // it, to group G1.
    rossi.codice = 345;
    rossi.ragioneSociale = QStringLiteral("ROSSI SRL");
    rossi.codGruppo = QStringLiteral("G1");
    m_a->cliente(rossi);
    m_a->gruppo(QStringLiteral("G1"), QStringLiteral("Gruppo uno"));
    // Invoice 12 is written before 3, so finding 3 first in print is due to the selection's
    // ordering. Credit note 20 has the highest number of 2024: it shows up in the proposed range
    // but never in print.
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
    m_f->apri();
    // letturaFallita() looks for this same value after a failed OK to tell that the card is still
    // there. As the check sits in a helper, a failure returns only from apri() and the test
    // carries on.
    QCOMPARE(m_f->frame()->Visualizza(), 2);
}

void TestFrmStampaBollettini::lasciaAnno()
{
    // Setting the text from code doesn't move the focus, so the event that starts the year check
    // is sent by hand. sendEvent() delivers it at once: any message is already collected on
    // return.
    QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(m_f->controllo<QLineEdit>(QStringLiteral("txtAnno")), &uscita);
}

void TestFrmStampaBollettini::predefiniti()
{
    // The documents have to be there before the window opens, as its defaults come from them;
    // senzaDocumenti() shows the card without any.
    documenti();
    apri();
    QCOMPARE(m_f->finestra()->windowTitle(), Titolo);
    // Nine fields, matched by the nine labels below: the loop reads aDati(0) to aDati(8), so a
    // field added to the card needs its label here, at the same place.
    QCOMPARE(m_f->frame()->aDatis().Conteggio(), 9);
    // The newest document is a credit note of 2025: its year all the same.
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAnno"))->text(), QStringLiteral("2025"));
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtRiga"))->text(), QStringLiteral("55"));
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtColonna"))->text(), QString());
    QVERIFY(m_f->controllo<QRadioButton>(QStringLiteral("optAlfabetico"))->isChecked());
    QVERIFY(!m_f->controllo<QRadioButton>(QStringLiteral("optNumFattura"))->isChecked());
    QVERIFY(!m_f->controllo<QCheckBox>(QStringLiteral("chkNominativi"))->isChecked());
    QVERIFY(!m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->isEnabled());
    QVERIFY(!m_f->controllo<QLineEdit>(QStringLiteral("txtAl"))->isEnabled());
    // The two texts are joined, so the comparison holds only if both are empty.
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->text() +
                 m_f->controllo<QLineEdit>(QStringLiteral("txtAl"))->text(),
             QString());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtGruppo"))->text(), QString());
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
        QCOMPARE(m_f->frame()->aDati(i).Etichetta(), etichette.at(i));
    // The first and the last field are tied to their controls, which pins the two ends of the
    // card's order.
    QCOMPARE(m_f->frame()->aDati(0).ControlloAssociato(), m_f->controllo<QLineEdit>(QStringLiteral("txtAnno")));
    QCOMPARE(m_f->frame()->aDati(8).ControlloAssociato(), m_f->controllo<QLineEdit>(QStringLiteral("txtGruppo")));
    QVERIFY(m_f->frame()->aDati(8).HaElencoF4());
    // Opening on good data must not raise a message.
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestFrmStampaBollettini::senzaDocumenti()
{
    apri();
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAnno"))->text(), QString());
    // Without documents the vertical position stays blank too, instead of the 55 proposed
    // otherwise, and still no message appears.
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtRiga"))->text(), QString());
    QVERIFY(m_f->controllo<QRadioButton>(QStringLiteral("optAlfabetico"))->isChecked());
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
    // The year is appended to the message as typed, so a blank one leaves the text ending with a
    // space.
    QTest::newRow("vuoto") << QString() << QStringList{QStringLiteral("Non esistono fatture per l'anno ")};
}

void TestFrmStampaBollettini::anno()
{
    QFETCH(QString, anno);
    QFETCH(QStringList, messaggi);

    documenti();
    apri();
    auto *txtAnno = m_f->controllo<QLineEdit>(QStringLiteral("txtAnno"));
    txtAnno->setText(QStringLiteral("2024"));
    // Ticking the box fills the range for 2024, first number 3. Without this step the fields would
    // be empty from the start and the checks at the end would prove nothing.
    m_f->controllo<QCheckBox>(QStringLiteral("chkNominativi"))->setChecked(true);
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->text(), QStringLiteral("3"));
    // The new year is only typed here; the check runs when the field is left, on the next line.
    txtAnno->setText(anno);
    lasciaAnno();
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    // The last message is looked at only when one is expected, since otherwise there is none to
    // read.
    if (!messaggi.isEmpty()) {
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    }
    // The outcome is the same for a good and a refused year: box unticked, fields disabled and
    // emptied, so that a range of one year isn't carried over to another.
    QVERIFY(!m_f->controllo<QCheckBox>(QStringLiteral("chkNominativi"))->isChecked());
    QVERIFY(!m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->isEnabled());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->text(), QString());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAl"))->text(), QString());
}

void TestFrmStampaBollettini::intervallo()
{
    documenti();
    apri();
    auto *chk = m_f->controllo<QCheckBox>(QStringLiteral("chkNominativi"));
    auto *dal = m_f->controllo<QLineEdit>(QStringLiteral("txtDal"));
    auto *al = m_f->controllo<QLineEdit>(QStringLiteral("txtAl"));
    // The window opened on 2025 and the field isn't left here, yet ticking gives the numbers of
    // 2024: the range is read from the year shown at that moment.
    m_f->controllo<QLineEdit>(QStringLiteral("txtAnno"))->setText(QStringLiteral("2024"));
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
    // The parameters keep 12 and 20 although the box is unticked and the fields are disabled: what
    // counts is the text in them, as the row "intervallo senza spunta" confirms in print.
    QCOMPARE(m_f->finestra()->Parametri().dal, std::optional<qint64>(12));
    QCOMPARE(m_f->finestra()->Parametri().al, std::optional<qint64>(20));
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestFrmStampaBollettini::gruppo()
{
    documenti();
    apri();
    auto *txtGruppo = m_f->controllo<QLineEdit>(QStringLiteral("txtGruppo"));
    auto *etichetta = m_f->controllo<QLabel>(QStringLiteral("etcLabel86"));
    txtGruppo->setText(QStringLiteral("XX"));
    // QLineEdit doesn't emit editingFinished when its text is set from code, so the group check
    // has to be started by hand.
    emit txtGruppo->editingFinished();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Gruppo inesistente!")});
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    // Cleared so that the check after the good group sees only new messages.
    m_a->messaggi.azzera();
    txtGruppo->setText(QStringLiteral("G1"));
    emit txtGruppo->editingFinished();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // The description written by documenti() appears beside the field once the code is recognised.
    QCOMPARE(etichetta->text(), QStringLiteral("Gruppo uno"));
}

void TestFrmStampaBollettini::conferma_data()
{
    // Order matters: ticking chkNominativi writes 3 and 20 into the range, so txtDal=4 has to come
    // after it or it would be overwritten. With 4 to 20 only invoice 12 is left, the credit note
    // being excluded.
    QTest::addColumn<QStringList>("impostazioni"); // "control=value" in order
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QStringList>("pagine"); // the invoice number read on each page

    // Alphabetical order is in force here, but with a single customer the invoices still come out
    // by number: 3, then 12.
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
    // Nothing is set, so the year stays at the proposed 2025, which holds only credit note 1. The
    // year check lets it through and the lack of slips is found at OK.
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
        // Everything after the first "=" is taken, so a value may contain that sign itself.
        const QString valore = i.section(QLatin1Char('='), 1);
        // Looked up without a type, then handled by what it is: text for a line edit, checked or
        // not for check boxes and option buttons, which share QAbstractButton.
        QWidget *c = m_f->controllo(nome);
        if (auto *box = qobject_cast<QLineEdit *>(c))
            box->setText(valore);
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            b->setChecked(valore == QLatin1String("1"));
    }
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    if (!messaggio.isEmpty()) {
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
        // No file at all, rather than an empty one: the job isn't started when there is nothing to
        // print.
        QVERIFY(AziendaStampa::pdf().isEmpty());
        return;
    }
    // All the slips go into a single PDF, one page each.
    QCOMPARE(AziendaStampa::pdf().size(), 1);
    const QList<Parola> parole = AziendaStampa::parole();
    // Checked before the loop, so that an extra page can't go unnoticed: the loop looks only at
    // the pages expected.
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
    // Renamed after the window has opened, so the defaults are read normally and only the
    // selection at OK, which needs the addresses, fails.
    m_a->db()->Esegui(QStringLiteral("ALTER TABLE RubricaSedi RENAME TO RubricaSediAltrove"));
    m_f->ok();
    // Only the number of messages and the title are checked; the wording of the error is left
    // free.
    QCOMPARE(m_a->messaggi.testi().size(), 1);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QVERIFY(AziendaStampa::pdf().isEmpty());
    // The window must survive the failed OK with its card still shown, so the user can try again.
    QVERIFY(m_f->finestra());
    QCOMPARE(m_f->frame()->Visualizza(), 2);
}

// Both command keys name this window; the printing folder registers it under that name.
void TestFrmStampaBollettini::registrazione()
{
    std::function<QWidget *(QWidget *)> fabbrica;
    // The callback stands in for the program's own register: it receives names with their
    // factories and keeps just the one sought.
    RegistraStampa([&](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QLatin1String("frmStampaBollettini"))
            fabbrica = std::move(f);
    });
    // If the name was never registered the function is empty, and calling it below would throw
    // std::bad_function_call.
    QVERIFY(fabbrica);
    // Created without a parent, so the unique_ptr is its only owner and deletes it at the end.
    std::unique_ptr<QWidget> finestra(fabbrica(nullptr));
    QVERIFY(qobject_cast<frmStampaBollettini *>(finestra.get()));
    QCOMPARE(finestra->windowTitle(), Titolo);
}

PROVA_MAIN(TestFrmStampaBollettini)
} // namespace tst_bollettini_finestra

#include "tst_bollettini_finestra.moc"
