// The inner card of a person with a role, without a window: the role's combo
// from a row's code, the card's values to a row and back, the checks on OK in
// their order with the field each one brings forward, the help of a typed
// tax code (on a real code-table database), and the row as its grid shows it.
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/GriglieRubrica.h"
#include "customers/SchedaResponsabile.h"
#include "customers/ValidazioneRubrica.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_schedaresponsabile {

namespace sr = SchedaResponsabile;
namespace tg = tqGestioneTabelle;
using RigheRubrica::Persona;

namespace {

const QString Titolo = QStringLiteral("Rubrica");
// The birth fields in valoriCompleti agree with this code: 80A01 is 1 January 1980 for a man and
// H501 is the town that initTestCase stores as Roma, RM. The tests also pass it as the client's
// own code, so changing it means changing the tables below too.
const QString CodiceRossi = QStringLiteral("RSSMRA80A01H501U");

// A card that every check lets through, with every field filled.
sr::Valori valoriCompleti()
{
    // Role 0 is a real role; the code for no role is 255. A zero here therefore also tests that
    // nothing takes 0 for a missing value.
    sr::Valori v;
    v.mansione = 0;
    v.cognome = QStringLiteral("ROSSI");
    v.nome = QStringLiteral("MARIO");
    v.codiceFiscale = CodiceRossi;
    v.dataNascita = QStringLiteral("01/01/1980");
    v.sesso = QStringLiteral("M");
    v.comuneNascita = QStringLiteral("ROMA");
    v.provinciaNascita = QStringLiteral("RM");
    v.recapiti = QStringLiteral("06 1234567 - 333 1234567");
    v.email = QStringLiteral("mario.rossi@esempio.it");
    return v;
}

// The values changed by "field=value" entries.
sr::Valori valori(sr::Valori v, const QStringList &voci)
{
    // The card comes in by value, so the caller's base card stays as it was and can serve again
    // for the expected result. Entries apply in order, so a later one for the same field wins.
    for (const QString &voce : voci) {
        // The cut is at the first '=', and the text after it is kept exactly: "data= 01/01/1980 "
        // keeps both spaces and "cognome=" empties the field. An entry has to contain the sign.
        const qsizetype uguale = voce.indexOf(QLatin1Char('='));
        const QString k = voce.left(uguale);
        const QString t = voce.mid(uguale + 1);
        // The role must be a decimal number, because toInt turns other text into 0, which is a
        // real role. An unknown key stops the whole program through qFatal, so a misspelt entry in
        // a table cannot pass for an unchanged card.
        if (k == QLatin1String("mansione"))
            v.mansione = t.toInt();
        else if (k == QLatin1String("cognome"))
            v.cognome = t;
        else if (k == QLatin1String("nome"))
            v.nome = t;
        else if (k == QLatin1String("cf"))
            v.codiceFiscale = t;
        else if (k == QLatin1String("data"))
            v.dataNascita = t;
        else if (k == QLatin1String("sesso"))
            v.sesso = t;
        else if (k == QLatin1String("comune"))
            v.comuneNascita = t;
        else if (k == QLatin1String("provincia"))
            v.provinciaNascita = t;
        else if (k == QLatin1String("tel"))
            v.recapiti = t;
        else if (k == QLatin1String("email"))
            v.email = t;
        else
            qFatal("voce sconosciuta");
    }
    return v;
}

// Every value in field order, so that a difference shows by name.
QStringList testi(const sr::Valori &v)
{
    // The keys are the same ones valori reads. A field added to sr::Valori has to be added in both
    // functions, or the comparisons in daRiga, riga and the two tax code tests will not notice a
    // difference in it.
    return {QStringLiteral("mansione=%1").arg(v.mansione),
            QStringLiteral("cognome=") + v.cognome,
            QStringLiteral("nome=") + v.nome,
            QStringLiteral("cf=") + v.codiceFiscale,
            QStringLiteral("data=") + v.dataNascita,
            QStringLiteral("sesso=") + v.sesso,
            QStringLiteral("comune=") + v.comuneNascita,
            QStringLiteral("provincia=") + v.provinciaNascita,
            QStringLiteral("tel=") + v.recapiti,
            QStringLiteral("email=") + v.email};
}

} // namespace

// QtTest runs initTestCase first and cleanupTestCase last, and calls each test slot once for each
// row that the slot of the same name ending in _data has built. The names of a pair must therefore
// stay matched, and the column names must match the QFETCH variables in name and type.
class TestSchedaResponsabile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mansioni_data();
    void mansioni();
    void daRiga_data();
    void daRiga();
    void verifica_data();
    void verifica();
    void riga_data();
    void riga();
    void conferma_data();
    void conferma();
    void descrizioneRiga_data();
    void descrizioneRiga();
    void rigaNellaGriglia();
    void completaDaCodiceFiscale_data();
    void completaDaCodiceFiscale();
    void aiutoCodiceFiscale_data();
    void aiutoCodiceFiscale();

private:
    // Holds Tabelle.db for the length of the run. The directory is deleted with the test object,
    // which is after cleanupTestCase has closed the database.
    QTemporaryDir m_dir;
};

// If a check fails here, QtTest skips the test slots and goes straight to cleanupTestCase, so no
// test runs without the tables.
void TestSchedaResponsabile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The clock is fixed at 10:00 on 1 May 2026, so code that asks Orologio for the time gets the
    // same answer on every run.
    Orologio::Imposta([] { return QDateTime(QDate(2026, 5, 1), QTime(10, 0)); });
    // The code tables: the towns by cadastral code.
    const QString tabelle = m_dir.path() + QStringLiteral("/");
    {
        // This connection lives only in the inner block and is closed before ApriDatabase opens
        // the same file below.
        auto c = tg::Connessione::Apri(tabelle + QStringLiteral("Tabelle.db"), true);
        // NOCASE makes comparisons on the cadastral code ignore the case of ASCII letters.
        c->Esegui(QStringLiteral("CREATE TABLE ComuniCU (ID INTEGER PRIMARY KEY AUTOINCREMENT, CodiceBelfiore TEXT "
                                 "COLLATE NOCASE, Descrizione TEXT, Provincia TEXT)"));
        // Only these two towns exist, so any other cadastral code finds nothing. The names are in
        // mixed case while the card is expected to show ROMA and MILANO, so the help has to put
        // them in capitals.
        c->Esegui(QStringLiteral("INSERT INTO ComuniCU (CodiceBelfiore, Descrizione, Provincia) "
                                 "VALUES ('H501', 'Roma', 'RM'), ('F205', 'Milano', 'MI')"));
        c->Chiudi();
    }
    // The name dbTabelle is the one that aiutoCodiceFiscale hands to the help and that
    // cleanupTestCase closes.
    QVERIFY(tg::ApriDatabase(0, QStringLiteral("Tabelle"), QStringLiteral("dbTabelle"), tabelle));
}

void TestSchedaResponsabile::cleanupTestCase()
{
    // The file has to be closed before m_dir removes its directory, since some systems refuse to
    // delete a file that is open.
    tg::ChiudiDatabase(QStringLiteral("dbTabelle"));
    // Takes away the fixed clock set in initTestCase.
    Orologio::Imposta(nullptr);
}

void TestSchedaResponsabile::mansioni_data()
{
    QTest::addColumn<int>("codice");
    QTest::addColumn<int>("indice"); // -1 not among the entries
    QTest::addColumn<QString>("testo");

    // The position in the combo is not the code: 255 sits at entry 0, codes 0 to 6 at entries 1 to
    // 7, and 9 at entry 8.
    QTest::newRow("nessuna") << 255 << 0 << "";
    QTest::newRow("rappresentante legale") << 0 << 1 << "Rappresentante legale";
    QTest::newRow("amministratore unico") << 1 << 2 << "Amministratore unico";
    QTest::newRow("amministratore delegato") << 2 << 3 << "Amministratore delegato";
    QTest::newRow("presidente") << 3 << 4 << "Presidente consiglio di amministrazione";
    QTest::newRow("consigliere") << 4 << 5 << "Consigliere";
    QTest::newRow("sindaco") << 5 << 6 << "Sindaco";
    QTest::newRow("titolare") << 6 << 7 << "Titolare";
    QTest::newRow("altro") << 9 << 8 << "Altro";
    // Codes 7 and 8 fall in the gap before 9. A shortcut such as code plus one would turn 7 into
    // entry 8, which is Altro, and this row would catch it.
    QTest::newRow("7 sconosciuto") << 7 << -1 << "";
    QTest::newRow("8 sconosciuto") << 8 << -1 << "";
    QTest::newRow("254 sconosciuto") << 254 << -1 << "";
}

void TestSchedaResponsabile::mansioni()
{
    QFETCH(int, codice);
    QFETCH(int, indice);
    QFETCH(QString, testo);
    QCOMPARE(sr::IndiceMansione(codice), indice);
    // An index of -1 turned into size_t would read far outside the array, so the text is compared
    // only for codes that have an entry.
    if (indice >= 0)
        QCOMPARE(QString::fromUtf8(sr::Mansioni[size_t(indice)].testo), testo);
}

void TestSchedaResponsabile::daRiga_data()
{
    QTest::addColumn<int>("tipo");           // the row's code
    QTest::addColumn<int>("prima");          // the combo's code before
    QTest::addColumn<int>("mansione");       // after
    QTest::addColumn<QString>("data");       // the row's birth date, ISO ("" none)
    QTest::addColumn<QString>("dataScheda"); // the card's text

    QTest::newRow("altro") << 9 << 255 << 9 << "1980-01-01"
                           << "01/01/1980";
    // Code 255 is a known entry, so it does replace the earlier 3, unlike the unknown code in the
    // last row.
    QTest::newRow("nessuna mansione") << 255 << 3 << 255 << "1985-03-05"
                                      << "05/03/1985";
    // Going from 9 to 0 shows that a role of zero is copied like any other. The row has no birth
    // date, so the card's date must end up empty, although the card held 01/01/1980 before.
    QTest::newRow("rappresentante legale") << 0 << 9 << 0 << ""
                                           << "";
    // There is no entry for 7, so the combo keeps its 3, while the other fields are still
    // replaced.
    QTest::newRow("codice sconosciuto: combo com'era") << 7 << 3 << 3 << ""
                                                       << "";
}

void TestSchedaResponsabile::daRiga()
{
    QFETCH(int, tipo);
    QFETCH(int, prima);
    QFETCH(int, mansione);
    QFETCH(QString, data);
    QFETCH(QString, dataScheda);

    Persona p;
    p.tipo = tipo;
    // The apostrophe and the two-word name must reach the card unchanged.
    p.cognome = QStringLiteral("D'Angelo");
    p.nome = QStringLiteral("Anna Maria");
    p.sesso = QStringLiteral("F");
    // An empty text gives an invalid QDate, which is how a row says it has no birth date.
    p.dataNascita = QDate::fromString(data, Qt::ISODate);
    p.comuneNascita = QStringLiteral("MILANO");
    p.provinciaNascita = QStringLiteral("MI");
    p.codiceFiscale = QStringLiteral("DNGNMR85C45F205C");
    p.telefono = QStringLiteral("02 123");
    p.email = QStringLiteral("anna@esempio.it");

    // Whatever the card held before is replaced, the role but for an unknown code.
    sr::Valori v = valori(valoriCompleti(), {QStringLiteral("mansione=%1").arg(prima)});
    sr::DaRiga(p, v);
    // The expected card is built from an empty one, not from the card before, so a ROSSI value
    // left over in any field shows up as a difference. The row's telefono becomes the card's
    // recapiti.
    QCOMPARE(testi(v), testi(valori(sr::Valori(),
                                    {QStringLiteral("mansione=%1").arg(mansione), QStringLiteral("cognome=D'Angelo"),
                                     QStringLiteral("nome=Anna Maria"), QStringLiteral("cf=DNGNMR85C45F205C"),
                                     QStringLiteral("data=") + dataScheda, QStringLiteral("sesso=F"),
                                     QStringLiteral("comune=MILANO"), QStringLiteral("provincia=MI"),
                                     QStringLiteral("tel=02 123"), QStringLiteral("email=anna@esempio.it")})));
}

void TestSchedaResponsabile::verifica_data()
{
    QTest::addColumn<bool>("vuota"); // from the empty card, else from the complete one
    QTest::addColumn<QStringList>("voci");
    QTest::addColumn<QString>("testo"); // "" passes
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<int>("stile");
    QTest::addColumn<QString>("titolo");

    const QString data = QStringLiteral("Data di nascita non valido!");
    const QString codice = QStringLiteral("Codice fiscale non valido!");
    const QString email = QStringLiteral("Email non valida in assenza del carattere '@'");
    const QString fData = QStringLiteral("txtDataNascita");
    const QString fCodice = QStringLiteral("txtCodFiscale");
    const QString fEmail = QStringLiteral("txtEmail");
    constexpr int avviso = tqSistema::vbExclamation;
    constexpr int critico = tqSistema::vbCritical;

    // Where the expected text is empty, the focus, style and title columns are only fillers,
    // because they are read in the catch branch alone. This row also shows that each empty field
    // gets past its check.
    QTest::newRow("tutto vuoto, nessuna mansione") << true << QStringList() << ""
                                                   << "" << 0 << "";
    QTest::newRow("tutto compilato") << false << QStringList() << ""
                                     << "" << 0 << "";
    QTest::newRow("data di due cifre d'anno") << false << QStringList{"data=1/2/80"} << ""
                                              << "" << 0 << "";
    // Spaces around the date are tolerated.
    QTest::newRow("data con spazi intorno") << false << QStringList{"data= 01/01/1980 "} << ""
                                            << "" << 0 << "";
    // The text has the form of a date but the day does not exist, so checking the form alone is
    // not enough.
    QTest::newRow("data inesistente") << false << QStringList{"data=31/02/1980"} << data << fData << avviso << Titolo;
    QTest::newRow("data non data") << false << QStringList{"data=ieri"} << data << fData << avviso << Titolo;
    QTest::newRow("mese 00 dal codice fiscale")
        << false << QStringList{"data=01/00/1980"} << data << fData << avviso << Titolo;
    // The check ignores case, whereas the comparison with the client's code in
    // CompletaDaCodiceFiscale does not.
    QTest::newRow("codice fiscale minuscolo") << false << QStringList{"cf=rssmra80a01h501u"} << ""
                                              << "" << 0 << "";
    // An eleven-digit company code passes too, if its last digit is right. Here the digits in odd
    // places add up to 20 and the doubled ones, less 9 when above 9, to 23; 43 needs 7 to reach
    // the next ten. The row further down that ends in 0 fails for this reason.
    QTest::newRow("codice fiscale di società") << false << QStringList{"cf=01234567897"} << ""
                                               << "" << 0 << "";
    QTest::newRow("carattere di controllo errato")
        << false << QStringList{"cf=RSSMRA80A01H501X"} << codice << fCodice << avviso << Titolo;
    QTest::newRow("15 caratteri") << false << QStringList{"cf=RSSMRA80A01H501"} << codice << fCodice << avviso
                                  << Titolo;
    QTest::newRow("partita IVA errata") << false << QStringList{"cf=01234567890"} << codice << fCodice << avviso
                                        << Titolo;
    // The e-mail refusal differs from the other two: it has the critical style and an empty title,
    // although Titolo is passed in.
    QTest::newRow("e-mail senza chiocciola")
        << false << QStringList{"email=mario.rossi.esempio.it"} << email << fEmail << critico << "";
    QTest::newRow("solo e-mail errata") << true << QStringList{"email=x"} << email << fEmail << critico << "";
    // All three fields are wrong here and only the date is reported. With the next row, where the
    // date is right, this fixes the order: date, then tax code, then e-mail.
    QTest::newRow("prima la data") << false << QStringList{"data=32/01/1980", "cf=RSSMRA80A01H501X", "email=x"} << data
                                   << fData << avviso << Titolo;
    QTest::newRow("poi il codice fiscale")
        << false << QStringList{"cf=RSSMRA80A01H501X", "email=x"} << codice << fCodice << avviso << Titolo;
}

void TestSchedaResponsabile::verifica()
{
    QFETCH(bool, vuota);
    QFETCH(QStringList, voci);
    QFETCH(QString, testo);
    QFETCH(QString, fuoco);
    QFETCH(int, stile);
    QFETCH(QString, titolo);

    const sr::Valori v = valori(vuota ? sr::Valori() : valoriCompleti(), voci);
    try {
        sr::Verifica(v, Titolo);
        // Riga gets the same values, so it must accept whatever Verifica has just accepted; a
        // refusal from either lands in the catch below.
        const Persona p = sr::Riga(v, Titolo);
        // Getting this far means nothing was refused, so the row must expect no text. In the
        // opposite case, a refusal the row did not expect, the first comparison in the catch fails
        // and shows the message.
        QVERIFY2(testo.isEmpty(), "accettata");
        Q_UNUSED(p);
    } catch (const ValidazioneRubrica::RifiutoScheda &r) {
        QCOMPARE(r.Descrizione(), testo);
        QCOMPARE(r.Fuoco(), fuoco);
        QCOMPARE(r.Stile(), stile);
        QCOMPARE(r.Titolo(), titolo);
        // None of these refusals names a page.
        QCOMPARE(r.Pagina(), -1);
        // Riga refuses the same way.
        QVERIFY_THROWS_EXCEPTION(ValidazioneRubrica::RifiutoScheda, sr::Riga(v, Titolo));
    }
}

void TestSchedaResponsabile::riga_data()
{
    QTest::addColumn<QStringList>("voci"); // on the complete card
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("dati"); // surname and name as the grid shows them

    QTest::newRow("completa") << QStringList() << 0 << QDate(1980, 1, 1) << "ROSSI MARIO";
    // The day comes first and the short year is completed: 1/2/80 is 1 February 1980.
    QTest::newRow("altro, data breve") << QStringList{"mansione=9", "data=1/2/80"} << 9 << QDate(1980, 2, 1)
                                       << "ROSSI MARIO";
    // An empty date is not an error; it gives an invalid QDate, which compares equal to QDate().
    QTest::newRow("nessuna mansione, nessuna data")
        << QStringList{"mansione=255", "data="} << 255 << QDate() << "ROSSI MARIO";
    // With one of the two names missing, the joined text must not keep the separating space at
    // either end.
    QTest::newRow("solo il nome") << QStringList{"cognome="} << 0 << QDate(1980, 1, 1) << "MARIO";
    QTest::newRow("solo il cognome") << QStringList{"nome="} << 0 << QDate(1980, 1, 1) << "ROSSI";
    // The spaces disappear only in the joined name. The fields themselves keep them, as riga
    // checks by comparing the surname and name with the typed text.
    QTest::newRow("spazi intorno") << QStringList{"cognome= ROSSI", "nome=MARIO "} << 0 << QDate(1980, 1, 1)
                                   << "ROSSI MARIO";
    QTest::newRow("nessun nome") << QStringList{"cognome=", "nome="} << 0 << QDate(1980, 1, 1) << "";
}

void TestSchedaResponsabile::riga()
{
    QFETCH(QStringList, voci);
    QFETCH(int, tipo);
    QFETCH(QDate, data);
    QFETCH(QString, dati);

    const sr::Valori v = valori(valoriCompleti(), voci);
    const Persona p = sr::Riga(v, Titolo);
    QCOMPARE(p.tipo, tipo);
    QCOMPARE(p.dataNascita, data);
    QCOMPARE(p.dati(), dati);
    // The other fields as typed.
    QCOMPARE(p.cognome, v.cognome);
    QCOMPARE(p.nome, v.nome);
    QCOMPARE(p.codiceFiscale, v.codiceFiscale);
    QCOMPARE(p.sesso, v.sesso);
    QCOMPARE(p.comuneNascita, v.comuneNascita);
    QCOMPARE(p.provinciaNascita, v.provinciaNascita);
    QCOMPARE(p.telefono, v.recapiti);
    QCOMPARE(p.email, v.email);

    // Opened again, the card shows what was confirmed (the date written out in full).
    sr::Valori riaperta;
    // A full round trip from card to row to card. Only the date may change its form: 1/2/80 comes
    // back as 01/02/1980, and an empty date stays empty.
    sr::DaRiga(p, riaperta);
    QCOMPARE(testi(riaperta),
             testi(valori(v, {QStringLiteral("data=") + (data.isValid() ? data.toString("dd/MM/yyyy") : QString())})));
}

void TestSchedaResponsabile::conferma_data()
{
    QTest::addColumn<QStringList>("prima"); // surnames of the list's rows
    QTest::addColumn<bool>("nuova");
    QTest::addColumn<int>("riga");
    QTest::addColumn<QString>("cognome"); // typed on the card
    QTest::addColumn<QString>("email");   // typed on the card
    QTest::addColumn<int>("scritta");     // the row written, 0 refused, -1 no such row
    QTest::addColumn<QStringList>("dopo");

    QTest::newRow("prima riga") << QStringList() << true << 0 << "ROSSI"
                                << "" << 1 << QStringList{"ROSSI"};
    // For a new person the given row number does not count: with row 1 selected out of two, the
    // person goes to the end and the result is 3.
    QTest::newRow("nuova in fondo") << QStringList{"A", "B"} << true << 1 << "ROSSI"
                                    << "" << 3 << QStringList{"A", "B", "ROSSI"};
    // Rows count from 1, so row 2 is the second element, B, and its neighbours stay in place.
    QTest::newRow("riga 2 cambiata") << QStringList{"A", "B", "C"} << false << 2 << "ROSSI"
                                     << "" << 2 << QStringList{"A", "ROSSI", "C"};
    // The card is checked before the list is touched, so a refusal leaves every row as it was.
    QTest::newRow("rifiutata: lista com'era") << QStringList{"A", "B"} << false << 1 << "ROSSI"
                                              << "x" << 0 << QStringList{"A", "B"};
    QTest::newRow("nuova rifiutata") << QStringList{"A"} << true << 1 << "ROSSI"
                                     << "x" << 0 << QStringList{"A"};
    // Row 3 of a list of two is an error and not an append, and the list stays unchanged.
    QTest::newRow("riga inesistente") << QStringList{"A", "B"} << false << 3 << "ROSSI"
                                      << "" << -1 << QStringList{"A", "B"};
    // Row 0 means there is nothing to change, so without nuova it fails as a missing row does.
    QTest::newRow("nessuna riga da cambiare") << QStringList() << false << 0 << "ROSSI"
                                              << "" << -1 << QStringList();
}

void TestSchedaResponsabile::conferma()
{
    QFETCH(QStringList, prima);
    QFETCH(bool, nuova);
    QFETCH(int, riga);
    QFETCH(QString, cognome);
    QFETCH(QString, email);
    QFETCH(int, scritta);
    QFETCH(QStringList, dopo);

    std::vector<Persona> persone;
    for (const QString &c : prima) {
        Persona p;
        p.cognome = c;
        persone.push_back(p);
    }
    // The rest of the card is empty and passes, so only the e-mail can cause a refusal: "x" does,
    // an empty text does not.
    const sr::Valori v = valori(sr::Valori(), {QStringLiteral("cognome=") + cognome, QStringLiteral("email=") + email});
    // Stays 0 when the card is refused, which is the value the table expects for that case.
    int scritte = 0;
    // The two failures are told apart by type: a refused card must bring txtEmail forward and
    // leaves 0, while any other Errore stands for a missing row and becomes -1.
    try {
        scritte = sr::Conferma(persone, v, nuova, riga, Titolo);
    } catch (const ValidazioneRubrica::RifiutoScheda &r) {
        QCOMPARE(r.Fuoco(), QStringLiteral("txtEmail"));
    } catch (const Errore &) {
        scritte = -1;
    }
    QCOMPARE(scritte, scritta);
    QStringList cognomi;
    for (const Persona &p : persone)
        cognomi << p.cognome;
    // Compared after failures as well, to prove that neither kind has changed, added or removed a
    // row.
    QCOMPARE(cognomi, dopo);
}

void TestSchedaResponsabile::descrizioneRiga_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("descrizione");

    // The number shown is the role's code, not its position in the combo, which would be 1 here.
    QTest::newRow("rappresentante legale") << 0 << "ROSSI"
                                           << "MARIO"
                                           << "0 - ROSSI MARIO";
    QTest::newRow("altro") << 9 << "ROSSI"
                           << ""
                           << "9 - ROSSI";
    // Code 255 is left out, and no space remains in front of the dash.
    QTest::newRow("nessuna mansione") << 255 << "ROSSI"
                                      << "MARIO"
                                      << "- ROSSI MARIO";
    // With no role and no name only the dash is left, without the spaces that otherwise surround
    // it.
    QTest::newRow("tutto vuoto") << 255 << ""
                                 << ""
                                 << "-";
}

void TestSchedaResponsabile::descrizioneRiga()
{
    QFETCH(int, tipo);
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, descrizione);

    Persona p;
    p.tipo = tipo;
    p.cognome = cognome;
    p.nome = nome;
    QCOMPARE(sr::DescrizioneRiga(p), descrizione);
}

void TestSchedaResponsabile::rigaNellaGriglia()
{
    // The rows the card confirms, as grdInput2 shows them.
    QWidget finestra;
    // The window is the grid's parent and deletes it, so the bare pointer needs no delete.
    finestra.resize(600, 300);
    auto *g = new GrigliaRighe(&finestra);
    g->setObjectName(QStringLiteral("grdInput2"));
    g->setGeometry(10, 10, 560, 260);
    finestra.show();
    // Declared after the window, so it is destroyed before the window and its grid at the end of
    // the test.
    const std::unique_ptr<cDataGrid> dati = GriglieRubrica::Prepara(*g, GriglieRubrica::Responsabili, &finestra);

    // The rows come from Riga and not from hand-made persons, so the test covers the path from
    // card to grid. The second is a wholly empty card, which the checks let through.
    const std::vector<Persona> righe = {sr::Riga(valoriCompleti(), Titolo), sr::Riga(sr::Valori(), Titolo)};
    GriglieRubrica::Mostra(*g, righe);
    QCOMPARE(g->Righe(), 2);
    // The role column shows the bare code. A 0 must be visible here, while the empty person in row
    // 2 has a blank cell.
    QCOMPARE(g->TestoCella(1, QStringLiteral("Mansione")), QStringLiteral("0"));
    QCOMPARE(g->TestoCella(1, QStringLiteral("CognomeNome")), QStringLiteral("ROSSI MARIO"));
    QCOMPARE(g->TestoCella(1, QStringLiteral("Telefono")), QStringLiteral("06 1234567 - 333 1234567"));
    QCOMPARE(g->TestoCella(1, QStringLiteral("EMail")), QStringLiteral("mario.rossi@esempio.it"));
    // An all-empty person: blank role and blank name.
    for (const char *chiave : {"Mansione", "CognomeNome", "Telefono", "EMail"})
        QCOMPARE(g->TestoCella(2, QString::fromLatin1(chiave)), QString());
}

void TestSchedaResponsabile::completaDaCodiceFiscale_data()
{
    QTest::addColumn<QStringList>("prima"); // on the empty card
    QTest::addColumn<QString>("decodifica");
    QTest::addColumn<QString>("codiceCliente");
    QTest::addColumn<QString>("denominazione");
    QTest::addColumn<QStringList>("dopo"); // the fields that change, on the card before

    // The decoded text has four parts split by semicolons: date, sex, town and province.
    const QString roma = QStringLiteral("01/01/1980;M;ROMA;RM");
    const QString cf = QStringLiteral("cf=") + CodiceRossi;
    const QStringList nascita{"data=01/01/1980", "sesso=M", "comune=ROMA", "provincia=RM"};

    // Without a tax code on the card nothing is filled in, even though decoded data and a client
    // name are at hand.
    QTest::newRow("codice vuoto: nulla") << QStringList() << roma << ""
                                         << "ROSSI MARIO" << QStringList();
    QTest::newRow("dati di nascita") << QStringList{cf} << roma << ""
                                     << "ROSSI MARIO" << nascita;
    // Only empty fields are filled: the typed date and the province RO stay, though both disagree
    // with the decoded data, while sex and town are added.
    QTest::newRow("data digitata a mano resta") << QStringList{cf, "data=02/01/1980", "provincia=RO"} << roma << ""
                                                << "" << QStringList{"sesso=M", "comune=ROMA"};
    // Four empty parts stand for a code that could not be decoded. They must not wipe the date
    // already typed.
    QTest::newRow("codice non decodificabile") << QStringList{"cf=RSSMRA", "data=02/01/1980"} << ";;;"
                                               << ""
                                               << "" << QStringList();
    // When the card's code is the client's own, the client's name is used as well, split at a
    // space into surname and name.
    QTest::newRow("il cliente stesso: ROSSI MARIO") << QStringList{cf} << roma << CodiceRossi << "ROSSI MARIO"
                                                    << (nascita + QStringList{"cognome=ROSSI", "nome=MARIO"});
    // Surname and name are filled separately: the typed Bianchi stays and MARIO is still added.
    QTest::newRow("il cliente, nomi già scritti") << QStringList{cf, "cognome=Bianchi"} << roma << CodiceRossi
                                                  << "ROSSI MARIO" << (nascita + QStringList{"nome=MARIO"});
    // The split is at the first space, so DE ROSSI MARIO gives the surname DE and the name ROSSI
    // MARIO.
    QTest::newRow("il cliente, più parole") << QStringList{cf} << roma << CodiceRossi << "DE ROSSI MARIO"
                                            << (nascita + QStringList{"cognome=DE", "nome=ROSSI MARIO"});
    QTest::newRow("nome del cliente senza spazio") << QStringList{cf} << roma << CodiceRossi << "ROSSIMARIO" << nascita;
    // Here the first space is at the very start and would leave an empty surname, so neither name
    // is filled. The birth data are filled all the same.
    QTest::newRow("nome del cliente che inizia con uno spazio")
        << QStringList{cf} << roma << CodiceRossi << " ROSSI MARIO" << nascita;
    // The two codes differ only in the last character, which is enough to keep the client's name
    // off the card.
    QTest::newRow("codice diverso da quello del cliente") << QStringList{cf} << roma << "RSSMRA80A01H501X"
                                                          << "ROSSI MARIO" << nascita;
    // The comparison with the client's code is case-sensitive, so a lower-case copy does not count
    // as the same person.
    QTest::newRow("codice del cliente in altre maiuscole") << QStringList{cf} << roma << "rssmra80a01h501u"
                                                           << "ROSSI MARIO" << nascita;
}

void TestSchedaResponsabile::completaDaCodiceFiscale()
{
    QFETCH(QStringList, prima);
    QFETCH(QString, decodifica);
    QFETCH(QString, codiceCliente);
    QFETCH(QString, denominazione);
    QFETCH(QStringList, dopo);

    const sr::Valori iniziali = valori(sr::Valori(), prima);
    sr::Valori v = iniziali;
    sr::CompletaDaCodiceFiscale(v, decodifica, codiceCliente, denominazione);
    // The expected card is the initial one plus the listed changes, so a field altered without
    // being listed fails the row too.
    QCOMPARE(testi(v), testi(valori(iniziali, dopo)));
}

void TestSchedaResponsabile::aiutoCodiceFiscale_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QStringList>("dopo"); // on the card with that tax code only

    QTest::newRow("Roma, uomo") << CodiceRossi << QStringList{"data=01/01/1980", "sesso=M",       "comune=ROMA",
                                                              "provincia=RM",    "cognome=ROSSI", "nome=MARIO"};
    // C is March, and a woman's day has 40 added, so 45 means the 5th. The names stay empty
    // because this is not the client's code.
    QTest::newRow("Milano, donna") << "BNCLRA85C45F205C"
                                   << QStringList{"data=05/03/1985", "sesso=F", "comune=MILANO", "provincia=MI"};
    // Z999 is not in ComuniCU, so town and province stay empty, but the date and sex come from the
    // code itself and are still filled.
    QTest::newRow("comune sconosciuto") << "RSSMRA80B10Z999U" << QStringList{"data=10/02/1980", "sesso=M"};
    // An apostrophe would end a quoted text in SQL, so the lookup has to treat it as plain data:
    // no town is found, no error comes out, and the date and sex are still filled.
    QTest::newRow("apostrofo nel codice catastale") << "RSSMRA80A01H'01U" << QStringList{"data=01/01/1980", "sesso=M"};
    QTest::newRow("vuoto") << "" << QStringList();
}

void TestSchedaResponsabile::aiutoCodiceFiscale()
{
    QFETCH(QString, codice);
    QFETCH(QStringList, dopo);

    const sr::Valori iniziali = valori(sr::Valori(), {QStringLiteral("cf=") + codice});
    sr::Valori v = iniziali;
    // The client is the same in every row, so only the row with CodiceRossi receives a surname and
    // a name.
    sr::AiutoCodiceFiscale(v, QStringLiteral("dbTabelle"), CodiceRossi, QStringLiteral("ROSSI MARIO"));
    QCOMPARE(testi(v), testi(valori(iniziali, dopo)));
    // The help must leave no lookup table open behind it, whether the town was found, was unknown
    // or the code was empty.
    QVERIFY(!tg::TabellaAperta(QStringLiteral("rsBelfiore")));
}

PROVA_MAIN(TestSchedaResponsabile)
} // namespace tst_schedaresponsabile

#include "tst_schedaresponsabile.moc"
