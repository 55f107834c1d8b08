// The subscriptions list window offscreen on a real company, opened as the
// printing folder registers it: its card, the two restrictions that exclude
// each other, the service check, and the list read back from the PDF
// (headings, customer groups, dates, columns, count), an empty selection, a
// cancelled job and a selection that cannot be read.
#include "support/AbbonamentiDiProva.h"
#include "support/FinestraDiProva.h"
#include "support/LetturaStampa.h"

#include "common/Connessione.h"
#include "common/tqGestioneTabelle.h"
#include "framework/tqExplorerBar.h"
#include "platform/cMotoreStampa.h"
#include "printing/RegistraStampa.h"
#include "printing/frmStampaAbbonamenti.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_abbonamenti {

using namespace LetturaStampa;
using ParolePdf::Parola;

namespace {

// Expected both as the window title and as the title of its message boxes.
const QString Titolo = QStringLiteral("Stampa Abbonamenti");

// The lines of a page from top to bottom, each as its words joined by one blank.
QStringList Righe(const QList<Parola> &parole, int pagina)
{
    // Sorting by top edge alone is enough to find the lines, because Riga puts the words of each
    // one in order from left to right.
    QList<Parola> p;
    for (const Parola &w : parole)
        if (w.pagina == pagina)
            p.append(w);
    std::sort(p.begin(), p.end(), [](const Parola &a, const Parola &b) { return a.y0 < b.y0; });
    QStringList righe;
    QList<Parola> riga;
    for (const Parola &w : p) {
        // A word more than 1 mm below the first word of the current line opens a new one. Riga
        // then rebuilds the finished line from that first word with its own 1 mm tolerance, so the
        // two limits have to change together.
        if (!riga.isEmpty() && w.y0 - riga.first().y0 > 1) {
            righe << Testo(Riga(parole, riga.first()));
            riga.clear();
        }
        riga.append(w);
    }
    // The last line has no following word to close it, so it is added here.
    if (!riga.isEmpty())
        righe << Testo(Riga(parole, riga.first()));
    return righe;
}

} // namespace

// Each test function, and each row of a data-driven one, runs between init and cleanup on a
// company and a window holder of its own, so a test may drop a table or delete rows freely. The
// usual path is to adjust the data, call apri, fill the card with imposta, confirm with ok and
// compare the PDF through Righe. The window is created only in apri, which lets a test change the
// database or script a cancellation before it exists.
class TestFrmStampaAbbonamenti : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds these slots by name: init and cleanup surround each run, and a slot ending in
    // _data supplies the rows of the test with the same name.
    void init();
    void cleanup();
    void scheda();
    void restrizioni();
    void siglaInesistente();
    void stampa_data();
    void stampa();
    void impaginazione();
    void gruppi();
    void nessunRecord();
    void annullata_data();
    void annullata();
    void letturaFallita();

private:
    void apri();
    void imposta(const QStringList &impostazioni);

    // Declared before m_f, so that it is destroyed after it: the window holder keeps a pointer to
    // the messaggi of this object.
    std::unique_ptr<AbbonamentiDiProva> m_a;
    std::unique_ptr<FinestraDiProva<frmStampaAbbonamenti>> m_f;
};

// Today 10/06/2024. ROSSI SRL (345, Milano, 02 1234): CONT active and PAGHE
// ending today; BIANCHI SPA (12): SITO ended yesterday; a customer with a
// name of 40 characters and no address row (7): CONT without dates; a
// subscription of a customer that does not exist (999): CONT.
void TestFrmStampaAbbonamenti::init()
{
    // The company has to exist first, as the window holder is given the address of its messaggi.
    m_a = std::make_unique<AbbonamentiDiProva>();
    m_f = std::make_unique<FinestraDiProva<frmStampaAbbonamenti>>(&m_a->messaggi);
    QVERIFY(m_a->paginaMenu(QStringLiteral("mnuStampaAbbonamenti.HTM")));

    // One object is reused, so each program inherits what is not reassigned. PAGHE changes only
    // code and description and stays in the first program's group, while SITO moves to WEB; the
    // row "raggruppamento" of stampa_data depends on this.
    AbbonamentiDiProva::Programma p;
    m_a->programma(p);
    p.sigla = QStringLiteral("PAGHE");
    p.descrizione = QStringLiteral("Paghe");
    m_a->programma(p);
    p.sigla = QStringLiteral("SITO");
    p.descrizione = QStringLiteral("Sito");
    p.raggruppamento = QStringLiteral("WEB");
    m_a->programma(p);

    m_a->abbonato({});
    AbbonamentiDiProva::Abbonato b;
    b.codice = 12;
    b.ragioneSociale = QStringLiteral("BIANCHI SPA");
    b.comune = QStringLiteral("Torino");
    b.telefono = QStringLiteral("011 5");
    m_a->abbonato(b);
    // The name is 4+1+10+1+10+1+10+1+2 = 40 characters long. The list prints 35 of them: 27 up to
    // the third block, then its first 8 letters, which is why the expected text ends in ABCDEFGH.
    AbbonamentiDiProva::Abbonato z;
    z.codice = 7;
    z.ragioneSociale = QStringLiteral("ZETA ABCDEFGHIJ ABCDEFGHIJ ABCDEFGHIJ XX");
    z.sede = false;
    m_a->abbonato(z);

    // Also reused from row to row: PAGHE and SITO keep the first row's avviamento, 15/03/24, and
    // SITO keeps the start date given to PAGHE, 01/01/24.
    AbbonamentiDiProva::Abbonamento a;
    m_a->abbonamento(a); // 345 CONT 15/03/24 01/04/24
    a.sigla = QStringLiteral("PAGHE");
    a.inizio = QDate(2024, 1, 1);
    // Ends exactly on the test's today, the boundary between the two restrictions: the expected
    // lists leave it out of the active ones and show it among those out of service.
    a.fine = QDate(2024, 6, 10);
    m_a->abbonamento(a);
    a.codRubrica = 12;
    a.sigla = QStringLiteral("SITO");
    a.fine = QDate(2024, 6, 9);
    m_a->abbonamento(a);
    a.codRubrica = 7;
    a.sigla = QStringLiteral("CONT");
    // The assignment runs from right to left and clears all three dates. The next row, for
    // customer 999, sets only avviamento again and so prints a single date.
    a.avviamento = a.inizio = a.fine = std::nullopt;
    m_a->abbonamento(a);
    a.codRubrica = 999;
    a.avviamento = QDate(2020, 2, 1);
    m_a->abbonamento(a);
}

void TestFrmStampaAbbonamenti::cleanup()
{
    // The window goes first, while the messaggi it refers to still exist.
    m_f.reset();
    m_a.reset();
}

void TestFrmStampaAbbonamenti::apri()
{
    // The window as the printing folder registers it.
    std::function<QWidget *(QWidget *)> fabbrica;
    // RegistraStampa hands over a factory for each window name; only the one under test is kept,
    // and an unregistered name leaves fabbrica empty for the check below.
    RegistraStampa([&](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QLatin1String("frmStampaAbbonamenti"))
            fabbrica = std::move(f);
    });
    QVERIFY(fabbrica);
    QVERIFY(m_f->adotta(qobject_cast<frmStampaAbbonamenti *>(fabbrica(nullptr))));
    m_f->mostra();
    // Startup must be over before the view is compared; if it fails, the messages collected until
    // then are shown in the test result.
    QVERIFY2(m_f->attendiAvvio(), qPrintable(m_f->messaggiAvvio().join(QLatin1Char('|'))));
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
}

void TestFrmStampaAbbonamenti::imposta(const QStringList &impostazioni)
{
    // Settings are applied in the order given. "txtSigla=CONT" splits at the first "=" into the
    // control name and its value, and a further "=" would stay in the value.
    for (const QString &i : impostazioni) {
        const QString nome = i.section(QLatin1Char('='), 0, 0);
        const QString valore = i.section(QLatin1Char('='), 1);
        QWidget *c = m_f->controllo(nome);
        // The text is set directly, without the key events that siglaInesistente sends. For a
        // button only "1" means checked, and a control of another type is left as it is.
        if (auto *box = qobject_cast<QLineEdit *>(c))
            box->setText(valore);
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            b->setChecked(valore == QLatin1String("1"));
    }
}

void TestFrmStampaAbbonamenti::scheda()
{
    apri();
    QCOMPARE(m_f->finestra()->windowTitle(), Titolo);
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtSigla"))->text(), QString());
    // Both restrictions start unchecked and enabled, the state from which restrizioni makes them
    // exclude each other.
    for (const char *nome : {"chkGruppo", "chkAttivo", "chkFineAss"}) {
        QVERIFY2(!m_f->controllo<QCheckBox>(QString::fromLatin1(nome))->isChecked(), nome);
        QVERIFY2(m_f->controllo<QCheckBox>(QString::fromLatin1(nome))->isEnabled(), nome);
    }
    QVERIFY(m_f->frame()->aDati(0).HaElencoF4());
    QCOMPARE(m_f->controllo<QCheckBox>(QStringLiteral("chkAttivo"))->text(), QStringLiteral("Solo Abbonamenti Attivi"));
    QCOMPARE(m_f->controllo<QCheckBox>(QStringLiteral("chkFineAss"))->text(),
             QStringLiteral("Solo Abbonamenti Fuori Assistenza"));
    QCOMPARE(m_f->controllo<QCheckBox>(QStringLiteral("chkGruppo"))->text(),
             QStringLiteral("Inserisci tutti i programmi del Raggruppamento"));
}

void TestFrmStampaAbbonamenti::restrizioni()
{
    apri();
    auto *attivo = m_f->controllo<QCheckBox>(QStringLiteral("chkAttivo"));
    auto *fine = m_f->controllo<QCheckBox>(QStringLiteral("chkFineAss"));
    // The click goes 5 pixels from the left edge, on the box itself: a QCheckBox reacts only over
    // its indicator and label, and the centre of a wide control can lie beyond them.
    QTest::mouseClick(attivo, Qt::LeftButton, {}, QPoint(5, attivo->height() / 2));
    QVERIFY(attivo->isChecked());
    QVERIFY(!fine->isEnabled());
    // Unchecking comes before the opposite case, because a disabled check box ignores mouse clicks
    // and the next click on fine would do nothing.
    QTest::mouseClick(attivo, Qt::LeftButton, {}, QPoint(5, attivo->height() / 2));
    QVERIFY(fine->isEnabled());
    QTest::mouseClick(fine, Qt::LeftButton, {}, QPoint(5, fine->height() / 2));
    QVERIFY(fine->isChecked());
    QVERIFY(!attivo->isEnabled());
    // The filter is read while attivo is disabled and unchecked, so just one restriction reaches
    // the selection, together with the date it is measured against.
    QVERIFY(!m_f->finestra()->Filtro().soloAttivi);
    QVERIFY(m_f->finestra()->Filtro().soloFuoriAssistenza);
    QCOMPARE(m_f->finestra()->Filtro().oggi, QDate(2024, 6, 10));
}

void TestFrmStampaAbbonamenti::siglaInesistente()
{
    apri();
    auto *sigla = m_f->controllo<QLineEdit>(QStringLiteral("txtSigla"));
    // A known code shows its description.
    sigla->setFocus();
    // Typed in lower case on purpose of the comparison below: after Return the field holds the
    // code in capitals, and the label shows the description stored by init.
    QTest::keyClicks(sigla, QStringLiteral("sito"));
    QTest::keyClick(sigla, Qt::Key_Return);
    QCOMPARE(sigla->text(), QStringLiteral("SITO"));
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel0"))->text(), QStringLiteral("Sito"));
    QCOMPARE(m_a->messaggi.conteggio(), 0);

    // An unknown one is refused on confirm: nothing printed, the card stays.
    sigla->setText(QStringLiteral("XYZ"));
    // The code was put in with setText, without Return, so it is the confirmation itself that has
    // to refuse it.
    m_f->ok();
    QVERIFY(m_a->messaggi.testi().contains(QStringLiteral("Sigla programma inesistente!")));
    QVERIFY(AbbonamentiDiProva::pdf().isEmpty());
    QVERIFY(m_f->finestra());
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
}

// Each row gives the card settings and the whole page expected from the data of init. Righe joins
// words with one blank whatever the printed gap, so "( 345)" only says that "(" and "345)" are
// separate words; the real distances are measured in impaginazione. Customer text appears on the
// first line of a group only, and the count at the bottom is of customers, not of subscriptions.
void TestFrmStampaAbbonamenti::stampa_data()
{
    QTest::addColumn<QStringList>("impostazioni"); // "control=value" in order
    QTest::addColumn<QStringList>("righe");        // the lines of the page, words joined by one blank

    const QString rossi = QStringLiteral("ROSSI SRL ( 345) - Milano - Tel. 02 1234");
    const QString conta = QStringLiteral("Numero Clienti: %1");
    const QString tratto(55, QLatin1Char('-'));
    const QString pagina = QStringLiteral("Pag. 1");
    const QString colonne = QStringLiteral("Cliente Programma Avviam Inizio Fine");
    const QString titolo = QStringLiteral("Elenco Abbonamenti al 10/06/2024");
    const QString tutti = QStringLiteral("Elenco completo programmi");
    // The missing customer first: no text, not counted, before the first group.
    const QString orfano = QStringLiteral("CONT 01/02/20");
    // The name cut to 35, no address row, no dates.
    const QString zeta = QStringLiteral("ZETA ABCDEFGHIJ ABCDEFGHIJ ABCDEFGH ( 7) CONT");
    // Five subscriptions but three customers: the two of ROSSI form one group, so PAGHE stands
    // without a name, and the line of customer 999 is not counted.
    QTest::newRow("tutti") << QStringList()
                           << QStringList{titolo,
                                          tutti,
                                          colonne,
                                          orfano,
                                          QStringLiteral("BIANCHI SPA ( 12) - Torino - Tel. 011 5 SITO 15/03/24 "
                                                         "01/01/24 09/06/24"),
                                          rossi + QStringLiteral(" CONT 15/03/24 01/04/24"),
                                          QStringLiteral("PAGHE 15/03/24 01/01/24 10/06/24"),
                                          zeta,
                                          tratto,
                                          conta.arg(3),
                                          pagina};
    // Without SITO the customer BIANCHI disappears, and with PAGHE gone ROSSI has a single line;
    // ROSSI and ZETA make the count 2.
    QTest::newRow("un programma") << QStringList{QStringLiteral("txtSigla=CONT")}
                                  << QStringList{titolo,
                                                 QStringLiteral("Programma: CONT"),
                                                 colonne,
                                                 orfano,
                                                 rossi + QStringLiteral(" CONT 15/03/24 01/04/24"),
                                                 zeta,
                                                 tratto,
                                                 conta.arg(2),
                                                 pagina};
    // The code given is PAGHE, yet the CONT lines appear too because both programs share a group.
    // SITO belongs to WEB and stays out.
    QTest::newRow("raggruppamento")
        << QStringList{QStringLiteral("txtSigla=PAGHE"), QStringLiteral("chkGruppo=1")}
        << QStringList{titolo,
                       QStringLiteral("Programma: PAGHE (+ tutti i programmi del Raggruppamento di appartenenza)"),
                       colonne,
                       orfano,
                       rossi + QStringLiteral(" CONT 15/03/24 01/04/24"),
                       QStringLiteral("PAGHE 15/03/24 01/01/24 10/06/24"),
                       zeta,
                       tratto,
                       conta.arg(2),
                       pagina};
    // Only the CONT of ROSSI, started on 01/04/24 and without an end, is active. PAGHE ends today
    // and is left out, and so are the two subscriptions that have no start date.
    QTest::newRow("attivi") << QStringList{QStringLiteral("chkAttivo=1")}
                            << QStringList{titolo,
                                           QStringLiteral("- Solo Abbonamenti Attivi -"),
                                           tutti,
                                           colonne,
                                           rossi + QStringLiteral(" CONT 15/03/24 01/04/24"),
                                           tratto,
                                           conta.arg(1),
                                           pagina};
    // Subscriptions without an end date are missing, so two lines remain, ended yesterday and
    // today. PAGHE is now the first line of ROSSI and therefore carries the customer text that it
    // lacks in the complete list.
    QTest::newRow("fuori assistenza") << QStringList{QStringLiteral("chkFineAss=1")}
                                      << QStringList{titolo,
                                                     QStringLiteral("- Solo Abbonamenti Fuori Assistenza -"),
                                                     tutti,
                                                     colonne,
                                                     QStringLiteral("BIANCHI SPA ( 12) - Torino - Tel. 011 5 SITO "
                                                                    "15/03/24 01/01/24 09/06/24"),
                                                     rossi + QStringLiteral(" PAGHE 15/03/24 01/01/24 10/06/24"),
                                                     tratto,
                                                     conta.arg(2),
                                                     pagina};
}

void TestFrmStampaAbbonamenti::stampa()
{
    QFETCH(QStringList, impostazioni);
    QFETCH(QStringList, righe);

    apri();
    imposta(impostazioni);
    m_f->ok();
    // Messages are compared first, so an unexpected one shows its text in the failure before the
    // PDF checks are reached.
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(AbbonamentiDiProva::pdf().size(), 1);
    const QList<Parola> parole = AbbonamentiDiProva::parole();
    QCOMPARE(Pagine(parole), 1);
    QCOMPARE(Righe(parole, 1), righe);
}

// Checks positions in mm, which the comparison of words in stampa cannot see: columns, captions,
// blanks and the centring of the heading. Small tolerances absorb rounding in the PDF.
void TestFrmStampaAbbonamenti::impaginazione()
{
    apri();
    m_f->ok();
    const QList<Parola> parole = AbbonamentiDiProva::parole();
    QVERIFY(!parole.isEmpty());
    // Landscape: the page number ends at x 290 of a 297 mm wide page.
    const Parola pagina = Prima(parole, QStringLiteral("Pag."));
    QVERIFY2(qAbs(Riga(parole, pagina).last().x1 - 290) < 0.5, qPrintable(QString::number(pagina.x0)));
    QVERIFY(pagina.y0 > 190);
    // The columns: the customer at 5, the service at 120, the dates at 140, 155 and 170.
    const Parola rossi = Prima(parole, QStringLiteral("ROSSI"));
    QVERIFY(qAbs(rossi.x0 - 5) < 0.5);
    const QList<Parola> riga = Riga(parole, rossi);
    // Fixes the thirteen words of the line before they are addressed by index: the last three are
    // CONT and two dates, and words 2 to 4 are "(", "345)" and "-".
    QCOMPARE(Testo(riga), QStringLiteral("ROSSI SRL ( 345) - Milano - Tel. 02 1234 CONT 15/03/24 01/04/24"));
    QVERIFY(qAbs(riga.at(riga.size() - 3).x0 - 120) < 0.5);
    QVERIFY(qAbs(riga.at(riga.size() - 2).x0 - 140) < 0.5);
    QVERIFY(qAbs(riga.at(riga.size() - 1).x0 - 155) < 0.5);
    // The ROSSI line has no end date, so the column at 170 is checked on the line of BIANCHI.
    const Parola fine = Prima(parole, QStringLiteral("09/06/24"));
    QVERIFY(qAbs(fine.x0 - 170) < 0.5);
    // The captions on the line at 30 mm, above the rule at 33.
    const Parola cliente = Prima(parole, QStringLiteral("Cliente"));
    QVERIFY2(cliente.y0 > 29.5 && cliente.y1 < 33.5, qPrintable(QString::number(cliente.y0)));
    QVERIFY(rossi.y0 > 33);
    // One blank after "(", two between "Milano" and the code's closing ") " and " - ".
    const Parola aperta = riga.at(2);
    // At 8 points a blank is about 0.78 mm wide, so a tolerance of 0.2 tells one blank from two.
    const Parola codice = riga.at(3);
    QCOMPARE(aperta.testo, QStringLiteral("("));
    QVERIFY2(qAbs(codice.x0 - aperta.x1 - Spazi(1, 8)) < 0.2, qPrintable(QString::number(codice.x0 - aperta.x1)));
    const Parola trattino = riga.at(4);
    QCOMPARE(trattino.testo, QStringLiteral("-"));
    QVERIFY2(qAbs(trattino.x0 - codice.x1 - Spazi(2, 8)) < 0.2, qPrintable(QString::number(trattino.x0 - codice.x1)));
    // Two blanks between the colon and the count.
    const Parola numero = Prima(parole, QStringLiteral("Clienti:"));
    const QList<Parola> conteggio = Riga(parole, numero);
    QCOMPARE(conteggio.last().testo, QStringLiteral("3"));
    QVERIFY2(qAbs(conteggio.last().x0 - numero.x1 - Spazi(2, 8)) < 0.2,
             qPrintable(QString::number(conteggio.last().x0 - numero.x1)));
    // The heading centred on the page.
    const Parola titolo = Prima(parole, QStringLiteral("Elenco"));
    // "Elenco" also begins the line below the heading; Prima takes the word that comes first in
    // the list. The middle of a 297 mm page is 148.5, compared with the midpoint between the left
    // edge of the first word and the right edge of the last.
    const QList<Parola> rigaTitolo = Riga(parole, titolo);
    QVERIFY(qAbs((rigaTitolo.first().x0 + rigaTitolo.last().x1) / 2 - 148.5) < 1);
}

void TestFrmStampaAbbonamenti::gruppi()
{
    // A customer of code 0 first, then two customers with the same sort key
    // whose services interleave: every change of code is a new group.
    m_a->db()->Esegui(QStringLiteral("DELETE FROM Abbonamenti"));
    // Reused for the three customers. From the second on there is no address row, so their text is
    // just name and code.
    AbbonamentiDiProva::Abbonato c;
    c.codice = 0;
    c.ragioneSociale = QStringLiteral("ZERO");
    c.chiaveRicerca = QStringLiteral("AAA");
    m_a->abbonato(c);
    c.chiaveRicerca = QStringLiteral("STESSA");
    c.sede = false;
    c.codice = 1;
    c.ragioneSociale = QStringLiteral("UNO");
    m_a->abbonato(c);
    c.codice = 2;
    c.ragioneSociale = QStringLiteral("DUE");
    m_a->abbonato(c);
    // The codes of the services ascend in the order of insertion, so B, C, D come out in the same
    // sequence whichever of the two decides between equal sort keys.
    const struct
    {
        qint64 cliente;
        const char *sigla;
    } righe[] = {{0, "A"}, {1, "B"}, {2, "C"}, {1, "D"}};
    for (const auto &r : righe) {
        AbbonamentiDiProva::Abbonamento a;
        a.codRubrica = r.cliente;
        a.sigla = QString::fromLatin1(r.sigla);
        // Without these dates each expected line ends at the service code.
        a.avviamento = a.inizio = std::nullopt;
        m_a->abbonamento(a);
    }
    apri();
    m_f->ok();
    // The first three lines, title, selection and captions, are skipped. Code 0 prints no customer
    // text and is not counted, while UNO opens a group twice, so the count is 3 for two customers.
    QCOMPARE(Righe(AbbonamentiDiProva::parole(), 1).mid(3),
             (QStringList{QStringLiteral("A"), QStringLiteral("UNO ( 1) B"), QStringLiteral("DUE ( 2) C"),
                          QStringLiteral("UNO ( 1) D"), QString(55, QLatin1Char('-')),
                          QStringLiteral("Numero Clienti: 3"), QStringLiteral("Pag. 1")}));
}

void TestFrmStampaAbbonamenti::nessunRecord()
{
    apri();
    // The only SITO subscription ended on 09/06/24, the day before the test's today, so the two
    // settings together select nothing.
    imposta({QStringLiteral("txtSigla=SITO"), QStringLiteral("chkAttivo=1")});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun record da stampare!")});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QVERIFY(AbbonamentiDiProva::pdf().isEmpty());
}

// The number of lines printed before the cancellation is given by passo. Both cases still leave a
// PDF with headings and page number; they differ in whether the rule and the count are printed.
void TestFrmStampaAbbonamenti::annullata_data()
{
    QTest::addColumn<int>("passo");
    QTest::addColumn<QStringList>("righe");

    const QStringList testa{QStringLiteral("Elenco Abbonamenti al 10/06/2024"),
                            QStringLiteral("Elenco completo programmi"),
                            QStringLiteral("Cliente Programma Avviam Inizio Fine")};
    // Cancelled after the second line: the job ends there, without the count.
    QTest::newRow("dopo una riga") << 2
                                   << testa + QStringList{QStringLiteral("CONT 01/02/20"),
                                                          QStringLiteral("BIANCHI SPA ( 12) - Torino - Tel. 011 5 "
                                                                         "SITO 15/03/24 01/01/24 09/06/24"),
                                                          QStringLiteral("Pag. 1")};
    // Cancelled before the first line: no line, and the closing lines.
    QTest::newRow("prima delle righe") << 0
                                       << testa + QStringList{QString(55, QLatin1Char('-')),
                                                              QStringLiteral("Numero Clienti: 0"),
                                                              QStringLiteral("Pag. 1")};
}

void TestFrmStampaAbbonamenti::annullata()
{
    QFETCH(int, passo);
    QFETCH(QStringList, righe);

    // Scripted before ok, which runs the whole job: the PDF is complete when it returns.
    m_a->stampaInPdf(passo);
    apri();
    m_f->ok();
    QCOMPARE(AbbonamentiDiProva::pdf().size(), 1);
    QCOMPARE(Righe(AbbonamentiDiProva::parole(), 1), righe);
}

void TestFrmStampaAbbonamenti::letturaFallita()
{
    // The customers' addresses cannot be read: a message, and no list at all.
    m_a->db()->Esegui(QStringLiteral("DROP TABLE RubricaSedi"));
    apri();
    m_f->ok();
    // One message only, and just its opening sentence is compared; if that differs, the whole text
    // is shown in the test result.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(
        m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Impossibile leggere gli abbonamenti da stampare.")),
        qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QVERIFY(AbbonamentiDiProva::pdf().isEmpty());
}

PROVA_MAIN(TestFrmStampaAbbonamenti)
} // namespace tst_abbonamenti

#include "tst_abbonamenti.moc"
