// The merge on a company file, with the clock at 01/03/2004: golden values of
// the tags on a customer with a postal branch, documents, collections (types
// 4, 5 and none, two equal payments) and pro-formas, on one without any and
// on one deleted since the selection; the page breaks, the e-mail step, the
// single scan that never rescans inserted text, tags in any case, values
// written as RTF text, and only this user's selection merged.
#include "support/AziendaPosta.h"

#include "common/Codifiche.h"
#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/Transazione.h"
#include "mail/SelezioneClienti.h"
#include "mail/mMacro.h"
#include "support/RaccoltaProve.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_mmacro {

using namespace mMacro;

namespace {

// The paragraph end that closes each line of the list tags. The blank belongs to the control word:
// RTF needs it to end \par and does not print it.
const QString P = QStringLiteral("\\par ");

// 1 "Rossi {S.r.l.} \ Caffè": postal branch Via Roma 1, Forlì (FC) 47121,
//   telephone 0543 123, no fax; invoice n. 12 of 15/03/2024 for 1.234,56
//   (two collections of 100,00 on 20/03/2024 by transfer, noted "@105Saldo",
//   and one of 10,00 on 25/03/2024 of type 5); credit note n. 3 of 05/03/2024
//   for 50,00 with a collection of 5,00 without type; an open pro-forma n. 7
//   of 01/02/2004 for 300,00 and a closed one.
// 2 "Bianchi": no branch, no documents. 3: deleted after the selection.
class Azienda : public AziendaPosta
{
public:
    Azienda()
    {
        // Branches are cleared before the customers are created and again after, so the row
        // inserted below is the only one and the other two customers have no address at all.
        db()->Esegui(QStringLiteral("DELETE FROM RubricaSedi"));
        // The name holds the three characters that RTF reserves, braces and backslash, and an
        // accented letter, so each merge of it also exercises the escaping. The returned row ID is
        // kept, because the selection and the branch refer to it.
        rossi = cliente({1, QStringLiteral("Rossi {S.r.l.} \\ Caffè"), QStringLiteral("rossi@example.it")});
        bianchi = cliente({2, QStringLiteral("Bianchi"), QString()});
        verdi = cliente({3, QStringLiteral("Verdi"), QString()});
        db()->Esegui(QStringLiteral("DELETE FROM RubricaSedi"));
        // No fax is given, so @009Fax is empty for this customer as well. The accent in the town
        // checks the escaping of a value that comes from the branch.
        InserisciRiga(QStringLiteral("RubricaSedi"), {{QStringLiteral("IDRubrica"), rossi},
                                                      {QStringLiteral("RecapitoPostale"), true},
                                                      {QStringLiteral("Indirizzo"), QStringLiteral("Via Roma 1")},
                                                      {QStringLiteral("Comune"), QStringLiteral("Forlì")},
                                                      {QStringLiteral("Provincia"), QStringLiteral("FC")},
                                                      {QStringLiteral("CAP"), QStringLiteral("47121")},
                                                      {QStringLiteral("Telefono"), QStringLiteral("0543 123")}});
        // Documents name the customer by the code 1 given to cliente(), while the branch above
        // uses the returned row ID. The two must not be swapped.
        const qint32 f12 = fattura({.numero = 12, .cliente = 1, .importo = *Currency::daTesto("1234,56")});
        // The amount is stored positive and segno makes it a credit note. The invoice list prints
        // it as 50,00, while the balance and the unpaid list count it as negative.
        const qint32 nc3 = fattura(
            {.numero = 3, .data = QDate(2024, 3, 5), .cliente = 1, .segno = -1, .importo = Currency::daUnita(50)});
        // Two rows equal in every column given here: the lists must show both, so a query that
        // removed duplicates would lose a payment. The note is itself a valid tag, to prove that
        // inserted text is not expanded.
        for (int i = 0; i < 2; ++i)
            InserisciRiga(QStringLiteral("Incassi"), {{QStringLiteral("IDFatturaEmessa"), f12},
                                                      {QStringLiteral("DataIncasso"), QDate(2024, 3, 20)},
                                                      {QStringLiteral("Importo"), Currency::daUnita(100).comeVariant()},
                                                      {QStringLiteral("TipoIncasso"), 4},
                                                      {QStringLiteral("Note"), QStringLiteral("@105Saldo")}});
        InserisciRiga(QStringLiteral("Incassi"), {{QStringLiteral("IDFatturaEmessa"), f12},
                                                  {QStringLiteral("DataIncasso"), QDate(2024, 3, 25)},
                                                  {QStringLiteral("Importo"), Currency::daUnita(10).comeVariant()},
                                                  {QStringLiteral("TipoIncasso"), 5}});
        // A NULL type, as opposed to the unlabelled type 5 above; both must end up with an empty
        // label.
        InserisciRiga(QStringLiteral("Incassi"), {{QStringLiteral("IDFatturaEmessa"), nc3},
                                                  {QStringLiteral("DataIncasso"), QDate(2024, 3, 6)},
                                                  {QStringLiteral("Importo"), Currency::daUnita(5).comeVariant()},
                                                  {QStringLiteral("TipoIncasso"), QVariant()}});
        // Same customer, date and amount, differing in number and in the closed flag: a total of
        // 300,00 and not 600,00 shows that the closed one is left out.
        for (const bool chiusa : {false, true})
            InserisciRiga(QStringLiteral("FattureProForma"),
                          {{QStringLiteral("codRubrica"), 1},
                           {QStringLiteral("NumeroDocumento"), chiusa ? 8 : 7},
                           {QStringLiteral("DataDocumento"), QDate(2004, 2, 1)},
                           {QStringLiteral("Importo"), Currency::daUnita(300).comeVariant()},
                           {QStringLiteral("PartitaChiusa"), chiusa}});
    }
    // Only these customers ticked.
    void seleziona(const QList<qint32> &id)
    {
        SelezioneClienti::Archivio a(db());
        // The order counts: the selection is built first, then everything is unticked, and only
        // then are the wanted customers ticked. Unticking last would leave nothing to merge.
        a.Seleziona({});
        a.ImpostaTutti(false);
        for (const qint32 i : id)
            a.ImpostaFlag(i, true);
    }
    // Row IDs filled by the constructor; they are what seleziona() and the e-mail step work with.
    qint32 rossi = 0, bianchi = 0, verdi = 0;
};

} // namespace

class TestMMacro : public QObject
{
    Q_OBJECT

    std::unique_ptr<Azienda> m_a;

private slots:
    void init()
    {
        // A new company for each test, because some of them delete a customer or rename a table.
        m_a = std::make_unique<Azienda>();
        // Fixes the date for the tags of today. The documents are dated 2024, twenty years later,
        // and are still listed, so the lists do not stop at the current day.
        Orologio::Imposta([] { return QDateTime(QDate(2004, 3, 1), QTime(10, 0)); });
    }
    void cleanup()
    {
        // The clock is shared by the whole program, so the fixed date must not outlast the test.
        Orologio::Imposta({});
        m_a.reset();
    }

    void valori_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("rossi");
        QTest::addColumn<QString>("bianchi");
        // The braces and the backslash each get a backslash in front, and the accented letter
        // becomes its Windows-1252 byte in hexadecimal, E8. The row expects RTF source, not the
        // text a reader would show.
        QTest::newRow("001") << "@001Nominativo"
                             << "Rossi \\{S.r.l.\\} \\\\ Caff\\'e8"
                             << "Bianchi";
        QTest::newRow("002") << "@002Indirizzo"
                             << "Via Roma 1"
                             << "";
        QTest::newRow("003") << "@003Comune"
                             << "Forl\\'ec"
                             << "";
        QTest::newRow("005") << "@005Telefono"
                             << "0543 123"
                             << "";
        QTest::newRow("006") << "@006Email"
                             << "rossi@example.it"
                             << "";
        QTest::newRow("007") << "@007Provincia"
                             << "FC"
                             << "";
        QTest::newRow("008") << "@008Cap"
                             << "47121"
                             << "";
        QTest::newRow("009") << "@009Fax"
                             << ""
                             << "";
        // The date tags do not depend on the customer, so both columns are equal even though
        // Bianchi has no branch and no documents.
        QTest::newRow("011") << "@011Oggi"
                             << "01/03/2004"
                             << "01/03/2004";
        QTest::newRow("012") << "@012Oggi"
                             << "1 marzo 2004"
                             << "1 marzo 2004";
        // 1 March 2004 was a Monday.
        QTest::newRow("013") << "@013Oggi"
                             << "luned\\'ec 1 marzo 2004"
                             << "luned\\'ec 1 marzo 2004";
        QTest::newRow("014") << "@014MeseAnno"
                             << "marzo 2004"
                             << "marzo 2004";
        QTest::newRow("015") << "@015Anno"
                             << "2004"
                             << "2004";
        // Ordered by date, so n. 3 comes before n. 12 although it was inserted later. Every line,
        // the last one too, closes with a paragraph end, and a customer without documents gives an
        // empty text and not a blank line.
        QTest::newRow("101") << "@101ElencoFatture"
                             << "Fatt. n. 3 del 05/03/2024 di Euro 50,00" + P +
                                    "Fatt. n. 12 del 15/03/2024 di Euro 1.234,56" + P
                             << "";
        // Ordered by the date of the collection. The missing type and type 5 both leave the
        // brackets empty, and the two equal payments appear twice.
        QTest::newRow("102") << "@102ElencoIncassi"
                             << "Incasso del 06/03/2024 di Euro 5,00() - Rif Fattura: n.3 del 05/03/2024" + P +
                                    "Incasso del 20/03/2024 di Euro 100,00(Bonifico) - Rif Fattura: n.12 del "
                                    "15/03/2024" +
                                    P +
                                    "Incasso del 20/03/2024 di Euro 100,00(Bonifico) - Rif Fattura: n.12 del "
                                    "15/03/2024" +
                                    P + "Incasso del 25/03/2024 di Euro 10,00() - Rif Fattura: n.12 del 15/03/2024" + P
                             << "";
        // One line for each collection, with the invoice repeated. Collections without a label,
        // type 5 and no type, leave just the invoice part: that is why n. 3 shows no payment and
        // n. 12 closes with a bare line.
        QTest::newRow("103") << "@103ElencoFattureIncassi"
                             << "Fatt. n. 3 del 05/03/2024 di EURO 50,00" + P +
                                    "Fatt. n. 12 del 15/03/2024 di EURO 1.234,56 - Incasso del 20/03/2024 di EURO "
                                    "100,00 (Bonifico)" +
                                    P +
                                    "Fatt. n. 12 del 15/03/2024 di EURO 1.234,56 - Incasso del 20/03/2024 di EURO "
                                    "100,00 (Bonifico)" +
                                    P + "Fatt. n. 12 del 15/03/2024 di EURO 1.234,56" + P
                             << "";
        // Documents and collections together in date order. A collection is described by its note:
        // where there is none, two blanks remain before "di", and the note @105Saldo stays as
        // written instead of turning into the balance.
        QTest::newRow("104") << "@104EstrattoConto"
                             << "05/03/2024 Emessa fatt. n. 3 di EURO 50,00" + P + "06/03/2024  di EURO 5,00" + P +
                                    "15/03/2024 Emessa fatt. n. 12 di EURO 1.234,56" + P +
                                    "20/03/2024 @105Saldo di EURO 100,00" + P + "20/03/2024 @105Saldo di EURO 100,00" +
                                    P + "25/03/2024  di EURO 10,00" + P
                             << "";
        // 1.234,56 less the collections of 210,00 leaves 1.024,56; the credit note counts -50,00
        // less its 5,00, so -55,00; together 969,56. Unlike the lists, a customer without
        // documents gets a zero amount and not an empty text.
        QTest::newRow("105") << "@105Saldo"
                             << "Euro 969,56"
                             << "Euro 0,00";
        // The credit note carries its sign here: -50,00 less 5,00 gives -55,00. For the invoice
        // 100,00 + 100,00 + 10,00 make the 210,00 on account, which leaves 1.024,56. The parts add
        // up to the @105Saldo of the row above.
        QTest::newRow("106") << "@106ElencoFattureNonSaldate"
                             << "N.C. Num. 3 del 05/03/2024 di Euro -55,00 (Totale Ft. -50,00 - Acconto 5,00)" + P +
                                    "Ft. Num. 12 del 15/03/2024 di Euro 1.024,56 (Totale Ft. 1.234,56 - Acconto "
                                    "210,00)" +
                                    P
                             << "";
        QTest::newRow("201") << "@201ElencoFattureProForma"
                             << "Fatt. pro forma n. 7 del 01/02/2004 di Euro 300,00" + P << "";
        // The total follows the balance: a customer with no open pro-forma gets Euro 0,00, while
        // the list of the same documents is empty.
        QTest::newRow("202") << "@202TotaleFattureProFormaAperte"
                             << "Euro 300,00"
                             << "Euro 0,00";
    }
    void valori()
    {
        QFETCH(QString, tag);
        QFETCH(QString, rossi);
        QFETCH(QString, bianchi);
        m_a->seleziona({m_a->rossi, m_a->bianchi});
        // By name: Bianchi first; the tag in small letters works the same.
        QCOMPARE(EspandiMacro(m_a->db(), QStringLiteral("[") + tag.toLower() + QStringLiteral("]"), true),
                 QStringLiteral("[") + bianchi + QStringLiteral("][") + rossi + QStringLiteral("]"));
        // The count belongs to the run just made; customers whose tag came out empty count too.
        QCOMPARE(nClientiElaborati(), 2);
    }

    void salti_data()
    {
        QTest::addColumn<QList<int>>("clienti"); // 1 Rossi, 2 Bianchi
        QTest::addColumn<bool>("senzaSalto");
        QTest::addColumn<QString>("atteso");
        // The break goes between copies only: there is none before the first or after the last,
        // which would print a blank page.
        QTest::newRow("due copie") << QList<int>{1, 2} << false
                                   << "<Bianchi>\\page <Rossi \\{S.r.l.\\} \\\\ Caff\\'e8>";
        QTest::newRow("senza salto pagina")
            << QList<int>{1, 2} << true << "<Bianchi><Rossi \\{S.r.l.\\} \\\\ Caff\\'e8>";
        // A single copy has nothing to be separated from, so there is no break even though breaks
        // are on.
        QTest::newRow("un cliente") << QList<int>{2} << false << "<Bianchi>";
        // With nobody ticked the result is empty; the template itself must not come out with its
        // tags unexpanded.
        QTest::newRow("nessuno") << QList<int>{} << false << "";
    }
    void salti()
    {
        QFETCH(QList<int>, clienti);
        QFETCH(bool, senzaSalto);
        QFETCH(QString, atteso);
        QList<qint32> id;
        // The rows use 1 and 2 because the real row IDs exist only after init() has built the
        // company.
        for (const int c : clienti)
            id << (c == 1 ? m_a->rossi : m_a->bianchi);
        m_a->seleziona(id);
        QCOMPARE(EspandiMacro(m_a->db(), QStringLiteral("<@001Nominativo>"), senzaSalto), atteso);
        QCOMPARE(nClientiElaborati(), int(clienti.size()));
    }

    // One scan, left to right: a tag right after an empty value is still
    // replaced; a tag inside a value, an unknown name or code stay text.
    void scansione()
    {
        m_a->seleziona({m_a->bianchi});
        // For Bianchi the first two tags are empty, so the text opens with the bar. @001Nome has a
        // known code with the wrong name and @010X an unknown code, so both stay; the capitals of
        // @001NOMINATIVO do not matter, and the lone @ at the end is plain text.
        QCOMPARE(EspandiMacro(m_a->db(), QStringLiteral("@005Telefono@009Fax|@001Nome|@010X|@001NOMINATIVO@"), true),
                 QStringLiteral("|@001Nome|@010X|Bianchi@"));
    }

    // A customer deleted since the selection: its single tags are empty, its lists too.
    void clienteMancante()
    {
        // Ticked first and deleted afterwards: the selection still holds an ID whose customer is
        // gone. The run must still produce a copy for it, with the balance at Euro 0,00.
        m_a->seleziona({m_a->verdi});
        m_a->db()->Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {m_a->verdi});
        QCOMPARE(
            EspandiMacro(m_a->db(), QStringLiteral("[@001Nominativo|@006Email|@101ElencoFatture|@105Saldo]"), true),
            QStringLiteral("[|||Euro 0,00]"));
    }

    // The merged values read back literally by a real RTF reader (Debian's
    // unrtf): the characters RTF gives a meaning and those above 127.
    void letturaUnrtf()
    {
        // The outside reader is optional: where it is not installed the test is skipped and not
        // failed.
        const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        if (unrtf.isEmpty())
            QSKIP("unrtf is not installed");
        m_a->seleziona({m_a->rossi});
        // The header declares code page 1252, which tells the reader how to turn escapes such as
        // \'e8 back into letters. The blank after the header ends its last control word and is not
        // part of the name.
        const QString rtf = EspandiMacro(
            m_a->db(), QStringLiteral("{\\rtf1\\ansi\\ansicpg1252 @001Nominativo\\par @003Comune\\par }"), false);
        QTemporaryDir cartella;
        QFile file(cartella.filePath(QStringLiteral("Elaborato.rtf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Latin-1 loses nothing here, because the merged values have already become plain ASCII
        // escapes.
        file.write(rtf.toLatin1());
        file.close();
        QProcess p;
        p.start(unrtf, {QStringLiteral("--text"), file.fileName()});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        QStringList righe = Codifiche::daWindows1252(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        // Drops the lines that come from the reader itself, its ### comments and the dashed rule;
        // the blank lines go next. What is left must be the two values, exactly as they are
        // stored.
        righe.removeIf([](const QString &r) { return r.startsWith(QLatin1String("###")) || r.startsWith(u'-'); });
        righe.removeAll(QString());
        QCOMPARE(righe, (QStringList{QStringLiteral("Rossi {S.r.l.} \\ Caffè"), QStringLiteral("Forlì")}));
    }

    // The run reads in read transactions of its own: none is left open after
    // a printed run, an e-mail step may write, and a run that fails midway
    // leaves the connection free; the next run reads fresh rows.
    void transazioniDiLettura()
    {
        m_a->seleziona({m_a->rossi, m_a->bianchi});
        // Writes within a transaction of its own and commits. Setting the address to itself leaves
        // the data as it was, so this can be repeated at any point of the test to show that the
        // connection is free to write.
        const auto scrivi = [this] {
            tqGestioneTabelle::Transazione t(m_a->db());
            m_a->db()->Esegui(QStringLiteral("UPDATE Rubrica SET Email = Email WHERE ID = ?"), {m_a->bianchi});
            t.commit();
        };
        QCOMPARE(EspandiMacro(m_a->db(), QStringLiteral("<@001Nominativo>"), true),
                 QStringLiteral("<Bianchi><Rossi \\{S.r.l.\\} \\\\ Caff\\'e8>"));
        scrivi();
        int passi = 0;
        // Writing from inside the step proves that no read transaction is open while a copy is
        // handed over. The counter is above zero once raised, so the step lets the run go on to
        // the end.
        EspandiMacro(m_a->db(), QStringLiteral("<@001Nominativo>"), false, [&](const QString &, qint32) {
            scrivi();
            return ++passi > 0;
        });
        // Both steps were reached, so the write inside the callback was really tried for each
        // customer.
        QCOMPARE(passi, 2);

        // Taking the table away through the second connection makes the query of the collections
        // fail after the run has begun.
        QCOMPARE(m_a->altroPc()->Esegui(QStringLiteral("ALTER TABLE Incassi RENAME TO IncassiAccantonati")), 0);
        QVERIFY_THROWS_EXCEPTION(Errore, EspandiMacro(m_a->db(), QStringLiteral("@102ElencoIncassi"), true));
        // The exception must have closed the read transaction on its way out; a level above zero
        // would leave later work nested in a transaction nobody ends.
        QCOMPARE(m_a->db()->LivelloTransazione(), 0);
        scrivi();
        m_a->altroPc()->Esegui(QStringLiteral("ALTER TABLE IncassiAccantonati RENAME TO Incassi"));
        // The table is back under its name, and the same connection has to read it again without
        // being reopened. The beginning of the first line is enough to show that rows arrive.
        QVERIFY(EspandiMacro(m_a->db(), QStringLiteral("@102ElencoIncassi"), true)
                    .startsWith(QStringLiteral("Incasso del 06/03/2024 di Euro 5,00() - Rif Fattura: n.3 del ")));
    }

    // Another user at another PC has every customer ticked: the run merges
    // only this user's selection.
    void selezioneAltroUtente()
    {
        // The second argument names a different user, who keeps a selection of their own. It is
        // left fully ticked, so if the selections were mixed the other customers would appear in
        // the result.
        SelezioneClienti::Archivio(m_a->altroPc(), QStringLiteral("anna@PC-SEGRETERIA")).Seleziona({});
        m_a->seleziona({m_a->bianchi});
        QCOMPARE(EspandiMacro(m_a->db(), QStringLiteral("<@001Nominativo>"), false), QStringLiteral("<Bianchi>"));
        QCOMPARE(nClientiElaborati(), 1);
    }

    // Each copy goes alone to the e-mail step; false stops the run.
    void passoEMail_data()
    {
        QTest::addColumn<bool>("continua");
        QTest::addColumn<int>("copie");
        // The text that EspandiMacro returns at the end: empty when each copy was taken by the
        // step, or the copy on which the step answered false.
        QTest::addColumn<QString>("resto");
        QTest::newRow("tutte") << true << 2 << "";
        QTest::newRow("fermato al primo") << false << 1 << "<Bianchi>";
    }
    void passoEMail()
    {
        QFETCH(bool, continua);
        QFETCH(int, copie);
        QFETCH(QString, resto);
        m_a->seleziona({m_a->rossi, m_a->bianchi});
        QStringList ricevute;
        QList<qint32> id;
        QList<int> contati;
        const QString r = EspandiMacro(m_a->db(), QStringLiteral("<@001Nominativo>"), false,
                                       [&](const QString &copia, qint32 cliente) -> bool {
                                           // The copies are collected here and checked after the
                                           // run, because a QCOMPARE inside a lambda that returns
                                           // bool would not compile.
                                           ricevute << copia;
                                           id << cliente;
                                           // Read during the step, where the counter already
                                           // includes the current copy: 1 at the first and 2 at
                                           // the second, so a progress display can use it as it
                                           // is.
                                           contati << nClientiElaborati();
                                           return continua;
                                       });
        QCOMPARE(contati, (copie == 2 ? QList<int>{1, 2} : QList<int>{1}));
        QCOMPARE(r, resto);
        QCOMPARE(ricevute.size(), copie);
        // Page breaks are on in this run, yet neither copy contains one: each is a document by
        // itself, and the second begins straight with its own text.
        QCOMPARE(ricevute.first(), QStringLiteral("<Bianchi>"));
        if (copie == 2)
            QCOMPARE(ricevute[1], QStringLiteral("<Rossi \\{S.r.l.\\} \\\\ Caff\\'e8>"));
        // The ID must belong to the copy it comes with, since the step has only this to tell whom
        // the text is for.
        QCOMPARE(id.first(), m_a->bianchi);
    }

    void testoRtf_data()
    {
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("rtf");
        QTest::newRow("ascii") << "Via Roma 1"
                               << "Via Roma 1";
        QTest::newRow("controlli RTF") << "a\\b{c}"
                                       << "a\\\\b\\{c\\}";
        // These characters all exist in Windows-1252, so each becomes one byte: E8, 80 and 92. The
        // last two are not their Latin-1 or Unicode numbers, which shows that the code page is
        // applied.
        QTest::newRow("Windows-1252") << "è € ’"
                                      << "\\'e8 \\'80 \\'92";
        // With no byte in the code page the character is written by its Unicode number, U+03A9 =
        // 937. The question mark after it is what a reader without Unicode support shows instead.
        QTest::newRow("fuori da Windows-1252") << "Ω"
                                               << "\\u937?";
        QTest::newRow("sopra 32767") << QString(QChar(0xFB01)) << "\\u-1279?";
    }
    void testoRtf()
    {
        QFETCH(QString, valore);
        QFETCH(QString, rtf);
        QCOMPARE(TestoRtf(valore), rtf);
    }

    void tipoIncasso_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("etichetta");
        QTest::newRow("0") << "0"
                           << "Altro";
        QTest::newRow("1") << "1"
                           << "Contanti";
        QTest::newRow("2") << "2"
                           << "Assegno";
        QTest::newRow("3") << "3"
                           << "C.C.P.";
        QTest::newRow("4") << "4"
                           << "Bonifico";
        // A number without a label gives an empty text and not "Altro", which belongs to 0 alone.
        // The empty brackets in the list of collections come from this.
        QTest::newRow("5") << "5"
                           << "";
        QTest::newRow("vuoto") << ""
                               << "";
        // The type is matched as text: 04 is not 4. Converting it to a number first would make
        // this row give "Bonifico".
        QTest::newRow("04") << "04"
                            << "";
    }
    void tipoIncasso()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, etichetta);
        QCOMPARE(DescrizioneTipoIncasso(tipo), etichetta);
    }
};

PROVA_MAIN(TestMMacro)
} // namespace tst_mmacro

#include "tst_mmacro.moc"
