// The import of the MS-DOS sales program's tables into a real company
// database: the generic rule by former name and each table's fixed
// conversions, one source row per case; refused rows counted and listed.
#include "support/AziendaDiProva.h"

#include "exchange/mImportazione.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_importazione {

namespace {

using Tipo = TabellaOrigine::Tipo;

// A source table in memory: columns by name and kind, rows of values.
class TabellaDiProva : public TabellaOrigine
{
public:
    TabellaDiProva(QList<Colonna> colonne, QList<QVariantList> righe)
        : m_colonne(std::move(colonne)), m_righe(std::move(righe))
    {
    }
    const QList<Colonna> &Colonne() const override { return m_colonne; }
    int NumeroRighe() const override { return int(m_righe.size()); }
    using TabellaOrigine::Valore;
    // riga must be a valid row, but a column past the end of a short row gives a null value
    // instead of failing.
    QVariant Valore(int riga, int colonna) const override { return m_righe.at(riga).value(colonna); }

private:
    QList<Colonna> m_colonne;
    QList<QVariantList> m_righe;
};

// Shorthand for a text column without decimals; the width matters only where a test depends on it.
TabellaOrigine::Colonna T(const char *nome, int larghezza = 40)
{
    return {QString::fromLatin1(nome), Tipo::Testo, larghezza, 0};
}

// CLI0's columns, and a row by name (the others null).
const QList<TabellaOrigine::Colonna> ColonneCli0 = {{QStringLiteral("CODCLI"), Tipo::Intero, 6, 0},
                                                    T("RAGSOC"),
                                                    T("Cogn", 24),
                                                    T("Nome", 20),
                                                    T("CODFIS", 16),
                                                    T("PARIVA", 16),
                                                    T("ESATT", 30),
                                                    T("INDIR"),
                                                    T("CAP", 5),
                                                    T("COMUNE"),
                                                    T("PROV", 2),
                                                    T("Pref", 6),
                                                    T("TEL", 10),
                                                    T("FAX", 10),
                                                    T("INDIR2", 60),
                                                    T("CAP2", 5),
                                                    T("COMUNE2"),
                                                    T("PROV2", 2),
                                                    T("INDIR3"),
                                                    T("CAP3", 5),
                                                    T("COMUNE3"),
                                                    T("PROV3", 2),
                                                    T("SOSPESO", 1)};

// Places each value at the position of its column, so tests can name just the fields they need. A
// name that is not in ColonneCli0, such as a misspelt one, is dropped without notice and its
// column stays null.
QVariantList RigaCli0(const QHash<QString, QVariant> &valori)
{
    QVariantList r;
    for (const TabellaOrigine::Colonna &c : ColonneCli0)
        r << valori.value(c.nome);
    return r;
}

} // namespace

// Each test builds a source table in memory, passes it to the import under its former name (CLI0,
// PRO0 or LIC0) and reads the company's tables back as flat text. Fields are joined with "|" and
// rows with ";", so one comparison covers both the values and the number of rows. The queries have
// no filter on the customer or licence: they rely on init() giving every data row a new company.
class TestImportazione : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void componiSigla_data();
    void componiSigla();
    void clienti_data();
    void clienti();
    void rifiutati();
    void programmi();
    void licenze_data();
    void licenze();

private:
    mImportazione::Esito importa(const QString &tabella, const TabellaOrigine &t)
    {
        return mImportazione::ImportaTabellaDbf(tabella, t, *m_a->connessione());
    }
    // Joins the single column of a query over all its rows, for example "Primo;Terzo". The query
    // must not have a LIMIT of its own, as one is appended, and needs an ORDER BY when several
    // rows can come back, because each row is fetched by a separate execution. No rows and one
    // empty value both give an empty text.
    QString righe(const QString &sql) const
    {
        QStringList r;
        // Counts first, because a value read past the last row could not be told from a NULL one.
        const int n = m_a->valore(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")")).toInt();
        for (int i = 0; i < n; ++i)
            r << m_a->valore(sql + QStringLiteral(" LIMIT 1 OFFSET ?"), {i}).toString();
        return r.join(QLatin1Char(';'));
    }
    std::unique_ptr<AziendaDiProva::Azienda> m_a;
};

void TestImportazione::init()
{
    // Qt Test calls this before each data row too, so code 7 can be used again by every row of
    // clienti_data() without being a duplicate.
    m_a = std::make_unique<AziendaDiProva::Azienda>();
}

void TestImportazione::cleanup()
{
    m_a.reset();
}

void TestImportazione::componiSigla_data()
{
    QTest::addColumn<QString>("versione");
    QTest::addColumn<QString>("sigla");
    // Only the exact texts "XP" and "VN" are appended to the program's name. Small letters, a
    // trailing space, another version or none leave plain "GEST".
    QTest::newRow("XP") << "XP"
                        << "GEST-XP";
    QTest::newRow("VN") << "VN"
                        << "GEST-VN";
    QTest::newRow("xp minuscolo") << "xp"
                                  << "GEST";
    QTest::newRow("spazio finale") << "XP "
                                   << "GEST";
    QTest::newRow("altra") << "V2"
                           << "GEST";
    QTest::newRow("vuota") << ""
                           << "GEST";
}

void TestImportazione::componiSigla()
{
    QFETCH(QString, versione);
    QFETCH(QString, sigla);
    QCOMPARE(mImportazione::ComponiSigla(QStringLiteral("GEST"), versione), sigla);
}

void TestImportazione::clienti_data()
{
    QTest::addColumn<QVariantHash>("riga");
    QTest::addColumn<QString>("rubrica");  // Codice|RagioneSociale|ChiaveRicerca|CodiceFiscale|PartitaIva
    QTest::addColumn<QString>("persone");  // Tipo|Cognome|Nome, by ID
    QTest::addColumn<QString>("sedi");     // TipoSede|Indirizzo|Telefono|RecapitoPostale
    QTest::addColumn<QString>("bloccata"); // RubricaVarie.BloccaFatturazione rows

    // The tax code is filled in from the start so that the rows about PARIVA can show whether it
    // is kept or overwritten.
    const QVariantHash base = {{"CODCLI", qint64(7)}, {"RAGSOC", "Bianchi Srl"}, {"CODFIS", "01234567897"}};
    // Copies the base row and overlays the given fields; a null value blanks a field of the base,
    // as in the row with no code.
    const auto con = [&](const QVariantHash &altri) {
        QVariantHash r = base;
        for (auto i = altri.cbegin(); i != altri.cend(); ++i)
            r.insert(i.key(), i.value());
        return r;
    };
    // An empty, zero or non-numeric code stores nothing in any table. Such a row is skipped, not
    // refused: clienti() still expects it among the rows read and expects no refusals.
    QTest::newRow("codice vuoto") << con({{"CODCLI", QVariant()}}) << ""
                                  << ""
                                  << ""
                                  << "";
    QTest::newRow("codice zero") << con({{"CODCLI", qint64(0)}}) << ""
                                 << ""
                                 << ""
                                 << "";
    QTest::newRow("codice non numerico") << con({{"CODCLI", "ab"}}) << ""
                                         << ""
                                         << ""
                                         << "";
    // A RAGSOC of blanks counts as empty, so the name is built from surname and name. "Rossi " and
    // "Mario" give "Rossi Mario" with one space and the key "ROSSIMARIO", in capitals without
    // spaces, while the person of type 0 keeps the surname with its trailing space.
    QTest::newRow("ragione sociale da cognome e nome")
        << con({{"RAGSOC", "  "}, {"Cogn", "Rossi "}, {"Nome", "Mario"}}) << "7|Rossi Mario|ROSSIMARIO|01234567897|"
        << "0|Rossi |Mario"
        << ""
        << "";
    // A PARIVA of 16 characters goes into both fields and replaces the 01234567897 that came from
    // CODFIS. The next row has 11 characters, which fill PartitaIva alone.
    QTest::newRow("partita iva di 16") << con({{"PARIVA", "RSSMRA80A01H501U"}})
                                       << "7|Bianchi Srl|BIANCHISRL|RSSMRA80A01H501U|RSSMRA80A01H501U"
                                       << ""
                                       << ""
                                       << "";
    QTest::newRow("partita iva di 11") << con({{"PARIVA", "09876543210"}})
                                       << "7|Bianchi Srl|BIANCHISRL|01234567897|09876543210"
                                       << ""
                                       << ""
                                       << "";
    // ESATT becomes a person of type 1, split at the space into surname and name.
    QTest::newRow("esatt corto") << con({{"ESATT", "ROSSI MARIO"}}) << "7|Bianchi Srl|BIANCHISRL|01234567897|"
                                 << "1|ROSSI|MARIO"
                                 << ""
                                 << "";
    // Without a space the split is by position. Of these 30 characters the first 23, A to W,
    // become the surname, the 24th, X, is dropped, and the name starts at the 25th: "YZ1234".
    QTest::newRow("esatt senza spazi") << con({{"ESATT", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"}})
                                       << "7|Bianchi Srl|BIANCHISRL|01234567897|"
                                       << "1|ABCDEFGHIJKLMNOPQRSTUVW|YZ1234"
                                       << ""
                                       << "";
    // The first address decides: when INDIR is empty, no address is stored, even with INDIR2 and
    // INDIR3 filled.
    QTest::newRow("indirizzo vuoto") << con({{"INDIR2", "Via Due"}, {"INDIR3", "Via Tre"}})
                                     << "7|Bianchi Srl|BIANCHISRL|01234567897|"
                                     << ""
                                     << ""
                                     << "";
    // The first address gets type 0 and the other two type 2, and the last one is marked as the
    // postal address. Prefix and number are trimmed before they are joined, " 0543" and "123456 "
    // giving "0543123456", and only the first address has the telephone.
    QTest::newRow("tre indirizzi") << con({{"INDIR", "Via Uno"},
                                           {"Pref", " 0543"},
                                           {"TEL", "123456 "},
                                           {"INDIR2", "Via Due"},
                                           {"INDIR3", "Via Tre"}})
                                   << "7|Bianchi Srl|BIANCHISRL|01234567897|"
                                   << ""
                                   << "0|Via Uno|0543123456|0;2|Via Due||0;2|Via Tre||1"
                                   << "";
    // With no other address, the first one is itself marked as the postal address.
    QTest::newRow("un indirizzo è il recapito")
        << con({{"INDIR", "Via Uno"}}) << "7|Bianchi Srl|BIANCHISRL|01234567897|"
        << ""
        << "0|Via Uno||1"
        << "";
    // Only a capital S blocks invoicing; the small letter in the next row creates no RubricaVarie
    // row with a block.
    QTest::newRow("sospeso") << con({{"SOSPESO", "S"}}) << "7|Bianchi Srl|BIANCHISRL|01234567897|"
                             << ""
                             << ""
                             << "1";
    QTest::newRow("sospeso minuscolo") << con({{"SOSPESO", "s"}}) << "7|Bianchi Srl|BIANCHISRL|01234567897|"
                                       << ""
                                       << ""
                                       << "";
}

void TestImportazione::clienti()
{
    QFETCH(QVariantHash, riga);
    QFETCH(QString, rubrica);
    QFETCH(QString, persone);
    QFETCH(QString, sedi);
    QFETCH(QString, bloccata);
    QHash<QString, QVariant> valori;
    for (auto i = riga.cbegin(); i != riga.cend(); ++i)
        valori.insert(i.key(), i.value());
    const TabellaDiProva t(ColonneCli0, {RigaCli0(valori)});
    int avanzamenti = 0;
    // Called directly and not through importa(), which does not pass a progress callback.
    const mImportazione::Esito e = mImportazione::ImportaTabellaDbf(QStringLiteral("CLI0"), t, *m_a->connessione(),
                                                                    [&](int, int) { ++avanzamenti; });
    QCOMPARE(e.lette, 1);
    // The progress advances once for the row read, also when the row is then skipped for its code.
    QCOMPARE(avanzamenti, 1);
    QCOMPARE(e.rifiutate, QStringList());
    QCOMPARE(righe(QStringLiteral("SELECT Codice || '|' || RagioneSociale || '|' || ChiaveRicerca || '|' || "
                                  "IFNULL(CodiceFiscale, '') || '|' || IFNULL(PartitaIva, '') FROM Rubrica")),
             rubrica);
    // Ordered by ID, so the expected text follows the order in which persons were stored.
    QCOMPARE(righe(QStringLiteral("SELECT Tipo || '|' || Cognome || '|' || Nome FROM RubricaPersone ORDER BY ID")),
             persone);
    QCOMPARE(righe(QStringLiteral("SELECT TipoSede || '|' || Indirizzo || '|' || IFNULL(Telefono, '') || '|' || "
                                  "RecapitoPostale FROM RubricaSedi ORDER BY rowid")),
             sedi);
    QCOMPARE(righe(QStringLiteral("SELECT BloccaFatturazione FROM RubricaVarie")), bloccata);
    // The side rows belong to the customer just stored.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT COUNT(*) FROM RubricaPersone WHERE IDRubrica NOT IN (SELECT ID FROM "
                                        "Rubrica)"))
                 .toInt(),
             0);
}

void TestImportazione::rifiutati()
{
    // Row 2 repeats code 1. Row 3 has a new code, but its address carries the three-letter
    // province "FCX" where the column is two wide. Row 4 is good and must still be stored after
    // the two refusals.
    const TabellaDiProva t(ColonneCli0,
                           {RigaCli0({{"CODCLI", qint64(1)}, {"RAGSOC", "Primo"}, {"ESATT", "ROSSI MARIO"}}),
                            RigaCli0({{"CODCLI", qint64(1)}, {"RAGSOC", "Doppione"}, {"ESATT", "VERDI LUCA"}}),
                            RigaCli0({{"CODCLI", qint64(2)}, {"RAGSOC", "Secondo"}, {"INDIR", "Via"}, {"PROV", "FCX"}}),
                            RigaCli0({{"CODCLI", qint64(3)}, {"RAGSOC", "Terzo"}})});
    const mImportazione::Esito e = importa(QStringLiteral("CLI0"), t);
    QCOMPARE(e.lette, 4);
    // Four rows read are two stored and two refused; one bad row does not stop the import.
    QCOMPARE(e.importate, 2);
    QCOMPARE(e.rifiutate.size(), 2);
    // Refusals name the source row, counting from 1, and the customer's code and name. The rest of
    // the line is not compared.
    QVERIFY(e.rifiutate.at(0).startsWith(QStringLiteral(" - riga 2 (cliente 1 - Doppione)")));
    QVERIFY(e.rifiutate.at(1).startsWith(QStringLiteral(" - riga 3 (cliente 2 - Secondo)")));
    // Secondo is missing altogether: the trouble lies in its address, yet the customer row must
    // not remain without it.
    QCOMPARE(righe(QStringLiteral("SELECT RagioneSociale FROM Rubrica ORDER BY Codice")),
             QStringLiteral("Primo;Terzo"));
    // The refused rows' side rows are nowhere: not under the first customer either.
    QCOMPARE(righe(QStringLiteral("SELECT Cognome FROM RubricaPersone")), QStringLiteral("ROSSI"));
    QCOMPARE(m_a->righe(QStringLiteral("RubricaSedi")), 0);
}

void TestImportazione::programmi()
{
    // Sixty characters, to exceed the length kept in Descrizione: the expected result holds 50 of
    // them there and all 60 in RigaInFattura.
    const QString lunga = QString(60, QLatin1Char('D'));
    const TabellaDiProva t({T("CODPR1", 8), T("CODPR2", 4), T("DESCPR", 80)},
                           {{"GEST", "VN", lunga}, {"GEST", "XP", "Gestionale"}, {"PAGHE", "xp", "Paghe"}});
    const mImportazione::Esito e = importa(QStringLiteral("PRO0"), t);
    QCOMPARE(e.importate, 3);
    // ContrattoAgente is 1 for the VN version and 0 for the others. "PAGHE" with "xp" stays
    // without a suffix, by the same exact match that componiSigla() tests.
    QCOMPARE(righe(QStringLiteral("SELECT SiglaProgramma || '|' || ContrattoAgente || '|' || length(Descrizione) || "
                                  "'|' || length(RigaInFattura) FROM Programmi ORDER BY SiglaProgramma")),
             QStringLiteral("GEST-VN|1|50|60;GEST-XP|0|10|10;PAGHE|0|5|5"));
}

void TestImportazione::licenze_data()
{
    QTest::addColumn<QDate>("fine");
    QTest::addColumn<QVariant>("nota2");
    QTest::addColumn<QString>("atteso"); // DataFineAssistenza|Note
    // An end date of 17 May 2024 is stored as no date, while the days on either side, in the next
    // two rows, are kept as they are.
    QTest::newRow("17 svuotato") << QDate(2024, 5, 17) << QVariant(QStringLiteral("due")) << "|uno due tre";
    QTest::newRow("16 resta") << QDate(2024, 5, 16) << QVariant(QStringLiteral(" due ")) << "2024-05-16|uno due tre";
    // With the second note null, the first and third are joined by one space, with no gap left
    // between them.
    QTest::newRow("18 resta") << QDate(2024, 5, 18) << QVariant() << "2024-05-18|uno tre";
}

void TestImportazione::licenze()
{
    QFETCH(QDate, fine);
    QFETCH(QVariant, nota2);
    QFETCH(QString, atteso);
    // The three notes come from two text columns and a memo. The blanks around " uno " and " due "
    // must go, so the joined text is "uno due tre" whether or not the source had them.
    const TabellaDiProva t({T("COPRO1", 8),
                            T("COPRO2", 4),
                            {QStringLiteral("CLIENT"), Tipo::Intero, 6, 0},
                            {QStringLiteral("FINASS"), Tipo::Data, 8, 0},
                            {QStringLiteral("GEN"), Tipo::Numero, 10, 2},
                            T("NOTEL1"),
                            T("NOTEL2"),
                            {QStringLiteral("BNOTES"), Tipo::Memo, 10, 0}},
                           {{"GEST", "XP", qint64(7), fine, 12.5, " uno ", nota2, "tre"}});
    const mImportazione::Esito e = importa(QStringLiteral("LIC0"), t);
    // The licence is accepted although the test has stored neither customer 7 nor the program
    // GEST-XP.
    QCOMPARE(e.rifiutate, QStringList());
    QCOMPARE(righe(QStringLiteral("SELECT IFNULL(DataFineAssistenza, '') || '|' || Note FROM Abbonamenti")), atteso);
    // COPRO1 and COPRO2 are joined like a program's own name, so "GEST" and "XP" match "GEST-XP"
    // in Programmi. Amounts are stored multiplied by 10000: 12.5 becomes 125000.
    QCOMPARE(righe(QStringLiteral("SELECT codSiglaProgramma || '|' || codRubrica || '|' || Importo01 FROM "
                                  "Abbonamenti")),
             QStringLiteral("GEST-XP|7|125000"));
}

PROVA_MAIN(TestImportazione)
} // namespace tst_importazione

#include "tst_importazione.moc"
