// The journal of e-invoice files without a screen: the clean-up of its
// duplicate rows on a real company file (one transaction), the rows of the
// printed list (direction, ISO date range, counterpart bound, number order),
// the choice of a reverse-charge invoice, and the pure texts: the amounts of
// an invoice file, the VAT summary and the detail page, the key guide.
#include "support/AziendaFE.h"

#include "common/Errore.h"
#include "common/IstruzioniPreparate.h"
#include "sdi/ArchivioElencoFattureFE.h"
#include "sdi/PagineElencoFattureFE.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <memory>

namespace tst_elencofatturefe {

namespace tg = tqGestioneTabelle;
using PagineElencoFattureFE::Importi;
using PagineElencoFattureFE::RigaDiario;
using Esito = ArchivioElencoFattureFE::SceltaReverse::Esito;

namespace {

// A journal row "id|name" (ID forced).
using Righe = QStringList;

// A simplified invoice with one DatiBeniServizi per "importo/imposta/aliquota".
QString Semplificata(const QStringList &blocchi)
{
    // Each block needs its three parts, because at() does not accept an index past the end. The
    // first is the amount with VAT included: "122.00/0.00/22.00" gives Importo 122.00, Imposta
    // 0.00 and Aliquota 22.00.
    QString corpo;
    for (const QString &b : blocchi) {
        const QStringList v = b.split(QLatin1Char('/'));
        corpo += QStringLiteral("<DatiBeniServizi><Descrizione>Servizio</Descrizione><Importo>%1</Importo>"
                                "<DatiIVA><Imposta>%2</Imposta><Aliquota>%3</Aliquota></DatiIVA></DatiBeniServizi>")
                     .arg(v.at(0), v.at(1), v.at(2));
    }
    // The root element name and the block names differ from those of Ordinaria, so the same
    // readers are fed two layouts and have to tell them apart.
    return QStringLiteral("<p:FatturaElettronicaSemplificata versione=\"FSM10\"><FatturaElettronicaHeader>"
                          "<CedentePrestatore><IdFiscaleIVA><IdPaese>IT</IdPaese></IdFiscaleIVA></CedentePrestatore>"
                          "</FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento>"
                          "<TipoDocumento>TD07</TipoDocumento></DatiGeneraliDocumento></DatiGenerali>") +
           corpo + QStringLiteral("</FatturaElettronicaBody></p:FatturaElettronicaSemplificata>");
}

// An ordinary invoice with one DatiRiepilogo per "imponibile/aliquota/imposta[/natura]", the
// supplier's country (none when empty) and the stamp duty (none when empty).
QString Ordinaria(const QStringList &riepiloghi, const QString &paese = QStringLiteral("IT"),
                  const QString &bollo = QString())
{
    // The parts go into the XML as they stand, with no escaping, so a caller that wants a special
    // character passes it already escaped, as the "D&amp;E" case does.
    QString corpo;
    for (const QString &r : riepiloghi) {
        const QStringList v = r.split(QLatin1Char('/'));
        // arg() replaces the lowest-numbered marker present, so a lone %2 takes the rate, v.at(1).
        corpo += QStringLiteral("<DatiRiepilogo><AliquotaIVA>%2</AliquotaIVA>").arg(v.at(1));
        // A fourth part adds Natura together with its legal reference; three parts leave both
        // elements out, which the summary shows as two empty cells.
        if (v.size() > 3)
            corpo += QStringLiteral("<Natura>%1</Natura><RiferimentoNormativo>Art. 17 c.6</RiferimentoNormativo>")
                         .arg(v.at(3));
        // split() keeps empty parts, so "50.00/10.00/" still has three and yields an empty Imposta
        // element, not a missing one.
        corpo += QStringLiteral("<ImponibileImporto>%1</ImponibileImporto><Imposta>%2</Imposta></DatiRiepilogo>")
                     .arg(v.at(0), v.at(2));
    }
    // An empty country drops the whole IdPaese element instead of writing an empty one.
    const QString idPaese = paese.isEmpty() ? QString() : QStringLiteral("<IdPaese>%1</IdPaese>").arg(paese);
    const QString importoBollo =
        bollo.isEmpty() ? QString()
                        : QStringLiteral("<DatiBollo><BolloVirtuale>SI</BolloVirtuale><ImportoBollo>%1</ImportoBollo>"
                                         "</DatiBollo>")
                              .arg(bollo);
    // The customer has its own IdPaese, fixed to IT. A reader that took the first country found
    // anywhere would pass with an Italian supplier and fail with a German one or with none.
    return QStringLiteral("<p:FatturaElettronica versione=\"FPR12\"><FatturaElettronicaHeader><CedentePrestatore>"
                          "<DatiAnagrafici><IdFiscaleIVA>") +
           idPaese +
           QStringLiteral("<IdCodice>01234567897</IdCodice></IdFiscaleIVA></DatiAnagrafici></CedentePrestatore>"
                          "<CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese>"
                          "</IdFiscaleIVA></DatiAnagrafici></CessionarioCommittente></FatturaElettronicaHeader>"
                          "<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01"
                          "</TipoDocumento>") +
           importoBollo + QStringLiteral("</DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>") + corpo +
           QStringLiteral("</DatiBeniServizi></FatturaElettronicaBody></p:FatturaElettronica>");
}

// Expected amounts, written with a decimal comma as in "91,06", while the XML uses a point. The
// parsed results are dereferenced unchecked, so each text must be a readable number.
Importi Imp(const char *imponibile, const char *iva, const char *bollo)
{
    return {*Currency::daTesto(QString::fromLatin1(imponibile)), *Currency::daTesto(QString::fromLatin1(iva)),
            *Currency::daTesto(QString::fromLatin1(bollo))};
}

// The expected opening of the VAT table. The pages are compared as whole strings, so letter case
// and the double spaces before colspan count as much as the words.
const QString Intestazione = QStringLiteral(
    "<TABLE style=\"width: 100%;\" align=\"center\" border=\"1\"><TR><TD align=\"center\"  colspan=\"1\" "
    ">Imponibile&nbsp;</TD><TD align=\"center\"  colspan=\"1\" >Aliquota&nbsp;</TD><TD align=\"center\"  "
    "colspan=\"1\" >Imposta&nbsp;</TD><TD align=\"left\"  colspan=\"1\" >Natura&nbsp;</TD><TD align=\"left\"  "
    "colspan=\"1\" >RiferimentoNormativo&nbsp;</TD></TR>");
// Follows the last row in each expected table, and directly follows the heading when there are no
// rows.
const QString Fine = QStringLiteral("</tbody></table>");

// One centred cell of the expected table; span 5 covers the five columns for the reverse-charge
// line. The value must already be in its HTML form.
QString Cella(const QString &v, int span = 1)
{
    // The value goes in last, so a percent sign in it, as in "22,00%", can't be taken for a marker
    // by a later arg().
    return QStringLiteral("<TD align=\"center\"  colspan=\"%1\" >%2&nbsp;</TD>").arg(span).arg(v);
}

} // namespace

// Qt Test calls the private slots by name: a function ending in _data supplies the rows of its
// namesake, and init() and cleanup() run around each row, so every row works on its own AziendaFE.
// The journal tests write through pacchetto() and riga() and read back through archivio() or
// ids(); the tests of the pure texts leave the database alone.
class TestElencoFattureFE : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eliminaDoppi_data();
    void eliminaDoppi();
    void eliminaDoppiInUnaTransazione();
    void righeStampa_data();
    void righeStampa();
    void dateComeScritte_data();
    void dateComeScritte();
    void sceltaReverse_data();
    void sceltaReverse();
    void importi_data();
    void importi();
    void riepilogo_data();
    void riepilogo();
    void paginaDettaglio_data();
    void paginaDettaglio();
    void guida();

private:
    // Built anew at each call over the database of m_a, so nothing is carried from one call to the
    // next except what is in the tables. It must not be used once cleanup() has run.
    ArchivioElencoFattureFE archivio() const { return ArchivioElencoFattureFE(m_a->db()); }
    // A package of that direction; its ID.
    qint32 pacchetto(int tipoFlusso);
    // A journal row; its ID.
    qint32 riga(const AziendaFE::Colonne &colonne);
    // The query must return the ID in its first column; the default lists the whole journal in ID
    // order, ready to compare with a literal list.
    QList<qint32> ids(const QString &sql = QStringLiteral("SELECT ID FROM DiarioFlussiSDIDettagli ORDER BY ID"));

    // Owns the company and its database from init() to cleanup(); the pointer that db() gives must
    // not be kept longer.
    std::unique_ptr<AziendaFE> m_a;
};

void TestElencoFattureFE::init()
{
    // The clean-up rows force the same IDs, starting from 1, again and again, and one test adds a
    // trigger; both need a company that no earlier row has touched.
    m_a = std::make_unique<AziendaFE>();
}

void TestElencoFattureFE::cleanup()
{
    // Released here and not left to the next init(): the assignment there would build the new
    // company before destroying the old one, and the two would overlap.
    m_a.reset();
}

qint32 TestElencoFattureFE::pacchetto(int tipoFlusso)
{
    // The direction of an invoice comes from its package, not from the journal row: 1 stands for
    // issued and 2 for received. The returned ID goes into IDDiarioFlussoSDI of the rows; the type
    // is also the last digit of the file name, so type 2 gives IT01234567897_00002.ZIP.
    return m_a->inserisci(QStringLiteral("DiarioFlussiSDI"),
                          {{QStringLiteral("NomeFileZip"), QStringLiteral("IT01234567897_0000%1.ZIP").arg(tipoFlusso)},
                           {QStringLiteral("DataOra"), QStringLiteral("2024-03-20 10:00:00")},
                           {QStringLiteral("TipoFlusso"), tipoFlusso}});
}

qint32 TestElencoFattureFE::riga(const AziendaFE::Colonne &colonne)
{
    // Columns that are not named are left out of the insert; the notification row and the rows
    // that leave the ID to the database rely on this.
    return m_a->inserisci(QStringLiteral("DiarioFlussiSDIDettagli"), colonne);
}

QList<qint32> TestElencoFattureFE::ids(const QString &sql)
{
    QList<qint32> r;
    // The cursor starts before the first row, so Avanti() comes before each read; an empty table
    // gives an empty list.
    tg::Cursore c(*m_a->db(), sql);
    while (c.Avanti())
        r << qint32(c.Intero(0));
    return r;
}

// The rows left by the clean-up: "id|name" rows in, the IDs left out.
void TestElencoFattureFE::eliminaDoppi_data()
{
    // The names and types of the columns must match the QFETCH lines of eliminaDoppi(), which
    // looks them up by name at run time.
    QTest::addColumn<Righe>("righe");
    QTest::addColumn<QList<qint32>>("restano");

    // Among equal names the lowest ID survives, so 2 and 3 go and the count returned is 2.
    QTest::newRow("tre righe di un nome: resta la prima")
        << Righe{"1|IT01_00001.xml", "2|IT01_00001.xml", "3|IT01_00001.xml"} << QList<qint32>{1};
    // The signed copy wins even with the higher ID, so the lowest-ID rule holds only between rows
    // of the same kind.
    QTest::newRow("firmata e non firmata: resta la firmata")
        << Righe{"1|IT01_00002.xml", "2|IT01_00002.xml.p7m"} << QList<qint32>{2};
    QTest::newRow("firmata scritta in maiuscolo")
        << Righe{"1|IT01_00002.xml", "2|IT01_00002.xml.P7M"} << QList<qint32>{2};
    // The mirror of the case above: the signed row comes first, and the later unsigned one must
    // not replace it.
    QTest::newRow("firmata prima della non firmata")
        << Righe{"1|IT01_00003.xml.p7m", "2|IT01_00003.xml"} << QList<qint32>{1};
    // Both rules at work: 5 goes as a repeat of 1, then 1 goes because 3 is its signed copy. The
    // unsigned rows lie on both sides of the signed one, so ID order alone can't give this result.
    QTest::newRow("non firmate 1 e 5, firmata 3: resta la 3")
        << Righe{"1|IT01_00004.xml", "3|IT01_00004.xml.p7m", "5|IT01_00004.xml"} << QList<qint32>{3};
    // Names are compared without regard to case, in the stem as well as in the extension.
    QTest::newRow("lo stesso nome in maiuscole diverse")
        << Righe{"1|it01_00005.xml", "2|IT01_00005.XML"} << QList<qint32>{1};
    // The control case: nothing is deleted and the count is 0. A signed file with no unsigned twin
    // stays as well.
    QTest::newRow("nomi diversi restano tutti")
        << Righe{"1|IT01_00006.xml", "2|IT01_00007.xml", "3|IT01_00008.xml.p7m"} << QList<qint32>{1, 2, 3};
}

void TestElencoFattureFE::eliminaDoppi()
{
    QFETCH(Righe, righe);
    QFETCH(QList<qint32>, restano);
    const qint32 p = pacchetto(2);
    for (const QString &r : righe) {
        const QStringList c = r.split(QLatin1Char('|'));
        riga({{QStringLiteral("ID"), c.at(0).toInt()},
              {QStringLiteral("IDDiarioFlussoSDI"), p},
              {QStringLiteral("NomeFileXml"), c.at(1)}});
    }
    // The return value is the number of rows deleted over both steps, 3 - 1 = 2 in the first case.
    // The cast gives QCOMPARE the same type on both sides.
    QCOMPARE(archivio().EliminaDoppi(), int(righe.size() - restano.size()));
    QCOMPARE(ids(), restano);
}

// A delete refused midway: the error goes out and no row is gone.
void TestElencoFattureFE::eliminaDoppiInUnaTransazione()
{
    const qint32 p = pacchetto(2);
    // Two unsigned rows of B.xml and its signed copy: 2 is a repeat of 1, and 1 gives way to 3 in
    // the second step.
    for (int id : {1, 2, 3})
        riga({{QStringLiteral("ID"), id},
              {QStringLiteral("IDDiarioFlussoSDI"), p},
              {QStringLiteral("NomeFileXml"), id == 3 ? QStringLiteral("B.xml.p7m") : QStringLiteral("B.xml")}});
    // A second pair, with no signed copy: 5 is a repeat of 4, so the first step has deletes under
    // two different names to undo.
    riga({{QStringLiteral("ID"), 4},
          {QStringLiteral("IDDiarioFlussoSDI"), p},
          {QStringLiteral("NomeFileXml"), "C.xml"}});
    riga({{QStringLiteral("ID"), 5},
          {QStringLiteral("IDDiarioFlussoSDI"), p},
          {QStringLiteral("NomeFileXml"), "C.xml"}});
    // The second step's delete (ID 1) is refused, after the first step deleted 2 and 5.
    m_a->db()->Esegui(QStringLiteral("CREATE TRIGGER rifiuto BEFORE DELETE ON DiarioFlussiSDIDettagli WHEN OLD.ID = 1 "
                                     "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END"));
    // The database's refusal must reach the caller as Errore and not be swallowed or turned into a
    // count.
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().EliminaDoppi());
    // Rows 2 and 5 are back, so both steps share one transaction; with one transaction for each
    // step the list would be 1, 3, 4.
    QCOMPARE(ids(), (QList<qint32>{1, 2, 3, 4, 5}));
    // Level 0 means that the failure also closed the transaction; one left open would take in
    // whatever is written next on this connection.
    QCOMPARE(m_a->db()->LivelloTransazione(), 0);
}

// The rows of the printed list: "id" in print order. The journal: issued
// 2, 10 and 1/A of 10/03/2024 (10 stored with a time), issued 7 of
// 01/01/2024 to another counterpart, received 5 of 15/03/2024, a received
// notification (no date), issued 3 of 01/04/2024.
void TestElencoFattureFE::righeStampa_data()
{
    QTest::addColumn<bool>("emesse");
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<QString>("controparte");
    QTest::addColumn<QStringList>("numeri");

    const QDate inizio(2024, 1, 1), fine(2024, 12, 31);
    // The date comes first, so 7 leads and 3 closes. Within 10 March, 2 precedes 10 as a number
    // would, and 1/A follows both; as plain text the order would be 1/A, 10, 2.
    QTest::newRow("emesse dell'anno, per data e numero")
        << true << inizio << fine << QString() << QStringList{"7", "2", "10", "1/A", "3"};
    QTest::newRow("ricevute: la notifica senza data non c'è")
        << false << inizio << fine << QString() << QStringList{"5"};
    // Both ends of the range count. Number 10 is stored as "2024-03-10 00:00:00", which as text is
    // greater than "2024-03-10", so comparing the raw column with the upper end would lose it.
    QTest::newRow("estremi compresi") << true << QDate(2024, 3, 10) << QDate(2024, 3, 10) << QString()
                                      << QStringList{"2", "10", "1/A"};
    // One day later the three invoices of 10 March drop out, the one stored with a time included.
    QTest::newRow("dal giorno dopo") << true << QDate(2024, 3, 11) << fine << QString() << QStringList{"3"};
    QTest::newRow("partita iva") << true << inizio << fine << QStringLiteral("99999999999") << QStringList{"7"};
    // The same bound is tried on the tax code too. Invoice 3 has the same VAT number as these
    // three but no tax code, so it stays out.
    QTest::newRow("codice fiscale") << true << inizio << fine << QStringLiteral("RSSMRA80A01H501U")
                                    << QStringList{"2", "10", "1/A"};
    // Pasted into the SQL text, this value would close the quote and make the condition true for
    // every row; as a bound value it matches no counterpart, and the list is empty.
    QTest::newRow("un apostrofo resta un valore")
        << true << inizio << fine << QStringLiteral("X' OR '1'='1") << QStringList{};
}

void TestElencoFattureFE::righeStampa()
{
    QFETCH(bool, emesse);
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(QString, controparte);
    QFETCH(QStringList, numeri);

    const qint32 emessi = pacchetto(1), ricevuti = pacchetto(2);
    // Writes one invoice into the journal. The slash is taken out of the file name, so number 1/A
    // gives IT01234567897_1A.xml, while XMLNumeroFattura keeps it.
    const auto r = [&](qint32 p, const QString &numero, const QString &data, const QString &piva, const QString &cf) {
        riga({{QStringLiteral("IDDiarioFlussoSDI"), p},
              {QStringLiteral("NomeFileXml"), QStringLiteral("IT01234567897_%1.xml").arg(numero).remove('/')},
              {QStringLiteral("XMLNumeroFattura"), numero},
              {QStringLiteral("XMLDataFattura"), data},
              {QStringLiteral("XMLPartitaIva"), piva},
              {QStringLiteral("XMLCodiceFiscale"), cf}});
    };
    // The three invoices of 10 March go in as 1/A, 10, 2, which differs from the expected print
    // order, so a list left in insertion order fails.
    r(emessi, QStringLiteral("1/A"), QStringLiteral("2024-03-10"), QStringLiteral("12345678903"),
      QStringLiteral("RSSMRA80A01H501U"));
    r(emessi, QStringLiteral("10"), QStringLiteral("2024-03-10 00:00:00"), QStringLiteral("12345678903"),
      QStringLiteral("RSSMRA80A01H501U"));
    r(emessi, QStringLiteral("2"), QStringLiteral("2024-03-10"), QStringLiteral("12345678903"),
      QStringLiteral("RSSMRA80A01H501U"));
    r(emessi, QStringLiteral("7"), QStringLiteral("2024-01-01"), QStringLiteral("99999999999"), QString());
    r(ricevuti, QStringLiteral("5"), QStringLiteral("2024-03-15"), QStringLiteral("11111111111"), QString());
    // It belongs to the received package but has no number, date or counterpart; the date range is
    // what keeps it out of the list of received invoices.
    riga({{QStringLiteral("IDDiarioFlussoSDI"), ricevuti},
          {QStringLiteral("NomeFileXml"), QStringLiteral("IT01234567897_00010_RC_001.xml")}});
    r(emessi, QStringLiteral("3"), QStringLiteral("2024-04-01"), QStringLiteral("12345678903"), QString());

    QStringList letti;
    // The filter is filled by position: direction, first day, last day, counterpart. An empty
    // counterpart sets no bound.
    for (const RigaDiario &d : archivio().RigheStampa({emesse, dal, al, controparte}))
        letti << d.numeroFattura;
    QCOMPARE(letti, numeri);
}

// The journal's dates and times as written, without the machine's time zone;
// what is not a date is none.
void TestElencoFattureFE::dateComeScritte_data()
{
    QTest::addColumn<QString>("dataOraXml");
    QTest::addColumn<QString>("dataFattura");
    QTest::addColumn<QDateTime>("dataOra");
    QTest::addColumn<QDate>("data");

    // The expected times are in UTC because QDateTime compares instants: a value read as local
    // time would differ on a machine in another zone.
    const QDateTime alle = QDateTime(QDate(2024, 3, 10), QTime(14, 5, 9), Qt::UTC);
    const QDateTime mezzanotte = QDateTime(QDate(2024, 3, 10), QTime(0, 0), Qt::UTC);
    QTest::newRow("data e ora") << "2024-03-10 14:05:09"
                                << "2024-03-10" << alle << QDate(2024, 3, 10);
    // A T between date and time is accepted like a space. The invoice date carries 23:59:59 and
    // must remain 31 December; a shift by zone could move it to the next day.
    QTest::newRow("con T, data con ora") << "2024-03-10T14:05:09"
                                         << "2024-12-31 23:59:59" << alle << QDate(2024, 12, 31);
    // A date alone counts as midnight of that day; 29 February is valid here because 2024 is a
    // leap year.
    QTest::newRow("solo data") << "2024-03-10"
                               << "2024-02-29" << mezzanotte << QDate(2024, 2, 29);
    // An hour that does not exist loses the time but keeps the day, hence midnight. A day that
    // does not exist, 29 February 2023, gives no date at all.
    QTest::newRow("ora e giorno inesistenti") << "2024-03-10 25:00:00"
                                              << "2023-02-29" << mezzanotte << QDate();
    QTest::newRow("mese inesistente") << "2024-13-10 10:00:00"
                                      << "2024-00-10" << QDateTime() << QDate();
    // The widths are fixed: a month of one digit or a year of two is not completed by guesswork,
    // and the result is no date.
    QTest::newRow("cifre mancanti") << "2024-3-10 1:02:03"
                                    << "24-03-10" << QDateTime() << QDate();
    QTest::newRow("altri caratteri") << "2024-03-1x 10:00:00"
                                     << "2024/03/10" << QDateTime() << QDate();
    QTest::newRow("vuote") << ""
                           << "" << QDateTime() << QDate();
}

void TestElencoFattureFE::dateComeScritte()
{
    QFETCH(QString, dataOraXml);
    QFETCH(QString, dataFattura);
    QFETCH(QDateTime, dataOra);
    QFETCH(QDate, data);
    // The raw texts go into the columns unchanged, so the conversion under test happens when
    // Riga() reads them back.
    const qint32 id = riga({{QStringLiteral("IDDiarioFlussoSDI"), pacchetto(1)},
                            {QStringLiteral("NomeFileXml"), QStringLiteral("IT01234567897_1.xml")},
                            {QStringLiteral("DataOraXml"), dataOraXml},
                            {QStringLiteral("XMLDataFattura"), dataFattura}});
    const std::optional<RigaDiario> r = archivio().Riga(id);
    // Must come before the two comparisons, which dereference the optional; on failure QVERIFY
    // leaves the function.
    QVERIFY(r);
    QCOMPARE(r->dataOraXml, dataOra);
    QCOMPARE(r->dataFattura, data);
}

void TestElencoFattureFE::sceltaReverse_data()
{
    QTest::addColumn<QVariant>("reverse");
    QTest::addColumn<QVariant>("elaborato");
    QTest::addColumn<Esito>("esito");
    QTest::addColumn<QString>("nome");

    const QString file = QStringLiteral("IT09876543210_A0001.xml");
    // An invoice already processed is reported as such, and its file name is not handed out.
    QTest::newRow("elaborata") << QVariant(1) << QVariant(1) << Esito::Elaborata << QString();
    QTest::newRow("da elaborare") << QVariant(1) << QVariant(0) << Esito::Libera << file;
    // A NULL in Elaborato counts as not yet processed, the same as 0.
    QTest::newRow("elaborato mai impostato") << QVariant(1) << QVariant() << Esito::Libera << file;
    // A row that exists but is not reverse charge gives the same outcome as a missing one, so the
    // caller can't tell the two apart.
    QTest::newRow("non in reverse charge") << QVariant(0) << QVariant(0) << Esito::NonTrovata << QString();
}

void TestElencoFattureFE::sceltaReverse()
{
    QFETCH(QVariant, reverse);
    QFETCH(QVariant, elaborato);
    QFETCH(Esito, esito);
    QFETCH(QString, nome);
    const qint32 id = riga({{QStringLiteral("IDDiarioFlussoSDI"), pacchetto(2)},
                            {QStringLiteral("NomeFileXml"), QStringLiteral("IT09876543210_A0001.xml")},
                            {QStringLiteral("XMLReverse"), reverse},
                            {QStringLiteral("Elaborato"), elaborato}});
    const auto s = archivio().SceltaFatturaReverse(id);
    QCOMPARE(s.esito, esito);
    QCOMPARE(s.nomeFileXml, nome);
    // The journal holds a single row at this point, so id + 1 belongs to no row and the lookup
    // must report it as not found.
    QCOMPARE(archivio().SceltaFatturaReverse(id + 1).esito, Esito::NonTrovata);
}

void TestElencoFattureFE::importi_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<Importi>("attesi");

    // With Imposta at zero the VAT is taken out of the gross amount: 122 / 1.22 = 100, and the
    // remaining 22 is the tax.
    QTest::newRow("semplificata 122, imposta 0, aliquota 22")
        << Semplificata({"122.00/0.00/22.00"}) << Imp("100", "22", "0");
    // With a tax given, it is subtracted: 122 - 22 = 100. The result equals that of the case
    // above.
    QTest::newRow("semplificata 122, imposta 22") << Semplificata({"122.00/22.00/22.00"}) << Imp("100", "22", "0");
    // 100 / 1.22 gives 81.97 and 18.03 of tax, 10 / 1.10 gives 9.09 and 0.91: together 91.06 and
    // 18.94, which still add up to the gross 110.
    QTest::newRow("semplificata senza imposta, scorporo arrotondato")
        << Semplificata({"100.00/0/22", "10.00/0.00/10.00"}) << Imp("91,06", "18,94", "0");
    // The parts are taxable amount, rate, tax, so the totals are 100 + 50 = 150 and 22 + 5 = 27;
    // the stamp duty is kept apart and added to neither.
    QTest::newRow("ordinaria, due riepiloghi e bollo")
        << Ordinaria({"100.00/22.00/22.00", "50.00/10.00/5.00"}, QStringLiteral("IT"), QStringLiteral("2.00"))
        << Imp("150", "27", "2");
    QTest::newRow("ordinaria senza bollo") << Ordinaria({"1234.56/22.00/271.60"}) << Imp("1234,56", "271,6", "0");
    QTest::newRow("ordinaria senza riepiloghi") << Ordinaria({}) << Imp("0", "0", "0");
    // One unreadable amount cancels the whole result, the good first summary and the stamp duty
    // included: 0, 0, 0 and not a partial 150, 22, 2.
    QTest::newRow("un importo vuoto: tutto a zero")
        << Ordinaria({"100.00/22.00/22.00", "50.00/10.00/"}, QStringLiteral("IT"), QStringLiteral("2.00"))
        << Imp("0", "0", "0");
    QTest::newRow("file mancante") << QString() << Imp("0", "0", "0");
}

void TestElencoFattureFE::importi()
{
    QFETCH(QString, xml);
    QFETCH(Importi, attesi);
    const Importi letti = PagineElencoFattureFE::ImportiFatturaXml(xml);
    // The amounts are compared as formatted text, so the form used in the test data does not
    // matter: "271,6" and the file's 271.60 come out the same.
    QCOMPARE(letti.imponibile.formatta(), attesi.imponibile.formatta());
    QCOMPARE(letti.iva.formatta(), attesi.iva.formatta());
    QCOMPARE(letti.bollo.formatta(), attesi.bollo.formatta());
}

void TestElencoFattureFE::riepilogo_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("html");

    QTest::newRow("file mancante: solo l'intestazione") << QString() << Intestazione + Fine;
    QTest::newRow("nessun riepilogo") << Ordinaria({}) << Intestazione + Fine;
    // The amount gains a thousands point and a decimal comma, 1234.56 becoming 1.234,56; without
    // Natura the last two cells are still written, but empty.
    QTest::newRow("un riepilogo") << Ordinaria({"1234.56/22.00/271.60"})
                                  << Intestazione + QStringLiteral("<TR>") + Cella("1.234,56") + Cella("22,00%") +
                                         Cella("271,60") + Cella("") + Cella("") + QStringLiteral("</TR>") + Fine;
    // Amounts are brought to two decimals, 100 to 100,00 and 0.40 to 0,40, while the rate keeps
    // the digits it has in the file: 22 gives 22% and not 22,00%.
    QTest::newRow("tre riepiloghi") << Ordinaria({"100/22/22", "50/10/5", "10/4/0.40"})
                                    << Intestazione + QStringLiteral("<TR>") + Cella("100,00") + Cella("22%") +
                                           Cella("22,00") + Cella("") + Cella("") + QStringLiteral("</TR><TR>") +
                                           Cella("50,00") + Cella("10%") + Cella("5,00") + Cella("") + Cella("") +
                                           QStringLiteral("</TR><TR>") + Cella("10,00") + Cella("4%") + Cella("0,40") +
                                           Cella("") + Cella("") + QStringLiteral("</TR>") + Fine;
    // The summary row shared by the reverse-charge cases; what varies between them is the closing
    // line about the country.
    const QString n6 = QStringLiteral("<TR>") + Cella("500,00") + Cella("0,00%") + Cella("0,00") + Cella("N6.3") +
                       Cella("Art. 17 c.6") + QStringLiteral("</TR>");
    // The N6.3 row adds one line across the five columns after the summaries; for a supplier in IT
    // it says Interno and names no country.
    QTest::newRow("reverse charge interno")
        << Ordinaria({"500.00/0.00/0.00/N6.3"})
        << Intestazione + n6 + QStringLiteral("<TR>") + Cella("Fattura con Importi in Reverse Charge (Interno)", 5) +
               QStringLiteral("</TR>") + Fine;
    QTest::newRow("reverse charge da un fornitore tedesco")
        << Ordinaria({"500.00/0.00/0.00/N6.3"}, QStringLiteral("DE"))
        << Intestazione + n6 + QStringLiteral("<TR>") +
               Cella("Fattura con Importi in Reverse Charge (Paese Origine: DE)", 5) + QStringLiteral("</TR>") + Fine;
    // Without the supplier's country the line leaves the place after the colon empty; it neither
    // falls back on the customer's IT nor says Interno.
    QTest::newRow("reverse charge senza paese")
        << Ordinaria({"500.00/0.00/0.00/N6.3"}, QString())
        << Intestazione + n6 + QStringLiteral("<TR>") +
               Cella("Fattura con Importi in Reverse Charge (Paese Origine: )", 5) + QStringLiteral("</TR>") + Fine;
    // The XML reader turns &amp; into a plain ampersand, and the page must escape it again;
    // without that step the expected text would hold a bare D&E.
    QTest::newRow("un paese con markup resta testo")
        << Ordinaria({"500.00/0.00/0.00/N6.3"}, QStringLiteral("D&amp;E"))
        << Intestazione + n6 + QStringLiteral("<TR>") +
               Cella("Fattura con Importi in Reverse Charge (Paese Origine: D&amp;E)", 5) + QStringLiteral("</TR>") +
               Fine;
}

void TestElencoFattureFE::riepilogo()
{
    QFETCH(QString, xml);
    QFETCH(QString, html);
    QCOMPARE(PagineElencoFattureFE::RiepilogoIvaHtml(xml), html);
}

void TestElencoFattureFE::paginaDettaglio_data()
{
    QTest::addColumn<int>("tipoFlusso");
    QTest::addColumn<bool>("notifica");
    QTest::addColumn<QString>("testo");

    // Flow type 1 selects the wording for issued documents. The name and the number carry markup
    // characters, which must appear escaped in the page.
    QTest::newRow("emessa") << 1 << false
                            << QStringLiteral(
                                   "Data SDI: 20/03/2024 10:15:30<BR>File: /fe/IT01_00001.xml<BR><H3>Documento EMESSO "
                                   "a:</H3>Rossi &amp; C. &lt;b&gt;srl&lt;/b&gt;<BR>Partita Iva: 12345678903<BR>Codice "
                                   "Fiscale: RSSMRA80A01H501U<BR><BR>Fattura n.  12/&lt;A&gt; del 15/03/2024<BR>");
    QTest::newRow("ricevuta") << 2 << false
                              << QStringLiteral(
                                     "Data SDI: 20/03/2024 10:15:30<BR>File: /fe/IT01_00001.xml<BR><H3>Documento "
                                     "RICEVUTO da:</H3>Rossi &amp; C. &lt;b&gt;srl&lt;/b&gt;<BR>Partita Iva: "
                                     "12345678903<BR>Codice Fiscale: RSSMRA80A01H501U<BR><BR>Fattura n.  12/&lt;A&gt; "
                                     "del 15/03/2024<BR>");
    // Type 0 is what a row without a package has; whatever is not issued takes the wording for
    // received documents.
    QTest::newRow("senza pacchetto: ricevuta") << 0 << false
                                               << QStringLiteral("Data SDI: 20/03/2024 10:15:30<BR>File: "
                                                                 "/fe/IT01_00001.xml<BR><H3>Documento RICEVUTO "
                                                                 "da:</H3>Rossi &amp; C. &lt;b&gt;srl&lt;/b&gt;<BR>"
                                                                 "Partita Iva: 12345678903<BR>Codice Fiscale: "
                                                                 "RSSMRA80A01H501U<BR><BR>Fattura n.  12/&lt;A&gt; del "
                                                                 "15/03/2024<BR>");
    // Missing values leave their labels in place. The three spaces before "del" are the two that
    // follow "n." and the one that follows the empty number.
    QTest::newRow("notifica: etichette senza valori")
        << 2 << true
        << QStringLiteral("Data SDI: <BR>File: /fe/IT01_00001.xml<BR><H3>Documento RICEVUTO da:</H3><BR>Partita Iva: "
                          "<BR>Codice Fiscale: <BR><BR>Fattura n.   del <BR>");
}

void TestElencoFattureFE::paginaDettaglio()
{
    QFETCH(int, tipoFlusso);
    QFETCH(bool, notifica);
    QFETCH(QString, testo);
    // The row is filled by hand and not read from the journal, so this test covers the page text
    // alone.
    RigaDiario r;
    r.tipoFlusso = tipoFlusso;
    r.nomeFileXml = QStringLiteral("IT01_00001.xml");
    if (!notifica) {
        r.dataOraXml = QDateTime(QDate(2024, 3, 20), QTime(10, 15, 30));
        r.dataFattura = QDate(2024, 3, 15);
        r.numeroFattura = QStringLiteral("12/<A>");
        r.nominativo = QStringLiteral("Rossi & C. <b>srl</b>");
        r.partitaIva = QStringLiteral("12345678903");
        r.codiceFiscale = QStringLiteral("RSSMRA80A01H501U");
    }
    // The page ends with the VAT table, reduced here to its heading and its end because no invoice
    // text is passed.
    QCOMPARE(PagineElencoFattureFE::PaginaDettaglio(r, QStringLiteral("/fe/IT01_00001.xml"), QString()),
             testo + Intestazione + Fine);
}

// The guide is compared character by character, CR LF pairs included. The last check follows three
// characters into bytes: è is E8 and € is 80 in Windows-1252, while the tick, U+2713, becomes its
// decimal reference 10003.
void TestElencoFattureFE::guida()
{
    QCOMPARE(
        PagineElencoFattureFE::TestoGuidaTasti(),
        QStringLiteral("Guida Tasti Funzione:<BR>\r\n<BR>\r\n- <B>Gestione Fatture Elettroniche</B>: Sbloccare una "
                       "Fattura con Notifica di Scarto che non risulta libera per un nuovo invio: <BR>\r\nCtrl+F11 "
                       "dopo aver selezionato la fattura in questione (NB. IL PROCESSO NON E' REVERSIBILE).<BR>\r\n- "
                       "<B>Elenco Fatture Elettroniche Importate</B>: CTRL+INS Flag che indica se il File è stato "
                       "acquisito dalla ditta. <BR> CTRL+SPAZIO Flag che indica se il File NON è stato acquisito "
                       "dalla ditta. <BR>\r\n"));
    // Written for the page file: a character the code page lacks is a reference.
    QCOMPARE(PagineElencoFattureFE::PaginaWindows1252(QStringLiteral("è € ✓")), QByteArray("\xE8 \x80 &#10003;"));
}

// Stands inside the namespace, where the class name can be found. The .moc file is included at the
// end because a Q_OBJECT class defined in a .cpp needs its generated code in the same translation
// unit, after the definition.
PROVA_MAIN(TestElencoFattureFE)
} // namespace tst_elencofatturefe

#include "tst_elencofatturefe.moc"
