// The collections of the issued documents as every collection window reads
// and writes them, on a real company database and without windows: a
// collection and its document's item written or deleted in one transaction
// (the balance, or the user's box, deciding the item), the texts of the
// collection types and of the default note, the customer's block and
// charges still to invoice, and the side pane laid out from what it reads.
#include "support/AziendaIncassi.h"

#include "collections/ArchivioIncassi.h"
#include "collections/PresentazioneIncassi.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <memory>

namespace tst_archivioincassi {

namespace {

// A fixed time handed to Salva as the moment of writing, so that salva can compare DataSistema
// with it exactly. Reading the clock in the test would make that comparison depend on when it
// runs.
const QDateTime Adesso(QDate(2024, 3, 20), QTime(10, 30));

// The expected pane, with three places filled by pannello: %1 the suspension warning, %2 the note
// of the block, %3 the balance. The percent signs of the widths are followed by a quote and not by
// a digit, so arg leaves them alone.
const QString Pane = QStringLiteral(
    "<div align=\"center\">  <center>  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">    <tr>"
    "      <td width=\"5%\" class=\"TestoTitolo\">      </td>      <td width=\"90%\" class=\"TestoNormale\">"
    "        <p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">%1</p>"
    "        <p align=\"left\" style=\"margin-top: 0; margin-bottom: 0\">%2</p>"
    "        <p align=\"center\" style=\"margin-top: 0; margin-bottom: 0\">%3</p>"
    "      </td>      <td width=\"5%\" class=\"TestoTitolo\">      </td>    </tr>  </table></div>");

} // namespace

// The tests prepare rows through AziendaIncassi, act through ArchivioIncassi and then read the
// tables again through AziendaIncassi. What the store returns is therefore checked against what
// the database really holds.
class TestArchivioIncassi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tipi_data();
    void tipi();
    void notaPredefinita_data();
    void notaPredefinita();
    void salva_data();
    void salva();
    void salvataggioRifiutato_data();
    void salvataggioRifiutato();
    void elimina_data();
    void elimina();
    void bloccoEAddebiti();
    void pannello_data();
    void pannello();

private:
    // Builds a new store over the same connection at each call, so a read that follows a write
    // can't be answered from something an earlier store object kept.
    ArchivioIncassi archivio() const { return ArchivioIncassi(m_a->connessione()); }

    // Owns the company and its connection. It exists from init to cleanup, and the stores made by
    // archivio() must not outlive it.
    std::unique_ptr<AziendaIncassi> m_a;
};

// Qt Test runs this before each test function and again before each data row, so a row starts from
// a new company holding customer 7 and never sees the documents of the row before.
void TestArchivioIncassi::init()
{
    m_a = std::make_unique<AziendaIncassi>();
    m_a->cliente(7, QStringLiteral("Rossi Srl"));
}

void TestArchivioIncassi::cleanup()
{
    // Releases the company before the next init builds another. Left to the assignment in init,
    // the new company would be constructed while the old one was still there.
    m_a.reset();
}

// For each type number, the text in the lists, the phrase appended to a note and the phrase for an
// e-mail. Type 0 has a list text but no phrases, because "Altro" adds nothing to a sentence.
void TestArchivioIncassi::tipi_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("elenco");
    QTest::addColumn<QString>("nota");
    QTest::addColumn<QString>("email");
    QTest::newRow("altro") << 0 << "Altro"
                           << ""
                           << "";
    QTest::newRow("contanti") << 1 << "Contanti"
                              << " in contanti"
                              << " (in contanti)";
    QTest::newRow("assegno") << 2 << "Assegno"
                             << " con assegno"
                             << " (con assegno)";
    QTest::newRow("conto corrente postale") << 3 << "C.C.P."
                                            << " con conto corrente postale"
                                            << " (con conto corrente postale)";
    QTest::newRow("bonifico") << 4 << "Bonifico"
                              << " con bonifico"
                              << " (con bonifico)";
    // Type 5 is the one of a credit note's own collection. It has no text in any of the three
    // forms, just like the unknown 9 below, which must give empty strings and not an error.
    QTest::newRow("nota di credito") << 5 << ""
                                     << ""
                                     << "";
    QTest::newRow("sconosciuto") << 9 << ""
                                 << ""
                                 << "";
}

void TestArchivioIncassi::tipi()
{
    QFETCH(int, tipo);
    QFETCH(QString, elenco);
    QFETCH(QString, nota);
    QFETCH(QString, email);
    // The phrases begin with a blank, because they are appended directly to a sentence: "del
    // 05/03/2024" and " con bonifico" need no separator, and an empty phrase leaves no trailing
    // blank.
    QCOMPARE(ArchivioIncassi::TestoTipo(tipo), elenco);
    QCOMPARE(ArchivioIncassi::FraseNota(tipo), nota);
    QCOMPARE(ArchivioIncassi::FraseEMail(tipo), email);
    // The input lists offer 0 to 4, the dialog naming the postal account its own way.
    QCOMPARE(ArchivioIncassi::TestiInput(),
             QStringList({"Altro", "Contanti", "Assegno", "Conto corrente postale", "Bonifico"}));
    QCOMPARE(ArchivioIncassi::TestiDialogo(), QStringList({"Altro", "Contanti", "Assegno", "C/C postale", "Bonifico"}));
}

// The sign of the document chooses the opening words (1 "Incasso fatt.", -1 "Saldo nota di
// credito"), and the type chooses the ending.
void TestArchivioIncassi::notaPredefinita_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("nota");
    QTest::newRow("fattura con bonifico") << 1 << 4 << "Incasso fatt. n. 12 del 05/03/2024 con bonifico";
    QTest::newRow("fattura, altro") << 1 << 0 << "Incasso fatt. n. 12 del 05/03/2024";
    // A type of -1 stands for no choice made yet. The note must then be the same as for type 0,
    // with no phrase at the end.
    QTest::newRow("fattura, nessun tipo scelto") << 1 << -1 << "Incasso fatt. n. 12 del 05/03/2024";
    QTest::newRow("nota di credito in contanti") << -1 << 1 << "Saldo nota di credito n. 12 del 05/03/2024 in contanti";
}

void TestArchivioIncassi::notaPredefinita()
{
    QFETCH(int, segno);
    QFETCH(int, tipo);
    QFETCH(QString, nota);
    const qint32 id = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"), segno);
    // The note is composed from the document as the store reads it back, so number, date and sign
    // also pass through the database. The QVERIFY stops the test before an empty optional is
    // dereferenced.
    const std::optional<DocumentoIncassi> d = archivio().Documento(id);
    QVERIFY(d);
    QCOMPARE(ArchivioIncassi::NotaPredefinita(*d, tipo), nota);
}

// Without a box (-1) the item closes exactly when the balance reaches zero; with a box (0 or 1)
// the box wins whatever the balance is. The last two rows set the box against the balance to prove
// it.
void TestArchivioIncassi::salva_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<QString>("giaIncassato"); // "" none
    QTest::addColumn<bool>("modifica");        // the collection already there is changed
    QTest::addColumn<QString>("importo");
    QTest::addColumn<int>("casella"); // -1 none, 0 open, 1 closed
    QTest::addColumn<bool>("chiusa");
    QTest::addColumn<QString>("saldo");

    QTest::newRow("primo incasso per intero") << 1 << "" << false << "100,00" << -1 << true << "0,00";
    QTest::newRow("acconto") << 1 << "" << false << "40,00" << -1 << false << "60,00";
    // Both collections count: 100 - 40 - 60 = 0, so the second one closes the item.
    QTest::newRow("saldo dopo un acconto") << 1 << "40,00" << false << "60,00" << -1 << true << "0,00";
    // Collecting too much is not a settled item: 100 - 40 - 80 = -20, and the document stays open
    // because the balance is not zero.
    QTest::newRow("oltre il documento") << 1 << "40,00" << false << "80,00" << -1 << false << "-20,00";
    // A credit note's total and its collections are both negative: -50 - (-50) = 0 closes it,
    // while in the next row -50 - (-20) = -30 leaves it open.
    QTest::newRow("nota di credito per intero") << -1 << "" << false << "-50,00" << -1 << true << "0,00";
    QTest::newRow("nota di credito in parte") << -1 << "" << false << "-20,00" << -1 << false << "-30,00";
    // The changed amount replaces the old one, so the balance is 100 - 70 = 30 and not 100 - 40 -
    // 70 = -10. The ticked box closes the item in spite of the 30 left.
    QTest::newRow("modifica: la casella chiude con un saldo")
        << 1 << "40,00" << true << "70,00" << 1 << true << "30,00";
    // Here the new balance is 100 - 100 = 0, which would close the item by itself, but the
    // unticked box keeps it open.
    QTest::newRow("modifica: la casella tiene aperto a zero")
        << 1 << "40,00" << true << "100,00" << 0 << false << "0,00";
}

void TestArchivioIncassi::salva()
{
    QFETCH(int, segno);
    QFETCH(QString, giaIncassato);
    QFETCH(bool, modifica);
    QFETCH(QString, importo);
    QFETCH(int, casella);
    QFETCH(bool, chiusa);
    QFETCH(QString, saldo);
    // The amount given to documento is positive for a credit note too; the sign travels apart. The
    // 50,00 of a credit note is then the -50 from which the expected balances start.
    const QString totale = segno > 0 ? QStringLiteral("100,00") : QStringLiteral("50,00");
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), totale, segno);
    qint32 esistente = 0;
    if (!giaIncassato.isEmpty())
        esistente = m_a->incasso(doc, QDate(2024, 3, 10), giaIncassato, 1, QStringLiteral("Acconto"));

    Incasso i;
    // An id of 0 asks Salva for a new row, the id of an existing collection for a change to that
    // row.
    i.id = modifica ? esistente : 0;
    i.idFatturaEmessa = doc;
    i.dataIncasso = QDate(2024, 3, 15);
    i.tipoIncasso = 4;
    // The apostrophe checks that the note reaches the table as data and comes back unchanged.
    i.note = QStringLiteral("L'incasso");
    i.contoIncasso = QStringLiteral("100");
    i.importo = AziendaIncassi::euro(importo);
    // Starts as the opposite of the expected state, so the comparison below fails if Salva never
    // writes its output argument.
    bool scritta = !chiusa;
    // No value lets the balance decide the item; a value is the user's box. Only a casella of 1
    // becomes true, so 0 is an explicit "keep open" and not a missing choice.
    const qint32 id =
        archivio().Salva(i, casella < 0 ? std::nullopt : std::optional<bool>(casella == 1), Adesso, &scritta);

    QVERIFY(id > 0);
    QCOMPARE(scritta, chiusa);
    QCOMPARE(m_a->chiusa(doc), chiusa);
    QCOMPARE(archivio().Saldo(doc).formatta(), saldo);
    // Rows are compared as date|type|note|account|amount. The earlier collection is expected
    // beside the new one only when it was not the one changed; otherwise a single row must remain.
    QStringList attese;
    if (!giaIncassato.isEmpty() && !modifica)
        attese << QStringLiteral("10/03/2024|1|Acconto||") + AziendaIncassi::euro(giaIncassato).formatta();
    attese << QStringLiteral("15/03/2024|4|L'incasso|100|") + AziendaIncassi::euro(importo).formatta();
    QCOMPARE(m_a->incassi(doc), attese);
    if (modifica) {
        QCOMPARE(id, esistente);
    } else {
        // A new row carries the time it was written.
        QCOMPARE(m_a->valore(QStringLiteral("SELECT DataSistema FROM Incassi WHERE ID = ?"), {id}).toDateTime(),
                 Adesso);
    }
}

// The first two rows are refusals by the store, with its own number and message. The third is an
// error raised by the database, so its text is not compared.
void TestArchivioIncassi::salvataggioRifiutato_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("messaggio"); // "" a database failure
    QTest::newRow("documento eliminato") << "documento" << ArchivioIncassi::MessaggioDocumentoInesistente;
    QTest::newRow("incasso eliminato da un altro") << "incasso" << ArchivioIncassi::MessaggioIncassoInesistente;
    QTest::newRow("stato della partita non scritto") << "partita"
                                                     << "";
}

void TestArchivioIncassi::salvataggioRifiutato()
{
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    const qint32 esistente = m_a->incasso(doc, QDate(2024, 3, 10), QStringLiteral("40,00"));
    Incasso i;
    i.idFatturaEmessa = doc;
    i.dataIncasso = QDate(2024, 3, 15);
    i.importo = AziendaIncassi::euro(QStringLiteral("60,00"));
    // An id well past the only document this test writes, as if the document had been deleted
    // meanwhile.
    if (caso == QLatin1String("documento"))
        i.idFatturaEmessa = doc + 100;
    if (caso == QLatin1String("incasso")) {
        i.id = esistente;
        // The collection is deleted through another connection after its id was taken, as when
        // another workstation removes it while it is being edited. Salva must refuse instead of
        // inserting it again.
        m_a->altroPc()->Esegui(QStringLiteral("DELETE FROM Incassi WHERE ID = ?"), {esistente});
    }
    // The trigger lets the collections be written but aborts any update of FattureEmesse. The
    // 60,00 would bring the balance to 100 - 40 - 60 = 0 and close the item, so the failure must
    // undo the collection too.
    if (caso == QLatin1String("partita"))
        m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON FattureEmesse "
                                                  "BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    // Read after the case is set up: in the "incasso" case the 40,00 is already gone and must not
    // come back, in the others it must still be there.
    const QStringList prima = m_a->incassi(doc);
    try {
        (void)archivio().Salva(i, std::nullopt, Adesso);
        QFAIL("salvato");
    } catch (const Errore &e) {
        if (!messaggio.isEmpty()) {
            QCOMPARE(e.Numero(), ArchivioIncassi::Rifiutata);
            QCOMPARE(e.Descrizione(), messaggio);
        }
    }
    // Nothing of the collection stays without its item's state.
    QCOMPARE(m_a->incassi(doc), prima);
    // The level must be back to 0 as well, or later writes on this connection would join a
    // transaction that nobody ends.
    QVERIFY(!m_a->chiusa(doc));
    QCOMPARE(m_a->connessione()->LivelloTransazione(), 0);
}

void TestArchivioIncassi::elimina_data()
{
    QTest::addColumn<QString>("totale");
    QTest::addColumn<QStringList>("importi");
    QTest::addColumn<bool>("chiusaPrima");
    QTest::addColumn<bool>("chiusa");
    // The test deletes the last collection listed. Without the 60,00 the balance is 100 - 40 = 60,
    // and the closed item opens again.
    QTest::newRow("riapre una partita saldata") << "100,00" << QStringList{"40,00", "60,00"} << true << false;
    // With 120 collected on 100 the item is open at -20; deleting the 20,00 leaves exactly zero,
    // so a deletion can also close an item.
    QTest::newRow("chiude quando resta il saldo esatto") << "100,00" << QStringList{"100,00", "20,00"} << false << true;
    QTest::newRow("documento a zero: resta chiusa") << "0,00" << QStringList{"0,00"} << true << true;
}

void TestArchivioIncassi::elimina()
{
    QFETCH(QString, totale);
    QFETCH(QStringList, importi);
    QFETCH(bool, chiusaPrima);
    QFETCH(bool, chiusa);
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), totale, 1, chiusaPrima);
    QList<qint32> id;
    // One day more for each collection keeps their dates distinct, and the ids are kept in the
    // order of writing so that the last is the one deleted.
    for (int k = 0; k < importi.size(); ++k)
        id << m_a->incasso(doc, QDate(2024, 3, 10 + k), importi.at(k));
    QCOMPARE(archivio().Elimina(id.last(), doc), chiusa);
    QCOMPARE(m_a->chiusa(doc), chiusa);
    QCOMPARE(m_a->incassi(doc).size(), importi.size() - 1);
    // A collection gone already is no error, and the state follows the balance again.
    QCOMPARE(archivio().Elimina(id.last(), doc), chiusa);
}

void TestArchivioIncassi::bloccoEAddebiti()
{
    // Blocks are tied to the customer's ID in Rubrica, while documents and charges carry the
    // customer's code 7. The two must not be exchanged.
    const qint32 rossi = m_a->valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = 7")).toInt();
    const qint32 bianchi = m_a->cliente(8, QStringLiteral("Bianchi Spa"));
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("100,00"));
    QVERIFY(!archivio().Blocco(doc));
    // Written before those of Rossi, so a search that ignored the customer would find this block
    // first and fail the comparison with primo.
    m_a->blocco(bianchi, QStringLiteral("Altro cliente"));
    const qint32 primo = m_a->blocco(rossi, QStringLiteral("Insoluto"));
    const qint32 secondo = m_a->blocco(rossi, QStringLiteral("Secondo"));
    std::optional<BloccoCliente> b = archivio().Blocco(doc);
    QVERIFY(b);
    QCOMPARE(b->id, primo);
    QCOMPARE(b->note, QStringLiteral("Insoluto"));
    // Unblocking deletes one row: a customer with two stays blocked.
    archivio().Sblocca(b->id);
    b = archivio().Blocco(doc);
    QVERIFY(b);
    QCOMPARE(b->id, secondo);

    QCOMPARE(archivio().Addebiti(doc).conteggio, 0);
    m_a->addebito(7);
    m_a->addebito(7);
    m_a->addebito(7, doc); // invoiced
    m_a->addebito(8);      // another customer
    // The document only serves to find its customer: of the four charges, the invoiced one and the
    // one of customer 8 drop out and two are left.
    const AddebitiInSospeso a = archivio().Addebiti(doc);
    QCOMPARE(a.conteggio, 2);
    QCOMPARE(PresentazioneIncassi::MessaggioAddebiti(a),
             QStringLiteral("Per il cliente 7 - Rossi Srl ci sono n. 2 importi da fatturare!"));
}

void TestArchivioIncassi::pannello_data()
{
    QTest::addColumn<QString>("nota"); // "" no block
    QTest::addColumn<QString>("incassato");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("saldo");
    const QString attenzione =
        QStringLiteral("<font color=\"#FF0000\"><B>ATTENZIONE!!!<BR>Fatturazione sospesa</B></font>");
    QTest::newRow("nulla da dire") << ""
                                   << "1.234,56"
                                   << ""
                                   << ""
                                   << "";
    // The balance appears only when something is left: 1.234,56 - 234,56 = 1.000,00. In the row
    // above everything is collected, and the third paragraph stays empty.
    QTest::newRow("saldo aperto") << ""
                                  << "234,56"
                                  << ""
                                  << ""
                                  << "<font color=\"#FF0000\"><B>Saldo Euro 1.000,00</B></font>";
    // The markup in the note must arrive as text, with the angle brackets, the ampersand and the
    // quotes escaped, while the warning's own tags stay tags.
    QTest::newRow("bloccato e saldato, nota protetta")
        << "Insoluto <b> & \"altro\""
        << "1.234,56" << attenzione << "Insoluto &lt;b&gt; &amp; &quot;altro&quot;"
        << "";
}

void TestArchivioIncassi::pannello()
{
    QFETCH(QString, nota);
    QFETCH(QString, incassato);
    QFETCH(QString, titolo);
    QFETCH(QString, testo);
    QFETCH(QString, saldo);
    const qint32 rossi = m_a->valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = 7")).toInt();
    const qint32 doc = m_a->documento(7, 12, QDate(2024, 3, 5), QStringLiteral("1.234,56"));
    // Another document of the customer counts nothing in this one's pane.
    m_a->documento(7, 13, QDate(2024, 3, 6), QStringLiteral("500,00"));
    m_a->incasso(doc, QDate(2024, 3, 10), incassato);
    if (!nota.isEmpty())
        m_a->blocco(rossi, nota);
    // The three texts go into Pane with a single arg call, which doesn't look for places again
    // inside the values it has inserted.
    QCOMPARE(PresentazioneIncassi::HtmlSaldo(archivio().Blocco(doc), archivio().Saldo(doc)),
             Pane.arg(titolo, testo, saldo));
}

PROVA_MAIN(TestArchivioIncassi)
} // namespace tst_archivioincassi

#include "tst_archivioincassi.moc"
