// The store of the customer groups on a real company database: saving,
// the code kept once saved, another PC's changes, the delete refused while
// members remain, members moved between groups, the rows of the printed list.
#include "support/AziendaGruppi.h"

#include "common/Errore.h"
#include "customers/ArchivioGruppi.h"

#include <QtTest>

namespace tst_archiviogruppi {

namespace tg = tqGestioneTabelle;

namespace {

} // namespace

// Every test plays the user through archivio() and checks the outcome through m_a, which reads the
// company's tables directly. Where another PC takes part, its statement runs between the user's
// read and the user's write, because that order is what creates the conflict.
class TestArchivioGruppi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void salva_data();
    void salva();
    void nuovoCodiceEsistente_data();
    void nuovoCodiceEsistente();
    void elimina_data();
    void elimina();
    void aggiungiNominativo_data();
    void aggiungiNominativo();
    void togliNominativo_data();
    void togliNominativo();
    void nominativiLegati();
    void righeStampa_data();
    void righeStampa();

private:
    // Builds a new store at each call on the company's current connection, so no store object
    // carries anything from one step of a test to the next.
    ArchivioGruppi archivio() const { return ArchivioGruppi(m_a->connessione()); }
    std::unique_ptr<AziendaGruppi> m_a;
};

// Qt Test calls this before each data row, not just once per test function. Every row therefore
// starts without groups, and a NORD saved by one row can't clash with the NORD of the next.
void TestArchivioGruppi::init()
{
    m_a = std::make_unique<AziendaGruppi>();
}

// Runs also after a row that failed and returned early, so its company is gone before the next one
// is built.
void TestArchivioGruppi::cleanup()
{
    m_a.reset();
}

// Every row starts from the stored group NORD|Clienti del nord|Note, which salva() creates. A row
// with a refusal lists in attesi what must still be stored after it.
void TestArchivioGruppi::salva_data()
{
    QTest::addColumn<QString>("altro"); // what another PC does after the group was read
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<Gruppo>("modifica");    // what the user saves over the group read (id filled in)
    QTest::addColumn<QString>("errore");     // the refusal, "" for none
    QTest::addColumn<QStringList>("attesi"); // Gruppi afterwards

    // Differs from the stored group in the description alone. That is why another PC's change to
    // the description conflicts with it, while a change to the notes doesn't.
    const Gruppo cambiato{0, QStringLiteral("NORD"), QStringLiteral("Clienti del nord-est"), QStringLiteral("Note")};
    QTest::newRow("descrizione cambiata") << QString() << QStringList() << cambiato << QString()
                                          << QStringList{QStringLiteral("NORD|Clienti del nord-est|Note")};
    // Here just the code differs from the group read, so the refusal can only come from the code.
    QTest::newRow("codice cambiato") << QString() << QStringList()
                                     << Gruppo{0, QStringLiteral("SUD"), QStringLiteral("Clienti del nord"),
                                               QStringLiteral("Note")}
                                     << ArchivioGruppi::MessaggioCodiceModificato
                                     << QStringList{QStringLiteral("NORD|Clienti del nord|Note")};
    // The user read "Clienti del nord" and wants "Clienti del nord-est", but the row now holds
    // "Altri": the save is refused and "Altri" stays.
    QTest::newRow("la descrizione cambiata da un altro PC")
        << QStringLiteral("UPDATE Gruppi SET Descrizione = ?") << QStringList{QStringLiteral("Altri")} << cambiato
        << ArchivioGruppi::MessaggioModificatoDaAltri << QStringList{QStringLiteral("NORD|Altri|Note")};
    // Only the fields the user changed are compared.
    QTest::newRow("le note cambiate da un altro PC")
        << QStringLiteral("UPDATE Gruppi SET Note = ?") << QStringList{QStringLiteral("Sue note")} << cambiato
        << QString() << QStringList{QStringLiteral("NORD|Clienti del nord-est|Sue note")};
    // The empty list means that the save must not insert the deleted group again.
    QTest::newRow("eliminato da un altro PC") << QStringLiteral("DELETE FROM Gruppi") << QStringList() << cambiato
                                              << ArchivioGruppi::MessaggioGruppoEliminato << QStringList();
}

// Saves a group, reads it back, lets the other PC act, then saves the user's version together with
// the values read. The store needs those values to tell the user's changes from the other PC's.
void TestArchivioGruppi::salva()
{
    QFETCH(QString, altro);
    QFETCH(QStringList, valori);
    QFETCH(Gruppo, modifica);
    QFETCH(QString, errore);
    QFETCH(QStringList, attesi);

    // A new group gets its Id.
    const qint32 id =
        archivio().Salva(Gruppo{0, QStringLiteral("NORD"), QStringLiteral("Clienti del nord"), QStringLiteral("Note")});
    QVERIFY(id > 0);
    // Must be read before the other PC's statement. Read later, it would already hold the other
    // PC's values and no conflict could show.
    const std::optional<Gruppo> letto = archivio().Leggi(id);
    QVERIFY(letto);
    QCOMPARE(letto->sigla, QStringLiteral("NORD"));

    if (!altro.isEmpty())
        QCOMPARE(m_a->altroPcInProcesso(altro, valori), 0);
    // The Id is known only now, as the database assigned it in this run; the data rows carry 0.
    modifica.id = id;
    try {
        QCOMPARE(archivio().Salva(modifica, *letto), id);
        // Reached when the save went through, so a row that expects a refusal fails here.
        QVERIFY2(errore.isEmpty(), "salvataggio non rifiutato");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), errore);
        QCOMPARE(e.Numero(), ArchivioGruppi::Rifiutata);
    }
    // Checked after both outcomes: a refused save must leave the table as the other PC left it.
    QCOMPARE(m_a->gruppi(), attesi);
}

// A new group whose code another PC stored since the card checked it: the
// save refuses it as a code taken, whatever the letter case or the blanks
// around it (lookups compare it trimmed), and stores nothing.
void TestArchivioGruppi::nuovoCodiceEsistente_data()
{
    QTest::addColumn<QString>("registrato"); // the other PC's code
    QTest::addColumn<bool>("rifiutato");
    QTest::newRow("lo stesso codice") << "NORD" << true;
    QTest::newRow("in minuscolo") << "nord" << true;
    QTest::newRow("con uno spazio dopo") << "NORD " << true;
    // Begins with the same letters as NORD, so it would be refused if codes were compared by their
    // beginning instead of whole.
    QTest::newRow("un altro codice") << "NORDEST" << false;
}

// The other PC's group is stored first; the user's has Id 0 and no values read, which makes it a
// new group and not a change.
void TestArchivioGruppi::nuovoCodiceEsistente()
{
    QFETCH(QString, registrato);
    QFETCH(bool, rifiutato);
    QCOMPARE(m_a->altroPcInProcesso(QStringLiteral("INSERT INTO Gruppi (Sigla, Descrizione) VALUES (?, 'Altro PC')"),
                                    {registrato}),
             0);
    try {
        archivio().Salva(Gruppo{0, QStringLiteral("NORD"), QStringLiteral("Clienti del nord"), QString()});
        QVERIFY2(!rifiutato, "salvataggio non rifiutato");
    } catch (const Errore &e) {
        QVERIFY2(rifiutato, qPrintable(e.Descrizione()));
        // A code taken has its own error number, apart from the Rifiutata that salva() expects, so
        // callers can tell the two cases apart. The message quotes the code the user typed, NORD,
        // even when the stored one is "nord".
        QCOMPARE(e.Numero(), CodiciErrore::CodiceDuplicato);
        QCOMPARE(e.Descrizione(), ArchivioGruppi::MessaggioCodiceEsistente.arg(QStringLiteral("NORD")));
    }
    // One group is the other PC's alone; two means that the user's was stored beside it.
    QCOMPARE(m_a->gruppi().size(), rifiutato ? 1 : 2);
}

// The group deleted is NORD in each row; what varies is the code held by the only customer. A null
// QVariant is a customer without a group.
void TestArchivioGruppi::elimina_data()
{
    QTest::addColumn<QVariant>("codGruppo"); // of the one customer
    QTest::addColumn<bool>("eliminato");

    QTest::newRow("senza nominativi") << QVariant(QStringLiteral("SUD")) << true;
    QTest::newRow("nominativo senza gruppo") << QVariant() << true;
    QTest::newRow("con un nominativo") << QVariant(QStringLiteral("NORD")) << false;
    // A code stored with blanks after it is still a member (the members list shows it).
    QTest::newRow("con un nominativo e spazi in coda") << QVariant(QStringLiteral("NORD  ")) << false;
    // Blanks are ignored on both sides of the code, so " NORD" blocks the delete just as "NORD  "
    // does.
    QTest::newRow("con un nominativo e spazi in testa") << QVariant(QStringLiteral(" NORD")) << false;
}

void TestArchivioGruppi::elimina()
{
    QFETCH(QVariant, codGruppo);
    QFETCH(bool, eliminato);

    const qint32 nord = m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->gruppo(QStringLiteral("SUD"), QStringLiteral("Clienti del sud"));
    m_a->cliente(10, QStringLiteral("Alfa srl"), codGruppo);

    // HaNominativi, Nominativi and Elimina must agree on who is a member. If one compared codes
    // differently, a group shown as empty could be refused, or one with members deleted.
    QCOMPARE(archivio().HaNominativi(QStringLiteral("NORD")), !eliminato);
    QCOMPARE(archivio().Nominativi(QStringLiteral("NORD")).size(), eliminato ? 0 : 1);
    try {
        archivio().Elimina(nord);
        QVERIFY2(eliminato, "gruppo con nominativi eliminato");
    } catch (const Errore &e) {
        QVERIFY(!eliminato);
        QCOMPARE(e.Descrizione(), ArchivioGruppi::MessaggioNominativiAssociati);
    }
    QCOMPARE(archivio().Leggi(nord).has_value(), !eliminato);
    // Neither outcome may rewrite the customer: a code stored as "NORD  " keeps its blanks, and
    // SUD stays SUD.
    QCOMPARE(m_a->codGruppo(10), codGruppo);
}

// In gruppoPrima an empty text is a customer without a group, "-" is a code that no customer has,
// and otherwise it is the group's code and description joined by a bar.
void TestArchivioGruppi::aggiungiNominativo_data()
{
    QTest::addColumn<qint64>("codice");
    QTest::addColumn<QString>("gruppoPrima"); // the warning: the customer's group before
    QTest::addColumn<QString>("errore");

    QTest::newRow("senza gruppo") << qint64(10) << QString() << QString();
    QTest::newRow("da un altro gruppo") << qint64(20) << QStringLiteral("SUD|Clienti del sud") << QString();
    // Adding a member again is no error and must not list it twice.
    QTest::newRow("già nel gruppo") << qint64(30) << QStringLiteral("NORD|Clienti del nord") << QString();
    QTest::newRow("codice inesistente") << qint64(99) << QStringLiteral("-")
                                        << ArchivioGruppi::MessaggioNominativoInesistente;
}

void TestArchivioGruppi::aggiungiNominativo()
{
    QFETCH(qint64, codice);
    QFETCH(QString, gruppoPrima);
    QFETCH(QString, errore);

    m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->gruppo(QStringLiteral("SUD"), QStringLiteral("Clienti del sud"));
    m_a->cliente(10, QStringLiteral("Alfa srl"));
    m_a->cliente(20, QStringLiteral("Beta spa"), QStringLiteral("SUD"));
    m_a->cliente(30, QStringLiteral("Gamma snc"), QStringLiteral("NORD"));

    // Asked before the customer is added; afterwards it would name NORD for every existing
    // customer.
    const std::optional<GruppoDelNominativo> prima = archivio().GruppoNominativo(codice);
    QCOMPARE(prima ? (prima->sigla.isEmpty() ? QString() : prima->sigla + QLatin1Char('|') + prima->descrizione)
                   : QStringLiteral("-"),
             gruppoPrima);
    try {
        archivio().AggiungiNominativo(QStringLiteral("NORD"), codice);
        QVERIFY(errore.isEmpty());
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), errore);
        QCOMPARE(e.Numero(), ArchivioGruppi::NominativoInesistente);
    }
    QStringList membri;
    for (const NominativoGruppo &n : archivio().Nominativi(QStringLiteral("NORD")))
        membri << QString::number(n.codice);
    // Gamma, code 30, is in NORD from the start. Adding 10 gives 10, 30 and adding 20 gives 20,
    // 30; codes 30 and 99 leave 30 alone.
    QStringList attesi{QStringLiteral("30")};
    if (errore.isEmpty() && codice != 30)
        attesi.prepend(QString::number(codice)); // Alfa and Beta sort before Gamma
    QCOMPARE(membri, attesi);
    // The customer left its former group.
    QCOMPARE(archivio().Nominativi(QStringLiteral("SUD")).size(), codice == 20 ? 0 : 1);
}

// The last column tells two endings apart: a customer taken out of its group holds an empty code,
// while a deleted customer gives an invalid QVariant.
void TestArchivioGruppi::togliNominativo_data()
{
    QTest::addColumn<qint64>("codice");
    QTest::addColumn<QString>("altro"); // what another PC did since the list was read
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QVariant>("codGruppo"); // the customer's group afterwards

    QTest::newRow("nel gruppo") << qint64(10) << QString() << QString() << QVariant(QString());
    // The user's list still shows the customer in NORD, but it now belongs to SUD. Taking it out
    // of NORD must be refused, or it would lose the group the other PC gave it.
    QTest::newRow("spostato da un altro PC")
        << qint64(10) << QStringLiteral("UPDATE Rubrica SET CodGruppo = 'SUD' WHERE Codice = 10")
        << ArchivioGruppi::MessaggioNominativoSpostato << QVariant(QStringLiteral("SUD"));
    QTest::newRow("eliminato da un altro PC") << qint64(10) << QStringLiteral("DELETE FROM Rubrica WHERE Codice = 10")
                                              << ArchivioGruppi::MessaggioNominativoInesistente << QVariant();
}

void TestArchivioGruppi::togliNominativo()
{
    QFETCH(qint64, codice);
    QFETCH(QString, altro);
    QFETCH(QString, errore);
    QFETCH(QVariant, codGruppo);

    m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->cliente(10, QStringLiteral("Alfa srl"), QStringLiteral("NORD"));
    m_a->cliente(20, QStringLiteral("Beta spa"), QStringLiteral("NORD"));
    // Proves that both customers are members first, so the checks at the end can't pass on a group
    // that was empty all along.
    QCOMPARE(archivio().Nominativi(QStringLiteral("NORD")).size(), 2);
    if (!altro.isEmpty())
        QCOMPARE(m_a->altroPcInProcesso(altro, {}), 0);
    try {
        archivio().TogliNominativo(QStringLiteral("NORD"), codice);
        QVERIFY(errore.isEmpty());
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), errore);
    }
    QCOMPARE(m_a->codGruppo(codice), codGruppo);
    // Beta is touched by no row: taking out one member must leave the others in the group.
    QCOMPARE(m_a->codGruppo(20), QVariant(QStringLiteral("NORD")));
}

void TestArchivioGruppi::nominativiLegati()
{
    // Codes are values, never SQL: an apostrophe is a character like any other.
    const QString sigla = QStringLiteral("L'ALBA");
    const qint32 id = m_a->gruppo(sigla, QStringLiteral("Gruppo dell'alba"));
    m_a->cliente(10, QStringLiteral("Alfa srl"), sigla);
    m_a->cliente(20, QStringLiteral("Beta spa"));
    archivio().AggiungiNominativo(sigla, 20);
    QCOMPARE(archivio().Nominativi(sigla).size(), 2);
    // Pasted between quotes in a query, this text would close the string and add a condition that
    // is true for every row, listing customers. Bound as a value, it is just a code that nobody
    // has.
    QCOMPARE(archivio().Nominativi(QStringLiteral("' OR ''='")).size(), 0);
    QVERIFY(archivio().HaNominativi(sigla));
    // Elimina is given the Id, so it has to look up the members by the code with the apostrophe
    // itself; the two customers make it refuse.
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().Elimina(id));
    // Neither customer has a branch, so each gives one row.
    QCOMPARE(archivio().RigheStampa(sigla).size(), 2);
}

void TestArchivioGruppi::righeStampa_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QStringList>("righe"); // Sigla|Codice|RagioneSociale|Indirizzo|Citta|Telefono|Fax

    // A customer has one row per branch, ordered by the number passed to sede(), with code and
    // name repeated. The city is built from the parts present, and a missing part takes its
    // separator with it: "20100 - Milano (MI)", "Torino (TO)", "37100". Beta has no branch and
    // still gets a row, with the address fields empty.
    const QStringList nord = {
        QStringLiteral("NORD|10|Alfa srl|Via Roma 1|20100 - Milano (MI)|02 1234|02 5678"),
        QStringLiteral("NORD|10|Alfa srl|Via Po 2|Torino (TO)||"),
        QStringLiteral("NORD|10|Alfa srl|Piazza Dante 3|37100||"),
        QStringLiteral("NORD|20|Beta spa||||"),
    };
    // A group without members keeps one row, with its code and six empty fields, so it still
    // appears in the printed list.
    const QStringList vuoto = {QStringLiteral("VUOTO||||||")};
    // An empty code asks for all groups. They come sorted by code, NORD before VUOTO, although
    // righeStampa() stores VUOTO first.
    QTest::newRow("tutti i gruppi") << QString() << (nord + vuoto);
    // The blanks around the requested code are ignored, as in the member lookups.
    QTest::newRow("un gruppo") << QStringLiteral(" NORD ") << nord;
    QTest::newRow("gruppo senza nominativi") << QStringLiteral("VUOTO") << vuoto;
    // An unknown code gives no rows at all, unlike a group that exists but is empty.
    QTest::newRow("gruppo inesistente") << QStringLiteral("ALTRO") << QStringList();
}

// Stores groups and branches out of order, so that the order expected can come only from
// RigheStampa. Gamma belongs to no group and must be missing even from the list of all groups.
void TestArchivioGruppi::righeStampa()
{
    QFETCH(QString, sigla);
    QFETCH(QStringList, righe);

    m_a->gruppo(QStringLiteral("VUOTO"), QStringLiteral("Gruppo senza nominativi"));
    m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    const qint32 alfa = m_a->cliente(10, QStringLiteral("Alfa srl"), QStringLiteral("NORD"));
    m_a->cliente(20, QStringLiteral("Beta spa"), QStringLiteral("NORD"));
    m_a->cliente(30, QStringLiteral("Gamma snc"));
    // Three branches, stored out of their order.
    m_a->sede(alfa, 3, QStringLiteral("Piazza Dante 3"), QStringLiteral("37100"), QString(), QString());
    m_a->sede(alfa, 1, QStringLiteral("Via Roma 1"), QStringLiteral("20100"), QStringLiteral("Milano"),
              QStringLiteral("MI"), QStringLiteral("02 1234"), QStringLiteral("02 5678"));
    // No postal code, telephone or fax here, which covers a city made of town and province and the
    // empty last two fields.
    m_a->sede(alfa, 2, QStringLiteral("Via Po 2"), QString(), QStringLiteral("Torino"), QStringLiteral("TO"));

    QStringList lette;
    for (const RigaElencoGruppi &r : archivio().RigheStampa(sigla))
        lette << QStringList{r.sigla, r.codice.toString(), r.ragioneSociale, r.indirizzo, r.citta, r.telefono, r.fax}
                     .join(QLatin1Char('|'));
    // Compares the lists in order, so a row out of place fails as much as a wrong or missing one.
    QCOMPARE(lette, righe);
}

VELMORASTI_MAIN_CON_ALTRO_PC(TestArchivioGruppi)

} // namespace tst_archiviogruppi

#include "tst_archiviogruppi.moc"
