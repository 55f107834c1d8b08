// The phone directory's store and its XML file on a real company database:
// which phones become entries and in what order, the customer of the card,
// the file byte for byte against its golden copy (checked by xmllint), and a
// file that cannot be written left as it was.
#include "support/AziendaGruppi.h"

#include "common/Errore.h"
#include "customers/ArchivioRubricaTelefonica.h"
#include "customers/EsportazioneRubricaXml.h"
#include "support/RaccoltaProve.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

namespace tst_rubricatelefonica {

namespace {

// A small directory, one row a line, fields split by "|":
//   "C|10|Rossi & C."       the customer of code 10
//   "P|10|Bianchi|02 111"   a contact person of customer 10 (surname, phone)
//   "S|10|02 333"           a branch of customer 10 with that phone
// An absent field of a person or a branch is stored as null ("P|10|Bianchi").
void Popola(const AziendaGruppi &a, const QStringList &righe)
{
    // Maps the code as written in the rows to the Id of the inserted customer. A "C" row must
    // therefore come before the persons and branches that name it; otherwise the lookup gives 0.
    QHash<QString, qint32> clienti;
    for (const QString &riga : righe) {
        const QStringList c = riga.split(QLatin1Char('|'));
        // Tells empty from absent. "P|10|Bianchi|" splits into four fields, the last an empty
        // string, while "P|10|Bianchi" has three, and asking for the fourth gives an invalid
        // QVariant, stored as null.
        const auto campo = [&c](int i) { return i < c.size() ? QVariant(c.at(i)) : QVariant(); };
        if (c.at(0) == QLatin1String("C")) {
            clienti.insert(c.at(1), a.cliente(c.at(1).toLongLong(), c.at(2)));
        } else if (c.at(0) == QLatin1String("P")) {
            a.InserisciRiga(
                QStringLiteral("RubricaPersone"),
                {{"IDRubrica", clienti.value(c.at(1))}, {"Tipo", 255}, {"Cognome", campo(2)}, {"Telefono", campo(3)}});
        } else {
            // Any first letter other than C or P ends up here, so a mistyped row becomes a branch.
            a.InserisciRiga(QStringLiteral("RubricaSedi"),
                            {{"IDRubrica", clienti.value(c.at(1))}, {"TipoSede", 0}, {"Telefono", campo(2)}});
        }
    }
}

// The directory of the golden file: two customers with phones, one without.
const QStringList DirettorioCompleto = {
    QStringLiteral("C|10|Rossi & C."),
    QStringLiteral("P|10|Verdi|02 222"),
    QStringLiteral("S|10|02 333"),
    QStringLiteral("P|10|Bianchi|02 111"),
    QStringLiteral("C|30|Zeta srl"),
    QStringLiteral("P|30|Neri|"),
    QStringLiteral("S|30|"),
    QStringLiteral("C|20|Caffè Nero"),
    QStringLiteral("P|20|Neri|0444 1 / 0444 2"),
    QStringLiteral("P|20|Gialli|"),
};

QByteArray Contenuto(const QString &file)
{
    // A file that cannot be opened reads as empty, just like an empty one. Callers for whom the
    // difference matters must check it themselves, as file() does with its expected bytes.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ScriviFile(const QString &file, const QByteArray &dati)
{
    QFile f(file);
    // A failed check returns from this helper only: the failure is recorded, but the calling test
    // goes on. These macros also need the function to return void.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(dati), dati.size());
}

} // namespace

// Each data row gets its own company, with its database and data folder, so a file written by one
// row cannot be mistaken for the result of the next.
class TestRubricaTelefonica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void contatti_data();
    void contatti();
    void leggi_data();
    void leggi();
    void file_data();
    void file();
    void scritturaFallita_data();
    void scritturaFallita();
    void collegamentoSostituito();

private:
    // Builds a store on the current company's connection at each call, so it can be used only
    // between init() and cleanup().
    ArchivioRubricaTelefonica archivio() const { return ArchivioRubricaTelefonica(m_a->connessione()); }

    std::unique_ptr<AziendaGruppi> m_a;
};

void TestRubricaTelefonica::init()
{
    m_a = std::make_unique<AziendaGruppi>();
}

void TestRubricaTelefonica::cleanup()
{
    m_a.reset();
}

void TestRubricaTelefonica::contatti_data()
{
    QTest::addColumn<QStringList>("direttorio");
    QTest::addColumn<QStringList>("attesi"); // "name|phone", in order

    // An entry carries the customer's name and not the surname of the person who has the phone.
    QTest::newRow("due persone e una sede con telefono: tre voci")
        << QStringList{QStringLiteral("C|10|Rossi"), QStringLiteral("P|10|Bianchi|02 111"),
                       QStringLiteral("P|10|Verdi|02 222"), QStringLiteral("S|10|02 333")}
        << QStringList{QStringLiteral("Rossi|02 111"), QStringLiteral("Rossi|02 222"), QStringLiteral("Rossi|02 333")};
    // Covers both forms of "no phone", the empty string and null, for persons and for branches,
    // and a customer with nobody attached.
    QTest::newRow("telefoni vuoti o mancanti: nessuna voce")
        << QStringList{QStringLiteral("C|10|Rossi"), QStringLiteral("P|10|Bianchi|"),
                       QStringLiteral("P|10|Verdi"), QStringLiteral("S|10|"),
                       QStringLiteral("S|10"),       QStringLiteral("C|20|Senza nessuno")}
        << QStringList();
    // The surname counts when duplicates are merged, though the compared text does not show it:
    // Bianchi and the branch share name and phone, yet stay two entries.
    QTest::newRow("persona e sede con lo stesso telefono: due voci")
        << QStringList{QStringLiteral("C|10|Rossi"), QStringLiteral("P|10|Bianchi|02 1"), QStringLiteral("S|10|02 1")}
        << QStringList{QStringLiteral("Rossi|02 1"), QStringLiteral("Rossi|02 1")};
    // With an empty surname nothing tells the person from the branch any more, so the two become
    // one.
    QTest::newRow("persona senza cognome e sede con lo stesso telefono: una voce")
        << QStringList{QStringLiteral("C|10|Rossi"), QStringLiteral("P|10||02 1"), QStringLiteral("S|10|02 1")}
        << QStringList{QStringLiteral("Rossi|02 1")};
    QTest::newRow("due sedi con lo stesso telefono: una voce")
        << QStringList{QStringLiteral("C|10|Rossi"), QStringLiteral("S|10|02 1"), QStringLiteral("S|10|02 1")}
        << QStringList{QStringLiteral("Rossi|02 1")};
    // Merging stops at the customer: equal name and phone under codes 10 and 20 remain two
    // entries.
    QTest::newRow("clienti diversi con lo stesso nome e telefono: due voci")
        << QStringList{QStringLiteral("C|10|Rossi"), QStringLiteral("S|10|02 1"), QStringLiteral("C|20|Rossi"),
                       QStringLiteral("S|20|02 1")}
        << QStringList{QStringLiteral("Rossi|02 1"), QStringLiteral("Rossi|02 1")};
    // Whatever order they were entered in.
    QTest::newRow("per nome, poi per telefono")
        << QStringList{QStringLiteral("C|10|Zeta"),     QStringLiteral("S|10|03"), QStringLiteral("C|20|alfa"),
                       QStringLiteral("P|20|Verdi|09"), QStringLiteral("S|20|01"), QStringLiteral("C|30|Beta"),
                       QStringLiteral("P|30|Neri|05")}
        << QStringList{QStringLiteral("alfa|01"), QStringLiteral("alfa|09"), QStringLiteral("Beta|05"),
                       QStringLiteral("Zeta|03")};
    // The previous row needs an order that ignores case, since by character code "Beta" and "Zeta"
    // would come before "alfa". When names differ only in case the exact characters decide, so
    // "Rossi" precedes "rossi" although it was entered second.
    QTest::newRow("lo stesso nome in maiuscole diverse: per i caratteri esatti")
        << QStringList{QStringLiteral("C|10|rossi"), QStringLiteral("S|10|02 1"), QStringLiteral("C|20|Rossi"),
                       QStringLiteral("S|20|02 1")}
        << QStringList{QStringLiteral("Rossi|02 1"), QStringLiteral("rossi|02 1")};
}

void TestRubricaTelefonica::contatti()
{
    QFETCH(QStringList, direttorio);
    QFETCH(QStringList, attesi);
    Popola(*m_a, direttorio);
    // Joined in the order received and compared as a whole list, so a wrong order or a repeated
    // entry fails just as a missing one does.
    QStringList letti;
    for (const ContattoTelefonico &c : archivio().Contatti())
        letti << c.ragioneSociale + QLatin1Char('|') + c.telefono;
    QCOMPARE(letti, attesi);
}

void TestRubricaTelefonica::leggi_data()
{
    QTest::addColumn<qint64>("codice"); // the customer read; 0 an Id no customer has
    QTest::addColumn<QString>("ragioneSociale");
    QTest::addColumn<QString>("contatto");

    // Verdi is entered before Bianchi, so sorting by surname would give the wrong contact.
    QTest::newRow("due persone: la prima inserita")
        << qint64(10) << QStringLiteral("Rossi & C.") << QStringLiteral("Verdi");
    // Having no persons is not a failure: the customer is still found, with an empty contact, even
    // though it has a branch with a phone.
    QTest::newRow("senza persone") << qint64(20) << QStringLiteral("Caffè Nero") << QString();
    QTest::newRow("nessun cliente") << qint64(0) << QString() << QString();
}

void TestRubricaTelefonica::leggi()
{
    QFETCH(qint64, codice);
    QFETCH(QString, ragioneSociale);
    QFETCH(QString, contatto);
    Popola(*m_a, {QStringLiteral("C|10|Rossi & C."), QStringLiteral("P|10|Verdi|02 2"),
                  QStringLiteral("P|10|Bianchi|02 1"), QStringLiteral("C|20|Caffè Nero"), QStringLiteral("S|20|04")});
    // The Id is assigned by the database, so it is looked up from the code. 999 is far above the
    // Ids that the two customers entered here would take.
    const qint32 id =
        codice == 0 ? 999 : m_a->valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = ?"), {codice}).toInt();
    const std::optional<VoceRubricaTelefonica> voce = archivio().Leggi(id);
    // A missing customer must come back as an empty optional and not as an entry with blank
    // fields. The fields can be read only after this check.
    QCOMPARE(voce.has_value(), codice != 0);
    if (!voce)
        return;
    QCOMPARE(voce->id, id);
    QCOMPARE(voce->codice.toLongLong(), codice);
    QCOMPARE(voce->ragioneSociale, ragioneSociale);
    QCOMPARE(voce->contatto, contatto);
}

// The file, byte for byte, and a well-formed document.
void TestRubricaTelefonica::file_data()
{
    QTest::addColumn<QStringList>("direttorio");
    QTest::addColumn<QByteArray>("atteso");

    // The expected bytes are read when the rows are built. A fixture that cannot be read becomes
    // an empty array, which file() rejects before comparing.
    QTest::newRow("golden") << DirettorioCompleto
                            << Contenuto(QStringLiteral(VELMORASTI_FIXTURES "/customers/phonebook.XML"));
    // With no entries the root element is still written. The mixed ending, a line feed and then a
    // carriage return with line feed, is part of the expected bytes and must not be made uniform.
    QTest::newRow("senza telefoni: tre righe")
        << QStringList{QStringLiteral("C|10|Rossi"), QStringLiteral("P|10|Bianchi|")}
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AddressBook>\n</AddressBook>\n\r\n");
    // Letters the normalisation leaves (those Windows-1252 lacks) are written
    // as the declaration says, not lost.
    QTest::newRow("lettere fuori dalla code page")
        << QStringList{QStringLiteral("C|10|Łódź"), QStringLiteral("S|10|0421")}
        << (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AddressBook>\n<Contact>\n<LastName>1</LastName>\n"
                "<FirstName>Ło&apos;dź</FirstName>\n<Phone>\n<phonenumber>0421</phonenumber>\n"
                "<accountindex>1</accountindex>\n<downloaded>0</downloaded>\n</Phone>\n</Contact>\n"
                "</AddressBook>\n\r\n")
                .toUtf8());
}

void TestRubricaTelefonica::file()
{
    QFETCH(QStringList, direttorio);
    QFETCH(QByteArray, atteso);
    // Stops here if the golden file was not read, so that an empty expectation can never match an
    // empty output.
    QVERIFY(!atteso.isEmpty());
    Popola(*m_a, direttorio);
    const QString percorso = EsportazioneRubricaXml::PercorsoFile();
    // The folder and the name are simply joined, so the data folder's path must already end with a
    // separator.
    QCOMPARE(percorso, m_a->cartelle.dati() + QStringLiteral("phonebook.XML"));
    // In the row with "Łódź" the ó becomes o and an apostrophe, then escaped as &apos;, while Ł
    // and ź pass unchanged into the UTF-8 bytes.
    EsportazioneRubricaXml::Scrivi(percorso, EsportazioneRubricaXml::ContenutoRubrica(archivio().Contatti()));
    QCOMPARE(Contenuto(percorso), atteso);

    QProcess xmllint;
    // Needs xmllint on the search path: if it cannot start, the wait below returns false and the
    // test fails. With --noout it only parses the file and does not print it back.
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), percorso});
    QVERIFY(xmllint.waitForFinished());
    // Checked before the exit code, which means nothing if the process crashed.
    QCOMPARE(xmllint.exitStatus(), QProcess::NormalExit);
    QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().constData());
}

// Nothing is written but whole: a failure throws with its cause and leaves
// what was there.
void TestRubricaTelefonica::scritturaFallita_data()
{
    QTest::addColumn<QString>("nome");  // under the data folder
    QTest::addColumn<bool>("cartella"); // the name is taken by a folder holding a file

    // The missing folder must not be created along the way: it would show up in the listing
    // compared at the end.
    QTest::newRow("cartella mancante") << QStringLiteral("manca/phonebook.XML") << false;
    QTest::newRow("nome occupato da una cartella") << QStringLiteral("phonebook.XML") << true;
}

void TestRubricaTelefonica::scritturaFallita()
{
    QFETCH(QString, nome);
    QFETCH(bool, cartella);
    const QString percorso = m_a->cartelle.dati() + nome;
    if (cartella) {
        // Makes a folder with the very name of the file to write. The file put inside it lets the
        // last check see that the folder was neither replaced nor emptied.
        QVERIFY(QDir().mkpath(percorso));
        ScriviFile(percorso + QStringLiteral("/dentro.txt"), "resta");
    }
    // Names found before the attempt. Comparing them afterwards also catches a temporary file left
    // behind by the failed write.
    const QStringList prima = QDir(m_a->cartelle.dati()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    try {
        EsportazioneRubricaXml::Scrivi(percorso, "<AddressBook/>");
        // Reached only if Scrivi() returns normally, which here is the error.
        QFAIL("scritto");
    } catch (const Errore &e) {
        // The description must contain the full path, so that whoever reads the message knows
        // which file could not be written.
        QVERIFY2(e.Descrizione().contains(percorso), qPrintable(e.Descrizione()));
    }
    QCOMPARE(QDir(m_a->cartelle.dati()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), prima);
    if (cartella)
        QCOMPARE(Contenuto(percorso + QStringLiteral("/dentro.txt")), QByteArray("resta"));
}

// A link bearing the file's name is replaced by the file, never written through.
void TestRubricaTelefonica::collegamentoSostituito()
{
    // Placed outside the data folder, to stand for a file that the export has no business
    // changing.
    const QString altro = m_a->cartelle.radice() + QStringLiteral("altro.txt");
    ScriviFile(altro, "di altri");
    const QString percorso = EsportazioneRubricaXml::PercorsoFile();
    // Qt takes the existing file first and the name of the link second.
    QVERIFY(QFile::link(altro, percorso));
    EsportazioneRubricaXml::Scrivi(percorso, "<AddressBook/>");
    // Needed besides the content check below, which would pass through a surviving link as well,
    // since reading follows it.
    QVERIFY(!QFileInfo(percorso).isSymLink());
    QCOMPARE(Contenuto(percorso), QByteArray("<AddressBook/>"));
    // The former target keeps its bytes, which shows that the link itself was replaced and the
    // data did not go through it.
    QCOMPARE(Contenuto(altro), QByteArray("di altri"));
}

PROVA_MAIN(TestRubricaTelefonica)
} // namespace tst_rubricatelefonica

#include "tst_rubricatelefonica.moc"
