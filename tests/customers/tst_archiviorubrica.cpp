// What the customer card reads, on a real company database: the code
// proposed for a new customer, the customer's record with its annotation and
// suspension, the branches' town line and the order of branches and people.
#include "support/AziendaGruppi.h"

#include "common/Connessione.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/ArchivioRubrica.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_archiviorubrica {

// Exercises the read side of the customer card on a real database that lives for one test run.
// Rows go in through the fixture's helpers, or through plain SQL where a column or a null value is
// needed that the helpers are not used for. They come back through ArchivioRubrica for a single
// customer, and through ArchivioGriglieRubrica for the branches and people. The test methods share
// just the fixture in m_a, which init() builds and cleanup() drops around each of them, so they
// depend on no running order.
class TestArchivioRubrica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void prossimoCodice_data();
    void prossimoCodice();
    void leggi();
    void leggiSenzaNotaNeSospensione();
    void clienteEliminato();
    void sedi_data();
    void sedi();
    void ordineSediEPersone();

private:
    // Builds a new reader at each call on the fixture's connection, so it sees rows the test has
    // just written. It dereferences m_a and therefore works only between init() and cleanup().
    ArchivioRubrica archivio() const { return ArchivioRubrica(m_a->connessione()); }
    std::unique_ptr<AziendaGruppi> m_a;
};

void TestArchivioRubrica::init()
{
    // QtTest runs init() before each data row too, not just before each test method. That is why
    // the rows of sedi() can all create customer 1 without meeting the one before.
    m_a = std::make_unique<AziendaGruppi>();
}

void TestArchivioRubrica::cleanup()
{
    // Runs even after a failed check, which leaves the test method early, so the next row never
    // inherits a half-filled database.
    m_a.reset();
}

void TestArchivioRubrica::prossimoCodice_data()
{
    QTest::addColumn<QList<qint64>>("codici");
    QTest::addColumn<qint64>("atteso");
    // With no customers there is no highest code to add one to; the proposal must then be 1.
    QTest::newRow("nessun cliente") << QList<qint64>{} << qint64(1);
    // Numbers, not texts: 10 is above 2.
    QTest::newRow("1, 2 e 10") << QList<qint64>{1, 2, 10} << qint64(11);
    // The proposal is the highest code plus one: 7 alone gives 8, and the free codes 1 to 6 are
    // not offered.
    QTest::newRow("i buchi restano") << QList<qint64>{7} << qint64(8);
}

void TestArchivioRubrica::prossimoCodice()
{
    QFETCH(QList<qint64>, codici);
    QFETCH(qint64, atteso);
    // The name is derived from the code, so each customer of a row is distinct. An empty list
    // writes nothing and leaves the table as the fixture made it.
    for (qint64 c : codici)
        m_a->cliente(c, QStringLiteral("Cliente %1").arg(c));
    QCOMPARE(archivio().ProssimoCodice(), atteso);
}

void TestArchivioRubrica::leggi()
{
    // The returned value is the row's ID, which the SQL below and Leggi() need; 12 is the
    // customer's code and is checked separately.
    const qint32 id = m_a->cliente(12, QStringLiteral("L'Ortolano srl"), QVariant(), QStringLiteral("DE1234"),
                                   QStringLiteral("RSSMRA80A01H501U"));
    auto c = m_a->connessione();
    // These columns are written in their stored form, which differs from what the record must
    // show: the exemption code carries trailing blanks and the rate is a scaled whole number.
    // Writing them by SQL makes the read do the conversion.
    c->Esegui(QStringLiteral("UPDATE Rubrica SET FEModalita = 4, FEPec = 'a@pec.it', CodSiglaIvaEsenzione = 'N3  ', "
                             "AlqRitAcconto = 200000, DataEsenzione = '2025-03-04', ClientePrivato = 1 WHERE ID = ?"),
              {id});
    // The doubled apostrophe is SQL quoting, so the stored text has a single one, as the check on
    // the note expects.
    c->Esegui(QStringLiteral("INSERT INTO RubricaNote (IDRubrica, Note) VALUES (?, 'Nota d''esempio')"), {id});
    c->Esegui(QStringLiteral("INSERT INTO RubricaVarie (IDRubrica, BloccaFatturazione, DataBlocco, Note) "
                             "VALUES (?, 1, '2026-01-15', 'Insoluto')"),
              {id});

    const std::optional<SchedaCliente> letto = archivio().Leggi(id);
    // A failed QVERIFY returns from the test, so the dereferences below are reached only with a
    // record present.
    QVERIFY(letto);
    QCOMPARE(letto->codice, qint64(12));
    QCOMPARE(letto->ragioneSociale, QStringLiteral("L'Ortolano srl"));
    QCOMPARE(letto->partitaIva, QStringLiteral("DE1234"));
    QCOMPARE(letto->feModalita, 4);
    QCOMPARE(letto->fePec, QStringLiteral("a@pec.it"));
    // Stored as 'N3' and two blanks: the read trims the padding.
    QCOMPARE(letto->codSiglaIvaEsenzione, QStringLiteral("N3"));
    // The stored 200000 must equal 20 units, that is 10000 to the unit. Reading it as a plain
    // number would give 200000.
    QCOMPARE(letto->alqRitAcconto, Currency::daUnita(20));
    QCOMPARE(letto->dataEsenzione, QDate(2025, 3, 4));
    QVERIFY(letto->clientePrivato);
    // Compared as an optional, so a missing note and an empty one would both fail, and
    // differently.
    QCOMPARE(letto->note, std::optional<QString>(QStringLiteral("Nota d'esempio")));
    QVERIFY(letto->sospensione);
    QVERIFY(letto->sospensione->bloccaFatturazione);
    QCOMPARE(letto->sospensione->dataBlocco, QDate(2026, 1, 15));
    QCOMPARE(letto->sospensione->note, QStringLiteral("Insoluto"));
}

void TestArchivioRubrica::leggiSenzaNotaNeSospensione()
{
    const qint32 id = m_a->cliente(3, QStringLiteral("Beta"));
    // Another customer's annotation and suspension are not this one's.
    const qint32 altro = m_a->cliente(4, QStringLiteral("Gamma"));
    m_a->connessione()->Esegui(QStringLiteral("INSERT INTO RubricaNote (IDRubrica, Note) VALUES (?, 'Altro')"),
                               {altro});
    m_a->connessione()->Esegui(QStringLiteral("INSERT INTO RubricaVarie (IDRubrica, BloccaFatturazione) VALUES (?, 1)"),
                               {altro});
    const std::optional<SchedaCliente> letto = archivio().Leggi(id);
    QVERIFY(letto);
    // Absence shows as an empty optional, not as an empty text, so the card can tell a customer
    // without a note from one with a blank note.
    QVERIFY(!letto->note);
    QVERIFY(!letto->sospensione);
    // No rate was given for this customer; it must read as zero.
    QCOMPARE(letto->alqRitAcconto, Currency());
}

void TestArchivioRubrica::clienteEliminato()
{
    const qint32 id = m_a->cliente(5, QStringLiteral("Delta"));
    // Removed behind the reader's back, so the ID is one that did exist and now matches no row.
    // Leggi() must answer with an empty optional and not throw.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {id});
    QVERIFY(!archivio().Leggi(id));
}

void TestArchivioRubrica::sedi_data()
{
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("citta");
    // The full form. The rows after it take parts away to pin down which separator belongs to
    // which part.
    QTest::newRow("cap, comune e provincia") << "20100"
                                             << "Milano"
                                             << "MI"
                                             << "20100 - Milano (MI)";
    QTest::newRow("senza cap") << ""
                               << "Milano"
                               << "MI"
                               << "Milano (MI)";
    // Without a town or a province neither the dash nor the brackets may appear.
    QTest::newRow("solo cap") << "20100"
                              << ""
                              << ""
                              << "20100";
    QTest::newRow("solo comune") << ""
                                 << "Milano"
                                 << ""
                                 << "Milano";
    // The dash goes with the town and the brackets with the province: without a town, "20100" and
    // "MI" give "20100 (MI)", not "20100 - (MI)".
    QTest::newRow("cap e provincia") << "20100"
                                     << ""
                                     << "MI"
                                     << "20100 (MI)";
}

void TestArchivioRubrica::sedi()
{
    QFETCH(QString, cap);
    QFETCH(QString, comune);
    QFETCH(QString, provincia);
    QFETCH(QString, citta);
    const qint32 id = m_a->cliente(1, QStringLiteral("Alfa"));
    m_a->sede(id, 0, QStringLiteral("Via Roma 1"), cap, comune, provincia);
    // Missing values count as empty.
    m_a->connessione()->Esegui(QStringLiteral("UPDATE RubricaSedi SET CAP = NULLIF(CAP, ''), Comune = "
                                              "NULLIF(Comune, ''), Provincia = NULLIF(Provincia, '')"));
    // The update above has turned each empty text into NULL, so the rows with blanks really test
    // missing values. It needs no WHERE because this database holds the one branch.
    const auto sedi = ArchivioGriglieRubrica(m_a->connessione()).Sedi(id);
    // Checked first because front() on an empty list is undefined.
    QCOMPARE(sedi.size(), size_t(1));
    QCOMPARE(sedi.front().citta(), citta);
}

void TestArchivioRubrica::ordineSediEPersone()
{
    const qint32 id = m_a->cliente(1, QStringLiteral("Alfa"));
    const qint32 altro = m_a->cliente(2, QStringLiteral("Beta"));
    // Written in the order 255, 3, 0, the reverse of the expected one, so insertion order cannot
    // pass for sorting.
    m_a->sede(id, 255, QStringLiteral("Senza tipo"), QString(), QString(), QString());
    m_a->sede(id, 3, QStringLiteral("Operativa"), QString(), QString(), QString());
    m_a->sede(id, 0, QStringLiteral("Legale"), QString(), QString(), QString());
    // Type 1 would land between 0 and 3 if the list let another customer's branches in.
    m_a->sede(altro, 1, QStringLiteral("Di un altro"), QString(), QString(), QString());
    auto c = m_a->connessione();
    // Again in reverse order. Rossi has a leading blank that must not reach the list, and Verdi,
    // the one with type 255, gets a null first name.
    for (const auto &[tipo, cognome] : {std::pair<int, const char *>{255, "Verdi"}, {6, "Bianchi"}, {0, " Rossi"}})
        c->Esegui(
            QStringLiteral("INSERT INTO RubricaPersone (IDRubrica, Tipo, Cognome, Nome) VALUES (?, ?, ?, ?)"),
            {id, tipo, QString::fromLatin1(cognome), tipo == 255 ? QVariant() : QVariant(QStringLiteral("Anna"))});

    // A branch stored without a type counts as no type: last.
    c->Esegui(
        QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo) VALUES (?, NULL, 'Tipo mancante')"),
        {id});
    const ArchivioGriglieRubrica griglie(c);
    QStringList sedi;
    for (const auto &s : griglie.Sedi(id))
        sedi << QStringLiteral("%1 %2").arg(s.tipo).arg(s.indirizzo);
    // The branch with a null type shows as 255 and comes after the one stored as 255, so the order
    // is fixed among the untyped ones too.
    QCOMPARE(sedi, (QStringList{QStringLiteral("0 Legale"), QStringLiteral("3 Operativa"),
                                QStringLiteral("255 Senza tipo"), QStringLiteral("255 Tipo mancante")}));
    QStringList persone;
    for (const auto &p : griglie.Persone(id))
        persone << QStringLiteral("%1 %2").arg(p.tipo).arg(p.dati());
    // The null first name must leave "Verdi" alone, with no trailing blank, and " Rossi" must come
    // out as "Rossi Anna".
    QCOMPARE(persone, (QStringList{QStringLiteral("0 Rossi Anna"), QStringLiteral("6 Bianchi Anna"),
                                   QStringLiteral("255 Verdi")}));
}

PROVA_MAIN(TestArchivioRubrica)
} // namespace tst_archiviorubrica

#include "tst_archiviorubrica.moc"
