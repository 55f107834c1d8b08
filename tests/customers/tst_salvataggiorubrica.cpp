// The save of the customer card on a real company database: the customer's
// row (code taken meanwhile by another PC, search key, exemption, export
// flag), annotation and suspension, branches and people, services kept by
// their ID with their start-up fee, charges updated in place and removed only
// when the card had loaded them, a new customer's attachments, and the
// failures that leave everything as it was, and the IDs a save gives back
// to the card's lists.
#include "support/AziendaGruppi.h"
#include "support/ClienteDiProva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/RigheRubrica.h"
#include "customers/SalvataggioRubrica.h"
#include "customers/ScritturaAbbonamenti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_salvataggiorubrica {

namespace tg = tqGestioneTabelle;

// Each test saves a customer card on a company database created for it, then reads the tables back
// with SQL to see what the save wrote, kept or removed. A card comes from nuovo() for a customer
// not stored yet, or from caricato() for a stored one. The test edits it and hands it to a newly
// built SalvataggioRubrica. Work done meanwhile on another PC goes through a second connection
// from altroPc(), between the load and the save, so the order of those steps is what many tests
// are about. Expected refusals arrive as Errore, and the tables are checked after them too.
class TestSalvataggioRubrica : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around every test function and around each of its data
    // rows, so rows such as "libero" and "17 e i seguenti presi" each start from their own
    // database.
    void init();
    void cleanup();
    // Qt Test finds the data of a test by its name: the slot must be called like the test with
    // _data added, and be a private slot as well.
    void codiceGiaUsato_data();
    void codiceGiaUsato();
    void rifiutoDiversoDalCodice();
    void chiaveRicerca_data();
    void chiaveRicerca();
    void esenzione_data();
    void esenzione();
    void noteESospensione_data();
    void noteESospensione();
    void clienteEsistenteEliminato();
    void sediEPersoneSostituite();
    void prestazioniPerId();
    void avviamento_data();
    void avviamento();
    void addebitiSenzaDoppioni();
    void addebitiDiAltriUtenti_data();
    void addebitiDiAltriUtenti();
    void addebitoFatturatoNelFrattempo();
    void allegatiDelNuovoCliente();
    void allegatiTolti();
    void idDopoIlSalvataggio();

private:
    // A new object for each call, so two saves in one test share only the database, the attachment
    // folder and what the test itself writes back into the card.
    SalvataggioRubrica salvataggio() const { return SalvataggioRubrica(m_a->connessione(), m_allegati); }
    // The values are bound to the question marks in order. A NULL result turns into 0 or an empty
    // string in the callers' toInt() and toString().
    QVariant valore(const QString &sql, const QVariantList &valori = {}) const
    {
        return m_a->connessione()->Valore(sql, valori);
    }
    // The table and the condition are pasted into the SQL, so they must be fixed text of the test;
    // anything variable goes in valori and is bound. The default condition 1 is true for every
    // row, which counts the whole table.
    int conta(const QString &tabella, const QString &condizione = QStringLiteral("1"),
              const QVariantList &valori = {}) const
    {
        return valore(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabella, condizione), valori).toInt();
    }
    // The ID is left as the structure sets it, which is what makes the save insert a customer. The
    // code is the one the card would offer, and a test expects it to be stored unchanged or
    // refused.
    static ClienteDaSalvare nuovo(qint64 codice, const QString &nome = QStringLiteral("Nuovo cliente"))
    {
        ClienteDaSalvare c;
        c.codice = codice;
        c.ragioneSociale = nome;
        c.feModalita = 0;
        return c;
    }
    // An existing customer as its card loads it: the services and charges stored.
    ClienteDaSalvare caricato(qint32 id) const;
    // An ID of 0 marks a charge that is not stored yet, and the save inserts it; with the ID of a
    // stored row the save updates that row. The amount is text with a decimal comma, such as
    // "25,5".
    static ClienteDaSalvare::Addebito addebito(const QString &riga, const char *importo, qint32 id = 0)
    {
        ClienteDaSalvare::Addebito a;
        a.id = id;
        a.rigaInFattura = riga;
        a.importo = ClienteDiProva::euro(importo);
        a.codSiglaIva = QStringLiteral("22");
        a.aliquotaIva = Currency::daUnita(22);
        return a;
    }
    // For refusals where the whole message is known. Tests that check only a part of the text, or
    // the error number, have their own try block.
    void attendiErrore(const ClienteDaSalvare &c, const QString &messaggio);

    // Held by pointer so that init() can create a new company for each run and cleanup() can
    // destroy it at a chosen moment.
    std::unique_ptr<AziendaGruppi> m_a;
    // Ends with a slash: the tests append the customer's folder directly, as in m_allegati +
    // "00018".
    QString m_allegati;
};

void TestSalvataggioRubrica::init()
{
    // The clock stands still for the whole test, so a time written by the save can be compared for
    // equality with Orologio::Adesso(), seconds included. It is set before the company is created.
    Orologio::Imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(11, 30, 15)); });
    m_a = std::make_unique<AziendaGruppi>();
    m_allegati = m_a->cartelle.azienda(AziendaGruppi::Codice) + QStringLiteral("Allegati/");
    // mkpath() also succeeds when the folder is already there. A failed check here stops the test
    // before its body runs.
    QVERIFY(QDir().mkpath(m_allegati));
}

void TestSalvataggioRubrica::cleanup()
{
    // The company goes first, while the fixed clock is still in place; then the clock function is
    // taken away so that it does not reach the next test.
    m_a.reset();
    Orologio::Imposta(nullptr);
}

// Only the ID, code, name, services and charges are filled. Branches, people, annotation and
// suspension stay empty, and saving the card like this removes the stored ones: a test that wants
// them kept must put them in the card itself.
ClienteDaSalvare TestSalvataggioRubrica::caricato(qint32 id) const
{
    ClienteDaSalvare c;
    c.id = id;
    c.codice = valore(QStringLiteral("SELECT Codice FROM Rubrica WHERE ID = ?"), {id}).toLongLong();
    c.ragioneSociale = valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE ID = ?"), {id}).toString();
    // The services and charges as the card loads them, and remembers them.
    const ArchivioGriglieRubrica griglie(m_a->connessione());
    // Two equal copies: the test edits prestazioni, while prestazioniCaricate stays as loaded. The
    // save can tell a service the user removed from one the card never saw only by comparing the
    // two; the charges below work the same way. Both lists are looked up by customer code, not by
    // ID.
    c.prestazioni = c.prestazioniCaricate = griglie.Abbonamenti(c.codice);
    c.addebiti = c.addebitiCaricati = griglie.Addebiti(c.codice);
    return c;
}

// By default QFAIL and QCOMPARE return from this helper only, so after a failure here the calling
// test is marked as failed but still goes on to its next lines.
void TestSalvataggioRubrica::attendiErrore(const ClienteDaSalvare &c, const QString &messaggio)
{
    try {
        salvataggio().Salva(c);
        QFAIL("salvataggio riuscito");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), messaggio);
    }
}

// ---- The customer's row -------------------------------------------------------------

void TestSalvataggioRubrica::codiceGiaUsato_data()
{
    QTest::addColumn<QList<qint64>>("presi");
    QTest::addColumn<bool>("salvato");
    QTest::newRow("libero") << QList<qint64>{} << true;
    // The next code being taken has no bearing on a card that holds 17.
    QTest::newRow("18 preso da un altro PC") << QList<qint64>{18} << true;
    // Here 18 is free, so a save that looked for the next code would succeed; it must refuse all
    // the same.
    QTest::newRow("17 preso da un altro PC") << QList<qint64>{17} << false;
    QTest::newRow("17 e i seguenti presi") << QList<qint64>{17, 18, 19} << false;
}

void TestSalvataggioRubrica::codiceGiaUsato()
{
    QFETCH(QList<qint64>, presi);
    QFETCH(bool, salvato);
    // The card offered 17; another PC stores its customers first.
    {
        // The inner block drops the second connection's handle before the card is saved, with its
        // rows already stored.
        auto altro = m_a->altroPc();
        for (qint64 codice : presi)
            altro->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (?, 'Altro')"), {codice});
    }
    ClienteDaSalvare c = nuovo(17);
    c.annotazioni = QStringLiteral("Da richiamare");
    c.addebiti.push_back(addebito(QStringLiteral("Consulenza"), "100"));
    // Counted after the other PC's inserts, so the comparison below measures the save alone: with
    // 17, 18 and 19 taken it is 3 before and must be 3 after.
    const int prima = conta(QStringLiteral("Rubrica"));
    if (!salvato) {
        // Refused, never moved to another code: the user is asked.
        try {
            salvataggio().Salva(c);
            QFAIL("salvataggio riuscito");
        } catch (const Errore &e) {
            // The number is checked besides the text because it lets a caller tell this refusal
            // from others, as rifiutoDiversoDalCodice() shows with another number.
            QCOMPARE(e.Numero(), CodiciErrore::CodiceDuplicato);
            QCOMPARE(e.Descrizione(), SalvataggioRubrica::MessaggioCodiceEsistente.arg(17));
        }
        QCOMPARE(conta(QStringLiteral("Rubrica")), prima);
        QCOMPARE(conta(QStringLiteral("Rubrica"), QStringLiteral("RagioneSociale = 'Nuovo cliente'")), 0);
        // The card also carried an annotation and a charge. Neither may remain, or it would belong
        // to a customer that was never stored, or to the other PC's customer with the same code
        // 17.
        QCOMPARE(conta(QStringLiteral("RubricaNote")), 0);
        QCOMPARE(conta(QStringLiteral("ImportiDaFatturare")), 0);
        return;
    }
    const EsitoSalvataggioRubrica esito = salvataggio().Salva(c);
    QCOMPARE(esito.codice, qint64(17));
    QVERIFY(esito.id > 0);
    QCOMPARE(valore(QStringLiteral("SELECT Codice FROM Rubrica WHERE ID = ?"), {esito.id}).toLongLong(), qint64(17));
    QCOMPARE(valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE ID = ?"), {esito.id}).toString(),
             QStringLiteral("Nuovo cliente"));
    // Charges are tied to the customer by code, while annotation, branches and people use the
    // customer's ID. A new card's charge must therefore carry the code that was really stored.
    QCOMPARE(conta(QStringLiteral("ImportiDaFatturare"), QStringLiteral("codRubrica = 17")), 1);
}

// SQLite reports RAISE(ABORT) as a constraint error, the same family as a duplicate code. The save
// has to look closer than that family to choose the message, and this trigger, which fires for one
// name only, checks that it does.
void TestSalvataggioRubrica::rifiutoDiversoDalCodice()
{
    // A row refused for another reason than its code fails with the
    // database's reason, not as a code taken.
    m_a->connessione()->Esegui(
        QStringLiteral("CREATE TRIGGER prova BEFORE INSERT ON Rubrica WHEN NEW.RagioneSociale = 'Rifiutato' "
                       "BEGIN SELECT RAISE(ABORT, 'cliente rifiutato'); END"));
    try {
        salvataggio().Salva(nuovo(17, QStringLiteral("Rifiutato")));
        QFAIL("salvataggio riuscito");
    } catch (const Errore &e) {
        // The code 17 is free here, so reporting CodiceDuplicato would send the user to change a
        // code that has nothing wrong with it.
        QCOMPARE(e.Numero(), tg::ErroriDati::RigaRifiutata);
        QVERIFY2(e.Descrizione().contains(QStringLiteral("cliente rifiutato")), qPrintable(e.Descrizione()));
    }
    QCOMPARE(conta(QStringLiteral("Rubrica")), 0);
}

void TestSalvataggioRubrica::chiaveRicerca_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("chiave");
    // Spaces, the ampersand and the full stops are dropped and the rest is joined in capitals:
    // "Rossi & Figli s.r.l." gives ROSSI, FIGLI and SRL in one word.
    QTest::newRow("segni e spazi") << QStringLiteral("Rossi & Figli s.r.l.") << QStringLiteral("ROSSIFIGLISRL");
    // The accented letter is dropped, not replaced by its plain form: "Caffè Nero" gives CAFFNERO,
    // not CAFFENERO. Code that builds a key to search with must do the same or it will not find
    // the row.
    QTest::newRow("lettera accentata") << QStringLiteral("Caffè Nero") << QStringLiteral("CAFFNERO");
    // The key is cut at 40 characters, while the name keeps all 60: the test reads both back.
    QTest::newRow("60 lettere") << QString(60, QLatin1Char('a')) << QString(40, QLatin1Char('A'));
    QTest::newRow("apostrofo") << QStringLiteral("L'Ortolano") << QStringLiteral("LORTOLANO");
}

void TestSalvataggioRubrica::chiaveRicerca()
{
    QFETCH(QString, nome);
    QFETCH(QString, chiave);
    const qint32 id = salvataggio().Salva(nuovo(1, nome)).id;
    QCOMPARE(valore(QStringLiteral("SELECT ChiaveRicerca FROM Rubrica WHERE ID = ?"), {id}).toString(), chiave);
    QCOMPARE(valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE ID = ?"), {id}).toString(), nome);
}

void TestSalvataggioRubrica::esenzione_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<bool>("pa");
    QTest::addColumn<QString>("attesa");
    // A numeric code is padded with spaces on the left to five characters, so "8" is stored as
    // four spaces and 8. A comparison with the bare digit would not match.
    QTest::newRow("cifre allineate a destra") << QStringLiteral("8") << false << QStringLiteral("    8");
    // A code with letters loses its outer space and goes to capitals, but is not padded: " es1"
    // becomes ES1, three characters long.
    QTest::newRow("lettere in maiuscolo") << QStringLiteral(" es1") << false << QStringLiteral("ES1");
    QTest::newRow("pubblica amministrazione") << QStringLiteral("8") << true << QString();
}

// The card carries all the exemption fields in every row, even for a public administration. The
// empty columns expected in that case are thus the work of the save, not of a card that had
// nothing to write.
void TestSalvataggioRubrica::esenzione()
{
    QFETCH(QString, sigla);
    QFETCH(bool, pa);
    QFETCH(QString, attesa);
    ClienteDaSalvare c = nuovo(5);
    c.feModalita = pa ? 2 : 0;
    c.pubblicaAmministrazione = pa;
    c.siglaIvaEsenzione = sigla;
    c.descrizioneEsenzione = QStringLiteral("Dichiarazione d'intento");
    c.annoEsenzione = QStringLiteral("2026");
    c.protocolloEsenzione = QStringLiteral("12345");
    c.progressivoEsenzione = QStringLiteral("000001");
    c.dataEsenzione = QDate(2026, 2, 1);
    const qint32 id = salvataggio().Salva(c).id;
    tg::Recordset rs(m_a->connessione(), QStringLiteral("SELECT * FROM Rubrica WHERE ID = ?"), {id});
    QCOMPARE(rs[QStringLiteral("CodSiglaIvaEsenzione")].Testo(), attesa);
    QCOMPARE(rs[QStringLiteral("FEModalita")].Intero(), pa ? 2 : 0);
    const QStringList altri = {
        rs[QStringLiteral("DescrizioneEsenzione")].Testo(), rs[QStringLiteral("AnnoEsenzione")].Testo(),
        rs[QStringLiteral("ProtocolloEsenzione")].Testo(), rs[QStringLiteral("ProgressivoEsenzione")].Testo()};
    if (pa) {
        // Four empty texts, one for each of the description, year, protocol and progressive number
        // read above.
        QCOMPARE(altri, QStringList(4, QString()));
        // An absent date is stored as NULL, not as an empty text or a default day.
        QVERIFY(rs[QStringLiteral("DataEsenzione")].IsNull());
    } else {
        QCOMPARE(altri, (QStringList{QStringLiteral("Dichiarazione d'intento"), QStringLiteral("2026"),
                                     QStringLiteral("12345"), QStringLiteral("000001")}));
        QCOMPARE(rs[QStringLiteral("DataEsenzione")].Data(), QDate(2026, 2, 1));
    }
}

void TestSalvataggioRubrica::noteESospensione_data()
{
    QTest::addColumn<QString>("annotazioni");
    QTest::addColumn<bool>("blocca");
    QTest::addColumn<QDate>("dataBlocco");
    // The date and the reason are still filled in on the card, but the suspension flag is off: the
    // flag alone decides, and no row may remain in RubricaVarie.
    QTest::newRow("nota e sospensione tolte") << QString() << false << QDate(2026, 1, 1);
    QTest::newRow("nuove, data di sospensione vuota") << QStringLiteral("Pagamento a 30 giorni") << true << QDate();
    QTest::newRow("nuove, con data") << QStringLiteral("Nota") << true << QDate(2026, 5, 6);
}

// The customer starts with an old annotation, an old suspension and the export flag set. Each
// result below can therefore come only from the save: rows replaced or removed, and the flag put
// back to 0.
void TestSalvataggioRubrica::noteESospensione()
{
    QFETCH(QString, annotazioni);
    QFETCH(bool, blocca);
    QFETCH(QDate, dataBlocco);
    ClienteDiProva d(m_a->connessione());
    const qint32 id = d.cliente(3, QStringLiteral("Alfa"));
    d.sospensione(id, QStringLiteral("Vecchio motivo"), QDate(2025, 1, 1));
    auto c = m_a->connessione();
    c->Esegui(QStringLiteral("INSERT INTO RubricaNote (IDRubrica, Note) VALUES (?, 'Vecchia nota')"), {id});
    c->Esegui(QStringLiteral("UPDATE Rubrica SET Esportato = 1 WHERE ID = ?"), {id});

    // caricato() does not read the annotation or the suspension, so the fields set below are all
    // that the save knows of them.
    ClienteDaSalvare s = caricato(id);
    s.annotazioni = annotazioni;
    s.bloccaFatturazione = blocca;
    s.dataBlocco = dataBlocco;
    s.noteBlocco = QStringLiteral("Insoluto");
    const EsitoSalvataggioRubrica esito = salvataggio().Salva(s);
    QCOMPARE(esito.id, id);
    QCOMPARE(esito.codice, qint64(3));
    QCOMPARE(valore(QStringLiteral("SELECT Esportato FROM Rubrica WHERE ID = ?"), {id}).toInt(), 0);
    // The count must be exactly 1 when there is a text, which also proves that the old annotation
    // was not left beside the new one. An empty text leaves no row at all.
    QCOMPARE(conta(QStringLiteral("RubricaNote"), QStringLiteral("IDRubrica = ?"), {id}),
             annotazioni.isEmpty() ? 0 : 1);
    if (!annotazioni.isEmpty())
        QCOMPARE(valore(QStringLiteral("SELECT Note FROM RubricaNote WHERE IDRubrica = ?"), {id}).toString(),
                 annotazioni);
    QCOMPARE(conta(QStringLiteral("RubricaVarie"), QStringLiteral("IDRubrica = ?"), {id}), blocca ? 1 : 0);
    if (blocca) {
        tg::Recordset rs(c, QStringLiteral("SELECT * FROM RubricaVarie WHERE IDRubrica = ?"), {id});
        QVERIFY(rs[QStringLiteral("BloccaFatturazione")].Booleano());
        // Checked apart from the value, because a NULL date read with Data() compares equal to an
        // empty QDate, and the next line alone would not show how it was stored.
        QCOMPARE(rs[QStringLiteral("DataBlocco")].IsNull(), !dataBlocco.isValid());
        QCOMPARE(rs[QStringLiteral("DataBlocco")].Data(), dataBlocco);
        QCOMPARE(rs[QStringLiteral("Note")].Testo(), QStringLiteral("Insoluto"));
    }
}

// The card still holds the ID of a row that another PC has deleted. The save must stop with its
// own message: it must neither update nothing and report success, nor insert the customer again.
void TestSalvataggioRubrica::clienteEsistenteEliminato()
{
    const qint32 id = m_a->cliente(4, QStringLiteral("Alfa"));
    ClienteDaSalvare c = caricato(id);
    m_a->altroPc()->Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {id});
    attendiErrore(c, SalvataggioRubrica::MessaggioClienteEliminato);
    QCOMPARE(conta(QStringLiteral("Rubrica")), 0);
}

// ---- Inner lists -------------------------------------------------------------------

void TestSalvataggioRubrica::sediEPersoneSostituite()
{
    ClienteDiProva d(m_a->connessione());
    const qint32 id = d.cliente(3, QStringLiteral("Alfa"));
    d.sede(id, 0, QStringLiteral("Via Vecchia 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
           QStringLiteral("RM"));
    d.persona(id, 0, QStringLiteral("Rossi"), QStringLiteral("Mario"));
    // A second customer with a branch of its own, to show that the replacement is limited to the
    // rows of the customer being saved.
    const qint32 altro = d.cliente(4, QStringLiteral("Beta"));
    d.sede(altro, 0, QStringLiteral("Via Beta"), QString(), QString(), QString());

    ClienteDaSalvare c = caricato(id);
    ClienteDaSalvare::Sede s;
    s.tipo = 3;
    // The apostrophe is there on purpose: it must reach the table as text and not end a string in
    // the SQL.
    s.indirizzo = QStringLiteral("Via D'Azeglio 2");
    s.comune = QStringLiteral("MILANO");
    s.recapitoPostale = true;
    // The card's list is the whole truth for branches: the stored "Via Vecchia 1" is not in it, so
    // one row is expected afterwards, not two.
    c.sedi = {s};
    ClienteDaSalvare::Persona senzaData;
    senzaData.cognome = QStringLiteral("Bianchi");
    // A copy of the first person with surname and date changed, so the two rows cover a missing
    // birth date and a given one.
    ClienteDaSalvare::Persona conData = senzaData;
    conData.cognome = QStringLiteral("Verdi");
    conData.dataNascita = QDate(1980, 1, 2);
    c.persone = {senzaData, conData};
    salvataggio().Salva(c);

    tg::Recordset sedi(m_a->connessione(), QStringLiteral("SELECT * FROM RubricaSedi WHERE IDRubrica = ?"), {id});
    QCOMPARE(sedi.RecordCount(), 1);
    QCOMPARE(sedi[QStringLiteral("Indirizzo")].Testo(), QStringLiteral("Via D'Azeglio 2"));
    QCOMPARE(sedi[QStringLiteral("TipoSede")].Intero(), 3);
    QVERIFY(sedi[QStringLiteral("RecapitoPostale")].Booleano());
    // Ordered by ID, the rows come back in the order of the card's list, so Bianchi is read first
    // and the row with the date second.
    tg::Recordset persone(m_a->connessione(),
                          QStringLiteral("SELECT Cognome, DataNascita FROM RubricaPersone WHERE IDRubrica = ? "
                                         "ORDER BY ID"),
                          {id});
    QCOMPARE(persone.RecordCount(), 2);
    QCOMPARE(persone[QStringLiteral("Cognome")].Testo(), QStringLiteral("Bianchi"));
    QVERIFY(persone[QStringLiteral("DataNascita")].IsNull());
    persone.MoveNext();
    QCOMPARE(persone[QStringLiteral("DataNascita")].Data(), QDate(1980, 1, 2));
    // Another customer's rows are not touched.
    QCOMPARE(conta(QStringLiteral("RubricaSedi"), QStringLiteral("IDRubrica = ?"), {altro}), 1);

    // Emptied lists delete every row of the customer.
    c.sedi.clear();
    c.persone.clear();
    // The same card saved a second time over its own rows. Empty lists mean that the user removed
    // everything, not that there is nothing to do.
    salvataggio().Salva(c);
    QCOMPARE(conta(QStringLiteral("RubricaSedi"), QStringLiteral("IDRubrica = ?"), {id}), 0);
    QCOMPARE(conta(QStringLiteral("RubricaPersone"), QStringLiteral("IDRubrica = ?"), {id}), 0);
}

// Services are matched by ID, never by their code: the card removes the stored CONT and adds
// another service with the same code. The save is tried twice, first refused because of an
// invoiced charge, then accepted once that charge is gone.
void TestSalvataggioRubrica::prestazioniPerId()
{
    ClienteDiProva d(m_a->connessione());
    d.prestazione(QStringLiteral("PAGHE"), QStringLiteral("Paghe"), ClienteDiProva::euro("10"));
    d.prestazione(QStringLiteral("CONT"), QStringLiteral("Contabilità"), ClienteDiProva::euro("20"));
    const qint32 id = d.cliente(3, QStringLiteral("Alfa"));
    const qint32 paghe = d.abbonamento(3, QStringLiteral("PAGHE"), {}, false);
    const qint32 cont = d.abbonamento(3, QStringLiteral("CONT"), {}, false);
    ClienteDiProva::Addebito a;
    a.importo = ClienteDiProva::euro("10");
    a.idAbbonamento = paghe;
    const qint32 diPaghe = d.addebito(3, a);
    a.idAbbonamento = cont;
    const qint32 diCont = d.addebito(3, a);
    // The structure is reused, so this charge still names CONT; it differs from the previous one
    // only in being invoiced.
    a.idFatturaEmessa = 9;
    const qint32 fatturato = d.addebito(3, a);

    // The card keeps PAGHE (changed), removes CONT and adds a new service.
    ClienteDaSalvare c = caricato(id);
    // Position 1 is CONT, because the services are loaded in the order they were stored.
    // prestazioniCaricate still has both, which is how the save learns of the removal.
    c.prestazioni.erase(c.prestazioni.begin() + 1);
    // The first element of mesi is the column Importo01, read back further down as 2.
    c.prestazioni[0].mesi[0] = Currency::daUnita(2);
    c.prestazioni[0].note = QStringLiteral("Cambiata");
    c.prestazioni[0].dataInizio = QDate(2026, 1, 1);
    ClienteDaSalvare::Prestazione nuova;
    // The same code as the removed service but no ID, so it needs a row of its own. A match by
    // code would wrongly turn the removal into an update.
    nuova.sigla = QStringLiteral("CONT");
    nuova.modalita = 2;
    c.prestazioni.push_back(nuova);
    // CONT is named by its charges, the invoiced one among them: it is not
    // deleted (the subscriptions window's rule), and nothing of the card is
    // saved. (The card deleted it and left the invoiced charge naming a
    // subscription that was gone.)
    const auto abbonamentoDi = [this](qint32 addebito) {
        return valore(QStringLiteral("SELECT IDAbbonamento FROM ImportiDaFatturare WHERE ID = ?"), {addebito}).toInt();
    };
    attendiErrore(c, QStringLiteral("La prestazione periodica CONT non può essere eliminata.\r\n") +
                         ScritturaAbbonamenti::MessaggioImportiPresenti);
    // Two services as before, and the change to PAGHE is missing too: one service that cannot be
    // removed holds back the whole card, valid edits included.
    QCOMPARE(conta(QStringLiteral("Abbonamenti"), QStringLiteral("codRubrica = 3")), 2);
    QCOMPARE(conta(QStringLiteral("Abbonamenti"), QStringLiteral("Note = 'Cambiata'")), 0);
    QCOMPARE(abbonamentoDi(diCont), cont);
    QCOMPARE(abbonamentoDi(fatturato), cont);

    // Its invoice deleted with its charges, CONT goes with the open charge the card removes with it.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare WHERE ID = ?"), {fatturato});
    // Position 1 is the open charge of CONT, after the one of PAGHE. With it removed in the same
    // save, and the invoiced one deleted just above, nothing names CONT any more.
    c.addebiti.erase(c.addebiti.begin() + 1);
    const EsitoSalvataggioRubrica esito = salvataggio().Salva(c);

    // One ID for each service of the card, in the card's order: the kept one returns its own, the
    // added one the ID of its new row.
    QCOMPARE(esito.idPrestazioni.size(), size_t(2));
    QCOMPARE(esito.idPrestazioni[0], paghe);
    QVERIFY(esito.idPrestazioni[1] != cont && esito.idPrestazioni[1] != paghe);
    tg::Recordset rs(m_a->connessione(), QStringLiteral("SELECT * FROM Abbonamenti WHERE ID = ?"), {paghe});
    QCOMPARE(rs[QStringLiteral("Importo01")].Importo(), Currency::daUnita(2));
    QCOMPARE(rs[QStringLiteral("Note")].Testo(), QStringLiteral("Cambiata"));
    QCOMPARE(rs[QStringLiteral("DataInizioAssistenza")].Data(), QDate(2026, 1, 1));
    QVERIFY(rs[QStringLiteral("DataFineAssistenza")].IsNull());
    QCOMPARE(conta(QStringLiteral("Abbonamenti"), QStringLiteral("ID = ?"), {cont}), 0);
    // Still two, but not the same two: PAGHE and the new CONT.
    QCOMPARE(conta(QStringLiteral("Abbonamenti"), QStringLiteral("codRubrica = 3")), 2);
    // Charges follow their service: kept with it; none is left naming the removed one.
    QCOMPARE(abbonamentoDi(diPaghe), paghe);
    QCOMPARE(conta(QStringLiteral("ImportiDaFatturare"), QStringLiteral("IDAbbonamento = ?"), {cont}), 0);
}

void TestSalvataggioRubrica::avviamento_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QString>("siglaIva");
    QTest::addColumn<QVariant>("riga");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("siglaAttesa");
    QTest::addColumn<QString>("aliquota");
    QTest::addColumn<QString>("rigaAttesa");
    // The texts hold accented letters, so the literals are read as UTF-8.
    const auto t = [](const char *testo) { return QString::fromUtf8(testo); };
    // The VAT code 4 is stored by the test with a rate of 4. The charge must take that rate and
    // hold the code padded to five characters, like the customer's exemption code.
    QTest::newRow("sigla 4") << t("PAGHE") << t("4") << QVariant(t("Elaborazione paghe")) << t("150,50") << t("    4")
                             << t("4") << t("Elaborazione paghe - Quota di avviamento");
    // With no VAT code on the service the charge keeps it empty and takes the rate of 22.
    QTest::newRow("senza sigla") << t("CONT") << QString() << QVariant(t("Contabilità")) << t("80") << QString()
                                 << t("22") << t("Contabilità - Quota di avviamento");
    // A fee that was accepted gives a charge even when its amount is 0. With no invoice text the
    // line is only the suffix, leading separator included, and N3 has letters, so it is not
    // padded.
    QTest::newRow("senza importo né testo")
        << t("VUOTA") << t("N3") << QVariant() << t("0") << t("N3") << t("22") << t(" - Quota di avviamento");
}

void TestSalvataggioRubrica::avviamento()
{
    QFETCH(QString, sigla);
    QFETCH(QString, siglaIva);
    QFETCH(QVariant, riga);
    QFETCH(QString, importo);
    QFETCH(QString, siglaAttesa);
    QFETCH(QString, aliquota);
    QFETCH(QString, rigaAttesa);
    ClienteDiProva d(m_a->connessione());
    d.siglaIva(QStringLiteral("4"), Currency::daUnita(4));
    d.prestazione(sigla, QStringLiteral("Servizio"), ClienteDiProva::euro("1"), siglaIva);
    // The amount is parsed from text with a decimal comma and bound as the value the database
    // stores. daTesto() gives a result that must be dereferenced, so the texts in the data rows
    // have to be valid amounts.
    m_a->connessione()->Esegui(QStringLiteral("UPDATE Programmi SET RigaInFattura = ?, ImportoAvviamento = ?, "
                                              "CodPianoDeiConti = 'R01' WHERE SiglaProgramma = ?"),
                               {riga, Currency::daTesto(importo)->comeVariant(), sigla});

    // Two services added: the fee accepted for the second only.
    ClienteDaSalvare c = nuovo(7);
    ClienteDaSalvare::Prestazione p;
    p.sigla = sigla;
    // Two services equal in all but the accepted fee. Since the code is the same, only the ID can
    // show which one the charge belongs to.
    c.prestazioni = {p, p};
    c.prestazioni[1].avviamento = true;
    const EsitoSalvataggioRubrica esito = salvataggio().Salva(c);

    tg::Recordset rs(m_a->connessione(), QStringLiteral("SELECT * FROM ImportiDaFatturare"));
    QCOMPARE(rs.RecordCount(), 1);
    // The charge must point to the second service. Its ID does not exist before the save, so the
    // service has to be inserted before its fee can name it.
    QCOMPARE(rs[QStringLiteral("IDAbbonamento")].Intero(), esito.idPrestazioni[1]);
    QCOMPARE(rs[QStringLiteral("codRubrica")].Intero(), 7);
    QCOMPARE(rs[QStringLiteral("codSiglaPrestazione")].Testo(), sigla);
    QCOMPARE(rs[QStringLiteral("TipoServizio")].Intero(), 13);
    QCOMPARE(rs[QStringLiteral("TipoAddebito")].Intero(), 0);
    QCOMPARE(rs[QStringLiteral("IDFatturaEmessa")].Intero(), 0);
    QCOMPARE(rs[QStringLiteral("RigaInFattura")].Testo(), rigaAttesa);
    QCOMPARE(rs[QStringLiteral("Importo")].Importo(), *Currency::daTesto(importo));
    QCOMPARE(rs[QStringLiteral("CodSiglaIva")].Testo(), siglaAttesa);
    QCOMPARE(rs[QStringLiteral("AliquotaIva")].Importo(), *Currency::daTesto(aliquota));
    QCOMPARE(rs[QStringLiteral("CodPianoDeiConti")].Testo(), QStringLiteral("R01"));
    // Equality to the second works because init() stopped the clock.
    QCOMPARE(rs[QStringLiteral("DataSistema")].DataOra(), Orologio::Adesso());
    QVERIFY(!rs[QStringLiteral("FlagElimina")].Booleano());
}

// Covers the whole life of a charge in the card: a stored one updated in place, a new one
// inserted, then the same card saved again without doubling either.
void TestSalvataggioRubrica::addebitiSenzaDoppioni()
{
    ClienteDiProva d(m_a->connessione());
    const qint32 id = d.cliente(3, QStringLiteral("Alfa"));
    ClienteDiProva::Addebito a;
    a.importo = ClienteDiProva::euro("10");
    a.riga = QStringLiteral("Vecchio");
    const qint32 vecchio = d.addebito(3, a);
    // A time of day other than midnight and other than the fixed clock, so that it is clear below
    // which of the three the save kept.
    m_a->connessione()->Esegui(
        QStringLiteral("UPDATE ImportiDaFatturare SET DataSistema = '2026-03-04 10:11:12' WHERE ID = ?"), {vecchio});

    ClienteDaSalvare c = caricato(id);
    c.addebiti[0].rigaInFattura = QStringLiteral("Cambiato");
    c.addebiti[0].codSiglaIva = QStringLiteral("4");
    c.addebiti[0].idProForma = 7;
    // Same day as the stored value but at midnight, as the grid gives it. Written as it stands it
    // would wipe out 10:11:12.
    c.addebiti[0].dataSistema = QDateTime(QDate(2026, 3, 4), QTime(0, 0));
    ClienteDaSalvare::Addebito n = addebito(QStringLiteral("Nuovo"), "25,5");
    // Only the start of the period is given; the end must be stored as NULL.
    n.inizioPeriodo = QDate(2026, 1, 1);
    c.addebiti.push_back(n);
    const EsitoSalvataggioRubrica esito = salvataggio().Salva(c);
    QCOMPARE(esito.idAddebiti.size(), size_t(2));
    // The ID does not change, so the row was updated and not deleted and inserted again.
    QCOMPARE(esito.idAddebiti[0], vecchio);
    const qint32 nuovoId = esito.idAddebiti[1];

    tg::Recordset rs(m_a->connessione(), QStringLiteral("SELECT * FROM ImportiDaFatturare ORDER BY ID"));
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs[QStringLiteral("RigaInFattura")].Testo(), QStringLiteral("Cambiato"));
    QCOMPARE(rs[QStringLiteral("CodSiglaIva")].Testo(), QStringLiteral("    4"));
    QCOMPARE(rs[QStringLiteral("IDFatturaProForma")].Intero(), 7);
    // The grid holds the day only: the stored time of that day stays.
    QCOMPARE(rs[QStringLiteral("DataSistema")].DataOra(), QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12)));
    rs.MoveNext();
    QCOMPARE(rs[QStringLiteral("ID")].Intero(), nuovoId);
    QCOMPARE(rs[QStringLiteral("Importo")].Importo(), ClienteDiProva::euro("25,5"));
    QCOMPARE(rs[QStringLiteral("InizioPeriodo")].Data(), QDate(2026, 1, 1));
    QVERIFY(rs[QStringLiteral("FinePeriodo")].IsNull());
    // The new charge came without a date, so the save gives it the current time.
    QCOMPARE(rs[QStringLiteral("DataSistema")].DataOra(), Orologio::Adesso());

    // The card saved again with the IDs written back adds nothing twice.
    c.addebiti[1].id = nuovoId;
    // The loaded list must follow the grid after each save. With the ID written back above, the
    // second save sees two stored charges and updates both; had the ID stayed 0, it would insert
    // "Nuovo" again and leave three rows.
    c.addebitiCaricati = c.addebiti;
    QCOMPARE(salvataggio().Salva(c).idAddebiti, esito.idAddebiti);
    QCOMPARE(conta(QStringLiteral("ImportiDaFatturare")), 2);
}

void TestSalvataggioRubrica::addebitiDiAltriUtenti_data()
{
    QTest::addColumn<bool>("toltoDallaGriglia");
    QTest::newRow("addebito tolto dalla griglia") << true;
    QTest::newRow("griglia come caricata") << false;
}

// A charge missing from the grid may have been removed by the user or may have been added by
// someone else after the load. The save may delete only in the first case, and only
// addebitiCaricati tells the two apart.
void TestSalvataggioRubrica::addebitiDiAltriUtenti()
{
    QFETCH(bool, toltoDallaGriglia);
    ClienteDiProva d(m_a->connessione());
    const qint32 id = d.cliente(3, QStringLiteral("Alfa"));
    ClienteDiProva::Addebito a;
    a.importo = ClienteDiProva::euro("10");
    const qint32 caricato1 = d.addebito(3, a);
    const qint32 caricato2 = d.addebito(3, a);
    a.idFatturaEmessa = 4;
    const qint32 fatturato = d.addebito(3, a);
    // Loaded before the other PC inserts its charge: the card knows nothing of that row, and this
    // order is what the test depends on.
    ClienteDaSalvare c = caricato(id);

    // Meanwhile the monthly generation, on another PC, charges the customer.
    qint32 generato = 0;
    {
        auto altro = m_a->altroPc();
        altro->Esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (codRubrica, Importo, TipoServizio, "
                                     "IDFatturaEmessa) VALUES (3, 50000, 12, 0)"));
        // last_insert_rowid() belongs to the connection that made the insert, so it must be asked
        // of altro and not of the test's own connection.
        generato = altro->Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    if (toltoDallaGriglia)
        c.addebiti.erase(c.addebiti.begin());
    salvataggio().Salva(c);

    const auto esiste = [this](qint32 addebito) {
        return conta(QStringLiteral("ImportiDaFatturare"), QStringLiteral("ID = ?"), {addebito}) == 1;
    };
    QCOMPARE(esiste(caricato1), !toltoDallaGriglia);
    QVERIFY(esiste(caricato2));
    // Neither in the grid nor in the loaded list, so the save must leave it alone.
    QVERIFY(esiste(generato));
    QVERIFY(esiste(fatturato));

    // An emptied grid removes what the card loaded, and only that.
    c.addebiti.clear();
    // The loaded list has not been refreshed since the first save, so it may still name caricato1,
    // which is already deleted. A loaded charge that no longer exists must not make the save fail.
    salvataggio().Salva(c);
    QVERIFY(!esiste(caricato2));
    QVERIFY(esiste(generato));
    QVERIFY(esiste(fatturato));
}

void TestSalvataggioRubrica::addebitoFatturatoNelFrattempo()
{
    // A late failure: everything stays as before the save, the customer's row too.
    ClienteDiProva d(m_a->connessione());
    const qint32 id = d.cliente(3, QStringLiteral("Alfa"));
    d.sede(id, 0, QStringLiteral("Via Roma 1"), QString(), QString(), QString());
    ClienteDiProva::Addebito a;
    a.importo = ClienteDiProva::euro("10");
    a.riga = QStringLiteral("Canone");
    const qint32 addebitoId = d.addebito(3, a);
    ClienteDaSalvare c = caricato(id);
    // The name and the emptied branches are changes the save could write without trouble. They
    // serve to show that they are undone when a charge is refused.
    c.ragioneSociale = QStringLiteral("Alfa cambiata");
    c.sedi.clear();
    // Invoiced after the load, so the card still shows the charge as open. Updating it would
    // change an amount that is already on an invoice.
    m_a->altroPc()->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = 8 WHERE ID = ?"),
                           {addebitoId});

    try {
        salvataggio().Salva(c);
        QFAIL("salvataggio riuscito");
    } catch (const Errore &e) {
        QVERIFY2(e.Descrizione().startsWith(QStringLiteral("L'addebito \"Canone\" non è più da fatturare")),
                 qPrintable(e.Descrizione()));
    }
    QCOMPARE(valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE ID = ?"), {id}).toString(),
             QStringLiteral("Alfa"));
    QCOMPARE(conta(QStringLiteral("RubricaSedi")), 1);
    // The other PC's change is kept: undoing the save goes back to the state before the save, not
    // to the one the card loaded.
    QCOMPARE(
        valore(QStringLiteral("SELECT IDFatturaEmessa FROM ImportiDaFatturare WHERE ID = ?"), {addebitoId}).toInt(), 8);
}

// ---- Attachments ---------------------------------------------------------------------

void TestSalvataggioRubrica::allegatiDelNuovoCliente()
{
    QTemporaryDir origine;
    QVERIFY(origine.isValid());
    // The file is closed, and its bytes written out, when the lambda ends; the save can then read
    // it in full. A failed QVERIFY in here leaves only the lambda.
    auto scrivi = [&origine](const QString &nome, const QByteArray &contenuto) {
        QFile f(origine.filePath(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    };
    scrivi(QStringLiteral("contratto.pdf"), "%PDF contratto");
    // One customer is already stored, so the count expected after the failed save is 1 and not 0.
    m_a->cliente(17, QStringLiteral("Altro"));
    ClienteDaSalvare c = nuovo(18);
    // The copy is named from the attachment's name and extension, not from the source file:
    // contratto.pdf is filed as Contratto.pdf. The source of the second one does not exist yet.
    c.allegati = {{0, QStringLiteral("Contratto"), QStringLiteral("Firmato"), QStringLiteral(".pdf"),
                   origine.filePath(QStringLiteral("contratto.pdf"))},
                  {0, QStringLiteral("Visura"), QString(), QStringLiteral(".txt"),
                   origine.filePath(QStringLiteral("visura.txt"))}};

    // The second file is missing: nothing is kept, the file copied first neither.
    try {
        salvataggio().Salva(c);
        QFAIL("salvataggio riuscito");
    } catch (const Errore &e) {
        QVERIFY2(e.Descrizione().startsWith(QStringLiteral("Impossibile copiare l'allegato \"Visura.txt\"")),
                 qPrintable(e.Descrizione()));
    }
    QCOMPARE(conta(QStringLiteral("Rubrica")), 1);
    QCOMPARE(conta(QStringLiteral("CatalogoAllegati")), 0);
    QVERIFY(!QFileInfo::exists(m_allegati + QStringLiteral("00018/Contratto.pdf")));
    // The folder was made by the failed save, so it goes together with the file. Its name is the
    // customer code padded with zeros to five digits: 18 gives 00018.
    QVERIFY(!QFileInfo::exists(m_allegati + QStringLiteral("00018")));

    // Once it is there the same card is saved, filed under its code.
    scrivi(QStringLiteral("visura.txt"), "visura");
    // The very same card is saved, not a rebuilt one: a failed save leaves it usable, and the user
    // can try again without typing it anew.
    const EsitoSalvataggioRubrica esito = salvataggio().Salva(c);
    QCOMPARE(esito.codice, qint64(18));
    QCOMPARE(conta(QStringLiteral("CatalogoAllegati"), QStringLiteral("codRubrica = 18")), 2);
    QFile copia(m_allegati + QStringLiteral("00018/Contratto.pdf"));
    QVERIFY(copia.open(QIODevice::ReadOnly));
    QCOMPARE(copia.readAll(), QByteArray("%PDF contratto"));
    QVERIFY(QFileInfo::exists(m_allegati + QStringLiteral("00018/Visura.txt")));
    QCOMPARE(valore(QStringLiteral("SELECT Note FROM CatalogoAllegati WHERE NomeFile = 'Contratto'")).toString(),
             QStringLiteral("Firmato"));
}

// The opposite case to the one above: both files can be copied, and it is the database that
// refuses. Files are not covered by the transaction, so the save has to delete its copies by
// itself.
void TestSalvataggioRubrica::allegatiTolti()
{
    // The second attachment's row is refused after the first file was
    // copied: that file goes; the customer's folder, already there, stays.
    QTemporaryDir origine;
    QFile f(origine.filePath(QStringLiteral("a.txt")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("a");
    // Closed here so that the contents are on disk before the save copies the file.
    f.close();
    ClienteDaSalvare c = nuovo(30);
    // Both attachments use the same source file, but their names differ, so the copies would be
    // A.txt and B.txt.
    c.allegati = {{0, QStringLiteral("A"), QString(), QStringLiteral(".txt"), f.fileName()},
                  {0, QStringLiteral("B"), QString(), QStringLiteral(".txt"), f.fileName()}};
    // Made before the save, unlike 00018 in the previous test. The save must remember whether it
    // created the folder, and remove it only then.
    QVERIFY(QDir().mkpath(m_allegati + QStringLiteral("00030")));
    m_a->connessione()->Esegui(
        QStringLiteral("CREATE TRIGGER prova BEFORE INSERT ON CatalogoAllegati WHEN NEW.NomeFile = 'B' "
                       "BEGIN SELECT RAISE(ABORT, 'catalogo pieno'); END"));
    try {
        salvataggio().Salva(c);
        QFAIL("salvataggio riuscito");
    } catch (const Errore &e) {
        QVERIFY2(e.Descrizione().contains(QStringLiteral("catalogo pieno")), qPrintable(e.Descrizione()));
    }
    QVERIFY(!QFileInfo::exists(m_allegati + QStringLiteral("00030/A.txt")));
    QVERIFY(QFileInfo::exists(m_allegati + QStringLiteral("00030")));
    QCOMPARE(conta(QStringLiteral("Rubrica")), 0);
    QCOMPARE(conta(QStringLiteral("CatalogoAllegati")), 0);
}

// ---- The lists after a save -------------------------------------------------------

void TestSalvataggioRubrica::idDopoIlSalvataggio()
{
    // The loaded service and one added, offered and accepted its fee; a stored charge and a new one.
    std::vector<RigheRubrica::Abbonamento> prestazioni(2);
    prestazioni[0].id = 12;
    prestazioni[1].nuovo = prestazioni[1].avviamento = true;
    std::vector<RigheRubrica::Addebito> addebiti(2);
    addebiti[0].id = 5;
    // Id() skips the rows that have no ID yet: two services, but only 12 comes out.
    QCOMPARE(RigheRubrica::Id(prestazioni), std::vector<qint32>{12});
    QCOMPARE(RigheRubrica::Id(addebiti), std::vector<qint32>{5});

    // IDs that do not match the lists row for row are not taken.
    RigheRubrica::ScriviId(prestazioni, {12}, addebiti, {5, 41, 42});
    QCOMPARE(RigheRubrica::Id(prestazioni), std::vector<qint32>{12});
    QCOMPARE(RigheRubrica::Id(addebiti), std::vector<qint32>{5});
    QVERIFY(prestazioni[1].nuovo);

    // Row for row: stored, no longer new, the fee not to be charged again.
    RigheRubrica::ScriviId(prestazioni, {12, 40}, addebiti, {5, 41});
    QCOMPARE(RigheRubrica::Id(prestazioni), (std::vector<qint32>{12, 40}));
    QCOMPARE(RigheRubrica::Id(addebiti), (std::vector<qint32>{5, 41}));
    // Both flags must drop. A service still marked as new, or with its fee still accepted, could
    // be added or charged again by the next save of the open card.
    QVERIFY(!prestazioni[1].nuovo && !prestazioni[1].avviamento);
}

PROVA_MAIN(TestSalvataggioRubrica)
} // namespace tst_salvataggiorubrica

#include "tst_salvataggiorubrica.moc"
