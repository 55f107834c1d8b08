// The export marks: the choice that moves the start of the next transfer
// (one boundary statement per kind, on real rows), and the four windows
// driven offscreen: positioned on the first row waiting, "S"/"N" on the
// current row, the question and its answers, the rights of the export.
#include "support/AziendaEsportazione.h"
#include "support/FinestraDiProva.h"

#include "exchange/ArchivioControlloEsportazione.h"
#include "exchange/frmControlloEsportazione.h"
#include "framework/tqAmbienteFrame.h"
#include "support/RaccoltaProve.h"

#include <QTableView>
#include <QtTest>

#include <memory>

namespace tst_controlloesportazione {

using Tipo = ArchivioControlloEsportazione::Tipo;

namespace {

// The rows of a case, by name: "c99" a customer of code 99, "f2024/3" an
// invoice number 3 of 2024, "n2024/3" a credit note, "a2024/3" a
// self-invoice (numbering 6), "i2024-05-10" a collection of that day; a
// trailing "*" stores the row marked.
struct Righe
{
    // The names are kept without their "*", so a row is found in the same way whether it was
    // stored marked or not.
    QHash<QString, std::pair<QString, qint32>> id; // name -> (table, ID)
};

Righe Scrivi(const AziendaEsportazione &a, const QStringList &nomi)
{
    Righe r;
    // Collections need a document to belong to, and invoices need customer 1. Both rows are stored
    // marked, so they are not waiting for export, and with a date in 2020 and code 1 they come
    // before the rows of the cases. They stay out of the result, so no comparison sees them.
    const qint32 fattura = a.documento(1, 9999, QDate(2020, 1, 1), "1.00", 1, 1, true);
    a.cliente(1, QStringLiteral("Base"), QString(), QString(), true);
    for (QString nome : nomi) {
        const bool marcato = nome.endsWith(QLatin1Char('*'));
        if (marcato)
            nome.chop(1);
        const QChar tipo = nome.at(0);
        const QString resto = nome.mid(1);
        if (tipo == QLatin1Char('c')) {
            r.id[nome] = {QStringLiteral("Rubrica"), a.cliente(resto.toLongLong(), QStringLiteral("Cliente ") + resto,
                                                               QString(), QString(), marcato)};
        } else if (tipo == QLatin1Char('i')) {
            // The date is the first ten characters; what follows just keeps the names apart.
            // "i2024-05-10a" and "i2024-05-10b" are two collections of 10 May, whose IDs follow
            // the order of writing.
            r.id[nome] = {QStringLiteral("Incassi"), a.incasso(fattura, QDate::fromString(resto.left(10), Qt::ISODate),
                                                               "1.00", QString(), marcato)};
        } else {
            // "n2024/3" becomes number 3 of 1 June 2024 with sign -1 and numbering 1; "a2024/3"
            // has sign 1 and numbering 6. The day is the same for every document, so within a year
            // the number alone sets the order.
            const QStringList parti = resto.split(QLatin1Char('/'));
            const int segno = tipo == QLatin1Char('n') ? -1 : 1;
            const int sezionale = tipo == QLatin1Char('a') ? 6 : 1;
            r.id[nome] = {QStringLiteral("FattureEmesse"),
                          a.documento(1, parti.at(1).toLongLong(), QDate(parti.at(0).toInt(), 6, 1), "1.00", segno,
                                      sezionale, marcato)};
        }
    }
    return r;
}

// The names of the rows marked, in the order given.
QStringList Marcati(const AziendaEsportazione &a, const Righe &r, const QStringList &nomi)
{
    // The marks are read from the database again, not from what was written. The result follows
    // the order of the names given, so an expected list must keep the order of the case's rows,
    // not that of the export.
    QStringList m;
    for (QString nome : nomi) {
        if (nome.endsWith(QLatin1Char('*')))
            nome.chop(1);
        const auto &[tabella, id] = r.id.value(nome);
        if (a.esportato(tabella, id))
            m << nome;
    }
    return m;
}

// The frame's side with user accounts in use and the rights of the export
// given by the test.
class AmbienteConAccount : public AmbienteFinestre
{
public:
    bool AccountAttivi() const override { return true; }
    std::optional<QString> DirittiChiave(const QString &chiave) const override
    {
        // Other keys get an empty text, so the rights set by the test reach the window through
        // this key alone.
        return chiave == QLatin1String("EsportazioneDati") ? std::optional<QString>(diritti)
                                                           : std::optional<QString>(QString());
    }
    QString diritti;
};

} // namespace

// Every data row of a test gets a company of its own, made by init and destroyed by cleanup, so
// marks moved by one case cannot reach the next.
class TestControlloEsportazione : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scelta_data();
    void scelta();
    void primoDaEsportare_data();
    void primoDaEsportare();
    void finestra_data();
    void finestra();
    void tasti_data();
    void tasti();
    void domanda_data();
    void domanda();
    void diritti_data();
    void diritti();

private:
    std::unique_ptr<AziendaEsportazione> m_a;
};

void TestControlloEsportazione::init()
{
    m_a = std::make_unique<AziendaEsportazione>();
    m_a->copiaPagine({QStringLiteral("mnuControlloRubrica.HTM"), QStringLiteral("mnuControlloFatture.HTM"),
                      QStringLiteral("mnuControlloNoteCredito.HTM"), QStringLiteral("mnuControlloIncassi.HTM")});
}

void TestControlloEsportazione::cleanup()
{
    // The windows are local to the tests and are gone by now. They are given a pointer to the
    // company's messages, so the company has to outlive them.
    m_a.reset();
}

void TestControlloEsportazione::scelta_data()
{
    // The cases pin down one rule with two directions. Choosing an unmarked row marks the rows of
    // its kind that come before it and leaves it and the later ones alone; choosing a marked row
    // takes the mark from it and from the later ones and leaves the earlier ones alone.
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("scelta");
    QTest::addColumn<QStringList>("marcati"); // after the choice

    // Compared as text, "99" would come after "100" and stay unmarked; as a number it comes before
    // and gets the mark.
    QTest::newRow("codici come numeri") << Tipo::Rubrica << QStringList{"c99", "c100", "c1000"} << "c100"
                                        << QStringList{"c99"};
    // c7 and c8 lose their marks. c5 comes before but was not marked, and the choice of a marked
    // row does not mark it, so nothing is left.
    QTest::newRow("cliente marcato: lui e i successivi")
        << Tipo::Rubrica << QStringList{"c5", "c7*", "c8*", "c9"} << "c7" << QStringList{};
    QTest::newRow("precedente non marcato resta")
        << Tipo::Rubrica << QStringList{"c5", "c6*", "c7*"} << "c7" << QStringList{"c6"};
    // c5 gets the mark as an earlier row; c7 keeps its own, since choosing an unmarked row clears
    // nothing.
    QTest::newRow("successivo marcato resta")
        << Tipo::Rubrica << QStringList{"c5", "c6", "c7*"} << "c6" << QStringList{"c5", "c7"};
    // The year counts before the number: 50 of 2023 is earlier than 2 of 2024, and 1 of 2025 is
    // later.
    QTest::newRow("fatture per anno e numero")
        << Tipo::Fatture << QStringList{"f2023/50", "f2024/1", "f2024/2", "f2024/3", "f2025/1"} << "f2024/2"
        << QStringList{"f2023/50", "f2024/1"};
    // n2024/1 and a2024/1 would come before f2024/5 by year and number, but they are of other
    // kinds and stay unmarked.
    QTest::newRow("fattura: note e autofatture intatte")
        << Tipo::Fatture << QStringList{"f2024/1", "n2024/1", "a2024/1", "f2024/5", "n2024/9*", "a2024/9*"} << "f2024/5"
        << QStringList{"f2024/1", "n2024/9", "a2024/9"};
    // f2024/2 and f2025/1 lose their marks; the credit note and the self-invoice of 2025 are later
    // too, but keep theirs.
    QTest::newRow("fattura marcata: le successive")
        << Tipo::Fatture << QStringList{"f2024/1*", "f2024/2*", "f2025/1*", "n2025/1*", "a2025/3*"} << "f2024/2"
        << QStringList{"f2024/1", "n2025/1", "a2025/3"};
    QTest::newRow("nota: fatture intatte")
        << Tipo::NoteCredito << QStringList{"n2023/4", "f2023/1", "n2024/1", "f2024/7*"} << "n2024/1"
        << QStringList{"n2023/4", "f2024/7"};
    // Within 10 May the lower ID comes first, so "a" is marked and "b", the chosen one, is not.
    // The row of 9 May was written after both and has a higher ID, yet it is marked: the date
    // counts before the ID.
    QTest::newRow("incassi dello stesso giorno per ID")
        << Tipo::Incassi << QStringList{"i2024-05-10a", "i2024-05-10b", "i2024-05-09", "i2024-05-11"} << "i2024-05-10b"
        << QStringList{"i2024-05-10a", "i2024-05-09"};
    // The same order in the other direction: "b" shares the day of "a" but has a higher ID, so it
    // loses its mark together with 11 May.
    QTest::newRow("incasso marcato") << Tipo::Incassi
                                     << QStringList{"i2024-05-09*", "i2024-05-10a*", "i2024-05-10b*", "i2024-05-11*"}
                                     << "i2024-05-10a" << QStringList{"i2024-05-09"};
}

void TestControlloEsportazione::scelta()
{
    QFETCH(Tipo, tipo);
    QFETCH(QStringList, righe);
    QFETCH(QString, scelta);
    QFETCH(QStringList, marcati);
    const Righe r = Scrivi(*m_a, righe);
    ArchivioControlloEsportazione archivio(m_a->connessione(), tipo);
    const auto riga = archivio.Leggi(r.id.value(scelta).second);
    QVERIFY(riga);
    (void)archivio.Scegli(*riga);
    // All the rows of the case are compared, not just the chosen one, so a mark moved on a row of
    // another kind fails the test too.
    QCOMPARE(Marcati(*m_a, r, righe), marcati);
}

void TestControlloEsportazione::primoDaEsportare_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("primo"); // "" none
    // c3 is already marked, and 4 comes before 10 although c10 was written first and would also
    // come first as text.
    QTest::newRow("clienti") << Tipo::Rubrica << QStringList{"c10", "c3*", "c4"} << "c4";
    // The credit note and the self-invoice of 2023 are earlier but not of this kind; f2024/1 wins
    // over f2024/2 by number, against the order of writing.
    QTest::newRow("fatture") << Tipo::Fatture << QStringList{"n2023/1", "a2023/1", "f2024/2", "f2024/1"} << "f2024/1";
    QTest::newRow("note") << Tipo::NoteCredito << QStringList{"f2023/1", "n2024/2", "n2024/1*"} << "n2024/2";
    QTest::newRow("tutti marcati") << Tipo::Incassi << QStringList{"i2024-01-01*"} << "";
}

void TestControlloEsportazione::primoDaEsportare()
{
    QFETCH(Tipo, tipo);
    QFETCH(QStringList, righe);
    QFETCH(QString, primo);
    const Righe r = Scrivi(*m_a, righe);
    const std::optional<qint64> id = ArchivioControlloEsportazione(m_a->connessione(), tipo).PrimoDaEsportare();
    if (primo.isEmpty())
        QVERIFY(!id);
    else
        QCOMPARE(id.value_or(0), qint64(r.id.value(primo).second));
}

void TestControlloEsportazione::finestra_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("primo");   // where the list stands when it opens
    QTest::addColumn<QString>("scelta");  // the row chosen
    QTest::addColumn<quint8>("risposta"); // the answer to the question
    QTest::addColumn<QStringList>("marcati");

    // Choosing c5 marks c4, while c3 was marked from the start; c5 itself stays waiting as the new
    // first row.
    QTest::newRow("clienti, sì") << Tipo::Rubrica << QStringList{"c3*", "c4", "c5"} << "c4"
                                 << "c5" << quint8(tqSistema::vbYes) << QStringList{"c3", "c4"};
    QTest::newRow("clienti, no") << Tipo::Rubrica << QStringList{"c3*", "c4", "c5"} << "c4"
                                 << "c5" << quint8(tqSistema::vbNo) << QStringList{"c3"};
    // The chosen invoice is marked, so it loses its mark and becomes the start of the next
    // transfer; no row is left marked.
    QTest::newRow("fatture, sì") << Tipo::Fatture << QStringList{"f2024/1*", "f2024/2", "n2024/1"} << "f2024/2"
                                 << "f2024/1" << quint8(tqSistema::vbYes) << QStringList{};
    QTest::newRow("note, sì") << Tipo::NoteCredito << QStringList{"n2024/1", "n2024/2", "f2024/1"} << "n2024/1"
                              << "n2024/2" << quint8(tqSistema::vbYes) << QStringList{"n2024/1"};
    QTest::newRow("incassi, sì") << Tipo::Incassi << QStringList{"i2024-05-01", "i2024-05-02"} << "i2024-05-01"
                                 << "i2024-05-02" << quint8(tqSistema::vbYes) << QStringList{"i2024-05-01"};
}

void TestControlloEsportazione::finestra()
{
    QFETCH(Tipo, tipo);
    QFETCH(QStringList, righe);
    QFETCH(QString, primo);
    QFETCH(QString, scelta);
    QFETCH(quint8, risposta);
    QFETCH(QStringList, marcati);
    // The rows must be there before the window opens, because it looks for the first row waiting
    // when it opens.
    const Righe r = Scrivi(*m_a, righe);
    FinestraDiProva<frmControlloEsportazione> f(&m_a->messaggi);
    f.apri(tipo);
    QCOMPARE(f->windowTitle().isEmpty(), false);
    QCOMPARE(f.frame()->ButtonOK()->text(), QStringLiteral("&Seleziona"));
    QCOMPARE(f.frame()->IDRecord(), r.id.value(primo).second);

    QVERIFY(f.frame()->PosizionaRecord(r.id.value(scelta).second));
    // The answer is prepared before OK is pressed, since the question is asked and answered inside
    // that call.
    m_a->messaggi.rispondi({risposta});
    f.ok();
    // The second button, No, is the default, so a hasty Enter moves no mark.
    QCOMPARE(m_a->messaggi.richieste().first().stile,
             int(tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2));
    QCOMPARE(m_a->messaggi.richieste().first().titolo, f->windowTitle());
    QCOMPARE(Marcati(*m_a, r, righe), marcati);
    if (risposta == tqSistema::vbYes) {
        // The first message is the question itself, checked above, so it is skipped here. The
        // window may close a little after the call returns, and may even be destroyed, hence the
        // wait and the test for null.
        QCOMPARE(m_a->messaggi.testi().mid(1), QStringList{QStringLiteral("Operazione eseguita con successo!")});
        QVERIFY(QTest::qWaitFor([&] { return !f.finestra() || !f.finestra()->isVisible(); }));
    } else {
        // After a No the question is the sole message, and the window stays open and ready for
        // another choice.
        QCOMPARE(m_a->messaggi.conteggio(), 1);
        QVERIFY(f.finestra()->isVisible());
        QVERIFY(f.frame()->ButtonOK()->isEnabled());
    }
}

void TestControlloEsportazione::tasti_data()
{
    QTest::addColumn<QChar>("tasto");
    QTest::addColumn<bool>("marcato"); // the current row, that started unmarked ("c5") or marked ("c6*")
    QTest::addColumn<QString>("riga");
    QTest::newRow("S") << QChar('S') << true << "c5";
    QTest::newRow("s") << QChar('s') << true << "c5";
    QTest::newRow("N") << QChar('N') << false << "c6";
    QTest::newRow("n") << QChar('n') << false << "c6";
    QTest::newRow("S su marcato") << QChar('S') << true << "c6";
    QTest::newRow("N su non marcato") << QChar('n') << false << "c5";
    // Any other key must leave the mark alone, which takes both starting states to show: c6 stays
    // marked here and c5 stays unmarked in the next case.
    QTest::newRow("altra lettera") << QChar('x') << true << "c6";
    QTest::newRow("cifra") << QChar('1') << false << "c5";
}

void TestControlloEsportazione::tasti()
{
    QFETCH(QChar, tasto);
    QFETCH(bool, marcato);
    QFETCH(QString, riga);
    const Righe r = Scrivi(*m_a, {"c5", "c6*", "c7"});
    FinestraDiProva<frmControlloEsportazione> f(&m_a->messaggi);
    f.apri(Tipo::Rubrica);
    const qint32 id = r.id.value(riga).second;
    QVERIFY(f.frame()->PosizionaRecord(id));
    // The key goes to the list, where the current row is the one positioned just before.
    QTest::keyClick(f.controllo<QTableView>(QStringLiteral("dbgElenco")), tasto.toLatin1());
    QCOMPARE(m_a->esportato(QStringLiteral("Rubrica"), id), marcato);
    // Marking a single row neither moves the list to another row nor asks or tells anything.
    QCOMPARE(f.frame()->IDRecord(), id);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // The other rows are as they were.
    for (const QString &altra : {QStringLiteral("c5"), QStringLiteral("c6"), QStringLiteral("c7")})
        if (altra != riga)
            QCOMPARE(m_a->esportato(QStringLiteral("Rubrica"), r.id.value(altra).second), altra == "c6");
}

void TestControlloEsportazione::domanda_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QString>("testo");
    QTest::newRow("clienti") << Tipo::Rubrica
                             << "Sei sicuro di voler esportare i clienti a partire da \r\n7 - Cliente & Co?";
    QTest::newRow("fatture") << Tipo::Fatture
                             << "Sei sicuro di voler esportare le fatture a partire dalla numero 12 del 03/02/2024?";
    QTest::newRow("note") << Tipo::NoteCredito
                          << "Sei sicuro di voler esportare le note di credito a partire dalla numero 4 del "
                             "05/02/2024?";
    QTest::newRow("incassi") << Tipo::Incassi
                             << "Sei sicuro di voler esportare gli incassi a partire dal 06/03/2024\r\nrelativo al "
                                "cliente 7 - Cliente & Co?";
    // The document of this collection belongs to code 8, which no customer has: code and name are
    // both left empty around the dash, and the question is still asked.
    QTest::newRow("incasso senza cliente") << Tipo::Incassi
                                           << "Sei sicuro di voler esportare gli incassi a partire dal "
                                              "07/03/2024\r\nrelativo al cliente  - ?";
}

void TestControlloEsportazione::domanda()
{
    QFETCH(Tipo, tipo);
    QFETCH(QString, testo);
    // This test writes its own rows instead of calling Scrivi, so this is the one customer in the
    // table and the query below can take its ID without a condition.
    m_a->cliente(7, QStringLiteral("Cliente & Co"));
    const qint32 f1 = m_a->documento(7, 12, QDate(2024, 2, 3), "10.00");
    const qint32 n1 = m_a->documento(7, 4, QDate(2024, 2, 5), "10.00", -1);
    const qint32 i1 = m_a->incasso(f1, QDate(2024, 3, 6), "10.00");
    const qint32 orfano = m_a->documento(8, 1, QDate(2024, 3, 1), "10.00");
    const qint32 i2 = m_a->incasso(orfano, QDate(2024, 3, 7), "10.00");
    // Both collection cases have the same kind, so the date in the expected text tells which of
    // the two rows to choose.
    const qint32 id = tipo == Tipo::Rubrica   ? qint32(m_a->valore(QStringLiteral("SELECT ID FROM Rubrica")).toInt())
                      : tipo == Tipo::Fatture ? f1
                      : tipo == Tipo::NoteCredito              ? n1
                      : testo.contains(QLatin1String("07/03")) ? i2
                                                               : i1;
    FinestraDiProva<frmControlloEsportazione> f(&m_a->messaggi);
    f.apri(tipo);
    QVERIFY(f.frame()->PosizionaRecord(id));
    // With a No the question stays the sole message, and the whole list of texts can be compared
    // with it.
    m_a->messaggi.rispondi({tqSistema::vbNo});
    f.ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{testo});
}

void TestControlloEsportazione::diritti_data()
{
    QTest::addColumn<QString>("diritti"); // of "EsportazioneDati"
    QTest::addColumn<bool>("consentito");
    // The two texts differ in the third digit alone, so that digit decides both the single mark
    // and the choice.
    QTest::newRow("modifica") << "11110000" << true;
    QTest::newRow("senza modifica") << "11010000" << false;
}

void TestControlloEsportazione::diritti()
{
    QFETCH(QString, diritti);
    QFETCH(bool, consentito);
    const Righe r = Scrivi(*m_a, {"c5", "c6"});
    // Declared before the window, the environment is destroyed after it.
    AmbienteConAccount ambiente;
    ambiente.diritti = diritti;
    FinestraDiProva<frmControlloEsportazione> f(&m_a->messaggi,
                                                FinestraDiProva<frmControlloEsportazione>::Ambiente::Condiviso);
    f.apri(Tipo::Rubrica);

    // A single mark.
    QVERIFY(f.frame()->PosizionaRecord(r.id.value("c5").second));
    QTest::keyClick(f.controllo<QTableView>(QStringLiteral("dbgElenco")), 'S');
    QCOMPARE(m_a->esportato(QStringLiteral("Rubrica"), r.id.value("c5").second), consentito);

    // A choice.
    m_a->messaggi.azzera();
    QVERIFY(f.frame()->PosizionaRecord(r.id.value("c6").second));
    // The Yes is prepared even where the right is missing: if the question were asked all the
    // same, the choice of c6 would go through and mark c5, and the checks at the end would see it.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    f.ok();
    if (consentito) {
        // The question and the notice of success.
        QCOMPARE(m_a->messaggi.conteggio(), 2);
        return;
    }
    // The refusal comes in place of the question, not after it.
    QCOMPARE(m_a->messaggi.testi(), QStringList{frmControlloEsportazione::MessaggioNonAbilitato});
    QVERIFY(!m_a->esportato(QStringLiteral("Rubrica"), r.id.value("c5").second));
    QVERIFY(f.finestra()->isVisible());
}

PROVA_MAIN(TestControlloEsportazione)
} // namespace tst_controlloesportazione

#include "tst_controlloesportazione.moc"
