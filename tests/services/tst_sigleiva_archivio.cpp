// The store of the VAT codes on a real company database: codes aligned on
// save, the derived nature and stamp exemption, a failed save that keeps
// nothing, a code that another row holds, deletes refused while any table uses the code, and the
// replacement of a code in the services.
#include "support/AziendaSigleIva.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "services/ArchivioSigleIva.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_sigleiva_archivio {

namespace tg = tqGestioneTabelle;

// The fixture behind m_a is built anew for each test and each data row, so seeded rows, triggers
// and dropped indexes stay within one case. A test seeds rows through the fixture or with plain
// SQL, acts through a store made by archivio(), then compares the table read back as
// "code|description" texts. Where a call can fail, the test also checks that the transaction level
// is back to 0. Each *_data method fills the columns that QFETCH reads, by the same names, in the
// method it is paired with.
class TestArchivioSigleIva : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void codiceAllineato_data();
    void codiceAllineato();
    void naturaEBollo_data();
    void naturaEBollo();
    void salvataggioFallito();
    void salvataggioDiSiglaEliminata();
    void codiceDiAltraSigla_data();
    void codiceDiAltraSigla();
    void utilizzo_data();
    void utilizzo();
    void eliminazione_data();
    void eliminazione();
    void sostituzione_data();
    void sostituzione();
    void sostituzioneConSiglaInesistente();

private:
    // Every call makes a new store on the fixture's current connection, so a save and the read
    // that checks it go through two objects and meet only in the database. Call it only between
    // init and cleanup, while m_a is set.
    ArchivioSigleIva archivio() const { return ArchivioSigleIva(m_a->connessione(), m_a->tabelle()); }

    std::unique_ptr<AziendaSigleIva> m_a;
};

void TestArchivioSigleIva::init()
{
    m_a = std::make_unique<AziendaSigleIva>();
}

void TestArchivioSigleIva::cleanup()
{
    // Reset here and not left to the next init: assigning a new make_unique builds the new fixture
    // before the old one is destroyed, so two would be alive at once.
    m_a.reset();
}

// Digits are trimmed and right-aligned to five characters: " 22 " becomes "22" and then three
// spaces plus "22". Codes with letters go to upper case and get no padding, so "iva" is stored as
// the three characters "IVA".
void TestArchivioSigleIva::codiceAllineato_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("memorizzato");
    QTest::newRow("cifra") << QStringLiteral("4") << QStringLiteral("    4");
    QTest::newRow("cifre tra spazi") << QStringLiteral(" 22 ") << QStringLiteral("   22");
    QTest::newRow("minuscole") << QStringLiteral("iva") << QStringLiteral("IVA");
    QTest::newRow("apostrofo") << QStringLiteral("d'a") << QStringLiteral("D'A");
}

void TestArchivioSigleIva::codiceAllineato()
{
    QFETCH(QString, digitato);
    QFETCH(QString, memorizzato);
    SchedaSiglaIva s;
    s.codice = digitato;
    s.descrizione = QStringLiteral("Prova");
    s.aliquota = Currency::daUnita(22);
    // The card carries no id, so this save inserts a row and returns its new ID.
    const qint32 id = archivio().Salva(s);
    QVERIFY(id > 0);
    QCOMPARE(m_a->sigle(), QStringList{memorizzato + QStringLiteral("|Prova")});
    // Cerca gets the text as typed, not as stored, so it has to align the code the same way Salva
    // did to reach the same row.
    QCOMPARE(archivio().Cerca(digitato)->id, id);
}

void TestArchivioSigleIva::naturaEBollo_data()
{
    QTest::addColumn<qint64>("aliquota");
    QTest::addColumn<int>("natura");
    QTest::addColumn<QString>("riferimento");
    QTest::addColumn<bool>("marcaBollo");
    QTest::addColumn<bool>("esenzioneBollo");
    QTest::addColumn<QString>("nuovaNatura");
    QTest::newRow("aliquota") << qint64(22) << 0 << QString() << true << false << QString();
    // At a rate of 22 the unticked stamp box gives no exemption; only the rows with rate 0 turn an
    // unticked box into one.
    QTest::newRow("aliquota, casella tolta") << qint64(22) << 0 << QString() << false << false << QString();
    // The reference "N-2-101" is kept as typed and gives the new nature "N2.1", while a reference
    // such as "N3.5" already is its own new nature.
    QTest::newRow("esente senza bollo") << qint64(0) << 2 << QStringLiteral("N-2-101") << false << true
                                        << QStringLiteral("N2.1");
    QTest::newRow("esente con bollo") << qint64(0) << 3 << QStringLiteral("N3.5") << true << false
                                      << QStringLiteral("N3.5");
    // An unknown reference does not stop the save: "N9" is stored as it is and the new nature
    // stays empty.
    QTest::newRow("riferimento inesistente") << qint64(0) << 4 << QStringLiteral("N9") << true << false << QString();
}

void TestArchivioSigleIva::naturaEBollo()
{
    QFETCH(qint64, aliquota);
    QFETCH(int, natura);
    QFETCH(QString, riferimento);
    QFETCH(bool, marcaBollo);
    QFETCH(bool, esenzioneBollo);
    QFETCH(QString, nuovaNatura);
    // An old code saved from the card becomes one of the new codes.
    const qint32 id =
        m_a->sigla(QStringLiteral("X"), QStringLiteral("Vecchia"), 10, false, 1, QStringLiteral("N2.1"), true);
    SchedaSiglaIva s;
    // With the id of an existing row the save updates it, so the same id must come back instead of
    // a new one.
    s.id = id;
    s.codice = QStringLiteral("X");
    s.descrizione = QStringLiteral("Nuova");
    s.aliquota = Currency::daUnita(aliquota);
    s.natura = natura;
    s.aswTipoEsenzione = riferimento;
    s.marcaBollo = marcaBollo;
    QCOMPARE(archivio().Salva(s), id);
    // The row is read again by ID, so the checks see the stored values and not those of the card.
    const SiglaIva letta = *archivio().Leggi(id);
    QCOMPARE(letta.natura, natura);
    QCOMPARE(letta.esenzioneBollo, esenzioneBollo);
    QCOMPARE(letta.nuovaNatura, nuovaNatura);
    QCOMPARE(letta.aswTipoEsenzione, riferimento);
    // The card sets no such flag here, so the save itself must have turned it on.
    QVERIFY(letta.nuovo);
}

void TestArchivioSigleIva::salvataggioFallito()
{
    // The database refuses the row: the reason reaches the caller, nothing is kept.
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER blocca BEFORE INSERT ON SigleIva "
                                              "BEGIN SELECT RAISE(ABORT, 'sigla bloccata'); END"));
    SchedaSiglaIva s;
    s.codice = QStringLiteral("4");
    s.descrizione = QStringLiteral("Iva 4%");
    s.aliquota = Currency::daUnita(4);
    try {
        archivio().Salva(s);
        // QFAIL does not raise an Errore, so a save that wrongly succeeds cannot end up in the
        // catch below and pass as a refusal.
        QFAIL("salvataggio riuscito");
    } catch (const Errore &e) {
        // Only a part of the text is looked for, so words added around the trigger's reason do no
        // harm.
        QVERIFY2(e.Descrizione().contains(QStringLiteral("sigla bloccata")), qPrintable(e.Descrizione()));
    }
    QCOMPARE(m_a->sigle(), QStringList());
    QCOMPARE(m_a->connessione()->LivelloTransazione(), 0);
}

void TestArchivioSigleIva::salvataggioDiSiglaEliminata()
{
    const qint32 id = m_a->sigla(QStringLiteral("X"), QStringLiteral("Vecchia"));
    // The row goes away while the card still holds its id. In SQL an UPDATE that matches no row is
    // not an error, so the refusal has to come from the store.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM SigleIva WHERE ID = ?"), {id});
    SchedaSiglaIva s;
    s.id = id;
    s.codice = QStringLiteral("X");
    s.descrizione = QStringLiteral("Nuova");
    try {
        archivio().Salva(s);
        QFAIL("salvataggio riuscito");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), ArchivioSigleIva::Rifiutata);
        QCOMPARE(e.Descrizione(), ArchivioSigleIva::MessaggioSiglaEliminata);
    }
    // The table must stay empty: saving a deleted code must not bring it back as a new row.
    QCOMPARE(m_a->sigle(), QStringList());
}

void TestArchivioSigleIva::codiceDiAltraSigla_data()
{
    QTest::addColumn<QStringList>("memorizzate"); // the codes stored, by ID
    QTest::addColumn<int>("salvata");             // the stored code saved (its place), -1 a new one
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<bool>("rifiutata");
    // The codes are compared once aligned: " 22 " becomes "   22" and meets the stored row.
    QTest::newRow("nuova, cifre tra spazi")
        << QStringList{QStringLiteral("   22")} << -1 << QStringLiteral(" 22 ") << true;
    QTest::newRow("nuova, minuscole") << QStringList{QStringLiteral("IVA")} << -1 << QStringLiteral("iva") << true;
    // The row at place 1 holds "   10" and asks for "   22", which the row at place 0 holds, so
    // the save is refused.
    QTest::newRow("salvata che prende il codice di un'altra")
        << QStringList{QStringLiteral("   22"), QStringLiteral("   10")} << 1 << QStringLiteral("22") << true;
    // Both rows already hold "   22". The one at place 1 is saved with "22", which aligns to the
    // code it has, so the other row's equal code does not block it.
    QTest::newRow("salvata ripetuta prima del codice univoco")
        << QStringList{QStringLiteral("   22"), QStringLiteral("   22")} << 1 << QStringLiteral("22") << false;
    QTest::newRow("nuova, codice libero")
        << QStringList{QStringLiteral("   22")} << -1 << QStringLiteral("10") << false;
}

// The store refuses a code that another row holds as the code windows do,
// also where the unique index could not be made (codes stored twice
// before): a row that keeps its code is still saved.
void TestArchivioSigleIva::codiceDiAltraSigla()
{
    QFETCH(QStringList, memorizzate);
    QFETCH(int, salvata);
    QFETCH(QString, digitato);
    QFETCH(bool, rifiutata);
    // Without the index the same code can be seeded twice, and a refusal can come only from the
    // store's own check, not from the database.
    m_a->connessione()->Esegui(QStringLiteral("DROP INDEX \"SigleIva.idxCodice\""));
    QList<qint32> id;
    for (const QString &codice : memorizzate)
        id << m_a->sigla(codice, QStringLiteral("Prima"));
    const QStringList prima = m_a->sigle();
    SchedaSiglaIva s;
    // An id of 0 stands for a new code; otherwise the place in the list picks the ID of the row
    // inserted in that order.
    s.id = salvata < 0 ? 0 : id.at(salvata);
    s.codice = digitato;
    s.descrizione = QStringLiteral("Dopo");
    s.aliquota = Currency::daUnita(22);
    try {
        archivio().Salva(s);
        QVERIFY(!rifiutata);
    } catch (const Errore &e) {
        QVERIFY2(rifiutata, qPrintable(e.Descrizione()));
        QCOMPARE(e.Numero(), CodiciErrore::CodiceDuplicato);
        // The message shows the code trimmed and in upper case but without padding: " 22 " is
        // reported as "22" and "iva" as "IVA".
        QCOMPARE(e.Descrizione(), ArchivioSigleIva::MessaggioCodiceEsistente.arg(digitato.trimmed().toUpper()));
    }
    QCOMPARE(m_a->connessione()->LivelloTransazione(), 0);
    // A refusal must leave the whole table as it was. A save must leave exactly one "Dopo" row:
    // with two rows of the same code, this shows that only the chosen one was updated and its twin
    // kept "Prima".
    if (rifiutata)
        QCOMPARE(m_a->sigle(), prima);
    else
        QCOMPARE(m_a->sigle().filter(QStringLiteral("|Dopo")).size(), 1);
}

// The rows hold the code with full, partial or no padding ("    4", " 4", "4"), and each form must
// count as the same code.
void TestArchivioSigleIva::utilizzo_data()
{
    QTest::addColumn<QString>("sql"); // a row that holds the code "4" in some form
    QTest::addColumn<ArchivioSigleIva::Uso>("uso");
    using U = ArchivioSigleIva::Uso;
    QTest::newRow("nessuno") << QString() << U::Nessuno;
    QTest::newRow("prestazione") << "INSERT INTO Programmi (SiglaProgramma, CodSiglaIva) VALUES ('P1', '    4')"
                                 << U::Prestazioni;
    // An invoice ID of 0 counts as not yet invoiced, just like a charge inserted without that
    // column in the next row.
    QTest::newRow("addebito da fatturare")
        << "INSERT INTO ImportiDaFatturare (codRubrica, CodSiglaIva, IDFatturaEmessa) VALUES (1, '4', 0)"
        << U::Addebiti;
    QTest::newRow("addebito senza fattura")
        << "INSERT INTO ImportiDaFatturare (codRubrica, CodSiglaIva) VALUES (1, ' 4')" << U::Addebiti;
    // The charge already belongs to invoice 7, so it no longer counts as a use of the code.
    QTest::newRow("addebito fatturato")
        << "INSERT INTO ImportiDaFatturare (codRubrica, CodSiglaIva, IDFatturaEmessa) VALUES (1, '    4', 7)"
        << U::Nessuno;
    QTest::newRow("esenzione di un nominativo")
        << "INSERT INTO Rubrica (Codice, RagioneSociale, CodSiglaIvaEsenzione) VALUES (1, 'Rossi', '4')" << U::Rubrica;
    QTest::newRow("prima cassa") << "INSERT INTO DatiStudio (Sigla, Denominazione, CodSiglaIvaCassa1) "
                                    "VALUES ('0001', 'Studio', '    4')"
                                 << U::DatiAzienda;
    QTest::newRow("seconda cassa") << "INSERT INTO DatiStudio (Sigla, Denominazione, CodSiglaIvaCassa2) "
                                      "VALUES ('0001', 'Studio', '4')"
                                   << U::DatiAzienda;
    // This case needs two statements, the Pratiche row first and then the Interventi row that
    // refers to it.
    QTest::newRow("intervento")
        << "INSERT INTO Pratiche (ID) VALUES (1);INSERT INTO Interventi (IDPratica, SiglaIva) VALUES (1, '    4')"
        << U::InterventiPratiche;
    // "   44" contains a 4 but is another code, so the match must be on the whole code and not on
    // a part of it.
    QTest::newRow("altra sigla") << "INSERT INTO Programmi (SiglaProgramma, CodSiglaIva) VALUES ('P1', '   44')"
                                 << U::Nessuno;
}

void TestArchivioSigleIva::utilizzo()
{
    QFETCH(QString, sql);
    QFETCH(ArchivioSigleIva::Uso, uso);
    // One statement runs at a time, cut at each semicolon, so no text value in these rows may
    // contain one. An empty sql gives no parts and runs nothing.
    for (const QString &istruzione : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_a->connessione()->Esegui(istruzione);
    // The question is asked with the aligned code and with the bare one, and both must give the
    // same answer.
    QCOMPARE(archivio().Utilizzo(QStringLiteral("    4")), uso);
    QCOMPARE(archivio().Utilizzo(QStringLiteral("4")), uso);
}

void TestArchivioSigleIva::eliminazione_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("messaggio"); // "" deleted
    QTest::newRow("libera") << QStringLiteral("    4") << QString() << QString();
    QTest::newRow("apostrofo") << QStringLiteral("D'A") << QString() << QString();
    // The full sentence is written out here, while the cases below take theirs from MessaggioUso,
    // so a change of this wording shows up as a failure.
    QTest::newRow("prestazione")
        << QStringLiteral("    4") << "INSERT INTO Programmi (SiglaProgramma, CodSiglaIva) VALUES ('P1', '    4')"
        << QStringLiteral("Operazione non consentita. Sono presenti prestazioni associate a questa sigla iva. Ripetere "
                          "l'operazione dopo aver eliminato le associazioni.");
    // The charge holds d'a in lower case while the code is stored as D'A: a use written in another
    // case still blocks the delete.
    QTest::newRow("addebito") << QStringLiteral("D'A")
                              << "INSERT INTO ImportiDaFatturare (codRubrica, CodSiglaIva) VALUES (1, 'd''a')"
                              << ArchivioSigleIva::MessaggioUso(ArchivioSigleIva::Uso::Addebiti);
    QTest::newRow("intervento")
        << QStringLiteral("    4")
        << "INSERT INTO Pratiche (ID) VALUES (1);INSERT INTO Interventi (IDPratica, SiglaIva) VALUES (1, '4')"
        << ArchivioSigleIva::MessaggioUso(ArchivioSigleIva::Uso::InterventiPratiche);
}

void TestArchivioSigleIva::eliminazione()
{
    QFETCH(QString, codice);
    QFETCH(QString, sql);
    QFETCH(QString, messaggio);
    const qint32 id = m_a->sigla(codice, QStringLiteral("Da eliminare"));
    // This second code shows that a delete removes just its target, and it makes the count 2 after
    // a refusal.
    const qint32 altra = m_a->sigla(QStringLiteral("   22"), QStringLiteral("Resta"));
    Q_UNUSED(altra);
    for (const QString &istruzione : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_a->connessione()->Esegui(istruzione);
    try {
        archivio().Elimina(id);
        // An empty message means the delete must succeed, so reaching this line with a message
        // expected is a failure. In the opposite case the catch compares the error with "" and
        // fails too.
        QVERIFY2(messaggio.isEmpty(), "eliminazione non rifiutata");
        QCOMPARE(m_a->sigle(), QStringList{QStringLiteral("   22|Resta")});
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), messaggio);
        QCOMPARE(m_a->sigle().size(), 2);
    }
    QCOMPARE(m_a->connessione()->LivelloTransazione(), 0);
}

void TestArchivioSigleIva::sostituzione_data()
{
    QTest::addColumn<QString>("vecchia");
    QTest::addColumn<QString>("nuova");
    QTest::addColumn<int>("cambiate");
    QTest::addColumn<QStringList>("prestazioni");
    // These are the services that sostituzione() inserts, in the form they are read back; keep the
    // two in step, since the case that changes nothing expects exactly this list.
    const QStringList base{QStringLiteral("P1|    4"), QStringLiteral("P2|4"), QStringLiteral("P3|   22"),
                           QStringLiteral("P4|"), QStringLiteral("P5|D'A")};
    // P1 holds "    4" and P2 holds "4": both match, both are rewritten as "   22", and the count
    // is 2.
    QTest::newRow("4 con 22") << QStringLiteral("4") << QStringLiteral("22") << 2
                              << QStringList{QStringLiteral("P1|   22"), QStringLiteral("P2|   22"),
                                             QStringLiteral("P3|   22"), QStringLiteral("P4|"),
                                             QStringLiteral("P5|D'A")};
    // Replacing a code with itself still counts both services and has an effect: the bare "4" of
    // P2 is stored aligned.
    QTest::newRow("con se stessa") << QStringLiteral("4") << QStringLiteral("4") << 2
                                   << QStringList{QStringLiteral("P1|    4"), QStringLiteral("P2|    4"),
                                                  QStringLiteral("P3|   22"), QStringLiteral("P4|"),
                                                  QStringLiteral("P5|D'A")};
    // Only P5 matches. P2 keeps its bare "4", because services outside the match are not aligned
    // along the way.
    QTest::newRow("apostrofo") << QStringLiteral("D'A") << QStringLiteral("4") << 1
                               << QStringList{QStringLiteral("P1|    4"), QStringLiteral("P2|4"),
                                              QStringLiteral("P3|   22"), QStringLiteral("P4|"),
                                              QStringLiteral("P5|    4")};
    // An empty old code changes nothing, although P4 has an empty code and would otherwise be
    // given "    4".
    QTest::newRow("vecchia vuota") << QString() << QStringLiteral("4") << 0 << base;
}

void TestArchivioSigleIva::sostituzione()
{
    QFETCH(QString, vecchia);
    QFETCH(QString, nuova);
    QFETCH(int, cambiate);
    QFETCH(QStringList, prestazioni);
    m_a->sigla(QStringLiteral("    4"), QStringLiteral("Iva 4%"), 4);
    m_a->sigla(QStringLiteral("   22"), QStringLiteral("Iva 22%"), 22);
    m_a->sigla(QStringLiteral("D'A"), QStringLiteral("Apostrofo"), 10);
    m_a->prestazione(QStringLiteral("P1"), QStringLiteral("    4"));
    m_a->prestazione(QStringLiteral("P2"), QStringLiteral("4"));
    m_a->prestazione(QStringLiteral("P3"), QStringLiteral("   22"));
    m_a->prestazione(QStringLiteral("P4"), QString());
    m_a->prestazione(QStringLiteral("P5"), QStringLiteral("D'A"));
    QCOMPARE(archivio().SostituisciInPrestazioni(vecchia, nuova), cambiate);
    QCOMPARE(m_a->prestazioni(), prestazioni);
}

void TestArchivioSigleIva::sostituzioneConSiglaInesistente()
{
    m_a->sigla(QStringLiteral("    4"), QStringLiteral("Iva 4%"), 4);
    m_a->prestazione(QStringLiteral("P1"), QStringLiteral("    4"));
    // "9" is not among the stored codes, so the replacement must throw, although "4" exists and is
    // used by P1.
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().SostituisciInPrestazioni(QStringLiteral("4"), QStringLiteral("9")));
    QCOMPARE(m_a->prestazioni(), QStringList{QStringLiteral("P1|    4")});
    QCOMPARE(m_a->connessione()->LivelloTransazione(), 0);
}

PROVA_MAIN(TestArchivioSigleIva)
} // namespace tst_sigleiva_archivio

#include "tst_sigleiva_archivio.moc"
