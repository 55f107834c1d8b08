// What the register's inner cards write: attachments and notifications of a
// stored e-invoice, and the mark of a rejected send.
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Transazione.h"
#include "sdi/AllegatiNotificheFE.h"
#include "support/AziendaFE.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace tst_allegatinotifichefe {

namespace tg = tqGestioneTabelle;

// Each test gets a new company with one stored e-invoice and calls AllegatiNotificheFE on it, then
// compares the table rows, the files in the folders and the sign of IDFatturaEmessa. That sign is
// the mark of the send: positive as stored, negative once the send is rejected, with the invoice's
// own number unchanged beneath it. The failure tests check that rows, files and sign are all as
// before.
class TestAllegatiNotificheFE : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void allegatoNuovo_data();
    void allegatoNuovo();
    void allegatoNomeEsistente();
    void allegatoFallitoNonLasciaNulla_data();
    void allegatoFallitoNonLasciaNulla();
    void allegatoModificato();
    void eliminaAllegato();
    void notificaSegno_data();
    void notificaSegno();
    void notificaSostituisceFile();
    void notificaDoppiaRifiutata();
    void notificaFallitaNonLasciaNulla();
    void eliminaNotificaScarto_data();
    void eliminaNotificaScarto();
    void segnoUnaVoltaPerVerso();
    void segnoNellaTransazioneDelChiamante();

private:
    std::unique_ptr<AziendaFE> m_a;
    // ID of the row in FattureElettroniche that init stores; attachments and notifications are
    // tied to it.
    qint32 m_id = 0;
    // Built at each call on the current company's connection, since init replaces m_a for every
    // test and data row.
    AllegatiNotificheFE archivio() const { return AllegatiNotificheFE(m_a->db()); }
    // Writes a source file under origine/ and returns its path. Writing the same name again
    // replaces the earlier content, because WriteOnly truncates.
    QString origine(const QString &nome, const QByteArray &contenuto = QByteArray("contenuto\n")) const
    {
        const QString p = m_a->cartelle.radice() + QStringLiteral("origine/") + nome;
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(contenuto);
        return p;
    }
    // Fills a record for a new attachment: nID keeps its default, and a test that edits a row sets
    // it. The source is called "sorgente" whatever nome is, so a copy named Contratto.pdf must
    // have taken its name from the record and not from sorgente.pdf.
    AllegatiNotificheFE::Allegato allegato(const QString &nome, const QString &estensione) const
    {
        AllegatiNotificheFE::Allegato a;
        a.nIDFatturaElettronica = m_id;
        a.nCodRubrica = 42;
        a.cNomeFile = nome;
        a.cEstensione = estensione;
        a.cDescrizione = QStringLiteral("Descrizione");
        a.cNote = QStringLiteral("Note");
        a.cOrigine = origine(QStringLiteral("sorgente") + estensione);
        return a;
    }
    // Read from the table at each call, so it shows what was really written and not what a method
    // returned.
    qint32 idFatturaEmessa() const
    {
        return m_a->valore(QStringLiteral("SELECT IDFatturaEmessa FROM FattureElettroniche WHERE ID = ?"), {m_id})
            .toInt();
    }
    // A missing file and an empty one both give an empty array, so the tests compare against
    // contents that are not empty.
    static QByteArray leggi(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A fixed time handed to SalvaAllegato, so that DataSistema can be compared exactly.
    static const QDateTime Adesso;
};

const QDateTime TestAllegatiNotificheFE::Adesso(QDate(2024, 3, 16), QTime(10, 30, 0));

void TestAllegatiNotificheFE::init()
{
    m_a = std::make_unique<AziendaFE>();
    m_id = m_a->completa();
}

void TestAllegatiNotificheFE::cleanup()
{
    // init builds the new company before its assignment would destroy the old one; resetting here
    // keeps two of them from existing at once.
    m_a.reset();
}

// Each extension fills exactly one of two columns, Compressione or Formato, with its upper-case
// text and no dot. The split is not simply archives against documents: .zip, .z, .ar and .gz go to
// Compressione, while .7z goes to Formato like .pdf.
void TestAllegatiNotificheFE::allegatoNuovo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("estensione");
    QTest::addColumn<QString>("compressione");
    QTest::addColumn<QString>("formato");
    QTest::newRow(".zip") << "Pacchetto"
                          << ".zip"
                          << "ZIP"
                          << "";
    QTest::newRow(".pdf") << "Contratto"
                          << ".pdf"
                          << ""
                          << "PDF";
    QTest::newRow(".7z") << "Sette"
                         << ".7z"
                         << ""
                         << "7Z";
    QTest::newRow(".z") << "Zeta"
                        << ".z"
                        << "Z"
                        << "";
    QTest::newRow(".ar") << "Archivio"
                         << ".ar"
                         << "AR"
                         << "";
    // Only the last extension is classified: "archivio.tar" stays whole in NomeFile and ".gz"
    // gives "GZ".
    QTest::newRow(".tar.gz") << "archivio.tar"
                             << ".gz"
                             << "GZ"
                             << "";
}

void TestAllegatiNotificheFE::allegatoNuovo()
{
    QFETCH(QString, nome);
    QFETCH(QString, estensione);
    QFETCH(QString, compressione);
    QFETCH(QString, formato);
    const AllegatiNotificheFE::Allegato a = allegato(nome, estensione);
    const QString cartella = m_a->cartellaAllegati(42);
    const qint32 id = archivio().SalvaAllegato(a, cartella, Adesso);
    QVERIFY(id > 0);
    const auto riga = m_a->leggiRiga(QStringLiteral("CatalogoAllegati"), QStringLiteral("ID = ?"), {id});
    QCOMPARE(riga.value(QStringLiteral("NomeFile")).toString(), nome);
    QCOMPARE(riga.value(QStringLiteral("EstensioneFile")).toString(), estensione);
    QCOMPARE(riga.value(QStringLiteral("Compressione")).toString(), compressione);
    QCOMPARE(riga.value(QStringLiteral("Formato")).toString(), formato);
    QCOMPARE(riga.value(QStringLiteral("IDFatturaElettronica")).toInt(), m_id);
    QCOMPARE(riga.value(QStringLiteral("codRubrica")).toLongLong(), 42);
    QCOMPARE(riga.value(QStringLiteral("Descrizione")).toString(), QStringLiteral("Descrizione"));
    QCOMPARE(riga.value(QStringLiteral("DataSistema")).toDateTime(), Adesso);
    // The copy bears the typed name; the source stays; nothing else is left in the folder.
    QCOMPARE(leggi(cartella + nome + estensione), QByteArray("contenuto\n"));
    QVERIFY(QFile::exists(a.cOrigine));
    // Hidden files are counted too, so a working copy left behind under a dotted name would make
    // the count 2.
    QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The file on disk and the requested one differ only in case, CONTRATTO.Pdf against Contratto.pdf,
// and the name must still be refused, even where the file system would hold both. The refusal
// comes before anything is written: no row, and the old file keeps its content.
void TestAllegatiNotificheFE::allegatoNomeEsistente()
{
    const QString cartella = m_a->cartellaAllegati(42);
    QDir().mkpath(cartella);
    QFile f(cartella + QStringLiteral("CONTRATTO.Pdf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("vecchio");
    f.close();
    try {
        archivio().SalvaAllegato(allegato(QStringLiteral("Contratto"), QStringLiteral(".pdf")), cartella, Adesso);
        QFAIL("nome esistente accettato");
    } catch (const Errore &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("File già esistente. Specificare un altro nome file."));
    }
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    QCOMPARE(leggi(cartella + QStringLiteral("CONTRATTO.Pdf")), QByteArray("vecchio"));
    QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Four ways to fail, at different points: the table named by guasto, a source that is gone, an
// extension that is too long, and a name that climbs out of the folder. An empty guasto means no
// table is touched.
void TestAllegatiNotificheFE::allegatoFallitoNonLasciaNulla_data()
{
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("sorgente");
    QTest::newRow("riga rifiutata") << "CatalogoAllegati"
                                    << "Contratto" << true;
    QTest::newRow("sorgente mancante") << ""
                                       << "Contratto" << false;
    QTest::newRow("estensione troppo lunga") << ""
                                             << "Contratto" << true;
    QTest::newRow("nome fuori cartella") << ""
                                         << "../../Contratto" << true;
}

void TestAllegatiNotificheFE::allegatoFallitoNonLasciaNulla()
{
    QFETCH(QString, guasto);
    QFETCH(QString, nome);
    QFETCH(bool, sorgente);
    if (!guasto.isEmpty())
        m_a->guasto(guasto);
    // The long extension is chosen by the row's tag, not by a column. The tag and this text must
    // change together, or the row would save a plain .pdf and no exception would come.
    const bool lunga = QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("estensione troppo lunga");
    AllegatiNotificheFE::Allegato a = allegato(nome, lunga ? QStringLiteral(".lunghissima") : QStringLiteral(".pdf"));
    // allegato() has already written the source, so the missing one is made by removing it
    // afterwards.
    if (!sorgente)
        QFile::remove(a.cOrigine);
    const QString cartella = m_a->cartellaAllegati(42);
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().SalvaAllegato(a, cartella, Adesso));
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    // A folder that was never created also lists no files, so this holds whether or not the failed
    // save made it.
    QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden).size(), 0);
    // Looks above the attachments folder, where the name "../../Contratto" could have put a copy
    // that the count before this line would not see.
    QVERIFY(!QFile::exists(m_a->cartellaAzienda() + QStringLiteral("Contratto.pdf")));
}

// With nID set, SalvaAllegato updates that row and returns the same ID instead of adding one: the
// count stays 1.
void TestAllegatiNotificheFE::allegatoModificato()
{
    AziendaFE::Allegato r;
    r.IDFatturaElettronica = m_id;
    const qint32 id = m_a->allegato(r);
    AllegatiNotificheFE::Allegato a = allegato(QStringLiteral("Contratto"), QStringLiteral(".pdf"));
    a.nID = id;
    a.cDescrizione = QStringLiteral("Nuova descrizione");
    // An empty origin means that no new file is supplied; the stored one must remain in the
    // folder.
    a.cOrigine.clear();
    QCOMPARE(archivio().SalvaAllegato(a, m_a->cartellaAllegati(42), Adesso), id);
    const auto riga = m_a->leggiRiga(QStringLiteral("CatalogoAllegati"), QStringLiteral("ID = ?"), {id});
    QCOMPARE(riga.value(QStringLiteral("Descrizione")).toString(), QStringLiteral("Nuova descrizione"));
    QCOMPARE(riga.value(QStringLiteral("NomeFile")).toString(), QStringLiteral("Contratto"));
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 1);
    QVERIFY(QFile::exists(m_a->cartellaAllegati(42) + QStringLiteral("Contratto.pdf")));
}

// Two attachments share the folder, so the first deletion shows that a folder still in use is kept
// and the second that an emptied one is removed.
void TestAllegatiNotificheFE::eliminaAllegato()
{
    AziendaFE::Allegato r;
    r.IDFatturaElettronica = m_id;
    const qint32 primo = m_a->allegato(r);
    // The same record is stored again with only the name changed, which gives a second row and a
    // second file for the same e-invoice.
    r.NomeFile = QStringLiteral("Offerta");
    const qint32 secondo = m_a->allegato(r);
    const QString cartella = m_a->cartellaAllegati(42);
    // A folder that still holds a file stays.
    archivio().EliminaAllegato(primo, cartella);
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 1);
    QVERIFY(!QFile::exists(cartella + QStringLiteral("Contratto.pdf")));
    QVERIFY(QDir(cartella).exists());
    // The last file goes with its folder.
    archivio().EliminaAllegato(secondo, cartella);
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    QVERIFY(!QDir(cartella).exists());
}

// segnoPrima and segnoDopo multiply the invoice's number before and after the notification. NS
// makes it negative, RC and MC make it positive, and the six types in the loop leave it as it was.
void TestAllegatiNotificheFE::notificaSegno_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("segnoPrima");
    QTest::addColumn<int>("segnoDopo");
    QTest::addColumn<bool>("scarto");
    QTest::newRow("NS positivo") << "NS" << 1 << -1 << true;
    QTest::newRow("NS negativo") << "NS" << -1 << -1 << true;
    QTest::newRow("RC negativo") << "RC" << -1 << 1 << false;
    QTest::newRow("MC negativo") << "MC" << -1 << 1 << false;
    QTest::newRow("RC positivo") << "RC" << 1 << 1 << false;
    // Each type runs with both signs, because a single one could not tell "left alone" from "set
    // to that sign".
    for (const char *t : {"NE", "MT", "EC", "SE", "DT", "AT"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 negativo").arg(QLatin1String(t)))) << t << -1 << -1 << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 positivo").arg(QLatin1String(t)))) << t << 1 << 1 << false;
    }
}

void TestAllegatiNotificheFE::notificaSegno()
{
    QFETCH(QString, tipo);
    QFETCH(int, segnoPrima);
    QFETCH(int, segnoDopo);
    QFETCH(bool, scarto);
    // Puts the e-invoice in its starting state. With invoice 7 and segnoPrima -1 the row holds -7:
    // RC then brings it to 7, while NE leaves -7.
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("IDFatturaEmessa"), m_a->idFattura * segnoPrima,
                  QStringLiteral("ID = ?"), {m_id});
    // Tipo and Progressivo are expected from the last two parts of the name:
    // IT01234567897_0000A_RC_001.xml gives "RC" and "001".
    const QString nome = QStringLiteral("IT01234567897_0000A_%1_001.xml").arg(tipo);
    const auto esito = archivio().SalvaNotifica(m_id, origine(nome), m_a->cartellaFE());
    // lScarto tells the type of the notification, not a change of sign: it is true for NS even
    // when the number was negative already.
    QCOMPARE(esito.lScarto, scarto);
    QCOMPARE(idFatturaEmessa(), m_a->idFattura * segnoDopo);
    const auto riga = m_a->leggiRiga(QStringLiteral("Notifiche"), QStringLiteral("ID = ?"), {esito.nID});
    QCOMPARE(riga.value(QStringLiteral("NomeFile")).toString(), nome);
    QCOMPARE(riga.value(QStringLiteral("Tipo")).toString(), tipo);
    QCOMPARE(riga.value(QStringLiteral("Progressivo")).toString(), QStringLiteral("001"));
    QCOMPARE(riga.value(QStringLiteral("IDFatturaElettronica")).toInt(), m_id);
    QCOMPARE(leggi(m_a->cartellaFE() + nome), QByteArray("contenuto\n"));
}

// A file of the same name that no row of Notifiche names does not block the save: the new content
// takes its place.
void TestAllegatiNotificheFE::notificaSostituisceFile()
{
    const QString nome = QStringLiteral("IT01234567897_0000A_RC_001.xml");
    QDir().mkpath(m_a->cartellaFE());
    QFile vecchio(m_a->cartellaFE() + nome);
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    // A folder whose name holds "_NS_" says nothing of the notification's type.
    const QString percorso = m_a->cartelle.radice() + QStringLiteral("x_NS_y/") + nome;
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<RicevutaConsegna/>");
    f.close();
    const auto esito = archivio().SalvaNotifica(m_id, percorso, m_a->cartellaFE());
    QVERIFY(!esito.lScarto);
    QCOMPARE(idFatturaEmessa(), m_a->idFattura);
    QCOMPARE(leggi(m_a->cartellaFE() + nome), QByteArray("<RicevutaConsegna/>"));
}

// Here the notification already has its row, and that is what refuses the second one; a file alone
// is replaced, as notificaSostituisceFile shows.
void TestAllegatiNotificheFE::notificaDoppiaRifiutata()
{
    AziendaFE::Notifica n;
    n.IDFatturaElettronica = m_id;
    m_a->notifica(n);
    try {
        archivio().SalvaNotifica(m_id, origine(QStringLiteral("IT01234567897_0000A_RC_001.XML")), m_a->cartellaFE());
        QFAIL("notifica doppia accettata");
    } catch (const Errore &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("File già esistente. Impossibile continuare."));
    }
    QCOMPARE(m_a->conteggio(QStringLiteral("Notifiche")), 1);
}

void TestAllegatiNotificheFE::notificaFallitaNonLasciaNulla()
{
    // The copy fails (a file far larger than a notification) after the row
    // and the mark were written: all of it is rolled back.
    const QString nome = QStringLiteral("IT01234567897_0000A_NS_001.xml");
    const QString sorgente = origine(nome, QByteArray(8 * 1024 * 1024, 'x'));
    QDir().mkpath(m_a->cartellaFE());
    QVERIFY_THROWS_EXCEPTION(Errore, archivio().SalvaNotifica(m_id, sorgente, m_a->cartellaFE()));
    QCOMPARE(m_a->conteggio(QStringLiteral("Notifiche")), 0);
    QCOMPARE(idFatturaEmessa(), m_a->idFattura);
    QCOMPARE(QDir(m_a->cartellaFE()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// The deleted notification is an NS; consegna says whether an RC of the same e-invoice remains,
// and only then does the number become positive again.
void TestAllegatiNotificheFE::eliminaNotificaScarto_data()
{
    QTest::addColumn<bool>("consegna");
    QTest::addColumn<int>("segnoDopo");
    QTest::newRow("con RC") << true << 1;
    QTest::newRow("senza RC") << false << -1;
}

void TestAllegatiNotificheFE::eliminaNotificaScarto()
{
    QFETCH(bool, consegna);
    QFETCH(int, segnoDopo);
    // The number is made negative by hand, as the rejection would have left it. For invoice 7 the
    // row starts at -7 and ends at 7 with the RC, or stays at -7 without it.
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("IDFatturaEmessa"), -m_a->idFattura,
                  QStringLiteral("ID = ?"), {m_id});
    AziendaFE::Notifica n;
    n.IDFatturaElettronica = m_id;
    // Stored before the fields below turn the same record into the NS, so the order of these steps
    // matters.
    if (consegna)
        m_a->notifica(n);
    n.NomeFile = QStringLiteral("IT01234567897_0000A_NS_002.xml");
    n.Tipo = QStringLiteral("NS");
    n.Progressivo = QStringLiteral("002");
    const qint32 ns = m_a->notifica(n);
    archivio().EliminaNotifica(ns, m_id, m_a->cartellaFE());
    // Counts by the ID of the NS, since in the "con RC" case the other row must stay.
    QCOMPARE(m_a->conteggio(QStringLiteral("Notifiche"), QStringLiteral("ID = ?"), {ns}), 0);
    QVERIFY(!QFile::exists(m_a->cartellaFE() + n.NomeFile));
    QCOMPARE(idFatturaEmessa(), m_a->idFattura * segnoDopo);
}

// Both methods return true only when they change the sign. From a positive number, restoring does
// nothing, the first rejection makes it negative and a second one must not flip it back; restoring
// then works once.
void TestAllegatiNotificheFE::segnoUnaVoltaPerVerso()
{
    AllegatiNotificheFE a = archivio();
    QVERIFY(!a.RipristinaInvio(m_id));
    QVERIFY(a.SegnaInvioScartato(m_id));
    QCOMPARE(idFatturaEmessa(), -m_a->idFattura);
    QVERIFY(!a.SegnaInvioScartato(m_id));
    QCOMPARE(idFatturaEmessa(), -m_a->idFattura);
    QVERIFY(a.RipristinaInvio(m_id));
    QCOMPARE(idFatturaEmessa(), m_a->idFattura);
    QVERIFY(!a.RipristinaInvio(m_id));
    // No e-invoice has ID 0, so nothing is marked and the result is false rather than an error.
    QVERIFY(!a.SegnaInvioScartato(0));
    QCOMPARE(idFatturaEmessa(), m_a->idFattura);
}

// The mark must belong to the transaction the caller has open. If SegnaInvioScartato committed on
// its own, the number would still be negative after the rollback.
void TestAllegatiNotificheFE::segnoNellaTransazioneDelChiamante()
{
    {
        tg::Transazione t(m_a->db());
        QVERIFY(archivio().SegnaInvioScartato(m_id));
        t.rollback();
    }
    // Read after the block, when the transaction object is gone, so the value is the one that
    // lasts.
    QCOMPARE(idFatturaEmessa(), m_a->idFattura);
}

PROVA_MAIN(TestAllegatiNotificheFE)
} // namespace tst_allegatinotifichefe

#include "tst_allegatinotifichefe.moc"
