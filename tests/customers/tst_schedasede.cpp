// The branches' inner card of the customer card without a screen: the kind
// combo from a row's code, the card's values to a row and back, the row as
// the branches grid shows it, the postal-address mark over the list through
// confirms and deletes, and the country check against a real tables
// database.
#include "common/Connessione.h"
#include "common/Errore.h"
#include "customers/GriglieRubrica.h"
#include "customers/SchedaSede.h"
#include "framework/GrigliaRighe.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_schedasede {

namespace tg = tqGestioneTabelle;
using RigheRubrica::Sede;

namespace {

// Shared by the mark helpers and the grid test, so the text the grid shows for a marked row is
// compared with the same string that marchi and campi produce.
const QString Si = QStringLiteral("Sì");
// The label expected for every refused code in nazione_data; it is compared whole, asterisks
// included.
const QString Inesistente = QStringLiteral("**** Sigla Nazione inesistente! ****");

// Every field filled, each with its own text.
SchedaSede::Valori valoriPieni()
{
    // The combo index 2 stands for row code 1, so a conversion that stored the index instead of
    // the code would be caught. Telephone and fax differ for the same reason: swapped fields would
    // show.
    SchedaSede::Valori v;
    v.indiceTipo = 2;
    v.indirizzo = QStringLiteral("Via dell'Orto 3");
    v.cap = QStringLiteral("20100");
    v.comune = QStringLiteral("MILANO");
    v.provincia = QStringLiteral("MI");
    v.telefono = QStringLiteral("021234");
    v.fax = QStringLiteral("025678");
    v.nazione = QStringLiteral("IT");
    v.recapito = true;
    return v;
}

// Flattens a card into nine strings so that one comparison covers all of it and a failure names
// the differing position. The kind comes first and the mark last; valoriERiga relies on that order
// when it cuts out the texts between them.
QStringList campi(const SchedaSede::Valori &v)
{
    return {
        QString::number(v.indiceTipo),         v.indirizzo, v.cap, v.comune, v.provincia, v.telefono, v.fax, v.nazione,
        v.recapito ? Si : QStringLiteral("No")};
}

// The postal marks of the list, "Sì" or "No" per row.
QStringList marchi(const std::vector<Sede> &sedi)
{
    QStringList m;
    for (const Sede &s : sedi)
        m << (s.recapitoPostale ? Si : QStringLiteral("No"));
    return m;
}

} // namespace

// The tests call SchedaSede's static functions on plain values and lists, so no card is ever
// built. Only the country tests use the database, but init makes a new one before every data row,
// so nazioneSenzaTabella can drop its table without affecting the others.
class TestSchedaSede : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tipoDaCodice_data();
    void tipoDaCodice();
    void valoriERiga();
    void colonneGriglia_data();
    void colonneGriglia();
    void recapitoPostale_data();
    void recapitoPostale();
    void rigaModificata();
    void nazione_data();
    void nazione();
    void nazioneSenzaTabella();

private:
    // Holds the folder of the database file, so it must outlive the connection. Declared before
    // m_tabelle, it is also destroyed after it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<tg::Connessione> m_tabelle;
};

void TestSchedaSede::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed check returns from init at once and leaves m_tabelle null, which is why cleanup
    // tests the pointer before closing.
    QVERIFY(m_dir->isValid());
    m_tabelle = tg::Connessione::Apri(m_dir->filePath(QStringLiteral("Tabelle.db")), true);
    // NOCASE makes an SQL comparison of "de" with "DE" succeed. The lower-case row of nazione_data
    // therefore passes only if the check also compares the case of what was typed with what the
    // table holds.
    m_tabelle->Esegui(QStringLiteral("CREATE TABLE Nazioni (Sigla TEXT COLLATE NOCASE, Descrizione TEXT)"));
    // The values are bound as parameters, so the code X' goes in with its apostrophe and needs no
    // escaping.
    for (const auto &[sigla, descrizione] : {std::pair{"DE", "Germania"}, {"IT", "Italia"}, {"X'", "Prova apice"}})
        m_tabelle->Esegui(QStringLiteral("INSERT INTO Nazioni (Sigla, Descrizione) VALUES (?, ?)"),
                          {QString::fromLatin1(sigla), QString::fromLatin1(descrizione)});
}

void TestSchedaSede::cleanup()
{
    // The connection is closed before the folder goes, because removing the folder deletes the
    // database file and an open file can block that on some platforms.
    if (m_tabelle)
        m_tabelle->Chiudi();
    m_tabelle.reset();
    m_dir.reset();
}

// The row's code positions the combo; a code the combo lacks leaves it where it was.
void TestSchedaSede::tipoDaCodice_data()
{
    // The combo lists the codes in the order 255, 0, 1, 2, 3, 4, 9. Index is code plus one only
    // for 0 to 4; "no kind" is index 0 and code 9 is index 6.
    QTest::addColumn<int>("codice");
    QTest::addColumn<int>("indice");
    QTest::addColumn<int>("ritorno"); // the code the combo then gives
    QTest::newRow("255 nessun tipo") << 255 << 0 << 255;
    QTest::newRow("0 sede legale") << 0 << 1 << 0;
    QTest::newRow("1 domicilio fiscale") << 1 << 2 << 1;
    QTest::newRow("2 sede amministrativa") << 2 << 3 << 2;
    QTest::newRow("3 sede operativa") << 3 << 4 << 3;
    QTest::newRow("4 stabile organizzazione") << 4 << 5 << 4;
    QTest::newRow("9 altra sede") << 9 << 6 << 9;
    // With the combo at index 3 beforehand, code 5 leaves it there and the way back gives 2. An
    // unknown code is thus replaced by that of the current choice, not preserved.
    QTest::newRow("5 sconosciuto") << 5 << 3 << 2;
    QTest::newRow("254 sconosciuto") << 254 << 3 << 2;
    QTest::newRow("-1 sconosciuto") << -1 << 3 << 2;
}

void TestSchedaSede::tipoDaCodice()
{
    QFETCH(int, codice);
    QFETCH(int, indice);
    QFETCH(int, ritorno);
    constexpr int attuale = 3; // the combo before: "Sede amministrativa"
    Sede s;
    s.tipo = codice;
    // The second argument is the index to fall back on when the row's code is not in the combo.
    const SchedaSede::Valori v = SchedaSede::DaRiga(s, attuale);
    QCOMPARE(v.indiceTipo, indice);
    QCOMPARE(SchedaSede::InRiga(v).tipo, ritorno);
}

// Every field goes to the row and comes back as typed; a new card is empty with no kind.
void TestSchedaSede::valoriERiga()
{
    const SchedaSede::Valori v = valoriPieni();
    const Sede s = SchedaSede::InRiga(v);
    QCOMPARE(s.tipo, 1);
    // Position 0 is the kind and position 8 the mark, so mid(1, 7) leaves the seven texts from
    // address to country, in the order listed here.
    QCOMPARE((QStringList{s.indirizzo, s.cap, s.comune, s.provincia, s.telefono, s.fax, s.nazione}),
             campi(v).mid(1, 7));
    QVERIFY(s.recapitoPostale);
    // The fallback index passed is 0 while the card has 2, so the 2 that comes back can only
    // derive from the row's code 1.
    QCOMPARE(campi(SchedaSede::DaRiga(s, 0)), campi(v));

    const SchedaSede::Valori nuova;
    QCOMPARE(campi(nuova), (QStringList{"0", "", "", "", "", "", "", "", "No"}));
    // Index 0 must become 255 and not 0, since code 0 is a real kind, the registered office.
    QCOMPARE(SchedaSede::InRiga(nuova).tipo, 255);
}

// The confirmed card as the branches grid shows it: kind, address over the town line, phones, mark.
void TestSchedaSede::colonneGriglia_data()
{
    // This is the combo index, while the later "tipo" column is the text of the row's code in the
    // grid: index 1 shows "0", index 6 shows "9".
    QTest::addColumn<int>("indiceTipo");
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("ubicazione");
    QTest::newRow("tutto") << 1 << "Via Roma 1"
                           << "20100"
                           << "MILANO"
                           << "MI"
                           << "0"
                           << "Via Roma 1\r\n20100 - MILANO (MI)";
    // The " - " belongs between postcode and town, so it disappears when either is missing; the
    // province keeps its brackets in both cases.
    QTest::newRow("senza cap") << 6 << "Via Roma 1"
                               << ""
                               << "MILANO"
                               << "MI"
                               << "9"
                               << "Via Roma 1\r\nMILANO (MI)";
    QTest::newRow("senza comune") << 5 << "Via Roma 1"
                                  << "20100"
                                  << ""
                                  << "MI"
                                  << "4"
                                  << "Via Roma 1\r\n20100 (MI)";
    QTest::newRow("senza provincia") << 2 << ""
                                     << "20100"
                                     << "MILANO"
                                     << ""
                                     << "1"
                                     << "\r\n20100 - MILANO";
    QTest::newRow("solo cap") << 3 << ""
                              << "20100"
                              << ""
                              << ""
                              << "2"
                              << "\r\n20100";
    // Code 255 is shown as an empty cell, not as a number. The line break stays even with nothing
    // on either side of it.
    QTest::newRow("tutto vuoto") << 0 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "\r\n";
}

void TestSchedaSede::colonneGriglia()
{
    QFETCH(int, indiceTipo);
    QFETCH(QString, indirizzo);
    QFETCH(QString, cap);
    QFETCH(QString, comune);
    QFETCH(QString, provincia);
    QFETCH(QString, tipo);
    QFETCH(QString, ubicazione);
    SchedaSede::Valori v;
    v.indiceTipo = indiceTipo;
    v.indirizzo = indirizzo;
    v.cap = cap;
    v.comune = comune;
    v.provincia = provincia;
    v.telefono = QStringLiteral("021234");
    std::vector<Sede> sedi;
    // Confirming a new row returns its position counted from 1. The box was left cleared, yet the
    // only row of a list gets the mark, hence the "Sì" expected in the grid below.
    QCOMPARE(SchedaSede::Conferma(sedi, v, true, 0), 1);

    GrigliaRighe g;
    g.resize(600, 300);
    GriglieRubrica::ImpostaColonne(g, GriglieRubrica::Sedi);
    GriglieRubrica::Mostra(g, sedi);
    QCOMPARE(g.Righe(), 1);
    QCOMPARE(g.TestoCella(1, QStringLiteral("TipoSede")), tipo);
    QCOMPARE(g.TestoCella(1, QStringLiteral("Ubicazione")), ubicazione);
    // Telephone and fax share a cell with a line break between them, which remains although the
    // fax is empty.
    QCOMPARE(g.TestoCella(1, QStringLiteral("Telefoni")), QStringLiteral("021234\r\n"));
    QCOMPARE(g.TestoCella(1, QStringLiteral("Recapito")), Si);
    // Trimming affects only the ends. With everything empty the description is just "-", while an
    // address missing before a town leaves the line break inside the text.
    QCOMPARE(SchedaSede::DescrizioneRiga(sedi.front()), (tipo + QStringLiteral(" - ") + ubicazione).trimmed());
}

// Steps over the list: "n1"/"n0" a new row with the box checked/cleared,
// "m<r>1"/"m<r>0" row r changed so, "e<r>" row r deleted, "e" a delete with
// no row deleted (none selected, or answered No).
void TestSchedaSede::recapitoPostale_data()
{
    // The steps run in order on one list that starts empty; "attesi" holds the marks left after
    // the last step, one per remaining row.
    QTest::addColumn<QStringList>("passi");
    QTest::addColumn<QStringList>("attesi");
    const QString No = QStringLiteral("No");
    QTest::newRow("prima riga senza casella") << QStringList{"n0"} << QStringList{Si};
    QTest::newRow("seconda riga senza casella") << QStringList{"n0", "n0"} << QStringList{Si, No};
    // Row 1 gets the mark by default when it is added, then the checked third row takes it over,
    // so at most one row is marked.
    QTest::newRow("spuntata sposta il recapito") << QStringList{"n0", "n0", "n1"} << QStringList{No, No, Si};
    QTest::newRow("spuntata su una riga modificata") << QStringList{"n0", "n0", "m21"} << QStringList{No, Si};
    QTest::newRow("due sedi dello stesso tipo spuntate") << QStringList{"n1", "n1"} << QStringList{No, Si};
    // Clearing the box of the marked row does not hand the mark to another one, so a list of two
    // may end with none. The next case shows that a single row cannot lose it.
    QTest::newRow("tolta alla marcata: nessuna") << QStringList{"n0", "n0", "m10"} << QStringList{No, No};
    QTest::newRow("tolta all'unica riga: resta") << QStringList{"n1", "m10"} << QStringList{Si};
    QTest::newRow("eliminata la marcata: riga 1") << QStringList{"n0", "n0", "n1", "e3"} << QStringList{Si, No};
    QTest::newRow("eliminata la prima marcata") << QStringList{"n0", "n0", "e1"} << QStringList{Si};
    QTest::newRow("eliminata un'altra: resta la marcata") << QStringList{"n0", "n0", "n1", "e1"} << QStringList{No, Si};
    // After "m10" no row is marked. The remarking that follows a delete request runs even when
    // nothing was deleted, and gives the mark to row 1.
    QTest::newRow("nessuna eliminata, nessuna marcata") << QStringList{"n0", "n0", "m10", "e"} << QStringList{Si, No};
    QTest::newRow("eliminata l'ultima") << QStringList{"n1", "e1"} << QStringList{};
    QTest::newRow("lista vuota") << QStringList{"e"} << QStringList{};
}

void TestSchedaSede::recapitoPostale()
{
    QFETCH(QStringList, passi);
    QFETCH(QStringList, attesi);
    std::vector<Sede> sedi;
    for (const QString &p : passi) {
        SchedaSede::Valori v;
        v.indirizzo = p;
        if (p.startsWith(QLatin1Char('n'))) {
            v.recapito = p.endsWith(QLatin1Char('1'));
            // Worked out before the call, because Conferma appends to the list and changes its
            // size.
            const int nuova = int(sedi.size()) + 1;
            QCOMPARE(SchedaSede::Conferma(sedi, v, true, 0), nuova);
        } else if (p.startsWith(QLatin1Char('m'))) {
            v.recapito = p.endsWith(QLatin1Char('1'));
            // Reads a single digit, so steps can address rows 1 to 9 only: "m21" is row 2 with the
            // box checked.
            const int r = p.mid(1, 1).toInt();
            QCOMPARE(SchedaSede::Conferma(sedi, v, false, r), r);
        } else {
            // A bare "e" skips the erase. Rows count from 1 and the vector from 0, so "e3" erases
            // begin() + 2.
            if (p.size() > 1)
                sedi.erase(sedi.begin() + (p.mid(1).toInt() - 1));
            // Called after the erase so that it sees the remaining rows: it keeps an existing
            // mark, otherwise marks row 1, and accepts an empty list.
            SchedaSede::MarcaRecapito(sedi);
        }
    }
    QCOMPARE(marchi(sedi), attesi);
}

// Changing a row replaces it in place; the other rows and their order stay.
void TestSchedaSede::rigaModificata()
{
    std::vector<Sede> sedi;
    for (const char *indirizzo : {"Via 1", "Via 2", "Via 3"}) {
        SchedaSede::Valori v;
        v.indirizzo = QString::fromLatin1(indirizzo);
        SchedaSede::Conferma(sedi, v, true, 0);
    }
    // Element 1 of the vector is the row that Conferma below is told to change as number 2.
    SchedaSede::Valori v = SchedaSede::DaRiga(sedi[1], 0);
    v.indirizzo = QStringLiteral("Via Nuova");
    v.indiceTipo = 6;
    QCOMPARE(SchedaSede::Conferma(sedi, v, false, 2), 2);
    QCOMPARE(sedi.size(), size_t(3));
    QCOMPARE((QStringList{sedi[0].indirizzo, sedi[1].indirizzo, sedi[2].indirizzo}),
             (QStringList{"Via 1", "Via Nuova", "Via 3"}));
    QCOMPARE(sedi[1].tipo, 9);
    // Row 1 took the mark as first in the list; saving row 2 with its box cleared must not move
    // it.
    QCOMPARE(marchi(sedi), (QStringList{Si, "No", "No"}));
}

// The country on OK: only a code the table has exactly as typed lets the card close.
void TestSchedaSede::nazione_data()
{
    QTest::addColumn<QString>("nazione");
    QTest::addColumn<bool>("accettata");
    QTest::addColumn<bool>("visibile");
    QTest::addColumn<QString>("etichetta");
    QTest::newRow("esistente") << "DE" << true << true << "Germania";
    QTest::newRow("inesistente") << "XX" << false << true << Inesistente;
    QTest::newRow("minuscola") << "de" << false << true << Inesistente;
    // An empty country is valid: the card may close, and the label is hidden as well as blank.
    QTest::newRow("vuota") << "" << true << false << "";
    QTest::newRow("con apostrofo") << "X'" << true << true << "Prova apice";
    // The whole text must be looked up as one code. Pasted into the SQL, its quotes would make the
    // condition true for every row.
    QTest::newRow("apostrofo come SQL") << "' OR '1'='1" << false << true << Inesistente;
}

void TestSchedaSede::nazione()
{
    QFETCH(QString, nazione);
    QFETCH(bool, accettata);
    QFETCH(bool, visibile);
    QFETCH(QString, etichetta);
    const SchedaSede::EsitoNazione e = SchedaSede::VerificaNazione(m_tabelle, nazione);
    QCOMPARE(e.accettata, accettata);
    QCOMPARE(e.etichettaVisibile, visibile);
    QCOMPARE(e.etichetta, etichetta);
    // The "inesistente" flag must be the exact opposite of acceptance, so it stays false for an
    // empty country.
    QCOMPARE(e.inesistente, !accettata);
}

// No countries to read: a typed code is refused without a connection; a
// table that cannot be read is the data layer's error; an empty country
// needs no table.
void TestSchedaSede::nazioneSenzaTabella()
{
    QVERIFY(!SchedaSede::VerificaNazione(nullptr, QStringLiteral("DE")).accettata);
    QVERIFY(SchedaSede::VerificaNazione(nullptr, QString()).accettata);
    // The connection stays open and only the table goes, so the error comes from the query itself
    // and not from a missing connection.
    m_tabelle->Esegui(QStringLiteral("DROP TABLE Nazioni"));
    QVERIFY_THROWS_EXCEPTION(Errore, SchedaSede::VerificaNazione(m_tabelle, QStringLiteral("DE")));
    QVERIFY(SchedaSede::VerificaNazione(m_tabelle, QString()).accettata);
}

PROVA_MAIN(TestSchedaSede)
} // namespace tst_schedasede

#include "tst_schedasede.moc"
