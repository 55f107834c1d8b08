// The store of the contact persons on a real company database: a new person
// with its customer, no birth date and no role; a person changed over the
// values read, with another PC at work; the customer kept once saved; the
// delete; a refusal of the database told with its cause and nothing left
// half done.
#include "support/AziendaGruppi.h"

#include "common/Errore.h"
#include "customers/ArchivioContatti.h"

#include <QtTest>

namespace tst_archiviocontatti {

namespace {

// The message of the database's refusal in the tests that make it refuse.
const QString Manutenzione = QStringLiteral("Archivio dei contatti in manutenzione");

// A person of the customer of code 10.
Contatto rossi()
{
    Contatto c;
    c.codiceCliente = QStringLiteral("10");
    c.cognome = QStringLiteral("Rossi");
    c.nome = QStringLiteral("Mario");
    c.dataNascita = QDate(1970, 5, 2);
    c.sesso = QStringLiteral("M");
    c.comuneNascita = QStringLiteral("Milano");
    c.provinciaNascita = QStringLiteral("MI");
    c.telefono = QStringLiteral("02 1234");
    c.email = QStringLiteral("mario@rossi.it");
    c.codiceFiscale = QStringLiteral("RSSMRA70E02F205X");
    c.tipo = 0;
    return c;
}

} // namespace

class TestArchivioContatti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovo_data();
    void nuovo();
    void nuovoSenzaCliente_data();
    void nuovoSenzaCliente();
    void modifica_data();
    void modifica();
    void elimina_data();
    void elimina();
    void archivioRifiuta_data();
    void archivioRifiuta();

private:
    ArchivioContatti archivio() const { return ArchivioContatti(m_a->connessione()); }
    // The stored person: "Cognome|Telefono|Email|DataNascita|Tipo|customer's code", Null as "NULL";
    // "" when there is no such row.
    QString riga(qint32 id) const
    {
        return m_a
            ->valore(QStringLiteral("SELECT ifnull(Cognome, 'NULL') || '|' || ifnull(Telefono, 'NULL') || '|' || "
                                    "ifnull(Email, 'NULL') || '|' || ifnull(DataNascita, 'NULL') || '|' || "
                                    "ifnull(Tipo, 'NULL') || '|' || "
                                    "ifnull((SELECT Codice FROM Rubrica WHERE Rubrica.ID = IDRubrica), 'NULL') "
                                    "FROM RubricaPersone WHERE ID = ?"),
                     {id})
            .toString();
    }
    std::unique_ptr<AziendaGruppi> m_a;
};

void TestArchivioContatti::init()
{
    m_a = std::make_unique<AziendaGruppi>();
    m_a->cliente(10, QStringLiteral("Rossi & C. snc"));
    m_a->cliente(20, QStringLiteral("Bianchi srl"));
}

void TestArchivioContatti::cleanup()
{
    m_a.reset();
}

void TestArchivioContatti::nuovo_data()
{
    QTest::addColumn<QDate>("dataNascita");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("atteso"); // riga()

    QTest::newRow("senza data di nascita né mansione")
        << QDate() << 255 << QStringLiteral("Rossi|02 1234|mario@rossi.it|NULL|255|10");
    QTest::newRow("rappresentante legale nato il 2/5/1970")
        << QDate(1970, 5, 2) << 0 << QStringLiteral("Rossi|02 1234|mario@rossi.it|1970-05-02|0|10");
    QTest::newRow("altro") << QDate(1999, 12, 31) << 9
                           << QStringLiteral("Rossi|02 1234|mario@rossi.it|1999-12-31|9|10");
}

void TestArchivioContatti::nuovo()
{
    QFETCH(QDate, dataNascita);
    QFETCH(int, tipo);
    QFETCH(QString, atteso);

    Contatto c = rossi();
    c.dataNascita = dataNascita;
    c.tipo = tipo;
    // Typed with blanks around, the code still names the customer.
    c.codiceCliente = QStringLiteral(" 10 ");
    const qint32 id = archivio().Salva(c);
    QVERIFY(id > 0);
    QCOMPARE(riga(id), atteso);

    // Read back whole, with its customer's code and name.
    c.id = id;
    c.codiceCliente = QStringLiteral("10");
    c.ragioneSociale = QStringLiteral("Rossi & C. snc");
    QCOMPARE(archivio().Leggi(id), std::optional<Contatto>(c));
    QCOMPARE(archivio().Leggi(id + 1), std::optional<Contatto>());
}

// A code that names no customer (another user deleted it after the card
// checked it) is refused, and nothing is stored.
void TestArchivioContatti::nuovoSenzaCliente_data()
{
    QTest::addColumn<QString>("codice");
    QTest::newRow("cliente eliminato") << QStringLiteral("30");
    QTest::newRow("codice vuoto") << QString();
    QTest::newRow("non un codice") << QStringLiteral("Rossi");
}

void TestArchivioContatti::nuovoSenzaCliente()
{
    QFETCH(QString, codice);
    Contatto c = rossi();
    c.codiceCliente = codice;
    try {
        archivio().Salva(c);
        QFAIL("salvataggio non rifiutato");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), ArchivioContatti::Rifiutata);
        QCOMPARE(e.Descrizione(), ArchivioContatti::MessaggioClienteInesistente.arg(codice));
    }
    QCOMPARE(m_a->righe(QStringLiteral("RubricaPersone")), 0);
}

void TestArchivioContatti::modifica_data()
{
    QTest::addColumn<QString>("altro"); // what another PC does after the person was read
    QTest::addColumn<QStringList>("valori");
    QTest::addColumn<Contatto>("modifica"); // what the user saves over the person read (id filled in)
    QTest::addColumn<QString>("errore");    // the refusal, "" for none
    QTest::addColumn<QString>("atteso");    // riga() afterwards

    const QString letto = QStringLiteral("Rossi|02 1234|mario@rossi.it|1970-05-02|0|10");
    Contatto telefono = rossi();
    telefono.telefono = QStringLiteral("02 9999");
    Contatto senzaData = rossi();
    senzaData.dataNascita = QDate();
    Contatto senzaMansione = rossi();
    senzaMansione.tipo = 255;
    Contatto altroCliente = rossi();
    altroCliente.codiceCliente = QStringLiteral("20");
    altroCliente.telefono = QStringLiteral("02 9999");

    QTest::newRow("telefono cambiato") << QString() << QStringList() << telefono << QString()
                                       << QStringLiteral("Rossi|02 9999|mario@rossi.it|1970-05-02|0|10");
    QTest::newRow("data di nascita tolta") << QString() << QStringList() << senzaData << QString()
                                           << QStringLiteral("Rossi|02 1234|mario@rossi.it|NULL|0|10");
    QTest::newRow("mansione tolta") << QString() << QStringList() << senzaMansione << QString()
                                    << QStringLiteral("Rossi|02 1234|mario@rossi.it|1970-05-02|255|10");
    QTest::newRow("nulla cambiato") << QString() << QStringList() << rossi() << QString() << letto;
    // A saved person stays with its customer.
    QTest::newRow("cliente cambiato") << QString() << QStringList() << altroCliente
                                      << ArchivioContatti::MessaggioClienteModificato << letto;
    QTest::newRow("il telefono cambiato da un altro PC")
        << QStringLiteral("UPDATE RubricaPersone SET Telefono = ?") << QStringList{QStringLiteral("06 1")} << telefono
        << ArchivioContatti::MessaggioModificatoDaAltri << QStringLiteral("Rossi|06 1|mario@rossi.it|1970-05-02|0|10");
    // Only the fields the user changed are compared.
    QTest::newRow("l'e-mail cambiata da un altro PC")
        << QStringLiteral("UPDATE RubricaPersone SET Email = ?") << QStringList{QStringLiteral("m@rossi.it")}
        << telefono << QString() << QStringLiteral("Rossi|02 9999|m@rossi.it|1970-05-02|0|10");
    QTest::newRow("eliminato da un altro PC") << QStringLiteral("DELETE FROM RubricaPersone") << QStringList()
                                              << telefono << ArchivioContatti::MessaggioContattoEliminato << QString();
    // The customer card writes its persons anew at every save: the person read is gone.
    QTest::newRow("riscritto dalla scheda del cliente")
        << QStringLiteral("UPDATE RubricaPersone SET ID = ID + 100") << QStringList() << telefono
        << ArchivioContatti::MessaggioContattoEliminato << QString();
}

void TestArchivioContatti::modifica()
{
    QFETCH(QString, altro);
    QFETCH(QStringList, valori);
    QFETCH(Contatto, modifica);
    QFETCH(QString, errore);
    QFETCH(QString, atteso);

    const qint32 id = archivio().Salva(rossi());
    const std::optional<Contatto> letto = archivio().Leggi(id);
    QVERIFY(letto);
    if (!altro.isEmpty())
        QCOMPARE(m_a->altroPcInProcesso(altro, valori), 0);
    modifica.id = id;
    try {
        QCOMPARE(archivio().Salva(modifica, *letto), id);
        QVERIFY2(errore.isEmpty(), "salvataggio non rifiutato");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), errore);
        QCOMPARE(e.Numero(), ArchivioContatti::Rifiutata);
    }
    QCOMPARE(riga(id), atteso);
}

void TestArchivioContatti::elimina_data()
{
    QTest::addColumn<QString>("altro"); // what another PC does first
    QTest::newRow("il contatto") << QString();
    QTest::newRow("già eliminato da un altro PC") << QStringLiteral("DELETE FROM RubricaPersone");
}

void TestArchivioContatti::elimina()
{
    QFETCH(QString, altro);
    const qint32 id = archivio().Salva(rossi());
    Contatto bianchi = rossi();
    bianchi.codiceCliente = QStringLiteral("20");
    bianchi.cognome = QStringLiteral("Bianchi");
    const qint32 altroId = archivio().Salva(bianchi);
    if (!altro.isEmpty())
        QCOMPARE(m_a->altroPcInProcesso(altro + QStringLiteral(" WHERE ID = ?"), {QString::number(id)}), 0);
    archivio().Elimina(id);
    QCOMPARE(riga(id), QString());
    QVERIFY(!riga(altroId).isEmpty());
}

// The database refuses the write (its own rule, here a trigger with its
// message): the store throws with that cause, nothing is stored, and no
// transaction stays open, so the same change goes through once the database
// takes it.
void TestArchivioContatti::archivioRifiuta_data()
{
    QTest::addColumn<QString>("operazione"); // "nuovo", "modifica", "elimina"
    QTest::addColumn<QString>("evento");     // of the refusing trigger
    QTest::addColumn<QString>("fatto");      // riga() of the person once the change went through

    QTest::newRow("nuovo") << "nuovo"
                           << "INSERT"
                           << "Rossi|02 1234|mario@rossi.it|1970-05-02|0|10";
    QTest::newRow("modifica") << "modifica"
                              << "UPDATE"
                              << "Rossi|02 9999|mario@rossi.it|1970-05-02|0|10";
    QTest::newRow("elimina") << "elimina"
                             << "DELETE"
                             << "";
}

void TestArchivioContatti::archivioRifiuta()
{
    QFETCH(QString, operazione);
    QFETCH(QString, evento);
    QFETCH(QString, fatto);

    qint32 id = 0;
    std::optional<Contatto> letto;
    if (operazione != QLatin1String("nuovo")) {
        id = archivio().Salva(rossi());
        letto = archivio().Leggi(id);
    }
    const QString prima = riga(id);
    const auto esegui = [&] {
        if (operazione == QLatin1String("nuovo")) {
            id = archivio().Salva(rossi());
        } else if (operazione == QLatin1String("modifica")) {
            Contatto c = *letto;
            c.telefono = QStringLiteral("02 9999");
            archivio().Salva(c, *letto);
        } else {
            archivio().Elimina(id);
        }
    };

    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER ContattiInManutenzione BEFORE %1 ON RubricaPersone "
                                              "BEGIN SELECT RAISE(ABORT, '%2'); END")
                                   .arg(evento, Manutenzione));
    try {
        esegui();
        QFAIL("modifica non rifiutata");
    } catch (const Errore &e) {
        QVERIFY2(e.Descrizione().contains(Manutenzione), qPrintable(e.Descrizione()));
    }
    QCOMPARE(riga(id), prima);
    QCOMPARE(m_a->righe(QStringLiteral("RubricaPersone")), id ? 1 : 0);

    m_a->connessione()->Esegui(QStringLiteral("DROP TRIGGER ContattiInManutenzione"));
    esegui();
    QCOMPARE(riga(id), fatto);
    // Written for good: another PC sees it.
    QCOMPARE(AziendaDiProva::Leggi(m_a->fileAzienda(), QStringLiteral("SELECT count(*) FROM RubricaPersone")).toInt(),
             fatto.isEmpty() ? 0 : 1);
}

VELMORASTI_MAIN_CON_ALTRO_PC(TestArchivioContatti)
} // namespace tst_archiviocontatti

#include "tst_archiviocontatti.moc"
