// The delegation register's store on a real hub database: which flows each
// reader of the hub's runs takes (in force by its dates, suspended, by
// direction), the duplicates of tax code and VAT number on every save, a
// save over another PC's change, values with apostrophes, deletes.
#include "support/HubDiProva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "sdihub/ArchivioDeleghe.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_archiviodeleghe {

namespace {

// Fixed reference day handed to the readers that take a date, so the results do not depend on the
// day the tests run.
const QDate Oggi(2024, 3, 15);

// Turns a day offset into a column value: -1 gives 14 March 2024, 0 the reference day itself. 99
// is reserved for an invalid QVariant, stored as Null, so no row can ask for a date really 99 days
// away.
QVariant giorno(int scarto)
{
    return scarto == 99 ? QVariant() : QVariant(Oggi.addDays(scarto));
}

} // namespace

// Each test seeds rows through the fixture and then builds an ArchivioDeleghe without arguments,
// which finds the same rows. The fixture must therefore exist before the store is used.
class TestArchivioDeleghe : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after each data row, not just each function, so the
    // rows of a data-driven test never see one another's records.
    void init();
    void cleanup();
    void inVigore_data();
    void inVigore();
    void direzioni_data();
    void direzioni();
    void partitaIva();
    void flussiNumero();
    void doppioni_data();
    void doppioni();
    void salvaSuModificaAltroPc();
    void apostrofi();
    void flussoDiDelegaEliminata();
    void eliminaConFlussi();

private:
    // Owns the hub of the running test; null outside the span between init and cleanup.
    std::unique_ptr<HubDiProva> m_h;
};

void TestArchivioDeleghe::init()
{
    m_h = std::make_unique<HubDiProva>();
}

void TestArchivioDeleghe::cleanup()
{
    // Destroyed here rather than by the next assignment in init, which would build the new fixture
    // while the old one was still alive.
    m_h.reset();
}

// One flow towards SdI; its dates and suspension decide whether the clients'
// run takes the sender's package. 99: the date left empty (Null).
void TestArchivioDeleghe::inVigore_data()
{
    QTest::addColumn<int>("inizio");
    QTest::addColumn<int>("fine");
    QTest::addColumn<bool>("sospeso");
    QTest::addColumn<bool>("valido");
    // Both ends are inclusive: a flow that starts and ends on 15 March is in force on that day.
    QTest::newRow("da oggi a oggi") << 0 << 0 << false << true;
    QTest::newRow("da ieri a domani") << -1 << 1 << false << true;
    // A start of 16 March keeps the flow out even though it has no end.
    QTest::newRow("da domani") << 1 << 99 << false << false;
    // An empty start means no lower limit, so only the end date counts, and today still falls
    // within it.
    QTest::newRow("inizio vuoto, fine oggi") << 99 << 0 << false << true;
    QTest::newRow("finita ieri") << -10 << -1 << false << false;
    QTest::newRow("inizio vuoto, finita ieri") << 99 << -1 << false << false;
    QTest::newRow("fine vuota") << -10 << 99 << false << true;
    QTest::newRow("entrambe vuote") << 99 << 99 << false << true;
    // Suspension wins over the dates: this flow runs from 14 to 16 March and is still not taken.
    QTest::newRow("in vigore ma sospesa") << -1 << 1 << true << false;
    QTest::newRow("entrambe vuote ma sospesa") << 99 << 99 << true << false;
}

// Stores one flow with the row's dates and asks two readers about it, one by the company's tax
// code and one by the folder number. Both must apply the same rule of validity.
void TestArchivioDeleghe::inVigore()
{
    QFETCH(int, inizio);
    QFETCH(int, fine);
    QFETCH(bool, sospeso);
    QFETCH(bool, valido);
    // The returned ID ties the flow below to its delegation.
    const qint32 d = m_h->delega(QStringLiteral("01234567890"), QStringLiteral("01234567890"), "Alfa srl");
    m_h->flusso(d, {{"DataDelega", giorno(inizio)},
                    {"ScadenzaDelega", giorno(fine)},
                    {"Sospensione", sospeso},
                    {"PathCartella", "C001"},
                    {"TipoFlussoMittente", 1},
                    {"TipoFlussoDestinatario", 2}});
    // Created after the rows are in place; the expected count is 1 or 0 because the hub holds a
    // single flow.
    ArchivioDeleghe a;
    QCOMPARE(a.FlussiVersoSdI(QStringLiteral("01234567890"), Oggi).size(), valido ? 1 : 0);
    QCOMPARE(a.FlussiNumero(QStringLiteral("C001"), Oggi).size(), valido ? 1 : 0);
    // Another company's flows never count.
    QCOMPARE(a.FlussiVersoSdI(QStringLiteral("09876543210"), Oggi).size(), 0);
}

// Each direction pair of a flow in force, and the readers that take it.
void TestArchivioDeleghe::direzioni_data()
{
    QTest::addColumn<int>("mittente");
    QTest::addColumn<int>("destinatario");
    QTest::addColumn<QString>("sigla");
    // True in the rows whose recipient is 2, whatever the sender, including a sender not chosen
    // (0).
    QTest::addColumn<bool>("versoSdI");
    // True only in the rows that go from client to client (1 and 1); the program label does not
    // change it.
    QTest::addColumn<bool>("copia");
    // Depends on the label as well as on the direction. A sender of 2 gives a channel in both of
    // its rows. With sender 1, Velmorasti gives one only towards SdI and Quintar gives one towards
    // the client, while Norvel gives none.
    QTest::addColumn<bool>("canale");
    QTest::newRow("cliente -> SdI (Norvel)") << 1 << 2 << "Norvel" << true << false << false;
    QTest::newRow("cliente -> SdI (Velmorasti)") << 1 << 2 << "Velmorasti" << true << false << true;
    QTest::newRow("cliente -> cliente") << 1 << 1 << "Norvel" << false << true << false;
    QTest::newRow("SdI -> cliente") << 2 << 1 << "Norvel" << false << false << true;
    // A flow can serve two readers at once: with 2 and 2 it counts as going to SdI and also as a
    // channel from it.
    QTest::newRow("SdI -> SdI") << 2 << 2 << "Norvel" << true << false << true;
    QTest::newRow("cliente -> cliente (Quintar)") << 1 << 1 << "Quintar" << false << true << true;
    QTest::newRow("cliente -> cliente (Velmorasti)") << 1 << 1 << "Velmorasti" << false << true << false;
    QTest::newRow("non scelto -> SdI") << 0 << 2 << "Norvel" << true << false << false;
    QTest::newRow("non scelti") << 0 << 0 << "Norvel" << false << false << false;
}

// Stores one flow with the row's directions and label, then checks that each of the three readers
// either finds it or not, as its column says.
void TestArchivioDeleghe::direzioni()
{
    QFETCH(int, mittente);
    QFETCH(int, destinatario);
    QFETCH(QString, sigla);
    QFETCH(bool, versoSdI);
    QFETCH(bool, copia);
    QFETCH(bool, canale);
    const qint32 d = m_h->delega(QStringLiteral("01234567890"), QStringLiteral("01234567890"), "Alfa srl");
    // Started 30 days earlier, with no end and no suspension, so the dates cannot decide the
    // outcome and only the directions and the label do.
    m_h->flusso(d, {{"DataDelega", Oggi.addDays(-30)},
                    {"PathCartella", "C001"},
                    {"SiglaProgramma", sigla},
                    {"TipoFlussoMittente", mittente},
                    {"TipoFlussoDestinatario", destinatario}});
    ArchivioDeleghe a;
    QCOMPARE(!a.FlussiVersoSdI(QStringLiteral("01234567890"), Oggi).isEmpty(), versoSdI);
    QCOMPARE(!a.FlussiCopiaFatture(QStringLiteral("01234567890"), Oggi).isEmpty(), copia);
    const QList<CanaleCliente> canali = a.CanaliDaSdI(QStringLiteral("01234567890"), Oggi);
    QCOMPARE(!canali.isEmpty(), canale);
    // The first element exists only when a channel is expected; the comparison above has already
    // ended the test if the list disagreed. The channel carries the recipient's code, the label
    // and the folder number: the row from SdI to a client gives 1, Norvel and C001.
    if (canale)
        QCOMPARE(canali.first(), (CanaleCliente{destinatario, sigla, QStringLiteral("C001")}));
}

void TestArchivioDeleghe::partitaIva()
{
    // Tax code and VAT number differ here, so the lookup has to return the stored tax code and
    // cannot pass by echoing its argument.
    m_h->delega(QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("01234567890"), "Rossi Mario");
    // Stored without a VAT number on purpose: a lookup with an empty value would have this row to
    // hit if empty were compared with empty.
    m_h->delega(QStringLiteral("09876543210"), QString(), "Beta spa");
    ArchivioDeleghe a;
    // The recipient's VAT number names the company; its flows are not looked at.
    QCOMPARE(a.IdentificativoDaPartitaIva(QStringLiteral("01234567890")), QStringLiteral("RSSMRA80A01H501U"));
    // An unknown number gives an empty string, not an error. QString compares null and empty as
    // equal, so the check accepts either.
    QCOMPARE(a.IdentificativoDaPartitaIva(QStringLiteral("11111111111")), QString());
    // An empty VAT number names nobody.
    QCOMPARE(a.IdentificativoDaPartitaIva(QString()), QString());
}

// Two delegations share the folder number C001, so the reader has to tell them apart by date and
// return each flow together with its own delegation.
void TestArchivioDeleghe::flussiNumero()
{
    const qint32 alfa = m_h->delega(QStringLiteral("01234567890"), QStringLiteral("01234567890"), "Alfa srl");
    const qint32 beta = m_h->delega(QStringLiteral("09876543210"), QStringLiteral("09876543210"), "Beta spa");
    m_h->flusso(alfa, {{"PathCartella", "C001"}, {"TipoFlussoMittente", 1}, {"TipoFlussoDestinatario", 2}});
    // Ended on 14 March, one day before the reference day: left out when a day is given, but
    // counted when the day is a null QDate.
    m_h->flusso(beta, {{"PathCartella", "C001"},
                       {"ScadenzaDelega", Oggi.addDays(-1)},
                       {"TipoFlussoMittente", 2},
                       {"TipoFlussoDestinatario", 1}});
    // Another folder number, which must stay out of both counts for C001.
    m_h->flusso(beta, {{"PathCartella", "C002"}, {"TipoFlussoMittente", 1}, {"TipoFlussoDestinatario", 2}});
    ArchivioDeleghe a;
    const QList<FlussoConDelega> inVigore = a.FlussiNumero(QStringLiteral("C001"), Oggi);
    QCOMPARE(inVigore.size(), 1);
    QCOMPARE(inVigore.first().delega.nominativo, QStringLiteral("Alfa srl"));
    // The stored code 2 comes back as the SdI value of the enumeration.
    QCOMPARE(inVigore.first().flusso.destinatario, TipoFlusso::SdI);
    // Without a day: every flow of the number that is not suspended.
    QCOMPARE(a.FlussiNumero(QStringLiteral("C001"), QDate()).size(), 2);
}

// A delegation saved against one already stored: Alfa (tax code
// 01234567890, VAT number 01234567890) and Gamma (no VAT number).
void TestArchivioDeleghe::doppioni_data()
{
    QTest::addColumn<bool>("caricata"); // the saved delegation is Beta, loaded and changed
    QTest::addColumn<QString>("codiceFiscale");
    QTest::addColumn<QString>("partitaIva");
    // Empty when the save must succeed; otherwise the exact text of the refusal.
    QTest::addColumn<QString>("messaggio");
    // The expected texts are taken from the store's own constants, so rewording a message does not
    // break the rows.
    const QString cf = ArchivioDeleghe::MessaggioCodiceFiscaleEsistente;
    const QString pi = ArchivioDeleghe::MessaggioPartitaIvaEsistente;
    QTest::newRow("nuova, diversa") << false << "RSSMRA80A01H501U"
                                    << "11111111111"
                                    << "";
    QTest::newRow("nuova, stesso codice fiscale") << false << "01234567890"
                                                  << "11111111111" << cf;
    QTest::newRow("nuova, codice fiscale di Gamma con spazi e minuscole") << false << " gmmgnn70a41f205x "
                                                                          << "" << cf; // (none stored with it)
    QTest::newRow("nuova, stessa partita iva") << false << "RSSMRA80A01H501U"
                                               << "01234567890" << pi;
    // Gamma has no VAT number either, and two missing numbers are not a duplicate.
    QTest::newRow("nuova, partita iva vuota come Gamma") << false << "RSSMRA80A01H501U"
                                                         << ""
                                                         << "";
    // Three spaces count as an empty number, so this row is accepted like the one before.
    QTest::newRow("nuova, partita iva di soli spazi") << false << "RSSMRA80A01H501U"
                                                      << "   "
                                                      << "";
    // A loaded delegation must not be reported as a duplicate of its own stored row.
    QTest::newRow("caricata, invariata") << true << "09876543210"
                                         << "09876543210"
                                         << "";
    // The trailing space is ignored in the comparison, so the code still equals Alfa's.
    QTest::newRow("caricata, codice fiscale di Alfa") << true << "01234567890 "
                                                      << "09876543210" << cf;
    QTest::newRow("caricata, partita iva di Alfa") << true << "09876543210"
                                                   << "01234567890" << pi;
}

// Checks the same duplicate twice: first through CercaDoppione, which only reports it, then
// through Salva, which must refuse by itself with the same message.
void TestArchivioDeleghe::doppioni()
{
    QFETCH(bool, caricata);
    QFETCH(QString, codiceFiscale);
    QFETCH(QString, partitaIva);
    QFETCH(QString, messaggio);
    m_h->delega(QStringLiteral("01234567890"), QStringLiteral("01234567890"), "Alfa srl");
    const qint32 beta = m_h->delega(QStringLiteral("09876543210"), QStringLiteral("09876543210"), "Beta spa");
    m_h->delega(QStringLiteral("GMMGNN70A41F205X"), QString(), "Gamma");
    ArchivioDeleghe a;
    // Stays default-constructed for a new delegation; for a loaded one it holds the record as
    // read, which Salva takes as its second argument.
    Delega letto;
    Delega d;
    if (caricata) {
        letto = *a.Leggi(beta);
        d = letto;
    }
    d.identificativoFiscale = codiceFiscale;
    d.partitaIva = partitaIva;
    d.nominativo = QStringLiteral("Nuova");
    QCOMPARE(ArchivioDeleghe::MessaggioDoppione(a.CercaDoppione(d)), messaggio);
    // Three delegations are stored at this point. A new one brings the count to 4; a loaded one
    // leaves it at 3, since it updates its own row.
    const int prima = m_h->righeHub(QStringLiteral("Deleghe"));
    if (messaggio.isEmpty()) {
        const qint32 id = a.Salva(d, letto);
        QCOMPARE(a.Leggi(id)->identificativoFiscale, codiceFiscale);
        QCOMPARE(m_h->righeHub(QStringLiteral("Deleghe")), prima + (caricata ? 0 : 1));
    } else {
        // The store refuses as well (another PC may have stored it after the card's check).
        try {
            (void)a.Salva(d, letto);
            // Reached only when Salva returned without throwing.
            QFAIL("salvata");
        } catch (const Errore &e) {
            QCOMPARE(e.Descrizione(), messaggio);
        }
        QCOMPARE(m_h->righeHub(QStringLiteral("Deleghe")), prima);
        // The refused record carried the name Nuova; finding the old name shows that the refusal
        // left the row untouched.
        QCOMPARE(a.Leggi(beta)->nominativo, QStringLiteral("Beta spa"));
    }
}

// Salva compares the edited record with the record as it was read, so the second argument decides
// which fields count as changed and which stored values are expected. The three saves cover a
// change elsewhere in another field, in the same field, and a row that is gone.
void TestArchivioDeleghe::salvaSuModificaAltroPc()
{
    const qint32 id = m_h->delega(QStringLiteral("01234567890"), QStringLiteral("01234567890"), "Alfa srl");
    ArchivioDeleghe a;
    // Kept unmodified as the baseline of the later saves; its notes are those from before the
    // other PC's update.
    const Delega letto = *a.Leggi(id);
    // Another PC changes the notes meanwhile.
    m_h->altroPcHub()->Esegui(QStringLiteral("UPDATE Deleghe SET Annotazioni = 'altro' WHERE ID = ?"), {id});
    Delega nome = letto;
    // The only difference from the baseline, so the other PC's notes must survive this save.
    nome.nominativo2 = QStringLiteral("Alfa");
    // A field the other PC did not touch is written over it.
    (void)a.Salva(nome, letto);
    QCOMPARE(a.Leggi(id)->annotazioni, QStringLiteral("altro"));
    QCOMPARE(a.Leggi(id)->nominativo2, QStringLiteral("Alfa"));
    // The field it changed is refused, and nothing of the save is written.
    Delega note = nome;
    // The baseline passed below still has the old notes while the hub now holds 'altro', which is
    // the conflict.
    note.annotazioni = QStringLiteral("mie");
    // A second change, without any conflict of its own, shows that the refusal covers the whole
    // record and not just the disputed field.
    note.nominativo = QStringLiteral("Alfa S.r.l.");
    QVERIFY_THROWS_EXCEPTION(Errore, (void)a.Salva(note, nome));
    QCOMPARE(a.Leggi(id)->annotazioni, QStringLiteral("altro"));
    QCOMPARE(a.Leggi(id)->nominativo, QStringLiteral("Alfa srl"));
    // A delegation removed meanwhile is not brought back.
    m_h->altroPcHub()->Esegui(QStringLiteral("DELETE FROM Deleghe WHERE ID = ?"), {id});
    try {
        (void)a.Salva(nome, letto);
        QFAIL("salvata");
    } catch (const Errore &e) {
        // The same arguments were accepted earlier, so the missing row alone causes this refusal.
        QCOMPARE(e.Descrizione(), ArchivioDeleghe::MessaggioDelegaEliminata);
    }
    QCOMPARE(m_h->righeHub(QStringLiteral("Deleghe")), 0);
}

void TestArchivioDeleghe::apostrofi()
{
    ArchivioDeleghe a;
    Delega d;
    // Pasted into the text of a statement, this value would close the literal and add a condition
    // that is always true. It comes back unchanged only if it is handled as plain data.
    d.identificativoFiscale = QStringLiteral("IT'X' OR '1'='1");
    d.partitaIva = QStringLiteral("0123'");
    d.nominativo = QStringLiteral("L'Ottica di Sant'Anna");
    const qint32 id = a.Salva(d);
    QCOMPARE(a.Leggi(id)->identificativoFiscale, d.identificativoFiscale);
    QCOMPARE(a.Leggi(id)->nominativo, d.nominativo);
    FlussoDelega f;
    f.idDelega = id;
    f.pathCartella = QStringLiteral("C'01");
    f.nominativoInvio = QStringLiteral("Dell'Orto");
    // With a recipient of SdI, no dates and no suspension set, the flow is in force for the reader
    // below.
    f.destinatario = TipoFlusso::SdI;
    (void)a.SalvaFlusso(f);
    // Every reader takes the values as typed, as values.
    QCOMPARE(a.FlussiVersoSdI(d.identificativoFiscale, Oggi).size(), 1);
    // The part before the second apostrophe must not match: the whole value is compared, not a
    // piece of it.
    QCOMPARE(a.FlussiVersoSdI(QStringLiteral("IT'X"), Oggi).size(), 0);
    QCOMPARE(a.TitolareNumero(QStringLiteral("C'01"))->nominativoInvio, QStringLiteral("Dell'Orto"));
    QCOMPARE(a.IdentificativoDaPartitaIva(QStringLiteral("0123'")), d.identificativoFiscale);
    Delega altra;
    // The same tax code in lower case: the duplicate search ignores case here too, apostrophes
    // included.
    altra.identificativoFiscale = QStringLiteral("it'x' or '1'='1");
    QCOMPARE(a.CercaDoppione(altra), ArchivioDeleghe::Doppione::CodiceFiscale);
}

void TestArchivioDeleghe::flussoDiDelegaEliminata()
{
    const qint32 id = m_h->delega(QStringLiteral("01234567890"), QStringLiteral("01234567890"), "Alfa srl");
    ArchivioDeleghe a;
    FlussoDelega f;
    f.idDelega = id;
    f.pathCartella = QStringLiteral("C001");
    // The delegation disappears after the flow was filled in with its ID, as when another PC
    // deletes it while a flow is being edited.
    m_h->altroPcHub()->Esegui(QStringLiteral("DELETE FROM Deleghe WHERE ID = ?"), {id});
    try {
        (void)a.SalvaFlusso(f);
        QFAIL("salvato");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), ArchivioDeleghe::MessaggioDelegaEliminata);
    }
    // No flow may be left pointing at a delegation that does not exist.
    QCOMPARE(m_h->righeHub(QStringLiteral("DelegheDettagli")), 0);
}

// Deleting a delegation must take its own flows with it and leave those of the others alone.
void TestArchivioDeleghe::eliminaConFlussi()
{
    const qint32 alfa = m_h->delega(QStringLiteral("01234567890"), QStringLiteral("01234567890"), "Alfa srl");
    const qint32 beta = m_h->delega(QStringLiteral("09876543210"), QStringLiteral("09876543210"), "Beta spa");
    for (const char *n : {"C001", "C002"})
        m_h->flusso(alfa, {{"PathCartella", n}});
    m_h->flusso(beta, {{"PathCartella", "C003"}});
    ArchivioDeleghe a;
    // Dates empty first, then by ID.
    QCOMPARE(a.Flussi(alfa).size(), 2);
    // A start date left out is read back as a null QDate.
    QCOMPARE(a.Flussi(alfa).first().dataDelega, QDate());
    a.Elimina(alfa);
    // Leggi answers an unknown ID with an empty result, so code that dereferences it must know
    // that the row exists.
    QVERIFY(!a.Leggi(alfa));
    QCOMPARE(m_h->valoreHub(QStringLiteral("SELECT count(*) FROM DelegheDettagli WHERE IDDelega = ?"), {alfa}).toInt(),
             0);
    // Beta's flow shows that the deletion is limited to the given delegation.
    QCOMPARE(a.Flussi(beta).size(), 1);
    // Deleting what is gone already is no error.
    a.Elimina(alfa);
}

PROVA_MAIN(TestArchivioDeleghe)
} // namespace tst_archiviodeleghe

#include "tst_archiviodeleghe.moc"
