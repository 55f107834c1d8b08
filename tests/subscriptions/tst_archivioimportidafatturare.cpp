// The charge queue as the charges window reads and writes it, on a real
// company database and without windows: a new charge typed free or from a
// service (text, kind, quantity x price, VAT code with the customer's
// exemption, account), a saved charge rewritten keeping what the editor
// never changes, a charge invoiced, deleted, put into a pro-forma or
// changed meanwhile refused and left as it is, the delete refusals, the
// pro-forma note, the contributions preview and the detail pane.
#include "support/DittaAbbonamenti.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "customers/SchedaAddebito.h"
#include "subscriptions/ArchivioImportiDaFatturare.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_archivioimportidafatturare {

namespace tg = tqGestioneTabelle;

namespace {

// Whole minutes, so a stamp written from it ends in ":00". The year, 2024, is the one the
// customers' exemptions are measured against.
const QDateTime Adesso(QDate(2024, 3, 15), QTime(10, 30));

// Rates are percentages typed as text, "0" meaning that the fund is not used. Each flag belongs to
// the fund of the same number; how they affect the amounts shows in the rows of contributi_data.
CasseContributi casse(const QString &aliquota1, const QString &aliquota2, bool ritenuta1, bool ritenuta2)
{
    return {{DittaAbbonamenti::euro(aliquota1), DittaAbbonamenti::euro(aliquota2), ritenuta1, ritenuta2},
            QStringLiteral("INPS"),
            QStringLiteral("INARCASSA")};
}

} // namespace

// The tests prepare rows in the queue with the company's writers, act through the store, and
// compare the queue as text, read without the store. A field the store both writes and reads
// wrongly would therefore still be noticed.
class TestArchivioImportiDaFatturare : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovo_data();
    void nuovo();
    void esistente_data();
    void esistente();
    void salvataggioRifiutato_data();
    void salvataggioRifiutato();
    void eliminazione_data();
    void eliminazione();
    void notaProForma_data();
    void notaProForma();
    void contributi_data();
    void contributi();
    void dettaglio_data();
    void dettaglio();

private:
    // A new object at each call, so that a read after a save has to go back to the database.
    ArchivioImportiDaFatturare archivio() const { return ArchivioImportiDaFatturare(m_d->connessione()); }
    // A charge of customer 7 as the card types it: the description decoded
    // (with the customer's exemption of this year), then quantity and unit
    // price, or the amount, when given.
    ImportoDaFatturare digitato(const QString &descrizione, const QString &importo, const QString &quantita = {},
                                const QString &prezzo = {}) const;
    // The charge of that ID as the generation's reader shows it.
    QString riga(qint32 id) const;

    // Made anew by init() for each data row: several tests update or delete without a WHERE and
    // count on finding in the queue nothing but what they wrote.
    std::unique_ptr<DittaAbbonamenti> m_d;
};

// Runs before each data row. Customers are left out because their exemption varies from test to
// test; each test adds its own.
void TestArchivioImportiDaFatturare::init()
{
    // Sets the program's clock to the same moment the tests pass to Salva, before the company is
    // created, so code that asks the clock and code that is handed a time agree.
    Orologio::Imposta([] { return Adesso; });
    m_d = std::make_unique<DittaAbbonamenti>();
    m_d->siglaIva(QStringLiteral("10"), QStringLiteral("10"));
    m_d->siglaIva(QStringLiteral("22"), QStringLiteral("22"));
    // The exemption code: its 0 rate makes it plain in the expected rows whether it replaced the
    // 10 or 22 of the charge.
    m_d->siglaIva(QStringLiteral("E8"), QStringLiteral("0"));
    m_d->conto(QStringLiteral("R01"));
    // The last argument is TipoAddebito: the 1 closing the expected rows of ASS comes from here,
    // while free text gives 0.
    m_d->prestazione(QStringLiteral("ASS"), QStringLiteral("Assistenza annuale"), QStringLiteral("300"),
                     QStringLiteral("10"), QStringLiteral("R01"), 1);
    // The VAT code is passed as empty to override the default "22" of prestazione(). The charges
    // of this service come out with no code but still with the 22,00 rate.
    m_d->prestazione(QStringLiteral("ORE"), QStringLiteral("Ore di consulenza"), QStringLiteral("10,25"), QString(),
                     QString());
    // prestazione() has no parameter for the quantity flag, so it is set afterwards; without it
    // the expected "Q" mark would have no source.
    m_d->connessione()->Esegui(QStringLiteral("UPDATE Programmi SET RichiestaQuantita = 1 WHERE SiglaProgramma = ?"),
                               {QStringLiteral("ORE")});
}

// The fixed clock is shared by the whole program and would outlast this object, so it is replaced
// by an empty function once the company is released.
void TestArchivioImportiDaFatturare::cleanup()
{
    m_d.reset();
    Orologio::Imposta({});
}

// Goes through the same SchedaAddebito steps as the card instead of filling the structure by hand,
// so the row handed to Salva has what the decoding and the quantity rules put in it.
ImportoDaFatturare TestArchivioImportiDaFatturare::digitato(const QString &descrizione, const QString &importo,
                                                            const QString &quantita, const QString &prezzo) const
{
    // Starts from the values of a new row, on which the typed ones are then laid in the order of
    // the card.
    SchedaAddebito::ValoriScheda v = SchedaAddebito::NuovaRiga();
    v.descrizione = descrizione;
    // Has to come after the description is set, because that is the text it decodes, and before
    // the amounts, because for a service it also fills in the price: "ASS" alone ends with 300,00.
    // The exemption is looked up for customer 7, who must already exist with it.
    SchedaAddebito::DecodificaDescrizione(v, m_d->connessione(), archivio().SiglaEsenzione(7, Adesso.date().year()));
    // A quantity takes precedence and the amount argument is then ignored; the amount is worked
    // out by the two calls from quantity and unit price.
    if (!quantita.isEmpty()) {
        SchedaAddebito::CambiaQuantita(v, quantita);
        SchedaAddebito::CambiaImportoUnitario(v, prezzo);
    } else if (!importo.isEmpty()) {
        // Written last, over whatever the decoding left. With an empty argument the service's own
        // amount stays.
        v.importo = importo;
    }
    ImportoDaFatturare i;
    i.codRubrica = 7;
    // The empty second argument means that there is no earlier row to keep fields from; esistente
    // passes the row it read.
    i.riga = SchedaAddebito::Riga(v, {}, {});
    return i;
}

// generate() gives the rows above an ID, so id - 1 makes this charge the first candidate. It holds
// for a charge that exists: if it were gone and later ones were present, one of those would be
// returned in its place.
QString TestArchivioImportiDaFatturare::riga(qint32 id) const
{
    const QStringList righe = m_d->generate(id - 1);
    return righe.isEmpty() ? QString() : righe.first();
}

// A new charge: free text or a service's, with the customer's exemption of
// this year in place of the VAT code.
void TestArchivioImportiDaFatturare::nuovo_data()
{
    // The customer has exemption code E8 in every row; this year alone decides whether it applies.
    // An empty year means that it does not.
    QTest::addColumn<QString>("annoEsenzione");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<QString>("prezzo");
    // The fields follow the order given at generate(): subscription, customer, service, origin,
    // period, amount, quantity mark, quantity, unit price, text, VAT code, rate, account and kind.
    QTest::addColumn<QString>("atteso");

    // Without a service the code, the account and the kind stay empty or 0, and VAT falls back on
    // code 22, stored padded to five characters.
    QTest::newRow("testo libero: Iva 22, nessun conto")
        << QString() << QStringLiteral("Consulenza dell'avvocato") << QStringLiteral("150,00") << QString() << QString()
        << QStringLiteral("0|7||0|<null>|<null>|150,00|-|0,00|0,00|Consulenza dell'avvocato|   22|22,00||0");
    // Typing the code alone brings in text, amount, VAT code, account and kind of the service.
    QTest::newRow("codice di una prestazione")
        << QString() << QStringLiteral("ASS") << QString() << QString() << QString()
        << QStringLiteral("0|7|ASS|0|<null>|<null>|300,00|-|0,00|0,00|Assistenza annuale|   10|10,00|R01|1");
    // The apostrophe is dropped before the search, so the typed A'SS finds the service ASS.
    QTest::newRow("codice digitato con un apostrofo")
        << QString() << QStringLiteral("A'SS") << QString() << QString() << QString()
        << QStringLiteral("0|7|ASS|0|<null>|<null>|300,00|-|0,00|0,00|Assistenza annuale|   10|10,00|R01|1");
    // 1,5 x 10,25 = 15,375, rounded to the cent as 15,38. The "Q" marks a charge by quantity; the
    // others show "-" with quantity and price at 0.
    QTest::newRow("a quantità: 1,5 x 10,25 = 15,38")
        << QString() << QStringLiteral("ORE") << QString() << QStringLiteral("1,5") << QStringLiteral("10,25")
        << QStringLiteral("0|7|ORE|0|<null>|<null>|15,38|Q|1,50|10,25|Ore di consulenza||22,00||0");
    // The exemption takes the place of both the VAT code and the rate; amount, account and kind
    // are still those of the service.
    QTest::newRow("esenzione di quest'anno")
        << QStringLiteral("2024") << QStringLiteral("ASS") << QString() << QString() << QString()
        << QStringLiteral("0|7|ASS|0|<null>|<null>|300,00|-|0,00|0,00|Assistenza annuale|E8|0,00|R01|1");
    // The exemption also replaces the code 22 that free text would get.
    QTest::newRow("esenzione di quest'anno, testo libero")
        << QStringLiteral("2024") << QStringLiteral("Rimborso") << QStringLiteral("5") << QString() << QString()
        << QStringLiteral("0|7||0|<null>|<null>|5,00|-|0,00|0,00|Rimborso|E8|0,00||0");
    // 2023 is not the year of Adesso, so the exemption is ignored and the service's own VAT code
    // 10 stays.
    QTest::newRow("esenzione di un altro anno")
        << QStringLiteral("2023") << QStringLiteral("ASS") << QString() << QString() << QString()
        << QStringLiteral("0|7|ASS|0|<null>|<null>|300,00|-|0,00|0,00|Assistenza annuale|   10|10,00|R01|1");
}

// Types the charge, saves it as new and reads the row back twice: once in the generation's layout,
// once for the columns that layout leaves out.
void TestArchivioImportiDaFatturare::nuovo()
{
    QFETCH(QString, annoEsenzione);
    QFETCH(QString, descrizione);
    QFETCH(QString, importo);
    QFETCH(QString, quantita);
    QFETCH(QString, prezzo);
    QFETCH(QString, atteso);

    // Must come before digitato(), which reads the exemption from the customer.
    m_d->cliente(7, QStringLiteral("Alfa srl"), QStringLiteral("E8"), annoEsenzione);
    const qint32 id = archivio().Salva(digitato(descrizione, importo, quantita, prezzo), {}, Adesso);
    QVERIFY(id > 0);
    QCOMPARE(riga(id), atteso);
    // Manual, free and stamped with the time of the save.
    QCOMPARE(
        m_d->colonna(QStringLiteral("SELECT IDFatturaEmessa || '|' || IDFatturaProForma || '|' || OrdineRighe || "
                                    "'|' || FlagElimina || '|' || DataSistema FROM ImportiDaFatturare WHERE ID = ?"),
                     {id}),
        QStringList{QStringLiteral("0|0|0|0|2024-03-15 10:30:00")});
}

// A saved charge rewritten from the card keeps its subscription, creation
// time, origin, pro-forma, line order and sweep mark.
void TestArchivioImportiDaFatturare::esistente_data()
{
    // Three origins, a month, the start-up and a manual charge, since the save must not turn a
    // generated charge into a manual one. Being in a pro-forma does not prevent the rewrite.
    QTest::addColumn<int>("tipoServizio");
    QTest::addColumn<bool>("inProForma");
    QTest::newRow("canone generato di maggio") << 5 << false;
    QTest::newRow("avviamento in una pro-forma") << 13 << true;
    QTest::newRow("manuale") << 0 << false;
}

// Gives the charge values that the card has no field for, edits amount and text as the card does,
// and checks that those values come through the save.
void TestArchivioImportiDaFatturare::esistente()
{
    QFETCH(int, tipoServizio);
    QFETCH(bool, inProForma);

    m_d->cliente(7, QStringLiteral("Alfa srl"));
    const qint32 proForma = inProForma ? m_d->proForma(7, 12, QDate(2024, 1, 31)) : 0;
    // Only the start of the period is passed; the expected row shows the end as 31/05/2024, and
    // both must survive the save.
    const qint32 id = m_d->addebito(7, tipoServizio, QDate(2024, 5, 1), QStringLiteral("Canone maggio"), 0, proForma);
    // Values unlike those of a new charge, which has subscription 0, line order 0 and the time of
    // the save: a rewrite that reset any of them would show.
    m_d->connessione()->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDAbbonamento = 44, OrdineRighe = 3, "
                                              "DataSistema = '2024-01-02 08:00:00' WHERE ID = ?"),
                               {id});

    std::optional<ImportoDaFatturare> letto = archivio().Leggi(id);
    QVERIFY(letto);
    QCOMPARE(letto->riga.idAbbonamento, 44);
    QCOMPARE(letto->riga.idProForma, proForma);
    QCOMPARE(letto->riga.tipoServizio, tipoServizio);
    // Passing through the card's values, instead of editing the structure directly, also checks
    // that turning a row into card fields and back loses nothing.
    SchedaAddebito::ValoriScheda v = SchedaAddebito::DaRiga(letto->riga);
    v.importo = QStringLiteral("99,90");
    v.descrizione = QStringLiteral("Canone maggio rivisto");
    // Copied from what was read so that the parts outside the row, such as the customer, stay the
    // same; the original is still needed for the comparison in Salva.
    ImportoDaFatturare modificato = *letto;
    // The row read is handed over as the base: what the card does not show, such as subscription
    // and pro-forma, has to come from it.
    modificato.riga = SchedaAddebito::Riga(v, letto->riga, {});
    // Given both states, Salva rewrites the charge and returns its own ID. The time passed must
    // not replace the creation time, which the last check expects still in January.
    QCOMPARE(archivio().Salva(modificato, *letto, Adesso), id);

    QCOMPARE(riga(id),
             QStringLiteral("44|7||%1|01/05/2024|31/05/2024|99,90|-|0,00|0,00|Canone maggio rivisto||22,00||0")
                 .arg(tipoServizio));
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT IDFatturaEmessa || '|' || IDFatturaProForma || '|' || OrdineRighe || "
                                         "'|' || DataSistema FROM ImportiDaFatturare WHERE ID = ?"),
                          {id}),
             QStringList{QStringLiteral("0|%1|3|2024-01-02 08:00:00").arg(proForma)});
}

// A charge invoiced, deleted, put into a pro-forma or its amount changed by
// someone else after the card read it: the save of a new amount is refused
// with its cause and the queue stays as it was.
void TestArchivioImportiDaFatturare::salvataggioRifiutato_data()
{
    // The statements have no WHERE because the queue holds a single charge when they run.
    QTest::addColumn<QString>("altroPc");
    QTest::addColumn<QString>("messaggio");
    // An invoiced charge has a message of its own, apart from the general one for changes made
    // elsewhere.
    QTest::newRow("fatturato nel frattempo") << QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = 9")
                                             << ArchivioImportiDaFatturare::MessaggioFatturato;
    QTest::newRow("eliminato nel frattempo")
        << QStringLiteral("DELETE FROM ImportiDaFatturare") << ArchivioImportiDaFatturare::MessaggioEliminato;
    // The general message names the charge by its invoice text, here the text it had when it was
    // read.
    const QString modificato = ArchivioImportiDaFatturare::MessaggioModificatoDaAltri.arg("Canone maggio");
    // 120000 is 12,00: the same field is changed on both sides, to different values, and the one
    // stored first stays.
    QTest::newRow("importo cambiato nel frattempo")
        << QStringLiteral("UPDATE ImportiDaFatturare SET Importo = 120000") << modificato;
    // The card changes the amount alone, yet a pro-forma link written meanwhile is enough for a
    // refusal: the pro-forma would otherwise show an amount that the queue no longer has.
    QTest::newRow("inserito in una pro-forma nel frattempo")
        << QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaProForma = 4") << modificato;
}

// The sequence is read, change elsewhere, save against what was read; any other order would leave
// no conflict to find.
void TestArchivioImportiDaFatturare::salvataggioRifiutato()
{
    QFETCH(QString, altroPc);
    QFETCH(QString, messaggio);

    m_d->cliente(7, QStringLiteral("Alfa srl"));
    const qint32 id = m_d->addebito(7, 0, QDate(2024, 5, 1), QStringLiteral("Canone maggio"));
    std::optional<ImportoDaFatturare> letto = archivio().Leggi(id);
    QVERIFY(letto);
    m_d->altroPc()->Esegui(altroPc);
    // Taken after the other PC's change and before the save, so a difference at the end can come
    // only from the refused save. For the deleted charge it is an empty list, and the save must
    // not bring the row back.
    const QStringList prima = m_d->coda();

    ImportoDaFatturare modificato = *letto;
    // Differs both from the amount read and from the 12,00 of the other PC, so a write that
    // slipped through would be seen in every row.
    modificato.riga.importo = DittaAbbonamenti::euro(QStringLiteral("1"));
    try {
        archivio().Salva(modificato, *letto, Adesso);
        QFAIL("salvato");
    } catch (const Errore &e) {
        // The number tells a refusal by rule from a database error, which would also arrive as an
        // Errore.
        QCOMPARE(e.Numero(), ArchivioImportiDaFatturare::Rifiutata);
        QCOMPARE(e.Descrizione(), messaggio);
    }
    QCOMPARE(m_d->coda(), prima);
}

// What deleting a charge refuses, and what it deletes.
void TestArchivioImportiDaFatturare::eliminazione_data()
{
    // The state is a word, not a pair of IDs, because the documents it refers to exist only once
    // the test has created them.
    QTest::addColumn<QString>("stato"); // libero, proforma, proformaEliminata, fatturato, nullo
    QTest::addColumn<QString>("rifiuto");

    QTest::newRow("libero") << QStringLiteral("libero") << QString();
    // Null links count as 0, that is as no document, and do not prevent the delete.
    QTest::newRow("collegamenti nulli") << QStringLiteral("nullo") << QString();
    // The refusal tells the user which document to remove first, so it must carry the number and
    // date of that pro-forma.
    QTest::newRow("in una pro-forma")
        << QStringLiteral("proforma")
        << QStringLiteral("Addebito a cliente inserito in fattura pro-forma e non ancora fatturato.\r\nPer eliminare "
                          "tale addebito occorre prima eliminare la fattura pro-forma n. 12 del 31/01/2024");
    // A link to a pro-forma that no longer exists must not lock the charge: there would be no
    // document left to delete first.
    QTest::newRow("pro-forma non più esistente") << QStringLiteral("proformaEliminata") << QString();
    QTest::newRow("fatturato") << QStringLiteral("fatturato")
                               << ArchivioImportiDaFatturare::MessaggioEliminazioneFatturato;
}

// Asks for the reason first and then tries the delete: both must give the same answer, empty when
// the charge may go.
void TestArchivioImportiDaFatturare::eliminazione()
{
    QFETCH(QString, stato);
    QFETCH(QString, rifiuto);

    m_d->cliente(7, QStringLiteral("Alfa srl"));
    qint32 proForma = 0, fattura = 0;
    // "libero" and "nullo" match no branch and keep both links at 0; the Nulls are written further
    // down.
    if (stato == QLatin1String("proforma"))
        proForma = m_d->proForma(7, 12, QDate(2024, 1, 31));
    else if (stato == QLatin1String("proformaEliminata"))
        proForma = 77;
    else if (stato == QLatin1String("fatturato"))
        fattura = m_d->fattura(7, 3, QDate(2024, 2, 1));
    // A charge of the same customer that must outlive every case. Written first, it has the lower
    // ID, which the order of the expected list relies on.
    const qint32 altro = m_d->addebito(7, 0, QDate(2024, 4, 1), QStringLiteral("Un altro"));
    const qint32 id = m_d->addebito(7, 0, QDate(2024, 5, 1), QStringLiteral("Canone"), fattura, proForma);
    // addebito() takes the links as numbers and cannot write a Null, so they are cleared
    // afterwards.
    if (stato == QLatin1String("nullo"))
        m_d->connessione()->Esegui(
            QStringLiteral(
                "UPDATE ImportiDaFatturare SET IDFatturaProForma = NULL, IDFatturaEmessa = NULL WHERE ID = ?"),
            {id});

    // Only asks: the charge is still there for the Elimina that follows.
    QCOMPARE(archivio().RifiutoEliminazione(id), rifiuto);
    try {
        archivio().Elimina(id);
        QVERIFY(rifiuto.isEmpty());
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), rifiuto);
    }
    // Compares the IDs instead of a count, so deleting the wrong charge would not pass for
    // deleting the right one.
    const QStringList rimasti = m_d->colonna(QStringLiteral("SELECT ID FROM ImportiDaFatturare ORDER BY ID"));
    QStringList attesi{QString::number(altro)};
    if (!rifiuto.isEmpty())
        attesi << QString::number(id);
    QCOMPARE(rimasti, attesi);
}

void TestArchivioImportiDaFatturare::notaProForma_data()
{
    // Both flags true describe a charge that was put in a pro-forma and later invoiced: it keeps
    // both links, and the invoice silences the note.
    QTest::addColumn<bool>("proForma");
    QTest::addColumn<bool>("fatturato");
    QTest::addColumn<QString>("nota");
    QTest::newRow("in una pro-forma") << true << false
                                      << QStringLiteral(
                                             "Importo inserito nella fattura pro-forma n. 12 del 31/01/2024");
    QTest::newRow("fatturato dalla pro-forma") << true << true << QString();
    QTest::newRow("senza pro-forma") << false << false << QString();
}

// Passes to NotaProForma the links as Leggi returned them, so the reading of both is checked along
// with the note.
void TestArchivioImportiDaFatturare::notaProForma()
{
    QFETCH(bool, proForma);
    QFETCH(bool, fatturato);
    QFETCH(QString, nota);

    m_d->cliente(7, QStringLiteral("Alfa srl"));
    // Number and date are those of the expected text; 0 stands for no pro-forma.
    const qint32 idProForma = proForma ? m_d->proForma(7, 12, QDate(2024, 1, 31)) : 0;
    const qint32 idFattura = fatturato ? m_d->fattura(7, 3, QDate(2024, 2, 1)) : 0;
    const qint32 id = m_d->addebito(7, 0, QDate(2024, 5, 1), QStringLiteral("Canone"), idFattura, idProForma);
    const std::optional<ImportoDaFatturare> letto = archivio().Leggi(id);
    QVERIFY(letto);
    QCOMPARE(archivio().NotaProForma(letto->riga.idProForma, letto->idFatturaEmessa), nota);
    // A pro-forma that is gone leaves no note.
    QCOMPARE(archivio().NotaProForma(idProForma + 100, 0), QString());
}

// A contribution is a percentage of the amount. When a fund's flag is set, its plain contribution
// is also added to the base of the other fund.
void TestArchivioImportiDaFatturare::contributi_data()
{
    QTest::addColumn<CasseContributi>("casse");
    QTest::addColumn<int>("tipoAddebito");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("testo");

    const QString mille = QStringLiteral("1000");
    // 4% of 1000 is 40,00. The second fund, at 0, leaves no text at all, and the text ends with a
    // space.
    QTest::newRow("una cassa al 4%") << casse("4", "0", false, false) << 0 << mille
                                     << QStringLiteral("+ INPS (40,00) ");
    // Each base is 1000 + 40 = 1040, and 4% of it is 41,60. The 40 added is the other fund's
    // contribution on the bare amount, so the two do not chase each other.
    QTest::newRow("due casse al 4%, entrambe assoggettate")
        << casse("4", "4", true, true) << 0 << mille << QStringLiteral("+ INPS (41,60) + INARCASSA (41,60) ");
    // The first flag alone raises the base of the second fund to 1040, giving 41,60; the first
    // fund stays on 1000, giving 40,00.
    QTest::newRow("due casse al 4%, solo la prima assoggettata")
        << casse("4", "4", true, false) << 0 << mille << QStringLiteral("+ INPS (40,00) + INARCASSA (41,60) ");
    // 2% of 10,25 is 0,205, rounded to 0,21. An unused first fund does not prevent the second from
    // being shown.
    QTest::newRow("solo la seconda cassa")
        << casse("0", "2", false, false) << 0 << QStringLiteral("10,25") << QStringLiteral("+ INARCASSA (0,21) ");
    // Kind 1 gives no contributions whatever the rates; a zero amount and two zero rates also give
    // an empty text instead of entries at 0,00.
    QTest::newRow("altro addebito: nessun contributo") << casse("4", "4", true, true) << 1 << mille << QString();
    QTest::newRow("importo zero") << casse("4", "4", true, true) << 0 << QStringLiteral("0") << QString();
    QTest::newRow("nessuna cassa") << casse("0", "0", true, true) << 0 << mille << QString();
}

// Needs no row in the queue: the text comes from the three values alone.
void TestArchivioImportiDaFatturare::contributi()
{
    // From here on this variable hides the casse() function of the same name.
    QFETCH(CasseContributi, casse);
    QFETCH(int, tipoAddebito);
    QFETCH(QString, importo);
    QFETCH(QString, testo);
    QCOMPARE(ArchivioImportiDaFatturare::TestoContributi(DittaAbbonamenti::euro(importo), tipoAddebito, casse), testo);
}

// Captions and values are compared as two separate texts, because they sit in two cells that must
// have the same number of lines.
void TestArchivioImportiDaFatturare::dettaglio_data()
{
    QTest::addColumn<bool>("periodo");
    QTest::addColumn<int>("tipoServizio");
    QTest::addColumn<bool>("sospeso");
    QTest::addColumn<QString>("etichette");
    QTest::addColumn<QString>("valori");

    // The end, 29/02/2024, is worked out for a leap year from the start of the period alone.
    QTest::newRow("canone di febbraio, cliente sospeso")
        << true << 2 << true << QStringLiteral("Inizio periodo:<BR>FinePeriodo:<BR>Tipo servizio:")
        << QStringLiteral("01/02/2024<BR>29/02/2024<BR>Rif. Feb.");
    // Without a period its two lines disappear from both cells, instead of staying as blanks.
    QTest::newRow("manuale senza periodo")
        << false << 0 << false << QStringLiteral("Tipo servizio:") << QStringLiteral("Manuale");
    // An origin without a known name keeps its caption and shows an empty value.
    QTest::newRow("origine sconosciuta") << false << 14 << false << QStringLiteral("Tipo servizio:") << QString();
}

// Builds the pane of one charge and looks for exact pieces of its HTML: captions, values, the
// warning for a blocked customer and the outer table.
void TestArchivioImportiDaFatturare::dettaglio()
{
    QFETCH(bool, periodo);
    QFETCH(int, tipoServizio);
    QFETCH(bool, sospeso);
    QFETCH(QString, etichette);
    QFETCH(QString, valori);

    // cliente() returns the ID of the address-book row, which is what RubricaVarie refers to; the
    // charge instead refers to the customer's code, 7. The lookup of the block has to go from one
    // to the other.
    const qint32 idRubrica = m_d->cliente(7, QStringLiteral("Alfa srl"));
    m_d->cliente(8, QStringLiteral("Beta spa"));
    if (sospeso)
        m_d->InserisciRiga(QStringLiteral("RubricaVarie"), {{"IDRubrica", idRubrica}, {"BloccaFatturazione", true}});
    else // another customer's block says nothing of this one
        m_d->InserisciRiga(QStringLiteral("RubricaVarie"),
                           {{"IDRubrica", idRubrica + 1}, {"BloccaFatturazione", true}});
    // addebito() writes a period in every case, so the rows without one have it cleared
    // afterwards.
    const qint32 id = m_d->addebito(7, tipoServizio, QDate(2024, 2, 1), QStringLiteral("Canone"));
    if (!periodo)
        m_d->connessione()->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET InizioPeriodo = "
                                                  "NULL, FinePeriodo = NULL WHERE ID = ?"),
                                   {id});

    const QString html = archivio().HtmlDettaglio(id);
    QVERIFY2(html.contains(QStringLiteral("<td width=\"50%\" class=\"TestoNormale\"><p>") + etichette +
                           QStringLiteral("</p></td>")),
             qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("<td width=\"40%\" class=\"TestoNormale\"><p align=\"left\">") + valori +
                           QStringLiteral("</p></td>")),
             qPrintable(html));
    const QString avviso = QStringLiteral("<font color=\"#FF0000\"><B>ATTENZIONE!!!<BR>Cliente "
                                          "bloccato</B></font>");
    // With a blocked customer the warning must stand in a centred cell across four columns; the
    // next check, on the bare warning, makes sure that for the others it is nowhere in the pane.
    QCOMPARE(html.contains(QStringLiteral("colspan=\"4\"><p align=\"center\">") + avviso + QStringLiteral("</p>")),
             sospeso);
    QCOMPARE(html.contains(avviso), sospeso);
    QVERIFY(html.startsWith(QStringLiteral("<div align=\"center\"><table border=\"0\" cellspacing=\"0\" "
                                           "cellpadding=\"0\">")));
    // No charge, no pane.
    QCOMPARE(archivio().HtmlDettaglio(id + 1), QString());
}

PROVA_MAIN(TestArchivioImportiDaFatturare)
} // namespace tst_archivioimportidafatturare

#include "tst_archivioimportidafatturare.moc"
