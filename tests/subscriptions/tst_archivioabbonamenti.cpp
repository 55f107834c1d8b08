// The subscriptions' store on a real company, without windows: a new
// subscription with and without its start-up charge, a saved one written over
// what was read (another PC's changes), the delete refused while charges
// point to it, the situation grid's rows and totals, the detail pane, and the
// change of service.
#include "support/DittaAbbonamenti.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "invoicing/LottiDocumenti.h"
#include "subscriptions/ArchivioAbbonamenti.h"
#include "subscriptions/GenerazioneAddebiti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_archivioabbonamenti {

namespace {

// Today for every test: 15 March 2024.
const QDateTime Adesso(QDate(2024, 3, 15), QTime(10, 30, 5));

// The fields of the charges of a subscription a test compares.
const QString CampiAddebito = QStringLiteral(
    "SELECT IDAbbonamento || '|' || codRubrica || '|' || codSiglaPrestazione || '|' || TipoServizio || '|' || "
    "ifnull(InizioPeriodo, '-') || '|' || ifnull(FinePeriodo, '-') || '|' || RigaInFattura || '|' || Importo || "
    "'|' || CodSiglaIva || '|' || CodPianoDeiConti || '|' || AliquotaIva || '|' || IDFatturaEmessa || '|' || "
    "IDFatturaProForma || '|' || TipoAddebito || '|' || DataSistema FROM ImportiDaFatturare ORDER BY ID");

} // namespace

// Each test writes through one ArchivioAbbonamenti object and checks the outcome through another
// one or with direct SQL on the tables, so a value that stayed in memory and missed the database
// would be noticed. The _data slots feed the slots of the same name, one run per row.
class TestArchivioAbbonamenti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovo_data();
    void nuovo();
    void nuovoSenzaProgramma();
    void primaFatturaDallaCoda();
    void esistente_data();
    void esistente();
    void importiManualiRegistrati();
    void elimina_data();
    void elimina();
    void situazione();
    void totali_data();
    void totali();
    void dettaglio_data();
    void dettaglio();
    void cambiaSiglaProgramma();
    void cambiaSiglaRifiutato_data();
    void cambiaSiglaRifiutato();

private:
    // Builds a new store at each call: what Leggi returns after a Salva cannot come from a member
    // of the object that did the saving.
    ArchivioAbbonamenti archivio() const { return ArchivioAbbonamenti(m_d->connessione()); }
    // A subscription of customer 7 to ASS as the card would give it.
    static Abbonamento scheda()
    {
        // The id is left at its default, since a new subscription gets it from Salva; nuovo sets
        // it afterwards before comparing. The start-up date, 1 March, lies before Adesso and the
        // service start, 1 April, after it, so a charge that took its period from the wrong date
        // would show.
        Abbonamento a;
        a.codRubrica = 7;
        a.riga.sigla = QStringLiteral("ASS");
        a.riga.dataAvviamento = QDate(2024, 3, 1);
        a.riga.dataInizio = QDate(2024, 4, 1);
        a.riga.note = QStringLiteral("Contratto dell'anno");
        // The array counts from 0: mesi[0] is January, which esistente reads back as Importo01,
        // and mesi[6] is July. The two amounts differ, so swapped months would not compare equal.
        a.riga.mesi[0] = Currency::daUnita(100);
        a.riga.mesi[6] = Currency::daUnita(50);
        a.riga.importiManuali = true;
        return a;
    }
    // Has no filter on the subscription, so the comparison in nuovo also fails when a charge too
    // many is written.
    QStringList addebiti() const { return m_d->colonna(CampiAddebito); }
    // Writes a charge straight into the queue, bypassing the store, for states the store would not
    // produce on request. The period start is a QVariant because a start-up charge may have none;
    // the two links are plain numbers, with 0 for no document, so a Null link needs an UPDATE
    // afterwards, as in situazione.
    qint32 addebito(qint32 idAbbonamento, int tipo, const QVariant &inizio, const QString &riga, const QString &importo,
                    qint32 fattura = 0, qint32 proForma = 0) const
    {
        return m_d->InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                                  {{QStringLiteral("IDAbbonamento"), idAbbonamento},
                                   {QStringLiteral("codRubrica"), 7},
                                   {QStringLiteral("codSiglaPrestazione"), QStringLiteral("ASS")},
                                   {QStringLiteral("TipoServizio"), tipo},
                                   {QStringLiteral("InizioPeriodo"), inizio},
                                   {QStringLiteral("RigaInFattura"), riga},
                                   {QStringLiteral("Importo"), DittaAbbonamenti::euro(importo).comeVariant()},
                                   {QStringLiteral("IDFatturaEmessa"), fattura},
                                   {QStringLiteral("IDFatturaProForma"), proForma}});
    }

    // Owned here and replaced by init() before every test function and every data row, so no row
    // sees what an earlier one wrote. Tests may therefore count on IDs starting from 1 and on
    // UPDATE or DELETE statements without a WHERE.
    std::unique_ptr<DittaAbbonamenti> m_d;
};

// Qt Test calls this before each data row as well as before each plain test. The VAT codes and the
// account are written first because the services name them.
void TestArchivioAbbonamenti::init()
{
    m_d = std::make_unique<DittaAbbonamenti>();
    m_d->siglaIva(QStringLiteral("22"), QStringLiteral("22"));
    m_d->siglaIva(QStringLiteral("10"), QStringLiteral("10"));
    m_d->conto(QStringLiteral("R01"));
    // VAT code 10 and account R01 differ from the defaults of prestazione(), 22 and no account, so
    // the charges expected in nuovo prove that both were taken from the service. The price, 25,
    // likewise differs from the start-up amounts, so it cannot be mistaken for them.
    m_d->prestazione(QStringLiteral("ASS"), QStringLiteral("Canone assistenza"), QStringLiteral("25"),
                     QStringLiteral("10"), QStringLiteral("R01"));
    // Second service, the target of the change of code; it keeps the default VAT code and has no
    // account.
    m_d->prestazione(QStringLiteral("WEB"), QStringLiteral("Sito web"), QStringLiteral("40"));
    m_d->cliente(7, QStringLiteral("Rossi Srl"));
}

// Runs after a failed test too, so the temporary company is released before the next init() builds
// another.
void TestArchivioAbbonamenti::cleanup()
{
    m_d.reset();
}

// With the start-up charge asked for, kinds 0 and 1 give a row without a period and with the text
// "Quota di avviamento", while kind 2 gives a row with a period and the year in its text. All of
// them have origin 13.
void TestArchivioAbbonamenti::nuovo_data()
{
    QTest::addColumn<int>("modalita");
    QTest::addColumn<bool>("avviamento");
    QTest::addColumn<QVariant>("importoAvviamento"); // of the service ASS
    QTest::addColumn<QStringList>("attesi");         // the charges, as CampiAddebito gives them

    // The common tail of the expected charges. The VAT code is padded on the left to five
    // characters, the 10% rate is stored with four implied decimals as 100000, the three zeros are
    // the invoice link, the pro-forma link and TipoAddebito, and the time is Adesso down to its
    // seconds.
    const QString resto = QStringLiteral("|   10|R01|100000|0|0|0|2024-03-15 10:30:05");
    QTest::newRow("senza avviamento") << 0 << false << QVariant(QStringLiteral("150")) << QStringList();
    QTest::newRow("anticipata") << 0 << true << QVariant(QStringLiteral("150"))
                                << QStringList{QStringLiteral("1|7|ASS|13|-|-|Canone assistenza - Quota di "
                                                              "avviamento|1500000") +
                                               resto};
    // A start-up amount of zero still writes the charge, with amount 0: the flag decides whether
    // there is a row, not the amount.
    QTest::newRow("posticipata, avviamento a zero")
        << 1 << true << QVariant(QStringLiteral("0"))
        << QStringList{QStringLiteral("1|7|ASS|13|-|-|Canone assistenza - Quota di avviamento|0") + resto};
    // An amount missing from the service must be stored as 0, not as Null: in SQL one Null operand
    // makes the whole || expression Null, and the expected text would not come out.
    QTest::newRow("posticipata, avviamento vuoto")
        << 1 << true << QVariant()
        << QStringList{QStringLiteral("1|7|ASS|13|-|-|Canone assistenza - Quota di avviamento|0") + resto};
    // The period starts on the day of the save, 15 March, not on the start-up date of 1 March nor
    // on the service start of 1 April, and closes with the year. 150,5 is stored as 1505000.
    QTest::newRow("annua: da oggi al 31/12") << 2 << true << QVariant(QStringLiteral("150,5"))
                                             << QStringList{QStringLiteral("1|7|ASS|13|2024-03-15|2024-12-31|Canone "
                                                                           "assistenza - Anno 2024|1505000") +
                                                            resto};
}

// Sets the start-up amount on the service, saves the card as new, then checks the whole
// subscription as read back and the whole charge queue.
void TestArchivioAbbonamenti::nuovo()
{
    QFETCH(int, modalita);
    QFETCH(bool, avviamento);
    QFETCH(QVariant, importoAvviamento);
    QFETCH(QStringList, attesi);

    // A null QVariant must reach the column as Null; passing it through euro() would turn the
    // "empty" row into a case on the conversion of an empty text.
    m_d->connessione()->Esegui(
        QStringLiteral("UPDATE Programmi SET ImportoAvviamento = ? WHERE SiglaProgramma = 'ASS'"),
        {importoAvviamento.isNull() ? QVariant() : DittaAbbonamenti::euro(importoAvviamento.toString()).comeVariant()});
    Abbonamento a = scheda();
    a.riga.modalita = modalita;
    // The empty second argument, in place of a subscription read earlier, is what marks this save
    // as a new one; esistente passes the one it read.
    const qint32 id = archivio().Salva(a, {}, avviamento, Adesso);
    // The expected charge texts begin with "1|", so this ID has to be the first of a new company.
    QCOMPARE(id, 1);
    // The assigned ID is the one difference allowed between the card and the stored row; with it
    // filled in, the two must be equal in all that the comparison covers.
    a.riga.id = id;
    QCOMPARE(archivio().Leggi(id), std::optional<Abbonamento>(a));
    QCOMPARE(addebiti(), attesi);
}

// A start-up charge that cannot be written leaves no subscription either.
void TestArchivioAbbonamenti::nuovoSenzaProgramma()
{
    // The code is in no service, so the text, VAT code and account of the start-up charge cannot
    // be found and Salva has to fail.
    Abbonamento a = scheda();
    a.riga.sigla = QStringLiteral("NESSUNO");
    try {
        archivio().Salva(a, {}, true, Adesso);
        QFAIL("salvato");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), ArchivioAbbonamenti::MessaggioProgrammaInesistente.arg(QStringLiteral("NESSUNO")));
    }
    // Both tables must be empty: the subscription and its charge are stored together or not at
    // all. A subscription left behind here would go without its start-up charge for good, since a
    // later save of an existing one does not create it.
    QCOMPARE(m_d->righe(QStringLiteral("Abbonamenti")), 0);
    QCOMPARE(m_d->righe(QStringLiteral("ImportiDaFatturare")), 0);
}

// The start-up charge and the month's charge of one VAT code and account
// make one VAT row of the customer's first invoice.
void TestArchivioAbbonamenti::primaFatturaDallaCoda()
{
    // The same VAT code and account will be on both charges; without that the invoice would have
    // reason to split them into two VAT rows.
    m_d->prestazione(QStringLiteral("CON"), QStringLiteral("Consulenza"), QStringLiteral("100"), QStringLiteral("22"),
                     QStringLiteral("R01"));
    m_d->connessione()->Esegui(
        QStringLiteral("UPDATE Programmi SET ImportoAvviamento = ? WHERE SiglaProgramma = 'CON'"),
        {DittaAbbonamenti::euro(QStringLiteral("150")).comeVariant()});
    // March is the one month with a value and the service starts on the 1st, so the generation for
    // March finds 100 to charge beside the start-up amount of 150.
    Abbonamento a = scheda();
    a.riga.sigla = QStringLiteral("CON");
    a.riga.dataInizio = QDate(2024, 3, 1);
    a.riga.mesi = DittaAbbonamenti::mesi(QStringLiteral("3:100"));
    archivio().Salva(a, {}, true, Adesso);

    // The order matters: Salva has queued the start-up charge, Genera now adds the month's charge,
    // and the batch run below invoices what it finds in the queue.
    GenerazioneAddebiti::Interlocutore generazione;
    generazione.numeroAddebiti = [](int) { return true; };
    QCOMPARE(int(GenerazioneAddebiti(m_d->connessione())
                     .Genera({.mese = 3, .anno = 2024, .adesso = [] { return Adesso; }}, generazione)
                     .esito),
             int(GenerazioneAddebiti::Esito::Generata));

    using namespace LottiDocumenti;
    // The invoice is dated on the last day of the month whose charges were generated, and
    // numbering starts from 1.
    Selezione s;
    s.dData = QDate(2024, 3, 31);
    s.nPrimoNumero = 1;
    s.azienda = ValoriAzienda::DaAzienda();
    MotoreLotti::Interlocutore lotto;
    // The run asks for confirmation through this callback; answering true lets it go on to the
    // outcome Eseguito.
    lotto.conferma = [](const QString &, int) { return true; };
    QCOMPARE(int(MotoreLotti(m_d->connessione()).Esegui(s, lotto).esito), int(MotoreLotti::Esito::Eseguito));
    // 150 + 100 = 250, stored as 2500000, and 22% of it is 55, stored as 550000. The query has no
    // WHERE, so a second VAT row would make the list longer and fail. The code is trimmed because
    // it is stored padded.
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT trim(CodSiglaIva) || '|' || CodPianoDeiConti || '|' || Imponibile "
                                         "|| '|' || Iva || '|' || Assoggettamento FROM FattureEmesseDettaglioIva")),
             QStringList{QStringLiteral("22|R01|2500000|550000|Totale importi al 22,00%")});
}

// Three kinds of outcome: saved, saved beside a change made elsewhere to a field the card left
// alone, and refused. After a refusal the stored values must be those of the other PC or the
// original ones, not those of the card.
void TestArchivioAbbonamenti::esistente_data()
{
    QTest::addColumn<QString>("altroPc");    // what another PC runs after the card read the row ("" nothing)
    QTest::addColumn<qint64>("cliente");     // the card's customer
    QTest::addColumn<QString>("rifiuto");    // "" saved
    QTest::addColumn<QString>("noteAttese"); // the stored notes afterwards
    QTest::addColumn<QString>("gennaio");    // the stored January value afterwards

    // The January value stays at 100,00 although importiManuali is switched off by the same save.
    QTest::newRow("salvato") << QString() << qint64(7) << QString() << QStringLiteral("Nuove note")
                             << QStringLiteral("100,00");
    // The card still holds January as it read it, 100, so it has nothing to write there: the 99
    // stored meanwhile (990000) must survive while the new notes go in.
    QTest::newRow("un altro campo cambiato da altri: resta il suo")
        << QStringLiteral("UPDATE Abbonamenti SET Importo01 = 990000") << qint64(7) << QString()
        << QStringLiteral("Nuove note") << QStringLiteral("99,00");
    // The refusals name the subscription: its service and its customer.
    QTest::newRow("le note cambiate da altri")
        << QStringLiteral("UPDATE Abbonamenti SET Note = 'Altre'") << qint64(7)
        << ArchivioAbbonamenti::MessaggioModificatoDaAltri.arg(QStringLiteral("\"ASS\""), QStringLiteral("7"))
        << QStringLiteral("Altre") << QStringLiteral("100,00");
    // The last two columns are null strings, not empty ones: esistente takes a null as "no row
    // left" and expects an empty list.
    QTest::newRow("eliminato da altri") << QStringLiteral("DELETE FROM Abbonamenti") << qint64(7)
                                        << ArchivioAbbonamenti::MessaggioAbbonamentoEliminato.arg(
                                               QStringLiteral("\"ASS\""), QStringLiteral("7"))
                                        << QString() << QString();
    // Needs no change from elsewhere: moving a saved subscription to another customer is refused
    // by itself, and the new notes sent along with it are not stored either.
    QTest::newRow("cliente cambiato") << QString() << qint64(8) << ArchivioAbbonamenti::MessaggioClienteModificato
                                      << QStringLiteral("Contratto dell'anno") << QStringLiteral("100,00");
}

// Plays the card's sequence: read, change by another PC, edit, save against what was read.
// Accepted and refused rows share the checks on the stored notes and January value.
void TestArchivioAbbonamenti::esistente()
{
    QFETCH(QString, altroPc);
    QFETCH(qint64, cliente);
    QFETCH(QString, rifiuto);
    QFETCH(QString, noteAttese);
    QFETCH(QString, gennaio);

    // Saved without the start-up charge, so that the queue is empty and the count at the end can
    // only grow through the second save.
    const qint32 id = archivio().Salva(scheda(), {}, false, Adesso);
    // Kept unchanged as the "before" of the save; the edits go to a copy. It must be read before
    // the other PC writes, or there would be no conflict to detect.
    const Abbonamento letto = *archivio().Leggi(id);
    if (!altroPc.isEmpty())
        m_d->altroPc()->Esegui(altroPc);
    Abbonamento a = letto;
    // Equal to the customer already stored in every row but the last.
    a.codRubrica = cliente;
    a.riga.note = QStringLiteral("Nuove note");
    a.riga.importiManuali = false;
    a.riga.modalita = RigheRubrica::Abbonamento::Annua;
    a.riga.dataFine = QDate(2025, 3, 31);
    try {
        // The start-up charge is asked for here on purpose: for a subscription that already exists
        // the request must have no effect, as the final count shows. The ID returned is the one it
        // already had.
        QCOMPARE(archivio().Salva(a, letto, true, Adesso), id);
        // Reached when Salva accepted the change; if the row expected a refusal, the test fails
        // here and prints the message that should have come.
        QVERIFY2(rifiuto.isEmpty(), qPrintable(rifiuto));
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), rifiuto);
    }
    // isNull() tells a deleted row from a row with empty notes: the first expects no text at all,
    // the second would expect one empty text.
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT Note FROM Abbonamenti")),
             noteAttese.isNull() ? QStringList() : QStringList{noteAttese});
    // Read as a bare column, the amount comes out as "100,00"; inside the || of CampiAddebito an
    // amount shows its stored integer instead, as in 1500000 for 150.
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT Importo01 FROM Abbonamenti")),
             gennaio.isNull() ? QStringList() : QStringList{gennaio});
    // Checks the edited fields that the two queries above do not cover; after a refusal they have
    // no new value to compare.
    if (rifiuto.isEmpty()) {
        const Abbonamento salvato = *archivio().Leggi(id);
        QCOMPARE(salvato.riga.importiManuali, false);
        QCOMPARE(salvato.riga.modalita, int(RigheRubrica::Abbonamento::Annua));
        QCOMPARE(salvato.riga.dataFine, QDate(2025, 3, 31));
    }
    // An existing subscription never gets a start-up charge.
    QCOMPARE(m_d->righe(QStringLiteral("ImportiDaFatturare")), 0);
}

// The answer has three states: a stored true or false, or an empty optional when nothing is
// recorded. A Null column and an ID without a subscription give the same empty answer, so a caller
// cannot tell them apart by it.
void TestArchivioAbbonamenti::importiManualiRegistrati()
{
    const qint32 id = archivio().Salva(scheda(), {}, false, Adesso);
    QCOMPARE(archivio().ImportiManualiRegistrati(id), std::optional<bool>(true));
    m_d->connessione()->Esegui(QStringLiteral("UPDATE Abbonamenti SET ImportiManuali = NULL"));
    QCOMPARE(archivio().ImportiManualiRegistrati(id), std::optional<bool>());
    QCOMPARE(archivio().ImportiManualiRegistrati(99), std::optional<bool>());
}

// One charge is enough to refuse the delete, whatever its state: free, in a pro-forma or invoiced.
void TestArchivioAbbonamenti::elimina_data()
{
    QTest::addColumn<int>("fattura");  // of the one charge; -1 no charge
    QTest::addColumn<int>("proForma"); // of the one charge
    QTest::addColumn<bool>("eliminato");

    QTest::newRow("senza importi") << -1 << 0 << true;
    QTest::newRow("un importo libero") << 0 << 0 << false;
    QTest::newRow("un importo in una pro-forma") << 0 << 3 << false;
    QTest::newRow("un importo fatturato") << 5 << 3 << false;
}

// Checks the question (HaImporti) and the action (Elimina) on the same data, since the two must
// agree.
void TestArchivioAbbonamenti::elimina()
{
    QFETCH(int, fattura);
    QFETCH(int, proForma);
    QFETCH(bool, eliminato);

    // Two subscriptions of the same customer to the same service. The second has a charge in every
    // row, so a search by customer or service instead of by IDAbbonamento would refuse the delete
    // in the row "senza importi".
    const qint32 id = archivio().Salva(scheda(), {}, false, Adesso);
    const qint32 altro = archivio().Salva(scheda(), {}, false, Adesso);
    addebito(altro, 1, QDate(2024, 1, 1), QStringLiteral("Gennaio"), QStringLiteral("10"));
    // With -1 no charge is written, which is different from 0, a charge not yet invoiced.
    if (fattura >= 0)
        addebito(id, 1, QDate(2024, 1, 1), QStringLiteral("Gennaio"), QStringLiteral("10"), fattura, proForma);
    QCOMPARE(archivio().HaImporti(id), !eliminato);
    try {
        archivio().Elimina(id);
        // When the delete goes through although a refusal was expected, this line fails the test;
        // the catch covers the opposite case.
        QVERIFY(eliminato);
    } catch (const Errore &e) {
        QVERIFY(!eliminato);
        QCOMPARE(e.Numero(), ArchivioAbbonamenti::Rifiutata);
        QCOMPARE(e.Descrizione(), ArchivioAbbonamenti::MessaggioImportiPresenti);
    }
    QCOMPARE(archivio().Leggi(id).has_value(), !eliminato);
    QVERIFY(archivio().Leggi(altro).has_value());
    // The other subscription's charge plus, when there was one, the charge of this subscription:
    // neither a refused nor a completed delete may touch the queue.
    QCOMPARE(m_d->righe(QStringLiteral("ImportiDaFatturare")), fattura >= 0 ? 2 : 1);
}

// The rows are written out of order on purpose, with every kind of link, to check the sorting, the
// captions and the totals of the grid together.
void TestArchivioAbbonamenti::situazione()
{
    const qint32 id = archivio().Salva(scheda(), {}, false, Adesso);
    const qint32 altro = archivio().Salva(scheda(), {}, false, Adesso);
    // In a pro-forma but without an invoice: the grid must answer "No" and count the amount as
    // still to be invoiced.
    addebito(id, 2, QDate(2024, 2, 1), QStringLiteral("Febbraio"), QStringLiteral("20"), 0, 4);
    // Has both links; the invoice decides, so this is the one row that answers "Sì".
    addebito(id, 1, QDate(2024, 1, 1), QStringLiteral("Gennaio"), QStringLiteral("1.000"), 9, 4);
    addebito(id, 13, QVariant(), QStringLiteral("Avviamento"), QStringLiteral("150"));
    // Same period start as the January charge but written later: origin 0 has to bring it before
    // origin 1. Its missing text must leave an empty cell without dropping the row.
    addebito(id, 0, QDate(2024, 1, 1), QString(), QStringLiteral("5,5"));
    // Belongs to the other subscription, so neither its row nor its 7,00 may appear below.
    addebito(altro, 3, QDate(2024, 3, 1), QStringLiteral("Di un altro"), QStringLiteral("7"));
    // A row written before the link existed holds Null: not invoiced.
    const qint32 nullo = addebito(id, 14, QDate(2024, 3, 1), QStringLiteral("Codice ignoto"), QStringLiteral("1"));
    m_d->connessione()->Esegui(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = NULL WHERE ID = ?"),
                               {nullo});

    const QList<RigaSituazione> righe = archivio().Situazione(id);
    QStringList testi;
    for (const RigaSituazione &r : righe)
        testi << QStringList{r.TipoServizio(), r.descrizione, r.importo.formatta(QStringLiteral("#,##0.00")),
                             r.FatturaEmessa()}
                     .join(QLatin1Char('|'));
    // Order: no period start first, then by start date, and by origin where the dates are equal.
    // Origin 14 has no caption and gives an empty first cell, but its row is still listed.
    QCOMPARE(testi,
             (QStringList{QStringLiteral("Avviamento|Avviamento|150,00|No"), QStringLiteral("Manuale||5,50|No"),
                          QStringLiteral("Rif. Gen.|Gennaio|1.000,00|Sì"),
                          QStringLiteral("Rif. Feb.|Febbraio|20,00|No"), QStringLiteral("|Codice ignoto|1,00|No")}));
    // Still to be invoiced: 150 + 5,50 + 20 + 1 = 176,50, including the row with the Null link.
    // Invoiced: 1.000.
    const TotaliSituazione t = CalcolaTotaliSituazione(righe);
    QCOMPARE(TestoTotaleSituazione(t.daFatturare), QStringLiteral("Euro 176,50"));
    QCOMPARE(TestoTotaleSituazione(t.fatturato), QStringLiteral("Euro 1.000,00"));
    // An unknown ID gives an empty list, not an error.
    QCOMPARE(archivio().Situazione(99), QList<RigaSituazione>());
}

// Without rows both totals are 0,00. Negative amounts are subtracted: 10 - 2,5 = 7,50 still to be
// invoiced, with the invoiced 1.234,56 kept apart.
void TestArchivioAbbonamenti::totali_data()
{
    QTest::addColumn<QStringList>("righe"); // "amount|invoiced"
    QTest::addColumn<QString>("daFatturare");
    QTest::addColumn<QString>("fatturato");

    QTest::newRow("nessuna riga") << QStringList() << QStringLiteral("0,00") << QStringLiteral("0,00");
    QTest::newRow("tutte fatturate") << QStringList{QStringLiteral("10|1"), QStringLiteral("2,5|1")}
                                     << QStringLiteral("0,00") << QStringLiteral("12,50");
    QTest::newRow("miste, negative comprese")
        << QStringList{QStringLiteral("10|0"), QStringLiteral("-2,5|0"), QStringLiteral("1.234,56|1")}
        << QStringLiteral("7,50") << QStringLiteral("1.234,56");
}

// Works on rows built in memory: the totals need the amount and the invoiced mark, so the other
// fields stay at their defaults.
void TestArchivioAbbonamenti::totali()
{
    QFETCH(QStringList, righe);
    QFETCH(QString, daFatturare);
    QFETCH(QString, fatturato);

    QList<RigaSituazione> r;
    for (const QString &riga : righe) {
        const QStringList parti = riga.split(QLatin1Char('|'));
        RigaSituazione s;
        s.importo = DittaAbbonamenti::euro(parti.at(0));
        s.fatturata = parti.at(1) == QLatin1String("1");
        r << s;
    }
    const TotaliSituazione t = CalcolaTotaliSituazione(r);
    QCOMPARE(t.daFatturare.formatta(), daFatturare);
    QCOMPARE(t.fatturato.formatta(), fatturato);
}

// Out of service means no end date together with a start that is missing or later than today. With
// today at 15 March 2024, a start on the 16th counts as out and one on the 15th does not.
void TestArchivioAbbonamenti::dettaglio_data()
{
    QTest::addColumn<QDate>("avviamento");
    QTest::addColumn<QDate>("inizio");
    QTest::addColumn<QDate>("fine");
    QTest::addColumn<bool>("fuoriAssistenza");

    const QDate oggi = Adesso.date();
    QTest::newRow("senza date") << QDate() << QDate() << QDate() << true;
    QTest::newRow("inizio domani, senza fine") << QDate(2024, 1, 1) << oggi.addDays(1) << QDate() << true;
    QTest::newRow("inizio oggi, senza fine") << QDate() << oggi << QDate() << false;
    QTest::newRow("inizio passato, senza fine") << QDate() << QDate(2023, 1, 1) << QDate() << false;
    QTest::newRow("con fine, senza inizio") << QDate() << QDate() << QDate(2024, 12, 31) << false;
    // An end date already past does not give the out-of-service notice; the pane shows that date
    // in red instead.
    QTest::newRow("con fine passata") << QDate() << QDate(2022, 1, 1) << QDate(2023, 12, 31) << false;
}

// Saves the three dates, reads them back through Date() and checks the pane as text; today is
// passed in, so the result does not hang on the real clock.
void TestArchivioAbbonamenti::dettaglio()
{
    QFETCH(QDate, avviamento);
    QFETCH(QDate, inizio);
    QFETCH(QDate, fine);
    QFETCH(bool, fuoriAssistenza);

    Abbonamento a = scheda();
    a.riga.dataAvviamento = avviamento;
    a.riga.dataInizio = inizio;
    a.riga.dataFine = fine;
    const qint32 id = archivio().Salva(a, {}, false, Adesso);
    const QString html = HtmlDettaglioAbbonamento(archivio().Date(id), Adesso.date());

    // An empty date is a blank, so that every value stays on its caption's line.
    const auto data = [](const QDate &d) {
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("&nbsp;");
    };
    // Red and bold serve two purposes in the pane: the end-date caption with its value, and the
    // out-of-service notice.
    const QString rosso = QStringLiteral("<B><FONT COLOR=\"#FF0000\">%1</FONT></B>");
    // Captions and values are in two separate cells, lined up by their <BR> alone. The cell keeps
    // its second <BR> even when no end date follows, so both cells have the same number of lines.
    QVERIFY2(html.contains(
                 QStringLiteral("<P STYLE=\"white-space:nowrap\">Data avviamento:<BR>Inizio assistenza:<BR>") +
                 (fine.isValid() ? rosso.arg(QStringLiteral("Fine assistenza:")) : QString()) + QStringLiteral("</P>")),
             qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("<P ALIGN=\"right\" STYLE=\"white-space:nowrap\">") + data(avviamento) +
                           QStringLiteral("<BR>") + data(inizio) + QStringLiteral("<BR>") +
                           (fine.isValid() ? rosso.arg(data(fine)) : QString()) + QStringLiteral("</P>")),
             qPrintable(html));
    // Compared with the flag in both directions, so a notice that should not be there fails as
    // well.
    QCOMPARE(html.contains(rosso.arg(QStringLiteral("Fuori Assistenza"))), fuoriAssistenza);
    QVERIFY(html.contains(QStringLiteral("CELLSPACING=\"0\" CELLPADDING=\"0\"")));
    QVERIFY(html.contains(QStringLiteral("<TD COLSPAN=\"4\" WIDTH=\"90%\"")));

    // No subscription: no pane.
    QCOMPARE(HtmlDettaglioAbbonamento(archivio().Date(99), Adesso.date()), QString());
}

// Follows one subscription through two changes of service, checking the stored code, the "code
// description" text shown for it and the charge already written.
void TestArchivioAbbonamenti::cambiaSiglaProgramma()
{
    // Saved with its start-up charge, so that a charge carrying the old code exists when the
    // service changes.
    const qint32 id = archivio().Salva(scheda(), {}, true, Adesso);
    QCOMPARE(archivio().SiglaProgrammaCorrente(id), QStringLiteral("ASS Canone assistenza"));
    QCOMPARE(archivio().Programmi(),
             (QStringList{QStringLiteral("ASS Canone assistenza"), QStringLiteral("WEB Sito web")}));

    // The method takes the bare code, while Programmi() and SiglaProgrammaCorrente() give code and
    // description joined by a space.
    archivio().CambiaSiglaProgramma(id, QStringLiteral("WEB"));
    QCOMPARE(archivio().Leggi(id)->riga.sigla, QStringLiteral("WEB"));
    QCOMPARE(archivio().SiglaProgrammaCorrente(id), QStringLiteral("WEB Sito web"));
    QCOMPARE(archivio().DescrizioneProgramma(QStringLiteral("WEB")), QStringLiteral("Sito web"));
    // The start-up charge keeps the code it was written with.
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT codSiglaPrestazione FROM ImportiDaFatturare")),
             QStringList{QStringLiteral("ASS")});

    // A code with an apostrophe is a value like any other.
    m_d->prestazione(QStringLiteral("L'ALTRO"), QStringLiteral("Con apostrofo"), QStringLiteral("1"));
    archivio().CambiaSiglaProgramma(id, QStringLiteral("L'ALTRO"));
    QCOMPARE(archivio().SiglaProgrammaCorrente(id), QStringLiteral("L'ALTRO Con apostrofo"));
}

// Refusals come in two kinds: there is no subscription to change, or the new code is not among the
// services.
void TestArchivioAbbonamenti::cambiaSiglaRifiutato_data()
{
    QTest::addColumn<bool>("esistente"); // the subscription (else Id 0)
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QString>("rifiuto");

    QTest::newRow("nessun abbonamento") << false << QStringLiteral("WEB")
                                        << ArchivioAbbonamenti::MessaggioNessunAbbonamento;
    // Set between quotes in an SQL text, this code would make a condition true for every service.
    // It must be compared as one whole value, match none, and come back unaltered in the message.
    QTest::newRow("programma inesistente")
        << true << QStringLiteral("X' OR '1'='1")
        << ArchivioAbbonamenti::MessaggioProgrammaInesistente.arg(QStringLiteral("X' OR '1'='1"));
}

void TestArchivioAbbonamenti::cambiaSiglaRifiutato()
{
    QFETCH(bool, esistente);
    QFETCH(QString, sigla);
    QFETCH(QString, rifiuto);

    // The subscription is saved in both rows, so even when the target is ID 0 there is a stored
    // code that a wrong update would alter.
    const qint32 id = archivio().Salva(scheda(), {}, false, Adesso);
    const qint32 bersaglio = esistente ? id : 0;
    try {
        archivio().CambiaSiglaProgramma(bersaglio, sigla);
        QFAIL("cambiato");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), rifiuto);
    }
    // Reading the current service of ID 0 is refused with the same message as changing it, instead
    // of returning an empty text.
    if (!esistente) {
        try {
            archivio().SiglaProgrammaCorrente(0);
            QFAIL("letto");
        } catch (const Errore &e) {
            QCOMPARE(e.Descrizione(), ArchivioAbbonamenti::MessaggioNessunAbbonamento);
        }
    }
    // After either refusal the one stored subscription still has its first code.
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT codSiglaProgramma FROM Abbonamenti")),
             QStringList{QStringLiteral("ASS")});
}

PROVA_MAIN(TestArchivioAbbonamenti)
} // namespace tst_archivioabbonamenti

#include "tst_archivioabbonamenti.moc"
