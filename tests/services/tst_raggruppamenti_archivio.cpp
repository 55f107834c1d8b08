// The store of the statistical groupings on a real company database: codes
// stored aligned and found trimmed, a new grouping and its services written in
// one transaction, a failed save leaving every table as it was, the delete
// emptying its services' grouping, services moved between groupings.
#include "database/AziendaDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "services/ArchivioRaggruppamenti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_raggruppamenti_archivio {

namespace tg = tqGestioneTabelle;

namespace {

// A company of a data folder in a temporary directory, open as the company in line.
class Azienda
{
public:
    Azienda()
    {
        // The tables are created before anything is opened. A failure at either step ends the
        // whole run through qFatal, because no test can give a meaningful result without a
        // database.
        if (!mStruttureMDB::StrutturaAzienda(QStringLiteral("0001"), QStringLiteral("Velmorasti"), true))
            qFatal("database dell'azienda non creato");
        // The folder has to be set under PercorsoAzienda first: ApriDatabase is given only that
        // key, not the path itself.
        tg::Percorso(tg::PercorsoAzienda, cartelle.azienda(QStringLiteral("0001")));
        if (!tg::ApriDatabase(tg::PercorsoAzienda, QStringLiteral("Velmorasti"), mDittaInLinea::ConnessioneAzienda))
            qFatal("database dell'azienda non aperto");
    }
    // The destructor's body runs before the members are destroyed, so the connections are closed
    // while the temporary folder of cartelle still exists.
    ~Azienda() { AziendaDiProva::ChiudiTutto(); }

    // Declared last but built before the constructor's body, which already asks cartelle for the
    // company's path.
    AziendaDiProva::CartelleDiProva cartelle;
    MessaggiScriptati messaggi;

    // Looked up by name at each call and not kept in a member, so this class holds no connection
    // open past ChiudiTutto.
    std::shared_ptr<tg::Connessione> connessione() const
    {
        return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
    }
    // Writes the row directly, not through the store, so a test can plant codes the way other
    // programs may have left them, for example "12" or "12  " instead of the aligned form.
    void prestazione(const QString &sigla, const QString &descrizione, const QVariant &codRaggruppamento = {})
    {
        connessione()->Esegui(
            QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, CodRaggruppamento) VALUES (?, ?, ?)"),
            {sigla, descrizione, codRaggruppamento});
    }
    qint32 raggruppamento(const QString &codice, const QString &descrizione)
    {
        connessione()->Esegui(QStringLiteral("INSERT INTO Raggruppamenti (Codice, Descrizione) VALUES (?, ?)"),
                              {codice, descrizione});
        // SQLite keeps the last row ID per connection, so it must be asked on the connection that
        // did the insert and before any other insert.
        return connessione()->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    QVariant codRaggruppamento(const QString &sigla) const
    {
        // The code is bound as a parameter, so one like O'K needs no escaping here.
        return connessione()->Valore(QStringLiteral("SELECT CodRaggruppamento FROM Programmi WHERE SiglaProgramma = ?"),
                                     {sigla});
    }
    // Every grouping as "Codice|Descrizione|Note", by ID.
    QStringList raggruppamenti() const
    {
        tg::Recordset rs(connessione(),
                         QStringLiteral("SELECT Codice, Descrizione, Note FROM Raggruppamenti ORDER BY ID"));
        QStringList righe;
        // A note that was never written reads as empty text, so such a row ends with a bare
        // separator: "ALTRO|Altro|".
        for (; !rs.Eof(); rs.MoveNext())
            righe << rs[QStringLiteral("Codice")].Testo() + QLatin1Char('|') +
                         rs[QStringLiteral("Descrizione")].Testo() + QLatin1Char('|') +
                         rs[QStringLiteral("Note")].Testo();
        return righe;
    }
    // Makes every write of the table fail with that reason.
    void blocca(const QString &tabella, const QString &operazione)
    {
        // RAISE(ABORT) undoes only the statement that fired the trigger; what the same transaction
        // wrote before it stays until the caller rolls back, which is what the tests want to see.
        // The trigger's name is fixed, so a database can hold one block at a time, and it is
        // removed with DROP TRIGGER blocco.
        connessione()->Esegui(QStringLiteral("CREATE TRIGGER blocco BEFORE ") + operazione + QStringLiteral(" ON ") +
                              tabella + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'scrittura bloccata'); END"));
    }
};

// Keeps the order of the list received, so one comparison checks both the content and the sorting.
QStringList sigle(const QList<PrestazioneRaggruppata> &prestazioni)
{
    QStringList s;
    for (const auto &p : prestazioni)
        s << p.sigla + QLatin1Char('|') + p.descrizione;
    return s;
}

} // namespace

class TestArchivioRaggruppamenti : public QObject
{
    Q_OBJECT

private slots:
    // The old company must be gone by now. Assigning over a live one would build the new company
    // first and then run the old destructor, whose ChiudiTutto would come after the new connection
    // was opened.
    void init() { m_a = std::make_unique<Azienda>(); }
    void cleanup() { m_a.reset(); }

    void codiceAllineato_data();
    void codiceAllineato();
    void nuovoConPrestazioni();
    void nuovoFallito_data();
    void nuovoFallito();
    void modificaSuQuantoLetto();
    void prestazioniInOrdineDiCodice();
    void assegnaETogli();
    void elimina();

private:
    // A new store for each call: nothing kept in the object can pass from a write to the check
    // that follows it.
    ArchivioRaggruppamenti archivio() const { return ArchivioRaggruppamenti(m_a->connessione()); }
    std::unique_ptr<Azienda> m_a;
};

void TestArchivioRaggruppamenti::codiceAllineato_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("memorizzato");

    // A code made of digits is filled with blanks on the left up to six characters: "12" gets four
    // blanks, "123456" already fills the width. Letters are trimmed and put in upper case, without
    // filling.
    QTest::newRow("cifre: a destra") << QStringLiteral("12") << QStringLiteral("    12");
    QTest::newRow("lettere: maiuscole") << QStringLiteral(" ab1 ") << QStringLiteral("AB1");
    QTest::newRow("sei cifre") << QStringLiteral("123456") << QStringLiteral("123456");
}

void TestArchivioRaggruppamenti::codiceAllineato()
{
    QFETCH(QString, digitato);
    QFETCH(QString, memorizzato);

    // An ID of 0 makes this a new grouping; Salva returns the ID given to the row, which is then
    // used to read it back.
    const qint32 id = archivio().Salva({0, digitato, QStringLiteral("Gruppo"), QString()});
    QCOMPARE(m_a->raggruppamenti(), QStringList{memorizzato + QStringLiteral("|Gruppo|")});
    // Read back as it is shown.
    QCOMPARE(archivio().Leggi(id)->codice, memorizzato.trimmed());
}

void TestArchivioRaggruppamenti::nuovoConPrestazioni()
{
    m_a->raggruppamento(QStringLiteral("ALTRO"), QStringLiteral("Altro"));
    // The three services cover a move from another grouping, a first assignment and a service left
    // out of the list. The apostrophe would break any statement that pasted the code between
    // quotes.
    m_a->prestazione(QStringLiteral("A"), QStringLiteral("Prima"), QStringLiteral("ALTRO"));
    m_a->prestazione(QStringLiteral("O'K"), QStringLiteral("Con apostrofo"));
    m_a->prestazione(QStringLiteral("C"), QStringLiteral("Fuori"), QStringLiteral("ALTRO"));

    const qint32 id = archivio().Salva({0, QStringLiteral("12"), QStringLiteral("Dodici"), QStringLiteral("n")}, {},
                                       {QStringLiteral("A"), QStringLiteral("O'K")});
    QVERIFY(id > 0);
    // The services of the grid take the aligned code, taken from their grouping.
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("A")), QVariant(QStringLiteral("    12")));
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("O'K")), QVariant(QStringLiteral("    12")));
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("C")), QVariant(QStringLiteral("ALTRO")));
    // The code is asked for as typed, "12", though the rows now hold it with four blanks in front.
    QCOMPARE(sigle(archivio().Prestazioni(QStringLiteral("12"))),
             (QStringList{QStringLiteral("A|Prima"), QStringLiteral("O'K|Con apostrofo")}));
}

void TestArchivioRaggruppamenti::nuovoFallito_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("operazione");
    QTest::addColumn<QStringList>("assegnate");

    // The three rows fail at different points: on the grouping's own insert, on the update of a
    // service, and on a service that does not exist, listed after one that does.
    QTest::newRow("riga del raggruppamento")
        << QStringLiteral("Raggruppamenti") << QStringLiteral("INSERT") << QStringList{QStringLiteral("A")};
    QTest::newRow("una prestazione") << QStringLiteral("Programmi") << QStringLiteral("UPDATE")
                                     << QStringList{QStringLiteral("A")};
    QTest::newRow("prestazione inesistente")
        << QString() << QString() << QStringList{QStringLiteral("A"), QStringLiteral("ZZ")};
}

void TestArchivioRaggruppamenti::nuovoFallito()
{
    QFETCH(QString, tabella);
    QFETCH(QString, operazione);
    QFETCH(QStringList, assegnate);

    m_a->raggruppamento(QStringLiteral("ALTRO"), QStringLiteral("Altro"));
    m_a->prestazione(QStringLiteral("A"), QStringLiteral("Prima"), QStringLiteral("ALTRO"));
    if (!tabella.isEmpty())
        m_a->blocca(tabella, operazione);
    // Caught by hand, not with QVERIFY_THROWS_EXCEPTION, because the text of the error is checked
    // too. The flag stays false if Salva returns normally.
    bool fallito = false;
    try {
        archivio().Salva({0, QStringLiteral("NUOVO"), QStringLiteral("Nuovo"), QString()}, {}, assegnate);
    } catch (const Errore &e) {
        fallito = true;
        // The reason given by the trigger must reach the caller. With no table blocked the failure
        // comes from the missing service ZZ, so there is no such text to look for.
        if (!tabella.isEmpty())
            QVERIFY2(e.Descrizione().contains(QStringLiteral("scrittura bloccata")), qPrintable(e.Descrizione()));
    }
    QVERIFY(fallito);
    // Nothing of the save is left.
    QCOMPARE(m_a->raggruppamenti(), QStringList{QStringLiteral("ALTRO|Altro|")});
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("A")), QVariant(QStringLiteral("ALTRO")));
}

void TestArchivioRaggruppamenti::modificaSuQuantoLetto()
{
    const qint32 id = m_a->raggruppamento(QStringLiteral("    12"), QStringLiteral("Dodici"));
    const Raggruppamento letto = *archivio().Leggi(id);
    Raggruppamento nuovo = letto;
    nuovo.note = QStringLiteral("Note nuove");
    // The second argument is the record as it was read. The row still matches it, so the save
    // passes and gives back the same ID.
    QCOMPARE(archivio().Salva(nuovo, letto), id);
    QCOMPARE(m_a->raggruppamenti(), QStringList{QStringLiteral("    12|Dodici|Note nuove")});

    // Another user changed the description meanwhile: refused, nothing written.
    m_a->connessione()->Esegui(QStringLiteral("UPDATE Raggruppamenti SET Descrizione = 'Altri'"));
    // nuovo is exactly what the first save stored, so only the UPDATE above makes the row differ
    // from what this save claims to have read.
    Raggruppamento ancora = nuovo;
    ancora.descrizione = QStringLiteral("Dodici bis");
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().Salva(ancora, nuovo));
    QCOMPARE(m_a->raggruppamenti(), QStringList{QStringLiteral("    12|Altri|Note nuove")});
}

void TestArchivioRaggruppamenti::prestazioniInOrdineDiCodice()
{
    // Written aligned, unaligned or with blanks after it: the same grouping.
    m_a->prestazione(QStringLiteral("Z"), QStringLiteral("Ultima"), QStringLiteral("    12"));
    // Inserted as Z, B, A and expected as A, B, Z, so the order cannot come from the insertion.
    m_a->prestazione(QStringLiteral("B"), QStringLiteral("Seconda"), QStringLiteral("12"));
    m_a->prestazione(QStringLiteral("A"), QStringLiteral("Prima"), QStringLiteral("12  "));
    m_a->prestazione(QStringLiteral("N"), QStringLiteral("Nessuno"));
    // The code 123 begins with 12 and must still stay out: the comparison is on the whole trimmed
    // code.
    m_a->prestazione(QStringLiteral("X"), QStringLiteral("Altro"), QStringLiteral("   123"));
    QCOMPARE(sigle(archivio().Prestazioni(QStringLiteral("12"))),
             (QStringList{QStringLiteral("A|Prima"), QStringLiteral("B|Seconda"), QStringLiteral("Z|Ultima")}));
    QCOMPARE(sigle(archivio().Prestazioni(QStringLiteral("    12"))).size(), 3);
    QCOMPARE(archivio().DescrizionePrestazione(QStringLiteral("N")), std::optional<QString>(QStringLiteral("Nessuno")));
    // A missing service gives nullopt, which is distinct from a service whose description is
    // empty.
    QCOMPARE(archivio().DescrizionePrestazione(QStringLiteral("Q")), std::nullopt);
}

void TestArchivioRaggruppamenti::assegnaETogli()
{
    m_a->prestazione(QStringLiteral("O'K"), QStringLiteral("Con apostrofo"), QStringLiteral("ALTRO"));
    // No row of Raggruppamenti exists in this test: Assegna goes through without one, moves the
    // service out of ALTRO and stores the code aligned.
    archivio().Assegna(QStringLiteral("12"), QStringLiteral("O'K"));
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("O'K")), QVariant(QStringLiteral("    12")));

    // Taken out of another grouping: left where another user put it.
    archivio().Togli(QStringLiteral("ALTRO"), QStringLiteral("O'K"));
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("O'K")), QVariant(QStringLiteral("    12")));
    // Named with the grouping the service is really in, the same call empties its code.
    archivio().Togli(QStringLiteral("12"), QStringLiteral("O'K"));
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("O'K")), QVariant(QString()));

    try {
        archivio().Assegna(QStringLiteral("12"), QStringLiteral("ZZ"));
        // QFAIL does not raise an Errore, so a wrongly accepted service cannot slip into the catch
        // below.
        QFAIL("prestazione inesistente accettata");
    } catch (const Errore &e) {
        // Number and message are both checked, so that some other database error does not pass for
        // the refusal.
        QCOMPARE(e.Numero(), ArchivioRaggruppamenti::Rifiutata);
        QCOMPARE(e.Descrizione(), ArchivioRaggruppamenti::MessaggioPrestazioneInesistente);
    }
}

void TestArchivioRaggruppamenti::elimina()
{
    const qint32 id = m_a->raggruppamento(QStringLiteral("    12"), QStringLiteral("Dodici"));
    m_a->raggruppamento(QStringLiteral("ALTRO"), QStringLiteral("Altro"));
    m_a->prestazione(QStringLiteral("A"), QStringLiteral("Prima"), QStringLiteral("    12"));
    // B holds the code unaligned, yet it belongs to the same grouping as A and must be emptied
    // with it.
    m_a->prestazione(QStringLiteral("B"), QStringLiteral("Seconda"), QStringLiteral("12"));
    m_a->prestazione(QStringLiteral("C"), QStringLiteral("Terza"), QStringLiteral("ALTRO"));

    // A failure leaves both tables as they were.
    m_a->blocca(QStringLiteral("Programmi"), QStringLiteral("UPDATE"));
    // The trigger stops the update of the services, not the delete of the grouping. Both rows of
    // Raggruppamenti still being there shows that the two writes stand or fall together.
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().Elimina(id));
    QCOMPARE(m_a->raggruppamenti().size(), 2);
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("A")), QVariant(QStringLiteral("    12")));

    // Without this the second delete would fail on the same trigger.
    m_a->connessione()->Esegui(QStringLiteral("DROP TRIGGER blocco"));
    archivio().Elimina(id);
    QCOMPARE(m_a->raggruppamenti(), QStringList{QStringLiteral("ALTRO|Altro|")});
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("A")), QVariant(QString()));
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("B")), QVariant(QString()));
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("C")), QVariant(QStringLiteral("ALTRO")));
    // Gone already: no failure.
    archivio().Elimina(id);
}

PROVA_MAIN(TestArchivioRaggruppamenti)
} // namespace tst_raggruppamenti_archivio

#include "tst_raggruppamenti_archivio.moc"
