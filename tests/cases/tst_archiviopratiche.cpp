// The cases' store on a real company database: the save by mark and sweep,
// its rollback, the repair of the links to the charge queue, the delete, and
// the transfer of a closed case's chargeable activities.
#include "support/AziendaPratiche.h"

#include "cases/ArchivioPratiche.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_archiviopratiche {

// Exercises the cases' store directly, without a window, on a temporary company database. A test
// prepares rows through m_a, calls the store through archivio(), and compares the tables
// afterwards; altroPc() gives a second connection that writes as another user would. The path
// followed is that of a case: saved with its activities and documents, saved again, refused when
// somebody else changed it, then closed and its charges moved to the invoice queue. The link from
// an activity to its queue row ties the last steps together, since it decides what is transferred
// and what is repaired.
class TestArchivioPratiche : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void salvaNuova();
    void salvaDiNuovo();
    void salvaSenzaLimiteDiAttivita();
    void salvataggioFallito();
    void allegatiDellaNuovaPratica();
    void praticaEliminataDaAltri();
    void modificataDaAltri_data();
    void modificataDaAltri();
    void riparaCollegamenti();
    void elimina();
    void trasferimento_data();
    void trasferimento();
    void trasferimentoUnaVolta();
    void letturaAttivita();

private:
    // A new store at each call on the same connection, so a value read back comes from the
    // database and not from an object that remembered it.
    ArchivioPratiche archivio() const { return ArchivioPratiche(m_a->connessione()); }
    // An activity not stored yet: its ID is left at the default. Date and technician match the
    // defaults of AziendaPratiche::Riga.
    static Attivita nuova(const QString &descrizione, Currency importo = Currency(), const QString &sigla = {},
                          bool addebito = false)
    {
        Attivita a;
        a.data = QDate(2024, 3, 6);
        a.descrizione = descrizione;
        a.tecnico = QStringLiteral("MR");
        a.importo = importo;
        a.siglaIva = sigla;
        a.daAddebitare = addebito;
        return a;
    }
    static Currency euro(qint64 unita) { return Currency::daUnita(unita); }

    std::unique_ptr<AziendaPratiche> m_a;
};

void TestArchivioPratiche::init()
{
    m_a = std::make_unique<AziendaPratiche>();
    // The 12 seconds are there to be found again in DataSistema after a transfer.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 12)); });
    m_a->clienteConTelefono(7, QStringLiteral("Rossi Srl"), QStringLiteral("0612345678"));
    // Two ordinary rates and one exempt code, with rate 0 and nature 1; the transfer tests tell
    // them apart by rate and charge type.
    m_a->siglaIva(QStringLiteral("22"), euro(22), 0, QStringLiteral("Iva 22%"));
    m_a->siglaIva(QStringLiteral("10"), euro(10), 0, QStringLiteral("Iva 10%"));
    m_a->siglaIva(QStringLiteral("ES15"), Currency(), 1, QStringLiteral("Escluso art. 15"));
}

void TestArchivioPratiche::cleanup()
{
    // The clock is set outside the object and would otherwise stay fixed for tests that run later.
    Orologio::Imposta({});
    m_a.reset();
}

void TestArchivioPratiche::salvaNuova()
{
    Pratica p;
    p.codRubrica = 7;
    p.dataApertura = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    p.oggetto = QStringLiteral("Stampante guasta");
    p.priorita = 2;
    Attivita mattina = nuova(QStringLiteral("Sopralluogo"), euro(100), QStringLiteral("22"), true);
    mattina.inizio = QStringLiteral("09.30");
    mattina.fine = QStringLiteral("11.00");
    // Salva() returns the case's ID and the activities with theirs; the rows passed in are not
    // changed.
    const ArchivioPratiche::Salvata s = archivio().Salva(p, {mattina, nuova(QStringLiteral("Telefonata"))});

    QVERIFY(s.id != 0);
    QCOMPARE(s.attivita.size(), size_t(2));
    QVERIFY(s.attivita[0].id != 0 && s.attivita[1].id != 0);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT DataApertura FROM Pratiche WHERE ID = ?"), {s.id}).toString(),
             QStringLiteral("2024-03-05 14:30:00"));
    // An open case: no closing date at all.
    QVERIFY(m_a->valore(QStringLiteral("SELECT DataChiusura IS NULL FROM Pratiche WHERE ID = ?"), {s.id}).toBool());
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Priorita FROM Pratiche WHERE ID = ?"), {s.id}).toInt(), 2);
    // Times of day on day 0, an empty one as NULL; codes of digits aligned as codes.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT InizioOre || '|' || FineOre || '|' || SiglaIva FROM Interventi "
                                        "WHERE ID = ?"),
                         {s.attivita[0].id})
                 .toString(),
             QStringLiteral("1899-12-30 09:30:00|1899-12-30 11:00:00|   22"));
    QVERIFY(m_a->valore(QStringLiteral("SELECT InizioOre IS NULL AND FineOre IS NULL FROM Interventi WHERE ID = ?"),
                        {s.attivita[1].id})
                .toBool());
    // Read back as the card shows it.
    const std::vector<Attivita> lette = archivio().LeggiAttivita(s.id);
    // What Salva() returns must equal a fresh reading, because a caller goes on working with the
    // returned rows and passes them to the next save.
    QCOMPARE(lette, s.attivita);
    QCOMPARE(archivio().Leggi(s.id)->dataApertura, p.dataApertura);
}

void TestArchivioPratiche::salvaDiNuovo()
{
    // Closed on purpose: the save below clears the date and so reopens the case.
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"), QDate(2024, 3, 20));
    // A queue row for the activity below, whose link has to survive the save.
    const qint32 importo = m_a->importo(7, euro(50));
    const qint32 tenuta = m_a->attivita(idp, {.descrizione = QStringLiteral("Cablaggio"),
                                              .importo = euro(50),
                                              .siglaIva = QStringLiteral("22"),
                                              .daAddebitare = true,
                                              .idImporto = importo});
    // Missing from the rows saved below, so the save has to delete it.
    m_a->attivita(idp, {.descrizione = QStringLiteral("Tolta")});
    const qint32 altra = m_a->pratica(7, QStringLiteral("Altra pratica"));
    // Belongs to a different case and must not be swept away with "Tolta".
    m_a->attivita(altra, {.descrizione = QStringLiteral("Di un'altra pratica")});

    Pratica p = *archivio().Leggi(idp);
    std::vector<Attivita> righe = archivio().LeggiAttivita(idp);
    QCOMPARE(righe.size(), size_t(2));
    // Removes "Tolta", the second row read; "Cablaggio" keeps its ID and with it its stored row.
    righe.erase(righe.begin() + 1);
    righe[0].descrizione = QStringLiteral("Cablaggio piano terra");
    righe.push_back(nuova(QStringLiteral("Collaudo")));
    p.dataChiusura = QDate();
    p.note = QStringLiteral("Riaperta");
    const ArchivioPratiche::Salvata s = archivio().Salva(p, righe);

    QCOMPARE(s.id, idp);
    // The stored rows are the card's: the changed one keeps its link, the new one has none.
    QCOMPARE(m_a->righeAttivita(idp),
             (QStringList{QStringLiteral("Cablaggio piano terra|50,00|   22|x|%1").arg(importo),
                          QStringLiteral("Collaudo|0,00|||0")}));
    // Same ID as before: the row was updated in place, not deleted and inserted again.
    QCOMPARE(s.attivita[0].id, tenuta);
    QCOMPARE(m_a->righeAttivita(altra), QStringList{QStringLiteral("Di un'altra pratica|0,00|||0")});
    // The null date of a reopened case is stored as NULL, not as an empty text.
    QVERIFY(m_a->valore(QStringLiteral("SELECT DataChiusura IS NULL FROM Pratiche WHERE ID = ?"), {idp}).toBool());
    // The save leaves the queue alone, whatever happens to the activities.
    QCOMPARE(m_a->righe(QStringLiteral("ImportiDaFatturare")), 1);
}

void TestArchivioPratiche::salvaSenzaLimiteDiAttivita()
{
    Pratica p;
    p.codRubrica = 7;
    p.oggetto = QStringLiteral("Molte attività");
    std::vector<Attivita> righe;
    // Far more rows than a card normally holds; none may be dropped or cut off.
    for (int i = 0; i < 300; ++i)
        righe.push_back(nuova(QStringLiteral("Attività %1").arg(i)));
    const ArchivioPratiche::Salvata s = archivio().Salva(p, righe);
    QCOMPARE(m_a->righeAttivita(s.id).size(), 300);
    // Saving the returned rows again gives the same rows back, IDs included.
    QCOMPARE(archivio().Salva(*archivio().Leggi(s.id), s.attivita).attivita, s.attivita);
    // Still 300: the second save recognised its rows by ID instead of adding 300 more.
    QCOMPARE(m_a->righe(QStringLiteral("Interventi")), 300);
}

void TestArchivioPratiche::salvataggioFallito()
{
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"));
    m_a->attivita(idp, {.descrizione = QStringLiteral("Prima")});
    // The database refuses one activity of the card.
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON Interventi WHEN "
                                              "NEW.Descrizione = 'guasta' BEGIN SELECT RAISE(ABORT, 'guasta'); END"));
    // Counted before the failing saves, to be compared at the end.
    const int pratiche = m_a->righe(QStringLiteral("Pratiche"));

    Pratica p = *archivio().Leggi(idp);
    p.oggetto = QStringLiteral("Cambiato");
    std::vector<Attivita> righe = archivio().LeggiAttivita(idp);
    righe.push_back(nuova(QStringLiteral("Buona")));
    righe.push_back(nuova(QStringLiteral("guasta")));
    // The error has to reach the caller, which must not take the case as saved.
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().Salva(p, righe));
    // The case's own row is undone together with its activities, although nothing was wrong with
    // it.
    QCOMPARE(archivio().Leggi(idp)->oggetto, QStringLiteral("Rete"));
    QCOMPARE(m_a->righeAttivita(idp), QStringList{QStringLiteral("Prima|0,00|||0")});

    // A new case: no row at all.
    Pratica nuovaPratica;
    nuovaPratica.codRubrica = 7;
    nuovaPratica.oggetto = QStringLiteral("Nuova");
    // Here the case row is new as well: it has to be inserted first to give its ID, and must
    // vanish with the refused activity.
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().Salva(nuovaPratica, {nuova(QStringLiteral("guasta"))}));
    QCOMPARE(m_a->righe(QStringLiteral("Pratiche")), pratiche);
}

void TestArchivioPratiche::allegatiDellaNuovaPratica()
{
    QTemporaryDir scelti;
    // Writes a source file and returns its full path. It ends the run on failure, as a lambda
    // returning a value cannot use QVERIFY.
    const auto file = [&scelti](const QString &nome) {
        QFile f(scelti.filePath(nome));
        if (!f.open(QIODevice::WriteOnly) || f.write("documento") < 0)
            qFatal("file di prova non scritto");
        return f.fileName();
    };
    // The store is told the folder and does not work it out from the customer's code; the trailing
    // slash lets a name follow directly.
    const QString cartella = m_a->cartelle.radice() + QStringLiteral("Allegati/00007/");
    Pratica p;
    p.codRubrica = 7;
    p.oggetto = QStringLiteral("Con documenti");
    // ID 0 marks documents not stored yet. The source names differ from the final ones: v.pdf has
    // to arrive as verbale.pdf.
    const std::vector<ArchivioPratiche::AllegatoPratica> allegati{
        {0, QStringLiteral("verbale"), QStringLiteral(".pdf"), QStringLiteral("Firmato"),
         file(QStringLiteral("v.pdf"))},
        {0, QStringLiteral("foto"), QStringLiteral(".jpg"), QString(), file(QStringLiteral("f.jpg"))}};

    // The second name is taken in the folder meanwhile: nothing stays, not even the first copy.
    QDir().mkpath(cartella);
    // Clashes with foto.jpg by letters alone, case aside. It is the second document, so
    // verbale.pdf comes before the failure.
    QFile presa(cartella + QStringLiteral("FOTO.JPG"));
    QVERIFY(presa.open(QIODevice::WriteOnly));
    presa.close();
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().Salva(p, {nuova(QStringLiteral("Attività"))}, allegati, cartella));
    QCOMPARE(m_a->righe(QStringLiteral("Pratiche")), 0);
    QCOMPARE(m_a->righe(QStringLiteral("Interventi")), 0);
    QCOMPARE(m_a->righe(QStringLiteral("CatalogoAllegati")), 0);
    // The file that was there first must survive; undoing the copies may remove only what this
    // save has put there.
    QCOMPARE(QDir(cartella).entryList(QDir::Files), QStringList{QStringLiteral("FOTO.JPG")});

    QVERIFY(presa.remove());
    // p still describes a new case, since Salva() returns the ID instead of writing it into p; the
    // failed attempt left no trace in it.
    const ArchivioPratiche::Salvata s = archivio().Salva(p, {}, allegati, cartella);
    // One arg() replaces both %1, so the two documents must carry the same case ID.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT group_concat(NomeFile || EstensioneFile || ':' || IDPratica || ':' || "
                                        "codRubrica, ' ') FROM CatalogoAllegati"))
                 .toString(),
             QStringLiteral("verbale.pdf:%1:7 foto.jpg:%1:7").arg(s.id));
    QCOMPARE(QDir(cartella).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("foto.jpg"), QStringLiteral("verbale.pdf")}));
    // The chosen files stay where they were.
    QVERIFY(QFile::exists(scelti.filePath(QStringLiteral("v.pdf"))));
}

void TestArchivioPratiche::praticaEliminataDaAltri()
{
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"));
    // Read before the other connection deletes the row, as a card left open would have done.
    const Pratica p = *archivio().Leggi(idp);
    m_a->altroPc()->Esegui(QStringLiteral("DELETE FROM Pratiche WHERE ID = ?"), {idp});
    try {
        archivio().Salva(p, {nuova(QStringLiteral("Orfana"))});
        // Reached only if nothing was thrown. QFAIL returns from the test and is not caught below.
        QFAIL("salvata una pratica eliminata");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), ArchivioPratiche::MessaggioPraticaEliminata);
    }
    // No activity may be left pointing to a case that no longer exists.
    QCOMPARE(m_a->righe(QStringLiteral("Interventi")), 0);
}

void TestArchivioPratiche::modificataDaAltri_data()
{
    QTest::addColumn<QString>("altroPc"); // what another PC runs after the card read the case
    QTest::addColumn<bool>("rifiutata");
    QTest::newRow("oggetto cambiato") << "UPDATE Pratiche SET Oggetto = 'Altro'" << true;
    // A change to the case itself, made on a field the user has not touched here.
    QTest::newRow("pratica chiusa") << "UPDATE Pratiche SET DataChiusura = '2024-03-30'" << true;
    // The case row is unchanged, so the comparison has to include the activities.
    QTest::newRow("attività cambiata") << "UPDATE Interventi SET Descrizione = 'Altra'" << true;
    // The SELECT supplies the ID, as the table holds a single case. The new activity was never on
    // the card, and the save would otherwise sweep it away.
    QTest::newRow("attività aggiunta")
        << "INSERT INTO Interventi (IDPratica, Descrizione) SELECT ID, 'Nuova' FROM Pratiche" << true;
    // A transfer writes the link alone, nothing the user edits, so it does not count as somebody
    // else's change.
    QTest::newRow("attività trasferita") << "UPDATE Interventi SET IDImportoDaFatturare = 99" << false;
    QTest::newRow("nulla") << "" << false;
}

void TestArchivioPratiche::modificataDaAltri()
{
    QFETCH(QString, altroPc);
    QFETCH(bool, rifiutata);
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"));
    m_a->attivita(idp, {.descrizione = QStringLiteral("Prima"), .importo = euro(10)});
    // The card reads the case, the user changes it, another PC writes meanwhile.
    const PraticaLetta letta{*archivio().Leggi(idp), archivio().LeggiAttivita(idp)};
    Pratica p = letta.pratica;
    p.note = QStringLiteral("Dal cliente");
    std::vector<Attivita> righe = letta.attivita;
    righe.push_back(nuova(QStringLiteral("Seconda")));
    if (!altroPc.isEmpty())
        m_a->altroPc()->Esegui(altroPc);
    if (rifiutata) {
        try {
            // The empty braces are the documents and their folder; the state as read comes last.
            archivio().Salva(p, righe, {}, {}, letta);
            QFAIL("salvata sopra le modifiche di un altro utente");
        } catch (const Errore &e) {
            QCOMPARE(e.Descrizione(), ArchivioPratiche::MessaggioModificataDaAltri);
        }
        // Refused as a whole: the user's note was not written over the other change.
        QVERIFY(archivio().Leggi(idp)->note.isEmpty());
        return;
    }
    const ArchivioPratiche::Salvata s = archivio().Salva(p, righe, {}, {}, letta);
    QCOMPARE(archivio().Leggi(idp)->note, QStringLiteral("Dal cliente"));
    QCOMPARE(s.attivita.size(), size_t(2));
    // Saved again over what it saved: no refusal.
    QCOMPARE(archivio().Salva(p, s.attivita, {}, {}, PraticaLetta{p, s.attivita}).id, idp);
}

void TestArchivioPratiche::riparaCollegamenti()
{
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"), QDate(2024, 3, 20));
    const qint32 vivo = m_a->importo(7, euro(10));
    // Held by invoice 44, but its row exists, so the link is good.
    const qint32 fatturato = m_a->importo(7, euro(20), 44);
    const qint32 tolto = m_a->importo(7, euro(30));
    m_a->attivita(idp, {.descrizione = QStringLiteral("In coda"), .importo = euro(10), .idImporto = vivo});
    m_a->attivita(idp, {.descrizione = QStringLiteral("Fatturata"), .importo = euro(20), .idImporto = fatturato});
    m_a->attivita(idp, {.descrizione = QStringLiteral("Tolta dalla coda"), .importo = euro(30), .idImporto = tolto});
    // Deleted behind the activity's back, which leaves a link to a row that is gone.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare WHERE ID = ?"), {tolto});

    // The return value is the number of links cleared. Being invoiced is no reason to clear one;
    // only a missing queue row is.
    QCOMPARE(archivio().RiparaCollegamenti(), 1);
    QCOMPARE(m_a->righeAttivita(idp), (QStringList{QStringLiteral("In coda|10,00|||%1").arg(vivo),
                                                   QStringLiteral("Fatturata|20,00|||%1").arg(fatturato),
                                                   QStringLiteral("Tolta dalla coda|30,00|||0")}));
    // A second run finds nothing to do, so repairing can be repeated without harm.
    QCOMPARE(archivio().RiparaCollegamenti(), 0);
}

void TestArchivioPratiche::elimina()
{
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"), QDate(2024, 3, 20));
    const qint32 importo = m_a->importo(7, euro(10));
    // A charged activity: its deletion must not take the queue row along.
    m_a->attivita(idp, {.descrizione = QStringLiteral("Addebitata"), .importo = euro(10), .idImporto = importo});
    m_a->attivita(idp, {.descrizione = QStringLiteral("Altra")});
    const qint32 altra = m_a->pratica(7, QStringLiteral("Resta"));
    m_a->attivita(altra, {.descrizione = QStringLiteral("Resta")});
    m_a->InserisciRiga(QStringLiteral("CatalogoAllegati"),
                       {{"codRubrica", 7}, {"NomeFile", QStringLiteral("verbale")}, {"IDPratica", idp}});

    // Elimina() works from the ID alone and takes the case with its activities.
    archivio().Elimina(idp);
    QVERIFY(!archivio().Leggi(idp));
    // The one left is the activity of the case "Resta".
    QCOMPARE(m_a->righe(QStringLiteral("Interventi")), 1);
    // The document's row outlives the case, unlike the activities.
    QCOMPARE(m_a->righe(QStringLiteral("CatalogoAllegati")), 1);
    // The charge is still to be invoiced even though the case it came from is gone.
    QCOMPARE(m_a->righe(QStringLiteral("ImportiDaFatturare")), 1);
}

void TestArchivioPratiche::trasferimento_data()
{
    QTest::addColumn<QDate>("chiusura");
    QTest::addColumn<QList<AziendaPratiche::Riga>>("attivita");
    QTest::addColumn<QStringList>("importi");

    const QDate chiusa(2024, 3, 20);
    using R = AziendaPratiche::Riga;
    // A negative amount is a discount and goes to the queue; an amount of 0 has nothing to invoice
    // and stays behind. Three activities give two rows.
    QTest::newRow("100, -20 e 0") << chiusa
                                  << QList<R>{{.descrizione = QStringLiteral("Intervento"),
                                               .importo = euro(100),
                                               .siglaIva = QStringLiteral("   22"),
                                               .daAddebitare = true},
                                              {.descrizione = QStringLiteral("Sconto"),
                                               .importo = -euro(20),
                                               .siglaIva = QStringLiteral("   22"),
                                               .daAddebitare = true},
                                              {.descrizione = QStringLiteral("Gratuito"),
                                               .siglaIva = QStringLiteral("   22"),
                                               .daAddebitare = true}}
                                  << QStringList{QStringLiteral("7|Intervento|100,00|   22|22,00|0|0"),
                                                 QStringLiteral("7|Sconto|-20,00|   22|22,00|0|0")};
    // "ES15" brings its rate 0,00 and its nature 1 into the charge type. "ZZ" is not in the table
    // and the last row has no code: both get 22,00, while the code is copied as it stands.
    QTest::newRow("nature e aliquote")
        << chiusa
        << QList<R>{{.descrizione = QStringLiteral("Esente"),
                     .importo = euro(5),
                     .siglaIva = QStringLiteral("ES15"),
                     .daAddebitare = true},
                    {.descrizione = QStringLiteral("Ridotta"),
                     .importo = euro(6),
                     .siglaIva = QStringLiteral("   10"),
                     .daAddebitare = true},
                    {.descrizione = QStringLiteral("Sconosciuta"),
                     .importo = euro(7),
                     .siglaIva = QStringLiteral("ZZ"),
                     .daAddebitare = true},
                    {.descrizione = QStringLiteral("Senza sigla"), .importo = euro(8), .daAddebitare = true}}
        << QStringList{QStringLiteral("7|Esente|5,00|ES15|0,00|1|0"), QStringLiteral("7|Ridotta|6,00|   10|10,00|0|0"),
                       QStringLiteral("7|Sconosciuta|7,00|ZZ|22,00|0|0"),
                       QStringLiteral("7|Senza sigla|8,00||22,00|0|0")};
    // The amount alone is not enough; without the charge flag the activity is a mere note.
    QTest::newRow("senza casella") << chiusa
                                   << QList<R>{{.descrizione = QStringLiteral("Promemoria"),
                                                .importo = euro(100),
                                                .siglaIva = QStringLiteral("   22")}}
                                   << QStringList();
    // The same activity would be transferred if the case had a closing date.
    QTest::newRow("pratica aperta") << QDate()
                                    << QList<R>{{.descrizione = QStringLiteral("Intervento"),
                                                 .importo = euro(100),
                                                 .siglaIva = QStringLiteral("   22"),
                                                 .daAddebitare = true}}
                                    << QStringList();
}

void TestArchivioPratiche::trasferimento()
{
    QFETCH(QDate, chiusura);
    QFETCH(QList<AziendaPratiche::Riga>, attivita);
    QFETCH(QStringList, importi);
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"), chiusura);
    for (const AziendaPratiche::Riga &r : attivita)
        m_a->attivita(idp, r);
    // Another case of the customer, closed, is not this one's business.
    const qint32 altra = m_a->pratica(7, QStringLiteral("Altra"), QDate(2024, 3, 1));
    // Closed and chargeable, so it would be transferred too if the case ID were left out of the
    // selection.
    m_a->attivita(altra, {.descrizione = QStringLiteral("Altrui"), .importo = euro(1), .daAddebitare = true});

    // Count and transfer must agree, since one announces what the other will do.
    QCOMPARE(archivio().ContaDaTrasferire(idp), int(importi.size()));
    QCOMPARE(archivio().TrasferisciAddebiti(idp), int(importi.size()));
    QCOMPARE(m_a->importi(), importi);
    // Each charge row is linked to its activity; nothing is left to transfer.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT count(*) FROM Interventi JOIN ImportiDaFatturare ON "
                                        "ImportiDaFatturare.ID = Interventi.IDImportoDaFatturare AND "
                                        "ImportiDaFatturare.Importo = Interventi.ImportoAddebito WHERE IDPratica = ?"),
                         {idp})
                 .toInt(),
             int(importi.size()));
    // Rows already linked no longer count. Those with amount 0 or without the flag never did.
    QCOMPARE(archivio().ContaDaTrasferire(idp), 0);
    // With no row in the queue the value is empty and reads as an empty text; otherwise it is the
    // fixed clock, seconds included.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT DataSistema FROM ImportiDaFatturare LIMIT 1")).toString(),
             importi.isEmpty() ? QString() : QStringLiteral("2024-03-05 14:30:12"));
}

void TestArchivioPratiche::trasferimentoUnaVolta()
{
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"), QDate(2024, 3, 20));
    m_a->attivita(idp, {.descrizione = QStringLiteral("Intervento"),
                        .importo = euro(100),
                        .siglaIva = QStringLiteral("   22"),
                        .daAddebitare = true});
    // Another PC transfers the same case first: this one adds nothing.
    QCOMPARE(ArchivioPratiche(m_a->altroPc()).TrasferisciAddebiti(idp), 1);
    // The links are looked up in the database at the moment of the transfer, so this connection
    // sees what the other one has written.
    QCOMPARE(archivio().TrasferisciAddebiti(idp), 0);
    QCOMPARE(m_a->righe(QStringLiteral("ImportiDaFatturare")), 1);

    // The charge row deleted from the queue: once the links are repaired the activity goes again.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare"));
    // The activity still carries its link, now to nothing, and so passes for transferred until the
    // repair clears it.
    QCOMPARE(archivio().ContaDaTrasferire(idp), 0);
    QCOMPARE(archivio().RiparaCollegamenti(), 1);
    QCOMPARE(archivio().ContaDaTrasferire(idp), 1);
    // A new queue row with the same content as the first one.
    QCOMPARE(archivio().TrasferisciAddebiti(idp), 1);
    QCOMPARE(m_a->importi(), QStringList{QStringLiteral("7|Intervento|100,00|   22|22,00|0|0")});
}

void TestArchivioPratiche::letturaAttivita()
{
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"), QDate(2024, 3, 20));
    const qint32 fattura = m_a->importo(7, euro(20), 44);
    const qint32 coda = m_a->importo(7, euro(10));
    // Entered first but dated 8 March, while the others take the default of 6 March: it is read
    // last, so the date goes before the order of entry.
    m_a->attivita(idp, {.descrizione = QStringLiteral("Dopo"), .data = QDate(2024, 3, 8)});
    m_a->attivita(idp, {.descrizione = QStringLiteral("Fatturata"), .importo = euro(20), .idImporto = fattura});
    m_a->attivita(idp, {.descrizione = QStringLiteral("In coda"), .importo = euro(10), .idImporto = coda});
    const std::vector<Attivita> righe = archivio().LeggiAttivita(idp);
    QStringList lette;
    for (const Attivita &a : righe)
        lette << QStringLiteral("%1|%2|%3").arg(a.descrizione).arg(a.idImportoDaFatturare != 0).arg(a.idFatturaEmessa);
    // The second field tells whether there is a link, the third which invoice holds the queue row:
    // 0 both for a row still waiting and for an activity without a link.
    QCOMPARE(lette, (QStringList{QStringLiteral("Fatturata|1|44"), QStringLiteral("In coda|1|0"),
                                 QStringLiteral("Dopo|0|0")}));
    QCOMPARE(archivio().Telefono(7), QStringLiteral("0612345678"));
    // A customer that does not exist gives an empty number and no error.
    QCOMPARE(archivio().Telefono(99), QString());
}

PROVA_MAIN(TestArchivioPratiche)
} // namespace tst_archiviopratiche

#include "tst_archiviopratiche.moc"
