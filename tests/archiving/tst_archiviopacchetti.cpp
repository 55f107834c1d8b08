// The store of the archiving packages: a package and its persons saved by
// mark and sweep in one transaction (a person saved twice stays one row, one
// removed goes, the other role's text kept with role 3 only, no cap on the
// persons), refusals when another PC changed or deleted what the card read,
// a failed save that leaves nothing, the delete that takes the persons along.
#include "support/AziendaArchivio.h"

#include "archiving/ArchivioPacchetti.h"
#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_archiviopacchetti {

namespace tg = tqGestioneTabelle;

namespace {

// A person not yet saved: the id keeps its default of 0, and Salva writes the new one into the
// list. The identity data are the same for everyone, so the tests tell persons apart by surname.
Responsabile persona(const QString &cognome, int ruolo = 0, const QString &altro = QString())
{
    Responsabile r;
    r.cognome = cognome;
    r.nome = QStringLiteral("Mario");
    r.cns = QStringLiteral("CNS1");
    r.codiceFiscale = QStringLiteral("RSSMRA80A01H199Z");
    r.partitaIva = QStringLiteral("01234567897");
    r.ruolo = ruolo;
    r.altroRuolo = altro;
    return r;
}

} // namespace

// Every test function gets a new company from init, so the row counts over whole tables cover just
// what that function has saved.
class TestArchivioPacchetti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovoSenzaPersone();
    void marcaESpazza();
    void oltre255Persone();
    void altroPc_data();
    void altroPc();
    void salvataggioFallito();
    void eliminaConPersone();

private:
    // Builds a new store at each call, so a check after a save reads through another object than
    // the one that saved.
    ArchivioPacchetti archivio() const
    {
        return ArchivioPacchetti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    }
    Pacchetto pacchetto() const
    {
        // The leading 0 is the id of a package not yet saved; Salva returns the real one.
        return {0, QDate(2024, 1, 1), QDate(2024, 6, 30), QStringLiteral("Fatture primo semestre")};
    }
    std::unique_ptr<AziendaArchivio> m_a;
};

void TestArchivioPacchetti::init()
{
    m_a = std::make_unique<AziendaArchivio>();
}

void TestArchivioPacchetti::cleanup()
{
    // Destroyed here, before the next init. If the old company were still alive there, it would be
    // replaced after the new one is built, and its destructor would take out the hooks the new one
    // had just installed.
    m_a.reset();
}

void TestArchivioPacchetti::nuovoSenzaPersone()
{
    // A named list even when empty, because Salva writes the persons' ids back into its argument.
    QList<Responsabile> nessuno;
    const qint32 id = archivio().Salva(pacchetto(), nessuno);
    QVERIFY(id > 0);
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiArchiviazione")), 1);
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 0);
    Pacchetto atteso = pacchetto();
    atteso.id = id;
    // Compared as an optional, so a package that is not found fails the comparison instead of
    // being dereferenced.
    QCOMPARE(archivio().Leggi(id), std::optional<Pacchetto>(atteso));
    // Empty dates are stored as null.
    Pacchetto senzaDate = atteso;
    senzaDate.dal = QDate();
    // The third argument is the package as last read. The row still holds atteso, so the save is
    // accepted and keeps the same id.
    QCOMPARE(archivio().Salva(senzaDate, nessuno, atteso), id);
    QVERIFY(m_a->valore(QStringLiteral("SELECT PeriodoDal FROM PacchettiArchiviazione WHERE ID = ?"), {id}).isNull());
}

void TestArchivioPacchetti::marcaESpazza()
{
    // Bianchi has role 3 and keeps the other role's text; Verdi has role 1 with a text that must
    // not be stored.
    QList<Responsabile> persone{persona(QStringLiteral("Rossi")), persona(QStringLiteral("Bianchi"), 3, "Notaio"),
                                persona(QStringLiteral("Verdi"), 1, QStringLiteral("scritto per sbaglio"))};
    Pacchetto p = pacchetto();
    p.id = archivio().Salva(p, persone);
    // The new persons' Ids come back into the list.
    for (const Responsabile &r : persone)
        QVERIFY(r.id > 0);
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 3);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT AltroRuolo FROM PacchettiResponsabili WHERE ID = ?"), {persone[1].id})
                 .toString(),
             QStringLiteral("Notaio"));
    // Passes for an empty text and for null alike, since both convert to an empty string.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT AltroRuolo FROM PacchettiResponsabili WHERE ID = ?"), {persone[2].id})
                 .toString(),
             QString());

    // Changed and saved again: still one row each; one removed from the list goes.
    const qint32 idRossi = persone[0].id;
    persone[0].nome = QStringLiteral("Luigi");
    // Index 2 is Verdi. With Neri added the list again holds three, 3 - 1 + 1, so the count below
    // cannot tell who was removed; the surnames read back further down do.
    persone.removeAt(2);
    persone.append(persona(QStringLiteral("Neri"), 2));
    (void)archivio().Salva(p, persone, p);
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 3);
    QCOMPARE(persone[0].id, idRossi);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Nome FROM PacchettiResponsabili WHERE ID = ?"), {idRossi}).toString(),
             QStringLiteral("Luigi"));
    // No mark may outlast the save: a row left marked would be one that the sweep had missed.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT COUNT(*) FROM PacchettiResponsabili WHERE FlagElimina <> 0")).toInt(),
             0);
    // Read back by surname, name and Id.
    QStringList cognomi;
    for (const Responsabile &r : archivio().Responsabili(p.id))
        cognomi << r.cognome;
    // The list was saved as Rossi, Bianchi, Neri, so this also proves the sorting. Verdi's absence
    // proves the removal.
    QCOMPARE(cognomi, (QStringList{"Bianchi", "Neri", "Rossi"}));
    // Another package's persons are untouched.
    QList<Responsabile> altri{persona(QStringLiteral("Gialli"))};
    (void)archivio().Salva(pacchetto(), altri);
    (void)archivio().Salva(p, persone, p);
    // Three persons of the first package and one of the second. The first is saved again after
    // Gialli is stored, so a sweep not limited to its own package would leave 3.
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 4);
}

void TestArchivioPacchetti::oltre255Persone()
{
    QList<Responsabile> persone;
    // 300 is beyond 255, the largest number that one unsigned byte can count.
    for (int i = 0; i < 300; ++i)
        persone.append(persona(QStringLiteral("Persona %1").arg(i)));
    const qint32 id = archivio().Salva(pacchetto(), persone);
    QCOMPARE(archivio().Responsabili(id).size(), 300);
}

// Each row pairs a statement run as the other PC, between reading and saving, with the message the
// refused save must carry. The statements need no WHERE because the test stores a single package
// with a single person.
void TestArchivioPacchetti::altroPc_data()
{
    QTest::addColumn<QString>("istruzione");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("descrizione cambiata")
        << "UPDATE PacchettiArchiviazione SET Descrizione = 'Altro'" << ArchivioPacchetti::MessaggioModificatoDaAltri;
    QTest::newRow("pacchetto eliminato") << "DELETE FROM PacchettiArchiviazione"
                                         << ArchivioPacchetti::MessaggioPacchettoEliminato;
    // The package itself still matches what was read; what is missing is the row of a person whose
    // id is in the list.
    QTest::newRow("responsabile eliminato")
        << "DELETE FROM PacchettiResponsabili" << ArchivioPacchetti::MessaggioResponsabileEliminato;
}

void TestArchivioPacchetti::altroPc()
{
    QFETCH(QString, istruzione);
    QFETCH(QString, messaggio);
    QList<Responsabile> persone{persona(QStringLiteral("Rossi"))};
    Pacchetto p = pacchetto();
    p.id = archivio().Salva(p, persone);
    // Copied after the id is known and before the description changes, so it stands for what the
    // card had read.
    const Pacchetto letto = p;
    m_a->altroPc()->Esegui(istruzione);
    p.descrizione = QStringLiteral("Fatture 2024");
    // A new person goes along with the changed description, so the checks at the end can look for
    // traces in both tables.
    persone.append(persona(QStringLiteral("Verdi")));
    try {
        (void)archivio().Salva(p, persone, letto);
        // Reached when the save goes through. QFAIL ends the function, so the test cannot pass by
        // skipping the catch.
        QFAIL("salvato");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), messaggio);
    }
    // Nothing of the refused save stays.
    QVERIFY(m_a->valore(QStringLiteral("SELECT 1 FROM PacchettiResponsabili WHERE Cognome = 'Verdi'")).isNull());
    QVERIFY(m_a->valore(QStringLiteral("SELECT 1 FROM PacchettiArchiviazione WHERE Descrizione = 'Fatture 2024'"))
                .isNull());
    // The id must still be 0 after the refusal. Otherwise the next attempt would take Verdi for a
    // stored person and look for a row that does not exist.
    QCOMPARE(persone.last().id, 0);
}

void TestArchivioPacchetti::salvataggioFallito()
{
    QList<Responsabile> persone{persona(QStringLiteral("Rossi"))};
    Pacchetto p = pacchetto();
    p.id = archivio().Salva(p, persone);
    const Pacchetto letto = p;
    // Set after the first save, which has to succeed to give the second one something to spoil.
    m_a->guasto(QStringLiteral("PacchettiResponsabili"));
    p.descrizione = QStringLiteral("Fatture 2024");
    persone.append(persona(QStringLiteral("Verdi")));
    QVERIFY_THROWS_EXCEPTION(Errore, (void)archivio().Salva(p, persone, letto));
    // The fault concerns the persons' table, yet the package's old description must be back too:
    // both are written in one transaction.
    QCOMPARE(archivio().Leggi(p.id)->descrizione, QStringLiteral("Fatture primo semestre"));
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 1);
    // The stored person must not stay marked for deletion, or the failed save would have left half
    // of its mark and sweep behind.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT FlagElimina FROM PacchettiResponsabili")).toInt(), 0);
}

void TestArchivioPacchetti::eliminaConPersone()
{
    QList<Responsabile> persone{persona(QStringLiteral("Rossi")), persona(QStringLiteral("Verdi"))};
    const qint32 id = archivio().Salva(pacchetto(), persone);
    // A second package as a control: of the three persons stored, the two of the deleted package
    // must go and Gialli must stay.
    QList<Responsabile> altri{persona(QStringLiteral("Gialli"))};
    (void)archivio().Salva(pacchetto(), altri);
    archivio().Elimina(id);
    QVERIFY(!archivio().Leggi(id));
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 1);
}

PROVA_MAIN(TestArchivioPacchetti)
} // namespace tst_archiviopacchetti

#include "tst_archiviopacchetti.moc"
