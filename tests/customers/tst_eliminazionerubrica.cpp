// Deleting a customer on a real company database with its attachment files in
// a temporary data folder: what goes and what stays, the refusal of a
// customer with issued documents, files removed only once the delete is
// committed; then the card's delete driven through its frame.
#include "support/ArchiviClienteDiProva.h"
#include "support/ClienteDiProva.h"
#include "support/FinestraRubricaDiProva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "customers/EliminazioneRubrica.h"
#include "customers/GriglieRubrica.h"
#include "customers/frmRubrica.h"
#include "framework/tqExplorerBar.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_eliminazionerubrica {

namespace tg = tqGestioneTabelle;

namespace {

// What a customer has, written for the customer of that code and Id.
struct ClienteCompleto
{
    // A customer has two keys. Tables with an IDRubrica column hold this ID, those with codRubrica
    // hold the code, so both are needed to find all its rows.
    qint32 id = 0;
    qint64 codice = 0;
};

ClienteCompleto Popola(const std::shared_ptr<tg::Connessione> &c, qint64 codice, const QString &nome)
{
    // Fills the tables that Righe() counts, apart from CatalogoAllegati: attachments are added by
    // the tests that need them, since their number and kind change the outcome.
    ClienteDiProva cliente(c);
    ArchiviClienteDiProva archivi(c);
    ClienteCompleto r{cliente.cliente(codice, nome), codice};
    cliente.sede(r.id, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
                 QStringLiteral("RM"));
    cliente.persona(r.id, 1, QStringLiteral("Rossi"), QStringLiteral("Anna"));
    c->Esegui(QStringLiteral("INSERT INTO RubricaNote (IDRubrica, Note) VALUES (?, 'nota')"), {r.id});
    cliente.sospensione(r.id, QStringLiteral("Insoluto"), QDate(2026, 12, 1));
    // Its ID is kept because the charge below is tied to it, which gives the delete a chain of
    // dependent rows to take away and not just separate ones.
    const qint32 abbonamento = cliente.abbonamento(codice, QStringLiteral("CONT"), {}, true);
    ClienteDiProva::Addebito canone;
    canone.importo = Currency::daUnita(50);
    canone.idAbbonamento = abbonamento;
    // Hangs management data on the charge just written, two steps away from the customer: it is
    // reachable only through the charge's ID.
    archivi.datoGestionale(cliente.addebito(codice, canone));
    // A charge placed in a pro-forma: the pro-forma's line.
    ClienteDiProva::Addebito riga;
    riga.importo = Currency::daUnita(100);
    // The pro-forma has to exist before its line, which stores the pro-forma's ID.
    riga.idProForma = archivi.proForma(codice, 1);
    cliente.addebito(codice, riga);
    archivi.pratica(codice, QStringLiteral("Pratica di ") + nome);
    // The selection row is there to prove that the delete leaves it alone.
    archivi.selezione(r.id);
    return r;
}

// The rows of the customer of that code and Id, table by table.
QStringList Righe(const std::shared_ptr<tg::Connessione> &c, const ClienteCompleto &k)
{
    ArchiviClienteDiProva a(c);
    // Both keys are wrapped as parameter lists here, one for each kind of condition below.
    const QVariantList id{k.id};
    const QVariantList codice{k.codice};
    const QString perId = QStringLiteral("IDRubrica = ?");
    const QString perCodice = QStringLiteral("codRubrica = ?");
    // Each entry carries its table's name, so a failed comparison says which table differs.
    // Management data, pro-forma lines and activities are counted through their parent rows. Once
    // the parents are gone those counts fall to 0 even if children were left behind, which is why
    // eliminaTutto() also looks for orphans.
    return {
        QStringLiteral("Rubrica %1").arg(a.conteggio(QStringLiteral("Rubrica"), QStringLiteral("ID = ?"), id)),
        QStringLiteral("RubricaSedi %1").arg(a.conteggio(QStringLiteral("RubricaSedi"), perId, id)),
        QStringLiteral("RubricaPersone %1").arg(a.conteggio(QStringLiteral("RubricaPersone"), perId, id)),
        QStringLiteral("RubricaNote %1").arg(a.conteggio(QStringLiteral("RubricaNote"), perId, id)),
        QStringLiteral("RubricaVarie %1").arg(a.conteggio(QStringLiteral("RubricaVarie"), perId, id)),
        QStringLiteral("Abbonamenti %1").arg(a.conteggio(QStringLiteral("Abbonamenti"), perCodice, codice)),
        QStringLiteral("ImportiDaFatturare %1")
            .arg(a.conteggio(QStringLiteral("ImportiDaFatturare"), perCodice, codice)),
        QStringLiteral("AltriDatiGestionali %1")
            .arg(a.conteggio(QStringLiteral("AltriDatiGestionali"),
                             QStringLiteral("IDImportoDaFatturare IN (SELECT ID FROM ImportiDaFatturare "
                                            "WHERE codRubrica = ?)"),
                             codice)),
        QStringLiteral("FattureProForma %1").arg(a.conteggio(QStringLiteral("FattureProForma"), perCodice, codice)),
        QStringLiteral("FattureProFormaDettaglioIva %1")
            .arg(a.conteggio(QStringLiteral("FattureProFormaDettaglioIva"),
                             QStringLiteral("IDFatturaProForma IN (SELECT ID FROM FattureProForma "
                                            "WHERE codRubrica = ?)"),
                             codice)),
        QStringLiteral("Pratiche %1").arg(a.conteggio(QStringLiteral("Pratiche"), perCodice, codice)),
        QStringLiteral("Interventi %1")
            .arg(a.conteggio(QStringLiteral("Interventi"),
                             QStringLiteral("IDPratica IN (SELECT ID FROM Pratiche WHERE codRubrica = ?)"), codice)),
        QStringLiteral("CatalogoAllegati %1").arg(a.conteggio(QStringLiteral("CatalogoAllegati"), perCodice, codice)),
        QStringLiteral("ClientiSelezionati %1").arg(a.conteggio(QStringLiteral("ClientiSelezionati"), perId, id)),
    };
}

void ScriviFile(const QString &percorso)
{
    // Creates missing folders as well, so a test can place a file in a customer's folder, or in
    // another one, without preparing it.
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    // The text is 8 bytes long, so a short write is caught too. A plain helper cannot end the
    // calling test the way QVERIFY does, and going on without the file would make "the file is
    // gone" pass for nothing; hence the hard stop.
    if (!f.open(QIODevice::WriteOnly) || f.write("allegato") != 8)
        qFatal("file %s non scritto", qPrintable(percorso));
}

// The orphan activities of deleted cases would show here: every activity must have its case.
int InterventiOrfani(const std::shared_ptr<tg::Connessione> &c)
{
    // Looks at the whole table and not at one customer. With no cases left at all, NOT IN on the
    // empty list is true, so any remaining activity is counted.
    return ArchiviClienteDiProva(c).conteggio(QStringLiteral("Interventi"),
                                              QStringLiteral("IDPratica NOT IN (SELECT ID FROM Pratiche)"));
}

} // namespace

class TestEliminazioneRubrica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eliminaTutto();
    void rifiutata_data();
    void rifiutata();
    void fileAllegati_data();
    void fileAllegati();
    void annullataNonToccaIFile();
    void dallaFinestra_data();
    void dallaFinestra();
    void dallaFinestraRifiutata();
    void giaEliminatoDaUnAltroUtente();

private:
    std::shared_ptr<tg::Connessione> connessione() const { return m_f->azienda.connessione(); }
    // The path ends with a separator, since file names are appended to it directly. It depends on
    // the attachments path that init() sets.
    QString cartella(qint64 codice) const { return GriglieRubrica::CartellaAllegatiCliente(codice); }
    std::unique_ptr<FinestraRubricaDiProva> m_f;
};

void TestEliminazioneRubrica::init()
{
    // Has to precede the next line, which reads the company's path set up with the fixture.
    m_f = std::make_unique<FinestraRubricaDiProva>();
    // With two arguments Percorso() sets a path, with one it reads it. This puts the attachments
    // under the fixture's own company folder, where the tests can create and delete files freely.
    tg::Percorso(tg::PercorsoAllegati, tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("Allegati/"));
}

void TestEliminazioneRubrica::cleanup()
{
    m_f.reset();
}

// Everything that refers to the customer goes in one step, its pro-formas
// included; the rows of another customer, the selection and the attachment
// of an e-invoice stay.
void TestEliminazioneRubrica::eliminaTutto()
{
    const ClienteCompleto rossi = Popola(connessione(), 42, QStringLiteral("Rossi Mario"));
    // The same kinds of rows for a second customer, so a condition missing from any of the deletes
    // would show.
    const ClienteCompleto verdi = Popola(connessione(), 7, QStringLiteral("Verdi Luca"));
    // The last argument ties the attachment to an e-invoice, here number 3; 0 would mean an
    // ordinary attachment, which goes with the customer.
    ClienteDiProva(connessione()).allegato(42, QStringLiteral("fattura"), QStringLiteral(".xml"), QString(), 3);
    // Taken after all the writing and before the delete, so it is exactly what must still be
    // there.
    const QStringList primaVerdi = Righe(connessione(), verdi);

    EliminazioneRubrica eliminazione(connessione());
    QCOMPARE(eliminazione.Codice(rossi.id), std::optional<qint64>(42));
    QVERIFY(!eliminazione.HaDocumentiEmessi(42));
    (void)eliminazione.Elimina(rossi.id, 42, cartella(42));

    // Two rows are meant to survive: the attachment of the e-invoice and the selection. All the
    // other tables must be empty for this customer.
    QCOMPARE(Righe(connessione(), rossi),
             (QStringList{"Rubrica 0", "RubricaSedi 0", "RubricaPersone 0", "RubricaNote 0", "RubricaVarie 0",
                          "Abbonamenti 0", "ImportiDaFatturare 0", "AltriDatiGestionali 0", "FattureProForma 0",
                          "FattureProFormaDettaglioIva 0", "Pratiche 0", "Interventi 0", "CatalogoAllegati 1",
                          "ClientiSelezionati 1"}));
    QCOMPARE(Righe(connessione(), verdi), primaVerdi);
    // Righe() cannot see activities whose case is gone, so they are looked for here; the next
    // check does the same for the management data of deleted charges.
    QCOMPARE(InterventiOrfani(connessione()), 0);
    QCOMPARE(
        ArchiviClienteDiProva(connessione())
            .conteggio(QStringLiteral("AltriDatiGestionali"), QStringLiteral("IDImportoDaFatturare NOT IN "
                                                                             "(SELECT ID FROM ImportiDaFatturare)")),
        0);
    // A code that no longer exists comes back as an empty optional, which is how a caller learns
    // that the customer is gone.
    QCOMPARE(eliminazione.Codice(rossi.id), std::optional<qint64>());
}

void TestEliminazioneRubrica::rifiutata_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<bool>("primaDellaDomanda"); // the document was there when the card asked
    QTest::newRow("fattura") << 1 << 0 << true;
    // A credit note blocks the delete just as an invoice does; the sign makes no difference.
    QTest::newRow("nota di credito") << -1 << 0 << true;
    // The section is not part of the condition either: a document in any section counts.
    QTest::newRow("fattura di un altro sezionale") << 1 << 1 << true;
    // The question was answered "no documents" and one appears before the delete. Elimina() must
    // therefore look again itself and not rely on the earlier answer.
    QTest::newRow("fattura emessa da un altro utente dopo la domanda") << 1 << 0 << false;
}

// A customer with an issued document is never deleted; nothing changes.
void TestEliminazioneRubrica::rifiutata()
{
    QFETCH(int, segno);
    QFETCH(int, sezionale);
    QFETCH(bool, primaDellaDomanda);
    const ClienteCompleto rossi = Popola(connessione(), 42, QStringLiteral("Rossi Mario"));
    // Attachment and file are there so the test can show that a refusal touches neither the rows
    // nor the disk.
    ClienteDiProva(connessione()).allegato(42, QStringLiteral("contratto"), QStringLiteral(".pdf"));
    ScriviFile(cartella(42) + QStringLiteral("contratto.pdf"));
    const QStringList prima = Righe(connessione(), rossi);
    EliminazioneRubrica eliminazione(connessione());
    // Kept as a lambda because each row runs it once, either before or after the question. The
    // section is set by a separate update, since the helper call does not give one.
    const auto documento = [&] {
        const qint32 id =
            ClienteDiProva(connessione()).documento(42, QDate(2026, 12, 1), 1, Currency::daUnita(10), segno);
        connessione()->Esegui(QStringLiteral("UPDATE FattureEmesse SET Sezionale = ? WHERE ID = ?"), {sezionale, id});
    };
    if (primaDellaDomanda)
        documento();
    // In the last row this must still be false; only then does the second call below imitate a
    // document issued in between.
    QCOMPARE(eliminazione.HaDocumentiEmessi(42), primaDellaDomanda);
    if (!primaDellaDomanda)
        documento();
    // Caught by hand, not with the throwing macro, because the error's number and text are checked
    // as well. QFAIL is reached only if no error was thrown.
    try {
        (void)eliminazione.Elimina(rossi.id, 42, cartella(42));
        QFAIL("eliminato");
    } catch (const Errore &e) {
        QCOMPARE(e.Numero(), EliminazioneRubrica::Rifiutata);
        QCOMPARE(e.Descrizione(), QStringLiteral("Operazione non consentita. Sono presenti fatture relative a tale "
                                                 "cliente!\r\nRipetere l'operazione dopo aver eliminato le fatture "
                                                 "associate."));
    }
    // Rows and file must be just as before, so the refusal comes either before anything is deleted
    // or with everything rolled back.
    QCOMPARE(Righe(connessione(), rossi), prima);
    QVERIFY(QFile::exists(cartella(42) + QStringLiteral("contratto.pdf")));
}

void TestEliminazioneRubrica::fileAllegati_data()
{
    QTest::addColumn<QStringList>("righe");    // catalogue rows "name|extension|e-invoice id"
    QTest::addColumn<QStringList>("presenti"); // files in the folder beforehand
    QTest::addColumn<QStringList>("restano");  // files left afterwards ("" the folder itself)
    // The folder exists and is empty, yet it stays: with no catalogue rows removed, the delete has
    // no business in it.
    QTest::newRow("senza allegati: la cartella non si tocca")
        << QStringList{} << QStringList{QString()} << QStringList{QString()};
    // Once the last file is gone the folder goes too, so nothing is expected to remain.
    QTest::newRow("tutti rimossi: anche la cartella") << QStringList{"contratto|.pdf|0", "visura|.txt|0"}
                                                      << QStringList{"contratto.pdf", "visura.txt"} << QStringList{};
    // The catalogue names a file that is not on disk. It is passed over, and both the other file
    // and the folder are still removed.
    QTest::newRow("un file mancante non ferma gli altri")
        << QStringList{"mancante|.pdf|0", "visura|.txt|0"} << QStringList{"visura.txt"} << QStringList{};
    // The e-invoice's row stays in the catalogue, so its file stays too, and with it the folder
    // that holds it.
    QTest::newRow("l'allegato di una fattura elettronica resta")
        << QStringList{"contratto|.pdf|0", "IT01234567890_1|.xml|5"}
        << QStringList{"contratto.pdf", "IT01234567890_1.xml"} << QStringList{QString(), "IT01234567890_1.xml"};
    // A file unknown to the catalogue is not deleted, and because the folder is not empty it stays
    // as well.
    QTest::newRow("un file di altri nella cartella la tiene")
        << QStringList{"contratto|.pdf|0"} << QStringList{"contratto.pdf", "altro.doc"}
        << QStringList{QString(), "altro.doc"};
    // The name leads out of folder 42 into a neighbouring one. That file must survive, while the
    // customer's own folder, which is empty, is removed.
    QTest::newRow("un nome che esce dalla cartella non si segue")
        << QStringList{"../00007/contratto|.pdf|0"} << QStringList{QString(), "../00007/contratto.pdf"}
        << QStringList{"../00007/contratto.pdf"};
}

// After the commit the files of the removed catalogue rows go, then the
// customer's folder once it is empty.
void TestEliminazioneRubrica::fileAllegati()
{
    QFETCH(QStringList, righe);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, restano);
    const qint32 id = ClienteDiProva(connessione()).cliente(42, QStringLiteral("Rossi Mario"));
    for (const QString &r : righe) {
        // For example "contratto|.pdf|0" gives the name, the extension with its dot, and 0 for no
        // e-invoice.
        const QStringList p = r.split(QLatin1Char('|'));
        ClienteDiProva(connessione()).allegato(42, p.at(0), p.at(1), QString(), p.at(2).toInt());
    }
    const QString cartella42 = cartella(42);
    for (const QString &f : presenti) {
        // An empty name asks for the folder alone, with no file in it.
        if (f.isEmpty())
            QVERIFY(QDir().mkpath(cartella42));
        else
            ScriviFile(cartella42 + f);
    }
    (void)EliminazioneRubrica(connessione()).Elimina(id, 42, cartella42);
    QStringList rimasti;
    // The folder is noted first, as an empty text, then the files in the order of "presenti". The
    // expected lists have to follow the same order.
    if (QFileInfo::exists(cartella42))
        rimasti << QString();
    // The path is cleaned before the test because "../00007/" starts from folder 42, which may be
    // gone by now. Some systems will not resolve a path through a missing folder, and the
    // surviving file would look deleted.
    for (const QString &f : presenti)
        if (!f.isEmpty() && QFile::exists(QDir::cleanPath(cartella42 + f)))
            rimasti << f;
    QCOMPARE(rimasti, restano);
}

// A delete that fails is rolled back whole: every row and every file stays.
void TestEliminazioneRubrica::annullataNonToccaIFile()
{
    const ClienteCompleto rossi = Popola(connessione(), 42, QStringLiteral("Rossi Mario"));
    ClienteDiProva(connessione()).allegato(42, QStringLiteral("contratto"), QStringLiteral(".pdf"));
    ScriviFile(cartella(42) + QStringLiteral("contratto.pdf"));
    // Compared after the failure. Popola() has given the customer a case, so the trigger below
    // really fires.
    const QStringList prima = Righe(connessione(), rossi);
    // The database refuses to delete the cases, late in the delete.
    connessione()->Esegui(QStringLiteral("CREATE TRIGGER RifiutaPratiche BEFORE DELETE ON Pratiche "
                                         "BEGIN SELECT RAISE(ABORT, 'pratica bloccata'); END"));
    // The file check below relies on the order inside the delete: files may go only after the
    // commit, as a rollback brings back rows but not files.
    QVERIFY_THROWS_EXCEPTION(Errore, (void)EliminazioneRubrica(connessione()).Elimina(rossi.id, 42, cartella(42)));
    QCOMPARE(Righe(connessione(), rossi), prima);
    QVERIFY(QFile::exists(cartella(42) + QStringLiteral("contratto.pdf")));
    // The failed delete must also have closed its transaction, or later work on this connection
    // would run inside it.
    QCOMPARE(connessione()->LivelloTransazione(), 0);
}

void TestEliminazioneRubrica::dallaFinestra_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("eliminato");
    QTest::newRow("Sì") << int(tqSistema::vbYes) << true;
    QTest::newRow("No") << int(tqSistema::vbNo) << false;
}

// The card asks with the customer's code and the list's name, then deletes:
// the list moves on to the next customer.
void TestEliminazioneRubrica::dallaFinestra()
{
    QFETCH(int, risposta);
    QFETCH(bool, eliminato);
    const ClienteCompleto rossi = Popola(connessione(), 42, QStringLiteral("Rossi Mario"));
    // The list needs a second customer, so that there is somewhere to move after the delete.
    const qint32 verdi = ClienteDiProva(connessione()).cliente(7, QStringLiteral("Verdi Luca"));
    ClienteDiProva(connessione()).allegato(42, QStringLiteral("contratto"), QStringLiteral(".pdf"));
    ScriviFile(cartella(42) + QStringLiteral("contratto.pdf"));
    // Opened once the data is in place, so the list it reads holds both customers.
    frmRubrica *w = m_f->apri();
    QVERIFY(m_f->posiziona(rossi.id));
    // Queued before the command, because the question is asked while the command runs.
    m_f->azienda.messaggi.rispondi({quint8(risposta)});
    m_f->comando(QStringLiteral("#CMD:Elimina"));

    QCOMPARE(m_f->azienda.messaggi.testi(),
             QStringList{QStringLiteral("Confermi l'eliminazione del cliente\r\n42 - Rossi Mario?")});
    // The second button, No, is the default, so pressing Enter by reflex does not delete the
    // customer.
    QCOMPARE(m_f->azienda.messaggi.ultima().stile,
             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2);
    QCOMPARE(m_f->azienda.messaggi.ultima().titolo, w->windowTitle());
    // The answer No must leave both the row and the file; Yes must remove both.
    QCOMPARE(EliminazioneRubrica(connessione()).Codice(rossi.id).has_value(), !eliminato);
    QCOMPARE(QFile::exists(cartella(42) + QStringLiteral("contratto.pdf")), !eliminato);
    // After Yes the card stands on Verdi, the customer that follows Rossi in the list. After No it
    // has not moved.
    QCOMPARE(w->tqExplorerBar1()->IDRecord(), eliminato ? verdi : rossi.id);
    // After Yes the current record's attachment path names the folder of customer 42, although the
    // card is already on the next customer.
    if (eliminato)
        QCOMPARE(tg::Percorso(tg::PercorsoAllegatiRecord), cartella(42));
}

// A customer with an invoice: the refusal, titled with the card's caption, and nothing asked.
void TestEliminazioneRubrica::dallaFinestraRifiutata()
{
    const qint32 id = ClienteDiProva(connessione()).cliente(42, QStringLiteral("Rossi Mario"));
    // A closed credit note: neither its sign nor its being settled lets the customer be deleted.
    ClienteDiProva(connessione()).documento(42, QDate(2026, 12, 1), 1, Currency::daUnita(10), -1, true);
    frmRubrica *w = m_f->apri();
    QVERIFY(m_f->posiziona(id));
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    // The list holds this one text, so the confirmation was never shown; no answer is queued
    // either.
    QCOMPARE(m_f->azienda.messaggi.testi(), QStringList{EliminazioneRubrica::MessaggioFatturePresenti});
    QCOMPARE(m_f->azienda.messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_f->azienda.messaggi.ultima().titolo, w->windowTitle());
    QVERIFY(EliminazioneRubrica(connessione()).Codice(id).has_value());
    // The refusal leaves the card on the same customer, with the row still in the database.
    QCOMPARE(w->tqExplorerBar1()->IDRecord(), id);
}

// The customer was deleted by another user after the list was read: told so, nothing asked.
void TestEliminazioneRubrica::giaEliminatoDaUnAltroUtente()
{
    const qint32 id = ClienteDiProva(connessione()).cliente(42, QStringLiteral("Rossi Mario"));
    ClienteDiProva(connessione()).cliente(7, QStringLiteral("Verdi Luca"));
    // Must come before the SQL delete: the list has to have read the customer while it still
    // existed.
    frmRubrica *w = m_f->apri();
    QVERIFY(m_f->posiziona(id));
    // Plain SQL plays the other user. The card is not told, so it still shows the customer when
    // the command arrives.
    connessione()->Esegui(QStringLiteral("DELETE FROM Rubrica WHERE ID = ?"), {id});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    // A single message, so the missing customer is noticed before the confirmation would be asked.
    QCOMPARE(m_f->azienda.messaggi.testi(),
             QStringList{QStringLiteral("Il cliente non esiste più: potrebbe essere stato eliminato da un altro "
                                        "utente.")});
    QCOMPARE(m_f->azienda.messaggi.ultima().titolo, w->windowTitle());
}

PROVA_MAIN(TestEliminazioneRubrica)
} // namespace tst_eliminazionerubrica

#include "tst_eliminazionerubrica.moc"
